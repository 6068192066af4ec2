// The player's automatic matings at the end of May and of June.
#include "breeding/auto_mating.h"

void RunAutoMating(int type) {
    // Least form: no mating starts.
    (void)type;
}
