// The player running out of money, run headless with the talk answered by scripted clicks: the one
// rescue of the first five years, then the end of the game.
#include <gtest/gtest.h>

#include "database/calendar.h"
#include "database/game_state.h"
#include "events/event_manager.h"
#include "season/month_end.h"
#include "tests/season/talk_fixture.h"

namespace {

using namespace plan_test;

class Bankruptcy : public TalkWorld {
protected:
    void SetUp() override {
        TalkWorld::SetUp();
        EventManager::SetHappened(10, 17, 0);
    }
    // One click for every text of the talk, half a second apart.
    void AnswerTalk(uint32_t texts) {
        platform_->input.SetCursor(400, 300);
        for (uint32_t i = 1; i <= texts; ++i) ClickAt(400, 300, 500 * i);
    }
};

TEST_F(Bankruptcy, OneRescueInTheFirstYearsThenTheEnd) {
    SetToday(10, 3, 4);
    SetPlayerFunds(5);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 5u);

    SetPlayerFunds(0);
    SetAutoAdvanceWeeks(6);
    AnswerTalk(11);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 30000u);
    EXPECT_TRUE(EventManager::IsHappened(10, 17));
    EXPECT_FALSE(IsAutoAdvanceOn());
    EXPECT_FALSE(IsEndRequested());
    EXPECT_FALSE(g_TalkWindow.IsOpen());

    SetPlayerFunds(0);
    AnswerTalk(4);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_TRUE(IsEndRequested());
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

TEST_F(Bankruptcy, NoRescueFromTheSixthYear) {
    SetToday(0, 0, 5);
    SetPlayerFunds(0);
    AnswerTalk(4);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_TRUE(IsEndRequested());
    EXPECT_FALSE(EventManager::IsHappened(10, 17));
}

}  // namespace
