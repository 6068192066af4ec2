// What info/ answers for the layers below it.
#pragma once

// Installs the windows' entries of the tables' hook table: the short word to the player is a talk
// of special person 0 through the dialogue in use. Puts the program's own windows in as the
// dialogue in use where no scope put another. Tells the layout check the faults known and accepted
// in the information windows.
void InstallInfoHooks();
