// The save slots: part layouts, their writers and readers, whole-game save and load, and the
// save and load dialogues.
#include "game/save_slots.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/storage/record_bytes.h"
#include "database/storage/save_block.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/file.h"
#include "framework/input_event.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "game/explanations.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "platform/platform.h"

const uint32_t kSavePartPlainBytes[kSavePartCount] = {1478904, 1344014, 1344014, 1344014, 1344014,
                                                      1344014, 1228814, 241978,  293614};
const uint32_t kSavePartResultBytes[kSavePartCount] = {0, 998400, 998400, 998400, 998400, 998400, 998400, 0, 0};
const uint32_t kSavePartResultOffsets[kSavePartCount] = {0, 0, 998400, 1996800, 2995200, 3993600, 4992000, 0, 0};
const uint32_t kSavePartFaceBytes[kSavePartCount] = {0, 345600, 345600, 345600, 345600, 345600, 230400, 0, 0};
const uint32_t kSavePartFaceOffsets[kSavePartCount] = {0, 0, 345600, 691200, 1036800, 1382400, 1728000, 0, 0};

namespace {

constexpr int kPartA = 0;
constexpr int kPartH = 7;
constexpr int kPartI = 8;
// The player's own owner record, whose name the description carries.
constexpr uint32_t kSlotPlayerOwner = 56;
// The player's faces are the first 17 of the face block.
constexpr uint32_t kPlayerFaceBytes = 17 * 115200;
constexpr uint32_t kFaceShareOffset = kSaveMagicBytes + 998400;

// The messages of the save and load dialogues.
constexpr uint32_t kMessageSavePrompt = 8031;
constexpr uint32_t kMessageOverwriteQuestion = 8032;
constexpr uint32_t kMessageSaveQuestion = 8033;
constexpr uint32_t kMessageSaving = 8034;
constexpr uint32_t kMessageSaved = 8035;
constexpr uint32_t kMessageLoadPrompt = 8036;
constexpr uint32_t kMessageEmptySlot = 8037;
constexpr uint32_t kMessageLoadQuestion = 8038;
constexpr uint32_t kMessageDamagedSlot = 8039;
constexpr uint32_t kMessageLoading = 8040;
constexpr uint32_t kMessageLoaded = 8041;

constexpr const char kSaveFailedText[] =
    "申し訳ありません、セーブできませんでした。\nこのスロットには前のデータがそのまま残っています。";

// The race blocks a save carries as they are.
void LoadRaceEntries(const void* s) { std::memcpy(g_RaceEntryMem.GetData(), s, kRaceEntryBytes); }
void* SaveRaceEntries(void* d) { return std::memcpy(d, g_RaceEntryMem.GetData(), kRaceEntryBytes); }
void LoadRaceRights(const void* s) { std::memcpy(g_RaceRightMem.GetData(), s, kRaceRightBytes); }
void* SaveRaceRights(void* d) { return std::memcpy(d, g_RaceRightMem.GetData(), kRaceRightBytes); }
void LoadRecordTimes(const void* s) { std::memcpy(g_JapanRecordDataMem.GetData(), s, kJapanRecordDataBytes); }
void* SaveRecordTimes(void* d) { return std::memcpy(d, g_JapanRecordDataMem.GetData(), kJapanRecordDataBytes); }

// One block of a part's plain data with the operations that copy it out of and into the game.
struct PartBlock {
    uint32_t offset;
    uint32_t bytes;
    void (*load)(const void* source);
    void* (*save)(void* destination);
};

constexpr PartBlock kPartABlocks[] = {
    {14, kGameStateBytes, LoadGameState, SaveGameState},
    {3266, 181932, LoadAbilityTable, SaveAbilityTable},
    {185198, 252056, LoadRacehorseTable, SaveRacehorseTable},
    {437254, 242044, LoadRacehorse2Table, SaveRacehorse2Table},
    {679298, 48020, LoadYoungHorseTable, SaveYoungHorseTable},
    {727318, 36080, LoadStallionTable, SaveStallionTable},
    {763398, 46220, LoadBroodmareTable, SaveBroodmareTable},
    {809618, 320016, LoadRegistryTable, SaveRegistryTable},
    {1129634, 16016, LoadPedigreeProfileTable, SavePedigreeProfileTable},
    {1145650, 6464, LoadSireLineTable, SaveSireLineTable},
    {1152114, 204, LoadGreyChampionTable, SaveGreyChampionTable},
    {1152318, 7696, LoadHorseExtraSlots, SaveHorseExtraSlots},
    {1160014, 5412, LoadYoungHorseNotes, SaveYoungHorseNotes},
    {1165426, 225000, LoadCreatedNameTable, SaveCreatedNameTable},
    {1390426, 6844, LoadOwnerTable, SaveOwnerTable},
    {1397270, 13756, LoadOwner2Table, SaveOwner2Table},
    {1411026, 3528, LoadRanchTable, SaveRanchTable},
    {1414554, 1632, LoadRanch2Table, SaveRanch2Table},
    {1416186, 264, LoadRanchPersonTable, SaveRanchPersonTable},
    {1416450, 3920, LoadRanchPerson2Table, SaveRanchPerson2Table},
    {1420370, 7676, LoadTrainerTable, SaveTrainerTable},
    {1428046, 7380, LoadTrainer2Table, SaveTrainer2Table},
    {1435426, 21208, LoadJockeyTable, SaveJockeyTable},
    {1456634, 9016, LoadJockey2Table, SaveJockey2Table},
    {1465650, 280, LoadSpecialPersonTable, SaveSpecialPersonTable},
    {1465930, 160, LoadSecretaryTable, SaveSecretaryTable},
    {1466090, 1300, LoadOwnerParamTable, SaveOwnerParamTable},
    {1467390, kRaceEntryBytes, LoadRaceEntries, SaveRaceEntries},
    {1474374, kRaceRightBytes, LoadRaceRights, SaveRaceRights},
    {1474488, kJapanRecordDataBytes, LoadRecordTimes, SaveRecordTimes},
};
constexpr PartBlock kPartHBlocks[] = {
    {14, 230420, LoadSireLineTreeGrid, SaveSireLineTreeGrid},
    {230434, 11544, LoadOwnerHorseTemplateTable, SaveOwnerHorseTemplateTable},
};
constexpr PartBlock kPartIBlocks[] = {
    {14, 235972, LoadHallOfHonourTable, SaveHallOfHonourTable},
    {235986, 57628, LoadChronicle, StoreChronicle},
};

// The blocks lie end to end behind the magic and fill the plain data exactly.
template <size_t N>
constexpr bool BlocksFill(const PartBlock (&blocks)[N], uint32_t end) {
    uint32_t at = kSaveMagicBytes;
    for (const PartBlock& b : blocks) {
        if (b.offset != at) return false;
        at += b.bytes;
    }
    return at == end;
}
static_assert(BlocksFill(kPartABlocks, 1478904));
static_assert(BlocksFill(kPartHBlocks, 241978));
static_assert(BlocksFill(kPartIBlocks, 293614));

void WriteMagic(int part, uint8_t* plain) {
    std::memcpy(plain, "RZQ SAVEDATA", 12);
    plain[12] = static_cast<uint8_t>('A' + part);
    plain[13] = 0;
}

bool HasMagic(int part, const uint8_t* plain) {
    uint8_t magic[kSaveMagicBytes];
    WriteMagic(part, magic);
    return std::memcmp(plain, magic, kSaveMagicBytes) == 0;
}

// The table blocks of a part, none for B-G (which carry plain shares of the result and face blocks).
const PartBlock* PartBlocks(int part, size_t* count) {
    switch (part) {
    case kPartA: *count = std::size(kPartABlocks); return kPartABlocks;
    case kPartH: *count = std::size(kPartHBlocks); return kPartHBlocks;
    case kPartI: *count = std::size(kPartIBlocks); return kPartIBlocks;
    default: *count = 0; return nullptr;
    }
}

// The race and face blocks a part copies must exist at their full size.
bool GameBlocksPresent(int part) {
    if (part == kPartA) {
        return g_RaceEntryMem.GetData() && g_RaceEntryMem.GetSize() >= kRaceEntryBytes && g_RaceRightMem.GetData() &&
               g_RaceRightMem.GetSize() >= kRaceRightBytes && g_JapanRecordDataMem.GetData() &&
               g_JapanRecordDataMem.GetSize() >= kJapanRecordDataBytes;
    }
    if (part > kPartA && part < kPartH) {
        return g_ResultMem.GetData() && g_ResultMem.GetSize() >= kResultBytes && g_FacePictureBlock.GetData() &&
               g_FacePictureBlock.GetSize() >= kPlayerFaceBytes;
    }
    return true;
}

// Copies the game's share of a part into its plain data (magic first).
void StorePart(int part, uint8_t* plain) {
    WriteMagic(part, plain);
    size_t count = 0;
    const PartBlock* blocks = PartBlocks(part, &count);
    for (size_t i = 0; i < count; ++i) blocks[i].save(plain + blocks[i].offset);
    if (kSavePartResultBytes[part] != 0) {
        std::memcpy(plain + kSaveMagicBytes, g_ResultMem.GetData() + kSavePartResultOffsets[part],
                    kSavePartResultBytes[part]);
        std::memcpy(plain + kFaceShareOffset, g_FacePictureBlock.GetData() + kSavePartFaceOffsets[part],
                    kSavePartFaceBytes[part]);
    }
}

// Installs a checked part's plain data into the game.
void InstallPart(int part, const uint8_t* plain) {
    size_t count = 0;
    const PartBlock* blocks = PartBlocks(part, &count);
    for (size_t i = 0; i < count; ++i) blocks[i].load(plain + blocks[i].offset);
    if (kSavePartResultBytes[part] != 0) {
        std::memcpy(g_ResultMem.GetData() + kSavePartResultOffsets[part], plain + kSaveMagicBytes,
                    kSavePartResultBytes[part]);
        std::memcpy(g_FacePictureBlock.GetData() + kSavePartFaceOffsets[part], plain + kFaceShareOffset,
                    kSavePartFaceBytes[part]);
    }
}

// One buffer of the work sub-heap, freed when it goes out of scope.
class WorkBuffer : public SubHeapBuffer {
public:
    explicit WorkBuffer(uint32_t bytes) : SubHeapBuffer(g_WorkHeap, bytes) {}
};

constexpr const char kSaveFolder[] = "SAVEDATA";

std::string TemporaryName(int slot, int part) { return std::string(SaveFileName(slot, part)) + ".TMP"; }
// The previous part, kept beside the slot while a save's commit record stands.
std::string KeptName(int slot, int part) { return std::string(SaveFileName(slot, part)) + ".OLD"; }
// The commit record of a save in progress, beside the slot's parts.
std::string CommitName(int slot) { return std::string("SAVEDATA\\SVDATA") + static_cast<char>('1' + slot) + ".CMT"; }

// The first bytes of every part file of one save: the description, then the checksum and seed.
using PartHeaders = std::array<std::array<uint8_t, kSavePartHeaderBytes>, kSavePartCount>;

void RemoveIfPresent(const std::string& name) {
    plat::Files* files = plat::Get().files;
    if (files != nullptr && files->Exists(name.c_str())) files->Remove(name.c_str());
}

// Writes one whole part file under `name` and flushes it to the disk: false when a buffer cannot
// be had, the file cannot be created, not every byte was written or the flush failed. Draws the
// part's seed from the generator; `header` (when given) receives the part's first 41 bytes.
bool WritePartFile(int part, const char* name, const char* description, uint8_t* header = nullptr) {
    if (!GameBlocksPresent(part)) return false;
    const uint32_t n = kSavePartPlainBytes[part];
    const uint32_t fileBytes = n + kSavePartHeaderBytes;
    WorkBuffer plain(n);
    WorkBuffer image(fileBytes);
    if (plain.Data() == nullptr || image.Data() == nullptr) return false;
    std::memcpy(image.Data(), description, kSaveDescriptionBytes);
    StorePart(part, plain.Data());
    if (EncodeSaveBlock(plain.Data(), image.Data() + kSaveDescriptionBytes, n) != n + kSaveBlockHeaderBytes) {
        return false;
    }
    plain.Release();
    File out;
    if (!out.CreateOrTruncate(name)) return false;
    const bool whole = out.Write(image.Data(), fileBytes) == fileBytes && out.Flush();
    out.Close();
    if (whole && header != nullptr) std::memcpy(header, image.Data(), kSavePartHeaderBytes);
    return whole;
}

// Reads one part file into `plain` (n bytes) and checks it: the exact size, a matching checksum
// and the part's own magic. `plain` may hold anything when this returns false; `header` (when
// given) receives the file's first 41 bytes.
bool ReadPartFile(const char* name, int part, uint8_t* plain, uint8_t* header = nullptr) {
    const uint32_t n = kSavePartPlainBytes[part];
    const uint32_t fileBytes = n + kSavePartHeaderBytes;
    File in;
    if (!in.Open(name, File::kReadOnly) || in.GetSize() != fileBytes) return false;
    WorkBuffer image(fileBytes);
    if (image.Data() == nullptr || in.Read(image.Data(), fileBytes) != fileBytes) return false;
    if (header != nullptr) std::memcpy(header, image.Data(), kSavePartHeaderBytes);
    return DecodeSaveBlock(image.Data() + kSaveDescriptionBytes, n + kSaveBlockHeaderBytes, plain, n) &&
           HasMagic(part, plain);
}

// A save draws the seeds of its nine parts in turn, starting from the stamp it keeps in part A:
// the parts of one save share the description and their seeds follow from that stamp. A slot
// whose parts come from different saves (a crash of an older version, a part copied by hand)
// fails here even when every part passes its own checksum.
bool PartsAreOneSave(const PartHeaders& headers, const uint8_t* plainA) {
    uint32_t state = ReadU32(plainA + kPartABlocks[0].offset + game_state::kSavedRandomState);
    for (int part = 0; part < kSavePartCount; ++part) {
        if (std::memcmp(headers[part].data(), headers[0].data(), kSaveDescriptionBytes) != 0) return false;
        state = StepRandomState(state);
        if (ReadU16(headers[part].data() + kSaveDescriptionBytes + 2) != static_cast<uint16_t>(state >> 16)) {
            return false;
        }
    }
    return true;
}

// ---- The commit of a save --------------------------------------------------------------------
// A save writes its nine parts as flushed temporaries, then the commit record (written durably:
// from then on the save counts as made), then moves each old part aside and its temporary into
// place, flushes the folder and removes the record. Whoever finds a record finishes the save when
// all nine recorded parts are whole (in place or as temporaries), and otherwise undoes it from the
// kept old parts: the slot holds the old game or the new one, never a mix.
//
// The record: "RZQ SAVECOMMIT" in 16 bytes, the slot (u32), the nine parts' headers (the shared
// description with each part's checksum and seed), and the sum of the bytes before it (u32). The
// file names follow from the record's own name and are never read from it.
constexpr char kCommitMagic[16] = "RZQ SAVECOMMIT";
constexpr uint32_t kCommitSlotOffset = 16;
constexpr uint32_t kCommitHeadersOffset = 20;
constexpr uint32_t kCommitSumOffset = kCommitHeadersOffset + kSavePartCount * kSavePartHeaderBytes;
constexpr uint32_t kCommitBytes = kCommitSumOffset + 4;

bool WriteCommitRecord(int slot, const PartHeaders& headers) {
    uint8_t record[kCommitBytes] = {};
    std::memcpy(record, kCommitMagic, sizeof(kCommitMagic));
    WriteU32(record + kCommitSlotOffset, static_cast<uint32_t>(slot));
    for (int part = 0; part < kSavePartCount; ++part) {
        std::memcpy(record + kCommitHeadersOffset + part * kSavePartHeaderBytes, headers[part].data(),
                    kSavePartHeaderBytes);
    }
    WriteU32(record + kCommitSumOffset, SumWords16(record, kCommitSumOffset) & 0xFFFF);
    plat::Files* files = plat::Get().files;
    return files != nullptr && files->ReplaceWhole(CommitName(slot).c_str(), record, kCommitBytes);
}

// False when the record is not whole (its bytes come from the disk: every field is checked).
bool ReadCommitRecord(int slot, PartHeaders& headers) {
    uint8_t record[kCommitBytes];
    File in;
    if (!in.Open(CommitName(slot).c_str(), File::kReadOnly) || in.GetSize() != kCommitBytes ||
        in.Read(record, kCommitBytes) != kCommitBytes) {
        return false;
    }
    if (std::memcmp(record, kCommitMagic, sizeof(kCommitMagic)) != 0 ||
        ReadU32(record + kCommitSlotOffset) != static_cast<uint32_t>(slot) ||
        ReadU32(record + kCommitSumOffset) != (SumWords16(record, kCommitSumOffset) & 0xFFFF)) {
        return false;
    }
    for (int part = 0; part < kSavePartCount; ++part) {
        std::memcpy(headers[part].data(), record + kCommitHeadersOffset + part * kSavePartHeaderBytes,
                    kSavePartHeaderBytes);
    }
    return true;
}

// The file is the recorded part, whole: its header, size, checksum and magic.
bool IsRecordedPart(const char* name, int part, const uint8_t* header) {
    WorkBuffer plain(kSavePartPlainBytes[part]);
    uint8_t found[kSavePartHeaderBytes];
    return plain.Data() != nullptr && ReadPartFile(name, part, plain.Data(), found) &&
           std::memcmp(found, header, kSavePartHeaderBytes) == 0;
}

// The file starts with the recorded header (a part the save already put in place).
bool HasRecordedHeader(const char* name, const uint8_t* header) {
    uint8_t found[kSavePartHeaderBytes];
    File in;
    return in.Open(name, File::kReadOnly) && in.Read(found, kSavePartHeaderBytes) == kSavePartHeaderBytes &&
           std::memcmp(found, header, kSavePartHeaderBytes) == 0;
}

// The slots whose standing commit record this process wrote (a save whose finish and undo were
// both refused).
bool g_OwnCommit[kSaveSlotCount] = {};

// The renames are on the disk: the record can go.
bool RemoveCommitRecord(int slot) {
    plat::Files* files = plat::Get().files;
    const bool removed = files->FlushFolder(kSaveFolder) && files->Remove(CommitName(slot).c_str()) &&
                         files->FlushFolder(kSaveFolder);
    if (removed) g_OwnCommit[slot] = false;
    return removed;
}

// This process holds the player's files alone: no other copy is saving, so a record it finds was
// left by a copy that ended.
bool HoldsPlayersFiles() {
    const plat::Instance* instance = plat::Get().instance;
    return instance == nullptr || instance->HoldsLock();
}

// A record this process may settle: its own, or any while it holds the player's files. Another
// copy's save in progress is never finished or undone from here.
bool MaySettleCommit(int slot) { return g_OwnCommit[slot] || HoldsPlayersFiles(); }

void RemoveKeptParts(int slot) {
    for (int part = 0; part < kSavePartCount; ++part) RemoveIfPresent(KeptName(slot, part));
}

// Moves every remaining temporary into place (the old part aside first) and removes the record.
bool RollForward(int slot) {
    plat::Files* files = plat::Get().files;
    for (int part = 0; part < kSavePartCount; ++part) {
        const std::string temporary = TemporaryName(slot, part);
        if (!files->Exists(temporary.c_str())) continue;
        const char* name = SaveFileName(slot, part);
        if (files->Exists(name) && !files->Rename(name, KeptName(slot, part).c_str())) return false;
        if (!files->Rename(temporary.c_str(), SaveFileName(slot, part))) return false;
    }
    if (!RemoveCommitRecord(slot)) return false;
    RemoveKeptParts(slot);
    return true;
}

// Puts the kept old parts back, removes the recorded save's parts and temporaries, then the
// record. Without readable headers a part in place stays (the load's own checks judge the slot).
bool Undo(int slot, const PartHeaders* headers) {
    plat::Files* files = plat::Get().files;
    bool ok = true;
    for (int part = 0; part < kSavePartCount; ++part) {
        const char* name = SaveFileName(slot, part);
        const std::string kept = KeptName(slot, part);
        if (files->Exists(kept.c_str())) {
            ok = files->Rename(kept.c_str(), SaveFileName(slot, part)) && ok;
        } else if (headers != nullptr && files->Exists(name) && HasRecordedHeader(name, (*headers)[part].data())) {
            ok = files->Remove(SaveFileName(slot, part)) && ok;
        }
        const std::string temporary = TemporaryName(slot, part);
        if (files->Exists(temporary.c_str())) ok = files->Remove(temporary.c_str()) && ok;
    }
    return ok && RemoveCommitRecord(slot);
}

// Settles a commit record the slot may hold; true when none is left. Another copy's record is
// left as it stands, and the slot counts as busy.
bool FinishSlotCommit(int slot) {
    plat::Files* files = plat::Get().files;
    if (files == nullptr) return false;
    if (!files->Exists(CommitName(slot).c_str())) return true;
    if (!MaySettleCommit(slot)) return false;
    PartHeaders headers;
    if (!ReadCommitRecord(slot, headers)) return Undo(slot, nullptr);
    bool whole = true;
    for (int part = 0; whole && part < kSavePartCount; ++part) {
        const std::string temporary = TemporaryName(slot, part);
        const std::string name = files->Exists(temporary.c_str()) ? temporary : SaveFileName(slot, part);
        whole = IsRecordedPart(name.c_str(), part, headers[part].data());
    }
    return whole ? RollForward(slot) : Undo(slot, &headers);
}

// Reads, checks and installs one part.
int LoadOnePart(int slot, int part) {
    if (slot < 0 || slot >= kSaveSlotCount || !GameBlocksPresent(part)) return 0;
    WorkBuffer plain(kSavePartPlainBytes[part]);
    if (!FinishSlotCommit(slot) || plain.Data() == nullptr || !ReadPartFile(SaveFileName(slot, part), part, plain.Data())) {
        return 0;
    }
    InstallPart(part, plain.Data());
    return 1;
}

bool IsNoData(const char* description) { return std::strcmp(description, kNoDataDescription) == 0; }

}  // namespace

const char* SaveFileName(int slot, int part) {
    static char name[] = "SAVEDATA\\SVDATA1A.RZQ";
    name[15] = static_cast<char>('1' + slot);
    name[16] = static_cast<char>('A' + part);
    return name;
}

const char* ReadSlotDescription(int slot) {
    static char description[kSaveDescriptionBytes + 1];
    if (slot < 0 || slot >= kSaveSlotCount) return kNoDataDescription;
    // A save that could be neither finished nor undone leaves the slot damaged, not empty.
    if (!FinishSlotCommit(slot)) return kDamagedSlotDescription;
    File in;
    if (!in.Open(SaveFileName(slot, kPartA), File::kReadOnly)) return kNoDataDescription;
    // The bytes come from outside: take at most 37 and always end them.
    std::memset(description, 0, sizeof(description));
    in.Read(description, kSaveDescriptionBytes);
    description[kSaveDescriptionBytes] = 0;
    return description;
}

void FormatSaveDescription(char (&description)[kSaveDescriptionBytes]) {
    char text[128];
    FormatString(text, "%3u年  %y月%y週  %-16s", GetYearMod10000() + 1, GetCalendarMonth() + 1, GetCalendarWeek() + 1,
                 GetOwnerName(kSlotPlayerOwner));
    std::memset(description, 0, kSaveDescriptionBytes);
    std::memcpy(description, text, std::min<size_t>(std::strlen(text), kSaveDescriptionBytes));
}

int ChooseSaveSlot() {
    static char descriptions[kSaveSlotCount][kSaveDescriptionBytes + 1];
    const char* items[kSaveSlotCount];
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        const char* description = ReadSlotDescription(slot);
        StrCopyN(descriptions[slot], IsNoData(description) ? kEmptySlotLabel : description, kSaveDescriptionBytes);
        items[slot] = descriptions[slot];
    }
    MenuRequest menu;
    menu.count = kSaveSlotCount;
    menu.labels = items;
    menu.outsideCancels = true;
    const int32_t chosen = GetDialogue().Menu(menu);
    return chosen < 0 || chosen >= kSaveSlotCount ? kSaveSlotCount : chosen;
}

bool IsSlotComplete(int slot) {
    if (slot < 0 || slot >= kSaveSlotCount || !FinishSlotCommit(slot)) return false;
    for (int part = 0; part < kSavePartCount; ++part) {
        File in;
        if (!in.Open(SaveFileName(slot, part), File::kReadOnly) ||
            in.GetSize() != kSavePartPlainBytes[part] + kSavePartHeaderBytes) {
            return false;
        }
    }
    return true;
}

void FinishSaveCommits() {
    plat::Files* files = plat::Get().files;
    // Without the lock another copy may be saving: its temporaries and record are not ours.
    if (files == nullptr || !HoldsPlayersFiles()) return;
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        // A record cut off while it was being written whole leaves only its unfinished temporary
        // (the record's name and six random characters): it never counted, so it goes.
        const std::string recordName = CommitName(slot).substr(sizeof(kSaveFolder));
        for (const std::string& name : files->List(kSaveFolder, (recordName + ".??????").c_str()))
            RemoveIfPresent(std::string(kSaveFolder) + "\\" + name);
        if (files->Exists(CommitName(slot).c_str())) {
            FinishSlotCommit(slot);
            continue;
        }
        // Without a record, temporaries are a save that never committed and kept parts the
        // leftovers of one that did.
        for (int part = 0; part < kSavePartCount; ++part) RemoveIfPresent(TemporaryName(slot, part));
        RemoveKeptParts(slot);
    }
}

int SaveGame(int slot) {
    plat::Files* files = plat::Get().files;
    if (slot < 0 || slot >= kSaveSlotCount || files == nullptr) return 0;
    // Another copy's save under way is left alone, and with it the slot.
    if (!MaySettleCommit(slot) && files->Exists(CommitName(slot).c_str())) return 0;
    // A save cut short earlier is settled first: its record and kept parts are about to be reused.
    FinishSlotCommit(slot);
    char description[kSaveDescriptionBytes];
    FormatSaveDescription(description);
    // The stamp is the generator before any part draws its seed: a load continues from here.
    SetSavedRandomState(GetRandomSeed());
    PartHeaders headers;
    bool ok = true;
    for (int part = 0; ok && part < kSavePartCount; ++part) {
        ok = WritePartFile(part, TemporaryName(slot, part).c_str(), description, headers[part].data());
    }
    // The nine temporaries are whole on the disk before the record names them the slot's save.
    if (ok) {
        RemoveKeptParts(slot);
        // Ours from its first byte: a record that stands after a refusal is this save's to settle.
        g_OwnCommit[slot] = true;
        ok = files->FlushFolder(kSaveFolder) && WriteCommitRecord(slot, headers);
    }
    if (!ok) {
        for (int part = 0; part < kSavePartCount; ++part) RemoveIfPresent(TemporaryName(slot, part));
        return 0;
    }
    // From here a crash is finished at the next start; a refusal now is undone at once.
    if (RollForward(slot)) return 1;
    Undo(slot, &headers);
    return 0;
}

int LoadGame(int slot) {
    if (slot < 0 || slot >= kSaveSlotCount || !FinishSlotCommit(slot)) return 0;
    for (int part = 0; part < kSavePartCount; ++part) {
        if (!GameBlocksPresent(part)) return 0;
    }
    // Every part is read and checked before the first is installed, so a bad slot changes nothing.
    WorkBuffer* plains[kSavePartCount] = {};
    PartHeaders headers;
    bool ok = true;
    for (int part = 0; ok && part < kSavePartCount; ++part) {
        plains[part] = new WorkBuffer(kSavePartPlainBytes[part]);
        ok = plains[part]->Data() != nullptr &&
             ReadPartFile(SaveFileName(slot, part), part, plains[part]->Data(), headers[part].data());
    }
    ok = ok && PartsAreOneSave(headers, plains[kPartA]->Data());
    if (ok) {
        for (int part = 0; part < kSavePartCount; ++part) InstallPart(part, plains[part]->Data());
    }
    for (int part = kSavePartCount - 1; part >= 0; --part) delete plains[part];
    if (!ok) return 0;
    g_RanchPictureMemo.Clear();
    SetRandomSeed(GetSavedRandomState());
    SetSoundOn(IsSoundOn());
    SetMusicOn(IsMusicOn());
    return 1;
}

bool AskSaveSlot() {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = CurrentSecretarySpeaker();
    for (;;) {
        d.Open(speaker);
        d.Say(speaker, kMessageSavePrompt);
        d.Close();
        const int slot = ChooseSaveSlot();
        if (slot < 0 || slot >= kSaveSlotCount) return false;
        d.Open(speaker);
        const bool taken = IsSlotComplete(slot) && !IsNoData(ReadSlotDescription(slot));
        if (!d.Ask(speaker, taken ? kMessageOverwriteQuestion : kMessageSaveQuestion)) continue;
        d.Prompt(speaker, kMessageSaving);
        const bool saved = SaveGame(slot) != 0;
        // A failed save says so: the slot still holds its previous game.
        if (saved)
            d.Say(speaker, kMessageSaved);
        else
            d.SayText(speaker, kSaveFailedText);
        d.Close();
        return saved;
    }
}

int AskLoadSlot(uint32_t speakerNumber) {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = ResolveSpeaker(speakerNumber);
    for (;;) {
        d.Open(speaker);
        d.Say(speaker, kMessageLoadPrompt);
        d.Close();
        const int slot = ChooseSaveSlot();
        if (slot < 0 || slot >= kSaveSlotCount) return 1;
        d.Open(speaker);
        char description[kSaveDescriptionBytes + 1];
        std::strcpy(description, ReadSlotDescription(slot));
        if (IsNoData(description)) {
            d.Say(speaker, kMessageEmptySlot);
            continue;
        }
        // A slot with a missing or wrongly sized part is refused before anything is read.
        if (!IsSlotComplete(slot)) {
            d.Say(speaker, kMessageDamagedSlot);
            continue;
        }
        // The description comes from the file: it is only ever an argument, never a format.
        if (!d.Ask(speaker, kMessageLoadQuestion, description)) continue;
        d.Prompt(speaker, kMessageLoading);
        const int loaded = LoadGame(slot);
        // The explanations the player was offered since this save was written stay offered.
        if (loaded) TakeOnPlayersExplanations();
        d.Say(speaker, loaded ? kMessageLoaded : kMessageDamagedSlot);
        d.Close();
        return loaded ? 0 : 2;
    }
}

int LoadSavePartA(int slot) { return LoadOnePart(slot, kPartA); }
int LoadSavePartsBToG(int slot) {
    for (int part = kPartA + 1; part < kPartH; ++part) {
        if (!LoadOnePart(slot, part)) return 0;
    }
    return 1;
}
int LoadSavePartH(int slot) { return LoadOnePart(slot, kPartH); }
int LoadSavePartI(int slot) { return LoadOnePart(slot, kPartI); }

bool IsOldSavePart(int slot, int part) {
    if (slot < 0 || slot >= kSaveSlotCount || part < 0 || part >= kSavePartCount) return false;
    const uint32_t n = kSavePartPlainBytes[part];
    const uint32_t blockBytes = n + kSaveBlockHeaderBytes;
    File in;
    if (!in.Open(SaveFileName(slot, part), File::kReadOnly) || in.GetSize() < blockBytes) return false;
    WorkBuffer block(blockBytes);
    WorkBuffer plain(n);
    if (block.Data() == nullptr || plain.Data() == nullptr || in.Read(block.Data(), blockBytes) != blockBytes) return false;
    return DecodeSaveBlock(block.Data(), blockBytes, plain.Data(), n) && HasMagic(part, plain.Data());
}

bool HasNoOldSaveParts(int slot) {
    for (int part = 0; part < kSavePartCount; ++part) {
        if (IsOldSavePart(slot, part)) return false;
    }
    return true;
}
