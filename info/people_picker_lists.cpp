// The owner, ranch, trainer and hall-of-honour picker lists: columns, cell texts, keys and colours.
#include "info/people_picker_lists.h"

#include <algorithm>

#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"

// Supplies four pick lists with their columns: each class names its headers and its one page,
// gives the text of a cell and the key that orders a column. A constructor prepares the list's
// state with OpenPickerState and then makes the panel on it; the state is a static member, so it
// outlives the list and is shared by lists of the same class. Columns answered by TextKey have
// written text keys, the others a number from SortKey. Cell text and sort key draw on the same
// data, so a change to one should be checked against the other.
ListState OwnerPickerList::keptState;
ListState RanchPickerList::keptState;
ListState TrainerPickerList::keptState;
ListState HallOfFamePickerList::keptState;

namespace {

// Shown in place of the rating or relation figure for the player's own side.
const char kOwnEntry[] = "－－－";

// ---- Owners ----
const int16_t kOwnerHeaders[6] = {5391, 5438, 5401, 5409, 5419, 5432};
// One cell for each column, in the order of the headers. A new column needs a cell, a header, a
// higher count in the page and in the constructor, and cases in CellText and in SortKey or
// TextKey.
const PickerCell kOwnerCells[] = {{0, 80, 56, 20},    {1, 222, 40, 218}, {2, 342, 72, 290},
                                  {3, 482, 120, 490}, {4, 622, 40, 618}, {5, 694, 60, 706}};
const int16_t kOwnerSep[] = {272, 476, 600, 676};
const PickerPage kOwnerPage = {kOwnerCells, 6, kOwnerSep};

bool IsOwnSide(uint32_t owner) { return IsPlayerOwner(owner) || IsPartnerOwner(owner); }
// The player gets -1 and the partner -2, which sets them apart from each other and from the 0 that
// the other owners share.
int32_t OwnSideKey(uint32_t owner) { return IsPlayerOwner(owner) ? -1 : IsPartnerOwner(owner) ? -2 : 0; }

void PeoplePickerListsWriteOwnerKey(uint16_t id, uint8_t* slot, uint32_t size) { WritePickerKey(slot, size, GetOwnerReadingCode(id)); }
// The id is an owner's but the key is its ranch's, so owners of one ranch get the same key.
void WriteOwnerRanchKey(uint16_t id, uint8_t* slot, uint32_t size) { WriteRanchReadingKey(GetOwnerRanch(id), slot, size); }

// ---- Ranches ----
const int16_t kRanchHeaders[6] = {5390, 5400, 5438, 5408, 5417, 5431};
const PickerCell kRanchCells[] = {{0, 80, 56, 20},   {1, 264, 56, 228}, {2, 394, 40, 390},
                                  {3, 482, 56, 470}, {4, 586, 58, 591}, {5, 680, 70, 691}};
const int16_t kRanchSep[] = {372, 448, 564, 658};
const PickerPage kRanchPage = {kRanchCells, 6, kRanchSep};

void WriteRanchPersonKey(uint16_t id, uint8_t* slot, uint32_t size) {
    // The list holds ranch ids; the person is looked up here, so the column is ordered by the
    // person's reading and not by the ranch's.
    WritePickerKey(slot, size, GetRanchPersonReadingCode(GetRanchPerson(id)));
}

// ---- Trainers ----
const int16_t kTrainerHeaders[6] = {5392, 5438, 5411, 5402, 5420, 5433};
const PickerCell kTrainerCells[] = {{0, 72, 72, 20},   {1, 231, 40, 227}, {2, 336, 40, 315},
                                    {3, 468, 40, 439}, {4, 580, 66, 589}, {5, 690, 56, 694}};
const int16_t kTrainerSep[] = {290, 414, 554, 664};
const PickerPage kTrainerPage = {kTrainerCells, 6, kTrainerSep};
// An order of its own beyond the columns 0 to 5. TextKey answers it as it does column 0.
constexpr int32_t kTrainerNameOrder = 7;

void WriteTrainerKey(uint16_t id, uint8_t* slot, uint32_t size) { WritePickerKey(slot, size, GetTrainerReadingCode(id)); }

// ---- Hall of honour ----
const int16_t kHonourHeaders[5] = {5394, 5405, 5414, 5423, 5432};
const PickerCell kHonourCells[] = {{0, 72, 72, 20}, {1, 310, 40, 219}, {2, 486, 24, 466}, {3, 593, 40, 553}, {4, 696, 60, 702}};
const int16_t kHonourSep[] = {451, 538, 681};
const PickerPage kHonourPage = {kHonourCells, 5, kHonourSep};
// The sort key shared by the horses without a title, in place of a title number.
constexpr uint32_t kNoTitle = 130;

// The key is made from the horse's name itself, where the owner and trainer lists use a reading
// code.
void WriteHonourKey(uint16_t id, uint8_t* slot, uint32_t size) { WriteEncodedNameKey(GetHonourHorseName(id), slot, size); }

}  // namespace

// ---- Owners ---------------------------------------------------------------------------------------------

OwnerPickerList::OwnerPickerList(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks, int32_t sortColumn,
                                 PickerRowColourFn colour)
    : PickerList(listIds, colour, kOwnerHeaders, 6) {
    // The count, marks and sort column go into the kept state first, since CreatePanel is then
    // given nothing but that state.
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, 1, 0, 1);
    CreatePanel(&keptState);
}

const PickerPage* OwnerPickerList::Pages(int32_t* pageTotal) {
    *pageTotal = 1;
    return &kOwnerPage;
}

PickerTextKey OwnerPickerList::TextKey(int32_t column) {
    // The last value is true where SortKey has a case for the same column: the own side in column
    // 0 and the player's ranch in column 2 get a number beside the text key.
    if (column == 0) return {33, kOwnerListEnd, PeoplePickerListsWriteOwnerKey, true};
    if (column == 2) return {33, kOwnerListEnd, WriteOwnerRanchKey, true};
    // An empty key stands for a column without a text order, which leaves it to the number from
    // SortKey.
    return {};
}

const char* OwnerPickerList::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    // The index is tested before it is used, so ids is not read outside the list. This return and
    // the default case leave fitWidth untouched, so the caller must not count on a new value
    // there.
    if (index < 0 || index >= count || ids[index] >= kOwnerListEnd) return "";
    uint32_t id = ids[index];
    // Rating, reputation and graded wins are read only for main ids, and other owners show 0
    // there. Name, ranch and earnings do not depend on it.
    bool main = IsOwnerMainId(id);
    switch (column) {
    case 0: *fitWidth = 16; return GetOwnerDisplayName(id);
    // The own side is tested first, so the player and the partner show dashes whether or not they
    // are main ids.
    case 1: *fitWidth = 6; return IsOwnSide(id) ? kOwnEntry : Cell("%3w", main ? GetOwnerRating(id) : 0u);
    case 2: {
        *fitWidth = 22;
        // The ranch can be an id past the list's end; it must not reach the name lookup, and a
        // fixed text is shown instead.
        uint32_t ranch = GetOwnerRanch(id);
        return ranch < kRanchListEnd ? GetRanchFullNameHalfWidth(ranch) : kNoRanchText;
    }
    // The width matches the format: 11 places for the sum and 2 for the full-width sign make 13.
    case 3: *fitWidth = 13; return Cell("%11k円", GetOwnerEarnings(id));
    case 4: *fitWidth = 6; return Cell("%6d", main ? GetOwnerReputation(id) : 0u);
    case 5: *fitWidth = 6; return Cell("%6d", main ? GetOwnerGradedWins(id) : 0u);
    default: return "";
    }
}

int32_t OwnerPickerList::SortKey(int32_t column, int32_t index) {
    // A row outside the list or the owner table gets key 0 without a lookup.
    if (index < 0 || index >= count || ids[index] >= kOwnerListEnd) return 0;
    uint32_t id = ids[index];
    bool main = IsOwnerMainId(id);
    switch (column) {
    case 0: return OwnSideKey(id);
    // The own side shows no rating, so it is keyed by -1 or -2 and not by a figure the player
    // cannot see. A main owner rated 70 gets 70, and one that is not a main id gets 0.
    case 1: return IsOwnSide(id) ? OwnSideKey(id) : main ? static_cast<int32_t>(GetOwnerRating(id)) : 0;
    // This only sets the player's ranch apart; the other ranches share 0 and differ by the key
    // from WriteOwnerRanchKey.
    case 2: return IsPlayerRanch(GetOwnerRanch(id)) ? -1 : 0;
    case 3: return static_cast<int32_t>(GetOwnerEarnings(id));
    case 4: return main ? static_cast<int32_t>(GetOwnerReputation(id)) : 0;
    case 5: return main ? static_cast<int32_t>(GetOwnerGradedWins(id)) : 0;
    default: return 0;
    }
}

uint16_t OwnerPickerList::DefaultRowColour(uint16_t mark, uint32_t id) {
    // A marked row goes to the base class, so an own entry loses its special colour while it is
    // marked. The id is checked before the owner is asked about.
    if (!mark && id < kOwnerListEnd && IsOwnSide(id)) return kOwnRowColour;
    return PickerList::DefaultRowColour(mark, id);
}

// ---- Ranches --------------------------------------------------------------------------------------------

RanchPickerList::RanchPickerList(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks, int32_t sortColumn,
                                 PickerRowColourFn colour)
    : PickerList(listIds, colour, kRanchHeaders, 6) {
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, 1, 0, 1);
    CreatePanel(&keptState);
}

const PickerPage* RanchPickerList::Pages(int32_t* pageTotal) {
    *pageTotal = 1;
    return &kRanchPage;
}

PickerTextKey RanchPickerList::TextKey(int32_t column) {
    // True for both text columns, as SortKey also gives them a number: -1 for the player's ranch
    // and 0 for the others.
    if (column == 0) return {33, kRanchListEnd, WriteRanchReadingKey, true};
    if (column == 1) return {33, kRanchListEnd, WriteRanchPersonKey, true};
    return {};
}

const char* RanchPickerList::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    if (index < 0 || index >= count || ids[index] >= kRanchListEnd) return "";
    uint32_t id = ids[index];
    switch (column) {
    case 0: *fitWidth = 22; return GetRanchFullNameHalfWidth(id);
    case 1: *fitWidth = 16; return GetRanchPersonFullName(GetRanchPerson(id));
    case 2:
        *fitWidth = 6;
        // There are three cases: dashes for the player's ranch, the relation for a detailed ranch,
        // and 0 for the rest, whose relation is not read.
        return IsPlayerRanch(id) ? kOwnEntry : Cell("%3w", IsRanchDetailed(id) ? GetRanchRelation(id) : 0u);
    case 3: *fitWidth = 116; return GetRanchAreaNameOf(id);
    // With 0 and null for the output, the search is used only for the number it returns. It runs
    // anew for each cell of the column.
    case 4: *fitWidth = 6; return Cell("%3d", FindStallionsOfRanchNoFilter(0, nullptr, id));
    case 5: *fitWidth = 6; return Cell("%3d", FindBroodmaresOfRanchNoFilter(0, nullptr, id));
    default: return "";
    }
}

int32_t RanchPickerList::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kRanchListEnd) return 0;
    uint32_t id = ids[index];
    switch (column) {
    // Names and persons are ordered by their text keys; the number only sets the player's ranch
    // apart.
    case 0:
    case 1: return IsPlayerRanch(id) ? -1 : 0;
    case 2: return IsPlayerRanch(id) ? -1 : IsRanchDetailed(id) ? static_cast<int32_t>(GetRanchRelation(id)) : 0;
    // The cell shows the area's name but the key is its number, so ranches of one area stand
    // together in the order of the numbers.
    case 3: return static_cast<int32_t>(GetRanchArea(id));
    // The same search as in CellText, so the order agrees with the count shown; each key costs one
    // search.
    case 4: return static_cast<int32_t>(FindStallionsOfRanchNoFilter(0, nullptr, id));
    case 5: return static_cast<int32_t>(FindBroodmaresOfRanchNoFilter(0, nullptr, id));
    default: return 0;
    }
}

uint16_t RanchPickerList::DefaultRowColour(uint16_t mark, uint32_t id) {
    // Only the player's ranch has the own colour here; there is no partner case as in the owner
    // list.
    if (!mark && id < kRanchListEnd && IsPlayerRanch(id)) return kOwnRowColour;
    return PickerList::DefaultRowColour(mark, id);
}

// ---- Trainers -------------------------------------------------------------------------------------------

TrainerPickerList::TrainerPickerList(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks,
                                     int32_t sortColumn, PickerRowColourFn colour)
    : PickerList(listIds, colour, kTrainerHeaders, 6) {
    // This list passes kTrainerNameOrder where the other three pass 0.
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, 1, kTrainerNameOrder, 1);
    CreatePanel(&keptState);
}

const PickerPage* TrainerPickerList::Pages(int32_t* pageTotal) {
    *pageTotal = 1;
    return &kTrainerPage;
}

PickerTextKey TrainerPickerList::TextKey(int32_t column) {
    // The last value is false, as SortKey has no case for column 0 or for the name order: the text
    // key alone decides there.
    if (column == 0 || column == kTrainerNameOrder) return {33, kTrainerListEnd, WriteTrainerKey, false};
    return {};
}

const char* TrainerPickerList::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    if (index < 0 || index >= count || ids[index] >= kTrainerListEnd) return "";
    uint32_t id = ids[index];
    // Rating and speciality are read only for detailed trainers. The others show 0 and an empty
    // text, and SortKey gives them 0 in both columns.
    bool detailed = IsTrainerDetailed(id);
    switch (column) {
    case 0: *fitWidth = 16; return GetTrainerFullName(id);
    case 1: *fitWidth = 6; return Cell("%3w", detailed ? GetTrainerRating(id) : 0u);
    case 2: *fitWidth = 10; return GetStableLocationName(static_cast<int32_t>(GetTrainerStableLocation(id)));
    case 3:
        *fitWidth = 12;
        return detailed ? GetTrainerSpecialityName(static_cast<int32_t>(GetTrainerSpeciality(id))) : "";
    case 4: *fitWidth = 6; return Cell("%3d", GetTrainerFinishes(id, 0));
    // The two null arguments mean that no list is asked for; only the number of horses found for
    // this trainer is used.
    case 5: *fitWidth = 6; return Cell("%3d", QueryPlayerHorses(0x30000000, nullptr, nullptr, id));
    default: return "";
    }
}

int32_t TrainerPickerList::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kTrainerListEnd) return 0;
    uint32_t id = ids[index];
    bool detailed = IsTrainerDetailed(id);
    switch (column) {
    case 1: return detailed ? static_cast<int32_t>(GetTrainerRating(id)) : 0;
    case 2: return static_cast<int32_t>(GetTrainerStableLocation(id));
    // The key is the number of the speciality and not its shown name, so trainers with the same
    // one stand together.
    case 3: return detailed ? static_cast<int32_t>(GetTrainerSpeciality(id)) : 0;
    case 4: return static_cast<int32_t>(GetTrainerFinishes(id, 0));
    case 5: return static_cast<int32_t>(QueryPlayerHorses(0x30000000, nullptr, nullptr, id));
    default: return 0;
    }
}

// ---- Hall of honour -------------------------------------------------------------------------------------

uint32_t HonourRecordKey(uint32_t firsts, uint32_t seconds, uint32_t thirds, uint32_t unplaced) {
    // Each count has one byte of the key: a larger count must not carry into the next one.
    auto byte = [](uint32_t v) { return std::min<uint32_t>(v, 255); };
    // Firsts weigh most, then seconds, then thirds. Unplaced is turned round so that fewer give a
    // greater key: 10-3-2-5 becomes 0x0A0302FA and 10-3-2-6 becomes 0x0A0302F9. A count of 300 is
    // held at 255.
    return byte(firsts) << 24 | byte(seconds) << 16 | byte(thirds) << 8 | (255 - byte(unplaced));
}

// Unlike the other three, this list takes no row colour function from its caller and hands the
// base class null.
HallOfFamePickerList::HallOfFamePickerList(int32_t flags, uint16_t* listIds, int32_t n, int32_t maxMarks,
                                           int32_t sortColumn)
    : PickerList(listIds, nullptr, kHonourHeaders, 5) {
    OpenPickerState(keptState, flags, n, maxMarks, sortColumn, 1, 0, 0);
    CreatePanel(&keptState);
}

const PickerPage* HallOfFamePickerList::Pages(int32_t* pageTotal) {
    *pageTotal = 1;
    return &kHonourPage;
}

PickerTextKey HallOfFamePickerList::TextKey(int32_t column) {
    // Only the name has a text key, and without a number beside it, as SortKey has no case for
    // column 0.
    if (column == 0) return {21, kHallOfFameListEnd, WriteHonourKey, false};
    return {};
}

const char* HallOfFamePickerList::CellText(int32_t column, int32_t index, int32_t* fitWidth) {
    if (index < 0 || index >= count || ids[index] >= kHallOfFameListEnd) return "";
    uint32_t id = ids[index];
    switch (column) {
    case 0: *fitWidth = 18; return GetHonourHorseName(id);
    // A horse without a title shows a fixed text, and its title is not looked up. SortKey makes
    // the same test.
    case 1: *fitWidth = 28; return HasHonourTitle(id) ? GetHonourTitleName(id) : "称号名なし";
    case 2: *fitWidth = 8; return Cell("%sの像", GetStatueMaterialName(GetHonourStatue(id)));
    case 3:
        *fitWidth = 15;
        // Four counts of 3 places and 3 dashes make the width of 15; a count above 999 would need
        // more.
        return Cell("%3d-%3d-%3d-%3d", GetHonourFirsts(id), GetHonourSeconds(id), GetHonourThirds(id),
                    GetHonourUnplaced(id));
    case 4: *fitWidth = 12; return Cell("%3d", GetHonourMajorWins(id));
    default: return "";
    }
}

int32_t HallOfFamePickerList::SortKey(int32_t column, int32_t index) {
    if (index < 0 || index >= count || ids[index] >= kHallOfFameListEnd) return 0;
    uint32_t id = ids[index];
    switch (column) {
    // Titled horses are keyed by the title's number and not by its text, and the untitled ones
    // stand together under one key.
    case 1: return static_cast<int32_t>(HasHonourTitle(id) ? GetHonourTitle(id) : kNoTitle);
    // The statue's number is the key, while the cell shows the name of its material.
    case 2: return static_cast<int32_t>(GetHonourStatue(id));
    case 3:
        // Packing the four counts into one number lets a single key settle ties: equal firsts fall
        // to seconds, then thirds, then fewer unplaced.
        return static_cast<int32_t>(
            HonourRecordKey(GetHonourFirsts(id), GetHonourSeconds(id), GetHonourThirds(id), GetHonourUnplaced(id)));
    case 4: return static_cast<int32_t>(GetHonourMajorWins(id));
    default: return 0;
    }
}
