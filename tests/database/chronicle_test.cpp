// The chronicle as the game database writes to it: dated entries, a full chronicle dropping its
// oldest entry, the one-time flags and the owners' marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/storage/record_bytes.h"
#include "tests/support/test_support.h"

namespace {

// Checks the chronicle through its stored bytes as well as its accessors. Appending takes the year
// and month from the calendar counters, so the fixture loads a zeroed game state first, then
// allocates the chronicle before resetting it. Entries, one-time flags and owner marks share that
// one allocation, which is freed after each test.
class Chronicle : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::FreshPlatform();
        LoadGameState(std::vector<uint8_t>(kGameStateBytes, 0).data());
        AllocChronicle();
        ResetChronicle();
    }
    void TearDown() override { FreeChronicle(); }
};

TEST_F(Chronicle, EntriesCarryTheDateTextAndCategory) {
    SetYearCounter(1234);
    SetPeriodCounter(3);   // week 12: March
    AppendChronicleEntry("abc", 5);
    ASSERT_EQ(CountChronicleEntries(), 1u);
    const uint8_t* e = GetChronicleEntry(0);
    EXPECT_EQ(ChronicleEntry::GetYear(e), 234u);
    EXPECT_EQ(ChronicleEntry::GetMonth(e), 2u);
    // The year takes the low ten bits, as 1234 - 1000 = 234, and the month starts at bit 10.
    EXPECT_EQ(ReadU16(e), 234u | (2u << 10) | 0x4000u);
    EXPECT_STREQ(ChronicleEntry::GetText(e), "abc");
    EXPECT_EQ(ChronicleEntry::GetCategory(e), 5u);
    EXPECT_TRUE(ChronicleEntry::IsUsed(e));
    // Index 800 is one past the last entry and falls back to entry 0.
    EXPECT_EQ(GetChronicleEntry(800), GetChronicleEntry(0));
    EXPECT_EQ(GetEarningsRecord(), 102400u);
}

TEST_F(Chronicle, LongTextsAreDroppedAndAFullChronicleForgetsItsOldest) {
    AppendChronicleEntry(std::string(67, 'x').c_str(), 0);
    EXPECT_EQ(CountChronicleEntries(), 0u);
    AppendChronicleEntry(std::string(66, 'y').c_str(), 0);
    EXPECT_EQ(CountChronicleEntries(), 1u);
    for (int i = 1; i < 800; ++i) AppendChronicleEntry(std::to_string(i).c_str(), 1);
    EXPECT_EQ(CountChronicleEntries(), 800u);
    // The length must be checked before room is made; otherwise this rejected text would still
    // cost the oldest entry.
    AppendChronicleEntry(std::string(67, 'z').c_str(), 0);   // still dropped when full
    EXPECT_EQ(std::string(ChronicleEntry::GetText(GetChronicleEntry(0))), std::string(66, 'y'));
    AppendChronicleEntry("newest", 2);
    EXPECT_EQ(CountChronicleEntries(), 800u);
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(0)), "1");
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(799)), "newest");
}

TEST_F(Chronicle, FlagsAboveFifteenDoNotExist) {
    SetChronicleFlag(16);
    EXPECT_EQ(IsChronicleFlagSet(16), 0);
    SetChronicleFlag(15);
    EXPECT_EQ(IsChronicleFlagSet(15), 1);
    EXPECT_EQ(IsChronicleFlagSet(14), 0);
}

TEST_F(Chronicle, OwnerMarksAdvanceOneLevelAtATime) {
    NoteOwnerMilestone(5, "ownername");
    EXPECT_TRUE(IsOwnerChronicleMark1(5));
    EXPECT_FALSE(IsOwnerChronicleMark2(5));
    // Later calls raise the level but keep the name given first.
    NoteOwnerMilestone(5, "ignored");
    NoteOwnerMilestone(5, "ignored");
    EXPECT_TRUE(IsOwnerChronicleMark3(5));
    std::vector<uint8_t> block(kChronicleBytes);
    StoreChronicle(block.data());
    // The marks start at 56000, which is 800 entries of 70 bytes; owner 5's 20-byte record is then
    // at 56100.
    const uint8_t* mark = block.data() + 56000 + 5 * 20;
    EXPECT_EQ(ReadU16(mark), 5u);
    EXPECT_STREQ(reinterpret_cast<const char*>(mark + 2), "ownername");
    EXPECT_EQ(mark[19], 0x0F);

    NoteOwnerMilestone(48, "x");
    EXPECT_FALSE(IsOwnerMilestoneNoted(48, 1));
    ClearOwnerMilestones(5);
    EXPECT_FALSE(IsOwnerChronicleMark1(5));
    // Storing into the same buffer keeps the mark pointer valid; a cleared record has 238 in place
    // of its owner number.
    StoreChronicle(block.data());
    EXPECT_EQ(ReadU16(mark), 238u);
    EXPECT_EQ(mark[2], 0);
    EXPECT_EQ(mark[19], 0);
}

}  // namespace
