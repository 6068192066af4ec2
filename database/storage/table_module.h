// The table-module template: one block of fixed-size records with a spare record at the "none"
// index, its block operations and the accessor rules every entity table follows.
#pragma once

#include <cstdint>

#include "database/storage/record_bytes.h"
#include "framework/memory.h"

// The program's one shared empty text; getters hand it out for values they have no text for.
extern const char g_EmptyText[1];

// One table module. Records 0 .. count - 1 belong to ids 0 .. count - 1; with a spare record the
// block holds count + 1 records and every id of count or more lands on the spare one, so a bad id
// can never reach memory outside the block.
class TableModule {
public:
    TableModule(const char* name, uint32_t count, uint32_t recordBytes, bool hasSpare = true);
    TableModule(const TableModule&) = delete;
    TableModule& operator=(const TableModule&) = delete;

    // Takes the block (FatalOutOfMemory when there is no memory) and returns record 0.
    uint8_t* Alloc();
    // Gives the block back; nothing when it holds none.
    void Free();
    // Copies the whole block, spare record included, from the source.
    void Load(const void* source);
    // Copies the whole block into the destination and returns the destination.
    void* Save(void* destination) const;

    // Address of record min(id, count) (only the low 16 bits of an id count).
    uint8_t* Record(uint32_t id) const {
        uint32_t index = id & 0xFFFF;
        if (index > lastIndex_) index = lastIndex_;
        return data_ + index * recordBytes_;
    }
    bool IsValidId(uint32_t id) const { return (id & 0xFFFF) < count_; }

    // The accessor rules. A getter gives the field's bad-id default for an id of count or more,
    // a setter ignores such ids and values above the field's maximum, an adder caps, a reducer
    // floors, and both return the new value.
    uint32_t Get(uint32_t id, const Field& f) const {
        if (!IsValidId(id)) return f.badDefault;
        return ReadField(Record(id), f);
    }
    bool Set(uint32_t id, const Field& f, uint32_t value) {
        if (!IsValidId(id)) return false;
        return StoreField(Record(id), f, value);
    }
    uint32_t Add(uint32_t id, const Field& f, uint32_t amount, uint32_t cap) {
        return Step(id, f, [=](uint32_t v) { return AddWithCap(v, amount, cap); });
    }
    uint32_t Reduce(uint32_t id, const Field& f, uint32_t amount, uint32_t floor) {
        return Step(id, f, [=](uint32_t v) { return SubtractWithFloor(v, amount, floor); });
    }
    // The counters' steps of one.
    uint32_t Inc(uint32_t id, const Field& f, uint32_t cap) { return Add(id, f, 1, cap); }
    uint32_t Dec(uint32_t id, const Field& f, uint32_t floor) { return Reduce(id, f, 1, floor); }
    // Replaces the field's value by step(value) under the setter rule and returns the new value
    // (the bad-id default for a bad id).
    template <typename StepFn>
    uint32_t Step(uint32_t id, const Field& f, StepFn step) {
        if (!IsValidId(id)) return f.badDefault;
        uint8_t* record = Record(id);
        const uint32_t value = step(ReadField(record, f));
        StoreField(record, f, value);
        return value;
    }

    // Array fields: element `index` of `length` elements, `stride` bytes apart. A bad index reads
    // the bad-id default and writes nothing.
    uint32_t GetAt(uint32_t id, const Field& f, uint32_t index, uint32_t length, uint16_t stride) const;
    bool SetAt(uint32_t id, const Field& f, uint32_t index, uint32_t length, uint16_t stride,
               uint32_t value);

    // Text fields of maxBytes bytes of text in maxBytes + 1. The getter returns the text inside the
    // record; for a bad id the shared empty text when `emptyForBadId` is set, else the spare
    // record's text. The setter ignores bad ids and texts longer than maxBytes.
    const char* GetText(uint32_t id, uint16_t offset, bool emptyForBadId = true) const;
    bool SetText(uint32_t id, uint16_t offset, uint32_t maxBytes, const char* text);

    // The first id from `first` to `last` (inclusive) that `isFree` accepts, else `none`.
    template <typename IsFree>
    uint32_t FindFree(uint32_t first, uint32_t last, uint32_t none, IsFree&& isFree) const {
        for (uint32_t id = first; id <= last && id < count_; ++id) {
            if (isFree(id)) return id;
        }
        return none;
    }

    const char* Name() const { return name_; }
    uint32_t Count() const { return count_; }
    uint32_t RecordBytes() const { return recordBytes_; }
    uint32_t RecordsInBlock() const { return lastIndex_ + 1; }
    uint32_t BlockBytes() const { return (lastIndex_ + 1) * recordBytes_; }
    uint8_t* Data() const { return data_; }
    bool IsAllocated() const { return data_ != nullptr; }

private:
    const char* name_;
    uint32_t count_;
    uint32_t recordBytes_;
    uint32_t lastIndex_;
    HeapBlock block_;
    uint8_t* data_ = nullptr;
};

// An entity whose low ids 0 .. boundary - 1 have detailed records and the rest, up to count - 1,
// light records in a second module (index = id - boundary). Accessors take the plain id.
struct SplitTable {
    TableModule& detailed;
    TableModule& light;
    uint32_t boundary;   // B: the first light id
    uint32_t count;      // N: the "none" id of the whole entity

    enum class Part { Detailed, Light, Bad };
    Part Which(uint32_t id) const {
        uint32_t plain = id & 0xFFFF;
        if (plain >= count) return Part::Bad;
        return plain >= boundary ? Part::Light : Part::Detailed;
    }
    uint32_t LightIndex(uint32_t id) const { return (id & 0xFFFF) - boundary; }

    // The rules of a field that both records carry (pass `light` null when only the detailed
    // record has it: light ids then read the bad-id default and ignore writes).
    // Get and Set are the hot leaves of a week, so they sit here to be inlined at each call.
    uint32_t Get(uint32_t id, const Field& d, const Field* l) const {
        uint32_t plain = id & 0xFFFF;
        if (plain < boundary) return detailed.Get(id, d);
        if (plain < count && l != nullptr) return light.Get(plain - boundary, *l);
        return d.badDefault;
    }
    bool Set(uint32_t id, const Field& d, const Field* l, uint32_t value) const {
        uint32_t plain = id & 0xFFFF;
        if (plain < boundary) return detailed.Set(id, d, value);
        if (plain < count && l != nullptr) return light.Set(plain - boundary, *l, value);
        return false;
    }
    uint32_t Add(uint32_t id, const Field& d, const Field* l, uint32_t amount, uint32_t cap) const;
    uint32_t Reduce(uint32_t id, const Field& d, const Field* l, uint32_t amount,
                    uint32_t floor) const;
};

// A ring of K text buffers of Len bytes: each call hands out the next one, so a returned text
// stays put until K further calls of the same ring.
template <uint32_t K, uint32_t Len>
class TextRing {
public:
    char* Next() {
        if (counter_ >= K) counter_ = 0;
        char* buffer = buffers_[counter_];
        ++counter_;
        return buffer;
    }

private:
    char buffers_[K][Len] = {};
    uint32_t counter_ = 0;
};

// ---- The table modules, in the order start-up takes them and shutdown gives them back ---------
extern TableModule g_AbilityTable;
extern TableModule g_RacehorseTable;
extern TableModule g_RacehorseTable2;
extern TableModule g_StallionTable;
extern TableModule g_BroodmareTable;
extern TableModule g_YoungHorseTable;
extern TableModule g_RegistryTable;
extern TableModule g_PedigreeProfileTable;
extern TableModule g_SireLineTable;
extern TableModule g_GreyChampionTable;
extern TableModule g_HallOfHonourTable;
extern TableModule g_OwnerHorseTemplateTable;
extern TableModule g_HorseExtraSlots;
extern TableModule g_YoungHorseNotes;
extern TableModule g_SireLineTreeGrid;
extern TableModule g_CreatedNameTable;
extern TableModule g_OwnerTable;
extern TableModule g_OwnerTable2;
extern TableModule g_RanchTable;
extern TableModule g_RanchTable2;
extern TableModule g_RanchPersonTable;
extern TableModule g_RanchPersonTable2;
extern TableModule g_TrainerTable;
extern TableModule g_TrainerTable2;
extern TableModule g_JockeyTable;
extern TableModule g_JockeyTable2;
extern TableModule g_SpecialPersonTable;
extern TableModule g_SecretaryTable;
extern TableModule g_OwnerParamTable;

// The split entities.
extern const SplitTable g_Racehorses;      // 0-4499 detailed, 4500-9999 light, none 10000
extern const SplitTable g_Owners;          // 0-57 detailed, 58-237 light, none 238
extern const SplitTable g_Ranches;         // 0-47 detailed, 48-97 light, none 98
extern const SplitTable g_RanchPersons;    // 0-4 detailed, 5-101 light, none 102
extern const SplitTable g_Trainers;        // 0-99 detailed, 100-221 light, none 222
extern const SplitTable g_Jockeys;         // 0-239 detailed, 240-399 light, none 400

// The four blocks of the name dictionary, sized from the dictionary file when it is read.
extern HeapBlock g_NameIndexMem;
extern HeapBlock g_NameTextMem;
extern HeapBlock g_NameAttrMem;
extern HeapBlock g_NamePresetMem;

// One entry of the module order. The name dictionary has no TableModule (its blocks are sized
// from its file); the chronicle and the race data blocks follow the list.
struct TableModuleInfo {
    const char* name;
    TableModule* module;   // null for the name dictionary
};
// The 30 positions of the module order (position 16 is the name dictionary).
const TableModuleInfo* GetTableModuleList(uint32_t* count);

// Every free operation in start-up order: the modules, the chronicle, the race data blocks.
// Freeing what holds no memory does nothing, so this is safe at any point of the start-up.
void ReleaseTableModules();

// ---- Block operations by their program names ------------------------------------------------
#define RZQQV_DECLARE_TABLE_OPS(Alloc, Free, Load, Save, Getter) \
    uint8_t* Alloc();                                             \
    void Free();                                                  \
    void Load(const void* source);                                \
    void* Save(void* destination);                                \
    uint8_t* Getter(uint32_t id);

RZQQV_DECLARE_TABLE_OPS(AllocAbilityTable, FreeAbilityTable, LoadAbilityTable, SaveAbilityTable,
                        GetAbilityRecord)
RZQQV_DECLARE_TABLE_OPS(AllocRacehorseTable, FreeRacehorseTable, LoadRacehorseTable,
                        SaveRacehorseTable, GetRacehorseRecord)
RZQQV_DECLARE_TABLE_OPS(AllocRacehorse2Table, FreeRacehorse2Table, LoadRacehorse2Table,
                        SaveRacehorse2Table, GetRacehorse2Record)
RZQQV_DECLARE_TABLE_OPS(AllocStallionTable, FreeStallionTable, LoadStallionTable, SaveStallionTable,
                        GetStallionRecord)
RZQQV_DECLARE_TABLE_OPS(AllocBroodmareTable, FreeBroodmareTable, LoadBroodmareTable,
                        SaveBroodmareTable, GetBroodmareRecord)
RZQQV_DECLARE_TABLE_OPS(AllocYoungHorseTable, FreeYoungHorseTable, LoadYoungHorseTable,
                        SaveYoungHorseTable, GetYoungHorseRecord)
RZQQV_DECLARE_TABLE_OPS(AllocRegistryTable, FreeRegistryTable, LoadRegistryTable, SaveRegistryTable,
                        GetRegistryRecord)
RZQQV_DECLARE_TABLE_OPS(AllocPedigreeProfileTable, FreePedigreeProfileTable,
                        LoadPedigreeProfileTable, SavePedigreeProfileTable, GetPedigreeProfileRecord)
RZQQV_DECLARE_TABLE_OPS(AllocSireLineTable, FreeSireLineTable, LoadSireLineTable, SaveSireLineTable,
                        GetSireLineRecord)
RZQQV_DECLARE_TABLE_OPS(AllocGreyChampionTable, FreeGreyChampionTable, LoadGreyChampionTable,
                        SaveGreyChampionTable, GetGreyChampionRecord)
RZQQV_DECLARE_TABLE_OPS(AllocHallOfHonourTable, FreeHallOfHonourTable, LoadHallOfHonourTable,
                        SaveHallOfHonourTable, GetHonourRecord)
RZQQV_DECLARE_TABLE_OPS(AllocOwnerHorseTemplateTable, FreeOwnerHorseTemplateTable,
                        LoadOwnerHorseTemplateTable, SaveOwnerHorseTemplateTable,
                        GetOwnerHorseTemplate)
RZQQV_DECLARE_TABLE_OPS(AllocHorseExtraSlots, FreeHorseExtraSlots, LoadHorseExtraSlots,
                        SaveHorseExtraSlots, GetHorseExtraSlot)
RZQQV_DECLARE_TABLE_OPS(AllocYoungHorseNotes, FreeYoungHorseNotes, LoadYoungHorseNotes,
                        SaveYoungHorseNotes, GetYoungNoteRecord)
RZQQV_DECLARE_TABLE_OPS(AllocSireLineTreeGrid, FreeSireLineTreeGrid, LoadSireLineTreeGrid,
                        SaveSireLineTreeGrid, GetSireLineTreeCell)
RZQQV_DECLARE_TABLE_OPS(AllocCreatedNames, FreeCreatedNames, LoadCreatedNameTable,
                        SaveCreatedNameTable, GetCreatedNameSlot)
RZQQV_DECLARE_TABLE_OPS(AllocOwnerTable, FreeOwnerTable, LoadOwnerTable, SaveOwnerTable,
                        GetOwnerRecord)
RZQQV_DECLARE_TABLE_OPS(AllocOwner2Table, FreeOwner2Table, LoadOwner2Table, SaveOwner2Table,
                        GetOwner2Record)
RZQQV_DECLARE_TABLE_OPS(AllocRanchTable, FreeRanchTable, LoadRanchTable, SaveRanchTable,
                        GetRanchRecord)
RZQQV_DECLARE_TABLE_OPS(AllocRanch2Table, FreeRanch2Table, LoadRanch2Table, SaveRanch2Table,
                        GetRanch2Record)
RZQQV_DECLARE_TABLE_OPS(AllocRanchPersonTable, FreeRanchPersonTable, LoadRanchPersonTable,
                        SaveRanchPersonTable, GetRanchPersonRecord)
RZQQV_DECLARE_TABLE_OPS(AllocRanchPerson2Table, FreeRanchPerson2Table, LoadRanchPerson2Table,
                        SaveRanchPerson2Table, GetRanchPerson2Record)
RZQQV_DECLARE_TABLE_OPS(AllocTrainerTable, FreeTrainerTable, LoadTrainerTable, SaveTrainerTable,
                        GetTrainerRecord)
RZQQV_DECLARE_TABLE_OPS(AllocTrainer2Table, FreeTrainer2Table, LoadTrainer2Table,
                        SaveTrainer2Table, GetTrainer2Record)
RZQQV_DECLARE_TABLE_OPS(AllocJockeyTable, FreeJockeyTable, LoadJockeyTable, SaveJockeyTable,
                        GetJockeyRecord)
RZQQV_DECLARE_TABLE_OPS(AllocJockey2Table, FreeJockey2Table, LoadJockey2Table, SaveJockey2Table,
                        GetJockey2Record)
RZQQV_DECLARE_TABLE_OPS(AllocSpecialPersonTable, FreeSpecialPersonTable, LoadSpecialPersonTable,
                        SaveSpecialPersonTable, GetSpecialPersonRecord)
RZQQV_DECLARE_TABLE_OPS(AllocSecretaryTable, FreeSecretaryTable, LoadSecretaryTable,
                        SaveSecretaryTable, GetSecretaryRecord)
RZQQV_DECLARE_TABLE_OPS(AllocOwnerParamTable, FreeOwnerParamTable, LoadOwnerParamTable,
                        SaveOwnerParamTable, GetOwnerParamRecord)

#undef RZQQV_DECLARE_TABLE_OPS

// Frees the four blocks of the name dictionary.
void FreeNameDictionary();
