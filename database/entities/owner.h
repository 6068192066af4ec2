// The owner tables: detailed records for owners 0-57 (56 the player, 57 the partner club),
// light records for 58-237 (238 none), their accessors, crown names, acquaintance and reputation
// with their chronicle entries, and the copies of stored owner profiles.
#pragma once

#include <cstdint>

#include "database/storage/chronicle.h"

constexpr uint32_t kOwnerCount = 238;          // also the "none" id
constexpr uint32_t kOwnerDetailedCount = 58;
constexpr uint32_t kOwner2Count = 180;         // light records; index 180 is their spare
constexpr uint32_t kOwnerRecordBytes = 116;
constexpr uint32_t kOwnerPlayer = 56;
constexpr uint32_t kOwnerPartner = 57;
constexpr uint32_t kOwnerHolding = 58;

// ---- Id categories ------------------------------------------------------------------------------
int IsOwnerMainId(uint32_t id);          // 0-57
int IsVersusOwnerId(uint32_t id);        // 40-47
int IsRegisteredOwnerId(uint32_t id);    // 48-55, the stored profiles (defined with their crown names)
int IsPlayerOwner(uint32_t id);          // 56
int IsPartnerOwner(uint32_t id);         // 57
int IsOwner2Id(uint32_t id);             // 58-237
int IsOwnerId58(uint32_t id);            // 58, the holding owner
int IsOwnerGroup58Id(uint32_t id);       // 58-107
int IsOwnerIdBelow108(uint32_t id);      // 0-107
int IsOwnerGroup108Id(uint32_t id);      // 108-147
int IsOwnerGroup148Id(uint32_t id);      // 148-187
uint32_t ToOwner2Index(uint32_t id);     // 58-237 -> id - 58, else 180

// ---- Names ----------------------------------------------------------------------------------------
const char* GetOwnerFamilyName(uint32_t id);
void SetOwnerFamilyName(uint32_t id, const char* text);
const char* GetOwnerGivenName(uint32_t id);
void SetOwnerGivenName(uint32_t id, const char* text);
const char* GetOwnerReadingCode(uint32_t id);
void SetOwnerReadingCode(uint32_t id, const char* code);
void SetOwnerReading(uint32_t id, const char* text);
const char* GetOwnerReading(uint32_t id);
const char* GetOwnerAlias(uint32_t id);
void SetOwnerAlias(uint32_t id, const char* text);
int HasOwnerAlias(uint32_t id);
int HasOwnerFamilyName(uint32_t id);
const char* GetOwnerName(uint32_t id);
const char* GetOwnerDisplayName(uint32_t id);
int IsOwnerSlotEmpty(uint32_t id);

// ---- Fields ----------------------------------------------------------------------------------------
uint32_t GetOwnerGradedWins(uint32_t id);
void SetOwnerGradedWins(uint32_t id, uint32_t value);
uint32_t AddOwnerGradedWin(uint32_t id);
uint32_t GetOwnerTopGradeWins(uint32_t id);
void SetOwnerTopGradeWins(uint32_t id, uint32_t value);
uint32_t AddOwnerTopGradeWin(uint32_t id);
uint32_t GetOwnerRanch(uint32_t id);
void SetOwnerRanch(uint32_t id, uint32_t ranch);
int HasOwnerRanch(uint32_t id);
uint32_t GetOwnerRanchPerson(uint32_t id);
uint32_t GetOwnerAffiliation(uint32_t id);
void SetOwnerAffiliation(uint32_t id, uint32_t location);
uint32_t GetOwnerRating(uint32_t id);          // acquaintance with the player, 0-100
void SetOwnerRating(uint32_t id, uint32_t value);
uint32_t AddOwnerRating(uint32_t id, uint32_t amount);
uint32_t ReduceOwnerRating(uint32_t id, uint32_t amount);
uint32_t GetOwnerKind(uint32_t id);
void SetOwnerKind(uint32_t id, uint32_t kind);
int IsOwnerFemale(uint32_t id);
void SetOwnerFemale(uint32_t id, uint32_t on);
uint32_t GetOwnerFace(uint32_t id);
void SetOwnerFace(uint32_t id, uint32_t face);
uint32_t GetOwnerEarnings(uint32_t id);
void SetOwnerEarnings(uint32_t id, uint32_t value);
uint32_t AddOwnerEarnings(uint32_t id, uint32_t amount);
uint32_t GetOwnerEarningsSnapshot(uint32_t id);
void SetOwnerEarningsSnapshot(uint32_t id, uint32_t value);
uint32_t GetOwnerWins(uint32_t id);
void SetOwnerWins(uint32_t id, uint32_t value);
uint32_t AddOwnerWin(uint32_t id);
uint32_t GetOwnerReputation(uint32_t id);
void SetOwnerReputation(uint32_t id, uint32_t value);
uint32_t AddOwnerReputation(uint32_t id, uint32_t amount);
uint32_t ReduceOwnerReputation(uint32_t id, uint32_t amount);
uint32_t AddOwnerReputationChecked(uint32_t id, uint32_t amount);
uint32_t GetOwnerTrainer(uint32_t id, uint32_t index);
void SetOwnerTrainer(uint32_t id, uint32_t index, uint32_t trainer);
void SetOwnerByte28(uint32_t id, uint32_t value);
uint32_t GetOwnerRankHistory(uint32_t id, uint32_t index);
void SetOwnerRankHistory(uint32_t id, uint32_t index, uint32_t place);
void ClearOwnerRankHistory(uint32_t id);
void PushOwnerRankHistory(uint32_t id, uint32_t place);
uint32_t GetOwnerBigRaceWins(uint32_t id, uint32_t slot);
void SetOwnerBigRaceWins(uint32_t id, uint32_t slot, uint32_t value);
uint32_t AddOwnerBigRaceWin(uint32_t id, uint32_t slot);
int GetOwnerWeeklyFlag(uint32_t id);
void SetOwnerWeeklyFlag(uint32_t id, uint32_t on);
void ClearOwnerWeeklyFlag(uint32_t id);
int GetOwnerWinMilestone(uint32_t id);
void SetOwnerWinMilestone(uint32_t id, uint32_t on);
void ClearOwnerWinMilestone(uint32_t id);
int IsVersusOwnerActive(uint32_t id);
void SetVersusOwnerActive(uint32_t id, uint32_t on);

// ---- Silks -----------------------------------------------------------------------------------------
uint32_t GetOwnerSilksPattern(uint32_t id);
void SetOwnerSilksPattern(uint32_t id, uint32_t value);
uint32_t GetOwnerSilksSubPattern(uint32_t id);
void SetOwnerSilksSubPattern(uint32_t id, uint32_t value);
uint32_t GetOwnerSilksColour1(uint32_t id);
void SetOwnerSilksColour1(uint32_t id, uint32_t value);
uint32_t GetOwnerSilksColour2(uint32_t id);
void SetOwnerSilksColour2(uint32_t id, uint32_t value);
uint32_t GetOwnerSilksColour3(uint32_t id);
void SetOwnerSilksColour3(uint32_t id, uint32_t value);
uint32_t GetOwnerSilksColour4(uint32_t id);
void SetOwnerSilksColour4(uint32_t id, uint32_t value);
void GetOwnerSilks(uint32_t id, uint32_t* word);
// The six parts above read at once, each as its getter reads it (all 0 for a bad id).
struct OwnerSilksParts {
    uint32_t values[6] = {};
    uint32_t Pattern() const { return values[0]; }
    uint32_t SubPattern() const { return values[1]; }
    uint32_t Colour(uint32_t k) const { return k >= 1 && k <= 4 ? values[k + 1] : 0; }   // colours 1-4
};
OwnerSilksParts GetOwnerSilksParts(uint32_t id);
void SetOwnerSilks(uint32_t id, uint32_t word);

// ---- Crown names -----------------------------------------------------------------------------------
uint32_t GetOwnerCrownNameWord(uint32_t id, uint32_t index);
void SetOwnerCrownNameWord(uint32_t id, uint32_t index, uint32_t word);
uint32_t GetOwnerCrownNameUse(uint32_t id, uint32_t index);
void SetOwnerCrownNameUse(uint32_t id, uint32_t index, uint32_t value);
uint32_t GetOwnerCrownNameMode(uint32_t id);
void SetOwnerCrownNameMode(uint32_t id, uint32_t mode);
// The text of crown name 0 or 1 (at most 10 bytes). The detailed owners' texts come from one ring
// (GetOwnerCrownName1), the light owners' from another (GetOwnerCrownName2).
const char* GetOwnerCrownName(uint32_t id, uint32_t index);
const char* GetOwnerCrownName1(uint32_t id, uint32_t index);
const char* GetOwnerCrownName2(uint32_t id, uint32_t index);
uint32_t GetOwnerCrownNameCount(uint32_t id);
void ClearPlayerCrownNames();
void ClearPartnerCrownNames();
void SetPlayerCrownNameCount(uint32_t n);
void SetPartnerCrownNameCount(uint32_t n);

// ---- Chronicle marks ----------------------------------------------------------------------------------
// Advances the owner's chronicle marks by one level (chronicle.h), the first time keeping the
// owner's name (`GetOwnerName`; "" while the owner table is not there).
void NoteOwnerMilestone(uint32_t owner);

// ---- Whole owners -----------------------------------------------------------------------------------
uint32_t FindFreeVersusOwnerSlot();
uint32_t FindFreeRegisteredOwnerSlot();
void ClearOwner(uint32_t id);
void ClearOwnerNames(uint32_t id);
void ResetPlayerOwner();
void ResetPartnerOwner();
// The detailed record, 116 bytes, through the record getter. A record copied in comes from
// another player's owner file: its values are range-checked and its texts end inside their fields.
void CopyOwnerRecordOut(uint32_t id, uint8_t* buffer);
void CopyOwnerRecordIn(uint32_t id, const uint8_t* buffer);
void CopyRegisteredOwnerToVersus(uint32_t versusId, uint32_t profileId);
void SetAllOwnersWeeklyFlag(uint32_t on);

// ---- Light records by light index (0-179; larger indexes reach the spare record 180) -------------
const char* GetOwner2FamilyName(uint32_t index);
void SetOwner2FamilyName(uint32_t index, const char* text);
const char* GetOwner2GivenName(uint32_t index);
void SetOwner2GivenName(uint32_t index, const char* text);
const char* GetOwner2ReadingCode(uint32_t index);
const char* GetOwner2Alias(uint32_t index);
uint32_t GetOwner2Ranch(uint32_t index);
void SetOwner2Ranch(uint32_t index, uint32_t ranch);
uint32_t GetOwner2Affiliation(uint32_t index);
void SetOwner2Affiliation(uint32_t index, uint32_t location);
uint32_t GetOwner2Face(uint32_t index);
void SetOwner2Face(uint32_t index, uint32_t face);
int IsOwner2Female(uint32_t index);
void SetOwner2Female(uint32_t index, uint32_t on);
uint32_t GetOwner2Earnings(uint32_t index);
void SetOwner2Earnings(uint32_t index, uint32_t value);
uint32_t GetOwner2Trainer(uint32_t index, uint32_t i);
void SetOwner2Trainer(uint32_t index, uint32_t i, uint32_t trainer);
uint32_t GetOwner2CrownNameWord(uint32_t index, uint32_t i);
