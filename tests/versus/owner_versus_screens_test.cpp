// The owner-versus windows on the screen: the main screen with eight standings, a race card and
// log lines; the final weeks' hidden standings; the registration window; the options dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "media/picture_archive.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "database/storage/static_objects.h"
#include "race/race_conditions.h"
#include "race/race_simulator.h"
#include "versus/compact_race_view.h"
#include "tests/versus/versus_screen_fixture.h"
#include "versus/owner_versus_screen.h"
#include "versus/versus_options_dialog.h"
#include "versus/versus_registration_window.h"
#include "tests/versus/owner_record_fixture.h"
#include "versus/versus_roster.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScriptedDialogue;
using test_support::ScriptedPlayer;
using versus_test::FillRoster;

using OwnerVersusScreens = versus_test::VersusScreenTest;

// A card's height is 141 + 28 × row. Up to ten runners share one column, so runner 9 of 10 stands
// at 141 + 252 = 393. From eleven on a column ends after nine: runner 8 of 11 is the last of the
// left column at 365, and runner 10 is in row 1 of the right one at 169.
TEST(VersusCardPlaces, TenRunnersStandInOneColumnElevenInColumnsOfNine) {
    struct Case {
        int32_t i, count;
        Point card, result;
    } cases[] = {
        {0, 10, {383, 141}, {385, 141}},
        {9, 10, {383, 393}, {385, 393}},
        {8, 11, {249, 365}, {253, 365}},
        {10, 11, {517, 169}, {517, 169}},
        {17, 18, {517, 365}, {517, 365}},
    };
    for (const Case& c : cases) {
        const Point card = VersusCardPlace(c.i, c.count), result = VersusResultPlace(c.i, c.count);
        EXPECT_EQ(card.x, c.card.x) << c.i << "/" << c.count;
        EXPECT_EQ(card.y, c.card.y) << c.i << "/" << c.count;
        EXPECT_EQ(result.x, c.result.x) << c.i << "/" << c.count;
        EXPECT_EQ(result.y, c.result.y) << c.i << "/" << c.count;
    }
    // The margin texts run from 0 to 19. A value past the end gives an empty string, not a null
    // pointer.
    EXPECT_STREQ(VersusMarginText(0), "ハナ");
    EXPECT_STREQ(VersusMarginText(19), "大差");
    EXPECT_STREQ(VersusMarginText(20), "");
}

TEST_F(OwnerVersusScreens, MainScreenWithEightStandingsARaceCardAndTheLog) {
    EightParticipants();
    OwnerVersusScreen screen;
    screen.Show();
    VersusRaceTitle title;
    title.name = "菊花賞";
    title.className = "ＧⅠ";
    title.course = "京都";
    title.surface = "芝";
    title.distance = 3000;
    title.going = "良";
    static const char* const kHorses[11] = {"サクラノハナ", "ミドリノカゼ", "アオイソラ", "ユキノヒカリ",
                                            "ハヤテオー",   "ツキミソウ",   "ホシノユメ", "カゼノウタ",
                                            "ヒカリノミチ", "ナミノオト",   "モリノコエ"};
    VersusCardRunner runners[11];
    for (int32_t i = 0; i < 11; ++i) {
        runners[i].name = kHorses[i];
        // The integer division spreads eleven runners over the frame colours 0 to 7 as 0, 0, 1, 2,
        // 2, 3, 4, 5, 5, 6, 7, so the picture shows each colour at least once.
        runners[i].frameColour = static_cast<uint32_t>(i * 8 / 11);
        // Runners 0, 3, 6 and 9 belong to slots 0 to 3. The others carry -1, which stands for no
        // participant.
        runners[i].slot = i % 3 == 0 ? i / 3 : -1;
        runners[i].weight = 57;
        runners[i].jockey = "武田騎手";
        runners[i].margin = static_cast<uint32_t>(i);
    }
    // Eleven is the smallest field that breaks into two columns, so the golden picture also covers
    // that layout.
    screen.ShowRaceCard(title, runners, 11);
    VersusLogLine line;
    line.month = 9;
    line.week = 2;
    line.course = "京都";
    line.race = "菊花賞";
    line.surface = "芝";
    line.distance = 3000;
    line.horse = "サクラノハナ";
    line.fieldSize = 11;
    line.place = 0;
    line.jockey = "武田";
    line.owner = GetOwnerName(40);
    line.prize = 13200;
    screen.LogResult(line);
    // The same line object is used again: month, week, course, race, distance and jockey keep
    // their values from the first entry, and only the fields set here differ.
    line.horse = "ユキノヒカリ";
    line.place = 4;
    line.popularity = 6;
    line.owner = GetOwnerName(41);
    line.prize = 0;
    screen.LogResult(line);
    // The golden check compares what was presented, so the application has to run for a while
    // after the last log line.
    RunFor(50);
    test_support::ExpectPresentedMatchesGolden("owner_versus_screen");
    screen.Hide();
}

TEST_F(OwnerVersusScreens, FinalWeeksHideEveryStandingBehindOneSilhouette) {
    EightParticipants();
    g_VersusRanking.length = 0;
    SetYearCounter(1);
    SetPeriodCounter(4);
    SetWeekCounter(2);   // index 70: inside the last four weeks
    ASSERT_TRUE(g_VersusRanking.IsInFinalWeeks());
    OwnerVersusScreen screen;
    screen.Show();
    Widget& child = *screen.Child();
    // Copies the panel of one standing out of the child widget. The panels are 64 pixels high and
    // start at y 80, so position 7 covers y 528 to 591.
    auto panel = [&child](int32_t position) {
        std::vector<uint16_t> px(228 * 64);
        child.ReadPixels(8, 80 + 64 * position, 228, 64, px.data());
        return px;
    };
    const std::vector<uint16_t> first = panel(0);
    bool silhouetteInk = false;
    // One pixel of this value is enough. Without the check, eight blank panels would equal each
    // other and the comparison below would still pass.
    for (uint16_t p : first) silhouetteInk |= p == 1057;
    EXPECT_TRUE(silhouetteInk);
    // Pixel equality with the first panel shows that no name, score or rank is left in any of the
    // eight.
    for (int32_t p = 1; p < 8; ++p) EXPECT_EQ(panel(p), first) << p;
    // A highlight must not mark a hidden panel either, so panel 2 is read again afterwards.
    screen.HighlightStanding(2);
    EXPECT_EQ(panel(2), first);
    screen.Hide();
}

TEST_F(OwnerVersusScreens, RegistrationRemovesRowsAndNeedsTwoParticipants) {
    FillRoster(*state_, 3);
    ScriptedPlayer player(*platform_);
    const Point window{124, 116};
    // Scripted clicks are in screen coordinates; this adds the window's origin to a place inside
    // the window.
    auto at = [&window](int32_t x, int32_t y) { return Point{window.x + x, window.y + y}; };
    // The picture is taken before the first click, so it shows all three rows. Rows are 24 pixels
    // high from y 64, and the added 12 aims at a row's middle: row 1 is hit at 64 + 24 + 12 = 100.
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("versus_registration"); })
        .Click(at(500, 64 + 24 + 12))       // delete row 1
        .Click(at(500, 64 + 24 * 3 + 12))   // below the last row now: nothing
        .Click(at(500, 64 + 12))            // delete row 0
        .Click(at(444, 304));               // confirm with one participant left
    player.Click(at(508, 304));             // cancel, and yes to leaving
    // The answer is queued before the window runs, because RunVersusRegistration() returns only
    // after the whole script has been played inside it.
    dialogue_.answers.push_back(true);
    // Cancelling returns 0. The earlier confirm did not end the window, since one participant is
    // too few.
    EXPECT_EQ(RunVersusRegistration(1), 0);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(state_->CountUsed(), 1u);
    // The two deletions took the rows in front, so the participant left over has moved up to slot
    // 0.
    EXPECT_STREQ(state_->slots[0].GetFullName(), "鈴木一郎");
    // The scene holds the messages by number; a question is written with a question mark and the
    // answer it was given.
    const std::string scene = dialogue_.Scene();
    EXPECT_NE(scene.find("60030"), std::string::npos) << scene;
    EXPECT_NE(scene.find("60036"), std::string::npos) << scene;
    EXPECT_NE(scene.find("60037? → yes"), std::string::npos) << scene;
}

TEST_F(OwnerVersusScreens, InternetRegistrationOnlyConfirmsTheLobbysChoice) {
    for (int32_t score : {10, 250, 150}) {
        uint8_t entry[kLobbyEntryBytes] = {};
        owner_rec_test::PutFieldText(entry, owner_rec::kFamilyName, "対戦者");
        // The id goes directly behind the owner record, where the check on uploadRecords below
        // finds it again.
        std::snprintf(reinterpret_cast<char*>(entry + kOwnerExchangeBytes), 16, "ID%d", score);
        WriteOwnerField(entry, owner_rec::kRanchManager, 127);   // no ranch person of this game
        ASSERT_EQ(state_->AddFromLobbyEntry(entry, score), 1);
    }
    ScriptedPlayer player(*platform_);
    // The first two clicks aim at controls of local play and must have no effect: three
    // participants remain and no file pick appears in the scene. Only the third click ends the
    // window.
    player.Click(Point{124 + 220, 116 + 300})    // where the owner-file button stands in local play
        .Click(Point{124 + 500, 116 + 64 + 12})  // where row 0's delete area is
        .Click(Point{124 + 444, 116 + 304});     // confirm
    EXPECT_EQ(RunVersusRegistration(0), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(state_->CountUsed(), 3u);
    EXPECT_EQ(g_VersusRanking.kind, 0);
    // (250 + 150) / 10 / 4 = 10: 50, 30 and 10 points.
    EXPECT_EQ(g_VersusRanking.stakePoints[0], 50u);
    EXPECT_EQ(g_VersusRanking.stakePoints[2], 10u);
    // Upload records keep the order of registration, not of score: the third entry added, with
    // score 150, is still at index 2.
    EXPECT_STREQ(reinterpret_cast<const char*>(g_VersusRanking.uploadRecords[2] + kOwnerExchangeBytes), "ID150");
    // All three entries were given the same family name, so the second one is told apart by an
    // added letter.
    EXPECT_STREQ(g_VersusRanking.entries[1].name, "対戦者ｂ");
    const std::string scene = dialogue_.Scene();
    EXPECT_NE(scene.find("60058"), std::string::npos) << scene;
    EXPECT_NE(scene.find("60059"), std::string::npos) << scene;
    EXPECT_EQ(scene.find("pick"), std::string::npos) << scene;
}

// Kind 1 is local play and starts with the race display off and nobody watched. Kind 0 is Internet
// play and starts with the display on and only participant 0 watched.
TEST_F(OwnerVersusScreens, OptionsStartFromTheirPlayKindsDefaults) {
    FillRoster(*state_, 4);
    struct Case {
        int32_t kind;
        int32_t key, length, raceDisplay, watched0, watched1, filter;
    } cases[] = {{1, 0, 5, 0, 0, 0, 2}, {0, 0, 1, 1, 1, 0, 0}};
    for (const Case& c : cases) {
        // The kind must be loaded before the dialog is built, since Build() takes its defaults
        // from it.
        LoadOwnerVersusData(c.kind);
        VersusOptionsDialog d;
        d.Build();
        EXPECT_EQ(d.key, c.key);
        EXPECT_EQ(d.length, c.length);
        EXPECT_EQ(d.raceDisplay, c.raceDisplay);
        EXPECT_EQ(d.watched[0], c.watched0);
        EXPECT_EQ(d.watched[1], c.watched1);
        EXPECT_EQ(d.displayFilter, c.filter);
        EXPECT_EQ(d.checkpoints, 1);
        EXPECT_EQ(d.waitForClick, 1);
        EXPECT_EQ(d.sound, 1);
        d.Hide();
    }
}

TEST_F(OwnerVersusScreens, OptionClicks) {
    FillRoster(*state_, 4);
    LoadOwnerVersusData(0);
    {
        // Internet play: the key and the length stay as they are.
        VersusOptionsDialog d;
        d.Build();
        // HitOption() takes places relative to the dialog and returns 1 only if the click changed
        // something. The added 4 puts the point inside a mark.
        EXPECT_EQ(d.HitOption(Point{256 + 4, 40 + 4}), 0);
        EXPECT_EQ(d.HitOption(Point{136 + 4, 68 + 4}), 0);
        EXPECT_EQ(d.key, 0);
        EXPECT_EQ(d.length, 1);
        d.Hide();
    }
    // The kind changes to local play only after the first dialog is hidden, and a new dialog is
    // built to pick up the new defaults.
    LoadOwnerVersusData(1);
    VersusOptionsDialog d;
    d.Build();
    EXPECT_EQ(d.HitOption(Point{376 + 4, 40 + 4}), 1);
    EXPECT_EQ(d.key, 2);
    EXPECT_EQ(d.HitOption(Point{376 + 4, 40 + 4}), 0);   // the chosen mark again
    EXPECT_EQ(d.HitOption(Point{136 + 4, 68 + 4}), 1);
    EXPECT_EQ(d.length, 0);
    // Display on: every participant watched; one taken off; off and on again: all watched anew.
    EXPECT_EQ(d.HitOption(Point{136 + 4, 176 + 4}), 1);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(d.watched[i], 1) << i;
    // The participants' boxes stand in two columns, at x 136 and 320, with rows 20 pixels apart
    // from y 200. Participant 1 is the right box of the first row, and participant 3 the right box
    // of the second at y 220.
    EXPECT_EQ(d.HitOption(Point{320 + 4, 200 + 4}), 1);
    EXPECT_EQ(d.watched[1], 0);
    EXPECT_EQ(d.HitOption(Point{320 + 4, 176 + 4}), 1);
    EXPECT_EQ(d.raceDisplay, 0);
    EXPECT_EQ(d.HitOption(Point{136 + 4, 200 + 4}), 0);  // boxes do nothing with the display off
    EXPECT_EQ(d.HitOption(Point{136 + 4, 176 + 4}), 1);
    // Participant 1 was taken off before the display went off, so a 1 here shows that switching it
    // on sets the boxes afresh and does not bring back the earlier choice.
    EXPECT_EQ(d.watched[1], 1);
    // The words beside a box choose as the box does; the gap between two choices is no one's.
    EXPECT_EQ(d.HitOption(Point{280 + 12, 69 + 6}), 1);   // "２年"
    EXPECT_EQ(d.length, 1);
    EXPECT_EQ(d.HitOption(Point{344 + 20, 121 + 6}), 1);  // "しない" of the quarter reports
    EXPECT_EQ(d.checkpoints, 0);
    EXPECT_EQ(d.HitOption(Point{320 + 24 + 40, 220 + 6}), 1);   // participant 3's name
    EXPECT_EQ(d.watched[3], 0);
    // x 251 lies just left of the mark at 256, past the words of the choice before it, so the
    // length stays 1.
    EXPECT_EQ(d.HitOption(Point{251, 68 + 6}), 0);
    EXPECT_EQ(d.length, 1);
    d.Hide();
}

TEST_F(OwnerVersusScreens, OptionsDialogOnScreen) {
    FillRoster(*state_, 6);
    LoadOwnerVersusData(1);
    // Answers are used in the order they were queued: the question about the explanation comes
    // first, the one about leaving last.
    dialogue_.answers.push_back(false);   // no explanation
    dialogue_.answers.push_back(true);    // yes, leave
    ScriptedPlayer player(*platform_);
    const Point dialog{144, 112};
    auto at = [&dialog](int32_t x, int32_t y) { return Point{dialog.x + x, dialog.y + y}; };
    // Switching the display on ticks every participant, so the next click takes participant 3 off
    // and the picture shows one empty box among the ticked ones.
    player.Click(at(136 + 8, 176 + 8))   // race display on
        .Click(at(320 + 8, 220 + 8))     // participant 3 not watched
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("versus_options"); })
        .Click(at(440 + 28, 336 + 12));  // cancel
    EXPECT_EQ(RunVersusOptionsDialog(), 0);
    EXPECT_EQ(player.Remaining(), 0u);
}

}  // namespace

namespace {

// A turf race of 2000 m run left to right, the leader 202 m from the goal with the 200 m board
// ahead of him: twelve runners spread behind, three of them the participants'.
TEST_F(OwnerVersusScreens, CompactRaceFrame) {
    EightParticipants();
    OwnerVersusScreen screen;
    screen.Show();
    screen.ClearRaceArea();
    // The work heap is shared. The test creates it only if nobody has, and releases it at the end
    // only in that case.
    const bool ownHeap = g_WorkHeap.GetData() == nullptr;
    if (ownHeap) {
        ASSERT_EQ(g_WorkHeap.Init(kCompactBufferBytes + 64), 1);
    }
    // These globals outlive the test, so their values are kept here and put back at the end for
    // the tests that follow.
    const RaceSetup savedSetup = g_RaceSetup;
    const uint32_t savedGoal = g_RaceSim.goal, savedCount = g_RunnerCount;
    g_RaceSetup = RaceSetup{};
    g_RaceSurface = 0;
    // Positions count ten units to the metre: 2000 m are 20000.
    g_RaceSim.goal = 20000;
    // The runners are written into the view by hand below, so the simulator offers none while the
    // view loads.
    g_RunnerCount = 0;
    CompactRaceView& view = g_CompactRaceView;
    view = CompactRaceView();   // the ground's scroll starts where a fresh display's does
    ASSERT_TRUE(view.Load());
    view.runnerCount = 12;
    // 2020 units are 202 m, which puts the leader 2 m before the 200 m board.
    const int32_t leader = view.length - 2020;
    // Distances behind the leader, in the same units and out of order, so index and place differ.
    // Runner 1 leads with 0 and runner 5 is last, 150 units or 15 m back.
    static const int32_t kBehind[12] = {42, 0, 118, 64, 20, 150, 88, 8, 134, 52, 100, 30};
    for (uint32_t i = 0; i < 12; ++i) {
        view.runners[i].position = leader - kBehind[i];
        view.runners[i].coatClass = static_cast<uint8_t>(i % 4);
        view.runners[i].phase = static_cast<uint8_t>(i % 4);
        // Runners 1, 5 and 9 are the participants': the first, the last and one in the middle of
        // the field.
        view.runners[i].participant = i % 4 == 1 ? 1 : 0;
    }
    view.camera = leader + 40;
    view.DrawFrame(leader, true);
    RunFor(50);
    test_support::ExpectPresentedMatchesGolden("compact_race_frame");
    // The view gives up its buffers before the heap sized for them is released below.
    view.Unload();
    screen.Hide();
    g_RaceSetup = savedSetup;
    g_RaceSim.goal = savedGoal;
    g_RunnerCount = savedCount;
    if (ownHeap) g_WorkHeap.Release();
}

}  // namespace
