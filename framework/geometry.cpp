// Points, rectangles (position and size) and inclusive corner bounds for all screen geometry.
#include "framework/geometry.h"

namespace {

// Coordinates wrap like the 32-bit registers they came from, without tripping the sanitizer.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Summed in 64 bits, so an edge past the 32-bit range still compares in the right order. The
// column is inclusive: x = 10, w = 5 gives 14, and w = 0 gives x - 1, one before the start.
int64_t LastColumn(const Rect& r) { return static_cast<int64_t>(r.x) + r.w - 1; }
int64_t LastRow(const Rect& r) { return static_cast<int64_t>(r.y) + r.h - 1; }

int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max32(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace

Point AddPoints(const Point& a, const Point& b) {
    return {Wrap(static_cast<int64_t>(a.x) + b.x), Wrap(static_cast<int64_t>(a.y) + b.y)};
}

Point SubtractPoints(const Point& a, const Point& b) {
    return {Wrap(static_cast<int64_t>(a.x) - b.x), Wrap(static_cast<int64_t>(a.y) - b.y)};
}

Point AddToPoint(const Point& p, int32_t n) {
    return {Wrap(static_cast<int64_t>(p.x) + n), Wrap(static_cast<int64_t>(p.y) + n)};
}

Point SubtractFromPoint(const Point& p, int32_t n) {
    return {Wrap(static_cast<int64_t>(p.x) - n), Wrap(static_cast<int64_t>(p.y) - n)};
}

// The 64-bit quotient matters for one case: the lowest int32_t divided by -1 does not fit 32 bits,
// and here it wraps back to the lowest value.
Point DividePoint(const Point& p, int32_t n) {
    return {Wrap(static_cast<int64_t>(p.x) / n), Wrap(static_cast<int64_t>(p.y) / n)};
}

Rect OffsetRect(const Rect& r, const Point& p) {
    return {Wrap(static_cast<int64_t>(r.x) + p.x), Wrap(static_cast<int64_t>(r.y) + p.y), r.w, r.h};
}

Rect OffsetRectBack(const Rect& r, const Point& p) {
    return {Wrap(static_cast<int64_t>(r.x) - p.x), Wrap(static_cast<int64_t>(r.y) - p.y), r.w, r.h};
}

Rect IntersectRects(const Rect& a, const Rect& b) {
    if (a.IsEmpty() || b.IsEmpty()) return {};
    int64_t left = Max32(a.x, b.x);
    int64_t top = Max32(a.y, b.y);
    int64_t right = LastColumn(a) < LastColumn(b) ? LastColumn(a) : LastColumn(b);
    int64_t bottom = LastRow(a) < LastRow(b) ? LastRow(a) : LastRow(b);
    // Edges are inclusive, so left == right is still one shared column. Rectangles that only touch
    // share none: x = 0, w = 10 against x = 10 gives left 10, right 9.
    if (left > right || top > bottom) return {};
    return {Wrap(left), Wrap(top), Wrap(right - left + 1), Wrap(bottom - top + 1)};
}

Rect UnionRects(const Rect& a, const Rect& b) {
    // An empty rectangle's position is ignored, so a box can be grown from a default Rect without
    // being stretched to (0, 0).
    if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
    if (b.IsEmpty()) return a;
    int64_t left = Min32(a.x, b.x);
    int64_t top = Min32(a.y, b.y);
    // These ends are exclusive, unlike LastColumn and LastRow, so the size below is a plain
    // difference. Columns 0 to 9 joined with 20 to 24 give w = 25, gap included.
    int64_t ar = static_cast<int64_t>(a.x) + a.w, br = static_cast<int64_t>(b.x) + b.w;
    int64_t ab = static_cast<int64_t>(a.y) + a.h, bb = static_cast<int64_t>(b.y) + b.h;
    int64_t right = ar > br ? ar : br;
    int64_t bottom = ab > bb ? ab : bb;
    return {Wrap(left), Wrap(top), Wrap(right - left), Wrap(bottom - top)};
}

void Rect::IntersectWith(const Rect& b) { *this = IntersectRects(*this, b); }

void Rect::UnionWith(const Rect& b) { *this = UnionRects(*this, b); }

// Compares the fields alone: two empty rectangles at different positions are not equal.
int RectsEqual(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h ? 1 : 0;
}

int RectsDiffer(const Rect& a, const Rect& b) { return RectsEqual(a, b) ? 0 : 1; }

int PointInRect(const Point& p, const Rect& r) {
    if (r.IsEmpty()) return 0;
    return p.x >= r.x && p.x <= LastColumn(r) && p.y >= r.y && p.y <= LastRow(r) ? 1 : 0;
}

int RectContainsPoint(const Rect& r, const Point& p) { return PointInRect(p, r); }

int PointOutsideRect(const Point& p, const Rect& r) { return PointInRect(p, r) ? 0 : 1; }

// Leaves out the one-pixel border on all four sides: x = 10, w = 5 accepts columns 11 to 13, and a
// width of 1 or 2 accepts none.
int PointInInterior(const Point& p, const Rect& r) {
    if (r.IsEmpty()) return 0;
    return p.x > r.x && p.x < LastColumn(r) && p.y > r.y && p.y < LastRow(r) ? 1 : 0;
}

int PointNotInInterior(const Point& p, const Rect& r) { return PointInInterior(p, r) ? 0 : 1; }

Bounds Bounds::FromRect(const Rect& r) {
    Bounds b;
    b.left = r.x;
    b.top = r.y;
    // Zero width takes r.x itself instead of x - 1, giving the same columns as width 1.
    b.right = r.w == 0 ? r.x : Wrap(LastColumn(r));
    b.bottom = r.h == 0 ? r.y : Wrap(LastRow(r));
    // A negative width puts the last column before the first: x = 10, w = -3 gives 10 and 6,
    // swapped to 6 and 10.
    if (b.left > b.right) {
        int32_t t = b.left;
        b.left = b.right;
        b.right = t;
    }
    if (b.top > b.bottom) {
        int32_t t = b.top;
        b.top = b.bottom;
        b.bottom = t;
    }
    return b;
}

Bounds Bounds::FromCorners(const Point& p, const Point& q) {
    return {Min32(p.x, q.x), Min32(p.y, q.y), Max32(p.x, q.x), Max32(p.y, q.y)};
}

void Bounds::Offset(const Point& p) {
    left = Wrap(static_cast<int64_t>(left) + p.x);
    right = Wrap(static_cast<int64_t>(right) + p.x);
    top = Wrap(static_cast<int64_t>(top) + p.y);
    bottom = Wrap(static_cast<int64_t>(bottom) + p.y);
}

Bounds BoundsMinusPoint(const Bounds& b, const Point& p) {
    // Going through FromCorners sorts the corners again, so left <= right holds even when just one
    // of them wraps.
    return Bounds::FromCorners(SubtractPoints({b.left, b.top}, p), SubtractPoints({b.right, b.bottom}, p));
}

Bounds IntersectBounds(const Bounds& a, const Bounds& b) {
    Bounds r{Max32(a.left, b.left), Max32(a.top, b.top), Min32(a.right, b.right), Min32(a.bottom, b.bottom)};
    if (r.left > r.right || r.top > r.bottom) return {};
    return r;
}

int BoundsContainsPoint(const Bounds& b, const Point& p) {
    return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom ? 1 : 0;
}

int PointInBounds(const Point& p, const Bounds& b) { return BoundsContainsPoint(b, p); }

int BoundsInside(const Bounds& inner, const Bounds& outer) {
    // Two opposite corners are enough, since both areas are upright boxes; shared edges count as
    // inside.
    return BoundsContainsPoint(outer, {inner.left, inner.top}) &&
                   BoundsContainsPoint(outer, {inner.right, inner.bottom})
               ? 1
               : 0;
}
