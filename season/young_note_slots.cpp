// The young-horse note slots kept on the young horses the player owns.
#include "season/young_note_slots.h"

#include <cstdint>

#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/racehorse.h"
#include "database/entities/young_horse.h"

// Passes once over the note slots and allocates at most one note for each one it clears, so the
// number of notes in use never grows here.
void RefillRanchSlots() {
    uint16_t own[kYoungHorseNone + 1];
    for (uint32_t slot = 0; slot < kYoungNoteCount; ++slot) {
        const uint32_t horse = GetYoungNoteHorse(slot);
        // A slot without a horse is skipped too: it stays empty even when the player owns horses
        // without a note.
        if (horse >= kYoungHorseNone || IsPlayerYoungHorse(horse)) continue;
        // Cleared before the allocation below, so that at least this slot is free for it.
        ClearYoungNote(slot);
        const uint32_t n = FindYoungHorsesOfOwnerNoFilter(0, own, kPlayerOwner);
        for (uint32_t i = 0; i < n && i < kYoungHorseNone; ++i) {
            // Also passes over a horse given a note for an earlier slot, so none gets two; if all
            // have one, the slot stays empty.
            if (FindYoungNote(own[i]) != kYoungNoteNone) continue;
            AllocYoungNote(own[i]);
            break;
        }
    }
}
