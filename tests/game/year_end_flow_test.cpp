// The year end over the game's main screen, which the season's steps show behind their talks: the
// player chooses retirements and a great horse enters the hall, as the player sees it.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "database/hall_of_honour.h"
#include "database/horse_names.h"
#include "season/year_end.h"
#include "tests/season/year_end_fixture.h"
#include "tests/support/golden.h"

namespace {

using namespace year_end_test;

TEST_F(YearEndFlow, ThePlayerChoosesRetirementsAndAGreatHorseEntersTheHall) {
    PlayerHorse(10, 5);
    PlayerHorse(11, 6);
    SetHorseMajorWins(11, 5);
    SetHorseRetireState(11, 1);
    Honour(0, 50);
    Honour(1, 51);
    std::array<uint8_t, kHonourRecordBytes> record0{};
    CopyHonourRecordOut(record0.data(), 0);
    SetPlayerFunds(80000);
    platform_->input.SetCursor(400, 300);

    // 3017, no to 3019 (the list opens again), yes, 50000, the bronze statue of 50005; the
    // question and the statue are looked at just before their clicks.
    const uint64_t start = platform_->shared.now;
    ClickAt(400, 300, 1000);
    ClickAt(400, 330, 3000);   // the next box opens under the pointer, its yes at (400, 330)
    for (uint64_t at : {5000, 7000, 9000, 11000}) ClickAt(400, 330, at);   // the last for the jockeys' talk
    std::vector<std::pair<uint64_t, std::string>> looks = {{2900, "year_end_retirement_question"},
                                                           {8900, "year_end_statue_talk"}};
    platform_->input.beforePoll = [&] {
        if (!looks.empty() && platform_->shared.now >= start + looks.front().first) {
            test_support::ExpectPresentedMatchesGolden(looks.front().second);
            looks.erase(looks.begin());
        }
    };
    RunYearEnd();
    platform_->input.beforePoll = nullptr;
    EXPECT_TRUE(looks.empty());

    EXPECT_EQ(g_Seen.lists, 2);
    EXPECT_EQ(g_Seen.optionsOfSecondPass, kYearEndListClose | kYearEndListReopen);
    EXPECT_EQ(g_Seen.modeWhileListed, 1u);
    EXPECT_EQ(g_Seen.musicWhileListed, static_cast<int>(kYearEndMusic));
    EXPECT_TRUE(IsRacehorseSlotFree(10)) << "the marked horse retired and left the table";
    EXPECT_EQ(g_Seen.retiringListed, (std::vector<uint16_t>{10, 11}));
    EXPECT_EQ(g_Seen.modeWhileRetiringListed, 2u);
    EXPECT_EQ(g_Seen.profiles, 1);
    EXPECT_EQ(g_Seen.jockeyLists, 1);
    EXPECT_EQ(g_Seen.ownerLists, 0) << "no versus owner leaves";
    EXPECT_EQ(CountHonouredHorses(), 3u);
    EXPECT_STREQ(GetHonourHorseName(2), GetHorseName(11, 0));
    EXPECT_EQ(GetHonourStatue(2), 2u);
    std::array<uint8_t, kHonourRecordBytes> after{};
    CopyHonourRecordOut(after.data(), 0);
    EXPECT_EQ(after, record0);
    EXPECT_EQ(GetPlayerFunds(), 70000u);
    EXPECT_EQ(GetPlayingMusic(), -1);
    EXPECT_EQ(GetActivityMode(), 0u);
    EXPECT_EQ(GetYearMod10000(), 8u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

}  // namespace
