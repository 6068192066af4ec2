// The button-less "通信中・・・" box that stands over the screen while a lobby request blocks the game.
#pragma once

#include "gamekit/modal.h"

class LobbyBusyBox {
public:
    LobbyBusyBox();
    ~LobbyBusyBox();
    LobbyBusyBox(const LobbyBusyBox&) = delete;
    LobbyBusyBox& operator=(const LobbyBusyBox&) = delete;
    void Hide();

private:
    MessageBoxWindow box_;
    bool shown_ = true;
};
