// The new-game setup: the conversation that turns the start data into the player's game.
#pragma once

// The owner's name and ranch name the setup gives until the conversation exists.
inline constexpr const char kSetupFamilyName[] = "新井";
inline constexpr const char kSetupGivenName[] = "一郎";
inline constexpr const char kSetupRanchName[] = "あおば";

// 1 when the setup is complete, 0 when the player cancelled it.
int RunNewGameSetup();
