// The first code that runs, the game's outermost flow and the orderly shutdown that undoes the
// start-up.
#include "game/game_flow.h"

#include <cstdio>
#include <cstdlib>

#include "database/entities/race_master.h"
#include "framework/app.h"
#include "framework/cursor.h"
#include "framework/display.h"
#include "framework/font.h"
#include "game/game_hooks.h"
#include "game/race_start_switch.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/program_entry.h"
#include "media/message_context.h"
#include "media/movie.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "race/scenery_loader.h"

int g_ShuttingDown = 0;

void RunGame() {
    StartUp();
    uint32_t race = 0;
    bool valid = false;
    if (GetStartRace(race, valid)) {
        // The race start switch plays one race and ends; a value that names no race of the
        // programme ends at once with the failure code.
        if (!valid) std::fprintf(stderr, "RZQQV: RZQQV_RACE must be a race number below %u\n", kRaceCount);
        ShutdownGame(valid && RunStartRace(race) ? kExitOrderly : kExitFatal);
    }
    RunTitleLoop();
    ShutdownGame();
}

void ShutdownGame(int exitCode) {
    // From here on a close request does nothing: the shutdown is already under way.
    g_ShuttingDown = 1;
    StopMusic();
    // The loader reads the archives and tables, so it ends before they are closed.
    StopLoaderThread();
    HideBaseWindow();
    g_Display.ReleaseAllRegions();
    ResetCursors();
    CloseMessageScript();
    g_PackPictureCache.Term();
    g_StripPictureCache.Term();
    CloseKeyedArchives();
    TermFonts();
    TermSound();
    ResetGameTables();
    g_App.Quit(exitCode);
}

int WinMain() {
    // The lower layers ask up through their hook tables from the first step on.
    InstallGameHooks();
    // A display the game cannot use, a window that cannot be made or a second copy over the same
    // player's files (which said why) is a failed start.
    if (!InitApplication()) return kExitFatal;
    // An exit from below the game (a lost connection to the window system ends the process from
    // inside its library) runs the global windows' destructors while the display still holds
    // their images, and some of them after the display itself: it lets them go first.
    static const bool closesAtExit = std::atexit([] { g_Display.CloseForExit(); }) == 0;
    (void)closesAtExit;
    InitCursors();
    // A player who closed the window while it loaded has the program end here.
    g_App.SetCloseHandler(OnMainWindowClose);
    RunGame();
    return kExitOrderly;
}

void OnMainWindowClose() {
    if (g_ShuttingDown) return;
    CloseMovie(g_MainWindowId);
    ShutdownGame();
}
