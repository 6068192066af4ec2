// A drawing canvas for the race view's scenery pictures: colours in floating point with coverage,
// smooth noise, soft shapes, and the conversions to the program's formats (16-bit pixels, 8-bit
// indexes of a fixed palette, or 8-bit with a palette of the picture's own).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace scenery {

struct Colour {
    float r = 0, g = 0, b = 0;   // 0-1
};
Colour Rgb(int r, int g, int b);              // 0-255 channels
Colour Mix(Colour a, Colour b, float t);      // t 0: a, 1: b
Colour Scale(Colour c, float f);
Colour FromRgb555(uint16_t c);

// Deterministic hashes and smooth value noise; `period` (cells) makes the noise repeat across x.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Random01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Noise(float x, float y, uint32_t seed, int periodX = 0);
// Sums of octaves of Noise, 0-1; the period applies to the first octave and doubles with each.
float Fbm(float x, float y, uint32_t seed, int octaves, int periodX = 0);

class Canvas {
public:
    Canvas(int32_t w, int32_t h, Colour fill = {}, float alpha = 1);
    int32_t width, height;
    std::vector<Colour> colour;
    std::vector<float> alpha;   // coverage 0-1; keyed and 8-bit pictures leave out what is below 0.5

    Colour& At(int32_t x, int32_t y) { return colour[static_cast<size_t>(y) * width + x]; }
    float& AlphaAt(int32_t x, int32_t y) { return alpha[static_cast<size_t>(y) * width + x]; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Lays a colour over a pixel with coverage a.
    void Blend(int32_t x, int32_t y, Colour c, float a);
    void FillRect(float x, float y, float w, float h, Colour c, float a = 1);
    void FillEllipse(float cx, float cy, float rx, float ry, Colour c, float a = 1);
    // A convex or concave polygon, edges antialiased by 4 x 4 samples.
    void FillPolygon(const std::vector<float>& xy, Colour c, float a = 1);
    void Line(float x0, float y0, float x1, float y1, float width, Colour c, float a = 1);
    // Every pixel through a function of its place and present colour.
    void Shade(const std::function<Colour(int32_t x, int32_t y, Colour c)>& f);
    // Takes w x h from (sx, sy), mirrored left to right when asked.
    Canvas Crop(int32_t sx, int32_t sy, int32_t w, int32_t h, bool mirror = false) const;
    Canvas Mirrored() const;
};

// 16-bit pixels (5 bits a channel) with an ordered dither; keyed pictures give 0 where the
// coverage is below one half, and no opaque pixel is one of the program's key colours (0, pure
// green 0x03E0, magenta 0x7C1F).
std::vector<uint16_t> ToRgb555(const Canvas& c, bool keyed);
// Indexes of a fixed palette: every opaque pixel takes the nearest colour among indexes
// [first, last]; index 0 where the coverage is below one half (when `keyed`).
std::vector<uint8_t> ToFixedPalette(const Canvas& c, const uint16_t* palette, int first, int last, bool keyed);
// 8-bit pixels and a palette of the picture's own (index 0 transparent and black, at most 255
// colours, chosen by median cut).
void ToOwnPalette(const Canvas& c, bool keyed, std::vector<uint8_t>& pixels, std::vector<uint16_t>& palette);

void AppendLittle16(std::vector<uint8_t>& out, const std::vector<uint16_t>& values);

}  // namespace scenery
