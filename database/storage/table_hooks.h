// What the tables and their rules ask of the layers above them: the one hook table of database/.
// The layers that answer install their entries at start-up (the program's entry installs them all,
// each test binary those of its own layer and the layers below). An entry nobody installed answers
// as the program does before the layer above it is up: an empty text, no sound, nothing said, no
// race chosen.
#pragma once

#include <cstdint>

struct TableHooks {
    // The text of message `id`, for a chronicle entry or a hall-of-honour title; valid until the
    // next call.
    const char* (*messageText)(uint32_t id);
    // The game state's music or sound switch changed: the sound system follows it.
    void (*musicSwitched)(int on);
    void (*wavesSwitched)(int on);
    // A short word to the player over the base window, such as a database file that would not
    // read or write; returns when the player has read it.
    void (*tellPlayer)(const char* text);
    // The automatic advance stops: its progress screen must not stay over the main screen.
    void (*closeAutoAdvanceScreen)();
    // A horse's next race chosen and stored anew (a race plan ran out); answers as PlanNextRace.
    uint32_t (*planNextRace)(uint32_t horse, uint32_t force, uint32_t minWeeks);
    // A computer-run horse ran race `raceIndex` and finished in runner slot `place` (0 the
    // winner): its next race is chosen anew.
    void (*replanAfterRace)(uint32_t raceIndex, uint32_t horse, uint32_t place);
};

extern TableHooks g_TableHooks;

// Every entry back to its answer before the layers above are up.
void ResetTableHooks();
