// The owner tables' accessors: detailed owners 0-57, light owners 58-237; crown names, the
// acquaintance and reputation adders with their chronicle entries, and the profile copies.
#include "database/entities/owner.h"

#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/storage/name_text.h"
#include "database/entities/other_persons.h"
#include "database/entities/person_fields.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/storage/user_faces.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "framework/strings.h"


namespace {

// Gives one set of accessors over two record layouts and picks the layout from the owner id.
// Getters and setters pass a descriptor for the detailed record and one for the light record, or
// null where the light record has no such field; texts use pairs of offsets in the same way. The
// adders for acquaintance and reputation build on the plain accessors and then check whether a
// chronicle step is due. Clearing and copying whole owners are composed from the same setters, so
// their rules apply there too. Crown names are returned in rotating buffers, whereas most other
// texts are pointers into the records.
const SplitTable& O = g_Owners;
const TableModule& L = g_OwnerTable2;

// One past the highest owner id, so it doubles as the answer for "no owner" in the slot searches.
constexpr uint32_t kNone = kOwnerCount;
// Valid ranch numbers lie below 98, and 98 itself means none; the 7-bit field has room for it.
constexpr uint32_t kRanchNone = 98;
constexpr uint32_t kTrainerNone = 222;
constexpr uint32_t kWordNone = 0xFFFF;
constexpr uint32_t kFaceNone = 1023;
constexpr uint32_t kEarningsCap = 9999999;
constexpr uint32_t kWinsCap = 99999;
constexpr uint32_t kGradedCap = 9999;
constexpr uint32_t kRatingCap = 100;
constexpr uint32_t kRatingFloor = 1;
constexpr uint32_t kReputationCap = 50000;
constexpr uint32_t kBigRaceSlots = 21;
constexpr uint32_t kBigRaceCap = 255;

// Detailed record, 116 bytes.
constexpr Field kGradedWins = BitsOf32(0, 0, 14, kGradedCap);
constexpr Field kRanch = BitsOf32(0, 20, 7, kRanchNone, kRanchNone);
constexpr Field kAffiliation = BitsOf32(0, 27, 5, 21);
// The word at offset 4 is shared by ten fields that fill bits 0 to 28 without a gap; widening one
// means moving all those above it.
constexpr Field kRating = BitsOf32(4, 0, 7, kRatingCap, 100);
constexpr Field kCrownUse[2] = {BitsOf32(4, 7, 2, 3), BitsOf32(4, 9, 2, 3)};
constexpr Field kCrownMode = BitsOf32(4, 11, 2, 2);
constexpr Field kKind = BitsOf32(4, 13, 2, 3);
constexpr Field kFemale = BitsOf32(4, 15, 1);
constexpr Field kFace = BitsOf32(4, 16, 10, kFaceNone, kFaceNone);
constexpr Field kVisited = BitsOf32(4, 26, 1);
constexpr Field kWinMilestone = BitsOf32(4, 27, 1);
constexpr Field kVersusActive = BitsOf32(4, 28, 1);
constexpr Field kEarnings = PlainU32(8, kEarningsCap);
constexpr Field kSnapshot = PlainU32(12, kEarningsCap);
constexpr Field kWins = BitsOf32(16, 0, 17, kWinsCap);
constexpr Field kTopGradeWins = BitsOf32(16, 17, 14, kGradedCap);
constexpr Field kCrownWord[2] = {PlainU16(20, 0xFFFF, kWordNone), PlainU16(22, 0xFFFF, kWordNone)};
constexpr Field kReputation = PlainU16(24, kReputationCap);
constexpr Field kTrainer[2] = {PlainU8(26, kTrainerNone, kTrainerNone), PlainU8(27, kTrainerNone, kTrainerNone)};
constexpr Field kFillByte = PlainU8(28);
// The alias ends at 81, the five history bytes fill 81 to 85 and the 21 win counters 86 to 106.
// The silks word then starts at 108, a multiple of four.
constexpr uint16_t kRankHistory = 81;
constexpr uint16_t kBigRaceWins = 86;
constexpr uint16_t kSilks = 108;

// Light record, 76 bytes.
constexpr Field kRanch2 = BitsOf32(0, 0, 7, kRanchNone, kRanchNone);
// The light layout packs its fields in another order and at other bits than the detailed one, so a
// descriptor of one layout must not be used on a record of the other.
constexpr Field kAffiliation2 = BitsOf32(0, 7, 5, 21);
constexpr Field kCrownUse2[2] = {BitsOf32(0, 12, 2, 3), BitsOf32(0, 14, 2, 3)};
constexpr Field kCrownMode2 = BitsOf32(0, 16, 2, 2);
constexpr Field kFace2 = BitsOf32(0, 18, 10, kFaceNone, kFaceNone);
constexpr Field kFemale2 = BitsOf32(0, 28, 1);
constexpr Field kEarnings2 = PlainU32(4, kEarningsCap);
constexpr Field kCrownWord2[2] = {PlainU16(8, 0xFFFF, kWordNone), PlainU16(10, 0xFFFF, kWordNone)};
constexpr Field kTrainer2[2] = {PlainU8(12, kTrainerNone, kTrainerNone), PlainU8(13, kTrainerNone, kTrainerNone)};
constexpr uint16_t kSilks2 = 68;

// A bit range inside the silks word and the largest value allowed in it. It carries no byte
// offset, because the word lies at a different place in the two layouts.
struct SilksPart {
    uint8_t first;
    uint8_t width;
    uint32_t max;
};
// The index is the part number the silks accessors pass: 0 pattern, 1 sub-pattern, 2 to 5 the four
// colours. Together the parts cover bits 0 to 25.
constexpr SilksPart kSilksParts[6] = {{0, 5, 20}, {5, 5, 19}, {10, 4, 12}, {14, 4, 12}, {18, 4, 12}, {22, 4, 12}};

// Each pair is the offset in the detailed record, then in the light one. The fields follow each
// other with one byte for the terminator: 29 + 9 = 38, 38 + 9 = 47, 47 + 17 = 64 in the detailed
// record, and 14, 23, 32, 49 in the light one.
constexpr SplitOffsets kFamilyAt{29, 14};
constexpr SplitOffsets kGivenAt{38, 23};
constexpr SplitOffsets kReadingAt{47, 32};
constexpr SplitOffsets kAliasAt{64, 49};
constexpr uint32_t kNameBytes = 8;
constexpr uint32_t kAliasBytes = 16;
constexpr uint32_t kReadingField = 17;
constexpr uint32_t kReadingTextBytes = 32;

// Crown-name texts: one ring for the detailed owners, one for the light ones.
constexpr uint32_t kCrownTextBytes = 10;
// Each ring holds eight texts of 10 bytes and a terminator, so a returned crown name is
// overwritten once its ring has come round. Calls for light owners do not use up the buffers of
// the detailed ones.
TextRing<8, kCrownTextBytes + 1> g_CrownRing;
TextRing<8, kCrownTextBytes + 1> g_CrownRing2;

// Chronicle flags of the player's reputation steps.
constexpr uint32_t kReputationSteps[3] = {5000, 10000, 30000};
constexpr uint32_t kReputationFlags[3] = {9, 10, 11};

// Only the low 16 bits of an id count in the comparisons here: 0x10005 is treated as owner 5.
uint32_t Plain(uint32_t id) { return id & 0xFFFF; }
bool IsDetailed(uint32_t id) { return O.Which(id) == SplitTable::Part::Detailed; }
bool IsLight(uint32_t id) { return O.Which(id) == SplitTable::Part::Light; }
bool IsBad(uint32_t id) { return O.Which(id) == SplitTable::Part::Bad; }

// Owners 0-47: neither a stored profile, nor the player, nor the partner club.
bool IsOrdinaryDetailedOwner(uint32_t id) { return Plain(id) < 48; }

// Returns the byte offset of the silks word and hands the record back through the pointer. Any id
// that is not light is taken as detailed, so callers must turn bad ids away first.
uint32_t SilksAddress(uint32_t id, uint8_t** record) {
    if (IsLight(id)) {
        *record = L.Record(O.LightIndex(id));
        return kSilks2;
    }
    *record = GetOwnerRecord(id);
    return kSilks;
}

// The part number is used as an array index without a check, so it must be below 6; the public
// getters pass constants.
uint32_t GetSilksPart(uint32_t id, uint32_t part) {
    if (IsBad(id)) return 0;
    uint8_t* record = nullptr;
    uint16_t at = static_cast<uint16_t>(SilksAddress(id, &record));
    const SilksPart& p = kSilksParts[part];
    return ReadField(record, BitsOf32(at, p.first, p.width, p.max));
}

}  // namespace

// Looks the record up once and reads all six parts from it. A bad id gets the structure as it was
// constructed, with no part filled in.
OwnerSilksParts GetOwnerSilksParts(uint32_t id) {
    OwnerSilksParts parts;
    if (IsBad(id)) return parts;
    uint8_t* record = nullptr;
    const uint16_t at = static_cast<uint16_t>(SilksAddress(id, &record));
    for (uint32_t part = 0; part < 6; ++part) {
        const SilksPart& p = kSilksParts[part];
        parts.values[part] = ReadField(record, BitsOf32(at, p.first, p.width, p.max));
    }
    return parts;
}

namespace {

// Changes one part and needs the same part number as GetSilksPart. Bad ids are dropped before the
// address is taken.
void SetSilksPart(uint32_t id, uint32_t part, uint32_t value) {
    if (IsBad(id)) return;
    uint8_t* record = nullptr;
    uint16_t at = static_cast<uint16_t>(SilksAddress(id, &record));
    const SilksPart& p = kSilksParts[part];
    StoreField(record, BitsOf32(at, p.first, p.width, p.max), value);
}

// The text of one word as a crown name, cut to the crown names' 10 bytes.
const char* CrownWordText(uint32_t word, char* out) {
    // The buffer comes from a ring and may still hold an older name, so it is emptied before the
    // early return for a missing word.
    out[0] = 0;
    if ((word & 0xFFFF) == kWordNone) return out;
    // The pair routine expects two words; a second word of none makes it give the text of the
    // first alone.
    uint16_t pair[2] = {static_cast<uint16_t>(word), static_cast<uint16_t>(kWordNone)};
    char text[128] = {};
    GetNamePairText(pair, text, 0, sizeof text);
    // The text is built in a roomy buffer first, since a word may be longer than the 10 bytes a
    // crown name keeps.
    StrCopyN(out, text, kCrownTextBytes);
    return out;
}

// Writes the chronicle entry of the acquaintance step the owner has just reached, if any.
void NoteAcquaintance(uint32_t id, uint32_t value) {
    // Chronicle marks exist for owners 0 to 47 only; ClearOwner uses the same test when it clears
    // them.
    if (!IsOrdinaryDetailedOwner(id)) return;
    void (*entry)(const char*) = nullptr;
    // The lowest step whose mark is missing wins, and at most one entry is written in a call. An
    // owner without marks who goes from 0 to 60 gets the first entry now, although 60 has passed
    // 50 as well. The last step needs exactly 100, which is the cap.
    if (value >= 1 && !IsOwnerChronicleMark1(id)) {
        entry = LogChronicle34036;
    } else if (value >= 50 && !IsOwnerChronicleMark2(id)) {
        entry = LogChronicle34037;
    } else if (value == 100 && !IsOwnerChronicleMark3(id)) {
        entry = LogChronicle34038;
    }
    if (entry == nullptr) return;
    entry(GetOwnerName(id));
    NoteOwnerMilestone(Plain(id));
}

void NoteReputation(uint32_t value) {
    void (*const entries[3])() = {LogChronicle34032, LogChronicle34033, LogChronicle34034};
    // A step must be exceeded, not just reached: 5,000 writes nothing, 5,001 does. One call writes
    // one entry at most, so a jump from 4,000 to 12,000 logs the first step and leaves the second
    // to a later call.
    for (uint32_t i = 0; i < 3; ++i) {
        if (value > kReputationSteps[i] && !IsChronicleFlagSet(kReputationFlags[i])) {
            entries[i]();
            // The flag keeps the step from being logged again when reputation falls and climbs
            // back over the limit.
            SetChronicleFlag(kReputationFlags[i]);
            return;
        }
    }
}

// The owners the weekly visit and the year-end ranking look at: listed, affiliated with 0 or 1,
// and not the player, the partner club or a stored profile.
bool IsVisitableOwner(uint32_t id) {
    return !IsOwnerSlotEmpty(id) && GetOwnerAffiliation(id) <= 1 && !IsPlayerOwner(id) &&
           !IsPartnerOwner(id) && !IsRegisteredOwnerId(id);
}

// A detailed record from another player's file: values back inside their ranges (out-of-range
// values take their clear defaults) and every text ended inside its field.
void SanitizeOwnerRecord(uint32_t id, uint8_t* record) {
    SanitizeField(record, kGradedWins, 0);
    SanitizeField(record, kRanch, kRanchNone);
    SanitizeField(record, kAffiliation, 0);
    SanitizeField(record, kRating, 0);
    // A rating within range would pass the check above, so the player's is forced to 0 as well, in
    // line with SetOwnerRating.
    if (IsPlayerOwner(id)) WriteField(record, kRating, 0);
    // The mode's two bits can hold 3 while its maximum is 2, so it needs the check. Crown use,
    // kind, face and the one-bit flags are left out because every value their bits can hold is in
    // range: two bits reach 3, ten bits reach 1,023.
    SanitizeField(record, kCrownMode, 0);
    SanitizeField(record, kEarnings, 0);
    SanitizeField(record, kSnapshot, 0);
    SanitizeField(record, kWins, 0);
    SanitizeField(record, kTopGradeWins, 0);
    // The descriptor allows all 16-bit values, so a range check would reject nothing; the word is
    // tested as a word id instead.
    for (const Field& f : kCrownWord) {
        if (!IsWordIdOrNone(ReadField(record, f))) WriteField(record, f, kWordNone);
    }
    SanitizeField(record, kReputation, 0);
    for (const Field& f : kTrainer) SanitizeField(record, f, kTrainerNone);
    for (const SilksPart& p : kSilksParts) SanitizeField(record, BitsOf32(kSilks, p.first, p.width, p.max), 0);
    // The lengths include the terminator, one byte more than the longest text a setter stores.
    SanitizeTextField(record + kFamilyAt.detailed, kNameBytes + 1);
    SanitizeTextField(record + kGivenAt.detailed, kNameBytes + 1);
    SanitizeKanaField(record + kReadingAt.detailed, kReadingField);
    SanitizeTextField(record + kAliasAt.detailed, kAliasBytes + 1);
}

}  // namespace

// ---- Id categories ------------------------------------------------------------------------------

int IsOwnerMainId(uint32_t id) { return Plain(id) < kOwnerDetailedCount; }
int IsVersusOwnerId(uint32_t id) { return Plain(id) >= 40 && Plain(id) <= 47; }
int IsPlayerOwner(uint32_t id) { return Plain(id) == kOwnerPlayer; }
int IsPartnerOwner(uint32_t id) { return Plain(id) == kOwnerPartner; }
int IsOwner2Id(uint32_t id) { return Plain(id) >= kOwnerDetailedCount && Plain(id) < kNone; }
int IsOwnerId58(uint32_t id) { return Plain(id) == kOwnerHolding; }
// The three group tests cover consecutive blocks of light ids: 58 to 107, 108 to 147 and 148 to
// 187. Light ids from 188 up belong to none of them.
int IsOwnerGroup58Id(uint32_t id) { return Plain(id) >= 58 && Plain(id) <= 107; }
int IsOwnerIdBelow108(uint32_t id) { return Plain(id) < 108; }
int IsOwnerGroup108Id(uint32_t id) { return Plain(id) >= 108 && Plain(id) <= 147; }
int IsOwnerGroup148Id(uint32_t id) { return Plain(id) >= 148 && Plain(id) <= 187; }
// An id that is not light gives the number of light owners, which is one past the last valid light
// index.
uint32_t ToOwner2Index(uint32_t id) { return IsLight(id) ? O.LightIndex(id) : kOwner2Count; }

// ---- Names ----------------------------------------------------------------------------------------

const char* GetOwnerFamilyName(uint32_t id) { return GetSplitText(O, id, kFamilyAt, false); }
void SetOwnerFamilyName(uint32_t id, const char* text) { SetSplitText(O, id, kFamilyAt, kNameBytes, text); }
const char* GetOwnerGivenName(uint32_t id) { return GetSplitText(O, id, kGivenAt, false); }
void SetOwnerGivenName(uint32_t id, const char* text) { SetSplitText(O, id, kGivenAt, kNameBytes, text); }
const char* GetOwnerReadingCode(uint32_t id) { return GetSplitText(O, id, kReadingAt, false); }

// Takes bytes that are already in kana code, while SetOwnerReading takes text and has it encoded.
// Both skip the write when no field address comes back for the id.
void SetOwnerReadingCode(uint32_t id, const char* code) {
    uint8_t* field = SplitFieldAddress(O, id, kReadingAt, true);
    if (field) StoreKanaCode(field, kReadingField, code);
}

void SetOwnerReading(uint32_t id, const char* text) {
    uint8_t* field = SplitFieldAddress(O, id, kReadingAt, true);
    if (field) StoreKanaReading(field, kReadingField, text, kReadingTextBytes);
}

const char* GetOwnerReading(uint32_t id) {
    return DecodeKanaField(SplitFieldAddress(O, id, kReadingAt, false), kReadingField);
}

const char* GetOwnerAlias(uint32_t id) { return GetSplitText(O, id, kAliasAt, false); }
void SetOwnerAlias(uint32_t id, const char* text) { SetSplitText(O, id, kAliasAt, kAliasBytes, text); }
int HasOwnerAlias(uint32_t id) { return GetOwnerAlias(id)[0] != 0; }

// While the owner-versus mode runs, owners 40-47 go by their participants' names.
const char* GetOwnerName(uint32_t id) {
    // The stored names of these owners are left alone; only the answer changes while the mode is
    // on. The participant is counted from the first versus owner.
    if (g_OwnerVersusMode && IsVersusOwnerId(id)) return GetVersusParticipantName(Plain(id) - kVersusFirstOwner);
    return JoinPersonName(GetOwnerFamilyName(id), GetOwnerGivenName(id));
}

// An alias replaces the whole name for display; GetOwnerName never looks at it.
const char* GetOwnerDisplayName(uint32_t id) { return HasOwnerAlias(id) ? GetOwnerAlias(id) : GetOwnerName(id); }
int HasOwnerFamilyName(uint32_t id) { return GetOwnerFamilyName(id)[0] != 0; }
// The family name alone decides whether a slot is in use. Clearing it frees the slot for the
// searches below, and an owner with just a given name counts as empty.
int IsOwnerSlotEmpty(uint32_t id) { return HasOwnerFamilyName(id) ? 0 : 1; }

// ---- Fields ----------------------------------------------------------------------------------------

uint32_t GetOwnerGradedWins(uint32_t id) { return O.Get(id, kGradedWins, nullptr); }
void SetOwnerGradedWins(uint32_t id, uint32_t value) { O.Set(id, kGradedWins, nullptr, value); }
uint32_t AddOwnerGradedWin(uint32_t id) { return O.Add(id, kGradedWins, nullptr, 1, kGradedCap); }
uint32_t GetOwnerTopGradeWins(uint32_t id) { return O.Get(id, kTopGradeWins, nullptr); }
void SetOwnerTopGradeWins(uint32_t id, uint32_t value) { O.Set(id, kTopGradeWins, nullptr, value); }
uint32_t AddOwnerTopGradeWin(uint32_t id) { return O.Add(id, kTopGradeWins, nullptr, 1, kGradedCap); }
uint32_t GetOwnerRanch(uint32_t id) { return O.Get(id, kRanch, &kRanch2); }
void SetOwnerRanch(uint32_t id, uint32_t ranch) { O.Set(id, kRanch, &kRanch2, ranch); }
int HasOwnerRanch(uint32_t id) { return GetOwnerRanch(id) < kRanchNone; }

uint32_t GetOwnerRanchPerson(uint32_t id) {
    uint32_t ranch = GetOwnerRanch(id);
    // 102 is the answer for an owner without a ranch, so the ranch table is never asked for number
    // 98.
    return ranch < kRanchNone ? GetRanchPerson(ranch) : 102;
}

uint32_t GetOwnerAffiliation(uint32_t id) { return O.Get(id, kAffiliation, &kAffiliation2); }
void SetOwnerAffiliation(uint32_t id, uint32_t location) { O.Set(id, kAffiliation, &kAffiliation2, location); }
uint32_t GetOwnerRating(uint32_t id) { return O.Get(id, kRating, nullptr); }

// The player is not acquainted with himself: his own value stays 0.
void SetOwnerRating(uint32_t id, uint32_t value) {
    // A nonzero value for the player is dropped without notice, while 0 still goes through so that
    // clearing works.
    if (IsPlayerOwner(id) && value != 0) return;
    O.Set(id, kRating, nullptr, value);
}

uint32_t AddOwnerRating(uint32_t id, uint32_t amount) {
    if (!IsDetailed(id)) return 0;
    SetOwnerRating(id, AddWithCap(GetOwnerRating(id), amount, kRatingCap));
    // The value is read back instead of reusing the sum, because the setter may have refused it:
    // adding 5 to the player returns 0. For another owner 95 plus 10 stops at 100, which can bring
    // the last acquaintance step.
    uint32_t value = GetOwnerRating(id);
    NoteAcquaintance(id, value);
    return value;
}

uint32_t ReduceOwnerRating(uint32_t id, uint32_t amount) {
    if (!IsDetailed(id)) return 0;
    // The floor is 1, so 3 less 5 gives 1 and an existing acquaintance does not fall back to 0. No
    // chronicle entry is considered on the way down.
    SetOwnerRating(id, SubtractWithFloor(GetOwnerRating(id), amount, kRatingFloor));
    return GetOwnerRating(id);
}

uint32_t GetOwnerKind(uint32_t id) { return O.Get(id, kKind, nullptr); }
void SetOwnerKind(uint32_t id, uint32_t kind) { O.Set(id, kKind, nullptr, kind); }
int IsOwnerFemale(uint32_t id) { return static_cast<int>(O.Get(id, kFemale, &kFemale2)); }
void SetOwnerFemale(uint32_t id, uint32_t on) { O.Set(id, kFemale, &kFemale2, on); }

// The partner club shows the face of the special person who leads it.
uint32_t GetOwnerFace(uint32_t id) {
    // The stored face of the partner club is ignored here, so SetOwnerFace on that owner does not
    // change what this returns.
    if (IsPartnerOwner(id)) return GetSpecialPersonFace(GetPartnerPersonId());
    return O.Get(id, kFace, &kFace2);
}
void SetOwnerFace(uint32_t id, uint32_t face) { O.Set(id, kFace, &kFace2, face); }

uint32_t GetOwnerEarnings(uint32_t id) { return O.Get(id, kEarnings, &kEarnings2); }
void SetOwnerEarnings(uint32_t id, uint32_t value) { O.Set(id, kEarnings, &kEarnings2, value); }
uint32_t AddOwnerEarnings(uint32_t id, uint32_t amount) {
    return O.Add(id, kEarnings, &kEarnings2, amount, kEarningsCap);
}
uint32_t GetOwnerEarningsSnapshot(uint32_t id) { return O.Get(id, kSnapshot, nullptr); }
void SetOwnerEarningsSnapshot(uint32_t id, uint32_t value) { O.Set(id, kSnapshot, nullptr, value); }
uint32_t GetOwnerWins(uint32_t id) { return O.Get(id, kWins, nullptr); }
void SetOwnerWins(uint32_t id, uint32_t value) { O.Set(id, kWins, nullptr, value); }
uint32_t AddOwnerWin(uint32_t id) { return O.Add(id, kWins, nullptr, 1, kWinsCap); }
uint32_t GetOwnerReputation(uint32_t id) { return O.Get(id, kReputation, nullptr); }
void SetOwnerReputation(uint32_t id, uint32_t value) { O.Set(id, kReputation, nullptr, value); }

uint32_t AddOwnerReputation(uint32_t id, uint32_t amount) {
    if (!IsDetailed(id)) return 0;
    uint32_t value = O.Add(id, kReputation, nullptr, amount, kReputationCap);
    // Only the player's reputation has chronicle steps; other owners just get the capped sum.
    if (IsPlayerOwner(id)) NoteReputation(value);
    return value;
}

uint32_t ReduceOwnerReputation(uint32_t id, uint32_t amount) {
    return O.Reduce(id, kReputation, nullptr, amount, 0);
}

uint32_t AddOwnerReputationChecked(uint32_t id, uint32_t amount) {
    if (!IsDetailed(id)) return 0;
    return AddOwnerReputation(id, amount);
}

uint32_t GetOwnerTrainer(uint32_t id, uint32_t index) {
    // The index selects from arrays of two descriptors, so it is tested before they are touched; a
    // third trainer reads as none.
    if (index >= 2) return kTrainerNone;
    return O.Get(id, kTrainer[index], &kTrainer2[index]);
}

void SetOwnerTrainer(uint32_t id, uint32_t index, uint32_t trainer) {
    if (index >= 2) return;
    O.Set(id, kTrainer[index], &kTrainer2[index], trainer);
}

// A clear and a versus copy both set this byte to 255, not to 0.
void SetOwnerByte28(uint32_t id, uint32_t value) { O.Set(id, kFillByte, nullptr, value); }

// The ranking history, the big-race-win setter, the whole silks word and the visited flag go
// through the detailed record getter: light ids reach the spare record, whose content means
// nothing.
uint32_t GetOwnerRankHistory(uint32_t id, uint32_t index) {
    if (IsBad(id) || index >= 5) return 0;
    return GetOwnerRecord(id)[kRankHistory + index];
}

void SetOwnerRankHistory(uint32_t id, uint32_t index, uint32_t place) {
    // Places over 255 are refused, since the cast to a byte would turn 256 into 0.
    if (IsBad(id) || index >= 5 || place > 255) return;
    GetOwnerRecord(id)[kRankHistory + index] = static_cast<uint8_t>(place);
}

void ClearOwnerRankHistory(uint32_t id) {
    // 255 fills all five entries when the history is emptied, so a reader must expect it besides
    // real places.
    for (uint32_t i = 0; i < 5; ++i) SetOwnerRankHistory(id, i, 255);
}

void PushOwnerRankHistory(uint32_t id, uint32_t place) {
    if (IsBad(id) || place > 255) return;
    PushHistory(GetOwnerRecord(id) + kRankHistory, static_cast<uint8_t>(place));
}

uint32_t GetOwnerBigRaceWins(uint32_t id, uint32_t slot) {
    // Light ids answer 0 here, because the record getter would lead them to the spare record.
    if (!IsDetailed(id) || slot >= kBigRaceSlots) return 0;
    return GetOwnerRecord(id)[kBigRaceWins + slot];
}

void SetOwnerBigRaceWins(uint32_t id, uint32_t slot, uint32_t value) {
    if (IsBad(id) || slot >= kBigRaceSlots || value > kBigRaceCap) return;
    GetOwnerRecord(id)[kBigRaceWins + slot] = static_cast<uint8_t>(value);
}

uint32_t AddOwnerBigRaceWin(uint32_t id, uint32_t slot) {
    if (!IsDetailed(id) || slot >= kBigRaceSlots) return 0;
    // The counter is a single byte; the cap holds it at 255, where a plain increment would wrap to
    // 0.
    uint32_t value = AddWithCap(GetOwnerBigRaceWins(id, slot), 1, kBigRaceCap);
    SetOwnerBigRaceWins(id, slot, value);
    return value;
}

int GetOwnerWeeklyFlag(uint32_t id) {
    if (IsBad(id)) return 0;
    return static_cast<int>(ReadField(GetOwnerRecord(id), kVisited));
}

void SetOwnerWeeklyFlag(uint32_t id, uint32_t on) {
    if (IsBad(id)) return;
    // The field is one bit wide, so any nonzero argument is reduced to 1 before it is written.
    WriteField(GetOwnerRecord(id), kVisited, on != 0 ? 1 : 0);
}

void ClearOwnerWeeklyFlag(uint32_t id) { SetOwnerWeeklyFlag(id, 0); }
int GetOwnerWinMilestone(uint32_t id) { return static_cast<int>(O.Get(id, kWinMilestone, nullptr)); }
void SetOwnerWinMilestone(uint32_t id, uint32_t on) { O.Set(id, kWinMilestone, nullptr, on); }
void ClearOwnerWinMilestone(uint32_t id) { SetOwnerWinMilestone(id, 0); }

int IsVersusOwnerActive(uint32_t id) {
    // The bit exists in every detailed record but counts for ids 40 to 47 only; other ids read 0,
    // and the setter ignores them.
    return IsVersusOwnerId(id) ? static_cast<int>(O.Get(id, kVersusActive, nullptr)) : 0;
}
void SetVersusOwnerActive(uint32_t id, uint32_t on) {
    if (IsVersusOwnerId(id)) O.Set(id, kVersusActive, nullptr, on);
}

// ---- Silks -----------------------------------------------------------------------------------------

uint32_t GetOwnerSilksPattern(uint32_t id) { return GetSilksPart(id, 0); }
void SetOwnerSilksPattern(uint32_t id, uint32_t v) { SetSilksPart(id, 0, v); }
uint32_t GetOwnerSilksSubPattern(uint32_t id) { return GetSilksPart(id, 1); }
void SetOwnerSilksSubPattern(uint32_t id, uint32_t v) { SetSilksPart(id, 1, v); }
uint32_t GetOwnerSilksColour1(uint32_t id) { return GetSilksPart(id, 2); }
void SetOwnerSilksColour1(uint32_t id, uint32_t v) { SetSilksPart(id, 2, v); }
uint32_t GetOwnerSilksColour2(uint32_t id) { return GetSilksPart(id, 3); }
void SetOwnerSilksColour2(uint32_t id, uint32_t v) { SetSilksPart(id, 3, v); }
uint32_t GetOwnerSilksColour3(uint32_t id) { return GetSilksPart(id, 4); }
void SetOwnerSilksColour3(uint32_t id, uint32_t v) { SetSilksPart(id, 4, v); }
uint32_t GetOwnerSilksColour4(uint32_t id) { return GetSilksPart(id, 5); }
void SetOwnerSilksColour4(uint32_t id, uint32_t v) { SetSilksPart(id, 5, v); }

void GetOwnerSilks(uint32_t id, uint32_t* word) {
    // Hands over the word as stored, including bits 26 to 31, which belong to none of the six
    // parts.
    if (word) *word = ReadU32(GetOwnerRecord(id) + kSilks);
}
void SetOwnerSilks(uint32_t id, uint32_t word) { WriteU32(GetOwnerRecord(id) + kSilks, word); }

// ---- Crown names -----------------------------------------------------------------------------------

// A detailed owner's word counts only while its use field says the crown name is used.
uint32_t GetOwnerCrownNameWord(uint32_t id, uint32_t index) {
    if (IsBad(id) || index >= 2) return kWordNone;
    // The light word is returned whatever its use field holds, unlike the detailed one below.
    if (IsLight(id)) return GetClamped(L, O.LightIndex(id), kCrownWord2[index]);
    if (O.Get(id, kCrownUse[index], nullptr) == 0) return kWordNone;
    return O.Get(id, kCrownWord[index], nullptr);
}

void SetOwnerCrownNameWord(uint32_t id, uint32_t index, uint32_t word) {
    if (index >= 2) return;
    // Cutting to 16 bits first lets 0xFFFFFFFF count as none too. The use field is not changed, so
    // for a detailed owner the stored word stays hidden until that field is set.
    uint32_t w = word & 0xFFFF;
    if (w != kWordNone && !IsWordIdOrNone(w)) return;
    O.Set(id, kCrownWord[index], &kCrownWord2[index], w);
}

uint32_t GetOwnerCrownNameUse(uint32_t id, uint32_t index) {
    if (index >= 2) return 0;
    return O.Get(id, kCrownUse[index], &kCrownUse2[index]);
}

void SetOwnerCrownNameUse(uint32_t id, uint32_t index, uint32_t value) {
    if (index >= 2) return;
    O.Set(id, kCrownUse[index], &kCrownUse2[index], value);
}

uint32_t GetOwnerCrownNameMode(uint32_t id) { return O.Get(id, kCrownMode, &kCrownMode2); }
void SetOwnerCrownNameMode(uint32_t id, uint32_t mode) { O.Set(id, kCrownMode, &kCrownMode2, mode); }

const char* GetOwnerCrownName(uint32_t id, uint32_t index) {
    // Registered owners have their names kept as text outside the record, so the crown words are
    // not consulted for them.
    if (IsRegisteredOwnerId(id)) return GetRegisteredOwnerText(Plain(id), index);
    return IsLight(id) ? GetOwnerCrownName2(id, index) : GetOwnerCrownName1(id, index);
}

const char* GetOwnerCrownName1(uint32_t id, uint32_t index) {
    return CrownWordText(GetOwnerCrownNameWord(id, index), g_CrownRing.Next());
}

const char* GetOwnerCrownName2(uint32_t id, uint32_t index) {
    return CrownWordText(GetOwnerCrownNameWord(id, index), g_CrownRing2.Next());
}

uint32_t GetOwnerCrownNameCount(uint32_t id) {
    // The count comes from the use fields, not from the words. A second name without a first does
    // not count: uses 0 and 1 give 0, uses 1 and 0 give 1.
    if (IsBad(id) || GetOwnerCrownNameUse(id, 0) == 0) return 0;
    return GetOwnerCrownNameUse(id, 1) != 0 ? 2 : 1;
}

namespace {
// Writes both words without the word-id check of SetOwnerCrownNameWord and leaves the use fields
// as they are.
void SetCrownWordsDirect(uint32_t owner, uint32_t w0, uint32_t w1) {
    O.Set(owner, kCrownWord[0], nullptr, w0);
    O.Set(owner, kCrownWord[1], nullptr, w1);
}
// The player's crown names are created names 0 and 1, the partner club's 2 and 3.
void SetCrownNameCount(uint32_t owner, uint32_t n, uint32_t firstWord) {
    if (n >= 3) return;
    // For the player, n = 0 stores none twice, n = 1 stores 15000 and none, and n = 2 stores 15000
    // and 15001. The partner club starts at 15002, so the two never share a word.
    SetCrownWordsDirect(owner, n >= 1 ? firstWord : kWordNone, n == 2 ? firstWord + 1 : kWordNone);
}
}  // namespace

void ClearPlayerCrownNames() { SetCrownWordsDirect(kOwnerPlayer, kWordNone, kWordNone); }
void ClearPartnerCrownNames() { SetCrownWordsDirect(kOwnerPartner, kWordNone, kWordNone); }
void SetPlayerCrownNameCount(uint32_t n) { SetCrownNameCount(kOwnerPlayer, n, 15000); }
void SetPartnerCrownNameCount(uint32_t n) { SetCrownNameCount(kOwnerPartner, n, 15002); }

// ---- Chronicle marks ----------------------------------------------------------------------------------

void NoteOwnerMilestone(uint32_t owner) {
    if (!IsChronicleAllocated() || owner >= kChronicleOwnerMarks) return;
    // The name can only be looked up once the detailed table exists; before that the mark is noted
    // with an empty name.
    const char* name = g_OwnerTable.IsAllocated() ? GetOwnerName(owner) : "";
    // This calls the overload with two arguments, which does the recording, and always passes it a
    // text that is not null.
    NoteOwnerMilestone(owner, name != nullptr ? name : "");
}

// ---- Whole owners -----------------------------------------------------------------------------------

uint32_t FindFreeVersusOwnerSlot() {
    // The search runs on past the versus owners into the profile slots 48 to 55, so a caller
    // cannot assume that IsVersusOwnerId holds for the result.
    for (uint32_t id = 40; id <= 55; ++id) {
        if (IsOwnerSlotEmpty(id)) return id;
    }
    return kNone;
}

uint32_t FindFreeRegisteredOwnerSlot() {
    for (uint32_t id = 48; id <= 55; ++id) {
        if (IsOwnerSlotEmpty(id)) return id;
    }
    return kNone;
}

void ClearOwnerNames(uint32_t id) {
    // The fills below write to the field addresses unchecked, so bad ids have to leave here.
    if (IsBad(id)) return;
    FillBytes(SplitFieldAddress(O, id, kFamilyAt, true), kNameBytes + 1, 0);
    FillBytes(SplitFieldAddress(O, id, kGivenAt, true), kNameBytes + 1, 0);
    FillBytes(SplitFieldAddress(O, id, kReadingAt, true), kReadingField, 0);
    FillBytes(SplitFieldAddress(O, id, kAliasAt, true), kAliasBytes + 1, 0);
}

// The silks, the big-race wins, the win milestone and the versus flag survive a clear.
void ClearOwner(uint32_t id) {
    if (IsBad(id)) return;
    // Emptying the family name is also what marks the slot as free.
    ClearOwnerNames(id);
    SetOwnerRanch(id, kRanchNone);
    SetOwnerAffiliation(id, 0);
    SetOwnerEarnings(id, 0);
    SetOwnerTrainer(id, 0, kTrainerNone);
    SetOwnerTrainer(id, 1, kTrainerNone);
    for (uint32_t i = 0; i < 2; ++i) {
        SetOwnerCrownNameUse(id, i, 0);
        SetOwnerCrownNameWord(id, i, kWordNone);
    }
    SetOwnerCrownNameMode(id, 0);
    SetOwnerFemale(id, 0);
    SetOwnerFace(id, kFaceNone);
    // Light owners are finished here. They lack the fields that follow, and the history and weekly
    // flag would be written to the spare record.
    if (!IsDetailed(id)) return;
    SetOwnerGradedWins(id, 0);
    SetOwnerTopGradeWins(id, 0);
    SetOwnerRating(id, 0);
    SetOwnerKind(id, 0);
    SetOwnerWins(id, 0);
    SetOwnerReputation(id, 0);
    SetOwnerByte28(id, 255);
    SetOwnerEarningsSnapshot(id, 0);
    ClearOwnerRankHistory(id);
    ClearOwnerWeeklyFlag(id);
    // Dropping the marks lets the next owner in this slot earn the acquaintance entries afresh.
    if (IsOrdinaryDetailedOwner(id)) ClearOwnerMilestones(Plain(id));
}

void ResetPlayerOwner() {
    ClearOwnerNames(kOwnerPlayer);
    ClearOwner(kOwnerPlayer);
}

void ResetPartnerOwner() {
    ClearOwnerNames(kOwnerPartner);
    ClearOwner(kOwnerPartner);
}

void CopyOwnerRecordOut(uint32_t id, uint8_t* buffer) {
    // Copies the packed record as it is; the buffer must have room for kOwnerRecordBytes.
    if (buffer) CopyBytes(GetOwnerRecord(id), buffer, kOwnerRecordBytes);
}

void CopyOwnerRecordIn(uint32_t id, const uint8_t* buffer) {
    if (buffer == nullptr) return;
    uint8_t* record = GetOwnerRecord(id);
    CopyBytes(buffer, record, kOwnerRecordBytes);
    // The check runs on the copy in the table, after all bytes are in place, and needs the id for
    // the player's rating rule.
    SanitizeOwnerRecord(id, record);
}

void CopyRegisteredOwnerToVersus(uint32_t versusId, uint32_t profileId) {
    if (!IsVersusOwnerId(versusId) || !IsRegisteredOwnerId(profileId)) return;
    // The ids are cut to their low 16 bits once, because the face number is calculated from the
    // versus id below.
    uint32_t v = Plain(versusId);
    uint32_t p = Plain(profileId);
    // The whole record is taken over first and then corrected, so everything not reset below comes
    // from the profile: names, silks, big-race wins, and also the versus flag. A flag set on the
    // versus owner before this call is lost.
    CopyBytes(GetOwnerRecord(p), GetOwnerRecord(v), kOwnerRecordBytes);
    // The profiles' own faces (602-609) move into the versus owners' face slots (594-601).
    uint32_t face = GetOwnerFace(p);
    if (face >= 602 && face <= 609) {
        // Owner 40 gets face 594 and owner 47 gets 601, so each versus owner has a slot of its
        // own; 43 gives 597. A face outside the profiles' range is kept as copied and needs no
        // duplicate.
        DuplicateUserFace(static_cast<int32_t>(face), static_cast<int32_t>(v + 554));
        SetOwnerFace(v, v + 554);
    }
    for (uint32_t i = 0; i < 2; ++i) {
        const char* text = GetOwnerCrownName(p, i);
        // The profile's crown names are read as text, so each one is entered as a created name and
        // the versus owner stores the new word. An empty text stores none in place of the copied
        // word.
        uint32_t word = text[0] != 0 ? AddCreatedName(text) : kWordNone;
        SetOwnerCrownNameWord(v, i, word);
    }
    // From here the career figures start at zero, so the profile's results are not carried into
    // the versus game.
    SetOwnerEarnings(v, 0);
    SetOwnerGradedWins(v, 0);
    SetOwnerTopGradeWins(v, 0);
    SetOwnerRating(v, 0);
    SetOwnerWins(v, 0);
    SetOwnerReputation(v, 0);
    SetOwnerByte28(v, 255);
    SetOwnerEarningsSnapshot(v, 0);
    ClearOwnerRankHistory(v);
    ClearOwnerWeeklyFlag(v);
}

void SetAllOwnersWeeklyFlag(uint32_t on) {
    for (uint32_t id = 0; id < kOwnerDetailedCount; ++id) {
        // Owners that cannot be visited keep their flag unchanged, whichever value is being set.
        if (IsVisitableOwner(id)) SetOwnerWeeklyFlag(id, on);
    }
    // The visit in progress is reset as well, both when the flags are set and when they are
    // cleared.
    SetVisitedOwner(kNone);
    SetOwnerVisitTopic(0);
    SetOwnerVisitStage(0);
}

// ---- Light records by light index ---------------------------------------------------------------

const char* GetOwner2FamilyName(uint32_t index) { return reinterpret_cast<const char*>(L.Record(index) + kFamilyAt.light); }
// These accessors take the index inside the light table, not an owner id; ToOwner2Index converts
// one to the other.
void SetOwner2FamilyName(uint32_t index, const char* text) { SetClampedText(L, index, kFamilyAt.light, kNameBytes, text); }
const char* GetOwner2GivenName(uint32_t index) { return reinterpret_cast<const char*>(L.Record(index) + kGivenAt.light); }
void SetOwner2GivenName(uint32_t index, const char* text) { SetClampedText(L, index, kGivenAt.light, kNameBytes, text); }
const char* GetOwner2ReadingCode(uint32_t index) { return reinterpret_cast<const char*>(L.Record(index) + kReadingAt.light); }
const char* GetOwner2Alias(uint32_t index) { return reinterpret_cast<const char*>(L.Record(index) + kAliasAt.light); }
uint32_t GetOwner2Ranch(uint32_t index) { return GetClamped(L, index, kRanch2); }
void SetOwner2Ranch(uint32_t index, uint32_t v) { SetClamped(L, index, kRanch2, v); }
uint32_t GetOwner2Affiliation(uint32_t index) { return GetClamped(L, index, kAffiliation2); }
void SetOwner2Affiliation(uint32_t index, uint32_t v) { SetClamped(L, index, kAffiliation2, v); }
uint32_t GetOwner2Face(uint32_t index) { return GetClamped(L, index, kFace2); }
void SetOwner2Face(uint32_t index, uint32_t v) { SetClamped(L, index, kFace2, v); }
int IsOwner2Female(uint32_t index) { return static_cast<int>(GetClamped(L, index, kFemale2)); }
void SetOwner2Female(uint32_t index, uint32_t v) { SetClamped(L, index, kFemale2, v); }
uint32_t GetOwner2Earnings(uint32_t index) { return GetClamped(L, index, kEarnings2); }
void SetOwner2Earnings(uint32_t index, uint32_t v) { SetClamped(L, index, kEarnings2, v); }
// The second number picks one of two trainer descriptors, so it is tested before the array is
// read.
uint32_t GetOwner2Trainer(uint32_t index, uint32_t i) { return i < 2 ? GetClamped(L, index, kTrainer2[i]) : kTrainerNone; }
void SetOwner2Trainer(uint32_t index, uint32_t i, uint32_t v) {
    if (i < 2) SetClamped(L, index, kTrainer2[i], v);
}
uint32_t GetOwner2CrownNameWord(uint32_t index, uint32_t i) {
    // As with the light branch of GetOwnerCrownNameWord, the use field plays no part in the
    // answer.
    return i < 2 ? GetClamped(L, index, kCrownWord2[i]) : kWordNone;
}
