// The racehorse list window's pages, cell texts and sort keys.
#include "info/racehorse_list_window.h"

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/text_format.h"

// Fills a picker list with racehorses by supplying page layouts, cell texts and sort keys. A
// column number from 0 to 11 ties these together: headers, page cells, TextKey, CellText and
// SortKey all go by it. The column set fixed at construction decides which pages are handed out.
// Text columns sort by keys that the small writer functions produce, the others by numbers from
// SortKey. Windows made through the public constructor share this one state record.
ListState RacehorseListWindow::keptState;

namespace {

constexpr int32_t kColumns = 12;
const int16_t kHeaders[kColumns] = {5386, 5395, 5397, 5406, 5415, 5425, 5435, 5440, 5424, 5404, 5413, 5439};

// The first value of a cell is its column number, and column 0, the name, opens each page. Each
// page has two separators fewer than cells, and PickerPage carries just the cell count, so change
// cells and separators together.
const PickerCell kS0P0[] = {{0, 72, 72, 20}, {1, 233, 40, 237}, {2, 327, 56, 323}, {3, 481, 40, 437}, {4, 659, 40, 615}};
const int16_t kS0P0Sep[] = {294, 408, 586};
const PickerCell kS0P1[] = {{0, 72, 72, 20}, {5, 314, 40, 214}, {6, 517, 40, 465}, {7, 671, 40, 619}};
const int16_t kS0P1Sep[] = {456, 610};
const PickerCell kS0P2[] = {{0, 72, 72, 20}, {4, 267, 40, 223}, {9, 381, 72, 389}, {10, 503, 56, 483}, {11, 661, 40, 609}};
const int16_t kS0P2Sep[] = {362, 464, 590};
const PickerCell kS1P0[] = {{0, 72, 72, 20}, {1, 219, 40, 223}, {2, 285, 56, 280}, {5, 467, 40, 367}, {8, 673, 40, 629}};
const int16_t kS1P0Sep[] = {266, 352, 614};
const PickerCell kS1P1[] = {{0, 72, 72, 20}, {3, 276, 40, 232}, {6, 460, 40, 408}, {7, 652, 40, 600}};
const int16_t kS1P1Sep[] = {380, 572};
const PickerPage kSet0[] = {{kS0P0, 5, kS0P0Sep}, {kS0P1, 4, kS0P1Sep}, {kS0P2, 5, kS0P2Sep}};
// Set 1 alone shows the planned jockey (8); it leaves out owner, acquisition, price and dam (4, 9,
// 10, 11).
const PickerPage kSet1[] = {{kS1P0, 5, kS1P0Sep}, {kS1P1, 4, kS1P1Sep}};

bool HasSire(uint32_t horse) { return GetHorseSire(horse) < 450; }

// A horse without an extra slot has no planned jockey. kJockeyCount then stands for none, and
// callers check the id before looking up a name.
uint32_t PlannedJockey(uint32_t horse) {
    uint32_t slot = FindHorseExtraSlot(horse);
    return slot < kExtraSlotNone ? GetPlannedJockey(slot) : kJockeyCount;
}

void GetRacehorseNameReading(uint16_t id, uint8_t* slot, uint32_t size) {
    uint16_t pair[2] = {static_cast<uint16_t>(GetHorseNameWord(id, 0)), static_cast<uint16_t>(GetHorseNameWord(id, 1))};
    uint8_t code[kPairCodeBytes] = {};
    JoinNameWords(pair, code, 0, kPairCodeBytes);
    // The last byte is forced to zero because the buffer is passed on as a C string.
    code[kPairCodeBytes - 1] = 0;
    WritePickerKey(slot, size, reinterpret_cast<const char*>(code));
}
void WriteTrainerKey(uint16_t id, uint8_t* slot, uint32_t size) {
    uint32_t trainer = GetHorseTrainer(id);
    WritePickerKey(slot, size, trainer < 222 ? GetTrainerReadingCode(trainer) : nullptr);
}
void WriteOwnerKey(uint16_t id, uint8_t* slot, uint32_t size) {
    uint32_t owner = GetHorseOwner(id);
    WritePickerKey(slot, size, owner < kOwnerCount ? GetOwnerReadingCode(owner) : nullptr);
}
void GetSireReadingKey(uint16_t id, uint8_t* slot, uint32_t size) {
    // Without a sire, 20000 goes in place of a registry id, so the stallion table is not read with
    // an id outside its range. GetDamReadingKey does the same for a dam of 2310 or above.
    WriteRegistryNameKey(HasSire(id) ? GetStallionRegistryId(GetHorseSire(id)) : 20000, 0, slot, size);
}
void GetSireLineSortKey(uint16_t id, uint8_t* slot, uint32_t size) {
    if (!HasSire(id)) return WritePickerKey(slot, size, nullptr);
    WriteSireLineKey(GetStallionLine(GetHorseSire(id)), slot, size);
}
void WriteJockeyKey(uint16_t id, uint8_t* slot, uint32_t size) {
    uint32_t jockey = PlannedJockey(id);
    WritePickerKey(slot, size, jockey < 400 ? GetJockeyReadingCode(jockey) : nullptr);
}
void GetDamReadingKey(uint16_t id, uint8_t* slot, uint32_t size) {
    uint32_t dam = GetHorseDam(id);
    WriteRegistryNameKey(dam < 2310 ? GetBroodmareRegistryId(dam) : 20000, 0, slot, size);
}

}  // namespace

// Returns either a fixed text or the caller's buffer, so use the returned pointer: the buffer
// stays unwritten for a horse before its stable entry or without a valid next race. The pasture
// test precedes the race code, so a resting horse shows its rest even with a race planned.
const char* GetNextRaceText(uint32_t horse, char* buffer, size_t size) {
    if (IsHorseBeforeStable(horse)) return "入  厩  前";
    if (IsHorseAtPasture(horse)) {
        uint32_t reason = GetHorseRestReason(horse);
        uint32_t weeks = GetHorseRestWeeks(horse);
        // A reason of 2 or more names an injury. Otherwise the length decides: 3 weeks show as
        // weeks, while 10 weeks give 10 / 4 = 2 months, the remainder dropped.
        if (reason >= 2) FormatString(buffer, size, "放牧  %s", GetInjuryName(static_cast<int32_t>(reason)));
        else if (weeks < 4) FormatString(buffer, size, "放牧  %y週間", weeks);
        else FormatString(buffer, size, "放牧  %yカ月", weeks / 4);
        return buffer;
    }
    uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRaceCodeValid(code)) return "未定";
    uint32_t month = 0, week = 0;
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
    const char* race = GetRaceName(GetRaceIndexFromCode(code));
    uint32_t course = GetRaceCodeRacecourse(code);
    if (IsOtherCircuitCode(code)) {
        const char* place = IsOverseasRaceCode(code) ? GetCountryShortName(static_cast<int32_t>(GetRacecourseCountry(course)))
                                                     : GetTrackName(course);
        FormatString(buffer, size, "%2d/%d%-12s%s", month + 1, week + 1, place, race);
    } else {
        FormatString(buffer, size, "%2d/%d%s%s曜%yR %s", month + 1, week + 1, GetTrackName(course),
                     GetWeekdayName(static_cast<int32_t>(GetCodeDay(code))), GetCodeRaceNumber(code) + 1, race);
    }
    return buffer;
}

int32_t GetNextRaceKey(uint32_t horse) {
    // Resting horses sort above every race code, horses without a plan above them all.
    if (IsHorseAtPasture(horse)) return static_cast<int32_t>(GetHorseRestReason(horse)) - 7;
    uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRaceCodeValid(code)) return -1;
    // A code whose week has passed is moved beyond the 16-bit range: 3000 becomes 68535, larger
    // than any code still to come. A rest for reason 1 gives -6 and a missing plan -1, so neither
    // equals a race code.
    if (IsRaceCodeBeforeToday(code)) return static_cast<int32_t>(code) + 65535;
    return code;
}

RacehorseListWindow::RacehorseListWindow(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks,
                                         int32_t sortColumn, int32_t set, PickerRowColourFn colour)
    : RacehorseListWindow(flags, listIds, n, maxMarks, sortColumn, set, colour, keptState) {}

RacehorseListWindow::RacehorseListWindow(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks,
                                         int32_t sortColumn, int32_t set, PickerRowColourFn colour, ListState& state)
    : PickerList(listIds, colour, kHeaders, kColumns), columnSet(set == 1 ? 1 : 0) {
    // The page count given here must match what Pages reports for the set. The state is filled
    // before CreatePanel receives it. A virtual call made during this constructor reaches the
    // overrides of this class, not those of a class derived from it.
    OpenPickerState(state, flags, n, maxMarks, sortColumn, columnSet == 1 ? 2 : 3, 2, 0);
    state.style = 0;
    CreatePanel(&state);
}

const PickerPage* RacehorseListWindow::Pages(int32_t* pageTotal) {
    *pageTotal = columnSet == 1 ? 2 : 3;
    return columnSet == 1 ? kSet1 : kSet0;
}

// The key tables hold a slot for every racehorse id a list can carry (0-9999).
PickerTextKey RacehorseListWindow::TextKey(int32_t column) {
    // Seven text columns have an entry; the other five get the default and sort by SortKey. The
    // owner column has both kinds of key and is the one entry whose last value is true.
    switch (column) {
    case 0: return {21, kRacehorseListEnd, GetRacehorseNameReading, false};
    case 3: return {33, kRacehorseListEnd, WriteTrainerKey, false};
    case 4: return {33, kRacehorseListEnd, WriteOwnerKey, true};
    case 6: return {21, kRacehorseListEnd, GetSireReadingKey, false};
    case 7: return {21, kRacehorseListEnd, GetSireLineSortKey, false};
    case 8: return {33, kRacehorseListEnd, WriteJockeyKey, false};
    case 11: return {21, kRacehorseListEnd, GetDamReadingKey, false};
    default: return {};
    }
}

const char* RacehorseListWindow::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    if (index < 0 || index >= count || ids[index] >= kRacehorseListEnd) return "";
    uint32_t id = ids[index];
    switch (column) {
    case 0: *fitWidth = 22; return GetHorseName(id, 0);
    case 1: *fitWidth = 4; return Cell("%y%s", GetHorseAge(id), GetHorseSexName(id));
    case 2: *fitWidth = 8; return GetRaceClassName(static_cast<int32_t>(GetHorseClass(id)));
    case 3: {
        *fitWidth = 16;
        uint32_t trainer = GetHorseTrainer(id);
        return Cell("%s・%s厩舎", GetStableLocationName(static_cast<int32_t>(GetHorseStableLocation(id))),
                    trainer < 222 ? GetTrainerDisplayName(trainer) : "");
    }
    case 4: {
        *fitWidth = 16;
        uint32_t owner = GetHorseOwner(id);
        return owner < kOwnerCount ? GetOwnerDisplayName(owner) : "";
    }
    // A main-circuit race's line ("3/5星見土曜11R ４歳以上１０００万下") takes up to 28 places
    // before the next column's separator.
    case 5: *fitWidth = 28; return GetNextRaceText(id, cell, sizeof cell);
    case 6: *fitWidth = 18; return HasSire(id) ? GetStallionName(GetHorseSire(id)) : "";
    case 7: *fitWidth = 18; return HasSire(id) ? GetSireLineName(GetHorseSireLine(id)) : "";
    case 8: {
        *fitWidth = 16;
        uint32_t jockey = PlannedJockey(id);
        return jockey < 400 ? GetJockeyFullName(jockey) : "";
    }
    case 9: *fitWidth = 8; return GetAcquisitionName(static_cast<int32_t>(GetHorseAcquisition(id)));
    case 10: *fitWidth = 12; return Cell("%10k円", GetHorsePrice(id));
    case 11: {
        *fitWidth = 18;
        uint32_t dam = GetHorseDam(id);
        return dam < 2310 ? GetBroodmareName(dam) : "";
    }
    default: return "";
    }
}

int32_t RacehorseListWindow::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kRacehorseListEnd) return 0;
    uint32_t id = ids[index];
    switch (column) {
    // Sex must stay below 4 for age to lead: age 3 with sex 1 gives 13, age 4 with sex 0 gives 16.
    case 1: return static_cast<int32_t>(GetHorseAge(id) * 4 + GetHorseSex(id));
    // Class leads as long as earnings stay below 65536: class 5 with 1200 gives 328880, still
    // under class 6 with nothing at 393216.
    case 2: return static_cast<int32_t>(GetHorseClass(id) * 65536 + GetHorseCurrentClassEarnings(id));
    case 4: {
        uint32_t owner = GetHorseOwner(id);
        // Partner owners get -2, the player -1 and the rest 0, which keeps the three groups apart.
        return IsPlayerOwner(owner) ? -1 : IsPartnerOwner(owner) ? -2 : 0;
    }
    case 5: return GetNextRaceKey(id);
    case 9: return static_cast<int32_t>(GetHorseAcquisition(id));
    case 10: return static_cast<int32_t>(GetHorsePrice(id));
    default: return 0;
    }
}
