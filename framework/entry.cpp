// The first code that runs: one instance only, a display good enough, the main window, sound,
// the application object, then the game.
#include "framework/entry.h"

#include <cstdarg>
#include <cstdio>

#include "framework/app.h"
#include "framework/cursor.h"
#include "game/game_flow.h"
#include "media/edit_field.h"
#include "media/sound.h"

const char kProgramTitle[] = "Hoskavel 5 QV";
const char kErrorCaption[] = "Hoskavel 5 QV 実行エラー";

namespace {

// Set when start-up stopped because another copy of the program runs (and was raised).
bool g_OtherInstanceRaised = false;

// Cuts a text after its last whole character, so a cut never leaves half of a double-byte one.
void TrimToWholeCharacters(char* text) {
    size_t i = 0, lastWhole = 0;
    while (text[i]) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && !text[i + 1]) break;
        i += lead ? 2 : 1;
        lastWhole = i;
    }
    text[lastWhole] = '\0';
}

}  // namespace

bool AcquireInstanceMutex(const char* name) { return plat::Get().instance->OtherInstanceRuns(name); }

int CheckColourDepth(int minimumBits) {
    int bits = plat::Get().window->GetCaps().bitsPerPixel;
    if (bits < minimumBits) return 0;
    return bits == minimumBits ? 1 : 2;
}

bool CheckScreenSize(int width, int height) {
    plat::DisplayCaps caps = plat::Get().window->GetCaps();
    return caps.screenWidth >= width && caps.screenHeight >= height;
}

void ReportError(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TrimToWholeCharacters(text);   // never leave half of a double-byte character at the cut
    plat::Get().dialogs->MessageBox(text, kErrorCaption, plat::BoxIcon::Warning, plat::BoxButtons::Ok);
}

int InitApplication() {
    plat::Services& s = plat::Get();
    g_OtherInstanceRaised = false;
    if (AcquireInstanceMutex(kProgramTitle)) {
        s.instance->RaiseOtherInstance(kProgramTitle);
        g_OtherInstanceRaised = true;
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
    if (!s.window->Create(kProgramTitle)) return 0;
    MainWindowProc(kMainWindowId, plat::Event{plat::EventKind::Created});
    InitSound();
    OpenGameDisc();
    return g_App.Init(kMainWindowId, 800, 600, true);
}

int WinMain() {
    // Another copy already running is no failure; a display the game cannot use is.
    if (!InitApplication()) return g_OtherInstanceRaised ? kExitOrderly : kExitFatal;
    InitCursors();
    g_App.closeHandler = OnMainWindowClose;
    RunGame();
    return 0;
}

int MainWindowProc(WindowId window, const plat::Event& ev) {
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
    case EventKind::Activated:
        if (g_MoviePlaying) ResumeMovie();
        break;
    case EventKind::Deactivated:
        if (g_MoviePlaying) PauseMovie();
        break;
    case EventKind::Moved:
        if (g_MoviePlaying) {
            Rect r{g_MovieRect.left, g_MovieRect.top, g_MovieRect.right - g_MovieRect.left,
                   g_MovieRect.bottom - g_MovieRect.top};
            PlaceMovieWindow(window, &r);
        }
        break;
    case EventKind::KeyDown:
        if (g_EditFieldActive) EditField::OnChar(window, ev.key);
        break;
    case EventKind::Char:
        if (g_EditFieldActive) EditField::OnImeChar(window, static_cast<uint8_t>(ev.ch));
        break;
    case EventKind::Command:
        if (ev.fromAccelerator && ev.code == kCommandPaste && g_EditFieldActive) EditField::Paste(window);
        break;
    case EventKind::MouseMove:
        UpdateCursorAt(ev.x, ev.y);
        break;
    case EventKind::MovieNotify:
        MovieNotifyMatches(ev.code, ev.device);
        break;
    default:
        break;
    }
    return g_App.WindowProc(window, ev);
}

void OnMainWindowClose() {
    if (g_ShutdownFlag) return;
    CloseMovie(g_MainWindowId);
    ShutdownGame();
}
