// The player's part in one default pass of the guided silks editor, for scripted new games: the
// demonstration is watched through and the silks it leaves are accepted.
#pragma once

#include "game/silks_editor.h"
#include "tests/support/scripted_player.h"

namespace silks_script {

inline Point AcceptButtonCentre() {
    return Point{kSilksAcceptButton.x + kSilksAcceptButton.w / 2, kSilksAcceptButton.y + kSilksAcceptButton.h / 2};
}

// Yes to the demonstration, a click after each of its seven texts, the accept button, and yes.
inline void AppendGuidedSilksPass(test_support::ScriptedPlayer& player) {
    player.Yes();
    for (int i = 0; i < 7; ++i) player.Next();
    player.Click(AcceptButtonCentre());
    player.Yes();
}

}  // namespace silks_script
