// Payouts over one constructed result: which rows are sold, what each stake pays, the secretary's
// comment, the chronicle entry of a long-odds hit, the credit, and the window's picture.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "framework/text_format.h"
#include "gamekit/frames.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_text.h"
#include "race/pair_index.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/bet_slip.h"
#include "raceday/payouts.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"

namespace {

// Finishers 4, 1, 6 (runner indexes) of a field of `runners`, brackets of a field of 9 or less
// (one runner per bracket from the back).
void ConstructResult(uint32_t runners, bool sameBracket = false) {
    g_RunnerCount = runners;
    // The first 7, 8 or 9 entries are each a full order of a field of that size, so one array
    // serves the field sizes used here. Runner 4 wins, 1 is second, 6 is third and 0 is fourth.
    const uint8_t order[kMaxRunners] = {4, 1, 6, 0, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    std::memcpy(g_FinishOrder, order, sizeof order);
    // Runners 0 to 7 sit in the bracket of their own index and later ones join bracket 7. In a
    // field of 9, bracket 7 therefore holds runners 7 and 8.
    for (uint32_t i = 0; i < kMaxRunners; ++i) g_Brackets[i] = static_cast<uint8_t>(i < 8 ? i : 7);
    // Moves the second finisher into the winner's bracket, 4, which leaves bracket 1 empty.
    if (sameBracket) g_Brackets[1] = g_Brackets[4];
    // The slip is emptied here, so bets have to be added after this call, not before it.
    g_BetSlip.Clear();
}

// Odds are in tenths, so 123 means 12.3. The rows run win, place for first to third, bracket
// quinella, quinella, then wide for first-second, first-third and second-third.
PayoutOdds Odds() {
    PayoutOdds o;
    const uint32_t rows[kPayoutRows] = {123, 15, 22, 31, 456, 789, 40, 55, 66};
    std::memcpy(o.rows, rows, sizeof rows);
    return o;
}

TEST(PayoutTally, RowsPaidAndSold) {
    struct Case {
        const char* what;
        uint32_t runners;
        bool sameBracket;
        std::function<void(BetSlip&)> bet;
        std::vector<uint32_t> payouts;   // per row
        // Only the stakes of bets that did not pay. The net subtracts every stake: 10 paid at 2.2
        // and 30 lost give 22 - 40 = -18, with 30 lost.
        uint32_t lost;
        int32_t net;
        uint32_t message;
    };
    const std::vector<Case> cases = {
        {"win 10 at 12.3", 9, false, [](BetSlip& s) { s.AddWin(4, 10); }, {123, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 113, 15059},
        {"a loss of 100", 9, false, [](BetSlip& s) { s.AddWin(0, 100); }, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 100, -100, 15060},
        {"a loss of 99", 9, false, [](BetSlip& s) { s.AddWin(0, 99); }, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 99, -99, 15061},
        {"some back, still a loss", 9, false, [](BetSlip& s) { s.AddPlace(1, 10); s.AddWin(0, 30); },
         {0, 0, 22, 0, 0, 0, 0, 0, 0}, 30, -18, 15057},
        {"7 runners: no third place, no pairs", 7, false,
         [](BetSlip& s) {
             // All three bets match the finish, so the zero payouts come only from the rows not
             // being sold for 7 runners. Their stakes count as lost, 30 in all.
             s.AddPlace(6, 10);
             s.AddQuinella(RunnerPairIndex(1, 4), 10);
             s.AddWide(RunnerPairIndex(4, 6), 10);
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0}, 30, -30, 15061},
        {"8 runners: third place paid, no pairs", 8, false,
         [](BetSlip& s) {
             // One more runner opens third place: 10 at 3.1 pays 31, less the 20 staked leaves 11.
             // The quinella matches the finish too but still counts as lost.
             s.AddPlace(6, 10);
             s.AddQuinella(RunnerPairIndex(1, 4), 10);
         },
         {0, 0, 0, 31, 0, 0, 0, 0, 0}, 10, 11, 15059},
        {"9 runners: every row", 9, false,
         [](BetSlip& s) {
             // Stakes of 1 show that fractions are dropped in each row: 12.3 pays 12 and 78.9 pays
             // 78. The rows add up to 156, less 9 staked is 147.
             s.AddWin(4, 1);
             s.AddPlace(4, 1);
             s.AddPlace(1, 1);
             s.AddPlace(6, 1);
             s.AddBracketQuinella(BracketPairIndex(1, 4), 1);
             // Finishing order does not matter to a pair: here the winner is given first, in the
             // last wide bet the third finisher.
             s.AddQuinella(RunnerPairIndex(4, 1), 1);
             s.AddWide(RunnerPairIndex(1, 4), 1);
             s.AddWide(RunnerPairIndex(4, 6), 1);
             s.AddWide(RunnerPairIndex(6, 1), 1);
         },
         {12, 1, 2, 3, 45, 78, 4, 5, 6}, 0, 147, 15059},
        {"the first two share a bracket", 9, true,
         [](BetSlip& s) {
             // With both leaders in bracket 4 the winning pair is 4-4, paying 456 for 10. The 1-4
             // bet loses, so the net is 456 - 20 = 436.
             s.AddBracketQuinella(BracketPairIndex(4, 4), 10);
             s.AddBracketQuinella(BracketPairIndex(1, 4), 10);
         },
         {0, 0, 0, 0, 456, 0, 0, 0, 0}, 10, 436, 15059},
    };
    for (const Case& c : cases) {
        ConstructResult(c.runners, c.sameBracket);
        c.bet(g_BetSlip);
        PayoutTally t;
        t.Compute(Odds());
        EXPECT_EQ(std::vector<uint32_t>(t.payouts, t.payouts + kPayoutRows), c.payouts) << c.what;
        EXPECT_EQ(t.LostStake(), c.lost) << c.what;
        EXPECT_EQ(t.net, c.net) << c.what;
        EXPECT_EQ(t.CommentMessage(), c.message) << c.what;
        // Even the backed quinella at 78.9 stays below what counts as a big hit.
        EXPECT_FALSE(t.HasBigHit()) << c.what;
    }
    // The slip is empty from here on, so these checks show that the tally clears the odds of
    // unsold rows whether or not anyone bet on them.
    ConstructResult(7);
    PayoutTally t;
    t.Compute(Odds());
    EXPECT_EQ(t.odds[kPayoutPlace3], 0u) << "not sold: the window shows 発売なし";
    EXPECT_EQ(t.odds[kPayoutQuinella] + t.odds[kPayoutWide12], 0u);
    ConstructResult(9, true);
    t.Compute(Odds());
    EXPECT_EQ(t.finisherBrackets[0], t.finisherBrackets[1]);
    g_BetSlip.Clear();
}

TEST(PayoutTally, BigHitOnlyWithAStake) {
    ConstructResult(9);
    PayoutOdds o = Odds();
    o.rows[kPayoutWin] = 1234;
    o.rows[kPayoutQuinella] = 5000;   // unbacked: no big hit of its own
    g_BetSlip.AddWin(4, 10);
    PayoutTally t;
    // With a stake of 10 the payout equals the odds in tenths, which is why 1234 is expected for
    // both.
    t.Compute(o);
    EXPECT_EQ(t.payouts[kPayoutWin], 1234u);
    EXPECT_TRUE(t.HasBigHit());
    EXPECT_EQ(t.BigHitOdds(), 1234u);
    EXPECT_EQ(t.CommentMessage(), 15058u);
    g_BetSlip.Clear();
}

class PayoutWindowRun : public raceday_test::RaceDayWorld {
protected:
    void SetUp() override {
        RaceDayWorld::SetUp();
        g_RaceCourse = 10;
        g_RaceId = 1009;
        SetPlayerFunds(1000);
        // Without this flag, the capped-funds case could add an entry and upset the counts.
        SetChronicleFlag(7);   // the millionaire's entry is written already: only payouts add entries
    }
    void TearDown() override {
        g_BetSlip.Clear();
        RaceDayWorld::TearDown();
    }
};

TEST_F(PayoutWindowRun, NoBetsShowNothing) {
    ConstructResult(9);
    const uint32_t entries = CountChronicleEntries();
    // No clicks are queued, so the call has to return without waiting for the player.
    RunPayoutWindow(OpenMessageWindow, Odds());
    EXPECT_FALSE(g_TalkWindow.IsOpen());
    EXPECT_EQ(GetPlayerFunds(), 1000u);
    EXPECT_EQ(CountChronicleEntries(), entries);
}

TEST_F(PayoutWindowRun, CreditsWinningsAndLogsABigHit) {
    struct Case {
        const char* what;
        uint32_t winOdds;
        uint32_t stakeOn;   // runner
        uint32_t funds;
        // The whole payout is credited, not the net: 1000 + 123, with no stake taken off here. In
        // the last case 9999990 + 123 would pass the limit, so funds stop at 9999999.
        uint32_t fundsAfter;
        uint32_t chronicled;
    };
    const Case cases[] = {
        {"win at 12.3", 123, 4, 1000, 1123, 0},
        {"win at 123.4", 1234, 4, 1000, 2234, 1},
        {"a loser", 123, 0, 1000, 1000, 0},
        {"funds capped", 123, 4, 9999990, 9999999, 0},
    };
    for (const Case& c : cases) {
        ConstructResult(9);
        g_BetSlip.AddWin(c.stakeOn, 10);
        SetPlayerFunds(c.funds);
        PayoutOdds o = Odds();
        o.rows[kPayoutWin] = c.winOdds;
        // The count before the run is also the index of the entry the run may add, and it is read
        // back that way below.
        const uint32_t entries = CountChronicleEntries();
        ClickEvery(400, 500, 500, 500, 20);
        RunPayoutWindow(OpenMessageWindow, o);
        EXPECT_TRUE(g_TalkWindow.IsOpen()) << c.what << ": the caller closes the message window";
        CloseMessageWindow(1);
        // Drops clicks left in the queue so that they cannot reach the next case.
        platform_->input.Clear();
        EXPECT_EQ(GetPlayerFunds(), c.fundsAfter) << c.what;
        EXPECT_EQ(g_BetSlip.CountEntries(), 1u) << c.what << ": the slip is left for the next race to clear";
        ASSERT_EQ(CountChronicleEntries(), entries + c.chronicled) << c.what;
        if (c.chronicled != 0) {
            char odds[16];
            // The entry gives the odds in whole numbers, 1234 tenths appearing as 123.
            FormatString(odds, "%y", 123);
            const char* text = ChronicleEntry::GetText(GetChronicleEntry(entries));
            EXPECT_NE(std::string(text).find(odds), std::string::npos) << c.what;
        }
    }
}

TEST_F(PayoutWindowRun, TheWindowWithBetsOnEveryRow) {
    ConstructResult(9);
    g_BetSlip.AddWin(4, 2);
    // The only losing bet. It puts a winning and a losing stake in the win row, and the net still
    // comes out positive.
    g_BetSlip.AddWin(0, 5);
    g_BetSlip.AddPlace(4, 3);
    g_BetSlip.AddPlace(1, 1);
    g_BetSlip.AddPlace(6, 4);
    g_BetSlip.AddBracketQuinella(BracketPairIndex(1, 4), 2);
    g_BetSlip.AddQuinella(RunnerPairIndex(1, 4), 1);
    g_BetSlip.AddWide(RunnerPairIndex(1, 4), 2);
    g_BetSlip.AddWide(RunnerPairIndex(4, 6), 1);
    g_BetSlip.AddWide(RunnerPairIndex(1, 6), 3);
    PayoutTally t;
    t.Compute(Odds());
    const test_support::BusyGround ground;
    PayoutWindow window(t);
    window.Place();
    window.Show();
    OpenMessageWindow(CurrentSecretarySpeaker());
    ShowTalkText(GetMessageText(t.CommentMessage()), 1, 0);
    test_support::ExpectPresentedMatchesGolden("payout_window");
    CloseMessageWindow(1);
}

// A loss: its seal before the net and one minus after it.
TEST_F(PayoutWindowRun, TheWindowOfALoss) {
    ConstructResult(9);
    // Runner 0 finishes fourth, so nothing pays and the net is -5.
    g_BetSlip.AddWin(0, 5);
    PayoutTally t;
    t.Compute(Odds());
    PayoutWindow window(t);
    window.Place();
    window.Show();
    test_support::ExpectPresentedMatchesGolden("payout_window_loss");
}

}  // namespace
