// The invitation talk of the races abroad, run headless through the horse's information window,
// with the player's answers given by a script.
#include <gtest/gtest.h>

#include "database/entities/horse_extra_slots.h"
#include "database/entities/player_params.h"
#include "database/rules/race_plan.h"
#include "database/entities/racehorse.h"
#include "season/invitation_races_abroad.h"
#include "tests/season/talk_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using namespace plan_test;

using SpecialTalk = TalkWorld;

TEST_F(SpecialTalk, YesPlansTheRaceAndNoDeclines) {
    Race away = Open();
    away.venue = 1;
    away.racecourse = 10;
    const uint16_t code = AddRace(100, SpecialRaceCodes[2], away);
    Racer(1, 5);
    SetHorseOwner(1, kPlayerOwner);
    const uint32_t slot = AllocHorseExtraSlot(1);
    ASSERT_LT(slot, kExtraSlotCount);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.infos.assign(2, test_support::InfoAnswer{.runAction = true});
    const std::string trainer = "open trainer " + std::to_string(GetHorseTrainer(1)) + "\n";

    // The news, yes, the preparations, the jockey.
    script.answers = {true};
    const uint32_t before = GetPlayerParam(44);
    EXPECT_EQ(SpecialRaceTalks[2](1), 3);
    EXPECT_NE(FindPlannedRace(slot, code), 10u);
    const uint32_t raised = GetPlayerParam(44);
    EXPECT_GT(raised, before);
    // The trainer names the jockey: the horse's own (9066) or another (9067).
    const std::string jockey = GetPlannedJockey(slot) == GetHorseJockey(1) ? "say 9066\n" : "say 9067\n";
    EXPECT_EQ(script.Transcript(), trainer + "say 9055\nask 9060 → yes\nsay 9065\n" + jockey + "close\ninfo racehorse 1 → 3\n");

    // The news, no, the trainer's reply.
    script.Forget();
    script.answers = {false};
    EXPECT_EQ(SpecialRaceTalks[5](1), 4);
    EXPECT_EQ(FindPlannedRace(slot, SpecialRaceCodes[5]), 10u);
    EXPECT_LT(GetPlayerParam(44), raised);
    EXPECT_EQ(script.Transcript(), trainer + "say 9055\nask 9063 → no\nsay 9068\nclose\ninfo racehorse 1 → 4\n");
}

}  // namespace
