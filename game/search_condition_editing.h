// Opening the search-condition window for a young horse's note or a racehorse's extra slot, and
// storing what the player accepted.
#pragma once

#include <cstdint>

// Note 0-39; another note opens nothing.
void EditYoungHorseNoteConditions(uint32_t note);
// Extra slot 0-35 (another slot opens nothing); the first-use explanation only when `explain` is 1.
void EditExtraSlotConditions(uint32_t slot, int explain);
// The racehorse's extra slot; nothing for a horse without one.
void EditHorseSearchConditions(uint32_t horse, int explain);
