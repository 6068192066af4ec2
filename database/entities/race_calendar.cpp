// The race calendar's slot look-ups, the home meetings' racecourses and week groups, the
// race-right lists and the race plan table.
#include "database/entities/race_calendar.h"

#include "database/storage/calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/racehorse_ids.h"
#include "database/entities/racecourse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"

// Answers which race and racecourse belong to a calendar slot, keeps the lists of horses holding
// race rights and sorts the year's graded races into categories. A slot is type, period (0-12),
// week (0-3), day and number; IsScheduleSlotValid checks it before SlotPosition turns it into an
// offset in the week's record in g_RaceOpenMem, and race codes are decoded into the same values.
// BuildRacePlanTable derives g_RacePlanMem from the calendar and the race records, so both must be
// loaded before it runs.
static_assert(sizeof(RaceOpenCalendar) == kRaceOpenBytes && sizeof(RaceRightLists) == kRaceRightBytes &&
              sizeof(RacePlanTable) == kRacePlanBytes);

namespace {

// The meeting number of each week of the year for meeting type 2.
const uint8_t kWeekGroups[52] = {0,  0,  0,  0,  1,  1,  1,  1,  2,  3,  3,  3,  3,  4,  4,  4,  5,  5,
                                 5,  5,  6,  6,  6,  7,  7,  7,  7,  8,  8,  8,  8,  9,  9,  9,  9,  10,
                                 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14};

// For each of the ten main racecourses up to five weeks of the year (255 empty).
const uint8_t kRacecourseWeeks[10][5] = {
    {0, 4, 16, 40, 44},   {4, 28, 32, 255, 255}, {31, 35, 255, 255, 255}, {9, 20, 47, 255, 255},
    {4, 16, 20, 40, 44},  {0, 8, 12, 36, 48},    {16, 28, 32, 255, 255},  {23, 27, 255, 255, 255},
    {8, 12, 24, 36, 48},  {24, 39, 43, 255, 255},
};

// ---- Calendar slots ----

// The u16 position of a slot inside its week record (the slot must be valid).
uint32_t SlotPosition(uint32_t type, uint32_t day, uint32_t number) {
    // Types 0-2 own 22 slots each, types 3 and 4 own 14 each from 66 and 80, and type 5 owns 94
    // and 95. Type 4, number 5 gives 66 + 14 + 5 = 85. ComputeEntrySlot uses the same numbering
    // for the week's entries, so the two must change together.
    if (type <= 2) return type * 22 + day * 11 + number;
    if (type <= 4) return 66 + (type - 3) * 14 + number;
    return 94 + number;
}

// ---- Race rights ----

struct RightList {
    uint32_t first;
    uint32_t places;
};
// The lists lie end to end: list 3 starts at 9 + 9 + 3 = 21 and the last one ends at 39 + 18 = 57,
// which is kRaceRightSlots. Resizing one list moves those behind it.
const RightList kRightLists[5] = {{0, 9}, {9, 9}, {18, 3}, {21, 18}, {39, 18}};

struct RightTarget {
    uint16_t race;
    uint8_t firstWeek;
    uint8_t lastWeek;
};
// The week windows within a row do not overlap, so at most one race fits a week. Rows with a
// single race are filled up with 0xFFFF.
const RightTarget kRightTargets[5][3] = {
    {{654, 10, 15}, {751, 16, 21}, {1009, 38, 42}},
    {{643, 10, 14}, {742, 15, 20}, {975, 37, 41}},
    {{725, 15, 18}, {0xFFFF, 0, 0}, {0xFFFF, 0, 0}},
    {{828, 23, 25}, {1059, 45, 47}, {1123, 49, 51}},
    {{2010, 45, 47}, {0xFFFF, 0, 0}, {0xFFFF, 0, 0}},
};

uint16_t* RightSlots() {
    uint8_t* block = g_RaceRightMem.GetData();
    return reinterpret_cast<uint16_t*>(block);
}

// A missing block or a bad index reads as an empty place, so the list loops need no check of their
// own.
uint16_t ReadRight(uint32_t i) {
    const uint8_t* block = g_RaceRightMem.GetData();
    return block != nullptr && i < kRaceRightSlots ? ReadU16(block + i * 2) : kRacehorseNone;
}

void WriteRight(uint32_t i, uint16_t horse) {
    uint8_t* block = g_RaceRightMem.GetData();
    if (block != nullptr && i < kRaceRightSlots) WriteU16(block + i * 2, horse);
}

void ClearList(uint32_t list) {
    for (uint32_t k = 0; k < kRightLists[list].places; ++k) WriteRight(kRightLists[list].first + k, kRacehorseNone);
}

// Ids from kRacehorseNone up are refused first; otherwise a search for the none mark would match
// an empty place and report a right.
int HasRight(uint32_t list, uint32_t horse) {
    if (horse >= kRacehorseNone) return 0;
    for (uint32_t k = 0; k < kRightLists[list].places; ++k) {
        if (ReadRight(kRightLists[list].first + k) == horse) return 1;
    }
    return 0;
}

// The horse is looked for before a free place is, so adding it twice keeps one entry and returns
// true both times. The lowest free place is taken.
bool AddRight(uint32_t list, uint32_t horse) {
    if (horse >= kRacehorseNone) return false;
    if (HasRight(list, horse)) return true;
    for (uint32_t k = 0; k < kRightLists[list].places; ++k) {
        uint32_t i = kRightLists[list].first + k;
        if (ReadRight(i) >= kRacehorseNone) {
            WriteRight(i, static_cast<uint16_t>(horse));
            return true;
        }
    }
    // A full list keeps its horses; the caller learns that this one was not stored.
    return false;
}

// ---- Race plan table ----

// First index of each category: grade one, two, three by main circuit, type 3, type 4, type 5;
// the last entry of a row is where the next grade starts.
const uint16_t kPlanRanges[3][5] = {
    {0, 21, 123, 189, 197},
    {197, 230, 345, 394, 402},
    {402, 466, 562, 633, 663},
};

uint32_t CircuitOfType(uint32_t type) {
    if (type <= 2) return 0;
    return type - 2;   // types 3, 4, 5 -> 1, 2, 3
}

}  // namespace

// ---- Calendar ---------------------------------------------------------------------------------

int IsScheduleSlotValid(uint32_t type, uint32_t period, uint32_t week, uint32_t day, uint32_t number) {
    // The day is tested for types 0-2 only; the other types have one set of races a week, and
    // GetScheduledRace passes day 0 for them.
    if (type >= 6 || period >= 13 || week >= 4) return 0;
    if (type <= 2) return day < 2 && number < 11 ? 1 : 0;
    if (type <= 4) return number < 14 ? 1 : 0;
    // Type 5 has two races a week; a larger number would read the next week's record.
    return number < 2 ? 1 : 0;
}

int IsWeekOfYearValid(uint32_t weekOfYear) { return weekOfYear < kWeeksPerYear ? 1 : 0; }
int IsWeekCourseIndexValid(uint32_t index) { return index < kWeekCourseBytes ? 1 : 0; }

const uint8_t* GetOpenWeekRecord(uint32_t weekOfYear) {
    const uint8_t* block = g_RaceOpenMem.GetData();
    if (block == nullptr) return nullptr;
    // A bad week falls back to the record of week 0, so a caller that must tell the two apart
    // checks the week first, as GetScheduledRace does.
    return block + (IsWeekOfYearValid(weekOfYear) ? weekOfYear : 0) * kWeekRecordBytes;
}

uint16_t GetScheduledRace(uint32_t type, uint32_t period, uint32_t week, uint32_t day, uint32_t number) {
    if (!IsScheduleSlotValid(type, period, week, day, number)) return kRaceNone;
    const uint8_t* record = GetOpenWeekRecord(period * 4 + week);
    if (record == nullptr) return kRaceNone;
    uint16_t race = ReadU16(record + SlotPosition(type, type <= 2 ? day : 0, number) * 2);
    return race < kRaceCount ? race : kRaceNone;
}

uint16_t MakeScheduledRaceCode(uint32_t type, uint32_t period, uint32_t week, uint32_t day, uint32_t number) {
    if (GetScheduledRace(type, period, week, day, number) >= kRaceCount) return kRaceCodeNone;
    return MakeRaceCode(period, week, day, type, number, 2);
}

// The index runs through three rows of 52 weeks, one for each of the types 0-2: type 1 in week 10
// is 52 + 10 = 62. A bad index reads entry 0.
uint32_t GetWeekRacecourse(uint32_t index) {
    const uint8_t* block = g_RaceOpenMem.GetData();
    if (block == nullptr) return 0;
    return block[kWeekCourseOffset + (IsWeekCourseIndexValid(index) ? index : 0)];
}

uint32_t GetSlotRacecourse(uint32_t type, uint32_t period, uint32_t week, uint32_t day, uint32_t number) {
    if (!IsScheduleSlotValid(type, period, week, day, number)) return kRacecourseNone;
    // Types 0-2 take the racecourse of the whole meeting, so a valid slot without a race still
    // gets one. Types 3-5 have no row in the week table and depend on the race's own record.
    if (type <= 2) return GetWeekRacecourse(type * 52 + period * 4 + week);
    uint16_t race = GetScheduledRace(type, period, week, day, number);
    return race < kRaceCount ? GetRaceRacecourse(race) : kRacecourseNone;
}

uint32_t GetRaceCodeRacecourse(uint16_t code) {
    return GetSlotRacecourse(GetCodeType(code), GetCodePeriod(code), GetCodeWeek(code), GetCodeDay(code),
                             GetCodeRaceNumber(code));
}

int HasScheduledRaces(uint32_t type, uint32_t period, uint32_t week) {
    if (type >= 6 || period >= 13 || week >= 4) return 0;
    if (type <= 1) return 1;
    // Type 2 is judged by the first race of day 0 alone, while types 3-5 need just one filled slot
    // among their 14 or 2.
    if (type == 2) return GetScheduledRace(2, period, week, 0, 0) < kRaceCount ? 1 : 0;
    uint32_t races = type <= 4 ? 14 : 2;
    for (uint32_t n = 0; n < races; ++n) {
        if (GetScheduledRace(type, period, week, 0, n) < kRaceCount) return 1;
    }
    return 0;
}

// Counts the meetings at the same racecourse in earlier periods, comparing only the same week
// number but all three home types. For period 2, week 1 these are weeks 1 and 5 of the year, so 6
// at most. The type picks the racecourse and does not narrow the count.
uint32_t CountEarlierMeetings(uint32_t type, uint32_t period, uint32_t week) {
    if (type > 2 || period > 12 || week > 3) return 0;
    uint32_t course = GetWeekRacecourse(type * 52 + period * 4 + week);
    uint32_t count = 0;
    for (uint32_t p = 0; p < period; ++p) {
        for (uint32_t t = 0; t < 3; ++t) {
            if (GetWeekRacecourse(t * 52 + p * 4 + week) == course) ++count;
        }
    }
    return count;
}

uint32_t GetWeekGroup(uint32_t period, uint32_t week) {
    uint32_t w = period * 4 + week;
    return w < kWeeksPerYear ? kWeekGroups[w] : 0;
}

uint32_t GetScheduleWeekIndex(uint32_t type, uint32_t period, uint32_t week) {
    if (type != 2) return week;
    uint32_t first = period * 4 + week;
    if (first >= kWeeksPerYear) return 0;
    uint32_t run = 0;
    // Counts the weeks left in the group, this one included. Week 20 shares group 6 with 21 and
    // 22, so run is 3 and the index 1; week 8 is alone in group 2 and gets 3. A short group is
    // thus aligned to its end, with its last week at index 3.
    for (uint32_t w = first; w < kWeeksPerYear && run < 4 && kWeekGroups[w] == kWeekGroups[first]; ++w) ++run;
    return 4 - run;
}

uint32_t GetScheduleTableWeek(uint32_t racecourse, uint32_t column) {
    if (racecourse >= 10 || column >= 5) return 255;
    return kRacecourseWeeks[racecourse][column];
}

bool WeekFromScheduleTable(uint32_t racecourse, uint32_t column, uint32_t offset, uint32_t* period,
                           uint32_t* week) {
    // An empty column (255) holds no week: there is nothing to turn into a date.
    if (racecourse >= 10 || column >= 5 || kRacecourseWeeks[racecourse][column] == 255) return false;
    uint32_t p = 0;
    uint32_t w = 0;
    // The offset has no limit here: racecourse 5, column 4 holds 48, so an offset of 4 or more
    // passes week 51, the last of the year.
    WeekOfYearToPeriod(kRacecourseWeeks[racecourse][column] + offset, &p, &w);
    if (period != nullptr) *period = p;
    if (week != nullptr) *week = w;
    return true;
}

uint16_t GetRaceIndexFromCode(uint16_t code) {
    uint32_t type = GetCodeType(code);
    uint32_t day = type <= 2 ? GetCodeDay(code) : 0;
    return GetScheduledRace(type, GetCodePeriod(code), GetCodeWeek(code), day, GetCodeRaceNumber(code));
}

// Each output may be null. Period and week come straight from the code and are written even when
// the race comes out as kRaceNone.
void DecodeRaceCode(uint16_t code, uint16_t* race, uint32_t* period, uint32_t* week) {
    if (race != nullptr) *race = GetRaceIndexFromCode(code);
    if (period != nullptr) *period = GetCodePeriod(code);
    if (week != nullptr) *week = GetCodeWeek(code);
}

void DecodeRaceCodeCalendar(uint16_t code, uint16_t* race, uint32_t* month, uint32_t* weekInMonth) {
    uint32_t m = 0;
    uint32_t w = 0;
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &m, &w);
    if (race != nullptr) *race = GetRaceIndexFromCode(code);
    if (month != nullptr) *month = m;
    if (weekInMonth != nullptr) *weekInMonth = w;
}

// ---- Race rights ----------------------------------------------------------------------------------

uint16_t* GetRaceRightList(uint32_t i) {
    uint16_t* slots = RightSlots();
    if (slots == nullptr) return nullptr;
    // The index counts slots of the whole block and is not a list number: list 1 starts at 9, list
    // 3 at 21. A bad index gives slot 0.
    return slots + (i < kRaceRightSlots ? i : 0);
}

void ClearRaceRights0() { ClearList(0); }
void ClearRaceRights1() { ClearList(1); }
void ClearRaceRights2() { ClearList(2); }
void ClearRaceRights3() { ClearList(3); }
void ClearRaceRights4() { ClearList(4); }

void ClearRaceRights() {
    static void (*const kClears[5])() = {ClearRaceRights0, ClearRaceRights1, ClearRaceRights2, ClearRaceRights3,
                                         ClearRaceRights4};
    for (auto clear : kClears) clear();
}

bool AddRaceRight0(uint32_t horse) { return AddRight(0, horse); }
bool AddRaceRight1(uint32_t horse) { return AddRight(1, horse); }
bool AddRaceRight2(uint32_t horse) { return AddRight(2, horse); }
bool AddRaceRight3(uint32_t horse) { return AddRight(3, horse); }
bool AddRaceRight4(uint32_t horse) { return AddRight(4, horse); }
int HasRaceRight0(uint32_t horse) { return HasRight(0, horse); }
int HasRaceRight1(uint32_t horse) { return HasRight(1, horse); }
int HasRaceRight2(uint32_t horse) { return HasRight(2, horse); }
int HasRaceRight3(uint32_t horse) { return HasRight(3, horse); }
int HasRaceRight4(uint32_t horse) { return HasRight(4, horse); }

// Both ends of a window belong to it. For list 0, week 12 gives race 654, week 16 gives 751 and
// weeks 22-37 give kRaceNone.
uint16_t GetRaceRightTargetRace(uint32_t list) {
    if (list > 4) return kRaceNone;
    uint32_t week = GetWeekOfYear();
    for (const RightTarget& t : kRightTargets[list]) {
        if (t.race != kRaceNone && week >= t.firstWeek && week <= t.lastWeek) return t.race;
    }
    return kRaceNone;
}

// ---- Race plan table ------------------------------------------------------------------------------

uint32_t GetRacePlanRangeFirst(uint32_t gradeGroup, uint32_t circuit) {
    // Bad arguments give the same value here and in GetRacePlanRangeEnd, so a loop between the two
    // runs zero times.
    if (gradeGroup > 2 || circuit > 3) return kGradedRaceCount;
    return kPlanRanges[gradeGroup][circuit];
}

uint32_t GetRacePlanRangeEnd(uint32_t gradeGroup, uint32_t circuit) {
    if (gradeGroup > 2 || circuit > 3) return kGradedRaceCount;
    // The end is exclusive and is the next column's start: group 1, circuit 1 runs from 230 to
    // 345, which makes 115 entries.
    return kPlanRanges[gradeGroup][circuit + 1];
}


void BuildRacePlanTable() {
    uint8_t* block = g_RacePlanMem.GetData();
    if (block == nullptr) return;
    // Wiped first, so a range with fewer races than places ends in kRaceCodeNone. Entry 663 lies
    // behind the last range and keeps that value.
    for (uint32_t i = 0; i < kRacePlanEntries; ++i) WriteU16(block + i * 2, kRaceCodeNone);
    // One write position for each category, starting at its range's first entry. As the walk below
    // follows the calendar, each range comes out in date order: the first type 4 race of group 1
    // goes to 345, the next to 346.
    uint32_t next[3][4];
    for (uint32_t g = 0; g < 3; ++g) {
        for (uint32_t c = 0; c < 4; ++c) next[g][c] = kPlanRanges[g][c];
    }
    // Calendar order: weeks, then meeting types 0-5, day 0 before day 1, race numbers ascending.
    for (uint32_t w = 0; w < kWeeksPerYear; ++w) {
        uint32_t period = w / 4;
        uint32_t week = w % 4;
        for (uint32_t type = 0; type < 6; ++type) {
            uint32_t days = type <= 2 ? 2 : 1;
            uint32_t numbers = type <= 2 ? 11 : type <= 4 ? 14 : 2;
            for (uint32_t day = 0; day < days; ++day) {
                for (uint32_t n = 0; n < numbers; ++n) {
                    uint16_t race = GetScheduledRace(type, period, week, day, n);
                    if (race >= kRaceCount || !IsGradedRace(race)) continue;
                    uint32_t gradeGroup = 8 - GetRaceClass(race);   // class 8, 7, 6 -> 0, 1, 2
                    // A grade above 10 would pass IsGradedRace but has class 0; 8 - 0 = 8 is
                    // dropped here, before it can index next out of bounds.
                    if (gradeGroup > 2) continue;
                    uint32_t circuit = CircuitOfType(type);
                    uint32_t& slot = next[gradeGroup][circuit];
                    // Never past the category's range, whatever the data holds.
                    if (slot >= kPlanRanges[gradeGroup][circuit + 1]) continue;
                    WriteU16(block + slot * 2, MakeRaceCode(period, week, day, type, n, 2));
                    ++slot;
                }
            }
        }
    }
}

uint16_t GetRacePlanCode(uint32_t i) {
    const uint8_t* block = g_RacePlanMem.GetData();
    if (block == nullptr || i >= kRacePlanEntries) return kRaceCodeNone;
    return ReadU16(block + i * 2);
}
