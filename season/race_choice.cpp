// The next-race choice of computer-run horses: context, categories, searches, entry test, scores
// and the two entry operations.
#include "season/race_choice.h"

#include <bit>
#include <cstring>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "season/follow_up_races.h"
#include "season/race_choosers.h"

RacePlanContext g_RacePlanContext;

namespace {

constexpr uint16_t kNone = 0xFFFF;
constexpr uint32_t kNoPlace = 18;
constexpr uint32_t kWeeks = kWeeksPerYear;
constexpr uint32_t kOldestAge = 7;

RacePlanContext& Ctx() { return g_RacePlanContext; }

bool IsCircuitId(uint32_t horse) { return horse >= kRacehorseOverseasFirst && horse < kRacehorseLightFirst; }

// Horse's poor form that keeps it off the follow-up races and delays a circuit horse.
bool IsPoorConditionA(const RacePlanContext& c) { return c.conditionState == 0 && c.condition <= 74; }
bool IsPoorConditionB(const RacePlanContext& c) { return c.conditionState == 2 && c.condition < 60; }

// The common part of both context set-ups: identity, date and the last race.
void FillBaseContext(uint32_t horse, uint32_t minWeeks) {
    RacePlanContext& c = Ctx();
    c = RacePlanContext{};
    c.horse = static_cast<uint16_t>(horse);
    c.age = GetHorseAge(horse);
    c.sex = GetHorseSex(horse);
    c.isMale = c.sex == 0;
    c.horseClass = GetHorseClass(horse);
    c.minWeeks = minWeeks;
    c.period = GetPeriod();
    c.weekOfPeriod = GetWeekOfPeriod();
    c.weekOfYear = c.period * 4 + c.weekOfPeriod;
    c.lastRace = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (IsRaceCodeValid(c.lastRace)) {
        c.lastRaceIndex = GetRaceIndexFromCode(c.lastRace);
        // A stored code older than the horse (a damaged record) has no result to look in.
        const uint32_t codeAge = GetCodeAge(c.lastRace);
        c.lastPlace = codeAge <= c.age ? FindResultRunner(c.lastRace, horse, c.age - codeAge) : kNoPlace;
    } else {
        c.lastRace = kNone;
    }
}

// The fields that the tests of both kinds of horse read: condition, distances, surface, trainer.
void FillRacingContext(uint32_t horse) {
    RacePlanContext& c = Ctx();
    c.conditionState = GetHorseConditionState(horse);
    c.condition = GetHorseCondition(horse);
    GetHorseDistanceWindow(horse, &c.distLow, &c.distHigh, &c.distPref);
    c.surface = GetHorseSurface(horse);
    c.trainer = GetHorseTrainer(horse);
    c.homeLocation = GetTrainerStableLocation(c.trainer);
}

uint32_t SearchWeeks(int32_t startWeeks, int32_t weeks) {
    if (weeks == -1 || startWeeks + weeks > static_cast<int32_t>(kWeeks) - 1) return kWeeks - static_cast<uint32_t>(startWeeks);
    return weeks < 0 ? 0 : static_cast<uint32_t>(weeks);
}

// The best candidate of a search so far.
struct SearchBest {
    uint32_t score = 0;
    uint16_t code = kNone;
    bool done = false;   // a first-fit search found its race

    // Offers the context's candidate to the step's test.
    void Offer(RaceTest test, bool firstFit) {
        const uint16_t code = Ctx().candidate.code;
        if (test == nullptr) {
            this->code = code;
            done = firstFit;
            return;
        }
        const uint32_t s = test();
        if (s == 0) return;
        if (firstFit) {
            this->code = code;
            done = true;
            return;
        }
        if (s > score || (s == score && ChancePercent(50))) {
            score = s;
            this->code = code;
        }
    }
};

void SetCandidate(uint32_t type, uint32_t period, uint32_t week, uint32_t race, uint16_t code, uint32_t age) {
    RaceCandidate& k = Ctx().candidate;
    k.type = type;
    k.period = period;
    k.week = week;
    k.race = race;
    k.code = code;
    k.grade = GetRaceGrade(race);
    k.age = age;
    k.slotIndex = GetCodeSlotIndex(code);
    k.of = ReadCandidateRace(race);
}

// All-round horses (surface 1) suit every race, turf horses (0) turf races, dirt horses (2) dirt.
bool SurfaceSuits(uint32_t surface, bool dirtRace) {
    if (surface == 1) return true;
    return surface == 2 ? dirtRace : !dirtRace;
}

// The race numbers and lowest grade of the home search's flags, in the order the flags are asked.
struct HomeRange {
    uint32_t first = 0;
    uint32_t last = 10;
    uint32_t minGrade = 0;
    bool newcomerOnly = false;
};
constexpr uint32_t kHomeRangeCount = 4;
constexpr HomeRange kHomeRanges[kHomeRangeCount] = {{}, {9, 9, 8, false}, {5, 9, 7, false}, {1, 5, 0, true}};

uint32_t HomeRangeIndexOf(uint32_t flags) {
    if (flags & kSearchMainGraded) return 1;
    if (flags & kSearchOpenUp) return 2;
    if (flags & kSearchNewcomer) return 3;
    return 0;
}

bool SearchesRegionalRaces(uint32_t category) {
    return category == 7 || category == 8 || category == 10 || category == 11 || category == 13;
}

}  // namespace

// ---- Context -------------------------------------------------------------------------------------------

void SetPlanGapAndWindow(uint32_t force, uint32_t place, uint32_t fatigue) {
    RacePlanContext& c = Ctx();
    const uint32_t k = c.category;
    if (force != 0) {
        c.gap = 2;
        c.window = 5;
    } else if (k < 5 || k == 7 || k == 10) {
        c.gap = 3;
        c.window = 5;
    } else if (k > 12 && (c.weekOfYear < 39 || (k != 13 && k != 14))) {
        c.gap = 2;
        c.window = k == 17 ? 2 : 3;
    } else {
        c.gap = 2;
        c.window = 5;
    }
    if (place == 2) c.gap = 4;
    if (fatigue >= 80) {
        c.window += 4;
    } else if (fatigue >= 60) {
        c.window += 2;
    }
    c.firstFitUsed = false;
}

void SetUpPlanContext(uint32_t horse, uint32_t force, uint32_t minWeeks) {
    FillBaseContext(horse, minWeeks);
    RacePlanContext& c = Ctx();
    c.isPlayerHorse = IsPlayerHorse(horse) != 0;
    c.extraSlot = FindHorseExtraSlot(horse);
    c.foreignBred = IsForeignBredHorse(horse) != 0;
    c.earnings = GetHorseClassEarningsAt(horse, 0, c.weekOfYear);   // the current class earnings
    if (horse >= kRacehorseLightFirst) {
        // Light records: category 18 reads no more than this.
        c.category = 18;
        return;
    }
    FillRacingContext(horse);
    c.policy = GetTrainerValue2(c.trainer);
    const uint32_t owner = GetHorseOwner(horse);
    if (g_OwnerVersusMode != 0 && owner >= kVersusFirstOwner && owner < kVersusFirstOwner + kVersusParticipants) {
        c.ownerParamA = GetOwnerParam15(owner);
        c.ownerParamB = GetOwnerParam16(owner);
    }
    c.category = ClassifyPlanCategory();
    SetPlanGapAndWindow(force, GetHorsePlace(horse), GetHorseFatigue(horse));
}

void SetUpCircuitPlanContext(uint32_t horse, uint32_t minWeeks) {
    FillBaseContext(horse, minWeeks);
    FillRacingContext(horse);
    RacePlanContext& c = Ctx();
    c.extraSlot = 36;
    c.horseClass = 6;
    c.earnings = GetHorseTotalEarnings(horse);
    c.policy = 3;
    c.country = AffiliationToCountry(c.homeLocation);
    c.gap = IsPoorConditionA(c) ? 9 : IsPoorConditionB(c) ? 6 : 3;
    c.window = 5;
    c.category = ClassifyCircuitHorse();
}

uint32_t ClassifyPlanCategory() {
    const RacePlanContext& c = Ctx();
    if (c.horse >= kRacehorseLightFirst) return 18;
    const uint32_t w = c.weekOfYear;
    const uint32_t e = c.earnings;
    const uint32_t k = c.horseClass;
    const uint32_t u = c.distHigh;
    const uint32_t h = c.horse;
    if (c.age > 3 || (c.age == 3 && w > 43)) {
        const bool gradeOne = IsHorseLevel2GradeOne(h) != 0;
        if (c.surface == 2) {
            if (gradeOne || e > 7499) return u < 1801 ? 3 : 4;
        } else if (u <= 1600) {
            if (gradeOne || e > 7499) return 0;
        } else if (u <= 2200) {
            if (gradeOne || e > 9999) return 1;
        } else if (gradeOne || e > 9999) {
            return 2;
        }
        if (HasHorseLevel2Win(h) || e > 4999) return 7;
        return k == 6 ? 8 : k == 5 ? 9 : k == 2 ? 16 : 17;
    }
    const auto strong = [&] { return e >= 3000 || IsHorseGradeTwoWinner(h) || CountGradedWins(h) >= 2; };
    if (!c.foreignBred && (c.age == 3 || (c.age == 2 && w >= 48)) && u > 1600 && strong()) return c.isMale ? 5 : 6;
    if (c.age == 3 && w < 44) {
        if (strong()) return 10;
        if (k == 3 && w < 20) return 12;
        if ((k == 4 || k == 5) && w >= 20 && w <= 37) return 12;
        if (k == 6) return 11;
    }
    if (c.age == 2 && k == 6) return 13;
    if (c.age == 2 && k == 3) return 14;
    return k == 1 ? 15 : k == 2 ? 16 : 17;
}

uint32_t ClassifyCircuitHorse() {
    const RacePlanContext& c = Ctx();
    // Thresholds of the top and middle category by age column: 2, 3 late, 3 early, 4, 5 and up.
    static const uint32_t kGroupA[2][5] = {{800, 3500, 1200, 5000, 10000}, {400, 1500, 600, 2000, 5000}};
    static const uint32_t kGroupB[2][5] = {{600, 2000, 800, 2500, 4000}, {350, 600, 400, 800, 1500}};
    uint32_t column = 4;
    if (c.age <= 2) {
        column = 0;
    } else if (c.age == 3) {
        column = c.weekOfYear > 29 ? 1 : 2;
    } else if (c.age == 4) {
        column = 3;
    }
    const bool groupA = c.horse >= kRacehorseOverseasFirst && c.horse < kRacehorseSecondOverseasFirst;
    const auto& t = groupA ? kGroupA : kGroupB;
    const uint32_t base = groupA ? 3 : 0;
    if (c.earnings >= t[0][column]) return base;
    if (c.earnings >= t[1][column]) return base + 1;
    return base + 2;
}

CandidateRace ReadCandidateRace(uint32_t race) {
    CandidateRace r;
    r.distance = GetRaceDistance(race);
    r.dirt = IsDirtRace(race) != 0;
    r.feature = IsFeatureRace(race) != 0;
    r.venueKind = static_cast<uint8_t>(GetRaceVenueKind(race));
    r.ageCondition = static_cast<uint8_t>(GetRaceAgeCondition(race));
    r.sexCondition = static_cast<uint8_t>(GetRaceSexCondition(race));
    r.rightKind = static_cast<uint8_t>(GetRaceRightKind(race));
    r.fieldSize = static_cast<uint8_t>(GetRaceFieldSize(race));
    return r;
}

void SetPlanCandidate(uint16_t code, uint32_t age) {
    SetCandidate(GetCodeType(code), GetCodePeriod(code), GetCodeWeek(code), GetRaceIndexFromCode(code), code, age);
}

// ---- Searches ------------------------------------------------------------------------------------------

namespace {

// A set of a week's slots by their place in the visiting order.
struct SlotSet {
    uint64_t word[2] = {0, 0};
    void Add(uint32_t i) { word[i >> 6] |= uint64_t{1} << (i & 63); }
    bool Empty() const { return (word[0] | word[1]) == 0; }
    SlotSet operator&(const SlotSet& o) const { return {{word[0] & o.word[0], word[1] & o.word[1]}}; }
    SlotSet operator|(const SlotSet& o) const { return {{word[0] | o.word[0], word[1] | o.word[1]}}; }
    SlotSet operator~() const { return {{~word[0], ~word[1]}}; }
    uint32_t Last() const {   // the set must not be empty
        return word[1] != 0 ? 127 - static_cast<uint32_t>(std::countl_zero(word[1]))
                            : 63 - static_cast<uint32_t>(std::countl_zero(word[0]));
    }
    // Calls f(i) for each member in ascending order until f answers true; true if it did.
    template <typename F>
    bool Visit(F f) const {
        for (uint32_t k = 0; k < 2; ++k) {
            for (uint64_t b = word[k]; b != 0; b &= b - 1) {
                if (f(k * 64 + static_cast<uint32_t>(std::countr_zero(b)))) return true;
            }
        }
        return false;
    }
};

// The calendar's races of one week in the order the home search visits them: meeting types 0-2
// (a type without races that week left out), each by day and race number, then the two regional
// races; beside them the circuit meetings' races for the circuit search. Everything here is the
// calendar's and the race table's, never a horse's or a result's.
struct HomeSlot {
    // The candidate the slot makes at age 0: its code's age bits clear. At another age only the
    // code's age bits and the age differ.
    RaceCandidate candidate;
    uint8_t codeType;    // the meeting type the code reads back as
    RaceEntryFacts entry;
};
constexpr uint32_t kHomeSlotMax = 3 * 2 * 11 + 2;
// The circuit meetings (types 3 and 4) and their races of a week.
constexpr uint32_t kCircuitTypes = 2;
constexpr uint32_t kCircuitSlotMax = 14;
constexpr uint32_t kWeekRaceMax = kHomeSlotMax + kCircuitTypes * kCircuitSlotMax;
constexpr uint32_t kCodeTypes = 6;          // a code reads back as meeting type 0-5
constexpr uint32_t kEntryClasses = 8;       // a race's entry class is 0-6
constexpr uint32_t kEntryKinds = kEntryClasses * 2;
// The entry test reads of a race only its entry class and whether it is graded: one kind of each.
uint32_t EntryKindOf(const RaceEntryFacts& r) { return r.entryClass * 2 + (r.graded ? 1 : 0); }
// A race of a circuit meeting's week, with what the circuit search reads of it.
struct CircuitSlot {
    uint16_t race;
    uint16_t code;          // as the circuit search names it: day 2, age 2
    uint16_t slotIndex;
    uint8_t number;
    uint8_t grade;
    uint8_t ageCondition;
    bool flag14;
    CandidateRace of;
    uint32_t racecourse;
    uint32_t ages;          // the ages 0-7 its condition lets run, bit by age
    uint32_t sexes;         // the sexes 0, 1 and above 1 its condition lets run
};

struct HomeWeek {
    uint32_t count = 0;
    HomeSlot slots[kHomeSlotMax];
    // The circuit meetings' races in race-number order, race 153 left out (never planned).
    uint32_t circuitCount[kCircuitTypes] = {};
    CircuitSlot circuit[kCircuitTypes][kCircuitSlotMax];
    // The slots a search visits by its flags' range (regional races apart, which only some
    // categories visit), and the slots each race condition lets through.
    SlotSet inRange[kHomeRangeCount];
    SlotSet regionalInRange[kHomeRangeCount];
    SlotSet flag14;
    SlotSet ageAllowed[kOldestAge + 1];
    SlotSet sexAllowed[3];   // sex 0, 1, and every sex above 1
    SlotSet awayOrMixed;
    SlotSet codeValid;       // the code's validity does not depend on its age bits
    // The slots by the meeting type their code reads back as, and by the entry class and graded
    // mark the entry test reads of the race.
    SlotSet ofCodeType[kCodeTypes];
    SlotSet ofEntryKind[kEntryKinds];
};

// The ages 0-7 (bit a) and sexes (bit 0, 1, and 2 for every sex above 1) a race's condition lets
// run, as the race table's tests answer them; the few condition values are worked out once.
template <uint32_t kValues, typename Test>
uint32_t AllowedMask(uint32_t condition, Test allowed) {
    static const auto kMasks = [&] {
        struct Masks {
            uint32_t of[16];
        } t{};
        for (uint32_t v = 0; v < 16; ++v) {
            for (uint32_t x = 0; x < kValues; ++x) t.of[v] |= allowed(v, x) ? 1u << x : 0u;
        }
        return t;
    }();
    if (condition < 16) return kMasks.of[condition];
    uint32_t m = 0;
    for (uint32_t x = 0; x < kValues; ++x) m |= allowed(condition, x) ? 1u << x : 0u;
    return m;
}
uint32_t AgesAllowedBy(uint32_t condition) {
    return AllowedMask<kOldestAge + 1>(condition,
                                       [](uint32_t c, uint32_t a) { return IsAgeAllowedByCondition(c, a) != 0; });
}
uint32_t SexesAllowedBy(uint32_t condition) {
    return AllowedMask<3>(condition, [](uint32_t c, uint32_t x) { return IsSexAllowedByCondition(c, x) != 0; });
}

void ReadHomeWeek(uint32_t w, HomeWeek& out) {
    const uint32_t period = w / 4;
    const uint32_t week = w % 4;
    out = HomeWeek{};
    const auto add = [&](uint32_t type, uint32_t day, uint32_t number) {
        const uint16_t race = GetScheduledRace(type, period, week, day, number);
        if (race >= kRaceCount) return;
        const uint32_t i = out.count++;
        HomeSlot& s = out.slots[i];
        RaceCandidate& k = s.candidate;
        k.type = type;
        k.period = period;
        k.week = week;
        k.race = race;
        k.code = MakeRaceCode(period, week, day, type, number, 0);
        k.grade = GetRaceGrade(race);
        k.age = 0;
        k.slotIndex = GetCodeSlotIndex(k.code);
        k.of = ReadCandidateRace(race);
        s.codeType = static_cast<uint8_t>(GetCodeType(k.code));
        s.entry = ReadRaceEntryFacts(race);
        for (uint32_t r = 0; r < kHomeRangeCount; ++r) {
            const HomeRange& range = kHomeRanges[r];
            if (type <= 2) {
                if (number >= range.first && number <= range.last && k.grade >= range.minGrade &&
                    !(range.newcomerOnly && k.grade != 0)) {
                    out.inRange[r].Add(i);
                }
            } else if (k.grade >= range.minGrade) {
                out.regionalInRange[r].Add(i);
            }
        }
        if (GetRaceFlag14(race) != 0) out.flag14.Add(i);
        for (uint32_t m = AgesAllowedBy(GetRaceAgeCondition(race)); m != 0; m &= m - 1) {
            out.ageAllowed[std::countr_zero(m)].Add(i);
        }
        for (uint32_t m = SexesAllowedBy(GetRaceSexCondition(race)); m != 0; m &= m - 1) {
            out.sexAllowed[std::countr_zero(m)].Add(i);
        }
        if (IsAwayRace(race) || IsRaceMixed(race)) out.awayOrMixed.Add(i);
        if (IsRaceCodeValid(k.code)) out.codeValid.Add(i);
        if (s.codeType < kCodeTypes) out.ofCodeType[s.codeType].Add(i);
        if (s.entry.entryClass < kEntryClasses) out.ofEntryKind[EntryKindOf(s.entry)].Add(i);
    };
    for (uint32_t type = 0; type <= 2; ++type) {
        if (!HasScheduledRaces(type, period, week)) continue;
        for (uint32_t day = 0; day <= 1; ++day) {
            for (uint32_t n = 0; n <= 10; ++n) add(type, day, n);
        }
    }
    for (uint32_t n = 0; n <= 1; ++n) add(5, 0, n);
    for (uint32_t t = 0; t < kCircuitTypes; ++t) {
        const uint32_t type = 3 + t;
        for (uint32_t n = 0; n < kCircuitSlotMax; ++n) {
            const uint16_t race = GetScheduledRace(type, period, week, 0, n);
            if (race >= kRaceCount || race == 153) continue;
            CircuitSlot& c = out.circuit[t][out.circuitCount[t]++];
            c.race = race;
            c.code = MakeRaceCode(period, week, 2, type, n, 2);
            c.slotIndex = static_cast<uint16_t>(GetCodeSlotIndex(c.code));
            c.number = static_cast<uint8_t>(n);
            c.grade = static_cast<uint8_t>(GetRaceGrade(race));
            c.ageCondition = static_cast<uint8_t>(GetRaceAgeCondition(race));
            c.flag14 = GetRaceFlag14(race) != 0;
            c.of = ReadCandidateRace(race);
            c.racecourse = GetRaceRacecourse(race);
            c.ages = AgesAllowedBy(c.ageCondition);
            c.sexes = SexesAllowedBy(GetRaceSexCondition(race));
        }
    }
}

// Every race of a week in one order: the home slots, then each circuit meeting's.
template <typename F>
void ForEachWeekRace(const HomeWeek& hw, F f) {
    for (uint32_t i = 0; i < hw.count; ++i) f(hw.slots[i].candidate.race);
    for (uint32_t t = 0; t < kCircuitTypes; ++t) {
        for (uint32_t i = 0; i < hw.circuitCount[t]; ++i) f(hw.circuit[t][i].race);
    }
}

// The bytes a kept week was worked out from: the week's calendar record and the master record of
// each of its races. A kept week whose bytes still read the same is the week ReadHomeWeek would
// make again, so it is kept across passes; any change to the calendar or to one of those races
// (a new race master, a test's edit) shows as a difference and the week is read again.
struct HomeWeekSource {
    bool kept = false;
    uint8_t calendar[kWeekRecordBytes];
    uint8_t races[kWeekRaceMax][kRaceRecordBytes];
};

bool SameBytes(const uint8_t* a, const uint8_t* b, uint32_t n) { return std::memcmp(a, b, n) == 0; }

bool IsSourceUnchanged(const HomeWeek& hw, const HomeWeekSource& src, const uint8_t* calendar) {
    if (!src.kept || !SameBytes(src.calendar, calendar, kWeekRecordBytes)) return false;
    uint32_t i = 0;
    bool same = true;
    ForEachWeekRace(hw, [&](uint32_t race) {
        same = same && SameBytes(src.races[i++], GetRaceMasterRecord(race), kRaceRecordBytes);
    });
    return same;
}

void KeepSource(const HomeWeek& hw, HomeWeekSource& src, const uint8_t* calendar) {
    std::memcpy(src.calendar, calendar, kWeekRecordBytes);
    uint32_t i = 0;
    ForEachWeekRace(hw, [&](uint32_t race) { std::memcpy(src.races[i++], GetRaceMasterRecord(race), kRaceRecordBytes); });
    src.kept = true;
}

// The weeks last read, each with the bytes it came from. A pass (while a HomeScheduleScope lives)
// compares a week's bytes once, at its first search of the week; outside a pass every search does.
struct HomeSchedule {
    int depth = 0;
    uint64_t checked = 0;   // bit w: weeks[w] was compared with the calendar in this pass
    HomeWeek weeks[kWeeks];
    HomeWeekSource sources[kWeeks];
};
HomeSchedule g_HomeSchedule;

const HomeWeek& HomeWeekOf(uint32_t w) {
    HomeSchedule& s = g_HomeSchedule;
    if (s.depth != 0 && (s.checked >> w & 1)) return s.weeks[w];
    const uint8_t* calendar = GetOpenWeekRecord(w);
    if (calendar == nullptr) {
        // Without a calendar every slot reads as empty; nothing to keep.
        s.sources[w].kept = false;
        ReadHomeWeek(w, s.weeks[w]);
        return s.weeks[w];
    }
    if (!IsSourceUnchanged(s.weeks[w], s.sources[w], calendar)) {
        ReadHomeWeek(w, s.weeks[w]);
        KeepSource(s.weeks[w], s.sources[w], calendar);
    }
    if (s.depth != 0) s.checked |= uint64_t{1} << w;
    return s.weeks[w];
}

// The code's age bits as SetCodeAge stores them; an age the field cannot hold leaves them clear.
uint16_t CodeAgeBits(uint32_t age) { return static_cast<uint16_t>(age >= 2 && age <= 9 ? age - 2 : 0); }

// The entry kinds (bit EntryKindOf) whose races pass the entry test of one search's horse at an entry
// level, worked out from the test itself when a level is first met. It holds for one search: the
// horse's facts and the search's own-class flag stay as they are.
class AcceptedKinds {
public:
    AcceptedKinds(const HorseEntryFacts& facts, bool ownClassOnly) : facts_(facts), ownClassOnly_(ownClassOnly) {}
    uint32_t AtLevel(uint32_t level) {
        if (level >= kClassNoRun) return 0;
        if (!(known_ >> level & 1)) {
            uint32_t kinds = 0;
            for (uint32_t k = 0; k < kEntryKinds; ++k) {
                RaceEntryFacts race;
                race.entryClass = k / 2;
                race.graded = (k & 1) != 0;
                const uint32_t entry = GetRaceEligibilityAtLevel(facts_, race, level, 1);
                if (entry == 1 || (entry == 2 && !ownClassOnly_)) kinds |= 1u << k;
            }
            kinds_[level] = kinds;
            known_ |= 1u << level;
        }
        return kinds_[level];
    }

private:
    const HorseEntryFacts& facts_;
    bool ownClassOnly_;
    uint32_t known_ = 0;
    uint32_t kinds_[kClassNoRun] = {};
};

// The slots of a week's entrants that pass the entry test: per meeting type of their codes, the
// horse's level there (read once per type and week) lets through the races of the kinds it accepts.
SlotSet PassingEntrants(const HomeWeek& hw, SlotSet entrants, const HorseEntryFacts& facts, uint32_t w,
                        AcceptedKinds& accepted) {
    SlotSet passing;
    for (uint32_t type = 0; type < kCodeTypes; ++type) {
        const SlotSet ofType = entrants & hw.ofCodeType[type];
        if (ofType.Empty()) continue;
        const uint32_t kinds = accepted.AtLevel(GetHorseEntryLevelOf(facts, type, w / 4, w % 4));
        SlotSet ok;
        for (uint32_t m = kinds; m != 0; m &= m - 1) ok = ok | hw.ofEntryKind[std::countr_zero(m)];
        passing = passing | (ofType & ok);
    }
    return passing;
}

void MakeCircuitCandidate(const CircuitSlot& s, uint32_t type, uint32_t w, uint32_t age) {
    RaceCandidate& k = Ctx().candidate;
    k.type = type;
    k.period = w / 4;
    k.week = w % 4;
    k.race = s.race;
    k.code = s.code;
    k.grade = s.grade;
    k.age = age;
    k.slotIndex = s.slotIndex;
    k.of = s.of;
}

// Everything a home search's walk over the weeks reads besides the calendar: what the class rules
// answer by and the horse's conditions, the weeks and the flags' range and own-class part. Nothing
// else of the horse goes into the walk, so horses alike in these share it.
struct HomeSearchKey {
    HorseEntryClassKey entryClass;
    uint32_t sexIndex = 0;
    bool isMale = false;
    bool foreignBred = false;
    bool regional = false;
    bool ownClassOnly = false;
    uint32_t age = 0;
    uint32_t start = 0;
    uint32_t count = 0;
    uint32_t range = 0;
    bool operator==(const HomeSearchKey&) const = default;
};

// A slot that passed a search's entry tests but the right window, and the age the horse has at its
// week: the candidate it makes is written out only when it is offered. The slot stays where it is
// while the pass that kept it lives (a pass reads a week at most once).
struct HomeOffer {
    const HomeSlot* slot = nullptr;
    uint32_t age = 0;
    uint16_t Code() const { return static_cast<uint16_t>(slot->candidate.code | CodeAgeBits(age)); }
    // Makes the slot the context's candidate.
    void MakeCandidate() const {
        RaceCandidate& k = Ctx().candidate;
        k = slot->candidate;
        k.code = Code();
        k.age = age;
    }
};

// A finished walk: the slots it let through, in order, and the last slot it visited. A chain's
// steps often walk the same weeks with the same flags and only another test, and the runners of a
// race re-planned one after another are often alike; while a pass lives (the calendar's weeks stay
// as first read) a walk with the same key is taken from here. Scopes opening or closing drop them
// all.
struct HomeWalk {
    bool complete = false;
    HomeSearchKey key;
    std::vector<HomeOffer> offers;
    HomeOffer last;   // no slot: the walk visited none
};
constexpr uint32_t kKeptWalks = 16;
struct HomeWalks {
    HomeWalk walk[kKeptWalks];
    uint32_t next = 0;   // the one a new walk replaces
    void Drop() {
        for (HomeWalk& k : walk) k.complete = false;
    }
    const HomeWalk* Find(const HomeSearchKey& key) const {
        for (const HomeWalk& k : walk) {
            if (k.complete && k.key == key) return &k;
        }
        return nullptr;
    }
    HomeWalk& Start(const HomeSearchKey& key) {
        HomeWalk& k = walk[next];
        next = (next + 1) % kKeptWalks;
        k.complete = false;
        k.key = key;
        k.offers.clear();
        k.last = HomeOffer{};
        return k;
    }
};
HomeWalks g_HomeWalks;

// The right window is read at each offer: it depends on the date and the horse's rights, not on
// the walk.
bool IsRightWindowOpen(const HomeOffer& o, uint32_t horse) {
    return !o.slot->entry.rightWindow || CheckRaceRightWindowOf(o.slot->entry, o.Code(), horse);
}

}  // namespace

HomeScheduleScope::HomeScheduleScope() {
    if (g_HomeSchedule.depth++ == 0) {
        g_HomeSchedule.checked = 0;
        g_HomeWalks.Drop();
    }
}

HomeScheduleScope::~HomeScheduleScope() {
    if (--g_HomeSchedule.depth == 0) {
        g_HomeSchedule.checked = 0;
        g_HomeWalks.Drop();
    }
}

uint16_t SearchHomeRaces(int32_t startWeeks, int32_t weeks, RaceTest test, uint32_t flags) {
    RacePlanContext& c = Ctx();
    if (!IsDomesticId(c.horse) || startWeeks < 0 || startWeeks >= static_cast<int32_t>(kWeeks)) return kNone;
    const bool firstFit = (flags & kSearchFirstFit) != 0;
    if (firstFit && c.category >= 7) c.firstFitUsed = true;
    HomeSearchKey key;
    // Nothing a search does changes the horse's record: its class facts are read once.
    const HorseEntryFacts facts = ReadHorseEntryFacts(c.horse);
    key.entryClass = GetHorseEntryClassKey(facts);
    key.sexIndex = c.sex < 2 ? c.sex : 2;
    key.isMale = c.isMale;
    key.foreignBred = c.foreignBred;
    key.regional = SearchesRegionalRaces(c.category);
    key.ownClassOnly = (flags & kSearchOwnClass) != 0;
    key.age = c.age;
    key.start = static_cast<uint32_t>(startWeeks) + c.weekOfYear;
    key.count = SearchWeeks(startWeeks, weeks);
    key.range = HomeRangeIndexOf(flags);

    SearchBest best;
    const bool inPass = g_HomeSchedule.depth != 0;
    if (const HomeWalk* kept = inPass ? g_HomeWalks.Find(key) : nullptr) {
        for (const HomeOffer& o : kept->offers) {
            if (!IsRightWindowOpen(o, c.horse)) continue;
            o.MakeCandidate();
            best.Offer(test, firstFit);
            if (best.done) return best.code;
        }
        if (kept->last.slot != nullptr) kept->last.MakeCandidate();
        return best.code;
    }
    HomeWalk* walk = inPass ? &g_HomeWalks.Start(key) : nullptr;

    uint32_t age = key.age + key.start / kWeeks;
    uint32_t w = key.start % kWeeks;
    AcceptedKinds accepted(facts, key.ownClassOnly);
    // The search visits every slot of its range (less the flag-14 races for a female) and makes
    // each the candidate before its entry test. Only those that pass the entry test, all that the
    // step's test reads, are made the candidate here; the last slot visited is made it at the end.
    HomeOffer last;
    for (uint32_t i = 0; i < key.count && age <= kOldestAge; ++i) {
        const HomeWeek& hw = HomeWeekOf(w);
        SlotSet visit = key.regional ? hw.inRange[key.range] | hw.regionalInRange[key.range] : hw.inRange[key.range];
        if (!key.isMale) visit = visit & ~hw.flag14;
        if (!visit.Empty()) {
            SlotSet entrants = visit & hw.ageAllowed[age] & hw.sexAllowed[key.sexIndex] & hw.codeValid;
            if (key.foreignBred) entrants = entrants & hw.awayOrMixed;
            // The entry test is CheckCandidateEntry's: its class part from the week's sets of race
            // kinds, its right window race by race.
            const SlotSet passing = PassingEntrants(hw, entrants, facts, w, accepted);
            const bool found = passing.Visit([&](uint32_t j) {
                const HomeOffer o{&hw.slots[j], age};
                if (walk != nullptr) walk->offers.push_back(o);
                if (!IsRightWindowOpen(o, c.horse)) return false;
                o.MakeCandidate();
                best.Offer(test, firstFit);
                return best.done;
            });
            // A first-fit search stops at its race, which is the candidate already; its walk is
            // not finished, so it is not kept.
            if (found) return best.code;
            last = HomeOffer{&hw.slots[visit.Last()], age};
        }
        if (++w == kWeeks) {
            w = 0;
            ++age;
        }
    }
    if (walk != nullptr) {
        walk->last = last;
        walk->complete = true;
    }
    if (last.slot != nullptr) last.MakeCandidate();
    return best.code;
}

uint16_t SearchCircuitRaces(int32_t startWeeks, int32_t weeks, RaceTest test, uint32_t flags) {
    RacePlanContext& c = Ctx();
    if (!IsCircuitId(c.horse) || startWeeks < 0 || startWeeks >= static_cast<int32_t>(kWeeks)) return kNone;
    const uint32_t count = SearchWeeks(startWeeks, weeks);
    const uint32_t type = c.homeLocation == 2 ? 3 : 4;
    if ((flags & kSearchThreeYearOld) && !(c.homeLocation == 2 && c.age == 3 && c.weekOfYear < 22)) {
        flags &= ~kSearchThreeYearOld;
    }
    const bool ownCountry = type == 4 && (flags & kSearchOwnCountry) != 0;
    const bool firstFit = (flags & kSearchFirstFit) != 0;
    const uint32_t sexIndex = c.sex < 2 ? c.sex : 2;

    const uint32_t start = static_cast<uint32_t>(startWeeks) + c.weekOfYear;
    uint32_t age = c.age + start / kWeeks;
    uint32_t w = start % kWeeks;
    SearchBest best;
    for (uint32_t i = 0; i < count && age <= kOldestAge; ++i) {
        const HomeWeek& hw = HomeWeekOf(w);
        const uint32_t t = type - 3;
        for (uint32_t j = 0; j < hw.circuitCount[t]; ++j) {
            const CircuitSlot& s = hw.circuit[t][j];
            if (s.grade == 7 && !(flags & kSearchOpenRaces)) continue;
            if (ownCountry && GetRacecourseCountry(s.racecourse) != c.country) continue;
            if ((flags & kSearchThreeYearOld) && s.ageCondition != 1) continue;
            if (!c.isMale && s.flag14) continue;
            if (!(s.ages >> age & 1) || !(s.sexes >> sexIndex & 1)) continue;
            MakeCircuitCandidate(s, type, w, age);
            best.Offer(test, firstFit);
            if (best.done) return best.code;
        }
        if (++w == kWeeks) {
            w = 0;
            ++age;
        }
    }
    return best.code;
}

// ---- Entry test, capacity and scores -------------------------------------------------------------------

uint32_t CheckCandidateEntry() {
    const RacePlanContext& c = Ctx();
    const RaceCandidate& k = c.candidate;
    if (k.race >= kRaceCount) return 0;
    if (!IsRaceAgeAllowed(k.race, k.age) || !IsRaceSexAllowed(k.race, c.sex)) return 0;
    if (c.foreignBred && !IsAwayRace(k.race) && !IsRaceMixed(k.race)) return 0;
    const uint32_t entry = GetRaceEligibility(c.horse, k.code, 1);
    if (entry == 0) return 0;
    return CheckRaceRightWindow(k.code, c.horse) ? entry : 0;
}

uint32_t GetRaceCapacity() {
    const RacePlanContext& c = Ctx();
    const RaceCandidate& k = c.candidate;
    if (k.of.venueKind == 1) return k.of.ageCondition == 1 ? 12 : 16;
    if (k.of.venueKind == 2) {
        if (!c.isPlayerHorse) return 4;
        for (uint32_t slot = 0; slot < kExtraSlotCount; ++slot) {
            if (IsRacePlanned(slot, k.code)) return 0;
        }
        return 4;
    }
    return k.grade >= 7 ? k.of.fieldSize : 16;
}

uint32_t GetCandidatePlannedRunners() { return GetPlannedRunnerCountAt(Ctx().candidate.slotIndex); }

uint32_t ScoreRaceOpening() {
    const RacePlanContext& c = Ctx();
    const RaceCandidate& k = c.candidate;
    uint32_t cap = GetRaceCapacity();
    uint32_t percent = 100;
    if (k.race == 429 || k.race == 432) {
        percent = 160;
    } else if (c.category >= 7) {
        if (k.of.rightKind != 0) {
            percent = c.firstFitUsed ? 30 : 60;
        } else if (k.grade >= 8 && k.grade <= 9) {
            percent = c.firstFitUsed ? 70 : 100;
        } else if (k.grade == 10) {
            percent = c.firstFitUsed ? 50 : 80;
        } else {
            percent = c.firstFitUsed ? 90 : 120;
        }
    } else if (k.of.rightKind == 0) {
        percent = k.grade < 8 ? 120 : k.grade <= 9 ? 140 : 160;
    }
    cap = PercentOf(cap, percent);
    uint32_t planned = GetCandidatePlannedRunners();
    if (planned >= cap) return 0;
    // A race far from the horse's distance counts as fuller. A damaged preferred distance below 8
    // has no step to measure by, so it adds nothing.
    const uint32_t step = c.distPref / 8;
    if (step != 0) {
        const uint32_t distance = k.of.distance;
        const uint32_t diff = distance > c.distPref ? distance - c.distPref : c.distPref - distance;
        if (step < diff) planned += diff / step - 1;
    }
    return (cap > planned ? cap - planned : 0) + 1;
}

uint32_t ScoreCircuitOpening() {
    const RaceCandidate& k = Ctx().candidate;
    const uint32_t cap = GetRaceCapacity();
    const uint32_t planned = GetCandidatePlannedRunners();
    if (cap <= planned) return 0;
    // A fillies' race outranks every other race for a filly.
    return (cap - planned) | (k.of.sexCondition == 2 ? 0x8000000u : 0u);
}

// ---- Shared tests --------------------------------------------------------------------------------------

bool SurfaceSuitsRace(uint32_t surface, uint32_t race) {
    // An all-round horse needs no look at the race.
    return surface == 1 || SurfaceSuits(surface, IsDirtRace(race) != 0);
}

bool IsRaceDistanceWithin(uint32_t low, uint32_t high, uint32_t race) {
    const uint32_t d = GetRaceDistance(race);
    return low <= d && d <= high;
}

bool IsInDistanceWindow() {
    const RacePlanContext& c = Ctx();
    return c.distLow <= c.candidate.of.distance && c.candidate.of.distance <= c.distHigh;
}

bool IsSurfaceSuited() { return SurfaceSuits(Ctx().surface, Ctx().candidate.of.dirt); }

bool IsHomeMeeting() {
    const RacePlanContext& c = Ctx();
    return c.homeLocation <= 1 && c.candidate.type == c.homeLocation;
}

bool IsFieldUnderTwoThirds() {
    return GetCandidatePlannedRunners() < GetRaceCapacity() * 2 / 3;
}

bool IsFieldNotFull() { return GetCandidatePlannedRunners() < GetRaceCapacity(); }

bool HasWonWithinYear() {
    const RacePlanContext& c = Ctx();
    const uint16_t win = static_cast<uint16_t>(GetHorseLastWin(c.horse));
    if (!IsRaceCodeValid(win)) return false;
    return GetWeeksFromHorseDateToCode(c.period, c.weekOfPeriod, c.age, win) >= -52;
}

// ---- Entry operations -----------------------------------------------------------------------------------

uint16_t ChooseDomesticRace(uint32_t horse, uint32_t force, uint32_t minWeeks) {
    if (!IsDomesticId(horse)) return kNone;
    SetUpPlanContext(horse, force, minWeeks);
    const RacePlanContext& c = Ctx();
    if (c.category >= 7) return DomesticChooserTable[c.category - 7]();
    if (force != 0 || IsPoorConditionA(c) || IsPoorConditionB(c)) return SearchByCategory();
    const uint16_t followUp = ChooseFollowUpRace();
    if (!IsRaceCodeValid(followUp)) return SearchByCategory();
    SetPlanCandidate(followUp, c.age + (IsRaceCodeBeforeToday(followUp) ? 1 : 0));
    return ScoreRaceOpening() == 0 ? SearchByCategory() : followUp;
}

uint16_t ChooseCircuitRace(uint32_t horse, uint32_t minWeeks) {
    if (!IsCircuitId(horse)) return kNone;
    SetUpCircuitPlanContext(horse, minWeeks);
    return CircuitChooserTable[Ctx().category]();
}

uint32_t PlanNextRace(uint32_t horse, uint32_t force, uint32_t minWeeks) {
    if (horse >= kRacehorseCount) return kNone;
    if (horse >= kRacehorseLightFirst && GetHorseClass(horse) != 1) return SetHorseNextRace(horse, kNone, 0);
    // The steps of a horse's chain search the same weeks again: one plan reads each week once.
    HomeScheduleScope plan;
    uint16_t code = IsDomesticId(horse) ? ChooseDomesticRace(horse, force, minWeeks) : ChooseCircuitRace(horse, minWeeks);
    // A seven-year-old has no next season: a race before this week is no race for it.
    if (GetHorseAge(horse) == kOldestAge && IsRaceCodeValid(code) && IsRaceCodeBeforeToday(code)) code = kNone;
    return SetHorseNextRace(horse, code, 0);
}

void ReplanAfterRace(uint32_t raceIndex, uint32_t horse, uint32_t place) {
    if (horse >= kRacehorseCount) return;
    if (horse > 4499) {
        PlanNextRace(horse, 0, 0);
        return;
    }
    const bool player = IsPlayerHorse(horse) != 0;
    const uint32_t slot = player ? FindHorseExtraSlot(horse) : kExtraSlotNone;
    if (slot < kExtraSlotCount && IsRaceCodeSet(static_cast<uint16_t>(GetPlannedRace(slot, 1)))) {
        AdvanceRacePlan(slot, 0);
        return;
    }
    uint16_t race = kNone;
    if (raceIndex < kRaceCount && GetRaceGrade(raceIndex) >= 7) {
        if (IsDomesticRace(raceIndex)) {
            race = ChooseRaceAfterBigRace(raceIndex, horse, place);
        } else if (IsAwayRace(raceIndex) && GetRaceGrade(raceIndex) == 10 && !player) {
            race = ChooseRaceAfterAwayGI(raceIndex, place);
        }
    }
    // The fixed follow-ups name a race whatever the horse: one whose conditions shut it out is
    // no race for it.
    if (!IsRaceCodeValid(race) || !DoesRaceAdmitHorse(race, horse)) {
        PlanNextRace(horse, 0, 0);
    } else {
        SetHorseNextRace(horse, race, 0);
    }
    if (slot < kExtraSlotCount) UpdatePlannedJockey(slot);
}

bool DoesRaceAdmitHorse(uint16_t code, uint32_t horse) {
    if (!IsRaceCodeValid(code) || horse >= kRacehorseCount) return false;
    const uint32_t race = GetRaceIndexFromCode(code);
    if (race >= kRaceCount) return false;
    const uint32_t age = GetHorseAge(horse) + (IsRaceCodeBeforeToday(code) ? 1 : 0);
    return IsRaceAgeAllowed(race, age) && IsRaceSexAllowed(race, GetHorseSex(horse)) &&
           GetRaceEligibility(horse, code, 1) != 0;
}

void ReplanIfRaceShut(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRaceCodeValid(next) || DoesRaceAdmitHorse(next, horse)) return;
    const uint32_t slot = IsPlayerHorse(horse) ? FindHorseExtraSlot(horse) : kExtraSlotNone;
    if (slot < kExtraSlotCount) {
        AdvanceRacePlan(slot, 0);
    } else {
        PlanNextRace(horse, 0, 0);
    }
}
