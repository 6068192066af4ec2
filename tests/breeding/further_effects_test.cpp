// The further pedigree effects of a pairing on crafted studbooks, each step with its draws scripted:
// proven line pairs, the great-grandparents' line test and its ancestor patterns, the dam's sire,
// plain parents, the sire with the dam's sire, special combinations, the ranch manager and the
// risks of inbreeding.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "breeding/further_pedigree_effects.h"
#include "breeding/mating_services.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "tests/breeding/pairing_fixture.h"
#include "tests/support/scripted_random.h"

namespace {

using breeding_test::Effects;
using breeding_test::ExpectEffects;
using breeding_test::kDamEntry;
using breeding_test::kSireEntry;
using test_support::ScriptedRandom;

// The ranch on which both parents are made. The manager test puts its person there, and the young
// horse of the birth test is made with it too.
constexpr uint32_t kFurtherRanch = 3;

// The sheet values the steps change, in one comparable row.
struct Sheet {
    // health2 and growthReserve are not part of the row. The inbreeding test reads those two
    // straight from the sheet.
    uint32_t speed, stamina, guts1, guts2, temper1, temper2, flexibility1, flexibility2, health1, growthType,
        surface;
};

// The braces fill Sheet by position and its members all have the same type, so two swapped values
// would still compile. Keep this order in step with the members of Sheet and with the literal rows
// of the cases.
Sheet Of(const FoalSheet& s) {
    return {s.speed,        s.stamina,      s.guts1,   s.guts2,      s.temper1, s.temper2,
            s.flexibility1, s.flexibility2, s.health1, s.growthType, s.surface};
}

// Uses EXPECT for each member, so a failing case reports all the values that differ, by name, and
// the remaining cases still run.
void ExpectSheet(const FoalSheet& s, const Sheet& want) {
    const Sheet got = Of(s);
    EXPECT_EQ(got.speed, want.speed);
    EXPECT_EQ(got.stamina, want.stamina);
    EXPECT_EQ(got.guts1, want.guts1);
    EXPECT_EQ(got.guts2, want.guts2);
    EXPECT_EQ(got.temper1, want.temper1);
    EXPECT_EQ(got.temper2, want.temper2);
    EXPECT_EQ(got.flexibility1, want.flexibility1);
    EXPECT_EQ(got.flexibility2, want.flexibility2);
    EXPECT_EQ(got.health1, want.health1);
    EXPECT_EQ(got.growthType, want.growthType);
    EXPECT_EQ(got.surface, want.surface);
}

// A sheet of middling values: speed and stamina 50, every trait part 1, growth type 3.
FoalSheet MiddleSheet() {
    // The surface is not set below. Rows for an untouched sheet expect 0 there, so they rest on
    // the default of FoalSheet.
    FoalSheet s;
    s.speed = s.stamina = 50;
    s.guts1 = s.guts2 = s.temper1 = s.temper2 = s.flexibility1 = s.flexibility2 = s.health1 = s.health2 = 1;
    s.growthType = 3;
    s.growthReserve = 60;
    return s;
}

// Effects not set here keep their defaults, which the rows count as 0 in front and 5, 5 at the
// end. The last value of a row is the potential. Tests that take a plain MatingEffects start with
// speed and stamina at 0 instead.
MatingEffects MiddleEffects() {
    MatingEffects e;
    e.speed = e.stamina = 50;
    return e;
}

class FurtherEffects : public breeding_test::Pairing {
protected:
    // The base set-up comes first, then the ranch, then the parents that are made on it. pair_ has
    // no initial values, so all its places are set to kRegistryNone before the two parents go in.
    // An ancestor that a test does not place thus counts as absent.
    void SetUp() override {
        Pairing::SetUp();
        MakeRanch(kFurtherRanch, 0);
        MakeParents(kFurtherRanch);
        for (uint16_t& id : pair_) id = static_cast<uint16_t>(kRegistryNone);
        pair_[0] = kSireEntry;
        pair_[1] = kDamEntry;
    }

    // The pedigree by generation: 0 the sire, 1 the dam, then the grandparents, then the
    // great-grandparents in 6-13. The parents of place i stand at 2i + 2 and 2i + 3, so the dam's
    // dam is at 5 and that mare's dam at 13.
    uint16_t pair_[kPairListEntries];
};

TEST_F(FurtherEffects, ProvenLinePairs) {
    // The sire of line 1; the dam, her dam and her granddam of lines 2, 3 and 4.
    for (uint32_t line = 1; line <= 4; ++line) MakeLine(line, kSireLineNone, 0);
    SetRegistryLine(kSireEntry, 1);
    SetRegistryLine(kDamEntry, 2);
    // The last argument of MakeEntry is the entry's line. The ids are 200 plus the place in the
    // pair list.
    pair_[5] = static_cast<uint16_t>(MakeEntry(205, 20000, 20000, 3));
    pair_[13] = static_cast<uint16_t>(MakeEntry(213, 20000, 20000, 4));
    struct Case {
        const char* what;
        // The whole set for the case; pairs not named here are cleared before the step runs.
        std::vector<uint32_t> proven;   // lines proven with the sire's
        std::vector<uint16_t> draws;
        uint32_t code;
        uint32_t speed, guts2, temper2, flexibility1;
        Effects effects;   // from 0, 0, 0, 5, 5
    };
    const Case cases[] = {
        {"the dam's line", {2}, {1, 1}, 1, 53, 2, 1, 1, {0, 3, 0, 7, 6}},
        {"the dam's and her dam's", {2, 3}, {0, 0, 2, 1}, 2, 56, 1, 2, 1, {0, 7, 0, 9, 8}},
        {"three generations", {2, 3, 4}, {0, 1, 0, 0, 2, 1}, 3, 58, 2, 1, 2, {0, 11, 0, 11, 11}},
        {"her dam's alone", {3}, {3}, 0, 53, 1, 1, 1, {0, 0, 0, 5, 6}},
        {"the granddam's alone", {4}, {}, 0, 50, 1, 1, 1, {0, 0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind. Without it the fourth case would still find all
        // three pairs proven.
        for (uint32_t line = 2; line <= 4; ++line) SetSireLinePairProven(1, line, 0);
        for (uint32_t line : c.proven) SetSireLinePairProven(1, line, 1);
        FoalSheet sheet = MiddleSheet();
        MatingEffects effects;
        // No case expects 9, so a step that returned without writing the code would fail the
        // check.
        uint32_t code = 9;
        // The step takes no generator as an argument; the scripted one answers its draws while
        // this object is in scope, so it has to be made before the call.
        ScriptedRandom random(c.draws);
        ApplyProvenLinePairs(&sheet, &effects, pair_, &code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(sheet.speed, c.speed);
        EXPECT_EQ(sheet.guts2, c.guts2);
        EXPECT_EQ(sheet.temper2, c.temper2);
        EXPECT_EQ(sheet.flexibility1, c.flexibility1);
        ExpectEffects(effects, c.effects);
    }
}

// Two decisions in a row. Too few different parent lines end the test with code 0. Otherwise b, c
// and d choose the pattern: 12, 2, 8 gives pattern 1 and follows 300, while 2, 12, 8 gives pattern
// 2 and follows 304. 4, 2, 10 gives none, and 4, 4, 8 gives pattern 3 with its draws.
TEST_F(FurtherEffects, ThirdGenerationLineTestAndItsAncestorPatterns) {
    // Great-grandparents 300-307 in pair places 6-13, each of a line of its own parent line unless a
    // case joins them. 300 (the sire's sire's sire) weighs 6, 301 weighs 4, 304 (the dam's sire's
    // sire) 1: from the pair list b = 12, c = 2, d = 8.
    for (uint32_t k = 0; k < 8; ++k) pair_[6 + k] = static_cast<uint16_t>(MakeEntry(300 + k, 20000, 20000, 1 + k));
    // The pair list doubles the weights: 300 gives b = 2 * 6 = 12, 304 gives c = 2 * 1 = 2, and
    // 301 is left over as d = 2 * 4 = 8.
    SetFactors(300, 1, 2, 0, 0, 1, 1, 1, 2);
    SetFactors(301, 0, 2, 0, 2, 0);
    SetFactors(304, 1, 0);
    struct Case {
        const char* what;
        uint32_t parentLines[8];
        bool preview;
        uint32_t b, c, d;
        std::vector<uint16_t> draws;
        uint32_t code, pattern;
        Sheet sheet;        // from MiddleSheet with temper1 2
        Effects effects;    // from 0, 50, 50, 5, 5
    };
    // With eight lines and no pattern the last two effects go from 5, 5 to 7, 7, which is the gain
    // of the line test alone. Pattern 1 or 2 on top of eight lines brings them to 12, 10.
    const Case cases[] = {
        {"three parent lines", {10, 10, 10, 11, 11, 11, 12, 12}, false, 0, 0, 0, {}, 0, 9,
         {50, 50, 1, 1, 2, 1, 1, 1, 1, 3, 0}, {0, 50, 50, 3, 5}},
        {"b = 12, c = 2, d = 8 from the pair list: the sire's great-grandsire, eight lines",
         {10, 11, 12, 13, 14, 15, 16, 17}, false, 0, 0, 0, {}, 1, 1,
         {62, 53, 2, 1, 1, 1, 1, 1, 1, 2, 1}, {0, 59, 53, 12, 10}},
        {"the same from the preview, seven lines", {10, 11, 12, 13, 14, 15, 16, 16}, true, 12, 2, 8, {}, 1, 1,
         {59, 54, 2, 1, 1, 1, 1, 1, 1, 2, 1}, {0, 59, 54, 11, 8}},
        {"the dam's great-grandsire", {10, 11, 12, 13, 14, 15, 16, 17}, true, 2, 12, 8, {}, 1, 2,
         {56, 47, 1, 1, 2, 1, 1, 1, 1, 3, 0}, {0, 53, 47, 12, 10}},
        {"small factors", {10, 11, 12, 13, 14, 15, 16, 17}, true, 4, 2, 10, {}, 1, 0,
         {50, 50, 1, 1, 2, 1, 1, 1, 1, 3, 0}, {0, 50, 50, 7, 7}},
        // Pattern 3: 8 swaps of two places (answers 0 keep 300 and 301 first), then for each a coin
        // and a draw per line, the growth type's and the surface's draws where its factors ask.
        {"spread factors: two great-grandparents drawn", {10, 11, 12, 13, 14, 15, 16, 17}, true, 4, 4, 8,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 4, 99, 2, 0, 1, 99, 0, 0, 0, 99, 1, 0, 1,
          0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0},
         1, 3, {54, 48, 2, 1, 1, 1, 1, 3, 1, 2, 1}, {0, 50, 50, 1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the eight lines anew under the parent lines of this case, so that none keeps its
        // parent from the case before.
        for (uint32_t k = 0; k < 8; ++k) MakeLine(1 + k, c.parentLines[k], 0);
        MatingResult preview;
        preview.sireGreatGrandsire = c.b;
        preview.damGreatGrandsire = c.c;
        // The preview holds a total and not d itself, so d is what remains after b and c: 12 + 2 +
        // 8 = 22, and 22 - 12 - 2 = 8.
        preview.greatGrandparentTotal = c.b + c.c + c.d;
        FoalSheet sheet = MiddleSheet();
        // Starts one higher than in MiddleSheet so that a loss shows: patterns 1 and 3 bring it
        // down to 1, the other rows keep 2.
        sheet.temper1 = 2;
        // Tells an untouched field from a written 0. With three parent lines the 9 stays, since
        // the step ends before it looks for a pattern; with small factors the step writes 0.
        sheet.ancestorPattern = 9;
        MatingEffects effects = MiddleEffects();
        uint32_t code = 9;
        ScriptedRandom random(c.draws);
        // A null preview makes the step work out the factors from the pair list. The numbers of
        // the case count only when the preview is passed.
        ApplyThirdGenerationLineTest(&sheet, &effects, pair_, &code, c.preview ? &preview : nullptr);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(sheet.lineVariety, c.code);
        EXPECT_EQ(sheet.ancestorPattern, c.pattern);
        ExpectSheet(sheet, c.sheet);
        ExpectEffects(effects, c.effects);
    }
}

TEST_F(FurtherEffects, APlusFactorBringsGrowthTypeThreeDownToTwo) {
    // However small the step, a plus signed factor leaves a growth type of 3 at 2; a minus lowers it.
    SetFactors(400, 0, 0, 0, 0, 0, 0, 0, 2);
    // The last factor is signed around 1: the 2 of entry 400 is a plus, the 0 of entry 401 a
    // minus.
    SetFactors(401, 0, 0, 0, 0, 0, 0, 0, 0);
    struct Case {
        const char* what;
        // The two steps take different arguments, so each case wraps its call, with the ancestor
        // and the strength already chosen, in one common signature.
        std::function<void(FoalSheet*, MatingEffects*)> step;
        size_t draws;   // the factor steps' draws, all of bound 1 without factors
        uint32_t before, after;
    };
    // A plus ends at 2 from above and from below: 3 comes down to it and 1 goes up to it. The last
    // case starts at 0 with a minus, where an unsigned growth type must stay at 0 and not wrap
    // round.
    const Case cases[] = {
        {"dominant ancestor, plus", [](FoalSheet* s, MatingEffects* e) { ApplyDominantAncestor(s, e, 400, 8); }, 0, 3,
         2},
        {"dominant ancestor, plus from 1", [](FoalSheet* s, MatingEffects* e) { ApplyDominantAncestor(s, e, 400, 6); },
         0, 1, 2},
        {"dominant ancestor, minus", [](FoalSheet* s, MatingEffects* e) { ApplyDominantAncestor(s, e, 401, 7); }, 0,
         3, 2},
        {"ancestor factors, plus", [](FoalSheet* s, MatingEffects* e) { ApplyAncestorFactors(s, e, 400, 3); }, 4, 3,
         2},
        {"ancestor factors, minus at 0", [](FoalSheet* s, MatingEffects* e) { ApplyAncestorFactors(s, e, 401, 1); },
         4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FoalSheet sheet = MiddleSheet();
        sheet.growthType = c.before;
        MatingEffects effects = MiddleEffects();
        // The parentheses matter: they ask for c.draws answers of 0, where braces would mean a
        // list of two values.
        ScriptedRandom random(std::vector<uint16_t>(c.draws, 0));
        c.step(&sheet, &effects);
        EXPECT_EQ(sheet.growthType, c.after);
    }
}

TEST_F(FurtherEffects, DamSireFactors) {
    // The inner call makes entry 202 and passes its id on as the sire of the dam. This replaces
    // the dam's entry from the set-up.
    MakeEntry(kDamEntry, MakeEntry(202));
    struct Case {
        const char* what;
        uint32_t f1, f2, f3, f4, f5, flag;
        std::vector<uint16_t> draws;
        uint32_t applied;
        uint32_t speed, stamina, guts1;
        Effects effects;   // from 0, 50, 50, 5, 5
    };
    // The effect needs F5 and at least one of F2 and F4, and the factors must not add up to more
    // than 6. The flag counts in that sum: 2 + 2 + 2 = 6 still applies, and the same factors with
    // the flag make 7 and do not. Refused cases have no draws.
    const Case cases[] = {
        {"F1, F2 and F5 at 1", 1, 1, 0, 0, 1, 0, {3, 1, 0}, 1, 53, 50, 2, {0, 54, 50, 10, 6}},
        {"F5 at 0", 1, 1, 0, 0, 0, 0, {}, 0, 50, 50, 1, {0, 50, 50, 5, 5}},
        {"neither F2 nor F4", 1, 0, 0, 0, 1, 0, {}, 0, 50, 50, 1, {0, 50, 50, 5, 5}},
        {"stamina by F2, factor total 6", 0, 2, 2, 0, 2, 0, {4, 2, 0}, 1, 54, 56, 3, {0, 55, 56, 10, 6}},
        {"factor total 7 is too much", 0, 2, 2, 0, 2, 1, {}, 0, 50, 50, 1, {0, 50, 50, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets all the factors of 202 again for each case, the flag included, so nothing carries
        // over.
        SetFactors(202, c.f1, c.f2, c.f3, c.f4, c.f5, 0, c.flag);
        FoalSheet sheet = MiddleSheet();
        MatingEffects effects = MiddleEffects();
        ScriptedRandom random(c.draws);
        EXPECT_EQ(ApplyDamSireFactors(&sheet, &effects, mare_), c.applied);
        EXPECT_EQ(sheet.speed, c.speed);
        EXPECT_EQ(sheet.stamina, c.stamina);
        EXPECT_EQ(sheet.guts1, c.guts1);
        ExpectEffects(effects, c.effects);
    }
}

TEST_F(FurtherEffects, PlainParentsLetTheGrandsiresFactorsThrough) {
    // The sire by 201 out of 203 (by 207), the dam out of 204: none of the four has a factor.
    MakeEntry(kSireEntry, MakeEntry(201), MakeEntry(203, MakeEntry(207)));
    // The arguments of MakeEntry are the entry, its sire and its dam. 202 stays out of the
    // condition; it is the dams 203 and 204 that must be plain along with the two parents.
    MakeEntry(kDamEntry, MakeEntry(202), MakeEntry(204));
    SetFactors(201, 1, 1, 0, 1, 1, 1, 1, 2);
    SetFactors(207, 0, 1, 0, 0, 0, 0, 0, 0);
    struct Case {
        const char* what;
        uint32_t lineTest, damSire;
        uint32_t damFactor1;
        std::vector<uint16_t> draws;
        Sheet sheet;       // from MiddleSheet
        Effects effects;   // from 0, 50, 50, 5, 5
    };
    // In the first case 201 takes the draws 6, 3, 1, 1 and 207 takes 1, 1, 0, 0. Speed is 50 + 6 +
    // 1 = 57 and stamina 50 + 3 - 1 + 1 - 0 = 53. Guts1 goes from 1 to 3, one point by the draw
    // and one that comes even when all draws are 0. The growth type falls from 3 to 2 by the plus
    // of 201 and to 1 by the minus of 207.
    const Case cases[] = {
        // 201 with k = 3: speed R(7), stamina + R(4) - R(4), guts1 + R(2); then 207 with k = 1.
        {"the line-test flag", 1, 0, 0, {6, 3, 1, 1, 1, 1, 0, 0},
         {57, 53, 3, 1, 2, 1, 1, 2, 1, 1, 1}, {0, 53, 51, 5, 9}},
        {"the dam-sire flag", 0, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0},
         {50, 50, 2, 1, 2, 1, 1, 2, 1, 1, 1}, {0, 53, 51, 5, 9}},
        {"no flag", 0, 0, 0, {}, {50, 50, 1, 1, 1, 1, 1, 1, 1, 3, 0}, {0, 50, 50, 5, 5}},
        {"a dam with a factor", 1, 1, 1, {}, {50, 50, 1, 1, 1, 1, 1, 1, 1, 3, 0}, {0, 50, 50, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written in each case, as the factor of the last one would otherwise stay on the dam. One
        // factor on her stops the effect even with both flags set.
        SetFactors(kDamEntry, c.damFactor1, 0);
        FoalSheet sheet = MiddleSheet();
        MatingEffects effects = MiddleEffects();
        ScriptedRandom random(c.draws);
        ApplyPlainParentsEffect(&sheet, &effects, Sire(), Dam(), c.lineTest, c.damSire);
        ExpectSheet(sheet, c.sheet);
        ExpectEffects(effects, c.effects);
    }
}

// Only zero or not zero counts, not the size: the first factor adds 1 to the class and the second
// adds 2, so (1, 2) is 1 + 2 = 3.
TEST_F(FurtherEffects, FactorPairClasses) {
    EXPECT_EQ(ClassifyFactorPair(0, 0), 0u);
    EXPECT_EQ(ClassifyFactorPair(2, 0), 1u);
    EXPECT_EQ(ClassifyFactorPair(0, 1), 2u);
    EXPECT_EQ(ClassifyFactorPair(1, 2), 3u);
}

TEST_F(FurtherEffects, SireWithTheDamsSire) {
    MakeEntry(kDamEntry, MakeEntry(202));
    struct Case {
        const char* what;
        uint32_t sireF1, sireF2, sireF4, damSireF1, damSireF2, damSireF4;
        uint32_t flag;
        uint32_t startSpeed;
        std::vector<uint16_t> draws;   // stamina up and down, then the class's own
        Sheet sheet;                   // from MiddleSheet at the start speed
        Effects effects;               // from 0, 50, 50, 5, 5
    };
    // The class comes from F1 and F2 of each side. The first two draws move stamina up and down in
    // all cases; the clash rows answer 1 and 1, which cancel and leave it at 50. A set flag takes
    // one more draw in the first two classes, while for speed on both sides it saves the trait
    // parts.
    const Case cases[] = {
        {"a side without factors, no flag", 1, 0, 0, 0, 0, 0, 0, 50, {0, 0}, {50, 50, 1, 1, 1, 1, 1, 1, 1, 3, 0},
         {0, 50, 47, 5, 5}},
        {"a side without factors, a flag", 1, 0, 0, 0, 0, 0, 1, 50, {0, 0, 0}, {50, 50, 1, 1, 1, 1, 1, 1, 1, 3, 0},
         {0, 50, 47, 6, 6}},
        // Speed on one side, stamina on the other: 4 points of factors. The sheet's speed does not go
        // below 1, worked out signed.
        {"a clash, no flag", 2, 0, 0, 0, 2, 0, 0, 2, {1, 1, 3}, {1, 50, 1, 1, 1, 1, 1, 1, 1, 3, 0},
         {0, 48, 50, 3, 5}},
        {"a clash, a flag", 2, 0, 1, 0, 2, 2, 1, 2, {0, 0, 1, 3}, {1, 50, 1, 1, 1, 1, 1, 3, 1, 3, 0},
         {0, 50, 50, 5, 8}},
        // Speed on both sides: without a flag the missing fitness factors cost trait parts.
        {"both speed, no flag", 1, 0, 1, 1, 0, 0, 0, 50, {0, 1, 1, 1}, {51, 47, 0, 1, 1, 1, 0, 0, 0, 3, 0},
         {0, 51, 44, 5, 5}},
        {"both speed, a flag", 1, 0, 0, 1, 0, 0, 1, 50, {0, 1, 1}, {51, 47, 1, 1, 1, 1, 1, 1, 1, 3, 0},
         {0, 51, 44, 8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFactors(kSireEntry, c.sireF1, c.sireF2, 0, c.sireF4);
        SetFactors(202, c.damSireF1, c.damSireF2, 0, c.damSireF4);
        FoalSheet sheet = MiddleSheet();
        // The clash cases start at speed 2, low enough for their loss to reach the floor of 1.
        sheet.speed = c.startSpeed;
        MatingEffects effects = MiddleEffects();
        ScriptedRandom random(c.draws);
        // Only the first of the two closing arguments varies here; the second stays 0.
        ApplySireDamSireCombination(&sheet, &effects, Sire(), Dam(), c.flag, 0);
        ExpectSheet(sheet, c.sheet);
        ExpectEffects(effects, c.effects);
    }
}

TEST_F(FurtherEffects, SpecialCombinationsFirstMatch) {
    MakeLine(1, kSireLineNone, 0);
    SetRegistryLine(kSireEntry, 1);
    MakeStallion(1, kFurtherRanch);   // a second stallion of line 1, pensioned unless a case keeps him
    SetStallionRegistryId(1, MakeEntry(110, 20000, 20000, 1));
    const uint32_t s = GetStallionAbilityId(stallion_), m = GetBroodmareAbilityId(mare_);
    struct Look {
        // The looks that the combinations compare, written to the abilities of both parents before
        // each case.
        uint32_t temper2, flexibility2, guts1, coat;
    };
    struct Case {
        const char* what;
        uint32_t fee, age, mareValue;
        Look stallion, mare;
        bool otherStallionActive;
        std::vector<uint16_t> draws;
        uint32_t code;
        Sheet sheet;       // from MiddleSheet
        Effects effects;   // from 0, 50, 50, 5, 5
    };
    const Look plain = {0, 1, 1, kCoatBay};
    // In combinations 1 to 3 the three draws each add 1 plus the answer to guts1, temper2 and
    // guts2. Answers 0, 1, 0 thus turn 1, 1, 1 into 2, 3, 2. Combinations 4 and 5 add 5 plus the
    // first draw to speed: 50 + 5 + 5 = 60 and 50 + 5 + 0 = 55.
    const Case cases[] = {
        {"1: a valuable mare of temper to a cheap stallion", 100, 10, 10000, plain, {2, 1, 1, kCoatBay}, false,
         {0, 1, 0}, 1, {50, 50, 2, 2, 1, 3, 1, 1, 1, 3, 0}, {0, 50, 50, 5, 7}},
        {"2: a stallion of 23, the only one of his line", 500, 23, 5000, plain, plain, false, {1, 1, 1}, 2,
         {50, 50, 3, 3, 1, 3, 1, 1, 1, 3, 0}, {0, 50, 50, 5, 7}},
        {"2 fails: another stallion of the line stands", 500, 23, 5000, plain, plain, true, {}, 0,
         {50, 50, 1, 1, 1, 1, 1, 1, 1, 3, 0}, {0, 50, 50, 5, 5}},
        {"3: both of temper 3, cheap and plain", 200, 10, 1000, {3, 1, 1, kCoatBay}, {3, 1, 1, kCoatBay}, false,
         {0, 0, 0}, 3, {50, 50, 2, 2, 1, 2, 1, 1, 1, 3, 0}, {0, 50, 50, 5, 7}},
        {"4: supple greys without guts", 500, 10, 5000, {0, 2, 0, kCoatGreyMid}, {0, 3, 0, kCoatWhite}, false,
         {5, 1, 0, 0}, 4, {60, 50, 0, 1, 1, 1, 2, 3, 1, 3, 0}, {0, 60, 50, 5, 6}},
        {"5: stiff dark horses of guts", 500, 10, 5000, {0, 0, 3, kCoatBlack}, {0, 1, 3, kCoatDarkBay}, false,
         {0, 0, 1, 1}, 5, {55, 50, 3, 1, 1, 1, 3, 0, 1, 3, 0}, {0, 60, 50, 5, 6}},
        {"none", 500, 10, 5000, {0, 2, 0, kCoatGreyMid}, {0, 1, 0, kCoatGreyMid}, false, {}, 0,
         {50, 50, 1, 1, 1, 1, 1, 1, 1, 3, 0}, {0, 50, 50, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStallionStudFee(stallion_, c.fee);
        SetStallionAge(stallion_, c.age);
        // The mare's value is stored in hundreds, so a value of 10000 becomes code 100.
        SetBroodmareValueCode(mare_, c.mareValue / 100);
        SetStallionState(1, c.otherStallionActive ? 0 : 2);
        for (const auto& [ability, look] : {std::pair{s, c.stallion}, std::pair{m, c.mare}}) {
            SetAbilityTemper2(ability, look.temper2);
            SetAbilityFlexibility2(ability, look.flexibility2);
            SetAbilityGuts1(ability, look.guts1);
            SetAbilityCoatColour(ability, look.coat);
        }
        FoalSheet sheet = MiddleSheet();
        MatingEffects effects = MiddleEffects();
        ScriptedRandom random(c.draws);
        // The closing 1 lets the combinations apply without a look at who owns a foal; the birth
        // test below passes 0.
        EXPECT_EQ(ApplySpecialCombinations(&sheet, &effects, Sire(), Dam(), 1), c.code);
        ExpectSheet(sheet, c.sheet);
        ExpectEffects(effects, c.effects);
    }
}

TEST_F(FurtherEffects, AtBirthOnlyThePlayersFoalsTakeASpecialCombination) {
    // Combination 1 fits; the foal is young horse 7.
    SetStallionStudFee(stallion_, 100);
    SetBroodmareValueCode(mare_, 100);
    // With the fee of 100 and value code 100, that is 10000, this completes combination 1. Only
    // the owner is left to decide the outcome.
    SetAbilityTemper2(GetBroodmareAbilityId(mare_), 2);
    MakeYoungHorse(7, kFurtherRanch, 0, 0, kOwnerCount);
    for (uint32_t owner : {kOwnerCount, 3u, kOwnerPlayer}) {
        SCOPED_TRACE(owner);
        SetYoungHorseOwner(7, owner);
        FoalSheet sheet = MiddleSheet();
        // At birth the step finds the owner through this id, so the sheet has to name the horse
        // whose owner was just set.
        sheet.youngHorseId = 7;
        MatingEffects effects = MiddleEffects();
        const bool players = owner == kOwnerPlayer;
        // For other owners the script is empty: the step has to turn them away before it draws.
        ScriptedRandom random(players ? std::vector<uint16_t>{0, 0, 0} : std::vector<uint16_t>{});
        EXPECT_EQ(ApplySpecialCombinations(&sheet, &effects, Sire(), Dam(), 0), players ? 1u : 0u);
        EXPECT_EQ(effects.potential, players ? 7u : 5u);
    }
}

TEST_F(FurtherEffects, ManagerTurnsPotentialIntoSpeed) {
    struct Case {
        const char* what;
        uint32_t ranch, person, skill2;
        uint32_t soundness, potential;
        std::vector<uint16_t> draws;   // one chance per step
        uint32_t speed;
    };
    // The chance is five times the soundness, held between 20 and 80 percent: 2 gives 20, 5 gives
    // 25 and 20 gives 80. Each full 4 points of potential bring one draw, and a hit adds 3 to
    // speed. Skill 10 lifts 5 to 8 and so brings two draws. Without a person 7 stays 7 and brings
    // one.
    const Case cases[] = {
        {"soundness 2: 20 percent", kFurtherRanch, 0, 7, 2, 8, {19, 20}, 53},
        {"soundness 5: 25 percent, skill 10 adds 3 to the potential", kFurtherRanch, 0, 10, 5, 5, {24, 25}, 53},
        {"soundness 20: 80 percent", kFurtherRanch, 0, 0, 20, 8, {79, 80}, 53},
        {"soundness 10: 50 percent", kFurtherRanch, 0, 0, 10, 4, {49}, 53},
        {"a ranch without its person", kFurtherRanch, kRanchPersonCount, 10, 5, 7, {0}, 53},
        {"no ranch", kRanchCount, 0, 10, 5, 3, {}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRanchPerson(kFurtherRanch, c.person);
        SetRanchPersonSkill2(0, c.skill2);
        FoalSheet sheet = MiddleSheet();
        MatingEffects effects;
        effects.soundness = c.soundness;
        effects.potential = c.potential;
        ScriptedRandom random(c.draws);
        ApplyManagerEffect(&sheet, &effects, c.ranch);
        // Checks the number of draws as well as their bound of 100. For the case without a ranch
        // it proves that nothing was drawn.
        EXPECT_EQ(random.Bounds(), std::vector<uint16_t>(c.draws.size(), 100));
        EXPECT_EQ(sheet.speed, c.speed);
    }
}

TEST_F(FurtherEffects, InbreedingRisks) {
    struct Case {
        const char* what;
        uint32_t inbreeding;
        std::vector<uint16_t> draws;
        uint32_t traits;          // each of the six parts
        uint32_t growthReserve;
        uint32_t runnerCodes[3];  // C, A, B
        uint32_t speed;
    };
    // Six trait chances, the reserve's, three runner codes', the speed's; each hit draws its amount.
    const Case cases[] = {
        {"inbreeding 0 never hits", 0, std::vector<uint16_t>(11, 0), 2, 25, {0, 0, 0}, 3},
        {"inbreeding 7 hits below 70", 7, {69, 1, 69, 1, 69, 1, 69, 1, 69, 1, 69, 1, 69, 0, 69, 69, 69, 1, 69, 5},
         0, 30, {0, 2, 0}, 1},
        {"inbreeding 7 misses at 70", 7, std::vector<uint16_t>(11, 70), 2, 25, {0, 0, 0}, 3},
        {"two runner codes leave one", 5, {50, 50, 50, 50, 50, 50, 50, 49, 50, 49, 2, 50}, 2, 25, {0, 0, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FoalSheet sheet;
        sheet.guts2 = sheet.temper2 = sheet.flexibility1 = sheet.health2 = sheet.guts1 = sheet.temper1 = 2;
        sheet.growthReserve = 25;
        sheet.speed = 3;
        MatingEffects effects;
        effects.inbreeding = c.inbreeding;
        ScriptedRandom random(c.draws);
        ApplyInbreedingRisks(&sheet, &effects);
        // The six parts start at the same value and take the same answers in each case, so one
        // expected number serves them all.
        for (uint32_t part : {sheet.guts2, sheet.temper2, sheet.flexibility1, sheet.health2, sheet.guts1, sheet.temper1})
            EXPECT_EQ(part, c.traits);
        EXPECT_EQ(sheet.growthReserve, c.growthReserve);
        EXPECT_EQ(sheet.runnerCodeC, c.runnerCodes[0]);
        EXPECT_EQ(sheet.runnerCodeA, c.runnerCodes[1]);
        EXPECT_EQ(sheet.runnerCodeB, c.runnerCodes[2]);
        EXPECT_EQ(sheet.speed, c.speed);
    }
}

}  // namespace
