// The trainer tables: detailed records for trainers 0-99, light records for 100-221 (222 none),
// their accessors, names, finish counters and ranking history.
#pragma once

#include <cstdint>

// Declares the lookups and updates for trainers, addressed in two ways: by trainer id, which works
// across both record layouts, and by light index, which reaches only the light table.
// ToTrainer2Index leads from the first form to the second. The detailed layout has more fields
// than the light one, so regard, jockeys, speciality and ranking history are meaningful for ids
// 0-99 only. Each year the finish counters build up, and KeepTrainerFinishes copies them to last
// year's set before they start again.
constexpr uint32_t kTrainerCount = 222;        // also the "none" id
// Also the first light id, so it is the amount to subtract when turning a light id into an index.
constexpr uint32_t kTrainerDetailedCount = 100;
// Equals 222 - 100 and must change together with the two counts above.
constexpr uint32_t kTrainer2Count = 122;       // light records; index 122 is their spare

// ---- Id categories ------------------------------------------------------------------------------
int IsTrainerDetailed(uint32_t id);     // 0-99
int IsOrdinaryTrainer(uint32_t id);     // 0-199
int IsTrainerRangeB(uint32_t id);       // 100-199
int IsTrainerLight(uint32_t id);        // 100-221
int IsSpecialTrainerA(uint32_t id);     // 200-202
int IsSpecialTrainerB(uint32_t id);     // 203-205
// The 122 for an id that is not light is an index of the spare record, so compare with
// kTrainer2Count to tell whether the id was light.
uint32_t ToTrainer2Index(uint32_t id);  // 100-221 -> id - 100, else 122

// ---- Names ----------------------------------------------------------------------------------------
const char* GetTrainerFamilyName(uint32_t id);
void SetTrainerFamilyName(uint32_t id, const char* text);
// Nonzero when the family name is empty, so a builder that fills a slot must set that name for the
// slot to count as taken.
int IsTrainerSlotEmpty(uint32_t id);
const char* GetTrainerGivenName(uint32_t id);
void SetTrainerGivenName(uint32_t id, const char* text);
const char* GetTrainerReadingCode(uint32_t id);
void SetTrainerReadingCode(uint32_t id, const char* code);
void SetTrainerReading(uint32_t id, const char* text);
const char* GetTrainerReading(uint32_t id);
const char* GetTrainerFullName(uint32_t id);
const char* GetTrainerDisplayName(uint32_t id);

// ---- Fields ----------------------------------------------------------------------------------------
int HasTrainerShortNameInitial(uint32_t id);
uint32_t GetTrainerEarnings(uint32_t id);
void SetTrainerEarnings(uint32_t id, uint32_t value);
// Returns a uint32_t total after the addition, held at 9999999.
uint32_t AddTrainerEarnings(uint32_t id, uint32_t amount);
uint32_t GetTrainerFinishes(uint32_t id, uint32_t index);
// Index runs from 0 to 3, and 0 holds the wins that GetTrainerWinRate uses. Other indexes are
// ignored.
void SetTrainerFinishes(uint32_t id, uint32_t index, uint32_t value);
// Returns the new count, or 0 when the id or index is not valid.
uint32_t IncTrainerFinishes(uint32_t id, uint32_t index);
uint32_t GetTrainerFinishesLastYear(uint32_t id, uint32_t index);
void SetTrainerFinishesLastYear(uint32_t id, uint32_t index, uint32_t value);
uint32_t GetTrainerValue14(uint32_t id);    // portrait number, 1023 none
uint32_t GetTrainerRating(uint32_t id);     // regard for the player
void SetTrainerRating(uint32_t id, uint32_t value);
uint32_t AddTrainerRating(uint32_t id, uint32_t amount);
// Never takes the regard below 2, and returns the regard that results. For an id outside 0-99 the
// answer is 0.
uint32_t SubTrainerRating(uint32_t id, uint32_t amount);
int IsTrainerFemale(uint32_t id);           // bit 30 of word 0
uint32_t GetTrainerStableLocation(uint32_t id);
uint32_t GetTrainerValue2(uint32_t id);     // handling policy
uint32_t GetTrainerSpeciality(uint32_t id);
uint32_t GetTrainerJockey(uint32_t id);
void SetTrainerJockey(uint32_t id, uint32_t jockey);
// Index is 0 or 1; the jockey from GetTrainerJockey is a separate field and not part of this pair.
uint32_t GetTrainerJockeyB(uint32_t id, uint32_t index);
void SetTrainerJockeyB(uint32_t id, uint32_t index, uint32_t jockey);
uint32_t GetTrainerJudgement(uint32_t id);
uint32_t GetTrainerJudgement2(uint32_t id);
uint32_t GetTrainerConditioning(uint32_t id);
uint32_t GetTrainerConditioning2(uint32_t id);
uint32_t GetTrainerSkillE(uint32_t id);
// Grade of the ability read by GetTrainerJudgement, so trainers 200-205 are graded on their fixed
// 8.
uint32_t GetTrainerJudgementGrade(uint32_t id);
uint32_t GetTrainerJudgement2Grade(uint32_t id);
uint32_t GetTrainerSkillEGrade(uint32_t id);
uint32_t GetTrainerRankHistory(uint32_t id, uint32_t index);
// Index runs from 0 to 4 and place must fit a byte; anything else leaves the history unchanged.
void SetTrainerRankHistory(uint32_t id, uint32_t index, uint32_t place);
// Enters a new place by moving the history along, where SetTrainerRankHistory overwrites a single
// entry.
void ShiftTrainerRankHistory(uint32_t id, uint32_t place);

// Setters of the fields that play never changes; the people database builder writes them.
void SetTrainerValue14(uint32_t id, uint32_t face);
void SetTrainerFemale(uint32_t id, uint32_t on);
void SetTrainerShortNameInitial(uint32_t id, uint32_t on);
void SetTrainerStableLocation(uint32_t id, uint32_t location);
void SetTrainerValue2(uint32_t id, uint32_t policy);
void SetTrainerSpeciality(uint32_t id, uint32_t speciality);
void SetTrainerJudgement(uint32_t id, uint32_t value);
void SetTrainerJudgement2(uint32_t id, uint32_t value);
void SetTrainerConditioning(uint32_t id, uint32_t value);
void SetTrainerConditioning2(uint32_t id, uint32_t value);
void SetTrainerSkillE(uint32_t id, uint32_t value);

// ---- Counters ---------------------------------------------------------------------------------------
void KeepTrainerFinishes(uint32_t id);
uint32_t GetTrainerStartsThisYear(uint32_t id);
// A trainer who won every start gets 1000, and one with no starts gets 0.
uint32_t GetTrainerWinRate(uint32_t id);    // per mille

// ---- Light records by light index (0-121; larger indexes reach the spare record 122) ------------
const char* GetTrainer2FamilyName(uint32_t index);
// Takes an index and not an id: trainer 150 is index 50 here.
void SetTrainer2FamilyName(uint32_t index, const char* text);
const char* GetTrainer2GivenName(uint32_t index);
void SetTrainer2GivenName(uint32_t index, const char* text);
const char* GetTrainer2ReadingCode(uint32_t index);
void SetTrainer2ReadingCode(uint32_t index, const char* code);
void SetTrainer2Reading(uint32_t index, const char* text);
uint32_t GetTrainer2StableLocation(uint32_t index);
void SetTrainer2StableLocation(uint32_t index, uint32_t location);
int IsTrainer2Female(uint32_t index);
void SetTrainer2Female(uint32_t index, uint32_t on);
int HasTrainer2ShortNameInitial(uint32_t index);
void SetTrainer2ShortNameInitial(uint32_t index, uint32_t on);
uint32_t GetTrainer2Value2(uint32_t index);
void SetTrainer2Value2(uint32_t index, uint32_t policy);
uint32_t GetTrainer2Value14(uint32_t index);
void SetTrainer2Value14(uint32_t index, uint32_t face);
uint32_t GetTrainer2Earnings(uint32_t index);
void SetTrainer2Earnings(uint32_t index, uint32_t value);
uint32_t GetTrainer2Finishes(uint32_t index, uint32_t i);
// The counter number i is checked against 4, while an index past the table goes to the spare
// record.
void SetTrainer2Finishes(uint32_t index, uint32_t i, uint32_t value);
uint32_t GetTrainer2FinishesLastYear(uint32_t index, uint32_t i);
void SetTrainer2FinishesLastYear(uint32_t index, uint32_t i, uint32_t value);
