// Kept panel paints: given back to a new panel at the same place with the same facts, and never
// when the facts, the place or the pictures differ, nor after a paint that lacked a picture.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "gamekit/buttons.h"
#include "gamekit/paint_memo.h"
#include "media/picture_cache.h"
#include "tests/support/test_support.h"

namespace {

std::vector<uint16_t> PixelsOf(Widget& w) {
    std::vector<uint16_t> out(8 * 6);
    w.ReadPixels(0, 0, 8, 6, out.data());
    return out;
}

TEST(PaintMemo, GivesAPaintBackOnlyForTheSameFactsPlaceAndPictures) {
    test_support::StartMainWindow();
    const std::vector<int32_t> facts{7, 1, 2};
    auto paint = [](Widget& w) {
        w.Clear();
        w.DrawBox(1, 1, 4, 3, 0, kRasterCopy, 0x1234);
    };
    PaintMemo memo;
    Widget first(kMainWindowId, 1, 0, 0, 0, 8, 6, 0);
    ASSERT_FALSE(memo.Restore(facts, first));
    paint(first);
    memo.Keep(facts, first);
    ASSERT_TRUE(memo.IsKept());

    // The panel is made again for the next build: a new widget of the same size, its view narrowed
    // and its pixels not yet painted.
    Widget again(kMainWindowId, 2, 0, 0, 0, 8, 6, 0);
    again.SetViewRect(Rect{2, 2, 2, 2});
    again.DrawBox(0, 0, 8, 6, 0, kRasterCopy, 0x7FFF);
    ASSERT_TRUE(memo.Restore(facts, again));
    EXPECT_EQ(PixelsOf(again), PixelsOf(first));
    EXPECT_TRUE(RectsEqual(again.view, Rect{0, 0, 8, 6}));

    Widget taller(kMainWindowId, 3, 0, 0, 0, 8, 7, 0);
    EXPECT_FALSE(memo.Restore(facts, taller));
    EXPECT_FALSE(memo.Restore({7, 1, 3}, again));
    g_PackPictureCache.SetLent(true);
    EXPECT_FALSE(memo.Restore(facts, again));
    g_PackPictureCache.SetLent(false);
    EXPECT_TRUE(memo.Restore(facts, again));
    // The pictures' files reopening may change any picture.
    g_PackPictureCache.Term();
    EXPECT_FALSE(memo.Restore(facts, again));

    // Without a pool no picture can be had: such a paint is not kept, so that it runs again.
    paint(again);
    DrawPictureAt(5, 0, 0, kRasterCopy, again);
    memo.Keep(facts, again);
    EXPECT_FALSE(memo.IsKept());
    EXPECT_FALSE(memo.Restore(facts, again));
}

}  // namespace
