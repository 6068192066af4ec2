// The talks of a visit to a trainer (category 7) or a ranch (category 8): each condition first
// asks that no talk has played on this visit yet and each action that plays marks one, so the
// first slot that holds is the one talk of the visit; the last slot of each table always holds.
#pragma once

#include <cstdint>

#include "events/event_manager.h"

inline constexpr uint32_t kTrainerVisitEventCount = 9;
inline constexpr uint32_t kRanchVisitEventCount = 8;
extern const EventFunction kTrainerVisitEventConditions[kTrainerVisitEventCount];
extern const EventFunction kTrainerVisitEventActions[kTrainerVisitEventCount];
extern const EventFunction kRanchVisitEventConditions[kRanchVisitEventCount];
extern const EventFunction kRanchVisitEventActions[kRanchVisitEventCount];

// The query filter of the trainer talks: a horse of the player.
uint32_t FilterPlayerHorse(uint32_t horse);
// 10 minus earnings times age code, in unsigned 32-bit arithmetic: a product above 10 wraps to a
// large value, so an older earner outranks a young one.
uint32_t TrainerTalkHorseScore(uint32_t horse);

// A racing grade-one winner bred at the ranch that won a grade-one race last week (the earliest
// race on the calendar); false when none.
bool FindRanchGradeOneWinner(uint32_t ranch, uint16_t* horse);
// The home ranch with the highest prize money.
uint32_t FindLeadingRanch();
// The winner of last week's earliest grade-one race whose sire stands at the ranch.
bool FindStationSireWinner(uint32_t ranch, uint16_t* horse);
// The leading home sire by main-circuit progeny earnings, when he stands at the ranch.
bool FindLeadingSireAtRanch(uint32_t ranch, uint16_t* stallion);
// Query filters of the ranch talks.
uint32_t IsPlayerHorseBredAtVisitedRanch(uint32_t horse);
uint32_t IsLaidUpHorse(uint32_t horse);
uint32_t IsFastYoungHorse(uint32_t youngHorse);
// Counts each ranch already related to the player and keeps the unrelated ones that stand a
// stallion; the count starts again with ResetUnrelatedRanchCount.
uint32_t IsUnrelatedStallionRanch(uint32_t ranch);
void ResetUnrelatedRanchCount();
uint32_t GetRelatedRanchCount();

int TrainerVisitEventCond000();
int TrainerVisitEventAction000();
int TrainerVisitEventCond001();
int TrainerVisitEventAction001();
int TrainerVisitEventCond002();
int TrainerVisitEventAction002();
int TrainerVisitEventCond003();
int TrainerVisitEventAction003();
int TrainerVisitEventCond004();
int TrainerVisitEventAction004();
int TrainerVisitEventCond005();
int TrainerVisitEventAction005();
int TrainerVisitEventCond006();
int TrainerVisitEventAction006();
int TrainerVisitEventCond007();
int TrainerVisitEventAction007();
int TrainerVisitEventCond008();
int TrainerVisitEventAction008();
int RanchVisitEventCond000();
int RanchVisitEventAction000();
int RanchVisitEventCond001();
int RanchVisitEventAction001();
int RanchVisitEventCond002();
int RanchVisitEventAction002();
int RanchVisitEventCond003();
int RanchVisitEventAction003();
int RanchVisitEventCond004();
int RanchVisitEventAction004();
int RanchVisitEventCond005();
int RanchVisitEventAction005();
int RanchVisitEventCond006();
int RanchVisitEventAction006();
int RanchVisitEventCond007();
int RanchVisitEventAction007();
