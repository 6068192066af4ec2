// Drawing the trophy room's wall, cups and plaques.
#include "tools/trophy_pictures.h"

#include <algorithm>

#include "tools/picture_shapes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

constexpr uint16_t kTrophyInk = 0x0421;
constexpr uint16_t kTrophyWhite = 0x7FFF;

void DrawWall(Picture& p, const std::string& caption) {
    const uint16_t wood = Colour(12, 7, 4), seam = Colour(8, 5, 3), board = Colour(18, 11, 6), lip = Colour(23, 15, 9);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = (x % 80) < 2 ? seam : MixColours(wood, seam, (y / 3 + x) % 7 * 4);
    // The shelf boards under the rows of places, and the floor strip of the buttons.
    for (int32_t y : {130, 250, 298, 346, 386, 442, 474}) {
        const int32_t sy = y * p.height / 600;
        Fill(p, 0, sy, p.width, 6, board);
        Fill(p, 0, sy, p.width, 1, lip);
    }
    Fill(p, 0, p.height * 512 / 600, p.width, p.height, Colour(6, 4, 2));
    if (!caption.empty()) DrawTextInBox(p, 16, p.height * 520 / 600, 600, 64, caption, Colour(30, 25, 12), kTrophyInk, 32);
}

void DrawCup(Picture& p, const std::string& caption) {
    const int32_t w = p.width, h = p.height;
    const uint16_t gold = Colour(30, 24, 8), shade = Colour(22, 15, 3), light = Colour(31, 30, 20);
    const uint16_t foot = Colour(7, 5, 4), footLight = Colour(12, 9, 7);
    // The foot: a dark block with a lighter top edge.
    const int32_t footH = std::max(2, h / 7);
    Fill(p, w / 6, h - footH, w - w / 3, footH, foot);
    Fill(p, w / 6, h - footH, w - w / 3, 1, footLight);
    // The stem and its collar.
    const int32_t stemW = std::max(2, w / 8), stemTop = h * 55 / 100;
    Fill(p, (w - stemW) / 2, stemTop, stemW, h - footH - stemTop, shade);
    Ellipse(p, w / 2.0, h - footH - h / 30.0, w / 4.0, h / 24.0 + 1, gold);
    Ellipse(p, w / 2.0, stemTop + (h - footH - stemTop) / 2.0, stemW, h / 30.0 + 1, gold);
    // The handles, then the bowl over them.
    const double bowlCx = w / 2.0, bowlCy = h * 0.28, bowlRx = w * 0.32, bowlRy = h * 0.27;
    Ellipse(p, bowlCx - bowlRx, bowlCy, w * 0.14, h * 0.10, gold);
    Ellipse(p, bowlCx - bowlRx, bowlCy, w * 0.07, h * 0.05, 0);
    Ellipse(p, bowlCx + bowlRx, bowlCy, w * 0.14, h * 0.10, gold);
    Ellipse(p, bowlCx + bowlRx, bowlCy, w * 0.07, h * 0.05, 0);
    Ellipse(p, bowlCx, bowlCy, bowlRx, bowlRy, gold);
    Fill(p, static_cast<int32_t>(bowlCx - bowlRx), 0, static_cast<int32_t>(2 * bowlRx) + 1,
         static_cast<int32_t>(h * 0.03), 0);
    Ellipse(p, bowlCx, h * 0.05, bowlRx, h * 0.03 + 1, shade);
    // The shine down the bowl's left side.
    Ellipse(p, bowlCx - bowlRx * 0.45, bowlCy, bowlRx * 0.12 + 0.5, bowlRy * 0.6, light);
    if (!caption.empty())
        DrawTextInBox(p, static_cast<int32_t>(bowlCx - bowlRx * 0.7), static_cast<int32_t>(bowlCy - bowlRy * 0.4),
                      static_cast<int32_t>(bowlRx * 1.4), static_cast<int32_t>(bowlRy * 0.8), caption, kTrophyWhite,
                      kTrophyInk, 28);
}

void DrawPlaque(Picture& p, const std::string& caption) {
    const int32_t w = p.width, h = p.height;
    const uint16_t wood = Colour(14, 8, 4), rim = Colour(9, 5, 2), gold = Colour(29, 23, 8), goldEdge = Colour(20, 14, 3);
    // A shield: straight sides, a rounded foot.
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const double below = y - h * 0.6;
            if (below > 0) {
                const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = below / (h * 0.4);
                if (dx * dx + dy * dy > 1.0) continue;
            }
            p.At(x, y) = wood;
        }
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (p.At(x, y) == 0) continue;
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1 || p.At(x - 1, y) == 0 ||
                              p.At(x + 1, y) == 0 || p.At(x, y + 1) == 0;
            if (edge) p.At(x, y) = rim;
        }
    }
    // The gold plate with the caption.
    const int32_t px = std::max(3, w / 12), py = h / 6, pw = w - 2 * px, ph = h / 2;
    Fill(p, px, py, pw, ph, goldEdge);
    Fill(p, px + 1, py + 1, pw - 2, ph - 2, gold);
    if (!caption.empty()) DrawTextInBox(p, px + 2, py + 2, pw - 4, ph - 4, caption, kTrophyInk, gold, 28);
    // Two studs.
    Ellipse(p, w / 2.0, py / 2.0, std::max(1.0, w / 24.0), std::max(1.0, w / 24.0), gold);
}

// The metal of a statue by its material's name in the variant ("statue-gold", ...).
uint16_t StatueMetal(const std::string& variant) {
    if (variant == "statue-silver") return Colour(24, 24, 26);
    if (variant == "statue-copper") return Colour(26, 13, 7);
    if (variant == "statue-bronze") return Colour(16, 13, 6);
    if (variant == "statue-brass") return Colour(27, 22, 10);
    return Colour(30, 24, 8);
}

// A horse rearing on a stone plinth in its metal; the caption (the metal's name) on the plinth.
void DrawStatue(Picture& p, uint16_t metal, const std::string& caption) {
    const int32_t w = p.width, h = p.height;
    const uint16_t shade = MixColours(metal, Colour(2, 2, 2), 45), light = MixColours(metal, Colour(31, 31, 31), 45);
    const uint16_t stone = Colour(20, 20, 19), stoneEdge = Colour(12, 12, 12);
    const int32_t plinthH = std::max(4, h / 5), plinthTop = h - plinthH;
    Fill(p, w / 10, plinthTop, w - w / 5, plinthH, stoneEdge);
    Fill(p, w / 10 + 1, plinthTop + 1, w - w / 5 - 2, plinthH - 2, stone);
    // Body, neck and head raised to the left, the hind legs on the plinth, the forelegs in the air.
    const double bw = w, bh = plinthTop;
    Ellipse(p, bw * 0.56, bh * 0.55, bw * 0.24, bh * 0.14, metal);
    Ellipse(p, bw * 0.38, bh * 0.36, bw * 0.09, bh * 0.17, metal);
    Ellipse(p, bw * 0.30, bh * 0.18, bw * 0.11, bh * 0.07, metal);
    Ellipse(p, bw * 0.34, bh * 0.11, bw * 0.025 + 0.5, bh * 0.05, shade);
    const int32_t legW = std::max(2, w / 20);
    Fill(p, static_cast<int32_t>(bw * 0.64), static_cast<int32_t>(bh * 0.6), legW, plinthTop - static_cast<int32_t>(bh * 0.6), shade);
    Fill(p, static_cast<int32_t>(bw * 0.72), static_cast<int32_t>(bh * 0.6), legW, plinthTop - static_cast<int32_t>(bh * 0.6), metal);
    Fill(p, static_cast<int32_t>(bw * 0.30), static_cast<int32_t>(bh * 0.42), static_cast<int32_t>(bw * 0.12), legW, shade);
    Fill(p, static_cast<int32_t>(bw * 0.33), static_cast<int32_t>(bh * 0.50), static_cast<int32_t>(bw * 0.12), legW, metal);
    Ellipse(p, bw * 0.84, bh * 0.62, bw * 0.04 + 0.5, bh * 0.16, shade);
    // The shine along the back.
    Ellipse(p, bw * 0.56, bh * 0.47, bw * 0.15, bh * 0.03 + 0.5, light);
    if (!caption.empty() && plinthH >= 16)
        DrawTextInBox(p, w / 10 + 2, plinthTop + 2, w - w / 5 - 4, plinthH - 4, caption, kTrophyInk, stone, 20);
}

// The hall of fame's room: a marble wall, a dark alcove and a plinth under each of the thirty
// statue places, the floor with the large plinth in the middle, and the caption upper right.
void DrawHall(Picture& p, const std::string& caption) {
    const uint16_t marble = Colour(24, 23, 21), vein = Colour(20, 19, 18), alcove = Colour(9, 8, 10),
                   floor = Colour(13, 10, 8), plinth = Colour(18, 17, 16), plinthTop = Colour(27, 26, 24);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = (Scatter(static_cast<uint32_t>(x / 5 + y * 7 + x * y / 97)) % 11) == 0 ? vein : marble;
    struct Run { int32_t first, last, x, y; };
    const Run runs[] = {{0, 11, 24, 16}, {12, 16, 24, 80}, {17, 21, 472, 80}, {22, 25, 24, 144}, {26, 29, 536, 144}};
    for (const Run& r : runs) {
        for (int32_t i = r.first; i <= r.last; ++i) {
            const int32_t x = (r.x + 64 * (i - r.first)) * p.width / 800, y = r.y * p.height / 600;
            Fill(p, x - 2, y - 2, 52, 50, alcove);
            Fill(p, x - 4, y + 48, 56, 6, plinth);
            Fill(p, x - 4, y + 48, 56, 1, plinthTop);
        }
    }
    Fill(p, 0, p.height * 440 / 600, p.width, p.height, floor);
    Fill(p, 272 * p.width / 800, 452 * p.height / 600, 256 * p.width / 800, 8, plinth);
    Fill(p, 272 * p.width / 800, 452 * p.height / 600, 256 * p.width / 800, 1, plinthTop);
    if (!caption.empty()) DrawTextInBox(p, 600, 210, 180, 48, caption, Colour(30, 25, 12), kTrophyInk, 32);
}

}  // namespace

void DrawTrophyPicture(Picture& p, const std::string& variant, const std::string& caption) {
    if (variant == "room")
        DrawWall(p, caption);
    else if (variant == "hall")
        DrawHall(p, caption);
    else if (variant.rfind("statue", 0) == 0)
        DrawStatue(p, StatueMetal(variant), caption);
    else if (variant == "plaque")
        DrawPlaque(p, caption);
    else
        DrawCup(p, caption);
}

}  // namespace picture_tool
