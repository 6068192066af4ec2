// The main screen's list loops and visit lists.
#include "game/main_screen_lists.h"

#include "database/find_queries.h"
#include "database/racehorse.h"
#include "database/ranch.h"
#include "database/static_objects.h"
#include "game/main_screen.h"
#include "info/stallion_list_window.h"

MainScreenListWindows g_MainScreenListWindows;

namespace {

PickerOptions FirstPass() {
    PickerOptions o;
    o.flags = kPickerClose;
    o.maxMarks = 1;
    return o;
}

// The shared loop: the list, then the pages of the chosen entry, then the list again at its kept
// place. Ends when the list is closed, or (unless `endOnClose` is clear) when the pages return
// closed; a visit asked for by the pages ends it with that entry's position.
template <typename List, typename Pages>
int32_t BrowseLoop(bool endOnClose, bool visits, List list, Pages pages) {
    PickerOptions o = FirstPass();
    for (;;) {
        int32_t position = list(&o);
        if (position < 0) return -1;
        const int32_t result = pages(&position);
        if (visits && result == kInfoVisit) return position;
        if (endOnClose && result == kInfoClosed) return -1;
        o.flags |= kPickerReopen;
    }
}

// The id at a position the pages handed back, or `none` when it lies outside the list.
uint32_t IdAt(const uint16_t* ids, uint32_t count, int32_t position, uint32_t none) {
    return position >= 0 && static_cast<uint32_t>(position) < count ? ids[position] : none;
}

// An id list from the work heap, given back when it goes out of scope.
class WorkList : public SubHeapBuffer {
public:
    explicit WorkList(uint32_t bytes) : SubHeapBuffer(g_WorkHeap, bytes) {}
    uint16_t* get() const { return As<uint16_t>(); }
};

}  // namespace

void BrowseRacehorsesFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    BrowseLoop(
        true, false, [&](PickerOptions* o) { return w.racehorseList(ids, o, 0, nullptr); },
        [&](int32_t* position) {
            return w.racehorseInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, nullptr, 0, 0, nullptr,
                                   nullptr);
        });
}

void BrowseStallionsFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    BrowseLoop(
        true, false, [&](PickerOptions* o) { return w.stallionList(ids, o, 0, nullptr, kNoMate); },
        [&](int32_t* position) {
            return w.stallionInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, kNoMate, 0, 0, nullptr,
                                  nullptr);
        });
}

void BrowseBroodmaresFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    BrowseLoop(
        true, false, [&](PickerOptions* o) { return w.broodmareList(ids, o, 0, nullptr); },
        [&](int32_t* position) {
            return w.broodmareInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, nullptr, 0, 0, nullptr,
                                   nullptr);
        });
}

void BrowseYoungHorsesFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    BrowseLoop(
        true, false, [&](PickerOptions* o) { return w.youngHorseList(ids, o, 0, nullptr); },
        [&](int32_t* position) {
            return w.youngHorseInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, nullptr, 0, 0, nullptr,
                                    nullptr);
        });
}

void BrowseJockeysFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    // The jockeys have no visit: only closing the list ends the loop.
    BrowseLoop(
        false, false, [&](PickerOptions* o) { return w.jockeyList(ids, o, 0, nullptr); },
        [&](int32_t* position) {
            return w.jockeyInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, nullptr, 0, 0);
        });
}

uint32_t VisitOwnersFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    const int32_t at = BrowseLoop(
        true, true, [&](PickerOptions* o) { return w.ownerList(ids, o, nullptr); },
        [&](int32_t* position) {
            return w.ownerInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, nullptr, 0, 0);
        });
    return IdAt(ids, count, at, kNoOwnerVisit);
}

uint32_t VisitRanchesFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    const int32_t at = BrowseLoop(
        true, true, [&](PickerOptions* o) { return w.ranchList(ids, o, nullptr); },
        [&](int32_t* position) {
            return w.ranchInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, 0, 0);
        });
    return IdAt(ids, count, at, kNoRanchVisit);
}

uint32_t VisitTrainersFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const auto& w = g_MainScreenListWindows;
    const int32_t at = BrowseLoop(
        true, true, [&](PickerOptions* o) { return w.trainerList(ids, o, nullptr); },
        [&](int32_t* position) {
            return w.trainerInfo(static_cast<int32_t>(count), position, ids, flags, 0, 0, 0, 0);
        });
    return IdAt(ids, count, at, kNoTrainerVisit);
}

uint32_t GetEmptyListMessage(uint32_t code) {
    switch (code) {
    case 517: return FindRacehorsesOfOwner(0xB0000000u, nullptr, nullptr, kPlayerOwner) == 0 ? 2003 : 0;
    case 518: return FindYoungHorsesOfOwner(0x80000000u, nullptr, nullptr, kPlayerOwner) == 0 ? 2004 : 0;
    case 519: return FindBroodmaresOfRanch(0x80000000u, nullptr, nullptr, kRanchPlayer) == 0 ? 2005 : 0;
    default: return 0;
    }
}

bool RunMainScreenList(uint32_t code) {
    struct Entry {
        uint32_t bytes;
        uint32_t (*query)(uint16_t* out);
        void (*browse)(uint32_t count, uint16_t* ids, uint32_t flags);
        uint32_t view;
    };
    static const Entry kEntries[10] = {
        {902, [](uint16_t* o) { return FindStallions(0x80000000u, nullptr, o); }, BrowseStallionsFromList, 31},
        {4622, [](uint16_t* o) { return FindBroodmares(0x80000000u, nullptr, o); }, BrowseBroodmaresFromList, 319},
        {20002, [](uint16_t* o) { return FindRacehorses(0x8F000000u, nullptr, o); }, BrowseRacehorsesFromList, 91},
        {902, [](uint16_t* o) { return FindStallions(0x78000000u, nullptr, o); }, BrowseStallionsFromList, 7},
        {4622, [](uint16_t* o) { return FindBroodmares(0x78000000u, nullptr, o); }, BrowseBroodmaresFromList, 263},
        {20002, [](uint16_t* o) { return FindPlayerHorses(0, nullptr, o); }, BrowseRacehorsesFromList, 0xBFFF},
        {4802, [](uint16_t* o) { return FindNotedYoungHorses(0, nullptr, o); }, BrowseYoungHorsesFromList, 1727},
        {4622, [](uint16_t* o) { return FindBroodmaresOfRanch(0x80000000u, nullptr, o, kRanchPlayer); },
         BrowseBroodmaresFromList, 319},
        {20002, [](uint16_t* o) { return FindRacehorses(0xB0000000u, nullptr, o); }, BrowseRacehorsesFromList, 0xBFFF},
        {4802, [](uint16_t* o) { return FindYoungHorses(0x80000000u, nullptr, o); }, BrowseYoungHorsesFromList, 1727},
    };
    if (code < 512 || code > 521) return false;
    const Entry& e = kEntries[code - 512];
    WorkList list(e.bytes);
    if (!list.get()) return false;
    const uint32_t count = e.query(list.get());
    e.browse(count, list.get(), e.view);
    return true;
}

int32_t RunMainScreenVisitList(uint32_t code, uint16_t* target) {
    switch (code) {
    case 768: {
        WorkList list(478);
        if (!list.get()) return -1;
        const uint32_t count = FindOwners(0xB0000000u, nullptr, list.get());
        const uint32_t owner = VisitOwnersFromList(count, list.get(), 15);
        if (owner >= kNoOwnerVisit) return -1;
        *target = static_cast<uint16_t>(owner);
        return kMainScreenOwnerVisit;
    }
    case 769: {
        WorkList list(198);
        if (!list.get()) return -1;
        const uint32_t count = FindRanches(0xA0000000u, nullptr, list.get());
        const uint32_t ranch = VisitRanchesFromList(count, list.get(), 15);
        if (ranch >= kNoRanchVisit) return -1;
        *target = static_cast<uint16_t>(ranch);
        return kMainScreenRanchVisit;
    }
    case 770: {
        WorkList list(446);
        if (!list.get()) return -1;
        const uint32_t count = FindTrainers(0xB0000000u, nullptr, list.get());
        const uint32_t trainer = VisitTrainersFromList(count, list.get(), 15);
        if (trainer >= kNoTrainerVisit) return -1;
        *target = static_cast<uint16_t>(trainer);
        return kMainScreenTrainerVisit;
    }
    case 771: {
        WorkList list(802);
        if (!list.get()) return -1;
        const uint32_t count = FindJockeys(0x3C100000u, nullptr, list.get());
        BrowseJockeysFromList(count, list.get(), 7);
        return -1;
    }
    default: return -1;
    }
}
