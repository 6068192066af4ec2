// The runners' sprites of a shown race: which RZQDATAC.RZQ entries a runner's sheets come from,
// the placement tables of the decorations, the layout of the runner-sprite region and of the
// decode space, and the layout of the entries, which the data builder draws to. The builders
// themselves are RaceView::BuildSideSprites, BuildInsetAndStraightRunners and BuildCornerSheets.
#pragma once

#include <cstdint>
#include <functional>

#include "race/horse_actor.h"

// ---- Entries -------------------------------------------------------------------------------------
inline constexpr int kRunnerCoatGroups = 5;
inline constexpr int kWalkVariants = 3;
inline constexpr int kSilkPatterns = 10;    // pattern values 1-10 have cells
inline constexpr int kFaceMarkGroups = 4;   // face-mark groups 1-4 have cells

// The walk variant (gait) of a race-day form 0-4; a form past 4 walks as form 0.
int WalkVariantOfForm(uint32_t form);
// First walk-sheet entry of a variant and direction; the coat group is added to it.
int32_t WalkSheetBase(int variant, bool direction);
// First walk number-cloth entry of a variant and direction; the post index is added to it.
int32_t NumberClothBase(int variant, bool direction);
// A coat group past the five groups counts as 0.
uint32_t SpriteCoatGroup(uint32_t coatGroup);
int32_t WalkSheetEntry(uint32_t coatGroup, uint32_t form, bool direction);
int32_t GallopSheetEntry(uint32_t coatGroup, bool direction);
int32_t StraightSheetEntry(uint32_t coatGroup, bool direction);
int32_t CornerSheetEntry(uint32_t coatGroup, bool direction);
int32_t WalkNumberClothEntry(uint32_t post, uint32_t form, bool direction);

// Entry numbers of the shared pictures (the first of each pair is read with the direction flag
// set).
inline constexpr int32_t kWalkOverlayEntry = 50;
inline constexpr int32_t kGallopOverlayEntry = 52;
inline constexpr int32_t kStraightOverlayEntry = 54;
inline constexpr int32_t kGallopClothEntry = 164;
inline constexpr int32_t kStraightClothEntry = 166;
inline constexpr int32_t kInsetBodyEntry = 168;
inline constexpr int32_t kWalkJockeyEntry = 184;
inline constexpr int32_t kGallopJockeyEntry = 186;
inline constexpr int32_t kStraightJockeyEntry = 188;   // 189 with the direction flag set
inline constexpr int32_t kInsetJockeyEntry = 190;
inline constexpr int32_t kCornerOverlayEntry = 192;
inline constexpr int32_t kLeadPonyEntry = 569;
inline constexpr int32_t kWinnerJockeyEntry = 571;
// The entry of a pair for a direction: A with the flag set, A + 1 with it clear.
inline constexpr int32_t PairEntry(int32_t first, bool direction) { return direction ? first : first + 1; }

// ---- Picture sizes ---------------------------------------------------------------------------------
inline constexpr uint32_t kWalkFrameBytes8 = kSheetFrameWidth * kSheetFrameHeight;   // 8-bit, in the entry
inline constexpr uint32_t kWalkSheetBytes8 = kWalkFrames * kWalkFrameBytes8;          // 122,880
inline constexpr uint32_t kGallopSheetBytes8 = kGallopFrames * kWalkFrameBytes8;      // 81,920
inline constexpr uint32_t kWalkSheetBytes = 2 * kWalkSheetBytes8;                     // 245,760, 16-bit
inline constexpr uint32_t kGallopSheetBytes = 2 * kGallopSheetBytes8;                 // 163,840
inline constexpr uint32_t kInsetFrameBytes8 = kInsetFrameWidth * kInsetFrameHeight;
inline constexpr uint32_t kInsetSheetBytes = 2 * kGallopFrames * kInsetFrameBytes8;   // 51,840
inline constexpr uint32_t kInsetBodiesBytes = kRunnerCoatGroups * kGallopFrames * kInsetFrameBytes8;
inline constexpr uint32_t kWalkJockeyBytes = kWalkFrames * kWalkCellWidth * kWalkCellHeight;          // 12,672
inline constexpr uint32_t kGallopJockeyBytes = 2 * kGallopFrames * kGallopCellWidth * kGallopCellHeight;   // 57,600
inline constexpr uint32_t kInsetJockeyBytes = 2 * kGallopFrames * kInsetCellWidth * kInsetCellHeight;   // 13,824

// Number cloths: 28 x 24 on the walk, gallop and straight sheets, 8 x 12 on the inset.
inline constexpr int32_t kClothWidth = 28, kClothHeight = 24;
inline constexpr int32_t kInsetClothWidth = 8, kInsetClothHeight = 12;
inline constexpr uint32_t kWalkClothBytes = kWalkFrames * kClothWidth * kClothHeight;        // 8064
inline constexpr uint32_t kGallopClothPostBytes = kGallopFrames * kClothWidth * kClothHeight;   // 5376
inline constexpr uint32_t kGallopClothBytes = kMaxRunners * kGallopClothPostBytes;           // 96,768
inline constexpr uint32_t kInsetClothPostBytes = kGallopFrames * kInsetClothWidth * kInsetClothHeight;
// Entry 166/167: the straight cloths of the 18 posts, then the inset cloths of the 18 posts.
inline constexpr uint32_t kInsetClothsAt = kGallopClothBytes;
inline constexpr uint32_t kStraightClothBytes = kGallopClothBytes + kMaxRunners * kInsetClothPostBytes;

// The overlay cell entries, at most.
inline constexpr uint32_t kWalkOverlayBytes = 217344;
inline constexpr uint32_t kGallopOverlayBytes = 97920;
inline constexpr uint32_t kStraightOverlayBytes = 97920;

// The places of the gears on the gallop sheet (the same on the straight sheet's own sizes): x with
// the direction flag set, x with it clear, y, and the cells' sizes. The gallop cells lie in entry
// 52/53 in this order, each for 8 frames.
struct GearPlace {
    int16_t xSet, xClear, y, w, h;
};
inline constexpr GearPlace kGallopGear2{8, 12, 48, 108, 32};
inline constexpr GearPlace kGallopGear1{8, 100, 8, 20, 32};
inline constexpr GearPlace kGallopGear3{4, 108, 16, 16, 20};
inline constexpr uint32_t kGallopGear2Cells = 0;
inline constexpr uint32_t kGallopGear1Cells = kGallopGear2Cells + kGallopFrames * 108 * 32;
inline constexpr uint32_t kGallopGear3Cells = kGallopGear1Cells + kGallopFrames * 20 * 32;
inline constexpr int16_t kClothXSet = 44, kClothXClear = 56, kClothY = 24;
inline constexpr int16_t kInsetClothX = 32, kInsetClothY = 16;

// Jockey base entries: the frames, then the cells of patterns 1 (values 1-10, one stride each),
// then those of patterns 2. A stride holds the cells of the first eight frames (pose 0) and, for
// the two-pose strips, those of the second eight.
struct JockeyBaseLayout {
    uint32_t frameBytes;
    uint32_t pattern1Stride, pattern2Stride;
    uint32_t Pattern1At() const { return frameBytes; }
    uint32_t Pattern2At() const { return frameBytes + kSilkPatterns * pattern1Stride; }
    uint32_t Bytes() const { return Pattern2At() + kSilkPatterns * pattern2Stride; }
};
enum JockeyKind : int { kJockeyWalk = 0, kJockeyGallop, kJockeyStraight, kJockeyInset, kJockeyKinds };
JockeyBaseLayout GetJockeyBaseLayout(int kind);

// The winner's jockey (entry 571/572): 8 frames of 72 x 50, the 20 x 20 cells of pattern p from
// 25,600 + 3200 x p, the 24 x 16 cells of pattern q from 57,728 + 3072 x q.
inline constexpr uint32_t kWinnerJockeyFrameBytes = kGallopFrames * kGallopCellWidth * kGallopCellHeight;
inline constexpr uint32_t kWinnerPattern1Base = 25600, kWinnerPattern1Stride = 3200;
inline constexpr uint32_t kWinnerPattern2Base = 57728, kWinnerPattern2Stride = 3072;
inline constexpr uint32_t kWinnerJockeyBytes = kWinnerPattern2Base + kWinnerPattern2Stride * (kSilkPatterns + 1);

// The lead pony (entry 569/570): a walk sheet of 8-bit pixels, its rider's 12 cells of 24 x 44 and
// the rider's own palette.
inline constexpr uint32_t kLeadPonyRiderAt = kWalkSheetBytes8;
inline constexpr uint32_t kLeadPonyPaletteAt = kLeadPonyRiderAt + kWalkJockeyBytes;
inline constexpr uint32_t kLeadPonyBytes = kLeadPonyPaletteAt + 512;

// ---- Placement records ------------------------------------------------------------------------------
// 16 bytes, little-endian: x with the direction flag set (s16), y (s16), width, height (s16 each),
// cell offset or cell stride (u32), x with the direction flag clear (s16), 2 zero bytes.
inline constexpr int kPlacementRecordBytes = 16;
struct Placement {
    int16_t xSet = 0, y = 0, w = 0, h = 0;
    uint32_t cells = 0;
    int16_t xClear = 0;
    int16_t X(bool direction) const { return direction ? xSet : xClear; }
};

// A gear place as a placement whose cells start at `cells`.
inline Placement PlacementOf(const GearPlace& g, uint32_t cells = 0) {
    Placement p;
    p.xSet = g.xSet;
    p.xClear = g.xClear;
    p.y = g.y;
    p.w = g.w;
    p.h = g.h;
    p.cells = cells;
    return p;
}

enum PlacementTable : int {
    kPlaceWalkGear2 = 0,   // walk tables: one record per variant 0-2 and a fourth not used
    kPlaceWalkGear1,
    kPlaceWalkGear3,
    kPlaceWalkLeg1,
    kPlaceWalkLeg2,
    kPlaceWalkLeg3,
    kPlaceWalkLeg4,
    kPlaceWalkFace,        // record (f - 1) x 4 + variant
    kPlaceGallopLeg,       // records 0-3: gallop records 1-4
    kPlaceGallopFace,      // record f - 1
    kPlaceStraightGear,    // records 0-2: gears 2, 1 and 3
    kPlaceStraightLeg,     // records 0-3
    kPlaceStraightFace,    // record f - 1
    kPlaceInsetGear,       // records 0-2: gears 2, 1 and 3
    kPlaceInsetLeg,        // records 0-3
    kPlaceInsetFace,       // record f - 1
    kPlaceJockeyPatterns,  // per jockey kind 4 records: pattern 1 pose 0, pose 1, pattern 2 pose 0, pose 1
    kPlacementTables,
};
// The bytes of record `index` of a table; null outside the tables.
const uint8_t* GetPlacementBytes(int table, int index);
// Record `index` of a table read from its bytes; all 0 outside the tables.
Placement GetPlacement(int table, int index);
// Records in all the tables.
int GetPlacementRecordCount();
// Records of a table.
int GetPlacementTableSize(int table);

// The walk table and gallop record (0-3) a leg-mark bit (13-16) uses for a direction: the pairs
// are mirrored when the flag is clear.
struct LegMarkPlaces {
    int walkTable;       // kPlaceWalkLeg1 .. kPlaceWalkLeg4
    int gallopRecord;    // 0-3
};
LegMarkPlaces GetLegMarkPlaces(int bit, bool direction);

// ---- The decode space (the corner-view region while steps 1 and 2 run) -------------------------------
// Side views: the three overlay entries at their fixed places (the records' cell offsets count
// from the first), then the pictures read per runner.
inline constexpr uint32_t kDecodeWalkOverlayAt = 0;
inline constexpr uint32_t kDecodeGallopOverlayAt = 217344;
inline constexpr uint32_t kDecodeGallopClothAt = 315264;
inline constexpr uint32_t kDecodeWalkClothAt = kDecodeGallopClothAt + kGallopClothBytes;
inline constexpr uint32_t kDecodeWalkJockeyAt = kDecodeWalkClothAt + kWalkClothBytes;
inline constexpr uint32_t kDecodeGallopJockeyAt = kDecodeWalkJockeyAt + 66432;
inline constexpr uint32_t kDecodeSheetAt = kDecodeGallopJockeyAt + 165120;
inline constexpr uint32_t kDecodeLeadPonyAt = kDecodeSheetAt + kWalkSheetBytes8;
inline constexpr uint32_t kDecodeSideEnd = kDecodeLeadPonyAt + kLeadPonyBytes;
// Inset and straight views: the straight overlay cells first (their records count from there).
inline constexpr uint32_t kDecodeStraightOverlayAt = 0;
inline constexpr uint32_t kDecodeStraightClothAt = kStraightOverlayBytes;
inline constexpr uint32_t kDecodeInsetBodiesAt = kDecodeStraightClothAt + kStraightClothBytes;
inline constexpr uint32_t kDecodeStraightJockeyAt = kDecodeInsetBodiesAt + kInsetBodiesBytes;
inline constexpr uint32_t kDecodeInsetJockeyAt = kDecodeStraightJockeyAt + 165120;
inline constexpr uint32_t kDecodeStraightSheetAt = kDecodeInsetJockeyAt + 65536;
inline constexpr uint32_t kDecodeStraightEnd = kDecodeStraightSheetAt + kGallopSheetBytes8;

// ---- The runner-sprite region -----------------------------------------------------------------------
// Per runner in post order: walk sheet, gallop sheet, walk jockey strip, gallop jockey strips, inset
// sprite, inset jockey strips, straight jockey strips; then the lead-pony sheet and the five corner
// sheets. The straight gallop sheets lie in the pool's region of their own, one per runner.
inline constexpr uint32_t kRunnerSetBytes = kWalkSheetBytes + kGallopSheetBytes + kWalkJockeyBytes + kGallopJockeyBytes +
                                            kInsetSheetBytes + kInsetJockeyBytes + kGallopJockeyBytes;
inline constexpr uint32_t kLeadPonySheetAt = kMaxRunners * kRunnerSetBytes;
inline constexpr uint32_t kCornerSheetsAt = kLeadPonySheetAt + kWalkSheetBytes;
inline constexpr uint32_t kCornerSheetShare = 466528;
inline constexpr uint32_t kRunnerSpriteBytes = kCornerSheetsAt + kRunnerCoatGroups * kCornerSheetShare;

struct RunnerSpritePlaces {
    uint32_t walk, gallop, walkJockey, gallopJockey, inset, insetJockey, straightJockey;
};
// Offsets of a runner's pictures in the runner-sprite region (runner 18 and above: runner 17).
RunnerSpritePlaces GetRunnerSpritePlaces(uint32_t runner);

// ---- The race card's paddock ------------------------------------------------------------------------
// The paddock draws the walk of a figure set (0-3) into 128 x 80 frames of its own buffer. Sets 0-2
// take their overlay cells from entry 50, read to buffer offset 0, and the race view's walk records
// of variants 0-2 are these same rows, so that one entry serves both; set 3 takes them from the
// entries 598-600, read behind entry 50's cells.
enum PaddockOverlay : int {
    kPaddockOrder2 = 0,
    kPaddockOrder1,
    kPaddockOrder3,
    kPaddockLeg14,   // leg marks by their bit in the order word, in the order they are drawn
    kPaddockLeg13,
    kPaddockLeg16,
    kPaddockLeg15,
    kPaddockFace1,   // + face marking group 1-4 minus 1
    kPaddockOverlays = kPaddockFace1 + 4,
};
inline constexpr int kPaddockFigureSets = 4;
struct PaddockRecord {
    int16_t x = 0, y = 0, w = 0, h = 0;
    uint32_t source = 0;   // buffer offset of the 12 cells
};
// The record of an overlay for a figure set; all 0 outside the table.
PaddockRecord GetPaddockRecord(int overlay, int set);
// Entry 50's bytes: every cell of sets 0-2 lies within them.
inline constexpr uint32_t kPaddockOverlayBytes = 209280;
// The set-3 sheets (entries 598, 599, 600) at their buffer offsets, with their bytes.
inline constexpr uint32_t kPaddockOrderSheetAt = 209280, kPaddockOrderSheetBytes = 35904;
inline constexpr uint32_t kPaddockFaceSheetAt = 245184, kPaddockFaceSheetBytes = 35328;
inline constexpr uint32_t kPaddockLegSheetAt = 280512, kPaddockLegSheetBytes = 31488;
inline constexpr int32_t kPaddockOrderSheetEntry = 598, kPaddockFaceSheetEntry = 599, kPaddockLegSheetEntry = 600;
// The figure strips: 12 paletted frames of 44 x 60 (sets 0 and 1) or 48 x 76 (sets 2 and 3).
inline constexpr int32_t kPaddockFigureEntry = 594;   // + set
inline constexpr int32_t kSmallFigureWidth = 44, kSmallFigureHeight = 60;
inline constexpr int32_t kLargeFigureWidth = 48, kLargeFigureHeight = 76;
inline constexpr uint32_t kSmallFigureBytes = kWalkFrames * kSmallFigureWidth * kSmallFigureHeight;   // 31,680
inline constexpr uint32_t kLargeFigureBytes = kWalkFrames * kLargeFigureWidth * kLargeFigureHeight;   // 43,776
// The walk strips: entry 574 + coat group + 5 x set, 12 frames of 128 x 80 in the coat palette.
inline constexpr int32_t kPaddockWalkEntry = 574;
// Background (1008 x 240) and foreground (352 x 256), 16-bit, in entry 573; the foreground leaves
// out the key colours.
inline constexpr int32_t kPaddockSceneEntry = 573;
inline constexpr int32_t kPaddockBackgroundWidth = 1008, kPaddockBackgroundHeight = 240;
inline constexpr int32_t kPaddockViewWidth = 352, kPaddockViewHeight = 256;
inline constexpr uint32_t kPaddockBackgroundBytes = 2u * kPaddockBackgroundWidth * kPaddockBackgroundHeight;
inline constexpr uint32_t kPaddockForegroundBytes = 2u * kPaddockViewWidth * kPaddockViewHeight;
inline constexpr uint32_t kPaddockSceneBytes = kPaddockBackgroundBytes + kPaddockForegroundBytes;   // 664,064

// ---- Tests ---------------------------------------------------------------------------------------------
// Called with each entry number the sprite builders read (tests count them); null for none.
void SetRunnerEntryReadHook(std::function<void(int32_t entry)> hook);
