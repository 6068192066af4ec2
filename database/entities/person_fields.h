// Field helpers shared by the people, ranch and owner tables: kana-coded readings kept inside
// their fixed fields, and the checks that make records copied in from owner files safe to use.
#pragma once

#include <cstdint>

#include "database/storage/record_bytes.h"
#include "database/storage/table_module.h"
#include "framework/strings.h"

// Encodes a Shift-JIS text (at most maxTextBytes bytes) into a kana-coded field of fieldBytes
// bytes. The code takes one byte per character, so a text within its byte limit can still code
// longer than the field: such a text is refused like any over-long text. Returns whether stored;
// a refused text leaves the field as it was.
bool StoreKanaReading(uint8_t* field, uint32_t fieldBytes, const char* text, uint32_t maxTextBytes);

// The same, but a code too long for the field is cut after fieldBytes - 1 characters (the code
// has one byte per character, so any cut lies between characters).
bool StoreKanaReadingCut(uint8_t* field, uint32_t fieldBytes, const char* text,
                         uint32_t maxTextBytes);

// Copies coded bytes into a field of 17 or 9 bytes (through the kana-name copiers); a code that
// would leave the field without its terminator is refused.
bool StoreKanaCode(uint8_t* field, uint32_t fieldBytes, const char* code);

// The Shift-JIS text of a kana-coded field (a ring buffer of the decoder). At most
// fieldBytes - 1 codes are read, so a field without its terminator cannot run into its
// neighbours.
const char* DecodeKanaField(const uint8_t* field, uint32_t fieldBytes);

// ---- Sanitizers for records that other players' files bring in ----------------------------------
// A Shift-JIS text field of fieldBytes bytes: ends inside the field, no double-byte character cut
// in half, and zero bytes after the text.
void SanitizeTextField(uint8_t* field, uint32_t fieldBytes);
// A kana-coded field: ends inside the field, zero bytes after the code.
void SanitizeKanaField(uint8_t* field, uint32_t fieldBytes);
// A field whose value lies above its maximum gets the fallback (its clear default).
void SanitizeField(uint8_t* record, const Field& f, uint32_t fallback);
// Every byte of a run above max becomes the fallback.
void SanitizeBytes(uint8_t* bytes, uint32_t count, uint8_t max, uint8_t fallback);

// ---- Split entities ------------------------------------------------------------------------------
// A field the detailed and the light record both carry, at its offset in each.
struct SplitOffsets {
    uint16_t detailed;
    uint16_t light;
};
// The field's address in the record of a plain id; for a bad id the spare detailed record's
// field, or null when emptyForBadId asks for the shared empty text instead.
uint8_t* SplitFieldAddress(const SplitTable& s, uint32_t id, SplitOffsets at, bool nullForBadId);
// A text getter of a split entity (the spare detailed record's text, or the shared empty text
// when emptyForBadId is set, for a bad id).
const char* GetSplitText(const SplitTable& s, uint32_t id, SplitOffsets at, bool emptyForBadId);
// A text setter: ignores a bad id, a null text and a text longer than maxBytes.
bool SetSplitText(const SplitTable& s, uint32_t id, SplitOffsets at, uint32_t maxBytes,
                  const char* text);

// Element `index` of a field that repeats back to back (the placings of a person's record).
inline Field FieldElement(const Field& f, uint32_t index) {
    Field e = f;
    e.offset = static_cast<uint16_t>(f.offset + index * f.bytes);
    return e;
}

// Accessors of a light table by its own index: a too-large index reaches the spare record.
inline uint32_t GetClamped(const TableModule& t, uint32_t index, const Field& f) {
    return ReadField(t.Record(index), f);
}
inline bool SetClamped(const TableModule& t, uint32_t index, const Field& f, uint32_t value) {
    return StoreField(t.Record(index), f, value);
}
inline bool SetClampedText(const TableModule& t, uint32_t index, uint16_t offset, uint32_t maxBytes,
                           const char* text) {
    if (text == nullptr || StrLen(text) > maxBytes) return false;
    StrCopyN(reinterpret_cast<char*>(t.Record(index) + offset), text, maxBytes);
    return true;
}

// Shifts a five-entry history one place towards the old end (the oldest drops out) and puts
// value at the front.
void PushHistory(uint8_t* history, uint8_t value);
