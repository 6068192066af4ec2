// The custom race screen's trial and replay commands.
#include "customrace/versus_commands.h"

void RunTrialLadder() {
    // Least form: the trial ladder is not built yet.
}
