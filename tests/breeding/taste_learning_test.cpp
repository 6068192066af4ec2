// Player taste learning: the band steps, the automatic advance that learns nothing, the mating
// percentile bands and the place of a mare let go.
#include <gtest/gtest.h>

#include <array>

#include "breeding/player_taste.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/game_state.h"
#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "tests/database/world11_fixture.h"

namespace {

std::array<uint32_t, 47> Params() {
    std::array<uint32_t, 47> p{};
    for (uint32_t i = 0; i < 47; ++i) p[i] = GetPlayerParam(i);
    return p;
}

class Taste : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        for (uint32_t i = 0; i < 47; ++i) SetPlayerParam(i, 50, 0);
        MakeRanch(kRanchPlayer, 0, 1);
    }
};

TEST_F(Taste, BandsOutsideOneToSixAndTheAutomaticAdvanceLearnNothing) {
    MakeYoungHorse(1, kRanchPlayer, 1, 0, kPlayerOwner);
    SetYoungHorseAcquisition(1, 2);
    const auto before = Params();
    LearnPlayerAcquisitionTaste(1, 7);
    LearnPlayerYoungHorseTaste(1, 5, 7);
    LearnPlayerCoatTaste(1, 0);
    EXPECT_EQ(Params(), before);

    LearnPlayerAcquisitionTaste(1, 3);   // kind 2 -> parameter 1 + 5, the others - (2 + rand)
    EXPECT_EQ(GetPlayerParam(1), 55u);
    EXPECT_LE(GetPlayerParam(0), 48u);
    EXPECT_GE(GetPlayerParam(0), 47u);

    const auto learnt = Params();
    SetAutoAdvanceWeeks(4);
    ASSERT_TRUE(IsAutoAdvanceOn());
    LearnPlayerAcquisitionTaste(1, 1);
    LearnPlayerRetirementTaste(MakeHorse(9, 5, 0));
    EXPECT_EQ(Params(), learnt);
}

TEST_F(Taste, MatingPercentileBands) {
    MakeStallion(3, 1);
    SetStallionStudFee(3, 1000);
    // No young horses at the ranch: g = 2, so the key gains 5 and the other bands lose 3.
    LearnPlayerMatingTaste(3, 17, 40, 7, 12);
    EXPECT_EQ(GetPlayerParam(11), 55u);
    for (uint32_t p : {8u, 9u, 10u, 12u, 13u, 14u}) EXPECT_EQ(GetPlayerParam(p), 47u) << p;
    for (uint32_t p : {15u, 16u, 17u, 18u, 19u}) EXPECT_EQ(GetPlayerParam(p), 50u) << p;
    LearnPlayerMatingTaste(3, 2, 80, 1, 25);
    EXPECT_EQ(GetPlayerParam(15), 55u) << "the top band adds T1";
    EXPECT_EQ(GetPlayerParam(16), 54u);
    EXPECT_EQ(GetPlayerParam(18), 46u);
    EXPECT_EQ(GetPlayerParam(17), 54u);
}

TEST_F(Taste, AMareLetGoCountsByHerPlace) {
    for (uint32_t m = 0; m < 10; ++m) {
        MakeBroodmare(m, kRanchPlayer);
        SetAbilitySpeed(GetBroodmareAbilityId(m), 40 + m);
        SetBroodmareAge(m, 8);
    }
    LearnPlayerMareSpeedTaste(9, 0);   // the fastest: place 1, d = (5 - 1) / 2 = 2
    EXPECT_EQ(GetPlayerParam(7), 48u);
    LearnPlayerMareSpeedTaste(0, 0);   // the slowest: place 10, d = -2
    EXPECT_EQ(GetPlayerParam(7), 50u);
    SetBroodmareAge(9, 15);
    LearnPlayerMareSpeedTaste(9, 0);
    EXPECT_EQ(GetPlayerParam(7), 50u) << "mares of 15 and more teach nothing";
}

}  // namespace
