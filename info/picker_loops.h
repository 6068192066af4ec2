// The loops every picker shares: running a picker screen modally, the show loop, the select-several
// loop around the information window and the select-one result.
#pragma once

#include "framework/app.h"
#include "gamekit/modal.h"
#include "info/dialogue.h"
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


// Show over an id list ended by `end`; run(count) runs the kind's picker.
template <typename Run>
int32_t ShowList(uint16_t* ids, uint32_t end, Run run) {
    int32_t count = CountPickerIds(ids, end);
    return ShowLoop(count, [&] { return run(count); });
}

// What a select loop hands each information window it opens: the kind's window, the bits it adds
// to the caller's flag word and the caller's functions.
struct InfoOfList {
    InfoWindow kind;
    uint32_t fixedBits;
    InfoActionFn action = nullptr;
    InfoCheckFn check = nullptr;
    InfoUnmarkFn unmark = nullptr;
};

// Select several over a kind's information window, opened through the dialogue in use.
template <typename Run>
int32_t SelectThroughInfo(uint16_t* ids, uint32_t end, uint32_t modeWord, PickerOptions* o, uint32_t markingBit,
                          const InfoOfList& info, Run run) {
    int32_t count = CountPickerIds(ids, end);
    return SelectLoop(
        count, modeWord, *o, markingBit, [&] { return run(count); },
        [&](int32_t* position, int32_t marked) {
            InfoRequest r;
            r.kind = info.kind;
            r.ids = ids;
            r.count = count;
            r.position = position;
            r.flags = modeWord | info.fixedBits;
            r.variant = o->infoVariant;
            r.style = o->style;
            r.action = info.action;
            r.check = info.check;
            r.unmark = info.unmark;
            r.markMax = o->maxMarks;
            r.markCount = marked;
            return GetDialogue().Browse(r);
        });
}

}  // namespace picker_loops
