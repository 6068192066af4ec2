// The chronicle: the game's history book of dated one-line entries, the one-time flags that keep
// each milestone to a single entry, the owners' milestone marks, the noted stallions and
// broodmares, the sire-line extinction marks, the career-earnings record and the 45 formatters
// through which the rest of the game writes its entries.
#pragma once

#include <cstdint>

constexpr uint32_t kChronicleBytes = 57628;
constexpr uint32_t kChronicleEntries = 800;
constexpr uint32_t kChronicleEntryBytes = 70;
constexpr uint32_t kChronicleTextBytes = 66;   // longest entry text, without its terminator
constexpr uint32_t kChronicleOwnerMarks = 48;  // owner ids 0-47 have marks
constexpr uint32_t kChronicleOwnerNameBytes = 16;   // longest kept owner name, without terminator
constexpr uint32_t kChronicleNotedHorses = 20;      // records of each noted-horse list
constexpr uint32_t kChronicleSireLines = 100;       // sire lines 0-99 have extinction marks
constexpr uint32_t kChronicleStartingEarningsRecord = 102400;

// The whole block, an owner's milestone record (id, name, marks) and a record of either noted-horse
// list (coded name, flags); the block's parts are arrays of these.
using ChronicleLog = uint8_t[kChronicleBytes];
using OwnerMilestoneRecord = uint8_t[20];
using NotedHorseRecord = uint8_t[16];

// Offsets of the parts of the block (the block is the save format).
constexpr uint32_t kChronicleOwnerMarksOffset = 56000;
constexpr uint32_t kChronicleSireRecordsOffset = 56960;
constexpr uint32_t kChronicleMareRecordsOffset = 57280;
constexpr uint32_t kChronicleEarningsOffset = 57600;
constexpr uint32_t kChronicleHolderNameOffset = 57604;
constexpr uint32_t kChronicleFlagsOffset = 57624;

// ---- The block --------------------------------------------------------------------------------------
// Takes the block (FatalOutOfMemory when there is none).
void AllocChronicle();
void FreeChronicle();
int IsChronicleAllocated();
// The block of a new game: no entries, flags or marks, the starting earnings record.
// ResetChronicle (chronicle_census.h) also marks the lines already extinct.
void ClearChronicle();
// Replaces the whole block with 57,628 bytes from a save. The bytes come from a file, so every
// text field is made to end inside its field; nothing else is changed or recomputed.
void LoadChronicle(const void* source);
void* StoreChronicle(void* destination);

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
// Advances the owner's marks by one level; the first time it also keeps the owner's id and the
// name given. A name longer than 16 bytes is kept cut to 16 bytes on a character boundary. The
// form that reads the owner's own name is owner.h's NoteOwnerMilestone(owner).
void NoteOwnerMilestone(uint32_t owner, const char* ownerName);
// The owner's record becomes empty (owner 238, no name, no marks).
void ClearOwnerMilestones(uint32_t owner);
// The name kept in the owner's record ("" before the first mark and for ids of 48 and above).
const char* GetOwnerMilestoneName(uint32_t owner);

inline int IsOwnerChronicleMark1(uint32_t owner) { return IsOwnerMilestoneNoted(owner, 1); }
inline int IsOwnerChronicleMark2(uint32_t owner) { return IsOwnerMilestoneNoted(owner, 2); }
inline int IsOwnerChronicleMark3(uint32_t owner) { return IsOwnerMilestoneNoted(owner, 3); }

// ---- Noted horses -----------------------------------------------------------------------------------
// Stallions with five or more sons at stud and notable broodmares, kept by their registry names;
// chronicle_census.h notes them by id.
void NoteSireOfSiresName(const char* name);
int IsSireOfSiresNameNoted(const char* name);
int AreSireOfSiresRecordsFull();
void NoteNotableBroodmareName(const char* name);
int IsNotableBroodmareNameNoted(const char* name);
int AreNotableBroodmareRecordsFull();

// Sire lines 0-99 reported as extinct.
int IsSireLineExtinctNoted(uint32_t line);
void NoteSireLineExtinct(uint32_t line);

// ---- Career-earnings record -------------------------------------------------------------------------
uint32_t GetEarningsRecord();
void SetEarningsRecord(uint32_t value);
// The holder's name in Shift-JIS, in a static buffer valid until the next call.
const char* GetEarningsRecordHolderName();
// The holder's name (chronicle_census.h sets it from a racehorse id).
void SetEarningsRecordHolderName(const char* name);

// ---- Formatters: each fetches its message, formats it with its values and appends it ----------------
// Texts are formatted into a bounded buffer, so names of any length (they may come from other
// players' owner files) cannot run past it; a result of 67 bytes or more is dropped.
void LogChronicle34000();   // the player's first big grade-one win of the story
void LogChronicle34001();   // ... the same abroad
void LogChronicle34002();   // ... the international series
void LogChronicle34003();   // the player's 100th win
void LogChronicle34004();   // every 1000th win of the player (the count / 1000 is the value)
void LogChronicle34005(const char* racecourse, const char* race, uint32_t odds);   // a big hit
void LogChronicle34006(const char* horse);   // a player's horse's first win
void LogChronicle34007(const char* horse);   // first grade-one win
void LogChronicle34008(const char* horse);   // first graded win abroad
void LogChronicle34009(const char* horse);   // the triple crown
void LogChronicle34010(const char* horse);   // the fillies' triple crown
void LogChronicle34011(const char* horse);   // the American series
void LogChronicle34012(const char* horse);   // the European series
void LogChronicle34013(const char* horse);   // the bonus series of weekly event 86
void LogChronicle34014(const char* broodmare);   // a notable broodmare
// A new career-earnings record; category 1 for a player's horse, else 2.
void LogChronicle34015(const char* ownerText, const char* horse, uint32_t category);
// A record time: the distance is written "%dｍ" and the surface "芝" (turf non-zero) or "ダ".
void LogChronicle34016(const char* horse, const char* racecourse, int turf, uint32_t distance,
                       const char* timeText, uint32_t category);
void LogChronicle34017(const char* horse);                        // the player among the top owners
void LogChronicle34018(const char* clubAlias, const char* horse); // the partner club likewise
void LogChronicle34020(const char* ranch);   // a white foal born at the player's ranch
void LogChronicle34021(const char* ranch);   // the first foal of the player's ranch
void LogChronicle34022(const char* ranch);   // the player's ranch among the top breeders
void LogChronicle34023(const char* stallion);   // the leading sire stands at the player's ranch
void LogChronicle34024(const char* horse);      // the horse of the year is the player's
void LogChronicle34025(const char* horse, const char* title);   // the hall of honour
void LogChronicle34026(const char* stallion);   // a sire of five sons at stud
void LogChronicle34027(const char* jockey, uint32_t wins);   // a jockey's year of 200 wins
void LogChronicle34028(const char* stallion);   // a new sire line
void LogChronicle34029(const char* sireLine);   // a sire line died out
void LogChronicle34030();   // the funds pass 1,000,000
void LogChronicle34031();   // the funds pass 10,000,000
void LogChronicle34032();   // the player's reputation passes 5,000
void LogChronicle34033();   // ... 10,000
void LogChronicle34034();   // ... 30,000
void LogChronicle34035(const char* clubAlias);   // the partner club is founded
void LogChronicle34036(const char* ownerName);   // an owner's first rating mark
void LogChronicle34037(const char* ownerName);   // the second
void LogChronicle34038(const char* ownerName);   // the third
void LogChronicle34039(const char* youngHorse, const char* priceText);   // a dear buy at a sale
void LogChronicle34040(const char* broodmare, const char* priceText);    // a dear mare at the sale
// A young horse bought from its owner: the price is written "%k" here.
void LogChronicle34041(const char* youngHorse, uint32_t price, const char* sellerText);
void LogChronicle34042(const char* broodmare, const char* priceText, const char* ranch);
void LogChronicle34043(const char* town, const char* ranch);         // the player's ranch set up
void LogChronicle34044(const char* ranch, const char* facility);     // a facility introduced
void LogChronicle34045(const char* ranch, const char* facility);     // a facility expanded
