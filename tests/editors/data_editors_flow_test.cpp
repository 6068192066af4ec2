// The stallion editor and the name editors headless over the project's pictures and messages, the
// player answering from a scripted dialogue, the database files in a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/rules/database_files.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/storage/table_module.h"
#include "database/storage/save_block.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "editors/data_edit_menu.h"
#include "editors/edit_stallion_list.h"
#include "editors/edit_stallion_model.h"
#include "editors/editor_backdrop.h"
#include "editors/name_editor.h"
#include "editors/stallion_edit_screen.h"
#include "editors/stallion_editor_dialogs.h"
#include "editors/stallion_editor.h"
#include "editors/stallion_pedigree.h"
#include "info/notable_race_popup.h"
#include "database/storage/kana_code.h"
#include "database/entities/sire_line.h"
#include "gamekit/draw_helpers.h"
#include "framework/layout_check.h"
#include "framework/modal_flags.h"
#include "gamekit/buttons.h"
#include "gamekit/base_window.h"
#include "info/horse_list_screens.h"
#include "info/person_panels.h"
#include "info/stallion_list_window.h"
#include "media/picture_archive.h"
#include "tests/database/race_fixture.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"

namespace {

namespace fs = std::filesystem;

using Store = void (*)(uint8_t*);

// Store fills the buffer through a bare pointer, so bytes has to match the size that function
// writes. The plain image is then encoded into a second buffer, longer by the save block header,
// and that is what goes to disk.
void WriteDatabase(const std::string& path, Store store, uint32_t bytes) {
    std::vector<uint8_t> plain(bytes);
    store(plain.data());
    std::vector<uint8_t> file(bytes + kSaveBlockHeaderBytes);
    EncodeSaveBlock(plain.data(), file.data(), bytes);
    test_support::WriteFileBytes(path, file);
}

// Fixture for tests that drive real editor modes. The game tables are globals that outlive a test,
// so SetUp empties them and TearDown closes what SetUp opened. A test fills the tables first,
// snapshots them into files with the Write helpers, then runs a mode that loads those files.
class DataEditorsFlow : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        const std::string& data = test_support::ProjectDataRoot("data-editors");
        root_ = test_support::MakeTempDir("data-editors-root");
        // Linking the entries of the project data lets the game find pictures and messages under
        // root_ without copying them, while database files created there land in the temporary
        // folder. The links must exist before StartGameScreen is given the folder.
        for (const fs::directory_entry& e : fs::directory_iterator(data))
            fs::create_symlink(e.path(), fs::path(root_) / e.path().filename());
        StartGameScreen(root_);
        OpenKeyedArchive(g_KeyedArchives[kTitleArchive], GetKeyedArchiveFileName(kTitleArchive));
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
        // The "none" ids double as loop bounds: valid ids run from 0 to one below them. Starting
        // from empty tables makes the searches for a free id, and the counts checked in the tests,
        // independent of the test that ran before.
        for (uint32_t id = 0; id < kStallionNone; ++id) ClearStallion(id);
        for (uint32_t id = 0; id < kRegistryNone; ++id) ClearRegistryEntry(id);
        for (uint32_t id = 0; id < kAbilityCount; ++id) ClearAbilityEntry(id);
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
        // Both files get the same image, so a test that needs the installed and the working
        // database to differ has to write one of them again afterwards. Call this after the tables
        // are set up, because later table changes do not reach the files.
        for (const char* name : {kBaseHorseDatabase, kWorkingHorseDatabase})
            WriteDatabase(root_ + "/" + name, StoreHorseDatabase, kHorseDatabaseBytes);
        // The lambda captures nothing, so it converts to the plain function pointer that Store
        // requires.
        WriteDatabase(root_ + "/" + kWorkingCreatedNames, [](uint8_t* plain) { SaveCreatedNameTable(plain); },
                      kCreatedNamesFileBytes);
    }
    void WritePeopleFiles() {
        for (const char* name : {kBasePeopleDatabase, kWorkingPeopleDatabase})
            WriteDatabase(root_ + "/" + name, StorePeopleDatabase, kPeopleDatabaseBytes);
    }
    // An edited stallion saved through the model, its sire the given registry horse.
    static uint32_t MakeEdited(const char* name, uint16_t sire, uint16_t grandsire = kNoAncestor) {
        // Slot 0 of the pedigree is the sire and slot 2 the sire's sire. InitNew must come first,
        // since it picks the ids that SaveToTables fills. Its failure is recorded with EXPECT
        // because ASSERT needs a function returning void. No limit of ten applies here: that
        // belongs to the editor mode, not to the model.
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
        // The clear comes before the flag and the name so that it does not wipe them. The
        // editor-created flag is what tells such an entry from a horse of the database when unused
        // ancestors are collected after a deletion.
        const uint32_t r = FindFreeRegistryId();
        ClearRegistryEntry(r);
        SetRegistryEditorCreated(r, 1);
        SetRegistryNameWord(r, 0, AddCreatedName(name));
        return static_cast<uint16_t>(r);
    }
    // The press and its release are queued with times ahead of the platform's clock, 60 units
    // apart. The call returns at once, so it can be made before a mode that blocks until it sees
    // the click.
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
    // The ten go straight into the tables through the model, then into the files, because the mode
    // works from the database it loads.
    for (int i = 0; i < 10; ++i) MakeEdited("ジュウトウ", kNoAncestor);
    WriteHorseFiles();
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.choices = {0};   // 新規作成, then the menu is cancelled
    EditStallionsMode();
    EXPECT_TRUE(d.Has("say 62000")) << d.Transcript();
    EXPECT_TRUE(d.Has("say 「すでに10頭登録されています。これ以上登録できません。」")) << d.Transcript();
    // One element more than the maximum leaves room for the end mark, kStallionNone, after ten
    // ids.
    uint16_t list[kMaxEditedStallions + 1];
    EXPECT_EQ(ListEditedStallionsBounded(list), 10u);
    EXPECT_EQ(list[10], kStallionNone);
    // A working database with more than the mode makes still fills only the ten ids and the end.
    MakeEdited("ジュウイチ", kNoAncestor);
    // The eleventh stallion was made through the model, past the mode's limit. The count stays at
    // 10 and the end mark stays at index 10, so the eleven-element array is not overrun.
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
    // The ids and the name word are read now, because the deletion clears the records they come
    // from and the checks below still need them.
    const uint32_t gone = first.StallionId();
    const uint32_t goneRegistry = GetStallionRegistryId(gone);
    const uint32_t goneWord = GetRegistryNameWord(goneRegistry, 0);
    // The shared ancestor is the sire here, slot 0, but stood in slot 4 of the first stallion. A
    // collection that compared matching slots alone would take it for unused and free a horse this
    // pedigree still refers to.
    const uint32_t kept = MakeEdited("ノコルウマ", shared);
    // Saving the first stallion raised the count from 0 to 1, because registry entry 600 belongs
    // to stallion 300. The kept stallion adds nothing: its sire is a created ancestor without a
    // stallion record.
    EXPECT_EQ(GetStallionSonsAtStud(300), 1u);
    // Deleting will lower the count again, so starting it at 0 reaches the edge case: a plain
    // unsigned decrement would wrap round to a huge number.
    SetStallionSonsAtStud(300, 0);   // not below 0
    WriteHorseFiles();

    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.choices = {2};
    test_support::PickAnswer pick;
    // Row 0 of the deletion list is the first stallion made, and the single yes answers the
    // question that follows the pick.
    pick.marks = {0};
    d.picks = {pick};
    d.answers = {true};
    EditStallionsMode();
    EXPECT_TRUE(d.Has("ask 62023 → yes")) << d.Transcript();

    EXPECT_FALSE(IsStallionEdited(gone));
    EXPECT_EQ(GetStallionSonsAtStud(300), 0u);
    EXPECT_TRUE(IsRegistrySlotFree(goneRegistry));
    EXPECT_TRUE(IsRegistrySlotFree(ownDam));
    // Name words for created names start at kCreatedNameFirstId, so subtracting it gives the slot
    // number. A zero first byte marks the slot as empty.
    EXPECT_EQ(GetCreatedNameSlot(goneWord - kCreatedNameFirstId)[0], 0);
    EXPECT_FALSE(IsRegistrySlotFree(shared));
    EXPECT_TRUE(IsStallionEdited(kept));
    EXPECT_FALSE(IsRegistrySlotFree(600));   // a horse of the database is never collected
}

TEST_F(DataEditorsFlow, ResetAllLeavesNoEditedStallionInTablesOrFilesUnlessTheInstalledOneFails) {
    // The order matters: the installed file is written while no edited stallion exists, and just
    // the working files are rewritten after one is made. A reset therefore has something to remove
    // and a clean source to restore from.
    WriteHorseFiles();   // the installed database: no edited stallion
    const uint32_t edited = MakeEdited("ケサレルウマ", kNoAncestor);
    const uint32_t word = GetRegistryNameWord(GetStallionRegistryId(edited), 0);
    WriteDatabase(root_ + "/" + kWorkingHorseDatabase, StoreHorseDatabase, kHorseDatabaseBytes);
    WriteDatabase(root_ + "/" + kWorkingCreatedNames, [](uint8_t* plain) { SaveCreatedNameTable(plain); },
                      kCreatedNamesFileBytes);

    // A damaged installed database: nothing is saved over the working files, no success is told.
    std::vector<uint8_t> base = test_support::ReadFileBytes(root_ + "/" + kBaseHorseDatabase);
    std::vector<uint8_t> damaged = base;
    // Flipping bits in one byte keeps the file at its full length, so the damage has to be noticed
    // from the content and not from the size.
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
    // The file still holds the edited stallion's name, so it cannot be all zeros. Had the failed
    // reset saved an emptied name table, it would be.
    EXPECT_NE(plain, std::vector<uint8_t>(kCreatedNamesFileBytes, 0));

    // With the intact bytes back, the same choice and the same yes must now go through, which
    // shows that the damage alone stopped the first run.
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
    // A stallion was just added to the tables so that the load has something to replace. Without
    // it the count of 0 could come from tables that were already empty, and would say nothing
    // about the file.
    ASSERT_TRUE(LoadHorseDatabase(kWorkingHorseDatabase));
    EXPECT_EQ(ListEditedStallionsBounded(list), 0u);
}

// Three home jockeys and two home trainers in the detailed tables.
void MakePeople() {
    // The jockeys share a family name and differ in the given name, while the trainers get a
    // family name alone. These calls touch the tables, so WritePeopleFiles has to follow before an
    // editor loads them.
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
        // The flags are a global and the pass before left its edits in the working file. Both are
        // reset so that the byte checked at the end holds this case's bit alone.
        g_EditedNameFlags = 0;
        WritePeopleFiles();
        NameEditor editor(c.people);
        const uint32_t count = editor.Load();
        // Wrapping needs at least two rows: with one, the first and the last row are the same and
        // the checks below would prove nothing.
        ASSERT_GE(count, 2u);
        editor.SetRow(count - 1);
        editor.Next();
        EXPECT_EQ(editor.Row(), 0u);
        editor.Previous();
        EXPECT_EQ(editor.Row(), count - 1);

        // Copies are taken because the editor hands out C strings, whose text may change with the
        // edits that follow.
        const std::string family = editor.FamilyName();
        const std::string given = editor.GivenName();
        test_support::ScriptedDialogue d;
        ScopedDialogue scope(d);
        // The entries are answered in the order family name, given name, reading, and nullopt is a
        // cancel. Here the family name was already accepted when the given name is cancelled, yet
        // the edit must answer -1 and leave both names and the flags as they were.
        d.entries = {std::string("アラタ"), std::nullopt};   // the given name is cancelled
        EXPECT_EQ(editor.EditNames(), -1);
        EXPECT_EQ(editor.FamilyName(), family);
        EXPECT_EQ(editor.GivenName(), given);
        EXPECT_EQ(g_EditedNameFlags, 0);

        // A changed name asks for its reading; a cancel there keeps the old one.
        const std::string reading = editor.Reading();
        d.entries = {std::string("アラタ"), std::string("ナ"), std::nullopt};
        // Cancelling the reading is not a cancel of the edit: the new names stay and the answer is
        // 0, with the old reading beside them.
        EXPECT_EQ(editor.EditNames(), 0);
        EXPECT_STREQ(editor.FamilyName(), "アラタ");
        EXPECT_EQ(editor.Reading(), reading);
        // The given name changes from ナ to ヒロ, which is enough to bring up the reading prompt
        // again.
        d.entries = {std::string("アラタ"), std::string("ヒロ"), std::string("アラタヒロ")};
        EXPECT_EQ(editor.EditNames(), 0);
        EXPECT_STREQ(editor.Reading(), "アラタヒロ");
        // The same name again: no reading asked.
        d.Forget();
        d.entries = {std::string("アラタ"), std::string("ヒロ")};
        EXPECT_EQ(editor.EditNames(), 0);
        EXPECT_FALSE(d.Has("prompt 62034")) << d.Transcript();
        std::vector<uint8_t> plain;
        ASSERT_TRUE(ReadDatabasePlain(kWorkingPeopleDatabase, kPeopleDatabaseBytes, plain));
        // The edited-name flags are the last byte of the plain people database. Equality, not a
        // bit test, also shows that the other kind's bit is clear.
        EXPECT_EQ(plain[kPeopleDatabaseBytes - 1], c.bit);

        // The installed names come back into the tables.
        EXPECT_EQ(editor.RestoreEntry(), 0);
        EXPECT_EQ(editor.FamilyName(), family);
    }
}

// Each name editor runs until the player leaves its list: a right click on the list ends the mode.
TEST_F(DataEditorsFlow, TheNameEditorsEndAtARightClickOnTheirList) {
    MakePeople();
    WritePeopleFiles();
    struct ListKeptOpen {};
    bool thrown = false;
    uint64_t deadline = 0;
    // The modes run their own loop, so a list that ignores the click would hang the test. This
    // hook runs before input is polled and throws out of the loop once the deadline has passed.
    // The thrown flag limits it to one throw, so polling during the unwinding is not interrupted
    // again.
    platform_->input.beforePoll = [&] {
        if (thrown || platform_->shared.now < deadline) return;
        thrown = true;
        throw ListKeptOpen{};
    };
    // The hook refers to locals of this test. Declared after them, this guard is destroyed first
    // and removes the hook before they go, whichever way the test is left.
    struct Unhook {
        plat::null::NullPlatform* p;
        ~Unhook() { p->input.beforePoll = nullptr; }
    } unhook{platform_};
    for (int (*mode)() : {EditJockeyNamesMode, EditTrainerNamesMode}) {
        deadline = platform_->shared.now + 10000;
        // The click is queued before the mode is called, since the call does not return until the
        // list is closed.
        RightClickAt(400, 400);
        bool ended = true;
        try {
            EXPECT_EQ(mode(), 1);
        } catch (const ListKeptOpen&) {
            ended = false;
        }
        EXPECT_TRUE(ended) << "the list stayed open";
        // After an escape the second mode is not tried: the thrown flag is already set, so the
        // hook would no longer break a loop that stays open.
        if (!ended) break;
    }
}

TEST_F(DataEditorsFlow, RestoringEveryNameClearsBothFlags) {
    MakePeople();
    WritePeopleFiles();
    // Both bits are set beforehand, so a restore that covered just the jockeys or just the
    // trainers would leave one behind.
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
    // The byte in the file is checked as well as the global, because the flags have to be cleared
    // before the working file is saved for both to read 0.
    EXPECT_EQ(plain[kPeopleDatabaseBytes - 1], 0);
}

// ---- Pictures --------------------------------------------------------------------------------------

TEST_F(DataEditorsFlow, TheEditedStallionListAnswersARowOfTheCallersList) {
    std::vector<uint16_t> ids;
    for (const char* name : {"ミナミカゼ", "アオゾラ", "ハヤテオー"}) ids.push_back(static_cast<uint16_t>(MakeEdited(name, kNoAncestor)));
    // The array ends with kStallionNone, which the count of 3 passed below leaves out.
    ids.push_back(static_cast<uint16_t>(kStallionNone));
    // The copy is compared after each run: the list may arrange its own rows, but the caller's
    // array must keep its order, as the answer is an index into that array.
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
    // With a count of 0 there is no row to answer, so the result is the same -1 as for a closed
    // list. No scripted dialogue is in scope at this point.
    EXPECT_EQ(ShowEditStallionList(ids.data(), 0), -1);
}

TEST_F(DataEditorsFlow, TheEditedStallionListsGradesPageLooksAsBefore) {
    struct Made {
        const char* name;
        int32_t speed, stamina;
    } made[] = {{"ミナミカゼ", 66, 51}, {"アオゾラ", 58, 45}, {"ハヤテオー", 62, 50}};
    // The figures sit near the grade limits: speed 66 is graded Ｓ while 65 is Ａ, and stamina 51 is
    // graded Ａ while 50 is Ｂ.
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
    // The page is set directly on the list, without a click, so it must be redrawn by hand before
    // the frame is compared.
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
    // The panel is given the editor by reference, so the row chosen here decides whose portrait
    // and name plate it opens with.
    editor.SetRow(1);
    ShowEditorBackdrop();
    NameEditorPanel panel(editor);
    panel.Open();
    ASSERT_NE(panel.Portrait(), nullptr);
    ASSERT_NE(panel.NamePlate(), nullptr);
    RunFor(300);
    test_support::ExpectPresentedMatchesGolden("name_editor_jockey_entry");

    // The next button (command 3585) moves both person panels on, wrapping from the last.
    const uint32_t count = editor.Count();
    // As many steps as there are rows must lead back to the start. With three rows the path is 1,
    // 2, 0, 1, so the wrap is crossed on the way, and both panels have to follow the editor at
    // each step.
    for (uint32_t step = 0; step < count; ++step) {
        EXPECT_EQ(panel.Command(3585), 0);
        EXPECT_EQ(panel.Portrait()->entityId, editor.Person());
        EXPECT_EQ(panel.NamePlate()->entityId, editor.Person());
    }
    EXPECT_EQ(editor.Row(), 1u);
    panel.Close();
    // Closing drops the person panels, so pointers taken from Portrait or NamePlate must not be
    // kept across Close.
    EXPECT_EQ(panel.Portrait(), nullptr);
    HideEditorBackdrop();
}

// ---- The stallion edit screen ------------------------------------------------------------------

// A stallion with every field chosen and a full pedigree of registry horses on three named lines.
void MakeFullModel(EditStallionModel& m) {
    ASSERT_TRUE(m.InitNew());
    // Lines 1-3 with their parent lines 4 and 5.
    static const char* const kLines[] = {"ノーザン", "ナスルーラ", "ロイヤル", "ネアルコ", "サンシモン"};
    // Sire lines are numbered from 1 here while the array starts at 0, hence line + 1 below. The
    // code buffer is zeroed afresh in each pass, so a short name carries no rest of a longer one.
    for (uint32_t line = 0; line < 5; ++line) {
        uint8_t code[20] = {};
        EncodeKanaName(kLines[line], code, sizeof code);
        SetSireLineNameCode(line + 1, code);
    }
    SetSireLineParent(1, 4);
    SetSireLineParent(2, 4);
    SetSireLineParent(3, 5);
    static const char* const kNames[kPedigreeSlots] = {
        "ホシノオウジ", "ハナノミチ", "ノーザンスター", "ユキノハナ", "ロイヤルキング", "アサカゼ", "ノーザンダンサー",
        "ナタルマ", "ナスルーラ", "ミスハナ", "ロイヤルチャージ", "ソヨカゼ", "ハイペリオン", "ミドリノオカ"};
    for (uint32_t s = 0; s < kPedigreeSlots; ++s) {
        const uint16_t id = static_cast<uint16_t>(1000 + s);
        ClearRegistryEntry(id);
        SetRegistryNameWord(id, 0, AddCreatedName(kNames[s]));
        SetRegistrySex(id, s & 1);
        m.SetAncestor(s, id);
        m.SetAncestorLine(s, static_cast<uint16_t>(1 + s % 3));
    }
    m.SetName("ゴールデンロード");
    // The starts, wins and factors matter to the tests that reuse this model: 5 wins agree with
    // the notable win set below, and the three factors chosen here leave one more before the limit
    // of four.
    const std::pair<EditField, int32_t> fields[] = {
        {kEditCountry, 0},   {kEditAge, 4},         {kEditStudFee, 300},     {kEditRating, 65},
        {kEditSpeed, 68},    {kEditStamina, 60},    {kEditGrowthType, 1},    {kEditGrowthPersistence, 2},
        {kEditSurface, 0},   {kEditHealth2, 3},     {kEditTemper1, 2},       {kEditHealth1, 1},
        {kEditFlexibility1, 3}, {kEditFlexibility2, 1}, {kEditGuts1, 2},     {kEditGuts2, 0},
        {kEditTemper2, 2},   {kEditCoatColour, 4},  {kEditFaceMark, 2},      {kEditPortraitKey, 6},
        {kEditStarts, 12},   {kEditWins, 5},        {kEditFactor3, 2},       {kEditFactor5, 1},
        {kEditSignedFactor, 0},
    };
    for (const auto& [field, value] : fields) m.Set(field, value);
    // The distance is derived from flexibility and stamina, so it is computed after the fields are
    // set. The values 3, 1 and 60 give distance code 7 and range 2.
    m.ComputeDistance();
    m.SetLegMark(0, true);
    m.SetLegMark(3, true);
    // SetMainWin takes a race id while MarkRace takes a place in the notable race table. Both
    // calls name the same race, at place 3, and have to be kept in step.
    m.SetMainWin(0, static_cast<int32_t>(NotableRaceAt(3)));
    m.MarkRace(3);
}

// The horse pictures and figures the screen draws, for the scope.
struct HorseArchives {
    // As a local declared ahead of the screen, this is destroyed after it, so the archives stay
    // open for as long as the screen can draw from them.
    HorseArchives() {
        for (int a : {kHorsePictureArchive, kHorseFigureArchive})
            OpenKeyedArchive(g_KeyedArchives[a], GetKeyedArchiveFileName(a));
    }
    ~HorseArchives() {
        for (int a : {kHorsePictureArchive, kHorseFigureArchive}) g_KeyedArchives[a].Close();
    }
};

TEST_F(DataEditorsFlow, BackClosesAnUntouchedEditAtOnceAndAsksAfterAnyChoice) {
    const uint32_t stallion = MakeEdited("モドルウマ", kNoAncestor);
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    {
        EditStallionModel model;
        model.LoadFromStallion(stallion);
        EditStallionPedigreeScreen screen(model);
        screen.Show();
        screen.Command(164);
        // No modal loop runs in this test, so the flag that would end one is read directly. It has
        // to be put back to 0 by hand before the next command, or a stale 1 would hide a screen
        // that stayed open.
        EXPECT_EQ(g_ModalEndFlag, 1);
        EXPECT_EQ(d.Count("ask"), 0u) << d.Transcript();
        g_ModalEndFlag = 0;
        // A view switch counts as a choice: back asks, and a no keeps the screen.
        screen.Command(277);
        EXPECT_EQ(screen.View(), 1);
        // The script holds no answer for this question, and the dialogue then answers no.
        screen.Command(164);
        EXPECT_TRUE(d.Has("ask 62003 → no")) << d.Transcript();
        EXPECT_EQ(g_ModalEndFlag, 0);
        screen.Hide();
        EXPECT_FALSE(model.IsModified()) << "hiding resets the model";
    }
    // A new stallion let go gives back its registry entry and its placeholder name.
    EditStallionModel fresh;
    ASSERT_TRUE(fresh.InitNew());
    // InitNew already takes a registry entry and a created name, so their ids are noted here to
    // check that both are given back. The stallion record is different: its id is chosen, but the
    // record is not filled before a save.
    const uint32_t registry = fresh.RegistryId();
    const uint32_t word = fresh.NameWord(0);
    const uint32_t stallionSlot = fresh.StallionId();
    EditStallionPedigreeScreen screen(fresh);
    screen.Show();
    screen.Command(276);
    d.answers = {true};
    screen.Command(164);
    // Leaving a new stallion asks question 62002, while leaving an existing one asked 62003 above.
    EXPECT_TRUE(d.Has("ask 62002 → yes")) << d.Transcript();
    EXPECT_EQ(g_ModalEndFlag, 1);
    EXPECT_TRUE(IsRegistrySlotFree(registry));
    uint8_t code[10] = {};
    GetCreatedNameCode(word - kCreatedNameFirstId, code);
    EXPECT_EQ(code[0], 0);
    EXPECT_EQ(GetStallionAbilityId(stallionSlot), kAbilityNone) << "the stallion record stays free";
    g_ModalEndFlag = 0;
    screen.Hide();
}

TEST_F(DataEditorsFlow, SaveRefusesAnIncompleteStallionAndWinsThatDisagree) {
    WriteHorseFiles();
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    EditStallionModel model;
    ASSERT_TRUE(model.InitNew());
    EditStallionPedigreeScreen screen(model);
    screen.Show();
    screen.Command(165);
    EXPECT_TRUE(d.Has("say 62019")) << d.Transcript();
    screen.Hide();

    EditStallionModel full;
    MakeFullModel(full);
    // The screen keeps a reference to the model, so the wins can be changed here and again further
    // down without building a new screen.
    full.Set(kEditWins, 1);   // a weight-2 notable win needs two
    EditStallionPedigreeScreen second(full);
    second.Show();
    d.Forget();
    second.Command(165);
    EXPECT_TRUE(d.Has("say 62020")) << d.Transcript();
    // The wins are checked before the question, so a refusal shows its message, asks nothing and
    // leaves the screen open.
    EXPECT_EQ(d.Count("ask"), 0u);
    EXPECT_EQ(g_ModalEndFlag, 0);
    // Agreeing wins and a yes save the stallion into the tables and the working files.
    full.Set(kEditWins, 5);
    d.answers = {true};
    second.Command(165);
    EXPECT_TRUE(d.Has("ask 62021 → yes")) << d.Transcript();
    EXPECT_EQ(g_ModalEndFlag, 1);
    const uint32_t saved = full.StallionId();
    EXPECT_STREQ(GetStallionName(saved), "ゴールデンロード");
    g_ModalEndFlag = 0;
    second.Hide();
    // The working file holds it too.
    ClearStallion(saved);
    ASSERT_TRUE(LoadHorseDatabase(kWorkingHorseDatabase));
    ASSERT_TRUE(LoadCreatedNames(kWorkingCreatedNames));
    EXPECT_STREQ(GetStallionName(saved), "ゴールデンロード");
}

TEST_F(DataEditorsFlow, TheEditScreenShowsAFullPedigreeInEachView) {
    HorseArchives archives;
    // The sample has to be in the folder under this name before LoadRaceMaster is called, since
    // the model's notable win is a race of that programme.
    test_support::WriteFileBytes(root_ + "/RZQDATA5.RZQ", race_test::SampleRaceMaster());
    LoadRaceMaster();
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    EditStallionModel model;
    MakeFullModel(model);
    ShowEditorBackdrop();
    EditStallionPedigreeScreen screen(model);
    screen.Show();
    // The 6, 4 and 2 are the portrait key, coat colour and face mark that MakeFullModel set.
    EXPECT_EQ(screen.HorseFigure(), HorseFigureKey(0, 6, 4, 2));
    const char* const kGoldens[] = {"stallion_edit_names", "stallion_edit_lines", "stallion_edit_parent_lines"};
    for (int32_t view = 0; view < 3; ++view) {
        // Commands 276 to 278 select views 0 to 2, so the command is the view number added to 276.
        screen.Command(276 + view);
        RunFor(200);
        test_support::ExpectPresentedMatchesGolden(kGoldens[view]);
    }
    // A created ancestor's name of 14 characters (two name words) stays inside the dam's slot.
    SetRegistryNameWord(1001, 0, AddCreatedName("アイウエオカキクケ"));
    SetRegistryNameWord(1001, 1, AddCreatedName("コサシスセ"));
    screen.Command(276);
    RunFor(200);
    layout_check::StopWatching();
    // The layout check returns a list of problems. Comparing its description with an empty string
    // makes a failure print what overlaps or sticks out, instead of a bare count.
    EXPECT_EQ(layout_check::DescribeAll(layout_check::CheckScreen(g_MainWindowId)), "");
    // Existing horses of the registry: no slot may be given a horse or a line but the parents.
    EXPECT_TRUE(screen.IsSlotAvailable(0));
    EXPECT_FALSE(screen.IsSlotAvailable(6));
    screen.Hide();
    HideEditorBackdrop();
}

TEST_F(DataEditorsFlow, ThePopupsClearRowClearsTheWinAndEscapeLeavesIt) {
    test_support::WriteFileBytes(root_ + "/RZQDATA5.RZQ", race_test::SampleRaceMaster());
    LoadRaceMaster();
    EditStallionModel model;
    ASSERT_TRUE(model.InitNew());
    // Race 1307 stands at place 0 of the notable race table, so this win and the mark below belong
    // to the same race. Clearing the win must undo both.
    model.SetMainWin(0, 1307);
    model.MarkRace(0);
    // The popup stands centred: ten item rows under the two fixed rows, 312 pixels high.
    const int32_t top = (600 - 312) / 2;
    // Its look first, over the busy ground (the edit screen in the game), the pointer on the third race.
    const char* const labels[] = {"取り消し", "春の大賞典", "桜花賞", "皐月賞", "優駿牝馬", "東京優駿", "宝塚記念",
                                  "菊花賞", "秋の大賞典", "有馬記念", "マイル王者決定戦", "短距離王者決定戦", "ダート王者決定戦"};
    const test_support::BusyGround ground;
    NotableRaceChoicePopup popup;
    popup.Build(13, labels, 0, 1);
    plat::Event move{plat::EventKind::MouseMove};
    move.x = 400;
    // Past the frame and the two fixed rows, then two races down and 10 pixels into the next: 144
    // + 12 + 48 + 48 + 10 = 262, inside the third race.
    move.y = top + 12 + 48 + 24 * 2 + 10;
    platform_->input.Push(move, platform_->shared.now + 100);
    RunFor(300);
    test_support::ExpectPresentedMatchesGolden("notable_race_popup");
    popup.Hide();
    // Key 27 is Escape. Press and release are queued ahead of the call, because ChangeNotableWin
    // runs the popup until it is closed.
    platform_->input.Push(test_support::Key(plat::EventKind::KeyDown, 27), platform_->shared.now + 200);
    platform_->input.Push(test_support::Key(plat::EventKind::KeyUp, 27), platform_->shared.now + 260);
    EXPECT_EQ(ChangeNotableWin(model, 0), -1);
    EXPECT_EQ(model.GetMainWin(0), 1307);
    // The height is 144 + 12 + 24 + 10 = 190, which lies in the second fixed row, the one that
    // clears the win.
    ClickAt(400, top + 12 + 24 + 10, 200);
    RunFor(0);
    EXPECT_EQ(ChangeNotableWin(model, 0), 0);
    EXPECT_EQ(model.GetMainWin(0), -1);
    EXPECT_FALSE(model.IsRaceMarked(0));

}

TEST_F(DataEditorsFlow, TheFactorPanelDisablesTheUnsetFactorsAtFour) {
    EditStallionModel model;
    MakeFullModel(model);
    // MakeFullModel set factor 3, factor 5 and the signed factor, whose value 0 counts as chosen.
    // This one makes four.
    model.Set(kEditFactor1, 1);   // four factors: every button of the others is disabled
    const test_support::BusyGround ground;   // in the game, the edit screen
    {
        EditStallionFactorPanel panel;
        panel.Show(model);
        RunFor(200);
        // Button 228 stands for a factor still unset and 227 for one already chosen. The chosen
        // ones stay enabled so that the player can still change them at the limit.
        EXPECT_FALSE(panel.ButtonFor(228)->enabled);
        EXPECT_TRUE(panel.ButtonFor(227)->enabled);
        test_support::ExpectPresentedMatchesGolden("stallion_factor_panel");
        // Closing without applying leaves the model's factors.
        InputEvent close{};
        close.type = kEventLeftButton;
        close.code = 240;
        panel.OnNotify(close);
        close.code = 241;
        panel.OnNotify(close);
        EXPECT_EQ(g_ModalEndFlag, 1);
        EXPECT_EQ(model.Get(kEditFactor3), 2);
        g_ModalEndFlag = 0;
        panel.Hide();
    }
}

TEST_F(DataEditorsFlow, TheNumberPickerMarksItsDigits) {
    const test_support::BusyGround ground;   // in the game, the edit screen
    EditStallionNumberPicker picker;
    // The starting value is set before Show, so that the first drawing already marks its digits.
    picker.current = 12;
    picker.Show(15);
    RunFor(200);
    test_support::ExpectPresentedMatchesGolden("stallion_number_picker");
    // A click on the tens digit 0 keeps the ones: 2.
    ClickAt(164 + 76 + 4, 104 + 32 + 4, 10);
    RunFor(200);
    EXPECT_EQ(picker.current, 2);
    picker.Hide();
}

TEST_F(DataEditorsFlow, NewOpensTheEditScreenAndARightClickLeavesIt) {
    WriteHorseFiles();
    test_support::ScriptedDialogue d;
    ScopedDialogue scope(d);
    d.choices = {0};   // 新規作成, then the menu is cancelled
    // The id is noted before the mode runs. The new stallion takes the first free registry entry,
    // so this is the one it must have given back by the end.
    const uint32_t registry = FindFreeRegistryId();
    // The click waits in the queue until the edit screen polls for input. As nothing has been
    // chosen on the screen by then, it closes without a question.
    RightClickAt(400, 300);
    EditStallionsMode();
    EXPECT_EQ(d.Count("ask"), 0u) << d.Transcript();
    EXPECT_TRUE(IsRegistrySlotFree(registry)) << "the new stallion's entry is given back";
    uint16_t list[kMaxEditedStallions + 1];
    EXPECT_EQ(ListEditedStallionsBounded(list), 0u);
}

}  // namespace
