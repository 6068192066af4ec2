// The small dialog in which a name is typed: background, a one-line entry edited by the edit field,
// an OK and an optional cancel sprite button; the kinds of name add their checks and entry drawing.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

class SpriteButton;

// Commands of the dialog's buttons.
constexpr uint32_t kInputOkCommand = 256;
constexpr uint32_t kInputCancelCommand = 257;
constexpr uint32_t kInputNameCommand = 258;

// What a dialog says when a character the game's character set cannot hold (an emoji) was typed.
extern const char kUnheldCharRefusal[];

// Frame lists of the OK and cancel sprite buttons (resting face, animation, resting face).
extern const int32_t kInputOkFrames[];
extern const int32_t kInputCancelFrames[];

inline constexpr int32_t kTextInputBackground = 1841;

class TextInputDialog : public DialogWindow {
public:
    TextInputDialog() = default;
    ~TextInputDialog() override;
    TextInputDialog(const TextInputDialog&) = delete;
    TextInputDialog& operator=(const TextInputDialog&) = delete;

    // Slots after SlideIn: the kind's check of an entry (1 accepts; a refusal says why in a message
    // box first) and the redraw of the entry. The frame's entry is the stallion-name kind's.
    virtual int Validate(const char* text) { return 1; }
    virtual void DrawEntry();
    // The frame's name for the entry redraw.
    void DrawPrompt() { DrawEntry(); }

    // The stallion-name kind: built in place at (264, 256), 300 x 348, with OK and, when
    // cancellable, cancel; then editing starts on the buffer (katakana input, buffer cleared).
    void BuildWithName(char* buffer, int cancellable, int allowSameName, int32_t maxLength,
                       const char* previousName);

    // Makes this the dialog being edited: buffer of `size` bytes, `columns` bytes a row, the entry
    // at (x, y) of the dialog. Nothing when the dialog is shown already or size is below 2.
    void BeginEntry(char* buffer, int32_t size, int32_t columns, int32_t rowHeight, int32_t x, int32_t y,
                    int imeMode, int clear);
    void StartEdit(char* buffer, int32_t size, int32_t columns, int32_t rowHeight, int32_t x, int32_t y,
                   int imeMode, int clear) {
        BeginEntry(buffer, size, columns, rowHeight, x, y, imeMode, clear);
    }
    // Around a drag of the dialog: the input method and the caret rest while it moves.
    void SuspendEntry();
    void ResumeEntry();
    // Runs the kind's check with the caret hidden; 1 when the entry was accepted.
    int TryAccept();
    // Around a box shown over the entry: the caret is hidden and typing rests.
    void RestEntry();
    void WakeEntry();
    // The entry's rectangle on the screen, which a box shown while typing keeps clear of.
    Rect EntryOnScreen() const;
    // A left press on the dialog outside its buttons drags it.
    void OnDrag(InputEvent& event);
    // Clears the entry and ends the run with -1.
    void Cancel();

    // Creates the OK (and cancel) sprite button at the given places and adds them as children.
    void AddOkButton(int32_t x, int32_t y);
    void AddCancelButton(int32_t x, int32_t y);

    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;
    int OnKey(InputEvent& event) override;

    char* buffer = nullptr;
    int32_t maxLength = 0;
    int32_t imeMode = 0;        // 1 full-width katakana, 0 full-width
    int32_t editX = 0, editY = 0;
    int32_t imeOpenSaved = 0;
    SpriteButton* okButton = nullptr;
    SpriteButton* cancelButton = nullptr;
    SpriteButton* extraButton = nullptr;
    int32_t cancellable = 0;
    int32_t allowSameName = 0;
    char previousName[96] = {};
    uint32_t speaker = 0xFFFFFFFFu;
    // The pack picture under the entry, which carries the entry's title (名前 by default).
    int32_t background = kTextInputBackground;

protected:
    void DeleteButtons();
    // The rectangle the entry is drawn in (the frame: 232 x 20 at the entry's place).
    virtual Rect EntryRect() const { return Rect{editX, editY, 232, 20}; }
};

// The dialog being edited now, or null.
TextInputDialog* GetActiveInputDialog();
