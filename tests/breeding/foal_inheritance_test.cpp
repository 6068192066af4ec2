// The inheritance steps of a birth on one sire and dam, each draw answered from a script: speed and
// stamina with the preview's expectation, traits, growth type, coat, face mark, runner codes,
// popularity and value code.
#include <gtest/gtest.h>

#include <vector>

#include "breeding/foal_inheritance.h"
#include "breeding/mating_services.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "tests/breeding/pairing_fixture.h"
#include "tests/support/scripted_random.h"

namespace {

using breeding_test::kDamEntry;
using breeding_test::kSireEntry;
using test_support::ScriptedRandom;

// The ranch given to both parents. Tests set its facility stages before a step runs.
constexpr uint32_t kRanch = 3;

// The tests share one sire, one dam and one ranch. Each test writes the parents' records, takes a
// snapshot through Sire() and Dam(), runs one inheritance step on a FoalSheet and checks the
// fields that the step filled.
class Inheritance : public breeding_test::Pairing {
protected:
    void SetUp() override {
        // This override hides the base SetUp, so the base has to be called by hand, and first: the
        // ranch and the parents are written into the world it prepares.
        Pairing::SetUp();
        MakeRanch(kRanch, 0);
        MakeParents(kRanch);
    }
    // Speed, stamina, growth type and marks sit in a separate ability record, so tests reach them
    // through the id kept in the stallion's record; the mare's work the same way.
    uint32_t SireAbility() const { return GetStallionAbilityId(stallion_); }
    uint32_t DamAbility() const { return GetBroodmareAbilityId(mare_); }
};

// One call rolls the foal and also fills the preview, so both results are checked against the same
// parents.
TEST_F(Inheritance, SpeedAndStaminaWithThePreviewsExpectation) {
    struct Case {
        const char* what;
        uint32_t sireSpeed, sireStamina, damSpeed, damStamina;
        uint32_t sireWeight, damWeight;
        // Both parents get the same counts, so a case's figure enters the sum twice: factor1 = 2
        // makes 4 in all, and the second draw's bound is 5.
        uint32_t factor1, factor2;   // of each parent
        uint32_t pasture;
        std::vector<uint16_t> draws;
        std::vector<uint16_t> bounds;
        uint32_t speed, stamina, expectedSpeed, expectedStamina;
    };
    // Speed here is three quarters of the weighted mean, rounded down, plus the draws. For 80 and
    // 60 at weights 3 and 1 the mean is 75, which gives 56; at 100 each it is 75 + 2 + 4 = 81.
    // Every scripted answer is the highest its bound allows, and speed then equals the preview.
    // Stamina differs from its preview only at pasture stage 2 with parents of 60 and 80: 80
    // against 70.
    const Case cases[] = {
        {"pasture stage 0", 80, 60, 60, 80, 1, 1, 0, 0, 0, {0, 0, 0}, {1, 1, 1}, 52, 63, 52, 63},
        {"pasture stage 2", 80, 60, 60, 80, 1, 1, 0, 0, 2, {2, 0, 0}, {3, 1, 1}, 54, 80, 54, 70},
        {"the heavier side counts more", 80, 60, 60, 80, 3, 1, 0, 0, 0, {0, 0, 0}, {1, 1, 1}, 56, 58, 56, 58},
        {"stamina below 0 is 0", 50, 0, 50, 0, 1, 1, 0, 1, 0, {0, 0, 2}, {1, 1, 3}, 39, 0, 39, 0},
        {"stamina caps at 100", 100, 100, 100, 100, 1, 1, 2, 0, 2, {2, 4, 0}, {3, 5, 1}, 81, 100, 81, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world without a new SetUp, so each writes every input it depends on;
        // otherwise values of the case before would leak in.
        SetAbilitySpeed(SireAbility(), c.sireSpeed);
        SetAbilityStamina(SireAbility(), c.sireStamina);
        SetAbilitySpeed(DamAbility(), c.damSpeed);
        SetAbilityStamina(DamAbility(), c.damStamina);
        for (uint32_t entry : {kSireEntry, kDamEntry}) SetFactors(entry, c.factor1, c.factor2);
        SetRanchFacilityB(kRanch, c.pasture);
        FoalSheet sheet;
        MatingResult preview;
        {
            // The script is not passed to the step; it answers the draws while it exists, so it
            // must be built before the call and live until the call is over.
            ScriptedRandom random(c.draws);
            InheritBaseAbilities(&sheet, Sire(c.sireWeight), Dam(c.damWeight), &preview);
            // The bounds are checked as well as the results, since a wrong range could still give
            // the right foal from a scripted answer.
            EXPECT_EQ(random.Bounds(), c.bounds);
        }
        EXPECT_EQ(sheet.speed, c.speed);
        EXPECT_EQ(sheet.stamina, c.stamina);
        EXPECT_EQ(preview.speed, c.expectedSpeed);
        EXPECT_EQ(preview.stamina, c.expectedStamina);
    }
}

// The trait is the weighted mean of the parents, rounded down, after a draw has raised each
// weight. A third draw then decides the gain or loss of one.
TEST_F(Inheritance, TraitsDrawTheParentsWeightsAndGainOrLose) {
    // Sire 3, dam 0, weights 1 and 1: r1 and r2 raise each weight.
    struct Case {
        const char* what;
        int kind;   // 0 plain, 1 with gain, 2 with loss
        uint32_t p, q;
        std::vector<uint16_t> draws;
        uint32_t cap;
        uint32_t expected;
    };
    // Draws 19 and 20 stand on either side of a 20 % chance: a draw hits when it is below the
    // percentage. In the cap case the mean 3 x 2 / 3 = 2 gains one to 3 and is cut back to 2, so
    // the cap comes after the gain.
    const Case cases[] = {
        {"equal weights", 0, 0, 0, {0, 0}, 3, 1},            // 3 x 1 / 2
        {"the sire's draw", 0, 0, 0, {1, 0}, 3, 2},          // 3 x 2 / 3
        {"gain of 2 factors: 20 %", 1, 1, 1, {1, 0, 19}, 3, 3},
        {"no gain at 20", 1, 1, 1, {1, 0, 20}, 3, 2},
        {"gain then cap", 1, 2, 2, {1, 0, 0}, 2, 2},
        {"loss of 1 factor: 20 %", 2, 1, 0, {0, 0, 19}, 3, 0},
        {"loss never below 0", 2, 1, 1, {0, 1, 0}, 3, 0},   // 3 x 1 / 3 = 1, - 1; then 0 stays 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRandom random(c.draws);
        uint32_t value = 0;
        if (c.kind == 0) value = InheritTrait(3, 0, c.cap, Sire(1), Dam(1));
        if (c.kind == 1) value = InheritTraitWithGain(3, 0, c.cap, Sire(1), Dam(1), c.p, c.q);
        if (c.kind == 2) value = InheritTraitWithLoss(3, 0, c.cap, Sire(1), Dam(1), c.p, c.q);
        EXPECT_EQ(value, c.expected);
    }
    // The values are unsigned, so taking one from 0 without a check would give a huge number, not
    // -1. The chance draw is 0, which makes the loss hit.
    ScriptedRandom random{0, 0, 0};
    EXPECT_EQ(InheritTraitWithLoss(0, 0, 3, Sire(1), Dam(1), 2, 2), 0u) << "a loss at 0 does not wrap";
}

// The first draw is held against running limits that depend on the pair of types, and the foal
// takes the first type whose limit lies above the draw. For 0 x 3 the limits are 2, 5, 8 and 10,
// so a draw of 4 passes 2, stops at 5 and gives type 1.
TEST_F(Inheritance, GrowthTypeByThePairAndTheSignedFactors) {
    struct Case {
        // In the signs 0 is minus, 1 is neutral and 2 is plus. Only two minuses or two pluses
        // shift the type, by a second draw.
        uint32_t sire, dam, sireSign, damSign;
        std::vector<uint16_t> draws;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 3, 1, 1, {4}, 1},      // 2, 5, 8, 10
        {0, 0, 1, 1, {8}, 1},      // 8, 10
        {2, 2, 1, 1, {3}, 2},      // 0, 0, 4, 10
        {2, 2, 1, 1, {4}, 3},
        {1, 1, 0, 0, {5, 1}, 0},   // both minus: down by the draw
        {1, 1, 0, 0, {0, 1}, 0},   // not below 0
        {3, 2, 2, 2, {0, 1}, 2},   // 0, 1, 9, 10 gives 1; both plus: up by the draw
        {3, 3, 2, 2, {9, 1}, 3},   // not above 3
        {3, 3, 2, 1, {9}, 3},      // one plus: no further draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sire << " x " << c.dam << ", signs " << c.sireSign << c.damSign);
        SetAbilityGrowthType(SireAbility(), c.sire);
        SetAbilityGrowthType(DamAbility(), c.dam);
        // The signs belong to the pedigree registry entries, not to the ability records that hold
        // the growth types.
        SetRegistrySignedFactor(kSireEntry, c.sireSign);
        SetRegistrySignedFactor(kDamEntry, c.damSign);
        FoalSheet sheet;
        ScriptedRandom random(c.draws);
        InheritGrowthType(&sheet, Sire(), Dam());
        EXPECT_EQ(sheet.growthType, c.expected);
    }
}

// White and grey are settled before the base coat, so the number of draws depends on the parents'
// coats and on earlier answers.
TEST_F(Inheritance, CoatColour) {
    struct Case {
        const char* what;
        uint32_t sire, dam, growthType;
        std::vector<uint16_t> draws;
        uint32_t expected;
    };
    // With one grey parent, a first draw of 0 earns a second, and two zeros make a white foal.
    // After {0, 1} the third draw, 4999, is below 5000 and gives grey, and 95 picks the dark
    // shade. A first draw of 5 misses at once, so 5000 is already the second answer and leads to
    // the base coat.
    const Case cases[] = {
        {"two chestnuts, no draw", kCoatChestnut, kCoatChestnut, 0, {}, kCoatChestnut},
        {"two whites: 80 %", kCoatWhite, kCoatWhite, 0, {79}, kCoatWhite},
        {"two whites otherwise dark grey", kCoatWhite, kCoatWhite, 0, {80}, kCoatGreyDark},
        {"one white: below 3000", kCoatWhite, kCoatBay, 0, {2999}, kCoatWhite},
        {"one white: grey below 8000, light for an early type", kCoatWhite, kCoatBay, 0, {3000, 59}, kCoatGreyLight},
        {"grey shade of a late type", kCoatWhite, kCoatBay, 3, {7999, 10}, kCoatGreyMid},
        {"one white: base coat from 8000", kCoatWhite, kCoatBay, 0, {8000, 50}, kCoatDarkBay},
        {"one grey: two hits of 1 in 100", kCoatGreyMid, kCoatBay, 0, {0, 0}, kCoatWhite},
        {"one grey: one hit is not enough", kCoatGreyMid, kCoatBay, 1, {0, 1, 4999, 95}, kCoatGreyDark},
        {"one grey: base coat from 5000", kCoatGreyMid, kCoatBay, 0, {5, 5000, 99}, kCoatBlack},
        {"two greys: white below 10", kCoatGreyDark, kCoatGreyLight, 0, {9}, kCoatWhite},
        {"no grey, no white: base coat", kCoatBay, kCoatChestnut, 0, {0, 91}, kCoatDarkChestnut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FoalSheet sheet;
        // The grey shade depends on the foal's growth type, read from the sheet, so the type must
        // be there before the coat is drawn.
        sheet.growthType = c.growthType;
        // The coats are replaced in the snapshots, not in the tables, so the step has to take them
        // from the ParentInfo it is given.
        ParentInfo sire = Sire(), dam = Dam();
        sire.coat = c.sire;
        dam.coat = c.dam;
        ScriptedRandom random(c.draws);
        InheritCoatColour(&sheet, sire, dam);
        EXPECT_EQ(sheet.coat, c.expected);
    }
    // Two black parents never give a bay: the base coat's first share goes to the dark bay.
    ParentInfo sire = Sire(), dam = Dam();
    sire.coat = dam.coat = kCoatBlack;
    // The first answer, 0, is spent on the white chance that comes before the base coat; the
    // second runs through 0 to 99 to cover every share.
    for (uint16_t r3 = 0; r3 < 100; ++r3) {
        FoalSheet sheet;
        ScriptedRandom random{0, r3};
        InheritCoatColour(&sheet, sire, dam);
        EXPECT_NE(sheet.coat, kCoatBay) << r3;
        if (r3 < 67) {
            EXPECT_EQ(sheet.coat, kCoatDarkBay) << r3;
        }
    }
}

TEST_F(Inheritance, FaceMark) {
    struct Case {
        uint32_t sire, dam;
        std::vector<uint16_t> draws;
        uint32_t expected;
    };
    // For two different marks a draw below 50 takes the sire's, 50 to 94 the dam's, and from 95 a
    // second draw names a new mark. With one unmarked parent the halves stay the same, but 95
    // leaves the foal unmarked and nothing more is drawn. Equal marks hold below 80.
    const Case cases[] = {
        {0, 0, {94}, 0},     {0, 0, {95, 20}, 20}, {4, 4, {79}, 4}, {4, 4, {80}, 0},
        {3, 5, {49}, 3},     {3, 5, {94}, 5},      {3, 5, {95, 7}, 7},
        {3, 0, {49}, 3},     {3, 0, {50}, 0},      {0, 5, {49}, 0}, {0, 5, {50}, 5}, {0, 5, {95}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sire << " x " << c.dam << ", draw " << c.draws[0]);
        SetAbilityFaceMark(SireAbility(), c.sire);
        SetAbilityFaceMark(DamAbility(), c.dam);
        FoalSheet sheet;
        ScriptedRandom random(c.draws);
        InheritFaceMark(&sheet, Sire(), Dam());
        EXPECT_EQ(sheet.faceMark, c.expected);
    }
}

TEST_F(Inheritance, LegMarksPictureVariantsAndFlags) {
    // Legs 0 and 1 of the sire and leg 0 of the dam are marked: 80, 50, 30 and 30 %.
    SetAbilityLegMark(SireAbility(), 0, 1);
    SetAbilityLegMark(SireAbility(), 1, 1);
    SetAbilityLegMark(DamAbility(), 0, 1);
    FoalSheet sheet;
    {
        ScriptedRandom random{79, 50, 29, 30};
        InheritLegMarks(&sheet, Sire(), Dam());
    }
    // Legs 0 and 2 hit with 79 below 80 and 29 below 30; legs 1 and 3 miss because 50 and 30 equal
    // their chances. Leg n is bit n of the mask.
    EXPECT_EQ(sheet.legMarks, 0b0101u);

    struct Variant {
        uint32_t sire, dam;
        std::vector<uint16_t> draws;
        uint32_t expected;
    };
    // When one parent has variant 0 or 2 and the other its opposite, the sire's holds below 90 and
    // the middle variant 1 follows from there. For 1 x 2 each side adds its own draw and the
    // higher sum wins; the tie of 2 and 2 goes to the sire.
    const Variant variants[] = {
        {2, 0, {89}, 2}, {2, 0, {90}, 1}, {0, 2, {89}, 0}, {0, 2, {90}, 1},
        {1, 2, {0, 1}, 2},   // the sire's 1 + 0 below the dam's 1 + 1: the dam's
        {1, 2, {1, 1}, 1},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(testing::Message() << "variant " << v.sire << " x " << v.dam << ", draw " << v.draws[0]);
        SetStallionPictureVariant1(stallion_, v.sire);
        SetBroodmarePictureVariant1(mare_, v.dam);
        ScriptedRandom random(v.draws);
        InheritPictureVariant1(&sheet, Sire(), Dam());
        EXPECT_EQ(sheet.pictureVariant1, v.expected);
    }

    struct Flags {
        uint32_t sireFlag, damFlag, pictureVariant1;
        std::vector<uint16_t> draws;
        uint32_t extra, flag3, flag4;
    };
    // The extra flag is drawn first, then flags 3 and 4 at 10 % each. They exclude each other, so
    // when both hit, one more draw decides: 49 keeps flag 4 and 50 keeps flag 3. In the third case
    // 5 misses the 5 % chance and 4 hits on the second try.
    const Flags flags[] = {
        {1, 1, 1, {94, 9, 10}, 1, 1, 0},
        {1, 0, 1, {10, 10, 10}, 0, 0, 0},
        {0, 0, 2, {5, 4, 9, 9, 49}, 1, 0, 1},   // the second chance of variant 2; flags 3 and 4 keep one
        {0, 0, 1, {4, 9, 9, 50}, 1, 1, 0},
    };
    for (const Flags& f : flags) {
        SCOPED_TRACE(testing::Message() << "flags " << f.sireFlag << f.damFlag << ", variant " << f.pictureVariant1);
        SetStallionExtraFlag(stallion_, f.sireFlag);
        SetAbilityExtraFlag(DamAbility(), f.damFlag);
        sheet.pictureVariant1 = f.pictureVariant1;
        ScriptedRandom random(f.draws);
        InheritExtraFlags(&sheet, Sire(), Dam());
        EXPECT_EQ(sheet.extraFlag, f.extra);
        EXPECT_EQ(sheet.flag3, f.flag3);
        EXPECT_EQ(sheet.flag4, f.flag4);
    }

    // The pairs stand on both edges of the middle band: 21 to 79 is variant 1, with 80 already in
    // the upper and 20 still in the lower.
    for (auto [stamina, variant] : {std::pair{80u, 2u}, {79u, 1u}, {21u, 1u}, {20u, 0u}}) {
        sheet.stamina = stamina;
        SetPictureVariant2(&sheet);
        EXPECT_EQ(sheet.pictureVariant2, variant) << stamina;
    }
}

// Each code's chance is 10 - 2 x (trait + facility stage) percent, drawn in the order C, A, B. A
// further draw is made only when several hit, and it picks the one that stays.
TEST_F(Inheritance, RunnerCodesKeepOneAtMost) {
    SetRanchFacilityI(kRanch, 1);
    FoalSheet sheet;
    sheet.health1 = 0;   // 10 - 2 x (0 + 1) = 8 %
    sheet.health2 = 1;   // 6 %
    sheet.temper2 = 3;   // 2 %
    {
        ScriptedRandom random{7, 5, 1, 2};   // all three hit; the draw keeps B
        DrawRunnerCodes(&sheet, kRanch);
        EXPECT_EQ(random.Bounds(), (std::vector<uint16_t>{100, 100, 100, 3}));
    }
    EXPECT_EQ(sheet.runnerCodeC + sheet.runnerCodeA, 0u);
    EXPECT_EQ(sheet.runnerCodeB, 2u);
    {
        // The sheet still carries B from the first run, so this run also shows that codes which
        // miss are reset to 0.
        ScriptedRandom random{8, 5, 2};   // only A hits
        DrawRunnerCodes(&sheet, kRanch);
    }
    EXPECT_EQ(sheet.runnerCodeC, 0u);
    EXPECT_EQ(sheet.runnerCodeA, 2u);
    EXPECT_EQ(sheet.runnerCodeB, 0u);
    SetRanchFacilityI(kRanch, 2);
    // At 0 % even a draw of 0 must miss, which holds because a hit needs a draw strictly below the
    // chance.
    sheet.temper2 = 3;   // 10 - 2 x 5 = 0 %: never
    {
        ScriptedRandom random{99, 99, 0};
        DrawRunnerCodes(&sheet, kRanch);
    }
    EXPECT_EQ(sheet.runnerCodeB, 0u);
}

TEST_F(Inheritance, PopularityAndValueCode) {
    SetStallionPopularity(stallion_, 60);
    SetBroodmarePopularity(mare_, 40);
    SetRanchFacilityH(kRanch, 2);
    FoalSheet sheet;
    sheet.runnerCodeA = 2;
    sheet.pictureVariant1 = 0;
    {
        // p = 25, k = 1 + 1, r = 1: 25 - 15 = 10; then (4 + 10) x 2.
        ScriptedRandom random{1, 4};
        ComputeFoalPopularity(&sheet, Sire(), Dam());
    }
    // The tourism part of 28 is added to the lowered 10.
    EXPECT_EQ(sheet.popularity, 38u);
    {
        // Lowered below 0 it is 0, before the tourism adds to it.
        SetStallionPopularity(stallion_, 0);
        SetBroodmarePopularity(mare_, 0);
        ScriptedRandom random{1, 0};
        ComputeFoalPopularity(&sheet, Sire(), Dam());
        // The order matters: 0 - 15 is first raised to 0 and then gains (0 + 10) x 2 = 20. Adding
        // before the limit would give 5.
        EXPECT_EQ(sheet.popularity, 20u);
    }

    SetStallionFeeField(stallion_, 20);
    SetBroodmareValueCode(mare_, 30);
    // This replaces the 20 left by the step above, so the value code is worked out from a known
    // popularity.
    sheet.popularity = 40;
    ScriptedRandom random{5};   // d = (60 + 60) / 2 = 60: R(12) + 48 + 10
    // The total is 5 + 48 + 10 = 63. The draw's range of 12 and the fixed 48 together make up d,
    // so chance moves only its top fifth.
    EXPECT_EQ(ComputeFoalValueCode(sheet, Sire(), Dam()), 63u);
    EXPECT_EQ(random.Bounds(), (std::vector<uint16_t>{12}));
}

}  // namespace
