// The date counters, the week/month tables and the calendar arithmetic of the racing year.
#include "database/storage/calendar.h"

#include <cstddef>

#include "database/storage/game_state.h"
#include "database/storage/race_slot_code.h"

namespace {

// Keeps the game date as year, period, week and phase counters in the game-state block, and
// converts between two views of one 52-week year: 13 periods of four weeks, and 12 months of four
// or five weeks. Both views meet in a week-of-year number from 0 to 51, so the conversions and the
// date arithmetic go through it. The step functions move one counter each and carry nothing into
// the next; a wrap shows only as a returned 0. The classification helpers read no stored state and
// work on their arguments alone.
int g_SkipWeeklyTurn = 0;

// Weeks of each calendar month: March, May, August and October have five.
constexpr uint32_t kWeeksOfMonth[12] = {4, 4, 5, 4, 5, 4, 4, 5, 4, 5, 4, 4};
constexpr uint32_t kLastDayOfMonth[12] = {30, 28, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30};

void SetDateField(const Field& f, uint32_t value) { StoreField(GetGameStateBlock(), f, value); }

template <size_t N>
bool IsOneOf(uint16_t code, const uint16_t (&codes)[N]) {
    // Only the tested code is stripped, so the table entries must already be in stripped form to
    // match.
    uint16_t slot = StripCodeAge(code);
    for (uint16_t c : codes) {
        if (slot == c) return true;
    }
    return false;
}

}  // namespace

// ---- Counters -------------------------------------------------------------------------------------

void SetYearCounter(uint32_t value) {
    // The counter is a 16-bit word, so a larger value keeps only its low 16 bits.
    WriteU16(GetGameStateBlock() + game_state::kYearCounter, static_cast<uint16_t>(value));
}

uint32_t StepYearCounter() {
    uint32_t year = GetYear();
    // The year stops at 65535. Wrapping to 0 would make IsDateReached take the game for its first
    // year again.
    if (year < 0xFFFF) ++year;
    SetYearCounter(year);
    return year;
}

void SetPeriodCounter(uint32_t period) { SetDateField(game_state::kPeriod, period); }

uint32_t StepPeriodCounter() {
    // Period 12 is followed by 0; the year counter is left for the caller to step.
    SetPeriodCounter((GetPeriod() + 1) % 13);
    return GetPeriod();
}

void SetWeekCounter(uint32_t week) { SetDateField(game_state::kWeek, week); }

uint32_t StepWeekCounter() {
    SetWeekCounter((GetWeekOfPeriod() + 1) % 4);
    return GetWeekOfPeriod();
}

void SetWeekPhase(uint32_t phase) { SetDateField(game_state::kPhase, phase); }

uint32_t StepWeekPhase() {
    SetWeekPhase((GetWeekPhase() + 1) % 3);
    return GetWeekPhase();
}

int GetSkipWeeklyTurn() { return g_SkipWeeklyTurn; }
void SetSkipWeeklyTurn(int flag) { g_SkipWeeklyTurn = flag; }

// ---- Calendar conversions -------------------------------------------------------------------------

uint32_t GetWeeksInMonth(uint32_t month) { return month < 12 ? kWeeksOfMonth[month] : 0; }

uint32_t GetLastDayOfMonth(uint32_t month) { return month < 12 ? kLastDayOfMonth[month] : 28; }

void WeekToCalendar(uint32_t period, uint32_t week, uint32_t* month, uint32_t* weekInMonth) {
    // Example: period 2, week 1 is week 9 of the year. The month ends run 4, 8, 13, so it falls in
    // month 2, at week 9 - 8 = 1. A week past 51 finds no month and gives month 0, week 0.
    uint32_t d = period * 4 + week;
    uint32_t end = 0;
    for (uint32_t m = 0; m < 12; ++m) {
        end += kWeeksOfMonth[m];
        if (d < end) {
            *month = m;
            *weekInMonth = d - (end - kWeeksOfMonth[m]);
            return;
        }
    }
    *month = 0;
    *weekInMonth = 0;
}

void GetTodayCalendar(uint32_t* month, uint32_t* weekInMonth) {
    WeekToCalendar(GetPeriod(), GetWeekOfPeriod(), month, weekInMonth);
}

uint32_t GetCalendarMonth() {
    uint32_t m, w;
    GetTodayCalendar(&m, &w);
    return m;
}

uint32_t GetCalendarWeek() {
    uint32_t m, w;
    GetTodayCalendar(&m, &w);
    return w;
}

bool IsDateReached(uint32_t month, uint32_t week) {
    if (GetYear() != 0) return true;
    const uint32_t m = GetCalendarMonth();
    // The comparison is strict: during the named week itself the date does not yet count as
    // reached.
    return m > month || (m == month && GetCalendarWeek() > week);
}

uint32_t CalendarToWeekOfYear(uint32_t month, uint32_t weekInMonth) {
    // A bad date gives 0, which is also the first week of January, so the result alone does not
    // show the error.
    if (month > 11 || weekInMonth >= kWeeksOfMonth[month]) return 0;
    uint32_t x = weekInMonth;
    for (uint32_t m = 0; m < month; ++m) x += kWeeksOfMonth[m];
    return x;
}

// The week needs no reduction modulo 52, since 52 is a multiple of 4: week 57 gives period 5 / 4 =
// 1 and week 57 & 3 = 1.
void WeekOfYearToPeriod(uint32_t weekOfYear, uint32_t* period, uint32_t* week) {
    *period = (weekOfYear % kWeeksPerYear) / 4;
    *week = weekOfYear & 3;
}

void CalendarToPeriod(uint32_t month, uint32_t weekInMonth, uint32_t* period, uint32_t* week) {
    // A bad date leaves both outputs unwritten, so the caller must give them values beforehand.
    if (month > 11 || weekInMonth >= kWeeksOfMonth[month]) return;
    WeekOfYearToPeriod(CalendarToWeekOfYear(month, weekInMonth), period, week);
}

int32_t AddWeeksToDate(uint32_t period, uint32_t week, int32_t n, uint32_t* outPeriod,
                       uint32_t* outWeek) {
    // 64 bits keep the sum from overflowing for large n.
    int64_t x = static_cast<int64_t>(period) * 4 + week + n;
    int32_t carry = 0;
    if (x < 0) {
        // Rounds up to the number of whole years to borrow: x = -1 borrows one and becomes 51, x =
        // -52 borrows one and becomes 0, x = -53 borrows two and becomes 51.
        int64_t t = (51 - x) / 52;
        x += 52 * t;
        carry = static_cast<int32_t>(-t);
    }
    // After a borrow x lies within 0 to 51, so this runs only for forward moves: 107 gives carry 2
    // and week 3.
    if (x >= 52) {
        carry += static_cast<int32_t>(x / 52);
        x %= 52;
    }
    *outPeriod = static_cast<uint32_t>(x / 4);
    *outWeek = static_cast<uint32_t>(x & 3);
    return carry;
}

int32_t AddWeeksToToday(int32_t n, uint32_t* outPeriod, uint32_t* outWeek) {
    return AddWeeksToDate(GetPeriod(), GetWeekOfPeriod(), n, outPeriod, outWeek);
}

void AddWeeksToCalendar(uint32_t month, uint32_t weekInMonth, int32_t n, uint32_t* outMonth,
                        uint32_t* outWeekInMonth) {
    // The added year keeps small backward moves from wrapping below zero: month 0, week 1 with n =
    // -3 gives 50, which is month 11, week 2. n must not go further back than 52 weeks plus the
    // week of the year. The year carry is not reported.
    uint32_t x = CalendarToWeekOfYear(month, weekInMonth) + static_cast<uint32_t>(n) + kWeeksPerYear;
    uint32_t period, week;
    WeekOfYearToPeriod(x, &period, &week);
    WeekToCalendar(period, week, outMonth, outWeekInMonth);
}

void AddWeeksToTodayCalendar(int32_t n, uint32_t* outMonth, uint32_t* outWeekInMonth) {
    uint32_t m, w;
    GetTodayCalendar(&m, &w);
    AddWeeksToCalendar(m, w, n, outMonth, outWeekInMonth);
}

int IsLastWeekOfMonth() {
    uint32_t m, w;
    GetTodayCalendar(&m, &w);
    return w + 1 == kWeeksOfMonth[m] ? 1 : 0;
}

bool IsCalendarWeek(uint32_t month, uint32_t week) { return GetCalendarMonth() == month && GetCalendarWeek() == week; }

bool IsFirstWeekOfYear() { return IsCalendarWeek(0, 0); }

uint32_t GetSeasonOfMonth(int32_t month) {
    if (month <= 1) return 3;
    if (month <= 4) return 0;
    if (month <= 7) return 1;
    if (month <= 10) return 2;
    return 3;
}

uint32_t GetCurrentSeason() { return GetSeasonOfMonth(static_cast<int32_t>(GetCalendarMonth())); }

// ---- Classification -------------------------------------------------------------------------------

uint32_t AffiliationToCountry(uint32_t location) {
    switch (location) {
        case 2: return 1;    // 米国: アメリカ
        case 3: return 4;    // 英国: イギリス
        case 4: return 3;    // 愛国: アイルランド
        case 5: return 7;    // 仏国: フランス
        case 6: return 10;   // 香港
        case 7: return 8;    // オセアニア: オーストラリア
        default: return 0;   // home stables and local towns: 日本
    }
}

// Expects the numbering AffiliationToCountry returns: location 5 gives country 7 and so area 2.
uint32_t CountryToArea(uint32_t country) {
    if (country == 0) return 0;
    if (country <= 2) return 1;
    if (country <= 7) return 2;
    if (country <= 9) return 3;
    if (country == 10) return 4;
    if (country == 11) return 5;
    return 0;
}

uint32_t AffiliationToArea(uint32_t location) { return CountryToArea(AffiliationToCountry(location)); }

uint32_t RacecourseKindGroup(uint32_t kind) {
    if (kind <= 2) return 0;
    if (kind <= 7) return kind - 2;
    return 0;
}

int32_t RanchAreaToOriginCountry(int32_t area) { return area > 6 ? area - 6 : 0; }

// Width 200 lowers each bound of width 0 by 200. Width 400 uses categories 5 to 7, and other
// widths put 8 in the middle. A distance of 1800 gives 1, 2, 6 and 8 in turn.
uint32_t GetDistanceCategoryOf(uint32_t d, uint32_t r) {
    if (r == 0) {
        return d <= 1400 ? 0 : d <= 1800 ? 1 : d <= 2200 ? 2 : d <= 2600 ? 3 : 4;
    }
    if (r == 200) {
        return d <= 1200 ? 0 : d <= 1600 ? 1 : d <= 2000 ? 2 : d <= 2400 ? 3 : 4;
    }
    if (r == 400) return d <= 1600 ? 5 : d <= 2200 ? 6 : 7;
    return d <= 1600 ? 5 : d <= 2400 ? 8 : 7;
}

int IsFixedRaceSlotA(uint16_t code) {
    static constexpr uint16_t kCodes[] = {0xBE60};
    return IsOneOf(code, kCodes) ? 1 : 0;
}

int IsTrialGatedSlotA(uint16_t code) {
    static constexpr uint16_t kCodes[] = {0x4668, 0xAE60};
    return IsOneOf(code, kCodes) ? 1 : 0;
}

// Both codes of IsTrialGatedSlotA are in this list too, so those slots answer yes to both tests.
int IsFixedRaceSlotB(uint16_t code) {
    static constexpr uint16_t kCodes[] = {0x3270, 0x4668, 0x5A60, 0x9E60, 0xAE60, 0xB668, 0xBA68};
    return IsOneOf(code, kCodes) ? 1 : 0;
}

int IsFixedRaceSlotC(uint16_t code) {
    static constexpr uint16_t kCodes[] = {0x1E60, 0xBE40};
    return IsOneOf(code, kCodes) ? 1 : 0;
}

int IsTrialGatedSlotB(uint16_t code) {
    static constexpr uint16_t kCodes[] = {0x3A68, 0x3E60, 0x5260, 0x5660, 0xAA68};
    return IsOneOf(code, kCodes) ? 1 : 0;
}
