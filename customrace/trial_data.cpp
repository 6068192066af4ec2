// The trial data record, its file and its rules for records, unlocks and awards.
#include "customrace/trial_data.h"

#include <algorithm>
#include <cstring>

#include "customrace/horse_code.h"
#include "database/storage/record_bytes.h"
#include "database/storage/save_block.h"
#include "framework/merge_sort.h"
#include "framework/strings.h"
#include "platform/platform.h"

namespace {

// Offsets of the record.
constexpr uint32_t kCode = 0, kStock = 80, kScore = 86, kRunWord = 88, kPresetLevels = 92, kRecordNames = 120,
                   kRecordScores = 500, kRecordLevels = 540, kRecordUses = 560, kUnlocks = 580, kAwards = 584,
                   kExplained = 588, kRivals = 600;
// Both the buffer size and the exact file size: LoadTrialData rejects a file of another length
// before it reads it.
constexpr uint32_t kBlockBytes = kTrialDataBytes + kSaveBlockHeaderBytes;

// The run word's fields: bit 0 in progress, 1-3 category, 4-9 level, 10-15 uses, 16-17 secretary.
struct Field {
    uint32_t shift, bits;
};
constexpr Field kProgressField{0, 1}, kCategoryField{1, 3}, kLevelField{4, 6}, kUsesField{10, 6},
    kSecretaryField{16, 2};

// With progress 1, category 5, level 5 and 3 uses the word is 1 + 10 + 80 + 3072 = 3163; the level
// is then 3163 >> 4 = 197, and 197 & 63 = 5.
uint32_t GetField(const uint8_t* bytes, Field f) { return (ReadU32(bytes + kRunWord) >> f.shift) & ((1u << f.bits) - 1); }
// The neighbouring fields keep their bits. A value too wide for its field loses its high bits, so
// a category of 9 would be kept as 1; limits tighter than the width are the caller's to apply.
void SetField(uint8_t* bytes, Field f, uint32_t v) {
    const uint32_t mask = ((1u << f.bits) - 1) << f.shift;
    WriteU32(bytes + kRunWord, (ReadU32(bytes + kRunWord) & ~mask) | ((v << f.shift) & mask));
}
// The test of i comes first because shifting a 32-bit value by 32 or more is undefined.
bool GetBit(const uint8_t* bytes, uint32_t at, uint32_t i) { return i < 32 && ((ReadU32(bytes + at) >> i) & 1) != 0; }
void SetBit(uint8_t* bytes, uint32_t at, uint32_t i, bool on) {
    if (i >= 32) return;
    const uint32_t v = ReadU32(bytes + at);
    WriteU32(bytes + at, on ? v | 1u << i : v & ~(1u << i));
}

// Indexed by preset id mod 14, so the order of the entries is tied to the preset ids and each
// entry serves two presets.
const char* const kSpecialities[14] = {"ヒダリマワリ", "ミギマワリ", "コマワリ", "サカ",         "ユソウ",
                                       "オモ",         "スプリント", "マイル",   "クラシック",   "チョウキョリ",
                                       "ターフ",       "ダート",     "ニゲ",     "オイコミ"};

}  // namespace

// Each name is put together on first use in a static buffer, so the pointer stays valid for the
// whole program. Id 16 takes entry 2 and, being 14 or more, the second ending; an id of 28 or more
// gives an empty string.
const char* GetPresetName(uint32_t id) {
    static char names[kPresetCount][32];
    if (id >= kPresetCount) return "";
    if (names[id][0] == '\0') {
        StrCopy(names[id], kSpecialities[id % 14]);
        StrAppend(names[id], id < 14 ? "ノオニ" : "ノカミ");
    }
    return names[id];
}

void ResetTrialRun(TrialRun& run) {
    run = TrialRun{};
    // The default run has zeros in its stock, and 0 is a real preset id, so the slots need the
    // empty value explicitly.
    std::fill(std::begin(run.stock), std::end(run.stock), kEmptyStockSlot);
    for (uint32_t id = 0; id < 6; ++id) run.presetLevels[id] = 1;
}

// ---- Accessors ----------------------------------------------------------------------------------------------

bool TrialData::InProgress() const { return GetField(bytes, kProgressField) != 0; }
// UpdateTrialData clears this flag when a run ends but leaves it alone when it stores a running
// one, so a caller has to set it.
void TrialData::SetInProgress(bool on) { SetField(bytes, kProgressField, on ? 1 : 0); }
uint32_t TrialData::Category() const { return GetField(bytes, kCategoryField); }
void TrialData::SetCategory(uint32_t c) { SetField(bytes, kCategoryField, c); }
uint32_t TrialData::Level() const { return GetField(bytes, kLevelField); }
// The six bits could hold up to 63; the clamp keeps the level at 49 or below.
void TrialData::SetLevel(uint32_t level) { SetField(bytes, kLevelField, std::min(level, kTrialLevels - 1)); }
uint32_t TrialData::SubstituteUses() const { return GetField(bytes, kUsesField); }
void TrialData::SetSubstituteUses(uint32_t uses) { SetField(bytes, kUsesField, std::min(uses, kMaxSubstituteUses)); }
uint32_t TrialData::Secretary() const { return GetField(bytes, kSecretaryField); }
// Two bits wide and not clamped: numbers 0-3 survive.
void TrialData::SetSecretary(uint32_t secretary) { SetField(bytes, kSecretaryField, secretary); }
uint32_t TrialData::Score() const { return static_cast<uint32_t>(bytes[kScore] | bytes[kScore + 1] << 8); }
// Keeps the low 16 bits, low byte first: 1000 is stored as E8 03.
void TrialData::SetScore(uint32_t score) {
    bytes[kScore] = static_cast<uint8_t>(score);
    bytes[kScore + 1] = static_cast<uint8_t>(score >> 8);
}
uint8_t TrialData::Stock(uint32_t slot) const { return slot < kStockSlots ? bytes[kStock + slot] : kEmptyStockSlot; }
// An id that names no preset is stored as the empty value, so the setter cannot create a third
// kind of slot content.
void TrialData::SetStock(uint32_t slot, uint8_t id) {
    if (slot < kStockSlots) bytes[kStock + slot] = id < kPresetCount ? id : kEmptyStockSlot;
}
uint32_t TrialData::PresetLevel(uint32_t id) const { return id < kPresetCount ? bytes[kPresetLevels + id] : 0; }
void TrialData::SetPresetLevel(uint32_t id, uint32_t level) {
    if (id < kPresetCount) bytes[kPresetLevels + id] = static_cast<uint8_t>(std::min(level, kMaxPresetLevel));
}

// Points into the record itself, so the text changes when AddTrialRecord shifts the list. Record 2
// starts at 120 + 2 * 19 = 158.
const char* TrialData::RecordName(uint32_t i) const {
    return i < kTrialRecords ? reinterpret_cast<const char*>(bytes + kRecordNames + kTrialRecordNameBytes * i) : "";
}
void TrialData::SetRecordName(uint32_t i, const char* name) {
    if (i >= kTrialRecords) return;
    char* slot = reinterpret_cast<char*>(bytes + kRecordNames + kTrialRecordNameBytes * i);
    // Clearing the whole field leaves no tail of a longer old name in the file. It also means that
    // name must not point into this same slot, as its text would be gone before the copy. A null
    // or empty name makes the record count as free.
    std::memset(slot, 0, kTrialRecordNameBytes);
    StrCopyN(slot, name != nullptr ? name : "", kTrialRecordNameBytes - 1);
}
uint32_t TrialData::RecordScore(uint32_t i) const {
    return i < kTrialRecords ? static_cast<uint32_t>(bytes[kRecordScores + 2 * i] | bytes[kRecordScores + 2 * i + 1] << 8)
                             : 0;
}
void TrialData::SetRecordScore(uint32_t i, uint32_t score) {
    if (i >= kTrialRecords) return;
    bytes[kRecordScores + 2 * i] = static_cast<uint8_t>(score);
    bytes[kRecordScores + 2 * i + 1] = static_cast<uint8_t>(score >> 8);
}
uint32_t TrialData::RecordLevel(uint32_t i) const { return i < kTrialRecords ? bytes[kRecordLevels + i] : 0; }
void TrialData::SetRecordLevel(uint32_t i, uint32_t level) {
    if (i < kTrialRecords) bytes[kRecordLevels + i] = static_cast<uint8_t>(std::min(level, kTrialLevels - 1));
}
uint32_t TrialData::RecordUses(uint32_t i) const { return i < kTrialRecords ? bytes[kRecordUses + i] : 0; }
void TrialData::SetRecordUses(uint32_t i, uint32_t uses) {
    if (i < kTrialRecords) bytes[kRecordUses + i] = static_cast<uint8_t>(std::min(uses, kMaxSubstituteUses));
}
uint32_t TrialData::RecordKey(uint32_t i) const {
    return TrialRecordKey(RecordScore(i), static_cast<int32_t>(RecordLevel(i)), RecordUses(i));
}

bool TrialData::Unlocked(uint32_t id) const { return id < kPresetCount && GetBit(bytes, kUnlocks, id); }
void TrialData::SetUnlocked(uint32_t id, bool on) {
    if (id < kPresetCount) SetBit(bytes, kUnlocks, id, on);
}
bool TrialData::Award(uint32_t i) const { return i < kTrialAwards && GetBit(bytes, kAwards, i); }
void TrialData::SetAward(uint32_t i, bool on) {
    if (i < kTrialAwards) SetBit(bytes, kAwards, i, on);
}
// Thirteen explanations have a bit here; a number of 13 or more reads as not explained, and
// setting it does nothing.
bool TrialData::Explained(uint32_t i) const { return i < 13 && GetBit(bytes, kExplained, i); }
void TrialData::SetExplained(uint32_t i, bool on) {
    if (i < 13) SetBit(bytes, kExplained, i, on);
}
bool TrialData::RivalBeaten(uint32_t i) const { return i < kTrialRivals && GetBit(bytes, kRivals, i); }
void TrialData::SetRivalBeaten(uint32_t i, bool on) {
    if (i < kTrialRivals) SetBit(bytes, kRivals, i, on);
}
// The low 14 bits are presets 0-13, the ones GetPresetName gives the first ending.
bool TrialData::FirstFourteenUnlocked() const { return (ReadU32(bytes + kUnlocks) & 0x3FFF) == 0x3FFF; }
bool TrialData::AllUnlocked() const { return (ReadU32(bytes + kUnlocks) & 0x0FFFFFFF) == 0x0FFFFFFF; }

// Packs three values so that one unsigned comparison orders the runs: score from bit 16, level
// from bit 6, and in the low six bits 50 - uses, which holds for uses 0-50. Score 100, level 4 and
// 2 uses give 6553600 + 256 + 48 = 6553904. With 51 uses the last term would wrap to 63 and rank
// above 0 uses, so the cap on uses matters here too.
uint32_t TrialRecordKey(uint32_t score, int32_t level, uint32_t uses) {
    return score * 65536u + (static_cast<uint32_t>(level * 64) & 0xFFF) + ((0u - uses - 14u) & 63u);
}

// ---- The file ---------------------------------------------------------------------------------------------

void ResetTrialData(TrialData& data) {
    std::memset(data.bytes, 0, kTrialDataBytes);
    // Zeroed slots would read as preset 0, so they are marked empty before the unlocks are derived
    // from the stock.
    for (uint32_t s = 0; s < kStockSlots; ++s) data.bytes[kStock + s] = kEmptyStockSlot;
    for (uint32_t id = 0; id < 6; ++id) data.SetPresetLevel(id, 1);
    SyncTrialUnlocks(data);
}

// Reads each stored value and writes it back through its clamping setter. Record scores need no
// pass, since every 16-bit value is a possible score.
void ClampTrialData(TrialData& data) {
    for (uint32_t s = 0; s < kStockSlots; ++s) {
        if (data.bytes[kStock + s] >= kPresetCount) data.bytes[kStock + s] = kEmptyStockSlot;
    }
    for (uint32_t id = 0; id < kPresetCount; ++id) data.SetPresetLevel(id, data.bytes[kPresetLevels + id]);
    // A six-bit field read from a file may hold 50-63, which comes down to 49 here.
    data.SetLevel(data.Level());
    data.SetSubstituteUses(data.SubstituteUses());
    for (uint32_t i = 0; i < kTrialRecords; ++i) {
        // The name ends inside its field, between characters: a damaged file may hold a
        // two-byte character across the field's last byte.
        char* name = reinterpret_cast<char*>(data.bytes + kRecordNames + kTrialRecordNameBytes * i);
        // Starts zeroed and receives at most 18 bytes, so its last byte stays zero and ends the
        // name even when the stored field has no zero at all.
        char kept[kTrialRecordNameBytes] = {};
        StrCopyN(kept, name, kTrialRecordNameBytes - 1);
        CopyBytes(kept, name, kTrialRecordNameBytes);
        data.SetRecordLevel(i, data.RecordLevel(i));
        data.SetRecordUses(i, data.RecordUses(i));
    }
}

bool SaveTrialData(const TrialData& data) {
    uint8_t block[kBlockBytes];
    // Encoding comes first, so a failure here leaves the existing file untouched.
    if (EncodeSaveBlock(data.bytes, block, kTrialDataBytes) != kBlockBytes) return false;
    plat::Files* files = plat::Get().files;
    return files != nullptr && files->ReplaceWhole(kTrialDataFile, block, sizeof block);
}

void LoadTrialData(TrialData& data) {
    plat::Files* files = plat::Get().files;
    const int handle = files != nullptr ? files->Open(kTrialDataFile, plat::OpenMode::Read) : 0;
    if (handle <= 0) {
        ResetTrialData(data);
        // The result is not passed on: the defaults in memory are usable whether or not the file
        // could be created.
        SaveTrialData(data);
        return;
    }
    uint8_t block[kBlockBytes];
    // A wrong size becomes -1 without reading, so it ends in the same branch as a short read.
    const long got = files->Size(handle) == static_cast<long>(kBlockBytes) ? files->Read(handle, block, sizeof block) : -1;
    files->Close(handle);
    // Decoding is tried only on a complete block. On failure the defaults replace whatever is in
    // memory, but the file on disk is not rewritten here; the next save replaces it.
    if (got != static_cast<long>(kBlockBytes) || !DecodeSaveBlock(block, kBlockBytes, data.bytes, kTrialDataBytes)) {
        ResetTrialData(data);
        return;
    }
    ClampTrialData(data);
}

// ---- Runs, records, unlocks and awards ------------------------------------------------------------------

bool LoadTrialRun(const TrialData& data, TrialRun& run) {
    HorseCode code = {};
    std::memcpy(code, data.bytes + kCode, kHorseCodeTextBytes);
    const bool decoded = DecodeHorsePassword(run.horse, code) == 1;
    // Only the horse is emptied. The level, stock and preset levels are still loaded below, so the
    // presets remain available for a new run.
    if (!decoded) run.horse = CustomHorse{};
    // The file holds the last level cleared and the run state the level to play, so a stored 4
    // resumes at 5. The cap keeps a stored 49 at 49.
    run.level = std::min(data.Level() + 1, kTrialLevels - 1);
    run.category = data.Category();
    run.substituteUses = data.SubstituteUses();
    run.speaker = data.Secretary();
    run.score = data.Score();
    run.stockCount = 0;
    std::fill(std::begin(run.stock), std::end(run.stock), kEmptyStockSlot);
    // Closes the gaps while copying: slots 255, 3, 255, 7, 255 become 3, 7 with a count of 2. The
    // run's stock has its presets first and empty slots after them, which the code using
    // stockCount relies on.
    for (uint32_t s = 0; s < kStockSlots; ++s) {
        if (data.Stock(s) < kPresetCount) run.stock[run.stockCount++] = data.Stock(s);
    }
    for (uint32_t id = 0; id < kPresetCount; ++id) run.presetLevels[id] = data.PresetLevel(id);
    return decoded;
}

// Changes the data in memory only; writing the file is left to the caller. An ended run also has
// its stock in the run state emptied and its preset levels raised.
void UpdateTrialData(TrialData& data, TrialRun& run, bool ended, bool lastBySubstitute) {
    if (!ended) {
        HorseCode code;
        EncodeHorsePassword(run.horse, code);
        std::memcpy(data.bytes + kCode, code, kHorseCodeTextBytes);
        data.SetCategory(run.category);
        // Here run.level is the level just cleared; LoadTrialRun adds the one that leads to the
        // next.
        data.SetLevel(run.level);
        data.SetSubstituteUses(run.substituteUses);
        data.SetSecretary(run.speaker);
        data.SetScore(run.score);
        for (uint32_t s = 0; s < kStockSlots; ++s) {
            data.SetStock(s, s < run.stockCount ? run.stock[s] : kEmptyStockSlot);
        }
        for (uint32_t id = 0; id < kPresetCount; ++id) data.SetPresetLevel(id, run.presetLevels[id]);
    } else {
        std::memset(data.bytes + kCode, 0, kHorseCodeTextBytes);
        SetField(data.bytes, kProgressField, 0);
        SetField(data.bytes, kCategoryField, 0);
        SetField(data.bytes, kLevelField, 0);
        SetField(data.bytes, kUsesField, 0);
        SetField(data.bytes, kSecretaryField, 0);
        data.SetScore(0);
        // The substitutes left in the stock go back to their presets a level stronger.
        for (uint32_t s = 0; s < run.stockCount && s < kStockSlots; ++s) {
            const uint32_t id = run.stock[s];
            // Each slot counts, so a preset at level 2 that fills two slots goes to level 4, up to
            // the cap of 50.
            if (id < kPresetCount) run.presetLevels[id] = std::min(run.presetLevels[id] + 1, kMaxPresetLevel);
        }
        run.stockCount = 0;
        std::fill(std::begin(run.stock), std::end(run.stock), kEmptyStockSlot);
        for (uint32_t s = 0; s < kStockSlots; ++s) data.SetStock(s, kEmptyStockSlot);
        // Written after the raises, so SyncTrialUnlocks below works from the final levels.
        for (uint32_t id = 0; id < kPresetCount; ++id) data.SetPresetLevel(id, run.presetLevels[id]);
        // Places count from 0, so a value above 2 means fourth or worse.
        const bool failed = run.lastPlace > 2;
        // A failed level was not cleared, so the record names the one before it. Failing on level
        // 0 gives -1, which AddTrialRecord turns away.
        const int32_t level = static_cast<int32_t>(run.level) - (failed ? 1 : 0);
        // The substitute use spent on the failed level is not held against the record: failing
        // level 7 by substitute with 3 uses is recorded as level 6 with 2 uses.
        const uint32_t uses = run.substituteUses - (failed && lastBySubstitute && run.substituteUses > 0 ? 1 : 0);
        AddTrialRecord(data, run.score, run.horse.runner.GetName(), level, uses);
    }
    SyncTrialUnlocks(data);
}

void AddTrialRecord(TrialData& data, uint32_t score, const char* name, int32_t level, uint32_t uses) {
    if (level < 0) return;
    const uint32_t key = TrialRecordKey(score, level, uses);
    // Stops at the first free slot or smaller key. Since equal keys are passed over, a new run
    // that ties goes below the older one.
    uint32_t at = 0;
    // Free slots count below every run.
    while (at < kTrialRecords && data.HasRecord(at) && data.RecordKey(at) >= key) ++at;
    if (at >= kTrialRecords) return;
    // Runs from the bottom up so that each record is copied before it is overwritten; the last one
    // drops out of a full list.
    for (uint32_t i = kTrialRecords - 1; i > at; --i) {
        std::memcpy(data.bytes + kRecordNames + kTrialRecordNameBytes * i,
                    data.bytes + kRecordNames + kTrialRecordNameBytes * (i - 1), kTrialRecordNameBytes);
        data.SetRecordScore(i, data.RecordScore(i - 1));
        data.SetRecordLevel(i, data.RecordLevel(i - 1));
        data.SetRecordUses(i, data.RecordUses(i - 1));
    }
    // The name has to be non-empty, because HasRecord judges a slot by its first character and
    // readers stop at the first free slot.
    data.SetRecordName(at, name);
    data.SetRecordScore(at, score);
    data.SetRecordLevel(at, static_cast<uint32_t>(level));
    data.SetRecordUses(at, uses);
}

// Only ever sets bits. The stock is checked as well as the levels because taking a preset along
// lowers its level, possibly to 0, and it must still count as unlocked.
void SyncTrialUnlocks(TrialData& data) {
    for (uint32_t s = 0; s < kStockSlots; ++s) {
        if (data.Stock(s) < kPresetCount) data.SetUnlocked(data.Stock(s), true);
    }
    for (uint32_t id = 0; id < kPresetCount; ++id) {
        if (data.PresetLevel(id) != 0) data.SetUnlocked(id, true);
    }
    if (data.FirstFourteenUnlocked()) data.SetAward(23, true);
    if (data.AllUnlocked()) data.SetAward(24, true);
}

void UpdateTrialAwards(TrialData& data, uint32_t level, uint32_t category, uint32_t place, uint32_t rival,
                       bool horseWon, uint32_t uses) {
    // Places count from 0, so the first three finishers go on.
    if (place > 2) return;
    // Levels count from 0: these are the fifth, tenth, fifteenth and twentieth.
    const uint32_t milestones[4] = {4, 9, 14, 19};
    for (uint32_t m = 0; m < 4; ++m) {
        if (level != milestones[m]) continue;
        // One bit for each of the eight categories. When all are set the byte is 0xFF and the odd
        // award of the pair follows: for m = 1 that is award 3, next to award 2 for reaching the
        // level.
        data.SetCategoryByte(m, static_cast<uint8_t>(data.CategoryByte(m) | 1u << (category & 7)));
        if (data.CategoryByte(m) == 0xFF) data.SetAward(2 * m + 1, true);
        data.SetAward(2 * m, true);
        if (m == 3) {
            data.SetAward(8, true);
            // Byte 4 collects the categories in which this level was reached without a substitute;
            // award 9 needs all eight.
            if (uses == 0) data.SetCategoryByte(4, static_cast<uint8_t>(data.CategoryByte(4) | 1u << (category & 7)));
            if (data.CategoryByte(4) == 0xFF) data.SetAward(9, true);
        }
    }
    if (level == 29) data.SetAward(10, true), data.SetAward(11, true);
    if (level == 39) data.SetAward(12, true), data.SetAward(13, true);
    if (level == 49) data.SetAward(14, true), data.SetAward(15, true);
    // kNoRival is 25, equal to kTrialRivals, so a race without a rival fails the first test.
    if (rival < kTrialRivals && place == 0 && horseWon) {
        data.SetRivalBeaten(rival, true);
        // Rivals 0-23 fall into three groups by their number mod 3: rival 7 gives 16 + 2 * 1 =
        // award 18. Rival 24 stands alone with award 22.
        data.SetAward(rival == 24 ? 22 : 16 + 2 * (rival % 3), true);
    }
    for (uint32_t g = 0; g < 3; ++g) {
        bool all = true;
        // Group g is rivals g, g + 3 and so on up to g + 21, eight in all; beating the whole group
        // gives award 17, 19 or 21.
        for (uint32_t r = g; r < 24; r += 3) all = all && data.RivalBeaten(r);
        if (all) data.SetAward(17 + 2 * g, true);
    }
}

// Records are packed from slot 0, so the first free one ends the list. The caller's array needs
// room for up to kTrialRecords places.
uint32_t TrialRecordPlaces(const TrialData& data, uint8_t* places) {
    uint32_t keys[kTrialRecords];
    uint32_t count = 0;
    for (uint32_t i = 0; i < kTrialRecords && data.HasRecord(i); ++i) keys[count++] = data.RecordKey(i);
    AssignTiedRanks(count, keys, places);
    return count;
}
