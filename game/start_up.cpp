// Start-up of every module and block in its fixed order.
#include "game/start_up.h"

#include "database/chronicle.h"
#include "database/fatal.h"
#include "database/horse_names.h"
#include "database/race_master.h"
#include "database/static_objects.h"
#include "database/table_module.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/file.h"
#include "framework/font.h"
#include "framework/numbers.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "game/save_slots.h"
#include "gamekit/base_window.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

void TakeBlock(HeapBlock& block, uint32_t bytes) {
    if (!block.bAlloc(bytes)) FatalOutOfMemory();
}

void TakeSubHeap(SubHeap& heap, uint32_t bytes) {
    if (!heap.Init(bytes)) FatalOutOfMemory();
}

}  // namespace

void InitModules() {
    AllocAbilityTable();
    AllocRacehorseTable();
    AllocRacehorse2Table();
    AllocStallionTable();
    AllocBroodmareTable();
    AllocYoungHorseTable();
    AllocRegistryTable();
    AllocPedigreeProfileTable();
    AllocSireLineTable();
    AllocGreyChampionTable();
    AllocHallOfHonourTable();
    AllocOwnerHorseTemplateTable();
    AllocHorseExtraSlots();
    AllocYoungHorseNotes();
    AllocSireLineTreeGrid();
    LoadNameDictionary();
    AllocCreatedNames();
    AllocOwnerTable();
    AllocOwner2Table();
    AllocRanchTable();
    AllocRanch2Table();
    AllocRanchPersonTable();
    AllocRanchPerson2Table();
    AllocTrainerTable();
    AllocTrainer2Table();
    AllocJockeyTable();
    AllocJockey2Table();
    AllocSpecialPersonTable();
    AllocSecretaryTable();
    AllocOwnerParamTable();
    AllocChronicle();
    AllocRaceTables();

    TakeSubHeap(g_WorkHeap, kWorkHeapBytes);
    TakeBlock(g_PicturePoolBlock, kPicturePoolBytes);
    TakeSubHeap(g_ScratchHeap, kScratchHeapBytes);
    TakeSubHeap(g_ListHeap, kListHeapBytes);
    TakeBlock(g_SavedGlyphBlock, kSavedGlyphBytes);
    TakeBlock(g_FacePictureBlock, kFacePictureBytes);
}

void StartUp() {
    // From here on the random sequence follows the player's timing.
    SetIdleRandomChurn(1);
    InitModules();
    // A save a crash or power cut interrupted is finished or undone before any slot is shown.
    FinishSaveCommits();
    LoadCustomGlyphs();
    g_PackPictureCache.InitPool(g_PicturePoolBlock.GetData(), g_PicturePoolBlock.GetSize());
    g_PicturePoolBlock.SetInUse();
    g_StripPictureCache.Init();
    OpenKeyedArchives();
    OpenMessageScript(kMessageScriptBufferBytes);
    InitFonts();
    EventManager::Init();
    ShowMainWindow();
    g_MainWindow.Clear();
    DrainMessages();
    // A click or key that was on its way while the game loaded must not choose anything.
    if (Screen* screen = g_App.FindScreen(g_MainWindowId)) screen->ResetButtonState();
    WaitForReleaseAndKeys(g_MainWindowId);
}
