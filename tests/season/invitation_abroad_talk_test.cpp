// The invitation talk of the races abroad, run headless through the least-form information
// window, with the player's answers given by scripted clicks.
#include <gtest/gtest.h>

#include "database/horse_extra_slots.h"
#include "database/player_params.h"
#include "gamekit/talk_window.h"
#include "season/invitation_races_abroad.h"
#include "tests/season/talk_fixture.h"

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
    platform_->input.SetCursor(400, 300);

    // The news, yes, the preparations, the jockey.
    for (uint64_t at : {500, 1500, 2500, 3500}) ClickAt(400, 300, at);
    const uint32_t before = GetPlayerParam(44);
    EXPECT_EQ(SpecialRaceTalks[2](1), 3);
    EXPECT_NE(FindPlannedRace(slot, code), 10u);
    const uint32_t raised = GetPlayerParam(44);
    EXPECT_GT(raised, before);
    EXPECT_FALSE(g_TalkWindow.IsOpen());

    // The news, no, the trainer's reply.
    ClickAt(400, 300, 500);
    ClickAt(400, 330, 1500);
    ClickAt(400, 330, 2500);
    EXPECT_EQ(SpecialRaceTalks[5](1), 4);
    EXPECT_EQ(FindPlannedRace(slot, SpecialRaceCodes[5]), 10u);
    EXPECT_LT(GetPlayerParam(44), raised);
}

}  // namespace
