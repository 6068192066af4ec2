// The four save slots of nine part files each: their layouts, the writing and reading of a whole
// game, and the save and load dialogues.
#pragma once

#include <cstdint>

constexpr int kSaveSlotCount = 4;
constexpr int kSavePartCount = 9;
// Every part file starts with a plain description, then the checksum and seed of its save block.
constexpr uint32_t kSaveDescriptionBytes = 37;
constexpr uint32_t kSavePartHeaderBytes = kSaveDescriptionBytes + 4;
constexpr uint32_t kSaveMagicBytes = 14;
// The description of a slot whose part A cannot be opened, and what the slot menu shows for it.
inline constexpr const char kNoDataDescription[] = "ＮＯ  ＤＡＴＡ";
inline constexpr const char kEmptySlotLabel[] = "データなし";
// The description of a slot whose last save could be neither finished nor undone.
inline constexpr const char kDamagedSlotDescription[] = "破損データ";
// The plain length n of each part (the file holds n + 41 bytes), the bytes of the result block and
// of the face pictures each part carries, and where in those blocks its share starts.
extern const uint32_t kSavePartPlainBytes[kSavePartCount];
extern const uint32_t kSavePartResultBytes[kSavePartCount];
extern const uint32_t kSavePartResultOffsets[kSavePartCount];
extern const uint32_t kSavePartFaceBytes[kSavePartCount];
extern const uint32_t kSavePartFaceOffsets[kSavePartCount];

// "SAVEDATA\SVDATA<slot 1-4><part A-I>.RZQ"; one shared buffer, valid until the next call.
const char* SaveFileName(int slot, int part);
// The description in part A (at most 37 bytes, always terminated), "ＮＯ  ＤＡＴＡ" when part A
// cannot be opened, or "破損データ" when a save cut short in the slot can be neither finished nor
// undone. One shared buffer, valid until the next call.
const char* ReadSlotDescription(int slot);
// The description of the running game: year, month, week and the player's owner name, zero-filled
// to 37 bytes.
void FormatSaveDescription(char (&description)[kSaveDescriptionBytes]);
// The slot menu (the slots' descriptions, an empty slot's as kEmptySlotLabel); 0-3, or a value
// above 3 when cancelled.
int ChooseSaveSlot();
// Whether all nine part files exist with exactly their sizes.
bool IsSlotComplete(int slot);

// Writes all nine parts; 1 on success. The parts go to flushed temporary files first and replace
// the slot's files under a commit record only when all nine were written whole: on failure the
// slot keeps its old save, and a crash or power cut leaves the old save or the new one.
int SaveGame(int slot);
// Reads and checks all nine parts (size, magic, checksum, and that all nine come from one save)
// before anything is installed; then installs them, continues the random generator from the save
// stamp and passes the sound switches on. 0, with the running game untouched, when any part fails.
int LoadGame(int slot);
// Finishes or undoes the save a crash cut short in any slot, and clears what a save left behind.
// Run at start-up; every read of a slot settles its own slot first as well.
void FinishSaveCommits();

// The save dialogue: true when it saved, false when cancelled or the save failed.
bool AskSaveSlot();
// The load dialogue with a speaker (974: the current secretary): 0 when a game was loaded, 1 when
// cancelled, 2 when the load failed.
int AskLoadSlot(uint32_t speaker);

// One part each, 1 on success: a reader checks and installs its part.
int LoadSavePartA(int slot);
int LoadSavePartsBToG(int slot);
int LoadSavePartH(int slot);
int LoadSavePartI(int slot);

// Whether the part file is in the older layout without description (a save block of n + 4 bytes
// that decodes with a matching checksum and starts with the part's magic).
bool IsOldSavePart(int slot, int part);
// Whether none of the slot's nine parts is in the older layout.
bool HasNoOldSaveParts(int slot);
