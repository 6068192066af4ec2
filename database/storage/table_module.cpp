// The table-module template's block operations and accessor rules, the module order and the
// block operations of every module under its program name.
#include "database/storage/table_module.h"

#include "database/storage/chronicle.h"
#include "database/storage/fatal.h"
#include "database/storage/static_objects.h"
#include "framework/numbers.h"
#include "framework/strings.h"

// Keeps each table in one heap block and gives access to the fields, array elements and texts
// inside its records. Alloc takes the block and remembers its address in data_, Load and Save copy
// the block whole, and Free forgets the address, so Alloc must come before a Load that is to have
// an effect. A split entity is spread over a detailed and a light module, and SplitTable picks the
// one that holds an id. The module order lists what ReleaseTableModules frees, and the macro at
// the end gives each module its own set of plain functions.
const char g_EmptyText[1] = {0};

// lastIndex_ is the highest index with a slot behind it. With a spare slot that is count itself,
// one past the real records: 58 for the 58 owners. Without one it is count - 1: 24999 for the
// 25000 created names. A table without a spare therefore needs a count of at least 1, or the
// subtraction wraps round.
TableModule::TableModule(const char* name, uint32_t count, uint32_t recordBytes, bool hasSpare)
    : name_(name), count_(count), recordBytes_(recordBytes), lastIndex_(hasSpare ? count : count - 1) {}

// A second call returns the block already held, with its contents untouched, so callers need not
// ask first whether the table exists. The lines after the failure test count on FatalOutOfMemory
// not coming back, since they use the new block at once.
uint8_t* TableModule::Alloc() {
    if (data_ != nullptr) return data_;
    if (!block_.bAlloc(BlockBytes())) FatalOutOfMemory();
    data_ = block_.GetPtr(0);
    block_.SetInUse();
    return data_;
}

void TableModule::Free() {
    block_.ClearInUse();
    block_.Free();
    // Alloc, Load and Save all go by data_; left set, it would make Alloc hand out the freed block
    // and the other two copy into or out of it.
    data_ = nullptr;
}

// The source must hold the full BlockBytes(), as no length is passed in to check against. The
// bytes are replaced in place, so record addresses handed out earlier stay good and show the new
// contents.
void TableModule::Load(const void* source) {
    if (data_ == nullptr) return;
    // CopyBytes takes the source first and the destination second, the reverse of memcpy.
    CopyBytes(source, data_, BlockBytes());
}

// Returns the destination in either case, so the result does not tell whether anything was copied:
// with no table held, the buffer keeps what it had.
void* TableModule::Save(void* destination) const {
    if (data_ != nullptr) CopyBytes(data_, destination, BlockBytes());
    return destination;
}

// Reads one element of an array inside a record by moving a copy of the field's description: with
// offset 10 and stride 2, element 3 is read at 10 + 3 * 2 = 16. An index outside the array gives
// the field's badDefault; the id is left to Get.
uint32_t TableModule::GetAt(uint32_t id, const Field& f, uint32_t index, uint32_t length,
                            uint16_t stride) const {
    if (index >= length) return f.badDefault;
    Field element = f;
    // The sum is cut to 16 bits, so an element must start below byte 65536 of its record; the
    // longest record, in the hall of honour, has 7612 bytes.
    element.offset = static_cast<uint16_t>(f.offset + index * stride);
    return Get(id, element);
}

// Finds the element as GetAt does. False for an index outside the array, with nothing written;
// otherwise the answer is that of Set.
bool TableModule::SetAt(uint32_t id, const Field& f, uint32_t index, uint32_t length,
                        uint16_t stride, uint32_t value) {
    if (index >= length) return false;
    Field element = f;
    element.offset = static_cast<uint16_t>(f.offset + index * stride);
    return Set(id, element, value);
}

// The result points into the table's block, not at a copy: it is good until Free, and SetText or
// Load changes the text under it. Without emptyForBadId a bad id goes on to Record, which then
// decides whose bytes are returned.
const char* TableModule::GetText(uint32_t id, uint16_t offset, bool emptyForBadId) const {
    if (!IsValidId(id) && emptyForBadId) return g_EmptyText;
    return reinterpret_cast<const char*>(Record(id) + offset);
}

bool TableModule::SetText(uint32_t id, uint16_t offset, uint32_t maxBytes, const char* text) {
    // The order matters: the null test must come before StrLen. A text that is too long is refused
    // whole, not cut: with maxBytes 8, a text of 8 bytes is stored and one of 9 leaves the old
    // text in place.
    if (!IsValidId(id) || text == nullptr || StrLen(text) > maxBytes) return false;
    StrCopyN(reinterpret_cast<char*>(Record(id) + offset), text, maxBytes);
    return true;
}

// ---- Split entities ------------------------------------------------------------------------------

uint32_t SplitTable::Add(uint32_t id, const Field& d, const Field* l, uint32_t amount,
                         uint32_t cap) const {
    switch (Which(id)) {
        case Part::Detailed: return detailed.Add(id, d, amount, cap);
        // A null l means that the light records have no such field; the caller then gets the
        // detailed field's badDefault, just as for a bad id. The light module numbers its records
        // on its own, hence LightIndex.
        case Part::Light: return l ? light.Add(LightIndex(id), *l, amount, cap) : d.badDefault;
        case Part::Bad: break;
    }
    return d.badDefault;
}

// Chooses the module as Add does, with a lower limit in place of the upper one.
uint32_t SplitTable::Reduce(uint32_t id, const Field& d, const Field* l, uint32_t amount,
                            uint32_t floor) const {
    switch (Which(id)) {
        case Part::Detailed: return detailed.Reduce(id, d, amount, floor);
        case Part::Light: return l ? light.Reduce(LightIndex(id), *l, amount, floor) : d.badDefault;
        case Part::Bad: break;
    }
    return d.badDefault;
}

// ---- Module order --------------------------------------------------------------------------------

namespace {

// The rows stand in the order in which the tables are freed. A module missing here would not be
// freed by ReleaseTableModules. The null entry holds the place of the name dictionary, which has
// no TableModule.
const TableModuleInfo kModuleOrder[] = {
    {"AbilityTable", &g_AbilityTable},
    {"RacehorseTable", &g_RacehorseTable},
    {"RacehorseTable2", &g_RacehorseTable2},
    {"StallionTable", &g_StallionTable},
    {"BroodmareTable", &g_BroodmareTable},
    {"YoungHorseTable", &g_YoungHorseTable},
    {"RegistryTable", &g_RegistryTable},
    {"PedigreeProfileTable", &g_PedigreeProfileTable},
    {"SireLineTable", &g_SireLineTable},
    {"GreyChampionTable", &g_GreyChampionTable},
    {"HallOfHonourTable", &g_HallOfHonourTable},
    {"OwnerHorseTemplateTable", &g_OwnerHorseTemplateTable},
    {"HorseExtraSlots", &g_HorseExtraSlots},
    {"YoungHorseNotes", &g_YoungHorseNotes},
    {"SireLineTreeGrid", &g_SireLineTreeGrid},
    {"NameDictionary", nullptr},
    {"CreatedNameTable", &g_CreatedNameTable},
    {"OwnerTable", &g_OwnerTable},
    {"OwnerTable2", &g_OwnerTable2},
    {"RanchTable", &g_RanchTable},
    {"RanchTable2", &g_RanchTable2},
    {"RanchPersonTable", &g_RanchPersonTable},
    {"RanchPersonTable2", &g_RanchPersonTable2},
    {"TrainerTable", &g_TrainerTable},
    {"TrainerTable2", &g_TrainerTable2},
    {"JockeyTable", &g_JockeyTable},
    {"JockeyTable2", &g_JockeyTable2},
    {"SpecialPersonTable", &g_SpecialPersonTable},
    {"SecretaryTable", &g_SecretaryTable},
    {"OwnerParamTable", &g_OwnerParamTable},
};

}  // namespace

// The count may be null when the caller does not want it. Whoever walks the list must test each
// module pointer, because the name dictionary's is null.
const TableModuleInfo* GetTableModuleList(uint32_t* count) {
    if (count) *count = sizeof kModuleOrder / sizeof kModuleOrder[0];
    return kModuleOrder;
}

// These blocks have no data_ to reset, so clearing the mark and freeing is all that Free does for
// a module, minus that last step.
void FreeNameDictionary() {
    for (HeapBlock* b : {&g_NameIndexMem, &g_NameTextMem, &g_NameAttrMem, &g_NamePresetMem}) {
        b->ClearInUse();
        b->Free();
    }
}

void ReleaseTableModules() {
    for (const TableModuleInfo& info : kModuleOrder) {
        if (info.module) {
            info.module->Free();
        } else {
            FreeNameDictionary();
        }
    }
    // The chronicle and the race data have no row in the module order, so they are freed
    // separately, after all the tables.
    FreeChronicle();
    FreeRaceTables();
}

// ---- Block operations under their program names -------------------------------------------------

#define RZQQV_DEFINE_TABLE_OPS(Module, AllocFn, FreeFn, LoadFn, SaveFn, GetterFn)    \
    uint8_t* AllocFn() { return Module.Alloc(); }                                     \
    void FreeFn() { Module.Free(); }                                                  \
    void LoadFn(const void* source) { Module.Load(source); }                          \
    void* SaveFn(void* destination) { return Module.Save(destination); }              \
    uint8_t* GetterFn(uint32_t id) { return Module.Record(id); }

// Each use defines five functions for one module. The getter hands the id to Record without a test
// of its own, and the address it returns is good only until the module's free function runs.
RZQQV_DEFINE_TABLE_OPS(g_AbilityTable, AllocAbilityTable, FreeAbilityTable, LoadAbilityTable,
                       SaveAbilityTable, GetAbilityRecord)
RZQQV_DEFINE_TABLE_OPS(g_RacehorseTable, AllocRacehorseTable, FreeRacehorseTable,
                       LoadRacehorseTable, SaveRacehorseTable, GetRacehorseRecord)
RZQQV_DEFINE_TABLE_OPS(g_RacehorseTable2, AllocRacehorse2Table, FreeRacehorse2Table,
                       LoadRacehorse2Table, SaveRacehorse2Table, GetRacehorse2Record)
RZQQV_DEFINE_TABLE_OPS(g_StallionTable, AllocStallionTable, FreeStallionTable, LoadStallionTable,
                       SaveStallionTable, GetStallionRecord)
RZQQV_DEFINE_TABLE_OPS(g_BroodmareTable, AllocBroodmareTable, FreeBroodmareTable,
                       LoadBroodmareTable, SaveBroodmareTable, GetBroodmareRecord)
RZQQV_DEFINE_TABLE_OPS(g_YoungHorseTable, AllocYoungHorseTable, FreeYoungHorseTable,
                       LoadYoungHorseTable, SaveYoungHorseTable, GetYoungHorseRecord)
RZQQV_DEFINE_TABLE_OPS(g_RegistryTable, AllocRegistryTable, FreeRegistryTable, LoadRegistryTable,
                       SaveRegistryTable, GetRegistryRecord)
RZQQV_DEFINE_TABLE_OPS(g_PedigreeProfileTable, AllocPedigreeProfileTable, FreePedigreeProfileTable,
                       LoadPedigreeProfileTable, SavePedigreeProfileTable, GetPedigreeProfileRecord)
RZQQV_DEFINE_TABLE_OPS(g_SireLineTable, AllocSireLineTable, FreeSireLineTable, LoadSireLineTable,
                       SaveSireLineTable, GetSireLineRecord)
RZQQV_DEFINE_TABLE_OPS(g_GreyChampionTable, AllocGreyChampionTable, FreeGreyChampionTable,
                       LoadGreyChampionTable, SaveGreyChampionTable, GetGreyChampionRecord)
RZQQV_DEFINE_TABLE_OPS(g_HallOfHonourTable, AllocHallOfHonourTable, FreeHallOfHonourTable,
                       LoadHallOfHonourTable, SaveHallOfHonourTable, GetHonourRecord)
RZQQV_DEFINE_TABLE_OPS(g_OwnerHorseTemplateTable, AllocOwnerHorseTemplateTable,
                       FreeOwnerHorseTemplateTable, LoadOwnerHorseTemplateTable,
                       SaveOwnerHorseTemplateTable, GetOwnerHorseTemplate)
RZQQV_DEFINE_TABLE_OPS(g_HorseExtraSlots, AllocHorseExtraSlots, FreeHorseExtraSlots,
                       LoadHorseExtraSlots, SaveHorseExtraSlots, GetHorseExtraSlot)
RZQQV_DEFINE_TABLE_OPS(g_YoungHorseNotes, AllocYoungHorseNotes, FreeYoungHorseNotes,
                       LoadYoungHorseNotes, SaveYoungHorseNotes, GetYoungNoteRecord)
RZQQV_DEFINE_TABLE_OPS(g_SireLineTreeGrid, AllocSireLineTreeGrid, FreeSireLineTreeGrid,
                       LoadSireLineTreeGrid, SaveSireLineTreeGrid, GetSireLineTreeCell)
RZQQV_DEFINE_TABLE_OPS(g_CreatedNameTable, AllocCreatedNames, FreeCreatedNames,
                       LoadCreatedNameTable, SaveCreatedNameTable, GetCreatedNameSlot)
RZQQV_DEFINE_TABLE_OPS(g_OwnerTable, AllocOwnerTable, FreeOwnerTable, LoadOwnerTable,
                       SaveOwnerTable, GetOwnerRecord)
RZQQV_DEFINE_TABLE_OPS(g_OwnerTable2, AllocOwner2Table, FreeOwner2Table, LoadOwner2Table,
                       SaveOwner2Table, GetOwner2Record)
RZQQV_DEFINE_TABLE_OPS(g_RanchTable, AllocRanchTable, FreeRanchTable, LoadRanchTable,
                       SaveRanchTable, GetRanchRecord)
RZQQV_DEFINE_TABLE_OPS(g_RanchTable2, AllocRanch2Table, FreeRanch2Table, LoadRanch2Table,
                       SaveRanch2Table, GetRanch2Record)
RZQQV_DEFINE_TABLE_OPS(g_RanchPersonTable, AllocRanchPersonTable, FreeRanchPersonTable,
                       LoadRanchPersonTable, SaveRanchPersonTable, GetRanchPersonRecord)
RZQQV_DEFINE_TABLE_OPS(g_RanchPersonTable2, AllocRanchPerson2Table, FreeRanchPerson2Table,
                       LoadRanchPerson2Table, SaveRanchPerson2Table, GetRanchPerson2Record)
RZQQV_DEFINE_TABLE_OPS(g_TrainerTable, AllocTrainerTable, FreeTrainerTable, LoadTrainerTable,
                       SaveTrainerTable, GetTrainerRecord)
RZQQV_DEFINE_TABLE_OPS(g_TrainerTable2, AllocTrainer2Table, FreeTrainer2Table, LoadTrainer2Table,
                       SaveTrainer2Table, GetTrainer2Record)
RZQQV_DEFINE_TABLE_OPS(g_JockeyTable, AllocJockeyTable, FreeJockeyTable, LoadJockeyTable,
                       SaveJockeyTable, GetJockeyRecord)
RZQQV_DEFINE_TABLE_OPS(g_JockeyTable2, AllocJockey2Table, FreeJockey2Table, LoadJockey2Table,
                       SaveJockey2Table, GetJockey2Record)
RZQQV_DEFINE_TABLE_OPS(g_SpecialPersonTable, AllocSpecialPersonTable, FreeSpecialPersonTable,
                       LoadSpecialPersonTable, SaveSpecialPersonTable, GetSpecialPersonRecord)
RZQQV_DEFINE_TABLE_OPS(g_SecretaryTable, AllocSecretaryTable, FreeSecretaryTable,
                       LoadSecretaryTable, SaveSecretaryTable, GetSecretaryRecord)
RZQQV_DEFINE_TABLE_OPS(g_OwnerParamTable, AllocOwnerParamTable, FreeOwnerParamTable,
                       LoadOwnerParamTable, SaveOwnerParamTable, GetOwnerParamRecord)

#undef RZQQV_DEFINE_TABLE_OPS
