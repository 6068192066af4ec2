// The owner-versus fields: filler horses for the participants' races and the growth strength.
#include "versus/versus_fields.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/queries/find_queries.h"
#include "framework/numbers.h"
#include "versus/versus_common.h"

namespace {

// Plans filler horses into this week's races that already have planned runners, and works out how
// far a horse's growth has come. MakeVersusRaceEntries walks the schedule, works out the free
// places and hands each race to a fill function. That function sets this shared window, queries
// racehorses through callbacks, shuffles the result and plans the first ones. The callbacks
// receive only a horse number and read everything about the race from here, so SetFillerWindow
// must run before a query.
FillerWindow g_Window;

constexpr uint32_t kNoUpperBound = 0xFFFFFFFFu;

// Racehorse query groups (see the find queries): the home horses 0-2899, the overseas horses
// 2900-3699 and 3700-4499, and the regional horses 9400-9999.
constexpr uint32_t kQueryHome = 0x80000000u | 0x20000000u | 0x10000000u;
constexpr uint32_t kQueryOverseasA = 0x80000000u | 0x08000000u;
constexpr uint32_t kQueryOverseasB = 0x80000000u | 0x04000000u;
constexpr uint32_t kQueryRegional = 0x40000000u | 0x00800000u;

// Runs one query into `list` and shuffles what it found; returns the count.
uint32_t QueryShuffled(uint32_t flags, FindCallback callback, std::vector<uint16_t>& list) {
    // The list gets room for every racehorse number before the query writes into it; only the
    // first `found` entries are results.
    list.assign(kRacehorseNone + 1, 0);
    const uint32_t found = FindRacehorses(flags, callback, list.data());
    // The callers take horses from the front, so the shuffle is what makes the pick random.
    ShuffleUint16(list.data(), found, found);
    return found;
}

// The query's candidates, tried loosely when the strict ones are fewer than the places.
uint32_t QueryFillers(uint32_t flags, uint32_t places, std::vector<uint16_t>& list) {
    list.assign(kRacehorseNone + 1, 0);
    uint32_t found = FindRacehorses(flags, IsFillerCandidate, list.data());
    // The loose query writes from the start of the list again, replacing the strict results
    // instead of adding to them. With 8 places and 5 strict candidates, the loose result alone is
    // used.
    if (found < places) found = FindRacehorses(flags, IsFillerCandidateLoose, list.data());
    ShuffleUint16(list.data(), found, found);
    return found;
}

// The count must not exceed the number found, so callers pass the smaller of the two. A planned
// horse then fails CandidateBase, which keeps it from being taken for a second race.
void PlanFirst(const std::vector<uint16_t>& list, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) SetHorseNextRace(list[i], g_Window.code, 1);
}

// These tests change nothing, so a horse turned away here keeps its class and earnings. Both the
// strict and the loose candidates must pass them.
uint32_t CandidateBase(uint32_t horse) {
    if (IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(horse)))) return 0;
    if (IsVersusOwnedHorse(horse)) return 0;
    return IsSpeedInFillerWindow(horse);
}

uint32_t TakeCandidate(uint32_t horse) {
    // The class stays even when the entry is then refused.
    SetHorseClass(horse, g_Window.fillerClass);
    // Like the class, the earnings are written during the query, so accepted candidates that are
    // later not drawn keep the new values as well.
    SetHorseClassEarnings(horse, 10);
    return IsRaceEntryAllowed(g_Window.code, horse, 1);
}

// The absent places of a race by its grade, drawn once per race.
uint32_t AbsentPlaces(uint32_t grade) {
    // Grade 8 loses 0 to 4 places, grade 9 0 to 2, grade 10 none and the other grades 0 to 6.
    switch (grade) {
        case 8: return RandomBelow(5);
        case 9: return RandomBelow(3);
        case 10: return 0;
        default: return RandomBelow(7);
    }
}

}  // namespace

const FillerWindow& GetFillerWindow() { return g_Window; }

void SetFillerWindow(uint32_t race, uint16_t code) {
    struct Row { uint32_t lo, hi, cls; };
    const uint32_t type = GetCodeType(code);
    // Feature races raise the speed band by 3 in grades 2 to 5 only: grade 4 takes 49 to 59
    // instead of 46 to 56. Type 2 races never count as feature here, and in grades 7 and 8 their
    // band is 3 lower.
    const bool feature = IsFeatureRace(race) != 0 && type != 2;
    Row row{46, 56, 0};
    switch (GetRaceGrade(race)) {
        case 0: row = {46, 56, 0}; break;
        case 1: row = {40, 50, 2}; break;
        case 2: case 3: row = feature ? Row{46, 56, 3} : Row{43, 53, 3}; break;
        case 4: case 5: row = feature ? Row{49, 59, 4} : Row{46, 56, 4}; break;
        case 6: row = {52, 62, 5}; break;
        case 7: row = type == 2 ? Row{52, 62, 6} : Row{55, 65, 6}; break;
        case 8: row = type == 2 ? Row{55, 65, 6} : Row{58, 68, 6}; break;
        // The upper bound of grade 9 is 718, not 71: the race takes every horse from 61 up.
        case 9: row = {61, 718, 6}; break;
        default: row = {64, kNoUpperBound, 6}; break;
    }
    g_Window.race = race;
    g_Window.code = code;
    g_Window.speedLo = row.lo;
    g_Window.speedHi = row.hi;
    g_Window.fillerClass = row.cls;
    const uint32_t distance = GetRaceDistance(race);
    // Horses may differ from the race distance by 40 percent either way: a race of 2000 accepts
    // 1200 to 2800.
    g_Window.distanceLo = PercentOf(distance, 60);
    g_Window.distanceHi = PercentOf(distance, 140);
    g_Window.surface = IsTurfRace(race) ? 0 : 2;
}

uint32_t GetRaceHorseQueryFlags(uint32_t race) {
    uint32_t flags = 0;
    switch (GetRaceSexCondition(race)) {
        case 1: flags |= 1u << 22; break;
        case 2: flags |= 1u << 21; break;
        default: break;
    }
    // Condition 2 sets the bits of conditions 1 and 3 together, so it admits both groups. Values
    // not listed add no restriction.
    switch (GetRaceAgeCondition(race)) {
        case 0: flags |= 1u << 19; break;
        case 1: flags |= 1u << 18; break;
        case 2: flags |= (1u << 18) | (1u << 17); break;
        case 3: flags |= 1u << 17; break;
        default: break;
    }
    return flags;
}

uint32_t IsSpeedInFillerWindow(uint32_t horse) {
    uint32_t lo = g_Window.speedLo;
    uint32_t hi = g_Window.speedHi;
    if (IsRegionalId(horse)) {
        // Regional horses are measured against a band 4 lower, so 46 to 56 becomes 42 to 52. Both
        // ends belong to the band.
        lo = SubtractToZero(lo, 4);
        hi = SubtractToZero(hi, 4);
    }
    const uint32_t speed = GetHorseSpeed(horse);
    return speed >= lo && speed <= hi ? 1 : 0;
}

uint32_t IsFillerCandidate(uint32_t horse) {
    if (CandidateBase(horse) == 0) return 0;
    const uint32_t distance = GetHorseDistance(horse);
    if (distance < g_Window.distanceLo || distance > g_Window.distanceHi) return 0;
    const uint32_t surface = GetHorseSurface(horse);
    // A horse with surface 1 suits either kind of race; otherwise its value must equal the
    // window's, 0 for turf and 2 for the rest.
    if (surface != 1 && surface != g_Window.surface) return 0;
    return TakeCandidate(horse);
}

// Leaves out the distance and surface tests but keeps the speed band, the ownership test and the
// entry rules.
uint32_t IsFillerCandidateLoose(uint32_t horse) {
    if (CandidateBase(horse) == 0) return 0;
    return TakeCandidate(horse);
}

void FillVersusRaceField(uint32_t race, uint16_t code, uint32_t places) {
    SetFillerWindow(race, code);
    const uint32_t flags = GetRaceHorseQueryFlags(race);
    std::vector<uint16_t> list;
    if (GetRaceOpenness(race) == 2) {
        // Invited overseas horses come on top of the places.
        const bool turf = IsTurfRace(race) != 0;
        const uint32_t groups = turf ? (kQueryOverseasA | kQueryOverseasB) : kQueryOverseasA;
        const uint32_t found = QueryShuffled(flags | groups, IsFillerCandidate, list);
        // Turf races invite 5 to 15 horses from both overseas groups, other races 2 to 5 from the
        // first group only, limited by how many were found.
        const uint32_t want = turf ? RandomBelow(11) + 5u : RandomBelow(4) + 2u;
        PlanFirst(list, MinUint(want, found));
    }
    const uint32_t found = QueryFillers(flags | kQueryHome, places, list);
    PlanFirst(list, MinUint(places, found));
}

void FillRegionalRaceField(uint32_t race, uint16_t code, uint32_t places, uint32_t planned) {
    if (planned < 4) {
        // Small regional fields get two to four central horses first.
        const int32_t wanted = MaxInt(0, static_cast<int32_t>(RandomBelow(3)) + 2 - static_cast<int32_t>(planned));
        const uint32_t extra = MinUint(places, static_cast<uint32_t>(wanted));
        if (extra > 0) {
            FillVersusRaceField(race, code, extra);
            places -= extra;
        }
    }
    // The fill above runs only when extra horses are wanted, so the window has to be set here for
    // the other cases.
    SetFillerWindow(race, code);
    std::vector<uint16_t> list;
    const uint32_t found = QueryFillers(GetRaceHorseQueryFlags(race) | kQueryRegional, places, list);
    PlanFirst(list, MinUint(places, found));
}

uint32_t MakeVersusRaceEntries() {
    const uint32_t period = GetPeriod();
    const uint32_t week = GetWeekOfPeriod();
    uint32_t any = 0;
    // Returns the places left for the race of a slot and its planned count; 0 planned: skipped.
    auto slot = [&](uint32_t type, uint32_t day, uint32_t number, uint32_t* race, uint16_t* code,
                    uint32_t* planned) -> uint32_t {
        *race = GetScheduledRace(type, period, week, day, number);
        if (*race >= kRaceCount) return 0;
        *code = MakeScheduledRaceCode(type, period, week, day, number);
        *planned = GetPlannedRunnerCount(*code);
        if (*planned == 0) return 0;
        // Set as soon as a race has planned runners, so the function returns 1 even when no race
        // has places left to fill.
        any = 1;
        const uint32_t taken = *planned + AbsentPlaces(GetRaceGrade(*race));
        const uint32_t field = GetRaceFieldSize(*race);
        // A field of 16 with 3 planned and 4 absent leaves 9 places. With 14 planned the sum is
        // 18, and the comparison keeps the unsigned subtraction from wrapping.
        return field > taken ? field - taken : 0;
    };
    for (uint32_t type = 0; type <= 2; ++type) {
        if (!HasScheduledRaces(type, period, week)) continue;
        for (uint32_t day = 0; day <= 1; ++day) {
            for (uint32_t number = 0; number <= 10; ++number) {
                uint32_t race = 0, planned = 0;
                uint16_t code = 0;
                const uint32_t places = slot(type, day, number, &race, &code, &planned);
                if (places > 0) FillVersusRaceField(race, code, places);
            }
        }
    }
    // Type 5 races are held apart: they use day 2, have two numbers and go through the regional
    // fill, which also needs the planned count.
    if (HasScheduledRaces(5, period, week)) {
        for (uint32_t number = 0; number <= 1; ++number) {
            uint32_t race = 0, planned = 0;
            uint16_t code = 0;
            const uint32_t places = slot(5, 2, number, &race, &code, &planned);
            if (places > 0) FillRegionalRaceField(race, code, places, planned);
        }
    }
    return any;
}

uint32_t GetGrowthStrength(uint32_t horse, uint32_t* pastPeak) {
    struct Growth { int32_t peak, before, after; };
    static constexpr Growth kGrowth[4] = {{37, 350, 250}, {46, 280, 160}, {56, 230, 140}, {69, 200, 120}};
    // The mask keeps the index within the four rows whatever the growth type holds.
    const Growth& g = kGrowth[GetHorseGrowthType(horse) & 3];
    const int32_t now = static_cast<int32_t>(GetHorseAge(horse) * 12 + GetCalendarMonth());
    if (pastPeak != nullptr) *pastPeak = 0;
    int32_t strength = 100;
    if (now < g.peak) {
        // The distance from the peak in months costs `before` or `after` hundredths each. Four
        // months before a peak of 46 with 280 gives 105 - 11 = 94; four months after it with 160
        // gives 105 - 6 = 99.
        strength = MaxInt(0, 105 - (g.peak - now) * g.before / 100);
    } else if (now > g.peak) {
        strength = MaxInt(0, 105 - (now - g.peak) * g.after / 100);
        if (pastPeak != nullptr) *pastPeak = 1;
    }
    // Starting from 105 lets the month next to the peak still reach the cap of 100, while horses
    // far from it stay at 40. The peak month itself gives 100 and does not count as past.
    return static_cast<uint32_t>(MinInt(100, MaxInt(40, strength)));
}
