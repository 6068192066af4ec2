// The one application object: the list of screens, the message pump every waiting loop calls,
// the accelerator table, the wheel settings and the framework's part of the window procedure.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/input_event.h"
#include "platform/platform.h"

class Screen;
class Widget;

// Exit codes as a Linux user reads them: an orderly end is success, every failure is not.
constexpr int kExitOrderly = 0;
constexpr int kExitFatal = 1;

// The accelerator command of Ctrl+V (paste into the active text field).
constexpr int kCommandPaste = 40002;

class App {
public:
    using CloseHandler = void (*)();

    int Init(WindowId mainWindow, int32_t width, int32_t height, bool accelerators);
    [[noreturn]] void Quit(int exitCode);
    // Handles at most one pending window event; never waits. True when one was handled. Only the
    // main thread handles messages: elsewhere this does nothing.
    bool PumpMessages();
    uint64_t WaitFrames(int n);
    uint16_t ModifierFlags(int virtualKey);
    int WindowProc(WindowId window, const plat::Event& ev);
    // Installs the close handler. A close request that came while none was installed (the window
    // already stands while the program loads) is handled now.
    void SetCloseHandler(CloseHandler handler);
    int DispatchInput(WindowId window, const plat::Event& ev);
    Screen* AddScreen(WindowId window, int32_t width, int32_t height);
    int RemoveScreen(WindowId window);
    Screen* FindScreen(WindowId window);
    void SetupWheel();
    int PollScreens();
    void ToggleFullScreen(WindowId window);
    void OnMouseButton(WindowId window, int message);
    void OnDestroy(WindowId window);

    // Forwarders used by widgets; each does nothing without a screen for the window.
    void PushWidget(WindowId window, Widget* w);
    void BringWidgetToFront(WindowId window, Widget* w);
    void RemoveWidget(WindowId window, Widget* w);
    DrawState SaveDrawState(WindowId window);
    void RestoreDrawState(const DrawState& state, WindowId window);
    void SetClip(WindowId window, const Rect& rect);
    void SetDrawOrigin(WindowId window, Point origin);
    void HoldUpdates(WindowId window);
    void ReleaseUpdates(WindowId window);

    int32_t quitting = 0;
    bool accelerators = false;
    int32_t screenCount = 0;
    Screen* firstScreen = nullptr;
    uint32_t wheelRollMessage = 0;
    int32_t WheelScrollLines = 3;
    CloseHandler closeHandler = nullptr;
    bool closeWaiting = false;   // a close request arrived before a handler was installed
    WindowId mainWindow = kNoWindow;

private:
    void RunCloseHandler();
};

extern App g_App;

// The comparator every merge sort receives: 1 when the right-hand key must come first. With
// `ascending` 1 the smaller key comes first, with 0 the larger (equal keys keep their order).
int CompareKeys(int ascending, uint32_t a, uint32_t b);

// The main window of the program (kNoWindow until it is created).
extern WindowId g_MainWindowId;
