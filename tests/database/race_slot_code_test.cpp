// Race slot codes: the builders' exact words, decoding of every meeting type, validity, slot
// indexes, rest codes, setters that must stay inside their bits, and the week arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/storage/game_state.h"
#include "database/storage/race_slot_code.h"

namespace {

TEST(RaceSlotCode, BuildersGiveTheExactWords) {
    struct Case {
        uint32_t period, week, day, type, number, age;
        uint16_t code;
    };
    const Case cases[] = {
        {11, 3, 1, 0, 9, 2, 0xBE60},
        {4, 1, 1, 1, 9, 2, 0x4668},
        {3, 0, 1, 2, 9, 2, 0x3270},
        {0, 0, 0, 0, 0, 0, 0x0000},    // age 0 stores the youngest age
        {0, 0, 0, 0, 0, 9, 0x0007},
        {2, 1, 1, 3, 5, 3, 0x2559},    // type 3 takes no day: bit 5 stays 0
        {2, 1, 0, 4, 13, 2, 0x2778},   // type 4 sets bit 5 itself
        {12, 3, 1, 5, 1, 4, 0xCFDA},   // type 5 stores its race number + 14
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeRaceCode(c.period, c.week, c.day, c.type, c.number, c.age), c.code)
            << std::hex << c.code;
    }
    EXPECT_EQ(MakeRestCode(52), 0xD034);
    EXPECT_EQ(MakeRestCode(53), 0xD000);
    EXPECT_EQ(MakeRestCode(0), 0xD000);
}

TEST(RaceSlotCode, DecodesEveryMeetingType) {
    struct Case {
        uint16_t code;
        uint32_t type, number, day, dayIndex, region;
    };
    const Case cases[] = {
        {0xBE60, 0, 9, 1, 2, 0},
        {0xBE40, 0, 9, 0, 1, 0},
        {0x4668, 1, 9, 1, 2, 1},
        {0x0158 | 0x20, 4, 5, 0, 0, 4},   // type field 3, bit 5 set, number 5
        {0x0158, 3, 5, 0, 0, 3},
        {0x0398, 5, 0, 0, 0, 7},          // number field 14: type 5 whatever bit 5 holds
        {0x03B8, 5, 0, 0, 0, 7},
        {0x03D8, 5, 1, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.code);
        EXPECT_EQ(GetCodeType(c.code), c.type);
        EXPECT_EQ(GetCodeRaceNumber(c.code), c.number);
        EXPECT_EQ(GetCodeDay(c.code), c.day);
        EXPECT_EQ(GetCodeDayIndex(c.code), c.dayIndex);
        EXPECT_EQ(GetCodeRegion(c.code), c.region);
    }
    EXPECT_EQ(GetCodePeriod(0xBE60), 11u);
    EXPECT_EQ(GetCodeWeek(0xBE60), 3u);
    EXPECT_EQ(GetCodeAge(0xBE67), 9u);
    EXPECT_EQ(StripCodeAge(0xBE67), 0xBE60);
}

TEST(RaceSlotCode, TestsAndValidity) {
    // Meeting type 0 has races 0-10, types 3-4 races 0-13.
    EXPECT_FALSE(IsRaceCodeValid(0x02C0));          // type 0, number 11
    EXPECT_TRUE(IsRaceCodeValid(0x0280));           // type 0, number 10
    EXPECT_TRUE(IsRaceCodeValid(0x0358));           // type 3, number 13
    EXPECT_FALSE(IsRaceCodeValid(0xE000));          // period 14
    EXPECT_TRUE(IsRaceCodeSet(0xE000));
    EXPECT_FALSE(IsRaceCodeSet(MakeRestCode(5)));
    EXPECT_TRUE(IsRaceCodeSpecial(MakeRestCode(5)));
    EXPECT_TRUE(IsMainCircuitCode(0xFFFF));
    EXPECT_TRUE(IsMainCircuitCode(0xD004));
    EXPECT_FALSE(IsOverseasRaceCode(0xFFFF));
    EXPECT_TRUE(IsOverseasRaceCode(0x0158));
    EXPECT_TRUE(IsType4RaceCode(0x0178));
    EXPECT_TRUE(IsRegionalRaceCode(0x03D8));
    EXPECT_TRUE(IsOtherCircuitCode(0x03D8));
    EXPECT_FALSE(IsOtherCircuitCode(0xBE60));
    EXPECT_TRUE(IsRaceCodeRacingAge(0xBE65));       // age 7
    EXPECT_FALSE(IsRaceCodeRacingAge(0xBE66));      // age 8
    EXPECT_TRUE(IsSameRaceSlot(0xBE60, 0xBE63));
    EXPECT_FALSE(IsSameRaceSlot(0xBE60, 0xBE40));
    EXPECT_FALSE(IsSameRaceSlot(0x02C0, 0x02C0));   // both must be valid
    // Week 0 has nothing before it.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        ASSERT_FALSE(IsRaceCodeBeforeWeek(static_cast<uint16_t>(code), 0)) << code;
    }
    EXPECT_TRUE(IsRaceCodeBeforeWeek(0xBE60, 48));
    EXPECT_FALSE(IsRaceCodeBeforeWeek(0xBE60, 47));
}

TEST(RaceSlotCode, SlotIndexesCoverTheYearWithoutGaps) {
    EXPECT_EQ(GetCodeSlotIndex(0xBE60), 3144u);
    EXPECT_EQ(GetCodeSlotIndex(MakeRaceCode(0, 0, 0, 0, 0, 2)), 0u);
    EXPECT_EQ(GetCodeSlotIndex(MakeRaceCode(12, 3, 0, 5, 1, 2)), 4991u);
    EXPECT_EQ(GetCodeSlotIndex(0xFFFF), 4992u);
    EXPECT_EQ(GetCodeSlotIndex(0x02C0), 4992u);
    // Every slot of the year, in the form the builder writes it, has its own index, and together
    // they fill 0-4991.
    std::vector<int> seen(kRaceSlotCount, 0);
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        uint16_t c = static_cast<uint16_t>(code);
        if (!IsRaceCodeValid(c) || GetCodeAge(c) != 2) continue;
        if (MakeRaceCode(GetCodePeriod(c), GetCodeWeek(c), GetCodeDay(c), GetCodeType(c),
                         GetCodeRaceNumber(c), 2) != c) {
            continue;
        }
        uint32_t slot = GetCodeSlotIndex(c);
        ASSERT_LT(slot, kRaceSlotCount) << code;
        ++seen[slot];
    }
    for (uint32_t slot = 0; slot < kRaceSlotCount; ++slot) ASSERT_EQ(seen[slot], 1) << slot;
}

// Validity and the slot index read the bits directly; over every word they must agree with what
// the decoded period, type, day and race number say.
TEST(RaceSlotCode, ValidityAndSlotAgreeWithTheDecodedFieldsForEveryWord) {
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const uint16_t c = static_cast<uint16_t>(word);
        const uint32_t type = GetCodeType(c), number = GetCodeRaceNumber(c);
        const uint32_t races = type <= 2 ? 11 : type <= 4 ? 14 : 2;
        const bool valid = IsRaceCodeSet(c) && GetCodePeriod(c) <= 12 && number < races;
        ASSERT_EQ(IsRaceCodeValid(c) != 0, valid) << std::hex << word;
        if (!valid) {
            ASSERT_EQ(GetCodeSlotIndex(c), kRaceSlotCount) << std::hex << word;
            continue;
        }
        const uint32_t w = 2 * GetCodeWeekOfYear(c);
        const uint32_t slot = type <= 2   ? ((GetCodeDay(c) + w) * 3 + type) * 11 + number
                              : type <= 4 ? 3390 + (type + w) * 14 + number
                                          : 4888 + w + number;
        ASSERT_EQ(GetCodeSlotIndex(c), slot) << std::hex << word;
    }
}

// Setters that get a value their field cannot hold leave the whole code as it was.
TEST(RaceSlotCode, SettersStayInsideTheirBits) {
    struct Case {
        const char* name;
        void (*set)(uint16_t*, uint32_t);
        uint32_t bad;
    };
    const Case cases[] = {
        {"age 1", SetCodeAge, 1},          {"age 10", SetCodeAge, 10},
        {"period 13", SetCodePeriod, 13},  {"week 4", SetCodeWeek, 4},
        {"day 2", SetCodeDay, 2},          {"number 16", SetCodeRaceNumberField, 16},
        {"type 6", SetCodeType, 6},        {"rest 53", SetRestWeeks, 53},
    };
    for (const Case& c : cases) {
        for (uint16_t start : {uint16_t{0xBE60}, uint16_t{0xD004}, uint16_t{0x0000}}) {
            uint16_t code = start;
            c.set(&code, c.bad);
            EXPECT_EQ(code, start) << c.name;
        }
    }
    uint16_t code = 0xBE63;
    SetCodeAge(&code, 0);
    EXPECT_EQ(code, 0xBE60);
    SetCodeType(&code, 4);
    EXPECT_EQ(GetCodeType(code), 4u);
    code = 0xD004;
    SetRestWeeks(&code, 52);
    EXPECT_EQ(GetRestWeeks(code), 52u);
    EXPECT_EQ(GetRestWeeks(0xBE60), 0u);
    code = 0x1234;
    SetRestWeeks(&code, 3);   // not a rest code
    EXPECT_EQ(code, 0x1234);
    SetRestCodeMark(&code);
    EXPECT_EQ(GetCodePeriod(code), 13u);
}

TEST(RaceSlotCode, ScheduleTableColumnsGiveWeeksAndEmptyOnesNone) {
    const struct {
        uint32_t course, column, offset;
        bool ok;
        uint32_t period, week;
    } cases[] = {
        {0, 0, 0, true, 0, 0},  {0, 4, 1, true, 11, 1},   {1, 3, 0, false, 0, 0},   // empty column
        {2, 4, 3, false, 0, 0}, {10, 0, 0, false, 0, 0},  {0, 5, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.course << "/" << c.column);
        uint32_t period = 99, week = 99;
        EXPECT_EQ(WeekFromScheduleTable(c.course, c.column, c.offset, &period, &week), c.ok);
        EXPECT_EQ(period, c.ok ? c.period : 99u);
        EXPECT_EQ(week, c.ok ? c.week : 99u);
    }
}

class RaceCodeWeeks : public ::testing::Test {
protected:
    void SetUp() override {
        LoadGameState(std::vector<uint8_t>(kGameStateBytes, 0).data());
        SetPeriodCounter(12);
        SetWeekCounter(3);
    }
};

TEST_F(RaceCodeWeeks, WeekArithmetic) {
    uint16_t firstWeek = MakeRaceCode(0, 0, 0, 0, 0, 3);
    EXPECT_EQ(GetWeeksFromDateToCode(12, 3, firstWeek), 1u);
    EXPECT_EQ(GetWeeksUntilCode(firstWeek), 1u);
    EXPECT_EQ(GetWeeksFromDateToCode(0, 0, firstWeek), 0u);
    EXPECT_EQ(GetWeeksFromDateToCode(0, 0, 0x02C0), 0u);
    EXPECT_EQ(GetCodeTimeIndex(firstWeek), 3u * 52u);
    EXPECT_EQ(GetCodeTimeIndex(0xFFFF), 0u);
    // A horse of 2 at week 51 reaches the first week of its third year in one week.
    EXPECT_EQ(GetWeeksFromHorseDateToCode(12, 3, 2, firstWeek), 1);
    EXPECT_EQ(GetWeeksFromHorseDateToCode(12, 3, 3, firstWeek), -51);
    EXPECT_EQ(GetWeeksBetweenCodes(0xBE60, firstWeek), 3 * 52 - (2 * 52 + 47));
    EXPECT_EQ(GetWeeksBetweenCodes(0xFFFF, firstWeek), 0);
    EXPECT_TRUE(IsRaceCodeThisWeek(MakeRaceCode(12, 3, 1, 2, 4, 5)));
    EXPECT_FALSE(IsRaceCodeThisWeek(MakeRaceCode(12, 2, 1, 2, 4, 5)));
    EXPECT_FALSE(IsRaceCodeThisWeek(MakeRaceCode(11, 3, 1, 2, 4, 5)));
    EXPECT_FALSE(IsRaceCodeThisWeek(0xFFFF));
    EXPECT_TRUE(IsRaceCodeBeforeToday(0xBE60));
    EXPECT_FALSE(IsRaceCodeBeforeToday(MakeRaceCode(12, 3, 0, 0, 0, 2)));
    EXPECT_TRUE(IsRaceCodeBeforeWeek(0xBE60, -1));
}

}  // namespace
