// The ability table's field descriptions and accessors, its clearing and the distance derived from
// stamina.
#include "database/entities/ability.h"
#include "database/entities/ability_fields.h"

#include "database/storage/calendar.h"
#include "database/storage/table_module.h"

namespace {

using namespace ability_fields;

TableModule& Table() { return g_AbilityTable; }
// Writes go through the table's own Set, while the inline getters read the record bytes directly.
// Both use the descriptions in ability_fields, so a field moved there moves for readers and
// writers together.
void Set(uint32_t id, const Field& f, uint32_t v) { Table().Set(id, f, v); }

}  // namespace

void SetAbilitySpeed(uint32_t id, uint32_t value) { Set(id, Speed, value); }
uint32_t AddAbilitySpeed(uint32_t id, uint32_t amount) { return Table().Add(id, Speed, amount, 100); }
// Stops at 1 because a speed of 0 would make IsAbilitySlotFree report a living horse's record as
// free.
uint32_t ReduceAbilitySpeed(uint32_t id, uint32_t amount) { return Table().Reduce(id, Speed, amount, 1); }
void SetAbilityStamina(uint32_t id, uint32_t value) { Set(id, Stamina, value); }
uint32_t AddAbilityStamina(uint32_t id, uint32_t amount) { return Table().Add(id, Stamina, amount, 100); }
uint32_t ReduceAbilityStamina(uint32_t id, uint32_t amount) { return Table().Reduce(id, Stamina, amount, 0); }

void SetAbilityDistanceCode(uint32_t id, uint32_t code) { Set(id, DistanceCode, code); }
void SetAbilityRangeCode(uint32_t id, uint32_t code) { Set(id, RangeCode, code); }
// Works from the stored distance and range codes, so after a change of stamina it gives the old
// category until RecomputeAbilityDistance has run.
uint32_t GetAbilityDistanceCategory(uint32_t id) {
    return GetDistanceCategoryOf(GetAbilityDistance(id), GetAbilityRange(id));
}

// Stamina sets how far the distances reach, flexibility part 1 stretches the upper end and part 2
// lowers the lower end. With stamina 40 and parts 0 and 3, upper is 1800, lower 1400 and middle
// 600; range is 4 - 3 = 1 and distance 3, or 1600 metres.
void RecomputeAbilityDistance(uint32_t id) {
    uint32_t s = GetAbilityStamina(id);
    uint32_t f1 = GetAbilityFlexibility1(id);
    uint32_t f2 = GetAbilityFlexibility2(id);
    // Part 0 is kept at 0, since subtracting 2 from it would wrap in unsigned arithmetic.
    uint32_t a = 4 * f1 < 2 ? 0 : 4 * f1 - 2;
    uint32_t upper = 1000 + s * (20 + a);
    uint32_t b = 4 * f2 < 2 ? 0 : 4 * f2 - 2;
    uint32_t lower = 1000 + s * (20 - b);
    uint32_t middle = (lower + upper) / 2 - 1000;
    uint32_t range = (upper - 1000) / 200 - middle / 200;
    // Range can come out above 3: stamina 100 with both parts at 3 gives 15 - 10 = 5, which is
    // stored as 3.
    SetAbilityRangeCode(id, range < 3 ? range : 3);
    uint32_t distance = middle / 200;
    SetAbilityDistanceCode(id, distance < 10 ? distance : 10);
}

void SetAbilityTemper1(uint32_t id, uint32_t value) { Set(id, Temper1, value); }
void SetAbilityHealth1(uint32_t id, uint32_t value) { Set(id, Health1, value); }
void SetAbilityFlexibility1(uint32_t id, uint32_t value) { Set(id, Flexibility1, value); }
void SetAbilityFlexibility2(uint32_t id, uint32_t value) { Set(id, Flexibility2, value); }
void SetAbilityGuts1(uint32_t id, uint32_t value) { Set(id, Guts1, value); }
void SetAbilityTemper2(uint32_t id, uint32_t value) { Set(id, Temper2, value); }
void SetAbilityHealth2(uint32_t id, uint32_t value) { Set(id, Health2, value); }
void SetAbilityGuts2(uint32_t id, uint32_t value) { Set(id, Guts2, value); }

void SetAbilitySurface(uint32_t id, uint32_t value) { Set(id, Surface, value); }
void SetAbilityRanch(uint32_t id, uint32_t ranch) { Set(id, Ranch, ranch); }
void SetAbilityCoatColour(uint32_t id, uint32_t value) { Set(id, CoatColour, value); }
void SetAbilityFaceMark(uint32_t id, uint32_t value) { Set(id, FaceMark, value); }

void SetAbilityLegMark(uint32_t id, uint32_t leg, uint32_t on) {
    // Has to come before LegField, whose bit position would run past the end of the word for a leg
    // above 3.
    if (leg > 3) return;
    Set(id, LegField(leg), on != 0 ? 1 : 0);
}

void SetAbilityCountry(uint32_t id, uint32_t value) { Set(id, Country, value); }
void SetAbilityGrowthType(uint32_t id, uint32_t value) { Set(id, GrowthType, value); }
void SetAbilityGrowthPersistence(uint32_t id, uint32_t value) { Set(id, GrowthPersistence, value); }
void SetAbilityExtraFlag(uint32_t id, uint32_t on) { Set(id, ExtraFlag, on != 0 ? 1 : 0); }

// Stores the same values a bad id reads, apart from speed, which becomes 0 so that the slot can be
// found by FindFreeAbilityId.
void ClearAbilityEntry(uint32_t id) {
    if (!Table().IsValidId(id)) return;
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


// The id returned stays free until a nonzero speed is written to it.
uint32_t FindFreeAbilityId() {
    return Table().FindFree(0, kAbilityCount - 1, kAbilityNone,
                            [](uint32_t id) { return IsAbilitySlotFree(id) != 0; });
}
