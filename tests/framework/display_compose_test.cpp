// The display: composition by mode, region order, held updates, copies between images, window fit.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/surface.h"
#include "framework/widget.h"
#include "tests/support/test_support.h"

namespace {

// A window whose image is a given row of pixels repeated (or one colour).
class Painted : public Widget {
public:
    Painted(uint16_t flags, int x, int y, int w, int h, std::vector<uint16_t> row)
        : Widget(kMainWindowId, 1, flags, x, y, w, h, 0), row_(std::move(row)) {}
    void Paint() override {
        if (row_.size() == 1) {
            DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, kRasterCopy, row_[0]);
            return;
        }
        for (int y = 0; y < sharedGeom.h; ++y)
            for (int x = 0; x < sharedGeom.w; ++x) SetPixel(x, y, row_[x % row_.size()]);
    }

private:
    std::vector<uint16_t> row_;
};

class DisplayTest : public testing::Test {
protected:
    void SetUp() override { p = &test_support::StartMainWindow(); }
    uint16_t Shown(int x, int y) { return p->window.presented[static_cast<size_t>(y) * 800 + x]; }
    plat::null::NullPlatform* p = nullptr;
};

TEST_F(DisplayTest, EachModeOverAKnownBackground) {
    const uint16_t D = 0x4210;   // 16, 16, 16
    const uint16_t S = 0x7C1F;   // 31, 0, 31
    struct Case { int mode; uint16_t key; int level; uint16_t overS, overZero; };
    const Case cases[] = {
        {0, 0, 1, S, 0},
        {1, 0, 1, D ^ S, D},
        {2, 0, 1, D & S, 0},
        {3, 0, 1, D | S, D},
        {4, 0, 1, S, D},
        {5, 0, 1, 0x5D17, 0x2108},     // the even mix of every pixel, zero included
        {5, 0, 3, 0x743D, 0x0421},     // 9 : 1
        {5, S, 1, 0x5D17, 0},          // only the key colour mixes; the rest (0 too) covers
        {5, 0x1234, 1, S, 0},
        {6, 0, 1, 0x5D17, D},          // zero pixels leave the background
        {6, S, 1, 0x5D17, D},
        {6, 0x1234, 1, S, D},
        {6, 0, 42, 0x4D93, D},         // a level outside 0-10 is level 0 (1 : 3)
        {7, 0, 1, D, D},               // nothing
    };
    Painted back(kWidgetNoRaise, 0, 0, 800, 600, {D});
    back.Show();
    for (const Case& c : cases) {
        Painted top(kWidgetNoRaise | WidgetModeFlags(c.mode), 10, 10, 2, 1, {S, 0});
        top.blendColour = c.key;
        top.blendLevel = c.level;
        top.Show();
        EXPECT_EQ(*g_Display.BackPixel(10, 10), c.overS) << "mode " << c.mode << " key " << c.key;
        EXPECT_EQ(*g_Display.BackPixel(11, 10), c.overZero) << "mode " << c.mode << " key " << c.key;
        EXPECT_EQ(Shown(10, 10), c.overS);
        top.Hide();
        EXPECT_EQ(*g_Display.BackPixel(10, 10), D);
    }
    back.Hide();
}

TEST_F(DisplayTest, NestedHoldsPresentOneRectangleOnce) {
    Widget a(kMainWindowId, 1, 0, 0, 0, 800, 600, 0);
    a.Show();
    int presents = p->window.presentCount;
    EXPECT_EQ(g_Display.HoldUpdates(0), 1);
    EXPECT_EQ(g_Display.HoldUpdates(0), 1);
    a.DrawBox(100, 100, 10, 10, 0, kRasterCopy, 0x7FFF);
    a.DrawBox(300, 200, 10, 10, 0, kRasterCopy, 0x7FFF);
    EXPECT_EQ(g_Display.HoldUpdates(1), 1);
    EXPECT_EQ(p->window.presentCount, presents);
    EXPECT_EQ(Shown(105, 105), 0);
    EXPECT_EQ(g_Display.HoldUpdates(1), 0);
    EXPECT_EQ(p->window.presentCount, presents + 1);
    EXPECT_EQ(Shown(105, 105), 0x7FFF);
    EXPECT_EQ(Shown(305, 205), 0x7FFF);
    EXPECT_TRUE(g_Display.dirty.IsEmpty());
    // A release without an open hold does nothing.
    EXPECT_EQ(g_Display.HoldUpdates(1), 0);
    EXPECT_EQ(g_Display.holdCount, 0);
    EXPECT_EQ(p->window.presentCount, presents + 1);
    a.Hide();
}

TEST_F(DisplayTest, LaterLinkedRegionCoversWhateverTheShowOrder) {
    Painted early(kWidgetNoRaise, 0, 0, 100, 100, {0x001F});
    Painted late(kWidgetNoRaise, 50, 50, 100, 100, {0x7C00});
    late.Show();
    early.Show();   // shown last, on top of the stack, yet composed first
    EXPECT_EQ(g_App.FindScreen(kMainWindowId)->top, &early);
    EXPECT_EQ(Shown(75, 75), 0x7C00);
    EXPECT_EQ(Shown(25, 25), 0x001F);
    early.Hide();
    late.Hide();
}

TEST_F(DisplayTest, WindowWithoutPixelsHidesNothingBelowIt) {
    Painted back(kWidgetNoRaise, 0, 0, 800, 600, {0x0010});
    Widget frame(kMainWindowId, 2, kWidgetNoRaise | kWidgetNoPixels, 100, 100, 200, 200, 0);
    Painted inside(kWidgetNoRaise, 50, 50, 20, 20, {0x03E0});
    frame.AddChild(&inside);
    back.Show();
    frame.Show();
    *g_Display.BackPixel(125, 125) = 0x7FFF;   // stale: a repaint must compose the window below
    g_Display.RepaintArea(Rect{120, 120, 100, 100});
    EXPECT_EQ(Shown(125, 125), 0x0010);   // between the children: the window below
    EXPECT_EQ(Shown(155, 155), 0x03E0);   // the child through its parent's tree
    frame.Hide();
    back.Hide();
}

// A repaint that one opaque window alone composes is not composed again while nothing was written
// since; anything written in between (a surface on the screen or on the window, a panel on the
// back buffer, a moved or recoloured window) shows as a full composition would show it.
TEST_F(DisplayTest, ARepaintOfOneUnchangedWindowShowsWhatComposingWould) {
    const uint16_t A = 0x0210, B = 0x4000, C = 0x7C00;
    struct Case {
        const char* what;
        void (*disturb)(Painted&);
        uint16_t at5, at60;   // shown at (5, 5) and (60, 60) after the repaint
    };
    const Case cases[] = {
        {"nothing", [](Painted&) {}, B, A},
        {"surface on the screen",
         [](Painted&) {
             Surface16 s;
             s.InitOnScreen(0, 0, 800, 600);
             s.FillRect(0, 0, 50, 50, C);
         },
         B, A},
        {"surface on the window",
         [](Painted& w) {
             Surface16 s;
             s.InitOnWidget(&w);
             s.FillRect(0, 0, 50, 50, C);
         },
         C, A},
        {"panel on the back buffer",
         [](Painted&) {
             Panel bare;
             bare.geom->w = 800;
             bare.geom->h = 600;
             bare.SetViewRect(Rect{0, 0, 800, 600});
             bare.DrawBox(0, 0, 50, 50, 0, kRasterCopy, C);
         },
         B, A},
        {"pixel written by address", [](Painted&) { *g_Display.BackPixel(5, 5) = C; }, B, A},
        {"window drawn into", [](Painted& w) { w.DrawBox(0, 0, 50, 50, 0, kRasterCopy, C); }, C, A},
        {"window moved", [](Painted& w) { w.place = Point{-1, 0}; }, A, B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted back(kWidgetNoRaise, 0, 0, 800, 600, {A, B});
        back.Show();
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        g_Display.HoldUpdates(0);
        c.disturb(back);
        g_Display.HoldUpdates(1);
        const int presents = p->window.presentCount;
        g_Display.RepaintArea(Rect{0, 0, 100, 100});
        EXPECT_EQ(p->window.presentCount, presents + 1);
        EXPECT_EQ(Shown(5, 5), c.at5);
        EXPECT_EQ(Shown(60, 60), c.at60);
        back.Hide();
    }
}

// The part of a window beside its children is kept like a window alone: a repaint there shows
// what composing gives after another window or a child was composed over it and went away
// unseen.
TEST_F(DisplayTest, ARepaintBesideChildrenShowsWhatComposingWould) {
    const uint16_t A = 0x0210, B = 0x4000, C = 0x7C00, D = 0x001F;
    struct Case {
        const char* what;
        void (*disturb)(Painted& child, Painted& other);
    };
    const Case cases[] = {
        {"nothing", [](Painted&, Painted&) {}},
        {"window shown over it and hidden in a held update",
         [](Painted&, Painted& other) {
             other.Show();
             g_Display.HoldUpdates(0);
             other.Hide();
             g_Display.HoldUpdates(1);
         }},
        {"child moved over it and put back unseen",
         [](Painted& child, Painted&) {
             child.MoveBy(Point{0, 300});
             child.place = Point{10, 10};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted back(kWidgetNoRaise, 0, 0, 800, 600, {A, B});
        Painted child(kWidgetNoRaise, 10, 10, 100, 50, {C});
        Painted other(kWidgetNoRaise, 300, 300, 50, 50, {D});
        back.AddChild(&child);
        back.Show();
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        c.disturb(child, other);
        const int presents = p->window.presentCount;
        g_Display.RepaintArea(Rect{0, 300, 400, 100});
        EXPECT_EQ(p->window.presentCount, presents + 1);
        EXPECT_EQ(Shown(20, 320), A);
        EXPECT_EQ(Shown(21, 320), B);
        EXPECT_EQ(Shown(310, 310), A);
        back.Hide();
    }
}

// A window that took another's whole image, named for what it holds, is not composed again where
// the back buffer holds the other's pixels; a copy of less than the whole image, or one drawn
// into after the copy, shows its own pixels.
TEST_F(DisplayTest, AWindowCopiedFromANamedImageShowsItsOwnPixels) {
    const uint16_t A = 0x0210, B = 0x4000, C = 0x7C00, D = 0x001F;
    struct Case {
        const char* what;
        int32_t copied;
        bool drawnAfter;
        uint16_t at4, at205;
    };
    const Case cases[] = {
        {"whole image", 800, false, A, B},
        {"whole image drawn into", 800, true, C, B},
        {"part of the image", 100, false, A, D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted source(kWidgetNoRaise, 0, 0, 800, 600, {A, B});
        Painted copy(kWidgetNoRaise, 0, 0, 800, 600, {D});
        g_Display.HoldUpdates(0);
        source.Show();
        g_Display.TagImage(source.region, g_Display.NewContentTag());
        g_Display.HoldUpdates(1);
        g_Display.HoldUpdates(0);
        copy.Show();
        ASSERT_TRUE(copy.CopyBlockFrom(source, 0, 0, c.copied, c.copied * 3 / 4));
        if (c.drawnAfter) copy.DrawBox(0, 0, 50, 50, 0, kRasterCopy, C);
        g_Display.HoldUpdates(1);
        EXPECT_EQ(Shown(4, 4), c.at4);
        EXPECT_EQ(Shown(205, 205), c.at205);
        copy.Hide();
        source.Hide();
    }
}

// A repaint of pixels the window showed before copies them again when something else replaced
// the window's picture in between.
TEST_F(DisplayTest, ARepaintAfterAnotherPictureShowsTheBackBufferAgain) {
    const uint16_t A = 0x0210;
    struct Case {
        const char* what;
        void (*replace)(plat::null::NullWindow& window);
    };
    const Case cases[] = {
        {"nothing", [](plat::null::NullWindow&) {}},
        {"another present",
         [](plat::null::NullWindow& window) {
             const std::vector<uint16_t> other(800 * 600, 0x7C00);
             window.Present(other.data(), 800, 0, 0, 800, 600);
         }},
        {"a new size", [](plat::null::NullWindow& window) { window.SetClientSize(800, 600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted back(kWidgetNoRaise, 0, 0, 800, 600, {A});
        back.Show();
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        c.replace(p->window);
        const int presents = p->window.presentCount;
        g_Display.RepaintArea(Rect{0, 0, 100, 100});
        EXPECT_EQ(p->window.presentCount, presents + 1);
        EXPECT_EQ(Shown(5, 5), A);
        EXPECT_EQ(Shown(99, 99), A);
        back.Hide();
    }
}

// A window on top that leaves out zero pixels covers what lies below only where it has none: a
// drawing below shows through its zeros and stays hidden elsewhere.
TEST_F(DisplayTest, AWindowLeavingOutZerosCoversOnlyWithoutThem) {
    const uint16_t A = 0x0210, B = 0x4000, C = 0x7C00;
    for (bool holes : {false, true}) {
        SCOPED_TRACE(holes ? "with zero pixels" : "without");
        Painted back(kWidgetNoRaise, 0, 0, 800, 600, {A});
        Painted top(kWidgetNoRaise | WidgetModeFlags(kRasterCopyNonZero), 0, 0, 800, 600,
                    holes ? std::vector<uint16_t>{B, 0} : std::vector<uint16_t>{B});
        back.Show();
        top.Show();
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        const int presents = p->window.presentCount;
        back.DrawBox(0, 0, 50, 50, 0, kRasterCopy, C);
        EXPECT_EQ(p->window.presentCount, presents + 1);
        EXPECT_EQ(Shown(5, 5), holes ? C : B);
        EXPECT_EQ(Shown(6, 6), B);
        EXPECT_EQ(Shown(7, 60), holes ? A : B);
        top.Hide();
        back.Hide();
    }
}

// A large image freed and handed out again to a window of the same size starts blank, as new.
// Closed for the program's exit, the display holds no image and no back buffer: the global windows
// hidden or destroyed after it compose and present nothing.
TEST_F(DisplayTest, ClosedForExitNothingIsComposedOrPresented) {
    Painted shown(kWidgetNoRaise, 0, 0, 400, 300, {0x7FFF});
    shown.Show();
    const auto presents = p->window.presentCount;
    g_Display.CloseForExit();
    EXPECT_EQ(g_Display.firstRegion, nullptr);
    EXPECT_FALSE(g_Display.HasBackBuffer());
    shown.Hide();
    g_Display.RepaintArea(Rect{0, 0, 800, 600});
    g_Display.InvalidateArea(0, 0, 800, 600);
    EXPECT_EQ(p->window.presentCount, presents);
}

TEST_F(DisplayTest, AnImageOfAFreedWindowComesBackBlank) {
    for (int round = 0; round < 2; ++round) {
        Painted used(kWidgetNoRaise, 0, 0, 400, 300, {0x7FFF});
        used.Show();
        used.Hide();
        g_Display.ReleaseRegion(&used.region);
        Widget fresh(kMainWindowId, 2, kWidgetNoRaise, 0, 0, 400, 300, 0);
        ASSERT_TRUE(fresh.HasImage());
        size_t set = 0;
        for (size_t i = 0; i < size_t{400} * 300; ++i) set += fresh.region.pixels[i] != 0;
        EXPECT_EQ(set, 0u) << "round " << round;
    }
}

// Asked for, the next image comes as it was (here a freed one with its old pixels), and only that
// one: the image after it starts blank again.
TEST_F(DisplayTest, OnlyTheNextImageIsLeftUncleared) {
    const int w = 401, h = 301;   // a size no other test frees
    const auto countSet = [&](const Widget& widget) {
        size_t set = 0;
        for (size_t i = 0; i < size_t{w} * h; ++i) set += widget.region.pixels[i] != 0;
        return set;
    };
    Painted used(kWidgetNoRaise, 0, 0, w, h, {0x7FFF});
    used.Show();
    used.Hide();
    g_Display.ReleaseRegion(&used.region);
    g_Display.LeaveNextImageUncleared();
    Widget kept(kMainWindowId, 2, kWidgetNoRaise, 0, 0, w, h, 0);
    ASSERT_TRUE(kept.HasImage());
    EXPECT_EQ(countSet(kept), size_t{w} * h);
    g_Display.ReleaseRegion(&kept.region);
    Widget fresh(kMainWindowId, 3, kWidgetNoRaise, 0, 0, w, h, 0);
    ASSERT_TRUE(fresh.HasImage());
    EXPECT_EQ(countSet(fresh), 0u);
}

// A freed image handed out again keeps the name of what it holds only when it comes uncleared to
// a window of its own shape (sizes no other test frees).
TEST_F(DisplayTest, AnImageHandedOutAgainKeepsItsNameOnlyAsItWas) {
    struct Case {
        const char* what;
        bool uncleared;
        int32_t w, h;
        bool named;
    };
    const Case cases[] = {
        {"uncleared, same shape", true, 300, 300, true},
        {"cleared", false, 300, 300, false},
        {"uncleared, other shape of as many pixels", true, 450, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted used(kWidgetNoRaise, 0, 0, 300, 300, {0x7FFF});
        used.Show();
        const uint64_t tag = g_Display.NewContentTag();
        g_Display.TagImage(used.region, tag);
        used.Hide();
        g_Display.ReleaseRegion(&used.region);
        if (c.uncleared) g_Display.LeaveNextImageUncleared();
        Widget again(kMainWindowId, 2, kWidgetNoRaise, 0, 0, c.w, c.h, 0);
        ASSERT_TRUE(again.HasImage());
        EXPECT_EQ(g_Display.ContentTagOf(again.region), c.named ? tag : 0u);
        g_Display.ReleaseRegion(&again.region);
    }
}

TEST_F(DisplayTest, ChildHangingOverItsParentIsComposedWithinBounds) {
    Painted parent(kWidgetNoRaise, 700, 500, 100, 100, {0x0010});
    Painted child(kWidgetNoRaise, 60, 60, 80, 80, {0x7C00});   // reaches past the parent and the screen
    parent.AddChild(&child);
    parent.Show();
    EXPECT_EQ(Shown(770, 570), 0x7C00);
    EXPECT_EQ(Shown(750, 550), 0x0010);
    parent.Hide();
}

// Held moves and drawings compose and present only the places they touched, in one present; the
// window then shows what composing the whole screen shows, whether the places lie apart, cross
// each other or are too many to keep apart.
TEST_F(DisplayTest, HeldMovesShowWhatComposingTheWholeScreenShows) {
    struct Case { const char* name; Point stepA, stepB; int steps, scattered; };
    const Case cases[] = {
        {"apart", Point{-20, 0}, Point{0, 19}, 4, 0},
        {"crossing", Point{45, 7}, Point{-45, -7}, 5, 0},
        {"too many places", Point{0, -20}, Point{20, 0}, 3, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted back(kWidgetNoRaise, 0, 0, 800, 600, {0x0010, 0x0210, 0x4010});
        Painted a(kWidgetNoRaise | WidgetModeFlags(kRasterCopyNonZero), 200, 150, 120, 90, {0x7C00, 0, 0x7C1F});
        Painted b(kWidgetNoRaise | WidgetModeFlags(kRasterCopyNonZero), 430, 180, 90, 140, {0x03E0, 0x03FF, 0});
        back.AddChild(&a);
        back.AddChild(&b);
        back.Show();
        const int presents = p->window.presentCount;
        g_Display.HoldUpdates(0);
        for (int s = 0; s < c.steps; ++s) {
            a.MoveBy(c.stepA);
            b.MoveBy(c.stepB);
        }
        for (int k = 0; k < c.scattered; ++k)
            back.DrawBox(15 + (k % 8) * 95, 10 + (k / 8) * 110, 6, 6, 0, kRasterCopy, 0x7FFF);
        g_Display.HoldUpdates(1);
        EXPECT_EQ(p->window.presentCount, presents + 1);
        const std::vector<uint16_t> shown = p->window.presented;
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        EXPECT_EQ(shown, p->window.presented);
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 800; x += 5) ASSERT_EQ(*g_Display.ReadBackPixel(x, y), Shown(x, y)) << x << "," << y;
        back.Hide();
    }
}

TEST_F(DisplayTest, CopyAreaNeedsBothRectanglesInside) {
    Widget src(kMainWindowId, 1, 0, 0, 0, 4, 4, 0), dst(kMainWindowId, 2, 0, 0, 0, 8, 8, 0);
    for (int i = 0; i < 16; ++i) src.region.pixels[i] = static_cast<uint16_t>(i + 1);
    g_Display.CopyArea(&src, Rect{1, 1, 4, 3}, &dst, Rect{0, 0, 4, 3}, 0);   // one column outside
    for (int i = 0; i < 64; ++i) EXPECT_EQ(dst.region.pixels[i], 0);
    g_Display.CopyArea(&src, Rect{0, 0, 2, 2}, &dst, Rect{0, 0, 4, 4}, 1);    // scaled, marked
    EXPECT_EQ(*ImagePixel(dst.region.pixels, 8, 8, 1, 0, 0), *ImagePixel(src.region.pixels, 4, 4, 1, 0, 0));
    EXPECT_EQ(*ImagePixel(dst.region.pixels, 8, 8, 1, 3, 3), *ImagePixel(src.region.pixels, 4, 4, 1, 1, 1));
    // From the back buffer; through panels, whose view origins move the rectangles.
    *g_Display.BackPixel(5, 6) = 0x1234;
    g_Display.CopyArea(nullptr, Rect{5, 6, 1, 1}, &dst, Rect{7, 7, 1, 1}, 0);
    EXPECT_EQ(*ImagePixel(dst.region.pixels, 8, 8, 1, 7, 7), 0x1234);
    Rect from{0, 0, 1, 1}, to{1, 1, 1, 1};
    dst.SetViewRect(Rect{6, 6, 2, 2});
    g_Display.CopyAreaClipped(&dst, from, &dst, to, 0);
    EXPECT_EQ(*ImagePixel(dst.region.pixels, 8, 8, 1, 7, 7), *ImagePixel(dst.region.pixels, 8, 8, 1, 6, 6));
    EXPECT_TRUE(RectsEqual(to, Rect{7, 7, 1, 1}));
    Widget hollow(kMainWindowId, 3, kWidgetNoPixels, 0, 0, 8, 8, 0);
    g_Display.CopyArea(&src, Rect{0, 0, 2, 2}, &hollow, Rect{0, 0, 2, 2}, 0);
    EXPECT_EQ(hollow.region.pixels[0], 0);
}

TEST_F(DisplayTest, MinimisedComposesButCopiesNothingUntilPainted) {
    Painted a(kWidgetNoRaise, 0, 0, 10, 10, {0x7C00});
    g_Display.minimised = 1;
    int presents = p->window.presentCount;
    a.Show();
    EXPECT_EQ(*g_Display.BackPixel(5, 5), 0x7C00);
    EXPECT_EQ(p->window.presentCount, presents);
    g_Display.minimised = 0;
    g_App.FindScreen(kMainWindowId)->OnPaint();
    EXPECT_EQ(Shown(5, 5), 0x7C00);
    a.Hide();
}

TEST_F(DisplayTest, FitWindowCentresOrKeepsInsideTheWorkArea) {
    p->window.caps.workX = 0;
    p->window.caps.workY = 0;
    p->window.caps.workWidth = 1920;
    p->window.caps.workHeight = 1040;
    g_Display.FitWindow(800, 600, 1);
    int x = 0, y = 0, w = 0, h = 0;
    p->window.GetPosition(x, y);
    p->window.GetClientSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(x, 560);
    EXPECT_EQ(y, 220);
    p->window.MoveTo(1500, 900);
    g_Display.FitWindow(800, 600, 0);
    p->window.GetPosition(x, y);
    EXPECT_EQ(x, 1120);
    EXPECT_EQ(y, 440);
    EXPECT_EQ(g_Display.wantedWidth, 800);
    // While minimised only the wanted size is remembered.
    g_Display.minimised = 1;
    g_Display.FitWindow(640, 480, 1);
    p->window.GetClientSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(g_Display.wantedWidth, 640);
    g_Display.minimised = 0;
}

TEST_F(DisplayTest, ClipFollowsTheOffsetAndStaysOnTheBuffer) {
    g_Display.offset = Point{10, 20};
    g_Display.SetClip(-50, 5, 900, 700);
    EXPECT_EQ(g_Display.clipLeft, 0);
    EXPECT_EQ(g_Display.clipTop, 25);
    EXPECT_EQ(g_Display.clipRight, 799);
    EXPECT_EQ(g_Display.clipBottom, 599);
    g_Display.offset = Point{0, 0};
}

}  // namespace
