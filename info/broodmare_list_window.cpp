// The broodmare list window's pages, cell texts, sort keys and row colours.
#include "info/broodmare_list_window.h"

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"

// Supplies a shared picker list with what is particular to broodmares: which columns stand on
// which page, what a cell says, how a column sorts and how a row is coloured. The rows are
// broodmare ids, and a cell or key is looked up by row index first and then by id. The column
// numbers 0 to 12 tie the header table, the page cells, TextKey, CellText and SortKey together, so
// a column changed in one place has to be changed in the others. The kept state is static, so
// every window of this class opens on the same one.
ListState BroodmareListWindow::keptState;

namespace {

constexpr int32_t kBroodmareListColumns = 13;
const int16_t kBroodmareListHeaders[kBroodmareListColumns] = {5389, 5396, 5398, 5435, 5440, 5416, 5418, 5407, 5427, 5428, 5429, 5430, 5412};

// The first number of a cell is its column. The name, column 0, opens each page at the same place,
// so a row can still be recognised after turning the page.
const PickerCell kPage0[] = {{0, 72, 72, 20}, {1, 226, 40, 230}, {2, 318, 56, 302}, {3, 478, 40, 428}, {4, 658, 40, 608}};
const int16_t kPage0Sep[] = {280, 404, 584};
const PickerCell kRanchPage1[] = {{0, 72, 72, 20}, {5, 236, 72, 248}, {6, 384, 104, 364}, {7, 624, 56, 564}};
// The price pages put column 12 where the ranch pages have column 7. The price set therefore shows
// no ranch, and the ranch set no price estimate.
const PickerCell kPricePage1[] = {{0, 72, 72, 20}, {5, 236, 72, 248}, {6, 384, 104, 364}, {12, 624, 56, 604}};
const int16_t kBroodmareListPage1Sep[] = {332, 532};
const PickerCell kRanchPage2[] = {{0, 72, 72, 20},   {7, 282, 56, 222},  {8, 428, 72, 425},
                                  {9, 532, 72, 544}, {10, 630, 40, 634}, {11, 697, 56, 701}};
const PickerCell kPricePage2[] = {{0, 72, 72, 20},   {12, 282, 56, 262}, {8, 428, 72, 425},
                                  {9, 532, 72, 544}, {10, 630, 40, 634}, {11, 697, 56, 701}};
const int16_t kPage2Sep[] = {408, 515, 614, 681};

// The number in the middle is the length of the cell array and must follow it. The separators come
// without a length: each page has two fewer of them than cells, as 5 cells and 3 separators on the
// first.
const PickerPage kRanchSet[] = {{kPage0, 5, kPage0Sep}, {kRanchPage1, 4, kBroodmareListPage1Sep}, {kRanchPage2, 6, kPage2Sep}};
const PickerPage kPriceSet[] = {{kPage0, 5, kPage0Sep}, {kPricePage1, 4, kBroodmareListPage1Sep}, {kPricePage2, 6, kPage2Sep}};

bool InFoal(uint32_t mare) {
    uint32_t state = GetBroodmarePregnancy(mare);
    return state == 1 || state == 3;
}

void BroodmareListWriteNameKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteOwnNameKey(GetBroodmareRegistryId(id), slot, size);
}
void BroodmareListWriteSireKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteRegistryNameKey(GetBroodmareSireRegistryId(id), 0, slot, size);
}
void BroodmareListWriteLineKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteSireLineKey(GetBroodmareLine(id), slot, size);
}
// Gives an empty key under the same condition that makes CellText write なし, so mares without a
// covering stallion sort together and not by a leftover mate.
void WriteMateKey(uint16_t id, uint8_t* slot, uint32_t size) {
    uint32_t mate = GetBroodmareMate(id);
    if (!InFoal(id) || mate >= 450) return WritePickerKey(slot, size, "");
    WriteRegistryNameKey(GetStallionRegistryId(mate), 0, slot, size);
}
void BroodmareListWriteRanchKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteStandingRanchKey(GetBroodmareRanch(id), slot, size);
}

}  // namespace

// A set outside 0 to 2 falls back to 0. The kept state is filled by OpenPickerState before
// CreatePanel receives it.
BroodmareListWindow::BroodmareListWindow(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks,
                                         int32_t sortColumn, int32_t set, PickerRowColourFn colour)
    : PickerList(listIds, colour, kBroodmareListHeaders, kBroodmareListColumns), columnSet(set >= 0 && set <= 2 ? set : 0) {
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, 3, 2, 0);
    CreatePanel(&keptState);
}

const PickerPage* BroodmareListWindow::Pages(int32_t* pageTotal) {
    *pageTotal = 3;
    // Sets 0 and 2 share the ranch pages; set 2 differs only in RowColour.
    return columnSet == 1 ? kPriceSet : kRanchSet;
}

// Columns with names return a slot size and the function that writes one mare's key; the others
// return an empty key and have their numbers in SortKey. The ranch is the one column with the
// longer slot, the last member set and a case in SortKey as well.
PickerTextKey BroodmareListWindow::TextKey(int32_t column) {
    switch (column) {
    case 0: return {21, kBroodmareListEnd, BroodmareListWriteNameKey, false};
    case 3: return {21, kBroodmareListEnd, BroodmareListWriteSireKey, false};
    case 4: return {21, kBroodmareListEnd, BroodmareListWriteLineKey, false};
    case 6: return {21, kBroodmareListEnd, WriteMateKey, false};
    case 7: return {33, kBroodmareListEnd, BroodmareListWriteRanchKey, true};
    default: return {};
    }
}

void BroodmareListWindow::SortByText(const PickerTextKey& key) {
    // Any size other than the short one is sorted with long slots.
    if (key.keySize == kShortTextKeyBytes)
        SortBroodmaresByShortText(key);
    else
        SortBroodmaresByLongText(key);
}

void BroodmareListWindow::SortBroodmaresByShortText(const PickerTextKey& key) {
    SortRowsByText(ids, kShortTextKeyBytes, key.idCount, key.write);
}

void BroodmareListWindow::SortBroodmaresByLongText(const PickerTextKey& key) {
    SortRowsByText(ids, kLongTextKeyBytes, key.idCount, key.write);
}

const char* BroodmareListWindow::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    // The index is checked before ids is read, and the id before any broodmare getter is called.
    // On this path fitWidth is left as the caller set it.
    if (index < 0 || index >= count || ids[index] >= kBroodmareListEnd) return "";
    uint32_t id = ids[index];
    switch (column) {
    case 0: *fitWidth = 22; return GetBroodmareName(id);
    case 1: *fitWidth = 4; return Cell("%2w", GetBroodmareAge(id));
    case 2: *fitWidth = 11; return Cell("%9k円", GetBroodmareValue(id));
    case 3: *fitWidth = 18; return GetRegistryName(GetBroodmareSireRegistryId(id));
    case 4: *fitWidth = 18; return GetSireLineName(GetBroodmareLine(id));
    case 5: *fitWidth = 6; return GetPregnancyStatusName(static_cast<int32_t>(GetBroodmarePregnancy(id)));
    case 6: {
        *fitWidth = 18;
        uint32_t mate = GetBroodmareMate(id);
        return InFoal(id) && mate < 450 ? GetStallionName(mate) : "なし";
    }
    case 7: {
        *fitWidth = 20;
        uint32_t ranch = GetBroodmareRanch(id);
        return ranch < 98 ? GetRanchFullNameHalfWidth(ranch) : kNoRanchText;
    }
    case 8: *fitWidth = 10; return GetBroodmareDistanceCategoryName(id);
    case 9: *fitWidth = 6; return GetSurfaceAptitudeName(static_cast<int32_t>(GetBroodmareSurface(id)));
    case 10: *fitWidth = 4; return GetTemperName(static_cast<int32_t>(GetBroodmareTemper1(id)));
    case 11: *fitWidth = 6; return GetGrowthTypeName(static_cast<int32_t>(GetBroodmareGrowthType(id)));
    case 12: *fitWidth = 12; return Cell("%10k円", GetBroodmarePriceEstimate(id));
    default: return "";
    }
}

int32_t BroodmareListWindow::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kBroodmareListEnd) return 0;
    uint32_t id = ids[index];
    switch (column) {
    case 1: return static_cast<int32_t>(GetBroodmareAge(id));
    case 2: return static_cast<int32_t>(GetBroodmareValue(id));
    case 5: return static_cast<int32_t>(GetBroodmarePregnancy(id));
    // The player's own ranch gets -1 and any other 0, so it comes first in ascending order.
    case 7: return IsPlayerRanch(GetBroodmareRanch(id)) ? -1 : 0;
    case 8: return static_cast<int32_t>(GetBroodmareDistanceCategory(id));
    case 9: return static_cast<int32_t>(GetBroodmareSurface(id));
    case 10: return static_cast<int32_t>(GetBroodmareTemper1(id));
    case 11: return static_cast<int32_t>(GetBroodmareGrowthType(id));
    case 12: return static_cast<int32_t>(GetBroodmarePriceEstimate(id));
    default: return 0;
    }
}

uint16_t BroodmareListWindow::RowColour(uint16_t mark, int32_t row) {
    uint32_t id = IdAt(row);
    // The range check stands before InFoal, so the pregnancy is not asked for an id outside the
    // table. A greyed row ignores its mark; the other rows take the base class's colour.
    if (columnSet == 2 && id < kBroodmareListEnd && InFoal(id)) return kGreyedRowColour;
    return PickerList::RowColour(mark, row);
}
