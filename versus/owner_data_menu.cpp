// The owner data menu; not built yet.
#include "versus/owner_data_menu.h"

void RunOwnerDataMenu() {
    // Least form: the menu is not built yet and closes at once.
}
