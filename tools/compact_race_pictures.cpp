// The compact race display's pictures, drawn from plain shapes: every runner faces right when
// drawn and is mirrored for the races run right to left.
#include "tools/compact_race_pictures.h"

#include <algorithm>
#include <cmath>

#include "tools/picture_shapes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

constexpr uint16_t kClear = 0;
constexpr uint16_t kRailWhite = Colour(30, 30, 29);
constexpr uint16_t kRailShade = Colour(19, 20, 20);
constexpr uint16_t kDark = Colour(2, 2, 3);   // never 0: 0 is see-through

// A stroke of width w from (x0, y0) to (x1, y1).
void Stroke(Picture& p, double x0, double y0, double x1, double y1, double w, uint16_t c) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Ellipse(p, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w / 2, w / 2, c);
    }
}

void Mirror(Picture& p) {
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width / 2; ++x) std::swap(p.At(x, y), p.At(p.width - 1 - x, y));
}

// A seamless ground: a base tone with a soft scatter of lighter and darker grains, the same at
// every edge so the tiles join without a seam.
void DrawGround(Picture& p, bool turf) {
    const uint16_t base = turf ? Colour(9, 19, 7) : Colour(22, 17, 11);
    const uint16_t light = turf ? Colour(12, 22, 9) : Colour(25, 20, 14);
    const uint16_t dark = turf ? Colour(7, 16, 6) : Colour(19, 14, 9);
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            const uint32_t s = Scatter(static_cast<uint32_t>(y * 64 + x) + (turf ? 7000u : 3000u)) % 100;
            p.At(x, y) = s < 14 ? light : s < 28 ? dark : base;
        }
    }
    if (turf) {
        // Short blades leaning the same way.
        for (uint32_t n = 0; n < 70; ++n) {
            const int32_t x = static_cast<int32_t>(Scatter(n * 3 + 1) % 64), y = static_cast<int32_t>(Scatter(n * 3 + 2) % 64);
            p.At(x, y) = Colour(14, 24, 10);
            p.At((x + 1) % 64, (y + 63) % 64) = Colour(13, 23, 9);
        }
    } else {
        // Hoof prints: small darker crescents.
        for (uint32_t n = 0; n < 10; ++n) {
            const int32_t x = static_cast<int32_t>(Scatter(n * 5 + 11) % 60), y = static_cast<int32_t>(Scatter(n * 5 + 12) % 60);
            for (int32_t k = 0; k < 4; ++k) p.At(x + k, y + (k == 0 || k == 3 ? 0 : 1)) = Colour(17, 12, 8);
        }
    }
}

// A rail seen from the stands: the white bar with its posts and their shadow on the ground.
void DrawRail(Picture& p, bool top) {
    const int32_t bar = top ? 18 : 8;
    Fill(p, 0, bar + 4, 32, 2, Colour(9, 9, 8));               // the bar's shadow
    Fill(p, 14, bar, 4, top ? 12 : 18, kRailShade);            // the post
    Fill(p, 14, bar, 2, top ? 12 : 18, kRailWhite);
    Fill(p, 0, bar, 32, 4, kRailWhite);
    Fill(p, 0, bar + 3, 32, 1, kRailShade);
}

// One stall of the start gate facing right. The stalls of the field stand 20 pixels apart and
// overlap, so a stall is only its two posts and its front doors: stacked, the posts make the
// gate's frame without cutting across the runners in the stalls behind.
void DrawGate(Picture& p, bool open) {
    const uint16_t green = Colour(6, 17, 10), greenDark = Colour(3, 11, 6), steel = Colour(22, 24, 24);
    for (int32_t x : {3, 82}) {
        Fill(p, x, 0, 4, 42, green);
        Fill(p, x + 3, 0, 1, 42, greenDark);
    }
    if (open) {
        // The doors stand folded out past the front post.
        Stroke(p, 86, 12, 89, 16, 2, steel);
        Stroke(p, 86, 28, 89, 32, 2, steel);
    } else {
        Fill(p, 77, 10, 5, 30, steel);
        for (int32_t y = 12; y < 40; y += 5) Fill(p, 77, y, 5, 1, Colour(15, 17, 17));
    }
}

// The finish post: a pole under a round white sign ringed in red.
void DrawGoal(Picture& p) {
    Fill(p, 21, 16, 4, 36, kRailWhite);
    Fill(p, 23, 16, 2, 36, kRailShade);
    Fill(p, 15, 50, 16, 4, Colour(14, 14, 15));
    Ellipse(p, 23, 10, 10, 10, Colour(26, 4, 4));
    Ellipse(p, 23, 10, 7.5, 7.5, kRailWhite);
    Ellipse(p, 23, 10, 3, 3, Colour(26, 4, 4));
}

// A distance board: a white board with a red rim on a post, the hundreds of metres still to run.
void DrawBoard(Picture& p, const std::string& figure) {
    Fill(p, 13, 24, 4, 34, kRailWhite);
    Fill(p, 15, 24, 2, 34, kRailShade);
    Fill(p, 1, 1, 28, 24, Colour(25, 5, 5));
    Fill(p, 3, 3, 24, 20, kRailWhite);
    const int32_t size = figure.size() > 1 ? 14 : 16;
    const int32_t w = MeasureText(figure, TextFace::Gothic, size);
    DrawText(p, figure, TextFace::Gothic, size, kDark, 15 - w / 2, 13 - size / 2);
}

struct Coat {
    uint16_t body, shade, mane;
};
// Bays, chestnuts, blacks and greys.
constexpr Coat kCoats[4] = {
    {Colour(17, 9, 4), Colour(12, 6, 3), Colour(4, 3, 2)},
    {Colour(22, 11, 4), Colour(17, 8, 3), Colour(20, 10, 4)},
    {Colour(5, 5, 6), Colour(3, 3, 4), Colour(2, 2, 2)},
    {Colour(24, 24, 24), Colour(18, 18, 19), Colour(14, 14, 15)},
};

// A foreleg and a hind leg: shoulder or hip, then hoof.
struct LegPair {
    double fore[4], hind[4];
};
// By frame (stretched out, gathered), the far pair and the near pair.
constexpr LegPair kLegs[2][2] = {
    {{{40, 30, 49, 38}, {22, 30, 13, 38}}, {{42, 30, 53, 36}, {19, 30, 8, 35}}},
    {{{40, 30, 44, 38}, {22, 30, 18, 38}}, {{42, 30, 38, 39}, {19, 30, 24, 39}}},
};

void DrawLegs(Picture& p, const LegPair& legs, double width, uint16_t colour) {
    for (const double* l : {legs.fore, legs.hind}) Stroke(p, l[0], l[1], l[2], l[3], width, colour);
}

// A galloping horse with its jockey, facing right: frame 0 stretched out, frame 1 gathered. The
// jockey's head sits at (34, 16), where the cap goes.
void DrawRunnerBody(Picture& p, int32_t coatClass, int32_t frame) {
    const Coat& c = kCoats[std::clamp(coatClass, 0, 3)];
    const bool out = frame == 0;
    // The far legs first, darker and thinner, then the near ones over the barrel.
    DrawLegs(p, kLegs[frame != 0][0], 2.5, c.shade);
    Stroke(p, 15, 24, out ? 5 : 7, out ? 27 : 31, 3, c.mane);   // the tail
    Ellipse(p, 29, 26, 15, 6.5, c.body);                          // the barrel
    Ellipse(p, 29, 29, 12, 3, c.shade);
    Stroke(p, 40, 25, 49, 16, 5, c.body);                         // the neck
    Stroke(p, 41, 21, 48, 14, 2, c.mane);                         // the mane
    Ellipse(p, 53, 16, 6, 3.2, c.body);                           // the head
    Ellipse(p, 58, 17, 2.2, 2, c.shade);
    Fill(p, 49, 11, 2, 3, c.shade);                               // an ear
    DrawLegs(p, kLegs[frame != 0][1], 3, c.body);
    Fill(p, 23, 24, 11, 6, kRailWhite);                           // the saddle cloth
    Fill(p, 23, 29, 11, 1, kRailShade);
    // The jockey crouched over the withers: silks, arm to the reins, boot; his face under the cap.
    const uint16_t silks = Colour(19, 23, 29), silksShade = Colour(13, 16, 23);
    Stroke(p, 31, 22, 34, 27, 2, kDark);
    Ellipse(p, 32, 20, 5.5, 2.8, silks);
    Ellipse(p, 31, 21.5, 4, 1.2, silksShade);
    Stroke(p, 35, 20, 44, 20, 2, silks);
    Ellipse(p, 34, 17, 2.6, 2.6, Colour(27, 21, 17));
}

// The runner's cap colours by the bracket of an 18-runner field, white to pink.
constexpr uint16_t kCapColours[8] = {Colour(30, 30, 30), Colour(3, 3, 4),   Colour(27, 4, 4),   Colour(4, 9, 27),
                                     Colour(30, 27, 4),  Colour(4, 20, 7),  Colour(30, 16, 3),  Colour(30, 17, 24)};

uint16_t CapColour(int32_t runner) {
    if (runner < 12) return kCapColours[runner / 2];
    return kCapColours[runner < 15 ? 6 : 7];
}

// The cap over the jockey's head at (10, 4) of its cell, its peak forward; the frame lifts it a
// pixel with the stride.
void DrawCap(Picture& p, int32_t runner, int32_t frame, bool participant) {
    const int32_t lift = frame == 0 ? 0 : 1;
    const uint16_t colour = CapColour(runner);
    const uint16_t rim = colour == kCapColours[0] ? Colour(16, 16, 17) : kDark;
    Ellipse(p, 10, 5 - lift, 4.5, 3.8, rim);
    Ellipse(p, 10, 5 - lift, 3.6, 3, colour);
    Fill(p, 6, 5 - lift, 9, 2, colour);
    Fill(p, 13, 6 - lift, 3, 1, rim);   // the peak
    // A participant's runner wears a band that stands out from his cap: gold on the dark caps,
    // crimson on the light ones.
    const bool light = runner < 2 || (runner >= 8 && runner < 10) || runner >= 12;
    if (participant) Fill(p, 7, 3 - lift, 7, 2, light ? Colour(22, 2, 6) : Colour(31, 25, 6));
}

}  // namespace

bool IsKnownCompactRacePicture(const std::string& variant) {
    static const char* const kVariants[] = {"ground-dirt", "ground-turf", "rail-top", "rail-bottom", "goal",
                                            "board",       "gate",        "body",     "cap"};
    return std::find(std::begin(kVariants), std::end(kVariants), variant) != std::end(kVariants);
}

void DrawCompactRacePicture(Picture& p, const std::string& variant, const std::string& caption, int32_t index) {
    std::fill(p.pixels.begin(), p.pixels.end(), kClear);
    if (variant == "ground-dirt" || variant == "ground-turf") {
        DrawGround(p, variant == "ground-turf");
    } else if (variant == "rail-top" || variant == "rail-bottom") {
        DrawRail(p, variant == "rail-top");
    } else if (variant == "goal") {
        DrawGoal(p);
    } else if (variant == "board") {
        DrawBoard(p, caption);
    } else if (variant == "gate") {
        DrawGate(p, index >= 2);
        if (index % 2 == 0) Mirror(p);
    } else if (variant == "body") {
        const int32_t f = index / 2;
        DrawRunnerBody(p, f / 2, f % 2);
        if (index % 2 == 0) Mirror(p);
    } else if (variant == "cap") {
        const int32_t k = index / 2;
        DrawCap(p, (k / 2) % 18, k % 2, k >= 36);
        if (index % 2 == 0) Mirror(p);
    }
}

}  // namespace picture_tool
