// The name editor menu: the jockey and trainer name editors and the restore of every name.
#include "editors/data_edit_menu.h"

#include "database/rules/database_files.h"
#include "editors/editor_backdrop.h"
#include "editors/name_editor.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"

namespace {

constexpr uint32_t kMenuGreeting = 62029;
constexpr uint32_t kMessageAskRestore = 62030;
constexpr uint32_t kMessageRestored = 62031;

constexpr const char* kEditMenuItems[] = {"騎手名エディット", "調教師名エディット", "すべて初期化する"};

uint32_t MenuGuide() { return SpecialSpeaker(0); }

void RestoreAllNames() {
    Dialogue& d = GetDialogue();
    // Without the installed database there is nothing to go back to: the working file stays.
    if (d.Ask(MenuGuide(), kMessageAskRestore) && LoadPeopleDatabase(kBasePeopleDatabase)) {
        EditedNameFlags = 0;
        SavePeopleDatabase(kWorkingPeopleDatabase);
        d.Say(MenuGuide(), kMessageRestored);
    }
    d.Close();
}

}  // namespace

void RunDataEditMenu() {
    ShowEditorBackdrop();
    Dialogue& d = GetDialogue();
    MenuRequest menu;
    menu.count = 3;
    menu.labels = kEditMenuItems;
    for (bool running = true; running;) {
        d.Open(MenuGuide());
        d.Say(MenuGuide(), kMenuGreeting);
        switch (d.Menu(menu)) {
        case 0:
            d.Close();
            EditJockeyNamesMode();
            break;
        case 1:
            d.Close();
            EditTrainerNamesMode();
            break;
        case 2:
            RestoreAllNames();
            break;
        default:
            d.Close();
            running = false;
            break;
        }
    }
    HideEditorBackdrop();
}
