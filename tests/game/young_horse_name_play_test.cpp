// A name the player gives his yearling at its window, played at the real windows in the last week of
// the year: names its racing name could not be are refused at once, another is taken, and the
// racehorse of the new year carries it: by hand, the year end's stable reservation offers that name
// with the caret behind it and Enter keeps it; under automatic advance nothing asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/young_horse.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "events/event_manager.h"
#include "game/main_loop.h"
#include "game/main_screen.h"
#include "gamekit/text_input_dialog.h"
#include "info/entity_pickers.h"
#include "info/picker_list.h"
#include "info/young_horse_window.h"
#include "tests/game/linked_install.h"
#include "tests/game/main_screen_driver.h"
#include "tests/game/program_reset.h"
#include "tests/game/side_mode_player.h"

namespace {

using side_mode::Named;
using side_mode::Shown;
using side_mode::SideModePlayer;

// What the window's naming says to a name in use, and the names typed: those refused in turn (a
// sire line's name, a digit, which a racing name does not take), then the one taken.
constexpr uint32_t kNameTakenMessage = 7201;
const char* const kRefused[] = {"ミカヅキ", "ミカヅキ２"};
const char kGivenAtWindow[] = "ミカヅキノユメ";

// A yearling of the home ranches made the player's only one, with the note his windows keep.
uint32_t GiveThePlayerAYearling() {
    uint32_t chosen = kYoungHorseNone;
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (IsYoungHorseSlotFree(y)) continue;
        if (GetYoungHorseOwner(y) == kPlayerOwner) {
            ClearYoungNote(FindYoungNote(y));
            SetYoungHorseOwner(y, kOwnerCount);
        }
        const uint32_t ranch = GetYoungHorseKeptRanch(y);
        if (chosen == kYoungHorseNone && GetYoungHorseAge(y) == 1 && ranch < kRanchCount && GetRanchArea(ranch) <= 6)
            chosen = y;
    }
    if (chosen == kYoungHorseNone) return chosen;
    SetYoungHorseOwner(chosen, kPlayerOwner);
    AllocYoungNote(chosen);
    return chosen;
}

uint32_t PlayersRacehorseNamed(const std::string& name) {
    for (uint32_t h = 0; h < kRacehorseLightFirst; ++h)
        if (!IsRacehorseSlotFree(h) && GetHorseOwner(h) == kPlayerOwner && name == GetHorseName(h, 0)) return h;
    return kRacehorseNone;
}

// The parameter: automatic advance from the naming on.
class YoungHorseNamePlay : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
    }
    void TearDown() override { ForgetEarlierRun(); }
};

TEST_P(YoungHorseNamePlay, TheNameGivenAtItsWindowIsTheRacehorsesAfterTheYearEnd) {
    const bool automatic = GetParam();
    plat::null::NullPlatform& p = StartedNewGame(linked_install::kInstalled.string(), test_support::MakeTempDir("young-name"));
    SetTurnDate(0, 12, 3);
    // The opening weeks' scenes count as seen: this is the year's last week.
    for (uint32_t slot = 7; slot <= 14; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
    const uint32_t yearling = GiveThePlayerAYearling();
    ASSERT_LT(yearling, kYoungHorseNone);

    SideModePlayer play(p);
    side_mode::HeardWindows windows(play);
    play.patience = 4000;   // the race days and the year end are the window player's
    std::string offered, shownAfterNaming;
    int32_t offeredCaret = -1;
    uint32_t racehorse = kRacehorseNone;
    play.Step("the main screen: the lists", Shown<MainScreen>(), [](SideModePlayer& s, Widget*, uint64_t now) {
        s.Click(main_screen_driver::kListsCommand, now, "一覧");
        s.Click(main_screen_driver::kPlayerYoungHorsesList, now + 1500, "所有幼駒");
    });
    play.Step("the player's young horses: the yearling", Shown<PickerPanel>(), [yearling](SideModePlayer& s, Widget* top, uint64_t now) {
        PickerList* list = dynamic_cast<PickerPanel*>(top)->list;
        for (int32_t row = 0; row < list->count; ++row)
            if (list->IdAt(row) == yearling) return s.ClickListRow(top, row, now);
        s.GiveUp("the yearling is not in the list");
    });
    play.Step("its window: 命名", Named("YoungHorseInfoWindow"), [](SideModePlayer& s, Widget* top, uint64_t now) {
        s.ClickCommand(top, kYoungNamingCommand, now, "命名");
    });
    // Each refused name with the reason, the entry kept; then a name of its own.
    play.Step("the name: a refused one", Shown<TextInputDialog>(), [](SideModePlayer& s, Widget*, uint64_t now) {
        s.Retype(kRefused[0], now);
    });
    std::vector<std::string> refusedKept;
    for (size_t i = 1; i <= std::size(kRefused); ++i) {
        const char* next = i < std::size(kRefused) ? kRefused[i] : kGivenAtWindow;
        play.Step(std::string("the name after a refusal: ") + (i < std::size(kRefused) ? "another refused" : "its own"),
                  Shown<TextInputDialog>(), [&refusedKept, next](SideModePlayer& s, Widget* top, uint64_t now) {
                      refusedKept.push_back(dynamic_cast<TextInputDialog*>(top)->buffer);
                      s.Retype(next, now);
                  });
    }
    play.Step("its window: named, closed", Named("YoungHorseInfoWindow"), [&](SideModePlayer& s, Widget*, uint64_t now) {
        shownAfterNaming = GetYoungHorseDisplayName(yearling);
        s.RightClick(now, "close");
    });
    play.Step("the player's young horses: left", Shown<PickerPanel>(), [automatic](SideModePlayer& s, Widget*, uint64_t now) {
        if (automatic) SetAutoAdvanceWeeks(8);
        s.RightClick(now, "leave");
    });
    // The turn ends, the race days and the year end are answered by the window player, up to the
    // yearling's stable reservation: its name entry, kept as it is offered.
    if (!automatic) {
        play.Step("the stable reservation: the offered name kept", Shown<TextInputDialog>(), [&](SideModePlayer& s, Widget* top, uint64_t now) {
            auto* entry = dynamic_cast<TextInputDialog*>(top);
            offered = entry->buffer;
            offeredCaret = p.text.caretX - (entry->GetWindowRect().x + entry->editX);
            s.Key(plat::VK_RETURN, now, "enter");
        });
    }
    // While the naming's steps are ahead only talks and boxes are the window player's; then
    // everything but a name entry, which under automatic advance none may ask.
    const auto talksAndBoxes = play.leaveToPlayer;
    play.leaveToPlayer = [&play, talksAndBoxes](Widget* top) {
        return play.Remaining() > 1 ? talksAndBoxes(top) : dynamic_cast<TextInputDialog*>(top) == nullptr;
    };
    windows.onStep = [&](const char* step) {
        if (std::string(step) != "RunWeeklyTurn" || GetYear() == 0) return;
        racehorse = PlayersRacehorseNamed(kGivenAtWindow);
        SetEndRequested(1);
    };
    play.Play(windows, RunMainLoop);
    ASSERT_EQ(play.Stuck(), "");
    EXPECT_EQ(play.Remaining(), 0u);
    EXPECT_EQ(play.LayoutFaults(), "");
    EXPECT_EQ(std::count(windows.heard.begin(), windows.heard.end(), kNameTakenMessage), 0) << "the refusal is the entry's box";
    EXPECT_EQ(refusedKept, std::vector<std::string>(std::begin(kRefused), std::end(kRefused)))
        << "each refused name stayed in the entry";
    EXPECT_EQ(shownAfterNaming, kGivenAtWindow) << "the window's naming took the second name";
    if (!automatic) {
        EXPECT_EQ(offered, kGivenAtWindow) << "the stable reservation's entry offers the name given";
        EXPECT_EQ(offeredCaret, 8 * static_cast<int32_t>(offered.size())) << "the caret stands behind the name";
    }
    EXPECT_LT(racehorse, kRacehorseNone) << "the new year's racehorse carries the name given at the window";
}

INSTANTIATE_TEST_SUITE_P(Advance, YoungHorseNamePlay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Automatic" : "ByHand"; });

}  // namespace
