// Where each part of the owner exchange record stands: the head of an owner file, of a lobby entry
// and of a versus participant. Other games and the lobby server hold these bytes, so the layout is
// fixed; the writer, the readers and the lobby server all take their offsets from here. Only the
// standard library: the lobby server includes it too.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kOwnerExchangeBytes = 188;

enum class OwnerFieldKind : uint8_t {
    Number,   // a little-endian number of 1, 2 or 4 bytes
    Bits,     // bits of the little-endian 32-bit word at the offset
    Text,     // Shift-JIS, zero-terminated inside the field
    Block,    // bytes another table reads and writes whole
};

struct OwnerField {
    const char* name;
    uint16_t offset;
    uint16_t size;   // bytes; a text's size counts its terminator
    OwnerFieldKind kind;
    uint8_t firstBit = 0;   // Bits only
    uint8_t width = 0;      // Bits only

    constexpr uint32_t BitsMax() const { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u; }
    // The same place in the record.
    constexpr bool operator==(const OwnerField& o) const {
        return offset == o.offset && size == o.size && kind == o.kind && firstBit == o.firstBit && width == o.width;
    }
};

namespace owner_rec {

using K = OwnerFieldKind;

// Word 0: the owner. The rating is the player's; another owner's record carries the owner's kind.
inline constexpr OwnerField kFemale{"female", 0, 4, K::Bits, 0, 1};
inline constexpr OwnerField kCrownNameUse0{"crown name use 1", 0, 4, K::Bits, 1, 2};
inline constexpr OwnerField kCrownNameUse1{"crown name use 2", 0, 4, K::Bits, 3, 2};
inline constexpr OwnerField kRating{"rating", 0, 4, K::Bits, 5, 2};
inline constexpr OwnerField kAffiliation{"affiliation", 0, 4, K::Bits, 7, 5};
inline constexpr OwnerField kCrownNameMode{"crown name mode", 0, 4, K::Bits, 12, 2};
inline constexpr OwnerField kCheckPart1{"check part 1", 0, 4, K::Bits, 14, 10};
inline constexpr OwnerField kParamCheckBroken{"parameter check broken", 0, 4, K::Bits, 24, 1};
inline constexpr OwnerField kParamRowChanged{"parameter row changed", 0, 4, K::Bits, 25, 1};
// Word 1: the ranch manager.
inline constexpr OwnerField kManagerFemale{"manager female", 4, 4, K::Bits, 0, 1};
inline constexpr OwnerField kManagerSkill1{"manager skill 1", 4, 4, K::Bits, 1, 4};
inline constexpr OwnerField kManagerSkill2{"manager skill 2", 4, 4, K::Bits, 5, 4};
inline constexpr OwnerField kManagerSkill3{"manager skill 3", 4, 4, K::Bits, 9, 4};
inline constexpr OwnerField kManagerSkill4{"manager skill 4", 4, 4, K::Bits, 13, 4};
inline constexpr OwnerField kManagerPolicy{"manager policy", 4, 4, K::Bits, 17, 4};
inline constexpr OwnerField kCheckPart2{"check part 2", 4, 4, K::Bits, 21, 11};
inline constexpr OwnerField kTrainer0{"trainer 1", 8, 2, K::Number};
inline constexpr OwnerField kTrainer1{"trainer 2", 10, 2, K::Number};
inline constexpr OwnerField kGradedWins{"graded wins", 12, 2, K::Number};
inline constexpr OwnerField kYear{"year", 14, 2, K::Number};   // 0xFFFF: not the player's record
inline constexpr OwnerField kSilks{"silks", 16, 4, K::Number};
// The ranch's own record; the low seven bits of its first word name the manager (102: none).
inline constexpr OwnerField kRanch{"ranch", 20, 72, K::Block};
inline constexpr OwnerField kRanchManager{"ranch manager", 20, 4, K::Bits, 0, 7};
inline constexpr OwnerField kParams{"parameters", 92, 20, K::Block};
// An alias fills the two names in halves of eight bytes.
inline constexpr OwnerField kFamilyName{"family name", 112, 9, K::Text};
inline constexpr OwnerField kGivenName{"given name", 121, 9, K::Text};
inline constexpr OwnerField kReading{"reading", 130, 33, K::Text};
inline constexpr OwnerField kCrownName0{"crown name 1", 163, 11, K::Text};
inline constexpr OwnerField kCrownName1{"crown name 2", 174, 11, K::Text};
inline constexpr OwnerField kMonth{"month", 185, 1, K::Number};   // 255: not the player's record
inline constexpr OwnerField kCheckPart3{"check part 3", 186, 1, K::Number};
// Byte 187 is always zero.

// Every field once, in the order of the record (the bit fields of a word in the order of their bits).
inline constexpr OwnerField kAll[] = {
    kFemale, kCrownNameUse0, kCrownNameUse1, kRating, kAffiliation, kCrownNameMode, kCheckPart1,
    kParamCheckBroken, kParamRowChanged, kManagerFemale, kManagerSkill1, kManagerSkill2, kManagerSkill3,
    kManagerSkill4, kManagerPolicy, kCheckPart2, kTrainer0, kTrainer1, kGradedWins, kYear, kSilks,
    kRanch, kRanchManager, kParams, kFamilyName, kGivenName, kReading, kCrownName0, kCrownName1,
    kMonth, kCheckPart3,
};

}  // namespace owner_rec

// Each field lies inside the record; a bit field inside its word.
constexpr bool OwnerFieldsAreSound() {
    for (const OwnerField& f : owner_rec::kAll) {
        if (f.offset + f.size > kOwnerExchangeBytes) return false;
        if (f.kind == OwnerFieldKind::Number && f.size != 1 && f.size != 2 && f.size != 4) return false;
        if (f.kind == OwnerFieldKind::Bits && (f.size != 4 || f.width == 0 || f.firstBit + f.width > 32))
            return false;
    }
    return true;
}
static_assert(OwnerFieldsAreSound());

inline uint32_t OwnerRecLe(const uint8_t* p, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = bytes; i-- > 0;) v = v << 8 | p[i];
    return v;
}
inline void OwnerRecPutLe(uint8_t* p, size_t bytes, uint32_t v) {
    for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A number or bit field's value.
inline uint32_t ReadOwnerField(const uint8_t* record, const OwnerField& f) {
    const uint32_t word = OwnerRecLe(record + f.offset, f.size);
    return f.kind == OwnerFieldKind::Bits ? word >> f.firstBit & f.BitsMax() : word;
}
// Stores a number or bit field, cut to its bits; the other bits of a word stay as they were.
inline void WriteOwnerField(uint8_t* record, const OwnerField& f, uint32_t value) {
    if (f.kind == OwnerFieldKind::Bits) {
        const uint32_t mask = f.BitsMax() << f.firstBit;
        value = (OwnerRecLe(record + f.offset, 4) & ~mask) | (value << f.firstBit & mask);
    }
    OwnerRecPutLe(record + f.offset, f.size, value);
}
// Where a text or block field starts.
inline const uint8_t* OwnerFieldBytes(const uint8_t* record, const OwnerField& f) { return record + f.offset; }
inline uint8_t* OwnerFieldBytes(uint8_t* record, const OwnerField& f) { return record + f.offset; }
