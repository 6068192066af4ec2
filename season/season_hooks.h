// What season/ answers for the layers below it.
#pragma once

// Installs the season's entries of the tables' hook table (the next-race choice when a race plan
// runs out and after a computer-run horse's race) and of the windows' (the ranch manager's remarks
// on a stallion in the year-end activities).
void InstallSeasonHooks();
