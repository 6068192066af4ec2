// The week's weather and going, and the race-class changes due on fixed weeks of the year.
#include "season/weekly_going.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "season/race_choice.h"
#include "season/turn_date.h"
#include "season/weekly_random.h"

namespace {

constexpr uint32_t kHomeRegions = 6;

// Cumulative percentages of fine, cloudy and rain; heavy rain takes the rest.
constexpr uint8_t kMonthWeather[12][3] = {
    {70, 90, 95}, {70, 90, 95}, {70, 85, 93}, {80, 90, 95}, {80, 90, 95}, {50, 75, 88},
    {70, 80, 90}, {80, 85, 93}, {80, 85, 93}, {70, 80, 90}, {70, 80, 90}, {70, 90, 95},
};
constexpr uint8_t kOverseasWeather[3][3] = {{70, 85, 93}, {60, 90, 95}, {100, 0, 0}};
constexpr uint8_t kSnowChance[kHomeRegions] = {100, 80, 60, 60, 60, 40};

// [weather][previous] -> first and second going.
constexpr uint8_t kGoing[4][4][2] = {
    {{0, 0}, {0, 0}, {0, 1}, {1, 1}},
    {{0, 0}, {0, 0}, {0, 1}, {1, 1}},
    {{0, 1}, {0, 1}, {1, 2}, {2, 3}},
    {{1, 2}, {1, 2}, {2, 3}, {3, 3}},
};

uint32_t WeatherOfRow(const uint8_t* row, uint32_t r) {
    for (uint32_t k = 0; k < 3; ++k) {
        if (r < row[k]) return k;
    }
    return 3;
}

bool g_DebutBlockEnded[3] = {};

// Racing horses of ids 0-2899 and 4500-8099.
constexpr uint32_t kHomeGroups = 0x80000000u | 0x40000000u | 0x20000000u | 0x10000000u;
// Age bits of the racehorse queries: 2, 3, 4 and older.
constexpr uint32_t kAgeTwo = 0x80000u;
constexpr uint32_t kAgeThree = 0x40000u;
constexpr uint32_t kAgeFourUp = 0x20000u;

std::vector<uint16_t> FindHomeRacers(uint32_t ageBits) {
    std::vector<uint16_t> ids(kRacehorseNone + 1);
    const uint32_t n = FindRacehorses(kHomeGroups | ageBits, nullptr, ids.data());
    ids.resize(n);
    // In the owner-versus mode the weekly changes touch only the versus owners' horses.
    if (g_OwnerVersusMode != 0) {
        std::erase_if(ids, [](uint16_t id) { return IsVersusOwnerId(GetHorseOwner(id)) == 0; });
    }
    return ids;
}

// One line of the class-change table: horses of the age bits, in class `fromClass` (7 any), with
// class earnings at most `maxEarnings`, go to `toClass`.
void ChangeClasses(uint32_t ageBits, uint32_t fromClass, uint32_t maxEarnings, uint32_t toClass) {
    for (uint16_t id : FindHomeRacers(ageBits)) {
        if (fromClass != 7 && GetHorseClass(id) != fromClass) continue;
        if (GetHorseClassEarnings(id) > maxEarnings) continue;
        SetHorseClass(id, toClass);
    }
}

void ChangeClassesOfWeek(uint32_t weekOfYear) {
    switch (weekOfYear) {
    case 13:
        ChangeClasses(kAgeThree, 7, 0, 2);
        break;
    case 20:
        ChangeClasses(kAgeThree, 6, 1000, 4);
        break;
    case 28:
        ChangeClasses(kAgeThree, 6, 1600, 5);
        for (uint16_t id : FindHomeRacers(kAgeFourUp)) SetHorseClassByEarnings(id, GetHorseClassEarnings(id));
        break;
    case 35:
        ChangeClasses(kAgeTwo, 6, 500, 3);
        break;
    case 47:
        ChangeClasses(kAgeThree, 7, 0, 3);
        break;
    default:
        break;
    }
}

// The weeks of the year in which a meeting type's blocks do not end the debut class.
bool IsDebutSpanExcluded(uint32_t type, uint32_t weekOfYear) {
    if (type == 2) return weekOfYear >= 16 && weekOfYear <= 22;
    return weekOfYear >= 12 && weekOfYear <= 27;
}

void SetDebutBlockFlags() {
    uint32_t period = 0;
    uint32_t week = 0;
    AddWeeksToToday(-1, &period, &week);
    const uint32_t weekOfYear = period * 4 + week;
    for (uint32_t type = 0; type < 3; ++type) {
        g_DebutBlockEnded[type] = HasScheduledRaces(type, period, week) != 0 && !IsDebutSpanExcluded(type, weekOfYear) &&
                                  GetScheduleWeekIndex(type, period, week) == 3;
    }
}

uint16_t g_WalkedCode = kRaceCodeNone;

uint32_t RememberCode(uint32_t, uint16_t code, uint32_t, uint32_t) {
    g_WalkedCode = code;
    return 0;
}

}  // namespace

uint32_t WeatherOfMonthDraw(uint32_t month, uint32_t r) { return WeatherOfRow(kMonthWeather[month % 12], r); }

uint32_t WeatherOfOverseasDraw(uint32_t region, uint32_t r) {
    return WeatherOfRow(kOverseasWeather[region < kHomeRegions ? 0 : MinUint(region - kHomeRegions, 2)], r);
}

void GetGoingPair(uint32_t weather, uint32_t previous, uint32_t* first, uint32_t* second) {
    const uint32_t t = MinUint(weather, 3);
    const uint32_t p = MinUint(previous, 3);
    *first = kGoing[t][p][0];
    *second = kGoing[t][p][1];
}

bool IsDebutBlockEnded(uint32_t type) { return type < 3 && g_DebutBlockEnded[type]; }

void RollWeeklyGoing() {
    const uint32_t month = GetCalendarMonth();
    for (uint32_t region = 0; region < kHomeRegions; ++region) {
        for (uint32_t day = 0; day < kRaceDays; ++day) {
            SetRegionWeather(region, day, WeatherOfMonthDraw(month, RandomBelow(100)));
        }
    }
    if (month == 0 || month == 1 || month == 11) {
        for (uint32_t region = 0; region < kHomeRegions; ++region) {
            for (uint32_t day = 0; day < kRaceDays; ++day) {
                if (GetRegionWeather(region, day) == 3 && ChancePercent(kSnowChance[region])) {
                    SetRegionWeather(region, day, kWeatherSnow);
                }
            }
        }
    } else if (month == 5 || month == 6) {
        // Early summer in the first region clears up more often than the table says.
        for (uint32_t day = 0; day < kRaceDays; ++day) {
            const uint32_t weather = GetRegionWeather(0, day);
            if (weather != 0 && ChancePercent(50)) SetRegionWeather(0, day, weather - 1);
        }
    }
    for (uint32_t region = kHomeRegions; region < kWeatherRegions; ++region) {
        const uint32_t weather = WeatherOfOverseasDraw(region, RandomBelow(100));
        for (uint32_t day = 0; day < kRaceDays; ++day) SetRegionWeather(region, day, weather);
    }
    for (uint32_t region = 0; region < kWeatherRegions; ++region) {
        for (uint32_t day = 0; day < kRaceDays; ++day) {
            uint32_t first = 0;
            uint32_t second = 0;
            GetGoingPair(GetRegionWeather(region, day), GetRegionWeather(region, day == 0 ? 0 : day - 1), &first,
                         &second);
            SetRegionGoing(region, day, 0, ChancePercent(70) ? first : second);
            SetRegionGoing(region, day, 1, ChancePercent(30) ? first : second);
        }
    }
}

void SetWeeklyRaceConditions() {
    ChangeClassesOfWeek(GetTurnWeekOfYear());
    SetDebutBlockFlags();
    if (!g_DebutBlockEnded[0] && !g_DebutBlockEnded[1] && !g_DebutBlockEnded[2]) return;
    for (uint16_t id : FindHomeRacers(kAgeTwo | kAgeThree)) {
        if (GetHorseClass(id) != 1) continue;
        const uint16_t debut = FindDebutRace(id);
        if (!IsRaceCodeValid(debut) || !IsDebutBlockEnded(GetCodeType(debut))) continue;
        SetHorseClass(id, 2);
        // A race planned while the horse could still run as a beginner may shut it out now.
        ReplanIfRaceShut(id);
    }
}

uint16_t FindDebutRace(uint32_t horse) {
    // The career walk is bounded and stops at a code that is no race or older than the kept
    // seasons, so damaged stored results cannot keep it going.
    g_WalkedCode = kRaceCodeNone;
    CountCareerRaces(horse, RememberCode, -1);
    return g_WalkedCode;
}
