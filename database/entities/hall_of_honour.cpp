// The hall of honour: record fields, decoded names, career entries, whole-record copies and the
// snapshot of a retiring horse.
#include "database/entities/hall_of_honour.h"

#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/storage/kana_code.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/record_bytes.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_hooks.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "framework/text_format.h"

namespace {

// ---- Header ----
constexpr Field Title = BitsOf32(0, 0, 8, kHonourNoTitle);
// The header fields below share the 32-bit word at offset 0 with the title: 8 + 8 + 4 + 3 + 3 + 1
// + 1 + 4 bits fill it exactly. Widening one of them means moving the others.
constexpr Field MajorWins = BitsOf32(0, 8, 8);
constexpr Field CoatColour = BitsOf32(0, 16, 4);
constexpr Field RanchSuffix = BitsOf32(0, 20, 3);
constexpr Field Statue = BitsOf32(0, 23, 3);
constexpr Field InUse = BitsOf32(0, 26, 1);
constexpr Field ExtraFlag = BitsOf32(0, 27, 1);
// Four bits could hold 15, but the maximum is 7, so the snapshot stores a 9-year-old as 7.
constexpr Field Age = BitsOf32(0, 28, 4, 7);
constexpr Field PrizeTotal = PlainU32(4);
constexpr Field Jockey = PlainU16(8);
constexpr Field Year = PlainU16(10, 9999);
constexpr Field Firsts = PlainU8(12);
constexpr Field Seconds = PlainU8(13);
constexpr Field Thirds = PlainU8(14);
constexpr Field Unplaced = PlainU8(15);
// The three names lie back to back, at 16-30, 31-45 and 46-60. A full 15-byte name has no room for
// a terminator, which DecodeField allows for.
constexpr uint16_t SireName = 16, DamName = 31, LineName = 46;   // 15 code bytes each
constexpr uint32_t kKanaFieldBytes = 15;
// They take bytes 61-77 and 78-94, which leaves byte 95 free before the summary at 96.
constexpr uint16_t BreederName = 61, JockeyName = 78;              // 17 bytes each
constexpr uint32_t kPersonFieldBytes = 17;

// ---- Summary (offsets in the record) ----
constexpr uint16_t S = kHonourSummaryOffset;
// Sixteen 2-bit fields fill the first summary word. The second, at S + 4, is filled by 4 + 4 + 2 +
// 2 + 2 + 1 + 1 + 1 + 1 + 7 + 7 bits.
constexpr Field GrowthType = BitsOf32(S, 0, 2);
constexpr Field GrowthPersistence = BitsOf32(S, 2, 2);
constexpr Field Temper1 = BitsOf32(S, 4, 2);
constexpr Field Health2 = BitsOf32(S, 6, 2);
constexpr Field Health1 = BitsOf32(S, 8, 2);
constexpr Field Flexibility1 = BitsOf32(S, 10, 2);
constexpr Field Flexibility2 = BitsOf32(S, 12, 2);
constexpr Field Guts1 = BitsOf32(S, 14, 2);
constexpr Field Guts2 = BitsOf32(S, 16, 2);
constexpr Field Temper2 = BitsOf32(S, 18, 2);
constexpr Field Surface = BitsOf32(S, 20, 2);
constexpr Field RangeCode = BitsOf32(S, 22, 2);
constexpr Field RunnerC = BitsOf32(S, 24, 2);
constexpr Field RunnerA = BitsOf32(S, 26, 2);
constexpr Field RunnerB = BitsOf32(S, 28, 2);
constexpr Field TraitCode = BitsOf32(S, 30, 2);
constexpr Field DistanceCode = BitsOf32(S + 4, 0, 4);
constexpr Field Country = BitsOf32(S + 4, 4, 4);
constexpr Field Sex = BitsOf32(S + 4, 8, 2);
constexpr Field PictureVariant2 = BitsOf32(S + 4, 10, 2);
constexpr Field PictureVariant1 = BitsOf32(S + 4, 12, 2);
constexpr Field SummaryExtraFlag = BitsOf32(S + 4, 14, 1);
constexpr Field Flag3 = BitsOf32(S + 4, 15, 1);
constexpr Field Flag4 = BitsOf32(S + 4, 16, 1);
constexpr Field SummaryInUse = BitsOf32(S + 4, 17, 1);
constexpr Field Speed = BitsOf32(S + 4, 18, 7);
constexpr Field Stamina = BitsOf32(S + 4, 25, 7);
constexpr Field PictureIndex = BitsOf16(S + 8, 0, 7);
constexpr Field FaceMark = BitsOf16(S + 8, 7, 5);
// The four leg marks are bits 12-15 of the 16-bit word at S + 8, above the picture index (bits
// 0-6) and the face mark (bits 7-11).
constexpr uint8_t kLegMarkBit = 12;
constexpr Field Trainer = PlainU16(S + 10);
constexpr uint16_t kHorseName = S + 12;   // 12 bytes: 10 written, 2 zero
constexpr uint32_t kHorseNameBytes = 12;
constexpr uint32_t kHorseNameWritten = 10;

// ---- Career entries ----
constexpr uint16_t kCareerOffset = 120;
// The 312 entries take 7,488 bytes from offset 120 and end at 7,608, inside the 7,612 bytes of the
// record. Within an entry the jockey name fills bytes 5-21, just before the finish at 22.
constexpr uint16_t kCareerEntryBytes = 24;
constexpr Field RaceYear = BitsOf16(0, 0, 7);
constexpr Field RacePopularity = BitsOf16(0, 7, 5);
constexpr Field RaceInUse = BitsOf16(0, 15, 1);
constexpr Field RaceCode = PlainU16(2);
constexpr Field RaceTime = PlainU8(4);
constexpr uint16_t kRaceJockeyName = 5;
constexpr Field RaceFinish = BitsOf8(22, 0, 5);

// An index of 30 or more becomes 30, the spare record, so a bad index cannot reach outside the
// table or change a real horse.
uint8_t* Rec(uint32_t index) { return GetHonourRecord(ToHonourIndex(index)); }

uint32_t Get(uint32_t index, const Field& f) { return ReadField(Rec(index), f); }
// Stores a value cut to the field's maximum: the snapshot copies values another table holds.
void PutClamped(uint32_t index, const Field& f, uint32_t value) { WriteField(Rec(index), f, MinUint(value, f.max)); }

// Does not check the entry. Entry 312 would start at byte 7,608 and run past the end of the
// record, so each caller tests against kHonourCareerEntries first.
uint8_t* Entry(uint32_t index, uint32_t entry) { return Rec(index) + kCareerOffset + kCareerEntryBytes * entry; }

// Decodes a kana field of `fieldBytes` bytes (terminated or not) into `text` of 30 bytes.
const char* DecodeField(const uint8_t* field, uint32_t fieldBytes, char* text) {
    // Zeroed and, at 27 bytes, longer than the longest field, so a 15-byte name without a
    // terminator still ends in a zero when it is decoded.
    uint8_t code[kHorseNameBytes + kKanaFieldBytes] = {};
    for (uint32_t i = 0; i < fieldBytes && field[i] != 0; ++i) code[i] = field[i];
    FillBytes(text, 30, 0);
    DecodeKanaName(code, text, 30);
    return text;
}

// A Shift-JIS field of `fieldBytes` bytes, terminated inside the field whatever the file held.
const char* CopyTextField(const uint8_t* field, uint32_t fieldBytes, char* text) {
    // Stops one byte short of the field to leave room for the terminator: from a 17-byte field at
    // most 16 bytes are copied. `text` must be as long as the field.
    uint32_t n = 0;
    while (n + 1 < fieldBytes && field[n] != 0) ++n;
    CopyBytes(field, text, n);
    text[n] = 0;
    return text;
}

// Encodes a name into a zeroed buffer of `capacity` and copies `bytes` of it into the record.
void EncodeInto(uint8_t* field, const char* name, uint32_t capacity, uint32_t bytes) {
    // The capacity and the byte count must both stay within these 16 bytes. Because the buffer
    // starts zeroed, the copy also wipes what an older, longer name left in the field.
    uint8_t code[16] = {};
    EncodeKanaName(name, code, capacity);
    CopyBytes(code, field, bytes);
}

// Zeroes all 17 bytes before copying at most 16, so the last byte stays 0 and nothing of an
// earlier name is left after a shorter one.
void CopyPersonName(uint8_t* field, const char* name) {
    FillBytes(field, kPersonFieldBytes, 0);
    StrCopyN(reinterpret_cast<char*>(field), name, kPersonFieldBytes - 1);
}

// Gold, silver, copper, bronze and brass. The 3-bit statue field can also hold 5-7, which have no
// name here.
const char* const kStatueNames[5] = {"金", "銀", "銅", "青銅", "真鍮"};

}  // namespace

// ---- Header and summary ----------------------------------------------------------------------------------

uint32_t GetHonourTitle(uint32_t index) { return Get(index, Title); }
// Store 130 to take a title away. 0 is a title of its own.
void SetHonourTitle(uint32_t index, uint32_t title) { StoreField(Rec(index), Title, title); }
// Compares with 130, so a record that was just zeroed, whose title is 0, counts as having a title.
int HasHonourTitle(uint32_t index) { return GetHonourTitle(index) != kHonourNoTitle ? 1 : 0; }

// Titles 0-129 are messages 51000-51129, so title 5 is message 51005. The result lies in one
// static buffer and lasts until the next titled call; copy it to show two titles together.
const char* GetHonourTitleName(uint32_t index) {
    static char buffer[29];
    const uint32_t title = GetHonourTitle(index);
    // Covers 130, the code for no title, and also any higher value the 8-bit field may hold.
    if (title > 129) return "失われし者";
    FillBytes(buffer, sizeof buffer, 0);
    // The message buffer is overwritten by the next message: the title is copied at once, cut to
    // the buffer.
    FormatString(buffer, sizeof buffer, "%s", g_TableHooks.messageText(51000 + title));
    return buffer;
}

uint32_t GetHonourMajorWins(uint32_t index) { return Get(index, MajorWins); }
uint32_t GetHonourCoatColour(uint32_t index) { return Get(index, CoatColour); }
uint32_t GetHonourRanchSuffix(uint32_t index) { return Get(index, RanchSuffix); }
uint32_t GetHonourPrizeTotal(uint32_t index) { return Get(index, PrizeTotal); }
uint32_t GetHonourJockey(uint32_t index) { return Get(index, Jockey); }
uint32_t GetHonourStatue(uint32_t index) { return Get(index, Statue); }
// Any material the field holds; the bits next to it are never touched.
void SetHonourStatue(uint32_t index, uint32_t statue) { WriteField(Rec(index), Statue, statue); }
// Material codes 5-7 fit the field but have no name, so they give the empty text.
const char* GetStatueMaterialName(uint32_t material) { return material < 5 ? kStatueNames[material] : g_EmptyText; }

int IsHonourSlotUsed(uint32_t index) { return Get(index, InUse) != 0 ? 1 : 0; }
// The record carries the in-use flag twice, in the header and in the summary. IsHonourSlotUsed
// reads the header's copy; write both together so that they agree.
void SetHonourSlotUsed(uint32_t index, uint32_t flag) {
    WriteField(Rec(index), InUse, flag ? 1 : 0);
    WriteField(Rec(index), SummaryInUse, flag ? 1 : 0);
}
uint32_t GetHonourExtraFlag(uint32_t index) { return Get(index, ExtraFlag); }
// Unlike SetHonourStatue, this drops a bad index instead of writing to the spare record.
void SetHonourExtraFlag(uint32_t index, uint32_t flag) {
    if (index < kHonourSlots) WriteField(Rec(index), ExtraFlag, flag ? 1 : 0);
}
uint32_t GetHonourAge(uint32_t index) { return Get(index, Age); }
// The index is tested here, while the limit of 7 comes from the field's own maximum in StoreField.
void SetHonourAge(uint32_t index, uint32_t age) {
    if (index < kHonourSlots) StoreField(Rec(index), Age, age);
}
uint32_t GetHonourYear(uint32_t index) { return Get(index, Year); }
void SetHonourYear(uint32_t index, uint32_t year) {
    if (index < kHonourSlots) StoreField(Rec(index), Year, year);
}
uint32_t GetHonourFirsts(uint32_t index) { return Get(index, Firsts); }
void SetHonourFirsts(uint32_t index, uint32_t count) { StoreField(Rec(index), Firsts, count); }
uint32_t GetHonourSeconds(uint32_t index) { return Get(index, Seconds); }
void SetHonourSeconds(uint32_t index, uint32_t count) { StoreField(Rec(index), Seconds, count); }
uint32_t GetHonourThirds(uint32_t index) { return Get(index, Thirds); }
void SetHonourThirds(uint32_t index, uint32_t count) { StoreField(Rec(index), Thirds, count); }
uint32_t GetHonourUnplaced(uint32_t index) { return Get(index, Unplaced); }
void SetHonourUnplaced(uint32_t index, uint32_t count) { StoreField(Rec(index), Unplaced, count); }
// The starts have no field of their own. They are the sum of the four finish counts, so 5 firsts,
// 3 seconds, 2 thirds and 10 unplaced give 20.
uint32_t GetHonourStarts(uint32_t index) {
    return GetHonourFirsts(index) + GetHonourSeconds(index) + GetHonourThirds(index) + GetHonourUnplaced(index);
}

// Each name getter has its own buffer, so the horse, sire and dam names can be used together. Two
// calls of the same getter share one, and the second horse's name replaces the first.
const char* GetHonourHorseName(uint32_t index) {
    static char text[30];
    return DecodeField(Rec(index) + kHorseName, kHorseNameBytes, text);
}
const char* GetHonourSireName(uint32_t index) {
    static char text[30];
    return DecodeField(Rec(index) + SireName, kKanaFieldBytes, text);
}
const char* GetHonourDamName(uint32_t index) {
    static char text[30];
    return DecodeField(Rec(index) + DamName, kKanaFieldBytes, text);
}
// Empty for a horse that had no sire line when the snapshot was taken.
const char* GetHonourLineName(uint32_t index) {
    static char text[30];
    return DecodeField(Rec(index) + LineName, kKanaFieldBytes, text);
}
const char* GetHonourBreederName(uint32_t index) {
    static char text[kPersonFieldBytes];
    return CopyTextField(Rec(index) + BreederName, kPersonFieldBytes, text);
}
// Empty when the snapshot found a jockey id of 400 or more, as no name is written then.
const char* GetHonourJockeyName(uint32_t index) {
    static char text[kPersonFieldBytes];
    return CopyTextField(Rec(index) + JockeyName, kPersonFieldBytes, text);
}

uint32_t GetHonourHorseSex(uint32_t index) { return Get(index, Sex); }
uint32_t GetHonourPictureVariant1(uint32_t index) { return Get(index, PictureVariant1); }
uint32_t GetHonourPictureVariant2(uint32_t index) { return Get(index, PictureVariant2); }
uint32_t GetHonourPictureIndex(uint32_t index) { return Get(index, PictureIndex); }
uint32_t GetHonourFaceMark(uint32_t index) { return Get(index, FaceMark); }
// Leg marks 1-4 read bits 12-15, which the snapshot writes from legs 0-3.
uint32_t GetHonourLegMark1(uint32_t index) { return Get(index, BitsOf16(S + 8, kLegMarkBit, 1)); }
uint32_t GetHonourLegMark2(uint32_t index) { return Get(index, BitsOf16(S + 8, kLegMarkBit + 1, 1)); }
uint32_t GetHonourLegMark3(uint32_t index) { return Get(index, BitsOf16(S + 8, kLegMarkBit + 2, 1)); }
uint32_t GetHonourLegMark4(uint32_t index) { return Get(index, BitsOf16(S + 8, kLegMarkBit + 3, 1)); }
uint32_t GetHonourTrainer(uint32_t index) { return Get(index, Trainer); }
uint32_t GetHonourSpeed(uint32_t index) { return Get(index, Speed); }
uint32_t GetHonourStamina(uint32_t index) { return Get(index, Stamina); }

// ---- Career entries ----------------------------------------------------------------------------------------------

void AddHonourRaceEntry(uint32_t index, uint32_t entry, uint32_t finish, uint32_t yearsAgo, uint32_t code,
                        uint32_t jockey, uint32_t popularity) {
    // Must come before Entry, which would compute an address outside the record. A bad record
    // index is let through and ends up in the spare record.
    if (entry >= kHonourCareerEntries) return;
    uint8_t* e = Entry(index, entry);
    // Keeps the last two digits of the year. The 100 added first keeps the subtraction from going
    // below zero: year 3 and 5 years ago give (3 + 100 - 5) % 100 = 98.
    WriteField(e, RaceYear, (GetYearMod10000() + 100 - yearsAgo % 100) % 100);
    // Counted from 0 and capped at 17; GetHonourRacePopularity adds 1, so the favourite is stored
    // as 0 and read as 1.
    WriteField(e, RacePopularity, MinUint(popularity, 17));
    WriteField(e, RaceInUse, 1);
    WriteField(e, RaceCode, code & 0xFFFF);
    WriteField(e, RaceFinish, MinUint(finish, 17));
    // The name is stored as text, so the entry can be shown later without asking the jockey table.
    CopyPersonName(e + kRaceJockeyName, GetJockeyFullName(jockey));
    const int32_t offset = GetResultTimeOffset(static_cast<uint16_t>(code), finish, yearsAgo);
    // The field is one byte and 255 means no time. A negative offset or one above 255 therefore
    // becomes 255, and a true offset of 255 reads the same way.
    WriteField(e, RaceTime, offset < 0 || offset > 255 ? 255 : static_cast<uint32_t>(offset));
}

int IsHonourRaceEntryUsed(uint32_t index, uint32_t entry) {
    return entry < kHonourCareerEntries && ReadField(Entry(index, entry), RaceInUse) != 0 ? 1 : 0;
}
// Ask IsHonourRaceEntryUsed first: an entry that was zeroed but not filled gives code 0 here, not
// 0xFFFF.
uint32_t GetHonourRaceCode(uint32_t index, uint32_t entry) {
    return entry < kHonourCareerEntries ? ReadField(Entry(index, entry), RaceCode) : 0xFFFF;
}
// Seven bits can hold up to 127, so the remainder keeps the result to two digits whatever the
// record holds.
uint32_t GetHonourRaceYear(uint32_t index, uint32_t entry) {
    return entry < kHonourCareerEntries ? ReadField(Entry(index, entry), RaceYear) % 100 : 0;
}
uint32_t GetHonourRacePopularity(uint32_t index, uint32_t entry) {
    return entry < kHonourCareerEntries ? ReadField(Entry(index, entry), RacePopularity) + 1 : 0;
}
// 0 means a bad entry number. An empty entry in a zeroed record reads as 1, the winner, so the
// in-use flag has to be tested before the finish is trusted.
uint32_t GetHonourRaceFinish(uint32_t index, uint32_t entry) {
    return entry < kHonourCareerEntries ? ReadField(Entry(index, entry), RaceFinish) + 1 : 0;
}
uint32_t GetHonourRaceTimeOffset(uint32_t index, uint32_t entry) {
    return entry < kHonourCareerEntries ? ReadField(Entry(index, entry), RaceTime) : 255;
}
const char* GetHonourRaceJockeyName(uint32_t index, uint32_t entry) {
    static char text[kPersonFieldBytes];
    if (entry >= kHonourCareerEntries) return g_EmptyText;
    return CopyTextField(Entry(index, entry) + kRaceJockeyName, kPersonFieldBytes, text);
}

// ---- Whole records ------------------------------------------------------------------------------------------------

uint32_t ToHonourIndex(uint32_t n) { return n < kHonourSlots ? n : kHonourSlots; }
uint32_t GetLowByteField(uint32_t word) { return word & 0xFF; }

// The buffer needs room for all 7,612 bytes. The copy is raw, with both in-use flags and the
// career entries.
void CopyHonourRecordOut(uint8_t* buffer, uint32_t index) {
    if (buffer != nullptr) CopyBytes(Rec(index), buffer, kHonourRecordBytes);
}
// A bad index writes to the spare record; StoreHonourRecord is the variant that drops it.
void CopyHonourRecordIn(const uint8_t* buffer, uint32_t index) {
    if (buffer != nullptr) CopyBytes(buffer, Rec(index), kHonourRecordBytes);
}
void StoreHonourRecord(const uint8_t* buffer, uint32_t index) {
    if (index < kHonourSlots) CopyHonourRecordIn(buffer, index);
}
// Clears the in-use flags as well, which frees the slot. The title becomes 0, not 130.
void ClearHonourRecord(uint32_t index) { FillBytes(Rec(index), kHonourRecordBytes, 0); }
void ClearHallOfHonour() {
    if (g_HallOfHonourTable.IsAllocated()) FillBytes(g_HallOfHonourTable.Data(), g_HallOfHonourTable.BlockBytes(), 0);
}
// Adds the 0 or 1 of each slot. The loop ends at 29, so the spare record is not counted even when
// a bad index has marked it used.
uint32_t CountHonouredHorses() {
    uint32_t n = 0;
    for (uint32_t i = 0; i < kHonourSlots; ++i) n += static_cast<uint32_t>(IsHonourSlotUsed(i));
    return n;
}

// ---- Snapshot --------------------------------------------------------------------------------------------------------

void SnapshotHonouredHorse(uint32_t index, uint32_t h) {
    // The record must arrive cleared. The horse name fills 10 of its 12 bytes and the jockey name
    // may be skipped, so old bytes would show through. The title, the statue, the finish counts
    // and the career entries are not written here and have setters of their own.
    uint8_t* r = Rec(index);
    {
        uint8_t code[kHorseNameBytes] = {};
        EncodeKanaName(GetHorseName(h, 0), code, kHorseNameBytes);
        // The last 2 of the 12 bytes keep the zeros of the cleared record, so the name is
        // terminated inside its field.
        CopyBytes(code, r + kHorseName, kHorseNameWritten);
    }
    // Pairs each record field with the horse's value. To add one, define its Field above and add a
    // row; the loop below does the storing.
    const struct {
        const Field* field;
        uint32_t value;
    } summary[] = {
        {&GrowthType, GetHorseGrowthType(h)},
        {&GrowthPersistence, GetHorseGrowthPersistence(h)},
        {&Temper1, GetHorseTemper1(h)},
        {&Health2, GetHorseHealth2(h)},
        {&Health1, GetHorseHealth1(h)},
        {&Flexibility1, GetHorseFlexibility1(h)},
        {&Flexibility2, GetHorseFlexibility2(h)},
        {&Guts1, GetHorseGuts1(h)},
        {&Guts2, GetHorseGuts2(h)},
        {&Temper2, GetHorseTemper2(h)},
        {&Surface, GetHorseSurface(h)},
        {&RangeCode, GetHorseRangeCode(h)},
        {&RunnerC, GetHorseRunnerCodeC(h)},
        {&RunnerA, GetHorseRunnerCodeA(h)},
        {&RunnerB, GetHorseRunnerCodeB(h)},
        {&TraitCode, GetHorseTraitCode(h)},
        {&DistanceCode, GetHorseDistanceCode(h)},
        {&Country, GetHorseCountry(h)},
        {&Sex, GetHorseSex(h)},
        {&PictureVariant2, GetHorsePictureVariant2(h)},
        {&PictureVariant1, GetHorsePictureVariant1(h)},
        {&SummaryExtraFlag, GetHorseExtraFlag(h)},
        {&Flag3, GetHorseFlag3(h)},
        {&Flag4, GetHorseFlag4(h)},
        {&PictureIndex, GetHorsePictureIndex(h)},
        {&FaceMark, GetHorseFaceMark(h)},
    };
    for (const auto& s : summary) PutClamped(index, *s.field, s.value);
    for (uint32_t leg = 0; leg < 4; ++leg) {
        // Any nonzero mark becomes 1, since each leg has a single bit.
        PutClamped(index, BitsOf16(S + 8, static_cast<uint8_t>(kLegMarkBit + leg), 1), GetHorseLegMark(h, leg) ? 1 : 0);
    }
    PutClamped(index, Trainer, GetHorseTrainer(h));
    PutClamped(index, MajorWins, GetHorseMajorWins(h));
    // The suffix and the breeder name further down come from the same birth ranch, so they belong
    // together.
    PutClamped(index, RanchSuffix, GetRanchSuffix(GetHorseBirthRanch(h)));
    PutClamped(index, CoatColour, GetHorseCoatColour(h));
    PutClamped(index, PrizeTotal, GetHorseTotalEarnings(h));
    const uint32_t jockey = GetHorseJockey(h);
    PutClamped(index, Jockey, jockey);
    // Encodes with room for 16 bytes but stores 15, the width of the field.
    EncodeInto(r + SireName, GetHorseSireNameForm(h, 0), 16, kKanaFieldBytes);
    EncodeInto(r + DamName, GetHorseDamNameForm(h, 0), 16, kKanaFieldBytes);
    {
        // The line's coded name, up to its terminator (a horse without a line has none).
        const uint8_t* line = GetSireLineNameCode(GetHorseSireLine(h));
        FillBytes(r + LineName, kKanaFieldBytes, 0);
        // Copies at most 15 bytes and nothing for a null line. A full-length code stays without a
        // terminator.
        for (uint32_t i = 0; line != nullptr && i < kKanaFieldBytes && line[i] != 0; ++i) r[LineName + i] = line[i];
    }
    CopyPersonName(r + BreederName, GetRanchName(GetHorseBirthRanch(h)));
    // Ids from 400 up have no name to copy. The id itself has already been stored above.
    if (jockey < 400) CopyPersonName(r + JockeyName, GetJockeyFullName(jockey));
    SetHonourSlotUsed(index, 1);
    // Four digits here, unlike the two digits of a career entry.
    PutClamped(index, Year, GetYearMod10000());
    PutClamped(index, Age, GetHorseAge(h));
    PutClamped(index, Speed, GetHorseSpeed(h));
    PutClamped(index, Stamina, GetHorseStamina(h));
}
