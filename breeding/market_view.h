// What the markets and the race-schedule planner ask of the game: the one hook table of breeding/.
// The game installs it at start-up; left alone, each entry does nothing (there is no main screen to
// show and no explanation to offer).
#pragma once

#include <cstdint>

class DialogWindow;

struct MarketView {
    // The date and money panel repainted after the player's money changed.
    void (*refreshStatusPanel)();
    // The first-use explanation of a feature (15 the planner, 17 its add-race command, 18 its
    // rest command).
    void (*explainFeature)(uint32_t feature);
    // A new date and money panel for a screen of the markets (the screen adds, removes and deletes
    // it); null when there is none.
    DialogWindow* (*newStatusPanel)();
    // The main screen closed before a screen of the markets takes over (`redraw` repaints the base
    // window, `keepPanels` leaves the status panel standing), and built and shown again after it
    // (`animate` slides its panels in; `eventIndex` -1 for no happening).
    void (*refreshMainScreen)(int redraw, int keepPanels);
    void (*redrawMainScreen)(int animate, int32_t eventIndex);
};

extern MarketView g_MarketView;
