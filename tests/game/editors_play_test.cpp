// The editors played from the title at the real windows, and a new game that uses what they wrote:
// an edited stallion's sire changed in its pedigree (a name the checks refuse first) and saved, a
// jockey renamed in the name editor; then a new game's conversation offers the edited stallion in
// its list and keeps it and the edited jockey names, and both stand in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "database/entities/jockey.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/stallion.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "editors/edit_stallion_model.h"
#include "editors/name_editor.h"
#include "editors/stallion_edit_screen.h"
#include "editors/stallion_pedigree.h"
#include "game/main_screen.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/choice_menu.h"
#include "gamekit/modal.h"
#include "gamekit/talk_window.h"
#include "gamekit/program_entry.h"
#include "gamekit/text_input_dialog.h"
#include "info/entity_pickers.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/game/quick_setup.h"
#include "tests/game/side_mode_player.h"
#include "tests/support/scripted_dialogue.h"

namespace {

namespace fs = std::filesystem;
using side_mode::Named;
using side_mode::Shown;
using side_mode::SideModePlayer;

// The edit screen's commands: the sire's slot and save.
constexpr uint16_t kSireSlot = 280, kSave = 165;
// What the editor says to a stallion's own name typed into its pedigree.
constexpr uint32_t kOwnNameRefused = 62013;
// The name editor's panel: the names and close.
constexpr uint16_t kNames = 3586, kClose = 3589;

const char kEdited[] = "ハヤテノカミ";
const char kFamily[] = "ハヤテ", kGiven[] = "タロウ", kReading[] = "ハヤテタロウ";

bool MenuHolds(ChoiceMenuWindow& menu, const std::string& item) {
    for (int32_t i = 0; i < menu.count; ++i)
        if (menu.ItemText(i) && std::string(menu.ItemText(i)).rfind(item, 0) == 0) return true;
    return false;
}

uint32_t StallionNamed(const std::string& name) {
    for (uint32_t s = 0; s < kStallionNone; ++s)
        if (!IsStallionSlotFree(s) && name == GetStallionName(s)) return s;
    return kStallionNone;
}

class EditorsPlay : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        // The editors write the working files: copies of the test's own.
        root_ = linked_install::LinkedInstall({kWorkingHorseDatabase, kWorkingPeopleDatabase, kWorkingCreatedNames});
        for (const char* name : {kWorkingHorseDatabase, kWorkingPeopleDatabase, kWorkingCreatedNames})
            fs::copy_file(linked_install::kInstalled / name, fs::path(root_) / name);
        // An edited stallion in the working data: a copy of the first stallion of the data whose
        // record the editor takes whole, under a name of its own.
        test_support::FreshPlatform(root_);
        ASSERT_TRUE(InitApplication());
        StartUp();
        ASSERT_TRUE(LoadHorseDatabase(kWorkingHorseDatabase));
        ASSERT_TRUE(LoadCreatedNames(kWorkingCreatedNames));
        EditStallionModel model;
        for (uint32_t s = 0; s < kStallionNone && sire_.empty(); ++s) {
            if (IsStallionSlotFree(s)) continue;
            EditStallionModel from;
            from.LoadFromStallion(s);
            if (!from.IsComplete() || !from.AreWinsConsistent()) continue;
            ASSERT_TRUE(model.InitNew());
            for (uint32_t f = 0; f < kEditFieldCount; ++f) model.Set(static_cast<EditField>(f), from.Get(static_cast<EditField>(f)));
            for (uint32_t slot = 0; slot < kPedigreeSlots; ++slot) {
                model.SetAncestor(slot, from.GetAncestor(slot));
                model.SetAncestorLine(slot, from.GetAncestorLine(slot));
            }
            model.SetName(kEdited);
            ASSERT_TRUE(model.IsComplete());
            model.SaveToTables();
            // The sire it is given in the editor: another stallion's, of a name the entry takes.
            for (uint32_t t = s + 1; t < kStallionNone && sire_.empty(); ++t)
                if (!IsStallionSlotFree(t) && GetStallionRegistryId(t) != from.GetAncestor(0) &&
                    EditStallionNameCheck(GetStallionName(t), true, nullptr) == nullptr)
                    sire_ = GetStallionName(t);
        }
        ASSERT_FALSE(sire_.empty());
        ASSERT_TRUE(SaveHorseDatabase(kWorkingHorseDatabase));
        ASSERT_TRUE(SaveCreatedNames(kWorkingCreatedNames));
        ForgetEarlierRun();
    }
    void TearDown() override { ForgetEarlierRun(); }

    std::string root_, sire_;
};

TEST_F(EditorsPlay, EditedPedigreeAndJockeyNamesStandInANewGame) {
    quick_setup::QuickSetupOff realSetup;
    plat::null::NullPlatform& p = test_support::FreshPlatform(root_);
    ASSERT_TRUE(InitApplication());
    StartUp();
    std::string stallionSire;
    uint32_t renamed = 0;
    bool inGame = false;
    SideModePlayer play(p);
    side_mode::HeardWindows windows(play);
    play.patience = 200;
    // The stallion editor: the edited stallion's sire, the own name refused first, then saved.
    play.Title("the stallion editor", kTitleStallionEditor);
    play.Step("the editor's menu: edit", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "エディット", now); });
    play.Step("the edited stallions: the first", Shown<PickerPanel>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickListRow(top, 0, now); });
    for (const std::string& name : {std::string(kEdited), sire_}) {
        play.Step("the pedigree: the sire's slot", Shown<EditStallionPedigreeScreen>(),
                  [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, kSireSlot, now, "the sire"); });
        play.Step("the sire's name: " + std::string(name == kEdited ? "its own, refused" : "another stallion's"),
                  Shown<TextInputDialog>(), [name](SideModePlayer& s, Widget*, uint64_t now) { s.Retype(name, now); });
    }
    play.Step("the pedigree: saved", Shown<EditStallionPedigreeScreen>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, kSave, now, "save"); });
    play.Step("the editor's menu: left", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.CancelMenu(top, now); });
    // The name editor: the first jockey renamed.
    play.Title("the name editor", kTitleNameEditor);
    play.Step("the name editor's menu: jockeys", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "騎手名", now); });
    uint32_t jockey = kJockeyCount;
    std::string oldNames, shownNames;   // the jockey's names and reading, and what the entries start with
    play.Step("the jockeys: the first", Shown<PickerPanel>(), [&jockey](SideModePlayer& s, Widget* top, uint64_t now) {
        jockey = dynamic_cast<PickerPanel*>(top)->list->IdAt(0);
        s.ClickListRow(top, 0, now);
    });
    play.Step("the jockey: his names", Named("NameEditorPanel"), [&](SideModePlayer& s, Widget* top, uint64_t now) {
        oldNames = std::string(GetJockeyFamilyName(jockey)) + "/" + GetJockeyGivenName(jockey) + "/" + GetJockeyReading(jockey) + "/";
        s.ClickCommand(top, kNames, now, "names");
    });
    // Each entry starts from the old text, which is erased before the new one is typed.
    for (const char* text : {kFamily, kGiven, kReading})
        play.Step(text == kReading ? "the new name's reading" : text == kFamily ? "the family name" : "the given name",
                  Shown<TextInputDialog>(), [&shownNames, text](SideModePlayer& s, Widget* top, uint64_t now) {
                      shownNames += std::string(dynamic_cast<TextInputDialog*>(top)->buffer) + "/";
                      s.Retype(text, now);
                  });
    play.Step("the jockey: closed", Named("NameEditorPanel"),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, kClose, now, "close"); });
    play.Step("the jockeys: left", Shown<PickerPanel>(), [](SideModePlayer& s, Widget*, uint64_t now) { s.RightClick(now, "leave"); });
    play.Step("the name editor's menu: left", Shown<ChoiceMenuWindow>(),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.CancelMenu(top, now); });
    // A new game: its conversation answered as the year's player would, the edited jockey names
    // taken where the conversation asks which edited names to use.
    play.Title("a new game", kTitleNewGame);
    std::string offered;
    play.Step("the edited stallions: ours, chosen from the list",
              Shown<PickerPanel>([](PickerPanel& picker) {
                  return picker.list && picker.list->count > 0 && IsStallionEdited(picker.list->IdAt(0));
              }),
              [&](SideModePlayer& s, Widget* top, uint64_t now) {
                  offered = GetStallionName(dynamic_cast<PickerPanel*>(top)->list->IdAt(0));
                  s.ClickListRow(top, 0, now);
              });
    play.Step("the edited names: the jockeys'",
              Shown<ChoiceMenuWindow>([](ChoiceMenuWindow& m) { return MenuHolds(m, "騎手名のエディットデータ"); }),
              [](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "騎手名のエディットデータ", now); });
    play.Step("the game's first week: looked at, the game ended", Shown<MainScreen>(), [&](SideModePlayer& s, Widget*, uint64_t now) {
        inGame = true;
        const uint32_t stallion = StallionNamed(kEdited);
        if (stallion < kStallionNone) stallionSire = GetRegistryName(GetRegistrySire(GetStallionRegistryId(stallion)));
        for (uint32_t j = 0; j < kJockeyCount; ++j)
            if (std::string(GetJockeyFamilyName(j)) == kFamily && std::string(GetJockeyGivenName(j)) == kGiven &&
                std::string(GetJockeyReading(j)) == kReading)
                ++renamed;
        SetEndRequested(1);
        s.RightClick(now, "end the turn");
    });
    play.Title("exit", kTitleExit);
    // The conversation's screens are left to the window player; the editors' windows are the
    // script's.
    play.leaveToPlayer = [&play](Widget* top) {
        return play.Remaining() <= 4 || !top || dynamic_cast<TalkWindow*>(top) || dynamic_cast<MessageBoxWindow*>(top) ||
               typeid(*top) == typeid(Widget);
    };
    play.Play(windows, RunTitleLoop);
    ASSERT_EQ(play.Stuck(), "");
    EXPECT_EQ(play.LayoutFaults(), "");
    EXPECT_EQ(play.Remaining(), 0u);
    ASSERT_TRUE(inGame);
    EXPECT_EQ(std::count(windows.heard.begin(), windows.heard.end(), kOwnNameRefused), 1) << "the own name was refused";
    EXPECT_EQ(offered, kEdited) << "the new game's conversation offers the edited stallion";
    EXPECT_EQ(stallionSire, sire_) << "the edited stallion stands in the new game with the sire it was given";
    EXPECT_EQ(renamed, 1u) << "the renamed jockey rides in the new game, read as his new name";
    EXPECT_EQ(shownNames, oldNames) << "the name editor's entries start from the jockey's names and reading";
}

}  // namespace
