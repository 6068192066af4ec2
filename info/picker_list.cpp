// The picker lists' common part: table-driven pages and headers, kept states, the two-step sort and
// the text keys.
#include "info/picker_list.h"

#include <cstring>

#include "database/entities/broodmare.h"
#include "database/entities/horse_names.h"
#include "database/storage/kana_code.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"

// Supplies what the picker lists have in common: marks, opening state, layout lookups, sorting and
// the writers that turn names into sort keys. A concrete list provides its layout through Pages
// and its text order through TextKey; cell and header lookups search those pages with Find, while
// SortByColumn hands the key writer to the row sort. The marks are one global array indexed by
// list position, and OpenPickerState points each state at it, so lists do not have marks of their
// own.
uint16_t g_ListMarks[kListMarkCount];
const char kNoRanchText[] = "－－－－－－－－－－";

// Stops at the first id that is not below end, so ids 5, 12, 450 with end 450 count as 2. A null
// list counts as 0, and the limit is tested before the id is read.
int32_t CountPickerIds(const uint16_t* ids, uint32_t end) {
    int32_t n = 0;
    while (ids && n < kListMarkCount && ids[n] < end) ++n;
    return n;
}

// Any nonzero mark counts once, and a count of zero or less gives 0.
int32_t CountListMarks(int32_t count) {
    int32_t n = 0;
    for (int32_t i = 0; i < count && i < kListMarkCount; ++i)
        if (g_ListMarks[i]) ++n;
    return n;
}

void OpenPickerState(ListState& state, int32_t flags, int32_t count, int32_t maxMarks, int32_t sortColumn,
                     int32_t pageCount, int32_t defaultSortColumn, int32_t style) {
    // Reopening returns before any field is reset, so page, scroll position, sorting and marks
    // survive. Only the flag and the marks pointer are written.
    if (flags & kListKeepState) {
        state.flags |= kListKeepState;
        state.marks = g_ListMarks;
        return;
    }
    state.pageCount = pageCount;
    state.page = 0;
    // Clamped so that every row has an entry in g_ListMarks: -3 becomes 0 and 12000 becomes 10002.
    state.count = count < 0 ? 0 : (count > kListMarkCount ? kListMarkCount : count);
    state.first = 0;
    state.markLimit = maxMarks;
    state.markCount = 0;
    state.flags = flags;
    // The requested column waits here while sortColumn below starts at -1, meaning that no column
    // is the current one yet. A negative request, such as the default of PickerOptions, selects
    // the kind's own column.
    state.initialSortColumn = sortColumn < 0 ? defaultSortColumn : sortColumn;
    state.sortColumn = -1;
    state.descending = 0;
    state.marks = g_ListMarks;
    state.style = style;
}

// ---- Pages and headers --------------------------------------------------------------------------------

const PickerCell* PickerList::Find(int32_t page, int32_t column) {
    int32_t total = 0;
    const PickerPage* pages = Pages(&total);
    // The columnLimit_ test also protects HeaderPicture, which uses the column of a found cell as
    // an index into headerPictures.
    if (page < 0 || page >= total || column < 0 || column >= columnLimit_) return nullptr;
    // Searches by column id because a cell's position on the page need not equal its id.
    for (int32_t i = 0; i < pages[page].cellCount; ++i)
        if (pages[page].cells[i].column == column) return &pages[page].cells[i];
    return nullptr;
}

// An unknown page reports one column, not none.
int32_t PickerList::ColumnCount(int32_t page) {
    int32_t total = 0;
    const PickerPage* pages = Pages(&total);
    return page >= 0 && page < total ? pages[page].cellCount : 1;
}

int32_t PickerList::ColumnAt(int32_t page, int32_t position) {
    int32_t total = 0;
    const PickerPage* pages = Pages(&total);
    if (page < 0 || page >= total || position < 0 || position >= pages[page].cellCount) return 0;
    return pages[page].cells[position].column;
}

void PickerList::CellPos(Point* out, int32_t page, int32_t column, int32_t row) {
    *out = Point{0, 0};
    const PickerCell* cell = Find(page, column);
    // At most ten rows are visible, fewer in a short list: with a count of 4, row 4 is refused and
    // the point stays 0, 0. Row 3 gets y 68 + 72 = 140.
    if (!cell || row < 0 || row >= (count < 10 ? count : 10)) return;
    *out = Point{cell->textX, 68 + 24 * row};
}

int32_t PickerList::HeaderPicture(int32_t page, int32_t column, Rect* out, int hovered) {
    *out = Rect{0, 0, 0, 0};
    const PickerCell* cell = Find(page, column);
    // A column that is not on this page gives -1 and an empty rectangle.
    if (!cell) return -1;
    *out = Rect{cell->headerX, 38, cell->headerWidth, 24};
    return headerPictures[column] + (hovered ? 60 : 0);
}

void PickerList::SeparatorPos(Point* out, int32_t page, int32_t i) {
    *out = Point{0, 0};
    int32_t total = 0;
    const PickerPage* pages = Pages(&total);
    // A page of five cells has separators 0 to 2; a page of two cells or fewer has none.
    if (page < 0 || page >= total || i < 0 || i >= pages[page].cellCount - 2) return;
    *out = Point{pages[page].separators[i], 34};
}

// ---- Sorting and colours ------------------------------------------------------------------------------

void PickerList::SortByColumn(int32_t column) {
    PickerTextKey key = TextKey(column);
    if (key.keySize) {
        // Without room for the key table the rows keep their order; the number step still runs.
        SortByText(key);
        if (!key.thenNumber) return;
    }
    // Running last makes the number the main order. The earlier text order remains among equal
    // numbers, so two rows of value 3 stay sorted by name.
    SortRowsByValue(column, ids);
}

uint16_t PickerList::RowColour(uint16_t mark, int32_t row) {
    // A row outside the list gives 0xFFFF, so a caller's colour function must accept that id.
    uint32_t id = IdAt(row);
    return rowColour ? rowColour(mark, id) : DefaultRowColour(mark, id);
}

// ---- Matings ----------------------------------------------------------------------------------------------

bool IsProvenMatingNick(uint32_t stallion, uint32_t broodmare) {
    // The limits are tested before either line is looked up: stallion 449 passes, 450 does not.
    if (stallion >= 450 || broodmare >= 2310) return false;
    uint32_t line = GetStallionLine(stallion), other = GetBroodmareLine(broodmare);
    return IsSireLinePairCompatible(line, other) && IsSireLinePairProven(line, other);
}

uint32_t GetMatingShare(uint32_t stallion, uint32_t broodmare) {
    if (stallion >= 450 || broodmare >= 2310) return 0;
    uint16_t list[30] = {};
    // A failed ancestor build counts as no inbreeding, and the list is not evaluated.
    if (!BuildAncestorList(GetStallionRegistryId(stallion), GetBroodmareRegistryId(broodmare), list, 1)) return 0;
    return GetMatingInbreedingShare(list);
}

// ---- Keys -----------------------------------------------------------------------------------------------

namespace {

// Shift-JIS lead bytes lie in two ranges. The half-width katakana between them, 0xA1 to 0xDF, are
// single bytes and must not pull in the byte that follows.
bool IsSjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

void WritePickerKey(uint8_t* slot, uint32_t keySize, const char* key, bool sjis) {
    if (!slot || keySize == 0) return;
    if (!key || !sjis) {
        WriteSortKey(slot, keySize, key);
        return;
    }
    // Clearing the slot first pads short keys with zeros and leaves the copied text terminated.
    std::memset(slot, 0, keySize);
    const uint8_t* from = reinterpret_cast<const uint8_t*>(key);
    uint32_t i = 0;
    while (from[i] && i + 1 < keySize) {
        // A lead byte right before the terminator is taken as one byte, so the copy never steps
        // over the end of the string.
        uint32_t width = IsSjisLead(from[i]) && from[i + 1] ? 2 : 1;
        // Drops a character that would reach the last byte. In a slot of 21, a two-byte character
        // at 19 would end at 21 and is left out whole, while one at 18 still fits.
        if (i + width >= keySize) break;
        for (uint32_t k = 0; k < width; ++k) slot[i + k] = from[i + k];
        i += width;
    }
}

void WriteRegistryNameKey(uint32_t registryId, uint32_t form, uint8_t* slot, uint32_t keySize) {
    if (registryId >= 20000) {
        WritePickerKey(slot, keySize, nullptr);
        return;
    }
    uint16_t pair[2] = {static_cast<uint16_t>(GetRegistryNameWord(registryId, 0)),
                        static_cast<uint16_t>(GetRegistryNameWord(registryId, 1))};
    uint8_t code[kPairCodeBytes] = {};
    JoinNameWords(pair, code, form, kPairCodeBytes);
    // Guarantees a terminator before the buffer is read as a string, even if the joined name fills
    // it.
    code[kPairCodeBytes - 1] = 0;
    WritePickerKey(slot, keySize, reinterpret_cast<const char*>(code));
}

void WriteOwnNameKey(uint32_t registryId, uint8_t* slot, uint32_t keySize) {
    // The form is looked up only for a valid id; for others the 0 is just a filler, since the
    // callee writes the none key before using it.
    WriteRegistryNameKey(registryId, registryId < 20000 ? GetRegistryForeignName(registryId) : 0, slot, keySize);
}

void WriteSireLineKey(uint32_t line, uint8_t* slot, uint32_t keySize) {
    WritePickerKey(slot, keySize, reinterpret_cast<const char*>(GetSireLineNameCode(line)));
}

void WriteStandingRanchKey(uint32_t ranch, uint8_t* slot, uint32_t keySize) {
    // The test is made on the full 32 bits before the call narrows the id to 16; otherwise 65536
    // would pass as ranch 0.
    if (ranch < 98) return WriteRanchReadingKey(ranch, slot, keySize);
    WritePickerKey(slot, keySize, kNoRanchText, true);
}

// A null name is encoded as an empty one, so the encoder never receives null.
void WriteEncodedNameKey(const char* name, uint8_t* slot, uint32_t keySize) {
    uint8_t code[64] = {};
    EncodeKanaName(name ? name : "", code, sizeof code);
    WritePickerKey(slot, keySize, reinterpret_cast<const char*>(code));
}

// The 16-bit id matches the write pointer of PickerTextKey, so this function can stand in a key
// table directly; the writers with 32-bit ids cannot.
void WriteRanchReadingKey(uint16_t ranch, uint8_t* slot, uint32_t keySize) {
    WritePickerKey(slot, keySize, ranch < 98 ? GetRanchReadingCode(ranch) : "");
}
