// A whole year end on the sample world under automatic advance: the same seed gives the same
// bytes, and the world stays sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "season/stable_reservations.h"
#include "season/year_end.h"
#include "tests/season/sample_world.h"
#include "tests/support/test_support.h"
#include "tests/support/world_checks.h"

namespace {

struct WorldImage {
    std::vector<uint8_t> horses = std::vector<uint8_t>(kHorseDatabaseBytes);
    std::vector<uint8_t> people = std::vector<uint8_t>(kPeopleDatabaseBytes);
    std::vector<uint8_t> state = std::vector<uint8_t>(kGameStateBytes);
    std::vector<uint8_t> chronicle = std::vector<uint8_t>(kChronicleBytes);
    uint32_t olderBefore = 0;
    uint32_t stallionsBefore = 0;
    std::set<uint32_t> broodmaresBefore;   // registry ids of the broodmares before the year end
};

uint32_t CountStallions() {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kStallionNone; ++id) n += IsStallionSlotFree(id) ? 0 : 1;
    return n;
}

// The registry ids of the broodmares in the table.
std::set<uint32_t> BroodmareRegistryIds() {
    std::set<uint32_t> ids;
    for (uint32_t id = 0; id < kBroodmareNone; ++id)
        if (!IsBroodmareSlotFree(id)) ids.insert(GetBroodmareRegistryId(id));
    return ids;
}

uint32_t CountDetailedHorsesAged(uint32_t age) {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kRacehorseLightFirst; ++id) n += !IsRacehorseSlotFree(id) && GetHorseAge(id) >= age;
    return n;
}

// Loads the sample world at the last week of year 0 and runs one year end from `seed`.
void RunOneYearEnd(const std::string& folder, uint32_t seed, WorldImage& image) {
    test_support::FreshPlatform();   // the loader replaces the application object: no screen left behind
    std::string error;
    ASSERT_TRUE(sample_world::Load(folder, error)) << error;
    AllocChronicle();
    ResetChronicle();
    LoadStoredResults();
    SetPeriodCounter(12);
    SetWeekCounter(3);
    SetAutoAdvanceWeeks(30);
    SetRandomSeed(seed);
    image.olderBefore = CountDetailedHorsesAged(3);
    image.stallionsBefore = CountStallions();
    image.broodmaresBefore = BroodmareRegistryIds();
    RunYearEnd();
    StoreHorseDatabase(image.horses.data());
    StorePeopleDatabase(image.people.data());
    std::copy_n(GetGameStateBlock(), kGameStateBytes, image.state.begin());
    StoreChronicle(image.chronicle.data());
}

TEST(SampleWorldYearEnd, TheSameSeedGivesTheSameWorldAndTheWorldStaysSound) {
    WorldImage first, second;
    RunOneYearEnd(test_support::MakeTempDir("year_end_a"), 77, first);
    EXPECT_EQ(GetYearMod10000(), 1u);
    EXPECT_EQ(GetActivityMode(), 0u);
    uint32_t retiring = 0;
    for (uint32_t id = 0; id < kRacehorseLightFirst; ++id) retiring += IsRacehorseSlotFree(id) ? 0 : IsHorseRetiring(id);
    EXPECT_EQ(retiring, 0u) << "the retired left the table";
    EXPECT_LT(CountDetailedHorsesAged(4), first.olderBefore) << "some horses retired";
    EXPECT_GT(CountStallions(), first.stallionsBefore) << "some colts went to stud";
    // The world holds steady, so the number of broodmares need not grow: new ones joined it.
    uint32_t newMares = 0;
    for (uint32_t registry : BroodmareRegistryIds()) newMares += first.broodmaresBefore.count(registry) == 0 ? 1 : 0;
    EXPECT_GT(newMares, 0u) << "some fillies went to stud";
    for (uint32_t slot = 0; slot < kStableReservations; ++slot) EXPECT_EQ(GetReservationNameAt(slot), kReservationNoName);
    ReleaseTableModules();

    RunOneYearEnd(test_support::MakeTempDir("year_end_b"), 77, second);
    EXPECT_TRUE(first.horses == second.horses);
    EXPECT_TRUE(first.people == second.people);
    EXPECT_TRUE(first.state == second.state);
    EXPECT_TRUE(first.chronicle == second.chronicle);
    world_checks::ExpectSoundReferences({true, true, true, true});
    world_checks::ExpectUniqueNames(true);
    world_checks::ExpectPeopleAndNamesSettled();
    world_checks::ExpectBreedingStockSettled();
    // The pruned studbook links only entries in use; the tree's shapes and icons stay drawable.
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (IsRegistrySlotFree(id)) continue;
        for (uint32_t link : {GetRegistrySire(id), GetRegistryDam(id)})
            EXPECT_TRUE(link >= kRegistryNone || !IsRegistrySlotFree(link)) << id;
        const uint32_t profile = GetRegistryProfileId(id);
        EXPECT_TRUE(profile >= 1000 || !IsPedigreeProfileFree(profile)) << id;
    }
    for (uint32_t c = 0; c < kSireTreeCharts; ++c)
        for (uint32_t r = 0; r < kSireTreeRows; ++r)
            for (uint32_t col = 0; col < kSireTreeColumns; ++col) {
                EXPECT_LE(GetSireTreeCellLink(c, r, col), 5u);
                EXPECT_LE(GetSireTreeCellIcon(c, r, col), 3u);
            }
    FreeChronicle();
    ReleaseTableModules();
}

}  // namespace
