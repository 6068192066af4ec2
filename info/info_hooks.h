// What info/ answers for the layers below it.
#pragma once

// Installs the windows' entries of the tables' hook table: the short word to the player is a talk
// of special person 0 through the dialogue in use.
void InstallInfoHooks();
