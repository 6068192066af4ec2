// What follows a main-game race of a race day for the player: news of the player's runners, their
// next races and the payouts.
#pragma once

void ProcessMainGameRaceTitles();
