// Scroll bars: thumb size and place, short ranges that never scroll, arrows held and repeating,
// paging toward the pointer, dragging the thumb to the end, the owner stopping a redraw, and the
// horizontal bar's codes.
#include <vector>

#include "framework/raster.h"
#include "gamekit/scroll_bar.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

// Checks the scroll bars in two ways: some tests queue timed mouse input and let RunFor play it,
// others build an event and call OnArrow or OnPage directly. In the first kind the vertical bar
// notifies BarHost, which logs the codes, and the tests compare that log with the bar's position
// and thumb rectangle. Queued input uses screen coordinates while thumb, track and pixel checks
// use the host's, so the two differ by the host's offset of 100. Wheel rows are checked apart,
// without a window.
constexpr uint16_t kFill = 0x0C63;

// A modal window at (100, 100) holding a vertical bar at (200, 20), 16 x 180 (track 148 from y 36).
class BarHost : public Widget {
public:
    // Places the bar as a child at host x 200, so its middle column is screen x 100 + 200 + 8 =
    // 308, the x the presses use.
    explicit BarHost(plat::null::NullPlatform* p) : Widget(kMainWindowId, 0x60, 0xA000, 100, 100, 400, 300, 0), p_(p) {
        AddChild(&bar);
        bar.Place(Rect{200, 20, 16, 180});
        bar.SetStyles(0, 0, 0);
    }
    // Unlinks the bar while it still exists: members are destroyed only after this body has run.
    ~BarHost() override { RemoveChild(&bar); }
    void Paint() override { DrawBox(0, 0, 400, 300, 0, kRasterCopy, kFill); }
    // Logs code, clock and repeat count together, so one index in the three vectors describes one
    // notification. The code is logged before keepStill overwrites it, and the overwrite reaches
    // the bar because the event is passed by reference.
    void OnNotify(InputEvent& e) override {
        if (e.type == kEventLeftButton || e.type == kEventNone) {
            codes.push_back(e.code);
            times.push_back(p_->shared.now);
            repeats.push_back(bar.heldRepeatCount);
            if (keepStill && e.code == kScrollLineDown) e.code = 0xFFFF;
        }
    }
    uint16_t Pixel(int x, int y) const {
        return *ImagePixel(region.pixels, region.imageW, region.imageH, region.rowDirection, x, y);
    }
    int Count(uint32_t code) const {
        int n = 0;
        for (uint32_t c : codes) n += c == code;
        return n;
    }
    VScrollBar bar;
    std::vector<uint32_t> codes;
    std::vector<uint64_t> times;
    std::vector<uint16_t> repeats;
    bool keepStill = false;

private:
    plat::null::NullPlatform* p_;
};

class ScrollBarTest : public ui_test::UiTest {
public:
    // Only queues input; nothing moves until the test runs the clock. All times count from now, so
    // upAt is the moment of release and not a length: at 20 and upAt 300 hold the button for 280
    // ms. The move is queued ahead of the press so that the pointer is already in place.
    void Hold(int x, int y, uint64_t at, uint64_t upAt, std::vector<std::pair<Point, uint64_t>> moves = {}) {
        uint64_t now = Now();
        plat::Event e{plat::EventKind::MouseMove};
        e.x = x;
        e.y = y;
        platform_->input.Push(e, now + at);
        e.kind = plat::EventKind::LeftDown;
        platform_->input.Push(e, now + at);
        for (auto& [p, t] : moves) {
            plat::Event m{plat::EventKind::MouseMove};
            m.x = p.x;
            m.y = p.y;
            platform_->input.Push(m, now + t);
        }
        plat::Event up{plat::EventKind::LeftUp};
        platform_->input.Push(up, now + upAt);
    }
    InputEvent Command(uint32_t code) {
        InputEvent e;
        e.type = kEventLeftButton;
        e.code = code;
        return e;
    }
};

TEST_F(ScrollBarTest, AListShorterThanItsPageNeverScrolls) {
    BarHost host(platform_);
    // The arguments are first, end, page and position: 5 rows on a page of 10 leave nothing to
    // scroll.
    host.bar.SetRange(0, 5, 10, 0);
    host.Show();
    Rect thumb = host.bar.thumb->GetRect(), track = host.bar.track->GetRect();
    EXPECT_EQ(thumb.y, track.y);
    EXPECT_EQ(thumb.h, track.h);   // the thumb fills the track
    for (uint32_t code : {kScrollLineDown, kScrollPageDown, kScrollLineUp, kScrollPageUp}) {
        InputEvent e = Command(code);
        if (code == kScrollPageDown || code == kScrollPageUp) {
            e.pos = Point{205, code == kScrollPageDown ? 150 : 30};
            host.bar.OnPage(e);
        } else {
            host.bar.OnArrow(e);
        }
        EXPECT_EQ(host.bar.position, 0u) << code;
    }
    // Even an offset of 100 along a 148 pixel track maps to 0.
    EXPECT_EQ(host.bar.PositionFromOffset(100, 148), 0u);
    host.Hide();
}

TEST_F(ScrollBarTest, AShortThumbIsSixteenPixelsInsideTheTrackAndDragsToTheLastPage) {
    BarHost host(platform_);
    host.bar.SetRange(0, 1000, 10, 500);
    host.Show();
    Rect track = host.bar.track->GetRect();
    ASSERT_EQ(track.y, 36);
    ASSERT_EQ(track.h, 148);
    EXPECT_EQ(host.bar.thumb->GetRect().h, 16);
    EXPECT_EQ(host.bar.thumb->GetRect().y, 36 + 72 - 8);   // centred on its place
    // 990 is the last page, 1000 - 10. The field is written directly, so Redraw has to follow to
    // move the thumb.
    host.bar.position = 990;
    host.bar.Redraw();
    EXPECT_EQ(host.bar.thumb->GetRect().y + 16, 36 + 148);   // kept inside the track
    // Also prepares the drag: at 0 the thumb covers host y 36 to 51, screen 136 to 151, so the
    // press at 140 lands on it.
    host.bar.position = 0;
    host.bar.Redraw();
    EXPECT_EQ(host.bar.thumb->GetRect().y, 36);
    // Dragging the thumb far past the end gives the last page.
    Hold(308, 140, 20, 300, {{Point{308, 500}, 100}});
    RunFor(500);
    EXPECT_EQ(host.bar.position, 990u);
    EXPECT_GT(host.Count(kScrollThumbMovedV), 0);
    EXPECT_EQ(host.Count(kScrollPageDown), 0);   // the press went to the thumb, not the track
    host.Hide();
}

TEST_F(ScrollBarTest, PagingStopsWhenTheThumbReachesThePointer) {
    BarHost host(platform_);
    host.bar.SetRange(0, 100, 10, 0);
    host.Show();
    // 100 of 148 track pixels is about position 67 of 100, well short of the last page at 90, so a
    // bar that ignored the pointer would fail the position check.
    const int cursorY = 100 + 36 + 100;   // 100 pixels down the track
    Hold(308, cursorY, 20, 3000);
    RunFor(3200);
    Rect thumb = host.bar.thumb->GetRect();
    EXPECT_GE(100 + thumb.y + thumb.h, cursorY);
    EXPECT_LT(100 + thumb.y, cursorY);
    EXPECT_LT(host.bar.position, 90u);
    EXPECT_GE(host.Count(kScrollPageDown), 2);
    EXPECT_EQ(host.codes.back(), kScrollPressEnded);
    host.Hide();
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsAfterHalfASecondThenEveryFiftyMilliseconds) {
    BarHost host(platform_);
    host.bar.SetRange(0, 100, 10, 0);
    host.Show();
    // Held on the down arrow (at y 184-199 of the host) until 760 ms, off it from 650 to 720.
    Hold(308, 290, 20, 760, {{Point{600, 500}, 650}, {Point{308, 290}, 720}});
    RunFor(1000);
    std::vector<uint64_t> at;
    std::vector<uint16_t> counts;
    // The log also holds other codes, such as the end of the press, so the line steps are picked
    // out first.
    for (size_t i = 0; i < host.codes.size(); ++i) {
        if (host.codes[i] != kScrollLineDown) continue;
        at.push_back(host.times[i]);
        counts.push_back(host.repeats[i]);
    }
    // Expected steps are at about 20, 520, 570 and 620 ms, then one at 720 when the pointer
    // returns. The release at 760 comes before another half second is over.
    ASSERT_GE(at.size(), 5u);
    EXPECT_EQ(at[1] - at[0], 500u);
    EXPECT_EQ(at[2] - at[1], 50u);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 2);
    // Back on the arrow after the pause the count starts again.
    EXPECT_EQ(counts.back(), 0);
    // One row is moved per reported step, so the position equals their number.
    EXPECT_EQ(host.bar.position, at.size());
    EXPECT_EQ(host.codes.back(), kScrollPressEnded);
    host.Hide();
}

TEST_F(ScrollBarTest, AnOwnerThatClearsTheCodeKeepsTheBarFromRedrawing) {
    BarHost host(platform_);
    host.bar.SetRange(0, 100, 10, 0);
    host.Show();
    for (bool still : {true, false}) {
        host.keepStill = still;
        // The fill serves as a marker: it survives at (208, 28), the arrow's middle, only if the
        // bar did not redraw.
        host.DrawBox(200, 20, 16, 16, 0, kRasterCopy, kFill);   // paint over the up arrow
        InputEvent e = Command(kScrollLineDown);
        EXPECT_EQ(host.bar.OnArrow(e), 1);
        // Holds in both rounds, so the code left in the event does not tell whether the owner
        // cleared it; the pixel does.
        EXPECT_EQ(e.code, 0xFFFFu);
        EXPECT_EQ(host.Pixel(208, 28) == kFill, still);
    }
    host.Hide();
}

TEST_F(ScrollBarTest, AHorizontalBarReportsItsOwnCodes) {
    Widget host(kMainWindowId, 0x61, 0xA000, 0, 0, 400, 100, 0);
    HScrollBar bar;
    host.AddChild(&bar);
    bar.Place(Rect{20, 40, 200, 16});
    bar.SetRange(0, 50, 10, 20);
    bar.SetStyles(4, 4, 4);
    EXPECT_EQ(bar.firstArrow.id, kScrollLeftArrowId);
    EXPECT_EQ(bar.secondArrow.id, kScrollRightArrowId);
    EXPECT_EQ(bar.track->GetRect().w, 200 - 32);
    InputEvent e;
    e.type = kEventLeftButton;
    e.code = kScrollTrackId;
    // Five pixels left of the thumb means a page back: 20 - 10 = 10. The right arrow then adds one
    // row, giving 11.
    e.pos = Point{bar.thumb->GetRect().x - 5, 45};
    bar.OnPage(e);
    EXPECT_EQ(bar.position, 10u);
    e.code = kScrollRightArrowId;
    bar.OnArrow(e);
    EXPECT_EQ(bar.position, 11u);
    // The bar is declared after the host and so destroyed first; it must be unlinked before that.
    host.RemoveChild(&bar);
}

// Rows are the notches times the setting with the sign turned, the setting being capped at the
// visible rows: 25 with 10 visible counts as 10, so -2 notches give 20. A setting of -1 means a
// page, 0 no scrolling.
TEST(WheelScrollRows, NotchesTimesTheSettingOrAWholePage) {
    // The setting lives in the global application object, so it is put back at the end for the
    // tests that follow.
    const int32_t kept = g_App.WheelScrollLines;
    struct Case {
        int32_t setting, wheel, visible, rows;
    };
    const Case cases[] = {
        {3, -1, 18, 3},  {3, 2, 18, -6},   // towards the player moves down the list
        {-1, -1, 18, 18}, {18, 1, 18, -18}, {25, -2, 10, 20},   // a page per notch
        {0, -3, 18, 0},
    };
    for (const Case& c : cases) {
        g_App.WheelScrollLines = c.setting;
        EXPECT_EQ(WheelScrollRows(c.wheel, c.visible), c.rows) << c.setting << " " << c.wheel << " " << c.visible;
    }
    g_App.WheelScrollLines = kept;
}

}  // namespace
