// The races of a race day that the player watches, chosen by the two race-watch options, and the
// player's horses among a race's entries.
#pragma once

#include <cstdint>

struct WatchMarks {
    // From the options (both read as 3, nothing, under automatic advance), the week's entries and
    // the player's runners.
    void Compute();
    // Into g_RaceDaySelection: main slot, the day's racecourse, the nothing-marked and
    // third-meeting bits and the marks.
    void Apply() const;

    uint32_t mainSlot = 0;
    uint16_t marks[3] = {};
};

// Compute and Apply, once when a race day starts.
void ApplyRaceWatchMarks();

// Any of the first `count` horses of the entry slot is the player's.
bool EntryHasPlayerHorse(uint32_t entrySlot, uint32_t count);
// The player's horses among the entries of a race of today's date.
uint32_t CountPlayerHorsesInRace(uint32_t meetingType, uint32_t day, uint32_t number);
bool HasPlayerHorseInRace(uint32_t meetingType, uint32_t day, uint32_t number);
// The entries of a race of today's date (0 for a race without an entry slot).
uint32_t CountRaceEntries(uint32_t meetingType, uint32_t day, uint32_t number);
