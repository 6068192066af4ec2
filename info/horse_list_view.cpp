// The horse list screen's columns, its screen and its loops.
#include "info/horse_list_view.h"

#include "database/entities/racehorse.h"
#include "info/horse_info_screen.h"
#include "info/picker_loops.h"
#include "info/racehorse_panels.h"

using namespace picker_loops;

// Shows horses that have no stable yet by reusing the racehorse list and its panels. HorseListView
// answers the columns that have no real value for such a horse and leaves the others to its base
// class; HorseListPanel sets the panels to match. OpenHorseList runs the list and information
// screen directly, while PickHorseFromList sends a request through the dialogue in use. The static
// keptState is handed to the base class by each view, so the views share it.
ListState HorseListView::keptState;

namespace {

constexpr char kDashes[] = "－－－－－－－－";
constexpr uint32_t kMarkingBit = 0x10000;

}  // namespace

// A row outside the list, or one holding an end id, gives an empty text and leaves fitWidth as the
// caller set it.
const char* HorseListView::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    if (index < 0 || index >= count || ids[index] >= kRacehorseListEnd) return "";
    const uint32_t id = ids[index];
    switch (column) {
        case 0: *fitWidth = 22; return HorseProvisionalName(id);
        case 3:
        case 4:
        case 8: *fitWidth = 16; return kDashes;
        case 5: *fitWidth = 23; return "入  厩  前";
        case 9: *fitWidth = 8; return "なし";
        case 10: *fitWidth = 12; return "0万円";
        default: return RacehorseListWindow::CellText(column, index, fitWidth);
    }
}

// A constant key makes all rows equal, so columns 4 and 5 give the sort nothing to order by.
int32_t HorseListView::SortKey(int32_t column, int32_t index) {
    // No horse has a race yet, nor an owner to rank.
    if (column == 5) return -1;
    if (column == 4) return 0;
    return RacehorseListWindow::SortKey(column, index);
}

// Keeps the base class's key except for thenNumber. The two sorts below read idCount and write
// from the key and do not look at thenNumber.
PickerTextKey HorseListView::TextKey(int32_t column) {
    PickerTextKey key = RacehorseListWindow::TextKey(column);
    key.thenNumber = false;
    return key;
}

// Any size other than the short one takes the long slots, so key.write must fit the slot width
// chosen here.
void HorseListView::SortByText(const PickerTextKey& key) {
    if (key.keySize == kShortTextKeyBytes)
        SortByShortText(key);
    else
        SortByLongText(key);
}

void HorseListView::SortByShortText(const PickerTextKey& key) {
    SortRowsByText(ids, kShortTextKeyBytes, key.idCount, key.write);
}

void HorseListView::SortByLongText(const PickerTextKey& key) {
    SortRowsByText(ids, kLongTextKeyBytes, key.idCount, key.write);
}

void HorseListPanel::Build(uint16_t* ids, const ListPickOptions& o, int32_t count, int32_t style,
                           PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    list = new HorseListView(o.flags, ids, count, o.maxMarks, o.sortColumn, style, rowColour);
    const int32_t start = StartPosition(o);
    const uint32_t id = list->IdAt(start);
    auto* head = new RacehorseHeaderPanel(id);
    head->second = HeaderValueAt(start);
    // The panels are the racehorse list's own, where these switches keep their defaults. Here
    // atPasture, provisional and alwaysClass are turned on before SetPanels takes the panels.
    head->atPasture = true;
    auto* name = new RacehorseNamePanel(id);
    name->provisional = true;
    auto* record = new RacehorseRecordPanel(id);
    record->alwaysClass = true;
    SetPanels(head, {name, record}, {});
    FinishBuild();
}

int32_t RunHorseListPanel(uint16_t* ids, const ListPickOptions& o, int32_t count, int32_t style,
                          PickerRowColourFn rowColour) {
    return RunPicker<HorseListPanel>(ids, o, count, style, rowColour);
}

uint32_t FirstMarkedHorse(const uint16_t* ids) {
    const int32_t position = FirstMarked(CountPickerIds(ids, kRacehorseListEnd));
    // Turns the position into an id. With no mark the result is the end id rather than -1, so a
    // caller must compare with kRacehorseListEnd before using it as a horse.
    return position < 0 ? kRacehorseListEnd : ids[position];
}

int32_t OpenHorseList(uint16_t* ids, uint32_t browseFlags, ListPickOptions* o, int32_t style,
                      PickerRowColourFn rowColour, InfoCheckFn markFn, InfoUnmarkFn unmarkFn, InfoActionFn actionFn) {
    // The list's real length pages the information screen, whatever the caller's list holds.
    return SelectThroughInfo(ids, kRacehorseListEnd, browseFlags, o, kMarkingBit,
                             {InfoWindow::Horse, 0, actionFn, markFn, unmarkFn},
                             [&](int32_t count) { return RunHorseListPanel(ids, *o, count, style, rowColour); });
}

uint32_t PickHorseFromList(uint16_t* ids, uint32_t browseFlags, ListPickOptions* o, int32_t style,
                           PickerRowColourFn rowColour, InfoCheckFn markFn, InfoUnmarkFn unmarkFn,
                           InfoActionFn actionFn) {
    // The request goes to whichever dialogue is in use, so the answer need not come from the
    // windows.
    PickRequest pick(ListKind::HorsesBeforeStable, PickMode::Select, ids);
    // The request works on its own copy of the options. They are copied back after the pick,
    // whether or not a horse was chosen, so changes made on the way reach the caller.
    pick.options = *o;
    pick.modeWord = browseFlags;
    pick.columnSet = style;
    pick.rowColour = rowColour;
    pick.check = markFn;
    pick.unmark = unmarkFn;
    pick.action = actionFn;
    const uint32_t horse = GetDialogue().PickOne(pick);
    *o = pick.options;
    return horse;
}
