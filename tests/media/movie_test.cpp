// The movie player over the headless backend: where a movie is found, how it ends, and what
// the sound system does around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "media/sound.h"
#include "platform/sjis.h"
#include "tests/support/test_support.h"
#include "tools/avi_writer.h"
#include "tools/wave_writer.h"

namespace {

using plat::null::NullPlatform;

// A small movie: `frames` frames of 100 ms, each a flat colour of its own.
tools::AviMovie SmallMovie(int frames) {
    tools::AviMovie m;
    m.width = 8;
    m.height = 6;
    m.bitCount = 24;
    m.frameUs = 100000;
    for (int f = 0; f < frames; ++f)
        m.frames.push_back(std::vector<uint32_t>(48, 0x102030u * static_cast<uint32_t>(f + 1)));
    return m;
}

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        p = &test_support::StartMainWindow();
        p->window.SetClientSize(800, 600);
        ASSERT_EQ(InitSound(), 1);
        ASSERT_EQ(OpenGameDisc(), 1);
        SetSoundOn(1);
        SetMusicOn(1);
        mark = p->shared.log.size();
    }
    void TearDown() override { ResetMovieState(); }

    // Writes a file at a game path below the installation folder.
    void Write(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
        std::string host = p->files.Root() + "/";
        for (char c : gamePath) host += c == '\\' ? '/' : c;
        ASSERT_TRUE(tools::WriteMediaFile(host, bytes));
    }
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (size_t i = mark; i < p->shared.log.size(); ++i)
            if (p->shared.log[i].rfind(prefix, 0) == 0) out.push_back(p->shared.log[i]);
        return out;
    }
    bool Logged(const std::string& prefix) const { return !Lines(prefix).empty(); }
    std::string ErrorBox() const { return "box||" + plat::SjisToUtf8("動画ファイルが開けません"); }

    NullPlatform* p = nullptr;
    size_t mark = 0;
    Rect rect{160, 72, 480, 360};
};

TEST_F(MovieTest, PlaysToItsEndWithTheSoundSystemStandingAside) {
    Write("MOVIE\\17.AVI", tools::WriteAviFile(SmallMovie(10)));
    PlayMusic(4);
    uint64_t start = p->shared.now;
    EXPECT_EQ(PlayMovie(1, 0, 1, &rect), 1);
    EXPECT_GE(p->shared.now - start, 1000u);
    EXPECT_LT(p->shared.now - start, 1100u);
    EXPECT_TRUE(Logged("movie|open|MOVIE\\17.AVI"));
    EXPECT_TRUE(Logged("movie|place|1|160|72|480|360"));
    EXPECT_TRUE(Logged("movie|end|1"));
    EXPECT_TRUE(Logged("movie|close|1"));
    // The music stopped and stays stopped; wave output came back with the switch as it was.
    EXPECT_TRUE(Logged("cd|stop|6|0"));
    EXPECT_EQ(GetPlayingMusic(), -1);
    EXPECT_TRUE(Logged("wave|shutdown"));
    EXPECT_EQ(Lines("wave|init").size(), 1u);
    EXPECT_EQ(GetWavesOn(), 1);
    EXPECT_FALSE(g_MovieOpen || g_MoviePlaying);
    EXPECT_FALSE(Logged("box|"));
}

TEST_F(MovieTest, FallsBackToTheDiscFolder) {
    Write("DISC\\RZQQV\\MOVIE\\17.AVI", tools::WriteAviFile(SmallMovie(3)));
    EXPECT_EQ(PlayMovie(1, 0, 0, nullptr), 1);
    EXPECT_EQ(Lines("movie|missing|MOVIE\\17.AVI").size(), 5u);   // five tries beside the program
    EXPECT_TRUE(Logged("movie|open|DISC\\RZQQV\\MOVIE\\17.AVI"));
    EXPECT_TRUE(Logged("movie|end|"));
    // Without a rectangle it is centred at its own size.
    EXPECT_TRUE(Logged("movie|place|1|396|297|8|6"));
    EXPECT_FALSE(Logged("box|"));
}

TEST_F(MovieTest, AMovieThatCannotBeOpenedShowsTheWarningAndRestoresTheOptions) {
    struct Case {
        const char* name;
        std::vector<uint8_t> beside, onDisc;   // empty: no file
    };
    std::vector<uint8_t> garbage{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
    std::vector<uint8_t> compressed = tools::WriteAviFile(SmallMovie(2));
    compressed[0xBC] = 'M';   // the format's compression field: no longer raw frames
    const Case cases[] = {
        {"missing everywhere", {}, {}},
        {"undecodable beside, missing on the disc", garbage, {}},
        {"compressed on the disc", {}, compressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (!c.beside.empty()) Write("MOVIE\\19.AVI", c.beside);
        if (!c.onDisc.empty()) Write("DISC\\RZQQV\\MOVIE\\19.AVI", c.onDisc);
        SetSoundOn(0);
        EXPECT_EQ(PlayMovie(2, 0, 1, &rect), 0);
        EXPECT_EQ(Lines("box|"), std::vector<std::string>{ErrorBox()});
        EXPECT_FALSE(Logged("movie|open"));
        EXPECT_TRUE(Logged("wave|init"));       // wave output started again
        EXPECT_EQ(GetWavesOn(), 0);             // and the effect switch as it was
        EXPECT_EQ(IsSoundOn(), 0);
        EXPECT_FALSE(g_MovieOpen);
    }
}

TEST_F(MovieTest, PausesOnDeactivationAndResumesOnActivation) {
    Write("MOVIE\\17.AVI", tools::WriteAviFile(SmallMovie(10)));
    uint64_t start = p->shared.now;
    plat::Event off, on;
    off.kind = plat::EventKind::Deactivated;
    on.kind = plat::EventKind::Activated;
    p->input.Push(off, start + 300);
    p->input.Push(on, start + 2000);
    EXPECT_EQ(PlayMovie(1, 0, 1, &rect), 1);
    EXPECT_TRUE(Logged("movie|stop|1"));
    EXPECT_TRUE(Logged("movie|play|1|resume"));
    // 300 ms before the pause and the remaining 700 ms after it.
    EXPECT_GE(p->shared.now - start, 2700u);
    EXPECT_LT(p->shared.now - start, 2800u);
    EXPECT_TRUE(Logged("movie|end|1"));
}

TEST_F(MovieTest, SkippableMoviesEndOnAKeyOrAClickAndOthersPlayOn) {
    struct Case {
        const char* name;
        int skippable;
        bool key;
        int x, y;            // where the click goes (no click when key)
        bool endsEarly;
    };
    const Case cases[] = {
        {"key, skippable", 1, true, 0, 0, true},
        {"click on the movie, skippable", 1, false, 200, 100, true},
        {"click on the movie, not skippable", 0, false, 200, 100, false},
        {"key, not skippable", 0, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Write("MOVIE\\17.AVI", tools::WriteAviFile(SmallMovie(10)));
        uint64_t start = p->shared.now;
        plat::Event down, up;
        if (c.key) {
            down.kind = plat::EventKind::KeyDown;
            down.key = plat::VK_SPACE;
            up = down;
            up.kind = plat::EventKind::KeyUp;
        } else {
            down.kind = plat::EventKind::LeftDown;
            up.kind = plat::EventKind::LeftUp;
            down.x = up.x = c.x;
            down.y = up.y = c.y;
            p->input.SetCursor(c.x, c.y);
        }
        p->input.Push(down, start + 200);
        p->input.Push(up, start + 200);
        EXPECT_EQ(PlayMovie(1, 0, c.skippable, &rect), 1);
        EXPECT_EQ(Logged("movie|end|"), !c.endsEarly);
        EXPECT_EQ(p->shared.now - start < 500, c.endsEarly);
        EXPECT_TRUE(Logged("movie|close|"));
    }
}

TEST_F(MovieTest, NothingPlaysWhenMoviesAreDisabledOrTheIdHasNoFile) {
    Write("MOVIE\\17.AVI", tools::WriteAviFile(SmallMovie(2)));
    EXPECT_EQ(PlayMovie(43, 0, 1, &rect), 0);
    EXPECT_EQ(PlayMovie(-1, 0, 1, &rect), 0);
    EXPECT_FALSE(Logged("box|"));
    EXPECT_FALSE(Logged("wave|shutdown"));      // the sound system was not touched
    ASSERT_EQ(InitSound(0, 0, 1), 1);
    EXPECT_EQ(PlayMovie(1, 0, 1, &rect), 0);
    EXPECT_FALSE(Logged("movie|"));
}

TEST_F(MovieTest, AMinimisedWindowHidesTheMovieUntilItIsPlacedAgain) {
    Write("MOVIE\\17.AVI", tools::WriteAviFile(SmallMovie(10)));
    p->window.Minimise();
    ASSERT_EQ(OpenMovie(kMainWindowId, "MOVIE\\17.AVI"), 1);
    StartMovie(kMainWindowId, &rect);
    EXPECT_FALSE(Logged("movie|place"));
    EXPECT_FALSE(Logged("movie|show"));
    p->window.Restore();
    Rect again{g_MovieRect.left, g_MovieRect.top, g_MovieRect.right - g_MovieRect.left,
               g_MovieRect.bottom - g_MovieRect.top};
    PlaceMovieWindow(kMainWindowId, &again);
    EXPECT_TRUE(Logged("movie|place|1|160|72|480|360"));
    EXPECT_TRUE(Logged("movie|show|1"));
    CloseMovie(kMainWindowId);
    EXPECT_FALSE(g_MovieOpen);
}

// Dropped frames (empty chunks) before the first stored one leave nothing to show: the movie plays
// on without drawing until a stored frame comes, and a dropped frame later keeps the last picture.
TEST_F(MovieTest, DroppedFramesBeforeTheFirstPictureDrawNothingAndNeverCrash) {
    tools::AviMovie m = SmallMovie(5);
    m.frames[0].clear();
    m.frames[1].clear();
    m.frames[4].clear();
    Write("MOVIE\\17.AVI", tools::WriteAviFile(m));
    EXPECT_EQ(PlayMovie(1, 0, 1, &rect), 1);
    EXPECT_TRUE(Logged("movie|end|1"));
    EXPECT_FALSE(Logged("box|"));
}

}  // namespace
