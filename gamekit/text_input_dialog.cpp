// The name input dialog's frame: starting and ending the entry, suspending it around a drag, the
// OK and cancel buttons, Enter and Escape, confirming through the kind's check, and the entry redraw.
#include "gamekit/text_input_dialog.h"

#include "framework/display.h"
#include "framework/strings.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/edit_field.h"
#include "gamekit/modal.h"
#include "media/picture_cache.h"
#include "platform/platform.h"

const char kUnheldCharRefusal[] = "ゲームで扱えない文字は入力できません。";

const int32_t kInputOkFrames[] = {4257, 4258, 4259, 4260, 4261, 4262, 4263,
                                  4264, 4265, 4266, 4267, 4257, kFrameListEnd};
const int32_t kInputCancelFrames[] = {4268, 4269, 4270, 4271, 4272, 4273, 4274,
                                      4275, 4276, 4277, 4278, 4268, kFrameListEnd};

// An active dialog detaches the edit field by setting it up with nulls, so the field isn't left
// holding a deleted dialog or its buffer. One that isn't active leaves the field alone, as another
// dialog may be using it.
TextInputDialog::~TextInputDialog() {
    if (GetActiveInputDialog() == this) {
        EditField::StopEditing();
        EditField::Setup(nullptr, nullptr, 0, 1, 24, 0);
    }
    DeleteButtons();
}

// Runs from both Hide and the destructor, so each pointer is set to null once its button is gone
// and a second call finds nothing to delete. RemoveChild comes before delete, so the child list
// doesn't keep a freed button.
void TextInputDialog::DeleteButtons() {
    for (SpriteButton** b : {&okButton, &cancelButton, &extraButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void TextInputDialog::AddOkButton(int32_t x, int32_t y) {
    if (okButton) return;
    okButton = new SpriteButton(kInputOkCommand, Rect{x, y, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1, kInputOkFrames,
                                4258, kButtonHoverByImage);
    AddChild(okButton);
}

void TextInputDialog::AddCancelButton(int32_t x, int32_t y) {
    if (cancelButton) return;
    cancelButton = new SpriteButton(kInputCancelCommand, Rect{x, y, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1,
                                    kInputCancelFrames, 4269, kButtonHoverByImage);
    AddChild(cancelButton);
}

void TextInputDialog::BuildWithName(char* text, int canCancel, int sameNameAllowed, int32_t length,
                                    const char* previous) {
    cancellable = canCancel;
    allowSameName = sameNameAllowed;
    // The previous name is kept up to the buffer's size (and this copy's own).
    uint32_t keep = length > 1 ? static_cast<uint32_t>(length - 1) : 0;
    // Both limits leave a byte for the terminator: length 13 keeps up to 12 bytes, and length 200
    // is cut to 95 because previousName has 96.
    if (keep > sizeof previousName - 1) keep = sizeof previousName - 1;
    StrCopyN(previousName, previous ? previous : "", keep);
    CreateInRect(240, 0xA088, Rect{264, 256, 300, 348}, FixedPositions(264, 256), 0xFFFF);
    AddOkButton(156, 42);
    if (cancellable) AddCancelButton(228, 42);
    StartEdit(text, length, length - 1, 24, 22, 20, 1, 1);
}

void TextInputDialog::BeginEntry(char* text, int32_t size, int32_t columns, int32_t rowHeight, int32_t x, int32_t y,
                                 int mode, int clear) {
    // The size counts the terminator, so 2 is the least that holds a character. A refused call
    // leaves the dialog's fields and the edit field untouched.
    if ((flags & kWidgetShown) || size < 2 || !text) return;
    buffer = text;
    maxLength = size;
    imeMode = mode;
    editX = x;
    editY = y;
    EditField::Setup(this, text, size, columns, rowHeight, clear);
    {
        ScopedUpdateHold hold;
        Show();
    }
    Rect abs = GetWindowRect();
    // The edit field works in screen coordinates: with the window at (264, 256), an entry at (22,
    // 20) gets its origin at (286, 276).
    EditField::SetOrigin(Point{abs.x + x, abs.y + y});
    EditField::StartEditing(screenId, mode);
}

void TextInputDialog::SuspendEntry() {
    plat::TextInput* t = plat::Get().text;
    // Must be read before the next line closes the input method; read later, it would be saved as
    // closed and ResumeEntry wouldn't open it again.
    imeOpenSaved = t && t->IsImeOpen() ? 1 : 0;
    EditField::SetImeMode(screenId, 0, imeMode);
    EditField::HideCaretOnly();
    EditField::RedrawEntry();
    g_EditFieldActive = 0;
}

void TextInputDialog::ResumeEntry() {
    g_EditFieldActive = 1;
    Rect abs = GetWindowRect();
    // The window may have moved during the drag, so the origin is worked out afresh before the
    // caret is placed.
    EditField::SetOrigin(Point{abs.x + editX, abs.y + editY});
    EditField::PlaceCaret(screenId);
    if (imeOpenSaved) EditField::SetImeMode(screenId, 1, imeMode);
}

void TextInputDialog::RestEntry() {
    EditField::HideCaretOnly();
    g_EditFieldActive = 0;
    EditField::RedrawEntry();
}

void TextInputDialog::WakeEntry() {
    g_EditFieldActive = 1;
    EditField::ShowCaret();
}

Rect TextInputDialog::EntryOnScreen() const {
    const Rect entry = EntryRect();
    const Rect window = GetWindowRect();
    return Rect{window.x + entry.x, window.y + entry.y, entry.w, entry.h};
}

// The check may put up a message box, so the entry rests around it and is woken whether the answer
// is yes or no. Without a buffer the check gets an empty string.
int TextInputDialog::TryAccept() {
    RestEntry();
    int accepted = Validate(buffer ? buffer : "");
    WakeEntry();
    return accepted;
}

void TextInputDialog::OnDrag(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    SuspendEntry();
    TrackMouse();
    ResumeEntry();
}

void TextInputDialog::Cancel() {
    EditField::End(screenId);
    g_ModalEndFlag = 1;
}

void TextInputDialog::Hide() {
    EditField::Hide(this);
    DeleteButtons();
}

void TextInputDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton && event.type != kEventKey) return;
    if (event.code == kInputOkCommand) {
        if (TryAccept() == 1) g_ModalResult = 0;
    } else if (event.code == kInputCancelCommand) {
        Cancel();
    } else {
        OnDrag(event);
    }
}

void TextInputDialog::OnTick(InputEvent& event) {
    SlideStep(event);
    if (GetActiveInputDialog() != this) return;
    EditField::PollComposition();
    // The active flag is tested first, so the refused character isn't taken while the entry rests.
    if (g_EditFieldActive && EditField::TakeUnheldTyped()) {
        // Nothing went in: the player learns why, as a refused entry says so.
        RestEntry();
        ShowMessageBox(kUnheldCharRefusal, 1, screenId);
        WakeEntry();
    }
}

void TextInputDialog::Paint() {
    DrawPicture(g_PackPictureCache, background, 0, 0, 4, *this, 1);
    EditField::OnDialogPainted(this);
    DrawPrompt();
    SaveButtonBackgrounds(*this);
    if (GetActiveInputDialog() == this) EditField::ShowCaret();
}

void TextInputDialog::DrawEntry() {
    Rect area = EntryRect();
    Rect savedView = view;
    // The view is narrowed to the entry for the redraw; a return added before the last line would
    // leave the dialog with the small view.
    view = area;
    // The entry's area is cleared first, so text under transparent pixels of the background goes.
    DrawBox(area.x, area.y, area.w, area.h, 0, 0, 0);
    DrawPicture(g_PackPictureCache, background, 0, 0, 4, *this, 1);
    const char* text = GetActiveInputDialog() == this ? EditField::GetDisplayText() : (buffer ? buffer : "");
    DrawShadowText(*this, editX, editY, text, 0x7FFF, 0x0421);
    view = savedView;
}

int TextInputDialog::OnRightButton(InputEvent&) {
    if (cancellable) Cancel();
    return 1;
}

int TextInputDialog::OnKey(InputEvent& event) {
    if (event.code == 13) {
        event.code = kInputOkCommand;
        return 1;
    }
    // Escape works in two steps. With text typed it clears the entry and the code stays 27, so the
    // dialog isn't cancelled; with an empty entry it becomes the cancel command. Where cancelling
    // isn't allowed, Escape on an empty entry does nothing, yet 1 is returned.
    if (event.code == 27) {
        if (buffer && buffer[0] != '\0') {
            EditField::End(screenId);
        } else if (cancellable) {
            EditField::End(screenId);
            event.code = kInputCancelCommand;
        }
        return 1;
    }
    return 0;
}
