// The race card's paddock pictures: the ring's far side (a row of trees, the grandstand's end and
// onlookers along a white rail over the walking ring's ground, repeating every 1008 pixels), the
// near rail with the dark plate of the runner's lines, and the stable lad who leads the horse,
// calm, lively or holding on to a fretful one.
#include "tools/paddock_pictures.h"

#include <algorithm>
#include <cmath>

#include "race/race_view_palettes.h"
#include "race/runner_sprites.h"
#include "tools/runner_sprite_pictures.h"
#include "tools/scenery_canvas.h"

namespace tools {

namespace {

using scenery::Canvas;
using scenery::Colour;
using scenery::Fbm;
using scenery::Mix;
using scenery::Random01;
using scenery::Rgb;
using scenery::Scale;

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kW = kPaddockBackgroundWidth, kH = kPaddockBackgroundHeight;

// The far side of the ring; x repeats after the picture's width. The view shows no sky: the one
// picture serves every weather, and the race card's page around it shows the day's.
Canvas Background() {
    Canvas c(kW, kH, Rgb(40, 70, 44));
    const int cells = kW / 48;
    c.Shade([&](int32_t x, int32_t y, Colour) {
        return Scale(Mix(Rgb(28, 54, 34), Rgb(48, 86, 50), y / 84.0f), 0.85f + 0.3f * Fbm(x / 7.0f, y / 7.0f, 13, 3, cells * 7));
    });
    // The nearer trees along the top, their crowns by noise that repeats across the picture.
    for (int32_t x = 0; x < kW; ++x) {
        const float top = 4 + 22 * Fbm(x / 48.0f, 0.3f, 11, 4, cells);
        for (int32_t y = static_cast<int32_t>(top); y < 84; ++y) {
            const float n = Fbm(x / 9.0f, y / 9.0f, 12, 3, cells * 5);
            c.Blend(x, y, Mix(Rgb(34, 78, 40), Rgb(86, 132, 66), n), 1);
        }
    }
    // The end of the grandstand: roof, pillars and rows of seats with people.
    for (int32_t k = 0; k < 2; ++k) {
        const float x0 = 140.0f + 500.0f * k;
        c.FillRect(x0, 30, 240, 8, Rgb(110, 112, 120));
        c.FillRect(x0, 38, 240, 46, Rgb(196, 196, 190));
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t seat = 0; seat < 48; ++seat) {
                const float r = Random01(static_cast<uint32_t>(seat), static_cast<uint32_t>(row), 40u + k);
                const Colour coat = r < 0.3f ? Rgb(60, 60, 80) : r < 0.6f ? Rgb(160, 60, 50) : Rgb(220, 210, 190);
                c.FillEllipse(x0 + 4 + seat * 5.0f, 44 + row * 8.0f, 1.8f, 2.6f, coat);
                c.FillEllipse(x0 + 4 + seat * 5.0f, 41 + row * 8.0f, 1.3f, 1.3f, Rgb(230, 190, 160));
            }
        for (int32_t p = 0; p <= 4; ++p) c.FillRect(x0 + p * 59.0f, 38, 3, 46, Rgb(90, 92, 100));
    }
    // Lawn, the onlookers and the white rail round the ring.
    c.FillRect(0, 84, kW, 20, Rgb(92, 150, 70));
    for (int32_t k = 0; k < 120; ++k) {
        const float x = k * (kW / 120.0f) + 3 * Random01(static_cast<uint32_t>(k), 7);
        const float tall = 14 + 5 * Random01(static_cast<uint32_t>(k), 8);
        const float r = Random01(static_cast<uint32_t>(k), 9);
        const Colour coat = r < 0.25f ? Rgb(40, 50, 90) : r < 0.5f ? Rgb(140, 40, 40) : r < 0.75f ? Rgb(90, 90, 90) : Rgb(200, 190, 150);
        c.FillRect(x, 104 - tall + 4, 6, tall - 4, coat);
        c.FillEllipse(x + 3, 104 - tall + 2, 2.6f, 2.8f, Rgb(232, 196, 166));
    }
    c.FillRect(0, 100, kW, 3, Rgb(245, 245, 245));
    c.FillRect(0, 110, kW, 3, Rgb(245, 245, 245));
    for (int32_t x = 4; x < kW; x += 36) c.FillRect(static_cast<float>(x), 98, 3, 18, Rgb(235, 235, 235));
    // The walking ring: trodden turf near the rail, sand where the horses walk.
    c.Shade([&](int32_t x, int32_t y, Colour col) {
        if (y < 116) return col;
        const float t = std::clamp((y - 116) / 40.0f, 0.0f, 1.0f);
        const float n = Fbm(x / 6.0f, y / 3.0f, 21, 3, kW / 6);
        return Scale(Mix(Rgb(104, 150, 72), Rgb(196, 168, 120), t), 0.85f + 0.25f * n);
    });
    return c;
}

// The near rail over the ring's front, and below it the plate of the runner's lines.
Canvas Foreground() {
    Canvas c(kPaddockViewWidth, kPaddockViewHeight, Colour{}, 0);
    c.FillRect(0, 142, kPaddockViewWidth, 4, Rgb(250, 250, 250));
    c.FillRect(0, 152, kPaddockViewWidth, 3, Rgb(240, 240, 240));
    for (int32_t x = 10; x < kPaddockViewWidth; x += 56) c.FillRect(static_cast<float>(x), 138, 5, 22, Rgb(236, 236, 236));
    c.FillRect(0, 160, kPaddockViewWidth, 96, Rgb(24, 40, 30));
    c.FillRect(0, 160, kPaddockViewWidth, 2, Rgb(170, 150, 90));
    c.FillRect(44, 164, 264, 84, Rgb(34, 56, 42));
    return c;
}

// A stable lad of w x h walking on the spot, frame f of 12; `set` sets the gait: 0 calm, 1 brisk,
// 2 and 3 leaning back on the lead of a horse that frets (3 with the arm higher).
Canvas Lad(int32_t w, int32_t h, int set, int f) {
    Canvas c(w, h, Colour{}, 0);
    const float s = h / 60.0f;
    const double a = 2 * kPi * f / 12.0;
    const float swing = static_cast<float>((set == 1 ? 6 : 4) * std::sin(a));
    const float lean = set >= 2 ? 4.0f : 0.0f;
    const float cx = w / 2.0f, foot = h - 2.0f;
    const Colour skin = Rgb(232, 190, 150), cap = Rgb(60, 64, 72), jacket = Rgb(226, 226, 226);
    const Colour trousers = Rgb(70, 70, 90), boots = Rgb(60, 40, 30);
    const float hip = foot - 22 * s, shoulder = hip - 16 * s;
    // Legs, the far one first.
    c.Line(cx, hip, cx - swing * s, foot - 2, 4 * s, Scale(trousers, 0.8f));
    c.Line(cx, hip, cx + swing * s, foot - 2, 4 * s, trousers);
    c.FillEllipse(cx - swing * s - 1, foot - 1, 3 * s, 1.6f * s, boots);
    c.FillEllipse(cx + swing * s - 1, foot - 1, 3 * s, 1.6f * s, boots);
    // Body leaning back (to the right) when holding a fretful horse.
    c.Line(cx, hip, cx + lean * s, shoulder, 8 * s, jacket);
    // The arm holding the lead towards the horse's head on the left.
    const float handY = set == 3 ? shoulder - 10 * s : set == 2 ? shoulder - 4 * s : shoulder + 8 * s;
    c.Line(cx + lean * s, shoulder + 2 * s, cx - 9 * s, handY, 3 * s, jacket);
    c.FillEllipse(cx - 9 * s, handY, 1.8f * s, 1.8f * s, skin);
    if (set != 0) c.Line(cx - 9 * s, handY, 0, handY - 6 * s, 1.0f, Rgb(90, 60, 40));
    // Head and cap.
    const float headY = shoulder - 7 * s;
    c.FillEllipse(cx + lean * s, headY, 4.5f * s, 5 * s, skin);
    c.FillRect(cx + lean * s - 5 * s, headY - 6 * s, 10 * s, 4 * s, cap);
    c.FillRect(cx + lean * s - 8 * s, headY - 3 * s, 5 * s, 1.5f * s, cap);
    return c;
}

std::vector<uint8_t> FigureStrip(int set) {
    const bool large = set >= 2;
    const int32_t w = large ? kLargeFigureWidth : kSmallFigureWidth;
    const int32_t h = large ? kLargeFigureHeight : kSmallFigureHeight;
    const uint16_t* palette = GetRaceViewPalette(kOverlayPalette);
    std::vector<uint8_t> out;
    for (int f = 0; f < kWalkFrames; ++f) {
        const std::vector<uint8_t> frame = scenery::ToFixedPalette(Lad(w, h, set, f), palette, 1, 255, true);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

}  // namespace

bool IsPaddockEntry(int32_t entry) { return entry >= kPaddockSceneEntry && entry <= kPaddockLegSheetEntry; }

std::vector<uint8_t> PaintPaddockEntry(int32_t entry) {
    if (entry == kPaddockSceneEntry) {
        std::vector<uint8_t> out;
        scenery::AppendLittle16(out, scenery::ToRgb555(Background(), false));
        scenery::AppendLittle16(out, scenery::ToRgb555(Foreground(), true));
        return out;
    }
    if (entry >= kPaddockFigureEntry && entry < kPaddockFigureEntry + kPaddockFigureSets)
        return FigureStrip(entry - kPaddockFigureEntry);
    if (IsPaddockEntry(entry)) return PaintPaddockHorseEntry(entry);
    return {};
}

}  // namespace tools
