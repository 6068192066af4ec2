// Helpers for NUL-terminated Shift-JIS byte strings, number conversion and raw memory.
#pragma once

#include <cstdint>

uint32_t StrLen(const char* s);   // 0 for a null pointer
char* StrCopy(char* dst, const char* src);
// Copies at most n bytes and a NUL (dst holds n + 1 bytes) without splitting a two-byte character.
char* StrCopyN(char* dst, const char* src, uint32_t n);
char* StrAppend(char* dst, const char* src);
// -1 when a sorts first, 1 when b does, 0 when equal; bytes compare as signed values (so bytes
// from 0x80 up sort below ASCII) and a prefix sorts before the longer string.
int StrCompare(const char* a, const char* b);

int IsSjisLeadByte(uint8_t b);
// Shift-JIS code (lead << 8 | trail) to JIS X 0208 (row << 8 | cell).
uint16_t SjisToJis(uint16_t code);

// The message script's number reader: sign or 0 / 0x prefix picks the base; never rejects a byte.
int32_t ParseInt(const char* s);
// Writes value in base 2-36 into out (33 bytes are always enough) and returns out. Only base 10
// writes a sign; other bases write the unsigned 32-bit value.
char* IntToString(int32_t value, char* out, int base);
// Counts the lines of a text and returns the widest line in bytes; text escapes do not count.
int32_t MeasureTextLines(int32_t* lines, const char* text);

// Source first; overlapping areas are copied correctly.
void CopyBytes(const void* src, void* dst, uint32_t n);
void FillBytes(void* dst, uint32_t n, int32_t value);
