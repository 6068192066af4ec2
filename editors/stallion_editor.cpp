// The stallion editor.
#include "editors/stallion_editor.h"

void EditStallionsMode() {
    // Least form: returns at once to the title screen.
}
