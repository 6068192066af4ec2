// Six-bit text coding of byte buffers (Func0101 to Func0104).
#include "quelmarr/six_bit_coding.h"

#include <array>
#include <cstdint>

#include "quelmarr/quelmarr.h"

namespace quelmarr {

namespace {

// Letters, digits, '-' and '_': none of them needs escaping in a form body or clashes with the
// '|' separators of the lobby protocol. Changing the order breaks every text already coded.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(sizeof(kAlphabet) == 65, "the alphabet has 64 characters and a terminator");

// Reverse table indexed by the unsigned byte, so Shift-JIS lead bytes (negative chars) map to -1
// instead of indexing before the table.
constexpr std::array<int8_t, 256> MakeDigitTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr std::array<int8_t, 256> kDigitTable = MakeDigitTable();

char DigitChar(unsigned digit) {
    return kAlphabet[digit & 63];
}

}  // namespace

int SixBitDigitValue(char c) {
    return kDigitTable[static_cast<unsigned char>(c)];
}

int64_t CodedTextSize(int64_t count) {
    return (4 * count + 8) / 3 + 1;
}

int64_t DecodedBufferSize(int64_t length) {
    return (3 * length + 6) / 4;
}

}  // namespace quelmarr

using quelmarr::CodedTextSize;
using quelmarr::DecodedBufferSize;
using quelmarr::DigitChar;
using quelmarr::SixBitDigitValue;

extern "C" QUELMARR_API int32_t Func0101(const unsigned char* bytes, int32_t count, char* text, int32_t textSize) {
    if (count <= 0 || bytes == nullptr || text == nullptr) return 0;
    // Checked in 64 bits: for very large counts the needed size no longer fits the 32-bit size.
    if (static_cast<int64_t>(textSize) < CodedTextSize(count)) return 0;

    char* out = text;
    int32_t i = 0;
    for (; count - i >= 3; i += 3) {
        const unsigned a = bytes[i], b = bytes[i + 1], c = bytes[i + 2];
        *out++ = DigitChar(a & 63);
        *out++ = DigitChar((a >> 6) | ((b & 15) << 2));
        *out++ = DigitChar((b >> 4) | ((c & 3) << 4));
        *out++ = DigitChar(c >> 2);
    }
    const int32_t tail = count - i;
    if (tail == 1) {
        const unsigned a = bytes[i];
        *out++ = DigitChar(a & 63);
        *out++ = DigitChar(a >> 6);
    } else if (tail == 2) {
        const unsigned a = bytes[i], b = bytes[i + 1];
        *out++ = DigitChar(a & 63);
        *out++ = DigitChar((a >> 6) | ((b & 15) << 2));
        *out++ = DigitChar(b >> 4);
    }
    *out = '\0';
    return static_cast<int32_t>(out - text);
}

extern "C" QUELMARR_API int32_t Func0102(const char* text, unsigned char* bytes, int32_t bytesSize) {
    // A size of 0 or below has no room even for the first byte, so nothing may be written at all.
    if (text == nullptr || bytes == nullptr || bytesSize <= 0) return 0;

    const char* p = text;
    int32_t written = 0;
    for (;;) {
        // Never look past the terminator: once the text ends, the rest of the group is missing.
        int d[4];
        bool ended = false;
        for (int& digit : d) {
            if (ended || *p == '\0') {
                ended = true;
                digit = -1;
            } else {
                digit = SixBitDigitValue(*p++);
            }
        }
        if (d[0] < 0 || d[1] < 0) return written;

        // Each full step checks for exhaustion, so the single tail byte after it always has room.
        bytes[written++] = static_cast<unsigned char>((d[0] | (d[1] << 6)) & 255);
        if (written == bytesSize) return 0;
        if (d[2] < 0) {
            bytes[written++] = static_cast<unsigned char>((d[1] >> 2) & 15);
            return written;
        }
        bytes[written++] = static_cast<unsigned char>(((d[1] >> 2) | (d[2] << 4)) & 255);
        if (written == bytesSize) return 0;
        if (d[3] < 0) {
            bytes[written++] = static_cast<unsigned char>((d[2] >> 4) & 3);
            return written;
        }
        bytes[written++] = static_cast<unsigned char>(((d[2] >> 4) | (d[3] << 2)) & 255);
        if (written == bytesSize) return 0;
    }
}

// Sizes are computed in 64 bits. A negative count has no buffer size and gives 0, and so does a
// count whose size no longer fits 32 bits: a buffer sized 0 is then refused by the coder instead
// of being overrun after a wrapped size.
extern "C" QUELMARR_API int32_t Func0103(int32_t count) {
    if (count < 0) return 0;
    const int64_t size = CodedTextSize(count);
    return size > INT32_MAX ? 0 : static_cast<int32_t>(size);
}

extern "C" QUELMARR_API int32_t Func0104(int32_t length) {
    if (length < 0) return 0;
    return static_cast<int32_t>(DecodedBufferSize(length));
}
