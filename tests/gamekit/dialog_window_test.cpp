// Dialog windows: slides step by step on the ticks, requests in the wrong state, the parent's
// panel slides with and without the animation option, the masked hit test; framed backgrounds,
// portrait frames and the golden picture of a framed dialog with buttons and a scroll bar.
#include <vector>

#include "database/storage/game_state.h"
#include "framework/raster.h"
#include "gamekit/base_window.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/frames.h"
#include "gamekit/scroll_bar.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

// A dialog window that fills itself with one colour and records the ends of its slides.
class Pane : public DialogWindow {
public:
    explicit Pane(uint16_t colour = 0x2222) : colour_(colour) {}
    void Paint() override { DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, kRasterCopy, colour_); }
    void OnSlideDone(int32_t state) override { done.push_back(state); }
    std::vector<int32_t> done;

private:
    uint16_t colour_;
};

InputEvent Tick() {
    InputEvent e;
    e.type = kEventTick;
    return e;
}

class DialogTest : public ui_test::UiTest {};

TEST_F(DialogTest, ASlideMovesTheRemainderAtOnceThenOneStepPerTick) {
    Pane pane;
    DialogPositions p;
    p.hiddenA = Point{0, 600};
    p.shown = Point{0, 256};
    p.hiddenB = Point{0, 600};
    p.stepA = p.stepB = 100;
    pane.Create(1, 0x8000, 0, 600, 100, 100, p, 0);
    ASSERT_EQ(pane.slideState, kSlideAtB);
    pane.SlideIn(0);   // 344 pixels up
    EXPECT_EQ(pane.place.y, 600 - 44);
    EXPECT_EQ(pane.slideState, kSlideMoving);
    std::vector<int32_t> ys;
    for (int i = 0; i < 4; ++i) {
        InputEvent t = Tick();
        pane.SlideStep(t);
        ys.push_back(pane.place.y);
    }
    EXPECT_EQ(ys, (std::vector<int32_t>{456, 356, 256, 256}));
    EXPECT_EQ(pane.slideState, kSlideShown);
    EXPECT_EQ(pane.done, (std::vector<int32_t>{kSlideShown}));

    // Requests in the wrong state are ignored; a slide shorter than its step ends at once.
    pane.SlideIn(0);
    EXPECT_EQ(pane.place.y, 256);
    pane.hiddenA = Point{0, 300};   // 44 pixels: less than one step
    pane.SlideOut(0);
    EXPECT_EQ(pane.place.y, 300);
    EXPECT_EQ(pane.slideState, kSlideAtA);
    EXPECT_EQ(pane.done.back(), kSlideAtA);
    pane.SlideOut(0);
    EXPECT_EQ(pane.place.y, 300);
    // Along x when both positions share their y.
    pane.shownPos = Point{250, 300};
    pane.SlideIn(0);
    EXPECT_EQ(pane.place.x, 50);
    EXPECT_EQ(pane.step.x, 100);
}

TEST_F(DialogTest, ParentsSlideTheirPanelsOrShowThemAtOnce) {
    for (int animate : {1, 0}) {
        SetAnimationOn(animate);
        Widget parent(kMainWindowId, 1, 0x2000, 0, 0, 800, 600, 0);
        Pane left(0x1111), right(0x3333);
        DialogPositions p;
        p.hiddenA = p.hiddenB = Point{0, 600};
        p.shown = Point{0, 300};
        left.Create(2, 0x8000, 0, 600, 200, 100, p, 0);
        p.hiddenA = p.hiddenB = Point{800, 100};
        p.shown = Point{500, 100};
        right.Create(3, 0x8000, 800, 100, 200, 100, p, 0);
        parent.AddChild(&left);
        parent.AddChild(&right);
        int presentsBefore = platform_->window.presentCount;
        uint64_t start = Now();
        ShowWindowSliding(parent, 0);
        EXPECT_EQ(left.place.y, 300);
        EXPECT_EQ(right.place.x, 500);
        EXPECT_EQ(IsAnyPanelSliding(parent), 0);
        if (animate) {
            EXPECT_GE(Now() - start, 150u);   // three steps, 50 ms apart
            EXPECT_GE(platform_->window.presentCount - presentsBefore, 3);
        } else {
            EXPECT_EQ(Now(), start);
            EXPECT_EQ(platform_->window.presentCount - presentsBefore, 1);   // drawn once, finished
        }
        EXPECT_EQ(Shown(10, 310), 0x1111);
        EXPECT_EQ(Shown(510, 110), 0x3333);
        HideWindowSliding(parent, 0);
        EXPECT_EQ(left.slideState, animate ? kSlideAtB : kSlideShown);
        parent.RemoveChild(&left);
        parent.RemoveChild(&right);
    }
    SetAnimationOn(1);
}

TEST_F(DialogTest, AClickOnATransparentPixelReachesTheWindowBelow) {
    Widget below(kMainWindowId, 5, 0x8000, 0, 0, 400, 400, 0);
    below.Show();
    below.DrawBox(0, 0, 400, 400, 0, kRasterCopy, 0x0F0F);
    Pane top;
    top.Create(6, 0x8080, 100, 100, 100, 100, FixedPositions(100, 100), 0);
    top.Show();
    top.DrawBox(50, 0, 50, 100, 0, kRasterCopy, 0);   // the right half is see-through
    for (int x : {120, 170}) {
        InputEvent e;
        e.type = kEventLeftButton;
        e.pos = Point{x, 150};
        top.UpdateOrigin();
        int taken = top.OnLeftButton(e);
        EXPECT_EQ(taken, x == 120 ? 1 : 0) << x;
        if (!taken) {
            EXPECT_EQ(e.pos.x, x);   // given back in screen coordinates for the window below
        }
    }
    top.Hide();
    below.Hide();
}

TEST_F(DialogTest, FrameBordersPlaceTheirPieces) {
    auto at = [](const std::vector<FramePiece>& pieces, int32_t picture) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const FramePiece& p : pieces)
            if (p.picture == picture) out.emplace_back(p.x, p.y);
        return out;
    };
    using Places = std::vector<std::pair<int32_t, int32_t>>;
    std::vector<FramePiece> frame = LayoutFrameBorder(0, 0, 64, 48, 0);
    Places edges = at(frame, 213);   // top and bottom share their picture
    Places top, bottom;
    for (auto& e : edges) (e.second == 4 ? top : bottom).push_back(e);
    EXPECT_EQ(top, (Places{{12, 4}, {20, 4}, {28, 4}, {36, 4}, {44, 4}}));
    EXPECT_EQ(bottom, (Places{{12, 36}, {20, 36}, {28, 36}, {36, 36}, {44, 36}}));
    Places sides = at(frame, 214);
    EXPECT_EQ(sides, (Places{{4, 12}, {52, 12}, {4, 20}, {52, 20}, {4, 28}, {52, 28}}));
    EXPECT_EQ(at(frame, 209), (Places{{0, 0}}));
    EXPECT_EQ(at(frame, 211), (Places{{52, 0}}));
    EXPECT_EQ(at(frame, 210), (Places{{0, 36}}));
    EXPECT_EQ(at(frame, 212), (Places{{52, 36}}));
    // Narrow frames have corners only; style 2's corners are 24 x 20.
    EXPECT_EQ(LayoutFrameBorder(0, 0, 24, 24, 1).size(), 4u);
    EXPECT_EQ(LayoutFrameBorder(0, 0, 48, 40, 2).size(), 4u);
    EXPECT_EQ(LayoutFrameBorder(10, 20, 64, 60, 2).back().x, 10 + 64 - 24);
    EXPECT_EQ(LayoutFrameBorder(10, 20, 64, 60, 2).back().y, 20 + 60 - 20);
    EXPECT_TRUE(LayoutFrameBorder(0, 0, 64, 48, 3).empty());
}

TEST_F(DialogTest, TranslucentStylesDarkenAndPortraitFramesFollowThePerson) {
    Widget w(kMainWindowId, 7, 0, 0, 0, 64, 64, 0);
    w.DrawBox(0, 0, 64, 64, 0, kRasterCopy, 0x7FFF);
    DrawFramedPanel(w, 0, 0, 32, 32, 4);
    const DisplayRegion& r = w.region;
    EXPECT_EQ(*ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, 5, 5), (15 << 10) | (15 << 5) | 15);
    EXPECT_EQ(*ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, 40, 40), 0x7FFF);
    EXPECT_EQ(GetJockeyFrame(350), 391);
    EXPECT_EQ(GetJockeyFrame(10), 392);   // no talents recorded
    EXPECT_EQ(GetBigRaceIndex(643), 3);
    EXPECT_EQ(GetBigRaceIndex(0x10000 + 2010), 20);   // the low 16 bits count
    EXPECT_EQ(GetBigRaceIndex(0), 21);
}

TEST_F(DialogTest, SilhouettesScaledPortraitsAndTheScreenSnapshot) {
    // Owner 0 of an empty table has face 0, one of the fixture's portraits.
    Widget full(kMainWindowId, 8, 0, 0, 0, 240, 240, 0), dark(kMainWindowId, 9, 0, 0, 0, 240, 240, 0),
        half(kMainWindowId, 10, 0, 0, 0, 120, 120, 0);
    auto at = [](const Widget& w, int x, int y) {
        return *ImagePixel(w.region.pixels, w.region.imageW, w.region.imageH, w.region.rowDirection, x, y);
    };
    DrawPortrait(full, 0, 0, 0, kRasterCopy);
    DrawOwnerSilhouette(dark, 0, 0, 0, kRasterCopy);
    int faces = 0;
    for (int y = 40; y < 240; y += 7) {
        for (int x = 0; x < 240; x += 7) {
            EXPECT_EQ(at(dark, x, y), at(full, x, y) ? 0x0421 : 0) << x << "," << y;
            faces += at(full, x, y) != 0;
        }
    }
    EXPECT_GT(faces, 100);
    // Scaled through a window out of sight: the frame, then the face, at half size.
    Widget framed(kMainWindowId, 11, 0, 0, 0, 240, 240, 0);
    DrawOwnerPortrait(framed, 0, 0, 0, kRasterCopyNonZero);
    DrawOwnerPortraitScaled(half, 0, 0, 120, 120, 0, kRasterCopyNonZero);
    EXPECT_EQ(at(half, 60, 60), at(framed, 120, 120));
    EXPECT_EQ(at(half, 30, 100), at(framed, 60, 200));
    EXPECT_EQ(screen_->top, nullptr);   // the temporary window is gone

    // The snapshot copies the screen into the base window.
    Widget shown(kMainWindowId, 12, 0x8000, 0, 0, 100, 100, 0);
    shown.Show();
    shown.DrawBox(0, 0, 100, 100, 0, kRasterCopy, 0x4321);
    SnapshotScreen();
    EXPECT_EQ(*ImagePixel(g_MainWindow.region.pixels, 800, 600, g_MainWindow.region.rowDirection, 50, 50), 0x4321);
    g_MainWindow.Hide();
    shown.Hide();
}

// A framed dialog with picture, text and sprite buttons and a scroll bar.
class SampleDialog : public DialogWindow {
public:
    void Paint() override {
        DrawFramedPanelIn(*this, Rect{0, 0, sharedGeom.w, sharedGeom.h}, 2);
        DrawFramedPanel(*this, 20, 60, 220, 120, 0);
        SaveButtonBackgrounds(*this);
    }
};

TEST_F(DialogTest, AFramedDialogMatchesTheGoldenPicture) {
    static const int32_t okFrames[] = {4257, 4258, 4259, 4260, 4257, kFrameListEnd};
    static const int32_t cancelFrames[] = {4268, 4269, 4270, 4271, 4268, kFrameListEnd};
    SampleDialog dialog;
    dialog.Create(1, 0xA088, 100, 80, 480, 360, FixedPositions(100, 80), 0xFFFF);
    PictureButton picture(10, Rect{20, 20, 56, 24}, 1068, 1072, 0xFFFF);
    TextButton text(11, Rect{90, 20, 120, 24}, "Sort by age", 0xFFFF);
    TextButton greyed(12, Rect{220, 20, 120, 24}, "Retire", 0xFFFF);
    greyed.SetEnabled(0);
    SpriteButton ok(256, Rect{300, 270, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 0, okFrames, 4258, kButtonHoverByImage);
    SpriteButton cancel(257, Rect{380, 270, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 0, cancelFrames, 4269,
                        kButtonHoverByImage);
    VScrollBar bar;
    for (HitRegion* c : std::initializer_list<HitRegion*>{&picture, &text, &greyed, &ok, &cancel, &bar})
        dialog.AddChild(c);
    bar.Place(Rect{440, 60, 16, 180});
    bar.SetRange(0, 40, 10, 12);
    bar.SetStyles(3, 3, 3);
    dialog.Show();
    EXPECT_EQ(bar.thumb->GetRect().y, 60 + 16 + 44);   // 12 of 40 along a 148-pixel track
    ExpectGolden("ui_dialog");
    for (HitRegion* c : std::initializer_list<HitRegion*>{&picture, &text, &greyed, &ok, &cancel, &bar})
        dialog.RemoveChild(c);
    dialog.Hide();
}

}  // namespace
