// What the layout check records of the drawing and what its checker reads: the records of the
// texts and drawings of each image, the state of the check, and the small helpers both use. Only
// the check's own files (framework/layout_check*.cpp) include it; it stands on the report types
// alone, not on the drawing layer.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/geometry.h"
#include "framework/input_event.h"
#include "framework/layout_report.h"

class Panel;
class Screen;
class Widget;

namespace layout_check {

class TextBoxScope;

// The records of the texts drawn. One character drawn: its cell, the box of its inked pixels (empty
// for a space) and its bits.
struct Glyph {
    Rect cell;
    Rect ink;
    uint32_t rows = 0;   // offset into the run's rows: one a pixel row, bit c for column c
    uint16_t code = 0;
    uint16_t colour = 0;
    bool blank = false;   // no ink for a character that has strokes: the font lacks it
};

// Characters drawn one after another on a line by one panel: a caption, a label, a line of a talk.
struct TextRun {
    uint64_t seq = 0;       // when its first character was drawn
    uint64_t lastSeq = 0;   // when its last one was
    const Panel* panel = nullptr;
    const std::type_info* panelType = nullptr;
    Rect area;              // what the panel may draw on (its view within the image)
    Rect box;               // where its text belongs (a named box, else the area)
    bool namedBox = false;
    Rect ink;
    bool cut = false;       // ink outside the area: not drawn
    bool pastBox = false;   // ink outside a named box
    SourceKind sourceKind = SourceKind::kNone;
    uint32_t sourceId = 0;
    std::vector<Glyph> glyphs;
    std::vector<uint32_t> rows;
    // Beside `rows`, the columns of each row that opaque drawings after the text replaced (a row
    // repainted in strips, none of which holds the text whole); empty while none did.
    std::vector<uint32_t> replaced;
};

inline bool Contains(const Rect& outer, const Rect& inner) {
    if (inner.w <= 0 || inner.h <= 0) return true;
    if (outer.w <= 0 || outer.h <= 0) return false;
    return inner.x >= outer.x && inner.y >= outer.y && int64_t{inner.x} + inner.w <= int64_t{outer.x} + outer.w &&
           int64_t{inner.y} + inner.h <= int64_t{outer.y} + outer.h;
}

inline bool Overlap(const Rect& a, const Rect& b) { return !IntersectRects(a, b).IsEmpty(); }

inline bool InRect(int32_t x, int32_t y, const Rect& r) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// A drawing other than text, kept while texts it may lie over are kept.
struct Op {
    uint64_t seq = 0;
    Rect rect;
    DrawKind kind = DrawKind::kFill;
    SourceKind sourceKind = SourceKind::kNone;
    uint32_t sourceId = 0;
    int32_t colour = -1;   // a line's or frame's, when it leaves one
    Rect whole;            // a picture's whole rectangle
    Point origin;          // a picture's top-left corner (above `whole` for a part of it)
};

struct ImageLog {
    std::vector<TextRun> runs;
    std::vector<Op> ops;
};

struct HiddenWindow {
    std::string type;   // and how it went: "Name (closed)"
    Rect rect;
};

struct MessageSeen {
    uint32_t id = 0;
    std::string text;
};

struct State {
    uint64_t seq = 0;
    uint16_t glyphCode = 0;
    const TextBoxScope* box = nullptr;
    SourceKind sourceKind = SourceKind::kNone;
    uint32_t sourceId = 0;
    int32_t sourceRows = 0;   // rows of the source picture above the part drawn
    const char* screenName = nullptr;
    std::unordered_map<const Widget*, ImageLog> logs;
    std::vector<Rect> direct;   // written outside composition since covered by one
    bool directAll = false;
    std::deque<HiddenWindow> hidden;
    std::deque<MessageSeen> messages;
    std::vector<Report> reports;
    std::vector<Report> reportedWhileDrawing;   // since the last check
    std::unordered_set<std::string> reported;
    Rect hiddenArea;   // where windows closed or moved among their siblings since the last check
    std::unordered_map<const Widget*, uint64_t> checkedKeys;
    uint64_t checkedWrites = ~uint64_t{0}, checkedSeq = ~uint64_t{0};
    LiveButtonTest liveTest = nullptr;
    PassingWindowTest passingTest = nullptr;
    PictureTextAreas pictureTextAreas = nullptr;
    PictureTextAreaTable pictureTable;   // what UsePictureTextAreas answers from
    ReportFilter filter = nullptr;
    std::vector<std::string> halfWidthAllowed;   // UTF-8, '%' directives stand for anything
    // What the layers installed (AddKnownExceptions): the lists' addresses, each taken once, their
    // exceptions and their texts (UTF-8).
    std::vector<const void*> installedLists;
    std::vector<KnownException> exceptions;
    std::vector<std::string> halfWidthWritten;
    struct WindowAnswers {
        WindowTest passes = nullptr, takesEveryClick = nullptr, clickedOnFace = nullptr;
    };
    std::vector<WindowAnswers> windowAnswers;   // the layers' above the toolkit
    uint64_t quietSince = 0;
    // What was presented since the last poll, the picture as the polls saw it last, and when it
    // last changed.
    Rect presented;
    std::vector<uint16_t> picture;
    struct Change {
        uint64_t ms = 0;
        Rect area;
    };
    std::deque<Change> changes;   // the last quarter second's
    // Scratch of a check: the fresh composition of the windows shown, where the residue is looked for.
    std::vector<uint16_t> composed;
    // The look at a screen when the program checks itself while idle (EnableFromEnvironment).
    std::vector<Report> (*idleCheck)(WindowId window) = nullptr;
};

// The one state of the check; never freed: windows of static lifetime hide, and so report here,
// while the program ends.
State& S();

// "10MainScreen" -> "MainScreen", "N2ns4TypeE" -> "ns::Type" (the names the compiler gives types).
inline std::string ReadableTypeName(const char* mangled) {
    std::string out;
    const char* p = mangled;
    const bool nested = *p == 'N';
    if (nested) ++p;
    while (*p >= '0' && *p <= '9') {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (n <= 0 || static_cast<size_t>(n) > std::strlen(end)) return mangled;
        std::string part(end, static_cast<size_t>(n));
        if (part.rfind("_GLOBAL__N", 0) != 0) out += (out.empty() ? "" : "::") + part;
        p = end + n;
        if (!nested) break;
    }
    return out.empty() ? mangled : out;
}

inline std::string TypeName(const std::type_info& type) { return ReadableTypeName(type.name()); }

template <typename T>
inline std::string TypeNameOf(const T& object) {
    return TypeName(typeid(object));
}

inline std::string RectText(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + ")";
}

// ---- Pixels ------------------------------------------------------------------------------------

// Pixel (x, y) of an image (null: the back buffer); the caller keeps it inside.
uint16_t ImageAt(const Widget* image, int32_t x, int32_t y);
// The whole of an image (null: the back buffer); empty for an image without pixels.
Rect ImageRect(const Widget* image);

// Row r of the glyph (0 outside it).
inline uint32_t Row(const TextRun& run, const Glyph& g, int32_t r) {
    return r >= 0 && r < g.cell.h ? run.rows[g.rows + static_cast<size_t>(r)] : 0;
}

// Calls f(glyph, x, y) for every inked pixel of the run (image coordinates) that was drawn (inside
// its area).
template <typename F>
inline void ForEachInk(const TextRun& run, F&& f) {
    for (const Glyph& g : run.glyphs) {
        if (g.ink.IsEmpty()) continue;
        for (int32_t r = g.ink.y - g.cell.y; r < g.ink.y - g.cell.y + g.ink.h; ++r) {
            const int32_t y = g.cell.y + r;
            for (uint32_t m = Row(run, g, r); m; m &= m - 1) {
                const int32_t x = g.cell.x + std::countr_zero(m);
                if (InRect(x, y, run.area)) f(g, x, y);
            }
        }
    }
}

// The share of the run's drawn ink that still shows its colour in the image, tinted pixels
// counting as shown.
struct Survival {
    int32_t kept = 0, changed = 0;
    Rect changedBox;
};

Survival Survive(const Widget* image, const TextRun& run, const std::vector<Op>* ops);

// "message 120", "picture 674", "picture RZQDATA6 90"; empty for no source.
std::string SourceName(SourceKind kind, uint32_t id);

// The windows of a screen as the check names them.
bool PassesOver(const State& s, const Widget& w);
std::string StackWindowName(const Widget& w);
std::string ScreenName(const State& s, const Screen& screen);

// Notes where the picture presented since the last look changed.
void ComparePresented(uint64_t nowMs);

}  // namespace layout_check
