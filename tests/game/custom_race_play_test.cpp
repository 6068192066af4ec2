// The custom race mode played from the title at the real windows: horses of a saved game marked
// (their rows shaded) and added, a horse typed in by its code, a horse sent out as a versus file
// and read back, opponents added by the conditions, a race named and run and kept as a replay under
// a name the player types; the replay found in the list by that name and played back, the same
// race again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <typeinfo>
#include <string>
#include <vector>

#include "customrace/custom_horse.h"
#include "customrace/custom_race_codes.h"
#include "customrace/custom_race_screen.h"
#include "customrace/horse_code.h"
#include "customrace/trial_data.h"
#include "gamekit/choice_menu.h"
#include "gamekit/modal.h"
#include "database/entities/racehorse.h"
#include "game/save_slots.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/program_entry.h"
#include "race/race_result_screen.h"
#include "race/race_runner.h"
#include "race/race_simulator.h"
#include "race/race_view.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/game/side_mode_player.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"

namespace {

namespace fs = std::filesystem;
namespace crs = custom_race_screen;
using side_mode::Named;
using side_mode::Shown;
using side_mode::SideModePlayer;

Point CandidateRow(int row) { return Point{132, 72 + 24 * row + 10}; }
Point EntrantRow(int row) { return Point{600, 72 + 24 * row + 10}; }
// A row of each list as it stands on the screen.
Rect CandidateBand(int row) { return Rect{crs::kCandidateRect.x, crs::kCandidateRect.y + crs::kRowPitch * row, crs::kCandidateRect.w, 20}; }
Rect EntrantBand(int row) { return Rect{crs::kEntrantRect.x, crs::kEntrantRect.y + crs::kRowPitch * row, crs::kEntrantRect.w, 20}; }

// The pixels of a block of what the window shows.
std::vector<uint16_t> Pixels(plat::null::NullPlatform& p, const Rect& r) {
    int w = 0, h = 0;
    p.window.GetClientSize(w, h);
    std::vector<uint16_t> out;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x) out.push_back(p.window.presented[static_cast<size_t>(y) * w + x]);
    return out;
}

// How far two blocks of pixels lie apart: the mean difference of a colour channel (0-31).
int32_t Distance(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    if (a.size() != b.size() || a.empty()) return 31;
    int64_t sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 5, 10}) sum += std::abs(((a[i] >> shift) & 31) - ((b[i] >> shift) & 31));
    return static_cast<int32_t>(sum / static_cast<int64_t>(3 * a.size()));
}
// A shade the eye finds at a glance: some 30 of 255 on each channel, on average over the row.
constexpr int32_t kSeenShade = 4;

// A window of no kind of its own: a talk, or what the race's result screen waits on.
bool PlainWindow(Widget* top) { return top && typeid(*top) == typeid(Widget); }


class CustomRacePlay : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        root_ = linked_install::LinkedInstall({"SAVEDATA", "HXR", "VS", kTrialDataFile});
        for (const char* folder : {"SAVEDATA", "HXR", "VS"}) fs::create_directories(fs::path(root_) / folder);
        // A saved game whose lists hold enough horses: the first home horses of three and over
        // are made grade-one winners.
        StartedNewGame(root_);
        uint32_t winners = 0;
        for (uint32_t id = 0; id < kRacehorseOverseasFirst && winners < 24; ++id) {
            if (IsRacehorseSlotFree(id) || GetHorseAge(id) <= 2) continue;
            if (!IsHorseGradeOneWinner(id)) SetHorseGradeWinLevel2(id, 3);
            ++winners;
        }
        // The trial ladder takes the player's own horses older than two, and its first level in the
        // category it starts with is a turf sprint: the richest sprinter that runs on turf (not a
        // dirt horse, a best distance of 1400 m at most) becomes his, so the race suits him.
        uint32_t own = kRacehorseNone;
        for (uint32_t id = 0; id < kRacehorseOverseasFirst; ++id) {
            if (IsRacehorseSlotFree(id) || GetHorseAge(id) <= 2) continue;
            if (GetHorseSurface(id) == 2 || GetHorseDistance(id) > 1400) continue;
            if (own == kRacehorseNone || GetHorseClassEarnings(id) > GetHorseClassEarnings(own)) own = id;
        }
        ASSERT_LT(own, kRacehorseOverseasFirst);
        SetHorseOwner(own, kPlayerOwner);
        SetHorseSpeed(own, OwnSpeed());
        ASSERT_EQ(SaveGame(0), 1);
        ForgetEarlierRun();
        KeepRacesUnseen(true);
    }
    void TearDown() override {
        KeepRacesUnseen(false);
        ForgetEarlierRun();
    }
    virtual uint32_t OwnSpeed() const { return 100; }
    std::string root_;
};

// The player's own horse, slowed to nothing: the trial's first level is lost.
class CustomRacePlaySlowHorse : public CustomRacePlay {
protected:
    uint32_t OwnSpeed() const override { return 0; }
};

// What the result screen of a race shows: the race's name and the runners' names in their
// finishing order.
struct RaceSeen {
    std::string race;
    std::vector<std::string> order;
};

RaceSeen SeenNow() {
    RaceSeen seen{g_RaceName, {}};
    for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) seen.order.push_back(g_RaceRunners[g_FinishOrder[p]].GetName());
    return seen;
}

SideModePlayer::When ScreenIn(int32_t mode, std::function<bool()> also = nullptr) {
    return Shown<CustomRaceScreen>([mode, also](CustomRaceScreen& c) { return c.mode == mode && (!also || also()); });
}

// The last steps: the mode left from its menu and the program from its title; then the play.
void LeaveAndPlay(SideModePlayer& play, side_mode::HeardWindows& windows) {
    play.Step("the mode menu: back to the title", ScreenIn(CustomRaceScreen::kMenu),
              [](SideModePlayer& s, Widget*, uint64_t now) { s.RightClick(now, "back"); });
    play.Title("exit", kTitleExit);
    play.Play(windows, RunTitleLoop);
}

TEST_F(CustomRacePlay, ARaceIsSetUpRunKeptAsAReplayAndPlayedBack) {
    plat::null::NullPlatform& p = test_support::FreshPlatform(root_);
    ASSERT_TRUE(InitApplication());
    StartUp();
    const std::string coded = "コードノウマ", versusFile = "ヒミツ", raceName = "ハヤテ記念", replay = "ハヤテキネン";
    std::string exported;
    std::vector<RaceSeen> races;
    SideModePlayer play(p);
    side_mode::HeardWindows windows(play);
    play.Title("the custom race", kTitleCustomRace);
    play.Step("the mode menu: a custom race", ScreenIn(CustomRaceScreen::kMenu),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, 0, now, "custom race"); });
    // Marking shades a row and unmarking takes the shade away again, in both lists.
    std::vector<uint16_t> plain[4], marked[4];
    play.Step("the lists: four candidates marked", ScreenIn(CustomRaceScreen::kSelect),
              [&](SideModePlayer& s, Widget*, uint64_t now) {
                  for (int row = 0; row < 4; ++row) plain[row] = Pixels(p, CandidateBand(row));
                  for (int row = 0; row < 4; ++row) s.Click(CandidateRow(row), now + 100 * row, "a candidate");
              });
    play.Step("the lists: the fourth unmarked", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 0; }),
              [&](SideModePlayer& s, Widget*, uint64_t now) {
                  for (int row = 0; row < 4; ++row) {
                      marked[row] = Pixels(p, CandidateBand(row));
                      EXPECT_GE(Distance(marked[row], plain[row]), kSeenShade) << "a marked candidate is shaded: " << row;
                  }
                  s.Click(CandidateRow(3), now, "the fourth candidate again");
              });
    play.Step("the lists: the three marked added", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 0; }),
              [&](SideModePlayer& s, Widget* top, uint64_t now) {
                  EXPECT_EQ(Pixels(p, CandidateBand(3)), plain[3]) << "an unmarked row is shown as before";
                  for (int row = 0; row < 3; ++row) EXPECT_EQ(Pixels(p, CandidateBand(row)), marked[row]) << row;
                  s.ClickCommand(top, crs::kAddMarked, now, "add the marked");
              });
    play.Step("the lists: an entrant marked", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 3; }),
              [&](SideModePlayer& s, Widget*, uint64_t now) {
                  plain[0] = Pixels(p, EntrantBand(1));
                  s.Click(EntrantRow(1), now, "an entrant");
              });
    play.Step("the lists: the entrant unmarked", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 3; }),
              [&](SideModePlayer& s, Widget*, uint64_t now) {
                  marked[0] = Pixels(p, EntrantBand(1));
                  EXPECT_GE(Distance(marked[0], plain[0]), kSeenShade) << "a marked entrant is shaded";
                  s.Click(EntrantRow(1), now, "the entrant again");
              });
    play.Step("the lists: a horse by its code", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 3; }),
              [&](SideModePlayer& s, Widget* top, uint64_t now) {
                  EXPECT_EQ(Pixels(p, EntrantBand(1)), plain[0]) << "an unmarked entrant is shown as before";
                  s.ClickCommand(top, crs::kEnterCodes, now, "enter codes");
              });
    play.Step("the code box: a code typed, OK", Named("HorseCodeDialog"), [&](SideModePlayer& s, Widget* top, uint64_t now) {
        CustomHorse horse{};
        horse.runner.SetName(coded.c_str());
        horse.runner.SetAge(4);
        horse.runner.SetSpeed(80);
        horse.runner.SetStamina(60);
        HorseCode code = {};
        EncodeHorsePassword(horse, code);
        s.Type(code, now);
        const Rect r = top->GetWindowRect();
        s.Click(Point{r.x + 215 + 24, r.y + 72 + 12}, now + 300, "OK");
    });
    play.Step("the lists: a candidate's code shown", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 4; }),
              [&](SideModePlayer& s, Widget* top, uint64_t now) {
                  auto* screen = dynamic_cast<CustomRaceScreen*>(top);
                  exported = GetHorseName(screen->candidates[screen->firstRow + 5], 0);
                  s.Click(CandidateRow(5), now, "a candidate");
                  s.ClickCommand(top, crs::kShowCode, now + 200, "show its code");
              });
    play.Step("the code: closed", Named("HorseCodeWindow"),
              [](SideModePlayer& s, Widget*, uint64_t now) { s.RightClick(now, "close"); });
    play.Step("the lists: the candidate sent out as a versus file",
              ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 4; }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kExport, now, "export"); });
    play.Step("the file name: typed without its extension", Named("FileNameDialog"),
              [&](SideModePlayer& s, Widget*, uint64_t now) { s.Retype(versusFile, now); });
    play.Step("the lists: versus files read", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 4; }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kImport, now, "import"); });
    play.Step("the versus files: ours marked", Shown<ChoiceMenuWindow>(),
              [&](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, versusFile + ".VS", now); });
    play.Step("the versus files: confirmed", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "決定", now); });
    play.Step("the lists: opponents by the conditions", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == 5; }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kAddByConditions, now, "add by conditions"); });
    play.Step("the conditions: as they stand, OK", Named("RaceConditionDialog"), [](SideModePlayer& s, Widget* top, uint64_t now) {
        // The filters' names and buttons stand on a panel of their own, not on the scene.
        test_support::ExpectPresentedMatchesGolden("custom_race_conditions");
        s.ClickCommand(top, 0, now, "OK");
    });
    play.Step("the lists: on", ScreenIn(CustomRaceScreen::kSelect, [] { return g_CustomHorses.count == kMaxEntrants; }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kNext, now, "next"); });
    play.Step("the racecourse: as it stands", ScreenIn(CustomRaceScreen::kCourse),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kNext, now, "next"); });
    play.Step("the details: the race's name", ScreenIn(CustomRaceScreen::kDetails),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kRaceName, now, "race name"); });
    play.Step("the race name: typed, OK", Named("RaceNameDialog"), [&](SideModePlayer& s, Widget* top, uint64_t now) {
        s.Key(plat::VK_END, now, "end");
        for (int i = 0; i < 20; ++i) s.Key(plat::VK_BACK, now + 10 + i, "back space");
        s.Type(raceName, now + 100);
        const Rect r = top->GetWindowRect();
        s.Click(Point{r.x + 28 + 20, r.y + 48 + 9}, now + 300, "OK");
    });
    play.Step("the details: the race",
              Shown<CustomRaceScreen>([&](CustomRaceScreen& c) { return c.mode == CustomRaceScreen::kDetails && c.choice.name == raceName; }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kNext, now, "next"); });
    play.Step("the replay offered: yes", Shown<MessageBoxWindow>(),
              [](SideModePlayer& s, Widget*, uint64_t now) { s.Key(plat::VK_RETURN, now, "yes"); });
    play.Step("the replay's name: typed without its extension", Named("FileNameDialog"),
              [&](SideModePlayer& s, Widget*, uint64_t now) { s.Retype(replay, now); });
    play.Step("the result: read", PlainWindow, [&](SideModePlayer& s, Widget*, uint64_t now) {
        races.push_back(SeenNow());
        s.Click(Point{400, 300}, now, "on");
    });
    play.Step("the lists: back to the menu", ScreenIn(CustomRaceScreen::kSelect),
              [](SideModePlayer& s, Widget*, uint64_t now) { s.RightClick(now, "back"); });
    play.Step("the mode menu: a replay", ScreenIn(CustomRaceScreen::kMenu),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, 2, now, "replay"); });
    play.Step("the replays: ours, found by its name", Shown<ChoiceMenuWindow>(),
              [&](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, replay + ".HXR", now); });
    play.Step("the replay's result: read", PlainWindow, [&](SideModePlayer& s, Widget*, uint64_t now) {
        races.push_back(SeenNow());
        s.Click(Point{400, 300}, now, "on");
    });
    LeaveAndPlay(play, windows);
    ASSERT_EQ(play.Stuck(), "");
    EXPECT_EQ(play.LayoutFaults(), "");
    EXPECT_EQ(play.Remaining(), 0u);
    // The race ran as named with every entrant, the coded horse and the one read back from its
    // versus file among them; the replay ran the same race.
    ASSERT_EQ(races.size(), 2u);
    EXPECT_EQ(races[0].race, raceName);
    ASSERT_EQ(races[0].order.size(), kMaxEntrants);
    for (const std::string& name : {coded, exported})
        EXPECT_NE(std::find(races[0].order.begin(), races[0].order.end(), name), races[0].order.end()) << name;
    EXPECT_EQ(races[1].race, races[0].race);
    EXPECT_EQ(races[1].order, races[0].order);
}

// The trial ladder from its first visit to its first result: the explanations left, the player's
// horse chosen, the level's runner screen left by going on, the race, the level's result window
// and the run paused.
TEST_F(CustomRacePlay, TheTrialLadderRunsItsFirstLevelToItsResult) {
    plat::null::NullPlatform& p = test_support::FreshPlatform(root_);
    ASSERT_TRUE(InitApplication());
    StartUp();
    std::string horse;
    CustomRaceScreen* screen = nullptr;
    RaceSeen race;
    uint32_t level = 0, place = kMaxRunners, score = 0;
    SideModePlayer play(p);
    side_mode::HeardWindows windows(play);
    play.Title("the custom race", kTitleCustomRace);
    play.Step("the mode menu: the trial ladder", ScreenIn(CustomRaceScreen::kMenu),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, 1, now, "trial"); });
    play.Step("the explanations: none", Shown<ChoiceMenuWindow>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
        // The topics stand on the bare scene, over none of the mode's buttons.
        CustomRaceScreen* below = nullptr;
        for (Widget* w = top->Below(); w && !below; w = w->Below()) below = dynamic_cast<CustomRaceScreen*>(w);
        ASSERT_NE(below, nullptr);
        Point centre{0, 0};
        for (uint16_t code = 0; code < 4; ++code) EXPECT_FALSE(SideModePlayer::FindCommand(below, code, centre)) << code;
        s.CancelMenu(top, now);
    });
    play.Step("the horse: the player's own", ScreenIn(CustomRaceScreen::kTrialSelect), [&](SideModePlayer& s, Widget* top, uint64_t now) {
        screen = dynamic_cast<CustomRaceScreen*>(top);
        horse = GetHorseName(screen->candidates[0], 0);
        s.Click(CandidateRow(0), now, "the horse");
        s.ClickCommand(top, crs::kAddMarked, now + 200, "take it");
    });
    play.Step("the horse: on", ScreenIn(CustomRaceScreen::kTrialSelect, [] { return g_CustomHorses.count == 1; }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kNext, now, "next"); });
    play.Step("the level's runner: on", ScreenIn(CustomRaceScreen::kTrialRunner),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kNext, now, "next"); });
    play.Step("the race's result: read", PlainWindow, [&](SideModePlayer& s, Widget*, uint64_t now) {
        race = SeenNow();
        s.Click(Point{400, 300}, now, "on");
    });
    play.Step("the level's result: read", Named("TrialResultWindow"), [&](SideModePlayer& s, Widget*, uint64_t now) {
        level = screen->trialRun.level + 1;
        place = g_FinishPlace[screen->trialRun.post] + 1;
        score = screen->trialRun.score;
        s.Click(Point{400, 300}, now, "on");
    });
    play.Step("the run: paused", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "中断する", now); });
    LeaveAndPlay(play, windows);
    ASSERT_EQ(play.Stuck(), "");
    EXPECT_EQ(play.LayoutFaults(), "");
    EXPECT_EQ(play.Remaining(), 0u);
    // The first level's race with the player's horse among the runners, placed in the first three
    // and scored; the paused run is kept at that level.
    EXPECT_EQ(race.race, "トライアルLV1");
    EXPECT_NE(std::find(race.order.begin(), race.order.end(), horse), race.order.end()) << horse;
    EXPECT_EQ(level, 1u);
    EXPECT_LE(place, 3u);
    EXPECT_EQ(race.order[place - 1], horse);
    EXPECT_GT(score, 0u);
    TrialData kept;
    LoadTrialData(kept);
    EXPECT_TRUE(kept.InProgress());
    EXPECT_EQ(kept.Score(), score);
}

// A level lost: fourth or worse, its result window and the secretary's word all the same, no
// points, and the run over; the horse choice comes back.
TEST_F(CustomRacePlaySlowHorse, ATrialLevelLostShowsItsResultAndEndsTheRun) {
    plat::null::NullPlatform& p = test_support::FreshPlatform(root_);
    ASSERT_TRUE(InitApplication());
    StartUp();
    CustomRaceScreen* screen = nullptr;
    uint32_t place = 0, score = 1, said = 0;
    bool windowSeen = false;
    SideModePlayer play(p);
    side_mode::HeardWindows windows(play);
    play.Title("the custom race", kTitleCustomRace);
    play.Step("the mode menu: the trial ladder", ScreenIn(CustomRaceScreen::kMenu),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, 1, now, "trial"); });
    play.Step("the explanations: none", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.CancelMenu(top, now); });
    play.Step("the horse: the player's own", ScreenIn(CustomRaceScreen::kTrialSelect), [&](SideModePlayer& s, Widget* top, uint64_t now) {
        screen = dynamic_cast<CustomRaceScreen*>(top);
        s.Click(CandidateRow(0), now, "the horse");
        s.ClickCommand(top, crs::kAddMarked, now + 200, "take it");
    });
    play.Step("the horse: on", ScreenIn(CustomRaceScreen::kTrialSelect, [] { return g_CustomHorses.count == 1; }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kNext, now, "next"); });
    play.Step("the level's runner: on", ScreenIn(CustomRaceScreen::kTrialRunner),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, crs::kNext, now, "next"); });
    play.Step("the race's result: read", PlainWindow,
              [](SideModePlayer& s, Widget*, uint64_t now) { s.Click(Point{400, 300}, now, "on"); });
    play.Step("the level's result: read", Named("TrialResultWindow"), [&](SideModePlayer& s, Widget*, uint64_t now) {
        windowSeen = true;
        place = g_FinishPlace[screen->trialRun.post] + 1;
        score = screen->trialRun.score;
        said = static_cast<uint32_t>(windows.heard.size());
        s.Click(Point{400, 300}, now, "on");
    });
    play.Step("the horse choice again: back", ScreenIn(CustomRaceScreen::kTrialSelect),
              [](SideModePlayer& s, Widget*, uint64_t now) { s.RightClick(now, "back"); });
    LeaveAndPlay(play, windows);
    ASSERT_EQ(play.Stuck(), "");
    EXPECT_EQ(play.LayoutFaults(), "");
    EXPECT_EQ(play.Remaining(), 0u);
    EXPECT_TRUE(windowSeen);
    EXPECT_GT(place, 3u);
    EXPECT_EQ(score, 0u);
    // The level's result is said after the window, and no go-on choice follows.
    const std::vector<uint32_t> after(windows.heard.begin() + std::min<size_t>(said, windows.heard.size()), windows.heard.end());
    EXPECT_NE(std::find(after.begin(), after.end(), 35038u), after.end());
    EXPECT_EQ(std::find(windows.heard.begin(), windows.heard.end(), 35042u), windows.heard.end());
    TrialData kept;
    LoadTrialData(kept);
    EXPECT_FALSE(kept.InProgress());
}

}  // namespace
