// The start-up checks the program makes before anything else (one instance only, a display good
// enough), the warning box, and the main window procedure.
#include "framework/entry.h"

#include <cstdarg>
#include <cstdio>

#include "framework/app.h"
#include "framework/cursor.h"

const char kProgramTitle[] = "Hoskavel 5 QV";
const char kErrorCaption[] = "Hoskavel 5 QV 実行エラー";

namespace {

WindowEventHook g_WindowEventHook = nullptr;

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

bool AcquireInstanceMutex(const char* name) {
    plat::Services& s = plat::Get();
    if (s.instance->OtherInstanceRuns(name)) return true;
    // Alone over the player's files: what a copy that ended while writing the settings left is
    // nobody's now. Without a lock, a running copy's write may be under way, and it stays.
    if (s.instance->HoldsLock() && s.settings) s.settings->RemoveLeftovers();
    return false;
}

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

void SetWindowEventHook(WindowEventHook hook) { g_WindowEventHook = hook; }

int MainWindowProc(WindowId window, const plat::Event& ev) {
    using plat::EventKind;
    // The layers above (the edit field, the movie window) see every event first.
    if (g_WindowEventHook) g_WindowEventHook(window, ev);
    switch (ev.kind) {
    case EventKind::MouseMove:
        UpdateCursorAt(ev.x, ev.y);
        break;
    default:
        break;
    }
    return g_App.WindowProc(window, ev);
}
