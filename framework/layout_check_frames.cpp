// The layout check's frames and pictures: bordered frames with nothing in them, and the words
// pictures print, against their own ground and under the words of another picture.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/display.h"
#include "framework/geometry.h"
#include "framework/layout_check_look.h"
#include "framework/layout_check_records.h"
#include "framework/widget.h"

namespace layout_check {

namespace {

// A frame smaller than this either way is a mark, not a frame that should hold something.
constexpr int32_t kLeastFrame = 8;

// The face of a button that cannot be pressed now: greyed on purpose, like the rows that cannot
// be chosen, its words need not stand out.
bool OnDisabledButton(const State& s, const ComposedWindow& cw, const Rect& onScreen) {
    if (!s.liveTest) return false;
    for (HitRegion* c = cw.widget->firstChild; c; c = c->next) {
        if (c->AsWidget() || s.liveTest(*c)) continue;
        if (Contains(OffsetRect(c->GetRect(), Point{cw.abs.x, cw.abs.y}), onScreen)) return true;
    }
    return false;
}

}  // namespace

// Bordered frames of the window with nothing in them: no text, no picture, no clickable
// region or child window over them, the inside one colour, that of the ground round the frame.
// A field set into a picture is such a frame when the screen shows only its own plain colour
// inside it.
void CheckFrames(Look& look, int index) {
    const ComposedWindow& cw = look.At(index);
    const auto it = look.s.logs.find(cw.widget);
    if (it == look.s.logs.end() || !cw.widget->region.pixels || (look.s.liveTest && look.s.liveTest(*cw.widget))) return;
    const ImageLog& log = it->second;
    const Rect bounds = ImageRect(cw.widget);
    const Point origin{cw.abs.x, cw.abs.y};
    for (const Op& op : log.ops) {
        const Rect& r = op.rect;
        const bool inset = op.kind == DrawKind::kInset;
        if ((op.kind != DrawKind::kFrame && !inset) || op.colour < 0 || r.w < kLeastFrame || r.h < kLeastFrame) continue;
        const Rect onScreen = OffsetRect(r, origin);
        if (!Contains(cw.visible, onScreen) || look.Moving(onScreen) || !look.LaterOver(index, onScreen).empty()) continue;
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
        rep.window = look.WindowName(index, nullptr);
        rep.rect = onScreen;
        rep.detail = "a frame with nothing in it";
        look.Add(std::move(rep), "frame");
    }
}

// The words pictures print (their declared text areas), against the picture's own ground:
// the ground is the commonest colour of the area, the words its strongest strokes.
void CheckPictureTexts(Look& look, int index) {
    const ComposedWindow& cw = look.At(index);
    const auto it = look.s.logs.find(cw.widget);
    if (!look.s.pictureTextAreas || it == look.s.logs.end() || !cw.widget->region.pixels) return;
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
        if (!look.s.pictureTextAreas(op.kind, op.id, areas)) continue;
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
            if (!Contains(cw.visible, onScreen) || look.Moving(onScreen)) continue;
            Report rep;
            rep.kind = Kind::kDrawnOver;
            rep.window = look.WindowName(index, nullptr);
            rep.sourceKind = under->kind;
            rep.sourceId = under->id;
            rep.rect = onScreen;
            rep.detail = "the words it prints are drawn over by the words of picture " + std::to_string(over->id);
            look.Add(std::move(rep), "picture words");
            break;
        }
    for (const Drawn& op : drawn) {
        areas.clear();
        if (!look.s.pictureTextAreas(op.kind, op.id, areas)) continue;
        for (const PictureWords& words : areas) {
            const Rect& a = words.area;
            const Rect part = IntersectRects(OffsetRect(a, op.at), op.rect);
            const Rect onScreen = OffsetRect(part, origin);
            if (part.IsEmpty() || !Contains(cw.visible, onScreen) || look.Moving(onScreen) || coveredLater(op, part) ||
                OnDisabledButton(look.s, cw, onScreen))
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
            rep.window = look.WindowName(index, nullptr);
            rep.sourceKind = op.kind;
            rep.sourceId = op.id;
            rep.rect = onScreen;
            char detail[96];
            std::snprintf(detail, sizeof detail, "the words it prints: contrast %.1f:1 against its ground", ratios[k]);
            rep.detail = detail;
            look.Add(std::move(rep), "picture");
        }
    }
}

}  // namespace layout_check
