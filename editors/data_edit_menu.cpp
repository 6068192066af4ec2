// The name editor menu.
#include "editors/data_edit_menu.h"

void RunDataEditMenu() {
    // Least form: returns at once to the title screen.
}
