// Drawing the payout table and the racecourse maps.
#include "tools/race_day_pictures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raceday/racecourse_map_points.h"
#include "tools/picture_generator.h"
#include "tools/picture_shapes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

constexpr uint16_t kPaper = Colour(29, 28, 24);
constexpr uint16_t kPaperBand = Colour(27, 26, 21);
constexpr uint16_t kRule = Colour(18, 16, 12);
constexpr uint16_t kCaption = Colour(10, 8, 6);
constexpr uint16_t kCaptionGround = Colour(23, 21, 16);
constexpr uint16_t kBorder = Colour(12, 10, 7);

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

// A caption centred in a column, `size` pixels high with its top at y.
void Centred(Picture& p, int32_t x, int32_t w, int32_t y, const std::string& text, int size, uint16_t c) {
    DrawText(p, text, TextFace::Gothic, size, c, x + (w - MeasureText(text, TextFace::Gothic, size)) / 2, y);
}

std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = names.find(';', start);
        out.push_back(names.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

}  // namespace

void DrawPayoutTable(Picture& p) {
    Fill(p, 0, 0, p.width, p.height, kPaper);
    // The rows the window prints (text tops), each a band 20 pixels high.
    const int32_t rows[] = {10, 41, 65, 89, 121, 153, 185, 209, 233};
    for (int32_t k = 0; k < 9; ++k) {
        if (k % 2 == 0) Fill(p, 108, rows[k] - 2, p.width - 116, 20, kPaperBand);
    }
    // The caption column, one cell per bet type.
    struct Group {
        int32_t top, bottom;
        std::string caption;
    };
    const Group groups[] = {{4, 32, Utf8Literal(u8"単勝")},       {35, 111, Utf8Literal(u8"複勝")}, {115, 143, Utf8Literal(u8"枠連")},
                            {147, 175, Utf8Literal(u8"馬連")}, {179, 255, Utf8Literal(u8"ワイド")}};
    for (const Group& g : groups) {
        Fill(p, 6, g.top, 98, g.bottom - g.top, kCaptionGround);
        Centred(p, 6, 98, (g.top + g.bottom) / 2 - 8, g.caption, 16, kCaption);
        Fill(p, 6, g.bottom + 1, p.width - 12, 1, kRule);
    }
    // Column heads in the gaps above the first row of the place and pair groups.
    Centred(p, 160, 80, 33, Utf8Literal(u8"オッズ"), 10, kRule);
    Centred(p, 272, 72, 33, Utf8Literal(u8"購入額"), 10, kRule);
    Centred(p, 408, 96, 33, Utf8Literal(u8"払戻金"), 10, kRule);
    // Lost stake and the totals.
    DrawText(p, Utf8Literal(u8"はずれ馬券"), TextFace::Gothic, 16, kCaption, 120, 266);
    Fill(p, 6, 288, p.width - 12, 1, kRule);
    Centred(p, 128, 100, 290, Utf8Literal(u8"収支"), 12, kCaption);
    Centred(p, 272, 80, 290, Utf8Literal(u8"購入合計"), 12, kCaption);
    Centred(p, 406, 100, 290, Utf8Literal(u8"払戻合計"), 12, kCaption);
    Fill(p, 124, 302, 116, 20, kPaperBand);
    Fill(p, 268, 302, 84, 20, kPaperBand);
    Fill(p, 402, 302, 108, 20, kPaperBand);
    Frame(p, 0, 0, p.width, p.height, kBorder);
    Frame(p, 2, 2, p.width - 4, p.height - 4, kRule);
}

void DrawRacecourseMap(Picture& p, const std::string& variant, const std::string& names) {
    const uint32_t map = variant == "1" ? 1 : (variant == "2" ? 2 : 0);
    const RacecourseMapInfo& info = kRacecourseMaps[map];
    const std::vector<std::string> list = SplitNames(names);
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
    // The legend: a light ground behind each entry, its number and its racecourse's name, in small
    // letters where the next column leaves no room for large ones.
    for (uint32_t i = 0; i < info.count; ++i) {
        const MapPoint l = info.points[i].legend;
        int32_t room = p.width - l.x;
        for (uint32_t k = 0; k < info.count; ++k) {
            const MapPoint o = info.points[k].legend;
            if (o.y == l.y && o.x > l.x) room = std::min<int32_t>(room, o.x - l.x);
        }
        room -= 8;
        const std::string label = std::to_string(i + 1) + " " + (i < list.size() ? list[i] : "");
        int size = 16;
        while (size > 10 && MeasureText(label, TextFace::Gothic, size) + 28 > room) --size;
        const int32_t width = std::min(MeasureText(label, TextFace::Gothic, size) + 28, room);
        Fill(p, l.x - 4, l.y - 2, width, 28, Colour(27, 27, 24));
        Frame(p, l.x - 4, l.y - 2, width, 28, Colour(17, 17, 14));
        DrawText(p, label, TextFace::Gothic, size, Colour(6, 6, 8), l.x + 20, l.y + 12 - size / 2);
    }
    // The map points' number tags beside the marker the window draws there.
    for (uint32_t i = 0; i < info.count; ++i) {
        const MapPoint m = info.points[i].map;
        const std::string tag = std::to_string(i + 1);
        Fill(p, m.x + 17, m.y + 6, MeasureTinyText(tag, 1) + 4, 11, Colour(28, 28, 25));
        DrawTinyText(p, m.x + 19, m.y + 8, tag, 1, Colour(6, 6, 8));
    }
    DrawText(p, Utf8Literal(map == 2 ? u8"海外の競馬場" : u8"競馬場"), TextFace::Gothic, 12, Colour(24, 26, 29), 12, p.height - 16);
}

}  // namespace picture_tool
