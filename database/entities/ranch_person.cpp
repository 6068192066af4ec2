// The ranch person tables' accessors: detailed persons 0-4, light persons 5-101.
#include "database/entities/ranch_person.h"

#include "database/storage/name_text.h"
#include "database/entities/person_fields.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "framework/strings.h"


namespace {

// Keeps the people of the ranches in two packed layouts, a 44-byte detailed record and a 40-byte
// light one, and reaches both by person id through P. Names, skills, policy, sex and portrait
// exist in both layouts; experience, aptitude flags and bond only in the detailed one. Experience
// feeds the skills, since AddExp turns a full hundred into a skill point. Free light slots are
// filled by copying a template person and giving the copy a built-in name and portrait. L reaches
// the light table by index for that copying and for the functions at the end.
const SplitTable& P = g_RanchPersons;
const TableModule& L = g_RanchPersonTable2;

// Returned by the two searches when no slot is free, and the upper bound of the light ids.
constexpr uint32_t kNone = kRanchPersonCount;
// Serves both as the threshold for a skill point and as the largest value an experience field may
// hold.
constexpr uint32_t kExpFull = 100;
constexpr uint32_t kSkillCap = 10;
constexpr uint32_t kBondCap = 100;

// Detailed record, 44 bytes. Experience n and aptitude n belong to skills 1, 3, 2, 4.
constexpr Field kExp[4] = {BitsOf32(0, 0, 7, 100), BitsOf32(0, 7, 7, 100), BitsOf32(0, 14, 7, 100),
                           BitsOf32(0, 21, 7, 100)};
// Skill 1 takes the top four bits of the first word, above the four experiences. Skills 2 to 4
// start the second word.
constexpr Field kSkill[4] = {BitsOf32(0, 28, 4, 10), BitsOf32(4, 0, 4, 10), BitsOf32(4, 4, 4, 10),
                             BitsOf32(4, 8, 4, 10)};
constexpr Field kPolicy = BitsOf32(4, 12, 2);
constexpr Field kAptitude[4] = {BitsOf32(4, 14, 1), BitsOf32(4, 15, 1), BitsOf32(4, 16, 1),
                                BitsOf32(4, 17, 1)};
constexpr Field kFemale = BitsOf32(4, 18, 1);
// 1023 sets all ten bits and is also the value ClearRanchPerson writes, so a cleared portrait
// differs from portrait 0.
constexpr Field kPortrait = BitsOf32(4, 19, 10, 1023, 1023);
// The last byte of the 44-byte record, directly behind the reading field at 26-42.
constexpr Field kBond = PlainU8(43);

// Light record, 40 bytes.
constexpr Field kSkill2[4] = {BitsOf32(0, 0, 4, 10), BitsOf32(0, 4, 4, 10), BitsOf32(0, 8, 4, 10),
                              BitsOf32(0, 12, 4, 10)};
// The light record keeps all its numbers in one word: skills in bits 0-15, then policy, sex and
// portrait. The texts start at offset 4.
constexpr Field kPolicy2 = BitsOf32(0, 16, 2);
constexpr Field kFemale2 = BitsOf32(0, 18, 1);
constexpr Field kPortrait2 = BitsOf32(0, 19, 10, 1023, 1023);

// The three texts follow each other without gaps. In the detailed record the family name is at
// 8-16, the given name at 17-25 and the reading at 26-42; in the light one they are at 4-12, 13-21
// and 22-38.
constexpr SplitOffsets kFamilyAt{8, 4};
constexpr SplitOffsets kGivenAt{17, 13};
constexpr SplitOffsets kReadingAt{26, 22};
constexpr uint32_t kNameBytes = 8;
// One reading field holds 17 bytes, while the text it is made from may have up to 32, because
// StoreKanaReading stores codes and not the text itself.
constexpr uint32_t kReadingField = 17;
constexpr uint32_t kReadingTextBytes = 32;

// Skill number (1-4) raised by experience n (1-4), and the aptitude flags A-D by index.
constexpr uint32_t kSkillOfExp[4] = {1, 3, 2, 4};
// B and C are swapped on purpose: the flags are stored in the order of the experiences, whose
// second entry belongs to skill 3. With this mapping flags A to D line up with skills 1 to 4.
constexpr uint32_t kFlagA = 0, kFlagC = 1, kFlagB = 2, kFlagD = 3;

// Invented persons for the versus owners' ranches: ordinary family and given names with their
// readings in katakana.
const BuiltInRanchPerson kBuiltInPersons[8] = {
    {"沢渡", "耕平", "サワタリコウヘイ"},
    {"梶浦", "辰雄", "カジウラタツオ"},
    {"宮越", "正吾", "ミヤコシショウゴ"},
    {"葛城", "勇次", "カツラギユウジ"},
    {"真柴", "源蔵", "マシバゲンゾウ"},
    {"若槻", "哲郎", "ワカツキテツロウ"},
    {"大角", "孝治", "オオスミコウジ"},
    {"篠宮", "弘道", "シノミヤヒロミチ"},
};

bool IsDetailed(uint32_t id) { return P.Which(id) == SplitTable::Part::Detailed; }

// Skill numbers start at 1 and are not checked, so n must be 1 to 4; a 0 would wrap and index far
// outside the arrays.
uint32_t GetSkill(uint32_t id, uint32_t n) { return P.Get(id, kSkill[n - 1], &kSkill2[n - 1]); }
void SetSkill(uint32_t id, uint32_t n, uint32_t v) { P.Set(id, kSkill[n - 1], &kSkill2[n - 1], v); }

// Takes the number of an experience, not of a skill: experience 2 belongs to skill 3. The light
// layout has no experience, hence the null.
uint32_t GetExp(uint32_t id, uint32_t n) { return P.Get(id, kExp[n - 1], nullptr); }
void SetExp(uint32_t id, uint32_t n, uint32_t v) { P.Set(id, kExp[n - 1], nullptr, v); }

// Experience past 100 turns into one skill point; the rest is kept only while it still fits the
// field (a very large amount raises the skill once and leaves the experience as it was).
uint32_t AddExp(uint32_t id, uint32_t n, uint32_t amount) {
    // Must come before the skill step: light persons do have skills, and without this test a large
    // amount would raise one although no experience is kept.
    if (!IsDetailed(id)) return 0;
    // Added in 64 bits so that a huge amount cannot wrap around and look like a small sum.
    uint64_t sum = static_cast<uint64_t>(amount) + GetExp(id, n);
    // Exactly 100 already counts as full. 60 plus 30 is simply stored as 90.
    if (sum < kExpFull) {
        SetExp(id, n, static_cast<uint32_t>(sum));
    } else {
        uint32_t skill = kSkillOfExp[n - 1];
        // A skill at 10 stays there, yet the hundred is still taken from the experience.
        SetSkill(id, skill, AddWithCap(GetSkill(id, skill), 1, kSkillCap));
        uint64_t rest = sum - kExpFull;
        // 80 plus 50 makes 130: one skill point, and 30 is kept. A sum of 200 leaves 100 in the
        // field, which turns into the next point only at the following call. A sum of 250 would
        // leave 150, so nothing is stored.
        if (rest <= kExpFull) SetExp(id, n, static_cast<uint32_t>(rest));
    }
    // Read back from the record, so the caller gets what was really stored and not the sum.
    return GetExp(id, n);
}

}  // namespace

// ---- Id categories ------------------------------------------------------------------------------

int IsRanchPersonDetailed(uint32_t id) { return (id & 0xFFFF) < kRanchPersonDetailedCount; }
// Like the other category tests, this looks only at the low 16 bits of the id.
int IsRanchPersonLight(uint32_t id) {
    return (id & 0xFFFF) >= kRanchPersonDetailedCount && (id & 0xFFFF) < kNone;
}
// Eight slots, one for each entry of kBuiltInPersons; CreateRanchPersonFromTemplate uses the
// distance from 78 as the entry number.
int IsRanchPersonCreatedSlot(uint32_t id) { return (id & 0xFFFF) >= 78 && (id & 0xFFFF) <= 85; }
int IsRanchPersonTemplate(uint32_t id) { return (id & 0xFFFF) >= 86 && (id & 0xFFFF) <= 93; }
// An id that is not light gives kRanchPerson2Count, which lies past the regular indexes.
uint32_t ToRanchPerson2Index(uint32_t id) {
    return IsRanchPersonLight(id) ? P.LightIndex(id) : kRanchPerson2Count;
}

// ---- Names ----------------------------------------------------------------------------------------

const char* GetRanchPersonFamilyName(uint32_t id) { return GetSplitText(P, id, kFamilyAt, false); }
void SetRanchPersonFamilyName(uint32_t id, const char* text) {
    SetSplitText(P, id, kFamilyAt, kNameBytes, text);
}
// Only the family name decides. A person with just a given name counts as free and may be
// overwritten.
int IsRanchPersonSlotFree(uint32_t id) { return GetRanchPersonFamilyName(id)[0] == 0; }
const char* GetRanchPersonGivenName(uint32_t id) { return GetSplitText(P, id, kGivenAt, false); }
void SetRanchPersonGivenName(uint32_t id, const char* text) {
    SetSplitText(P, id, kGivenAt, kNameBytes, text);
}
const char* GetRanchPersonReadingCode(uint32_t id) { return GetSplitText(P, id, kReadingAt, false); }

void SetRanchPersonReadingCode(uint32_t id, const char* code) {
    uint8_t* field = SplitFieldAddress(P, id, kReadingAt, true);
    // The address can be null, in which case the code is dropped.
    if (field) StoreKanaCode(field, kReadingField, code);
}

// Converts the text to codes before storing; use SetRanchPersonReadingCode for a reading that is
// already coded.
void SetRanchPersonReading(uint32_t id, const char* text) {
    uint8_t* field = SplitFieldAddress(P, id, kReadingAt, true);
    if (field) StoreKanaReading(field, kReadingField, text, kReadingTextBytes);
}

// Turns the stored codes back into text, whereas GetRanchPersonReadingCode hands out the field as
// it is stored.
const char* GetRanchPersonReading(uint32_t id) {
    return DecodeKanaField(SplitFieldAddress(P, id, kReadingAt, false), kReadingField);
}

const char* GetRanchPersonFullName(uint32_t id) {
    return JoinPersonName(GetRanchPersonFamilyName(id), GetRanchPersonGivenName(id));
}

// ---- Fields ----------------------------------------------------------------------------------------

uint32_t GetRanchPersonSkill1(uint32_t id) { return GetSkill(id, 1); }
uint32_t GetRanchPersonSkill2(uint32_t id) { return GetSkill(id, 2); }
uint32_t GetRanchPersonSkill3(uint32_t id) { return GetSkill(id, 3); }
uint32_t GetRanchPersonSkill4(uint32_t id) { return GetSkill(id, 4); }
void SetRanchPersonSkill1(uint32_t id, uint32_t v) { SetSkill(id, 1, v); }
void SetRanchPersonSkill2(uint32_t id, uint32_t v) { SetSkill(id, 2, v); }
void SetRanchPersonSkill3(uint32_t id, uint32_t v) { SetSkill(id, 3, v); }
void SetRanchPersonSkill4(uint32_t id, uint32_t v) { SetSkill(id, 4, v); }
// The rank is worked out from the skill at each call and is not stored, so it follows every change
// of the skill.
uint32_t GetRanchPersonSkill1Rank(uint32_t id) { return RankOfGrade(GetSkill(id, 1)); }
uint32_t GetRanchPersonSkill2Rank(uint32_t id) { return RankOfGrade(GetSkill(id, 2)); }
uint32_t GetRanchPersonSkill3Rank(uint32_t id) { return RankOfGrade(GetSkill(id, 3)); }
uint32_t GetRanchPersonSkill4Rank(uint32_t id) { return RankOfGrade(GetSkill(id, 4)); }
// Policy, sex and portrait have a field in both layouts, so these accessors work for detailed and
// light persons alike.
uint32_t GetRanchPersonPolicy(uint32_t id) { return P.Get(id, kPolicy, &kPolicy2); }
void SetRanchPersonPolicy(uint32_t id, uint32_t policy) { P.Set(id, kPolicy, &kPolicy2, policy); }
int IsRanchPersonFemale(uint32_t id) { return static_cast<int>(P.Get(id, kFemale, &kFemale2)); }
void SetRanchPersonFemale(uint32_t id, uint32_t on) { P.Set(id, kFemale, &kFemale2, on); }
uint32_t GetRanchPersonPortrait(uint32_t id) { return P.Get(id, kPortrait, &kPortrait2); }
void SetRanchPersonPortrait(uint32_t id, uint32_t portrait) { P.Set(id, kPortrait, &kPortrait2, portrait); }

uint32_t GetRanchPersonExp1(uint32_t id) { return GetExp(id, 1); }
uint32_t GetRanchPersonExp2(uint32_t id) { return GetExp(id, 2); }
uint32_t GetRanchPersonExp3(uint32_t id) { return GetExp(id, 3); }
uint32_t GetRanchPersonExp4(uint32_t id) { return GetExp(id, 4); }
void SetRanchPersonExp1(uint32_t id, uint32_t v) { SetExp(id, 1, v); }
void SetRanchPersonExp2(uint32_t id, uint32_t v) { SetExp(id, 2, v); }
void SetRanchPersonExp3(uint32_t id, uint32_t v) { SetExp(id, 3, v); }
void SetRanchPersonExp4(uint32_t id, uint32_t v) { SetExp(id, 4, v); }
uint32_t AddRanchPersonExp1(uint32_t id, uint32_t amount) { return AddExp(id, 1, amount); }
// Despite the matching number, a full experience 2 raises skill 3, and experience 3 raises skill
// 2.
uint32_t AddRanchPersonExp2(uint32_t id, uint32_t amount) { return AddExp(id, 2, amount); }
uint32_t AddRanchPersonExp3(uint32_t id, uint32_t amount) { return AddExp(id, 3, amount); }
uint32_t AddRanchPersonExp4(uint32_t id, uint32_t amount) { return AddExp(id, 4, amount); }

// The flags exist only in the detailed record, so no light field is passed for any of the four.
int GetRanchPersonFlagA(uint32_t id) { return static_cast<int>(P.Get(id, kAptitude[kFlagA], nullptr)); }
int GetRanchPersonFlagB(uint32_t id) { return static_cast<int>(P.Get(id, kAptitude[kFlagB], nullptr)); }
int GetRanchPersonFlagC(uint32_t id) { return static_cast<int>(P.Get(id, kAptitude[kFlagC], nullptr)); }
int GetRanchPersonFlagD(uint32_t id) { return static_cast<int>(P.Get(id, kAptitude[kFlagD], nullptr)); }
void SetRanchPersonFlagA(uint32_t id, uint32_t on) { P.Set(id, kAptitude[kFlagA], nullptr, on); }
void SetRanchPersonFlagB(uint32_t id, uint32_t on) { P.Set(id, kAptitude[kFlagB], nullptr, on); }
void SetRanchPersonFlagC(uint32_t id, uint32_t on) { P.Set(id, kAptitude[kFlagC], nullptr, on); }
void SetRanchPersonFlagD(uint32_t id, uint32_t on) { P.Set(id, kAptitude[kFlagD], nullptr, on); }

uint32_t GetRanchPersonBond(uint32_t id) { return P.Get(id, kBond, nullptr); }
void SetRanchPersonBond(uint32_t id, uint32_t value) { P.Set(id, kBond, nullptr, value); }
// The byte could hold 255; the cap of 100 is passed in with the amount.
uint32_t AddRanchPersonBond(uint32_t id, uint32_t amount) { return P.Add(id, kBond, nullptr, amount, kBondCap); }

// ---- Whole persons ----------------------------------------------------------------------------------

void ClearRanchPerson(uint32_t id) {
    // FillBytes below receives the addresses untested, so a bad id must not get that far.
    if (P.Which(id) == SplitTable::Part::Bad) return;
    // Emptying the family name is what makes the slot free for the two searches.
    FillBytes(SplitFieldAddress(P, id, kFamilyAt, true), kNameBytes + 1, 0);
    FillBytes(SplitFieldAddress(P, id, kGivenAt, true), kNameBytes + 1, 0);
    FillBytes(SplitFieldAddress(P, id, kReadingAt, true), kReadingField, 0);
    for (uint32_t n = 1; n <= 4; ++n) SetSkill(id, n, 0);
    SetRanchPersonPolicy(id, 0);
    SetRanchPersonFemale(id, 0);
    SetRanchPersonPortrait(id, 1023);
    // A light person is done here; experience, flags and bond have no place in its record.
    if (!IsDetailed(id)) return;
    for (uint32_t n = 1; n <= 4; ++n) SetExp(id, n, 0);
    SetRanchPersonFlagA(id, 0);
    SetRanchPersonFlagB(id, 0);
    SetRanchPersonFlagC(id, 0);
    SetRanchPersonFlagD(id, 0);
    SetRanchPersonBond(id, 0);
}

uint32_t FindFreeCreatedRanchPerson() {
    // Takes the lowest free id. The bounds must stay the same as in IsRanchPersonCreatedSlot, or
    // the id found would be refused at creation.
    for (uint32_t id = 78; id <= 85; ++id) {
        if (IsRanchPersonSlotFree(id)) return id;
    }
    return kNone;
}

uint32_t FindFreeTemplateRanchPerson() {
    // The template range, to be kept equal to IsRanchPersonTemplate.
    for (uint32_t id = 86; id <= 93; ++id) {
        if (IsRanchPersonSlotFree(id)) return id;
    }
    return kNone;
}

void CreateRanchPersonFromTemplate(uint32_t slot, uint32_t templateId) {
    if (!IsRanchPersonCreatedSlot(slot) || !IsRanchPersonTemplate(templateId)) return;
    // The test above ignores the upper 16 bits, but the subtractions below do not, so they have to
    // be removed first.
    uint32_t s = slot & 0xFFFF;
    uint32_t index = P.LightIndex(s);
    // Skills and policy stay those of the template. The portrait, names, reading and sex are set
    // afterwards, since the copy would overwrite them.
    CopyBytes(L.Record(P.LightIndex(templateId)), L.Record(index), kRanchPerson2RecordBytes);
    // Slots 78 to 85 get portraits 38 to 45, one for each slot.
    SetRanchPerson2Portrait(index, s - 40);
    // Slot 80 takes entry 2. The slot test at the top keeps the index within 0-7.
    const BuiltInRanchPerson& person = kBuiltInPersons[s - 78];
    SetRanchPerson2Names(index, person.family, person.given);
    SetRanchPerson2Reading(index, person.reading);
    SetRanchPerson2Female(index, 0);
}

void CopyRanchPerson2Out(uint32_t index, uint8_t* buffer) {
    if (buffer) CopyBytes(L.Record(index), buffer, kRanchPerson2RecordBytes);
}

// Copies the raw record in first and then brings it into range in place, leaving the caller's
// buffer as it was.
void CopyRanchPerson2In(uint32_t index, const uint8_t* buffer) {
    if (buffer == nullptr) return;
    uint8_t* record = L.Record(index);
    CopyBytes(buffer, record, kRanchPerson2RecordBytes);
    // Four bits can hold 11 to 15, which become 0 here. The portrait may use all values of its ten
    // bits, so it needs no such step.
    for (const Field& f : kSkill2) SanitizeField(record, f, 0);
    // The length counts the end byte too, so the whole 9-byte field is covered.
    SanitizeTextField(record + kFamilyAt.light, kNameBytes + 1);
    SanitizeTextField(record + kGivenAt.light, kNameBytes + 1);
    SanitizeKanaField(record + kReadingAt.light, kReadingField);
}

// A number past 7 falls back to the first entry, so the returned reference always points to a real
// person.
const BuiltInRanchPerson& GetBuiltInRanchPerson(uint32_t i) { return kBuiltInPersons[i < 8 ? i : 0]; }

// ---- Light records by light index ---------------------------------------------------------------

const char* GetRanchPerson2FamilyName(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kFamilyAt.light);
}
const char* GetRanchPerson2GivenName(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kGivenAt.light);
}

void SetRanchPerson2Names(uint32_t index, const char* family, const char* given) {
    // With either name missing neither is written, so a person never ends up with a new family
    // name and an old given name.
    if (family == nullptr || given == nullptr) return;
    SetClampedText(L, index, kFamilyAt.light, kNameBytes, family);
    SetClampedText(L, index, kGivenAt.light, kNameBytes, given);
}

const char* GetRanchPerson2ReadingCode(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kReadingAt.light);
}
// Works on a light index and, unlike the setter by id, takes its address straight from L.
void SetRanchPerson2Reading(uint32_t index, const char* text) {
    StoreKanaReading(L.Record(index) + kReadingAt.light, kReadingField, text, kReadingTextBytes);
}
uint32_t GetRanchPerson2Portrait(uint32_t index) { return GetClamped(L, index, kPortrait2); }
void SetRanchPerson2Portrait(uint32_t index, uint32_t v) { SetClamped(L, index, kPortrait2, v); }
int IsRanchPerson2Female(uint32_t index) { return static_cast<int>(GetClamped(L, index, kFemale2)); }
void SetRanchPerson2Female(uint32_t index, uint32_t on) { SetClamped(L, index, kFemale2, on); }
