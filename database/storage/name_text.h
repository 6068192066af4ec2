// The small text helpers the people's and the ranches' records share: kana name fields, joined
// person names, the ranch suffix and a bounded append. Each returned text lives in a ring of
// buffers, valid until that ring comes round again.
#pragma once

#include <cstdint>

// Appends as much of `text` as fits a buffer of `size` bytes, never splitting a double-byte
// character.
void AppendBounded(char* buffer, uint32_t size, const char* text);

void CopyKanaName16(uint8_t* destination, const uint8_t* source);   // 17-byte field
void CopyKanaName8(uint8_t* destination, const uint8_t* source);    // 9-byte field
const char* DecodeKanaNameRotating(const uint8_t* code);
const char* JoinPersonName(const char* family, const char* given);
const char* JoinPersonNameShort(const char* family, const char* given, uint32_t withInitial);
uint32_t RankOfGrade(uint32_t grade);
const char* AppendRanchSuffix(const char* name, uint32_t suffixKind, uint32_t style);
