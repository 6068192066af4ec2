// Little-endian reads and writes of record bytes and the field descriptions every table uses.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "framework/numbers.h"

// ---- Raw little-endian access -----------------------------------------------------------------
// Records are plain bytes in file order; these are the only way the tables touch them.
// On a little-endian host a record word is the host's own word, read and written whole; elsewhere
// it is put together byte by byte.
inline uint8_t ReadU8(const uint8_t* p) { return p[0]; }
inline uint16_t ReadU16(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else {
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
}
inline uint32_t ReadU32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
}
inline void WriteU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void WriteU16(uint8_t* p, uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 2);
    } else {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
}
inline void WriteU32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    }
}

// ---- Field descriptions -----------------------------------------------------------------------
// One field of a record: a word of 1, 2 or 4 bytes at a byte offset, the bits of it that the field
// covers, the largest value the setter takes and what a getter gives for a bad id. A plain number
// covers its whole word.
struct Field {
    uint16_t offset;      // byte offset of the word inside the record
    uint8_t bytes;        // 1, 2 or 4
    uint8_t firstBit;     // lowest bit of the field in the word
    uint8_t width;        // number of bits
    uint32_t max;         // the setter ignores larger values
    uint32_t badDefault;  // what a getter returns for an id outside the table

    constexpr uint32_t Mask() const {
        return (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u)) << firstBit;
    }
    // The largest value the bits can hold.
    constexpr uint32_t BitsMax() const { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u; }
    // Whether the description is sound: the bits sit inside the word and the maximum fits them.
    constexpr bool IsSound() const {
        return (bytes == 1 || bytes == 2 || bytes == 4) && width >= 1 &&
               firstBit + width <= bytes * 8 && max <= BitsMax();
    }
};

// A plain 8-, 16- or 32-bit number.
constexpr Field PlainU8(uint16_t offset, uint32_t max = 0xFF, uint32_t badDefault = 0) {
    return Field{offset, 1, 0, 8, max, badDefault};
}
constexpr Field PlainU16(uint16_t offset, uint32_t max = 0xFFFF, uint32_t badDefault = 0) {
    return Field{offset, 2, 0, 16, max, badDefault};
}
constexpr Field PlainU32(uint16_t offset, uint32_t max = 0xFFFFFFFFu, uint32_t badDefault = 0) {
    return Field{offset, 4, 0, 32, max, badDefault};
}
// A bit field of a word; the maximum defaults to what its bits hold.
constexpr Field BitsOf8(uint16_t offset, uint8_t firstBit, uint8_t width, uint32_t max = 0xFFFFFFFFu,
                        uint32_t badDefault = 0) {
    return Field{offset, 1, firstBit, width,
                 max == 0xFFFFFFFFu ? (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u) : max,
                 badDefault};
}
constexpr Field BitsOf16(uint16_t offset, uint8_t firstBit, uint8_t width, uint32_t max = 0xFFFFFFFFu,
                         uint32_t badDefault = 0) {
    return Field{offset, 2, firstBit, width,
                 max == 0xFFFFFFFFu ? (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u) : max,
                 badDefault};
}
constexpr Field BitsOf32(uint16_t offset, uint8_t firstBit, uint8_t width, uint32_t max = 0xFFFFFFFFu,
                         uint32_t badDefault = 0) {
    return Field{offset, 4, firstBit, width,
                 max == 0xFFFFFFFFu ? (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u) : max,
                 badDefault};
}

// Reads the word of the field as stored.
inline uint32_t ReadWord(const uint8_t* record, const Field& f) {
    const uint8_t* p = record + f.offset;
    return f.bytes == 1 ? ReadU8(p) : f.bytes == 2 ? ReadU16(p) : ReadU32(p);
}
inline void WriteWord(uint8_t* record, const Field& f, uint32_t word) {
    uint8_t* p = record + f.offset;
    if (f.bytes == 1) {
        WriteU8(p, static_cast<uint8_t>(word));
    } else if (f.bytes == 2) {
        WriteU16(p, static_cast<uint16_t>(word));
    } else {
        WriteU32(p, word);
    }
}

// The field's value: a shift and a mask by the field's own position. The fields are constants of
// their tables, so at a call the compiler folds both into the read.
inline uint32_t ReadField(const uint8_t* record, const Field& f) {
    return (ReadWord(record, f) >> f.firstBit) & f.BitsMax();
}

// Stores a value the caller has tested against the field's maximum. The value is cut to the
// field's bits here as well: a value that slipped past a test must never spill into the
// neighbouring fields of the word.
inline void WriteField(uint8_t* record, const Field& f, uint32_t value) {
    uint32_t word = ReadWord(record, f);
    word = ((value & f.BitsMax()) << f.firstBit) | (word & ~f.Mask());
    WriteWord(record, f, word);
}

// The setter rule: values above the field's maximum change nothing. True when stored.
inline bool StoreField(uint8_t* record, const Field& f, uint32_t value) {
    if (value > f.max) return false;
    WriteField(record, f, value);
    return true;
}
