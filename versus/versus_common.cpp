// What the owner-versus screens share: the participants' racehorses, the title backdrop, and the
// pauses the players read by.
#include "versus/versus_common.h"

#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "gamekit/base_window.h"
#include "media/picture_archive.h"
#include "platform/platform.h"
#include "race/race_sound.h"

// Tells the participants' horses by their owner, draws the title backdrop on the main window, and
// times the reading pauses, which end by click or by clock as g_VersusRanking says.
uint32_t IsVersusOwnedHorse(uint32_t racehorse) {
    if (racehorse >= kRacehorseCount) return 0;
    return IsVersusOwnerId(GetHorseOwner(racehorse)) ? 1u : 0u;
}

void DrawVersusBackdrop(int32_t key) {
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], key, 0, 0, 0, g_MainWindow);
}

void WaitOrSkip(uint32_t ms) {
    plat::Clock* clock = plat::Get().clock;
    // Without a clock there is no end to measure, so the wait is left out.
    if (clock == nullptr) return;
    const uint64_t end = clock->NowMs() + ms;
    while (clock->NowMs() < end) {
        bool pumped = false;
        if (IsSkipKeyDown(pumped)) return;
        // Idles only after a round that pumped no message, so that waiting messages are handled
        // without delay.
        if (!pumped) clock->Idle();
    }
}

bool IsWaitForClick() { return g_VersusRanking.waitForClick == 1; }

void PauseForReading() {
    if (IsWaitForClick())
        WaitForClick(g_MainWindowId);
    else
        WaitOrSkip(1000);
}
