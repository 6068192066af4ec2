// The ranch summary page of the event scenes over the generated world, with the drawn ranch the
// breeding layer hands the events.
#include <gtest/gtest.h>

#include "database/queries/find_queries.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "events/opening_scenes.h"
#include "framework/display.h"
#include "gamekit/dialog_window.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

// The list heap the game allocates at start-up sorts the stock lists; without it they keep their
// query order, so the picture would depend on whether an earlier test of the binary allocated it.
class RanchSummaryTest : public info_test::InfoWindowTest {
protected:
    void SetUp() override {
        InfoWindowTest::SetUp();
        if (g_ListHeap.GetData() == nullptr) { ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1); }
    }
};

TEST_F(RanchSummaryTest, ADetailedRanchWithItsBestStallionsAndBroodmares) {
    // The first detailed ranch with stallions and broodmares, so both blocks show.
    uint32_t ranch = kRanchCount;
    uint16_t ids[2400];
    for (uint32_t r = 0; r < 48 && ranch == kRanchCount; ++r)
        if (FindStallionsOfRanchNoFilter(0x80000000u, ids, r) > 1 && FindBroodmaresOfRanchNoFilter(0x80000000u, ids, r) > 1)
            ranch = r;
    ASSERT_LT(ranch, kRanchCount);
    const test_support::BusyGround ground;
    FramedPanel panel;
    panel.CreatePanelWindow(0, 0, 800, 600, 0, 0, 0, g_MainWindowId);
    DrawRanchSummary(ranch, panel);
    RunFor(500);
    ExpectGolden("ranch_summary");
    // No ranch: nothing is drawn over what is there.
    panel.DrawBox(0, 0, 800, 600, 0, 0, 0x1234);
    DrawRanchSummary(kRanchCount, panel);
    DrawRanchSummary(0xFFFF, panel);
    uint16_t pixel = 0;
    panel.ReadPixels(400, 300, 1, 1, &pixel);
    EXPECT_EQ(pixel, 0x1234);
    panel.Hide();
}

}  // namespace
