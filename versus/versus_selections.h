// The owner-versus start selections: the snake order of the pickers and the participants' own
// limits on young horses.
#pragma once

#include <cstdint>

// The next participant to pick in snake order after `current` picked, or -1 when every quota is
// met. `forward` is the direction, turned at either end (where the end participant picks again);
// participants whose quota is met are passed over.
int32_t SnakeNextPicker(int32_t current, bool& forward, const uint32_t* quota, const uint32_t* picked, uint32_t count);
// True when a young horse of `speed` is faster than an owner of parameter value `p` would buy.
bool ExceedsOwnerSpeedCap(uint32_t speed, uint32_t p);

// One young-horse selection (share 1 private purchases, 2 domestic auctions, 3 overseas auctions):
// the participants with places of that share pick in snake order; returns the number of picks.
uint32_t RunYoungHorseSelection(uint32_t share);
// The candidates of a share, in the order the selection lists them.
uint32_t PrepareYoungHorseCandidates(uint32_t share, uint16_t* out, uint32_t capacity);
