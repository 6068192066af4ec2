// The ability table's field descriptions and accessors, its clearing and the distance derived from
// stamina.
#include "database/ability.h"

#include "database/calendar.h"
#include "database/table_module.h"

namespace {

// Word 0.
constexpr Field kSpeed = BitsOf32(0, 0, 7, 100, 1);
// The arguments are byte offset, first bit, width in bits, highest value and the value read for a
// bad id. Speed takes bits 0 to 6 of the word, so stamina starts at bit 7.
constexpr Field kStamina = BitsOf32(0, 7, 7, 100, 0);
constexpr Field kDistanceCode = BitsOf32(0, 14, 4, 10, 0);
// The bad-id value here is 2, the same as ClearAbilityEntry stores. The two agree for the other
// fields as well, except speed: a cleared record holds 0, while a bad id reads 1.
constexpr Field kTemper1 = BitsOf32(0, 18, 2, 3, 2);
constexpr Field kHealth1 = BitsOf32(0, 20, 2, 3, 1);
constexpr Field kFlexibility1 = BitsOf32(0, 22, 2, 3, 1);
constexpr Field kFlexibility2 = BitsOf32(0, 24, 2, 3, 1);
constexpr Field kGuts1 = BitsOf32(0, 26, 2, 3, 1);
constexpr Field kTemper2 = BitsOf32(0, 28, 2, 3, 1);
// Two bits could hold 3, but the highest surface value is 2. This field ends word 0 at bit 31.
constexpr Field kSurface = BitsOf32(0, 30, 2, 2, 1);
// Word 4.
constexpr Field kRanch = BitsOf32(4, 0, 7, 98, 98);
constexpr Field kCoatColour = BitsOf32(4, 7, 4, 9, 0);
constexpr Field kCountry = BitsOf32(4, 11, 4, 8, 0);
constexpr Field kFaceMark = BitsOf32(4, 15, 5, 20, 0);
constexpr Field kGuts2 = BitsOf32(4, 20, 2, 3, 1);
constexpr Field kGrowthType = BitsOf32(4, 22, 2, 3, 1);
constexpr Field kGrowthPersistence = BitsOf32(4, 24, 2, 3, 0);
// Ends at bit 27; bits 28 to 31 of the same word belong to the four leg marks of LegField.
constexpr Field kHealth2 = BitsOf32(4, 26, 2, 3, 1);
// Word 8.
constexpr Field kRangeCode = BitsOf32(8, 0, 3, 3, 0);
constexpr Field kExtraFlag = BitsOf32(8, 3, 1, 1, 0);

// Leg 0 is bit 28 and leg 3 is bit 31. A leg of 4 would ask for bit 32, outside the word, so
// callers must turn away legs above 3 first.
constexpr Field LegField(uint32_t leg) { return BitsOf32(4, static_cast<uint8_t>(28 + leg), 1, 1, 0); }

TableModule& Table() { return g_AbilityTable; }
uint32_t Get(uint32_t id, const Field& f) { return Table().Get(id, f); }
void Set(uint32_t id, const Field& f, uint32_t v) { Table().Set(id, f, v); }

}  // namespace

uint32_t GetAbilitySpeed(uint32_t id) { return Get(id, kSpeed); }
void SetAbilitySpeed(uint32_t id, uint32_t value) { Set(id, kSpeed, value); }
uint32_t AddAbilitySpeed(uint32_t id, uint32_t amount) { return Table().Add(id, kSpeed, amount, 100); }
// The floor is 1, not 0, because speed 0 marks the record as free: a horse reduced that far would
// have its slot handed out again.
uint32_t ReduceAbilitySpeed(uint32_t id, uint32_t amount) { return Table().Reduce(id, kSpeed, amount, 1); }
uint32_t GetAbilityStamina(uint32_t id) { return Get(id, kStamina); }
void SetAbilityStamina(uint32_t id, uint32_t value) { Set(id, kStamina, value); }
uint32_t AddAbilityStamina(uint32_t id, uint32_t amount) { return Table().Add(id, kStamina, amount, 100); }
uint32_t ReduceAbilityStamina(uint32_t id, uint32_t amount) { return Table().Reduce(id, kStamina, amount, 0); }

uint32_t GetAbilityDistanceCode(uint32_t id) { return Get(id, kDistanceCode); }
void SetAbilityDistanceCode(uint32_t id, uint32_t code) { Set(id, kDistanceCode, code); }
// Codes 0 to 10 cover 1000 to 3000 metres in steps of 200; code 7 gives (7 + 5) * 200 = 2400.
uint32_t GetAbilityDistance(uint32_t id) { return (GetAbilityDistanceCode(id) + 5) * 200; }
uint32_t GetAbilityRangeCode(uint32_t id) { return Get(id, kRangeCode); }
void SetAbilityRangeCode(uint32_t id, uint32_t code) { Set(id, kRangeCode, code); }
uint32_t GetAbilityRange(uint32_t id) { return GetAbilityRangeCode(id) * 200; }
uint32_t GetAbilityDistanceCategory(uint32_t id) {
    return GetDistanceCategoryOf(GetAbilityDistance(id), GetAbilityRange(id));
}

// Must be called after stamina or a flexibility part changes, since their setters leave the stored
// codes alone. With stamina 50 and flexibility 2 and 1, a is 6 and b is 2, upper is 2300 and lower
// 1900, middle is 1100, range is 6 - 5 = 1 and distance is 5, which reads back as 2000 metres.
void RecomputeAbilityDistance(uint32_t id) {
    uint32_t s = GetAbilityStamina(id);
    uint32_t f1 = GetAbilityFlexibility1(id);
    uint32_t f2 = GetAbilityFlexibility2(id);
    // Parts 0 to 3 give 0, 2, 6 and 10. The test keeps part 0 from wrapping round, as 0 - 2 is a
    // huge number in unsigned arithmetic.
    uint32_t a = 4 * f1 < 2 ? 0 : 4 * f1 - 2;
    uint32_t upper = 1000 + s * (20 + a);
    uint32_t b = 4 * f2 < 2 ? 0 : 4 * f2 - 2;
    // b is at most 10, so the factor stays between 10 and 20 and cannot go below zero.
    uint32_t lower = 1000 + s * (20 - b);
    // The 1000 metre base is taken off again because distance code 0 already stands for 1000
    // metres.
    uint32_t middle = (lower + upper) / 2 - 1000;
    // Both halves are rounded down to whole 200 metre steps before subtracting. Upper is never
    // below the middle, so the difference cannot wrap.
    uint32_t range = (upper - 1000) / 200 - middle / 200;
    SetAbilityRangeCode(id, range < 3 ? range : 3);
    uint32_t distance = middle / 200;
    // The cap is reached in practice: stamina 100 with flexibility 3 and 0 gives 2500 / 200 = 12,
    // stored as 10.
    SetAbilityDistanceCode(id, distance < 10 ? distance : 10);
}

uint32_t GetAbilityTemper1(uint32_t id) { return Get(id, kTemper1); }
void SetAbilityTemper1(uint32_t id, uint32_t value) { Set(id, kTemper1, value); }
uint32_t GetAbilityHealth1(uint32_t id) { return Get(id, kHealth1); }
void SetAbilityHealth1(uint32_t id, uint32_t value) { Set(id, kHealth1, value); }
uint32_t GetAbilityFlexibility1(uint32_t id) { return Get(id, kFlexibility1); }
void SetAbilityFlexibility1(uint32_t id, uint32_t value) { Set(id, kFlexibility1, value); }
uint32_t GetAbilityFlexibility2(uint32_t id) { return Get(id, kFlexibility2); }
void SetAbilityFlexibility2(uint32_t id, uint32_t value) { Set(id, kFlexibility2, value); }
uint32_t GetAbilityGuts1(uint32_t id) { return Get(id, kGuts1); }
void SetAbilityGuts1(uint32_t id, uint32_t value) { Set(id, kGuts1, value); }
uint32_t GetAbilityTemper2(uint32_t id) { return Get(id, kTemper2); }
void SetAbilityTemper2(uint32_t id, uint32_t value) { Set(id, kTemper2, value); }
uint32_t GetAbilityHealth2(uint32_t id) { return Get(id, kHealth2); }
void SetAbilityHealth2(uint32_t id, uint32_t value) { Set(id, kHealth2, value); }
uint32_t GetAbilityGuts2(uint32_t id) { return Get(id, kGuts2); }
void SetAbilityGuts2(uint32_t id, uint32_t value) { Set(id, kGuts2, value); }

uint32_t GetAbilitySurface(uint32_t id) { return Get(id, kSurface); }
void SetAbilitySurface(uint32_t id, uint32_t value) { Set(id, kSurface, value); }
uint32_t GetAbilityRanch(uint32_t id) { return Get(id, kRanch); }
void SetAbilityRanch(uint32_t id, uint32_t ranch) { Set(id, kRanch, ranch); }
uint32_t GetAbilityCoatColour(uint32_t id) { return Get(id, kCoatColour); }
void SetAbilityCoatColour(uint32_t id, uint32_t value) { Set(id, kCoatColour, value); }
uint32_t GetAbilityFaceMark(uint32_t id) { return Get(id, kFaceMark); }
void SetAbilityFaceMark(uint32_t id, uint32_t value) { Set(id, kFaceMark, value); }

uint32_t GetAbilityLegMark(uint32_t id, uint32_t leg) {
    if (leg > 3) return 0;
    return Get(id, LegField(leg));
}

void SetAbilityLegMark(uint32_t id, uint32_t leg, uint32_t on) {
    if (leg > 3) return;
    // The field is one bit wide, so any nonzero value is folded to 1 before it is stored.
    Set(id, LegField(leg), on != 0 ? 1 : 0);
}

uint32_t GetAbilityCountry(uint32_t id) { return Get(id, kCountry); }
void SetAbilityCountry(uint32_t id, uint32_t value) { Set(id, kCountry, value); }
uint32_t GetAbilityGrowthType(uint32_t id) { return Get(id, kGrowthType); }
void SetAbilityGrowthType(uint32_t id, uint32_t value) { Set(id, kGrowthType, value); }
uint32_t GetAbilityGrowthPersistence(uint32_t id) { return Get(id, kGrowthPersistence); }
void SetAbilityGrowthPersistence(uint32_t id, uint32_t value) { Set(id, kGrowthPersistence, value); }
uint32_t GetAbilityExtraFlag(uint32_t id) { return Get(id, kExtraFlag); }
void SetAbilityExtraFlag(uint32_t id, uint32_t on) { Set(id, kExtraFlag, on != 0 ? 1 : 0); }

void ClearAbilityEntry(uint32_t id) {
    if (!Table().IsValidId(id)) return;
    // Speed 0 is what makes the record free for IsAbilitySlotFree; the other values are only
    // starting values for the next horse.
    SetAbilitySpeed(id, 0);
    SetAbilityStamina(id, 0);
    SetAbilityDistanceCode(id, 0);
    SetAbilityTemper1(id, 2);
    SetAbilityHealth1(id, 1);
    SetAbilityFlexibility1(id, 1);
    SetAbilityFlexibility2(id, 1);
    SetAbilityGuts1(id, 1);
    SetAbilityTemper2(id, 1);
    SetAbilitySurface(id, 1);
    SetAbilityRanch(id, 98);
    SetAbilityCoatColour(id, 0);
    SetAbilityCountry(id, 0);
    SetAbilityFaceMark(id, 0);
    SetAbilityRangeCode(id, 0);
    SetAbilityGrowthType(id, 1);
    SetAbilityGrowthPersistence(id, 0);
    SetAbilityHealth2(id, 1);
    for (uint32_t leg = 0; leg < 4; ++leg) SetAbilityLegMark(id, leg, 0);
    SetAbilityGuts2(id, 1);
    SetAbilityExtraFlag(id, 0);
}

int IsAbilitySlotFree(uint32_t id) { return GetAbilitySpeed(id) == 0 ? 1 : 0; }

// Nothing is reserved here: the record counts as free until its speed is set above 0, so set the
// speed before asking for another id. kAbilityNone comes back when no record is free.
uint32_t FindFreeAbilityId() {
    return Table().FindFree(0, kAbilityCount - 1, kAbilityNone,
                            [](uint32_t id) { return IsAbilitySlotFree(id) != 0; });
}
