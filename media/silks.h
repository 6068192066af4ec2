// An owner's racing silks as a picture: the six silks values, the palette of 13 colours, the layer
// pictures of the patterns, and the 80 x 80 composition drawn on a panel.
#pragma once

#include <cstdint>

class Panel;

constexpr uint32_t kSilksPatternCount = 21;      // 0 none
constexpr uint32_t kSilksSubPatternCount = 20;   // 0 none
constexpr uint32_t kSilksColourCount = 13;
constexpr int32_t kSilksSide = 80;

// Layer pixels: 0x7FFF takes the layer's colour, 0x7C1F is see-through; all others are kept.
constexpr uint16_t kSilksPaintPixel = 0x7FFF;
constexpr uint16_t kSilksClearPixel = 0x7C1F;

// The six silks values of an owner.
struct SilksValues {
    uint32_t pattern = 0;      // 0-20
    uint32_t subPattern = 0;   // 0-19, the second pattern
    uint32_t colour1 = 0;      // of the pattern
    uint32_t colour2 = 0;      // of the second pattern
    uint32_t colour3 = 0;      // of the first base layer
    uint32_t colour4 = 0;      // of the second base layer
};
SilksValues ReadOwnerSilks(uint32_t owner);
void WriteOwnerSilks(uint32_t owner, const SilksValues& silks);

// The RGB555 value of a palette index; an index outside the palette takes colour 0.
uint16_t GetSilksColour(uint32_t index);
// The layer picture of a pattern or second pattern; -1 outside its table.
int32_t GetSilksPatternPicture(uint32_t pattern);
int32_t GetSilksSubPatternPicture(uint32_t subPattern);

// Recolours one layer in place: see-through pixels become 0, paint pixels the colour.
void ColourSilksPart(uint16_t* pixels, uint32_t count, uint16_t colour);

// Draws the owner's silks, 80 x 80, at (x, y) on the panel, with 0 pixels left out.
void ComposeSilks(Panel& panel, uint32_t owner, int32_t x, int32_t y);
