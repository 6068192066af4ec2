// The markets' hook table and its answers while no main screen is installed.
#include "breeding/market_view.h"

namespace {

void NoPanel() {}
void NoExplanation(uint32_t) {}

}  // namespace

MarketView g_MarketView = {NoPanel, NoExplanation};
