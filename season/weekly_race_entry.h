// The weekly race entry: the work arrays of one run, the horses' entry requests and their keys,
// the player's confirmation, the category rules and the filling of every race of the week.
#pragma once

#include <cstdint>

#include "database/entities/jockey.h"
#include "database/entities/race_entry.h"
#include "database/entities/racehorse.h"
#include "gamekit/dialog_window.h"

inline constexpr uint32_t kEntryRequestCapacity = kRacehorseCount;   // one request a racehorse
inline constexpr uint32_t kJockeyCandidates = 5;
inline constexpr uint32_t kPlayerRunnerCap = 36;
inline constexpr uint32_t kRegionUndecided = 8;
// Bits 0-19 of an entry key: a horse's standing in its race.
inline constexpr uint32_t kStandingMask = 0xFFFFF;
inline constexpr uint32_t kStandingFirst = 0xFFFFF;   // always stands first
inline constexpr uint32_t kStandingFlag = 0x80000;    // bit 19

// Everything one entry run (the weekly one, or next week's trial) works on. Requests are indexed
// by their position in the list; jockey assignments, candidates and counts by racehorse id.
struct EntryWork {
    uint32_t count = 0;
    uint16_t horses[kEntryRequestCapacity + 1];   // ends with kRacehorseNone
    uint32_t keys[kEntryRequestCapacity];
    uint32_t ratings[kEntryRequestCapacity];
    uint16_t assignedJockey[kRacehorseCount];     // 400 = none
    uint16_t candidates[kRacehorseCount][kJockeyCandidates];
    uint32_t candidateCount[kRacehorseCount];
    uint8_t regions[kJockeyCount][3];             // working riding regions per day index
    uint8_t marks[kJockeyCount][kEntrySlotCount]; // jockey rides in that entry slot
    uint8_t playerRaceFlags[kEntrySlotCount];     // one of the player's horses asks for the race
    uint32_t dayCounters[2][3];                   // (Saturday or Sunday, region 0-2)
    uint32_t capacity = 60;
};

// Takes the work object of one run from the work heap, cleared wherever a run may read before it
// writes, and makes it the current one for the run's steps; gives it back at the end. When the heap has no room the run has no work object
// (ok() false) and its steps do nothing.
class EntryRun {
public:
    EntryRun();
    ~EntryRun();
    EntryRun(const EntryRun&) = delete;
    EntryRun& operator=(const EntryRun&) = delete;
    bool ok() const { return work_ != nullptr; }
    EntryWork* work() const { return work_; }

private:
    void* block_ = nullptr;
    EntryWork* work_ = nullptr;
    EntryWork* previous_ = nullptr;
};

// The work object of the run in progress; null outside a run.
EntryWork* CurrentEntryWork();

// The registration's progress panel: "出走登録中" in a plain framed panel at the middle of the
// screen, prepared hidden and shown while the player's secretary talks over the registration.
class RaceEntryProgressPanel : public FramedPanel {
public:
    void Paint() override;
    void Prepare();
};

// ---- Keys ------------------------------------------------------------------------------------------
// grade in bits 28-31, entry slot in 20-27, the priority flag in 19 and the value in 0-18 (a
// value wider than the standing field is cut to it).
uint32_t MakeEntryKey(uint32_t grade, uint32_t slot, uint32_t flag, uint32_t value);
inline uint32_t GetEntryKeySlot(uint32_t key) { return (key >> 20) & 0xFF; }
inline uint32_t GetEntryKeyStanding(uint32_t key) { return key & kStandingMask; }
// The order of the player's runners on the entry screen, from his horse's next race (bits 0-7
// are left for the caller's entry slot).
uint32_t PlayerRunnerOrder(uint16_t code);

// ---- The weekly step --------------------------------------------------------------------------------
void RunWeeklyRaceEntry();
// The per-horse test and key; returns 1 when the horse asked to be entered (a find callback).
uint32_t MakeEntryRequest(uint32_t horse);
// Stores a request in the current run; false when there is no run, the list is full or the race
// has no entry slot this week.
bool AddEntryRequest(uint32_t horse, uint32_t race, uint32_t key, uint32_t slot);
void RegisterRaceEntries();
// True when any of the player's horses stays entered.
bool ConfirmPlayerRunners();
void RefusePlayerRunner(uint32_t horse, uint32_t race);

// ---- Category rules ---------------------------------------------------------------------------------
// Each works on the run of requests of one race that starts at horses[0]/keys[0] (ended by another
// slot's request or an id of 10000 or more), rewrites bits 0-19 of the keys and re-sorts the run,
// largest first. They serve the registration and, on a copy, the entry screen.
void LimitHomeHorsesInRegionalRace(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys);
void RankFixedSlotB(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys);
void RankFixedSlotC(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys);
void RankFixedSlotA(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys);
void LimitForeignBredTrialA(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys);
void LimitForeignBredTrialB(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys);
// The rules of one race in the registration's order: the first matching ranking, then the trial
// gate.
void ApplyRaceEntryRules(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys);
// The length of the run of one slot's requests starting at horses[0].
uint32_t CountRaceRequests(uint32_t slot, const uint16_t* horses, const uint32_t* keys);
