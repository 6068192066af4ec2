// The events' hook table, empty until the layers above install their answers.
#include "events/event_hooks.h"

EventHooks g_EventHooks = {};
