// The race start switch: the program plays one race of the programme in the race view and ends,
// headless on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "framework/app.h"
#include "game/game_flow.h"
#include "gamekit/program_entry.h"
#include "race/race_view.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/support/test_support.h"

namespace {

class RaceStartSwitch : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
    }
    void TearDown() override {
        unsetenv("RZQQV_RACE");
        SetRaceViewFrameHook(nullptr);
        ForgetEarlierRun();
    }
    // The exit code of the program's run and the camera modes of the frames it presented.
    int Run(const char* race, std::set<int>& modes, int& frames) {
        setenv("RZQQV_RACE", race, 1);
        platform_ = &test_support::FreshPlatform(linked_install::LinkedInstall());
        SetRaceViewFrameHook([&](const RaceViewFrame& f) {
            modes.insert(f.cameraMode);
            ++frames;
        });
        try {
            WinMain();
        } catch (const plat::ExitRequested& e) {
            return e.code;
        }
        return -1;
    }
    plat::null::NullPlatform* platform_ = nullptr;
};

TEST_F(RaceStartSwitch, PlaysTheRaceThroughItsCameraModesAndEnds) {
    std::set<int> modes;
    int frames = 0;
    EXPECT_EQ(Run("654", modes, frames), kExitOrderly);
    EXPECT_EQ(modes, (std::set<int>{kCameraSide, kCameraCorner, kCameraStraight}));
    EXPECT_GT(frames, 900);
    // About a minute of race after the start-up and the 3 s of the intro.
    EXPECT_GT(platform_->shared.now, 70000u);
    EXPECT_LT(platform_->shared.now, 120000u);
}

TEST_F(RaceStartSwitch, AValueThatIsNoRaceOfTheProgrammeEndsAtOnceWithTheFailureCode) {
    for (const char* value : {"abc", "99999", "12x"}) {
        ForgetEarlierRun();
        std::set<int> modes;
        int frames = 0;
        EXPECT_EQ(Run(value, modes, frames), kExitFatal) << value;
        EXPECT_EQ(frames, 0) << value;
    }
}

}  // namespace
