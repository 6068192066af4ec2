// The dialogue in use, the names of the lists and windows, and the helpers every dialogue shares.
#include "info/dialogue.h"

#include <cstdio>
#include <cstdlib>

#include "info/broodmare_list_window.h"
#include "info/jockey_picker_list.h"
#include "info/people_picker_lists.h"
#include "info/picker_list.h"
#include "info/racehorse_list_window.h"
#include "info/stallion_list_window.h"
#include "info/young_horse_picker_list.h"

namespace {

// Keeps track of the dialogue that the rest of the program talks through and holds the name and
// end-value tables of the lists and windows. GetDialogue prefers the one a ScopedDialogue has put
// in place and falls back on the default. The shared helpers are built on the virtual calls of
// Dialogue, so they work the same over real windows and over a script.
Dialogue* g_Dialogue = nullptr;
Dialogue* g_DefaultDialogue = nullptr;

struct ListInfo {
    const char* name;
    uint32_t end;
};
// In the order of ListKind.
constexpr ListInfo kLists[] = {
    {"racehorse", kRacehorseListEnd},
    {"stallion", kStallionListEnd},
    {"broodmare", kBroodmareListEnd},
    {"young-horse", kYoungHorseListEnd},
    {"hall-of-fame", kHallOfFameListEnd},
    {"jockey", kJockeyListEnd},
    {"owner", kOwnerListEnd},
    {"ranch", kRanchListEnd},
    {"trainer", kTrainerListEnd},
    {"pensioned-stallions", kStallionListEnd},
    {"new-stud-stallions", kStallionListEnd},
    {"unbought-stallions", kStallionListEnd},
    {"retired-mares", kBroodmareListEnd},
    {"retiring-racehorses", kRacehorseListEnd},
    {"sold-stallions", kStallionListEnd},
    {"sold-broodmares", kBroodmareListEnd},
    {"mating-results", kBroodmareListEnd},
    {"sale-young-horses", kYoungHorseListEnd},
    {"sale-broodmares", kBroodmareListEnd},
    {"custom-race-jockeys", kJockeyListEnd},
    {"horses-before-stable", kRacehorseListEnd},
};
// This catches a missing or surplus row but not two rows in the wrong order, and it holds only
// while HorsesBeforeStable stays the last value of the enum.
static_assert(std::size(kLists) == static_cast<size_t>(ListKind::HorsesBeforeStable) + 1);

// In the order of InfoWindow.
constexpr const char* kInfoNames[] = {"racehorse", "stallion", "broodmare", "young-horse",          "jockey",
                                      "owner",     "ranch",    "trainer",   "hall-of-fame-profile", "race",
                                      "ancestor",  "horse"};
static_assert(std::size(kInfoNames) == static_cast<size_t>(InfoWindow::Horse) + 1);

}  // namespace

const char* ListName(ListKind kind) { return kLists[static_cast<size_t>(kind)].name; }
uint32_t ListEnd(ListKind kind) { return kLists[static_cast<size_t>(kind)].end; }
int32_t CountListIds(ListKind kind, const uint16_t* ids) { return CountPickerIds(ids, ListEnd(kind)); }
const char* InfoName(InfoWindow kind) { return kInfoNames[static_cast<size_t>(kind)]; }

void Dialogue::OpenMessageWindow(uint32_t speaker) {
    const bool talking = IsTalking();
    Open(speaker);
    // The flag is left alone when a talk was already open. A second step of the same run thus
    // keeps the ownership the first one gained, and a talk opened by someone else stays unowned.
    if (!talking) messagesOwned_ = IsTalking();
}

void Dialogue::CloseMessageWindow() {
    if (messagesOwned_ && IsTalking()) Close();
    // Cleared even when nothing was closed, so that a talk opened later by someone else is not
    // taken for the run's own.
    messagesOwned_ = false;
}

int32_t Dialogue::FirstMarked(int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
        if (IsMarked(i)) return i;
    return -1;
}

uint32_t Dialogue::PickOne(PickRequest& pick) {
    const uint32_t end = ListEnd(pick.kind);
    // Overrides whatever mark limit the caller set, and the change stays in the request.
    pick.options.maxMarks = 1;
    if (Pick(pick) == -1) return end;
    // Marks belong to positions in the sorted list, so the id is read from pick.ids after the
    // pick, not from an earlier copy.
    const int32_t position = FirstMarked(CountListIds(pick.kind, pick.ids));
    return position < 0 ? end : pick.ids[position];
}

Dialogue& GetDialogue() {
    if (g_Dialogue) return *g_Dialogue;
    if (g_DefaultDialogue) return *g_DefaultDialogue;
    // A program that talks without the windows layer's start-up has no one to talk through.
    std::fputs("no dialogue: InstallInfoHooks was not called\n", stderr);
    std::abort();
}

void SetDefaultDialogue(Dialogue* dialogue) { g_DefaultDialogue = dialogue; }

namespace {

int32_t BrowsePeopleList(ListKind kind, uint16_t* ids, InfoActionFn action) {
    PickRequest pick(kind, PickMode::Select, ids);
    pick.options.flags = kPickerClose;
    pick.action = action;
    return GetDialogue().Pick(pick);
}

}  // namespace

int32_t BrowseJockeyList(uint16_t* ids, InfoActionFn action) { return BrowsePeopleList(ListKind::Jockey, ids, action); }
int32_t BrowseOwnerList(uint16_t* ids, InfoActionFn action) { return BrowsePeopleList(ListKind::Owner, ids, action); }

// Scopes nest by each remembering the one before it, so they have to end in reverse order. A null
// predecessor brings the default dialogue back into use.
ScopedDialogue::ScopedDialogue(Dialogue& dialogue) : previous_(g_Dialogue) { g_Dialogue = &dialogue; }

ScopedDialogue::~ScopedDialogue() { g_Dialogue = previous_; }
