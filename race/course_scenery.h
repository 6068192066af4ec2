// The course scenery of a shown race: which entries of the scenery archives a race reads (its
// scenery set, course pictures and finish posts), the memory plan of the race view's two areas,
// and the sizes and layouts of the pictures, which the data builder draws to.
#pragma once

#include <cstdint>

#include "race/horse_actor.h"

inline constexpr const char* kSceneryArchive = "RZQDATAC.RZQ";
inline constexpr const char* kExtraSceneryArchive = "RZQQV4.RZQ";
inline constexpr uint32_t kSceneryArchiveEntries = 601;

// ---- Scenery sets and entry numbers ---------------------------------------------------------------
inline constexpr int kScenerySetCount = 26;
inline constexpr int kScenerySetColumns = 11;

// The scenery set 0-25 of a racecourse, surface (1 dirt) and race flags (bit 1 the direction, bit 7
// a race with its own picture); a racecourse of 68 or more takes set 0.
int SelectScenerySet(uint32_t course, uint32_t surface, uint32_t raceFlags);
// Column 0-10 of a set (RZQDATAC.RZQ entry numbers); 0 outside the table.
uint16_t GetScenerySetEntry(int set, int column);
// The course map and the camera-mode-3 course picture of a racecourse (RZQDATAC.RZQ); 0 outside
// 0-67. Racecourses 6 and 67 take their map from RZQQV4.RZQ instead, 67 its course picture too.
uint16_t GetCourseMapEntry(uint32_t course);
uint16_t GetCourseCameraEntry(uint32_t course);
// The camera-mode-3 course picture of a race (an invalid racecourse counts as 0), + 1 for dirt at
// racecourses 0-9.
uint16_t GetCourseLayoutEntry(uint32_t course, uint32_t surface);
// The sheet of distance poles of a race.
uint16_t GetFinishPostEntry(uint32_t course, uint32_t surface);

// RZQQV4.RZQ: the course maps of racecourses 6 and 67 and the course picture of 67; the race
// pictures of the big races follow from entry 3.
inline constexpr int32_t kExtraMapOfCourse6 = 0;
inline constexpr int32_t kExtraMapOfCourse67 = 1;
inline constexpr int32_t kExtraLayoutOfCourse67 = 2;
inline constexpr int32_t kExtraFirstRacePicture = 3;

// ---- Picture sizes (pixels; "8-bit + palette" pictures carry their 256 colours behind the pixels)
inline constexpr uint32_t kPaletteBytes = 512;
inline constexpr int32_t kGateWidth = 152, kGateHeight = 440;               // 8-bit + palette
inline constexpr int32_t kGroundWidth = 200, kGroundHeight = 780;           // 16-bit: start, running
inline constexpr int32_t kGroundHalfHeight = 390;
inline constexpr int32_t kBandWidth = 800, kBandHeight = 35;                // 8-bit, scenery palette
inline constexpr int32_t kSkyTileWidth = 200, kSkyTileHeight = 48;          // 16-bit
inline constexpr int32_t kNearGround0Width = 200, kNearGround0Height = 162; // 16-bit
inline constexpr int32_t kRailTileWidth = 200, kRailTileHeight = 104;       // 16-bit
inline constexpr int32_t kNearGround1Width = 200, kNearGround1Height = 106; // 16-bit
inline constexpr int32_t kFarStripWidth = 800, kFarStripHeight = 48;
inline constexpr int32_t kRailStripWidth = 800, kRailStripHeight = 104;
inline constexpr int32_t kBandOnFarStripY = 13, kBandOnRailStripY = 20;
inline constexpr int32_t kCourseMapWidth = 232, kCourseMapHeight = 112;     // 8-bit + palette
inline constexpr int32_t kCourseMapPanelHeight = 132;
// A caption-board portrait: 128 x 120 16-bit pixels (0 left out), then three mouth cells of 40 x 40.
inline constexpr int32_t kPortraitWidth = 128, kPortraitHeight = 120;
inline constexpr int32_t kMouthCellSide = 40;
inline constexpr int kMouthCells = 3;
// Where a speaker's mouth cell lies on the portrait: the caller's and the announcers'.
inline constexpr int32_t kCallerMouthX = 64, kAnnouncerMouthX = 32, kMouthY = 56;
// The path strip: six tops of 500 x 40 (16-bit), an overlay of 500 x 14 (8-bit, strip palette),
// the ground band 500 x 24 and the base band 500 x 8 (16-bit) make six pictures of 500 x 72.
inline constexpr int32_t kPathWidth = 500, kPathHeight = 72;
inline constexpr int32_t kStripTopHeight = 40, kStripOverlayHeight = 14, kStripOverlayY = 28;
inline constexpr int32_t kGroundBandHeight = 24, kBaseBandHeight = 8;
inline constexpr int32_t kStandBandWidth = 800, kStandBandHeight = 18;      // 8-bit, scenery palette
// The camera-mode-3 course picture: the goal post, 248 x 108, 8-bit + palette.
inline constexpr int32_t kGoalPostWidth = 248, kGoalPostHeight = 108;
// The corner view and its pieces (16-bit unless named).
inline constexpr int32_t kCornerBaseWidth = 992, kCornerBaseHeight = 352;
inline constexpr int32_t kCornerFarWidth = 992, kCornerFarHeight = 80;      // first part of a col10 entry
inline constexpr int32_t kCornerSideWidth = 208, kCornerSideHeight = 432;   // its second part
inline constexpr int32_t kCornerSkyWidth = 1200, kCornerSkyHeight = 184;
inline constexpr int32_t kCornerBandWidth = 1200, kCornerBandHeight = 40;   // 8-bit + palette
inline constexpr int32_t kCornerBaseY = 248, kCornerFarY = 168, kCornerBandY = 160;

// The inset frame of camera mode 1 (entry 302, 16-bit): the top edge, the left and right edges,
// the bottom edge, one after the other.
inline constexpr int32_t kInsetEdgeLong = 800, kInsetEdgeThin = 8, kInsetEdgeTall = 88;
inline constexpr uint32_t kInsetTopAt = 0;
inline constexpr uint32_t kInsetLeftAt = kInsetTopAt + 2 * kInsetEdgeLong * kInsetEdgeThin;
inline constexpr uint32_t kInsetRightAt = kInsetLeftAt + 2 * kInsetEdgeThin * kInsetEdgeTall;
inline constexpr uint32_t kInsetBottomAt = kInsetRightAt + 2 * kInsetEdgeThin * kInsetEdgeTall;
inline constexpr uint32_t kModeOneExtrasBytes = kInsetBottomAt + 2 * kInsetEdgeLong * kInsetEdgeThin;

// The sheet of distance poles: the 600 m and 400 m poles (40 x 108), the 200 m and 100 m poles
// (40 x 106), 8-bit, and their palette behind them.
inline constexpr int32_t kPoleWidth = 40, kTallPoleHeight = 108, kShortPoleHeight = 106;
inline constexpr uint32_t kPole600At = 0;
inline constexpr uint32_t kPole400At = kPole600At + kPoleWidth * kTallPoleHeight;
inline constexpr uint32_t kPole200At = kPole400At + kPoleWidth * kTallPoleHeight;
inline constexpr uint32_t kPole100At = kPole200At + kPoleWidth * kShortPoleHeight;
inline constexpr uint32_t kPolePaletteAt = kPole100At + kPoleWidth * kShortPoleHeight;
inline constexpr uint32_t kFinishPostBytes = kPolePaletteAt + kPaletteBytes;

// The small sprite sheet after the markers and highlights of the actors (race/horse_actor.h): the
// course map's dot (8 x 8), the weather cells (8 x 8: rain for winds 0-2, then snow) and a number
// plate of 24 x 24 for each of the 18 runners, 8-bit through the sprite palette.
inline constexpr int32_t kMapDotSide = 8;
inline constexpr uint32_t kMapDotAt = kSmallSpritesUsed;
inline constexpr int32_t kWeatherCellSide = 8;
inline constexpr int kWeatherCells = 6;
inline constexpr uint32_t kWeatherCellsAt = kMapDotAt + kMapDotSide * kMapDotSide;
inline constexpr int32_t kNumberIconSide = 24;
inline constexpr uint32_t kNumberIconsAt = kWeatherCellsAt + kWeatherCells * kWeatherCellSide * kWeatherCellSide;
inline constexpr uint32_t kSmallSpritesBytes = kNumberIconsAt + 18 * kNumberIconSide * kNumberIconSide;

// The five foreground pieces of the corner in three entries: part 1 holds 320 x 88 and 320 x 32,
// part 2 392 x 180, part 3 368 x 88 and 368 x 36, each 8-bit with its own palette behind it.
struct CornerPieceSize {
    int32_t w, h;
};
inline constexpr CornerPieceSize kCornerPart1Pieces[2] = {{320, 88}, {320, 32}};
inline constexpr CornerPieceSize kCornerPart2Pieces[1] = {{392, 180}};
inline constexpr CornerPieceSize kCornerPart3Pieces[2] = {{368, 88}, {368, 36}};

// Course maps: the palette indexes of the tracks, so that a map can be read for where its tracks
// lie (the geometry's points lie on them).
inline constexpr uint8_t kMapTurfFirst = 16, kMapTurfLast = 31;
inline constexpr uint8_t kMapDirtFirst = 32, kMapDirtLast = 47;

// ---- Memory plan -------------------------------------------------------------------------------------
// The pool area is the pack picture cache's pool, lent to the view; the scenery buffer is one
// block of the work sub-heap. Regions follow each other in this order.
inline constexpr uint32_t kPoolAreaBytes = 5017600;
inline constexpr uint32_t kSceneryBufferBytes = 17369156;

enum SceneryArea : int { kPoolArea = 0, kSceneryBuffer = 1 };

enum SceneryRegion : int {
    kRegionStraightSheets = 0,   // pool
    kRegionGate,
    kRegionCourseLayout,
    kRegionGround,
    kRegionBandA,
    kRegionBandB,
    kRegionStandBand,
    kRegionPathPictures,
    kRegionModeOneExtras,
    kRegionFarStrip,
    kRegionNearGround0,
    kRegionRailStrip,
    kRegionNearGround1,
    kRegionCaption1,
    kRegionCaption2,
    kRegionCourseMapPanel,
    kRegionFinishPosts,
    kRegionSmallSprites,
    kRegionSideStrip,
    kRegionRunnerSprites,        // scenery buffer
    kRegionCornerOverlay,
    kRegionCornerExtra1,
    kRegionCornerExtra2,
    kRegionCornerExtra3,
    kRegionCornerView,
    kRegionCornerPart1,
    kRegionCornerPart2,
    kRegionCornerPart3,
    kSceneryRegionCount,
};

// Bytes of a region or part in the race view's areas; null when its area is not there.
struct SceneryPlace {
    uint8_t* at = nullptr;
    uint32_t size = 0;
};

struct SceneryRegionPlan {
    SceneryArea area;
    uint32_t offset;   // from the start of its area
    uint32_t size;
};
// The plan of a region; an id outside the table gives an empty region.
SceneryRegionPlan GetSceneryRegionPlan(int region);

// ---- What a race reads -------------------------------------------------------------------------------
// Every picture a race reads, by the part it plays. Each part lands in a region or in a decode
// space (steps 1 and 2: the corner-view region; step 3: the three corner extras) and is read with
// the capacity of that place; an entry that is missing, larger than its place or smaller than its
// picture leaves the place cleared.
enum SceneryPart : int {
    // Step 1: the backdrops.
    kPartGate = 0,
    kPartGround,
    kPartBandA,
    kPartSkyTile,
    kPartNearGround0,
    kPartRailTile,
    kPartNearGround1,
    kPartBandB,
    kPartCourseMap,
    kPartCaption1,
    kPartCaption2,
    kPartSmallSprites,
    // Step 2: the path strip's scenery.
    kPartStripTops,
    kPartStripOverlay,
    kPartGroundBand,
    kPartBaseBand,
    kPartStandBand,
    kPartModeOneExtras,
    kPartCourseLayout,
    kPartFinishPosts,
    // Step 3: the corner.
    kPartCornerBase,
    kPartCornerFrame,
    kPartCornerSky,
    kPartCornerBand,
    kPartCornerPart1,
    kPartCornerPart2,
    kPartCornerPart3,
    kPartCornerExtra2,   // read in this order: the last one overwrites the decode space
    kPartCornerExtra3,
    kPartCornerExtra1,
    kSceneryPartCount,
};

inline constexpr int kDecodeSpaceBackdrops = -1;   // a part's place: the corner-view region
inline constexpr int kDecodeSpaceCorner = -2;      // a part's place: the three corner extras

struct SceneryPartPlan {
    int place;          // a SceneryRegion, or one of the two decode spaces
    uint32_t offset;    // in the place
    uint32_t capacity;  // bytes the read may fill
    uint32_t need;      // bytes the picture takes (0: any size up to the capacity)
};
SceneryPartPlan GetSceneryPartPlan(int part);

// The race a scenery is chosen for.
struct SceneryRace {
    uint32_t course = 0;
    uint32_t surface = 0;
    uint32_t going = 0;
    uint16_t raceFlags = 0;     // bit 1 the direction, bit 7 a race with its own picture
    bool direction = false;     // the view's direction flag (race flag bit 1)
    uint8_t caller = 0;         // 0-1
    uint8_t announcer = 3;      // 0-2, 3 none
};

// The entry a part reads for a race; `file` 0 is RZQDATAC.RZQ, 1 RZQQV4.RZQ. `read` is false for a
// part the race does not read (the second caption without an announcer, a corner band of a set
// that has none).
struct SceneryEntry {
    bool read = false;
    int file = 0;
    int32_t entry = 0;
};
SceneryEntry GetSceneryEntry(const SceneryRace& race, int part);
