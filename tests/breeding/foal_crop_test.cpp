// The balancing of a crop on crafted crops of young horses, the draws scripted: stamina and the
// trait parts toward their averages, the speed bands, the growth types, strength and sex.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "breeding/foal_crop.h"
#include "database/entities/owner.h"
#include "database/entities/young_horse.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/scripted_random.h"

namespace {

using test_support::ScriptedRandom;

constexpr uint32_t kHome = 3;        // a domestic ranch
constexpr uint32_t kAmerica = 42;    // an American stud ranch
constexpr uint32_t kEurope = 45;     // a European stud ranch
constexpr uint32_t kComputer = kOwnerCount;

class Crop : public world11::World {
protected:
    // The next foal of the crop, bred at `ranch` for `owner`, with every balanced trait part at 1.
    uint32_t Foal(uint32_t ranch, uint32_t speed = 50, uint32_t owner = kComputer) {
        const uint32_t id = static_cast<uint32_t>(crop_.size());
        MakeYoungHorse(id, ranch, 0, 0, owner);
        SetYoungHorseSpeed(id, speed);
        SetYoungHorseStamina(id, 50);
        for (auto set : {SetYoungHorseHealth2, SetYoungHorseHealth1, SetYoungHorseFlexibility2, SetYoungHorseGuts1,
                         SetYoungHorseGuts2, SetYoungHorseFlexibility1, SetYoungHorseTemper2, SetYoungHorseTemper1,
                         SetYoungHorseGrowthPersistence}) {
            set(id, 1);
        }
        crop_.push_back(static_cast<uint16_t>(id));
        return id;
    }
    const uint16_t* List() {
        ended_ = crop_;
        ended_.push_back(static_cast<uint16_t>(kYoungHorseNone));
        return ended_.data();
    }

    std::vector<uint16_t> crop_;
    std::vector<uint16_t> ended_;
};

TEST_F(Crop, SpeedBandsByPlace) {
    // Each case: the group's region and size, and the first place of each of the seven bands
    // (-1: the band is left empty). Foals of equal speed keep their crop order.
    struct Case {
        const char* what;
        uint32_t ranch, count;
        int32_t bandStart[7];
    };
    const Case cases[] = {
        {"100 domestic foals: every band", kHome, 100, {0, 1, 5, 15, 30, 50, 75}},
        {"20 domestic foals: the 1 % band empty", kHome, 20, {-1, 0, 1, 3, 6, 10, 15}},
        {"19 domestic foals: all in the 5 % band", kHome, 19, {-1, 0, -1, -1, -1, -1, -1}},
        {"19 overseas foals: all in the 5 % band", kAmerica, 19, {-1, 0, -1, -1, -1, -1, -1}},
    };
    const uint32_t domesticBase[7] = {70, 65, 60, 55, 50, 45, 40}, domesticRange[7] = {4, 6, 6, 6, 6, 6, 6};
    const uint32_t overseasBase[7] = {73, 70, 68, 65, 62, 60, 50}, overseasRange[7] = {4, 4, 4, 4, 5, 6, 11};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        crop_.clear();
        // Speeds 1-count in a scattered crop order; foals 0 and 5 share the top speed, and one foal
        // of the player's, faster still, neither takes a place nor changes speed.
        for (uint32_t i = 0; i < c.count; ++i) {
            const uint32_t rank = (i * 7) % c.count;   // 0 = fastest
            Foal(c.ranch, i == 5 ? 100 : 100 - rank);
        }
        const uint32_t players = Foal(c.ranch, 100, kOwnerPlayer);
        // The order the bands see: speed 100 twice (foals 0 and 5), then the rest by speed.
        std::vector<uint32_t> order;
        for (uint32_t speed = 100; speed > 0; --speed) {
            for (uint32_t i = 0; i < c.count; ++i) {
                if (GetYoungHorseSpeed(i) == speed) order.push_back(i);
            }
        }
        ASSERT_EQ(order.size(), c.count);
        EXPECT_EQ(order[0], 0u);
        EXPECT_EQ(order[1], 5u);

        const bool home = c.ranch == kHome;
        std::vector<uint16_t> answers, bounds;
        std::vector<uint32_t> expected(c.count);
        for (uint32_t place = 0; place < c.count; ++place) {
            uint32_t band = 0;
            for (uint32_t b = 0; b < 7; ++b) {
                if (c.bandStart[b] >= 0 && static_cast<uint32_t>(c.bandStart[b]) <= place) band = b;
            }
            const uint32_t range = home ? domesticRange[band] : overseasRange[band];
            answers.push_back(static_cast<uint16_t>(range - 1));
            bounds.push_back(static_cast<uint16_t>(range));
            expected[order[place]] = (home ? domesticBase[band] : overseasBase[band]) + range - 1;
        }
        ScriptedRandom random(answers);
        BalanceCropSpeed(List());
        EXPECT_EQ(random.Bounds(), bounds);
        for (uint32_t i = 0; i < c.count; ++i) EXPECT_EQ(GetYoungHorseSpeed(i), expected[i]) << "foal " << i;
        EXPECT_EQ(GetYoungHorseSpeed(players), 100u);
    }
}

TEST_F(Crop, RegionsAreBalancedApartInTheirOrder) {
    // One foal in each region, listed Europe first: the draws go domestic, American, European.
    const uint32_t europe = Foal(kEurope), home = Foal(kHome), america = Foal(kAmerica);
    // A group of one has its place in the 5 % band.
    ScriptedRandom random{5, 3, 2};
    BalanceCropSpeed(List());
    EXPECT_EQ(random.Bounds(), (std::vector<uint16_t>{6, 4, 4}));
    EXPECT_EQ(GetYoungHorseSpeed(home), 70u);
    EXPECT_EQ(GetYoungHorseSpeed(america), 73u);
    EXPECT_EQ(GetYoungHorseSpeed(europe), 72u);
}

TEST_F(Crop, StaminaTowardTheRegionsTargetAndTraitsTowardTheMiddle) {
    // Four domestic foals of stamina 60 (one the player's) and two American of 40. Health part 2
    // averages 1.8 over the crop (chance 30 % to lose one), growth persistence 1.0 (chance 50 % to
    // gain one); the other parts average 1.5 and draw nothing.
    for (int i = 0; i < 4; ++i) Foal(kHome);
    const uint32_t players = 3;
    SetYoungHorseOwner(players, kOwnerPlayer);
    Foal(kAmerica);
    Foal(kAmerica);
    const uint32_t health2[6] = {2, 2, 2, 2, 2, 1};             // 11: 1.8
    const uint32_t sixParts[6] = {2, 2, 2, 1, 1, 1};            // 9: 1.5
    for (uint32_t i = 0; i < 6; ++i) {
        SetYoungHorseStamina(i, i < 4 ? 60 : 40);
        SetYoungHorseHealth2(i, health2[i]);
        for (auto set : {SetYoungHorseHealth1, SetYoungHorseFlexibility2, SetYoungHorseGuts1, SetYoungHorseGuts2,
                         SetYoungHorseFlexibility1, SetYoungHorseTemper2, SetYoungHorseTemper1}) {
            set(i, sixParts[i]);
        }
        SetYoungHorseGrowthPersistence(i, i == 0 ? 3 : i < 4 ? 1 : 0);   // 6: 1.0
    }
    std::vector<uint16_t> answers = {9, 0, 4, 4, 1};   // stamina: three domestic R(10), two American R(5)
    const uint16_t traitAnswers[6][2] = {{29, 49}, {30, 50}, {29, 0}, {0, 49}, {99, 99}, {29, 49}};
    for (const auto& a : traitAnswers) answers.insert(answers.end(), {a[0], a[1]});
    ScriptedRandom random(answers);
    BalanceCropStaminaAndTraits(List());
    EXPECT_EQ(random.Bounds(), (std::vector<uint16_t>{10, 10, 10, 5, 5, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                                                      100, 100, 100}));
    const uint32_t stamina[6] = {51, 60, 56, 60, 44, 41};
    const uint32_t health2After[6] = {1, 2, 1, 1, 2, 0};
    const uint32_t persistenceAfter[6] = {3, 1, 2, 2, 0, 1};
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetYoungHorseStamina(i), stamina[i]);
        EXPECT_EQ(GetYoungHorseHealth2(i), health2After[i]);
        EXPECT_EQ(GetYoungHorseGrowthPersistence(i), persistenceAfter[i]);
        EXPECT_EQ(GetYoungHorseTemper1(i), sixParts[i]) << "an average of 1.5 changes nothing";
    }
}

TEST_F(Crop, GrowthTypesMoveATenthOfTheRegion) {
    // Ten domestic foals (the last the player's) with the growth types given in crop order. Every
    // shuffle's swaps are answered 0, so each type's first foals in crop order move.
    struct Case {
        const char* what;
        uint32_t types[10];
        uint32_t after[10];
    };
    const Case cases[] = {
        {"too many early: one becomes type 1", {0, 0, 0, 0, 1, 1, 2, 2, 3, 0}, {1, 0, 0, 0, 1, 1, 2, 2, 3, 0}},
        {"too many of type 1 and no type 0", {1, 1, 1, 1, 1, 2, 2, 2, 3, 3}, {0, 1, 1, 1, 1, 2, 2, 2, 3, 3}},
        {"too many of type 1 beside type 0", {1, 1, 1, 1, 1, 0, 0, 2, 3, 3}, {2, 1, 1, 1, 1, 0, 0, 2, 3, 3}},
        {"too many of types 2 and 3", {2, 2, 2, 2, 2, 2, 3, 3, 3, 3}, {1, 2, 2, 2, 2, 2, 2, 3, 3, 3}},
        // Foal 0, moved to type 1 first, is not in the type-1 list the next rule shuffles.
        {"a moved foal stays out of its new type's list", {0, 0, 0, 0, 1, 1, 1, 1, 1, 3},
         {1, 0, 0, 0, 2, 1, 1, 1, 1, 3}},
        {"none too many", {0, 0, 0, 1, 1, 1, 1, 2, 2, 3}, {0, 0, 0, 1, 1, 1, 1, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        crop_.clear();
        for (uint32_t i = 0; i < 10; ++i) {
            Foal(kHome, 50, i == 9 ? kOwnerPlayer : kComputer);
            SetYoungHorseGrowthType(i, c.types[i]);
        }
        uint32_t counts[4] = {};
        for (uint32_t t : c.types) ++counts[t];
        // Each shuffled list draws 2 x its length.
        size_t draws = 0;
        if (counts[0] > 3) draws += 2 * counts[0];
        if (counts[1] > 4) draws += 2 * counts[1];
        if (counts[2] > 4) draws += 2 * counts[2];
        if (counts[3] > 3) draws += 2 * counts[3];
        ScriptedRandom random(std::vector<uint16_t>(draws, 0));
        BalanceCropGrowthTypes(List());
        EXPECT_EQ(random.Bounds().size(), draws);
        for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(GetYoungHorseGrowthType(i), c.after[i]) << "foal " << i;
    }
}

TEST_F(Crop, StrengthAndSexAlongTheSpeedOrder) {
    // Three domestic foals and two European ones; the sexes alternate from the slowest of each region,
    // starting by the draw f.
    const uint32_t speeds[5] = {60, 40, 50, 70, 30};
    const uint32_t ranches[5] = {kHome, kHome, kEurope, kHome, kEurope};
    const uint32_t growthTypes[5] = {0, 1, 2, 3, 3};
    for (uint32_t f : {0u, 1u}) {
        SCOPED_TRACE(f);
        TearDown();
        SetUp();
        crop_.clear();
        for (uint32_t i = 0; i < 5; ++i) {
            Foal(ranches[i], speeds[i], i == 3 ? kOwnerPlayer : kComputer);
            SetYoungHorseTemper2(i, 3);
            SetYoungHorseGrowthType(i, growthTypes[i]);
        }
        ScriptedRandom random{2, 0, 3, 2, 0, static_cast<uint16_t>(f)};
        DealCropStrengthAndSex(List());
        EXPECT_EQ(random.Bounds(), (std::vector<uint16_t>{4, 4, 4, 4, 4, 2}));
        const uint32_t strength[5] = {42, 35, 33, 27, 25};   // R(4) - 5 x growth type + 40
        for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(GetYoungHorseStrength(i), strength[i]) << i;
        // Domestic, slowest first: 1 (40), 0 (60), 3 (70); European: 4 (30), 2 (50).
        const uint32_t place[5] = {1, 0, 1, 2, 0};
        for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(GetYoungHorseSex(i), place[i] % 2 != f ? 1u : 0u) << i;
    }
}

}  // namespace
