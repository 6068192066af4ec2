// The list of the edited stallions that a new game may take in.
#pragma once

#include <cstdint>

#include "info/dialogue.h"

// The stallion list over the ids (ended by the stallion end mark) with the edited stallions'
// columns and the close button.
PickRequest EditStallionList(uint16_t* ids);

// Shows the stallions of the id list (count entries) and lets the player pick one: the chosen row
// (an index into the list), or -1 when the list is closed without a choice.
int32_t ShowEditStallionList(const uint16_t* ids, uint32_t count);
