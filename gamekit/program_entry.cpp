// The start of the program before the game: one instance only, a display good enough, the main
// window, sound and the application object; and the game's share of the window procedure.
#include "gamekit/program_entry.h"

#include <cstdio>

#include "framework/app.h"
#include "framework/layout_check.h"
#include "gamekit/edit_field.h"
#include "gamekit/layout_answers.h"
#include "media/movie.h"
#include "media/sound.h"

namespace {

// The events the movie window and the edit field take before the toolkit sees them.
void GameWindowEvent(WindowId window, const plat::Event& ev) {
    MovieWindowEvent(window, ev);
    using plat::EventKind;
    switch (ev.kind) {
    case EventKind::Created:
        EditField::SetFontMetrics(window);
        EditField::ResetCompositionWindow(window);
        break;
    case EventKind::FocusGained:
        if (g_EditFieldActive) EditField::PlaceCaret(window);
        break;
    case EventKind::FocusLost:
        EditField::HideCaret(window);
        EditField::ResetCompositionWindow(window);
        break;
    case EventKind::KeyDown:
        if (g_EditFieldActive) EditField::OnKeyDown(window, ev.key);
        break;
    case EventKind::Char:
        if (g_EditFieldActive) EditField::OnImeChar(window, static_cast<uint8_t>(ev.ch));
        break;
    case EventKind::UnheldChar:
        if (g_EditFieldActive) EditField::OnUnheldChar();
        break;
    case EventKind::Command:
        if (ev.fromAccelerator && ev.code == kCommandPaste && g_EditFieldActive) EditField::Paste(window);
        break;
    default:
        break;
    }
}

// The refusal of a second start over the same player's files, in the player's words and on stderr:
// whether the first copy was asked to the front decides what the player is told to do.
void ReportOtherInstance(bool raised) {
    if (raised) {
        std::fprintf(stderr, "RZQQV: the game already runs for this player's files; its window was brought to the "
                             "front\n");
        // The first copy's window may still not come to the front (a desktop may refuse a window
        // the player did not click): without a word, the start would seem to have failed silently.
        ReportError("%sは同じプレイヤーのデータで既に起動しています。\n起動中のウィンドウをお使いください。",
                    kProgramTitle);
    } else {
        // A copy on another machine sharing the folder, or one that could not be told for sure to
        // be this program: nothing was asked of it.
        std::fprintf(stderr, "RZQQV: another copy of the game holds this player's files; this one does not start\n");
        ReportError("同じプレイヤーのデータを別の%sが使用中のため、起動できません。", kProgramTitle);
    }
}

}  // namespace

void InstallGameWindowHook() {
    SetWindowEventHook(GameWindowEvent);
    InstallLayoutAnswers();
}

int InitApplication() {
    plat::Services& s = plat::Get();
    if (AcquireInstanceMutex(kProgramTitle)) {
        // A second copy over the same player's files would write over the first one's saves.
        ReportOtherInstance(s.instance->RaiseOtherInstance(kProgramTitle));
        return 0;
    }
    if (CheckColourDepth(16) == 0) {
        ReportError("High Color以上のディスプレイドライバを使用してください。");
        return 0;
    }
    if (!CheckScreenSize(800, 600)) {
        ReportError("%sを起動するには\n%u×%u以上の表示能力が必要です。", kProgramTitle, 800u, 600u);
        return 0;
    }
    InstallGameWindowHook();
    if (!s.window->Create(kProgramTitle)) return 0;
    MainWindowProc(kMainWindowId, plat::Event{plat::EventKind::Created});
    InitSound();
    OpenGameDisc();
    layout_check::EnableFromEnvironment();
    InstallPictureTextAreas();
    return g_App.Init(kMainWindowId, 800, 600, true);
}

