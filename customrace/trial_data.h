// The trial ladder's lasting data (RZQTRDAT.RZQ, one save block): the run in progress, the
// substitute stock, the preset levels, the best 20 runs, the awards and the explanations shown;
// and the run state the ladder plays with.
#pragma once

#include <cstdint>

#include "customrace/custom_horse.h"

inline constexpr uint32_t kTrialDataBytes = 604;
inline constexpr char kTrialDataFile[] = "RZQTRDAT.RZQ";
inline constexpr uint32_t kPresetCount = 28;
inline constexpr uint32_t kStockSlots = 5;
inline constexpr uint32_t kTrialRecords = 20;
inline constexpr uint32_t kTrialRecordNameBytes = 19;   // 18 bytes of name and the zero
inline constexpr uint32_t kTrialRivals = 25;
inline constexpr uint32_t kTrialAwards = 25;
inline constexpr uint32_t kTrialLevels = 50;
inline constexpr uint32_t kMaxPresetLevel = 50;
inline constexpr uint32_t kMaxSubstituteUses = 50;
inline constexpr uint8_t kEmptyStockSlot = 255;
inline constexpr uint32_t kNoRival = 25;
inline constexpr uint32_t kNoPreset = 28;

// What one visit of the ladder plays with.
struct TrialRun {
    CustomHorse horse{};
    uint32_t runningStyle = 0;
    uint32_t level = 0;
    uint32_t category = 0;
    uint32_t lastPlace = 0;
    uint32_t speaker = 0;     // the player's secretary number
    uint32_t score = 0;
    uint32_t substituteUses = 0;
    uint32_t endFlag = 0;
    uint32_t rival = kNoRival;
    uint32_t rivalPlace = 0;
    uint32_t rivalPost = 0;
    uint32_t post = 0;           // the trial runner's post in the level's race
    uint32_t runnerChoice = 0;   // 0 none, 1 the trial horse, 2 a substitute
    uint32_t substitute = 0;
    uint8_t stock[kStockSlots] = {};
    uint32_t stockCount = 0;
    uint32_t presetLevels[kPresetCount] = {};
};

// Level 0, category 0, an empty stock, presets 0-5 at level 1.
void ResetTrialRun(TrialRun& run);

class TrialData {
public:
    uint8_t bytes[kTrialDataBytes] = {};

    bool InProgress() const;
    void SetInProgress(bool on);
    uint32_t Category() const;
    void SetCategory(uint32_t c);
    uint32_t Level() const;                 // the last level cleared, 0-49
    void SetLevel(uint32_t level);
    uint32_t SubstituteUses() const;
    void SetSubstituteUses(uint32_t uses);
    uint32_t Secretary() const;
    void SetSecretary(uint32_t secretary);
    uint32_t Score() const;
    void SetScore(uint32_t score);
    uint8_t Stock(uint32_t slot) const;     // a preset id, or kEmptyStockSlot
    void SetStock(uint32_t slot, uint8_t id);
    uint32_t PresetLevel(uint32_t id) const;
    void SetPresetLevel(uint32_t id, uint32_t level);

    const char* RecordName(uint32_t i) const;
    // Cut at 18 bytes without splitting a double-byte character.
    void SetRecordName(uint32_t i, const char* name);
    uint32_t RecordScore(uint32_t i) const;
    void SetRecordScore(uint32_t i, uint32_t score);
    uint32_t RecordLevel(uint32_t i) const;
    void SetRecordLevel(uint32_t i, uint32_t level);
    uint32_t RecordUses(uint32_t i) const;
    void SetRecordUses(uint32_t i, uint32_t uses);
    bool HasRecord(uint32_t i) const { return RecordName(i)[0] != '\0'; }
    // The order of the records: score, then level, then fewer substitute uses.
    uint32_t RecordKey(uint32_t i) const;

    bool Unlocked(uint32_t id) const;
    void SetUnlocked(uint32_t id, bool on);
    bool Award(uint32_t i) const;
    void SetAward(uint32_t i, bool on);
    bool Explained(uint32_t i) const;
    void SetExplained(uint32_t i, bool on);
    bool RivalBeaten(uint32_t i) const;
    void SetRivalBeaten(uint32_t i, bool on);
    bool FirstFourteenUnlocked() const;
    bool AllUnlocked() const;
    // The category bits of levels 5, 10, 15 and 20 (byte 0-3) and of level 20 without substitutes (4).
    uint8_t CategoryByte(uint32_t i) const { return bytes[592 + i]; }
    void SetCategoryByte(uint32_t i, uint8_t v) { bytes[592 + i] = v; }
};

uint32_t TrialRecordKey(uint32_t score, int32_t level, uint32_t uses);

void ResetTrialData(TrialData& data);
// The file's data; a missing file is created with the defaults, a short or damaged one gives the
// defaults in memory. Values outside their ranges are brought inside them.
void LoadTrialData(TrialData& data);
// False when the file could not be written.
bool SaveTrialData(const TrialData& data);
// Keeps the record's values in their ranges (stock ids 0-27 or empty, levels 0-50, names ended).
void ClampTrialData(TrialData& data);

// The stored run into the run state; false when the stored horse code does not decode (the horse
// is then empty and the run cannot be raced).
bool LoadTrialRun(const TrialData& data, TrialRun& run);
// Stores the run; with ended the run is closed, its stock given back and the run recorded.
void UpdateTrialData(TrialData& data, TrialRun& run, bool ended, bool lastBySubstitute);
void AddTrialRecord(TrialData& data, uint32_t score, const char* name, int32_t level, uint32_t uses);
void SyncTrialUnlocks(TrialData& data);
// After a stored result (nothing when place > 2): the level and category awards and the rivals.
void UpdateTrialAwards(TrialData& data, uint32_t level, uint32_t category, uint32_t place, uint32_t rival,
                       bool horseWon, uint32_t uses);

// The place numbers (0-based) of the non-empty records, equal keys sharing one; returns their count.
uint32_t TrialRecordPlaces(const TrialData& data, uint8_t* places);

// The preset names: id mod 14 the speciality, id div 14 the grade.
const char* GetPresetName(uint32_t id);
