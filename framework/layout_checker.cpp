// The layout check's look at a screen: its windows composed afresh against the picture shown,
// and every text, frame and button against what the recorder kept of their drawing.
#include "framework/layout_check.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/layout_check_records.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "platform/platform.h"
#include "platform/sjis.h"

namespace layout_check {

namespace {

// The least contrast a text must keep against what lies behind it.
constexpr double kLeastContrast = 3.0;
// The share of the pixels round a text's strokes that may fall short of it (a tenth: the
// lightest or darkest tenth behind a text must still give the contrast).
constexpr double kShortShare = 0.1;
// A frame smaller than this either way is a mark, not a frame that should hold something.
constexpr int32_t kLeastFrame = 8;
// A text drawn again this close to itself, the same characters, is its shadow or edge.
constexpr int32_t kShadeOffset = 2;

// The Shift-JIS text of a run.
std::string RunText(const TextRun& run) {
    std::string s;
    for (const Glyph& g : run.glyphs) {
        if (g.code > 0xFF) s += static_cast<char>(g.code >> 8);
        s += static_cast<char>(g.code & 0xFF);
    }
    return s;
}

// ---- Pixels ------------------------------------------------------------------------------------

// WCAG relative luminance of an RGB555 colour.
double Luminance(uint16_t c) {
    static const std::vector<double> table = [] {
        std::vector<double> t(32);
        for (int i = 0; i < 32; ++i) {
            const double v = (i * 255.0 / 31.0) / 255.0;
            t[static_cast<size_t>(i)] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return 0.2126 * table[(c >> 10) & 31] + 0.7152 * table[(c >> 5) & 31] + 0.0722 * table[c & 31];
}

double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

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

// Faults known and accepted, each with its reason in docs/decisions.md ("The layout check"): a
// report of the kind whose window starts with `window` (empty: any) and whose text has the colour
// (0: any) is not made.
// The program's own check and the tests' use this one list.
struct KnownException {
    Kind kind;
    const char* window;
    uint16_t colour;
    const char* detail = "";   // a piece of the report's detail (empty: any)
};
const KnownException kKnownExceptions[] = {
    // The rows of entries that cannot be chosen now, greyed on purpose (the pickers' greyed row
    // colour): inactive like a disabled control, they need not stand out.
    {Kind::kContrast, "", 0x5AD6},
    // The end-turn drawer opens over the lower end of the command column, its commands and an
    // event's notice (both positions are the main screen's written ones); its tab is where the
    // player's hand is then.
    {Kind::kButton, "ButtonPanel / ", 0, "the window EndTurnDrawer"},
    // The four-generation pedigree's last names reach 8 rows under the top of the horse windows'
    // bottom buttons (the panel at y 256, those names at 28 + 16 x 15, the buttons at 528: all
    // written places).
    {Kind::kCover, "LargePedigreePanel", 0, "by the child window ScreenButton"},
    // The mating view's previous and next buttons (696 and 736, 255, 42 x 64) stand under the
    // broodmare's aptitude panel (to y 264) and the previous one under the pedigree (from x 8 to
    // 704): all written places.
    {Kind::kButton, "MatingInfoWindow / SpriteButton", 0, "by its child window MatingBroodmareAptitudePanel"},
    {Kind::kButton, "MatingInfoWindow / SpriteButton", 0, "by its child window LargePedigreePanel"},
    // The racehorse window's previous, next and race-plan buttons (header at (360, 4), buttons at
    // y 225 and 228 inside it, to y 296) reach under the view switch (from y 287), the history
    // graph (8 to 672, from y 216) and the pedigree (8 to 704, from y 256), and the bottom buttons
    // (from y 528) under the graph (to y 548) and the pedigree (to y 556): all written places, the
    // panels drawn in their written order.
    {Kind::kButton, "RacehorseHeaderPanel / SpriteButton", 0, "by the window Racehorse"},
    {Kind::kButton, "RacehorseHeaderPanel / SpriteButton", 0, "by the window LargePedigreePanel"},
    {Kind::kButton, "ScreenButton", 0, "by the window RacehorseHistoryGraph"},
    {Kind::kButton, "ScreenButton", 0, "by the window LargePedigreePanel"},
};

bool IsKnownException(const Report& r) {
    for (const KnownException& e : kKnownExceptions)
        if (e.kind == r.kind && r.window.rfind(e.window, 0) == 0 && (e.colour == 0 || e.colour == r.colour) &&
            r.detail.find(e.detail) != std::string::npos)
            return true;
    return false;
}

// Texts written with half-width kana or digits beside Japanese on purpose, kept as written (the
// file chooser's filters and buttons, the abbreviated names of the regions and farm kinds, the
// payout lines, the class and weight rules): a line holding one is not reported for them. A '%'
// directive stands for any text.
const char* const kHalfWidthWritten[] = {
    "ｷｬﾝｾﾙ",
    "ｵｾｱﾆｱ",
    "ﾌｧｰﾑ",
    "ｽﾀﾘｵﾝ",
    "ｽﾀｯﾄﾞ",
    "ﾛｰｶﾙ",
    "ﾊﾝﾃﾞ",
    "ＢＭＰﾌｧｲﾙ(*.bmp)",
    "すべてのﾌｧｲﾙ(*.*)",
    "%2dﾄ %2d",
    "ﾜｲﾄﾞ %-2d - %-2d",
    "ﾄﾗｯｸｺｰｽ施設",
    "ﾎﾟｲﾝﾄ",
    "対戦用ﾌｧｲﾙ(*.VS)",
    "ＶＴＲ用ﾌｧｲﾙ(*.HXR)",
    "ﾗｲﾊﾞﾙﾌﾟﾚｲﾔｰ馬主ファイルの選択",
    "ﾗｲﾊﾞﾙﾌﾟﾚｲﾔｰ馬主用ﾌｧｲﾙ(*.KZN)",
    "ＫＺＮﾌｧｲﾙ(*.KZN)",
    "0万円",
    "500万下",
    "1000万下",
    "1600万下",
    "10下",
    "16下",
    "1/2馬身",
    "3/4馬身",
    "１馬身1/4",
    "１馬身1/2",
    "１馬身3/4",
    "２馬身1/2",
    "３馬身1/2",
    "G1１着馬は2kg増、G2１着馬は1kg増",
    "G1１着馬は3kg増、G2１着馬は2kg増、G3１着馬は1kg増",
    "800万毎に1kg増",
    "1200万毎に1kg増",
    "1600万毎に1kg増",
    "４歳1100万,５歳1400万,６歳1700万毎に1kg増",
    "４歳1900万,５歳2100万,６歳2300万毎に1kg増",
    "４歳1100万、５歳2200万、６歳3300万超過馬1kg増、",
    "さらに1400万毎に1kg増",
    "４歳3000万、５歳4000万、６歳5000万超過馬1kg増、",
    "さらに3000万毎に1kg増",
    "さらに5000万毎に1kg増",
    "３歳1900万、４歳2100万、５歳以上2300万毎に1kg増",
    "３歳1100万、４歳2200万、５歳以上3300万超過馬1kg増、",
    "３歳3000万、４歳4000万、５歳以上5000万超過馬1kg増、",
    "３歳1100万,４歳1400万,５歳1700万毎に1kg増",
    "４歳1100万,５歳以上2200万超過馬はさらに４歳1100万，",
    "５歳以上2200万毎に1㎏増",
    "単勝　%s　%5d0円",
    "%s　%5d0円",
    "枠連　%w－%w　%5d0円",
    "馬連　%s－%s　%5d0円",
    "ワイド%s－%s　%5d0円",
    "%s－%s　%5d0円",
    " 500下",
    "1000下",
};

const std::vector<std::string>& HalfWidthWritten() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (const char* sjis : kHalfWidthWritten) t.push_back(plat::SjisToUtf8(sjis));
        return t;
    }();
    return texts;
}

// No window below this one takes the player's clicks or keys while it is shown.
bool TakesEveryClick(const State& s, const Widget& w) {
    if (w.flags & kWidgetModal) return true;
    for (const State::WindowAnswers& a : s.windowAnswers)
        if (a.takesEveryClick && a.takesEveryClick(w)) return true;
    return false;
}

// One window as composed: a window of the stack or a child of one, in the order of composition.
struct ComposedWindow {
    Widget* widget = nullptr;
    Rect abs;       // on the screen
    Rect visible;   // the part that composes (inside its owners and the screen)
    int root = 0;   // index of its window of the stack
    int parent = -1;
};

// Who gives a pixel of the screen: the index of the window, or -1 for none, and whether it mixes
// its pixel with what lies below (a see-through window).
struct PixelOwner {
    int window = -1;
    bool mixed = false;
};

class Checker {
public:
    Checker(State& s, Screen& screen, std::vector<Report>& out) : s_(s), screen_(screen), out_(out) {
        w_ = g_Display.width;
        h_ = g_Display.height;
    }

    void Check() {
        screenName_ = TopName();
        for (const State::Change& c : s_.changes) moving_.push_back(c.area);
        for (const DisplayRegion* reg = g_Display.firstRegion; reg; reg = reg->next) {
            Widget* w = reg->owner;
            if (w && (w->flags & kWidgetShown) && w->screenId == screen_.window)
                AddTree(w, Rect{0, 0, w_, h_}, static_cast<int>(windows_.size()), -1);
        }
        CheckResidue();
        s_.hiddenArea = Rect{};
        std::unordered_map<const Widget*, uint64_t> keys;
        for (size_t i = 0; i < windows_.size(); ++i) {
            const int index = static_cast<int>(i);
            const Widget* w = windows_[i].widget;
            // A window whose pixels and whose windows above are as at the last check shows what it
            // showed then.
            const uint64_t key = ArrangementKey(index);
            const auto last = s_.checkedKeys.find(w);
            if (last != s_.checkedKeys.end() && last->second == key) {
                keys[w] = key;
                continue;
            }
            skipped_ = false;
            CheckTexts(index);
            CheckButtons(index);
            CheckFrames(index);
            CheckPictureTexts(index);
            // What moved is looked at again at the next check.
            if (!skipped_) keys[w] = key;
        }
        s_.checkedKeys = std::move(keys);
        CheckBackBufferTexts();
    }

private:
    std::string TopName() const { return ScreenName(s_, screen_); }

    // A window's type; a plain widget is named by the window it belongs to, or by its number.
    std::string PlainName(const Widget& w, int parent) const {
        if (typeid(w) != typeid(Widget) || parent < 0) return StackWindowName(w);
        return WindowName(parent, nullptr) + " / Widget";
    }

    void AddTree(Widget* w, const Rect& clip, int root, int parent) {
        ComposedWindow cw;
        cw.widget = w;
        cw.abs = w->GetWindowRect();
        cw.visible = IntersectRects(cw.abs, clip);
        cw.root = root;
        cw.parent = parent;
        const int index = static_cast<int>(windows_.size());
        windows_.push_back(cw);
        if (cw.visible.IsEmpty()) return;
        for (HitRegion* c = w->firstChild; c; c = c->next)
            if (Widget* child = c->AsWidget()) AddTree(child, windows_[static_cast<size_t>(index)].visible, root, index);
    }

    static bool HasPixels(const Widget& w) { return !(w.flags & kWidgetNoPixels) && w.region.pixels; }

    static uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 29); }

    uint64_t ArrangementKey(int index) const {
        auto windowKey = [](uint64_t h, const ComposedWindow& cw) {
            h = Mix(h, reinterpret_cast<uintptr_t>(cw.widget));
            h = Mix(h, reinterpret_cast<uintptr_t>(cw.widget->region.pixels));
            h = Mix(h, cw.widget->region.writes);
            h = Mix(h, cw.widget->flags);
            for (int32_t v : {cw.visible.x, cw.visible.y, cw.visible.w, cw.visible.h, cw.abs.x, cw.abs.y})
                h = Mix(h, static_cast<uint32_t>(v));
            return h;
        };
        const ComposedWindow& me = windows_[static_cast<size_t>(index)];
        uint64_t h = windowKey(0xCBF29CE484222325ull, me);
        for (size_t j = static_cast<size_t>(index) + 1; j < windows_.size(); ++j)
            if (Overlap(windows_[j].visible, me.visible)) h = windowKey(h, windows_[j]);
        // What lies below shows through a window's clear pixels and under see-through ones.
        if (WidgetMode(me.widget->flags) != kRasterCopy)
            for (size_t j = 0; j < static_cast<size_t>(index); ++j)
                if (Overlap(windows_[j].visible, me.visible)) h = windowKey(h, windows_[j]);
        return h;
    }

    // The windows composed after the window that reach into the area.
    std::vector<int> LaterOver(int index, const Rect& area) const {
        std::vector<int> later;
        for (size_t j = static_cast<size_t>(index) + 1; j < windows_.size(); ++j)
            if (HasPixels(*windows_[j].widget) && Overlap(windows_[j].visible, area)) later.push_back(static_cast<int>(j));
        return later;
    }

    // The last of the windows that gives the screen pixel something of its own.
    PixelOwner OwnerAmong(int32_t x, int32_t y, const std::vector<int>& candidates) const {
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            const ComposedWindow& cw = windows_[static_cast<size_t>(*it)];
            if (!InRect(x, y, cw.visible)) continue;
            const Widget& w = *cw.widget;
            const int mode = WidgetMode(w.flags);
            if (mode == 7) continue;
            const uint16_t p = ImageAt(&w, x - cw.abs.x, y - cw.abs.y);
            const bool keyed = w.blendColour && p != w.blendColour;
            switch (mode) {
            case kRasterCopyNonZero:
                if (p) return PixelOwner{*it, false};
                break;
            case kRasterBlend: return PixelOwner{*it, !keyed};
            case kRasterBlendNonZero:
                if (p) return PixelOwner{*it, !keyed};
                break;
            default: return PixelOwner{*it, false};
            }
        }
        return PixelOwner{};
    }

    bool InDirect(int32_t x, int32_t y) const {
        for (const Rect& r : s_.direct)
            if (InRect(x, y, r)) return true;
        for (const Rect& r : moving_)
            if (InRect(x, y, r)) return true;
        return false;
    }

    // Something moves there (a sliding text, a blinking mark): it is looked at when it stands.
    bool Moving(const Rect& r) {
        for (const Rect& m : moving_)
            if (Overlap(m, r)) {
                skipped_ = true;
                return true;
            }
        return false;
    }

public:
    bool MovedSomewhere() const { return !moving_.empty(); }

private:

    // Where windows closed since the last check, the back buffer against a fresh composition of
    // the shown windows: what differs, in groups of touching 16-pixel tiles.
    void CheckResidue() {
        const Rect area = IntersectRects(s_.hiddenArea, Rect{0, 0, w_, h_});
        if (area.IsEmpty() || s_.directAll) return;
        s_.composed.resize(static_cast<size_t>(w_) * h_);
        for (int32_t y = area.y; y < area.y + area.h; ++y)
            std::memset(ImagePixel(s_.composed.data(), w_, h_, 1, area.x, y), 0, static_cast<size_t>(area.w) * 2);
        for (const ComposedWindow& cw : windows_) {
            const Rect part = IntersectRects(cw.visible, area);
            if (part.IsEmpty() || !HasPixels(*cw.widget)) continue;
            Rect on;
            g_Display.ComposeWindowInto(*cw.widget, OffsetRectBack(part, Point{cw.abs.x, cw.abs.y}), s_.composed.data(), on);
        }
        const int32_t tw = (w_ + 15) / 16, th = (h_ + 15) / 16;
        std::vector<Rect> tiles(static_cast<size_t>(tw) * th);
        std::vector<int32_t> counts(tiles.size(), 0);
        bool any = false;
        for (int32_t y = area.y; y < area.y + area.h; ++y) {
            const uint16_t* back = g_Display.ReadBackPixel(area.x, y);
            const uint16_t* fresh = ImagePixel(s_.composed.data(), w_, h_, 1, area.x, y);
            if (std::memcmp(back, fresh, static_cast<size_t>(area.w) * 2) == 0) continue;
            for (int32_t i = 0; i < area.w; ++i) {
                const int32_t x = area.x + i;
                if (back[i] == fresh[i] || InDirect(x, y)) continue;
                const size_t t = static_cast<size_t>(y / 16) * tw + x / 16;
                tiles[t] = UnionRects(tiles[t], Rect{x, y, 1, 1});
                ++counts[t];
                any = true;
            }
        }
        if (!any) return;
        std::vector<bool> seen(tiles.size(), false);
        for (size_t t0 = 0; t0 < tiles.size(); ++t0) {
            if (!counts[t0] || seen[t0]) continue;
            Rect box;
            int32_t pixels = 0;
            std::vector<size_t> stack{t0};
            seen[t0] = true;
            while (!stack.empty()) {
                const size_t t = stack.back();
                stack.pop_back();
                box = UnionRects(box, tiles[t]);
                pixels += counts[t];
                const int32_t tx = static_cast<int32_t>(t % tw), ty = static_cast<int32_t>(t / tw);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = tx + dx, ny = ty + dy;
                        if (nx < 0 || ny < 0 || nx >= tw || ny >= th) continue;
                        const size_t u = static_cast<size_t>(ny) * tw + nx;
                        if (counts[u] && !seen[u]) {
                            seen[u] = true;
                            stack.push_back(u);
                        }
                    }
            }
            Report r;
            r.kind = Kind::kResidue;
            r.rect = box;
            for (auto it = s_.hidden.rbegin(); it != s_.hidden.rend(); ++it)
                if (Overlap(it->rect, box)) {
                    r.window = it->type;
                    break;
                }
            r.detail = std::to_string(pixels) + " pixels differ from what the shown windows give";
            Add(std::move(r), "");
        }
    }

    bool IsInTree(int index, int ancestor) const {
        for (int i = index; i >= 0; i = windows_[static_cast<size_t>(i)].parent)
            if (i == ancestor) return true;
        return false;
    }

    // A window (or a part of one) that passes over the screen for an answer.
    bool Passes(int index) const {
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        return PassesOver(s_, *cw.widget) || PassesOver(s_, *windows_[static_cast<size_t>(cw.root)].widget);
    }

    std::string WindowName(int index, const TextRun* run) const {
        if (index < 0) return "(screen)";
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        std::string name = PlainName(*cw.widget, cw.parent);
        if (run && run->panelType && index >= 0 && *run->panelType != typeid(*windows_[static_cast<size_t>(index)].widget))
            name += " / " + TypeName(*run->panelType);
        return name;
    }

    // The message a text was taken from, by its text.
    void NameSource(const TextRun& run, const std::string& sjis, Report& r) const {
        r.sourceKind = run.sourceKind;
        r.sourceId = run.sourceId;
        if (r.sourceKind != SourceKind::kNone) return;
        std::string trimmed = sjis;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        // A few characters stand in many messages: only a longer text names its message.
        if (trimmed.size() < 8) return;
        for (auto it = s_.messages.rbegin(); it != s_.messages.rend(); ++it)
            if (it->text.find(trimmed) != std::string::npos) {
                r.sourceKind = SourceKind::kMessage;
                r.sourceId = it->id;
                return;
            }
    }

    static std::string OpName(const Op& op) {
        switch (op.kind) {
        case DrawKind::kPicture:
            return op.sourceKind == SourceKind::kPicture || op.sourceKind == SourceKind::kKeyedPicture
                       ? SourceName(op.sourceKind, op.sourceId)
                       : "a picture";
        case DrawKind::kFill: return "a filled box";
        case DrawKind::kLine: return "a line";
        case DrawKind::kCopy: return "a copied block";
        case DrawKind::kTint: return "a tint";
        case DrawKind::kFrame: return "a frame";
        case DrawKind::kInset: return "a field of a picture";
        }
        return "a drawing";
    }

    // A run drawn again at a small offset with the same characters: its shade.
    static bool IsShadeOf(const TextRun& shade, const TextRun& text) {
        if (shade.glyphs.size() != text.glyphs.size() || shade.glyphs.empty()) return false;
        const int32_t dx = text.glyphs[0].cell.x - shade.glyphs[0].cell.x;
        const int32_t dy = text.glyphs[0].cell.y - shade.glyphs[0].cell.y;
        if (std::abs(dx) > kShadeOffset || std::abs(dy) > kShadeOffset) return false;
        for (size_t i = 0; i < text.glyphs.size(); ++i)
            if (text.glyphs[i].code != shade.glyphs[i].code) return false;
        return true;
    }

    static bool SameText(const TextRun& a, const TextRun& b) {
        return RectsEqual(a.ink, b.ink) && IsShadeOf(a, b) && a.glyphs[0].cell.x == b.glyphs[0].cell.x &&
               a.glyphs[0].cell.y == b.glyphs[0].cell.y;
    }

    // A text drawn later than `run` in its image, neither its shade nor itself again, with a
    // character whose strokes share a box with one of the run's; null when there is none.
    static const TextRun* TextOver(const ImageLog& log, const TextRun& run) {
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

    void CheckTexts(int index) {
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        const auto it = s_.logs.find(cw.widget);
        if (it == s_.logs.end() || !cw.widget->region.pixels || cw.visible.IsEmpty()) return;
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
        for (size_t i = 0; i < n; ++i)
            if (!again[i] && !shade[i]) CheckRun(index, log, log.runs[i], shaded[i]);
    }

    void CheckRun(int index, const ImageLog& log, const TextRun& run, bool hasShade) {
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        if (run.ink.IsEmpty() || !Overlap(OffsetRect(run.ink, Point{cw.abs.x, cw.abs.y}), cw.visible)) return;
        const Survival kept = Survive(cw.widget, run, &log.ops);
        if (kept.kept == 0) return;   // painted over whole
        const std::string sjis = RunText(run);
        const Rect onScreen = OffsetRect(run.ink, Point{cw.abs.x, cw.abs.y});
        if (Moving(onScreen)) return;
        auto report = [&](Kind kind, int windowIndex, const std::string& detail, const std::string& key) {
            Report r;
            r.kind = kind;
            r.window = WindowName(windowIndex, &run);
            r.text = plat::SjisToUtf8(sjis);
            r.colour = run.glyphs.front().colour;
            r.rect = onScreen;
            r.detail = detail;
            // The same fault seen again: the message it came from is not looked for again.
            if (Reported(r, key)) return;
            NameSource(run, sjis, r);
            Add(std::move(r), key);
        };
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
        const std::vector<int> later = LaterOver(index, onScreen);
        int32_t shown = 0, outside = 0, overdrawn = 0;
        Rect overdrawnBox;
        std::vector<int> coverers;
        std::vector<double> fg;
        // Where the window gives its own pixel unmixed, the screen shows the ink as it is, unless
        // something was drawn straight onto the screen over it (a sprite).
        const int mode = WidgetMode(cw.widget->flags);
        const bool showsAsIs = !s_.directAll && (mode == kRasterCopy || mode == kRasterCopyNonZero);
        ForEachInk(run, [&](const Glyph& g, int32_t x, int32_t y) {
            if (ImageAt(cw.widget, x, y) != g.colour) return;
            const int32_t sx = cw.abs.x + x, sy = cw.abs.y + y;
            if (!InRect(sx, sy, cw.visible)) {
                ++outside;
                return;
            }
            const PixelOwner owner = OwnerAmong(sx, sy, later);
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
            fg.push_back(Luminance(onScreenPixel));
        });
        if (overdrawn >= 2 && shown > 0)
            report(Kind::kDrawnOver, index, "drawn over on the screen at " + RectText(overdrawnBox), "screen");
        if (shown == 0) return;
        CheckStruck(index, log, run, report);
        CheckOffPicture(index, log, run, report);
        CheckGlyphs(index, run, report);
        CheckHalfWidth(index, run, sjis, report);
        const Point origin{cw.abs.x, cw.abs.y};
        if (run.cut) report(Kind::kOverflow, index, "cut by the edge of its panel " + RectText(OffsetRect(run.area, origin)), "cut");
        if (run.pastBox) report(Kind::kOverflow, index, "runs past its box " + RectText(OffsetRect(run.box, origin)), "box");
        if (outside > 0)
            report(Kind::kOverflow, index,
                   Contains(Rect{0, 0, w_, h_}, onScreen) ? "runs past its window " + RectText(cw.visible)
                                                          : std::string("runs off the screen"),
                   "window");
        for (int c : coverers) {
            if (Passes(c)) continue;
            const bool sameTree = windows_[static_cast<size_t>(c)].root == cw.root;
            report(Kind::kCover, index,
                   std::string(sameTree ? "covered in part by the child window " : "covered in part by the window ") +
                       WindowName(c, nullptr),
                   "w" + WindowName(c, nullptr));
        }
        CheckContrast(index, run, later, fg, hasShade, report);
    }

    template <typename ReportFn>
    void CheckContrast(int index, const TextRun& run, const std::vector<int>& later, std::vector<double>& fg,
                       bool hasShade, ReportFn& report) {
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        std::nth_element(fg.begin(), fg.begin() + static_cast<ptrdiff_t>(fg.size() / 2), fg.end());
        const double text = fg[fg.size() / 2];
        // The pixels touching the strokes (not ink themselves) where the window shows.
        std::vector<double> behind;
        size_t mixed = 0;
        const int mode = WidgetMode(cw.widget->flags);
        ForEachRing(run, [&](const Glyph&, int32_t x, int32_t y) {
            if (!InRect(x, y, run.area)) return;
            const int32_t sx = cw.abs.x + x, sy = cw.abs.y + y;
            if (!InRect(sx, sy, cw.visible) || OwnerAmong(sx, sy, later).window >= 0) return;
            // Mixed where the window lets what lies below show through.
            if (mode == kRasterBlend || mode == kRasterBlendNonZero ||
                (mode == kRasterCopyNonZero && !ImageAt(cw.widget, x, y)))
                ++mixed;
            behind.push_back(Luminance(*g_Display.ReadBackPixel(sx, sy)));
        });
        if (behind.empty()) return;
        // Through a see-through ground, another text behind mixes with this one.
        if (mixed * 2 >= behind.size() && !hasShade) CheckShowThrough(index, run, text, report);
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

    // The texts of the windows below whose strokes show through the ground of the run's window
    // within the run's cells so strongly that the run's text (of luminance `text`) keeps less than
    // the least contrast against them there. Strokes that show only faintly (a band that keeps
    // most of its own colour) leave the text readable and are not reported.
    template <typename ReportFn>
    void CheckShowThrough(int index, const TextRun& run, double text, ReportFn& report) {
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        const Rect cells = IntersectRects(OffsetRect(run.ink, Point{cw.abs.x, cw.abs.y}), cw.visible);
        for (int j = 0; j < index; ++j) {
            const ComposedWindow& below = windows_[static_cast<size_t>(j)];
            const auto it = s_.logs.find(below.widget);
            if (it == s_.logs.end() || !Overlap(below.visible, cells)) continue;
            std::vector<int> above;
            for (size_t k = static_cast<size_t>(j) + 1; k < windows_.size(); ++k)
                if (HasPixels(*windows_[k].widget) && Overlap(windows_[k].visible, cells)) above.push_back(static_cast<int>(k));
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
                    const PixelOwner o = OwnerAmong(sx, sy, above);
                    if ((o.window == index && o.mixed) || o.window < 0 || o.window == j)
                        if (ContrastRatio(text, Luminance(*g_Display.ReadBackPixel(sx, sy))) < kLeastContrast) ++through;
                });
                if (through < 4) continue;
                const std::string behindText = plat::SjisToUtf8(RunText(other));
                report(Kind::kContrast, index,
                       "mixes with the text \xE3\x80\x8C" + behindText + "\xE3\x80\x8D of the window " +
                           WindowName(j, &other) + " behind it",
                       "through " + behindText);
            }
        }
    }

    // A line, or an edge of a frame, through the ink box of a character that still shows there in
    // its colour beside the strokes: a frame drawn round the wrong place, a rule through a caption.
    template <typename ReportFn>
    void CheckStruck(int index, const ImageLog& log, const TextRun& run, ReportFn& report) {
        const Widget* image = windows_[static_cast<size_t>(index)].widget;
        const Point origin{windows_[static_cast<size_t>(index)].abs.x, windows_[static_cast<size_t>(index)].abs.y};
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
    template <typename ReportFn>
    void CheckOffPicture(int index, const ImageLog& log, const TextRun& run, ReportFn& report) {
        const Point origin{windows_[static_cast<size_t>(index)].abs.x, windows_[static_cast<size_t>(index)].abs.y};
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

    // Characters the font drew blank though they have strokes.
    template <typename ReportFn>
    static void CheckGlyphs(int index, const TextRun& run, ReportFn& report) {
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

    static bool IsJapanese(uint16_t code) {
        return (code >= 0x829F && code <= 0x82F1) || (code >= 0x8340 && code <= 0x8396) ||
               (code >= 0x889F && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEAA4);
    }

    // Half-width katakana in a line of kana or kanji; in a message's line, ASCII digits beside a
    // kana or kanji. Texts written so on purpose are allowed by name.
    template <typename ReportFn>
    void CheckHalfWidth(int index, const TextRun& run, const std::string& sjis, ReportFn& report) const {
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
            NameSource(run, sjis, probe);
            if (probe.sourceKind != SourceKind::kMessage) return;
        }
        const std::string text = plat::SjisToUtf8(sjis);
        const std::vector<std::string>* lists[] = {&HalfWidthWritten(), &s_.halfWidthAllowed};
        for (const std::vector<std::string>* list : lists)
            for (const std::string& allowed : *list)
                if (HoldsPattern(text, allowed)) return;
        report(Kind::kHalfWidth, index,
               kana ? "half-width kana in a Japanese line" : "half-width digits beside Japanese in a message's line",
               "half");
    }

    // Whether the text holds the pattern's pieces in order, a '%' directive ("%2d", "%-2d")
    // standing for anything between them.
    static bool HoldsPattern(const std::string& text, const std::string& pattern) {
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

    // Bordered frames of the window with nothing in them: no text, no picture, no clickable
    // region or child window over them, the inside one colour, that of the ground round the frame.
    // A field set into a picture is such a frame when the screen shows only its own plain colour
    // inside it.
    void CheckFrames(int index) {
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        const auto it = s_.logs.find(cw.widget);
        if (it == s_.logs.end() || !cw.widget->region.pixels || (s_.liveTest && s_.liveTest(*cw.widget))) return;
        const ImageLog& log = it->second;
        const Rect bounds = ImageRect(cw.widget);
        const Point origin{cw.abs.x, cw.abs.y};
        for (const Op& op : log.ops) {
            const Rect& r = op.rect;
            const bool inset = op.kind == DrawKind::kInset;
            if ((op.kind != DrawKind::kFrame && !inset) || op.colour < 0 || r.w < kLeastFrame || r.h < kLeastFrame) continue;
            const Rect onScreen = OffsetRect(r, origin);
            if (!Contains(cw.visible, onScreen) || Moving(onScreen) || !LaterOver(index, onScreen).empty()) continue;
            const uint16_t edge = static_cast<uint16_t>(op.colour);
            // A field's colour is its inside's; a frame's, its edges'.
            if (inset ? ImageAt(cw.widget, r.x + 2, r.y + 2) != edge
                      : ImageAt(cw.widget, r.x, r.y) != edge || ImageAt(cw.widget, r.x + r.w - 1, r.y + r.h - 1) != edge)
                continue;
            const Rect inside = inset ? Rect{r.x + 2, r.y + 2, r.w - 3, r.h - 3} : Rect{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
            bool holds = false;
            for (const TextRun& run : log.runs) holds = holds || (!run.ink.IsEmpty() && Overlap(run.ink, inside));
            // A child holds the frame round it; a child window elsewhere on the screen or off it (a
            // surface the window copies its view from) does not.
            for (HitRegion* c = cw.widget->firstChild; c && !holds; c = c->next)
                holds = Overlap(c->GetRect(), r) && (!c->AsWidget() || Overlap(c->AsWidget()->GetWindowRect(), onScreen));
            if (holds) continue;
            // As the screen shows it: a see-through frame's window shows what lies below inside it.
            // The frame holds something when a colour shows inside that is neither its own nor one
            // of the ground just round it, plain or patterned (a swatch of a colour of its own too).
            auto shown = [&](int32_t x, int32_t y) { return *g_Display.ReadBackPixel(origin.x + x, origin.y + y); };
            std::vector<uint16_t> ground{edge};
            auto round = [&](int32_t x, int32_t y) {
                if (inset) return;
                if (InRect(x, y, bounds) && InRect(origin.x + x, origin.y + y, cw.visible)) ground.push_back(shown(x, y));
            };
            for (int32_t x = r.x - 1; x <= r.x + r.w; ++x) {
                round(x, r.y - 1);
                round(x, r.y + r.h);
            }
            for (int32_t y = r.y; y < r.y + r.h; ++y) {
                round(r.x - 1, y);
                round(r.x + r.w, y);
            }
            std::sort(ground.begin(), ground.end());
            for (int32_t y = inside.y; y < inside.y + inside.h && !holds; ++y)
                for (int32_t x = inside.x; x < inside.x + inside.w && !holds; ++x)
                    holds = !std::binary_search(ground.begin(), ground.end(), shown(x, y));
            if (holds) continue;
            Report rep;
            rep.kind = Kind::kEmptyFrame;
            rep.window = WindowName(index, nullptr);
            rep.rect = onScreen;
            rep.detail = "a frame with nothing in it";
            Add(std::move(rep), "frame");
        }
    }

    // The face of a button that cannot be pressed now: greyed on purpose, like the rows that cannot
    // be chosen, its words need not stand out.
    bool OnDisabledButton(const ComposedWindow& cw, const Rect& onScreen) const {
        if (!s_.liveTest) return false;
        for (HitRegion* c = cw.widget->firstChild; c; c = c->next) {
            if (c->AsWidget() || s_.liveTest(*c)) continue;
            if (Contains(OffsetRect(c->GetRect(), Point{cw.abs.x, cw.abs.y}), onScreen)) return true;
        }
        return false;
    }

    // The words pictures print (their declared text areas), against the picture's own ground:
    // the ground is the commonest colour of the area, the words its strongest strokes.
    void CheckPictureTexts(int index) {
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        const auto it = s_.logs.find(cw.widget);
        if (!s_.pictureTextAreas || it == s_.logs.end() || !cw.widget->region.pixels) return;
        const Point origin{cw.abs.x, cw.abs.y};
        // A picture drawn in strips is one picture: its parts' rectangles joined.
        struct Drawn {
            SourceKind kind;
            uint32_t id;
            Point at;
            Rect rect;
            uint64_t seq;   // its last part's
        };
        std::vector<Drawn> drawn;
        for (const Op& op : it->second.ops) {
            if (op.kind != DrawKind::kPicture ||
                (op.sourceKind != SourceKind::kPicture && op.sourceKind != SourceKind::kKeyedPicture))
                continue;
            auto same = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) {
                return d.kind == op.sourceKind && d.id == op.sourceId && d.at.x == op.origin.x && d.at.y == op.origin.y;
            });
            if (same == drawn.end()) {
                drawn.push_back(Drawn{op.sourceKind, op.sourceId, op.origin, op.rect, op.seq});
            } else {
                same->rect = UnionRects(same->rect, op.rect);
                same->seq = std::max(same->seq, op.seq);
            }
        }
        // Words a later picture, fill or copy lies over are not what the screen shows (a scene
        // drawn in strips over them leaves them recorded, no strip holding them whole).
        auto coveredLater = [&](const Drawn& d, const Rect& part) {
            return std::any_of(it->second.ops.begin(), it->second.ops.end(), [&](const Op& later) {
                // A picture that is only a ring is looked at as a frame; over words it counts as
                // the picture it is.
                const bool ring = later.kind == DrawKind::kFrame && later.sourceKind == SourceKind::kPicture;
                return later.seq > d.seq && Overlap(later.rect, part) &&
                       (later.kind == DrawKind::kPicture || later.kind == DrawKind::kFill || later.kind == DrawKind::kCopy ||
                        ring) &&
                       !(later.sourceKind == d.kind && later.sourceId == d.id && later.origin.x == d.at.x && later.origin.y == d.at.y);
            });
        };
        std::vector<PictureWords> areas;
        // The words of one picture printed over the words of another drawn before it (a bracket
        // of a font of pictures over the wide glyph before it): neither reads.
        std::vector<std::pair<const Drawn*, Rect>> printed;
        for (const Drawn& op : drawn) {
            areas.clear();
            if (!s_.pictureTextAreas(op.kind, op.id, areas)) continue;
            for (const PictureWords& words : areas) {
                const Rect part = IntersectRects(OffsetRect(words.area, op.at), op.rect);
                if (!part.IsEmpty()) printed.emplace_back(&op, part);
            }
        }
        for (const auto& [under, part] : printed)
            for (const auto& [over, overPart] : printed) {
                // A picture laid over the other's words whole (a button's other face) replaces them.
                // Em boxes that only touch (a pixel or two of their margins) leave both to read.
                const Rect both = IntersectRects(part, overPart);
                if (over->seq <= under->seq || over == under || both.w < 3 || both.h < 3 || Contains(over->rect, part))
                    continue;
                const Rect onScreen = OffsetRect(both, origin);
                if (!Contains(cw.visible, onScreen) || Moving(onScreen)) continue;
                Report rep;
                rep.kind = Kind::kDrawnOver;
                rep.window = WindowName(index, nullptr);
                rep.sourceKind = under->kind;
                rep.sourceId = under->id;
                rep.rect = onScreen;
                rep.detail = "the words it prints are drawn over by the words of picture " + std::to_string(over->id);
                Add(std::move(rep), "picture words");
                break;
            }
        for (const Drawn& op : drawn) {
            areas.clear();
            if (!s_.pictureTextAreas(op.kind, op.id, areas)) continue;
            for (const PictureWords& words : areas) {
                const Rect& a = words.area;
                const Rect part = IntersectRects(OffsetRect(a, op.at), op.rect);
                const Rect onScreen = OffsetRect(part, origin);
                if (part.IsEmpty() || !Contains(cw.visible, onScreen) || Moving(onScreen) || coveredLater(op, part) ||
                    OnDisabledButton(cw, onScreen))
                    continue;
                std::unordered_map<uint16_t, int32_t> counts;
                for (int32_t y = part.y; y < part.y + part.h; ++y)
                    for (int32_t x = part.x; x < part.x + part.w; ++x) ++counts[ImageAt(cw.widget, x, y)];
                uint16_t ground = 0;
                int32_t most = 0;
                for (const auto& [colour, count] : counts)
                    if (count > most || (count == most && colour < ground)) {
                        most = count;
                        ground = colour;
                    }
                std::vector<double> ratios;
                for (const auto& [colour, count] : counts)
                    if (colour != ground) ratios.insert(ratios.end(), static_cast<size_t>(count), ContrastRatio(Luminance(colour), Luminance(ground)));
                if (ratios.empty()) continue;
                const size_t k = ratios.size() - 1 - static_cast<size_t>(static_cast<double>(ratios.size()) * kShortShare / 2);
                std::nth_element(ratios.begin(), ratios.begin() + static_cast<ptrdiff_t>(k), ratios.end());
                if (ratios[k] >= kLeastContrast) continue;
                Report rep;
                rep.kind = Kind::kPictureText;
                rep.window = WindowName(index, nullptr);
                rep.sourceKind = op.kind;
                rep.sourceId = op.id;
                rep.rect = onScreen;
                char detail[96];
                std::snprintf(detail, sizeof detail, "the words it prints: contrast %.1f:1 against its ground", ratios[k]);
                rep.detail = detail;
                Add(std::move(rep), "picture");
            }
        }
    }

    // Texts drawn straight onto the back buffer: only whether they fit.
    void CheckBackBufferTexts() {
        const auto it = s_.logs.find(nullptr);
        if (it == s_.logs.end()) return;
        for (const TextRun& run : it->second.runs) {
            if (run.ink.IsEmpty() || !run.cut) continue;
            Report r;
            r.kind = Kind::kOverflow;
            r.window = "(screen) / " + TypeName(*run.panelType);
            const std::string sjis = RunText(run);
            r.text = plat::SjisToUtf8(sjis);
            r.rect = run.ink;
            r.detail = "cut by the edge of its panel " + RectText(run.area);
            NameSource(run, sjis, r);
            Add(std::move(r), "cut");
        }
    }

    // The live buttons of a window that takes input now (a window from the top of the stack down
    // to the first that takes every click, a modal one among them) with a part under a window
    // composed later.
    // A window of a layer above whose own face takes a click (a drawer's tab).
    bool ClickedOnFace(const Widget& w) const {
        for (const State::WindowAnswers& a : s_.windowAnswers)
            if (a.clickedOnFace && a.clickedOnFace(w)) return true;
        return false;
    }

    void CheckButtons(int index) {
        if (!s_.liveTest && s_.windowAnswers.empty()) return;
        const ComposedWindow& cw = windows_[static_cast<size_t>(index)];
        Widget* root = windows_[static_cast<size_t>(cw.root)].widget;
        bool takesInput = false;
        for (Widget* w = screen_.top; w; w = w->Below()) {
            if (w == root) takesInput = true;
            if (takesInput || TakesEveryClick(s_, *w)) break;
        }
        if (!takesInput) return;
        if ((s_.liveTest && s_.liveTest(*cw.widget)) || ClickedOnFace(*cw.widget)) CheckButton(index, cw.visible, "", false);
        for (HitRegion* c = cw.widget->firstChild; c && s_.liveTest; c = c->next) {
            if (c->AsWidget() || !s_.liveTest(*c)) continue;
            const Rect r = IntersectRects(OffsetRect(c->GetRect(), Point{cw.abs.x, cw.abs.y}), cw.visible);
            CheckButton(index, r, TypeNameOf(*c), true);
        }
    }

    // A window over part of the button; for a button region of a window, its own child windows
    // too (a drawer of it slid over the button), unless one holds the whole button (its face).
    void CheckButton(int index, const Rect& r, const std::string& name, bool region) {
        if (r.IsEmpty() || Moving(r)) return;
        std::vector<int> later;
        for (int j : LaterOver(index, r))
            if ((!IsInTree(j, index) || (region && !Contains(windows_[static_cast<size_t>(j)].visible, r))) && !Passes(j))
                later.push_back(j);
        if (later.empty()) return;
        int32_t own = 0;
        std::vector<int> coverers;
        // A window that is a button is one where it gives pixels: its clear corners are not.
        const std::vector<int> self{index};
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                if (!region && OwnerAmong(x, y, self).window != index) continue;
                const PixelOwner owner = OwnerAmong(x, y, later);
                if (owner.window < 0) {
                    ++own;
                } else if (std::find(coverers.begin(), coverers.end(), owner.window) == coverers.end()) {
                    coverers.push_back(owner.window);
                }
            }
        if (own == 0) return;
        for (int c : coverers) {
            Report rep;
            rep.kind = Kind::kButton;
            rep.window = WindowName(index, nullptr) + (name.empty() ? "" : " / " + name);
            rep.rect = r;
            rep.detail = std::string(IsInTree(c, index) ? "covered in part by its child window "
                                                        : "covered in part by the window ") +
                         WindowName(c, nullptr);
            Add(std::move(rep), "b" + WindowName(c, nullptr));
        }
    }

    static std::string ReportId(const Report& r, const std::string& key) {
        return std::string(KindName(r.kind)) + "|" + r.window + "|" + r.text + "|" + RectText(r.rect) + "|" + key;
    }

    bool Reported(const Report& r, const std::string& key) const { return s_.reported.count(ReportId(r, key)) != 0; }

    void Add(Report r, const std::string& key) {
        if (IsKnownException(r)) return;
        r.screen = screenName_;
        if (s_.filter && s_.filter(r)) return;
        if (!s_.reported.insert(ReportId(r, key)).second) return;
        s_.reports.push_back(r);
        out_.push_back(std::move(r));
    }

    State& s_;
    Screen& screen_;
    std::vector<Report>& out_;
    std::vector<ComposedWindow> windows_;
    std::vector<Rect> moving_;
    bool skipped_ = false;
    std::string screenName_;
    int32_t w_ = 0, h_ = 0;
};

}  // namespace

std::vector<Report> CheckScreen(WindowId window) {
    std::vector<Report> out;
    // While updates are held the back buffer is not what the windows hold: it is looked at once
    // they are let go.
    if (!g_On || !g_Display.HasBackBuffer() || g_Display.holdCount > 0) return out;
    State& s = S();
    // What was reported while drawing since the last check comes with this one.
    out = std::exchange(s.reportedWhileDrawing, {});
    Screen* screen = g_App.FindScreen(window);
    plat::Clock* clock = plat::Get().clock;
    if (!screen || !clock) return out;
    if (g_WatchedMs != ~uint64_t{0}) ComparePresented(clock->NowMs());
    StopWatching();
    if (s.checkedWrites == g_Display.pixelWrites && s.checkedSeq == s.seq) return out;
    Checker checker(s, *screen, out);
    checker.Check();
    // A screen with something moving on it is looked at again even when nothing changes after.
    s.checkedWrites = checker.MovedSomewhere() ? ~uint64_t{0} : g_Display.pixelWrites;
    s.checkedSeq = s.seq;
    return out;
}

void EnableFromEnvironment() {
    const char* v = std::getenv("RZQQV_LAYOUT_CHECK");
    if (!v || std::strcmp(v, "1") != 0) return;
    Enable(true);
    S().idleCheck = CheckScreen;
    g_ChecksWhenIdle = true;
}

}  // namespace layout_check
