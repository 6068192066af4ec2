// The stallion table: record fields, forwarding accessors, region, value, ranking earnings,
// notable progeny and rank history.
#include "database/entities/stallion.h"

#include "database/entities/ability.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

// Stores what belongs to a horse as a stallion in its own packed record and reaches the rest
// through two ids in it: the ability id leads to speed, ranch, coat and similar traits, the
// registry id to name, parents and sire line. A slot is in use while it has an ability id. Region
// follows from the ranch and decides which earnings counter feeds the ranking. Graded wins of
// progeny enter through RecordNotableProgeny, which keeps four entries, one per horse, and has
// SortNotableProgeny order and compact them after each change.
constexpr Field ProgenyGradedWins = BitsOf32(0, 0, 10, 999, 0);
constexpr Field ProgenyGradeOneWins = BitsOf32(0, 10, 10, 999, 0);
// Counts steps of 50, not the fee itself: the maximum of 100 stands for a stud fee of 5000.
// GetStallionStudFee and SetStallionStudFee convert.
constexpr Field FeeField = BitsOf32(0, 20, 7, 100, 0);
constexpr Field StudYears = BitsOf32(0, 27, 5, 31, 0);
constexpr Field Popularity = BitsOf32(4, 0, 7, 100, 0);
// Holds the age minus 3, so its five bits cover ages 3 to 34. Use GetStallionAge and
// SetStallionAge for real ages.
constexpr Field AgeField = BitsOf32(4, 7, 5, 31, 0);
constexpr Field YearsAtRanch = BitsOf32(4, 12, 5, 31, 0);
constexpr Field PictureVariant1 = BitsOf32(4, 17, 2, 2, 1);
constexpr Field State = BitsOf32(4, 19, 2, 2, 0);
constexpr Field BookFullFlag = BitsOf32(4, 21, 1, 1, 0);
constexpr Field PictureVariant2 = BitsOf32(4, 22, 2, 2, 1);
constexpr Field PictureIndex = BitsOf32(4, 24, 7, 127, 0);
constexpr Field Edited = BitsOf32(4, 31, 1, 1, 0);
constexpr Field EarningsMain = PlainU32(8, 999999, 0);
// A derived figure: UpdateStallionRankingEarnings overwrites it from the other earnings fields, so
// the source counters are the ones to add to.
constexpr Field RankingEarnings = PlainU32(12, 999999, 0);
constexpr Field EarningsType3 = PlainU32(16, 999999, 0);
constexpr Field EarningsType4 = PlainU32(20, 999999, 0);
constexpr Field EarningsRegional = PlainU32(24, 999999, 0);
constexpr Field AbilityId = PlainU16(28, kAbilityNone, kAbilityNone);
constexpr Field RegistryId = PlainU16(30, 20000, 20000);
// First of four 16-bit race ids in bytes 32-39; GetAt and SetAt step through them by index. 0xFFFF
// marks an unused entry.
constexpr Field MainWin = PlainU16(32, 0xFFFF, 0xFFFF);
// First of eight 16-bit words in bytes 40-55, two name words for each of the four notable progeny.
// The races of the same four entries follow in bytes 56-63, so word pair i and race i belong
// together.
constexpr Field NotableProgenyWord = PlainU16(40, 0xFFFF, 0xFFFF);
constexpr Field NotableProgenyRace = PlainU16(56, 0xFFFF, 0xFFFF);
constexpr Field Starts = PlainU8(64, 255, 0);
constexpr Field Wins = PlainU8(65, 255, 0);
constexpr Field BigWins = PlainU8(66, 255, 0);
constexpr Field MatingsThisYear = PlainU8(67, 255, 0);
constexpr Field FoalsThisYear = PlainU8(68, 255, 0);
constexpr Field FoalsLastYear = PlainU8(69, 255, 0);
constexpr Field RacingProgeny = PlainU8(70, 255, 0);
constexpr Field SonsAtStud = PlainU8(71, 255, 0);
// First of five bytes, 73-77, with the newest rank in front. The comment id starts right behind
// them at 78.
constexpr Field RankHistory = PlainU8(73, 255, 0);
constexpr Field Comment = PlainU16(78, 0xFFFF, 0xFFFF);

constexpr uint32_t kPlayerRanchId = 41;

}  // namespace

uint16_t g_StallionIdList[kStallionIdListEntries] = {};

// ---- Own fields ----------------------------------------------------------------------------------
uint32_t GetStallionProgenyGradedWins(uint32_t id) { return g_StallionTable.Get(id, ProgenyGradedWins); }
void SetStallionProgenyGradedWins(uint32_t id, uint32_t value) { g_StallionTable.Set(id, ProgenyGradedWins, value); }
// The limit handed to Inc and Add in these accessors repeats the maximum of the field. It has to
// stay within the bit width: 999 fits the ten bits here, which end at 1023, and the neighbouring
// counter starts at the next bit.
uint32_t IncStallionProgenyGradedWins(uint32_t id) { return g_StallionTable.Inc(id, ProgenyGradedWins, 999); }
uint32_t GetStallionProgenyGradeOneWins(uint32_t id) { return g_StallionTable.Get(id, ProgenyGradeOneWins); }
void SetStallionProgenyGradeOneWins(uint32_t id, uint32_t value) { g_StallionTable.Set(id, ProgenyGradeOneWins, value); }
uint32_t IncStallionProgenyGradeOneWins(uint32_t id) { return g_StallionTable.Inc(id, ProgenyGradeOneWins, 999); }
uint32_t GetStallionFeeField(uint32_t id) { return g_StallionTable.Get(id, FeeField); }
void SetStallionFeeField(uint32_t id, uint32_t value) { g_StallionTable.Set(id, FeeField, value); }
uint32_t AddStallionFeeField(uint32_t id, uint32_t amount) { return g_StallionTable.Add(id, FeeField, amount, 100); }
uint32_t SubStallionFeeField(uint32_t id, uint32_t amount) { return g_StallionTable.Reduce(id, FeeField, amount, 0); }
uint32_t GetStallionStudYears(uint32_t id) { return g_StallionTable.Get(id, StudYears); }
void SetStallionStudYears(uint32_t id, uint32_t value) { g_StallionTable.Set(id, StudYears, value); }
uint32_t IncStallionStudYears(uint32_t id) { return g_StallionTable.Inc(id, StudYears, 31); }
uint32_t GetStallionPopularity(uint32_t id) { return g_StallionTable.Get(id, Popularity); }
void SetStallionPopularity(uint32_t id, uint32_t value) { g_StallionTable.Set(id, Popularity, value); }
uint32_t AddStallionPopularity(uint32_t id, uint32_t amount) { return g_StallionTable.Add(id, Popularity, amount, 100); }
uint32_t SubStallionPopularity(uint32_t id, uint32_t amount) { return g_StallionTable.Reduce(id, Popularity, amount, 0); }
uint32_t GetStallionAgeField(uint32_t id) { return g_StallionTable.Get(id, AgeField); }
void SetStallionAgeField(uint32_t id, uint32_t value) { g_StallionTable.Set(id, AgeField, value); }
uint32_t IncStallionAgeField(uint32_t id) { return g_StallionTable.Inc(id, AgeField, 31); }
uint32_t GetStallionYearsAtRanch(uint32_t id) { return g_StallionTable.Get(id, YearsAtRanch); }
void SetStallionYearsAtRanch(uint32_t id, uint32_t value) { g_StallionTable.Set(id, YearsAtRanch, value); }
uint32_t IncStallionYearsAtRanch(uint32_t id) { return g_StallionTable.Inc(id, YearsAtRanch, 31); }
uint32_t GetStallionPictureVariant1(uint32_t id) { return g_StallionTable.Get(id, PictureVariant1); }
void SetStallionPictureVariant1(uint32_t id, uint32_t value) { g_StallionTable.Set(id, PictureVariant1, value); }
uint32_t GetStallionPictureVariant2(uint32_t id) { return g_StallionTable.Get(id, PictureVariant2); }
void SetStallionPictureVariant2(uint32_t id, uint32_t value) { g_StallionTable.Set(id, PictureVariant2, value); }
uint32_t GetStallionState(uint32_t id) { return g_StallionTable.Get(id, State); }
void SetStallionState(uint32_t id, uint32_t value) { g_StallionTable.Set(id, State, value); }
uint32_t GetStallionBookFullFlag(uint32_t id) { return g_StallionTable.Get(id, BookFullFlag); }
// The field is a single bit, so any nonzero flag is brought down to 1 before it is stored.
void SetStallionBookFullFlag(uint32_t id, uint32_t flag) { g_StallionTable.Set(id, BookFullFlag, flag != 0 ? 1 : 0); }
int IsStallionEdited(uint32_t id) { return g_StallionTable.Get(id, Edited) != 0 ? 1 : 0; }
void SetStallionEdited(uint32_t id, uint32_t flag) { g_StallionTable.Set(id, Edited, flag != 0 ? 1 : 0); }
uint32_t GetStallionPictureIndex(uint32_t id) { return g_StallionTable.Get(id, PictureIndex); }
void SetStallionPictureIndex(uint32_t id, uint32_t value) { g_StallionTable.Set(id, PictureIndex, value); }
uint32_t GetStallionEarningsMain(uint32_t id) { return g_StallionTable.Get(id, EarningsMain); }
void SetStallionEarningsMain(uint32_t id, uint32_t value) { g_StallionTable.Set(id, EarningsMain, value); }
uint32_t AddStallionEarningsMain(uint32_t id, uint32_t amount) { return g_StallionTable.Add(id, EarningsMain, amount, 999999); }
uint32_t GetStallionEarningsType3(uint32_t id) { return g_StallionTable.Get(id, EarningsType3); }
void SetStallionEarningsType3(uint32_t id, uint32_t value) { g_StallionTable.Set(id, EarningsType3, value); }
uint32_t AddStallionEarningsType3(uint32_t id, uint32_t amount) { return g_StallionTable.Add(id, EarningsType3, amount, 999999); }
uint32_t GetStallionEarningsType4(uint32_t id) { return g_StallionTable.Get(id, EarningsType4); }
void SetStallionEarningsType4(uint32_t id, uint32_t value) { g_StallionTable.Set(id, EarningsType4, value); }
uint32_t AddStallionEarningsType4(uint32_t id, uint32_t amount) { return g_StallionTable.Add(id, EarningsType4, amount, 999999); }
uint32_t GetStallionEarningsRegional(uint32_t id) { return g_StallionTable.Get(id, EarningsRegional); }
void SetStallionEarningsRegional(uint32_t id, uint32_t value) { g_StallionTable.Set(id, EarningsRegional, value); }
uint32_t AddStallionEarningsRegional(uint32_t id, uint32_t amount) { return g_StallionTable.Add(id, EarningsRegional, amount, 999999); }
uint32_t GetStallionRankingEarnings(uint32_t id) { return g_StallionTable.Get(id, RankingEarnings); }
void SetStallionRankingEarnings(uint32_t id, uint32_t value) { g_StallionTable.Set(id, RankingEarnings, value); }
uint32_t GetStallionAbilityId(uint32_t id) { return g_StallionTable.Get(id, AbilityId); }
// This id selects the ability record that the forwarding accessors below read and write, and
// kAbilityNone in it marks the slot as free. Set it before writing any trait of a new stallion, or
// the values go to whatever record the old id names.
void SetStallionAbilityId(uint32_t id, uint32_t value) { g_StallionTable.Set(id, AbilityId, value); }
uint32_t GetStallionRegistryId(uint32_t id) { return g_StallionTable.Get(id, RegistryId); }
void SetStallionRegistryId(uint32_t id, uint32_t value) { g_StallionTable.Set(id, RegistryId, value); }
uint32_t GetStallionStarts(uint32_t id) { return g_StallionTable.Get(id, Starts); }
void SetStallionStarts(uint32_t id, uint32_t value) { g_StallionTable.Set(id, Starts, value); }
uint32_t GetStallionWins(uint32_t id) { return g_StallionTable.Get(id, Wins); }
void SetStallionWins(uint32_t id, uint32_t value) { g_StallionTable.Set(id, Wins, value); }
uint32_t GetStallionBigWins(uint32_t id) { return g_StallionTable.Get(id, BigWins); }
void SetStallionBigWins(uint32_t id, uint32_t value) { g_StallionTable.Set(id, BigWins, value); }
uint32_t GetStallionFoalsLastYear(uint32_t id) { return g_StallionTable.Get(id, FoalsLastYear); }
void SetStallionFoalsLastYear(uint32_t id, uint32_t value) { g_StallionTable.Set(id, FoalsLastYear, value); }
uint32_t GetStallionMatingsThisYear(uint32_t id) { return g_StallionTable.Get(id, MatingsThisYear); }
void SetStallionMatingsThisYear(uint32_t id, uint32_t value) { g_StallionTable.Set(id, MatingsThisYear, value); }
uint32_t IncStallionMatings(uint32_t id) { return g_StallionTable.Inc(id, MatingsThisYear, 255); }
uint32_t GetStallionFoalsThisYear(uint32_t id) { return g_StallionTable.Get(id, FoalsThisYear); }
void SetStallionFoalsThisYear(uint32_t id, uint32_t value) { g_StallionTable.Set(id, FoalsThisYear, value); }
uint32_t IncStallionFoalsThisYear(uint32_t id) { return g_StallionTable.Inc(id, FoalsThisYear, 255); }
uint32_t GetStallionRacingProgeny(uint32_t id) { return g_StallionTable.Get(id, RacingProgeny); }
void SetStallionRacingProgeny(uint32_t id, uint32_t value) { g_StallionTable.Set(id, RacingProgeny, value); }
uint32_t IncStallionRacingProgeny(uint32_t id) { return g_StallionTable.Inc(id, RacingProgeny, 255); }
uint32_t DecStallionRacingProgeny(uint32_t id) { return g_StallionTable.Dec(id, RacingProgeny, 0); }
uint32_t GetStallionSonsAtStud(uint32_t id) { return g_StallionTable.Get(id, SonsAtStud); }
void SetStallionSonsAtStud(uint32_t id, uint32_t value) { g_StallionTable.Set(id, SonsAtStud, value); }
uint32_t IncStallionSonsAtStud(uint32_t id) { return g_StallionTable.Inc(id, SonsAtStud, 255); }
uint32_t DecStallionSonsAtStud(uint32_t id) { return g_StallionTable.Dec(id, SonsAtStud, 0); }
uint32_t GetStallionComment(uint32_t id) { return g_StallionTable.Get(id, Comment); }
void SetStallionComment(uint32_t id, uint32_t value) { g_StallionTable.Set(id, Comment, value); }

// The traits from here to the leg marks are not in the stallion record. Each call looks up the
// ability id first and then works on that ability record, so a setter changes the value for
// everything else that refers to the same ability id.
uint32_t GetStallionSpeed(uint32_t id) { return GetAbilitySpeed(GetStallionAbilityId(id)); }
void SetStallionSpeed(uint32_t id, uint32_t value) { SetAbilitySpeed(GetStallionAbilityId(id), value); }
uint32_t GetStallionStamina(uint32_t id) { return GetAbilityStamina(GetStallionAbilityId(id)); }
void SetStallionStamina(uint32_t id, uint32_t value) { SetAbilityStamina(GetStallionAbilityId(id), value); }
uint32_t GetStallionDistanceCode(uint32_t id) { return GetAbilityDistanceCode(GetStallionAbilityId(id)); }
void SetStallionDistanceCode(uint32_t id, uint32_t value) { SetAbilityDistanceCode(GetStallionAbilityId(id), value); }
uint32_t GetStallionDistance(uint32_t id) { return GetAbilityDistance(GetStallionAbilityId(id)); }
uint32_t GetStallionDistanceCategory(uint32_t id) { return GetAbilityDistanceCategory(GetStallionAbilityId(id)); }
uint32_t GetStallionTemper1(uint32_t id) { return GetAbilityTemper1(GetStallionAbilityId(id)); }
void SetStallionTemper1(uint32_t id, uint32_t value) { SetAbilityTemper1(GetStallionAbilityId(id), value); }
uint32_t GetStallionHealth1(uint32_t id) { return GetAbilityHealth1(GetStallionAbilityId(id)); }
void SetStallionHealth1(uint32_t id, uint32_t value) { SetAbilityHealth1(GetStallionAbilityId(id), value); }
uint32_t GetStallionFlexibility1(uint32_t id) { return GetAbilityFlexibility1(GetStallionAbilityId(id)); }
void SetStallionFlexibility1(uint32_t id, uint32_t value) { SetAbilityFlexibility1(GetStallionAbilityId(id), value); }
uint32_t GetStallionFlexibility2(uint32_t id) { return GetAbilityFlexibility2(GetStallionAbilityId(id)); }
void SetStallionFlexibility2(uint32_t id, uint32_t value) { SetAbilityFlexibility2(GetStallionAbilityId(id), value); }
uint32_t GetStallionGuts1(uint32_t id) { return GetAbilityGuts1(GetStallionAbilityId(id)); }
void SetStallionGuts1(uint32_t id, uint32_t value) { SetAbilityGuts1(GetStallionAbilityId(id), value); }
uint32_t GetStallionTemper2(uint32_t id) { return GetAbilityTemper2(GetStallionAbilityId(id)); }
void SetStallionTemper2(uint32_t id, uint32_t value) { SetAbilityTemper2(GetStallionAbilityId(id), value); }
uint32_t GetStallionHealth2(uint32_t id) { return GetAbilityHealth2(GetStallionAbilityId(id)); }
void SetStallionHealth2(uint32_t id, uint32_t value) { SetAbilityHealth2(GetStallionAbilityId(id), value); }
uint32_t GetStallionGuts2(uint32_t id) { return GetAbilityGuts2(GetStallionAbilityId(id)); }
void SetStallionGuts2(uint32_t id, uint32_t value) { SetAbilityGuts2(GetStallionAbilityId(id), value); }
uint32_t GetStallionSurface(uint32_t id) { return GetAbilitySurface(GetStallionAbilityId(id)); }
void SetStallionSurface(uint32_t id, uint32_t value) { SetAbilitySurface(GetStallionAbilityId(id), value); }
uint32_t GetStallionRanch(uint32_t id) { return GetAbilityRanch(GetStallionAbilityId(id)); }
// The ranch decides region, home or abroad, and the source of the ranking earnings. The first two
// are worked out on each call, but the stored ranking earnings stay as they were until
// UpdateStallionRankingEarnings runs again.
void SetStallionRanch(uint32_t id, uint32_t value) { SetAbilityRanch(GetStallionAbilityId(id), value); }
uint32_t GetStallionCoatColour(uint32_t id) { return GetAbilityCoatColour(GetStallionAbilityId(id)); }
void SetStallionCoatColour(uint32_t id, uint32_t value) { SetAbilityCoatColour(GetStallionAbilityId(id), value); }
uint32_t GetStallionCountry(uint32_t id) { return GetAbilityCountry(GetStallionAbilityId(id)); }
void SetStallionCountry(uint32_t id, uint32_t value) { SetAbilityCountry(GetStallionAbilityId(id), value); }
uint32_t GetStallionFaceMark(uint32_t id) { return GetAbilityFaceMark(GetStallionAbilityId(id)); }
void SetStallionFaceMark(uint32_t id, uint32_t value) { SetAbilityFaceMark(GetStallionAbilityId(id), value); }
uint32_t GetStallionRangeCode(uint32_t id) { return GetAbilityRangeCode(GetStallionAbilityId(id)); }
void SetStallionRangeCode(uint32_t id, uint32_t value) { SetAbilityRangeCode(GetStallionAbilityId(id), value); }
uint32_t GetStallionGrowthType(uint32_t id) { return GetAbilityGrowthType(GetStallionAbilityId(id)); }
void SetStallionGrowthType(uint32_t id, uint32_t value) { SetAbilityGrowthType(GetStallionAbilityId(id), value); }
uint32_t GetStallionGrowthPersistence(uint32_t id) { return GetAbilityGrowthPersistence(GetStallionAbilityId(id)); }
void SetStallionGrowthPersistence(uint32_t id, uint32_t value) { SetAbilityGrowthPersistence(GetStallionAbilityId(id), value); }
uint32_t GetStallionExtraFlag(uint32_t id) { return GetAbilityExtraFlag(GetStallionAbilityId(id)); }
void SetStallionExtraFlag(uint32_t id, uint32_t value) { SetAbilityExtraFlag(GetStallionAbilityId(id), value); }
uint32_t GetStallionLegMark(uint32_t id, uint32_t leg) { return GetAbilityLegMark(GetStallionAbilityId(id), leg); }
void SetStallionLegMark(uint32_t id, uint32_t leg, uint32_t flag) { SetAbilityLegMark(GetStallionAbilityId(id), leg, flag); }

// ---- Slots ---------------------------------------------------------------------------------------

int IsStallionSlotFree(uint32_t id) { return GetStallionAbilityId(id) >= kAbilityNone ? 1 : 0; }

// Tries the ids below kStallionNone and hands that same value over as the answer for a full table,
// so the caller must compare the result with it before use. The slot becomes taken only once an
// ability id is stored in it.
uint32_t FindFreeStallionSlot() {
    return g_StallionTable.FindFree(0, kStallionNone - 1, kStallionNone,
                                    [](uint32_t id) { return IsStallionSlotFree(id) != 0; });
}

uint32_t FindStallionByRegistryId(uint32_t registryId) {
    // Cleared slots hold the none id of the registry, so a search for it would match an empty
    // slot. Ids from 20000 on are turned away before the scan.
    if (registryId >= 20000) return kStallionNone;
    for (uint32_t id = 0; id < kStallionNone; ++id)
        if (GetStallionRegistryId(id) == registryId) return id;
    return kStallionNone;
}

// Resets the stallion record only. The ability record and the registry entry it pointed to are
// left alone, so a caller that has to release them must read both ids before calling this.
void ClearStallion(uint32_t id) {
    if (!g_StallionTable.IsValidId(id)) return;
    // From here on the slot counts as free and the forwarding accessors no longer reach the old
    // ability record. The steps that follow use fields of the stallion record only.
    SetStallionAbilityId(id, kAbilityNone);
    SetStallionRegistryId(id, kRegistryNone);
    SetStallionProgenyGradedWins(id, 0);
    SetStallionProgenyGradeOneWins(id, 0);
    SetStallionFeeField(id, 0);
    SetStallionStudYears(id, 0);
    SetStallionPopularity(id, 0);
    // Age 3 is stored as 0, the lowest value the age field can express.
    SetStallionAge(id, 3);
    SetStallionYearsAtRanch(id, 0);
    // The picture variants start at 1, not 0 like the counters around them; 1 is also the last
    // value given in their field definitions.
    SetStallionPictureVariant1(id, 1);
    SetStallionState(id, 0);
    SetStallionBookFullFlag(id, 0);
    SetStallionPictureIndex(id, 0);
    SetStallionPictureVariant2(id, 1);
    SetStallionEdited(id, 0);
    SetStallionEarningsMain(id, 0);
    SetStallionEarningsType3(id, 0);
    SetStallionEarningsType4(id, 0);
    SetStallionEarningsRegional(id, 0);
    SetStallionRankingEarnings(id, 0);
    for (uint32_t i = 0; i < 4; ++i) SetStallionMainWin(id, i, 0xFFFF);
    for (uint32_t i = 0; i < 4; ++i) {
        SetStallionNotableProgenyWord(id, i, 0, 0xFFFF);
        SetStallionNotableProgenyWord(id, i, 1, 0xFFFF);
    }
    for (uint32_t i = 0; i < 4; ++i) SetNotableProgenyRace(id, i, 0xFFFF);
    SetStallionStarts(id, 0);
    SetStallionWins(id, 0);
    SetStallionBigWins(id, 0);
    SetStallionMatingsThisYear(id, 0);
    SetStallionFoalsThisYear(id, 0);
    SetStallionFoalsLastYear(id, 0);
    SetStallionRacingProgeny(id, 0);
    SetStallionSonsAtStud(id, 0);
    SetStallionComment(id, 0xFFFF);
    ClearStallionRankHistory(id);
}

// ---- Arrays --------------------------------------------------------------------------------------

uint32_t GetStallionMainWin(uint32_t id, uint32_t index) { return g_StallionTable.GetAt(id, MainWin, index, 4, 2); }
// The mask turns a none value of any width into the stored one: 0xFFFFFFFF becomes 0xFFFF.
void SetStallionMainWin(uint32_t id, uint32_t index, uint32_t race) {
    g_StallionTable.SetAt(id, MainWin, index, 4, 2, race & 0xFFFF);
}

uint32_t GetStallionNotableProgenyWord(uint32_t id, uint32_t index, uint32_t word) {
    // Both indexes are checked separately because they are merged into one position. Word 2 of
    // entry 0 would otherwise be position 2, which is word 0 of entry 1. A valid example is entry
    // 2, word 1: position 5, at byte 40 + 10 = 50.
    if (index >= 4 || word >= 2) return 0xFFFF;
    return g_StallionTable.GetAt(id, NotableProgenyWord, index * 2 + word, 8, 2);
}

void SetStallionNotableProgenyWord(uint32_t id, uint32_t index, uint32_t word, uint32_t value) {
    // A value that is neither a word id nor none is dropped and the old word stays. The test comes
    // before the mask, so it sees the full value and not just its low 16 bits.
    if (index >= 4 || word >= 2 || !IsWordIdOrNone(value)) return;
    g_StallionTable.SetAt(id, NotableProgenyWord, index * 2 + word, 8, 2, value & 0xFFFF);
}

uint32_t GetStallionNotableProgenyRace(uint32_t id, uint32_t index) {
    return g_StallionTable.GetAt(id, NotableProgenyRace, index, 4, 2);
}
// Writes the race alone. The two name words of the same entry must be set along with it, or the
// race is shown against another horse's name.
void SetNotableProgenyRace(uint32_t id, uint32_t index, uint32_t race) {
    g_StallionTable.SetAt(id, NotableProgenyRace, index, 4, 2, race & 0xFFFF);
}

uint32_t GetStallionRankHistory(uint32_t id, uint32_t position) {
    return g_StallionTable.GetAt(id, RankHistory, position, 5, 1);
}
void SetStallionRankHistory(uint32_t id, uint32_t position, uint32_t rank) {
    g_StallionTable.SetAt(id, RankHistory, position, 5, 1, rank);
}

// 255 fills the places for which there is no rank yet.
void ClearStallionRankHistory(uint32_t id) {
    for (uint32_t i = 0; i < 5; ++i) SetStallionRankHistory(id, i, 255);
}

void ShiftStallionRankHistory(uint32_t id, uint32_t rank) {
    if (!g_StallionTable.IsValidId(id)) return;
    // Moves from the oldest place towards the newest so that each rank is read before it is
    // overwritten; the other direction would spread position 0 over the whole history. With rank
    // 2, the history 3, 5, 8, 255, 255 becomes 2, 3, 5, 8, 255 and the oldest value drops out.
    for (uint32_t i = 4; i > 0; --i) SetStallionRankHistory(id, i, GetStallionRankHistory(id, i - 1));
    SetStallionRankHistory(id, 0, rank);
}

// ---- Derived values ------------------------------------------------------------------------------

uint32_t GetStallionStudFee(uint32_t id) { return GetStallionFeeField(id) * 50; }
// The division rounds down to a whole step: 1234 is stored as 24 and reads back as 1200, and an
// amount below 50 becomes 0.
void SetStallionStudFee(uint32_t id, uint32_t amount) { SetStallionFeeField(id, amount / 50); }

uint32_t GetStallionAge(uint32_t id) { return GetStallionAgeField(id) + 3; }
void SetStallionAge(uint32_t id, uint32_t age) {
    // Ages below 3 cannot be expressed and leave the old age in place. Without the test the
    // unsigned subtraction would wrap to a huge number.
    if (age >= 3) SetStallionAgeField(id, age - 3);
}
// The increment works on the stored field, so 3 is added to its result to put it on the same scale
// as GetStallionAge.
uint32_t IncStallionAge(uint32_t id) { return IncStallionAgeField(id) + 3; }

// The state field goes up to 2, and both 1 and 2 count as retired.
int IsStallionRetired(uint32_t id) { return GetStallionState(id) != 0 ? 1 : 0; }

const char* GetStallionMainWinName(uint32_t id, uint32_t index) { return GetRaceName(GetStallionMainWin(id, index)); }

// Looks the name up from the two stored words rather than from a racehorse record, so it does not
// depend on the horse still having one.
const char* GetStallionNotableProgenyName(uint32_t id, uint32_t index, uint32_t form) {
    if (!g_StallionTable.IsValidId(id) || index > 3) return g_EmptyText;
    uint16_t pair[2] = {static_cast<uint16_t>(GetStallionNotableProgenyWord(id, index, 0)),
                        static_cast<uint16_t>(GetStallionNotableProgenyWord(id, index, 1))};
    return GetNamePairTextRotating(pair, form);
}

const char* GetNotableProgenyRaceShortName(uint32_t id, uint32_t index) {
    return GetRaceShortName(GetStallionNotableProgenyRace(id, index));
}
const char* GetNotableProgenyRaceName(uint32_t id, uint32_t index) {
    return GetRaceName(GetStallionNotableProgenyRace(id, index));
}

const char* GetStallionDistanceCategoryName(uint32_t id) {
    return GetDistanceCategoryName(static_cast<int32_t>(GetStallionDistanceCategory(id)));
}

// ---- Regions -------------------------------------------------------------------------------------

int IsDomesticStudRanch(uint32_t ranch) { return ranch <= 41 || (ranch >= 48 && ranch <= 95) ? 1 : 0; }

// Region 0 is also the answer for ranch ids that are not domestic, such as 96, so it does not
// prove that a ranch is in Japan. Ask IsDomesticStudRanch for that.
uint32_t GetStudRegionOfRanch(uint32_t ranch) {
    if (ranch >= 42 && ranch <= 44) return 1;
    if (ranch >= 45 && ranch <= 47) return 2;
    return 0;
}

int IsStallionInJapan(uint32_t id) { return IsDomesticStudRanch(GetStallionRanch(id)); }
// Abroad means only not domestic. A stallion whose ranch id is 96 or higher is abroad but neither
// in America nor in Europe, so the two region tests do not cover all of this case.
int IsStallionAbroad(uint32_t id) { return IsStallionInJapan(id) ? 0 : 1; }
int IsStallionInAmerica(uint32_t id) { return GetStudRegionOfRanch(GetStallionRanch(id)) == 1 ? 1 : 0; }
int IsStallionInEurope(uint32_t id) { return GetStudRegionOfRanch(GetStallionRanch(id)) == 2 ? 1 : 0; }
int IsStallionAtPlayerRanch(uint32_t id) { return GetStallionRanch(id) == kPlayerRanchId ? 1 : 0; }
uint32_t GetStallionRegion(uint32_t id) { return GetStudRegionOfRanch(GetStallionRanch(id)); }

// ---- Through the registry entry ------------------------------------------------------------------

uint32_t GetStallionSireRegistryId(uint32_t id) { return GetRegistrySire(GetStallionRegistryId(id)); }
// Parents, names and sire line come from the registry entry, so a changed registry id changes all
// of them at once.
uint32_t GetStallionDamRegistryId(uint32_t id) { return GetRegistryDam(GetStallionRegistryId(id)); }
const char* GetStallionNameForm(uint32_t id, uint32_t form) { return GetRegistryNameForm(GetStallionRegistryId(id), form); }
const char* GetStallionName(uint32_t id) { return GetRegistryName(GetStallionRegistryId(id)); }
uint32_t GetStallionLine(uint32_t id) { return GetRegistryLine(GetStallionRegistryId(id)); }
const char* GetStallionLineName(uint32_t id) { return GetSireLineName(GetStallionLine(id)); }

// Tells whether no other active stallion carries the same sire line. The stallion asked about is
// not tested for being retired or active itself, so a caller that needs that must check it
// separately.
int IsOnlyStallionOfLine(uint32_t id) {
    const uint32_t line = GetStallionLine(id);
    // Stallions without a line share the none value; comparing it would treat them as members of
    // one line.
    if (line >= kSireLineNone) return 0;
    for (uint32_t other = 0; other < kStallionNone; ++other) {
        // Free slots are skipped before their line is read, and retired stallions do not keep a
        // line going.
        if (other == id || IsStallionSlotFree(other) || IsStallionRetired(other)) continue;
        if (GetStallionLine(other) == line) return 0;
    }
    return 1;
}

// ---- Evaluations ---------------------------------------------------------------------------------

uint32_t ComputeStallionValue(uint32_t id) {
    // Collects points worth 10000 each. One main win in race 1309 gives 10, fee field 41 gives 20,
    // three big wins give 6, and 8 wins in 20 starts are 40 percent, of which 5 percent is 2. The
    // sum of 38 makes a value of 380000.
    uint32_t b = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t race = GetStallionMainWin(id, i);
        // Each of the four entries is counted by itself, so two matching entries add 20, even when
        // they name the same race.
        if (race == 1309 || race == 1310) b += 10;
    }
    b += GetStallionFeeField(id) / 2;
    b += 2 * GetStallionBigWins(id);
    // A stallion that never raced has no win rate; dividing by its zero starts would make it the
    // most valuable stallion of the world.
    const uint32_t starts = GetStallionStarts(id);
    const uint32_t winRate = starts == 0 ? 0 : MulDiv(GetStallionWins(id), 100, starts);
    // The win rate weighs little: even 100 percent adds only 5 points, half of what one of the
    // races above gives.
    b += PercentOf(winRate, 5);
    return b * 10000;
}

// Must run after the earnings or the ranch have changed, because the result is stored. Each region
// draws on its own counter, and a stallion whose ranch is in none of the three groups keeps its
// previous figure.
void UpdateStallionRankingEarnings(uint32_t id) {
    if (!g_StallionTable.IsValidId(id)) return;
    if (IsStallionInJapan(id)) {
        // Regional earnings count only for stallions in Japan. The sum stops at the field's
        // maximum: 700000 + 400000 gives 999999.
        SetStallionRankingEarnings(id, AddWithCap(GetStallionEarningsMain(id), GetStallionEarningsRegional(id), 999999));
    } else if (IsStallionInAmerica(id)) {
        SetStallionRankingEarnings(id, GetStallionEarningsType3(id));
    } else if (IsStallionInEurope(id)) {
        SetStallionRankingEarnings(id, GetStallionEarningsType4(id));
    }
}

// Enters a graded win of a foal into the sire's four entries, where a lower race slot code takes
// precedence over a higher one. A horse already listed can only change its own entry; a new horse
// takes the first free entry or, with none free, the one with the highest code. Other races are
// ignored.
void RecordNotableProgeny(uint32_t sireId, uint32_t racehorseId, uint32_t raceId) {
    if (!g_StallionTable.IsValidId(sireId) || !IsGradedRace(raceId)) return;
    // The horse is recognised by its two name words, since no racehorse id is stored in the entry.
    // The words remain usable after the racehorse slot has been given to another horse.
    const uint32_t w0 = GetHorseNameWord(racehorseId, 0);
    const uint32_t w1 = GetHorseNameWord(racehorseId, 1);
    const uint32_t newCode = GetRaceSlotCodeOf(raceId);

    int freeSlot = -1, highestSlot = -1, target = -1;
    uint32_t highestCode = 0;
    bool holdsSlot = false;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t race = GetStallionNotableProgenyRace(sireId, i);
        const uint32_t word0 = GetStallionNotableProgenyWord(sireId, i, 0);
        // An entry needs both a valid race and a valid first name word to count as used. Only the
        // first unused one is remembered, and unused entries take no part in the search for the
        // highest code.
        if (race >= kRaceCount || !IsWordIdValid(word0)) {
            if (freeSlot < 0) freeSlot = static_cast<int>(i);
            continue;
        }
        if (word0 == w0 && GetStallionNotableProgenyWord(sireId, i, 1) == w1) {
            // The winner holds this slot already: a later race of a higher code does not replace it.
            holdsSlot = true;
            if (race != raceId && newCode > GetRaceSlotCodeOf(race)) return;
            // Reached when the new code is lower or equal, or when the same race is won again. The
            // scan can stop here, because a free entry found earlier does not matter for a horse
            // that is already listed.
            target = static_cast<int>(i);
            break;
        }
        const uint32_t code = GetRaceSlotCodeOf(race);
        // With >= a code of 0 still sets highestSlot, so it cannot stay at -1 when all four
        // entries are used. Among equal codes the later entry is chosen.
        if (code >= highestCode) {
            highestCode = code;
            highestSlot = static_cast<int>(i);
        }
    }
    if (!holdsSlot) {
        if (freeSlot >= 0) {
            target = freeSlot;
        } else {
            const uint32_t highestRace = GetStallionNotableProgenyRace(sireId, static_cast<uint32_t>(highestSlot));
            // The newcomer has to be at least level with the weakest entry. With codes 10, 20, 30
            // and 40, a new code of 25 pushes out 40, a new 40 does so too, and 45 changes
            // nothing.
            if (raceId != highestRace && newCode > GetRaceSlotCodeOf(highestRace)) return;
            target = highestSlot;
        }
    }
    // Every path that gets this far has set target. Race and both words are replaced together, so
    // no part of the displaced horse's entry is left behind.
    SetNotableProgenyRace(sireId, static_cast<uint32_t>(target), raceId);
    SetStallionNotableProgenyWord(sireId, static_cast<uint32_t>(target), 0, w0);
    SetStallionNotableProgenyWord(sireId, static_cast<uint32_t>(target), 1, w1);
    SortNotableProgeny(sireId);
}

// Orders the entries by race slot code and closes gaps. It works on copies of all four entries and
// writes them back at the end, because an entry written early may overwrite one that has not been
// moved yet.
void SortNotableProgeny(uint32_t id) {
    if (!g_StallionTable.IsValidId(id)) return;
    uint16_t codes[4], races[4];
    int16_t from[4];
    uint16_t words[4][2];
    uint32_t count = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        words[i][0] = static_cast<uint16_t>(GetStallionNotableProgenyWord(id, i, 0));
        words[i][1] = static_cast<uint16_t>(GetStallionNotableProgenyWord(id, i, 1));
        const uint32_t race = GetStallionNotableProgenyRace(id, i);
        // An entry without a valid race is left out, and its name words go with it. Those that
        // remain are packed to the front, and from remembers the original position of each. If
        // only entries 1 and 3 are used, count is 2 and from holds 1 and 3.
        if (race >= kRaceCount) continue;
        races[count] = static_cast<uint16_t>(race);
        from[count] = static_cast<int16_t>(i);
        codes[count] = GetRaceSlotCodeOf(race);
        ++count;
    }
    // With one entry or none there is nothing to order, but the write-back below still runs and
    // closes the gaps.
    if (count >= 2) {
        uint16_t workCodes[3], workRaces[3];
        int16_t workFrom[3];
        SorterU16 s;
        s.keys = codes;
        // Races and original positions travel with their codes. The name words are not moved by
        // the sort; from finds them afterwards.
        s.satellite1 = races;
        s.satellite2 = from;
        s.workKeys = workCodes;
        s.workSatellite1 = workRaces;
        s.workSatellite2 = workFrom;
        s.direction = 1;
        s.compare = CompareKeys;
        s.Sort(0, static_cast<int32_t>(count) - 1, 0);
        g_App.PumpMessages();
    }
    for (uint32_t i = 0; i < 4; ++i) {
        if (i < count) {
            SetNotableProgenyRace(id, i, races[i]);
            // Writes past SetStallionNotableProgenyWord and its check on purpose of keeping pairs
            // whole: a word refused there would leave the old occupant's word beside the new race.
            // The words are put back just as they were read.
            g_StallionTable.SetAt(id, NotableProgenyWord, i * 2, 8, 2, words[from[i]][0]);
            g_StallionTable.SetAt(id, NotableProgenyWord, i * 2 + 1, 8, 2, words[from[i]][1]);
        } else {
            // Positions behind the last kept entry are emptied in full, since their contents have
            // moved forward or been dropped and would otherwise appear twice.
            SetNotableProgenyRace(id, i, 0xFFFF);
            g_StallionTable.SetAt(id, NotableProgenyWord, i * 2, 8, 2, 0xFFFF);
            g_StallionTable.SetAt(id, NotableProgenyWord, i * 2 + 1, 8, 2, 0xFFFF);
        }
    }
}
