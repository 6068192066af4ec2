// The layout check's recorder: what was drawn where, kept per image, the switches and the reports,
// and the watch over a screen until it is quiet; framework/layout_checker.cpp looks at the screen.
#include "framework/layout_check.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <span>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/layout_check_records.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "platform/platform.h"
#include "platform/sjis.h"

namespace layout_check {

bool g_On = false;
bool g_ChecksWhenIdle = false;
uint64_t g_WatchedMs = ~uint64_t{0};

namespace {

// Quiet this long (clock milliseconds) before the program checks its screen.
constexpr uint64_t kQuietMs = 700;
// Moving things are looked for on every fourth row of the picture.
constexpr int32_t kWatchedRowStep = 4;
// Records of an image beyond these are thinned (a window drawn into without end, never cleared).
constexpr size_t kMostRuns = 4096;
constexpr size_t kMostOps = 4096;

// Drawings kept on an image with no text on it yet: a text drawn later may start on the picture
// or be crossed by the line, and a frame may stay empty.
bool KeptWithoutText(DrawKind kind) {
    return kind == DrawKind::kPicture || kind == DrawKind::kLine || kind == DrawKind::kFrame || kind == DrawKind::kInset;
}

// Characters that draw no ink on purpose: controls, spaces, and the single bytes Shift-JIS leaves
// unused.
bool BlankByDesign(uint16_t code) {
    return code <= 0x20 || code == 0x7F || code == 0x80 || code == 0xA0 || (code >= 0xFD && code <= 0xFF) ||
           code == 0x8140;
}

}  // namespace

// Never freed: windows of static lifetime hide, and so report here, while the program ends.
State& S() {
    static State* state = new State;
    return *state;
}

// Pixel (x, y) of an image (null: the back buffer); the caller keeps it inside.
uint16_t ImageAt(const Widget* image, int32_t x, int32_t y) {
    if (!image) return *g_Display.ReadBackPixel(x, y);
    const DisplayRegion& r = image->region;
    return *ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, x, y);
}

Rect ImageRect(const Widget* image) {
    if (!image) return Rect{0, 0, g_Display.width, g_Display.height};
    if (!image->region.pixels) return Rect{};
    return Rect{0, 0, image->region.imageW, image->region.imageH};
}

Survival Survive(const Widget* image, const TextRun& run, const std::vector<Op>* ops) {
    Survival s;
    const Rect bounds = ImageRect(image);
    ForEachInk(run, [&](const Glyph& g, int32_t x, int32_t y) {
        if (!InRect(x, y, bounds)) return;
        bool kept = ImageAt(image, x, y) == g.colour;
        if (!kept && ops)
            for (const Op& op : *ops)
                if (op.kind == DrawKind::kTint && op.seq > run.lastSeq && InRect(x, y, op.rect)) {
                    kept = true;
                    break;
                }
        if (kept) {
            ++s.kept;
        } else {
            ++s.changed;
            s.changedBox = UnionRects(s.changedBox, Rect{x, y, 1, 1});
        }
    });
    return s;
}

namespace {

// ---- Recording ---------------------------------------------------------------------------------

// A run moved by d with everything it was drawn against.
void ShiftRun(TextRun& run, Point d) {
    if (!run.ink.IsEmpty()) run.ink = OffsetRect(run.ink, d);
    run.area = OffsetRect(run.area, d);
    run.box = OffsetRect(run.box, d);
    for (Glyph& g : run.glyphs) {
        g.cell = OffsetRect(g.cell, d);
        if (!g.ink.IsEmpty()) g.ink = OffsetRect(g.ink, d);
    }
}

void Thin(const Widget* image, ImageLog& log) {
    // Texts no longer showing in the image go; past the limit the oldest go too.
    std::erase_if(log.runs, [&](const TextRun& run) { return !run.ink.IsEmpty() && Survive(image, run, nullptr).kept == 0; });
    if (log.runs.size() > kMostRuns / 2) log.runs.erase(log.runs.begin(), log.runs.end() - kMostRuns / 2);
    if (log.ops.size() > kMostOps / 2) log.ops.erase(log.ops.begin(), log.ops.end() - kMostOps / 2);
}

// The box of the inked pixels of rows of a glyph w pixels wide; empty when none.
Rect InkBox(const uint32_t* rows, int32_t h) {
    uint32_t columns = 0;
    int32_t top = -1, bottom = -1;
    for (int32_t r = 0; r < h; ++r) {
        columns |= rows[r];
        if (rows[r]) {
            if (top < 0) top = r;
            bottom = r;
        }
    }
    if (!columns) return Rect{};
    const int32_t left = std::countr_zero(columns), right = 31 - std::countl_zero(columns);
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

// Notes the run's strokes inside the block as replaced by an opaque drawing; true when none of
// its drawn strokes is left.
bool ReplaceStrokes(TextRun& run, const Rect& block) {
    if (run.replaced.empty()) run.replaced.assign(run.rows.size(), 0);
    for (const Glyph& g : run.glyphs) {
        const Rect part = IntersectRects(g.cell, block);
        if (part.IsEmpty()) continue;
        // Columns part.x - cell.x up to the end of the part, of the 32 a row records.
        const int32_t from = part.x - g.cell.x, to = std::min(from + part.w, int32_t{32});
        if (from >= to) continue;
        const uint32_t columns = (to == 32 ? ~0u : (1u << to) - 1) & ~((1u << from) - 1);
        for (int32_t r = part.y - g.cell.y; r < part.y - g.cell.y + part.h; ++r)
            run.replaced[g.rows + static_cast<size_t>(r)] |= columns;
    }
    bool left = false;
    ForEachInk(run, [&](const Glyph& g, int32_t x, int32_t y) {
        left = left || !((run.replaced[g.rows + static_cast<size_t>(y - g.cell.y)] >> (x - g.cell.x)) & 1);
    });
    return !left;
}

}  // namespace

void NoteGlyphCode(uint16_t code) { S().glyphCode = code; }
void NoteTextStart() { ++S().seq; }

void NoteGlyph(const Panel& panel, const Widget* image, const Rect& cell, const Rect& area, const uint8_t* bits,
               uint16_t colour) {
    State& s = S();
    ImageLog& log = s.logs[image];
    TextRun* run = log.runs.empty() ? nullptr : &log.runs.back();
    // The next character of the same drawing continues the run: beside the last one, or below it
    // in vertical writing.
    bool continues = run && run->panel == &panel && run->lastSeq == s.seq && !run->glyphs.empty();
    if (continues) {
        const Rect& last = run->glyphs.back().cell;
        continues = (last.x + last.w == cell.x && last.y == cell.y) || (last.x == cell.x && last.y + last.h == cell.y);
    }
    ++s.seq;
    if (!continues) {
        if (log.runs.size() >= kMostRuns) Thin(image, log);
        log.runs.emplace_back();
        run = &log.runs.back();
        run->seq = s.seq;
        run->panel = &panel;
        run->panelType = &typeid(panel);
        run->area = area;
        run->box = area;
        if (s.box && s.box->panel == &panel) {
            run->box = OffsetRect(s.box->box, Point{panel.geom->x, panel.geom->y});
            run->namedBox = true;
        }
        run->sourceKind = s.sourceKind;
        run->sourceId = s.sourceId;
    }
    run->lastSeq = s.seq;
    Glyph g;
    g.cell = cell;
    g.code = s.glyphCode;
    g.colour = colour;
    g.rows = static_cast<uint32_t>(run->rows.size());
    // Rows of bits, top bit first, turned into masks with column c at bit c (32 columns at most).
    const int32_t rowBytes = (cell.w + 7) / 8, columns = std::min(cell.w, int32_t{32});
    for (int32_t r = 0; r < cell.h; ++r) {
        uint32_t m = 0;
        const uint8_t* row = bits + static_cast<size_t>(r) * rowBytes;
        for (int32_t c = 0; c < columns; ++c)
            if (row[c / 8] & (0x80 >> (c & 7))) m |= 1u << c;
        run->rows.push_back(m);
    }
    const Rect ink = InkBox(run->rows.data() + g.rows, cell.h);
    g.ink = ink.IsEmpty() ? Rect{} : OffsetRect(ink, Point{cell.x, cell.y});
    g.blank = ink.IsEmpty() && !BlankByDesign(g.code);
    run->glyphs.push_back(g);
    if (!g.ink.IsEmpty()) {
        run->ink = UnionRects(run->ink, g.ink);
        if (!Contains(area, g.ink)) run->cut = true;
        if (run->namedBox && !Contains(run->box, g.ink)) run->pastBox = true;
    }
}

void NoteDraw(const Widget* image, const Rect& clip, DrawKind kind, bool opaque, int32_t colour, const Rect* whole) {
    if (clip.IsEmpty()) return;
    State& s = S();
    ++s.seq;
    auto it = s.logs.find(image);
    // Only what may lie over, under or round a text is kept.
    if (it == s.logs.end()) {
        if (!KeptWithoutText(kind) || (opaque && image && Contains(clip, ImageRect(image)))) return;
        it = s.logs.emplace(image, ImageLog{}).first;
    }
    ImageLog& log = it->second;
    if (opaque && image && Contains(clip, ImageRect(image))) {
        s.logs.erase(it);
        return;
    }
    if (kind != DrawKind::kTint && kind != DrawKind::kLine && kind != DrawKind::kFrame && kind != DrawKind::kInset) {
        // What the drawing covers whole is gone: repainted, or under a background; so is a text
        // whose strokes opaque drawings replaced piece by piece (a row repainted in strips).
        std::erase_if(log.runs, [&](TextRun& run) {
            const Rect& r = run.ink.IsEmpty() ? run.glyphs.front().cell : run.ink;
            if (!Contains(clip, r)) return opaque && Overlap(clip, r) && ReplaceStrokes(run, clip);
            if (opaque || run.ink.IsEmpty()) return true;
            const Survival left = Survive(image, run, nullptr);
            return left.kept < left.changed;
        });
        if (opaque) std::erase_if(log.ops, [&](const Op& op) { return Contains(clip, op.rect); });
    }
    if (log.runs.empty() && !KeptWithoutText(kind)) {
        if (log.ops.empty()) s.logs.erase(it);
        return;
    }
    if (log.ops.size() >= kMostOps) Thin(image, log);
    const Rect w = whole ? *whole : clip;
    log.ops.push_back(Op{s.seq, clip, kind, s.sourceKind, s.sourceId, colour, w, Point{w.x, w.y - s.sourceRows}});
}

void NoteMove(const Widget* image, const Rect& from, const Rect& to) {
    State& s = S();
    ++s.seq;
    const auto it = s.logs.find(image);
    if (it == s.logs.end()) return;
    const Point d{to.x - from.x, to.y - from.y};
    ImageLog& log = it->second;
    std::erase_if(log.runs, [&](TextRun& run) {
        const Rect& r = run.ink.IsEmpty() ? run.glyphs.front().cell : run.ink;
        if (Contains(from, r)) {
            ShiftRun(run, d);
            return false;
        }
        return Overlap(to, r);
    });
    std::erase_if(log.ops, [&](const Op& op) { return Overlap(to, op.rect); });
}

namespace {

// The runs of the image wholly inside the block.
std::vector<TextRun> RunsInside(const Widget* image, const Rect& block) {
    std::vector<TextRun> out;
    const auto it = S().logs.find(image);
    if (it == S().logs.end()) return out;
    for (const TextRun& run : it->second.runs)
        if (Contains(block, run.ink.IsEmpty() ? run.glyphs.front().cell : run.ink)) out.push_back(run);
    return out;
}

// Runs put onto the image moved by `d`, as drawn now, inside the block.
void PutRuns(const Widget* image, std::vector<TextRun> runs, Point d, const Rect& block) {
    if (runs.empty()) return;
    State& s = S();
    ImageLog& log = s.logs[image];
    for (TextRun& run : runs) {
        run.seq = run.lastSeq = ++s.seq;
        ShiftRun(run, d);
        run.area = IntersectRects(run.area, block);
        log.runs.push_back(std::move(run));
    }
}

}  // namespace

void NoteCopy(const Widget* source, const Rect& from, const Widget* image, const Rect& to) {
    std::vector<TextRun> runs;
    if (source && from.w == to.w && from.h == to.h) runs = RunsInside(source, from);
    NoteDraw(image, to, DrawKind::kCopy, true);
    PutRuns(image, std::move(runs), Point{to.x - from.x, to.y - from.y}, to);
}

struct KeptRuns {
    std::vector<TextRun> runs;   // placed as on the panel (its place subtracted)
};

void KeptDrawing::Keep(const Panel& panel) {
    kept_.reset();
    if (!g_On) return;
    const Point at{panel.geom->x, panel.geom->y};
    const Rect block{at.x, at.y, panel.geom->w, panel.geom->h};
    kept_ = std::make_shared<KeptRuns>();
    kept_->runs = RunsInside(panel.target, block);
    for (TextRun& run : kept_->runs) {
        run.panel = nullptr;
        ShiftRun(run, Point{-at.x, -at.y});
    }
}

void KeptDrawing::Restore(const Panel& panel) const {
    if (!g_On || !kept_) return;
    const Point at{panel.geom->x, panel.geom->y};
    PutRuns(panel.target, kept_->runs, at, Rect{at.x, at.y, panel.geom->w, panel.geom->h});
}

void NoteImageGone(const Widget* image) {
    if (image) S().logs.erase(image);
}

void NoteDirectWrite(const Rect* area) {
    State& s = S();
    if (!area) {
        s.directAll = true;
        return;
    }
    if (s.directAll || area->IsEmpty()) return;
    for (Rect& r : s.direct)
        if (Contains(r, *area)) return;
    if (s.direct.size() >= 32) {
        s.directAll = true;
        return;
    }
    s.direct.push_back(*area);
}

void NoteComposedOver(const Rect& area) {
    State& s = S();
    if (s.directAll && Contains(area, Rect{0, 0, g_Display.width, g_Display.height})) s.directAll = false;
    std::erase_if(s.direct, [&](const Rect& r) { return Contains(area, r); });
    // Text drawn straight onto the back buffer is gone under the window.
    const auto it = s.logs.find(nullptr);
    if (it != s.logs.end())
        std::erase_if(it->second.runs, [&](const TextRun& run) { return run.ink.IsEmpty() || Contains(area, run.ink); });
}

void NoteHidden(const Widget& window, const char* how) {
    State& s = S();
    s.hidden.push_back(HiddenWindow{TypeNameOf(window) + " (" + how + ")", window.GetWindowRect()});
    s.hiddenArea = UnionRects(s.hiddenArea, window.GetWindowRect());
    if (s.hidden.size() > 16) s.hidden.pop_front();
}

void NoteMessageText(uint32_t id, const char* text) {
    if (!g_On || !text || !*text) return;
    State& s = S();
    s.messages.push_back(MessageSeen{id, text});
    if (s.messages.size() > 512) s.messages.pop_front();
}

void SetPictureTextAreas(PictureTextAreas answer) { S().pictureTextAreas = answer; }

namespace {

// The fields of a line of the table between its tabs.
std::vector<std::string_view> TabFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t at = 0;;) {
        const size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) return fields;
        at = tab + 1;
    }
}

// Reads a whole number (a minus sign allowed) at the front of `s` after blanks, and moves past it;
// false when there is none or it lies outside [least, most].
bool ReadNumber(std::string_view& s, int64_t least, int64_t most, int64_t& value) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
    const bool minus = !s.empty() && s.front() == '-';
    if (minus) s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    const int64_t limit = std::max(most, -least);
    int64_t v = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        v = v * 10 + (s.front() - '0');
        s.remove_prefix(1);
        if (v > limit) return false;
    }
    value = minus ? -v : v;
    return value >= least && value <= most;
}

}  // namespace

PictureTextAreaTable ParsePictureTextAreas(std::string_view text) {
    // A picture is at most this big either way: an area's corner and size stay within it.
    constexpr int64_t kMostPixels = 0x7FFF;
    PictureTextAreaTable table;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::vector<std::string_view> fields = TabFields(line);
        std::string_view picture = fields[0];
        const size_t space = picture.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view store = picture.substr(0, space);
        picture.remove_prefix(space);
        int64_t id = 0;
        if (!ReadNumber(picture, 0, 0xFFFFFF, id)) continue;
        std::pair<SourceKind, uint32_t> key;
        if (store == "pack")
            key = {SourceKind::kPicture, static_cast<uint32_t>(id)};
        else if (store.size() == 8 && store.substr(0, 7) == "RZQDATA")
            key = {SourceKind::kKeyedPicture, KeyedPictureId(store[7], static_cast<uint32_t>(id))};
        else
            continue;
        std::vector<PictureWords> areas;
        for (size_t i = 1; i < fields.size(); ++i) {
            std::string_view area = fields[i];
            int64_t x = 0, y = 0, w = 0, h = 0;
            if (!ReadNumber(area, -kMostPixels, kMostPixels, x) || !ReadNumber(area, -kMostPixels, kMostPixels, y) ||
                !ReadNumber(area, 1, kMostPixels, w) || !ReadNumber(area, 1, kMostPixels, h))
                continue;
            while (!area.empty() && area.front() == ' ') area.remove_prefix(1);
            while (!area.empty() && (area.back() == '\r' || area.back() == ' ')) area.remove_suffix(1);
            areas.push_back(PictureWords{Rect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w),
                                              static_cast<int32_t>(h)},
                                         std::string(area)});
        }
        if (!areas.empty()) table.areas[key] = std::move(areas);
    }
    return table;
}

void UsePictureTextAreas(PictureTextAreaTable table) {
    S().pictureTable = std::move(table);
    S().pictureTextAreas = [](SourceKind kind, uint32_t id, std::vector<PictureWords>& areas) {
        const auto& all = S().pictureTable.areas;
        const auto it = all.find({kind, id});
        if (it == all.end()) return false;
        areas = it->second;
        return true;
    };
}
void SetReportFilter(ReportFilter drop) { S().filter = drop; }
void SetHalfWidthAllowed(std::vector<std::string> texts) { S().halfWidthAllowed = std::move(texts); }

void AddKnownExceptions(std::span<const KnownException> exceptions, std::span<const char* const> halfWidthWritten) {
    State& s = S();
    const void* list = exceptions.empty() ? static_cast<const void*>(halfWidthWritten.data()) : exceptions.data();
    if (std::find(s.installedLists.begin(), s.installedLists.end(), list) != s.installedLists.end()) return;
    s.installedLists.push_back(list);
    s.exceptions.insert(s.exceptions.end(), exceptions.begin(), exceptions.end());
    for (const char* sjis : halfWidthWritten) s.halfWidthWritten.push_back(plat::SjisToUtf8(sjis));
}

void SetToolkitAnswers(LiveButtonTest live, PassingWindowTest passing) {
    S().liveTest = live;
    S().passingTest = passing;
}

void AddWindowAnswers(WindowTest passes, WindowTest takesEveryClick, WindowTest clickedOnFace) {
    std::vector<State::WindowAnswers>& answers = S().windowAnswers;
    for (const State::WindowAnswers& a : answers)
        if (a.passes == passes && a.takesEveryClick == takesEveryClick && a.clickedOnFace == clickedOnFace) return;
    answers.push_back(State::WindowAnswers{passes, takesEveryClick, clickedOnFace});
}

void TextBoxScope::Enter() {
    outer_ = S().box;
    S().box = this;
    entered_ = true;
}

void TextBoxScope::Leave() { S().box = outer_; }

void SourceScope::Enter(SourceKind kind, uint32_t id) {
    outerKind_ = S().sourceKind;
    outerId_ = S().sourceId;
    outerRows_ = S().sourceRows;
    S().sourceKind = kind;
    S().sourceId = id;
    S().sourceRows = 0;
    entered_ = true;
}

void SourceScope::PartAt(int32_t rows) {
    if (entered_) S().sourceRows = rows;
}

void SourceScope::Leave() {
    S().sourceKind = outerKind_;
    S().sourceId = outerId_;
    S().sourceRows = outerRows_;
}

ScreenNameScope::ScreenNameScope(const char* name) : outer_(S().screenName) { S().screenName = name; }
ScreenNameScope::~ScreenNameScope() { S().screenName = outer_; }

// ---- Switching -----------------------------------------------------------------------------------

void Enable(bool on) {
    g_On = on;
    State& s = S();
    if (on) return;
    s.logs.clear();
    s.direct.clear();
    s.directAll = false;
    s.hidden.clear();
    s.messages.clear();
    s.box = nullptr;
    s.sourceKind = SourceKind::kNone;
    s.checkedWrites = s.checkedSeq = ~uint64_t{0};
    s.checkedKeys.clear();
    s.hiddenArea = Rect{};
    s.changes.clear();
    s.presented = Rect{};
    g_WatchedMs = ~uint64_t{0};
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::kOverflow: return "overflow";
    case Kind::kCover: return "cover";
    case Kind::kContrast: return "contrast";
    case Kind::kResidue: return "residue";
    case Kind::kLineBreak: return "line break";
    case Kind::kDrawnOver: return "drawn over";
    case Kind::kStruck: return "struck";
    case Kind::kOffPicture: return "off picture";
    case Kind::kGlyph: return "glyph";
    case Kind::kPictureText: return "picture text";
    case Kind::kButton: return "button";
    case Kind::kHalfWidth: return "half width";
    case Kind::kEmptyFrame: return "empty frame";
    case Kind::kSeeThrough: return "see-through";
    }
    return "?";
}

// "message 120", "picture 674", "picture RZQDATA6 90"; empty for no source.
std::string SourceName(SourceKind kind, uint32_t id) {
    switch (kind) {
    case SourceKind::kNone: break;
    case SourceKind::kMessage: return "message " + std::to_string(id);
    case SourceKind::kPicture: return "picture " + std::to_string(id);
    case SourceKind::kKeyedPicture:
        return "picture RZQDATA" + std::string(1, static_cast<char>(id >> 24)) + " " + std::to_string(id & 0xFFFFFF);
    }
    return "";
}

std::string Describe(const Report& r) {
    std::string out = std::string(KindName(r.kind)) + ": screen " + r.screen;
    if (!r.window.empty()) out += ", window " + r.window;
    if (r.sourceKind != SourceKind::kNone) out += ", " + SourceName(r.sourceKind, r.sourceId);
    if (!r.text.empty()) out += " \xE3\x80\x8C" + r.text + "\xE3\x80\x8D";
    out += " at " + RectText(r.rect);
    if (!r.detail.empty()) out += ": " + r.detail;
    return out;
}

std::string DescribeAll(const std::vector<Report>& reports) {
    std::string out;
    for (const Report& r : reports) out += Describe(r) + "\n";
    return out;
}

const std::vector<Report>& Reports() { return S().reports; }
void ClearReports() {
    S().reports.clear();
    S().reported.clear();
    S().reportedWhileDrawing.clear();
}

// ---- Checking ------------------------------------------------------------------------------------

// A window passes over the screen for an answer: what it covers comes back.
bool PassesOver(const State& s, const Widget& w) {
    if (s.passingTest && s.passingTest(w)) return true;
    for (const State::WindowAnswers& a : s.windowAnswers)
        if (a.passes && a.passes(w)) return true;
    return false;
}

// A window of the stack by its type, a plain widget by its number.
std::string StackWindowName(const Widget& w) {
    if (typeid(w) != typeid(Widget)) return TypeNameOf(w);
    return "Widget " + std::to_string(w.HitRegion::id & 0x0FFF);
}

// The name set for the screen, else its topmost window that is more than a talk, a question or a
// menu passing over it.
std::string ScreenName(const State& s, const Screen& screen) {
    if (s.screenName) return s.screenName;
    std::string passing;
    for (Widget* w = screen.top; w; w = w->Below()) {
        if (!(w->flags & kWidgetShown) || w->sharedGeom.w <= 0 || w->sharedGeom.h <= 0) continue;
        if (PassesOver(s, *w)) {
            if (passing.empty()) passing = StackWindowName(*w);
            continue;
        }
        return StackWindowName(*w);
    }
    return passing.empty() ? "(no window)" : passing;
}

void NotePresented(const Rect& area) {
    if (g_WatchedMs != ~uint64_t{0}) S().presented = UnionRects(S().presented, area);
}

void StopWatching() { g_WatchedMs = ~uint64_t{0}; }

// Notes where the picture presented since the last look changed.
void ComparePresented(uint64_t nowMs) {
    State& s = S();
    while (!s.changes.empty() && s.changes.front().ms + kStillMs <= nowMs) s.changes.pop_front();
    g_WatchedMs = nowMs;
    const Rect area = IntersectRects(s.presented, Rect{0, 0, g_Display.width, g_Display.height});
    s.presented = Rect{};
    if (area.IsEmpty() || !g_Display.HasBackBuffer()) return;
    const size_t n = static_cast<size_t>(g_Display.width) * g_Display.height;
    if (s.picture.size() != n) s.picture.assign(n, 0);
    // The box of the pixels that changed, looking at every fourth row (a moving thing spans more).
    Rect changed;
    for (int32_t y = (area.y + kWatchedRowStep - 1) / kWatchedRowStep * kWatchedRowStep; y < area.y + area.h;
         y += kWatchedRowStep) {
        const uint16_t* now = g_Display.ReadBackPixel(area.x, y);
        uint16_t* seen = &s.picture[static_cast<size_t>(y) * g_Display.width + area.x];
        if (std::memcmp(now, seen, static_cast<size_t>(area.w) * 2) == 0) continue;
        // Four pixels at a time from each end.
        int32_t first = 0, last = area.w - 1;
        while (first + 4 <= area.w && std::memcmp(now + first, seen + first, 8) == 0) first += 4;
        while (now[first] == seen[first]) ++first;
        while (last >= 4 && std::memcmp(now + last - 3, seen + last - 3, 8) == 0) last -= 4;
        while (now[last] == seen[last]) --last;
        changed = UnionRects(changed, Rect{area.x + first, y - kWatchedRowStep + 1, last - first + 1,
                                           2 * kWatchedRowStep - 1});
        std::memcpy(seen + first, now + first, static_cast<size_t>(last - first + 1) * 2);
    }
    if (changed.IsEmpty()) return;
    if (s.changes.size() >= 32) s.changes.pop_front();
    s.changes.push_back(State::Change{nowMs, changed});
}

void WatchStep(uint64_t nowMs) {
    State& s = S();
    if (g_WatchedMs != ~uint64_t{0}) {
        ComparePresented(nowMs);
        return;
    }
    // The picture as it stands.
    s.changes.clear();
    s.presented = Rect{};
    if (!g_Display.HasBackBuffer()) return;
    s.picture.resize(static_cast<size_t>(g_Display.width) * g_Display.height);
    for (int32_t y = 0; y < g_Display.height; y += kWatchedRowStep)
        std::memcpy(&s.picture[static_cast<size_t>(y) * g_Display.width], g_Display.ReadBackPixel(0, y),
                    static_cast<size_t>(g_Display.width) * 2);
    g_WatchedMs = nowMs;
}

std::string ScreenNameOf(WindowId window) {
    Screen* screen = g_App.FindScreen(window);
    return screen ? ScreenName(S(), *screen) : "(no window)";
}

namespace {

// A report made while drawing (not at a check): named by the panel, kept once.
void ReportWhileDrawing(const Panel& panel, Kind kind, const Rect& where, std::string text, std::string detail,
                        const char* key) {
    State& s = S();
    Report r;
    r.kind = kind;
    Screen* screen = g_App.FindScreen(g_MainWindowId);
    r.screen = screen ? ScreenName(s, *screen) : "(no window)";
    r.window = TypeNameOf(panel);
    if (panel.target && static_cast<const Panel*>(panel.target) != &panel) r.window = TypeNameOf(*panel.target) + " / " + r.window;
    r.text = std::move(text);
    r.rect = OffsetRect(where, panel.GetScreenOrigin());
    r.detail = std::move(detail);
    r.sourceKind = s.sourceKind;
    r.sourceId = s.sourceId;
    const std::string id = std::string(key) + "|" + r.window + "|" + r.text + "|" + r.detail;
    if (s.filter && s.filter(r)) return;
    if (!s.reported.insert(id).second) return;
    s.reports.push_back(r);
    s.reportedWhileDrawing.push_back(r);
}

// A full-width form ("０", "Ａ": U+FF01-U+FF5E) as the ASCII character it stands for; else empty.
std::string FullWidthToAscii(const std::string& utf8) {
    if (utf8.size() != 3 || static_cast<uint8_t>(utf8[0]) != 0xEF) return "";
    const uint32_t c = (uint32_t{static_cast<uint8_t>(utf8[1]) & 0x3Fu} << 6) | (static_cast<uint8_t>(utf8[2]) & 0x3Fu);
    const uint32_t point = 0xF000 | c;
    if (point < 0xFF01 || point > 0xFF5E) return "";
    return std::string(1, static_cast<char>(point - 0xFF01 + 0x21));
}

std::string CodeText(uint16_t code) {
    std::string one;
    if (code > 0xFF) one += static_cast<char>(code >> 8);
    one += static_cast<char>(code & 0xFF);
    return plat::SjisToUtf8(one);
}

}  // namespace

void ReportLineBreak(const Panel& panel, const Rect& where, const char* line, const char* rule) {
    if (!g_On) return;
    ReportWhileDrawing(panel, Kind::kLineBreak, where, line ? plat::SjisToUtf8(line) : "", rule ? rule : "", "line");
}

void CheckPictureFont(const Panel& panel, const Rect& where, const std::vector<PictureGlyph>& glyphs) {
    State& s = S();
    if (!g_On || !s.pictureTextAreas) return;
    // Each glyph's words and the height they are printed at (their tallest area).
    struct Seen {
        std::string want, narrow, printed;   // narrow: a full-width form's ASCII character
        int32_t height = 0;
        bool latin = false;   // an ASCII character or its full-width form
        bool own = false;     // one of the game's own user codes (circled numbers, origin marks)
    };
    std::vector<Seen> seen;
    std::string text;
    // Letters and figures are printed at one size, kana and kanji at another.
    int32_t tallest[2] = {0, 0};
    std::vector<PictureWords> words;
    for (const PictureGlyph& g : glyphs) {
        Seen one;
        one.want = CodeText(g.code);
        one.narrow = FullWidthToAscii(one.want);
        one.latin = g.code < 0x80 || !one.narrow.empty();
        one.own = IsOwnUserCode(g.code);
        text += one.want;
        words.clear();
        if (!s.pictureTextAreas(SourceKind::kPicture, g.picture, words)) continue;
        for (const PictureWords& w : words) {
            one.printed += w.text;
            one.height = std::max(one.height, w.area.h);
        }
        tallest[one.latin] = std::max(tallest[one.latin], one.height);
        seen.push_back(std::move(one));
    }
    std::string wrong;
    for (const Seen& one : seen) {
        std::string why;
        // A font of pictures draws the game's own marks (the origin marks) as pictures of its own,
        // with no character to compare them with.
        if (one.own) continue;
        if (!one.printed.empty() && one.printed != one.want && one.printed != one.narrow) why = "drawn as " + one.printed;
        // Letters of one font are printed at one size; a quarter smaller is another glyph.
        else if (one.height * 4 < tallest[one.latin] * 3)
            why = "drawn " + std::to_string(one.height) + " rows high beside " + std::to_string(tallest[one.latin]);
        if (!why.empty() && wrong.find(one.want + " (") == std::string::npos)
            wrong += (wrong.empty() ? "" : ", ") + one.want + " (" + why + ")";
    }
    if (!wrong.empty())
        ReportWhileDrawing(panel, Kind::kGlyph, where, text, "its font of pictures draws another glyph for " + wrong,
                           "picture font");
}

void OnPoll(WindowId window, bool tookInput) {
    plat::Clock* clock = plat::Get().clock;
    if (!clock) return;
    State& s = S();
    const uint64_t now = clock->NowMs();
    if (tookInput || s.quietSince == 0) {
        s.quietSince = now;
        StopWatching();
        return;
    }
    if (now + 2 * kStillMs >= s.quietSince + kQuietMs) WatchForMovement(now);
    if (now < s.quietSince + kQuietMs) return;
    s.quietSince = now;
    if (!s.idleCheck) return;
    for (const Report& r : s.idleCheck(window)) std::fprintf(stderr, "layout check: %s\n", Describe(r).c_str());
}

}  // namespace layout_check