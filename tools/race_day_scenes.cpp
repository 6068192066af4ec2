// Drawing the race days' scenes: a racecourse seen across the home straight (sky, hills, the
// stands with their crowd, the track and the infield), the paddock's parade ring, and the weather.
#include "tools/race_day_scenes.h"

#include <algorithm>
#include <cmath>

namespace picture_tool {

namespace {

// Packs three 5-bit channels into 15 bits, red highest, leaving the top bit clear. Each channel is
// clamped first, so a computed value that runs out of range cannot spill into its neighbour:
// Colour(40, -3, 5) packs 31, 0, 5.
constexpr uint16_t Colour(int r, int g, int b) {
    return static_cast<uint16_t>((std::clamp(r, 0, 31) << 10) | (std::clamp(g, 0, 31) << 5) | std::clamp(b, 0, 31));
}

int R(uint16_t c) { return (c >> 10) & 31; }
int G(uint16_t c) { return (c >> 5) & 31; }
int B(uint16_t c) { return c & 31; }

// Never 0: every pixel of a scene is opaque.
uint16_t Opaque(uint16_t c) { return c == 0 ? Colour(1, 1, 1) : c; }

// Weighted mean of each channel; the added 50 rounds to the nearest step. With red 10 and 20 at 15
// percent, (850 + 300 + 50) / 100 gives 12. Callers may pass a percentage outside 0-100, as it is
// clamped here.
uint16_t Mix(uint16_t a, uint16_t b, int percentB) {
    percentB = std::clamp(percentB, 0, 100);
    const int pa = 100 - percentB;
    return Opaque(Colour((R(a) * pa + R(b) * percentB + 50) / 100, (G(a) * pa + G(b) * percentB + 50) / 100,
                         (B(a) * pa + B(b) * percentB + 50) / 100));
}

// Cuts fractions off instead of rounding, so 26 at 80 percent becomes 20. Results above 31 are
// held at 31 by Colour.
uint16_t Scale(uint16_t c, int percent) { return Opaque(Colour(R(c) * percent / 100, G(c) * percent / 100, B(c) * percent / 100)); }

// A small deterministic generator, so that the scenes are the same at every build.
class Dice {
public:
    // An xorshift state of 0 would stay 0 for ever. The added constant gives even seed 0 a
    // non-zero start, and the odd multiplier sends different seeds to different states.
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        // The three shifts work on the state in place and in this order; changing one changes the
        // whole sequence and with it the scenes drawn from it.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without advancing the state, so such a
    // call does not shift the draws after it.
    int32_t Below(int32_t n) { return n <= 1 ? 0 : static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state_;
};

// Drops points outside the picture, so shapes may run over its edges, and stores 0 as the darkest
// opaque colour.
void Put(Picture& p, int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = Opaque(c);
}

// Clips the rectangle to the picture before looping; a width or height of 0 or less paints
// nothing.
void Fill(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
    for (int32_t j = std::max(0, y); j < std::min(p.height, y + h); ++j)
        for (int32_t i = std::max(0, x); i < std::min(p.width, x + w); ++i) p.At(i, j) = Opaque(c);
}

// Tests the centre of each pixel (hence the 0.5) against the ellipse equation. The box walked has
// one extra row and column because the casts cut fractions off; Put does the clipping.
void Ellipse(Picture& p, double cx, double cy, double rx, double ry, uint16_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int32_t y = static_cast<int32_t>(cy - ry); y <= static_cast<int32_t>(cy + ry) + 1; ++y)
        for (int32_t x = static_cast<int32_t>(cx - rx); x <= static_cast<int32_t>(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Put(p, x, y, c);
        }
}

// Mixes a colour into the rectangle.
void Tint(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c, int percent) {
    for (int32_t j = std::max(0, y); j < std::min(p.height, y + h); ++j)
        for (int32_t i = std::max(0, x); i < std::min(p.width, x + w); ++i) p.At(i, j) = Mix(p.At(i, j), c, percent);
}

// Takes as many steps as the longer axis has pixels, so the line has no gaps. Equal end points
// give n = 0 and a single pixel, and the tests on n avoid dividing by it. Below 100 percent the
// colour is blended with what is already there, so lines that cross build up.
void Line(Picture& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int percent = 100) {
    const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int32_t k = 0; k <= n; ++k) {
        const int32_t x = x0 + (n ? (x1 - x0) * k / n : 0), y = y0 + (n ? (y1 - y0) * k / n : 0);
        if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = Mix(p.At(x, y), c, percent);
    }
}

// Divides by the number of rows less one, so that the last row gets exactly `to`: for rows 0 to
// 119, row 119 gives 119 * 100 / 119 = 100 percent. The inner maximum keeps a band of one row from
// dividing by zero.
void Gradient(Picture& p, int32_t top, int32_t bottom, uint16_t from, uint16_t to) {
    for (int32_t y = top; y < bottom; ++y) Fill(p, 0, y, p.width, 1, Mix(from, to, (y - top) * 100 / std::max(1, bottom - top - 1)));
}

// ---- The racecourse across the home straight ---------------------------------------------------------------

enum class Sky { Fair, Overcast, Dusk };
enum class Hills { Rolling, Mountains, Woods };
// The values index the size table in PaintStand, so a new stand needs its entry there at the same
// position.
enum class Stand { Small, Medium, Large, Grand, Classic };

// The settings of one scene. The defaults make a dry, fair day with a medium stand on turf, and
// the scene functions set just what differs. The same settings and seed give the same picture.
struct CourseLook {
    Sky sky = Sky::Fair;
    // Also picks the wet colours, umbrellas and the overcast sky. A dusk sky takes precedence over
    // it in PaintSky.
    bool rain = false;
    Hills hills = Hills::Rolling;
    Stand stand = Stand::Medium;
    int crowd = 40;          // 0-100
    bool flags = false;      // pennants along the roof and poles on it
    bool banners = false;    // banners on the stands' front
    bool dirt = false;
    bool lake = false;       // a pond in the infield
    uint32_t seed = 1;
};

// Rows of the picture from back to front, counted downwards. The painters take differences of
// these as band heights, so they must stay in rising order.
constexpr int32_t kHorizon = 250;
constexpr int32_t kStandBase = 410;
constexpr int32_t kOuterRail = 440;
constexpr int32_t kInnerRail = 502;

// Used for clothes, flags, pennants and flowers alike. The number of entries, 10, is repeated as a
// literal wherever the table is indexed, so adding or removing a colour means changing those
// places too.
const uint16_t kCrowdColours[] = {Colour(28, 6, 6), Colour(6, 10, 24), Colour(29, 27, 24), Colour(26, 22, 4),
                                  Colour(5, 18, 8),  Colour(20, 8, 20), Colour(30, 16, 4), Colour(10, 10, 12),
                                  Colour(24, 24, 26), Colour(8, 16, 26)};

uint16_t CrowdColour(Dice& d) { return kCrowdColours[d.Below(10)]; }

// The three skies exclude each other and are tested in the order dusk, overcast or rain, fair.
// They use up different numbers of draws, so changing the sky also rearranges the hills, trees and
// crowd painted afterwards.
void PaintSky(Picture& p, const CourseLook& look, Dice& d) {
    if (look.sky == Sky::Dusk) {
        Gradient(p, 0, 120, Colour(7, 6, 15), Colour(20, 10, 15));
        // Starts with the colour the upper gradient ended on, so no seam shows at row 120. It runs
        // 20 rows past the horizon to lie behind the uneven crest of the hills.
        Gradient(p, 120, kHorizon + 20, Colour(20, 10, 15), Colour(31, 19, 9));
        // The low sun spans rows 202 to 278; PaintHills later covers its lower part.
        Ellipse(p, 620, kHorizon - 10, 38, 38, Colour(31, 25, 14));
        for (int k = 0; k < 6; ++k) {
            // Drawn in this order: height, width, y, x.
            const int32_t h = d.Below(6), w = d.Below(80), y = d.Below(140), x = d.Below(640);
            // The draws are stored in variables first because C++ leaves the order in which
            // arguments are evaluated open, and another order would give another picture.
            Ellipse(p, 80 + x, 60 + y, 60 + w, 6 + h, Colour(22, 11, 14));
        }
        return;
    }
    if (look.sky == Sky::Overcast || look.rain) {
        Gradient(p, 0, kHorizon + 20, Colour(13, 14, 16), Colour(21, 22, 23));
        for (int k = 0; k < 14; ++k) {
            // Drawn in this order: height, width, y, x.
            const int32_t h = d.Below(16), w = d.Below(100), y = d.Below(180), x = d.Below(800);
            Ellipse(p, x, 20 + y, 80 + w, 14 + h, k % 2 ? Colour(16, 17, 19) : Colour(11, 12, 14));
        }
        return;
    }
    Gradient(p, 0, kHorizon + 20, Colour(11, 18, 29), Colour(22, 26, 30));
    for (int k = 0; k < 7; ++k) {
        // A cloud is four puffs side by side over a flat base. With w = 60 the puffs sit 45 and 15
        // pixels to either side of cx, and the odd ones are higher and taller for an uneven top.
        const double cx = d.Below(800), cy = 40 + d.Below(140), w = 40 + d.Below(60);
        for (int b = 0; b < 4; ++b)
            Ellipse(p, cx + (b - 1.5) * w * 0.5, cy - (b % 2) * 8, w * 0.45, 12 + (b % 2) * 6, Colour(29, 30, 31));
        Ellipse(p, cx, cy + 8, w, 7, Colour(26, 28, 30));
    }
}

// Paints from far to near: mountains if chosen, then the hills, the trees and a dark band down to
// the foot of the stands. Each layer hides the ragged lower edge of the one before.
void PaintHills(Picture& p, const CourseLook& look, Dice& d) {
    const bool wet = look.rain || look.sky == Sky::Overcast;
    const bool dusk = look.sky == Sky::Dusk;
    if (look.hills == Hills::Mountains) {
        const uint16_t rock = dusk ? Colour(10, 7, 12) : wet ? Colour(12, 13, 15) : Colour(11, 13, 18);
        // Drawn for mountains alone, so choosing them also shifts the draws that place the hills
        // and trees.
        const double phase = d.Below(100) / 10.0;
        for (int32_t x = 0; x < p.width; ++x) {
            // Three waves of different lengths keep the ridge from looking regular. The height
            // stays between 23 and 217, which puts the crest between rows 53 and 247.
            const double h = 120 + 55 * std::sin(x / 90.0 + phase) + 30 * std::sin(x / 37.0 + 2 * phase) +
                             12 * std::sin(x / 13.0);
            const int32_t top = kHorizon + 20 - static_cast<int32_t>(h);
            for (int32_t y = std::max(0, top); y < kHorizon + 20; ++y) {
                // Snow covers the top 18 rows of a column where the ridge is higher than 150: at h
                // = 160 the crest is row 110 and rows 110 to 127 are white.
                const bool snow = y < top + 18 && h > 150;
                p.At(x, y) = snow ? Colour(28, 29, 31) : Mix(rock, Colour(18, 20, 24), (y - top) * 60 / std::max(1, kHorizon + 20 - top));
            }
        }
    }
    const uint16_t hill = dusk ? Colour(8, 9, 9) : wet ? Colour(11, 15, 12) : Colour(10, 19, 11);
    const double phase = d.Below(100) / 10.0;
    for (int32_t x = 0; x < p.width; ++x) {
        // The height stays between 1 and 55, so the hills reach above row 270, where the sky's
        // gradient ends, in every column.
        const double h = 28 + 18 * std::sin(x / 110.0 + phase) + 9 * std::sin(x / 41.0 + phase * 3);
        for (int32_t y = kHorizon + 20 - static_cast<int32_t>(h); y < kHorizon + 30; ++y)
            Put(p, x, y, Mix(hill, Colour(20, 24, 22), std::max(0, 40 - (y - kHorizon) * 2)));
    }
    // A line of trees behind the stands.
    const uint16_t tree = dusk ? Colour(5, 6, 6) : wet ? Colour(6, 11, 8) : Colour(4, 12, 6);
    const int count = look.hills == Hills::Woods ? 60 : 34;
    for (int k = 0; k < count; ++k) {
        const double cx = d.Below(820), r = 14 + d.Below(16);
        Ellipse(p, cx, kHorizon + 30 - r * 0.4, r, r * 0.9, Mix(tree, Colour(10, 18, 10), d.Below(30)));
    }
    // Fills rows 278 to 409 across the whole width. Without it, unpainted picture would show
    // beside the stands and between the trees.
    Fill(p, 0, kHorizon + 28, p.width, kStandBase - kHorizon - 28, Mix(tree, Colour(8, 16, 8), 40));
}

// A crowd of small figures over a band, one per `spacing` pixels on average for a full crowd.
void PaintCrowd(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, int crowd, Dice& d, bool umbrellas = false) {
    // One figure per 14 pixels of area when crowd is 100. For the lawn's band of 800 x 22 at crowd
    // 40 this gives 17600 * 40 / 100 / 14 = 502 figures.
    const int32_t figures = w * h * crowd / 100 / 14;
    for (int32_t k = 0; k < figures; ++k) {
        // This is the head's corner; the body reaches five rows further down. Callers shorten
        // their band for that: on the lawn the last head starts at row 433 and its body ends at
        // 438, above the rail at 440.
        const int32_t fx = x + d.Below(w), fy = y + d.Below(h);
        // About one figure in five is an umbrella. In dry scenes the test stops at the flag and
        // takes no draw, so the crowd stands differently in rain.
        if (umbrellas && d.Below(5) == 0) {
            Ellipse(p, fx, fy, 5, 3, CrowdColour(d));
            Fill(p, fx - 5, fy, 11, 1, Colour(4, 4, 4));
            continue;
        }
        Fill(p, fx, fy, 2, 2, Colour(25, 19, 14));
        Fill(p, fx - 1, fy + 2, 4, 4, CrowdColour(d));
    }
}

// Builds the stand upwards from kStandBase, painting wall, glass, seats, crowd, columns and roof
// in turn. The columns come after the crowd so that they stand in front of it.
void PaintStand(Picture& p, const CourseLook& look, Dice& d) {
    struct Size {
        int32_t x, w, h;
    };
    // Left edge, width and height, in the order of the Stand values.
    const Size sizes[] = {{60, 240, 70}, {50, 350, 110}, {40, 470, 150}, {30, 600, 190}, {70, 400, 120}};
    const Size s = sizes[static_cast<int>(look.stand)];
    const bool dusk = look.sky == Sky::Dusk;
    const bool dull = look.rain || look.sky == Sky::Overcast;
    const int32_t top = kStandBase - s.h;
    const bool classic = look.stand == Stand::Classic;
    // The classic stand keeps its own wall colour whatever the light; for the others dusk comes
    // before dull weather.
    const uint16_t wall = classic ? Colour(20, 10, 7) : dusk ? Colour(14, 13, 15) : dull ? Colour(19, 19, 20) : Colour(26, 26, 25);
    const uint16_t trim = classic ? Colour(28, 27, 24) : Scale(wall, 80);
    Fill(p, s.x, top, s.w, s.h, wall);
    // Glass of the upper floors: the sky in it, or the lights at dusk.
    const int32_t glassTop = top + 14, glassH = s.h * 3 / 10;
    for (int32_t x = s.x + 8; x < s.x + s.w - 8; x += 18) {
        // At dusk two panes in three are lit on average, as Below(3) is 0 for one value out of
        // three. By day no draw is taken here.
        const uint16_t pane = dusk ? (d.Below(3) ? Colour(30, 26, 14) : Colour(12, 11, 14))
                                   : dull ? Colour(15, 17, 20) : Colour(16, 21, 27);
        Fill(p, x, glassTop, 14, glassH, pane);
        if (!dusk) Line(p, x + 2, glassTop + glassH - 2, x + 10, glassTop + 2, Colour(29, 30, 31), 40);
    }
    // The seats, row by row, with the crowd on them.
    const int32_t seatTop = glassTop + glassH + 6;
    // A row of seats is four pixels high: two of shaded step and two of seat.
    for (int32_t y = seatTop; y < kStandBase - 4; y += 4) {
        Fill(p, s.x + 4, y, s.w - 8, 2, Scale(wall, 70));
        Fill(p, s.x + 4, y + 2, s.w - 8, 2, classic ? Colour(18, 16, 13) : Colour(8, 14, 22));
    }
    PaintCrowd(p, s.x + 6, seatTop, s.w - 12, kStandBase - seatTop - 6, look.crowd, d, look.rain);
    // Columns and the roof.
    for (int32_t x = s.x; x <= s.x + s.w; x += std::max<int32_t>(60, s.w / 8)) Fill(p, x, top + 8, 4, s.h - 8, trim);
    const uint16_t roof = classic ? Colour(8, 12, 10) : dusk ? Colour(6, 6, 8) : Colour(10, 11, 13);
    // The roof is painted column by column and juts out 12 pixels on each side.
    for (int32_t i = -12; i < s.w + 12; ++i) {
        // Arches the grand stand's roof: the sine rises from 0 at one end to its peak in the
        // middle and falls again, and cut to whole pixels the lift is at most 9. The same lift is
        // added to the column's height, so the underside stays level.
        const int32_t lift = look.stand == Stand::Grand ? static_cast<int32_t>(10 * std::sin(3.14159 * (i + 12) / (s.w + 24))) : 0;
        Fill(p, s.x + i, top - 10 - lift, 1, 12 + lift, roof);
    }
    Fill(p, s.x - 12, top + 1, s.w + 24, 2, Scale(roof, 70));
    if (classic) {
        // The clock tower in the middle.
        const int32_t cx = s.x + s.w / 2;
        // Ends at the row just above the roof's top edge, so the tower seems to stand on the roof.
        Fill(p, cx - 22, top - 70, 44, 60, wall);
        Fill(p, cx - 24, top - 72, 48, 4, trim);
        // The spire: each row up is two pixels narrower, from 52 down to 2, and stays centred on
        // cx.
        for (int32_t k = 0; k < 26; ++k) Fill(p, cx - 26 + k, top - 72 - k, 52 - 2 * k, 1, roof);
        Ellipse(p, cx, top - 44, 13, 13, trim);
        Ellipse(p, cx, top - 44, 11, 11, Colour(29, 28, 24));
        Line(p, cx, top - 44, cx, top - 53, Colour(3, 3, 3));
        Line(p, cx, top - 44, cx + 6, top - 44, Colour(3, 3, 3));
    }
    if (look.flags) {
        // Poles with flags on the roof and pennants strung between them.
        const int32_t poles = std::max<int32_t>(3, s.w / 90);
        // A negative value means that there is no pole to the left yet, so no string is hung
        // before the first one.
        int32_t prevX = -1;
        // The last step is included, so there is one pole more than `poles`, with one at each end.
        // A width of 600 gives 600 / 90 = 6 gaps and 7 poles.
        for (int32_t k = 0; k <= poles; ++k) {
            const int32_t x = s.x + s.w * k / poles;
            Fill(p, x, top - 46, 2, 36, Colour(27, 27, 27));
            const uint16_t flag = CrowdColour(d);
            for (int32_t j = 0; j < 12; ++j) Fill(p, x + 2, top - 46 + j, 16 - j, 1, flag);
            if (prevX >= 0) {
                for (int32_t i = prevX; i < x; i += 8) {
                    const double t = static_cast<double>(i - prevX) / (x - prevX);
                    // Rows count downwards, so adding the sine makes the string hang lowest
                    // halfway between the poles.
                    const int32_t sag = top - 40 + static_cast<int32_t>(10 * std::sin(3.14159 * t));
                    // The colour follows from the position instead of a draw, so changing the
                    // pennants leaves the rest of the scene as it was.
                    const uint16_t pennant = kCrowdColours[(i / 8) % 10];
                    for (int32_t j = 0; j < 6; ++j) Fill(p, i + j / 2, sag + j, 6 - j, 1, pennant);
                }
            }
            prevX = x;
        }
    }
    if (look.banners) {
        // Painted after the crowd, so the banners hang over the seats.
        for (int32_t x = s.x + 40; x < s.x + s.w - 40; x += 90) {
            const uint16_t c = CrowdColour(d);
            Fill(p, x, glassTop + glassH + 2, 20, 34, c);
            Fill(p, x + 3, glassTop + glassH + 6, 14, 2, Mix(c, Colour(31, 31, 31), 60));
            Fill(p, x + 3, glassTop + glassH + 12, 14, 2, Mix(c, Colour(31, 31, 31), 60));
        }
    }
}

// Works from the stands towards the viewer: lawn and onlookers, outer rail, track, inner rail,
// infield, and last the winning post, which must lie over the rail and crowd.
void PaintTrack(Picture& p, const CourseLook& look, Dice& d) {
    const bool wet = look.rain;
    const bool dusk = look.sky == Sky::Dusk;
    const uint16_t lawn = dusk ? Colour(7, 12, 7) : wet ? Colour(8, 16, 9) : Colour(10, 21, 9);
    // The lawn before the stands with the people at the rail.
    Fill(p, 0, kStandBase, p.width, kOuterRail - kStandBase, lawn);
    PaintCrowd(p, 0, kStandBase + 2, p.width, kOuterRail - kStandBase - 8, look.crowd, d, look.rain);
    const uint16_t rail = dusk ? Colour(22, 21, 22) : Colour(30, 30, 30);
    Fill(p, 0, kOuterRail, p.width, 3, rail);
    for (int32_t x = 4; x < p.width; x += 24) Fill(p, x, kOuterRail, 2, 8, Scale(rail, 85));
    // The track.
    const uint16_t ground = look.dirt ? (wet ? Colour(13, 9, 6) : Colour(20, 14, 9)) : (wet ? Colour(9, 17, 9) : Colour(12, 23, 10));
    // Writes the pixels directly without clipping rows, so the picture must be at least kInnerRail
    // rows high.
    for (int32_t y = kOuterRail + 3; y < kInnerRail; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            uint16_t c = ground;
            // Mown stripes 48 pixels wide that slip two pixels to the left with each row, which
            // makes them slant. At row 443 the offset is 6, so x = 0 to 41 is light and 42 to 89
            // plain.
            if (!look.dirt && ((x + (y - kOuterRail) * 2) / 48) % 2 == 0) c = Mix(c, Colour(20, 28, 16), 15);
            // Speckles about one pixel in 16. The test for dirt comes first so that turf takes no
            // draws here.
            if (look.dirt && (d.Next() & 15) == 0) c = Mix(c, Colour(28, 22, 14), 25);
            if (dusk) c = Mix(c, Colour(10, 6, 12), 35);
            p.At(x, y) = Opaque(c);
        }
    }
    if (wet) {
        // Water on the track takes the sky.
        for (int k = 0; k < 60; ++k) {
            // Gives rows 448 to 497, which keeps the puddles between the two rails.
            const int32_t x = d.Below(800), y = kOuterRail + 8 + d.Below(kInnerRail - kOuterRail - 12);
            Tint(p, x, y, 20 + d.Below(50), 1, Colour(24, 25, 27), 45);
        }
    }
    Fill(p, 0, kInnerRail, p.width, 3, rail);
    for (int32_t x = 12; x < p.width; x += 24) Fill(p, x, kInnerRail, 2, 8, Scale(rail, 85));
    // The infield, near at hand.
    const uint16_t infield = dusk ? Colour(5, 10, 6) : wet ? Colour(6, 13, 7) : Colour(8, 18, 7);
    for (int32_t y = kInnerRail + 3; y < p.height; ++y)
        Fill(p, 0, y, p.width, 1, Mix(infield, Scale(infield, 75), (y - kInnerRail) * 100 / (p.height - kInnerRail)));
    if (look.lake) {
        Ellipse(p, 250, 565, 150, 26, dusk ? Colour(10, 8, 14) : wet ? Colour(12, 14, 17) : Colour(12, 19, 26));
        Ellipse(p, 230, 560, 90, 8, dusk ? Colour(22, 14, 12) : Colour(20, 25, 29));
    }
    // A hedge of flowers along the inner rail and the winning post.
    for (int32_t x = 0; x < p.width; x += 6) {
        Ellipse(p, x + 3, kInnerRail + 14, 5, 4, Mix(infield, Colour(4, 10, 4), 40));
        // The test for wet ground comes first, so in rain there are neither flowers nor draws for
        // them.
        if (!wet && d.Below(3) == 0) Put(p, x + 2, kInnerRail + 12, kCrowdColours[d.Below(10)]);
    }
    // Runs from row 370 to 443, across the outer rail, with its disc on top.
    Fill(p, 600, kOuterRail - 70, 4, 74, Colour(30, 30, 30));
    Ellipse(p, 602, kOuterRail - 76, 12, 12, Colour(30, 30, 30));
    Ellipse(p, 602, kOuterRail - 76, 8, 8, Colour(28, 4, 4));
}

// Must come last: the streaks lie over everything and the final tint greys the whole picture a
// little.
void PaintRain(Picture& p, Dice& d) {
    for (int k = 0; k < 1400; ++k) {
        // Starts up to 30 pixels beyond both sides. The streaks lean left as they fall, so without
        // this margin the right edge would get fewer of them.
        const int32_t x = d.Below(p.width + 60) - 30, y = d.Below(p.height);
        const int32_t len = 10 + d.Below(12);
        Line(p, x, y, x - len / 3, y + len, Colour(26, 27, 29), 35);
    }
    Tint(p, 0, 0, p.width, p.height, Colour(12, 13, 16), 12);
}

// Paints from back to front with one generator handed from painter to painter. An extra draw in
// any of them therefore changes what the later ones paint.
void PaintRacecourse(Picture& p, const CourseLook& look) {
    Dice d(look.seed);
    PaintSky(p, look, d);
    PaintHills(p, look, d);
    PaintStand(p, look, d);
    PaintTrack(p, look, d);
    if (look.rain) PaintRain(p, d);
}

// ---- The paddock ----------------------------------------------------------------------------------------------------

void PaintPaddock(Picture& p, int32_t row, bool rain) {
    // Gives each pair of row and weather its own seed: rows 0 to 4 start from 700 to 752 in steps
    // of 13, and rain adds 5.
    Dice d(700 + static_cast<uint32_t>(row) * 13 + (rain ? 5 : 0));
    if (rain)
        Gradient(p, 0, 170, Colour(13, 14, 16), Colour(20, 21, 22));
    else
        Gradient(p, 0, 170, Colour(12, 19, 29), Colour(23, 27, 30));
    // The grounds behind the ring down to the lawn, so that no row of the picture is left unpainted
    // (the page copies it without a key).
    Gradient(p, 170, 235, rain ? Colour(8, 13, 9) : Colour(8, 17, 8), rain ? Colour(7, 15, 8) : Colour(9, 20, 8));
    // Trees, and the saddling stalls with a clock.
    const uint16_t tree = rain ? Colour(6, 11, 8) : Colour(4, 13, 6);
    for (int k = 0; k < 40; ++k) {
        const double cx = d.Below(820), r = 24 + d.Below(26);
        // Drawn in this order: shade, then height.
        const int32_t shade = d.Below(35), lift = d.Below(30);
        Ellipse(p, cx, 150 - lift, r, r * 0.9, Mix(tree, Colour(9, 18, 9), shade));
    }
    const uint16_t wall = rain ? Colour(20, 18, 16) : Colour(27, 24, 19);
    Fill(p, 470, 150, 300, 90, wall);
    // The stalls' roof narrows by a pixel per row on the way up, from 320 wide at row 150 to 281
    // at row 111.
    for (int32_t k = 0; k < 40; ++k) Fill(p, 460 + k / 2, 150 - k, 320 - k, 1, Colour(13, 6, 5));
    for (int32_t x = 486; x < 760; x += 34) {
        Fill(p, x, 186, 22, 54, Colour(9, 6, 4));
        Fill(p, x + 2, 188, 18, 20, Colour(15, 11, 7));
    }
    Ellipse(p, 620, 128, 14, 14, Colour(29, 28, 24));
    Ellipse(p, 620, 128, 12, 12, Colour(30, 30, 28));
    Line(p, 620, 128, 620, 119, Colour(3, 3, 3));
    Line(p, 620, 128, 626, 131, Colour(3, 3, 3));
    // The lawn around the ring and the people along its rail.
    const uint16_t lawn = rain ? Colour(7, 15, 8) : Colour(9, 20, 8);
    // Painted after the stalls and covers their last five rows, so they stand behind the lawn's
    // edge.
    Fill(p, 0, 235, p.width, p.height - 235, lawn);
    // Runs from 15 in row 0 to 95 in row 4; the strips at the sides get half of it.
    const int crowd = 15 + 20 * row;
    PaintCrowd(p, 0, 236, p.width, 26, crowd, d, rain);
    PaintCrowd(p, 0, 262, 36, 300, crowd / 2, d, rain);
    PaintCrowd(p, 764, 262, 36, 300, crowd / 2, d, rain);
    // The ring: the walk of sand between the rails and the lawn inside it.
    const double cx = 400, cy = 420, rx = 360, ry = 150;
    const uint16_t sand = rain ? Colour(17, 14, 10) : Colour(25, 21, 14);
    const uint16_t inner = rain ? Colour(8, 17, 9) : Colour(11, 22, 10);
    // The ring is made of ellipses laid over each other, so their order matters. This one is 4
    // pixels larger than the sand, and what stays visible is the outer rail; the third forms the
    // inner rail in the same way, once the lawn covers its middle.
    Ellipse(p, cx, cy, rx + 4, ry + 4, Colour(30, 30, 30));
    Ellipse(p, cx, cy, rx, ry, sand);
    Ellipse(p, cx, cy, rx - 52, ry - 40, Colour(30, 30, 30));
    // The mown lawn inside, then the flower bed in the middle.
    for (int32_t y = static_cast<int32_t>(cy - ry); y <= cy + ry; ++y)
        for (int32_t x = static_cast<int32_t>(cx - rx); x <= cx + rx; ++x) {
            // The lawn's radii, 304 and 106, are 4 less than those of the pale ellipse below it,
            // which leaves the inner rail showing.
            const double ix = (x + 0.5 - cx) / (rx - 56), iy = (y + 0.5 - cy) / (ry - 44);
            if (ix * ix + iy * iy <= 1.0) Put(p, x, y, ((y / 16) % 2) ? inner : Mix(inner, Colour(16, 27, 14), 12));
        }
    Ellipse(p, cx, cy, 110, 34, Colour(6, 12, 5));
    for (int k = 0; k < 260; ++k) {
        // An angle in hundredths of a radian up to 6.27, nearly a full turn, and a share of the
        // radius. As the share is drawn evenly, the flowers crowd towards the middle, and all stay
        // inside the bed.
        const double a = d.Below(628) / 100.0, r = d.Below(100) / 100.0;
        Put(p, static_cast<int32_t>(cx + 104 * r * std::cos(a)), static_cast<int32_t>(cy + 30 * r * std::sin(a)),
            kCrowdColours[d.Below(10)]);
    }
    // Rail posts, and the day's flags around the ring on the bigger days.
    for (int k = 0; k < 40; ++k) {
        const double a = k * 6.28318 / 40;
        // The extra 2 puts the posts on the middle of the 4-pixel outer rail.
        const int32_t px = static_cast<int32_t>(cx + (rx + 2) * std::cos(a)), py = static_cast<int32_t>(cy + (ry + 2) * std::sin(a));
        Fill(p, px - 1, py - 8, 3, 10, Colour(28, 28, 28));
        // Flags stand at every fifth post on the far side of the ring, where py is above the
        // centre: posts 25, 30 and 35.
        if (row >= 3 && k % 5 == 0 && py < cy) {
            Fill(p, px, py - 40, 2, 32, Colour(26, 26, 26));
            // k is a multiple of 5 here, so the index is 0 or 5, and posts 25 and 35 share a
            // colour.
            const uint16_t flag = kCrowdColours[k % 10];
            for (int32_t j = 0; j < 10; ++j) Fill(p, px + 2, py - 40 + j, 14 - j, 1, flag);
        }
    }
    if (row >= 2) {
        // Bunting over the stalls.
        for (int32_t x = 470; x < 770; x += 8) {
            const int32_t sag = 112 + static_cast<int32_t>(8 * std::sin(3.14159 * (x - 470) / 300.0));
            for (int32_t j = 0; j < 6; ++j) Fill(p, x + j / 2, sag + j, 6 - j, 1, kCrowdColours[(x / 8) % 10]);
        }
    }
    if (rain) PaintRain(p, d);
}

}  // namespace

// A higher row means a bigger day: the crowd grows from 12 to 92, the pond appears from row 1,
// flags from row 2 and banners from row 3.
void DrawRacecourseScene(Picture& p, int32_t row, bool rain) {
    CourseLook look;
    // Has to come before the table of five stands is indexed; it also keeps the crowd and seed in
    // their range.
    row = std::clamp<int32_t>(row, 0, 4);
    const Stand stands[5] = {Stand::Small, Stand::Medium, Stand::Large, Stand::Large, Stand::Grand};
    look.stand = stands[row];
    look.crowd = 12 + 20 * row;
    look.flags = row >= 2;
    look.banners = row >= 3;
    look.hills = row == 0 ? Hills::Woods : Hills::Rolling;
    look.lake = row >= 1;
    look.rain = rain;
    look.sky = rain ? Sky::Overcast : Sky::Fair;
    // Dry rows use 100 to 128 and rainy ones 150 to 178, so no two of these scenes share a seed.
    look.seed = 100 + static_cast<uint32_t>(row) * 7 + (rain ? 50 : 0);
    PaintRacecourse(p, look);
}

void DrawPaddockScene(Picture& p, int32_t row, bool rain) { PaintPaddock(p, std::clamp<int32_t>(row, 0, 4), rain); }

// A value without a case of its own gets the evening scene, but still its own seed, so two such
// values differ in their details.
void DrawRaceDayBackdropScene(Picture& p, int32_t which) {
    CourseLook look;
    look.seed = 300 + static_cast<uint32_t>(which);
    switch (which) {
    case 0:   // a racecourse abroad
        look.stand = Stand::Classic;
        look.hills = Hills::Rolling;
        look.crowd = 35;
        look.flags = true;
        break;
    case 1:   // the home stands on an ordinary day
        look.stand = Stand::Large;
        look.crowd = 45;
        look.lake = true;
        break;
    case 2:   // a big race's day
        look.stand = Stand::Grand;
        look.crowd = 95;
        look.flags = true;
        look.banners = true;
        look.lake = true;
        break;
    case 3:   // the valley racecourse under the mountains
        look.stand = Stand::Medium;
        look.hills = Hills::Mountains;
        look.crowd = 30;
        break;
    default:  // the away meeting: a small stand by a dirt track in the evening
        look.stand = Stand::Small;
        look.hills = Hills::Woods;
        look.crowd = 20;
        look.dirt = true;
        look.sky = Sky::Dusk;
        break;
    }
    PaintRacecourse(p, look);
}

namespace {

// Darkens a rectangle of the picture to `keep` (0-1) of its brightness.
void DarkenArea(Picture& p, int32_t x0, int32_t y0, int32_t w, int32_t h, float keep) {
    for (int32_t y = std::max(y0, 0); y < std::min(y0 + h, p.height); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x0 + w, p.width); ++x) {
            uint16_t& c = p.At(x, y);
            // Reads the pixel through the reference, so all three parts are worked out before the
            // line below overwrites it. Rounds to nearest: 25 at 0.45 is 11.25 and becomes 11.
            auto part = [&](int shift) { return static_cast<uint16_t>(std::lround(((c >> shift) & 31) * keep)); };
            c = static_cast<uint16_t>(part(10) << 10 | part(5) << 5 | part(0));
            // Strong darkening can round all channels to 0, so the pixel is set to the same
            // darkest grey that Opaque uses.
            if (c == 0) c = 0x0421;
        }
}

}  // namespace

// Picks the look by key, paints the racecourse, and then darkens the ground for the text. Keys
// without a case get the home racecourse, each with its own seed.
void DrawRaceIntroScene(Picture& p, int32_t key) {
    CourseLook look;
    look.seed = 400 + static_cast<uint32_t>(key);
    switch (key) {
    case 12:   // a big race's day: the grand stand dressed for it
    case 13:   // the same at the racecourse with its own picture, toward evening
        look.stand = Stand::Grand;
        look.crowd = 95;
        look.flags = true;
        look.banners = true;
        look.lake = true;
        // The one difference in look between the two keys, though their seeds differ too.
        if (key == 13) look.sky = Sky::Dusk;
        break;
    case 20:   // the regional racecourses
        look.stand = Stand::Medium;
        look.hills = Hills::Woods;
        look.crowd = 35;
        break;
    case 21:   // the racecourses abroad
        look.stand = Stand::Classic;
        look.hills = Hills::Rolling;
        look.crowd = 45;
        look.flags = true;
        break;
    case 23:   // the racecourse with its own picture
        look.stand = Stand::Classic;
        look.hills = Hills::Mountains;
        look.crowd = 50;
        look.sky = Sky::Dusk;
        break;
    case 24:   // the dirt racecourse of the away meetings
        look.stand = Stand::Small;
        look.dirt = true;
        look.crowd = 25;
        look.sky = Sky::Overcast;
        break;
    default:   // the home racecourses
        look.stand = Stand::Large;
        look.crowd = 60;
        look.lake = true;
        break;
    }
    PaintRacecourse(p, look);
    // The title or the race's picture and the two lines under it stay readable on a darker ground.
    DarkenArea(p, 0, 96, p.width, 316, 0.7f);
    // Overlaps the area above in rows 404 to 411, which are darkened twice, to about 0.7 * 0.45 =
    // 0.32 of their brightness.
    DarkenArea(p, 0, 404, p.width, 92, 0.45f);
    // Comes after the darkening so that the gold keeps its full brightness. The frame is 8 pixels
    // wide with slanting stripes of 3 pixels and encloses 480 x 360 pixels, from (160, 72) to
    // (639, 431). It is written without clipping, so the picture must be at least 648 x 440.
    if (key == 12 || key == 13) {
        // A gold frame round the movie's box.
        for (int32_t y = 64; y < 440; ++y)
            for (int32_t x = 152; x < 648; ++x)
                if (x < 160 || x >= 640 || y < 72 || y >= 432) p.At(x, y) = (x + y) % 6 < 3 ? 0x6F0A : 0x5E48;
    }
}

void DrawStandsAtDusk(Picture& p) {
    CourseLook look;
    look.stand = Stand::Grand;
    look.sky = Sky::Dusk;
    look.crowd = 80;
    look.flags = true;
    look.seed = 401;
    PaintRacecourse(p, look);
}

void DrawRunnersTalkScene(Picture& p) {
    // The paddock after the race, empty of horses, in the warm light of the late afternoon: where
    // the jockeys come back to tell the owner how it went.
    PaintPaddock(p, 1, false);
    // Pulls each pixel towards a warm tone, with blue pulled hardest. Black becomes 6, 4, 2 and
    // full white 31, 29, 25, so shadows are lifted, highlights turn yellowish, and no pixel can
    // end up as 0.
    for (uint16_t& c : p.pixels) {
        const int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
        c = Colour(std::min(31, (r * 7 + 31 * 2) / 9), (g * 7 + 22 * 2) / 9, (b * 6 + 10 * 2) / 8);
    }
}

}  // namespace picture_tool
