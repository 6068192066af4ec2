// The chronicle's reads of the game's tables. Most are the tables' own accessors; the ones whose
// find query is not in the program yet are stand-ins marked PENDING, each doing what the query
// does for the chronicle's one use of it.
#include "media/chronicle_sources.h"

#include "database/broodmare.h"
#include "database/kana_code.h"
#include "database/owner.h"
#include "database/racehorse.h"
#include "database/sire_line.h"
#include "database/stallion.h"
#include "database/table_module.h"
#include "database/young_horse.h"

namespace chronicle_sources {

namespace {

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The chronicle is also reset where the tables were never taken (tools, tests of other parts):
// a table that is not there holds nothing.
bool Has(const TableModule& table) { return table.IsAllocated(); }

}  // namespace

uint32_t EncodeName(const char* text, uint8_t* code, uint32_t capacity) {
    return EncodeKanaName(TextOrEmpty(text), code, capacity);
}

uint32_t DecodeName(const uint8_t* code, char* text, uint32_t capacity) {
    return DecodeKanaName(code, text, capacity);
}

const char* OwnerName(uint32_t owner) { return Has(g_OwnerTable) ? TextOrEmpty(GetOwnerName(owner)) : ""; }
const char* HorseName(uint32_t racehorse) { return TextOrEmpty(GetHorseName(racehorse, 0)); }
const char* StallionName(uint32_t stallion) { return TextOrEmpty(GetStallionName(stallion)); }
const char* StallionRegistryName(uint32_t stallion) { return TextOrEmpty(GetStallionNameForm(stallion, 0)); }
const char* BroodmareRegistryName(uint32_t broodmare) {
    return TextOrEmpty(GetBroodmareNameForm(broodmare, 0));
}
const char* SireLineName(uint32_t line) { return TextOrEmpty(GetSireLineName(line)); }
int IsSireLineFree(uint32_t line) { return Has(g_SireLineTable) ? ::IsSireLineFree(line) : 1; }

// PENDING: FindStallions (find queries) with flag word 0 — the stallions in use that are not
// retired (bit 23 would add those), in id order.
uint32_t FindStallions(uint16_t* list) {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kStallionNone && Has(g_StallionTable); ++id) {
        if (!IsStallionSlotFree(id) && !::IsStallionRetired(id)) list[n++] = static_cast<uint16_t>(id);
    }
    list[n] = static_cast<uint16_t>(kStallionNone);
    return n;
}

// PENDING: FindRacehorses (find queries) with flag word 0 — every group, the detailed horses only
// while racing (bit 13 would add retiring and retired ones). The census reads no light ids, so
// the light records are not walked.
uint32_t FindRacingHorses(uint16_t* list) {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kRacehorseLightFirst && Has(g_RacehorseTable); ++id) {
        if (!IsRacehorseSlotFree(id) && IsHorseRacing(id)) list[n++] = static_cast<uint16_t>(id);
    }
    list[n] = static_cast<uint16_t>(kRacehorseNone);
    return n;
}

// PENDING: FindYoungHorses (find queries) with flag word 0 — every young-horse slot in use.
uint32_t FindYoungHorses(uint16_t* list) {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kYoungHorseNone && Has(g_YoungHorseTable); ++id) {
        if (!IsYoungHorseSlotFree(id)) list[n++] = static_cast<uint16_t>(id);
    }
    list[n] = static_cast<uint16_t>(kYoungHorseNone);
    return n;
}

// PENDING: FindStallionsOfRanchNoFilter (find queries) with flag word 0 — as FindStallions,
// limited to the stallions standing at the ranch.
uint32_t FindStallionsOfRanch(uint32_t ranch, uint16_t* list) {
    uint32_t n = 0;
    for (uint32_t id = 0; id < kStallionNone && Has(g_StallionTable); ++id) {
        if (!IsStallionSlotFree(id) && !::IsStallionRetired(id) && GetStallionRanch(id) == ranch) {
            list[n++] = static_cast<uint16_t>(id);
        }
    }
    list[n] = static_cast<uint16_t>(kStallionNone);
    return n;
}

int IsStallionRetired(uint32_t stallion) { return ::IsStallionRetired(stallion); }
uint32_t StallionLine(uint32_t stallion) { return GetStallionLine(stallion); }
uint32_t StallionRegistryId(uint32_t stallion) { return GetStallionRegistryId(stallion); }
uint32_t StallionSireRegistryId(uint32_t stallion) { return GetStallionSireRegistryId(stallion); }
uint32_t HorseSex(uint32_t racehorse) { return GetHorseSex(racehorse); }
uint32_t HorseSireLine(uint32_t racehorse) { return GetHorseSireLine(racehorse); }
uint32_t YoungHorseSex(uint32_t youngHorse) { return GetYoungHorseSex(youngHorse); }

// PENDING: GetYoungHorseSireLine (young-horse table) — the line of the sire's registry entry,
// reached through the sire standing at stud; no sire is no line.
uint32_t YoungHorseSireLine(uint32_t youngHorse) {
    uint32_t sire = GetYoungHorseSire(youngHorse);
    return sire < kStallionNone ? GetStallionLine(sire) : kSireLineNone;
}

}  // namespace chronicle_sources
