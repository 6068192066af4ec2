// main() of the game's test binaries: the headless backend is installed, and the game's share of
// the window procedure is hooked in as the start-up does, before any test runs.
#include <gtest/gtest.h>

#include "game/game_hooks.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    test_support::FreshPlatform();
    InstallGameHooks();
    return RUN_ALL_TESTS();
}
