// The chronicle: the game's history book of dated one-line entries, the one-time flags that keep
// each milestone to a single entry, the owners' milestone marks and the career-earnings record.
#pragma once

#include <cstdint>

constexpr uint32_t kChronicleBytes = 57628;
constexpr uint32_t kChronicleEntries = 800;
constexpr uint32_t kChronicleEntryBytes = 70;
constexpr uint32_t kChronicleTextBytes = 66;   // longest entry text, without its terminator
constexpr uint32_t kChronicleOwnerMarks = 48;  // owner ids 0-47 have marks

// ---- The block --------------------------------------------------------------------------------------
// Takes the block (FatalOutOfMemory when there is none).
void AllocChronicle();
void FreeChronicle();
void LoadChronicle(const void* source);
void* StoreChronicle(void* destination);
// New-game state: an empty chronicle and the starting earnings record.
void ResetChronicle();

// ---- Entries ----------------------------------------------------------------------------------------
// Appends a dated entry of the current month; texts of 67 bytes or more are dropped, and a full
// chronicle drops its oldest entry to make room.
void AppendChronicleEntry(const char* text, uint32_t category);
uint32_t CountChronicleEntries();
// The record of an entry; an index of 800 or more gives record 0.
const uint8_t* GetChronicleEntry(uint32_t index);

// Readers of one entry record.
struct ChronicleEntry {
    static uint32_t GetYear(const uint8_t* record);
    static uint32_t GetMonth(const uint8_t* record);
    static const char* GetText(const uint8_t* record);
    static uint32_t GetCategory(const uint8_t* record);
    static int IsUsed(const uint8_t* record);
};

// ---- One-time flags (0-15) --------------------------------------------------------------------------
int IsChronicleFlagSet(uint32_t flag);
void SetChronicleFlag(uint32_t flag);

// ---- Owner milestone marks (owner ids 0-47) ---------------------------------------------------------
// Level 1-3 of the owner's marks.
int IsOwnerMilestoneNoted(uint32_t owner, uint32_t level);
// Advances the owner's marks by one level; the first time it also keeps the owner's id and name
// (a name longer than 16 bytes is not kept, and the record stays unregistered).
void NoteOwnerMilestone(uint32_t owner, const char* ownerName);
// The owner's record becomes empty (owner 238, no name, no marks).
void ClearOwnerMilestones(uint32_t owner);

inline int IsOwnerChronicleMark1(uint32_t owner) { return IsOwnerMilestoneNoted(owner, 1); }
inline int IsOwnerChronicleMark2(uint32_t owner) { return IsOwnerMilestoneNoted(owner, 2); }
inline int IsOwnerChronicleMark3(uint32_t owner) { return IsOwnerMilestoneNoted(owner, 3); }
inline void AdvanceOwnerChronicleMark(uint32_t owner, const char* ownerName) {
    NoteOwnerMilestone(owner, ownerName);
}
inline void ResetOwnerChronicleMark(uint32_t owner) { ClearOwnerMilestones(owner); }

// ---- Career-earnings record -------------------------------------------------------------------------
uint32_t GetEarningsRecord();
void SetEarningsRecord(uint32_t value);

// ---- Formatters: each fetches its message, formats it and appends it --------------------------------
void LogChronicle34003();   // the player's 100th win
void LogChronicle34004();   // every 1000th win of the player (the count / 1000 is the value)
void LogChronicle34030();   // the funds pass 1,000,000
void LogChronicle34031();   // the funds pass 10,000,000
void LogChronicle34032();   // the player's reputation passes 5,000
void LogChronicle34033();   // ... 10,000
void LogChronicle34034();   // ... 30,000
void LogChronicle34036(const char* ownerName);   // an owner's first rating mark
void LogChronicle34037(const char* ownerName);   // the second
void LogChronicle34038(const char* ownerName);   // the third
