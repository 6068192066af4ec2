// The windows' hook table and its answers before the layers above install theirs.
#include "info/window_hooks.h"

namespace {

void NoRemark(uint32_t) {}
int MatingAllowed(uint32_t, uint32_t) { return 1; }
int NoComment(uint32_t, uint32_t, int) { return 0; }
int NoMating(uint32_t) { return 0; }
void NoResults(uint16_t*) {}
void NoNotes(uint32_t, int) {}
int NoPlanner(uint32_t) { return 0; }

constexpr WindowHooks kNobody{NoRemark, NoRemark, NoRemark, MatingAllowed, NoComment, NoMating, NoResults,
                              NoNotes, NoPlanner};

}  // namespace

WindowHooks g_WindowHooks = kNobody;

void ResetWindowHooks() { g_WindowHooks = kNobody; }
