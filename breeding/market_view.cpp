// The markets' hook table and its answers while no main screen is installed.
#include "breeding/market_view.h"

namespace {

void NoPanel() {}
void NoExplanation(uint32_t) {}
DialogWindow* NoStatusPanel() { return nullptr; }
void NoMainScreenClose(int, int) {}
void NoMainScreenRedraw(int, int32_t) {}

}  // namespace

MarketView g_MarketView = {NoPanel, NoExplanation, NoStatusPanel, NoMainScreenClose, NoMainScreenRedraw};
