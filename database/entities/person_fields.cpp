// Kana-coded readings kept inside their fields and the sanitizers for copied-in records.
#include "database/entities/person_fields.h"

#include "database/storage/kana_code.h"
#include "database/storage/name_text.h"
#include "framework/strings.h"

namespace {

// Room for the code of any text the setters take (at most one code byte per text byte).
constexpr uint32_t kCodeScratchBytes = 256;
// Longest code in bytes, its terminating zero not counted, so the largest field the setters take
// is 33 bytes.
constexpr uint32_t kLongestCodeField = 32;

// Encodes into scratch; false when the text is null or too long. The text is far shorter than
// the scratch, so its code is never cut here.
bool EncodeToScratch(const char* text, uint32_t maxTextBytes, uint8_t* scratch, uint32_t* codeBytes) {
    // Null is ruled out before StrLen reads the text. The limit must stay below 128, half the
    // scratch, so a code of at most one byte per text byte leaves room to spare.
    if (text == nullptr || maxTextBytes >= kCodeScratchBytes / 2) return false;
    if (StrLen(text) > maxTextBytes) return false;
    FillBytes(scratch, kCodeScratchBytes, 0);
    *codeBytes = EncodeKanaName(text, scratch, kCodeScratchBytes);
    return true;
}

// The caller keeps codeBytes at fieldBytes - 1 or less; the zero fill then supplies the terminator
// and clears what is left of a longer old code.
void WriteCode(uint8_t* field, uint32_t fieldBytes, const uint8_t* code, uint32_t codeBytes) {
    FillBytes(field, fieldBytes, 0);
    CopyBytes(code, field, codeBytes);
}

}  // namespace

bool StoreKanaReading(uint8_t* field, uint32_t fieldBytes, const char* text, uint32_t maxTextBytes) {
    // A size of 0 has to go here, since fieldBytes - 1 below would wrap to a huge unsigned limit.
    if (fieldBytes < 1 || fieldBytes > kLongestCodeField + 1) return false;
    uint8_t scratch[kCodeScratchBytes];
    uint32_t codeBytes = 0;
    if (!EncodeToScratch(text, maxTextBytes, scratch, &codeBytes)) return false;
    // A 17-byte field takes 16 codes; with 17 it is refused before anything is written.
    if (codeBytes > fieldBytes - 1) return false;
    WriteCode(field, fieldBytes, scratch, codeBytes);
    return true;
}

bool StoreKanaReadingCut(uint8_t* field, uint32_t fieldBytes, const char* text,
                         uint32_t maxTextBytes) {
    if (fieldBytes < 1 || fieldBytes > kLongestCodeField + 1) return false;
    uint8_t scratch[kCodeScratchBytes];
    uint32_t codeBytes = 0;
    if (!EncodeToScratch(text, maxTextBytes, scratch, &codeBytes)) return false;
    // With a 9-byte field, 12 codes become 8 and the ninth byte stays zero.
    codeBytes = MinUint(codeBytes, fieldBytes - 1);
    WriteCode(field, fieldBytes, scratch, codeBytes);
    return true;
}

bool StoreKanaCode(uint8_t* field, uint32_t fieldBytes, const char* code) {
    if (code == nullptr || StrLen(code) > fieldBytes - 1) return false;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(code);
    if (fieldBytes == 17) {
        CopyKanaName16(field, source);
    } else if (fieldBytes == 9) {
        CopyKanaName8(field, source);
    } else {
        return false;
    }
    return true;
}

const char* DecodeKanaField(const uint8_t* field, uint32_t fieldBytes) {
    // Working on a copy lets the terminator be forced without changing the record. A size of 0
    // leaves the copy all zero, an empty code.
    uint8_t code[kLongestCodeField + 1] = {};
    uint32_t n = MinUint(fieldBytes, kLongestCodeField + 1);
    if (n > 0) {
        CopyBytes(field, code, n - 1);
        code[n - 1] = 0;
    }
    return DecodeKanaNameRotating(code);
}

void SanitizeTextField(uint8_t* field, uint32_t fieldBytes) {
    if (fieldBytes == 0) return;
    // The text is held here because the field is zeroed before it is written back. From a field
    // over 256 bytes, at most 255 bytes of text survive.
    char text[kCodeScratchBytes] = {};
    uint32_t n = MinUint(fieldBytes, kCodeScratchBytes);
    CopyBytes(field, text, n);
    text[n - 1] = 0;
    FillBytes(field, fieldBytes, 0);
    StrCopyN(reinterpret_cast<char*>(field), text, n - 1);
}

void SanitizeKanaField(uint8_t* field, uint32_t fieldBytes) {
    if (fieldBytes == 0) return;
    field[fieldBytes - 1] = 0;
    // Once a zero is met, every later byte is cleared too: 5 0 7 9 becomes 5 0 0 0.
    bool ended = false;
    for (uint32_t i = 0; i < fieldBytes; ++i) {
        if (field[i] == 0) ended = true;
        if (ended) field[i] = 0;
    }
}

void SanitizeField(uint8_t* record, const Field& f, uint32_t fallback) {
    if (ReadField(record, f) > f.max) WriteField(record, f, fallback);
}

void SanitizeBytes(uint8_t* bytes, uint32_t count, uint8_t max, uint8_t fallback) {
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes[i] > max) bytes[i] = fallback;
    }
}

uint8_t* SplitFieldAddress(const SplitTable& s, uint32_t id, SplitOffsets at, bool nullForBadId) {
    switch (s.Which(id)) {
        case SplitTable::Part::Detailed: return s.detailed.Record(id) + at.detailed;
        case SplitTable::Part::Light: return s.light.Record(s.LightIndex(id)) + at.light;
        case SplitTable::Part::Bad: break;
    }
    // The record at index boundary serves as the spare for bad ids.
    return nullForBadId ? nullptr : s.detailed.Record(s.boundary) + at.detailed;
}

const char* GetSplitText(const SplitTable& s, uint32_t id, SplitOffsets at, bool emptyForBadId) {
    const uint8_t* field = SplitFieldAddress(s, id, at, emptyForBadId);
    return field ? reinterpret_cast<const char*>(field) : g_EmptyText;
}

bool SetSplitText(const SplitTable& s, uint32_t id, SplitOffsets at, uint32_t maxBytes,
                  const char* text) {
    if (s.Which(id) == SplitTable::Part::Bad || text == nullptr || StrLen(text) > maxBytes) {
        return false;
    }
    // Bad ids have already returned, so the address cannot be null here.
    StrCopyN(reinterpret_cast<char*>(SplitFieldAddress(s, id, at, true)), text, maxBytes);
    return true;
}

void PushHistory(uint8_t* history, uint8_t value) {
    // Runs from the old end so each value is read before it is overwritten: 1 2 3 4 5 with 9
    // pushed gives 9 1 2 3 4.
    for (uint32_t i = 4; i > 0; --i) history[i] = history[i - 1];
    history[0] = value;
}
