// The player running out of money, run headless with the talk followed by a script: the one rescue
// of the first five years, then the end of the game.
#include <gtest/gtest.h>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "events/event_manager.h"
#include "season/month_end.h"
#include "tests/season/talk_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using namespace plan_test;

class Bankruptcy : public TalkWorld {
protected:
    void SetUp() override {
        TalkWorld::SetUp();
        EventManager::SetHappened(10, 17, 0);
    }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

// The secretary, the manager and, for the rescue, the uncle, as their lines come.
const char kNoRescue[] = "open secretary 0\nsay 13002\nsay 13003\nsay 13004\nsay 13005\nclose\n";

TEST_F(Bankruptcy, OneRescueInTheFirstYearsThenTheEnd) {
    SetToday(10, 3, 4);
    SetPlayerFunds(5);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 5u);

    SetPlayerFunds(0);
    SetAutoAdvanceWeeks(6);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 30000u);
    EXPECT_TRUE(EventManager::IsHappened(10, 17));
    EXPECT_FALSE(IsAutoAdvanceOn());
    EXPECT_FALSE(IsEndRequested());
    EXPECT_EQ(script_.Transcript(), "open secretary 0\nsay 13002\nsay 13003\nsay 13006\nsay 13007\nsay 13008\n"
                                    "say 13009\nsay 13010\nsay 13011\nsay 13012\nsay 13013\nsay 13014\nclose\n");

    script_.Forget();
    SetPlayerFunds(0);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_TRUE(IsEndRequested());
    EXPECT_EQ(script_.Transcript(), kNoRescue);
}

TEST_F(Bankruptcy, NoRescueFromTheSixthYear) {
    SetToday(0, 0, 5);
    SetPlayerFunds(0);
    RunBankruptcyCheck();
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_TRUE(IsEndRequested());
    EXPECT_FALSE(EventManager::IsHappened(10, 17));
    EXPECT_EQ(script_.Transcript(), kNoRescue);
}

}  // namespace
