// Every hook the lower layers ask through, answered by the layers that can: the program's entry
// installs them all before anything else runs.
#pragma once

// Media's, gamekit's and the season's answers to the tables and the race engine, the game's own
// (the automatic advance's progress screen, the main screen the season steps show) and the
// window events the toolkit hands to the edit field and the movie window.
void InstallGameHooks();
