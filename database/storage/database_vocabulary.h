// Ids every table of the game database agrees on, below the tables that define them so that the
// table objects can be made with them too.
#pragma once

#include <cstdint>

// The ability table: every living horse holds one record, ids 0-15159; 15160 is "none", and a
// horse's slot holding it (or anything above) is free.
inline constexpr uint32_t kAbilityCount = 15160;
inline constexpr uint32_t kAbilityNone = kAbilityCount;
