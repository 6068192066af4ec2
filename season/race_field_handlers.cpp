// Plannability, the race-field scores of regional and circuit races, and the foreign runners of
// the domestic big races.
#include "season/race_field_handlers.h"

#include "database/storage/calendar.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/season_services.h"
#include "framework/numbers.h"
#include "season/race_choice.h"

namespace {

// Both ends count, so the ranges tested below name their last id, not one past it.
bool InRange(uint32_t id, uint32_t first, uint32_t last) { return id >= first && id <= last; }

// The region group of a race's racecourse.
uint32_t RaceCourseRegionGroup(uint32_t course) {
    // Races at courses 2, 6, 65, 66 and 67 join a region here, while GetRacecourseRegionGroup puts
    // a home with one of those numbers in group 4. The two switches must otherwise agree, because
    // GetRaceRegionMatch compares their results directly.
    switch (course) {
        case 2: case 51: case 62: case 63: case 64: case 66: return 0;
        case 6: case 52: case 53: case 56: case 59: case 61: case 67: return 1;
        case 54: case 55: case 60: case 65: return 2;
        case 57: case 58: return 3;
        default: return 4;
    }
}

// The horse's last race lies between `weeks` weeks back and this week.
bool RanWithin(uint32_t horse, int32_t weeks) {
    // Past races count as negative weeks, so with `weeks` 2 the values -2, -1 and 0 pass. A race
    // still ahead, 1 or more, does not.
    const int32_t w = GetWeeksUntilHorseRace(static_cast<uint16_t>(GetHorseLastRace(horse)), horse);
    return w >= -weeks && w <= 0;
}

bool RanExactlyLastWeek(uint32_t horse) {
    // Unlike RanWithin, a last race dated this week (0) does not count here.
    return GetWeeksUntilHorseRace(static_cast<uint16_t>(GetHorseLastRace(horse)), horse) == -1;
}

bool HasNextRace(uint32_t horse) { return IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(horse))) != 0; }

// A graded winner is considered for a race that is not a grade one only when the race index and
// the horse id are both even or both odd.
bool FailsParityRule(uint32_t horse) {
    // The parity first: it needs no read of the horse's record.
    return ((horse ^ g_CurrentRaceIndex) & 1) != 0 && IsHorseGradedWinner(horse);
}

// The context and the circuit facts of the innermost RaceInHandEntryScope, null outside one.
const RaceEntryContext* g_InHandEntry = nullptr;
const CircuitRace* g_InHandCircuit = nullptr;

// GetCircuitAffinity of the race in hand, from the scope's facts while one holds them.
uint32_t CircuitAffinityInHand(uint32_t horse) {
    // Both race and code must match the scope's facts, since the affinity of a graded race comes
    // from the race and that of any other from the code. If the race in hand has moved on, the
    // facts are read again for every horse, which is slower but gives the right answer.
    if (g_InHandCircuit != nullptr && g_InHandCircuit->race == g_CurrentRaceIndex &&
        g_InHandCircuit->code == g_CurrentRaceSlot) {
        return GetCircuitAffinityIn(*g_InHandCircuit, horse);
    }
    return GetCircuitAffinity(horse, g_CurrentRaceIndex, g_CurrentRaceSlot);
}

uint32_t RegionalScore(uint32_t horse, const uint32_t (&factor)[3]) {
    const uint32_t race = g_CurrentRaceIndex;
    // The region match indexes the factor table, nearest first. Capping it at 2 keeps the read
    // inside the three entries.
    const uint32_t m = factor[MinUint(GetRaceRegionMatch(horse, race), 2)];
    const uint32_t d = IsDistanceInAptitude(horse, race) ? 2 : 1;
    // With earnings of 1000, factor 5 and a fitting distance the score is 1000 * 10 = 10000.
    // Earnings of 0 still score 1 through ScoreOf, so an accepted horse is not mistaken for a
    // rejected one.
    return ScoreOf(GetHorseClassEarnings(horse), m * d);
}

uint32_t CircuitScore(uint32_t horse, uint32_t affinity) {
    const uint32_t race = g_CurrentRaceIndex;
    // Callers have already turned away affinity 2, so this separates only 0 (home ground, doubled)
    // from 1. The highest product is 2 * 2 * 2 = 8, the factor BoundCircuitScore relies on.
    const uint32_t a = affinity == 0 ? 2 : 1;
    const uint32_t s = CheckHorseRaceSurface(horse, race) ? 2 : 1;
    const uint32_t d = IsDistanceInAptitude(horse, race) ? 2 : 1;
    return ScoreOf(GetHorseTotalEarnings(horse), a * s * d);
}

// ---- Foreign runners ----------------------------------------------------------------------------------

struct FinderList {
    // The caller's buffer, filled in place; it must have room for `capacity` ids.
    uint16_t* list;
    uint32_t capacity;
    uint32_t count;
    void Add(uint32_t horse) {
        // One horse may have run in several source races, so an id already listed is passed over
        // and takes no second place.
        for (uint32_t i = 0; i < count; ++i) {
            if (list[i] == horse) return;
        }
        // Once the list is full further horses are dropped silently, and the count never exceeds
        // the capacity.
        if (count < capacity) list[count++] = static_cast<uint16_t>(horse);
    }
};

// Runners in slots 0..lastSlot of each source race, this season when that race's week has passed,
// else last season (then only horses of 3 and more).
uint32_t FindFromSources(uint16_t code, uint16_t* list, uint32_t capacity, const uint16_t* sources, uint32_t count,
                         uint32_t lastSlot, bool noGradeOneWinners) {
    FinderList found{list, capacity, 0};
    if (list == nullptr) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t source = sources[i];
        // The comparison is strict, so a source race of the current week still counts as not yet
        // run. A code with period 5 and week 2 gives 22: in week 23 this season's result is read,
        // in week 22 last season's.
        const uint32_t yearsAgo = GetCodePeriod(source) * 4 + GetCodeWeek(source) < GetWeekOfYear() ? 0 : 1;
        // `lastSlot` is included: 4 reads five runners of each race, 0 only the first slot.
        for (uint32_t slot = 0; slot <= lastSlot; ++slot) {
            const uint32_t horse = GetResultRunner(source, slot, yearsAgo);
            if (!IsOverseasId(horse)) continue;
            // The age is the horse's present one, not its age when it ran.
            if (yearsAgo == 1 && GetHorseAge(horse) < 3) continue;
            if (noGradeOneWinners && IsHorseGradeOneWinner(horse)) continue;
            // The test is against the race being filled, not the source race, and it comes last,
            // after the simpler filters.
            if (IsHorsePlannable(horse, code)) found.Add(horse);
        }
    }
    return found.count;
}

// The order within each table matters: sources are read from the front, so when the list fills up
// the horses of the earlier races are the ones kept.
const uint16_t kSourcesA[] = {0xB0D8, 0x7838, 0x9838, 0x7DB8, 0x80F8, 0x8D38, 0xA4F8, 0xC538};
const uint16_t kSourcesB[] = {0x8078, 0x9138, 0xA4B8, 0x4178, 0x51B8, 0x8578, 0x91F8, 0xC578, 0xC5B8, 0x9C98};
const uint16_t kSourcesC[] = {0x6C78, 0x88F8, 0x7DB8, 0xA4F8, 0x9D78, 0xC4F8};
const uint16_t kSourcesD[] = {0x4CF8, 0x7838, 0x9838, 0x7DB8, 0x80F8, 0x8D38, 0xC538};
const uint16_t kSourcesE[] = {0x5838, 0x58B8, 0x6D38, 0x78B8, 0x8478, 0x5978, 0x95B8};

// N is deduced from the table, so entries can be added or removed without a separate count to keep
// in step.
template <std::size_t N>
uint32_t Sources(uint16_t code, uint16_t* list, uint32_t capacity, const uint16_t (&s)[N], uint32_t lastSlot,
                 bool noGradeOne) {
    return FindFromSources(code, list, capacity, s, N, lastSlot, noGradeOne);
}

uint32_t FindForeignRunners0(uint16_t code, uint16_t* l, uint32_t n) { return Sources(code, l, n, kSourcesA, 4, false); }
// Shares its sources with the finder before it but takes only slot 0 of each.
uint32_t FindForeignRunners1(uint16_t code, uint16_t* l, uint32_t n) { return Sources(code, l, n, kSourcesA, 0, false); }
// Reads deeper than the next finder on the same sources, slots 0 to 4, but leaves out grade one
// winners, which the next one admits.
uint32_t FindForeignRunners2(uint16_t code, uint16_t* l, uint32_t n) { return Sources(code, l, n, kSourcesB, 4, true); }
uint32_t FindForeignRunners3(uint16_t code, uint16_t* l, uint32_t n) { return Sources(code, l, n, kSourcesB, 0, false); }
uint32_t FindForeignRunners4(uint16_t code, uint16_t* l, uint32_t n) { return Sources(code, l, n, kSourcesC, 4, false); }
uint32_t FindForeignRunners5(uint16_t code, uint16_t* l, uint32_t n) { return Sources(code, l, n, kSourcesD, 4, false); }
uint32_t FindForeignRunners7(uint16_t code, uint16_t* l, uint32_t n) { return Sources(code, l, n, kSourcesE, 4, true); }

// The overseas horses whose best graded win is a GIII or a GII.
uint32_t FindForeignRunners6(uint16_t code, uint16_t* list, uint32_t capacity) {
    if (list == nullptr) return 0;
    FinderList found{list, capacity, 0};
    // The whole id range is walked in rising order with no source races involved, so a full list
    // holds the lowest ids that qualify.
    for (uint32_t horse = kRacehorseOverseasFirst; horse < kRacehorseRegionalFirst; ++horse) {
        if (!IsOverseasId(horse) || IsRacehorseSlotFree(horse) || IsHorseRetiring(horse)) continue;
        const uint32_t level = GetHorseBestGradeLevel(horse);
        if ((level == 1 || level == 2) && IsHorsePlannable(horse, code)) found.Add(horse);
    }
    return found.count;
}

}  // namespace

// ---- The race in hand's entry test -------------------------------------------------------------------

RaceInHandEntryScope::RaceInHandEntryScope()
    : context_(ReadRaceEntryContext(g_CurrentRaceSlot)),
      circuit_(ReadCircuitRace(g_CurrentRaceIndex, g_CurrentRaceSlot)),
      outer_(g_InHandEntry),
      outerCircuit_(g_InHandCircuit) {
    // The outer pointers were saved in the initialiser list, before this overwrites them. The
    // globals now point into this object, so it must stay where it is while it lives.
    g_InHandEntry = &context_;
    g_InHandCircuit = &circuit_;
}

RaceInHandEntryScope::~RaceInHandEntryScope() {
    // Putting the outer scope's pointers back lets scopes nest, provided they end in the reverse
    // order of their making.
    g_InHandEntry = outer_;
    g_InHandCircuit = outerCircuit_;
}

bool IsEntryAllowedInRaceInHand(uint32_t horse) {
    // The code alone decides here, as the entry context is read from the code and not from the
    // race index.
    if (g_InHandEntry != nullptr && g_InHandEntry->code == g_CurrentRaceSlot) {
        return IsRaceEntryAllowedIn(*g_InHandEntry, horse, 1) != 0;
    }
    return IsRaceEntryAllowed(g_CurrentRaceSlot, horse, 1) != 0;
}

// ---- Plannability and aptitudes ---------------------------------------------------------------------

bool IsHorsePlannable(uint32_t horse, uint16_t code) {
    if (horse >= kRacehorseLightFirst || !IsHorseRacing(horse) || GetHorsePlace(horse) != 0 || GetHorseRestReason(horse) != 0) {
        return false;
    }
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (IsRaceCodeValid(next)) {
        // A race due this week cannot be given up, and a horse already bound for this slot needs
        // no second planning. Another later race does not by itself rule the horse out.
        if (IsRaceCodeThisWeek(next) || IsSameRaceSlot(next, code)) return false;
        if (IsDetailedDomesticId(horse) && IsOverseasRaceCode(next)) return false;
    }
    if (IsDetailedDomesticId(horse) && !IsPlayerHorse(horse) && IsOverseasRaceCode(code)) {
        // The owner's setting gives the chance: 0 makes 10 percent, 1 makes 55, 2 makes 100.
        // Because this is a roll, two calls for the same horse and race can differ.
        if (!ChancePercent(GetOwnerSetting13(GetHorseOwner(horse)) * 45 + 10)) return false;
    }
    const uint32_t state = GetHorseConditionState(horse);
    const uint32_t condition = GetHorseCondition(horse);
    // State 1 passes at any condition, state 2 from 60, state 0 from 70, and other states fail. A
    // condition of 65 is enough in state 2 but not in state 0.
    if (!(state == 1 || (state == 2 && condition >= 60) || (state == 0 && condition >= 70))) return false;
    return IsRaceEntryAllowed(code, horse, 0) == 1;
}

bool IsDistanceInAptitude(uint32_t horse, uint32_t race) {
    uint32_t low = 0;
    uint32_t high = 0;
    GetHorseDistanceWindow(horse, &low, &high, nullptr);
    return IsRaceDistanceWithin(low, high, race);
}

uint32_t CheckHorseRaceSurface(uint32_t horse, uint32_t race) {
    return SurfaceSuitsRace(GetHorseSurface(horse), race) ? 1 : 0;
}

uint32_t GetRacecourseRegionGroup(uint32_t racecourse) {
    switch (racecourse) {
        case 51: case 62: case 63: case 64: return 0;
        case 52: case 53: case 56: case 59: case 61: return 1;
        case 54: case 55: case 60: return 2;
        case 57: case 58: return 3;
        default: return 4;
    }
}


uint32_t GetRaceRegionMatch(uint32_t horse, uint32_t race) {
    const uint32_t course = GetRaceRacecourse(race);
    // Stable location 8 gives home course 51. A race at 51 then returns 0, one at 66 returns 1
    // (both group 0), and one at 52 returns 2.
    const uint32_t home = GetHorseStableLocation(horse) + 43;
    if (course == home) return 0;
    return RaceCourseRegionGroup(course) == GetRacecourseRegionGroup(home) ? 1 : 2;
}

CircuitRace ReadCircuitRace(uint32_t race, uint16_t code) {
    // Country and type start at 0 and only the one that applies is filled in, so `graded` must be
    // checked before either is used.
    CircuitRace r{race, code, IsGradedRace(race) != 0, 0, 0};
    if (r.graded) {
        r.country = GetRacecourseCountry(GetRaceRacecourse(race));
    } else {
        r.type = GetCodeType(code);
    }
    return r;
}

uint32_t GetCircuitAffinity(uint32_t horse, uint32_t race, uint16_t code) {
    return GetCircuitAffinityIn(ReadCircuitRace(race, code), horse);
}

uint32_t GetCircuitAffinityIn(const CircuitRace& r, uint32_t horse) {
    // A `break` in this switch leads to the id test at the end, which can still give 1. In country
    // 4, horse 8800 gets 0 with stable location 3 and 1 with location 5. Country 1 returns at once
    // and never reaches that test.
    if (r.graded) {
        // The stable's location counts in three countries only; it is read there alone.
        switch (r.country) {
            case 1: return InRange(horse, kRacehorseOverseasLightFirst, 8699) ? 0 : 2;
            case 3: if (GetHorseStableLocation(horse) == 4) return 0; break;
            case 4: if (GetHorseStableLocation(horse) == 3) return 0; break;
            case 7: if (GetHorseStableLocation(horse) == 5) return 0; break;
            case 8: if (IsNeverAwayId(horse)) return 0; break;
            case 10: if (InRange(horse, 9300, 9349)) return 0; break;
            case 6: break;
            default: return 2;
        }
    } else {
        const uint32_t type = r.type;
        // Races that are not graded never give 0, so their scores never get the home ground
        // doubling.
        if (type == 3 && InRange(horse, kRacehorseOverseasLightFirst, 8699)) return 1;
        if (type != 4) return 2;
    }
    return InRange(horse, 8700, 9299) ? 1 : 2;
}

// ---- Scores -------------------------------------------------------------------------------------------

// The scorers test the horse's own record before the affinity and the entry rules, which read
// more, and of the record the next race first and the graded wins (a light horse's through the
// race calendar) last; every test is a plain read, so the order changes no answer.
uint32_t ScoreRegionalGI(uint32_t horse) {
    // No parity rule applies to grade one races, and a run two weeks ago is no bar, unlike in
    // ScoreRegionalRace.
    if (HasNextRace(horse) || RanExactlyLastWeek(horse) || !IsEntryAllowedInRaceInHand(horse)) return 0;
    static const uint32_t kFactor[3] = {3, 2, 1};
    return RegionalScore(horse, kFactor);
}

uint32_t ScoreRegionalRace(uint32_t horse) {
    if (HasNextRace(horse) || RanWithin(horse, 2) || FailsParityRule(horse)) return 0;
    if (!IsEntryAllowedInRaceInHand(horse)) return 0;
    // The largest factor, 5, times 2 for distance is the 10 in BoundRegionalScore. Raise one and
    // the other must follow, or the bound falls below real scores.
    static const uint32_t kFactor[3] = {5, 3, 1};
    return RegionalScore(horse, kFactor);
}

uint32_t ScoreCircuitGI(uint32_t horse) {
    if (HasNextRace(horse) || RanExactlyLastWeek(horse)) return 0;
    // Affinity 2 ends the test here, before the entry rules are asked, and keeps CircuitScore to
    // the values 0 and 1.
    const uint32_t affinity = CircuitAffinityInHand(horse);
    if (affinity == 2 || !IsEntryAllowedInRaceInHand(horse)) return 0;
    return CircuitScore(horse, affinity);
}

uint32_t ScoreCircuitGraded(uint32_t horse) {
    if (HasNextRace(horse) || RanWithin(horse, 2) || FailsParityRule(horse)) return 0;
    const uint32_t affinity = CircuitAffinityInHand(horse);
    if (affinity == 2 || !IsEntryAllowedInRaceInHand(horse)) return 0;
    return CircuitScore(horse, affinity);
}

uint32_t ScoreCircuitRace(uint32_t horse) {
    // One week of rest less than ScoreCircuitGraded asks: a run two weeks ago is accepted here and
    // refused there.
    if (HasNextRace(horse) || RanWithin(horse, 1) || FailsParityRule(horse)) return 0;
    const uint32_t affinity = CircuitAffinityInHand(horse);
    if (affinity == 2 || !IsEntryAllowedInRaceInHand(horse)) return 0;
    return CircuitScore(horse, affinity);
}

// The region factor is 5 at the most, the distance's 2.
uint32_t BoundRegionalScore(uint32_t horse) { return ScoreOf(GetHorseClassEarnings(horse), 10); }

// Affinity, surface and distance double the earnings each at the most.
uint32_t BoundCircuitScore(uint32_t horse) { return ScoreOf(GetHorseTotalEarnings(horse), 8); }

const RaceScoreHandler RegionalScoreTable[2] = {ScoreRegionalGI, ScoreRegionalRace};
const RaceScoreHandler CircuitScoreTable[3] = {ScoreCircuitGI, ScoreCircuitGraded, ScoreCircuitRace};

// This table and the two below run in parallel: one index names a race, its limit and its finder,
// so an entry must be added, moved or removed in all three.
const uint16_t BigRaceCodes[kBigRaceCount] = {0x4E60, 0x5A60, 0x5648, 0x6668, 0x9E60, 0xBA68, 0xA260, 0xB668};
// These limits are separate from the finders, which are bounded only by the capacity they are
// handed.
const uint8_t ForeignRunnerCounts[kBigRaceCount] = {6, 6, 4, 4, 4, 4, 3, 4};
const RaceFinder ForeignRunnerFinders[kBigRaceCount] = {
    FindForeignRunners0, FindForeignRunners1, FindForeignRunners2, FindForeignRunners3,
    FindForeignRunners4, FindForeignRunners5, FindForeignRunners6, FindForeignRunners7,
};
