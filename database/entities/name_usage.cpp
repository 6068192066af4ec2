// The list of names in use: every name the tables hold, sorted by the byte sum of its code, and
// the names handed out since it was built.
#include <algorithm>
#include <cstdint>

#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/storage/kana_code.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/storage/stable_reservation_slots.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/strings.h"

namespace {

struct NameUsage {
    uint8_t* names = nullptr;       // kUsedNameCapacity entries of 19 bytes
    uint32_t* keys = nullptr;       // sum << 16 | entry number, sorted after the build
    uint8_t* reserved = nullptr;    // kReservedNameCapacity entries of 19 bytes
    uint32_t* reservedKeys = nullptr;
    void* keyBlocks[2] = {};        // the blocks the two key arrays lie in
    uint32_t count = 0;
    uint32_t reservedCount = 0;
};

NameUsage g_Usage;

// The reserved names chained by code sum, so that a look-up reads only the names of its sum: the
// latest reserved name of each sum, and for each name the one reserved before it with that sum, as
// entry number + 1 (0 ends a chain). AddReservedName links a name in; the heads are cleared from
// the reserved keys when the lists are freed (the only place the reserved list empties).
static_assert(kReservedNameCapacity < 0xFFFF, "a reserved entry number + 1 fits a link");
uint16_t g_ReservedHead[0x10000];
uint16_t g_ReservedNext[kReservedNameCapacity];

uint32_t CodeSum(const uint8_t* code) {
    uint32_t sum = 0;
    for (const uint8_t* p = code; *p != 0; ++p) sum += *p;
    return sum & 0xFFFF;
}

void AddNameIfAny(const char* text) {
    if (text != nullptr && text[0] != 0) AddUsedName(text);
}

// A key array from the work sub-heap: the sub-heap does not pad, and the list may be built while a
// caller holds a block of any size there (a list's ids), so the block is taken 3 bytes longer and the
// array starts at its first 4-byte boundary.
uint32_t* AllocKeys(uint32_t count, void** block) {
    *block = g_WorkHeap.Alloc(count * 4 + 3);
    if (*block == nullptr) return nullptr;
    const uintptr_t at = (reinterpret_cast<uintptr_t>(*block) + 3) & ~static_cast<uintptr_t>(3);
    return reinterpret_cast<uint32_t*>(at);
}

}  // namespace

uint32_t NameChecksumKey(const uint8_t* code, uint32_t n) { return CodeSum(code) << 16 | (n & 0xFFFF); }

void FreeNameUsage() {
    for (uint32_t i = 0; i < g_Usage.reservedCount; ++i) g_ReservedHead[g_Usage.reservedKeys[i] >> 16] = 0;
    void* parts[] = {g_Usage.names, g_Usage.keyBlocks[0], g_Usage.reserved, g_Usage.keyBlocks[1]};
    for (void* p : parts) {
        if (p != nullptr) g_WorkHeap.Free(p);
    }
    g_Usage = NameUsage{};
}

int BuildNameUsage(int narrow) {
    FreeNameUsage();
    if (g_WorkHeap.GetData() == nullptr) return 0;
    g_Usage.keys = AllocKeys(kUsedNameCapacity, &g_Usage.keyBlocks[0]);
    g_Usage.reservedKeys = AllocKeys(kReservedNameCapacity, &g_Usage.keyBlocks[1]);
    g_Usage.names = static_cast<uint8_t*>(g_WorkHeap.Alloc(kUsedNameCapacity * kUsedNameEntryBytes));
    g_Usage.reserved = static_cast<uint8_t*>(g_WorkHeap.Alloc(kReservedNameCapacity * kUsedNameEntryBytes));
    if (!g_Usage.names || !g_Usage.keys || !g_Usage.reserved || !g_Usage.reservedKeys) {
        FreeNameUsage();
        return 0;
    }

    // Tables that the start-up has not taken yet hold no names.
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        if (!(id < kRacehorseLightFirst ? g_RacehorseTable : g_RacehorseTable2).IsAllocated()) continue;
        if (IsRacehorseSlotFree(id)) continue;
        AddUsedName(GetHorseName(id, 0));
        if (id >= kRacehorseLightFirst) AddNameIfAny(GetHorseDamName(id));
    }
    if (g_RegistryTable.IsAllocated()) {
        for (uint32_t id = 0; id < kRegistryNone; ++id) {
            if (!IsRegistrySlotFree(id)) AddUsedName(GetRegistryNameForm(id, 0));
        }
    }
    if (g_SireLineTable.IsAllocated()) {
        for (uint32_t line = 0; line < kSireLineNone; ++line) {
            if (!IsSireLineFree(line)) AddUsedName(GetSireLineName(line));
        }
    }
    if (!narrow && g_StallionTable.IsAllocated()) {
        for (uint32_t id = 0; id < kStallionNone; ++id) {
            if (IsStallionSlotFree(id)) continue;
            for (uint32_t i = 0; i < 4; ++i) AddNameIfAny(GetStallionNotableProgenyName(id, i, 0));
        }
    }
    if (g_SireLineTreeGrid.IsAllocated()) {
        for (uint32_t c = 0; c < kSireTreeCharts; ++c) {
            for (uint32_t r = 0; r < kSireTreeRows; ++r) {
                for (uint32_t col = 0; col < kSireTreeColumns; ++col) {
                    if (GetSireTreeCellChecked(c, r, col)[0] != 0) AddUsedName(GetSireTreeCellName(c, r, col));
                }
            }
        }
    }
    if (!narrow && g_JapanRecordDataMem.GetData() != nullptr) {
        for (uint32_t i = 0; i < 275; ++i) AddNameIfAny(GetRecordHolderName(i));
    }
    if (g_HallOfHonourTable.IsAllocated()) {
        for (uint32_t i = 0; i < 30; ++i) {
            if (IsHonourSlotUsed(i)) AddUsedName(GetHonourHorseName(i));
        }
    }
    for (uint32_t i = 0; i < kStableReservations; ++i) {
        uint32_t word = GetReservationNameAt(i);
        if (!IsWordIdValid(word)) continue;
        char text[40];
        GetWordText(word, text, 0, sizeof text);
        AddUsedName(text);
    }

    static_assert(kUsedNameCapacity <= 0x10000, "an entry number fits below the sum");
    // Every key holds its entry number below the sum (the capacity is below 65,536), so no two
    // keys are equal and any sort gives the one ascending order; the window is answered once after.
    std::sort(g_Usage.keys, g_Usage.keys + g_Usage.count);
    g_App.PumpMessages();
    return 1;
}

void AddUsedName(const char* text) {
    if (g_Usage.names == nullptr || g_Usage.count >= kUsedNameCapacity) return;
    uint8_t* entry = g_Usage.names + g_Usage.count * kUsedNameEntryBytes;
    EncodeKanaName(text, entry, kUsedNameEntryBytes);
    g_Usage.keys[g_Usage.count] = NameChecksumKey(entry, g_Usage.count);
    ++g_Usage.count;
}

uint32_t AddReservedName(const char* text) {
    // The reserved list has room for 5,000 names between a build and a free; past that a name is
    // not written beyond the buffer.
    if (g_Usage.reserved == nullptr || g_Usage.reservedCount >= kReservedNameCapacity) return g_Usage.reservedCount;
    uint8_t* entry = g_Usage.reserved + g_Usage.reservedCount * kUsedNameEntryBytes;
    EncodeKanaName(text, entry, kUsedNameEntryBytes);
    const uint32_t sum = CodeSum(entry);
    g_Usage.reservedKeys[g_Usage.reservedCount] = sum << 16;
    g_ReservedNext[g_Usage.reservedCount] = g_ReservedHead[sum];
    g_ReservedHead[sum] = static_cast<uint16_t>(g_Usage.reservedCount + 1);
    return ++g_Usage.reservedCount;
}

int IsNameInUse(const char* text) {
    if (g_Usage.names == nullptr) return 0;
    uint8_t code[kUsedNameEntryBytes];
    EncodeKanaName(text, code, sizeof code);
    const uint32_t sum = CodeSum(code);
    const char* wanted = reinterpret_cast<const char*>(code);

    // The keys are sorted by sum: start at the first key of this sum, stop at the first larger one.
    const uint32_t* first = std::lower_bound(g_Usage.keys, g_Usage.keys + g_Usage.count, sum << 16);
    for (const uint32_t* k = first; k != g_Usage.keys + g_Usage.count && (*k >> 16) == sum; ++k) {
        const uint8_t* entry = g_Usage.names + (*k & 0xFFFF) * kUsedNameEntryBytes;
        if (StrCompare(reinterpret_cast<const char*>(entry), wanted) == 0) return 1;
    }
    // A chain only goes back to earlier entries: a link that does not, or one past the list (left
    // by lists the heap dropped without a free), ends the walk.
    uint32_t below = g_Usage.reservedCount;
    for (uint32_t link = g_ReservedHead[sum]; link != 0 && link <= below; link = g_ReservedNext[link - 1]) {
        const uint8_t* entry = g_Usage.reserved + (link - 1) * kUsedNameEntryBytes;
        if (StrCompare(reinterpret_cast<const char*>(entry), wanted) == 0) return 1;
        below = link - 1;
    }
    return 0;
}

int IsNameUsageBuilt() { return g_Usage.names != nullptr ? 1 : 0; }

int IsYoungHorseNameTaken(const char* text, uint32_t youngHorse) {
    if (FindYoungHorseGivenName(text, youngHorse) < kYoungHorseNone) return 1;
    if (!IsNameInUse(text)) return 0;
    // A reservation made for this horse earlier (its name is in the list since) is the horse's own.
    char own[kUsedNameEntryBytes * 2];
    GetWordText(GetReservationName(youngHorse), own, 0, sizeof own);
    return own[0] != 0 && StrCompare(own, text) == 0 ? 0 : 1;
}

int IsNameAvailable(const char* text, uint32_t limit) {
    return StrLen(text) <= limit && !IsNameInUse(text) ? 1 : 0;
}

int IsNamePairShort(const uint16_t* pair) {
    char text[2 * kPairCodeBytes];
    GetNamePairText(pair, text, 1, sizeof text);
    return StrLen(text) < 19 ? 1 : 0;
}

uint32_t GetUsedNameCount() { return g_Usage.count; }
uint32_t GetReservedNameCount() { return g_Usage.reservedCount; }
