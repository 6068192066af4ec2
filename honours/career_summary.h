// A racehorse's whole career condensed for the hall-of-fame epithet: its looks and character,
// its names, counters over every race it ran, bit sets of the big races it won and a few derived
// marks. Walking the career also writes the race-by-race entries and the placing counts into the
// hall-of-honour record the horse is entering.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEpithetCategories = 130;
inline constexpr uint32_t kCareerNameBytes = 19;   // 18 bytes of text and the terminator

struct CareerSummary {
    uint16_t horseId = 0;
    uint16_t honourSlot = 0;
    int32_t sex = 0;
    int32_t coatColour = 0;
    int32_t guts1 = 0;
    int32_t flexibility2 = 0;
    int32_t age = 0;
    int32_t faceMark = 0;
    int32_t speed = 0;
    int32_t stamina = 0;
    int32_t baseWeight = 0;
    int32_t temper1 = 0;
    int32_t distanceCode = 0;
    int32_t traitFactor = 0;
    int32_t growthType = 0;
    int32_t growthPersistence = 0;
    int32_t health2 = 0;
    int32_t temper2 = 0;
    int32_t country = 0;
    char horseName[kCareerNameBytes] = {};
    char sireName[kCareerNameBytes] = {};
    char damName[kCareerNameBytes] = {};
    int32_t used[kEpithetCategories] = {};
    uint32_t bigRaceWins = 0;
    uint32_t awayRaceWins = 0;

    uint32_t startsAge2 = 0, winsAge2 = 0, startsAge3 = 0, winsAge3 = 0, startsAge4 = 0, winsAge4 = 0;
    uint32_t g1Wins = 0, g1WinsAge2 = 0, g1WinsAge3 = 0, g1WinsAge3Up = 0;
    uint32_t starts = 0, wins = 0, seconds = 0, thirds = 0, unplaced = 0;
    uint32_t turfStarts = 0, turfWins = 0, turfG1Wins = 0;
    uint32_t dirtStarts = 0, dirtWins = 0, dirtG1Wins = 0;
    uint32_t gradedStarts = 0, gradedStartsFavourite = 0, gradedWinsFavourite = 0;
    uint32_t g1Starts = 0, domesticG1Wins = 0, awayWins = 0;
    uint32_t regionalG1Wins = 0, overseasG1Wins = 0;
    uint32_t g1WinsCourse4 = 0, g1WinsCourse0 = 0;
    uint32_t turfSprintStarts = 0, turfSprintWins = 0;
    uint32_t mileStarts = 0, mileWins = 0, mileGradedStarts = 0;
    uint32_t turfG1WinsLong = 0, turfG1Wins2400 = 0, turfG1Wins2000 = 0, turfG1WinsMile = 0;
    uint32_t g1WinsSprint = 0, g1WinsUpTo2000 = 0;
    uint32_t startsFebToJun = 0, winsFebToJun = 0, startsOutsideFebToJun = 0, winsOutsideFebToJun = 0;
    uint32_t startsAugToDec = 0, winsAugToDec = 0, startsOutsideAugToDec = 0, winsOutsideAugToDec = 0;
    uint32_t secondsRace1059 = 0, startsRace153 = 0, startsRace52 = 0;
    uint32_t firmStarts = 0, firmWins = 0, firmGradedWins = 0;
    uint32_t softStarts = 0, softWins = 0, softGradedWins = 0;
    uint32_t winsRace690 = 0, winsRace828 = 0, winsRace1123 = 0, winsRace52 = 0, winsRace153 = 0,
             winsRace1224 = 0;

    uint32_t longestWinRun = 0, longestGradedWinRun = 0, longestWinRunAge4Up = 0;
    uint32_t fastDerbyWin = 0, wideMarginWin = 0;
    uint32_t outsiderWinRace153 = 0, outsiderWinRace52 = 0;
    uint32_t g1WinAmongFavourites = 0, sameJockeyThroughout = 0, g1WinAfterBreak = 0;
    uint32_t courseRecordHolder = 0, shortCourseRecordHolder = 0;
};

// Clears the taken-epithet flags (once, when the summary is made).
void ClearCareerSummary(CareerSummary& s);
// The horse's ids, looks, character and names; every counter from the win bit sets on set to 0.
void LoadCareerSummary(CareerSummary& s, uint32_t horse, uint32_t honourSlot);
// Walks the career from the last race back to the first, filling the counters, bit sets and
// derived marks and writing the honour record's career entries and placing counts.
void ScanCareerRuns(CareerSummary& s);
// Whether the horse's name holds a record time (and one of the short ones).
void MarkCourseRecordHolder(CareerSummary& s);

// True when the horse won the race of this race index (its bit in either win set).
bool HasWonBigRace(const CareerSummary& s, uint32_t raceIndex);

// Ratios per mille, 0 when nothing counts.
uint32_t GetWinRatio(const CareerSummary& s);
uint32_t GetWinPlaceRatio(const CareerSummary& s);
uint32_t GetTurfWinRatio(const CareerSummary& s);
uint32_t GetDirtWinRatio(const CareerSummary& s);

uint32_t GetLastRaceJockey(const CareerSummary& s);
bool HasThreeSeriesWins(const CareerSummary& s);
uint32_t CountBcRaceWins(const CareerSummary& s);
// The honoured record (1-29, not the horse's own) whose horse is this horse's sire.
bool FindSireHonourRecord(const CareerSummary& s, uint32_t* record);
uint32_t GetSireFirstMainWin(const CareerSummary& s);
uint32_t GetDamBestRace(const CareerSummary& s);
bool IsUnbeatenBeforeRace253(const CareerSummary& s);
bool HasSeasonGradedStreak(const CareerSummary& s);
bool HasDirtDebutTurfCareer(const CareerSummary& s);
bool WonRace751Early(const CareerSummary& s);
uint32_t CountAlternatingBigRaceStreak(const CareerSummary& s);
bool WonRace1009AgainstDoubleWinner(const CareerSummary& s);
bool HasStrongSireFamily(const CareerSummary& s);
uint32_t CountJockeySkills(uint32_t jockey);
