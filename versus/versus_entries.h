// The owner-versus weekly entries: every horse planned for a race of this week asks to be entered,
// gets a jockey and is registered up to the field size, with no horse of the player's to confirm.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"

// Request word: bits 24-31 the entry slot, bit 20 the priority flag, bits 0-19 the value. Bits
// 0-20 are the standing; a standing of 0 is a rejected request.
inline constexpr uint32_t kVersusRequestFlag = 0x100000u;
inline constexpr uint32_t kVersusStandingMask = 0x1FFFFFu;
inline constexpr uint32_t kVersusValueFirst = 0xFFFFFu;
inline constexpr uint32_t kVersusRequestCapacity = kRacehorseCount;   // one request a racehorse

// The whole step; false when the work heap could not give the week's tables (nothing is entered).
bool MakeVersusEntries();
void AssignVersusJockeyRegions();
// A racehorse query callback: 1 when the horse's request was added to the week's tables.
uint32_t CollectVersusEntryRequest(uint32_t horse);
uint32_t TryBookJockey(uint32_t jockey, uint32_t horse);

// The special orderings of one slot's run of requests (each re-sorts the run, largest first).
void RankRegionalRequests(uint16_t* horses, uint32_t* words, uint32_t n);
void RankGradedRequests(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n, int (*firstTest)(uint32_t));
// The fixed graded slots: A ranks by a grade-one level-2 win, B by any grade-one win.
void RankGradedRequestsA(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n);
void RankGradedRequestsB(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n);
void RankTrialRequestsA(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n);
void RankTrialRequestsB(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n);
