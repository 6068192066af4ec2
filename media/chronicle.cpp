// The chronicle block and the operations the game database writes through: entries, one-time
// flags, owner marks, the earnings record and the milestone formatters.
#include "media/chronicle.h"

#include "database/calendar.h"
#include "database/game_state.h"
#include "database/record_bytes.h"
#include "framework/memory.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "game/fatal.h"
#include "media/message_text.h"

namespace {

// Keeps a history book in one heap block of fixed layout, addressed by byte offsets from
// g_Chronicle. AllocChronicle must run before anything is stored; without a block the writers do
// nothing. LoadChronicle and StoreChronicle move the block whole, so a changed offset or size also
// changes the stored data. The formatters build a message text and pass it to
// AppendChronicleEntry, which stamps the date and places it after the last entry.
HeapBlock g_ChronicleMem;
uint8_t* g_Chronicle = nullptr;

// Layout of the block.
constexpr uint32_t kOwnerMarksOffset = 56000;
constexpr uint32_t kOwnerMarkBytes = 20;
// The 800 entries of 70 bytes end at 56000, where the marks begin; 48 marks of 20 bytes reach
// 56960, below this offset.
constexpr uint32_t kEarningsRecordOffset = 57600;
constexpr uint32_t kFlagsOffset = 57624;
constexpr uint32_t kStartingEarningsRecord = 102400;

// An entry: the date word, the text, then the category and in-use byte.
constexpr uint32_t kEntryTextOffset = 2;
// The date takes 2 bytes and the text up to 66 plus its terminator, so this is byte 2 + 67 = 69,
// the last of the 70.
constexpr uint32_t kEntryInfoOffset = 69;
constexpr uint8_t kEntryInUse = 0x08;
constexpr uint16_t kDateWritten = 0x4000;

// An owner's mark record: the owner id, the name, then the marks byte.
constexpr uint32_t kMarkNameOffset = 2;
constexpr uint32_t kMarkNameBytes = 16;
// The id takes bytes 0-1 and the name with its terminator 2-18, so the marks byte is the last of
// the 20.
constexpr uint32_t kMarkFlagsOffset = 19;
constexpr uint8_t kMarkRegistered = 0x08;
constexpr uint16_t kNoOwner = 238;

uint8_t* EntryRecord(uint32_t index) { return g_Chronicle + index * kChronicleEntryBytes; }
uint8_t* OwnerMark(uint32_t owner) { return g_Chronicle + kOwnerMarksOffset + owner * kOwnerMarkBytes; }

// The formatted text of one message; texts too long for an entry are dropped by the append.
void AppendMessage(uint32_t message, uint32_t category) {
    char text[256];
    FormatString(text, sizeof text, GetMessageText(message));
    AppendChronicleEntry(text, category);
}

void AppendMessageWithText(uint32_t message, const char* value, uint32_t category) {
    char text[256];
    FormatString(text, sizeof text, GetMessageText(message), value);
    AppendChronicleEntry(text, category);
}

}  // namespace

// ---- The block ------------------------------------------------------------------------------------

void AllocChronicle() {
    if (g_Chronicle != nullptr) return;
    if (!g_ChronicleMem.bAlloc(kChronicleBytes)) FatalOutOfMemory();
    g_ChronicleMem.SetInUse();
    g_Chronicle = g_ChronicleMem.GetPtr(0);
}

void FreeChronicle() {
    g_ChronicleMem.ClearInUse();
    g_ChronicleMem.Free();
    g_Chronicle = nullptr;
}

void LoadChronicle(const void* source) {
    if (g_Chronicle) CopyBytes(source, g_Chronicle, kChronicleBytes);
}

void* StoreChronicle(void* destination) {
    if (g_Chronicle) CopyBytes(g_Chronicle, destination, kChronicleBytes);
    return destination;
}

void ResetChronicle() {
    if (!g_Chronicle) return;
    FillBytes(g_Chronicle, kChronicleBytes, 0);
    // Must follow the fill, which would otherwise wipe the starting record to 0.
    SetEarningsRecord(kStartingEarningsRecord);
}

// ---- Entries ----------------------------------------------------------------------------------------

void AppendChronicleEntry(const char* text, uint32_t category) {
    if (!g_Chronicle || text == nullptr) return;
    uint32_t month = GetCalendarMonth();
    // The tests come before anything moves, so a rejected text never costs a full chronicle its
    // oldest entry. Months run from 0 to 11.
    if (StrLen(text) > kChronicleTextBytes || month >= 12) return;
    uint32_t n = CountChronicleEntries();
    if (n == kChronicleEntries) {
        // A full chronicle forgets its oldest entry so the newest is always the last.
        CopyBytes(EntryRecord(1), EntryRecord(0), (kChronicleEntries - 1) * kChronicleEntryBytes);
        n = kChronicleEntries - 1;
    }
    uint8_t* record = EntryRecord(n);
    FillBytes(record, kChronicleEntryBytes, 0);
    // The year is in bits 0-9, the month in 10-13 and the written mark in 14: year 2025 and month
    // 3 give 25 + 3072 + 16384 = 0x4C19.
    WriteU16(record, static_cast<uint16_t>((GetYearMod10000() % 1000) | (month << 10) | kDateWritten));
    StrCopy(reinterpret_cast<char*>(record + kEntryTextOffset), text);
    // The category is cut to three bits so it cannot reach the in-use bit: 9 would be stored as 1.
    record[kEntryInfoOffset] = static_cast<uint8_t>((category & 0x07) | kEntryInUse);
}

uint32_t CountChronicleEntries() {
    if (!g_Chronicle) return 0;
    for (uint32_t i = 0; i < kChronicleEntries; ++i) {
        // Entries fill the block from 0 without gaps, so the first record not in use gives both
        // the count and the place for the next entry.
        if (!(EntryRecord(i)[kEntryInfoOffset] & kEntryInUse)) return i;
    }
    return kChronicleEntries;
}

const uint8_t* GetChronicleEntry(uint32_t index) {
    return EntryRecord(index < kChronicleEntries ? index : 0);
}

uint32_t ChronicleEntry::GetYear(const uint8_t* record) { return ReadU16(record) & 0x03FF; }
uint32_t ChronicleEntry::GetMonth(const uint8_t* record) { return (ReadU16(record) >> 10) & 0x0F; }
const char* ChronicleEntry::GetText(const uint8_t* record) {
    return reinterpret_cast<const char*>(record + kEntryTextOffset);
}
uint32_t ChronicleEntry::GetCategory(const uint8_t* record) { return record[kEntryInfoOffset] & 0x07; }
int ChronicleEntry::IsUsed(const uint8_t* record) {
    return (record[kEntryInfoOffset] & kEntryInUse) ? 1 : 0;
}

// ---- One-time flags ---------------------------------------------------------------------------------

int IsChronicleFlagSet(uint32_t flag) {
    if (!g_Chronicle || flag > 15) return 0;
    return (ReadU16(g_Chronicle + kFlagsOffset) >> flag) & 1;
}

// Nothing here clears a single flag; ResetChronicle clears them all together.
void SetChronicleFlag(uint32_t flag) {
    if (!g_Chronicle || flag > 15) return;
    WriteU16(g_Chronicle + kFlagsOffset,
             static_cast<uint16_t>(ReadU16(g_Chronicle + kFlagsOffset) | (1u << flag)));
}

// ---- Owner marks ------------------------------------------------------------------------------------

int IsOwnerMilestoneNoted(uint32_t owner, uint32_t level) {
    if (!g_Chronicle || owner >= kChronicleOwnerMarks || level < 1 || level > 3) return 0;
    return (OwnerMark(owner)[kMarkFlagsOffset] >> (level - 1)) & 1;
}

// Each call moves one step: the marks byte goes 0x09, 0x0B, 0x0F, and a fourth call changes
// nothing. With a null or overlong name an empty record gets 0x01 and stays there, because later
// calls take the same first branch until a name fits.
void NoteOwnerMilestone(uint32_t owner, const char* ownerName) {
    if (!g_Chronicle || owner >= kChronicleOwnerMarks) return;
    uint8_t* mark = OwnerMark(owner);
    uint8_t& flags = mark[kMarkFlagsOffset];
    if (!(flags & kMarkRegistered)) {
        WriteU16(mark, static_cast<uint16_t>(owner));
        if (ownerName != nullptr && StrLen(ownerName) <= kMarkNameBytes) {
            // Clears 17 bytes, offsets 2-18, and so stops just before the marks byte that flags
            // refers to.
            FillBytes(mark + kMarkNameOffset, kMarkNameBytes + 1, 0);
            StrCopy(reinterpret_cast<char*>(mark + kMarkNameOffset), ownerName);
            flags |= kMarkRegistered;
        }
        flags |= 0x01;
    } else if ((flags & 0x01) && !(flags & 0x02)) {
        flags |= 0x02;
    } else if ((flags & 0x02) && !(flags & 0x04)) {
        flags |= 0x04;
    }
}

void ClearOwnerMilestones(uint32_t owner) {
    if (!g_Chronicle || owner >= kChronicleOwnerMarks) return;
    uint8_t* mark = OwnerMark(owner);
    FillBytes(mark, kOwnerMarkBytes, 0);
    // Written after the fill, because a zero id would read as owner 0.
    WriteU16(mark, kNoOwner);
}

// ---- Earnings record --------------------------------------------------------------------------------

uint32_t GetEarningsRecord() { return g_Chronicle ? ReadU32(g_Chronicle + kEarningsRecordOffset) : 0; }

void SetEarningsRecord(uint32_t value) {
    if (g_Chronicle) WriteU32(g_Chronicle + kEarningsRecordOffset, value);
}

// ---- Formatters -------------------------------------------------------------------------------------

void LogChronicle34003() { AppendMessage(34003, 0); }

void LogChronicle34004() {
    char text[256];
    FormatString(text, sizeof text, GetMessageText(34004), GetPlayerFinishCount(0) / 1000);
    AppendChronicleEntry(text, 0);
}

void LogChronicle34030() { AppendMessage(34030, 0); }
void LogChronicle34031() { AppendMessage(34031, 0); }
void LogChronicle34032() { AppendMessage(34032, 0); }
void LogChronicle34033() { AppendMessage(34033, 0); }
void LogChronicle34034() { AppendMessage(34034, 0); }
// The name counts toward the 66-byte limit, so a long one can make the whole entry drop out.
void LogChronicle34036(const char* ownerName) { AppendMessageWithText(34036, ownerName, 0); }
void LogChronicle34037(const char* ownerName) { AppendMessageWithText(34037, ownerName, 0); }
void LogChronicle34038(const char* ownerName) { AppendMessageWithText(34038, ownerName, 0); }
