// The display: the 800 x 600 RGB555 back buffer, every widget's off-screen image, held updates
// and composition by mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/geometry.h"
#include "framework/input_event.h"
#include "framework/widget.h"

class Display {
public:
    void Attach(WindowId window, int32_t width, int32_t height, int centre);
    void SetSize(int32_t width, int32_t height);
    int CreateBackBuffer();
    void Detach();
    void FitWindow(int32_t width, int32_t height, int mode);

    // release 1 ends one hold, anything else begins one; 1 while holds remain.
    int HoldUpdates(int release);
    void RepaintArea(const Rect& rect);
    void InvalidateArea(int32_t x, int32_t y, int32_t w, int32_t h);
    void ComposeWidgets(Widget* widget, const Rect& rect);
    // The part of the window (its own coordinates) composed into a buffer laid out as the back
    // buffer, as ComposeWidgets composes it into the back buffer; `onScreen` is where it landed.
    // False when nothing of it lies on the screen.
    bool ComposeWindowInto(const Widget& widget, const Rect& rect, uint16_t* buffer, Rect& onScreen) const;
    void CopyToWindow(int32_t x, int32_t y, int32_t w, int32_t h);
    void CopyAll();
    void ClearBackBuffer();
    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom);

    void AddRegion(DisplayRegion* region, Widget* widget, int32_t w, int32_t h);
    // The next image AddRegion hands out comes as it is, not cleared (a reused one keeps the
    // pixels it had): for a widget that writes every pixel of its image before anything composes
    // it. The next AddRegion takes the request back, whatever it does.
    void LeaveNextImageUncleared() { clearNextImage_ = false; }
    // Clears an image after all, as AddRegion would have: every pixel 0.
    static void ClearImage(DisplayRegion& region);
    void ReleaseRegion(DisplayRegion* region);
    void ReleaseAllRegions();
    // At the program's exit, before the global windows' destructors run: every image goes and the
    // display keeps no back buffer and no size, so a window hidden or freed from then on composes
    // and presents nothing (the window system may be gone already).
    void CloseForExit();
    void LinkRegion(DisplayRegion* region);
    void UnlinkRegion(DisplayRegion* region);

    void CopyArea(Widget* source, const Rect& sourceRect, Widget* dest, const Rect& destRect, int mark);
    void CopyAreaClipped(Panel* source, Rect& sourceRect, Panel* dest, Rect& destRect, int mark);

    // Pixel (x, y) of the back buffer (top-down coordinates; rows are stored bottom-up). No
    // bounds check: callers clip first. The writable form counts as a write; readers take the
    // other one.
    uint16_t* BackPixel(int32_t x, int32_t y);
    const uint16_t* ReadBackPixel(int32_t x, int32_t y) const;
    bool HasBackBuffer() const { return !backBuffer.empty(); }
    // Row stride of the back buffer in pixels (negative: the next row down lies lower in memory).
    ptrdiff_t BackStride() const { return -static_cast<ptrdiff_t>(width); }

    // Every write into the back buffer (composition, drawing, clearing, an address handed out)
    // and every write through a surface, which may lie on any image, counts here; a drawing into a
    // window's image counts in its region. A memo of what the back buffer holds stands only while
    // neither count it depends on has moved.
    // Such a write may leave the back buffer other than composing gives anywhere on it: until
    // the whole screen is composed again, held updates compose their whole box.
    void NotePixelWrite() {
        ++pixelWrites;
        staleArea_ = Rect{0, 0, width, height};
        shownCount_ = 0;
    }
    static void NoteImageWrite(DisplayRegion& region) { ++region.writes; }

    // Names for what an image holds, for images filled from one source again and again (the
    // ranch scene behind every main screen, copies of it): two images under the same name, placed
    // alike, hold the same pixels, so the back buffer already holding one window's pixels holds
    // the other's. A name stands while nothing else is written into the image; a new or freed
    // image loses it. Each NewContentTag is new.
    uint64_t NewContentTag() { return ++lastContentTag_; }
    // The image, as it is now, holds the content the tag names.
    void TagImage(const DisplayRegion& region, uint64_t tag);
    // The tag that stands for the image, or 0.
    uint64_t ContentTagOf(const DisplayRegion& region) const;

    WindowId window = kNoWindow;
    uint64_t pixelWrites = 0;
    std::vector<uint16_t> backBuffer;   // bottom-up rows
    int32_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
    int32_t holdCount = 0;
    Rect dirty{0, 0, 0, 0};
    int32_t width = 0, height = 0;
    int32_t stride = 0, rowDirection = 1;
    Point offset{0, 0};
    int32_t minimised = 0;
    int32_t wantedWidth = 0, wantedHeight = 0;
    DisplayRegion* firstRegion = nullptr;

private:
    void MakeDirtyEmpty() {
        dirty = Rect{width, height, 0, 0};
        dirtyPartCount_ = 0;
        dirtyWhole_ = false;
    }
    // Widens `dirty` by the rectangle and adds what of it no part holds yet to the parts.
    void AddDirty(const Rect& rect);
    // Joins a piece that overlaps no part to a part it continues into one rectangle; false when
    // none does.
    bool JoinPart(const Rect& piece);
    // Composes every part of `dirty` on the screen (or the whole of it when it is kept whole) and
    // presents them.
    void RepaintDirty();
    // Composes the windows over an area of the screen into the back buffer.
    void ComposeArea(const Rect& area);
    // Presents what `dirty` holds, as its parts or as the whole, and empties it.
    void PresentDirty();

    // The rectangles `dirty` is made of, none overlapping another: held updates compose and
    // present these rather than all of their bounding box, which for panels sliding apart is
    // mostly pixels nothing changed. Composing each once gives each pixel of them what composing
    // the box gives it. Past kDirtyParts pieces, or for a rectangle of negative size, the whole
    // box counts again.
    static constexpr int kDirtyParts = 16;
    Rect dirtyParts_[kDirtyParts];
    int dirtyPartCount_ = 0;
    bool dirtyWhole_ = false;
    // Where the back buffer may hold other than composing gives (written directly, or a shown
    // window's image made, freed, linked or unlinked there) since a composition last covered it:
    // a repaint of held updates whose box reaches it composes the whole box, as composing only the
    // parts would leave those pixels as they are.
    Rect staleArea_{0, 0, 0, 0};
    void NoteRegionChange(const DisplayRegion& region, int32_t w, int32_t h);
    // True when a later opaque window hides the part of the region's window completely.
    bool IsHiddenAbove(const DisplayRegion* reg, const Rect& part) const;
    // The last window composed over the area when it covers all of it with its own image, copied
    // whole (mode 0) or leaving out zero pixels (mode 4); null otherwise. `clear` is the largest
    // part of the area along one side of the window's children that none of them reaches: all of
    // the area when none does, empty when they leave no such part.
    Widget* TopWindow(const Rect& area, Rect& clear) const;
    // True when the window's image has no zero pixel over the area (window coordinates on screen).
    static bool HasNoZeroPixel(const Widget* w, const Rect& area);
    // True when the window's image is as it was at the last composition that asked (the same
    // image, nothing drawn into it since). A window drawn into before each composition, as the
    // automatic advance's progress screen is every step, would have its pixels searched each
    // time for an area no later composition could use; only an image composed twice unchanged is.
    bool UnchangedSinceLastAsked(const Widget* w);
    struct SeenImage {
        const DisplayRegion* region = nullptr;
        const uint16_t* pixels = nullptr;
        uint64_t writes = 0;
    };
    SeenImage lastAsked_;

    // An area where a repaint left exactly one window's pixels (the last one composed, covering it
    // with no zero pixel there), with what that depended on: while none of it changed and nothing
    // but compositions that gave it those pixels again was written, the back buffer still holds
    // those pixels and composing again would change nothing. Several are kept, as one screen is
    // repainted in parts (the part under a window's children apart from the rest).
    struct CoveredArea {
        bool used = false;
        // The window, or null once its image is gone; the content tag of its image then stands.
        const Widget* widget = nullptr;
        uint64_t contentTag = 0;
        const uint16_t* pixels = nullptr;
        Rect windowRect{0, 0, 0, 0};
        uint16_t flags = 0;
        Rect area{0, 0, 0, 0};
        uint64_t writes = 0;         // the display's count after the composition
        uint64_t imageWrites = 0;    // the window's own
    };
    // True when the back buffer still holds the window's pixels over the kept area (the window
    // itself unchanged, or one holding the same content tag, placed alike and copied whole).
    bool HoldsWindow(const CoveredArea& c, const Widget* w) const;
    // The largest part of `clear` where the back buffer still holds the window's pixels and
    // whose removal from `area` leaves one rectangle (or nothing); empty when there is none.
    Rect FindCovered(const Widget* w, const Rect& area, const Rect& clear) const;
    // True when the two kept areas stand for the same pixels of the same window or content.
    static bool SamePixels(const CoveredArea& a, const CoveredArea& b);
    // After a composition of `area` that moved the display's count from `before`: the kept areas
    // it may have given other pixels go, and `made` (unless unused) is kept. `childFree`: the
    // composition gave all of the area the pixels of made's window.
    void KeepCovered(const Rect& area, uint64_t before, const CoveredArea& made, bool childFree);
    // The window's image is made anew or freed: its kept areas stand only by their content tag.
    void ForgetCovered(const Widget* w);
    static constexpr int kCoveredAreas = 8;
    CoveredArea covered_[kCoveredAreas];
    int nextCovered_ = 0;

    struct TaggedImage {
        const DisplayRegion* region = nullptr;
        const uint16_t* pixels = nullptr;
        uint64_t writes = 0;   // the image's count when tagged
        uint64_t tag = 0;
    };
    // Where the window shows what the back buffer holds (presented, and nothing written there
    // since), while the window and its ShownSerial are what the last present left: presenting
    // there again need not copy those pixels. Any write that may lie anywhere forgets them all.
    static constexpr int kShownAreas = 8;
    Rect shownAreas_[kShownAreas];
    int shownCount_ = 0;
    const void* shownWindow_ = nullptr;
    uint64_t shownSerial_ = 0;
    // A composition wrote into the rectangle: each shown area keeps its largest part outside.
    void CutShown(const Rect& written);
    // After a present of the rectangle by this window.
    void NoteShown(const Rect& presented);
    // The largest part of the rectangle the window shows already (empty for none), after
    // forgetting what another present may have replaced.
    Rect ShownPart(const Rect& r, const void* window, uint64_t serial);

    static constexpr int kTaggedImages = 8;
    TaggedImage tagged_[kTaggedImages];
    int nextTagged_ = 0;
    uint64_t lastContentTag_ = 0;
    void ForgetTag(const DisplayRegion& region);

    // Large images freed lately, kept to be cleared and handed out again to an image of the same
    // size: screens of the whole window come and go every week, and fresh memory for each would
    // be faulted in page by page. Plain pointers in a plain array: windows of static lifetime
    // free their images while the program ends, after the display itself is gone.
    struct SpareImage {
        size_t pixels = 0;
        uint16_t* storage = nullptr;   // from new[]
        // The content tag the image had when freed, with its shape: an image handed out uncleared
        // to a window of that shape still holds that content.
        uint64_t tag = 0;
        int32_t w = 0, h = 0, rowDirection = 1;
    };
    // A week frees four of them in a row (the main screen, two of its panels, then the base
    // window): with fewer, the main screen's would be pushed out before the base window asks for
    // an image of its size again.
    static constexpr int kSpareImages = 4;
    SpareImage spares_[kSpareImages];
    void FreeSpareImages();
    bool clearNextImage_ = true;
    // This display started the glyph system and releases it when it lets its window go.
    bool ownsGlyphs_ = false;
};

extern Display g_Display;

// One HoldUpdates pair of g_Display for the lifetime of the object: what is drawn in its scope
// appears at once.
class ScopedUpdateHold {
public:
    ScopedUpdateHold() { g_Display.HoldUpdates(0); }
    ~ScopedUpdateHold() { g_Display.HoldUpdates(1); }
    ScopedUpdateHold(const ScopedUpdateHold&) = delete;
    ScopedUpdateHold& operator=(const ScopedUpdateHold&) = delete;
};

// Address of pixel (x, y) in a bottom-up image (rowDirection +1) or a top-down one (-1); no
// bounds check.
inline uint16_t* ImagePixel(uint16_t* base, int32_t w, int32_t h, int32_t rowDirection, int32_t x, int32_t y) {
    ptrdiff_t row = rowDirection >= 0 ? static_cast<ptrdiff_t>(h) - 1 - y : y;
    return base + row * w + x;
}
inline const uint16_t* ImagePixel(const uint16_t* base, int32_t w, int32_t h, int32_t rowDirection, int32_t x,
                                  int32_t y) {
    ptrdiff_t row = rowDirection >= 0 ? static_cast<ptrdiff_t>(h) - 1 - y : y;
    return base + row * w + x;
}
inline ptrdiff_t ImageStride(int32_t w, int32_t rowDirection) {
    return rowDirection >= 0 ? -static_cast<ptrdiff_t>(w) : static_cast<ptrdiff_t>(w);
}
