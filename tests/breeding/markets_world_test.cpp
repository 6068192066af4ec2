// The markets on the sample world of a new game: the first summer sale's trainer choice, and a
// year's distributions of the young horses, which leave them with owners and prices and the world
// sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "breeding/breeding_year.h"
#include "breeding/sale_core.h"
#include "breeding/sale_talks.h"
#include "database/entities/ranch.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "tests/race/sample_week.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"
#include "tests/support/world_checks.h"

namespace {

// Owner numbers with a special meaning in the census: horses in the pool and horses without an
// owner count as neither bred nor bought.
constexpr uint32_t kMarketPool = 58;
constexpr uint32_t kMarketUnowned = 238;

class MarketsWorld : public ::testing::Test {
protected:
    // The sample world is written once, on the first call, and the tests share its folder. The
    // lambda returns a string, so it has to use EXPECT; a fatal ASSERT works only in functions
    // that return void.
    static const std::string& Folder() {
        static const std::string folder = [] {
            std::string out = test_support::MakeTempDir("markets-world");
            std::string error;
            EXPECT_TRUE(race_test::WriteSampleWorld(out, error)) << error;
            return out;
        }();
        return folder;
    }
    // Each test loads the world anew, so changes made by one do not reach the next. ASSERT ends
    // the test if loading fails.
    void SetUp() override {
        test_support::FreshPlatform(Folder());
        ASSERT_TRUE(race_test::LoadSampleWorld());
    }
    void TearDown() override { ReleaseTableModules(); }

    struct Census {
        uint32_t unowned = 0, pool = 0, bred = 0, bought = 0, unpriced = 0;
    };
    // The young horses of an age kept in the home areas (or abroad), by what became of them.
    static Census Count(uint32_t age, bool home) {
        Census c;
        for (uint32_t h = 0; h < kYoungHorseNone; ++h) {
            // The free slot is tested first, so that age, ranch and owner are read only for horses
            // that exist.
            if (IsYoungHorseSlotFree(h) || GetYoungHorseAge(h) != age) continue;
            if ((GetRanchArea(GetYoungHorseKeptRanch(h)) <= 6) != home) continue;
            const uint32_t owner = GetYoungHorseOwner(h);
            const uint32_t kind = GetYoungHorseAcquisition(h);
            if (owner == kMarketUnowned) ++c.unowned;
            if (owner == kMarketPool) ++c.pool;
            if (owner != kMarketUnowned && owner != kMarketPool && kind == 1) ++c.bred;
            if (owner != kMarketUnowned && owner != kMarketPool && kind == 2) {
                ++c.bought;
                // Only bought horses must have a price; bred ones are not checked.
                if (GetYoungHorsePrice(h) == 0) ++c.unpriced;
            }
        }
        return c;
    }
};

TEST_F(MarketsWorld, TheFirstSummerSaleAsksNoTrainer) {
    race_test::SetSampleDate(0, 30);
    StartSale(kSaleSummer);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    // kTrainerCount stands for no trainer. The empty transcript shows that the player was not even
    // asked.
    EXPECT_EQ(ChooseSaleTrainer(), kTrainerCount);
    EXPECT_EQ(script.Transcript(), "");
    SetSaleTrainerForm(kTrainerCount);
    EXPECT_EQ(g_SaleState.trainerInForm, 0u);

    // Once two trainers regard the player, the secretary asks; a closed list asks again.
    SetTrainerRating(7, 30);
    SetTrainerRating(8, 40);
    // The first answer, no, opens the list of two trainers, the pick closes it, and the second
    // question is answered with yes. That gives trainer 8, whose rating of 40 beats the 30 of
    // trainer 7.
    script.answers = {false, true};
    script.picks = {test_support::PickAnswer{{}, {}, true}};
    EXPECT_EQ(ChooseSaleTrainer(), 8u);
    EXPECT_EQ(script.Count("ask 12009"), 2u);
    EXPECT_TRUE(script.Has("pick trainer 2 → closed"));
}

TEST_F(MarketsWorld, AYearsDistributionsGiveTheYoungHorsesOwnersAndPrices) {
    // A fixed seed makes the distributions repeatable.
    SetRandomSeed(95);
    race_test::SetSampleDate(0, 17);
    const Census foals = Count(0, true);
    DistributeYoungHorsesMay();
    const Census may = Count(0, true);
    EXPECT_LE(may.unowned, foals.unowned);
    EXPECT_LE(may.pool, foals.pool + 120);
    EXPECT_EQ(may.unpriced, 0u);

    race_test::SetSampleDate(0, 35);
    const Census yearlings = Count(1, true);
    // Without unowned yearlings the checks after the distribution would prove nothing.
    ASSERT_GT(yearlings.unowned, 0u);
    DistributeYoungHorsesSeptember();
    const Census september = Count(1, true);
    EXPECT_EQ(september.unowned, 0u) << "the owners have room for every yearling";
    EXPECT_EQ(september.pool, yearlings.pool);
    // No yearling may get lost: those without an owner before must turn up as bred or bought,
    // while the pool keeps its size.
    EXPECT_EQ(september.bred + september.bought, yearlings.bred + yearlings.bought + yearlings.unowned);
    EXPECT_EQ(september.unpriced, 0u);

    race_test::SetSampleDate(0, 48);
    RegroupYoungHorses();
    // Counts the yearlings kept abroad, unlike the censuses above.
    const Census regrouped = Count(1, false);
    EXPECT_EQ(regrouped.unowned, 0u);
    EXPECT_GT(regrouped.pool, 0u);
    EXPECT_LE(regrouped.pool, 4 * 25u);
    world_checks::ExpectSoundReferences();
}

}  // namespace
