// The byte layout of the ability record and its readers. The getters of ability.h are defined here
// so that each call is a bounds test, one address computation and one masked read with the field's
// position folded in; the ability reads of a horse's rating and of a field fill are made for every
// horse of a race.
#pragma once

#include <cstdint>

#include "database/entities/ability.h"
#include "database/storage/record_bytes.h"
#include "database/storage/table_module.h"

namespace ability_fields {

// Word 0.
constexpr Field Speed = BitsOf32(0, 0, 7, 100, 1);
constexpr Field Stamina = BitsOf32(0, 7, 7, 100, 0);
constexpr Field DistanceCode = BitsOf32(0, 14, 4, 10, 0);
constexpr Field Temper1 = BitsOf32(0, 18, 2, 3, 2);
constexpr Field Health1 = BitsOf32(0, 20, 2, 3, 1);
constexpr Field Flexibility1 = BitsOf32(0, 22, 2, 3, 1);
constexpr Field Flexibility2 = BitsOf32(0, 24, 2, 3, 1);
constexpr Field Guts1 = BitsOf32(0, 26, 2, 3, 1);
constexpr Field Temper2 = BitsOf32(0, 28, 2, 3, 1);
constexpr Field Surface = BitsOf32(0, 30, 2, 2, 1);
// Word 4.
constexpr Field Ranch = BitsOf32(4, 0, 7, 98, 98);
constexpr Field CoatColour = BitsOf32(4, 7, 4, 9, 0);
constexpr Field Country = BitsOf32(4, 11, 4, 8, 0);
constexpr Field FaceMark = BitsOf32(4, 15, 5, 20, 0);
constexpr Field Guts2 = BitsOf32(4, 20, 2, 3, 1);
constexpr Field GrowthType = BitsOf32(4, 22, 2, 3, 1);
constexpr Field GrowthPersistence = BitsOf32(4, 24, 2, 3, 0);
constexpr Field Health2 = BitsOf32(4, 26, 2, 3, 1);
// Word 8.
constexpr Field RangeCode = BitsOf32(8, 0, 3, 3, 0);
constexpr Field ExtraFlag = BitsOf32(8, 3, 1, 1, 0);

constexpr uint32_t kRecordBytes = 12;

constexpr Field LegField(uint32_t leg) { return BitsOf32(4, static_cast<uint8_t>(28 + leg), 1, 1, 0); }

// The table's rule for a getter: ids whose low 16 bits reach kAbilityCount read the field's
// bad-id default; the others read their own record.
[[gnu::always_inline]] inline uint32_t Read(uint32_t id, const Field& f) {
    const uint32_t plain = id & 0xFFFF;
    if (plain >= kAbilityCount) return f.badDefault;
    return ReadField(g_AbilityTable.Data() + plain * kRecordBytes, f);
}

}  // namespace ability_fields

inline uint32_t GetAbilitySpeed(uint32_t id) { return ability_fields::Read(id, ability_fields::Speed); }
inline uint32_t GetAbilityStamina(uint32_t id) { return ability_fields::Read(id, ability_fields::Stamina); }
inline uint32_t GetAbilityDistanceCode(uint32_t id) {
    return ability_fields::Read(id, ability_fields::DistanceCode);
}
inline uint32_t GetAbilityDistance(uint32_t id) { return (GetAbilityDistanceCode(id) + 5) * 200; }
inline uint32_t GetAbilityRangeCode(uint32_t id) { return ability_fields::Read(id, ability_fields::RangeCode); }
inline uint32_t GetAbilityRange(uint32_t id) { return GetAbilityRangeCode(id) * 200; }
inline uint32_t GetAbilityTemper1(uint32_t id) { return ability_fields::Read(id, ability_fields::Temper1); }
inline uint32_t GetAbilityHealth1(uint32_t id) { return ability_fields::Read(id, ability_fields::Health1); }
inline uint32_t GetAbilityFlexibility1(uint32_t id) {
    return ability_fields::Read(id, ability_fields::Flexibility1);
}
inline uint32_t GetAbilityFlexibility2(uint32_t id) {
    return ability_fields::Read(id, ability_fields::Flexibility2);
}
inline uint32_t GetAbilityGuts1(uint32_t id) { return ability_fields::Read(id, ability_fields::Guts1); }
inline uint32_t GetAbilityTemper2(uint32_t id) { return ability_fields::Read(id, ability_fields::Temper2); }
inline uint32_t GetAbilityHealth2(uint32_t id) { return ability_fields::Read(id, ability_fields::Health2); }
inline uint32_t GetAbilityGuts2(uint32_t id) { return ability_fields::Read(id, ability_fields::Guts2); }
inline uint32_t GetAbilitySurface(uint32_t id) { return ability_fields::Read(id, ability_fields::Surface); }
inline uint32_t GetAbilityRanch(uint32_t id) { return ability_fields::Read(id, ability_fields::Ranch); }
inline uint32_t GetAbilityCoatColour(uint32_t id) {
    return ability_fields::Read(id, ability_fields::CoatColour);
}
inline uint32_t GetAbilityFaceMark(uint32_t id) { return ability_fields::Read(id, ability_fields::FaceMark); }
inline uint32_t GetAbilityLegMark(uint32_t id, uint32_t leg) {
    if (leg > 3) return 0;
    return ability_fields::Read(id, ability_fields::LegField(leg));
}
inline uint32_t GetAbilityCountry(uint32_t id) { return ability_fields::Read(id, ability_fields::Country); }
inline uint32_t GetAbilityGrowthType(uint32_t id) {
    return ability_fields::Read(id, ability_fields::GrowthType);
}
inline uint32_t GetAbilityGrowthPersistence(uint32_t id) {
    return ability_fields::Read(id, ability_fields::GrowthPersistence);
}
inline uint32_t GetAbilityExtraFlag(uint32_t id) { return ability_fields::Read(id, ability_fields::ExtraFlag); }
inline int IsAbilitySlotFree(uint32_t id) { return GetAbilitySpeed(id) == 0 ? 1 : 0; }
