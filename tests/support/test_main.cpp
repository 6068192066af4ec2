// main() of every test binary: the headless backend is installed before any test runs.
#include <gtest/gtest.h>

#include "framework/layout_check.h"
#include "tests/support/layout_known_open.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Every test draws with the layout check recording; the play tests check their screens.
    layout_check::Enable(true);
    test_support::InstallLayoutExceptions();
    test_support::FreshPlatform();
    return RUN_ALL_TESTS();
}
