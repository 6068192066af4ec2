// The program's static memory objects and table modules, defined in one place so that they are
// built in this order before the program starts and destroyed in the reverse order at exit.
#include "database/storage/static_objects.h"

#include "database/storage/database_vocabulary.h"
#include "database/storage/racehorse_ids.h"
#include "database/storage/table_module.h"
#include "framework/entry.h"

// ---- Sub-heaps and large blocks (memory is taken by the start-up) ---------------------------
SubHeap g_WorkHeap;
HeapBlock g_PicturePoolBlock;
SubHeap g_ScratchHeap;
SubHeap g_ListHeap;
// 39 glyphs of 32 bytes each make up kSavedGlyphBytes (1248).
HeapBlock g_SavedGlyphBlock;
// 67 pictures of 240 x 240 dots at two bytes a dot make up kFacePictureBytes (7718400).
HeapBlock g_FacePictureBlock;

// ---- The ten race data blocks --------------------------------------------------------------
HeapBlock g_RaceNameOffsMem;
HeapBlock g_RaceNameMem;
HeapBlock g_RaceDataMem;
HeapBlock g_RaceOpenMem;
HeapBlock g_RaceTrackDataMem;
HeapBlock g_ResultMem;
HeapBlock g_RacePlanMem;
HeapBlock g_RaceEntryMem;
HeapBlock g_RaceRightMem;
HeapBlock g_JapanRecordDataMem;

// ---- The table modules, in module order ------------------------------------------------------
TableModule g_AbilityTable("AbilityTable", kAbilityCount, 12);
TableModule g_RacehorseTable("RacehorseTable", kRacehorseLightFirst, kRacehorseRecordBytes);
// Holds the racehorses from kRacehorseLightFirst on, so its length is what the first table leaves
// of kRacehorseCount; moving kRacehorseLightFirst lengthens one table by what it takes from the
// other.
TableModule g_RacehorseTable2("RacehorseTable2", kRacehorseCount - kRacehorseLightFirst,
                              kRacehorse2RecordBytes);
TableModule g_StallionTable("StallionTable", 450, 80);
TableModule g_BroodmareTable("BroodmareTable", 2310, 20);
// The count 2400 doubles as kReservationFree, the mark of a free stable reservation, so the two
// must change together.
TableModule g_YoungHorseTable("YoungHorseTable", 2400, 20);
TableModule g_RegistryTable("RegistryTable", 20000, 16);
TableModule g_PedigreeProfileTable("PedigreeProfileTable", 1000, 16);
TableModule g_SireLineTable("SireLineTable", 100, 64);
TableModule g_GreyChampionTable("GreyChampionTable", 2, 68);
TableModule g_HallOfHonourTable("HallOfHonourTable", 30, 7612);
TableModule g_OwnerHorseTemplateTable("OwnerHorseTemplateTable", 480, 24);
TableModule g_HorseExtraSlots("HorseExtraSlots", 36, 208);
TableModule g_YoungHorseNotes("YoungHorseNotes", 40, 132);
// 15 generations x 64 columns x 12 rows of cells.
TableModule g_SireLineTreeGrid("SireLineTreeGrid", 11520, 20);
// The name dictionary is four plain blocks instead of a table module; FreeNameDictionary frees
// them together at the dictionary's place in the module order.
HeapBlock g_NameIndexMem;
HeapBlock g_NameTextMem;
HeapBlock g_NameAttrMem;
HeapBlock g_NamePresetMem;
// The created names have no spare slot: the slot getter stops at the last slot instead.
TableModule g_CreatedNameTable("CreatedNameTable", 25000, 9, false);
TableModule g_OwnerTable("OwnerTable", 58, 116);
TableModule g_OwnerTable2("OwnerTable2", 180, 76);
TableModule g_RanchTable("RanchTable", 48, 72);
TableModule g_RanchTable2("RanchTable2", 50, 32);
TableModule g_RanchPersonTable("RanchPersonTable", 5, 44);
TableModule g_RanchPersonTable2("RanchPersonTable2", 97, 40);
TableModule g_TrainerTable("TrainerTable", 100, 76);
TableModule g_TrainerTable2("TrainerTable2", 122, 60);
TableModule g_JockeyTable("JockeyTable", 240, 88);
TableModule g_JockeyTable2("JockeyTable2", 160, 56);
TableModule g_SpecialPersonTable("SpecialPersonTable", 6, 40);
TableModule g_SecretaryTable("SecretaryTable", 3, 40);
TableModule g_OwnerParamTable("OwnerParamTable", 64, 20);

const SplitTable g_Racehorses{g_RacehorseTable, g_RacehorseTable2, kRacehorseLightFirst,
                               kRacehorseCount};
// The two numbers are the first id held by the second table and the count of both tables together,
// so they must follow the counts given to the modules above: 58 + 180 = 238 owners. The trainers'
// 100 + 122 = 222 is also kReservationNoTrainer, one past the last trainer id.
const SplitTable g_Owners{g_OwnerTable, g_OwnerTable2, 58, 238};
const SplitTable g_Ranches{g_RanchTable, g_RanchTable2, 48, 98};
const SplitTable g_RanchPersons{g_RanchPersonTable, g_RanchPersonTable2, 5, 102};
const SplitTable g_Trainers{g_TrainerTable, g_TrainerTable2, 100, 222};
const SplitTable g_Jockeys{g_JockeyTable, g_JockeyTable2, 240, 400};

// ---- Race data blocks ---------------------------------------------------------------------------
namespace {

// One row ties a block to its size and to the text reported when it cannot be had; allocation and
// freeing both walk the same rows.
struct RaceBlock {
    HeapBlock* block;
    uint32_t bytes;
    const char* failure;
};

// The allocation order of the race data (the order their error texts are listed in).
const RaceBlock kRaceBlocks[] = {
    {&g_RaceNameOffsMem, kRaceNameOffsBytes, "g_RaceNameOffsMem.bAlloc error!"},
    {&g_RaceNameMem, kRaceNameBytes, "g_RaceNameMem.bAlloc error!"},
    {&g_RaceDataMem, kRaceDataBytes, "g_RaceDataMem.bAlloc error!"},
    {&g_RaceOpenMem, kRaceOpenBytes, "g_RaceOpenMem.bAlloc error!"},
    {&g_RaceTrackDataMem, kRaceTrackDataBytes, "g_RaceTrackDataMem.bAlloc error!"},
    {&g_RaceRightMem, kRaceRightBytes, "g_RaceRightMem.bAlloc error!"},
    {&g_ResultMem, kResultBytes, "g_ResultMem.bAlloc error!"},
    {&g_RaceEntryMem, kRaceEntryBytes, "g_RaceEntryMem.bAlloc error!"},
    {&g_JapanRecordDataMem, kJapanRecordDataBytes, "g_JapanRecordDataMem.bAlloc error!"},
    {&g_RacePlanMem, kRacePlanBytes, "g_RacePlanMem.bAlloc error!"},
};

}  // namespace

// Can be called again after a failure: blocks that already hold memory are passed over, and the
// result counts only the blocks that failed in this call.
int AllocRaceDataBlocks() {
    int failed = 0;
    for (const RaceBlock& b : kRaceBlocks) {
        if (b.block->GetData() != nullptr) continue;
        if (!b.block->bAlloc(b.bytes)) {
            ReportError("%s", b.failure);
            ++failed;
            continue;
        }
        // Marked only once the memory is there; FreeRaceTables takes the mark off again before it
        // frees the block.
        b.block->SetInUse();
    }
    return failed;
}

void FreeRaceTables() {
    for (const RaceBlock& b : kRaceBlocks) {
        b.block->ClearInUse();
        b.block->Free();
    }
}

void ResetGameTables() {
    // This also frees the name dictionary, the chronicle and the race data blocks, which is why
    // none of them is named below.
    ReleaseTableModules();
    g_WorkHeap.Release();
    g_PicturePoolBlock.Free();
    g_ScratchHeap.Release();
    g_ListHeap.Release();
    g_FacePictureBlock.Free();
}
