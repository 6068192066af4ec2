// The pedigree effects of a pairing on crafted studbooks: blood shares of common ancestors and their
// inbreeding effects, the grandparents' line classes and the line cross, the line's share of the
// stud region, the outcross bonus, and the mating preview that runs them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "breeding/foal_inheritance.h"
#include "breeding/inbreeding_effects.h"
#include "breeding/mating_services.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/table_module.h"
#include "tests/breeding/pairing_fixture.h"
#include "tests/support/scripted_random.h"

namespace {

using breeding_test::Effects;
using breeding_test::ExpectEffects;
using breeding_test::kDamEntry;
using breeding_test::kSireEntry;
using test_support::ScriptedRandom;

// The line share cases use region 0 for a mare standing at this ranch.
constexpr uint32_t kPedigreeRanch = 3;
constexpr uint32_t kAncestor = 300;

// Every table module's bytes, one after the other.
std::vector<uint8_t> TableBytes() {
    std::vector<uint8_t> bytes;
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        // A list entry may have no module. The bytes carry no separators, so two results compare
        // well only while the same modules are listed.
        if (list[i].module == nullptr) continue;
        const uint8_t* data = list[i].module->Data();
        bytes.insert(bytes.end(), data, data + list[i].module->BlockBytes());
    }
    return bytes;
}

class Pedigree : public breeding_test::Pairing {
protected:
    void SetUp() override {
        Pairing::SetUp();
        MakeRanch(kPedigreeRanch, 0);
        MakeParents(kPedigreeRanch);
    }
    // Parents for both: the stallion's sire 201 and dam 203, the mare's sire 202 and dam 204.
    void GiveParents() {
        // The four parents are made without ancestors or line, so a test that wants a further
        // generation must remake 201 to 204 after this call.
        MakeEntry(kSireEntry, MakeEntry(201), MakeEntry(203));
        MakeEntry(kDamEntry, MakeEntry(202), MakeEntry(204));
    }
};

// Shares are in hundredths of a percent, and each generation back halves them: 5000 for a parent,
// 2500, then 1250. Generation 3 on both sides gives 1250 + 1250 = 2500, generations 3 and 4 give
// 1250 + 625 = 1875, and a mare who is also the stallion's dam gives 5000 + 2500 = 7500.
TEST_F(Pedigree, BloodSharesAndTheirInbreedingEffects) {
    struct Case {
        const char* what;
        std::function<void()> build;
        uint32_t ancestor;
        uint32_t share;
        std::vector<uint16_t> bounds;   // of the sheet's draws
        Effects effects;                // from 0, 0, 0, 5, 5
    };
    const Case cases[] = {
        {"generation 3 on both sides",
         [this] {
             GiveParents();
             MakeEntry(201, kAncestor);
             MakeEntry(202, kAncestor);
         },
         kAncestor, 2500, {4, 3, 2, 100, 100, 100}, {3, 3, 3, 2, 6}},
        {"generations 3 and 4 count twice",
         [this] {
             GiveParents();
             MakeEntry(201, kAncestor);
             MakeEntry(202, MakeEntry(205, kAncestor));
         },
         kAncestor, 1875, {4, 3, 2, 100, 100, 100}, {2, 6, 6, 5, 7}},
        {"the mare as the stallion's dam", [this] { MakeEntry(kSireEntry, MakeEntry(201), kDamEntry); },
         kDamEntry, 7500, {4, 3, 2, 100, 100, 100}, {3, 3, 3, 2, 6}},
        {"ancestors missing on both sides", [] {}, kRegistryNone, 0, {}, {0, 0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both entries are remade for each case, or the parents of the case before would still be
        // linked.
        MakeEntry(kSireEntry);
        MakeEntry(kDamEntry);
        c.build();
        // The factors follow the build because MakeEntry clears them. In the last case they go on
        // kRegistryNone itself, so a missing ancestor taken for a common one would show in the
        // effects.
        SetFactors(c.ancestor, 1, 2);
        uint16_t pair[kPairListEntries];
        CommonAncestorList list;
        EXPECT_EQ(FindCommonAncestors(mare_, stallion_, pair, &list), c.share);
        // The last case needs a match too: the list must hold kRegistryNone with a share of 0.
        bool found = false;
        for (uint32_t k = 0; k < list.count; ++k) {
            if (list.ancestor[k] == c.ancestor) found = list.share[k] == c.share;
        }
        EXPECT_TRUE(found) << "the ancestor is listed with its share";

        FoalSheet sheet;
        MatingEffects effects;
        // Starting from 0 makes the expected speed and stamina the changes themselves.
        effects.speed = effects.stamina = 0;
        // One zero is scripted for each expected draw; the bounds asked for are compared
        // afterwards. Without common blood the script is empty and no draw may be made.
        ScriptedRandom random(std::vector<uint16_t>(c.bounds.size(), 0));
        // Works on the pair list that FindCommonAncestors has just filled, so the search must come
        // first.
        EXPECT_EQ(FindFoalInbreeding(&sheet, &effects, pair, 0), c.share != 0 ? 1u : 0u);
        EXPECT_EQ(random.Bounds(), c.bounds);
        ExpectEffects(effects, c.effects);
    }
}

TEST_F(Pedigree, TheSheetTakesTheDrawsAndTheChancesOfTheShare) {
    // Share 1875: doubled draws, each trait chance 37 %.
    SetFactors(kAncestor, 1, 2, /*f3*/ 1, /*f4*/ 1, /*f5*/ 2, /*f6*/ 1, /*flag*/ 1, /*sign*/ 2);
    FoalSheet sheet;
    sheet.speed = sheet.stamina = 50;
    sheet.growthType = 1;
    sheet.temper1 = 0;
    MatingEffects effects;
    // The first three draws are the highest values under the bounds 4, 3 and 2. The others are
    // chance rolls on both sides of 37: 36 hits and 37 misses.
    ScriptedRandom random{3, 2, 1, 36, 37, 99, 0, 36, 37};
    ApplyInbreedingEffect(&sheet, &effects, kAncestor, 1875);
    EXPECT_EQ(sheet.speed, 56u);     // + 2 x 3
    EXPECT_EQ(sheet.stamina, 56u);   // + 6 x 2 - 6 x 1
    EXPECT_EQ(sheet.guts1, 2u);
    EXPECT_EQ(sheet.flexibility2, 0u);
    EXPECT_EQ(sheet.health1, 0u);
    EXPECT_EQ(sheet.growthType, 2u) << "a plus factor's chance";
    EXPECT_EQ(sheet.temper1, 2u) << "the flag's chance";
    EXPECT_EQ(sheet.surface, 0u) << "factor 6 missed its chance";
}

TEST_F(Pedigree, InbreedingStopsAtSeven) {
    SetFactors(kAncestor, 0, 0);
    MatingEffects effects;
    // The effects are kept over the three rounds while the sheet is new in each. Inbreeding would
    // go 3, 6, 9 and is held at 7; soundness goes from 5 to 2 and is then held at 0.
    for (int i = 0; i < 3; ++i) {
        FoalSheet sheet;
        ScriptedRandom random{0, 0, 0, 0, 0, 0};
        ApplyInbreedingEffect(&sheet, &effects, kAncestor, 7500);
    }
    EXPECT_EQ(effects.inbreeding, 7u);
    EXPECT_EQ(effects.soundness, 0u);
}

TEST_F(Pedigree, GrandparentLineClasses) {
    // Lines 1-4 descend from line 10, line 5 from line 11, lines 6-8 have no parent line.
    for (uint32_t line : {1, 2, 3, 4}) MakeLine(line, 10, 0);
    MakeLine(5, 11, 0);
    for (uint32_t line : {6, 7, 8}) MakeLine(line, kSireLineNone, 0);
    struct Case {
        uint32_t lines[4];   // the stallion's sire and dam, the mare's sire and dam
        uint32_t expected;
    };
    // Class 2 needs four different lines under one parent line, and class 1 four different lines
    // of which three share it. A repeated line gives 0, as in 1, 2, 5, 5, and so does a parent
    // shared by only two. Having no parent line counts as sharing one: 6, 7, 8, 5 is class 1.
    const Case cases[] = {
        {{1, 2, 3, 4}, 2}, {{1, 2, 3, 5}, 1}, {{5, 1, 2, 3}, 1}, {{1, 1, 2, 5}, 0},
        {{1, 2, 5, 5}, 0}, {{6, 7, 8, 5}, 1}, {{6, 7, 8, 8}, 0}, {{1, 5, 6, 2}, 0},
    };
    GiveParents();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines[0] << " " << c.lines[1] << " " << c.lines[2] << " " << c.lines[3]);
        // The ids follow the columns of the table, the stallion's sire and dam and then the
        // mare's, and so are not in rising order.
        const uint32_t entries[4] = {201, 203, 202, 204};
        for (uint32_t k = 0; k < 4; ++k) SetRegistryLine(entries[k], c.lines[k]);
        EXPECT_EQ(ClassifyGrandparentLines(kSireEntry, kDamEntry), c.expected);
    }
}

TEST_F(Pedigree, LineCross) {
    for (uint32_t line : {1, 2, 3, 4}) MakeLine(line, 10, 0);
    MakeLine(5, 11, 0);
    struct Case {
        const char* what;
        uint32_t grandparentLines[4];
        uint32_t stallionKind, mareKind;
        bool sameLine, sameParent;
        std::vector<uint16_t> draws;
        uint32_t result, lineClass;
        uint32_t sheetSpeed, sheetStamina;
        Effects effects;   // from 0, 50, 50, 5, 5
    };
    // With class 2 or 1 the cross comes from the grandparents although the parents' own lines are
    // unrelated; with class 0 those lines decide. Where draws are made the sheet moves by the draw
    // but the effects by a fixed amount: in the first row draws 4 and 10 move the sheet by +10 and
    // -16, the effects by +16 and -16. The rows without draws leave speed and stamina alone and
    // change inbreeding, soundness and potential.
    const Case cases[] = {
        {"class 2, kind 1", {1, 2, 3, 4}, 1, 0, false, false, {4, 10}, 1, 2, 60, 34, {0, 66, 34, 5, 5}},
        {"class 2, another kind", {1, 2, 3, 4}, 3, 0, false, false, {}, 1, 2, 50, 50, {1, 50, 50, 11, 17}},
        {"class 1, kind 2", {1, 2, 3, 5}, 2, 0, false, false, {6, 0}, 1, 1, 60, 54, {0, 60, 60, 5, 5}},
        {"class 0, one line", {1, 1, 1, 5}, 0, 0, true, true, {}, 1, 0, 50, 50, {2, 50, 50, 2, 8}},
        {"class 0, one parent line, kinds 1 and 1", {1, 1, 1, 5}, 1, 1, false, true, {2, 0}, 1, 0, 55, 47,
         {0, 55, 45, 5, 5}},
        {"class 0, one parent line, kind 1 with another", {1, 1, 1, 5}, 1, 0, false, true, {}, 1, 0, 50, 50,
         {1, 50, 50, 4, 6}},
        {"no cross", {1, 1, 1, 5}, 1, 1, false, false, {}, 0, 0, 50, 50, {0, 50, 50, 5, 5}},
    };
    GiveParents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t entries[4] = {201, 203, 202, 204};
        for (uint32_t k = 0; k < 4; ++k) SetRegistryLine(entries[k], c.grandparentLines[k]);
        MakeLine(30, 12, c.stallionKind);
        MakeLine(31, c.sameParent ? 12 : 13, c.mareKind);
        SetRegistryLine(kSireEntry, 30);
        SetRegistryLine(kDamEntry, c.sameLine ? 30 : 31);
        FoalSheet sheet;
        sheet.speed = sheet.stamina = 50;
        MatingEffects effects;
        // A middle value leaves room for changes in both directions, such as stamina falling to
        // 34.
        effects.speed = effects.stamina = 50;
        // No case expects 9, so the call must write the class even when it is 0.
        uint32_t lineClass = 9;
        ScriptedRandom random(c.draws);
        EXPECT_EQ(ApplyLineCross(&sheet, &effects, stallion_, mare_, &lineClass), c.result);
        EXPECT_EQ(lineClass, c.lineClass);
        EXPECT_EQ(sheet.speed, c.sheetSpeed);
        EXPECT_EQ(sheet.stamina, c.sheetStamina);
        ExpectEffects(effects, c.effects);
    }
}

TEST_F(Pedigree, LineShareOfTheStudRegion) {
    // Line 1 is the stallion's; line 2 stands with 19 stallions at ranch 3, so line 1 is 5 % of the
    // domestic stallions when its stallion stands there too.
    MakeLine(1, kSireLineNone, 0);
    MakeLine(2, kSireLineNone, 0);
    SetRegistryLine(kSireEntry, 1);
    // The nineteen stallions can share one entry, since the case needs only their line.
    MakeEntry(110, kRegistryNone, kRegistryNone, 2);
    for (uint32_t id = 1; id < 20; ++id) {
        MakeStallion(id, kPedigreeRanch);
        SetStallionRegistryId(id, 110);
    }
    struct Case {
        const char* what;
        uint32_t stallionRanch, mareRanch;
        uint32_t region;
        uint32_t prize1, prize2;
        std::vector<uint16_t> draws;
        uint32_t code;
        uint32_t growthReserve;
        Effects effects;   // from 0, 0, 0, 5, 5
    };
    // A share of 500 in 1000 is common, 0 is rare, and 50 in 1000 is neither. The region goes by
    // the mare's ranch: moving only her to ranch 45 turns to region 2. In the third case both
    // effects apply: the reserve goes 50 - 3 + 5 = 52, soundness and potential lose 3 and gain 3,
    // and the code ends as 2 for rare.
    const Case cases[] = {
        {"common by share", kPedigreeRanch, kPedigreeRanch, 0, 500, 500, {2}, 1, 45, {0, 0, 0, 2, 2}},
        {"rare by share", kPedigreeRanch, kPedigreeRanch, 0, 0, 1000, {0}, 2, 53, {0, 0, 0, 8, 8}},
        {"common by share and rare by stallions", 42, kPedigreeRanch, 0, 1000, 0, {0, 2}, 2, 52, {0, 0, 0, 5, 5}},
        {"a region without stallions is common", kPedigreeRanch, 45, 2, 50, 950, {1}, 1, 46, {0, 0, 0, 2, 2}},
        {"neither", kPedigreeRanch, kPedigreeRanch, 0, 50, 950, {}, 0, 50, {0, 0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStallionRanch(stallion_, c.stallionRanch);
        SetBroodmareRanch(mare_, c.mareRanch);
        // Prizes are stored by region, so those of the case before could otherwise remain beside
        // the new ones.
        ClearAllSireLinePrizes();
        SetSireLinePrize(1, c.region, c.prize1);
        SetSireLinePrize(2, c.region, c.prize2);
        // The shares are worked out from the ranches and prizes just set, so this must come after
        // them and before the effect is applied.
        RefreshSireLineShares();
        FoalSheet sheet;
        sheet.growthReserve = 50;
        MatingEffects effects;
        uint32_t code = 9;
        ScriptedRandom random(c.draws);
        ApplyLineShareEffect(&sheet, &effects, stallion_, mare_, &code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(sheet.growthReserve, c.growthReserve);
        ExpectEffects(effects, c.effects);
        ClearSireLineShares();
    }
}

TEST_F(Pedigree, OutcrossBonus) {
    FoalSheet sheet;
    sheet.temper1 = 3;
    sheet.growthReserve = 90;
    MatingEffects effects;   // soundness 5: 10 %
    {
        // The 9 is under the chance of 10, so the bonus is given and the other draws feed the
        // traits. The reserve of 90 is held at 100, and temper1, already 3, stays there.
        ScriptedRandom random{9, 1, 1, 0, 1, 20, 1};
        ApplyOutcrossBonus(&sheet, &effects);
    }
    EXPECT_EQ(sheet.health2, 1u);
    EXPECT_EQ(sheet.guts2, 1u);
    EXPECT_EQ(sheet.temper2, 0u);
    EXPECT_EQ(sheet.flexibility1, 1u);
    EXPECT_EQ(sheet.growthReserve, 100u);
    EXPECT_EQ(sheet.temper1, 3u);
    ExpectEffects(effects, {0, 0, 0, 6, 6});
    {
        // The chance uses the soundness from before this call raises it; at 7 it would be 14 % and
        // the 12 would hit. A miss ends the draws and leaves the sheet alone, yet soundness and
        // potential still rise by 1.
        ScriptedRandom random{12};   // soundness 6: 12 % misses at 12
        ApplyOutcrossBonus(&sheet, &effects);
    }
    EXPECT_EQ(sheet.health2, 1u);
    ExpectEffects(effects, {0, 0, 0, 7, 7});
}

TEST_F(Pedigree, ThePreviewRunsTheBirthsSteps) {
    // An ancestor in generations 3 and 4 (F1 = 1, F2 = 2), lines of different parents, no cross.
    GiveParents();
    MakeEntry(201, kAncestor);
    MakeEntry(202, MakeEntry(205, kAncestor));
    SetFactors(kAncestor, 1, 2);
    MakeLine(1, 10, 1);
    MakeLine(2, 11, 0);
    SetRegistryLine(kSireEntry, 1);
    SetRegistryLine(kDamEntry, 2);
    // Stallion and mare have speed and stamina the other way round, so swapped weights would show:
    // speed would come to (80 + 420) / 8 = 62 in place of 77.
    SetStallionSpeed(stallion_, 80);
    SetStallionStamina(stallion_, 60);
    SetAbilitySpeed(GetBroodmareAbilityId(mare_), 60);
    SetAbilityStamina(GetBroodmareAbilityId(mare_), 80);
    RefreshSireLineShares();   // line 1: every domestic stallion, no share: common and rare

    // One buffer serves both sides, so the stallion's summary must be taken before the mare's list
    // overwrites it.
    uint16_t side[kSideListEntries];
    PedigreeSummary stallionSide, mareSide;
    BuildStallionSideList(stallion_, side);
    SummarizePairPedigree(&stallionSide, side);
    BuildBroodmareSideList(mare_, side);
    SummarizePairPedigree(&mareSide, side);
    uint16_t pair[kPairListEntries];
    CommonAncestorList list;
    ASSERT_EQ(FindCommonAncestors(mare_, stallion_, pair, &list), 1875u);

    // One result is evaluated without the ancestor list and one with it; both must reach the same
    // values.
    MatingResult searched, listed;
    InitMatingResult(&searched, stallionSide, mareSide);
    EXPECT_EQ(searched.sireSideTotal, 6u) << "2 x F of the grandsire";
    InitMatingResult(&listed, stallionSide, mareSide);
    // Taken after the shares are refreshed and the results set up, so that only the two
    // evaluations are checked for writes.
    const std::vector<uint8_t> before = TableBytes();
    SetRandomSeed(5);
    EvaluateMating(&searched, stallion_, mare_, pair, nullptr);
    // The same seed again gives both evaluations the same draws, so a difference can only come
    // from the list.
    SetRandomSeed(5);
    EvaluateMating(&listed, stallion_, mare_, pair, &list);
    EXPECT_TRUE(TableBytes() == before) << "the preview writes no table";

    for (const MatingResult* r : {&searched, &listed}) {
        // Weights 7 and 1: speed (60 + 560) / 8 = 77, x 15 / 20 = 57, + 6; stamina (420 + 80) / 8 = 62,
        // x 18 / 20 = 55, + 12 - 6. Soundness 5 less 4: the great-grandparents have one parent line.
        EXPECT_EQ(r->speed, 63u);
        EXPECT_EQ(r->stamina, 61u);
        EXPECT_EQ(r->inbreeding, 2u);
        EXPECT_EQ(r->soundness, 1u);
        // 5 + 2 for the share of 1875; the 3 lost for a common line and the 3 gained for a rare
        // one cancel out.
        EXPECT_EQ(r->potential, 7u);
        EXPECT_EQ(r->lineShare, 2u);
        EXPECT_EQ(r->lineCross, 0u);
    }
    // Pairing has no TearDown of its own that drops the shares, as Matings has, so the test does
    // it here.
    ClearSireLineShares();
}

}  // namespace
