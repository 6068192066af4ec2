// The choice menu: placing (CentreOrClamp), sizes with and without a scroll bar, choosing and
// cancelling by click, right click, Escape and a click outside, wheel scrolling, and its golden
// picture.
#include <cstdio>

#include "gamekit/choice_menu.h"
#include "gamekit/scroll_bar.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

const char* const kHorses[] = {"Kestrel", "Bramble", "Morning Dew", "Ironside", "Quillon",
                               "Harrow",  "Tamsin",  "Larkspur",    "Oberon",   "Wren"};

class ChoiceMenuTest : public ui_test::UiTest {};

TEST(CentreOrClampTest, CentresOrKeepsTheSpanInside) {
    struct Case {
        int32_t start, span, range, want;
    };
    for (const Case& c : {Case{-1, 300, 800, 250}, Case{700, 300, 800, 500}, Case{-5, 300, 800, 0},
                          Case{780, 100, 800, 700}, Case{10, 100, 800, 10}, Case{0, 900, 800, 0}}) {
        EXPECT_EQ(CentreOrClamp(c.start, c.span, c.range), c.want) << c.start << " " << c.span;
    }
}

TEST_F(ChoiceMenuTest, AMenuWithoutScrollBarIsNarrowerAndCentred) {
    ChoiceMenuWindow small, large;
    small.Build(-1, -1, 4, kHorses, nullptr, 0, 1, kMainWindowId, 6, 0);
    EXPECT_EQ(small.scrollBar, nullptr);
    // "Morning Dew" is the longest: 11 bytes.
    EXPECT_EQ(small.textWidth, 8 * 11 + 40);
    EXPECT_EQ(small.sharedGeom.w, small.textWidth + 24);
    EXPECT_EQ(small.sharedGeom.h, 24 * 4 + 24);
    EXPECT_EQ(small.place.x, (800 - small.sharedGeom.w) / 2);
    small.Hide();
    large.Build(10, 10, 10, kHorses, nullptr, 1, 1, kMainWindowId, 6, 0);
    ASSERT_NE(large.scrollBar, nullptr);
    EXPECT_EQ(large.sharedGeom.w, large.textWidth + 40);
    EXPECT_EQ(large.sharedGeom.h, 24 * 6 + 48);
    EXPECT_EQ(large.scrollBar->GetRect().x, large.sharedGeom.w - 28);
    EXPECT_EQ(large.scrollBar->GetRect().y, 36);
    EXPECT_EQ(large.scrollBar->maximum, 10u);
    EXPECT_EQ(large.scrollBar->page, 6u);
    EXPECT_STREQ(large.ItemText(12), "");
    large.Hide();
}

TEST_F(ChoiceMenuTest, ClicksChooseRowsAndTheCancelRowCancels) {
    // Menu of 4 with a cancel row at the centre: 8*11+40 = 128 text, width 152, height 144.
    const int32_t x = (800 - 152) / 2, y = (600 - 144) / 2;
    struct Case {
        const char* what;
        int row;        // screen row clicked, 0 = the cancel row
        bool right, escape;
        int32_t want;
    };
    const Case cases[] = {
        {"first item", 1, false, false, 0},
        {"third item", 3, false, false, 2},
        {"cancel row", 0, false, false, -1},
        {"right click", 2, true, false, -1},
        {"Escape", 0, false, true, -1},
    };
    for (const Case& c : cases) {
        if (c.escape)
            KeyAt(27, 30);
        else
            ClickAt(x + 60, y + 12 + 24 * c.row + 10, 30, 60, c.right);
        EXPECT_EQ(ShowChoiceMenu(-1, -1, 4, kHorses, nullptr, 1, 1, kMainWindowId, 6, 0), c.want) << c.what;
        EXPECT_EQ(screen_->top, nullptr) << c.what;
    }
    // Without a cancel row, right click and Escape are not taken; a click outside cancels only
    // when asked to.
    const int32_t plainY = (600 - 120) / 2;
    KeyAt(27, 30);
    ClickAt(10, 10, 60, 60, true);
    ClickAt(x + 60, plainY + 12 + 10, 400);
    EXPECT_EQ(ShowChoiceMenu(-1, -1, 4, kHorses, nullptr, 0, 1, kMainWindowId, 6, 0), 0);
    ClickAt(5, 5, 30);
    EXPECT_EQ(ShowChoiceMenu(-1, -1, 4, kHorses, nullptr, 0, 1, kMainWindowId, 6, 1), -1);
}

const char* NumberedItem(int32_t i) {
    static char text[16];
    std::snprintf(text, sizeof text, "Race %02d", i);
    return text;
}

TEST_F(ChoiceMenuTest, TheWheelAndTheBarScrollTheItems) {
    ChoiceMenuWindow menu;
    menu.Build(100, 100, 20, nullptr, NumberedItem, 1, 0, kMainWindowId, 5, 0);
    EXPECT_STREQ(menu.ItemText(7), "Race 07");
    auto wheel = [&](int steps) {
        InputEvent e;
        e.type = kEventWheel;
        e.wheel = static_cast<int16_t>(steps);
        e.pos = Point{menu.place.x + 20, menu.place.y + 60};
        menu.UpdateOrigin();
        return menu.OnWheel(e);
    };
    g_App.WheelScrollLines = 3;
    wheel(-2);   // toward the user: 6 rows down
    EXPECT_EQ(menu.first, 6);
    EXPECT_EQ(menu.scrollBar->position, 6u);
    g_App.WheelScrollLines = -1;   // a page per step
    wheel(-1);
    EXPECT_EQ(menu.first, 11);
    wheel(-5);
    EXPECT_EQ(menu.first, 15);   // never past the last page
    wheel(1);
    EXPECT_EQ(menu.first, 10);
    g_App.WheelScrollLines = 0;
    wheel(1);
    EXPECT_EQ(menu.first, 10);
    // A row chosen while scrolled is counted from the first item.
    EXPECT_EQ(menu.ItemAtPoint(Point{30, 12 + 24 + 24 + 5}), 12);
    EXPECT_EQ(menu.ItemAtPoint(Point{30, 20}), 0);
    menu.Hide();
}

TEST_F(ChoiceMenuTest, TheCancelRowOfAMenuScrolledByOneStillCancels) {
    // The arrow steps the list one row down, then the cancel row is clicked.
    const int32_t w = 8 * 7 + 40 + 40;   // "Race 00" with a bar
    const int32_t h = 24 * 5 + 48;
    const int32_t x = (800 - w) / 2, y = (600 - h) / 2;
    ClickAt(x + w - 28 + 8, y + 36 + (h - 48) - 8, 30, 40);   // the down arrow
    ClickAt(x + 40, y + 12 + 10, 300);                                 // the cancel row
    ClickAt(x + 40, y + 12 + 24 + 10, 700);                            // would choose item 1
    EXPECT_EQ(ShowChoiceMenu(-1, -1, 20, nullptr, NumberedItem, 1, 0, kMainWindowId, 5, 0), -1);
}

TEST_F(ChoiceMenuTest, AMenuMatchesTheGoldenPicture) {
    // Each menu stops the ticks below it: the one the pointer visits is built last, on top.
    ChoiceMenuWindow scrolling, plain;
    scrolling.Build(360, 40, 20, nullptr, NumberedItem, 0, 0, kMainWindowId, 8, 0);
    plain.Build(40, 40, 4, kHorses, nullptr, 1, 1, kMainWindowId, 6, 0);
    // The pointer over the second item highlights it on the next tick.
    MoveTo(40 + 60, 40 + 12 + 24 * 2 + 10);
    RunFor(120);
    EXPECT_EQ(plain.hoveredRow, 2);
    ExpectGolden("ui_choice_menu");
    plain.Hide();
    scrolling.Hide();
}

}  // namespace
