// Plain shapes for the drawn pictures.
#include "tools/picture_shapes.h"

#include <algorithm>

namespace picture_tool {

// Each channel is worked out alone and rounded down: 31 and 0 at 50 percent give 1550 / 100 = 15.
// A percentage outside 0-100 ends at a or b, and bit 15 is dropped from the result.
uint16_t MixColours(uint16_t a, uint16_t b, int percentOfB) {
    percentOfB = std::clamp(percentOfB, 0, 100);
    auto part = [&](int shift) {
        const int x = (a >> shift) & 31, y = (b >> shift) & 31;
        return (x * (100 - percentOfB) + y * percentOfB) / 100;
    };
    return static_cast<uint16_t>((part(10) << 10) | (part(5) << 5) | part(0));
}

// Distinct numbers stay distinct, as each step can be undone in wrapping 32-bit arithmetic; 0
// stays 0.
uint32_t Scatter(uint32_t n) {
    n ^= n >> 16;
    n *= 0x7FEB352Du;
    n ^= n >> 15;
    n *= 0x846CA68Bu;
    return n ^ (n >> 16);
}

void Fill(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
    for (int32_t j = std::max(0, y); j < std::min(p.height, y + h); ++j)
        for (int32_t i = std::max(0, x); i < std::min(p.width, x + w); ++i) p.At(i, j) = c;
}

void Ellipse(Picture& p, double cx, double cy, double rx, double ry, uint16_t c) {
    if (rx <= 0 || ry <= 0) return;
    // The casts cut towards zero, so the extra pixel on each side keeps the rim inside the box;
    // Fill clips whatever leaves the picture.
    for (int32_t y = static_cast<int32_t>(cy - ry) - 1; y <= static_cast<int32_t>(cy + ry) + 1; ++y) {
        for (int32_t x = static_cast<int32_t>(cx - rx) - 1; x <= static_cast<int32_t>(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Fill(p, x, y, 1, 1, c);
        }
    }
}

}  // namespace picture_tool
