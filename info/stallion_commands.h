// The commands of the stallion information window: a ranch person's remark on the stallion, the
// sale of one of the player's stallions to another ranch, and the question whether to mate the
// player's broodmare with it. All talk goes through the dialogue in use.
#pragma once

#include <cstdint>

// The messages of the commands.
constexpr uint32_t kTooOldToSell = 2171;
constexpr uint32_t kOnlyStallionWarning = 2172;
constexpr uint32_t kTopStallionWarning = 2173;
constexpr uint32_t kYoungStallionWarning = 2174;
constexpr uint32_t kSalePriceQuestion = 2175;
constexpr uint32_t kSaleRefused = 2176;
constexpr uint32_t kSaleDone = 2177;
constexpr uint32_t kRemarkDuringSale = 3088;
constexpr uint32_t kStallionRemarkMessage = 57000;
constexpr uint32_t kStallionAbroadRemarkMessage = 57052;

// The sire-line share of the stallion's line in its region, counted now.
uint32_t GetStallionLineShare(uint32_t stallion);

// The four values of the remark (message registers 0-3).
uint32_t StallionRemarkValue0(uint32_t stallion);
uint32_t StallionRemarkValue1(uint32_t stallion);
uint32_t StallionRemarkValue2(uint32_t stallion);
uint32_t StallionRemarkValue3(uint32_t stallion);

// The remark command: one remark, by the activity under way.
void ShowStallionRemarks(uint32_t stallion);

// The stallion judged by the move command and the count of the player's stallions of a higher fee,
// both set anew by every move; the reset puts the stallion to none.
void ResetMoveCandidate();
// The move command: sells the player's stallion to another ranch when the player agrees to every
// question; 1 when it was sold.
int32_t MoveStallionAction(uint32_t stallion);

// The mating command: nonzero when the player agrees to mate his broodmare with the stallion.
int32_t ConfirmMatingCommand(uint32_t stallion);
// After each page of the mating view: the ranch manager's comment on the planned mating, or the
// refusal the check gave.
void ShowMatingComment(uint32_t stallion, uint32_t broodmare);
