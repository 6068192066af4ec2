// The births of week 13 on the sample world: the same seed gives the same crop, the crop is the
// year's foals with their sires and dams, every computer-bred foal's speed lies in the band of its
// place in its region, and the world stays sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "breeding/foal_generation.h"
#include "database/entities/broodmare.h"
#include "database/rules/database_files.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/owner.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "tests/race/sample_week.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"
#include "tests/support/world_checks.h"

namespace {

struct FoalCropRun {
    std::vector<uint16_t> foals;
    std::vector<uint8_t> horses = std::vector<uint8_t>(kHorseDatabaseBytes);
    uint32_t inFoalBefore = 0;
    std::string birthScene;   // what the player was told, answered by closing every list
};

uint32_t CountMaresInFoal() {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kBroodmareNone; ++id) {
        n += !IsBroodmareSlotFree(id) && !IsBroodmareOutOfBreeding(id) && GetBroodmarePregnancy(id) == 1 &&
             GetBroodmareMate(id) < kStallionNone;
    }
    return n;
}

void RunBirths(const std::string& folder, uint32_t seed, FoalCropRun& crop) {
    test_support::FreshPlatform(folder);
    ASSERT_TRUE(race_test::LoadSampleWorld());
    race_test::SetSampleDate(0, 13);
    crop.inFoalBefore = CountMaresInFoal();
    SetRandomSeed(seed);
    test_support::ScriptedDialogue script;
    {
        ScopedDialogue talk(script);
        GenerateFoals();
    }
    crop.birthScene = script.Transcript();
    // Before the births no young horse is of age 0: the crop is every one of that age.
    for (uint32_t id = 0; id < kYoungHorseNone; ++id) {
        if (!IsYoungHorseSlotFree(id) && GetYoungHorseAge(id) == 0) crop.foals.push_back(static_cast<uint16_t>(id));
    }
    StoreHorseDatabase(crop.horses.data());
}

// The computer-bred foals of each region, fastest first: the foal at place i has a speed of the
// band of place i (bands of 1, 5, 15, 30, 50, 75 and 100 percent of the group). Bands abroad
// overlap, but the i-th fastest still lies inside the band of place i.
void ExpectSpeedsInTheirBands(const std::vector<uint16_t>& foals) {
    const uint32_t percent[7] = {1, 5, 15, 30, 50, 75, 100};
    const uint32_t base[2][7] = {{70, 65, 60, 55, 50, 45, 40}, {73, 70, 68, 65, 62, 60, 50}};
    const uint32_t range[2][7] = {{4, 6, 6, 6, 6, 6, 6}, {4, 4, 4, 4, 5, 6, 11}};
    for (uint32_t region = 0; region < 3; ++region) {
        std::vector<uint32_t> speeds;
        for (uint16_t foal : foals) {
            if (GetYoungHorseOwner(foal) != kOwnerPlayer && GetYoungHorseStudRegion(foal) == region)
                speeds.push_back(GetYoungHorseSpeed(foal));
        }
        std::sort(speeds.begin(), speeds.end(), std::greater<uint32_t>());
        const uint32_t n = static_cast<uint32_t>(speeds.size());
        const uint32_t row = region == 0 ? 0 : 1;
        uint32_t band = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (band < 6 && i == PercentOf(n, percent[band])) ++band;
            EXPECT_GE(speeds[i], base[row][band]) << "region " << region << " place " << i;
            EXPECT_LT(speeds[i], base[row][band] + range[row][band]) << "region " << region << " place " << i;
        }
    }
}

TEST(SampleWorldBirths, TheSameSeedGivesTheSameCropAndTheWorldStaysSound) {
    const std::string folder = test_support::MakeTempDir("births-world");
    std::string error;
    ASSERT_TRUE(race_test::WriteSampleWorld(folder, error)) << error;

    FoalCropRun first, second;
    RunBirths(folder, 41, first);
    ReleaseTableModules();
    RunBirths(folder, 41, second);
    EXPECT_TRUE(first.foals == second.foals);
    EXPECT_TRUE(first.horses == second.horses);
    EXPECT_EQ(first.birthScene, second.birthScene);

    ASSERT_GT(first.inFoalBefore, 0u) << "the sample world has mares in foal";
    EXPECT_EQ(second.foals.size(), first.inFoalBefore) << "every mare in foal foaled";
    EXPECT_EQ(CountMaresInFoal(), 0u);
    for (uint16_t foal : second.foals) {
        EXPECT_EQ(GetYoungHorseAge(foal), 0u) << foal;
        EXPECT_LT(GetYoungHorseSire(foal), kStallionNone) << foal;
        EXPECT_LT(GetYoungHorseDam(foal), kBroodmareNone) << foal;
        EXPECT_GE(GetYoungHorseSpeed(foal), 1u) << foal;
    }
    ExpectSpeedsInTheirBands(second.foals);
    world_checks::ExpectSoundReferences();
    ReleaseTableModules();
}

}  // namespace
