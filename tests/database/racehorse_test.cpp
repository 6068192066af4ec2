// The racehorse and ability tables: defaults of bad and light ids, ranges, caps and floors, the
// weight window, name marks, clearing and the next-race setter with its bookkeeping.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/ability_fields.h"
#include "database/storage/calendar.h"
#include "database/storage/name_text.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/racehorse_fields.h"
#include "database/storage/table_module.h"
#include "tests/database/race_fixture.h"

namespace {

using race_test::RaceWorld;

class RacehorseTable : public RaceWorld {};

// A horse with an ability record, of the given age, in its stable.
uint32_t MakeHorse(uint32_t id, uint32_t age, uint32_t ability) {
    SetAbilitySpeed(ability, 60);
    SetHorseAbilityId(id, ability);
    SetHorseAgeCode(id, age - 2);
    return id;
}

TEST_F(RacehorseTable, AbilityDistanceFollowsStaminaAndFlexibility) {
    struct Case {
        uint32_t stamina, flex1, flex2, distanceCode, rangeCode;
    };
    const Case cases[] = {{100, 3, 0, 10, 3}, {50, 1, 1, 5, 0}, {0, 1, 1, 0, 0}, {0, 3, 3, 0, 0}};
    for (const Case& c : cases) {
        SetAbilityStamina(7, c.stamina);
        SetAbilityFlexibility1(7, c.flex1);
        SetAbilityFlexibility2(7, c.flex2);
        RecomputeAbilityDistance(7);
        EXPECT_EQ(GetAbilityDistanceCode(7), c.distanceCode) << c.stamina << " " << c.flex1 << c.flex2;
        EXPECT_EQ(GetAbilityRangeCode(7), c.rangeCode) << c.stamina << " " << c.flex1 << c.flex2;
    }
    EXPECT_EQ(GetAbilityDistance(7), 1000u);
}

TEST_F(RacehorseTable, AbilityDefaultsRangesAndFreeSlots) {
    for (uint32_t bad : {15160u, 65535u}) {
        EXPECT_EQ(GetAbilitySpeed(bad), 1u);
        EXPECT_EQ(GetAbilityTemper1(bad), 2u);
        EXPECT_EQ(GetAbilityRanch(bad), 98u);
        EXPECT_FALSE(IsAbilitySlotFree(bad));
    }
    EXPECT_TRUE(IsAbilitySlotFree(3));
    EXPECT_EQ(FindFreeAbilityId(), 0u);
    SetAbilitySpeed(0, 1);
    EXPECT_EQ(FindFreeAbilityId(), 1u);
    EXPECT_EQ(ReduceAbilitySpeed(0, 200), 1u);   // lowering never frees a record
    EXPECT_EQ(ReduceAbilityStamina(0, 200), 0u);
    SetAbilityCountry(0, 9);
    SetAbilityCoatColour(0, 10);
    SetAbilityFaceMark(0, 21);
    EXPECT_EQ(GetAbilityCountry(0), 0u);
    EXPECT_EQ(GetAbilityCoatColour(0), 0u);
    EXPECT_EQ(GetAbilityFaceMark(0), 0u);
    SetAbilityFaceMark(0, 20);
    EXPECT_EQ(GetAbilityFaceMark(0), 20u);
    SetAbilityLegMark(0, 4, 1);
    SetAbilityLegMark(0, 2, 7);
    EXPECT_EQ(GetAbilityLegMark(0, 2), 1u);
    EXPECT_EQ(GetAbilityLegMark(0, 3), 0u);
    EXPECT_EQ(GetAbilityRecord(0)[7] & 0x70, 0x40);   // leg 2 is bit 30 of word 4, nothing else set
}

TEST_F(RacehorseTable, LightHorsesReadTheirFixedValues) {
    EXPECT_EQ(GetHorseStrength(5000), 70u);
    SetHorseStrength(5000, 90);
    EXPECT_EQ(GetHorseStrength(5000), 70u);
    EXPECT_EQ(GetHorseConditionCode(5000), 15u);
    EXPECT_EQ(GetHorseCondition(5000), 70u);
    EXPECT_EQ(GetHorseGrowthReserve(5000), 50u);
    EXPECT_EQ(GetHorseConditionState(5000), 1u);
    EXPECT_EQ(GetHorseDam(5000), 2310u);
    // Bad ids read the bad-id defaults, not the light constants.
    EXPECT_EQ(GetHorseStrength(10000), 0u);
    EXPECT_EQ(GetHorseConditionState(10000), 0u);
    EXPECT_EQ(GetHorsePictureVariant1(10000), 1u);
    EXPECT_EQ(GetHorseOwner(10000), 238u);
    // Fields both records hold go to the light record.
    SetHorseClassEarnings(5000, 1234);
    EXPECT_EQ(GetHorse2ClassEarnings(500), 1234u);
    SetHorseSire(5000, 17);
    EXPECT_EQ(GetHorse2Sire(500), 17u);
    SetHorseDirtPlacings(5000, 2, 9);
    EXPECT_EQ(SumHorseDirtPlacings(5000, nullptr), 9u);
    EXPECT_EQ(AddHorseStrength(5000, 5), 0u);   // detailed-only adders refuse light ids
}

TEST_F(RacehorseTable, RangesCapsFloorsAndTheWeightWindow) {
    SetHorseBaseWeightCode(1, 60);   // 490 kg
    for (uint32_t code : {39u, 81u, 121u}) {
        SetHorseWeightCode(1, 60);
        SetHorseWeightCode(1, code);
        EXPECT_EQ(GetHorseWeightCode(1), 60u) << code;
    }
    for (uint32_t code : {40u, 80u}) {
        SetHorseWeightCode(1, code);
        EXPECT_EQ(GetHorseWeightCode(1), code);
    }
    SetHorseWeightCode(1, 79);
    EXPECT_EQ(AddHorseWeightCode(1, 5), 84u);   // computed and returned even when refused
    EXPECT_EQ(GetHorseWeightCode(1), 79u);
    SetHorseWeight(1, 360);   // below 370 kg: ignored
    EXPECT_EQ(GetHorseWeight(1), 79u * 2 + 370);

    SetHorseAgeCode(1, 8);
    EXPECT_EQ(GetHorseAgeCode(1), 0u);
    SetHorseAgeCode(1, 7);
    EXPECT_EQ(IncHorseAgeCode(1), 7u);
    EXPECT_EQ(GetHorseSex(1), 0u);   // the age never spills into the neighbouring bits

    SetHorseFormCap(1, 50);
    SetHorseForm(1, 40);
    EXPECT_EQ(AddHorseForm(1, 30), 50u);
    SetHorseForm(1, 80);
    EXPECT_EQ(AddHorseForm(1, 1), 50u);
    EXPECT_EQ(ReduceHorseForm(1, 200), 0u);
    SetHorseStrength(1, 60);
    EXPECT_EQ(ReduceHorseStrength(1, 50), 40u);
    EXPECT_EQ(AddHorseConditionCode(1, 80), 45u);
    SetHorseCondition(1, 105);
    EXPECT_EQ(GetHorseConditionCode(1), 50u);
    SetHorsePrice(1, 12345);
    EXPECT_EQ(GetHorsePrice(1), 12300u);
}

TEST_F(RacehorseTable, NameMarksAndClassEarnings) {
    MakeHorse(100, 3, 10);
    EXPECT_EQ(GetHorseNameMark(100), 0u);
    SetAbilityCountry(10, 2);
    EXPECT_EQ(GetHorseNameMark(100), 1u);
    EXPECT_EQ(GetHorseNameMark(3000), 2u);
    EXPECT_EQ(GetHorseNameMark(9000), 2u);
    EXPECT_EQ(GetHorseNameMark(9500), 3u);
    EXPECT_EQ(GetHorseNameMark(10000), 2u);

    EXPECT_FALSE(IsClassEarningsHalved(4, 27));
    EXPECT_TRUE(IsClassEarningsHalved(4, 28));
    EXPECT_TRUE(IsClassEarningsHalved(5, 0));
    SetHorseClassEarnings(100, 1001);
    EXPECT_EQ(GetHorseClassEarningsAt(100, 1, 28), 500u);   // four years old next season
    EXPECT_EQ(GetHorseClassEarningsAt(100, 0, 28), 1001u);
}

// The inlined getters reach the records by the layout's constants rather than through the modules'
// bounds: over both blocks filled with mixed bits (spare records included), each reads what the
// split table's generic reader gives, at the edges of both id ranges and with high id bits set.
// Fills the tables' blocks, spare records included, with noise, so that every field holds some
// value and the readers have something to disagree about.
void FillWithNoise(std::initializer_list<TableModule*> tables) {
    uint32_t seed = 0x9E3779B9u;
    for (TableModule* t : tables) {
        for (uint32_t i = 0; i < t->BlockBytes(); ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            t->Data()[i] = static_cast<uint8_t>(seed);
        }
    }
}

TEST_F(RacehorseTable, InlinedGettersReadWhatTheSplitTableReads) {
    FillWithNoise({&g_RacehorseTable, &g_RacehorseTable2});
    using namespace horse_fields;
    struct Case {
        const char* name;
        uint32_t (*get)(uint32_t);
        const Field& detailed;
        const Field* light;   // null: light ids read 0
    };
    const Case cases[] = {
        {"ability", GetHorseAbilityId, kAbilityId, &kLAbilityId},
        {"sire", GetHorseSire, kSire, &kLSire},
        {"jockey", GetHorseJockey, kJockey, &kLJockey},
        {"sex", GetHorseSex, kSex, &kLSex},
        {"weight", GetHorseWeightCode, kWeight, &kLWeight},
        {"age", GetHorseAgeCode, kAgeCode, &kLAgeCode},
        {"class", GetHorseClass, kClass, &kLClass},
        {"place", GetHorsePlace, kPlace, nullptr},
        {"retire", GetHorseRetireState, kRetireState, nullptr},
        {"class earnings", GetHorseClassEarnings, kClassEarnings, &kLClassEarnings},
        {"next race", GetHorseNextRace, kNextRace, &kLNextRace},
        {"last race", GetHorseLastRace, kLastRace, &kLLastRace},
        {"owner", GetHorseOwner, kOwner, &kLOwner},
        {"trainer", GetHorseTrainer, kTrainer, &kLTrainer},
    };
    const uint32_t ids[] = {0,     1,     2222,  4499,  4500,    4501,    7777,
                            9999,  10000, 10001, 65535, 0x10003, 0x111C4, 0x2FFFF};
    for (const Case& c : cases) {
        for (uint32_t id : ids) {
            const bool light = (id & 0xFFFF) >= kRacehorseLightFirst && (id & 0xFFFF) < kRacehorseCount;
            const uint32_t expected = light && c.light == nullptr ? 0u
                                                                  : g_Racehorses.Get(id, c.detailed, c.light);
            EXPECT_EQ(c.get(id), expected) << c.name << ", id " << id;
        }
    }
    for (uint32_t id : ids) {
        EXPECT_EQ(GetHorseAge(id), GetHorseAgeCode(id) + 2) << id;
        EXPECT_EQ(IsRacehorseSlotFree(id), GetHorseAbilityId(id) >= kAbilityNone ? 1 : 0) << id;
        EXPECT_EQ(IsPlayerHorse(id), GetHorseOwner(id) == kPlayerOwner ? 1 : 0) << id;
        const bool injured = (id & 0xFFFF) < kRacehorseLightFirst && g_Racehorses.Get(id, kRestReason, nullptr) >= 2 &&
                             g_Racehorses.Get(id, kRestWeeks, nullptr) != 0;
        EXPECT_EQ(IsHorseInjuredResting(id), injured ? 1 : 0) << id;
    }
}

// The inlined ability getters, directly and through a racehorse, read what the table module's
// getter reads: their own record for ids below 15160, the field's default for the rest.
TEST_F(RacehorseTable, InlinedAbilityGettersReadWhatTheTableReads) {
    FillWithNoise({&g_AbilityTable, &g_RacehorseTable, &g_RacehorseTable2});
    using namespace ability_fields;
    struct Case {
        const char* name;
        uint32_t (*get)(uint32_t);
        uint32_t (*getOfHorse)(uint32_t);   // null: no inlined racehorse getter
        const Field& field;
    };
    const Case cases[] = {
        {"speed", GetAbilitySpeed, GetHorseSpeed, Speed},
        {"stamina", GetAbilityStamina, GetHorseStamina, Stamina},
        {"distance", GetAbilityDistanceCode, nullptr, DistanceCode},
        {"range", GetAbilityRangeCode, nullptr, RangeCode},
        {"temper 1", GetAbilityTemper1, GetHorseTemper1, Temper1},
        {"health 1", GetAbilityHealth1, GetHorseHealth1, Health1},
        {"flexibility 1", GetAbilityFlexibility1, GetHorseFlexibility1, Flexibility1},
        {"flexibility 2", GetAbilityFlexibility2, GetHorseFlexibility2, Flexibility2},
        {"guts 1", GetAbilityGuts1, GetHorseGuts1, Guts1},
        {"temper 2", GetAbilityTemper2, GetHorseTemper2, Temper2},
        {"health 2", GetAbilityHealth2, nullptr, Health2},
        {"guts 2", GetAbilityGuts2, GetHorseGuts2, Guts2},
        {"surface", GetAbilitySurface, GetHorseSurface, Surface},
        {"ranch", GetAbilityRanch, nullptr, Ranch},
        {"coat", GetAbilityCoatColour, nullptr, CoatColour},
        {"face", GetAbilityFaceMark, nullptr, FaceMark},
        {"country", GetAbilityCountry, nullptr, Country},
        {"growth", GetAbilityGrowthType, nullptr, GrowthType},
        {"persistence", GetAbilityGrowthPersistence, nullptr, GrowthPersistence},
        {"extra flag", GetAbilityExtraFlag, GetHorseExtraFlag, ExtraFlag},
    };
    const uint32_t abilityIds[] = {0, 1, 7777, 15159, 15160, 15161, 65535, 0x10002, 0x13B57, 0x2FFFF};
    const uint32_t horseIds[] = {0, 1, 2222, 4499, 4500, 7777, 9999, 10000, 65535, 0x10003};
    for (const Case& c : cases) {
        for (uint32_t id : abilityIds) {
            EXPECT_EQ(c.get(id), g_AbilityTable.Get(id, c.field)) << c.name << ", ability " << id;
        }
        if (c.getOfHorse == nullptr) continue;
        for (uint32_t h : horseIds) {
            const uint32_t ability = g_Racehorses.Get(h, horse_fields::kAbilityId, &horse_fields::kLAbilityId);
            EXPECT_EQ(c.getOfHorse(h), g_AbilityTable.Get(ability, c.field)) << c.name << ", horse " << h;
        }
    }
    for (uint32_t id : abilityIds) {
        for (uint32_t leg = 0; leg < 5; ++leg) {
            EXPECT_EQ(GetAbilityLegMark(id, leg), leg > 3 ? 0u : g_AbilityTable.Get(id, LegField(leg))) << id;
        }
        EXPECT_EQ(IsAbilitySlotFree(id), g_AbilityTable.Get(id, Speed) == 0 ? 1 : 0) << id;
    }
    for (uint32_t h : horseIds) {
        EXPECT_EQ(GetHorseDistance(h), (GetAbilityDistanceCode(GetHorseAbilityId(h)) + 5) * 200) << h;
        EXPECT_EQ(GetHorseRange(h), GetAbilityRangeCode(GetHorseAbilityId(h)) * 200) << h;
    }
}

// The writers reach the records by the same constants: a write to the first and last id of each
// range lands in that horse's record as the split table reads it, and the none id and ids above it
// leave both spare records as they were.
TEST_F(RacehorseTable, WritersLandInTheirRecordAndNeverInTheSpareOnes) {
    using namespace horse_fields;
    for (uint32_t id : {0u, 4499u, 4500u, 9999u, 0x10000u + 9999u}) {
        SetHorseOwner(id, 7);
        SetHorseClassEarnings(id, 4321);
        EXPECT_EQ(g_Racehorses.Get(id, kOwner, &kLOwner), 7u) << id;
        EXPECT_EQ(g_Racehorses.Get(id, kClassEarnings, &kLClassEarnings), 4321u) << id;
    }
    SetHorseBaseWeightCode(4499, 60);
    SetHorseWeightCode(4499, 60);
    EXPECT_EQ(AddHorseWeightCode(4499, 5), 65u);
    EXPECT_EQ(ReduceHorseWeightCode(4499, 30), 35u);   // outside the window: not stored
    EXPECT_EQ(GetHorseWeightCode(4499), 65u);
    EXPECT_EQ(AddHorseFatigue(4499, 250), 100u);
    EXPECT_EQ(AddHorseFatigue(4500, 5), 0u);

    std::vector<uint8_t> spare(g_RacehorseTable.Record(kRacehorseNone),
                               g_RacehorseTable.Record(kRacehorseNone) + kRacehorseRecordBytes);
    std::vector<uint8_t> spare2(g_RacehorseTable2.Record(0xFFFF),
                                g_RacehorseTable2.Record(0xFFFF) + kRacehorse2RecordBytes);
    for (uint32_t id : {10000u, 10001u, 65535u}) {
        SetHorseOwner(id, 7);
        SetHorseFatigue(id, 9);
        SetHorseWeightCode(id, 1);
        EXPECT_EQ(AddHorseWeightCode(id, 1), 0u);
        EXPECT_EQ(ReduceHorseFatigue(id, 1), 0u);
    }
    EXPECT_EQ(0, std::memcmp(spare.data(), g_RacehorseTable.Record(kRacehorseNone), spare.size()));
    EXPECT_EQ(0, std::memcmp(spare2.data(), g_RacehorseTable2.Record(0xFFFF), spare2.size()));
}

TEST_F(RacehorseTable, FreeIdsStayInsideTheirRange) {
    for (uint32_t id = 2900; id < 3700; ++id) SetHorseAbilityId(id, 0);
    EXPECT_EQ(FindFreeRacehorseIdMid(), 10000u);
    EXPECT_EQ(FindFreeRacehorseIdLow(), 0u);
    EXPECT_EQ(FindFreeRacehorseIdHigh(), 3700u);
    EXPECT_TRUE(IsRacehorseSlotFree(10000));
}

TEST_F(RacehorseTable, ClearingKeepsTheReservedBitsAndResetsEverything) {
    MakeHorse(5, 4, 3);
    SetHorseOwner(5, 56);
    SetHorseRetireState(5, 1);
    SetHorseNameWord(5, 0, 15001);
    ClearRacehorse(5);
    EXPECT_EQ(GetHorseAbilityId(5), kAbilityNone);
    EXPECT_EQ(GetHorseOwner(5), 238u);
    EXPECT_EQ(GetHorseNameWord(5, 0), 0xFFFFu);
    EXPECT_EQ(GetHorseConditionState(5), 1u);
    EXPECT_EQ(GetHorsePictureVariant2(5), 1u);
    EXPECT_EQ(GetRacehorseRecord(5)[23] & 0xFE, 0xFE);   // bits 17-31 of word 20 as they were
    ClearRacehorse(5000);
    EXPECT_EQ(GetHorseOwner(5000), 238u);
}

TEST_F(RacehorseTable, NextRaceTakesTheHorsesAgeAndKeepsTheCounts) {
    SetDate(0, 10);
    MakeHorse(1, 3, 1);
    uint16_t race = MakeRaceCode(4, 1, 1, 1, 9, 0);   // week 17
    EXPECT_EQ(SetHorseNextRace(1, race, 0), MakeRaceCode(4, 1, 1, 1, 9, 3));
    EXPECT_EQ(GetPlannedRunnerCount(race), 1u);
    // A race of a week already past falls in the next season: one year older.
    uint16_t early = MakeRaceCode(1, 0, 1, 0, 9, 0);
    EXPECT_EQ(SetHorseNextRace(1, early, 0), MakeRaceCode(1, 0, 1, 0, 9, 4));
    EXPECT_EQ(GetPlannedRunnerCount(race), 0u);
    EXPECT_EQ(GetPlannedRunnerCount(early), 1u);
    // This week's race needs the third argument.
    uint16_t thisWeek = MakeRaceCode(2, 2, 1, 0, 9, 0);
    EXPECT_EQ(SetHorseNextRace(1, thisWeek, 0), kRaceCodeNone);
    EXPECT_EQ(GetPlannedRunnerCount(early), 0u);
    EXPECT_EQ(SetHorseNextRace(1, thisWeek, 1), MakeRaceCode(2, 2, 1, 0, 9, 3));
    // At pasture: a race becomes none, a rest code stays; either way the old race loses its count.
    uint32_t slot = GetEntrySlotOfCode(thisWeek, 1);
    AddEntry(slot, 1, 12);
    SetHorsePlace(1, 1);
    EXPECT_EQ(SetHorseNextRace(1, race, 0), kRaceCodeNone);
    EXPECT_EQ(GetPlannedRunnerCount(thisWeek), 0u);
    EXPECT_EQ(FindEntryPlace(slot, 1), GetEntrySlotFieldSize(slot));   // and left this week's entries
    EXPECT_EQ(SetHorseNextRace(1, MakeRestCode(5), 0), MakeRestCode(5));
    EXPECT_EQ(GetPlannedRunnerCount(race), 0u);
    // Light horses store the code as given, counted.
    EXPECT_EQ(SetHorseNextRace(5000, race, 0), MakeRaceCode(4, 1, 1, 1, 9, 2));
    EXPECT_EQ(GetPlannedRunnerCount(race), 1u);
    ClearRacehorse2(500);   // the light clear bypasses the counters; a recount mends them
    CountPlannedRunners();
    EXPECT_EQ(GetPlannedRunnerCount(race), 0u);
}

TEST_F(RacehorseTable, WeeksUntilAHorsesRaceAndPlanAcceptance) {
    SetDate(0, 20);
    MakeHorse(2, 4, 2);
    uint16_t thisWeek = MakeRaceCode(5, 0, 1, 0, 9, 4);
    EXPECT_TRUE(IsHorseRaceThisWeek(thisWeek, 2));
    EXPECT_TRUE(IsHorseRaceLastWeek(MakeRaceCode(4, 3, 1, 0, 9, 4), 2));
    EXPECT_TRUE(IsHorseRaceNextWeek(MakeRaceCode(5, 1, 1, 0, 9, 4), 2));
    EXPECT_EQ(GetWeeksUntilHorseRace(MakeRaceCode(0, 0, 0, 0, 1, 5), 2), 32);   // next season
    EXPECT_EQ(GetWeeksUntilHorseRace(kRaceCodeNone, 2), 65535);
    EXPECT_FALSE(IsHorseRaceThisWeek(kRaceCodeNone, 2));

    EXPECT_TRUE(IsRacePlanAcceptable(2, MakeRestCode(3)));
    EXPECT_FALSE(IsRacePlanAcceptable(2, kRaceCodeNone));
    EXPECT_TRUE(IsRacePlanAcceptable(6000, kRaceCodeNone));
    SetHorseOwner(2, kPlayerOwner);
    EXPECT_TRUE(IsRacePlanAcceptable(2, kRaceCodeNone));
    MakeHorse(3, 3, 3);
    EXPECT_FALSE(IsRacePlanAcceptable(3, kRaceCodeNone));
    SetDate(0, 4);   // February: three-year-olds may be without a plan
    EXPECT_TRUE(IsRacePlanAcceptable(3, kRaceCodeNone));
}

TEST_F(RacehorseTable, TextHelpers) {
    EXPECT_EQ(RankOfGrade(1), 0u);
    EXPECT_EQ(RankOfGrade(9), 4u);
    EXPECT_EQ(RankOfGrade(10), 5u);
    EXPECT_EQ(RankOfGrade(11), 0u);
    uint8_t field[17];
    const uint8_t longCode[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0};
    CopyKanaName16(field, longCode);
    EXPECT_EQ(field[15], 16);
    EXPECT_EQ(field[16], 0);    // an over-long name is cut and the field stays terminated
    const uint8_t shortCode[3] = {5, 6, 0};
    CopyKanaName16(field, shortCode);
    EXPECT_EQ(field[2], 0);
    EXPECT_EQ(field[16], 0);
    const char* joined = JoinPersonName("山田", "太郎");
    EXPECT_STREQ(joined, "山田太郎");
    EXPECT_STREQ(JoinPersonNameShort("山田", "太郎", 1), "山田太");
    EXPECT_STREQ(JoinPersonNameShort("山田", "太郎", 0), "山田");
    const char* first = GetHorseMarkedName(9500, 0);
    for (int i = 0; i < 4; ++i) GetHorseMarkedName(1, 0);
    EXPECT_EQ(GetHorseMarkedName(1, 0), first);   // a ring of five
}

}  // namespace
