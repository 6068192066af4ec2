// The talks of a visit to an owner (category 9): the founding offer of the partner club by the
// owner who invited the player, and the owner's talk held on every other visit. The talk keeps a
// thread over the week (the previous owner, a topic and a stage in the game state): a talk on the
// same topic as the week's previous one goes a stage further and usually earns more goodwill.
#pragma once

#include <cstdint>

#include "events/event_manager.h"

inline constexpr uint32_t kOwnerVisitEventCount = 2;
extern const EventFunction kOwnerVisitEventConditions[kOwnerVisitEventCount];
extern const EventFunction kOwnerVisitEventActions[kOwnerVisitEventCount];

int OwnerVisitEventCond000();
int OwnerVisitEventAction000();
int OwnerVisitEventCond001();
int OwnerVisitEventAction001();

// The owner's talk: a greeting and one message of the pickers below.
void TalkOwnerNews(uint32_t owner);

// The pickers: a message id, -1 where nothing applies (the small talk always has one).
int32_t PickSeasonTopic(uint32_t owner);
int32_t PickOwnerOpinion(uint32_t owner);
int32_t PickSmallTalk(uint32_t owner);

// The topics; each leaves its message context and the thread behind.
int32_t TalkFanVote(uint16_t code, uint32_t owner, uint32_t rating);
int32_t TalkSpringRaceEntry(uint32_t owner, uint32_t rating);
int32_t TalkYoungHorsePolicy(uint32_t owner, uint32_t rating);
int32_t TalkSaleFoals(uint32_t owner, uint32_t rating);
int32_t TalkRanchYoungHorses(uint32_t owner);
int32_t TalkSeasonWinners(uint32_t owner);
int32_t TalkSeriesLeader(uint32_t owner, uint32_t rating);
int32_t PickRaceTalk(uint32_t owner, uint32_t rating);
int32_t TalkOwnerHorseResult(uint32_t owner, uint32_t rating, uint32_t horse, uint16_t code);
int32_t TalkPlayerHorseResult(uint32_t owner, uint32_t rating, uint32_t horse, uint16_t code, uint32_t ownerWins);
int32_t TalkPlayerHorseBeaten(uint32_t owner, uint32_t rating, uint32_t horse, uint16_t code);
int32_t TalkSharedRace(uint32_t owner, uint32_t rating, uint32_t playerHorse, uint32_t ownerHorse, uint16_t code);

// The owner's goodwill grows by the gain; the thread takes the topic and goes a stage further, or
// starts again with reset.
void AdvanceOwnerThread(uint32_t owner, uint32_t gain, uint32_t topic, int reset);
// At least three of parameters 17-23 low (3 or less) for both the player and the owner, or high
// (7 or more) for both.
bool SharesOwnerTastes(uint32_t owner);

// The small talk's findings.
bool HasTwoWinnersLastWeek();
bool OwnerRanWithoutWin(uint32_t owner);
// 0: the owner has won one of this week's big races before, 1: the player has, 2: neither (race
// the last of them), 3: no big race this week.
uint32_t CheckBigRaceHistory(uint32_t owner, uint32_t* race);
uint32_t PickHorseRacingThisWeek(uint32_t owner);
uint32_t PickHonourRecord();
uint32_t FirstHonourWin(uint32_t record);
uint32_t PickOwnerYoungHorse(uint32_t owner);
