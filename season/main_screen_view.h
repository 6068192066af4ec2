// What the season cycle's steps ask of the main screen: the one hook table of season/. The game
// installs it at start-up; left alone, each entry does nothing (there is no main screen to show).
#pragma once

#include <cstdint>

struct MainScreenView {
    // The date and money panel repainted.
    void (*refreshStatusPanel)();
    // The main screen built and shown when it is not (`animate` slides its panels in; `eventIndex`
    // is the happening to draw on the ranch, -1 for none).
    void (*redrawMainScreen)(int animate, int32_t eventIndex);
    // The main screen closed before another screen takes over (`redraw` repaints the base window,
    // `keepPanels` leaves the status panel standing).
    void (*refreshMainScreen)(int redraw, int keepPanels);
    // This week's changes shown on the automatic advance's progress screen, when it is open.
    void (*animateAutoAdvanceGauges)();
    // The player browses `count` racehorses of `ids` (ended by the end value) with the list and
    // the information pages that `flags` picks.
    void (*browseRacehorses)(uint32_t count, uint16_t* ids, uint32_t flags);
};

extern MainScreenView g_MainScreenView;
