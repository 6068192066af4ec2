// Race entry eligibility: whether a racehorse may run in a race, by class level at the race date,
// the race's age and sex conditions, the rules of the foreign and regional id ranges, the trial
// rights of foreign-bred horses and the race-right window.
#pragma once

#include <cstdint>

// Class levels: 0 newcomer, 1 beaten in a newcomer race, 2 maiden, 3-5 the three earnings classes,
// 6 open and graded, 7 may not run.
inline constexpr uint32_t kClassNoRun = 7;

// 0 not allowed, 1 allowed at the horse's class, 2 allowed above its class.
uint32_t IsRaceEntryAllowed(uint32_t code, uint32_t horse, uint32_t thisWeekAllowed);
// The class part of the rules alone: 0, 1 or 2.
uint32_t GetRaceEligibility(uint32_t horse, uint32_t code, uint32_t debutFlag);
// 1 when the class rules let the horse run the race (a code set to the horse's age) at its own class.
inline int IsHorseClassAllowedInRace(uint32_t horse, uint32_t code) { return GetRaceEligibility(horse, code, 0) == 1 ? 1 : 0; }

// What the class rules read of a horse. A search weighing many races for one horse reads them
// once instead of once a race; they hold while nothing changes the horse's record.
struct HorseEntryFacts {
    uint32_t horse = 0;
    uint32_t age = 0;
    uint32_t horseClass = 0;
    uint32_t classEarnings = 0;
    uint32_t lastRaceType = 6;   // the meeting type of the last race, 6 when it has none
    bool domestic = false;
    uint32_t todayPeriod = 0;    // the date the facts were read on
    uint32_t todayWeek = 0;
    bool operator==(const HorseEntryFacts&) const = default;
};
// The horse must be a racehorse id below kRacehorseNone.
HorseEntryFacts ReadHorseEntryFacts(uint32_t horse);
// What the class rules answer by: two horses whose keys are equal have the same level at every
// race date and the same class eligibility for every race. The earnings count only by the bounds
// the rules compare them with, the id only by whether it is a home id of the detailed table.
struct HorseEntryClassKey {
    uint32_t age = 0;
    uint32_t horseClass = 0;
    uint32_t earningsBand = 0;
    uint32_t lastRaceType = 6;
    bool domestic = false;
    bool detailedHomeId = false;
    uint32_t todayPeriod = 0;
    uint32_t todayWeek = 0;
    bool operator==(const HorseEntryClassKey&) const = default;
};
HorseEntryClassKey GetHorseEntryClassKey(const HorseEntryFacts& facts);
// What the class rules and the race-right window read of a race.
struct RaceEntryFacts {
    uint32_t race = 0;
    uint32_t entryClass = 0;
    bool graded = false;
    bool rightWindow = false;   // a race of special group 3, closed to horses without the right late on
};
RaceEntryFacts ReadRaceEntryFacts(uint32_t race);

// What the entry test reads of a race and of today's date: the same for every horse it is asked
// of. It holds while the date, the calendar and the race master stay as they are, so a planner
// reads it once before it weighs one race's horses and drops it when the race is done.
struct RaceEntryContext {
    uint16_t code = 0;
    bool valid = false;          // the code is a valid race code; nothing else is read when not
    bool thisWeek = false;       // the race falls in today's week
    uint32_t period = 0;
    uint32_t week = 0;
    uint32_t type = 0;
    uint32_t nextSeason = 0;     // the race falls before today: next season's
    uint32_t race = 0;
    uint32_t ageCondition = 0;
    uint32_t sexCondition = 0;
    uint8_t foreignGate = 0;     // for foreign-bred horses: kForeignGate*
    bool rightClosed = false;    // the race-right window is closed to horses without the right
    bool otherCircuit = false;
    uint32_t openness = 0;
    bool gradedDirt = false;
    RaceEntryFacts facts;
    uint32_t todayPeriod = 0;
    uint32_t todayWeek = 0;
};
inline constexpr uint8_t kForeignGateOpen = 0;     // an overseas or mixed race
inline constexpr uint8_t kForeignGateA = 1;        // trial rights of rule A
inline constexpr uint8_t kForeignGateB = 2;        // trial rights of rule B
inline constexpr uint8_t kForeignGateClosed = 3;
RaceEntryContext ReadRaceEntryContext(uint32_t code);
// IsRaceEntryAllowed of one horse, from the race's context already read.
uint32_t IsRaceEntryAllowedIn(const RaceEntryContext& race, uint32_t horse, uint32_t thisWeekAllowed);
// GetRaceEligibility from facts already read; `code` is a valid code of the race.
uint32_t GetRaceEligibilityOf(const HorseEntryFacts& horse, const RaceEntryFacts& race, uint16_t code,
                              uint32_t debutFlag);
// The two halves of it. The level depends on the race only through its meeting type and date, so
// a search over a week's many races works it out once per type and compares it race by race.
uint32_t GetHorseEntryLevelOf(const HorseEntryFacts& horse, uint32_t type, uint32_t period, uint32_t week);
// Inline: a search asks it of every race its horse may run.
inline uint32_t GetRaceEligibilityAtLevel(const HorseEntryFacts& f, const RaceEntryFacts& r, uint32_t horseLevel,
                                          uint32_t debutFlag) {
    const uint32_t raceLevel = r.entryClass;
    if (horseLevel >= kClassNoRun) return 0;
    if (horseLevel <= 1) {
        if (raceLevel == 0 || (debutFlag && raceLevel == 2)) return 1;
    }
    if (horseLevel > raceLevel) return 0;
    if (f.domestic && f.classEarnings == 0 && r.graded) return 0;
    return horseLevel == raceLevel ? 1 : 2;
}

// The class level 0-7 of the horse at a race date.
uint32_t GetHorseClassAt(uint32_t horse, uint32_t type, uint32_t period, uint32_t week);

// Whether a foreign-bred horse has earned its place in a gated race (rule A and rule B slots).
int CheckTrialRightsA(uint32_t code, uint32_t horse);
int CheckTrialRightsB(uint32_t code, uint32_t horse);
// False only in the closing weeks of a race of special group 3 for a horse without its right.
int CheckRaceRightWindow(uint32_t code, uint32_t horse);
// The same from the race's facts already read.
int CheckRaceRightWindowOf(const RaceEntryFacts& race, uint16_t code, uint32_t horse);
// The race right (the race's right kind) a horse earns by its place in a race; 0 for none. A
// foreign-bred horse earns only kinds 6 and 7, a horse without class earnings none.
uint32_t GetEarnedRaceRight(uint32_t race, uint32_t place, uint32_t horse);
