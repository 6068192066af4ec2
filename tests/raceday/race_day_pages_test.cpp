// The race-day pages (scene rows and keys, the tabs, the commands) and the results board (layout,
// the entries of a drawing pass, the results option), with golden pictures of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/input_event.h"
#include "framework/modal_flags.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "race/race_conditions.h"
#include "race/race_day_backdrop.h"
#include "race/race_day_selection.h"
#include "raceday/odds_page.h"
#include "raceday/race_day_pages.h"
#include "raceday/race_weekend.h"
#include "raceday/results_board.h"
#include "tests/race/sample_week.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"

namespace {

class RaceDayPages : public raceday_test::RaceDayWorld {
protected:
    void SetUp() override {
        RaceDayWorld::SetUp();
        StartBusyRaceDay();
    }
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
        RaceDayWorld::TearDown();
    }
    static void Select(uint32_t venue, uint32_t number) { SelectWatchedRace(venue, number); }
    static void SetAllWeather(uint32_t weather) {
        for (uint32_t region = 0; region < 9; ++region)
            for (uint32_t day = 0; day < 3; ++day) SetRegionWeather(region, day, weather);
    }
    static InputEvent LeftClick(uint32_t code) {
        InputEvent e;
        e.type = kEventLeftButton;
        e.code = code;
        return e;
    }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST(RaceDayBackdrop, KeyByMeetingTypeFlagAndRacecourse) {
    struct Case {
        uint32_t meetingType;
        uint16_t flags;
        uint32_t racecourse;
        int32_t key;
    } const cases[] = {
        {3, 0, 10, 18},   {3, kRaceFlagOwnPicture, 50, 18}, {4, 0, 50, 17}, {4, kRaceFlagOwnPicture, 12, 14},
        {6, 0, 30, 14},   {1, kRaceFlagOwnPicture, 10, 16}, {1, 0, 10, 15}, {0, 0, 50, 15},
        {5, kRaceFlagOwnPicture, 20, 16}, {2, 0x0040, 11, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRaceDayBackdropKey(c.meetingType, c.flags, c.racecourse), c.key)
            << c.meetingType << "/" << c.flags << "/" << c.racecourse;
}

TEST_F(RaceDayPages, SceneRowsFollowTheMainRaceAndTheWeather) {
    // Weeks and days of the sample programme whose race 9 at a meeting slot is of a class.
    struct Found {
        bool found = false;
        uint32_t week = 0, day = 0;
    };
    auto find = [](uint32_t slot, uint32_t wantClass) {
        Found f;
        for (uint32_t week = 0; week < 52 && !f.found; ++week) {
            race_test::SetSampleDate(3, week);
            for (uint32_t day = 0; day < 2 && !f.found; ++day) {
                const uint16_t race = GetScheduledRace(slot, GetPeriod(), GetWeekOfPeriod(), day, 9);
                if (race < 2467 && GetRaceClass(race) == wantClass) f = Found{true, week, day};
            }
        }
        return f;
    };
    struct Case {
        uint32_t slot, raceClass, row;
    } const cases[] = {{0, 8, 4}, {1, 8, 4}, {2, 8, 3}, {0, 7, 3}, {0, 6, 2}, {0, 5, 1}, {2, 5, 0}};
    uint32_t checked = 0;
    for (const Case& c : cases) {
        const Found f = find(c.slot, c.raceClass);
        if (!f.found) continue;   // the sample programme holds no such race
        race_test::SetSampleDate(3, f.week);
        RaceDaySelection& s = g_RaceDaySelection;
        s.Reset(1);
        s.day = f.day;
        s.SetMainSlot(c.slot);
        EXPECT_EQ(GetMainRaceBackdropRow(), c.row) << c.slot << "/" << c.raceClass;
        ++checked;
        if (c.raceClass != 8 || c.slot == 2) continue;
        const std::pair<uint32_t, int32_t> scenes[] = {{0, 99}, {1, 99}, {2, 104}, {3, 104}, {4, 104}};
        for (const auto& [weather, key] : scenes) {
            SetAllWeather(weather);
            EXPECT_EQ(GetScenePictureKey(), key) << weather;
            EXPECT_EQ(GetPaddockPictureKey(), key - 62) << weather;
        }
    }
    EXPECT_GE(checked, 4u) << "the sample programme has races 9 of most classes";
}

TEST_F(RaceDayPages, TabsAndCommands) {
    // Nobody of the player's runs: the running-style orders are not offered.
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        for (uint32_t i = 0; i < kEntryPlaces; ++i) {
            const uint32_t horse = GetEntryHorse(slot, i);
            if (horse < kRacehorseNone && IsPlayerHorse(horse)) SetHorseOwner(horse, 0);
        }
    }
    Select(0, 4);
    RaceDayOverviewPage overview;
    overview.SetFirstShow(1);
    uint64_t start = platform_->shared.now;
    overview.Show();
    const uint64_t slidIn = platform_->shared.now - start;
    ASSERT_TRUE(overview.IsShown());
    ASSERT_NE(overview.GetTabPanel(), nullptr);
    EXPECT_TRUE(overview.GetTabPanel()->IsTabLatched(0));
    EXPECT_EQ(overview.GetCommandButton(0)->active, 0);
    EXPECT_EQ(overview.GetCommandButton(2)->active, 1);

    // The tab of the page shown: nothing changes and the run goes on.
    g_ModalEndFlag = 0;
    InputEvent shownTab = LeftClick(kFirstTabCommand);
    overview.OnNotify(shownTab);
    EXPECT_EQ(g_ModalEndFlag, 0);
    EXPECT_EQ(overview.GetPageIndex(), 0u);
    // Another tab ends the run with the page it chose.
    InputEvent newspaperTab = LeftClick(kFirstTabCommand + 2);
    overview.GetTabPanel()->OnNotify(newspaperTab);
    overview.OnNotify(newspaperTab);
    EXPECT_EQ(g_ModalEndFlag, 1);
    EXPECT_EQ(overview.GetPageIndex(), 2u);
    EXPECT_TRUE(overview.GetTabPanel()->IsTabLatched(2));
    EXPECT_FALSE(overview.GetTabPanel()->IsTabLatched(0));
    g_ModalEndFlag = 0;
    overview.Hide();
    EXPECT_FALSE(overview.IsShown());
    EXPECT_EQ(overview.GetTabPanel(), nullptr);

    // The second page of the race: buttons and tabs stand in place at once.
    OddsPage odds;
    odds.SetPageIndex(3);
    odds.SetFirstShow(0);
    start = platform_->shared.now;
    odds.Show();
    EXPECT_LT(platform_->shared.now - start, slidIn);
    EXPECT_TRUE(odds.GetTabPanel()->IsTabLatched(3));
    EXPECT_EQ(odds.GetTabPanel()->GetScreenOrigin().x, 696);

    // Watching asks first; only a yes ends the run with 255.
    script_.answers = {false, true};
    g_ModalResult = 0;
    InputEvent watch = LeftClick(kCommandWatch);
    odds.OnNotify(watch);
    EXPECT_EQ(g_ModalResult, 0);
    odds.OnNotify(watch);
    EXPECT_EQ(g_ModalResult, kPageWatch);
    script_.answers = {true};
    InputEvent unseen = LeftClick(kCommandRunUnseen);
    odds.OnNotify(unseen);
    EXPECT_EQ(g_ModalResult, kPageRunUnseen);
    EXPECT_EQ(script_.Transcript(),
              "open secretary 0\nask 15033 → no\nclose\nopen secretary 0\nask 15033 → yes\nclose\n"
              "open secretary 0\nask 15035 → yes\nclose\n");
    g_ModalResult = 0;
    odds.Hide();
}

TEST_F(RaceDayPages, OverviewPageLooksLikeARaceDay) {
    Select(0, 9);
    SetAllWeather(0);
    RaceDayOverviewPage overview;
    overview.SetFirstShow(0);
    overview.Show();
    test_support::ExpectPresentedMatchesGolden("race_day_overview");
    overview.Hide();
}

TEST(ResultsBoardLayout, RowsTimesAndDrawingPasses) {
    const std::pair<uint32_t, int32_t> rows[] = {{0, 48}, {3, 144}, {6, 240}, {7, 272}, {8, 328}, {9, 388}, {10, 480}};
    for (const auto& [race, y] : rows) EXPECT_EQ(GetResultsBoardRowY(race), y) << race;
    const std::pair<int32_t, std::string> times[] = {{1435, "2.23.5"}, {725, "1.12.5"}, {3599, "5.59.9"}, {600, "1.00.0"}};
    for (const auto& [t, text] : times) {
        char out[16];
        FormatResultsBoardTime(out, t);
        EXPECT_EQ(std::string(out), text) << t;
    }
    EXPECT_EQ(GetRacecourseNamePicture(0), 5681);
    EXPECT_EQ(GetRacecourseNamePicture(9), 5688);
    EXPECT_EQ(GetRacecourseNamePicture(10), -1);

    // A board just opened draws every finished race, the selected one last.
    const std::vector<ResultsBoardEntry> all = ListResultsBoardEntries(true, 3, 1, 4);
    ASSERT_EQ(all.size(), 14u);
    EXPECT_EQ(all.back(), (ResultsBoardEntry{1, 4}));
    EXPECT_EQ(std::count(all.begin(), all.end(), ResultsBoardEntry{1, 4}), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), ResultsBoardEntry{2, 4}), 0) << "not run yet";
    EXPECT_EQ(std::count(all.begin(), all.end(), ResultsBoardEntry{0, 4}), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), ResultsBoardEntry{2, 3}), 1);
    EXPECT_EQ(ListResultsBoardEntries(true, 2, 1, 10).size(), 22u);
    // A board already up adds the newest race only.
    EXPECT_EQ(ListResultsBoardEntries(false, 3, 1, 4), (std::vector<ResultsBoardEntry>{{1, 4}}));
}

// Runs the day's races unseen up to and with (venue, number), as the race days run them.
void RunDayUpTo(uint32_t venue, uint32_t number) {
    RaceDaySelection& s = g_RaceDaySelection;
    s.Reset(1);
    s.SetNothingMarked(1);
    do {
        SetUpRaceDayRace(0);
        RunRaceDayRace(0);
        if (s.GetVenueSlot() == venue && s.GetRaceNumber() == number) return;
    } while (s.Advance() != kDayOver);
}

// The pixels of the presented picture in a rectangle that have a colour.
size_t CountPresented(const plat::null::NullPlatform& p, int x, int y, int w, int h, uint16_t colour) {
    size_t n = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) n += p.window.presented[static_cast<size_t>(row * 800 + col)] == colour;
    return n;
}

TEST_F(RaceDayPages, ResultsBoardWithThreeMeetings) {
    ASSERT_TRUE(HasScheduledRaces(2, GetPeriod(), GetWeekOfPeriod()));
    SetRaceCommentOption(0);
    RunDayUpTo(2, 10);
    ShowResultsBoard();
    DrawResultsBoardEntries();
    ASSERT_TRUE(IsResultsBoardShown());
    test_support::ExpectPresentedMatchesGolden("results_board_three_meetings");
    // A board up waits as the option says (option 0: up to 36 frames) and comes down.
    const uint64_t start = platform_->shared.now;
    HideResultsBoard();
    EXPECT_FALSE(IsResultsBoardShown());
    EXPECT_GT(platform_->shared.now, start);
}

TEST_F(RaceDayPages, ResultsBoardLeavesRacesAMeetingDoesNotHoldEmpty) {
    // A week with two home meetings shown as if it had three: the third column has no races, so
    // nothing in it may read as a cancelled race.
    const uint32_t week = race_test::FindBusyWeek(3);
    race_test::SetSampleDate(3, week);
    uint8_t* record = g_RaceOpenMem.GetData() + week * kWeekRecordBytes;
    for (uint32_t k = 88; k < 132; ++k) record[k] = 0xFF;   // both days of meeting type 2
    ASSERT_FALSE(HasScheduledRaces(2, GetPeriod(), GetWeekOfPeriod()));
    race_test::FillSampleWeek(0);
    SetWeekPhase(2);
    RunDayUpTo(1, 10);
    g_RaceDaySelection.SetThirdMeeting(1);
    ShowResultsBoard();
    DrawResultsBoardEntries();
    const int32_t third = 40 + 2 * 224;
    EXPECT_EQ(CountPresented(*platform_, third, 56, 800 - 40 - third, 528, 0x6800), 0u);
    HideResultsBoard();
}

TEST_F(RaceDayPages, ResultsOptionOneShowsNoBoardAndClosesTheRemark) {
    SetRaceCommentOption(1);
    RunDayUpTo(0, 1);
    ShowResultsBoard();
    DrawResultsBoardEntries();
    EXPECT_FALSE(IsResultsBoardShown());
    GetDialogue().Open(0);
    ASSERT_TRUE(script_.IsTalking());
    HideResultsBoard();
    EXPECT_FALSE(script_.IsTalking());
}

}  // namespace
