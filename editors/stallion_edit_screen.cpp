// The stallion edit screen.
#include "editors/edit_stallion_model.h"
#include "editors/stallion_editor.h"

void RunStallionEditScreen(EditStallionModel& model) {
    // Least form: the edit is discarded, as when the player leaves the screen without saving.
    (void)model;
}
