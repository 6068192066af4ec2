// Owner parameter rows: setter ranges and bad-row values, clearing, copies between rows, the
// player's relation levels from the people around him, his strength and the row's check value.
#include <vector>

#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "tests/database/people_fixture.h"

namespace {

using OwnerParams = PeopleTables;

TEST_F(OwnerParams, FieldsKeepTheirRangesAndBadRowsReadDefaults) {
    // 10 is the highest value accepted; 11 is ignored rather than cut down to 10.
    SetOwnerParam05(3, 11);
    EXPECT_EQ(GetOwnerParam05(3), 0u);
    SetOwnerParam05(3, 10);
    EXPECT_EQ(GetOwnerParam05(3), 10u);
    // The neighbours on both sides must still be 0 after parameter 5 was written.
    EXPECT_EQ(GetOwnerParam04(3), 0u);
    EXPECT_EQ(GetOwnerParam06(3), 0u);
    // Setting 13 alone has a fourth step.
    SetOwnerSetting13(3, 3);
    EXPECT_EQ(GetOwnerSetting13(3), 3u);
    SetOwnerSetting12(3, 2);
    SetOwnerSetting12(3, 3);
    EXPECT_EQ(GetOwnerSetting12(3), 2u);
    // Rows from 64 on do not exist. Their settings read 1, the same as in a cleared row, while
    // parameters, flag 2 and strength read 0.
    EXPECT_EQ(GetOwnerSetting03(64), 1u);
    EXPECT_EQ(GetOwnerSetting03(70), 1u);
    EXPECT_EQ(GetOwnerParam12(64), 0u);
    EXPECT_EQ(GetOwnerParamFlag2(64), 0u);
    EXPECT_EQ(GetOwnerStrength(64), 0u);
}

TEST_F(OwnerParams, ClearingKeepsTheStrength) {
    // The strength is the upper half of the 32-bit value at byte 16, so 0xBEEF0000 reads as
    // 0xBEEF. It is written directly because the test needs a known strength without computing
    // one.
    WriteU32(GetOwnerParamRecord(7) + 16, 0xBEEF0000u);
    for (uint32_t n = 1; n <= 28; ++n) SetOwnerParam(7, n, 9);
    ClearOwnerParams(7);
    for (uint32_t n = 1; n <= 28; ++n) EXPECT_EQ(GetOwnerParam(7, n), 0u) << n;
    for (uint32_t n = 1; n <= 15; ++n) EXPECT_EQ(GetOwnerSetting(7, n), 1u) << n;
    EXPECT_EQ(GetOwnerParamFlag1(7), 0u);
    // A clear sets flag 2 to 1, unlike flag 1 and the parameters, and the settings also return to
    // 1 instead of 0.
    EXPECT_EQ(GetOwnerParamFlag2(7), 1u);
    EXPECT_EQ(GetOwnerStrength(7), 0xBEEFu);
}

TEST_F(OwnerParams, RowCopiesKeepToTheirRanges) {
    SetOwnerParam(49, 3, 7);
    // The target row comes first and the source second. Row 48 is no valid target and keeps its 0,
    // although the same source row holds a 7.
    CopyOwnerParamsToVersus(41, 49);
    EXPECT_EQ(GetOwnerParam(41, 3), 7u);
    CopyOwnerParamsToVersus(48, 49);
    CopyOwnerParamsToVersus(42, 40);
    EXPECT_EQ(GetOwnerParam(48, 3), 0u);
    EXPECT_EQ(GetOwnerParam(42, 3), 0u);
    SetOwnerParam(60, 1, 4);
    // Special person 2 uses row 58 + 2 = 60, and the call copies that row into row 57.
    ApplySpecialPersonParams(2);
    EXPECT_EQ(GetOwnerParam(57, 1), 4u);
}

class Relations : public PeopleTables {
protected:
    // The name is what makes a trainer count, so the tests remove trainers by emptying it and can
    // leave old ratings behind.
    void AddTrainer(uint32_t id, uint32_t rating, uint32_t location = 0) {
        SetTrainerFamilyName(id, "調教");
        SetTrainerStableLocation(id, location);
        SetTrainerRating(id, rating);
    }
    // The level is stored in the player's row, not worked out on reading, so the update has to run
    // first.
    uint32_t TrainerLevel() {
        UpdatePlayerRelationLevels();
        return GetOwnerTrainerRelation(kPlayerParamRow);
    }
};

TEST_F(Relations, TrainerLevelFromTheAverageOfTheTwoHighestRegards) {
    struct Case {
        std::vector<uint32_t> ratings;
        uint32_t level;
    };
    // The average drops its fraction: (79 + 80) / 2 gives 79. Level 1 starts at 21 and level 2 at
    // 80, and the order of the trainers makes no difference.
    const Case cases[] = {
        {{100, 60, 10}, 2},   // (100 + 60) / 2 = 80
        {{10, 60, 100}, 2},
        {{41, 0}, 0},         // 20
        {{42, 0}, 1},         // 21
        {{79, 80}, 1},        // 79
        {{90}, 1},            // a missing second key counts 0: 45
        {{}, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t t = 0; t < 100; ++t) SetTrainerFamilyName(t, "");
        for (uint32_t i = 0; i < c.ratings.size(); ++i) AddTrainer(10 + i, c.ratings[i]);
        EXPECT_EQ(TrainerLevel(), c.level) << c.ratings.size();
    }
    // Trainers abroad and light trainers are not counted.
    for (uint32_t t = 0; t < 100; ++t) SetTrainerFamilyName(t, "");
    // Only trainer 4 counts, so the average is (100 + 0) / 2 = 50 and the level 1. With trainer 3
    // included it would be 100 and level 2.
    AddTrainer(3, 100, 2);
    AddTrainer(4, 100, 0);
    SetTrainerFamilyName(150, "軽");
    EXPECT_EQ(TrainerLevel(), 1u);
}

TEST_F(Relations, JockeyOwnerAndRanchLevels) {
    for (uint32_t j : {1u, 2u, 3u}) {
        SetJockeyFamilyName(j, "騎手");
        SetJockeyAffinity(j, 90);
    }
    SetJockeyInactive(1, 1);
    UpdatePlayerRelationLevels();
    // Two active jockeys at 90 remain, which is enough for level 2.
    EXPECT_EQ(GetOwnerJockeyRelation(kPlayerParamRow), 2u);

    // No owner to count: level 0, not a division by zero.
    EXPECT_EQ(GetOwnerOwnerRelation(kPlayerParamRow), 0u);
    // Ten named owners make each rated one worth 10 %. Were owner 50 counted too, the shares would
    // no longer be the round 20 % and 30 % expected below.
    for (uint32_t o = 0; o < 10; ++o) SetOwnerFamilyName(o, "馬主");
    SetOwnerFamilyName(50, "登録");   // a stored profile does not count
    SetOwnerRating(50, 90);
    SetOwnerRating(0, 5);
    SetOwnerRating(1, 5);
    UpdatePlayerRelationLevels();
    EXPECT_EQ(GetOwnerOwnerRelation(kPlayerParamRow), 0u);   // 20 %
    SetOwnerRating(2, 5);
    UpdatePlayerRelationLevels();
    EXPECT_EQ(GetOwnerOwnerRelation(kPlayerParamRow), 1u);   // 30 %

    // Ranches: the best relation outside the player's ranch and the templates.
    for (uint32_t r : {5u, 35u, 41u}) {
        SetRanchName(r, "牧場");
        SetRanchPerson(r, 1);
        SetRanchRelation(r, 95);
    }
    UpdatePlayerRelationLevels();
    EXPECT_EQ(GetOwnerRanchRelation(kPlayerParamRow), 2u);
    // Ranches 35 and 41 still hold 95, so a level of 0 shows that neither is counted and that
    // ranch 5 alone decided the result.
    SetRanchRelation(5, 20);
    UpdatePlayerRelationLevels();
    EXPECT_EQ(GetOwnerRanchRelation(kPlayerParamRow), 0u);
    EXPECT_FALSE(IsParamCheckBroken());
}

TEST_F(OwnerParams, StrengthSharesFollowTheFourStyleParameters) {
    // Every parameter 0: the shares come from T = 1 and all ten tenths go to s3.
    for (uint32_t n = 1; n <= 28; ++n) SetOwnerParam(56, n, 0);
    // The settings must go to 0 because a cleared row holds 1, and settings 1 to 4 each add 100 at
    // that value.
    for (uint32_t n = 1; n <= 15; ++n) SetOwnerSetting(56, n, 0);
    // 222 stands for no trainer, which keeps the trainer part out of the sum until the last step.
    // From here each step builds on the row the previous one left.
    SetOwnerTrainer(56, 0, 222);
    SetOwnerTrainer(56, 1, 222);
    ComputePlayerStrength();
    EXPECT_EQ(GetOwnerStrength(56), 0u);   // B2 is 0 with everything else 0

    SetOwnerParam(56, 22, 10);               // B1 = B2 = B3 = 50
    ComputePlayerStrength();
    EXPECT_EQ(GetOwnerStrength(56), 10u * 50);

    // All ten tenths now move from s3 to s1, so the 500 from B3 disappears although parameter 22
    // is still 10. What remains is 10 * 10 = 100.
    SetOwnerParam(56, 1, 10);                // s1 = 10: v = 10 * A
    SetOwnerParam(56, 28, 5);                // A = 2 * 5 = 10
    ComputePlayerStrength();
    EXPECT_EQ(GetOwnerStrength(56), 100u);

    SetOwnerSetting(56, 1, 1);               // 100 per setting 1-4 at 1
    SetOwnerJockeyRelation(56, 2);           // 250 per level
    SetOwnerSetting(56, 12, 2);              // 250 per level
    ComputePlayerStrength();
    EXPECT_EQ(GetOwnerStrength(56), 100u + 100 + 500 + 500);

    SetTrainerSkillE(8, 3);
    SetTrainerConditioning(8, 2);
    SetTrainerConditioning2(8, 1);
    // TR is 0 here and the three values above make the 6, so the trainer adds 10 * (0 + 1) * 6 =
    // 60 to the 1200 reached before.
    SetOwnerTrainer(56, 1, 8);               // 10 * (TR + 1) * 6
    ComputePlayerStrength();
    EXPECT_EQ(GetOwnerStrength(56), 1200u + 60);
}

TEST_F(OwnerParams, CheckValueSeesEveryByteOfTheRow) {
    uint16_t base = GetOwnerParamRowCheck(20);
    for (uint32_t byte = 0; byte < kOwnerParamRowBytes; ++byte) {
        uint8_t* row = GetOwnerParamRecord(20);
        // Flips the lowest bit of a single byte, past the setters. The same XOR afterwards
        // restores it, so each byte is compared with the base on its own.
        row[byte] ^= 0x01;
        EXPECT_NE(GetOwnerParamRowCheck(20), base) << byte;
        row[byte] ^= 0x01;
    }
    // With every flip undone the first value must return, which also shows that the loop left the
    // row as it was.
    EXPECT_EQ(GetOwnerParamRowCheck(20), base);
}

}  // namespace
