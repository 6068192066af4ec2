// The births of week 13 on the sample world: the same seed gives the same crop, the crop is the
// year's foals with their sires and dams, and the world stays sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/foal_generation.h"
#include "database/broodmare.h"
#include "database/database_files.h"
#include "database/stallion.h"
#include "database/table_module.h"
#include "database/young_horse.h"
#include "framework/numbers.h"
#include "tests/race/sample_week.h"
#include "tests/support/test_support.h"
#include "tests/support/world_checks.h"

namespace {

struct Crop {
    std::vector<uint16_t> foals;
    std::vector<uint8_t> horses = std::vector<uint8_t>(kHorseDatabaseBytes);
    uint32_t inFoalBefore = 0;
};

uint32_t CountMaresInFoal() {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kBroodmareNone; ++id) {
        n += !IsBroodmareSlotFree(id) && !IsBroodmareOutOfBreeding(id) && GetBroodmarePregnancy(id) == 1 &&
             GetBroodmareMate(id) < kStallionNone;
    }
    return n;
}

void RunBirths(const std::string& folder, uint32_t seed, Crop& crop) {
    test_support::FreshPlatform(folder);
    ASSERT_TRUE(race_test::LoadSampleWorld());
    race_test::SetSampleDate(0, 13);
    crop.inFoalBefore = CountMaresInFoal();
    SetRandomSeed(seed);
    GenerateFoals();
    for (uint32_t i = 0; i < kYoungHorseNone && g_YoungHorseIdList[i] < kYoungHorseNone; ++i) {
        crop.foals.push_back(g_YoungHorseIdList[i]);
    }
    StoreHorseDatabase(crop.horses.data());
}

TEST(SampleWorldBirths, TheSameSeedGivesTheSameCropAndTheWorldStaysSound) {
    const std::string folder = test_support::MakeTempDir("births-world");
    std::string error;
    ASSERT_TRUE(race_test::WriteSampleWorld(folder, error)) << error;

    Crop first, second;
    RunBirths(folder, 41, first);
    ReleaseTableModules();
    RunBirths(folder, 41, second);
    EXPECT_TRUE(first.foals == second.foals);
    EXPECT_TRUE(first.horses == second.horses);

    ASSERT_GT(first.inFoalBefore, 0u) << "the sample world has mares in foal";
    EXPECT_EQ(second.foals.size(), first.inFoalBefore) << "every mare in foal foaled";
    EXPECT_EQ(CountMaresInFoal(), 0u);
    for (uint16_t foal : second.foals) {
        EXPECT_EQ(GetYoungHorseAge(foal), 0u) << foal;
        EXPECT_LT(GetYoungHorseSire(foal), kStallionNone) << foal;
        EXPECT_LT(GetYoungHorseDam(foal), kBroodmareNone) << foal;
        EXPECT_GE(GetYoungHorseSpeed(foal), 1u) << foal;
    }
    world_checks::ExpectSoundReferences();
    ReleaseTableModules();
}

}  // namespace
