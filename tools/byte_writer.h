// Little-endian byte appenders shared by the file writers of the data builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A four-character chunk tag such as "RIFF". Byte by byte: GCC 12 takes a range insert into a
// vector reserved just before for an overflow and warns.
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Overwrites a 32-bit value written earlier (chunk sizes known only at the end).
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace tools
