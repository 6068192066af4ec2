// Bracket colours and the frame and tile helpers of the race-day windows.
#include "raceday/race_day_drawing.h"

#include "framework/raster.h"
#include "framework/widget.h"
#include "media/picture_cache.h"

namespace {

// Frames and picture rows are built here from 16-pixel pack pictures. AlongEdge works out the
// offsets along a length, and the drawing functions turn each offset into a DrawPackPicture call
// on a PictureSink. The Panel overloads wrap the panel in a PanelPictureSink for one call, so
// nothing is kept between calls.
constexpr int32_t kPiece = 16;
constexpr int32_t kHalfPiece = 8;
constexpr int kTransparent = 4;

enum DayFramePiece : int32_t {
    kTopLeft = 1755,
    kTop = 1756,
    kTopRight = 1757,
    kLeft = 1758,
    kRight = 1760,
    kBottomLeft = 1761,
    kBottom = 1762,
    kBottomRight = 1763,
};

// Calls draw(offset) for each piece along a length: every 16 pixels, then one flush at the end.
template <typename Draw>
void AlongEdge(int32_t length, Draw draw) {
    // A length of 40 gives the offsets 0, 16 and 24: the last piece overlaps its neighbour by 8
    // pixels to end flush. A length of 10 gives only -6, so that piece begins before the edge
    // does.
    if (length <= 0) return;
    const int32_t whole = length / kPiece;
    for (int32_t i = 0; i < whole; ++i) draw(i * kPiece);
    if (length % kPiece != 0) draw(length - kPiece);
}

}  // namespace

// Testing the remainder avoids the sum a + 4, which would wrap near the top of the range; 10 gives
// 2 and 11 gives 3.
uint32_t DivideByFiveRoundUp(uint32_t a) { return a / 5 + (a % 5 != 0 ? 1 : 0); }

void PanelPictureSink::DrawPackPicture(int32_t picture, int32_t x, int32_t y, int mode) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel_, 1);
}

void DrawFramedBox(PictureSink& sink, int32_t x, int32_t y, int32_t w, int32_t h) {
    AlongEdge(w, [&](int32_t dx) {
        sink.DrawPackPicture(kTop, x + dx, y - kHalfPiece, kTransparent);
        sink.DrawPackPicture(kBottom, x + dx, y + h - kHalfPiece, kTransparent);
    });
    AlongEdge(h, [&](int32_t dy) {
        sink.DrawPackPicture(kLeft, x - kHalfPiece, y + dy, kTransparent);
        sink.DrawPackPicture(kRight, x + w - kHalfPiece, y + dy, kTransparent);
    });
    // The corners come last because the first and last edge pieces reach 8 pixels into them.
    sink.DrawPackPicture(kTopLeft, x - kHalfPiece, y - kHalfPiece, kTransparent);
    sink.DrawPackPicture(kTopRight, x + w - kHalfPiece, y - kHalfPiece, kTransparent);
    sink.DrawPackPicture(kBottomLeft, x - kHalfPiece, y + h - kHalfPiece, kTransparent);
    sink.DrawPackPicture(kBottomRight, x + w - kHalfPiece, y + h - kHalfPiece, kTransparent);
}

void DrawViewMarker(Panel& panel, int32_t w, int32_t h) {
    panel.Clear();
    panel.DrawBox(0, 0, w, h, 1, kRasterCopy, kRaceDayRed);
    panel.DrawBox(1, 1, w - 2, h - 2, 1, kRasterCopy, kRaceDayRed);
}

void DrawFramedBox(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h) {
    PanelPictureSink sink(panel);
    DrawFramedBox(sink, x, y, w, h);
}

void TilePictureRow(PictureSink& sink, int32_t x, int32_t y, int32_t unit, int32_t count, int32_t picture) {
    // Only the product matters: a unit of 1 with a count of 560 gives 35 tiles.
    AlongEdge(unit * count, [&](int32_t dx) { sink.DrawPackPicture(picture, x + dx, y, kTransparent); });
}

void TilePictureRow(Panel& panel, int32_t x, int32_t y, int32_t unit, int32_t count, int32_t picture) {
    PanelPictureSink sink(panel);
    TilePictureRow(sink, x, y, unit, count, picture);
}
