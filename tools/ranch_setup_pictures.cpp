// Drawing the coast map, the town pennants and the ranch plans.
#include "tools/ranch_setup_pictures.h"

#include <algorithm>
#include <cmath>

#include "tools/picture_generator.h"
#include "tools/picture_shapes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

// The town dots of the location screen (the centres of its 24 x 24 dot places), in town order.
constexpr int32_t kTownDots[7][2] = {{396, 308}, {500, 436}, {516, 456}, {600, 508}, {444, 396}, {552, 484}, {164, 380}};

// The coastline, west to east: the land lies above it.
constexpr int32_t kCoast[][2] = {{0, 446},   {90, 428},  {150, 402}, {200, 404}, {250, 430}, {330, 440},
                                 {400, 424}, {450, 414}, {500, 452}, {520, 472}, {556, 498}, {604, 524},
                                 {660, 540}, {720, 552}, {760, 560}};

double CoastY(double x) {
    const size_t n = sizeof(kCoast) / sizeof(kCoast[0]);
    for (size_t i = 1; i < n; ++i) {
        if (x <= kCoast[i][0]) {
            const double t = (x - kCoast[i - 1][0]) / std::max(1, kCoast[i][0] - kCoast[i - 1][0]);
            return kCoast[i - 1][1] + t * (kCoast[i][1] - kCoast[i - 1][1]);
        }
    }
    return kCoast[n - 1][1];
}

}  // namespace

void DrawTownMap(Picture& p, const std::string& caption) {
    const double sx = p.width / 760.0, sy = p.height / 552.0;
    const uint16_t sea = Colour(15, 21, 27), wave = Colour(18, 24, 29), sand = Colour(27, 26, 20);
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            const double coast = CoastY(x / sx) * sy;
            const double d = y - coast;
            uint16_t c;
            if (d > 4) {
                c = ((x / 3 + y) % 28) < 2 && d > 12 ? wave : sea;
            } else if (d > -3) {
                c = sand;
            } else {
                // Pale meadows near the coast and a little deeper green inland, in bands that
                // follow the coast.
                const int shade = std::clamp(static_cast<int>(-d / 40), 0, 5);
                c = Colour(25 - shade, 28 - shade / 2, 20 - shade);
            }
            p.At(x, y) = c;
        }
    }
    // The towns' dots.
    for (const auto& dot : kTownDots) {
        Ellipse(p, dot[0] * sx, dot[1] * sy, 6, 6, Colour(10, 9, 7));
        Ellipse(p, dot[0] * sx, dot[1] * sy, 4, 4, Colour(30, 29, 25));
    }
    if (caption.empty()) return;
    // The caption lies over the sea: a dark plate of its own keeps it readable there.
    const int32_t w = MeasureText(caption, TextFace::Gothic, 12) + 8;
    Fill(p, 4, p.height - 20, w, 18, Colour(4, 6, 10));
    DrawText(p, caption, TextFace::Gothic, 12, Colour(30, 30, 30), 8, p.height - 17);
}

void DrawTownPin(Picture& p, const std::string& caption) {
    const int32_t pole = p.width / 2 - 1;
    const int32_t foot = std::min(p.height - 1, p.height * 64 / 84);
    Fill(p, pole, 4, 2, foot - 4, Colour(9, 7, 5));
    // The pennant, a red triangle flying east.
    const int32_t top = 4, h = std::max(6, p.height / 4);
    for (int32_t y = 0; y < h; ++y) {
        const int32_t len = (p.width / 2 - 4) * (h / 2 - std::abs(y - h / 2)) / std::max(1, h / 2);
        Fill(p, pole + 2, top + y, std::max(1, len), 1, Colour(29, 6, 5));
    }
    if (caption.empty()) return;
    const int32_t w = std::min(p.width, MeasureText(caption, TextFace::Gothic, 12) + 4);
    const int32_t y = std::min(p.height - 14, foot + 4);
    Fill(p, (p.width - w) / 2, y, w, 14, Colour(30, 29, 25));
    DrawText(p, caption, TextFace::Gothic, 12, Colour(6, 5, 4), (p.width - w) / 2 + 2, y + 1);
}

void DrawRanchPlan(Picture& p, int32_t plan) {
    // Where things stand, in thousandths of the picture: the buildings, the paddocks (with their
    // fence grid) and the training track.
    struct Plan {
        int bx, by;                       // the buildings' corner
        int px, py, pw, ph, cols, rows;   // the paddocks
        int tx, ty, trx, tr;              // the track (trx 0: none)
    };
    static constexpr Plan kPlans[8] = {
        {60, 80, 380, 80, 560, 500, 3, 2, 500, 780, 260, 120},
        {640, 80, 60, 80, 520, 560, 2, 2, 330, 800, 250, 110},
        {60, 620, 300, 60, 640, 420, 4, 2, 720, 760, 200, 150},
        {420, 420, 60, 60, 300, 840, 1, 3, 760, 420, 170, 300},
        {60, 80, 380, 80, 560, 840, 3, 3, 0, 0, 0, 0},
        {700, 620, 60, 60, 580, 460, 3, 2, 340, 790, 260, 130},
        {420, 80, 60, 320, 880, 600, 4, 2, 0, 0, 0, 0},
        {60, 420, 320, 60, 300, 400, 2, 2, 690, 330, 230, 240},
    };
    const Plan& k = kPlans[std::clamp(plan, 0, 7)];
    auto X = [&](int v) { return p.width * v / 1000; };
    auto Y = [&](int v) { return p.height * v / 1000; };
    const uint16_t grass = Colour(13, 22, 10), grass2 = Colour(14, 23, 11);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = ((x + 2 * y) / std::max(3, p.width / 40)) % 2 ? grass : grass2;
    // A lane from the buildings to the edge.
    Fill(p, X(k.bx + 90), Y(k.by), std::max(2, X(30)), p.height - Y(k.by), Colour(24, 21, 15));
    // The paddocks: lighter grass inside white rails.
    const uint16_t rail = Colour(30, 30, 28), paddock = Colour(16, 25, 12);
    const int32_t px = X(k.px), py = Y(k.py), pw = X(k.pw), ph = Y(k.ph);
    Fill(p, px, py, pw, ph, paddock);
    for (int c = 0; c <= k.cols; ++c) Fill(p, px + pw * c / k.cols - (c == k.cols ? 1 : 0), py, 1, ph, rail);
    for (int r = 0; r <= k.rows; ++r) Fill(p, px, py + ph * r / k.rows - (r == k.rows ? 1 : 0), pw, 1, rail);
    // The track: a sand ring with grass inside.
    if (k.trx > 0) {
        const double cx = X(k.tx), cy = Y(k.ty), rx = X(k.trx), ry = Y(k.tr);
        Ellipse(p, cx, cy, rx, ry, Colour(26, 22, 15));
        Ellipse(p, cx, cy, rx - std::max(2.0, rx / 7), ry - std::max(2.0, ry / 4), grass);
    }
    // The buildings: the house with a red roof and the stable with a grey one.
    const int32_t bx = X(k.bx), by = Y(k.by), bw = X(160), bh = Y(130);
    Fill(p, bx, by, bw, bh, Colour(28, 26, 22));
    Fill(p, bx, by, bw, std::max(2, bh / 2), Colour(24, 8, 6));
    Fill(p, bx, by + bh + Y(30), X(240), Y(110), Colour(27, 25, 21));
    Fill(p, bx, by + bh + Y(30), X(240), std::max(2, Y(45)), Colour(14, 15, 17));
    // Trees along the edge of the plan.
    for (int i = 0; i < 9; ++i) {
        const double tx = p.width * ((i * 113 + plan * 71) % 1000) / 1000.0;
        const double ty = i % 2 ? p.height * 0.03 + 3 : p.height * 0.97 - 3;
        Ellipse(p, tx, ty, std::max(2.0, p.width / 45.0), std::max(2.0, p.height / 34.0), Colour(7, 14, 6));
    }
    // The plan's number in the corner, on a dark plate of its own: white on the grass is too faint.
    if (p.width >= 200) {
        Fill(p, p.width - 23, p.height - 17, 11, 13, Colour(4, 6, 4));
        DrawTinyText(p, p.width - 20, p.height - 14, std::to_string(plan + 1), 1, Colour(30, 30, 28));
    }
}

}  // namespace picture_tool
