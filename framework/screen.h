// The input state and window stack of one top-level window, and polling it into input events.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/input_event.h"

class Widget;

class Screen {
public:
    Screen(WindowId window, int32_t width, int32_t height);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    DrawState SaveDrawState() const;
    void RestoreDrawState(const DrawState& state);

    void PushWidget(Widget* w);
    void RemoveWidget(Widget* w);
    void BringToFront(Widget* w);
    bool IsAreaCovered(const Rect& rect, Widget* stopAt);
    bool IsWidgetCovered(Widget* w);
    void RedrawWidgetArea(Widget* w, const Rect& rect);
    void RefreshArea(const Rect& rect);

    int Poll(InputEvent& event);
    int PollSavingState(InputEvent& event);
    int PollMouse(InputEvent& event);
    int PollKey(InputEvent& event);
    int PollTick(InputEvent& event);

    void QueueKey(uint16_t code);
    bool DequeueKey(uint16_t& code);
    void QueueChar(uint16_t ch);
    bool DequeueChar(uint16_t& ch);
    uint16_t GetKey();
    void FlushInput();

    // Whether the button is down, taking a press no poll has handed on yet as a press of the
    // caller's (a wait that a click ends): a press counts as down until something has read it.
    int IsLeftButtonDown();
    int IsRightButtonDown();
    // Whether the left press handed to the windows is still held, for a window that follows it
    // (a button tracking its press, a tick watching for a drag): the press the last poll handed on
    // counts as held at the first look, however soon its release came; a press no poll has handed
    // on yet is left for the next poll.
    int IsLeftPressHeld();
    int HasWheelInput();
    void GetButtons(int& left, int& right);
    void GetClientCursorXY(int32_t& x, int32_t& y);
    Point GetClientCursorPos();
    void GetCursorAndButtons(Point& pos, int& left, int& right);
    Point GetCursorPos();
    void GetRelativeCursorAndButtons(Point& pos, int& left, int& right);
    void ResetButtonState();

    void OnMouseButton(int message);   // one of the kMouse... values below
    void OnWheelDelta(int16_t delta) { wheelDelta = delta; }
    void OnActivateApp(int active);
    void OnSize(int kind);             // 0 restored, 1 minimised
    int OnPaint();
    void ToggleFullScreen();
    void EnterFullScreen();
    void LeaveFullScreen();

    // A button down, or pressed and not yet taken, left for the next poll.
    int IsButtonPending();
    // The same without pumping a message first.
    bool HasButtonPress() const {
        return leftHeld || rightHeld || leftTrace.queued || rightTrace.queued;
    }

    enum MouseMessage { kLeftDown, kLeftUp, kRightDown, kRightUp, kWheelMessage };

    // Fields, in the order the window procedure and the polls use them.
    int32_t keyCount = 0, keyWrite = 0, keyRead = 0;
    uint16_t keyRing[16] = {};
    int32_t charCount = 0, charWrite = 0, charRead = 0;
    uint16_t charRing[16] = {};
    Point drawOrigin{0, 0};
    int32_t leftHeld = 0, rightHeld = 0;
    int32_t wheelPending = 0;
    int16_t wheelDelta = 0;
    Screen* next = nullptr;
    WindowId window = kNoWindow;
    Widget* top = nullptr;
    uint64_t nextTick = 0;   // 64-bit clock: comparisons never wrap
    int32_t width = 0, height = 0;
    int32_t fullScreen = 0;
    int32_t active = 1;

private:
    // Reads the cursor in client coordinates; outside the client area forgets held buttons and
    // pending wheel input and gives (-1, -1).
    void UpdateMouseState(int32_t& x, int32_t& y);
    // A button's presses as events: a press is kept until a poll hands it to a window or a
    // reader takes it, whenever its release comes; `leftHeld` and `rightHeld` are the button as
    // it stands.
    struct ButtonTrace {
        int32_t queued = 0;     // pressed, and no poll or reader has taken the press yet
        int32_t handedOn = 0;   // the last poll handed the press on; the first look still sees it
    };
    static void OnButton(int32_t& held, ButtonTrace& trace, bool down);
    // The button as it is read: held, or a press waiting to be taken, which the reading takes. A
    // poll hands the press on (`handOn`), so that the window it goes to still sees it at its first
    // look; a reader that takes presses itself (IsLeftButtonDown and its kind) does not.
    static int32_t TakeButton(int32_t held, ButtonTrace& trace, bool handOn = false);
    int32_t TakeLeft() { return TakeButton(leftHeld, leftTrace); }
    int32_t TakeRight() { return TakeButton(rightHeld, rightTrace); }
    ButtonTrace leftTrace, rightTrace;
    // The window that took the left press being held (null before a poll handed it on). While the
    // press is held the polls hand it to no other window: a click whose press went to a window that
    // closes on it never acts on the window below.
    const Widget* pressTaker_ = nullptr;
    // Whether the window that took the held press is still on the stack, shown and under p.
    bool TakerHoldsPress(Point p) const;
    void InsertBelowStaysOnTop(Widget* w);
};

// Trims inclusive bounds by the windows above `w` on its screen; true when nothing is left.
struct Bounds;
bool ClipToUncovered(Screen* screen, Widget* w, Bounds& bounds);

void ShowMainWindow();
