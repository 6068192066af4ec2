// The texts of the message database as the rest of the program asks for them.
#include "media/message_text.h"

#include "framework/layout_check.h"
#include "media/message_context.h"

const char* GetMessageText(uint32_t id) {
    const char* text = g_MessageScript.GetMessageText(id);
    // A text drawn from it is named by the message in the layout check's reports.
    if (layout_check::On()) layout_check::NoteMessageText(id, text);
    return text;
}
