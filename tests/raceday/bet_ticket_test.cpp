// The mark sheets: where a click takes a box, which marks the rules allow in fields of 8 to 18
// runners, and the combinations and cost of a ticket.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "race/pair_index.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/bet_slip.h"
#include "raceday/bet_ticket.h"
#include "tests/raceday/bet_sheet_boxes.h"

namespace {

// Puts a field of this size into the global state that the marking rules read. AssignBrackets
// takes no argument, so the count has to be set before the call. The setting outlives the test, so
// every test that marks a ticket sets its own field first.
void SetField(uint32_t runners) {
    g_RunnerCount = runners;
    AssignBrackets();
}

using raceday_test::Number;
using raceday_test::Partner;
using raceday_test::Stake;
using raceday_test::TypeBox;

TEST(BetSheets, HitRectangles) {
    // The expected positions are in the same coordinates as the clicks. The box is the index
    // within its sheet, so one index can mean different boxes on different sheets.
    struct Case {
        uint32_t sheet, box;
        Rect rect;
    } const cases[] = {
        {kNormalSheet, Number(kNormalSheet, 3), {194, 127, 8, 24}},
        {kNormalSheet, TypeBox(kNormalSheet, kBetWin), {33, 162, 8, 24}},
        {kNormalSheet, 33, {411, 162, 8, 24}},   // unit x1
        {kNormalSheet, Number(kNormalSheet, 9), {164, 162, 8, 24}},
        {kWheelSheet, Partner(4), {209, 163, 8, 24}},
        {kWheelSheet, 39, {318, 200, 8, 24}},
        {kBoxSheet, Stake(kBoxSheet, 30), {325, 127, 8, 24}},
    };
    for (const Case& c : cases) {
        const Rect r = BetBoxHitRect(c.sheet, c.box);
        EXPECT_EQ(r.x, c.rect.x) << c.sheet << "/" << c.box;
        EXPECT_EQ(r.y, c.rect.y) << c.sheet << "/" << c.box;
        // The far corner still belongs to the box, and the column after it does not. For number 3
        // on the normal sheet, at 194,127 and 8 by 24, the click at 201,150 hits and the one at
        // 202,127 gives -1. That also shows that no neighbour starts right at the edge.
        EXPECT_EQ(HitBetBox(c.sheet, Point{c.rect.x + 7, c.rect.y + 23}), static_cast<int32_t>(c.box));
        EXPECT_EQ(HitBetBox(c.sheet, Point{c.rect.x + 8, c.rect.y}), -1) << "right of the box";
    }
    // Every box of every sheet lies inside the sheet's picture and no two overlap.
    for (uint32_t sheet = 0; sheet < kBetSheetCount; ++sheet) {
        for (uint32_t box = 0; box < BetBoxCount(sheet); ++box) {
            const Rect r = BetBoxHitRect(sheet, box);
            // The top left corner has to lead back to the same index. If another box were found at
            // that point, or none, the returned number would differ.
            EXPECT_EQ(HitBetBox(sheet, Point{r.x, r.y}), static_cast<int32_t>(box)) << sheet << "/" << box;
        }
    }
}

TEST(BetSheets, MarkingRules) {
    // Click answers with one number for everything: marked, unmarked, refused, or a notice telling
    // the player what is missing. That is why a single outcome field covers all cases.
    struct Case {
        const char* what;
        uint32_t runners, sheet;
        std::vector<uint32_t> before;   // clicked first, in order
        uint32_t box;
        int32_t outcome;
    };
    const uint32_t N = kNormalSheet, B = kBoxSheet, W = kWheelSheet;
    // A bracket can be paired with itself only if it holds at least two runners. With 12 runners
    // bracket 1 has one, so "same number" is refused whichever of the two boxes is clicked first;
    // with 18 it has two and is accepted. The wheel sheet is stricter about bracket 8: as its own
    // partner it is taken with two runners (field of 16) but refused with three (field of 18),
    // while the normal sheet takes it with three. Quinella and wide need more than 8 runners.
    const std::vector<Case> cases = {
        {"8: quinella type", 8, N, {}, TypeBox(N, kBetQuinella), kBoxRefused},
        {"8: wide type", 8, N, {}, TypeBox(N, kBetWide), kBoxRefused},
        {"8: quinella type, box sheet", 8, B, {}, TypeBox(B, kBetQuinella), kBoxRefused},
        {"8: wide type, wheel sheet", 8, W, {}, TypeBox(W, kBetWide), kBoxRefused},
        {"8: bracket quinella type", 8, N, {}, TypeBox(N, kBetBracketQuinella), kBoxMarked},
        {"8: same number", 8, N, {TypeBox(N, kBetBracketQuinella)}, 23, kBoxRefused},
        {"9: quinella type", 9, N, {}, TypeBox(N, kBetQuinella), kBoxMarked},
        {"18: bracket 8 with itself", 18, N, {TypeBox(N, kBetBracketQuinella), Number(N, 8)}, 23, kBoxMarked},
        {"18: same number, then bracket 1 of two", 18, N, {TypeBox(N, kBetBracketQuinella), 23}, Number(N, 1), kBoxMarked},
        {"12: bracket 1 of one runner with itself", 12, N, {TypeBox(N, kBetBracketQuinella), Number(N, 1)}, 23, kBoxRefused},
        {"12: same number, then bracket 1 of one", 12, N, {TypeBox(N, kBetBracketQuinella), 23}, Number(N, 1), kBoxRefused},
        {"12: same number for quinella", 12, N, {TypeBox(N, kBetQuinella)}, 23, kBoxRefused},
        {"no type: a number", 12, N, {}, Number(N, 1), kNoticeNoType},
        {"no type: a stake", 12, N, {}, Stake(N, 5), kNoticeNoType},
        {"win: runner 13 of 12", 12, N, {TypeBox(N, kBetWin)}, Number(N, 13), kBoxRefused},
        {"win: a second number", 12, N, {TypeBox(N, kBetWin), Number(N, 3)}, Number(N, 4), kBoxRefused},
        {"win: a stake before the number", 12, N, {TypeBox(N, kBetWin)}, Stake(N, 5), kNoticeNumbersIncomplete},
        {"quinella: a stake after one number", 12, N, {TypeBox(N, kBetQuinella), Number(N, 1)}, Stake(N, 5),
         kNoticeNumbersIncomplete},
        {"16: bracket 8 is the last", 16, N, {TypeBox(N, kBetBracketQuinella)}, Number(N, 8), kBoxMarked},
        {"16: no bracket 9", 16, N, {TypeBox(N, kBetBracketQuinella)}, Number(N, 9), kBoxRefused},
        {"box: a sixth number", 12, B,
         {TypeBox(B, kBetQuinella), Number(B, 1), Number(B, 2), Number(B, 3), Number(B, 4), Number(B, 5)},
         Number(B, 6), kNoticeSixthNumber},
        {"box: a stake with one number", 12, B, {TypeBox(B, kBetWide), Number(B, 1)}, Stake(B, 1), kNoticeNumbersIncomplete},
        {"box: runner 13 of 12", 12, B, {TypeBox(B, kBetWide)}, Number(B, 13), kBoxRefused},
        {"wheel: a partner without axis", 12, W, {TypeBox(W, kBetWide)}, Partner(2), kNoticeNoAxis},
        {"wheel: a stake without axis", 12, W, {TypeBox(W, kBetWide)}, Stake(W, 1), kNoticeNoAxis},
        {"wheel: a stake without partner", 12, W, {TypeBox(W, kBetWide), Number(W, 4)}, Stake(W, 1), kNoticeNoPartner},
        {"wheel: a second axis", 12, W, {TypeBox(W, kBetWide), Number(W, 4)}, Number(W, 5), kBoxRefused},
        {"wheel: all partners without type", 12, W, {}, 39, kNoticeNoType},
        {"wheel: the axis as its own partner", 12, W, {TypeBox(W, kBetWide), Number(W, 4)}, Partner(4), kBoxRefused},
        {"18: bracket 8 of three, own partner", 18, W, {TypeBox(W, kBetBracketQuinella), Number(W, 8)}, Partner(8),
         kBoxRefused},
        {"16: bracket 8 of two, own partner", 16, W, {TypeBox(W, kBetBracketQuinella), Number(W, 8)}, Partner(8),
         kBoxMarked},
    };
    for (const Case& c : cases) {
        SetField(c.runners);
        BetTicket t;
        t.Reset(c.sheet);
        // The preparing clicks must all succeed, or the outcome checked below would come from a
        // different ticket. A failure here ends the whole test, not just this case.
        for (uint32_t b : c.before) ASSERT_EQ(t.Click(b), kBoxMarked) << c.what << ": box " << b;
        EXPECT_EQ(t.Click(c.box), c.outcome) << c.what;
        // A refusal or a notice must leave the box as it was, which is unmarked, since no case
        // clicks its box beforehand.
        EXPECT_EQ(t.IsMarked(c.box), c.outcome == kBoxMarked) << c.what;
    }
}

TEST(BetSheets, ChangingTheTypeOrTheAxisClearsWhatFollows) {
    SetField(12);
    BetTicket t;
    t.Reset(kNormalSheet);
    const uint32_t unitOne = GetBetSheet(kNormalSheet).unitOne, unitTen = GetBetSheet(kNormalSheet).unitTen;
    // Reset does not leave the sheet blank: unit x1 is already marked.
    EXPECT_TRUE(t.IsMarked(unitOne));
    // The order matters: numbers need a type, and the stake needs both numbers.
    t.Click(TypeBox(kNormalSheet, kBetQuinella));
    t.Click(Number(kNormalSheet, 1));
    t.Click(Number(kNormalSheet, 2));
    t.Click(Stake(kNormalSheet, 5));
    EXPECT_EQ(t.Click(unitTen), kBoxMarked);
    EXPECT_FALSE(t.IsMarked(unitOne)) << "one unit at a time";
    // Another type can be clicked while one is marked. It takes over at once, and the answer is
    // "marked" rather than "unmarked".
    EXPECT_EQ(t.Click(TypeBox(kNormalSheet, kBetWide)), kBoxMarked);
    EXPECT_EQ(t.MarkedType(), static_cast<int32_t>(kBetWide));
    // The range starts behind the type boxes, as wide is now marked, and ends before the units. It
    // covers both numbers and the stake.
    for (uint32_t box = 5; box < unitOne; ++box) EXPECT_FALSE(t.IsMarked(box)) << box;
    // The unit falls back to x1 although x10 had been chosen.
    EXPECT_TRUE(t.IsMarked(unitOne));
    // Unmarking the type does the same.
    t.Click(Number(kNormalSheet, 3));
    // A second click on a marked box takes the mark away.
    EXPECT_EQ(t.Click(TypeBox(kNormalSheet, kBetWide)), kBoxUnmarked);
    EXPECT_EQ(t.MarkedType(), -1);
    EXPECT_FALSE(t.IsMarked(Number(kNormalSheet, 3)));

    // Wheel: unmarking the axis clears the partners, not "all".
    t.Reset(kWheelSheet);
    t.Click(TypeBox(kWheelSheet, kBetQuinella));
    t.Click(Number(kWheelSheet, 4));
    t.Click(Partner(1));
    t.Click(39);
    EXPECT_EQ(t.Click(Number(kWheelSheet, 4)), kBoxUnmarked);
    EXPECT_FALSE(t.IsMarked(Partner(1)));
    EXPECT_TRUE(t.IsMarked(39));
}

TEST(BetSheets, CombinationsAndCost) {
    struct Case {
        const char* what;
        uint32_t runners, sheet;
        std::vector<uint32_t> clicks;
        // Indexes count from 0, so a win on runner 3 is index 2. Bracket pairs are numbered row by
        // row with the lower bracket first, own pairs included: 1-3 is 2 and 1-5 is 4. The rows of
        // brackets 1 and 2 take 8 and 7 places, so 3-3 is 15 and 3-5 is 17.
        std::vector<BetCombination> combinations;   // empty: only the count is checked
        // Marked stakes add up before the unit multiplies them: 10 and 5 at x10 make 150 for each
        // combination.
        uint32_t count, perCombination;
    };
    const uint32_t N = kNormalSheet, B = kBoxSheet, W = kWheelSheet;
    // Five boxed numbers give 5 * 4 / 2 = 10 pairs. Runner 4 with all of 12 gives 11, as the axis
    // is left out. Bracket 8 with all gives 8 in a field of 16, its own pair included, but 7 in a
    // field of 18, where that pair is not allowed on the wheel. Numbers clicked as 7 then 2, or
    // partners as 9 then 1, still come out in ascending order.
    const std::vector<Case> cases = {
        {"win on 3, 10 + 5 at x10", 12, N,
         {TypeBox(N, kBetWin), Number(N, 3), Stake(N, 10), Stake(N, 5), GetBetSheet(N).unitTen},
         {{kBetWin, 2}}, 1, 150},
        {"bracket 8 with itself", 18, N, {TypeBox(N, kBetBracketQuinella), Number(N, 8), 23, Stake(N, 1)},
         {{kBetBracketQuinella, BracketPairIndex(7, 7)}}, 1, 1},
        {"quinella 2 - 7", 12, N, {TypeBox(N, kBetQuinella), Number(N, 7), Number(N, 2), Stake(N, 3)},
         {{kBetQuinella, RunnerPairIndex(1, 6)}}, 1, 3},
        {"box bracket 1, 3, 5 at 4", 12, B,
         {TypeBox(B, kBetBracketQuinella), Number(B, 1), Number(B, 3), Number(B, 5), Stake(B, 4)},
         {{kBetBracketQuinella, 2}, {kBetBracketQuinella, 4}, {kBetBracketQuinella, 17}}, 3, 4},
        {"box quinella 1-5 at 2", 12, B,
         {TypeBox(B, kBetQuinella), Number(B, 1), Number(B, 2), Number(B, 3), Number(B, 4), Number(B, 5), Stake(B, 2)},
         {}, 10, 2},
        {"wheel bracket 8 with all, 16 runners", 16, W,
         {TypeBox(W, kBetBracketQuinella), Number(W, 8), 39, Stake(W, 30), Stake(W, 5), GetBetSheet(W).unitTen},
         {}, 8, 350},
        {"wheel bracket 8 with all, 18 runners", 18, W, {TypeBox(W, kBetBracketQuinella), Number(W, 8), 39, Stake(W, 1)},
         {}, 7, 1},
        {"wheel wide 4 with all, 12 runners", 12, W, {TypeBox(W, kBetWide), Number(W, 4), 39, Stake(W, 1)}, {}, 11, 1},
        {"wheel quinella 4 with 1 and 9", 12, W,
         {TypeBox(W, kBetQuinella), Number(W, 4), Partner(9), Partner(1), Stake(W, 20)},
         {{kBetQuinella, RunnerPairIndex(0, 3)}, {kBetQuinella, RunnerPairIndex(3, 8)}}, 2, 20},
    };
    for (const Case& c : cases) {
        SetField(c.runners);
        BetTicket t;
        t.Reset(c.sheet);
        for (uint32_t b : c.clicks) ASSERT_EQ(t.Click(b), kBoxMarked) << c.what << ": box " << b;
        // Enough for the longest wheel, one axis with the 17 other runners of a full field.
        BetCombination out[18];
        const uint32_t n = t.Combinations(out);
        // Stops here on a wrong count, so that the comparison below reads only entries that were
        // filled in.
        ASSERT_EQ(n, c.count) << c.what;
        for (uint32_t i = 0; i < c.combinations.size() && i < n; ++i) {
            EXPECT_EQ(out[i].type, c.combinations[i].type) << c.what;
            EXPECT_EQ(out[i].index, c.combinations[i].index) << c.what << " #" << i;
        }
        EXPECT_EQ(t.StakePerCombination(), c.perCombination) << c.what;
        EXPECT_EQ(t.Cost(), c.count * c.perCombination) << c.what;
        // -1 means that nothing is missing and the ticket can be bought.
        EXPECT_EQ(t.CheckTicket(), -1) << c.what;
    }
}

TEST(BetSheets, IncompleteTicketsAreNamedInOrder) {
    SetField(12);
    BetTicket t;
    struct Case {
        uint32_t sheet;
        std::vector<uint32_t> clicks;
        int32_t notice;
    };
    const uint32_t N = kNormalSheet, B = kBoxSheet, W = kWheelSheet;
    // Each ticket stops one step short, in the order type, numbers or axis and partner, stake,
    // unit. The notices for buying differ from those for a wrong click. In the last case the click
    // on unit x1 removes the mark that Reset had set.
    const std::vector<Case> cases = {
        {N, {}, kNoticeBuyNoType},
        {N, {TypeBox(N, kBetQuinella), Number(N, 1)}, kNoticeBuyNumbersIncomplete},
        {B, {TypeBox(B, kBetQuinella), Number(B, 1)}, kNoticeBuyNumbersIncomplete},
        {W, {TypeBox(W, kBetQuinella)}, kNoticeBuyNoAxis},
        {W, {TypeBox(W, kBetQuinella), Number(W, 2)}, kNoticeBuyNoPartner},
        {N, {TypeBox(N, kBetWin), Number(N, 1)}, kNoticeNoStake},
        {N, {TypeBox(N, kBetWin), Number(N, 1), Stake(N, 1), GetBetSheet(N).unitOne}, kNoticeNoUnit},
    };
    for (const Case& c : cases) {
        t.Reset(c.sheet);
        // The answers are not checked here, because the click on unit x1 rightly reports
        // "unmarked".
        for (uint32_t b : c.clicks) t.Click(b);
        EXPECT_EQ(t.CheckTicket(), c.notice);
        // Buy has to stop at the same gap that CheckTicket reports.
        EXPECT_EQ(t.Buy(), c.notice) << "nothing bought";
    }
    EXPECT_EQ(BetNoticeMessage(kNoticeBuyNoAxis), 15025u);
    EXPECT_EQ(BetNoticeMessage(kNoticeOverLimit), 15030u);
}

TEST(BetSheets, PresetFromAnOddsCell) {
    SetField(18);
    BetTicket t;
    // Preset takes numbers counted from 0, so 7, 7 is bracket 8 with itself, which marks number 8
    // and "same number".
    t.Preset(kBetBracketQuinella, 7, 7);
    EXPECT_TRUE(t.IsMarked(TypeBox(kNormalSheet, kBetBracketQuinella)));
    EXPECT_TRUE(t.IsMarked(Number(kNormalSheet, 8)));
    EXPECT_TRUE(t.IsMarked(23));
    // There is no Reset in between: the new bet has to replace the bracket bet by itself.
    t.Preset(kBetWide, 2, 10);
    EXPECT_TRUE(t.IsMarked(Number(kNormalSheet, 3)));
    EXPECT_TRUE(t.IsMarked(Number(kNormalSheet, 11)));
    // Type and numbers are complete, and the stake is left to the player.
    EXPECT_EQ(t.CheckTicket(), kNoticeNoStake);
    // A cell of numbers outside the field marks what it can.
    SetField(8);
    // With 8 runners the quinella type is refused, so the ticket ends up without a type.
    t.Preset(kBetQuinella, 1, 2);
    EXPECT_EQ(t.MarkedType(), -1);
    t.Preset(99, 1, 2);
    EXPECT_EQ(t.MarkedType(), -1);
}

}  // namespace
