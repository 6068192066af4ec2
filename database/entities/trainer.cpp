// The trainer tables' accessors: detailed trainers 0-99, light trainers 100-221.
#include "database/entities/trainer.h"

#include "database/storage/name_text.h"
#include "database/entities/person_fields.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"


namespace {

// Gives access to the fields of trainer records kept in two layouts, a longer one for detailed
// trainers and a shorter one for light trainers. Each field has a descriptor per layout, and calls
// by trainer id hand both to the split table T, which picks the one that fits the id; a null light
// descriptor marks a field that only detailed trainers have. Derived values such as the win rate,
// grades and joined names are built on those basic accessors. The last section skips the id split
// and addresses the light table by its own index through L.
const SplitTable& T = g_Trainers;

// 222 is one past the last light id, so "below kNone" is the test for an id that belongs to a
// trainer.
constexpr uint32_t kNone = kTrainerCount;
// Serves as both the limit and the fallback of the three jockey fields; their 9 bits hold up to
// 511, so 400 fits.
constexpr uint32_t kJockeyNone = 400;
constexpr uint32_t kEarningsCap = 9999999;
constexpr uint32_t kFinishCap = 999;
constexpr uint32_t kRegardCap = 100;
// Only SubTrainerRating applies this floor; SetTrainerRating can still store 0 or 1.
constexpr uint32_t kRegardFloor = 2;
constexpr uint32_t kSpecialAbility = 8;

// Detailed record, 76 bytes.
constexpr Field kJockey = BitsOf32(0, 0, 9, kJockeyNone, kJockeyNone);
// Together with kJockey these fill bits 0-26 of the first word in three runs of 9, and the
// speciality starts at bit 27. Widening one of them would shift all that follow.
constexpr Field kJockeyB[2] = {BitsOf32(0, 9, 9, kJockeyNone, kJockeyNone),
                               BitsOf32(0, 18, 9, kJockeyNone, kJockeyNone)};
constexpr Field kSpeciality = BitsOf32(0, 27, 3, 6);
constexpr Field kFemale = BitsOf32(0, 30, 1);
constexpr Field kInitial = BitsOf32(0, 31, 1);
// The word at offset 4 is full: 7 bits of regard, 5 of location and five abilities of 4 bits make
// 32.
constexpr Field kRegard = BitsOf32(4, 0, 7, kRegardCap);
constexpr Field kLocation = BitsOf32(4, 7, 5, 21);
constexpr Field kJudgement = BitsOf32(4, 12, 4, 10);
constexpr Field kJudgement2 = BitsOf32(4, 16, 4, 10);
constexpr Field kConditioning = BitsOf32(4, 20, 4, 10);
constexpr Field kConditioning2 = BitsOf32(4, 24, 4, 10);
constexpr Field kSkillE = BitsOf32(4, 28, 4, 10);
constexpr Field kPolicy = BitsOf32(8, 0, 2);
// The detailed record sets aside 14 bits, but the limit stays 1023, the largest number the 10 bits
// of the light record can hold, so one range serves both layouts.
constexpr Field kFace = BitsOf32(8, 2, 14, 1023, 1023);
constexpr Field kEarnings = PlainU32(12, kEarningsCap);
// First of four 16-bit counters in bytes 16-23. Last year's four follow in bytes 24-31, and the
// family name starts right after them at 32.
constexpr Field kFinishes = PlainU16(16, kFinishCap);
constexpr Field kFinishesLast = PlainU16(24, kFinishCap);
// First of five single bytes, 68-72, reached by plain addressing and not through the split table.
constexpr Field kRankHistory = PlainU8(68);

// Light record, 60 bytes.
constexpr Field kLocation2 = BitsOf32(0, 0, 5, 21);
constexpr Field kFemale2 = BitsOf32(0, 5, 1);
constexpr Field kInitial2 = BitsOf32(0, 6, 1);
constexpr Field kPolicy2 = BitsOf32(0, 7, 2);
constexpr Field kFace2 = BitsOf32(0, 9, 10, 1023, 1023);
constexpr Field kEarnings2 = PlainU32(4, kEarningsCap);
constexpr Field kFinishes2 = PlainU16(8, kFinishCap);
constexpr Field kFinishesLast2 = PlainU16(16, kFinishCap);

// Offsets come in pairs, detailed record first and light record second. The two names are 9 bytes
// apart in both layouts, which leaves one byte beyond the 8 of text.
constexpr SplitOffsets kFamilyAt{32, 24};
constexpr SplitOffsets kGivenAt{41, 33};
constexpr SplitOffsets kReadingAt{50, 42};
constexpr uint32_t kNameBytes = 8;
// The 17 bytes run from 50 to 66 in the detailed record, just short of the ranking history at 68,
// and from 42 to 58 in the light one, inside its 60 bytes.
constexpr uint32_t kReadingField = 17;
constexpr uint32_t kReadingTextBytes = 32;

// The special trainers 200-205 read 8 in every ability; other light trainers have none.
uint32_t GetAbility(uint32_t id, const Field& f) {
    // Only the low 16 bits choose the trainer, so 0x100C8 is treated as 200.
    uint32_t plain = id & 0xFFFF;
    if (plain >= 200 && plain <= 205) return kSpecialAbility;
    return T.Get(id, f, nullptr);
}

// Moves both descriptors to the same element before the split table chooses between them, so
// callers need not know which layout an id uses.
uint32_t GetArray(uint32_t id, uint32_t index, const Field& d, const Field& l) {
    // Without this check element 4 of this year's counters would run into last year's first one:
    // 16 + 4 * 2 = 24.
    if (index >= 4) return 0;
    Field de = FieldElement(d, index);
    Field le = FieldElement(l, index);
    return T.Get(id, de, &le);
}

void SetArray(uint32_t id, uint32_t index, const Field& d, const Field& l, uint32_t value) {
    // An index past 3 is dropped silently; element 4 of last year's counters would start at byte
    // 32, where the detailed family name begins.
    if (index >= 4) return;
    Field de = FieldElement(d, index);
    Field le = FieldElement(l, index);
    T.Set(id, de, &le, value);
}

}  // namespace

// ---- Id categories ------------------------------------------------------------------------------

int IsTrainerDetailed(uint32_t id) { return (id & 0xFFFF) < 100; }
// Spans both layouts, the detailed ids and the light ids below 200, so it says nothing about which
// fields a trainer has.
int IsOrdinaryTrainer(uint32_t id) { return (id & 0xFFFF) < 200; }
int IsTrainerRangeB(uint32_t id) { return (id & 0xFFFF) >= 100 && (id & 0xFFFF) < 200; }
int IsTrainerLight(uint32_t id) { return (id & 0xFFFF) >= 100 && (id & 0xFFFF) < kNone; }
int IsSpecialTrainerA(uint32_t id) { return (id & 0xFFFF) >= 200 && (id & 0xFFFF) <= 202; }
int IsSpecialTrainerB(uint32_t id) { return (id & 0xFFFF) >= 203 && (id & 0xFFFF) <= 205; }
// Trainer 100 becomes 0 and 221 becomes 121. Any other id, detailed ones included, gives 122, the
// spare record, so the result can be used as an index without a further check.
uint32_t ToTrainer2Index(uint32_t id) { return IsTrainerLight(id) ? (id & 0xFFFF) - 100 : kTrainer2Count; }

// ---- Names ----------------------------------------------------------------------------------------

const char* GetTrainerFamilyName(uint32_t id) { return GetSplitText(T, id, kFamilyAt, false); }
void SetTrainerFamilyName(uint32_t id, const char* text) { SetSplitText(T, id, kFamilyAt, kNameBytes, text); }
// Only the first byte of the family name decides; a slot with a given name but no family name
// still counts as empty.
int IsTrainerSlotEmpty(uint32_t id) { return GetTrainerFamilyName(id)[0] == 0; }
const char* GetTrainerGivenName(uint32_t id) { return GetSplitText(T, id, kGivenAt, false); }
void SetTrainerGivenName(uint32_t id, const char* text) { SetSplitText(T, id, kGivenAt, kNameBytes, text); }
const char* GetTrainerReadingCode(uint32_t id) { return GetSplitText(T, id, kReadingAt, false); }

// Stores a reading that is already in code form; SetTrainerReading is the one that takes text. A
// null address means there is no field to write, and the call then does nothing.
void SetTrainerReadingCode(uint32_t id, const char* code) {
    uint8_t* field = SplitFieldAddress(T, id, kReadingAt, true);
    if (field) StoreKanaCode(field, kReadingField, code);
}

// Fills the same 17-byte field as SetTrainerReadingCode, so whichever of the two runs last wins.
void SetTrainerReading(uint32_t id, const char* text) {
    uint8_t* field = SplitFieldAddress(T, id, kReadingAt, true);
    if (field) StoreKanaReading(field, kReadingField, text, kReadingTextBytes);
}

// Turns the stored code back into readable text; GetTrainerReadingCode returns the field
// undecoded.
const char* GetTrainerReading(uint32_t id) {
    return DecodeKanaField(SplitFieldAddress(T, id, kReadingAt, false), kReadingField);
}

const char* GetTrainerFullName(uint32_t id) {
    return JoinPersonName(GetTrainerFamilyName(id), GetTrainerGivenName(id));
}

// The initial flag is read from the trainer's own record and passed on, so the short form can
// differ between trainers without the caller choosing.
const char* GetTrainerDisplayName(uint32_t id) {
    return JoinPersonNameShort(GetTrainerFamilyName(id), GetTrainerGivenName(id),
                               static_cast<uint32_t>(HasTrainerShortNameInitial(id)));
}

// ---- Fields ----------------------------------------------------------------------------------------

int HasTrainerShortNameInitial(uint32_t id) { return static_cast<int>(T.Get(id, kInitial, &kInitial2)); }
uint32_t GetTrainerEarnings(uint32_t id) { return T.Get(id, kEarnings, &kEarnings2); }
void SetTrainerEarnings(uint32_t id, uint32_t value) { T.Set(id, kEarnings, &kEarnings2, value); }
// The cap is passed with the amount, so 9999990 plus 50 ends at 9999999.
uint32_t AddTrainerEarnings(uint32_t id, uint32_t amount) {
    return T.Add(id, kEarnings, &kEarnings2, amount, kEarningsCap);
}

uint32_t GetTrainerFinishes(uint32_t id, uint32_t index) { return GetArray(id, index, kFinishes, kFinishes2); }
void SetTrainerFinishes(uint32_t id, uint32_t index, uint32_t value) {
    SetArray(id, index, kFinishes, kFinishes2, value);
}

uint32_t IncTrainerFinishes(uint32_t id, uint32_t index) {
    // Refused before the arithmetic, because a bad index reads as 0 and would otherwise report a
    // new count of 1 for a counter that does not exist.
    if (T.Which(id) == SplitTable::Part::Bad || index >= 4) return 0;
    // A counter at 999 stays there, and the capped value is both stored and returned.
    uint32_t value = AddWithCap(GetTrainerFinishes(id, index), 1, kFinishCap);
    SetTrainerFinishes(id, index, value);
    return value;
}

uint32_t GetTrainerFinishesLastYear(uint32_t id, uint32_t index) {
    return GetArray(id, index, kFinishesLast, kFinishesLast2);
}
void SetTrainerFinishesLastYear(uint32_t id, uint32_t index, uint32_t value) {
    SetArray(id, index, kFinishesLast, kFinishesLast2, value);
}

uint32_t GetTrainerValue14(uint32_t id) { return T.Get(id, kFace, &kFace2); }
uint32_t GetTrainerRating(uint32_t id) { return T.Get(id, kRegard, nullptr); }
void SetTrainerRating(uint32_t id, uint32_t value) { T.Set(id, kRegard, nullptr, value); }
// Stops at 100, so a regard of 95 raised by 10 ends at 100.
uint32_t AddTrainerRating(uint32_t id, uint32_t amount) { return T.Add(id, kRegard, nullptr, amount, kRegardCap); }

uint32_t SubTrainerRating(uint32_t id, uint32_t amount) {
    // Regard exists only in the detailed record, so light and bad ids get 0 and nothing is
    // written.
    if (T.Which(id) != SplitTable::Part::Detailed) return 0;
    uint32_t current = GetTrainerRating(id);
    // A regard of 2 or less stays; anything higher falls by the amount but not below 2.
    if (current <= kRegardFloor) return current;
    // With the floor at 2, 50 less 10 gives 40, while 5 less 10 gives 2 and does not wrap below
    // zero.
    uint32_t value = SubtractWithFloor(current, amount, kRegardFloor);
    SetTrainerRating(id, value);
    return value;
}

int IsTrainerFemale(uint32_t id) { return static_cast<int>(T.Get(id, kFemale, &kFemale2)); }
uint32_t GetTrainerStableLocation(uint32_t id) { return T.Get(id, kLocation, &kLocation2); }
uint32_t GetTrainerValue2(uint32_t id) { return T.Get(id, kPolicy, &kPolicy2); }
uint32_t GetTrainerSpeciality(uint32_t id) { return T.Get(id, kSpeciality, nullptr); }
uint32_t GetTrainerJockey(uint32_t id) { return T.Get(id, kJockey, nullptr); }
void SetTrainerJockey(uint32_t id, uint32_t jockey) { T.Set(id, kJockey, nullptr, jockey); }

uint32_t GetTrainerJockeyB(uint32_t id, uint32_t index) {
    // An index past 1 answers 400, the value for no jockey, because 0 would read as a jockey id.
    if (index >= 2) return kJockeyNone;
    return T.Get(id, kJockeyB[index], nullptr);
}

void SetTrainerJockeyB(uint32_t id, uint32_t index, uint32_t jockey) {
    if (index >= 2) return;
    T.Set(id, kJockeyB[index], nullptr, jockey);
}

// All five ability getters go through GetAbility, so for trainers 200-205 they return the fixed 8
// whatever the setters were given.
uint32_t GetTrainerJudgement(uint32_t id) { return GetAbility(id, kJudgement); }
uint32_t GetTrainerJudgement2(uint32_t id) { return GetAbility(id, kJudgement2); }
uint32_t GetTrainerConditioning(uint32_t id) { return GetAbility(id, kConditioning); }
uint32_t GetTrainerConditioning2(uint32_t id) { return GetAbility(id, kConditioning2); }
uint32_t GetTrainerSkillE(uint32_t id) { return GetAbility(id, kSkillE); }
// Grades are worked out from the ability on each call and not stored, so they follow any change to
// it at once.
uint32_t GetTrainerJudgementGrade(uint32_t id) { return RankOfGrade(GetTrainerJudgement(id)); }
uint32_t GetTrainerJudgement2Grade(uint32_t id) { return RankOfGrade(GetTrainerJudgement2(id)); }
uint32_t GetTrainerSkillEGrade(uint32_t id) { return RankOfGrade(GetTrainerSkillE(id)); }

// The ranking history lives only in the detailed record; light ids reach the spare record, whose
// content means nothing.
uint32_t GetTrainerRankHistory(uint32_t id, uint32_t index) {
    // Index 0-4 maps to bytes 68-72; a larger one would leave the history.
    if ((id & 0xFFFF) >= kNone || index >= 5) return 0;
    return GetTrainerRecord(id)[kRankHistory.offset + index];
}

void SetTrainerRankHistory(uint32_t id, uint32_t index, uint32_t place) {
    // A place above 255 is refused because the cast to a byte would change it: 256 would be stored
    // as 0.
    if ((id & 0xFFFF) >= kNone || index >= 5 || place > 255) return;
    GetTrainerRecord(id)[kRankHistory.offset + index] = static_cast<uint8_t>(place);
}

void ShiftTrainerRankHistory(uint32_t id, uint32_t place) {
    if ((id & 0xFFFF) >= kNone || place > 255) return;
    // PushHistory gets the address of the first of the five bytes, so the history must stay in one
    // unbroken run.
    PushHistory(GetTrainerRecord(id) + kRankHistory.offset, static_cast<uint8_t>(place));
}

void SetTrainerValue14(uint32_t id, uint32_t face) { T.Set(id, kFace, &kFace2, face); }
void SetTrainerFemale(uint32_t id, uint32_t on) { T.Set(id, kFemale, &kFemale2, on); }
void SetTrainerShortNameInitial(uint32_t id, uint32_t on) { T.Set(id, kInitial, &kInitial2, on); }
void SetTrainerStableLocation(uint32_t id, uint32_t location) { T.Set(id, kLocation, &kLocation2, location); }
void SetTrainerValue2(uint32_t id, uint32_t policy) { T.Set(id, kPolicy, &kPolicy2, policy); }
void SetTrainerSpeciality(uint32_t id, uint32_t speciality) { T.Set(id, kSpeciality, nullptr, speciality); }
// Passes no light descriptor, as abilities have no place in the light layout; the same holds for
// the four ability setters below.
void SetTrainerJudgement(uint32_t id, uint32_t value) { T.Set(id, kJudgement, nullptr, value); }
void SetTrainerJudgement2(uint32_t id, uint32_t value) { T.Set(id, kJudgement2, nullptr, value); }
void SetTrainerConditioning(uint32_t id, uint32_t value) { T.Set(id, kConditioning, nullptr, value); }
void SetTrainerConditioning2(uint32_t id, uint32_t value) { T.Set(id, kConditioning2, nullptr, value); }
void SetTrainerSkillE(uint32_t id, uint32_t value) { T.Set(id, kSkillE, nullptr, value); }

// ---- Counters ---------------------------------------------------------------------------------------

void KeepTrainerFinishes(uint32_t id) {
    // Copies this year's four counters over last year's and leaves this year's as they are. It has
    // to run before they are cleared, or last year's would receive zeros.
    for (uint32_t i = 0; i < 4; ++i) SetTrainerFinishesLastYear(id, i, GetTrainerFinishes(id, i));
}

// Adds up the four finish counters, so no separate count of starts has to be kept in step with
// them.
uint32_t GetTrainerStartsThisYear(uint32_t id) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 4; ++i) sum += GetTrainerFinishes(id, i);
    return sum;
}

uint32_t GetTrainerWinRate(uint32_t id) {
    uint32_t starts = GetTrainerStartsThisYear(id);
    // A trainer without starts has a rate of 0; this also keeps the division below from dividing
    // by zero.
    if (starts == 0) return 0;
    // Multiplying first keeps the fraction that whole-number division would lose: 3 wins in 20
    // starts give 3000 / 20 = 150. The rest is cut off, so 2 in 3 give 666.
    return GetTrainerFinishes(id, 0) * 1000 / starts;
}

// ---- Light records by light index ---------------------------------------------------------------

namespace {
// Index 0 here is trainer 100. The functions below take this index and not a trainer id;
// ToTrainer2Index converts.
const TableModule& L = g_TrainerTable2;
}  // namespace

// Returns a pointer into the record itself, so a later change of the name shows through it; the
// given name and reading code below work the same way.
const char* GetTrainer2FamilyName(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kFamilyAt.light);
}
void SetTrainer2FamilyName(uint32_t index, const char* text) {
    SetClampedText(L, index, kFamilyAt.light, kNameBytes, text);
}
const char* GetTrainer2GivenName(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kGivenAt.light);
}
void SetTrainer2GivenName(uint32_t index, const char* text) {
    SetClampedText(L, index, kGivenAt.light, kNameBytes, text);
}
const char* GetTrainer2ReadingCode(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kReadingAt.light);
}
// Needs no null test, unlike the version by trainer id, because an index beyond the table ends at
// the spare record.
void SetTrainer2ReadingCode(uint32_t index, const char* code) {
    StoreKanaCode(L.Record(index) + kReadingAt.light, kReadingField, code);
}
void SetTrainer2Reading(uint32_t index, const char* text) {
    StoreKanaReading(L.Record(index) + kReadingAt.light, kReadingField, text, kReadingTextBytes);
}
uint32_t GetTrainer2StableLocation(uint32_t index) { return GetClamped(L, index, kLocation2); }
void SetTrainer2StableLocation(uint32_t index, uint32_t v) { SetClamped(L, index, kLocation2, v); }
int IsTrainer2Female(uint32_t index) { return static_cast<int>(GetClamped(L, index, kFemale2)); }
void SetTrainer2Female(uint32_t index, uint32_t v) { SetClamped(L, index, kFemale2, v); }
int HasTrainer2ShortNameInitial(uint32_t index) { return static_cast<int>(GetClamped(L, index, kInitial2)); }
void SetTrainer2ShortNameInitial(uint32_t index, uint32_t v) { SetClamped(L, index, kInitial2, v); }
uint32_t GetTrainer2Value2(uint32_t index) { return GetClamped(L, index, kPolicy2); }
void SetTrainer2Value2(uint32_t index, uint32_t v) { SetClamped(L, index, kPolicy2, v); }
uint32_t GetTrainer2Value14(uint32_t index) { return GetClamped(L, index, kFace2); }
void SetTrainer2Value14(uint32_t index, uint32_t v) { SetClamped(L, index, kFace2, v); }
uint32_t GetTrainer2Earnings(uint32_t index) { return GetClamped(L, index, kEarnings2); }
void SetTrainer2Earnings(uint32_t index, uint32_t v) { SetClamped(L, index, kEarnings2, v); }
// Counter i sits at byte 8 + 2 * i, so the last one, i = 3, is at 14, and 4 would already be last
// year's first.
uint32_t GetTrainer2Finishes(uint32_t index, uint32_t i) {
    return i < 4 ? GetClamped(L, index, FieldElement(kFinishes2, i)) : 0;
}
void SetTrainer2Finishes(uint32_t index, uint32_t i, uint32_t v) {
    if (i < 4) SetClamped(L, index, FieldElement(kFinishes2, i), v);
}
uint32_t GetTrainer2FinishesLastYear(uint32_t index, uint32_t i) {
    return i < 4 ? GetClamped(L, index, FieldElement(kFinishesLast2, i)) : 0;
}
void SetTrainer2FinishesLastYear(uint32_t index, uint32_t i, uint32_t v) {
    if (i < 4) SetClamped(L, index, FieldElement(kFinishesLast2, i), v);
}
