// The game's outermost flow. Until the title loop exists it shows the window and keeps it alive.
#include "game/game_flow.h"

#include "framework/app.h"
#include "framework/cursor.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "media/sound.h"
#include "platform/platform.h"

int g_ShutdownFlag = 0;

void RunGame() {
    ShowMainWindow();
    for (;;) {
        if (!g_App.PumpMessages()) plat::Get().clock->Idle();
    }
}

void ShutdownGame() {
    g_ShutdownFlag = 1;
    StopMusic();
    g_Display.ReleaseAllRegions();
    ResetCursors();
    TermSound();
    g_App.Quit(1);
}
