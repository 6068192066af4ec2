// The race start switch: the program plays one race of the programme in the race view, shows its
// result board and ends at the player's click, headless on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "framework/app.h"
#include "game/game_flow.h"
#include "gamekit/program_entry.h"
#include "race/race_view.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/support/scripted_player.h"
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
        if (platform_) platform_->input.beforePoll = nullptr;
        ForgetEarlierRun();
    }
    // The exit code of the program's run and the camera modes of the frames it presented. Once the
    // race view has presented nothing for two seconds, the player clicks every two seconds (a click
    // may cut the photo-finish blink short; the result board waits for one); a run still going after
    // ten minutes of virtual time ends with kGaveUp.
    int Run(const char* race, std::set<int>& modes, int& frames) {
        setenv("RZQQV_RACE", race, 1);
        platform_ = &test_support::FreshPlatform(linked_install::LinkedInstall());
        clickedAt_ = firstClickAt_ = answeredAt_ = 0;
        answered_ = false;
        uint64_t lastFrameAt = 0;
        SetRaceViewFrameHook([&](const RaceViewFrame& f) {
            // The intro and the header stand for seconds between their pictures: the player waits
            // for the race.
            if (f.phase == kFramePhaseIntro || f.phase == kFramePhaseHeader) return;
            modes.insert(f.cameraMode);
            ++frames;
            lastFrameAt = platform_->shared.now;
        });
        uint64_t firstPollAt = 0;
        platform_->input.beforePoll = [&] {
            const uint64_t now = platform_->shared.now;
            if (now > kGiveUpMs) throw plat::ExitRequested{kGaveUp};
            // The post parade is offered before the race: the player says yes to it.
            if (!firstPollAt) firstPollAt = now;
            if (!answered_ && frames == 0 && now > firstPollAt + 2000 && platform_->input.Pending() == 0) {
                test_support::PushKey(*platform_, plat::VK_RETURN, now);
                answered_ = true;
                answeredAt_ = now;
            }
            if (frames > 0 && now > std::max(lastFrameAt, clickedAt_) + 2000 && platform_->input.Pending() == 0) {
                test_support::PushClick(*platform_, Point{400, 300}, now);
                if (clickedAt_ == 0) firstClickAt_ = now;
                clickedAt_ = now;
            }
        };
        try {
            WinMain();
        } catch (const plat::ExitRequested& e) {
            return e.code;
        }
        return -1;
    }
    static constexpr uint64_t kGiveUpMs = 600000;
    static constexpr int kGaveUp = -2;
    uint64_t firstClickAt_ = 0, clickedAt_ = 0, answeredAt_ = 0;
    bool answered_ = false;
    plat::null::NullPlatform* platform_ = nullptr;
};

TEST_F(RaceStartSwitch, PlaysTheParadeAndTheRaceThroughItsCameraModesAndEnds) {
    std::set<int> modes;
    int frames = 0;
    EXPECT_EQ(Run("654", modes, frames), kExitOrderly);
    // The parade offered and watched before the race, then the walk-in's frames at the gate, where
    // the race is introduced, then the race.
    EXPECT_GT(answeredAt_, 0u);
    EXPECT_EQ(modes, (std::set<int>{kCameraGate, kCameraSide, kCameraCorner, kCameraStraight, kCameraParade}));
    EXPECT_GT(frames, 900);
    // The parade's lead ponies and runners, then about a minute of race after the intro's 3 s, the
    // header's 6 s and the walk-in; the result board stays until a click (the last), and the
    // program ends on it.
    EXPECT_GT(clickedAt_, 110000u);
    EXPECT_GE(platform_->shared.now, clickedAt_);
    EXPECT_LT(platform_->shared.now, 180000u);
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
