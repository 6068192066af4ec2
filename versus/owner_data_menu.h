// The owner data menu of the system menu: the player's owner file for the versus games.
#pragma once

// Returns when the menu is closed.
void RunOwnerDataMenu();
