// Conversion between the game's Shift-JIS (code page 932) text and the host's UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Unicode code point of one Shift-JIS character (one byte, or lead << 8 | trail); 0 when the code
// has no character.
uint32_t SjisToCodePoint(unsigned code);

// Whole strings. Bytes that form no character become U+FFFD on the way to UTF-8 and '?' on the
// way back (UTF-8 in its shortest form only: a longer form of a character, a surrogate or a code
// point past U+10FFFF is no character); a lead byte at the end of the text is dropped.
std::string SjisToUtf8(const std::string& sjis);
std::string Utf8ToSjis(const std::string& utf8);

bool IsSjisLeadByte(uint8_t b);

}  // namespace plat
