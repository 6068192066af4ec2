// Least form: the information windows of the owners close at once (a browse window opened from a
// picker that allows marking first gives the shown entry the mark command).
#include "info/info_windows.h"

#include "info/picker_list.h"

namespace {

// The kinds' id bounds and marking bits of the flag word.
constexpr uint32_t kOwnerBound = 238, kPeopleMarking = 0x10;

// The window's mark command on the entry it opened on, pressed once, then the window closed. It
// applies only where the command is in use: the marking bit set, no opening action (which would
// decide the page itself), the entry inside the list and unmarked, and a mark left (markMax above
// markCount). With one mark allowed the command picks: the window closes with kInfoMarked and the
// caller marks the entry. With more it marks the entry in g_ListMarks and the window closes with
// kInfoClosed. A refused check changes nothing.
int32_t PressMarkOnce(int32_t count, const int32_t* index, const uint16_t* ids, uint32_t bound, uint32_t flags,
                      uint32_t markingBit, bool hasAction, int32_t markMax, int32_t markCount, InfoCheckFn check) {
    if (!(flags & markingBit) || hasAction || markMax <= markCount || !index || !ids) return kInfoClosed;
    const int32_t at = *index;
    if (at < 0 || at >= count || at >= kListMarkCount || ids[at] >= bound || g_ListMarks[at]) return kInfoClosed;
    if (check && !check(ids[at])) return kInfoClosed;
    if (markMax <= 1) return kInfoMarked;
    g_ListMarks[at] = 1;
    return kInfoClosed;
}

}  // namespace

int32_t BrowseOwnerInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t, int32_t,
                        InfoActionFn action, int32_t markMax, int32_t markCount) {
    return PressMarkOnce(count, index, ids, kOwnerBound, flags, kPeopleMarking, action != nullptr, markMax, markCount,
                         nullptr);
}
