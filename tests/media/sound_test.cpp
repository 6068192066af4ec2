// The sound system over the headless recorder: music on the virtual disc, the effect channel and
// the two switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "media/sound.h"
#include "tests/support/test_support.h"
#include "tools/wave_writer.h"

namespace {

using plat::null::NullPlatform;

// A silent wave of exactly `ms` milliseconds.
std::vector<uint8_t> WaveOfLength(uint32_t ms) {
    // The multiplication comes before the division because ms / 1000 alone is 0 for any wave
    // shorter than a second. The samples are value-initialised to 0, which is what makes the wave
    // silent.
    return tools::WriteWaveFile(std::vector<int16_t>(tools::kSampleRate * ms / 1000), 1, tools::kSampleRate);
}

// Turns a game path into a host path by putting the root in front and each backslash into a slash:
// WAVE\MAIN\111_01_1.WAV becomes the root plus /WAVE/MAIN/111_01_1.WAV. Letter case is left as it
// is.
std::string HostOf(const NullPlatform& p, const char* gamePath) {
    std::string s = p.files.Root() + "/";
    for (const char* c = gamePath; *c; ++c) s += *c == '\\' ? '/' : *c;
    return s;
}

class SoundTest : public ::testing::Test {
protected:
    // Only the window is ready after this. Sound is not started yet, so a test can first change
    // the disc, break an output or write wave files, and then call Start() or InitSound() itself.
    void SetUp() override {
        p = &test_support::StartMainWindow();
        p->window.SetClientSize(800, 600);
    }
    // The mark is taken last, so that what InitSound() and OpenGameDisc() log stays out of the
    // lines the tests compare.
    void Start() {
        ASSERT_EQ(InitSound(), 1);
        ASSERT_EQ(OpenGameDisc(), 1);
        mark = p->shared.log.size();
    }
    // The path comes from WaveFileName(), the same numbering the tests use for playing, so the
    // file lies where wave number `wave` is looked up.
    void WriteWave(int wave, uint32_t ms) {
        ASSERT_TRUE(tools::WriteMediaFile(HostOf(*p, WaveFileName(wave)), WaveOfLength(ms)));
    }
    // Log lines since Start() that begin with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match at the very start only, which makes rfind
        // a prefix test.
        for (size_t i = mark; i < p->shared.log.size(); ++i)
            if (p->shared.log[i].rfind(prefix, 0) == 0) out.push_back(p->shared.log[i]);
        return out;
    }
    // The result is a position in the whole log, not one counted from mark, so two results can be
    // compared for order. A line that is not there gives SIZE_MAX, which is greater than every
    // real position.
    size_t IndexOf(const std::string& line) const {
        for (size_t i = mark; i < p->shared.log.size(); ++i)
            if (p->shared.log[i] == line) return i;
        return SIZE_MAX;
    }
    // Moves the virtual clock directly. No real time passes, so a minute of music costs nothing.
    void Advance(uint64_t ms) { p->shared.now += ms; }

    NullPlatform* p = nullptr;
    size_t mark = 0;
};

using Strings = std::vector<std::string>;

// A tune's track is its number plus 2, so tune 3 shows up as track 5. The last field of a play
// line is 1 when the tune repeats, which is also what PlayMusic does when called with the tune
// alone.
TEST_F(SoundTest, PlayMusicReturnsTheTuneThatPlayedAndLeavesAPlayingTuneAlone) {
    Start();
    EXPECT_EQ(PlayMusic(3), -1);
    EXPECT_EQ(PlayMusic(3), 3);                 // already plays: not started again
    EXPECT_EQ(PlayMusic(20, 0, 0), 3);          // tune 20 is track 22, played once
    EXPECT_EQ(GetPlayingMusic(), 20);
    EXPECT_EQ(Lines("cd|play"), (Strings{"cd|play|5|0|1", "cd|play|22|0|0"}));
    // A tune outside 0-20 is not played: the music stops and nothing is recorded as playing.
    EXPECT_EQ(PlayMusic(21), 20);
    // The call above still answers 20, the tune it stopped; only afterwards is -1 recorded.
    EXPECT_EQ(GetPlayingMusic(), -1);
    EXPECT_FALSE(IsCdPlaying());
}

TEST_F(SoundTest, QueuedTuneFollowsWhenTheCurrentOneEnds) {
    // Short tracks let the test step over the end of one.
    p->cd.trackLengthMs = 10000;
    Start();
    PlayMusic(0, 0, 0);
    // With the second argument set the tune is queued: tune 0 goes on playing and is the one
    // returned.
    EXPECT_EQ(PlayMusic(7, 1, 1), 0);
    EXPECT_EQ(Lines("cd|queue"), Strings{"cd|queue|9|1"});
    Advance(9000);
    EXPECT_EQ(GetPlayingMusic(), 0);
    // The clock now stands 11 s after the start, 1 s past the end of the 10 s track, so the queued
    // tune has taken over.
    Advance(2000);
    EXPECT_EQ(GetPlayingMusic(), 7);
    Advance(60000);   // the queued tune repeats
    EXPECT_EQ(GetPlayingMusic(), 7);
}

TEST_F(SoundTest, SwitchingMusicOffAndOnGoesOnWhereTheTuneStoodAndQueuesTheNextAgain) {
    Start();
    PlayMusic(2);
    PlayMusic(5, 1, 1);
    // Disc positions count 75 frames a second. The odd 432 ms are 32.4 frames; the 32 whole ones
    // make 426 ms, so the tune resumes at 65426 and not at 65432.
    Advance(65432);
    SetMusicEnabled(0);
    EXPECT_EQ(Lines("cd|stop"), Strings{"cd|stop|4|0"});
    EXPECT_FALSE(IsCdPlaying());
    EXPECT_EQ(GetPlayingMusic(), 2);            // the recorded tune while music is off
    // The disc is already stopped here, so a second pass must not replace the position kept for
    // resuming.
    SetMusicEnabled(0);                         // unchanged: nothing happens
    SetMusicEnabled(1);
    // 1 min 5 s and 32/75 s: the position the disc reports, to a frame.
    EXPECT_EQ(Lines("cd|play"), (Strings{"cd|play|4|0|1", "cd|play|4|65426|1"}));
    // The second line is tune 5 being queued once more after tune 2 has resumed.
    EXPECT_EQ(Lines("cd|queue"), (Strings{"cd|queue|7|1", "cd|queue|7|1"}));
    EXPECT_GT(IndexOf("cd|play|4|65426|1"), IndexOf("cd|stop|4|0"));
}

// Choosing another tune while music is off drops the 30 s position of tune 2: track 11 starts at
// 0.
TEST_F(SoundTest, MusicChosenWhileSwitchedOffStartsFromItsBeginningWhenSwitchedOn) {
    Start();
    PlayMusic(2);
    Advance(30000);
    SetMusicEnabled(0);
    EXPECT_EQ(PlayMusic(9), 2);                 // only recorded
    EXPECT_EQ(Lines("cd|play"), Strings{"cd|play|4|0|1"});
    SetMusicEnabled(1);
    EXPECT_EQ(Lines("cd|play"), (Strings{"cd|play|4|0|1", "cd|play|11|0|1"}));
    EXPECT_EQ(GetPlayingMusic(), 9);
}

TEST_F(SoundTest, AQueuedTuneThatHasTakenOverIsTheOneResumed) {
    p->cd.trackLengthMs = 10000;
    Start();
    PlayMusic(0, 0, 0);
    PlayMusic(5, 1, 1);
    // Tune 0 ended at 10 s. The remaining 2000 ms are exactly 150 disc frames, so no rounding
    // shows in the resumed position.
    Advance(12000);                             // track 7 has played 2 s
    SetMusicEnabled(0);
    SetMusicEnabled(1);
    EXPECT_EQ(Lines("cd|play").back(), "cd|play|7|2000|1");
    EXPECT_EQ(Lines("cd|queue").size(), 1u);    // nothing queued any more
}

TEST_F(SoundTest, WithoutADiscMusicDoesNothing) {
    p->cd.discPresent = false;
    // A missing disc does not make the start-up fail; only opening the disc answers 0. Start()
    // would insist on a disc, so it is not used here.
    ASSERT_EQ(InitSound(), 1);
    EXPECT_EQ(OpenGameDisc(), 0);
    EXPECT_EQ(PlayMusic(3), -1);
    EXPECT_EQ(GetPlayingMusic(), -1);
    EXPECT_FALSE(p->LogContains("cd|play"));
}

TEST_F(SoundTest, EffectStopsThePreviousEffectOnChannelZeroBeforeItStarts) {
    WriteWave(30, 400);
    WriteWave(34, 300);
    Start();
    EXPECT_EQ(PlaySoundEffect(30, 0), 1);
    // Both pauses are shorter than the waves, so an effect is still sounding whenever the next one
    // is asked for.
    Advance(100);
    EXPECT_EQ(PlaySoundEffect(34, 0), 1);
    Advance(100);
    EXPECT_EQ(PlaySoundEffect(34, 0), 1);       // the same sound again: reused, restarted
    Strings playsAndStops;
    for (size_t i = mark; i < p->shared.log.size(); ++i) {
        const std::string& l = p->shared.log[i];
        // Other wave lines are filtered out, so the comparison fixes the order of loading,
        // starting and stopping alone. The third effect has a stop and a play but no load.
        if (l.rfind("wave|play", 0) == 0 || l.rfind("wave|stop", 0) == 0 || l.rfind("wave|load", 0) == 0)
            playsAndStops.push_back(l);
    }
    EXPECT_EQ(playsAndStops, (Strings{
                                 "wave|load|0|WAVE\\MAIN\\111_01_1.WAV",
                                 "wave|play|0|WAVE\\MAIN\\111_01_1.WAV",
                                 "wave|stop|0|0",
                                 "wave|load|0|WAVE\\MAIN\\117_01_2.WAV",
                                 "wave|play|0|WAVE\\MAIN\\117_01_2.WAV",
                                 "wave|stop|0|0",
                                 "wave|play|0|WAVE\\MAIN\\117_01_2.WAV",
                             }));
    EXPECT_EQ(g_SoundSystem.channelWave[0], 34);
}

TEST_F(SoundTest, WaitedEffectEndsAfterItsLengthOrWhenAButtonIsHeld) {
    WriteWave(30, 400);
    Start();
    uint64_t start = p->shared.now;
    PlaySoundEffect(30, 1);
    // The wait runs on the virtual clock. The 50 ms of slack leave room for the steps in which the
    // wait looks at the clock.
    EXPECT_GE(p->shared.now - start, 400u);
    EXPECT_LT(p->shared.now - start, 450u);
    EXPECT_FALSE(IsWavePlaying(0));

    plat::Event down;
    down.kind = plat::EventKind::LeftDown;
    down.x = 400;
    down.y = 300;
    p->input.SetCursor(400, 300);
    start = p->shared.now;
    // The press falls due 100 ms into a 400 ms wave, and no release follows, so the button stays
    // held.
    p->input.Push(down, start + 100);
    PlaySoundEffect(30, 1);
    EXPECT_GE(p->shared.now - start, 100u);
    EXPECT_LT(p->shared.now - start, 150u);
    EXPECT_FALSE(IsWavePlaying(0));             // stopped, but kept open
    EXPECT_NE(g_SoundSystem.channelSound[0], 0);
}

TEST_F(SoundTest, NoWaveStartsWhileTheWaveSwitchIsOff) {
    WriteWave(30, 400);
    WriteWave(127, 1000);
    Start();
    ASSERT_EQ(PlayWave(127, -2000, 3, 1), 1);   // a loop started before the switch goes off
    SetWavesOn(0);
    uint64_t start = p->shared.now;
    EXPECT_EQ(PlaySoundEffect(30, 1), 0);
    EXPECT_EQ(p->shared.now, start);            // nothing to wait for
    EXPECT_EQ(PlayWave(30, 0, 2, 0), 0);
    // With the switch off the volume reads 0, although the loop was started at -2000.
    EXPECT_EQ(g_SoundSystem.GetWaveVolume(3), 0);
    EXPECT_EQ(Lines("wave|play").size(), 1u);
    // Asked to stop, the loop stops even with the switch off.
    StopWave(3, 0, 1);
    EXPECT_FALSE(p->wave.IsPlaying(0) || p->wave.IsPlaying(1));
    SetWavesOn(1);
    EXPECT_EQ(PlaySoundEffect(30, 0), 1);
}

TEST_F(SoundTest, WaveVolumesAreAttenuationsAndStayWithTheReusedSound) {
    WriteWave(127, 1000);
    WriteWave(128, 1000);
    Start();
    ASSERT_EQ(PlayWave(127, -2000, 3, 1), 1);
    EXPECT_EQ(g_SoundSystem.GetWaveVolume(3), -2000);
    int slot = 0;   // the first sound opened holds the first mixing channel
    // An attenuation counts hundredths of a decibel: -2000 is -20 dB, an amplitude factor of 0.1,
    // which the recorder shows as 10.
    EXPECT_EQ(p->wave.Volume(slot), 10);        // -20 dB
    ASSERT_EQ(PlayWave(127, 0, 3, 1), 1);       // volume 0: unchanged
    EXPECT_EQ(g_SoundSystem.GetWaveVolume(3), -2000);
    ASSERT_EQ(PlayWave(128, 0, 3, 1), 1);       // another wave: a new sound at full volume
    EXPECT_EQ(g_SoundSystem.GetWaveVolume(3), 0);
    EXPECT_EQ(g_SoundSystem.SetWaveVolume(3, -10000), 1);
    EXPECT_EQ(p->wave.Volume(slot), 0);
}

TEST_F(SoundTest, MissingOrBrokenWaveFilesPlayNothing) {
    WriteWave(30, 400);
    // These seven bytes begin like a wave file but end before a RIFF header is complete.
    ASSERT_TRUE(tools::WriteMediaFile(HostOf(*p, WaveFileName(31)), {'R', 'I', 'F', 'F', 1, 2, 3}));
    Start();
    EXPECT_EQ(PlayWave(32, 0, 1, 0), 0);        // no file
    EXPECT_EQ(PlayWave(31, 0, 1, 0), 0);        // not a wave
    EXPECT_EQ(PlayWave(139, 0, 1, 0), 0);       // no such id
    EXPECT_EQ(PlayWave(30, 0, 8, 0), 0);        // no such channel
    EXPECT_EQ(g_SoundSystem.channelWave[1], -1);
    EXPECT_TRUE(p->LogContains("wave|missing|WAVE\\MAIN\\114_01_1.WAV"));
    EXPECT_TRUE(p->LogContains("wave|bad|WAVE\\MAIN\\112_01_1.WAV"));
    // The earlier failures on channel 1 do not keep a good wave from playing there.
    EXPECT_EQ(PlayWave(30, 0, 1, 0), 1);
}

TEST_F(SoundTest, StartUpAnswersZeroWhenAPartCannotStart) {
    p->cd.outputWorks = false;
    EXPECT_EQ(InitSound(), 0);
    EXPECT_FALSE(p->LogContains("wave|init"));  // waves are not tried after the music failed
    EXPECT_EQ(g_SoundSystem.musicOn, 0);

    p->cd.outputWorks = true;
    p->wave.outputWorks = false;
    EXPECT_EQ(InitSound(), 0);
    EXPECT_EQ(g_SoundSystem.musicOn, 1);
    EXPECT_EQ(g_SoundSystem.wavesOn, 0);
    EXPECT_EQ(PlaySoundEffect(30, 1), 0);

    // With the last argument 0 the start-up succeeds even though the wave output still cannot
    // start.
    EXPECT_EQ(InitSound(1, 1, 0), 1);           // both left alone
}

TEST_F(SoundTest, ShutdownClosesTheDiscAndEndsBothLibraries) {
    WriteWave(30, 400);
    Start();
    PlayMusic(1);
    PlayWave(30, 0, 2, 1);
    EndSound();
    // Each line must appear somewhere after Start(); their order is not checked. Tune 1 is track
    // 3.
    for (const char* line : {"cd|stop|3|0", "cd|close", "cd|shutdown", "wave|unload|0", "wave|shutdown"})
        EXPECT_NE(IndexOf(line), SIZE_MAX) << line;
    EXPECT_EQ(g_SoundSystem.disc, -1);
    EXPECT_EQ(PlayMusic(2), -1);
    EXPECT_EQ(PlayWave(30, 0, 2, 0), 0);
}

}  // namespace
