// The answers of one pass through the player's ranch set-up, for scripted conversations: the talk
// with the secretary and the uncle, the town map, the layout screen and the name entries.
#pragma once

#include <cstdint>
#include <string>

#include "framework/app.h"
#include "framework/screen.h"
#include "game/player_ranch_setup.h"
#include "gamekit/choice_menu.h"
#include "platform/null/null_platform.h"
#include "tests/support/scripted_player.h"

namespace ranch_setup_script {

// Clicks row `row` (0 the first item) of the choice menu on top of the main window when the
// action is due; a menu with a cancel row keeps that row above the items.
inline void ChooseMenuRow(test_support::ScriptedPlayer& player, int32_t row) {
    player.Then([row](plat::null::NullPlatform& p, uint64_t now) {
        Point at{400, 300};
        Screen* screen = g_App.FindScreen(g_MainWindowId);
        if (auto* menu = screen ? dynamic_cast<ChoiceMenuWindow*>(screen->top) : nullptr) {
            const Rect r = menu->GetWindowRect();
            const int32_t shown = row + (menu->hasCancelRow ? 1 : 0) - menu->first;
            at = Point{r.x + 12 + 16, r.y + 12 + 24 * shown + 12};
        }
        test_support::PushClick(p, at, now);
    });
}

// A point of the window on the town's button that no earlier town's button covers.
inline Point TownButtonPoint(int32_t town) {
    constexpr Point kScreen{20, 24};
    int32_t sumX = 0, sumY = 0, n = 0;
    for (int32_t y = 0; y < 552; y += 4) {
        for (int32_t x = 0; x < 760; x += 4) {
            if (FindTownButtonAt(Point{x, y}) != town) continue;
            sumX += x;
            sumY += y;
            ++n;
        }
    }
    if (n == 0) return Point{400, 300};
    return Point{kScreen.x + sumX / n, kScreen.y + sumY / n};
}

inline Point LayoutThumbnailPoint(int32_t layout) { return Point{52 + 88 * layout + 40, 508 + 30}; }

struct RanchAnswers {
    int32_t town = 0;               // 0 "早来" ... 6 "伊達"
    int32_t layout = 0;             // 0-7
    std::string name = "あおば";    // Shift-JIS, at most six full-width characters
    int32_t suffix = 0;             // 0 "牧場", 1 "ファーム"
    std::string reading = "アオバ";  // full-width katakana
};

// Appends the answers of one pass through SetUpPlayerRanch.
inline void AppendRanchSetupAnswers(test_support::ScriptedPlayer& player, const RanchAnswers& a = {}) {
    // The secretary and the uncle: 7128-7135.
    for (int i = 0; i < 8; ++i) player.Next();
    // The town map, and yes to the town.
    player.Click(TownButtonPoint(a.town)).Yes();
    // The secretary's word after the town (7099).
    player.Next();
    // The layout, and yes to it.
    player.Click(LayoutThumbnailPoint(a.layout)).Yes();
    // 7102 and 7136, the name, 7103, the suffix menu, yes to the name with its suffix (7104).
    player.Next().Next().Type(a.name).Key(plat::VK_RETURN).Next();
    ChooseMenuRow(player, a.suffix);
    player.Yes();
    // 7105, the reading, then 7106, 7137 and 7138.
    player.Next().Type(a.reading).Key(plat::VK_RETURN);
    player.Next().Next().Next();
}

}  // namespace ranch_setup_script
