// main() of every test binary: the headless backend is installed before any test runs.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    test_support::FreshPlatform();
    return RUN_ALL_TESTS();
}
