// The database files a game starts from: the horse and people databases, their working copies and
// the created names, each one save block of whole tables, and the loading of a start data set.
#include "database/rules/database_files.h"

#include <string>
#include <vector>

#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner_templates.h"
#include "database/entities/race_result.h"
#include "database/storage/save_block.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_hooks.h"
#include "database/storage/table_module.h"
#include "framework/file.h"
#include "platform/platform.h"

uint8_t g_EditedNameFlags = 0;

namespace {

constexpr const char kReadFailedText[] = "データの読み込みに失敗しました";
constexpr const char kNotWritableText[] = "ファイルが書き込み可能ではありません";

// One block of a file with the table operations that fill and copy it.
struct BlockOps {
    DatabaseBlock block;
    void (*load)(const void* source);
    void* (*save)(void* destination);
};

// The horse database, in file order.
constexpr BlockOps kHorseBlocks[] = {
    {{"abilities", 0, 181932}, LoadAbilityTable, SaveAbilityTable},
    {{"racehorses, detailed", 181932, 252056}, LoadRacehorseTable, SaveRacehorseTable},
    {{"racehorses, light", 433988, 242044}, LoadRacehorse2Table, SaveRacehorse2Table},
    {{"young horses", 676032, 48020}, LoadYoungHorseTable, SaveYoungHorseTable},
    {{"stallions", 724052, 36080}, LoadStallionTable, SaveStallionTable},
    {{"broodmares", 760132, 46220}, LoadBroodmareTable, SaveBroodmareTable},
    {{"pedigree registry", 806352, 320016}, LoadRegistryTable, SaveRegistryTable},
    {{"pedigree profiles", 1126368, 16016}, LoadPedigreeProfileTable, SavePedigreeProfileTable},
    {{"sire lines", 1142384, 6464}, LoadSireLineTable, SaveSireLineTable},
    {{"grey champions", 1148848, 204}, LoadGreyChampionTable, SaveGreyChampionTable},
    {{"sire-line tree grid", 1149052, 230420}, LoadSireLineTreeGrid, SaveSireLineTreeGrid},
};

// The people database, in file order; the flags byte follows at the last offset.
constexpr BlockOps kPeopleBlocks[] = {
    {{"owners, detailed", 0, 6844}, LoadOwnerTable, SaveOwnerTable},
    {{"owners, light", 6844, 13756}, LoadOwner2Table, SaveOwner2Table},
    {{"ranches, detailed", 20600, 3528}, LoadRanchTable, SaveRanchTable},
    {{"ranches, light", 24128, 1632}, LoadRanch2Table, SaveRanch2Table},
    {{"ranch persons, detailed", 25760, 264}, LoadRanchPersonTable, SaveRanchPersonTable},
    {{"ranch persons, light", 26024, 3920}, LoadRanchPerson2Table, SaveRanchPerson2Table},
    {{"trainers, detailed", 29944, 7676}, LoadTrainerTable, SaveTrainerTable},
    {{"trainers, light", 37620, 7380}, LoadTrainer2Table, SaveTrainer2Table},
    {{"jockeys, detailed", 45000, 21208}, LoadJockeyTable, SaveJockeyTable},
    {{"jockeys, light", 66208, 9016}, LoadJockey2Table, SaveJockey2Table},
    {{"special persons", 75224, 280}, LoadSpecialPersonTable, SaveSpecialPersonTable},
    {{"secretaries", 75504, 160}, LoadSecretaryTable, SaveSecretaryTable},
    {{"owner parameters", 75664, 1300}, LoadOwnerParamTable, SaveOwnerParamTable},
};
constexpr uint32_t kEditedNameFlagsOffset = 76964;

constexpr uint32_t kHorseBlockCount = sizeof(kHorseBlocks) / sizeof(kHorseBlocks[0]);
constexpr uint32_t kPeopleBlockCount = sizeof(kPeopleBlocks) / sizeof(kPeopleBlocks[0]);

// The blocks lie end to end and fill the plain data exactly.
constexpr bool BlocksFill(const BlockOps* blocks, uint32_t count, uint32_t end) {
    uint32_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (blocks[i].block.offset != at) return false;
        at += blocks[i].block.bytes;
    }
    return at == end;
}
static_assert(BlocksFill(kHorseBlocks, kHorseBlockCount, kHorseDatabaseBytes));
static_assert(BlocksFill(kPeopleBlocks, kPeopleBlockCount, kEditedNameFlagsOffset));
static_assert(kEditedNameFlagsOffset + 1 == kPeopleDatabaseBytes);

DatabaseBlock g_HorseBlockList[kHorseBlockCount];
DatabaseBlock g_PeopleBlockList[kPeopleBlockCount + 1];

// The file messages are told to the player, who reads them before the game goes on.
void ReportToPlayer(const char* text) { g_TableHooks.tellPlayer(text); }

// Two buffers of the work sub-heap for the length of one read or write.
class WorkBuffers {
public:
    WorkBuffers(uint32_t plainBytes)
        : plain_(static_cast<uint8_t*>(g_WorkHeap.Alloc(plainBytes))),
          block_(static_cast<uint8_t*>(g_WorkHeap.Alloc(plainBytes + kSaveBlockHeaderBytes))) {}
    ~WorkBuffers() {
        g_WorkHeap.Free(block_);
        g_WorkHeap.Free(plain_);
    }
    WorkBuffers(const WorkBuffers&) = delete;
    WorkBuffers& operator=(const WorkBuffers&) = delete;

    bool Ok() const { return plain_ != nullptr && block_ != nullptr; }
    uint8_t* Plain() const { return plain_; }
    uint8_t* Block() const { return block_; }

private:
    uint8_t* plain_;
    uint8_t* block_;
};

}  // namespace

// A bad checksum fails like a missing file, so a new game never quietly starts from whatever the
// tables held before: the callers report every failure alike.
bool ReadDatabasePlain(const char* name, uint32_t plainBytes, std::vector<uint8_t>& plain) {
    const uint32_t fileBytes = plainBytes + kSaveBlockHeaderBytes;
    File file;
    if (!file.Open(name, File::kReadOnly) || file.GetSize() != fileBytes) return false;
    WorkBuffers buffers(plainBytes);
    if (!buffers.Ok() || file.Read(buffers.Block(), fileBytes) != fileBytes ||
        !DecodeSaveBlock(buffers.Block(), fileBytes, buffers.Plain(), plainBytes)) {
        return false;
    }
    plain.assign(buffers.Plain(), buffers.Plain() + plainBytes);
    return true;
}

namespace {

// Reads a whole database file and hands its plain data to `install`; a failure installs nothing.
int ReadDatabaseFile(const char* name, uint32_t plainBytes, void (*install)(const uint8_t*)) {
    std::vector<uint8_t> plain;
    if (!ReadDatabasePlain(name, plainBytes, plain)) {
        ReportToPlayer(kReadFailedText);
        return 0;
    }
    install(plain.data());
    return 1;
}

// Writes the tables as a database file. Only an existing file that can be opened for writing is
// replaced (a read-only file, as on a disc, stays as it is); the new bytes replace the old ones
// durably, so a failure (a full disk) leaves the old file whole and is reported.
int WriteDatabaseFile(const char* name, uint32_t plainBytes, void (*store)(uint8_t*)) {
    {
        File probe;
        if (!probe.Open(name, File::kWriteOnly)) {
            ReportToPlayer(kNotWritableText);
            return 0;
        }
    }
    const uint32_t fileBytes = plainBytes + kSaveBlockHeaderBytes;
    plat::Files* files = plat::Get().files;
    bool ok = false;
    {
        WorkBuffers buffers(plainBytes);
        if (buffers.Ok()) {
            store(buffers.Plain());
            ok = EncodeSaveBlock(buffers.Plain(), buffers.Block(), plainBytes) == fileBytes && files != nullptr &&
                 files->ReplaceWhole(name, buffers.Block(), fileBytes);
        }
    }
    if (!ok) ReportToPlayer(kNotWritableText);
    return ok ? 1 : 0;
}

}  // namespace

// ---- Plain layouts -------------------------------------------------------------------------------------

void StoreHorseDatabase(uint8_t* plain) {
    for (const BlockOps& b : kHorseBlocks) b.save(plain + b.block.offset);
}

void InstallHorseDatabase(const uint8_t* plain) {
    for (const BlockOps& b : kHorseBlocks) b.load(plain + b.block.offset);
}

void StorePeopleDatabase(uint8_t* plain) {
    for (const BlockOps& b : kPeopleBlocks) b.save(plain + b.block.offset);
    plain[kEditedNameFlagsOffset] = g_EditedNameFlags;
}

void InstallPeopleDatabase(const uint8_t* plain) {
    for (const BlockOps& b : kPeopleBlocks) b.load(plain + b.block.offset);
    g_EditedNameFlags = plain[kEditedNameFlagsOffset];
}

const DatabaseBlock* GetHorseDatabaseBlocks(uint32_t* count) {
    for (uint32_t i = 0; i < kHorseBlockCount; ++i) g_HorseBlockList[i] = kHorseBlocks[i].block;
    if (count != nullptr) *count = kHorseBlockCount;
    return g_HorseBlockList;
}

const DatabaseBlock* GetPeopleDatabaseBlocks(uint32_t* count) {
    for (uint32_t i = 0; i < kPeopleBlockCount; ++i) g_PeopleBlockList[i] = kPeopleBlocks[i].block;
    g_PeopleBlockList[kPeopleBlockCount] = {"edited name flags", kEditedNameFlagsOffset, 1};
    if (count != nullptr) *count = kPeopleBlockCount + 1;
    return g_PeopleBlockList;
}

// ---- Files ---------------------------------------------------------------------------------------------

int LoadHorseDatabase(const char* name) {
    return ReadDatabaseFile(name, kHorseDatabaseBytes, InstallHorseDatabase);
}

int LoadPeopleDatabase(const char* name) {
    return ReadDatabaseFile(name, kPeopleDatabaseBytes, InstallPeopleDatabase);
}

int LoadCreatedNames(const char* name) {
    // The table's own loader and saver take untyped bytes; the file readers hand them bytes.
    return ReadDatabaseFile(name, kCreatedNamesFileBytes, [](const uint8_t* plain) { LoadCreatedNameTable(plain); });
}

int SaveHorseDatabase(const char* name) {
    return WriteDatabaseFile(name, kHorseDatabaseBytes, StoreHorseDatabase);
}

int SavePeopleDatabase(const char* name) {
    return WriteDatabaseFile(name, kPeopleDatabaseBytes, StorePeopleDatabase);
}

int SaveCreatedNames(const char* name) {
    return WriteDatabaseFile(name, kCreatedNamesFileBytes, [](uint8_t* plain) { SaveCreatedNameTable(plain); });
}

int LoadWorkingPeopleDatabase() { return LoadPeopleDatabase(kWorkingPeopleDatabase); }

int LoadStartData(int set) {
    // Every file of the set is read and checked before any table changes: a set that fails part
    // way leaves the previous tables exactly as they were, never new ones beside old ones.
    struct Part {
        const char* name;
        uint32_t plainBytes;
        void (*install)(const uint8_t*);
        std::vector<uint8_t> plain;
    };
    const bool base = set == kBaseDataSet;
    Part parts[3] = {
        {base ? kBaseHorseDatabase : kWorkingHorseDatabase, kHorseDatabaseBytes, InstallHorseDatabase, {}},
        {base ? kBasePeopleDatabase : kWorkingPeopleDatabase, kPeopleDatabaseBytes, InstallPeopleDatabase, {}},
        {kWorkingCreatedNames, kCreatedNamesFileBytes, [](const uint8_t* plain) { LoadCreatedNameTable(plain); }, {}},
    };
    const int count = base ? 2 : 3;   // the base set starts without created names
    for (int i = 0; i < count; ++i) {
        if (!ReadDatabasePlain(parts[i].name, parts[i].plainBytes, parts[i].plain)) {
            ReportToPlayer(kReadFailedText);
            return 0;
        }
    }
    for (int i = 0; i < count; ++i) parts[i].install(parts[i].plain.data());
    if (base) ClearCreatedNames();
    LoadStoredResults();
    ResetGameState();
    ClearAllHorseExtraSlots();
    ClearAllYoungHorseNotes();
    ClearAllSireLinePrizes();
    LoadRecordTimes();
    ClearOwnerHorseTemplateTable();
    ClearHallOfHonour();
    ResetChronicle();
    return 1;
}
