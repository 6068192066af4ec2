// The stallion list window's pages, cell texts, sort keys and row colours.
#include "info/stallion_list_window.h"

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "info/broodmare_list_window.h"

// Supplies the stallion-specific half of a picker list: which columns stand on each page, what a
// cell shows, and what a sort compares. The constructor fixes the column set and the mate, opens
// the kept state and creates the panel; the picker then works through the overrides. Column
// numbers tie everything together, so the page tables, header pictures, cell texts and sort keys
// must agree on them. The kept state is static and therefore shared by all windows of this class.
ListState StallionListWindow::keptState;

namespace {

constexpr int32_t kStallionListColumns = 15;
// Columns 13 and 14, the speed and stamina grades, have their highlighted pictures 3 further on.
const int16_t kStallionListHeaders[kStallionListColumns] = {5388, 5396, 5399, 5435, 5440, 5407, 5427, 5428,
                                    5429, 5430, 5444, 5445, 5412, 5840, 5841};

// The first number of each entry is the column number used by CellText and SortKey. This first
// page is the same in all four sets; only the second page differs.
const PickerCell kStallionListPage0[] = {{0, 72, 72, 20}, {1, 226, 40, 230}, {2, 310, 72, 326}, {3, 478, 40, 428}, {4, 658, 40, 608}};
const int16_t kStallionListPage0Sep[] = {280, 404, 584};
const PickerCell kStallionListS0P1[] = {{0, 72, 72, 20},   {5, 282, 56, 222}, {6, 428, 72, 425},
                            {7, 532, 72, 544}, {8, 630, 40, 634}, {9, 697, 56, 701}};
const PickerCell kStallionListS1P1[] = {{0, 72, 72, 20},   {5, 272, 56, 212}, {6, 400, 72, 396},  {7, 484, 72, 496},
                            {8, 564, 40, 568}, {9, 612, 56, 624}, {10, 676, 40, 688}, {11, 724, 40, 736}};
// Column 12, the computed value, takes the place that the ranch has in set 0; the other columns
// stay where they are, so both sets share one separator table.
const PickerCell kS2P1[] = {{0, 72, 72, 20},   {12, 282, 56, 262}, {6, 428, 72, 425},
                            {7, 532, 72, 544}, {8, 630, 40, 634},  {9, 697, 56, 701}};
// Set 3, the edited stallions: the speed and stamina grades in place of the ranch.
const PickerCell kS3P1[] = {{0, 72, 72, 20},   {13, 224, 56, 244}, {14, 309, 56, 329}, {6, 414, 72, 414},
                            {7, 532, 72, 544}, {8, 630, 40, 634},  {9, 697, 56, 701}};
const int16_t kS3P1Sep[] = {291, 381, 511, 614, 681};
const int16_t kS02P1Sep[] = {408, 515, 614, 681};
const int16_t kStallionListS1P1Sep[] = {388, 476, 556, 604, 668, 716};
// Indexed by column set, then page. The number beside each table is its cell count and must follow
// the table when a cell is added. Each separator table here has two entries fewer than its page
// has cells, such as 6 for the 8 cells of the mating page.
const PickerPage kSets[4][2] = {{{kStallionListPage0, 5, kStallionListPage0Sep}, {kStallionListS0P1, 6, kS02P1Sep}},
                                {{kStallionListPage0, 5, kStallionListPage0Sep}, {kStallionListS1P1, 8, kStallionListS1P1Sep}},
                                {{kStallionListPage0, 5, kStallionListPage0Sep}, {kS2P1, 6, kS02P1Sep}},
                                {{kStallionListPage0, 5, kStallionListPage0Sep}, {kS3P1, 7, kS3P1Sep}}};

// These writers first turn the stallion's id into the id of what the column shows, such as the
// sire's registry id or the ranch, so the rows are ordered by the visible name and not by stallion
// number.
void StallionListWriteNameKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteOwnNameKey(GetStallionRegistryId(id), slot, size);
}
void StallionListWriteSireKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteRegistryNameKey(GetStallionSireRegistryId(id), 0, slot, size);
}
void StallionListWriteLineKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteSireLineKey(GetStallionLine(id), slot, size);
}
void StallionListWriteRanchKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteStandingRanchKey(GetStallionRanch(id), slot, size);
}

}  // namespace

// A set outside the table falls back to 0, so Pages can index without a check. Set and mate are
// stored before the body runs and are thus ready when CreatePanel is called.
StallionListWindow::StallionListWindow(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks,
                                       int32_t sortColumn, int32_t set, PickerRowColourFn colour, uint32_t mateId)
    : PickerList(listIds, colour, kStallionListHeaders, kStallionListColumns), columnSet(set >= 0 && set < kStallionColumnSets ? set : 0), mate(mateId) {
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, 2, 2, 0);
    keptState.style = 0;
    CreatePanel(&keptState);
}

const PickerPage* StallionListWindow::Pages(int32_t* pageTotal) {
    *pageTotal = 2;
    return kSets[columnSet];
}

// Columns that sort by number get an empty key here and are served by SortKey. The ranch is in
// both: its name comes from here, while SortKey separates the player's ranches from the others.
PickerTextKey StallionListWindow::TextKey(int32_t column) {
    switch (column) {
    case 0: return {21, kStallionListEnd, StallionListWriteNameKey, false};
    case 3: return {21, kStallionListEnd, StallionListWriteSireKey, false};
    case 4: return {21, kStallionListEnd, StallionListWriteLineKey, false};
    case 5: return {33, kStallionListEnd, StallionListWriteRanchKey, true};
    default: return {};
    }
}

void StallionListWindow::SortByText(const PickerTextKey& key) {
    if (key.keySize == kShortTextKeyBytes)
        SortStallionIdsByText(key);
    else
        PickerList::SortByText(key);
}

// Passes the fixed short size instead of the key's own, so it is only right for keys that
// SortByText has already matched to that size.
void StallionListWindow::SortStallionIdsByText(const PickerTextKey& key) {
    SortRowsByText(ids, kShortTextKeyBytes, key.idCount, key.write);
}

// A full book matters only in set 1, the mating view; elsewhere the fee and the normal row colour
// stay. The range test comes first so that the flag is not read for an id past the end.
bool StallionListWindow::BookFull(uint32_t stallion) const {
    return columnSet == 1 && stallion < kStallionListEnd && GetStallionBookFullFlag(stallion);
}

const char* StallionListWindow::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    // A row outside the list, or an id past the last stallion, gives an empty text and leaves
    // fitWidth as the caller set it.
    if (index < 0 || index >= count || ids[index] >= kStallionListEnd) return "";
    uint32_t id = ids[index];
    switch (column) {
    case 0: *fitWidth = 22; return GetStallionName(id);
    case 1: *fitWidth = 4; return Cell("%2w", GetStallionAge(id));
    // BOOKFULL is eight characters, the same as the width given to the fee it replaces.
    case 2: *fitWidth = 8; return BookFull(id) ? "BOOKFULL" : Cell("%6k円", GetStallionStudFee(id));
    case 3: *fitWidth = 18; return GetRegistryName(GetStallionSireRegistryId(id));
    case 4: *fitWidth = 18; return GetSireLineName(GetStallionLine(id));
    case 5: {
        *fitWidth = 22;
        uint32_t ranch = GetStallionRanch(id);
        return ranch < 98 ? GetRanchFullNameHalfWidth(ranch) : kNoRanchText;
    }
    case 6: *fitWidth = 10; return GetStallionDistanceCategoryName(id);
    case 7: *fitWidth = 6; return GetSurfaceAptitudeName(static_cast<int32_t>(GetStallionSurface(id)));
    case 8: *fitWidth = 4; return GetTemperName(static_cast<int32_t>(GetStallionTemper1(id)));
    case 9:
        // 普通早 and 普通遅 are six bytes: whole where the column has the room, a little narrowed
        // before the mating view's next separator.
        *fitWidth = columnSet == 1 ? 5 : 6;
        return GetGrowthTypeName(static_cast<int32_t>(GetStallionGrowthType(id)));
    case 10: *fitWidth = 2; return IsProvenMatingNick(id, mate) ? "○" : "－";
    // Without a valid broodmare the ancestor test is skipped and the cross is shown.
    case 11: *fitWidth = 2; return mate < kBroodmareListEnd && HasCommonAncestor(id, mate) ? "○" : "×";
    case 12: *fitWidth = 12; return Cell("%10k円", ComputeStallionValue(id));
    case 13: *fitWidth = 8; return GradeName(SpeedGrade(static_cast<int32_t>(GetStallionSpeed(id))));
    case 14: *fitWidth = 8; return GradeName(StaminaGrade(static_cast<int32_t>(GetStallionStamina(id))));
    default: return "";
    }
}

int32_t StallionListWindow::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kStallionListEnd) return 0;
    uint32_t id = ids[index];
    switch (column) {
    case 1: return static_cast<int32_t>(GetStallionAge(id));
    // A full book sorts as a fee of 0, since its fee is not shown: a stallion at 500 with a full
    // book ranks below an open one at 100.
    case 2: return BookFull(id) ? 0 : static_cast<int32_t>(GetStallionStudFee(id));
    // The player's own ranches get the lower key, and all others tie at 0.
    case 5: return IsPlayerRanch(GetStallionRanch(id)) ? -1 : 0;
    case 6: return static_cast<int32_t>(GetStallionDistanceCategory(id));
    case 7: return static_cast<int32_t>(GetStallionSurface(id));
    case 8: return static_cast<int32_t>(GetStallionTemper1(id));
    case 9: return static_cast<int32_t>(GetStallionGrowthType(id));
    case 10: return IsProvenMatingNick(id, mate) ? 1 : 0;
    // The cell shows only a circle or a cross, but the sort goes by the share itself, so rows with
    // the same mark can still be ordered.
    case 11: return static_cast<int32_t>(GetMatingShare(id, mate));
    case 12: return static_cast<int32_t>(ComputeStallionValue(id));
    // Sorts by the raw speed behind the grade, which keeps an order among stallions of equal
    // grade; stamina does the same.
    case 13: return static_cast<int32_t>(GetStallionSpeed(id));
    case 14: return static_cast<int32_t>(GetStallionStamina(id));
    default: return 0;
    }
}

int32_t StallionListWindow::HeaderPicture(int32_t page, int32_t column, Rect* out, int hovered) {
    const int32_t picture = PickerList::HeaderPicture(page, column, out, hovered);
    // Takes back the 60 that the base class's hovered picture is reckoned to include and adds 3:
    // for column 13, 5840 becomes 5900 and then 5843.
    return hovered && (column == 13 || column == 14) ? picture - 60 + 3 : picture;
}

uint16_t StallionListWindow::RowColour(uint16_t mark, int32_t row) {
    // Tested before the base class sees the mark, so a full book greys the row even when it is
    // marked.
    if (BookFull(IdAt(row))) return kGreyedRowColour;
    return PickerList::RowColour(mark, row);
}
