// What a caller gives a picker: its buttons, the marks it allows, its kept state and view, and
// the colour of a row.
#pragma once

#include <cstdint>

// Flag bits of PickerOptions::flags (the list's buttons and its kept state).
constexpr int32_t kPickerClose = 0x1;      // close button 2560
constexpr int32_t kPickerBack = 0x2;       // close button 2561
constexpr int32_t kPickerConfirm = 0x4;    // confirm button 2562
constexpr int32_t kPickerReopen = 0x8;     // reopen with the kept list state

struct PickerOptions {
    int32_t flags = 0;
    int32_t maxMarks = 1;
    int32_t infoVariant = 0;   // handed to the information window unchanged
    int32_t style = 0;         // 0 transparent and sliding, 1 darkening and shown at once
    int32_t sortColumn = -1;   // -1: the kind's default
};

// The colour of a row's text from its mark and its entry's id.
using PickerRowColourFn = uint16_t (*)(uint16_t mark, uint32_t id);
