// The chronicle's reads of the game's tables: the tables' own accessors and find queries.
#include "database/rules/chronicle_sources.h"

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/storage/kana_code.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"

namespace chronicle_sources {

namespace {

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The chronicle is also reset where the tables were never taken (tools, tests of other parts):
// a table that is not there holds nothing.
bool Has(const TableModule& table) { return table.IsAllocated(); }

bool HasRanches() { return Has(g_RanchTable) && Has(g_RanchTable2); }

uint32_t EmptyList(uint16_t* list, uint32_t none) {
    list[0] = static_cast<uint16_t>(none);
    return 0;
}

}  // namespace



const char* OwnerName(uint32_t owner) { return Has(g_OwnerTable) ? TextOrEmpty(GetOwnerName(owner)) : ""; }
const char* HorseName(uint32_t racehorse) { return TextOrEmpty(GetHorseName(racehorse, 0)); }
const char* StallionName(uint32_t stallion) { return TextOrEmpty(GetStallionName(stallion)); }
const char* StallionRegistryName(uint32_t stallion) { return TextOrEmpty(GetStallionNameForm(stallion, 0)); }
const char* BroodmareRegistryName(uint32_t broodmare) {
    return TextOrEmpty(GetBroodmareNameForm(broodmare, 0));
}
const char* SireLineName(uint32_t line) { return TextOrEmpty(GetSireLineName(line)); }
int IsSireLineFree(uint32_t line) { return Has(g_SireLineTable) ? ::IsSireLineFree(line) : 1; }

// The census reads the find queries with flag word 0: for stallions those not retired, for
// racehorses every group with the detailed horses only while racing, every young horse in use.
// The stallion and young-horse queries also read the area of the ranch where each one stands. A
// table that is not there gives the empty list.
uint32_t FindStallions(uint16_t* list) {
    if (!Has(g_StallionTable) || !HasRanches()) return EmptyList(list, kStallionNone);
    return ::FindStallionsNoFilter(0, list);
}

uint32_t FindRacingHorses(uint16_t* list) {
    if (!Has(g_RacehorseTable) || !Has(g_RacehorseTable2)) return EmptyList(list, kRacehorseNone);
    return ::FindRacehorsesNoFilter(0, list);
}

uint32_t FindYoungHorses(uint16_t* list) {
    if (!Has(g_YoungHorseTable) || !HasRanches()) return EmptyList(list, kYoungHorseNone);
    return ::FindYoungHorsesNoFilter(0, list);
}

uint32_t FindStallionsOfRanch(uint32_t ranch, uint16_t* list) {
    if (!Has(g_StallionTable) || !HasRanches()) return EmptyList(list, kStallionNone);
    return ::FindStallionsOfRanchNoFilter(0, list, ranch);
}

int IsStallionRetired(uint32_t stallion) { return ::IsStallionRetired(stallion); }

}  // namespace chronicle_sources
