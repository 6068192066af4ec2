// The application object and the message pump.
#include "framework/app.h"

#include <cstdlib>
#include <thread>

#include "framework/display.h"
#include "framework/screen.h"

// Keeps the linked list of screens and turns platform events into calls on the screen of the
// window concerned. PumpMessages polls one event and hands it to MainWindowProc; WindowProc deals
// with destruction, focus, paint and close requests and passes the rest to DispatchInput. Init has
// to come first, because RemoveScreen and PollScreens take the head of the list for the main
// window's screen. Waiting loops such as WaitFrames keep pumping, so handlers can run in the
// middle of a wait.
App g_App;
WindowId g_MainWindowId = kNoWindow;

namespace {

// The thread that runs the program's start (static objects are made on it): the only one that
// handles window messages.
const std::thread::id g_MessageThread = std::this_thread::get_id();

}  // namespace

// Both comparisons are strict, so equal keys give 0 in either direction. With keys 5 and 3 the
// result is 1 when ascending, since 3 belongs first, and 0 when descending.
int CompareKeys(int ascending, uint32_t a, uint32_t b) {
    return ascending ? (b < a) : (a < b);
}

int App::Init(WindowId window, int32_t width, int32_t height, bool withAccelerators) {
    accelerators = withAccelerators;
    quitting = 0;
    if (window == kNoWindow) return 0;
    mainWindow = window;
    g_MainWindowId = window;
    // On an empty list this makes the main window's screen the head, which RemoveScreen relies on.
    AddScreen(window, width, height);
    SetupWheel();
    return 1;
}

void App::Quit(int exitCode) {
    plat::Services& s = plat::Get();
    if (!quitting) {
        // Set before the teardown: if destroying the window leads back here through OnDestroy, the
        // second call skips the block and goes straight to the exit.
        quitting = 1;
        // Looked up before RemoveScreen deletes it, since its fullScreen flag decides whether the
        // mode must be left while the window still stands.
        Screen* main = FindScreen(mainWindow);
        if (main && main->fullScreen && s.window) s.window->LeaveFullScreen();
        RemoveScreen(mainWindow);
        closeHandler = nullptr;
        // The window may already be gone when Quit was reached from its own Destroyed event.
        if (s.window && s.window->Exists()) s.window->Destroy();
    }
    // Static destructors do not run: the process ends here.
    s.process->Exit(exitCode);
    std::abort();   // never reached: the compiler cannot see through the virtual call
}

bool App::PumpMessages() {
    plat::Services& s = plat::Get();
    // A read on the scenery loader's thread must not run the window's handlers there.
    if (!s.input || std::this_thread::get_id() != g_MessageThread) return false;
    plat::Event ev;
    if (!s.input->PollEvent(ev)) return false;
    // The accelerator table: Ctrl+V becomes the paste command and the key itself goes no further.
    if (accelerators && ev.kind == plat::EventKind::KeyDown && (ev.key == 'V' || ev.key == 'v') &&
        s.input->IsKeyHeld(plat::VK_CONTROL) && !s.input->IsKeyHeld(plat::VK_MENU)) {
        // Alt must be up for the shortcut, so Ctrl+Alt+V passes on as an ordinary key.
        plat::Event cmd;
        cmd.kind = plat::EventKind::Command;
        cmd.code = kCommandPaste;
        cmd.fromAccelerator = true;
        extern int MainWindowProc(WindowId, const plat::Event&);
        MainWindowProc(mainWindow, cmd);
        return true;
    }
    extern int MainWindowProc(WindowId, const plat::Event&);
    MainWindowProc(mainWindow, ev);
    return true;
}

uint64_t App::WaitFrames(int n) {
    plat::Services& s = plat::Get();
    uint64_t now = s.clock->NowMs();
    // A frame is 50/3 ms, 60 to the second. Multiplying before dividing limits the rounding to the
    // total: 1 frame gives 16 ms, 2 give 33, 3 give 50. Zero or a negative count returns at once
    // without pumping.
    uint64_t end = now + static_cast<uint64_t>(n > 0 ? n : 0) * 50 / 3;
    while (now < end) {
        // Idles only when no event was handled, so a backlog is worked off without pauses.
        if (!PumpMessages()) s.clock->Idle();
        now = s.clock->NowMs();
    }
    return now;
}

// The flags are added, not or-ed, so the key code passed in must not already contain their bits.
// Without an input service the bare code comes back.
uint16_t App::ModifierFlags(int virtualKey) {
    plat::Input* in = plat::Get().input;
    uint16_t code = static_cast<uint16_t>(virtualKey);
    if (in) {
        if (in->IsKeyHeld(plat::VK_SHIFT)) code += kKeyShift;
        if (in->IsKeyHeld(plat::VK_CONTROL)) code += kKeyCtrl;
        if (in->IsKeyHeld(plat::VK_MENU)) code += kKeyAlt;
    }
    return code;
}

int App::WindowProc(WindowId window, const plat::Event& ev) {
    using plat::EventKind;
    switch (ev.kind) {
    case EventKind::Destroyed:
        OnDestroy(window);
        return 0;
    case EventKind::FocusGained:
        if (Screen* sc = FindScreen(window)) sc->OnPaint();
        return 0;
    case EventKind::Paint: {
        Screen* sc = FindScreen(window);
        return sc ? sc->OnPaint() : 0;
    }
    case EventKind::CloseRequest:
        if (closeHandler)
            RunCloseHandler();
        else
            closeWaiting = true;
        return 0;
    default:
        return DispatchInput(window, ev);
    }
}

// Passing null removes the handler and leaves a waiting request in place for the next one.
void App::SetCloseHandler(CloseHandler handler) {
    closeHandler = handler;
    if (handler && closeWaiting) RunCloseHandler();
}

// Both callers make sure a handler is installed, as it is called here without a check.
void App::RunCloseHandler() {
    // A close request that arrives while the handler runs finds no handler, and is not kept.
    CloseHandler handler = closeHandler;
    closeHandler = nullptr;
    handler();
    // Puts the saved handler back, replacing whatever was set while it ran.
    closeHandler = handler;
    closeWaiting = false;
}

int App::DispatchInput(WindowId window, const plat::Event& ev) {
    using plat::EventKind;
    Screen* sc = FindScreen(window);
    switch (ev.kind) {
    case EventKind::Minimised:
        if (sc) sc->OnSize(1);
        break;
    case EventKind::Restored:
        if (sc) sc->OnSize(0);
        break;
    case EventKind::WheelSettingChanged:
        SetupWheel();
        break;
    case EventKind::Activated:
    case EventKind::Deactivated:
        if (sc) sc->OnActivateApp(ev.kind == EventKind::Activated);
        break;
    case EventKind::KeyDown:
        // Shift, Ctrl and Alt alone never reach the key ring.
        if (ev.key == plat::VK_SHIFT || ev.key == plat::VK_CONTROL || ev.key == plat::VK_MENU) break;
        if (sc) sc->QueueKey(ModifierFlags(ev.key));
        break;
    case EventKind::Char:
        // Only the low byte is queued: 0x141 arrives as 0x41.
        if (sc) sc->QueueChar(static_cast<uint16_t>(ev.ch & 0xFF));
        break;
    case EventKind::KeyUp:
        // Acting on the release gives one toggle per press, however often a held key repeats its
        // KeyDown.
        if (ev.system && ev.key == plat::VK_RETURN) ToggleFullScreen(window);
        break;
    case EventKind::Wheel:
        // The delta is read as a signed 16-bit value, so 0xFF88 becomes -120. The screen gets it
        // before the wheel message that follows.
        for (Screen* s = firstScreen; s; s = s->next)
            if (s->window == window) s->OnWheelDelta(static_cast<int16_t>(ev.delta));
        OnMouseButton(window, Screen::kWheelMessage);
        break;
    case EventKind::LeftDown: OnMouseButton(window, Screen::kLeftDown); break;
    case EventKind::LeftUp: OnMouseButton(window, Screen::kLeftUp); break;
    case EventKind::RightDown: OnMouseButton(window, Screen::kRightDown); break;
    case EventKind::RightUp: OnMouseButton(window, Screen::kRightUp); break;
    default: break;
    }
    return 0;
}

// Visits the whole list without stopping at the match, because the screens of other windows must
// have their button state reset.
void App::OnMouseButton(WindowId window, int message) {
    for (Screen* s = firstScreen; s; s = s->next) {
        if (s->window == window)
            s->OnMouseButton(message);
        else
            s->ResetButtonState();
    }
}

void App::ToggleFullScreen(WindowId window) {
    if (Screen* sc = FindScreen(window)) sc->ToggleFullScreen();
}

void App::OnDestroy(WindowId window) {
    // Losing the main window ends the process; Quit does not return.
    if (window == mainWindow)
        Quit(kExitOrderly);
    else
        RemoveScreen(window);
}

// Appends at the tail, so the head stays the same. The list owns the screen until RemoveScreen
// deletes it.
Screen* App::AddScreen(WindowId window, int32_t width, int32_t height) {
    Screen* sc = new Screen(window, width, height);
    if (!firstScreen) {
        firstScreen = sc;
    } else {
        Screen* last = firstScreen;
        while (last->next) last = last->next;
        last->next = sc;
    }
    ++screenCount;
    return sc;
}

// Removing the main window deletes all screens, the head last; another window loses just its own.
// Returns 0 when nothing was removed.
int App::RemoveScreen(WindowId window) {
    if (!firstScreen) return 0;
    if (window == mainWindow) {
        Screen* s = firstScreen->next;
        while (s) {
            // The link is read before the delete frees the node holding it.
            Screen* n = s->next;
            delete s;
            s = n;
        }
        delete firstScreen;
        firstScreen = nullptr;
        screenCount = 0;
        return 1;
    }
    // Starts behind the head, which only the main window's branch above may delete.
    for (Screen* prev = firstScreen; prev->next; prev = prev->next) {
        if (prev->next->window == window) {
            Screen* s = prev->next;
            prev->next = s->next;
            delete s;
            --screenCount;
            return 1;
        }
    }
    return 0;
}

Screen* App::FindScreen(WindowId window) {
    for (Screen* s = firstScreen; s; s = s->next)
        if (s->window == window) return s;
    return nullptr;
}

void App::SetupWheel() {
    // No separate wheel driver: the backend reports the lines per notch, and where it has no
    // setting to read (-1, as the SDL backend always does) or no input (-2) a notch is 3 lines.
    wheelRollMessage = 0;
    int lines = plat::Get().input ? plat::Get().input->SystemWheelLines() : -2;
    WheelScrollLines = (lines == -2 || lines == -1) ? 3 : lines;
}

int App::PollScreens() {
    for (Screen* s = firstScreen; s; s = s->next) {
        bool pumped = PumpMessages();
        // Only the fact that a screen delivered an event is reported; its contents are dropped
        // here.
        InputEvent event;
        if (s->PollSavingState(event)) return 1;
        // Tied to the first screen so that one pass idles at most once, however many screens there
        // are.
        if (!pumped && s == firstScreen) plat::Get().clock->Idle();
    }
    return 0;
}

void App::PushWidget(WindowId window, Widget* w) {
    if (Screen* s = FindScreen(window)) s->PushWidget(w);
}

void App::BringWidgetToFront(WindowId window, Widget* w) {
    if (Screen* s = FindScreen(window)) s->BringToFront(w);
}

void App::RemoveWidget(WindowId window, Widget* w) {
    if (Screen* s = FindScreen(window)) s->RemoveWidget(w);
}

DrawState App::SaveDrawState(WindowId window) {
    Screen* s = FindScreen(window);
    // Without a screen the caller gets a default state, so it needs no check of its own.
    return s ? s->SaveDrawState() : DrawState{};
}

void App::RestoreDrawState(const DrawState& state, WindowId window) {
    if (Screen* s = FindScreen(window)) s->RestoreDrawState(state);
}

void App::SetClip(WindowId window, const Rect& rect) {
    // The display takes inclusive right and bottom edges: x 10 with width 20 clips to columns 10
    // to 29.
    if (FindScreen(window)) g_Display.SetClip(rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1);
}

void App::SetDrawOrigin(WindowId window, Point origin) {
    if (Screen* s = FindScreen(window)) s->drawOrigin = origin;
}

void App::HoldUpdates(WindowId window) {
    // The argument 0 holds and 1 releases, as ReleaseUpdates shows with the same display call.
    if (FindScreen(window)) g_Display.HoldUpdates(0);
}

void App::ReleaseUpdates(WindowId window) {
    if (FindScreen(window)) g_Display.HoldUpdates(1);
}
