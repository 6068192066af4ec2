// The computer owners' matings of May on the sample world: the same seed books the same stallions,
// every mare the pass serves is covered, the books hold, and the world stays sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/breeding_year.h"
#include "breeding/stallion_book.h"
#include "database/entities/broodmare.h"
#include "database/rules/database_files.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "info/dialogue.h"
#include "tests/race/sample_week.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"
#include "tests/support/world_checks.h"

namespace {

struct Season {
    std::vector<uint8_t> horses = std::vector<uint8_t>(kHorseDatabaseBytes);
    std::vector<uint32_t> bookings;
    std::string transcript;
};

void RunMatings(const std::string& folder, uint32_t seed, Season& season) {
    test_support::FreshPlatform(folder);
    ASSERT_TRUE(race_test::LoadSampleWorld());
    race_test::SetSampleDate(0, 17);
    test_support::ScriptedDialogue script;
    ScopedDialogue useScript(script);
    SetRandomSeed(seed);
    PairComputerBroodmares();
    for (uint32_t s = 0; s <= kStallionNone; ++s) season.bookings.push_back(GetStallionBookings(s));
    season.transcript = script.Transcript();
    StoreHorseDatabase(season.horses.data());
}

TEST(SampleWorldMatings, TheSameSeedBooksTheSameStallionsAndTheWorldStaysSound) {
    const std::string folder = test_support::MakeTempDir("matings-world");
    std::string error;
    ASSERT_TRUE(race_test::WriteSampleWorld(folder, error)) << error;

    Season first, second;
    RunMatings(folder, 17, first);
    ReleaseTableModules();
    RunMatings(folder, 17, second);
    EXPECT_TRUE(first.horses == second.horses);
    EXPECT_EQ(first.bookings, second.bookings);
    EXPECT_EQ(first.transcript, second.transcript);

    // Every domestic mare of a computer ranch in breeding and under 16 is covered by a stallion (the
    // owners may choose one abroad), and so are overseas mares; the books count the mares covered.
    std::vector<uint32_t> covers(kStallionNone + 1, 0);
    uint32_t served = 0, domestic = 0;
    for (uint32_t m = 0; m < kBroodmareNone; ++m) {
        if (IsBroodmareSlotFree(m) || IsBroodmareOutOfBreeding(m) || GetBroodmareAge(m) >= 16) continue;
        if (IsBroodmareAtPlayerRanch(m)) continue;
        const bool home = GetRanchArea(GetBroodmareRanch(m)) <= 6;
        if (GetBroodmarePregnancy(m) != 3) {
            EXPECT_FALSE(home) << "domestic mare " << m << " was not served";
            continue;
        }
        const uint32_t mate = GetBroodmareMate(m);
        ++covers[mate];
        ++served;
        if (!home) continue;
        ++domestic;
        EXPECT_LT(mate, kStallionNone) << "mare " << m;
    }
    EXPECT_GT(domestic, 500u);
    EXPECT_GT(served, domestic) << "overseas mares were served too";
    for (uint32_t s = 0; s <= kStallionNone; ++s) EXPECT_EQ(second.bookings[s], covers[s]) << "stallion " << s;
    world_checks::ExpectSoundReferences();
    ReleaseTableModules();
}

}  // namespace
