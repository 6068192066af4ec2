// The sire-line tree on small hand-made sheets: sons placed under their sire with the connector
// shapes, a sire on the last column, a full sheet giving up a leaf, the founders' table, and every
// founder's line of the built world found on its own sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "season/sire_line_placement.h"
#include "tests/database/world11_fixture.h"
#include "tests/tools/world_loader.h"

namespace {

constexpr uint32_t kSheet = 12;   // the sheet of the line named below

class SireTree : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        SetSireLineName(0, "ユウナギ");
        SetSireLineParent(0, 0);
    }
    // Registry horse `id` of line 0, named by a created name of its own.
    uint32_t Horse(uint32_t id, const std::string& name, uint32_t sire = kRegistryNone) {
        SetCreatedName(id, name.c_str());
        SetRegistryNameWord(id, 0, kCreatedNameFirstId + id);
        SetRegistryNameWord(id, 1, kInvalidWordId);
        SetRegistryLine(id, 0);
        SetRegistrySire(id, sire);
        return id;
    }
    static void Put(uint32_t row, uint32_t column, uint32_t id, uint32_t icon = 2, uint32_t link = 0) {
        SetSireTreeCellName(kSheet, row, column, GetRegistryName(id));
        SetSireTreeCellIcon(kSheet, row, column, icon);
        SetSireTreeCellLink(kSheet, row, column, link);
    }
    static std::string NameAt(uint32_t row, uint32_t column) { return GetSireTreeCellName(kSheet, row, column); }
    static uint32_t LinkAt(uint32_t row, uint32_t column) { return GetSireTreeCellLink(kSheet, row, column); }
};

TEST_F(SireTree, SonsStandRightOfTheSireAndBelowOneAnother) {
    const uint32_t sire = Horse(1, "オヤ");
    Put(5, 3, sire);
    PlaceInSireLine(Horse(2, "イチ", sire), 0);
    EXPECT_EQ(NameAt(5, 4), GetRegistryName(2));
    EXPECT_EQ(GetSireTreeCellIcon(kSheet, 5, 4), 2u);
    EXPECT_EQ(LinkAt(5, 3), 1u);

    PlaceInSireLine(Horse(3, "ニイ", sire), 1);
    EXPECT_EQ(NameAt(6, 4), GetRegistryName(3));
    EXPECT_EQ(GetSireTreeCellIcon(kSheet, 6, 4), 0u);   // the player's stallion
    EXPECT_EQ(LinkAt(6, 3), 3u);
    EXPECT_EQ(LinkAt(5, 3), 5u);

    PlaceInSireLine(Horse(4, "サン", sire), 0);
    EXPECT_EQ(NameAt(7, 4), GetRegistryName(4));
    EXPECT_EQ(LinkAt(6, 3), 4u);
    EXPECT_EQ(LinkAt(7, 3), 3u);

    SireTreeCellPos at;
    ASSERT_TRUE(FindSireTreeCell(4, at));
    EXPECT_EQ(at.sheet, kSheet);
    EXPECT_EQ(at.row, 7u);
    EXPECT_EQ(at.column, 4u);
}

TEST_F(SireTree, AGrandsonOpensARowAndCarriesTheSiresLineDown) {
    const uint32_t sire = Horse(1, "オヤ");
    Put(0, 0, sire, 2, 5);
    Put(0, 1, Horse(2, "イチ", sire));
    SetSireTreeCellLink(kSheet, 1, 0, 3);   // the sire's second son stands below
    Put(1, 1, Horse(3, "ニイ", sire));
    // A son of the first son, then another: the second one needs a row opened inside the family.
    PlaceInSireLine(Horse(4, "マゴ", 2), 0);
    EXPECT_EQ(NameAt(0, 2), GetRegistryName(4));
    PlaceInSireLine(Horse(5, "マゴニ", 2), 0);
    EXPECT_EQ(NameAt(1, 2), GetRegistryName(5));
    EXPECT_EQ(LinkAt(1, 0), 2u);   // the sire's line passes the opened row
    EXPECT_EQ(LinkAt(1, 1), 3u);
    EXPECT_EQ(LinkAt(0, 1), 5u);
    EXPECT_EQ(NameAt(2, 1), GetRegistryName(3));   // the sire's second son moved down
    EXPECT_EQ(LinkAt(2, 0), 3u);
}

TEST_F(SireTree, ASireOnTheLastColumnShiftsTheSheetLeft) {
    const uint32_t sire = Horse(1, "オヤ");
    Put(0, 0, Horse(7, "フルイ"));
    Put(2, 0, Horse(8, "ヒトリ"));   // alone in column 0: its row closes up after the shift
    Put(3, 11, sire);
    PlaceInSireLine(Horse(2, "イチ", sire), 0);
    EXPECT_EQ(NameAt(0, 10), GetRegistryName(sire));
    EXPECT_EQ(NameAt(0, 11), GetRegistryName(2));
    EXPECT_EQ(LinkAt(0, 10), 1u);
    EXPECT_EQ(NameAt(1, 0), "");
}

TEST_F(SireTree, AFullSheetGivesUpAPensionedChildlessStallionOfTheLeftmostColumnFirst) {
    for (uint32_t r = 0; r < kSireTreeRows; ++r) Put(r, 0, Horse(100 + r, "ウマ" + std::to_string(r)), r == 40 ? 3 : 2);
    const uint32_t sire = 110;
    Put(10, 0, sire, 2, 1);
    Put(10, 1, Horse(2, "イチ", sire));
    PlaceInSireLine(Horse(3, "ニイ", sire), 0);
    EXPECT_EQ(NameAt(11, 1), GetRegistryName(3));
    EXPECT_EQ(LinkAt(11, 0), 3u);
    EXPECT_EQ(LinkAt(10, 0), 5u);
    SireTreeCellPos at;
    EXPECT_FALSE(FindSireTreeCell(140, at));   // the pensioned one went
    EXPECT_TRUE(FindSireTreeCell(139, at));
    EXPECT_TRUE(FindSireTreeCell(141, at));
    EXPECT_TRUE(FindSireTreeCell(163, at));
    EXPECT_EQ(at.row, 63u);

    // Without a pensioned one the first childless stallion of the leftmost column goes.
    PlaceInSireLine(Horse(4, "サン", sire), 0);
    EXPECT_FALSE(FindSireTreeCell(100, at));
    ASSERT_TRUE(FindSireTreeCell(4, at));
    EXPECT_EQ(at.row, 11u);   // row 0 went, so the family moved up by one
}

TEST_F(SireTree, AFirstSonGivenUpLetsTheNextSonMoveUpIntoTheSiresRow) {
    // One sire with 64 childless sons filling the sheet; the first son is pensioned.
    const uint32_t sire = Horse(1, "オヤ");
    Put(0, 0, sire, 2, 5);
    for (uint32_t r = 0; r < kSireTreeRows; ++r) {
        Put(r, 1, Horse(100 + r, "コ" + std::to_string(r), sire), r == 0 ? 3 : 2);
        if (r > 0) SetSireTreeCellLink(kSheet, r, 0, r + 1 == kSireTreeRows ? 3 : 4);
    }
    PlaceInSireLine(Horse(2, "スエ", sire), 0);
    SireTreeCellPos at;
    EXPECT_FALSE(FindSireTreeCell(100, at));
    EXPECT_EQ(NameAt(0, 0), GetRegistryName(sire));
    EXPECT_EQ(LinkAt(0, 0), 5u);
    EXPECT_EQ(NameAt(0, 1), GetRegistryName(101));
    EXPECT_EQ(NameAt(62, 1), GetRegistryName(163));
    EXPECT_EQ(LinkAt(62, 0), 4u);
    EXPECT_EQ(NameAt(63, 1), GetRegistryName(2));
    EXPECT_EQ(LinkAt(63, 0), 3u);
}

TEST_F(SireTree, AHorseWhoseSireHasNoCellOrWhoseLineHasNoSheetStaysOut) {
    const uint32_t sire = Horse(1, "オヤ");
    PlaceInSireLine(Horse(2, "イチ", sire), 0);
    SireTreeCellPos at;
    EXPECT_FALSE(FindSireTreeCell(2, at));
    Put(0, 0, sire);
    SetSireLineName(0, "ダレモイナイ");
    PlaceInSireLine(2, 0);
    EXPECT_EQ(NameAt(0, 1), "");
}

TEST_F(SireTree, PensionAndRenameTouchOnlyTheHorsesCell) {
    const uint32_t horse = Horse(1, "オヤ");
    SetCreatedName(2, "ヨソノナ");
    SetRegistryNameWord(horse, 1, kCreatedNameFirstId + 2);
    SetSireTreeCellName(kSheet, 4, 2, GetRegistryNameForm(horse, 1));
    SetSireTreeCellIcon(kSheet, 4, 2, 2);
    RenameSireTreeCell(horse);
    EXPECT_EQ(NameAt(4, 2), GetRegistryNameForm(horse, 0));
    MakeStallion(0, 3);
    SetStallionRegistryId(0, horse);
    SetRegistryForeignName(horse, 0);
    MarkPensionedInSireTree(0);
    EXPECT_EQ(GetSireTreeCellIcon(kSheet, 4, 2), 3u);
    MarkPensionedInSireTree(0);
    EXPECT_EQ(GetSireTreeCellIcon(kSheet, 4, 2), 3u);
}

TEST(SireTreeFounders, EachSheetMatchesItsFoundersOnly) {
    std::string names[2] = {"アサギリ", "ミカヅキ"};
    for (const std::string& n : names) EXPECT_TRUE(MatchSireLineFounder(n.c_str(), 13)) << n;
    EXPECT_FALSE(MatchSireLineFounder("アサギリ", 12));
    EXPECT_FALSE(MatchSireLineFounder("アサギリ", 15));
    EXPECT_TRUE(MatchSireLineFounder("ハヤテオー", 1));
    EXPECT_FALSE(MatchSireLineFounder("", 0));
}

TEST(SireTreeFounders, EveryFoundersLineOfTheBuiltWorldIsFoundOnItsSheets) {
    world_loader::LoadWorld(world_loader::WorldFolder());
    if (HasFatalFailure()) return;
    // A line whose family is drawn has its founder at the head of its first sheet, and every
    // stallion at stud of a drawn family is found on a sheet of its founder's line.
    uint32_t drawn = 0;
    for (uint32_t root = 0; root < 15; ++root) {
        SCOPED_TRACE(root);
        uint32_t founder = kRegistryNone;
        for (uint32_t id = 0; id < kRegistryNone && founder == kRegistryNone; ++id)
            if (!IsRegistrySlotFree(id) && GetRegistryLine(id) == root && GetRegistrySire(id) >= kRegistryNone &&
                GetRegistrySex(id) == 0)
                founder = id;
        ASSERT_LT(founder, kRegistryNone);
        SireTreeCellPos at;
        if (!FindSireTreeCell(founder, at)) continue;
        ++drawn;
        EXPECT_TRUE(MatchSireLineFounder(GetSireLineName(root), at.sheet));
        EXPECT_EQ(at.column, 0u);
    }
    EXPECT_GE(drawn, 5u);
    uint32_t placed = 0;
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        if (IsStallionSlotFree(id) || IsStallionRetired(id)) continue;
        SireTreeCellPos at;
        if (!FindSireTreeCell(GetStallionRegistryId(id), at)) continue;
        ++placed;
        const uint32_t line = GetRegistryLine(GetStallionRegistryId(id));
        EXPECT_TRUE(MatchSireLineFounder(GetSireLineName(GetSireLineParent(line)), at.sheet));
    }
    EXPECT_GT(placed, 20u);
    ReleaseTableModules();
}

}  // namespace
