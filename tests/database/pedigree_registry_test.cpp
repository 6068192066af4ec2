// The pedigree registry and profiles: field rules, ancestor lists, blood shares, inbreeding,
// crosses and factor sums on small crafted pedigrees.
#include <gtest/gtest.h>

#include "database/entities/broodmare.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "tests/database/breeding_fixture.h"

namespace {

using breeding_test::BreedingWorld;

class Pedigree : public BreedingWorld {
protected:
    // Registry entries need a name word to count as used.
    void SetUp() override {
        BreedingWorld::SetUp();
        LoadDictionary(breeding_test::MakePlainDictionary(10));
    }

    // Registers horse `id` with its parents (20000 for none) and sex; a name marks it used.
    void Horse(uint32_t id, uint32_t sire, uint32_t dam, uint32_t sex) {
        ClearRegistryEntry(id);
        SetRegistryNameWord(id, 0, 0);
        SetRegistrySire(id, sire);
        SetRegistryDam(id, dam);
        SetRegistrySex(id, sex);
    }
    void Stallion(uint32_t stallion, uint32_t registry) {
        ClearStallion(stallion);
        SetStallionAbilityId(stallion, stallion);
        SetStallionRegistryId(stallion, registry);
    }
    void Mare(uint32_t mare, uint32_t registry) {
        ClearBroodmare(mare);
        SetBroodmareAbilityId(mare, 100 + mare);
        SetBroodmareRegistryId(mare, registry);
    }
};

TEST_F(Pedigree, RegistryFieldRules) {
    EXPECT_EQ(GetRegistrySignedFactor(20000), 1u);
    EXPECT_EQ(GetRegistryProfileId(20000), 1000u);
    EXPECT_EQ(GetRegistryLine(20000), 100u);
    EXPECT_EQ(GetRegistrySire(20000), 20000u);
    SetRegistryFactor3(5, 3);
    EXPECT_EQ(GetRegistryFactor3(5), 0u);
    EXPECT_EQ(AddRegistryFactor3(5, 5), 2u);
    EXPECT_EQ(AddRegistryFactorFlag(5, 4), 1u);
    EXPECT_EQ(ReduceRegistrySignedFactor(5, 3), 0u);
    EXPECT_EQ(AddRegistrySignedFactor(20000, 1), 1u);
    SetRegistryForeignName(5, 7);
    EXPECT_EQ(GetRegistryForeignName(5), 1u);
    // Neighbouring fields of the word stay as they were.
    EXPECT_EQ(GetRegistryFactor2(5), 0u);
    EXPECT_EQ(GetRegistryFactor4(5), 0u);
    EXPECT_EQ(GetRegistryLine(5), 100u);

    Horse(0, 20000, 20000, 0);
    Horse(1, 20000, 20000, 0);
    Horse(3, 20000, 20000, 0);
    EXPECT_EQ(FindFreeRegistryId(), 2u);
    EXPECT_TRUE(IsRegistrySlotFree(20000));
}

TEST_F(Pedigree, AncestorListsPlaceParentsAt2kPlus2And2kPlus3) {
    // Horse i (1-30) has sire 2i + 1 and dam 2i + 2 up to the fourth generation: every position
    // of the deep list of the foal of 1 and 2 is then its own id.
    for (uint32_t i = 1; i <= 30; ++i) {
        const bool hasParents = i <= 14;
        Horse(i, hasParents ? 2 * i + 1 : 20000, hasParents ? 2 * i + 2 : 20000, (i & 1) ? 0 : 1);
    }
    uint16_t list[30];
    ASSERT_EQ(BuildAncestorList(1, 2, list, 1), 30u);
    for (uint32_t p = 0; p < 30; ++p) EXPECT_EQ(list[p], p + 1) << p;
    for (uint32_t k = 0; k < 14; ++k) {
        EXPECT_EQ(list[2 * k + 2], GetRegistrySire(list[k]));
        EXPECT_EQ(list[2 * k + 3], GetRegistryDam(list[k]));
    }
    uint16_t untouched[14];
    for (uint16_t& u : untouched) u = 77;
    EXPECT_EQ(BuildAncestorList(1, 20000, untouched, 0), 0u);
    EXPECT_EQ(untouched[0], 77u);
    EXPECT_EQ(BuildAncestorList(1, 2, untouched, 2), 0u);
    // Parents without parents of their own give none further up.
    uint16_t shortList[14];
    ASSERT_EQ(BuildAncestorList(20, 21, shortList, 0), 14u);
    for (uint32_t p = 2; p < 14; ++p) EXPECT_EQ(shortList[p], 20000u);
}

TEST(BloodShare, EachPlaceCountsTenThousandOverTwoToTheGeneration) {
    // One ancestor in two places of the sires' positions: the share is the sum of both places.
    struct Case {
        uint32_t first, second;   // positions
        uint32_t share;
    };
    const Case cases[] = {
        {0, 2, 5000 + 2500}, {2, 6, 2500 + 1250}, {6, 14, 1250 + 625}, {8, 12, 1250 + 1250}, {14, 28, 625 + 625},
    };
    for (const Case& c : cases) {
        uint16_t list[30];
        for (uint16_t& e : list) e = 20000;
        list[c.first] = 9;
        list[c.second] = 9;
        EXPECT_EQ(GetAncestorBloodShare(list, 9, 0, 1), c.share) << c.first << "/" << c.second;
        EXPECT_EQ(GetAncestorBloodShare(list, 9, 1, 1), 0u);
        EXPECT_EQ(GetMaxInbreedingShare(list, 1), c.share);
    }
    uint16_t list[30];
    for (uint16_t& e : list) e = 20000;
    list[2] = 9;   // a grandsire standing once
    EXPECT_EQ(GetAncestorBloodShare(list, 9, 0, 1), 0u);
    list[14] = 9;   // the fourth generation counts only in a deep list
    EXPECT_EQ(GetAncestorBloodShare(list, 9, 0, 0), 0u);
    EXPECT_EQ(GetAncestorBloodShare(list, 9, 0, 1), 2500u + 625u);
    EXPECT_EQ(GetAncestorBloodShare(list, 20000, 0, 1), 0u);
}

// Stallion 0 (registry 10) is by 20 out of 21; mare 0 (registry 11) is by 22 out of 23, and 22 is
// by 20: ancestor 20 is the foal's grandsire and, on the dam's side, its great-grandsire.
TEST_F(Pedigree, InbreedingOnACraftedPedigree) {
    Horse(20, 20000, 20000, 0);
    Horse(21, 20000, 20000, 1);
    Horse(24, 20000, 20000, 1);
    Horse(22, 20, 24, 0);
    Horse(23, 20000, 20000, 1);
    Horse(10, 20, 21, 0);
    Horse(11, 22, 23, 1);
    Stallion(0, 10);
    Mare(0, 11);

    EXPECT_TRUE(HasCommonAncestor(0, 0));
    uint16_t foal[30];
    ASSERT_EQ(BuildAncestorList(10, 11, foal, 1), 30u);
    // 20 stands at position 2 (generation 2) and position 10 (generation 3): 2500 + 1250.
    EXPECT_EQ(foal[2], 20u);
    EXPECT_EQ(foal[10], 20u);
    EXPECT_EQ(GetMatingInbreedingShare(foal), 3750u);
    EXPECT_EQ(GetMaxInbreedingShare(foal, 1), 3750u);
    EXPECT_EQ(FindCross2x3Ancestor(0, 0), 20u);
    EXPECT_EQ(FindCross3x4Ancestor(0, 0), 20000u);

    // With the mare's line cleared of 20 the pedigrees share nothing but missing ancestors.
    SetRegistrySire(22, 20000);
    EXPECT_FALSE(HasCommonAncestor(0, 0));
    ASSERT_EQ(BuildAncestorList(10, 11, foal, 1), 30u);
    EXPECT_EQ(GetMatingInbreedingShare(foal), 0u);
    EXPECT_EQ(FindCross2x3Ancestor(0, 0), 20000u);
}

// 30 is the stallion's paternal grandsire (the foal's generation 3) and the sire of the mare's
// paternal grandsire (generation 4); every dam is 40.
TEST_F(Pedigree, ThreeByFourCross) {
    Horse(40, 20000, 20000, 1);
    Horse(30, 20000, 20000, 0);
    Horse(12, 30, 40, 0);
    Horse(10, 12, 40, 0);
    Horse(15, 30, 40, 0);
    Horse(13, 15, 40, 0);
    Horse(11, 13, 40, 1);
    Stallion(1, 10);
    Mare(1, 11);
    EXPECT_EQ(FindCross3x4Ancestor(1, 1), 30u);
    // Dam 40 stands in many places: a share far beyond either cross.
    EXPECT_EQ(FindCross2x3Ancestor(1, 1), 20000u);
    EXPECT_TRUE(HasCommonAncestor(1, 1));
}

TEST_F(Pedigree, LinesAndFactorSums) {
    // Generation-3 ancestors in three parent lines.
    for (uint32_t line = 0; line < 6; ++line) {
        ASSERT_TRUE(SetSireLineName(line, "ライン"));
        SetSireLineParent(line, line / 2);
    }
    uint16_t list[14];
    for (uint32_t p = 0; p < 14; ++p) {
        list[p] = static_cast<uint16_t>(100 + p);
        ClearRegistryEntry(100 + p);
        SetRegistryLine(100 + p, p % 6);
    }
    // Positions 6-13 have lines 0, 1, 2, 3, 4, 5, 0, 1: parents 0, 0, 1, 1, 2, 2, 0, 0.
    EXPECT_EQ(CountDistinctAncestorLines(list), 3u);

    SetRegistryFactor1(100, 2);
    SetRegistryFactorFlag(100, 1);
    SetRegistryFactor6(107, 1);
    SetRegistryFactor5(101, 2);
    SetRegistryFactor2(111, 1);
    SetRegistrySignedFactor(100, 2);   // part of no sum
    int32_t sums[2] = {-1, -1};
    SumAncestorFactorsWeighted(list, sums);
    EXPECT_EQ(sums[0], 4 * 3 + 2 * 1);
    EXPECT_EQ(sums[1], 4 * 2 + 2 * 1);
    EXPECT_EQ(GetWeightedFactorSum(100, 2), 3 * 3);
    int32_t record[7];
    WeighRegistryFactors(record, 101, 2);
    EXPECT_EQ(record[2], 4);   // factor 5 sits third
    EXPECT_EQ(SumWeightedFactors(record), 4);
}

TEST_F(Pedigree, ProfilesFreeFlagsAndRanges) {
    EXPECT_TRUE(IsPedigreeProfileFree(0));
    EXPECT_FALSE(IsPedigreeProfileFree(1000));
    EXPECT_EQ(GetProfilePictureVariant1(1000), 1u);
    EXPECT_EQ(GetProfileMainWin(0, 4), 0xFFFFu);
    SetPedigreeProfileFree(0, 0);
    SetPedigreeProfileFree(1, 0);
    EXPECT_EQ(FindFreePedigreeProfile(), 2u);
    SetProfileCoatColour(2, 10);
    SetProfileFaceMark(2, 21);
    SetProfileCountry(2, 9);
    SetProfileStarts(2, 256);
    EXPECT_EQ(GetProfileCoatColour(2), 0u);
    EXPECT_EQ(GetProfileFaceMark(2), 0u);
    EXPECT_EQ(GetProfileCountry(2), 0u);
    EXPECT_EQ(GetProfileStarts(2), 0u);
    SetProfileLegMark(2, 3, 5);
    SetProfileCountry(2, 8);
    EXPECT_EQ(GetProfileLegMark(2, 3), 1u);
    EXPECT_EQ(GetProfileLegMark(2, 2), 0u);
    EXPECT_TRUE(IsPedigreeProfileFree(2));
    EXPECT_EQ(GetProfileCountry(2), 8u);
}

}  // namespace
