// The race data: the sample files loaded through the program's loaders against what the rules fix,
// refused damaged files, guarded look-ups, prizes, the calendar, race rights, the plan table,
// entries, stored results with their career walks, series and record times.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ability.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "framework/strings.h"
#include "tests/database/race_fixture.h"
#include "tests/support/test_paths.h"
#include "tools/race_writer.h"

namespace {

using race_test::RaceWorld;
using race_test::SampleRaceMaster;

class RaceData : public RaceWorld {};

// Every calendar slot of the year with its race.
std::multimap<uint16_t, uint16_t> ScheduledSlots() {
    // Keyed by race index, so count and equal_range give the slots a race is run in; a race
    // without a slot is simply absent.
    std::multimap<uint16_t, uint16_t> byRace;
    // The year is 13 periods of four weeks: week 51 is period 12, week 3.
    for (uint32_t w = 0; w < 52; ++w) {
        for (uint32_t type = 0; type < 6; ++type) {
            // Types 0-2 have two days of 11 races, types 3 and 4 one day of 14, type 5 one day of
            // 2: 66 + 28 + 2 = 96 slots a week.
            uint32_t days = type <= 2 ? 2 : 1;
            uint32_t numbers = type <= 2 ? 11 : type <= 4 ? 14 : 2;
            for (uint32_t day = 0; day < days; ++day) {
                for (uint32_t n = 0; n < numbers; ++n) {
                    uint16_t race = GetScheduledRace(type, w / 4, w % 4, day, n);
                    if (race < kRaceCount) byRace.emplace(race, MakeRaceCode(w / 4, w % 4, day, type, n, 2));
                }
            }
        }
    }
    return byRace;
}

// Base 0 takes the notation from the text: 0x marks hexadecimal, a leading 0 octal, the rest is
// decimal. Text that does not start with a number throws and fails the test.
uint32_t ParseNumber(const std::string& text) { return static_cast<uint32_t>(std::stoul(text, nullptr, 0)); }

TEST_F(RaceData, SampleProgrammeSatisfiesTheNamedRacesAndSlots) {
    std::multimap<uint16_t, uint16_t> slots = ScheduledSlots();
    std::ifstream in(std::string(RZQQV_SOURCE_DIR) + "/data/races/named_races.txt");
    ASSERT_TRUE(in);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);
        if (tokens.empty()) continue;
        const std::string& kind = tokens[0];
        uint32_t value = ParseNumber(tokens.at(1));
        std::map<std::string, uint32_t> props;
        std::string circuit;
        for (size_t i = 2; i < tokens.size(); ++i) {
            size_t eq = tokens[i].find('=');
            // A word without = is no property, such as the slot code of an "at" line, which is
            // read by its position further down.
            if (eq == std::string::npos) continue;
            std::string key = tokens[i].substr(0, eq);
            // The circuit is a word, not a number, and ParseNumber would throw on it.
            if (key == "circuit") {
                circuit = tokens[i].substr(eq + 1);
            } else {
                props[key] = ParseNumber(tokens[i].substr(eq + 1));
            }
        }
        SCOPED_TRACE(line);
        ++checked;
        if (kind == "at") {
            uint16_t code = static_cast<uint16_t>(ParseNumber(tokens.at(2)));
            EXPECT_EQ(GetRaceIndexFromCode(code), value);
            EXPECT_EQ(GetRaceSlotCodeOf(value), code);
            EXPECT_EQ(FindRaceBySlotCode(code), value);
        } else if (kind == "race") {
            if (props.count("grade")) { EXPECT_EQ(GetRaceGrade(value), props["grade"]); }
            if (props.count("age")) { EXPECT_EQ(GetRaceAgeCondition(value), props["age"]); }
            if (props.count("sex")) { EXPECT_EQ(GetRaceSexCondition(value), props["sex"]); }
            if (props.count("surface")) { EXPECT_EQ(GetRaceSurface(value), props["surface"]); }
            if (props.count("wrule")) { EXPECT_EQ(GetRaceWeightRule(value), props["wrule"]); }
            if (!circuit.empty()) {
                auto [begin, end] = slots.equal_range(static_cast<uint16_t>(value));
                // An unscheduled race has an empty range, and the loop below would then pass
                // without checking anything.
                ASSERT_NE(begin, end) << "not scheduled";
                for (auto it = begin; it != end; ++it) {
                    uint32_t type = GetCodeType(it->second);
                    if (circuit == "home") { EXPECT_LE(type, 2u); }
                    if (circuit == "type2") { EXPECT_EQ(type, 2u); }
                    if (circuit == "overseas") { EXPECT_TRUE(type == 3 || type == 4); }
                }
            }
        } else if (kind == "slot") {
            uint16_t race = GetRaceIndexFromCode(static_cast<uint16_t>(value));
            ASSERT_LT(race, kRaceCount);
            // The grade of a slot is a minimum here, whereas a race line asks for the exact grade.
            if (props.count("grade")) { EXPECT_GE(GetRaceGrade(race), props["grade"]); }
            if (props.count("surface")) { EXPECT_EQ(GetRaceSurface(race), props["surface"]); }
        } else if (kind == "right") {
            bool found = false;
            for (uint32_t race = 0; race < kRaceCount && !found; ++race) found = GetRaceRightKind(race) == value;
            EXPECT_TRUE(found);
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    // Guards against a file that opens but holds few lines, where the loop would find nothing to
    // fail.
    EXPECT_GT(checked, 250);
}

TEST_F(RaceData, SampleProgrammeKeepsTheFixedCountsGroupsAndDistances) {
    std::multimap<uint16_t, uint16_t> slots = ScheduledSlots();
    // Every graded race in exactly one slot, listed in the plan table and the graded list alike.
    uint32_t graded = 0;
    // From each graded race the test goes to its slot and its place in the plan; the loops below
    // then go back from each plan entry to the race, so a gap or a stray entry on either side
    // shows.
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        if (!IsGradedRace(race)) continue;
        ++graded;
        EXPECT_EQ(slots.count(static_cast<uint16_t>(race)), 1u) << race;
        uint32_t i = FindGradedRaceListIndex(race);
        ASSERT_LT(i, kGradedRaceCount) << race;
        EXPECT_EQ(GetRaceIndexFromCode(GetRacePlanCode(i)), race);
    }
    EXPECT_EQ(graded, kGradedRaceCount);
    for (uint32_t g = 0; g < 3; ++g) {
        for (uint32_t c = 0; c < 4; ++c) {
            for (uint32_t i = GetRacePlanRangeFirst(g, c); i < GetRacePlanRangeEnd(g, c); ++i) {
                uint16_t code = GetRacePlanCode(i);
                uint16_t race = GetRaceIndexFromCode(code);
                ASSERT_LT(race, kRaceCount) << i;
                // Range g holds races of class 8 - g: 8 for the first, 6 for the last.
                EXPECT_EQ(GetRaceClass(race), 8 - g) << i;
                uint32_t type = GetCodeType(code);
                // Types 0-2 share column 0; types 3, 4 and 5 take columns 1, 2 and 3.
                EXPECT_EQ(type <= 2 ? 0 : type - 2, c) << i;
                EXPECT_EQ(GetGradedListRace(i), race) << i;
            }
        }
    }
    EXPECT_EQ(GetRacePlanCode(663), kRaceCodeNone);
    // Racecourse kinds by id group; home meetings at the ten main racecourses.
    for (uint32_t id = 0; id < kRacecourseCount; ++id) {
        uint32_t kind = GetRacecourseKind(id);
        // The id alone fixes the group: 0-9, 10-28, 29-50 and 51 upwards, the same borders the
        // scheduled races are held to below.
        if (id <= 9) { EXPECT_LE(kind, 2u) << id; } else if (id <= 28) { EXPECT_EQ(kind, 3u) << id; } else if (id <= 50) { EXPECT_TRUE(kind >= 4 && kind <= 7) << id; } else { EXPECT_GE(kind, 8u) << id; }
        EXPECT_NE(GetTrackName(id)[0], '\0');
    }
    for (uint32_t i = 0; i < 156; ++i) EXPECT_LE(GetWeekRacecourse(i), 9u) << i;
    // Every scheduled race: a racecourse of its circuit that offers the distance with a standard time.
    for (const auto& [race, code] : slots) {
        uint32_t type = GetCodeType(code);
        uint32_t course = GetRaceCodeRacecourse(code);
        if (type == 3) { EXPECT_TRUE(course >= 10 && course <= 28) << race; }
        if (type == 4) { EXPECT_TRUE(course >= 29 && course <= 50) << race; }
        if (type == 5) { EXPECT_GE(course, 51u) << race; }
        EXPECT_TRUE(HasTrackDistance(course, GetRaceSurface(race), GetRaceDistanceIndex(race))) << race;
        int32_t standard = GetRaceCodeStandardTime(code, nullptr);
        EXPECT_TRUE(standard > 0 && standard < 0xFFFF) << race;
    }
    // Two-year-olds race at 2,000 m and shorter.
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        if (GetRaceAgeCondition(race) == 0) EXPECT_LE(GetRaceDistance(race), 2000u) << race;
    }
    // The stored results and record times of a new game are empty.
    for (uint32_t y = 0; y < 6; ++y) {
        EXPECT_EQ(GetResultRunner(0x3E60, 0, y), 10000u);
        EXPECT_EQ(GetResultPrevRace(0x3E60, 17, y), 0xFFFFu);
        EXPECT_EQ(GetResultJockey(0xCF98, 5, y), 400u);
        EXPECT_EQ(GetResultTime(0x3E60, 0, y), -1);
        EXPECT_TRUE(IsResultEmpty(0xBE60, y));
    }
    for (uint32_t i = 0; i < 275; ++i) {
        EXPECT_TRUE(IsRecordOpen(i));
        EXPECT_EQ(GetRecordTime(i), 0xFFFFu);
    }
}

TEST_F(RaceData, DamagedOrMissingRaceMasterEndsTheProgram) {
    std::vector<uint8_t> image = SampleRaceMaster();
    std::vector<std::vector<uint8_t>> damaged;
    damaged.push_back(std::vector<uint8_t>(image.begin(), image.end() - 1));   // short
    damaged.push_back(image);
    damaged.back().push_back(0);   // long
    damaged.push_back(image);
    damaged.back()[0] = 0xFF;   // a name offset past the name block
    damaged.back()[1] = 0xFF;
    damaged.push_back(image);
    // 0x3E sets five bits and so makes the index 31, past the last distance, 27.
    damaged.back()[kRaceRecordsOffset + 5] |= 0x3E;   // distance index 31 of race 0
    damaged.push_back(image);
    damaged.back()[kRaceCalendarOffset + kWeekCourseOffset] = 68;   // no such racecourse
    damaged.push_back(image);
    // The block's last byte must be the 0 that ends the last text; otherwise reading that name
    // would run out of the block.
    damaged.back()[kRaceNamesOffset + kRaceNameBytes - 1] = 'A';   // an unterminated last text
    for (const std::vector<uint8_t>& file : damaged) {
        WriteDataFile("RZQDATA5.RZQ", file);
        EXPECT_TRUE(EndsProgram([] { LoadRaceMaster(); }));
        EXPECT_EQ(g_RaceDataMem.GetData(), nullptr);   // the fatal exit gave the blocks back
        // The failed load has released the blocks, so the next round needs new ones to load into.
        AllocRaceDataBlocks();
    }
    RemoveDataFile("RZQDATA5.RZQ");
    EXPECT_TRUE(EndsProgram([] { AllocRaceTables(); }));
}

TEST_F(RaceData, DamagedResultsAndRecordsEndTheProgramMissingOnesStartEmpty) {
    std::vector<uint8_t> results = tools::BuildStoredResultsImage();
    // The first 1000 bytes are an unchanged beginning, so only the length can give the file away.
    WriteDataFile("RZQDATA4.RZQ", std::vector<uint8_t>(results.begin(), results.begin() + 1000));
    EXPECT_TRUE(EndsProgram([] { LoadStoredResults(); }));
    AllocRaceDataBlocks();
    // A result takes 200 bytes and a runner id two, low byte first, so this is result 7, runner 2:
    // 0x2720 = 10016. Ids end at 10000, the value for no horse.
    results[200 * 7 + 4] = 0x20;   // runner 2 of a result: horse 10016
    results[200 * 7 + 5] = 0x27;
    WriteDataFile("RZQDATA4.RZQ", results);
    EXPECT_TRUE(EndsProgram([] { LoadStoredResults(); }));
    AllocRaceDataBlocks();

    std::vector<uint8_t> records = tools::BuildRecordTimesImage();
    records[16 * 3 + 15] = 4;   // no such holder kind
    WriteDataFile("RZQDATAU.RZQ", records);
    EXPECT_TRUE(EndsProgram([] { LoadRecordTimes(); }));
    AllocRaceDataBlocks();

    // Without the files a new game starts with empty results and open records.
    FillBytes(g_ResultMem.GetData(), g_ResultMem.GetSize(), 0);
    FillBytes(g_JapanRecordDataMem.GetData(), g_JapanRecordDataMem.GetSize(), 0);
    RemoveDataFile("RZQDATA4.RZQ");
    RemoveDataFile("RZQDATAU.RZQ");
    // Both blocks were zeroed above, and 0 is not the empty value of a runner, so the 10000 read
    // below must come from the load.
    LoadStoredResults();
    LoadRecordTimes();
    EXPECT_EQ(GetResultRunner(0x5660, 0, 3), 10000u);
    // Every record of every season, up to the block's last byte, is the same cleared record.
    const uint8_t* cleared = g_ResultMem.GetData();
    for (uint32_t at = 200; at < g_ResultMem.GetSize(); at += 200)
        ASSERT_EQ(std::memcmp(cleared + at, cleared, 200), 0) << at;
    EXPECT_TRUE(IsRecordOpen(100));
    EXPECT_EQ(GetRecordTimeOffset(100), 255u);
}

TEST_F(RaceData, LookUpsOfNoRaceReadDefaultsAndTablesStayInBounds) {
    EXPECT_STREQ(GetRaceName(kRaceNone), "");
    EXPECT_STREQ(GetRaceShortName(2467), "");
    EXPECT_EQ(GetRaceGrade(kRaceNone), 0u);
    EXPECT_EQ(GetRaceFieldSize(kRaceNone), 12u);
    EXPECT_EQ(GetRaceRacecourse(kRaceNone), kRacecourseNone);
    EXPECT_EQ(GetRaceSlotCodeOf(kRaceNone), kRaceCodeNone);
    EXPECT_EQ(GetRaceEntryClass(kRaceNone), 0u);
    EXPECT_EQ(GetRaceClassColour(kRaceNone), 0x0421);
    EXPECT_EQ(GetDistanceOfIndex(27), 4000u);
    // 27 is the last distance index; the next one reads 0 instead of memory behind the table.
    EXPECT_EQ(GetDistanceOfIndex(28), 0u);
    EXPECT_EQ(GetPrizeOfIndex(66), 0u);
    EXPECT_EQ(ComputePrize(1, 3), 77u);
    EXPECT_EQ(ComputePrize(0, 1), 200u);
    EXPECT_EQ(ComputePrize(0, 5), 0u);
    EXPECT_EQ(ComputePrize(127, 0), 0u);
    // A domestic grade-one race with a first prize of 13000.
    ASSERT_EQ(GetRacePrize(2010, 0), 13000u);
    ASSERT_TRUE(IsDomesticRace(2010));
    // The winner gains half the first prize, 13000 / 2 = 6500; the third gains nothing.
    EXPECT_EQ(GetClassEarningsGain(2010, 0), 6500u);
    EXPECT_EQ(GetClassEarningsGain(2010, 1), 2600u);
    EXPECT_EQ(GetClassEarningsGain(2010, 2), 0u);
    EXPECT_EQ(GetRaceIndexFromCode(kRaceCodeNone), kRaceNone);
    EXPECT_EQ(GetRaceIndexFromCode(MakeRestCode(4)), kRaceNone);
    EXPECT_EQ(GetTrackName(68)[0], '\0');
    EXPECT_EQ(GetTrackSurfaceBit0(68, 0), 1u);
    EXPECT_EQ(GetTrackSurfaceBit1(68, 0), 0u);
    EXPECT_EQ(GetRaceCodeStandardTime(kRaceCodeNone, nullptr), -1);
}

TEST_F(RaceData, CalendarSlotsAndMeetings) {
    const uint8_t* week = GetOpenWeekRecord(5);
    ASSERT_NE(week, nullptr);
    // The record stores its slots in type order, two bytes each: 22 for type 0, 11 for the first
    // day of type 1, then number 10 gives 43. Week 5 is period 1, week 1: 1 * 4 + 1.
    EXPECT_EQ(GetScheduledRace(1, 1, 1, 1, 10), week[43 * 2] | (week[43 * 2 + 1] << 8));
    // Type 3 begins after the 66 slots of types 0-2, so number 13 is slot 79. A stored value that
    // is no race index must come back as kRaceNone.
    uint16_t stored = static_cast<uint16_t>(week[79 * 2] | (week[79 * 2 + 1] << 8));
    EXPECT_EQ(GetScheduledRace(3, 1, 1, 0, 13), stored < kRaceCount ? stored : kRaceNone);
    // A regional race number past its two slots reads nothing, not the next week's record.
    EXPECT_EQ(GetScheduledRace(5, 1, 1, 0, 2), kRaceNone);
    EXPECT_FALSE(IsScheduleSlotValid(5, 1, 1, 0, 2));
    EXPECT_EQ(GetSlotRacecourse(0, 13, 0, 0, 0), kRacecourseNone);
    EXPECT_EQ(GetScheduleWeekIndex(2, 2, 0), 3u);
    EXPECT_EQ(GetScheduleWeekIndex(2, 3, 1), 1u);
    EXPECT_EQ(CountEarlierMeetings(0, 0, 0), 0u);
    EXPECT_TRUE(HasScheduledRaces(0, 7, 2));
    uint16_t race = 0;
    uint32_t month = 0, weekInMonth = 0;
    DecodeRaceCodeCalendar(0xCE60, &race, &month, &weekInMonth);
    EXPECT_EQ(race, 1123);
    EXPECT_EQ(month, 11u);
    EXPECT_EQ(weekInMonth, 3u);
    uint8_t split[3];
    // Times are in tenths of a second: 1044 splits into 1 minute, 44 seconds and 4 tenths, 600 +
    // 440 + 4.
    EXPECT_EQ(GetBaseRaceTime(0, 1, 9, split), 1044u);
    EXPECT_EQ(split[0], 1);
    EXPECT_EQ(split[1], 44);
    EXPECT_EQ(split[2], 4);
    EXPECT_EQ(GetRacecourseCountry(40), 4u);
}

TEST_F(RaceData, RaceRightsRefuseAFullListAndNameTheirRace) {
    EXPECT_TRUE(AddRaceRight2(1));
    EXPECT_TRUE(AddRaceRight2(2));
    EXPECT_TRUE(AddRaceRight2(3));
    EXPECT_TRUE(AddRaceRight2(2));   // already there
    EXPECT_FALSE(AddRaceRight2(4));  // full: nothing stored
    EXPECT_FALSE(HasRaceRight2(4));
    EXPECT_FALSE(AddRaceRight0(10000));
    EXPECT_TRUE(HasRaceRight2(3));
    EXPECT_FALSE(HasRaceRight3(3));
    ClearRaceRights2();
    EXPECT_FALSE(HasRaceRight2(1));
    SetDate(0, 46);
    EXPECT_EQ(GetRaceRightTargetRace(3), 1059);
    EXPECT_EQ(GetRaceRightTargetRace(4), 2010);
    EXPECT_EQ(GetRaceRightTargetRace(2), kRaceNone);
    EXPECT_EQ(GetRaceRightTargetRace(5), kRaceNone);
    // A grade-two trial awards its right to the first three, not to a horse without class
    // earnings, and a foreign-bred horse earns only rights 6 and 7.
    ASSERT_EQ(GetRaceGrade(577), 9u);
    ASSERT_EQ(GetRaceRightKind(577), 1u);
    SetHorseAbilityId(1, 0);
    SetAbilitySpeed(0, 50);
    EXPECT_EQ(GetEarnedRaceRight(577, 0, 1), 0u);
    // Class earnings are the one thing changed between the refusal above and the award below.
    SetHorseClassEarnings(1, 100);
    EXPECT_EQ(GetEarnedRaceRight(577, 2, 1), 1u);
    EXPECT_EQ(GetEarnedRaceRight(577, 3, 1), 0u);
    // Country 1 makes the horse foreign-bred, so the win that would have earned right 1 now earns
    // nothing, while race 918 still gives right 6.
    SetAbilityCountry(0, 1);
    EXPECT_EQ(GetEarnedRaceRight(577, 0, 1), 0u);
    EXPECT_EQ(GetEarnedRaceRight(918, 0, 1), 6u);
}

TEST_F(RaceData, PlanBuildNeverWritesPastItsRanges) {
    // Every race graded: far more than each range holds.
    std::vector<uint8_t> image = SampleRaceMaster();
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        uint8_t* r = &image[kRaceRecordsOffset + race * 12];
        // Clears the four grade bits 14-17 and writes 10 there, leaving the rest of the word as it
        // was.
        WriteU32(r + 4, (ReadU32(r + 4) & ~(0xFu << 14)) | (10u << 14));   // grade 10
    }
    ASSERT_TRUE(InstallRaceMasterImage(image.data(), static_cast<uint32_t>(image.size())));
    BuildRacePlanTable();
    // The ranges share one table, so a write past the end of one would show as a code of the wrong
    // type in another.
    for (uint32_t i = GetRacePlanRangeFirst(0, 0); i < GetRacePlanRangeEnd(0, 0); ++i) {
        EXPECT_LE(GetCodeType(GetRacePlanCode(i)), 2u) << i;
    }
    for (uint32_t i = GetRacePlanRangeFirst(0, 1); i < GetRacePlanRangeEnd(0, 1); ++i) {
        EXPECT_EQ(GetCodeType(GetRacePlanCode(i)), 3u) << i;
    }
    // No grade two or three races now: their ranges stay empty.
    EXPECT_EQ(GetRacePlanCode(197), kRaceCodeNone);
    EXPECT_EQ(GetRacePlanCode(663), kRaceCodeNone);
}

TEST_F(RaceData, EntriesFillFromTheFrontWithinTheFieldSize) {
    struct Case {
        uint32_t type, day, number, slot;
    };
    // The slot is the number of slots before it in the week: type 2, day 1, number 10 is 44 + 11 +
    // 10 = 65, and type 4, number 13 is 66 + 14 + 13 = 93. 96 is the answer for a number its day
    // does not have.
    const Case cases[] = {{0, 1, 10, 21}, {2, 1, 10, 65}, {3, 0, 0, 66}, {4, 0, 13, 93},
                          {5, 0, 1, 95},  {0, 0, 11, 96}, {5, 0, 2, 96}};
    for (const Case& c : cases) EXPECT_EQ(ComputeEntrySlot(c.type, c.day, c.number), c.slot);

    SetDate(0, 47);
    uint32_t slot = GetEntrySlotOfCode(0xBE60, 1);   // the week's race of 18 runners
    uint32_t size = GetEntrySlotFieldSize(slot);
    ASSERT_EQ(size, 18u);
    // AddEntry returns the place taken, so horse 100 + h sits at place h with jockey 10 + h.
    for (uint32_t h = 0; h < size; ++h) EXPECT_EQ(AddEntry(slot, 100 + h, 10 + h), h);
    EXPECT_EQ(AddEntry(slot, 999, 9), 18u);
    // Horse 117 from place 17 moves to the gap at 5 together with its jockey, 10 + 17 = 27, and
    // place 17 becomes empty.
    RemoveEntry(slot, 105);   // the last runner takes its place
    EXPECT_EQ(GetEntryHorse(slot, 5), 117u);
    EXPECT_EQ(GetEntryJockey(slot, 5), 27u);
    EXPECT_EQ(GetEntryHorse(slot, 17), 10000u);
    RemoveEntry(slot, 116);   // the last runner just leaves
    EXPECT_EQ(GetEntryHorse(slot, 16), 10000u);
    EXPECT_EQ(GetEntryList(slot, nullptr, nullptr), 16u);
    // A slot that does not exist answers 18 and not 0, so the count alone does not tell a caller
    // that the slot is bad.
    EXPECT_EQ(GetEntryList(96, nullptr, nullptr), 18u);
    EXPECT_EQ(GetEntrySlotOfCode(0x3E60, 1), 96u);   // not this week

    // A 16-runner field ignores a place it does not have.
    uint32_t small = 0;
    for (uint32_t s = 0; s < kEntrySlotCount; ++s) {
        if (GetEntrySlotRace(s) < kRaceCount && GetEntrySlotFieldSize(s) == 16) {
            small = s;
            break;
        }
    }
    // The id goes straight into the record at place 16, two bytes a place, past the sixteen places
    // 0-15. The reader must answer by the field size, not by what is stored.
    WriteU16(GetEntrySlotRecord(small) + 16 * 2, 55);
    EXPECT_EQ(GetEntryHorse(small, 16), 10000u);

    // The count stops at 10000: 20000 is cut to it, and a further runner leaves it there.
    EXPECT_EQ(SetPlannedRunnerCount(0xBE60, 20000), GetCodeSlotIndex(0xBE60));
    EXPECT_EQ(GetPlannedRunnerCount(0xBE60), 10000u);
    EXPECT_EQ(AddPlannedRunner(0xBE60), 10000u);
    uint32_t low = 0, high = 0, pref = 0;
    SetHorseAbilityId(1, 0);
    SetAbilityDistanceCode(0, 5);   // 2000 m
    GetHorseDistanceWindow(1, &low, &high, &pref);
    EXPECT_EQ(low, 1500u);
    EXPECT_EQ(high, 3200u);
}

TEST_F(RaceData, ResultFieldsAndTheSeasonRing) {
    SetDate(0, 10);
    EXPECT_EQ(ResultSeasonIndex(0), 0u);
    EXPECT_EQ(ResultSeasonIndex(1), 1u);
    SetDate(1, 10);
    // Results stay where they were written while the meaning of the index moves: the place is
    // (seasons back - year) modulo 6. Year 0 writes to 0; a year later that same place is one
    // season back, and the new season gets -1, that is 5.
    EXPECT_EQ(ResultSeasonIndex(0), 5u);
    EXPECT_EQ(ResultSeasonIndex(1), 0u);
    EXPECT_EQ(ResultSeasonIndex(9), ResultSeasonIndex(5));

    struct Frame {
        uint32_t runners, number, frame;
    };
    // 18 runners fill frames 0-5 with two each and frames 6 and 7 with three: 12 + 6. With 9 only
    // frame 7 has two, and with 8 each horse has its own.
    const Frame frames[] = {{18, 0, 0}, {18, 11, 5}, {18, 12, 6}, {18, 14, 6}, {18, 15, 7}, {18, 17, 7},
                            {9, 6, 6},  {9, 7, 7},   {9, 8, 7},   {8, 5, 5},   {5, 6, 1}};
    for (const Frame& f : frames) EXPECT_EQ(FrameOfHorseNumber(f.runners, f.number), f.frame) << f.number;

    const uint16_t code = 0x3E60;
    // 611 is not accepted and reads back as 370; a carried weight of 80 falls back to 48 in the
    // same way.
    SetResultBodyWeight(code, 2, 0, 611);
    EXPECT_EQ(GetResultBodyWeight(code, 2, 0), 370u);
    SetResultBodyWeight(code, 2, 0, 500);
    EXPECT_EQ(GetResultBodyWeight(code, 2, 0), 500u);
    SetResultFieldSize(code, 0, 4);
    EXPECT_EQ(GetResultFieldSize(code, 0), 0u);
    // The field size has to be in place first: the frame number checked below comes from it
    // together with the horse number, 17 of 18 giving frame 7.
    SetResultFieldSize(code, 0, 18);
    EXPECT_EQ(GetResultFieldSize(code, 0), 18u);
    SetResultWeightCarried(code, 2, 0, 80);
    EXPECT_EQ(GetResultWeightCarried(code, 2, 0), 48u);
    SetResultHorseNumber(code, 2, 0, 30);
    EXPECT_EQ(GetResultHorseNumber(code, 2, 0), 17u);
    EXPECT_EQ(GetResultFrameNumber(code, 2, 0), 7u);
    // The offset stops at 254 and is added to the standard time of the race, both in tenths.
    SetResultTimeOffset(code, 2, 0, 300);
    EXPECT_EQ(GetResultTimeOffset(code, 2, 0), 254);
    EXPECT_EQ(GetResultTime(code, 2, 0), GetRaceCodeStandardTime(code, nullptr) + 254);
    EXPECT_EQ(GetResultPopularity(code, 18, 0), 17u);
    EXPECT_EQ(GetResultTimeOffset(code, 18, 0), -1);
    // Writes through a code that names no slot land nowhere.
    SetResultRunner(kRaceCodeNone, 0, 0, 77);
    // 4991 is 52 * 96 - 1, the last slot of the year; it must still be empty after the stray
    // write.
    EXPECT_EQ(GetResultRunner(0xCF98 | 0x0040, 0, 0), 10000u);   // slot 4991
}

// Horse 1, three years old, won the first two legs of the colt classics this season.
class CareerWalks : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        SetDate(0, 30);
        SetHorseAbilityId(1, 0);
        SetAbilitySpeed(0, 50);
        SetHorseAgeCode(1, 1);
        // The races are linked from the oldest on: 0xFFFF ends the chain, and each later result
        // names the one before. The stored codes end in 1 for a race run at three, while Run
        // reaches the same slot with an age field of 0.
        Run(0x2660, 2, 0xFFFF);
        Run(0x3E60, 0, 0x2661);
        Run(0x5660, 0, 0x3E61);
        SetHorseLastRace(1, 0x5661);
    }
    // A result of this season with horse 1 at `place` and its previous race.
    void Run(uint16_t code, uint32_t place, uint32_t previous) {
        ClearResult(code, 0);
        SetResultFieldSize(code, 0, 10);
        // Ten other horses fill the field first, then horse 1 takes over its place, so it appears
        // once.
        for (uint32_t p = 0; p < 10; ++p) SetResultRunner(code, p, 0, 200 + p);
        SetResultRunner(code, place, 0, 1);
        SetResultPrevRace(code, place, 0, previous);
    }
};

uint32_t CountAll(uint32_t, uint16_t, uint32_t, uint32_t) { return 1; }

TEST_F(CareerWalks, WalksBackThroughPreviousRaces) {
    EXPECT_EQ(CountCareerRaces(1, CountAll, -1), 3u);
    EXPECT_EQ(CountCareerRaces(1, CountAll, 2), 2u);
    EXPECT_EQ(CountGradeOneStarts(1), 2u);
    EXPECT_FALSE(IsUnbeatenThisYear(1));   // second in its first race
    EXPECT_TRUE(HasWonRaceInCareer(1, 0x3E61, -1));
    EXPECT_FALSE(HasWonRaceInCareer(1, 0x3E60, -1));   // the age field counts
    EXPECT_TRUE(DidHorseWinRace(1, 0x5660, 0));
    EXPECT_FALSE(DidHorseFinishTopTwo(1, 0x2660, 0));   // third
    EXPECT_TRUE(DidHorseFinishInTop(1, 0x2660, 2, 0));
    EXPECT_FALSE(DidHorseWinRace(1, 0x5660, 2));   // it was not two years old then
    // Horse 2 has no race that could disprove it, so both answers are true.
    EXPECT_TRUE(IsUnbeatenThisYear(2));            // no race at all
    EXPECT_TRUE(AnyCareerRaceOrNone(2, CountAll, -1));
}

TEST_F(CareerWalks, ADamagedChainOfPreviousRacesEnds) {
    SetResultPrevRace(0x2660, 2, 0, 0x5661);   // the first race points back to the last one
    // Six seasons of 52 weeks are 312 races, which bounds a walk that would otherwise go round for
    // ever.
    EXPECT_LE(CountCareerRaces(1, CountAll, -1), 6u * 52u);
}

TEST_F(CareerWalks, CrownProgressUntilTheThirdLegHasRun) {
    // Two legs are won; the third, race 1009, is still to come, so the horse can go for the crown
    // there, but not in race 751.
    EXPECT_EQ(GetTripleCrownProgress(1), 2u);
    EXPECT_TRUE(IsGoingForTripleCrown(1, 1009));
    EXPECT_TRUE(IsGoingForTripleCrown(1, kRaceNone));
    EXPECT_FALSE(IsGoingForTripleCrown(1, 751));
    EXPECT_EQ(GetClassicDoubleProgress(1), 4u);
    EXPECT_EQ(GetFillyCrownProgress(1), 0u);   // not a filly
    EXPECT_EQ(GetTripleCrownWinner(), 10000u);
    SetDate(0, 43);
    // The horse's last race still names 0x5661, so the new win is found in the result of the race
    // itself and not by walking the career.
    Run(0xAA68, 0, 0x5661);
    EXPECT_EQ(GetTripleCrownProgress(1), 4u);
    EXPECT_EQ(GetTripleCrownWinner(), 1u);
}

TEST_F(RaceData, SeriesStandingsPutThePlayersHorsesFirstAmongEquals) {
    SetDate(0, 40);   // the series races of weeks 12-36 have been run
    const uint16_t first = 0x3238;
    const uint16_t second = 0x7438;
    for (uint16_t code : {first, second}) {
        ClearResult(code, 0);
        SetResultFieldSize(code, 0, 8);
        for (uint32_t p = 0; p < 8; ++p) SetResultRunner(code, p, 0, 300 + p);
    }
    // Winning gives 12 points and second place 6, so swapping the two horses in the second race
    // leaves both at 18: 12 + 6 and 6 + 12. The player's horse 301 then goes first.
    SetResultRunner(second, 0, 0, 301);   // 301: 6 + 12, 300 gets 12 once
    SetResultRunner(second, 1, 0, 300);   // 300: 12 + 6
    SetHorseOwner(301, kPlayerOwner);
    uint16_t horses[66];
    uint32_t points[66];
    uint32_t count = BuildSeriesStandings(horses, points);
    ASSERT_GE(count, 2u);
    EXPECT_EQ(horses[0], 301);
    EXPECT_EQ(points[0], 18u);
    EXPECT_EQ(horses[1], 300);
    uint32_t leaderPoints = 0;
    EXPECT_EQ(GetSeriesLeader(&leaderPoints), 301u);
    EXPECT_EQ(leaderPoints, 18u);
    // The code ends in 1 where the race was stored with 0: the age field plays no part in finding
    // the series race.
    EXPECT_EQ(FindSeriesSlot(0x7439), 1u);
    EXPECT_EQ(GetSeriesPoints(6), 0u);
}

TEST_F(RaceData, RecordTimes) {
    EXPECT_TRUE(IsShortRecordSlot(16));
    EXPECT_FALSE(IsShortRecordSlot(41));
    EXPECT_EQ(DistanceToRecordSlot(1450, 0), 2u);
    EXPECT_EQ(DistanceToRecordSlot(999, 0), 0xFFFFu);
    EXPECT_EQ(DistanceToRecordSlot(2100, 1), 22u);
    EXPECT_EQ(GetRecordTimeIndex(11, 1600, 0), 0xFFFFu);
    EXPECT_EQ(RecordGroupIndex(1, 1100, 0), 275u);
    EXPECT_EQ(GetCourseRecordIndex(0, 1600, 0), 3u * 25 + 4);
    SetHorseAbilityId(4, 0);
    // An open record takes any time; a held one only a faster time.
    EXPECT_TRUE(UpdateNationalRecord(1600, 0, 4, 30));
    EXPECT_EQ(GetRecordHolderKind(4), 2u);
    // 884 is the standard time, and the record adds its offset of 30: 88.4 + 3.0 = 91.4 seconds.
    EXPECT_EQ(GetRecordTime(4), 884u + 30);
    // The same time again is not faster, so the update is refused, yet the question below still
    // answers yes to an equal time.
    EXPECT_FALSE(UpdateNationalRecord(1600, 0, 4, 30));
    EXPECT_TRUE(IsNationalRecordBeaten(1600, 0, 30));
    EXPECT_FALSE(IsNationalRecordBeaten(1600, 0, 31));
    SetRecordHolderKind(5, kRecordKindOther);   // held, but without a time: nothing beats it
    EXPECT_FALSE(UpdateRecordTime(5, 4, 0));
    EXPECT_FALSE(UpdateRecordTime(275, 4, 0));
    EXPECT_FALSE(UpdateRecordTime(6, 10000, 0));
}

}  // namespace
