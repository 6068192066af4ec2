// Stallions, broodmares and young horses: field rules, values and prices worked out by hand,
// regions, rank history and provisional names.
#include <vector>

#include <gtest/gtest.h>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/horse_names.h"
#include "database/entities/racehorse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "tests/database/breeding_fixture.h"

namespace {

using breeding_test::BreedingWorld;

// Sets fields through the tables' own setters and compares what the getters derive from them with
// results worked out by hand. BreedingTables runs on the bare cleared world; NotableProgeny adds a
// dictionary, races with rising codes and named horses. Many expectations pin the edges: values
// that are capped, values that are refused, and what ids outside a table read as. Clearing a slot
// does not reset every field, which the broodmare and young horse tests show.
class BreedingTables : public BreedingWorld {};

// The value is 10,000 times a sum: 10 for each title, half the fee field, twice the big wins, and
// the win rate in percent times 5 / 100. Each division drops its remainder, so a fee field of 41
// adds 20. Main win 500 is no title and adds nothing.
TEST_F(BreedingTables, StallionValueFromWinsFeeBigWinsAndWinRate) {
    struct Case {
        uint32_t mainWin0, mainWin1, fee, bigWins, wins, starts;
        uint32_t value;
    };
    const Case cases[] = {
        // 10 + 10 (two titles) + 41 / 2 + 2 x 3 + (50 % x 5 / 100 = 2) = 48
        {1309, 1310, 41, 3, 5, 10, 480000},
        {500, 0xFFFF, 100, 0, 10, 10, 550000},   // 50 + 0 + 5
        {0xFFFF, 0xFFFF, 7, 1, 1, 3, 60000},     // 3 + 2 + (33 x 5 / 100 = 1)
        // No starts: no win rate (the division by zero would make it the dearest stallion).
        {1310, 0xFFFF, 20, 2, 0, 0, 240000},
        {0xFFFF, 0xFFFF, 0, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        ClearStallion(3);
        SetStallionMainWin(3, 0, c.mainWin0);
        // The second win goes into place 2, not 1; the two tens of the first case show that this
        // place counts.
        SetStallionMainWin(3, 2, c.mainWin1);
        SetStallionFeeField(3, c.fee);
        SetStallionBigWins(3, c.bigWins);
        SetStallionWins(3, c.wins);
        SetStallionStarts(3, c.starts);
        EXPECT_EQ(ComputeStallionValue(3), c.value) << c.fee << " " << c.starts;
    }
}

TEST_F(BreedingTables, StallionFieldsAndDerivedValues) {
    ClearStallion(4);
    SetStallionFeeField(4, 100);
    // The fee field counts in steps of 50, so 100 stands for 5000. Setting 149 drops the remainder
    // and stores 2.
    EXPECT_EQ(GetStallionStudFee(4), 5000u);
    SetStallionStudFee(4, 149);
    EXPECT_EQ(GetStallionFeeField(4), 2u);
    // 5100 would need a field of 102. It is refused and not capped: the field keeps the 2 from
    // before.
    SetStallionStudFee(4, 5100);
    EXPECT_EQ(GetStallionFeeField(4), 2u);
    EXPECT_EQ(GetStallionAge(450), 3u);
    // An age is the field plus 3, and 31 is the field's top: counting up leaves it there and
    // returns 34.
    SetStallionAgeField(4, 31);
    EXPECT_EQ(IncStallionAge(4), 34u);
    EXPECT_EQ(GetStallionAgeField(4), 31u);
    EXPECT_EQ(GetStallionRankHistory(4, 5), 0u);
    // Each shift puts the new rank in place 0 and moves the others back, so the later 3 stands
    // before the 7. Places not yet filled read 255, but place 5, outside the history, reads 0.
    ShiftStallionRankHistory(4, 7);
    ShiftStallionRankHistory(4, 3);
    const uint32_t expected[5] = {3, 7, 255, 255, 255};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(GetStallionRankHistory(4, i), expected[i]);
    // Popularity stays within 0 to 100, and both calls return the new value, so the result does
    // not depend on where it started.
    EXPECT_EQ(AddStallionPopularity(4, 150), 100u);
    EXPECT_EQ(SubStallionPopularity(4, 150), 0u);
    EXPECT_EQ(GetStallionPictureVariant2(450), 1u);
    EXPECT_EQ(GetStallionComment(4), 0xFFFFu);
    SetStallionNotableProgenyWord(4, 0, 0, 40000);   // not a word id
    EXPECT_EQ(GetStallionNotableProgenyWord(4, 0, 0), 0xFFFFu);
    // There are four slots, 0 to 3; asking for a fifth reads as no word.
    EXPECT_EQ(GetStallionNotableProgenyWord(4, 4, 0), 0xFFFFu);
    // The fee, age and ranks set above do not make the slot count as taken.
    EXPECT_TRUE(IsStallionSlotFree(4));
    EXPECT_EQ(FindFreeStallionSlot(), 0u);
}

// Races 10-14 are graded with slot codes 0x1000-0x5000, race 15 is not graded; horse h is named
// by word h alone.
class NotableProgeny : public BreedingWorld {
protected:
    void SetUp() override {
        BreedingWorld::SetUp();
        LoadDictionary(breeding_test::MakePlainDictionary(10));
        for (uint32_t r = 10; r <= 15; ++r) {
            // A race record takes 12 bytes, with its code at byte 2: race 10 gets 0x1000 and race
            // 14 gets 0x5000.
            uint8_t* record = g_RaceDataMem.GetData() + r * 12;
            WriteU16(record + 2, static_cast<uint16_t>((r - 9) * 0x1000));
            WriteField(record, BitsOf32(4, 14, 4), r == 15 ? 5 : 8);
        }
        for (uint32_t h = 0; h < 6; ++h) {
            ClearRacehorse(h);
            // Only the first name word is set, so the word found in a slot tells which horse holds
            // it.
            SetHorseNameWord(h, 0, h);
        }
        ClearStallion(2);
        SetStallionAbilityId(2, 2);
    }
    // The horses in slot order and their races.
    void Expect(std::vector<uint32_t> horses, std::vector<uint32_t> races) {
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(GetStallionNotableProgenyWord(2, i, 0), i < horses.size() ? horses[i] : 0xFFFF) << i;
            EXPECT_EQ(GetStallionNotableProgenyRace(2, i), i < races.size() ? races[i] : 0xFFFF) << i;
        }
    }
};

TEST_F(NotableProgeny, FourSlotsSortedByRaceCode) {
    // The races come in as 12, 10, 13, 11 to show that the order comes from the codes and not from
    // the calls.
    RecordNotableProgeny(2, 0, 12);
    RecordNotableProgeny(2, 1, 10);
    RecordNotableProgeny(2, 2, 13);
    RecordNotableProgeny(2, 3, 11);
    Expect({1, 3, 0, 2}, {10, 11, 12, 13});
    RecordNotableProgeny(2, 4, 14);   // a later code than all four: no place
    RecordNotableProgeny(2, 5, 15);   // not graded
    Expect({1, 3, 0, 2}, {10, 11, 12, 13});
    RecordNotableProgeny(2, 4, 11);   // takes the slot of the highest code; equal codes keep order
    Expect({1, 3, 4, 0}, {10, 11, 11, 12});
    // A horse that holds a slot keeps one: an earlier race replaces its own, a later one does not.
    RecordNotableProgeny(2, 0, 14);
    Expect({1, 3, 4, 0}, {10, 11, 11, 12});
    // Horse 0 gives up its race 12 for race 10. Horse 1 already holds that code, so horse 0 goes
    // in behind it.
    RecordNotableProgeny(2, 0, 10);
    Expect({1, 0, 3, 4}, {10, 10, 11, 11});
}

TEST_F(NotableProgeny, PresetNamesOnlyForStrongHorses) {
    ClearAbilityEntry(9);
    // One short of the speed needed; 74 below is enough.
    SetAbilitySpeed(9, 73);
    SetAbilityGuts1(9, 3);
    SetAbilityFlexibility2(9, 3);
    SetHorseAbilityId(7, 9);
    SetHorseGrowthReserve(7, 60);
    ASSERT_TRUE(BuildNameUsage(0));
    uint16_t pair[2] = {0xFFFF, 0xFFFF};
    const uint32_t seed = GetRandomSeed();
    EXPECT_FALSE(CanGetPresetName(7, pair));
    // An unchanged seed shows that the refusal comes before any draw, so weak horses do not shift
    // the random numbers that follow.
    EXPECT_EQ(GetRandomSeed(), seed);   // a horse of speed 73 draws nothing
    SetAbilitySpeed(9, 74);
    SetHorseSex(7, 1);
    int taken = 0;
    for (int i = 0; i < 20; ++i) {
        if (!CanGetPresetName(7, pair)) continue;
        ++taken;
        bool domesticFemale = false;
        for (uint32_t p = 75; p < 150; ++p) {
            uint16_t preset[2];
            GetPresetName(p, preset);
            domesticFemale = domesticFemale || (preset[0] == pair[0] && preset[1] == pair[1]);
        }
        EXPECT_TRUE(domesticFemale);
    }
    // Chance decides even for a strong horse, so twenty tries must bring both outcomes. The seed
    // set in SetUp keeps the result the same on each run.
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 20);
}

TEST_F(BreedingTables, RegionsFollowTheRanch) {
    struct Case {
        uint32_t ranch;
        int japan, america, europe;
        uint32_t region;
    };
    // Ranches 96 and 98 lie in none of the three regions. Their stallions count as abroad, yet the
    // region reads 0 as it does for Japan, so region 0 alone does not prove that a horse stands in
    // Japan.
    const Case cases[] = {{0, 1, 0, 0, 0}, {41, 1, 0, 0, 0}, {43, 0, 1, 0, 1}, {46, 0, 0, 1, 2},
                          {60, 1, 0, 0, 0}, {96, 0, 0, 0, 0}, {98, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        ClearAbilityEntry(7);
        // The stallion and the broodmare share ability entry 7, so one ranch places them both.
        SetAbilityRanch(7, c.ranch);
        ClearStallion(1);
        SetStallionAbilityId(1, 7);
        ClearBroodmare(1);
        SetBroodmareAbilityId(1, 7);
        EXPECT_EQ(IsStallionInJapan(1), c.japan) << c.ranch;
        EXPECT_EQ(IsStallionAbroad(1), 1 - c.japan) << c.ranch;
        EXPECT_EQ(IsStallionInAmerica(1), c.america) << c.ranch;
        EXPECT_EQ(IsStallionInEurope(1), c.europe) << c.ranch;
        EXPECT_EQ(GetStallionRegion(1), c.region) << c.ranch;
        EXPECT_EQ(GetBroodmareStudRegion(1), c.region) << c.ranch;
    }
    // Ranking earnings come from the region's own counters.
    SetAbilityRanch(7, 44);
    SetStallionEarningsType3(1, 321);
    SetStallionEarningsMain(1, 999);
    UpdateStallionRankingEarnings(1);
    EXPECT_EQ(GetStallionRankingEarnings(1), 321u);
    // The other counters still hold 321 and 999, so reading the wrong one after the move would
    // show.
    SetAbilityRanch(7, 5);
    SetStallionEarningsRegional(1, 999999);
    UpdateStallionRankingEarnings(1);
    EXPECT_EQ(GetStallionRankingEarnings(1), 999999u);
}

// The price is 100 times the sum of the value code times 3 / 2 and the reputation of owner 56 /
// 1000, both rounded down. Code 7 with 2999 gives 10 + 2, so 1200.
TEST_F(BreedingTables, BroodmarePriceEstimateAndFields) {
    struct Case {
        uint32_t valueCode, reputation, price;
    };
    const Case cases[] = {{7, 2999, 1200}, {0, 0, 0}, {999, 50000, (1498 + 50) * 100}, {1, 999, 100}};
    for (const Case& c : cases) {
        SetBroodmareValueCode(2, c.valueCode);
        SetOwnerReputation(56, c.reputation);
        EXPECT_EQ(GetBroodmarePriceEstimate(2), c.price) << c.valueCode << " " << c.reputation;
    }
    SetBroodmareValueCode(2, 997);
    // 997 + 5 stops at 999, and the value is the code times 100.
    EXPECT_EQ(AddBroodmareValueCode(2, 5), 999u);
    EXPECT_EQ(GetBroodmareValue(2), 99900u);
    EXPECT_EQ(GetBroodmareMate(2310), 450u);
    EXPECT_EQ(GetBroodmarePictureVariant2(2310), 1u);
    SetBroodmareSaleFlag(2, 1);
    // Clearing keeps the sale flag, so whoever reuses the slot has to set it.
    ClearBroodmare(2);
    EXPECT_EQ(GetBroodmareSaleFlag(2), 1u);
    EXPECT_EQ(GetBroodmareAge(2), 3u);
}

TEST_F(BreedingTables, YoungHorseProvisionalNamesCarryTheBirthYear) {
    tools::NameDictionarySource s;
    s.words = {{"ハナ", "Hana", 1}, {"カゼ", "Kaze", 1}};
    // 600 ids make 300 pairs, as many as MakePlainDictionary writes.
    for (int i = 0; i < 600; ++i) s.presets.push_back(0);
    LoadDictionary(s);
    ClearRegistryEntry(50);
    SetRegistryNameWord(50, 0, 0);
    SetRegistryNameWord(50, 1, 1);
    SetBroodmareRegistryId(9, 50);
    ClearYoungHorse(3);
    SetYoungHorseDam(3, 9);
    struct Case {
        uint32_t year, age;
        const char* narrow;
        const char* wide;
    };
    // The two digits are the year counter minus the age plus 3, modulo 100: 3 - 0 + 3 gives 06, 0
    // - 1 + 3 gives 02, and 10097 - 2 + 3 = 10098 gives 98.
    const Case cases[] = {{3, 0, "ハナカゼ06", "ハナカゼ０６"}, {0, 1, "ハナカゼ02", "ハナカゼ０２"},
                          {10097, 2, "ハナカゼ98", "ハナカゼ９８"}};
    for (const Case& c : cases) {
        SetYearCounter(c.year);
        SetYoungHorseAge(3, c.age);
        // The second argument picks narrow (0) or full-width (1) digits; the display name uses the
        // full-width ones.
        EXPECT_STREQ(GetYoungHorseTempName(3, 0), c.narrow);
        EXPECT_STREQ(GetYoungHorseTempName(3, 1), c.wide);
        EXPECT_STREQ(GetYoungHorseDisplayName(3), c.wide);
    }
    // A dam that keeps her foreign name: her foal in Japan takes the katakana form, abroad the
    // foreign one.
    SetRegistryForeignName(50, 1);
    SetBroodmareAbilityId(9, 20);
    SetYearCounter(3);
    SetYoungHorseAge(3, 0);
    for (const auto& [ranch, name] : {std::pair<uint32_t, const char*>{40, "ハナカゼ06"}, {42, "Hana Kaze06"}}) {
        SetBroodmareRanch(9, ranch);
        EXPECT_STREQ(GetYoungHorseTempName(3, 0), name) << ranch;
    }
}

TEST_F(BreedingTables, YoungHorseFields) {
    ClearYoungHorse(5);
    SetYoungHorsePictureIndex(5, 77);
    // Prices are kept in hundreds, so the last 99 are lost. A million would need code 10000, and
    // the code stays at 9999.
    SetYoungHorsePrice(5, 999999);
    EXPECT_EQ(GetYoungHorsePriceCode(5), 9999u);
    EXPECT_EQ(GetYoungHorsePrice(5), 999900u);
    SetYoungHorsePrice(5, 1000000);
    EXPECT_EQ(GetYoungHorsePriceCode(5), 9999u);
    SetYoungHorseAge(5, 2);
    // 2 is the highest age, so counting up changes nothing.
    EXPECT_EQ(IncYoungHorseAge(5), 2u);
    SetYoungHorseSex(5, 2);
    EXPECT_EQ(GetYoungHorseSex(5), 0u);
    // Both owner numbers mean that nobody has bought the horse, while 56 is the player.
    for (uint32_t owner : {58u, 238u}) {
        SetYoungHorseOwner(5, owner);
        EXPECT_TRUE(IsYoungHorseUnsold(5));
    }
    SetYoungHorseOwner(5, 56);
    EXPECT_FALSE(IsYoungHorseUnsold(5));
    EXPECT_TRUE(IsPlayerYoungHorse(5));
    EXPECT_TRUE(IsYoungHorseUnsold(2400));
    // The picture index survives clearing, like the broodmare's sale flag.
    ClearYoungHorse(5);
    EXPECT_EQ(GetYoungHorsePictureIndex(5), 77u);
    EXPECT_STREQ(GetYoungHorseAgeText(2400), "");
}

}  // namespace
