// main() of the game's test binaries: the headless backend is installed, then the hooks that the
// binary's own layer and the layers below it answer, as the program's entry installs them, before
// any test runs. The build defines RZQQV_TEST_WITH_<LAYER> for the binary's layer and each layer
// below it; a hook that only a higher layer answers stays unanswered, or a test puts a stand-in of
// tests/support/ in.
#include <gtest/gtest.h>

#include "framework/layout_check.h"
#include "tests/support/layout_known_open.h"
#include "tests/support/test_support.h"

#if defined(RZQQV_TEST_WITH_GAME)
#include "game/game_hooks.h"
#else
#if defined(RZQQV_TEST_WITH_MEDIA)
#include "media/media_hooks.h"
#endif
#if defined(RZQQV_TEST_WITH_GAMEKIT)
#include "gamekit/program_entry.h"
#endif
#if defined(RZQQV_TEST_WITH_INFO)
#include "info/info_hooks.h"
#endif
#if defined(RZQQV_TEST_WITH_EVENTS)
#include "events/event_tables.h"
#endif
#if defined(RZQQV_TEST_WITH_RACE)
#include "race/race_event_facts.h"
#endif
#if defined(RZQQV_TEST_WITH_BREEDING)
#include "breeding/breeding_hooks.h"
#endif
#if defined(RZQQV_TEST_WITH_SEASON)
#include "season/season_hooks.h"
#endif
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Every test draws with the layout check recording; the play tests check their screens.
    layout_check::Enable(true);
    test_support::InstallLayoutExceptions();
    test_support::FreshPlatform();
#if defined(RZQQV_TEST_WITH_GAME)
    InstallGameHooks();
#else
#if defined(RZQQV_TEST_WITH_MEDIA)
    InstallMediaHooks();
#endif
#if defined(RZQQV_TEST_WITH_GAMEKIT)
    InstallGameWindowHook();
#endif
#if defined(RZQQV_TEST_WITH_INFO)
    InstallInfoHooks();
#endif
#if defined(RZQQV_TEST_WITH_EVENTS)
    InstallEventTables();
#endif
#if defined(RZQQV_TEST_WITH_RACE)
    InstallRaceEventFacts();
#endif
#if defined(RZQQV_TEST_WITH_BREEDING)
    InstallBreedingHooks();
#endif
#if defined(RZQQV_TEST_WITH_SEASON)
    InstallSeasonHooks();
#endif
#endif
    const int result = RUN_ALL_TESTS();
    test_support::ClosePlatform();
    return result;
}
