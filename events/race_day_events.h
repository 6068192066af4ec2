// The race weekend's events: the pre-race greetings and remarks (category 3), the race-day question
// which away and regional races to watch (category 4) and the after-race scenes (category 5), with
// the race facts and owner choices they share.
#pragma once

#include <cstdint>

#include "events/event_manager.h"

inline constexpr uint32_t kRaceFactRunners = 18;
inline constexpr uint32_t kPreRaceEventCount = 10;
inline constexpr uint32_t kRaceDayEventCount = 1;
inline constexpr uint32_t kAfterRaceEventCount = 24;

// The race in progress as the events read it. The race engine fills it through the events' hook
// table (EventHooks::readRaceFacts); without the hook nobody runs and nothing is watched.
struct RaceEventFacts {
    uint32_t runnerCount = 0;                     // at most 18
    uint32_t playerRunner = kRaceFactRunners;     // below the runner count when the player runs
    uint32_t playerHorse = 10000;                 // the player's runner's horse, 10000 none
    uint16_t horse[kRaceFactRunners] = {};        // the racehorse of each runner
    uint8_t popularityRank[kRaceFactRunners] = {};   // 0 the favourite
    uint8_t popularityOrder[kRaceFactRunners] = {};  // the runner at each popularity position
    uint8_t finishOrder[kRaceFactRunners] = {};      // the runner at each place
    uint8_t finishPlace[kRaceFactRunners] = {};      // the place of each runner, 0 the winner
    uint8_t playerOwned[kRaceFactRunners] = {};      // the runner's player-owned flag
    uint32_t raceClass = 0;                       // 6 GIII, 7 GII, 8 GI
    uint32_t meetingType = 0;                     // 0-2 home, 3-4 overseas circuits, 5 regional
    uint16_t raceId = 0;
    uint16_t raceCode = 0xFFFF;
    uint32_t racecourse = 68;
    uint16_t raceFlags = 0;                       // bit 6: the race is shown
    uint32_t chosenCourse = 68;                   // the racecourse the player attends
    bool selectedMarked = false;                  // the selected home race carries the watch mark
};

// The facts of the race in progress, read through the hook; while a hold lives, read once and kept.
RaceEventFacts ReadRaceEventFacts();

// Keeps the race facts over a run of conditions: the first read goes through the hook and the
// others of the run get the same facts. Conditions only read the race in progress, so only an
// action can change it between them: every action runs under a release, which drops the kept
// facts and reads afresh inside the action. The last hold to end drops them too.
class RaceFactsHold {
public:
    RaceFactsHold();
    ~RaceFactsHold();
    RaceFactsHold(const RaceFactsHold&) = delete;
    RaceFactsHold& operator=(const RaceFactsHold&) = delete;
};
class RaceFactsRelease {
public:
    RaceFactsRelease();
    ~RaceFactsRelease();
    RaceFactsRelease(const RaceFactsRelease&) = delete;
    RaceFactsRelease& operator=(const RaceFactsRelease&) = delete;

private:
    int holds_;
};

// ---- Shared tests and owner choices ------------------------------------------------------------------

inline constexpr uint16_t kOwnerListEnd = 238;
extern const uint16_t RaceGreetingOwnersAny[];
extern const uint16_t RaceGreetingOwnersGraded[];
extern const uint16_t RaceGreetingOwnersGradeOne[];

bool IsPlayerAtRace();
bool IsRaceWatched();
// One of the five owners kept out of chance greetings while their rating is below 20.
bool IsGreetingExcludedOwner(uint32_t owner);
// Raises the owner's rating and gives the owner's unmet main-table trainers rating 1.
void GreetOwner(uint32_t owner, uint32_t amount);
// The list's first owner not met yet by score (a runner here, the home affiliation, a low
// reputation); 238 for none. hasRunner tells whether any candidate has a runner in the race.
uint32_t PickPreRaceOwner(const uint16_t* list, bool* hasRunner);
// Sets the message context for the owner's pre-race talk; runner gets the owner's best-fancied
// runner (18 none). The owner's speaker.
int32_t PreparePreRaceOwnerTalk(uint32_t owner, uint32_t* runner);
// Lists the player's entries of today's races of meeting type 3 (group 0), 4 (1), 5 (2) or all
// three (3) and fills event slots 0, 1, 11, 12, 14 and 15 with the best two; false for none.
bool CollectPlayerEntries(uint32_t group);
uint32_t FindPlayerEntryHorse(uint32_t entrySlot);
// Class, then first prize: flag 0 answers a below b, flag 1 b below a.
bool CompareRaceClassPrize(int flag, uint32_t a, uint32_t b);
// The race-day question for meeting type 3 + k.
void AskWatchMeetingType(uint32_t k);

uint32_t PickAfterRaceOwner();
bool IsAfterRaceOwnerCandidate(uint32_t owner);
int32_t PrepareAfterRaceOwnerTalk(uint32_t owner, uint32_t* runner);
uint32_t PickGreetingOwner(const uint16_t* list);
void ShowOwnerCongratulation(uint32_t owner);
bool IsHomeMeetingOrOwnerRuns(uint32_t owner, uint32_t meetingType);
// The player's and the owner's first placed runners (18 none) in the message context.
int32_t FindPlacedRunners(uint32_t owner, uint32_t* playerRunner, uint32_t* ownerRunner);
uint32_t FindWinnerSibling(uint32_t runnerA, uint32_t runnerB);
bool IsWinnerSiblingCandidate(uint32_t horse);

// ---- The tables ---------------------------------------------------------------------------------------

extern const EventFunction kPreRaceEventConditions[kPreRaceEventCount];
extern const EventFunction kPreRaceEventActions[kPreRaceEventCount];
extern const EventFunction kRaceDayEventConditions[kRaceDayEventCount];
extern const EventFunction kRaceDayEventActions[kRaceDayEventCount];
extern const EventFunction kAfterRaceEventConditions[kAfterRaceEventCount];
extern const EventFunction kAfterRaceEventActions[kAfterRaceEventCount];
