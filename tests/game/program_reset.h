// Giving back what one run of the program left in the test process.
#pragma once

#include <cstdint>
#include <string>

#include "platform/null/null_platform.h"

// Closes and frees what the start-up opened, so the next run starts as a fresh process would.
void ForgetEarlierRun();

// A fresh run of the program over the installation folder: started, its base window shown, a new
// game set up (the test binary's setup) and its session started; the player's files in `user`
// (the installation folder when empty).
plat::null::NullPlatform& StartedNewGame(const std::string& installed, const std::string& user = "");

// The turn a test plays: the date, at the start of its week.
void SetTurnDate(uint32_t year, uint32_t period, uint32_t week);

// A digest of every byte the game keeps: the tables, the game state, the race blocks, the chronicle
// and the random state.
uint64_t GameDigest();
