// Points, rectangles and inclusive bounds.
#include <gtest/gtest.h>

#include "framework/geometry.h"

namespace {

// Pins down the arithmetic of points, rectangles and inclusive bounds with small fixed cases. A
// rectangle is a corner with width and height and covers x up to x + w - 1, while bounds name
// their last column and row themselves. Tables pair inputs with expected results, and free
// functions, members that work in place and negated tests are held against each other.
Rect R(int32_t x, int32_t y, int32_t w, int32_t h) { return Rect{x, y, w, h}; }

void ExpectRect(const Rect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

TEST(CoreGeometry, Points) {
    Point p;
    p.Set(3);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 3);
    Point q = AddPoints({1, 2}, {10, 20});
    EXPECT_EQ(q.x, 11);
    EXPECT_EQ(q.y, 22);
    q = SubtractFromPoint(q, 1);
    EXPECT_EQ(q.x, 10);
    // Division drops the fraction toward zero: -7 / 2 gives -3, not -4.
    q = DividePoint({-7, 7}, 2);
    EXPECT_EQ(q.x, -3);
    EXPECT_EQ(q.y, 3);
}

TEST(CoreGeometry, IntersectionAndUnion) {
    struct Case {
        // meet and join are the expected intersection and union. An empty rectangle, one with zero
        // width or height, adds nothing to a union, and two empty ones give all zeros whatever
        // their corners were.
        Rect a, b, meet, join;
    } cases[] = {
        {R(0, 0, 10, 10), R(9, 9, 5, 5), R(9, 9, 1, 1), R(0, 0, 14, 14)},
        {R(0, 0, 10, 10), R(10, 0, 5, 5), R(0, 0, 0, 0), R(0, 0, 15, 10)},
        {R(10, 10, 5, 5), R(0, 0, 0, 0), R(0, 0, 0, 0), R(10, 10, 5, 5)},
        {R(0, 0, 0, 0), R(10, 10, 5, 5), R(0, 0, 0, 0), R(10, 10, 5, 5)},
        {R(5, 5, 0, 7), R(0, 0, 20, 20), R(0, 0, 0, 0), R(0, 0, 20, 20)},
        {R(5, 5, 0, 7), R(3, 3, 7, 0), R(0, 0, 0, 0), R(0, 0, 0, 0)},
        {R(-5, -5, 10, 10), R(0, 0, 10, 10), R(0, 0, 5, 5), R(-5, -5, 15, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.w << "," << c.a.h);
        Rect m = IntersectRects(c.a, c.b);
        ExpectRect(m, c.meet.x, c.meet.y, c.meet.w, c.meet.h);
        Rect u = UnionRects(c.a, c.b);
        ExpectRect(u, c.join.x, c.join.y, c.join.w, c.join.h);
        Rect self = c.a;
        self.IntersectWith(c.b);
        EXPECT_TRUE(RectsEqual(self, m));
        self = c.a;
        self.UnionWith(c.b);
        EXPECT_FALSE(RectsDiffer(self, u));
    }
}

TEST(CoreGeometry, PointTests) {
    // The rectangle covers 0 to 9 both ways. Its interior leaves out the outermost ring, so it
    // runs from 1 to 8.
    Rect r = R(0, 0, 10, 10);
    struct Case {
        Point p;
        int in, interior;
    } cases[] = {
        {{9, 9}, 1, 0}, {{10, 9}, 0, 0}, {{8, 8}, 1, 1}, {{0, 5}, 1, 0}, {{-1, 5}, 0, 0}, {{1, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(PointInRect(c.p, r), c.in);
        EXPECT_EQ(RectContainsPoint(r, c.p), c.in);
        EXPECT_EQ(PointOutsideRect(c.p, r), 1 - c.in);
        EXPECT_EQ(PointInInterior(c.p, r), c.interior);
        EXPECT_EQ(PointNotInInterior(c.p, r), 1 - c.interior);
    }
    Rect empty = R(5, 5, 0, 7);
    EXPECT_EQ(PointInRect({5, 5}, empty), 0);
    EXPECT_EQ(PointOutsideRect({5, 5}, empty), 1);
    EXPECT_EQ(PointInInterior({5, 6}, empty), 0);
    EXPECT_EQ(PointNotInInterior({5, 6}, empty), 1);

    ExpectRect(OffsetRect(r, {3, -2}), 3, -2, 10, 10);
    ExpectRect(OffsetRectBack(r, {3, -2}), -3, 2, 10, 10);
}

TEST(CoreGeometry, Bounds) {
    // Five columns from 10 end at 10 + 5 - 1 = 14; a single row has equal top and bottom.
    Bounds b = Bounds::FromRect(R(10, 20, 5, 1));
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.right, 14);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.bottom, 20);
    b = Bounds::FromRect(R(10, 20, 0, -4));   // w 0 keeps x; a negative height is turned round
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.right, 10);
    EXPECT_EQ(b.top, 15);
    EXPECT_EQ(b.bottom, 20);

    // The corners may come in any order; left and top take the smaller values.
    b = Bounds::FromCorners({5, 1}, {2, 8});
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.right, 5);
    EXPECT_EQ(b.bottom, 8);
    Bounds moved = BoundsMinusPoint(b, {1, 1});
    EXPECT_EQ(moved.left, 1);
    EXPECT_EQ(moved.bottom, 7);
    moved.Offset({1, 1});
    EXPECT_EQ(moved.left, b.left);
    EXPECT_EQ(moved.bottom, b.bottom);

    Bounds meet = IntersectBounds({0, 0, 9, 9}, {9, 9, 20, 20});
    EXPECT_EQ(meet.left, 9);
    EXPECT_EQ(meet.right, 9);
    // Bounds that do not meet come back as all zeros. As both ends count, that equals the bounds
    // of the single point (0, 0), so the result alone does not tell the two apart.
    Bounds none = IntersectBounds({0, 0, 9, 9}, {10, 0, 20, 20});
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);

    EXPECT_TRUE(BoundsContainsPoint({0, 0, 9, 9}, {9, 0}));
    EXPECT_FALSE(PointInBounds({10, 0}, {0, 0, 9, 9}));
    EXPECT_TRUE(BoundsInside({1, 1, 9, 9}, {0, 0, 9, 9}));
    EXPECT_FALSE(BoundsInside({1, 1, 10, 9}, {0, 0, 9, 9}));
}

}  // namespace
