// The automatic mating of the player's empty broodmares in the housekeeping of weeks 21 (May) and
// 25 (June): the secretary asks who chooses the stallions, and the ranch manager or the secretary
// books one for every such mare while the player's funds allow.
#pragma once

#include <cstdint>

inline constexpr int kDelegateManager = 0;
inline constexpr int kDelegateSecretary = 1;
inline constexpr int kNoDelegate = -1;

// The automatic mating of type 4 (May) or 5 (June).
void RunAutoMating(int type);
// The secretary's question and the choice of the delegate: 0 the ranch manager, 1 the secretary,
// -1 no mating.
int AskMatingDelegate(int type);
// Serves the mares (ended by 2310) with the delegate's two policies over the first `count`
// stallions, and where they find nothing with any affordable stallion.
void ApplyMatingDelegate(uint32_t count, const uint16_t* stallions, const uint16_t* mares, int delegate);

// The delegates' policies: (count, stallions, mare, the mare's side list) -> 1 when a stallion was
// booked. The manager evaluates the pairings and judges them by his policy; the secretary does not.
int DelegateManagerStrict(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide);
int DelegateManagerRelaxed(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide);
int DelegateSecretaryStrict(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide);
int DelegateSecretaryRelaxed(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide);
// The first affordable stallion with room of a shuffled copy of the list.
int PickAnyAffordable(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide);

// The player's funds exceed the stallion's fee by more than 3000.
bool IsStallionAffordable(uint32_t stallion);
// A stallion the player may send a mare to, by hand or by the automatic matings: any at home (the
// stud stations at home have light records), and one of an overseas ranch with a detailed record
// only when that ranch's relation with the player is 50 or more.
bool IsMatingCandidate(uint32_t stallion);
// Books the stallion for the player's mare; the player pays the fee of another ranch's stallion.
// A ranch person (below 102) may learn from the choice.
void BookPlayerMating(uint32_t stallion, uint32_t mare, uint32_t person);
