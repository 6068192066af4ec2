// The new-game setup: the conversation that turns the start data into the player's game.
#pragma once

// 1 when the setup is complete, 0 when the player cancelled it.
int RunNewGameSetup();

// The setup a new game runs: RunNewGameSetup. Tests that are about something else put a quick
// setup here instead of scripting the whole conversation.
using NewGameSetupFunction = int (*)();
extern NewGameSetupFunction g_NewGameSetup;
