// The common part of the picker lists: column pages described by tables, the kept list state of
// each kind, the sort by a column's text key and then its number key, the row colour a caller
// may give, and the text keys of names and readings.
#pragma once

#include <cstdint>

#include "gamekit/list_base.h"
#include "info/picker_options.h"

// One mark per list position, shared by the pickers, the list windows and the information
// windows' browse functions; sorting moves every mark with its entry.
constexpr int32_t kListMarkCount = 10002;
extern uint16_t g_ListMarks[kListMarkCount];
// The number of ids before the list's end value (at most one per mark).
int32_t CountPickerIds(const uint16_t* ids, uint32_t end);
// The number of marked positions below count.
int32_t CountListMarks(int32_t count);

// Rows of entries that cannot be chosen now (mares in foal, stallions with a full book).
constexpr uint16_t kGreyedRowColour = 0x5AD6;


// Where a column stands on a page: its header button (at y 38, 24 high) and its text.
struct PickerCell {
    int16_t column;
    int16_t headerX;
    int16_t headerWidth;
    int16_t textX;
};
struct PickerPage {
    const PickerCell* cells;
    int32_t cellCount;
    const int16_t* separators;   // x of the separators (y 34); cellCount - 2 of them
};

// How a column sorts by text: the slot size, the table's id count and the key of one id. A
// column with thenNumber sorts stably by its number key afterwards.
constexpr uint32_t kShortTextKeyBytes = 21;
constexpr uint32_t kLongTextKeyBytes = 33;
struct PickerTextKey {
    uint32_t keySize = 0;   // 0: the column sorts by its number key alone
    uint32_t idCount = 0;
    void (*write)(uint16_t id, uint8_t* slot, uint32_t keySize) = nullptr;
    bool thenNumber = false;
};

// Fills a kind's kept state for an opening. Without flag bit 3 it starts afresh (the kind's page
// count, no marks, the caller's sort column or the kind's default, the kind's background); with
// bit 3 it adds the bit and keeps the rest, the previous count and mark limit included.
void OpenPickerState(ListState& state, int32_t flags, int32_t count, int32_t maxMarks, int32_t sortColumn,
                     int32_t pageCount, int32_t defaultSortColumn, int32_t style);

class PickerList : public ListBase {
public:
    // pictures: the normal header picture of each column id below columnLimit (the highlighted
    // one is 60 further on).
    PickerList(uint16_t* listIds, PickerRowColourFn colour, const int16_t* pictures, int32_t columnLimit)
        : ids(listIds), rowColour(colour), headerPictures(pictures), columnLimit_(columnLimit) {}

    int32_t ColumnCount(int32_t page) override;
    int32_t ColumnAt(int32_t page, int32_t position) override;
    void CellPos(Point* out, int32_t page, int32_t column, int32_t row) override;
    int32_t HeaderPicture(int32_t page, int32_t column, Rect* out, int hovered) override;
    void SeparatorPos(Point* out, int32_t page, int32_t i) override;
    void SortByColumn(int32_t column) override;
    uint16_t RowColour(uint16_t mark, int32_t row) override;

    // The page layouts of the list's current column set, and how a column sorts by text.
    virtual const PickerPage* Pages(int32_t* pageTotal) = 0;
    virtual PickerTextKey TextKey(int32_t column) = 0;

    uint32_t IdAt(int32_t index) const { return index >= 0 && index < count ? ids[index] : 0xFFFFu; }

    uint16_t* ids;
    PickerRowColourFn rowColour;

protected:
    // Formats a cell into the list's one cell buffer (the next cell overwrites it).
    template <typename... Args>
    const char* Cell(const char* format, const Args&... args) {
        FormatString(cell, sizeof cell, format, args...);
        return cell;
    }
    // The one cell buffer.
    char cell[96] = {};
    // The text step of a column's sort; a list whose keys have their own sorts names them here.
    virtual void SortByText(const PickerTextKey& key) { SortRowsByText(ids, key.keySize, key.idCount, key.write); }
    // The list's own colours when the caller gave none.
    virtual uint16_t DefaultRowColour(uint16_t mark, uint32_t id) { return ListBase::RowColour(mark, 0); (void)id; }

private:
    const PickerCell* Find(int32_t page, int32_t column);
    const int16_t* headerPictures;
    int32_t columnLimit_;
};

// ---- A stallion and a broodmare as a mating ----------------------------------------------------------
// The nick mark: the two sire lines are compatible and proven together; false without both horses.
bool IsProvenMatingNick(uint32_t stallion, uint32_t broodmare);
// The largest inbreeding share of the foal of the pair; 0 without both horses.
uint32_t GetMatingShare(uint32_t stallion, uint32_t broodmare);

// The ranch cell of an entry without a ranch.
extern const char kNoRanchText[];

// ---- Keys ---------------------------------------------------------------------------------------------
// Copies a key into a slot, cut on a character boundary: every byte of the kana code is a character,
// and a Shift-JIS key (sjis set) keeps a lead byte only with its trail byte. A null key gives the
// none key.
void WritePickerKey(uint8_t* slot, uint32_t keySize, const char* key, bool sjis = false);
// The kana code of a pedigree registry entry's two name words (form 1 the foreign form); the
// none key for an entry of 20000 or more.
void WriteRegistryNameKey(uint32_t registryId, uint32_t form, uint8_t* slot, uint32_t keySize);
// A horse's own name key (its registry entry's form) and its line's stored kana name.
void WriteOwnNameKey(uint32_t registryId, uint8_t* slot, uint32_t keySize);
void WriteSireLineKey(uint32_t line, uint8_t* slot, uint32_t keySize);
// The reading of the ranch where a horse stands, or the dashes of no ranch (a ranch of 98 or more).
void WriteStandingRanchKey(uint32_t ranch, uint8_t* slot, uint32_t keySize);
// A Shift-JIS name converted to the kana code.
void WriteEncodedNameKey(const char* name, uint8_t* slot, uint32_t keySize);
// The reading of a ranch (the empty key for a ranch of 98 or more); a picker table's key writer.
void WriteRanchReadingKey(uint16_t ranch, uint8_t* slot, uint32_t keySize);
