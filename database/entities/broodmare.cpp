// The broodmare table: record fields, forwarding accessors, region and price estimate.
#include "database/entities/broodmare.h"

#include "database/entities/ability.h"
#include "database/storage/display_names.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"

namespace {

// Counted in hundreds: the highest code, 999, stands for 99900 in GetBroodmareValue.
constexpr Field ValueCode = BitsOf32(0, 0, 10, 999, 0);
// Nine bits could hold 511, but 450 is the highest value and also what a bad id reads.
// ClearBroodmare writes kStallionNone here for a mare without a mate.
constexpr Field Mate = BitsOf32(0, 10, 9, 450, 450);
constexpr Field Popularity = BitsOf32(0, 19, 7, 100, 0);
// Holds the age less 3, so the five bits reach from age 3 to age 34.
constexpr Field AgeCode = BitsOf32(0, 26, 5, 31, 0);
constexpr Field HasFoaled = BitsOf32(0, 31, 1, 1, 0);
constexpr Field BreedingYears = BitsOf32(4, 0, 5, 31, 0);
constexpr Field YearsAtRanch = BitsOf32(4, 5, 5, 31, 0);
constexpr Field FoalCount = BitsOf32(4, 10, 4, 15, 0);
constexpr Field Pregnancy = BitsOf32(4, 14, 2, 3, 0);
constexpr Field PictureVariant1 = BitsOf32(4, 16, 2, 2, 1);
constexpr Field BreedingState = BitsOf32(4, 18, 2, 2, 0);
constexpr Field ProduceGrade = BitsOf32(4, 20, 2, 3, 0);
constexpr Field PictureIndex = BitsOf32(4, 22, 7, 127, 0);
constexpr Field PictureVariant2 = BitsOf32(4, 29, 2, 2, 1);
constexpr Field SaleFlag = BitsOf32(4, 31, 1, 1, 0);
// The arguments of the plain fields are byte offset, highest value and bad-id value. This field is
// also the slot marker: a mare whose ability id is kAbilityNone or more counts as a free slot. A
// bad mare id reads kAbilityNone too, so IsBroodmareSlotFree says 1 for it; check the id itself
// where that matters.
constexpr Field AbilityId = PlainU16(8, kAbilityNone, kAbilityNone);
constexpr Field RegistryId = PlainU16(10, 20000, 20000);
constexpr Field BestRace = PlainU16(12, 0xFFFF, 0xFFFF);
constexpr Field Starts = PlainU8(14, 255, 0);
constexpr Field Wins = PlainU8(15, 255, 0);
constexpr Field MajorWins = PlainU8(16, 255, 0);
// A bad id would read 0 here, while ClearBroodmare stores 255, so the two do not agree as they do
// for the other fields it resets.
constexpr Field ReservedByte = PlainU8(17, 255, 0);

// The owner whose reputation enters GetBroodmarePriceEstimate.
constexpr uint32_t kPlayerOwnerId = 56;
constexpr uint32_t kPlayerRanchId = 41;

}  // namespace

// Starts out filled with zeros, and 0 is a real broodmare id, so an unfilled entry cannot be told
// from mare 0 by its value.
uint16_t g_BroodmareIdList[kBroodmareIdListEntries] = {};

// ---- Own fields ----------------------------------------------------------------------------------
uint32_t GetBroodmareValueCode(uint32_t id) { return g_BroodmareTable.Get(id, ValueCode); }
void SetBroodmareValueCode(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, ValueCode, value); }
// Stops at 999 instead of running over into the mate's bits, which begin right above this field.
// The amount is in hundreds, like the code itself.
uint32_t AddBroodmareValueCode(uint32_t id, uint32_t amount) { return g_BroodmareTable.Add(id, ValueCode, amount, 999); }
uint32_t ReduceBroodmareValueCode(uint32_t id, uint32_t amount) { return g_BroodmareTable.Reduce(id, ValueCode, amount, 0); }
uint32_t GetBroodmareMate(uint32_t id) { return g_BroodmareTable.Get(id, Mate); }
void SetBroodmareMate(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, Mate, value); }
uint32_t GetBroodmarePopularity(uint32_t id) { return g_BroodmareTable.Get(id, Popularity); }
void SetBroodmarePopularity(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, Popularity, value); }
uint32_t GetBroodmareAgeCode(uint32_t id) { return g_BroodmareTable.Get(id, AgeCode); }
void SetBroodmareAgeCode(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, AgeCode, value); }
// Stays at 31 once it gets there, so a mare's age stops growing at 34.
uint32_t IncBroodmareAgeCode(uint32_t id) { return g_BroodmareTable.Add(id, AgeCode, 1, 31); }
uint32_t GetBroodmareHasFoaled(uint32_t id) { return g_BroodmareTable.Get(id, HasFoaled); }
void SetBroodmareHasFoaled(uint32_t id, uint32_t flag) { g_BroodmareTable.Set(id, HasFoaled, flag != 0 ? 1 : 0); }
uint32_t GetBroodmareBreedingYears(uint32_t id) { return g_BroodmareTable.Get(id, BreedingYears); }
void SetBroodmareBreedingYears(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, BreedingYears, value); }
// Stops at 31, the most its five bits hold; one more would carry into the years at the ranch next
// to it.
uint32_t IncBroodmareBreedingYears(uint32_t id) { return g_BroodmareTable.Add(id, BreedingYears, 1, 31); }
uint32_t GetBroodmareYearsAtRanch(uint32_t id) { return g_BroodmareTable.Get(id, YearsAtRanch); }
void SetBroodmareYearsAtRanch(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, YearsAtRanch, value); }
uint32_t IncBroodmareYearsAtRanch(uint32_t id) { return g_BroodmareTable.Add(id, YearsAtRanch, 1, 31); }
uint32_t GetBroodmareFoalCount(uint32_t id) { return g_BroodmareTable.Get(id, FoalCount); }
void SetBroodmareFoalCount(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, FoalCount, value); }
uint32_t GetBroodmarePregnancy(uint32_t id) { return g_BroodmareTable.Get(id, Pregnancy); }
void SetBroodmarePregnancy(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, Pregnancy, value); }
uint32_t GetBroodmarePictureVariant1(uint32_t id) { return g_BroodmareTable.Get(id, PictureVariant1); }
void SetBroodmarePictureVariant1(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, PictureVariant1, value); }
uint32_t GetBroodmarePictureVariant2(uint32_t id) { return g_BroodmareTable.Get(id, PictureVariant2); }
void SetBroodmarePictureVariant2(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, PictureVariant2, value); }
uint32_t GetBroodmareBreedingState(uint32_t id) { return g_BroodmareTable.Get(id, BreedingState); }
void SetBroodmareBreedingState(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, BreedingState, value); }
uint32_t GetBroodmareProduceGrade(uint32_t id) { return g_BroodmareTable.Get(id, ProduceGrade); }
void SetBroodmareProduceGrade(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, ProduceGrade, value); }
uint32_t GetBroodmarePictureIndex(uint32_t id) { return g_BroodmareTable.Get(id, PictureIndex); }
void SetBroodmarePictureIndex(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, PictureIndex, value); }
uint32_t GetBroodmareAbilityId(uint32_t id) { return g_BroodmareTable.Get(id, AbilityId); }
// Also decides whether the slot is taken: a real ability id occupies it, kAbilityNone gives it
// back to FindFreeBroodmareId.
void SetBroodmareAbilityId(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, AbilityId, value); }
uint32_t GetBroodmareRegistryId(uint32_t id) { return g_BroodmareTable.Get(id, RegistryId); }
void SetBroodmareRegistryId(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, RegistryId, value); }
uint32_t GetBroodmareBestRace(uint32_t id) { return g_BroodmareTable.Get(id, BestRace); }
void SetBroodmareBestRace(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, BestRace, value); }
uint32_t GetBroodmareStarts(uint32_t id) { return g_BroodmareTable.Get(id, Starts); }
void SetBroodmareStarts(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, Starts, value); }
uint32_t GetBroodmareWins(uint32_t id) { return g_BroodmareTable.Get(id, Wins); }
void SetBroodmareWins(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, Wins, value); }
uint32_t GetBroodmareMajorWins(uint32_t id) { return g_BroodmareTable.Get(id, MajorWins); }
void SetBroodmareMajorWins(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, MajorWins, value); }

// Speed, traits, looks, country and ranch are not kept in the broodmare record. This and the
// getters below look up the mare's ability id and read the ability table with it, so a change to
// that ability record shows up here at once. A bad mare id passes on kAbilityNone and gets the
// ability table's bad-id values, for example speed 1.
uint32_t GetBroodmareSpeed(uint32_t id) { return GetAbilitySpeed(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareDistanceCode(uint32_t id) { return GetAbilityDistanceCode(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareDistance(uint32_t id) { return GetAbilityDistance(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareDistanceCategory(uint32_t id) { return GetAbilityDistanceCategory(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareTemper1(uint32_t id) { return GetAbilityTemper1(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareHealth1(uint32_t id) { return GetAbilityHealth1(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareFlexibility1(uint32_t id) { return GetAbilityFlexibility1(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareFlexibility2(uint32_t id) { return GetAbilityFlexibility2(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareGuts1(uint32_t id) { return GetAbilityGuts1(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareTemper2(uint32_t id) { return GetAbilityTemper2(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareHealth2(uint32_t id) { return GetAbilityHealth2(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareGuts2(uint32_t id) { return GetAbilityGuts2(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareSurface(uint32_t id) { return GetAbilitySurface(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareCoatColour(uint32_t id) { return GetAbilityCoatColour(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareCountry(uint32_t id) { return GetAbilityCountry(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareFaceMark(uint32_t id) { return GetAbilityFaceMark(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareGrowthType(uint32_t id) { return GetAbilityGrowthType(GetBroodmareAbilityId(id)); }
uint32_t GetBroodmareExtraFlag(uint32_t id) { return GetAbilityExtraFlag(GetBroodmareAbilityId(id)); }
// A leg above 3 gives 0 whatever the mare, because the ability getter turns it away first.
uint32_t GetBroodmareLegMark(uint32_t id, uint32_t leg) { return GetAbilityLegMark(GetBroodmareAbilityId(id), leg); }
uint32_t GetBroodmareRanch(uint32_t id) { return GetAbilityRanch(GetBroodmareAbilityId(id)); }
// Writes to the mare's ability record, not to her own. Her ability id must therefore be set before
// her ranch.
void SetBroodmareRanch(uint32_t id, uint32_t value) { SetAbilityRanch(GetBroodmareAbilityId(id), value); }

uint32_t GetBroodmareSaleFlag(uint32_t id) { return g_BroodmareTable.Get(id, SaleFlag); }
// Goes round the table's Set and writes to the record directly, so it has to check for itself that
// the table's storage exists.
void SetBroodmareSaleFlag(uint32_t id, uint32_t flag) {
    // Any id: a bad one lands on the spare record, which no one reads.
    if (g_BroodmareTable.IsAllocated()) WriteField(g_BroodmareTable.Record(id), SaleFlag, flag != 0 ? 1 : 0);
}
void SetBroodmareReservedByte(uint32_t id, uint32_t value) { g_BroodmareTable.Set(id, ReservedByte, value); }

// ---- Slots ---------------------------------------------------------------------------------------

int IsBroodmareSlotFree(uint32_t id) { return GetBroodmareAbilityId(id) >= kAbilityNone ? 1 : 0; }

// The search goes by the ability id alone. The slot found stays free until SetBroodmareAbilityId
// stores a real id in it, so do that before searching again.
uint32_t FindFreeBroodmareId() {
    return g_BroodmareTable.FindFree(0, kBroodmareNone - 1, kBroodmareNone,
                                     [](uint32_t id) { return IsBroodmareSlotFree(id) != 0; });
}

// Resets the mare's own record only; the ability and registry records she pointed to are left as
// they are. A caller that also wants to clear the ability record must fetch its id before this
// call, since the link is gone afterwards.
void ClearBroodmare(uint32_t id) {
    if (!g_BroodmareTable.IsValidId(id)) return;
    // This is the write that frees the slot; the ones below give the next mare known starting
    // values.
    SetBroodmareAbilityId(id, kAbilityNone);
    SetBroodmareRegistryId(id, kRegistryNone);
    SetBroodmareValueCode(id, 0);
    SetBroodmareMate(id, kStallionNone);
    SetBroodmarePopularity(id, 0);
    SetBroodmareAgeCode(id, 0);
    SetBroodmareHasFoaled(id, 0);
    SetBroodmareBreedingYears(id, 0);
    SetBroodmareYearsAtRanch(id, 0);
    SetBroodmareFoalCount(id, 0);
    SetBroodmarePregnancy(id, 0);
    SetBroodmarePictureVariant1(id, 1);
    SetBroodmareBreedingState(id, 0);
    SetBroodmareProduceGrade(id, 0);
    SetBroodmarePictureIndex(id, 0);
    SetBroodmarePictureVariant2(id, 1);
    // 0xFFFF is also what a bad id reads, so both look the same to a caller. Race 0 is not used as
    // the empty value.
    SetBroodmareBestRace(id, 0xFFFF);
    SetBroodmareStarts(id, 0);
    SetBroodmareWins(id, 0);
    SetBroodmareMajorWins(id, 0);
    SetBroodmareReservedByte(id, 255);
}

// ---- Derived values ------------------------------------------------------------------------------

uint32_t GetBroodmareValue(uint32_t id) { return GetBroodmareValueCode(id) * 100; }
uint32_t GetBroodmareAge(uint32_t id) { return GetBroodmareAgeCode(id) + 3; }
void SetBroodmareAge(uint32_t id, uint32_t age) {
    // An age below 3 has no code, and subtracting would wrap to a huge number, so it is ignored
    // and the old age stays. Age 10 is stored as 7.
    if (age >= 3) SetBroodmareAgeCode(id, age - 3);
}
// The 3 is added to the code that the capped increment returns, so the result is an age and not a
// code.
uint32_t IncBroodmareAge(uint32_t id) { return IncBroodmareAgeCode(id) + 3; }
// The state has two nonzero values, 1 and 2, and both count as out of breeding.
int IsBroodmareOutOfBreeding(uint32_t id) { return GetBroodmareBreedingState(id) != 0 ? 1 : 0; }

// One and a half times the value code, plus one for each full 1000 of the player's reputation,
// then turned from hundreds into money. Code 101 with reputation 4500 gives 151 + 4 = 155, so
// 15500. Both divisions drop the remainder, and the multiplication by 3 must come first, as 3 / 2
// alone would be 1.
uint32_t GetBroodmarePriceEstimate(uint32_t id) {
    return (GetBroodmareValueCode(id) * 3 / 2 + GetOwnerReputation(kPlayerOwnerId) / 1000) * 100;
}

// Judges the mare's sire, not the mare. His registry entry needs factor 5, at least one of factors
// 2 and 4, and a weighted sum below 19: with factors 5 and 4 present, a sum of 18 gives 1 and a
// sum of 19 gives 0.
int IsBroodmareSireFactorMatch(uint32_t id) {
    const uint32_t s = GetBroodmareSireRegistryId(id);
    if (GetRegistryFactor5(s) < 1) return 0;
    if (GetRegistryFactor2(s) < 1 && GetRegistryFactor4(s) < 1) return 0;
    return GetWeightedFactorSum(s, 2) < 19 ? 1 : 0;
}

const char* GetBroodmareDistanceCategoryName(uint32_t id) {
    return GetDistanceCategoryName(static_cast<int32_t>(GetBroodmareDistanceCategory(id)));
}

// ---- Regions -------------------------------------------------------------------------------------

int IsBroodmareInJapan(uint32_t id) { return IsDomesticStudRanch(GetBroodmareRanch(id)); }
// Defined as the opposite of IsBroodmareInJapan, so exactly one of the two holds for any id, even
// one with no ranch.
int IsBroodmareAbroad(uint32_t id) { return IsBroodmareInJapan(id) ? 0 : 1; }
// Region 1 is America and region 2, in the next test, is Europe.
int IsBroodmareInAmerica(uint32_t id) { return GetStudRegionOfRanch(GetBroodmareRanch(id)) == 1 ? 1 : 0; }
int IsBroodmareInEurope(uint32_t id) { return GetStudRegionOfRanch(GetBroodmareRanch(id)) == 2 ? 1 : 0; }
int IsBroodmareAtPlayerRanch(uint32_t id) { return GetBroodmareRanch(id) == kPlayerRanchId ? 1 : 0; }
// The domestic test comes first and fixes Japan as 0; only a mare elsewhere takes the region of
// her ranch, with the same numbers as the two tests above.
uint32_t GetBroodmareStudRegion(uint32_t id) {
    return IsBroodmareInJapan(id) ? 0 : GetStudRegionOfRanch(GetBroodmareRanch(id));
}

// ---- Through the registry entry ------------------------------------------------------------------

uint32_t GetBroodmareSireRegistryId(uint32_t id) { return GetRegistrySire(GetBroodmareRegistryId(id)); }
// Returns a registry id, not a broodmare id, so it must go to the registry getters and not back
// into the functions here.
uint32_t GetBroodmareDamRegistryId(uint32_t id) { return GetRegistryDam(GetBroodmareRegistryId(id)); }
uint32_t GetBroodmareNameWord(uint32_t id, uint32_t index) { return GetRegistryNameWord(GetBroodmareRegistryId(id), index); }
const char* GetBroodmareNameForm(uint32_t id, uint32_t form) { return GetRegistryNameForm(GetBroodmareRegistryId(id), form); }
const char* GetBroodmareName(uint32_t id) { return GetRegistryName(GetBroodmareRegistryId(id)); }
uint32_t GetBroodmareLine(uint32_t id) { return GetRegistryLine(GetBroodmareRegistryId(id)); }
// Takes three lookups: the mare's registry id, the sire in that entry, then the name in the sire's
// own entry. The sire needs no record in the stallion table for this.
const char* GetBroodmareSireName(uint32_t id) { return GetRegistryName(GetBroodmareSireRegistryId(id)); }
const char* GetBroodmareLineName(uint32_t id) { return GetSireLineName(GetBroodmareLine(id)); }
