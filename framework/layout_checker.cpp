// The layout check's look at a screen: its windows composed afresh against the picture shown, and
// each family of checks run over them (framework/layout_check_look.h names the families).
#include "framework/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/geometry.h"
#include "framework/layout_check_look.h"
#include "framework/layout_check_records.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "platform/platform.h"

namespace layout_check {

namespace {

// The check's own faults known and accepted, each with its reason in docs/decisions/framework.md
// ("The layout check"); the layers above add those of their windows (AddKnownExceptions).
const KnownException kKnownExceptions[] = {
    // The rows of entries that cannot be chosen now, greyed on purpose (the pickers' greyed row
    // colour): inactive like a disabled control, they need not stand out.
    {Kind::kContrast, "", 0x5AD6},
};

bool IsKnownException(const State& s, const Report& r) {
    auto matches = [&r](const KnownException& e) {
        return e.kind == r.kind && r.window.rfind(e.window, 0) == 0 && (e.colour == 0 || e.colour == r.colour) &&
               r.detail.find(e.detail) != std::string::npos;
    };
    return std::any_of(std::begin(kKnownExceptions), std::end(kKnownExceptions), matches) ||
           std::any_of(s.exceptions.begin(), s.exceptions.end(), matches);
}

// A window's type; a plain widget is named by the window it belongs to, or by its number.
std::string PlainName(const Look& look, const Widget& w, int parent) {
    if (typeid(w) != typeid(Widget) || parent < 0) return StackWindowName(w);
    return look.WindowName(parent, nullptr) + " / Widget";
}

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 29); }

std::string ReportId(const Report& r, const std::string& key) {
    return std::string(KindName(r.kind)) + "|" + r.window + "|" + r.text + "|" + RectText(r.rect) + "|" + key;
}

void AddTree(Look& look, Widget* w, const Rect& clip, int root, int parent) {
    ComposedWindow cw;
    cw.widget = w;
    cw.abs = w->GetWindowRect();
    cw.visible = IntersectRects(cw.abs, clip);
    cw.root = root;
    cw.parent = parent;
    const int index = static_cast<int>(look.windows.size());
    look.windows.push_back(cw);
    if (cw.visible.IsEmpty()) return;
    for (HitRegion* c = w->firstChild; c; c = c->next)
        if (Widget* child = c->AsWidget()) AddTree(look, child, look.At(index).visible, root, index);
}

// What a window shows, and what lies over it (and under it where it lets that through): a window
// whose key is as at the last check shows what it showed then.
uint64_t ArrangementKey(const Look& look, int index) {
    auto windowKey = [](uint64_t h, const ComposedWindow& cw) {
        h = Mix(h, reinterpret_cast<uintptr_t>(cw.widget));
        h = Mix(h, reinterpret_cast<uintptr_t>(cw.widget->region.pixels));
        h = Mix(h, cw.widget->region.writes);
        h = Mix(h, cw.widget->flags);
        for (int32_t v : {cw.visible.x, cw.visible.y, cw.visible.w, cw.visible.h, cw.abs.x, cw.abs.y})
            h = Mix(h, static_cast<uint32_t>(v));
        return h;
    };
    const std::vector<ComposedWindow>& windows = look.windows;
    const ComposedWindow& me = look.At(index);
    uint64_t h = windowKey(0xCBF29CE484222325ull, me);
    for (size_t j = static_cast<size_t>(index) + 1; j < windows.size(); ++j)
        if (Overlap(windows[j].visible, me.visible)) h = windowKey(h, windows[j]);
    // What lies below shows through a window's clear pixels and under see-through ones.
    if (WidgetMode(me.widget->flags) != kRasterCopy)
        for (size_t j = 0; j < static_cast<size_t>(index); ++j)
            if (Overlap(windows[j].visible, me.visible)) h = windowKey(h, windows[j]);
    return h;
}

// Builds the look at the screen and runs each family of checks over its windows.
void LookAtScreen(Look& look) {
    State& s = look.s;
    look.screenName = ScreenName(s, look.screen);
    for (const State::Change& c : s.changes) look.moving.push_back(c.area);
    for (const DisplayRegion* reg = g_Display.firstRegion; reg; reg = reg->next) {
        Widget* w = reg->owner;
        if (w && (w->flags & kWidgetShown) && w->screenId == look.screen.window)
            AddTree(look, w, Rect{0, 0, look.w, look.h}, static_cast<int>(look.windows.size()), -1);
    }
    CheckResidue(look);
    s.hiddenArea = Rect{};
    std::unordered_map<const Widget*, uint64_t> keys;
    for (size_t i = 0; i < look.windows.size(); ++i) {
        const int index = static_cast<int>(i);
        const Widget* w = look.windows[i].widget;
        // A window whose pixels and whose windows above are as at the last check shows what it
        // showed then.
        const uint64_t key = ArrangementKey(look, index);
        const auto last = s.checkedKeys.find(w);
        if (last != s.checkedKeys.end() && last->second == key) {
            keys[w] = key;
            continue;
        }
        look.skipped = false;
        CheckTexts(look, index);
        CheckButtons(look, index);
        CheckFrames(look, index);
        CheckPictureTexts(look, index);
        // What moved is looked at again at the next check.
        if (!look.skipped) keys[w] = key;
    }
    s.checkedKeys = std::move(keys);
    CheckBackBufferTexts(look);
}

}  // namespace

// The Shift-JIS text of a run.
std::string RunText(const TextRun& run) {
    std::string s;
    for (const Glyph& g : run.glyphs) {
        if (g.code > 0xFF) s += static_cast<char>(g.code >> 8);
        s += static_cast<char>(g.code & 0xFF);
    }
    return s;
}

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

bool HasPixels(const Widget& w) { return !(w.flags & kWidgetNoPixels) && w.region.pixels; }

bool MixesWithBelow(const Widget& w, uint16_t pixel) {
    const int mode = WidgetMode(w.flags);
    if (mode != kRasterBlend && (mode != kRasterBlendNonZero || !pixel)) return false;
    return !w.blendColour || pixel == w.blendColour;
}

std::string OpName(const Op& op) {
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

Look::Look(State& state, Screen& shown, std::vector<Report>& reports)
    : s(state), screen(shown), out(reports), w(g_Display.width), h(g_Display.height) {}

std::string Look::WindowName(int index, const TextRun* run) const {
    if (index < 0) return "(screen)";
    const ComposedWindow& cw = At(index);
    std::string name = PlainName(*this, *cw.widget, cw.parent);
    if (run && run->panelType && *run->panelType != typeid(*cw.widget)) name += " / " + TypeName(*run->panelType);
    return name;
}

std::vector<int> Look::LaterOver(int index, const Rect& area) const {
    std::vector<int> later;
    for (size_t j = static_cast<size_t>(index) + 1; j < windows.size(); ++j)
        if (HasPixels(*windows[j].widget) && Overlap(windows[j].visible, area)) later.push_back(static_cast<int>(j));
    return later;
}

PixelOwner Look::OwnerAmong(int32_t x, int32_t y, const std::vector<int>& candidates) const {
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const ComposedWindow& cw = windows[static_cast<size_t>(*it)];
        if (!InRect(x, y, cw.visible)) continue;
        const Widget& w = *cw.widget;
        const int mode = WidgetMode(w.flags);
        if (mode == 7) continue;
        const uint16_t p = ImageAt(&w, x - cw.abs.x, y - cw.abs.y);
        switch (mode) {
        case kRasterCopyNonZero:
            if (p) return PixelOwner{*it, false};
            break;
        case kRasterBlend: return PixelOwner{*it, MixesWithBelow(w, p)};
        case kRasterBlendNonZero:
            if (p) return PixelOwner{*it, MixesWithBelow(w, p)};
            break;
        default: return PixelOwner{*it, false};
        }
    }
    return PixelOwner{};
}

bool Look::InDirect(int32_t x, int32_t y) const {
    for (const Rect& r : s.direct)
        if (InRect(x, y, r)) return true;
    for (const Rect& r : moving)
        if (InRect(x, y, r)) return true;
    return false;
}

bool Look::Moving(const Rect& r) {
    for (const Rect& m : moving)
        if (Overlap(m, r)) {
            skipped = true;
            return true;
        }
    return false;
}

bool Look::IsInTree(int index, int ancestor) const {
    for (int i = index; i >= 0; i = windows[static_cast<size_t>(i)].parent)
        if (i == ancestor) return true;
    return false;
}

bool Look::Passes(int index) const {
    const ComposedWindow& cw = windows[static_cast<size_t>(index)];
    return PassesOver(s, *cw.widget) || PassesOver(s, *windows[static_cast<size_t>(cw.root)].widget);
}

bool Look::MixesOwnDrawing(int index) const {
    const Widget& w = *At(index).widget;
    const int mode = WidgetMode(w.flags);
    if ((mode != kRasterBlend && mode != kRasterBlendNonZero) || w.blendColour) return false;
    const auto it = s.logs.find(&w);
    if (it == s.logs.end()) return false;
    return !it->second.runs.empty() || std::any_of(it->second.ops.begin(), it->second.ops.end(),
                                                    [](const Op& op) { return op.kind == DrawKind::kPicture; });
}

void Look::NameSource(const TextRun& run, const std::string& sjis, Report& r) const {
    r.sourceKind = run.sourceKind;
    r.sourceId = run.sourceId;
    if (r.sourceKind != SourceKind::kNone) return;
    std::string trimmed = sjis;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // A few characters stand in many messages: only a longer text names its message.
    if (trimmed.size() < 8) return;
    for (auto it = s.messages.rbegin(); it != s.messages.rend(); ++it)
        if (it->text.find(trimmed) != std::string::npos) {
            r.sourceKind = SourceKind::kMessage;
            r.sourceId = it->id;
            return;
        }
}

bool Look::Reported(const Report& r, const std::string& key) const { return s.reported.count(ReportId(r, key)) != 0; }

void Look::Add(Report r, const std::string& key) {
    if (IsKnownException(s, r)) return;
    r.screen = screenName;
    if (s.filter && s.filter(r)) return;
    if (!s.reported.insert(ReportId(r, key)).second) return;
    s.reports.push_back(r);
    out.push_back(std::move(r));
}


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
    Look look(s, *screen, out);
    LookAtScreen(look);
    // A screen with something moving on it is looked at again even when nothing changes after.
    s.checkedWrites = look.moving.empty() ? g_Display.pixelWrites : ~uint64_t{0};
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
