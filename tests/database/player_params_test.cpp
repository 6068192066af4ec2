// Player parameters: their ranges, the levels mirrored into owner-parameter row 56, the check
// value that marks changes made behind the mirror's back, and the choice of the player's trainers.
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "tests/database/people_fixture.h"

namespace {

using PlayerParams = PeopleTables;

// A write to one of these parameters also refreshes a derived level in the player's row of the
// owner tables, so each case checks both the raw value and its level there.
TEST_F(PlayerParams, MirroredLevelsLandInTheirOwnerParameters) {
    struct Case {
        uint32_t param;
        uint32_t value;
        uint32_t (*field)(uint32_t row);
        uint32_t level;
    };
    // Parameters 0, 7, 15 and 33 give (value - 1) / 20, with 0 for 0: 20 gives 0, 21 gives 1, 220
    // gives 10. The settings from 34 on step at fixed thresholds instead: 19 gives 0, 20 gives 1,
    // 80 gives 2. The flags of 40 and 41 turn on at 50.
    const Case cases[] = {
        {0, 21, GetOwnerParam01, 1},   {0, 20, GetOwnerParam01, 0},   {0, 220, GetOwnerParam01, 10},
        {0, 0, GetOwnerParam01, 0},    {7, 41, GetOwnerParam08, 2},   {15, 220, GetOwnerParam10, 10},
        {33, 101, GetOwnerParam28, 5}, {34, 19, GetOwnerSetting01, 0}, {34, 20, GetOwnerSetting01, 1},
        {37, 80, GetOwnerSetting04, 2}, {38, 79, GetOwnerSetting09, 1}, {39, 100, GetOwnerSetting10, 2},
        {40, 50, GetOwnerParamFlag1, 1}, {40, 49, GetOwnerParamFlag1, 0}, {41, 50, GetOwnerParamFlag2, 1},
        {42, 80, GetOwnerSetting11, 2}, {46, 0, GetOwnerSetting15, 0},
    };
    for (const Case& c : cases) {
        SetPlayerParam(c.param, c.value, 0);
        EXPECT_EQ(GetPlayerParam(c.param), c.value);
        EXPECT_EQ(c.field(kPlayerParamRow), c.level) << "parameter " << c.param << " = " << c.value;
    }
    // Values over the limit, 220 for parameter 33 and 100 for 34, are refused, not cut down: both
    // keep what the table's last case for them wrote.
    SetPlayerParam(33, 221, 0);
    SetPlayerParam(34, 101, 0);
    EXPECT_EQ(GetPlayerParam(33), 101u);
    EXPECT_EQ(GetPlayerParam(34), 20u);
    SetPlayerParam(47, 5, 0);
    EXPECT_EQ(GetPlayerParam(47), 0u);
}

TEST_F(PlayerParams, WeightedLevelOfParametersEightToFourteen) {
    for (uint32_t i = 8; i <= 14; ++i) SetPlayerParam(i, 0, 0);
    EXPECT_EQ(GetOwnerParam09(kPlayerParamRow), 0u);   // no weight at all
    SetPlayerParam(8, 1, 0);
    EXPECT_EQ(GetOwnerParam09(kPlayerParamRow), 10u);  // 300 / 20 = 15, at most 10
    // Only the share of the sum matters: 8 still holds all of it, so going from 1 to 220 leaves
    // the level alone.
    SetPlayerParam(8, 220, 0);
    EXPECT_EQ(GetOwnerParam09(kPlayerParamRow), 10u);
    // 8 and 14 now hold half the sum each: 300 / 2 = 150 from 8, and as much taken off by 14.
    SetPlayerParam(14, 220, 0);                         // 150 - 150
    EXPECT_EQ(GetOwnerParam09(kPlayerParamRow), 0u);
    SetPlayerParam(14, 0, 0);
    SetPlayerParam(11, 220, 0);                         // 11 only dilutes: 150 / 20
    EXPECT_EQ(GetOwnerParam09(kPlayerParamRow), 7u);
}

TEST_F(PlayerParams, NewGameMirrorsEveryDefaultAndStoresTheCheckValue) {
    EXPECT_EQ(GetOwnerParam01(kPlayerParamRow), 5u);      // 110 -> 109 / 20
    EXPECT_EQ(GetOwnerParam06(kPlayerParamRow), 0u);      // parameters 5-7 start at 0
    EXPECT_EQ(GetOwnerSetting01(kPlayerParamRow), 1u);    // 50
    EXPECT_EQ(GetOwnerParamFlag1(kPlayerParamRow), 1u);
    EXPECT_EQ(GetOwnerSetting15(kPlayerParamRow), 0u);
    // The stored check is compared with one taken from the row as it stands now.
    EXPECT_EQ(GetParamCheckValue(), GetOwnerParamRowCheck(kPlayerParamRow));
    EXPECT_FALSE(IsParamCheckBroken());
}

TEST_F(PlayerParams, ChangesBehindTheMirrorMarkTheRowBroken) {
    EXPECT_EQ(AddPlayerParam(3, 20), 130u);
    EXPECT_FALSE(IsParamCheckBroken());
    EXPECT_EQ(SubPlayerParam(3, 500), 0u);
    EXPECT_FALSE(IsParamCheckBroken());
    // This writes the mirrored row directly, so the stored check no longer fits. The next add
    // still does its work, 0 + 1 = 1, and the mark is set once it has run.
    SetOwnerParam20(kPlayerParamRow, 9);
    EXPECT_EQ(AddPlayerParam(3, 1), 1u);
    EXPECT_TRUE(IsParamCheckBroken());
    SetParamCheckValue();
    EXPECT_TRUE(IsParamCheckBroken());   // nothing but a reset or a load clears the mark
}

TEST_F(PlayerParams, AutomaticAdvanceFreezesTheParameters) {
    // While weeks of automatic advance remain, adding and subtracting change nothing and return
    // the current value, here the starting 110.
    SetAutoAdvanceWeeks(4);
    EXPECT_EQ(AddPlayerParam(0, 50), 110u);
    EXPECT_EQ(SubPlayerParam(0, 50), 110u);
    SetAutoAdvanceWeeks(0);
    // Unlike a direct set, an add that overshoots stops at the limit: 110 + 500 gives 220, and
    // parameter 40 ends at 100.
    EXPECT_EQ(AddPlayerParam(0, 500), 220u);
    EXPECT_EQ(AddPlayerParam(40, 500), 100u);
}

TEST_F(PlayerParams, PlayerTrainersAreTheTwoWithTheHighestRegard) {
    AssignPlayerTrainers();
    // 222 is the answer for a place without a trainer.
    EXPECT_EQ(GetOwnerTrainer(56, 0), 222u);
    EXPECT_EQ(GetOwnerTrainer(56, 1), 222u);
    const uint32_t ids[] = {4, 9, 12, 20, 30};
    const uint32_t ratings[] = {30, 70, 70, 0, 90};
    for (uint32_t i = 0; i < 5; ++i) {
        SetTrainerFamilyName(ids[i], "調教");
        SetTrainerRating(ids[i], ratings[i]);
    }
    SetTrainerStableLocation(30, 3);   // abroad: not a candidate
    AssignPlayerTrainers();
    EXPECT_EQ(GetOwnerTrainer(56, 0), 9u);    // equal regard keeps the lower id first
    EXPECT_EQ(GetOwnerTrainer(56, 1), 12u);
    // With 9 and 12 at 0 only trainer 4 is left: a regard of 0 does not qualify, as 20 shows, and
    // 30 is abroad.
    for (uint32_t id : {9u, 12u}) SetTrainerRating(id, 0);
    AssignPlayerTrainers();
    EXPECT_EQ(GetOwnerTrainer(56, 0), 4u);
    EXPECT_EQ(GetOwnerTrainer(56, 1), 222u);
}

TEST_F(PlayerParams, RanchCapacitiesFollowTheFacilities) {
    const uint32_t mares[] = {5, 10, 20, 20};
    for (uint32_t state = 0; state < 4; ++state) {
        SetRanchFacilityA(41, state);
        EXPECT_EQ(GetPlayerBroodmareCapacity(), mares[state]);
    }
    const uint32_t stallions[] = {0, 10, 20};
    for (uint32_t state = 0; state < 3; ++state) {
        SetRanchFacilityF(41, state);
        EXPECT_EQ(GetPlayerStallionCapacity(), stallions[state]);
    }
    SetRanchPerson(41, 3);
    EXPECT_EQ(GetPlayerRanchManager(), 3u);
}

}  // namespace
