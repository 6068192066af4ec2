// What a player clicks in the owner-versus mode's windows, shared by the tests that play it: the
// title's buttons, the registration and options dialogs, the selections run with the skip key.
#pragma once

#include <cstdint>

#include "game/title_menu.h"
#include "platform/null/null_platform.h"
#include "tests/support/scripted_player.h"

namespace versus_script {

// The options dialog at (144, 112): a one-year game, no wait for a click after each report (the
// reports then stay a second each), its OK and Cancel.
constexpr Point kLengthOneYear{144 + 136 + 8, 112 + 68 + 8};
constexpr Point kNoWaitForClick{144 + 320 + 8, 112 + 148 + 8};
constexpr Point kOptionsOk{144 + 376 + 28, 112 + 336 + 12};
constexpr Point kOptionsCancel{144 + 440 + 28, 112 + 336 + 12};
// The OK button of the selection panel at (136, 126).
constexpr Point kSelectionOk{136 + 456 + 28, 126 + 308 + 12};
// The final standings' OK button.
constexpr Point kFinalOk{160 + 408 + 28, 118 + 324 + 12};
// The last best-horses window's OK button.
constexpr Point kTopHorsesOk{108 + 512 + 28, 134 + 292 + 12};

inline void PushRightButton(plat::null::NullPlatform& p, bool down, uint64_t at) {
    p.input.Push(plat::Event{down ? plat::EventKind::RightDown : plat::EventKind::RightUp}, at);
}

// The five start selections and the stables run with the skip key held; each panel's OK lets go
// of it, presses OK and holds it again for the next panel.
inline void WatchSelectionsSkipping(test_support::ScriptedPlayer& player) {
    player.Then([](plat::null::NullPlatform& p, uint64_t now) { PushRightButton(p, true, now); });
    for (int panel = 0; panel < 6; ++panel) {
        player.Then([panel](plat::null::NullPlatform& p, uint64_t now) {
            PushRightButton(p, false, now);
            test_support::PushClick(p, kSelectionOk, now + 10);
            if (panel < 5) PushRightButton(p, true, now + 200);
        });
    }
}

inline Point TitleButtonCentre(int index) {
    const TitleButtonLook& look = GetTitleButtonLook(index);
    return Point{look.x + kTitleButtonWidth / 2, look.y + kTitleButtonHeight / 2};
}

}  // namespace versus_script
