// The trophy room: the cups the player's horses have won.
#pragma once

// Returns when the room is closed.
void RunTrophyRoom();
