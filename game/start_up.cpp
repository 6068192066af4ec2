// Start-up of every module and block in its fixed order and the custom glyphs.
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

// Where each run of the glyph file starts.
constexpr uint32_t kGlyph16Offset = 0;
constexpr uint32_t kGlyph24Offset = 1248;
constexpr uint32_t kGlyph32Offset = 1536;
constexpr uint32_t kGlyph12Offset = 2048;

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

void LoadCustomGlyphs() {
    constexpr uint32_t kGlyph16Bytes = 32;
    // The font's own bitmaps are kept before anything replaces them.
    if (g_SavedGlyphBlock.GetSize() >= kCustomGlyphCount * kGlyph16Bytes) {
        for (uint16_t i = 0; i < kCustomGlyphCount; ++i)
            GetGlyphBitmap16(static_cast<uint16_t>(kFirstCustomGlyph + i), g_SavedGlyphBlock.GetPtr(i * kGlyph16Bytes));
    }
    uint8_t* buffer = static_cast<uint8_t*>(g_ScratchHeap.Alloc(kCustomGlyphFileBytes));
    if (buffer == nullptr) return;
    File file;
    uint32_t got = 0;
    if (file.Open(kCustomGlyphFile, File::kReadOnly)) {
        got = file.ReadAt(0, buffer, kCustomGlyphFileBytes);
        file.Close();
    }
    // Half a glyph set is worse than none: only a whole file is installed.
    if (got == kCustomGlyphFileBytes) {
        for (uint16_t i = 0; i < kCustomGlyphCount; ++i)
            SetCustomGlyph16(static_cast<uint16_t>(kFirstCustomGlyph + i), buffer + kGlyph16Offset + i * 32);
        for (uint16_t i = 0; i < kSizedGlyphCount; ++i)
            SetCustomGlyph24(static_cast<uint16_t>(kFirstSizedGlyph + i), buffer + kGlyph24Offset + i * 72);
        for (uint16_t i = 0; i < kSizedGlyphCount; ++i)
            SetCustomGlyph32(static_cast<uint16_t>(kFirstSizedGlyph + i), buffer + kGlyph32Offset + i * 128);
        for (uint16_t i = 0; i < kSizedGlyphCount; ++i)
            SetCustomGlyph12(static_cast<uint16_t>(kFirstSizedGlyph + i), buffer + kGlyph12Offset + i * 24);
    }
    g_ScratchHeap.Free(buffer);
}

void StartUp() {
    // From here on the random sequence follows the player's timing.
    SetIdleRandomChurn(1);
    InitModules();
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
