// The edited-data choices of a new game: keeping one edited stallion, the edited names and the
// base names brought back, and where the edited stallion stands, headless over the project's data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "database/rules/database_files.h"
#include "database/entities/jockey.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/storage/save_block.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "events/event_manager.h"
#include "game/edited_data_choices.h"
#include "gamekit/modal.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "tests/game/edited_data_script.h"
#include "tests/game/ranch_setup_script.h"
#include "tests/season/talk_screen.h"
#include "tests/support/game_tables.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The project's data with a base people database of our own beside it.
std::string RootWithBasePeople(const std::vector<uint8_t>& file) {
    const std::string& data = test_support::ProjectDataRoot("edited-data");
    const std::string root = test_support::MakeTempDir("edited-data-root");
    for (const fs::directory_entry& e : fs::directory_iterator(data))
        fs::create_symlink(e.path(), fs::path(root) / e.path().filename());
    if (!file.empty()) test_support::WriteFileBytes(root + "/" + kBasePeopleDatabase, file);
    return root;
}

class EditedDataChoices : public testing::Test, protected talk_test::TalkScreen {
protected:
    void Start(const std::vector<uint8_t>& basePeople = {}) {
        StartScreen(RootWithBasePeople(basePeople));
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
    }
    void SetUp() override {
        test_support::AllocGameTables();
        test_support::ClearGameTables();
        g_EditedNameFlags = 0;
    }
    void TearDown() override {
        g_MessageScript.CloseMessageScript();
        StopScreen();
        g_EditedNameFlags = 0;
    }

    // A base database whose trainer and jockey names are "基本", then the tables edited to "編集".
    static std::vector<uint8_t> BasePeopleFile() {
        SetPeopleNames("基本");
        std::vector<uint8_t> plain(kPeopleDatabaseBytes);
        StorePeopleDatabase(plain.data());
        std::vector<uint8_t> file(kPeopleDatabaseBytes + kSaveBlockHeaderBytes);
        EncodeSaveBlock(plain.data(), file.data(), kPeopleDatabaseBytes);
        SetPeopleNames("編集");
        return file;
    }
    static void SetPeopleNames(const char* name) {
        SetTrainerFamilyName(0, name);
        SetJockeyFamilyName(0, name);
        SetJockey2FamilyName(0, name);
    }
    static std::string Names() {
        return std::string(GetTrainerFamilyName(0)) + "/" + GetJockeyFamilyName(0) + "/" + GetJockey2FamilyName(0);
    }
};

TEST_F(EditedDataChoices, OneStallionChosenClearsTheOthersAndTheirSiresLoseASon) {
    Start();
    // Edited stallions 10, 11 and 12; the sires of 10 and 11 stand as stallion 20, that of 12 as 21.
    const uint32_t sires[] = {20, 20, 21};
    for (uint32_t i = 0; i < 3; ++i) {
        SetStallionEdited(10 + i, 1);
        SetStallionRegistryId(10 + i, 100 + i);
        SetRegistrySire(100 + i, 200 + (sires[i] - 20));
    }
    SetStallionRegistryId(20, 200);
    SetStallionRegistryId(21, 201);
    SetStallionSonsAtStud(20, 5);
    SetStallionSonsAtStud(21, 3);
    EXPECT_EQ(FindStallionByRegistryId(201), 21u);
    EXPECT_EQ(FindStallionByRegistryId(20000), kStallionNone);   // "no horse", whatever the table holds

    // The edited-stallion list is a picker: the player answers through the scripted dialogue.
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.answers = {true, true};   // 7270, 7275
    test_support::PickAnswer pick;
    pick.marks = {1};            // stallion 11
    d.picks = {pick};
    ChooseEditedStallions();

    EXPECT_TRUE(d.AllAnswered()) << d.Transcript();
    EXPECT_TRUE(IsStallionEdited(11));
    EXPECT_FALSE(IsStallionEdited(10));
    EXPECT_FALSE(IsStallionEdited(12));
    EXPECT_EQ(GetStallionSonsAtStud(20), 4u);
    EXPECT_EQ(GetStallionSonsAtStud(21), 2u);
    EXPECT_TRUE(EventManager::IsHappened(10, 22));
    uint16_t list[kStallionNone + 1];
    EXPECT_EQ(ListEditedStallions(list), 1u);
}

TEST_F(EditedDataChoices, DecliningKeepsEveryEditedStallionAndTheStudRanchFollowsTheTown) {
    Start();
    for (uint32_t id : {30u, 31u}) {
        SetStallionEdited(id, 1);
        SetStallionAbilityId(id, 1000 + id);   // the stud ranch is kept in the ability record
    }
    test_support::ScriptedPlayer player(*platform_);
    edited_data_script::AppendEditedDataAnswers(player, {true, false});
    ChooseEditedStallions();
    EXPECT_EQ(player.Remaining(), 0u);
    uint16_t list[kStallionNone + 1];
    EXPECT_EQ(ListEditedStallions(list), 2u);

    // The first edited stallion goes to the stud ranch of the player's area; areas past 6 move none.
    struct Case {
        uint32_t area, ranch;
    } cases[] = {{3, 2}, {5, 20}, {6, 20}, {1, 9}, {7, 77}};   // "浦河", "三石", "伊達", "新冠"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        SetStallionRanch(30, 77);
        SetRanchArea(kRanchPlayer, c.area);
        PlaceEditedStallion();
        EXPECT_EQ(GetStallionRanch(30), c.ranch);
        EXPECT_EQ(GetStallionRanch(31), 0u);
    }
}

TEST_F(EditedDataChoices, TheBaseNamesComeBackForWhatTheChoiceDoesNotKeep) {
    Start(BasePeopleFile());
    struct Case {
        int choice;
        const char* names;
    } cases[] = {
        {0, "基本/基本/基本"},
        {1, "編集/編集/編集"},
        {2, "編集/基本/基本"},   // the edited trainer names only
        {3, "基本/編集/編集"},   // the edited jockey names only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        SetPeopleNames("編集");
        RestoreBaseNames(c.choice);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(EditedDataChoices, ABaseDatabaseFailingItsChecksumIsReportedAndLoadsNothing) {
    std::vector<uint8_t> file = BasePeopleFile();
    file[40000] ^= 0x5A;
    Start(file);
    test_support::ScriptedPlayer player(*platform_);
    player.Next();   // the report waits for a click
    RestoreBaseNames(0);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(Names(), "編集/編集/編集");
}

TEST_F(EditedDataChoices, TheNameMenuChoiceCountsOnlyWhileTheFirstQuestionIsAnsweredYes) {
    Start(BasePeopleFile());
    g_EditedNameFlags = kEditedJockeyNames | kEditedTrainerNames;
    {
        // Yes to 7276, the trainer names only, yes to 7278: only the jockeys come back.
        test_support::ScriptedPlayer player(*platform_);
        player.Yes();
        ranch_setup_script::ChooseMenuRow(player, 2);
        player.Yes();
        AskEditedNameUse();
        EXPECT_EQ(player.Remaining(), 0u);
        EXPECT_EQ(Names(), "編集/基本/基本");
    }
    SetPeopleNames("編集");
    {
        // The same menu choice, refused at 7278; then no to 7276 and yes to 7277: no edited names.
        test_support::ScriptedPlayer player(*platform_);
        player.Yes();
        ranch_setup_script::ChooseMenuRow(player, 2);
        player.No();
        edited_data_script::AppendEditedDataAnswers(player, {false, true});
        AskEditedNameUse();
        EXPECT_EQ(player.Remaining(), 0u);
        EXPECT_EQ(Names(), "基本/基本/基本");
    }
}

}  // namespace
