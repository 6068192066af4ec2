// The player's ranch at the start of a game: its town, its layout and its name.
#pragma once

// Asks for the town, the layout and the name and founds ranch 41 for owner 56.
void SetUpPlayerRanch();
