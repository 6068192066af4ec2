// The hall of honour: snapshots of up to 30 great horses of the player taken when they retired,
// with their names, looks, people, earnings, title, statue and every race of their careers.
#pragma once

#include <cstdint>

inline constexpr uint32_t kHonourSlots = 30;          // records 0-29; 30 is the spare
inline constexpr uint32_t kHonourRecordBytes = 7612;
inline constexpr uint32_t kHonourSummaryOffset = 96;
inline constexpr uint32_t kHonourSummaryBytes = 24;
inline constexpr uint32_t kHonourCareerEntries = 312;
inline constexpr uint32_t kHonourNoTitle = 130;

// Block operations (AllocHallOfHonourTable ... GetHonourRecord) are declared with the static
// objects. Unless stated, a bad index works on the spare record 30.

uint32_t GetHonourTitle(uint32_t index);
void SetHonourTitle(uint32_t index, uint32_t title);
int HasHonourTitle(uint32_t index);
const char* GetHonourTitleName(uint32_t index);
uint32_t GetHonourMajorWins(uint32_t index);
uint32_t GetHonourCoatColour(uint32_t index);
uint32_t GetHonourRanchSuffix(uint32_t index);
uint32_t GetHonourPrizeTotal(uint32_t index);
uint32_t GetHonourJockey(uint32_t index);
uint32_t GetHonourStatue(uint32_t index);
void SetHonourStatue(uint32_t index, uint32_t statue);
const char* GetStatueMaterialName(uint32_t material);
int IsHonourSlotUsed(uint32_t index);
void SetHonourSlotUsed(uint32_t index, uint32_t flag);
uint32_t GetHonourExtraFlag(uint32_t index);
void SetHonourExtraFlag(uint32_t index, uint32_t flag);   // ignores an index of 30 or more
uint32_t GetHonourAge(uint32_t index);
void SetHonourAge(uint32_t index, uint32_t age);          // ignores index 30+ and age above 7
uint32_t GetHonourYear(uint32_t index);
void SetHonourYear(uint32_t index, uint32_t year);        // ignores index 30+ and year above 9999
uint32_t GetHonourFirsts(uint32_t index);
void SetHonourFirsts(uint32_t index, uint32_t count);
uint32_t GetHonourSeconds(uint32_t index);
void SetHonourSeconds(uint32_t index, uint32_t count);
uint32_t GetHonourThirds(uint32_t index);
void SetHonourThirds(uint32_t index, uint32_t count);
uint32_t GetHonourUnplaced(uint32_t index);
void SetHonourUnplaced(uint32_t index, uint32_t count);
uint32_t GetHonourStarts(uint32_t index);

// Names stored in the kana code, decoded into a static buffer of their own (30 bytes).
const char* GetHonourHorseName(uint32_t index);
const char* GetHonourSireName(uint32_t index);
const char* GetHonourDamName(uint32_t index);
const char* GetHonourLineName(uint32_t index);
// The Shift-JIS names of the breeder and the regular jockey (at most 16 bytes).
const char* GetHonourBreederName(uint32_t index);
const char* GetHonourJockeyName(uint32_t index);

// Summary fields.
uint32_t GetHonourHorseSex(uint32_t index);
uint32_t GetHonourPictureVariant1(uint32_t index);
uint32_t GetHonourPictureVariant2(uint32_t index);
uint32_t GetHonourPictureIndex(uint32_t index);
uint32_t GetHonourFaceMark(uint32_t index);
uint32_t GetHonourLegMark1(uint32_t index);
uint32_t GetHonourLegMark2(uint32_t index);
uint32_t GetHonourLegMark3(uint32_t index);
uint32_t GetHonourLegMark4(uint32_t index);
uint32_t GetHonourTrainer(uint32_t index);
uint32_t GetHonourSpeed(uint32_t index);
uint32_t GetHonourStamina(uint32_t index);

// Career entries 0-311 (entries beyond are ignored and read as empty).
void AddHonourRaceEntry(uint32_t index, uint32_t entry, uint32_t finish, uint32_t yearsAgo, uint32_t code,
                        uint32_t jockey, uint32_t popularity);
int IsHonourRaceEntryUsed(uint32_t index, uint32_t entry);
uint32_t GetHonourRaceCode(uint32_t index, uint32_t entry);
uint32_t GetHonourRaceYear(uint32_t index, uint32_t entry);
uint32_t GetHonourRacePopularity(uint32_t index, uint32_t entry);   // 1 the favourite
uint32_t GetHonourRaceFinish(uint32_t index, uint32_t entry);       // 1 the winner
uint32_t GetHonourRaceTimeOffset(uint32_t index, uint32_t entry);   // 255 no time
const char* GetHonourRaceJockeyName(uint32_t index, uint32_t entry);

// Whole records.
uint32_t ToHonourIndex(uint32_t n);
uint32_t GetLowByteField(uint32_t word);
void CopyHonourRecordOut(uint8_t* buffer, uint32_t index);
void CopyHonourRecordIn(const uint8_t* buffer, uint32_t index);
void StoreHonourRecord(const uint8_t* buffer, uint32_t index);   // only for 0-29
void ClearHonourRecord(uint32_t index);
void ClearHallOfHonour();
uint32_t CountHonouredHorses();

// Fills a record (cleared by the caller) from a racehorse.
void SnapshotHonouredHorse(uint32_t index, uint32_t racehorse);
