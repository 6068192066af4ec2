// The distributions of young horses as scenarios on crafted owners: the May order with the sale
// pool, the breeders' own foals, the player's purchases, the September placement of home-bred
// yearlings and the regrouping of the overseas yearlings.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "breeding/breeding_year.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "tests/database/world11_fixture.h"

namespace {

constexpr uint32_t kPool = 58;
constexpr uint32_t kUnowned = 238;

class Distribution : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeRanch(1, 0);
        MakeRanch(2, 0);
        MakeRanch(3, 0);
        MakeRanch(kRanchPlayer, 0);
    }

    // An unowned young horse bred and kept at the ranch.
    uint32_t Young(uint32_t id, uint32_t ranch, uint32_t age, uint32_t value = 1000, uint32_t coat = 0) {
        MakeYoungHorse(id, ranch, age, 0, kUnowned);
        SetYoungHorseRanch(id, ranch);
        SetYoungHorseValueCode(id, value / 100);
        SetYoungHorseCoatColour(id, coat);
        return id;
    }
    void Owner(uint32_t id, uint32_t kind, uint32_t reputation, uint32_t ranch = kRanchCount) {
        MakeOwner(id, 0, kind);
        SetOwnerReputation(id, reputation);
        SetOwnerRanch(id, ranch);
    }
    // How many young horses each owner holds.
    static std::map<uint32_t, uint32_t> Holdings() {
        std::map<uint32_t, uint32_t> held;
        for (uint32_t h = 0; h < kYoungHorseNone; ++h)
            if (!IsYoungHorseSlotFree(h) && GetYoungHorseOwner(h) != kUnowned) ++held[GetYoungHorseOwner(h)];
        return held;
    }
    // The places an owner buys with in May: its kind's share of its private-purchase part.
    static uint32_t MayPlaces(uint32_t owner, uint32_t percent) {
        SumOwnerQuotaWeights();
        const uint32_t places = PercentOf(GetOwnerQuotaShare(owner, 1), percent);
        ClearOwnerQuotaTotal();
        return places;
    }
};

TEST_F(Distribution, MayBuyersByReputationWithThePoolBehindTheLastLargeOwner) {
    Owner(3, 1, 4000);
    Owner(4, 2, 3000);
    Owner(5, 3, 2500);
    Owner(6, 1, 2000);
    Owner(kOwnerPlayer, 0, 0, kRanchPlayer);
    SetPlayerFunds(900000);   // he buys only while the game advances by itself
    const uint32_t first = MayPlaces(3, 50) + MayPlaces(4, 67) + MayPlaces(5, 100);
    ASSERT_GT(MayPlaces(6, 50), 3u);
    // Enough foals for the first three owners and the pool, and three for the last owner.
    const uint32_t foals = first + 120 + 3;
    for (uint32_t h = 0; h < foals; ++h) Young(h, 1, 0);
    DistributeYoungHorsesMay();
    auto held = Holdings();
    EXPECT_EQ(held[3], MayPlaces(3, 50));
    EXPECT_EQ(held[4], MayPlaces(4, 67));
    EXPECT_EQ(held[5], MayPlaces(5, 100));
    EXPECT_EQ(held[kPool], 120u);
    EXPECT_EQ(held[6], 3u);
    EXPECT_EQ(held[kOwnerPlayer], 0u);
    for (uint32_t h = 0; h < foals; ++h) {
        const uint32_t owner = GetYoungHorseOwner(h);
        EXPECT_EQ(GetYoungHorseAcquisition(h), owner == kPool ? 0u : 2u) << h;
        EXPECT_EQ(GetYoungHorsePrice(h) == 0, owner == kPool) << h;
    }
}

TEST_F(Distribution, BreedersKeepTheirOwnFoalsAndTheGreyCollectorOnlyGreys) {
    Owner(7, 1, 3000, 2);
    Owner(13, 1, 2000, 3);
    // Owner 7 buys nothing privately, so only the pool could take owner 13's leftover.
    for (uint32_t n = 1; n <= 4; ++n) SetOwnerParam(7, n, n == 2 ? 0 : 5);
    for (uint32_t h = 0; h < 3; ++h) Young(h, 2, 0);
    Young(3, 3, 0, 1000, 7);   // grey
    Young(4, 3, 0);
    DistributeYoungHorsesMay();
    for (uint32_t h = 0; h < 3; ++h) {
        EXPECT_EQ(GetYoungHorseOwner(h), 7u) << h;
        EXPECT_EQ(GetYoungHorseAcquisition(h), 1u) << h;
        EXPECT_EQ(GetYoungHorsePrice(h), 0u) << h;
        EXPECT_EQ(GetYoungHorseKeptRanch(h), 2u) << h;
    }
    EXPECT_EQ(GetYoungHorseOwner(3), 13u);
    EXPECT_EQ(GetYoungHorseAcquisition(3), 1u);
    // Nobody buys a foal of his own ranch: the pool takes the one owner 13 left.
    EXPECT_EQ(GetYoungHorseOwner(4), kPool);
}

TEST_F(Distribution, ThePlayerBuysWhatHeCanAffordUpToTwentyNotedFoals) {
    Owner(kOwnerPlayer, 0, 0, kRanchPlayer);
    SetOwnerParam(kOwnerPlayer, 2, 10);   // all ten places bought privately
    SetOwnerParam(kOwnerPlayer, 6, 10);   // speed counts most: the dear, fast foals rank first
    SetAutoAdvanceWeeks(4);
    for (uint32_t h = 100; h < 117; ++h) {
        Young(h, 1, 0);
        SetYoungHorseOwner(h, kOwnerPlayer);
        AllocYoungNote(h);
    }
    for (uint32_t h = 0; h < 3; ++h) {
        Young(h, 1, 0, 45000);
        SetYoungHorseSpeed(h, 100);
    }
    for (uint32_t h = 3; h < 8; ++h) Young(h, 1, 0);
    SetPlayerFunds(40000);
    DistributeYoungHorsesMay();
    uint32_t bought = 0, paid = 0;
    for (uint32_t h = 0; h < 8; ++h) {
        if (GetYoungHorseOwner(h) != kOwnerPlayer) continue;
        ++bought;
        paid += GetYoungHorsePrice(h);
        EXPECT_GE(h, 3u) << "a foal he cannot afford is passed over";
        EXPECT_EQ(GetYoungHorseAcquisition(h), 2u);
        EXPECT_EQ(GetYoungHorseKeptRanch(h), kRanchPlayer);
        EXPECT_NE(FindYoungNote(h), kYoungNoteNone);
    }
    EXPECT_EQ(bought, 3u) << "17 noted foals leave three places, none of them used by a dear foal";
    EXPECT_EQ(FindNotedYoungHorsesNoFilter(1u << 26, nullptr), 20u);
    EXPECT_EQ(GetPlayerFunds(), 40000u - paid);
    EXPECT_EQ(GetMonthExpense1(), paid);
}

TEST_F(Distribution, SeptemberPlacesAHomeBredYearlingWithItsBreederForNothing) {
    Owner(8, 0, 3000, 2);
    // Owner 13 has far more free places but takes no yearling that is not grey; it buys none
    // privately.
    Owner(13, 3, 2000);
    for (uint32_t n = 1; n <= 4; ++n) SetOwnerParam(13, n, n == 2 ? 0 : 5);
    Young(0, 2, 1);   // bred at owner 8's ranch
    Young(1, 1, 1);
    DistributeYoungHorsesSeptember();
    EXPECT_EQ(GetYoungHorseOwner(1), 8u);
    EXPECT_EQ(GetYoungHorseAcquisition(1), 2u);
    EXPECT_GT(GetYoungHorsePrice(1), 0u);
    EXPECT_EQ(GetYoungHorseKeptRanch(1), 2u);
    EXPECT_EQ(GetYoungHorseOwner(0), 8u);
    EXPECT_EQ(GetYoungHorseAcquisition(0), 1u);
    EXPECT_EQ(GetYoungHorsePrice(0), 0u);
    EXPECT_EQ(GetYoungHorseKeptRanch(0), 2u);
}

TEST_F(Distribution, RegroupingKeepsTenOfAGroupAndPoolsTwentyFive) {
    MakeRanch(42, 7);   // an American stud ranch
    MakeRanch(45, 8);
    MakeOwner(150, 3);  // a European owner; nobody of the American affiliation
    for (uint32_t h = 0; h < 10; ++h) {
        Young(h, 42, 1, 3000);
        SetYoungHorseSpeed(h, 20 + h);
    }
    for (uint32_t h = 10; h < 45; ++h) {
        MakeYoungHorse(h, 45, 1, 1, kUnowned);
        SetYoungHorseValueCode(h, 30);
        SetYoungHorseSpeed(h, 20 + h);
    }
    RegroupYoungHorses();
    for (uint32_t h = 0; h < 10; ++h) {
        EXPECT_EQ(GetYoungHorseOwner(h), kUnowned) << "no American owner takes " << h;
        EXPECT_EQ(GetYoungHorseAcquisition(h), 0u);
        EXPECT_EQ(GetYoungHorsePrice(h), 0u);
    }
    uint32_t pooled = 0;
    for (uint32_t h = 10; h < 45; ++h) {
        if (GetYoungHorseOwner(h) == kPool) {
            ++pooled;
            EXPECT_LT(h, 35u) << "the ten fastest stay";
        } else {
            EXPECT_EQ(GetYoungHorseOwner(h), 150u) << h;
            EXPECT_EQ(GetYoungHorseAcquisition(h), 2u);
            EXPECT_EQ(GetYoungHorsePrice(h), 3000u);
        }
    }
    EXPECT_EQ(pooled, 25u);
}

}  // namespace
