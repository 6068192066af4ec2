// Giving back what one run of the program left in the test process.
#include "tests/game/program_reset.h"

#include "database/static_objects.h"
#include "game/base_window.h"
#include "game/game_flow.h"
#include "game/start_up.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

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
