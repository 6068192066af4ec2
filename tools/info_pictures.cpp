// Drawing the information windows' plates, frames, pedigree and graph sheets and the commentator.
#include "tools/info_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tools/text_painter.h"

namespace picture_tool {

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kInk = 0x0421;

uint16_t Rgb(int r, int g, int b) {
    r = std::clamp(r, 0, 31);
    g = std::clamp(g, 0, 31);
    b = std::clamp(b, 0, 31);
    const uint16_t c = static_cast<uint16_t>((r << 10) | (g << 5) | b);
    return c == 0 ? kInk : c;
}
int R(uint16_t c) { return (c >> 10) & 31; }
int G(uint16_t c) { return (c >> 5) & 31; }
int B(uint16_t c) { return c & 31; }
uint16_t Mix(uint16_t a, uint16_t b, int percentB) {
    const int pa = 100 - percentB;
    return Rgb((R(a) * pa + R(b) * percentB) / 100, (G(a) * pa + G(b) * percentB) / 100,
               (B(a) * pa + B(b) * percentB) / 100);
}
uint16_t Dark(uint16_t c, int percent) { return Mix(c, kInk, percent); }
uint16_t Light(uint16_t c, int percent) { return Mix(c, kWhite, percent); }

void Plot(Picture& p, int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = c;
}
void Fill(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
    for (int32_t j = std::max(0, y); j < std::min(p.height, y + h); ++j)
        for (int32_t i = std::max(0, x); i < std::min(p.width, x + w); ++i) p.At(i, j) = c;
}
void Outline(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
    Fill(p, x, y, w, 1, c);
    Fill(p, x, y + h - 1, w, 1, c);
    Fill(p, x, y, 1, h, c);
    Fill(p, x + w - 1, y, 1, h, c);
}
void Disc(Picture& p, double cx, double cy, double r, uint16_t c) {
    for (int32_t y = static_cast<int32_t>(cy - r) - 1; y <= static_cast<int32_t>(cy + r) + 1; ++y)
        for (int32_t x = static_cast<int32_t>(cx - r) - 1; x <= static_cast<int32_t>(cx + r) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) Plot(p, x, y, c);
        }
}
// A line one pixel wide from (x0, y0) to (x1, y1), `thick` pixels across.
void Line(Picture& p, double x0, double y0, double x1, double y1, uint16_t c, double thick = 1.5) {
    const double len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Disc(p, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thick / 2, c);
    }
}

uint16_t ToneColour(const std::string& tone) {
    if (tone == "sky") return Rgb(13, 19, 24);
    if (tone == "moss") return Rgb(11, 17, 10);
    if (tone == "wheat") return Rgb(21, 17, 11);
    if (tone == "rose") return Rgb(20, 11, 12);
    if (tone == "night") return Rgb(6, 8, 14);
    return Rgb(11, 13, 17);   // slate
}

// The plate's ground: a gradient from light at the top to the tone below, corners see-through.
void Ground(Picture& p, uint16_t tone) {
    const int32_t r = std::min({5, p.width / 3, p.height / 3});
    for (int32_t y = 0; y < p.height; ++y) {
        const uint16_t row = Mix(Light(tone, 18), Dark(tone, 12), p.height > 1 ? y * 100 / (p.height - 1) : 0);
        for (int32_t x = 0; x < p.width; ++x) {
            const int32_t cx = x < r ? r - x : (x >= p.width - r ? x - (p.width - 1 - r) : 0);
            const int32_t cy = y < r ? r - y : (y >= p.height - r ? y - (p.height - 1 - r) : 0);
            if (cx * cx + cy * cy > r * r) continue;
            p.At(x, y) = row;
        }
    }
    if (p.width < 6 || p.height < 6) return;
    for (int32_t x = r; x < p.width - r; ++x) {
        p.At(x, 0) = Dark(tone, 55);
        p.At(x, p.height - 1) = Dark(tone, 55);
        p.At(x, 1) = Light(tone, 45);
    }
    for (int32_t y = r; y < p.height - r; ++y) {
        p.At(0, y) = Dark(tone, 55);
        p.At(p.width - 1, y) = Dark(tone, 55);
        p.At(1, y) = Light(tone, 35);
    }
}

// A tab standing on the top edge of a plate `plateHeight` rows high, whose top lies `join` rows
// below the tab's: its rim round the rounded top and down the sides to the plate's edge, its rows
// below that the plate's own first rows, so that the tab grows out of the plate over its edge.
void PlateTab(Picture& p, uint16_t tone, int32_t join, int32_t plateHeight) {
    const int32_t r = std::min({4, p.width / 3, join / 2});
    const int32_t span = std::max(plateHeight - 1, 1);
    for (int32_t y = 0; y < p.height; ++y) {
        const int32_t plateRow = std::max(y - join, 0);
        const uint16_t row = Mix(Light(tone, 18), Dark(tone, 12), plateRow * 100 / span);
        for (int32_t x = 0; x < p.width; ++x) {
            const int32_t cx = x < r ? r - x : (x >= p.width - r ? x - (p.width - 1 - r) : 0);
            const int32_t cy = y < r ? r - y : 0;
            if (cx * cx + cy * cy > r * r) continue;
            const bool side = y >= r && y < join;
            if (y == 0 || (side && (x == 0 || x == p.width - 1)))
                p.At(x, y) = Dark(tone, 55);
            else if (y == 1 || (side && (x == 1 || x == p.width - 2)))
                p.At(x, y) = Light(tone, 40);
            else
                p.At(x, y) = row;
        }
    }
}

// A field set into the plate: darker, its upper and left edges in shadow.
void Recess(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t tone) {
    Fill(p, x, y, w, h, Dark(tone, 30));
    Fill(p, x, y, w, 2, Dark(tone, 55));
    Fill(p, x, y, 2, h, Dark(tone, 55));
    Fill(p, x, y + h - 1, w, 1, Light(tone, 30));
    Fill(p, x + w - 1, y, 1, h, Light(tone, 30));
}

void Label(Picture& p, int32_t x, int32_t y, const std::string& text, int32_t size = 14) {
    DrawEdgedText(p, text, TextFace::Gothic, size, kWhite, kInk, x, y);
}

// A raised tab with its caption, for the page switches of the pedigree sheets.
void Tab(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text, uint16_t tone) {
    Fill(p, x, y, w, h, Light(tone, 20));
    Fill(p, x, y, w, 1, Light(tone, 60));
    Fill(p, x, y, 1, h, Light(tone, 60));
    Fill(p, x, y + h - 1, w, 1, Dark(tone, 50));
    Fill(p, x + w - 1, y, 1, h, Dark(tone, 50));
    DrawTextInBox(p, x, y, w, h, text, kWhite, kInk, 14);
}

}  // namespace

void DrawLightField(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t tone) {
    Fill(p, x, y, w, h, Rgb(28, 28, 25));
    Fill(p, x, y, w, 2, Dark(tone, 30));
    Fill(p, x, y, 2, h, Dark(tone, 30));
    Fill(p, x, y + h - 1, w, 1, Light(tone, 30));
    Fill(p, x + w - 1, y, 1, h, Light(tone, 30));
}

void DrawPlate(Picture& p, const std::string& tone, const std::string& caption) {
    const uint16_t colour = ToneColour(tone);
    // The items: "^TOP" (the plate starts TOP rows down), "<W" and ">H" (the plate ends at W
    // and at row H; what lies above, right of or below it stays see-through), "@X,Y[,SIZE] TEXT...", "=X,Y,W,H" (a recess),
    // "+X,Y,W,H" (a light field) and "tabJ,H" (the picture is a tab standing on a plate H rows
    // high whose top edge lies J rows down: see PlateTab).
    std::istringstream in(caption);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    int32_t join = 0, plateHeight = 0;
    if (words.size() == 1 && std::sscanf(words[0].c_str(), "tab%d,%d", &join, &plateHeight) == 2) {
        PlateTab(p, colour, std::clamp(join, 2, p.height), plateHeight);
        return;
    }
    int32_t top = 0, plateWidth = p.width, bottom = p.height;
    for (const std::string& w : words) {
        if (w.size() > 1 && w[0] == '^') top = std::clamp(std::atoi(w.c_str() + 1), 0, p.height - 1);
        if (w.size() > 1 && w[0] == '<') plateWidth = std::clamp(std::atoi(w.c_str() + 1), 6, p.width);
        if (w.size() > 1 && w[0] == '>') bottom = std::clamp(std::atoi(w.c_str() + 1), 6, p.height);
    }
    bottom = std::max(bottom, top + 1);
    if (top == 0 && plateWidth == p.width && bottom == p.height) {
        Ground(p, colour);
    } else {
        Picture plate(plateWidth, bottom - top);
        Ground(plate, colour);
        for (int32_t y = 0; y < plate.height; ++y)
            for (int32_t x = 0; x < plateWidth; ++x) p.At(x, top + y) = plate.At(x, y);
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() > 1 && (w[0] == '=' || w[0] == '+')) {
            int32_t v[4] = {};
            if (std::sscanf(w.c_str() + 1, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]) == 4)
                (w[0] == '=' ? Recess : DrawLightField)(p, v[0], v[1], v[2], v[3], colour);
        } else if (w.size() > 1 && w[0] == '@') {
            int32_t x = 0, y = 0, size = 14;
            if (std::sscanf(w.c_str() + 1, "%d,%d,%d", &x, &y, &size) < 2) continue;
            std::string text;
            while (i + 1 < words.size() && words[i + 1][0] != '@' && words[i + 1][0] != '=' && words[i + 1][0] != '+' &&
                   words[i + 1][0] != '>') {
                if (!text.empty()) text += ' ';
                text += words[++i];
            }
            Label(p, x, y, text, size);
        }
    }
}

void DrawRaceOptionPalette(Picture& p, const std::string& caption) {
    DrawPlate(p, "wheat", caption);
    // Each quarter's colour cells from the top (values 1, 8, 3, 7, 5, 6, 4, 2): the swatch and the
    // colour's name to its right, inside the 56-pixel mark; the none cell is an empty recess.
    static const uint16_t kColours[9] = {0, 29596, 9513, 28672, 5437, 32675, 9024, 32483, 32156};
    static const char8_t* const kNames[9] = {u8"", u8"白", u8"黒", u8"赤", u8"青", u8"黄", u8"緑", u8"橙", u8"桃"};
    static const int32_t kOrder[8] = {1, 8, 3, 7, 5, 6, 4, 2};
    static const int32_t kFirstX[4] = {148, 336, 336, 148}, kFirstY[4] = {38, 38, 238, 238};
    static const int32_t kNoneX[4] = {88, 276, 276, 88}, kNoneY[4] = {178, 178, 378, 378};
    const uint16_t tone = ToneColour("wheat");
    for (int32_t g = 0; g < 4; ++g) {
        Recess(p, kNoneX[g], kNoneY[g], 16, 16, tone);
        Label(p, kNoneX[g] + 20, kNoneY[g] + 1, Utf8Literal(u8"なし"), 12);
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t x = kFirstX[g], y = kFirstY[g] + 20 * k;
            for (int32_t yy = 0; yy < 16; ++yy)
                for (int32_t xx = 0; xx < 16; ++xx) {
                    const bool rim = xx == 0 || yy == 0 || xx == 15 || yy == 15;
                    if (x + xx < p.width && y + yy < p.height) p.At(x + xx, y + yy) = rim ? Rgb(3, 3, 4) : kColours[kOrder[k]];
                }
            Label(p, x + 20, y + 1, Utf8Literal(kNames[kOrder[k]]), 12);
        }
    }
}

void DrawPictureFrameRing(Picture& p) {
    const uint16_t gold = Rgb(24, 19, 8);
    const int32_t ring = std::max(3, std::min(p.width, p.height) / 26);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const int32_t d = std::min({x, y, p.width - 1 - x, p.height - 1 - y});
            if (d >= ring) continue;
            const uint16_t c = d == 0 ? Dark(gold, 60) : d == ring - 1 ? Dark(gold, 45) : d == 1 ? Light(gold, 45) : gold;
            p.At(x, y) = c;
        }
}

void DrawLotStand(Picture& p, int32_t floor) {
    const uint16_t rail = Rgb(29, 29, 28), post = Rgb(26, 26, 25), wood = Rgb(17, 10, 5), brass = Rgb(26, 21, 9);
    // The railing: two bars and their posts, where there is room above the floor.
    if (floor >= 36) {
        for (int32_t x = 6; x < p.width; x += 34) Fill(p, x, floor - 34, 4, 34, post);
        for (int32_t bar : {floor - 30, floor - 16}) {
            Fill(p, 0, bar, p.width, 3, rail);
            Fill(p, 0, bar + 3, p.width, 1, Dark(rail, 35));
        }
    }
    // The stand's front: a lit edge, planks, and a brass plate in the middle.
    const int32_t front = std::min(64, p.height - floor);
    if (front <= 0) return;
    for (int32_t y = 0; y < front; ++y) Fill(p, 0, floor + y, p.width, 1, Mix(wood, Dark(wood, 40), y * 100 / front));
    Fill(p, 0, floor, p.width, 3, Light(wood, 45));
    for (int32_t x = 34; x < p.width; x += 34) Fill(p, x, floor + 3, 1, front - 3, Dark(wood, 50));
    Fill(p, p.width / 2 - 30, floor + 18, 60, 16, brass);
    Fill(p, p.width / 2 - 30, floor + 18, 60, 1, Light(brass, 50));
    Fill(p, p.width / 2 - 30, floor + 33, 60, 1, Dark(brass, 50));
}

namespace {

struct SheetLayout {
    std::vector<std::pair<int32_t, int32_t>> entries;
    int32_t tabX;
    int32_t firstTabY;
    int32_t factorY;
};

SheetLayout PedigreeLayoutOf(bool large) {
    SheetLayout l;
    if (large) {
        l.entries = {{24, 84}, {24, 212}, {60, 44}, {60, 128}, {60, 172}, {60, 256}};
        for (int32_t k = 0; k < 8; ++k) l.entries.push_back({236, 36 + 32 * k});
        for (int32_t k = 0; k < 16; ++k) l.entries.push_back({412, 28 + 16 * k});
        l.tabX = 624;
        l.firstTabY = 74;
        l.factorY = 174;
    } else {
        l.entries = {{24, 48}, {24, 128}};
        for (int32_t k = 0; k < 4; ++k) l.entries.push_back({200, 40 + 40 * k});
        for (int32_t k = 0; k < 8; ++k) l.entries.push_back({376, 30 + 20 * k});
        l.tabX = 588;
        l.firstTabY = 46;
        l.factorY = 146;
    }
    return l;
}

}  // namespace

void DrawPedigreeSheet(Picture& p, const std::string& variant) {
    const bool large = variant == "4";
    const uint16_t tone = ToneColour("wheat");
    Ground(p, tone);
    const SheetLayout l = PedigreeLayoutOf(large);
    const uint16_t line = Dark(tone, 40);
    // A name with its link band and factor pictures takes this much room right of its x; no line
    // runs through it.
    constexpr int32_t kNameRoom = 152;
    // Each horse joins its two parents with a bracket just left of their names. Parents in the
    // next column are reached by a line from the end of the horse's name room; parents stacked
    // above and below the horse (the first column of the large chart) by a bracket left of all
    // three names, with a tick to each.
    for (size_t i = 0; 2 * i + 3 < l.entries.size(); ++i) {
        const auto [cx, cy] = l.entries[i];
        const auto [sx, sy] = l.entries[2 * i + 2];
        const auto [dx, dy] = l.entries[2 * i + 3];
        const int32_t mid = cy + 9;
        const bool beside = sx - 8 > cx + kNameRoom;
        const int32_t bx = beside ? sx - 8 : cx - 8;
        if (beside)
            Line(p, cx + kNameRoom, mid, bx, mid, line);
        else
            Line(p, bx, mid, cx - 2, mid, line);
        Line(p, bx, sy + 9, bx, dy + 9, line);
        Line(p, bx, sy + 9, sx - 2, sy + 9, line);
        Line(p, bx, dy + 9, dx - 2, dy + 9, line);
    }
    // The column of the page tabs and the factor switch.
    Fill(p, l.tabX - 8, 8, p.width - l.tabX + 2, p.height - 16, Dark(tone, 10));
    const std::string kPages[3] = {Utf8Literal(u8"馬名"), Utf8Literal(u8"系統"), Utf8Literal(u8"親系統")};
    for (int32_t k = 0; k < 3; ++k) Tab(p, l.tabX, l.firstTabY + 32 * k, 53, 25, kPages[k], Mix(tone, Rgb(8, 12, 20), 40));
    Tab(p, l.tabX, l.factorY, 54, 16, Utf8Literal(u8"因子"), Mix(tone, Rgb(20, 8, 8), 40));
}

void DrawRankGraphSheet(Picture& p) {
    const uint16_t tone = ToneColour("sky");
    Ground(p, tone);
    Label(p, 16, 12, Utf8Literal(u8"種牡馬ランキングの推移"), 18);
    // The graph area (44, 48, 358 x 200): rank r stands at y 46 + r.
    Fill(p, 40, 40, 372, 212, Light(tone, 35));
    Outline(p, 40, 40, 372, 212, Dark(tone, 30));
    const uint16_t grid = Light(tone, 10);
    for (int32_t rank : {0, 49, 99, 149, 199}) {
        const int32_t y = 46 + rank;
        Fill(p, 42, y, 368, 1, grid);
        DrawEdgedText(p, std::to_string(rank + 1) + Utf8Literal(u8"位"),
                      TextFace::Gothic, 12, kWhite, kInk, 412 + 2, y - 6);
    }
    for (int32_t i = 0; i < 5; ++i) Fill(p, 44 + 90 * i, 44, 1, 206, grid);
    const std::string kYears[5] = {Utf8Literal(u8"５年前"), Utf8Literal(u8"４年前"), Utf8Literal(u8"３年前"),
                                   Utf8Literal(u8"２年前"), Utf8Literal(u8"昨年")};
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t w = MeasureText(kYears[i], TextFace::Gothic, 12);
        Label(p, 44 + 90 * i - w / 2 + 4, 282, kYears[i], 12);
    }
}

void DrawPersonRankSheet(Picture& p, const std::string& variant) {
    // The kind's title, its greatest rank and pixels per rank: a rank r stands at y 162 - scale x (max - r + 1).
    struct Kind {
        const char* name;
        const char8_t* title;
        int32_t max, scale;
    };
    static const Kind kKinds[4] = {{"jockey", u8"騎手ランキングの推移", 120, 1},
                                   {"owner", u8"馬主ランキングの推移", 58, 2},
                                   {"trainer", u8"調教師ランキングの推移", 100, 1},
                                   {"ranch", u8"生産者ランキングの推移", 48, 2}};
    const Kind* kind = &kKinds[0];
    for (const Kind& k : kKinds)
        if (variant == k.name) kind = &k;
    const uint16_t tone = ToneColour("sky");
    Ground(p, tone);
    Label(p, 12, 10, Utf8Literal(kind->title), 14);
    // The graph area (39, 43, 224 x 120) with a little room around it.
    // Its right frame stays well left of the rank labels (the graph's last point is at x 263).
    Fill(p, 31, 37, 236, 132, Light(tone, 35));
    Outline(p, 31, 37, 236, 132, Dark(tone, 30));
    const uint16_t grid = Light(tone, 10);
    int32_t lastY = -100;
    for (int32_t rank : {1, 10, 30, kind->max / 2, kind->max}) {
        const int32_t y = 162 - kind->scale * (kind->max - (rank - 1) + 1);
        // A line too near the one above keeps no label of its own.
        if (y < 39 || y > 166 || y - lastY < 14) continue;
        lastY = y;
        Fill(p, 33, y, 232, 1, grid);
        DrawEdgedText(p, std::to_string(rank) + Utf8Literal(u8"位"),
                      TextFace::Gothic, 12, kWhite, kInk, 274, y - 6);
    }
    for (int32_t i = 0; i < 5; ++i) Fill(p, 39 + 56 * i, 39, 1, 128, grid);
    // The yearly ranks are written in red, blue and black at row 171: a light band under them.
    Fill(p, 19, 169, 270, 20, Light(tone, 80));
    Outline(p, 19, 169, 270, 20, Dark(tone, 30));
    const std::string kYears[5] = {Utf8Literal(u8"５年前"), Utf8Literal(u8"４年前"), Utf8Literal(u8"３年前"),
                                   Utf8Literal(u8"２年前"), Utf8Literal(u8"昨年")};
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t w = MeasureText(kYears[i], TextFace::Gothic, 12);
        Label(p, 39 + 56 * i - w / 2, 196, kYears[i], 12);
    }
}

void DrawHistoryGraphSheet(Picture& p) {
    const uint16_t tone = ToneColour("sky");
    Ground(p, tone);
    // The graph area: point i at x 45 + 19 i, the bottom line at y 282.
    Fill(p, 41, 29, 490, 258, Light(tone, 35));
    Outline(p, 41, 29, 490, 258, Dark(tone, 30));
    const uint16_t grid = Light(tone, 10);
    for (int32_t i = 0; i < 25; ++i) Fill(p, 45 + 19 * i, 31, 1, 254, grid);
    for (int32_t y = 282; y >= 32; y -= 50) Fill(p, 43, y, 486, 1, grid);
    // The legend: each line's name on a swatch of its colour.
    struct Entry {
        const char8_t* name;
        uint16_t colour;
        int32_t y;
    };
    const Entry entries[3] = {{u8"調子", 6521, 136}, {u8"疲労", 3492, 160}, {u8"馬体重", 0x6800, 184}};
    Label(p, 584, 112, Utf8Literal(u8"表示"), 12);
    for (const Entry& e : entries) {
        Fill(p, 584, e.y, 58, 16, Dark(tone, 20));
        Fill(p, 586, e.y + 7, 10, 3, e.colour);
        Label(p, 600, e.y + 1, Utf8Literal(e.name), 12);
    }
    // At the end of the axis, on its labels' line: below it the command ring's buttons reach into the
    // sheet.
    Label(p, 536, 295, Utf8Literal(u8"（週）"), 12);
}

void DrawWalker(Picture& p, const std::string& variant, int32_t frame) {
    const int character = variant.empty() ? 0 : std::clamp(variant[0] - '0', 0, 3);
    const bool walking = variant.find("walk") != std::string::npos;
    // The character's colours: coat, hat and trousers.
    struct Look {
        uint16_t coat, hat, trousers;
        bool scarf, microphone;
    };
    const Look looks[4] = {
        {Rgb(7, 17, 9), Rgb(17, 11, 5), Rgb(8, 8, 12), false, false},    // the stable lad
        {Rgb(22, 5, 6), Rgb(28, 28, 28), Rgb(7, 7, 10), true, false},     // the stable lad in winter
        {Rgb(5, 8, 18), Rgb(5, 8, 18), Rgb(6, 6, 9), false, true},       // the reporter
        {Rgb(26, 21, 4), Rgb(22, 6, 8), Rgb(9, 9, 14), false, true},     // the reporter on a big day
    };
    const Look& look = looks[character];
    const uint16_t skin = Rgb(29, 23, 18), outline = Rgb(5, 4, 4);
    // The figure stands just ahead of where its line is being revealed (x 58-88).
    const double cx = 74;
    const double swing = walking ? std::sin(frame * 3.14159265 / 3.0) : 0;
    // Legs.
    Line(p, cx - 2, 27, cx - 2 - 4 * swing, 38, look.trousers, 3.2);
    Line(p, cx + 2, 27, cx + 2 + 4 * swing, 38, look.trousers, 3.2);
    Fill(p, static_cast<int32_t>(cx - 5 - 4 * swing), 37, 5, 2, outline);
    Fill(p, static_cast<int32_t>(cx + 1 + 4 * swing), 37, 5, 2, outline);
    // Body and arms.
    for (int32_t y = 14; y < 28; ++y) Fill(p, static_cast<int32_t>(cx - 6), y, 12, 1, look.coat);
    Outline(p, static_cast<int32_t>(cx - 6), 14, 12, 14, Mix(look.coat, outline, 50));
    const int talk = walking ? 0 : frame;   // standing frames 1-3 talk
    Line(p, cx - 6, 16, cx - 9 + 3 * swing, 25, look.coat, 2.6);
    if (look.microphone) {
        Line(p, cx + 6, 16, cx + 10, 12, look.coat, 2.6);
        Disc(p, cx + 11, 10, 2.0, Rgb(12, 12, 12));
    } else if (talk > 0) {
        Line(p, cx + 6, 16, cx + 11, 9 + (talk % 2) * 2, look.coat, 2.6);   // a wave while talking
    } else {
        Line(p, cx + 6, 16, cx + 9 - 3 * swing, 25, look.coat, 2.6);
    }
    if (look.scarf) Fill(p, static_cast<int32_t>(cx - 6), 13, 12, 3, Rgb(29, 29, 29));
    // Head and hat.
    Disc(p, cx, 8, 5.5, skin);
    Fill(p, static_cast<int32_t>(cx - 6), 1, 12, 4, look.hat);
    Fill(p, static_cast<int32_t>(cx - 2), 4, 9, 1, look.hat);   // the peak
    Plot(p, static_cast<int32_t>(cx + 2), 8, outline);
    // The mouth opens and closes while talking.
    if (talk == 1 || talk == 3)
        Fill(p, static_cast<int32_t>(cx + 1), 10, 3, 2, Rgb(18, 4, 4));
    else
        Fill(p, static_cast<int32_t>(cx + 1), 11, 3, 1, outline);
}

void DrawSireLineLink(Picture& p, int32_t shape) {
    const uint16_t line = 0x6F7B;
    const int32_t mid = p.height / 2, stem = p.width / 2 - 1;
    auto across = [&](int32_t from) {
        for (int32_t x = from; x < p.width; ++x) p.At(x, mid) = p.At(x, mid - 1) = line;
    };
    auto down = [&](int32_t top, int32_t bottom) {
        for (int32_t y = top; y < bottom; ++y) p.At(stem, y) = p.At(stem + 1, y) = line;
    };
    switch (shape) {
        case 1: across(0); break;
        case 2: down(0, p.height); break;
        case 3: down(0, mid + 1); across(stem); break;
        case 4: down(0, p.height); across(stem); break;
        case 5: across(0); down(mid - 1, p.height); break;
        default: break;
    }
}

}  // namespace picture_tool
