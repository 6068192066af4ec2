// The young-horse table: record fields, forwarding accessors, regions and provisional names.
#include "database/entities/young_horse.h"

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/text_format.h"

namespace {

// Keeps the young-horse records and answers questions about them. A record holds the horse's own
// fields, such as dam, sire, owner, age and price, plus the id of an ability record; speed,
// stamina, coat, country and the ranch where it is kept are read and written through that id. The
// ability id also tells whether a slot is in use, and ClearYoungHorse resets it with the other
// fields it covers. Prices, regions and names are worked out on request, the provisional name from
// the dam's name and a number based on the year.
constexpr Field PriceCode = BitsOf32(0, 0, 14, 9999, 0);
// 2310 is both the limit and the fallback and fits in 12 bits, which hold up to 4095.
constexpr Field Dam = BitsOf32(0, 14, 12, 2310, 2310);
// The fallback is 1 and not 0, and ClearYoungHorse writes the same 1. The second variant, in the
// word at offset 12, follows the same rule.
constexpr Field PictureVariant1 = BitsOf32(0, 28, 2, 2, 1);
// Two bits could hold 3, but the limit is 2, the same cap IncYoungHorseAge uses.
constexpr Field Age = BitsOf32(0, 30, 2, 2, 0);
constexpr Field Sire = BitsOf32(4, 0, 9, 450, 450);
// The horse's own ranch entry, separate from the ranch in its ability record that the region
// checks use.
constexpr Field Ranch = BitsOf32(4, 9, 7, 98, 98);
constexpr Field Popularity = BitsOf32(4, 16, 7, 100, 0);
constexpr Field GrowthReserve = BitsOf32(4, 23, 7, 100, 0);
constexpr Field RunnerCodeC = BitsOf32(4, 30, 2, 2, 0);
// Counts in hundreds like the price code, so the limit of 999 stands for 99900.
constexpr Field ValueCode = BitsOf32(8, 0, 10, 999, 0);
constexpr Field Strength = BitsOf32(8, 10, 7, 100, 0);
constexpr Field FormCap = BitsOf32(8, 17, 7, 100, 0);
constexpr Field Flag3 = BitsOf32(8, 24, 1, 1, 0);
constexpr Field Flag4 = BitsOf32(8, 25, 1, 1, 0);
constexpr Field RunnerCodeB = BitsOf32(8, 26, 2, 2, 0);
constexpr Field RunnerCodeA = BitsOf32(8, 28, 2, 2, 0);
constexpr Field Sex = BitsOf32(8, 30, 1, 1, 0);
constexpr Field PictureVariant2 = BitsOf32(12, 0, 2, 2, 1);
constexpr Field Acquisition = BitsOf32(12, 2, 3, 4, 0);
// The link to the ability record. The limit is the none value itself, so "no record" can be
// stored.
constexpr Field AbilityId = PlainU16(16, kAbilityNone, kAbilityNone);
// 238 is the fallback for no owner, and IsYoungHorseUnsold tests for it.
constexpr Field Owner = PlainU8(18, 238, 238);
constexpr Field PictureIndex = PlainU8(19, 127, 0);

// The owner id that marks a horse as the player's; IsPlayerYoungHorse compares with it.
constexpr uint32_t kPlayerOwnerId = 56;

}  // namespace

// Starts filled with zeros and has external linkage, so its contents are shared by all who use it.
uint16_t g_YoungHorseIdList[kYoungHorseIdListEntries] = {};

// ---- Own fields ----------------------------------------------------------------------------------
uint32_t GetYoungHorsePriceCode(uint32_t id) { return g_YoungHorseTable.Get(id, PriceCode); }
void SetYoungHorsePriceCode(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, PriceCode, value); }
uint32_t GetYoungHorseDam(uint32_t id) { return g_YoungHorseTable.Get(id, Dam); }
void SetYoungHorseDam(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Dam, value); }
uint32_t GetYoungHorsePictureVariant1(uint32_t id) { return g_YoungHorseTable.Get(id, PictureVariant1); }
void SetYoungHorsePictureVariant1(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, PictureVariant1, value); }
uint32_t GetYoungHorsePictureVariant2(uint32_t id) { return g_YoungHorseTable.Get(id, PictureVariant2); }
void SetYoungHorsePictureVariant2(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, PictureVariant2, value); }
uint32_t GetYoungHorseAge(uint32_t id) { return g_YoungHorseTable.Get(id, Age); }
void SetYoungHorseAge(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Age, value); }
// Age stops at 2: a horse of 1 becomes 2, and one of 2 stays there.
uint32_t IncYoungHorseAge(uint32_t id) { return g_YoungHorseTable.Add(id, Age, 1, 2); }
uint32_t GetYoungHorseSire(uint32_t id) { return g_YoungHorseTable.Get(id, Sire); }
void SetYoungHorseSire(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Sire, value); }
uint32_t GetYoungHorseRanch(uint32_t id) { return g_YoungHorseTable.Get(id, Ranch); }
void SetYoungHorseRanch(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Ranch, value); }
uint32_t GetYoungHorsePopularity(uint32_t id) { return g_YoungHorseTable.Get(id, Popularity); }
void SetYoungHorsePopularity(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Popularity, value); }
uint32_t GetYoungHorseGrowthReserve(uint32_t id) { return g_YoungHorseTable.Get(id, GrowthReserve); }
void SetYoungHorseGrowthReserve(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, GrowthReserve, value); }
uint32_t GetYoungHorseRunnerCodeA(uint32_t id) { return g_YoungHorseTable.Get(id, RunnerCodeA); }
void SetYoungHorseRunnerCodeA(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, RunnerCodeA, value); }
uint32_t GetYoungHorseRunnerCodeB(uint32_t id) { return g_YoungHorseTable.Get(id, RunnerCodeB); }
void SetYoungHorseRunnerCodeB(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, RunnerCodeB, value); }
uint32_t GetYoungHorseRunnerCodeC(uint32_t id) { return g_YoungHorseTable.Get(id, RunnerCodeC); }
void SetYoungHorseRunnerCodeC(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, RunnerCodeC, value); }
uint32_t GetYoungHorseValueCode(uint32_t id) { return g_YoungHorseTable.Get(id, ValueCode); }
void SetYoungHorseValueCode(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, ValueCode, value); }
uint32_t GetYoungHorseStrength(uint32_t id) { return g_YoungHorseTable.Get(id, Strength); }
void SetYoungHorseStrength(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Strength, value); }
// Capped at 100, so 95 plus 10 gives 100.
uint32_t AddYoungHorseStrength(uint32_t id, uint32_t amount) { return g_YoungHorseTable.Add(id, Strength, amount, 100); }
// Stops at 0, so taking 10 from 5 leaves 0 and does not wrap round to a huge unsigned number.
uint32_t ReduceYoungHorseStrength(uint32_t id, uint32_t amount) { return g_YoungHorseTable.Reduce(id, Strength, amount, 0); }
uint32_t GetYoungHorseFormCap(uint32_t id) { return g_YoungHorseTable.Get(id, FormCap); }
void SetYoungHorseFormCap(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, FormCap, value); }
uint32_t AddYoungHorseFormCap(uint32_t id, uint32_t amount) { return g_YoungHorseTable.Add(id, FormCap, amount, 100); }
uint32_t ReduceYoungHorseFormCap(uint32_t id, uint32_t amount) { return g_YoungHorseTable.Reduce(id, FormCap, amount, 0); }
uint32_t GetYoungHorseFlag3(uint32_t id) { return g_YoungHorseTable.Get(id, Flag3); }
// Any nonzero argument is turned into 1, because the field is a single bit and a value such as 2
// would not fit it.
void SetYoungHorseFlag3(uint32_t id, uint32_t flag) { g_YoungHorseTable.Set(id, Flag3, flag != 0 ? 1 : 0); }
uint32_t GetYoungHorseFlag4(uint32_t id) { return g_YoungHorseTable.Get(id, Flag4); }
void SetYoungHorseFlag4(uint32_t id, uint32_t flag) { g_YoungHorseTable.Set(id, Flag4, flag != 0 ? 1 : 0); }
uint32_t GetYoungHorseSex(uint32_t id) { return g_YoungHorseTable.Get(id, Sex); }
void SetYoungHorseSex(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Sex, value); }
uint32_t GetYoungHorseAcquisition(uint32_t id) { return g_YoungHorseTable.Get(id, Acquisition); }
void SetYoungHorseAcquisition(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Acquisition, value); }
uint32_t GetYoungHorseAbilityId(uint32_t id) { return g_YoungHorseTable.Get(id, AbilityId); }
void SetYoungHorseAbilityId(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, AbilityId, value); }
uint32_t GetYoungHorseOwner(uint32_t id) { return g_YoungHorseTable.Get(id, Owner); }
void SetYoungHorseOwner(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, Owner, value); }
uint32_t GetYoungHorsePictureIndex(uint32_t id) { return g_YoungHorseTable.Get(id, PictureIndex); }
void SetYoungHorsePictureIndex(uint32_t id, uint32_t value) { g_YoungHorseTable.Set(id, PictureIndex, value); }

// From here on the accessors take two steps, first the ability id from the young-horse record and
// then the value from the ability table. Changing the ability id therefore swaps all these values
// at once, and it must be set before any of the setters below.
uint32_t GetYoungHorseSpeed(uint32_t id) { return GetAbilitySpeed(GetYoungHorseAbilityId(id)); }
void SetYoungHorseSpeed(uint32_t id, uint32_t value) { SetAbilitySpeed(GetYoungHorseAbilityId(id), value); }
// The upper limit is applied by the ability table and not here, unlike strength and form cap,
// which pass their own 100.
uint32_t AddYoungHorseSpeed(uint32_t id, uint32_t amount) { return AddAbilitySpeed(GetYoungHorseAbilityId(id), amount); }
uint32_t GetYoungHorseStamina(uint32_t id) { return GetAbilityStamina(GetYoungHorseAbilityId(id)); }
void SetYoungHorseStamina(uint32_t id, uint32_t value) { SetAbilityStamina(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseDistanceCode(uint32_t id) { return GetAbilityDistanceCode(GetYoungHorseAbilityId(id)); }
uint32_t GetYoungHorseDistance(uint32_t id) { return GetAbilityDistance(GetYoungHorseAbilityId(id)); }
uint32_t GetYoungHorseTemper1(uint32_t id) { return GetAbilityTemper1(GetYoungHorseAbilityId(id)); }
void SetYoungHorseTemper1(uint32_t id, uint32_t value) { SetAbilityTemper1(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseHealth1(uint32_t id) { return GetAbilityHealth1(GetYoungHorseAbilityId(id)); }
void SetYoungHorseHealth1(uint32_t id, uint32_t value) { SetAbilityHealth1(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseFlexibility1(uint32_t id) { return GetAbilityFlexibility1(GetYoungHorseAbilityId(id)); }
void SetYoungHorseFlexibility1(uint32_t id, uint32_t value) { SetAbilityFlexibility1(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseFlexibility2(uint32_t id) { return GetAbilityFlexibility2(GetYoungHorseAbilityId(id)); }
void SetYoungHorseFlexibility2(uint32_t id, uint32_t value) { SetAbilityFlexibility2(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseGuts1(uint32_t id) { return GetAbilityGuts1(GetYoungHorseAbilityId(id)); }
void SetYoungHorseGuts1(uint32_t id, uint32_t value) { SetAbilityGuts1(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseTemper2(uint32_t id) { return GetAbilityTemper2(GetYoungHorseAbilityId(id)); }
void SetYoungHorseTemper2(uint32_t id, uint32_t value) { SetAbilityTemper2(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseHealth2(uint32_t id) { return GetAbilityHealth2(GetYoungHorseAbilityId(id)); }
void SetYoungHorseHealth2(uint32_t id, uint32_t value) { SetAbilityHealth2(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseGuts2(uint32_t id) { return GetAbilityGuts2(GetYoungHorseAbilityId(id)); }
void SetYoungHorseGuts2(uint32_t id, uint32_t value) { SetAbilityGuts2(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseSurface(uint32_t id) { return GetAbilitySurface(GetYoungHorseAbilityId(id)); }
uint32_t GetYoungHorseCoatColour(uint32_t id) { return GetAbilityCoatColour(GetYoungHorseAbilityId(id)); }
void SetYoungHorseCoatColour(uint32_t id, uint32_t value) { SetAbilityCoatColour(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseCountry(uint32_t id) { return GetAbilityCountry(GetYoungHorseAbilityId(id)); }
void SetYoungHorseCountry(uint32_t id, uint32_t value) { SetAbilityCountry(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseFaceMark(uint32_t id) { return GetAbilityFaceMark(GetYoungHorseAbilityId(id)); }
void SetYoungHorseFaceMark(uint32_t id, uint32_t value) { SetAbilityFaceMark(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseGrowthType(uint32_t id) { return GetAbilityGrowthType(GetYoungHorseAbilityId(id)); }
void SetYoungHorseGrowthType(uint32_t id, uint32_t value) { SetAbilityGrowthType(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseGrowthPersistence(uint32_t id) { return GetAbilityGrowthPersistence(GetYoungHorseAbilityId(id)); }
void SetYoungHorseGrowthPersistence(uint32_t id, uint32_t value) { SetAbilityGrowthPersistence(GetYoungHorseAbilityId(id), value); }
uint32_t GetYoungHorseExtraFlag(uint32_t id) { return GetAbilityExtraFlag(GetYoungHorseAbilityId(id)); }
void SetYoungHorseExtraFlag(uint32_t id, uint32_t value) { SetAbilityExtraFlag(GetYoungHorseAbilityId(id), value); }
// Picks one mark by leg number; the accepted range of leg is the ability table's rule.
uint32_t GetYoungHorseLegMark(uint32_t id, uint32_t leg) { return GetAbilityLegMark(GetYoungHorseAbilityId(id), leg); }
void SetYoungHorseLegMark(uint32_t id, uint32_t leg, uint32_t flag) { SetAbilityLegMark(GetYoungHorseAbilityId(id), leg, flag); }
// This is where the horse is kept, read from the ability record, and not the value of
// GetYoungHorseRanch. The region functions further down depend on this one.
uint32_t GetYoungHorseKeptRanch(uint32_t id) { return GetAbilityRanch(GetYoungHorseAbilityId(id)); }
void SetYoungHorseKeptRanch(uint32_t id, uint32_t value) { SetAbilityRanch(GetYoungHorseAbilityId(id), value); }

// ---- Slots ---------------------------------------------------------------------------------------

int IsYoungHorseSlotFree(uint32_t id) { return GetYoungHorseAbilityId(id) >= kAbilityNone ? 1 : 0; }

void ClearYoungHorse(uint32_t id) {
    // Checked once at the start, so a bad id leaves every field alone.
    if (!g_YoungHorseTable.IsValidId(id)) return;
    // This write is what frees the slot, since IsYoungHorseSlotFree looks only at the ability id.
    // The ability record it pointed to is not touched.
    SetYoungHorseAbilityId(id, kAbilityNone);
    SetYoungHorsePriceCode(id, 0);
    // The none value is needed here because 0 counts as a real mare: GetYoungHorseTempName takes
    // any id below kBroodmareNone for one.
    SetYoungHorseDam(id, kBroodmareNone);
    SetYoungHorseAcquisition(id, 0);
    // Variants go back to 1, the fallback in their field definitions, while most other fields go
    // back to 0.
    SetYoungHorsePictureVariant1(id, 1);
    SetYoungHorsePictureVariant2(id, 1);
    SetYoungHorseAge(id, 0);
    SetYoungHorseSex(id, 0);
    SetYoungHorseSire(id, kStallionNone);
    // 98 is the limit and fallback of the ranch field and stands for no ranch.
    SetYoungHorseRanch(id, 98);
    SetYoungHorsePopularity(id, 0);
    SetYoungHorseGrowthReserve(id, 0);
    SetYoungHorseRunnerCodeC(id, 0);
    SetYoungHorseRunnerCodeA(id, 0);
    SetYoungHorseValueCode(id, 0);
    SetYoungHorseStrength(id, 0);
    SetYoungHorseFormCap(id, 0);
    SetYoungHorseFlag3(id, 0);
    SetYoungHorseFlag4(id, 0);
    SetYoungHorseRunnerCodeB(id, 0);
    // With owner 238 a cleared horse counts as unsold.
    SetYoungHorseOwner(id, 238);
}

// ---- Derived values ------------------------------------------------------------------------------

uint32_t GetYoungHorsePrice(uint32_t id) { return GetYoungHorsePriceCode(id) * 100; }
// Prices are kept in whole hundreds and the rest is cut off: 12345 is stored as 123 and reads back
// as 12300. The code's limit of 9999 makes 999900 the highest price that can be kept.
void SetYoungHorsePrice(uint32_t id, uint32_t amount) { SetYoungHorsePriceCode(id, amount / 100); }
// Uses the same step of 100 as the price but comes from its own code, so setting a price does not
// change the value.
uint32_t GetYoungHorseValue(uint32_t id) { return GetYoungHorseValueCode(id) * 100; }

// Returns fixed texts with full-width digits, so the caller must not modify or free them. An
// invalid id gives the empty text.
const char* GetYoungHorseAgeText(uint32_t id) {
    if (!g_YoungHorseTable.IsValidId(id)) return g_EmptyText;
    return GetYoungHorseAge(id) != 0 ? "１" : "０";
}

int IsPlayerYoungHorse(uint32_t id) { return GetYoungHorseOwner(id) == kPlayerOwnerId ? 1 : 0; }
// Owner 58 counts as unsold although it lies below 238, so it needs its own test. Owner 56, the
// player, gives 0, while 58 and 238 give 1.
int IsYoungHorseUnsold(uint32_t id) {
    uint32_t owner = GetYoungHorseOwner(id);
    return owner >= 238 || owner == 58 ? 1 : 0;
}
// Looks at the country code in the ability record, not at where the horse is now; a horse bred
// abroad can be kept in Japan.
int IsYoungHorseForeignBred(uint32_t id) { return GetYoungHorseCountry(id) != 0 ? 1 : 0; }

int IsYoungHorseInJapan(uint32_t id) { return IsDomesticStudRanch(GetYoungHorseKeptRanch(id)); }
// The exact opposite of the check above, so a ranch that is neither domestic nor in region 1 or 2
// also counts as abroad.
int IsYoungHorseAbroad(uint32_t id) { return IsYoungHorseInJapan(id) ? 0 : 1; }
// Region 1 is America and region 2, tested below, is Europe.
int IsYoungHorseInAmerica(uint32_t id) { return GetStudRegionOfRanch(GetYoungHorseKeptRanch(id)) == 1 ? 1 : 0; }
int IsYoungHorseInEurope(uint32_t id) { return GetStudRegionOfRanch(GetYoungHorseKeptRanch(id)) == 2 ? 1 : 0; }
// The domestic check comes first and fixes the answer at 0; only other ranches are looked up for
// their region number.
uint32_t GetYoungHorseStudRegion(uint32_t id) {
    return IsYoungHorseInJapan(id) ? 0 : GetStudRegionOfRanch(GetYoungHorseKeptRanch(id));
}

// Builds the name in one static buffer that the next call overwrites, so copy the text before
// asking for a second horse's name. For the same reason it must not run on two threads at once.
const char* GetYoungHorseTempName(uint32_t id, int fullWidth) {
    static char buffer[48];
    const uint32_t year = GetYearMod10000();
    // The number stays the same while the horse ages with the calendar: in 2005 a foal of age 0
    // gets 2108 % 100 = 8, and in 2006 at age 1 it gets 2108 % 100 = 8 again. The extra 100 in 103
    // does not change the result and keeps the unsigned sum well above zero before the age is
    // taken off.
    const uint32_t n = (year + 103 - GetYoungHorseAge(id)) % 100;
    // A foal of a mare kept in Japan goes by the first (katakana) form of her name, even when she
    // still carries the name she raced under abroad.
    const uint32_t dam = GetYoungHorseDam(id);
    // The range test comes first, so the Japan check is made only for a real mare. A horse without
    // a dam falls through to GetBroodmareName.
    const char* damName = dam < kBroodmareNone && IsBroodmareInJapan(dam) ? GetBroodmareNameForm(dam, 0) : GetBroodmareName(dam);
    // Both forms pad to two digits, so 8 appears as 08. %02w is not a standard printf conversion,
    // so this format must go through FormatString.
    FormatString(buffer, fullWidth ? "%s%02w" : "%s%02d", damName, n);
    return buffer;
}

// Prefers the text of a note for the player's own horses and otherwise falls back on the
// provisional name.
const char* GetYoungHorseDisplayName(uint32_t id) {
    if (IsPlayerYoungHorse(id)) {
        uint32_t slot = FindYoungNote(id);
        // A slot equal to kYoungNoteNone means no note was found, so only smaller slots are used.
        if (slot < kYoungNoteNone) return GetYoungNoteText(slot);
    }
    // Asks for the full-width form. The result lies in the shared buffer of GetYoungHorseTempName
    // and lasts only until its next call.
    return GetYoungHorseTempName(id, 1);
}
