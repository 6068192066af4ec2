// The ranch scene's pictures, drawn from plain shapes.
#include "tools/ranch_scene_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/picture_shapes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

// The season of a key: its remainder by four is the season code (autumn 0, spring 1, summer 2,
// winter 3); seasons here count spring 0, summer 1, autumn 2, winter 3.
int SeasonOfKey(int32_t key) {
    static const int kSeasonOfCode[4] = {2, 0, 1, 3};
    // Adding 4 before the second remainder brings a negative key into 0-3 too: -1 becomes 3, which
    // is winter.
    return kSeasonOfCode[((key % 4) + 4) % 4];
}

// A building key's picture stage: its stage code (key % 128 / 32) is 0 for stage 2, 1 for 1, 2 for 0
// and 3 for 3.
int StageOfKey(int32_t key) {
    static const int kStageOfCode[4] = {2, 1, 0, 3};
    // The key is not folded here as in SeasonOfKey, so it must not be negative. Key 70 splits into
    // stage code 70 / 32 = 2, stage 0; colour 6 / 4 = 1; and season code 2, summer.
    return kStageOfCode[(key % 128) / 32];
}
int ColourOfKey(int32_t key) { return (key % 32) / 4; }

// Blends two colours of three five-bit channels, each rounded on its own: 10 and 20 at t 0.25 give
// 12.5, so 13. t must stay within 0-1, or a channel could run into the next. A result of 0 is
// turned into the darkest grey, because DrawLarge takes pixel 0 as unpainted.
uint16_t Mix(uint16_t a, uint16_t b, double t) {
    auto ch = [&](int shift) {
        const int x = (a >> shift) & 31, y = (b >> shift) & 31;
        return static_cast<int>(std::lround(x + (y - x) * t));
    };
    uint16_t c = static_cast<uint16_t>((ch(10) << 10) | (ch(5) << 5) | ch(0));
    return c == 0 ? Colour(1, 1, 1) : c;
}
uint16_t Darker(uint16_t c, double t = 0.3) { return Mix(c, Colour(1, 1, 2), t); }
uint16_t Lighter(uint16_t c, double t = 0.3) { return Mix(c, Colour(31, 31, 31), t); }

struct Palette {
    uint16_t grass, grassDark, sky, skyLow, hill, foliage, trunk, earth;
};

// Each season gives one set of eight colours that the drawing code mixes from, so light and season
// stay consistent between backgrounds, sites and buildings. In winter the grass colours are almost
// white, which turns the same ground code into snow.
Palette SeasonPalette(int season) {
    switch (season) {
        case 0: return {Colour(13, 24, 9), Colour(10, 20, 7), Colour(19, 25, 31), Colour(27, 29, 31), Colour(11, 19, 12),
                        Colour(29, 21, 25), Colour(12, 8, 5), Colour(21, 17, 11)};
        case 1: return {Colour(7, 20, 6), Colour(5, 16, 4), Colour(12, 21, 31), Colour(22, 27, 31), Colour(6, 15, 9),
                        Colour(5, 16, 5), Colour(11, 7, 4), Colour(20, 15, 9)};
        case 2: return {Colour(19, 18, 8), Colour(16, 14, 6), Colour(20, 22, 28), Colour(28, 26, 24), Colour(15, 13, 9),
                        Colour(27, 15, 5), Colour(12, 8, 5), Colour(20, 15, 10)};
        default: return {Colour(27, 28, 30), Colour(23, 25, 28), Colour(21, 23, 27), Colour(27, 28, 30), Colour(22, 24, 27),
                         Colour(14, 17, 16), Colour(11, 9, 8), Colour(24, 24, 26)};
    }
}

// A filled polygon (convex or not), by the even-odd rule over pixel centres.
void Polygon(Picture& p, const std::vector<std::pair<double, double>>& pts, uint16_t c) {
    double top = 1e9, bottom = -1e9;
    for (auto& q : pts) {
        top = std::min(top, q.second);
        bottom = std::max(bottom, q.second);
    }
    for (int32_t y = std::max(0, static_cast<int32_t>(top)); y <= std::min(p.height - 1, static_cast<int32_t>(bottom)); ++y) {
        const double cy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            // An edge counts when one end is at or above the row's centre and the other strictly
            // below. A corner shared by two edges is then not counted twice where the outline runs
            // on, and a level edge never counts, so the division below cannot be by zero.
            if ((a.second <= cy && b.second > cy) || (b.second <= cy && a.second > cy))
                xs.push_back(a.first + (cy - a.second) * (b.first - a.first) / (b.second - a.second));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as entry and exit. A pixel is painted when its centre lies in
        // the pair's span: crossings 2.2 and 5.5 give pixels ceil(1.7) = 2 to floor(5.0) = 5.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            for (int32_t x = std::max(0, static_cast<int32_t>(std::ceil(xs[i] - 0.5)));
                 x <= std::min(p.width - 1, static_cast<int32_t>(std::floor(xs[i + 1] - 0.5))); ++x)
                p.At(x, y) = c;
        }
    }
}

void Line(Picture& p, double x0, double y0, double x1, double y1, int thick, uint16_t c) {
    // There are more steps than pixels along the longer axis, so the stamps leave no gaps; the
    // added 1 also keeps the division sound for a line without length.
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Fill(p, static_cast<int32_t>(x0 + (x1 - x0) * t), static_cast<int32_t>(y0 + (y1 - y0) * t), thick, thick, c);
    }
}

void Tree(Picture& p, double x, double base, double size, const Palette& pal, int season) {
    Fill(p, static_cast<int32_t>(x - size * 0.08), static_cast<int32_t>(base - size * 0.5),
         std::max(2, static_cast<int32_t>(size * 0.16)), static_cast<int32_t>(size * 0.5), pal.trunk);
    if (season == 3) {
        // Bare winter branches under a little snow.
        Line(p, x, base - size * 0.5, x - size * 0.3, base - size * 0.9, 2, pal.trunk);
        Line(p, x, base - size * 0.5, x + size * 0.3, base - size * 0.95, 2, pal.trunk);
        Line(p, x, base - size * 0.5, x, base - size * 1.05, 2, pal.trunk);
        Ellipse(p, x, base - size * 1.0, size * 0.12, size * 0.05, Colour(30, 30, 31));
        return;
    }
    // Three ovals from dark to light, each smaller and further up to the left, suggest a crown lit
    // from the upper left. They must be drawn in this order, as each covers part of the one
    // before.
    Ellipse(p, x, base - size * 0.8, size * 0.42, size * 0.45, Darker(pal.foliage, 0.2));
    Ellipse(p, x - size * 0.08, base - size * 0.88, size * 0.3, size * 0.32, pal.foliage);
    Ellipse(p, x - size * 0.16, base - size * 0.98, size * 0.12, size * 0.1, Lighter(pal.foliage, 0.25));
}

// A fixed bit mixer in place of a random generator: the same seed gives the same value, so a
// picture comes out the same each time it is drawn. The unsigned products wrap, which the language
// defines.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// ---- The open sites ------------------------------------------------------------------------------------

void DrawBackground(Picture& p, int32_t key) {
    const int season = SeasonOfKey(key);
    // Dividing by 4 drops the season, so the four keys of one site share their hills and tree
    // places. Keys from 300 up get layouts from 0, lower ones from 8: key 305 is layout 1 in
    // spring, key 5 is layout 9 in spring.
    const int layout = key >= 300 ? (key - 300) / 4 : 8 + key / 4;
    const Palette pal = SeasonPalette(season);
    const int32_t horizon = 150 + (layout % 3) * 12;
    for (int32_t y = 0; y < horizon; ++y) Fill(p, 0, y, p.width, 1, Mix(pal.sky, pal.skyLow, static_cast<double>(y) / horizon));
    // Two ranges of hills, the far one paler.
    for (int range = 0; range < 2; ++range) {
        const uint16_t c = range == 0 ? Mix(pal.hill, pal.skyLow, 0.45) : pal.hill;
        for (int32_t x = 0; x < p.width; ++x) {
            const double phase = layout * 0.7 + range * 1.9;
            // The height stays between 38 - 22 - 12 = 4 and 72 pixels. The layout shifts both
            // waves, so neighbouring layouts show different skylines.
            const double h = 38 + 22 * std::sin(x / (110.0 + 30 * range) + phase) + 12 * std::sin(x / 47.0 + phase * 2);
            const int32_t top = horizon - static_cast<int32_t>(h) + range * 18;
            Fill(p, x, top, 1, horizon + 4 - top, c);
        }
    }
    // The ground, a little lighter towards the front, with mown rows.
    for (int32_t y = horizon; y < p.height; ++y) {
        const double t = static_cast<double>(y - horizon) / (p.height - horizon);
        uint16_t c = Mix(pal.grassDark, pal.grass, t);
        if (((y - horizon) / (6 + (y - horizon) / 20)) % 2 == 1) c = Mix(c, pal.grassDark, 0.25);
        Fill(p, 0, y, p.width, 1, c);
    }
    // A row of trees along the horizon, spaced by the layout.
    for (int i = 0; i < 9; ++i) {
        const uint32_t h = Hash(static_cast<uint32_t>(layout * 31 + i));
        // Offset, height and size come from different bits of one hash. With steps of 92 and up to
        // 39 of offset, neighbours stay at least 53 apart.
        const double x = 40 + i * 92 + static_cast<double>(h % 40);
        Tree(p, x, horizon + 6 + (h >> 8) % 10, 34 + (h >> 12) % 16, pal, season);
    }
    if (season == 0) {
        for (int i = 0; i < 120; ++i) {
            const uint32_t h = Hash(static_cast<uint32_t>(7000 + layout * 131 + i));
            Fill(p, static_cast<int32_t>(h % 800), horizon + 20 + static_cast<int32_t>((h >> 10) % 420), 2, 2, Colour(30, 24, 27));
        }
    }
}

// The ground patch of a site, in the middle of its picture.
struct Patch {
    double cx, cy, rx, ry;
};
// Sites and buildings take their place from this, so they stay aligned at any picture size. A 400
// by 300 picture gives centre 200, 174 and radii 144 and 78.
Patch PatchOf(const Picture& p) { return {p.width * 0.5, p.height * 0.58, p.width * 0.36, p.height * 0.26}; }

// Posts stand on the oval and reach from 10 pixels above it down to it; the rails run 4 and 9
// pixels above, drawn last so that they pass in front of the posts.
void DrawFence(Picture& p, const Patch& a, uint16_t c) {
    const int posts = 18;
    for (int i = 0; i <= posts; ++i) {
        const double t = 2 * M_PI * i / posts;
        const double x = a.cx + a.rx * std::cos(t), y = a.cy + a.ry * std::sin(t);
        Fill(p, static_cast<int32_t>(x), static_cast<int32_t>(y - 10), 2, 11, Darker(c, 0.2));
    }
    for (int rail = 0; rail < 2; ++rail) {
        for (int i = 0; i < 720; ++i) {
            const double t = 2 * M_PI * i / 720;
            Fill(p, static_cast<int32_t>(a.cx + a.rx * std::cos(t)), static_cast<int32_t>(a.cy + a.ry * std::sin(t) - 4 - rail * 5),
                 1, 1, c);
        }
    }
}

// Paints one site over whatever the picture holds and leaves the pixels around it alone, which
// DrawLarge relies on. A name that matches no branch draws nothing; DrawRanchPart has sorted those
// out before.
void DrawOpenSite(Picture& p, const std::string& what, int32_t key) {
    const int season = SeasonOfKey(key);
    const Palette pal = SeasonPalette(season);
    const Patch a = PatchOf(p);
    if (what == "pasture") {
        Ellipse(p, a.cx, a.cy, a.rx, a.ry, Lighter(pal.grass, 0.12));
        Ellipse(p, a.cx - a.rx * 0.2, a.cy - a.ry * 0.2, a.rx * 0.5, a.ry * 0.4, Lighter(pal.grass, 0.2));
        DrawFence(p, a, Colour(30, 30, 29));
    } else if (what == "knoll") {
        Ellipse(p, a.cx, a.cy + a.ry * 0.2, a.rx * 0.9, a.ry * 0.9, Darker(pal.grass, 0.1));
        Ellipse(p, a.cx - a.rx * 0.15, a.cy, a.rx * 0.6, a.ry * 0.6, pal.grass);
        Tree(p, a.cx + a.rx * 0.5, a.cy + a.ry * 0.1, 30, pal, season);
    } else if (what == "field" || what == "plot") {
        // A levelled plot marked out with stakes and a string.
        const double rx = what == "plot" ? a.rx * 0.7 : a.rx, ry = what == "plot" ? a.ry * 0.7 : a.ry;
        Polygon(p, {{a.cx - rx, a.cy}, {a.cx, a.cy - ry}, {a.cx + rx, a.cy}, {a.cx, a.cy + ry}}, Mix(pal.grass, pal.earth, 0.35));
        const std::pair<double, double> corners[4] = {{a.cx - rx, a.cy}, {a.cx, a.cy - ry}, {a.cx + rx, a.cy}, {a.cx, a.cy + ry}};
        for (int i = 0; i < 4; ++i) {
            auto s = corners[i], t = corners[(i + 1) % 4];
            Line(p, s.first, s.second - 5, t.first, t.second - 5, 1, Colour(29, 29, 27));
            Fill(p, static_cast<int32_t>(s.first), static_cast<int32_t>(s.second - 9), 2, 10, Colour(20, 14, 8));
        }
    } else if (what == "slope") {
        // A woodchip gallop climbing the hill from front left to back right, with its rail.
        Ellipse(p, a.cx, a.cy + a.ry * 0.2, a.rx, a.ry, Darker(pal.grass, 0.1));
        Polygon(p, {{a.cx - a.rx * 0.9, a.cy + a.ry * 0.5}, {a.cx + a.rx * 0.8, a.cy - a.ry * 0.9},
                    {a.cx + a.rx * 0.95, a.cy - a.ry * 0.7}, {a.cx - a.rx * 0.7, a.cy + a.ry * 0.75}},
                Colour(20, 14, 9));
        Line(p, a.cx - a.rx * 0.9, a.cy + a.ry * 0.45, a.cx + a.rx * 0.8, a.cy - a.ry * 0.95, 1, Colour(30, 30, 29));
    } else if (what == "track") {
        Ellipse(p, a.cx, a.cy, a.rx, a.ry, Colour(21, 16, 10));
        // The infield is cut by unequal shares to keep the running surface about even in width:
        // with radii 144 and 78 the ring is 144 * 0.22, about 32 pixels, at the sides and 78 *
        // 0.38, about 30, at the front and back.
        Ellipse(p, a.cx, a.cy, a.rx * 0.78, a.ry * 0.62, Lighter(pal.grass, 0.1));
        DrawFence(p, Patch{a.cx, a.cy + 4, a.rx, a.ry}, Colour(30, 30, 29));
    } else if (what == "works") {
        // A building site: dug earth, scaffolding and a heap of timber.
        Ellipse(p, a.cx, a.cy, a.rx * 0.75, a.ry * 0.75, Colour(19, 13, 8));
        const double w = a.rx * 0.8, h = a.ry * 1.6;
        for (int i = 0; i <= 4; ++i) {
            const double x = a.cx - w / 2 + w * i / 4;
            Line(p, x, a.cy, x, a.cy - h, 2, Colour(24, 18, 10));
        }
        for (int j = 1; j <= 3; ++j) Line(p, a.cx - w / 2, a.cy - h * j / 3, a.cx + w / 2, a.cy - h * j / 3, 2, Colour(24, 18, 10));
        Line(p, a.cx - w / 2, a.cy, a.cx + w / 2, a.cy - h, 1, Colour(26, 20, 12));
        for (int i = 0; i < 4; ++i)
            Fill(p, static_cast<int32_t>(a.cx + w * 0.6), static_cast<int32_t>(a.cy + a.ry * 0.2 - i * 4), static_cast<int32_t>(a.rx * 0.35), 3,
                 Colour(26, 20, 11));
        Fill(p, static_cast<int32_t>(a.cx - w * 0.9), static_cast<int32_t>(a.cy + a.ry * 0.25), 10, 8, Colour(28, 22, 4));   // a cone
        if (season == 3) Fill(p, static_cast<int32_t>(a.cx - w / 2), static_cast<int32_t>(a.cy - h - 2), static_cast<int32_t>(w), 3, Colour(30, 30, 31));
    }
}

// ---- Buildings -----------------------------------------------------------------------------------------

const uint16_t kPaint[8] = {Colour(22, 6, 5),  Colour(6, 11, 22), Colour(6, 17, 8),   Colour(17, 10, 5),
                            Colour(16, 16, 17), Colour(27, 21, 5), Colour(5, 6, 15), Colour(29, 29, 28)};

enum class Style { House, Stable, FoalBarn, StudBarn, RestBarn, Tourism, Clinic, HotSpring };

// A building seen from the front left: a front wall, a side wall going back to the right and a
// roof in the paint colour. Its size grows with the picture stage; stage 3 adds a weather vane and
// a gold ridge.
void DrawBuilding(Picture& p, double cx, double base, double scale, Style style, int stage, int colour, int season) {
    const Palette pal = SeasonPalette(season);
    const uint16_t paint = kPaint[colour & 7];
    const double grow = stage == 0 ? 0.65 : stage == 1 ? 0.82 : 1.0;
    double w = 150 * scale * grow, h = 52 * scale * grow, depth = 50 * scale * grow, roof = 34 * scale * grow;
    uint16_t wall = Colour(29, 27, 22);
    // Proportions are set before any wall coordinates are worked out, so walls, roof and openings
    // follow them. A house at full size and scale 1 is 135 wide and 70 high.
    if (style == Style::FoalBarn || style == Style::RestBarn) w *= 1.35, h *= 0.85;
    if (style == Style::StudBarn) h *= 1.25, roof *= 1.2;
    if (style == Style::House) h *= 1.35, w *= 0.9;
    if (style == Style::Clinic) wall = Colour(30, 30, 30);
    if (style == Style::Stable) wall = Colour(25, 20, 14);
    if (style == Style::HotSpring) {
        // The bath before the hut.
        Ellipse(p, cx - w * 0.15, base + 6 * scale, w * 0.55, 20 * scale * grow, Colour(18, 16, 14));
        Ellipse(p, cx - w * 0.15, base + 6 * scale, w * 0.48, 16 * scale * grow, Colour(14, 24, 28));
        for (int i = 0; i < 3; ++i) Ellipse(p, cx - w * 0.35 + i * w * 0.2, base - 10 * scale - i * 4, 10 * scale, 7 * scale, Colour(30, 30, 31));
        // The bath used the full width; the hut is now narrowed and moved right beside it. The
        // shift takes the new width: 150 becomes 82.5, and the centre moves by 45.4.
        w *= 0.55, h *= 0.8, cx += w * 0.55;
    }
    const double x0 = cx - w / 2, x1 = cx + w / 2, top = base - h;
    // Ground shadow, side wall, front wall, gable roof.
    Polygon(p, {{x0 - 6, base + 2}, {x1 + 4, base + 2}, {x1 + depth + 4, base - depth * 0.45 + 2}, {x0 + depth, base - depth * 0.45 + 2}},
            Darker(pal.grass, 0.25));
    // Depth is shown by going right by depth and up by 0.45 of it, the same slant for shadow, side
    // wall and roof, so that their edges meet.
    Polygon(p, {{x1, base}, {x1 + depth, base - depth * 0.45}, {x1 + depth, top - depth * 0.45}, {x1, top}}, Darker(wall, 0.22));
    Fill(p, static_cast<int32_t>(x0), static_cast<int32_t>(top), static_cast<int32_t>(w), static_cast<int32_t>(h), wall);
    // The eaves stick out 6 pixels on each side and hang 2 below the wall top, so no gap shows
    // between wall and roof.
    Polygon(p, {{x0 - 6, top + 2}, {cx, top - roof}, {x1 + 6, top + 2}}, paint);
    Polygon(p, {{cx, top - roof}, {cx + depth, top - roof - depth * 0.45}, {x1 + depth + 6, top - depth * 0.45 + 2}, {x1 + 6, top + 2}},
            Darker(paint, 0.25));
    if (season == 3) {
        // Snow covers the upper two fifths of the right slope: the ridge runs to the eave over
        // half of w and the full roof height, and the lower edge lies at 0.2 * w and 0.4 * roof.
        Polygon(p, {{cx, top - roof}, {cx + depth, top - roof - depth * 0.45}, {cx + depth + w * 0.2, top - roof - depth * 0.45 + roof * 0.4},
                    {cx + w * 0.2, top - roof + roof * 0.4}},
                Colour(30, 30, 31));
    }
    // Doors and windows by the building's use.
    const uint16_t dark = Colour(8, 6, 5), glass = Colour(18, 24, 29);
    const int doors = style == Style::FoalBarn || style == Style::RestBarn ? 5 : style == Style::StudBarn ? 1 : 2;
    for (int i = 0; i < doors; ++i) {
        // The 2.2 leaves slightly more wall than opening. With w 150 and two doors each is 34
        // wide, centred at a quarter and three quarters of the front.
        const double dw = style == Style::StudBarn ? w * 0.3 : w / (doors * 2.2);
        const double dx = x0 + w * (i + 0.5) / doors - dw / 2;
        if (style == Style::House || style == Style::Clinic || style == Style::Tourism) {
            Fill(p, static_cast<int32_t>(dx), static_cast<int32_t>(top + h * 0.2), static_cast<int32_t>(dw), static_cast<int32_t>(h * 0.28), glass);
            if (i == 0) Fill(p, static_cast<int32_t>(cx - dw / 3), static_cast<int32_t>(base - h * 0.45), static_cast<int32_t>(dw * 0.66),
                             static_cast<int32_t>(h * 0.45), dark);
        } else {
            Fill(p, static_cast<int32_t>(dx), static_cast<int32_t>(base - h * 0.62), static_cast<int32_t>(dw), static_cast<int32_t>(h * 0.62),
                 Darker(paint, 0.45));
            Line(p, dx, base - h * 0.62, dx + dw, base, 1, Lighter(paint, 0.3));
            Line(p, dx + dw, base - h * 0.62, dx, base, 1, Lighter(paint, 0.3));
        }
    }
    if (style == Style::Clinic) {
        // The two bars share the centre 1.75 * s in from the right edge and 1.15 * s below the
        // wall top, which makes an even cross.
        const double s = h * 0.22;
        Fill(p, static_cast<int32_t>(x1 - s * 2), static_cast<int32_t>(top + s * 0.4), static_cast<int32_t>(s * 0.5), static_cast<int32_t>(s * 1.5),
             Colour(4, 20, 8));
        Fill(p, static_cast<int32_t>(x1 - s * 2.5), static_cast<int32_t>(top + s * 0.9), static_cast<int32_t>(s * 1.5), static_cast<int32_t>(s * 0.5),
             Colour(4, 20, 8));
    }
    if (style == Style::House) {
        Fill(p, static_cast<int32_t>(cx + w * 0.22), static_cast<int32_t>(top - roof * 0.9), static_cast<int32_t>(8 * scale),
             static_cast<int32_t>(roof * 0.7), Colour(19, 11, 9));
    }
    if (style == Style::Tourism || stage == 3) {
        // A flag, or on a finished building a gold vane over the ridge.
        const double px = cx, py = top - roof;
        Line(p, px, py, px, py - 26 * scale, 1, Colour(20, 20, 20));
        Polygon(p, {{px + 1, py - 26 * scale}, {px + 16 * scale, py - 21 * scale}, {px + 1, py - 16 * scale}},
                stage == 3 ? Colour(30, 25, 4) : Colour(28, 4, 4));
    }
    if (style == Style::FoalBarn) {
        // A small paddock beside it.
        for (int i = 0; i < 6; ++i)
            Fill(p, static_cast<int32_t>(x0 - 30 * scale + i * 9 * scale), static_cast<int32_t>(base - 8), 2, 10, Colour(30, 30, 29));
        Fill(p, static_cast<int32_t>(x0 - 30 * scale), static_cast<int32_t>(base - 6), static_cast<int32_t>(46 * scale), 1, Colour(30, 30, 29));
    }
    // The season beside the building.
    Tree(p, x0 - 14 * scale, base + 4, 34 * scale, pal, season);
}

// Names outside the list come back as HotSpring, which serves "spring"; callers pass only names
// that IsBuilding accepts. A new building needs an entry in both.
Style StyleOf(const std::string& v) {
    if (v == "house") return Style::House;
    if (v == "stable") return Style::Stable;
    if (v == "foalbarn") return Style::FoalBarn;
    if (v == "studbarn") return Style::StudBarn;
    if (v == "restbarn") return Style::RestBarn;
    if (v == "tourism") return Style::Tourism;
    if (v == "clinic") return Style::Clinic;
    return Style::HotSpring;
}

bool IsBuilding(const std::string& v) {
    for (const char* b : {"house", "stable", "foalbarn", "studbarn", "restbarn", "tourism", "clinic", "spring"})
        if (v == b) return true;
    return false;
}

void DrawSceneBuilding(Picture& p, const std::string& v, int32_t key) {
    const Patch a = PatchOf(p);
    // Scale 1 is a picture 400 wide. The building is set a little left of the middle, because its
    // side wall and roof run out to the right.
    DrawBuilding(p, a.cx - a.rx * 0.1, a.cy + a.ry * 0.55, p.width / 400.0, StyleOf(v), StageOfKey(key), ColourOfKey(key),
                 SeasonOfKey(key));
}

// The facility window's big picture: the building on a spring day, or the open facility.
void DrawLarge(Picture& p, const std::string& what, int32_t index) {
    const Palette pal = SeasonPalette(0);
    for (int32_t y = 0; y < p.height; ++y) {
        const bool sky = y < p.height * 0.45;
        Fill(p, 0, y, p.width, 1, sky ? Mix(pal.sky, pal.skyLow, y / (p.height * 0.45)) : Mix(pal.grassDark, pal.grass, (y - p.height * 0.45) / (p.height * 0.55)));
    }
    // A separate layer that starts at 0 everywhere, so what the site code painted can be told from
    // what it left alone. It has the size of p, so one index serves both pixel lists.
    Picture site(p.width, p.height, 0);
    if (what == "slope" || what == "track" || what == "pasture") {
        // Key 1 stands for spring, matching the palette chosen above.
        DrawOpenSite(site, what, 1);
        if (what == "pasture") {
            // The new grass: a few lighter tufts.
            for (int i = 0; i < 60; ++i) {
                const uint32_t h = Hash(static_cast<uint32_t>(i + 99));
                Fill(site, 70 + static_cast<int32_t>(h % 200), 110 + static_cast<int32_t>((h >> 9) % 80), 3, 2, Colour(14, 27, 10));
            }
        }
    } else {
        // index counts colours within stages: 21 is stage 2, colour 5. Values from 32 up are drawn
        // as stage 3.
        const int stage = index / 8, colour = index % 8;
        // Stage 3 of the basic facility's pictures is its odd stored stage; it looks finished.
        DrawBuilding(site, p.width * 0.45, p.height * 0.8, 1.15, StyleOf(what), std::min(stage, 3), colour, 0);
        // A roughly half-size stable in the same paint, set higher in the picture so that it reads
        // as further away.
        if (what == "house") DrawBuilding(site, p.width * 0.83, p.height * 0.62, 0.55, Style::Stable, std::min(stage, 3), colour, 0);
    }
    for (size_t i = 0; i < p.pixels.size(); ++i)
        if (site.pixels[i]) p.pixels[i] = site.pixels[i];
}

// The status board: the ten buttons' wells and the eight colour swatches with their names.
void DrawBoard(Picture& p) {
    Fill(p, 0, 0, p.width, p.height, Colour(6, 9, 8));
    Fill(p, 2, 2, p.width - 4, p.height - 4, Colour(9, 13, 11));
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 5; ++row) Fill(p, 14 + col * 96, 8 + row * 48, 92, 48, Colour(5, 7, 6));
    // The names follow the order of kPaint (red, blue, green, brown, grey, yellow, navy, white),
    // since one index picks both swatch and label.
    static const char8_t* const kNames[8] = {u8"赤", u8"青", u8"緑", u8"茶", u8"灰", u8"黄", u8"紺", u8"白"};
    for (int c = 0; c < 8; ++c) {
        const int32_t y = 22 + 28 * c;
        Fill(p, 220, y, 56, 16, Colour(4, 5, 5));
        Fill(p, 222, y + 2, 16, 12, kPaint[c]);
        DrawEdgedText(p, Utf8Literal(kNames[c]), TextFace::Gothic, 14, Colour(28, 28, 26), Colour(2, 2, 2), 244, y + 1);
    }
    DrawEdgedText(p, Utf8Literal(u8"塗装色"), TextFace::Gothic, 16, Colour(28, 28, 26), Colour(2, 2, 2), 220, 3);
}

}  // namespace

// Gives other code the same paint as the drawings. Only the low three bits count, so 9 gives
// colour 1.
uint16_t PaintColour(uint32_t colour) { return kPaint[colour & 7]; }

bool IsKnownRanchPart(const std::string& v) {
    if (v == "background" || v == "board") return true;
    for (const char* s : {"pasture", "knoll", "field", "plot", "slope", "track", "works"})
        if (v == s) return true;
    // The large form exists for buildings and three open sites only; large-works, for example, is
    // refused.
    if (v.rfind("large-", 0) == 0) {
        const std::string what = v.substr(6);
        return IsBuilding(what) || what == "slope" || what == "track" || what == "pasture";
    }
    return IsBuilding(v);
}

bool DrawRanchPart(Picture& p, const std::string& v, int32_t key, int32_t index) {
    // Unknown names stop here with the picture untouched. Without this test an unknown large
    // picture would come out as a hot spring, and other unknown names would draw nothing yet
    // return true.
    if (!IsKnownRanchPart(v)) return false;
    if (v == "background") {
        DrawBackground(p, key);
    } else if (v == "board") {
        DrawBoard(p);
    } else if (v.rfind("large-", 0) == 0) {
        DrawLarge(p, v.substr(6), index);
    } else if (IsBuilding(v)) {
        DrawSceneBuilding(p, v, key);
    } else {
        DrawOpenSite(p, v, key);
    }
    return true;
}

}  // namespace picture_tool
