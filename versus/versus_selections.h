// The owner-versus start selections: the participants of each selection, the snake order of the
// pickers, the broodmare, mating and young-horse selections with their candidates and scores, and
// the participants' own limits on young horses.
#pragma once

#include <cstdint>

// The next participant to pick in snake order after `current` picked, or -1 when every quota is
// met. `forward` is the direction, turned at either end (where the end participant picks again);
// participants whose quota is met are passed over.
int32_t SnakeNextPicker(int32_t current, bool& forward, const uint32_t* quota, const uint32_t* picked, uint32_t count);
// True when a young horse of `speed` is faster than an owner of parameter value `p` would buy.
bool ExceedsOwnerSpeedCap(uint32_t speed, uint32_t p);

// The participants (owners 40-47) whose share `share` of their ten places is not zero, shuffled;
// returns how many (at most 8).
uint32_t VersusParticipantsOfShare(uint32_t share, uint16_t* out);

// A broodmare that went to a participant or whose foal a participant bought is marked for the rest
// of the game: her yearlings leave the selections and her two-year-olds the racehorse stock.
void ClearVersusDamMarks();
void MarkVersusDam(uint32_t mare);
bool IsVersusDamMarked(uint32_t mare);

// The broodmare scores of the selection.
uint32_t BroodmareQuality(uint32_t mare);
int32_t OwnerMareScore(uint32_t owner, uint32_t mare, int32_t share);
int32_t OwnerMarePreference(uint32_t owner, uint32_t mare);

// The two selections are named as the picker lists' entry functions are; they stay apart by
// their namespace.
namespace versus_selection {
// 1 when the broodmare selection ran, 0 when nobody takes part.
int SelectBroodmares(const uint16_t* participants, uint32_t count, const uint16_t* mares, uint32_t mareCount);
// One young-horse selection (share 1 private purchases, 2 domestic auctions, 3 overseas auctions)
// over its candidates; returns the number of picks.
uint32_t SelectYoungHorses(uint32_t share, const uint16_t* participants, uint32_t count, const uint16_t* candidates,
                           uint32_t candidateCount);
}  // namespace versus_selection
// Every participant's broodmares get a stallion of the list.
void SelectMatings(const uint16_t* participants, uint32_t count, const uint16_t* stallions, uint32_t stallionCount);
// The young-horse selection of a share with its own participants and candidates.
uint32_t RunYoungHorseSelection(uint32_t share);
// The candidates of a share, in the order the selection lists them.
uint32_t PrepareYoungHorseCandidates(uint32_t share, uint16_t* out, uint32_t capacity);
