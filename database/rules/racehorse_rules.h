// Racehorse rules and career queries: race classes, races above a horse's class, the orders of
// computer-run horses, pasture, and the walks back through a horse's stored results.
#pragma once

#include <cstdint>

inline constexpr uint32_t kGradedWinListCapacity = 312;

void UpdateHorseClass(uint32_t id);
void SetHorseClassFromPrize(uint32_t id, uint32_t earnings);
void SetHorseClassByAge(uint32_t id, uint32_t earnings);
void SetHorseClassByEarnings(uint32_t id, uint32_t earnings);
// The three rules as values: the class a horse gets (or `current` when it keeps its class).
uint32_t ClassFromPrize(uint32_t current, uint32_t earnings, uint32_t weekOfYear);
uint32_t ClassByAge(uint32_t current, uint32_t earnings, uint32_t weekOfYear, uint32_t age);
uint32_t ClassByEarnings(uint32_t earnings);
int IsRaceAboveHorseClass(uint32_t id, uint32_t race);
int IsRaceClassAbove(uint32_t horseClass, uint32_t raceClass);
uint32_t GetHorseTraitRating(uint32_t id);
int IsHorseBeforeStable(uint32_t id);
// The three race orders and the order flag of a horse together; each getter below works out all four.
struct HorseRaceOptions {
    uint32_t a = 0, b = 0, c = 0;
    int flag = 0;
};
HorseRaceOptions GetHorseRaceOptions(uint32_t id);
uint32_t GetHorseRaceOptionA(uint32_t id);
uint32_t GetHorseRaceOptionB(uint32_t id);
uint32_t GetHorseRaceOptionC(uint32_t id);
int IsHorseRaceOptionD(uint32_t id);
int IsHorseGutsTemperSumBelow(uint32_t id, uint32_t limit);
void SendHorseToPasture(uint32_t id, uint32_t reason, uint32_t weeks);
// Walks the career and lists the graded wins (series titles in place of their legs) sorted by
// calendar slot; each out argument may be null. byVenue takes 3 counters. Returns the wins.
uint32_t ListHorseGradedWins(uint32_t id, uint32_t n, uint16_t* list, uint32_t* starts,
                             uint32_t* prize, uint32_t* byVenue, int thisSeasonOnly);
uint32_t SumHorseGradedPrizeSince(uint32_t id, uint16_t code);
int IsLastWinWithinYear(uint32_t id, uint16_t code);
int HasGradeOnePlaceWithinYear(uint32_t id, uint16_t code);
int IsGradeOneWinner(uint32_t id);
uint32_t SumHorsePlacePoints(uint32_t id);
uint32_t SumHorsePlacePointsOfKind(uint32_t id);
