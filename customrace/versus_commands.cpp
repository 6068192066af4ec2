// The custom race screen's trial and replay commands.
#include "customrace/versus_commands.h"

void RunTrialLadder() {
    // Least form: the trial ladder's loop and its modes 4 and 5 (the horse and category choice
    // with the preset list window, the pre-race runner and style choice) are not built yet; its
    // data file, rules, race and field, result and data window are (trial_*.h).
}
