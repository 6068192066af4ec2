// The weekly construction at the player's ranch: an order placed in the facility window is put
// on its site, counted down week by week and applied when its weeks are used up.
#pragma once

// Moves the facility work of the player's ranch on by one week (the first step of every weekly
// turn).
void ProgressFacilityWork();
