// The answers of one pass through the edited-data choices of a new game, for scripted
// conversations. Each question is asked only when the data holds edited stallions or edited names.
#pragma once

#include "tests/support/scripted_player.h"

namespace edited_data_script {

struct EditedDataAnswers {
    bool editedStallions = false;   // the start data holds edited stallions
    bool editedNames = false;       // the start data's edited-name flags are set
};

// Appends the answers of one pass through ChooseEditedStallions and AskEditedNameUse that keeps
// the data as it is: no stallion is chosen (all stay), and no edited names are used.
inline void AppendEditedDataAnswers(test_support::ScriptedPlayer& player, const EditedDataAnswers& a = {}) {
    // No to using an edited stallion (7270), yes to going on without choosing (7271).
    if (a.editedStallions) player.No().Yes();
    // No to the edited names (7276), yes to the base names (7277).
    if (a.editedNames) player.No().Yes();
}

}  // namespace edited_data_script
