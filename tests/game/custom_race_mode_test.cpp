// The custom race mode played headless over the sample data set: the mode menu without a save,
// the lists, adding, the entrant count checked by next, the racecourse and details modes and a race
// run from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "customrace/custom_horse.h"
#include "customrace/custom_race_mode.h"
#include "customrace/custom_race_screen.h"
#include "database/racehorse.h"
#include "game/save_slots.h"
#include "race/race_conditions.h"
#include "race/race_view.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/game/saved_game.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"

namespace {

using test_support::ScriptedDialogue;
using test_support::ScriptedPlayer;

constexpr Point kMenuCustomRace{416, 212};
constexpr Point kAddMarked{476, 240};
constexpr Point kNext{592, 576};
constexpr Point kAway{790, 590};

Point CandidateRow(int row) { return Point{132, 72 + 24 * row + 10}; }

class CustomRaceMode : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        // A save folder of the test's own: the installed one is shared by every test.
        const std::string root = linked_install::LinkedInstall({"SAVEDATA"});
        std::filesystem::create_directories(root + "/SAVEDATA");
        platform_ = &StartedNewGame(root);
        KeepRacesUnseen(true);
    }
    void TearDown() override {
        KeepRacesUnseen(false);
        ForgetEarlierRun();
    }

    plat::null::NullPlatform* platform_ = nullptr;
    ScriptedDialogue dialogue_;
    ScopedDialogue useScript_{dialogue_};
};

TEST_F(CustomRaceMode, WithoutALoadableSaveTheMenuStays) {
    ScriptedPlayer player(*platform_);
    player.Click(kMenuCustomRace);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("custom_race_menu"); });
    player.RightClick(kAway);
    RunCustomRaceMode();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(dialogue_.Count("say 35000"), 1u);
}

TEST_F(CustomRaceMode, EntrantsAreCheckedRaceIsSetAndRunWithNothingRecorded) {
    ASSERT_EQ(SaveGame(0), 1);
    std::vector<std::vector<uint8_t>> beforeRace, afterRace;
    uint32_t raceMode = 0;
    ScriptedPlayer player(*platform_);
    player.Click(kMenuCustomRace);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("custom_race_select"); });
    for (int row = 0; row < 4; ++row) player.Click(CandidateRow(row));
    player.Click(kAddMarked).Click(kNext);   // four entrants: 35001 and the lists stay
    player.Click(CandidateRow(5)).Click(kAddMarked).Click(kNext);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("custom_race_course"); });
    player.Click(kNext);
    player.Then([&](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("custom_race_details");
        beforeRace = saved_game::Snapshot();
    });
    player.Click(kNext);   // the race runs unseen and ends on its result board
    player.Next();         // a click on the board brings the lists back
    player.Then([&](plat::null::NullPlatform&, uint64_t) {
        afterRace = saved_game::Snapshot();
        raceMode = g_RaceMode;
    });
    player.RightClick(kAway).RightClick(kAway);
    RunCustomRaceMode();

    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(dialogue_.Count("say 35001"), 1u) << dialogue_.Transcript();
    EXPECT_EQ(dialogue_.Count("say 35000"), 0u);
    EXPECT_EQ(g_CustomHorses.count, 5u);
    EXPECT_EQ(raceMode, kRaceModeCustom);
    ASSERT_EQ(beforeRace.size(), afterRace.size());
    for (size_t i = 0; i < beforeRace.size(); ++i) EXPECT_TRUE(beforeRace[i] == afterRace[i]) << "block " << i;
}

TEST_F(CustomRaceMode, AddingReportsWhatFoundNoPlaceAndConditionsAddByEarnings) {
    ASSERT_EQ(SaveGame(0), 1);
    CustomRaceScreen screen;
    ASSERT_TRUE(screen.Init());
    ASSERT_TRUE(screen.LoadAnySaveSlot(kNoSlotLoaded));
    EXPECT_EQ(screen.loadedSlot, 0);
    screen.FindCandidates();
    ASSERT_GE(screen.candidateCount, 20u);

    // Seventeen entrants and three marked: the first marked in list order goes in, two are told.
    for (uint32_t r = 0; r < 17; ++r) ASSERT_TRUE(AddEntrantFromGame(g_CustomHorses, screen.candidates[r]));
    screen.marks[17] = screen.marks[18] = screen.marks[19] = 1;
    dialogue_.Forget();
    screen.AddMarkedCandidates();
    EXPECT_EQ(g_CustomHorses.count, kMaxEntrants);
    EXPECT_STREQ(g_CustomHorses.horses[17].runner.GetName(), GetHorseName(screen.candidates[17], 0));
    EXPECT_EQ(screen.MarkedCount(), 2u);
    EXPECT_EQ(dialogue_.Count("say 35028"), 1u) << dialogue_.Transcript();
    ASSERT_FALSE(dialogue_.talks.empty());
    EXPECT_NE(dialogue_.talks.back().text.find("２"), std::string::npos);

    // The conditions' defaults take every candidate but the player's, richest first.
    ClearEntrantTable(g_CustomHorses);
    dialogue_.Forget();
    const uint32_t added = screen.AddByFilters(1, 1, 2, 2);
    EXPECT_EQ(added, kMaxEntrants);
    EXPECT_TRUE(dialogue_.Has("say 「フルゲート登録しました。」")) << dialogue_.Transcript();
    // Nothing left to add: every fitting horse is entered or the table is full.
    dialogue_.Forget();
    EXPECT_EQ(screen.AddByFilters(1, 1, 2, 2), 0u);
    EXPECT_EQ(dialogue_.Count("say 35025"), 1u);
}

}  // namespace
