// What the event scenes ask of the layers above them: the one hook table of events/. The breeding
// layer answers the ranch scene; an entry nobody installed draws nothing.
#pragma once

#include <cstdint>

class Panel;

struct EventHooks {
    // The drawn scene of a detailed ranch on the panel (the ranch summary's backdrop).
    void (*drawRanchView)(Panel& panel, uint32_t ranch);
};

extern EventHooks g_EventHooks;
