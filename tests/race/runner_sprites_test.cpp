// Runner sprites: the entries a runner reads, the placement tables and the region's layout, the
// building of a small field from a fixture archive (sharing, decorations, silks, stops, bounds),
// and golden pictures of the sample data set's sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/archive.h"
#include "framework/display.h"
#include "framework/surface.h"
#include "race/corner_path.h"
#include "race/course_scenery.h"
#include "race/horse_actor.h"
#include "race/race_runner.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"
#include "race/runner_source.h"
#include "race/runner_sprites.h"
#include "race/scenery_loader.h"
#include "race/sprite_strips.h"
#include "tests/race/scenery_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/archive_writer.h"

namespace {

namespace fs = std::filesystem;

// ---- Entries, tables and layout ----------------------------------------------------------------------

TEST(RunnerSprites, TheEntriesARunnerReads) {
    // The expected numbers follow one pattern: five coat groups per walk variant, and 15 entries
    // further on when the direction is clear. Coat 3 with form 2 has variant 1, so 1 * 5 + 3 = 8,
    // or 23 with the direction clear. Gallop entries start at 30 and 35 for set and clear, corner
    // entries at 170 and 175, but straight entries run the other way round, 45 for set and 40 for
    // clear.
    struct Case {
        uint32_t coat, form;
        bool direction;
        int32_t walk, gallop, straight, corner;
    } cases[] = {
        {3, 2, true, 8, 33, 48, 173},  {3, 2, false, 23, 38, 43, 178}, {3, 0, true, 13, 33, 48, 173},
        {3, 0, false, 28, 38, 43, 178}, {0, 4, true, 10, 30, 45, 170},  {4, 1, false, 19, 39, 44, 179},
        // A coat group or form from a foreign record past its range: group 0, form 0.
        {7, 9, true, 10, 30, 45, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "coat " << c.coat << " form " << c.form << " direction " << c.direction);
        EXPECT_EQ(WalkSheetEntry(c.coat, c.form, c.direction), c.walk);
        EXPECT_EQ(GallopSheetEntry(c.coat, c.direction), c.gallop);
        EXPECT_EQ(StraightSheetEntry(c.coat, c.direction), c.straight);
        EXPECT_EQ(CornerSheetEntry(c.coat, c.direction), c.corner);
    }
    const int variants[5] = {2, 0, 1, 1, 2};
    for (uint32_t form = 0; form < 5; ++form) EXPECT_EQ(WalkVariantOfForm(form), variants[form]);
    // Cloth entries start at 56 with 18 numbers per variant and 54 per direction, so number 7 of
    // variant 1 with the direction clear is 56 + 54 + 18 + 7 = 135.
    EXPECT_EQ(WalkNumberClothEntry(7, 2, false), 135);   // variant 1
    EXPECT_EQ(WalkNumberClothEntry(7, 1, true), 63);     // variant 0
    // The first argument here is a variant, not a form: 56 + 54 + 2 * 18 = 146. Form 2 would map
    // to variant 1 and give 128.
    EXPECT_EQ(NumberClothBase(2, false), 146);
    // Pins the size of one cloth block through the start of the last of 18 blocks: 91392 / 17 =
    // 5376 bytes.
    EXPECT_EQ(17 * kGallopClothPostBytes, 91392u);
}

TEST(RunnerSprites, PlacementRecordsAndTheRegionLayout) {
    // The two x values mirror each other within the frame width: xClear = width - xSet - w. For
    // gear 1 in a 128-pixel frame that is 128 - 12 - 16 = 100; for the first jockey pattern in a
    // 24-pixel cell it is 24 - 10 - 12 = 2. The cell offsets are packed too: gear 2 takes 72 * 24
    // * 12 = 20736 bytes, which is where gear 1 begins.
    struct Row {
        int table, index;
        int16_t x, y, w, h;
        uint32_t cells;
        int16_t xClear;
    } rows[] = {
        {kPlaceWalkGear2, 0, 28, 56, 72, 24, 0, 28},      {kPlaceWalkGear1, 0, 12, 28, 16, 28, 20736, 100},
        {kPlaceWalkGear3, 0, 8, 44, 16, 12, 26112, 104},  {kPlaceJockeyPatterns, 0, 10, 8, 12, 16, 2304, 2},
        {kPlaceJockeyPatterns, 2, 6, 12, 16, 16, 3072, 2},
    };
    for (const Row& r : rows) {
        const Placement p = GetPlacement(r.table, r.index);
        EXPECT_EQ(p.xSet, r.x);
        EXPECT_EQ(p.y, r.y);
        EXPECT_EQ(p.w, r.w);
        EXPECT_EQ(p.h, r.h);
        EXPECT_EQ(p.cells, r.cells);
        EXPECT_EQ(p.xClear, r.xClear);
    }
    // The bytes as kept: little-endian, two zero bytes at the end.
    const uint8_t* gear1 = GetPlacementBytes(kPlaceWalkGear1, 0);
    // Four 16-bit fields (x, y, w, h), a 32-bit cell offset, the 16-bit xClear and the padding
    // make 16 bytes. The offset 20736 is 0x5100, so its bytes read 00 51 00 00.
    const std::vector<uint8_t> expected = {12, 0, 28, 0, 16, 0, 28, 0, 0x00, 0x51, 0, 0, 100, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(gear1, gear1 + kPlacementRecordBytes), expected);
    // The tables are numbered from 0, so the table count itself is the first number out of range
    // and must give null rather than a record of some other table.
    EXPECT_EQ(GetPlacementBytes(kPlacementTables, 0), nullptr);
    EXPECT_GE(GetPlacementRecordCount(), 72);

    // The leg marks' mirrored pairs.
    struct Leg {
        int bit;
        bool direction;
        int table, record;
    } legs[] = {{14, true, kPlaceWalkLeg1, 1}, {13, true, kPlaceWalkLeg2, 0}, {14, false, kPlaceWalkLeg2, 0},
                {13, false, kPlaceWalkLeg1, 1}, {16, true, kPlaceWalkLeg3, 3}, {15, true, kPlaceWalkLeg4, 2},
                {16, false, kPlaceWalkLeg4, 2}, {15, false, kPlaceWalkLeg3, 3}};
    // Clearing the direction swaps the two bits of a pair: bit 14 with it set and bit 13 with it
    // clear both land on walk table 1 and gallop record 1. Bits 15 and 16 swap in the same way, so
    // a mark stays on the same leg when the picture is mirrored.
    for (const Leg& l : legs) {
        EXPECT_EQ(GetLegMarkPlaces(l.bit, l.direction).walkTable, l.table) << l.bit << " " << l.direction;
        EXPECT_EQ(GetLegMarkPlaces(l.bit, l.direction).gallopRecord, l.record) << l.bit << " " << l.direction;
    }

    // The region holds 18 runners, the lead pony and the five corner sheets; the decode spaces fit
    // the corner view's region.
    EXPECT_EQ(kRunnerSpriteBytes, GetSceneryRegionPlan(kRegionRunnerSprites).size);
    EXPECT_LE(GetCornerSheetBytes(), kCornerSheetShare);
    EXPECT_EQ(GetSceneryRegionPlan(kRegionStraightSheets).size, kMaxRunners * kGallopSheetBytes);
    // Index 17 is the last runner. Its straight jockey must end before the lead pony's sheet
    // starts, or building a full field would overwrite one with the other.
    EXPECT_LE(GetRunnerSpritePlaces(17).straightJockey + kGallopJockeyBytes, kLeadPonySheetAt);
    // Side and straight entries are decoded in the memory of the corner view, so the larger of the
    // two decode layouts has to fit there. It also means the corner picture and decoded data can't
    // be kept at the same time.
    EXPECT_LE(std::max(kDecodeSideEnd, kDecodeStraightEnd), GetSceneryRegionPlan(kRegionCornerView).size);
}

// ---- A fixture archive --------------------------------------------------------------------------------

// Cell values of the fixture: the top of gear ramps 10 and 11, white marks, the cloth, and the
// silks ramps of the jockeys (2 jacket, 3 sleeves, 9 cap).
constexpr uint8_t kGearTop = 229, kGear3Top = 238, kLegCell = 240, kFaceCell = 244, kClothCell = 243;
// Each kind of layer has a value of its own, apart from gears 1 and 2 which share one, so a single
// pixel tells which layer was drawn last at that spot.
constexpr uint8_t kJacket = 195, kSleeve = 186, kCap = 204;

// Fills all frames of one overlay piece, which lie one after another from `at`. The bounds check
// comes before the write, so a wrong offset fails the test instead of writing past the vector. A
// failed ASSERT leaves only this helper; the caller goes on with its next piece.
void FillCells(std::vector<uint8_t>& entry, uint64_t at, const Placement& p, int frames, uint8_t value) {
    const size_t bytes = static_cast<size_t>(frames) * p.w * p.h;
    ASSERT_LE(at + bytes, entry.size());
    std::fill_n(entry.begin() + static_cast<ptrdiff_t>(at), bytes, value);
}

// Gives a GearPlace the shape FillCells expects. Only w and h are set because FillCells reads
// nothing else; the offset is passed to it separately.
Placement GearAt(const GearPlace& g) {
    Placement p;
    p.w = g.w;
    p.h = g.h;
    return p;
}

// A sheet of 8-bit coat indexes that differs from entry to entry.
std::vector<uint8_t> Sheet(int32_t entry, uint32_t bytes) {
    std::vector<uint8_t> out(bytes);
    // Values stay within 1 to 24, so no coat pixel is 0 and cleared memory can be told from a
    // drawn sheet. Byte 0 of entry 8 is 1 + 40 % 24 = 17. The pattern repeats for entry numbers 24
    // apart, so only compare sheets that are closer together than that.
    for (size_t k = 0; k < bytes; ++k) out[k] = static_cast<uint8_t>(1 + (entry * 5 + k / 128 + k % 7) % 24);
    return out;
}

// Builds a jockey entry in three blocks: the frames, then the cells of pattern 1, then those of
// pattern 2. The frames repeat three bytes each of clear, jacket, sleeve and cap, so recolouring
// has every silks ramp to work on. The pattern blocks hold one jacket or sleeve value throughout,
// different from the values in the frames.
std::vector<uint8_t> JockeyBase(int kind) {
    const JockeyBaseLayout l = GetJockeyBaseLayout(kind);
    std::vector<uint8_t> out(l.Bytes(), 0);
    const uint8_t parts[4] = {0, kJacket, kSleeve, kCap};
    for (size_t k = 0; k < l.frameBytes; ++k) out[k] = parts[(k / 3) % 4];
    std::fill(out.begin() + l.Pattern1At(), out.begin() + l.Pattern2At(), uint8_t{197});   // jacket ramp
    std::fill(out.begin() + l.Pattern2At(), out.end(), uint8_t{188});                      // sleeve ramp
    return out;
}

// Maps entry numbers to contents for a small but complete side, inset and straight build. Tests
// copy the map, change single entries and write the archive again. A number not in the map becomes
// an empty entry.
std::map<int32_t, std::vector<uint8_t>> FixtureEntries() {
    std::map<int32_t, std::vector<uint8_t>> e;
    for (int32_t n = 0; n <= 29; ++n) e[n] = Sheet(n, kWalkSheetBytes8);
    for (int32_t n = 30; n <= 49; ++n) e[n] = Sheet(n, kGallopSheetBytes8);
    std::vector<uint8_t> walk(kWalkOverlayBytes, 0), gallop(kGallopOverlayBytes, 0), straight(kStraightOverlayBytes, 0);
    for (int v = 0; v < kWalkVariants; ++v) {
        FillCells(walk, GetPlacement(kPlaceWalkGear2, v).cells, GetPlacement(kPlaceWalkGear2, v), kWalkFrames, kGearTop);
        FillCells(walk, GetPlacement(kPlaceWalkGear1, v).cells, GetPlacement(kPlaceWalkGear1, v), kWalkFrames, kGearTop);
        FillCells(walk, GetPlacement(kPlaceWalkGear3, v).cells, GetPlacement(kPlaceWalkGear3, v), kWalkFrames, kGear3Top);
        for (int t = 0; t < 4; ++t) {
            const Placement p = GetPlacement(kPlaceWalkLeg1 + t, v);
            FillCells(walk, p.cells, p, kWalkFrames, kLegCell);
        }
        for (int f = 0; f < kFaceMarkGroups; ++f) {
            // Face records run four to a face group with the walk variant choosing among them, so
            // group 2 with variant 1 is record 2 * 4 + 1 = 9.
            const Placement p = GetPlacement(kPlaceWalkFace, f * 4 + v);
            FillCells(walk, p.cells, p, kWalkFrames, kFaceCell);
        }
    }
    FillCells(gallop, kGallopGear2Cells, GearAt(kGallopGear2), kGallopFrames, kGearTop);
    FillCells(gallop, kGallopGear1Cells, GearAt(kGallopGear1), kGallopFrames, kGearTop);
    FillCells(gallop, kGallopGear3Cells, GearAt(kGallopGear3), kGallopFrames, kGear3Top);
    for (int r = 0; r < 4; ++r) {
        const Placement leg = GetPlacement(kPlaceGallopLeg, r), face = GetPlacement(kPlaceGallopFace, r);
        // The gallop records count their cells from the start of the decode space, while the walk
        // and straight records count from the start of their entry. The overlay's base is
        // subtracted here to get an offset inside the entry.
        FillCells(gallop, leg.cells - kDecodeGallopOverlayAt, leg, kGallopFrames, kLegCell);
        FillCells(gallop, face.cells - kDecodeGallopOverlayAt, face, kGallopFrames, kFaceCell);
    }
    for (int table : {kPlaceStraightGear, kPlaceInsetGear})
        for (int g = 0; g < 3; ++g) FillCells(straight, GetPlacement(table, g).cells, GetPlacement(table, g), kGallopFrames, g == 2 ? kGear3Top : kGearTop);
    for (int table : {kPlaceStraightLeg, kPlaceStraightFace, kPlaceInsetLeg, kPlaceInsetFace})
        for (int r = 0; r < 4; ++r) {
            const Placement p = GetPlacement(table, r);
            FillCells(straight, p.cells, p, kGallopFrames, table == kPlaceStraightLeg || table == kPlaceInsetLeg ? kLegCell : kFaceCell);
        }
    // Both directions get the same bytes, so a difference between two builds of opposite direction
    // can't come from the overlays, cloths or jockeys themselves.
    for (int32_t d = 0; d < 2; ++d) {
        e[kWalkOverlayEntry + d] = walk;
        e[kGallopOverlayEntry + d] = gallop;
        e[kStraightOverlayEntry + d] = straight;
        e[kGallopClothEntry + d] = std::vector<uint8_t>(kGallopClothBytes, kClothCell);
        e[kStraightClothEntry + d] = std::vector<uint8_t>(kStraightClothBytes, kClothCell);
        e[kInsetBodyEntry + d] = Sheet(kInsetBodyEntry, kInsetBodiesBytes);
        e[kWalkJockeyEntry + d] = JockeyBase(kJockeyWalk);
        e[kGallopJockeyEntry + d] = JockeyBase(kJockeyGallop);
        e[kStraightJockeyEntry + d] = JockeyBase(kJockeyStraight);
        e[kInsetJockeyEntry + d] = JockeyBase(kJockeyInset);
        e[kCornerOverlayEntry + d] = std::vector<uint8_t>(4096, 1);
        e[kLeadPonyEntry + d] = Sheet(kLeadPonyEntry, kLeadPonyBytes);
    }
    // 108 cloth entries: 18 numbers, 3 walk variants and 2 directions. They are all filled with
    // one value, so runners with different numbers still get identical cloths and their sheets can
    // be compared byte for byte.
    for (int32_t n = 56; n <= 163; ++n) e[n] = std::vector<uint8_t>(kWalkClothBytes, kClothCell);
    for (int32_t n = 170; n <= 179; ++n) e[n] = Sheet(n, 4096);
    return e;
}

void WriteArchive(const std::string& root, const std::map<int32_t, std::vector<uint8_t>>& entries) {
    archive_tool::ArchiveWriter writer;
    // Every number up to the archive's count is written, empty where the map has none, because an
    // entry is found by its position. Leaving one out would shift all that follow.
    for (int32_t n = 0; n < static_cast<int32_t>(kSceneryArchiveEntries); ++n) {
        const auto found = entries.find(n);
        writer.AddEntry(found == entries.end() ? std::vector<uint8_t>{} : found->second, archive_tool::Storage::Plain);
    }
    writer.WriteFile(root + "/" + kSceneryArchive);
}

// One runner of the fixture field as a foreign record may hold it: raw order and silks words.
struct Look {
    uint8_t coat, form;
    // Fields left out of an initialiser are zero, so {3, 2} is a runner with no gear, marks or
    // patterns. The values are not limited here; tests pass ones out of range on purpose.
    uint32_t gear1, gear2, gear3, legs, face, pattern1, pattern2;
};

// Packs the look into two little-endian words at bytes 68 and 72. Gear takes bits 0 to 11 of the
// order word, leg marks bits 13 to 16, the face group starts at bit 17. Gear 2 of 3 with all leg
// marks is 0x30 | 0x1E000 = 0x1E030, stored as 30 E0 01 00. Everything else in the runner is reset
// first, so changes to a runner must come after this call.
void PutRunner(uint32_t i, const Look& l) {
    RaceRunner& r = g_RaceRunners[i];
    r = RaceRunner{};
    r.bytes[40] = l.coat;
    const uint32_t order = l.gear1 | (l.gear2 << 4) | (l.gear3 << 8) | (l.legs << 13) | (l.face << 17);
    const uint32_t silks = 3u | (5u << 4) | (7u << 8) | (9u << 12) | (l.pattern1 << 16) | (l.pattern2 << 20);
    for (int k = 0; k < 4; ++k) {
        r.bytes[68 + k] = static_cast<uint8_t>(order >> (8 * k));
        r.bytes[72 + k] = static_cast<uint8_t>(silks >> (8 * k));
    }
    g_RaceDayForms[i] = l.form;
    // The cap colour comes from the bracket and not from the silks word, which is why the expected
    // recolouring further down passes 3, 5 and this 2.
    g_Brackets[i] = 2;
}

// Builds sprites from the fixture archive into borrowed memory and counts how often each entry is
// read. The usual order is Field, then Build, then comparing copies taken by Walk, Gallop and
// Jockey. Those helpers copy out of the region, so a result stays valid when a later build
// overwrites it.
class RunnerSpriteBuild : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow();
        WriteArchive(platform_->files.Root(), FixtureEntries());
        g_LoaderThread.Reset();
        g_ActorStage = ActorStage{};
        SetRunnerEntryReadHook([this](int32_t entry) { ++reads_[entry]; });
    }
    void TearDown() override {
        // Both hooks are global and the read hook captures this fixture, so they must be gone
        // before the object is. The poll hook is cleared here for the one test that sets it.
        SetRunnerEntryReadHook(nullptr);
        LoaderThread::SetPollHook(nullptr);
        g_LoaderThread.Reset();
        g_ActorStage = ActorStage{};
    }
    void Field(const std::vector<Look>& looks) {
        g_RunnerCount = static_cast<uint8_t>(looks.size());
        for (uint32_t i = 0; i < looks.size(); ++i) PutRunner(i, looks[i]);
    }
    bool Build(bool direction, bool lead = false, bool inset = false) {
        // Reset replaces all view flags, so nothing from an earlier build carries over. The inset
        // and straight step runs only after the side sprites succeeded; a stopped side build
        // returns false at once.
        g_RaceView.flags.Reset(direction ? kViewDirection : 0);
        Archive archive;
        EXPECT_TRUE(archive.Open(kSceneryArchive));
        bool ok = g_RaceView.BuildSideSprites(archive, lead);
        if (ok && inset) ok = g_RaceView.BuildInsetAndStraightRunners(archive);
        return ok;
    }
    static std::vector<uint8_t> Bytes(uint32_t at, uint32_t size) {
        const uint8_t* region = g_RaceView.GetSceneryRegion(kRegionRunnerSprites).at;
        return std::vector<uint8_t>(region + at, region + at + size);
    }
    static std::vector<uint8_t> Walk(uint32_t i) { return Bytes(GetRunnerSpritePlaces(i).walk, kWalkSheetBytes); }
    static std::vector<uint8_t> Gallop(uint32_t i) { return Bytes(GetRunnerSpritePlaces(i).gallop, kGallopSheetBytes); }
    static std::vector<uint8_t> Jockey(uint32_t i) {
        return Bytes(GetRunnerSpritePlaces(i).gallopJockey, kGallopJockeyBytes);
    }
    static uint16_t WalkPixel(uint32_t i, int frame, int x, int y) {
        // Frames are stacked downwards in one sheet, so a frame's first row is frame * height and
        // the x and y are those within the frame.
        return g_ActorStage.sprites.runners[i].walk.pixels[(frame * kSheetFrameHeight + y) * kSheetFrameWidth + x];
    }
    plat::null::NullPlatform* platform_ = nullptr;
    race_test::LentAreas areas_;
    std::map<int32_t, int> reads_;
};

// With the direction set the four runners need walk entries 8, 8, 13 and 6 and gallop entries 33,
// 33, 33 and 31. The read counts show that a sheet is copied from an earlier runner instead of
// being read again, and the byte comparisons that the copy is taken before anything goes wrong
// with it, such as another runner's decorations.
TEST_F(RunnerSpriteBuild, RunnersOfOneCoatGroupShareTheirSheets) {
    Field({{3, 2}, {3, 2}, {3, 0}, {1, 2}});
    ASSERT_TRUE(Build(true));
    // Same coat group and form: one read, identical sheets; another form shares the gallop only.
    EXPECT_EQ(Walk(0), Walk(1));
    EXPECT_EQ(Gallop(0), Gallop(1));
    EXPECT_EQ(Gallop(0), Gallop(2));
    EXPECT_NE(Walk(0), Walk(2));
    EXPECT_EQ(reads_[WalkSheetEntry(3, 2, true)], 1);
    EXPECT_EQ(reads_[WalkSheetEntry(3, 0, true)], 1);
    EXPECT_EQ(reads_[GallopSheetEntry(3, true)], 1);
    EXPECT_EQ(reads_[GallopSheetEntry(1, true)], 1);
    // The walk sheet is the entry through the coat group's side palette, cloth at (44, 24).
    const uint8_t first = Sheet(WalkSheetEntry(3, 2, true), 1)[0];
    EXPECT_EQ(WalkPixel(0, 0, 0, 0), GetRaceViewPalette(kSideCoatPalette + 3)[first]);
    EXPECT_EQ(WalkPixel(0, 5, 44, 24), GetRaceViewPalette(kOverlayPalette + 1)[kClothCell]);
    // One pixel to the left of the cloth must still be coat, which fixes the cloth's left edge at
    // x = 44.
    EXPECT_NE(WalkPixel(0, 5, 43, 24), GetRaceViewPalette(kOverlayPalette + 1)[kClothCell]);
    // The actors see the runner's own pictures in the region.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(g_ActorStage.sprites.runners[2].gallop.pixels),
              g_RaceView.GetSceneryRegion(kRegionRunnerSprites).at + GetRunnerSpritePlaces(2).gallop);
}

TEST_F(RunnerSpriteBuild, DecorationsHideAndShowInTheirOrder) {
    // Pairs of runners whose sheets come out the same, and pairs that differ.
    Field({
        {2, 1, 0, 3, 0, 0xF, 0, 0, 0},    // 0: gear 2 over leg marks
        {2, 1, 0, 3, 0, 0, 0, 0, 0},      // 1: gear 2 alone
        {2, 1, 1, 0, 0, 0, 2, 0, 0},      // 2: gear 1 over a face mark
        {2, 1, 1, 0, 0, 0, 0, 0, 0},      // 3: gear 1 alone
        {0, 1, 0, 0, 0, 0xF, 3, 0, 0},    // 4: coat group 0 with marks
        {0, 1, 0, 0, 0, 0, 0, 0, 0},      // 5: coat group 0 plain
        {2, 1, 0, 0, 0, 0, 0, 0, 0},      // 6: plain
        {2, 1, 0, 15, 0, 0, 5, 11, 11},   // 7: gear 2 in slot 14, face group 5, patterns 11
        {2, 1, 0, 0, 0, 0x2, 0, 0, 0},    // 8: leg mark bit 14
        {2, 1, 0, 0, 0, 0, 0, 4, 2},      // 9: patterns 4 and 2
    });
    // The inset and straight step is needed as well, since each pair is compared in all four
    // views.
    ASSERT_TRUE(Build(true, false, true));
    struct Pair {
        uint32_t a, b;
        // The pairs that must differ are as important as the equal ones: if no gear or mark were
        // drawn at all, every equal pair would still pass. Pair 4 and 5 shows that coat group 0
        // takes no marks, pair 7 and 6 that out-of-range gear, face and pattern values leave the
        // runner plain.
        bool same;
    } pairs[] = {{0, 1, true}, {2, 3, true}, {4, 5, true}, {7, 6, true}, {8, 6, false}, {1, 6, false}, {3, 6, false}};
    // The straight sheets lie in the pool and not in the runner-sprite region, so they are read
    // through the actors' pictures instead of Bytes.
    auto straight = [](uint32_t i) {
        const Picture16 s = g_ActorStage.sprites.runners[i].straight;
        return std::vector<uint16_t>(s.pixels, s.pixels + s.count);
    };
    auto inset = [](uint32_t i) { return Bytes(GetRunnerSpritePlaces(i).inset, kInsetSheetBytes); };
    for (const Pair& p : pairs) {
        EXPECT_EQ(Walk(p.a) == Walk(p.b), p.same) << p.a << " and " << p.b;
        EXPECT_EQ(Gallop(p.a) == Gallop(p.b), p.same) << p.a << " and " << p.b;
        EXPECT_EQ(straight(p.a) == straight(p.b), p.same) << p.a << " and " << p.b;
        EXPECT_EQ(inset(p.a) == inset(p.b), p.same) << p.a << " and " << p.b;
    }
    // Gear 2 of value 3 moves ramp index 229 to 36 (slot 2 of ramp set 0).
    const Placement gear2 = GetPlacement(kPlaceWalkGear2, 0);
    EXPECT_EQ(WalkPixel(1, 3, gear2.xSet + 1, gear2.y + 1), GetRaceViewPalette(kOverlayPalette)[36]);
    // Leg mark bit 14 with the flag set: walk table 1 at the variant's record.
    const Placement leg = GetPlacement(kPlaceWalkLeg1, 0);
    EXPECT_EQ(WalkPixel(8, 0, leg.xSet, leg.y + 1), GetRaceViewPalette(kOverlayPalette)[kLegCell]);

    // Silks without patterns keep the recoloured base only; values past 10 draw nothing.
    std::vector<uint8_t> base = JockeyBase(kJockeyGallop);
    // Cuts off the two pattern blocks behind the frames, because a runner's place in the region
    // holds only the finished frames.
    base.resize(kGallopJockeyBytes);
    RemapSilkColours(base.data(), base.size(), 3, 5, 2);
    EXPECT_EQ(Jockey(6), base);
    EXPECT_EQ(Jockey(7), base);
    std::vector<uint8_t> patterned = Jockey(9);
    ASSERT_NE(patterned, base);
    // Pattern 1 moves the jacket ramp's 197 to colour 3's ramp inside its record only.
    const Placement p1 = GetPlacement(kPlaceJockeyPatterns, 4);
    const uint8_t* cell = patterned.data() + p1.y * kGallopCellWidth + p1.xSet;
    // Recolouring keeps a value's distance from the start of its ramp, so 197 moves by the same
    // step into the ramp of colour 7, the third colour PutRunner stores.
    EXPECT_EQ(*cell, GetRampStart(0, GetRemapColour(7)) + (197 - GetRampBase(2)));
}

TEST_F(RunnerSpriteBuild, ShortOrOversizedEntriesDrawNothingAndShareNothing) {
    std::map<int32_t, std::vector<uint8_t>> entries = FixtureEntries();
    entries[WalkSheetEntry(2, 1, true)].resize(kWalkSheetBytes8 - 1);      // smaller than its frames
    entries[kWalkOverlayEntry].resize(kWalkOverlayBytes + 1);              // larger than its place
    // Gear 2's cells lie before this offset and gear 1's begin at it, so the shortened entry still
    // holds the whole of gear 2 and nothing of gear 1.
    entries[kGallopOverlayEntry].resize(kGallopGear1Cells);                // gear 1's cells cut off
    WriteArchive(platform_->files.Root(), entries);
    // Runners 0 to 2 share the short walk sheet and differ only in gear: gear 2, gear 1, none.
    // Runners 3 and 4 have an intact walk sheet, so any gear 1 drawn by the walk overlay would
    // make them differ.
    Field({{2, 1, 0, 3, 0, 0, 0, 0, 0}, {2, 1, 1, 0, 0, 0, 0, 0, 0}, {2, 1}, {3, 2, 2, 0, 0, 0, 0, 0, 0}, {3, 2}});
    ASSERT_TRUE(Build(true));
    EXPECT_EQ(WalkPixel(0, 0, 0, 0), 0);   // cleared, not converted
    // A sheet that failed its size check is not a source for later runners, so each of the three
    // runners with coat 2 and form 1 reads it again. The overlay is read once for the whole field,
    // even though it is refused.
    EXPECT_EQ(reads_[WalkSheetEntry(2, 1, true)], 3);   // never shared
    EXPECT_EQ(reads_[kWalkOverlayEntry], 1);
    EXPECT_NE(Gallop(0), Gallop(2));   // gear 2's cells are there
    EXPECT_EQ(Gallop(1), Gallop(2));   // gear 1's are not
    EXPECT_EQ(Walk(3), Walk(4));       // no walk overlay cells at all
}

TEST_F(RunnerSpriteBuild, TheWinnersJockeyDrawsOnlyPatternsWhoseCellsItsEntryHolds) {
    std::map<int32_t, std::vector<uint8_t>> entries = FixtureEntries();
    std::vector<uint8_t> winner(kWinnerJockeyBytes, static_cast<uint8_t>(GetRampBase(2) + 1));
    // The frames get a value outside the pattern cells' jacket ramp, so a drawn pattern changes
    // the picture. With equal values a drawn pattern could go unnoticed.
    std::fill(winner.begin(), winner.begin() + kWinnerJockeyFrameBytes, uint8_t{5});
    entries[kWinnerJockeyEntry] = winner;
    // The other direction's entry ends before pattern 2's value 10.
    winner.resize(kWinnerPattern2Base + kWinnerPattern2Stride * 10);
    entries[kWinnerJockeyEntry + 1] = winner;
    WriteArchive(platform_->files.Root(), entries);
    // The winner's jockey is written over runner 0's gallop jockey, so Jockey(0) reads the result.
    // Each call puts the runner in again and builds from the start, so no pattern is left from the
    // call before.
    auto build = [&](bool direction, uint32_t p1, uint32_t p2) {
        Field({{0, 1, 0, 0, 0, 0, 0, p1, p2}});
        g_RaceView.flags.Reset(direction ? kViewDirection : 0);
        EXPECT_EQ(g_RaceView.BuildWinnerJockey(0), 1);
        return Jockey(0);
    };
    const std::vector<uint8_t> plain = build(true, 0, 0);
    EXPECT_NE(build(true, 3, 0), plain);
    EXPECT_NE(build(true, 0, 10), plain);
    EXPECT_EQ(build(true, 11, 15), plain) << "pattern values past 10";
    // Compared with a plain build of the same direction, since the clear direction reads the
    // other, shortened entry.
    EXPECT_EQ(build(false, 0, 10), build(false, 0, 0)) << "cells past the entry";
    // An entry shorter than its frames gives no winning run.
    entries[kWinnerJockeyEntry].resize(kWinnerJockeyFrameBytes - 1);
    WriteArchive(platform_->files.Root(), entries);
    g_RaceView.flags.Reset(kViewDirection);
    EXPECT_EQ(g_RaceView.BuildWinnerJockey(0), 0);
}

TEST_F(RunnerSpriteBuild, AStopBetweenRunnersEndsTheBuildBeforeTheNext) {
    Field({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 2}});
    uint8_t* region = g_RaceView.GetSceneryRegion(kRegionRunnerSprites).at;
    // A fill that a built sheet does not reproduce, so a place still holding it was never touched.
    std::fill_n(region, kRunnerSpriteBytes, uint8_t{0xA7});
    LoaderThread::SetPollHook([](const char* routine, int runner) {
        // The build polls before it starts a runner, so a request made at the poll for runner 4
        // leaves runners 0 to 3 finished and nothing of runner 4 read or cleared.
        if (std::string(routine) == "side" && runner == 4) g_LoaderThread.RequestStop();
    });
    EXPECT_FALSE(Build(true));
    // A stopped load also counts as done, so code waiting for the loader is released although
    // Build returned false.
    EXPECT_TRUE(g_LoaderThread.IsLoadDone());
    EXPECT_NE(Walk(3), std::vector<uint8_t>(kWalkSheetBytes, 0xA7));
    EXPECT_EQ(Walk(4), std::vector<uint8_t>(kWalkSheetBytes, 0xA7));
    // Uses count because indexing the map would insert the entry and hide whether the hook ever
    // saw it.
    EXPECT_EQ(reads_.count(WalkSheetEntry(4, 1, true)), 0u);
}

TEST_F(RunnerSpriteBuild, AWholeFieldStaysInsideItsRegions) {
    // The areas again, with guard bytes around them and a pattern everywhere.
    constexpr size_t kGuard = 4096;
    std::vector<uint8_t> pool(kPoolAreaBytes + 2 * kGuard, 0x5A), scenery(kSceneryBufferBytes + 2 * kGuard, 0x5A);
    // The view now works inside the guarded vectors. Region offsets count from these pointers, so
    // positions in the vectors need kGuard added.
    g_RaceView.poolArea = pool.data() + kGuard;
    g_RaceView.sceneryBuffer = scenery.data() + kGuard;
    std::vector<Look> looks;
    // The different moduli mix coats, forms, gear, marks and patterns over a full field, so many
    // kinds of drawing get a chance to write outside their place.
    for (uint8_t i = 0; i < kMaxRunners; ++i) looks.push_back(Look{static_cast<uint8_t>(i % 5), static_cast<uint8_t>(i % 5), i % 3u, i % 4u, i % 2u, i % 16u, i % 5u, i % 11u, i % 7u});
    Field(looks);
    ASSERT_TRUE(Build(false, true, true));
    auto untouched = [](const std::vector<uint8_t>& area, size_t from, size_t to) {
        return std::all_of(area.begin() + static_cast<ptrdiff_t>(from), area.begin() + static_cast<ptrdiff_t>(to),
                           [](uint8_t b) { return b == 0x5A; });
    };
    // The scenery buffer: only the runner-sprite region and the decode space are written.
    const SceneryRegionPlan sprites = GetSceneryRegionPlan(kRegionRunnerSprites);
    const SceneryRegionPlan decode = GetSceneryRegionPlan(kRegionCornerView);
    ASSERT_LT(sprites.offset + sprites.size, decode.offset);
    EXPECT_TRUE(untouched(scenery, 0, kGuard + sprites.offset));
    // The gap between the two regions belongs to other scenery and must survive a sprite build
    // just like the guard bytes.
    EXPECT_TRUE(untouched(scenery, kGuard + sprites.offset + sprites.size, kGuard + decode.offset));
    EXPECT_TRUE(untouched(scenery, kGuard + decode.offset + decode.size, scenery.size()));
    // The pool: only the straight sheets.
    const SceneryRegionPlan straight = GetSceneryRegionPlan(kRegionStraightSheets);
    EXPECT_TRUE(untouched(pool, 0, kGuard + straight.offset));
    EXPECT_TRUE(untouched(pool, kGuard + straight.offset + straight.size, pool.size()));
    // The last sheet of the region belongs to runner 17. It must have changed, or the checks above
    // would also pass for a build that wrote nothing to the pool.
    EXPECT_FALSE(untouched(pool, kGuard + straight.offset + straight.size - kGallopSheetBytes,
                           kGuard + straight.offset + straight.size));
    EXPECT_NE(g_ActorStage.sprites.leadPonyPalette, nullptr);
    // The view must point back at the fixture's own areas before the two local vectors are freed
    // at the end of the test.
    g_RaceView.poolArea = areas_.pool.data();
    g_RaceView.sceneryBuffer = areas_.scenery.data();
}


// ---- Golden pictures of the sample data set's sprites ----------------------------------------------------

bool SpritesDataSetBuilt() { return fs::exists(fs::path(RZQQV_INSTALL_DIR) / kSceneryArchive); }

// Builds six varied runners from the sample data set for comparison with stored pictures. A skip
// or failed ASSERT inside Build returns only from Build, so every test has to check IsSkipped and
// HasFatalFailure before it draws.
class RunnerSpritePicture : public ::testing::Test {
protected:
    // Builds the sprites of the six runners, and with `corner` the corner view and its sheets (whose
    // picture takes the decode space the lead pony's rider lies in).
    void Build(bool corner) {
        if (!SpritesDataSetBuilt()) GTEST_SKIP() << "the sample data set is not built";
        platform_ = &test_support::StartMainWindow();
        fs::copy_file(fs::path(RZQQV_INSTALL_DIR) / kSceneryArchive, fs::path(platform_->files.Root()) / kSceneryArchive,
                      fs::copy_options::overwrite_existing);
        g_LoaderThread.Reset();
        g_ActorStage = ActorStage{};
        // Six runners in other silks, coat groups, gear and marks; racecourse 1, turf, direction set.
        const Look looks[6] = {
            {0, 1, 0, 0, 0, 0xF, 3, 0, 0}, {1, 2, 0, 0, 0, 0x5, 1, 1, 0}, {2, 3, 2, 0, 0, 0x3, 3, 3, 3},
            {3, 4, 0, 5, 1, 0, 0, 5, 0},   {4, 0, 0, 0, 4, 0xC, 4, 8, 8}, {2, 1, 7, 9, 0, 0, 2, 10, 6},
        };
        const uint32_t silks[6][4] = {{0, 1, 2, 3}, {4, 6, 9, 0}, {2, 12, 0, 5}, {8, 0, 1, 11}, {5, 3, 10, 7}, {11, 7, 6, 12}};
        g_RunnerCount = 6;
        for (uint32_t i = 0; i < 6; ++i) {
            PutRunner(i, looks[i]);
            for (uint32_t c = 0; c < 4; ++c) {
                const uint32_t shift = 4 * c;
                // PutRunner gave all six the same colours, so each 4-bit colour is replaced here
                // and the pattern values above bit 15 are kept. Runner 0 goes from 0x9753 to
                // 0x3210 in its low 16 bits. The bracket is set after PutRunner for the same
                // reason.
                uint32_t word = static_cast<uint32_t>(g_RaceRunners[i].GetSilksWord());
                word = (word & ~(0xFu << shift)) | (silks[i][c] << shift);
                for (int k = 0; k < 4; ++k) g_RaceRunners[i].bytes[72 + k] = static_cast<uint8_t>(word >> (8 * k));
            }
            g_Brackets[i] = static_cast<uint8_t>(i + 1);
        }
        SceneryRace race = race_test::FixtureRace();
        race.course = 1;
        race.raceFlags = 0x0002;
        race.direction = true;
        race_test::SetUpSceneryRace(race);
        Archive archive;
        ASSERT_TRUE(archive.Open(kSceneryArchive));
        ASSERT_TRUE(g_RaceView.BuildSideSprites(archive, true));
        ASSERT_TRUE(g_RaceView.BuildInsetAndStraightRunners(archive));
        // Has to come last: the corner picture is built in the space where the two steps before it
        // decode their entries.
        if (corner) { ASSERT_TRUE(g_RaceView.BuildCornerScenery(archive)); }
        g_ActorStage.directionSet = true;
        g_ActorStage.lateCorner = true;
    }
    // The stage holds pointers into areas_, which is freed together with the fixture.
    void TearDown() override { g_ActorStage = ActorStage{}; }
    plat::null::NullPlatform* platform_ = nullptr;
    race_test::LentAreas areas_;
};

// Frame `frame` of a 16-bit sheet keyed, then a cell of an 8-bit strip through a palette.
void DrawSprite(Surface16& s, const Picture16& sheet, int32_t w, int32_t h, int frame, int32_t x, int32_t y,
                const Picture8& strip, int32_t cw, int32_t ch, int cell, int32_t cx, int32_t cy, const uint16_t* palette) {
    // Checks that the sheet reaches the end of the wanted frame before anything is read from it.
    // For frame 2 of a 128 by 80 sheet that is 3 * 10240 = 30720 pixels.
    ASSERT_GE(sheet.count, static_cast<size_t>((frame + 1) * w * h));
    s.BlitKeyed16(x, y, w, h, w, sheet.pixels + static_cast<size_t>(frame) * w * h);
    ASSERT_GE(strip.count, static_cast<size_t>((cell + 1) * cw * ch));
    s.SetPalette(palette);
    s.BlitPaletted(cx, cy, cw, ch, cw, strip.pixels + static_cast<size_t>(cell) * cw * ch);
    // The palette is taken off again so that it does not stay on the surface for whatever is drawn
    // next.
    s.SetPalette(nullptr);
}

TEST_F(RunnerSpritePicture, WalkGallopStraightAndInsetFrames) {
    Build(false);
    if (IsSkipped() || HasFatalFailure()) return;
    {
        // The inner block ends the update hold and the surface before the presented picture is
        // compared below.
        ScopedUpdateHold hold;
        Surface16 screen;
        screen.InitOnScreen(0, 0, 800, 600);
        screen.FillRect(0, 0, 800, 600, 0x2A47);
        const uint16_t* overlay = GetRaceViewPalette(kOverlayPalette);
        for (uint32_t i = 0; i < 6; ++i) {
            const RunnerSprites& r = g_ActorStage.sprites.runners[i];
            // Columns are 132 pixels apart, a 128-pixel sheet and a gap of 4, so the sixth starts
            // at 664 and ends at 792, inside the 800-pixel screen.
            const int32_t x = 4 + 132 * static_cast<int32_t>(i);
            DrawSprite(screen, r.walk, 128, 80, 2, x, 12, r.walkJockey, 24, 44, 2, x + 42, 8, overlay);
            DrawSprite(screen, r.gallop, 128, 80, 1, x, 112, r.gallopJockey, 72, 50, 1, x, 108, overlay);
            // Cell 8 + 5 takes the jockey from the second run of cells in the gallop strip, which
            // starts at cell 8; the row above draws from the first run.
            DrawSprite(screen, r.gallop, 128, 80, 5, x, 204, r.gallopJockey, 72, 50, 8 + 5, x, 200, overlay);
            DrawSprite(screen, r.straight, 128, 80, 3, x, 300, r.straightJockey, 72, 50, 3, x + 56, 296, overlay);
            DrawSprite(screen, r.inset, 72, 45, 4, x + 20, 400, r.insetJockey, 36, 24, 4, x + 26, 401,
                       GetRaceViewPalette(kInsetOverlayPalette));
        }
        // The lead pony with its outrider.
        DrawSprite(screen, g_ActorStage.sprites.leadPony, 128, 80, 0, 4, 480, g_ActorStage.sprites.leadPonyRider, 24, 44,
                   0, 46, 476, g_ActorStage.sprites.leadPonyPalette);
        g_Display.InvalidateArea(0, 0, 800, 600);
    }
    test_support::ExpectPresentedMatchesGolden("runner_sprites_frames");
}

TEST_F(RunnerSpritePicture, CornerFramesAtThreeRows) {
    Build(true);
    if (IsSkipped() || HasFatalFailure()) return;
    {
        ScopedUpdateHold hold;
        Surface16 screen;
        screen.InitOnScreen(0, 0, 800, 600);
        const int32_t pan = 300;
        // The background is shifted left by the same pan that DrawCorner gets, so runners and
        // track stay aligned.
        screen.Blit16(-pan, 0, kCornerViewWidth, kCornerViewHeight, kCornerViewWidth,
                      reinterpret_cast<const uint16_t*>(g_RaceView.GetSceneryRegion(kRegionCornerView).at));
        // Two runners each at a far, a middle and a near row.
        const int rows[3] = {22, 44, 58};
        HorseActor actors[6];
        for (uint32_t i = 0; i < 6; ++i) {
            actors[i].Reset(i);
            actors[i].SetMode(kActorCorner);
            // 3000 is the reference position passed to DrawCorner below, so only the distance from
            // it counts. The 2 puts the runner just past the row's threshold instead of on its
            // edge. Runner 3, for example, takes row 44 and lane 110.
            actors[i].position = 3000 + CornerRowThreshold(rows[i / 2]) + 2;
            actors[i].lane = static_cast<int32_t>(20 + 90 * (i % 2));
        }
        for (HorseActor& a : actors) a.DrawCorner(screen, 3000, Point{pan, 0}, 3);
        g_Display.InvalidateArea(0, 0, 800, 600);
    }
    test_support::ExpectPresentedMatchesGolden("runner_sprites_corner");
}

// Checks the sample archive itself, without building anything: every entry must have exactly the
// size its reader expects, since a short or oversized one would be left undrawn without an error.
TEST(RunnerSpriteFiles, EveryRunnerSpriteEntryFillsItsPlace) {
    if (!SpritesDataSetBuilt()) GTEST_SKIP() << "the sample data set is not built";
    plat::null::NullPlatform& platform = test_support::StartMainWindow();
    fs::copy_file(fs::path(RZQQV_INSTALL_DIR) / kSceneryArchive, fs::path(platform.files.Root()) / kSceneryArchive,
                  fs::copy_options::overwrite_existing);
    Archive archive;
    ASSERT_TRUE(archive.Open(kSceneryArchive));
    // Entry ranges and the bytes each of their entries holds exactly.
    struct Range {
        // Both ends are included. Neighbouring entries of a kind cover the two directions, and 186
        // to 189 form one range because the straight jockeys have the same size as the gallop
        // ones.
        int32_t first, last;
        uint32_t bytes;
    } ranges[] = {
        {0, 29, kWalkSheetBytes8},
        {30, 49, kGallopSheetBytes8},
        {50, 51, kPaddockOverlayBytes},
        {52, 55, kGallopOverlayBytes},
        {56, 163, kWalkClothBytes},
        {164, 165, kGallopClothBytes},
        {166, 167, kStraightClothBytes},
        {168, 169, kInsetBodiesBytes},
        {170, 179, GetCornerSheetBytes()},
        {180, 181, GetSceneryRegionPlan(kRegionCornerExtra2).size},
        {182, 183, GetSceneryRegionPlan(kRegionCornerExtra1).size},
        {184, 185, GetJockeyBaseLayout(kJockeyWalk).Bytes()},
        {186, 189, GetJockeyBaseLayout(kJockeyGallop).Bytes()},
        {190, 191, GetJockeyBaseLayout(kJockeyInset).Bytes()},
        {192, 193, GetSceneryRegionPlan(kRegionCornerOverlay).size},
        {194, 195, GetSceneryRegionPlan(kRegionCornerExtra3).size},
        {569, 570, kLeadPonyBytes},
        {571, 572, kWinnerJockeyBytes},
        // The race card's paddock.
        {573, 573, kPaddockSceneBytes},
        {574, 593, kWalkSheetBytes8},
        {594, 595, kSmallFigureBytes},
        {596, 597, kLargeFigureBytes},
        {598, 598, kPaddockOrderSheetBytes},
        {599, 599, kPaddockFaceSheetBytes},
        {600, 600, kPaddockLegSheetBytes},
    };
    for (const Range& r : ranges)
        for (int32_t e = r.first; e <= r.last; ++e) EXPECT_EQ(archive.GetEntrySize(e), r.bytes) << "entry " << e;
}

}  // namespace
