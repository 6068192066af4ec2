// The one-byte kana code: the table from code bytes to Shift-JIS characters and the two
// conversions built on it.
#include "database/storage/kana_code.h"

#include <array>

namespace {

// Code byte -> Shift-JIS character. Katakana come first in their Shift-JIS order, so coded names
// sort in kana order; hiragana follow for readings; the Latin letters, digits and the few marks of
// the second form of a name close the table.
constexpr std::array<uint16_t, 256> BuildDecodeTable() {
    std::array<uint16_t, 256> t{};
    uint32_t c = 0x01;
    for (uint16_t s = 0x8340; s <= 0x8396; ++s) {   // ァ .. ヶ (0x837F is no character)
        if (s == 0x837F) continue;
        t[c++] = s;
    }
    t[c++] = 0x815B;   // ー
    t[c++] = 0x8145;   // ・
    for (uint16_t s = 0x829F; s <= 0x82F1; ++s) t[c++] = s;   // ぁ .. ん
    const char marks[] = {' ', '\'', '-', '.', '&', '!', '?', ','};
    for (char m : marks) t[c++] = static_cast<uint8_t>(m);
    for (char d = '0'; d <= '9'; ++d) t[c++] = static_cast<uint8_t>(d);
    for (char l = 'A'; l <= 'Z'; ++l) t[c++] = static_cast<uint8_t>(l);
    for (char l = 'a'; l <= 'z'; ++l) t[c++] = static_cast<uint8_t>(l);
    return t;
}

constexpr std::array<uint16_t, 256> kDecode = BuildDecodeTable();
static_assert(kDecode[0x01] == 0x8340 && kDecode[0x56] == 0x8396, "katakana at 0x01-0x56");
static_assert(kDecode[0x57] == 0x815B && kDecode[0x58] == 0x8145, "long mark and middle dot");
static_assert(kDecode[0xAB] == 0x82F1, "hiragana end at 0xAB");
static_assert(kDecode[kKanaCodeSpace] == ' ' && kDecode[kKanaCodeApostrophe] == '\'' &&
                  kDecode[kKanaCodeHyphen] == '-' && kDecode[kKanaCodePeriod] == '.',
              "marks");
static_assert(kDecode[0xBE] == 'A' && kDecode[0xD7] == 'Z' && kDecode[0xF1] == 'z', "letters");
static_assert(kDecode[0xF2] == 0, "0xF2 and above are free");

bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Full-width forms that typed names may hold, folded to the code of their half-width twin.
uint16_t FoldFullWidth(uint16_t s) {
    if (s >= 0x8260 && s <= 0x8279) return static_cast<uint16_t>('A' + (s - 0x8260));
    if (s >= 0x8281 && s <= 0x829A) return static_cast<uint16_t>('a' + (s - 0x8281));
    if (s >= 0x824F && s <= 0x8258) return static_cast<uint16_t>('0' + (s - 0x824F));
    switch (s) {
        case 0x8140: return ' ';
        case 0x8166: return '\'';   // ’
        case 0x817C: return '-';    // －
        case 0x8144: return '.';    // ．
        case 0x8195: return '&';    // ＆
        case 0x8149: return '!';    // ！
        case 0x8148: return '?';    // ？
        case 0x8143: return ',';    // ，
        default: return s;
    }
}

// Reads one character of a Shift-JIS text at *p and moves past it; 0 at the end.
uint16_t NextSjis(const uint8_t*& p) {
    if (*p == 0) return 0;
    uint8_t lead = *p++;
    if (!IsLead(lead)) return lead;
    if (*p == 0) return 0xFFFF;   // a lead byte cut off by the end: no character
    return static_cast<uint16_t>(lead << 8 | *p++);
}

}  // namespace

uint16_t KanaCodeToSjis(uint8_t c) { return kDecode[c]; }

uint8_t SjisToKanaCode(uint16_t sjis) {
    uint16_t s = FoldFullWidth(sjis);
    if (s == 0) return 0;
    if (s >= 0x8340 && s <= 0x8396 && s != 0x837F) return static_cast<uint8_t>(1 + (s - 0x8340) - (s > 0x837F ? 1 : 0));
    if (s >= 0x829F && s <= 0x82F1) return static_cast<uint8_t>(0x59 + (s - 0x829F));
    if (s == 0x815B) return 0x57;
    if (s == 0x8145) return 0x58;
    for (uint32_t c = 0xAC; c < 0xF2; ++c) {
        if (kDecode[c] == s) return static_cast<uint8_t>(c);
    }
    return 0;
}

int IsKanaCodeCapitalLatin(uint8_t c) { return c >= 0xBE && c <= 0xD7 ? 1 : 0; }

uint32_t EncodeKanaName(const char* text, uint8_t* code, uint32_t capacity) {
    if (code == nullptr || capacity == 0) return 0;
    uint32_t n = 0;
    if (text != nullptr) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
        while (n + 1 < capacity) {
            uint16_t s = NextSjis(p);
            if (s == 0 || s == 0xFFFF) break;
            uint8_t c = SjisToKanaCode(s);
            if (c != 0) code[n++] = c;
        }
    }
    code[n] = 0;
    return n;
}

uint32_t KanaNameLength(const char* text) {
    if (text == nullptr) return 0;
    uint32_t n = 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    for (;;) {
        uint16_t s = NextSjis(p);
        if (s == 0 || s == 0xFFFF) break;
        if (SjisToKanaCode(s) != 0) ++n;
    }
    return n;
}

uint32_t DecodeKanaName(const uint8_t* code, char* text, uint32_t capacity) {
    if (text == nullptr || capacity == 0) return 0;
    uint32_t n = 0;
    if (code != nullptr) {
        for (const uint8_t* p = code; *p != 0; ++p) {
            uint16_t s = kDecode[*p];
            if (s == 0) continue;
            uint32_t need = s > 0xFF ? 2 : 1;
            if (n + need + 1 > capacity) break;
            if (need == 2) text[n++] = static_cast<char>(s >> 8);
            text[n++] = static_cast<char>(s & 0xFF);
        }
    }
    text[n] = 0;
    return n;
}

uint32_t KanaDecodedLength(const uint8_t* code, uint32_t maxCodeBytes) {
    uint32_t n = 0;
    if (code == nullptr) return 0;
    for (uint32_t i = 0; i < maxCodeBytes && code[i] != 0; ++i) {
        uint16_t s = kDecode[code[i]];
        if (s != 0) n += s > 0xFF ? 2 : 1;
    }
    return n;
}
