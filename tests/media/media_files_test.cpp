// The wave and movie readers against our own writers, against broken files, and the movie
// service's picture; the sample media set as the data builder writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "media/media_names.h"
#include "platform/audio/wave_file.h"
#include "platform/movie/avi_reader.h"
#include "platform/movie/movie_player.h"
#include "tests/support/test_support.h"
#include "tests/support/test_paths.h"
#include "tools/avi_writer.h"
#include "tools/race_films.h"
#include "tools/race_sounds.h"
#include "tools/wave_writer.h"

namespace {

using plat::media::AviInfo;
using plat::media::MemorySource;
using plat::media::ReadAviInfo;
using plat::media::ReadWaveInfo;
using plat::media::WaveInfo;

using Bytes = std::vector<uint8_t>;

// Stores v low byte first, the order RIFF files use. Nothing checks the range, so b must hold at
// least at + 2 bytes, or at + 4 for Set32.
void Set16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Set32(Bytes& b, size_t at, uint32_t v) {
    Set16(b, at, v & 0xFFFF);
    Set16(b, at + 2, v >> 16);
}

bool WaveAccepted(const Bytes& b) {
    MemorySource src(b);
    WaveInfo info;
    return ReadWaveInfo(src, info);
}

// Reads the movie and decodes every frame it lists, as the player would.
bool AviAccepted(const Bytes& b) {
    MemorySource src(b);
    AviInfo info;
    if (!ReadAviInfo(src, info)) return false;
    std::vector<uint16_t> pixels;
    for (const auto& f : info.frames) {
        if (f.size == 0) continue;
        Bytes raw(f.size);
        // The listed offset and size must lie inside the file and the bytes must decode, so one
        // bad frame refuses the whole movie.
        if (!src.ReadAt(f.offset, raw.data(), raw.size())) return false;
        if (!plat::media::DecodeAviFrame(info, raw.data(), raw.size(), pixels)) return false;
    }
    return true;
}

// Two frames whose pictures are the same at each depth. With 8 bits the numbers are palette
// indices, where 1, 2 and 3 stand for red, green and blue; otherwise they are the 0xRRGGBB colours
// themselves. Other tests rely on this size, frame time and picture, so a change here moves their
// offsets and expected pixels.
tools::AviMovie TinyMovie(int bits) {
    tools::AviMovie m;
    m.width = 3;   // an odd width: rows are padded to four bytes
    m.height = 2;
    m.bitCount = bits;
    m.frameUs = 40000;
    m.palette[1] = 0xFF0000;
    m.palette[2] = 0x00FF00;
    m.palette[3] = 0x0000FF;
    if (bits == 8)
        m.frames = {{1, 2, 3, 3, 2, 1}, {2, 2, 2, 3, 3, 3}};
    else
        m.frames = {{0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00, 0xFF0000},
                    {0x00FF00, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF, 0x0000FF}};
    return m;
}

// A decoded pixel has five bits for each colour, red on top: 0xFF in a channel becomes 0x1F, so
// pure red is 0x1F << 10 = 0x7C00.
constexpr uint16_t kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F;

TEST(MediaFiles, WavesReadBackWithTheirLength) {
    // 22050 * 3 / 4 is 16537 in integer arithmetic, which at 22050 samples a second lasts 749.98
    // ms. The 750 expected below therefore needs a length that is rounded and not cut off.
    Bytes b = tools::WriteWaveFile(std::vector<int16_t>(22050 * 3 / 4), 1, 22050);
    MemorySource src(b);
    WaveInfo info;
    ASSERT_TRUE(ReadWaveInfo(src, info));
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, 22050u);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.dataOffset, 44u);
    EXPECT_EQ(info.DurationMs(), 750u);
    // Every sound and track of the sample set is a wave the reader takes.
    for (int wave = 0; wave < kWaveCount; ++wave) EXPECT_TRUE(WaveAccepted(tools::MakeSoundEffect(wave))) << wave;
    Bytes trackBytes = tools::MakeCdTrack(2, 3);
    MemorySource track(trackBytes);
    ASSERT_TRUE(ReadWaveInfo(track, info));
    EXPECT_EQ(info.DurationMs(), 3000u);
}

TEST(MediaFiles, RaceSoundsLoopWithoutAClickOrLastOneToFourSeconds) {
    for (int wave = 85; wave <= 138; ++wave) {
        if (!tools::IsRaceSound(wave)) continue;
        const std::vector<int16_t> s = tools::MakeRaceSoundSamples(wave, tools::kSampleRate);
        ASSERT_GT(s.size(), 1u) << wave;
        const double seconds = static_cast<double>(s.size()) / tools::kSampleRate;
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // About a third of the 16-bit range, so a silent or nearly silent sound fails. A sound
        // that passes also has a peak / 100 limit of at least 100 below.
        EXPECT_GT(peak, 10000) << wave;
        if (tools::IsRaceLoop(wave)) {
            // Played round, the step from the last sample to the first stands out from none of the
            // steps within a tenth of a second on either side, as a click would.
            const size_t n = s.size(), near = tools::kSampleRate / 10;
            int around = 0;
            // With k = 1 this takes the steps s[1] - s[0] and s[n - 1] - s[n - 2], then works
            // inwards from both ends. The step over the seam is not among them, as it is the one
            // being judged.
            for (size_t k = 1; k < near; ++k) {
                around = std::max(around, std::abs(s[k] - s[k - 1]));
                around = std::max(around, std::abs(s[n - k] - s[n - k - 1]));
            }
            // The seam may be as large as the largest step near it, so a rough sound is allowed a
            // bigger one than a smooth sound.
            EXPECT_LE(std::abs(s.front() - s.back()), around) << wave;
            EXPECT_GE(seconds, 2.0) << wave;
        } else {
            EXPECT_GE(seconds, 1.0) << wave;
            EXPECT_LE(seconds, 4.0) << wave;
            EXPECT_LE(std::abs(s.front()), peak / 100) << wave;   // starts and stops in silence
            EXPECT_LE(std::abs(s.back()), peak / 100) << wave;
        }
    }
}

TEST(MediaFiles, MalformedWavesAreRefused) {
    const Bytes good = tools::WriteWaveFile(std::vector<int16_t>(100, 1000), 1, 22050);
    // Without this check a reader that refuses everything would pass each case below.
    ASSERT_TRUE(WaveAccepted(good));
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // The offsets follow the plain 44-byte header: RIFF size at 4, WAVE at 8, the format chunk at
    // 12 with its size at 16, then format tag 20, channels 22, sample rate 24, byte rate 28, block
    // size 32, bits 34, and the data chunk at 36 with its size at 40. Sizes near 2^32 are there
    // because offset plus size can wrap round in 32 bits: 20 + 0xFFFFFFF0 comes to 4, which looks
    // as if it lay inside the file.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"header only", [](Bytes& b) { b.resize(12); }},
        {"cut in the format", [](Bytes& b) { b.resize(30); }},
        {"cut in the data", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }},
        {"not WAVE", [](Bytes& b) { b[8] = 'X'; }},
        {"RIFF size too small for the data", [](Bytes& b) { Set32(b, 4, 40); }},
        {"format chunk too small", [](Bytes& b) { Set32(b, 16, 8); }},
        {"format chunk past the end", [](Bytes& b) { Set32(b, 16, 0xFFFFFFF0); }},
        {"not PCM", [](Bytes& b) { Set16(b, 20, 3); }},
        {"no channels", [](Bytes& b) { Set16(b, 22, 0); }},
        {"sample rate 0", [](Bytes& b) { Set32(b, 24, 0); }},
        {"byte rate wrong", [](Bytes& b) { Set32(b, 28, 1); }},
        {"block size wrong", [](Bytes& b) { Set16(b, 32, 3); }},
        {"12-bit samples", [](Bytes& b) { Set16(b, 34, 12); }},
        {"data size past the end", [](Bytes& b) { Set32(b, 40, 0x7FFFFFFF); }},
        {"data size 0xFFFFFFFF", [](Bytes& b) { Set32(b, 40, 0xFFFFFFFF); }},
        {"less than one sample frame", [](Bytes& b) { Set32(b, 40, 1); }},
        {"no data chunk", [](Bytes& b) { b[36] = 'x'; }},
        {"no format chunk", [](Bytes& b) { b[12] = 'x'; }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.spoil(b);
        EXPECT_FALSE(WaveAccepted(b)) << c.name;
    }
    // Every shorter prefix is refused too.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(WaveAccepted(Bytes(good.begin(), good.begin() + n))) << n;
}

TEST(MediaFiles, MoviesOfEveryPixelSizeDecodeToTheirColours) {
    for (int bits : {8, 16, 24}) {
        SCOPED_TRACE(bits);
        // Row padding differs with the depth: three pixels take 3, 6 or 9 bytes and are stored as
        // 4, 8 or 12.
        Bytes b = tools::WriteAviFile(TinyMovie(bits));
        MemorySource src(b);
        AviInfo info;
        ASSERT_TRUE(ReadAviInfo(src, info));
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 2);
        EXPECT_EQ(info.frameUs, 40000u);
        ASSERT_EQ(info.frames.size(), 2u);
        Bytes raw(info.frames[0].size);
        ASSERT_TRUE(src.ReadAt(info.frames[0].offset, raw.data(), raw.size()));
        std::vector<uint16_t> px;
        ASSERT_TRUE(plat::media::DecodeAviFrame(info, raw.data(), raw.size(), px));
        EXPECT_EQ(px, (std::vector<uint16_t>{kRed, kGreen, kBlue, kBlue, kGreen, kRed}));
    }
    Bytes sample = tools::WriteAviFile(tools::DrawSampleMovie(1, tools::FilmRace{}));
    MemorySource src(sample);
    AviInfo info;
    ASSERT_TRUE(ReadAviInfo(src, info));
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.frames.size(), 24u);
    EXPECT_EQ(info.DurationUs(), 3000000u);
}

TEST(MediaFiles, MalformedMoviesAreRefusedWithoutAFault) {
    const Bytes good = tools::WriteAviFile(TinyMovie(8));
    ASSERT_TRUE(AviAccepted(good));
    // Offsets in the writer's layout: avih data at 32, strh data at 108, strf data at 172, the
    // movie list at 1236 with its frames at 1248 and 1264, the index in the last 40 bytes.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // Some entries rest on their numbers. Frame timing stands in the main header at 32 and in the
    // stream header at 128 and 132, so "no frame rate" clears a field in both. 86400 over 1 makes
    // a frame last 86400000000 microseconds, more than 32 bits hold. The lowest int has no
    // positive counterpart, which matters because a negative height is a legal way to say top row
    // first. A frame here is two rows of four bytes, so a size of 7 is wrong. "No frames" has to
    // rename both frame chunks.
    const Case cases[] = {
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }},
        {"not AVI", [](Bytes& b) { b[8] = 'X'; }},
        {"header list past the end", [](Bytes& b) { Set32(b, 16, 0xFFFFFFFF); }},
        {"stream list past its header list", [](Bytes& b) { Set32(b, 92, 0x10000); }},
        {"main header too small", [](Bytes& b) { Set32(b, 28, 8); }},
        {"stream header too small", [](Bytes& b) { Set32(b, 104, 20); }},
        {"no video stream", [](Bytes& b) { b[108] = 'a'; }},
        {"format too small", [](Bytes& b) { Set32(b, 168, 20); }},
        {"format's own size beyond its chunk", [](Bytes& b) { Set32(b, 172, 5000); }},
        {"width 0", [](Bytes& b) { Set32(b, 176, 0); }},
        {"width too large", [](Bytes& b) { Set32(b, 176, 100000); }},
        {"height of the lowest int", [](Bytes& b) { Set32(b, 180, 0x80000000); }},
        {"two planes", [](Bytes& b) { Set16(b, 184, 2); }},
        {"4-bit pixels", [](Bytes& b) { Set16(b, 186, 4); }},
        {"compressed", [](Bytes& b) { Set32(b, 188, 0x47504A4D); }},
        {"palette of 300 colours", [](Bytes& b) { Set32(b, 204, 300); }},
        {"no frame rate", [](Bytes& b) { Set32(b, 32, 0); Set32(b, 128, 0); }},
        {"a frame a day", [](Bytes& b) { Set32(b, 128, 86400); Set32(b, 132, 1); }},
        {"frame of the wrong size", [](Bytes& b) { Set32(b, 1252, 7); }},
        {"frame past the end", [](Bytes& b) { Set32(b, 1252, 0xFFFFFFF8); }},
        {"no frames", [](Bytes& b) { b[1248] = 'x'; b[1264] = 'x'; }},
        {"no movie list", [](Bytes& b) { b[1244] = 'x'; }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.spoil(b);
        EXPECT_FALSE(AviAccepted(b)) << c.name;
    }
    // Every cut into the headers or the frames; without its index the movie still plays.
    for (size_t n = 0; n + 40 < good.size(); ++n)
        EXPECT_FALSE(AviAccepted(Bytes(good.begin(), good.begin() + n))) << n;
    // The index is an 8-byte chunk header and two entries of 16 bytes, 40 together. The loop above
    // stops one byte short of this length, where the last frame is still incomplete.
    EXPECT_TRUE(AviAccepted(Bytes(good.begin(), good.end() - 40)));
}

// Damaged movies and waves: the readers never read outside the bytes, and a movie the reader
// takes plays through the player (dropped frames too) without a fault.
TEST(MediaFiles, RandomDamageNeverReadsOutOfBounds) {
    // The fixed seed draws the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(14);
    tools::AviMovie dropped = TinyMovie(16);
    dropped.frames.insert(dropped.frames.begin(), std::vector<uint32_t>{});
    const Bytes movies[] = {tools::WriteAviFile(TinyMovie(24)), tools::WriteAviFile(dropped)};
    const Bytes wave = tools::WriteWaveFile(std::vector<int16_t>(64, 3), 2, 8000);
    plat::null::NullPlatform& p = test_support::FreshPlatform();
    p.window.Create("x");
    p.window.SetClientSize(40, 30);
    plat::media::MoviePlayer& player = p.movies;
    for (int i = 0, rounds = test_support::FuzzRounds(3000); i < rounds; ++i) {
        Bytes m = movies[i % 2], w = wave;
        // With only one to four bytes overwritten, a file can still get past the first checks and
        // reach the deeper reads.
        int hits = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < hits; ++h) {
            m[rng() % m.size()] = static_cast<uint8_t>(rng());
            w[rng() % w.size()] = static_cast<uint8_t>(rng());
        }
        // About one round in four also cuts the movie to between 0 and size - 1 bytes, so that
        // sizes in its headers can point past the end.
        if (rng() % 4 == 0) m.resize(rng() % m.size());
        bool accepted = AviAccepted(m);   // either answer will do; the sanitizers watch the reads
        WaveAccepted(w);
        if (!accepted || i % 8 != 0) continue;
        ASSERT_TRUE(tools::WriteMediaFile(p.files.Root() + "/M.AVI", m));
        int dev = player.Open("M.AVI");
        if (dev == 0) continue;
        player.Place(dev, 1, 1, 30, 20);
        player.SetVisible(dev, true);
        player.Play(dev, true);
        plat::Event ev;
        // Six steps of 40 ms come to 240 ms, well past the 80 ms of the undamaged movie, so where
        // the timing has survived the player is also polled after the end.
        for (int step = 0; step < 6; ++step) {
            p.shared.now += 40;
            player.Poll(ev);
        }
        player.Close(dev);
    }
}

TEST(MediaFiles, ThePlayerDrawsFramesScaledIntoTheirPlaceAndReportsTheEnd) {
    plat::null::NullPlatform& p = test_support::FreshPlatform();
    p.window.Create("x");
    p.window.SetClientSize(40, 30);
    ASSERT_TRUE(tools::WriteMediaFile(p.files.Root() + "/M.AVI", tools::WriteAviFile(TinyMovie(16))));
    plat::media::MoviePlayer& player = p.movies;
    int dev = player.Open("M.AVI");
    ASSERT_GT(dev, 0);
    // Each source pixel covers a 2 by 2 block: window pixel (x, y) shows source pixel ((x - 10) /
    // 2, (y - 5) / 2), so (15, 8) shows (2, 1).
    player.Place(dev, 10, 5, 6, 4);   // twice the size
    player.SetVisible(dev, true);
    ASSERT_TRUE(player.Play(dev, true));
    // The presented picture is stored row by row, so the 40 here must stay equal to the client
    // width set above.
    auto at = [&](int x, int y) { return p.window.presented[static_cast<size_t>(y) * 40 + x]; };
    EXPECT_EQ(at(10, 5), kRed);
    EXPECT_EQ(at(11, 6), kRed);
    EXPECT_EQ(at(12, 5), kGreen);
    EXPECT_EQ(at(15, 8), kRed);     // bottom right: the last pixel of the second row
    EXPECT_EQ(at(16, 5), 0);        // outside the rectangle nothing was drawn
    plat::Event ev;
    p.shared.now += 39;
    EXPECT_FALSE(player.Poll(ev));
    p.shared.now += 1;              // the second frame is due
    // Poll draws the frame that is due but still answers false, because a new picture is not an
    // event.
    EXPECT_FALSE(player.Poll(ev));
    EXPECT_EQ(at(10, 5), kGreen);
    EXPECT_EQ(at(10, 7), kBlue);
    // Now 80 ms have passed since Play and both frames have had their 40 ms, so the next Poll
    // reports the end.
    p.shared.now += 40;
    ASSERT_TRUE(player.Poll(ev));
    EXPECT_EQ(ev.kind, plat::EventKind::MovieNotify);
    EXPECT_EQ(ev.code, plat::kMovieNotifySuccessful);
    EXPECT_EQ(ev.device, dev);
    EXPECT_FALSE(player.Poll(ev));  // once
    player.Close(dev);
    EXPECT_EQ(player.Open("NONE.AVI"), 0);
}

TEST(MediaFiles, TheSampleSetHasSomethingToPlayForEveryName) {
    std::string dir = test_support::MakeTempDir("media");
    std::string error;
    ASSERT_TRUE(tools::WriteSampleMedia(dir, std::string(RZQQV_SOURCE_DIR) + "/data", error)) << error;
    namespace fs = std::filesystem;
    // Turns a game path with backslashes into a host path below dir, for looking at the files
    // without the platform layer.
    auto host = [&](const char* gamePath) {
        std::string s = dir + "/";
        for (const char* c = gamePath; *c; ++c) s += *c == '\\' ? '/' : *c;
        return s;
    };
    size_t waves = 0, movies = 0;
    for (int w = 0; w < kWaveCount; ++w) waves += fs::exists(host(WaveFileName(w)));
    for (int m = 0; m < kMovieCount; ++m) movies += fs::exists(host(MovieFileName(m)));
    EXPECT_EQ(waves, 139u);
    EXPECT_EQ(movies, 43u);
    for (int track = 2; track <= 22; ++track) {
        char name[40];
        std::snprintf(name, sizeof name, "/DISC/RZQQV/TRACK%02d.WAV", track);
        EXPECT_TRUE(fs::exists(dir + name)) << name;
    }
    // The opening movie as the game finds it through the platform's files.
    plat::null::NullPlatform& p = test_support::FreshPlatform(dir);
    // The name goes in as the game writes it, without host(), so the platform's own path handling
    // is tested too.
    int dev = p.movies.Open(MovieFileName(0));
    ASSERT_GT(dev, 0);
    int w = 0, h = 0;
    p.movies.GetSize(dev, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The frames of a built movie file as their decoded pixels, dropped frames left out.
std::vector<std::vector<uint16_t>> BuiltFrames(const std::string& path) {
    const Bytes file = test_support::ReadFileBytes(path);
    MemorySource src(file);
    AviInfo info;
    // A file the reader refuses gives no frames, and the caller then fails it on the smallest
    // frame count.
    if (!ReadAviInfo(src, info)) return {};
    std::vector<std::vector<uint16_t>> frames;
    for (const auto& f : info.frames) {
        if (f.size == 0) continue;
        Bytes raw(f.size);
        std::vector<uint16_t> px;
        if (src.ReadAt(f.offset, raw.data(), raw.size()) && plat::media::DecodeAviFrame(info, raw.data(), raw.size(), px))
            frames.push_back(std::move(px));
    }
    return frames;
}

}  // namespace

TEST(MediaFiles, EveryBuiltFilmMovesAndNoTwoFilmsShareHalfTheirFrames) {
    const std::string built(RZQQV_INSTALL_DIR);
    if (!std::filesystem::exists(built + "/MOVIE/RZQOPQV.AVI")) GTEST_SKIP() << "the sample data set is not built";
    std::vector<std::vector<std::vector<uint16_t>>> films;
    for (int m = 0; m < kMovieCount; ++m) {
        std::string path = built + "/";
        for (const char* c = MovieFileName(m); *c; ++c) path += *c == '\\' ? '/' : *c;
        std::vector<std::vector<uint16_t>> frames = BuiltFrames(path);
        // Sorting serves two ends: unique drops only neighbouring duplicates, and set_intersection
        // below needs both ranges sorted. What is left are the different pictures, so one that is
        // held for many frames counts once.
        std::sort(frames.begin(), frames.end());
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
        EXPECT_GE(frames.size(), static_cast<size_t>(tools::kFewestFilmFrames)) << path;
        films.push_back(std::move(frames));
    }
    for (size_t a = 0; a < films.size(); ++a)
        for (size_t b = a + 1; b < films.size(); ++b) {
            std::vector<std::vector<uint16_t>> shared;
            std::set_intersection(films[a].begin(), films[a].end(), films[b].begin(), films[b].end(),
                                  std::back_inserter(shared));
            // Exactly half is still allowed: if the smaller film has 20 different frames, 10
            // shared ones pass and 11 fail. Doubling the left side avoids rounding when that size
            // is odd.
            EXPECT_LE(2 * shared.size(), std::min(films[a].size(), films[b].size())) << MovieFileName(static_cast<int>(a))
                                                                                     << " and " << MovieFileName(static_cast<int>(b));
        }
}

TEST(MediaFiles, TheBuilderRefusesAFilmThatDoesNotMove) {
    tools::AviMovie film = TinyMovie(8);
    // A copy and not a reference, because film.frames is cleared for each case.
    const std::vector<uint32_t> still = film.frames.front();
    struct Case {
        const char* what;
        // How many different pictures, copies of the first one and empty frames the film is built
        // from, in that order.
        int distinct, repeats, dropped;
        bool accepted;
    };
    // The first film has 31 frames of one picture and is refused, as only different pictures
    // count. The entries with kFewestFilmFrames - 1 and kFewestFilmFrames pin the limit from both
    // sides.
    const Case cases[] = {
        {"one picture held", 1, 30, 0, false},
        {"one frame short", tools::kFewestFilmFrames - 1, 5, 0, false},
        {"dropped frames do not count", tools::kFewestFilmFrames - 1, 0, 3, false},
        {"just enough", tools::kFewestFilmFrames, 4, 2, true},
    };
    for (const Case& c : cases) {
        film.frames.clear();
        for (int i = 0; i < c.distinct; ++i) {
            std::vector<uint32_t> f = still;
            f[0] = static_cast<uint32_t>(i);
            film.frames.push_back(f);
        }
        for (int i = 0; i < c.repeats; ++i) film.frames.push_back(film.frames.front());
        for (int i = 0; i < c.dropped; ++i) film.frames.emplace_back();
        std::string error;
        EXPECT_EQ(tools::CheckFilmMoves(film, "MOVIE\\17.AVI", error), c.accepted) << c.what;
        // The error text must be filled exactly when the film is refused.
        EXPECT_EQ(error.empty(), c.accepted) << c.what << ": " << error;
    }
}
