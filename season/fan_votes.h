// The fan votes for the two grand-prix races.
#pragma once

// The fan vote for the June grand-prix race.
void RunFanVoteJune();
// The fan vote for the December grand-prix race.
void RunFanVoteDecember();
