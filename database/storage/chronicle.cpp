// The chronicle block and everything that writes to it: dated entries, one-time flags, owner
// marks, noted horses, sire-line extinction marks, the earnings record, the year-end checks and
// the 45 message formatters.
#include "database/storage/chronicle.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/fatal.h"
#include "database/storage/game_state.h"
#include "database/storage/kana_code.h"
#include "database/storage/record_bytes.h"
#include "database/storage/table_hooks.h"
#include "framework/memory.h"
#include "framework/strings.h"
#include "framework/text_format.h"

namespace {

// Holds the chronicle as one heap block laid out exactly as it is saved: loading and storing copy
// it whole, and the other functions reach its fields by byte offset. AllocChronicle has to come
// first, then ClearChronicle or LoadChronicle to give the block its contents; without a block,
// writers do nothing and readers return zero or empty values. Each LogChronicle function hands a
// message number, a category and its arguments to AppendMessage, which formats the text and passes
// it to AppendChronicleEntry to be dated and stored. Flags, marks and noted horses are separate
// sections of the same block and add no entries themselves.
HeapBlock g_ChronicleMem;
// Points into the memory owned by g_ChronicleMem. Null means there is no block, and that is what
// the guards in the public functions test.
uint8_t* g_Chronicle = nullptr;

// An entry: the date word, the text, then the category and in-use byte.
constexpr uint32_t kEntryTextOffset = 2;
// The field includes the terminator and fills bytes 2 to 68, right up to the info byte at 69.
constexpr uint32_t kEntryTextField = 67;
constexpr uint32_t kEntryInfoOffset = 69;
constexpr uint8_t kEntryInUse = 0x08;
// Lies just above the month in bits 10 to 13; the year takes bits 0 to 9.
constexpr uint16_t kDateWritten = 0x4000;

// An owner's mark record: the owner id, the name, then the marks byte.
constexpr uint32_t kOwnerMarkBytes = sizeof(OwnerMilestoneRecord);
constexpr uint32_t kMarkNameOffset = 2;
constexpr uint32_t kMarkFlagsOffset = 19;
constexpr uint8_t kMarkLevel1 = 0x01;
constexpr uint8_t kMarkLevel2 = 0x02;
constexpr uint8_t kMarkLevel3 = 0x04;
constexpr uint8_t kMarkRegistered = 0x08;
constexpr uint16_t kNoOwner = 238;

// A noted-horse record: the coded name, then the flag byte. In the stallion list the flag byte
// also carries the sire-line extinction marks in bits 2-6, which a noted name must leave alone.
constexpr uint32_t kNotedRecordBytes = sizeof(NotedHorseRecord);
constexpr uint32_t kNotedNameBytes = 15;
constexpr uint32_t kNotedFlagsOffset = 15;
constexpr uint8_t kNotedNameStored = 0x01;
constexpr uint8_t kNotedInUse = 0x02;

// The sections must follow each other without gaps. A changed record size or count then stops the
// build instead of silently moving the later sections of a save.
static_assert(kChronicleOwnerMarksOffset + kChronicleOwnerMarks * kOwnerMarkBytes == kChronicleSireRecordsOffset);
static_assert(kChronicleSireRecordsOffset + kChronicleNotedHorses * kNotedRecordBytes == kChronicleMareRecordsOffset);
static_assert(kChronicleMareRecordsOffset + kChronicleNotedHorses * kNotedRecordBytes == kChronicleEarningsOffset);

constexpr uint32_t kMonths = 12;

// Large enough that a cut result is always longer than an entry may be, so a text that did not
// fit is dropped rather than stored cut.
constexpr uint32_t kFormatBytes = 256;

// This and the three record helpers below check neither the index nor the block; callers do so
// first.
uint8_t* EntryRecord(uint32_t index) { return g_Chronicle + index * kChronicleEntryBytes; }
uint8_t* OwnerMark(uint32_t owner) {
    return g_Chronicle + kChronicleOwnerMarksOffset + owner * kOwnerMarkBytes;
}
uint8_t* SireRecord(uint32_t i) { return g_Chronicle + kChronicleSireRecordsOffset + i * kNotedRecordBytes; }
uint8_t* MareRecord(uint32_t i) { return g_Chronicle + kChronicleMareRecordsOffset + i * kNotedRecordBytes; }

// ---- Formatting -----------------------------------------------------------------------------------

template <typename... Args>
void AppendMessage(uint32_t message, uint32_t category, const Args&... args) {
    char text[kFormatBytes];
    // The format comes from the message table, so the order and types of a formatter's arguments
    // must match the placeholders of its message.
    FormatString(text, sizeof text, g_TableHooks.messageText(message), args...);
    AppendChronicleEntry(text, category);
}

// ---- Noted-horse lists ----------------------------------------------------------------------------

// A name in the 15-byte coded field: code bytes, zero-filled; a longer name is cut the same way
// every time, so a stored name and a fresh one still compare equal.
void EncodeNotedName(const char* name, uint8_t* field) {
    uint8_t code[kNotedNameBytes + 1];
    uint32_t n = EncodeKanaName(name != nullptr ? name : "", code, sizeof code);
    // The zero fill lets two fields be compared over all 15 bytes, whatever the length of the
    // names.
    FillBytes(field, kNotedNameBytes, 0);
    // The cap matters in a noted-horse record, where the flag byte follows the field directly.
    CopyBytes(code, field, n < kNotedNameBytes ? n : kNotedNameBytes);
}

using NotedRecord = uint8_t* (*)(uint32_t);

// Takes the first free record and drops the name when there is none. Duplicates are not looked
// for, so a caller who wants a name once must ask IsHorseNoted first.
void NoteHorse(NotedRecord record, const char* name) {
    for (uint32_t i = 0; i < kChronicleNotedHorses; ++i) {
        uint8_t* r = record(i);
        if (r[kNotedFlagsOffset] & kNotedInUse) continue;
        EncodeNotedName(name, r);
        r[kNotedFlagsOffset] |= kNotedNameStored | kNotedInUse;
        return;
    }
}

int IsHorseNoted(NotedRecord record, const char* name) {
    uint8_t field[kNotedNameBytes];
    EncodeNotedName(name, field);
    for (uint32_t i = 0; i < kChronicleNotedHorses; ++i) {
        const uint8_t* r = record(i);
        // Only records in use count: an empty record would otherwise match a horse whose name
        // codes to nothing.
        if (!(r[kNotedFlagsOffset] & kNotedInUse)) continue;
        bool same = true;
        for (uint32_t b = 0; b < kNotedNameBytes && same; ++b) same = r[b] == field[b];
        if (same) return 1;
    }
    return 0;
}

// A result of 1 means that NoteHorse would drop the next name.
int AreNotedRecordsFull(NotedRecord record) {
    for (uint32_t i = 0; i < kChronicleNotedHorses; ++i) {
        if (!(record(i)[kNotedFlagsOffset] & kNotedInUse)) return 0;
    }
    return 1;
}

// Each run of kChronicleNotedHorses lines shares one bit: the first run gets mask 4, the second 8,
// and so on. Starting at bit 2 leaves the name-stored and in-use bits alone.
uint8_t ExtinctionMask(uint32_t line) { return static_cast<uint8_t>(4u << (line / kChronicleNotedHorses)); }

}  // namespace

// ---- The block ------------------------------------------------------------------------------------

void AllocChronicle() {
    // A second call keeps the present block and its contents.
    if (g_Chronicle != nullptr) return;
    if (!g_ChronicleMem.bAlloc(sizeof(ChronicleLog))) FatalOutOfMemory();
    g_ChronicleMem.SetInUse();
    g_Chronicle = g_ChronicleMem.GetPtr(0);
}

void FreeChronicle() {
    g_ChronicleMem.ClearInUse();
    g_ChronicleMem.Free();
    // Makes the later calls do nothing instead of reaching into freed memory.
    g_Chronicle = nullptr;
}

void LoadChronicle(const void* source) {
    if (!g_Chronicle || source == nullptr) return;
    // The source must hold kChronicleBytes bytes; its length is not passed and cannot be checked
    // here.
    CopyBytes(source, g_Chronicle, kChronicleBytes);
    // A save is a file like any other: every text must end inside its field before anyone
    // prints it. Texts we wrote ourselves always do, so this changes nothing they mean.
    for (uint32_t i = 0; i < kChronicleEntries; ++i) {
        // This is byte 68 of the entry, the last of the text field, so the info byte after it
        // stays as loaded.
        EntryRecord(i)[kEntryTextOffset + kEntryTextField - 1] = 0;
    }
    for (uint32_t owner = 0; owner < kChronicleOwnerMarks; ++owner) {
        OwnerMark(owner)[kMarkNameOffset + kChronicleOwnerNameBytes] = 0;
    }
}

void* StoreChronicle(void* destination) {
    if (g_Chronicle && destination) CopyBytes(g_Chronicle, destination, kChronicleBytes);
    // The destination comes back even when nothing was copied, so the result does not tell whether
    // a block was stored.
    return destination;
}

int IsChronicleAllocated() { return g_Chronicle != nullptr ? 1 : 0; }

void ClearChronicle() {
    if (!g_Chronicle) return;
    FillBytes(g_Chronicle, kChronicleBytes, 0);
    // Has to follow the fill, which sets the earnings record to zero as well. The holder's name
    // stays empty.
    SetEarningsRecord(kChronicleStartingEarningsRecord);
}

// ---- Entries ----------------------------------------------------------------------------------------

void AppendChronicleEntry(const char* text, uint32_t category) {
    if (!g_Chronicle || text == nullptr) return;
    uint32_t month = GetCalendarMonth();
    // Comes before the shift below, so that a rejected text does not cost the oldest entry. It
    // also guards StrCopy, which is given no size: a text that is too long is dropped, not cut.
    if (StrLen(text) > kChronicleTextBytes || month >= kMonths) return;
    uint32_t n = CountChronicleEntries();
    if (n == kChronicleEntries) {
        // A full chronicle forgets its oldest entry so the newest is always the last.
        CopyBytes(EntryRecord(1), EntryRecord(0), (kChronicleEntries - 1) * kChronicleEntryBytes);
        n = kChronicleEntries - 1;
    }
    uint8_t* record = EntryRecord(n);
    // Clears what the slot held before; after a shift it still has a copy of the entry now one
    // place earlier.
    FillBytes(record, kChronicleEntryBytes, 0);
    // Three digits of the year fit the ten low bits. Year 1234 in month 4 gives 234 | 0x1000 |
    // 0x4000 = 0x50EA.
    WriteU16(record, static_cast<uint16_t>((GetYearMod10000() % 1000) | (month << 10) | kDateWritten));
    StrCopy(reinterpret_cast<char*>(record + kEntryTextOffset), text);
    // Categories run from 0 to 7; higher bits are cut off so that they cannot disturb the in-use
    // bit.
    record[kEntryInfoOffset] = static_cast<uint8_t>((category & 0x07) | kEntryInUse);
}

uint32_t CountChronicleEntries() {
    if (!g_Chronicle) return 0;
    // Entries are packed from the front, so the first free index is also the count and the place
    // for the next entry. Freeing a record in the middle would hide the ones after it.
    for (uint32_t i = 0; i < kChronicleEntries; ++i) {
        if (!(EntryRecord(i)[kEntryInfoOffset] & kEntryInUse)) return i;
    }
    return kChronicleEntries;
}

const uint8_t* GetChronicleEntry(uint32_t index) {
    static const uint8_t kEmptyRecord[kChronicleEntryBytes] = {};
    if (!g_Chronicle) return kEmptyRecord;
    // An index out of range gives entry 0, so the pointer can be read without a null check. It
    // points into the live block: an append to a full chronicle changes what it shows, and
    // FreeChronicle ends its life.
    return EntryRecord(index < kChronicleEntries ? index : 0);
}

// Gives only the last three digits of the year, as AppendChronicleEntry stored them.
uint32_t ChronicleEntry::GetYear(const uint8_t* record) { return ReadU16(record) & 0x03FF; }
uint32_t ChronicleEntry::GetMonth(const uint8_t* record) {
    // Only a damaged save has a month of 12 or more; it reads as January so that no month table
    // is indexed past its end.
    uint32_t month = (ReadU16(record) >> 10) & 0x0F;
    return month < kMonths ? month : 0;
}
const char* ChronicleEntry::GetText(const uint8_t* record) {
    return reinterpret_cast<const char*>(record + kEntryTextOffset);
}
uint32_t ChronicleEntry::GetCategory(const uint8_t* record) { return record[kEntryInfoOffset] & 0x07; }
int ChronicleEntry::IsUsed(const uint8_t* record) {
    return (record[kEntryInfoOffset] & kEntryInUse) ? 1 : 0;
}

// ---- One-time flags ---------------------------------------------------------------------------------

int IsChronicleFlagSet(uint32_t flag) {
    // A flag number above 15 reads as not set, and SetChronicleFlag ignores it.
    if (!g_Chronicle || flag > 15) return 0;
    return (ReadU16(g_Chronicle + kChronicleFlagsOffset) >> flag) & 1;
}

void SetChronicleFlag(uint32_t flag) {
    if (!g_Chronicle || flag > 15) return;
    WriteU16(g_Chronicle + kChronicleFlagsOffset,
             static_cast<uint16_t>(ReadU16(g_Chronicle + kChronicleFlagsOffset) | (1u << flag)));
}

// ---- Owner marks ------------------------------------------------------------------------------------

int IsOwnerMilestoneNoted(uint32_t owner, uint32_t level) {
    // Levels 1 to 3 are bits 0 to 2, so level 3 shifts by two.
    if (!g_Chronicle || owner >= kChronicleOwnerMarks || level < 1 || level > 3) return 0;
    return (OwnerMark(owner)[kMarkFlagsOffset] >> (level - 1)) & 1;
}

// Each call raises the owner by one level, so it must be made once per milestone. The flag byte of
// an empty record goes 0x09, 0x0B, 0x0F, and further calls change nothing. The name is taken at
// the first call only; later ones ignore it.
void NoteOwnerMilestone(uint32_t owner, const char* ownerName) {
    if (!g_Chronicle || owner >= kChronicleOwnerMarks) return;
    uint8_t* mark = OwnerMark(owner);
    uint8_t& flags = mark[kMarkFlagsOffset];
    if (!(flags & kMarkRegistered)) {
        // A name too long for the record is kept cut rather than left out: an unregistered record
        // would take the first level again at every later mark and never reach the second.
        WriteU16(mark, static_cast<uint16_t>(owner));
        char* name = reinterpret_cast<char*>(mark + kMarkNameOffset);
        // Includes the byte after the name, the same one LoadChronicle sets to zero, so nothing of
        // an earlier name is left behind a shorter one.
        FillBytes(name, kChronicleOwnerNameBytes + 1, 0);
        StrCopyN(name, ownerName != nullptr ? ownerName : "", kChronicleOwnerNameBytes);
        flags |= kMarkRegistered | kMarkLevel1;
    } else if ((flags & kMarkLevel1) && !(flags & kMarkLevel2)) {
        flags |= kMarkLevel2;
    } else if ((flags & kMarkLevel2) && !(flags & kMarkLevel3)) {
        flags |= kMarkLevel3;
    }
}

void ClearOwnerMilestones(uint32_t owner) {
    if (!g_Chronicle || owner >= kChronicleOwnerMarks) return;
    uint8_t* mark = OwnerMark(owner);
    // With the registered bit gone, the next NoteOwnerMilestone starts again at level 1 and stores
    // the name it is given.
    FillBytes(mark, kOwnerMarkBytes, 0);
    // The fill left id 0, which is a valid owner number, so the no-owner id replaces it.
    WriteU16(mark, kNoOwner);
}

const char* GetOwnerMilestoneName(uint32_t owner) {
    if (!g_Chronicle || owner >= kChronicleOwnerMarks) return "";
    // Points into the block, so the text changes or goes away with the record.
    return reinterpret_cast<const char*>(OwnerMark(owner) + kMarkNameOffset);
}

// ---- Noted horses -----------------------------------------------------------------------------------

void NoteSireOfSiresName(const char* name) {
    if (g_Chronicle) NoteHorse(SireRecord, name);
}

int IsSireOfSiresNameNoted(const char* name) { return g_Chronicle ? IsHorseNoted(SireRecord, name) : 0; }

int AreSireOfSiresRecordsFull() { return g_Chronicle ? AreNotedRecordsFull(SireRecord) : 0; }

void NoteNotableBroodmareName(const char* name) {
    if (g_Chronicle) NoteHorse(MareRecord, name);
}

int IsNotableBroodmareNameNoted(const char* name) { return g_Chronicle ? IsHorseNoted(MareRecord, name) : 0; }

int AreNotableBroodmareRecordsFull() { return g_Chronicle ? AreNotedRecordsFull(MareRecord) : 0; }

int IsSireLineExtinctNoted(uint32_t line) {
    if (!g_Chronicle || line >= kChronicleSireLines) return 0;
    // The remainder picks the record and the quotient picks the bit. The record need not hold a
    // name: the marks only borrow spare bits of the flag byte.
    return (SireRecord(line % kChronicleNotedHorses)[kNotedFlagsOffset] & ExtinctionMask(line)) ? 1 : 0;
}

void NoteSireLineExtinct(uint32_t line) {
    if (!g_Chronicle || line >= kChronicleSireLines) return;
    // Or-ing the bit in keeps the name flags and the marks of the other lines that share this
    // record.
    SireRecord(line % kChronicleNotedHorses)[kNotedFlagsOffset] |= ExtinctionMask(line);
}

// ---- Earnings record --------------------------------------------------------------------------------

uint32_t GetEarningsRecord() { return g_Chronicle ? ReadU32(g_Chronicle + kChronicleEarningsOffset) : 0; }

// Stores the amount alone. The holder's name is a separate field, so a new record needs
// SetEarningsRecordHolderName too.
void SetEarningsRecord(uint32_t value) {
    if (g_Chronicle) WriteU32(g_Chronicle + kChronicleEarningsOffset, value);
}

const char* GetEarningsRecordHolderName() {
    // Fifteen code bytes may decode to two bytes each; the buffer takes them all.
    static char name[2 * kNotedNameBytes + 2];
    // Without a block the caller gets an empty string. The buffer is shared, so each call
    // overwrites the name returned before.
    name[0] = 0;
    if (!g_Chronicle) return name;
    // One byte more than the field, left at zero, ends a name that uses all 15 codes.
    uint8_t code[kNotedNameBytes + 1] = {};
    CopyBytes(g_Chronicle + kChronicleHolderNameOffset, code, kNotedNameBytes);
    DecodeKanaName(code, name, sizeof name);
    return name;
}

void SetEarningsRecordHolderName(const char* name) {
    // Cut to 15 code bytes like a noted name; a null name empties the field.
    if (g_Chronicle) EncodeNotedName(name, g_Chronicle + kChronicleHolderNameOffset);
}

// ---- Formatters -------------------------------------------------------------------------------------

void LogChronicle34000() { AppendMessage(34000, 0); }
void LogChronicle34001() { AppendMessage(34001, 0); }
void LogChronicle34002() { AppendMessage(34002, 0); }
void LogChronicle34003() { AppendMessage(34003, 0); }
// The message receives whole thousands: a count of 2000 is passed on as 2.
void LogChronicle34004() { AppendMessage(34004, 0, GetPlayerFinishCount(0) / 1000); }

void LogChronicle34005(const char* racecourse, const char* race, uint32_t odds) {
    AppendMessage(34005, 0, racecourse, race, odds);
}

void LogChronicle34006(const char* horse) { AppendMessage(34006, 1, horse); }
void LogChronicle34007(const char* horse) { AppendMessage(34007, 1, horse); }
void LogChronicle34008(const char* horse) { AppendMessage(34008, 1, horse); }
void LogChronicle34009(const char* horse) { AppendMessage(34009, 1, horse); }
void LogChronicle34010(const char* horse) { AppendMessage(34010, 1, horse); }
void LogChronicle34011(const char* horse) { AppendMessage(34011, 1, horse); }
void LogChronicle34012(const char* horse) { AppendMessage(34012, 1, horse); }
void LogChronicle34013(const char* horse) { AppendMessage(34013, 1, horse); }
void LogChronicle34014(const char* broodmare) { AppendMessage(34014, 1, broodmare); }

// Here and in LogChronicle34016 the caller chooses the category; the other formatters fix it. Only
// its low three bits are stored.
void LogChronicle34015(const char* ownerText, const char* horse, uint32_t category) {
    AppendMessage(34015, category, ownerText, horse);
}

void LogChronicle34016(const char* horse, const char* racecourse, int turf, uint32_t distance,
                       const char* timeText, uint32_t category) {
    char distanceText[kFormatBytes];
    // Formatted on its own because the message takes the distance as finished text: 1600 becomes
    // "1600ｍ".
    FormatString(distanceText, sizeof distanceText, "%dｍ", distance);
    AppendMessage(34016, category, horse, racecourse, turf ? "芝" : "ダ", distanceText, timeText);
}

void LogChronicle34017(const char* horse) { AppendMessage(34017, 0, horse); }
void LogChronicle34018(const char* clubAlias, const char* horse) { AppendMessage(34018, 0, clubAlias, horse); }
// The numbers go from 34018 straight to 34020; there is no formatter for 34019.
void LogChronicle34020(const char* ranch) { AppendMessage(34020, 0, ranch); }
void LogChronicle34021(const char* ranch) { AppendMessage(34021, 0, ranch); }
void LogChronicle34022(const char* ranch) { AppendMessage(34022, 0, ranch); }
void LogChronicle34023(const char* stallion) { AppendMessage(34023, 1, stallion); }
void LogChronicle34024(const char* horse) { AppendMessage(34024, 1, horse); }
void LogChronicle34025(const char* horse, const char* title) { AppendMessage(34025, 1, horse, title); }
void LogChronicle34026(const char* stallion) { AppendMessage(34026, 1, stallion); }
void LogChronicle34027(const char* jockey, uint32_t wins) { AppendMessage(34027, 3, jockey, wins); }
void LogChronicle34028(const char* stallion) { AppendMessage(34028, 3, stallion); }
void LogChronicle34029(const char* sireLine) { AppendMessage(34029, 3, sireLine); }
void LogChronicle34030() { AppendMessage(34030, 0); }
void LogChronicle34031() { AppendMessage(34031, 0); }
void LogChronicle34032() { AppendMessage(34032, 0); }
void LogChronicle34033() { AppendMessage(34033, 0); }
void LogChronicle34034() { AppendMessage(34034, 0); }
void LogChronicle34035(const char* clubAlias) { AppendMessage(34035, 0, clubAlias); }
void LogChronicle34036(const char* ownerName) { AppendMessage(34036, 0, ownerName); }
void LogChronicle34037(const char* ownerName) { AppendMessage(34037, 0, ownerName); }
void LogChronicle34038(const char* ownerName) { AppendMessage(34038, 0, ownerName); }

// The caller brings the price as finished text here, as for 34040 and 34042.
void LogChronicle34039(const char* youngHorse, const char* priceText) {
    AppendMessage(34039, 0, youngHorse, priceText);
}

void LogChronicle34040(const char* broodmare, const char* priceText) {
    AppendMessage(34040, 0, broodmare, priceText);
}

void LogChronicle34041(const char* youngHorse, uint32_t price, const char* sellerText) {
    char priceText[kFormatBytes];
    // Unlike its neighbours, this formatter gets the price as a number, so it is turned into text
    // before the message is built.
    FormatString(priceText, sizeof priceText, "%k", price);
    AppendMessage(34041, 0, youngHorse, priceText, sellerText);
}

void LogChronicle34042(const char* broodmare, const char* priceText, const char* ranch) {
    AppendMessage(34042, 0, broodmare, priceText, ranch);
}

// The compiler cannot tell swapped names apart, since both are plain strings: the town goes first
// here, while the ranch goes first in the two below.
void LogChronicle34043(const char* town, const char* ranch) { AppendMessage(34043, 0, town, ranch); }
void LogChronicle34044(const char* ranch, const char* facility) { AppendMessage(34044, 0, ranch, facility); }
void LogChronicle34045(const char* ranch, const char* facility) { AppendMessage(34045, 0, ranch, facility); }
