// Scroll layers and the path layer.
#include "race/scroll_layer.h"

#include <algorithm>

namespace {

// The kind-0 picture of every 500 tenths of a metre of the path strip.
constexpr uint8_t kPathVariants[80] = {
    0, 0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 0, 1, 2, 0, 0, 2, 0, 0, 2,
    0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0,
};

// The remainder in [0, m): positions before the start scroll on instead of drawing from a
// negative offset.
int64_t PositiveMod(int64_t a, int64_t m) {
    // The C++ remainder takes the sign of a, so -30 against 100 gives -30 first and 70 after the
    // correction. m must be above zero, which FirstTileX makes sure of by testing stripWidth
    // before it gets here.
    int64_t r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace

// Each table entry covers 500 units: position 3600 gives index 7 and so picture 1. Positions from
// 39500 on all use the last entry.
int GetPathVariant(int32_t tilePosition) {
    if (tilePosition < 0) return kPathVariants[0];
    return kPathVariants[std::min<int32_t>(tilePosition / 500, 79)];
}

// ---- ScrollLayer ---------------------------------------------------------------------------------

void ScrollLayer::Setup(const Rect& band, int32_t width, int32_t layerSpeed, bool reversed, Picture16 pictures16,
                        Picture8 pictures8) {
    tileWidth = band.w > 0 ? band.w : 1;
    tileHeight = band.h > 0 ? band.h : 1;
    InitOnScreen(band.x, band.y, width, tileHeight);
    stripWidth = width;
    // One tile more than fits side by side, because a scrolled row begins with a partly hidden
    // tile. 640 pixels of 64-pixel tiles give 11 tiles, from x 576 + r down to -64 + r for a shift
    // r of 0 to 63.
    tileCount = width > 0 ? width / tileWidth + (tileWidth > 1 ? 1 : 0) : 0;
    speed = layerSpeed;
    reverse = reversed;
    bandX = band.x;
    bandY = band.y;
    tiles16 = pictures16;
    tiles8 = pictures8;
    lastPosition = 0;
    divisions = divisionStep = divisionPhase = 0;
}

void ScrollLayer::MoveBand(int32_t y) {
    if (y == bandY) return;
    bandY = y;
    InitOnScreen(bandX, y, stripWidth, tileHeight);
}

// divisionStep has to be taken before speed is divided, since it needs the full speed. Speed 8 at
// a rate of 4 / 1 gives 4 divisions, step 8, phase 24 and speed 2. A second call would divide the
// reduced speed again; Setup puts a fresh one in place.
void ScrollLayer::SetRunningRate(int32_t a, int32_t b) {
    if (b <= 0 || a / b <= 0) return;   // no division by a rate of nothing
    divisions = a / b;
    divisionStep = speed * b;
    divisionPhase = (divisions - 1) * divisionStep;
    speed /= divisions;
}

// The position is remembered even when the layer cannot draw, so a later call with use 0 repeats
// it. The product with the speed is taken in 64 bits so that it cannot overflow.
bool ScrollLayer::FirstTileX(int32_t position, int use, int32_t& x) {
    if (use == 0) position = lastPosition;
    lastPosition = position;
    if (stripWidth <= 0 || tileCount <= 0) return false;
    const int64_t w = stripWidth;
    int64_t offset = static_cast<int64_t>(speed) * position;
    // Each pass here moves the phase on, also for a repeated position. With speed 2, 4 divisions,
    // step 8 and a width of 640, position 10 gives 80 - 24 = 56 and the phase becomes 48; position
    // 14 then gives 112 - 48 = 64, a shift of 8 instead of 32.
    if (divisions > 0) {
        offset = PositiveMod(divisions * PositiveMod(offset, w), w) - divisionPhase;
        if (offset < 0) offset += w;
        divisionPhase = static_cast<int32_t>(PositiveMod(static_cast<int64_t>(divisions - 1) * divisionStep + divisionPhase, w));
    }
    int64_t s = PositiveMod(offset, w);
    if (reverse) s = w - s;
    // With 11 tiles of 64 pixels and s = 56 the rightmost tile starts at 632, and the drawing
    // loops step left from there to -8.
    x = static_cast<int32_t>((tileCount - 2) * static_cast<int64_t>(tileWidth) + s % tileWidth);
    return true;
}

void ScrollLayer::Draw(int32_t position, int use) {
    int32_t x = 0;
    if (!FirstTileX(position, use, x)) return;
    if (!tiles16.pixels || tiles16.count < static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight)) return;
    for (int32_t i = 0; i < tileCount; ++i, x -= tileWidth) Blit16(x, bandY, tileWidth, tileHeight, tileWidth, tiles16.pixels);
}

void ScrollLayer::DrawKeyed(int32_t position, int use) {
    int32_t x = 0;
    if (!FirstTileX(position, use, x)) return;
    if (!tiles8.pixels || tiles8.count < static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight)) return;
    for (int32_t i = 0; i < tileCount; ++i, x -= tileWidth)
        BlitPaletted(x, bandY, tileWidth, tileHeight, tileWidth, tiles8.pixels);
}

// ---- PathLayer -----------------------------------------------------------------------------------

void PathLayer::Setup(const Rect& band, int32_t width, bool reversed, Picture16 pictures, const CourseItem* courseItems,
                      int count, int firstItem, int32_t startPosition) {
    ScrollLayer::Setup(band, width, 1, reversed, pictures);
    items = courseItems;
    itemCount = courseItems && count > 0 ? count : 0;
    grandstandInView = false;
    currentItem = firstItem >= 0 && firstItem < itemCount ? firstItem : -1;
    const int32_t rightEdge = startPosition + width - 1;
    // The guard ends a circular chain after itemCount steps and leaves no current item.
    for (int guard = itemCount; currentItem >= 0 && items[currentItem].position * 10 > rightEdge; --guard)
        currentItem = guard > 0 ? NextItem(currentItem) : -1;
}

int PathLayer::NextItem(int item) const {
    int next = items[item].next;
    return next < itemCount ? next : -1;
}

const uint16_t* PathLayer::PictureOf(int kind, int32_t tilePosition) const {
    int picture = kind == 0 ? GetPathVariant(tilePosition) : kind;
    if (kind < 0 || kind >= kPathPictures) return nullptr;
    const size_t size = static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight);
    if (!tiles16.pixels || tiles16.count < size * (picture + 1)) return nullptr;
    return tiles16.pixels + size * picture;
}

// currentItem moves only forward along the chain between draws, so the position has to fall from
// draw to draw; Setup is what places it anew.
void PathLayer::Draw(int32_t p) {
    grandstandInView = false;
    if (currentItem < 0) return;
    const int32_t w = stripWidth;
    // Items come from the course file: every walk is bounded by the item count, so a chain that
    // runs in a circle ends.
    int guard = itemCount + 1;
    while (currentItem >= 0 && items[currentItem].position * 10 > w + p - 1)
        currentItem = --guard > 0 ? NextItem(currentItem) : -1;
    int item = currentItem;
    int32_t edge = w;
    bool endSeen = false;
    while (item >= 0 && --guard > 0) {
        int32_t start = items[item].position * 10;
        const int kind = items[item].kind;
        if (kind >= 3 && kind <= 5) {
            // Items are visited from higher to lower positions. The closing end, kind 3 or in
            // reverse kind 5, clears the flag, and endSeen keeps items visited after it from
            // setting it again.
            if ((!reverse && kind == 3) || (reverse && kind == 5)) {
                grandstandInView = false;
                endSeen = true;
            } else if (!endSeen) {
                grandstandInView = true;
            }
        }
        // Skips whole tiles left of the view, which keeps the tile grid in step with the item's
        // start. With p = 1000 and 64-pixel tiles, a start of 900 becomes 964 and the first tile
        // is drawn at x = -36.
        if (start + tileWidth - 1 < p) start += (p - start) / tileWidth * tileWidth;
        for (int32_t x = start - p; x < edge; x += tileWidth) {
            const uint16_t* picture = PictureOf(kind, p + x);
            if (picture) Blit16(reverse ? w - tileWidth - x : x, bandY, tileWidth, tileHeight, tileWidth, picture);
        }
        // This item reaches the left border, so nothing further along the chain can show.
        if (start <= p) return;
        edge = start - p;
        item = NextItem(item);
        while (item >= 0 && items[item].position * 10 > start && --guard > 0) item = NextItem(item);
    }
}
