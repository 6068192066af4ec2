// The betting window and the running-style orders window over the sample world: tickets paid from
// the funds within the betting limit and paid out after the race, the list of bought tickets, the
// orders given to the player's runners, and golden pictures of both windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/race_entry.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/input_event.h"
#include "framework/modal_flags.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_speakers.h"
#include "race/pair_index.h"
#include "race/odds_board.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/bet_slip.h"
#include "raceday/bet_ticket.h"
#include "raceday/betting_window.h"
#include "raceday/payouts.h"
#include "raceday/race_weekend.h"
#include "raceday/style_orders_window.h"
#include "tests/race/sample_week.h"
#include "tests/raceday/raceday_world.h"
#include "tests/raceday/bet_sheet_boxes.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using raceday_test::Number;
using raceday_test::Stake;
using raceday_test::TypeBox;

// Drives the two windows by calling them directly and by feeding them made-up events, then reads
// the shared globals (funds, bet slip, race selection, usual styles) to see what changed. A test
// first calls SetUpRace, which fixes the race, the funds and the bet limit. It then either buys
// through a ticket or opens a window, whose closing click has to be scheduled before the blocking
// call. Dialogue goes to a script that supplies the answers and keeps a transcript. The orders
// tests build on the same fixture and overwrite owners, jockeys and styles after the race is set
// up.
InputEvent Command(uint32_t code, Point pos = Point{-1, -1}) {
    InputEvent e;
    e.type = kEventLeftButton;
    e.code = code;
    e.pos = pos;
    return e;
}

class BettingWindows : public raceday_test::RaceDayWorld {
protected:
    // The base world has to exist before the race day is started on it. The slip is a global, so
    // stakes left by an earlier test would count towards this test's limit and entry counts if it
    // were not cleared here.
    void SetUp() override {
        RaceDayWorld::SetUp();
        StartBusyRaceDay();
        g_BetSlip.Clear();
    }
    // The script is checked while the world still stands. EXPECT rather than ASSERT lets the base
    // TearDown run even when the check fails.
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
        RaceDayWorld::TearDown();
    }
    // Sets up the first race of the main meeting with at least `fewest` runners, with the funds
    // given beforehand.
    void SetUpRace(uint32_t funds, uint32_t fewest) {
        RaceDaySelection& s = g_RaceDaySelection;
        // Each try points the selection at the next race and sets it up in full, stopping at the
        // first field that is large enough. That race stays selected for the test. The funds are
        // written before SetUpRaceDayRace because the bet limit comes from the funds at set-up:
        // changing them later lowers what can be paid, not the limit.
        for (uint32_t number = 0; number <= 11; ++number) {
            s.SetVenueSlot(0);
            s.SetRaceNumber(number);
            s.SetMainSlot(0);
            s.SetCourse(GetSlotRacecourse(0, s.period, s.week, s.day, number));
            SetPlayerFunds(funds);
            SetUpRaceDayRace(0);
            if (GetFieldRunnerCount() >= fewest) return;
        }
        // A fatal failure leaves only this helper, not the test that called it, so the test goes
        // on with the last race tried.
        FAIL() << "no race of " << fewest << " runners";
    }
    // No horse of the field is the player's: the race moves no prize money to him.
    static void NobodyOfThePlayers() {
        // Goes through every entry slot instead of one race's field, so it can run before
        // SetUpRace has chosen a race. Empty places are skipped before the ownership lookup, and
        // the player's horses are handed to owner 0.
        for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
            for (uint32_t i = 0; i < kEntryPlaces; ++i) {
                const uint32_t horse = GetEntryHorse(slot, i);
                if (horse < kRacehorseNone && IsPlayerHorse(horse)) SetHorseOwner(horse, 0);
            }
        }
    }
    // Marks a fresh ticket box by box and returns the notice code of the purchase, so a refusal
    // can be tested like a success. The clicks use EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    static int32_t Buy(uint32_t sheet, const std::vector<uint32_t>& clicks) {
        BetTicket t;
        t.Reset(sheet);
        for (uint32_t b : clicks) EXPECT_EQ(t.Click(b), kBoxMarked) << "box " << b;
        return t.Buy();
    }
    // The window's close button, on the screen.
    void CloseWindowSoon() { ClickEvery(136 + 456 + 32, 176 + 206 + 16, 2000, 1000, 1); }

    // Declared before useScript_, which holds on to it: members are built in this order and
    // destroyed in reverse, so the script outlives its use.
    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST_F(BettingWindows, TicketsArePaidAtOnceWithinTheLimitAndPaidOutAfterTheRace) {
    NobodyOfThePlayers();
    SetUpRace(250000, 9);
    // The amounts below are chosen around this limit of 12: 5 and 6 fit and make 11, and a further
    // 2 would make 13.
    ASSERT_EQ(g_RaceDaySelection.GetBetLimit(), 12u);
    // The limit is told on the first opening of the race only.
    CloseWindowSoon();
    OpenBettingWindow();
    CloseWindowSoon();
    OpenBettingWindow();
    EXPECT_EQ(script_.Count("say 15022"), 1u);
    EXPECT_EQ(script_.Count("say"), 1u);

    const uint32_t N = kNormalSheet, B = kBoxSheet;
    EXPECT_EQ(Buy(N, {TypeBox(N, kBetWin), Number(N, 1), Stake(N, 5)}), kNoticeBought);
    EXPECT_EQ(GetPlayerFunds(), 249995u);
    // A box of three runners covers three pairs, 1-2, 1-3 and 2-3, at 2 each. The ticket costs 6,
    // so the funds go from 249995 to 249989.
    EXPECT_EQ(Buy(B, {TypeBox(B, kBetQuinella), Number(B, 1), Number(B, 2), Number(B, 3), Stake(B, 2)}), kNoticeBought);
    EXPECT_EQ(GetPlayerFunds(), 249989u);
    EXPECT_EQ(g_BetSlip.TotalStake(), 11u);
    // A refused ticket must leave both funds and slip as they were; the payout sum further down
    // relies on this place bet not existing.
    EXPECT_EQ(Buy(N, {TypeBox(N, kBetPlace), Number(N, 2), Stake(N, 2)}), kNoticeOverLimit);
    EXPECT_EQ(GetPlayerFunds(), 249989u);
    EXPECT_EQ(g_BetSlip.TotalStake(), 11u);

    // The race runs and the payout step pays every winning stake at its odds.
    RunRaceDayRace(0);
    // Finish order and odds count runners from 0, while Number() takes the printed number, so the
    // win bet on number 1 is on runner 0 and the box covers runners 0 to 2. Odds are in tenths and
    // the division drops the rest: a stake of 5 at odds 35 pays 175 / 10 = 17.
    const uint32_t f0 = g_FinishOrder[0], f1 = g_FinishOrder[1];
    uint64_t won = 0;
    if (f0 == 0) won += uint64_t{g_OddsBoard.WinOdds(0)} * 5 / 10;
    auto ours = [](uint32_t r) { return r <= 2; };
    // The quinella ignores the order of the first two, and just one of the three boxed pairs can
    // match them, so a single stake of 2 is paid.
    if (ours(f0) && ours(f1)) won += uint64_t{g_OddsBoard.QuinellaOdds(f0, f1)} * 2 / 10;
    RunPayoutWindow(nullptr);
    EXPECT_EQ(GetPlayerFunds(), 250000u - 11u + won);

    // The next race: an empty slip, and funds lowered after its set-up fall short of a ticket of 8.
    g_RaceDaySelection.Advance();
    SetUpRace(250000, 9);
    EXPECT_EQ(g_BetSlip.TotalStake(), 0u);
    EXPECT_FALSE(g_RaceDaySelection.IsBetLimitTold());
    SetPlayerFunds(5);
    // The two stake boxes add up, 5 + 3 = 8. That is within the limit of 12 fixed at set-up, so
    // the funds of 5 are what refuses the ticket, and nothing is deducted.
    EXPECT_EQ(Buy(N, {TypeBox(N, kBetWin), Number(N, 2), Stake(N, 5), Stake(N, 3)}), kNoticeFundsShort);
    EXPECT_EQ(GetPlayerFunds(), 5u);
    EXPECT_EQ(g_BetSlip.TotalStake(), 0u);
}

TEST_F(BettingWindows, NoBettingBelowTheLowestFunds) {
    SetUpRace(99, 1);
    // A limit of 0 is what closes betting for the race. The exact transcript below also shows that
    // the usual message about the limit is not given.
    EXPECT_EQ(g_RaceDaySelection.GetBetLimit(), 0u);
    OpenBettingWindow();   // returns at once: no window to close
    EXPECT_EQ(script_.Transcript(), "say 15021\n");
}

TEST_F(BettingWindows, ListOfBoughtTickets) {
    SetUpRace(250000, 9);
    // Bets are added out of order on purpose: the list must sort them by type and then by index.
    // Runners count from 0 here and from 1 in the rows, so pair (0, 8) reads 1 - 9. The eight
    // calls make seven entries, since the two wins on runner 3 merge into a stake of 3.
    g_BetSlip.AddWide(RunnerPairIndex(0, 8), 1);
    g_BetSlip.AddWin(3, 2);
    g_BetSlip.AddWin(3, 1);   // the same entry: one row with the sum
    g_BetSlip.AddPlace(0, 1);
    g_BetSlip.AddBracketQuinella(BracketPairIndex(7, 7), 1);
    g_BetSlip.AddQuinella(RunnerPairIndex(1, 2), 1);
    g_BetSlip.AddQuinella(RunnerPairIndex(0, 8), 2);
    g_BetSlip.AddWin(9, 1);
    ASSERT_EQ(g_BetSlip.CountEntries(), 7u);
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"単勝   4 ", "   3万円"}, {"単勝   10", "   1万円"},       {"複勝   1 ", "   1万円"},
        {"枠連 8  - 8 ", "   1万円"}, {"馬連 1  - 9 ", "   2万円"}, {"馬連 2  - 3 ", "   1万円"},
        {"ﾜｲﾄﾞ 1  - 9 ", "   1万円"},
    };
    for (uint32_t k = 0; k < rows.size(); ++k) {
        char text[32], stake[32];
        ASSERT_TRUE(FormatBetListRow(k, text, sizeof text, stake, sizeof stake));
        EXPECT_EQ(std::string(text), rows[k].first) << k;
        EXPECT_EQ(std::string(stake), rows[k].second) << k;
    }
    char text[32], stake[32];
    // Rows are numbered 0 to 6, so 7 is the first one past the end.
    EXPECT_FALSE(FormatBetListRow(7, text, sizeof text, stake, sizeof stake));

    // Without room on the work heap the list repaints its picture; with room it restores the
    // background it kept. Both show the same rows after a scroll.
    std::vector<uint16_t> pictures[2];
    for (uint32_t withHeap = 0; withHeap < 2; ++withHeap) {
        std::vector<void*> held;
        // Takes 64 KB blocks until the heap refuses one. They are held only while the window is
        // shown and are given back before the list opens, so the shortage affects Show alone.
        if (withHeap == 0)
            while (void* block = g_WorkHeap.Alloc(65536)) held.push_back(block);
        BetTicketWindow window;
        window.Show();
        for (void* block : held) g_WorkHeap.Free(block);
        window.ToggleList();
        ASSERT_TRUE(window.IsListShown());
        // Opening the list grows the window from 256 to 448 high. At its old top of 176 it would
        // reach down to 624; moved to 144 it ends at 592.
        EXPECT_EQ(window.sharedGeom.h, 448);
        EXPECT_EQ(window.sharedGeom.w, 528) << "as wide as the list";
        EXPECT_EQ(window.place.y, 144) << "moved up to stay on the screen";
        ASSERT_TRUE(window.HasScrollBar()) << "7 entries";
        // With seven entries the last page starts at row 2, so five rows are visible. Page down
        // reaches it, line up goes back to 1, and of the two line-down events the first returns to
        // 2 and the second must do nothing.
        InputEvent down = Command(kScrollPageDown);
        window.OnNotify(down);
        EXPECT_EQ(window.FirstRow(), 2u);
        InputEvent up = Command(kScrollLineUp);
        window.OnNotify(up);
        EXPECT_EQ(window.FirstRow(), 1u);
        InputEvent down1 = Command(kScrollLineDown);
        window.OnNotify(down1);
        window.OnNotify(down1);
        EXPECT_EQ(window.FirstRow(), 2u) << "not past the last page";
        // Copied before the list is closed, because the presented picture changes with the next
        // paint. The golden is checked on the second pass only; the first pass is tied to it by
        // the pixel comparison after the loop.
        pictures[withHeap] = platform_->window.presented;
        if (withHeap == 1) test_support::ExpectPresentedMatchesGolden("betting_list");
        window.ToggleList();
        EXPECT_EQ(window.sharedGeom.h, 256);
        EXPECT_EQ(window.sharedGeom.w, 520) << "as wide as the sheet and its buttons";
        EXPECT_EQ(window.place.y, 176) << "back where it stood";
        EXPECT_FALSE(window.HasScrollBar());
        window.Hide();
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    size_t differing = 0, first = 0;
    // Counts the differing pixels and keeps the first one, which the message turns into x and y by
    // the 800-pixel row width.
    for (size_t i = 0; i < pictures[0].size(); ++i)
        if (pictures[0][i] != pictures[1][i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at (" << first % 800 << ", " << first / 800 << ")";
}

TEST_F(BettingWindows, MarkedSheetsLookLikeMarkSheets) {
    // Sixteen runners are asked for so that the marks used below, up to number 11, exist in the
    // field.
    SetUpRace(250000, 16);
    BetTicketWindow window;
    window.Show();
    struct Sheet {
        uint32_t sheet;
        std::vector<uint32_t> clicks;
        const char* golden;
    };
    const uint32_t N = kNormalSheet, B = kBoxSheet, W = kWheelSheet;
    const Sheet sheets[] = {
        {N, {TypeBox(N, kBetQuinella), Number(N, 2), Number(N, 11), Stake(N, 3), Stake(N, 20)}, "betting_normal_sheet"},
        {B, {TypeBox(B, kBetBracketQuinella), Number(B, 1), Number(B, 3), Number(B, 5), Stake(B, 4)}, "betting_box_sheet"},
        {W,
         {TypeBox(W, kBetBracketQuinella), Number(W, 8), GetBetSheet(W).allPartners, Stake(W, 30), Stake(W, 5),
          GetBetSheet(W).unitTen},
         "betting_wheel_sheet"},
    };
    for (const Sheet& s : sheets) {
        // One window serves all three sheets: resetting its ticket switches the sheet. The clicks
        // go straight to the ticket and not through the window's events, so Paint has to be called
        // before the picture is compared.
        window.ticket.Reset(s.sheet);
        for (uint32_t b : s.clicks) ASSERT_EQ(window.ticket.Click(b), kBoxMarked) << s.golden << " box " << b;
        window.Paint();
        test_support::ExpectPresentedMatchesGolden(s.golden);
    }
    window.Hide();
}

// ---- The running-style orders window ------------------------------------------------------------------

TEST(StyleOrdersLayout, FitBarAndRows) {
    uint32_t counts[kStyleCount] = {2, 5, 3, 2};
    StyleBarSegment bar[kStyleCount];
    LayOutStyleBar(counts, 12, bar);
    // With 12 runners each takes 24 pixels, starting at 88: 88 + 2 * 24 = 136, 136 + 5 * 24 = 256,
    // 256 + 3 * 24 = 328. A label starts 8 pixels left of its segment's middle: for the second
    // style, 136 + 60 - 8 = 188.
    const int32_t xs[kStyleCount] = {88, 136, 256, 328}, labels[kStyleCount] = {104, 188, 284, 344};
    for (uint32_t s = 0; s < kStyleCount; ++s) {
        EXPECT_EQ(bar[s].x, xs[s]) << s;
        EXPECT_EQ(bar[s].labelX, labels[s]) << s;
        EXPECT_TRUE(bar[s].shown);
    }
    // The total passed next falls to 7 along with the count, since it has to equal the sum of the
    // counts, 2 + 0 + 3 + 2.
    counts[1] = 0;
    LayOutStyleBar(counts, 7, bar);
    EXPECT_FALSE(bar[1].shown);
    EXPECT_EQ(bar[2].x, bar[1].x) << "an empty style takes no room";
    // A refused set-up with no runners: nothing to draw, no division.
    LayOutStyleBar(counts, 0, bar);
    for (const StyleBarSegment& s : bar) EXPECT_FALSE(s.shown);

    // Rows start at 40 and repeat every 24 pixels, with both ends of the 17-pixel band counted, 40
    // to 56 and 64 to 80. At 88 a third row would start, but only two are asked for, so the answer
    // is -1.
    const std::pair<int32_t, int32_t> rows[] = {{39, -1}, {40, 0}, {56, 0}, {57, -1}, {64, 1}, {80, 1}, {88, -1}, {100, -1}};
    for (const auto& [y, row] : rows) EXPECT_EQ(StyleOrdersRowAt(y, 2), row) << y;
    // Four buttons of 16 pixels stand side by side from 192 to 255, without gaps.
    const std::pair<int32_t, int32_t> buttons[] = {{191, -1}, {192, 0}, {207, 0}, {208, 1}, {255, 3}, {256, -1}};
    for (const auto& [x, style] : buttons) EXPECT_EQ(StyleButtonAt(x), style) << x;
}

class StyleOrders : public BettingWindows {
protected:
    // The first two runners of the field are the player's, ridden by jockeys 0 and 1.
    void SetUpTwoRunners() {
        SetUpRace(250000, 12);
        // Ownership is written for the whole field, not just the first two, so no other runner can
        // add a row to the window.
        for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) g_RaceRunners[i].SetPlayerOwned(i < 2 ? 1 : 0);
        g_RunnerJockeys[0] = 0;
        g_RunnerJockeys[1] = 1;
        SetJockeyFrontSkill(0, 200);
        SetJockeyStalkSkill(0, 200);
        SetJockeyDeepCloseSkill(0, 0);
        const uint8_t styles[12] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3};
        // A field larger than the table gives its further runners style 1, which keeps the index
        // within the 12 entries.
        for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) g_UsualStyles[i] = i < 12 ? styles[i] : 1;
    }
};

TEST_F(StyleOrders, OkStoresAndCancelKeeps) {
    SetUpTwoRunners();
    // The skill for the style picks the picture: 200 gives 1167 and 0 gives 1170. A jockey id past
    // the last one also gets 1170.
    EXPECT_EQ(JockeyFitPicture(0, 0), 1167);
    EXPECT_EQ(JockeyFitPicture(0, 1), 1167);
    EXPECT_EQ(JockeyFitPicture(0, 3), 1170);
    EXPECT_EQ(JockeyFitPicture(kJockeyCount, 0), 1170);

    // Cancel runs first because it leaves the stored style at 0. In the other order OK would have
    // stored 3 and the cancel pass would start from the wrong value.
    for (bool ok : {false, true}) {
        StyleOrdersWindow window;
        window.Show();
        ASSERT_EQ(window.RowCount(), 2u);
        // Centred on the screen: 192 + 416 + 192 = 800 and 216 + 168 + 216 = 600.
        EXPECT_EQ(window.place.x, 192);
        EXPECT_EQ(window.place.y, 216);
        EXPECT_EQ(window.sharedGeom.w, 416);
        EXPECT_EQ(window.sharedGeom.h, 168);
        // A click on the second row's deep-closer button.
        InputEvent click = Command(kStyleOrdersWindowId, Point{192 + 3 * 16 + 4, 64 + 8});
        // The point is relative to the window, not the screen. Its 192 is the left edge of the
        // first button and only happens to equal the window's own x. So x = 244 falls on button 3
        // and y = 72 on row 1.
        window.OnNotify(click);
        EXPECT_EQ(window.WorkingStyle(1), 3);
        EXPECT_EQ(g_UsualStyles[1], 0) << "not before OK";
        // Both globals are given values that neither ending produces, so a result left over from
        // before cannot pass the check. OK answers through the result 8, cancel through the end
        // flag.
        g_ModalResult = -1;
        g_ModalEndFlag = 0;
        InputEvent end = Command(ok ? kStyleOrdersOk : kStyleOrdersCancel);
        window.OnNotify(end);
        EXPECT_EQ(g_UsualStyles[1], ok ? 3 : 0);
        EXPECT_EQ(g_UsualStyles[0], 0);
        EXPECT_EQ(g_UsualStyles[2], 1) << "other runners keep theirs";
        EXPECT_TRUE(ok ? g_ModalResult == 8 : g_ModalEndFlag == 1);
        g_ModalResult = -1;
        g_ModalEndFlag = 0;
        window.Hide();
    }
}

TEST_F(StyleOrders, TheExplanationIsOfferedOnce) {
    SetUpTwoRunners();
    // Clears the event flag that records the explanation as given; without this the window would
    // open without asking.
    EventManager::SetHappened(10, 4, 0);
    // He does not know the window; after one round he asks again, then he has understood.
    script_.answers = {false, false, true};
    bool pictured = false;
    script_.onTalk = [&](const test_support::TalkRecord& r) {
        // The round is told twice, so message 15006 comes up twice; the picture is taken at the
        // first only.
        if (r.message != 15006 || pictured) return;
        pictured = true;
        test_support::ExpectPresentedMatchesGolden("style_orders_explained");
    };
    // The cancel button, on the screen.
    ClickEvery(192 + 336 + 32, 216 + 124 + 16, 2000, 1000, 1);
    RunStyleOrdersWindow();
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(EventManager::IsHappened(10, 4));
    std::string round = "say 15003\nsay 15004\nsay 15005\nsay 15006\nsay 15007\nsay 15008\n";
    EXPECT_EQ(script_.Transcript(),
              "open secretary 0\nask 15002 → no\n" + round + "ask 15009 → no\n" + round + "ask 15009 → yes\nclose\n");
    // Empties the transcript, so the second visit is judged alone. It has to stay silent, as the
    // flag is now set.
    script_.Forget();
    ClickEvery(192 + 336 + 32, 216 + 124 + 16, 2000, 1000, 1);
    RunStyleOrdersWindow();
    EXPECT_EQ(script_.Transcript(), "");

    // Knowing the window already sets the flag too.
    EventManager::SetHappened(10, 4, 0);
    script_.answers = {true};
    ClickEvery(192 + 336 + 32, 216 + 124 + 16, 2000, 1000, 1);
    RunStyleOrdersWindow();
    EXPECT_TRUE(EventManager::IsHappened(10, 4));
    EXPECT_EQ(script_.Count("ask 15002"), 1u);
    EXPECT_EQ(script_.Count("say"), 0u);
}

}  // namespace
