// The stand-in pictures of the sample data set: a text description of every picture's place, size
// and look (data/pictures/*.txt), drawing from it, and writing all picture packs and archives.
#include "tools/picture_generator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <sstream>

#include "tools/info_pictures.h"
#include "tools/newspaper_pictures.h"
#include "tools/race_day_pictures.h"
#include "tools/race_day_scenes.h"
#include "tools/ranch_setup_pictures.h"
#include "tools/trophy_pictures.h"
#include "tools/compact_race_pictures.h"
#include "tools/ending_pictures.h"
#include "tools/ranch_scene_pictures.h"
#include "tools/portrait_looks.h"
#include "tools/scene_pictures.h"
#include "tools/text_painter.h"
#include "tools/whole_file.h"

namespace picture_tool {

namespace {

namespace fs = std::filesystem;

// ---- Colours ------------------------------------------------------------------------------------

// Pixel value 0 is see-through wherever the program draws with a colour key, so every opaque
// pixel keeps at least one channel above 0.
uint16_t Rgb(int r, int g, int b) {
    r = std::clamp(r, 0, 31);
    g = std::clamp(g, 0, 31);
    b = std::clamp(b, 0, 31);
    uint16_t c = static_cast<uint16_t>((r << 10) | (g << 5) | b);
    return c == 0 ? 0x0421 : c;
}

int Red(uint16_t c) { return (c >> 10) & 31; }
int Green(uint16_t c) { return (c >> 5) & 31; }
int Blue(uint16_t c) { return c & 31; }

uint16_t Scale(uint16_t c, int percent) {
    return Rgb(Red(c) * percent / 100, Green(c) * percent / 100, Blue(c) * percent / 100);
}

uint16_t Mix(uint16_t a, uint16_t b, int percentB) {
    int pa = 100 - percentB;
    return Rgb((Red(a) * pa + Red(b) * percentB) / 100, (Green(a) * pa + Green(b) * percentB) / 100,
               (Blue(a) * pa + Blue(b) * percentB) / 100);
}

// Hue 0-359, saturation and value 0-100.
uint16_t Hsv(int hue, int sat, int val) {
    double h = (hue % 360) / 60.0, s = sat / 100.0, v = val / 100.0;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return Rgb(static_cast<int>(r * 31 + 0.5), static_cast<int>(g * 31 + 0.5), static_cast<int>(b * 31 + 0.5));
}

uint32_t HashText(const std::string& s, uint32_t seed) {
    uint32_t h = 2166136261u ^ seed;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ^ (h >> 15);
}

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kInk = 0x0421;   // the program's own near-black

// The shine font's Latin letters (horse names from abroad): each picture is the letter itself, the
// one place a Latin letter is drawn for a player.
constexpr int32_t kShineLetterFirst = 5099;
constexpr int32_t kShineLetterLast = 5150;
// The shine font's glyphs from the point up: the point, the long vowel mark, the hyphen, the
// apostrophe, the digits, the letters and the katakana; each in whole pixels of the key colour, so
// that the shine fills every stroke.
constexpr int32_t kShineAsciiFirst = 5085;
constexpr int32_t kShineKanaLast = 5236;

// ---- Fonts ----------------------------------------------------------------------------------------

// 5 x 7 glyphs of ASCII 0x20-0x7E, five columns each, bit 0 the top row.
const uint8_t kFont5x7[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x08, 0x2A, 0x1C, 0x2A, 0x08}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x01, 0x01},
    {0x3E, 0x41, 0x41, 0x51, 0x32}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x04, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x7F, 0x20, 0x18, 0x20, 0x7F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x03, 0x04, 0x78, 0x04, 0x03}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x08, 0x14, 0x54, 0x54, 0x3C},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x00, 0x7F, 0x10, 0x28, 0x44}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x08, 0x04, 0x08, 0x10, 0x08},
};

// 3 x 5 digits for the smallest pictures: five rows of three bits, top row first.
const uint8_t kDigits3x5[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void Plot(Picture& p, int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = c;
}

void FillRect(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
    for (int32_t j = std::max(0, y); j < std::min(p.height, y + h); ++j)
        for (int32_t i = std::max(0, x); i < std::min(p.width, x + w); ++i) p.At(i, j) = c;
}

void OutlineRect(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, int thickness, uint16_t c) {
    FillRect(p, x, y, w, thickness, c);
    FillRect(p, x, y + h - thickness, w, thickness, c);
    FillRect(p, x, y, thickness, h, c);
    FillRect(p, x + w - thickness, y, thickness, h, c);
}

void FillEllipse(Picture& p, double cx, double cy, double rx, double ry, uint16_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int32_t y = static_cast<int32_t>(cy - ry); y <= static_cast<int32_t>(cy + ry) + 1; ++y) {
        for (int32_t x = static_cast<int32_t>(cx - rx); x <= static_cast<int32_t>(cx + rx) + 1; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Plot(p, x, y, c);
        }
    }
}

void DrawDigits3x5(Picture& p, int32_t x, int32_t y, const std::string& digits, uint16_t c) {
    for (char ch : digits) {
        if (ch >= '0' && ch <= '9') {
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (kDigits3x5[ch - '0'][r] & (4 >> b)) Plot(p, x + b, y + r, c);
        }
        x += 4;
    }
}

// A caption with an outline of one pixel, so that it reads on any ground.
void DrawOutlinedText(Picture& p, int32_t x, int32_t y, const std::string& text, int scale, uint16_t colour,
                      uint16_t edge, int across = 0) {
    if (across == 0) across = scale;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) DrawTinyTextNarrow(p, x + dx, y + dy, text, scale, across, edge);
    DrawTinyTextNarrow(p, x, y, text, scale, across, colour);
}

// Fits a caption into a box: the largest whole scale at which it fits on one line, else on two
// lines broken at a space, else cut at scale 1. Returns false when not even one letter fits.
// Captions with Japanese text are set in the gothic face instead.
bool DrawCaptionInBox(Picture& p, int32_t bx, int32_t by, int32_t bw, int32_t bh, const std::string& text,
                      uint16_t colour, uint16_t edge, int maxScale = 6) {
    if (text.empty()) return true;
    if (HasNonAscii(text)) return DrawTextInBox(p, bx, by, bw, bh, text, colour, edge, 8 * maxScale);
    for (int s = maxScale; s >= 1; --s) {
        int32_t tw = MeasureTinyText(text, s), th = 7 * s;
        if (tw + 2 <= bw && th + 2 <= bh) {
            DrawOutlinedText(p, bx + (bw - tw) / 2, by + (bh - th) / 2, text, s, colour, edge);
            return true;
        }
    }
    size_t space = text.find(' ', text.size() / 3);
    if (space != std::string::npos && bh >= 18) {
        std::string a = text.substr(0, space), b = text.substr(space + 1);
        int32_t tw = std::max(MeasureTinyText(a, 1), MeasureTinyText(b, 1));
        if (tw + 2 <= bw) {
            int32_t top = by + (bh - 17) / 2;
            DrawOutlinedText(p, bx + (bw - MeasureTinyText(a, 1)) / 2, top, a, 1, colour, edge);
            DrawOutlinedText(p, bx + (bw - MeasureTinyText(b, 1)) / 2, top + 9, b, 1, colour, edge);
            return true;
        }
    }
    if (bh >= 9) {
        std::string cut = text;
        while (!cut.empty() && MeasureTinyText(cut, 1) + 2 > bw) cut.pop_back();
        if (cut.empty()) return false;
        DrawOutlinedText(p, bx + (bw - MeasureTinyText(cut, 1)) / 2, by + (bh - 7) / 2, cut, 1, colour, edge);
        return true;
    }
    // Too low for letters: numbers still fit in the 3 x 5 digits.
    if (bh >= 5 && !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int32_t tw = static_cast<int32_t>(text.size()) * 4 - 1;
        if (tw <= bw) {
            DrawDigits3x5(p, bx + (bw - tw) / 2, by + (bh - 5) / 2, text, colour);
            return true;
        }
    }
    return false;
}

// ---- Kinds ----------------------------------------------------------------------------------------

bool NamedColour(const std::string& name, uint16_t& colour);

// An uncaptioned picture takes its hue from its store and first id, so adding lines to a description
// file leaves the colours of the others as they were. A key "hue<degrees>" (a variant such as
// frame/hue196) names the hue itself.
uint16_t HueOf(const PictureSpec& spec, const std::string& caption, int sat, int val) {
    if (caption.size() > 3 && caption.compare(0, 3, "hue") == 0 &&
        caption.find_first_not_of("0123456789", 3) == std::string::npos)
        return Hsv(std::stoi(caption.substr(3)) % 360, sat, val);
    const std::string key = !caption.empty() ? caption
                            : spec.store.empty() ? spec.where
                                                 : spec.store + ":" + std::to_string(spec.first);
    return Hsv(static_cast<int>(HashText(key, 7) % 360), sat, val);
}

// The marks of the small navigation buttons (the four arrows and the dot), drawn as solid shapes
// 9 pixels across with a dark edge: a font's arrow at that size is a hairline that antialiasing
// turns grey. False for any other caption.
bool DrawNavigationMark(Picture& p, int32_t bx, int32_t by, int32_t bw, int32_t bh, const std::string& caption,
                        uint16_t colour, uint16_t edge) {
    constexpr int32_t kSize = 9, kHead = 5, kStem = 3;
    int mark = -1;
    const char8_t* const marks[] = {u8"↑", u8"↓", u8"←", u8"→", u8"●"};
    for (int k = 0; k < 5; ++k)
        if (caption == Utf8Literal(marks[k])) mark = k;
    if (mark < 0 || bw < kSize + 2 || bh < kSize + 2) return false;
    // Inside the mark at (i, j) of its square; an arrow is a head of widening rows and a stem,
    // pointing up and turned for the others.
    auto inside = [&](int32_t i, int32_t j) {
        if (mark == 4) return (2 * i - 8) * (2 * i - 8) + (2 * j - 8) * (2 * j - 8) <= 81;
        int32_t along = j, across = i;   // along: from the point
        if (mark == 1) along = kSize - 1 - j;
        if (mark == 2 || mark == 3) {
            along = mark == 2 ? i : kSize - 1 - i;
            across = j;
        }
        const int32_t off = across > kSize / 2 ? across - kSize / 2 : kSize / 2 - across;
        return along < kHead ? off <= along : off <= kStem / 2;
    };
    const int32_t x0 = bx + (bw - kSize) / 2, y0 = by + (bh - kSize) / 2;
    for (int32_t j = -1; j <= kSize; ++j)
        for (int32_t i = -1; i <= kSize; ++i) {
            auto in = [&](int32_t a, int32_t b) { return a >= 0 && b >= 0 && a < kSize && b < kSize && inside(a, b); };
            bool near = false;
            for (int32_t dj = -1; dj <= 1; ++dj)
                for (int32_t di = -1; di <= 1; ++di) near = near || in(i + di, j + dj);
            if (near) p.At(x0 + i, y0 + j) = in(i, j) ? colour : edge;
        }
    NoteTextArea(p, x0 - 1, y0 - 1, kSize + 2, kSize + 2, caption);
    return true;
}

void DrawButton(Picture& p, const PictureSpec& spec, const std::string& caption, int32_t id = 0) {
    // A variant may name the face's colour, alone or after "pressed-"; "A|B|C" gives each id of the
    // run its own colour. A last part "text<N>" ("hover-text16") sets the caption's height, so that a
    // set of buttons shows its names at one size instead of each at the largest that fits.
    std::string state = spec.variant, colourName;
    int32_t textSize = 24;
    const size_t textAt = state.rfind("text");
    if (textAt != std::string::npos && (textAt == 0 || state[textAt - 1] == '-') && textAt + 4 < state.size() &&
        state.find_first_not_of("0123456789", textAt + 4) == std::string::npos) {
        textSize = static_cast<int32_t>(std::strtol(state.c_str() + textAt + 4, nullptr, 10));
        state.resize(textAt == 0 ? 0 : textAt - 1);
    }
    const size_t dash = state.find('-');
    if (dash != std::string::npos) {
        colourName = state.substr(dash + 1);
        state.resize(dash);
    } else if (state != "pressed" && state != "hover" && state != "disabled") {
        colourName = state;
        state.clear();
    }
    for (int32_t k = spec.first; k < id && colourName.find('|') != std::string::npos; ++k)
        colourName.erase(0, colourName.find('|') + 1);
    colourName = colourName.substr(0, colourName.find('|'));
    bool pressed = state == "pressed";
    bool hover = state == "hover";
    bool disabled = state == "disabled";
    uint16_t named = 0;
    const bool coloured = !colourName.empty() && NamedColour(colourName, named);
    uint16_t base = disabled ? Rgb(16, 16, 16) : coloured ? named : HueOf(spec, caption, 55, hover ? 85 : 70);
    if (pressed) base = Scale(base, 70);
    int32_t w = p.width, h = p.height;
    int r = std::min({4, w / 4, h / 4});
    for (int32_t y = 0; y < h; ++y) {
        uint16_t row = Mix(Scale(base, 115), Scale(base, 80), h > 1 ? y * 100 / (h - 1) : 0);
        for (int32_t x = 0; x < w; ++x) {
            // Rounded corners stay see-through.
            int32_t cx = x < r ? r - x : (x >= w - r ? x - (w - 1 - r) : 0);
            int32_t cy = y < r ? r - y : (y >= h - r ? y - (h - 1 - r) : 0);
            if (cx * cx + cy * cy > r * r) continue;
            p.At(x, y) = row;
        }
    }
    uint16_t light = Mix(base, kWhite, 60), dark = Scale(base, 40);
    uint16_t top = pressed ? dark : light, bottom = pressed ? light : dark;
    for (int32_t x = r; x < w - r; ++x) {
        p.At(x, 0) = top;
        p.At(x, h - 1) = bottom;
    }
    for (int32_t y = r; y < h - r; ++y) {
        p.At(0, y) = top;
        p.At(w - 1, y) = bottom;
    }
    int shift = pressed ? 1 : 0;
    const uint16_t ink = disabled ? Rgb(24, 24, 24) : kWhite;
    if (DrawNavigationMark(p, 2 + shift, 2 + shift, w - 4, h - 4, caption, ink, kInk)) return;
    if (HasNonAscii(caption))
        DrawTextInBox(p, 2 + shift, 2 + shift, w - 4, h - 4, caption, ink, kInk, textSize);
    else
        DrawCaptionInBox(p, 2 + shift, 2 + shift, w - 4, h - 4, caption, ink, kInk, 3);
}

// The message box's paper and the width of the moulding around it.
const uint16_t kBoxPaper = Rgb(28, 27, 22);
constexpr int32_t kBoxMouldingWidth = 6;

void DrawFramePiece(Picture& p, const PictureSpec& spec, const std::string& caption) {
    // A piece of a paper sheet: light paper between dark edges, closed at the top or the bottom
    // when the caption says so.
    if (spec.variant == "paper") {
        const uint16_t paper = Rgb(29, 28, 24), edge = Rgb(8, 7, 5);
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                const bool side = x < 2 || x >= p.width - 2;
                const bool top = caption == Utf8Literal(u8"上") && y < 2;
                const bool bottom = caption == Utf8Literal(u8"下") && y >= p.height - 2;
                p.At(x, y) = side || top || bottom ? edge : paper;
            }
        return;
    }
    // A piece of the message box: plain box paper with a moulding along the edges the caption
    // names (上, 下, 左, 右).
    if (spec.variant == "box") {
        const uint16_t bands[kBoxMouldingWidth] = {Rgb(9, 7, 4), Rgb(29, 25, 16), Rgb(24, 18, 9), Rgb(24, 18, 9),
                                                   Rgb(17, 12, 6), Rgb(12, 9, 5)};
        const bool top = caption.find(Utf8Literal(u8"上")) != std::string::npos, bottom = caption.find(Utf8Literal(u8"下")) != std::string::npos;
        const bool left = caption.find(Utf8Literal(u8"左")) != std::string::npos, right = caption.find(Utf8Literal(u8"右")) != std::string::npos;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                int32_t d = kBoxMouldingWidth;
                if (top) d = std::min(d, y);
                if (bottom) d = std::min(d, p.height - 1 - y);
                if (left) d = std::min(d, x);
                if (right) d = std::min(d, p.width - 1 - x);
                p.At(x, y) = d < kBoxMouldingWidth ? bands[d] : kBoxPaper;
            }
        return;
    }
    uint16_t gold = HueOf(spec, spec.variant.empty() ? caption : spec.variant, 45, 80);
    // A border piece is moulding all over; a whole frame (a portrait's) is a moulded ring around
    // a plain middle.
    int32_t ring = std::min(p.width, p.height) >= 48 ? std::min<int32_t>(12, std::min(p.width, p.height) / 8) : 1 << 20;
    uint16_t middle = Mix(gold, kWhite, 55);
    // The middle piece of a row (caption 中) is moulded along its top and bottom only and plain
    // between, so that the words written over it stand on one colour.
    const bool rowMiddle = caption == Utf8Literal(u8"中");
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            int32_t d = rowMiddle ? std::min(y, p.height - 1 - y) : std::min({x, y, p.width - 1 - x, p.height - 1 - y});
            if (rowMiddle && d >= 4) {
                p.At(x, y) = gold;
                continue;
            }
            if (d >= ring) {
                p.At(x, y) = middle;
                continue;
            }
            int band = d % 4;
            p.At(x, y) = band == 0 ? Scale(gold, 55) : band == 1 ? Mix(gold, kWhite, 40) : gold;
        }
    }
}

// Named colours of the description: coats of horses and plain colours of patches and labels.
bool NamedColour(const std::string& name, uint16_t& colour) {
    static const std::pair<const char*, uint16_t> kNames[] = {
        {"bay", Rgb(20, 11, 5)},        {"darkbay", Rgb(13, 7, 4)},    {"chestnut", Rgb(24, 12, 4)},
        {"darkchestnut", Rgb(17, 8, 3)}, {"brown", Rgb(9, 6, 4)},       {"black", Rgb(4, 4, 5)},
        {"darkgrey", Rgb(13, 13, 14)},  {"grey", Rgb(19, 19, 20)},     {"lightgrey", Rgb(25, 25, 26)},
        {"white", Rgb(30, 30, 30)},     {"red", Rgb(31, 4, 4)},        {"yellow", Rgb(31, 28, 4)},
        {"green", Rgb(6, 24, 6)},       {"blue", Rgb(6, 10, 28)},      {"ink", kInk},
    };
    for (const auto& n : kNames) {
        if (name == n.first) {
            colour = n.second;
            return true;
        }
    }
    // #RRGGBB-less form: a raw RGB555 value in hexadecimal, e.g. "7C1F".
    if (name.size() == 4 && std::all_of(name.begin(), name.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        colour = static_cast<uint16_t>(std::stoi(name, nullptr, 16) & 0x7FFF);
        return true;
    }
    return false;
}

// The coat of a small figure of the figure archive: key = (coat + 10 x row + 120 x foal) x 7 + mark.
void FigureCoat(int32_t key, std::string& coat, bool& foal, int& mark) {
    static const char* const kCoats[10] = {"bay", "darkbay", "chestnut", "darkchestnut", "brown",
                                           "black", "darkgrey", "grey", "lightgrey", "white"};
    int32_t group = key / 7;
    coat = kCoats[group % 10];
    foal = group / 120 >= 1;
    mark = key % 7;
}

void DrawTile(Picture& p, const PictureSpec& spec, const std::string& caption) {
    // Newsprint is light, with a faint grain, so that dark print reads on it.
    // Turf is a calm light green with mown stripes, for race areas: the dark grey lines written
    // straight on it (a race's conditions under its title) keep 3:1 on both stripes.
    if (spec.variant == "box") {
        FillRect(p, 0, 0, p.width, p.height, kBoxPaper);
        return;
    }
    if (spec.variant == "shine") {
        // The fill of the shiny names: pale gold with a band of white that runs across it, light
        // enough to read on the dark plates the names stand on.
        const uint16_t gold = Rgb(31, 27, 14), light = Rgb(31, 31, 27);
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                const int32_t band = (x + y) % 96;
                p.At(x, y) = band < 24 ? Mix(gold, light, 100 - std::abs(band - 12) * 8) : gold;
            }
        return;
    }
    const bool paper = spec.variant == "paper";
    const bool turf = spec.variant == "turf";
    uint16_t base = paper ? Rgb(29, 28, 24) : turf ? Rgb(14, 24, 12) : HueOf(spec, spec.variant.empty() ? caption : spec.variant, 35, 45);
    uint16_t alt = paper ? Rgb(28, 27, 23) : turf ? Rgb(13, 22, 11) : Scale(base, 85);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = ((x + y) / 4) % 2 ? alt : base;
}

double Luminance(uint16_t c);

void DrawBackground(Picture& p, const PictureSpec& spec, const std::string& caption) {
    // A variant may name the ground's colour (a light one under dark or coloured text).
    uint16_t base = HueOf(spec, caption, 40, 55);
    NamedColour(spec.variant, base);
    uint16_t alt = Scale(base, 88);
    if (spec.variant == "light") {
        // Pale stripes of the hue, for near-black, dark red and greyed rows together: the greyed
        // rows gain the more the paler the ground, so both stripes stay near white.
        for (int sat = 30; sat >= 0; sat -= 2) {
            base = HueOf(spec, caption, sat, 100);
            alt = Scale(base, 94);
            if (Luminance(alt) >= 0.7) break;
        }
    } else if (spec.variant == "mid") {
        // Stripes of a middle tone, for white headings over near-black rows: the dark stripe
        // light enough for the rows, the light one dark enough for the headings.
        for (int val = 55; val <= 100; val += 5) {
            base = HueOf(spec, caption, 40, val);
            alt = Scale(base, 88);
            if (Luminance(alt) >= 0.15) break;
        }
    }
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = ((x + y) / 16) % 2 ? alt : base;
    OutlineRect(p, 0, 0, p.width, p.height, std::min({2, p.width / 2, p.height / 2}), Mix(base, kWhite, 50));
    if (caption.empty()) return;
    int32_t boxW = std::min(p.width - 8, std::max(MeasureTinyText(caption, 2) + 24, p.width / 3));
    int32_t boxH = std::min(p.height - 8, 40);
    if (boxW <= 8 || boxH <= 10) {
        DrawCaptionInBox(p, 0, 0, p.width, p.height, caption, kWhite, kInk);
        return;
    }
    int32_t bx = (p.width - boxW) / 2, by = (p.height - boxH) / 2;
    FillRect(p, bx, by, boxW, boxH, Scale(base, 45));
    OutlineRect(p, bx, by, boxW, boxH, 1, Mix(base, kWhite, 60));
    DrawCaptionInBox(p, bx + 2, by + 2, boxW - 4, boxH - 4, caption, kWhite, kInk, 3);
}

void DrawPanelFace(Picture& p, const PictureSpec& spec, const std::string& caption);

struct PlacedText {
    int32_t x = 0, y = 0;
    int32_t size = 12;   // the height of a Japanese text; an ASCII one is drawn at size / 7 times the pixel font
    int32_t w = 0, h = 0;   // a button of this size with the text on it ("@x,y,w,h"); 0: the text alone
    int32_t fit = 0;        // "@x,y,size/fit": the glyphs narrowed so that the text takes at most fit pixels
    std::string text;
};
void PasteButton(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& caption);
// Splits "TITLE @x,y TEXT @x,y TEXT ..." into the title and the texts placed at their points.
std::string SplitPlacedTexts(const std::string& fullCaption, std::vector<PlacedText>& placed) {
    // A caption that starts with a placed text has no title.
    const std::string caption = fullCaption.rfind('@', 0) == 0 ? " " + fullCaption : fullCaption;
    size_t at = caption.find(" @");
    std::string title = caption.substr(0, at);
    while (at != std::string::npos) {
        size_t next = caption.find(" @", at + 2);
        std::string part = caption.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        PlacedText t;
        size_t comma = part.find(','), space = part.find(' ');
        if (comma != std::string::npos && space != std::string::npos && comma < space &&
            comma > 0 && space > comma + 1) {
            t.x = static_cast<int32_t>(std::strtol(part.substr(0, comma).c_str(), nullptr, 10));
            const std::string rest = part.substr(comma + 1, space - comma - 1);
            t.y = static_cast<int32_t>(std::strtol(rest.c_str(), nullptr, 10));
            const size_t second = rest.find(',');
            const size_t third = second == std::string::npos ? second : rest.find(',', second + 1);
            if (third != std::string::npos) {
                t.w = static_cast<int32_t>(std::strtol(rest.c_str() + second + 1, nullptr, 10));
                t.h = static_cast<int32_t>(std::strtol(rest.c_str() + third + 1, nullptr, 10));
            } else if (second != std::string::npos) {
                char* end = nullptr;
                t.size = static_cast<int32_t>(std::strtol(rest.c_str() + second + 1, &end, 10));
                if (end != nullptr && *end == '/') t.fit = static_cast<int32_t>(std::strtol(end + 1, nullptr, 10));
            }
            t.text = part.substr(space + 1);
            placed.push_back(t);
        }
        at = next;
    }
    return title;
}

// The relative luminance of a colour (0 black, 1 white), as the accessibility guidelines weigh it.
double Luminance(uint16_t c) {
    auto linear = [](int v) {
        const double s = v / 31.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Red(c)) + 0.7152 * linear(Green(c)) + 0.0722 * linear(Blue(c));
}

// A panel's ground: its hue, or the colour its variant names ("panel/1969"). A light ground is
// for the dark figures its screen writes on it.
uint16_t PanelGround(const PictureSpec& spec, const std::string& caption) {
    uint16_t base = HueOf(spec, caption, 45, 35);
    if (!spec.variant.empty()) NamedColour(spec.variant, base);
    return base;
}

// The panel's own texts: white edged in ink on a dark ground, ink edged in white on a light one.
void PanelTextColours(uint16_t ground, uint16_t& fill, uint16_t& edge) {
    const bool light = Luminance(ground) > 0.3;
    fill = light ? kInk : kWhite;
    edge = light ? kWhite : kInk;
}

// A background with texts placed on it ("@x,y[,size] TEXT"): the column heads and the title of a
// list its screen writes over it. Light fields ("+x,y,w,h", first in the caption) lie under what
// the screen writes in inks the ground does not carry.
void DrawBackgroundAndTexts(Picture& p, const PictureSpec& spec, const std::string& fullCaption) {
    std::vector<PlacedText> placed;
    std::string caption = SplitPlacedTexts(fullCaption, placed);
    std::vector<std::array<int32_t, 4>> fields;
    std::array<int32_t, 4> f{};
    while (!caption.empty() && caption[0] == '+' &&
           std::sscanf(caption.c_str() + 1, "%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3]) == 4) {
        fields.push_back(f);
        const size_t next = caption.find_first_not_of(' ', std::min(caption.find(' '), caption.size()));
        caption.erase(0, next);
    }
    DrawBackground(p, spec, caption);
    const uint16_t ground = p.At(p.width / 2, p.height / 2);
    for (const std::array<int32_t, 4>& field : fields) DrawLightField(p, field[0], field[1], field[2], field[3], ground);
    uint16_t fill = kWhite, edge = kInk;
    PanelTextColours(ground, fill, edge);
    for (const PlacedText& t : placed) DrawEdgedText(p, t.text, TextFace::Gothic, t.size, fill, edge, t.x, t.y);
}

void DrawPanel(Picture& p, const PictureSpec& spec, const std::string& fullCaption) {
    // Texts placed with "@x,y" label the parts of a form drawn over the panel by its screen.
    std::vector<PlacedText> placed;
    const std::string caption = SplitPlacedTexts(fullCaption, placed);
    DrawPanelFace(p, spec, caption);
    uint16_t fill = kWhite, edge = kInk;
    PanelTextColours(PanelGround(spec, caption), fill, edge);
    for (const PlacedText& t : placed) {
        if (t.w > 0 && t.h > 0)
            PasteButton(p, t.x, t.y, t.w, t.h, t.text);
        else if (HasNonAscii(t.text) && t.fit > 0)
            DrawEdgedTextInWidth(p, t.text, TextFace::Gothic, t.size, t.fit, fill, edge, t.x, t.y);
        else if (HasNonAscii(t.text))
            DrawEdgedText(p, t.text, TextFace::Gothic, t.size, fill, edge, t.x, t.y);
        else
            DrawOutlinedText(p, t.x, t.y, t.text, std::max(1, t.size / 7), fill, edge);
    }
}

void DrawPanelFace(Picture& p, const PictureSpec& spec, const std::string& caption) {
    const uint16_t base = PanelGround(spec, caption);
    uint16_t fill = kWhite, edge = kInk;
    PanelTextColours(base, fill, edge);
    FillRect(p, 0, 0, p.width, p.height, base);
    for (int32_t y = 24; y < p.height - 4; y += 24) FillRect(p, 4, y, p.width - 8, 1, Scale(base, 75));
    int t = std::min({2, p.width / 4, p.height / 4});
    if (t > 0) {
        OutlineRect(p, 0, 0, p.width, p.height, t, Mix(base, kWhite, 55));
        OutlineRect(p, t, t, p.width - 2 * t, p.height - 2 * t, 1, Scale(base, 50));
    }
    if (caption.empty()) return;
    int32_t title = std::min<int32_t>(p.height, 14);
    if (HasNonAscii(caption) && p.height >= 16) {
        DrawEdgedText(p, caption, TextFace::Gothic, 12, fill, edge, 4 + t, t + 1);
    } else if (MeasureTinyText(caption, 1) + 8 <= p.width && p.height >= 11) {
        DrawOutlinedText(p, 4 + t, std::max(t + 1, (title - 7) / 2), caption, 1, fill, edge);
    } else {
        DrawCaptionInBox(p, 0, 0, p.width, p.height, caption, fill, edge);
    }
}

// A badge's words inside its oval, at the largest size whose box (the words and their edge) the
// oval holds whole; words the oval cannot hold at the smallest size are noted as spilling.
void DrawCaptionInOval(Picture& p, const std::string& caption) {
    const double w = p.width, h = p.height;
    auto holds = [&](int32_t bw, int32_t bh) { return (bw / w) * (bw / w) + (bh / h) * (bh / h) <= 1.0; };
    for (int32_t size : {16, 14, 12, 10}) {
        const int32_t tw = MeasureText(caption, TextFace::Gothic, size);
        if (!holds(tw + 2, size + 2)) continue;
        DrawEdgedText(p, caption, TextFace::Gothic, size, kWhite, kInk, (p.width - tw) / 2, (p.height - size) / 2);
        return;
    }
    NoteSpilledText(caption);
    DrawCaptionInBox(p, 0, 0, p.width, p.height, caption, kWhite, kInk, 4);
}

void DrawIcon(Picture& p, const PictureSpec& spec, const std::string& caption) {
    uint16_t base = HueOf(spec, caption, 65, 80);
    double cx = p.width / 2.0, cy = p.height / 2.0;
    FillEllipse(p, cx, cy, p.width / 2.0, p.height / 2.0, Scale(base, 50));
    FillEllipse(p, cx, cy, p.width / 2.0 - 1, p.height / 2.0 - 1, base);
    if (spec.variant == "oval") {
        DrawCaptionInOval(p, caption);
        return;
    }
    if (spec.variant != "inset") {
        DrawCaptionInBox(p, 0, 0, p.width, p.height, caption, kWhite, kInk, 4);
        return;
    }
    // "inset": the caption stays inside the oval, in the largest box the oval holds.
    const int32_t w = static_cast<int32_t>(p.width / std::sqrt(2.0)), h = static_cast<int32_t>(p.height / std::sqrt(2.0));
    DrawCaptionInBox(p, (p.width - w) / 2, (p.height - h) / 2, w, h, caption, kWhite, kInk, 4);
}

void DrawMark(Picture& p, const PictureSpec& spec) {
    uint16_t c = Rgb(31, 4, 4);
    if (!spec.variant.empty() && !NamedColour(spec.variant, c)) c = HueOf(spec, spec.variant, 80, 95);
    int t = std::min({2, p.width / 3, p.height / 3});
    if (t < 1) {
        FillRect(p, 0, 0, p.width, p.height, c);
        return;
    }
    OutlineRect(p, 0, 0, p.width, p.height, t, c);
}

// The hatch over a button that cannot be pressed yet. "band<N>" leaves N rows across its middle
// clear, where a button's small caption stands, so that the word reads through the hatch.
void DrawShade(Picture& p, const PictureSpec& spec) {
    int32_t band = 0;
    if (spec.variant.rfind("band", 0) == 0) band = static_cast<int32_t>(std::strtol(spec.variant.c_str() + 4, nullptr, 10));
    const int32_t bandTop = (p.height - band) / 2;
    for (int32_t y = 0; y < p.height; ++y) {
        if (y >= bandTop && y < bandTop + band) continue;
        for (int32_t x = y & 1; x < p.width; x += 2) p.At(x, y) = kInk;
    }
}

bool ParseNumber(const std::string& s, int32_t& out);

void DrawLabel(Picture& p, const PictureSpec& spec, const std::string& caption) {
    // Texts placed with "@x,y" stand at their points on a clear ground.
    std::vector<PlacedText> placed;
    SplitPlacedTexts(caption, placed);
    if (!placed.empty()) {
        for (const PlacedText& t : placed) {
            if (HasNonAscii(t.text))
                DrawEdgedText(p, t.text, TextFace::Gothic, t.size, kWhite, kInk, t.x, t.y);
            else
                DrawOutlinedText(p, t.x, t.y, t.text, 1, kWhite, kInk);
        }
        return;
    }
    // "upper": the caption keeps to the rows above the picture's lower 12, where its screen writes
    // labels of its own (the week labels under a meeting's title); "upper<N>" keeps the lower N
    // clear (a heading whose box begins on its lower rows).
    int32_t clearRows = 12;
    if (spec.variant.rfind("upper", 0) == 0 &&
        (spec.variant.size() == 5 || ParseNumber(spec.variant.substr(5), clearRows))) {
        DrawCaptionInBox(p, 0, 0, p.width, std::max(0, p.height - clearRows), caption, kWhite, kInk, 4);
        return;
    }
    // "gothic": the caption in the gothic face even when it is ASCII (a bracket beside the digits,
    // which the 5 x 7 letters draw too small to read as one).
    if (spec.variant == "gothic") {
        DrawTextInBox(p, 0, 0, p.width, p.height, caption, kWhite, kInk, 16);
        return;
    }
    // "plate-<colour>": a plain plate of that colour with a darker rim, for text drawn over it.
    if (spec.variant.rfind("plate-", 0) == 0) {
        uint16_t plate = kWhite;
        NamedColour(spec.variant.substr(6), plate);
        FillRect(p, 0, 0, p.width, p.height, Scale(plate, 60));
        FillRect(p, 2, 2, p.width - 4, p.height - 4, plate);
        return;
    }
    // "<colour>-small": Latin letters and digits in the one-pixel letters, the size a set of labels
    // with longer figures needs ("500" beside "1600"). "<colour>-figures": a number of more figures
    // than the box takes at the size of one stands at that size's height, its figures half as wide
    // (the months 10-12 beside 1-9, in the one full-width place of each); "figures" alone in white.
    std::string variant = spec.variant == "figures" ? "-figures" : spec.variant;
    auto takeSuffix = [&variant](const std::string& suffix) {
        if (variant.size() < suffix.size() || variant.compare(variant.size() - suffix.size(), suffix.size(), suffix) != 0)
            return false;
        variant.resize(variant.size() - suffix.size());
        return true;
    };
    const bool small = takeSuffix("-small");
    const bool figures = takeSuffix("-figures");
    uint16_t c = kWhite;
    if (!variant.empty() && !NamedColour(variant, c)) c = HueOf(spec, variant, 60, 100);
    if (figures && !caption.empty() && std::all_of(caption.begin(), caption.end(), [](char d) { return d >= '0' && d <= '9'; })) {
        int scale = 4;
        while (scale > 1 && (7 * scale + 2 > p.height || 5 * scale + 2 > p.width)) --scale;
        const int across = MeasureTinyText(caption, scale) + 2 <= p.width ? scale : std::max(1, scale / 2);
        const int32_t tw = MeasureTinyText(caption, across), th = 7 * scale;
        if (tw + 2 <= p.width && th + 2 <= p.height) {
            DrawOutlinedText(p, (p.width - tw) / 2, (p.height - th) / 2, caption, scale, c, kInk, across);
            return;
        }
    }
    const int maxScale = small && !HasNonAscii(caption) ? 1 : 4;
    if (!DrawCaptionInBox(p, 0, 0, p.width, p.height, caption, c, kInk, maxScale))
        FillRect(p, 1, 1, p.width - 2, p.height - 2, c);
}

// A glyph of the shine font: the gothic's own letter (the 5 x 7 letters are too coarse at this
// height and lose the i's and l's dot and stem), in whole pixels of the key colour that the shine
// replaces, ringed in ink. Antialiased pixels would mix the key and show as a tinted fringe.
void DrawShineGlyph(Picture& p, const std::string& text) {
    constexpr int kSize = 24;
    const int32_t w = p.width, h = p.height;
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
    const int32_t x = (w - MeasureText(text, TextFace::Gothic, kSize)) / 2;
    RenderTextMask(mask.data(), w, h, text, TextFace::Gothic, kSize, x, (h - kSize) / 2);
    constexpr uint16_t kKey = 0x7C1F;
    auto inked = [&](int32_t cx, int32_t cy) {
        return cx >= 0 && cy >= 0 && cx < w && cy < h && mask[static_cast<size_t>(cy) * w + cx] >= 112;
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t xx = 0; xx < w; ++xx) {
            if (inked(xx, y)) {
                p.At(xx, y) = kKey;
                continue;
            }
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (inked(xx + dx, y + dy)) p.At(xx, y) = kInk;
        }
}

void DrawPatch(Picture& p, const PictureSpec& spec) {
    uint16_t c = kWhite;
    if (!spec.variant.empty()) NamedColour(spec.variant, c);
    FillEllipse(p, p.width / 2.0, p.height / 2.0, p.width / 2.0, p.height / 2.0, c);
}

// A race item in the key colour with a dark rim, so that any chosen colour keeps its shape.
void DrawRaceItem(Picture& p, const std::string& variant) {
    constexpr uint16_t kKey = 0x7C1F;
    auto blob = [&](double cx, double cy, double rx, double ry) {
        FillEllipse(p, cx, cy, rx + 1, ry + 1, kInk);
        FillEllipse(p, cx, cy, rx, ry, kKey);
    };
    auto bar = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        FillRect(p, x - 1, y - 1, w + 2, h + 2, kInk);
        FillRect(p, x, y, w, h, kKey);
    };
    if (variant == "blinker") {
        bar(6, 12, 44, 4);
        blob(16, 30, 10, 12);
        blob(40, 30, 10, 12);
    } else if (variant == "hood") {
        blob(17, 12, 6, 9);
        blob(39, 12, 6, 9);
        blob(28, 32, 22, 20);
        FillEllipse(p, 19, 32, 5, 4, kInk);
        FillEllipse(p, 37, 32, 5, 4, kInk);
    } else if (variant == "shadowroll") {
        for (int32_t x = 10; x <= 46; x += 9) blob(x, 28, 8, 11);
    } else {
        for (int32_t x = 5; x < 56; x += 13) {
            bar(x, 10, 8, 38);
            for (int32_t y = 16; y < 48; y += 8) FillRect(p, x, y, 8, 1, kInk);
        }
    }
}

void DrawHorse(Picture& p, const PictureSpec& spec, const std::string& caption, int32_t id) {
    // Variants: a coat name, "<coat>-foal", or "figure" (coat, age and face mark from the key).
    std::string coatName = spec.variant;
    bool foal = false;
    int blaze = 0;
    if (coatName == "figure") {
        FigureCoat(id, coatName, foal, blaze);
    } else if (coatName.size() > 5 && coatName.compare(coatName.size() - 5, 5, "-foal") == 0) {
        foal = true;
        coatName.resize(coatName.size() - 5);
    }
    uint16_t coat = 0;
    if (!NamedColour(coatName, coat)) {
        coat = Hsv(20 + static_cast<int>(HashId(id, 3) % 30), 55, 35 + static_cast<int>(HashId(id, 5) % 50));
    }
    uint16_t dark = Red(coat) + Green(coat) + Blue(coat) < 20 ? Rgb(2, 2, 3) : Scale(coat, 60);
    double w = p.width, h = p.height;
    // A foal stands smaller and longer-legged in the same frame.
    double s = foal ? 0.7 : 1.0, ox = foal ? w * 0.15 : 0, oy = foal ? h * 0.25 : 0;
    auto X = [&](double f) { return ox + w * f * s; };
    auto Y = [&](double f) { return oy + h * f * s; };
    // Body, neck, head, four legs and a tail, facing left.
    FillEllipse(p, X(0.55), Y(0.50), w * 0.27 * s, h * 0.17 * s, coat);
    FillEllipse(p, X(0.30), Y(0.36), w * 0.09 * s, h * 0.17 * s, coat);
    FillEllipse(p, X(0.20), Y(0.22), w * 0.10 * s, h * 0.07 * s, coat);
    FillEllipse(p, X(0.24), Y(0.13), w * 0.025 * s, h * 0.05 * s, dark);
    double legLength = foal ? 0.42 : 0.3;
    for (double lx : {0.35, 0.42, 0.66, 0.74}) {
        FillRect(p, static_cast<int32_t>(X(lx)), static_cast<int32_t>(Y(0.6)),
                 std::max<int32_t>(2, static_cast<int32_t>(w * 0.04 * s)), static_cast<int32_t>(h * legLength * s), dark);
    }
    FillEllipse(p, X(0.85), Y(0.55), w * 0.04 * s, h * 0.15 * s, dark);
    FillEllipse(p, X(0.18), Y(0.21), std::max(1.0, w * 0.012), std::max(1.0, h * 0.012), kInk);
    if (blaze > 0) FillEllipse(p, X(0.15), Y(0.22), w * 0.012 * blaze * s, h * 0.02 * s, kWhite);
    if (!caption.empty() && p.height >= 40) DrawCaptionInBox(p, 0, p.height - 12, p.width, 12, caption, kWhite, kInk, 1);
}

// A face drawn from `id`; `outfit` (another key of the same person) changes only the clothes. The
// face looks like a woman's (long hair) as PortraitLooksFemale says, unless `look` says which.
enum class FaceLook { ByKey, Man, Woman };
void DrawFace(Picture& p, int32_t id, const std::string& caption, int32_t outfit, FaceLook look) {
    uint32_t h = FaceHash(id);
    double w = p.width, ht = p.height;
    const uint16_t skins[] = {Rgb(31, 25, 20), Rgb(29, 22, 17), Rgb(26, 19, 14), Rgb(22, 15, 10), Rgb(31, 27, 23)};
    uint16_t skin = skins[h % 5];
    uint16_t hair = Hsv(static_cast<int>((h >> 4) % 360), 20 + static_cast<int>((h >> 12) % 60),
                        15 + static_cast<int>((h >> 8) % 60));
    uint16_t cloth = Hsv(static_cast<int>(((outfit == id ? h : HashId(outfit, 13)) >> 16) % 360), 55, 60);
    // Shoulders, neck, hair behind, face, hair on top, eyes, brows, nose and mouth.
    FillEllipse(p, w * 0.5, ht * 1.02, w * 0.42, ht * 0.26, cloth);
    FillRect(p, static_cast<int32_t>(w * 0.43), static_cast<int32_t>(ht * 0.62), static_cast<int32_t>(w * 0.14),
             static_cast<int32_t>(ht * 0.16), Scale(skin, 90));
    const bool longHair = look == FaceLook::ByKey ? PortraitLooksFemale(id) : look == FaceLook::Woman;
    if (longHair) FillEllipse(p, w * 0.5, ht * 0.50, w * 0.27, ht * 0.33, hair);
    double faceW = w * (0.20 + ((h >> 21) % 4) * 0.01), faceH = ht * 0.26;
    FillEllipse(p, w * 0.5, ht * 0.45, faceW, faceH, skin);
    FillEllipse(p, w * 0.5, ht * 0.25, faceW * 1.05, ht * 0.11, hair);
    double eyeY = ht * 0.43, eyeDx = faceW * (0.38 + ((h >> 23) % 3) * 0.04);
    for (int s : {-1, 1}) {
        FillEllipse(p, w * 0.5 + s * eyeDx, eyeY, w * 0.035, ht * 0.022, kWhite);
        FillEllipse(p, w * 0.5 + s * eyeDx, eyeY, w * 0.018, ht * 0.02, Rgb(4, 4, 8));
        FillRect(p, static_cast<int32_t>(w * 0.5 + s * eyeDx - w * 0.04), static_cast<int32_t>(eyeY - ht * 0.05),
                 static_cast<int32_t>(w * 0.08), std::max<int32_t>(1, static_cast<int32_t>(ht * 0.012)), Scale(hair, 70));
    }
    FillRect(p, static_cast<int32_t>(w * 0.495), static_cast<int32_t>(ht * 0.46), std::max<int32_t>(1, static_cast<int32_t>(w * 0.01)),
             static_cast<int32_t>(ht * 0.07), Scale(skin, 75));
    // A woman's lips are red; a man's mouth is a thin line a shade darker than his skin, so that
    // no man seems to wear lipstick.
    bool smile = (h >> 25) & 1;
    const uint16_t mouth = longHair ? Rgb(22, 6, 6) : Scale(skin, 55);
    const double mouthH = ht * (smile ? 0.022 : 0.01) * (longHair ? 1.0 : 0.5);
    FillEllipse(p, w * 0.5, ht * (smile ? 0.58 : 0.575), w * 0.06, std::max(1.0, mouthH), mouth);
    if ((h >> 26) % 4 == 0) {   // glasses for some
        for (int s : {-1, 1})
            OutlineRect(p, static_cast<int32_t>(w * 0.5 + s * eyeDx - w * 0.055), static_cast<int32_t>(eyeY - ht * 0.035),
                        static_cast<int32_t>(w * 0.11), static_cast<int32_t>(ht * 0.07), 1, kInk);
    }
    if (!caption.empty() && p.height >= 24) {
        int32_t bw = std::min<int32_t>(p.width, MeasureTinyText(caption, 2) + 8), bh = std::min<int32_t>(p.height, 20);
        FillRect(p, (p.width - bw) / 2, p.height - bh - 2, bw, bh, Scale(cloth, 40));
        DrawCaptionInBox(p, (p.width - bw) / 2, p.height - bh - 2, bw, bh, caption, kWhite, kInk, 2);
    }
}

bool ParseNumber(const std::string& s, int32_t& out) {
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoi(s);
    return true;
}

// ---- Month day grid ----------------------------------------------------------------------------

// The days 1 to the caption's number, each in the middle of the part of its cell the picture
// shows; the ground stays see-through, so the chooser's own face shows around the numbers.
void DrawCalendar(Picture& p, const std::string& caption) {
    constexpr int32_t kCellW = 40, kCellH = 28, kFirstCell = -8;
    const int32_t days = std::clamp(static_cast<int32_t>(std::strtol(caption.c_str(), nullptr, 10)), 0, 31);
    for (int32_t d = 0; d < days; ++d) {
        const int32_t x = kFirstCell + kCellW * (d % 7), y = kFirstCell + kCellH * (d / 7);
        const std::string number = std::to_string(d + 1);
        // The top of the first row lies above the picture, so the number cannot stand in the very
        // middle; it sits a little low, and clear of the marker that rings the cell below it (the
        // marker is 2 pixels taller than a cell on each side).
        DrawOutlinedText(p, x + (kCellW - MeasureTinyText(number, 2)) / 2, y + 9, number, 2, kWhite, kInk);
    }
}

// ---- Flip cards ------------------------------------------------------------------------------------

// One numeral of a flip card. The card stands twice the picture's height: picture 0 is its upper
// half, 1 its lower half, 2 and 3 the upper half folding down onto the hinge (two thirds, then a
// third of its height) and 4 the lower half opening from the hinge (a third of its height). The
// ground around a folding half is the card's shadow, so each picture covers the one before it.
void DrawFlipCard(Picture& p, const PictureSpec& spec, int32_t id) {
    const int32_t place = id - spec.first;
    const int32_t numeral = place / 5 + (spec.variant == "1" ? 1 : 0);
    const int part = place % 5;
    const int32_t w = p.width, half = p.height;
    const uint16_t face = Rgb(5, 6, 8), edge = Rgb(12, 13, 16), shadow = Rgb(2, 2, 3);
    Picture card(w, 2 * half, face);
    OutlineRect(card, 0, 0, w, 2 * half, 1, edge);
    const std::string text = std::to_string(numeral);
    int size = 2 * half - 8;
    while (size > 8 && MeasureText(text, TextFace::Gothic, size) > w - 6) --size;
    DrawText(card, text, TextFace::Gothic, size, kWhite, (w - MeasureText(text, TextFace::Gothic, size)) / 2,
             half - size / 2 - size / 12);
    // The hinge across the middle.
    FillRect(card, 0, half - 1, w, 2, shadow);
    const bool lower = part == 1 || part == 4;
    const int32_t height = part == 2 ? half * 2 / 3 : (part == 3 || part == 4) ? half / 3 : half;
    FillRect(p, 0, 0, w, half, shadow);
    for (int32_t y = 0; y < height; ++y) {
        // Rows of the squashed half, taken evenly from the whole half; its hinge side stays put.
        const int32_t source = (lower ? half : 0) + y * half / height;
        const int32_t to = lower ? y : half - height + y;
        for (int32_t x = 0; x < w; ++x) p.At(x, to) = card.At(x, source);
    }
}

// ---- Silks ----------------------------------------------------------------------------------------

// A jacket seen from the front on an 80 x 80 layer: the body, two sleeves and a V collar. The
// editor recolours 7FFF with the owner's colours and leaves 7C1F out.
constexpr uint16_t kSilksPaint = 0x7FFF;
constexpr uint16_t kSilksClear = 0x7C1F;

struct SilksPoint {
    double x, y;
};

bool InPolygon(const SilksPoint* poly, int n, double x, double y) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside;
}

// A five-pointed star, point up.
bool InStar(double x, double y, double cx, double cy, double radius) {
    SilksPoint poly[10];
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? radius : radius * 0.42;
        poly[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    return InPolygon(poly, 10, x, y);
}

enum SilksRegion { kSilksOutside = 0, kSilksBody = 1, kSilksSleeve = 2, kSilksCollar = 3 };

int SilksRegionAt(double x, double y) {
    static const SilksPoint body[] = {{27, 12}, {53, 12}, {58, 24}, {58, 75}, {22, 75}, {22, 24}};
    static const SilksPoint collar[] = {{33, 12}, {47, 12}, {40, 23}};
    static const SilksPoint sleeve[] = {{28, 12}, {1, 53}, {14, 65}, {22, 40}};
    if (InPolygon(body, 6, x, y)) return InPolygon(collar, 3, x, y) ? kSilksCollar : kSilksBody;
    const double mx = x < 40 ? x : 80 - x;   // the sleeves mirror each other
    return InPolygon(sleeve, 4, mx, y) ? kSilksSleeve : kSilksOutside;
}

double Frac(double v) { return v - std::floor(v); }

// Body patterns 1-20 in body coordinates u (left to right) and v (collar to hem), both 0-1.
bool BodyPatternAt(int pattern, double x, double y) {
    const double u = (x - 22) / 36, v = (y - 12) / 63;
    switch (pattern) {
        case 1: return static_cast<int>(std::floor(u * 7)) % 2 == 1;                         // stripes
        case 2: return v > 0.42 && v < 0.62;                                                  // band
        case 3: return std::fabs(u - v) < 0.14;                                               // sash
        case 4: return std::fabs(u - v) < 0.1 || std::fabs(u + v - 1) < 0.1;                  // cross belts
        case 5: { const double w = v - 0.9 * std::fabs(u - 0.5); return w > 0.3 && w < 0.46; } // chevron
        case 6: return std::fabs(u - 0.5) / 0.32 + std::fabs(v - 0.5) / 0.3 < 1;            // diamond
        case 7: return static_cast<int>(std::floor(v * 7)) % 2 == 1;                         // hoops
        case 8: return (u < 0.5) == (v < 0.5);                                                // quarters
        case 9: return u >= 0.5;                                                               // halves
        case 10: return v < 0.24;                                                              // yoke
        case 11: {                                                                             // spots
            const double dx = std::fmod(x - 22, 9) - 4.5, dy = std::fmod(y - 12, 10) - 5;
            return dx * dx + dy * dy < 7;
        }
        case 12: return InStar(x, y, 40, 45, 15);                                             // star
        case 13: return std::fabs(u - 0.28) < 0.07 || std::fabs(u - 0.72) < 0.07;             // braces
        case 14: { const double dx = x - 40, dy = y - 44; return dx * dx + dy * dy < 110; }  // disc
        case 15: return v < 0.22 && (u < 0.34 || u > 0.66);                                   // epaulets
        case 16: return (static_cast<int>(std::floor(u * 5)) + static_cast<int>(std::floor(v * 7))) % 2 == 0;  // check
        case 17: return std::fabs(Frac(u * 3) - 0.5) + std::fabs(Frac(v * 4) - 0.5) < 0.3;   // harlequin
        case 18: return std::fabs(u - 0.5) < 0.1 || std::fabs(v - 0.42) < 0.08;               // cross
        case 19: return v < 0.75 - 1.5 * std::fabs(u - 0.5);                                  // triangle
        case 20: return u < 0.12 || u > 0.88 || v > 0.88;                                     // piping
        default: return false;
    }
}

// The sleeve's axis on the layer, shoulder to cuff, and its half width.
constexpr SilksPoint kSleeveShoulder{25, 24}, kSleeveCuff{7.5, 59};
constexpr double kSleeveHalfWidth = 8.5;

// Sleeve patterns 1-19 along the sleeve: t from shoulder (0) to cuff (1), s across it (-1 to 1).
bool SleevePatternAt(int pattern, double x, double y) {
    const double mx = x < 40 ? x : 80 - x;
    const SilksPoint a = kSleeveShoulder, b = kSleeveCuff;
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    const double px = mx - a.x, py = y - a.y;
    const double t = (px * dx + py * dy) / (len * len);
    const double s = (px * dy - py * dx) / (len * kSleeveHalfWidth);
    switch (pattern) {
        case 1: return std::fabs(s) < 0.28;                                                   // seam
        case 2: return s > 0;                                                                  // halved
        case 3: return t > 0.82;                                                               // cuffs
        case 4: return Frac((t + 0.25 * std::fabs(s)) * 4) < 0.4;                            // chevrons
        case 5: {                                                                              // spots
            const double ex = std::fmod(mx, 8) - 4, ey = std::fmod(y, 8) - 4;
            return ex * ex + ey * ey < 5;
        }
        case 6: return InStar(mx, y, a.x + dx * 0.55, a.y + dy * 0.55, 7);                  // star
        case 7: return static_cast<int>(std::floor(t * 7)) % 2 == 1;                         // hoops
        case 8: return (t > 0.36 && t < 0.46) || (t > 0.6 && t < 0.7);                      // two armlets
        case 9: return t > 0.48 && t < 0.62;                                                   // armlet
        case 10: return std::fabs(Frac(t * 4) - 0.5) * 2 + std::fabs(s) < 0.7;              // diamonds
        case 11: return Frac((s + 1) * 2) < 0.5;                                               // stripes
        case 12: return (static_cast<int>(std::floor(t * 6)) + static_cast<int>(std::floor((s + 1) * 1.5))) % 2 == 0;  // check
        case 13: return t > 0.5;                                                               // lower
        case 14: return t < 0.5;                                                               // upper
        case 15: return std::fabs(s - (std::fabs(Frac(t * 4) - 0.5) * 4 - 1) * 0.6) < 0.3;   // zigzag
        case 16: return std::fabs(s) < 1 - t;                                                  // tapering
        case 17: return std::fabs(std::fabs(Frac(t * 3) - 0.5) * 2 - std::fabs(s)) < 0.25;   // crosses
        case 18: return Frac(t * 3 + s * 0.6) < 0.35;                                         // diagonal stripes
        case 19: return t < 0.15 || t > 0.85;                                                  // tips
        default: return false;
    }
}

// What one layer holds at a pixel centre: its region, then its shape inside the region.
struct SilksLayerLook {
    bool body = false;     // a body pattern of the given number
    bool sleeve = false;   // a sleeve pattern of the given number
    int pattern = 0;       // 0: the whole region (the bases)
    bool jacket = false;   // the first base: body, collar and sleeves
};

bool SilksLayerCovers(const SilksLayerLook& look, int region, double x, double y) {
    if (look.jacket) return region != kSilksOutside;
    if (look.sleeve && look.pattern == 0) return region == kSilksSleeve;
    if (look.body) return region == kSilksBody && BodyPatternAt(look.pattern, x, y);
    if (look.sleeve) return region == kSilksSleeve && SleevePatternAt(look.pattern, x, y);
    return false;
}

bool ParseSilksLook(const std::string& variant, SilksLayerLook& look) {
    auto numbered = [&](const char* prefix, int maxValue, bool& flag) {
        const size_t n = std::strlen(prefix);
        if (variant.compare(0, n, prefix) != 0) return false;
        int32_t value = 0;
        if (!ParseNumber(variant.substr(n), value) || value < 1 || value > maxValue) return false;
        flag = true;
        look.pattern = value;
        return true;
    };
    if (variant == "jacket") {
        look.jacket = true;
        return true;
    }
    if (variant == "sleeves") {
        look.sleeve = true;
        return true;
    }
    return numbered("body", 20, look.body) || numbered("sleeve", 19, look.sleeve);
}

// One layer at any size (the editor's 80 x 80, the board's small cells): the covered area paints,
// the base layers carry an ink outline along their edges, everything else is left out.
void DrawSilksLayer(Picture& p, const SilksLayerLook& look, int32_t ox, int32_t oy, int32_t side, bool outlined) {
    auto covered = [&](int32_t i, int32_t j) {
        if (i < 0 || j < 0 || i >= side || j >= side) return false;
        const double x = (i + 0.5) * 80.0 / side, y = (j + 0.5) * 80.0 / side;
        return SilksLayerCovers(look, SilksRegionAt(x, y), x, y);
    };
    // Pattern layers stop short of the outline so that the jacket's edge stays drawn.
    auto onEdge = [&](int32_t i, int32_t j) {
        const double x = (i + 0.5) * 80.0 / side, y = (j + 0.5) * 80.0 / side;
        const double step = 80.0 / side;
        const int region = SilksRegionAt(x, y);
        for (const auto& d : {SilksPoint{-1, 0}, SilksPoint{1, 0}, SilksPoint{0, -1}, SilksPoint{0, 1}}) {
            const int other = SilksRegionAt(x + d.x * step, y + d.y * step);
            if (look.jacket ? (other == kSilksOutside || (other == kSilksCollar) != (region == kSilksCollar))
                            : other != region)
                return true;
        }
        return false;
    };
    for (int32_t j = 0; j < side; ++j) {
        for (int32_t i = 0; i < side; ++i) {
            if (!covered(i, j)) continue;
            const bool edge = onEdge(i, j);
            if (edge && !outlined) continue;
            Plot(p, ox + i, oy + j, edge ? kInk : kSilksPaint);
        }
    }
}

// The board's small picture of a body pattern: a pale jacket with the pattern in a dark colour.
void DrawSilksThumbnail(Picture& p, int32_t x, int32_t y, int32_t side, int pattern) {
    Picture layer(side, side, 0);
    DrawSilksLayer(layer, SilksLayerLook{false, false, 0, true}, 0, 0, side, true);
    if (pattern != 0) {
        SilksLayerLook look;
        look.body = true;
        look.pattern = pattern;
        Picture shape(side, side, 0);
        DrawSilksLayer(shape, look, 0, 0, side, false);
        for (int32_t j = 0; j < side; ++j)
            for (int32_t i = 0; i < side; ++i)
                if (shape.At(i, j) == kSilksPaint) layer.At(i, j) = Rgb(6, 10, 22);
    }
    for (int32_t j = 0; j < side; ++j) {
        for (int32_t i = 0; i < side; ++i) {
            const uint16_t c = layer.At(i, j);
            if (c != 0) Plot(p, x + i, y + j, c == kSilksPaint ? Rgb(28, 28, 27) : c);
        }
    }
}

// A sleeve pattern is too small to see on a whole jacket: the board shows the sleeve laid flat,
// shoulder on the left, cuff on the right.
void DrawSleeveSwatch(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, int pattern) {
    const double dx = kSleeveCuff.x - kSleeveShoulder.x, dy = kSleeveCuff.y - kSleeveShoulder.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const bool edge = i == 0 || j == 0 || i == w - 1 || j == h - 1;
            uint16_t c = Rgb(28, 28, 27);
            if (edge) {
                c = kInk;
            } else if (pattern != 0) {
                // Back from the flat sleeve to the layer: along the axis, then across it.
                const double t = (i + 0.5) / w, s = ((j + 0.5) / h) * 2 - 1;
                const double lx = kSleeveShoulder.x + dx * t + (dy / len) * s * kSleeveHalfWidth;
                const double ly = kSleeveShoulder.y + dy * t - (dx / len) * s * kSleeveHalfWidth;
                if (SleevePatternAt(pattern, lx, ly)) c = Rgb(6, 10, 22);
            }
            Plot(p, x + i, y + j, c);
        }
    }
}

void PasteButton(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& caption) {
    PictureSpec spec;
    spec.kind = PictureKind::Button;
    spec.where = caption;
    Picture button(w, h, 0);
    DrawButton(button, spec, caption);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            if (button.At(i, j) != 0) Plot(p, x + i, y + j, button.At(i, j));
}

// The editor's board (784 x 472): pattern cells with small jackets, colour swatches of the
// palette, the group titles and the accept and reset buttons, on a quiet ground.
void DrawSilksBoard(Picture& p) {
    static const uint16_t kPalette[13] = {0x739C, 0x7B5C, 0x7C00, 0x7FA3, 0x2340, 0x4B5E, 0x153D,
                                          0x51DC, 0x2890, 0x6154, 0x520A, 0x5294, 0x2529};
    const uint16_t ground = Rgb(6, 11, 12), alt = Rgb(7, 12, 13), tile = Rgb(10, 16, 17);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = ((x + y) / 12) % 2 ? alt : ground;
    OutlineRect(p, 0, 0, p.width, p.height, 2, Rgb(14, 20, 21));
    DrawEdgedText(p, Utf8Literal(u8"勝負服"), TextFace::Gothic, 16, kWhite, kInk, 24, 16);
    // Pattern and sleeve-pattern cells: a tile centred under the marker that covers the cell's top.
    for (int g = 0; g < 2; ++g) {
        const int32_t count = g == 0 ? 21 : 20, perRow = g == 0 ? 11 : 10, top = g == 0 ? 40 : 168;
        DrawEdgedText(p, Utf8Literal(g == 0 ? u8"胴の柄" : u8"袖の柄"), TextFace::Gothic, 12, kWhite, kInk, 278, top - 18);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = i < perRow ? 278 + 44 * i : 322 + 44 * (i - perRow);
            const int32_t y = i < perRow ? top : top + 48;
            FillRect(p, x + 12, y + 2, 32, 20, tile);
            OutlineRect(p, x + 12, y + 2, 32, 20, 1, Rgb(16, 22, 23));
            if (g == 0) {
                DrawSilksThumbnail(p, x + 18, y + 2, 20, i);
            } else {
                DrawSleeveSwatch(p, x + 14, y + 7, 28, 10, i);
            }
        }
    }
    // Colour groups: swatches of the palette.
    static const struct {
        int32_t x, y;
        const char8_t* title;
    } kGroups[4] = {{24, 296, u8"胴の柄の色"}, {24, 384, u8"袖の柄の色"}, {408, 296, u8"胴の色"}, {408, 384, u8"袖の色"}};
    for (const auto& group : kGroups) {
        DrawEdgedText(p, Utf8Literal(group.title), TextFace::Gothic, 12, kWhite, kInk, group.x < 100 ? 80 : group.x,
                      group.y - 22);
        for (int32_t i = 0; i < 13; ++i) {
            const int32_t x = i < 7 ? group.x + 52 * i : group.x + 52 * (i - 7);
            const int32_t y = i < 7 ? group.y : group.y + 24;
            FillRect(p, x + 12, y + 2, 32, 12, kPalette[i]);
            OutlineRect(p, x + 12, y + 2, 32, 12, 1, kInk);
        }
    }
    PasteButton(p, 672, 436, 44, 32, Utf8Literal(u8"決定"));
    PasteButton(p, 724, 436, 44, 32, Utf8Literal(u8"初期化"));
}

// The frame the silks are shown in: a pale ground under the 80 x 80 picture at (32, 44).
void DrawSilksFrame(Picture& p) {
    const uint16_t wood = Rgb(17, 12, 7);
    FillRect(p, 0, 0, p.width, p.height, wood);
    OutlineRect(p, 0, 0, p.width, p.height, 2, Rgb(24, 18, 11));
    OutlineRect(p, 2, 2, p.width - 4, p.height - 4, 1, Rgb(10, 7, 4));
    for (int32_t y = 8; y < p.height - 8; ++y) {
        const uint16_t row = Mix(Rgb(24, 27, 30), Rgb(19, 25, 19), (y - 8) * 100 / std::max(1, p.height - 17));
        FillRect(p, 8, y, p.width - 16, 1, row);
    }
    DrawEdgedText(p, Utf8Literal(u8"勝負服"), TextFace::Gothic, 12, kWhite, kInk, 12, 12);
}

void DrawSilks(Picture& p, const PictureSpec& spec) {
    if (spec.variant == "board") {
        DrawSilksBoard(p);
        return;
    }
    if (spec.variant == "frame") {
        DrawSilksFrame(p);
        return;
    }
    SilksLayerLook look;
    if (!ParseSilksLook(spec.variant, look)) return;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = kSilksClear;
    DrawSilksLayer(p, look, 0, 0, std::min(p.width, p.height), look.jacket || (look.sleeve && look.pattern == 0));
}


bool ParseKind(const std::string& word, PictureKind& kind, std::string& variant) {
    static const std::pair<const char*, PictureKind> kKinds[] = {
        {"button", PictureKind::Button},     {"frame", PictureKind::Frame},   {"tile", PictureKind::Tile},
        {"portrait", PictureKind::Portrait}, {"background", PictureKind::Background},
        {"panel", PictureKind::Panel},       {"icon", PictureKind::Icon},     {"mark", PictureKind::Mark},
        {"shade", PictureKind::Shade},
        {"label", PictureKind::Label},       {"horse", PictureKind::Horse},   {"placeholder", PictureKind::Placeholder},
        {"patch", PictureKind::Patch},       {"payouts", PictureKind::PayoutTable},
        {"coursemap", PictureKind::CourseMap},
        {"calendar", PictureKind::Calendar},
        {"townmap", PictureKind::TownMap},   {"townpin", PictureKind::TownPin},
        {"ranchplan", PictureKind::RanchPlan},
        {"silks", PictureKind::Silks},
        {"scene", PictureKind::Scene},       {"ranch", PictureKind::Ranch},
        {"plate", PictureKind::Plate},       {"picframe", PictureKind::PictureFrame}, {"lotstand", PictureKind::LotStand},
        {"pedigree", PictureKind::Pedigree}, {"rankgraph", PictureKind::RankGraph},
        {"historygraph", PictureKind::HistoryGraph},
        {"walker", PictureKind::Walker},     {"ending", PictureKind::Ending},
        {"racescene", PictureKind::RaceScene},   {"resultboard", PictureKind::ResultBoard},
        {"resultsboard", PictureKind::ResultsBoard}, {"boarddigit", PictureKind::BoardDigit},
        {"boardlamp", PictureKind::BoardLamp},   {"boardsign", PictureKind::BoardSign},
        {"boardlink", PictureKind::BoardLink},   {"racetab", PictureKind::RaceTab},
        {"tabpanel", PictureKind::TabPanel},     {"headerplate", PictureKind::HeaderPlate},
        {"coursename", PictureKind::CourseName},
        {"betsheet", PictureKind::BetSheet},        {"ordersframe", PictureKind::OrdersFrame},
        {"flipcard", PictureKind::FlipCard},       {"oddsframe", PictureKind::OddsFrame},
        {"guestbox", PictureKind::GuestBox},       {"advert", PictureKind::Advert},
        {"numberbox", PictureKind::NumberBox},
        {"gaugecell", PictureKind::GaugeCell},
        {"trophy", PictureKind::Trophy},
        {"sirelink", PictureKind::SireLink},
        {"raceitem", PictureKind::RaceItem},
        {"optionpalette", PictureKind::OptionPalette},
        {"compactrace", PictureKind::CompactRace},
    };
    size_t slash = word.find('/');
    std::string name = word.substr(0, slash);
    variant = slash == std::string::npos ? "" : word.substr(slash + 1);
    for (const auto& k : kKinds) {
        if (name == k.first) {
            kind = k.second;
            return true;
        }
    }
    return false;
}

const std::set<std::string>& KnownStores() {
    static const std::set<std::string> stores = {
        "pack",     "portrait", "RZQDATA6", "RZQDATAZ", "RZQDATAK", "RZQDATAL", "RZQDATAM",
        "RZQDATAN", "RZQDATAO", "RZQDATAP", "RZQDATAQ", "RZQDATAR", "RZQDATAS", "RZQDATAT", "RZQDATAY",
    };
    return stores;
}

std::vector<std::string> SplitCaptions(const std::string& caption) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = caption.find('|', start);
        parts.push_back(caption.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

}  // namespace

namespace {
std::vector<std::string> g_RacecourseNames;
}  // namespace

void SetRacecourseNames(std::vector<std::string> names) { g_RacecourseNames = std::move(names); }

const std::string& GetRacecourseName(uint32_t id) {
    static const std::string kNone;
    return id < g_RacecourseNames.size() ? g_RacecourseNames[id] : kNone;
}

int32_t MeasureTinyText(const std::string& text, int scale) {
    if (text.empty()) return 0;
    return static_cast<int32_t>(text.size()) * 6 * scale - scale;
}

int32_t DrawTinyText(Picture& p, int32_t x, int32_t y, const std::string& text, int scale, uint16_t colour) {
    return DrawTinyTextNarrow(p, x, y, text, scale, scale, colour);
}

int32_t DrawTinyTextNarrow(Picture& p, int32_t x, int32_t y, const std::string& text, int scale, int across,
                           uint16_t colour) {
    NoteDrawnText(text);
    int32_t start = x;
    for (unsigned char ch : text) {
        for (int col = 0; col < 5; ++col) {
            uint8_t bits = ch >= 0x20 && ch < 0x7F ? kFont5x7[ch - 0x20][col] : 0x7F;
            if (ch >= 0x80 && col != 0 && col != 4) bits = 0x41;   // an unknown byte shows as a box
            for (int row = 0; row < 7; ++row) {
                if (bits & (1 << row)) FillRect(p, x + col * across, y + row * scale, across, scale, colour);
            }
        }
        x += 6 * across;
    }
    NoteTextArea(p, start, y, x - start - across, 7 * scale, text);
    return x - start;
}

std::string CaptionFor(const PictureSpec& spec, int32_t id) {
    std::string caption = spec.caption;
    if (caption.find('|') != std::string::npos) {
        std::vector<std::string> parts = SplitCaptions(caption);
        size_t i = static_cast<size_t>(id - spec.first);
        caption = i < parts.size() ? parts[i] : "";
    }
    std::string out;
    for (size_t i = 0; i < caption.size();) {
        if (caption[i] == '{') {
            size_t close = caption.find('}', i);
            if (close != std::string::npos) {
                std::string token = caption.substr(i + 1, close - i - 1);
                int64_t value = 0;
                bool ok = true;
                if (token == "id") {
                    value = id;
                } else if (!token.empty() && token[0] == 'n') {
                    value = id - spec.first;
                    if (token.size() > 2 && (token[1] == '+' || token[1] == '-')) {
                        int32_t k = 0;
                        ok = ParseNumber(token.substr(2), k);
                        value += token[1] == '+' ? k : -k;
                    } else if (token.size() != 1) {
                        ok = false;
                    }
                } else {
                    ok = false;
                }
                if (ok) {
                    out += std::to_string(value);
                    i = close + 1;
                    continue;
                }
            }
        }
        out += caption[i++];
    }
    return out;
}

bool ParsePictureDescription(const std::string& text, const std::string& fileName, std::vector<PictureSpec>& specs,
                             std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string where = fileName + ":" + std::to_string(number);
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
        std::istringstream words(line);
        std::string store, ids, size, kind;
        if (!(words >> store)) continue;
        if (!(words >> ids >> size >> kind)) {
            error = where + ": expected STORE IDS WIDTHxHEIGHT KIND [CAPTION]";
            return false;
        }
        PictureSpec spec;
        spec.where = where;
        spec.store = store;
        if (!KnownStores().count(store)) {
            error = where + ": unknown store '" + store + "'";
            return false;
        }
        size_t dash = ids.find('-');
        if (!ParseNumber(ids.substr(0, dash), spec.first) ||
            !ParseNumber(dash == std::string::npos ? ids : ids.substr(dash + 1), spec.last) || spec.last < spec.first) {
            error = where + ": bad ids '" + ids + "'";
            return false;
        }
        size_t x = size.find('x');
        if (x == std::string::npos || !ParseNumber(size.substr(0, x), spec.width) ||
            !ParseNumber(size.substr(x + 1), spec.height) || spec.width < 1 || spec.height < 1 || spec.width > 2048 ||
            spec.height > 2048) {
            error = where + ": bad size '" + size + "'";
            return false;
        }
        if (!ParseKind(kind, spec.kind, spec.variant)) {
            error = where + ": unknown kind '" + kind + "'";
            return false;
        }
        if (spec.kind == PictureKind::Scene && !IsKnownScene(spec.variant)) {
            error = where + ": unknown scene '" + spec.variant + "'";
            return false;
        }
        // A screen a player looks at full size shows a place, not a tinted pattern with its name.
        if (spec.kind == PictureKind::Background && spec.width == kFullScreenWidth && spec.height == kFullScreenHeight) {
            error = where + ": a full-screen picture is drawn as a scene, not as a pattern or a caption card";
            return false;
        }
        if (spec.kind == PictureKind::Ending && !IsKnownEndingPicture(spec.variant)) {
            error = where + ": unknown ending picture '" + spec.variant + "'";
            return false;
        }
        if (spec.kind == PictureKind::CompactRace && !IsKnownCompactRacePicture(spec.variant)) {
            error = where + ": unknown compact race picture '" + spec.variant + "'";
            return false;
        }
        if (spec.kind == PictureKind::Ranch && !IsKnownRanchPart(spec.variant)) {
            error = where + ": unknown ranch part '" + spec.variant + "'";
            return false;
        }
        std::getline(words >> std::ws, spec.caption);
        if (spec.caption.find('|') != std::string::npos &&
            SplitCaptions(spec.caption).size() != static_cast<size_t>(spec.last - spec.first + 1)) {
            error = where + ": the '|' list needs one caption per id";
            return false;
        }
        if (store == "pack" && spec.last > 6394) {
            error = where + ": pack ids run from 0 to 6394";
            return false;
        }
        if (store == "portrait" && (spec.width != 240 || spec.height != 240)) {
            error = where + ": portraits are 240x240";
            return false;
        }
        // Sides up to 2048 keep every row within one strip of the program's strip buffer.
        specs.push_back(std::move(spec));
    }
    return true;
}

bool LoadPictureDescription(const std::string& folder, std::vector<PictureSpec>& specs, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.path().extension() == ".txt") files.push_back(e.path());
    }
    if (ec) {
        error = "cannot read " + folder;
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            error = "cannot read " + f.string();
            return false;
        }
        if (!ParsePictureDescription(text.str(), f.filename().string(), specs, error)) return false;
    }
    return true;
}

std::string FindStandInCaption(const PictureSpec& spec) {
    switch (spec.kind) {
    case PictureKind::Frame: case PictureKind::Tile: case PictureKind::Mark: case PictureKind::Shade:
    case PictureKind::Patch: case PictureKind::PayoutTable: case PictureKind::RanchPlan: case PictureKind::Scene:
    case PictureKind::Ranch: case PictureKind::Silks: case PictureKind::PictureFrame: case PictureKind::Pedigree:
    case PictureKind::LotStand:
    case PictureKind::RankGraph: case PictureKind::HistoryGraph: case PictureKind::Walker: case PictureKind::FlipCard:
    case PictureKind::GaugeCell: case PictureKind::RaceItem:
        return "";
    default: break;
    }
    if (spec.caption.find("{id}") != std::string::npos) return spec.caption;
    const bool titled = spec.kind == PictureKind::Background || spec.kind == PictureKind::Panel ||
                        spec.kind == PictureKind::Portrait;
    for (int32_t id = spec.first; id <= spec.last; ++id) {
        const std::string caption = CaptionFor(spec, id);
        // The places of placed texts and fields ("@x,y[,size]", "=x,y,w,h", "+x,y,w,h") and a
        // plate's tab ("tabJ,H") are not captions.
        std::string text, title;
        bool inTitle = true;
        for (size_t i = 0; i < caption.size();) {
            const bool start = i == 0 || caption[i - 1] == ' ';
            const bool tab = spec.kind == PictureKind::Plate && caption.compare(i, 3, "tab") == 0 &&
                             i + 3 < caption.size() && std::isdigit(static_cast<unsigned char>(caption[i + 3]));
            if (start && (caption[i] == '@' || caption[i] == '=' || caption[i] == '+' || tab)) {
                inTitle = false;
                while (i < caption.size() && caption[i] != ' ') ++i;
                continue;
            }
            if (inTitle) title += caption[i];
            text += caption[i++];
        }
        for (char c : text)
            if (std::isalpha(static_cast<unsigned char>(c))) return caption;
        const size_t digits = static_cast<size_t>(
            std::count_if(title.begin(), title.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
        const size_t blanks = static_cast<size_t>(std::count(title.begin(), title.end(), ' '));
        if (titled && digits > 0 && digits + blanks == title.size()) return caption;
    }
    return "";
}

// A part "face<X>w<W>" of a variant ("button/hover-face16w48"): the picture is drawn W wide at
// column X and the columns round it stay clear, so that a tab keeps clear of a neighbour drawn
// over its place. Returns false when the variant has none.
bool SplitFace(const std::string& variant, int32_t& x, int32_t& w, std::string& rest) {
    size_t start = 0;
    while (start <= variant.size()) {
        const size_t end = std::min(variant.find('-', start), variant.size());
        const std::string part = variant.substr(start, end - start);
        const size_t mid = part.find('w');
        if (part.rfind("face", 0) == 0 && mid != std::string::npos && ParseNumber(part.substr(4, mid - 4), x) &&
            ParseNumber(part.substr(mid + 1), w)) {
            // The other parts as they stand, one dash between each two.
            rest = variant.substr(0, start == 0 ? 0 : start - 1);
            if (end < variant.size()) rest += variant.substr(start == 0 ? end + 1 : end);
            return true;
        }
        start = end + 1;
    }
    return false;
}

Picture GeneratePicture(const PictureSpec& spec, int32_t id, std::vector<TextArea>* textAreas) {
    int32_t faceX = 0, faceW = 0;
    PictureSpec face = spec;
    if (SplitFace(spec.variant, faceX, faceW, face.variant) && faceW > 0 && faceX >= 0 && faceX + faceW <= spec.width) {
        face.width = faceW;
        std::vector<TextArea> areas;
        const Picture inner = GeneratePicture(face, id, textAreas ? &areas : nullptr);
        Picture p(spec.width, spec.height, 0);
        for (int32_t y = 0; y < spec.height; ++y)
            for (int32_t x = 0; x < faceW; ++x) p.At(faceX + x, y) = inner.At(x, y);
        if (textAreas)
            for (TextArea a : areas) {
                a.x += faceX;
                textAreas->push_back(a);
            }
        return p;
    }
    DrawingPicture drawing(spec.where + " " + spec.store + " " + std::to_string(id),
                           spec.store == "pack" && id >= kShineLetterFirst && id <= kShineLetterLast);
    Picture p(spec.width, spec.height, 0);
    if (textAreas) drawing.Collect(p);
    std::string caption = CaptionFor(spec, id);
    switch (spec.kind) {
    case PictureKind::Button: DrawButton(p, spec, caption, id); break;
    case PictureKind::Frame: DrawFramePiece(p, spec, caption); break;
    case PictureKind::Tile: DrawTile(p, spec, caption); break;
    case PictureKind::Portrait: {
        // "portrait/outfitsN": each N keys of the run are one person in N outfits (a secretary's
        // seasonal pictures), so she looks the same whichever of them the day picks.
        int32_t person = id;
        if (spec.variant.rfind("outfits", 0) == 0) {
            const int32_t n = std::max(1, static_cast<int32_t>(std::strtol(spec.variant.c_str() + 7, nullptr, 10)));
            person = spec.first + (id - spec.first) / n * n;
        }
        // "portrait/ofK": the person of portrait key K, in that key's outfit (a secretary on the
        // choice screen looks as she will in her talks).
        int32_t outfit = id;
        if (spec.variant.rfind("of", 0) == 0) person = outfit = static_cast<int32_t>(std::strtol(spec.variant.c_str() + 2, nullptr, 10));
        // "portrait/man", "portrait/woman" (also after the above: "outfits16-woman"): a face of a
        // fixed person that must look as he or she is.
        auto endsWith = [&](const char* end) {
            const std::string e = end;
            return spec.variant == e.substr(1) ||
                   (spec.variant.size() > e.size() && spec.variant.compare(spec.variant.size() - e.size(), e.size(), e) == 0);
        };
        const FaceLook look = endsWith("-man") ? FaceLook::Man : endsWith("-woman") ? FaceLook::Woman : FaceLook::ByKey;
        DrawFace(p, person, caption, outfit, look);
        break;
    }
    case PictureKind::Background: DrawBackgroundAndTexts(p, spec, caption); break;
    case PictureKind::Panel: DrawPanel(p, spec, caption); break;
    case PictureKind::Icon: DrawIcon(p, spec, caption); break;
    case PictureKind::Mark: DrawMark(p, spec); break;
    case PictureKind::Shade: DrawShade(p, spec); break;
    case PictureKind::Label:
        if (spec.store == "pack" && id >= kShineAsciiFirst && id <= kShineKanaLast)
            DrawShineGlyph(p, caption);
        else
            DrawLabel(p, spec, caption);
        break;
    case PictureKind::Horse: DrawHorse(p, spec, caption, id); break;
    case PictureKind::Patch: DrawPatch(p, spec); break;
    case PictureKind::Calendar: DrawCalendar(p, caption); break;
    case PictureKind::PayoutTable: DrawPayoutTable(p); break;
    case PictureKind::CourseMap: DrawRacecourseMap(p, spec.variant, spec.caption); break;
    case PictureKind::TownMap: DrawTownMap(p, caption); break;
    case PictureKind::TownPin: DrawTownPin(p, caption); break;
    case PictureKind::RanchPlan: DrawRanchPlan(p, id - spec.first); break;
    case PictureKind::Silks: DrawSilks(p, spec); break;
    case PictureKind::Scene:
        if (!DrawScene(p, spec.variant)) DrawBackground(p, spec, caption);
        break;
    case PictureKind::Ranch: DrawRanchPart(p, spec.variant, id, id - spec.first); break;
    case PictureKind::Plate: DrawPlate(p, spec.variant, caption); break;
    case PictureKind::PictureFrame: DrawPictureFrameRing(p); break;
    case PictureKind::LotStand: DrawLotStand(p, static_cast<int32_t>(std::strtol(spec.variant.c_str(), nullptr, 10))); break;
    case PictureKind::Pedigree: DrawPedigreeSheet(p, spec.variant); break;
    case PictureKind::RankGraph:
        if (spec.variant.empty())
            DrawRankGraphSheet(p);
        else
            DrawPersonRankSheet(p, spec.variant);
        break;
    case PictureKind::HistoryGraph: DrawHistoryGraphSheet(p); break;
    case PictureKind::Walker: DrawWalker(p, spec.variant, id - spec.first); break;
    case PictureKind::Ending: DrawEndingPicture(p, spec.variant, caption); break;
    case PictureKind::RaceScene: {
        const int32_t n = id - spec.first;
        if (spec.variant == "backdrop")
            DrawRaceDayBackdropScene(p, n);
        else if (spec.variant == "intro")
            DrawRaceIntroScene(p, id);
        else if (spec.variant == "paddock")
            DrawPaddockScene(p, n % 5, n >= 5);
        else if (spec.variant == "talk")
            DrawRunnersTalkScene(p);
        else
            DrawRacecourseScene(p, n % 5, n >= 5);
        break;
    }
    case PictureKind::ResultBoard: DrawResultBoard(p); break;
    case PictureKind::ResultsBoard: DrawResultsBoard(p); break;
    case PictureKind::BoardDigit: DrawBoardDigits(p, caption); break;
    case PictureKind::BoardLamp: DrawBoardLamp(p, spec.variant); break;
    case PictureKind::BoardSign: DrawBoardSign(p, spec.variant, caption); break;
    case PictureKind::BoardLink: DrawBoardLink(p, spec.variant); break;
    case PictureKind::RaceTab: DrawRaceTab(p, spec.variant, id - spec.first, spec.caption); break;
    case PictureKind::TabPanel: DrawTabPanel(p, caption); break;
    case PictureKind::HeaderPlate: DrawHeaderPlate(p); break;
    case PictureKind::CourseName: DrawCourseName(p, caption); break;
    case PictureKind::BetSheet: DrawBetSheet(p, spec.variant, caption); break;
    case PictureKind::OrdersFrame: DrawOrdersFrame(p, spec.variant); break;
    case PictureKind::FlipCard: DrawFlipCard(p, spec, id); break;
    case PictureKind::GaugeCell: {
        // Cell s of the gauge (the run's fifth part) filled by k + 1 quarters, left to right.
        const int32_t n = id - spec.first, s = n / 4, k = n % 4;
        static const uint16_t kWarmth[5] = {Rgb(8, 16, 28), Rgb(8, 24, 20), Rgb(20, 26, 6), Rgb(28, 20, 4), Rgb(28, 8, 6)};
        const uint16_t c = kWarmth[std::min(s, 4)];
        const int32_t w = (p.width - 2) * (k + 1) / 4;
        FillRect(p, 1, 2, w, p.height - 4, c);
        OutlineRect(p, 1, 2, w, p.height - 4, 1, Rgb(4, 4, 6));
        break;
    }
    case PictureKind::Trophy: DrawTrophyPicture(p, spec.variant, caption); break;
    case PictureKind::SireLink: DrawSireLineLink(p, id - spec.first + 1); break;
    case PictureKind::RaceItem: DrawRaceItem(p, spec.variant); break;
    case PictureKind::OptionPalette: DrawRaceOptionPalette(p, spec.caption); break;
    case PictureKind::OddsFrame: DrawOddsViewportFrame(p); break;
    case PictureKind::CompactRace: DrawCompactRacePicture(p, spec.variant, caption, id - spec.first); break;
    case PictureKind::GuestBox: DrawGuestBox(p, caption); break;
    case PictureKind::Advert: DrawAdvertisement(p, caption); break;
    case PictureKind::NumberBox: DrawNumberBox(p, caption); break;
    case PictureKind::Placeholder: {
        FillRect(p, 0, 0, p.width, p.height, Rgb(20, 6, 20));
        OutlineRect(p, 0, 0, p.width, p.height, 1, Rgb(31, 16, 31));
        DrawCaptionInBox(p, 0, 0, p.width, p.height, caption, kWhite, kInk, 2);
        break;
    }
    }
    if (textAreas) *textAreas = drawing.Areas();
    return p;
}

Picture GeneratePlaceholder(int32_t id) {
    std::string digits = std::to_string(id);
    int32_t w = static_cast<int32_t>(digits.size()) * 4 + 3;
    Picture p(w, 9, Rgb(20, 6, 20));
    // As wide as the id's digits once were, so sizes stay what the program has always read, but
    // plain: no picture shows its own number.
    OutlineRect(p, 0, 0, w, 9, 1, Rgb(31, 16, 31));
    return p;
}

}  // namespace picture_tool

namespace tools {

namespace {

namespace fs = std::filesystem;
using picture_tool::KeyedPicture;
using picture_tool::Picture;
using picture_tool::PictureSpec;

struct PackRange {
    const char* file;
    int32_t first, last;
};
constexpr PackRange kPacks[] = {
    {"RZQDATA7.RZQ", 0, 732},     {"RZQDATAW.RZQ", 733, 2007},  {"RZQDATAF.RZQ", 2008, 3225},
    {"RZQDATAI.RZQ", 3226, 4487}, {"RZQDATAJ.RZQ", 4488, 5770}, {"RZQDATAB.RZQ", 5771, 6394},
};
const char* const kKeyedStores[] = {"RZQDATA6", "RZQDATAZ", "RZQDATAK", "RZQDATAL", "RZQDATAM",
                                    "RZQDATAN", "RZQDATAO", "RZQDATAP", "RZQDATAQ", "RZQDATAR",
                                    "RZQDATAS", "RZQDATAT", "RZQDATAY"};
// The two strip archives of the portraits, split at kFirstStripArchiveKeys.
const char* const kStripArchives[] = {"RZQDATA8.RZQ", "RZQDATA9.RZQ"};

std::string JoinPath(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

bool WriteArchiveFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.empty()) return false;   // the builder said why
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) error = "cannot write " + path;
    return static_cast<bool>(f);
}

}  // namespace

std::vector<std::string> PictureFileNames() {
    std::vector<std::string> names;
    for (const PackRange& r : kPacks) names.push_back(r.file);
    for (const char* strip : kStripArchives) names.push_back(strip);
    for (const char* store : kKeyedStores) names.push_back(std::string(store) + ".RZQ");
    names.push_back(kPictureTextAreasFile);
    return names;
}

bool WritePictureFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error) {
    std::string folder = fs::is_directory(fs::path(sourceFolder) / "pictures") ? JoinPath(sourceFolder, "pictures")
                                                                                 : sourceFolder;
    std::vector<PictureSpec> specs;
    if (!picture_tool::LoadPictureDescription(folder, specs, error)) return false;
    // The racecourses' names letter the maps and the results board; the race data lies beside
    // the pictures' description.
    for (const fs::path& races : {fs::path(sourceFolder) / "races", fs::path(folder) / ".." / "races"}) {
        std::ifstream in(races / "racecourses.txt");
        if (!in) continue;
        std::vector<std::string> names;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const size_t bar = line.find('|'), next = line.find('|', bar + 1);
            if (bar == std::string::npos || next == std::string::npos) continue;
            const size_t id = static_cast<size_t>(std::strtoul(line.c_str(), nullptr, 10));
            if (id >= 256) continue;
            if (names.size() <= id) names.resize(id + 1);
            names[id] = line.substr(bar + 1, next - bar - 1);
        }
        picture_tool::SetRacecourseNames(std::move(names));
        break;
    }

    // Every id or key is described once; a second line for it is a mistake in the description.
    std::map<std::string, std::map<int32_t, const PictureSpec*>> byStore;
    for (const PictureSpec& s : specs) {
        auto& ids = byStore[s.store];
        for (int32_t id = s.first; id <= s.last; ++id) {
            auto [it, fresh] = ids.emplace(id, &s);
            if (!fresh) {
                error = s.where + ": " + s.store + " " + std::to_string(id) + " is already described at " +
                        it->second->where;
                return false;
            }
        }
    }

    for (const char* store : {"pack", "portrait", "RZQDATA6", "RZQDATAZ", "RZQDATAK", "RZQDATAL", "RZQDATAM",
                              "RZQDATAN", "RZQDATAO", "RZQDATAP", "RZQDATAQ", "RZQDATAR", "RZQDATAS", "RZQDATAT",
                              "RZQDATAY"}) {
        byStore[store];   // every store present before the writers start reading the map
    }

    std::vector<std::future<bool>> jobs;
    std::vector<std::string> errors(32);
    size_t job = 0;
    auto launch = [&](auto fn) {
        size_t slot = job++;
        jobs.push_back(std::async(std::launch::async, [fn, slot, &errors]() { return fn(errors[slot]); }));
    };

    // Where each picture prints words (the layout check measures them against their own ground):
    // "STORE ID", then a tab and "x y w h words" for each area, in the pictures' coordinates.
    std::mutex textAreasLock;
    std::map<std::pair<std::string, int32_t>, std::vector<picture_tool::TextArea>> textAreas;
    auto generate = [&textAreasLock, &textAreas](const PictureSpec& spec, int32_t id) {
        std::vector<picture_tool::TextArea> areas;
        Picture picture = picture_tool::GeneratePicture(spec, id, &areas);
        if (!areas.empty()) {
            const std::lock_guard<std::mutex> guard(textAreasLock);
            textAreas[{spec.store, id}] = std::move(areas);
        }
        return picture;
    };

    const auto& packIds = byStore["pack"];
    for (const PackRange& r : kPacks) {
        launch([r, &packIds, &outFolder, &generate](std::string& err) {
            std::vector<Picture> pictures;
            for (int32_t id = r.first; id <= r.last; ++id) {
                auto it = packIds.find(id);
                pictures.push_back(it != packIds.end() ? generate(*it->second, id) : picture_tool::GeneratePlaceholder(id));
            }
            return picture_tool::WritePicturePack(JoinPath(outFolder, r.file), pictures, err);
        });
    }

    // Portraits: every key up to the highest described one exists, so that the first archive's
    // last key is always kFirstStripArchiveKeys - 1 once there are that many.
    const auto& portraitIds = byStore["portrait"];
    int32_t maxPortrait = portraitIds.empty() ? -1 : portraitIds.rbegin()->first;
    for (int part = 0; part < 2; ++part) {
        launch([part, maxPortrait, &portraitIds, &outFolder](std::string& err) {
            int32_t from = part == 0 ? 0 : picture_tool::kFirstStripArchiveKeys;
            int32_t to = part == 0 ? std::min(maxPortrait, picture_tool::kFirstStripArchiveKeys - 1) : maxPortrait;
            size_t count = to >= from ? static_cast<size_t>(to - from + 1) : 0;
            auto make = [&](size_t i) {
                int32_t key = from + static_cast<int32_t>(i);
                auto it = portraitIds.find(key);
                PictureSpec face;
                face.width = face.height = 240;
                face.kind = picture_tool::PictureKind::Portrait;
                face.first = face.last = key;
                const PictureSpec& spec = it != portraitIds.end() ? *it->second : face;
                return KeyedPicture{static_cast<uint32_t>(i), picture_tool::GeneratePicture(spec, key), 0};
            };
            return WriteArchiveFile(JoinPath(outFolder, kStripArchives[part]),
                                    picture_tool::BuildKeyedArchiveFast(count, make, err), err);
        });
    }

    for (const char* store : kKeyedStores) {
        const auto& keys = byStore[store];
        launch([store, &keys, &outFolder, &generate](std::string& err) {
            std::vector<std::pair<int32_t, const PictureSpec*>> list(keys.begin(), keys.end());
            auto make = [&](size_t i) {
                return KeyedPicture{static_cast<uint32_t>(list[i].first), generate(*list[i].second, list[i].first), 0};
            };
            return WriteArchiveFile(JoinPath(outFolder, std::string(store) + ".RZQ"),
                                    picture_tool::BuildKeyedArchiveFast(list.size(), make, err), err);
        });
    }

    bool ok = true;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].get() && ok) {
            ok = false;
            error = errors[i];
        }
    }
    if (!ok) return false;
    std::string table;
    for (const auto& [picture, areas] : textAreas) {
        table += picture.first + " " + std::to_string(picture.second);
        for (const picture_tool::TextArea& a : areas) {
            std::string words = a.text;
            std::replace_if(words.begin(), words.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
            table += "\t" + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.w) + " " +
                     std::to_string(a.h) + " " + words;
        }
        table += "\n";
    }
    if (WriteWholeFile(JoinPath(outFolder, kPictureTextAreasFile), table.data(), table.size())) return true;
    error = "cannot write " + JoinPath(outFolder, kPictureTextAreasFile);
    return false;
}

}  // namespace tools
