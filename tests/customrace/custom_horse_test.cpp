// The entrant tables, the custom jockey and the random opponents.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "customrace/custom_horse.h"
#include "customrace/horse_code.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "race/race_conditions.h"
#include "tests/race/sample_world.h"
#include "tools/horse_code_tables.h"

namespace {

// The world is set up first, then the table is cleared, so a test begins with no entrants and with
// the cleared values in its records.
class Entrants : public race_test::SampleWorld {
protected:
    void SetUp() override {
        race_test::SampleWorld::SetUp();
        ClearEntrantTable(table_);
    }
    EntrantTable table_{};
};

TEST_F(Entrants, AClearedTableResetsEveryRecordEvenBeyondTheCount) {
    // The loop dirties the whole array while the count is then set to 4, so a clear that stopped
    // at the count would leave old values behind and fail below.
    for (CustomHorse& h : table_.horses) h.gateChoice = 3, h.flags = 0x81, h.weight = 60, h.SetJockey(12);
    table_.count = 4;
    ClearEntrantTable(table_);
    EXPECT_EQ(table_.count, 0u);
    for (const CustomHorse& h : table_.horses) {
        EXPECT_EQ(h.gateChoice, kRandomGate);
        EXPECT_EQ(h.Jockey(), kCustomJockey);
        // Only the two mark bits are tested; the other flag bits are left open here.
        EXPECT_EQ(h.flags & (kEntrantPlayerMark | kEntrantRemoveMark), 0);
        EXPECT_EQ(h.weight, 0);
    }
}

TEST_F(Entrants, GameHorsesAreAddedWithTheirStandardWeightUntilTheTableIsFull) {
    for (uint32_t i = 0; i < kMaxEntrants; ++i) ASSERT_TRUE(AddEntrantFromGame(table_, 30 + i));
    // Horse 60 is outside the run of ids added above, so the refusal comes from the full table and
    // not from a repeated horse.
    EXPECT_FALSE(AddEntrantFromGame(table_, 60));
    EXPECT_EQ(table_.count, kMaxEntrants);
    EXPECT_GE(table_.horses[0].weight, 48);
    // The last argument is the record to leave out of the search: the name of record 5 is taken
    // when asked for record 0, but free when asked for record 5 itself.
    EXPECT_TRUE(IsEntrantNameTaken(table_, table_.horses[5].runner.GetName(), 0));
    EXPECT_FALSE(IsEntrantNameTaken(table_, table_.horses[5].runner.GetName(), 5));

    // Marked entrants go, the later ones move up.
    const std::string third = table_.horses[3].runner.GetName();
    // Two neighbours are marked on purpose. Removal has to close a gap of two, so the former
    // record 3 ends at index 1 and the order of the rest is kept.
    table_.horses[1].flags |= kEntrantRemoveMark;
    table_.horses[2].flags |= kEntrantRemoveMark;
    RemoveMarkedEntrants(table_);
    EXPECT_EQ(table_.count, kMaxEntrants - 2);
    EXPECT_EQ(third, table_.horses[1].runner.GetName());
}

TEST_F(Entrants, ARefusedCodeLeavesTheTableAsItWas) {
    // ASSERT_TRUE takes an expression, so the tables are filled in a lambda that is called on the
    // spot. They must be installed before the first encoding below.
    ASSERT_TRUE(InstallHorseCodeTables([] {
        HorseCodeTables t;
        std::memcpy(t.nameAlphabet, tools::HorseCodeNameAlphabet().data(), sizeof t.nameAlphabet);
        std::memcpy(t.codeAlphabet, tools::HorseCodeAlphabet().data(), sizeof t.codeAlphabet);
        std::memcpy(t.permutations, tools::HorseCodePermutations().data(), sizeof t.permutations);
        return t;
    }()));
    ASSERT_TRUE(AddEntrantFromGame(table_, 31));
    char code[kHorseCodeTextBytes + 1];
    EncodeHorsePassword(table_.horses[0], code);
    // The copy covers the whole table, so a failed add that wrote into the next free record
    // without raising the count would show too.
    const EntrantTable before = table_;
    std::string broken = code;
    // A symbol takes two bytes, so offset 40 is the first byte of symbol 20 counted from 0; its
    // second byte stays as it was.
    broken[40] = 'A';
    EXPECT_FALSE(AddEntrantFromPassword(table_, broken.c_str()));
    EXPECT_EQ(std::memcmp(&table_, &before, sizeof table_), 0);
    // The unbroken text is added to the same table afterwards and lands in record 1, which shows
    // that the refusal did not block later adds.
    ASSERT_TRUE(AddEntrantFromPassword(table_, code));
    EXPECT_STREQ(table_.horses[1].runner.GetName(), table_.horses[0].runner.GetName());
    EXPECT_EQ(table_.horses[1].weight, table_.horses[0].weight);
}

TEST_F(Entrants, TheCustomJockeyIsVersatileAndHisAffiliationHasNoName) {
    MakeDefaultCustomJockey();
    EXPECT_EQ(GetJockeyAffiliation(kCustomJockey), 22u);
    EXPECT_STREQ(GetJockeyGivenName(kCustomJockey), "万能君");
    EXPECT_STREQ(GetJockeyFamilyName(kCustomJockey), "");
    // Special skills are numbered from 1, so the loop runs from 1 to 12 and the number is printed
    // on a failure.
    for (uint32_t n = 1; n <= 12; ++n) EXPECT_TRUE(HasJockeySpecialSkill(kCustomJockey, n)) << n;
    EXPECT_EQ(GetJockeyFrontSkill(kCustomJockey), 200u);
    EXPECT_EQ(GetJockeyDeepCloseSkill(kCustomJockey), 200u);
    EXPECT_STREQ(GetStableLocationName(static_cast<int32_t>(GetJockeyAffiliation(kCustomJockey))), "");
}

TEST_F(Entrants, OpponentsFollowTheirNameAndTheRaceDistance) {
    g_RaceDistance = 3200;
    // Both records start zeroed, so the comparison of their raw bytes below is not upset by bytes
    // that the roll does not write.
    CustomHorse a{}, b{};
    a.runner.SetName("テイセイカゼ");
    b.runner.SetName("テイセイカゼ");
    RollRandomOpponent(a, 3, 0);
    // Moves the generator on between the two rolls. The records must still be equal, so the result
    // may not depend on the state the generator happens to be in.
    NextRandom();
    RollRandomOpponent(b, 3, 0);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // At a race distance of 3200 the best distance is 3000 with a margin of 600, so the race lies
    // 200 away from the best and well inside the margin.
    EXPECT_EQ(a.runner.GetBestDistance(), 3000);
    EXPECT_EQ(a.runner.GetDistanceMargin(), 600);
    EXPECT_EQ(a.runner.GetStamina(), 100u);
    EXPECT_EQ(a.runner.GetTrainer(), 222u);

    // A whole field: 17 opponents behind record 0, none of them named like it.
    ClearEntrantTable(table_);
    ASSERT_TRUE(AddEntrantFromGame(table_, 31));
    FillRandomEntrants(table_, 5);
    EXPECT_EQ(table_.count, kMaxEntrants);
    for (uint32_t i = 1; i < kMaxEntrants; ++i) {
        EXPECT_STRNE(table_.horses[i].runner.GetName(), table_.horses[0].runner.GetName());
        // 18 bytes are nine characters of two bytes each.
        EXPECT_LE(std::strlen(table_.horses[i].runner.GetName()), 18u);
    }
}

TEST(OpponentNames, WithoutAFittingWordTheNameIsThePrefixWithANumber) {
    // Without a dictionary the search ends and never returns record 0's name.
    FreeNameDictionary();
    // A word left in the dictionary could give a fitting name and bypass the numbered names tested
    // here.
    ASSERT_EQ(GetDictionaryWordCount(), 0u);
    EntrantTable table{};
    // The count stays 0, yet record 0's name must still be avoided. For the first prefix number １
    // is therefore taken and ２ follows; the prefix of index 24 does not clash and keeps １.
    table.horses[0].runner.SetName("テイセイ１");
    char name[kRunnerNameBytes];
    EXPECT_STREQ(MakeRandomOpponentName(name, 0, table), "テイセイ２");
    EXPECT_STREQ(MakeRandomOpponentName(name, 24, table), "プロスパー１");
}

}  // namespace
