// Drawing the full-screen scenes. The rooms, training centres, sale rings and fields are painted on
// the scenery canvas (soft edges, light falling from one side, a darker rim), then turned into the
// picture's 16-bit pixels; horses and the title's name are laid over the finished picture.
#include "tools/screen_scenes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "tools/race_day_scenes.h"
#include "tools/scene_pictures.h"
#include "tools/scenery_canvas.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

using scenery::Canvas;
using scenery::Mix;
using scenery::Rgb;
using scenery::Scale;
using Shade = scenery::Colour;

// ---- Shared pieces -----------------------------------------------------------------------------

void Gradient(Canvas& c, float top, float bottom, Shade from, Shade to) {
    for (int32_t y = std::max(0, static_cast<int32_t>(top)); y < std::min<int32_t>(c.height, static_cast<int32_t>(bottom)); ++y)
        c.FillRect(0, static_cast<float>(y), static_cast<float>(c.width), 1, Mix(from, to, (y - top) / std::max(1.0f, bottom - top)));
}

// A box in light: its face, a lit top edge and a shadowed foot.
void Block(Canvas& c, float x, float y, float w, float h, Shade face) {
    c.FillRect(x, y, w, h, face);
    c.FillRect(x, y, w, std::max(2.0f, h * 0.06f), Mix(face, Rgb(255, 255, 240), 0.35f));
    c.FillRect(x, y + h - std::max(2.0f, h * 0.08f), w, std::max(2.0f, h * 0.08f), Scale(face, 0.6f));
}

// A soft shadow on the ground under something standing there.
void GroundShadow(Canvas& c, float cx, float cy, float rx, float ry) { c.FillEllipse(cx, cy, rx, ry, Rgb(0, 0, 0), 0.28f); }

// Darkens the rim of the picture a little, so the eye rests on the middle.
void Vignette(Canvas& c, float strength) {
    const float cx = c.width / 2.0f, cy = c.height / 2.0f;
    c.Shade([&](int32_t x, int32_t y, Shade s) {
        const float dx = (x - cx) / cx, dy = (y - cy) / cy;
        const float d = std::clamp((dx * dx + dy * dy - 0.45f) / 1.55f, 0.0f, 1.0f);
        return Scale(s, 1 - strength * d);
    });
}

// Sky, a soft band of clouds and two rows of hills; returns nothing, the horizon is the caller's.
void Landscape(Canvas& c, float horizon, Shade skyTop, Shade skyLow, Shade farHills, Shade nearHills, uint32_t seed,
               float hillHeight) {
    Gradient(c, 0, horizon, skyTop, skyLow);
    for (int32_t y = 0; y < static_cast<int32_t>(horizon * 0.7f); ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const float n = scenery::Fbm(x / 140.0f, y / 40.0f, seed, 4);
            if (n > 0.58f) c.Blend(x, y, Rgb(255, 255, 255), std::min(0.8f, (n - 0.58f) * 4));
        }
    for (int32_t x = 0; x < c.width; ++x) {
        const float far = horizon - hillHeight * (0.55f + 0.45f * scenery::Fbm(x / 180.0f, 0.5f, seed + 7, 3));
        const float near = horizon - hillHeight * 0.5f * (0.3f + 0.7f * scenery::Fbm(x / 110.0f, 1.5f, seed + 9, 3));
        c.FillRect(static_cast<float>(x), far, 1, horizon - far + 1, farHills);
        c.FillRect(static_cast<float>(x), near, 1, horizon - near + 1, nearHills);
    }
}

// Grass from the horizon down, lighter toward the front, with tufts.
void Grass(Canvas& c, float top, float bottom, Shade far, Shade near, uint32_t seed) {
    Gradient(c, top, bottom, far, near);
    for (uint32_t k = 0; k < 2400; ++k) {
        const float x = scenery::Random01(k, seed) * c.width;
        const float t = scenery::Random01(k, seed + 1);
        const float y = top + 2 + t * (bottom - top - 2);
        c.FillRect(x, y, 1, 2 + 3 * t, Scale(Mix(far, near, t), 0.78f), 0.8f);
    }
}

// A gable-roofed building seen from the front: walls, a roof with its eaves, windows or stall doors.
struct Building {
    float x, base, w, h, roof;
    Shade wall, roofColour;
    int openings;          // windows (upper row) or stall doors
    bool stalls;           // a row of half doors instead of windows
    bool twoStoreys;
};

void DrawBuilding(Canvas& c, const Building& b) {
    const float top = b.base - b.h;
    GroundShadow(c, b.x + b.w / 2 + b.w * 0.05f, b.base, b.w * 0.56f, b.h * 0.08f + 3);
    Block(c, b.x, top, b.w, b.h, b.wall);
    // The side in shadow, seen a little from the right.
    c.FillPolygon({b.x + b.w, top, b.x + b.w + b.w * 0.08f, top + b.h * 0.08f, b.x + b.w + b.w * 0.08f, b.base,
                   b.x + b.w, b.base},
                  Scale(b.wall, 0.62f));
    c.FillPolygon({b.x - b.w * 0.04f, top + 1, b.x + b.w / 2, top - b.roof, b.x + b.w * 1.04f, top + 1}, b.roofColour);
    c.FillPolygon({b.x + b.w / 2, top - b.roof, b.x + b.w * 1.04f, top + 1, b.x + b.w * 1.12f, top + b.h * 0.08f + 1,
                   b.x + b.w * 0.58f, top - b.roof + b.h * 0.06f},
                  Scale(b.roofColour, 0.7f));
    c.Line(b.x - b.w * 0.04f, top + 1, b.x + b.w * 1.04f, top + 1, 2, Scale(b.roofColour, 0.5f));
    const int n = std::max(1, b.openings);
    const float cell = b.w / n;
    for (int i = 0; i < n; ++i) {
        const float ox = b.x + cell * i + cell * 0.22f, ow = cell * 0.56f;
        if (b.stalls) {
            c.FillRect(ox, b.base - b.h * 0.62f, ow, b.h * 0.62f, Scale(b.wall, 0.35f));
            c.FillRect(ox, b.base - b.h * 0.32f, ow, b.h * 0.32f, Rgb(120, 78, 44));
            c.Line(ox, b.base - b.h * 0.32f, ox + ow, b.base, 1.2f, Rgb(90, 56, 30));
            c.Line(ox + ow, b.base - b.h * 0.32f, ox, b.base, 1.2f, Rgb(90, 56, 30));
        } else {
            const int rows = b.twoStoreys ? 2 : 1;
            for (int r = 0; r < rows; ++r) {
                const float oy = top + b.h * (0.14f + 0.44f * r);
                c.FillRect(ox, oy, ow, b.h * 0.26f, Rgb(60, 78, 98));
                c.FillRect(ox, oy, ow * 0.45f, b.h * 0.26f, Rgb(150, 176, 196), 0.5f);
                c.Line(ox, oy + b.h * 0.13f, ox + ow, oy + b.h * 0.13f, 1, Scale(b.wall, 0.8f));
            }
        }
    }
}

// A racehorse track band seen from the side: sand between a white inner and outer rail.
void TrackBand(Canvas& c, float top, float bottom, Shade sand) {
    Gradient(c, top, bottom, Scale(sand, 0.9f), sand);
    for (uint32_t k = 0; k < 1400; ++k)
        c.FillRect(scenery::Random01(k, 91) * c.width, top + scenery::Random01(k, 92) * (bottom - top), 2, 1,
                   Scale(sand, 0.82f), 0.6f);
    for (float rail : {top - 2, bottom + 1}) {
        const float postH = rail < top ? 16.0f : 22.0f;
        for (float x = 6; x < c.width; x += rail < top ? 28 : 40) c.FillRect(x, rail - postH, 3, postH, Rgb(236, 236, 232));
        c.FillRect(0, rail - postH, static_cast<float>(c.width), 4, Rgb(250, 250, 246));
        c.FillRect(0, rail - postH + 4, static_cast<float>(c.width), 1, Rgb(150, 150, 150));
    }
}

Picture ToPicture(const Canvas& c) {
    Picture p(c.width, c.height);
    p.pixels = scenery::ToRgb555(c, false);
    return p;
}

// ---- The title -----------------------------------------------------------------------------------

void DrawTitle(Picture& p) {
    DrawRacecourseScene(p, 4, false);
    // A deeper sky behind the name so that it stands out, fading into the course's own sky.
    for (int32_t y = 0; y < 230; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const uint16_t c = p.At(x, y);
            const int keep = 40 + 60 * y / 230;
            const int r = ((c >> 10) & 31) * keep / 100 + 2, g = ((c >> 5) & 31) * keep / 100 + 3,
                      b = (c & 31) * keep / 100 + 9 * (100 - keep) / 100;
            p.At(x, y) = static_cast<uint16_t>((std::min(r, 31) << 10) | (std::min(g, 31) << 5) | std::min(b, 31));
        }
    // Three runners fighting out the finish on the near side of the rail, left and right of the
    // menu's buttons.
    PasteHorse(p, "bay", 6, 392, 150, 120, true);
    PasteHorse(p, "grey", 640, 396, 150, 120, true);
    PasteHorse(p, "chestnut", 560, 430, 110, 88, true);
    // The game's name as the window's caption has it: the one Latin text on a player's screen. The
    // font gives every letter one width; set by their ink with an even gap, they read as a name.
    const DrawingPicture name("the title screen's game name", true);
    const int size = 88;
    const std::string text = kTitleGameName;
    std::vector<int32_t> place;   // each letter's pen position from the name's left
    int32_t w = 0;
    for (char ch : text) {
        if (ch == ' ') {
            place.push_back(0);
            w += size / 3;
            continue;
        }
        std::vector<uint8_t> mask(static_cast<size_t>(size) * 2 * size);
        RenderTextMask(mask.data(), size * 2, size, std::string(1, ch), TextFace::Mincho, size, size / 2, 0);
        int32_t left = size * 2, right = 0;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size * 2; ++x)
                if (mask[static_cast<size_t>(y) * size * 2 + x] > 64) left = std::min(left, x), right = std::max(right, x);
        if (right < left) left = right = size / 2;
        place.push_back(w - (left - size / 2));
        w += right - left + 1 + size / 14;
    }
    const int32_t x = (p.width - w) / 2, y = 66;
    auto write = [&](int32_t dx, int32_t dy, uint16_t colour, uint16_t edge, bool edged) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            const std::string letter(1, text[i]);
            if (edged)
                DrawEdgedText(p, letter, TextFace::Mincho, size, colour, edge, x + dx + place[i], y + dy);
            else
                DrawText(p, letter, TextFace::Mincho, size, colour, x + dx + place[i], y + dy);
        }
    };
    for (int d = 6; d >= 2; d -= 2) write(d, d, 0x0842, 0, false);
    write(0, 0, 0x7F46, 0x2882, true);
    // A thin gold rule under the name.
    for (int32_t i = x; i < x + w; ++i) {
        p.At(i, y + size + 14) = 0x7F46;
        p.At(i, y + size + 15) = 0x5E23;
    }
}

// ---- The ranch on a spring morning ---------------------------------------------------------------

struct FieldLook {
    Shade skyTop, skyLow, farHills, nearHills, grassFar, grassNear, tree, fence;
    bool snow = false;
};

FieldLook Season(const std::string& season) {
    if (season == "summer")
        return {Rgb(60, 120, 220), Rgb(170, 210, 245), Rgb(70, 120, 110), Rgb(50, 110, 60), Rgb(70, 150, 50), Rgb(110, 190, 70),
                Rgb(40, 120, 40), Rgb(200, 170, 120)};
    if (season == "autumn")
        return {Rgb(120, 130, 200), Rgb(240, 200, 150), Rgb(140, 110, 90), Rgb(150, 100, 50), Rgb(160, 150, 70), Rgb(190, 170, 90),
                Rgb(210, 90, 40), Rgb(190, 150, 100)};
    if (season == "winter")
        return {Rgb(140, 160, 190), Rgb(220, 225, 232), Rgb(190, 196, 210), Rgb(210, 216, 226), Rgb(228, 232, 240),
                Rgb(246, 248, 252), Rgb(110, 100, 96), Rgb(130, 96, 64), true};
    return {Rgb(110, 160, 230), Rgb(220, 225, 215), Rgb(110, 150, 140), Rgb(90, 150, 90), Rgb(100, 170, 70), Rgb(140, 205, 90),
            Rgb(245, 190, 210), Rgb(200, 165, 115)};
}

// The ranch's field: hills, the barn and the house on the left, a tree on the right and the paddock
// fence across the middle ground; the horses go in front of the fence.
Canvas DrawField(const FieldLook& f, bool buildings) {
    Canvas c(800, 600);
    const float horizon = 260;
    Landscape(c, horizon, f.skyTop, f.skyLow, f.farHills, f.nearHills, 21, 70);
    Grass(c, horizon, 600, f.grassFar, f.grassNear, 23);
    if (buildings) {
        DrawBuilding(c, {40, 290, 190, 110, 52, Rgb(170, 54, 44), Rgb(80, 80, 90), 3, true, false});
        DrawBuilding(c, {250, 282, 120, 80, 36, Rgb(236, 228, 210), Rgb(60, 90, 130), 3, false, true});
    }
    if (f.snow) {
        // Snow on the roofs and drifts along the fence line.
        c.FillRect(30, 176, 212, 6, Rgb(250, 250, 255));
        for (uint32_t k = 0; k < 260; ++k)
            c.FillEllipse(scenery::Random01(k, 5) * 800, scenery::Random01(k, 6) * 600, 2, 2, Rgb(255, 255, 255), 0.9f);
    }
    // The tree: trunk, then the crown in three shades, lit from the upper left.
    c.FillRect(648, 170, 18, 130, Rgb(80, 56, 40));
    GroundShadow(c, 670, 300, 90, 10);
    if (!f.snow)
        for (uint32_t k = 0; k < 180; ++k) {
            const float a = scenery::Random01(k, 31) * 6.283f, d = std::sqrt(scenery::Random01(k, 32));
            const float x = 656 + std::cos(a) * d * 100, y = 140 + std::sin(a) * d * 64;
            const float light = std::clamp(0.7f + (656 - x) / 300.0f + (140 - y) / 200.0f, 0.55f, 1.15f);
            c.FillEllipse(x, y, 16, 12, Scale(f.tree, light));
        }
    else
        for (int k = 0; k < 7; ++k) c.Line(657, 190, 600 + 20 * k, 100 + 12 * (k % 3), 3, Rgb(90, 70, 60));
    // The fence: posts and two rails.
    for (float x = 10; x < 800; x += 64) {
        c.FillRect(x, 300, 8, 56, f.fence);
        c.FillRect(x + 6, 300, 2, 56, Scale(f.fence, 0.7f));
    }
    c.FillRect(0, 310, 800, 6, f.fence);
    c.FillRect(0, 332, 800, 6, f.fence);
    c.FillRect(0, 315, 800, 1, Scale(f.fence, 0.6f));
    c.FillRect(0, 337, 800, 1, Scale(f.fence, 0.6f));
    Vignette(c, 0.22f);
    return c;
}

void DrawFieldScene(Picture& p, const std::string& season, const std::string& horses) {
    Canvas c = DrawField(Season(season), true);
    if (horses == "mare") {
        GroundShadow(c, 380, 470, 130, 12);
        GroundShadow(c, 590, 480, 80, 9);
    } else if (!horses.empty()) {
        GroundShadow(c, 420, 470, 140, 13);
    }
    p = ToPicture(c);
    if (horses == "mare") {
        PasteHorse(p, "bay", 230, 230, 300, 250);
        PasteHorse(p, "chestnut-foal", 500, 300, 170, 190);
    } else if (horses == "stallion") {
        PasteHorse(p, "black", 250, 200, 340, 280);
    } else if (horses == "yearling") {
        PasteHorse(p, "grey-foal", 300, 250, 240, 230, true);
    } else if (horses == "grazing") {
        PasteHorse(p, "chestnut", 270, 230, 300, 250);
    }
}

// ---- The training centres ------------------------------------------------------------------------

// The training centre: the track across the middle with horses at work, the stable rows behind it
// and the trainer's two-storey house at the side. The east lies on a plain under a morning sky; the
// west backs onto mountains in the afternoon light.
void DrawTrainingCentre(Picture& p, bool west) {
    Canvas c(800, 600);
    const float horizon = 230;
    if (west)
        Landscape(c, horizon, Rgb(90, 120, 200), Rgb(245, 210, 160), Rgb(100, 110, 140), Rgb(70, 100, 80), 41, 130);
    else
        Landscape(c, horizon, Rgb(100, 160, 235), Rgb(225, 235, 240), Rgb(150, 170, 180), Rgb(90, 140, 100), 43, 40);
    Grass(c, horizon, 600, Rgb(80, 140, 70), Rgb(120, 185, 80), 45);
    // The stable rows, one behind the other, and the trainer's house.
    const Shade wall = west ? Rgb(214, 196, 168) : Rgb(222, 214, 200);
    const Shade roof = west ? Rgb(150, 60, 40) : Rgb(50, 80, 120);
    for (int i = 0; i < 4; ++i)
        DrawBuilding(c, {static_cast<float>(20 + 150 * i), 262, 128, 40, 14, Scale(wall, 0.85f), Scale(roof, 0.85f), 6, true, false});
    DrawBuilding(c, {40, 318, 300, 62, 22, wall, roof, 9, true, false});
    DrawBuilding(c, {west ? 560.0f : 520.0f, 322, 210, 112, 40, Rgb(238, 236, 228), roof, 5, false, true});
    // The clock tower of the watching stand beside the house.
    Block(c, west ? 500.0f : 740.0f, 190, 36, 132, Rgb(230, 226, 214));
    c.FillEllipse(west ? 518.0f : 758.0f, 214, 12, 12, Rgb(250, 250, 245));
    c.Line(west ? 518.0f : 758.0f, 214, west ? 518.0f : 758.0f, 206, 2, Rgb(40, 40, 40));
    c.Line(west ? 518.0f : 758.0f, 214, west ? 524.0f : 764.0f, 214, 2, Rgb(40, 40, 40));
    // The woodchip track, then the sand track in front.
    TrackBand(c, 350, 378, Rgb(120, 84, 56));
    TrackBand(c, 410, 476, Rgb(214, 186, 136));
    GroundShadow(c, 270, 470, 70, 6);
    GroundShadow(c, 470, 462, 60, 6);
    GroundShadow(c, 150, 378, 40, 4);
    // A path and a row of trees in the foreground.
    c.FillPolygon({330, 600, 470, 600, 430, 490, 380, 490}, Rgb(200, 186, 150));
    for (int k = 0; k < 5; ++k) {
        const float x = k < 2 ? 40.0f + 110 * k : 560.0f + 110 * (k - 2);
        c.FillRect(x - 4, 520, 8, 60, Rgb(80, 56, 40));
        for (int j = 0; j < 14; ++j)
            c.FillEllipse(x + (scenery::Random01(j, k, 51) - 0.5f) * 60, 500 + (scenery::Random01(j, k, 52) - 0.5f) * 50, 20, 16,
                          Scale(Rgb(50, 120, 50), 0.8f + 0.4f * scenery::Random01(j, k, 53)));
    }
    Vignette(c, 0.2f);
    p = ToPicture(c);
    // Horses at work on both tracks.
    PasteHorse(p, "bay", 200, 400, 150, 110, true);
    PasteHorse(p, "chestnut", 400, 396, 140, 104, true);
    PasteHorse(p, "darkbay", 120, 336, 70, 50, false);
}

// ---- The rooms -----------------------------------------------------------------------------------

struct RoomLook {
    Shade wall, floor, sofa, wood, outsideTop, outsideLow;
    bool lamp;       // the desk lamp lit (evening)
    bool shelves;    // bookshelves in place of the window's right half of the wall
};

void DrawRoom(Picture& p, const RoomLook& r) {
    Canvas c(800, 600);
    const float floorTop = 400;
    // The back wall, lit from the window on the left, and its panelling.
    for (int32_t x = 0; x < 800; ++x)
        c.FillRect(static_cast<float>(x), 0, 1, floorTop, Scale(r.wall, 1.08f - 0.3f * x / 800.0f));
    c.FillRect(0, 300, 800, 4, Scale(r.wall, 0.7f));
    for (float x = 0; x < 800; x += 80) c.FillRect(x, 304, 2, 96, Scale(r.wall, 0.8f));
    c.FillRect(0, 0, 800, 18, Scale(r.wall, 0.75f));
    c.FillRect(0, 18, 800, 3, Scale(r.wall, 1.15f));
    // The floor with its boards running toward the back, and a carpet.
    Gradient(c, floorTop, 600, Scale(r.floor, 0.7f), r.floor);
    for (int k = -10; k <= 10; ++k) c.Line(400 + k * 40.0f, floorTop, 400 + k * 110.0f, 600, 1, Scale(r.floor, 0.75f));
    c.FillRect(0, floorTop - 10, 800, 10, Scale(r.wood, 0.7f));
    c.FillPolygon({150, 440, 650, 440, 760, 590, 40, 590}, Rgb(140, 40, 40));
    c.FillPolygon({165, 448, 635, 448, 735, 580, 65, 580}, Rgb(170, 60, 50));
    // The window: the view outside, its frame and curtains, and the light it throws.
    const float wx = 60, wy = 60, ww = 250, wh = 220;
    for (int32_t y = static_cast<int32_t>(wy); y < wy + wh; ++y)
        c.FillRect(wx, static_cast<float>(y), ww, 1, Mix(r.outsideTop, r.outsideLow, (y - wy) / wh));
    for (int32_t x = static_cast<int32_t>(wx); x < wx + ww; ++x) {
        const float hill = wy + wh * (0.7f + 0.12f * std::sin(x / 31.0f));
        c.FillRect(static_cast<float>(x), hill, 1, wy + wh - hill, Scale(Mix(r.outsideLow, Rgb(60, 120, 60), 0.6f), 0.8f));
    }
    c.FillRect(wx - 8, wy - 8, ww + 16, 8, r.wood);
    c.FillRect(wx - 8, wy + wh, ww + 16, 10, r.wood);
    c.FillRect(wx - 8, wy, 8, wh, r.wood);
    c.FillRect(wx + ww, wy, 8, wh, r.wood);
    c.FillRect(wx + ww / 2 - 3, wy, 6, wh, r.wood);
    c.FillRect(wx, wy + wh / 2 - 3, ww, 6, r.wood);
    c.FillPolygon({wx - 30, wy - 20, wx + 20, wy - 20, wx + 6, wy + wh + 20, wx - 34, wy + wh + 20}, Scale(Rgb(150, 40, 50), 0.9f));
    c.FillPolygon({wx + ww - 20, wy - 20, wx + ww + 30, wy - 20, wx + ww + 34, wy + wh + 20, wx + ww - 6, wy + wh + 20},
                  Scale(Rgb(150, 40, 50), 0.75f));
    if (!r.lamp) c.FillPolygon({wx, wy + wh + 10, wx + ww, wy + wh + 10, wx + ww + 220, 600, wx + 40, 600}, Rgb(255, 250, 220), 0.12f);
    // A framed picture of a racehorse's finish on the wall.
    c.FillRect(400, 70, 170, 120, r.wood);
    c.FillRect(410, 80, 150, 100, Rgb(150, 190, 230));
    c.FillRect(410, 140, 150, 40, Rgb(90, 160, 70));
    c.FillRect(410, 136, 150, 3, Rgb(250, 250, 250));
    if (r.shelves) {
        // Shelves of yearbooks along the right of the wall.
        Block(c, 600, 40, 190, 360, Scale(r.wood, 0.9f));
        for (int row = 0; row < 5; ++row) {
            const float y = 56 + row * 66;
            c.FillRect(610, y + 50, 170, 6, Scale(r.wood, 1.2f));
            for (int k = 0; k < 17; ++k) {
                const Shade spine = Mix(Rgb(120, 30, 30), Rgb(30, 60, 110), scenery::Random01(k, row, 61));
                c.FillRect(612 + k * 10.0f, y + 8 + 6 * scenery::Random01(k, row, 62), 8, 42, spine);
                c.FillRect(612 + k * 10.0f, y + 20, 8, 2, Rgb(210, 180, 90));
            }
        }
    }
    // The desk on the right with its lamp and a stack of papers.
    const float dx = r.shelves ? 470 : 560, dy = 330;
    GroundShadow(c, dx + 110, dy + 96, 130, 10);
    c.FillPolygon({dx, dy, dx + 220, dy, dx + 200, dy - 24, dx + 20, dy - 24}, Scale(r.wood, 1.15f));
    Block(c, dx, dy, 220, 90, r.wood);
    Block(c, dx + 10, dy + 10, 60, 34, Scale(r.wood, 0.85f));
    Block(c, dx + 150, dy + 10, 60, 34, Scale(r.wood, 0.85f));
    c.FillRect(dx + 30, dy - 20, 50, 10, Rgb(245, 245, 235));
    c.FillRect(dx + 32, dy - 24, 46, 6, Rgb(230, 230, 220));
    c.FillRect(dx + 168, dy - 70, 4, 50, Rgb(180, 150, 60));
    c.FillPolygon({dx + 150, dy - 70, dx + 190, dy - 70, dx + 182, dy - 96, dx + 158, dy - 96}, Rgb(40, 100, 60));
    if (r.lamp) {
        c.FillPolygon({dx + 150, dy - 70, dx + 190, dy - 70, dx + 230, dy - 20, dx + 110, dy - 20}, Rgb(255, 230, 150), 0.35f);
        c.FillEllipse(dx + 170, dy - 40, 160, 110, Rgb(255, 220, 140), 0.12f);
    }
    // The sofa in front, a low table and a tea set on it.
    const float sx = r.shelves ? 90 : 150, sy = 380;
    GroundShadow(c, sx + 160, sy + 120, 190, 14);
    Block(c, sx, sy - 60, 320, 80, Scale(r.sofa, 0.9f));
    Block(c, sx, sy + 10, 320, 90, r.sofa);
    Block(c, sx - 26, sy - 30, 44, 130, Scale(r.sofa, 0.8f));
    Block(c, sx + 302, sy - 30, 44, 130, Scale(r.sofa, 0.8f));
    for (int k = 0; k < 3; ++k) c.FillEllipse(sx + 55 + k * 105.0f, sy - 20, 44, 26, Scale(r.sofa, 1.12f));
    const float tx = sx + 70, ty = sy + 140;
    GroundShadow(c, tx + 90, ty + 50, 110, 8);
    c.FillPolygon({tx, ty, tx + 180, ty, tx + 200, ty + 26, tx - 20, ty + 26}, Mix(r.wood, Rgb(40, 30, 20), 0.3f));
    c.FillRect(tx - 20, ty + 26, 220, 8, Scale(r.wood, 0.6f));
    c.FillRect(tx - 10, ty + 34, 8, 20, Scale(r.wood, 0.5f));
    c.FillRect(tx + 182, ty + 34, 8, 20, Scale(r.wood, 0.5f));
    for (int k = 0; k < 2; ++k) {
        c.FillEllipse(tx + 60 + k * 60.0f, ty + 12, 16, 5, Rgb(250, 250, 250));
        c.FillRect(tx + 50 + k * 60.0f, ty, 20, 12, Rgb(245, 245, 240));
        c.FillEllipse(tx + 60 + k * 60.0f, ty, 10, 3, Rgb(150, 90, 40));
    }
    // A potted plant in the corner.
    Block(c, 20, 500, 60, 70, Rgb(150, 90, 60));
    for (int k = 0; k < 16; ++k)
        c.FillEllipse(50 + (scenery::Random01(k, 71) - 0.5f) * 70, 440 + (scenery::Random01(k, 72) - 0.5f) * 110, 16, 9,
                      Scale(Rgb(50, 130, 60), 0.7f + 0.5f * scenery::Random01(k, 73)));
    Vignette(c, r.lamp ? 0.45f : 0.25f);
    p = ToPicture(c);
}

// ---- The sale rings ------------------------------------------------------------------------------

struct SaleLook {
    Shade wall, seats, ring, rail, rostrum;
    Shade banner[3];
    uint32_t seed;
};

// An auction hall: tiers of seats with the buyers round the back of an oval ring of sand, the
// rostrum with the auctioneer's desk on the left and the lot board above it, spotlights on the ring.
void DrawSaleRing(Picture& p, const SaleLook& s) {
    Canvas c(800, 600);
    Gradient(c, 0, 600, Scale(s.wall, 0.55f), s.wall);
    // Roof trusses and the lights hanging from them.
    for (int k = 0; k < 6; ++k) {
        c.Line(0, 40 + 14.0f * k, 800, 40 + 14.0f * k, 2, Scale(s.wall, 0.45f));
        c.FillEllipse(110 + 116.0f * k, 46, 10, 6, Rgb(255, 250, 220));
    }
    for (int k = 0; k < 3; ++k) c.FillRect(230 + 200.0f * k, 80, 70, 100, s.banner[k]);
    // The tiers: oval rows from the back down to the rail, each with its buyers.
    const float cx = 440, cy = 430;
    for (int row = 7; row >= 0; --row) {
        const float rx = 310 + row * 34.0f, ry = 100 + row * 22.0f;
        c.FillEllipse(cx, cy - 10, rx + 10, ry + 10, Scale(s.seats, 0.55f + 0.04f * (7 - row)));
        c.FillEllipse(cx, cy - 14, rx, ry, Scale(s.seats, 0.75f + 0.03f * (7 - row)));
        for (int k = 0; k < 40; ++k) {
            const float a = 3.1416f + 3.1416f * (k + 0.5f) / 40;
            if (scenery::Random01(k, row, s.seed) < 0.3f) continue;
            const float hx = cx + std::cos(a) * (rx - 6), hy = cy - 14 + std::sin(a) * (ry - 6);
            const Shade coat = Mix(Rgb(40, 40, 60), Rgb(190, 160, 120), scenery::Random01(k, row, s.seed + 1));
            c.FillEllipse(hx, hy - 4, 6, 8, coat);
            c.FillEllipse(hx, hy - 14, 4, 4, Rgb(230, 190, 150));
        }
    }
    // The ring: sand under its rail, lit by the spots.
    GroundShadow(c, cx, cy + 6, 300, 96);
    c.FillEllipse(cx, cy, 300, 100, s.rail);
    c.FillEllipse(cx, cy + 2, 290, 94, Scale(s.rail, 0.6f));
    c.FillEllipse(cx, cy + 8, 282, 86, s.ring);
    for (uint32_t k = 0; k < 900; ++k) {
        const float a = scenery::Random01(k, 81) * 6.283f, d = std::sqrt(scenery::Random01(k, 82));
        c.FillRect(cx + std::cos(a) * d * 270, cy + 8 + std::sin(a) * d * 80, 2, 1, Scale(s.ring, 0.85f), 0.6f);
    }
    c.FillEllipse(cx, cy + 8, 180, 50, Rgb(255, 250, 220), 0.18f);
    for (int k = -1; k <= 1; ++k)
        c.FillPolygon({cx + k * 150.0f - 12, 46, cx + k * 150.0f + 12, 46, cx + k * 110.0f + 90, cy + 30, cx + k * 110.0f - 90, cy + 30},
                      Rgb(255, 250, 220), 0.07f);
    // The front rail posts of the ring.
    for (int k = 0; k <= 12; ++k) {
        const float a = 3.1416f * k / 12;
        const float x = cx + std::cos(a) * 300, y = cy + std::sin(a) * 100;
        c.FillRect(x - 3, y - 26, 6, 28, s.rail);
    }
    for (int32_t x = 140; x < 740; ++x) {
        const float t = (x - cx) / 300.0f;
        if (std::abs(t) > 1) continue;
        const float y = cy + 100 * std::sqrt(1 - t * t) - 24;
        c.FillRect(static_cast<float>(x), y, 1, 5, s.rail);
    }
    // The rostrum: a raised desk with the auctioneer's lamp, the lot board on the wall behind.
    Block(c, 10, 140, 150, 110, Rgb(30, 30, 34));
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 5; ++k) c.FillEllipse(34 + k * 26.0f, 170 + r * 28.0f, 8, 8, r == 0 && k < 3 ? Rgb(255, 190, 60) : Rgb(80, 60, 40));
    GroundShadow(c, 100, 470, 120, 14);
    c.FillPolygon({0, 330, 200, 330, 180, 300, 0, 300}, Scale(s.rostrum, 1.2f));
    Block(c, 0, 330, 200, 140, s.rostrum);
    Block(c, 30, 350, 140, 60, Scale(s.rostrum, 0.8f));
    c.FillEllipse(100, 270, 18, 22, Rgb(40, 40, 50));
    c.FillEllipse(100, 242, 12, 12, Rgb(230, 190, 150));
    c.FillRect(66, 270, 4, 30, Rgb(180, 150, 60));
    c.FillEllipse(68, 268, 10, 5, Rgb(255, 230, 150));
    // The front row of buyers with their backs to us.
    for (int k = 0; k < 12; ++k) {
        const float x = 230 + k * 50.0f + 12 * scenery::Random01(k, s.seed + 3);
        if (x > 790) break;
        const Shade coat = Mix(Rgb(30, 30, 40), Rgb(110, 90, 70), scenery::Random01(k, s.seed + 4));
        c.FillEllipse(x, 590, 26, 40, coat);
        c.FillEllipse(x, 540, 14, 16, Rgb(40, 30, 24));
    }
    Vignette(c, 0.35f);
    p = ToPicture(c);
}

SaleLook SaleFor(const std::string& place) {
    if (place == "abroad")
        return {Rgb(60, 80, 100), Rgb(40, 70, 60), Rgb(200, 180, 140), Rgb(230, 220, 190), Rgb(60, 40, 30),
                {Rgb(30, 50, 120), Rgb(200, 30, 40), Rgb(240, 240, 240)}, 201};
    if (place == "mares")
        return {Rgb(120, 90, 70), Rgb(60, 100, 70), Rgb(190, 170, 120), Rgb(240, 236, 220), Rgb(120, 70, 40),
                {Rgb(40, 110, 60), Rgb(230, 200, 90), Rgb(40, 110, 60)}, 203};
    return {Rgb(110, 80, 60), Rgb(140, 40, 40), Rgb(200, 176, 130), Rgb(245, 240, 225), Rgb(110, 60, 30),
            {Rgb(160, 30, 40), Rgb(240, 240, 240), Rgb(160, 30, 40)}, 207};
}

// A pale board laid over a scene (four fifths cream, the scene faint below) with a darker rim.
void WashBoard(Picture& p, int32_t x0, int32_t y0, int32_t w, int32_t h) {
    auto mix = [](uint16_t c, int32_t r, int32_t g, int32_t b, int32_t keep) {
        const int32_t cr = (c >> 10) & 31, cg = (c >> 5) & 31, cb = c & 31;
        auto one = [keep](int32_t from, int32_t to) { return (from * keep + to * (5 - keep) + 2) / 5; };
        return static_cast<uint16_t>((one(cr, r) << 10) | (one(cg, g) << 5) | one(cb, b));
    };
    for (int32_t y = y0; y < y0 + h && y < p.height; ++y)
        for (int32_t x = x0; x < x0 + w && x < p.width; ++x) {
            const bool rim = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
            p.At(x, y) = rim ? mix(p.At(x, y), 12, 11, 8, 2) : mix(p.At(x, y), 29, 28, 26, 1);
        }
}

// ---- The table of scenes -------------------------------------------------------------------------

using Drawer = std::function<void(Picture&)>;

const std::map<std::string, Drawer>& Scenes() {
    static const std::map<std::string, Drawer> scenes = [] {
        std::map<std::string, Drawer> m;
        m["title"] = DrawTitle;
        m["closing"] = DrawStandsAtDusk;
        m["ranch-morning"] = [](Picture& p) { DrawFieldScene(p, "spring", ""); };
        m["versus"] = [](Picture& p) { DrawRacecourseScene(p, 2, false); };
        m["versus-board"] = [](Picture& p) { DrawRaceDayBackdropScene(p, 3); };
        m["training-east"] = [](Picture& p) { DrawTrainingCentre(p, false); };
        m["training-west"] = [](Picture& p) { DrawTrainingCentre(p, true); };
        m["reception"] = [](Picture& p) {
            DrawRoom(p, {Rgb(226, 210, 180), Rgb(150, 100, 60), Rgb(110, 50, 36), Rgb(110, 70, 40), Rgb(110, 160, 230),
                         Rgb(220, 230, 240), false, false});
        };
        m["office"] = [](Picture& p) {
            DrawRoom(p, {Rgb(200, 190, 160), Rgb(130, 90, 56), Rgb(60, 80, 60), Rgb(120, 80, 46), Rgb(40, 40, 90),
                         Rgb(230, 130, 80), true, false});
        };
        m["study"] = [](Picture& p) {
            DrawRoom(p, {Rgb(190, 200, 190), Rgb(120, 84, 50), Rgb(50, 60, 90), Rgb(90, 56, 30), Rgb(120, 170, 230),
                         Rgb(230, 235, 240), false, true});
        };
        for (const char* place : {"home", "abroad", "mares"})
            m[std::string("sale-") + place] = [look = SaleFor(place)](Picture& p) { DrawSaleRing(p, look); };
        for (const char* season : {"spring", "summer", "autumn", "winter"}) {
            m[std::string("field-") + season] = [season](Picture& p) { DrawFieldScene(p, season, ""); };
            for (const char* horses : {"mare", "stallion", "yearling", "grazing"})
                m[std::string("field-") + season + "-" + horses] = [season, horses](Picture& p) {
                    DrawFieldScene(p, season, horses);
                };
        }
        m["winners-circle"] = [](Picture& p) {
            DrawRaceDayBackdropScene(p, 1);
            PasteHorse(p, "darkbay", 250, 250, 300, 250);
        };
        m["travel"] = [](Picture& p) { DrawRaceDayBackdropScene(p, 0); };
        // The custom race writes its lists and figures straight onto this ground: a pale board over
        // the racecourse keeps its near-black and dark red rows readable over the stands and trees.
        m["custom-race"] = [](Picture& p) {
            DrawRacecourseScene(p, 1, false);
            WashBoard(p, 16, 32, 768, 552);
        };
        m["custom-paddock"] = [](Picture& p) { DrawPaddockScene(p, 2, false); };
        return m;
    }();
    return scenes;
}

}  // namespace

bool DrawScreenScene(Picture& picture, const std::string& variant) {
    const auto found = Scenes().find(variant);
    if (found == Scenes().end()) return false;
    Picture drawn(800, 600);
    found->second(drawn);
    if (picture.width == drawn.width && picture.height == drawn.height) {
        picture = std::move(drawn);
        return true;
    }
    // Another size takes the scene's middle.
    const int32_t ox = std::max(0, (drawn.width - picture.width) / 2), oy = std::max(0, (drawn.height - picture.height) / 2);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            picture.At(x, y) = drawn.At(std::min(drawn.width - 1, x + ox), std::min(drawn.height - 1, y + oy));
    return true;
}

bool IsKnownScreenScene(const std::string& variant) { return Scenes().count(variant) != 0; }

}  // namespace picture_tool
