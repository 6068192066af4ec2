// The race view's drawing primitives: scroll and path layers, the corner projection and its tables,
// the actors' drawing routines, silks recolouring and strips, the race-view object, and two golden
// pictures of them on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/surface.h"
#include "media/silks.h"
#include "race/corner_path.h"
#include "race/horse_actor.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"
#include "race/runner_source.h"
#include "race/scroll_layer.h"
#include "race/sprite_strips.h"
#include "tests/race/sprite_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_support.h"

namespace {

uint16_t Shown(int x, int y) { return *g_Display.BackPixel(x, y); }

// A field of `count` runners with the given coat groups, silks and brackets.
void MakeField(uint32_t count) {
    g_RunnerCount = count;
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        g_RaceRunners[i] = RaceRunner{};
        g_RaceRunners[i].SetCoatGroup(static_cast<int32_t>(i % 5));
        g_RaceRunners[i].SetSilksColour1(static_cast<int32_t>((i * 5 + 2) % 13));
        g_RaceRunners[i].SetSilksColour2(static_cast<int32_t>((i * 3 + 9) % 13));
        g_Brackets[i] = static_cast<uint8_t>(i * 8 / kMaxRunners);
        g_RunnerMarkers[i] = 2;
    }
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::StartMainWindow(); }
    // The x at which each tile whose pixels carry their column + 1 (in picture k: + 1000 k) starts,
    // with its picture, read off one row of the screen.
    std::set<std::pair<int, int>> Tiles(int y) {
        std::set<std::pair<int, int>> out;
        for (int x = 0; x < 800; ++x) {
            int v = Shown(x, y);
            if (v) out.insert({x - (v - 1) % 1000, (v - 1) / 1000});
        }
        return out;
    }
    std::set<int> Starts(int y) {
        std::set<int> out;
        for (auto t : Tiles(y)) out.insert(t.first);
        return out;
    }
};

std::vector<uint16_t> NumberedTiles(int count, int w, int h) {
    std::vector<uint16_t> px;
    for (int k = 0; k < count; ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px.push_back(static_cast<uint16_t>(k * 1000 + x + 1));
    return px;
}

TEST_F(LayerTest, TilesFollowPositionSpeedDirectionAndRunningRate) {
    std::vector<uint16_t> tile = NumberedTiles(1, 200, 2);
    ScrollLayer layer;
    layer.Setup(Rect{0, 100, 200, 2}, 800, 4, false, Picture16{tile.data(), tile.size()});
    layer.Draw(1234);
    EXPECT_EQ(Starts(100), (std::set<int>{736, 536, 336, 136, -64}));
    layer.Setup(Rect{0, 100, 200, 2}, 800, 4, true, Picture16{tile.data(), tile.size()});
    layer.Draw(1234);
    EXPECT_EQ(Starts(100), (std::set<int>{664, 464, 264, 64, -136}));
    // Slow motion: the layer moves 40 pixels on by itself from draw to draw.
    layer.Setup(Rect{0, 100, 200, 2}, 800, 4, false, Picture16{tile.data(), tile.size()});
    layer.SetRunningRate(25, 10);
    layer.Draw(1234);
    EXPECT_EQ(*Starts(100).rbegin(), 696);
    layer.Draw(1234);
    EXPECT_EQ(*Starts(100).rbegin(), 656);
    layer.Draw(0, 0);   // use 0: the last position again
    EXPECT_EQ(layer.lastPosition, 1234);
    // A rate below one step leaves the layer as it is; nothing is drawn outside the band.
    ScrollLayer still;
    still.Setup(Rect{0, 100, 200, 2}, 800, 4, false, Picture16{tile.data(), tile.size()});
    still.SetRunningRate(5, 10);
    still.SetRunningRate(5, 0);
    EXPECT_EQ(still.speed, 4);
    EXPECT_EQ(Shown(0, 99), 0);
    EXPECT_EQ(Shown(0, 102), 0);
}

TEST_F(LayerTest, ZeroTileSizesCountAsOneAndShortPicturesDrawNothing) {
    std::vector<uint16_t> one{7};
    ScrollLayer layer;
    layer.Setup(Rect{0, 10, 0, 0}, 5, 1, false, Picture16{one.data(), one.size()});
    EXPECT_EQ(layer.tileWidth, 1);
    EXPECT_EQ(layer.tileCount, 5);
    layer.Draw(3);
    EXPECT_EQ(Shown(0, 10), 7);
    EXPECT_EQ(Shown(5, 10), 0);
    std::vector<uint16_t> shortTile(399, 5);   // 200 x 2 needs 400
    ScrollLayer broken;
    broken.Setup(Rect{0, 20, 200, 2}, 800, 1, false, Picture16{shortTile.data(), shortTile.size()});
    broken.Draw(10);
    EXPECT_EQ(Shown(100, 20), 0);
    std::vector<uint8_t> keyed(400, 0);
    keyed[1] = 3;
    ScrollLayer stands;
    stands.Setup(Rect{0, 30, 200, 2}, 800, 1, false, Picture16{}, Picture8{keyed.data(), keyed.size()});
    stands.SetPalette(GetRaceViewPalette(kSceneryPalette));
    stands.DrawKeyed(0);
    EXPECT_EQ(Shown(601, 30), GetRaceViewPalette(kSceneryPalette)[3]);   // index 0 leaves the screen alone
    EXPECT_EQ(Shown(600, 30), 0);
}

TEST_F(LayerTest, PathStripRunsItsItemChainAndReportsTheGrandstand) {
    std::vector<uint16_t> pictures = NumberedTiles(kPathPictures, 500, 1);
    // From the far end of the course towards the start: the grandstand's end at 200 m, its middle
    // at 150 m, its other end at 100 m and an ordinary run from the start.
    const CourseItem items[4] = {{200, 3, 1}, {150, 4, 2}, {100, 5, 3}, {0, 0, 255}};
    struct Case {
        bool reverse;
        int32_t position;
        std::set<std::pair<int, int>> tiles;   // start x, picture
        bool grandstand;
    } cases[] = {
        {false, 1000, {{0, 5}, {500, 4}}, true},
        {false, 1500, {{0, 4}, {500, 3}}, false},      // the closing end in view
        {true, 1000, {{300, 5}, {-200, 4}}, false},    // reversed, kind 5 closes
        {false, 3000, {{0, 3}, {500, 3}}, false},  // the run of 200 m reaches past 300 m
    };
    for (const Case& c : cases) {
        std::fill(g_Display.backBuffer.begin(), g_Display.backBuffer.end(), 0);
        PathLayer path;
        path.Setup(Rect{0, 50, 500, 1}, 800, c.reverse, Picture16{pictures.data(), pictures.size()}, items, 4, 0, c.position);
        path.Draw(c.position);
        EXPECT_EQ(Tiles(50), c.tiles) << c.position << (c.reverse ? " reversed" : "");
        EXPECT_EQ(path.grandstandInView, c.grandstand) << c.position;
    }
    // An ordinary run takes its picture from the variant table by its 50 m: 2 at 300 m, 1 at 350 m.
    const CourseItem plain[1] = {{0, 0, 255}};
    PathLayer path;
    path.Setup(Rect{0, 50, 500, 1}, 800, false, Picture16{pictures.data(), pictures.size()}, plain, 1, 0, 3000);
    path.Draw(3000);
    EXPECT_EQ(Tiles(50), (std::set<std::pair<int, int>>{{0, 2}, {500, 1}}));
    // A chain that runs in a circle ends; no first item draws nothing.
    const CourseItem circle[2] = {{50, 0, 1}, {50, 4, 0}};
    path.Setup(Rect{0, 60, 500, 1}, 800, false, Picture16{pictures.data(), pictures.size()}, circle, 2, 0, 0);
    path.Draw(0);
    path.Setup(Rect{0, 70, 500, 1}, 800, false, Picture16{pictures.data(), pictures.size()}, circle, 2, 255, 0);
    path.Draw(0);
    EXPECT_TRUE(Tiles(70).empty());
}

TEST(CornerPath, ProjectsDepthAndLaneOntoTheBend) {
    struct Case {
        int32_t depth, lane;
        bool flipped, drawn;
        int32_t x, y, w, h;
    } cases[] = {
        {361, 0, false, true, 764, 184, 16, 44},
        {361, 0, true, true, 420, 184, 16, 44},
        {800, 0, false, false},
        {-26, 90, false, false},
        {-25, 90, false, true},
        {787, 60, false, false},   // row 64 does not show lane line 6
        {787, 70, false, true},
        {400, 175, false, false},  // between line 17 and a line that is not there
        {400, 180, false, false},
        {400, -5, false, false},
    };
    for (const Case& c : cases) {
        CornerPlace place;
        ASSERT_EQ(CornerPathPoint(c.depth, c.lane, c.flipped, place), c.drawn) << c.depth << "/" << c.lane;
        if (!c.drawn || c.w == 0) continue;
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
        EXPECT_EQ(place.size.w, c.w);
        EXPECT_EQ(place.size.h, c.h);
    }
    // Between two lane lines the point moves by tenths from one line to the other.
    CornerPlace line0, line1, between;
    ASSERT_TRUE(CornerPathPoint(361, 0, false, line0));
    ASSERT_TRUE(CornerPathPoint(361, 10, false, line1));
    ASSERT_TRUE(CornerPathPoint(361, 5, false, between));
    EXPECT_EQ(between.x, line0.x + 5 * (line1.x - line0.x) / 10);
    EXPECT_EQ(between.size.w, line0.size.w);   // the size stays that of the first line
}

TEST(CornerTables, KeepTheirThresholdsRunsTellingRowsAndFitTheirSheets) {
    const int32_t thresholds[][2] = {{0, -25}, {1, -12}, {2, 0}, {3, 12}, {4, 25}, {5, 38}, {10, 103}, {30, 361}, {63, 787}, {64, 800}};
    for (const auto& t : thresholds) EXPECT_EQ(CornerRowThreshold(t[0]), t[1]) << t[0];
    const int points[][4] = {{3, 0, 1176, 164}, {10, 0, 1008, 164}, {10, 1, 999, 164}, {30, 0, 724, 184},
                             {64, 7, 1083, 365}, {64, 17, 317, 351}};
    for (const auto& p : points) {
        CornerPoint got = GetCornerLanePoint(p[0], p[1]);
        EXPECT_EQ(got.x, p[2]) << p[0] << "/" << p[1];
        EXPECT_EQ(got.y, p[3]) << p[0] << "/" << p[1];
    }
    // The lines each row shows, as runs up to line 17.
    const int firstShown[kCornerRows] = {8, 8, 5, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
                                         0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
                                         0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2,  4,  5,  6,  6,  7};
    for (int row = 0; row < kCornerRows; ++row)
        for (int line = 0; line < kCornerLaneLines; ++line)
            EXPECT_EQ(GetCornerLanePoint(row, line).x != kCornerNone, line >= firstShown[row]) << row << "/" << line;
    const int sizes[][4] = {{30, 0, 16, 44}, {30, 1, 20, 44}, {30, 2, 24, 44}, {64, 0, 0, 0}, {64, 1, 144, 188},
                            {64, 2, 88, 220}, {0, 0, 0, 0}, {2, 0, 0, 0}, {60, 0, 0, 0}, {59, 0, 48, 124}};
    for (const auto& s : sizes) {
        CornerSize got = GetCornerFrameSize(s[0], s[1]);
        EXPECT_EQ(got.w, s[2]) << s[0] << "/" << s[1];
        EXPECT_EQ(got.h, s[3]) << s[0] << "/" << s[1];
    }
    // Frames lie one after another without overlap, within the corner sheet's share of the runner
    // sprites (13,434,848 bytes less 18 runners' side, inset and jockey sets and the lead pony,
    // over five coat groups); the cells within the corner overlay and the first corner extra.
    std::vector<std::pair<uint32_t, uint32_t>> frames;
    for (int row = 0; row < kCornerRows; ++row)
        for (int c = 0; c < kCornerClasses; ++c) {
            CornerSize s = GetCornerFrameSize(row, c);
            if (s.w) frames.push_back({GetCornerFrameOffset(row, c), static_cast<uint32_t>(s.w * s.h)});
        }
    std::sort(frames.begin(), frames.end());
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_TRUE(frames[i].first == frames[i - 1].first || frames[i].first >= frames[i - 1].first + frames[i - 1].second);
    EXPECT_EQ(frames.back().first + frames.back().second, GetCornerSheetBytes());
    EXPECT_LE(GetCornerSheetBytes(), (13434848u - 18u * 603136u - 245760u) / 5u);
    EXPECT_LE(GetCornerOverlayBytes(), 290304u);
    EXPECT_LE(GetCornerExtrasBytes(), 612360u);
    EXPECT_EQ(GetCornerCell(kCornerExtrasRow - 1, 1, kCornerCellExtras).dx, kCornerNone);
    EXPECT_NE(GetCornerCell(kCornerExtrasRow, 1, kCornerCellExtras).dx, kCornerNone);
}

TEST(SilkColours, RampsMoveToTheColoursSlotsAndABadBracketKeepsTheCap) {
    struct Case {
        uint8_t from, to;
    } big[] = {{195, 48}, {186, 21}, {205, 58}, {193, 46}, {201, 54}, {0, 0}, {183, 183}, {211, 211}};
    std::vector<uint8_t> px;
    for (const Case& c : big) px.push_back(c.from);
    RemapSilkColours(px.data(), px.size(), 3, 12, 5);
    for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(px[i], big[i].to) << int(big[i].from);
    // The small form: kinds 0 (colour 1), 1 (colour 2) and 12 (bracket) in ramp set 3.
    uint8_t small[3] = {125, 118, 131};
    RemapSilkColoursSmall(small, 3, 3, 12, 5);
    EXPECT_EQ(small[0], 25 + 2);   // colour 3: slot 4
    EXPECT_EQ(small[1], 7 + 1);    // colour 12: slot 1
    EXPECT_EQ(small[2], 31 + 2);   // bracket 5
    uint8_t cap[2] = {205, 195};
    RemapSilkColours(cap, 2, 13, 0, 14);   // silks colour 13 is slot 0; bracket 14 is no slot
    EXPECT_EQ(cap[0], 205);
    EXPECT_EQ(cap[1], 10 + 2);
}

TEST(SpriteStrips, CellsGoOntoTheirFramesOnlyWhenEverythingFits) {
    const int32_t fw = 4, fh = 2;
    std::vector<uint16_t> sheet(fw * fh * 3, 0);
    StripFrames frames{sheet.data(), sheet.size(), fw, fh};
    std::vector<uint8_t> cells{0, 239, 240, 0};   // two 2 x 1 cells
    DrawPalettedStrip(frames, 2, 1, 1, 1, 2, 1, Picture8{cells.data(), cells.size()}, 3);   // palette 3 is 0
    const uint16_t* overlay = GetRaceViewPalette(kOverlayPalette);
    EXPECT_EQ(sheet[fw * fh + fw + 1], 0);          // index 0 leaves the frame alone
    EXPECT_EQ(sheet[fw * fh + fw + 2], overlay[239]);
    EXPECT_EQ(sheet[2 * fw * fh + fw + 1], overlay[240]);
    std::vector<uint16_t> before = sheet;
    DrawPalettedStrip(frames, 2, 2, 0, 0, 2, 1, Picture8{cells.data(), cells.size()}, 0);   // frame 3 is not there
    DrawPalettedStrip(frames, 3, 0, 0, 0, 2, 1, Picture8{cells.data(), cells.size()}, 0);   // cell 2 is not there
    DrawPalettedStrip(frames, 1, 0, 0, 0, 0, 0, Picture8{cells.data(), cells.size()}, 0);
    EXPECT_EQ(sheet, before);
    // Ramped onto 8-bit frames: the moved indexes are written; gear 2 of value 3 is slot 2.
    std::vector<uint8_t> frames8(fw * fh, 0);
    std::vector<uint8_t> gear{229, 0};
    DrawRampedStrip8(StripFrames{frames8.data(), frames8.size(), fw, fh}, 1, 0, 0, 0, 2, 1,
                     Picture8{gear.data(), gear.size()}, 10, 2);
    EXPECT_EQ(frames8[0], 36);
    EXPECT_EQ(frames8[1], 0);
    std::vector<uint16_t> frames16(fw * fh, 0);
    DrawRampedStrip(StripFrames{frames16.data(), frames16.size(), fw, fh}, 1, 0, 0, 0, 2, 1,
                    Picture8{gear.data(), gear.size()}, 10, 2, 0);
    EXPECT_EQ(frames16[0], overlay[36]);
}

TEST(RaceViewPalettes, SpriteColoursStayVisibleAndEverySlotRampShowsItsSilksColour) {
    // Coat sheets are converted to 16 bits and then drawn keyed: no painted index may turn into a
    // key colour and vanish.
    for (int id = kSideCoatPalette; id < kCornerCoatPalette + 5; ++id) {
        const uint16_t* p = GetRaceViewPalette(id);
        for (PaletteRun run : {kCoatBody, kCoatMane, kCoatHoof, kCoatWhite, kCoatShadow, kCoatTack, kCoatCloth})
            for (int i = 0; i < run.count; ++i) {
                const uint16_t c = p[run.first + i];
                EXPECT_TRUE(c != 0 && c != 0x03E0 && c != 0x7C1F) << id << ": " << run.first + i;
            }
    }
    // The base step of a slot's ramp is the silks colour itself: in set 0 (nine steps) step 6, in
    // the corner's set 1 the middle of the three steps.
    for (int colour = 0; colour < 13; ++colour) {
        const int slot = GetRemapColour(colour);
        EXPECT_EQ(GetRaceViewPalette(kOverlayPalette)[GetRampStart(0, slot) + 6], GetSilksColour(colour)) << colour;
        EXPECT_EQ(GetRaceViewPalette(kCornerCoatPalette + 2)[GetRampStart(1, slot) + 1], GetSilksColour(colour)) << colour;
    }
    EXPECT_EQ(GetRaceViewPalette(kRaceViewPaletteCount), GetRaceViewPalette(kSpritePalette));
}

class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::StartMainWindow();
        MakeField(4);
        g_ActorStage = ActorStage{};
        // Sheets whose frames show only their top-left pixel, so that each part of a sprite marks
        // its corner: the horse red, the rider overlay white (index 239), the marker index 1 and
        // the highlight index 5.
        gallop.assign(8 * 128 * 80, 0);
        for (int f = 0; f < 8; ++f) gallop[f * 128 * 80] = 0x7C00;
        jockey.assign(16 * 3600, 0);
        for (int c = 0; c < 16; ++c) jockey[c * 3600] = 239;
        small.assign(kSmallSpritesUsed, 0);
        for (int f = 0; f < 4; ++f) small[kMarkerAt + f * 256] = 1;
        for (int f = 0; f < 5; ++f) small[kHighlightAt + f * 576] = 5;
        RunnerSprites& r = g_ActorStage.sprites.runners[2];
        r.gallop = Picture16{gallop.data(), gallop.size()};
        r.gallopJockey = Picture8{jockey.data(), jockey.size()};
        g_ActorStage.sprites.smallSprites = Picture8{small.data(), small.size()};
        screen.assign(800 * 600, 0);
        s.Init(800, 600, Surface16::kTopDown16, screen.data());
    }
    void TearDown() override { g_ActorStage = ActorStage{}; }
    uint16_t At(int x, int y) const { return screen[y * 800 + x]; }

    std::vector<uint16_t> gallop, screen;
    std::vector<uint8_t> jockey, small;
    Surface16 s;
};

TEST_F(ActorTest, SideViewPlacesSpriteRiderMarkerAndSpotlightByCameraPositionAndLane) {
    const uint16_t white = GetRaceViewPalette(kOverlayPalette)[239];
    const uint16_t* sprite = GetRaceViewPalette(kSpritePalette);
    g_RunnerMarkers[2] = 0;
    struct Case {
        bool directionSet;
        int spriteX, overlayX, markerX, glowX;
    } cases[] = {{true, 200, 200, 216, 232}, {false, 472, 528, 568, 544}};
    for (const Case& c : cases) {
        std::fill(screen.begin(), screen.end(), 0);
        g_ActorStage.directionSet = c.directionSet;
        HorseActor a;
        a.Reset(2);
        SetRandomSeed(1);
        a.SetMode(kActorSide);
        a.position = 960;
        a.lane = 35;
        a.pose = 5;   // out of range: the first strip
        const int32_t first = a.frame;
        a.DrawSide(s, 1000, true);
        EXPECT_EQ(At(c.spriteX, 276), 0x7C00);
        EXPECT_EQ(At(c.overlayX, 272), white);
        EXPECT_EQ(At(c.markerX, 260), sprite[1]);
        EXPECT_EQ(At(c.glowX, 246), sprite[5]);
        EXPECT_EQ(a.pose, 0);
        EXPECT_EQ(a.frame, (first + 1) % 8);
        EXPECT_EQ(a.HitTest(kActorSide, Point{c.spriteX, 276}), 0x7C00);
        EXPECT_EQ(a.HitTest(kActorSide, Point{c.spriteX + 1, 276}), 0);
        EXPECT_EQ(a.HitTest(kActorSide, Point{c.spriteX + 128, 276}), 0);
    }
}

TEST_F(ActorTest, AFrameOrCellOutsideItsSheetDrawsNothing) {
    RunnerSprites& r = g_ActorStage.sprites.runners[2];
    r.gallop = Picture16{gallop.data(), 2 * 128 * 80};          // two frames only
    r.gallopJockey = Picture8{jockey.data(), 3600 * 2 + 3599};  // cell 2 is one byte short
    HorseActor a;
    a.Reset(2);
    a.SetMode(kActorSide);
    a.frame = 2;
    a.position = 960;
    a.DrawSide(s, 1000, false);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0), 800 * 600);
    EXPECT_EQ(a.mainFrame, nullptr);
    EXPECT_EQ(a.HitTest(kActorSide, Point{472, 335}), 0);
    // A runner without sheets (a mode the building has not filled) draws nothing either.
    HorseActor empty;
    empty.Reset(3);
    empty.SetMode(kActorStraight);
    empty.DrawStraight(s, 1000, 0);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0), 800 * 600);
}

TEST_F(ActorTest, ResetTakesTheCoatGroupAndWalkFramesRunOnOddTicks) {
    g_RaceRunners[1].bytes[40] = 7;   // a coat group from a foreign record
    HorseActor a;
    a.Reset(1);
    EXPECT_EQ(a.coatGroup, 0u);
    EXPECT_EQ(a.lane, 10);
    a.Reset(3);
    EXPECT_EQ(a.coatGroup, 3u);
    a.Reset(18);                       // a lead pony
    EXPECT_EQ(a.coatGroup, 0u);
    EXPECT_EQ(a.lane, 180);
    a.Reset(2);
    a.SetMode(kActorWalkIn);
    a.frame = 0;
    std::vector<int32_t> frames;
    for (int i = 0; i < 4; ++i) {
        a.DrawWalk(s, 200, true);
        frames.push_back(a.frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 1, 2, 2}));
    a.backingOff = 1;
    a.frame = 0;
    a.tick = 0;
    a.DrawWalk(s, 200, true);
    EXPECT_EQ(a.frame, 11);
    a.DrawWalk(s, 200, false);
    EXPECT_EQ(a.frame, 11);
    a.StepBack(8);
    a.AdvanceFrame(11);
    EXPECT_EQ(a.frame, 0);
}

TEST_F(ActorTest, CornerDrawsFarAndNearRunnersInTheirPassWithSilksAndMarks) {
    race_fixture::SpriteSet sprites;
    sprites.Paint(4, true);
    sprites.Lend();
    g_ActorStage.directionSet = true;
    g_RaceRunners[1].SetOrder2(3);   // gear hides the leg marks
    g_RaceRunners[1].SetLegMark1(1);
    g_RaceRunners[2].SetLegMark1(1);
    g_RaceRunners[2].SetFaceMarkGroup(2);
    g_RaceRunners[0].SetLegMark1(1);   // coat group 0: no marks
    struct Case {
        uint32_t runner;
        int32_t position, lane;
        int pass;
        bool drawn;
    } cases[] = {
        {1, 300 - 800 + 5000, 30, 0, true},    // far: the bottom above y 221
        {1, 300 - 800 + 5000, 30, 1, false},
        {2, 740 - 800 + 5000, 120, 1, true},   // near
        {2, 740 - 800 + 5000, 120, 0, false},
        {0, 740 - 800 + 5000, 120, 2, true},
        {3, 900 - 800 + 5000, 120, 2, false},  // past the bend
    };
    for (const Case& c : cases) {
        std::fill(screen.begin(), screen.end(), 0);
        HorseActor a;
        a.Reset(c.runner);
        a.SetMode(kActorCorner);
        a.position = c.position;
        a.lane = c.lane;
        a.DrawCorner(s, 5000, Point{400, 0}, c.pass);
        const bool any = std::count(screen.begin(), screen.end(), 0) != 800 * 600;
        EXPECT_EQ(any, c.drawn) << c.runner << " pass " << c.pass;
        EXPECT_EQ(a.cornerFrame != nullptr, c.drawn);
        if (!c.drawn) continue;
        // The hit test reads the frame under the point.
        int hits = 0;
        for (int y = a.mainRect.y; y < a.mainRect.y + a.mainRect.h; ++y)
            for (int x = a.mainRect.x; x < a.mainRect.x + a.mainRect.w; ++x) hits += a.HitTest(kActorCorner, Point{x, y});
        EXPECT_GT(hits, 0);
        EXPECT_EQ(a.HitTest(kActorCorner, Point{a.mainRect.x + a.mainRect.w, a.mainRect.y}), 0);
    }
}

TEST(RaceViewObject, ActorsByIndexFlagsAndImagesReleasedAtTheEnd) {
    test_support::StartMainWindow();
    EXPECT_EQ(&g_RaceView.GetActor(18), &g_RaceView.GetActor(17));
    EXPECT_EQ(&g_RaceView.GetActor(5), &g_RaceView.actors[5]);
    ViewFlags flags;
    flags.Reset(kViewDirection | kViewCornerStretch);
    flags.Set(kViewBackdropsReady);
    flags.Clear(kViewDirection);
    EXPECT_EQ(flags.Get(), kViewCornerStretch | kViewBackdropsReady);
    {
        RaceView view;
        // A new view follows nobody (the shared one follows whom the last race left it).
        EXPECT_EQ(view.followedRunner, kNoRunner);
        ASSERT_EQ(view.captionImage.CreateRegion(452, 20, 1), 1);
        ASSERT_EQ(view.boardImage.CreateRegion(288, 120, 1), 1);
        EXPECT_NE(g_Display.firstRegion, nullptr);
    }
    for (DisplayRegion* r = g_Display.firstRegion; r; r = r->next) EXPECT_NE(r->imageW, 452);
}

// ---- Golden pictures ------------------------------------------------------------------------------

class PrimitivesPicture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::StartMainWindow();
        MakeField(kMaxRunners);
        g_ActorStage = ActorStage{};
    }
    void TearDown() override { g_ActorStage = ActorStage{}; }
    void Present() {
        g_Display.InvalidateArea(0, 0, 800, 600);
    }
};

TEST_F(PrimitivesPicture, LayersAndOneActorPerRoutine) {
    race_fixture::SpriteSet sprites;
    sprites.Paint(kMaxRunners, true);
    sprites.Lend();
    g_ActorStage.directionSet = true;
    g_RunnerMarkers[4] = 0;
    std::vector<uint16_t> far = race_fixture::PaintFarTile(200, 104);
    std::vector<uint16_t> ground = race_fixture::PaintGroundTile(200, 496);
    std::vector<uint16_t> rail = race_fixture::PaintRailTile(200, 35);
    std::vector<uint8_t> stands = race_fixture::PaintStandTile(200, 35);
    std::vector<uint16_t> path = race_fixture::PaintPathPictures(500, 72);
    const CourseItem items[4] = {{260, 3, 1}, {190, 4, 2}, {120, 5, 3}, {0, 0, 255}};
    ScrollLayer farLayer, sideLayer, standLayer, railLayer;
    PathLayer pathLayer;
    farLayer.Setup(Rect{0, 0, 200, 104}, 800, 5, false, Picture16{far.data(), far.size()});
    sideLayer.Setup(Rect{0, 104, 200, 496}, 800, 5, false, Picture16{ground.data(), ground.size()});
    standLayer.Setup(Rect{0, 73, 200, 35}, 800, 5, false, Picture16{}, Picture8{stands.data(), stands.size()});
    standLayer.SetPalette(GetRaceViewPalette(kSceneryPalette));
    railLayer.Setup(Rect{0, 459, 200, 35}, 800, 12, false, Picture16{rail.data(), rail.size()});
    pathLayer.Setup(Rect{0, 8, 500, 72}, 800, false, Picture16{path.data(), path.size()}, items, 4, 0, 1500);
    {
        ScopedUpdateHold hold;
        Surface16 screen;
        screen.InitOnScreen(0, 0, 800, 600);
        sideLayer.Draw(1234);
        farLayer.Draw(1234);
        standLayer.DrawKeyed(1234);
        SetRandomSeed(7);
        // Camera mode 1's side view: three runners, the spotlight on the middle one.
        const int32_t camera = 1100;
        HorseActor side[3];
        for (int i = 0; i < 3; ++i) {
            side[i].Reset(static_cast<uint32_t>(4 + i));
            side[i].SetMode(kActorSide);
            side[i].position = camera - 30 - 30 * i;
            side[i].lane = 130 - 15 * i;
            side[i].pose = i == 2 ? 1 : 0;
        }
        for (int i = 0; i < 3; ++i) side[i].DrawSide(screen, camera, i == 1);
        // Below: the walk-in, the straight and the parade walk; then the parade canter and gallop.
        HorseActor walk, straight, paradeWalk, canter, gallopIn;
        walk.Reset(7);
        walk.SetMode(kActorWalkIn);
        walk.position = 5 * 140 - 40;
        walk.lane = 60;
        walk.DrawWalk(screen, 140, true);
        straight.Reset(8);
        straight.SetMode(kActorStraight);
        straight.position = camera - 84;
        straight.lane = 110;
        straight.DrawStraight(screen, camera, 0);
        paradeWalk.Reset(9);
        paradeWalk.SetMode(kActorParadeWalk);
        paradeWalk.position = 5 * 100 - 450;
        paradeWalk.lane = 110;
        paradeWalk.DrawParadeWalk(screen, 100);
        canter.Reset(10);
        canter.SetMode(kActorParadeCanter);
        canter.position = 5 * 100 - 40;
        canter.lane = 170;
        canter.DrawParadeCanter(screen, 100);
        gallopIn.Reset(11);
        gallopIn.SetMode(kActorParadeCanter);
        gallopIn.pose = 1;
        gallopIn.position = 5 * 100 - 250;
        gallopIn.lane = 170;
        gallopIn.DrawParadeGallop(screen, 100);
        railLayer.Draw(1234);
        // The distance inset at the top, its runners small.
        pathLayer.Draw(1500);
        HorseActor inset[3];
        for (int i = 0; i < 3; ++i) {
            inset[i].Reset(static_cast<uint32_t>(4 + i));
            inset[i].SetMode(kActorSide);
            inset[i].position = 2200 - 12 * i;
            inset[i].lane = 20 + 40 * i;
            inset[i].DrawInset(screen, 2270, 8, i == 1);
        }
        Present();
    }
    test_support::ExpectPresentedMatchesGolden("race_view_primitives");
}

TEST_F(PrimitivesPicture, CornerRunnersInSilksOverTheLaneLines) {
    for (bool directionSet : {true, false}) {
        race_fixture::SpriteSet sprites;
        sprites.Paint(kMaxRunners, directionSet);
        sprites.Lend();
        g_ActorStage.directionSet = directionSet;
        g_ActorStage.lateCorner = true;   // the corner view runs from the final-stretch start
        for (uint32_t i = 0; i < kMaxRunners; ++i) {
            g_RaceRunners[i].SetOrder2(i % 6 == 1 ? 2 : 0);
            g_RaceRunners[i].SetLegMark1(i % 3 == 0);
            g_RaceRunners[i].SetLegMark3(i % 4 == 0);
            g_RaceRunners[i].SetFaceMarkGroup(static_cast<int32_t>(i % 5));
        }
        {
            ScopedUpdateHold hold;
            Surface16 screen;
            screen.InitOnScreen(0, 0, 800, 600);
            screen.FillRect(0, 0, 800, 600, 0x294A);
            screen.FillRect(0, 160, 800, 440, 0x1D06);
            // The lane lines of the bend as dots, seen through a pan of 200.
            const int32_t pan = 200;
            for (int row = 0; row < kCornerRows; ++row)
                for (int line = 0; line < kCornerLaneLines; line += 17) {
                    CornerPlace p;
                    if (!CornerPathPoint(CornerRowThreshold(row), line * 10, !directionSet, p)) continue;
                    screen.FillRect(p.x + p.size.w / 2 - pan - 1, p.y + p.size.h - 1, 3, 3, 0x7FFF);
                }
            // Runners along the bend from far to near, in their two passes as the view draws them.
            HorseActor runners[kMaxRunners];
            for (uint32_t i = 0; i < kMaxRunners; ++i) {
                runners[i].Reset(i);
                runners[i].SetMode(kActorCorner);
                runners[i].position = 3000 + 40 + static_cast<int32_t>(i) * 44;
                runners[i].lane = static_cast<int32_t>((i * 7) % 17) * 10 + (i % 2) * 5;
            }
            for (int pass = 0; pass < 2; ++pass)
                for (uint32_t i = 0; i < kMaxRunners; ++i) runners[i].DrawCorner(screen, 3000, Point{pan, 0}, pass);
            Present();
        }
        test_support::ExpectPresentedMatchesGolden(directionSet ? "race_view_corner" : "race_view_corner_mirrored");
    }
}

}  // namespace
