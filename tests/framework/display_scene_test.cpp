// A scene of overlapping windows composed headless and compared with a golden picture; the picture
// is written again only with RZQQV_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "tests/support/golden.h"
#include "tests/support/test_support.h"

namespace {

// Fourteen windows, each painted by a lambda or left without pixels, are shown in a set order, and
// the composed 800 x 600 frame is read back from the headless platform. The fixture starts the
// main window and keeps the platform pointer through which Shown reads that frame. One window is
// then hidden and one moved before single pixels are checked, so the checks also cover recomposing
// what lay beneath. Colours are 15-bit words with five bits a channel and red highest; Rgb does
// not mask its arguments, so they must stay within 0 to 31.
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

const uint16_t kYellow = Rgb(31, 24, 0);
const uint16_t kRed = Rgb(31, 0, 0);
const uint16_t kCyan = Rgb(0, 28, 28);
const uint16_t kPurple = Rgb(16, 0, 20);
const uint16_t kMagenta = Rgb(31, 0, 31);
const uint16_t kGrey = Rgb(12, 12, 12);

class SceneWindow : public Widget {
public:
    SceneWindow(uint16_t number, uint16_t flags, int x, int y, int w, int h, std::function<void(SceneWindow&)> paint)
        : Widget(kMainWindowId, number, flags, x, y, w, h, 0), paint_(std::move(paint)) {}
    // The window hands itself to the callable, so each lambda draws in that window's own
    // coordinates and needs no capture.
    void Paint() override { paint_(*this); }

private:
    std::function<void(SceneWindow&)> paint_;
};

void Solid(SceneWindow& w, uint16_t colour) { w.DrawBox(0, 0, w.sharedGeom.w, w.sharedGeom.h, 0, kRasterCopy, colour); }

// The ground goes first because it covers the whole window and would wipe out the two nested
// one-pixel rings.
void Framed(SceneWindow& w, uint16_t colour) {
    Solid(w, colour);
    w.DrawBox(0, 0, w.sharedGeom.w, w.sharedGeom.h, 1, kRasterCopy, 0x7FFF);
    // One pixel in on every side takes two off each dimension: a 300 x 220 window gets a 298 x 218
    // inner ring.
    w.DrawBox(1, 1, w.sharedGeom.w - 2, w.sharedGeom.h - 2, 1, kRasterCopy, 0x1979);
}

class SceneTest : public testing::Test {
protected:
    void SetUp() override { p = &test_support::StartMainWindow(); }
    // Rows lie one after another, 800 pixels each, so (270, 150) is element 120270. There is no
    // bounds check: x must stay below 800 and y below 600.
    uint16_t Shown(int x, int y) { return p->window.presented[static_cast<size_t>(y) * 800 + x]; }
    plat::null::NullPlatform* p = nullptr;
};

TEST_F(SceneTest, OverlappingWindowsComposeToTheGoldenPicture) {
    // Composition order is the order in which the windows were created.
    SceneWindow back(1, kWidgetNoRaise, 0, 0, 800, 600, [](SceneWindow& w) {
        // Thirty bands of 20 rows fill the 600 rows exactly. Green runs from 2 to 11 and blue from
        // 1 to 30, so both fit in five bits, and the changing ground makes a wrongly placed
        // see-through pixel show up.
        for (int band = 0; band < 30; ++band)
            w.DrawBox(0, band * 20, 800, 20, 0, kRasterCopy, Rgb(2, band / 3 + 2, band + 1));
        for (int x = 0; x < 800; x += 50) w.DrawLine(x, 0, x, 599, 0xF0F0, kRasterCopyNonZero, Rgb(10, 10, 14));
        w.DrawLine(0, 0, 799, 599, 0xFFFF, kRasterCopy, Rgb(20, 20, 24));
    });
    SceneWindow a(2, kWidgetNoRaise, 60, 60, 300, 220, [](SceneWindow& w) {
        Framed(w, Rgb(6, 10, 20));
        const uint16_t y = 0x7FE0;
        // Read four to a row, this is a 4 x 4 tile of 2 x 2 squares, yellow and zero in turn.
        const uint16_t checker[16] = {y, y, 0, 0, y, y, 0, 0, 0, 0, y, y, 0, 0, y, y};
        // The pattern has to be in the window before the box below is drawn with it.
        std::copy(checker, checker + 16, w.fillPattern);
        w.DrawBox(10, 10, 120, 30, 2, kRasterCopy, 0);
    });
    SceneWindow panel(3, kWidgetNoRaise, 20, 60, 140, 100, [](SceneWindow& w) {
        Solid(w, Rgb(28, 16, 4));
        w.DrawBox(10, 10, 60, 24, 0, kRasterCopy, Rgb(20, 20, 20));
        w.DrawBox(10, 10, 60, 24, 1, kRasterCopy, 0x7FFF);
    });
    SceneWindow lined(4, kWidgetNoRaise, 180, 60, 100, 140, [](SceneWindow& w) {
        Solid(w, Rgb(4, 20, 8));
        // From i = 108 on, the line ends below the window's last row, 139 (108 + 40 = 148), so the
        // last three lines also exercise clipping.
        for (int i = 0; i < 140; i += 12) w.DrawLine(0, i, 99, i + 40, 0xFFFF, kRasterCopy, Rgb(31, 31, 31));
    });
    a.AddChild(&panel);
    a.AddChild(&lined);
    // The box painted with zero becomes a hole in this mode; on the screen it spans x 300 to 459
    // and y 180 to 279.
    SceneWindow holed(5, kWidgetNoRaise | WidgetModeFlags(kRasterCopyNonZero), 260, 140, 240, 180, [](SceneWindow& w) {
        Solid(w, kYellow);
        w.DrawBox(40, 40, 160, 100, 0, kRasterCopy, 0);
    });
    SceneWindow mixed(6, kWidgetNoRaise | WidgetModeFlags(kRasterBlend), 420, 60, 300, 160,
                      [](SceneWindow& w) { Solid(w, kRed); });
    // Three kinds of stripe test the three outcomes of this mode: the blend colour mixes, another
    // colour covers, and zero lets the ground through.
    SceneWindow keyed(7, kWidgetNoRaise | WidgetModeFlags(kRasterBlendNonZero), 440, 330, 260, 200, [](SceneWindow& w) {
        const uint16_t stripes[3] = {0x7FFF, Rgb(0, 31, 31), 0};
        for (int i = 0; i < 13; ++i) w.DrawBox(i * 20, 0, 20, 200, 0, kRasterCopy, stripes[i % 3]);
    });
    keyed.blendColour = 0x7FFF;
    keyed.blendLevel = 3;
    SceneWindow gone(8, kWidgetNoRaise, 300, 250, 200, 100, [](SceneWindow& w) { Solid(w, kMagenta); });
    SceneWindow moved(9, kWidgetNoRaise, 20, 480, 120, 80, [](SceneWindow& w) { Framed(w, Rgb(0, 20, 31)); });
    // This parent has no pixels of its own, so only its child at (530, 260) on the screen may hide
    // what is below.
    Widget hollow(kMainWindowId, 10, kWidgetNoRaise | kWidgetNoPixels, 500, 230, 160, 160, 0);
    SceneWindow inner(11, kWidgetNoRaise, 30, 30, 90, 90, [](SceneWindow& w) { Framed(w, kCyan); });
    hollow.AddChild(&inner);
    SceneWindow inverse(12, kWidgetNoRaise | WidgetModeFlags(kRasterXor), 150, 20, 200, 60,
                        [](SceneWindow& w) { Solid(w, 0x7FFF); });
    SceneWindow modal(13, kWidgetNoRaise | kWidgetModal, 100, 360, 220, 180,
                      [](SceneWindow& w) { Framed(w, kGrey); });
    SceneWindow onTop(14, kWidgetNoRaise | kWidgetStaysOnTop, 600, 420, 180, 150,
                      [](SceneWindow& w) { Framed(w, kPurple); });

    // The child windows are left out because they appear with their parents; the modal and
    // stays-on-top windows are shown separately, as their order matters.
    const std::vector<Widget*> windows{&back, &a, &holed, &mixed, &keyed, &gone, &moved, &hollow, &inverse};
    for (Widget* w : windows) w->Show();
    onTop.Show();
    // A window shown while a stays-on-top window is active goes under it unactivated and is not
    // redrawn by the stack, so it paints first.
    modal.Redraw();
    modal.Show();
    Screen* s = g_App.FindScreen(kMainWindowId);
    EXPECT_EQ(s->top, &onTop);
    EXPECT_EQ(onTop.Below(), &modal);
    // Hiding and moving come after everything is on the screen, so the areas given up must be
    // composed again from the windows below.
    gone.Hide();
    moved.MoveBy(Point{30, -20});

    // What the picture must show, whatever the golden file says.
    auto backAt = [&](int x, int y) { return *ImagePixel(back.region.pixels, 800, 600, 1, x, y); };
    EXPECT_EQ(Shown(270, 150), kYellow);
    EXPECT_NE(Shown(305, 185), kYellow);                               // the hole shows what lies below
    // No blend level was set on this window, so the expected weights are those of level 1.
    EXPECT_EQ(Shown(705, 70), BlendPixel(kRed, backAt(705, 70), GetBlendWeights(1)));
    // Column 445 is 5 pixels into the first stripe; the next two checks step 20 pixels each to
    // reach the second and third.
    EXPECT_EQ(Shown(445, 520), BlendPixel(0x7FFF, backAt(445, 520), GetBlendWeights(3)));
    EXPECT_EQ(Shown(465, 520), Rgb(0, 31, 31));                        // other colours cover
    EXPECT_EQ(Shown(485, 520), backAt(485, 520));                      // zero shows through
    EXPECT_EQ(Shown(700, 500), kPurple);
    EXPECT_EQ(Shown(200, 450), kGrey);
    // At row 40 only the back window lies below, since the next one starts at row 60; the xor
    // flips all fifteen colour bits.
    EXPECT_EQ(Shown(160, 40), static_cast<uint16_t>(backAt(160, 40) ^ 0x7FFF));
    EXPECT_EQ(Shown(505, 235), backAt(505, 235));                      // between the hollow window's children
    EXPECT_EQ(Shown(560, 290), kCyan);
    EXPECT_EQ(Shown(25, 545), backAt(25, 545));                        // the moved window's old place
    // Samples the hidden window's whole former area, x 300 to 499 and y 250 to 349, on a 7-pixel
    // grid.
    for (int y = 250; y < 350; y += 7)
        for (int x = 300; x < 500; x += 7) EXPECT_NE(Shown(x, y), kMagenta) << x << "," << y;

    test_support::ExpectPresentedMatchesGolden("compose_scene");

    // The windows are locals whose addresses the screen's stack has been given, so they are taken
    // down before they go out of scope.
    modal.Hide();
    onTop.Hide();
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) (*w)->Hide();
}

}  // namespace
