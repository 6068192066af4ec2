// The edit field's window hooks; the field itself arrives with the text input dialogs.
#include "media/edit_field.h"

#include <string>

#include "platform/platform.h"

int g_EditFieldActive = 0;

namespace EditField {

void SetFontMetrics(WindowId) {}

void ResetCompositionWindow(WindowId) {
    if (plat::TextInput* t = plat::Get().text) t->SetCaret(0, 0, 0, 0, false);
}

void PlaceCaret(WindowId) {}

void HideCaret(WindowId) {
    if (plat::TextInput* t = plat::Get().text) t->SetCaret(0, 0, 0, 0, false);
}

void OnChar(WindowId, int) {}
void OnImeChar(WindowId, uint8_t) {}
void Paste(WindowId) {
    std::string text;
    if (plat::TextInput* t = plat::Get().text) t->GetClipboardText(text);
}

}  // namespace EditField
