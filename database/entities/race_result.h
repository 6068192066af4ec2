// Stored race results of the current season and the five before it, and the national and course
// record times. What they say of one racehorse (career walks, crowns, a horse taking a record) is
// database/rules/horse_results.h.
#pragma once

#include <cstdint>

constexpr uint32_t kResultBytes200 = 200;
constexpr uint32_t kResultSlots = 4992;
constexpr uint32_t kResultSeasons = 6;
constexpr uint32_t kResultPlaces = 18;
constexpr uint32_t kResultFileBytes = 5990400;     // RZQDATA4.RZQ, the whole block
constexpr uint32_t kRecordTimeEntries = 276;
constexpr uint32_t kUsedRecordEntries = 275;       // 0-274
constexpr uint32_t kRecordTimeEntryBytes = 16;
constexpr uint32_t kRecordFileBytes = 4416;        // RZQDATAU.RZQ
constexpr uint32_t kRecordHolderBytes = 14;
// A stored result of one race slot of one season, and one entry of the record-time block.
using StoredResult = uint8_t[kResultBytes200];
using RecordTimeEntry = uint8_t[kRecordTimeEntryBytes];
constexpr uint8_t kRecordKindOther = 2;
constexpr uint8_t kRecordKindPlayer = 3;
constexpr uint8_t kRecordKindOpen = 5;

// ---- Results ----------------------------------------------------------------------------------
// Reads RZQDATA4.RZQ into the result block. A missing file leaves empty results; a file of the
// wrong size or with values outside their tables ends the program through the file-open exit.
void LoadStoredResults();
bool IsStoredResultsImageSound(const uint8_t* image, uint32_t bytes);
// Every result of every season cleared (no runners).
void ClearStoredResults();
void ClearResult(uint16_t code, uint32_t yearsAgo);
uint8_t* GetResultRecord(uint16_t code, uint32_t yearsAgo);
// The record the setters write: null for a code that is not valid.
uint8_t* WritableResult(uint16_t code, uint32_t yearsAgo);
int IsResultSlotValid(uint32_t slot);
uint32_t ResultSeasonIndex(uint32_t yearsAgo);

// The place setters come in two forms: by code and season, and on a record from WritableResult
// (null writes nothing), for a writer that stores many fields of one result.
uint32_t GetResultRunner(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultRunner(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t horse);
void SetResultRunnerIn(uint8_t* record, uint32_t place, uint32_t horse);
uint32_t GetResultPrevRace(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultPrevRace(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t previous);
void SetResultPrevRaceIn(uint8_t* record, uint32_t place, uint32_t previous);
uint32_t GetResultJockey(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultJockey(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t jockey);
void SetResultJockeyIn(uint8_t* record, uint32_t place, uint32_t jockey);
int32_t GetResultTimeOffset(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultTimeOffset(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t offset);
void SetResultTimeOffsetIn(uint8_t* record, uint32_t place, uint32_t offset);
uint32_t GetResultBodyWeight(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultBodyWeight(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t kg);
void SetResultBodyWeightIn(uint8_t* record, uint32_t place, uint32_t kg);
uint32_t GetResultWeightCarried(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultWeightCarried(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t kg);
void SetResultWeightCarriedIn(uint8_t* record, uint32_t place, uint32_t kg);
uint32_t GetResultRunningStyle(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultRunningStyle(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t style);
void SetResultRunningStyleIn(uint8_t* record, uint32_t place, uint32_t style);
uint32_t GetResultHorseNumber(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultHorseNumber(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t number);
void SetResultHorseNumberIn(uint8_t* record, uint32_t place, uint32_t number);
uint32_t GetResultPopularity(uint16_t code, uint32_t place, uint32_t yearsAgo);
void SetResultPopularity(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t order);
void SetResultPopularityIn(uint8_t* record, uint32_t place, uint32_t order);

uint32_t GetResultGoing(uint16_t code, uint32_t yearsAgo);
void SetResultGoing(uint16_t code, uint32_t yearsAgo, uint32_t going);
uint32_t GetResultFieldSize(uint16_t code, uint32_t yearsAgo);
void SetResultFieldSize(uint16_t code, uint32_t yearsAgo, uint32_t runners);
uint32_t GetResultExtraValue(uint16_t code, uint32_t yearsAgo);
void SetResultExtraValue(uint16_t code, uint32_t yearsAgo, uint32_t value);
uint32_t GetResultWeather(uint16_t code, uint32_t yearsAgo);
void SetResultWeather(uint16_t code, uint32_t yearsAgo, uint32_t weather);
int IsResultEmpty(uint16_t code, uint32_t yearsAgo);

int32_t GetResultTime(uint16_t code, uint32_t place, uint32_t yearsAgo);
int HasNoResultTime(uint16_t code, uint32_t place, uint32_t yearsAgo);
uint32_t GetResultFrameNumber(uint16_t code, uint32_t place, uint32_t yearsAgo);
uint32_t FrameOfHorseNumber(uint32_t runners, uint32_t horseNumber);
uint32_t FindResultRunner(uint16_t code, uint32_t horse, uint32_t yearsAgo);

// ---- Career walks ---------------------------------------------------------------------------------
// A walk back through a horse's career over the previous-race codes (database/rules/horse_results.h,
// the find queries) asks the callback of each race: it answers 0 (go on), 1 (count / yes) or 2
// (stop) for (horse, race code, the horse's place in that result or 18, years ago).
using CareerCallback = uint32_t (*)(uint32_t horse, uint16_t code, uint32_t place, uint32_t yearsAgo);

// ---- Standard times ------------------------------------------------------------------------------------
inline constexpr uint32_t kNoStandardTime = 0xFFFF;
// The standard time (tenths) a good winner runs at a distance index, on turf or dirt (1), at home
// or abroad; kNoStandardTime for a distance index outside the table. The quick simulation runs to
// it, and the data builder sets the first record times from it.
uint32_t StandardRaceTime(uint32_t distanceIndex, uint32_t dirt, uint32_t abroad);

// ---- Record times --------------------------------------------------------------------------------------
// Reads RZQDATAU.RZQ. A missing file leaves every record open; a file of the wrong size or with a
// holder kind outside 2, 3, 5 ends the program through the file-open exit.
void LoadRecordTimes();
bool IsRecordTimesImageSound(const uint8_t* image, uint32_t bytes);
// Every entry open, without a time or a holder.
void ClearRecordTimes();
uint8_t* GetRecordTimeEntry(uint32_t i);
const char* GetRecordHolderName(uint32_t i);
uint32_t GetRecordTime(uint32_t i);
uint32_t GetRecordBaseTime(uint32_t i, uint32_t offset);
uint32_t GetRecordTimeOffset(uint32_t i);
uint32_t GetRecordHolderKind(uint32_t i);
int IsRecordHeldByPlayer(uint32_t i);
int IsRecordOpen(uint32_t i);
uint32_t DistanceToRecordSlot(uint32_t metres, uint32_t dirt);
uint32_t GetRecordTimeIndex(uint32_t group, uint32_t metres, uint32_t dirt);
uint32_t RecordGroupIndex(uint32_t group, uint32_t metres, uint32_t dirt);
uint32_t RacecourseToRecordGroup(uint32_t racecourse);
uint32_t GetCourseRecordIndex(uint32_t racecourse, uint32_t metres, uint32_t dirt);
int IsNationalRecordBeaten(uint32_t metres, uint32_t dirt, uint32_t offset);
void SetRecordHolderName(uint32_t i, const char* text);
void SetRecordTimeOffset(uint32_t i, uint32_t offset);
void SetRecordHolderKind(uint32_t i, uint32_t kind);
int IsShortRecordSlot(uint32_t i);
