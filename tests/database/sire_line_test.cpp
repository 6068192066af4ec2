// Sire lines and the tree grid: names kept inside their fields, prize counters, share rounding
// and the grid's bounds.
#include <cstring>

#include <gtest/gtest.h>

#include "database/storage/kana_code.h"
#include "database/entities/sire_line.h"
#include "database/rules/sire_line_shares.h"
#include "tests/database/breeding_fixture.h"

namespace {

using breeding_test::BreedingWorld;

class SireLines : public BreedingWorld {};

TEST_F(SireLines, NamesStayInsideTheirFields) {
    EXPECT_STREQ(GetSireLineName(100), "－－－－－－－－－");
    EXPECT_STREQ(GetSireLineName(4), "");
    EXPECT_TRUE(IsSireLineFree(4));
    EXPECT_TRUE(SetSireLineName(4, "アイウエオカキクケコサシスセ"));   // 14 kana
    EXPECT_STREQ(GetSireLineName(4), "アイウエオカキクケコサシスセ");
    const uint32_t prizeBefore = GetSireLinePrize(4, 0);
    // One more would run into the prize counters: refused, the old name stays.
    EXPECT_FALSE(SetSireLineName(4, "アイウエオカキクケコサシスセソ"));
    EXPECT_STREQ(GetSireLineName(4), "アイウエオカキクケコサシスセ");
    EXPECT_EQ(GetSireLinePrize(4, 0), prizeBefore);
    EXPECT_EQ(FindFreeSireLine(), 0u);

    ClearSireTreeCell(3, 10, 2);
    SetSireTreeCellIcon(3, 10, 2, 3);
    SetSireTreeCellLink(3, 10, 2, 5);
    EXPECT_TRUE(SetSireTreeCellName(3, 10, 2, "アイウエオカキクケコサシスセソタチツ"));   // 18
    EXPECT_FALSE(SetSireTreeCellName(3, 10, 2, "アイウエオカキクケコサシスセソタチツテ"));   // 19
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(GetSireTreeCellChecked(3, 10, 2))), 18u);
    // The chart's text buffers take 28 bytes: fourteen kana of a longer name are shown.
    EXPECT_STREQ(GetSireTreeCellName(3, 10, 2), "アイウエオカキクケコサシスセ");
    EXPECT_EQ(GetSireTreeCellIcon(3, 10, 2), 3u);
    EXPECT_EQ(GetSireTreeCellLink(3, 10, 2), 5u);
    SetSireTreeCellLink(3, 10, 2, 6);
    EXPECT_EQ(GetSireTreeCellLink(3, 10, 2), 5u);
    EXPECT_TRUE(IsSireTreeCellEmpty(15, 0, 0));
    EXPECT_EQ(GetSireTreeCellIcon(0, 0, 12), 0u);
    EXPECT_FALSE(SetSireTreeCellName(0, 64, 0, "ア"));
    ClearSireTreeCell(3, 10, 2);
    EXPECT_TRUE(IsSireTreeCellEmpty(3, 10, 2));
}

TEST_F(SireLines, FlagsPairsAndPrizes) {
    ASSERT_TRUE(SetSireLineName(2, "ライン"));
    SetSireLineFlagA(2, 2);
    EXPECT_EQ(GetSireLineFlagA(2), 0u);
    LinkCompatibleSireLines(2, 99);
    EXPECT_TRUE(IsSireLinePairCompatible(2, 99));
    EXPECT_TRUE(IsSireLinePairCompatible(99, 2));
    EXPECT_FALSE(IsSireLinePairCompatible(2, 98));
    SetSireLinePairProven(2, 100, 1);
    EXPECT_FALSE(IsSireLinePairProven(2, 100));
    EXPECT_EQ(AddSireLinePrize(5, 0, 100), 0u);   // a free line
    EXPECT_EQ(AddSireLinePrize(2, 1, 100), 100u);
    EXPECT_EQ(AddSireLinePrize(2, 1, 0xFFFFFFF0u), 0xFFFFFFFFu);
    EXPECT_EQ(AddSireLinePrize(2, 3, 1), 0u);
    EXPECT_EQ(SumSireLinePrizes(1), 0xFFFFFFFFu);
    ClearAllSireLinePrizes();
    EXPECT_EQ(GetSireLinePrize(2, 1), 0u);
}

TEST_F(SireLines, SharesRoundTheirLastDigit) {
    EXPECT_EQ(RoundPerMilleToPercent(445), 45u);
    EXPECT_EQ(RoundPerMilleToPercent(444), 44u);
    ASSERT_TRUE(SetSireLineName(1, "ライン"));
    // Nothing in a region: every share is 0.
    EXPECT_EQ(ComputeSireLineShareNow(1, 0), 0u);
    RefreshSireLineShares();
    EXPECT_EQ(GetSireLineShare(0, 1), 0u);
    EXPECT_EQ(GetRegionStallionCount(0), 0u);
    // Prize money alone: the line holds the whole region.
    SetSireLinePrize(1, 0, 500);
    ASSERT_TRUE(SetSireLineName(2, "ライン"));
    SetSireLinePrize(2, 0, 1500);
    EXPECT_EQ(ComputeSireLineShareNow(1, 0), 25u);
    RefreshSireLineShares();
    EXPECT_EQ(GetSireLineSharePerMille(0, 1), 250u);
    EXPECT_EQ(GetSireLineShare(0, 2), 75u);
    ClearSireLineShares();
    EXPECT_EQ(GetSireLineShare(0, 2), 0u);
}

}  // namespace
