// The scenery canvas: colours, noise, shapes and the conversions to the program's pixel formats.
#include "tools/scenery_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>

namespace scenery {

// Paints in floating point on a canvas of colour and coverage, then turns the result into 15-bit
// pixels or palette indices. Rectangles, ellipses and polygons work out how much of each pixel
// they cover and pass it to Blend, which updates colour and alpha together; lines are drawn as
// polygons. Hash feeds Random01, Noise and Fbm, so the same seeds give the same texture on every
// run. The conversions come last: they dither each channel to 0-31 and, when keyed, treat pixels
// with alpha below 0.5 as clear.
Colour Rgb(int r, int g, int b) { return Colour{r / 255.0f, g / 255.0f, b / 255.0f}; }

Colour Mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Does not clamp, so a factor above 1 can push a channel past 1; Quantise brings it back into
// range.
Colour Scale(Colour c, float f) { return Colour{c.r * f, c.g * f, c.b * f}; }

Colour FromRgb555(uint16_t c) {
    return Colour{((c >> 10) & 31) / 31.0f, ((c >> 5) & 31) / 31.0f, (c & 31) / 31.0f};
}

// Relies on unsigned wrap-around. The constants added to b and c keep a zero there from dropping
// its term.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.
float Random01(uint32_t a, uint32_t b, uint32_t c) { return (Hash(a, b, c) & 0xFFFFFF) / 16777216.0f; }

// Blends the random values of the four surrounding lattice points. The smoothstep weights flatten
// the slope at each lattice point, so cell borders don't show as creases.
float Noise(float x, float y, uint32_t seed, int periodX) {
    const float fx = std::floor(x), fy = std::floor(y);
    int32_t x0 = static_cast<int32_t>(fx), y0 = static_cast<int32_t>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto cell = [&](int32_t cx, int32_t cy) {
        // The second modulo brings negative cells into range: with a period of 4, cell -1 becomes
        // 3. Cell 4 becomes 0, which makes the left and right edges join.
        if (periodX > 0) cx = ((cx % periodX) + periodX) % periodX;
        return Random01(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), seed);
    };
    const float a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sums octaves of halving strength and divides by the total weight, which keeps the result in the
// range of Noise. At least one octave is needed, or the division is by zero.
float Fbm(float x, float y, uint32_t seed, int octaves, int periodX) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(x, y, seed + static_cast<uint32_t>(o) * 1013, periodX);
        weight += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
        // The period doubles along with x, so each finer octave still repeats over the same width
        // of the picture.
        periodX *= 2;
    }
    return sum / weight;
}

Canvas::Canvas(int32_t w, int32_t h, Colour fill, float a)
    : width(w), height(h), colour(static_cast<size_t>(w) * h, fill), alpha(static_cast<size_t>(w) * h, a) {}

void Canvas::Blend(int32_t x, int32_t y, Colour c, float a) {
    if (!Inside(x, y) || a <= 0) return;
    a = std::min(a, 1.0f);
    Colour& dst = At(x, y);
    float& da = AlphaAt(x, y);
    // A pixel that is still clear takes the colour outright; otherwise the fill colour hidden
    // under it would tint soft edges.
    dst = Mix(dst, c, da > 0 ? a : 1.0f);
    // Coverage builds up without passing 1: 0.5 over 0.5 gives 0.75.
    da = da + a * (1 - da);
}

void Canvas::FillRect(float x, float y, float w, float h, Colour c, float a) {
    const int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
    const int32_t x1 = static_cast<int32_t>(std::ceil(x + w)), y1 = static_cast<int32_t>(std::ceil(y + h));
    for (int32_t j = std::max(0, y0); j < std::min(height, y1); ++j)
        for (int32_t i = std::max(0, x0); i < std::min(width, x1); ++i) {
            // The overlap of the pixel with the rectangle gives its strength: from x = 1.25 with
            // width 1.5, pixels 1 and 2 each get 0.75.
            const float cx = std::min<float>(i + 1, x + w) - std::max<float>(i, x);
            const float cy = std::min<float>(j + 1, y + h) - std::max<float>(j, y);
            Blend(i, j, c, a * std::clamp(cx, 0.0f, 1.0f) * std::clamp(cy, 0.0f, 1.0f));
        }
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Colour c, float a) {
    if (rx <= 0 || ry <= 0) return;
    const int32_t x0 = static_cast<int32_t>(std::floor(cx - rx)) - 1, x1 = static_cast<int32_t>(std::ceil(cx + rx)) + 1;
    const int32_t y0 = static_cast<int32_t>(std::floor(cy - ry)) - 1, y1 = static_cast<int32_t>(std::ceil(cy + ry)) + 1;
    for (int32_t j = std::max(0, y0); j < std::min(height, y1); ++j)
        for (int32_t i = std::max(0, x0); i < std::min(width, x1); ++i) {
            const float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float edge = std::min(rx, ry);
            // Scaling by the shorter radius turns the relative distance into roughly pixels,
            // giving a soft rim that is half covered where d is 1.
            Blend(i, j, c, a * std::clamp((1 - d) * edge + 0.5f, 0.0f, 1.0f));
        }
}

// Takes x, y pairs and closes the outline itself. Where the outline crosses itself, the even-odd
// rule decides what is inside.
void Canvas::FillPolygon(const std::vector<float>& xy, Colour c, float a) {
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    auto inside = [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // The two comparisons differ only when the edge crosses this height, so level edges
            // are skipped and the division can't be by zero. A corner shared by two edges is not
            // counted twice.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    for (int32_t j = std::max(0, static_cast<int32_t>(minY)); j <= std::min(height - 1, static_cast<int32_t>(maxY)); ++j)
        for (int32_t i = std::max(0, static_cast<int32_t>(minX)); i <= std::min(width - 1, static_cast<int32_t>(maxX)); ++i) {
            // Sixteen sample points per pixel smooth the edge: 8 hits give half of a.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(i + (sx + 0.5f) / 4, j + (sy + 0.5f) / 4) ? 1 : 0;
            if (hits) Blend(i, j, c, a * hits / 16.0f);
        }
}

// Builds a rectangle reaching w / 2 to each side, with square ends that stop at the end points. A
// line of no length has no direction and draws nothing.
void Canvas::Line(float x0, float y0, float x1, float y1, float w, Colour c, float a) {
    const float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return;
    const float nx = -dy / length * w / 2, ny = dx / length * w / 2;
    FillPolygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, c, a);
}

// Changes colour only; alpha stays as it was, so clear pixels remain clear.
void Canvas::Shade(const std::function<Colour(int32_t, int32_t, Colour)>& f) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) At(x, y) = f(x, y, At(x, y));
}

// The area may reach beyond the canvas; those pixels stay clear. Mirroring flips within the area,
// so with w = 4 output column 0 reads column sx + 3.
Canvas Canvas::Crop(int32_t sx, int32_t sy, int32_t w, int32_t h, bool mirror) const {
    Canvas out(w, h, Colour{}, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t fx = sx + (mirror ? w - 1 - x : x), fy = sy + y;
            if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
            const size_t from = static_cast<size_t>(fy) * width + fx, to = static_cast<size_t>(y) * w + x;
            out.colour[to] = colour[from];
            out.alpha[to] = alpha[from];
        }
    return out;
}

Canvas Canvas::Mirrored() const { return Crop(0, 0, width, height, true); }

namespace {

constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int Quantise(float v, int32_t x, int32_t y) {
    // The offset stays under half a step even before the 0.9. A value exactly on a step therefore
    // keeps it everywhere, while 15.5 steps gives 15 on half the pixels and 16 on the others.
    const float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
    return std::clamp(static_cast<int>(std::floor(v * 31 + 0.5f + d * 0.9f)), 0, 31);
}

// Each channel must already be 0-31, or it spills into its neighbour.
uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

// Keeps an opaque pixel off the colours the program treats as see-through.
uint16_t AvoidKeys(uint16_t c) {
    // Each reserved value moves by a single step per channel, too little to notice.
    if (c == 0) return 0x0421;
    if (c == 0x03E0) return 0x03E1;
    if (c == 0x7C1F) return 0x7C1E;
    return c;
}

// A squared distance weighted toward green; it is only compared, so no root is needed.
int Distance(uint16_t a, uint16_t b) {
    const int dr = ((a >> 10) & 31) - ((b >> 10) & 31), dg = ((a >> 5) & 31) - ((b >> 5) & 31), db = (a & 31) - (b & 31);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

// With keyed set, 0 marks clear pixels alone, because AvoidKeys moves opaque black to 0x0421.
// Without it alpha is ignored.
std::vector<uint16_t> ToRgb555(const Canvas& c, bool keyed) {
    std::vector<uint16_t> out(c.colour.size());
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const size_t i = static_cast<size_t>(y) * c.width + x;
            if (keyed && c.alpha[i] < 0.5f) {
                out[i] = 0;
                continue;
            }
            const Colour k = c.colour[i];
            // Green and blue read the dither pattern one pixel off, so the three channels don't
            // all step at the same place.
            out[i] = AvoidKeys(Pack(Quantise(k.r, x, y), Quantise(k.g, x + 1, y), Quantise(k.b, x, y + 1)));
        }
    return out;
}

// Searches entries first to last, both included, which must fit in a byte. Clear pixels keep index
// 0, so a keyed caller needs first above 0 to tell them from drawn ones.
std::vector<uint8_t> ToFixedPalette(const Canvas& c, const uint16_t* palette, int first, int last, bool keyed) {
    std::vector<uint8_t> out(c.colour.size(), 0);
    // Remembers the answer for each 15-bit colour, so the palette is searched once per distinct
    // colour.
    std::map<uint16_t, uint8_t> nearest;
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const size_t i = static_cast<size_t>(y) * c.width + x;
            if (keyed && c.alpha[i] < 0.5f) continue;
            const Colour k = c.colour[i];
            const uint16_t want = Pack(Quantise(k.r, x, y), Quantise(k.g, x + 1, y), Quantise(k.b, x, y + 1));
            auto found = nearest.find(want);
            if (found == nearest.end()) {
                int best = first, bestDistance = 1 << 30;
                for (int p = first; p <= last; ++p) {
                    if (palette[p] == 0) continue;   // an unused entry of the table
                    const int d = Distance(want, palette[p]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = p;
                    }
                }
                found = nearest.emplace(want, static_cast<uint8_t>(best)).first;
            }
            out[i] = found->second;
        }
    return out;
}

// Index 0 is left for clear pixels, and the boxes take indices 1 to 255.
void ToOwnPalette(const Canvas& c, bool keyed, std::vector<uint8_t>& pixels, std::vector<uint16_t>& palette) {
    std::vector<uint16_t> rgb = ToRgb555(c, keyed);
    std::map<uint16_t, uint32_t> counts;
    for (size_t i = 0; i < rgb.size(); ++i)
        if (!(keyed && c.alpha[i] < 0.5f)) ++counts[rgb[i]];
    // Median cut over the distinct colours, weighted by their counts, into at most 255 boxes.
    struct Box {
        std::vector<std::pair<uint16_t, uint32_t>> colours;
    };
    std::vector<Box> boxes(1);
    for (auto& kv : counts) boxes[0].colours.push_back(kv);
    auto channel = [](uint16_t v, int ch) { return (v >> (10 - 5 * ch)) & 31; };
    while (boxes.size() < 255) {
        // Split the box with the widest channel range.
        int bestBox = -1, bestChannel = 0, bestRange = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].colours.size() < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 31, hi = 0;
                for (auto& kv : boxes[b].colours) {
                    lo = std::min(lo, channel(kv.first, ch));
                    hi = std::max(hi, channel(kv.first, ch));
                }
                if (hi - lo > bestRange) {
                    bestRange = hi - lo;
                    bestBox = static_cast<int>(b);
                    bestChannel = ch;
                }
            }
        }
        // No box holds two colours any more, so each colour has its own entry and is kept exactly.
        if (bestBox < 0) break;
        auto& list = boxes[bestBox].colours;
        std::sort(list.begin(), list.end(), [&](auto& a, auto& b) {
            // Ties fall back to the colour value, which makes the order, and so the palette,
            // repeatable.
            return channel(a.first, bestChannel) != channel(b.first, bestChannel)
                       ? channel(a.first, bestChannel) < channel(b.first, bestChannel)
                       : a.first < b.first;
        });
        uint64_t total = 0, half = 0;
        for (auto& kv : list) total += kv.second;
        size_t cut = 0;
        while (cut + 1 < list.size() && (half += list[cut].second) * 2 < total) ++cut;
        // Leaves at least one colour on both sides: counts 5, 1, 1, 1 cut after the first, and 1,
        // 1, 1, 5 before the last.
        cut = std::max<size_t>(1, std::min(cut + 1, list.size() - 1));
        Box upper;
        upper.colours.assign(list.begin() + static_cast<ptrdiff_t>(cut), list.end());
        list.resize(cut);
        // Must come after the last use of list, since growing the vector can move the boxes it
        // refers to.
        boxes.push_back(std::move(upper));
    }
    palette.assign(256, 0);
    std::map<uint16_t, uint8_t> indexOf;
    for (size_t b = 0; b < boxes.size(); ++b) {
        uint64_t sum[3] = {}, weight = 0;
        for (auto& kv : boxes[b].colours) {
            for (int ch = 0; ch < 3; ++ch) sum[ch] += static_cast<uint64_t>(channel(kv.first, ch)) * kv.second;
            weight += kv.second;
        }
        // Adding half the weight rounds to nearest: one pixel at 10 and three at 13 give 51 / 4 =
        // 12. A canvas with no opaque pixels leaves one empty box, hence the test for zero weight.
        uint16_t mean = weight ? Pack(static_cast<int>((sum[0] + weight / 2) / weight), static_cast<int>((sum[1] + weight / 2) / weight),
                                      static_cast<int>((sum[2] + weight / 2) / weight))
                               : 0;
        // An average can land on a reserved colour even when none of its members is one.
        palette[b + 1] = AvoidKeys(mean);
        for (auto& kv : boxes[b].colours) indexOf[kv.first] = static_cast<uint8_t>(b + 1);
    }
    pixels.assign(rgb.size(), 0);
    for (size_t i = 0; i < rgb.size(); ++i)
        if (!(keyed && c.alpha[i] < 0.5f)) pixels[i] = indexOf[rgb[i]];
}

// Adds to the end of out, low byte first whatever the machine's byte order: 0x7C1E becomes 1E 7C.
void AppendLittle16(std::vector<uint8_t>& out, const std::vector<uint16_t>& values) {
    for (uint16_t v : values) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
}

}  // namespace scenery
