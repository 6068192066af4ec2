// The entry functions of the search-condition window.
#include "game/search_condition_editing.h"

#include <cstring>

#include "database/entities/horse_extra_slots.h"
#include "framework/app.h"
#include "game/explanations.h"
#include "gamekit/modal.h"
#include "info/search_condition_window.h"

namespace {

constexpr uint32_t kNoteCount = 40;
constexpr uint32_t kSlotCount = 36;

// Runs the window over a copy of the record; 1 with the accepted record in `out`.
int RunWindow(SearchConditionWindow& window, uint8_t* out) {
    window.Show();
    const int32_t result = RunModal(g_MainWindowId);
    window.Hide();
    if (result != 0) return 0;
    std::memcpy(out, window.working, SearchConditions::kBytes);
    return 1;
}

}  // namespace

void EditYoungHorseNoteConditions(uint32_t note) {
    // A note past the table would show and overwrite the spare record behind it.
    if (note >= kNoteCount) return;
    ExplainFeature14();
    uint8_t record[SearchConditions::kBytes];
    std::memcpy(record, GetYoungNoteCondition(note), SearchConditions::kBytes);
    YoungHorseConditionWindow window(record, GetYoungNoteHorse(note));
    if (RunWindow(window, record)) SetYoungNoteCondition(note, record);
}

void EditExtraSlotConditions(uint32_t slot, int explain) {
    if (slot >= kSlotCount) return;
    if (explain == 1) ExplainFeature14();
    uint8_t record[SearchConditions::kBytes];
    std::memcpy(record, GetExtraSlotCondition(slot), SearchConditions::kBytes);
    RacehorseConditionWindow window(record, GetExtraSlotHorse(slot));
    if (RunWindow(window, record)) SetExtraSlotCondition(slot, record);
}

void EditHorseSearchConditions(uint32_t horse, int explain) { EditExtraSlotConditions(FindHorseExtraSlot(horse), explain); }
