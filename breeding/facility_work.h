// The building and refitting of the player's ranch facilities.
#pragma once

// Moves the facility work of the player's ranch on by one week.
void ProgressFacilityWork();
