// The silks composition: two base layers and up to two pattern layers, recoloured from the
// palette and drawn one over another.
#include "media/silks.h"

#include "database/entities/owner.h"
#include "database/storage/static_objects.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kPalette[kSilksColourCount] = {
    0x739C, 0x7B5C, 0x7C00, 0x7FA3, 0x2340, 0x4B5E, 0x153D, 0x51DC, 0x2890, 0x6154, 0x520A, 0x5294, 0x2529,
};
constexpr int32_t kPatternPictures[kSilksPatternCount] = {
    1947, 1958, 1959, 1966, 1955, 1954, 1965, 1953, 1956, 1957, 1967,
    1952, 1950, 1951, 1948, 1949, 1960, 1961, 1962, 1963, 1964,
};
constexpr int32_t kSubPatternPictures[kSilksSubPatternCount] = {
    1968, 1977, 1978, 1985, 1976, 1975, 1984, 1974, 1986, 1987,
    1973, 1971, 1972, 1969, 1970, 1979, 1980, 1981, 1982, 1983,
};
constexpr uint32_t kLayerPixels = kSilksSide * kSilksSide;
constexpr uint32_t kLayerCount = 4;

// One layer to draw: its picture (-1 for none) and its colour.
struct Layer {
    int32_t picture;
    uint16_t colour;
};

// The layers in drawing order: the two bases, then the patterns that are chosen. A pattern
// outside its table (a record from another player's file) draws no layer.
uint32_t ListLayers(uint32_t owner, Layer (&layers)[kLayerCount]) {
    const SilksValues s = ReadOwnerSilks(owner);
    uint32_t n = 0;
    layers[n++] = Layer{kPatternPictures[0], GetSilksColour(s.colour3)};
    layers[n++] = Layer{kSubPatternPictures[0], GetSilksColour(s.colour4)};
    if (s.pattern != 0) {
        const int32_t picture = GetSilksPatternPicture(s.pattern);
        if (picture >= 0) layers[n++] = Layer{picture, GetSilksColour(s.colour1)};
    }
    if (s.subPattern != 0) {
        const int32_t picture = GetSilksSubPatternPicture(s.subPattern);
        if (picture >= 0) layers[n++] = Layer{picture, GetSilksColour(s.colour2)};
    }
    return n;
}

// The picture's pixels when it is a whole 80 x 80 layer; null otherwise (a damaged or missing
// picture draws nothing rather than being read past its end).
const uint16_t* LayerPixels(int32_t picture) {
    CachedPicture* cached = g_PackPictureCache.FetchPicture(picture);
    if (cached == nullptr || cached->width != kSilksSide || cached->height != kSilksSide) return nullptr;
    return reinterpret_cast<const uint16_t*>(cached->pixels);
}

// Without the layer buffer: each layer is recoloured a row at a time straight from its picture.
void DrawLayersByRows(Panel& panel, const Layer* layers, uint32_t count, int32_t x, int32_t y) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t* source = LayerPixels(layers[i].picture);
        if (source == nullptr) continue;
        uint16_t row[kSilksSide];
        for (int32_t r = 0; r < kSilksSide; ++r) {
            for (int32_t c = 0; c < kSilksSide; ++c) row[c] = source[r * kSilksSide + c];
            ColourSilksPart(row, kSilksSide, layers[i].colour);
            panel.BlitImage(x, y + r, kSilksSide, 1, kRasterCopyNonZero, row, 0);
        }
    }
}

}  // namespace

SilksValues ReadOwnerSilks(uint32_t owner) {
    SilksValues s;
    s.pattern = GetOwnerSilksPattern(owner);
    s.subPattern = GetOwnerSilksSubPattern(owner);
    s.colour1 = GetOwnerSilksColour1(owner);
    s.colour2 = GetOwnerSilksColour2(owner);
    s.colour3 = GetOwnerSilksColour3(owner);
    s.colour4 = GetOwnerSilksColour4(owner);
    return s;
}

void WriteOwnerSilks(uint32_t owner, const SilksValues& s) {
    SetOwnerSilksPattern(owner, s.pattern);
    SetOwnerSilksSubPattern(owner, s.subPattern);
    SetOwnerSilksColour1(owner, s.colour1);
    SetOwnerSilksColour2(owner, s.colour2);
    SetOwnerSilksColour3(owner, s.colour3);
    SetOwnerSilksColour4(owner, s.colour4);
}

uint16_t GetSilksColour(uint32_t index) { return kPalette[index < kSilksColourCount ? index : 0]; }

int32_t GetSilksPatternPicture(uint32_t pattern) {
    return pattern < kSilksPatternCount ? kPatternPictures[pattern] : -1;
}

int32_t GetSilksSubPatternPicture(uint32_t subPattern) {
    return subPattern < kSilksSubPatternCount ? kSubPatternPictures[subPattern] : -1;
}

void ColourSilksPart(uint16_t* pixels, uint32_t count, uint16_t colour) {
    for (uint32_t i = 0; i < count; ++i) {
        if (pixels[i] == kSilksClearPixel) {
            pixels[i] = 0;
        } else if (pixels[i] == kSilksPaintPixel) {
            pixels[i] = colour;
        }
    }
}

void ComposeSilks(Panel& panel, uint32_t owner, int32_t x, int32_t y) {
    Layer layers[kLayerCount];
    const uint32_t count = ListLayers(owner, layers);
    ScopedUpdateHold hold;
    auto* buffer = static_cast<uint16_t*>(g_WorkHeap.Alloc(kLayerCount * kLayerPixels * sizeof(uint16_t)));
    if (buffer == nullptr) {
        DrawLayersByRows(panel, layers, count, x, y);
        return;
    }
    bool filled[kLayerCount] = {};
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t* layer = buffer + i * kLayerPixels;
        const uint16_t* source = LayerPixels(layers[i].picture);
        if (source == nullptr) continue;
        for (uint32_t p = 0; p < kLayerPixels; ++p) layer[p] = source[p];
        ColourSilksPart(layer, kLayerPixels, layers[i].colour);
        filled[i] = true;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (filled[i]) panel.BlitImage(x, y, kSilksSide, kSilksSide, kRasterCopyNonZero, buffer + i * kLayerPixels, 0);
    }
    g_WorkHeap.Free(buffer);
}
