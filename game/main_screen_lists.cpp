// The main screen's list loops and visit lists.
#include "game/main_screen_lists.h"

#include "database/queries/find_queries.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "game/main_screen.h"
#include "info/dialogue.h"

namespace {

// The shared loop: the list, then the pages of the chosen entry, then the list again at its kept
// place. Ends when the list is closed, or (unless `endOnClose` is clear) when the pages return
// closed; a visit asked for by the pages ends it with that entry's position.
int32_t BrowseLoop(ListKind list, InfoWindow pages, uint32_t count, uint16_t* ids, uint32_t flags, bool endOnClose,
                   bool visits) {
    Dialogue& d = GetDialogue();
    PickRequest pick(list, PickMode::Show, ids);
    pick.options.flags = kPickerClose;
    pick.options.maxMarks = 1;
    for (;;) {
        // A result above zero means an entry was marked. Zero or less becomes -1, so a closed list
        // and a failed pick both leave through the next line.
        int32_t position = d.Pick(pick) > 0 ? d.FirstMarked(static_cast<int32_t>(count)) : -1;
        if (position < 0) return -1;
        InfoRequest info;
        info.kind = pages;
        info.ids = ids;
        info.count = static_cast<int32_t>(count);
        // The pages get the address of the position and may move it, so a visit returns the value
        // they leave there, which can differ from the row first picked.
        info.position = &position;
        info.flags = flags;
        const int32_t result = d.Browse(info);
        // With `visits` clear, a visit result is ignored here and the list opens again like any
        // other unhandled result.
        if (visits && result == kInfoVisit) return position;
        if (endOnClose && result == kInfoClosed) return -1;
        // Set after the first round, so the first opening lacks the flag. `pick` is built outside
        // the loop because its state must last from one opening to the next.
        pick.options.flags |= kPickerReopen;
    }
}

// The id at a position the pages handed back, or `none` when it lies outside the list.
uint32_t IdAt(const uint16_t* ids, uint32_t count, int32_t position, uint32_t none) {
    // With a count of 3, position 2 gives ids[2], while 3 and -1 both give `none`. The sign test
    // comes before the cast to unsigned.
    return position >= 0 && static_cast<uint32_t>(position) < count ? ids[position] : none;
}

// An id list from the work heap, given back when it goes out of scope.
class WorkList : public SubHeapBuffer {
public:
    // The size is in bytes, two to an id: 902 bytes hold 451 ids.
    explicit WorkList(uint32_t bytes) : SubHeapBuffer(g_WorkHeap, bytes) {}
    uint16_t* get() const { return As<uint16_t>(); }
};

}  // namespace

void BrowseRacehorsesFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    // The position is dropped, since with `visits` clear the loop can return nothing but -1.
    BrowseLoop(ListKind::Racehorse, InfoWindow::Racehorse, count, ids, flags, true, false);
}

void BrowseStallionsFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    BrowseLoop(ListKind::Stallion, InfoWindow::Stallion, count, ids, flags, true, false);
}

void BrowseBroodmaresFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    BrowseLoop(ListKind::Broodmare, InfoWindow::Broodmare, count, ids, flags, true, false);
}

void BrowseYoungHorsesFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    BrowseLoop(ListKind::YoungHorse, InfoWindow::YoungHorse, count, ids, flags, true, false);
}

void BrowseJockeysFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    // The jockeys have no visit: only closing the list ends the loop.
    BrowseLoop(ListKind::Jockey, InfoWindow::Jockey, count, ids, flags, false, false);
}

uint32_t VisitOwnersFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    // -1 from a closed list falls outside the range, so IdAt turns it into kNoOwnerVisit.
    const int32_t at = BrowseLoop(ListKind::Owner, InfoWindow::Owner, count, ids, flags, true, true);
    return IdAt(ids, count, at, kNoOwnerVisit);
}

uint32_t VisitRanchesFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const int32_t at = BrowseLoop(ListKind::Ranch, InfoWindow::Ranch, count, ids, flags, true, true);
    return IdAt(ids, count, at, kNoRanchVisit);
}

uint32_t VisitTrainersFromList(uint32_t count, uint16_t* ids, uint32_t flags) {
    const int32_t at = BrowseLoop(ListKind::Trainer, InfoWindow::Trainer, count, ids, flags, true, true);
    return IdAt(ids, count, at, kNoTrainerVisit);
}

uint32_t GetEmptyListMessage(uint32_t code) {
    switch (code) {
    // The null outputs make this a count: just the zero test matters. RunMainScreenList fills list
    // 517 with another query, FindPlayerHorses, so a change to one does not carry over to the
    // other.
    case 517: return FindRacehorsesOfOwner(kFindDetailedHome, nullptr, nullptr, kPlayerOwner) == 0 ? 2003 : 0;
    case 518: return FindYoungHorsesOfOwner(0x80000000u, nullptr, nullptr, kPlayerOwner) == 0 ? 2004 : 0;
    case 519: return QueryBroodmares(0x80000000u, nullptr, nullptr, kRanchPlayer) == 0 ? 2005 : 0;
    default: return 0;
    }
}

bool RunMainScreenList(uint32_t code) {
    // `query` fills a buffer of `bytes` and returns the number of ids, and `browse` then shows
    // them with `view` as its page flags. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    struct Entry {
        uint32_t bytes;
        uint32_t (*query)(uint16_t* out);
        void (*browse)(uint32_t count, uint16_t* ids, uint32_t flags);
        uint32_t view;
    };
    // The row order is the button code: the first row is 512 and the last 521, so inserting or
    // moving a row changes what the buttons open. The queries are given no capacity, so `bytes`
    // has to cover the longest list each can write.
    static const Entry kEntries[10] = {
        {902, [](uint16_t* o) { return FindStallions(0x80000000u, nullptr, o); }, BrowseStallionsFromList, 31},
        {4622, [](uint16_t* o) { return FindBroodmares(0x80000000u, nullptr, o); }, BrowseBroodmaresFromList, 319},
        {20002, [](uint16_t* o) { return FindRacehorses(0x8F000000u, nullptr, o); }, BrowseRacehorsesFromList, 91},
        {902, [](uint16_t* o) { return FindStallions(0x78000000u, nullptr, o); }, BrowseStallionsFromList, 7},
        {4622, [](uint16_t* o) { return FindBroodmares(0x78000000u, nullptr, o); }, BrowseBroodmaresFromList, 263},
        {20002, [](uint16_t* o) { return FindPlayerHorses(0, nullptr, o); }, BrowseRacehorsesFromList, 0xBFFF},
        {4802, [](uint16_t* o) { return FindNotedYoungHorses(0, nullptr, o); }, BrowseYoungHorsesFromList, 1727},
        {4622, [](uint16_t* o) { return QueryBroodmares(0x80000000u, nullptr, o, kRanchPlayer); },
         BrowseBroodmaresFromList, 319},
        {20002, [](uint16_t* o) { return FindRacehorses(kFindDetailedHome, nullptr, o); }, BrowseRacehorsesFromList, 0xBFFF},
        {4802, [](uint16_t* o) { return FindYoungHorses(0x80000000u, nullptr, o); }, BrowseYoungHorsesFromList, 1727},
    };
    // Keeps the table index within 0-9. An unknown code gives the same false as a failed
    // allocation.
    if (code < 512 || code > 521) return false;
    // Code 517 gives index 5, the FindPlayerHorses row.
    const Entry& e = kEntries[code - 512];
    // The buffer must outlive the browse call, which works on these ids in place. It goes back to
    // the heap on each return path.
    WorkList list(e.bytes);
    if (!list.get()) return false;
    const uint32_t count = e.query(list.get());
    e.browse(count, list.get(), e.view);
    // True means the list was run, even if it held no ids or was closed at once.
    return true;
}

// *target is written just before a visit result is returned. On -1 it keeps its old value, so the
// caller has to test the result first.
int32_t RunMainScreenVisitList(uint32_t code, uint16_t* target) {
    switch (code) {
    case 768: {
        WorkList list(478);
        if (!list.get()) return -1;
        const uint32_t count = FindOwners(kFindDetailedHome, nullptr, list.get());
        const uint32_t owner = VisitOwnersFromList(count, list.get(), 15);
        // The none value is compared with >=, so it and anything above it are turned away before
        // the id is narrowed to 16 bits.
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
        const uint32_t count = FindTrainers(kFindDetailedHome, nullptr, list.get());
        const uint32_t trainer = VisitTrainersFromList(count, list.get(), 15);
        if (trainer >= kNoTrainerVisit) return -1;
        *target = static_cast<uint16_t>(trainer);
        return kMainScreenTrainerVisit;
    }
    case 771: {
        WorkList list(802);
        if (!list.get()) return -1;
        const uint32_t count = FindJockeys(0x3C100000u, nullptr, list.get());
        // Jockeys offer no visit, so this case shows the list and then reports -1 without touching
        // *target.
        BrowseJockeysFromList(count, list.get(), 7);
        return -1;
    }
    default: return -1;
    }
}
