// Special persons, secretaries with their seasonal pictures, and the grey champions.
#include "database/entities/other_persons.h"

#include "database/storage/calendar.h"
#include "database/storage/kana_code.h"
#include "database/storage/name_text.h"
#include "database/entities/person_fields.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "framework/strings.h"


namespace {

// Reads and writes the packed records of three small tables through shared field descriptors. The
// first two tables have the same 40-byte layout, so one set of offsets serves both, while the
// champion table has its own. Most text getters hand out a pointer straight into the record; the
// champion name is stored in kana code and is decoded into a rotating buffer first. The picture
// for today is worked out from the stored base value, the calendar, the season and the player's
// ranch, unless the override flag held here is set.
TableModule& S = g_SpecialPersonTable;
TableModule& Y = g_SecretaryTable;
TableModule& G = g_GreyChampionTable;

constexpr uint32_t kFaceNone = 1023;
constexpr uint32_t kAffinityCap = 100;
constexpr uint32_t kNameBytes = 8;

// Special person and secretary records, 40 bytes.
constexpr Field kFace = BitsOf32(0, 0, 10, kFaceNone, kFaceNone);
constexpr Field kFlag = BitsOf32(0, 10, 1);
constexpr Field kAffinity = BitsOf32(0, 11, 7, kAffinityCap);
// The texts lie back to back: 8 bytes and a terminator at 4 end at 13, the next 9 bytes end at 22,
// and the 18-byte reading ends at 40, the record's size.
constexpr uint16_t kFamily = 4;
constexpr uint16_t kGiven = 13;
constexpr uint16_t kReading = 22;
constexpr uint32_t kReadingField = 18;
constexpr uint32_t kReadingTextBytes = 34;

// Grey champion record, 68 bytes.
constexpr Field kRace = PlainU16(0, 0xFFFF, 0xFFFF);
constexpr uint16_t kChampionName = 8;
constexpr uint32_t kChampionNameField = 10;   // 9 characters and the terminator
constexpr uint32_t kChampionNameTextBytes = 18;
constexpr uint16_t kChampionOwner = 18;
constexpr uint32_t kChampionOwnerBytes = 16;
constexpr Field kChampionFlag = BitsOf8(65, 0, 1);

// The decoded champion names: 9 characters of at most two bytes and the terminator.
TextRing<5, 19> g_ChampionNames;

int g_SecretaryPictureOverride = 0;

// Each race id takes two bytes, so k = 3 gives offset 6 and ends at 8, where the name begins. The
// index is not checked here; both callers test it first.
Field RaceField(uint32_t k) {
    Field f = kRace;
    f.offset = static_cast<uint16_t>(k * 2);
    return f;
}

// The pointer leads into the live record, so a later setter changes the text a caller still holds.
const char* RecordText(const TableModule& t, uint32_t id, uint16_t offset) {
    return reinterpret_cast<const char*>(t.Record(id) + offset);
}

}  // namespace

// ---- Special persons ------------------------------------------------------------------------------

const char* GetSpecialPersonFamilyName(uint32_t id) { return RecordText(S, id, kFamily); }
const char* GetSpecialPersonGivenName(uint32_t id) { return RecordText(S, id, kGiven); }
const char* GetSpecialPersonText(uint32_t id) { return RecordText(S, id, kReading); }
const char* GetSpecialPersonFullName(uint32_t id) {
    return JoinPersonName(GetSpecialPersonFamilyName(id), GetSpecialPersonGivenName(id));
}
int GetSpecialPersonFlag(uint32_t id) { return static_cast<int>(S.Get(id, kFlag)); }
uint32_t GetSpecialPersonFace(uint32_t id) { return S.Get(id, kFace); }
uint32_t GetSpecialPersonAffinity(uint32_t id) { return S.Get(id, kAffinity); }
void SetSpecialPersonAffinity(uint32_t id, uint32_t value) { S.Set(id, kAffinity, value); }
uint32_t AddSpecialPersonAffinity(uint32_t id, uint32_t amount) { return S.Add(id, kAffinity, amount, kAffinityCap); }
// There is no separate flag for a meeting: setting the affinity back to 0 makes the person unmet
// again.
int HasMetSpecialPerson(uint32_t id) { return GetSpecialPersonAffinity(id) != 0; }
// Ids 0 to 5 give rows 58 to 63, so the row for a bad id, 64, never coincides with that of a
// person.
uint32_t GetSpecialPersonParamRow(uint32_t id) { return S.IsValidId(id) ? 58 + (id & 0xFFFF) : 64; }
void SetSpecialPersonFamilyName(uint32_t id, const char* text) { S.SetText(id, kFamily, kNameBytes, text); }
void SetSpecialPersonGivenName(uint32_t id, const char* text) { S.SetText(id, kGiven, kNameBytes, text); }
void SetSpecialPersonReading(uint32_t id, const char* text) {
    // The reading is written through a raw record address, so the id has to be checked here first.
    if (S.IsValidId(id)) StoreKanaReading(S.Record(id) + kReading, kReadingField, text, kReadingTextBytes);
}
void SetSpecialPersonFlag(uint32_t id, uint32_t on) { S.Set(id, kFlag, on); }
void SetSpecialPersonFace(uint32_t id, uint32_t face) { S.Set(id, kFace, face); }

// ---- Secretaries ----------------------------------------------------------------------------------

const char* GetSecretaryFamilyName(uint32_t id) { return RecordText(Y, id, kFamily); }
const char* GetSecretaryGivenName(uint32_t id) { return RecordText(Y, id, kGiven); }
const char* GetSecretaryFullName(uint32_t id) {
    return JoinPersonName(GetSecretaryFamilyName(id), GetSecretaryGivenName(id));
}
int GetSecretaryFlag(uint32_t id) { return static_cast<int>(Y.Get(id, kFlag)); }
uint32_t GetSecretaryPictureValue(uint32_t id) { return Y.Get(id, kFace); }
void SetSecretaryPictureOverride(int flag) { g_SecretaryPictureOverride = flag; }
uint32_t GetSecretaryFixedPicture(uint32_t id) { return Y.IsValidId(id) ? GetSecretaryPictureValue(id) : 0; }

// The pictures follow the calendar: New Year and midsummer have their own, the others change
// with the season and, on a grown ranch, from week to week.
uint32_t GetSecretaryPicture(uint32_t id) {
    // The override is tested before the calendar is read, so the date has no influence while it is
    // set.
    if (g_SecretaryPictureOverride) return GetSecretaryFixedPicture(id);
    uint32_t base = GetSecretaryPictureValue(id);
    uint32_t month = 0;
    uint32_t week = 0;
    GetTodayCalendar(&month, &week);
    // Month and week count from 0, so this is the first week of the year. Picture 15 lies past the
    // three weekly pictures of season 3, 12 to 14, as 11 lies past those of season 2, 8 to 10.
    if (month == 0 && week == 0) return base + 15;
    if (month == 6 && week == 0) return base + 11;
    uint32_t season = GetCurrentSeason();
    uint32_t picture = base + 4 * season;
    uint32_t weekOfYear = GetWeekOfYear();
    switch (GetRanchFacilityA(kRanchPlayer)) {
        case 1: return picture + weekOfYear % 2;
        // 49 leaves remainder 1 when divided by 4 or by 3, so this steps through the pictures one
        // a week: week 6 gives 2 of 4 in seasons 0 and 1, and 0 of 3 later. Three pictures in the
        // later seasons keep the special ones at 11 and 15 out of the weekly turn.
        case 2: return picture + (49 * weekOfYear) % (season <= 1 ? 4 : 3);
        default: return picture;
    }
}

void SetSecretaryFamilyName(uint32_t id, const char* text) { Y.SetText(id, kFamily, kNameBytes, text); }
void SetSecretaryGivenName(uint32_t id, const char* text) { Y.SetText(id, kGiven, kNameBytes, text); }
void SetSecretaryFlag(uint32_t id, uint32_t on) { Y.Set(id, kFlag, on); }
void SetSecretaryPictureValue(uint32_t id, uint32_t picture) { Y.Set(id, kFace, picture); }

// ---- Grey champions ---------------------------------------------------------------------------------

// The stored code is read up to its 9 characters even when its terminator is missing, so the
// decoded name always fits its 19-byte buffer.
const char* GetGreyChampionName(uint32_t i) {
    if (!G.IsValidId(i)) return g_EmptyText;
    // The buffer starts zeroed and only 9 bytes are copied in, so the tenth always ends the code.
    uint8_t code[kChampionNameField] = {};
    CopyBytes(G.Record(i) + kChampionName, code, kChampionNameField - 1);
    // Five buffers take turns, so a caller that keeps a name across further calls must copy it.
    char* out = g_ChampionNames.Next();
    DecodeKanaName(code, out, 19);
    return out;
}

// A name whose code would not fit the 10-byte field keeps its first 9 characters.
void SetGreyChampionName(uint32_t i, const char* text) {
    if (!G.IsValidId(i)) return;
    StoreKanaReadingCut(G.Record(i) + kChampionName, kChampionNameField, text, kChampionNameTextBytes);
}

const char* GetGreyChampionOwnerName(uint32_t i) {
    return G.IsValidId(i) ? RecordText(G, i, kChampionOwner) : g_EmptyText;
}

void SetGreyChampionOwnerName(uint32_t i, const char* text) {
    G.SetText(i, kChampionOwner, kChampionOwnerBytes, text);
}

uint32_t GetGreyChampionFlag(uint32_t i) { return G.Get(i, kChampionFlag); }
void SetGreyChampionFlag(uint32_t i, uint32_t value) { G.Set(i, kChampionFlag, value); }

uint32_t GetGreyChampionRaceId(uint32_t i, uint32_t k) {
    // An index past the last race answers 0xFFFF; without the test, k = 4 would read offset 8, the
    // first bytes of the name.
    return k < kGreyChampionRaces ? G.Get(i, RaceField(k)) : 0xFFFF;
}

void SetGreyChampionRaceId(uint32_t i, uint32_t k, uint32_t race) {
    if (k < kGreyChampionRaces) G.Set(i, RaceField(k), race);
}
