// The trace channel's one hook.
#include "gamekit/trace.h"

TraceHook g_TraceHook = nullptr;
