/*
 * Lays out a centred box without buttons on construction and hides it at most once, by Hide or
 * destruction.
 */
#include "versus/lobby_busy_box.h"

#include "framework/app.h"

namespace {
constexpr int kNoButtons = 0;
constexpr int32_t kCentred = -1;
}  // namespace

LobbyBusyBox::LobbyBusyBox() { box_.Layout(kCentred, kCentred, "通信中・・・", kNoButtons, g_MainWindowId); }

LobbyBusyBox::~LobbyBusyBox() { Hide(); }

void LobbyBusyBox::Hide() {
    if (!shown_) return;
    shown_ = false;
    box_.Hide();
}
