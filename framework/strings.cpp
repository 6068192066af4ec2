// Helpers for NUL-terminated Shift-JIS byte strings, number conversion and raw memory.
#include "framework/strings.h"

#include <cstring>

namespace {

// Works on buffers the caller owns and keeps no state between calls. Copying runs through StrCopy,
// which StrAppend also uses, while StrCopyN asks IsSjisLeadByte where a two-byte character begins.
// Comparing, number reading and text measuring walk byte by byte to the terminating NUL. Apart
// from StrLen, the functions do not test their string pointers for null.
constexpr uint8_t kTextEscape = 27;

}  // namespace

uint32_t StrLen(const char* s) {
    if (s == nullptr) return 0;
    return static_cast<uint32_t>(std::strlen(s));
}

char* StrCopy(char* dst, const char* src) {
    // The + 1 carries the NUL along. memmove tolerates overlap, so StrAppend can even add a string
    // to itself.
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

char* StrCopyN(char* dst, const char* src, uint32_t n) {
    uint32_t i = 0;
    while (i < n && src[i] != 0) {
        if (IsSjisLeadByte(static_cast<uint8_t>(src[i]))) {
            // A two-byte character goes whole or not at all.
            if (i + 1 >= n || src[i + 1] == 0) break;
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            i += 2;
        } else {
            dst[i] = src[i];
            ++i;
        }
    }
    // i never exceeds n, so the NUL fits. With n = 3 and two two-byte characters, only the first
    // is copied and the NUL lands at index 2.
    dst[i] = 0;
    return dst;
}

char* StrAppend(char* dst, const char* src) {
    StrCopy(dst + std::strlen(dst), src);
    return dst;
}

int StrCompare(const char* a, const char* b) {
    for (uint32_t i = 0;; ++i) {
        int8_t ca = static_cast<int8_t>(a[i]);
        int8_t cb = static_cast<int8_t>(b[i]);
        // The end is tested before the values: 0x88 is negative as int8_t and would otherwise sort
        // before the NUL, putting a longer string ahead of its own prefix.
        if (ca == 0) return cb == 0 ? 0 : -1;
        if (cb == 0) return 1;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

int IsSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 1 : 0; }

// Two JIS rows share one lead byte, and trails from 0x9F up belong to the second. 0x8140 gives
// 0x2121; 0x889F gives row 0x2F, raised to 0x30, so 0x3021.
uint16_t SjisToJis(uint16_t code) {
    uint32_t lead = code >> 8;
    uint32_t trail = code & 0xFF;
    lead -= lead <= 0x9F ? 0x71 : 0xB1;
    lead = lead * 2 + 1;
    if (trail > 0x7F) trail -= 1;
    if (trail >= 0x9E) {
        trail -= 0x7D;
        lead += 1;
    } else {
        trail -= 0x1F;
    }
    return static_cast<uint16_t>(((lead & 0xFF) << 8) | (trail & 0xFF));
}

int32_t ParseInt(const char* s) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s);
    uint32_t base = 10;
    bool negative = false;
    // A signed number stays in base 10, as the prefix is only looked for when no sign is present.
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    } else if (*p == '0') {
        base = 8;
        ++p;
        if (*p == 'x' || *p == 'X') {
            base = 16;
            ++p;
        }
    }
    uint32_t value = 0;
    for (; *p != 0; ++p) {
        int32_t c = *p;
        int32_t digit = c - '0';
        if (digit > 9) {
            digit = c - 'A' + 10;
            if (digit > 15) digit = c - 'a' + 10;
        }
        // Unsigned arithmetic wraps modulo 2^32 on overflow. "010" gives 8 and "0x1F" gives 31.
        value = value * base + static_cast<uint32_t>(digit);
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

char* IntToString(int32_t value, char* out, int base) {
    if (base < 2 || base > 36) base = 10;
    uint32_t magnitude = static_cast<uint32_t>(value);
    char* p = out;
    if (base == 10 && value < 0) {
        *p++ = '-';
        // Negating as unsigned also covers the lowest value, whose magnitude 2147483648 does not
        // fit int32_t.
        magnitude = 0u - magnitude;
    }
    char digits[33];
    int n = 0;
    do {
        uint32_t d = magnitude % static_cast<uint32_t>(base);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
        magnitude /= static_cast<uint32_t>(base);
    } while (magnitude != 0);
    while (n > 0) *p++ = digits[--n];
    *p = 0;
    return out;
}

int32_t MeasureTextLines(int32_t* lines, const char* text) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int32_t width = 0;
    int32_t current = 0;
    int32_t count = 0;
    while (*p != 0) {
        uint8_t c = *p;
        if (c == '\n' || c == '\r') {
            if (c == '\r' && p[1] == '\n') ++p;
            if (current > width) width = current;
            ++count;
            current = 0;
            ++p;
        } else if (c == kTextEscape) {
            // The escape and its two bytes, but never past the end of the text.
            ++p;
            for (int k = 0; k < 2 && *p != 0; ++k) ++p;
        } else {
            ++current;
            ++p;
        }
    }
    if (current > width) width = current;
    // A text that ends in a line break gets no extra empty line: "ab\r\n" counts as one.
    if (current > 0) ++count;
    if (lines != nullptr) *lines = count;
    return width;
}

void CopyBytes(const void* src, void* dst, uint32_t n) {
    // The test lets a zero count pass with null pointers, which memmove does not allow.
    if (n != 0) std::memmove(dst, src, n);
}

void FillBytes(void* dst, uint32_t n, int32_t value) {
    if (n != 0) std::memset(dst, static_cast<uint8_t>(value), n);
}
