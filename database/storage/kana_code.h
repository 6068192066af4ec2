// The program's one-byte kana code of stored horse names and readings: one code byte per
// character, 0 as the terminator, with the Shift-JIS conversions both ways.
#pragma once

#include <cstdint>

// Code bytes the name rules look at.
inline constexpr uint8_t kKanaCodeSpace = 0xAC;
inline constexpr uint8_t kKanaCodeApostrophe = 0xAD;
inline constexpr uint8_t kKanaCodeHyphen = 0xAE;
inline constexpr uint8_t kKanaCodePeriod = 0xAF;

// Encodes a Shift-JIS text into `code`, which holds `capacity` bytes with the terminator; writes
// at most capacity - 1 code bytes and always the terminator (nothing at all for a capacity of 0).
// Characters the code has no byte for are left out. Returns the code bytes written.
uint32_t EncodeKanaName(const char* text, uint8_t* code, uint32_t capacity);
// Decodes code bytes (up to their terminator) into Shift-JIS in `text` of `capacity` bytes,
// terminator included; a character that does not fit whole is left out with all after it, and
// code bytes without a character are skipped. Returns the text bytes written.
uint32_t DecodeKanaName(const uint8_t* code, char* text, uint32_t capacity);
// The number of code bytes a Shift-JIS text encodes to.
uint32_t KanaNameLength(const char* text);
// The number of Shift-JIS bytes a code decodes to (reading at most `maxCodeBytes` code bytes).
uint32_t KanaDecodedLength(const uint8_t* code, uint32_t maxCodeBytes);
// The Shift-JIS character of one code byte (one byte below 0x100, else lead << 8 | trail); 0 when
// the byte stands for nothing.
uint16_t KanaCodeToSjis(uint8_t c);
// The code byte of one Shift-JIS character (a single byte, or lead << 8 | trail); 0 when none.
uint8_t SjisToKanaCode(uint16_t sjis);
// A capital Latin letter A-Z.
int IsKanaCodeCapitalLatin(uint8_t c);

