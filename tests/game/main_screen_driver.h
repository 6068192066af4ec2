// A scripted player on the ranch main screen: where its panels are clicked, and the input that
// ends a turn or the game, queued when the screen opens (the flow's "MainScreen" step).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "events/event_manager.h"
#include "framework/geometry.h"
#include "platform/null/null_platform.h"
#include "tests/support/scripted_player.h"

namespace main_screen_driver {

// Spots of the screen with every panel at home (the drawers showing their tabs).
constexpr Point kRanchSpot{400, 150};
constexpr Point kEndTurnTab{746, 564};
constexpr Point kSystemTab{594, 564};
constexpr Point kHorseTab{670, 564};
constexpr Point kListsCommand{751, 345};
constexpr Point kVisitsCommand{751, 401};
// Spots inside open drawers and slid-out panels.
constexpr Point kEndTurnButton{746, 552};
constexpr Point kSystemMenuButton{565, 513};
constexpr Point kPlayerHorsesList{655, 341};   // list button 517
constexpr Point kPlayerYoungHorsesList{655, 381};   // list button 518
constexpr Point kOwnerVisits{655, 341};        // visit button 768
constexpr Point kTrainerVisits{655, 419};      // visit button 770
// The system menu opens at (552, 352) under its cancel row; its fifth row ends the game.
constexpr Point kSystemMenuEndRow{592, 352 + 12 + 24 + 24 * 4 + 12};

// A click held 40 ms, at a time of the virtual clock.
inline void Click(plat::null::NullPlatform& p, Point at, uint64_t ms, bool right = false) {
    test_support::PushClick(p, at, ms, right);
}

inline void Key(plat::null::NullPlatform& p, int vk, uint64_t ms) { test_support::PushKey(p, vk, ms); }

// A right click on the ranch and yes to the secretary's question: the turn ends.
inline uint64_t QueueEndTurn(plat::null::NullPlatform& p, uint64_t ms) {
    Click(p, kRanchSpot, ms, true);
    Key(p, plat::VK_RETURN, ms + 1000);
    return ms + 1500;
}

// The system drawer, its system menu's last row ("end"), yes to ending the game and no to saving
// first. Returns when it is over.
inline uint64_t QueueEndGame(plat::null::NullPlatform& p, uint64_t ms) {
    Click(p, kSystemTab, ms);
    Click(p, kSystemMenuButton, ms + 2000);
    Click(p, kSystemMenuEndRow, ms + 3000);
    Key(p, plat::VK_RETURN, ms + 4000);
    Key(p, plat::VK_ESCAPE, ms + 5000);
    return ms + 5500;
}

// With a scripted dialogue: the system drawer and its menu button; the script answers the menu.
inline uint64_t QueueSystemMenu(plat::null::NullPlatform& p, uint64_t ms) {
    Click(p, kSystemTab, ms);
    Click(p, kSystemMenuButton, ms + 2000);
    return ms + 2500;
}
// The system menu's row that ends the game.
constexpr int32_t kSystemMenuEndChoice = 4;

// The game ends at the first main screen, then the clicks of `then` follow (times counted from
// the end of the game). Call OnStep from the flow's trace hook.
struct EndGameAtMainScreen {
    plat::null::NullPlatform* platform = nullptr;
    std::vector<std::pair<Point, uint64_t>> then;
    bool done = false;

    void OnStep(const char* step) {
        // The player has seen the opening weeks' scenes: the first turn goes straight on.
        if (std::string(step) == "RunWeeklyTurn")
            for (uint32_t slot = 7; slot <= 14; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
        if (done || !platform || std::string(step) != "MainScreen") return;
        done = true;
        const uint64_t end = QueueEndGame(*platform, platform->clock.NowMs() + 500);
        for (const auto& [at, dt] : then) Click(*platform, at, end + dt);
    }
};

}  // namespace main_screen_driver
