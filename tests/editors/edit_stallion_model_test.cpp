// The edited-stallion model over the sample race programme: derived values, the name's created
// words, the notable wins and the sire's sons-at-stud count across saves.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "database/entities/ability.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/stallion.h"
#include "editors/edit_stallion_model.h"
#include "tests/database/race_fixture.h"
#include "tests/editors/editor_tables.h"
#include "tests/support/game_tables.h"
#include "tests/support/test_support.h"

namespace {

class EditStallionModelTest : public testing::Test {
protected:
    void SetUp() override {
        editor_test::StartWithEmptyTables("edit-stallion-model");
    }
    // A created name's text.
    static std::string Created(uint32_t word) {
        // The buffer starts as zeros, so a released word, which has no text, reads as an empty
        // string.
        char text[32] = {};
        GetWordText(word, text, 0, sizeof text);
        return text;
    }
};

TEST_F(EditStallionModelTest, TheNotableRaceTableHoldsDistinctRacesOfTheProgrammeAtTheFixedPlaces) {
    std::set<uint32_t> seen;
    for (uint32_t i = 0; i < kNotableRaceCount; ++i) {
        const uint32_t race = NotableRaceAt(i);
        // The table is checked from both sides: the set shows that no race appears twice, and the
        // lookup by race must lead back to the same place.
        EXPECT_LE(race, 2331u) << i;
        EXPECT_TRUE(seen.insert(race).second) << "twice: " << race;
        EXPECT_EQ(NotableRaceIndex(race), i);
        // Every entry is a named race of the programme.
        EXPECT_NE(GetRaceShortName(race)[0], 0) << race;
    }
    // Places and race ids are pinned as pairs because callers pass places around, as MarkRace
    // does. Reordering the table would silently change which race a place means, even with the
    // same races in it.
    const std::pair<uint32_t, uint32_t> fixed[] = {{0, 1307}, {1, 1309}, {2, 1310}, {3, 1311}, {4, 654},
                                                   {8, 751},  {12, 1009}, {124, 93}, {151, 253}, {154, 267},
                                                   {156, 284}, {517, 1312}, {530, 1330}, {632, 2248}};
    for (const auto& [position, race] : fixed) EXPECT_EQ(NotableRaceAt(position), race) << position;
    // A race outside the table answers the table's length, one past the last valid place, so
    // callers must compare with kNotableRaceCount before using the result.
    EXPECT_EQ(NotableRaceIndex(5000), kNotableRaceCount);
}

TEST_F(EditStallionModelTest, DistanceAndGradesFollowTheFigures) {
    struct Case {
        int32_t flex1, flex2, stamina, code, range;
    } cases[] = {{3, 1, 60, 7, 2}, {0, 0, 50, 5, 0}, {3, 3, 80, 8, 3}};
    for (const Case& c : cases) {
        EditStallionModel m;
        m.SetDefaults();
        // Defaults leave the figures unset, and the distance cannot be computed until both
        // flexibilities and the stamina are given. For 3, 1 and 60 the result is code 7 with range
        // 2.
        EXPECT_FALSE(m.CanComputeDistance());
        m.Set(kEditFlexibility1, c.flex1);
        m.Set(kEditFlexibility2, c.flex2);
        m.Set(kEditStamina, c.stamina);
        ASSERT_TRUE(m.CanComputeDistance());
        m.ComputeDistance();
        EXPECT_EQ(m.Get(kEditDistanceCode), c.code) << c.flex1 << c.flex2 << c.stamina;
        EXPECT_EQ(m.Get(kEditDistanceRange), c.range) << c.flex1 << c.flex2 << c.stamina;
    }
    // The values stand on either side of a limit: speed 66 and 65 part Ｓ from Ａ, 56 and 55 part Ｂ
    // from Ｃ, and stamina 51 and 50 part Ａ from Ｂ.
    EXPECT_STREQ(GradeName(SpeedGrade(66)), "Ｓ");
    EXPECT_STREQ(GradeName(SpeedGrade(65)), "Ａ");
    EXPECT_STREQ(GradeName(SpeedGrade(56)), "Ｂ");
    EXPECT_STREQ(GradeName(SpeedGrade(55)), "Ｃ");
    EXPECT_STREQ(GradeName(StaminaGrade(51)), "Ａ");
    EXPECT_STREQ(GradeName(StaminaGrade(50)), "Ｂ");
    // The figure is drawn at random, so its value cannot be checked. What must hold for a draw is
    // that grading it leads back to the grade asked for.
    for (uint32_t grade = 0; grade < 4; ++grade) {
        EXPECT_EQ(SpeedGrade(RandomSpeedForGrade(grade)), grade);
        EXPECT_EQ(StaminaGrade(RandomStaminaForGrade(grade)), grade);
    }
}

TEST_F(EditStallionModelTest, WinsAreWeighedAndCombinedTitlesExcludeTheirRaces) {
    EditStallionModel m;
    m.SetDefaults();
    // These two wins are combined titles, which stand for several races. That is why 4 wins are
    // refused below although the stallion has just two main wins, while 10 are enough.
    m.SetMainWin(0, 1307);
    m.SetMainWin(1, 1311);
    m.Set(kEditStarts, 20);
    m.Set(kEditWins, 10);
    EXPECT_TRUE(m.AreWinsConsistent());
    m.Set(kEditWins, 4);
    EXPECT_FALSE(m.AreWinsConsistent());
    m.Set(kEditStarts, 3);
    EXPECT_FALSE(m.AreWinsConsistent());

    // Title 1307 excludes the races 654, 751 and 1009 it is made of, as they would be counted
    // twice. Race 93 is not part of it and stays allowed.
    m.MarkRace(NotableRaceIndex(1307));
    for (uint32_t race : {654u, 751u, 1009u}) EXPECT_FALSE(m.IsNotableRaceAllowed(NotableRaceIndex(race))) << race;
    EXPECT_TRUE(m.IsNotableRaceAllowed(NotableRaceIndex(93)));
    m.ClearWins();
    m.MarkRace(NotableRaceIndex(654));
    EXPECT_TRUE(m.IsNotableRaceAllowed(0));   // one of its races alone still allows the title
    // The rule works in the other direction too: one of the title's races still leaves it open,
    // but with 654 and 1009 both marked the title is refused.
    m.MarkRace(NotableRaceIndex(1009));
    EXPECT_FALSE(m.IsNotableRaceAllowed(0));
}

// A complete stallion made through the model, with every ancestor a horse of the registry.
uint32_t SaveNewStallion(EditStallionModel& m, const char* name, uint16_t sire) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. Starts and
    // wins are set to agreeing numbers, 12 and 8.
    EXPECT_TRUE(m.InitNew());
    m.SetName(name);
    m.SetAncestor(0, sire);
    m.Set(kEditStarts, 12);
    m.Set(kEditWins, 8);
    m.SaveToTables();
    return m.StallionId();
}

TEST_F(EditStallionModelTest, TheNameIsSplitIntoCreatedNamesAndAShorterOneGivesTheSecondBack) {
    EditStallionModel m;
    const char* twenty = "アイウエオカキクケコ";   // 10 full-width characters: 20 bytes
    const uint32_t s = SaveNewStallion(m, twenty, kNoAncestor);
    const uint32_t r = GetStallionRegistryId(s);
    ASSERT_GE(GetRegistryNameWord(r, 1), kCreatedNameFirstId);
    // One created name holds nine full-width characters, 18 bytes, so ten characters are split
    // into nine and one, and the stallion's name joins them again.
    EXPECT_EQ(Created(GetRegistryNameWord(r, 0)), "アイウエオカキクケ");
    EXPECT_EQ(Created(GetRegistryNameWord(r, 1)), "コ");
    EXPECT_STREQ(GetStallionName(s), twenty);
    EXPECT_TRUE(IsStallionEdited(s));
    EXPECT_TRUE(GetRegistryEditorCreated(r));

    // The second word is kept before the rename, because the registry entry drops it and the
    // released slot could not be found afterwards.
    const uint32_t second = GetRegistryNameWord(r, 1);
    EditStallionModel again;
    again.LoadFromStallion(s);
    again.SetName("アイウエオカキクケ");   // 18 bytes: one created name
    again.SaveToTables();
    EXPECT_EQ(GetRegistryNameWord(r, 1), kInvalidWordId);
    EXPECT_EQ(Created(second), "");
    EXPECT_STREQ(GetStallionName(s), "アイウエオカキクケ");
}

TEST_F(EditStallionModelTest, BigWinsCountTitlesAndShownGradeOneRaces) {
    uint32_t gradeOne = 0;
    for (uint32_t i = 0; i < kNotableRaceCount && !gradeOne; ++i) {
        const uint32_t race = NotableRaceAt(i);
        if (IsGradeOneRace(race) && !HidesRaceClassMark(race)) gradeOne = race;
    }
    ASSERT_NE(gradeOne, 0u);
    EditStallionModel m;
    ASSERT_TRUE(m.InitNew());
    m.SetName("テスト");
    m.SetMainWin(0, 1307);
    m.SetMainWin(1, 1311);
    m.SetMainWin(2, static_cast<int32_t>(gradeOne));
    m.SaveToTables();
    // Three wins add up to 6, so a combined title counts for more than one big win.
    EXPECT_EQ(GetStallionBigWins(m.StallionId()), 6u);
    EXPECT_EQ(GetStallionMainWin(m.StallionId(), 3), 0xFFFFu);   // the empty win sorts last
}

TEST_F(EditStallionModelTest, ASonAtStudIsCountedOnceAndFollowsAChangedSire) {
    EXPECT_EQ(FindStallionByRegistryId(20000), kStallionNone);
    // Two standing stallions with registry entries 500 and 501.
    for (uint32_t i = 0; i < 2; ++i) {
        // An ability id and a registry id make these records standing stallions that can be found
        // from a pedigree. Both start with 3 sons, so a gain and a loss can be told apart.
        SetStallionAbilityId(400 + i, 100 + i);
        SetStallionRegistryId(400 + i, 500 + i);
        SetRegistryNameWord(500 + i, 0, AddCreatedName("チチ"));
        SetStallionSonsAtStud(400 + i, 3);
    }
    EditStallionModel m;
    const uint32_t s = SaveNewStallion(m, "コドモ", 500);
    EXPECT_EQ(GetStallionSonsAtStud(400), 4u);
    // Loading and saving again without a change of sire must not count the same son a second time,
    // so the figure stays at 4.
    for (int i = 0; i < 2; ++i) {
        EditStallionModel again;
        again.LoadFromStallion(s);
        again.SaveToTables();
    }
    EXPECT_EQ(GetStallionSonsAtStud(400), 4u);
    EditStallionModel moved;
    moved.LoadFromStallion(s);
    // Changing the sire moves the son: the old sire falls from 4 back to 3 and the new one rises
    // from 3 to 4.
    moved.SetAncestor(0, 501);
    moved.SaveToTables();
    EXPECT_EQ(GetStallionSonsAtStud(400), 3u);
    EXPECT_EQ(GetStallionSonsAtStud(401), 4u);
}

TEST_F(EditStallionModelTest, ANewStallionIsRefusedWhenATableIsFull) {
    // A record with an ability id counts as taken, so this fills the stallion table while the
    // registry and the created names still have room.
    for (uint32_t id = 0; id < kStallionNone; ++id) SetStallionAbilityId(id, id);
    const uint32_t freeName = FindFreeCreatedNameSlot();
    EditStallionModel m;
    EXPECT_FALSE(m.InitNew());
    // The same free slot before and after shows that a refusal leaves no placeholder name behind.
    EXPECT_EQ(FindFreeCreatedNameSlot(), freeName);   // nothing was taken
}

}  // namespace
