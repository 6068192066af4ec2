// Racehorse rules and career queries: class rules, orders of computer-run horses, pasture, and
// the walks back through a horse's stored results.
#include "database/rules/racehorse_rules.h"

#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"

namespace {

constexpr uint32_t kRulesPlayerOwnerId = 56;
// Slots run from 0 to 35; a lookup result of 36 or more means the horse has no slot.
constexpr uint32_t kNoExtraSlot = 36;
// The longest career the stored results can hold; a walk through damaged links stops there.
constexpr uint32_t kMaxCareerRaces = 1000;

// The running values of the career walks (one walk at a time).
struct CareerWalk {
    uint16_t reference = 0xFFFF;
    uint32_t total = 0;
};
// The callbacks get only the numbers of one race, so the reference and the sum pass through here.
// A query whose callback reads them must set them before its walk.
CareerWalk g_Walk;

// The reference code of a query: the code at the horse's age, a year on when its week has passed.
uint16_t ReferenceCode(uint32_t id, uint16_t code) {
    // For a horse aged 4 the code is set to age 4, or to age 5 when its week has already gone by.
    // The code is a by-value copy, so the caller's stays as it was.
    uint32_t age = GetHorseAge(id);
    if (IsRaceCodeBeforeWeek(code, -1)) ++age;
    SetCodeAge(&code, age);
    return code;
}

// Exactly 52 weeks still counts as within the year.
bool IsMoreThanYearBefore(uint16_t code) { return GetWeeksBetweenCodes(code, g_Walk.reference) > 52; }

}  // namespace

// ---- Classes -------------------------------------------------------------------------------------

uint32_t ClassFromPrize(uint32_t current, uint32_t earnings, uint32_t week) {
    if (earnings == 0) return current;
    // The condition groups as (week < 35 || earnings > 500). Earnings of 400 give class 6 in week
    // 20 but class 3 in week 40, while 600 gives 6 in either week.
    return week < 35 || earnings > 500 ? 6 : 3;
}

uint32_t ClassByAge(uint32_t current, uint32_t earnings, uint32_t week, uint32_t age) {
    const bool late = week >= 47 || age == 4;
    // A horse without earnings keeps its class until week 47 or age 4; after that it goes through
    // the table and gets class 3.
    if (earnings == 0 && !late) return current;
    // The number of thresholds in use grows over the year: one before week 20, two up to week 23,
    // then all three.
    const uint32_t n = late || week >= 24 ? 3 : week >= 20 ? 2 : 1;
    static const uint32_t kThresholds[3] = {500, 1000, 1600};
    for (uint32_t i = 0; i < n; ++i) {
        // The limits are inclusive, and earnings above the last one in use give class 6. At age 3,
        // earnings of 1200 give class 6 in week 22, where only 500 and 1000 count, but class 5 in
        // week 30, where 1600 counts too.
        if (kThresholds[i] >= earnings) return 3 + i;
    }
    return 6;
}

// These limits are twice those of ClassByAge and also inclusive: 1000 gives class 3, 1001 gives
// class 4.
uint32_t ClassByEarnings(uint32_t earnings) {
    if (earnings <= 1000) return 3;
    if (earnings <= 2000) return 4;
    if (earnings <= 3200) return 5;
    return 6;
}

void SetHorseClassFromPrize(uint32_t id, uint32_t earnings) {
    SetHorseClass(id, ClassFromPrize(GetHorseClass(id), earnings, GetWeekOfYear()));
}

void SetHorseClassByAge(uint32_t id, uint32_t earnings) {
    SetHorseClass(id, ClassByAge(GetHorseClass(id), earnings, GetWeekOfYear(), GetHorseAge(id)));
}

void SetHorseClassByEarnings(uint32_t id, uint32_t earnings) { SetHorseClass(id, ClassByEarnings(earnings)); }

// The age picks the rule, and horses that are not domestic keep their class. A four-year-old stays
// on the ClassByAge limits until week 28, when the doubled ones take over: earnings of 900 mean
// class 4 before that week and class 3 from it on.
void UpdateHorseClass(uint32_t id) {
    if (!IsDomesticId(id)) return;
    const uint32_t age = GetHorseAge(id);
    const uint32_t earnings = GetHorseClassEarnings(id);
    if (age == 2) {
        SetHorseClassFromPrize(id, earnings);
    } else if (age == 3 || (age == 4 && GetWeekOfYear() < 28)) {
        SetHorseClassByAge(id, earnings);
    } else {
        SetHorseClassByEarnings(id, earnings);
    }
}

int IsRaceClassAbove(uint32_t horseClass, uint32_t raceClass) {
    if (horseClass <= 2) return raceClass > 2 ? 1 : 0;
    if (horseClass >= 6) return 0;
    // For horse classes 3 to 5 this holds when the race class is at least the horse class: horse 4
    // with race 4 compares 2 > 1 and gives 1, with race 3 it compares 1 > 1 and gives 0. The
    // raceClass > 1 test keeps the unsigned subtraction from wrapping.
    return raceClass > 1 && raceClass - 2 > horseClass - 3 ? 1 : 0;
}

int IsRaceAboveHorseClass(uint32_t id, uint32_t race) { return IsRaceClassAbove(GetHorseClass(id), GetRaceClass(race)); }

// ---- Traits and orders ---------------------------------------------------------------------------

uint32_t GetHorseTraitRating(uint32_t id) {
    if (id >= kRacehorseLightFirst) return 0;
    const uint32_t temper1 = GetHorseTemper1(id);
    const uint32_t flexibility2 = GetHorseFlexibility2(id);
    // Horses passing this test rate 2 or 3, the others 0 or 1. A temper1 of 0 raises the rating in
    // the first group but lowers it in the second.
    if (GetHorseTraitCode(id) == 2 || (flexibility2 >= 2 && flexibility2 > GetHorseGuts1(id))) {
        return temper1 == 0 ? 3 : 2;
    }
    return temper1 != 0 ? 1 : 0;
}

int IsHorseBeforeStable(uint32_t id) {
    // The range test must stay first, as the getters after it take the id. 0xFFFF in both race
    // fields means neither a next nor a last race.
    return id < kRacehorseCount && GetHorseInTraining(id) == 0 && GetHorseNextRace(id) == 0xFFFF && GetHorseLastRace(id) == 0xFFFF
               ? 1
               : 0;
}

int IsHorseGutsTemperSumBelow(uint32_t id, uint32_t limit) {
    return GetHorseGuts2(id) + GetHorseTemper2(id) < limit ? 1 : 0;
}

// The player's horses take their orders from the extra slot, while computer-run ones get theirs
// worked out from trainer and horse values without chance, so the answer repeats while those
// values hold. Orders left at 0 are unset; worked-out ones lie between 1 and 8.
HorseRaceOptions GetHorseRaceOptions(uint32_t id) {
    HorseRaceOptions o;
    if (GetHorseOwner(id) == kRulesPlayerOwnerId) {
        const uint32_t slot = FindHorseExtraSlot(id);
        if (slot >= kNoExtraSlot) return o;
        o.a = GetExtraSlotSetting1(slot);
        // Settings 2 and 3 are crossed here: b reads setting 3 and c reads setting 2.
        o.b = GetExtraSlotSetting3(slot);
        o.c = GetExtraSlotSetting2(slot);
        o.flag = GetExtraSlotMode(slot) == 1;
        return o;
    }
    if (!IsDetailedDomesticId(id)) return o;
    const uint32_t t = GetHorseTrainer(id);
    if (t >= 222) return o;
    const uint32_t value2 = GetTrainerValue2(t), value14 = GetTrainerValue14(t);
    const uint32_t s = IsTrainerLight(t) ? 3 : GetTrainerSpeciality(t);
    const bool low = IsHorseGutsTemperSumBelow(id, 3) != 0;
    const uint32_t temper1 = GetHorseTemper1(id);
    // Set unless temper1 is 3, or is 2 with a guts and temper sum of 3 or more. With s = 3, value2
    // = 5 and value14 = 6 the sum 14 leaves 6, so a becomes 7.
    if (!(temper1 == 3 || (temper1 == 2 && !low))) o.a = (s + value2 + value14) % 8 + 1;
    if (GetHorseHealth2(id) == 0) o.b = (value2 + value14) % 8 + 1;
    // Among temper1 values 0 to 3, c is set only for 0 with a sum of 3 or more and for 1 with a
    // sum below 3. A horse with the flag therefore has no c.
    if (!(temper1 == 2 || temper1 == 3 || (temper1 == 0 && low) || (temper1 == 1 && !low))) o.c = (s + value14) % 8 + 1;
    o.flag = temper1 == 0 && low;
    return o;
}

uint32_t GetHorseRaceOptionA(uint32_t id) { return GetHorseRaceOptions(id).a; }
uint32_t GetHorseRaceOptionB(uint32_t id) { return GetHorseRaceOptions(id).b; }
uint32_t GetHorseRaceOptionC(uint32_t id) { return GetHorseRaceOptions(id).c; }
int IsHorseRaceOptionD(uint32_t id) { return GetHorseRaceOptions(id).flag; }

void SendHorseToPasture(uint32_t id, uint32_t reason, uint32_t weeks) {
    SetHorseRestReason(id, reason);
    SetHorseRestWeeks(id, weeks);
    SetHorsePlace(id, 1);
    // A special next race leaves the player's plan untouched; otherwise the plan is adjusted with
    // the same number of weeks as the rest.
    if (IsPlayerHorse(id) && !IsRaceCodeSpecial(GetHorseNextRace(id))) {
        const uint32_t slot = FindHorseExtraSlot(id);
        if (slot < kNoExtraSlot) KeepPlannedRacesAfter(slot, weeks);
    }
    SetHorseStateCode4(id, 0);
    SetHorseRestCounter(id, 0);
}

// ---- Graded wins ---------------------------------------------------------------------------------

namespace {

// Legs and title are race indexes; count says how many legs are in use, so the 0 filling the last
// series is not taken for race 0.
struct Series {
    uint16_t legs[3];
    uint32_t count;
    uint16_t title;
};

const Series kSeries[5] = {
    {{654, 751, 1009}, 3, 1307}, {{643, 742, 975}, 3, 1308}, {{253, 267, 284}, 3, 1309},
    {{93, 117, 52}, 3, 1310},    {{690, 990, 0}, 2, 1311},
};

// The series and leg of a race, or false.
bool FindSeriesLeg(uint32_t race, uint32_t* series, uint32_t* leg) {
    for (uint32_t s = 0; s < 5; ++s) {
        for (uint32_t l = 0; l < kSeries[s].count; ++l) {
            if (kSeries[s].legs[l] == race) {
                *series = s;
                *leg = l;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Works in four steps: walk back from the last race and collect wins, put series titles in place
// of complete sets of legs, sort by slot code, then copy without repeats. The counters cover the
// whole walk, whatever fits into the list.
uint32_t ListHorseGradedWins(uint32_t id, uint32_t n, uint16_t* list, uint32_t* starts, uint32_t* prize,
                             uint32_t* byVenue, int thisSeasonOnly) {
    uint32_t startCount = 0, prizeSum = 0, wins = 0, venue[3] = {0, 0, 0};
    uint16_t races[kGradedWinListCapacity], codes[kGradedWinListCapacity];
    for (uint32_t i = 0; i < kGradedWinListCapacity; ++i) races[i] = codes[i] = 0xFFFF;
    uint32_t listed = 0;
    // For each series leg, the position of its win in races, or -1 while none is listed.
    int32_t cells[5][3];
    for (auto& row : cells) {
        for (int32_t& c : row) c = -1;
    }
    const bool gradeOneWinner = IsHorseGradeOneWinner(id) != 0;
    const uint32_t age = GetHorseAge(id);

    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(id));
    for (uint32_t visited = 0; visited < kMaxCareerRaces && IsRaceCodeRacingAge(code); ++visited) {
        const uint32_t codeAge = GetCodeAge(code);
        // The walk goes from new to old, so the first race of an earlier season ends a this-season
        // query. The codeAge > age test also keeps yearsAgo from wrapping below zero.
        if (codeAge > age || (thisSeasonOnly && codeAge < age)) break;
        const uint32_t yearsAgo = age - codeAge;
        ++startCount;
        const uint32_t place = FindResultRunner(code, id, yearsAgo);
        const uint32_t race = GetRaceIndexFromCode(code);
        // Places count from 0, so this takes the first five.
        if (place <= 4) prizeSum += GetRacePrize(race, place);
        if (place == 0) {
            ++wins;
            if (IsGradeOneRace(race)) {
                const uint32_t kind = GetRaceVenueKind(race);
                if (kind < 3) ++venue[kind];
            }
            const uint16_t slotCode = GetRaceSlotCodeOf(race);
            // A win missing any of these conditions is still in wins, but not in the list.
            if (slotCode != 0xFFFF && GetRaceGrade(race) > 7 && listed < kGradedWinListCapacity) {
                bool append = true;
                uint32_t s = 0, leg = 0;
                int32_t* cell = nullptr;
                if (gradeOneWinner && FindSeriesLeg(race, &s, &leg)) {
                    // Two legs of series 3 count towards the title only when won at age 3. If race
                    // 117 was won at 4 and at 3, the later win is listed as an ordinary one with
                    // its cell left empty, and the win at 3 then fills the cell.
                    const bool ageBound = s == 3 && (race == 117 || race == 52);
                    cell = &cells[s][leg];
                    if (*cell >= 0) {
                        append = false;   // a more recent win of this leg is listed already
                    } else if (ageBound && codeAge != 3) {
                        cell = nullptr;   // listed as an ordinary win
                    }
                }
                if (append) {
                    if (cell != nullptr) *cell = static_cast<int32_t>(listed);
                    races[listed] = static_cast<uint16_t>(race);
                    codes[listed] = slotCode;
                    ++listed;
                }
            }
        }
        // The link to the previous race is stored with the runner's place, so without a place
        // below 18 there is nothing to follow and the code becomes 0xFFFF.
        code = place < 18 ? static_cast<uint16_t>(GetResultPrevRace(code, place, yearsAgo)) : static_cast<uint16_t>(0xFFFF);
    }

    if (gradeOneWinner) {
        for (uint32_t s = 0; s < 5; ++s) {
            bool complete = true;
            for (uint32_t l = 0; l < kSeries[s].count; ++l) complete = complete && cells[s][l] >= 0;
            if (!complete) continue;
            const uint32_t first = static_cast<uint32_t>(cells[s][0]);
            // The title takes over the first leg's entry and the others are blanked, to be dropped
            // in the copy. With all legs of the first series won, the entry of 654 becomes 1307
            // and those of 751 and 1009 become 0xFFFF.
            races[first] = kSeries[s].title;
            codes[first] = GetRaceSlotCodeOf(kSeries[s].title);
            for (uint32_t l = 1; l < kSeries[s].count; ++l) {
                races[cells[s][l]] = 0xFFFF;
                codes[cells[s][l]] = 0xFFFF;
            }
        }
    }

    if (listed >= 2) {
        uint16_t workCodes[kGradedWinListCapacity / 2 + 1], workRaces[kGradedWinListCapacity / 2 + 1];
        SorterU16 sorter;
        // The slot codes are the keys and the race indexes follow them, so both arrays must be
        // filled for each listed win.
        sorter.keys = codes;
        sorter.satellite1 = races;
        sorter.workKeys = workCodes;
        sorter.workSatellite1 = workRaces;
        sorter.direction = 1;
        sorter.compare = CompareKeys;
        MergeSortRaceIds(sorter, 0, static_cast<int32_t>(listed) - 1, 0);
        g_App.PumpMessages();
    }

    if (list != nullptr) {
        uint32_t out = 0;
        bool copied = false;
        for (uint32_t i = 0; i < listed && out < n; ++i) {
            if (races[i] >= kRaceCount) continue;
            // Repeated wins of a race share a slot code, so equal neighbours are copied once: 300,
            // 300, 410 gives 300, 410. The copied flag also keeps i - 1 from going below 0.
            if (copied && races[i] == races[i - 1]) continue;
            list[out++] = races[i];
            copied = true;
        }
        while (out < n) list[out++] = 0xFFFF;
    }
    if (starts) *starts = startCount;
    if (prize) *prize = prizeSum;
    if (byVenue) {
        for (uint32_t k = 0; k < 3; ++k) byVenue[k] = venue[k];
    }
    return wins;
}

// ---- Career walks --------------------------------------------------------------------------------

namespace {

// The walk callbacks answer 2 for a race beyond the period they cover, 1 for a match, and 0
// otherwise. This one sums the gains of first and second places in graded races.
uint32_t AddGradedPrizeOfYear(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    if (IsMoreThanYearBefore(code)) return 2;
    const uint32_t race = GetRaceIndexFromCode(code);
    if (place <= 1 && IsGradedRace(race)) g_Walk.total += GetClassEarningsGain(race, place);
    return 0;
}

uint32_t FindGradeOnePlaceOfYear(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    // Races at age 2 or younger lie outside this search, even within the 52 weeks.
    if (GetCodeAge(code) <= 2 || IsMoreThanYearBefore(code)) return 2;
    return place <= 2 && IsGradeOneRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}

uint32_t FindGradeOneWin(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    if (GetCodeAge(code) <= 2) return 2;
    return place == 0 && IsGradeOneRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}

// Switches AddSeasonPrize between all races and dirt races; each query that uses that callback
// sets it before walking.
bool g_DirtOnly = false;

uint32_t AddSeasonPrize(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo != 0) return 2;
    const uint32_t race = GetRaceIndexFromCode(code);
    if (place <= 4 && (!g_DirtOnly || IsDirtRace(race))) g_Walk.total += GetRacePrize(race, place);
    return 0;
}

}  // namespace

uint32_t SumHorseGradedPrizeSince(uint32_t id, uint16_t code) {
    g_Walk = CareerWalk{ReferenceCode(id, code), 0};
    AnyCareerRace(id, AddGradedPrizeOfYear, -1);
    return g_Walk.total;
}

int IsLastWinWithinYear(uint32_t id, uint16_t code) {
    const uint16_t last = static_cast<uint16_t>(GetHorseLastWin(id));
    if (!IsRaceCodeValid(last)) return 0;
    const uint16_t reference = ReferenceCode(id, code);
    const uint32_t now = GetCodeTimeIndex(reference), then = GetCodeTimeIndex(last);
    // A last win later than the reference would wrap the unsigned difference; it counts as 0 weeks
    // and so as within the year.
    const uint32_t weeks = now > then ? now - then : 0;
    return weeks <= 52 ? 1 : 0;
}

int HasGradeOnePlaceWithinYear(uint32_t id, uint16_t code) {
    g_Walk = CareerWalk{ReferenceCode(id, code), 0};
    return AnyCareerRace(id, FindGradeOnePlaceOfYear, -1) ? 1 : 0;
}

int IsGradeOneWinner(uint32_t id) {
    // A stored level of 3 settles the question without walking the career.
    if (GetHorseGradeWinLevel2(id) == 3) return 1;
    return AnyCareerRace(id, FindGradeOneWin, -1) ? 1 : 0;
}

// The sum is prize money from the first five places of the current season's races.
uint32_t SumHorsePlacePoints(uint32_t id) {
    g_Walk = CareerWalk{};
    g_DirtOnly = false;
    AnyCareerRace(id, AddSeasonPrize, -1);
    return g_Walk.total;
}

uint32_t SumHorsePlacePointsOfKind(uint32_t id) {
    g_Walk = CareerWalk{};
    g_DirtOnly = true;
    AnyCareerRace(id, AddSeasonPrize, -1);
    // Put back so that dirt-only counting does not outlast this walk.
    g_DirtOnly = false;
    return g_Walk.total;
}
