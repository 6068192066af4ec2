// The four save slots: choosing one to save into or to load from.
#pragma once

// Asks for a slot with the given speaker and loads it: 0 when a game was loaded, any other value
// when the player cancelled or the load failed.
int AskLoadSlot(int speaker);
