// The jockey tables' accessors: detailed jockeys 0-239, light jockeys 240-399.
#include "database/entities/jockey.h"

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/name_text.h"
#include "database/entities/person_fields.h"
#include "database/entities/race_calendar.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/season_services.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"

namespace {

// Turns a jockey id into reads and writes of packed record fields. Most accessors hand SplitTable
// J a field for the detailed record and one for the light record, and J picks by id; a null light
// field marks data the light record lacks. Functions with Jockey2 in their name take a light index
// instead and go straight to table L, reaching the same light bytes. On top of these sit the
// special skills, the rankings, the visiting weeks and ClearJockey, which resets a slot through
// the setters and so relies on their ranges.
const SplitTable& J = g_Jockeys;
const TableModule& L = g_JockeyTable2;

constexpr uint32_t kNone = kJockeyCount;
constexpr uint32_t kEarningsCap = 9999999;
constexpr uint32_t kPlacingCap = 999;
constexpr uint32_t kWinsCap = 99999;
constexpr uint32_t kGradedCap = 999;
// Shared by the three riding styles and the progress of the special skills. HasJockeySpecialSkill
// also compares with it, so a new value moves the point at which a detailed jockey owns a skill.
constexpr uint32_t kSkillCap = 200;
constexpr uint32_t kAffinityCap = 100;
constexpr uint32_t kAffinityFloor = 1;
// The largest value the six bits of kAgeCode can hold, so a higher cap needs a wider field.
constexpr uint32_t kAgeCap = 63;
constexpr uint32_t kSpecialSkills = 12;

// Detailed record, 88 bytes.
constexpr Field kEarnings = PlainU32(0, kEarningsCap);
// Bits 0-27 of this word hold face, graded wins, affinity and sex; bits 28-31 are taken by the
// aptitudes of skills 9-12 (see Aptitude), so the word is full.
constexpr Field kFace = BitsOf32(4, 0, 10, 1023, 1023);
constexpr Field kGradedWins = BitsOf32(4, 10, 10, kGradedCap);
constexpr Field kAffinity = BitsOf32(4, 20, 7, kAffinityCap);
constexpr Field kFemale = BitsOf32(4, 27, 1);
// This word is full too: age 0-5, affiliation 6-10, three riding regions 11-22, four talents 23-30
// and the initial flag at 31. Widening one field means moving its neighbours.
constexpr Field kAgeCode = BitsOf32(8, 0, 6, kAgeCap);
constexpr Field kAffiliation = BitsOf32(8, 6, 5, 21);
constexpr Field kGrowthTalent = BitsOf32(8, 23, 2);
constexpr Field kFrontTalent = BitsOf32(8, 25, 2);
constexpr Field kStalkTalent = BitsOf32(8, 27, 2);
constexpr Field kDeepTalent = BitsOf32(8, 29, 2);
constexpr Field kInitial = BitsOf32(8, 31, 1);
// The last argument is what makes a bad id read as inactive. Bits 1-8 of the same word belong to
// the aptitudes of skills 1-8.
constexpr Field kInactive = BitsOf16(12, 0, 1, 1, 1);
constexpr Field kWinMilestone = BitsOf16(12, 9, 1);
constexpr Field kRegion = BitsOf16(12, 10, 4, 8);
constexpr Field kStatus = BitsOf16(12, 14, 2, 2);
constexpr Field kWins = PlainU16(14);
constexpr Field kPlacings = PlainU16(16);      // any 16-bit value in the detailed record
// Last year's four counts fill bytes 24-31, directly behind this year's four at 16-23.
constexpr Field kPlacingsLast = PlainU16(24, kPlacingCap);
constexpr Field kFrontSkill = PlainU8(32, kSkillCap);
constexpr Field kStalkSkill = PlainU8(33, kSkillCap);
constexpr Field kDeepSkill = PlainU8(34, kSkillCap);
constexpr uint16_t kProgressBase = 34;         // progress of skill n at 34 + n
// Skills count from 1, so the base is one byte below the first progress byte: skill 1 is at 35 and
// skill 12 at 46. Byte 34 itself is kDeepSkill.
constexpr Field kFillByte = PlainU8(47);
// The five history bytes, 83-87, are the last of the 88-byte record.
constexpr uint16_t kRankHistory = 83;
constexpr Field RidingRegion(uint32_t day) {
    // Four bits for each day: day 0 starts at bit 11, day 1 at 15 and day 2 at 19, ending at bit
    // 22 just below kGrowthTalent.
    return BitsOf32(8, static_cast<uint8_t>(11 + 4 * day), 4, 8);
}
// Aptitude of skill n: bit n of the status word for 1-8, bit 19 + n of word 1 for 9-12.
constexpr Field Aptitude(uint32_t n) {
    // Skill 8 is bit 8 of the status word, under the milestone at bit 9. Skill 9 gives 19 + 9 =
    // bit 28, the first above kFemale, and skill 12 gives bit 31.
    return n <= 8 ? BitsOf16(12, static_cast<uint8_t>(n), 1) : BitsOf32(4, static_cast<uint8_t>(19 + n), 1);
}

// Light record, 56 bytes.
constexpr Field kEarnings2 = PlainU32(0, kEarningsCap);
constexpr Field kPlacings2 = PlainU16(4, kPlacingCap);
constexpr Field kFace2 = BitsOf32(12, 0, 10, 1023, 1023);
// 22 is the custom race mode's versatile jockey, who belongs nowhere (his affiliation has no name).
constexpr Field kAffiliation2 = BitsOf32(12, 10, 5, 22);
constexpr Field kFemale2 = BitsOf32(12, 27, 1);
constexpr Field kInitial2 = BitsOf32(12, 28, 1);
constexpr Field kVisiting2 = BitsOf32(12, 29, 1);
constexpr Field kRegion2 = BitsOf16(16, 10, 4, 8);
constexpr Field kFrontSkill2 = PlainU8(18, kSkillCap);
constexpr Field kStalkSkill2 = PlainU8(19, kSkillCap);
constexpr Field kDeepSkill2 = PlainU8(20, kSkillCap);
constexpr Field RidingRegion2(uint32_t day) {
    // Day 0 starts at bit 15, right above the affiliation, and day 2 takes bits 23-26, right below
    // kFemale2.
    return BitsOf32(12, static_cast<uint8_t>(15 + 4 * day), 4, 8);
}
// Light flag of skill n: bits 30 and 31 of word 3 for 1 and 2, bits 0-9 of the word at 16 for 3-12.
constexpr Field SkillFlag2(uint32_t n) {
    // Skill 1 is bit 30 and skill 2 bit 31, which fills word 3. Skill 3 then starts at bit 0 of
    // the next word and skill 12 ends at bit 9, just under kRegion2.
    return n <= 2 ? BitsOf32(12, static_cast<uint8_t>(29 + n), 1) : BitsOf16(16, static_cast<uint8_t>(n - 3), 1);
}

// The first number is the offset in the detailed record, the second in the light one. Both names
// take nine bytes and the reading 17, so the fields touch: 48, 57, 66 up to 83 in the detailed
// record and 21, 30, 39 up to the end at 56 in the light one.
constexpr SplitOffsets kFamilyAt{48, 21};
constexpr SplitOffsets kGivenAt{57, 30};
constexpr SplitOffsets kReadingAt{66, 39};
// Text bytes of a name; the field has one byte more, which is why ClearJockey clears kNameBytes +
// 1.
constexpr uint32_t kNameBytes = 8;
constexpr uint32_t kReadingField = 17;
constexpr uint32_t kReadingTextBytes = 32;

// The caller must have checked that n is 1-12: 0 would give the byte of the deep-closing skill and
// 13 the fill byte.
Field Progress(uint32_t n) { return PlainU8(static_cast<uint16_t>(kProgressBase + n), kSkillCap); }

bool IsBad(uint32_t id) { return J.Which(id) == SplitTable::Part::Bad; }
bool IsDetailed(uint32_t id) { return J.Which(id) == SplitTable::Part::Detailed; }
bool IsLight(uint32_t id) { return J.Which(id) == SplitTable::Part::Light; }

// Skill value to grade: up to 50 is 0, 51-100 is 1, 101-190 is 2, above that 3.
uint32_t SkillGrade(uint32_t skill) {
    if (skill <= 50) return 0;
    if (skill <= 100) return 1;
    if (skill <= 190) return 2;
    return 3;
}

// The jockeys the rankings count: listed, active and affiliated with 0 or 1.
bool IsRankedJockey(uint32_t id) {
    // The name is tested first, so an unused slot drops out even though ClearJockey leaves it
    // active and with affiliation 0, values that would pass the other two tests.
    return !IsJockeySlotEmpty(id) && !IsJockeyInactive(id) && GetJockeyAffiliation(id) <= 1;
}

// Gives the number of ranked detailed jockeys with a strictly higher value, so equal jockeys get
// the same count. With values 30, 20, 20 and 10 the results are 0, 1, 1 and 3. The jockey asked
// about need not be ranked himself, and a light or bad id gives 0.
uint32_t CountJockeysAbove(uint32_t id, uint32_t (*value)(uint32_t)) {
    if (!IsDetailed(id)) return 0;
    uint32_t own = value(id);
    uint32_t count = 0;
    for (uint32_t other = 0; other < kJockeyDetailedCount; ++other) {
        if (IsRankedJockey(other) && value(other) > own) ++count;
    }
    return count;
}

}  // namespace

// ---- Id categories ------------------------------------------------------------------------------

int IsJockeyMainId(uint32_t id) { return (id & 0xFFFF) < kJockeyDetailedCount; }
// Covers the detailed jockeys and the first 60 light ones, 240-299, which belong to none of the
// numbered groups below.
int IsJockeyRatedId(uint32_t id) { return (id & 0xFFFF) < 300; }
int IsJockey2Id(uint32_t id) { return (id & 0xFFFF) >= kJockeyDetailedCount && (id & 0xFFFF) < kNone; }
// The union of the three groups 300-329, 330-359 and 360-369. A changed bound must be changed in
// the group test as well.
int IsJockeyVisitorId(uint32_t id) { return (id & 0xFFFF) >= 300 && (id & 0xFFFF) <= 369; }
int IsJockeyGroup300Id(uint32_t id) { return (id & 0xFFFF) >= 300 && (id & 0xFFFF) <= 329; }
int IsJockeyGroup330Id(uint32_t id) { return (id & 0xFFFF) >= 330 && (id & 0xFFFF) <= 359; }
int IsJockeyGroup360Id(uint32_t id) { return (id & 0xFFFF) >= 360 && (id & 0xFFFF) <= 369; }
int IsJockeyRegionalId(uint32_t id) { return (id & 0xFFFF) >= 370 && (id & 0xFFFF) <= 399; }

// Four detailed ids form the window, and it moves on by four from one year to the next. In year
// 2000, 8000 + 116 = 8116, and modulo 240 that is 196, so ids 196-199 match.
int IsJockeyDebutWindowId(uint32_t id) {
    // Both 116 and 240 divide by four, so the first id is at most 236 and the window never runs
    // over the end of the detailed ids. Another offset or count could break that.
    uint32_t first = (GetYearMod10000() * 4 + 116) % kJockeyDetailedCount;
    uint32_t plain = id & 0xFFFF;
    return plain >= first && plain < first + 4;
}

// Turns an id into the index that the Jockey2 functions expect. Any id that is not light gives
// kJockey2Count, so callers should test for it before using the result.
uint32_t ToJockey2Index(uint32_t id) { return IsLight(id) ? J.LightIndex(id) : kJockey2Count; }
// The first byte of the family name is the mark of a used slot. Storing an empty family name
// therefore empties the slot for the rankings, whatever else the record holds.
int IsJockeySlotEmpty(uint32_t id) { return GetJockeyFamilyName(id)[0] == 0; }

// ---- Names ----------------------------------------------------------------------------------------

const char* GetJockeyFamilyName(uint32_t id) { return GetSplitText(J, id, kFamilyAt, true); }
void SetJockeyFamilyName(uint32_t id, const char* text) { SetSplitText(J, id, kFamilyAt, kNameBytes, text); }
const char* GetJockeyGivenName(uint32_t id) { return GetSplitText(J, id, kGivenAt, true); }
void SetJockeyGivenName(uint32_t id, const char* text) { SetSplitText(J, id, kGivenAt, kNameBytes, text); }
const char* GetJockeyReadingCode(uint32_t id) { return GetSplitText(J, id, kReadingAt, true); }

// Takes a reading that is already coded, while SetJockeyReading takes readable text and codes it.
// Both write the same 17-byte field. An id for which there is no field address is ignored.
void SetJockeyReadingCode(uint32_t id, const char* code) {
    uint8_t* field = SplitFieldAddress(J, id, kReadingAt, true);
    if (field) StoreKanaCode(field, kReadingField, code);
}

void SetJockeyReading(uint32_t id, const char* text) {
    uint8_t* field = SplitFieldAddress(J, id, kReadingAt, true);
    if (field) StoreKanaReading(field, kReadingField, text, kReadingTextBytes);
}

const char* GetJockeyReading(uint32_t id) {
    const uint8_t* field = SplitFieldAddress(J, id, kReadingAt, true);
    return field ? DecodeKanaField(field, kReadingField) : g_EmptyText;
}

// The flag is bit 31 of the word at 8 in a detailed record and bit 28 of the word at 12 in a light
// one. GetJockeyShortName passes it on to the name joiner.
int HasJockeyShortNameInitial(uint32_t id) { return static_cast<int>(J.Get(id, kInitial, &kInitial2)); }
void SetJockeyShortNameInitial(uint32_t id, uint32_t on) { J.Set(id, kInitial, &kInitial2, on); }

const char* GetJockeyFullName(uint32_t id) {
    return JoinPersonName(GetJockeyFamilyName(id), GetJockeyGivenName(id));
}

const char* GetJockeyShortName(uint32_t id) {
    return JoinPersonNameShort(GetJockeyFamilyName(id), GetJockeyGivenName(id),
                               static_cast<uint32_t>(HasJockeyShortNameInitial(id)));
}

// ---- Counters and money ------------------------------------------------------------------------------

uint32_t GetJockeyWins(uint32_t id) { return J.Get(id, kWins, nullptr); }

// The career wins take 0-99,999 but their field holds 16 bits: values past 65,535 stay at 65,535
// instead of wrapping to a small count.
void SetJockeyWins(uint32_t id, uint32_t value) {
    // A value above the cap is dropped and the old count stays: 70,000 is stored as 65,535, but
    // 100,000 changes nothing.
    if (value > kWinsCap) return;
    J.Set(id, kWins, nullptr, MinUint(value, kJockeyWinsFieldMax));
}

uint32_t AddJockeyWin(uint32_t id) {
    if (!IsDetailed(id)) return 0;
    // The field's limit is applied here as well as in the setter, so that the returned count is
    // the stored one. At 65,535 the sum is 65,536, and without this the caller would be told a
    // number the record does not hold.
    uint32_t value = MinUint(AddWithCap(GetJockeyWins(id), 1, kWinsCap), kJockeyWinsFieldMax);
    SetJockeyWins(id, value);
    return value;
}

uint32_t GetJockeyGradedWins(uint32_t id) { return J.Get(id, kGradedWins, nullptr); }
void SetJockeyGradedWins(uint32_t id, uint32_t value) { J.Set(id, kGradedWins, nullptr, value); }
uint32_t AddJockeyGradedWin(uint32_t id) { return J.Add(id, kGradedWins, nullptr, 1, kGradedCap); }
uint32_t GetJockeyEarnings(uint32_t id) { return J.Get(id, kEarnings, &kEarnings2); }
void SetJockeyEarnings(uint32_t id, uint32_t value) { J.Set(id, kEarnings, &kEarnings2, value); }
uint32_t AddJockeyEarnings(uint32_t id, uint32_t amount) {
    return J.Add(id, kEarnings, &kEarnings2, amount, kEarningsCap);
}

uint32_t GetJockeyPlacings(uint32_t id, uint32_t index) {
    // Index 4 would read past the four counters, into last year's counts of a detailed record or
    // the packed word with the face of a light one.
    if (index >= 4) return 0;
    Field d = FieldElement(kPlacings, index);
    Field l = FieldElement(kPlacings2, index);
    return J.Get(id, d, &l);
}

void SetJockeyPlacings(uint32_t id, uint32_t index, uint32_t value) {
    if (index >= 4) return;
    Field d = FieldElement(kPlacings, index);
    Field l = FieldElement(kPlacings2, index);
    J.Set(id, d, &l, value);
}

uint32_t AddJockeyPlacing(uint32_t id, uint32_t index) {
    if (IsBad(id) || index >= 4) return 0;
    Field d = FieldElement(kPlacings, index);
    Field l = FieldElement(kPlacings2, index);
    // Counting up stops at 999 for both kinds of record, although the detailed field accepts
    // larger numbers through SetJockeyPlacings.
    return J.Add(id, d, &l, 1, kPlacingCap);
}

void SetJockeyLastYearPlacings(uint32_t id, uint32_t index, uint32_t value) {
    if (index >= 4) return;
    J.Set(id, FieldElement(kPlacingsLast, index), nullptr, value);
}

// Copies this year's counters into last year's and does not reset them. It has to run before they
// are cleared for a new year, or the zeros are what gets saved. Light records have no place for
// last year's counts.
void SaveJockeyPlacings(uint32_t id) {
    for (uint32_t i = 0; i < 4; ++i) SetJockeyLastYearPlacings(id, i, GetJockeyPlacings(id, i));
}

// The rides are not stored but summed from the four counters, so each ride has to be counted under
// exactly one index for the total to be right.
uint32_t GetJockeyRides(uint32_t id) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 4; ++i) sum += GetJockeyPlacings(id, i);
    return sum;
}

// The rate is in thousandths, rounded down: 7 wins in 40 rides give 175, meaning 17.5%, and 1 in 3
// gives 333. The wins come from placing counter 0, not from the career wins.
uint32_t GetJockeyWinRate(uint32_t id) {
    uint32_t rides = GetJockeyRides(id);
    return rides == 0 ? 0 : GetJockeyPlacings(id, 0) * 1000 / rides;
}

// ---- Person ---------------------------------------------------------------------------------------------

uint32_t GetJockeyFace(uint32_t id) { return J.Get(id, kFace, &kFace2); }
void SetJockeyFace(uint32_t id, uint32_t face) { J.Set(id, kFace, &kFace2, face); }
uint32_t GetJockeyAffinity(uint32_t id) { return J.Get(id, kAffinity, nullptr); }
void SetJockeyAffinity(uint32_t id, uint32_t value) { J.Set(id, kAffinity, nullptr, value); }
uint32_t AddJockeyAffinity(uint32_t id, uint32_t amount) {
    return J.Add(id, kAffinity, nullptr, amount, kAffinityCap);
}
// Lowering stops at 1, so 5 less 10 leaves 1. The value 0 comes from the plain setter, as
// ClearJockey uses it.
uint32_t SubJockeyAffinity(uint32_t id, uint32_t amount) {
    return J.Reduce(id, kAffinity, nullptr, amount, kAffinityFloor);
}
int IsJockeyFemale(uint32_t id) { return static_cast<int>(J.Get(id, kFemale, &kFemale2)); }
void SetJockeyFemale(uint32_t id, uint32_t on) { J.Set(id, kFemale, &kFemale2, on); }
uint32_t GetJockeyAgeCode(uint32_t id) { return J.Get(id, kAgeCode, nullptr); }
void SetJockeyAgeCode(uint32_t id, uint32_t code) { J.Set(id, kAgeCode, nullptr, code); }
uint32_t IncJockeyAge(uint32_t id) { return J.Add(id, kAgeCode, nullptr, 1, kAgeCap); }
// The code counts years from 18: code 0 is age 18, and the highest code, 63, is 81, where
// IncJockeyAge stops.
uint32_t GetJockeyAge(uint32_t id) { return GetJockeyAgeCode(id) + 18; }
uint32_t GetJockeyAffiliation(uint32_t id) { return J.Get(id, kAffiliation, &kAffiliation2); }
// The two records have different ranges: 0-21 for a detailed jockey and 0-22 for a light one.
void SetJockeyAffiliation(uint32_t id, uint32_t location) { J.Set(id, kAffiliation, &kAffiliation2, location); }

uint32_t GetJockeyRidingRegion(uint32_t id, uint32_t day) {
    // A day of 3 would compute bits that belong to other fields, the growth and front talents in a
    // detailed record. Region values go up to 8, the one ClearJockey stores.
    if (day >= 3) return 0;
    Field l = RidingRegion2(day);
    return J.Get(id, RidingRegion(day), &l);
}

void SetJockeyRidingRegion(uint32_t id, uint32_t day, uint32_t region) {
    if (day >= 3) return;
    Field l = RidingRegion2(day);
    J.Set(id, RidingRegion(day), &l, region);
}

// A bad id counts as inactive, a light jockey never.
int IsJockeyInactive(uint32_t id) {
    // The light record has no such bit, so light ids are answered before the lookup.
    if (IsLight(id)) return 0;
    return static_cast<int>(J.Get(id, kInactive, nullptr));
}
void SetJockeyInactive(uint32_t id, uint32_t on) { J.Set(id, kInactive, nullptr, on); }

int IsJockeyVisiting(uint32_t id) {
    // The bit exists only in light records. The id is turned into a light index after the test,
    // and IsJockey2Visiting reads the same bit by index.
    return IsLight(id) ? static_cast<int>(GetClamped(L, J.LightIndex(id), kVisiting2)) : 0;
}
void SetJockeyVisiting(uint32_t id, uint32_t on) {
    if (IsLight(id)) SetClamped(L, J.LightIndex(id), kVisiting2, on);
}

int GetJockeyWinMilestone(uint32_t id) { return static_cast<int>(J.Get(id, kWinMilestone, nullptr)); }
void SetJockeyWinMilestone(uint32_t id, uint32_t on) { J.Set(id, kWinMilestone, nullptr, on); }
void ClearJockeyWinMilestone(uint32_t id) { SetJockeyWinMilestone(id, 0); }
uint32_t GetJockeyRegion(uint32_t id) { return J.Get(id, kRegion, &kRegion2); }
void SetJockeyRegion(uint32_t id, uint32_t region) { J.Set(id, kRegion, &kRegion2, region); }
uint32_t GetJockeyStatus(uint32_t id) { return J.Get(id, kStatus, nullptr); }
void SetJockeyStatus(uint32_t id, uint32_t status) { J.Set(id, kStatus, nullptr, status); }
const char* GetJockeyStatusName(uint32_t id) {
    return GetJockeyStatusWord(static_cast<int32_t>(GetJockeyStatus(id)));
}
// Byte 47 lies between the last progress byte and the family name. ClearJockey sets it to 255, not
// 0.
void SetJockeyByte47(uint32_t id, uint32_t value) { J.Set(id, kFillByte, nullptr, value); }

// ---- Riding skills --------------------------------------------------------------------------------------

#define RZQQV_JOCKEY_STYLE_SKILL(get, set, add, reduce, grade, mark, D, L2)                            \
    uint32_t get(uint32_t id) { return J.Get(id, D, &L2); }                                        \
    void set(uint32_t id, uint32_t value) { J.Set(id, D, &L2, value); }                            \
    uint32_t add(uint32_t id, uint32_t amount) { return J.Add(id, D, &L2, amount, kSkillCap); }    \
    uint32_t reduce(uint32_t id, uint32_t amount) { return J.Reduce(id, D, &L2, amount, 0); }      \
    uint32_t grade(uint32_t id) { return IsBad(id) ? 0 : SkillGrade(get(id)); }                    \
    const char* mark(uint32_t id) { return GetMarkSymbol(static_cast<int32_t>(grade(id))); }
// Each use defines six functions for one style, built on each other: the mark comes from the grade
// and the grade from the getter. A skill of 120 gives grade 2, and a bad id gives grade 0. Adding
// stops at 200 and reducing at 0.
RZQQV_JOCKEY_STYLE_SKILL(GetJockeyFrontSkill, SetJockeyFrontSkill, AddJockeyFrontSkill, ReduceJockeyFrontSkill,
                         GetJockeyFrontSkillGrade, GetJockeyFrontSkillMark, kFrontSkill, kFrontSkill2)
RZQQV_JOCKEY_STYLE_SKILL(GetJockeyStalkSkill, SetJockeyStalkSkill, AddJockeyStalkSkill, ReduceJockeyStalkSkill,
                         GetJockeyStalkSkillGrade, GetJockeyStalkSkillMark, kStalkSkill, kStalkSkill2)
RZQQV_JOCKEY_STYLE_SKILL(GetJockeyDeepCloseSkill, SetJockeyDeepCloseSkill, AddJockeyDeepCloseSkill, ReduceJockeyDeepCloseSkill,
                         GetJockeyDeepCloseSkillGrade, GetJockeyDeepCloseSkillMark, kDeepSkill, kDeepSkill2)
#undef RZQQV_JOCKEY_STYLE_SKILL

uint32_t GetJockeySkillTotal(uint32_t id) {
    return GetJockeyFrontSkill(id) + GetJockeyStalkSkill(id) + GetJockeyDeepCloseSkill(id);
}

// The four talents are two-bit values, 0-3, and exist only in the detailed record.
uint32_t GetJockeyFrontTalent(uint32_t id) { return J.Get(id, kFrontTalent, nullptr); }
void SetJockeyFrontTalent(uint32_t id, uint32_t value) { J.Set(id, kFrontTalent, nullptr, value); }
uint32_t GetJockeyStalkTalent(uint32_t id) { return J.Get(id, kStalkTalent, nullptr); }
void SetJockeyStalkTalent(uint32_t id, uint32_t value) { J.Set(id, kStalkTalent, nullptr, value); }
uint32_t GetJockeyDeepCloseTalent(uint32_t id) { return J.Get(id, kDeepTalent, nullptr); }
void SetJockeyDeepCloseTalent(uint32_t id, uint32_t value) { J.Set(id, kDeepTalent, nullptr, value); }
uint32_t GetJockeyGrowthTalent(uint32_t id) { return J.Get(id, kGrowthTalent, nullptr); }
void SetJockeyGrowthTalent(uint32_t id, uint32_t value) { J.Set(id, kGrowthTalent, nullptr, value); }

// ---- Special skills -------------------------------------------------------------------------------------

uint32_t GetJockeySpecialSkill(uint32_t id, uint32_t n) {
    // The check keeps Progress inside bytes 35-46. The setter ignores other numbers and the adder
    // returns 0 for them, so neither can touch the neighbouring skill or fill byte.
    if (n < 1 || n > kSpecialSkills) return 0;
    return J.Get(id, Progress(n), nullptr);
}

void SetJockeySpecialSkill(uint32_t id, uint32_t n, uint32_t value) {
    if (n < 1 || n > kSpecialSkills) return;
    J.Set(id, Progress(n), nullptr, value);
}

uint32_t AddJockeySpecialSkill(uint32_t id, uint32_t n, uint32_t amount) {
    if (n < 1 || n > kSpecialSkills) return 0;
    return J.Add(id, Progress(n), nullptr, amount, kSkillCap);
}

// Light jockeys carry the skill as a flag; the others have it once its progress reaches 200.
int HasJockeySpecialSkill(uint32_t id, uint32_t n) {
    if (n < 1 || n > kSpecialSkills) return 0;
    // The light test takes an index, so the id is converted first.
    if (IsLight(id)) return HasJockey2SpecialSkill(J.LightIndex(id), n);
    // Equality is enough because the field's range and AddJockeySpecialSkill both end at 200. A
    // progress of 199 does not count as having the skill.
    return GetJockeySpecialSkill(id, n) == kSkillCap;
}

uint32_t GetJockeySkillAptitude(uint32_t id, uint32_t n) {
    if (n < 1 || n > kSpecialSkills) return 0;
    return J.Get(id, Aptitude(n), nullptr);
}

void SetJockeySkillAptitude(uint32_t id, uint32_t n, uint32_t on) {
    if (n < 1 || n > kSpecialSkills) return;
    // Any nonzero value counts as on and is reduced to 1, the largest number the one-bit field can
    // take.
    J.Set(id, Aptitude(n), nullptr, on != 0 ? 1 : 0);
}

// Expects a light index, not a jockey id; HasJockeySpecialSkill is the version for ids.
int HasJockey2SpecialSkill(uint32_t index, uint32_t n) {
    if (n < 1 || n > kSpecialSkills) return 0;
    return static_cast<int>(GetClamped(L, index, SkillFlag2(n)));
}

void SetJockey2SpecialSkill(uint32_t index, uint32_t n, uint32_t on) {
    if (n < 1 || n > kSpecialSkills) return;
    SetClamped(L, index, SkillFlag2(n), on);
}

// Makes the four named functions of one special skill, with its number fixed. Range checks and the
// split between light and detailed jockeys stay in the general functions, so a change there
// reaches all twelve skills.
#define RZQQV_JOCKEY_SKILL(get, set, add, has, n)                                      \
    uint32_t get(uint32_t id) { return GetJockeySpecialSkill(id, n); }                  \
    void set(uint32_t id, uint32_t v) { SetJockeySpecialSkill(id, n, v); }              \
    uint32_t add(uint32_t id, uint32_t a) { return AddJockeySpecialSkill(id, n, a); }   \
    int has(uint32_t id) { return HasJockeySpecialSkill(id, n); }
#define RZQQV_JOCKEY_APTITUDE(get, set, n)                                              \
    uint32_t get(uint32_t id) { return GetJockeySkillAptitude(id, n); }                 \
    void set(uint32_t id, uint32_t on) { SetJockeySkillAptitude(id, n, on); }
// The argument is a light index here, unlike the two macros above, whose functions take a jockey
// id.
#define RZQQV_JOCKEY2_SKILL(has, set, n)                                                \
    int has(uint32_t index) { return HasJockey2SpecialSkill(index, n); }                \
    void set(uint32_t index, uint32_t on) { SetJockey2SpecialSkill(index, n, on); }
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill01, SetJockeySpecialSkill01, AddJockeySpecialSkill01, HasJockeySpecialSkill01, 1)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill02, SetJockeySpecialSkill02, AddJockeySpecialSkill02, HasJockeySpecialSkill02, 2)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill03, SetJockeySpecialSkill03, AddJockeySpecialSkill03, HasJockeySpecialSkill03, 3)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill04, SetJockeySpecialSkill04, AddJockeySpecialSkill04, HasJockeySpecialSkill04, 4)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill05, SetJockeySpecialSkill05, AddJockeySpecialSkill05, HasJockeySpecialSkill05, 5)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill06, SetJockeySpecialSkill06, AddJockeySpecialSkill06, HasJockeySpecialSkill06, 6)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill07, SetJockeySpecialSkill07, AddJockeySpecialSkill07, HasJockeySpecialSkill07, 7)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill08, SetJockeySpecialSkill08, AddJockeySpecialSkill08, HasJockeySpecialSkill08, 8)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill09, SetJockeySpecialSkill09, AddJockeySpecialSkill09, HasJockeySpecialSkill09, 9)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill10, SetJockeySpecialSkill10, AddJockeySpecialSkill10, HasJockeySpecialSkill10, 10)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill11, SetJockeySpecialSkill11, AddJockeySpecialSkill11, HasJockeySpecialSkill11, 11)
RZQQV_JOCKEY_SKILL(GetJockeySpecialSkill12, SetJockeySpecialSkill12, AddJockeySpecialSkill12, HasJockeySpecialSkill12, 12)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude01, SetJockeySkillAptitude01, 1)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude02, SetJockeySkillAptitude02, 2)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude03, SetJockeySkillAptitude03, 3)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude04, SetJockeySkillAptitude04, 4)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude05, SetJockeySkillAptitude05, 5)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude06, SetJockeySkillAptitude06, 6)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude07, SetJockeySkillAptitude07, 7)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude08, SetJockeySkillAptitude08, 8)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude09, SetJockeySkillAptitude09, 9)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude10, SetJockeySkillAptitude10, 10)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude11, SetJockeySkillAptitude11, 11)
RZQQV_JOCKEY_APTITUDE(GetJockeySkillAptitude12, SetJockeySkillAptitude12, 12)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill01, SetJockey2SpecialSkill01, 1)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill02, SetJockey2SpecialSkill02, 2)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill03, SetJockey2SpecialSkill03, 3)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill04, SetJockey2SpecialSkill04, 4)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill05, SetJockey2SpecialSkill05, 5)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill06, SetJockey2SpecialSkill06, 6)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill07, SetJockey2SpecialSkill07, 7)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill08, SetJockey2SpecialSkill08, 8)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill09, SetJockey2SpecialSkill09, 9)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill10, SetJockey2SpecialSkill10, 10)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill11, SetJockey2SpecialSkill11, 11)
RZQQV_JOCKEY2_SKILL(HasJockey2SpecialSkill12, SetJockey2SpecialSkill12, 12)
#undef RZQQV_JOCKEY_SKILL
#undef RZQQV_JOCKEY_APTITUDE
#undef RZQQV_JOCKEY2_SKILL

// ---- Ranking history ------------------------------------------------------------------------------------

uint32_t GetJockeyRankHistory(uint32_t id, uint32_t index) {
    // Valid indexes are 0-4. Since the history ends the record, index 5 would lie beyond it.
    if (IsBad(id) || index >= 5) return 0;
    return GetJockeyRecord(id)[kRankHistory + index];
}

void SetJockeyRankHistory(uint32_t id, uint32_t index, uint32_t place) {
    // A place above 255 is ignored, because the cast to a byte would turn 256 into 0.
    if (IsBad(id) || index >= 5 || place > 255) return;
    GetJockeyRecord(id)[kRankHistory + index] = static_cast<uint8_t>(place);
}

// The empty mark is 255, not 0, so code that shows the history has to treat 255 as no place.
void ClearJockeyRankHistory(uint32_t id) {
    for (uint32_t i = 0; i < 5; ++i) SetJockeyRankHistory(id, i, 255);
}

void PushJockeyRankHistory(uint32_t id, uint32_t place) {
    // Checks the place itself because it writes past SetJockeyRankHistory: the record's bytes go
    // directly to PushHistory.
    if (IsBad(id) || place > 255) return;
    PushHistory(GetJockeyRecord(id) + kRankHistory, static_cast<uint8_t>(place));
}

// ---- Whole jockeys and queries ----------------------------------------------------------------------------

void ClearJockey(uint32_t id) {
    if (IsBad(id)) return;
    // Clearing the family name is what makes IsJockeySlotEmpty true for this id. The length covers
    // the byte after the eight text bytes.
    FillBytes(SplitFieldAddress(J, id, kFamilyAt, true), kNameBytes + 1, 0);
    FillBytes(SplitFieldAddress(J, id, kGivenAt, true), kNameBytes + 1, 0);
    FillBytes(SplitFieldAddress(J, id, kReadingAt, true), kReadingField, 0);
    SetJockeyShortNameInitial(id, 0);
    SetJockeyFace(id, 1023);
    SetJockeyFemale(id, 0);
    SetJockeyAffiliation(id, 0);
    SetJockeyFrontSkill(id, 0);
    SetJockeyStalkSkill(id, 0);
    SetJockeyDeepCloseSkill(id, 0);
    for (uint32_t i = 0; i < 4; ++i) SetJockeyPlacings(id, i, 0);
    for (uint32_t d = 0; d < 3; ++d) SetJockeyRidingRegion(id, d, 8);
    if (IsLight(id)) {
        uint32_t index = J.LightIndex(id);
        for (uint32_t n = 1; n <= kSpecialSkills; ++n) SetJockey2SpecialSkill(index, n, 0);
        SetJockeyVisiting(id, 0);
        // The setters below belong to the detailed part, and most of them have no light field to
        // write.
        return;
    }
    SetJockeyGradedWins(id, 0);
    SetJockeyWins(id, 0);
    SetJockeyEarnings(id, 0);
    for (uint32_t i = 0; i < 4; ++i) SetJockeyLastYearPlacings(id, i, 0);
    // Uses the setter because SubJockeyAffinity would stop at 1.
    SetJockeyAffinity(id, 0);
    SetJockeyAgeCode(id, 0);
    SetJockeyInactive(id, 0);
    SetJockeyFrontTalent(id, 0);
    SetJockeyStalkTalent(id, 0);
    SetJockeyDeepCloseTalent(id, 0);
    SetJockeyGrowthTalent(id, 0);
    for (uint32_t n = 1; n <= kSpecialSkills; ++n) SetJockeySkillAptitude(id, n, 0);
    for (uint32_t n = 1; n <= kSpecialSkills; ++n) SetJockeySpecialSkill(id, n, 0);
    SetJockeyByte47(id, 255);
    ClearJockeyRankHistory(id);
}

// The none jockey has no stable: without this test it would match every trainer without one.
uint32_t FindJockeyStable(uint32_t id) {
    if (IsBad(id)) return kTrainerCount;
    // Walks the detailed trainers in order and returns the first whose jockey this is;
    // kTrainerCount means that none has him.
    for (uint32_t t = 0; t < kTrainerDetailedCount; ++t) {
        if (GetTrainerJockey(t) == (id & 0xFFFF)) return t;
    }
    return kTrainerCount;
}

// Ids 300-329 visit in weeks 48-51 and 0-7, every other id in weeks 44-51 and 0-3.
int IsJockeyVisitWeek(uint32_t id, uint32_t period, uint32_t week) {
    // Four weeks to a period make one week number for the year: period 1, week 2 is week 6.
    uint32_t w = period * 4 + week;
    uint32_t d = IsJockeyGroup300Id(id) ? 48 : 44;
    // The visit runs over the turn of the year, so the two ends are joined by "or". Both windows
    // last 12 weeks: d = 48 gives 48-51 and 0-7, d = 44 gives 44-51 and 0-3. In week 6, id 310 is
    // visiting (6 < 8) and id 340 is not.
    return w >= d || w < d - 40;
}

int IsJockeyVisitWeekOfRace(uint32_t id, uint32_t code) {
    // Only the low 16 bits of the code are used to find the period and the week.
    uint16_t c = static_cast<uint16_t>(code);
    return IsJockeyVisitWeek(id, GetCodePeriod(c), GetCodeWeek(c));
}

const char* GetJockeyCurrentTrack(uint32_t id) {
    uint32_t region = GetJockeyRegion(id);
    // Regions 0-2 are resolved to the racecourse found for the week of g_CurrentRaceSlot, so the
    // returned name can change as the calendar moves. From 3 on, the name of the stable region is
    // given instead.
    if (region >= 3) return GetStableRegionName(static_cast<int32_t>(region));
    uint32_t course = GetSlotRacecourse(region, GetCodePeriod(g_CurrentRaceSlot),
                                        GetCodeWeek(g_CurrentRaceSlot), 0, 9);
    return GetTrackName(course);
}

// The getter is passed as the value to compare, so a jockey's rank by career wins is this count
// plus one.
uint32_t CountJockeysWithMoreWins(uint32_t id) { return CountJockeysAbove(id, GetJockeyWins); }
uint32_t CountJockeysWithMoreGradedWins(uint32_t id) {
    return CountJockeysAbove(id, GetJockeyGradedWins);
}

// ---- Light records by light index ---------------------------------------------------------------

const char* GetJockey2FamilyName(uint32_t index) {
    // The pointer leads into the record itself, not to a copy, so later writes to this name show
    // through it.
    return reinterpret_cast<const char*>(L.Record(index) + kFamilyAt.light);
}
void SetJockey2FamilyName(uint32_t index, const char* text) {
    SetClampedText(L, index, kFamilyAt.light, kNameBytes, text);
}
const char* GetJockey2GivenName(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kGivenAt.light);
}
void SetJockey2GivenName(uint32_t index, const char* text) {
    SetClampedText(L, index, kGivenAt.light, kNameBytes, text);
}
const char* GetJockey2ReadingCode(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kReadingAt.light);
}
void SetJockey2Reading(uint32_t index, const char* text) {
    // Stores into the same field as SetJockeyReading, at the light offset, and with the same
    // limits for field and text.
    StoreKanaReading(L.Record(index) + kReadingAt.light, kReadingField, text, kReadingTextBytes);
}
uint32_t GetJockey2Face(uint32_t index) { return GetClamped(L, index, kFace2); }
void SetJockey2Face(uint32_t index, uint32_t face) { SetClamped(L, index, kFace2, face); }
// Same bits as GetJockeyAffiliation reads for the matching light id, so a value set by index is
// seen by id and the other way round. The same holds for the face, visiting and region pairs here.
uint32_t GetJockey2Affiliation(uint32_t index) { return GetClamped(L, index, kAffiliation2); }
void SetJockey2Affiliation(uint32_t index, uint32_t v) { SetClamped(L, index, kAffiliation2, v); }
int IsJockey2Visiting(uint32_t index) { return static_cast<int>(GetClamped(L, index, kVisiting2)); }
void SetJockey2Visiting(uint32_t index, uint32_t on) { SetClamped(L, index, kVisiting2, on); }
uint32_t GetJockey2Region(uint32_t index) { return GetClamped(L, index, kRegion2); }
void SetJockey2Region(uint32_t index, uint32_t region) { SetClamped(L, index, kRegion2, region); }
