// The stallion editor and the name editors headless over the project's pictures and messages, the
// player answering from a scripted dialogue, the database files in a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/ability.h"
#include "database/database_files.h"
#include "database/horse_names.h"
#include "database/jockey.h"
#include "database/pedigree_registry.h"
#include "database/save_block.h"
#include "database/stallion.h"
#include "database/trainer.h"
#include "editors/data_edit_menu.h"
#include "editors/edit_stallion_list.h"
#include "editors/edit_stallion_model.h"
#include "editors/editor_backdrop.h"
#include "editors/name_editor.h"
#include "editors/stallion_editor.h"
#include "gamekit/base_window.h"
#include "info/horse_list_screens.h"
#include "info/person_panels.h"
#include "info/stallion_list_window.h"
#include "media/picture_archive.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"

namespace {

namespace fs = std::filesystem;

using Store = void (*)(uint8_t*);

void WriteDatabase(const std::string& path, Store store, uint32_t bytes) {
    std::vector<uint8_t> plain(bytes);
    store(plain.data());
    std::vector<uint8_t> file(bytes + kSaveBlockHeaderBytes);
    EncodeSaveBlock(plain.data(), file.data(), bytes);
    test_support::WriteFileBytes(path, file);
}

class DataEditorsFlow : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        const std::string& data = test_support::ProjectDataRoot("data-editors");
        root_ = test_support::MakeTempDir("data-editors-root");
        for (const fs::directory_entry& e : fs::directory_iterator(data))
            fs::create_symlink(e.path(), fs::path(root_) / e.path().filename());
        StartGameScreen(root_);
        OpenKeyedArchive(g_KeyedArchives[kTitleArchive], GetKeyedArchiveFileName(kTitleArchive));
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
        for (uint32_t id = 0; id < kStallionNone; ++id) ClearStallion(id);
        for (uint32_t id = 0; id < kRegistryNone; ++id) ClearRegistryEntry(id);
        for (uint32_t id = 0; id < 15160; ++id) ClearAbilityEntry(id);
        ClearCreatedNames();
        g_EditedNameFlags = 0;
    }
    void TearDown() override {
        HideBaseWindow();
        g_KeyedArchives[kTitleArchive].Close();
        g_KeyedArchives[kSceneArchive].Close();
        g_MessageScript.CloseMessageScript();
        StopScreen();
        g_EditedNameFlags = 0;
    }
    // The tables as they stand become the installed and the working files.
    void WriteHorseFiles() {
        for (const char* name : {kBaseHorseDatabase, kWorkingHorseDatabase})
            WriteDatabase(root_ + "/" + name, StoreHorseDatabase, kHorseDatabaseBytes);
        WriteDatabase(root_ + "/" + kWorkingCreatedNames, StoreCreatedNames, kCreatedNamesFileBytes);
    }
    void WritePeopleFiles() {
        for (const char* name : {kBasePeopleDatabase, kWorkingPeopleDatabase})
            WriteDatabase(root_ + "/" + name, StorePeopleDatabase, kPeopleDatabaseBytes);
    }
    // An edited stallion saved through the model, its sire the given registry horse.
    static uint32_t MakeEdited(const char* name, uint16_t sire, uint16_t grandsire = kNoAncestor) {
        EditStallionModel m;
        EXPECT_TRUE(m.InitNew());
        m.SetName(name);
        m.SetAncestor(0, sire);
        m.SetAncestor(2, grandsire);
        m.SaveToTables();
        return m.StallionId();
    }
    // A registry horse made up by the editor.
    static uint16_t MakeCreatedAncestor(const char* name) {
        const uint32_t r = FindFreeRegistryId();
        ClearRegistryEntry(r);
        SetRegistryEditorCreated(r, 1);
        SetRegistryNameWord(r, 0, AddCreatedName(name));
        return static_cast<uint16_t>(r);
    }
    void RightClickAt(int x, int y) {
        plat::Event down{plat::EventKind::RightDown};
        down.x = x;
        down.y = y;
        plat::Event up = down;
        up.kind = plat::EventKind::RightUp;
        const uint64_t now = platform_->shared.now;
        platform_->input.Push(down, now + 1);
        platform_->input.Push(up, now + 61);
    }
    std::string root_;
};

TEST_F(DataEditorsFlow, WithTenEditedStallionsANewOneIsRefusedWithTheCount) {
    for (int i = 0; i < 10; ++i) MakeEdited("ジュウトウ", kNoAncestor);
    WriteHorseFiles();
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.choices = {0};   // 新規作成, then the menu is cancelled
    EditStallionsMode();
    EXPECT_TRUE(d.Has("say 62000")) << d.Transcript();
    EXPECT_TRUE(d.Has("say 「すでに10頭登録されています。これ以上登録できません。」")) << d.Transcript();
    uint16_t list[kMaxEditedStallions + 1];
    EXPECT_EQ(ListEditedStallionsBounded(list), 10u);
    EXPECT_EQ(list[10], kStallionNone);
    // A working database with more than the mode makes still fills only the ten ids and the end.
    MakeEdited("ジュウイチ", kNoAncestor);
    EXPECT_EQ(ListEditedStallionsBounded(list), 10u);
    EXPECT_EQ(list[10], kStallionNone);
}

TEST_F(DataEditorsFlow, DeletingLowersTheSiresCountAndTheCollectionTakesItsOwnAncestors) {
    // A standing stallion (registry 600, no sons yet) sires the first edited stallion; a created
    // grandsire is shared by both edited stallions, a created dam only by the first.
    SetStallionAbilityId(300, 300);
    SetStallionRegistryId(300, 600);
    SetRegistryNameWord(600, 0, AddCreatedName("タネウマ"));
    const uint16_t shared = MakeCreatedAncestor("キョウユウ");
    const uint16_t ownDam = MakeCreatedAncestor("ハハ");
    EditStallionModel first;
    ASSERT_TRUE(first.InitNew());
    first.SetName("ケスウマ");
    first.SetAncestor(0, 600);
    first.SetAncestor(1, ownDam);
    first.SetAncestor(4, shared);
    first.SaveToTables();
    const uint32_t gone = first.StallionId();
    const uint32_t goneRegistry = GetStallionRegistryId(gone);
    const uint32_t goneWord = GetRegistryNameWord(goneRegistry, 0);
    const uint32_t kept = MakeEdited("ノコルウマ", shared);
    EXPECT_EQ(GetStallionSonsAtStud(300), 1u);
    SetStallionSonsAtStud(300, 0);   // not below 0
    WriteHorseFiles();

    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.choices = {2};
    test_support::PickAnswer pick;
    pick.marks = {0};
    d.picks = {pick};
    d.answers = {true};
    EditStallionsMode();
    EXPECT_TRUE(d.Has("ask 62023 → yes")) << d.Transcript();

    EXPECT_FALSE(IsStallionEdited(gone));
    EXPECT_EQ(GetStallionSonsAtStud(300), 0u);
    EXPECT_TRUE(IsRegistrySlotFree(goneRegistry));
    EXPECT_TRUE(IsRegistrySlotFree(ownDam));
    EXPECT_EQ(GetCreatedNameSlot(goneWord - kCreatedNameFirstId)[0], 0);
    EXPECT_FALSE(IsRegistrySlotFree(shared));
    EXPECT_TRUE(IsStallionEdited(kept));
    EXPECT_FALSE(IsRegistrySlotFree(600));   // a horse of the database is never collected
}

TEST_F(DataEditorsFlow, ResetAllLeavesNoEditedStallionInTablesOrFilesUnlessTheInstalledOneFails) {
    WriteHorseFiles();   // the installed database: no edited stallion
    const uint32_t edited = MakeEdited("ケサレルウマ", kNoAncestor);
    const uint32_t word = GetRegistryNameWord(GetStallionRegistryId(edited), 0);
    WriteDatabase(root_ + "/" + kWorkingHorseDatabase, StoreHorseDatabase, kHorseDatabaseBytes);
    WriteDatabase(root_ + "/" + kWorkingCreatedNames, StoreCreatedNames, kCreatedNamesFileBytes);

    // A damaged installed database: nothing is saved over the working files, no success is told.
    std::vector<uint8_t> base = test_support::ReadFileBytes(root_ + "/" + kBaseHorseDatabase);
    std::vector<uint8_t> damaged = base;
    damaged[1000] ^= 0x5A;
    test_support::WriteFileBytes(root_ + "/" + kBaseHorseDatabase, damaged);
    {
        test_support::ScriptedDialogue d;
        ScopedDialogue scope(d);
        d.choices = {3};
        d.answers = {true};
        EditStallionsMode();
        EXPECT_FALSE(d.Has("say 62025")) << d.Transcript();
    }
    std::vector<uint8_t> plain;
    ASSERT_TRUE(ReadDatabasePlain(kWorkingCreatedNames, kCreatedNamesFileBytes, plain));
    EXPECT_NE(plain, std::vector<uint8_t>(kCreatedNamesFileBytes, 0));

    test_support::WriteFileBytes(root_ + "/" + kBaseHorseDatabase, base);
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.choices = {3};
    d.answers = {true};
    EditStallionsMode();
    EXPECT_TRUE(d.Has("say 62025")) << d.Transcript();
    uint16_t list[kMaxEditedStallions + 1];
    EXPECT_EQ(ListEditedStallionsBounded(list), 0u);
    EXPECT_EQ(GetCreatedNameSlot(word - kCreatedNameFirstId)[0], 0);
    ASSERT_TRUE(ReadDatabasePlain(kWorkingCreatedNames, kCreatedNamesFileBytes, plain));
    EXPECT_EQ(plain, std::vector<uint8_t>(kCreatedNamesFileBytes, 0));
    // The working horse file reads back with no edited stallion.
    MakeEdited("モウイチド", kNoAncestor);
    ASSERT_TRUE(LoadHorseDatabase(kWorkingHorseDatabase));
    EXPECT_EQ(ListEditedStallionsBounded(list), 0u);
}

// Three home jockeys and two home trainers in the detailed tables.
void MakePeople() {
    for (uint32_t id = 0; id < 3; ++id) {
        SetJockeyFamilyName(id, "キシ");
        SetJockeyGivenName(id, id == 0 ? "イチ" : id == 1 ? "ニ" : "サン");
    }
    for (uint32_t id = 0; id < 2; ++id) SetTrainerFamilyName(id, "シ");
}

TEST_F(DataEditorsFlow, TheNameEditorWrapsCancelsCleanlyAndFlagsItsEditsInTheSavedFile) {
    MakePeople();
    WritePeopleFiles();
    struct Case {
        NamePeople people;
        uint8_t bit;
    } cases[] = {{NamePeople::Jockeys, kEditedJockeyNames}, {NamePeople::Trainers, kEditedTrainerNames}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.people));
        g_EditedNameFlags = 0;
        WritePeopleFiles();
        NameEditor editor(c.people);
        const uint32_t count = editor.Load();
        ASSERT_GE(count, 2u);
        editor.SetRow(count - 1);
        editor.Next();
        EXPECT_EQ(editor.Row(), 0u);
        editor.Previous();
        EXPECT_EQ(editor.Row(), count - 1);

        const std::string family = editor.FamilyName();
        const std::string given = editor.GivenName();
        test_support::ScriptedDialogue d;
        ScopedDialogue scope(d);
        d.entries = {std::string("アラタ"), std::nullopt};   // the given name is cancelled
        EXPECT_EQ(editor.EditNames(), -1);
        EXPECT_EQ(editor.FamilyName(), family);
        EXPECT_EQ(editor.GivenName(), given);
        EXPECT_EQ(g_EditedNameFlags, 0);

        d.entries = {std::string("アラタ"), std::string("ナ")};
        EXPECT_EQ(editor.EditNames(), 0);
        EXPECT_STREQ(editor.FamilyName(), "アラタ");
        std::vector<uint8_t> plain;
        ASSERT_TRUE(ReadDatabasePlain(kWorkingPeopleDatabase, kPeopleDatabaseBytes, plain));
        EXPECT_EQ(plain[kPeopleDatabaseBytes - 1], c.bit);

        // The installed names come back into the tables.
        EXPECT_EQ(editor.RestoreEntry(), 0);
        EXPECT_EQ(editor.FamilyName(), family);
    }
}

TEST_F(DataEditorsFlow, RestoringEveryNameClearsBothFlags) {
    MakePeople();
    WritePeopleFiles();
    g_EditedNameFlags = kEditedJockeyNames | kEditedTrainerNames;
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.choices = {2};
    d.answers = {true};
    RunDataEditMenu();
    EXPECT_TRUE(d.Has("say 62031")) << d.Transcript();
    EXPECT_EQ(g_EditedNameFlags, 0);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(ReadDatabasePlain(kWorkingPeopleDatabase, kPeopleDatabaseBytes, plain));
    EXPECT_EQ(plain[kPeopleDatabaseBytes - 1], 0);
}

}  // namespace

// ---- Pictures --------------------------------------------------------------------------------------

TEST_F(DataEditorsFlow, TheEditedStallionListAnswersARowOfTheCallersList) {
    std::vector<uint16_t> ids;
    for (const char* name : {"ミナミカゼ", "アオゾラ", "ハヤテオー"}) ids.push_back(static_cast<uint16_t>(MakeEdited(name, kNoAncestor)));
    ids.push_back(static_cast<uint16_t>(kStallionNone));
    const std::vector<uint16_t> callers = ids;
    struct Case {
        int32_t row;
        bool close;
    } cases[] = {{2, false}, {-1, true}};
    for (const Case& c : cases) {
        test_support::ScriptedDialogue d;
        ScopedDialogue scope(d);
        test_support::PickAnswer answer;
        if (c.row >= 0) answer.marks = {c.row};
        answer.close = c.close;
        d.picks = {answer};
        EXPECT_EQ(ShowEditStallionList(ids.data(), 3), c.row) << d.Transcript();
        EXPECT_EQ(ids, callers);
    }
    EXPECT_EQ(ShowEditStallionList(ids.data(), 0), -1);
}

TEST_F(DataEditorsFlow, TheEditedStallionListsGradesPageLooksAsBefore) {
    struct Made {
        const char* name;
        int32_t speed, stamina;
    } made[] = {{"ミナミカゼ", 66, 51}, {"アオゾラ", 58, 45}, {"ハヤテオー", 62, 50}};
    std::vector<uint16_t> ids;
    for (const Made& h : made) {
        EditStallionModel m;
        ASSERT_TRUE(m.InitNew());
        m.SetName(h.name);
        m.Set(kEditSpeed, h.speed);
        m.Set(kEditStamina, h.stamina);
        m.SaveToTables();
        ids.push_back(static_cast<uint16_t>(m.StallionId()));
    }
    ids.push_back(static_cast<uint16_t>(kStallionNone));
    ShowEditorBackdrop();
    PickerOptions o;
    o.flags = 2;
    o.style = 1;
    StallionListScreen screen;
    screen.Build(ids.data(), o, 3, kEditedStallionColumns, nullptr, kNoMate);
    screen.list->page = 1;
    screen.list->Redraw();
    RunFor(100);
    test_support::ExpectPresentedMatchesGolden("edited_stallion_list_grades");
    screen.Hide();
    HideEditorBackdrop();
}

TEST_F(DataEditorsFlow, TheJockeyEntryPanelShowsThePersonsPanelsAndFollowsNext) {
    MakePeople();
    for (uint32_t id = 0; id < 3; ++id) SetJockeyReading(id, id == 0 ? "キシイチ" : id == 1 ? "キシニ" : "キシサン");
    WritePeopleFiles();
    NameEditor editor(NamePeople::Jockeys);
    ASSERT_GE(editor.Load(), 2u);
    editor.SetRow(1);
    NameEditorPanel panel(editor);
    panel.Open();
    ASSERT_NE(panel.Portrait(), nullptr);
    ASSERT_NE(panel.NamePlate(), nullptr);
    RunFor(300);
    test_support::ExpectPresentedMatchesGolden("name_editor_jockey_entry");

    // The next button (command 3585) moves both person panels on, wrapping from the last.
    const uint32_t count = editor.Count();
    for (uint32_t step = 0; step < count; ++step) {
        EXPECT_EQ(panel.Command(3585), 0);
        EXPECT_EQ(panel.Portrait()->entityId, editor.Person());
        EXPECT_EQ(panel.NamePlate()->entityId, editor.Person());
    }
    EXPECT_EQ(editor.Row(), 1u);
    panel.Close();
    EXPECT_EQ(panel.Portrait(), nullptr);
}
