// The layout check's texts: each text of a window as the screen shows it, covered, drawn over,
// struck, off its picture, past its box, window or the screen; the faces of the texts are looked
// at by framework/layout_check_contrast.cpp.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/display.h"
#include "framework/geometry.h"
#include "framework/layout_check.h"
#include "framework/layout_check_look.h"
#include "framework/layout_check_records.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "platform/sjis.h"

namespace layout_check {

namespace {

// A text drawn again this close to itself, the same characters, is its shadow or edge.
constexpr int32_t kShadeOffset = 2;

// A run drawn again at a small offset with the same characters: its shade.
bool IsShadeOf(const TextRun& shade, const TextRun& text) {
    if (shade.glyphs.size() != text.glyphs.size() || shade.glyphs.empty()) return false;
    const int32_t dx = text.glyphs[0].cell.x - shade.glyphs[0].cell.x;
    const int32_t dy = text.glyphs[0].cell.y - shade.glyphs[0].cell.y;
    if (std::abs(dx) > kShadeOffset || std::abs(dy) > kShadeOffset) return false;
    for (size_t i = 0; i < text.glyphs.size(); ++i)
        if (text.glyphs[i].code != shade.glyphs[i].code) return false;
    return true;
}

bool SameText(const TextRun& a, const TextRun& b) {
    return RectsEqual(a.ink, b.ink) && IsShadeOf(a, b) && a.glyphs[0].cell.x == b.glyphs[0].cell.x &&
           a.glyphs[0].cell.y == b.glyphs[0].cell.y;
}

// A text drawn later than `run` in its image, neither its shade nor itself again, with a
// character whose strokes share a box with one of the run's; null when there is none.
const TextRun* TextOver(const ImageLog& log, const TextRun& run) {
    for (const TextRun& later : log.runs) {
        if (later.seq <= run.lastSeq || !Overlap(later.ink, run.ink) || IsShadeOf(run, later) ||
            IsShadeOf(later, run) || SameText(run, later))
            continue;
        for (const Glyph& a : later.glyphs)
            for (const Glyph& b : run.glyphs)
                if (!a.ink.IsEmpty() && !b.ink.IsEmpty() && Overlap(a.ink, b.ink)) return &later;
    }
    return nullptr;
}

// A line, or an edge of a frame, through the ink box of a character that still shows there in
// its colour beside the strokes: a frame drawn round the wrong place, a rule through a caption.
void CheckStruck(const Look& look, int index, const ImageLog& log, const TextRun& run, const RunReport& report) {
    const Widget* image = look.At(index).widget;
    const Point origin{look.At(index).abs.x, look.At(index).abs.y};
    for (const Op& op : log.ops) {
        if ((op.kind != DrawKind::kLine && op.kind != DrawKind::kFrame) || op.colour < 0 || !Overlap(op.rect, run.ink))
            continue;
        std::vector<Rect> edges;
        if (op.kind == DrawKind::kFrame) {
            const Rect& r = op.rect;
            edges = {Rect{r.x, r.y, r.w, 1}, Rect{r.x, r.y + r.h - 1, r.w, 1}, Rect{r.x, r.y, 1, r.h},
                     Rect{r.x + r.w - 1, r.y, 1, r.h}};
        } else if (op.rect.w <= 2 || op.rect.h <= 2) {
            edges = {op.rect};   // straight lines only: a slanted one's box says little
        }
        for (const Rect& edge : edges)
            for (const Glyph& g : run.glyphs) {
                const Rect cross = IntersectRects(edge, g.ink);
                if (cross.IsEmpty()) continue;
                int32_t showing = 0;
                for (int32_t y = cross.y; y < cross.y + cross.h; ++y)
                    for (int32_t x = cross.x; x < cross.x + cross.w; ++x)
                        if (!((Row(run, g, y - g.cell.y) >> (x - g.cell.x)) & 1) &&
                            ImageAt(image, x, y) == static_cast<uint16_t>(op.colour))
                            ++showing;
                if (showing == 0) continue;
                report(Kind::kStruck, index, "crossed by " + OpName(op) + " at " + RectText(OffsetRect(edge, origin)),
                       "struck" + RectText(edge));
                return;
            }
    }
}

// A text that starts on a picture (the paper it is printed on, a plate) must end on it: the
// characters past its edge, not on a picture drawn after it beside it (the next tile), are
// off their ground.
void CheckOffPicture(const Look& look, int index, const ImageLog& log, const TextRun& run, const RunReport& report) {
    const Point origin{look.At(index).abs.x, look.At(index).abs.y};
    const auto first = std::find_if(run.glyphs.begin(), run.glyphs.end(), [](const Glyph& g) { return !g.ink.IsEmpty(); });
    if (first == run.glyphs.end()) return;
    auto centre = [](const Rect& r) { return Point{r.x + r.w / 2, r.y + r.h / 2}; };
    const Point start = centre(first->ink);
    const Op* paper = nullptr;
    for (const Op& op : log.ops)
        if (op.kind == DrawKind::kPicture && op.seq < run.seq && InRect(start.x, start.y, op.rect)) paper = &op;
    if (!paper || Contains(paper->rect, run.ink)) return;
    // Past it is past its edge the way the text is written (a stroke a pixel over a field's
    // top is the font's, not the text's running off).
    const bool vertical = run.glyphs.size() > 1 && run.glyphs[1].cell.y > run.glyphs[0].cell.y;
    Rect past;
    for (const Glyph& g : run.glyphs) {
        const Point c = centre(g.ink);
        if (g.ink.IsEmpty() || (vertical ? c.y < paper->rect.y + paper->rect.h : c.x < paper->rect.x + paper->rect.w))
            continue;
        bool onNext = false;
        for (const Op& op : log.ops)
            if (op.kind == DrawKind::kPicture && op.seq > paper->seq && op.seq < run.seq &&
                Contains(UnionRects(paper->rect, op.rect), g.ink) && Overlap(op.rect, g.ink))
                onNext = true;
        if (!onNext) past = UnionRects(past, g.ink);
    }
    if (past.IsEmpty()) return;
    report(Kind::kOffPicture, index,
           "runs past " + OpName(*paper) + " " + RectText(OffsetRect(paper->rect, origin)) + " at " +
               RectText(OffsetRect(past, origin)),
           "paper");
}

void CheckRun(Look& look, int index, const ImageLog& log, const TextRun& run, bool hasShade,
              std::vector<const TextRun*>& mixedTexts) {
    const ComposedWindow& cw = look.At(index);
    if (run.ink.IsEmpty() || !Overlap(OffsetRect(run.ink, Point{cw.abs.x, cw.abs.y}), cw.visible)) return;
    const Survival kept = Survive(cw.widget, run, &log.ops);
    if (kept.kept == 0) return;   // painted over whole
    const std::string sjis = RunText(run);
    const Rect onScreen = OffsetRect(run.ink, Point{cw.abs.x, cw.abs.y});
    if (look.Moving(onScreen)) return;
    const RunReport report{look, run, sjis, onScreen};
    // Drawn over in its own image by something later than itself (its shade aside): a text or
    // a box covers it, a picture is drawn over it, a line strikes it.
    if (kept.changed > 0) {
        std::string by;
        Kind kind = Kind::kCover;
        for (const TextRun& later : log.runs)
            if (later.seq > run.lastSeq && Overlap(later.ink, kept.changedBox) && !IsShadeOf(run, later) &&
                !SameText(run, later)) {
                by = "the text \xE3\x80\x8C" + plat::SjisToUtf8(RunText(later)) + "\xE3\x80\x8D";
                break;
            }
        if (by.empty())
            for (const Op& op : log.ops)
                if (op.seq > run.lastSeq && Overlap(op.rect, kept.changedBox) && op.kind != DrawKind::kTint &&
                    op.kind != DrawKind::kInset) {
                    by = OpName(op);
                    if (op.kind == DrawKind::kPicture || op.kind == DrawKind::kCopy) kind = Kind::kDrawnOver;
                    if (op.kind == DrawKind::kLine || op.kind == DrawKind::kFrame) kind = Kind::kStruck;
                    break;
                }
        if (!by.empty()) report(kind, index, "drawn over in its window by " + by, by);
    }
    // A later text of the same ink over it changes none of its pixels: the texts are looked
    // at character by character, where one's strokes run into the other's.
    if (const TextRun* over = TextOver(log, run)) {
        const std::string by = "the text \xE3\x80\x8C" + plat::SjisToUtf8(RunText(*over)) + "\xE3\x80\x8D";
        report(Kind::kCover, index, "drawn over in its window by " + by, by);
    }
    // As the screen shows it.
    const std::vector<int> later = look.LaterOver(index, onScreen);
    int32_t shown = 0, outside = 0, overdrawn = 0, mixed = 0;
    Rect overdrawnBox;
    std::vector<int> coverers;
    std::vector<double> fg;
    // Where the window gives its own pixel unmixed, the screen shows the ink as it is, unless
    // something was drawn straight onto the screen over it (a sprite).
    const int mode = WidgetMode(cw.widget->flags);
    const bool showsAsIs = !look.s.directAll && (mode == kRasterCopy || mode == kRasterCopyNonZero);
    ForEachInk(run, [&](const Glyph& g, int32_t x, int32_t y) {
        if (ImageAt(cw.widget, x, y) != g.colour) return;
        const int32_t sx = cw.abs.x + x, sy = cw.abs.y + y;
        if (!InRect(sx, sy, cw.visible)) {
            ++outside;
            return;
        }
        const PixelOwner owner = look.OwnerAmong(sx, sy, later);
        if (owner.window >= 0) {
            if (std::find(coverers.begin(), coverers.end(), owner.window) == coverers.end())
                coverers.push_back(owner.window);
            return;
        }
        const uint16_t onScreenPixel = *g_Display.ReadBackPixel(sx, sy);
        if (showsAsIs && (g.colour || mode == kRasterCopy) && onScreenPixel != g.colour) {
            ++overdrawn;
            overdrawnBox = UnionRects(overdrawnBox, Rect{sx, sy, 1, 1});
            return;
        }
        ++shown;
        if (MixesWithBelow(*cw.widget, g.colour)) ++mixed;
        fg.push_back(Luminance(onScreenPixel));
    });
    if (overdrawn >= 2 && shown > 0)
        report(Kind::kDrawnOver, index, "drawn over on the screen at " + RectText(overdrawnBox), "screen");
    if (shown == 0) return;
    CheckStruck(look, index, log, run, report);
    CheckOffPicture(look, index, log, run, report);
    CheckGlyphs(index, run, report);
    CheckHalfWidth(look, index, run, sjis, report);
    const Point origin{cw.abs.x, cw.abs.y};
    if (run.cut) report(Kind::kOverflow, index, "cut by the edge of its panel " + RectText(OffsetRect(run.area, origin)), "cut");
    if (run.pastBox) report(Kind::kOverflow, index, "runs past its box " + RectText(OffsetRect(run.box, origin)), "box");
    if (outside > 0)
        report(Kind::kOverflow, index,
               Contains(Rect{0, 0, look.w, look.h}, onScreen) ? "runs past its window " + RectText(cw.visible)
                                                      : std::string("runs off the screen"),
               "window");
    for (int c : coverers) {
        if (look.Passes(c)) continue;
        const bool sameTree = look.windows[static_cast<size_t>(c)].root == cw.root;
        report(Kind::kCover, index,
               std::string(sameTree ? "covered in part by the child window " : "covered in part by the window ") +
                   look.WindowName(c, nullptr),
               "w" + look.WindowName(c, nullptr));
    }
    // Strokes the window mixes with what lies below are its composition's fault, reported once
    // for the window, not the text's contrast.
    if (mixed * 2 >= shown) {
        mixedTexts.push_back(&run);
        return;
    }
    CheckContrast(look, index, run, later, fg, hasShade, report);
}

}  // namespace

void RunReport::operator()(Kind kind, int windowIndex, const std::string& detail, const std::string& key) const {
    Report r;
    r.kind = kind;
    r.window = look.WindowName(windowIndex, &run);
    r.text = plat::SjisToUtf8(sjis);
    r.colour = run.glyphs.front().colour;
    r.rect = onScreen;
    r.detail = detail;
    // The same fault seen again: the message it came from is not looked for again.
    if (look.Reported(r, key)) return;
    look.NameSource(run, sjis, r);
    look.Add(std::move(r), key);
}

void CheckTexts(Look& look, int index) {
    const ComposedWindow& cw = look.At(index);
    const auto it = look.s.logs.find(cw.widget);
    if (it == look.s.logs.end() || !cw.widget->region.pixels || cw.visible.IsEmpty()) return;
    ImageLog& log = it->second;
    const size_t n = log.runs.size();
    // A text drawn again the same at the same place counts once (the latest); one drawn
    // again a pixel or two off is the shade of the later one.
    std::vector<bool> again(n, false), shade(n, false), shaded(n, false);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const TextRun& a = log.runs[i];
            const TextRun& b = log.runs[j];
            if (a.ink.IsEmpty() || !Overlap(a.ink, b.ink)) continue;
            if (SameText(a, b)) {
                again[i] = true;
            } else if (IsShadeOf(a, b)) {
                shade[i] = true;
                shaded[j] = true;
            }
        }
    // A shade goes with its text: the text is what is looked at.
    std::vector<const TextRun*> mixed;
    for (size_t i = 0; i < n; ++i)
        if (!again[i] && !shade[i]) CheckRun(look, index, log, log.runs[i], shaded[i], mixed);
    CheckSeeThrough(look, index, mixed);
}

// Texts drawn straight onto the back buffer: only whether they fit.
void CheckBackBufferTexts(Look& look) {
    const auto it = look.s.logs.find(nullptr);
    if (it == look.s.logs.end()) return;
    for (const TextRun& run : it->second.runs) {
        if (run.ink.IsEmpty() || !run.cut) continue;
        Report r;
        r.kind = Kind::kOverflow;
        r.window = "(screen) / " + TypeName(*run.panelType);
        const std::string sjis = RunText(run);
        r.text = plat::SjisToUtf8(sjis);
        r.rect = run.ink;
        r.detail = "cut by the edge of its panel " + RectText(run.area);
        look.NameSource(run, sjis, r);
        look.Add(std::move(r), "cut");
    }
}

}  // namespace layout_check
