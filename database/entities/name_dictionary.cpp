// The name dictionary (RZQDATA3.RZQ): its loader, word ids, word texts and attributes, the texts
// of word pairs, the preset names and the created-name table.
#include <cstring>

#include "database/storage/fatal.h"
#include "database/entities/horse_names.h"
#include "database/storage/kana_code.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/file.h"
#include "framework/strings.h"

namespace {

const char kDictionaryFile[] = "RZQDATA3.RZQ";

uint32_t g_WordCount = 0;   // N of the loaded dictionary; 0 while none is loaded

// Offset entry e of the index (entry 2N is the text size the loader appends).
uint32_t IndexEntry(uint32_t e) { return ReadU32(g_NameIndexMem.GetData() + e * 4); }

uint32_t ReadFully(File& file, void* buffer, uint32_t n) {
    uint8_t* p = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < n) {
        uint32_t got = file.Read(p + done, n - done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

void TakeBlock(HeapBlock& block, uint32_t bytes) {
    if (!block.bAlloc(bytes)) FatalOutOfMemory();
    block.SetInUse();
}

// A dictionary file that does not hold what its counts promise: the same end as a missing one,
// so no offset of it is ever followed.
[[noreturn]] void RefuseDictionary(File& file) {
    file.Close();
    FreeNameDictionary();
    g_WordCount = 0;
    FatalFileDamaged(kDictionaryFile);
}

// The offsets of every form must rise from 0 to the text size, and no form may be longer than a
// stored name field holds.
bool AreOffsetsSound(uint32_t words, uint32_t textBytes) {
    uint32_t previous = 0;
    for (uint32_t e = 0; e <= 2 * words; ++e) {
        uint32_t offset = IndexEntry(e);
        if (offset > textBytes || offset < previous) return false;
        if (e > 0 && offset - previous > kWordCodeMax) return false;
        previous = offset;
    }
    return IndexEntry(0) == 0;
}

// Presets and attributes hold values the readers test; a text byte of 0 would end a form early,
// and a byte that stands for no character is no text of ours.
bool AreTextsSound(uint32_t textBytes) {
    const uint8_t* text = g_NameTextMem.GetData();
    for (uint32_t i = 0; i < textBytes; ++i) {
        if (text[i] == 0 || KanaCodeToSjis(text[i]) == 0) return false;
    }
    return true;
}

// The text size is what the file size leaves, so a file a few bytes short would load with its
// attribute words and presets shifted into one another. Their own rules catch that: attribute
// words use bits 0-10 only, and a preset names a dictionary word or none (0xFFFF).
bool AreAttributesAndPresetsSound(uint32_t words) {
    const uint8_t* attributes = g_NameAttrMem.GetData();
    for (uint32_t w = 0; w < words; ++w) {
        if (ReadU16(attributes + 2 * w) & 0xF800) return false;
    }
    const uint8_t* presets = g_NamePresetMem.GetData();
    for (uint32_t i = 0; i < kPresetBytes / 2; ++i) {
        uint32_t id = ReadU16(presets + 2 * i);
        if (id != 0xFFFF && id >= words) return false;
    }
    return true;
}

const uint8_t kNoAttributes[2] = {0, 0};

}  // namespace

void LoadNameDictionary() {
    File file;
    if (!file.Open(kDictionaryFile, File::kReadOnly)) FatalFileOpen(kDictionaryFile);
    FreeNameDictionary();
    g_WordCount = 0;

    const uint32_t size = file.GetSize();
    uint8_t head[2];
    if (size < 2 + kPresetBytes || ReadFully(file, head, 2) != 2) RefuseDictionary(file);
    const uint32_t words = ReadU16(head);
    // 2 + 8N + T + 2N + 1200 bytes with T >= 0: the count must leave room for its own tables.
    const uint64_t fixedBytes = 10ull * words + 2 + kPresetBytes;
    if (words == 0 || words >= kMaxDictionaryWords || fixedBytes > size) RefuseDictionary(file);
    const uint32_t textBytes = size - static_cast<uint32_t>(fixedBytes);

    TakeBlock(g_NameIndexMem, 8 * words + 4);
    if (ReadFully(file, g_NameIndexMem.GetData(), 8 * words) != 8 * words) RefuseDictionary(file);
    WriteU32(g_NameIndexMem.GetData() + 8 * words, textBytes);

    TakeBlock(g_NameTextMem, textBytes);
    if (ReadFully(file, g_NameTextMem.GetData(), textBytes) != textBytes) RefuseDictionary(file);
    TakeBlock(g_NameAttrMem, 2 * words);
    if (ReadFully(file, g_NameAttrMem.GetData(), 2 * words) != 2 * words) RefuseDictionary(file);
    TakeBlock(g_NamePresetMem, kPresetBytes);
    if (ReadFully(file, g_NamePresetMem.GetData(), kPresetBytes) != kPresetBytes) RefuseDictionary(file);
    file.Close();

    if (!AreOffsetsSound(words, textBytes) || !AreTextsSound(textBytes) || !AreAttributesAndPresetsSound(words)) {
        FreeNameDictionary();
        FatalFileDamaged(kDictionaryFile);
    }
    g_WordCount = words;
}

// ---- Word ids ------------------------------------------------------------------------------------

uint32_t GetDictionaryWordCount() {
    // The blocks may have been given back by a fatal exit or a shutdown.
    return g_NameIndexMem.GetData() != nullptr ? g_WordCount : 0;
}

int IsDictionaryWord(uint32_t w) { return w < GetDictionaryWordCount() ? 1 : 0; }

int IsWordIdValid(uint32_t w) {
    return IsDictionaryWord(w) || (w >= kCreatedNameFirstId && w <= kCreatedNameLastId) ? 1 : 0;
}

int IsWordIdOrNone(uint32_t w) { return IsWordIdValid(w) || (w & 0xFFFF) == 0xFFFF ? 1 : 0; }

uint32_t InvalidWordId() { return kInvalidWordId; }

uint32_t GetWordCode(uint32_t w, uint8_t* buffer, uint32_t form, uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    buffer[0] = 0;
    if (form >= 2) return 0;
    uint32_t n = 0;
    if (IsDictionaryWord(w)) {
        uint32_t start = IndexEntry(2 * w + form);
        uint32_t end = IndexEntry(2 * w + form + 1);
        const uint8_t* text = g_NameTextMem.GetData();
        while (start + n < end && n + 1 < capacity) {
            buffer[n] = text[start + n];
            ++n;
        }
    } else if (w >= kCreatedNameFirstId && w <= kCreatedNameLastId && g_CreatedNameTable.IsAllocated()) {
        const uint8_t* slot = GetCreatedNameSlot(w - kCreatedNameFirstId);
        while (n < kCreatedNameBytes && slot[n] != 0 && n + 1 < capacity) {
            buffer[n] = slot[n];
            ++n;
        }
    }
    buffer[n] = 0;
    return n;
}

uint32_t GetWordText(uint32_t w, char* out, uint32_t form, uint32_t capacity) {
    uint8_t code[kWordCodeMax + 1];
    GetWordCode(w, code, form, sizeof code);
    return DecodeKanaName(code, out, capacity);
}

const uint8_t* GetWordAttributes(uint32_t w) {
    if (GetDictionaryWordCount() == 0) return kNoAttributes;
    return g_NameAttrMem.GetData() + 2 * (IsDictionaryWord(w) ? w : 0);
}

namespace {

// Bits of the attribute word; an id that is not valid reads the default of the bit.
uint32_t AttrBits(uint32_t w, uint32_t first, uint32_t width, uint32_t badDefault) {
    if (!IsWordIdValid(w)) return badDefault;
    uint32_t word = ReadU16(GetWordAttributes(w));
    return (word >> first) & ((1u << width) - 1u);
}

}  // namespace

uint32_t GetWordAttrKind(uint32_t w) { return AttrBits(w, 0, 2, 0); }
uint32_t GetWordAttrBit2(uint32_t w) { return AttrBits(w, 2, 1, 1); }
uint32_t GetWordAttrBit3(uint32_t w) { return AttrBits(w, 3, 1, 1); }
uint32_t GetWordAttrBit4(uint32_t w) { return AttrBits(w, 4, 1, 1); }
uint32_t GetWordAttrBit5(uint32_t w) { return AttrBits(w, 5, 1, 1); }
uint32_t GetWordAttrBit6(uint32_t w) { return AttrBits(w, 6, 1, 1); }
uint32_t GetWordAttrBit7(uint32_t w) { return AttrBits(w, 7, 1, 0); }
uint32_t GetWordAttrBit8(uint32_t w) { return AttrBits(w, 8, 1, 1); }
uint32_t GetWordAttrBit9(uint32_t w) { return AttrBits(w, 9, 1, 1); }
uint32_t GetWordAttrBit10(uint32_t w) { return AttrBits(w, 10, 1, 1); }

// ---- Name texts ----------------------------------------------------------------------------------

uint32_t JoinNameWords(const uint16_t* pair, uint8_t* buffer, uint32_t form, uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    buffer[0] = 0;
    if (pair == nullptr) return 0;
    uint32_t n = GetWordCode(pair[0], buffer, form, capacity);
    if (!IsWordIdValid(pair[1])) return n;
    uint8_t second[kWordCodeMax + 1];
    uint32_t m = GetWordCode(pair[1], second, form, sizeof second);
    // A Latin second word stands apart from the first unless the first ends in a joining mark.
    if (m > 0 && IsKanaCodeCapitalLatin(second[0]) && n > 0) {
        uint8_t last = buffer[n - 1];
        if (last != kKanaCodeApostrophe && last != kKanaCodePeriod && last != kKanaCodeHyphen &&
            n + 1 < capacity) {
            buffer[n++] = kKanaCodeSpace;
        }
    }
    for (uint32_t i = 0; i < m && n + 1 < capacity; ++i) buffer[n++] = second[i];
    buffer[n] = 0;
    return n;
}

uint32_t GetNamePairText(const uint16_t* pair, char* out, uint32_t form, uint32_t capacity) {
    uint8_t code[kPairCodeBytes];
    JoinNameWords(pair, code, form, sizeof code);
    return DecodeKanaName(code, out, capacity);
}

const char* GetNamePairTextRotating(const uint16_t* pair, uint32_t form) {
    static TextRing<5, 38> ring;
    char* buffer = ring.Next();
    GetNamePairText(pair, buffer, form, 38);
    return buffer;
}

int IsPresetIndexValid(uint32_t i) { return i < kPresetNameCount ? 1 : 0; }

void GetPresetName(uint32_t i, uint16_t* pair) {
    if (pair == nullptr) return;
    pair[0] = pair[1] = 0xFFFF;
    if (!IsPresetIndexValid(i) || g_NamePresetMem.GetData() == nullptr) return;
    const uint8_t* p = g_NamePresetMem.GetData() + i * 4;
    pair[0] = ReadU16(p);
    pair[1] = ReadU16(p + 2);
}

const char* GetPresetNameText(uint32_t i, uint16_t* pair) {
    static TextRing<5, 29> ring;
    uint16_t local[2];
    uint16_t* target = pair != nullptr ? pair : local;
    GetPresetName(i, target);
    char* buffer = ring.Next();
    GetNamePairText(target, buffer, 0, 29);
    return buffer;
}

// ---- Created names -------------------------------------------------------------------------------

void ClearCreatedNames() {
    if (g_CreatedNameTable.IsAllocated()) FillBytes(g_CreatedNameTable.Data(), g_CreatedNameTable.BlockBytes(), 0);
}

void SetCreatedName(uint32_t i, const char* text) {
    if (i >= kCreatedNameSlots || !g_CreatedNameTable.IsAllocated()) return;
    uint8_t code[kCreatedNameBytes + 1];
    uint32_t n = EncodeKanaName(text, code, sizeof code);
    uint8_t* slot = GetCreatedNameSlot(i);
    // A name of nine code bytes fills the slot; the readers stop at nine.
    for (uint32_t k = 0; k < kCreatedNameBytes; ++k) slot[k] = k < n ? code[k] : 0;
}

void GetCreatedNameCode(uint32_t i, uint8_t* out) {
    if (out == nullptr) return;
    uint32_t n = 0;
    if (g_CreatedNameTable.IsAllocated()) {
        const uint8_t* slot = GetCreatedNameSlot(i);
        while (n < kCreatedNameBytes && slot[n] != 0) {
            out[n] = slot[n];
            ++n;
        }
    }
    out[n] = 0;
}

uint32_t FindFreeCreatedNameSlot() {
    if (!g_CreatedNameTable.IsAllocated()) return kCreatedNameSlots;
    // Slots 0-3 belong to the crown names of the player and the partner club.
    for (uint32_t i = 4; i < kCreatedNameSlots; ++i) {
        if (GetCreatedNameSlot(i)[0] == 0) return i;
    }
    return kCreatedNameSlots;
}

uint32_t AddCreatedName(const char* text) {
    uint32_t slot = FindFreeCreatedNameSlot();
    if (slot >= kCreatedNameSlots) return kInvalidWordId;
    SetCreatedName(slot, text);
    return kCreatedNameFirstId + slot;
}

void ClearCreatedName(uint32_t i) {
    if (i < kCreatedNameSlots && g_CreatedNameTable.IsAllocated()) GetCreatedNameSlot(i)[0] = 0;
}

uint32_t GetCrownNameSlot(uint32_t owner, uint32_t which, const char* text) {
    if (which > 1 || !g_CreatedNameTable.IsAllocated()) return kInvalidWordId;
    uint32_t slot;
    if (owner == 56) {
        slot = which;
    } else if (owner == 57) {
        slot = 2 + which;
    } else {
        return kInvalidWordId;
    }
    if (GetCreatedNameSlot(slot)[0] == 0) SetCreatedName(slot, text);
    return kCreatedNameFirstId + slot;
}
