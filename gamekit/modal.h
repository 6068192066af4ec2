// The modal runner that every screen is run by, with its ten-deep stack of enclosing states, and
// the program's message boxes: a text until the next click, or a question confirmed or cancelled.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"
#include "framework/input_event.h"
#include "framework/modal_flags.h"

class SpriteButton;

// The result of the innermost run; -1 while it goes on. A handler ends the run by storing any
// other value, or by setting g_ModalEndFlag.
extern int32_t g_ModalResult;
// When nonzero at the end of a run, the runner waits for the buttons to be released and empties
// the key queue; every run sets it and a handler may clear it.
extern int32_t g_ModalWaitRelease;

constexpr int32_t kModalStackDepth = 10;

// Saves the result and end flag of the enclosing run (nothing beyond ten levels) and gives them
// back.
void PushModalState();
void PopModalState();
int32_t GetModalDepth();

// Runs the screen of the window until a handler stores a result or raises the end flag; returns
// the result. The caller shows the window before and hides it after.
int32_t RunModal(WindowId window);

// Message box button sets 0-5 (see MessageBoxWindow::Layout).
class MessageBoxWindow : public DialogWindow {
public:
    MessageBoxWindow() = default;
    ~MessageBoxWindow() override;

    // Builds and shows the box; nothing when it is already shown.
    void Layout(int32_t x, int32_t y, const char* text, int buttonSet, WindowId window);

    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }
    int OnKey(InputEvent& event) override;

    // The box's size for a text and a set (text may be null).
    static void MeasureBox(const char* text, int buttonSet, int32_t* width, int32_t* height);

    Widget* textPanel = nullptr;   // never filled
    SpriteButton* yesButton = nullptr;
    SpriteButton* noButton = nullptr;
    int32_t buttonSet = 0;

private:
    void DeleteButtons();
};

// The button set of a yes-or-no question.
constexpr int kYesNoButtons = 2;

// Shows a text near the pointer until the next click or key.
void ShowMessageBox(const char* text, int buttonSet, WindowId window);
// Asks a question; 1 when confirmed, 0 when cancelled.
int AskMessageBox(const char* text, int buttonSet, WindowId window);
