// The edit field: cursor movement, insertion and deletion over Shift-JIS pairs, the caret drawn into
// the dialog being edited, the input method's composition and the paste of katakana and digits.
#include "gamekit/edit_field.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "database/storage/static_objects.h"
#include "framework/display.h"
#include "framework/strings.h"
#include "gamekit/modal.h"
#include "gamekit/text_input_dialog.h"
#include "platform/platform.h"

int g_EditFieldActive = 0;
EditFieldState g_EditField;
int g_PasteRunning = 0;

namespace {

constexpr uint32_t kPasteBytes = 65552;
// A lead byte whose trail byte has not come within this time is dropped: the two bytes of a typed
// character arrive together, one right after the other.
constexpr uint64_t kTrailWaitMs = 100;

TextInputDialog* g_Dialog = nullptr;   // the active dialog

struct CaretState {
    bool shown = false;       // drawn into the dialog now
    Rect rect;                // in the dialog's coordinates
};
CaretState g_Caret;

// A lead byte waiting for its trail byte.
int g_PendingLead = -1;
uint64_t g_PendingSince = 0;

// A character the character set cannot hold was typed, and the dialog has not said so yet.
bool g_UnheldTyped = false;

// The composition shown in the entry, as last read from the input method.
std::string g_Composition;
int g_CompositionCaret = 0;
char g_DisplayText[512];

plat::TextInput* Text() { return plat::Get().text; }

uint64_t Now() { return plat::Get().clock ? plat::Get().clock->NowMs() : 0; }

bool IsLead(uint8_t b) { return IsSjisLeadByte(b) != 0; }

bool IsTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool HasBuffer() { return g_EditField.buffer != nullptr && g_EditField.size >= 2; }

// The bytes of text in the buffer (at most limit + 1).
int32_t TextLength() {
    return static_cast<int32_t>(strnlen(g_EditField.buffer, static_cast<size_t>(g_EditField.limit + 1)));
}

uint8_t At(int32_t i) { return static_cast<uint8_t>(g_EditField.buffer[i]); }

// As much of the composition as `room` bytes take, in whole characters; in katakana where the
// entry takes katakana, as the typed text will go in.
std::string ComposedPart(size_t room) {
    std::string part;
    for (size_t i = 0; i < g_Composition.size();) {
        const auto lead = static_cast<uint8_t>(g_Composition[i]);
        if (IsLead(lead) && i + 1 < g_Composition.size()) {
            if (part.size() + 2 > room) break;
            uint16_t code = static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(g_Composition[i + 1]));
            if (g_EditField.imeKatakana) code = EditField::HiraganaToKatakana(code);
            part += static_cast<char>(code >> 8);
            part += static_cast<char>(code & 0xFF);
            i += 2;
        } else {
            if (part.size() + 1 > room) break;
            part += static_cast<char>(lead);
            ++i;
        }
    }
    return part;
}

// The composition as the entry shows it, behind the text there is.
std::string ShownComposition() {
    const size_t room = static_cast<size_t>(g_EditField.limit + 1);
    return ComposedPart(room - std::min(room, static_cast<size_t>(TextLength())));
}

// Where the caret stands in the shown text: at the cursor, or inside the composition at the input
// method's own caret while text is being composed.
int32_t CaretIndex() {
    int32_t at = g_EditField.cursor;
    if (!g_Composition.empty() && g_EditFieldActive)
        at += std::min(g_CompositionCaret, static_cast<int>(ShownComposition().size()));
    return at;
}

// Where byte `at` of the shown text stands in the entry, in pixels from the entry's corner: rows of
// `columns` bytes. The place behind a text that fills the last row is at that row's end, where the
// entry leaves room for the caret, never on a row below the entry.
Point PlaceOf(int32_t at) {
    const EditFieldState& f = g_EditField;
    const int32_t columns = std::max(1, f.columns);
    const int32_t rows = std::max(1, (f.limit + columns) / columns);
    const int32_t column = at >= rows * columns ? columns : at % columns;
    const int32_t row = at >= rows * columns ? rows - 1 : at / columns;
    return Point{column * f.charWidth, row * f.rowHeight};
}

// The caret's rectangle in the dialog: twice as wide over a double-byte character.
Rect CaretRect() {
    const EditFieldState& f = g_EditField;
    int32_t at = CaretIndex();
    const char* shown = EditField::GetDisplayText();
    int32_t w = f.charWidth;
    if (at >= 0 && at < static_cast<int32_t>(std::strlen(shown)) && IsLead(static_cast<uint8_t>(shown[at]))) w *= 2;
    const Point place = PlaceOf(at);
    int32_t x = place.x;
    int32_t y = place.y;
    int32_t ex = g_Dialog ? g_Dialog->editX : 0, ey = g_Dialog ? g_Dialog->editY : 0;
    return Rect{ex + x, ey + y, w, f.charHeight};
}

// The caret turns the blue of what lies under it over: on the entries' dark grounds a dark block of
// another hue, on which the white text over it still reads (all bits over made it a pale block
// that hid the character at the cursor).
constexpr uint16_t kCaretMask = 0x001F;

void XorCaret(const Rect& r) {
    if (!g_Dialog || !g_Dialog->HasImage()) return;
    Rect savedView = g_Dialog->view;
    g_Dialog->view = Rect{0, 0, g_Dialog->sharedGeom.w, g_Dialog->sharedGeom.h};
    g_Dialog->DrawBox(r.x, r.y, r.w, r.h, 0, 1, kCaretMask);
    g_Dialog->view = savedView;
}

// Removes `count` bytes at `at`: the rest of the text (up to index L) moves left and the freed
// bytes at the end become 0.
void DeleteBytes(int32_t at, int32_t count) {
    EditFieldState& f = g_EditField;
    if (at < 0 || at > f.limit) return;
    count = std::min(count, f.limit + 1 - at);
    std::memmove(f.buffer + at, f.buffer + at + count, static_cast<size_t>(f.limit + 1 - at - count));
    std::memset(f.buffer + f.limit + 1 - count, 0, static_cast<size_t>(count));
}

// After a shift to the right the last character may have lost its second byte at the end: a lead
// byte standing exactly at L is zeroed, so no half character stays.
void CutHalfCharacterAtEnd(int32_t from) {
    EditFieldState& f = g_EditField;
    int32_t i = from;
    while (i <= f.limit && At(i) != 0) {
        if (IsLead(At(i))) {
            if (i == f.limit) {
                f.buffer[i] = 0;
                return;
            }
            i += 2;
        } else {
            ++i;
        }
    }
}

void DropPendingLead() { g_PendingLead = -1; }

// Behind the last character, also when the text fills the entry.
int32_t EndOfText() {
    const EditFieldState& f = g_EditField;
    int32_t i = 0;
    while (i <= f.limit && At(i) != 0) ++i;
    return EditField::IsTrailByteAt(i) ? i - 1 : i;
}


// The caret follows the cursor and the entry is drawn again.
void Redraw() { EditField::PlaceCaret(kMainWindowId); }

// Drawing the entry may read pictures, and every file read pumps the window's messages: typed
// bytes can arrive while the entry is being drawn. Such a nested redraw is folded into the one
// running, which draws once more when it is done.
bool g_Redrawing = false;
bool g_RedrawAgain = false;

}  // namespace

TextInputDialog* GetActiveInputDialog() { return g_Dialog; }

namespace EditField {

bool IsFullWidthKatakana(uint16_t code) { return (code >= 0x8340 && code <= 0x8396) || code == 0x815B; }
bool IsFullWidthDigit(uint16_t code) { return code >= 0x824F && code <= 0x8258; }

// ---- Hooks -------------------------------------------------------------------------------------

void SetFontMetrics(WindowId) {
    // The edit font is the 16-pixel gothic with half-width characters 8 pixels wide.
    g_EditField.charWidth = 8;
    g_EditField.charHeight = 16;
}

void ResetCompositionWindow(WindowId) {
    if (plat::TextInput* t = Text()) t->SetCaret(-1, -1, 0, 0, false);
}

void PlaceCaret(WindowId) {
    HideCaretOnly();
    g_Caret.rect = CaretRect();
    if (plat::TextInput* t = Text()) {
        const Point place = PlaceOf(CaretIndex());
        t->SetCaret(g_EditField.origin.x + place.x, g_EditField.origin.y + place.y, g_Caret.rect.w, g_Caret.rect.h,
                    g_EditFieldActive != 0);
    }
    RedrawEntry();
}

void HideCaret(WindowId) {
    HideCaretOnly();
    if (plat::TextInput* t = Text()) t->SetCaret(-1, -1, 0, 0, false);
}


void OnKeyDown(WindowId window, int virtualKey) {
    DropPendingLead();
    if (!HasBuffer()) return;
    EditFieldState& f = g_EditField;
    switch (virtualKey) {
    case plat::VK_BACK:
        if (f.cursor <= 0) return;
        --f.cursor;
        if (IsTrailByteAt(f.cursor)) {
            --f.cursor;
            DeleteBytes(f.cursor, 2);
        } else {
            DeleteBytes(f.cursor, 1);
        }
        Redraw();
        break;
    case plat::VK_DELETE:
        if (f.cursor > f.limit) return;
        DeleteBytes(f.cursor, IsLead(At(f.cursor)) && f.cursor < f.limit ? 2 : 1);
        Redraw();
        break;
    case plat::VK_HOME:
        f.cursor = 0;
        PlaceCaret(window);
        break;
    case plat::VK_END:
        f.cursor = EndOfText();
        PlaceCaret(window);
        break;
    case plat::VK_LEFT:
        if (f.cursor > 0) --f.cursor;
        if (IsTrailByteAt(f.cursor)) --f.cursor;
        PlaceCaret(window);
        break;
    case plat::VK_RIGHT:
        if (f.cursor > f.limit || At(f.cursor) == 0) return;
        if (IsLead(At(f.cursor))) {
            if (f.cursor + 2 <= f.limit + 1) f.cursor += 2;
        } else {
            f.cursor = std::min(f.cursor + 1, f.limit + 1);
        }
        PlaceCaret(window);
        break;
    default:
        break;
    }
}

void OnImeChar(WindowId, uint8_t byte) {
    if (!HasBuffer()) return;
    // Committed text ends the composition it came from: the entry is drawn without it from now on.
    if (plat::TextInput* t = Text()) g_Composition = t->GetComposition(g_CompositionCaret);
    if (g_PendingLead >= 0) {
        uint8_t lead = static_cast<uint8_t>(g_PendingLead);
        bool inTime = Now() - g_PendingSince <= kTrailWaitMs;
        DropPendingLead();
        if (inTime && IsTrail(byte)) {
            InsertPair(lead, byte);
            return;
        }
        // The lead byte's partner never came: the lead byte is dropped, this byte stands alone.
    }
    if (IsLead(byte)) {
        g_PendingLead = byte;
        g_PendingSince = Now();
        return;
    }
    // Control characters are never text: the ones the entry acts on (Backspace, Tab, Enter,
    // Escape) come as keys too, and the others would stand in the name as blank cells.
    if (byte < 0x20 || byte == 0x7F) return;
    InsertByte(byte);
}

void OnUnheldChar() {
    DropPendingLead();
    if (HasBuffer()) g_UnheldTyped = true;
}

bool TakeUnheldTyped() {
    const bool typed = g_UnheldTyped;
    g_UnheldTyped = false;
    return typed;
}

void Paste(WindowId window) {
    if (g_PasteRunning) return;
    DropPendingLead();
    plat::TextInput* t = Text();
    std::string clip;
    if (!t || !t->GetClipboardText(clip) || clip.empty() || !HasBuffer()) return;
    char* scratch = static_cast<char*>(g_ScratchHeap.Alloc(kPasteBytes));
    if (!scratch) return;
    g_PasteRunning = 1;
    // At most 65,552 bytes, the last of them the terminating zero.
    size_t n = std::min(clip.size(), static_cast<size_t>(kPasteBytes - 1));
    std::memcpy(scratch, clip.data(), n);
    scratch[n] = '\0';
    Clear();
    EditFieldState& f = g_EditField;
    int32_t length = 0;
    const char* p = scratch;
    while (*p) {
        if (p[0] == '/' && p[1] == '/') {
            // A line comment ends with its line; "\r\n" and a bare "\n" both end a line.
            while (*p && *p != '\n') ++p;
            if (*p) ++p;
            continue;
        }
        if (p[0] == '/' && p[1] == '*') {
            p += 2;
            while (*p && !(p[0] == '*' && p[1] == '/')) ++p;
            if (*p) p += 2;
            continue;
        }
        if (IsLead(static_cast<uint8_t>(*p))) {
            if (!p[1]) break;
            uint16_t code = static_cast<uint16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]));
            if ((IsFullWidthKatakana(code) || IsFullWidthDigit(code)) && length + 2 <= f.limit + 1) {
                f.buffer[length] = p[0];
                f.buffer[length + 1] = p[1];
                length += 2;
            }
            p += 2;
        } else {
            ++p;
        }
        if (length + 2 > f.limit + 1) break;
    }
    if (length == 0) ShowMessageBox("貼り付け可能な文字がありません", 4, window);
    // The caret behind what was pasted, as behind a text an entry starts from.
    f.cursor = length;
    RedrawEntry();
    PlaceCaret(window);
    g_ScratchHeap.Free(scratch);
    g_PasteRunning = 0;
}

// ---- Editing -----------------------------------------------------------------------------------

void Setup(TextInputDialog* dialog, char* buffer, int32_t size, int32_t columns, int32_t rowHeight, int clear) {
    g_Dialog = dialog;
    g_Caret = CaretState{};
    DropPendingLead();
    g_UnheldTyped = false;
    g_Composition.clear();
    EditFieldState& f = g_EditField;
    f.buffer = buffer;
    f.size = size;
    f.limit = size - 2;
    f.cursor = 0;
    f.columns = std::max(1, columns);
    f.rowHeight = rowHeight;
    if (!buffer || size < 2) return;
    if (clear) std::memset(buffer, 0, static_cast<size_t>(size));
    // The text never reaches the last byte: it stays the terminating zero.
    buffer[size - 1] = '\0';
    // A kept text may end in half a character: that byte goes.
    CutHalfCharacterAtEnd(0);
    // An entry that starts from a text has the caret behind it, where the player goes on typing.
    f.cursor = EndOfText();
}

void SetOrigin(Point origin) { g_EditField.origin = origin; }

void StartEditing(WindowId window, int katakana) {
    g_EditFieldActive = 1;
    // The input method starts at the entry and then follows the caret, which stands behind a text
    // the entry starts from.
    if (plat::TextInput* t = Text()) t->Start(g_EditField.origin.x, g_EditField.origin.y);
    PlaceCaret(window);
    SetImeMode(window, 1, katakana);
}

void StopEditing() {
    g_EditFieldActive = 0;
    DropPendingLead();
    HideCaretOnly();
    ResetCompositionWindow(kMainWindowId);
    SetImeMode(kMainWindowId, 0, 0);
    if (plat::TextInput* t = Text()) t->Stop();
    g_Composition.clear();
}

void Hide(TextInputDialog* dialog) {
    if (!dialog || !(dialog->flags & kWidgetShown)) return;
    StopEditing();
    dialog->Widget::Hide();
    if (g_Dialog == dialog) g_Dialog = nullptr;
}

void Clear() {
    if (!HasBuffer()) return;
    std::memset(g_EditField.buffer, 0, static_cast<size_t>(g_EditField.size));
    g_EditField.cursor = 0;
    HideCaretOnly();
    RedrawEntry();
    PlaceCaret(kMainWindowId);
}

void End(WindowId) { Clear(); }

void RedrawEntry() {
    if (!g_Dialog) return;
    if (g_Redrawing) {
        g_RedrawAgain = true;
        return;
    }
    g_Redrawing = true;
    HideCaretOnly();
    g_Display.HoldUpdates(0);
    do {
        g_RedrawAgain = false;
        if (!g_Dialog) break;
        g_Dialog->DrawEntry();
        if (g_Dialog && !g_Composition.empty() && HasBuffer()) {
            // The composed text is underlined where it stands in the entry.
            const EditFieldState& f = g_EditField;
            const Point place = PlaceOf(f.cursor);
            int32_t x = g_Dialog->editX + place.x;
            int32_t y = g_Dialog->editY + place.y + f.charHeight;
            int32_t w = static_cast<int32_t>(ShownComposition().size()) * f.charWidth;
            g_Dialog->DrawBox(x, y, w, 1, 0, 0, 0x7FFF);
        }
    } while (g_RedrawAgain);
    g_Display.HoldUpdates(1);
    g_Redrawing = false;
    ShowCaret();
}

void SetImeMode(WindowId, int open, int katakana) {
    plat::TextInput* t = Text();
    if (!t) return;
    if (open) {
        // The platform's input method has no katakana switch of its own: the mode is kept, and the
        // dialogs' checks refuse what does not fit it.
        g_EditField.imeKatakana = katakana;
        t->SetImeOpen(true);
    } else {
        t->SetImeOpen(false);
    }
}

void ShowCaret() {
    if (!g_EditFieldActive || !g_Dialog || g_Caret.shown || g_Redrawing) return;
    g_Caret.rect = CaretRect();
    XorCaret(g_Caret.rect);
    g_Caret.shown = true;
}

void HideCaretOnly() {
    if (!g_Caret.shown) return;
    XorCaret(g_Caret.rect);
    g_Caret.shown = false;
}

void OnDialogPainted(TextInputDialog* dialog) {
    if (dialog == g_Dialog) g_Caret.shown = false;
}

void PollComposition() {
    plat::TextInput* t = Text();
    if (!t || !g_EditFieldActive || !g_Dialog) return;
    int caret = 0;
    std::string now = t->GetComposition(caret);
    if (now == g_Composition && caret == g_CompositionCaret) return;
    g_Composition = now;
    g_CompositionCaret = caret;
    PlaceCaret(kMainWindowId);
}

const char* GetDisplayText() {
    g_DisplayText[0] = '\0';
    if (!HasBuffer()) return g_DisplayText;
    const EditFieldState& f = g_EditField;
    std::string text(f.buffer, strnlen(f.buffer, static_cast<size_t>(f.size)));
    if (!g_Composition.empty() && g_EditFieldActive) {
        size_t at = std::min(static_cast<size_t>(std::max(0, f.cursor)), text.size());
        text.insert(at, ShownComposition());
    }
    StrCopyN(g_DisplayText, text.c_str(), sizeof g_DisplayText - 1);
    return g_DisplayText;
}

bool IsTrailByteAt(int32_t i) {
    if (!HasBuffer() || i <= 0) return false;
    int32_t run = 0;
    for (int32_t j = i - 1; j >= 0 && IsLead(At(j)); --j) ++run;
    return (run & 1) != 0;
}

uint16_t HiraganaToKatakana(uint16_t code) {
    if (code < 0x829F || code > 0x82F1) return code;
    // The katakana run skips 0x837F, which is no character.
    const uint16_t kata = static_cast<uint16_t>(code - 0x829F + 0x8340);
    return kata >= 0x837F ? static_cast<uint16_t>(kata + 1) : kata;
}

int InsertByte(uint8_t byte) {
    if (!HasBuffer()) return 0;
    EditFieldState& f = g_EditField;
    int32_t c = f.cursor, L = f.limit;
    // No room: the cursor behind the last place, or the text filling the entry already.
    if (c < 0 || c > L || TextLength() + 1 > L + 1) return 0;
    std::memmove(f.buffer + c + 1, f.buffer + c, static_cast<size_t>(L - c));
    f.buffer[c] = static_cast<char>(byte);
    // The cursor moves on before anything is drawn: a byte typed during the redraw goes after it.
    ++f.cursor;
    PlaceCaret(kMainWindowId);
    return 1;
}

int InsertPair(uint8_t lead, uint8_t trail) {
    if (!HasBuffer()) return 0;
    EditFieldState& f = g_EditField;
    int32_t c = f.cursor, L = f.limit;
    if (c < 0 || c >= L || TextLength() + 2 > L + 1) return 0;
    if (f.imeKatakana) {
        const uint16_t code = HiraganaToKatakana(static_cast<uint16_t>(lead << 8 | trail));
        lead = static_cast<uint8_t>(code >> 8);
        trail = static_cast<uint8_t>(code & 0xFF);
    }
    if (L - 1 - c > 0) std::memmove(f.buffer + c + 2, f.buffer + c, static_cast<size_t>(L - 1 - c));
    f.buffer[c] = static_cast<char>(lead);
    f.buffer[c + 1] = static_cast<char>(trail);
    f.cursor += 2;
    PlaceCaret(kMainWindowId);
    return 1;
}

}  // namespace EditField
