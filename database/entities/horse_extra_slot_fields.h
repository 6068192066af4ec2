// The race plan's place inside a horse's extra slot: the slot's own accessors read and clear it,
// the race-plan rules above them write it.
#pragma once

#include <cstdint>

#include "database/entities/horse_extra_slots.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/record_bytes.h"

namespace extra_slot_fields {

inline constexpr uint32_t kPlannedJockeyNone = 400;    // the planned jockey of a slot without one
inline constexpr uint16_t kPlanOffset = 100;   // entries 1-9; entry 0 is the racehorse's next race

inline constexpr bool IsSlot(uint32_t slot) { return slot < kExtraSlotCount; }

inline constexpr Field PlanField(uint32_t entry) {
    return PlainU16(static_cast<uint16_t>(kPlanOffset + 2 * (entry - 1)), 0xFFFF, kRaceCodeNone);
}

}  // namespace extra_slot_fields
