// What the markets ask of the main screen: the one hook table of breeding/. The game installs it
// at start-up; left alone, each entry does nothing (there is no main screen to show).
#pragma once

struct MarketView {
    // The date and money panel repainted after the player's money changed.
    void (*refreshStatusPanel)();
};

extern MarketView g_MarketView;
