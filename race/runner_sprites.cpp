// The runners' sprites of a shown race: the side views, the inset and straight views and the
// corner sheets, built per race from the scenery archive.
#include "framework/archive.h"
#include "race/race_runner.h"
#include "race/race_view.h"
#include "race/scenery_loader.h"

namespace {

// Every per-runner loop gives the loader its stop poll before each runner.
bool PollEachRunner(const char* routine) {
    const uint32_t runners = GetFieldRunnerCount();
    for (uint32_t i = 0; i < runners; ++i)
        if (g_LoaderThread.PollStop(routine, static_cast<int>(i))) return false;
    return true;
}

}  // namespace

bool RaceView::BuildSideSprites(Archive&, bool) {
    // Least form: polls the loader's stop request before each runner and builds no sprite yet.
    return PollEachRunner("side");
}

bool RaceView::BuildInsetAndStraightRunners(Archive&) {
    // Least form: polls the loader's stop request before each runner and builds no sprite yet.
    return PollEachRunner("inset");
}

bool RaceView::BuildCornerSheets(Archive&) {
    // Least form: polls the loader's stop request before each runner and reads no corner sheet yet.
    return PollEachRunner("corner sheets");
}
