// The ranch tables' accessors: detailed ranches 0-47, light ranches 48-97, and the copies of an
// owner's ranch record in and out.
#include "database/entities/ranch.h"

#include "database/storage/display_names.h"
#include "database/storage/name_text.h"
#include "database/entities/owner.h"
#include "database/entities/person_fields.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

// Serves every ranch value through packed fields of two record layouts, so callers pass a ranch id
// and need not know which table holds it. R takes an id and picks the detailed or light record,
// while L is the light table alone, addressed by index for the functions near the end. Accessors
// hand R a detailed field plus the matching light field, or a null where the light layout has no
// such value. Whole-ranch operations build on those accessors. Copies to and from an owner move
// the raw 72 bytes instead, which is why incoming records are range-checked afterwards.
const SplitTable& R = g_Ranches;
const TableModule& L = g_RanchTable2;

// One past the last ranch id, 97. The searches return it for "no ranch", and the id-range tests
// all reject it.
constexpr uint32_t kNone = kRanchCount;
// Person ids run from 0 to 101, so 102 marks a ranch without a person. It fits the 7-bit person
// field, which can hold up to 127.
constexpr uint32_t kPersonNone = 102;
constexpr uint32_t kPrizeCap = 9999999;
constexpr uint32_t kRelationCap = 100;
// Only ReduceRanchRelation uses this floor. ClearRanch and CreateRanchFromTemplate write 0
// directly.
constexpr uint32_t kRelationFloor = 1;

// Detailed record, 72 bytes.
constexpr Field Person = BitsOf32(0, 0, 7, kPersonNone, kPersonNone);
// Seven bits could hold 127, but the limit is 100. The word at offset 0 is packed without gaps:
// person in bits 0-6, relation in 7-13, area in 14-17, then seven two-bit facilities up to bit 31.
constexpr Field Relation = BitsOf32(0, 7, 7, kRelationCap);
constexpr Field Area = BitsOf32(0, 14, 4, 12);
// The only facility that may reach 3; the other nine stop at 2 although they have two bits as
// well.
constexpr Field FacilityA = BitsOf32(0, 18, 2, 3);
constexpr Field FacilityB = BitsOf32(0, 20, 2, 2);
constexpr Field FacilityC = BitsOf32(0, 22, 2, 2);
constexpr Field FacilityD = BitsOf32(0, 24, 2, 2);
constexpr Field FacilityE = BitsOf32(0, 26, 2, 2);
constexpr Field FacilityF = BitsOf32(0, 28, 2, 2);
constexpr Field FacilityG = BitsOf32(0, 30, 2, 2);
constexpr Field FacilityH = BitsOf32(4, 3, 2, 2);
constexpr Field FacilityI = BitsOf32(4, 5, 2, 2);
constexpr Field FacilityJ = BitsOf32(4, 7, 2, 2);
// Facilities in letter order, index 0 for A to 9 for J. GetRanchFacilityByType and ClearRanch
// depend on this order.
constexpr Field kFacility[10] = {FacilityA, FacilityB, FacilityC, FacilityD, FacilityE,
                                 FacilityF, FacilityG, FacilityH, FacilityI, FacilityJ};
constexpr Field Suffix = BitsOf32(4, 0, 3, 4);
constexpr Field Layout = BitsOf32(4, 9, 4, 13);
constexpr Field Prize = PlainU32(8, kPrizeCap);
constexpr Field LastYearPrize = PlainU32(12, kPrizeCap);
constexpr Field Byte16 = PlainU8(16);
// Five one-byte ranks at 43-47, squeezed between the 9-byte reading field (34-42) and the first
// scene slot at 48.
constexpr uint16_t RankHistory = 43;
// Eleven slots of two bytes each fill bytes 48-69 of the 72-byte record.
constexpr uint16_t Slots = 48;
// The slot fields are declared with offset 0 as patterns only. SlotField must give them their real
// place before they are used on a record.
constexpr Field SlotFacility = BitsOf16(0, 0, 4, 12, 13);
constexpr Field SlotLevel = BitsOf16(0, 4, 3, 7, 8);
constexpr Field SlotState = BitsOf16(0, 7, 2, 2, 0);

// Light record, 32 bytes.
constexpr Field Prize2 = PlainU32(0, kPrizeCap);
// Person, area and suffix share the 16 bits at offset 4, taking 7, 4 and 3 bits. The name follows
// directly at offset 6.
constexpr Field Person2 = BitsOf16(4, 0, 7, kPersonNone, kPersonNone);
constexpr Field Area2 = BitsOf16(4, 7, 4, 12);
constexpr Field Suffix2 = BitsOf16(4, 11, 3, 4);

// Offsets in the detailed and the light record, in that order. A name takes 17 bytes with its end
// byte: 17-33 in the detailed record, 6-22 in the light one. The reading starts right behind it in
// both, so lengthening either text would overwrite its neighbour.
constexpr SplitOffsets kNameAt{17, 6};
constexpr SplitOffsets kReadingAt{34, 23};
constexpr uint32_t kNameBytes = 16;
constexpr uint32_t kReadingField = 9;
constexpr uint32_t kReadingTextBytes = 8;

bool IsDetailed(uint32_t id) { return R.Which(id) == SplitTable::Part::Detailed; }
bool IsBad(uint32_t id) { return R.Which(id) == SplitTable::Part::Bad; }

// Copies the pattern and moves it to the wanted slot, leaving the shared constant as it was. Slot
// 3 gives 48 + 3 * 2 = 54. The slot number is not checked here, so callers must keep it below 11.
Field SlotField(const Field& f, uint32_t slot) {
    Field e = f;
    e.offset = static_cast<uint16_t>(Slots + slot * 2);
    return e;
}

uint32_t GetSlot(uint32_t id, uint32_t slot, const Field& f) {
    // A slot past 10 would read beyond the slot area, so the field's own bad default is returned
    // instead.
    if (slot >= kRanchSlots) return f.badDefault;
    return R.Get(id, SlotField(f, slot), nullptr);
}

void SetSlot(uint32_t id, uint32_t slot, const Field& f, uint32_t value) {
    // A write to a slot past 10 is dropped silently.
    if (slot >= kRanchSlots) return;
    R.Set(id, SlotField(f, slot), nullptr, value);
}

// The style only selects the form of the suffix: 0 for the full name, 1 for half width, 2 for
// short, as the three public callers pass it.
const char* FullName(uint32_t id, uint32_t style) {
    return AppendRanchSuffix(GetRanchName(id), GetRanchSuffix(id), style);
}

// A ranch record from another player's file: every field back inside its range (out-of-range
// values take their clear defaults) and both texts ended inside their fields.
void SanitizeRanchRecord(uint8_t* record) {
    // The person falls back to "none" and not to 0, because 0 is a valid person id. A stored 110
    // fits the seven bits but becomes 102.
    SanitizeField(record, Person, kPersonNone);
    SanitizeField(record, Relation, 0);
    SanitizeField(record, Area, 0);
    // Two bits can carry a 3, which is past the limit of facilities B to J and is turned into 0
    // there.
    for (const Field& f : kFacility) SanitizeField(record, f, 0);
    SanitizeField(record, Suffix, 0);
    SanitizeField(record, Layout, 0);
    SanitizeField(record, Prize, 0);
    SanitizeField(record, LastYearPrize, 0);
    // The length includes the end byte, so the full 17-byte field is covered.
    SanitizeTextField(record + kNameAt.detailed, kNameBytes + 1);
    SanitizeKanaField(record + kReadingAt.detailed, kReadingField);
    // Slot levels need no step here, since three bits cannot exceed their limit of 7. The slot
    // facility can hold 13-15 and the state 3, so those two are checked in each slot.
    for (uint32_t s = 0; s < kRanchSlots; ++s) {
        SanitizeField(record, SlotField(SlotFacility, s), 0);
        SanitizeField(record, SlotField(SlotState, s), 0);
    }
}

}  // namespace

// The three ranges, 0-41, 42-44 and 45-47, split the detailed ranches without overlap, so a
// detailed id passes exactly one test. Light ids pass none.
const RanchRegionTest kStallionRegionRanchTests[3] = {IsDomesticDetailedRanch, IsAmericanStudRanch,
                                                      IsEuropeanStudRanch};

// ---- Id categories ------------------------------------------------------------------------------

namespace {
// Both ends are inclusive and only the low 16 bits of the id count, so 65578 (65536 + 42) is
// tested as ranch 42. Code that does arithmetic with an id accepted here has to mask it itself.
bool InRange(uint32_t id, uint32_t first, uint32_t last) {
    uint32_t plain = id & 0xFFFF;
    return plain >= first && plain <= last;
}
}  // namespace

int IsRanchDetailed(uint32_t id) { return InRange(id, 0, 47); }
int IsRanchLight(uint32_t id) { return InRange(id, 48, 97); }
int IsDomesticDetailedRanch(uint32_t id) { return InRange(id, 0, 41); }
int IsDomesticLightRanch(uint32_t id) { return InRange(id, 48, 95); }
int IsDomesticRanch(uint32_t id) { return IsDomesticDetailedRanch(id) || IsDomesticLightRanch(id); }
int IsOverseasDetailedRanch(uint32_t id) { return InRange(id, 42, 47); }
int IsOverseasLightRanch(uint32_t id) { return InRange(id, 96, 97); }
int IsOverseasRanch(uint32_t id) { return IsOverseasDetailedRanch(id) || IsOverseasLightRanch(id); }
int IsAmericanStudRanch(uint32_t id) { return InRange(id, 42, 44); }
int IsEuropeanStudRanch(uint32_t id) { return InRange(id, 45, 47); }
// The created slots and the templates lie inside the domestic detailed range, so these categories
// overlap. The player's ranch, 41, comes directly after the templates and belongs to neither
// group.
int IsCreatedRanchSlot(uint32_t id) { return InRange(id, 25, 32); }
int IsRanchTemplate(uint32_t id) { return InRange(id, 33, 40); }
int IsPlayerRanch(uint32_t id) { return (id & 0xFFFF) == kRanchPlayer; }
// Decided by the stored suffix, 3 or 4, and not by the id. A call to SetRanchSuffix can therefore
// change the answer.
int IsStallionStationRanch(uint32_t id) { return GetRanchSuffix(id) > 2; }
uint32_t ToRanch2Index(uint32_t id) { return IsRanchLight(id) ? R.LightIndex(id) : kRanch2Count; }

// ---- Names ----------------------------------------------------------------------------------------

const char* GetRanchName(uint32_t id) { return GetSplitText(R, id, kNameAt, false); }
void SetRanchName(uint32_t id, const char* text) { SetSplitText(R, id, kNameAt, kNameBytes, text); }
const char* GetRanchReadingCode(uint32_t id) { return GetSplitText(R, id, kReadingAt, false); }

// Takes a reading that is already in code form. SetRanchReading below takes text and has it
// converted.
void SetRanchReadingCode(uint32_t id, const char* code) {
    uint8_t* field = SplitFieldAddress(R, id, kReadingAt, true);
    // SplitFieldAddress may give no address, so it is tested before anything is stored.
    if (field) StoreKanaCode(field, kReadingField, code);
}

void SetRanchReading(uint32_t id, const char* text) {
    uint8_t* field = SplitFieldAddress(R, id, kReadingAt, true);
    if (field) StoreKanaReading(field, kReadingField, text, kReadingTextBytes);
}

const char* GetRanchFullName(uint32_t id) { return FullName(id, 0); }
const char* GetRanchFullNameHalfWidth(uint32_t id) { return FullName(id, 1); }
const char* GetRanchFullNameShort(uint32_t id) { return FullName(id, 2); }
const char* GetRanchAreaNameOf(uint32_t id) { return GetRanchAreaName(static_cast<int32_t>(GetRanchArea(id))); }

// ---- Fields ----------------------------------------------------------------------------------------

uint32_t GetRanchPrize(uint32_t id) { return R.Get(id, Prize, &Prize2); }
void SetRanchPrize(uint32_t id, uint32_t value) { R.Set(id, Prize, &Prize2, value); }
// The prize sits at offset 8 in the detailed record and at 0 in the light one. Passing both fields
// lets one call serve either kind of ranch, with the sum held at 9999999.
uint32_t AddRanchPrize(uint32_t id, uint32_t amount) { return R.Add(id, Prize, &Prize2, amount, kPrizeCap); }
// Last year's prize exists only in the detailed layout, hence the null in place of a light field.
uint32_t GetRanchLastYearPrize(uint32_t id) { return R.Get(id, LastYearPrize, nullptr); }
void SetRanchLastYearPrize(uint32_t id, uint32_t value) { R.Set(id, LastYearPrize, nullptr, value); }
uint32_t GetRanchPerson(uint32_t id) { return R.Get(id, Person, &Person2); }
// Storing 102 here is enough to make IsRanchSlotFree report the ranch as free, even if it still
// has a name.
void SetRanchPerson(uint32_t id, uint32_t person) { R.Set(id, Person, &Person2, person); }
uint32_t GetRanchRelation(uint32_t id) { return R.Get(id, Relation, nullptr); }
void SetRanchRelation(uint32_t id, uint32_t value) { R.Set(id, Relation, nullptr, value); }
uint32_t AddRanchRelation(uint32_t id, uint32_t amount) {
    return R.Add(id, Relation, nullptr, amount, kRelationCap);
}
// The floor passed on is 1, so lowering the relation is kept apart from the 0 of a cleared or
// newly created ranch.
uint32_t ReduceRanchRelation(uint32_t id, uint32_t amount) {
    return R.Reduce(id, Relation, nullptr, amount, kRelationFloor);
}
uint32_t GetRanchArea(uint32_t id) { return R.Get(id, Area, &Area2); }
void SetRanchArea(uint32_t id, uint32_t area) { R.Set(id, Area, &Area2, area); }
uint32_t GetRanchSuffix(uint32_t id) { return R.Get(id, Suffix, &Suffix2); }
void SetRanchSuffix(uint32_t id, uint32_t suffix) { R.Set(id, Suffix, &Suffix2, suffix); }
uint32_t GetRanchLayout(uint32_t id) { return R.Get(id, Layout, nullptr); }
void SetRanchLayout(uint32_t id, uint32_t layout) { R.Set(id, Layout, nullptr, layout); }
void SetRanchByte16(uint32_t id, uint32_t value) { R.Set(id, Byte16, nullptr, value); }

// Each use defines one getter and one setter for a facility of the detailed record. The field
// passed in carries the limit, so the same text serves facility A with its limit of 3 and the
// others with 2.
#define RZQQV_RANCH_FACILITY(getter, setter, field)                                      \
    uint32_t getter(uint32_t id) { return R.Get(id, field, nullptr); }                   \
    void setter(uint32_t id, uint32_t level) { R.Set(id, field, nullptr, level); }
RZQQV_RANCH_FACILITY(GetRanchFacilityA, SetRanchFacilityA, FacilityA)
RZQQV_RANCH_FACILITY(GetRanchFacilityB, SetRanchFacilityB, FacilityB)
RZQQV_RANCH_FACILITY(GetRanchFacilityC, SetRanchFacilityC, FacilityC)
RZQQV_RANCH_FACILITY(GetRanchFacilityD, SetRanchFacilityD, FacilityD)
RZQQV_RANCH_FACILITY(GetRanchFacilityE, SetRanchFacilityE, FacilityE)
RZQQV_RANCH_FACILITY(GetRanchFacilityF, SetRanchFacilityF, FacilityF)
RZQQV_RANCH_FACILITY(GetRanchFacilityG, SetRanchFacilityG, FacilityG)
RZQQV_RANCH_FACILITY(GetRanchFacilityH, SetRanchFacilityH, FacilityH)
RZQQV_RANCH_FACILITY(GetRanchFacilityI, SetRanchFacilityI, FacilityI)
RZQQV_RANCH_FACILITY(GetRanchFacilityJ, SetRanchFacilityJ, FacilityJ)
#undef RZQQV_RANCH_FACILITY

uint32_t GetRanchFacilityByType(uint32_t id, uint32_t type) {
    // Type 4 becomes index 2 (facility C) and type 11 becomes index 9 (facility J). The guard also
    // keeps the unsigned subtraction from wrapping for types 0 and 1. Facilities A and B cannot be
    // reached this way.
    if (type < 4 || type > 11) return 0;
    return R.Get(id, kFacility[type - 2], nullptr);
}

// The rank history lives in the detailed record only; light ids reach the spare record.
uint32_t GetRanchRankHistory(uint32_t id, uint32_t position) {
    // Position 5 would already be the first byte of scene slot 0, so positions past 4 read as 0.
    if (IsBad(id) || position > 4) return 0;
    return GetRanchRecord(id)[RankHistory + position];
}

void SetRanchRankHistory(uint32_t id, uint32_t position, uint32_t rank) {
    // A rank above 255 is refused because the cast to one byte would change it; 256 would be
    // stored as 0.
    if (IsBad(id) || position > 4 || rank > 255) return;
    GetRanchRecord(id)[RankHistory + position] = static_cast<uint8_t>(rank);
}

void ClearRanchRankHistory(uint32_t id) {
    // Cleared positions hold 255, so a reader can tell them from rank 0. GetRanchRankHistory,
    // however, answers 0 for a bad id or position.
    for (uint32_t i = 0; i < 5; ++i) SetRanchRankHistory(id, i, 255);
}

void PushRanchRankHistory(uint32_t id, uint32_t rank) {
    // PushHistory works on the raw bytes from offset 43, past the checks in SetRanchRankHistory,
    // so the same refusals are repeated here.
    if (IsBad(id) || rank > 255) return;
    PushHistory(GetRanchRecord(id) + RankHistory, static_cast<uint8_t>(rank));
}

uint32_t GetRanchSlotFacility(uint32_t id, uint32_t slot) { return GetSlot(id, slot, SlotFacility); }
void SetRanchSlotFacility(uint32_t id, uint32_t slot, uint32_t kind) { SetSlot(id, slot, SlotFacility, kind); }
uint32_t GetRanchSlotLevel(uint32_t id, uint32_t slot) { return GetSlot(id, slot, SlotLevel); }
void SetRanchSlotLevel(uint32_t id, uint32_t slot, uint32_t level) { SetSlot(id, slot, SlotLevel, level); }
uint32_t GetRanchSlotState(uint32_t id, uint32_t slot) { return GetSlot(id, slot, SlotState); }
void SetRanchSlotState(uint32_t id, uint32_t slot, uint32_t state) { SetSlot(id, slot, SlotState, state); }

// A slot number past 10 does nothing, because each of the three setters goes through SetSlot.
void ClearRanchSlot(uint32_t id, uint32_t slot) {
    SetRanchSlotFacility(id, slot, 0);
    SetRanchSlotLevel(id, slot, 0);
    SetRanchSlotState(id, slot, 0);
}

void ClearRanchSlots(uint32_t id) {
    for (uint32_t s = 0; s < kRanchSlots; ++s) ClearRanchSlot(id, s);
}

// ---- Whole ranches ----------------------------------------------------------------------------------

void ClearRanch(uint32_t id) {
    // The addresses below go to FillBytes without a null test, so a bad id has to leave first.
    if (IsBad(id)) return;
    FillBytes(SplitFieldAddress(R, id, kNameAt, true), kNameBytes + 1, 0);
    FillBytes(SplitFieldAddress(R, id, kReadingAt, true), kReadingField, 0);
    // The empty name and the missing person each mark the ranch as free for IsRanchSlotFree.
    SetRanchPerson(id, kPersonNone);
    SetRanchArea(id, 0);
    SetRanchSuffix(id, 0);
    SetRanchPrize(id, 0);
    // Everything after this point exists only in the detailed record, so a light ranch is finished
    // here.
    if (!IsDetailed(id)) return;
    SetRanchFacilityA(id, 0);
    SetRanchRelation(id, 0);
    // Starts at 1 because facility A, index 0, was cleared just above.
    for (uint32_t i = 1; i < 10; ++i) R.Set(id, kFacility[i], nullptr, 0);
    SetRanchByte16(id, 255);
    SetRanchLastYearPrize(id, 0);
    ClearRanchRankHistory(id);
    SetRanchLayout(id, 0);
    ClearRanchSlots(id);
}

// Either sign is enough: no name, or no person. Both must be set before a ranch counts as taken.
int IsRanchSlotFree(uint32_t id) { return GetRanchName(id)[0] == 0 || GetRanchPerson(id) >= kPersonNone; }

uint32_t FindFreeCreatedRanch() {
    // The lowest free id wins. The bounds must match IsCreatedRanchSlot, because
    // CreateRanchFromTemplate refuses ids outside 25-32, including the 98 returned when all eight
    // are taken.
    for (uint32_t id = 25; id <= 32; ++id) {
        if (IsRanchSlotFree(id)) return id;
    }
    return kNone;
}

uint32_t FindFreeTemplateRanch() {
    // The same search over the eight templates; the bounds must match IsRanchTemplate.
    for (uint32_t id = 33; id <= 40; ++id) {
        if (IsRanchSlotFree(id)) return id;
    }
    return kNone;
}

// Stallion stations belong to no owner. The none id has no owner either: without that test it
// would match the first owner that has no ranch.
uint32_t FindRanchOwner(uint32_t id) {
    if (IsBad(id) || IsStallionStationRanch(id)) return kOwnerCount;
    for (uint32_t owner = 0; owner < kOwnerCount; ++owner) {
        // Empty owner slots are skipped so that a leftover ranch number in them cannot match. The
        // id is masked to 16 bits, and the owner with the lowest number wins.
        if (!IsOwnerSlotEmpty(owner) && GetOwnerRanch(owner) == (id & 0xFFFF)) return owner;
    }
    return kOwnerCount;
}

void CopyOwnerRanchOut(uint32_t owner, uint8_t* buffer) {
    uint32_t ranch = GetOwnerRanch(owner);
    // Without a buffer or a ranch nothing is written, so the caller's bytes stay as they were. The
    // buffer needs room for 72 bytes.
    if (buffer == nullptr || ranch >= kNone) return;
    // CopyBytes takes the source first and the destination second, the reverse of memcpy.
    CopyBytes(GetRanchRecord(ranch), buffer, kRanchRecordBytes);
}

void CopyOwnerRanchIn(uint32_t owner, const uint8_t* buffer) {
    uint32_t ranch = GetOwnerRanch(owner);
    // The buffer has the detailed layout, so an owner whose ranch is light, or who has none, is
    // left alone.
    if (buffer == nullptr || !IsRanchDetailed(ranch)) return;
    uint8_t* record = GetRanchRecord(ranch);
    CopyBytes(buffer, record, kRanchRecordBytes);
    // The check runs in place on the table's record after the copy; the caller's buffer is const
    // and stays unchanged.
    SanitizeRanchRecord(record);
}

void CopyOwnerRanchInCreated(uint32_t owner, const uint8_t* buffer) {
    // Goes ahead only if the owner's ranch is one of the templates, 33-40; for other owners the
    // record is ignored.
    if (!IsRanchTemplate(GetOwnerRanch(owner))) return;
    CopyOwnerRanchIn(owner, buffer);
}

void CreateRanchFromTemplate(uint32_t created, uint32_t templateId) {
    if (!IsCreatedRanchSlot(created) || !IsRanchTemplate(templateId)) return;
    // The whole record comes over first: name, reading, person, area, suffix, facilities, layout
    // and slots all stay as in the template. The resets must follow the copy, or the template's
    // prize, relation and history would come back.
    CopyBytes(GetRanchRecord(templateId), GetRanchRecord(created), kRanchRecordBytes);
    SetRanchPrize(created, 0);
    SetRanchRelation(created, 0);
    SetRanchByte16(created, 255);
    SetRanchLastYearPrize(created, 0);
    ClearRanchRankHistory(created);
}

// ---- Light records by light index ---------------------------------------------------------------

const char* GetRanch2Name(uint32_t index) { return reinterpret_cast<const char*>(L.Record(index) + kNameAt.light); }
// These functions take a light index and not a ranch id: ranch 48 is index 0 and ranch 97 is index
// 49. ToRanch2Index converts.
void SetRanch2Name(uint32_t index, const char* text) { SetClampedText(L, index, kNameAt.light, kNameBytes, text); }
const char* GetRanch2ReadingCode(uint32_t index) {
    return reinterpret_cast<const char*>(L.Record(index) + kReadingAt.light);
}
void SetRanch2ReadingCode(uint32_t index, const char* code) {
    StoreKanaCode(L.Record(index) + kReadingAt.light, kReadingField, code);
}
uint32_t GetRanch2Prize(uint32_t index) { return GetClamped(L, index, Prize2); }
void SetRanch2Prize(uint32_t index, uint32_t value) { SetClamped(L, index, Prize2, value); }
uint32_t AddRanch2Prize(uint32_t index, uint32_t amount) {
    // The sum is limited before it is stored, so the returned value is the new total: 9999000 plus
    // 5000 gives 9999999.
    uint32_t value = AddWithCap(GetRanch2Prize(index), amount, kPrizeCap);
    SetRanch2Prize(index, value);
    return value;
}
uint32_t GetRanch2Person(uint32_t index) { return GetClamped(L, index, Person2); }
void SetRanch2Person(uint32_t index, uint32_t person) { SetClamped(L, index, Person2, person); }
uint32_t GetRanch2Area(uint32_t index) { return GetClamped(L, index, Area2); }
void SetRanch2Area(uint32_t index, uint32_t area) { SetClamped(L, index, Area2, area); }
uint32_t GetRanch2Suffix(uint32_t index) { return GetClamped(L, index, Suffix2); }
void SetRanch2Suffix(uint32_t index, uint32_t suffix) { SetClamped(L, index, Suffix2, suffix); }

// The category is the stage of the stud barn of the player's ranch (0 while it has none).
uint32_t GetPlayerRanchFactor() { return GetRanchFacilityF(kRanchPlayer); }
