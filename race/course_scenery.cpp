// The scenery tables, the memory plan and the entries a race reads.
#include "race/course_scenery.h"

#include <array>

namespace {

// Decides which archive entry supplies each picture of a race and where in memory that picture
// goes. Course, surface and race flags select one row of the set table; the entry of a part is
// then a column of that row or a fixed number, often moved on by going, surface or direction. The
// memory side does not depend on the race: region offsets are summed at compile time and each part
// names a region, an offset and a size. Part numbers tie the two sides together. Nothing is loaded
// here and no state changes, so the calls may come in any order.
constexpr uint16_t ScenerySetTable[kScenerySetCount][kScenerySetColumns] = {
    {256, 249, 295, 287, 263, 231, 214, 244, 221, 284, 323}, {257, 254, 296, 288, 263, 234, 205, 238, 224, 281, 326},
    {256, 251, 295, 294, 264, 231, 214, 244, 221, 284, 329}, {258, 251, 297, 289, 264, 234, 205, 238, 224, 281, 332},
    {259, 253, 298, 290, 265, 231, 214, 244, 221, 284, 335}, {261, 253, 300, 292, 265, 234, 205, 238, 224, 284, 338},
    {256, 250, 295, 294, 266, 231, 214, 244, 221, 284, 329}, {258, 248, 297, 294, 266, 228, 205, 238, 224, 281, 332},
    {258, 252, 297, 291, 267, 231, 214, 244, 221, 284, 341}, {260, 255, 299, 291, 267, 234, 205, 238, 224, 281, 344},
    {258, 253, 297, 292, 268, 231, 214, 244, 221, 284, 341}, {260, 255, 299, 292, 268, 234, 205, 238, 224, 281, 344},
    {258, 253, 297, 292, 265, 231, 214, 244, 221, 284, 347}, {261, 253, 300, 292, 265, 234, 205, 238, 224, 281, 350},
    {258, 253, 297, 292, 265, 231, 214, 244, 221, 284, 347}, {261, 253, 300, 292, 265, 234, 205, 238, 224, 281, 350},
    {261, 253, 300, 292, 273, 234, 214, 244, 224, 284, 356}, {261, 253, 300, 292, 269, 237, 217, 247, 227, 284, 373},
    {261, 253, 300, 292, 273, 234, 214, 244, 224, 284, 353}, {261, 253, 300, 292, 269, 237, 217, 247, 227, 284, 372},
    {262, 252, 301, 293, 270, 234, 208, 241, 224, 284, 359}, {258, 255, 297, 289, 270, 228, 214, 244, 218, 281, 362},
    {260, 254, 299, 291, 271, 234, 214, 244, 224, 281, 365}, {260, 254, 299, 291, 271, 234, 214, 244, 224, 281, 368},
    {256, 254, 295, 291, 274, 234, 214, 244, 224, 281, 368}, {260, 252, 299, 291, 272, 237, 217, 247, 227, 281, 371},
};

// Per racecourse: the course map picture and the course picture of camera mode 3.
constexpr uint16_t CoursePictureTable[68][2] = {
    {501, 438}, {506, 448}, {508, 452}, {503, 442}, {499, 434}, {500, 436}, {504, 444}, {507, 450}, {502, 440},
    {505, 446}, {548, 482}, {561, 496}, {556, 489}, {544, 478}, {550, 490}, {551, 484}, {543, 476}, {549, 483},
    {554, 487}, {550, 477}, {542, 475}, {555, 488}, {552, 485}, {553, 486}, {545, 480}, {547, 481}, {550, 489},
    {551, 479}, {546, 490}, {559, 495}, {534, 470}, {535, 489}, {524, 469}, {533, 492}, {523, 468}, {528, 489},
    {525, 490}, {530, 491}, {527, 489}, {529, 490}, {531, 491}, {532, 489}, {526, 492}, {538, 489}, {536, 471},
    {537, 472}, {539, 491}, {540, 473}, {560, 497}, {562, 498}, {541, 474}, {509, 454}, {518, 463}, {515, 460},
    {520, 465}, {513, 458}, {516, 461}, {521, 466}, {522, 467}, {514, 459}, {519, 464}, {517, 462}, {511, 456},
    {512, 457}, {510, 455}, {558, 494}, {511, 493}, {0, 0},
};

constexpr uint16_t kRaceFlagDirection = 0x0002;
// While this bit is set the stored going has no effect on the entries: Going1 and Going2 return
// fixed values, and the ground, corner base, corner frame and corner sky switch to single
// pictures.
constexpr uint16_t kSceneryOwnPicture = 0x0080;

// ---- Memory plan ----------------------------------------------------------------------------------

struct RegionSize {
    SceneryArea area;
    uint32_t size;
};
// The row number is the region number, so the rows must keep the order of the region constants.
// The order also fixes the addresses, because the plan packs the rows of an area one behind
// another.
constexpr RegionSize kRegionSizes[kSceneryRegionCount] = {
    {kPoolArea, 18 * 163840},   // straight gallop sheets
    {kPoolArea, kGateWidth * kGateHeight + kPaletteBytes},
    {kPoolArea, kGoalPostWidth * kGoalPostHeight + kPaletteBytes},
    {kPoolArea, 2 * kGroundWidth * kGroundHeight},
    {kPoolArea, kBandWidth * kBandHeight},
    {kPoolArea, kBandWidth * kBandHeight},
    {kPoolArea, kStandBandWidth * kStandBandHeight},
    {kPoolArea, 6 * 2 * kPathWidth * kPathHeight},
    {kPoolArea, kModeOneExtrasBytes},
    {kPoolArea, 2 * kFarStripWidth * kFarStripHeight},
    {kPoolArea, 2 * kNearGround0Width * kNearGround0Height},
    {kPoolArea, 2 * kRailStripWidth * kRailStripHeight},
    {kPoolArea, 2 * kNearGround1Width * kNearGround1Height},
    {kPoolArea, 2 * (kPortraitWidth * kPortraitHeight + kMouthCells * kMouthCellSide * kMouthCellSide)},
    {kPoolArea, 2 * (kPortraitWidth * kPortraitHeight + kMouthCells * kMouthCellSide * kMouthCellSide)},
    {kPoolArea, 2 * kCourseMapWidth * kCourseMapPanelHeight},
    {kPoolArea, 31712},   // finish posts: room for more than the four poles
    {kPoolArea, kSmallSpritesBytes},
    {kPoolArea, 2 * 200 * 552},   // side strip, composed by the camera
    {kSceneryBuffer, 13434848},   // runner sprites
    {kSceneryBuffer, 290304},     // corner overlay
    {kSceneryBuffer, 612360},     // corner extras 1-3
    {kSceneryBuffer, 311824},
    {kSceneryBuffer, 1122668},
    {kSceneryBuffer, 2 * 1200 * 600},   // corner view
    {kSceneryBuffer, 39424},
    {kSceneryBuffer, 71072},
    {kSceneryBuffer, 46656},
};

// Keeps a running total per area, and each region starts at the total reached so far. The gallop
// sheets take 18 * 163840 = 2949120 bytes from offset 0 of the pool, so the gate starts at
// 2949120; the runner sprites start the other area at 0 again. Enlarging one region moves every
// later one of its area.
struct Plan {
    std::array<SceneryRegionPlan, kSceneryRegionCount> regions{};
    uint32_t poolUsed = 0, sceneryUsed = 0;
    constexpr Plan() {
        for (int r = 0; r < kSceneryRegionCount; ++r) {
            uint32_t& used = kRegionSizes[r].area == kPoolArea ? poolUsed : sceneryUsed;
            regions[r] = SceneryRegionPlan{kRegionSizes[r].area, used, kRegionSizes[r].size};
            used += kRegionSizes[r].size;
        }
    }
};
constexpr Plan kPlan;
static_assert(kPlan.poolUsed == 4647424 && kPlan.poolUsed <= kPoolAreaBytes);
// The regions must fill this buffer to the byte, so a region can grow only if another shrinks or
// the buffer constant changes with it.
static_assert(kPlan.sceneryUsed == kSceneryBufferBytes);
static_assert(kSmallSpritesBytes == 16000 && kModeOneExtrasBytes == 28416);
static_assert(kFinishPostBytes <= 31712);

constexpr uint32_t Pieces(const CornerPieceSize* pieces, int n) {
    uint32_t bytes = 0;
    for (int i = 0; i < n; ++i) bytes += static_cast<uint32_t>(pieces[i].w * pieces[i].h) + kPaletteBytes;
    return bytes;
}
// The region table holds these three sizes as plain numbers; this check ties them to the piece
// dimensions, so a changed piece stops the build until its region follows.
static_assert(Pieces(kCornerPart1Pieces, 2) == 39424 && Pieces(kCornerPart2Pieces, 1) == 71072 &&
              Pieces(kCornerPart3Pieces, 2) == 46656);

// Where each part lands. The decode spaces hold the temporary pictures side by side, so that no
// read overwrites a picture still to be composed.
constexpr uint32_t kSkyTileBytes = 2 * kSkyTileWidth * kSkyTileHeight;
constexpr uint32_t kRailTileBytes = 2 * kRailTileWidth * kRailTileHeight;
constexpr uint32_t kCourseMapBytes = kCourseMapWidth * kCourseMapHeight + kPaletteBytes;
constexpr uint32_t kStripTopsBytes = 6 * 2 * kPathWidth * kStripTopHeight;
constexpr uint32_t kGroundBandBytes = 2 * kPathWidth * kGroundBandHeight;
constexpr uint32_t kBaseBandBytes = 2 * kPathWidth * kBaseBandHeight;
constexpr uint32_t kCornerBaseBytes = 2 * kCornerBaseWidth * kCornerBaseHeight;
constexpr uint32_t kCornerFrameBytes = 2 * (kCornerFarWidth * kCornerFarHeight + kCornerSideWidth * kCornerSideHeight);
constexpr uint32_t kCornerSkyBytes = 2 * kCornerSkyWidth * kCornerSkyHeight;
constexpr uint32_t kCornerBandBytes = kCornerBandWidth * kCornerBandHeight + kPaletteBytes;

// Parts that fill a region take their size from here, so a change in the region table reaches them
// without a second edit.
constexpr uint32_t Size(int region) { return kRegionSizes[region].size; }

// Indexed by part number, so the rows must keep the order of the part constants. After region and
// offset come the room at that place and the size expected, 0 where any size that fits will do.
// The strip tops start at offset 0 of the same decode space as the sky tile, so the pictures of
// the first group must be composed before the second group is read.
constexpr SceneryPartPlan kParts[kSceneryPartCount] = {
    {kRegionGate, 0, Size(kRegionGate), Size(kRegionGate)},
    {kRegionGround, 0, Size(kRegionGround), Size(kRegionGround)},
    {kRegionBandA, 0, Size(kRegionBandA), Size(kRegionBandA)},
    {kDecodeSpaceBackdrops, 0, kSkyTileBytes, kSkyTileBytes},
    {kRegionNearGround0, 0, Size(kRegionNearGround0), Size(kRegionNearGround0)},
    {kDecodeSpaceBackdrops, kSkyTileBytes, kRailTileBytes, kRailTileBytes},
    {kRegionNearGround1, 0, Size(kRegionNearGround1), Size(kRegionNearGround1)},
    {kRegionBandB, 0, Size(kRegionBandB), Size(kRegionBandB)},
    {kDecodeSpaceBackdrops, kSkyTileBytes + kRailTileBytes, kCourseMapBytes, kCourseMapBytes},
    {kRegionCaption1, 0, Size(kRegionCaption1), Size(kRegionCaption1)},
    {kRegionCaption2, 0, Size(kRegionCaption2), Size(kRegionCaption2)},
    {kRegionSmallSprites, 0, Size(kRegionSmallSprites), Size(kRegionSmallSprites)},

    {kDecodeSpaceBackdrops, 0, kStripTopsBytes, kStripTopsBytes},
    // The overlay waits in the stand band's region until the path pictures are composed.
    {kRegionStandBand, 0, Size(kRegionStandBand), kPathWidth * kStripOverlayHeight},
    {kDecodeSpaceBackdrops, kStripTopsBytes, kGroundBandBytes, kGroundBandBytes},
    {kDecodeSpaceBackdrops, kStripTopsBytes + kGroundBandBytes, kBaseBandBytes, kBaseBandBytes},
    {kRegionStandBand, 0, Size(kRegionStandBand), Size(kRegionStandBand)},
    {kRegionModeOneExtras, 0, Size(kRegionModeOneExtras), Size(kRegionModeOneExtras)},
    {kRegionCourseLayout, 0, Size(kRegionCourseLayout), Size(kRegionCourseLayout)},
    {kRegionFinishPosts, 0, Size(kRegionFinishPosts), kFinishPostBytes},

    {kDecodeSpaceCorner, 0, kCornerBaseBytes, kCornerBaseBytes},
    {kDecodeSpaceCorner, kCornerBaseBytes, kCornerFrameBytes, kCornerFrameBytes},
    {kDecodeSpaceCorner, kCornerBaseBytes + kCornerFrameBytes, kCornerSkyBytes, kCornerSkyBytes},
    {kDecodeSpaceCorner, kCornerBaseBytes + kCornerFrameBytes + kCornerSkyBytes, kCornerBandBytes, kCornerBandBytes},
    {kRegionCornerPart1, 0, Size(kRegionCornerPart1), Size(kRegionCornerPart1)},
    {kRegionCornerPart2, 0, Size(kRegionCornerPart2), Size(kRegionCornerPart2)},
    {kRegionCornerPart3, 0, Size(kRegionCornerPart3), Size(kRegionCornerPart3)},
    // The corner extras belong to the runner sprites: any size their regions hold.
    {kRegionCornerExtra2, 0, Size(kRegionCornerExtra2), 0},
    {kRegionCornerExtra3, 0, Size(kRegionCornerExtra3), 0},
    {kRegionCornerExtra1, 0, Size(kRegionCornerExtra1), 0},
};
// The two groups that share the backdrops' decode space are checked one by one, not as a sum,
// because the second starts at offset 0 again.
static_assert(kSkyTileBytes + kRailTileBytes + kCourseMapBytes <= Size(kRegionCornerView));
static_assert(kStripTopsBytes + kGroundBandBytes + kBaseBandBytes <= Size(kRegionCornerView));
// Adding up the three extras regions is valid only while they stay neighbours in the region table.
// Together they give 612360 + 311824 + 1122668 = 2046852 bytes. The extras themselves have to be
// read after the corner pictures are composed, as the part order has it.
static_assert(kCornerBaseBytes + kCornerFrameBytes + kCornerSkyBytes + kCornerBandBytes <=
              Size(kRegionCornerExtra1) + Size(kRegionCornerExtra2) + Size(kRegionCornerExtra3));

// Any value but 1 counts as turf.
bool Dirt(uint32_t surface) { return surface == 1; }

// The going of the backdrops (step 1) and of the path strip and the corner (steps 2 and 3).
int Going1(const SceneryRace& r) { return (r.raceFlags & kSceneryOwnPicture) ? 0 : (r.going > 2 ? 2 : static_cast<int>(r.going)); }
// The pictures by going come in runs of three, so a going of 3 or more is held at 2; a larger step
// would land in the run of another picture.
int Going2(const SceneryRace& r) { return (r.raceFlags & kSceneryOwnPicture) ? 2 : (r.going > 2 ? 2 : static_cast<int>(r.going)); }

// File 1 is passed for three pictures only: the course maps of 6 and 67 and the layout of 67.
SceneryEntry Entry(int32_t entry, int file = 0) { return SceneryEntry{true, file, entry}; }

}  // namespace

// Courses 0 to 9 have sets in pairs, turf on the even number and dirt on the odd one behind it:
// course 5 on dirt gives 2 + 1 = 3. The corner band relies on this pairing when it steps back from
// a dirt set to its turf set.
int SelectScenerySet(uint32_t course, uint32_t surface, uint32_t raceFlags) {
    const int dirt = Dirt(surface) ? 1 : 0;
    switch (course) {
    case 0: return 4 + dirt;
    case 1: return 10 + dirt;
    case 3: return 12 + dirt;
    case 4: return 0 + dirt;
    case 5: return 2 + dirt;
    case 6: return 14 + dirt;
    case 8: return 6 + dirt;
    case 2:
    case 7:
    case 9: return 8 + dirt;
    case 29: return 24;
    case 50: return 25;
    default: break;
    }
    if (course >= 10 && course <= 28) return 20 + dirt;
    if (course >= 30 && course <= 49) return (raceFlags & kRaceFlagDirection) ? 22 : 23;
    // The surface plays no part here; two flag bits choose among sets 16 to 19. With both set the
    // result is 16 + 1 + 2 = 19.
    if (course >= 51 && course <= 67)
        return 16 + ((raceFlags & kSceneryOwnPicture) ? 1 : 0) + ((raceFlags & kRaceFlagDirection) ? 2 : 0);
    // Courses from 68 on get set 0 even on dirt, which breaks the odd-for-dirt pairing.
    return 0;
}

uint16_t GetScenerySetEntry(int set, int column) {
    if (set < 0 || set >= kScenerySetCount || column < 0 || column >= kScenerySetColumns) return 0;
    return ScenerySetTable[set][column];
}

// The result is 0 past the table and also for course 67, whose row holds zeros; GetSceneryEntry
// takes the map and the layout of 67 from file 1 before it would ask here.
uint16_t GetCourseMapEntry(uint32_t course) { return course < 68 ? CoursePictureTable[course][0] : 0; }
uint16_t GetCourseCameraEntry(uint32_t course) { return course < 68 ? CoursePictureTable[course][1] : 0; }

uint16_t GetCourseLayoutEntry(uint32_t course, uint32_t surface) {
    // The fallback to course 0 comes before the dirt test, so course 70 on dirt gives 438 + 1 =
    // 439. On courses 0 to 9 the dirt layout is the entry right behind the turf one.
    if (course >= 68) course = 0;
    return static_cast<uint16_t>(CoursePictureTable[course][1] + (course <= 9 && Dirt(surface) ? 1 : 0));
}

uint16_t GetFinishPostEntry(uint32_t course, uint32_t surface) {
    if (course >= 68) return 427;
    if (course >= 10 && course <= 28) return 428;
    if (course >= 29 && course <= 50) return 429;
    // Courses 10 to 50 have already returned, so only dirt races on courses 0 to 9 reach the
    // switch.
    if (course >= 51 || !Dirt(surface)) return 427;
    switch (course) {
    case 0:
    case 1:
    case 7: return 430;
    case 3:
    case 8:
    case 9: return 431;
    case 5:
    case 6: return 432;
    default: return 433;   // 2 and 4
    }
}

SceneryRegionPlan GetSceneryRegionPlan(int region) {
    // A region number outside the table yields size 0, which is what a caller can test; area and
    // offset look like those of a real region.
    if (region < 0 || region >= kSceneryRegionCount) return SceneryRegionPlan{kPoolArea, 0, 0};
    return kPlan.regions[static_cast<size_t>(region)];
}

SceneryPartPlan GetSceneryPartPlan(int part) {
    if (part < 0 || part >= kSceneryPartCount) return SceneryPartPlan{kSceneryRegionCount, 0, 0, 0};
    return kParts[part];
}

// Finds the set once, then builds each entry from it. Course 5 on dirt with going 1 and no flags
// has set 3: band A is column 0, 258; the sky tile is 205 + 1 = 206; the ground is 198 + 3 + 1 =
// 202.
SceneryEntry GetSceneryEntry(const SceneryRace& race, int part) {
    const int set = SelectScenerySet(race.course, race.surface, race.raceFlags);
    auto col = [set](int c) { return static_cast<int32_t>(GetScenerySetEntry(set, c)); };
    const bool own = (race.raceFlags & kSceneryOwnPicture) != 0;
    const bool dir = race.direction;
    const int dirt = Dirt(race.surface) ? 1 : 0;
    const int gv1 = Going1(race), gv2 = Going2(race);
    switch (part) {
    case kPartGate: return Entry(dir ? 196 : 197);
    case kPartGround: return Entry(own ? 204 : 198 + 3 * dirt + gv1);
    case kPartBandA: return Entry(col(0));
    case kPartSkyTile: return Entry(col(6) + gv1);
    case kPartNearGround0: return Entry(col(8) + gv1);
    case kPartRailTile: return Entry(col(5) + gv1);
    case kPartNearGround1: return Entry(col(7) + gv1);
    case kPartBandB: return Entry(col(1));
    case kPartCourseMap:
        if (race.course == 6) return Entry(kExtraMapOfCourse6, 1);
        if (race.course == 67) return Entry(kExtraMapOfCourse67, 1);
        return Entry(GetCourseMapEntry(race.course < 68 ? race.course : 0));
    case kPartCaption1: return Entry(563 + (race.caller > 1 ? 1 : race.caller));
    // The caller above is held at 1, but an announcer past 2 gives an empty entry instead: 565 + 3
    // would be 568, the small sprites.
    case kPartCaption2: return race.announcer < 3 ? Entry(565 + race.announcer) : SceneryEntry{};
    case kPartSmallSprites: return Entry(568);

    case kPartStripTops: return Entry(col(4));
    case kPartStripOverlay: return Entry(col(3));
    case kPartGroundBand: return Entry(275 + 3 * dirt + gv2);
    case kPartBaseBand: return Entry(col(9) + gv2);
    case kPartStandBand: return Entry(col(2));
    case kPartModeOneExtras: return Entry(302);
    case kPartCourseLayout:
        if (race.course == 67) return Entry(kExtraLayoutOfCourse67, 1);
        return Entry(GetCourseLayoutEntry(race.course, race.surface));
    case kPartFinishPosts: return Entry(GetFinishPostEntry(race.course, race.surface));

    case kPartCornerBase:
        // The entries for the other direction lie ten higher throughout: 303 to 312 against 313 to
        // 322. The order of the tests matters, since the bit for single pictures overrides the
        // surface, and dirt overrides the choice by column 8.
        if (own) return Entry(dir ? 312 : 322);
        if (dirt) return Entry((dir ? 306 : 316) + gv2);
        if (dir) return Entry((col(8) == 221 ? 309 : 303) + gv2);
        return Entry((col(8) == 221 ? 319 : 313) + gv2);
    // With the bit set the column names a single picture, so going is not added: 373 + 2 would
    // already lie among the sky entries, which start at 374.
    case kPartCornerFrame: return Entry(col(10) + (own ? 0 : gv2));
    case kPartCornerSky:
        // Going adds up to 2, the other direction 3, and column 4 at 265 (courses 0, 3 and 6)
        // another 6. The highest sum is 374 + 2 + 6 + 3 = 385, just below the fixed entries 386 to
        // 388.
        if (!own) return Entry(374 + gv2 + (col(4) == 265 ? 6 : 0) + (dir ? 0 : 3));
        if (race.course == 50) return Entry(388);
        return Entry(dir ? 386 : 387);
    case kPartCornerBand: {
        // The raw flag bit decides here, whereas set 20 below and the other corner parts go by
        // race.direction.
        const int back = (race.raceFlags & kRaceFlagDirection) ? 0 : 3;
        if (set == 20) return Entry(dir ? 418 : 421);
        if (set <= 13 && dirt) {
            // The band follows column 0 of the turf set: course 0 on dirt has set 5, set 4 holds
            // 259, and the entry is 419, or 422 with the flag clear. For a course past 67 on dirt,
            // set - 1 is -1; the lookup answers 0 and the choice falls on 417.
            const int turfCol0 = GetScenerySetEntry(set - 1, 0);
            return Entry((turfCol0 < 257 ? 417 : (turfCol0 <= 258 ? 418 : 419)) + back);
        }
        // No band for turf on courses 0 to 9, for course 6 on either surface, for dirt on 10 to
        // 28, or for courses 29 to 67.
        return SceneryEntry{};
    }
    case kPartCornerPart1: {
        // Column 1 runs from 248 to 255 in the table, giving eight pictures per direction: 251
        // becomes 389 + 3 = 392 or 397 + 3 = 400.
        const int r = col(1) - 248 > 0 ? col(1) - 248 : 0;
        return Entry((dir ? 389 : 397) + r);
    }
    case kPartCornerPart2: {
        int c0 = col(0);
        // There are six pictures per direction, for 256 to 261. The 262 of set 20 would give 405 +
        // 6 = 411, the first picture of the other direction, so it borrows that of 259: 408 or
        // 414.
        if (c0 >= 262) c0 = 259;
        const int u = c0 - 256 > 0 ? c0 - 256 : 0;
        return Entry((dir ? 405 : 411) + u);
    }
    case kPartCornerPart3: return Entry((col(8) == 224 ? 425 : 423) + (dir ? 0 : 1));
    case kPartCornerExtra2: return Entry(dir ? 180 : 181);
    case kPartCornerExtra3: return Entry(dir ? 194 : 195);
    case kPartCornerExtra1: return Entry(dir ? 182 : 183);
    default: return SceneryEntry{};
    }
}
