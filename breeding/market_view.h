// What the markets and the race-schedule planner ask of the game: the one hook table of breeding/.
// The game installs it at start-up; left alone, each entry does nothing (there is no main screen to
// show and no explanation to offer).
#pragma once

#include <cstdint>

struct MarketView {
    // The date and money panel repainted after the player's money changed.
    void (*refreshStatusPanel)();
    // The first-use explanation of a feature (15 the planner, 17 its add-race command, 18 its
    // rest command).
    void (*explainFeature)(uint32_t feature);
};

extern MarketView g_MarketView;
