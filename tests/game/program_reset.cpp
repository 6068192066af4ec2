// Giving back what one run of the program left in the test process.
#include "tests/game/program_reset.h"

#include <gtest/gtest.h>

#include "database/calendar.h"
#include "database/static_objects.h"
#include "game/game_flow.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/program_entry.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/support/test_support.h"

void ForgetEarlierRun() {
    g_StripPictureCache.Term();
    g_PackPictureCache.Term();
    CloseKeyedArchives();
    CloseMessageScript();
    HideBaseWindow();
    ResetGameTables();
    g_SavedGlyphBlock.Free();
    g_ShutdownFlag = 0;
}

plat::null::NullPlatform& StartedNewGame(const std::string& installed) {
    plat::null::NullPlatform& p = test_support::FreshPlatform(installed);
    if (!InitApplication()) ADD_FAILURE() << "the application did not start";
    StartUp();
    ShowBaseWindow();
    EXPECT_EQ(StartNewGame(), 1);
    StartGameSession();
    return p;
}

void SetTurnDate(uint32_t year, uint32_t period, uint32_t week) {
    SetYearCounter(year);
    SetPeriodCounter(period);
    SetWeekCounter(week);
    SetWeekPhase(0);
}
