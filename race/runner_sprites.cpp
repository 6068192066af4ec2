// The runners' sprites of a shown race: the side views, the inset and straight views and the
// corner sheets, built per race from the scenery archive into the runner-sprite region, the pool's
// straight-sheet region and the decode space, and lent to the actors through g_ActorStage.
#include "race/runner_sprites.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "database/storage/fatal.h"
#include "framework/archive.h"
#include "framework/surface.h"
#include "race/corner_path.h"
#include "race/race_runner.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"
#include "race/runner_source.h"
#include "race/scenery_loader.h"
#include "race/sprite_strips.h"

// Builds the 16-bit sheets and 8-bit jockey strips that the actors of a shown race draw from. Each
// build reads archive entries into the decode space, converts or copies base pictures into fixed
// places per runner, then draws markings, gear, number cloths and silks over them. Placement
// tables say where a decoration sits in a frame and where its cells lie, with a mirrored x for the
// other direction. Sheets are shared by copying, so all bases of a view must be built before the
// first is decorated. The side, straight and winner builds reuse one decode space, and the loader
// builds stop early when polled to.
static_assert(kRunnerSetBytes == 603136);
// Eighteen runner sets take 10,856,448 bytes; the 2,578,400 left over make room for the pictures
// kept once per race, such as the lead pony sheet and the corner sheets.
static_assert(kRunnerSpriteBytes == 13434848);
// The side build's overlay and cloth entries lie back to back in the decode space. The placement
// records hold offsets into that space, so moving one entry means moving its records too.
static_assert(kDecodeGallopOverlayAt == kDecodeWalkOverlayAt + kWalkOverlayBytes);
static_assert(kDecodeGallopClothAt == kDecodeGallopOverlayAt + kGallopOverlayBytes);
// The decode space is borrowed from the corner view, which has two bytes per pixel, so both build
// layouts have to end inside that picture.
static_assert(kDecodeSideEnd <= 2u * kCornerViewWidth * kCornerViewHeight);
static_assert(kDecodeStraightEnd <= 2u * kCornerViewWidth * kCornerViewHeight);
static_assert(kWinnerJockeyBytes == 91520);
// The pony's palette is read in place through a 16-bit pointer, so its offset in the decode space
// has to be even.
static_assert(kDecodeLeadPonyAt % 2 == 0 && kLeadPonyPaletteAt % 2 == 0);

// ---- Entries ---------------------------------------------------------------------------------------

int WalkVariantOfForm(uint32_t form) {
    // Forms 0 and 4 share variant 2, forms 2 and 3 share variant 1, and form 1 alone gives variant
    // 0. A form above 4 is treated as form 0.
    static constexpr int kVariants[5] = {2, 0, 1, 1, 2};
    return kVariants[form < 5 ? form : 0];
}

int32_t WalkSheetBase(int variant, bool direction) {
    // Sheets are grouped by direction, then variant, then coat group. Entries 0-14 serve the set
    // flag and 15-29 the clear one, so variant 1 with the flag clear starts at 5 + 15 = 20. A
    // variant out of range falls back to 0.
    const int32_t v = variant >= 0 && variant < kWalkVariants ? variant : 0;
    return 5 * v + (direction ? 0 : 15);
}

int32_t NumberClothBase(int variant, bool direction) {
    const int32_t v = variant >= 0 && variant < kWalkVariants ? variant : 0;
    // Same grouping with 18 posts per variant: 54 entries for the set flag, then 54 for the clear
    // one. Variant 2 with the flag clear starts at 56 + 36 + 54 = 146.
    return 56 + 18 * v + (direction ? 0 : 54);
}

// A group out of range becomes group 0, so the entry functions below cannot run into the next
// variant's or direction's entries.
uint32_t SpriteCoatGroup(uint32_t coatGroup) { return coatGroup < kRunnerCoatGroups ? coatGroup : 0; }

int32_t WalkSheetEntry(uint32_t coatGroup, uint32_t form, bool direction) {
    // Form 2, coat group 3 and a clear flag give variant 1 and entry 20 + 3 = 23.
    return WalkSheetBase(WalkVariantOfForm(form), direction) + static_cast<int32_t>(SpriteCoatGroup(coatGroup));
}

int32_t GallopSheetEntry(uint32_t coatGroup, bool direction) {
    return (direction ? 30 : 35) + static_cast<int32_t>(SpriteCoatGroup(coatGroup));
}

int32_t StraightSheetEntry(uint32_t coatGroup, bool direction) {
    // The pair is the other way round than for walk and gallop: here the set flag takes the later
    // five entries.
    return (direction ? 45 : 40) + static_cast<int32_t>(SpriteCoatGroup(coatGroup));
}

int32_t CornerSheetEntry(uint32_t coatGroup, bool direction) {
    return (direction ? 170 : 175) + static_cast<int32_t>(SpriteCoatGroup(coatGroup));
}

int32_t WalkNumberClothEntry(uint32_t post, uint32_t form, bool direction) {
    // A post past the end uses the last post's cloth, which keeps the entry within its variant's
    // block.
    return NumberClothBase(WalkVariantOfForm(form), direction) + static_cast<int32_t>(post < kMaxRunners ? post : kMaxRunners - 1);
}

JockeyBaseLayout GetJockeyBaseLayout(int kind) {
    switch (kind) {
    // The two numbers are the bytes one pattern value takes. For the walk that is 12 frames of 12
    // x 16 = 2304 and 12 frames of 16 x 16 = 3072.
    case kJockeyWalk: return JockeyBaseLayout{kWalkJockeyBytes, 2304, 3072};
    case kJockeyGallop:
    // Here a value holds two poses of 8 frames: 8 * (20 * 20 + 12 * 20) = 5120 for pattern 1 and 8
    // * (16 * 24 + 16 * 20) = 5632 for pattern 2.
    case kJockeyStraight: return JockeyBaseLayout{kGallopJockeyBytes, 5120, 5632};
    case kJockeyInset: return JockeyBaseLayout{kInsetJockeyBytes, 1280, 1408};
    // An unknown kind gets a layout without frames or cells.
    default: return JockeyBaseLayout{0, 0, 0};
    }
}

// ---- Placement records ------------------------------------------------------------------------------

namespace {

// A record as written in the tables: x with the direction flag set, y, size and cells, for a
// frame of `frameWidth`; the x with the flag clear mirrors it in the frame. An all-zero row is a
// record that is not used.
struct Row {
    int16_t x, y, w, h;
    uint32_t cells;
};

// Records per table, in the order in which kRows lists them. The lookup only adds these sizes up,
// so a row added or moved in kRows needs the matching change here.
constexpr int kTableSizes[kPlacementTables] = {4, 4, 4, 4, 4, 4, 4, 16, 4, 4, 3, 4, 4, 3, 4, 4, 16};
constexpr int16_t kTableFrameWidth[kPlacementTables] = {128, 128, 128, 128, 128, 128, 128, 128, 128,
                                                        128, 128, 128, 128, 72,  72,  72,  0};

// Gallop overlay cells (entry 52/53): the gears in the order of the header, leg marks, face marks.
constexpr uint32_t kGallopLegAt = kGallopGear3Cells + 8 * 16 * 20, kGallopLegBytes = 8 * 40 * 20;
// The blocks follow each other as frames * width * height, so a leg mark takes 8 * 40 * 20 = 6400
// bytes and a face mark 8 * 16 * 20 = 2560. A changed record size moves the blocks after it.
constexpr uint32_t kGallopFaceAt = kGallopLegAt + 4 * kGallopLegBytes, kGallopFaceBytes = 8 * 16 * 20;
static_assert(kGallopFaceAt + 4 * kGallopFaceBytes <= kGallopOverlayBytes);
// Straight overlay cells (entry 54/55): the straight sheet's gears, leg and face marks, then the
// inset's.
constexpr uint32_t kStraightGear1At = 8 * 112 * 32, kStraightGear3At = kStraightGear1At + 8 * 20 * 32;
constexpr uint32_t kStraightLegAt = kStraightGear3At + 8 * 16 * 28, kStraightLegBytes = 8 * 40 * 20;
constexpr uint32_t kStraightFaceAt = kStraightLegAt + 4 * kStraightLegBytes, kStraightFaceBytes = 8 * 16 * 20;
// The inset's cells share the entry with the straight sheet's and begin right after the last
// straight face mark, at 62,976 + 4 * 2560 = 73,216.
constexpr uint32_t kInsetGear2At = kStraightFaceAt + 4 * kStraightFaceBytes;
constexpr uint32_t kInsetGear1At = kInsetGear2At + 8 * 62 * 18, kInsetGear3At = kInsetGear1At + 8 * 12 * 18;
constexpr uint32_t kInsetLegAt = kInsetGear3At + 8 * 10 * 12, kInsetLegBytes = 8 * 24 * 12;
constexpr uint32_t kInsetFaceAt = kInsetLegAt + 4 * kInsetLegBytes, kInsetFaceBytes = 8 * 10 * 12;
static_assert(kInsetFaceAt + 4 * kInsetFaceBytes <= kStraightOverlayBytes);

// Turns an offset inside the gallop overlay entry into one in the decode space, where the walk
// overlay comes first.
constexpr uint32_t G(uint32_t local) { return kDecodeGallopOverlayAt + local; }

// The paddock's overlay records, by overlay and figure set (kPaddockOrder2 .. kPaddockFace1 + 3).
struct PaddockRow {
    int16_t x, y, w, h;
    uint32_t source;
};
// Rows are overlays, columns figure sets. Each source is an offset to 12 frames of w * h bytes:
// the first row's set 0 takes 12 * 72 * 24 = 20,736 bytes, and the second row's set 0 starts
// exactly there.
constexpr PaddockRow kPaddockRows[kPaddockOverlays][kPaddockFigureSets] = {
    {{28, 56, 72, 24, 0}, {28, 56, 72, 24, 62400}, {28, 60, 72, 20, 124416}, {28, 60, 72, 16, 209280}},
    {{12, 28, 16, 28, 20736}, {12, 12, 12, 28, 83136}, {12, 4, 20, 32, 141696}, {8, 4, 28, 40, 223104}},
    {{8, 44, 16, 12, 26112}, {8, 24, 12, 16, 87168}, {8, 12, 16, 24, 149376}, {4, 8, 20, 36, 236544}},
    {{28, 64, 36, 16, 36480}, {28, 64, 36, 16, 98496}, {24, 64, 40, 16, 177792}, {24, 64, 40, 16, 280512}},
    {{28, 64, 36, 12, 43392}, {28, 64, 36, 12, 105408}, {28, 60, 36, 16, 185472}, {28, 60, 36, 16, 288192}},
    {{64, 64, 36, 16, 48576}, {64, 64, 36, 16, 110592}, {60, 64, 44, 16, 192384}, {60, 64, 44, 16, 295104}},
    {{64, 60, 36, 16, 55488}, {64, 60, 36, 16, 117504}, {60, 60, 44, 16, 200832}, {60, 60, 44, 16, 303552}},
    {{12, 36, 4, 16, 28416}, {12, 20, 8, 12, 89472}, {12, 8, 16, 20, 153984}, {8, 8, 20, 28, 245184}},
    {{12, 36, 8, 16, 29184}, {12, 20, 8, 12, 90624}, {12, 8, 16, 24, 157824}, {8, 8, 20, 28, 251904}},
    {{12, 36, 12, 24, 33024}, {8, 20, 16, 20, 94656}, {8, 8, 20, 32, 170112}, {4, 8, 24, 40, 268992}},
    {{12, 36, 8, 24, 30720}, {8, 20, 12, 20, 91776}, {8, 8, 20, 32, 162432}, {4, 8, 24, 36, 258624}},
};
// Every cell of sets 0-2 lies in entry 50, every set-3 cell in its sheet.
constexpr bool PaddockCellsFit() {
    for (int o = 0; o < kPaddockOverlays; ++o)
        for (int set = 0; set < kPaddockFigureSets; ++set) {
            const PaddockRow& r = kPaddockRows[o][set];
            // The end is counted over all walk frames, not just the first, so a row whose last
            // frame leaves its entry fails at compile time.
            const uint32_t end = r.source + static_cast<uint32_t>(kWalkFrames * r.w * r.h);
            if (set < 3 && end > kPaddockOverlayBytes) return false;
            if (set == 3 && (r.source < kPaddockOrderSheetAt || end > kPaddockLegSheetAt + kPaddockLegSheetBytes)) return false;
        }
    return true;
}
static_assert(PaddockCellsFit());

// A walk record of variant 0-2 is the paddock row of the same figure set.
constexpr Row WalkRow(int overlay, int variant) {
    // Takes the source as a decode-space offset without a shift, so the walk overlay has to lie
    // where these offsets expect it, at the start of the decode space.
    const PaddockRow& r = kPaddockRows[overlay][variant];
    return Row{r.x, r.y, r.w, r.h, r.source};
}

// Head heights of the three gaits: the lively walk carries its head 2 pixels higher, the fretful
// one 4.
constexpr Row kRows[] = {
    // Walk gear 2 (leg bandages), gear 1 (blinkers) and gear 3 (nose band), variants 0-2 and the
    // unused fourth: the paddock's rows of figure sets 0-2.
    WalkRow(kPaddockOrder2, 0), WalkRow(kPaddockOrder2, 1), WalkRow(kPaddockOrder2, 2), {},
    WalkRow(kPaddockOrder1, 0), WalkRow(kPaddockOrder1, 1), WalkRow(kPaddockOrder1, 2), {},
    WalkRow(kPaddockOrder3, 0), WalkRow(kPaddockOrder3, 1), WalkRow(kPaddockOrder3, 2), {},
    // Walk leg marks, tables 1-4 (the tables of bits 14, 13, 16 and 15 with the direction flag set).
    WalkRow(kPaddockLeg14, 0), WalkRow(kPaddockLeg14, 1), WalkRow(kPaddockLeg14, 2), {},
    WalkRow(kPaddockLeg13, 0), WalkRow(kPaddockLeg13, 1), WalkRow(kPaddockLeg13, 2), {},
    WalkRow(kPaddockLeg16, 0), WalkRow(kPaddockLeg16, 1), WalkRow(kPaddockLeg16, 2), {},
    WalkRow(kPaddockLeg15, 0), WalkRow(kPaddockLeg15, 1), WalkRow(kPaddockLeg15, 2), {},
    // Walk face marks, groups 1-4 (star, stripe, blaze, white face), each for variants 0-2.
    WalkRow(kPaddockFace1, 0), WalkRow(kPaddockFace1, 1), WalkRow(kPaddockFace1, 2), {},
    WalkRow(kPaddockFace1 + 1, 0), WalkRow(kPaddockFace1 + 1, 1), WalkRow(kPaddockFace1 + 1, 2), {},
    WalkRow(kPaddockFace1 + 2, 0), WalkRow(kPaddockFace1 + 2, 1), WalkRow(kPaddockFace1 + 2, 2), {},
    WalkRow(kPaddockFace1 + 3, 0), WalkRow(kPaddockFace1 + 3, 1), WalkRow(kPaddockFace1 + 3, 2), {},
    // Gallop leg marks, records 1-4: far fore, near fore, far hind, near hind (the near legs are
    // those of walk tables 1 and 3).
    {18, 58, 40, 20, G(kGallopLegAt + 0 * kGallopLegBytes)}, {10, 58, 40, 20, G(kGallopLegAt + 1 * kGallopLegBytes)},
    {84, 58, 40, 20, G(kGallopLegAt + 2 * kGallopLegBytes)}, {76, 58, 40, 20, G(kGallopLegAt + 3 * kGallopLegBytes)},
    // Gallop face marks, groups 1-4.
    {8, 12, 16, 20, G(kGallopFaceAt + 0 * kGallopFaceBytes)}, {8, 12, 16, 20, G(kGallopFaceAt + 1 * kGallopFaceBytes)},
    {8, 12, 16, 20, G(kGallopFaceAt + 2 * kGallopFaceBytes)}, {8, 12, 16, 20, G(kGallopFaceAt + 3 * kGallopFaceBytes)},
    // Straight sheet (it faces right with the direction flag set): gears 2, 1, 3.
    {8, 48, 112, 32, 0}, {100, 8, 20, 32, kStraightGear1At}, {108, 12, 16, 28, kStraightGear3At},
    // Straight leg marks and face marks.
    {70, 58, 40, 20, kStraightLegAt + 0 * kStraightLegBytes}, {78, 58, 40, 20, kStraightLegAt + 1 * kStraightLegBytes},
    {4, 58, 40, 20, kStraightLegAt + 2 * kStraightLegBytes}, {12, 58, 40, 20, kStraightLegAt + 3 * kStraightLegBytes},
    {104, 12, 16, 20, kStraightFaceAt + 0 * kStraightFaceBytes}, {104, 12, 16, 20, kStraightFaceAt + 1 * kStraightFaceBytes},
    {104, 12, 16, 20, kStraightFaceAt + 2 * kStraightFaceBytes}, {104, 12, 16, 20, kStraightFaceAt + 3 * kStraightFaceBytes},
    // Inset sprite (72 x 45, facing like the gallop): gears 2, 1, 3.
    {5, 27, 62, 18, kInsetGear2At}, {4, 4, 12, 18, kInsetGear1At}, {2, 9, 10, 12, kInsetGear3At},
    // Inset leg marks and face marks.
    {10, 33, 24, 12, kInsetLegAt + 0 * kInsetLegBytes}, {5, 33, 24, 12, kInsetLegAt + 1 * kInsetLegBytes},
    {47, 33, 24, 12, kInsetLegAt + 2 * kInsetLegBytes}, {42, 33, 24, 12, kInsetLegAt + 3 * kInsetLegBytes},
    {4, 6, 10, 12, kInsetFaceAt + 0 * kInsetFaceBytes}, {4, 6, 10, 12, kInsetFaceAt + 1 * kInsetFaceBytes},
    {4, 6, 10, 12, kInsetFaceAt + 2 * kInsetFaceBytes}, {4, 6, 10, 12, kInsetFaceAt + 3 * kInsetFaceBytes},
    // Jockey patterns by kind (walk, gallop, straight, inset): pattern 1 pose 0, pose 1, pattern 2
    // pose 0, pose 1; the cells field holds the stride of one pattern value.
    {10, 8, 12, 16, 2304}, {}, {6, 12, 16, 16, 3072}, {},
    {40, 8, 20, 20, 5120}, {52, 8, 12, 20, 5120}, {36, 12, 16, 24, 5632}, {48, 8, 16, 20, 5632},
    {12, 8, 20, 20, 5120}, {8, 8, 12, 20, 5120}, {20, 12, 16, 24, 5632}, {8, 8, 16, 20, 5632},
    {20, 4, 10, 10, 1280}, {26, 4, 6, 10, 1280}, {18, 6, 8, 12, 1408}, {24, 4, 8, 10, 1408},
};

constexpr int TableStart(int table) {
    // Adds up the sizes of the tables before this one: table 7, the walk face marks, starts at 7 *
    // 4 = 28. Called with kPlacementTables it gives the total record count.
    int at = 0;
    for (int t = 0; t < table; ++t) at += kTableSizes[t];
    return at;
}
constexpr int kRecordCount = TableStart(kPlacementTables);
// Catches a missing or surplus row, though not two rows swapped within the list.
static_assert(kRecordCount == static_cast<int>(sizeof kRows / sizeof kRows[0]));

constexpr int16_t kJockeyCellWidth[kJockeyKinds] = {kWalkCellWidth, kGallopCellWidth, kGallopCellWidth,
                                                    kInsetCellWidth};

// The records as the program keeps them: 16 bytes each, little-endian.
struct RecordBytes {
    std::array<std::array<uint8_t, kPlacementRecordBytes>, kRecordCount> rows{};
    constexpr RecordBytes() {
        for (int table = 0; table < kPlacementTables; ++table)
            for (int i = 0; i < kTableSizes[table]; ++i) {
                const Row& r = kRows[TableStart(table) + i];
                // The jockey table has no frame width of its own: its 16 records are four per
                // kind, so i / 4 gives the kind and with it the cell width to mirror in.
                const int16_t frameWidth =
                    table == kPlaceJockeyPatterns ? kJockeyCellWidth[i / 4] : kTableFrameWidth[table];
                // A row of width 0 is unused and keeps a mirrored x of 0; otherwise it would end
                // up with the whole frame width as its x.
                const bool used = r.w != 0;
                // Mirrors the box in its frame. The first gallop leg mark has x 18 and width 40,
                // so the other direction uses 128 - 18 - 40 = 70.
                const int16_t xClear = used ? static_cast<int16_t>(frameWidth - r.x - r.w) : 0;
                auto& out = rows[static_cast<size_t>(TableStart(table) + i)];
                const uint16_t halves[4] = {static_cast<uint16_t>(r.x), static_cast<uint16_t>(r.y),
                                            static_cast<uint16_t>(r.w), static_cast<uint16_t>(r.h)};
                // Bytes 0-7 hold x, y, w and h, bytes 8-11 the cells and 12-13 the mirrored x; the
                // last two stay zero. GetPlacement reads the same offsets, so the two must change
                // together.
                for (int k = 0; k < 4; ++k) {
                    out[2 * k] = static_cast<uint8_t>(halves[k]);
                    out[2 * k + 1] = static_cast<uint8_t>(halves[k] >> 8);
                }
                for (int k = 0; k < 4; ++k) out[8 + k] = static_cast<uint8_t>(r.cells >> (8 * k));
                out[12] = static_cast<uint8_t>(static_cast<uint16_t>(xClear));
                out[13] = static_cast<uint8_t>(static_cast<uint16_t>(xClear) >> 8);
            }
    }
};
constexpr RecordBytes kRecords;

// Puts the value together from single bytes, so the result depends neither on the host's byte
// order nor on the alignment of p.
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

const uint8_t* GetPlacementBytes(int table, int index) {
    // The index is checked against its own table, so an index too large gives null and not a
    // record of the next table. A valid pointer leads into constant data and stays good for the
    // whole run.
    if (table < 0 || table >= kPlacementTables || index < 0 || index >= kTableSizes[table]) return nullptr;
    return kRecords.rows[static_cast<size_t>(TableStart(table) + index)].data();
}

Placement GetPlacement(int table, int index) {
    const uint8_t* p = GetPlacementBytes(table, index);
    // A bad table or index gives an empty placement, whose width 0 marks it as unused.
    if (!p) return Placement{};
    Placement out;
    out.xSet = S16(p);
    out.y = S16(p + 2);
    out.w = S16(p + 4);
    out.h = S16(p + 6);
    out.cells = U32(p + 8);
    out.xClear = S16(p + 12);
    return out;
}

int GetPlacementRecordCount() { return kRecordCount; }

PaddockRecord GetPaddockRecord(int overlay, int set) {
    // Needs both indices in range, since the rows are read from the table directly; otherwise the
    // caller gets an empty record.
    if (overlay < 0 || overlay >= kPaddockOverlays || set < 0 || set >= kPaddockFigureSets) return PaddockRecord{};
    const PaddockRow& r = kPaddockRows[overlay][set];
    return PaddockRecord{r.x, r.y, r.w, r.h, r.source};
}
int GetPlacementTableSize(int table) { return table >= 0 && table < kPlacementTables ? kTableSizes[table] : 0; }

LegMarkPlaces GetLegMarkPlaces(int bit, bool direction) {
    // Bits 14 and 16 take the first table of their pair with the flag set, bits 13 and 15 the
    // second; a clear flag mirrors the pairs.
    const bool hind = bit == 15 || bit == 16;
    // Bit 14 with the flag set is first: the pair's first table and record 1. With the flag clear
    // it takes the second table and record 0, and bit 13 takes its place. Bits 15 and 16 do the
    // same with records 2 and 3. For either direction the four bits thus fill the four records
    // once.
    const bool first = (bit == 14 || bit == 16) == direction;
    const int pairTable = hind ? kPlaceWalkLeg3 : kPlaceWalkLeg1;
    return LegMarkPlaces{first ? pairTable : pairTable + 1, (hind ? 2 : 0) + (first ? 1 : 0)};
}

RunnerSpritePlaces GetRunnerSpritePlaces(uint32_t runner) {
    // A runner past the end is given the last runner's set, so the offsets stay inside the region.
    // The seven pictures then follow one another without gaps.
    const uint32_t base = (runner < kMaxRunners ? runner : kMaxRunners - 1) * kRunnerSetBytes;
    RunnerSpritePlaces p;
    p.walk = base;
    p.gallop = p.walk + kWalkSheetBytes;
    p.walkJockey = p.gallop + kGallopSheetBytes;
    p.gallopJockey = p.walkJockey + kWalkJockeyBytes;
    p.inset = p.gallopJockey + kGallopJockeyBytes;
    p.insetJockey = p.inset + kInsetSheetBytes;
    p.straightJockey = p.insetJockey + kInsetJockeyBytes;
    return p;
}

// ---- Building --------------------------------------------------------------------------------------

namespace {

std::function<void(int32_t)> g_EntryReadHook;

// Reads an entry into a place of `capacity` bytes; 0 (nothing read) for a missing entry or one
// larger than its place, so that no read reaches past the place.
uint32_t ReadSpriteEntry(Archive& archive, int32_t entry, uint8_t* at, uint32_t capacity) {
    // The hook is told of the entry before its size is looked at, so it also hears of entries that
    // are missing or too large.
    if (g_EntryReadHook) g_EntryReadHook(entry);
    const uint32_t size = archive.GetEntrySize(entry);
    // An entry too large is refused whole and not cut. Callers compare the returned count with
    // what they need and clear or skip their picture when it falls short.
    if (size == 0 || size > capacity) return 0;
    return archive.ReadEntry(entry, at, capacity);
}

// Cells of the decode space by their offset: each entry read there bounds the cells that lie in it,
// so that a record or a value pointing past what was read draws nothing.
struct CellSpace {
    struct Block {
        uint32_t at = 0, got = 0;
    };
    const uint8_t* base = nullptr;
    Block blocks[4];
    int count = 0;

    // There is room for four blocks and no check, so a build may add no more than that; the side
    // build adds three. A failed read is added with got = 0, and since its block is empty, lookups
    // in it give no cells.
    void Add(uint32_t at, uint32_t got) { blocks[count++] = Block{at, got}; }
    // The cells from `offset` up to the end of their entry (or of `limit` bytes into it).
    Picture8 Cells(uint64_t offset, uint64_t limit = ~0ull) const {
        for (int i = 0; i < count; ++i) {
            const Block& b = blocks[i];
            // The limit counts from the start of the entry, not from the offset asked for. It
            // serves to stop at the end of one part when several parts share an entry.
            const uint64_t end = b.at + (b.got < limit ? b.got : limit);
            // The end of a block is exclusive, so an offset just behind what was read gives an
            // empty picture and not one of size 0 at a live address.
            if (offset >= b.at && offset < end) return Picture8{base + offset, static_cast<size_t>(end - offset)};
        }
        return Picture8{};
    }
};

struct RunnerLooks {
    uint32_t coatGroup, variant;
    uint32_t gear1, gear2, gear3, faceGroup;
    bool legs[4];   // bits 13-16
    int colour[4];
    uint32_t pattern1, pattern2;
    int bracket;
};

RunnerLooks LooksOf(uint32_t i) {
    const RaceRunner& r = g_RaceRunners[ClampRunnerIndex(i)];
    // Takes a snapshot of what the builds need from the runner, its form and its bracket. All
    // three are read through the clamped index.
    RunnerLooks l{};
    // Brought into range here once, so the owner arrays and palettes can be indexed by it
    // directly.
    l.coatGroup = SpriteCoatGroup(r.GetCoatGroup());
    l.variant = static_cast<uint32_t>(WalkVariantOfForm(g_RaceDayForms[ClampRunnerIndex(i)]));
    l.gear1 = r.GetOrder1();
    l.gear2 = r.GetOrder2();
    l.gear3 = r.GetOrder3();
    l.faceGroup = r.GetFaceMarkGroup();
    for (uint32_t leg = 0; leg < 4; ++leg) l.legs[leg] = r.GetLegMark(leg) != 0;
    // The silks colours are numbered from 1 in the runner and from 0 here. The first two recolour
    // the base strip, the last two colour the patterns.
    for (uint32_t c = 0; c < 4; ++c) l.colour[c] = static_cast<int>(r.GetSilksColour(c + 1));
    l.pattern1 = r.GetSilksPattern1();
    l.pattern2 = r.GetSilksPattern2();
    l.bracket = g_Brackets[ClampRunnerIndex(i)];
    return l;
}

StripFrames Frames16(uint8_t* at, int frames, int32_t w, int32_t h) {
    return StripFrames{at, static_cast<size_t>(frames) * static_cast<size_t>(w * h), w, h};
}

// A strip of 8-bit pictures converted opaque through a palette into 16-bit pixels.
void Convert(uint8_t* to, const uint8_t* from, int32_t w, int32_t h, int palette) {
    // The surface works directly on the target memory, so the blit itself writes the finished
    // pixels into the sheet's place.
    Surface16 s;
    s.Init(w, h, Surface16::kTopDown16, to);
    s.SetPalette(GetRaceViewPalette(palette));
    s.Blit8(0, 0, w, h, w, from);
}

// One sheet of a runner: copied from an earlier runner that has it, else read and converted. A
// sheet whose entry is smaller than its frames is cleared and not shared.
void BuildSheet(Archive& archive, int32_t entry, uint8_t* to, uint32_t bytes8, int palette, uint8_t* decode,
                const uint8_t* owner, const uint8_t*& newOwner) {
    // The caller passes the same array slot as owner and newOwner. The owner is a copy of the
    // pointer, so assigning newOwner does not disturb it.
    newOwner = owner;
    // The first runner with a sheet reads and converts it, later ones copy it. This gives the
    // right picture only while the owner's sheet is still without decorations.
    if (owner) {
        CopyFrames(owner, to, 2u * bytes8);
        return;
    }
    // After a short read newOwner stays null, so the next runner with the same looks tries the
    // entry again instead of copying a cleared sheet.
    if (ReadSpriteEntry(archive, entry, decode, bytes8) < bytes8) {
        std::memset(to, 0, 2u * bytes8);
        return;
    }
    Convert(to, decode, kSheetFrameWidth, static_cast<int32_t>(bytes8 / kSheetFrameWidth), palette);
    newOwner = to;
}

// The decorations of one view of a runner, in their order: gear 2 or the leg marks, gear 1 or the
// face mark, gear 3.
struct DecorationPlaces {
    Placement gear[3];     // gears 2, 1, 3
    Placement leg[4];      // by record 0-3
    Placement face[4];     // by group 1-4
};

void Decorate(const StripFrames& frames, int count, const RunnerLooks& l, const DecorationPlaces& p,
              const CellSpace& cells, bool direction, int gearKind2, int gearKind1, int gearKind3, int palette) {
    auto ramped = [&](const Placement& at, uint32_t gear, int kind) {
        // Gear values start at 1 with 0 for none, so the ramp number is one less. The callers
        // below test for 0 first.
        DrawRampedStrip(frames, count, 0, at.X(direction), at.y, at.w, at.h, cells.Cells(at.cells), kind,
                        static_cast<int>(gear) - 1, palette);
    };
    auto paletted = [&](const Placement& at) {
        // Skips records that are not used, such as the fourth variant of the walk tables.
        if (at.w == 0) return;
        DrawPalettedStrip(frames, count, 0, at.X(direction), at.y, at.w, at.h, cells.Cells(at.cells), palette);
    };
    // The order is part of the picture: leg bandages stand in for the leg marks, blinkers for the
    // face mark, and the nose band comes last over both. Coat group 0 gets no marks at all.
    if (l.gear2 != 0) {
        ramped(p.gear[0], l.gear2, gearKind2);
    } else if (l.coatGroup != 0) {
        // The array holds bit 13 at index 0. The record depends on the direction, which is why it
        // is looked up per bit and not stored with the looks.
        for (int bit : {14, 13, 16, 15})
            if (l.legs[bit - 13]) paletted(p.leg[GetLegMarkPlaces(bit, direction).gallopRecord]);
    }
    if (l.gear1 != 0)
        ramped(p.gear[1], l.gear1, gearKind1);
    else if (l.coatGroup != 0 && l.faceGroup >= 1 && l.faceGroup <= kFaceMarkGroups)
        paletted(p.face[l.faceGroup - 1]);
    if (l.gear3 != 0) ramped(p.gear[2], l.gear3, gearKind3);
}

// The walk places of a variant; the leg records here are indexed as the gallop ones (by the
// record a bit picks), so that one routine decorates both sheets.
DecorationPlaces WalkPlaces(uint32_t variant, bool direction) {
    DecorationPlaces p;
    const int v = static_cast<int>(variant);
    p.gear[0] = GetPlacement(kPlaceWalkGear2, v);
    p.gear[1] = GetPlacement(kPlaceWalkGear1, v);
    p.gear[2] = GetPlacement(kPlaceWalkGear3, v);
    for (int bit = 13; bit <= 16; ++bit) {
        const LegMarkPlaces at = GetLegMarkPlaces(bit, direction);
        // The walk has one table per leg and a record per variant, the gallop one table with a
        // record per leg. Filing the walk record under the gallop index is what lets Decorate
        // treat them alike.
        p.leg[at.gallopRecord] = GetPlacement(at.walkTable, v);
    }
    // The face table holds four records per mark group, so the second group in variant 1 is record
    // 1 * 4 + 1 = 5.
    for (int f = 0; f < kFaceMarkGroups; ++f) p.face[f] = GetPlacement(kPlaceWalkFace, f * 4 + v);
    return p;
}

DecorationPlaces SheetPlaces(int legTable, int faceTable, const Placement gears[3]) {
    DecorationPlaces p;
    for (int k = 0; k < 3; ++k) p.gear[k] = gears[k];
    for (int k = 0; k < 4; ++k) p.leg[k] = GetPlacement(legTable, k);
    for (int k = 0; k < 4; ++k) p.face[k] = GetPlacement(faceTable, k);
    return p;
}

DecorationPlaces GallopPlaces() {
    // The gallop gears have no placement table and come from constants whose cells count from
    // their own entry, hence the shift by G.
    const Placement gears[3] = {PlacementOf(kGallopGear2, G(kGallopGear2Cells)), PlacementOf(kGallopGear1, G(kGallopGear1Cells)),
                                PlacementOf(kGallopGear3, G(kGallopGear3Cells))};
    return SheetPlaces(kPlaceGallopLeg, kPlaceGallopFace, gears);
}

DecorationPlaces GearTablePlaces(int gearTable, int legTable, int faceTable) {
    // Tables list the gears as 2, 1, 3, the order in which Decorate expects them. Their cells
    // carry no shift, so the straight overlay has to lie at the start of the decode space.
    const Placement gears[3] = {GetPlacement(gearTable, 0), GetPlacement(gearTable, 1), GetPlacement(gearTable, 2)};
    return SheetPlaces(legTable, faceTable, gears);
}

// A runner's jockey strip: the base frames copied, the silks recoloured, then the two patterns
// from the cells that follow the frames in the base entry.
void BuildJockey(int kind, uint8_t* to, const uint8_t* base, uint32_t got, const RunnerLooks& l, bool direction) {
    const JockeyBaseLayout layout = GetJockeyBaseLayout(kind);
    // Without the full set of frames the strip is cleared, so that nothing of an earlier race
    // remains in this runner's place. Missing pattern cells alone do not lead here.
    if (got < layout.frameBytes) {
        std::memset(to, 0, layout.frameBytes);
        return;
    }
    // Works on a copy because the base serves all runners in turn. The recolouring comes before
    // the patterns; the other way round it would also run over the pattern pixels just drawn.
    CopyFrames(base, to, layout.frameBytes);
    const bool small = kind == kJockeyInset;
    if (small)
        RemapSilkColoursSmall(to, layout.frameBytes, l.colour[0], l.colour[1], l.bracket);
    else
        RemapSilkColours(to, layout.frameBytes, l.colour[0], l.colour[1], l.bracket);
    const int32_t cellW = kind == kJockeyWalk ? kWalkCellWidth : kind == kJockeyInset ? kInsetCellWidth : kGallopCellWidth;
    const int32_t cellH = kind == kJockeyWalk ? kWalkCellHeight : kind == kJockeyInset ? kInsetCellHeight : kGallopCellHeight;
    const int poses = kind == kJockeyWalk ? 1 : 2;
    const int frames = kind == kJockeyWalk ? kWalkFrames : kGallopFrames;
    const StripFrames strip{to, layout.frameBytes, cellW, cellH};
    CellSpace cells;
    cells.base = base;
    cells.Add(0, got);
    for (int pattern = 0; pattern < 2; ++pattern) {
        const uint32_t value = pattern == 0 ? l.pattern1 : l.pattern2;
        // A value of 0 means no pattern, and one above kSilkPatterns has no cells; either way the
        // other pattern is still drawn.
        if (value == 0 || value > kSilkPatterns) continue;
        const uint32_t blockAt = pattern == 0 ? layout.Pattern1At() : layout.Pattern2At();
        const uint32_t blockEnd = pattern == 0 ? layout.Pattern2At() : layout.Bytes();
        // Values count from 1. Pattern 1 with value 3 in the gallop starts 2 * 5120 = 10,240 bytes
        // into its block.
        uint32_t at = blockAt + (value - 1) * (pattern == 0 ? layout.pattern1Stride : layout.pattern2Stride);
        const int rampKind = small ? pattern : 2 + pattern;   // jacket or sleeve ramp of its size
        for (int pose = 0; pose < poses; ++pose) {
            // Four records per kind: pattern 2, pose 1 of the gallop is 1 * 4 + 1 * 2 + 1 = 7.
            // Pose 1 is drawn from frame 8 on, behind the eight frames of pose 0.
            const Placement p = GetPlacement(kPlaceJockeyPatterns, kind * 4 + pattern * 2 + pose);
            // Cells are cut off at the end of this pattern's block, so pattern 1 cannot run on
            // into the cells of pattern 2.
            DrawRampedStrip8(strip, frames, pose * frames, p.X(direction), p.y, p.w, p.h, cells.Cells(at, blockEnd),
                             rampKind, l.colour[2 + pattern]);
            // The second pose's cells follow those of the first within the same value. For gallop
            // pattern 1 this moves on by 8 * 20 * 20 = 3200 bytes.
            at += static_cast<uint32_t>(frames * p.w * p.h);
        }
    }
}

// The pictures of every runner point into the regions, built or not yet: an actor of a runner
// whose sheets were not built draws from zeroed or earlier pixels, never from outside.
void LendRunnerPictures(const SceneryPlace& region, const SceneryPlace& straight) {
    RaceSprites& s = g_ActorStage.sprites;
    if (!region.at || region.size < kRunnerSpriteBytes) return;
    auto p16 = [](const uint8_t* at, uint32_t bytes) {
        // Sizes are given in bytes but a 16-bit picture counts pixels, hence the halving.
        return Picture16{reinterpret_cast<const uint16_t*>(at), bytes / 2};
    };
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        const RunnerSpritePlaces at = GetRunnerSpritePlaces(i);
        RunnerSprites& r = s.runners[i];
        r.walk = p16(region.at + at.walk, kWalkSheetBytes);
        r.gallop = p16(region.at + at.gallop, kGallopSheetBytes);
        r.inset = p16(region.at + at.inset, kInsetSheetBytes);
        r.walkJockey = Picture8{region.at + at.walkJockey, kWalkJockeyBytes};
        r.gallopJockey = Picture8{region.at + at.gallopJockey, kGallopJockeyBytes};
        r.insetJockey = Picture8{region.at + at.insetJockey, kInsetJockeyBytes};
        r.straightJockey = Picture8{region.at + at.straightJockey, kGallopJockeyBytes};
        // The straight sheets live in a region of their own. If it is absent or too small for all
        // runners, the picture is empty while the rest is still lent.
        r.straight = straight.at && straight.size >= kMaxRunners * kGallopSheetBytes
                         ? p16(straight.at + i * kGallopSheetBytes, kGallopSheetBytes)
                         : Picture16{};
    }
    s.leadPony = p16(region.at + kLeadPonySheetAt, kWalkSheetBytes);
}

bool SpritesStopped(const char* routine, uint32_t runner) {
    // True means the build has to give up. The builds ask once per runner in each pass, so a stop
    // waits for one runner's work at most.
    return g_LoaderThread.PollStop(routine, static_cast<int>(runner));
}

}  // namespace

void SetRunnerEntryReadHook(std::function<void(int32_t entry)> hook) { g_EntryReadHook = std::move(hook); }

bool RaceView::BuildSideSprites(Archive& archive, bool withLeadPonies) {
    const SceneryPlace region = GetSceneryRegion(kRegionRunnerSprites);
    const SceneryPlace decodePlace = GetSceneryRegion(kRegionCornerView);
    const uint32_t runners = GetFieldRunnerCount();
    // Without the memory nothing is drawn, yet this counts as done and returns true. The stop
    // request is still polled per runner, so that a waiting stop gives false here too.
    if (!region.at || region.size < kRunnerSpriteBytes || !decodePlace.at || decodePlace.size < kDecodeSideEnd) {
        for (uint32_t i = 0; i < runners; ++i)
            if (SpritesStopped("side", i)) return false;
        return true;
    }
    // Lent before any picture is built, so an early stop leaves the actors with pointers that lead
    // into the regions.
    LendRunnerPictures(region, GetSceneryRegion(kRegionStraightSheets));
    uint8_t* decode = decodePlace.at;
    const bool direction = flags.Has(kViewDirection);

    // 1. The overlay cells at their fixed places.
    CellSpace cells;
    cells.base = decode;
    cells.Add(kDecodeWalkOverlayAt, ReadSpriteEntry(archive, PairEntry(kWalkOverlayEntry, direction),
                                                    decode + kDecodeWalkOverlayAt, kWalkOverlayBytes));
    cells.Add(kDecodeGallopOverlayAt, ReadSpriteEntry(archive, PairEntry(kGallopOverlayEntry, direction),
                                                      decode + kDecodeGallopOverlayAt, kGallopOverlayBytes));
    cells.Add(kDecodeGallopClothAt, ReadSpriteEntry(archive, PairEntry(kGallopClothEntry, direction),
                                                    decode + kDecodeGallopClothAt, kGallopClothBytes));

    // 2. The sheets, shared by runners of one coat group (and, for the walk, one variant).
    const uint8_t* walkOwner[kWalkVariants][kRunnerCoatGroups] = {};
    const uint8_t* gallopOwner[kRunnerCoatGroups] = {};
    // The whole pass runs before any decoration. Were a sheet decorated right after it was built,
    // the next runner of the same coat would copy this runner's marks and gear.
    for (uint32_t i = 0; i < runners; ++i) {
        if (SpritesStopped("side", i)) return false;
        const RunnerLooks l = LooksOf(i);
        const RunnerSpritePlaces at = GetRunnerSpritePlaces(i);
        const int palette = kSideCoatPalette + static_cast<int>(l.coatGroup);
        // The walk is shared by variant and coat group, not by form: forms 2 and 3 both give
        // variant 1 and thus the same entry.
        BuildSheet(archive, WalkSheetEntry(l.coatGroup, g_RaceDayForms[i], direction), region.at + at.walk,
                   kWalkSheetBytes8, palette, decode + kDecodeSheetAt, walkOwner[l.variant][l.coatGroup],
                   walkOwner[l.variant][l.coatGroup]);
        // Reuses the decode place of the walk sheet, which is no longer needed once that sheet has
        // been converted.
        BuildSheet(archive, GallopSheetEntry(l.coatGroup, direction), region.at + at.gallop, kGallopSheetBytes8,
                   palette, decode + kDecodeSheetAt, gallopOwner[l.coatGroup], gallopOwner[l.coatGroup]);
    }

    // 3. The decorations and the number cloths.
    const DecorationPlaces gallopPlaces = GallopPlaces();
    for (uint32_t i = 0; i < runners; ++i) {
        if (SpritesStopped("side", i)) return false;
        const RunnerLooks l = LooksOf(i);
        const RunnerSpritePlaces at = GetRunnerSpritePlaces(i);
        const StripFrames walk = Frames16(region.at + at.walk, kWalkFrames, kSheetFrameWidth, kSheetFrameHeight);
        const StripFrames gallop = Frames16(region.at + at.gallop, kGallopFrames, kSheetFrameWidth, kSheetFrameHeight);
        Decorate(walk, kWalkFrames, l, WalkPlaces(l.variant, direction), cells, direction, 10, 10, 11, 0);
        Decorate(gallop, kGallopFrames, l, gallopPlaces, cells, direction, 10, 10, 11, 0);
        const int16_t clothX = direction ? kClothXSet : kClothXClear;
        // Walk cloths come as one entry per post and variant, each read over the last one, so it
        // must be drawn before the next runner. The gallop cloths of all posts sit in one entry
        // read above.
        const uint32_t cloth = ReadSpriteEntry(archive, WalkNumberClothEntry(i, g_RaceDayForms[i], direction),
                                               decode + kDecodeWalkClothAt, kWalkClothBytes);
        DrawPalettedStrip(walk, kWalkFrames, 0, clothX, kClothY, kClothWidth, kClothHeight,
                          Picture8{decode + kDecodeWalkClothAt, cloth}, 1);
        DrawPalettedStrip(gallop, kGallopFrames, 0, clothX, kClothY, kClothWidth, kClothHeight,
                          cells.Cells(kDecodeGallopClothAt + i * kGallopClothPostBytes), 1);
    }

    // 4. The jockey strips in the runners' silks.
    const uint32_t walkBase = ReadSpriteEntry(archive, PairEntry(kWalkJockeyEntry, direction), decode + kDecodeWalkJockeyAt,
                                              GetJockeyBaseLayout(kJockeyWalk).Bytes());
    // Both bases are read once and stay untouched through the loop, as BuildJockey recolours only
    // its copies.
    const uint32_t gallopBase = ReadSpriteEntry(archive, PairEntry(kGallopJockeyEntry, direction),
                                                decode + kDecodeGallopJockeyAt, GetJockeyBaseLayout(kJockeyGallop).Bytes());
    for (uint32_t i = 0; i < runners; ++i) {
        if (SpritesStopped("side", i)) return false;
        const RunnerLooks l = LooksOf(i);
        const RunnerSpritePlaces at = GetRunnerSpritePlaces(i);
        BuildJockey(kJockeyWalk, region.at + at.walkJockey, decode + kDecodeWalkJockeyAt, walkBase, l, direction);
        BuildJockey(kJockeyGallop, region.at + at.gallopJockey, decode + kDecodeGallopJockeyAt, gallopBase, l, direction);
    }

    // 5. The lead ponies of the parade: their riders and palette stay in the decode space.
    if (withLeadPonies) {
        RaceSprites& s = g_ActorStage.sprites;
        uint8_t* pony = decode + kDecodeLeadPonyAt;
        const uint32_t got = ReadSpriteEntry(archive, PairEntry(kLeadPonyEntry, direction), pony, kLeadPonyBytes);
        // A pony entry may be complete, hold only the sheet, or fail. The sheet is converted if
        // its frames are there, and the rider appears only when the whole entry was read.
        if (got >= kWalkSheetBytes8) {
            Convert(region.at + kLeadPonySheetAt, pony, kSheetFrameWidth, kWalkFrames * kSheetFrameHeight,
                    kSideCoatPalette);
        } else {
            std::memset(region.at + kLeadPonySheetAt, 0, kWalkSheetBytes);
        }
        const bool rider = got >= kLeadPonyBytes;
        // Rider and palette are not copied out of the decode space, so they hold only until
        // another build writes there. Without a full entry both are reset, so no pointer from an
        // earlier parade is left.
        s.leadPonyRider = rider ? Picture8{pony + kLeadPonyRiderAt, kWalkJockeyBytes} : Picture8{};
        s.leadPonyPalette = rider ? reinterpret_cast<const uint16_t*>(pony + kLeadPonyPaletteAt) : nullptr;
    }
    return true;
}

bool RaceView::BuildInsetAndStraightRunners(Archive& archive) {
    const SceneryPlace region = GetSceneryRegion(kRegionRunnerSprites);
    const SceneryPlace straight = GetSceneryRegion(kRegionStraightSheets);
    const SceneryPlace decodePlace = GetSceneryRegion(kRegionCornerView);
    const uint32_t runners = GetFieldRunnerCount();
    // This build needs three regions, the straight sheets among them. If one is missing it draws
    // nothing, still polls for a stop and otherwise reports success.
    if (!region.at || region.size < kRunnerSpriteBytes || !straight.at ||
        straight.size < kMaxRunners * kGallopSheetBytes || !decodePlace.at || decodePlace.size < kDecodeStraightEnd) {
        for (uint32_t i = 0; i < runners; ++i)
            if (SpritesStopped("inset", i)) return false;
        return true;
    }
    LendRunnerPictures(region, straight);
    uint8_t* decode = decodePlace.at;
    const bool direction = flags.Has(kViewDirection);

    const uint32_t bodies = ReadSpriteEntry(archive, PairEntry(kInsetBodyEntry, direction), decode + kDecodeInsetBodiesAt,
                                            kInsetBodiesBytes);
    CellSpace cells;
    cells.base = decode;
    cells.Add(kDecodeStraightOverlayAt, ReadSpriteEntry(archive, PairEntry(kStraightOverlayEntry, direction),
                                                        decode + kDecodeStraightOverlayAt, kStraightOverlayBytes));
    cells.Add(kDecodeStraightClothAt, ReadSpriteEntry(archive, PairEntry(kStraightClothEntry, direction),
                                                      decode + kDecodeStraightClothAt, kStraightClothBytes));

    const DecorationPlaces straightPlaces = GearTablePlaces(kPlaceStraightGear, kPlaceStraightLeg, kPlaceStraightFace);
    const DecorationPlaces insetPlaces = GearTablePlaces(kPlaceInsetGear, kPlaceInsetLeg, kPlaceInsetFace);
    const uint8_t* straightOwner[kRunnerCoatGroups] = {};
    for (uint32_t i = 0; i < runners; ++i) {
        if (SpritesStopped("inset", i)) return false;
        const RunnerLooks l = LooksOf(i);
        const RunnerSpritePlaces at = GetRunnerSpritePlaces(i);
        uint8_t* inset = region.at + at.inset;
        const uint32_t bodyAt = l.coatGroup * kGallopFrames * kInsetFrameBytes8;
        // All coat groups share one body entry, eight frames apiece. The test is per group, so a
        // short entry costs only the groups beyond its end, whose sheets are cleared.
        if (bodies >= bodyAt + kGallopFrames * kInsetFrameBytes8)
            Convert(inset, decode + kDecodeInsetBodiesAt + bodyAt, kInsetFrameWidth, kGallopFrames * kInsetFrameHeight,
                    kInsetCoatPalette + static_cast<int>(l.coatGroup));
        else
            std::memset(inset, 0, kInsetSheetBytes);
        // Only the straight sheets are shared through an owner; the inset bodies are converted
        // anew per runner from the entry already in memory.
        BuildSheet(archive, StraightSheetEntry(l.coatGroup, direction), straight.at + i * kGallopSheetBytes,
                   kGallopSheetBytes8, kSideCoatPalette + static_cast<int>(l.coatGroup), decode + kDecodeStraightSheetAt,
                   straightOwner[l.coatGroup], straightOwner[l.coatGroup]);
    }
    // The decorations once every sheet is there: a shared sheet is copied undecorated.
    for (uint32_t i = 0; i < runners; ++i) {
        if (SpritesStopped("inset", i)) return false;
        const RunnerLooks l = LooksOf(i);
        uint8_t* inset = region.at + GetRunnerSpritePlaces(i).inset;
        uint8_t* sheet = straight.at + i * kGallopSheetBytes;
        const StripFrames insetFrames = Frames16(inset, kGallopFrames, kInsetFrameWidth, kInsetFrameHeight);
        const StripFrames straightFrames = Frames16(sheet, kGallopFrames, kSheetFrameWidth, kSheetFrameHeight);
        Decorate(insetFrames, kGallopFrames, l, insetPlaces, cells, direction, 13, 13, 13, 2);
        Decorate(straightFrames, kGallopFrames, l, straightPlaces, cells, direction, 10, 10, 11, 0);
        // The cloth entry holds the straight cloths first and the inset cloths from
        // kInsetClothsAt. The limit ends the first part there, so a straight cloth cannot read
        // into the inset ones.
        DrawPalettedStrip(straightFrames, kGallopFrames, 0, direction ? kClothXSet : kClothXClear, kClothY, kClothWidth,
                          kClothHeight, cells.Cells(kDecodeStraightClothAt + i * kGallopClothPostBytes, kInsetClothsAt), 1);
        // The inset cloth has one x for both directions, unlike the cloths of the large sheets.
        DrawPalettedStrip(insetFrames, kGallopFrames, 0, kInsetClothX, kInsetClothY, kInsetClothWidth,
                          kInsetClothHeight,
                          cells.Cells(kDecodeStraightClothAt + kInsetClothsAt + i * kInsetClothPostBytes), 2);
    }

    // The set flag takes the second entry of the pair, the same order as in StraightSheetEntry.
    const uint32_t straightBase =
        ReadSpriteEntry(archive, direction ? kStraightJockeyEntry + 1 : kStraightJockeyEntry,
                        decode + kDecodeStraightJockeyAt, GetJockeyBaseLayout(kJockeyStraight).Bytes());
    const uint32_t insetBase = ReadSpriteEntry(archive, PairEntry(kInsetJockeyEntry, direction),
                                               decode + kDecodeInsetJockeyAt, GetJockeyBaseLayout(kJockeyInset).Bytes());
    for (uint32_t i = 0; i < runners; ++i) {
        if (SpritesStopped("inset", i)) return false;
        const RunnerLooks l = LooksOf(i);
        const RunnerSpritePlaces at = GetRunnerSpritePlaces(i);
        BuildJockey(kJockeyInset, region.at + at.insetJockey, decode + kDecodeInsetJockeyAt, insetBase, l, direction);
        BuildJockey(kJockeyStraight, region.at + at.straightJockey, decode + kDecodeStraightJockeyAt, straightBase, l,
                    direction);
    }
    return true;
}

bool RaceView::BuildCornerSheets(Archive& archive) {
    const SceneryPlace region = GetSceneryRegion(kRegionRunnerSprites);
    const uint32_t runners = GetFieldRunnerCount();
    const bool direction = flags.Has(kViewDirection);
    const bool haveRegion = region.at && region.size >= kRunnerSpriteBytes;
    RaceSprites& s = g_ActorStage.sprites;
    // Emptied first, so a coat group absent from this field keeps no picture of the previous race.
    for (Picture8& sheet : s.cornerSheets) sheet = Picture8{};
    bool loaded[kRunnerCoatGroups] = {};
    int groups = 0;
    // Ends as soon as all coat groups are loaded, as later runners could add nothing. The sheets
    // belong to the group and not to the runner.
    for (uint32_t i = 0; i < runners && groups < kRunnerCoatGroups; ++i) {
        if (SpritesStopped("corner sheets", i)) return false;
        const uint32_t group = SpriteCoatGroup(g_RaceRunners[i].GetCoatGroup());
        // Without the region the loop only polls for a stop, and the sheets stay empty.
        if (loaded[group] || !haveRegion) continue;
        // Marked before the read, so a failed entry is not tried again for the next runner of the
        // group; its picture then has size 0.
        loaded[group] = true;
        ++groups;
        uint8_t* sheet = region.at + kCornerSheetsAt + group * kCornerSheetShare;
        // Read straight into its final place without the decode space: corner sheets stay 8-bit
        // and undecorated.
        const uint32_t got = ReadSpriteEntry(archive, CornerSheetEntry(group, direction), sheet, kCornerSheetShare);
        s.cornerSheets[group] = Picture8{sheet, got};
    }
    const SceneryPlace overlay = GetSceneryRegion(kRegionCornerOverlay);
    if (overlay.at) {
        const uint32_t got = ReadSpriteEntry(archive, PairEntry(kCornerOverlayEntry, direction), overlay.at, overlay.size);
        s.cornerOverlay = Picture8{overlay.at, got};
    }
    // The dust of the near rows is corner extra 1, which the corner scenery reads last.
    const SceneryPlace extras = GetSceneryRegion(kRegionCornerExtra1);
    // Only lends the region's memory. The pixels come from the corner scenery, so they are valid
    // once that has been read.
    if (extras.at) s.cornerExtras = Picture8{extras.at, extras.size};
    return true;
}

int RaceView::BuildWinnerJockey(uint32_t runner) {
    // Uses the corner view as decode space and writes over runner slot 0, whichever runner won.
    // The gallop jockey of slot 0 is lost by this and has to be built again before another race is
    // shown.
    const SceneryPlace region = GetSceneryRegion(kRegionRunnerSprites);
    const SceneryPlace decodePlace = GetSceneryRegion(kRegionCornerView);
    if (!region.at || region.size < kRunnerSpriteBytes || !decodePlace.at || decodePlace.size < kWinnerJockeyBytes)
        return 0;
    Archive archive;
    if (!archive.Open(kSceneryArchive)) FatalFileOpen(kSceneryArchive);
    const bool direction = IsDirectionSet();
    uint8_t* decode = decodePlace.at;
    const uint32_t got = ReadSpriteEntry(archive, PairEntry(kWinnerJockeyEntry, direction), decode, kWinnerJockeyBytes);
    archive.Close();
    // Too few bytes for the frames leaves the strip of slot 0 untouched and returns 0, so the
    // caller can tell that no winner picture was made.
    if (got < kWinnerJockeyFrameBytes) return 0;

    // The first 57,600 bytes over both gallop jockey strips of runner slot 0; the winning run draws
    // from the first.
    uint8_t* strip = region.at + GetRunnerSpritePlaces(0).gallopJockey;
    // A complete entry is longer than the strip, so the copy is cut at the strip's size; after a
    // shorter read the rest is cleared.
    const uint32_t copied = std::min(got, kGallopJockeyBytes);
    CopyFrames(decode, strip, copied);
    std::memset(strip + copied, 0, kGallopJockeyBytes - copied);
    const RunnerLooks l = LooksOf(runner);
    RemapSilkColours(strip, kGallopJockeyBytes, l.colour[0], l.colour[1], l.bracket);

    // The patterns from the cells the entry holds; a value past 10 or cells past the entry draw
    // nothing.
    const StripFrames frames{strip, kWinnerJockeyFrameBytes, kGallopCellWidth, kGallopCellHeight};
    CellSpace cells;
    cells.base = decode;
    cells.Add(0, got);
    if (l.pattern1 != 0 && l.pattern1 <= kSilkPatterns) {
        // The value is multiplied without taking off 1, so the base constant lies one stride ahead
        // of the cells of value 1. BuildJockey counts from value - 1 instead; the two forms must
        // not be mixed.
        const uint32_t at = kWinnerPattern1Base + kWinnerPattern1Stride * l.pattern1;
        DrawRampedStrip8(frames, kGallopFrames, 0, direction ? 40 : 12, 8, 20, 20,
                         cells.Cells(at, at + kWinnerPattern1Stride), 2, l.colour[2]);
    }
    if (l.pattern2 != 0 && l.pattern2 <= kSilkPatterns) {
        // Sleeves follow the same scheme with their own base and stride. The end passed to Cells
        // keeps a value within its own cells.
        const uint32_t at = kWinnerPattern2Base + kWinnerPattern2Stride * l.pattern2;
        DrawRampedStrip8(frames, kGallopFrames, 0, direction ? 28 : 20, 4, 24, 16,
                         cells.Cells(at, at + kWinnerPattern2Stride), 3, l.colour[3]);
    }
    return 1;
}
