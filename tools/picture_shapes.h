// The plain shapes the drawn pictures (ranch set-up, race day, scenes) are made of, clipped to the
// picture.
#pragma once

#include <cstdint>

#include "tools/picture_writer.h"

namespace picture_tool {

// A colour of five bits a channel.
constexpr uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }
// The colour percentOfB (0-100) of the way from a to b, per channel.
uint16_t MixColours(uint16_t a, uint16_t b, int percentOfB);
// A small fixed scatter of a number, for grass, blossoms and stars: the same picture on every build.
uint32_t Scatter(uint32_t n);
// A filled rectangle.
void Fill(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c);
// A filled ellipse about (cx, cy); nothing for a radius of 0 or less.
void Ellipse(Picture& p, double cx, double cy, double rx, double ry, uint16_t c);

}  // namespace picture_tool
