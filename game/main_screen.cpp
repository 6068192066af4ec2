// The command phase and the main screen's redraws, and the weekly turn's display hold.
#include "game/main_screen.h"

#include "database/calendar.h"
#include "database/game_state.h"
#include "framework/app.h"
#include "game/main_loop.h"
#include "media/message_text.h"
#include "media/sound.h"
#include "media/talk_speakers.h"
#include "media/talk_window.h"
#include "season/weekly_turn.h"

namespace {

constexpr uint32_t kEndTurnQuestion = 2000;
constexpr uint32_t kEndGameQuestion = 8042;
constexpr int kYesNoButtons = 2;

int g_MainScreenHolds = 0;

int AskSecretary(uint32_t message) {
    return AskTalk(CurrentSecretarySpeaker(), GetMessageText(message), kYesNoButtons, g_MainWindowId);
}

}  // namespace

void RunCommandPhase() {
    // Least form: the main screen is not built yet; the secretary's two questions stand for it.
    if (!GetTurnFlag() && !GetSkipWeeklyTurn()) RunWeeklyTurn();
    PlayMusic(static_cast<int>(GetCurrentSeason()));
    SetTurnFlag(0);
    SetSkipWeeklyTurn(0);
    if (IsAutoAdvanceOn()) return;
    for (;;) {
        if (ConfirmEndTurn()) return;
        if (AskSecretary(kEndGameQuestion)) {
            SetEndRequested(1);
            return;
        }
    }
}

void RedrawMainScreen(int animate, int32_t eventIndex) {
    // Least form: there is no main screen to build yet.
    (void)animate;
    (void)eventIndex;
}

void RefreshMainScreen(int redraw, int keepPanels) {
    // Least form: the main screen is never shown, so there is nothing to close.
    (void)redraw;
    (void)keepPanels;
}

int ConfirmEndTurn() {
    TraceGameFlow("ConfirmEndTurn");
    return AskSecretary(kEndTurnQuestion);
}

void HoldMainScreenUpdates() {
    if (!g_App.FindScreen(g_MainWindowId)) return;
    g_App.HoldUpdates(g_MainWindowId);
    ++g_MainScreenHolds;
}

void ReleaseMainScreenUpdates() {
    if (g_MainScreenHolds == 0) return;
    --g_MainScreenHolds;
    g_App.ReleaseUpdates(g_MainWindowId);
}

void RefreshStatusPanel() {
    // Least form: there is no status panel yet.
}
