// Start-up of every module and block in its fixed order.
#include "game/start_up.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/storage/fatal.h"
#include "database/entities/horse_names.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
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
#include "media/picture_pack.h"
#include "race/caption_board.h"
#include "race/course_geometry.h"
#include "race/course_scenery.h"

namespace {

void TakeBlock(HeapBlock& block, uint32_t bytes) {
    if (!block.bAlloc(bytes)) FatalOutOfMemory();
}

void TakeSubHeap(SubHeap& heap, uint32_t bytes) {
    if (!heap.Init(bytes)) FatalOutOfMemory();
}

// The installation's files the game cannot do without, and the fewest bytes each can have. The
// working copies of the databases are left to the new-game loader (it tells the player and
// brings the title back), the glyph file, cursors, sounds and movies each have their fallback.
struct NeededFile {
    const char* name;
    uint32_t minBytes;
};
constexpr uint32_t kAnyBytes = 1;
constexpr NeededFile kNeededFiles[] = {
    {kBaseHorseDatabase, kHorseDatabaseBytes + 4},
    {kBasePeopleDatabase, kPeopleDatabaseBytes + 4},
    {"RZQDATA3.RZQ", kAnyBytes},   // the name dictionary
    {"RZQDATA4.RZQ", kAnyBytes},   // past race results
    {"RZQDATA5.RZQ", kAnyBytes},   // the race master
    {"RZQDATAA.RZQ", kAnyBytes},   // the messages
    {"RZQDATAU.RZQ", kAnyBytes},   // the record times
    {kCourseGeometryFile, kAnyBytes},    // the race view's course maps
    {kSceneryArchive, kAnyBytes},        // and its scenery
    {kExtraSceneryArchive, kAnyBytes},
    {kCommentaryArchive, kAnyBytes},     // the race commentary's captions
};

// A file that is not there ends the program as missing, one that is there but short as damaged;
// either way the box names it.
void RequireUsable(const char* name, uint32_t minBytes) {
    File f;
    if (!f.Open(name, File::kReadOnly)) FatalFileOpen(name);
    const bool whole = f.GetSize() >= minBytes;
    f.Close();
    if (!whole) FatalFileDamaged(name);
}

// A picture pack or archive that is there but whose count, table or index cannot be read, or an
// archive whose index names strips the file does not hold whole or pictures its reader would
// refuse, would leave the screens without their pictures, the buttons of a question among them,
// and the player waiting for a click that cannot come: it ends the program as damaged, named. The
// archives' checks read the head, the directory and the index only, never a picture.
void RequireReadablePack(const char* name) {
    RequireUsable(name, kAnyBytes);
    PicturePack pack;
    if (!pack.Open(name)) FatalFileDamaged(name);
}
KeyedPictureArchive& RequireReadableArchive(const char* name, uint32_t maxStripBytes, KeyedPictureArchive& archive) {
    RequireUsable(name, kAnyBytes);
    if (!archive.Open(name) || !archive.ReadIndex() || !archive.IsIndexWhole(maxStripBytes)) FatalFileDamaged(name);
    return archive;
}

// The keyed pictures of the data set, as its description gives them (data/pictures/, read by the
// build): the last letter of the archive's name, the first and last key of a run and the size of
// each picture of the run.
struct DescribedPictures {
    char archive;
    KeyedPictureRun pictures;
};
constexpr DescribedPictures kDescribedKeyedPictures[] = {
#include "described_keyed_pictures.inc"
};

// A keyed archive whose index is whole may still not hold the pictures the screens ask of it: a
// strip given the free key beside its own leaves a picture short of its height and a key no
// screen asks for, drawn without a word. The index is compared with the data set's description,
// which costs one pass over the records and no picture.
void RequireDescribedPictures(int index, const KeyedPictureArchive& archive) {
    const char* name = GetKeyedArchiveFileName(index);
    const char letter = GetKeyedArchiveLetter(index);
    std::vector<KeyedPictureRun> pictures;
    for (const DescribedPictures& d : kDescribedKeyedPictures)
        if (d.archive == letter) pictures.push_back(d.pictures);
    std::sort(pictures.begin(), pictures.end(),
              [](const KeyedPictureRun& a, const KeyedPictureRun& b) { return a.firstKey < b.firstKey; });
    const std::string stray = archive.FindStrayPicture(pictures);
    if (stray.empty()) return;
    std::fprintf(stderr, "RZQQV: %s: %s\n", name, stray.c_str());
    FatalFileDamaged(name);
}

// Every needed file is there and not short, and every picture file readable, or the player is told
// and the program ends before anything is taken: a missing picture pack would otherwise leave a
// title with nothing to click.
void CheckNeededFiles() {
    for (const NeededFile& f : kNeededFiles) RequireUsable(f.name, f.minBytes);
    for (int i = 0; i < PackPictureCache::kPackCount; ++i) RequireReadablePack(PackPictureCache::GetPackFileName(i));
    // The portraits are read straight into their pool; a keyed picture's strips are held to the
    // strip buffer's size.
    for (int i = 0; i < StripPictureCache::kArchiveCount; ++i) {
        KeyedPictureArchive archive;
        RequireReadableArchive(StripPictureCache::GetArchiveFileName(i), KeyedPictureArchive::kNoStripLimit, archive);
    }
    for (int i = 0; i < kKeyedArchiveCount; ++i) {
        KeyedPictureArchive archive;
        RequireDescribedPictures(i, RequireReadableArchive(GetKeyedArchiveFileName(i), kStripBufferBytes, archive));
    }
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
    CheckNeededFiles();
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
