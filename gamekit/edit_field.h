// The one edit field of the program: a caret over the caller's Shift-JIS buffer, typing through the
// input method, cursor keys, deleting and pasting, and the hooks the main window procedure calls.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/input_event.h"

class TextInputDialog;

// True while an edit field takes keyboard input (the editing flag).
extern int g_EditFieldActive;

// The field's state. The buffer holds `size` bytes: at most size - 1 bytes of text (indexes 0 to
// limit) and a zero byte after them.
struct EditFieldState {
    int32_t charWidth = 8;
    int32_t charHeight = 16;
    int32_t cursor = 0;
    Point origin;               // on the screen: the dialog's place plus the entry's place
    char* buffer = nullptr;
    int32_t size = 0;
    int32_t limit = 0;          // size - 2
    int32_t columns = 1;
    int32_t rowHeight = 24;
    int32_t imeKatakana = 0;    // the input mode asked for when the input method was opened
};

extern EditFieldState g_EditField;
// Set while a paste runs: a second paste in the meantime is ignored.
extern int g_PasteRunning;

namespace EditField {

// ---- Hooks of the main window procedure --------------------------------------------------------
void SetFontMetrics(WindowId window);
void ResetCompositionWindow(WindowId window);
// Re-creates the caret at the cursor (twice as wide over a double-byte character), moves the
// input method's candidate window there and redraws the entry.
void PlaceCaret(WindowId window);
// Focus lost: the caret goes away.
void HideCaret(WindowId window);
// A key-down while editing (backspace, delete, home, end, left, right).
void OnKeyDown(WindowId window, int virtualKey);
// One byte of typed text; a lead byte waits for its trail byte. A control character goes nowhere.
void OnImeChar(WindowId window, uint8_t byte);
// A typed character the game's character set cannot hold: nothing goes in, and the dialog says
// why at its next tick (TakeUnheldTyped).
void OnUnheldChar();
// Whether such a character was typed since the last call.
bool TakeUnheldTyped();
// Pastes the clipboard's full-width katakana and digits (comments skipped) over the entry.
void Paste(WindowId window);

// ---- Editing -----------------------------------------------------------------------------------
// Layout and buffer of a new entry: the buffer is zeroed when clear is set; the cursor stands
// behind the text it keeps (0 on an empty entry).
void Setup(TextInputDialog* dialog, char* buffer, int32_t size, int32_t columns, int32_t rowHeight, int clear);
void SetOrigin(Point origin);
// Caret, editing flag and the input method in the mode (katakana or plain full-width).
void StartEditing(WindowId window, int katakana);
void StopEditing();
// When the dialog is shown: stops editing, hides the dialog and forgets it as the active one.
void Hide(TextInputDialog* dialog);
// Zeroes the whole buffer, cursor 0, redraws the entry and places the caret again.
void Clear();
// The cancel and Escape path of the dialogs: the entry is cleared (see Clear).
void End(WindowId window);
// Redraws the entry of the active dialog with the caret hidden, the composition underlined.
void RedrawEntry();
// Opens or closes the input method (the mode is kept; the platform has no katakana switch).
void SetImeMode(WindowId window, int open, int katakana);

// The caret, drawn into the active dialog: shown only while editing.
void ShowCaret();
void HideCaretOnly();
// The dialog's paint drew over the caret: it is shown afresh.
void OnDialogPainted(TextInputDialog* dialog);
// The dialog's tick: shows a changed composition of the input method.
void PollComposition();

// The entry as it is shown: the buffer with the text being composed put in at the cursor, as much
// of it as the entry has room for (in katakana in a katakana entry).
const char* GetDisplayText();
// Whether byte i of the buffer is the second byte of a pair (an odd run of lead-byte values
// stands right before it).
bool IsTrailByteAt(int32_t i);
// Inserting at the cursor; 0 when refused: a full entry takes nothing more, wherever the cursor
// stands, so the player sees where it stops. In a katakana entry a hiragana pair goes in as its
// katakana.
int InsertByte(uint8_t byte);
int InsertPair(uint8_t lead, uint8_t trail);
// The katakana of a full-width hiragana (0x829F-0x82F1); any other code unchanged.
uint16_t HiraganaToKatakana(uint16_t code);
// Full-width katakana (0x8340-0x8396 and the long-vowel mark 0x815B).
bool IsFullWidthKatakana(uint16_t code);
bool IsFullWidthDigit(uint16_t code);

}  // namespace EditField
