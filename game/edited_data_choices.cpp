// The edited-data choices.
#include "game/edited_data_choices.h"

void ChooseEditedStallions() {
    // Least form: the edited stallions stay as the data has them.
}

void AskEditedNameUse() {
    // Least form: the names stay as the data has them.
}

void RestoreBaseNames(int choice) {
    // Least form: the names stay as the data has them.
    (void)choice;
}

void PlaceEditedStallion() {
    // Least form: the edited stallion stays where the data has it.
}
