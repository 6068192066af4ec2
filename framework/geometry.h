// Points, rectangles (position and size) and inclusive corner bounds for all screen geometry.
#pragma once

#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    void Set(int32_t v) { x = y = v; }
    void SetXY(int32_t nx, int32_t ny) { x = nx; y = ny; }
    void Assign(const Point& p) { *this = p; }
};

Point AddPoints(const Point& a, const Point& b);
Point SubtractPoints(const Point& a, const Point& b);
Point AddToPoint(const Point& p, int32_t n);
Point SubtractFromPoint(const Point& p, int32_t n);
Point DividePoint(const Point& p, int32_t n);   // truncated toward zero; n must not be 0

// A position and a size; empty when the width or the height is 0.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    void Set(int32_t nx, int32_t ny, int32_t nw, int32_t nh) { x = nx; y = ny; w = nw; h = nh; }
    void SetAll(int32_t v) { x = y = w = h = v; }
    void SetZero() { SetAll(0); }
    bool IsEmpty() const { return w == 0 || h == 0; }
    void IntersectWith(const Rect& b);
    void UnionWith(const Rect& b);
};

Rect OffsetRect(const Rect& r, const Point& p);
Rect OffsetRectBack(const Rect& r, const Point& p);
// The overlap; all four 0 when either is empty or they do not overlap.
Rect IntersectRects(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one contributes nothing (both empty: all 0).
Rect UnionRects(const Rect& a, const Rect& b);
int RectsEqual(const Rect& a, const Rect& b);
int RectsDiffer(const Rect& a, const Rect& b);
int PointInRect(const Point& p, const Rect& r);
int RectContainsPoint(const Rect& r, const Point& p);
int PointOutsideRect(const Point& p, const Rect& r);
int PointInInterior(const Point& p, const Rect& r);
int PointNotInInterior(const Point& p, const Rect& r);

// Inclusive corners: a one-pixel area has left == right.
struct Bounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    static Bounds FromRect(const Rect& r);
    static Bounds FromCorners(const Point& p, const Point& q);
    void Assign(const Bounds& b) { *this = b; }
    void Offset(const Point& p);
};

Bounds BoundsMinusPoint(const Bounds& b, const Point& p);
// The inclusive overlap; all four 0 when they do not overlap.
Bounds IntersectBounds(const Bounds& a, const Bounds& b);
int BoundsContainsPoint(const Bounds& b, const Point& p);
int PointInBounds(const Point& p, const Bounds& b);
int BoundsInside(const Bounds& inner, const Bounds& outer);

// A screen's drawing offset, clip and drawing origin, saved and restored around every dispatch.
// Held by value on the caller's stack: a dispatch that never returns (the program ending inside a
// modal loop) or a screen gone before the restore leaves nothing behind.
struct DrawState {
    Point offset;
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    Point drawOrigin;
    bool saved = false;   // false when no screen was there to save
};
