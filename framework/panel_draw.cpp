// The drawing operations of a Panel: style setters, clearing, pixels, lines, boxes, glyphs, images,
// scaled images, tints, reading pixels back and moving areas, each clipped and marked for repaint.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/raster.h"
#include "framework/widget.h"

namespace {

// The pixels a panel draws into: its target widget's image, or the back buffer without one.
struct DrawTarget {
    uint16_t* base = nullptr;
    int32_t w = 0, h = 0, rowDirection = 1;
    Widget* widget = nullptr;

    uint16_t* At(int32_t x, int32_t y) const { return ImagePixel(base, w, h, rowDirection, x, y); }
    ptrdiff_t Stride() const { return ImageStride(w, rowDirection); }
};

// False when there is nothing to draw into: a target without pixels of its own or without image.
// Every drawing operation comes here first, so this is where a write to the pixels is counted.
bool FindTarget(const Panel& panel, DrawTarget& t) {
    if (Widget* w = panel.target) {
        if ((w->flags & kWidgetNoPixels) || !w->region.pixels) return false;
        Display::NoteImageWrite(w->region);
        t.base = w->region.pixels;
        t.w = w->region.imageW;
        t.h = w->region.imageH;
        t.rowDirection = w->region.rowDirection;
        t.widget = w;
        return true;
    }
    if (!g_Display.HasBackBuffer()) return false;
    g_Display.NotePixelWrite();
    t.base = g_Display.backBuffer.data();
    t.w = g_Display.width;
    t.h = g_Display.height;
    t.rowDirection = 1;
    t.widget = nullptr;
    return true;
}

Point PanelPosition(const Panel& panel) { return Point{panel.geom->x, panel.geom->y}; }

// A rectangle in the panel's coordinates moved into the target and cut to the view and the image.
Rect ClipToPanel(const Panel& panel, const Rect& r, const DrawTarget& t) {
    Point pos = PanelPosition(panel);
    Rect a = IntersectRects(OffsetRect(r, pos), OffsetRect(panel.view, pos));
    return IntersectRects(a, Rect{0, 0, t.w, t.h});
}

void MarkTouched(const DrawTarget& t, const Rect& r) {
    if (t.widget) {
        t.widget->InvalidateRect(r);
    } else {
        if (layout_check::On()) layout_check::NoteDirectWrite(&r);
        g_Display.InvalidateArea(r.x, r.y, r.w, r.h);
    }
}

// What the layout check learns of a drawing: the kind, and whether every pixel of the block was
// replaced.
void NoteToCheck(const DrawTarget& t, const Rect& clip, layout_check::DrawKind kind, bool opaque,
                 int32_t colour = -1, const Rect* whole = nullptr) {
    if (layout_check::On()) layout_check::NoteDraw(t.widget, clip, kind, opaque, colour, whole);
}

// The colour of a keyed picture that is only a frame (a ring of one colour, at most 3 pixels
// thick, round clear pixels), else -1: the check looks at it as at a frame drawn as one. A ring of
// at most 16 pixels either way is a mark (a tick box beside its words), not a frame, and one too
// narrow inside to hold a character is a piece of something else.
int32_t PictureFrameColour(const uint16_t* px, int32_t w, int32_t h) {
    constexpr int32_t kThickest = 3, kLargestMark = 16;
    if (w < 8 || h < 8 || (w <= kLargestMark && h <= kLargestMark)) return -1;
    const uint16_t c = px[0];
    if (c == 0) return -1;
    int32_t t = 0;
    while (t < kThickest && px[static_cast<size_t>(h / 2) * w + t] == c) ++t;
    // A ring too narrow inside to hold a character (a menu row's end piece, a bar) frames nothing.
    constexpr int32_t kNarrowestInside = 8;
    if (w - 2 * t < kNarrowestInside || h - 2 * t < kNarrowestInside) return -1;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool ring = x < t || y < t || x >= w - t || y >= h - t;
            if ((px[static_cast<size_t>(y) * w + x] == c) != ring || (!ring && px[static_cast<size_t>(y) * w + x] != 0))
                return -1;
        }
    return c;
}

// The fields set into a picture that the window is to fill (a recess, a light field: two rows and
// two columns of one colour along the top and the left, one row and column of another along the
// bottom and the right, round a plain colour of its own), each with that colour, in the
// picture's own places. A field smaller than 16 pixels either way, or of 16 both ways, is a mark.
std::vector<std::pair<Rect, uint16_t>> PictureInsets(const uint16_t* px, int32_t w, int32_t h) {
    constexpr int32_t kLeast = 16;
    std::vector<std::pair<Rect, uint16_t>> out;
    if (w < kLeast || h < kLeast) return out;
    auto at = [&](int32_t x, int32_t y) { return px[static_cast<size_t>(y) * w + x]; };
    auto plain = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (at(x, y) != c) return false;
        return true;
    };
    for (int32_t y = 0; y + kLeast <= h; ++y)
        for (int32_t x = 0; x + kLeast <= w; ++x) {
            const uint16_t a = at(x, y);
            if (a == 0 || at(x + 1, y) != a || at(x, y + 1) != a || at(x + 1, y + 1) != a) continue;
            if ((x > 0 && at(x - 1, y) == a) || (y > 0 && at(x, y - 1) == a)) continue;
            const uint16_t c = at(x + 2, y + 2);
            if (c == a || c == 0) continue;
            int32_t right = x, bottom = y;
            while (right < w && at(right, y) == a) ++right;
            while (bottom < h && at(x, bottom) == a) ++bottom;
            if (right >= w || bottom >= h || right - x + 1 < kLeast || bottom - y + 1 < kLeast) continue;
            const uint16_t b = at(right, y);
            if (b == a || b == c || b == 0) continue;
            if (!plain(x, y, right, y + 2, a) || !plain(x, y, x + 2, bottom, a) || !plain(x, bottom, right + 1, bottom + 1, b) ||
                !plain(right, y, right + 1, bottom + 1, b) || !plain(x + 2, y + 2, right, bottom, c))
                continue;
            // A square field of the least size is a tick box beside its words, not a field to fill.
            if (right - x + 1 <= kLeast && bottom - y + 1 <= kLeast) continue;
            out.push_back({Rect{x, y, right - x + 1, bottom - y + 1}, c});
        }
    return out;
}

// The colour a line of the mode leaves on every pixel it draws, else -1.
int32_t LineColour(int mode, uint32_t colour) {
    return mode == kRasterCopy || mode == kRasterCopyNonZero ? static_cast<int32_t>(colour & 0xFFFF) : -1;
}

// The kind of a filled box by its raster mode: copies replace, the others change what is there.
layout_check::DrawKind FillKind(int mode) {
    return mode == kRasterCopy || mode == kRasterCopyNonZero ? layout_check::DrawKind::kFill
                                                              : layout_check::DrawKind::kTint;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.w > 0 && inner.h > 0 && inner.x >= outer.x && inner.y >= outer.y &&
           static_cast<int64_t>(inner.x) + inner.w <= static_cast<int64_t>(outer.x) + outer.w &&
           static_cast<int64_t>(inner.y) + inner.h <= static_cast<int64_t>(outer.y) + outer.h;
}

// Elements from the first pixel of `full` (rows of `stride`) to the first pixel of `clip` inside it.
size_t SourceOffset(const Rect& clip, const Rect& full, int32_t stride) {
    int64_t rows = static_cast<int64_t>(clip.y) - full.y, columns = static_cast<int64_t>(clip.x) - full.x;
    return static_cast<size_t>(rows * stride + columns);
}

std::unique_ptr<uint16_t[]> TryAllocPixels(int32_t w, int32_t h) {
    return std::unique_ptr<uint16_t[]>(new (std::nothrow) uint16_t[static_cast<size_t>(w) * static_cast<size_t>(h)]);
}

}  // namespace

void Panel::SetLineStyle(uint32_t mode, uint32_t colour, uint32_t colour2) {
    lineStyle.mode = mode;
    lineStyle.colour = colour;
    lineStyle.colour2 = colour2;
}

void Panel::SetTextColor(uint32_t mode, uint32_t colour, uint32_t shade) {
    textStyle.mode = mode;
    textStyle.colour = colour;
    textStyle.shade = shade;
}

void Panel::Clear() {
    view = Rect{0, 0, geom->w, geom->h};
    DrawBox(0, 0, geom->w, geom->h, 0, kRasterCopy, 0);
}

void Panel::Darken(uint32_t amount) {
    view = Rect{0, 0, geom->w, geom->h};
    DrawBox(0, 0, geom->w, geom->h, 0, kRasterDarken, amount);
}

void Panel::SetPixel(int32_t x, int32_t y, uint32_t colour) {
    lineStyle.colour = colour;
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    Rect r = ClipToPanel(*this, Rect{x, y, 1, 1}, t);
    if (r.IsEmpty()) return;
    uint16_t* p = t.At(r.x, r.y);
    uint16_t c = static_cast<uint16_t>(colour);
    switch (lineStyle.mode) {
    case kRasterCopy:
    case kRasterCopyNonZero: *p = c; break;
    case kRasterXor: *p ^= c; break;
    case kRasterAnd: *p &= c; break;
    case kRasterOr: *p |= c; break;
    default: break;
    }
    NoteToCheck(t, r, layout_check::DrawKind::kLine, false);
    MarkTouched(t, r);
}

void Panel::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern, int mode, uint32_t colour) {
    lineStyle.mode = static_cast<uint32_t>(mode);
    lineStyle.colour = colour;
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    int64_t w = std::llabs(static_cast<int64_t>(x2) - x1) + 1, h = std::llabs(static_cast<int64_t>(y2) - y1) + 1;
    if (w > INT32_MAX || h > INT32_MAX) return;
    Rect box{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    Rect clip = ClipToPanel(*this, box, t);
    if (clip.IsEmpty()) return;
    Point pos = PanelPosition(*this);
    DrawLineRaster(AddPoints(Point{x1, y1}, pos), AddPoints(Point{x2, y2}, pos), clip, t.At(0, 0), t.Stride(), mode,
                   static_cast<uint16_t>(colour), 0, pattern);
    NoteToCheck(t, clip, layout_check::DrawKind::kLine, false, LineColour(mode, colour));
    MarkTouched(t, clip);
}

void Panel::DrawBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, int mode, uint32_t colour) {
    if (w == 0 || h == 0) return;
    lineStyle.mode = static_cast<uint32_t>(mode);
    lineStyle.colour = colour;
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    Rect box{x, y, w, h};
    Rect clip = ClipToPanel(*this, box, t);
    if (clip.IsEmpty()) return;
    uint16_t* first = t.At(clip.x, clip.y);
    switch (kind) {
    case 0: BoxFill(clip.w, clip.h, first, t.Stride(), colour, mode); break;
    case 1:
        FrameEdges(OffsetRect(box, PanelPosition(*this)), clip, first, t.Stride(), mode, static_cast<uint16_t>(colour),
                   0xFFFF);
        break;
    case 2: TileFill(clip, first, t.Stride(), mode, fillPattern); break;
    default: break;
    }
    if (layout_check::On()) {
        const bool replaces = kind == 0 && (mode == kRasterCopy || (mode == kRasterCopyNonZero && (colour & 0xFFFF)));
        NoteToCheck(t, clip, kind == 1 ? layout_check::DrawKind::kFrame : FillKind(mode), replaces,
                    LineColour(mode, colour));
    }
    MarkTouched(t, clip);
}

void Panel::DrawGlyph(int32_t x, int32_t y, int32_t w, int32_t h, int mode, const uint8_t* bits) {
    if (!bits || w <= 0 || h <= 0) return;
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    Rect full = OffsetRect(Rect{x, y, w, h}, PanelPosition(*this));
    Rect clip = ClipToPanel(*this, Rect{x, y, w, h}, t);
    if (layout_check::On())
        layout_check::NoteGlyph(*this, t.widget, full, ClipToPanel(*this, view, t), bits,
                                static_cast<uint16_t>(textStyle.colour));
    if (clip.IsEmpty()) return;
    uint16_t fg = static_cast<uint16_t>(textStyle.colour), bg = static_cast<uint16_t>(textStyle.shade);
    size_t rowBytes = (static_cast<size_t>(w) + 7) / 8;
    auto bit = [&](int32_t r, int32_t c) { return (bits[r * rowBytes + c / 8] & (0x80 >> (c & 7))) != 0; };
    if (RectsEqual(clip, full) && (mode == kRasterCopy || mode == kRasterCopyNonZero)) {
        // A byte of bits at a time: text is mostly drawn see-through, and an empty byte is then
        // eight pixels left as they are.
        const bool opaque = mode == kRasterCopy;
        for (int32_t r = 0; r < h; ++r) {
            uint16_t* row = t.At(full.x, full.y + r);
            const uint8_t* rowBits = bits + static_cast<size_t>(r) * rowBytes;
            for (int32_t c0 = 0; c0 < w; c0 += 8) {
                const uint32_t byte = rowBits[c0 / 8];
                if (byte == 0 && !opaque) continue;
                const int32_t n = w - c0 < 8 ? w - c0 : 8;
                for (int32_t k = 0; k < n; ++k) {
                    if (byte & (0x80u >> k))
                        row[c0 + k] = fg;
                    else if (opaque)
                        row[c0 + k] = bg;
                }
            }
        }
    } else {
        std::unique_ptr<uint16_t[]> block = TryAllocPixels(w, h);
        if (!block) return;
        uint16_t clearValue = mode == kRasterCopyNonZero ? 0 : bg;
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) block[static_cast<size_t>(r) * w + c] = bit(r, c) ? fg : clearValue;
        const uint16_t* src = block.get() + SourceOffset(clip, full, w);
        if (mode >= kRasterCopy && mode <= kRasterCopyNonZero)
            BlockCombine(mode, clip.w, clip.h, t.Stride(), w, src, t.At(clip.x, clip.y), 0);
    }
    MarkTouched(t, clip);
}

void Panel::BlitImage(int32_t x, int32_t y, int32_t w, int32_t h, int mode, const uint16_t* pixels, int level) {
    if (!pixels || w <= 0 || h <= 0) return;
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    Rect full = OffsetRect(Rect{x, y, w, h}, PanelPosition(*this));
    Rect clip = ClipToPanel(*this, Rect{x, y, w, h}, t);
    if (clip.IsEmpty()) return;
    const uint16_t* src = pixels + SourceOffset(clip, full, w);
    BlockCombine(mode, clip.w, clip.h, t.Stride(), w, src, t.At(clip.x, clip.y), level);
    // A picture blended into its ground is the dimmed look of what cannot be chosen now: the
    // check measures no words it prints.
    std::optional<layout_check::SourceScope> dimmed;
    if (mode == kRasterBlend) dimmed.emplace(layout_check::SourceKind::kNone, 0);
    const int32_t frame = layout_check::On() && mode == kRasterCopyNonZero && RectsEqual(clip, full)
                              ? PictureFrameColour(pixels, w, h)
                              : -1;
    if (frame >= 0) NoteToCheck(t, clip, layout_check::DrawKind::kFrame, false, frame);
    else NoteToCheck(t, clip, layout_check::DrawKind::kPicture, mode == kRasterCopy, -1, &full);
    if (layout_check::On() && frame < 0 && (mode == kRasterCopy || mode == kRasterCopyNonZero))
        for (const auto& [field, colour] : PictureInsets(pixels, w, h)) {
            const Rect inImage{full.x + field.x, full.y + field.y, field.w, field.h};
            if (Inside(inImage, clip)) NoteToCheck(t, inImage, layout_check::DrawKind::kInset, false, colour);
        }
    MarkTouched(t, clip);
}

void Panel::StretchBlit(int32_t x, int32_t y, int32_t dw, int32_t dh, int mode, const uint16_t* pixels, int32_t sw,
                        int32_t sh) {
    if (!pixels || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    Rect full = OffsetRect(Rect{x, y, dw, dh}, PanelPosition(*this));
    Rect clip = ClipToPanel(*this, Rect{x, y, dw, dh}, t);
    if (clip.IsEmpty()) return;
    if (RectsEqual(clip, full) && mode == kRasterCopy) {
        StretchBlock(pixels, sw, sw, sh, t.At(full.x, full.y), t.Stride(), dw, dh);
    } else {
        std::unique_ptr<uint16_t[]> scaled = TryAllocPixels(dw, dh);
        if (!scaled) return;
        StretchBlock(pixels, sw, sw, sh, scaled.get(), dw, dw, dh);
        const uint16_t* src = scaled.get() + SourceOffset(clip, full, dw);
        if (mode >= kRasterCopy && mode <= kRasterCopyNonZero)
            BlockCombine(mode, clip.w, clip.h, t.Stride(), dw, src, t.At(clip.x, clip.y), 0);
    }
    NoteToCheck(t, clip, layout_check::DrawKind::kPicture, mode == kRasterCopy, -1, &full);
    MarkTouched(t, clip);
}

void Panel::Tint(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, int level) {
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    Rect clip = ClipToPanel(*this, Rect{x, y, w, h}, t);
    if (clip.IsEmpty()) return;
    BoxTint(clip.w, clip.h, t.Stride(), colour, t.At(clip.x, clip.y), level);
    NoteToCheck(t, clip, layout_check::DrawKind::kTint, false);
    MarkTouched(t, clip);
}

bool Panel::ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t* buffer) {
    if (!buffer || w <= 0 || h <= 0) return false;
    DrawTarget t;
    if (!FindTarget(*this, t)) return false;
    Rect full = OffsetRect(Rect{x, y, w, h}, PanelPosition(*this));
    Rect clip = ClipToPanel(*this, Rect{x, y, w, h}, t);
    if (clip.IsEmpty()) return false;
    uint16_t* dst = buffer + SourceOffset(clip, full, w);
    BlockCopy(clip.w, clip.h, w, t.Stride(), t.At(clip.x, clip.y), dst);
    return clip.w == w && clip.h == h;
}

bool Panel::CopyBlockFrom(const Panel& source, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return false;
    // Finding the images counts as a write to each: what they hold is asked first.
    const uint64_t sourceTag = source.target ? g_Display.ContentTagOf(source.target->region) : 0;
    const uint64_t destTag = target ? g_Display.ContentTagOf(target->region) : 0;
    DrawTarget from, to;
    if (!FindTarget(source, from) || !FindTarget(*this, to)) return false;
    const Rect read = ClipToPanel(source, Rect{x, y, w, h}, from);
    const Rect write = ClipToPanel(*this, Rect{x, y, w, h}, to);
    if (read.w != w || read.h != h || write.w != w || write.h != h) return false;
    // A whole image copied onto a whole image of its size holds what the source holds, and the
    // source, only read, still does; one that holds it already is left as it is.
    const bool whole = from.widget && to.widget && from.widget != to.widget && read.x == 0 && read.y == 0 &&
                       write.x == 0 && write.y == 0 && w == from.w && h == from.h && w == to.w && h == to.h &&
                       from.rowDirection == to.rowDirection;
    if (!whole || !sourceTag || destTag != sourceTag)
        BlockCopy(w, h, to.Stride(), from.Stride(), from.At(read.x, read.y), to.At(write.x, write.y));
    if (whole && sourceTag) {
        g_Display.TagImage(from.widget->region, sourceTag);
        g_Display.TagImage(to.widget->region, sourceTag);
    }
    if (layout_check::On()) layout_check::NoteCopy(from.widget, read, to.widget, write);
    MarkTouched(to, write);
    return true;
}

PanelPlace Panel::GetPlace() const {
    PanelPlace place;
    place.target = target;
    place.x = geom->x;
    place.y = geom->y;
    place.viewX = view.x;
    place.viewY = view.y;
    place.viewW = view.w;
    place.viewH = view.h;
    if (const Widget* w = target) {
        const bool pixels = !(w->flags & kWidgetNoPixels) && w->region.pixels;
        place.imageW = pixels ? w->region.imageW : 0;
        place.imageH = pixels ? w->region.imageH : 0;
    } else {
        place.imageW = g_Display.HasBackBuffer() ? g_Display.width : 0;
        place.imageH = g_Display.HasBackBuffer() ? g_Display.height : 0;
    }
    return place;
}

void Panel::MoveArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    if (w <= 0 || h <= 0) return;
    DrawTarget t;
    if (!FindTarget(*this, t)) return;
    Point pos = PanelPosition(*this);
    Rect src = OffsetRect(Rect{x, y, w, h}, pos);
    Point to = AddPoints(Point{dx, dy}, pos);
    // Same rows: the block slides sideways; otherwise whole rows move and keep their x.
    Rect dst = to.y == src.y ? Rect{to.x, src.y, w, h} : Rect{src.x, to.y, w, h};
    // Callers keep both rectangles inside the image; one that does not is refused rather than
    // written past the image.
    Rect image{0, 0, t.w, t.h};
    if (!Inside(src, image) || !Inside(dst, image)) return;
    MoveBlock(src, to, t.Stride(), t.At(src.x, src.y));
    if (layout_check::On()) layout_check::NoteMove(t.widget, src, dst);
    MarkTouched(t, dst);
}
