// The event manager's operations that the season steps call.
#include "game/event_manager_calls.h"

#include <bitset>

namespace {

// Kept for this run of the program only, until the event manager keeps them in the game state.
std::bitset<16 * 64> g_Happened;

bool IsSlot(uint32_t category, uint32_t slot) { return category < 16 && slot < 64; }

}  // namespace

void RunAllEvents(uint32_t, uint32_t) {
    // Least form: no events run until the event manager is in.
}

bool IsEventHappened(uint32_t category, uint32_t slot) {
    // Least form: the bits live in this file, not in the game state, until the event manager is in.
    return IsSlot(category, slot) && g_Happened.test(category * 64 + slot);
}

void SetEventHappened(uint32_t category, uint32_t slot, uint32_t value) {
    // Least form: see IsEventHappened.
    if (IsSlot(category, slot)) g_Happened.set(category * 64 + slot, value != 0);
}
