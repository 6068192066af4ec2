// The racehorse tables: field descriptions of both record kinds, the entity accessors that dispatch
// a plain id to them, the light table's own accessors, clearing, names and the next-race setter.
#include "database/entities/racehorse.h"

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_names.h"
#include "database/storage/kana_code.h"
#include "database/storage/name_text.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse_fields.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "framework/strings.h"

namespace {

using namespace horse_fields;

// Gives every racehorse one id, whichever of two tables holds it: full records come first, then
// light records with fewer fields. Accessors mask the id to 16 bits, pick the table and read or
// write a field by its description; a field that light records lack reads as a constant and
// ignores writes. Abilities, parents and trainers are reached through ids stored in the record, so
// those accessors pass on to other tables. The next-race setter also keeps planned-runner counts
// and this week's entries in step, so plans should change through it. The Horse2 functions address
// the light table directly by its own index.
constexpr uint32_t kLightSpare = 5500;

const SplitTable& Horses() { return g_Racehorses; }
TableModule& Light() { return g_RacehorseTable2; }

enum class Kind { Detailed, Light, Bad };
// The one place where an id is sorted into full, light or bad for the switches below. Callers can
// rely on getting one of the three.
Kind KindOf(uint32_t id) {
    switch (Horses().Which(id)) {
        case SplitTable::Part::Detailed: return Kind::Detailed;
        case SplitTable::Part::Light: return Kind::Light;
        case SplitTable::Part::Bad: break;
    }
    return Kind::Bad;
}
bool IsDetailed(uint32_t id) { return KindOf(id) == Kind::Detailed; }
// Converts an id into a position in the light table. This has meaning only for light ids, so each
// caller here asks KindOf first.
uint32_t LightIndexOf(uint32_t id) { return Horses().LightIndex(id); }

// Writers of a field both records carry and of a detailed-only field, inlined at each accessor so
// that the field's position folds into the write. Like the readers they reach the record by the
// layout's constants; the none id and above write nothing.
[[gnu::always_inline]] inline void SetBoth(uint32_t id, const Field& d, const Field& l, uint32_t v) {
    // The id is cut to 16 bits before the range tests, so upper bits never select a different
    // horse or pass as out of range.
    const uint32_t plain = id & 0xFFFF;
    if (plain < kRacehorseLightFirst) {
        StoreField(DetailedRecord(plain), d, v);
    } else if (plain < kRacehorseCount) {
        StoreField(LightRecord(plain), l, v);
    }
}
// A write to a light or bad id is dropped without a sign. Callers that need to know must test the
// kind themselves.
[[gnu::always_inline]] inline void SetDetailed(uint32_t id, const Field& d, uint32_t v) {
    const uint32_t plain = id & 0xFFFF;
    if (plain < kRacehorseLightFirst) StoreField(DetailedRecord(plain), d, v);
}
// Replaces a detailed-only field's value by step(value); light and bad ids give 0.
template <typename StepFn>
[[gnu::always_inline]] inline uint32_t StepDetailed(uint32_t id, const Field& d, StepFn step) {
    const uint32_t plain = id & 0xFFFF;
    // Full records occupy the lowest ids, so this one comparison turns away light and bad ids
    // before a record address is formed.
    if (plain >= kRacehorseLightFirst) return 0;
    uint8_t* record = DetailedRecord(plain);
    const uint32_t value = step(ReadField(record, d));
    // The stepped value is stored without further checks, so step itself must keep it within what
    // the field can hold.
    StoreField(record, d, value);
    return value;
}
// Adds to a field up to a limit and gives back the new value: 95 plus 10 with a cap of 100 stores
// and returns 100.
[[gnu::always_inline]] inline uint32_t AddDetailed(uint32_t id, const Field& d, uint32_t amount,
                                                  uint32_t cap) {
    return StepDetailed(id, d, [=](uint32_t v) { return AddWithCap(v, amount, cap); });
}
// The counterpart for lowering a field. The floor belongs to each caller, as not every field may
// fall to 0.
[[gnu::always_inline]] inline uint32_t ReduceDetailed(uint32_t id, const Field& d, uint32_t amount,
                                                     uint32_t floor) {
    return StepDetailed(id, d, [=](uint32_t v) { return SubtractWithFloor(v, amount, floor); });
}

// Array fields (four placings, two name words) of either record.
uint32_t GetBothAt(uint32_t id, const Field& d, const Field& l, uint32_t index, uint32_t length,
                   uint16_t stride) {
    // The length bounds the index and the stride is the distance in bytes between elements: 4 and
    // 1 for the placing counters, 2 and 2 for the name words. Both tables take the same pair, so
    // an array must have the same shape in both records.
    switch (KindOf(id)) {
        case Kind::Detailed: return g_RacehorseTable.GetAt(id, d, index, length, stride);
        case Kind::Light: return Light().GetAt(LightIndexOf(id), l, index, length, stride);
        case Kind::Bad: break;
    }
    // The full record's default answers for a bad id, even though the id belongs to neither table.
    return d.badDefault;
}
void SetBothAt(uint32_t id, const Field& d, const Field& l, uint32_t index, uint32_t length,
               uint16_t stride, uint32_t v) {
    switch (KindOf(id)) {
        case Kind::Detailed: g_RacehorseTable.SetAt(id, d, index, length, stride, v); break;
        case Kind::Light: Light().SetAt(LightIndexOf(id), l, index, length, stride, v); break;
        // A bad id stores nothing, in line with SetBoth.
        case Kind::Bad: break;
    }
}

// SumPlacings walks the counters as raw neighbouring bytes instead of going through the field
// reader. If one of these arrays changed its element size, that walk would read wrong values, so
// the build stops here instead.
static_assert(kTurfPlacings.bytes == 1 && kTurfPlacings.width == 8 && kDirtPlacings.bytes == 1 &&
              kDirtPlacings.width == 8 && kLTurfPlacings.bytes == 1 && kLTurfPlacings.width == 8 &&
              kLDirtPlacings.bytes == 1 && kLDirtPlacings.width == 8);
// The four one-byte placing counters of either record, summed (and copied to out when given) from
// one record address; a bad id reads the default of each.
uint32_t SumPlacings(uint32_t id, const Field& d, const Field& l, uint16_t* out) {
    // Stays null for a bad id, which makes the loop below use the default instead of reading
    // memory.
    const uint8_t* counters = nullptr;
    switch (KindOf(id)) {
        case Kind::Detailed: counters = g_RacehorseTable.Record(id) + d.offset; break;
        case Kind::Light: counters = Light().Record(LightIndexOf(id)) + l.offset; break;
        case Kind::Bad: break;
    }
    // Four one-byte counters add up to 1020 at most, so the sum cannot overflow. Counters of 3, 1,
    // 0 and 6 give 10.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t v = counters != nullptr ? ReadU8(counters + i) : d.badDefault;
        if (out != nullptr) out[i] = static_cast<uint16_t>(v);
        sum += v;
    }
    return sum;
}

// Reduces any non-zero value to 1. Without it a value such as 2 would lose its only set bit when
// stored in a one-bit field.
uint32_t Flag(uint32_t on) { return on != 0 ? 1u : 0u; }

// The ability record of a horse, for the ability fields read through it.

// Two words of a name pair read through an accessor.
template <typename WordGetter>
const char* PairText(WordGetter word, uint32_t form) {
    // Both words are fetched into a local pair first, so the same code serves racehorse ids, light
    // indices and dam names; the getter decides where the words come from. A missing text becomes
    // the empty text, so callers need no null check.
    uint16_t pair[2] = {static_cast<uint16_t>(word(0)), static_cast<uint16_t>(word(1))};
    const char* text = GetNamePairTextRotating(pair, form);
    return text != nullptr ? text : g_EmptyText;
}

// The size 31 has to match the limit that GetHorseMarkedName passes when it appends. Buffers are
// reused in turn, so a name that must last should be copied.
TextRing<5, 31> g_MarkedNameRing;

}  // namespace

// Full and bad ids give 5500, one past the last index that ClearRacehorse2 accepts, so clearing by
// that result does nothing.
uint32_t ToRacehorse2Index(uint32_t id) {
    return KindOf(id) == Kind::Light ? LightIndexOf(id) : kLightSpare;
}

// ---- Links to other tables ----------------------------------------------------------------

void SetHorseAbilityId(uint32_t id, uint32_t ability) { SetBoth(id, kAbilityId, kLAbilityId, ability); }
// Only full records link to a broodmare. Light records store the two words of the dam's name
// instead, which is why the dam name functions below treat them separately.
uint32_t GetHorseDam(uint32_t id) { return ReadDetailed(id, kDam, kDam.badDefault); }
void SetHorseDam(uint32_t id, uint32_t dam) { SetDetailed(id, kDam, dam); }
void SetHorseSire(uint32_t id, uint32_t sire) { SetBoth(id, kSire, kLSire, sire); }
void SetHorseJockey(uint32_t id, uint32_t jockey) { SetBoth(id, kJockey, kLJockey, jockey); }
// 400 is the "no jockey" value that both clearing functions write as well.
void ClearHorseJockey(uint32_t id) { SetHorseJockey(id, 400); }
void SetHorseSex(uint32_t id, uint32_t sex) { SetBoth(id, kSex, kLSex, sex); }
const char* GetHorseSexName(uint32_t id) { return GetSexName(static_cast<int32_t>(GetHorseSex(id))); }
uint32_t GetHorseBirthRanch(uint32_t id) { return ReadBoth(id, kBirthRanch, kLBirthRanch); }
void SetHorseBirthRanch(uint32_t id, uint32_t ranch) { SetBoth(id, kBirthRanch, kLBirthRanch, ranch); }

// ---- Body weight, growth, age --------------------------------------------------------------

// A light record keeps one weight that serves as both the base and the current weight.
uint32_t GetHorseBaseWeightCode(uint32_t id) { return ReadBoth(id, kBaseWeight, kLWeight); }
// Moving the base does not re-check the current weight. When both change, set the base first:
// StoreDetailedWeight measures the new weight against whatever base is stored at that moment. In a
// light record this overwrites the only weight.
void SetHorseBaseWeightCode(uint32_t id, uint32_t code) { SetBoth(id, kBaseWeight, kLWeight, code); }
// A code counts steps of 2 kg from 370 kg, so code 45 is 460 kg and the highest code, 120, is 610
// kg.
uint32_t GetHorseBaseWeight(uint32_t id) { return GetHorseBaseWeightCode(id) * 2 + 370; }

namespace {
// Stores a weight code into a detailed record when it lies within 40 kg of the base weight, that is
// within 20 codes.
void StoreDetailedWeight(uint8_t* record, uint32_t code) {
    // With a base code of 45 (460 kg) the codes 25 to 65 are stored. A code outside that window is
    // dropped, not moved to its edge, and the record keeps its old weight. The difference is taken
    // from the larger code so that the unsigned subtraction cannot wrap.
    const uint32_t base = ReadField(record, kBaseWeight);
    const uint32_t difference = code > base ? code - base : base - code;
    if (difference <= 20) StoreField(record, kWeight, code);
}
}  // namespace

void SetHorseWeightCode(uint32_t id, uint32_t code) {
    // Besides codes above 610 kg this stops the huge values that arise when SetHorseWeight is
    // given less than 370 kg.
    if (code > 120) return;
    const uint32_t plain = id & 0xFFFF;
    if (plain < kRacehorseLightFirst) {
        StoreDetailedWeight(DetailedRecord(plain), code);
    } else {
        // Light records have no separate base to compare with, so the code is stored without a
        // window. SetBoth also drops ids beyond the light range.
        SetBoth(id, kWeight, kLWeight, code);
    }
}

// Light horses keep their weight: both give 0 for them. The new code is given back even where the
// weight window keeps it from being stored.
namespace {
// The result is not proof of what the record holds. With a base of 45 and a current code of 60,
// adding 10 returns 70, but 70 lies 25 codes from the base, so 60 stays stored. Read the code
// again when the stored weight matters.
template <typename StepFn>
uint32_t StepHorseWeightCode(uint32_t id, StepFn step) {
    const uint32_t plain = id & 0xFFFF;
    if (plain >= kRacehorseLightFirst) return 0;
    uint8_t* record = DetailedRecord(plain);
    const uint32_t code = step(ReadField(record, kWeight));
    StoreDetailedWeight(record, code);
    return code;
}
}  // namespace

uint32_t AddHorseWeightCode(uint32_t id, uint32_t amount) {
    // The cap equals the highest code SetHorseWeightCode accepts, so both ways of raising a weight
    // end at 610 kg.
    return StepHorseWeightCode(id, [=](uint32_t v) { return AddWithCap(v, amount, 120); });
}
uint32_t ReduceHorseWeightCode(uint32_t id, uint32_t amount) {
    return StepHorseWeightCode(id, [=](uint32_t v) { return SubtractWithFloor(v, amount, 0); });
}

uint32_t GetHorseWeight(uint32_t id) { return GetHorseWeightCode(id) * 2 + 370; }
// Odd kilograms round down: 461 gives code 45, which reads back as 460. Below 370 the unsigned
// subtraction wraps to a very large number, which the code setter then refuses.
void SetHorseWeight(uint32_t id, uint32_t kg) { SetHorseWeightCode(id, (kg - 370u) / 2u); }
// The amount is halved before it is applied, so taking off 1 kg changes nothing and 5 kg takes off
// 4. For a light or bad id the code result 0 converts to 370.
uint32_t ReduceHorseWeight(uint32_t id, uint32_t kg) { return ReduceHorseWeightCode(id, kg / 2) * 2 + 370; }

// Light records store no reserve; the constant passed here is the one Horse2GrowthReserveConstant
// also hands out.
uint32_t GetHorseGrowthReserve(uint32_t id) { return ReadDetailed(id, kGrowthReserve, kLightGrowthReserve); }
void SetHorseGrowthReserve(uint32_t id, uint32_t value) { SetDetailed(id, kGrowthReserve, value); }
uint32_t ReduceHorseGrowthReserve(uint32_t id, uint32_t amount) {
    return ReduceDetailed(id, kGrowthReserve, amount, 0);
}
void SetHorseAgeCode(uint32_t id, uint32_t code) { SetBoth(id, kAgeCode, kLAgeCode, code); }
// Works on both record kinds through their own field descriptions. The code stops at 7, so
// repeated yearly calls cannot run past it.
uint32_t IncHorseAgeCode(uint32_t id) { return Horses().Add(id, kAgeCode, &kLAgeCode, 1, 7); }
// An age code counts from two years: code 0 is a two-year-old, and the top code 7 is age 9.
uint32_t IncHorseAge(uint32_t id) { return IncHorseAgeCode(id) + 2; }
uint32_t GetHorseHasRacedAbroad(uint32_t id) { return ReadDetailed(id, kRacedAbroad, 0); }
void SetHorseHasRacedAbroad(uint32_t id, uint32_t on) { SetDetailed(id, kRacedAbroad, Flag(on)); }

// ---- Strength, form, condition, class --------------------------------------------------------

uint32_t GetHorseStrength(uint32_t id) { return ReadDetailed(id, kStrength, kLightStrength); }
void SetHorseStrength(uint32_t id, uint32_t value) { SetDetailed(id, kStrength, value); }
uint32_t AddHorseStrength(uint32_t id, uint32_t amount) { return AddDetailed(id, kStrength, amount, 100); }
// Strength stops falling at 40, unlike the other values here, which go down to 0. The plain setter
// has no such floor, and clearing a slot stores 0 through it.
uint32_t ReduceHorseStrength(uint32_t id, uint32_t amount) { return ReduceDetailed(id, kStrength, amount, 40); }
uint32_t GetHorseFormCap(uint32_t id) { return ReadDetailed(id, kFormCap, 0); }
void SetHorseFormCap(uint32_t id, uint32_t value) { SetDetailed(id, kFormCap, value); }
uint32_t AddHorseFormCap(uint32_t id, uint32_t amount) { return AddDetailed(id, kFormCap, amount, 100); }
uint32_t GetHorseForm(uint32_t id) { return ReadDetailed(id, kForm, 0); }
void SetHorseForm(uint32_t id, uint32_t value) { SetDetailed(id, kForm, value); }
uint32_t AddHorseForm(uint32_t id, uint32_t amount) {
    // The ceiling is the horse's own form cap, read at the time of the call. Set or raise the cap
    // before adding form; with a cap of 60, form 55 plus 10 ends at 60. Lowering the cap later
    // does not pull down form already stored.
    return AddDetailed(id, kForm, amount, GetHorseFormCap(id));
}
uint32_t ReduceHorseForm(uint32_t id, uint32_t amount) { return ReduceDetailed(id, kForm, amount, 0); }
uint32_t GetHorseConditionCode(uint32_t id) { return ReadDetailed(id, kConditionCode, kLightConditionCode); }
void SetHorseConditionCode(uint32_t id, uint32_t code) { SetDetailed(id, kConditionCode, code); }
uint32_t AddHorseConditionCode(uint32_t id, uint32_t amount) {
    // 45 is the top code because conditions run from 55 to 100.
    return AddDetailed(id, kConditionCode, amount, 45);
}
uint32_t ReduceHorseConditionCode(uint32_t id, uint32_t amount) {
    return ReduceDetailed(id, kConditionCode, amount, 0);
}
uint32_t GetHorseCondition(uint32_t id) { return GetHorseConditionCode(id) + 55; }
void SetHorseCondition(uint32_t id, uint32_t condition) {
    // A condition under 55 has no code. It is ignored, since the subtraction below would wrap to a
    // huge number.
    if (condition < 55) return;
    SetHorseConditionCode(id, condition - 55);
}
uint32_t AddHorseCondition(uint32_t id, uint32_t amount) {
    // The kind is tested here because a light id would otherwise get 0 from the code step and then
    // appear as a condition of 55. The 0 tells callers that nothing was changed.
    return IsDetailed(id) ? AddHorseConditionCode(id, amount) + 55 : 0;
}
uint32_t ReduceHorseCondition(uint32_t id, uint32_t amount) {
    return IsDetailed(id) ? ReduceHorseConditionCode(id, amount) + 55 : 0;
}

uint32_t GetHorseConditionLevel(uint32_t id) {
    // One row per trainer policy, giving the lowest condition for levels 3, 2 and 1. Under policy
    // 1 a condition of 87 misses 90 but reaches 85, so the level is 2. The last row is all zeros,
    // which makes every condition level 3.
    static const uint8_t kThresholds[4][3] = {{95, 90, 85}, {90, 85, 80}, {85, 80, 75}, {0, 0, 0}};
    uint32_t policy = GetTrainerValue2(GetHorseTrainer(id));
    // A policy the table does not know reads as the strictest row.
    const uint8_t* row = kThresholds[policy < 4 ? policy : 0];
    uint32_t condition = GetHorseCondition(id);
    if (condition >= row[0]) return 3;
    if (condition >= row[1]) return 2;
    if (condition >= row[2]) return 1;
    return 0;
}

void SetHorseClass(uint32_t id, uint32_t value) { SetBoth(id, kClass, kLClass, value); }
uint32_t GetHorseConditionState(uint32_t id) { return ReadDetailed(id, kConditionState, kLightOne); }
void SetHorseConditionState(uint32_t id, uint32_t value) { SetDetailed(id, kConditionState, value); }

// ---- Fatigue, popularity, rest, place, travel, retirement ------------------------------------

uint32_t GetHorseFatigue(uint32_t id) { return ReadDetailed(id, kFatigue, 0); }
void SetHorseFatigue(uint32_t id, uint32_t value) { SetDetailed(id, kFatigue, value); }
uint32_t AddHorseFatigue(uint32_t id, uint32_t amount) { return AddDetailed(id, kFatigue, amount, 100); }
uint32_t ReduceHorseFatigue(uint32_t id, uint32_t amount) { return ReduceDetailed(id, kFatigue, amount, 0); }
uint32_t GetHorsePopularity(uint32_t id) { return ReadDetailed(id, kPopularity, 0); }
void SetHorsePopularity(uint32_t id, uint32_t value) { SetDetailed(id, kPopularity, value); }
uint32_t AddHorsePopularity(uint32_t id, uint32_t amount) { return AddDetailed(id, kPopularity, amount, 100); }
uint32_t ReduceHorsePopularity(uint32_t id, uint32_t amount) {
    return ReduceDetailed(id, kPopularity, amount, 0);
}
uint32_t GetHorseRestWeeks(uint32_t id) { return ReadDetailed(id, kRestWeeks, 0); }
void SetHorseRestWeeks(uint32_t id, uint32_t weeks) { SetDetailed(id, kRestWeeks, weeks); }
void ClearHorseRestWeeks(uint32_t id) { SetHorseRestWeeks(id, 0); }
// Stops at 0, so it can be called each week without checking whether a rest is still running.
uint32_t DecHorseRestWeeks(uint32_t id) { return ReduceDetailed(id, kRestWeeks, 1, 0); }
uint32_t GetHorseRestCode2(uint32_t id) { return ReadDetailed(id, kRestCode2, 0); }
void SetHorseRestCode2(uint32_t id, uint32_t value) { SetDetailed(id, kRestCode2, value); }
uint32_t GetHorseRestReason(uint32_t id) { return ReadDetailed(id, kRestReason, 0); }
void SetHorseRestReason(uint32_t id, uint32_t value) { SetDetailed(id, kRestReason, value); }
// The value lives in the kTravelCounter field, separate from the rest weeks above; changing one
// does not touch the other.
uint32_t GetHorseRestCounter(uint32_t id) { return ReadDetailed(id, kTravelCounter, 0); }
void SetHorseRestCounter(uint32_t id, uint32_t value) { SetDetailed(id, kTravelCounter, value); }
uint32_t DecHorseRestCounter(uint32_t id) { return ReduceDetailed(id, kTravelCounter, 1, 0); }
void SetHorsePlace(uint32_t id, uint32_t place) { SetDetailed(id, kPlace, place); }
// Reads the kTravelPhase field, so it goes together with the counter behind GetHorseRestCounter.
uint32_t GetHorseStateCode4(uint32_t id) { return ReadDetailed(id, kTravelPhase, 0); }
void SetHorseStateCode4(uint32_t id, uint32_t value) { SetDetailed(id, kTravelPhase, value); }

void SetHorseRetireState(uint32_t id, uint32_t state) {
    // Only full records keep a retirement state, and a state above 2 is refused before anything
    // changes, so the planned race survives a bad call.
    if (!IsDetailed(id) || state > 2) return;
    SetDetailed(id, kRetireState, state);
    // Every accepted state drops the plan, including 0, so setting the state back to 0 on an
    // active horse also cancels its next race. The call withdraws the horse from the
    // planned-runner count as well.
    ClearHorseNextRace(id);
}

// State 1 is a retirement still under way and 2 a finished one. The two tests exclude each other,
// so code that wants both has to ask both.
int IsHorseRetiring(uint32_t id) { return GetHorseRetireState(id) == 1 ? 1 : 0; }
int IsHorseRetired(uint32_t id) { return GetHorseRetireState(id) == 2 ? 1 : 0; }

// ---- Graded wins -----------------------------------------------------------------------------

uint32_t GetHorseGradeWinLevel1(uint32_t id) { return ReadDetailed(id, kGradeLevel1, 0); }
void SetHorseGradeWinLevel1(uint32_t id, uint32_t level) { SetDetailed(id, kGradeLevel1, level); }
uint32_t GetHorseGradeWinLevel2(uint32_t id) { return ReadBoth(id, kGradeLevel2, kLGradeLevel2); }
void SetHorseGradeWinLevel2(uint32_t id, uint32_t level) { SetBoth(id, kGradeLevel2, kLGradeLevel2, level); }
uint32_t GetHorseGradeWinLevel3(uint32_t id) { return ReadBoth(id, kGradeLevel3, kLGradeLevel3); }
void SetHorseGradeWinLevel3(uint32_t id, uint32_t level) { SetBoth(id, kGradeLevel3, kLGradeLevel3, level); }
// Levels rise with importance: 3 stands for grade one, 2 for grade two, 1 for grade three and 0
// for no graded win.
int IsHorseLevel2GradeOne(uint32_t id) { return GetHorseGradeWinLevel2(id) >= 3 ? 1 : 0; }
int HasHorseLevel2Win(uint32_t id) { return GetHorseGradeWinLevel2(id) >= 1 ? 1 : 0; }
int HasHorseLevel3Win(uint32_t id) { return GetHorseGradeWinLevel3(id) >= 1 ? 1 : 0; }

// Takes the highest level over the circuits. A bad id skips both cases below and is judged only by
// the defaults of the two shared fields.
uint32_t GetHorseBestGradeLevel(uint32_t id) {
    uint32_t best = MaxUint(GetHorseGradeWinLevel2(id), GetHorseGradeWinLevel3(id));
    switch (KindOf(id)) {
        case Kind::Detailed:
            best = MaxUint(best, GetHorseGradeWinLevel1(id));
            break;
        case Kind::Light: {
            // A light record has no level for the other circuits; its last graded win tells.
            uint16_t win = static_cast<uint16_t>(GetHorseLastWin(id));
            // A cleared last win is no valid code, and this test keeps it from being looked up as
            // a race.
            if (IsRaceCodeValid(win)) {
                uint32_t grade = GetRaceGrade(GetRaceIndexFromCode(win));
                // Race grades 8, 9 and 10 become levels 1, 2 and 3. Only the latest win is on
                // record, so an older and better win on those circuits does not show for a light
                // horse.
                if (grade >= 8 && grade <= 10) best = MaxUint(best, grade - 7);
            }
            break;
        }
        case Kind::Bad: break;
    }
    return best;
}

int IsHorseGradeOneWinner(uint32_t id) { return GetHorseBestGradeLevel(id) == 3 ? 1 : 0; }
// Counts grade one winners too, as the test is for level 2 or better. The three tests are nested,
// not separate groups.
int IsHorseGradeTwoWinner(uint32_t id) { return GetHorseBestGradeLevel(id) >= 2 ? 1 : 0; }
int IsHorseGradedWinner(uint32_t id) { return GetHorseBestGradeLevel(id) >= 1 ? 1 : 0; }

// ---- Race-engine codes, pictures, flags ------------------------------------------------------

uint32_t GetHorseTraitCode(uint32_t id) { return ReadDetailed(id, kTraitCode, 0); }
void SetHorseTraitCode(uint32_t id, uint32_t value) { SetDetailed(id, kTraitCode, value); }
uint32_t GetHorseRunnerCodeA(uint32_t id) { return ReadDetailed(id, kRunnerCodeA, 0); }
void SetHorseRunnerCodeA(uint32_t id, uint32_t value) { SetDetailed(id, kRunnerCodeA, value); }
uint32_t GetHorseRunnerCodeB(uint32_t id) { return ReadDetailed(id, kRunnerCodeB, 0); }
void SetHorseRunnerCodeB(uint32_t id, uint32_t value) { SetDetailed(id, kRunnerCodeB, value); }
uint32_t GetHorseRunnerCodeC(uint32_t id) { return ReadDetailed(id, kRunnerCodeC, 0); }
void SetHorseRunnerCodeC(uint32_t id, uint32_t value) { SetDetailed(id, kRunnerCodeC, value); }
uint32_t GetHorseFlag3(uint32_t id) { return ReadBoth(id, kFlag3, kLFlag3); }
void SetHorseFlag3(uint32_t id, uint32_t on) { SetBoth(id, kFlag3, kLFlag3, Flag(on)); }
uint32_t GetHorseFlag4(uint32_t id) { return ReadBoth(id, kFlag4, kLFlag4); }
void SetHorseFlag4(uint32_t id, uint32_t on) { SetBoth(id, kFlag4, kLFlag4, Flag(on)); }
// The light picture index is written when a light horse is renewed but never read back.
uint32_t GetHorsePictureIndex(uint32_t id) { return ReadDetailed(id, kPictureIndex, 0); }
void SetHorsePictureIndex(uint32_t id, uint32_t value) { SetBoth(id, kPictureIndex, kLPictureIndex, value); }
// A light horse gets the constant 1 for both picture variants, the same value that ClearRacehorse
// stores in a full record.
uint32_t GetHorsePictureVariant1(uint32_t id) { return ReadDetailed(id, kPictureVariant1, kLightOne); }
void SetHorsePictureVariant1(uint32_t id, uint32_t value) { SetDetailed(id, kPictureVariant1, value); }
uint32_t GetHorsePictureVariant2(uint32_t id) { return ReadDetailed(id, kPictureVariant2, kLightOne); }
void SetHorsePictureVariant2(uint32_t id, uint32_t value) { SetDetailed(id, kPictureVariant2, value); }
uint32_t GetHorseMiscFlag(uint32_t id) { return ReadDetailed(id, kMiscFlag, 0); }
void SetHorseMiscFlag(uint32_t id, uint32_t on) { SetDetailed(id, kMiscFlag, Flag(on)); }
uint32_t GetHorseInTraining(uint32_t id) { return ReadDetailed(id, kInTraining, 0); }
void SetHorseInTraining(uint32_t id, uint32_t on) { SetDetailed(id, kInTraining, Flag(on)); }

// ---- Money -------------------------------------------------------------------------------------

uint32_t GetHorsePriceCode(uint32_t id) { return ReadDetailed(id, kPriceCode, 0); }
void SetHorsePriceCode(uint32_t id, uint32_t code) { SetDetailed(id, kPriceCode, code); }
uint32_t GetHorsePrice(uint32_t id) { return GetHorsePriceCode(id) * 100; }
// Prices are kept in hundreds and the remainder is lost: 12345 is stored as 123 and reads back as
// 12300.
void SetHorsePrice(uint32_t id, uint32_t price) { SetHorsePriceCode(id, price / 100); }
uint32_t GetHorseAcquisition(uint32_t id) { return ReadDetailed(id, kAcquisition, 0); }
void SetHorseAcquisition(uint32_t id, uint32_t value) { SetDetailed(id, kAcquisition, value); }
void SetHorseClassEarnings(uint32_t id, uint32_t value) {
    SetBoth(id, kClassEarnings, kLClassEarnings, value);
}
uint32_t AddHorseClassEarnings(uint32_t id, uint32_t amount) {
    // The cap applies to additions only; SetHorseClassEarnings stores whatever it is given.
    return Horses().Add(id, kClassEarnings, &kLClassEarnings, amount, 999999);
}

// Halving begins in week 28 of the year at age four and holds from age five on. A four-year-old in
// week 27 still counts in full.
int IsClassEarningsHalved(uint32_t age, uint32_t weekOfYear) {
    return age >= 5 || (age == 4 && weekOfYear >= 28) ? 1 : 0;
}

uint32_t GetHorseClassEarningsAt(uint32_t id, uint32_t yearsAhead, uint32_t weekOfYear) {
    uint32_t earnings = GetHorseClassEarnings(id);
    // The halving affects only the answer, never the stored sum, so it cannot be applied twice.
    // For a three-year-old asked about one year ahead in week 30, the age becomes 4 and earnings
    // of 4101 count as 2050.
    return IsClassEarningsHalved(GetHorseAge(id) + yearsAhead, weekOfYear) ? earnings / 2 : earnings;
}

uint32_t GetHorseCurrentClassEarnings(uint32_t id) { return GetHorseClassEarningsAt(id, 0, GetWeekOfYear()); }
uint32_t GetHorseTotalEarnings(uint32_t id) { return ReadBoth(id, kTotalEarnings, kLTotalEarnings); }
void SetHorseTotalEarnings(uint32_t id, uint32_t value) {
    SetBoth(id, kTotalEarnings, kLTotalEarnings, value);
}
uint32_t AddHorseTotalEarnings(uint32_t id, uint32_t amount) {
    return Horses().Add(id, kTotalEarnings, &kLTotalEarnings, amount, 999999);
}

// ---- Names ---------------------------------------------------------------------------------------

uint32_t GetHorseNameWord(uint32_t id, uint32_t index) {
    return GetBothAt(id, kNameWord, kLNameWord, index, 2, 2);
}

void SetHorseNameWord(uint32_t id, uint32_t index, uint32_t word) {
    // A word that is neither a known id nor the "none" value is ignored and the old word stays.
    // Clearing a name therefore has to go through 0xFFFF, not an arbitrary number.
    if (!IsWordIdOrNone(word)) return;
    SetBothAt(id, kNameWord, kLNameWord, index, 2, 2, word & 0xFFFF);
}

const char* GetHorseName(uint32_t id, uint32_t form) {
    // Tested first because a bad id would otherwise yield default words, which would then be
    // looked up as if they were a name.
    if (KindOf(id) == Kind::Bad) return g_EmptyText;
    return PairText([id](uint32_t i) { return GetHorseNameWord(id, i); }, form);
}

// Such a horse has an id in the domestic range while its ability record names a country other than
// 0. Ids outside that range give 0 here whatever their country.
int IsForeignBredHorse(uint32_t id) {
    return IsDomesticId(id & 0xFFFF) && GetAbilityCountry(GetHorseAbilityId(id)) != 0 ? 1 : 0;
}

uint32_t GetHorseNameMark(uint32_t id) {
    uint32_t plain = id & 0xFFFF;
    // This test has to come before the plain domestic one: foreign-bred horses have domestic ids
    // too and would otherwise get mark 0.
    if (IsForeignBredHorse(id)) return 1;
    if (IsDomesticId(plain)) return 0;
    if (IsRegionalId(plain)) return 3;
    return 2;
}

const char* GetHorseMarkedName(uint32_t id, uint32_t keepPlace) {
    char* buffer = g_MarkedNameRing.Next();
    // The ring buffer still holds an earlier name, and the calls below append, so it must be
    // emptied first.
    buffer[0] = '\0';
    uint32_t mark = GetHorseNameMark(id);
    // With keepPlace set, the symbol for mark 0 is written as well, so every name in a list starts
    // with a symbol. Otherwise an unmarked horse gets the bare name.
    if (mark != 0 || keepPlace != 0) AppendBounded(buffer, 31, GetStatusSymbol(static_cast<int32_t>(mark)));
    AppendBounded(buffer, 31, GetHorseName(id, 0));
    return buffer;
}

// ---- Race plan codes ------------------------------------------------------------------------------


uint32_t SetHorseNextRace(uint32_t id, uint32_t code32, uint32_t allowThisWeek) {
    // Works in a fixed order: stamp the new code with an age, release the old plan, check the new
    // code, store it and count it. The return value is the code really stored, so a caller learns
    // from kRaceCodeNone that its plan was refused.
    Kind kind = KindOf(id);
    if (kind == Kind::Bad) return kRaceCodeNone;
    uint16_t code = static_cast<uint16_t>(code32);
    if (IsRaceCodeValid(code)) {
        // The race falls in the next season when its week lies before today.
        SetCodeAge(&code, GetHorseAge(id) + (IsRaceCodeBeforeToday(code) ? 1 : 0));
    }
    // The old plan must be read and released before the field is overwritten. This happens before
    // the new code is checked, so a refused plan still leaves the horse without its former race.
    uint16_t old = static_cast<uint16_t>(GetHorseNextRace(id));
    if (IsRaceCodeValid(old)) {
        RemovePlannedRunner(old);
        // An old race due this week may already have an entry list, so the horse is taken off that
        // too; for later races only the count needs correcting.
        if (IsRaceCodeThisWeek(old)) RemoveEntry(GetEntrySlotOfCode(old, 1), id);
    }
    // The checks that follow apply to full records only. A light horse gets its code stored as
    // given, apart from the age stamp.
    if (kind == Kind::Detailed) {
        if (IsRaceCodeRacingAge(code)) {
            int32_t weeks = GetWeeksFromHorseDateToCode(GetPeriod(), GetWeekOfPeriod(), GetHorseAge(id), code);
            // The week difference is 0 for a race this week and negative for one gone by. Normally
            // it must be at least 1; with allowThisWeek the limit drops to -1, so 0 passes as
            // well.
            int32_t limit = allowThisWeek != 0 ? -1 : 0;
            // A horse at pasture cannot hold a plan, however far off the race is.
            if (weeks <= limit || IsHorseAtPasture(id)) code = kRaceCodeNone;
        } else if (!IsRaceCodeEmpty(code) && !IsRaceCodeSpecial(code)) {
            // Outside the racing ages only the empty and special codes are kept; they carry no
            // race date to check.
            code = kRaceCodeNone;
        }
    }
    SetBoth(id, kNextRace, kLNextRace, code);
    // Balances the removal above. A refused plan has become the empty code by now and is not
    // counted.
    if (IsRaceCodeSet(code)) AddPlannedRunner(code);
    return code;
}

// Goes through the full setter so that the planned-runner count and a current entry are released.
// Writing the empty code straight into the field would leave both behind.
void ClearHorseNextRace(uint32_t id) { SetHorseNextRace(id, kRaceCodeNone, 0); }

// The code is stored with whatever age it already carries, unlike in SetHorseLastWin, so the
// caller has to supply it complete. Codes that are neither valid nor empty are ignored.
void SetHorseLastRace(uint32_t id, uint32_t code) {
    uint16_t c = static_cast<uint16_t>(code);
    if (IsRaceCodeValid(c) || IsRaceCodeEmpty(c)) SetBoth(id, kLastRace, kLLastRace, c);
}

// Written directly, since past races have no runner count to correct.
void ClearHorseLastRace(uint32_t id) { SetBoth(id, kLastRace, kLLastRace, kRaceCodeNone); }
uint32_t GetHorseLastWin(uint32_t id) { return ReadBoth(id, kLastWin, kLLastWin); }

void SetHorseLastWin(uint32_t id, uint32_t code) {
    uint16_t c = static_cast<uint16_t>(code);
    if (IsRaceCodeValid(c)) {
        // The win is stamped with the horse's present age, so it must be recorded before the
        // yearly ageing; afterwards it would count for the wrong season.
        SetCodeAge(&c, GetHorseAge(id));
    } else if (!IsRaceCodeEmpty(c)) {
        return;
    }
    SetBoth(id, kLastWin, kLLastWin, c);
}

void ClearHorseLastWin(uint32_t id) { SetBoth(id, kLastWin, kLLastWin, kRaceCodeNone); }

// ---- Placings and big wins ---------------------------------------------------------------------

uint32_t GetHorseTurfPlacings(uint32_t id, uint32_t index) {
    return GetBothAt(id, kTurfPlacings, kLTurfPlacings, index, 4, 1);
}
void SetHorseTurfPlacings(uint32_t id, uint32_t index, uint32_t value) {
    SetBothAt(id, kTurfPlacings, kLTurfPlacings, index, 4, 1, value);
}
uint32_t IncHorseTurfPlacings(uint32_t id, uint32_t index) {
    // An index past the fourth counter is refused here, so the result 0 can also mean that nothing
    // was counted.
    if (KindOf(id) == Kind::Bad || index > 3) return 0;
    // Each counter is one byte, and without the cap the 256th result would start it again at 0.
    uint32_t value = AddWithCap(GetHorseTurfPlacings(id, index), 1, 255);
    SetHorseTurfPlacings(id, index, value);
    return value;
}
void ClearHorseTurfPlacings(uint32_t id) {
    for (uint32_t i = 0; i < 4; ++i) SetHorseTurfPlacings(id, i, 0);
}
uint32_t SumHorseTurfPlacings(uint32_t id, uint16_t* out) {
    return SumPlacings(id, kTurfPlacings, kLTurfPlacings, out);
}
uint32_t GetHorseDirtPlacings(uint32_t id, uint32_t index) {
    return GetBothAt(id, kDirtPlacings, kLDirtPlacings, index, 4, 1);
}
void SetHorseDirtPlacings(uint32_t id, uint32_t index, uint32_t value) {
    SetBothAt(id, kDirtPlacings, kLDirtPlacings, index, 4, 1, value);
}
uint32_t IncHorseDirtPlacings(uint32_t id, uint32_t index) {
    if (KindOf(id) == Kind::Bad || index > 3) return 0;
    // Holds at 255 like the turf counter; the two surfaces are counted apart and joined only in
    // GetHorseRaceRecord.
    uint32_t value = AddWithCap(GetHorseDirtPlacings(id, index), 1, 255);
    SetHorseDirtPlacings(id, index, value);
    return value;
}
void ClearHorseDirtPlacings(uint32_t id) {
    for (uint32_t i = 0; i < 4; ++i) SetHorseDirtPlacings(id, i, 0);
}
uint32_t SumHorseDirtPlacings(uint32_t id, uint16_t* out) {
    return SumPlacings(id, kDirtPlacings, kLDirtPlacings, out);
}

uint32_t GetHorseRaceRecord(uint32_t id, uint16_t* out) {
    uint16_t turf[4];
    uint16_t dirt[4];
    // Each call fills its array as well as returning its sum, so the arrays are ready for the loop
    // below. Turf 3, 1, 0, 2 and dirt 1, 0, 0, 4 give 11 starts and a joint record of 4, 1, 0, 6.
    uint32_t starts = SumHorseTurfPlacings(id, turf) + SumHorseDirtPlacings(id, dirt);
    if (out != nullptr) {
        // A joint counter can reach 510, which is why the output has 16 bits although the stored
        // counters have 8.
        for (int i = 0; i < 4; ++i) out[i] = static_cast<uint16_t>(turf[i] + dirt[i]);
    }
    return starts;
}

uint32_t GetHorseMajorWins(uint32_t id) { return ReadBoth(id, kMajorWins, kLMajorWins); }
void SetHorseMajorWins(uint32_t id, uint32_t value) { SetBoth(id, kMajorWins, kLMajorWins, value); }
void ClearHorseMajorWins(uint32_t id) { SetHorseMajorWins(id, 0); }
// The counters for major and top wins are independent; raising one does not raise the other, so a
// win that belongs to both needs both calls.
uint32_t IncHorseMajorWins(uint32_t id) { return Horses().Add(id, kMajorWins, &kLMajorWins, 1, 255); }
uint32_t GetHorseTopWins(uint32_t id) { return ReadBoth(id, kTopWins, kLTopWins); }
void SetHorseTopWins(uint32_t id, uint32_t value) { SetBoth(id, kTopWins, kLTopWins, value); }
void ClearHorseTopWins(uint32_t id) { SetHorseTopWins(id, 0); }
uint32_t IncHorseTopWins(uint32_t id) { return Horses().Add(id, kTopWins, &kLTopWins, 1, 255); }

// ---- Owner and trainer ---------------------------------------------------------------------------

void SetHorseOwner(uint32_t id, uint32_t owner) { SetBoth(id, kOwner, kLOwner, owner); }
// 238 is the value for "no owner", as written by both clearing functions.
void ClearHorseOwner(uint32_t id) { SetHorseOwner(id, 238); }
int IsPartnerOwnedHorse(uint32_t id) { return GetHorseOwner(id) == kPartnerOwner ? 1 : 0; }
void SetHorseTrainer(uint32_t id, uint32_t trainer) { SetBoth(id, kTrainer, kLTrainer, trainer); }
// 222 marks a horse without a trainer. Functions that ask the trainer, such as
// GetHorseConditionLevel, pass this number on.
void ClearHorseTrainer(uint32_t id) { SetHorseTrainer(id, 222); }
// Nothing is stored for the stable itself: giving the horse another trainer changes this answer at
// once.
uint32_t GetHorseStableLocation(uint32_t id) { return GetTrainerStableLocation(GetHorseTrainer(id)); }

// ---- Ability fields through the racehorse -------------------------------------------------------

void SetHorseSpeed(uint32_t id, uint32_t value) { SetAbilitySpeed(GetHorseAbilityId(id), value); }
// From here on most accessors only follow the horse's ability id. A setter changes the ability
// record and not the horse, so everything that refers to the same record sees the new value, and
// the ability id has to be in place before these setters are used.
uint32_t GetHorseDistanceCode(uint32_t id) { return GetAbilityDistanceCode(GetHorseAbilityId(id)); }
uint32_t GetHorseDistanceCategory(uint32_t id) { return GetAbilityDistanceCategory(GetHorseAbilityId(id)); }
void SetHorseFlexibility2(uint32_t id, uint32_t value) { SetAbilityFlexibility2(GetHorseAbilityId(id), value); }
void SetHorseGuts1(uint32_t id, uint32_t value) { SetAbilityGuts1(GetHorseAbilityId(id), value); }
void SetHorseTemper2(uint32_t id, uint32_t value) { SetAbilityTemper2(GetHorseAbilityId(id), value); }
uint32_t GetHorseKeptRanch(uint32_t id) { return GetAbilityRanch(GetHorseAbilityId(id)); }
// Kept in the ability record, apart from the birth ranch in the racehorse record; setting one
// leaves the other alone.
void SetHorseKeptRanch(uint32_t id, uint32_t ranch) { SetAbilityRanch(GetHorseAbilityId(id), ranch); }
uint32_t GetHorseCoatColour(uint32_t id) { return GetAbilityCoatColour(GetHorseAbilityId(id)); }
void SetHorseCoatColour(uint32_t id, uint32_t value) { SetAbilityCoatColour(GetHorseAbilityId(id), value); }
uint32_t GetHorseCountry(uint32_t id) { return GetAbilityCountry(GetHorseAbilityId(id)); }
uint32_t GetHorseFaceMark(uint32_t id) { return GetAbilityFaceMark(GetHorseAbilityId(id)); }
uint32_t GetHorseRangeCode(uint32_t id) { return GetAbilityRangeCode(GetHorseAbilityId(id)); }
uint32_t GetHorseGrowthType(uint32_t id) { return GetAbilityGrowthType(GetHorseAbilityId(id)); }
void SetHorseGrowthType(uint32_t id, uint32_t value) { SetAbilityGrowthType(GetHorseAbilityId(id), value); }
uint32_t GetHorseGrowthPersistence(uint32_t id) { return GetAbilityGrowthPersistence(GetHorseAbilityId(id)); }
void SetHorseGrowthPersistence(uint32_t id, uint32_t value) {
    SetAbilityGrowthPersistence(GetHorseAbilityId(id), value);
}
uint32_t GetHorseHealth2(uint32_t id) { return GetAbilityHealth2(GetHorseAbilityId(id)); }
void SetHorseHealth2(uint32_t id, uint32_t value) { SetAbilityHealth2(GetHorseAbilityId(id), value); }
uint32_t GetHorseLegMark(uint32_t id, uint32_t leg) { return GetAbilityLegMark(GetHorseAbilityId(id), leg); }
void SetHorseGuts2(uint32_t id, uint32_t value) { SetAbilityGuts2(GetHorseAbilityId(id), value); }

uint32_t GetHorseCoatGroup(uint32_t id) {
    // Ten coat colours fall into five groups, 0 to 4. A colour beyond the table gives 0, the same
    // group as colours 8 and 9, so 0 does not reveal a bad value.
    static const uint8_t kGroups[10] = {2, 3, 4, 4, 3, 3, 1, 1, 0, 0};
    uint32_t coat = GetHorseCoatColour(id);
    return coat < 10 ? kGroups[coat] : 0;
}

// Each test relies on the ones before it, so the order matters. Marks 16 and 17 return to group 2
// although 8-15 are group 4, and marks above 20 count as none.
uint32_t GetHorseFaceMarkGroup(uint32_t id) {
    uint32_t mark = GetHorseFaceMark(id);
    if (mark == 0) return 0;
    if (mark <= 3) return 1;
    if (mark <= 7) return 2;
    if (mark <= 15) return 4;
    if (mark <= 17) return 2;
    if (mark == 18) return 3;
    if (mark <= 20) return 4;
    return 0;
}

namespace {
uint32_t TraitFactorOf(uint32_t traitCode, uint32_t health1) {
    // Rows follow the trait code and columns the health value: trait 1 with health 2 gives 3.
    // Values outside the table give 1, the same as a bad horse id.
    static const uint8_t kFactors[3][4] = {{1, 1, 2, 3}, {2, 2, 3, 3}, {0, 0, 1, 2}};
    if (traitCode > 2 || health1 > 3) return 1;
    return kFactors[traitCode][health1];
}
}  // namespace

uint32_t GetHorseTraitFactor(uint32_t id) {
    switch (KindOf(id)) {
        case Kind::Detailed: return TraitFactorOf(GetHorseTraitCode(id), GetHorseHealth1(id));
        // Light records have no trait code, so their health value serves directly. This is not the
        // same as trait 0 in the table, where health 0 gives 1 instead of 0.
        case Kind::Light: return GetHorseHealth1(id);
        case Kind::Bad: break;
    }
    return 1;
}

// ---- Family ----------------------------------------------------------------------------------------

const char* GetHorseDamNameForm(uint32_t id, uint32_t form) {
    switch (KindOf(id)) {
        // The name comes from the words in the light record itself, without any broodmare being
        // involved.
        case Kind::Light: return GetHorse2DamName(LightIndexOf(id), form);
        case Kind::Detailed: {
            const char* name = GetBroodmareNameForm(GetHorseDam(id), form);
            return name != nullptr ? name : g_EmptyText;
        }
        case Kind::Bad: break;
    }
    // Only a bad id gets here. It goes through the default dam id, so the broodmare table decides
    // what text appears.
    const char* name = GetBroodmareNameForm(GetHorseDam(id), form);
    return name != nullptr ? name : g_EmptyText;
}

const char* GetHorseDamName(uint32_t id) {
    // Only light horses branch off; full and bad ids share the broodmare lookup below.
    if (KindOf(id) == Kind::Light) return GetHorse2DamName(LightIndexOf(id), 0);
    const char* name = GetBroodmareName(GetHorseDam(id));
    return name != nullptr ? name : g_EmptyText;
}

// Both record kinds store a sire id, so unlike the dam's name this needs no branch by kind.
const char* GetHorseSireNameForm(uint32_t id, uint32_t form) {
    const char* name = GetStallionNameForm(GetHorseSire(id), form);
    return name != nullptr ? name : g_EmptyText;
}

const char* GetHorseSireName(uint32_t id) {
    const char* name = GetStallionName(GetHorseSire(id));
    return name != nullptr ? name : g_EmptyText;
}

// Follows three links: the horse's sire, that stallion's pedigree registry entry, and the line
// noted there.
uint32_t GetHorseSireLine(uint32_t id) { return GetRegistryLine(GetStallionRegistryId(GetHorseSire(id))); }

// ---- Slots -------------------------------------------------------------------------------------------

void ClearRacehorse(uint32_t id) {
    // Resets a slot to its empty state, field by field through the setters. The slot must hold a
    // sound record beforehand, because its old race plan is read and released on the way.
    switch (KindOf(id)) {
        case Kind::Bad: return;
        // The light route does not release a planned race. If the count of planned runners has to
        // drop, call ClearHorseNextRace before this.
        case Kind::Light: ClearRacehorse2(LightIndexOf(id)); return;
        case Kind::Detailed: break;
    }
    SetHorseAbilityId(id, kAbilityNone);
    // Links are cleared to numbers that mean "none" in their own tables, such as 2310 for the dam
    // and 450 for the sire. A 0 here would point to a real first entry.
    SetHorseDam(id, 2310);
    SetHorseSire(id, 450);
    SetHorseJockey(id, 400);
    SetHorseSex(id, 0);
    SetHorseBirthRanch(id, 98);
    // The base weight first, so that the weight window admits the cleared weight.
    SetHorseBaseWeightCode(id, 0);
    SetHorseWeightCode(id, 0);
    SetHorseGrowthReserve(id, 0);
    SetHorseAgeCode(id, 0);
    SetHorseHasRacedAbroad(id, 0);
    SetHorseStrength(id, 0);
    SetHorseFormCap(id, 0);
    // The variants and the condition state restart at 1, matching the constant that light horses
    // report for them.
    SetHorsePictureVariant1(id, 1);
    SetHorsePictureVariant2(id, 1);
    SetHorseForm(id, 0);
    SetHorseConditionCode(id, 0);
    SetHorseClass(id, 0);
    SetHorseConditionState(id, 1);
    SetHorseFatigue(id, 0);
    SetHorsePopularity(id, 0);
    SetHorseRestWeeks(id, 0);
    SetHorseRestCode2(id, 0);
    SetHorseRestReason(id, 0);
    SetHorseRestCounter(id, 0);
    SetHorsePlace(id, 0);
    SetHorseFlag3(id, 0);
    SetHorseStateCode4(id, 0);
    // This already releases the next race through SetHorseRetireState, while the old code is still
    // in the record.
    SetHorseRetireState(id, 0);
    SetHorseGradeWinLevel1(id, 0);
    SetHorseGradeWinLevel2(id, 0);
    SetHorseGradeWinLevel3(id, 0);
    SetHorseTraitCode(id, 0);
    SetHorseFlag4(id, 0);
    SetHorseRunnerCodeA(id, 0);
    SetHorseRunnerCodeB(id, 0);
    SetHorseRunnerCodeC(id, 0);
    SetHorsePictureIndex(id, 0);
    SetHorseClassEarnings(id, 0);
    SetHorseTotalEarnings(id, 0);
    // Both words need the "none" value, since 0 could be taken for a word id.
    SetHorseNameWord(id, 0, 0xFFFF);
    SetHorseNameWord(id, 1, 0xFFFF);
    SetHorseMiscFlag(id, 0);
    SetHorseInTraining(id, 0);
    SetHorsePriceCode(id, 0);
    SetHorseAcquisition(id, 0);
    // The plan is already empty by now, so this second call finds no valid old code and does not
    // lower the runner count twice.
    ClearHorseNextRace(id);
    ClearHorseLastRace(id);
    ClearHorseLastWin(id);
    ClearHorseTurfPlacings(id);
    ClearHorseDirtPlacings(id);
    SetHorseMajorWins(id, 0);
    SetHorseTopWins(id, 0);
    SetHorseOwner(id, 238);
    SetHorseTrainer(id, 222);
}


namespace {
// Returns the lowest free id, with end itself excluded. A full range gives kRacehorseNone, which
// callers must test before writing to the slot.
uint32_t FindFreeIn(uint32_t first, uint32_t end) {
    for (uint32_t id = first; id < end; ++id) {
        if (IsRacehorseSlotFree(id)) return id;
    }
    return kRacehorseNone;
}
}  // namespace

// The three searches cover adjoining ranges that together make up all full records, so none of
// them ever offers a light slot. A full range does not spill over into the next.
uint32_t FindFreeRacehorseIdLow() { return FindFreeIn(0, kRacehorseOverseasFirst); }
uint32_t FindFreeRacehorseIdMid() { return FindFreeIn(kRacehorseOverseasFirst, kRacehorseSecondOverseasFirst); }
uint32_t FindFreeRacehorseIdHigh() { return FindFreeIn(kRacehorseSecondOverseasFirst, kRacehorseLightFirst); }

// ---- Race-code questions about a horse's season ---------------------------------------------------

int32_t GetWeeksUntilHorseRace(uint16_t code, uint32_t horse) {
    // 65535 stands for "no race" and lies far from -1, 0 and 1, so all three week tests below
    // answer no for it.
    if (!IsRaceCodeSet(code)) return 65535;
    // The count depends on the horse's age as well as the date, because a race code carries an
    // age: the same code can lie a year apart for two horses.
    return GetWeeksFromHorseDateToCode(GetPeriod(), GetWeekOfPeriod(), GetHorseAge(horse), code);
}

int IsHorseRaceLastWeek(uint16_t code, uint32_t horse) { return GetWeeksUntilHorseRace(code, horse) == -1 ? 1 : 0; }
int IsHorseRaceThisWeek(uint16_t code, uint32_t horse) { return GetWeeksUntilHorseRace(code, horse) == 0 ? 1 : 0; }
int IsHorseRaceNextWeek(uint16_t code, uint32_t horse) { return GetWeeksUntilHorseRace(code, horse) == 1 ? 1 : 0; }

int IsRacePlanAcceptable(uint32_t horse, uint16_t code) {
    // Any code but the empty one passes unchecked. The rest decides which horses may go without a
    // plan.
    if (code != kRaceCodeNone) return 1;
    uint32_t plain = horse & 0xFFFF;
    // Light horses need no plan. The player's horses are excused next, since their plans may be
    // left open.
    if (plain >= kRacehorseLightFirst && plain < kRacehorseCount) return 1;
    if (IsPlayerHorse(horse)) return 1;
    uint32_t age = GetHorseAge(horse);
    // Horses aged 2 or 7 may be without a race all year, three-year-olds only while the calendar
    // month is at most 1. Every other full-record horse needs a plan.
    if (age == 2 || age == 7) return 1;
    return age == 3 && GetCalendarMonth() <= 1 ? 1 : 0;
}

// ---- The light table's own accessors ------------------------------------------------------------------

void ClearRacehorse2(uint32_t index) {
    // Accepts indices 0 to 5499. The spare index that ToRacehorse2Index gives for other horses
    // stops here.
    if (index >= kLightSpare) return;
    SetHorse2AbilityId(index, kAbilityNone);
    SetHorse2Sire(index, 450);
    SetHorse2Jockey(index, 400);
    SetHorse2BirthRanch(index, 98);
    SetHorse2WeightCode(index, 0);
    SetHorse2Class(index, 0);
    SetHorse2AgeCode(index, 0);
    SetHorse2Sex(index, 0);
    SetHorse2GradeWinLevel2(index, 0);
    SetHorse2GradeWinLevel3(index, 0);
    SetHorse2Flag3(index, 0);
    SetHorse2Flag4(index, 0);
    SetHorse2PictureIndex(index, 0);
    SetHorse2ClassEarnings(index, 0);
    SetHorse2TotalEarnings(index, 0);
    // Two name pairs are emptied, the horse's and its dam's, because a light record has no dam id
    // from which the second could be found.
    for (uint32_t i = 0; i < 2; ++i) {
        SetHorse2NameWord(index, i, 0xFFFF);
        SetHorse2DamNameWord(index, i, 0xFFFF);
    }
    // Stored directly: a light clear bypasses the planned-runner bookkeeping.
    SetHorse2NextRace(index, kRaceCodeNone);
    SetHorse2LastRace(index, kRaceCodeNone);
    SetHorse2LastWin(index, kRaceCodeNone);
    for (uint32_t i = 0; i < 4; ++i) {
        SetHorse2TurfPlacings(index, i, 0);
        SetHorse2DirtPlacings(index, i, 0);
    }
    SetHorse2MajorWins(index, 0);
    SetHorse2TopWins(index, 0);
    SetHorse2Owner(index, 238);
    SetHorse2Trainer(index, 222);
}

// Makes a getter and setter pair for one light field. The index is a position in the light table,
// not a racehorse id; ToRacehorse2Index converts. Values are stored as given, without the caps,
// age stamps or plan counting that the id-based setters apply.
#define RZQQV_LIGHT_FIELD(get, set, field)                                     \
    uint32_t get(uint32_t index) { return Light().Get(index, field); }         \
    void set(uint32_t index, uint32_t value) { Light().Set(index, field, value); }

// Only single plain values are listed here. Flags, name words and placings are written out below,
// since they need a value reduced to 0 or 1, a word check or an element index.
RZQQV_LIGHT_FIELD(GetHorse2Sire, SetHorse2Sire, kLSire)
RZQQV_LIGHT_FIELD(GetHorse2Jockey, SetHorse2Jockey, kLJockey)
RZQQV_LIGHT_FIELD(GetHorse2BirthRanch, SetHorse2BirthRanch, kLBirthRanch)
RZQQV_LIGHT_FIELD(GetHorse2WeightCode, SetHorse2WeightCode, kLWeight)
RZQQV_LIGHT_FIELD(GetHorse2AgeCode, SetHorse2AgeCode, kLAgeCode)
RZQQV_LIGHT_FIELD(GetHorse2Class, SetHorse2Class, kLClass)
RZQQV_LIGHT_FIELD(GetHorse2Sex, SetHorse2Sex, kLSex)
RZQQV_LIGHT_FIELD(GetHorse2GradeWinLevel2, SetHorse2GradeWinLevel2, kLGradeLevel2)
RZQQV_LIGHT_FIELD(GetHorse2GradeWinLevel3, SetHorse2GradeWinLevel3, kLGradeLevel3)
RZQQV_LIGHT_FIELD(GetHorse2PictureIndex, SetHorse2PictureIndex, kLPictureIndex)
RZQQV_LIGHT_FIELD(GetHorse2ClassEarnings, SetHorse2ClassEarnings, kLClassEarnings)
RZQQV_LIGHT_FIELD(GetHorse2TotalEarnings, SetHorse2TotalEarnings, kLTotalEarnings)
RZQQV_LIGHT_FIELD(GetHorse2AbilityId, SetHorse2AbilityId, kLAbilityId)
RZQQV_LIGHT_FIELD(GetHorse2NextRace, SetHorse2NextRace, kLNextRace)
RZQQV_LIGHT_FIELD(GetHorse2LastRace, SetHorse2LastRace, kLLastRace)
RZQQV_LIGHT_FIELD(GetHorse2LastWin, SetHorse2LastWin, kLLastWin)
RZQQV_LIGHT_FIELD(GetHorse2MajorWins, SetHorse2MajorWins, kLMajorWins)
RZQQV_LIGHT_FIELD(GetHorse2TopWins, SetHorse2TopWins, kLTopWins)
RZQQV_LIGHT_FIELD(GetHorse2Trainer, SetHorse2Trainer, kLTrainer)
RZQQV_LIGHT_FIELD(GetHorse2Owner, SetHorse2Owner, kLOwner)

#undef RZQQV_LIGHT_FIELD

void ClearHorse2Jockey(uint32_t index) { SetHorse2Jockey(index, 400); }
uint32_t GetHorse2Flag3(uint32_t index) { return Light().Get(index, kLFlag3); }
// Written by hand instead of by the macro so that any non-zero argument is stored as 1.
void SetHorse2Flag3(uint32_t index, uint32_t on) { Light().Set(index, kLFlag3, Flag(on)); }
uint32_t GetHorse2Flag4(uint32_t index) { return Light().Get(index, kLFlag4); }
void SetHorse2Flag4(uint32_t index, uint32_t on) { Light().Set(index, kLFlag4, Flag(on)); }

uint32_t GetHorse2NameWord(uint32_t index, uint32_t i) { return Light().GetAt(index, kLNameWord, i, 2, 2); }
void SetHorse2NameWord(uint32_t index, uint32_t i, uint32_t word) {
    // An unknown word leaves the old one in place, the same rule as in SetHorseNameWord.
    if (IsWordIdOrNone(word)) Light().SetAt(index, kLNameWord, i, 2, 2, word & 0xFFFF);
}
const char* GetHorse2Name(uint32_t index, uint32_t form) {
    // An invalid index is turned away before its words are read, so no text is built from default
    // values.
    if (!Light().IsValidId(index)) return g_EmptyText;
    return PairText([index](uint32_t i) { return GetHorse2NameWord(index, i); }, form);
}
uint32_t GetHorse2DamNameWord(uint32_t index, uint32_t i) {
    return Light().GetAt(index, kLDamNameWord, i, 2, 2);
}
// Used for light records only; full records get the dam's name by changing the dam id.
void SetHorse2DamNameWord(uint32_t index, uint32_t i, uint32_t word) {
    if (IsWordIdOrNone(word)) Light().SetAt(index, kLDamNameWord, i, 2, 2, word & 0xFFFF);
}
const char* GetHorse2DamName(uint32_t index, uint32_t form) {
    if (!Light().IsValidId(index)) return g_EmptyText;
    return PairText([index](uint32_t i) { return GetHorse2DamNameWord(index, i); }, form);
}
// The element count 4 and stride 1 must agree with the id-based placing accessors, which reach the
// same bytes.
uint32_t GetHorse2TurfPlacings(uint32_t index, uint32_t i) { return Light().GetAt(index, kLTurfPlacings, i, 4, 1); }
void SetHorse2TurfPlacings(uint32_t index, uint32_t i, uint32_t value) {
    Light().SetAt(index, kLTurfPlacings, i, 4, 1, value);
}
uint32_t GetHorse2DirtPlacings(uint32_t index, uint32_t i) { return Light().GetAt(index, kLDirtPlacings, i, 4, 1); }
void SetHorse2DirtPlacings(uint32_t index, uint32_t i, uint32_t value) {
    Light().SetAt(index, kLDirtPlacings, i, 4, 1, value);
}
// This and the next three functions give the values that light horses report for fields their
// records do not store. They are the same constants the id-based getters pass on, so both routes
// agree.
uint32_t Horse2GrowthReserveConstant() { return kLightGrowthReserve; }
uint32_t Horse2StrengthConstant() { return kLightStrength; }
uint32_t Horse2ConditionCodeConstant() { return kLightConditionCode; }
// Serves three fields at once: the condition state and both picture variants. Changing the
// constant would alter all of them.
uint32_t Horse2OneConstant() { return kLightOne; }
// Health is not part of the light record either, but it differs from horse to horse, so it is read
// from the ability record instead of a constant.
uint32_t GetHorse2Health1(uint32_t index) { return GetAbilityHealth1(GetHorse2AbilityId(index)); }
