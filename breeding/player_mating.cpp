// The player's mating months.
#include "breeding/player_mating.h"

void RunPlayerMatingMonth(uint32_t) {
    // Least form: the player's matings are not in yet; the month passes without them.
}
