// The jockey picker list's three column sets, cell texts and sort keys.
#include "info/jockey_picker_list.h"

#include "database/storage/display_names.h"
#include "database/entities/jockey.h"

// Supplies the jockey side of a picker list: cell texts, sort keys and column layouts that it
// hands to the PickerList base. The constructor settles on one of three column sets, Pages returns
// that set's layout, and CellText and SortKey switch on the same column numbers, so a column added
// to one has to be added to the other. The list state is static, so all jockey lists share it and
// it outlives each of them.
ListState JockeyPickerList::keptState;

namespace {

constexpr int32_t kJockeyPickerListColumns = 11;
const int16_t kJockeyPickerListHeaders[kJockeyPickerListColumns] = {5393, 5403, 5438, 5410, 5421, 5434, 5441, 5442, 5443, 5436, 5437};

// Set 0 shows columns 0 to 8. Set 1 leaves out column 2 and puts 9 after 3, and set 2 puts 10 in
// the place of 2.
const PickerCell kJockeyPickerListSet0[] = {{0, 80, 56, 20},   {1, 218, 40, 223}, {2, 281, 40, 277}, {3, 362, 40, 343}, {4, 441, 56, 445},
                            {5, 515, 70, 526}, {6, 603, 40, 615}, {7, 661, 40, 673}, {8, 719, 40, 731}};
const PickerCell kJockeyPickerListSet1[] = {{0, 80, 56, 20},   {1, 216, 40, 220}, {3, 292, 40, 272}, {9, 365, 72, 385}, {4, 450, 56, 454},
                            {5, 522, 70, 533}, {6, 608, 40, 620}, {7, 664, 40, 676}, {8, 720, 40, 732}};
const PickerCell kSet2[] = {{0, 80, 56, 20},   {1, 218, 40, 223}, {10, 281, 40, 277}, {3, 362, 40, 343}, {4, 441, 56, 445},
                            {5, 515, 70, 526}, {6, 603, 40, 615}, {7, 661, 40, 673},  {8, 719, 40, 731}};
const int16_t kSeparators02[] = {264, 330, 428, 502, 590, 648, 706};
const int16_t kSeparators1[] = {260, 356, 438, 510, 596, 652, 708};
// The arrays reach the page as bare pointers, so each 9 must match its set's length. Sets 0 and 2
// have the same cell positions and can share separators.
const PickerPage kPages[3] = {{kJockeyPickerListSet0, 9, kSeparators02}, {kJockeyPickerListSet1, 9, kSeparators1}, {kSet2, 9, kSeparators02}};

void WriteReadingKey(uint16_t id, uint8_t* slot, uint32_t size) { WritePickerKey(slot, size, GetJockeyReadingCode(id)); }

}  // namespace

// A set outside 0 to 2 falls back to 0, which keeps the index into kPages valid. The shared state
// is opened with this call's arguments before the panel is created on it.
JockeyPickerList::JockeyPickerList(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks, int32_t sortColumn,
                                   int32_t set, PickerRowColourFn colour)
    : PickerList(listIds, colour, kJockeyPickerListHeaders, kJockeyPickerListColumns), columnSet(set >= 0 && set <= 2 ? set : 0) {
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, 1, 0, 1);
    CreatePanel(&keptState);
}

const PickerPage* JockeyPickerList::Pages(int32_t* pageTotal) {
    *pageTotal = 1;
    return &kPages[columnSet];
}

// Column 0 is the one column sorted by a written key, the reading code; SortKey has no case for it
// and gives 0.
PickerTextKey JockeyPickerList::TextKey(int32_t column) {
    if (column == 0) return {33, kJockeyListEnd, WriteReadingKey, false};
    return {};
}

uint32_t JockeyPickerList::BadgeAt(int32_t index) const {
    uint32_t id = IdAt(index);
    if (columnSet == 2) {
        // An id past the list's end counts as 4, and so does a status above 2: status 3 gives
        // badge 4, status 1 stays 1.
        uint32_t status = id < kJockeyListEnd ? GetJockeyStatus(id) : 4;
        return status <= 2 ? status : 4;
    }
    return index >= 0 && index < count && marks && marks[index] ? 3 : 4;
}

const char* JockeyPickerList::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    // The position is tested before ids is read. On this return, as for an unknown column,
    // fitWidth is left unwritten.
    if (index < 0 || index >= count || ids[index] >= kJockeyListEnd) return "";
    uint32_t id = ids[index];
    bool main = IsJockeyMainId(id);
    switch (column) {
    case 0: *fitWidth = 16; return GetJockeyFullName(id);
    case 1: *fitWidth = 4; return main ? Cell("%w", GetJockeyAge(id)) : "－－";
    // Ids that are not main ones show 0 here, where age and wins show dashes.
    case 2: *fitWidth = 6; return Cell("%3w", main ? GetJockeyAffinity(id) : 0u);
    case 3: *fitWidth = 10; return GetStableLocationName(static_cast<int32_t>(GetJockeyAffiliation(id)));
    case 4: *fitWidth = 6; return Cell("%3d", GetJockeyPlacings(id, 0));
    case 5: *fitWidth = 6; return main ? Cell("%5d", GetJockeyWins(id)) : "-----";
    case 6: *fitWidth = 2; return GetJockeyFrontSkillMark(id);
    case 7: *fitWidth = 2; return GetJockeyStalkSkillMark(id);
    case 8: *fitWidth = 2; return GetJockeyDeepCloseSkillMark(id);
    case 9: *fitWidth = 4; return GetJockeyCurrentTrack(id);
    case 10: *fitWidth = 6; return main ? GetJockeyStatusName(id) : "";
    default: return "";
    }
}

// Keys follow the values behind the texts: the skill columns compare grades, not marks, and column
// 9 compares the region while its cell shows the current track. Entries shown with dashes get 0,
// so they tie with a real 0.
int32_t JockeyPickerList::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kJockeyListEnd) return 0;
    uint32_t id = ids[index];
    bool main = IsJockeyMainId(id);
    switch (column) {
    case 1: return main ? static_cast<int32_t>(GetJockeyAge(id)) : 0;
    case 2: return main ? static_cast<int32_t>(GetJockeyAffinity(id)) : 0;
    case 3: return static_cast<int32_t>(GetJockeyAffiliation(id));
    case 4: return static_cast<int32_t>(GetJockeyPlacings(id, 0));
    case 5: return main ? static_cast<int32_t>(GetJockeyWins(id)) : 0;
    case 6: return static_cast<int32_t>(GetJockeyFrontSkillGrade(id));
    case 7: return static_cast<int32_t>(GetJockeyStalkSkillGrade(id));
    case 8: return static_cast<int32_t>(GetJockeyDeepCloseSkillGrade(id));
    case 9: return static_cast<int32_t>(GetJockeyRegion(id));
    case 10: return main ? static_cast<int32_t>(GetJockeyStatus(id)) : 0;
    default: return 0;
    }
}
