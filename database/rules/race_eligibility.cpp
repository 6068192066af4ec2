// Race entry eligibility: class levels at the race date, the id-range rules, trial rights and the
// race-right window.
#include "database/rules/race_eligibility.h"

#include <iterator>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"

namespace {

// The meeting type of the horse's last race; 6 (no type) when it has none.
uint32_t LastRaceType(uint32_t horse) {
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    // The fallback 6 matters to the class 1 rules: it equals no type below 6, so a horse without a
    // valid last race counts as having run at another meeting.
    return IsRaceCodeValid(last) ? GetCodeType(last) : 6;
}

// Whether the race lies in another meeting group than today: periods, or for meeting type 2 the
// meetings of the week-group table.
bool IsOtherGroup(uint32_t type, uint32_t rw, uint32_t cw) {
    // Both arguments are period * 4 + week, so / 4 and % 4 give back period and week; this needs
    // weeks numbered 0-3.
    if (type == 2) return GetWeekGroup(rw / 4, rw % 4) != GetWeekGroup(cw / 4, cw % 4);
    return rw / 4 != cw / 4;
}

// The facts as ReadHorseEntryFacts reads them, with the horse's age and today's date already read.
HorseEntryFacts ReadHorseEntryFactsOn(uint32_t horse, uint32_t age, uint32_t todayPeriod, uint32_t todayWeek) {
    // The caller passes age and date in, so testing one race against many horses does not read
    // today's date again for each.
    HorseEntryFacts f;
    f.horse = horse;
    f.age = age;
    f.horseClass = GetHorseClass(horse);
    f.classEarnings = GetHorseClassEarnings(horse);
    f.lastRaceType = LastRaceType(horse);
    f.domestic = IsDomesticId(horse & 0xFFFF);
    f.todayPeriod = todayPeriod;
    f.todayWeek = todayWeek;
    return f;
}

// ---- Class at a date, from the facts read once ----

uint32_t TwoYearOldClassAt(const HorseEntryFacts& f, uint32_t type, uint32_t rw, uint32_t cw) {
    const uint32_t c = f.horseClass;
    // Class 1 holds only inside today's meeting group and at the type of the last race. One step
    // outside either and the horse is a maiden, class 2.
    if (c == 1) {
        if (IsOtherGroup(type, rw, cw)) return 2;
        return f.lastRaceType == type ? 1 : 2;
    }
    // Week index 35 is period 8, week 3. From then on a class 6 horse with class earnings of 500
    // or less drops to 3, while one with 501 stays at 6.
    if (c == 6 && rw >= 35 && f.classEarnings <= 500) return 3;
    return c;
}

// Classes 0, 1 and 2 age out by date here and class 6 is split by earnings; 3 to 5 pass through
// unchanged. Class 0 lasts through week index 12 (period 3, week 0), class 2 through 46 (period
// 11, week 2).
uint32_t ThreeYearOldClassAt(const HorseEntryFacts& f, uint32_t type, uint32_t rw, uint32_t cw) {
    const uint32_t c = f.horseClass;
    const uint32_t earnings = f.classEarnings;
    switch (c) {
        case 0: return rw < 13 ? 0 : 2;
        case 1:
            if (IsOtherGroup(type, rw, cw)) return 2;
            // Only ids up to 2899 are held to the type of their last race; higher ids keep class 1
            // anywhere in the group. GetHorseEntryClassKey carries the same bound as
            // detailedHomeId, so the two must change together.
            if ((f.horse & 0xFFFF) <= 2899 && f.lastRaceType != type) return 2;
            return 1;
        case 2: return rw < 47 ? 2 : 3;
        case 6:
            // The lower bound has to be tested first. With earnings of 800 the horse is 6 at week
            // index 19 and 4 from 20; with 1300 it is still 6 at 23 and becomes 5 from 24.
            if (rw >= 20 && earnings <= 1000) return 4;
            if (rw >= 24 && earnings <= 1600) return 5;
            return 6;
        default: return c;
    }
}

// Before week index 28 (period 7, week 0) the stored class stands, except that a maiden becomes 3
// when the race is next season's. From 28 on, earnings up to 3200 decide alone, whatever the
// stored class: a class 6 horse with 1500 is 6 at index 27 and 4 at 28.
uint32_t FourYearOldClassAt(const HorseEntryFacts& f, uint32_t rw, uint32_t nextSeason) {
    uint32_t c = f.horseClass;
    if (c == 2 && nextSeason) c = 3;
    if (rw < 28) return c;
    const uint32_t earnings = f.classEarnings;
    if (earnings <= 1000) return 3;
    if (earnings <= 2000) return 4;
    if (earnings <= 3200) return 5;
    return c;
}

// Picks the rule set by the age the horse will have on race day, not its age now. Today comes from
// the facts, so a level always belongs to the date they were read on.
uint32_t ClassAt(const HorseEntryFacts& f, uint32_t type, uint32_t period, uint32_t week) {
    const uint32_t rw = period * 4 + week;
    const uint32_t cw = f.todayPeriod * 4 + f.todayWeek;
    const uint32_t nextSeason = IsDateBefore(static_cast<int32_t>(period), static_cast<int32_t>(week),
                                             static_cast<int32_t>(f.todayPeriod), static_cast<int32_t>(f.todayWeek))
                                    ? 1
                                    : 0;
    // A horse aged 7 asked about a race of next season counts as 8 and gets kClassNoRun, which
    // GetRaceEligibilityAtLevel turns into 0.
    switch (f.age + nextSeason) {
        case 2: return TwoYearOldClassAt(f, type, rw, cw);
        case 3: return ThreeYearOldClassAt(f, type, rw, cw);
        case 4: return FourYearOldClassAt(f, rw, nextSeason);
        case 5:
        case 6:
        case 7: return f.horseClass;
        default: return kClassNoRun;
    }
}

// ---- Trial rights ----

struct GatedSlot {
    // The code without its age, to be compared with the result of StripCodeAge.
    uint16_t slot;
    uint16_t wins[3];       // trial slots where a win this season counts (0 = unused)
    uint16_t topTwo[2];     // trial slots where a first or second place counts
    uint16_t careerWin;     // a race code won in the career (0 = none)
};

// Each slot has one row. A slot may be gated itself and serve as a trial for another: 0x3A68 has
// its own row and counts by a top-two finish for 0x5260. Unused entries must stay 0, which
// WonTrial and PlacedInTrial reject before any lookup.
constexpr GatedSlot kRuleB[5] = {
    {0x3E60, {0x2660, 0x2E60, 0x3248}, {0, 0}, 0xC660},
    {0x3A68, {0x2648, 0x2A68, 0x2E40}, {0, 0}, 0xC268},
    {0x5260, {0x4260, 0x4660, 0}, {0x3A68, 0}, 0xC268},
    {0x5660, {0x4640, 0x4A48, 0}, {0x3E60, 0x4A60}, 0xC660},
    {0xAA68, {0x9660, 0x9A68, 0}, {0x3E60, 0x5660}, 0},
};

// A trial run already this season.
bool IsTrialRun(uint16_t trial) { return IsRaceCodeBeforeWeek(trial, -1) != 0; }

bool WonTrial(uint32_t horse, uint16_t trial) {
    return trial != 0 && IsTrialRun(trial) && DidHorseWinRace(horse, trial, 0);
}
bool PlacedInTrial(uint32_t horse, uint16_t trial) {
    return trial != 0 && IsTrialRun(trial) && DidHorseFinishTopTwo(horse, trial, 0);
}

// In versus mode a horse whose owner is not a versus owner needs no trial result.
bool IsVersusFreePass(uint32_t horse) {
    return g_OwnerVersusMode != 0 && !IsVersusOwnerId(GetHorseOwner(horse));
}

}  // namespace

// ---- Entry ----------------------------------------------------------------------------------------------

RaceEntryContext ReadRaceEntryContext(uint32_t code32) {
    RaceEntryContext c;
    c.code = static_cast<uint16_t>(code32);
    // The defaults left here include foreignGate 0, which means open, so a reader must test valid
    // before trusting any other field.
    if (!IsRaceCodeValid(c.code)) return c;
    c.valid = true;
    c.period = GetCodePeriod(c.code);
    c.week = GetCodeWeek(c.code);
    c.type = GetCodeType(c.code);
    c.todayPeriod = GetPeriod();
    c.todayWeek = GetWeekOfPeriod();
    c.thisWeek = c.period == c.todayPeriod && c.week == c.todayWeek;
    c.race = GetRaceIndexFromCode(c.code);
    c.ageCondition = GetRaceAgeCondition(c.race);
    c.sexCondition = GetRaceSexCondition(c.race);
    c.nextSeason = IsDateBefore(static_cast<int32_t>(c.period), static_cast<int32_t>(c.week),
                                static_cast<int32_t>(c.todayPeriod), static_cast<int32_t>(c.todayWeek))
                       ? 1
                       : 0;
    // The order decides: an overseas or mixed race is open even if its slot is gated, and a race
    // that matches neither rule is closed to foreign-bred horses.
    if (IsOverseasRaceCode(c.code) || IsRaceMixed(c.race)) {
        c.foreignGate = kForeignGateOpen;
    } else {
        const uint16_t slot = StripCodeAge(c.code);
        c.foreignGate = IsTrialGatedSlotA(slot) ? kForeignGateA
                        : IsTrialGatedSlotB(slot) ? kForeignGateB
                                                  : kForeignGateClosed;
    }
    c.facts = ReadRaceEntryFacts(c.race);
    // Needs facts, read just above. The limit mirrors CheckRaceRightWindowOf: three weeks ahead is
    // still open, two is closed.
    c.rightClosed = c.facts.rightWindow && GetWeeksUntilCode(c.code) <= 2;
    c.otherCircuit = IsOtherCircuitCode(c.code) != 0;
    c.openness = GetRaceOpenness(c.race);
    c.gradedDirt = IsGradedRace(c.race) && IsDirtRace(c.race);
    return c;
}

// Runs the refusals in turn and returns the class result, 1 or 2, if none applies. Age, sex and
// the foreign gate come first, then class, then the rules of the horse's id range.
uint32_t IsRaceEntryAllowedIn(const RaceEntryContext& c, uint32_t horse, uint32_t thisWeekAllowed) {
    if (horse >= kRacehorseNone || !c.valid) return 0;
    if (!thisWeekAllowed && c.thisWeek) return 0;
    const uint32_t age = GetHorseAge(horse);
    // The age is the one on race day: a three-year-old is tested as four for a race of next
    // season.
    if (!IsAgeAllowedByCondition(c.ageCondition, age + c.nextSeason) ||
        !IsSexAllowedByCondition(c.sexCondition, GetHorseSex(horse))) {
        return 0;
    }
    if (c.foreignGate != kForeignGateOpen && IsForeignBredHorse(horse)) {
        if (c.foreignGate == kForeignGateA) {
            if (!CheckTrialRightsA(c.code, horse)) return 0;
        } else if (c.foreignGate == kForeignGateB) {
            if (!CheckTrialRightsB(c.code, horse)) return 0;
        } else {
            return 0;
        }
    }
    const HorseEntryFacts f = ReadHorseEntryFactsOn(horse, age, c.todayPeriod, c.todayWeek);
    // The debut flag of 1 lets a horse of level 0 or 1 into a race of entry class 2 as if at its
    // own class, giving 1 instead of 2.
    const uint32_t r = GetRaceEligibilityAtLevel(f, c.facts, GetHorseEntryLevelOf(f, c.type, c.period, c.week), 1);
    if (r == 0) return 0;
    // Domestic horses end here, so the circuit and openness rules below touch only other ids.
    // Versus mode sets the race-right window aside; otherwise a closed window needs the right.
    if (f.domestic) {
        if (g_OwnerVersusMode != 0) return r;
        return !c.rightClosed || HasRaceRight3(horse) ? r : 0;
    }
    // On the other circuit, regional ids may run only at meeting type 5 and never-away ids
    // nowhere; the remaining ids need just the class result.
    if (c.otherCircuit) {
        if (IsRegionalId(horse & 0xFFFF)) return c.type == 5 ? r : 0;
        if (IsNeverAwayId(horse & 0xFFFF)) return 0;
        return r;
    }
    // Race 907 and openness 2 admit both kinds of visitor. Beyond that, regional ids get graded
    // dirt races and openness 3, the others openness 1.
    bool allowed = c.race == 907 || c.openness == 2;
    if (IsRegionalId(horse & 0xFFFF)) {
        allowed = allowed || c.gradedDirt || c.openness == 3;
    } else {
        allowed = allowed || c.openness == 1;
    }
    return allowed ? r : 0;
}

// Reads the whole race context for a single horse; a loop over the horses of one race should read
// it once and call IsRaceEntryAllowedIn.
uint32_t IsRaceEntryAllowed(uint32_t code, uint32_t horse, uint32_t thisWeekAllowed) {
    if (horse >= kRacehorseNone) return 0;
    return IsRaceEntryAllowedIn(ReadRaceEntryContext(code), horse, thisWeekAllowed);
}

uint32_t GetRaceEligibility(uint32_t horse, uint32_t code32, uint32_t debutFlag) {
    const uint16_t code = static_cast<uint16_t>(code32);
    // Checked before the code is turned into a race index and the horse's record is read.
    if (!IsRaceCodeValid(code) || horse >= kRacehorseNone) return 0;
    return GetRaceEligibilityOf(ReadHorseEntryFacts(horse), ReadRaceEntryFacts(GetRaceIndexFromCode(code)), code,
                                debutFlag);
}

HorseEntryFacts ReadHorseEntryFacts(uint32_t horse) {
    return ReadHorseEntryFactsOn(horse, GetHorseAge(horse), GetPeriod(), GetWeekOfPeriod());
}

// Reduces the facts to what the class rules can tell apart. A new earnings limit in those rules
// needs its bound added here, or horses on either side of it would share a key.
HorseEntryClassKey GetHorseEntryClassKey(const HorseEntryFacts& f) {
    // Every bound the class rules below compare the class earnings with: nothing, 500, 1000, 1600,
    // 2000 and 3200 (each inclusive).
    static constexpr uint32_t kBounds[] = {0, 500, 1000, 1600, 2000, 3200};
    // The band is the number of bounds exceeded: 0 gives 0, 500 gives 1, 501 gives 2 and anything
    // above 3200 gives 6. The bound 0 is there for the graded-race test on horses without class
    // earnings.
    uint32_t band = 0;
    while (band < std::size(kBounds) && f.classEarnings > kBounds[band]) ++band;
    HorseEntryClassKey k;
    k.age = f.age;
    k.horseClass = f.horseClass;
    k.earningsBand = band;
    k.lastRaceType = f.lastRaceType;
    k.domestic = f.domestic;
    k.detailedHomeId = (f.horse & 0xFFFF) <= 2899;
    k.todayPeriod = f.todayPeriod;
    k.todayWeek = f.todayWeek;
    return k;
}

RaceEntryFacts ReadRaceEntryFacts(uint32_t race) {
    RaceEntryFacts r;
    r.race = race;
    r.entryClass = GetRaceEntryClass(race);
    r.graded = IsGradedRace(race) != 0;
    r.rightWindow = GetSpecialRaceGroup(race) == 3;
    return r;
}

uint32_t GetRaceEligibilityOf(const HorseEntryFacts& f, const RaceEntryFacts& r, uint16_t code, uint32_t debutFlag) {
    return GetRaceEligibilityAtLevel(
        f, r, GetHorseEntryLevelOf(f, GetCodeType(code), GetCodePeriod(code), GetCodeWeek(code)), debutFlag);
}

uint32_t GetHorseEntryLevelOf(const HorseEntryFacts& f, uint32_t type, uint32_t period, uint32_t week) {
    // The date rules move only domestic horses; others race at their stored class all year.
    return f.domestic ? ClassAt(f, type, period, week) : f.horseClass;
}

// ---- Class at a date ----------------------------------------------------------------------------------------

uint32_t GetHorseClassAt(uint32_t horse, uint32_t type, uint32_t period, uint32_t week) {
    // Applies the date rules to whatever id it is given, without the domestic test of
    // GetHorseEntryLevelOf.
    return ClassAt(ReadHorseEntryFacts(horse), type, period, week);
}




// ---- Trial rights and the race-right window ---------------------------------------------------------------------

int CheckTrialRightsA(uint32_t code32, uint32_t horse) {
    const uint16_t code = static_cast<uint16_t>(code32);
    const uint16_t slot = StripCodeAge(code);
    if (!IsRaceCodeValid(code) || (slot != 0x4668 && slot != 0xAE60)) return 0;
    if ((horse & 0xFFFF) > 2899 || horse >= kRacehorseNone || !IsForeignBredHorse(horse)) return 0;
    // These two grounds do not depend on this season's trials, so they are settled before the date
    // test and also hold for a race of next season.
    if (IsVersusFreePass(horse)) return 1;
    if (IsHorseLevel2GradeOne(horse)) return 1;
    // A race whose date has passed is next season's, and this season's trial wins do not carry
    // over to it.
    if (IsRaceCodeBeforeToday(code)) return 0;
    static constexpr uint16_t kTrialsA[2][3] = {{0x2E68, 0x3240, 0x3668}, {0x9A60, 0xA260, 0xA268}};
    // The slot test at the top leaves only two slots, so anything but 0x4668 means the second row.
    for (uint16_t trial : kTrialsA[slot == 0x4668 ? 0 : 1]) {
        if (WonTrial(horse, trial)) return 1;
    }
    return 0;
}

int CheckTrialRightsB(uint32_t code32, uint32_t horse) {
    const uint16_t code = static_cast<uint16_t>(code32);
    if (horse > 2899) return 0;
    if (IsVersusFreePass(horse)) return 1;
    const uint16_t slot = StripCodeAge(code);
    const GatedSlot* row = nullptr;
    for (const GatedSlot& g : kRuleB) {
        if (g.slot == slot) row = &g;
    }
    if (row == nullptr || !IsRaceCodeValid(code)) return 0;
    const bool yearZero = GetYear() == 0;
    // In year 0 this slot is refused outright, before the career win is considered.
    if (row->slot == 0x3A68 && yearZero) return 0;
    // Once the race date has passed the trials no longer count, but the career win below still
    // does.
    const bool passed = IsRaceCodeBeforeToday(code) != 0;
    if (!passed) {
        for (uint16_t trial : row->wins) {
            if (WonTrial(horse, trial)) return 1;
        }
        for (uint16_t trial : row->topTwo) {
            // The spring trial of game year 0 was never run by this game's horses.
            if (trial == 0x3A68 && yearZero) continue;
            if (PlacedInTrial(horse, trial)) return 1;
        }
    }
    // A row without a career race can be entered by its trials alone.
    if (row->careerWin == 0) return 0;
    return HasWonRaceInCareer(horse, row->careerWin, -1) ? 1 : 0;
}

int CheckRaceRightWindow(uint32_t code32, uint32_t horse) {
    const uint16_t code = static_cast<uint16_t>(code32);
    return CheckRaceRightWindowOf(ReadRaceEntryFacts(GetRaceIndexFromCode(code)), code, horse);
}

int CheckRaceRightWindowOf(const RaceEntryFacts& race, uint16_t code, uint32_t horse) {
    if (!race.rightWindow) return 1;
    // More than two weeks ahead the race is open to everyone, so the horse's right is read only in
    // the closing weeks.
    if (GetWeeksUntilCode(code) > 2) return 1;
    return HasRaceRight3(horse) ? 1 : 0;
}

uint32_t GetEarnedRaceRight(uint32_t race, uint32_t place, uint32_t horse) {
    if (race >= kRaceCount) return 0;
    uint32_t kind = GetRaceRightKind(race);
    if (kind == 0) return 0;
    if (IsForeignBredHorse(horse) && kind != 6 && kind != 7) return 0;
    // Ids from kRacehorseNone up have no class earnings to read and skip this test.
    if (horse < kRacehorseNone && GetHorseClassEarnings(horse) == 0) return 0;
    uint32_t places = 0;
    switch (GetRaceGrade(race)) {
        case 7: places = 2; break;
        case 8: places = 3; break;
        case 9: places = 3; break;
        case 10: places = 4; break;
        default: places = 0; break;   // no such race in the data: no right
    }
    // Place counts from 0: with places at 2, values 0 and 1 earn the right and 2 does not. An
    // unlisted grade leaves places at 0, which no place can meet.
    return place < places ? kind : 0;
}
