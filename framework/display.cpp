// The display: back buffer, region list, held updates, composition by mode and copies to the window.
#include "framework/display.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "framework/font.h"
#include "framework/layout_check.h"
#include "framework/raster.h"
#include "platform/platform.h"

Display g_Display;

namespace {

bool RectInside(const Rect& inner, const Rect& outer) {
    if (inner.w <= 0 || inner.h <= 0 || outer.w <= 0 || outer.h <= 0) return false;
    return inner.x >= outer.x && inner.y >= outer.y &&
           static_cast<int64_t>(inner.x) + inner.w <= static_cast<int64_t>(outer.x) + outer.w &&
           static_cast<int64_t>(inner.y) + inner.h <= static_cast<int64_t>(outer.y) + outer.h;
}

// Freed images of at least this many pixels are kept for the next image of their size.
constexpr size_t kSpareImagePixels = 256 * 256;

uint16_t RegionOrder(const DisplayRegion* r) { return r->owner ? r->owner->order : 0; }

int32_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::clamp(v, lo, hi)); }

}  // namespace

// ---- Set-up --------------------------------------------------------------------------------------

void Display::Attach(WindowId w, int32_t newWidth, int32_t newHeight, int centre) {
    window = w;
    holdCount = 0;
    SetSize(newWidth, newHeight);
    // A mark left from an earlier attachment must not stop the first fit.
    minimised = 0;
    FitWindow(newWidth, newHeight, centre ? 1 : 0);
    // The first attachment starts the glyph system (default font, cache file) for this window;
    // its detachment lets the cache go again.
    if (!IsGlyphSystemReady()) {
        InitGlyphSystem();
        ownsGlyphs_ = true;
    }
}

void Display::SetSize(int32_t newWidth, int32_t newHeight) {
    NotePixelWrite();
    bool had = HasBackBuffer();
    width = newWidth;
    height = newHeight;
    if (had) {
        std::vector<uint16_t>().swap(backBuffer);
        CreateBackBuffer();
    }
}

int Display::CreateBackBuffer() {
    if (HasBackBuffer() || width <= 0 || height <= 0) return 0;
    NotePixelWrite();
    try {
        size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
        backBuffer.assign(n, 0);
    } catch (const std::bad_alloc&) {
        std::vector<uint16_t>().swap(backBuffer);
        return 0;
    }
    stride = -width;
    rowDirection = 1;
    clipLeft = 0;
    clipTop = 0;
    clipRight = width - 1;
    clipBottom = height - 1;
    MakeDirtyEmpty();
    offset = Point{0, 0};
    ClearBackBuffer();
    return 1;
}

void Display::Detach() {
    NotePixelWrite();
    std::vector<uint16_t>().swap(backBuffer);
    FreeSpareImages();
    if (ownsGlyphs_) {
        ReleaseGlyphSystem();
        ownsGlyphs_ = false;
    }
}

void Display::FitWindow(int32_t wantW, int32_t wantH, int mode) {
    wantedWidth = wantW;
    wantedHeight = wantH;
    if (minimised) return;
    plat::Window* win = plat::Get().window;
    if (!win) return;
    plat::DisplayCaps caps = win->GetCaps();
    int workRight = caps.screenWidth, workBottom = caps.screenHeight;
    if (caps.workWidth > 0 && caps.workHeight > 0) {
        workRight = caps.workX + caps.workWidth;
        workBottom = caps.workY + caps.workHeight;
    }
    int winW = width > 0 ? std::min(wantW, width) : wantW;
    int winH = height > 0 ? std::min(wantH, height) : wantH;
    // The window grows by what the client area still lacks until it fits or stops changing.
    int lastW = -1, lastH = -1;
    for (int pass = 0; pass < 8; ++pass) {
        win->SetClientSize(winW, winH);
        int cw = 0, ch = 0;
        win->GetClientSize(cw, ch);
        if ((cw == wantW && ch == wantH) || (cw == lastW && ch == lastH)) break;
        winW += wantW - cw;
        winH += wantH - ch;
        lastW = cw;
        lastH = ch;
    }
    int cw = 0, ch = 0;
    win->GetClientSize(cw, ch);
    int x = 0, y = 0;
    win->GetPosition(x, y);
    if (mode == 1) {
        x = (workRight - cw) / 2;
        y = (workBottom - ch) / 2;
    } else if (mode == 0) {
        if (x + cw > workRight) x = workRight - cw;
        if (y + ch > workBottom) y = workBottom - ch;
    }
    win->MoveTo(x, y);
    CopyAll();
}

// ---- Updates -------------------------------------------------------------------------------------

int Display::HoldUpdates(int release) {
    if (release == 1) {
        if (holdCount <= 0) return 0;
        if (--holdCount == 0) {
            if (dirty.w || dirty.h) RepaintDirty();
            MakeDirtyEmpty();
        }
    } else {
        ++holdCount;
    }
    return holdCount > 0 ? 1 : 0;
}

namespace {

// `from` less `cut`, in at most four pieces (bands above and below, then the sides).
int SubtractRect(const Rect& from, const Rect& cut, Rect pieces[4]) {
    const Rect in = IntersectRects(from, cut);
    if (in.IsEmpty()) {
        pieces[0] = from;
        return 1;
    }
    int n = 0;
    const int32_t inBottom = in.y + in.h, fromBottom = from.y + from.h;
    const int32_t inRight = in.x + in.w, fromRight = from.x + from.w;
    if (in.y > from.y) pieces[n++] = Rect{from.x, from.y, from.w, in.y - from.y};
    if (fromBottom > inBottom) pieces[n++] = Rect{from.x, inBottom, from.w, fromBottom - inBottom};
    if (in.x > from.x) pieces[n++] = Rect{from.x, in.y, in.x - from.x, in.h};
    if (fromRight > inRight) pieces[n++] = Rect{inRight, in.y, fromRight - inRight, in.h};
    return n;
}

// True when a shown window copies its image whole over all of the area: composing the area then
// starts from that image whatever the back buffer held, so composing it again gives the same
// pixels. Without one (a blending window over nothing, say), every composition mixes into the
// last one, and only composing all of `dirty` gives what it always gave.
bool HasOpaqueBase(const DisplayRegion* first, const Rect& area) {
    for (const DisplayRegion* reg = first; reg; reg = reg->next) {
        const Widget* w = reg->owner;
        if (!w || !(w->flags & kWidgetShown) || (w->flags & kWidgetNoPixels) || !w->region.pixels) continue;
        if (WidgetMode(w->flags) != kRasterCopy) continue;
        const Rect abs = w->GetWindowRect();
        const Rect own = OffsetRectBack(area, Point{abs.x, abs.y});
        if (RectInside(area, abs) && RectInside(own, Rect{0, 0, w->region.imageW, w->region.imageH})) return true;
    }
    return false;
}

bool IsPlainRect(const Rect& r) {
    return r.w > 0 && r.h > 0 && static_cast<int64_t>(r.x) + r.w <= INT32_MAX &&
           static_cast<int64_t>(r.y) + r.h <= INT32_MAX;
}

}  // namespace

void Display::AddDirty(const Rect& rect) {
    if (rect.IsEmpty()) return;
    dirty = UnionRects(dirty, rect);
    if (dirtyWhole_) return;
    if (!IsPlainRect(rect)) {
        dirtyWhole_ = true;
        return;
    }
    // What no part holds yet: the rectangle less every part, piece by piece.
    Rect pieces[kDirtyParts];
    int count = 1;
    pieces[0] = rect;
    for (int p = 0; p < dirtyPartCount_ && count > 0; ++p) {
        Rect next[kDirtyParts];
        int nextCount = 0;
        for (int i = 0; i < count; ++i) {
            Rect cut[4];
            const int n = SubtractRect(pieces[i], dirtyParts_[p], cut);
            if (nextCount + n > kDirtyParts) {
                dirtyWhole_ = true;
                return;
            }
            for (int k = 0; k < n; ++k) next[nextCount++] = cut[k];
        }
        std::copy(next, next + nextCount, pieces);
        count = nextCount;
    }
    for (int i = 0; i < count; ++i) {
        if (JoinPart(pieces[i])) continue;
        if (dirtyPartCount_ == kDirtyParts) {
            dirtyWhole_ = true;
            return;
        }
        dirtyParts_[dirtyPartCount_++] = pieces[i];
    }
}

bool Display::JoinPart(const Rect& piece) {
    // A piece that continues a part along a whole side makes that part longer: the two together
    // are one rectangle and still overlap no other part. A panel's path over several steps of a
    // held slide stays one part so.
    for (int p = 0; p < dirtyPartCount_; ++p) {
        Rect& part = dirtyParts_[p];
        const bool column = part.x == piece.x && part.w == piece.w;
        const bool row = part.y == piece.y && part.h == piece.h;
        if (column && (part.y + part.h == piece.y || piece.y + piece.h == part.y)) {
            part = Rect{part.x, std::min(part.y, piece.y), part.w, part.h + piece.h};
            return true;
        }
        if (row && (part.x + part.w == piece.x || piece.x + piece.w == part.x)) {
            part = Rect{std::min(part.x, piece.x), part.y, part.w + piece.w, part.h};
            return true;
        }
    }
    return false;
}

void Display::RepaintDirty() {
    const Rect screen{0, 0, width, height};
    Rect parts[kDirtyParts];
    int count = 0;
    if (!dirtyWhole_)
        for (int p = 0; p < dirtyPartCount_; ++p) {
            const Rect part = IntersectRects(dirtyParts_[p], screen);
            if (!part.IsEmpty()) parts[count++] = part;
        }
    const Rect box = IntersectRects(dirty, screen);
    if (count <= 1 || !IntersectRects(box, staleArea_).IsEmpty() || !HasOpaqueBase(firstRegion, box)) {
        // One rectangle; pieces none of which reaches the screen while their box does; a box
        // where the back buffer may hold other than composing gives (written directly, or a
        // shown window's image made or freed there: a resize gives a window a blank image that
        // shows only where it repaints); or compositions that build on what the back buffer
        // held. The box is composed and presented, as it always was.
        dirtyWhole_ = true;
        Rect area = dirty;
        RepaintArea(area);
        return;
    }
    for (int p = 0; p < count; ++p) ComposeArea(parts[p]);
    PresentDirty();
}

void Display::RepaintArea(const Rect& rect) {
    Rect area = IntersectRects(rect, Rect{0, 0, width, height});
    if (area.IsEmpty()) return;
    AddDirty(area);
    if (holdCount > 0) return;
    ComposeArea(area);
    // Pieces from before this area (a hold ended without its release) are presented as their
    // box, as they always were.
    dirtyWhole_ = true;
    PresentDirty();
}

void Display::ComposeArea(const Rect& area) {
    Rect clear;
    Widget* top = TopWindow(area, clear);
    // Along a side where the back buffer still holds the top window's pixels, only the rest is
    // composed: composing the kept part again would give it the pixels it holds.
    Rect rest = area;
    if (top && !clear.IsEmpty()) {
        const Rect kept = FindCovered(top, area, clear);
        if (!kept.IsEmpty()) {
            Rect pieces[4];
            if (SubtractRect(area, kept, pieces) == 0) return;
            rest = pieces[0];
        }
    }
    const uint64_t before = pixelWrites;
    for (DisplayRegion* reg = firstRegion; reg; reg = reg->next) {
        Widget* w = reg->owner;
        if (!w || !(w->flags & kWidgetShown)) continue;
        Rect abs = w->GetWindowRect();
        Rect part = IntersectRects(rest, abs);
        if (part.IsEmpty() || IsHiddenAbove(reg, part)) continue;
        w->ComposeTree(OffsetRectBack(part, Point{abs.x, abs.y}));
    }
    // Beside children only a window copied whole is kept: looking for zero pixels there would
    // cost about what composing the part again does.
    const bool childFree = top && RectsEqual(clear, area);
    CoveredArea made;
    if (top && !clear.IsEmpty() &&
        (WidgetMode(top->flags) == kRasterCopy ||
         (childFree && UnchangedSinceLastAsked(top) && HasNoZeroPixel(top, area)))) {
        made.used = true;
        made.widget = top;
        made.contentTag = WidgetMode(top->flags) == kRasterCopy ? ContentTagOf(top->region) : 0;
        made.pixels = top->region.pixels;
        made.windowRect = top->GetWindowRect();
        made.flags = top->flags;
        made.area = clear;
        made.writes = pixelWrites;
        made.imageWrites = top->region.writes;
    }
    KeepCovered(rest, before, made, top && RectInside(rest, clear));
    if (RectInside(staleArea_, area)) staleArea_ = Rect{};
}

bool Display::HoldsWindow(const CoveredArea& c, const Widget* w) const {
    if (!c.used || c.writes != pixelWrites || !RectsEqual(c.windowRect, w->GetWindowRect())) return false;
    if (c.widget == w && c.pixels == w->region.pixels && c.imageWrites == w->region.writes && c.flags == w->flags)
        return true;
    // Another image under the same name: composed whole it gives the same pixels.
    return c.contentTag != 0 && WidgetMode(w->flags) == kRasterCopy && ContentTagOf(w->region) == c.contentTag;
}

Rect Display::FindCovered(const Widget* w, const Rect& area, const Rect& clear) const {
    Rect best{0, 0, 0, 0};
    int64_t bestSize = 0;
    for (const CoveredArea& c : covered_) {
        if (!HoldsWindow(c, w)) continue;
        const Rect kept = IntersectRects(c.area, clear);
        const int64_t size = static_cast<int64_t>(kept.w) * kept.h;
        if (kept.IsEmpty() || size <= bestSize) continue;
        Rect pieces[4];
        if (SubtractRect(area, kept, pieces) > 1) continue;
        best = kept;
        bestSize = size;
    }
    return best;
}

bool Display::SamePixels(const CoveredArea& a, const CoveredArea& b) {
    if (!a.used || !b.used || !RectsEqual(a.windowRect, b.windowRect)) return false;
    if (a.widget && a.widget == b.widget && a.pixels == b.pixels && a.imageWrites == b.imageWrites &&
        a.flags == b.flags)
        return true;
    return a.contentTag != 0 && a.contentTag == b.contentTag;
}

void Display::ForgetCovered(const Widget* w) {
    if (!w) return;
    for (CoveredArea& c : covered_) {
        if (c.widget != w) continue;
        if (c.contentTag == 0) {
            c = CoveredArea{};
        } else {
            c.widget = nullptr;
            c.pixels = nullptr;
        }
    }
}

void Display::KeepCovered(const Rect& area, uint64_t before, const CoveredArea& made, bool childFree) {
    for (CoveredArea& c : covered_) {
        if (!c.used) continue;
        // The composition wrote only inside the area; there it gave a kept area's pixels again
        // only when the same window or content covered all of the area with no child in it.
        if (c.writes != before || (!IntersectRects(c.area, area).IsEmpty() && !(childFree && SamePixels(c, made)))) {
            c = CoveredArea{};
            continue;
        }
        c.writes = pixelWrites;
    }
    if (!made.used) return;
    CoveredArea* place =
        std::find_if(std::begin(covered_), std::end(covered_), [](const CoveredArea& c) { return !c.used; });
    if (place == std::end(covered_)) {
        place = &covered_[nextCovered_];
        nextCovered_ = (nextCovered_ + 1) % kCoveredAreas;
    }
    *place = made;
}

void Display::TagImage(const DisplayRegion& region, uint64_t tag) {
    if (!region.pixels || tag == 0) return;
    ForgetTag(region);
    TaggedImage* place = std::find_if(std::begin(tagged_), std::end(tagged_),
                                      [](const TaggedImage& t) { return t.region == nullptr; });
    if (place == std::end(tagged_)) {
        place = &tagged_[nextTagged_];
        nextTagged_ = (nextTagged_ + 1) % kTaggedImages;
    }
    *place = TaggedImage{&region, region.pixels, region.writes, tag};
}

uint64_t Display::ContentTagOf(const DisplayRegion& region) const {
    for (const TaggedImage& t : tagged_)
        if (t.region == &region && t.pixels == region.pixels && t.writes == region.writes) return t.tag;
    return 0;
}

void Display::ForgetTag(const DisplayRegion& region) {
    for (TaggedImage& t : tagged_)
        if (t.region == &region) t = TaggedImage{};
}

void Display::NoteRegionChange(const DisplayRegion& region, int32_t w, int32_t h) {
    const Widget* owner = region.owner;
    if (!owner || !(owner->flags & kWidgetShown)) return;
    const Rect abs = owner->GetWindowRect();
    const Rect image{abs.x, abs.y, w, h};
    const Rect screen{0, 0, width, height};
    staleArea_ = UnionRects(staleArea_, IntersectRects(abs, screen));
    if (IsPlainRect(image)) staleArea_ = UnionRects(staleArea_, IntersectRects(image, screen));
}

void Display::PresentDirty() {
    if (dirtyWhole_ || dirtyPartCount_ <= 1) {
        Rect copy = dirty;
        MakeDirtyEmpty();
        CopyToWindow(copy.x, copy.y, copy.w, copy.h);
        return;
    }
    plat::Window::Area areas[kDirtyParts];
    int count = 0;
    for (int p = 0; p < dirtyPartCount_; ++p) {
        const Rect r = IntersectRects(dirtyParts_[p], Rect{0, 0, width, height});
        if (!r.IsEmpty()) areas[count++] = plat::Window::Area{r.x, r.y, r.w, r.h};
    }
    MakeDirtyEmpty();
    if (minimised || count == 0 || !HasBackBuffer()) return;
    plat::Window* win = plat::Get().window;
    if (!win) return;
    // An area the window wholly shows already goes as shown.
    const uint64_t serial = win->ShownSerial();
    for (int i = 0; i < count; ++i) {
        const Rect r{areas[i].x, areas[i].y, areas[i].w, areas[i].h};
        areas[i].shown = RectsEqual(ShownPart(r, win, serial), r);
    }
    win->PresentAreas(ReadBackPixel(0, 0), -width, areas, count);
    if (layout_check::On())
        for (int i = 0; i < count; ++i) layout_check::NotePresented(Rect{areas[i].x, areas[i].y, areas[i].w, areas[i].h});
    shownSerial_ = win->ShownSerial();
    for (int i = 0; i < count; ++i) NoteShown(Rect{areas[i].x, areas[i].y, areas[i].w, areas[i].h});
}

bool Display::IsHiddenAbove(const DisplayRegion* reg, const Rect& part) const {
    // Skip what one later opaque window hides completely. A window without pixels of its own
    // hides nothing: only its children show.
    const Widget* w = reg->owner;
    for (const DisplayRegion* later = reg->next; later; later = later->next) {
        const Widget* o = later->owner;
        if (!o || o == w || !(o->flags & kWidgetShown) || (o->flags & kWidgetNoPixels)) continue;
        if (WidgetMode(o->flags) != 0) continue;
        if (RectInside(part, o->GetWindowRect())) return true;
    }
    return false;
}

Widget* Display::TopWindow(const Rect& area, Rect& clear) const {
    clear.SetZero();
    Widget* top = nullptr;
    for (const DisplayRegion* reg = firstRegion; reg; reg = reg->next) {
        Widget* w = reg->owner;
        if (!w || !(w->flags & kWidgetShown)) continue;
        Rect part = IntersectRects(area, w->GetWindowRect());
        if (part.IsEmpty() || IsHiddenAbove(reg, part)) continue;
        top = w;
    }
    if (!top || (top->flags & kWidgetNoPixels) || !top->region.pixels) return nullptr;
    const int mode = WidgetMode(top->flags);
    if (mode != kRasterCopy && mode != kRasterCopyNonZero) return nullptr;
    const Rect abs = top->GetWindowRect();
    const Rect own = OffsetRectBack(area, Point{abs.x, abs.y});
    if (!RectInside(area, abs) || !RectInside(own, Rect{0, 0, top->region.imageW, top->region.imageH})) return nullptr;
    // A child's windows are all composed inside the child's rectangle: the box of the children's
    // rectangles within the area bounds everything composed over the window there.
    const int32_t ownRight = own.x + own.w, ownBottom = own.y + own.h;
    int32_t left = ownRight, topEdge = ownBottom, right = own.x, bottom = own.y;
    bool reached = false;
    for (const HitRegion* c = top->firstChild; c; c = c->next) {
        const Widget* child = const_cast<HitRegion*>(c)->AsWidget();
        if (!child) continue;
        const Rect in =
            IntersectRects(own, Rect{child->place.x, child->place.y, child->sharedGeom.w, child->sharedGeom.h});
        if (in.IsEmpty()) continue;
        reached = true;
        left = std::min(left, in.x);
        topEdge = std::min(topEdge, in.y);
        right = std::max(right, in.x + in.w);
        bottom = std::max(bottom, in.y + in.h);
    }
    if (!reached) {
        clear = area;
        return top;
    }
    const Rect sides[4] = {
        Rect{own.x, own.y, own.w, topEdge - own.y},
        Rect{own.x, bottom, own.w, ownBottom - bottom},
        Rect{own.x, own.y, left - own.x, own.h},
        Rect{right, own.y, ownRight - right, own.h},
    };
    int64_t best = 0;
    for (const Rect& side : sides) {
        const int64_t size = static_cast<int64_t>(side.w) * side.h;
        if (side.w > 0 && side.h > 0 && size > best) {
            best = size;
            clear = OffsetRect(side, Point{abs.x, abs.y});
        }
    }
    return top;
}

bool Display::UnchangedSinceLastAsked(const Widget* w) {
    const DisplayRegion& reg = w->region;
    const bool same = lastAsked_.region == &reg && lastAsked_.pixels == reg.pixels && lastAsked_.writes == reg.writes;
    lastAsked_ = SeenImage{&reg, reg.pixels, reg.writes};
    return same;
}

bool Display::HasNoZeroPixel(const Widget* w, const Rect& area) {
    const DisplayRegion& reg = w->region;
    const Rect abs = w->GetWindowRect();
    const Rect own = OffsetRectBack(area, Point{abs.x, abs.y});
    for (int32_t y = own.y; y < own.y + own.h; ++y) {
        const uint16_t* row = ImagePixel(reg.pixels, reg.imageW, reg.imageH, reg.rowDirection, own.x, y);
        if (std::find(row, row + own.w, uint16_t{0}) != row + own.w) return false;
    }
    return true;
}

void Display::InvalidateArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w == 0 || h == 0) return;
    if (holdCount > 0)
        AddDirty(Rect{x, y, w, h});
    else
        CopyToWindow(x, y, w, h);
}

bool Display::ComposeWindowInto(const Widget& widget, const Rect& rect, uint16_t* buffer, Rect& onScreen) const {
    const DisplayRegion& reg = widget.region;
    if (!reg.pixels || rect.w <= 0 || rect.h <= 0) return false;
    // Cut to the image itself, so a rectangle reaching past it never reads outside it.
    Rect r = IntersectRects(rect, Rect{0, 0, reg.imageW, reg.imageH});
    Rect abs = widget.GetWindowRect();
    Point origin{abs.x, abs.y};
    onScreen = IntersectRects(OffsetRect(r, origin), Rect{0, 0, width, height});
    if (onScreen.IsEmpty()) return false;
    r = OffsetRectBack(onScreen, origin);

    const uint16_t* src = ImagePixel(reg.pixels, reg.imageW, reg.imageH, reg.rowDirection, r.x, r.y);
    ptrdiff_t srcStride = ImageStride(reg.imageW, reg.rowDirection);
    uint16_t* dst = ImagePixel(buffer, width, height, 1, onScreen.x, onScreen.y);
    ptrdiff_t dstStride = BackStride();
    int mode = WidgetMode(widget.flags);
    int level = widget.blendLevel;
    uint16_t key = widget.blendColour;
    switch (mode) {
    case kRasterBlend:
        if (key)
            BlockBlendKeyed(r.w, r.h, dstStride, srcStride, src, dst, level, key, false);
        else
            BlockBlend(r.w, r.h, dstStride, srcStride, src, dst, level);
        break;
    case kRasterBlendNonZero:
        if (key)
            BlockBlendKeyed(r.w, r.h, dstStride, srcStride, src, dst, level, key, true);
        else
            BlockBlendNonZero(r.w, r.h, dstStride, srcStride, src, dst, level);
        break;
    case 7:
        break;
    default:
        BlockCombine(mode, r.w, r.h, dstStride, srcStride, src, dst, level);
        break;
    }
    return true;
}

void Display::ComposeWidgets(Widget* widget, const Rect& rect) {
    if (!widget || rect.w <= 0 || rect.h <= 0 || !HasBackBuffer()) return;
    // A composition writes what composing gives: a write, but nothing stale.
    ++pixelWrites;
    Rect onScreen;
    if (!ComposeWindowInto(*widget, rect, backBuffer.data(), onScreen)) return;
    if (layout_check::On() && WidgetMode(widget->flags) == kRasterCopy) layout_check::NoteComposedOver(onScreen);
    CutShown(onScreen);
    AddDirty(onScreen);
}

void Display::CopyToWindow(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (minimised || w <= 0 || h <= 0 || !HasBackBuffer()) return;
    Rect r = IntersectRects(Rect{x, y, w, h}, Rect{0, 0, width, height});
    if (r.IsEmpty()) return;
    plat::Window* win = plat::Get().window;
    if (!win) return;
    // The back buffer keeps its rows bottom-up: the window reads them from the top row with a
    // negative pitch, with no copy turned the other way up in between. Of a rectangle the window
    // partly shows already, that part goes as shown, with the pieces round it, in one present.
    const Rect kept = ShownPart(r, win, win->ShownSerial());
    if (layout_check::On()) layout_check::NotePresented(r);
    if (kept.IsEmpty()) {
        win->Present(ReadBackPixel(0, 0), -width, r.x, r.y, r.w, r.h);
    } else {
        Rect pieces[4];
        const int n = SubtractRect(r, kept, pieces);
        plat::Window::Area areas[5];
        for (int i = 0; i < n; ++i) areas[i] = plat::Window::Area{pieces[i].x, pieces[i].y, pieces[i].w, pieces[i].h};
        areas[n] = plat::Window::Area{kept.x, kept.y, kept.w, kept.h, true};
        win->PresentAreas(ReadBackPixel(0, 0), -width, areas, n + 1);
    }
    shownSerial_ = win->ShownSerial();
    NoteShown(r);
}

Rect Display::ShownPart(const Rect& r, const void* window, uint64_t serial) {
    if (window != shownWindow_ || serial != shownSerial_) {
        shownCount_ = 0;
        shownWindow_ = window;
    }
    Rect best{0, 0, 0, 0};
    int64_t bestSize = 0;
    for (int i = 0; i < shownCount_; ++i) {
        const Rect part = IntersectRects(shownAreas_[i], r);
        const int64_t size = static_cast<int64_t>(part.w) * part.h;
        if (!part.IsEmpty() && size > bestSize) {
            best = part;
            bestSize = size;
        }
    }
    return best;
}

void Display::NoteShown(const Rect& presented) {
    if (presented.IsEmpty()) return;
    int kept = 0;
    for (int i = 0; i < shownCount_; ++i) {
        if (RectInside(presented, shownAreas_[i])) return;
        if (!RectInside(shownAreas_[i], presented)) shownAreas_[kept++] = shownAreas_[i];
    }
    shownCount_ = kept;
    if (shownCount_ < kShownAreas) {
        shownAreas_[shownCount_++] = presented;
        return;
    }
    // Over the smallest, when the new one is larger.
    int smallest = 0;
    for (int i = 1; i < shownCount_; ++i)
        if (static_cast<int64_t>(shownAreas_[i].w) * shownAreas_[i].h <
            static_cast<int64_t>(shownAreas_[smallest].w) * shownAreas_[smallest].h)
            smallest = i;
    if (static_cast<int64_t>(presented.w) * presented.h >
        static_cast<int64_t>(shownAreas_[smallest].w) * shownAreas_[smallest].h)
        shownAreas_[smallest] = presented;
}

void Display::CutShown(const Rect& written) {
    int kept = 0;
    for (int i = 0; i < shownCount_; ++i) {
        const Rect area = shownAreas_[i];
        if (IntersectRects(area, written).IsEmpty()) {
            shownAreas_[kept++] = area;
            continue;
        }
        Rect pieces[4];
        const int n = SubtractRect(area, written, pieces);
        int64_t bestSize = 0;
        Rect best{0, 0, 0, 0};
        for (int k = 0; k < n; ++k) {
            const int64_t size = static_cast<int64_t>(pieces[k].w) * pieces[k].h;
            if (size > bestSize) {
                bestSize = size;
                best = pieces[k];
            }
        }
        if (bestSize > 0) shownAreas_[kept++] = best;
    }
    shownCount_ = kept;
}

void Display::CopyAll() { CopyToWindow(0, 0, width, height); }

void Display::ClearBackBuffer() {
    NotePixelWrite();
    std::fill(backBuffer.begin(), backBuffer.end(), 0);
    if (layout_check::On()) layout_check::NoteComposedOver(Rect{0, 0, width, height});
    InvalidateArea(0, 0, width, height);
}

void Display::SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    clipLeft = Clamp64(static_cast<int64_t>(left) + offset.x, 0, INT32_MAX);
    clipTop = Clamp64(static_cast<int64_t>(top) + offset.y, 0, INT32_MAX);
    clipRight = Clamp64(static_cast<int64_t>(right) + offset.x, INT32_MIN, width - 1);
    clipBottom = Clamp64(static_cast<int64_t>(bottom) + offset.y, INT32_MIN, height - 1);
}

uint16_t* Display::BackPixel(int32_t x, int32_t y) {
    NotePixelWrite();
    if (layout_check::On()) layout_check::NoteDirectWrite(nullptr);
    return ImagePixel(backBuffer.data(), width, height, 1, x, y);
}

const uint16_t* Display::ReadBackPixel(int32_t x, int32_t y) const {
    return ImagePixel(backBuffer.data(), width, height, 1, x, y);
}

// ---- Regions -------------------------------------------------------------------------------------

void Display::AddRegion(DisplayRegion* region, Widget* widget, int32_t w, int32_t h) {
    const bool clear = clearNextImage_;
    clearNextImage_ = true;
    if (!region) return;
    // A new image does not change the back buffer: what it leaves stale on the screen is noted
    // below, and a memo of the window's pixels there goes with the old image. Its count moves.
    NoteImageWrite(*region);
    ForgetCovered(region->owner);
    ForgetCovered(widget);
    if (layout_check::On()) {
        layout_check::NoteImageGone(region->owner);
        layout_check::NoteImageGone(widget);
    }
    ForgetTag(*region);
    region->owner = widget;
    NoteRegionChange(*region, w, h);
    LinkRegion(region);
    region->storage.reset();
    region->pixels = nullptr;
    region->imageW = region->imageH = 0;
    region->rowDirection = 1;
    if (w <= 0 || h <= 0) return;
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    SpareImage* spare = std::find_if(std::begin(spares_), std::end(spares_),
                                     [n](const SpareImage& i) { return i.storage && i.pixels == n; });
    uint64_t keptTag = 0;
    if (spare != std::end(spares_)) {
        region->storage.reset(spare->storage);
        if (!clear && spare->w == w && spare->h == h && spare->rowDirection == 1) keptTag = spare->tag;
        *spare = SpareImage{};
        if (clear) std::fill_n(region->storage.get(), n, uint16_t{0});
    } else {
        region->storage.reset(clear ? new (std::nothrow) uint16_t[n]() : new (std::nothrow) uint16_t[n]);
    }
    if (!region->storage) return;   // no image: the widget cannot be shown, drawing does nothing
    region->pixels = region->storage.get();
    region->imageW = w;
    region->imageH = h;
    if (keptTag) TagImage(*region, keptTag);
}

void Display::ClearImage(DisplayRegion& region) {
    if (!region.pixels) return;
    std::fill_n(region.pixels, static_cast<size_t>(region.imageW) * static_cast<size_t>(region.imageH), uint16_t{0});
    NoteImageWrite(region);
    if (layout_check::On()) layout_check::NoteImageGone(region.owner);
}

void Display::ReleaseRegion(DisplayRegion* region) {
    if (!region) return;
    const uint64_t heldTag = ContentTagOf(*region);
    NoteRegionChange(*region, region->imageW, region->imageH);
    // A freed image does not change the back buffer (what it leaves stale on the screen was noted
    // above), but its window may be gone before another is made at the same address: no memo
    // keeps it.
    NoteImageWrite(*region);
    ForgetCovered(region->owner);
    ForgetTag(*region);
    if (layout_check::On()) layout_check::NoteImageGone(region->owner);
    const size_t pixels = static_cast<size_t>(region->imageW) * static_cast<size_t>(region->imageH);
    if (region->storage && region->pixels == region->storage.get() && pixels >= kSpareImagePixels) {
        // Into a free place, or over the oldest.
        SpareImage* place = std::find_if(std::begin(spares_), std::end(spares_),
                                         [](const SpareImage& i) { return i.storage == nullptr; });
        if (place == std::end(spares_)) {
            delete[] spares_[0].storage;
            std::move(std::begin(spares_) + 1, std::end(spares_), std::begin(spares_));
            place = std::end(spares_) - 1;
        }
        *place = SpareImage{pixels, region->storage.release(), heldTag, region->imageW, region->imageH,
                            region->rowDirection};
    }
    region->storage.reset();
    region->pixels = nullptr;
    region->imageW = region->imageH = 0;
    region->rowDirection = 1;
    UnlinkRegion(region);
    region->owner = nullptr;
}

void Display::FreeSpareImages() {
    for (SpareImage& spare : spares_) {
        delete[] spare.storage;
        spare = SpareImage{};
    }
}

void Display::ReleaseAllRegions() {
    while (firstRegion) ReleaseRegion(firstRegion);
}

void Display::CloseForExit() {
    ReleaseAllRegions();
    width = 0;
    height = 0;
    Detach();
}

void Display::LinkRegion(DisplayRegion* region) {
    if (!region || region->linked) return;
    NoteRegionChange(*region, region->imageW, region->imageH);
    uint16_t order = RegionOrder(region);
    DisplayRegion* before = nullptr;
    DisplayRegion* after = firstRegion;
    // After every region of the same order value: a region linked later is composed later.
    while (after && RegionOrder(after) <= order) {
        before = after;
        after = after->next;
    }
    region->prev = before;
    region->next = after;
    if (before)
        before->next = region;
    else
        firstRegion = region;
    if (after) after->prev = region;
    region->linked = true;
}

void Display::UnlinkRegion(DisplayRegion* region) {
    if (!region || !region->linked) return;
    NoteRegionChange(*region, region->imageW, region->imageH);
    if (region->prev)
        region->prev->next = region->next;
    else
        firstRegion = region->next;
    if (region->next) region->next->prev = region->prev;
    region->prev = region->next = nullptr;
    region->linked = false;
}

// ---- Copies between images -----------------------------------------------------------------------

void Display::CopyArea(Widget* source, const Rect& sourceRect, Widget* dest, const Rect& destRect, int mark) {
    if (!dest || (dest->flags & kWidgetNoPixels) || !dest->region.pixels) return;
    const DisplayRegion& dr = dest->region;
    const uint16_t* srcBase;
    int32_t sw, sh, sdir;
    if (source) {
        if (!source->region.pixels) return;
        srcBase = source->region.pixels;
        sw = source->region.imageW;
        sh = source->region.imageH;
        sdir = source->region.rowDirection;
    } else {
        if (!HasBackBuffer()) return;
        srcBase = backBuffer.data();
        sw = width;
        sh = height;
        sdir = 1;
    }
    if (!RectInside(sourceRect, Rect{0, 0, sw, sh}) || !RectInside(destRect, Rect{0, 0, dr.imageW, dr.imageH}))
        return;
    // Copy through a scratch block: source and destination may be the same image.
    std::unique_ptr<uint16_t[]> scratch(
        new (std::nothrow) uint16_t[static_cast<size_t>(sourceRect.w) * static_cast<size_t>(sourceRect.h)]);
    if (!scratch) return;
    NoteImageWrite(dest->region);
    const uint16_t* s = ImagePixel(srcBase, sw, sh, sdir, sourceRect.x, sourceRect.y);
    BlockCopy(sourceRect.w, sourceRect.h, sourceRect.w, ImageStride(sw, sdir), s, scratch.get());
    uint16_t* d = ImagePixel(dr.pixels, dr.imageW, dr.imageH, dr.rowDirection, destRect.x, destRect.y);
    StretchBlock(scratch.get(), sourceRect.w, sourceRect.w, sourceRect.h, d, ImageStride(dr.imageW, dr.rowDirection),
                 destRect.w, destRect.h);
    if (layout_check::On()) layout_check::NoteCopy(source, sourceRect, dest, destRect);
    if (mark) dest->InvalidateRect(destRect);
}

void Display::CopyAreaClipped(Panel* source, Rect& sourceRect, Panel* dest, Rect& destRect, int mark) {
    if (!source || !dest) return;
    Rect sp{source->geom->x, source->geom->y, source->geom->w, source->geom->h};
    Rect dp{dest->geom->x, dest->geom->y, dest->geom->w, dest->geom->h};
    if (!RectInside(sourceRect, sp) || !RectInside(destRect, dp)) return;
    sourceRect = OffsetRect(sourceRect, Point{source->view.x, source->view.y});
    destRect = OffsetRect(destRect, Point{dest->view.x, dest->view.y});
    CopyArea(source->target, sourceRect, dest->target, destRect, mark);
}
