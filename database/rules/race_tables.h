// Steps over the race tables together: taking and clearing them at start-up, and the international
// series standings from the stored results. They read the race entries, results and calendar (and
// the racehorse table for the player's horses), so they stand above those tables.
#pragma once

#include <cstdint>

// ---- Blocks -------------------------------------------------------------------------------------------
// Takes the ten race blocks (a block that cannot be had ends the program like any other start-up
// allocation), loads RZQDATA5.RZQ, clears the game-owned blocks and builds the race plan table.
void AllocRaceTables();

// ---- International series -----------------------------------------------------------------------------
// The race index of series race i (kRaceNone past the last), and a race's place in the series
// (kSeriesRaceCount for a race outside it).
uint16_t GetSeriesRaceIndex(uint32_t i);
uint32_t GetSeriesPosition(uint32_t race);
// The standings of the series races run so far this season; the arrays hold at least 66 entries.
uint32_t BuildSeriesStandings(uint16_t* horses, uint32_t* points);
// Most points first; among equal points the player's horses come first.
void SortSeriesStandings(uint32_t count, uint16_t* horses, uint32_t* points);
// The leading horse (kRacehorseNone before any points), with its points when asked.
uint32_t GetSeriesLeader(uint32_t* points);
