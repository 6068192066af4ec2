// The list of the edited stallions: the stallion list with the edited stallions' columns (their
// speed and stamina grades on the second page) and the stallion panels beside it.
#include "editors/edit_stallion_list.h"

#include <vector>

#include "database/entities/stallion.h"
#include "info/dialogue.h"
#include "info/stallion_list_window.h"

namespace {
// The list's close button.
constexpr int32_t kEditListFlags = 2;
}  // namespace

PickRequest EditStallionList(uint16_t* ids) {
    PickRequest pick(ListKind::Stallion, PickMode::Show, ids);
    pick.options.flags = kEditListFlags;
    pick.columnSet = kEditedStallionColumns;
    return pick;
}

int32_t ShowEditStallionList(const uint16_t* ids, uint32_t count) {
    if (!ids || count == 0) return -1;
    // The list sorts its ids in place; the caller's row is found again by the chosen id.
    std::vector<uint16_t> shown;
    for (uint32_t i = 0; i < count && ids[i] < kStallionNone; ++i) shown.push_back(ids[i]);
    if (shown.empty()) return -1;
    shown.push_back(static_cast<uint16_t>(kStallionNone));
    PickRequest pick = EditStallionList(shown.data());
    const uint32_t chosen = GetDialogue().PickOne(pick);
    for (uint32_t i = 0; i < count; ++i)
        if (ids[i] == chosen) return static_cast<int32_t>(i);
    return -1;
}
