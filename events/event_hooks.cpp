// The events' hook table, empty until the layers above install their answers.
#include "events/event_hooks.h"

EventHooks g_EventHooks = {};

void RunPortraitEditor(uint32_t owner, int mode) {
    if (g_EventHooks.editSilks) g_EventHooks.editSilks(owner, mode);
}
