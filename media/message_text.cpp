// The texts of the message database as the rest of the program asks for them.
#include "media/message_text.h"

#include "media/message_context.h"

const char* GetMessageText(uint32_t id) { return g_MessageScript.GetMessageText(id); }
