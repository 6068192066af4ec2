// The stallion being edited in the stallion editor: every field the edit screen shows, its
// three-generation pedigree, its notable wins and the table records it occupies. It touches the
// tables only when loaded and when saved.
#pragma once

#include <cstdint>

#include "database/storage/database_vocabulary.h"

// The notable races a stallion may have won, in the chooser's order; marks are kept by position.
inline constexpr uint32_t kNotableRaceCount = 633;
uint32_t NotableRaceAt(uint32_t position);       // 0xFFFF beyond the table
uint32_t NotableRaceIndex(uint32_t race);        // kNotableRaceCount when absent

inline constexpr uint32_t kPedigreeSlots = 14;
inline constexpr uint16_t kNoAncestor = 20000;
inline constexpr uint16_t kNoLine = 100;

// The model's plain fields, in the order the save writes them into the stallion.
enum EditField : uint32_t {
    kEditSpeed, kEditStamina, kEditDistanceCode, kEditDistanceRange, kEditTemper1, kEditHealth1,
    kEditFlexibility1, kEditFlexibility2, kEditGuts1, kEditTemper2, kEditSurface,
    kEditCoatColour, kEditCountry, kEditFaceMark, kEditGuts2, kEditGrowthType, kEditGrowthPersistence,
    kEditHealth2, kEditLegMarks, kEditWeaknessFlag, kEditProgenyWinsA, kEditProgenyWinsB, kEditStudFee,
    kEditStudYears, kEditRating, kEditAge, kEditYearsAtRanch, kEditSize, kEditState, kEditPortraitKey,
    kEditLength, kEditEarningsMain, kEditRankingEarnings, kEditEarningsType3, kEditEarningsType4,
    kEditEarningsRegional,
    // Race record and counters.
    kEditStarts, kEditWins, kEditBigWins, kEditMatingsThisYear, kEditFoalsThisYear, kEditByte69,
    kEditRacingProgeny, kEditSonsAtStud,
    // Registry fields.
    kEditFactor1, kEditFactor2, kEditFactor3, kEditFactor4, kEditFactor5, kEditFactor6,
    kEditSignedFactor, kEditFactorFlag, kEditForeignNameForm, kEditLineBranch,
    kEditFieldCount
};

class EditStallionModel {
public:
    static constexpr uint32_t kNameBytes = 28;

    void SetDefaults();
    // Prepares a new stallion: takes a free registry entry and a created name for it at once, and
    // picks the stallion and ability records the save will claim. False, with nothing taken, when
    // the registry, the stallions, the ability records or the created names are full.
    bool InitNew();
    void LoadFromStallion(uint32_t stallion);
    void LoadFields();
    void LoadPedigree();
    void SaveToTables();

    bool IsComplete() const;
    bool AreWinsConsistent() const;
    bool CanComputeDistance() const;
    void ComputeDistance();
    bool IsAncestorName(const char* text) const;

    int32_t Get(EditField f) const { return f < kEditFieldCount ? fields_[f] : 0; }
    void Set(EditField f, int32_t value) {
        if (f < kEditFieldCount) fields_[f] = value;
    }
    int32_t GetLegMark(uint32_t leg) const { return leg < 4 ? (fields_[kEditLegMarks] >> leg) & 1 : 0; }
    void SetLegMark(uint32_t leg, bool on);

    const char* Name() const { return name_; }
    // Keeps at most 28 bytes, never cutting a two-byte character.
    void SetName(const char* text);

    // Pedigree: slot 0 sire, 1 dam, 2-5 grandparents, 6-13 great-grandparents; even slots male.
    void ResetPedigree();
    void ClearAncestor(uint32_t slot);
    uint16_t GetAncestor(uint32_t slot) const { return slot < kPedigreeSlots ? ancestors_[slot] : kNoAncestor; }
    void SetAncestor(uint32_t slot, uint16_t registry) {
        if (slot < kPedigreeSlots) ancestors_[slot] = registry;
    }
    uint16_t GetAncestorLine(uint32_t slot) const { return slot < kPedigreeSlots ? lines_[slot] : kNoLine; }
    void SetAncestorLine(uint32_t slot, uint16_t line) {
        if (slot < kPedigreeSlots) lines_[slot] = line;
    }
    void ClearAncestorsAbove(uint32_t slot);
    void SetChainLine(uint32_t slot, uint16_t line);

    // Notable wins (race ids, -1 none) and the chooser's marks by table position.
    void ClearWins();
    int32_t GetMainWin(uint32_t i) const { return i < 4 ? mainWins_[i] : -1; }
    void SetMainWin(uint32_t i, int32_t race) {
        if (i < 4) mainWins_[i] = race;
    }
    bool IsRaceMarked(uint32_t position) const { return position < kNotableRaceCount && raceMarks[position]; }
    void MarkRace(uint32_t position) {
        if (position < kNotableRaceCount) raceMarks[position] = 1;
    }
    void UnmarkRace(uint32_t position) {
        if (position < kNotableRaceCount) raceMarks[position] = 0;
    }
    bool IsNotableRaceAllowed(uint32_t position) const;

    uint32_t StallionId() const { return stallionId_; }
    uint32_t RegistryId() const { return registryId_; }
    uint32_t AbilityId() const { return abilityId_; }
    uint32_t NameWord(uint32_t i) const { return i < 2 ? nameWords_[i] : 0xFFFF; }
    bool IsNew() const { return isNew; }
    bool IsModified() const { return modified; }
    void SetModified(bool on) { modified = on; }

private:
    void SaveName();
    void SavePedigreeLinks();
    void SortMainWins();
    uint32_t ComputeLineBranch() const;

    int32_t fields_[kEditFieldCount] = {};
    uint32_t stallionId_ = 450;
    uint32_t registryId_ = kNoAncestor;
    uint32_t abilityId_ = kAbilityNone;
    uint32_t nameWords_[2] = {0xFFFF, 0xFFFF};
    uint16_t ancestors_[kPedigreeSlots] = {};
    uint16_t lines_[kPedigreeSlots] = {};
    char name_[kNameBytes + 1] = {};
    int32_t mainWins_[4] = {-1, -1, -1, -1};
    uint8_t raceMarks[kNotableRaceCount + 1] = {};
    // The stallion standing in the sire slot when the model was loaded (450 none): a re-save
    // counts a son at stud only when the sire changed.
    uint32_t savedSireStallion_ = 450;
    bool isNew = false;
    bool modified = false;
};

// Random values for a speed or stamina grade (SpeedGrade, StaminaGrade: database/storage/display_names.h)
// and for a rating level (0 high, 1 middle, 2 low).
int32_t RandomSpeedForGrade(uint32_t grade);
int32_t RandomStaminaForGrade(uint32_t grade);
int32_t RandomRatingForLevel(uint32_t level);
