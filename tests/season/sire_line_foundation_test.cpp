// New sire lines, branches, profiles and the pruning of the studbook on small hand-made studbooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "season/sire_line_foundation.h"
#include "season/year_end_lists.h"
#include "tests/database/world11_fixture.h"

namespace {

class SireLines : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        for (uint32_t line = 0; line < kSireLineNone; ++line) SetSireLineNameCode(line, reinterpret_cast<const uint8_t*>(""));
        for (uint32_t p = 0; p < 1000; ++p) ClearPedigreeProfile(p);
        SetSireLineName(0, "ネモト");
        SetSireLineParent(0, 0);
        SetAutoAdvanceWeeks(10);
        AllocChronicle();
        ResetChronicle();
    }
    void TearDown() override {
        FreeChronicle();
        World::TearDown();
    }
    static uint32_t Entry(uint32_t id, uint32_t sire = kRegistryNone, uint32_t dam = kRegistryNone, uint32_t sex = 0) {
        ClearRegistryEntry(id);
        SetCreatedName(id, ("ウマ" + std::to_string(id)).c_str());
        SetRegistryNameWord(id, 0, kCreatedNameFirstId + id);
        SetRegistryLine(id, 0);
        SetRegistrySire(id, sire);
        SetRegistryDam(id, dam);
        SetRegistrySex(id, sex);
        return id;
    }
    uint32_t Stallion(uint32_t id, uint32_t entry, uint32_t age = 10) {
        MakeStallion(id, 3);
        SetStallionRegistryId(id, entry);
        SetStallionAge(id, age);
        return id;
    }
    static void Name(uint32_t line) {
        SetSireLineName(line, ("セン" + std::to_string(line)).c_str());
        SetSireLineParent(line, line);
    }
};

TEST_F(SireLines, TheShareOfABranchIsItsSumsAgainstTheRegion) {
    EXPECT_EQ(ComputeLineSharePerMille(0, 500000, 300, 2900, 4, 20000, 30), 13u);
    EXPECT_EQ(ComputeLineSharePerMille(0, 0, 0, 0, 4, 20000, 30), 0u);
    EXPECT_EQ(ComputeLineSharePerMille(3, 500000, 300, 2900, 4, 20000, 30), 0u);
    // Whole-region sums that pass 32 bits still give the share.
    EXPECT_EQ(ComputeLineSharePerMille(0, 4000000000u, 0, 0, 0, 4000000000u, 0), 1000u);
}

TEST_F(SireLines, ANewLinesTraitsComeFromItsFoundersPedigree) {
    struct Case {
        uint32_t f1, f2, f3, sireFactor, kind, flagA;
    };
    // T = founder's factors x 4 + sire's x 3: 15 gives flag A, 14 does not.
    const Case cases[] = {{2, 0, 1, 1, 1, 1}, {0, 2, 1, 1, 2, 1}, {2, 2, 0, 0, 0, 1}, {2, 0, 0, 2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f1 * 100 + c.f2 * 10 + c.sireFactor);
        const uint32_t sire = Entry(10), dam = Entry(11, kRegistryNone, kRegistryNone, 1), founder = Entry(12, sire, dam);
        SetRegistryFactor1(founder, c.f1);
        SetRegistryFactor2(founder, c.f2);
        SetRegistryFactor3(founder, c.f3);
        SetRegistryFactor1(sire, c.sireFactor);
        SetNewLineTraits(5, founder);
        EXPECT_EQ(GetSireLineKind(5), c.kind);
        EXPECT_EQ(GetSireLineFlagA(5), c.flagA);
        EXPECT_EQ(GetSireLineFlagB(5), 1u);   // nothing on the dam's side
        SetRegistryFactor1(dam, 2);            // 3 x 3 on the dam's side outweighs half of T
        SetRegistryFactor2(dam, 1);
        SetNewLineTraits(5, founder);
        EXPECT_EQ(GetSireLineFlagB(5), 0u);
    }
    // Parents' lines that both carry flag A pass it on whatever T is.
    Name(1);
    SetSireLineFlagA(1, 1);
    const uint32_t sire = Entry(10), dam = Entry(11, kRegistryNone, kRegistryNone, 1), founder = Entry(12, sire, dam);
    SetRegistryLine(sire, 1);
    SetRegistryLine(dam, 1);
    SetNewLineTraits(5, founder);
    EXPECT_EQ(GetSireLineFlagA(5), 1u);
}

TEST_F(SireLines, ProvenPairsGoToTheBestDamLinesOrToThreeAtRandom) {
    for (uint32_t line = 1; line <= 5; ++line) Name(line);
    // Line 5 has its ten pairs already.
    for (uint32_t other = 20; other < 30; ++other) SetSireLinePairProven(5, other, 1);
    uint32_t counters[kSireLineNone] = {};
    counters[1] = 45;
    counters[2] = 40;
    counters[3] = 31;
    counters[4] = 29;
    counters[5] = 50;
    PairProvenLines(9, 0, 0, counters);
    for (uint32_t line = 1; line <= 5; ++line) {
        SCOPED_TRACE(line);
        const bool paired = line <= 3;
        EXPECT_EQ(IsSireLinePairProven(9, line) != 0, paired);
        EXPECT_EQ(IsSireLinePairProven(line, 9) != 0, paired);
    }
    EXPECT_EQ(CountProvenPairs(9), 3u);

    // No counter of 30: three lines at random, never the parent lines.
    uint32_t low[kSireLineNone] = {};
    low[1] = 29;
    PairProvenLines(8, 1, 2, low);
    EXPECT_EQ(CountProvenPairs(8), 3u);
    EXPECT_EQ(IsSireLinePairProven(8, 1), 0);
    EXPECT_EQ(IsSireLinePairProven(8, 2), 0);
    EXPECT_EQ(IsSireLinePairProven(8, 8), 0);
    // Fewer candidates than three: each of them.
    for (uint32_t line = 3; line <= 5; ++line) SetSireLineNameCode(line, reinterpret_cast<const uint8_t*>(""));
    PairProvenLines(7, 1, 0, low);   // lines 0-2 are left, 0 and 1 are the parent lines
    EXPECT_EQ(CountProvenPairs(7), 1u);
    EXPECT_NE(IsSireLinePairProven(7, 2), 0);
}

TEST_F(SireLines, BranchesNumberTheMaleLineAndStopOnACircle) {
    const uint32_t head = Entry(1), son = Entry(2, head), daughter = Entry(3, head, kRegistryNone, 1);
    const uint32_t grandson = Entry(4, son), unrelated = Entry(5);
    Stallion(0, son);
    SetRegistryLineBranch(head, 9);
    SetRegistryLineBranch(unrelated, 1);
    Stallion(1, unrelated);
    BuildBranchTables();
    EXPECT_EQ(FindFreeBranch(), 2u);
    StartBranch(head);
    FreeBranchTables();
    EXPECT_EQ(GetRegistryLineBranch(head), 0u);
    EXPECT_EQ(GetRegistryLineBranch(daughter), 0u);
    EXPECT_EQ(GetRegistryLineBranch(son), 2u);   // a stallion at stud below no branch starts one
    EXPECT_EQ(GetRegistryLineBranch(grandson), 2u);

    // Links from a damaged save that run in a circle end the walk.
    SetRegistrySire(head, grandson);
    BuildBranchTables();
    StartBranch(head);
    FreeBranchTables();
    EXPECT_NE(GetRegistryLineBranch(son), 0u);
    EXPECT_EQ(GetRegistryLineBranch(grandson), GetRegistryLineBranch(son));

    BuildBranchTables();
    for (uint32_t b = 1; b < kBranchCount; ++b) MarkBranchUsed(b);
    EXPECT_EQ(FindFreeBranch(), 0u);
    FreeBranchTables();
}

TEST_F(SireLines, AQualifyingBranchFoundsALineFromItsOldestHead) {
    // Branch 7: a head of age 20 and three sons at stud with earnings, under line 0.
    const uint32_t root = Entry(1), head = Entry(2, root);
    const uint32_t dam = Entry(20, kRegistryNone, kRegistryNone, 1);
    Name(3);
    SetRegistryLine(dam, 3);
    SetRegistryLineBranch(head, 7);
    Stallion(0, head, 20);
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t e = Entry(3 + k, head, dam);
        SetRegistryLineBranch(e, 7);
        Stallion(1 + k, e, 8);
        SetStallionEarningsMain(1 + k, 20000);
        SetStallionBigWins(1 + k, 1);
    }
    const uint32_t daughter = Entry(9, head, kRegistryNone, 1);
    SetRegistryLineBranch(daughter, 7);
    SetSireLinePrize(0, 0, 500000);
    FoundNewSireLine();
    const uint32_t d = 1;   // the first free line
    EXPECT_FALSE(IsSireLineFree(d));
    EXPECT_STREQ(GetSireLineName(d), GetStallionName(0));
    EXPECT_EQ(GetSireLineParent(d), 0u);
    for (uint32_t e : {head, 3u, 4u, 5u, daughter}) EXPECT_EQ(GetRegistryLine(e), d) << e;
    EXPECT_EQ(GetRegistryLine(root), 0u);
    EXPECT_NE(IsSireLinePairProven(d, 3), 0);   // 3 x 15 from the sons' dam line
    EXPECT_LT(GetRegistryProfileId(head), 1000u);
    EXPECT_EQ(GetRegistryLineBranch(head), 0u);
    EXPECT_NE(GetRegistryLineBranch(3), 0u);   // each son at stud heads a branch of its own now
    EXPECT_EQ(CountChronicleEntries(), 1u);

    // All lines in use: nothing is founded and no profile made.
    for (uint32_t line = 0; line < kSireLineNone; ++line)
        if (IsSireLineFree(line)) Name(line);
    const uint32_t profiles = FindFreePedigreeProfile();
    FoundNewSireLine();
    EXPECT_EQ(FindFreePedigreeProfile(), profiles);
}

TEST_F(SireLines, PruningKeepsTheLivingAndThreeGenerationsAboveThem) {
    // A mare's line: parents 2, 3; grandparent 4 (sire of 2); great-grandparent 5 (sire of 4) with
    // a profile; 6 (sire of 5) goes, and so does 7 with its profile.
    const uint32_t g3 = Entry(6), ggp = Entry(5, g3), gp = Entry(4, ggp), sire = Entry(2, gp);
    const uint32_t dam = Entry(3, kRegistryNone, kRegistryNone, 1), mare = Entry(1, sire, dam, 1);
    const uint32_t lost = Entry(7);
    SetPedigreeProfileFree(10, 0);
    SetRegistryProfileId(ggp, 10);
    SetPedigreeProfileFree(11, 0);
    SetRegistryProfileId(lost, 11);
    MakeBroodmare(0, 3);
    SetBroodmareRegistryId(0, mare);
    PruneRegistry();
    for (uint32_t e : {mare, sire, dam, gp, ggp}) EXPECT_FALSE(IsRegistrySlotFree(e)) << e;
    EXPECT_TRUE(IsRegistrySlotFree(g3));
    EXPECT_TRUE(IsRegistrySlotFree(lost));
    EXPECT_EQ(GetRegistryProfileId(ggp), 10u);
    EXPECT_FALSE(IsPedigreeProfileFree(10));
    EXPECT_TRUE(IsPedigreeProfileFree(11));
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (IsRegistrySlotFree(id)) continue;
        for (uint32_t link : {GetRegistrySire(id), GetRegistryDam(id)})
            EXPECT_TRUE(link >= kRegistryNone || !IsRegistrySlotFree(link)) << id;
    }
}

TEST_F(SireLines, PensionedStockSettlesEvenUnderAutomaticAdvanceAndIsListedOnce) {
    const uint32_t head = Entry(2, Entry(1)), son = Entry(3, head);
    SetRegistryLineBranch(head, 4);
    SetRegistryLineBranch(son, 4);
    Stallion(0, head);
    SetStallionState(0, 2);
    Stallion(1, son);
    MakeBroodmare(0, 41);
    SetBroodmareBreedingState(0, 2);
    SetActivityMode(0);
    uint16_t list[kStallionNone + 1];
    EXPECT_EQ(FindStallions(0x80800000u, IsNewlyPensionedStallion, list), 1u);
    ShowYearEndLists();
    EXPECT_EQ(GetActivityMode(), 0u);   // no list opened
    EXPECT_EQ(GetStallionState(0), 1u);
    EXPECT_EQ(GetBroodmareBreedingState(0), 1u);
    EXPECT_EQ(FindStallions(0x80800000u, IsNewlyPensionedStallion, list), 0u);
    // The pensioned head hands its branch on: its son at stud starts one of his own.
    EXPECT_EQ(GetRegistryLineBranch(head), 0u);
    EXPECT_NE(GetRegistryLineBranch(son), 0u);
    EXPECT_NE(GetRegistryLineBranch(son), 4u);
}

}  // namespace
