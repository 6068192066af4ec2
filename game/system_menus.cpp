// The system menu and the information menu of the main screen, and the facility report.
#include "game/system_menus.h"

#include "database/game_state.h"
#include "framework/app.h"
#include "media/message_text.h"
#include "media/talk_speakers.h"
#include "media/talk_window.h"

namespace {

constexpr uint32_t kEndGameQuestion = 8042;
constexpr int kYesNoButtons = 2;

}  // namespace

int RunSystemMenu() {
    // Least form: the menu's one entry is the end of the game, asked by the secretary.
    if (!AskTalk(CurrentSecretarySpeaker(), GetMessageText(kEndGameQuestion), kYesNoButtons, g_MainWindowId)) return 0;
    SetEndRequested(1);
    return 1;
}

void RunInformationMenu() {
    // Least form: the menu is not built yet.
}

void TalkFacilityReport() {
    // Least form: the secretary has nothing to report yet.
}
