// The race's sounds over the headless recorder: volumes, the crowd level and wave of a race, the
// gallop loops, restarting faded loops and the fade at the end of a race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/sound.h"
#include "race/race_conditions.h"
#include "race/race_sound.h"
#include "tests/support/test_support.h"
#include "tools/wave_writer.h"

namespace {

using plat::null::NullPlatform;

// Conditions whose grade and meeting kind the case chooses.
class ChosenConditions : public CustomRaceConditions {
public:
    // With all three at 0 the conditions describe an ordinary ungraded race, which is what the
    // tests that set nothing rely on.
    int gradeOne = 0, graded = 0, irregular = 0;
    int IsGradeOne() override { return gradeOne; }
    int IsGraded() override { return graded; }
    int IsIrregularRace() override { return irregular; }
};

class RaceSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        p = &test_support::StartMainWindow();
        p->window.SetClientSize(800, 600);
        g_RaceSetup = RaceSetup{};
        // Every race wave as a second of silence, so that the recorder loads and times them.
        std::vector<uint8_t> second = tools::WriteWaveFile(std::vector<int16_t>(tools::kSampleRate), 1, tools::kSampleRate);
        for (int wave = 97; wave <= 138; ++wave) {
            std::string path = p->files.Root() + "/";
            // The game's file names use backslashes, while the path under the platform's root
            // needs forward slashes.
            for (const char* c = WaveFileName(wave); *c; ++c) path += *c == '\\' ? '/' : *c;
            ASSERT_TRUE(tools::WriteMediaFile(path, second));
        }
        ASSERT_EQ(InitSound(), 1);
        // Taken last, so that whatever the start of the window and the sound wrote to the log is
        // left out of the counts.
        mark = p->shared.log.size();
    }
    void TearDown() override { g_RaceSetup = RaceSetup{}; }
    // Returns the log lines from mark onwards that begin with the prefix. A test moves mark
    // forward to count only what its next call causes.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (size_t i = mark; i < p->shared.log.size(); ++i)
            if (p->shared.log[i].rfind(prefix, 0) == 0) out.push_back(p->shared.log[i]);
        return out;
    }
    // No release is ever pushed, so the button counts as held from here on. The event carries the
    // present time of the simulated clock.
    void HoldRightButton() {
        plat::Event down;
        down.kind = plat::EventKind::RightDown;
        down.x = 400;
        down.y = 300;
        p->input.SetCursor(400, 300);
        p->input.Push(down, p->shared.now);
    }

    // Points to the platform that StartMainWindow hands out; the fixture does not own it and must
    // not delete it.
    NullPlatform* p = nullptr;
    size_t mark = 0;
};

using Strings = std::vector<std::string>;

TEST(RaceSoundVolume, PercentToAttenuation) {
    // From 1 to 100 the result is (percent - 100) x 15, so 50 gives -750. Zero does not follow
    // that line, which would end at -1500, but drops to -10000, and anything above 100 is held at
    // 0.
    const int cases[][2] = {{0, -10000}, {1, -1485}, {50, -750}, {99, -15}, {100, 0}, {150, 0}};
    for (const auto& c : cases) EXPECT_EQ(RaceSoundVolume(c[0]), c[1]) << c[0];
}

TEST_F(RaceSoundTest, CrowdLevelAndWaveFollowTheRaceModeGradeAndRaceNumber) {
    struct Case {
        const char* name;
        uint8_t mode, raceNumber;
        int gradeOne, graded, irregular;
        int level;
        const char* wave;
    } cases[] = {
        {"replay of a grade one", kRaceModeCustom, 9, 1, 1, 1, 80, "603_02"},
        {"trial race", kRaceModeTrial, 0, 0, 0, 0, 80, "603_02"},
        {"overseas grade one", kRaceModeMain, 3, 1, 1, 1, 100, "603_01"},
        {"overseas ungraded", kRaceModeMain, 3, 0, 0, 1, 90, "603_02"},
        {"race 9, grade one", kRaceModeMain, 9, 1, 1, 0, 100, "603_01"},
        {"race 9, not graded", kRaceModeMain, 9, 0, 0, 0, 80, "603_02"},
        {"race 8, graded", kRaceModeMain, 8, 0, 1, 0, 81, "603_02"},
        {"race 2, not graded", kRaceModeMain, 2, 0, 0, 0, 40, "603_03"},
        {"race 12, not graded", kRaceModeMain, 12, 0, 0, 0, 64, "603_03"},
    };
    // The wave goes with the level: 100 takes 603_01, the cases from 80 to 90 take 603_02, and 64
    // and below take 603_03. The first case shows that a replay ignores the grade, since the same
    // flags give 100 in the main mode.
    for (const Case& c : cases) {
        g_RaceMode = c.mode;
        g_RaceNumber = c.raceNumber;
        ChosenConditions conditions;
        conditions.gradeOne = c.gradeOne;
        conditions.graded = c.graded;
        conditions.irregular = c.irregular;
        EXPECT_EQ(GetCrowdLevel(conditions), c.level) << c.name;
        mark = p->shared.log.size();
        PlayCrowdSound(conditions, 50);
        // The recorder names the mixer's slot, not the game's channel.
        Strings plays = Lines("wave|play|");
        ASSERT_EQ(plays.size(), 1u) << c.name;
        EXPECT_NE(plays[0].find(std::string(c.wave) + "_1.WAV|loop"), std::string::npos) << c.name << ": " << plays[0];
        // The volume asked for is a share of the crowd level, in whole numbers: level 81 at 50
        // gives 40, an attenuation of -900.
        EXPECT_EQ(g_SoundSystem.GetWaveVolume(kCrowdChannel), RaceSoundVolume(c.level * 50 / 100)) << c.name;
    }
}

TEST_F(RaceSoundTest, GallopLoopFollowsTheFieldBandSurfaceAndGoing) {
    struct Case {
        int channel, runners;
        uint8_t surface, going;
        int wave, volume;
    } cases[] = {
        {1, 7, 0, 2, 98, 48},      // small field: 80 % of 60
        {2, 18, 1, 3, 126, 60},    // large field: all of it
        {1, 12, 1, 0, 104, 54},    // middle band on fast dirt: 90 %
        {2, 8, 0, 1, 117, 54},
        {1, 13, 1, 1, 110, 60},
    };
    // The field sizes sit on the edges of the bands: 7 runners still get 80 % of the volume, 8 and
    // 12 get 90 %, and 13 get all of it. Volume 48 is thus 60 x 80 / 100.
    for (const auto& c : cases) {
        g_RaceSurface = c.surface;
        g_RaceGoing = c.going;
        ChosenConditions conditions;
        mark = p->shared.log.size();
        PlayGallopSound(c.channel, conditions, c.runners, 60);
        EXPECT_EQ(g_SoundSystem.channelWave[c.channel], c.wave) << c.runners;
        EXPECT_EQ(g_SoundSystem.GetWaveVolume(c.channel), RaceSoundVolume(c.volume)) << c.runners;
        EXPECT_EQ(Lines("wave|play").size(), 1u);
    }
}

TEST_F(RaceSoundTest, RainPlaysOnlyForDropsThatAreNotSnow) {
    // Neither call may start a wave: the first has no drops, and the second has plenty but of kind
    // 4, the snow.
    PlayRainSound(0, 2);
    PlayRainSound(600, 4);
    EXPECT_TRUE(Lines("wave|play").empty());
    PlayRainSound(200, 3);
    EXPECT_EQ(g_SoundSystem.channelWave[kRainChannel], kWaveLightRain);
    PlayRainSound(300, 3);
    EXPECT_EQ(g_SoundSystem.channelWave[kRainChannel], kWaveHeavyRain);
}

TEST_F(RaceSoundTest, RestartRaceLoopsRestartsFadedLoopsOfTheFirstFiveChannelsAtTheirVolume) {
    PlayRaceLoop(1, kWaveGallopSide, 60);
    PlayRaceLoop(2, kWaveGallopNear, 40);
    PlayRaceLoop(3, kWaveCrowdLarge, 100);   // attenuation 0: the channel keeps its volume
    PlayRaceSound(5, kWaveGate, 75);
    FadeOutRaceSound(1, 2);                  // fades, the wave stays remembered
    StopWave(2, 0, 1);                       // stopped with closing: forgotten
    // Moves the clock past both the two-second fade on channel 1 and the one-second gate wave on
    // channel 5, so that both have ended before the restart.
    p->shared.now += 2500;
    ASSERT_FALSE(IsWavePlaying(1));
    ASSERT_FALSE(IsWavePlaying(5));
    mark = p->shared.log.size();
    RestartRaceLoops();
    Strings plays = Lines("wave|play");
    // Only channel 1 qualifies. Channel 3 is still looping, channel 2 was forgotten when it was
    // closed, and channel 5 lies beyond the first five, which are 0 to 4.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].find("601_01_1.WAV|loop"), std::string::npos) << plays[0];
    // The loop returns at the 60 it was started with, an attenuation of -600, and not at the level
    // where the fade left it.
    EXPECT_EQ(g_SoundSystem.GetWaveVolume(1), RaceSoundVolume(60));
    EXPECT_TRUE(IsWavePlaying(1));
    EXPECT_FALSE(IsWavePlaying(2));
    EXPECT_FALSE(IsWavePlaying(5));          // a one-shot of channel 5 is never restarted
    mark = p->shared.log.size();
    RestartRaceLoops();                      // what plays is left alone
    EXPECT_TRUE(Lines("wave|play").empty());
}

TEST_F(RaceSoundTest, PlayingAgainStopsAndForgetsTheChannelFirst) {
    PlayRaceLoop(kStandsChannel, kWaveStands, 60);
    mark = p->shared.log.size();
    PlayRaceSound(kStandsChannel, kWaveFinishCheer, 100);
    // The stands loop must be stopped exactly once before the cheer takes over its channel; the
    // channel then remembers the new wave.
    EXPECT_EQ(Lines("wave|stop").size(), 1u);
    EXPECT_EQ(g_SoundSystem.channelWave[kStandsChannel], kWaveFinishCheer);
    SetRaceSoundVolume(kStandsChannel, 10);
    EXPECT_EQ(g_SoundSystem.GetWaveVolume(kStandsChannel), -1350);
}

TEST_F(RaceSoundTest, FadeOutRaceSoundsWaitsOnTheClockForTheFadesOrStopsAtOnceOnTheSkipButton) {
    PlayRaceLoop(1, kWaveGallopSide, 60);
    PlayRaceLoop(3, kWaveCrowdOrdinary, 50);
    uint64_t start = p->shared.now;
    FadeOutRaceSounds(3);
    // The wait runs on the simulated clock, so three seconds pass without real delay. The upper
    // limit leaves 100 ms for the steps in which the wait polls.
    EXPECT_GE(p->shared.now - start, 3000u);
    EXPECT_LT(p->shared.now - start, 3100u);
    for (int c = 0; c < kRaceChannels; ++c) {
        EXPECT_FALSE(IsWavePlaying(c)) << c;
        // A wave number of -1 means that the channel remembers nothing, so RestartRaceLoops would
        // not bring the loop back after the race.
        EXPECT_EQ(g_SoundSystem.channelWave[c], -1) << c;
    }

    PlayRaceLoop(1, kWaveGallopSide, 60);
    PlayRaceLoop(4, kWaveHeavyRain, 2);
    // The button has to be down before the fade begins, as the call returns only when the fade is
    // over or skipped.
    HoldRightButton();
    start = p->shared.now;
    FadeOutRaceSounds(3);
    EXPECT_LT(p->shared.now - start, 10u);
    EXPECT_FALSE(IsWavePlaying(1) || IsWavePlaying(4));
    EXPECT_EQ(g_SoundSystem.channelWave[1], -1);
    // The skip is still seen as held afterwards, so the fade has not used it up and the caller can
    // react to it too.
    EXPECT_TRUE(IsSkipKeyDown());
}

TEST_F(RaceSoundTest, WithWavesOffNothingPlaysAndTheFadeEndsAtOnce) {
    // Switched off after the sound has been set up, so the calls below reach a working sound
    // system and must be silenced by this setting alone.
    SetWavesOn(0);
    PlayRaceLoop(1, kWaveGallopSide, 60);
    ChosenConditions conditions;
    PlayCrowdSound(conditions, 100);
    SetCrowdVolume(conditions, 50);
    uint64_t start = p->shared.now;
    FadeOutRaceSounds(3);
    // With nothing sounding there is nothing to wait for, so the clock must not move at all.
    EXPECT_EQ(p->shared.now, start);
    EXPECT_TRUE(Lines("wave|play").empty());
    EXPECT_TRUE(Lines("wave|volume").empty());
}

}  // namespace
