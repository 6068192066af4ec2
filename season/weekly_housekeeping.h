// The weekly housekeeping between the command phase and the first race day: automatic matings,
// dated race rights, races with too few runners, win-milestone marks and notable-horse flags.
#pragma once

// The whole housekeeping in its fixed order.
void RunWeeklyHousekeeping();
// The player's automatic matings in the last weeks of May (type 4) and June (type 5).
void RunAutoMatingWeeks();
// Empties the race-right lists whose target races fall in this week (also from the owner-versus
// weeks).
void RunThisWeekRaceHandlers();
// This week's races with fewer than 5 entries do not take place: their horses are planned anew.
void CancelSmallFieldRaces();
// The win-milestone marks of the home owners and of the active home main jockeys are cleared.
void UpdateOwnersWeekly();
void UpdateJockeysWeekly();
