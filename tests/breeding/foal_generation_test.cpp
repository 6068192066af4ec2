// The births of the year on a crafted world of five mares: who foals, where the foals go and who
// owns them, what the mares keep, and the free lists running out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/foal_generation.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "tests/breeding/pairing_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

constexpr uint32_t kOwnedRanch = 5;
constexpr uint32_t kOwnerOfRanch = 3;
constexpr uint32_t kIrishRanch = 45;   // a European stud ranch of area 9

// The bytes of a table's spare record (the one a "none" id lands on).
std::vector<uint8_t> SpareRecord(const TableModule& table, uint32_t none) {
    const uint8_t* spare = table.Record(none);
    return std::vector<uint8_t>(spare, spare + (spare - table.Record(none - 1)));
}

class Births : public breeding_test::Pairing {
protected:
    void SetUp() override {
        Pairing::SetUp();
        MakeRanch(kRanchPlayer, 0);
        MakeRanch(kOwnedRanch, 2);
        MakeRanch(kIrishRanch, 9);
        MakeOwner(kOwnerPlayer);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        MakeOwner(kOwnerOfRanch);
        SetOwnerRanch(kOwnerOfRanch, kOwnedRanch);
        MakeParents(kRanchPlayer);
        SetStallionMatingsThisYear(stallion_, 5);
        // Mares 0-2 in foal at the player's, an owned and an Irish ranch; mare 3 in foal to nobody the
        // table knows; mare 4 covered and unconfirmed.
        const uint32_t ranches[5] = {kRanchPlayer, kOwnedRanch, kIrishRanch, kOwnedRanch, kOwnedRanch};
        for (uint32_t m = 0; m < 5; ++m) {
            if (m > 0) MakeBroodmare(m, ranches[m]);
            SetBroodmareRegistryId(m, breeding_test::kDamEntry);
            SetBroodmarePregnancy(m, m == 4 ? 3 : 1);
            SetBroodmareMate(m, m == 3 ? kStallionNone : stallion_);
            SetBroodmareHasFoaled(m, 1);
            SetBroodmareFoalCount(m, m == 1 ? 15 : 2);
        }
        firstFreeAbility_ = FindFreeAbilityId();
    }

    // The births, the player told of his foals by a script that closes their list.
    std::string Foaling() {
        test_support::ScriptedDialogue script;
        {
            ScopedDialogue talk(script);
            GenerateFoals();
        }
        return script.Transcript();
    }

    uint32_t firstFreeAbility_ = 0;
};

TEST_F(Births, ThreeOfFiveMaresFoal) {
    // The game ends with the foals at the player's ranch in the shared list and their scene; the
    // owner-versus mode leaves the crop there and tells nothing.
    struct Case {
        int versus;
        uint32_t owners[3];
        uint32_t acquisitions[3];
        std::vector<uint16_t> list;
        const char* told;
    };
    const Case cases[] = {
        {0, {kOwnerPlayer, kOwnerCount, kOwnerCount}, {1, 0, 0}, {0, kYoungHorseNone},
         "say 1014\npick young-horse 1 → closed\n"},
        {1, {kOwnerPlayer, kOwnerOfRanch, kOwnerCount}, {1, 1, 1}, {0, 1, 2, kYoungHorseNone}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versus ? "owner-versus mode" : "the game");
        TearDown();
        SetUp();
        g_OwnerVersusMode = c.versus;
        EXPECT_EQ(Foaling(), c.told);

        EXPECT_EQ(std::vector<uint16_t>(g_YoungHorseIdList, g_YoungHorseIdList + c.list.size()), c.list);
        EXPECT_TRUE(IsYoungHorseSlotFree(3));
        const uint32_t countries[3] = {0, 0, 3};
        for (uint32_t foal = 0; foal < 3; ++foal) {
            SCOPED_TRACE(testing::Message() << "foal " << foal);
            const uint32_t ability = GetYoungHorseAbilityId(foal);
            EXPECT_EQ(ability, firstFreeAbility_ + foal) << "an ability record of its own";
            EXPECT_FALSE(IsAbilitySlotFree(ability));
            EXPECT_EQ(GetYoungHorseSire(foal), stallion_);
            EXPECT_EQ(GetYoungHorseDam(foal), foal);
            EXPECT_EQ(GetYoungHorseAge(foal), 0u);
            EXPECT_EQ(GetYoungHorseRanch(foal), GetBroodmareRanch(foal));
            EXPECT_EQ(GetAbilityRanch(ability), GetBroodmareRanch(foal));
            EXPECT_EQ(GetYoungHorseOwner(foal), c.owners[foal]);
            EXPECT_EQ(GetYoungHorseAcquisition(foal), c.acquisitions[foal]);
            EXPECT_EQ(GetYoungHorseCountry(foal), countries[foal]);
            EXPECT_EQ(GetAbilityCountry(ability), countries[foal]);
            EXPECT_LT(GetYoungHorsePictureIndex(foal), 15u);
            EXPECT_GE(GetYoungHorseSpeed(foal), 1u);
            EXPECT_EQ(GetBroodmarePregnancy(foal), 0u);
            EXPECT_EQ(GetBroodmareMate(foal), kStallionNone);
            EXPECT_EQ(GetBroodmareHasFoaled(foal), 1u);
        }
        EXPECT_NE(FindYoungNote(0), kYoungNoteNone) << "the player's foal has a note slot";
        EXPECT_EQ(FindYoungNote(1), kYoungNoteNone);
        EXPECT_EQ(GetBroodmareFoalCount(0), 3u);
        EXPECT_EQ(GetBroodmareFoalCount(1), 15u) << "the count stops at 15";

        EXPECT_EQ(GetBroodmarePregnancy(3), 1u) << "in foal to nobody: she stays in foal";
        EXPECT_EQ(GetBroodmareHasFoaled(3), 1u);
        EXPECT_EQ(GetBroodmarePregnancy(4), 3u);
        EXPECT_EQ(GetBroodmareMate(4), stallion_);
        EXPECT_EQ(GetBroodmareHasFoaled(4), 0u);

        EXPECT_EQ(GetStallionFoalsThisYear(stallion_), 3u);
        EXPECT_EQ(GetStallionMatingsThisYear(stallion_), 0u);
    }
}

TEST_F(Births, FoalingStopsWhenTheFreeListsRunOut) {
    struct Case {
        const char* what;
        bool youngHorses;   // else the ability records run short
    };
    for (const Case& c : {Case{"two young-horse slots", true}, Case{"two ability records", false}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.youngHorses) {
            for (uint32_t id = 2; id < kYoungHorseNone; ++id) SetYoungHorseAbilityId(id, kAbilityCount - 1);
        } else {
            for (uint32_t id = firstFreeAbility_ + 2; id < kAbilityCount; ++id) SetAbilitySpeed(id, 1);
        }
        const std::vector<uint8_t> spareYoung = SpareRecord(g_YoungHorseTable, kYoungHorseNone);
        const std::vector<uint8_t> spareAbility = SpareRecord(g_AbilityTable, kAbilityNone);
        Foaling();
        EXPECT_FALSE(IsYoungHorseSlotFree(0));
        EXPECT_FALSE(IsYoungHorseSlotFree(1));
        EXPECT_EQ(GetBroodmarePregnancy(1), 0u);
        EXPECT_EQ(GetBroodmarePregnancy(2), 1u) << "the third mare stays in foal";
        EXPECT_EQ(GetBroodmareMate(2), stallion_);
        EXPECT_EQ(GetBroodmareHasFoaled(2), 0u);
        EXPECT_EQ(GetStallionFoalsThisYear(stallion_), 2u);
        EXPECT_EQ(SpareRecord(g_YoungHorseTable, kYoungHorseNone), spareYoung);
        EXPECT_EQ(SpareRecord(g_AbilityTable, kAbilityNone), spareAbility);
    }
}

TEST_F(Births, AFoalOfSlowParentsAtNoRanch) {
    // Parents of speed 1 give a sheet of speed 0, stored as 1 so that the record is not free; a ranch
    // of 98 has no owner, no facilities and no country. The crop's balancing then gives the lone
    // computer foal of its region the second band, 65-70.
    for (uint32_t m = 1; m < 5; ++m) SetBroodmarePregnancy(m, 0);
    SetBroodmareRanch(mare_, kRanchCount);
    SetStallionSpeed(stallion_, 1);
    SetAbilitySpeed(GetBroodmareAbilityId(mare_), 1);
    EXPECT_EQ(Foaling(), "") << "no foal at the player's ranch";
    ASSERT_FALSE(IsYoungHorseSlotFree(0));
    EXPECT_GE(GetYoungHorseSpeed(0), 65u);
    EXPECT_LT(GetYoungHorseSpeed(0), 71u);
    EXPECT_FALSE(IsAbilitySlotFree(GetYoungHorseAbilityId(0)));
    EXPECT_EQ(GetYoungHorseOwner(0), kOwnerCount);
    EXPECT_EQ(GetYoungHorseAcquisition(0), 0u);
    EXPECT_EQ(GetYoungHorseCountry(0), 0u);
    EXPECT_EQ(GetBroodmareHasFoaled(1), 0u) << "a mare not in foal has her flag cleared";
}

}  // namespace
