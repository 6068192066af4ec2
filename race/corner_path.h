// The corner view of the last bend: a wide bend seen from the stands, 1200 x 600 pixels, described
// by 65 depth rows. Each row has a depth threshold, a screen point for each of the 18 lane lines it
// shows, a sprite size and frame for each of three size classes, and the places of the overlay
// cells (gear, leg marks, face marks, the dust of the near rows) on those frames. The corner
// sheets, their overlay and extras entries of the data builder are drawn to these tables.
#pragma once

#include <cstdint>

inline constexpr int kCornerRows = 65;
inline constexpr int kCornerLaneLines = 18;
inline constexpr int kCornerClasses = 3;
inline constexpr int16_t kCornerNone = 32767;       // a lane line, cell or place that is not there
inline constexpr int32_t kCornerViewWidth = 1200;
inline constexpr int32_t kCornerViewHeight = 600;
inline constexpr int32_t kCornerDepthEnd = 800;     // the threshold of row 64: no point from here on
inline constexpr int kCornerNearRow = 39;           // rows from here draw their silks with all shades
inline constexpr int kCornerExtrasRow = 43;         // rows from here draw the dust cell

// Depth threshold of a row: 800 x (row - 2) / 62, truncated toward zero.
int32_t CornerRowThreshold(int row);
// The size class of a lane line: 0 for lines 0-1, 1 for 2-7, 2 for 8 and above.
int CornerSizeClass(int laneLine);

struct CornerPoint {
    int16_t x = kCornerNone, y = kCornerNone;   // top-left of the row's sprite, before the 40 shift
};
// The point of a lane line in a row; none outside the tables or where the row does not show it.
CornerPoint GetCornerLanePoint(int row, int laneLine);

struct CornerSize {
    int16_t w = 0, h = 0;
};
// Where the runners of a lane line stand in a row, shown or not: the middle of the sprite's bottom
// edge in the corner picture. The data builder draws the bend's track under these points.
CornerPoint GetCornerLaneGround(int row, int laneLine);
CornerSize GetCornerFrameSize(int row, int sizeClass);
// Byte offset of the row's frame in a corner sheet (8-bit frames of the frame size, one per
// distinct size among the far rows and one among the near rows); 0 for a row or class without a
// frame.
uint32_t GetCornerFrameOffset(int row, int sizeClass);
// Bytes of one corner sheet (every frame); within its share of the runner-sprite region.
uint32_t GetCornerSheetBytes();

// Overlay cells, in drawing order after the extras: the gear cell (ramp kind 8), the four leg marks
// (order-word bits 13-16), the face mark (one cell per face-mark group 1-4, one after another).
enum CornerCellKind : int {
    kCornerCellExtras = 0,   // in the corner extras sheet, rows from kCornerExtrasRow on
    kCornerCellGear,
    kCornerCellLeg1,
    kCornerCellLeg2,
    kCornerCellLeg3,
    kCornerCellLeg4,
    kCornerCellFace,
    kCornerCellKinds,
};
inline constexpr int kCornerFaceGroups = 4;

struct CornerCell {
    int16_t dx = kCornerNone, dy = kCornerNone;   // from the sprite's top-left, unmirrored
    int16_t w = 0, h = 0;
    uint32_t offset = 0;   // in the corner overlay sheet, or the corner extras sheet for the extras
};
CornerCell GetCornerCell(int row, int sizeClass, int kind);
// Bytes of the corner overlay sheet's and the extras sheet's cells.
uint32_t GetCornerOverlayBytes();
uint32_t GetCornerExtrasBytes();

// Where a runner at a depth and a lane (tenths of a lane) stands in the corner view.
struct CornerPlace {
    int32_t x = 0, y = 0;   // top-left in the 1200 x 600 corner picture
    CornerSize size;
    int row = 0;
    int sizeClass = 0;
    uint32_t frameOffset = 0;
};
// The corner projection: false (nothing drawn) for a depth outside [threshold of row 0, 800), a
// lane line past 17, a line the row or the next one does not show, or an empty size. `flipped` is
// set when the race's direction flag is clear: the picture is mirrored.
bool CornerPathPoint(int32_t depth, int32_t lane, bool flipped, CornerPlace& out);
