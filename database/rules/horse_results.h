// What the stored results and the record times say of one racehorse: walks back through its
// career over the previous-race codes, its win and start counts, single results, the crowns and
// doubles it has won or is going for, and the horse taking a record time. They read the racehorse
// table as well as the results, so they stand above both.
#pragma once

#include <cstdint>

#include "database/entities/race_result.h"

// ---- Career walks ---------------------------------------------------------------------------------
// The walks ask a CareerCallback (race_result.h) of each race back from the last; max -1 walks the
// whole career.
uint32_t CountCareerRaces(uint32_t horse, CareerCallback callback, int32_t max);
int AnyCareerRace(uint32_t horse, CareerCallback callback, int32_t max);
int AnyCareerRaceOrNone(uint32_t horse, CareerCallback callback, int32_t max);

int IsUnbeatenThisYear(uint32_t horse);
// streak: the wins in a row back from the last race. True for two or more that are not the whole
// career.
bool GetWinningStreak(uint32_t horse, uint32_t* streak);
int HasWonGradeOneThisYear(uint32_t horse);
int HasWonGradedThisYear(uint32_t horse);
uint32_t CountGradedWins(uint32_t horse);
uint32_t CountDirtGradedWins(uint32_t horse);
uint32_t CountGradedStarts(uint32_t horse);
uint32_t CountGradeOneStarts(uint32_t horse);
uint32_t CountAwayRaceStarts(uint32_t horse);
uint32_t GetHorseTotalStarts(uint32_t horse);
uint32_t GetHorseTotalWins(uint32_t horse);
int IsHorseUnbeaten(uint32_t horse);

// ---- Single results ----------------------------------------------------------------------------------
int DidHorseFinishInTop(uint32_t horse, uint16_t code, uint32_t n, uint32_t yearsAgo);
int DidHorseWinRace(uint32_t horse, uint16_t code, uint32_t yearsAgo);
int DidHorseFinishTopTwo(uint32_t horse, uint16_t code, uint32_t yearsAgo);
int HasWonRaceInCareer(uint32_t horse, uint16_t code, int32_t max);

// ---- Series ----------------------------------------------------------------------------------------
uint32_t GetSeriesWinner(uint32_t count, const uint16_t* codes);
uint32_t GetTripleCrownWinner();
uint32_t GetFillyCrownWinner();
uint32_t GetEuropeanCrownWinner();
uint32_t GetAmericanCrownWinner();
uint32_t GetSeriesProgress(uint32_t horse, uint32_t count, const uint16_t* codes, uint32_t yearsAgo);
uint32_t GetTripleCrownProgress(uint32_t horse);
uint32_t GetClassicDoubleProgress(uint32_t horse);
uint32_t GetFillyQuadrupleProgress(uint32_t horse);
uint32_t GetFillyCrownProgress(uint32_t horse);
uint32_t GetFillyDoubleProgress(uint32_t horse);
uint32_t GetEuropeanCrownProgress(uint32_t horse);
uint32_t GetEuropeanDoubleProgress(uint32_t horse);
uint32_t GetAmericanCrownProgress(uint32_t horse);
uint32_t GetAmericanDoubleProgress(uint32_t horse);
int IsGoingForTripleCrown(uint32_t horse, uint32_t race);
int IsGoingForClassicDouble(uint32_t horse, uint32_t race);
int IsGoingForFillyQuadruple(uint32_t horse, uint32_t race);
int IsGoingForFillyCrown(uint32_t horse, uint32_t race);
int IsGoingForFillyDouble(uint32_t horse, uint32_t race);
int IsGoingForEuropeanCrown(uint32_t horse, uint32_t race);
int IsGoingForEuropeanCrownLeg2(uint32_t horse, uint32_t race);
int IsGoingForAmericanCrown(uint32_t horse, uint32_t race);
int IsGoingForAmericanCrownLeg2(uint32_t horse, uint32_t race);
int IsGoingForDoubleA(uint32_t horse, uint32_t race);
int IsGoingForDoubleB(uint32_t horse, uint32_t race);
int IsGoingForDoubleC(uint32_t horse, uint32_t race);

// ---- Placings ------------------------------------------------------------------------------------------
// The horse's kept races on heavy going (going 2 and above): out (when not null) gets the wins,
// seconds, thirds and the rest; returns how many.
uint32_t CountHorseHeavyGoingPlacings(uint32_t id, uint16_t* out);

// ---- Record holders -------------------------------------------------------------------------------------
// The horse takes record entry i with a time offset below the one held (or an open entry): its
// name and its holder kind (the player's or another's) are written. False when it does not.
bool UpdateRecordTime(uint32_t i, uint32_t horse, uint32_t offset);
bool UpdateNationalRecord(uint32_t metres, uint32_t dirt, uint32_t horse, uint32_t offset);
bool UpdateCourseRecord(uint32_t racecourse, uint32_t metres, uint32_t dirt, uint32_t horse, uint32_t offset);
