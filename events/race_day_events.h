// The race weekend's events: the pre-race greetings and remarks (category 3), the race-day question
// which away and regional races to watch (category 4) and the after-race scenes (category 5), with
// the race facts and owner choices they share.
#pragma once

#include <cstdint>

#include "events/event_manager.h"

inline constexpr uint32_t kPreRaceEventCount = 10;
inline constexpr uint32_t kRaceDayEventCount = 1;
inline constexpr uint32_t kAfterRaceEventCount = 24;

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
uint32_t PreparePreRaceOwnerTalk(uint32_t owner, uint32_t* runner);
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
uint32_t PrepareAfterRaceOwnerTalk(uint32_t owner, uint32_t* runner);
uint32_t PickGreetingOwner(const uint16_t* list);
void ShowOwnerCongratulation(uint32_t owner);
bool IsHomeMeetingOrOwnerRuns(uint32_t owner, uint32_t meetingType);
// The player's and the owner's first placed runners (18 none) in the message context.
uint32_t FindPlacedRunners(uint32_t owner, uint32_t* playerRunner, uint32_t* ownerRunner);
uint32_t FindWinnerSibling(uint32_t runnerA, uint32_t runnerB);
bool IsWinnerSiblingCandidate(uint32_t horse);

// ---- The tables ---------------------------------------------------------------------------------------

extern const EventFunction kPreRaceEventConditions[kPreRaceEventCount];
extern const EventFunction kPreRaceEventActions[kPreRaceEventCount];
extern const EventFunction kRaceDayEventConditions[kRaceDayEventCount];
extern const EventFunction kRaceDayEventActions[kRaceDayEventCount];
extern const EventFunction kAfterRaceEventConditions[kAfterRaceEventCount];
extern const EventFunction kAfterRaceEventActions[kAfterRaceEventCount];
