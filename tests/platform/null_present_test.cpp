// The headless window's present: the rectangle is cut to the client area and copied row by row.
#include <gtest/gtest.h>

#include <vector>

#include "platform/null/null_platform.h"

namespace {

using plat::null::NullWindow;
using plat::null::Shared;

TEST(NullPresent, CopiesOnlyTheRectangleInsideTheClientArea) {
    constexpr int kW = 8, kH = 6, kPitch = 11;
    std::vector<uint16_t> source(kPitch * 9);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i + 1);
    struct Case { int x, y, w, h; };
    const Case cases[] = {
        {2, 1, 3, 2},                    // inside
        {-3, -2, 5, 4},                  // over the top-left corner
        {6, 4, 10, 10},                  // over the bottom-right corner
        {-100, 2, 1000, 1},              // wider than the window
        {8, 0, 4, 4}, {0, 6, 4, 4},      // just outside
        {-5, -5, 5, 5}, {3, 3, 0, 2},    // just outside; empty
        {0x7FFFFFF0, 0, 0x7FFFFFF0, 2},  // an end past the range of int
    };
    Shared shared;
    // The same rows kept top-down and bottom-up (read from the last stored row, negative pitch).
    constexpr int kRows = 9;
    for (const bool bottomUp : {false, true}) {
        const uint16_t* top = bottomUp ? source.data() + (kRows - 1) * kPitch : source.data();
        const int pitch = bottomUp ? -kPitch : kPitch;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << (bottomUp ? " up" : ""));
            NullWindow window(shared);
            window.SetClientSize(kW, kH);
            window.presented.assign(kW * kH, 0xEEEE);
            std::vector<uint16_t> want = window.presented;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (x >= c.x && y >= c.y && x - c.x < c.w && y - c.y < c.h) want[y * kW + x] = top[y * pitch + x];
            window.Present(top, pitch, c.x, c.y, c.w, c.h);
            EXPECT_EQ(window.presented, want);
            EXPECT_EQ(window.presentCount, 1);
        }
    }
}

// Several areas are one present; what lies between them keeps what the window showed.
TEST(NullPresent, AreasAreOnePresentAndLeaveTheRestAlone) {
    constexpr int kW = 8, kH = 4;
    std::vector<uint16_t> source(kW * kH);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i + 1);
    Shared shared;
    NullWindow window(shared);
    window.SetClientSize(kW, kH);
    window.presented.assign(kW * kH, 0xEEEE);
    const NullWindow::Area areas[] = {{0, 0, 2, 1}, {5, 2, 9, 9}};
    window.PresentAreas(source.data(), kW, areas, 2);
    EXPECT_EQ(window.presentCount, 1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = (y == 0 && x < 2) || (y >= 2 && x >= 5);
            EXPECT_EQ(window.presented[y * kW + x], inside ? source[y * kW + x] : 0xEEEE) << x << "," << y;
        }
    window.PresentAreas(source.data(), kW, areas, 0);
    EXPECT_EQ(window.presentCount, 1);
    // An area the caller says the window shows already is left as it is, and still one present.
    window.presented.assign(kW * kH, 0xEEEE);
    const uint64_t serial = window.ShownSerial();
    NullWindow::Area marked[] = {{0, 0, 2, 1}, {5, 2, 9, 9}};
    marked[1].shown = true;
    window.PresentAreas(source.data(), kW, marked, 2);
    EXPECT_EQ(window.presentCount, 2);
    EXPECT_NE(window.ShownSerial(), serial);
    EXPECT_EQ(window.presented[0], source[0]);
    EXPECT_EQ(window.presented[2 * kW + 5], 0xEEEE);
}

}  // namespace
