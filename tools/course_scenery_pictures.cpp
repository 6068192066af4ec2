// The course scenery pictures: every picture is drawn from the race's scene (sky, distant land,
// rails, turf and dirt, grandstands, the bend of the corner view) on a floating-point canvas and
// put into the program's format at the end.
#include "tools/course_scenery_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "race/corner_path.h"
#include "race/course_scenery.h"
#include "race/race_view_palettes.h"
#include "race/winner_picture.h"
#include "tools/scenery_canvas.h"
#include "tools/text_painter.h"

namespace tools {

namespace {

using namespace scenery;
using picture_tool::TextFace;
using picture_tool::Utf8Literal;

// ---- Output formats -----------------------------------------------------------------------------

std::vector<uint8_t> Bytes16(const Canvas& c, bool keyed) {
    std::vector<uint8_t> out;
    AppendLittle16(out, ToRgb555(c, keyed));
    return out;
}

std::vector<uint8_t> BytesFixed(const Canvas& c, int paletteId, bool keyed) {
    return ToFixedPalette(c, GetRaceViewPalette(paletteId), 1, 255, keyed);
}

// 8-bit pixels followed by the picture's own 256 colours.
std::vector<uint8_t> BytesOwn(const Canvas& c, bool keyed) {
    std::vector<uint8_t> pixels;
    std::vector<uint16_t> palette;
    ToOwnPalette(c, keyed, pixels, palette);
    AppendLittle16(pixels, palette);
    return pixels;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

// Text drawn onto a canvas through a coverage mask.
void Text(Canvas& c, const std::string& utf8, int size, Colour colour, float x, float y, TextFace face = TextFace::Gothic) {
    std::vector<uint8_t> mask(static_cast<size_t>(c.width) * c.height, 0);
    picture_tool::RenderTextMask(mask.data(), c.width, c.height, utf8, face, size, static_cast<int32_t>(x), static_cast<int32_t>(y));
    for (int32_t j = 0; j < c.height; ++j)
        for (int32_t i = 0; i < c.width; ++i)
            if (uint8_t m = mask[static_cast<size_t>(j) * c.width + i]) c.Blend(i, j, colour, m / 255.0f);
}

float TextWidth(const std::string& utf8, int size) { return static_cast<float>(picture_tool::MeasureText(utf8, TextFace::Gothic, size)); }

// ---- The scene's colours ------------------------------------------------------------------------

// Going 0-2: firm, good, soft. Turf darkens and dirt darkens and shines as the ground gets wet.
Colour Turf(int going, float light) {
    const Colour firm = Rgb(92, 158, 64), soft = Rgb(58, 116, 52);
    return Scale(Mix(firm, soft, going / 2.0f), 0.78f + 0.36f * light);
}
Colour Dirt(int going, float light) {
    const Colour dry = Rgb(176, 138, 96), wet = Rgb(110, 82, 60);
    return Scale(Mix(dry, wet, going / 2.0f), 0.8f + 0.34f * light);
}
Colour Grass(float light) { return Scale(Rgb(84, 140, 62), 0.75f + 0.4f * light); }
Colour Rail() { return Rgb(246, 246, 240); }

struct SkyLook {
    Colour top, horizon, cloud;
    float cover;   // share of the sky under cloud
};
// Weather 0-2 (from the going) and a look of the place (0 home, 1 warm, 2 vivid, 3 pale, 4 evening).
SkyLook Sky(int weather, int look) {
    SkyLook s{Rgb(86, 146, 214), Rgb(190, 218, 238), Rgb(250, 250, 252), 0.22f};
    if (look == 1) s = SkyLook{Rgb(98, 150, 206), Rgb(222, 218, 206), Rgb(252, 246, 236), 0.2f};
    if (look == 2) s = SkyLook{Rgb(46, 112, 210), Rgb(170, 206, 240), Rgb(250, 250, 252), 0.16f};
    if (look == 3) s = SkyLook{Rgb(128, 168, 210), Rgb(212, 226, 236), Rgb(244, 246, 248), 0.3f};
    if (look == 4) s = SkyLook{Rgb(70, 92, 160), Rgb(246, 186, 128), Rgb(250, 214, 190), 0.25f};
    if (weather >= 1) {
        s.top = Mix(s.top, Rgb(150, 164, 182), 0.35f);
        s.horizon = Mix(s.horizon, Rgb(214, 218, 222), 0.4f);
        s.cover += 0.22f;
    }
    if (weather >= 2) {
        s.top = Mix(s.top, Rgb(118, 124, 134), 0.7f);
        s.horizon = Mix(s.horizon, Rgb(176, 180, 186), 0.7f);
        s.cloud = Rgb(196, 198, 204);
        s.cover += 0.32f;
    }
    return s;
}

// A sky of w x h whose horizon lies at row h; repeats across every `period` pixels (0: never).
void PaintSky(Canvas& c, int32_t h, const SkyLook& look, uint32_t seed, int32_t period) {
    const int cells = period > 0 ? period / 40 : 0;
    for (int32_t y = 0; y < std::min(h, c.height); ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const float t = static_cast<float>(y) / std::max(1, h - 1);
            Colour sky = Mix(look.top, look.horizon, std::pow(t, 1.6f));
            // Clouds: soft noise, flattened near the horizon.
            const float n = Fbm(x / 40.0f, y / (16.0f + 10 * t), seed, 4, cells);
            const float cloud = std::clamp((n - (1 - look.cover)) * 3.0f, 0.0f, 1.0f);
            const Colour shaded = Mix(look.cloud, Scale(look.cloud, 0.82f), std::clamp(Fbm(x / 14.0f, y / 9.0f, seed + 7, 2, cells * 3) * 1.2f - 0.2f, 0.0f, 1.0f));
            c.At(x, y) = Mix(sky, shaded, cloud * (0.55f + 0.45f * (1 - t)));
            c.AlphaAt(x, y) = 1;
        }
}

// A line of land against the sky: hills, trees or buildings; `ground` the colour at its foot.
float Ridge(float x, uint32_t seed, int32_t period, float scale) {
    const int cells = period > 0 ? std::max(1, static_cast<int>(period / scale)) : 0;
    return Fbm(x / scale, 0.5f, seed, 4, cells);
}

// ---- Entry styles -----------------------------------------------------------------------------------

// The going index (0-2) of entries in runs of three.
int GoingOf(int32_t entry, int32_t base) { return std::clamp(entry - base, 0, 2); }

// ---- Backdrops: the sky tile, the distant band, the rail, the rail tile -----------------------------

std::vector<uint8_t> SkyTile(int32_t entry) {
    const int32_t base = entry >= 217 ? 217 : 205 + (entry - 205) / 3 * 3;
    const int look = base == 205 ? 1 : base == 208 ? 2 : base == 211 ? 3 : base == 217 ? 4 : 0;
    Canvas c(kSkyTileWidth, kSkyTileHeight);
    PaintSky(c, kSkyTileHeight + 20, Sky(GoingOf(entry, base), look), Hash(entry), kSkyTileWidth);
    return Bytes16(c, false);
}

// The land on the far strip, 800 x 35 through the scenery palette: the top stays clear for the sky.
std::vector<uint8_t> BandA(int32_t entry) {
    const int style = entry - 256;
    Canvas c(kBandWidth, kBandHeight, Colour{}, 0);
    const uint32_t seed = Hash(entry, 11);
    const Colour hills = Rgb(96, 128, 116), far = Rgb(128, 156, 150), trees = Rgb(44, 92, 48);
    for (int32_t x = 0; x < c.width; ++x) {
        // A far range of hills or mountains, then the nearer tree line.
        const float farTop = (style == 2 ? 2 : 10) + (style == 2 ? 20 : 12) * (1 - Ridge(x, seed, 800, style == 2 ? 90 : 160));
        const float treeTop = 20 + 8 * (1 - Ridge(x, seed + 1, 800, 18)) + (style == 5 ? 4 * std::sin(x / 40.0f) : 0);
        for (int32_t y = 0; y < c.height; ++y) {
            if (y >= farTop) c.Blend(x, y, Mix(far, hills, (y - farTop) / 14.0f), std::clamp(y - farTop + 1, 0.0f, 1.0f));
            if (y >= treeTop) c.Blend(x, y, Scale(trees, 0.8f + 0.4f * Noise(x / 3.0f, y / 3.0f, seed + 2, 800 / 3)), 1);
        }
    }
    // Buildings, roofs of grandstands or poplars by the style of the place.
    for (int i = 0; i < 14; ++i) {
        const float x = 800.0f * i / 14 + 40 * Random01(seed, i), w = 14 + 30 * Random01(seed, i, 1);
        const float h = 6 + 12 * Random01(seed, i, 2);
        if (style == 1 || style == 6) c.FillRect(x, 27 - h, w, h + 8, Mix(Rgb(150, 156, 170), Rgb(208, 208, 204), Random01(seed, i, 3)));
        if (style == 4 && i % 4 == 0) {
            c.FillRect(x, 18, 60, 17, Rgb(196, 196, 190));
            c.FillPolygon({x - 4, 18, x + 64, 18, x + 56, 13, x + 4, 13}, Rgb(92, 116, 150));
        }
        if (style == 5) c.FillEllipse(x, 20, 3, 10, Rgb(52, 100, 50));
    }
    return BytesFixed(c, kSceneryPalette, true);
}

// A rail of posts and two bars, 800 x 35 (the bars near the top of the band), with the style's
// boards, hedges or flowers.
Canvas PaintRail(int32_t w, int32_t h, int style, uint32_t seed, float scale = 1) {
    Canvas c(w, h, Colour{}, 0);
    const Colour white = style == 4 ? Rgb(150, 110, 72) : Rail();
    const float top = 6 * scale, post = 3 * scale, gap = 40 * scale;
    if (style == 1 || style == 3 || style == 6)   // a hedge behind the rail
        for (int32_t x = 0; x < w; ++x) {
            const float crown = top - 2 + 3 * Noise(x / 6.0f, 0, seed, std::max(1, static_cast<int>(w / 6)));
            for (int32_t y = static_cast<int32_t>(crown); y < h; ++y)
                c.Blend(x, y, Scale(Rgb(52, 110, 52), 0.7f + 0.5f * Noise(x / 2.0f, y / 2.0f, seed + 1, w / 2)), 1);
        }
    if (style == 2 || style == 5)   // boards along the rail
        for (int32_t x = 0, k = 0; x < w; x += static_cast<int32_t>(gap * 3), ++k) {
            const Colour board = k % 3 == 0 ? Rgb(40, 84, 160) : k % 3 == 1 ? Rgb(200, 60, 48) : Rgb(232, 200, 60);
            c.FillRect(x + 6, top + 6 * scale, gap * 3 - 12, 14 * scale, board);
            c.FillRect(x + 12, top + 11 * scale, gap * 3 - 24, 3 * scale, Rgb(250, 250, 244));
        }
    if (style != 6) {
        for (float x = 0; x < w; x += gap) c.FillRect(x, top, post, h - top, Scale(white, 0.92f));
        c.FillRect(0, top, static_cast<float>(w), 3 * scale, white);
        c.FillRect(0, top + 9 * scale, static_cast<float>(w), 2 * scale, Scale(white, 0.9f));
    }
    if (style == 3 || style == 7)   // flowers at the foot
        for (int i = 0; i < w / 6; ++i)
            c.FillEllipse(6.0f * i + 3, h - 3 - 2 * Random01(seed, i), 2, 2,
                          i % 3 == 0 ? Rgb(236, 90, 100) : i % 3 == 1 ? Rgb(250, 220, 80) : Rgb(250, 250, 250));
    return c;
}

std::vector<uint8_t> BandB(int32_t entry) {
    return BytesFixed(PaintRail(kBandWidth, kBandHeight, entry - 248, Hash(entry, 12)), kSceneryPalette, true);
}

// The view across the track to the infield: sky, trees, the infield's grass.
Canvas PaintAcross(int32_t w, int32_t h, int style, int weather, uint32_t seed) {
    Canvas c(w, h);
    const int32_t horizon = h * 18 / 104;
    PaintSky(c, horizon + 6, Sky(weather, style == 2 ? 2 : 0), seed, w);
    for (int32_t x = 0; x < w; ++x) {
        const float treeTop = horizon - 3 - 8 * Ridge(x, seed + 3, w, 14);
        for (int32_t y = 0; y < h; ++y) {
            if (y >= horizon) {
                const float depth = static_cast<float>(y - horizon) / (h - horizon);
                const float band = std::fmod(depth * depth * 9, 1.0f) < 0.5f ? 0.0f : 0.12f;
                c.At(x, y) = Grass(0.4f + 0.3f * depth + band + 0.12f * Noise(x / 5.0f, y / 2.0f, seed + 4, w / 5));
            } else if (y >= treeTop) {
                c.At(x, y) = Scale(Rgb(48, 96, 52), 0.75f + 0.4f * Noise(x / 3.0f, y / 3.0f, seed + 5, w / 3));
            }
        }
    }
    if (style == 3)   // a pond in the infield
        c.FillEllipse(w * 0.6f, horizon + 14, w * 0.25f, 5, Rgb(110, 150, 190));
    return c;
}

std::vector<uint8_t> RailTile(int32_t entry) {
    const int32_t base = entry >= 237 ? 237 : 228 + (entry - 228) / 3 * 3;
    Canvas c = PaintAcross(kRailTileWidth, kRailTileHeight, (base - 228) / 3, GoingOf(entry, base), Hash(base, 13));
    return Bytes16(c, false);
}

// ---- The ground of the side views --------------------------------------------------------------------

// The track seen from the stands: the far verge and rail, then the surface, lighter towards the
// camera; the running half is blurred along the running direction.
Canvas PaintGround(bool dirt, int going, bool special, uint32_t seed) {
    Canvas c(kGroundWidth, kGroundHeight);
    for (int half = 0; half < 2; ++half)
        for (int32_t y = 0; y < kGroundHalfHeight; ++y) {
            const float depth = static_cast<float>(y) / kGroundHalfHeight;
            for (int32_t x = 0; x < kGroundWidth; ++x) {
                Colour px;
                if (y < 10) {
                    px = Grass(0.35f + 0.2f * Noise(x / 4.0f, y / 2.0f, seed, kGroundWidth / 4));
                } else {
                    float light = 0.35f + 0.35f * depth;
                    // The texture grows with nearness; the running half smears it along the rows.
                    const float sx = half ? 0.06f : 1.0f;
                    const float scale = 2.0f + 6.0f * depth;
                    const float n = Fbm(x * sx / scale, y / (scale * 0.6f), seed + 1, 3,
                                        std::max(1, static_cast<int>(kGroundWidth * sx / scale)));
                    if (dirt) {
                        const float harrow = std::fmod(y * (1.5f - depth), 7.0f) < 1.2f ? -0.08f : 0.0f;
                        px = Dirt(going, light + 0.3f * (n - 0.5f) + harrow);
                        if (going == 2) px = Mix(px, Rgb(150, 150, 160), 0.12f * Noise(x / 20.0f, y / 6.0f, seed + 3, 10));
                    } else {
                        const float stripe = special ? (std::fmod(x * 0.5f + y * (1.2f - depth), 60.0f) < 30 ? 0.08f : -0.04f)
                                                     : (std::fmod(std::pow(depth, 0.7f) * 9, 1.0f) < 0.5f ? 0.08f : -0.04f);
                        px = Turf(going, light + stripe + 0.28f * (n - 0.5f));
                    }
                }
                c.At(x, y + half * kGroundHalfHeight) = px;
            }
            if (y == 6)   // the far rail
                for (int32_t x = 0; x < kGroundWidth; ++x) c.At(x, y + half * kGroundHalfHeight) = Scale(Rail(), 0.92f);
        }
    return c;
}

std::vector<uint8_t> Ground(int32_t entry) {
    if (entry == 204) return Bytes16(PaintGround(false, 0, true, Hash(entry, 14)), false);
    const bool dirt = entry >= 201;
    return Bytes16(PaintGround(dirt, (entry - 198) % 3, false, Hash(dirt ? 201 : 198, 14)), false);
}

// Grass near the camera below the near rail, with the style's borders.
Canvas PaintNearGrass(int32_t w, int32_t h, int style, int going, uint32_t seed) {
    Canvas c(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float depth = static_cast<float>(y) / h;
            const float stripe = std::fmod(depth * 4, 1.0f) < 0.5f ? 0.08f : -0.03f;
            const float n = Fbm(x / (3 + 6 * depth), y / (2 + 4 * depth), seed, 3, std::max(1, static_cast<int>(w / (3 + 6 * depth))));
            c.At(x, y) = Turf(going, 0.45f + 0.25f * depth + stripe + 0.3f * (n - 0.5f));
        }
    if (style == 1 || style == 3) {   // a flower border
        for (int i = 0; i < w / 5; ++i) {
            const float x = 5.0f * i + 2.5f, y = h * 0.35f + 6 * Random01(seed, i);
            c.FillEllipse(x, y, 2.4f, 2.0f, i % 2 ? Rgb(240, 120, 140) : Rgb(252, 230, 110));
        }
    }
    if (style == 2) c.FillRect(0, h * 0.3f, static_cast<float>(w), 6, Rgb(60, 108, 56));   // a low hedge
    return c;
}

std::vector<uint8_t> NearGround(int32_t entry, int32_t first, int32_t height) {
    const int32_t base = entry >= first + 9 ? first + 9 : first + (entry - first) / 3 * 3;
    return Bytes16(PaintNearGrass(kGroundWidth, height, (base - first) / 3, GoingOf(entry, base), Hash(base, 15)), false);
}

// The starting gate seen from the stands: its 18 stalls run from the far side of the track (top)
// to the near side, bigger as they come closer; the padded front doors face the way the race runs.
std::vector<uint8_t> Gate(bool mirrored) {
    Canvas c(kGateWidth, kGateHeight, Colour{}, 0);
    const Colour frame = Rgb(44, 120, 84), pad = Rgb(238, 238, 232), shadow = Rgb(24, 70, 50);
    const int stalls = 18;
    const float growth = 1.09f;
    struct Number {
        std::string text;
        int size;
        float centre, top;
    };
    std::vector<Number> numbers;
    float y = 28, h = 9.5f;
    for (int stall = 0; stall < stalls; ++stall, y += h, h *= growth) {
        const float t = (y - 28) / (kGateHeight - 40);
        const float w = 54 + 92 * t, x = (kGateWidth - w) / 2 - 4;
        c.FillRect(x, y, w, h - 1, frame);                                  // the stall's side
        c.FillRect(x, y, w, std::max(1.0f, h * 0.14f), Scale(frame, 0.7f));   // the walkway above it
        c.FillRect(x + w * 0.74f, y + h * 0.16f, w * 0.24f, h * 0.76f, pad);  // its front door
        c.FillRect(x + w * 0.76f, y + h * 0.5f, w * 0.2f, std::max(1.0f, h * 0.06f), shadow);
        const int size = static_cast<int>(h * 0.62f);
        if (size >= 6) numbers.push_back({std::to_string(stalls - stall), size, x + w * 0.36f, y + h * 0.2f});
    }
    // The wheels the gate is towed on, under its near end.
    c.FillEllipse(kGateWidth * 0.28f, y + 4, 7, 7, Rgb(36, 36, 38));
    c.FillEllipse(kGateWidth * 0.7f, y + 4, 7, 7, Rgb(36, 36, 38));
    // The stall numbers read the right way round whichever way the gate faces.
    Canvas out = mirrored ? c.Mirrored() : c;
    for (const Number& n : numbers) {
        const float centre = mirrored ? kGateWidth - n.centre : n.centre;
        Text(out, n.text, n.size, pad, centre - TextWidth(n.text, n.size) / 2, n.top);
    }
    return BytesOwn(out, true);
}

// ---- The path strip of the distance inset --------------------------------------------------------

// Stand and crowd colours of a place.
Colour StandColour(int style) {
    switch (style % 4) {
    case 0: return Rgb(214, 214, 208);
    case 1: return Rgb(196, 186, 170);
    case 2: return Rgb(226, 222, 212);
    default: return Rgb(186, 196, 204);
    }
}
Colour RoofColour(int style) {
    switch (style % 4) {
    case 0: return Rgb(80, 110, 150);
    case 1: return Rgb(150, 70, 60);
    case 2: return Rgb(70, 120, 96);
    default: return Rgb(110, 110, 120);
    }
}

// A grandstand across a canvas part: roof, tiers of seats with the crowd, windows below; `ends`
// bit 0 closes it on the left, bit 1 on the right.
void PaintStand(Canvas& c, float x0, float x1, float top, float bottom, int style, int ends, uint32_t seed) {
    const Colour wall = StandColour(style), roof = RoofColour(style);
    const float roofH = (bottom - top) * 0.22f;
    c.FillRect(x0, top + roofH, x1 - x0, bottom - top - roofH, wall);
    std::vector<float> roofShape{x0, top + roofH, x1, top + roofH, x1, top, x0, top};
    if (ends & 1) roofShape[6] += roofH;
    if (ends & 2) roofShape[4] -= roofH;
    c.FillPolygon(roofShape, roof);
    // The crowd on the tiers: specks of clothing under the roof.
    const float tiersTop = top + roofH + 1, tiersBottom = top + (bottom - top) * 0.7f;
    for (float y = tiersTop; y < tiersBottom; y += 2)
        for (float x = x0 + 2; x < x1 - 2; x += 2) {
            const float r = Random01(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const Colour clothes[6] = {Rgb(230, 230, 226), Rgb(40, 44, 60),  Rgb(190, 60, 56),
                                       Rgb(60, 90, 170),   Rgb(220, 190, 70), Rgb(120, 90, 70)};
            c.Blend(static_cast<int32_t>(x), static_cast<int32_t>(y), clothes[static_cast<int>(r * 6)], r < 0.85f ? 1 : 0);
        }
    for (float x = x0 + 6; x < x1 - 8; x += 14) c.FillRect(x, tiersBottom + 2, 8, (bottom - tiersBottom) * 0.5f, Scale(wall, 0.7f));
    if (ends & 1) c.FillRect(x0, top + roofH, 3, bottom - top - roofH, Scale(wall, 0.8f));
    if (ends & 2) c.FillRect(x1 - 3, top + roofH, 3, bottom - top - roofH, Scale(wall, 0.8f));
}

// The six tops of the path strip (500 x 40): three ordinary runs (the second with a clump of
// trees, the third with the tote board), the grandstand's left end, its middle and its right end.
std::vector<uint8_t> StripTops(int32_t entry) {
    const int style = entry - 263;
    const uint32_t seed = Hash(entry, 16);
    std::vector<uint8_t> out;
    for (int k = 0; k < 6; ++k) {
        Canvas c(kPathWidth, kStripTopHeight);
        PaintSky(c, 22, Sky(0, style >= 7 ? 2 : 0), seed, kPathWidth);
        for (int32_t x = 0; x < kPathWidth; ++x) {
            const float treeTop = 12 + 6 * (1 - Ridge(x, seed + 1, kPathWidth, 16));
            for (int32_t y = 0; y < kStripTopHeight; ++y) {
                if (y >= 22)
                    c.At(x, y) = Grass(0.45f + 0.15f * Noise(x / 4.0f, y / 2.0f, seed + 2, kPathWidth / 4));
                else if (y >= treeTop)
                    c.At(x, y) = Scale(Rgb(50, 98, 52), 0.75f + 0.35f * Noise(x / 3.0f, y / 3.0f, seed + 3, kPathWidth / 3));
            }
        }
        if (k == 1)
            for (int i = 0; i < 7; ++i)
                c.FillEllipse(140 + 34.0f * i, 14 - 3 * Random01(seed, i), 14, 11, Scale(Rgb(46, 104, 50), 0.8f + 0.3f * Random01(seed, i, 1)));
        if (k == 2) {   // the tote board
            c.FillRect(180, 4, 140, 20, Rgb(40, 44, 52));
            for (int i = 0; i < 12; ++i) c.FillRect(186 + 11.0f * i, 8, 8, 5, Rgb(250, 206, 90));
            c.FillRect(244, 24, 12, 6, Rgb(90, 90, 96));
        }
        if (k >= 3) PaintStand(c, k == 3 ? 60.0f : 0.0f, k == 5 ? 440.0f : 500.0f, 2, 30, style, k == 3 ? 1 : k == 5 ? 2 : 0, seed + k);
        Append(out, Bytes16(c, false));
    }
    return out;
}

// The inner rail of the inset, 500 x 14 through the strip palette; its last rows stay clear (the
// ground band is drawn over them).
std::vector<uint8_t> StripOverlay(int32_t entry) {
    Canvas rail = PaintRail(kPathWidth, 12, (entry - 287) % 8, Hash(entry, 17), 0.5f);
    Canvas c(kPathWidth, kStripOverlayHeight, Colour{}, 0);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < kPathWidth; ++x) c.Blend(x, y, rail.At(x, y), rail.AlphaAt(x, y));
    return BytesFixed(c, kStripPalette, true);
}

std::vector<uint8_t> GroundBand(int32_t entry) {
    const bool dirt = entry >= 278;
    const int going = (entry - 275) % 3;
    Canvas c(kPathWidth, kGroundBandHeight);
    for (int32_t y = 0; y < kGroundBandHeight; ++y)
        for (int32_t x = 0; x < kPathWidth; ++x) {
            const float light = 0.45f + 0.02f * y + 0.25f * (Noise(x / 3.0f, y / 2.0f, Hash(entry), kPathWidth / 3) - 0.5f);
            c.At(x, y) = dirt ? Dirt(going, light) : Turf(going, light + (y / 6 % 2 ? 0.06f : 0));
        }
    return Bytes16(c, false);
}

std::vector<uint8_t> BaseBand(int32_t entry) {
    const bool hedge = entry >= 284;
    const int going = (entry - 281) % 3;
    Canvas c(kPathWidth, kBaseBandHeight);
    for (int32_t y = 0; y < kBaseBandHeight; ++y)
        for (int32_t x = 0; x < kPathWidth; ++x) {
            const float n = Noise(x / 2.0f, y / 2.0f, Hash(entry), kPathWidth / 2);
            c.At(x, y) = hedge ? Scale(Rgb(48, 96, 48), 0.7f + 0.4f * n) : Turf(going, 0.6f + 0.3f * n);
        }
    if (!hedge) c.FillRect(0, 0, kPathWidth, 1, Scale(Rail(), 0.9f));
    return Bytes16(c, false);
}

// Shrubs and people along the rail nearest the inset's camera, 800 x 18 through the scenery
// palette; the sky shows through above them.
std::vector<uint8_t> StandBand(int32_t entry) {
    const int style = entry - 295;
    const uint32_t seed = Hash(entry, 18);
    Canvas c(kStandBandWidth, kStandBandHeight, Colour{}, 0);
    for (int32_t x = 0; x < kStandBandWidth; ++x) {
        const float top = 6 + 8 * Noise(x / 9.0f, 0, seed, kStandBandWidth / 9);
        for (int32_t y = static_cast<int32_t>(top); y < kStandBandHeight; ++y)
            c.Blend(x, y, Scale(Rgb(56, 112, 56), 0.7f + 0.45f * Noise(x / 2.0f, y / 2.0f, seed + 1, kStandBandWidth / 2)), 1);
    }
    for (int i = 0; i < 40 + 8 * style; ++i) {   // people at the rail
        const float x = 800.0f * Random01(seed, i, 2);
        const Colour clothes = Mix(Rgb(60, 70, 120), Rgb(220, 80, 60), Random01(seed, i, 3));
        c.FillRect(x, 6, 3, 12, clothes);
        c.FillEllipse(x + 1.5f, 4.5f, 1.8f, 1.8f, Rgb(236, 190, 150));
    }
    return BytesFixed(c, kSceneryPalette, true);
}

// The frame round the distance inset: a bevelled steel edge.
std::vector<uint8_t> InsetFrame() {
    auto edge = [](int32_t w, int32_t h, bool horizontal) {
        Canvas c(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int32_t across = horizontal ? y : x, span = horizontal ? h : w;
                const float t = static_cast<float>(across) / (span - 1);
                c.At(x, y) = Mix(Rgb(214, 220, 228), Rgb(70, 78, 92), t);
                if (across == 0 || across == span - 1) c.At(x, y) = Rgb(40, 44, 52);
            }
        return c;
    };
    std::vector<uint8_t> out;
    Append(out, Bytes16(edge(kInsetEdgeLong, kInsetEdgeThin, true), false));
    Append(out, Bytes16(edge(kInsetEdgeThin, kInsetEdgeTall, false), false));
    Append(out, Bytes16(edge(kInsetEdgeThin, kInsetEdgeTall, false), false));
    Append(out, Bytes16(edge(kInsetEdgeLong, kInsetEdgeThin, true), false));
    return out;
}

// The distance poles: a striped post with its plate and number.
std::vector<uint8_t> FinishPosts(int32_t entry) {
    const int style = entry - 427;
    const Colour stripes[7] = {Rgb(214, 40, 40), Rgb(40, 70, 170), Rgb(30, 110, 60), Rgb(214, 40, 40),
                               Rgb(200, 150, 30), Rgb(40, 70, 170), Rgb(60, 60, 64)};
    const Colour stripe = stripes[style % 7];
    const char* numbers[4] = {"600", "400", "200", "100"};
    const int32_t heights[4] = {kTallPoleHeight, kTallPoleHeight, kShortPoleHeight, kShortPoleHeight};
    // All four through one palette: drawn on one canvas side by side and cut apart.
    Canvas all(4 * kPoleWidth, kTallPoleHeight, Colour{}, 0);
    for (int p = 0; p < 4; ++p) {
        const float x0 = static_cast<float>(p * kPoleWidth), h = static_cast<float>(heights[p]);
        for (float y = 34; y < h; y += 8) all.FillRect(x0 + 17, y, 6, 4, stripe);
        for (float y = 38; y < h; y += 8) all.FillRect(x0 + 17, y, 6, 4, Rail());
        all.FillRect(x0 + 2, 2, 36, 30, Rail());
        all.FillRect(x0 + 2, 2, 36, 2, stripe);
        all.FillRect(x0 + 2, 30, 36, 2, stripe);
        const std::string n = numbers[p];
        Text(all, n, 16, Rgb(20, 20, 24), x0 + (kPoleWidth - TextWidth(n, 16)) / 2, 9);
    }
    std::vector<uint8_t> pixels;
    std::vector<uint16_t> palette;
    ToOwnPalette(all, true, pixels, palette);
    std::vector<uint8_t> out;
    for (int p = 0; p < 4; ++p)
        for (int32_t y = 0; y < heights[p]; ++y)
            for (int32_t x = 0; x < kPoleWidth; ++x) out.push_back(pixels[static_cast<size_t>(y) * all.width + p * kPoleWidth + x]);
    AppendLittle16(out, palette);
    return out;
}

// The goal post of the straight view (248 x 108): the post with its round board in the middle of
// the picture, where the race view puts the finish line (the photo's middle line runs down it),
// and the judge's tower with its sign beside it; the sky shows through around them.
std::vector<uint8_t> GoalPostPicture(const std::string& sign, uint32_t seed) {
    Canvas c(kGoalPostWidth, kGoalPostHeight, Colour{}, 0);
    const Colour wall = Rgb(240, 240, 234), glass = Rgb(70, 96, 120), roof = Mix(Rgb(60, 80, 110), Rgb(120, 60, 50), Random01(seed));
    // The tower on its legs.
    c.FillRect(14, 70, 6, 38, Rgb(170, 170, 166));
    c.FillRect(80, 70, 6, 38, Rgb(170, 170, 166));
    c.FillRect(4, 34, 92, 38, wall);
    c.FillRect(10, 44, 80, 14, glass);
    c.FillPolygon({0, 34, 100, 34, 92, 26, 8, 26}, roof);
    // The sign board on the roof, the name as large as it fits.
    c.FillRect(0, 4, 102, 22, Rgb(24, 50, 36));
    c.FillRect(2, 6, 98, 18, Rgb(34, 74, 52));
    int size = 15;
    const float width = TextWidth(sign, size);
    if (width > 94) size = std::max(8, static_cast<int>(size * 94 / width));
    Text(c, sign, size, Rgb(250, 250, 240), 51 - TextWidth(sign, size) / 2, 15 - size / 2.0f);
    // The post and its board, on the finish line.
    const float post = kGoalPostWidth / 2.0f;
    c.FillRect(post - 3, 26, 6, 82, Rail());
    c.FillRect(post + 2, 26, 1, 82, Rgb(190, 190, 186));
    c.FillEllipse(post, 20, 17, 17, Rgb(214, 36, 40));
    c.FillEllipse(post, 20, 12, 12, Rail());
    c.FillRect(post - 1, 8, 2, 24, Rgb(30, 30, 34));
    return BytesOwn(c, true);
}

std::vector<uint8_t> GoalPost(int32_t entry, const CourseSources& sources, int extraOwner = -1) {
    // The sign names the racecourse when the picture is its own; a shared one says "ゴール".
    int owner = extraOwner, users = extraOwner >= 0 ? 1 : 0;
    if (extraOwner < 0)
        for (uint32_t course = 0; course < 67; ++course)
            for (uint32_t surface = 0; surface < 2; ++surface)
                if (GetCourseLayoutEntry(course, surface) == entry && owner != static_cast<int>(course)) {
                    owner = static_cast<int>(course);
                    ++users;
                }
    std::string sign = Utf8Literal(u8"ゴール");
    if (users == 1) {
        sign = sources.courses[static_cast<size_t>(owner)].nameUtf8;
        if (owner <= 9 || owner >= 51) sign += Utf8Literal(u8"競馬場");
    }
    return GoalPostPicture(sign, Hash(static_cast<uint32_t>(entry), 19));
}

// ---- Course maps -------------------------------------------------------------------------------------

// A map's palette: fixed runs of shades (the tracks where race/course_scenery.h says), shaded from
// dark to light.
struct MapPalette {
    uint16_t colours[256] = {};
    void Run(int first, int count, Colour c) {
        for (int i = 0; i < count; ++i) {
            const Colour s = Scale(c, 0.7f + 0.55f * i / std::max(1, count - 1));
            const int r = std::clamp(static_cast<int>(s.r * 31 + 0.5f), 0, 31), g = std::clamp(static_cast<int>(s.g * 31 + 0.5f), 0, 31),
                      b = std::clamp(static_cast<int>(s.b * 31 + 0.5f), 0, 31);
            const uint16_t v = static_cast<uint16_t>((r << 10) | (g << 5) | b);
            colours[first + i] = v == 0 ? 0x0421 : v;
        }
    }
};
constexpr int kMapInk = 1, kMapWhite = 2, kMapStand = 4, kMapWater = 8, kMapRoof = 12;
constexpr int kMapGrass = 48, kMapTrees = 64, kMapPath = 80, kMapFlowers = 96;

std::vector<uint8_t> CourseMapPicture(const CourseMapShape& shape) {
    uint32_t seed = 20;
    for (unsigned char ch : shape.key) seed = Hash(seed, ch);
    const bool home = shape.loops.size() == 2 && shape.outerSurface == 0;
    MapPalette pal;
    pal.Run(kMapInk, 1, Rgb(24, 28, 30));
    pal.Run(kMapWhite, 2, Rgb(248, 248, 244));
    pal.Run(kMapStand, 4, Rgb(190, 190, 196));
    pal.Run(kMapWater, 4, Rgb(90, 140, 200));
    pal.Run(kMapRoof, 4, Rgb(84, 104, 146));
    pal.Run(kMapTurfFirst, kMapTurfLast - kMapTurfFirst, Rgb(112, 190, 88));
    pal.Run(kMapDirtFirst, kMapDirtLast - kMapDirtFirst, Rgb(196, 150, 100));
    // The goal line: the last index of each track's run, so that it still counts as track.
    pal.colours[kMapTurfLast] = pal.colours[kMapDirtLast] = 0x7C84;
    pal.Run(kMapGrass, 16, home ? Rgb(84, 150, 76) : Rgb(108, 150, 86));
    pal.Run(kMapTrees, 16, Rgb(44, 100, 52));
    pal.Run(kMapPath, 16, Rgb(214, 204, 176));
    pal.Run(kMapFlowers, 4, Rgb(236, 110, 140));
    pal.Run(kMapFlowers + 4, 4, Rgb(250, 214, 90));

    std::vector<uint8_t> px(static_cast<size_t>(kCourseMapWidth) * kCourseMapHeight);
    auto shade = [&](int x, int y, int first, int count, float base) {
        const float n = base + 0.35f * (Noise(x / 5.0f, y / 5.0f, seed) - 0.5f);
        return static_cast<uint8_t>(first + std::clamp(static_cast<int>(n * count), 0, count - 1));
    };
    for (int y = 0; y < kCourseMapHeight; ++y)
        for (int x = 0; x < kCourseMapWidth; ++x) px[static_cast<size_t>(y) * kCourseMapWidth + x] = shade(x, y, kMapGrass, 16, 0.45f);
    auto put = [&](int x, int y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < kCourseMapWidth && y < kCourseMapHeight) px[static_cast<size_t>(y) * kCourseMapWidth + x] = v;
    };
    // Distance of every pixel from each loop's middle line.
    std::vector<std::vector<float>> distance;
    for (const TrackLoop& loop : shape.loops) {
        std::vector<float> d(px.size(), 1e9f);
        for (double a = 0; a < loop.perimeter; a += 0.25) {
            double lx = 0, ly = 0;
            loop.PointAt(a, lx, ly);
            for (int y = static_cast<int>(ly) - 4; y <= static_cast<int>(ly) + 4; ++y)
                for (int x = static_cast<int>(lx) - 4; x <= static_cast<int>(lx) + 4; ++x) {
                    if (x < 0 || y < 0 || x >= kCourseMapWidth || y >= kCourseMapHeight) continue;
                    const float dx = static_cast<float>(x - lx), dy = static_cast<float>(y - ly);
                    float& cell = d[static_cast<size_t>(y) * kCourseMapWidth + x];
                    cell = std::min(cell, std::sqrt(dx * dx + dy * dy));
                }
        }
        distance.push_back(std::move(d));
    }
    // The infield: inside the innermost loop, a lighter green with the map's features.
    const TrackLoop& inner = shape.loops.back();
    const float cx = static_cast<float>((inner.leftX + inner.rightX) / 2), cy = static_cast<float>(inner.centreY);
    for (int y = 0; y < kCourseMapHeight; ++y)
        for (int x = 0; x < kCourseMapWidth; ++x) {
            // Inside: nearer the loop's centre line between the circles than the radius.
            const double nearestX = std::clamp<double>(x, inner.leftX, inner.rightX);
            const double radius = inner.leftRadius + (inner.rightRadius - inner.leftRadius) * (nearestX - inner.leftX) / (inner.rightX - inner.leftX);
            if (std::hypot(x - nearestX, y - inner.centreY) < radius - 4) put(x, y, shade(x, y, kMapGrass, 16, 0.7f));
        }
    if (shape.infield == "pond") {
        for (int y = 0; y < kCourseMapHeight; ++y)
            for (int x = 0; x < kCourseMapWidth; ++x) {
                const float dx = (x - cx) / 22.0f, dy = (y - cy) / 9.0f;
                if (dx * dx + dy * dy < 1) put(x, y, static_cast<uint8_t>(kMapWater + (dx * dx + dy * dy < 0.5f ? 1 : 0)));
            }
    } else if (shape.infield == "garden") {
        for (int i = 0; i < 40; ++i)
            put(static_cast<int>(cx - 30 + 60 * Random01(seed, i)), static_cast<int>(cy - 10 + 20 * Random01(seed, i, 1)),
                static_cast<uint8_t>(kMapFlowers + (i % 2) * 4 + 2));
        for (int x = static_cast<int>(cx) - 34; x < cx + 34; ++x) put(x, static_cast<int>(cy), kMapPath + 8);
    } else if (shape.infield == "trees") {
        for (int i = 0; i < 9; ++i) {
            const int tx = static_cast<int>(cx - 36 + 72 * Random01(seed, i)), ty = static_cast<int>(cy - 8 + 16 * Random01(seed, i, 1));
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx * dx + dy * dy <= 5) put(tx + dx, ty + dy, static_cast<uint8_t>(kMapTrees + 6 + dx - dy));
        }
    }
    // Trees round the outside.
    for (int i = 0; i < 24; ++i) {
        const int tx = static_cast<int>(232 * Random01(seed, i, 5)), ty = static_cast<int>(112 * Random01(seed, i, 6));
        bool clear = true;
        for (const auto& d : distance) clear = clear && d[static_cast<size_t>(std::clamp(ty, 0, 111)) * kCourseMapWidth + std::clamp(tx, 0, 231)] > 7;
        const double nearestX = std::clamp<double>(tx, shape.loops[0].leftX, shape.loops[0].rightX);
        if (!clear || std::hypot(tx - nearestX, ty - shape.loops[0].centreY) < shape.loops[0].leftRadius + 6) continue;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dx * dx + dy * dy <= 4) put(tx + dx, ty + dy, static_cast<uint8_t>(kMapTrees + 5 + dx - dy));
    }
    // The tracks with white rails at both edges.
    for (size_t l = 0; l < shape.loops.size(); ++l) {
        const int first = shape.loops[l].surface == 0 ? kMapTurfFirst : kMapDirtFirst;
        const int count = (shape.loops[l].surface == 0 ? kMapTurfLast : kMapDirtLast) - first;
        for (int y = 0; y < kCourseMapHeight; ++y)
            for (int x = 0; x < kCourseMapWidth; ++x) {
                const float d = distance[l][static_cast<size_t>(y) * kCourseMapWidth + x];
                if (d <= 2.4f) put(x, y, shade(x, y, first, count, 0.55f - d * 0.06f));
                else if (d <= 3.2f) put(x, y, kMapWhite);
            }
    }
    // The grandstand in front of the home straight and the goal lines.
    const TrackLoop& outer = shape.loops.front();
    double gx = 0, gy = 0;
    outer.PointAt(outer.GoalArc(shape.directions[outer.surface] != 2), gx, gy);
    for (int y = static_cast<int>(gy) + 5; y < static_cast<int>(gy) + 13; ++y)
        for (int x = static_cast<int>(gx) - 34; x < static_cast<int>(gx) + 26; ++x)
            put(x, y, static_cast<uint8_t>(y < static_cast<int>(gy) + 8 ? kMapRoof + 2 : kMapStand + 1 + (x % 6 == 0)));
    for (const TrackLoop& loop : shape.loops)
        for (bool anticlockwise : {true, false}) {
            const int dir = anticlockwise ? 1 : 2;
            if (shape.directions[loop.surface] && !(shape.directions[loop.surface] & dir)) continue;
            double lx = 0, ly = 0;
            loop.PointAt(loop.GoalArc(anticlockwise), lx, ly);
            const uint8_t mark = loop.surface == 0 ? kMapTurfLast : kMapDirtLast;
            for (int dy = -2; dy <= 2; ++dy) put(static_cast<int>(std::lround(lx)), static_cast<int>(std::lround(ly)) + dy, mark);
        }
    std::vector<uint8_t> out = px;
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<uint8_t>(pal.colours[i]));
        out.push_back(static_cast<uint8_t>(pal.colours[i] >> 8));
    }
    return out;
}

// ---- Caption-board portraits ----------------------------------------------------------------------

struct Person {
    Colour hair, jacket, tie;
    bool longHair, glasses, grey;
};

// A speaker at the microphone, head and shoulders, with three open mouths for speaking.
std::vector<uint8_t> Portrait(int32_t entry) {
    const bool caller = entry <= 564;
    const Person people[5] = {
        {Rgb(150, 150, 150), Rgb(36, 46, 84), Rgb(170, 40, 44), false, false, true},
        {Rgb(36, 30, 28), Rgb(120, 84, 60), Rgb(60, 90, 150), false, false, false},
        {Rgb(110, 66, 40), Rgb(190, 50, 60), Rgb(250, 250, 250), true, false, false},
        {Rgb(30, 28, 30), Rgb(60, 64, 70), Rgb(40, 120, 70), false, true, false},
        {Rgb(70, 44, 30), Rgb(60, 100, 170), Rgb(250, 250, 250), false, false, false},
    };
    const Person& p = people[std::clamp(entry - 563, 0, 4)];
    const float faceX = (caller ? kCallerMouthX : kAnnouncerMouthX) + kMouthCellSide / 2.0f, mouthY = kMouthY + kMouthCellSide / 2.0f;
    const float headY = mouthY - 26;
    const Colour skin = Rgb(238, 196, 160), skinShade = Rgb(214, 164, 128);
    Canvas c(kPortraitWidth, kPortraitHeight, Colour{}, 0);
    if (p.longHair)
        for (int side : {-1, 1}) c.FillEllipse(faceX + side * 19, headY + 10, 9, 26, p.hair);
    c.FillPolygon({faceX - 52, 120, faceX - 40, 96, faceX + 40, 96, faceX + 52, 120}, p.jacket);   // shoulders
    c.FillPolygon({faceX - 9, 96, faceX + 9, 96, faceX, 118}, Rgb(248, 248, 246));                 // the collar
    c.FillPolygon({faceX - 3, 98, faceX + 3, 98, faceX + 4, 118, faceX - 4, 118}, p.tie);
    c.FillRect(faceX - 9, headY + 20, 18, 16, skinShade);                                           // neck
    c.FillEllipse(faceX, headY, 22, 28, skin);                                                      // head
    c.FillEllipse(faceX - 22, headY + 2, 4, 7, skinShade);                                          // ears
    c.FillEllipse(faceX + 22, headY + 2, 4, 7, skinShade);
    c.FillEllipse(faceX, headY - 20, 23, 13, p.hair);                                               // hair
    if (!p.grey) c.FillEllipse(faceX - 12, headY - 14, 10, 8, p.hair);
    for (int side : {-1, 1}) {
        c.FillRect(faceX + side * 10 - 5, headY - 6, 10, 2, Scale(p.hair, 0.8f));   // brows
        c.FillEllipse(faceX + side * 10, headY + 1, 3, 2.4f, Rgb(40, 34, 36));      // eyes
        if (p.glasses) c.Line(faceX + side * 10 - 7, headY - 3, faceX + side * 10 + 7, headY - 3, 1.2f, Rgb(30, 30, 34));
    }
    c.Line(faceX, headY + 2, faceX - 2, headY + 12, 1.5f, skinShade);   // nose
    c.Line(faceX - 7, mouthY, faceX + 7, mouthY, 1.6f, Rgb(170, 90, 90));   // the closed mouth
    // The headset and its microphone.
    c.Line(faceX - 23, headY - 4, faceX - 14, headY - 27, 3, Rgb(40, 40, 44));
    c.Line(faceX - 14, headY - 27, faceX + 14, headY - 27, 3, Rgb(40, 40, 44));
    c.Line(faceX + 14, headY - 27, faceX + 23, headY - 4, 3, Rgb(40, 40, 44));
    c.FillEllipse(faceX + 23, headY + 2, 5, 7, Rgb(50, 50, 56));
    c.Line(faceX + 23, headY + 6, faceX + 10, mouthY + 4, 2, Rgb(50, 50, 56));
    c.FillEllipse(faceX + 9, mouthY + 4, 3, 3, Rgb(20, 20, 24));
    std::vector<uint8_t> out = Bytes16(c, true);
    // Mouth cells: skin over the closed mouth, the mouth open a little, wide, and round.
    const float sizes[3][2] = {{6, 2.5f}, {7, 5}, {4.5f, 4.5f}};
    for (const auto& size : sizes) {
        Canvas m(kMouthCellSide, kMouthCellSide, Colour{}, 0);
        m.FillEllipse(20, 20, 10, 6, skin);
        m.FillEllipse(20, 20, size[0], size[1], Rgb(120, 40, 46));
        m.FillEllipse(20, 20 - size[1] * 0.55f, size[0] * 0.8f, size[1] * 0.3f, Rgb(246, 246, 240));
        Append(out, Bytes16(m, true));
    }
    return out;
}

// ---- Small race sprites -------------------------------------------------------------------------------

std::vector<uint8_t> SmallSprites() {
    const uint16_t* palette = GetRaceViewPalette(kSpritePalette);
    std::vector<uint8_t> sheet(kSmallSpritesBytes, 0);
    auto put = [&](uint32_t at, const Canvas& cell) {
        const std::vector<uint8_t> px = ToFixedPalette(cell, palette, 1, 255, true);
        std::copy(px.begin(), px.end(), sheet.begin() + at);
    };
    for (int f = 0; f < 4; ++f) {   // the player's marker: a bobbing arrow
        Canvas c(kMarkerSide, kMarkerSide, Colour{}, 0);
        const float y = 2.0f + (f == 1 || f == 3 ? 1 : f == 2 ? 2 : 0);
        c.FillPolygon({2, y, 14, y, 8, y + 10}, Rgb(40, 30, 10));
        c.FillPolygon({3.5f, y + 1, 12.5f, y + 1, 8, y + 8}, Rgb(252, 214, 40));
        put(kMarkerAt + f * 256u, c);
    }
    for (int f = 0; f < 5; ++f) {   // the spotlights: a glow that swells and fades
        for (int big = 0; big < 2; ++big) {
            const int32_t side = big ? kHighlightSide : kInsetHighlightSide;
            Canvas c(side, side, Colour{}, 0);
            const float r = side * (0.28f + 0.04f * f);
            c.FillEllipse(side / 2.0f, side / 2.0f, r + 2, r + 2, Rgb(252, 240, 150), 0.9f);
            c.FillEllipse(side / 2.0f, side / 2.0f, r, r, Rgb(255, 255, 220));
            put(big ? kHighlightAt + f * 576u : kInsetHighlightAt + f * 256u, c);
        }
    }
    {
        Canvas dot(kMapDotSide, kMapDotSide, Colour{}, 0);
        dot.FillEllipse(4, 4, 4, 4, Rgb(250, 250, 250));
        dot.FillEllipse(4, 4, 2.8f, 2.8f, Rgb(230, 30, 40));
        put(kMapDotAt, dot);
    }
    for (int k = 0; k < kWeatherCells; ++k) {   // rain for winds 0-2, then snow
        Canvas c(kWeatherCellSide, kWeatherCellSide, Colour{}, 0);
        if (k < 3) {
            const float slant = k == 0 ? -1.5f : k == 1 ? -3 : 3;
            c.Line(4 - slant / 2, 0.5f, 4 + slant / 2, 7.5f, 1.1f, Rgb(200, 220, 250));
        } else {
            c.FillEllipse(4 + (k - 4), 4, 1.8f, 1.8f, Rgb(252, 252, 252));
        }
        put(kWeatherCellsAt + k * 64u, c);
    }
    for (int n = 0; n < 18; ++n) {   // number plates of the top-three board
        Canvas c(kNumberIconSide, kNumberIconSide, Colour{}, 0);
        c.FillRect(1, 1, 22, 22, Rgb(20, 24, 60));
        c.FillRect(2, 2, 20, 20, Rgb(34, 52, 120));
        const std::string text = std::to_string(n + 1);
        const int size = n < 9 ? 18 : 15;
        Text(c, text, size, Rgb(252, 252, 252), 12 - TextWidth(text, size) / 2, 12 - size / 2.0f);
        put(kNumberIconsAt + n * 576u, c);
    }
    return sheet;
}

// ---- The corner view of the last bend -------------------------------------------------------------------
// One scene, seen with the direction flag set (the view mirrors it when the flag is clear): the
// far side of the course runs across the picture behind the bend, the bend comes round from the
// right and passes in front of the camera, the infield lies to its right. The far part (the col10
// pictures) serves both directions, so it is symmetric about the bend's apex.

constexpr float kApexX = 704;        // the apex's middle, direction flag set
constexpr float kBackTop = 178, kBackBottom = 196;   // the far straight's rails
constexpr float kSeamY = 248;        // where the corner base starts

struct CornerLook {
    bool dirt = false;
    int going = 0;
    bool special = false;   // a race with its own picture: the lush ground of the big days
    int rail = 0;           // R: the style of the inner rail (0-7)
    int infield = 0;        // U: the infield's features (0-5)
    bool flowers = false;   // part 3: flower beds instead of shrubs
    uint32_t seed = 1;
};

// The bend's edges for a screen row (scene coordinates), from the corner tables below the seam and
// the symmetric apex above it.
struct BendEdges {
    std::vector<float> inner, outer;   // x by row y, for y 0-599 (NaN above the far straight)
    BendEdges() : inner(600), outer(600) {
        std::vector<std::pair<float, float>> in, out;
        for (int r = 0; r < kCornerRows; ++r) {
            const CornerPoint a = GetCornerLaneGround(r, 0), b = GetCornerLaneGround(r, 1);
            const CornerPoint c = GetCornerLaneGround(r, 17), d = GetCornerLaneGround(r, 16);
            in.push_back({a.y + (a.y - b.y) * 0.6f, a.x + (a.x - b.x) * 0.6f});
            out.push_back({c.y + (c.y - d.y) * 0.6f, c.x + (c.x - d.x) * 0.6f});
        }
        auto along = [](const std::vector<std::pair<float, float>>& line, float y) {
            // The table's rows from the apex on run down the picture; extrapolated past the last.
            size_t k = 30;
            while (k + 1 < line.size() - 1 && line[k + 1].first < y) ++k;
            const auto& p = line[k];
            const auto& q = line[k + 1];
            return p.second + (q.second - p.second) * (y - p.first) / std::max(1.0f, q.first - p.first);
        };
        for (int y = 0; y < 600; ++y) {
            const float halfWidth = 95 + 70 * std::clamp((y - kBackBottom) / (kSeamY - kBackBottom), 0.0f, 1.0f);
            const float blend = std::clamp((y - kSeamY) / 44.0f, 0.0f, 1.0f);
            inner[y] = kApexX + halfWidth + (along(in, static_cast<float>(y)) - (kApexX + halfWidth)) * blend;
            outer[y] = kApexX - halfWidth + (along(out, static_cast<float>(y)) - (kApexX - halfWidth)) * blend;
        }
    }
};
const BendEdges& Edges() {
    static const BendEdges edges;
    return edges;
}

enum class Place { Sky, Trees, Track, Apron, Infield };

// What lies at a point of the scene. Above the seam the picture is symmetric about the apex.
Place PlaceAt(float x, float y) {
    if (y < 172) return Place::Sky;
    if (y < kBackTop) return Place::Trees;
    if (y < kBackBottom) return Place::Track;
    const int row = std::clamp(static_cast<int>(y), 0, 599);
    if (y < kSeamY) return std::fabs(x - kApexX) <= Edges().inner[row] - kApexX ? Place::Track : Place::Apron;
    if (x < Edges().outer[row]) return Place::Apron;
    if (x > Edges().inner[row]) return Place::Infield;
    return Place::Track;
}

// Across the track at a point: 0 at the outer rail, 1 at the inner one (above the seam, across
// the symmetric apex).
float AcrossTrack(float x, float y) {
    const int row = std::clamp(static_cast<int>(y), 0, 599);
    if (y < kBackBottom) return (y - kBackTop) / (kBackBottom - kBackTop);
    if (y < kSeamY) {
        const float half = Edges().inner[row] - kApexX;
        return std::fabs(x - kApexX) / std::max(1.0f, half);
    }
    return (x - Edges().outer[row]) / std::max(1.0f, Edges().inner[row] - Edges().outer[row]);
}

// Outside the bend: a verge of grass along the outer rail, then the paved forecourt of the stands
// with the crowd on it (its look depends on the row only, so that the outer side piece fits
// either direction).
Colour ApronAt(const CornerLook& look, float x, float y) {
    const float depth = std::clamp((y - 170) / 430, 0.0f, 1.0f);
    const int row = std::clamp(static_cast<int>(y), 0, 599);
    const float edge = y < kSeamY ? kApexX - (Edges().inner[row] - kApexX) : Edges().outer[row];
    const float fromRail = y < kSeamY ? std::fabs(x - kApexX) - (Edges().inner[row] - kApexX) : edge - x;
    // Wider round the apex: the infield's edge there is the same picture seen the other way.
    const float verge = std::max(14 + 70 * depth, 60 * std::clamp((290 - y) / 78, 0.0f, 1.0f));
    if (fromRail < verge || y < 212) return Scale(Grass(0.4f + 0.3f * depth), 0.86f);
    const Colour paving = Mix(Rgb(196, 190, 176), Rgb(168, 164, 156), 0.5f + 0.5f * std::sin(y * 0.9f / (0.6f + depth)));
    const uint32_t cell = static_cast<uint32_t>(x / (1 + 3 * depth)), line = static_cast<uint32_t>(y / (1 + 3 * depth));
    const float r = Random01(cell, line, look.seed + 5);
    if (r < 0.18f) {
        const Colour clothes[6] = {Rgb(230, 230, 226), Rgb(40, 44, 60),  Rgb(190, 60, 56),
                                   Rgb(60, 90, 170),   Rgb(220, 190, 70), Rgb(120, 90, 70)};
        return clothes[static_cast<int>(r / 0.18f * 6) % 6];
    }
    return paving;
}

Colour InfieldAt(const CornerLook& look, float x, float y) {
    const float depth = std::clamp((y - 170) / 430, 0.0f, 1.0f);
    const float scale = 1.5f + 14 * depth * depth;
    return Mix(Grass(0.55f + 0.35f * depth + 0.18f * (Fbm(x / scale, y / scale, look.seed + 3, 3) - 0.5f)), Rgb(150, 176, 84), 0.18f);
}

Colour GroundAt(const CornerLook& look, float x, float y) {
    const float depth = std::clamp((y - 170) / 430, 0.0f, 1.0f);
    const float scale = 1.5f + 14 * depth * depth;
    switch (PlaceAt(x, y)) {
    case Place::Sky: return Rgb(180, 200, 220);
    case Place::Trees: return Scale(Rgb(46, 92, 50), 0.8f + 0.3f * Noise(std::fabs(x - kApexX) / 3, y / 2, look.seed));
    case Place::Track: {
        const float n = Fbm(x / scale, y / (scale * 0.5f), look.seed + 1, 3);
        const float light = 0.45f + 0.35f * depth + 0.25f * (n - 0.5f);
        // The mowing runs along the bend: bands across the track's width.
        const float stripe = static_cast<int>(AcrossTrack(x, y) * 9) % 2 ? 0.07f : -0.03f;
        if (look.dirt) return Dirt(look.going, light + (static_cast<int>(AcrossTrack(x, y) * 30) % 3 == 0 ? -0.05f : 0));
        if (look.special) return Turf(0, light + 0.05f + stripe);
        return Turf(look.going, light + stripe);
    }
    case Place::Apron: return ApronAt(look, x, y);
    case Place::Infield: return InfieldAt(look, x, y);
    }
    return Colour{};
}

// A rail drawn along one edge of the bend (inner or outer) through a canvas region, with posts.
void BendRail(Canvas& c, float originX, float originY, bool inner, float fromY, float toY, Colour colour) {
    const BendEdges& e = Edges();
    for (int y = static_cast<int>(std::max(fromY, kBackBottom)); y < static_cast<int>(toY) && y < 599; ++y) {
        const float depth = std::clamp((y - 170) / 430.0f, 0.0f, 1.0f);
        const float x0 = inner ? e.inner[y] : e.outer[y], x1 = inner ? e.inner[y + 1] : e.outer[y + 1];
        // Above the seam the far part shows both edges alike.
        const float w = 1 + 4 * depth;
        c.Line(x0 - originX, y - originY - 3 * w, x1 - originX, y + 1 - originY - 3 * w, w, colour);
        if (y % static_cast<int>(6 + 30 * depth) == 0) c.FillRect(x0 - originX - w / 2, y - originY - 3 * w, w, 3 * w, Scale(colour, 0.85f));
    }
}

Colour RailColour(int style) {
    // Whites and light steel only: a far part shared by sets of other rails must not clash.
    const Colour colours[8] = {Rail(),             Rgb(236, 236, 230), Rgb(206, 210, 218), Rgb(240, 240, 236),
                               Rgb(226, 226, 220), Rgb(230, 232, 236), Rgb(246, 246, 240), Rgb(214, 218, 224)};
    return colours[style & 7];
}

// Paints the scene's ground over a region of w x h from (x0, y0), with the rails.
Canvas PaintCornerRegion(const CornerLook& look, int32_t x0, int32_t y0, int32_t w, int32_t h) {
    Canvas c(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) c.At(x, y) = GroundAt(look, static_cast<float>(x0 + x), static_cast<float>(y0 + y));
    const Colour rail = RailColour(look.rail);
    // The far straight's rails, broken where the bend leaves it towards the camera.
    for (float yRail : {kBackTop, kBackBottom}) {
        for (int32_t x = 0; x < w; ++x) {
            const float sx = static_cast<float>(x0 + x);
            if (yRail == kBackBottom && std::fabs(sx - kApexX) < Edges().inner[static_cast<int>(kBackBottom)] - kApexX) continue;
            c.FillRect(static_cast<float>(x), yRail - 2 - y0, 1, 1.6f, rail);
            if ((x0 + x) % 9 == 0) c.FillRect(static_cast<float>(x), yRail - 2 - y0, 1, 3, Scale(rail, 0.85f));
        }
    }
    // Both edges of the bend; the inner one also comes again in the pieces over the runners.
    BendRail(c, static_cast<float>(x0), static_cast<float>(y0), false, kBackBottom, 600, rail);
    BendRail(c, static_cast<float>(x0), static_cast<float>(y0), true, kBackBottom, 600, rail);
    if (y0 < kSeamY) {   // above the seam the far part is symmetric: the left edge mirrors the right
        for (int y = static_cast<int>(kBackBottom); y < static_cast<int>(kSeamY); ++y) {
            const float depth = std::clamp((y - 170) / 430.0f, 0.0f, 1.0f), wRail = 1 + 4 * depth;
            const float xl = 2 * kApexX - Edges().inner[y];
            c.FillRect(xl - x0 - wRail / 2, y - y0 - 3 * wRail, wRail, 1.5f, rail);
        }
    }
    return c;
}

// The infield's features for part 2: trees, a pond, a garden, topiary, the tote board or hedges.
void PaintInfieldFeatures(Canvas& c, const CornerLook& look, float originX, float originY) {
    const uint32_t seed = look.seed + 9;
    auto tree = [&](float x, float y, float r) {
        c.FillRect(x - r * 0.12f - originX, y - originY - r * 0.3f, r * 0.24f, r * 0.9f, Rgb(90, 66, 46));
        c.FillEllipse(x - originX, y - originY - r, r, r * 0.9f, Scale(Rgb(46, 104, 52), 0.85f));
        c.FillEllipse(x - originX - r * 0.3f, y - originY - r * 1.2f, r * 0.5f, r * 0.45f, Rgb(84, 140, 70));
    };
    switch (look.infield) {
    case 0:
        for (int i = 0; i < 6; ++i) tree(960 + 44.0f * i, 232 + 4 * Random01(seed, i), 14 + 6 * Random01(seed, i, 1));
        break;
    case 1:
        c.FillEllipse(1080 - originX, 262 - originY, 90, 22, Rgb(96, 140, 186));
        c.FillEllipse(1060 - originX, 258 - originY, 60, 10, Rgb(150, 190, 222));
        tree(1170, 250, 26);
        break;
    case 2:
        for (int i = 0; i < 60; ++i)
            c.FillEllipse(960 + 230 * Random01(seed, i) - originX, 220 + 80 * Random01(seed, i, 1) - originY, 3, 2.4f,
                          i % 3 == 0 ? Rgb(236, 90, 110) : i % 3 == 1 ? Rgb(250, 222, 90) : Rgb(250, 250, 250));
        break;
    case 3:
        for (int i = 0; i < 5; ++i) {
            const float x = 980 + 50.0f * i;
            c.FillEllipse(x - originX, 240 - originY, 12, 16, Rgb(52, 110, 56));
            c.FillEllipse(x - originX, 220 - originY, 8, 9, Rgb(60, 124, 62));
        }
        break;
    case 4:   // the tote board on its legs
        c.FillRect(990 - originX, 206 - originY, 150, 46, Rgb(36, 40, 48));
        for (int i = 0; i < 18; ++i) c.FillRect(996 + 8.0f * i - originX, 214 - originY, 6, 10, Rgb(250, 206, 90));
        for (int i = 0; i < 12; ++i) c.FillRect(996 + 12.0f * i - originX, 232 - originY, 9, 12, Rgb(240, 120, 80));
        c.FillRect(1010 - originX, 252 - originY, 6, 26, Rgb(90, 92, 98));
        c.FillRect(1114 - originX, 252 - originY, 6, 26, Rgb(90, 92, 98));
        break;
    default:
        c.FillRect(940 - originX, 228 - originY, 260, 10, Rgb(54, 108, 54));
        for (int i = 0; i < 4; ++i) tree(980 + 60.0f * i, 226, 16);
        break;
    }
}

// The corner base: the near part of the bend (992 x 352 from the seam down), mirrored for the
// direction flag clear.
std::vector<uint8_t> CornerBase(const CornerLook& look, bool mirrored) {
    Canvas c = PaintCornerRegion(look, kCornerViewWidth - kCornerBaseWidth, static_cast<int32_t>(kSeamY), kCornerBaseWidth, kCornerBaseHeight);
    // The features lie on the infield only: the track and the rail are put back over them.
    Canvas ground = c;
    PaintInfieldFeatures(c, look, static_cast<float>(kCornerViewWidth - kCornerBaseWidth), kSeamY);
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x)
            if (PlaceAt(static_cast<float>(x + kCornerViewWidth - kCornerBaseWidth) - 8, y + kSeamY) != Place::Infield)
                c.At(x, y) = ground.At(x, y);
    return Bytes16(mirrored ? c.Mirrored() : c, false);
}

// An entry of the col10 kind: the far part (992 x 80 from y 168, symmetric) and the outer side
// (208 x 432 at the picture's edge), both keyed where the sky or the base shows.
std::vector<uint8_t> CornerFrame(const CornerLook& look) {
    Canvas far = PaintCornerRegion(look, kCornerViewWidth - kCornerFarWidth, kCornerFarY, kCornerFarWidth, kCornerFarHeight);
    // Symmetric about the apex: the right half is drawn, the left half mirrors it.
    const int32_t apexColumn = static_cast<int32_t>(kApexX) - (kCornerViewWidth - kCornerFarWidth);
    for (int32_t y = 0; y < far.height; ++y)
        for (int32_t x = 0; x < apexColumn; ++x) {
            const int32_t from = 2 * apexColumn - x;
            if (from < far.width) far.At(x, y) = far.At(from, y);
        }
    Canvas side = PaintCornerRegion(look, 0, kCornerFarY, kCornerSideWidth, kCornerSideHeight);
    std::vector<uint8_t> out = Bytes16(far, false);
    Append(out, Bytes16(side, false));
    return out;
}

std::vector<uint8_t> CornerSky(int32_t entry) {
    int look = 0, weather = 0, mountains = 0;
    bool mirrored = false;
    if (entry <= 385) {
        const int k = entry - 374;
        weather = k % 3;
        mirrored = (k / 3) % 2 == 1;
        mountains = k >= 6;
    } else {
        look = entry == 388 ? 4 : 1;
        mirrored = entry == 387;
    }
    Canvas c(kCornerSkyWidth, kCornerSkyHeight, Colour{}, 0);
    PaintSky(c, 172, Sky(weather, look), Hash(entry, 21), 0);
    for (int32_t y = 172; y < kCornerSkyHeight; ++y)
        for (int32_t x = 0; x < kCornerSkyWidth; ++x) c.AlphaAt(x, y) = 0;   // the far side shows below
    if (mountains)
        for (int32_t x = 0; x < kCornerSkyWidth; ++x) {
            const float top = 130 + 34 * (1 - Ridge(static_cast<float>(x), Hash(entry, 22), 0, 220));
            for (int32_t y = static_cast<int32_t>(top); y < 172; ++y)
                c.Blend(x, y, Mix(Rgb(150, 170, 190), Rgb(110, 130, 150), (y - top) / 40), 0.9f);
        }
    return Bytes16(mirrored ? c.Mirrored() : c, true);
}

// The band over the horizon of some sets: the roofs of the main stand across the course.
std::vector<uint8_t> CornerBand(int32_t entry) {
    const int style = (entry - 417) % 3;
    const bool mirrored = entry >= 420;
    Canvas c(kCornerBandWidth, kCornerBandHeight, Colour{}, 0);
    const uint32_t seed = Hash(entry % 3, 23);
    PaintStand(c, 80, 520, 0, 12, style, 3, seed);
    PaintStand(c, 560, 760, 2, 12, style + 1, 3, seed + 1);
    for (int i = 0; i < 10; ++i) c.FillEllipse(800 + 40.0f * i, 8, 14, 8, Scale(Rgb(50, 100, 54), 0.8f + 0.3f * Random01(seed, i)));
    return BytesOwn(mirrored ? c.Mirrored() : c, true);
}

// The five pieces over the far runners, cut from one picture of the infield's edge.
struct PieceRect {
    int32_t x, y, w, h;
};

std::vector<uint8_t> CornerPart(int part, const CornerLook& look, bool mirrored) {
    // Direction set places: part 1 holds 320 x 88 at (880, 216) and 320 x 32 at (880, 184), part 2
    // 392 x 180 at (808, 180), part 3 368 x 88 at (832, 216) and 368 x 36 at (832, 180).
    std::vector<PieceRect> rects;
    if (part == 1) rects = {{880, 216, 320, 88}, {880, 184, 320, 32}};
    if (part == 2) rects = {{808, 180, 392, 180}};
    if (part == 3) rects = {{832, 216, 368, 88}, {832, 180, 368, 36}};
    std::vector<uint8_t> out;
    const Colour rail = RailColour(look.rail);
    for (size_t i = 0; i < rects.size(); ++i) {
        const PieceRect r = rects[i];
        Canvas c(r.w, r.h, Colour{}, 0);
        if (part == 2) {
            // The infield, kept off the track and the inner rail.
            Canvas ground(r.w, r.h);
            for (int32_t y = 0; y < r.h; ++y)
                for (int32_t x = 0; x < r.w; ++x) ground.At(x, y) = InfieldAt(look, static_cast<float>(r.x + x), static_cast<float>(r.y + y));
            PaintInfieldFeatures(ground, look, static_cast<float>(r.x), static_cast<float>(r.y));
            for (int32_t y = 0; y < r.h; ++y)
                for (int32_t x = 0; x < r.w; ++x) {
                    const float sx = static_cast<float>(r.x + x), sy = static_cast<float>(r.y + y);
                    const int row = static_cast<int>(sy);
                    // The rail stands up from its edge: the margin follows the edge a little further down.
                    if (sy >= kBackBottom + 8 && sx > Edges().inner[std::min(599, row + 18)] + 8) {
                        c.At(x, y) = ground.At(x, y);
                        c.AlphaAt(x, y) = 1;
                    }
                }
        } else if (part == 1 && i == 0) {   // the inner rail of the bend
            BendRail(c, static_cast<float>(r.x), static_cast<float>(r.y), true, static_cast<float>(r.y), static_cast<float>(r.y + r.h), rail);
        } else if (part == 1) {   // the inner rail of the far straight
            for (int32_t x = 0; x < r.w; ++x) {
                if (r.x + x < Edges().inner[static_cast<int>(kBackBottom)]) continue;
                c.FillRect(static_cast<float>(x), kBackBottom - 2 - r.y, 1, 1.6f, rail);
                if ((r.x + x) % 9 == 0) c.FillRect(static_cast<float>(x), kBackBottom - 2 - r.y, 1, 3, Scale(rail, 0.85f));
            }
        } else {   // part 3: shrubs or flowers just inside the rails
            const uint32_t seed = look.seed + 31 + static_cast<uint32_t>(i);
            for (int k = 0; k < 40; ++k) {
                float sx = 0, sy = 0;
                if (i == 0) {
                    sy = r.y + r.h * Random01(seed, k);
                    sx = Edges().inner[static_cast<int>(sy)] + 6;
                } else {
                    sx = Edges().inner[static_cast<int>(kBackBottom)] + 8 + 320 * Random01(seed, k);
                    sy = kBackBottom + 4;
                }
                const float size = 2 + 4 * std::clamp((sy - 170) / 200, 0.0f, 1.0f);
                const Colour colour = look.flowers ? (k % 2 ? Rgb(236, 96, 120) : Rgb(250, 224, 96)) : Scale(Rgb(54, 112, 56), 0.8f + 0.3f * Random01(seed, k, 1));
                c.FillEllipse(sx - r.x, sy - r.y, size, size * 0.8f, colour);
            }
        }
        Append(out, BytesOwn(mirrored ? c.Mirrored() : c, true));
    }
    return out;
}

// ---- Which entry is which ---------------------------------------------------------------------------------

CornerLook LookOfBase(int32_t entry) {
    CornerLook look;
    int k = entry - 303;   // 303-322
    const bool clear = k >= 10;
    if (clear) k -= 10;
    look.special = k == 9;
    look.dirt = k >= 3 && k < 6;
    look.going = look.special ? 0 : k % 3;
    look.infield = k >= 6 && k < 9 ? 2 : 0;
    look.seed = Hash(look.dirt ? 2 : 1, 25);
    return look;
}

// The set a col10 entry belongs to (the first set naming it), for its surface and styles.
int SetOfFrame(int32_t entry, int& going) {
    for (int set = 0; set < kScenerySetCount; ++set) {
        const int32_t base = GetScenerySetEntry(set, 10);
        const bool own = base >= 371;
        if (entry == base || (!own && entry > base && entry <= base + 2)) {
            going = own ? 2 : entry - base;
            return set;
        }
    }
    going = 0;
    return -1;
}

bool IsDirtSet(int set) { return (set <= 15 || set == 20 || set == 21) && set % 2 == 1; }

}  // namespace

bool IsSceneryEntry(int32_t entry) { return entry >= 196 && entry <= 568; }

std::vector<uint8_t> PaintSceneryEntry(int32_t entry, const CourseSources& sources) {
    if (entry == 196 || entry == 197) return Gate(entry == 197);
    if (entry >= 198 && entry <= 204) return Ground(entry);
    if (entry >= 205 && entry <= 217) return SkyTile(entry);
    if (entry >= 218 && entry <= 227) return NearGround(entry, 218, kNearGround0Height);
    if (entry >= 228 && entry <= 237) return RailTile(entry);
    if (entry >= 238 && entry <= 247) return NearGround(entry, 238, kNearGround1Height);
    if (entry >= 248 && entry <= 255) return BandB(entry);
    if (entry >= 256 && entry <= 262) return BandA(entry);
    if (entry >= 263 && entry <= 274) return StripTops(entry);
    if (entry >= 275 && entry <= 280) return GroundBand(entry);
    if (entry >= 281 && entry <= 286) return BaseBand(entry);
    if (entry >= 287 && entry <= 294) return StripOverlay(entry);
    if (entry >= 295 && entry <= 301) return StandBand(entry);
    if (entry == 302) return InsetFrame();
    if (entry >= 303 && entry <= 322) return CornerBase(LookOfBase(entry), entry >= 313);
    if (entry >= 323 && entry <= 373) {
        int going = 0;
        const int set = SetOfFrame(entry, going);
        CornerLook look;
        look.dirt = set >= 0 && IsDirtSet(set);
        look.going = going;
        look.special = set == 17 || set == 19 || set == 25;
        look.rail = set >= 0 ? GetScenerySetEntry(set, 1) - 248 : 0;
        look.seed = Hash(look.dirt ? 2 : 1, 25);
        return CornerFrame(look);
    }
    if (entry >= 374 && entry <= 388) return CornerSky(entry);
    if (entry >= 389 && entry <= 404) {
        CornerLook look;
        look.rail = (entry - 389) % 8;
        look.seed = Hash(1, 25);
        return CornerPart(1, look, entry >= 397);
    }
    if (entry >= 405 && entry <= 416) {
        CornerLook look;
        look.infield = (entry - 405) % 6;
        look.seed = Hash(1, 25);
        return CornerPart(2, look, entry >= 411);
    }
    if (entry >= 417 && entry <= 422) return CornerBand(entry);
    if (entry >= 423 && entry <= 426) {
        CornerLook look;
        look.flowers = entry >= 425;
        look.seed = Hash(1, 25);
        return CornerPart(3, look, entry % 2 == 0);
    }
    if (entry >= 427 && entry <= 433) return FinishPosts(entry);
    if (entry >= 434 && entry <= 498) return GoalPost(entry, sources);
    if (entry >= 499 && entry <= 562) return CourseMapPicture(sources.maps.at(std::to_string(entry)));
    if (entry >= 563 && entry <= 567) return Portrait(entry);
    if (entry == 568) return SmallSprites();
    return {};
}

std::vector<uint8_t> PaintExtraSceneryEntry(int32_t entry, const CourseSources& sources) {
    if (entry == kExtraMapOfCourse6) return CourseMapPicture(sources.maps.at("Q0"));
    if (entry == kExtraMapOfCourse67) return CourseMapPicture(sources.maps.at("Q1"));
    if (entry == kExtraLayoutOfCourse67) return GoalPost(-1, sources, 67);
    if (entry >= kExtraFirstRacePicture && entry < kExtraSceneryEntries) {
        const uint32_t race = RacePictureRace(true, entry - kExtraFirstRacePicture);
        const auto name = sources.raceNamesUtf8.find(race);
        return PaintRacePicture(race, name == sources.raceNamesUtf8.end() ? std::string() : name->second);
    }
    return {};
}

// ---- The big races' pictures and the racecourse backdrops -----------------------------------------------

void LetterCanvas(Canvas& c, const std::string& utf8, int size, Colour colour, Colour edge, float x, float y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) Text(c, utf8, size, edge, x + dx, y + dy);
    Text(c, utf8, size, colour, x, y);
}

int FitLetterSize(const std::string& utf8, int largest, float width) {
    int size = largest;
    while (size > 12 && TextWidth(utf8, size) > width) size -= 2;
    return size;
}

void PaintRacecourseBackdrop(Canvas& c, int look, uint32_t seed) {
    const int32_t horizon = c.height * 43 / 100;
    PaintSky(c, horizon, Sky(0, look), seed, 0);
    for (int32_t y = horizon; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const float t = static_cast<float>(y - horizon) / std::max(1, c.height - horizon);
            c.At(x, y) = Turf(0, 0.35f + 0.55f * t + (((y - horizon) / 14) % 2 ? 0.05f : 0));
            c.AlphaAt(x, y) = 1;
        }
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    PaintStand(c, w * 0.06f, w * 0.94f, h * 0.2f, h * 0.58f, look + 1, 3, seed);
    const float rail = h * 0.66f;
    c.FillRect(0, rail, w, 3, Rail());
    for (float x = 0; x < w; x += 30) c.FillRect(x, rail, 2, 10, Rail());
}

// A grandstand across the course on the race's day, 664 x 256 with its own palette, the race's
// name lettered over the turf.
std::vector<uint8_t> PaintRacePicture(uint32_t race, const std::string& nameUtf8) {
    Canvas c(kRacePictureWidth, kRacePictureHeight);
    const uint32_t seed = Hash(race, 24);
    PaintRacecourseBackdrop(c, static_cast<int>(race % 3) * 2 % 5, seed);
    if (!nameUtf8.empty()) {
        const int size = FitLetterSize(nameUtf8, 52, 624);
        const float x = (kRacePictureWidth - TextWidth(nameUtf8, size)) / 2;
        LetterCanvas(c, nameUtf8, size, Rgb(255, 244, 214), Rgb(40, 28, 20), x, 236.0f - size);
    }
    return BytesOwn(c, false);
}

}  // namespace tools
