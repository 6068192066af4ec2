// A new game without the setup conversation, for the game tests that are about something else:
// the player gets a fixed name, ranch and secretary. The tests of the conversation itself put the
// real setup back (QuickSetupOff).
#pragma once

#include "game/new_game_setup.h"

namespace quick_setup {

inline constexpr const char kFamilyName[] = "新井";
inline constexpr const char kGivenName[] = "一郎";
inline constexpr const char kRanchName[] = "あおば";

// The quick setup; installed for every test of the binary.
int QuickNewGameSetup();

// For one test: the real conversation runs.
struct QuickSetupOff {
    QuickSetupOff() { g_NewGameSetup = RunNewGameSetup; }
    ~QuickSetupOff() { g_NewGameSetup = QuickNewGameSetup; }
};

}  // namespace quick_setup
