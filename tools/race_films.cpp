// The big races' films.
#include "tools/race_films.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "database/rules/big_races.h"
#include "media/media_names.h"
#include "race/runner_sprites.h"
#include "tools/course_scenery_pictures.h"
#include "tools/runner_sprite_pictures.h"
#include "tools/scenery_canvas.h"
#include "tools/text_lines.h"

namespace tools {

namespace {

// Reads which races have films and draws each film as palette-indexed frames. LoadFilmRaces fills
// one FilmRace per big-race slot, and DrawRaceFilm turns one of them into a movie: it paints a
// wide backdrop once, places a small field with hashed numbers, then cuts a moving window out of
// the backdrop for each frame and lays the runners over it. Colours stay 24-bit RGB until a frame
// is complete, and only then become palette indices. CheckFilmMoves counts a finished movie's
// different frames and rejects one that has too few.
constexpr int kWidth = 160, kHeight = 120, kFrames = 24, kPan = 7;
// LoadFilmRaces allows fields of up to 18, so a race of 18 shows 8 runners and a race of 5 shows
// all 5.
constexpr int kShown = 8;   // the most runners a film shows; the rest are off the screen behind

// Silks of the sample field: jacket, sleeves, cap.
constexpr uint32_t kSilks[][3] = {
    {0xD02020, 0xF0F0F0, 0xD02020}, {0x2040C0, 0xF0D020, 0xF0D020}, {0x20A040, 0x20A040, 0xF0F0F0},
    {0xF0D020, 0x202020, 0x202020}, {0xE060A0, 0xE060A0, 0x6020A0}, {0xF08020, 0x2040C0, 0xF08020},
    {0xF0F0F0, 0xD02020, 0x2040C0}, {0x6020A0, 0xF0F0F0, 0x6020A0}, {0x202020, 0xF08020, 0x20A040},
    {0x40C0E0, 0x40C0E0, 0xD02020},
};
constexpr int kSilkCount = static_cast<int>(sizeof kSilks / sizeof kSilks[0]);

// An 8-bit index of the film palette (the 6 x 6 x 6 cube) for a colour, with an ordered dither.
uint8_t FilmIndex(uint32_t rgb, int x, int y) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The offset runs from 0 to 47, less than one cube step of 51. A channel of 128 reaches level
    // 3 where the offset is at least 25, which is half of the 16 cells, and level 2 in the others,
    // so an area averages about 2.5.
    const int d = kBayer[y & 3][x & 3] * 51 / 16;
    auto level = [d](uint32_t v) { return std::min(5, (static_cast<int>(v & 255) + d) / 51); };
    return static_cast<uint8_t>(CubeIndex(level(rgb >> 16), level(rgb >> 8), level(rgb)));
}

uint32_t Packed(scenery::Colour c) {
    // Adding 0.5 rounds to the nearest step, and the clamp keeps a channel outside 0 to 1 from
    // spilling into its neighbours when the three are packed.
    auto v = [](float f) { return static_cast<uint32_t>(std::clamp(static_cast<int>(f * 255 + 0.5f), 0, 255)); };
    return v(c.r) << 16 | v(c.g) << 8 | v(c.b);
}

}  // namespace

bool LoadFilmRaces(const std::string& dataFolder, std::vector<FilmRace>& races, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadLines(dataFolder + "/races/races.txt", lines, error)) return false;
    // One element per film, without film 0: slot 0 belongs to film 1.
    races.assign(kMovieCount - 1, FilmRace{});
    std::vector<bool> found(races.size(), false);
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        for (size_t at = 0;;) {
            const size_t bar = line.find('|', at);
            // On the last field bar is npos, and the length npos - at still reaches to the end of
            // the line.
            f.push_back(line.substr(at, bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        // A line that is too short is skipped, not reported here; if it was a big race's only
        // line, the check at the end names that race as missing.
        if (f.size() < 15) continue;
        const uint32_t race = static_cast<uint32_t>(std::strtoul(f[0].c_str(), nullptr, 10));
        const uint32_t slot = FindBigRaceSlot(race);
        if (slot >= races.size()) continue;
        // Field 14 is the course, 7 the dirt flag and 10 the runners. Text that is no number reads
        // as 0, so a bad runner count becomes 2. If a race has two lines, the later one wins.
        races[slot] = FilmRace{std::atoi(f[14].c_str()), f[7] == "1", std::clamp(std::atoi(f[10].c_str()), 2, 18)};
        found[slot] = true;
    }
    // The first slot without a line fails the whole load, though races then already holds the
    // entries that were read.
    for (size_t slot = 0; slot < found.size(); ++slot)
        if (!found[slot]) {
            error = "races.txt: the big race " + std::to_string(GetBigRace(static_cast<uint32_t>(slot))) + " is missing";
            return false;
        }
    return true;
}

AviMovie DrawRaceFilm(int movie, const FilmRace& race) {
    AviMovie m;
    m.width = kWidth;
    m.height = kHeight;
    m.bitCount = 8;
    m.frameUs = 125000;
    SetCubePalette(m);
    // The home straight of the racecourse, wider than the screen: the camera runs with the field.
    const int worldW = kWidth + kPan * kFrames + 8;
    scenery::Canvas scene(worldW, kHeight);
    // The seed comes from the course alone, so two films on the same racecourse get the same
    // scenery.
    const uint32_t seed = scenery::Hash(static_cast<uint32_t>(race.course), 151);
    PaintRacecourseBackdrop(scene, race.course % 5, seed);
    const int rail = kHeight * 66 / 100;
    if (race.dirt)
        for (int y = rail + 3; y < kHeight; ++y)
            for (int x = 0; x < worldW; ++x) {
                // With the rail at row 79, t goes from 3/41 on the first dirt row to 40/41 on the
                // bottom one.
                const float t = static_cast<float>(y - rail) / (kHeight - rail);
                scene.At(x, y) = scenery::Mix(scenery::Rgb(150, 112, 76), scenery::Rgb(190, 150, 104), t);
            }
    // The scene is packed once here, so a frame only has to copy a window out of it.
    std::vector<uint32_t> backdrop(static_cast<size_t>(worldW) * kHeight);
    for (int i = 0; i < worldW * kHeight; ++i) backdrop[static_cast<size_t>(i)] = Packed(scene.colour[static_cast<size_t>(i)]);
    // The winning post near the left end of the straight: a white pole with a red disc.
    const int post = 110;
    // The post is painted into the backdrop, so it moves with the scenery and runners pass in
    // front of it.
    for (int y = kHeight * 30 / 100; y < rail + 14; ++y)
        for (int x = post; x < post + 2; ++x) backdrop[static_cast<size_t>(y) * worldW + x] = 0xF8F8F8;
    for (int y = -5; y <= 5; ++y)
        for (int x = -5; x <= 5; ++x)
            if (x * x + y * y <= 25) backdrop[static_cast<size_t>(kHeight * 30 / 100 + y) * worldW + post + 1 + x] = 0xD82020;

    // The runners: each one's pace and how far behind the winner it passes the post (at frame
    // kFinish), from the film's number; the lanes run from the rail outwards.
    const int shown = std::min(race.field, kShown), kFinish = 17;
    // behind is in pixels at the finish frame, pace in pixels per frame, and phase is the stride
    // frame the runner starts on. lane first holds a random sort key and becomes a rank after the
    // sort.
    struct Runner {
        int lane, behind, pace, coat, silks, phase;
    };
    std::vector<Runner> field;
    int behind = 0;
    for (int i = 0; i < shown; ++i) {
        const uint32_t h = scenery::Hash(static_cast<uint32_t>(movie), static_cast<uint32_t>(i), 77);
        // Silks step by one per runner, so up to 8 runners drawn from 10 sets never share one.
        // Pace comes out as 7, 8 or 9.
        field.push_back(Runner{static_cast<int>((h >> 20) % 1000), behind, 7 + static_cast<int>(h >> 8) % 3,
                               static_cast<int>(h >> 12) % kRunnerCoatGroups, (movie * 3 + i) % kSilkCount,
                               static_cast<int>(h >> 16) % 8});
        // Gaps of 3 to 9 pixels add up, so runner 0 wins and the eighth passes 21 to 63 pixels
        // behind it.
        behind += 3 + static_cast<int>(h % 7);
    }
    // Sorting by the random key and then numbering gives each runner its own lane, whatever its
    // finishing place. It must come before the poses are painted, since those are matched to the
    // field by index.
    std::sort(field.begin(), field.end(), [](const Runner& a, const Runner& b) { return a.lane < b.lane; });
    for (int i = 0; i < shown; ++i) field[static_cast<size_t>(i)].lane = i;
    std::vector<std::vector<FilmRunner>> poses(static_cast<size_t>(shown));
    const double scale = 0.3;
    for (int i = 0; i < shown; ++i)
        for (int frame = 0; frame < 8; ++frame)
            poses[static_cast<size_t>(i)].push_back(
                PaintFilmRunner(field[static_cast<size_t>(i)].coat, kSilks[field[static_cast<size_t>(i)].silks], frame, scale,
                                i % 3 == 0));

    for (int f = 0; f < kFrames; ++f) {
        // The post a third of the way in at the finish.
        const int camera = std::clamp(post - 60 + (kFinish - f) * kPan, 0, worldW - kWidth);
        std::vector<uint32_t> px(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                px[static_cast<size_t>(y) * kWidth + x] = backdrop[static_cast<size_t>(y) * worldW + camera + x];
        // Far lanes first, so the near runners pass in front of them.
        for (int i = 0; i < shown; ++i) {
            const Runner& r = field[static_cast<size_t>(i)];
            const FilmRunner& sprite = poses[static_cast<size_t>(i)][static_cast<size_t>((f + r.phase) % 8)];
            // World x falls as the runners gallop left. At frame 17 the winner's sprite starts at
            // 108, just at the post. A pace of 7 equals the pan, so such a runner keeps its place
            // on the screen, while one of pace 9 gains 2 pixels a frame.
            const int worldX = post - 2 + (kFinish - f) * r.pace + r.behind;
            // The sprite's bottom edge sits at row 93 in lane 0 and at 116 in lane 7 of 8, so the
            // whole field stays on the track.
            const int sx = worldX - camera, sy = rail - sprite.h + 14 + r.lane * (kHeight - rail - 14) / shown;
            for (int y = 0; y < sprite.h; ++y)
                for (int x = 0; x < sprite.w; ++x) {
                    const uint32_t c = sprite.px[static_cast<size_t>(y) * sprite.w + x];
                    const int X = sx + x, Y = sy + y;
                    // Runners may be partly or wholly off the screen, so each pixel is tested
                    // before it is written.
                    if (c != kNoFilmPixel && X >= 0 && Y >= 0 && X < kWidth && Y < kHeight)
                        px[static_cast<size_t>(Y) * kWidth + X] = c;
                }
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t& c = px[static_cast<size_t>(y) * kWidth + x];
                // The colour is replaced in place by its index. This has to follow the last
                // sprite, because sprite pixels are RGB as well.
                c = FilmIndex(c, x, y);
            }
        m.frames.push_back(std::move(px));
    }
    return m;
}

int CountDistinctFrames(const AviMovie& movie) {
    // The set compares whole frames pixel by pixel, and an empty frame is not counted.
    std::set<std::vector<uint32_t>> seen(movie.frames.begin(), movie.frames.end());
    seen.erase(std::vector<uint32_t>{});
    return static_cast<int>(seen.size());
}

bool CheckFilmMoves(const AviMovie& movie, const std::string& name, std::string& error) {
    const int distinct = CountDistinctFrames(movie);
    // The limit equals the 24 frames DrawRaceFilm makes, so even one repeated frame in such a film
    // fails it.
    if (distinct >= kFewestFilmFrames) return true;
    error = name + ": only " + std::to_string(distinct) + " different frames (a film needs " +
            std::to_string(kFewestFilmFrames) + ")";
    return false;
}

}  // namespace tools
