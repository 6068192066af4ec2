// The year end over the game's main screen, which the season's steps show behind their talks: the
// player chooses retirements and a great horse enters the hall, as the script answers it, and as
// the player sees it.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_names.h"
#include "season/year_end.h"
#include "tests/season/year_end_fixture.h"
#include "tests/support/golden.h"

namespace {

using namespace year_end_test;

class PlayersYearEnd : public YearEndFlow {
protected:
    void SetUp() override {
        YearEndFlow::SetUp();
        PlayerHorse(10, 5);
        PlayerHorse(11, 6);
        SetHorseMajorWins(11, 5);
        SetHorseRetireState(11, 1);
        Honour(0, 50);
        Honour(1, 51);
        SetPlayerFunds(80000);
        // The first horse of the retirement list is marked at both of its openings.
        script_.picks = {{.marks = {0}}, {.marks = {0}}};
    }
};

TEST_F(PlayersYearEnd, ThePlayerChoosesRetirementsAndAGreatHorseEntersTheHall) {
    std::array<uint8_t, kHonourRecordBytes> record0{};
    CopyHonourRecordOut(record0.data(), 0);
    // No to retiring the marked horse, then yes.
    script_.answers = {false, true};

    RunYearEnd();

    EXPECT_EQ(script_.Transcript(),
              "say 3017\n"
              "pick racehorse 1 → 1\n"
              "ask 3019 → no\n"
              "pick racehorse 1 again → 1\n"
              "ask 3019 → yes\n"
              "open secretary 0\n"
              "say 50000\n"
              "say 50001\n"
              "close\n"
              "info hall-of-fame-profile 0 → 5\n"
              "say 50006\n"
              "list retiring-racehorses 2\n"
              "list new-stud-stallions 2\n"
              "say 3151\n"
              "pick jockey 0 → closed\n");
    EXPECT_EQ(StateAt("pick racehorse 1 → 1"), "(mode 1, music " + std::to_string(kYearEndMusic) + ")");
    EXPECT_EQ(StateAt("list retiring-racehorses 2"), "(mode 2, music " + std::to_string(kYearEndMusic) + ")");
    EXPECT_TRUE(IsRacehorseSlotFree(10)) << "the marked horse retired and left the table";
    EXPECT_EQ(script_.listed[0], (std::vector<uint16_t>{10, 11}));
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
    EXPECT_FALSE(script_.IsTalking());
}

// The same year end on the real talk window, answered by clicks: the retirement question and the
// statue's talk as they stand over the main screen.
TEST_F(PlayersYearEnd, TheQuestionAndTheStatueTalkLookAsBefore) {
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue useTalks(talks);
    platform_->input.SetCursor(400, 300);
    // 3017, no to 3019 (the list opens again), yes, 50000, the epithet of 50001, the statue the
    // funds allow (50006); the question and the statue are looked at just before their clicks.
    const uint64_t start = platform_->shared.now;
    ClickAt(400, 300, 1000);
    ClickAt(400, 330, 3000);   // the next box opens under the pointer, its yes at (400, 330)
    for (uint64_t at : {5000, 7000, 9000, 11000, 13000}) ClickAt(400, 330, at);   // the last for the jockeys' talk
    std::vector<std::pair<uint64_t, std::string>> looks = {{2900, "year_end_retirement_question"},
                                                           {10900, "year_end_statue_talk"}};
    platform_->input.beforePoll = [&] {
        if (!looks.empty() && platform_->shared.now >= start + looks.front().first) {
            test_support::ExpectPresentedMatchesGolden(looks.front().second);
            looks.erase(looks.begin());
        }
    };
    RunYearEnd();
    platform_->input.beforePoll = nullptr;
    EXPECT_TRUE(looks.empty());
    EXPECT_EQ(CountHonouredHorses(), 3u);
}

}  // namespace
