// The edited stallion's first visit on screen over the generated world: the uncle's news over the
// main screen and the stallion's ranch on the summary page with its drawn ranch.
#include <gtest/gtest.h>

#include "database/storage/calendar.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "events/event_manager.h"
#include "events/weekly_events.h"
#include "tests/events/weekly_events_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"
#include "tests/support/screen_ground.h"

namespace {

// With the list heap the game allocates at start-up, so the summary page's stock lists are sorted.
class EditedStallionScreenTest : public weekly_test::WeeklyEventsTest {
protected:
    void SetUp() override {
        WeeklyEventsTest::SetUp();
        if (g_ListHeap.GetData() == nullptr) { ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1); }
    }
};

TEST_F(EditedStallionScreenTest, TheUnclesNewsAndTheStallionsRanch) {
    EventManager::Init();
    weekly_test::WeeklyAt(0, 2, 0);
    SetPlayerSecretary(0);
    for (uint32_t s = 0; s < kStallionNone; ++s)
        if (!IsStallionSlotFree(s)) SetStallionEdited(s, 0);
    const uint32_t stallion = HomeStallion();
    ASSERT_LT(stallion, kStallionNone);
    uint32_t ranch = kRanchCount;
    for (uint32_t r = 0; r < 48 && ranch == kRanchCount; ++r)
        if (r != 41 && GetRanchArea(r) == GetRanchArea(41) && GetRanchPerson(r) <= 101) ranch = r;
    ASSERT_LT(ranch, kRanchCount);
    SetStallionRanch(stallion, ranch);
    SetStallionEdited(stallion, 1);
    EventManager::SetHappened(kEventStoryFlags, 22, 1);

    const test_support::BusyGround ground;
    test_support::TalksOnScreen screen(script_);
    ScopedDialogue use(screen);
    test_support::ScriptedPlayer player(*platform_);
    // The first line; the summary page under the ranch manager's first line (the sixth click).
    player.Next().Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("edited_stallion_news");
    });
    for (int i = 0; i < 4; ++i) player.Next();
    player.Next().Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("edited_stallion_ranch_summary");
    });
    for (int i = 0; i < 13; ++i) player.Next();
    EXPECT_EQ(WeeklyEventAction114(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetStallionRanch(stallion), ranch);
}

}  // namespace
