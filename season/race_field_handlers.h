// The handlers with which the weekly planners fill a race from the other side: plannability, the
// scores of regional and circuit races, and the finders of foreign runners for the big races.
// The race in hand is g_CurrentRaceSlot with its race master index g_CurrentRaceIndex.
#pragma once

#include <cstdint>

#include "database/rules/race_eligibility.h"

// Whether a computer planner may put the horse into the race of the code.
bool IsHorsePlannable(uint32_t horse, uint16_t code);
// The race's distance lies in the horse's distance window.
bool IsDistanceInAptitude(uint32_t horse, uint32_t race);
// 1 when the race's surface suits the horse, else 0.
uint32_t CheckHorseRaceSurface(uint32_t horse, uint32_t race);
// 0 at the horse's home racecourse (stable location + 43), 1 in the same region group, 2 else.
uint32_t GetRaceRegionMatch(uint32_t horse, uint32_t race);
// Region group of a home racecourse: 0-3 for the regional courses that have one, 4 for others.
uint32_t GetRacecourseRegionGroup(uint32_t racecourse);
// 0 home ground, 1 allowed, 2 not allowed.
uint32_t GetCircuitAffinity(uint32_t horse, uint32_t race, uint16_t code);
// The race's facts GetCircuitAffinity reads: whether it is graded, then its country, else the
// meeting type of its code.
struct CircuitRace {
    uint32_t race;
    uint16_t code;
    bool graded;
    uint32_t country;
    uint32_t type;
};
CircuitRace ReadCircuitRace(uint32_t race, uint16_t code);
uint32_t GetCircuitAffinityIn(const CircuitRace& race, uint32_t horse);

// Whether the horse may enter the race in hand this week (IsRaceEntryAllowed of g_CurrentRaceSlot).
bool IsEntryAllowedInRaceInHand(uint32_t horse);
// While one lives, IsEntryAllowedInRaceInHand answers from the race's entry context read once
// when it was made, and the circuit scorers take the race's affinity facts from it. A planner
// holds one while it weighs one race's candidates: nothing it does between two horses changes the
// date, the calendar or the race master. A scope answers only for the race and code it was made
// for; another race in hand is read afresh.
class RaceInHandEntryScope {
public:
    RaceInHandEntryScope();
    ~RaceInHandEntryScope();
    RaceInHandEntryScope(const RaceInHandEntryScope&) = delete;
    RaceInHandEntryScope& operator=(const RaceInHandEntryScope&) = delete;

private:
    RaceEntryContext context_;
    CircuitRace circuit_;
    const RaceEntryContext* outer_;
    const CircuitRace* outerCircuit_;
};

// Scores of a candidate for the race in hand; 0 rejects it.
using RaceScoreHandler = uint32_t (*)(uint32_t horse);
uint32_t ScoreRegionalGI(uint32_t horse);
uint32_t ScoreRegionalRace(uint32_t horse);
uint32_t ScoreCircuitGI(uint32_t horse);
uint32_t ScoreCircuitGraded(uint32_t horse);
uint32_t ScoreCircuitRace(uint32_t horse);
// Bounds of the scores above (PlanScoreBound): no score of the horse is higher in any race.
uint32_t BoundRegionalScore(uint32_t horse);
uint32_t BoundCircuitScore(uint32_t horse);
// A score of `base` times `factor`: at least 1, the least score of an accepted horse, and at most
// the largest score. With the largest factor a scorer can give, the bound of its scores.
inline uint32_t ScoreOf(uint32_t base, uint32_t factor) {
    const uint64_t v = static_cast<uint64_t>(base) * factor;
    return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : (v == 0 ? 1 : static_cast<uint32_t>(v));
}
// Entry 0 for grade-one races, then the others (circuits: grade one, graded, other).
extern const RaceScoreHandler RegionalScoreTable[2];
extern const RaceScoreHandler CircuitScoreTable[3];

// A finder writes candidate ids into the list (at most capacity of them) and returns how many.
using RaceFinder = uint32_t (*)(uint16_t code, uint16_t* list, uint32_t capacity);

// The domestic big races that take foreign runners, the most each takes, and their finders.
inline constexpr uint32_t kBigRaceCount = 8;
extern const uint16_t BigRaceCodes[kBigRaceCount];
extern const uint8_t ForeignRunnerCounts[kBigRaceCount];
extern const RaceFinder ForeignRunnerFinders[kBigRaceCount];
