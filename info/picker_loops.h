// The loops every picker shares: running a picker screen modally, the show loop, the select-several
// loop around the information window and the select-one result.
#pragma once

#include "framework/app.h"
#include "gamekit/modal.h"
#include "info/entity_pickers.h"

namespace picker_loops {

template <typename Screen, typename... Args>
int32_t RunPicker(uint16_t* ids, const PickerOptions& options, int32_t count, Args... args) {
    Screen screen;
    screen.Build(ids, options, count, args...);
    int32_t result = RunModal(g_MainWindowId);
    screen.Hide();
    return result;
}


inline int32_t FirstMarked(int32_t count) {
    for (int32_t i = 0; i < count && i < kListMarkCount; ++i)
        if (g_ListMarks[i]) return i;
    return -1;
}

// Show: the first marked position after the run, or -1 when the list was closed.
template <typename Run>
int32_t ShowLoop(int32_t count, Run run) {
    if (run() == -1) return -1;
    return FirstMarked(count);
}

// Select several: every click opens the information window on the clicked entry; the loop ends
// with the confirm button or when the window's mark command closes it.
template <typename Run, typename Browse>
int32_t SelectLoop(int32_t count, uint32_t& modeWord, PickerOptions& o, uint32_t markingBit, Run run, Browse browse) {
    if (o.flags & kPickerBack) {
        modeWord &= ~markingBit;
    } else {
        o.flags |= kPickerConfirm;
        modeWord |= markingBit;
    }
    if (o.maxMarks == 1) o.flags &= ~kPickerConfirm;
    for (;;) {
        int32_t result = run();
        if (result == -1) return -1;
        if (result == kListCancelled) break;
        if (result >= 0 && result < count) {
            // The click marked the row; the mark belongs to the information window's command.
            g_ListMarks[result] = g_ListMarks[result] ? 0 : 1;
            int32_t position = result;
            if (browse(&position, CountListMarks(count)) == kInfoMarked) {
                if (position >= 0 && position < count) g_ListMarks[position] = 1;
                break;
            }
        }
        o.flags |= kPickerReopen;
    }
    return CountListMarks(count);
}

template <typename Select>
uint32_t SelectOne(const uint16_t* ids, uint32_t end, PickerOptions& o, Select select) {
    o.maxMarks = 1;
    if (select() == -1) return end;
    int32_t position = FirstMarked(CountPickerIds(ids, end));
    return position < 0 ? end : ids[position];
}


// The information windows of horses (with check and unmark) and of people (with a command).
using HorseBrowseFn = decltype(&BrowseBroodmareInfo);
using PersonBrowseFn = decltype(&BrowseJockeyInfo);

// Show over an id list ended by `end`; run(count) runs the kind's picker.
template <typename Run>
int32_t ShowList(uint16_t* ids, uint32_t end, Run run) {
    int32_t count = CountPickerIds(ids, end);
    return ShowLoop(count, [&] { return run(count); });
}

// Select several over a horse kind's information window; the window gets the kind's fixed bits.
template <typename Run>
int32_t SelectHorses(uint16_t* ids, uint32_t end, uint32_t modeWord, PickerOptions* o, uint32_t markingBit,
                     uint32_t fixedBits, HorseBrowseFn browse, InfoActionFn action, InfoCheckFn check,
                     InfoUnmarkFn unmark, Run run) {
    int32_t count = CountPickerIds(ids, end);
    return SelectLoop(
        count, modeWord, *o, markingBit, [&] { return run(count); },
        [&](int32_t* position, int32_t marked) {
            return browse(count, position, ids, modeWord | fixedBits, o->infoVariant, o->style, action, o->maxMarks,
                          marked, check, unmark);
        });
}

// Select several over a person kind's information window (fixed bits 0x007).
template <typename Run>
int32_t SelectPeople(uint16_t* ids, uint32_t end, uint32_t modeWord, PickerOptions* o, uint32_t markingBit,
                     PersonBrowseFn browse, InfoActionFn action, Run run) {
    int32_t count = CountPickerIds(ids, end);
    return SelectLoop(
        count, modeWord, *o, markingBit, [&] { return run(count); },
        [&](int32_t* position, int32_t marked) {
            return browse(count, position, ids, modeWord | 0x007, o->infoVariant, o->style, action, o->maxMarks,
                          marked);
        });
}

}  // namespace picker_loops
