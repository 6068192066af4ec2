// The one-horse information windows that the season cycle opens.
#pragma once

#include <cstdint>

// An opening action: runs with the entity's id once the window is in place; its result closes
// the window (3, 4, 5 or 10) or lets the player browse on.
using InfoActionFn = int32_t (*)(uint32_t id);

constexpr int32_t kInfoClosed = 5;

// Least form: the one-horse windows run their opening action (when given) with the horse and
// return its result, else return kInfoClosed at once.
int32_t ShowRacehorseInfo(uint32_t horse, uint32_t flags, int32_t variant, int32_t style, InfoActionFn action);
