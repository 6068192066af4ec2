// The season's hook table and its answers while no main screen is installed.
#include "season/main_screen_view.h"

namespace {

void NoPanel() {}
void NoScreen(int, int32_t) {}
void NoClose(int, int) {}
void NoGauges() {}
void NoList(uint32_t, uint16_t*, uint32_t) {}

}  // namespace

MainScreenView g_MainScreenView = {NoPanel, NoScreen, NoClose, NoGauges, NoList};
