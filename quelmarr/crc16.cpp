// The two 16-bit CRCs over the polynomial 0x1021 and their tables (Func0501 to Func0504).
#include <cstdint>

#include "quelmarr/quelmarr.h"

namespace quelmarr {

namespace {

// Zeros until filled; the caller fills a table before using its CRC.
uint16_t g_CrcTableMsbFirst[256];
uint16_t g_CrcTableLsbFirst[256];

}  // namespace

}  // namespace quelmarr

extern "C" QUELMARR_API void Func0501(void) {
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i << 8;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x8000u) ? ((c << 1) ^ 0x1021u) & 0xFFFFu : (c << 1) & 0xFFFFu;
        quelmarr::g_CrcTableMsbFirst[i] = static_cast<uint16_t>(c);
    }
}

extern "C" QUELMARR_API int32_t Func0502(const unsigned char* bytes, int32_t count) {
    unsigned c = 0xFFFFu;
    if (bytes != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            c = ((c << 8) ^ quelmarr::g_CrcTableMsbFirst[((c >> 8) ^ bytes[i]) & 255u]) & 0xFFFFu;
        }
    }
    return static_cast<int32_t>(c ^ 0xFFFFu);
}

extern "C" QUELMARR_API void Func0503(void) {
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ 0x8408u : c >> 1;
        quelmarr::g_CrcTableLsbFirst[i] = static_cast<uint16_t>(c);
    }
}

extern "C" QUELMARR_API int32_t Func0504(const unsigned char* bytes, int32_t count) {
    unsigned c = 0xFFFFu;
    if (bytes != nullptr) {
        for (int32_t i = 0; i < count; ++i) c = (c >> 8) ^ quelmarr::g_CrcTableLsbFirst[(c ^ bytes[i]) & 255u];
    }
    return static_cast<int32_t>(c ^ 0xFFFFu);
}
