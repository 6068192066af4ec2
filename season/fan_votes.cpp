// The fan votes for the two grand-prix races.
#include "season/fan_votes.h"

void RunFanVoteJune() {
    // Least form: no vote is held.
}

void RunFanVoteDecember() {
    // Least form: no vote is held.
}
