// Drawing the race days' pictures: payout table, racecourse maps, the result board and its parts,
// the results board, the tabs and the header plates.
#include "tools/race_day_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sjis.h"
#include "raceday/bet_sheet_boxes.h"
#include "raceday/racecourse_map_points.h"
#include "tools/picture_generator.h"
#include "tools/picture_shapes.h"
#include "tools/race_day_scenes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

// The texts written here are narrow literals (Shift-JIS, as all code is compiled); those of the
// description files are UTF-8.
enum class Encoding { ShiftJis, Utf8 };

std::string AsUtf8(const std::string& text, Encoding e) { return e == Encoding::ShiftJis ? plat::SjisToUtf8(text) : text; }

uint16_t Mix(uint16_t a, uint16_t b, int percentB) {
    const int pa = 100 - percentB;
    auto ch = [&](int shift) { return (((a >> shift) & 31) * pa + ((b >> shift) & 31) * percentB) / 100; };
    const uint16_t c = static_cast<uint16_t>((ch(10) << 10) | (ch(5) << 5) | ch(0));
    return c == 0 ? Colour(1, 1, 1) : c;
}

constexpr uint16_t kPaper = Colour(29, 28, 24);
constexpr uint16_t kPaperBand = Colour(27, 26, 21);
constexpr uint16_t kRule = Colour(18, 16, 12);
constexpr uint16_t kCaption = Colour(10, 8, 6);
constexpr uint16_t kCaptionGround = Colour(23, 21, 16);
constexpr uint16_t kBorder = Colour(12, 10, 7);
constexpr uint16_t kInk = Colour(1, 1, 1);

// The result board: its face, the cells every number, lamp and sign stands in, and the lights.
constexpr uint16_t kBoardFace = Colour(4, 7, 7);
constexpr uint16_t kBoardRim = Colour(14, 16, 16);
constexpr uint16_t kCellGround = Colour(1, 1, 2);
constexpr uint16_t kCellRim = Colour(7, 9, 9);
constexpr uint16_t kLitAmber = Colour(31, 24, 6);
constexpr uint16_t kDimSegment = Colour(5, 4, 3);
constexpr uint16_t kBoardCaption = Colour(27, 27, 24);
constexpr uint16_t kLitRed = Colour(31, 7, 5);
constexpr uint16_t kLitYellow = Colour(31, 28, 8);

// The race-day header colour (the pages write their header lines in it).
constexpr uint16_t kGold = Colour(26, 23, 6);

void Frame(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
    Fill(p, x, y, w, 1, c);
    Fill(p, x, y + h - 1, w, 1, c);
    Fill(p, x, y, 1, h, c);
    Fill(p, x + w - 1, y, 1, h, c);
}

void Disc(Picture& p, int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t c) {
    for (int32_t y = cy - ry; y <= cy + ry; ++y) {
        for (int32_t x = cx - rx; x <= cx + rx; ++x) {
            const int64_t dx = x - cx, dy = y - cy;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= int64_t{rx} * rx * ry * ry) Fill(p, x, y, 1, 1, c);
        }
    }
}

// A rounded rectangle; the corners outside the radius are left as they are.
void RoundRect(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, uint16_t c) {
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const int32_t cx = i < r ? r - i : (i >= w - r ? i - (w - 1 - r) : 0);
            const int32_t cy = j < r ? r - j : (j >= h - r ? j - (h - 1 - r) : 0);
            if (cx * cx + cy * cy > r * r) continue;
            Fill(p, x + i, y + j, 1, 1, c);
        }
    }
}

// Texts of the code (Shift-JIS literals) and of the data (UTF-8) in the gothic face.
int32_t Width(const std::string& text, int32_t size, Encoding e = Encoding::ShiftJis) {
    return MeasureText(AsUtf8(text, e), TextFace::Gothic, size);
}
void Text(Picture& p, int32_t x, int32_t y, const std::string& text, int32_t size, uint16_t c,
          Encoding e = Encoding::ShiftJis, int weight = 1) {
    DrawText(p, AsUtf8(text, e), TextFace::Gothic, size, c, x, y, weight);
}
void Centred(Picture& p, int32_t x, int32_t w, int32_t y, const std::string& text, int32_t size, uint16_t c,
             Encoding e = Encoding::ShiftJis, int weight = 1) {
    Text(p, x + (w - Width(text, size, e)) / 2, y, text, size, c, e, weight);
}
void Edged(Picture& p, int32_t x, int32_t y, const std::string& text, int32_t size, uint16_t c, uint16_t edge,
           Encoding e = Encoding::ShiftJis) {
    DrawEdgedText(p, AsUtf8(text, e), TextFace::Gothic, size, c, edge, x, y);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// "10-28" or "50;29;49".
std::vector<uint32_t> ParseIds(const std::string& ids) {
    std::vector<uint32_t> out;
    const size_t dash = ids.find('-');
    if (dash != std::string::npos) {
        const uint32_t first = static_cast<uint32_t>(std::strtoul(ids.c_str(), nullptr, 10));
        const uint32_t last = static_cast<uint32_t>(std::strtoul(ids.c_str() + dash + 1, nullptr, 10));
        for (uint32_t id = first; id <= last && id < first + 64; ++id) out.push_back(id);
        return out;
    }
    for (const std::string& part : Split(ids, ';'))
        if (!part.empty()) out.push_back(static_cast<uint32_t>(std::strtoul(part.c_str(), nullptr, 10)));
    return out;
}

// ---- Segment digits -------------------------------------------------------------------------------------

// Segments a-g of the digits 0-9 (bit 0 the top, then clockwise, bit 6 the middle).
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// One digit (or none, -1) in the box, every segment drawn, lit or out.
void SegmentDigit(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, int digit) {
    const int32_t t = std::max<int32_t>(2, std::min(w, h) / 7);
    const int32_t mid = y + (h - t) / 2;
    const uint8_t lit = digit >= 0 && digit <= 9 ? kSegments[digit] : 0;
    auto seg = [&](int bit, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
        const uint16_t c = (lit >> bit) & 1 ? kLitAmber : kDimSegment;
        // Chamfered ends keep the segments apart.
        for (int32_t j = 0; j < sh; ++j)
            for (int32_t i = 0; i < sw; ++i) {
                const bool horizontal = sw > sh;
                const int32_t along = horizontal ? i : j, across = horizontal ? j : i;
                const int32_t len = horizontal ? sw : sh, thick = horizontal ? sh : sw;
                const int32_t edge = std::min(along, len - 1 - along);
                if (edge < std::abs(2 * across - (thick - 1)) / 2) continue;
                Fill(p, sx + i, sy + j, 1, 1, c);
            }
    };
    seg(0, x + t, y, w - 2 * t, t);
    seg(1, x + w - t, y + t, t, mid - y - t + 1);
    seg(2, x + w - t, mid + t - 1, t, y + h - t - mid - t + 2);
    seg(3, x + t, y + h - t, w - 2 * t, t);
    seg(4, x, mid + t - 1, t, y + h - t - mid - t + 2);
    seg(5, x, y + t, t, mid - y - t + 1);
    seg(6, x + t, mid, w - 2 * t, t);
}

// A lamp: a disc with a rim, lit with a glint.
void Lamp(Picture& p, int32_t cx, int32_t cy, int32_t r, uint16_t colour, bool lit) {
    Disc(p, cx, cy, r, r, kCellRim);
    Disc(p, cx, cy, r - 1, r - 1, lit ? colour : Mix(colour, kCellGround, 80));
    if (lit) {
        Disc(p, cx, cy, r / 2, r / 2, Mix(colour, Colour(31, 31, 31), 45));
        Disc(p, cx - r / 3, cy - r / 3, std::max(1, r / 5), std::max(1, r / 5), Colour(31, 31, 30));
    }
}

// An empty cell of the board face.
void Cell(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h) {
    Fill(p, x, y, w, h, kCellGround);
    Frame(p, x - 1, y - 1, w + 2, h + 2, kCellRim);
}

}  // namespace

// ---- Payout table -----------------------------------------------------------------------------------------

void DrawPayoutTable(Picture& p) {
    Fill(p, 0, 0, p.width, p.height, kPaper);
    // The figures' columns, the odds, the stake and the payout, each in a tint of its own from the
    // table's top through every row, with its head in a cell of a deeper tint: the window writes a
    // row's fields in these places (its combination and 発売なし left of the odds). The heads stand
    // between the win row and the place rows, where the table has room; the tints carry each head
    // up over the win row and down over the rest alike. The window's amounts are bare figures in
    // 万円: the heads and captions over them name the unit, and the lost stake, alone on its row,
    // has it after its figure.
    struct Column {
        int32_t left, right;
        uint16_t tint, headGround;
        const char* head;
    };
    const Column columns[] = {{164, 256, Colour(27, 28, 30), Colour(21, 23, 28), "オッズ"},
                              {256, 376, Colour(30, 27, 25), Colour(28, 22, 19), "購入額（万円）"},
                              {376, 512, Colour(27, 29, 25), Colour(21, 26, 18), "払戻金（万円）"}};
    constexpr int32_t kRowsTop = 4, kRowsBottom = 255, kHeadTop = 28, kHeadHeight = 13, kHeadSize = 12;
    for (const Column& c : columns) Fill(p, c.left, kRowsTop, c.right - c.left, kRowsBottom - kRowsTop, c.tint);
    // The rows the window prints (text tops), every other one on a darker band 20 pixels high.
    const int32_t rows[] = {10, 41, 65, 89, 121, 153, 185, 209, 233};
    for (int32_t k = 0; k < 9; k += 2)
        for (int32_t y = rows[k] - 2; y < rows[k] + 18; ++y)
            for (int32_t x = 108; x < p.width - 8; ++x) p.At(x, y) = Mix(p.At(x, y), kRule, 12);
    for (const Column& c : columns) {
        Fill(p, c.left + 2, kHeadTop, c.right - c.left - 4, kHeadHeight, c.headGround);
        Centred(p, c.left, c.right - c.left, kHeadTop, c.head, kHeadSize, kCaption, Encoding::ShiftJis, 2);
    }
    // The caption column, one cell per bet type; under the win row its rule parts the captions
    // only, so that the columns run on through their heads.
    struct Group {
        int32_t top, bottom;
        const char* caption;
    };
    const Group groups[] = {{4, 32, "単勝"}, {35, 111, "複勝"}, {115, 143, "枠連"}, {147, 175, "馬連"}, {179, 255, "ワイド"}};
    for (const Group& g : groups) {
        Fill(p, 6, g.top, 98, g.bottom - g.top, kCaptionGround);
        Centred(p, 6, 98, (g.top + g.bottom) / 2 - 10, g.caption, 20, kCaption);
        Fill(p, 6, g.bottom + 1, g.top == groups[0].top ? 98 : p.width - 12, 1, kRule);
    }
    // Lost stake and the totals.
    Text(p, 120, 262, "はずれ", 20, kCaption);
    Text(p, 348, 268, "万円", 14, kCaption);
    Fill(p, 6, 288, p.width - 12, 1, kRule);
    Centred(p, 128, 100, 290, "収支（万円）", 11, kCaption);
    Centred(p, 272, 80, 290, "購入合計（万円）", 11, kCaption);
    Centred(p, 406, 100, 290, "払戻合計（万円）", 11, kCaption);
    Fill(p, 124, 302, 116, 20, kPaperBand);
    Fill(p, 268, 302, 84, 20, kPaperBand);
    Fill(p, 402, 302, 108, 20, kPaperBand);
    Frame(p, 0, 0, p.width, p.height, kBorder);
    Frame(p, 2, 2, p.width - 4, p.height - 4, kRule);
}

// ---- Racecourse maps -----------------------------------------------------------------------------------------

void DrawRacecourseMap(Picture& p, const std::string& variant, const std::string& ids) {
    const uint32_t map = variant == "1" ? 1 : (variant == "2" ? 2 : 0);
    const RacecourseMapInfo& info = kRacecourseMaps[map];
    const std::vector<uint32_t> list = ParseIds(ids);
    const uint16_t sea = Colour(14, 19, 25), wave = Colour(15, 20, 26);
    const uint16_t shore = Colour(25, 24, 17), land = Colour(16, 23, 13), hill = Colour(14, 21, 11);
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = ((x / 3 + y) % 24) < 2 ? wave : sea;
    }
    // Land under every map point: a shore, the land, and darker hills here and there.
    for (uint32_t pass = 0; pass < 3; ++pass) {
        for (uint32_t i = 0; i < info.count; ++i) {
            const MapPoint m = info.points[i].map;
            const int32_t cx = m.x + 8, cy = m.y + 12;
            const int32_t r = map == 2 ? 90 : 64;
            if (pass == 0) Disc(p, cx, cy, r + 6, r * 3 / 4 + 6, shore);
            if (pass == 1) Disc(p, cx, cy, r, r * 3 / 4, land);
            if (pass == 2 && i % 3 == 0) Disc(p, cx + r / 3, cy - r / 4, r / 4, r / 6, hill);
        }
    }
    // The legend: a light ground behind each entry, its number and its racecourse's name, smaller
    // where the next column leaves no room.
    for (uint32_t i = 0; i < info.count; ++i) {
        const MapPoint l = info.points[i].legend;
        int32_t room = p.width - l.x;
        for (uint32_t k = 0; k < info.count; ++k) {
            const MapPoint o = info.points[k].legend;
            if (o.y == l.y && o.x > l.x) room = std::min<int32_t>(room, o.x - l.x);
        }
        room -= 8;
        const std::string number = std::to_string(i + 1);
        const std::string& name = i < list.size() ? GetRacecourseName(list[i]) : std::string();
        int32_t size = 16;
        while (size > 10 && 20 + Width(number, size) + 6 + Width(name, size, Encoding::Utf8) + 8 > room) --size;
        const int32_t width =
            std::min(20 + Width(number, size) + 6 + Width(name, size, Encoding::Utf8) + 8, room);
        Fill(p, l.x - 4, l.y - 2, width, 28, Colour(27, 27, 24));
        Frame(p, l.x - 4, l.y - 2, width, 28, Colour(17, 17, 14));
        const int32_t top = l.y + (24 - size) / 2;
        Text(p, l.x + 20, top, number, size, Colour(14, 6, 4));
        Text(p, l.x + 20 + Width(number, size) + 6, top, name, size, Colour(6, 6, 8), Encoding::Utf8);
    }
    // The map points' number tags beside the marker the window draws there.
    for (uint32_t i = 0; i < info.count; ++i) {
        const MapPoint m = info.points[i].map;
        const std::string tag = std::to_string(i + 1);
        Fill(p, m.x + 17, m.y + 5, Width(tag, 12) + 5, 14, Colour(28, 28, 25));
        Text(p, m.x + 19, m.y + 6, tag, 12, Colour(6, 6, 8));
    }
    Edged(p, 12, p.height - 24, map == 2 ? "海外の競馬場" : "競馬場", 16, Colour(28, 29, 31), Colour(6, 9, 14));
}

// ---- Result board ------------------------------------------------------------------------------------------------

void DrawResultBoard(Picture& p) {
    // The stands at dusk lie behind the text on the right.
    DrawStandsAtDusk(p);
    const int32_t boardW = 292;
    Fill(p, 0, 0, boardW, p.height, kBoardFace);
    for (int32_t y = 0; y < p.height; y += 4) Fill(p, 0, y, boardW, 1, Mix(kBoardFace, kInk, 12));
    Frame(p, 0, 0, boardW, p.height, kBoardRim);
    Frame(p, 3, 3, boardW - 6, p.height - 6, Mix(kBoardRim, kBoardFace, 50));
    Fill(p, boardW, 0, 4, p.height, Mix(kBoardRim, kInk, 40));

    // The race number and its lamps.
    Cell(p, 36, 20, 54, 56);
    Edged(p, 96, 36, "Ｒ", 24, kBoardCaption, kInk);
    Cell(p, 190, 18, 82, 52);

    // The five places with their numbers and the margins between them.
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t y = 80 + 56 * i;
        char place[16];
        std::snprintf(place, sizeof place, "%d", i + 1);
        Edged(p, 14, y + 12, place, 24, kBoardCaption, kInk);
        Edged(p, 32, y + 18, "着", 18, kBoardCaption, kInk);
        Cell(p, 74, y - 2, 88, 52);
        if (i >= 1) Cell(p, 206, 62 + 56 * i, 56, 24);
    }
    // The record, the times and the going.
    Cell(p, 172, 347, 96, 24);
    Edged(p, 100, 352, "レコード", 14, kBoardCaption, kInk);
    const struct {
        int32_t y, x;
        const char* label;
    } times[3] = {{392, 166, "タイム"}, {426, 192, "上り４Ｆ"}, {460, 192, "上り３Ｆ"}};
    for (const auto& t : times) {
        Cell(p, t.x - 2, t.y - 2, 268 - t.x, 34);
        Edged(p, t.x == 166 ? 110 : 118, t.y + 8, t.label, 14, kBoardCaption, kInk);
        // The separators of the figures: after the minutes and before the tenths.
        if (t.x == 166) Fill(p, 189, t.y + 26, 2, 3, kLitAmber);
        Fill(p, 239, t.y + 26, 2, 3, kLitAmber);
    }
    Edged(p, 20, 364, "馬場", 16, kBoardCaption, kInk);
    Edged(p, 22, 394, "芝", 20, kBoardCaption, kInk);
    Edged(p, 6, 460, "ダート", 14, kBoardCaption, kInk);
    Cell(p, 54, 390, 44, 28);
    Cell(p, 54, 454, 44, 28);
    Edged(p, 20, p.height - 40, "着順掲示板", 18, Mix(kBoardCaption, kBoardFace, 35), kInk);
}

void DrawBoardDigits(Picture& p, const std::string& digits) {
    Fill(p, 0, 0, p.width, p.height, kCellGround);
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(digits.size()));
    const int32_t margin = std::max<int32_t>(2, p.width / 10), gap = std::max<int32_t>(2, p.width / 12);
    const int32_t w = (p.width - 2 * margin - gap * (n - 1)) / n;
    const int32_t top = std::max<int32_t>(2, p.height / 12);
    for (int32_t k = 0; k < n; ++k) {
        const int digit = k < static_cast<int32_t>(digits.size()) && digits[k] >= '0' && digits[k] <= '9' ? digits[k] - '0' : -1;
        SegmentDigit(p, margin + k * (w + gap), top, w, p.height - 2 * top, digit);
    }
}

void DrawBoardLamp(Picture& p, const std::string& variant) {
    Fill(p, 0, 0, p.width, p.height, kCellGround);
    const int32_t r = std::min(p.width, p.height) / 2 - 2;
    const bool lit = variant != "off";
    Lamp(p, p.width / 2, p.height / 2, r, variant == "yellow" ? kLitYellow : kLitRed, lit);
}

void DrawBoardSign(Picture& p, const std::string& variant, const std::string& text) {
    Fill(p, 0, 0, p.width, p.height, kCellGround);
    const uint16_t colour = variant == "red" ? kLitRed : variant == "yellow" ? kLitYellow : kLitAmber;
    if (text.empty()) return;
    int32_t size = p.height - 4;
    while (size > 8 && Width(text, size, Encoding::Utf8) > p.width - 4) --size;
    Centred(p, 0, p.width, (p.height - size) / 2, text, size, colour, Encoding::Utf8);
}

void DrawBoardLink(Picture& p, const std::string& variant) {
    Fill(p, 0, 0, p.width, p.height, kBoardFace);
    const int32_t x = p.width - 8;
    if (variant == "up") {
        // From the row above down to the margin's cell.
        Fill(p, 0, 2, x + 2, 2, kLitAmber);
        Fill(p, x, 2, 2, p.height - 2, kLitAmber);
    } else if (variant == "down") {
        Fill(p, x, 0, 2, p.height - 2, kLitAmber);
        Fill(p, 0, p.height - 4, x + 2, 2, kLitAmber);
    }
}

// ---- Results board -------------------------------------------------------------------------------------------------

void DrawResultsBoard(Picture& p) {
    const uint16_t header = Colour(7, 15, 10), headerLight = Colour(11, 20, 13);
    const uint16_t mainBand = Colour(30, 27, 18);
    Fill(p, 0, 0, p.width, p.height, kPaper);
    for (int32_t a = 0; a < 3; ++a) {
        const int32_t x = 224 * a;
        if (a % 2 == 1) Fill(p, x, 40, 224, p.height - 40, Mix(kPaper, kPaperBand, 45));
        // The meeting's header: its racecourse's name stands at x + 139.
        Fill(p, x + 2, 2, 220, 36, header);
        Fill(p, x + 2, 2, 220, 3, headerLight);
        Disc(p, x + 22, 20, 9, 9, Colour(24, 22, 10));
        Disc(p, x + 22, 20, 5, 5, header);
        Fill(p, x + 17, 20, 11, 10, header);
        Edged(p, x + 40, 12, "開催", 16, Colour(29, 29, 26), Colour(3, 8, 5));
    }
    // The race rows: the main race (race 9) on a band of its own, a rule under each race.
    const int32_t tops[11] = {48, 80, 112, 144, 176, 208, 240, 272, 328, 388, 480};
    const int32_t bottoms[11] = {80, 112, 144, 176, 208, 240, 272, 328, 384, 476, 528};
    for (int32_t j = 0; j < 11; ++j) {
        if (j == 9) Fill(p, 0, tops[j] - 4, p.width, bottoms[j] - tops[j], mainBand);
        Fill(p, 4, bottoms[j] - 5, p.width - 8, 1, Mix(kPaper, kRule, 45));
        for (int32_t a = 0; a < 3; ++a) {
            char label[16];
            std::snprintf(label, sizeof label, "%dＲ", j + 1);   // the race numbers as the race cards write them
            Text(p, 224 * a + 10, tops[j], label, 16, Colour(14, 6, 4));
        }
    }
    Frame(p, 0, 0, p.width, p.height, kBorder);
    Frame(p, 2, 2, p.width - 4, p.height - 4, kRule);
}

// ---- Tabs and header ---------------------------------------------------------------------------------------------------

void DrawRaceTab(Picture& p, const std::string& variant, int32_t index, const std::string& names) {
    // Which tab and how far in: 0 standing out (released) to 6 pressed in (latched).
    int32_t tab = 0, depth = 0;
    bool hover = false;
    if (variant == "frames") {
        tab = index / 10;
        const int32_t f = index % 10;
        depth = f < 5 ? f + 1 : 10 - f;
    } else if (variant == "latched") {
        tab = index;
        depth = 6;
    } else if (variant == "hover") {
        tab = index / 2;
        depth = index % 2 == 1 ? 6 : 0;
        hover = true;
    } else {
        tab = index;
    }
    const std::vector<std::string> list = Split(names, ';');
    const std::string name = tab >= 0 && tab < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(tab)] : "";
    const uint16_t card = Colour(28, 27, 22), chosen = Colour(30, 24, 9);
    uint16_t face = Mix(card, chosen, depth * 100 / 6);
    if (hover) face = Mix(face, Colour(31, 31, 31), 35);
    const int32_t x = 2 + depth, w = p.width - 10;
    RoundRect(p, x + 3, 7, w, p.height - 10, 7, Mix(Colour(4, 3, 2), Colour(10, 8, 6), depth * 100 / 6));
    RoundRect(p, x, 4, w, p.height - 10, 7, Colour(9, 6, 3));
    RoundRect(p, x + 1, 5, w - 2, p.height - 12, 6, face);
    Fill(p, x + 6, 7, w - 12, 2, Mix(face, Colour(31, 31, 31), 50));
    const uint16_t ink = depth >= 6 ? Colour(16, 3, 2) : Colour(6, 4, 3);
    int32_t size = 18;
    while (size > 10 && Width(name, size, Encoding::Utf8) > w - 6) --size;
    Centred(p, x + 1, w - 2, 4 + (p.height - 10 - size) / 2, name, size, ink, Encoding::Utf8);
}

void DrawTabPanel(Picture& p, const std::string& caption) {
    const uint16_t leather = Colour(12, 7, 4), leatherLight = Colour(16, 10, 6);
    // The strip ends a little under the tabs' groove and leaves the rest of the window clear: the
    // page's last command button stands 299 rows down the window, under its lower left corner.
    const int32_t height = std::min(p.height - 8, 290);
    RoundRect(p, 8, 4, p.width - 8 + 12, height, 12, Colour(6, 4, 2));
    RoundRect(p, 10, 6, p.width - 10 + 12, height - 4, 10, leather);
    for (int32_t y = 10; y < height - 2; y += 6) Fill(p, 14, y, p.width - 14, 1, leatherLight);
    // The caption plate and the groove the tabs stand in.
    RoundRect(p, 16, 14, p.width - 22, 30, 6, kGold);
    RoundRect(p, 18, 16, p.width - 26, 26, 5, Colour(6, 5, 3));
    int32_t size = 14;
    while (size > 9 && Width(caption, size, Encoding::Utf8) > p.width - 30) --size;
    Centred(p, 18, p.width - 26, 16 + (26 - size) / 2, caption, size, kGold, Encoding::Utf8);
    RoundRect(p, 17, 51, 74, 232, 6, Colour(7, 5, 3));
}

void DrawHeaderPlate(Picture& p) {
    const int32_t r = std::min(p.height / 2, 12);
    RoundRect(p, 0, 0, p.width, p.height, r, kGold);
    RoundRect(p, 1, 1, p.width - 2, p.height - 2, r - 1, Colour(3, 4, 8));
    for (int32_t y = 2; y < p.height - 2; ++y)
        for (int32_t x = 2; x < p.width - 2; ++x)
            if (p.At(x, y) == Colour(3, 4, 8)) p.At(x, y) = Mix(Colour(3, 4, 8), Colour(7, 8, 14), y * 100 / p.height);
}

void DrawCourseName(Picture& p, const std::string& id) {
    const std::string& name = GetRacecourseName(static_cast<uint32_t>(std::strtoul(id.c_str(), nullptr, 10)));
    const std::string text = name.empty() ? id : name;
    int32_t size = p.height - 4;
    while (size > 10 && Width(text, size, Encoding::Utf8) > p.width - 4) --size;
    Edged(p, (p.width - Width(text, size, Encoding::Utf8)) / 2, (p.height - size) / 2, text, size, Colour(30, 30, 27),
          Colour(3, 7, 4), Encoding::Utf8);
}

// ---- Mark sheets -----------------------------------------------------------------------------------------

namespace {

constexpr uint16_t kSheetInk = Colour(22, 6, 10);      // the printed boxes and captions
constexpr uint16_t kPencil = Colour(3, 3, 4);
constexpr int32_t kBoxW = 16, kBoxH = 24;

// One box at (x, y): a rounded frame with its caption inside, stacked from the top when it is
// several characters of Japanese.
void SheetBox(Picture& p, int32_t x, int32_t y, const std::string& caption, uint16_t paper) {
    RoundRect(p, x + 1, y, kBoxW - 2, kBoxH, 4, kSheetInk);
    RoundRect(p, x + 2, y + 1, kBoxW - 4, kBoxH - 2, 3, paper);
    if (caption.empty()) return;
    const bool digits = caption.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        const int32_t size = caption.size() > 1 ? 9 : 11;
        Centred(p, x, kBoxW, y + (kBoxH - size) / 2, caption, size, kSheetInk);
        return;
    }
    // Shift-JIS: two bytes a character. Three characters stand in 7-pixel print, whose strokes are
    // thinner than a pixel: drawn with twice their coverage.
    const int32_t chars = static_cast<int32_t>(caption.size() / 2);
    const int32_t size = chars >= 3 ? 7 : 9;
    int32_t cy = y + (kBoxH - chars * size) / 2;
    for (int32_t i = 0; i < chars; ++i, cy += size) {
        const std::string c = AsUtf8(caption.substr(2 * i, 2), Encoding::ShiftJis);
        DrawText(p, c, TextFace::Gothic, size, kSheetInk, x + (kBoxW - Width(c, size, Encoding::Utf8)) / 2, cy,
                 size < 9 ? 2 : 1);
    }
}

std::string BoxCaption(uint32_t sheet, uint32_t box) {
    const BetSheetGroups& g = GetBetSheet(sheet);
    static const char* const kTypes[5] = {"単勝", "複勝", "枠連", "馬連", "ワイド"};
    if (box < g.types) return kTypes[g.firstType + box];
    if (box >= g.numbers && box < g.numbers + kBetSheetNumbers) return std::to_string(box - g.numbers + 1);
    if (g.partners != kNoBetBox && box >= g.partners && box < g.partners + kBetSheetNumbers)
        return std::to_string(box - g.partners + 1);
    if (box == g.sameNumber) return "同枠";
    if (box == g.allPartners) return "全";
    if (box >= g.stakes && box < g.stakes + kBetStakeBoxes) return std::to_string(kBetStakeValues[box - g.stakes]);
    return box == g.unitTen ? "十万" : "万";
}

}  // namespace

void DrawBetSheet(Picture& p, const std::string& variant, const std::string& caption) {
    if (variant == "marked") {
        RoundRect(p, 3, 2, kBoxW - 6, kBoxH - 4, 4, kPencil);
        return;
    }
    const uint16_t papers[kBetSheetCount] = {Colour(28, 30, 27), Colour(27, 29, 31), Colour(31, 28, 28)};
    if (variant == "box") {
        Fill(p, 0, 0, p.width, p.height, papers[0]);
        SheetBox(p, (p.width - kBoxW) / 2, (p.height - kBoxH) / 2, plat::Utf8ToSjis(caption), papers[0]);
        return;
    }
    const uint32_t sheet = variant == "1" ? kBoxSheet : (variant == "2" ? kWheelSheet : kNormalSheet);
    const uint16_t paper = papers[sheet];
    Fill(p, 0, 0, p.width, p.height, paper);
    Frame(p, 0, 0, p.width, p.height, kSheetInk);
    Frame(p, 2, 2, p.width - 4, p.height - 4, kSheetInk);
    const BetSheetGroups& g = GetBetSheet(sheet);
    // Sheet coordinates: the window draws the sheet at (7, v) and a box at (x + 12, y + v).
    auto at = [](const BetBox& b) { return std::pair<int32_t, int32_t>{b.x + 5, b.y}; };
    static const char* const kTitles[kBetSheetCount] = {"馬券 マークシート（通常）", "馬券 マークシート（ボックス）",
                                                        "馬券 マークシート（ながし）"};
    Fill(p, 4, 4, p.width - 8, 20, kSheetInk);
    Text(p, 12, 8, kTitles[sheet], 12, paper);
    const int32_t typeTop = g.typeY - 14;
    Text(p, at(GetBetBox(sheet, 0)).first, typeTop, "式別", 10, kSheetInk);
    const int32_t numbersX = at(GetBetBox(sheet, g.numbers)).first;
    const char* numbersCaption = sheet == kWheelSheet ? "軸（馬番・枠連は枠番）" : "馬番（枠連は枠番）";
    Text(p, numbersX, 79 - 14, numbersCaption, 10, kSheetInk);
    if (g.partners != kNoBetBox) Text(p, numbersX, 151 - 13, "相手", 10, kSheetInk);
    const int32_t stakesX = at(kBetStakeBoxPlaces[0]).first;
    Text(p, stakesX, 79 - 14, "金額（万円）", 10, kSheetInk);
    Text(p, at(GetBetBox(sheet, g.unitTen)).first, 114 - 14, "単位", 10, kSheetInk);
    for (uint32_t box = 0; box < g.boxes; ++box) {
        const auto [x, y] = at(GetBetBox(sheet, box));
        SheetBox(p, x, y, BoxCaption(sheet, box), paper);
    }
    (void)caption;
}

// ---- Running-style orders frame ----------------------------------------------------------------------------

void DrawOrdersFrame(Picture& p, const std::string& variant) {
    const uint16_t paper = Colour(28, 27, 23), band = Colour(30, 30, 27), rim = Colour(12, 9, 6);
    Fill(p, 0, 0, p.width, p.height, paper);
    Fill(p, 0, 0, 2, p.height, rim);
    Fill(p, p.width - 2, 0, 2, p.height, rim);
    // A runner's row: the window writes its texts 40 + 24 r from its top, the buttons 4 higher.
    auto rowBand = [&](int32_t top, int32_t height) { Fill(p, 8, top, p.width - 16, height, band); };
    if (variant == "top") {
        Fill(p, 0, 0, p.width, 2, rim);
        Fill(p, 2, 2, p.width - 4, 18, Colour(20, 12, 6));
        Text(p, 12, 4, "作戦指示", 12, Colour(31, 30, 26));
        Text(p, 32, 23, "出走馬", 10, kCaption);
        const char* const styles[4] = {"逃", "先", "差", "追"};
        for (int32_t s = 0; s < 4; ++s) Centred(p, 192 + 16 * s, 16, 23, styles[s], 10, kCaption);
        Text(p, 288, 23, "騎手", 10, kCaption);
        Text(p, 354, 23, "適性", 10, kCaption);
        rowBand(35, 21);
    } else if (variant == "middle") {
        rowBand(0, 24);
    } else {
        rowBand(0, 5);
        Fill(p, 0, p.height - 2, p.width, 2, rim);
        Text(p, 52, 17, "全馬", 10, kCaption);
        Fill(p, 86, 12, 292, 20, Colour(16, 14, 10));
        Fill(p, 88, 14, 288, 16, Colour(24, 22, 18));
    }
}

// ---- Odds viewport frame -----------------------------------------------------------------------------------

void DrawOddsViewportFrame(Picture& p) {
    constexpr int32_t kSide = 13, kTopBottom = 17;
    const uint16_t wood = Colour(11, 7, 4), grain = Colour(14, 9, 5), shadow = Colour(5, 3, 2);
    RoundRect(p, 0, 0, p.width, p.height, 6, shadow);
    RoundRect(p, 1, 1, p.width - 2, p.height - 2, 5, wood);
    for (int32_t y = 3; y < p.height - 3; y += 4) {
        for (int32_t x = 3; x < p.width - 3; ++x)
            if (p.At(x, y) == wood && (x / 7 + y / 4) % 3 != 0) p.At(x, y) = grain;
    }
    // A gold bead along the opening, then the opening itself left see-through.
    const int32_t ix = kSide, iy = kTopBottom, iw = p.width - 2 * kSide, ih = p.height - 2 * kTopBottom;
    Frame(p, ix - 3, iy - 3, iw + 6, ih + 6, kGold);
    Frame(p, ix - 2, iy - 2, iw + 4, ih + 4, Mix(kGold, kInk, 40));
    Frame(p, ix - 1, iy - 1, iw + 2, ih + 2, shadow);
    Frame(p, 2, 2, p.width - 4, p.height - 4, Mix(kGold, wood, 50));
    Fill(p, ix, iy, iw, ih, 0);
}

}  // namespace picture_tool
