// The owner-versus roster and its installation as owners 40-47. Records reach it from other
// players' owner files and from the lobby: every text is read within its field and ends inside
// it, and the owner tables take the values through their range-checked copy-in functions.
#include "versus/versus_roster.h"

#include <cstring>
#include <vector>

#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/static_objects.h"
#include "database/storage/user_faces.h"
#include "database/storage/versus_state.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "platform/platform.h"
#include "versus/owner_data_menu.h"

// Participants of mixed origin are reduced to one slot form, an exchange record plus optional face
// and identifier, and LoadOwnerVersusData later writes those slots into the owner, ranch and ranch
// person tables. Additions take the first free slot and Remove closes the gap, so the used slots
// stay at the front; the naming and face code loops to CountUsed() and relies on this. Slot 0 is
// the player's own place for lobby comparison, stake points and the uploaded face. The candidate
// page copies its entries into the roster. Stake points must be computed before installation,
// which merely copies them.
OwnerVersusState* g_VersusState = nullptr;

namespace {

constexpr uint32_t kFirstStockFace = 538;
constexpr uint32_t kStockFaces = 48;
constexpr uint32_t kFirstVersusUserFace = 594;
constexpr uint32_t kNoFace = 0xFFFFFFFF;
// A participant's stock face is drawn at most this often before the first free one is taken.
constexpr uint32_t kFaceDraws = 200;
// Offsets from kFirstStockFace, so 3 means face 541. These are 22 of the 48 stock faces; the other
// 26 count as male.
constexpr uint8_t kFemaleStockFaces[] = {0, 1, 3, 7, 8, 10, 14, 16, 19, 21, 22,
                                         23, 25, 27, 28, 31, 32, 33, 36, 41, 45, 46};
// Each text is one double-byte character and its terminator, so the execution character set must
// encode these letters in two bytes. Index 0 goes to the first holder of a shared name.
constexpr char kSuffixes[][3] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ", "ｈ"};

bool IsFemaleStockFace(uint32_t face) {
    for (uint8_t f : kFemaleStockFaces)
        if (face == kFirstStockFace + f) return true;
    return false;
}

// The source must have all 16 bytes readable. The last byte is overwritten by the terminator, so
// at most 15 bytes of text survive.
void CopyIdentifier(char* to, const char* from) {
    std::memcpy(to, from, kVersusIdentifierBytes);
    to[kVersusIdentifierBytes - 1] = 0;
}

// Identifier texts compared as terminated texts within their 16 bytes.
bool SameIdentifier(const char* a, const char* b) {
    return std::strncmp(a, b, kVersusIdentifierBytes) == 0;
}

// Unsigned subtraction that stops at zero: 10 less 30 gives 0 instead of wrapping to a huge page
// start.
uint32_t SubFloor(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

}  // namespace

// ---- One slot ---------------------------------------------------------------------------------------

void VersusParticipant::Clear() {
    // The record and face bytes keep their old content; the two flags are what tell other code to
    // disregard them.
    used = 0;
    hasFace = 0;
    localOwnerId = kNoLocalOwner;
    ResetLobbyFields();
}

void VersusParticipant::ResetLobbyFields() {
    std::memset(identifier, 0, sizeof identifier);
    lobbyScore = -1;
}

// The caller must supply a buffer that reaches to kOwnerFaceOffset + kOwnerFaceBytes, since no
// length is passed or checked here.
void ImportParticipantFromOwnerFile(VersusParticipant& slot, const uint8_t* file) {
    std::memcpy(slot.record, file, kOwnerExchangeBytes);
    std::memcpy(slot.face, file + kOwnerFaceOffset, kOwnerFaceBytes);
    slot.used = 1;
    slot.hasFace = 1;
    slot.localOwnerId = kNoLocalOwner;
    slot.ResetLobbyFields();
}

void VersusParticipant::FillFromLobbyEntry(const uint8_t* entry, int32_t score) {
    std::memcpy(record, entry, kOwnerExchangeBytes);
    // The identifier lies directly behind the exchange record, the same layout LoadOwnerVersusData
    // writes into the upload records.
    CopyIdentifier(identifier, reinterpret_cast<const char*>(entry + kOwnerExchangeBytes));
    used = 1;
    hasFace = 0;
    localOwnerId = kNoLocalOwner;
    lobbyScore = score;
}

void VersusParticipant::FillFromLocalOwner(uint32_t owner) {
    used = 1;
    // Limiting the id before narrowing keeps a large value from turning into a real owner: 65536
    // would become owner 0, but is stored as 238, no local owner.
    localOwnerId = static_cast<uint16_t>(owner < kNoLocalOwner ? owner : kNoLocalOwner);
    BuildOwnerRecord(owner, record);
    hasFace = 0;
    ResetLobbyFields();
}

// Works on whichever slot is passed. ChooseFaces uses the picture only if the slot has no local
// owner, because a local owner's game face comes first.
void SetFirstParticipantFace(VersusParticipant& slot, const uint8_t* face) {
    std::memcpy(slot.face, face, kOwnerFaceBytes);
    slot.hasFace = 1;
}

// The next call overwrites the returned text, so a caller that needs two names must copy the
// first, as BuildRankingNames does.
const char* VersusParticipant::GetFullName() const {
    static char name[17];
    char given[9];
    OwnerFieldText(record, owner_rec::kFamilyName, name);
    OwnerFieldText(record, owner_rec::kGivenName, given);
    StrAppend(name, given);
    return name;
}

// The date is reported only for records from outside this game; a slot with a local owner (id up
// to 237) gives -1.
int32_t VersusParticipant::GetRecordYear() const {
    return localOwnerId > 237 ? static_cast<int32_t>(ReadOwnerField(record, owner_rec::kYear)) : -1;
}

int32_t VersusParticipant::GetRecordMonth() const {
    return localOwnerId > 237 ? static_cast<int32_t>(ReadOwnerField(record, owner_rec::kMonth)) : -1;
}

uint32_t VersusParticipant::GetGradedWins() const { return ReadOwnerField(record, owner_rec::kGradedWins); }

// The parameters' check value: the upper half of their fifth word.
uint16_t VersusParticipant::GetParamCheck() const {
    // The fifth 32-bit word covers bytes 16 to 19, and in little-endian order its upper half
    // starts at byte 18.
    return static_cast<uint16_t>(OwnerRecLe(OwnerFieldBytes(record, owner_rec::kParams) + 18, 2));
}

bool VersusParticipant::IsFemale() const { return ReadOwnerField(record, owner_rec::kFemale) != 0; }

// The first parameter word holds four 4-bit values, lowest bits first. The largest decides the
// type only if it leads the second by at least 3. Values 3, 9, 5, 2 sort to 9, 5, 3, 2, and 9 is
// not below 8, so the type is 1; with 7 in place of 9, 7 is below 8 and the result is 4.
uint32_t VersusParticipant::GetOwnerType() const {
    const uint32_t word = OwnerRecLe(OwnerFieldBytes(record, owner_rec::kParams), 4);
    int32_t values[4];
    int32_t types[4];
    for (int32_t t = 0; t < 4; ++t) {
        values[t] = static_cast<int32_t>(word >> (4 * t) & 0xF);
        types[t] = t;
    }
    // The type numbers travel with their values, so types[0] still names the owner of the largest
    // value after sorting.
    SortIntKeys(0, 4, CompareKeys, values, types, nullptr, 0);
    return values[0] < values[1] + 3 ? 4 : static_cast<uint32_t>(types[0]);
}

// ---- The roster -----------------------------------------------------------------------------------

void OwnerVersusState::ClearAll() {
    for (VersusParticipant& s : slots) s.Clear();
}

uint32_t OwnerVersusState::CountUsed() const {
    uint32_t n = 0;
    for (const VersusParticipant& s : slots) n += s.used ? 1 : 0;
    return n;
}

// A full roster gives kVersusSlots, which is no valid index; callers must test for it before using
// the result.
uint32_t OwnerVersusState::FirstFree() const {
    for (uint32_t i = 0; i < kVersusSlots; ++i)
        if (!slots[i].used) return i;
    return kVersusSlots;
}

int OwnerVersusState::AddFromOwnerFile(const uint8_t* file) {
    const uint32_t i = FirstFree();
    if (i >= kVersusSlots || file == nullptr) return 0;
    ImportParticipantFromOwnerFile(slots[i], file);
    return 1;
}

int OwnerVersusState::AddFromLobbyEntry(const uint8_t* entry, int32_t score) {
    const uint32_t i = FirstFree();
    if (i >= kVersusSlots || entry == nullptr) return 0;
    slots[i].FillFromLobbyEntry(entry, score);
    return 1;
}

int OwnerVersusState::AddLocalOwner(uint32_t owner) {
    const uint32_t i = FirstFree();
    if (i >= kVersusSlots) return 0;
    slots[i].FillFromLocalOwner(owner);
    return 1;
}

int OwnerVersusState::AddCopy(const VersusParticipant& from) {
    const uint32_t i = FirstFree();
    if (i >= kVersusSlots) return 0;
    // The whole slot is copied by value, so the roster entry stays intact when the candidate page
    // is later cleared or refilled.
    slots[i] = from;
    return 1;
}

// An index outside the roster is ignored. Removing slot 0 makes the next participant slot 0, and
// with it the one treated as the player's own.
void OwnerVersusState::Remove(uint32_t slot) {
    if (slot >= kVersusSlots) return;
    for (uint32_t i = slot; i + 1 < kVersusSlots; ++i) slots[i] = slots[i + 1];
    // After the shift the last slot is a duplicate of its neighbour, so it has to be marked free
    // even when the roster was full.
    slots[kVersusSlots - 1].used = 0;
}

// Three equal names A, A, A are resolved in the first round: the second gets the suffix at index
// 1, the third that at index 2, and the first finally index 0. Changed names no longer equal the
// plain one, so later rounds do not match them against it.
void OwnerVersusState::BuildRankingNames() const {
    const uint32_t count = CountUsed();
    char names[kVersusSlots][kVersusDisplayNameBytes] = {};
    for (uint32_t i = 0; i < count; ++i) StrCopyN(names[i], slots[i].GetFullName(), 16);
    for (uint32_t b = 0; count >= 2 && b + 1 < count; ++b) {
        uint32_t found = 0;
        for (uint32_t j = b + 1; j < count; ++j) {
            if (StrCompare(names[j], names[b]) != 0) continue;
            ++found;
            StrAppend(names[j], kSuffixes[found < 8 ? found : 7]);
        }
        // The base name gets its suffix only after the inner loop, because the comparisons need it
        // unchanged.
        if (found > 0) StrAppend(names[b], kSuffixes[0]);
    }
    for (uint32_t i = 0; i < count; ++i) {
        VersusRankingEntry& e = g_VersusRanking.entries[i];
        e.used = 1;
        std::memset(e.name, 0, sizeof e.name);
        StrCopy(e.name, names[i]);
    }
}

// The factor q is the others' total divided by the own score and then by 4, both rounded down; 6,
// 3 and 1 times q are then held within 1 to 50. Own score 1000 against 9000 gives q = 2 and points
// 12, 6, 2. Against 40000, q = 10 gives 50, 30, 10, and against 3000, q = 0 gives 1, 1, 1.
void OwnerVersusState::ComputeStakePoints() {
    const uint32_t own = static_cast<uint32_t>(slots[0].lobbyScore);
    uint32_t others = 0;
    for (uint32_t i = 1; i < kVersusSlots; ++i)
        if (slots[i].used) others += static_cast<uint32_t>(slots[i].lobbyScore);
    // A zero own score would divide by zero below, so all three places get the minimum.
    if (own == 0) {
        stakePoints[0] = stakePoints[1] = stakePoints[2] = 1;
        return;
    }
    const uint32_t q = others / own / 4;
    const uint32_t base[3] = {6, 3, 1};
    for (uint32_t k = 0; k < 3; ++k) {
        // The product is taken in 64 bits so that a large q cannot wrap before the upper limit is
        // applied.
        const uint64_t p = static_cast<uint64_t>(base[k]) * q;
        stakePoints[k] = p < 1 ? 1 : (p > 50 ? 50 : static_cast<uint32_t>(p));
    }
}

int AddOwnerFileToVersusState(const uint8_t* file) {
    return g_VersusState ? g_VersusState->AddFromOwnerFile(file) : 0;
}

// ---- The candidate page ---------------------------------------------------------------------------

void VersusCandidateList::ClearAll() {
    for (VersusParticipant& s : slots) s.Clear();
}

uint32_t VersusCandidateList::FirstFree() const {
    for (uint32_t i = 0; i < kVersusCandidates; ++i)
        if (!slots[i].used) return i;
    return kVersusCandidates;
}

int VersusCandidateList::AddLobbyEntry(const uint8_t* entry, int32_t score) {
    const uint32_t i = FirstFree();
    if (i >= kVersusCandidates || entry == nullptr) return 0;
    slots[i].FillFromLobbyEntry(entry, score);
    return 1;
}

bool VersusCandidateList::IsOwnEntry(uint32_t index) const {
    if (index >= kVersusCandidates || g_VersusState == nullptr) return false;
    const VersusParticipant& own = g_VersusState->slots[0];
    return own.used && slots[index].used && SameIdentifier(own.identifier, slots[index].identifier);
}

// Slot 0 is searched too, so the player's own entry also counts as selected.
bool VersusCandidateList::IsSelected(uint32_t index) const {
    if (index >= kVersusCandidates || g_VersusState == nullptr || !slots[index].used) return false;
    for (const VersusParticipant& p : g_VersusState->slots)
        if (p.used && SameIdentifier(p.identifier, slots[index].identifier)) return true;
    return false;
}

// Returns 1 when the roster changed. The own entry is refused first, so slot 0 is not toggled
// away. The search for an existing selection comes before the test for a full roster; in the other
// order nothing could be deselected once eight slots are used.
int VersusCandidateList::ToggleSelection(uint32_t index) {
    if (index >= kVersusCandidates || g_VersusState == nullptr || !slots[index].used || IsOwnEntry(index)) return 0;
    for (uint32_t i = 0; i < kVersusSlots; ++i) {
        const VersusParticipant& p = g_VersusState->slots[i];
        if (p.used && SameIdentifier(p.identifier, slots[index].identifier)) {
            g_VersusState->Remove(i);
            return 1;
        }
    }
    if (g_VersusState->IsFull()) return 0;
    return g_VersusState->AddCopy(slots[index]);
}

// Page positions are indices of the first entry shown, not page numbers; the small step is one
// page of 30 entries, the big step ten pages.
uint32_t VersusCandidateList::PrevBigPage() const { return SubFloor(pageStart, 300); }
uint32_t VersusCandidateList::PrevPage() const { return SubFloor(pageStart, 30); }
uint32_t VersusCandidateList::NextPage() const { return MinUint(pageStart + 30, LastPage()); }
uint32_t VersusCandidateList::NextBigPage() const { return MinUint(pageStart + 300, LastPage()); }
// The last page is kept full rather than aligned to 30: with 95 entries it starts at 65, so
// NextPage from 60 moves to 65 and not 90. With 30 entries or fewer it starts at 0.
uint32_t VersusCandidateList::LastPage() const { return SubFloor(total, 30); }
// A cursor outside the current page is placed near the middle of a new one. With 95 entries,
// cursor 50 gives start 35, while cursor 90 gives 75, which is limited to 65.
uint32_t VersusCandidateList::PageOfCursor() const {
    if (cursor >= pageStart && cursor < pageStart + 30) return pageStart;
    return MinUint(SubFloor(cursor, 15), LastPage());
}

// ---- Installation -----------------------------------------------------------------------------------

namespace {

// The faces of the used slots: the game face of a local owner, the slot's own picture as user
// face 594 + slot, else a stock face of the participant's sex that no other slot has.
void ChooseFaces(const OwnerVersusState& state, uint32_t count, uint32_t faces[kVersusSlots]) {
    for (uint32_t i = 0; i < kVersusSlots; ++i) faces[i] = kNoFace;
    // Local and own pictures are settled for all slots before any stock face is drawn, so a draw
    // for an early slot cannot take a face that a later slot already has.
    for (uint32_t i = 0; i < count; ++i) {
        const VersusParticipant& p = state.slots[i];
        if (p.localOwnerId < kNoLocalOwner) faces[i] = GetOwnerFace(p.localOwnerId);
        else if (p.hasFace == 1) faces[i] = kFirstVersusUserFace + i;
    }
    auto taken = [&](uint32_t face) {
        for (uint32_t k = 0; k < kVersusSlots; ++k)
            if (faces[k] == face) return true;
        return false;
    };
    for (uint32_t i = 0; i < count; ++i) {
        if (faces[i] != kNoFace) continue;
        const bool female = state.slots[i].IsFemale();
        auto fits = [&](uint32_t face) { return IsFemaleStockFace(face) == female && !taken(face); };
        for (uint32_t draw = 0; draw < kFaceDraws && faces[i] == kNoFace; ++draw) {
            const uint32_t face = kFirstStockFace + RandomBelow(kStockFaces);
            if (fits(face)) faces[i] = face;
        }
        // The ordered scan covers the case that every draw failed. At most seven faces are held by
        // other slots and each sex has at least 22, so it finds one.
        for (uint32_t k = 0; k < kStockFaces && faces[i] == kNoFace; ++k)
            if (fits(kFirstStockFace + k)) faces[i] = kFirstStockFace + k;
    }
}

void InstallRanch(const VersusParticipant& p, uint32_t owner, uint32_t ranch, uint32_t person) {
    const uint8_t* rec = p.record;
    const uint32_t gamePerson = ReadOwnerField(rec, owner_rec::kRanchManager);
    char family[9];
    OwnerFieldText(rec, owner_rec::kFamilyName, family);
    SetOwnerRanch(owner, ranch);
    // Above 101 the manager is not one of the game's persons, so the participant's family name
    // serves as the name of both ranch and person. Otherwise name and portrait come from the
    // game's own person, and sex, skills and policy from the record.
    if (gamePerson > 101) {
        SetRanchName(ranch, family);
        SetRanchSuffix(ranch, 1);
        SetRanchPersonFamilyName(person, family);
        SetRanchPersonPortrait(person, 0);
        SetRanchPerson(ranch, person);
        return;
    }
    SetRanchPersonFamilyName(person, GetRanchPersonFamilyName(gamePerson));
    SetRanchPersonGivenName(person, GetRanchPersonGivenName(gamePerson));
    SetRanchPersonReading(person, GetRanchPersonReading(gamePerson));
    SetRanchPersonPortrait(person, GetRanchPersonPortrait(gamePerson));
    SetRanchPersonFemale(person, ReadOwnerField(rec, owner_rec::kManagerFemale));
    SetRanchPersonSkill1(person, ReadOwnerField(rec, owner_rec::kManagerSkill1));
    SetRanchPersonSkill2(person, ReadOwnerField(rec, owner_rec::kManagerSkill2));
    SetRanchPersonSkill3(person, ReadOwnerField(rec, owner_rec::kManagerSkill3));
    SetRanchPersonSkill4(person, ReadOwnerField(rec, owner_rec::kManagerSkill4));
    SetRanchPersonPolicy(person, ReadOwnerField(rec, owner_rec::kManagerPolicy));
    CopyOwnerRanchIn(owner, OwnerFieldBytes(rec, owner_rec::kRanch));
    // Linking the person after the ranch data is copied in makes this slot's person the final
    // value, whatever the copied data contained.
    SetRanchPerson(ranch, person);
}

void InstallOwner(const VersusParticipant& p, uint32_t slot, uint32_t face) {
    const uint32_t owner = kVersusFirstOwner + slot;
    const uint8_t* rec = p.record;
    // One buffer serves all text fields in turn, so each text must be passed on before the next is
    // read.
    char text[33];
    OwnerFieldText(rec, owner_rec::kFamilyName, text);
    SetOwnerFamilyName(owner, text);
    OwnerFieldText(rec, owner_rec::kGivenName, text);
    SetOwnerGivenName(owner, text);
    OwnerFieldText(rec, owner_rec::kReading, text);
    SetOwnerReading(owner, text);
    SetOwnerFemale(owner, ReadOwnerField(rec, owner_rec::kFemale));
    SetOwnerCrownNameUse(owner, 0, ReadOwnerField(rec, owner_rec::kCrownNameUse0));
    SetOwnerCrownNameUse(owner, 1, ReadOwnerField(rec, owner_rec::kCrownNameUse1));
    SetOwnerKind(owner, ReadOwnerField(rec, owner_rec::kRating));
    SetOwnerAffiliation(owner, ReadOwnerField(rec, owner_rec::kAffiliation));
    SetOwnerCrownNameMode(owner, ReadOwnerField(rec, owner_rec::kCrownNameMode));
    for (uint32_t c = 0; c < 2; ++c) {
        OwnerFieldText(rec, c == 0 ? owner_rec::kCrownName0 : owner_rec::kCrownName1, text);
        // An empty crown name stores the no-name value instead of registering an empty created
        // name.
        SetOwnerCrownNameWord(owner, c, text[0] ? AddCreatedName(text) : 0xFFFFFFFFu);
    }
    // Only faces 594 to 601 carry a picture of their own. The pixels are put together byte by
    // byte, so neither the alignment of the slot's bytes nor the machine's byte order matters.
    if (face >= kFirstVersusUserFace && face < kFirstVersusUserFace + kVersusSlots) {
        std::vector<uint16_t> pixels(kOwnerFaceBytes / 2);
        for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = static_cast<uint16_t>(OwnerRecLe(p.face + 2 * k, 2));
        StoreUserFace(static_cast<int32_t>(face), pixels.data());
    }
    SetOwnerFace(owner, face);
    SetOwnerTrainer(owner, 0, ReadOwnerField(rec, owner_rec::kTrainer0));
    SetOwnerTrainer(owner, 1, ReadOwnerField(rec, owner_rec::kTrainer1));
    SetOwnerSilks(owner, ReadOwnerField(rec, owner_rec::kSilks));
    StoreRegisteredOwnerParams(owner, OwnerFieldBytes(rec, owner_rec::kParams));
    SetOwnerRating(owner, 1);
}

}  // namespace

// Does nothing without a roster. The uploaded face is loaded before ChooseFaces, which looks at
// hasFace, and ChooseFaces reads the local owners' faces before the loop begins clearing owners
// 40-47.
void LoadOwnerVersusData(int32_t kind) {
    OwnerVersusState* state = g_VersusState;
    if (state == nullptr) return;
    const uint32_t count = state->CountUsed();
    g_VersusRanking.Init(kind, static_cast<int32_t>(count));
    state->BuildRankingNames();
    if (kind == 0) {
        plat::Files* files = plat::Get().files;
        SubHeapBuffer face(g_WorkHeap, kOwnerFaceBytes);
        // A missing file system or a failed buffer allocation gives handle 0 and is treated like a
        // missing file: slot 0 keeps the face state it had.
        const int handle = files && face.Data() ? files->Open(kUploadedFaceFileName, plat::OpenMode::Read) : 0;
        if (handle > 0) {
            // Only a whole face is taken; a short or long file leaves slot 0 with a stock face.
            const bool whole = files->Size(handle) == static_cast<long>(kOwnerFaceBytes) &&
                               files->Read(handle, face.Data(), kOwnerFaceBytes) == static_cast<long>(kOwnerFaceBytes);
            files->Close(handle);
            if (whole) SetFirstParticipantFace(state->slots[0], face.Data());
        }
    }
    uint32_t faces[kVersusSlots];
    ChooseFaces(*state, count, faces);
    // The rows of all eight slots are cleared, used or not, so a smaller roster leaves no
    // participants of an earlier one behind. Slot 3, for example, owns owner 43, ranch 28 and
    // person 81.
    for (uint32_t i = 0; i < kVersusSlots; ++i) {
        const uint32_t owner = kVersusFirstOwner + i;
        ClearOwner(owner);
        ClearRanch(25 + i);
        ClearRanchPerson(78 + i);
        ClearOwnerParams(owner);
        const VersusParticipant& p = state->slots[i];
        if (!p.used) continue;
        g_VersusRanking.entries[i].ownerId = static_cast<int32_t>(owner);
        InstallOwner(p, i, faces[i]);
        InstallRanch(p, owner, 25 + i, 78 + i);
        if (kind == 0) {
            // Internet play keeps each record with its identifier, in the form FillFromLobbyEntry
            // reads.
            uint8_t* upload = g_VersusRanking.uploadRecords[i];
            std::memcpy(upload, p.record, kOwnerExchangeBytes);
            std::memcpy(upload + kOwnerExchangeBytes, p.identifier, kVersusIdentifierBytes);
        }
    }
    for (uint32_t k = 0; k < 3; ++k) g_VersusRanking.stakePoints[k] = state->stakePoints[k];
}
