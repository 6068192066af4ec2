// The race view's scrolling scenery strips: a layer tiles one picture across its band of the back
// buffer at a position scaled by its speed; the path layer draws the distance strip of camera
// mode 1 from the course's chain of path items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/geometry.h"
#include "framework/surface.h"

// Pixels of a picture the view holds, with their count, so that nothing is read past them.
struct Picture16 {
    const uint16_t* pixels = nullptr;
    size_t count = 0;   // pixels
};
struct Picture8 {
    const uint8_t* pixels = nullptr;
    size_t count = 0;   // bytes
};

class ScrollLayer : public Surface16 {
public:
    // `band` is {x, y, tile width, tile height} (0 counts as 1); the layer draws into the back
    // buffer clipped to (x, y, W, tile height). Tiles are 16-bit for Draw, 8-bit for DrawKeyed.
    void Setup(const Rect& band, int32_t stripWidth, int32_t speed, bool reverse, Picture16 tiles16,
               Picture8 tiles8 = {});
    // Divides the layer's advance into a / b steps (slow motion): speed / D per unit, the rest
    // running on by itself from draw to draw. Nothing for a rate below one step.
    void SetRunningRate(int32_t a, int32_t b);
    // Draws the layer for a position; `use` 0 draws the last position again.
    void Draw(int32_t position, int use = 1);
    // The same with 8-bit tiles through the surface's palette, index 0 transparent.
    void DrawKeyed(int32_t position, int use = 1);
    // Moves the band to another row of the screen (the distance inset slides in from the top).
    void MoveBand(int32_t y);

    int32_t stripWidth = 0;
    int32_t tileCount = 0;
    int32_t speed = 0;
    int32_t lastPosition = 0;
    int32_t divisions = 0, divisionStep = 0, divisionPhase = 0;
    bool reverse = false;
    int32_t bandX = 0, bandY = 0;
    int32_t tileWidth = 1, tileHeight = 1;
    Picture16 tiles16;
    Picture8 tiles8;

private:
    // The x of the rightmost tile for a position (steps 1-4 of a draw), or false when the layer
    // cannot draw.
    bool FirstTileX(int32_t position, int use, int32_t& x);
};

// One run of the path strip (the course geometry's item): from `position` metres it reaches to the
// start of the item drawn before it. Kinds: 0 an ordinary run whose picture changes every 50 m,
// 1-5 one picture each; 3-5 are the grandstand (4 its middle, 3 and 5 its ends). `next` ends the
// chain at 255 or an index past the items.
struct CourseItem {
    int16_t position = 0;
    uint8_t kind = 0;
    uint8_t next = 255;
};
inline constexpr int kPathPictures = 6;   // 16-bit pictures of the tile size, one after the other

class PathLayer : public ScrollLayer {
public:
    // `pictures` holds the six path pictures; the layer walks `items` (count entries) from
    // `firstItem` forward to the first item whose position x 10 is not beyond start + W - 1.
    void Setup(const Rect& band, int32_t stripWidth, bool reverse, Picture16 pictures, const CourseItem* items,
               int itemCount, int firstItem, int32_t startPosition);
    // Draws the strip for a position; sets the grandstand flag while a grandstand is in view.
    void Draw(int32_t position);

    const CourseItem* items = nullptr;
    int itemCount = 0;
    int currentItem = -1;   // -1: none
    bool grandstandInView = false;

private:
    int NextItem(int item) const;
    // The path picture of a kind at an absolute tile position; null when there is none.
    const uint16_t* PictureOf(int kind, int32_t tilePosition) const;
};

// The kind-0 picture (0-2) of every 50 m of the path strip.
int GetPathVariant(int32_t tilePosition);
