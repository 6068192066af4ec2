// The young-horse picker list's pages, cell texts and sort keys.
#include "info/young_horse_picker_list.h"

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"

// Describes the young-horse list to the general PickerList: which columns stand on which page,
// what each cell says and how each column sorts. One column number ties together the header table,
// the page cells, CellText, TextKey and SortKey, so a change to a column has to be made in all of
// them. Name-like columns sort by keys that the writer functions fill in, the others by the number
// from SortKey, and columns 5 to 7 supply both. The list state is static, so every list of this
// class works on the same one.
ListState YoungHorsePickerList::keptState;

namespace {

constexpr int32_t kColumns = 14;
// The position in this array is the column number, so the order must follow the cases in CellText.
const int16_t kHeaders[kColumns] = {5387, 5395, 5398, 5435, 5440, 5415, 5426, 5407, 5444, 5445, 5422, 5404, 5413, 5439};

// The first number of a cell is its column. Column 0, the name, opens every page, so a row can be
// recognised whichever page is showing.
const PickerCell kSet0Page0[] = {{0, 80, 56, 20}, {1, 226, 40, 230}, {2, 318, 56, 302}, {3, 478, 40, 426}, {4, 658, 40, 606}};
const int16_t kSet0Page0Sep[] = {280, 404, 584};
const PickerCell kPage1[] = {{0, 80, 56, 20},   {5, 256, 40, 212}, {6, 400, 56, 348},
                             {7, 568, 56, 516}, {8, 682, 40, 694}, {9, 726, 40, 738}};
const int16_t kPage1Sep[] = {340, 508, 676, 720};
const PickerCell kSet0Page2[] = {{0, 80, 56, 20}, {5, 267, 40, 223}, {11, 381, 72, 389}, {12, 503, 56, 483}, {13, 661, 40, 609}};
const int16_t kSet0Page2Sep[] = {362, 464, 590};
const PickerCell kSet1Page0[] = {{0, 80, 56, 20},   {1, 219, 40, 223},  {2, 296, 56, 279},
                                 {10, 389, 40, 393}, {3, 502, 40, 449}, {4, 666, 40, 613}};
const int16_t kSet1Page0Sep[] = {266, 374, 436, 600};

// The counts must match the cell arrays, since a pointer carries no length. Both sets share
// kPage1. Column 10 appears only in set 1, and columns 11 to 13 only in set 0.
const PickerPage kSet0[] = {{kSet0Page0, 5, kSet0Page0Sep}, {kPage1, 6, kPage1Sep}, {kSet0Page2, 5, kSet0Page2Sep}};
const PickerPage kSet1[] = {{kSet1Page0, 6, kSet1Page0Sep}, {kPage1, 6, kPage1Sep}};

const char kYoungHorsePickerListNoOwner[] = "－－－－－－－－";

// These two tests guard the parent lookups below, because an id past the table stands for an
// unknown parent.
bool HasSire(uint32_t horse) { return GetYoungHorseSire(horse) < 450; }
bool HasDam(uint32_t horse) { return GetYoungHorseDam(horse) < 2310; }
// Owners past the table and the holding owner 58 stand for no owner.
bool HasOwner(uint32_t owner) { return owner < kOwnerCount && owner != kOwnerHolding; }

void WriteNameKey(uint16_t id, uint8_t* slot, uint32_t size) { WriteEncodedNameKey(GetYoungHorseDisplayName(id), slot, size); }
void WriteSireKey(uint16_t id, uint8_t* slot, uint32_t size) {
    // With no sire, 20000 goes in where the registry id would be, so the stallion table is not
    // read with an id outside it. WriteDamKey does the same for the dam.
    WriteRegistryNameKey(HasSire(id) ? GetStallionRegistryId(GetYoungHorseSire(id)) : 20000, 0, slot, size);
}
void WriteLineKey(uint16_t id, uint8_t* slot, uint32_t size) {
    if (!HasSire(id)) return WritePickerKey(slot, size, nullptr);
    // The key takes the line from the sire's record, while the cell text takes it from the young
    // horse's own.
    WriteSireLineKey(GetStallionLine(GetYoungHorseSire(id)), slot, size);
}
void WriteDamKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteRegistryNameKey(HasDam(id) ? GetBroodmareRegistryId(GetYoungHorseDam(id)) : 20000, 0, slot, size);
}
void WriteOwnerKey(uint16_t id, uint8_t* slot, uint32_t size) {
    uint32_t owner = GetYoungHorseOwner(id);
    // The key is built from the owner's reading code, not from the display name shown in the cell.
    WritePickerKey(slot, size, HasOwner(owner) ? GetOwnerReadingCode(owner) : "");
}
void WriteRanchKey(uint16_t id, uint8_t* slot, uint32_t size) { WriteRanchReadingKey(GetYoungHorseRanch(id), slot, size); }
void WriteKeptRanchKey(uint16_t id, uint8_t* slot, uint32_t size) {
    WriteRanchReadingKey(GetYoungHorseKeptRanch(id), slot, size);
}

}  // namespace

YoungHorsePickerList::YoungHorsePickerList(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks,
                                           int32_t sortColumn, int32_t set, PickerRowColourFn colour)
    : PickerList(listIds, colour, kHeaders, kColumns), columnSet(set == 1 ? 1 : 0) {
    // Any set other than 1 has already become 0 in the initialiser, so the page count here can
    // rely on columnSet. It must agree with the count that Pages reports.
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, columnSet == 1 ? 2 : 3, 2, 0);
    CreatePanel(&keptState);
}

const PickerPage* YoungHorsePickerList::Pages(int32_t* pageTotal) {
    *pageTotal = columnSet == 1 ? 2 : 3;
    // The total set above has to equal the length of the array returned: three pages for kSet0,
    // two for kSet1.
    return columnSet == 1 ? kSet1 : kSet0;
}

PickerTextKey YoungHorsePickerList::TextKey(int32_t column) {
    // Columns that fall to the default have no writer and sort by SortKey alone. The last field is
    // true for just 5, 6 and 7, the text columns for which SortKey also gives a number.
    switch (column) {
    case 0: return {21, kYoungHorseListEnd, WriteNameKey, false};
    case 3: return {21, kYoungHorseListEnd, WriteSireKey, false};
    case 4: return {21, kYoungHorseListEnd, WriteLineKey, false};
    case 13: return {21, kYoungHorseListEnd, WriteDamKey, false};
    case 5: return {33, kYoungHorseListEnd, WriteOwnerKey, true};
    case 6: return {33, kYoungHorseListEnd, WriteRanchKey, true};
    case 7: return {33, kYoungHorseListEnd, WriteKeptRanchKey, true};
    default: return {};
    }
}

const char* YoungHorsePickerList::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    // A row outside the list, or an id from 2400 up, gives empty text and leaves fitWidth as the
    // caller set it.
    if (index < 0 || index >= count || ids[index] >= kYoungHorseListEnd) return "";
    uint32_t id = ids[index];
    switch (column) {
    case 0: *fitWidth = 22; return GetYoungHorseDisplayName(id);
    case 1:
        *fitWidth = 4;
        // Age 0 prints as ０ and any other age as １, followed by the sex.
        return Cell("%s%s", GetYoungHorseAge(id) == 0 ? "０" : "１", GetSexName(static_cast<int32_t>(GetYoungHorseSex(id))));
    case 2: *fitWidth = 11; return Cell("%9k円", GetYoungHorseValue(id));
    case 3: *fitWidth = 18; return HasSire(id) ? GetStallionName(GetYoungHorseSire(id)) : "";
    case 4: *fitWidth = 18; return HasSire(id) ? GetSireLineName(GetYoungHorseSireLine(id)) : "";
    case 5: {
        *fitWidth = 16;
        uint32_t owner = GetYoungHorseOwner(id);
        return HasOwner(owner) ? GetOwnerDisplayName(owner) : kYoungHorsePickerListNoOwner;
    }
    case 6: *fitWidth = 20; return GetRanchFullNameHalfWidth(GetYoungHorseRanch(id));
    case 7: *fitWidth = 22; return GetRanchFullNameHalfWidth(GetYoungHorseKeptRanch(id));
    case 8: *fitWidth = 2; return IsProvenMatingNick(GetYoungHorseSire(id), GetYoungHorseDam(id)) ? "○" : "－";
    case 9:
        *fitWidth = 2;
        // Both parents must be known before their ancestors are compared; with either one missing
        // the cell shows ×.
        return HasSire(id) && HasDam(id) && HasCommonAncestor(GetYoungHorseSire(id), GetYoungHorseDam(id)) ? "○" : "×";
    case 10: {
        *fitWidth = 4;
        uint32_t factor = GetYoungHorseSaleFactor(id);
        // The factor is held in tenths, so 15 prints as 1.5 and 7 as 0.7.
        return Cell("%2d.%d", factor / 10, factor % 10);
    }
    case 11:
        *fitWidth = 8;
        return GetAcquisitionName(static_cast<int32_t>(GetYoungHorseAcquisition(id)));
    case 12: *fitWidth = 12; return Cell("%10k円", GetYoungHorsePrice(id));
    case 13: *fitWidth = 18; return HasDam(id) ? GetBroodmareName(GetYoungHorseDam(id)) : "";
    default: return "";
    }
}

int32_t YoungHorsePickerList::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kYoungHorseListEnd) return 0;
    uint32_t id = ids[index];
    switch (column) {
    // Age weighs four times as much as sex, so the ages stay apart while sex is below 4: age 0
    // gives 0 to 3 and age 1 gives 4 to 7.
    case 1: return static_cast<int32_t>(GetYoungHorseAge(id) * 4 + GetYoungHorseSex(id));
    case 2: return static_cast<int32_t>(GetYoungHorseValue(id));
    case 5: {
        uint32_t owner = GetYoungHorseOwner(id);
        // Partners get the lowest number, then the player, then everyone else at 0. Owners within
        // a group tie here and are told apart by the text key.
        return IsPlayerOwner(owner) ? -1 : IsPartnerOwner(owner) ? -2 : 0;
    }
    case 6: return IsPlayerRanch(GetYoungHorseRanch(id)) ? -1 : 0;
    case 7: return IsPlayerRanch(GetYoungHorseKeptRanch(id)) ? -1 : 0;
    case 8: return IsProvenMatingNick(GetYoungHorseSire(id), GetYoungHorseDam(id)) ? 1 : 0;
    // Sorts by the share itself, which is finer than the ○ or × in the cell.
    case 9: return static_cast<int32_t>(GetMatingShare(GetYoungHorseSire(id), GetYoungHorseDam(id)));
    // The complement turns the order round: 15 becomes -16 and 20 becomes -21, so a larger factor
    // gets the smaller key.
    case 10: return static_cast<int32_t>(~GetYoungHorseSaleFactor(id));
    case 11: return static_cast<int32_t>(GetYoungHorseAcquisition(id));
    case 12: return static_cast<int32_t>(GetYoungHorsePrice(id));
    // The columns that sort by text alone (0, 3, 4 and 13) end here, where all their rows tie.
    default: return 0;
    }
}
