// The layout check's look at a text's face: its contrast against what lies behind it (and the
// texts of the windows below that show through its ground), the windows whose own words and
// pictures mix with what lies below them, the characters its font has no glyph for, and
// half-width characters in a Japanese line.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/display.h"
#include "framework/geometry.h"
#include "framework/layout_check_look.h"
#include "framework/layout_check_records.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "platform/sjis.h"

namespace layout_check {

namespace {

// A picture of a see-through window with fewer of its shown pixels mixed (counted on every other
// row and column) is a speck, not a picture mixed with what lies below.
constexpr int32_t kLeastMixedPicture = 16;

// Calls f(glyph, x, y) for every pixel touching the glyph's strokes that is not ink itself (image
// coordinates, one pixel round the cell included).
template <typename F>
void ForEachRing(const TextRun& run, F&& f) {
    for (const Glyph& g : run.glyphs) {
        if (g.ink.IsEmpty()) continue;
        auto wide = [&](int32_t r) { return static_cast<uint64_t>(Row(run, g, r)) << 1; };   // bit c + 1: column c
        for (int32_t r = g.ink.y - g.cell.y - 1; r <= g.ink.y - g.cell.y + g.ink.h; ++r) {
            uint64_t near = wide(r - 1) | wide(r) | wide(r + 1);
            near |= near << 1 | near >> 1;
            for (uint64_t m = near & ~wide(r); m; m &= m - 1) f(g, g.cell.x + std::countr_zero(m) - 1, g.cell.y + r);
        }
    }
}


// The texts of the windows below whose strokes show through the ground of the run's window
// within the run's cells so strongly that the run's text (of luminance `text`) keeps less than
// the least contrast against them there. Strokes that show only faintly (a band that keeps
// most of its own colour) leave the text readable and are not reported.
void CheckShowThrough(const Look& look, int index, const TextRun& run, double text, const RunReport& report) {
    const ComposedWindow& cw = look.At(index);
    const Rect cells = IntersectRects(OffsetRect(run.ink, Point{cw.abs.x, cw.abs.y}), cw.visible);
    for (int j = 0; j < index; ++j) {
        const ComposedWindow& below = look.windows[static_cast<size_t>(j)];
        const auto it = look.s.logs.find(below.widget);
        if (it == look.s.logs.end() || !Overlap(below.visible, cells)) continue;
        std::vector<int> above;
        for (size_t k = static_cast<size_t>(j) + 1; k < look.windows.size(); ++k)
            if (HasPixels(*look.windows[k].widget) && Overlap(look.windows[k].visible, cells)) above.push_back(static_cast<int>(k));
        for (const TextRun& other : it->second.runs) {
            const Rect ink = OffsetRect(other.ink, Point{below.abs.x, below.abs.y});
            if (other.ink.IsEmpty() || !Overlap(ink, cells)) continue;
            int32_t through = 0;
            ForEachInk(other, [&](const Glyph& g, int32_t x, int32_t y) {
                const int32_t sx = below.abs.x + x, sy = below.abs.y + y;
                if (!InRect(sx, sy, cells) || !InRect(sx, sy, below.visible) || ImageAt(below.widget, x, y) != g.colour)
                    return;
                // Shown through this window: it is the last to give the pixel, mixing it, or
                // gives nothing there; as the screen shows it, too close to the text.
                const PixelOwner o = look.OwnerAmong(sx, sy, above);
                if ((o.window == index && o.mixed) || o.window < 0 || o.window == j)
                    if (ContrastRatio(text, Luminance(*g_Display.ReadBackPixel(sx, sy))) < kLeastContrast) ++through;
            });
            if (through < 4) continue;
            const std::string behindText = plat::SjisToUtf8(RunText(other));
            report(Kind::kContrast, index,
                   "mixes with the text \xE3\x80\x8C" + behindText + "\xE3\x80\x8D of the window " +
                       look.WindowName(j, &other) + " behind it",
                   "through " + behindText);
        }
    }
}

bool IsJapanese(uint16_t code) {
    return (code >= 0x829F && code <= 0x82F1) || (code >= 0x8340 && code <= 0x8396) ||
           (code >= 0x889F && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEAA4);
}

// Whether the text holds the pattern's pieces in order, a '%' directive ("%2d", "%-2d")
// standing for anything between them.
bool HoldsPattern(const std::string& text, const std::string& pattern) {
    size_t at = 0, i = 0;
    std::string piece;
    auto place = [&] {
        if (piece.empty()) return true;
        const size_t f = text.find(piece, at);
        if (f == std::string::npos) return false;
        at = f + piece.size();
        piece.clear();
        return true;
    };
    while (i < pattern.size()) {
        if (pattern[i] != '%') {
            piece += pattern[i++];
            continue;
        }
        if (!place()) return false;
        ++i;
        while (i < pattern.size() && !std::isalpha(static_cast<unsigned char>(pattern[i]))) ++i;
        ++i;
    }
    return place();
}
}  // namespace

void CheckContrast(Look& look, int index, const TextRun& run, const std::vector<int>& later, std::vector<double>& fg,
                   bool hasShade, const RunReport& report) {
    const ComposedWindow& cw = look.At(index);
    std::nth_element(fg.begin(), fg.begin() + static_cast<ptrdiff_t>(fg.size() / 2), fg.end());
    const double text = fg[fg.size() / 2];
    // The pixels touching the strokes (not ink themselves) where the window shows.
    std::vector<double> behind;
    size_t mixed = 0, seeThroughBelow = 0;
    const int mode = WidgetMode(cw.widget->flags);
    // The windows below, where the window has clear pixels.
    std::vector<int> below;
    const Rect onScreen = OffsetRect(run.ink, Point{cw.abs.x, cw.abs.y});
    if (mode == kRasterCopyNonZero || mode == kRasterBlendNonZero)
        for (int j = 0; j < index; ++j)
            if (HasPixels(*look.At(j).widget) && Overlap(look.At(j).visible, onScreen)) below.push_back(j);
    ForEachRing(run, [&](const Glyph&, int32_t x, int32_t y) {
        if (!InRect(x, y, run.area)) return;
        const int32_t sx = cw.abs.x + x, sy = cw.abs.y + y;
        if (!InRect(sx, sy, cw.visible) || look.OwnerAmong(sx, sy, later).window >= 0) return;
        // Mixed where the window lets what lies below show through.
        const bool clear = (mode == kRasterCopyNonZero || mode == kRasterBlendNonZero) && !ImageAt(cw.widget, x, y);
        if (mode == kRasterBlend || mode == kRasterBlendNonZero || clear) ++mixed;
        // Where the window gives nothing, the ground is a window's below it; one that mixes its
        // own drawing with what lies below it is reported as see-through.
        if (clear) {
            const PixelOwner o = look.OwnerAmong(sx, sy, below);
            if (o.window >= 0 && o.mixed && look.MixesOwnDrawing(o.window)) ++seeThroughBelow;
        }
        behind.push_back(Luminance(*g_Display.ReadBackPixel(sx, sy)));
    });
    // On the ground of a see-through window below, the text's contrast goes with that window's
    // fault, reported for it.
    if (behind.empty() || seeThroughBelow * 2 >= behind.size()) return;
    // Through a see-through ground, another text behind mixes with this one.
    if (mixed * 2 >= behind.size() && !hasShade) CheckShowThrough(look, index, run, text, report);
    double worst;
    if (hasShade) {
        // The shade stands between the text and what lies behind it.
        double best = 0;
        for (double l : behind) best = std::max(best, ContrastRatio(text, l));
        worst = best;
    } else if (mixed * 2 >= behind.size()) {
        // Over what shows through the window, which may be anything (the text of the window
        // below): the lightest or darkest tenth of it must still give the contrast.
        std::vector<double> ratios;
        ratios.reserve(behind.size());
        for (double l : behind) ratios.push_back(ContrastRatio(text, l));
        const size_t k = static_cast<size_t>(static_cast<double>(ratios.size()) * kShortShare);
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<ptrdiff_t>(k), ratios.end());
        worst = ratios[k];
    } else {
        // On the window's own ground, plain or patterned: against its middle colour.
        std::nth_element(behind.begin(), behind.begin() + static_cast<ptrdiff_t>(behind.size() / 2), behind.end());
        worst = ContrastRatio(text, behind[behind.size() / 2]);
    }
    if (worst >= kLeastContrast) return;
    char detail[96];
    std::snprintf(detail, sizeof detail, "contrast %.1f:1 against what lies behind it", worst);
    report(Kind::kContrast, index, detail, "contrast");
}

void CheckSeeThrough(Look& look, int index, const std::vector<const TextRun*>& texts) {
    const ComposedWindow& cw = look.At(index);
    const Widget& w = *cw.widget;
    const int mode = WidgetMode(w.flags);
    if (mode != kRasterBlend && mode != kRasterBlendNonZero) return;
    // Its pictures mix when every pixel does (no blend colour); with one, only the pixels of that
    // colour do, the picture's ground.
    std::vector<const Op*> pictures;
    const auto it = look.s.logs.find(&w);
    if (!w.blendColour && it != look.s.logs.end()) {
        const Point origin{cw.abs.x, cw.abs.y};
        for (const Op& op : it->second.ops) {
            const Rect onScreen = IntersectRects(OffsetRect(op.rect, origin), cw.visible);
            if (op.kind != DrawKind::kPicture || onScreen.IsEmpty() || look.Moving(onScreen)) continue;
            // A picture drawn in parts counts once.
            if (op.sourceKind != SourceKind::kNone && std::any_of(pictures.begin(), pictures.end(), [&op](const Op* p) {
                    return p->sourceKind == op.sourceKind && p->sourceId == op.sourceId;
                }))
                continue;
            // Looked at on every other pixel either way: shown (no later window gives it) and mixed.
            const std::vector<int> later = look.LaterOver(index, onScreen);
            int32_t mixed = 0;
            for (int32_t y = onScreen.y; y < onScreen.y + onScreen.h && mixed < kLeastMixedPicture; y += 2)
                for (int32_t x = onScreen.x; x < onScreen.x + onScreen.w && mixed < kLeastMixedPicture; x += 2)
                    if (MixesWithBelow(w, ImageAt(&w, x - origin.x, y - origin.y)) && look.OwnerAmong(x, y, later).window < 0)
                        ++mixed;
            if (mixed < kLeastMixedPicture) continue;
            pictures.push_back(&op);
        }
    }
    if (texts.empty() && pictures.empty()) return;
    std::string detail = texts.empty() ? "its pictures" : pictures.empty() ? "its words" : "its words and pictures";
    detail += " mix with what lies below it (";
    char cause[64];
    if (w.blendColour)
        std::snprintf(cause, sizeof cause, "its blend colour %04X is its text's colour", w.blendColour);
    else
        std::snprintf(cause, sizeof cause, "composition mode %d and no blend colour", mode);
    detail += std::string(cause) + "): ";
    auto more = [](size_t n, const char* what) {
        if (n < 2) return std::string();
        return " and " + std::to_string(n - 1) + " more " + what + (n > 2 ? "s" : "");
    };
    if (!texts.empty())
        detail += "\xE3\x80\x8C" + plat::SjisToUtf8(RunText(*texts.front())) + "\xE3\x80\x8D" + more(texts.size(), "text");
    if (!pictures.empty())
        detail += std::string(texts.empty() ? "" : ", ") + OpName(*pictures.front()) + more(pictures.size(), "picture");
    Report r;
    r.kind = Kind::kSeeThrough;
    r.window = look.WindowName(index, nullptr);
    r.colour = texts.empty() ? 0 : texts.front()->glyphs.front().colour;
    // The window's place names the fault: one report for it, whichever of its texts show.
    r.rect = cw.visible;
    r.detail = detail;
    look.Add(std::move(r), "see-through");
}

// Characters the font drew blank though they have strokes.
void CheckGlyphs(int index, const TextRun& run, const RunReport& report) {
    std::string missing;
    for (const Glyph& g : run.glyphs) {
        if (!g.blank) continue;
        std::string one;
        if (g.code > 0xFF) one += static_cast<char>(g.code >> 8);
        one += static_cast<char>(g.code & 0xFF);
        char hex[16];
        std::snprintf(hex, sizeof hex, " (%X)", g.code);
        missing += (missing.empty() ? "" : ", ") + plat::SjisToUtf8(one) + hex;
    }
    if (!missing.empty()) report(Kind::kGlyph, index, "its font has no glyph for " + missing, "glyph");
}

// Half-width katakana in a line of kana or kanji; in a message's line, ASCII digits beside a
// kana or kanji. Texts written so on purpose are allowed by name.
void CheckHalfWidth(Look& look, int index, const TextRun& run, const std::string& sjis, const RunReport& report) {
    bool japanese = false, kana = false, digits = false;
    const size_t n = run.glyphs.size();
    for (size_t i = 0; i < n; ++i) {
        const uint16_t c = run.glyphs[i].code;
        japanese = japanese || IsJapanese(c);
        kana = kana || (c >= 0xA1 && c <= 0xDF);
        if (c >= '0' && c <= '9' &&
            ((i > 0 && IsJapanese(run.glyphs[i - 1].code)) || (i + 1 < n && IsJapanese(run.glyphs[i + 1].code))))
            digits = true;
    }
    if (!japanese || (!kana && !digits)) return;
    if (!kana) {
        Report probe;
        look.NameSource(run, sjis, probe);
        if (probe.sourceKind != SourceKind::kMessage) return;
    }
    const std::string text = plat::SjisToUtf8(sjis);
    const std::vector<std::string>* lists[] = {&look.s.halfWidthWritten, &look.s.halfWidthAllowed};
    for (const std::vector<std::string>* list : lists)
        for (const std::string& allowed : *list)
            if (HoldsPattern(text, allowed)) return;
    report(Kind::kHalfWidth, index,
           kana ? "half-width kana in a Japanese line" : "half-width digits beside Japanese in a message's line",
           "half");
}


}  // namespace layout_check
