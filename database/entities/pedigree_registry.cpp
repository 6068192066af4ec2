// The pedigree registry's fields and the pedigree functions on ancestor lists.
#include "database/entities/pedigree_registry.h"

#include "database/entities/broodmare.h"
#include "database/entities/horse_names.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"

namespace {

// Stores registry horses as packed records that name their sire and dam by id, and works out
// inbreeding and factor sums from those links. Ancestor lists start with the parents, so sires sit
// at even positions; 15-entry pedigrees start with the horse itself, which shifts sires to odd
// indexes. The mating functions build one pedigree for each parent, compare the two sides, and
// measure a shared ancestor in the foal's list with GetAncestorBloodShare. Ids from kNone upwards
// stand for a missing horse throughout.
TableModule& T = g_RegistryTable;

// Ten bits could hold 1023, but the limit is 1000, the id that means no profile. As in the fields
// below, the last number matches what ClearRegistryEntry writes.
constexpr Field kProfile = BitsOf32(0, 0, 10, 1000, 1000);
constexpr Field kLine = BitsOf32(0, 10, 7, 100, 100);
// Unlike the six plain factors, this one rests at 1 in its 0-2 range, so it can move either way.
constexpr Field kSignedFactor = BitsOf32(0, 17, 2, 2, 1);
constexpr Field kFactor1 = BitsOf32(0, 19, 2, 2, 0);
constexpr Field kFactor2 = BitsOf32(0, 21, 2, 2, 0);
constexpr Field kFactor3 = BitsOf32(0, 23, 2, 2, 0);
constexpr Field kFactor4 = BitsOf32(0, 25, 2, 2, 0);
constexpr Field kFactor5 = BitsOf32(0, 27, 2, 2, 0);
constexpr Field kFactor6 = BitsOf32(0, 29, 2, 2, 0);
constexpr Field kSex = BitsOf32(0, 31, 1, 1, 0);
constexpr Field kFactorFlag = BitsOf32(4, 0, 1, 1, 0);
constexpr Field kFactorsShown = BitsOf32(4, 1, 1, 1, 0);
constexpr Field kForeignName = BitsOf32(4, 2, 1, 1, 0);
constexpr Field kLineBranch = BitsOf32(4, 3, 10, 1023, 0);
constexpr Field kEditorCreated = BitsOf32(4, 13, 1, 1, 0);
constexpr Field kNameWord = PlainU16(8, 0xFFFF, 0xFFFF);
constexpr Field kSire = PlainU16(12, 20000, 20000);
constexpr Field kDam = PlainU16(14, 20000, 20000);

constexpr uint32_t kNone = kRegistryNone;

}  // namespace

uint32_t GetRegistryNameWord(uint32_t id, uint32_t index) { return T.GetAt(id, kNameWord, index, 2, 2); }
void SetRegistryNameWord(uint32_t id, uint32_t index, uint32_t word) {
    // A word that fails the test leaves the old one in place. The test sees the full value, before
    // it is cut to 16 bits.
    if (IsWordIdOrNone(word)) T.SetAt(id, kNameWord, index, 2, 2, word & 0xFFFF);
}

const char* GetRegistryNameForm(uint32_t id, uint32_t form) {
    if (!T.IsValidId(id)) return g_EmptyText;
    uint16_t pair[2] = {static_cast<uint16_t>(GetRegistryNameWord(id, 0)),
                        static_cast<uint16_t>(GetRegistryNameWord(id, 1))};
    return GetNamePairTextRotating(pair, form);
}

// The foreign-name flag, 0 or 1, serves directly as the number of the name form.
const char* GetRegistryName(uint32_t id) { return GetRegistryNameForm(id, GetRegistryForeignName(id)); }

uint32_t GetRegistryProfileId(uint32_t id) { return T.Get(id, kProfile); }
void SetRegistryProfileId(uint32_t id, uint32_t profile) { T.Set(id, kProfile, profile); }
uint32_t GetRegistryLine(uint32_t id) { return T.Get(id, kLine); }
void SetRegistryLine(uint32_t id, uint32_t line) { T.Set(id, kLine, line); }
uint32_t GetRegistrySignedFactor(uint32_t id) { return T.Get(id, kSignedFactor); }
void SetRegistrySignedFactor(uint32_t id, uint32_t value) { T.Set(id, kSignedFactor, value); }
// Adding is given 2 as its limit and reducing 0, the two ends of the field's range.
uint32_t AddRegistrySignedFactor(uint32_t id, uint32_t amount) { return T.Add(id, kSignedFactor, amount, 2); }
uint32_t ReduceRegistrySignedFactor(uint32_t id, uint32_t amount) { return T.Reduce(id, kSignedFactor, amount, 0); }

// Makes the getter, the setter and the adder of one factor, with 2 as the adder's limit.
#define RZQQV_REGISTRY_FACTOR(get, set, add, field)                                        \
    uint32_t get(uint32_t id) { return T.Get(id, field); }                                 \
    void set(uint32_t id, uint32_t value) { T.Set(id, field, value); }                     \
    uint32_t add(uint32_t id, uint32_t amount) { return T.Add(id, field, amount, 2); }
RZQQV_REGISTRY_FACTOR(GetRegistryFactor1, SetRegistryFactor1, AddRegistryFactor1, kFactor1)
RZQQV_REGISTRY_FACTOR(GetRegistryFactor2, SetRegistryFactor2, AddRegistryFactor2, kFactor2)
RZQQV_REGISTRY_FACTOR(GetRegistryFactor3, SetRegistryFactor3, AddRegistryFactor3, kFactor3)
RZQQV_REGISTRY_FACTOR(GetRegistryFactor4, SetRegistryFactor4, AddRegistryFactor4, kFactor4)
RZQQV_REGISTRY_FACTOR(GetRegistryFactor5, SetRegistryFactor5, AddRegistryFactor5, kFactor5)
RZQQV_REGISTRY_FACTOR(GetRegistryFactor6, SetRegistryFactor6, AddRegistryFactor6, kFactor6)
#undef RZQQV_REGISTRY_FACTOR

uint32_t GetRegistryFactorFlag(uint32_t id) { return T.Get(id, kFactorFlag); }
void SetRegistryFactorFlag(uint32_t id, uint32_t value) { T.Set(id, kFactorFlag, value); }
// The flag is a single bit, so the limit here is 1 where the factors have 2.
uint32_t AddRegistryFactorFlag(uint32_t id, uint32_t amount) { return T.Add(id, kFactorFlag, amount, 1); }
uint32_t GetRegistrySex(uint32_t id) { return T.Get(id, kSex); }
void SetRegistrySex(uint32_t id, uint32_t sex) { T.Set(id, kSex, sex); }
uint32_t GetRegistryFactorsShown(uint32_t id) { return T.Get(id, kFactorsShown); }
void SetRegistryFactorsShown(uint32_t id, uint32_t flag) { T.Set(id, kFactorsShown, flag != 0 ? 1 : 0); }
uint32_t GetRegistryForeignName(uint32_t id) { return T.Get(id, kForeignName); }
void SetRegistryForeignName(uint32_t id, uint32_t flag) { T.Set(id, kForeignName, flag != 0 ? 1 : 0); }
uint32_t GetRegistryEditorCreated(uint32_t id) { return T.Get(id, kEditorCreated); }
void SetRegistryEditorCreated(uint32_t id, uint32_t flag) { T.Set(id, kEditorCreated, flag != 0 ? 1 : 0); }
uint32_t GetRegistryLineBranch(uint32_t id) { return T.Get(id, kLineBranch); }
void SetRegistryLineBranch(uint32_t id, uint32_t branch) { T.Set(id, kLineBranch, branch); }
uint32_t GetRegistrySire(uint32_t id) { return T.Get(id, kSire); }
void SetRegistrySire(uint32_t id, uint32_t sire) { T.Set(id, kSire, sire); }
uint32_t GetRegistryDam(uint32_t id) { return T.Get(id, kDam); }
void SetRegistryDam(uint32_t id, uint32_t dam) { T.Set(id, kDam, dam); }

void ClearRegistryEntry(uint32_t id) {
    if (!T.IsValidId(id)) return;
    // An empty first name word is what marks a slot as free, so from this line on
    // IsRegistrySlotFree returns 1 for the id.
    SetRegistryNameWord(id, 0, 0xFFFF);
    SetRegistryNameWord(id, 1, 0xFFFF);
    // Only the link is dropped; the pedigree profile it pointed to is not cleared here.
    SetRegistryProfileId(id, 1000);
    SetRegistryLine(id, 100);
    for (auto set : {SetRegistryFactor1, SetRegistryFactor2, SetRegistryFactor3, SetRegistryFactor4,
                     SetRegistryFactor5, SetRegistryFactor6}) {
        set(id, 0);
    }
    SetRegistrySignedFactor(id, 1);
    SetRegistryFactorFlag(id, 0);
    SetRegistrySex(id, 0);
    SetRegistryFactorsShown(id, 0);
    SetRegistryForeignName(id, 0);
    SetRegistryLineBranch(id, 0);
    SetRegistryEditorCreated(id, 0);
    SetRegistrySire(id, kNone);
    SetRegistryDam(id, kNone);
}

// Only the first word decides: an entry whose second word alone is set still counts as free.
int IsRegistrySlotFree(uint32_t id) { return GetRegistryNameWord(id, 0) == 0xFFFF ? 1 : 0; }

uint32_t FindFreeRegistryId() {
    // The free test of IsRegistrySlotFree read straight from each record: the search walks a long,
    // mostly full table, and every id it reaches is valid.
    return T.FindFree(0, kNone - 1, kNone, [](uint32_t id) { return ReadField(T.Record(id), kNameWord) == 0xFFFF; });
}

// ---- Ancestor lists ------------------------------------------------------------------------------

uint32_t BuildAncestorList(uint32_t sire, uint32_t dam, uint16_t* list, uint32_t deep) {
    // A 0 result means that nothing was written, so the caller must not read the list. Both
    // parents have to be known.
    if (list == nullptr || sire >= kNone || dam >= kNone || deep >= 2) return 0;
    const uint32_t count = deep ? kDeepAncestorList : kShortAncestorList;
    list[0] = static_cast<uint16_t>(sire);
    list[1] = static_cast<uint16_t>(dam);
    // The parents of position k go to 2k + 2 and 2k + 3, so position 0 fills 2 and 3, and position
    // 2 fills 6 and 7. They always lie behind k, which means list[k] is filled before it is read.
    for (uint32_t k = 0; 2 * k + 3 < count; ++k) {
        list[2 * k + 2] = static_cast<uint16_t>(GetRegistrySire(list[k]));
        list[2 * k + 3] = static_cast<uint16_t>(GetRegistryDam(list[k]));
    }
    return count;
}

// Adds up the share an ancestor gives through each place it holds among the sires (parity 0) or
// the dams (parity 1). The list must have been built with the same deep value, since 14 or 30
// positions are read.
uint32_t GetAncestorBloodShare(const uint16_t* list, uint32_t id, uint32_t parity, uint32_t deep) {
    // A missing ancestor may fill many places, and this test keeps it from counting as inbreeding.
    if (list == nullptr || id >= kNone) return 0;
    const uint32_t generations = deep ? 4 : 3;
    uint32_t share = 0, places = 0;
    uint32_t first = 0;   // first position of generation g: 0, 2, 6, 14
    for (uint32_t g = 1; g <= generations; ++g) {
        const uint32_t width = 1u << g;
        for (uint32_t p = first; p < first + width; ++p) {
            if ((p & 1) == (parity & 1) && list[p] == id) {
                // A place is worth 5000, 2500, 1250 or 625 in generations 1 to 4. An ancestor in
                // the third and the fourth generation gets 1250 + 625 = 1875.
                share += 10000u >> g;
                ++places;
            }
        }
        first += width;
    }
    // A single place is ordinary descent and gives 0; only a repeated ancestor has a share.
    return places >= 2 ? share : 0;
}

uint32_t GetMaxInbreedingShare(const uint16_t* list, uint32_t deep) {
    if (list == nullptr) return 0;
    const uint32_t count = deep ? kDeepAncestorList : kShortAncestorList;
    uint32_t best = 0;
    for (uint32_t p = 0; p < count; ++p) {
        bool seen = false;
        // Each id is measured once, at its first position, because GetAncestorBloodShare already
        // adds up its later places.
        for (uint32_t q = 0; q < p && !seen; ++q) seen = list[q] == list[p];
        if (seen) continue;
        uint32_t share = GetAncestorBloodShare(list, list[p], p & 1, deep);
        if (share > best) best = share;
    }
    return best;
}

uint32_t CountDistinctAncestorLines(const uint16_t* list) {
    if (list == nullptr) return 0;
    // The number of different parent lines among the eight great-grandparents: a key counts when
    // no earlier key equals it (what counting the steps of the sorted keys gives, without a sort;
    // the matings evaluate tens of thousands of pairs a season).
    uint16_t keys[8];
    uint32_t lines = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        keys[i] = static_cast<uint16_t>(GetSireLineParent(GetRegistryLine(list[6 + i])));
        bool seen = false;
        for (uint32_t j = 0; j < i && !seen; ++j) seen = keys[j] == keys[i];
        if (!seen) ++lines;
    }
    g_App.PumpMessages();
    return lines;
}

// Puts the horse at index 0 and a short ancestor list behind it, so the parents of index i are at
// 2i + 1 and 2i + 2. When either parent is missing, all 14 ancestors become kNone, even if the
// other parent is known.
void BuildPedigree15(uint32_t self, uint32_t sire, uint32_t dam, uint16_t* pedigree) {
    pedigree[0] = static_cast<uint16_t>(self < kNone ? self : kNone);
    // A horse without both parents has no list to read: its ancestors count as missing.
    if (BuildAncestorList(sire, dam, pedigree + 1, 0) == 0) {
        for (uint32_t i = 1; i < kPedigreeEntries; ++i) pedigree[i] = static_cast<uint16_t>(kNone);
    }
}

// Joins the pedigrees of sire and dam into the foal's deep list, without reading the registry
// again. The result has the same layout as BuildAncestorList gives.
void BuildFoalList(const uint16_t* s, const uint16_t* m, uint16_t* foal) {
    foal[0] = s[0];
    foal[1] = m[0];
    uint32_t out = 2;
    // Each round copies one generation, the sire's half before the dam's: indexes 1-2 of both go
    // to positions 2-5, indexes 3-6 to 6-13 and indexes 7-14 to 14-29. The start must move on by
    // the old width before the width doubles.
    for (uint32_t first = 1, width = 2; first < kPedigreeEntries; first += width, width *= 2) {
        for (uint32_t k = 0; k < width; ++k) foal[out++] = s[first + k];
        for (uint32_t k = 0; k < width; ++k) foal[out++] = m[first + k];
    }
}

namespace {

// Whether index i of a 15-entry pedigree holds a male: the root and the odd indexes.
bool IsMaleIndex(uint32_t i) { return i == 0 || (i & 1) != 0; }

// The first index of the dam's side that matches entry i of the sire's side (males against odd
// indexes, females against even ones), or kPedigreeEntries when none does.
uint32_t FindOnDamSide(const uint16_t* sireSide, uint32_t i, const uint16_t* damSide) {
    // Two missing ancestors hold the same id, and without this test they would pass for a common
    // one.
    if (sireSide[i] >= kNone) return kPedigreeEntries;
    const uint32_t start = IsMaleIndex(i) ? 1 : 0;
    // Males start at 1 and so skip the dam herself at index 0; females start at 0 and include her.
    for (uint32_t j = start; j < kPedigreeEntries; j += 2) {
        if (damSide[j] == sireSide[i]) return j;
    }
    return kPedigreeEntries;
}

void BuildStallionPedigree(uint32_t stallion, uint16_t* pedigree) {
    // The horse and its parents come from the stallion's own record, the older generations from
    // the registry.
    BuildPedigree15(GetStallionRegistryId(stallion), GetStallionSireRegistryId(stallion),
                    GetStallionDamRegistryId(stallion), pedigree);
}

void BuildBroodmarePedigree(uint32_t broodmare, uint16_t* pedigree) {
    BuildPedigree15(GetBroodmareRegistryId(broodmare), GetBroodmareSireRegistryId(broodmare),
                    GetBroodmareDamRegistryId(broodmare), pedigree);
}

uint32_t FindCross(uint32_t stallion, uint32_t broodmare, uint32_t firstI, uint32_t lastI,
                   uint32_t otherFirst, uint32_t otherCount, uint32_t wantedShare) {
    uint16_t s[kPedigreeEntries], m[kPedigreeEntries], foal[kDeepAncestorList];
    BuildStallionPedigree(stallion, s);
    BuildBroodmarePedigree(broodmare, m);
    BuildFoalList(s, m, foal);
    for (uint32_t i = firstI; i <= lastI; ++i) {
        // The pedigree index is one ahead of the list position, so odd indexes here need parity 0
        // in the foal's list.
        const uint32_t parity = (i & 1) ? 0 : 1;   // odd indexes hold sires
        for (uint32_t j = 0; j < otherCount; ++j) {
            // The share must match exactly, so an ancestor with a further place in the foal's list
            // is passed over. Two missing ids may compare equal, but their share is 0 and never
            // the wanted one.
            if (s[i] == m[otherFirst + j] && GetAncestorBloodShare(foal, s[i], parity, 1) == wantedShare) return s[i];
            if (m[i] == s[otherFirst + j] && GetAncestorBloodShare(foal, m[i], parity, 1) == wantedShare) return m[i];
        }
    }
    return kNone;
}

}  // namespace

// Gives the largest share among ancestors found on both sides of the mating. A horse repeated only
// within one parent's pedigree is left out, although GetMaxInbreedingShare would count it. The
// list must be a deep one, as the share is measured over four generations.
uint32_t GetMatingInbreedingShare(const uint16_t* foalList) {
    if (foalList == nullptr) return 0;
    uint16_t s[kPedigreeEntries], m[kPedigreeEntries];
    BuildPedigree15(foalList[0], GetRegistrySire(foalList[0]), GetRegistryDam(foalList[0]), s);
    BuildPedigree15(foalList[1], GetRegistrySire(foalList[1]), GetRegistryDam(foalList[1]), m);
    uint32_t best = 0;
    for (uint32_t i = 0; i < kPedigreeEntries; ++i) {
        if (FindOnDamSide(s, i, m) == kPedigreeEntries) continue;
        uint32_t share = GetAncestorBloodShare(foalList, s[i], IsMaleIndex(i) ? 0 : 1, 1);
        if (share > best) best = share;
    }
    return best;
}

// The parents themselves take part: a stallion that is the broodmare's own sire matches at index 0
// against her index 1.
int HasCommonAncestor(uint32_t stallion, uint32_t broodmare) {
    uint16_t s[kPedigreeEntries], m[kPedigreeEntries];
    BuildStallionPedigree(stallion, s);
    BuildBroodmarePedigree(broodmare, m);
    for (uint32_t i = 0; i < kPedigreeEntries; ++i) {
        if (FindOnDamSide(s, i, m) != kPedigreeEntries) return 1;
    }
    return 0;
}

uint32_t FindCross3x4Ancestor(uint32_t stallion, uint32_t broodmare) {
    // Indexes 3-6 are a parent's grandparents, the foal's third generation, and the 8 entries from
    // index 7 are its fourth. The wanted share is 1250 + 625 = 1875, and FindCross tries both
    // directions.
    return FindCross(stallion, broodmare, 3, 6, 7, 8, 1875);
}

uint32_t FindCross2x3Ancestor(uint32_t stallion, uint32_t broodmare) {
    // Here a parent's own parents, indexes 1-2, meet the other side's grandparents, indexes 3-6:
    // 2500 + 1250 = 3750.
    return FindCross(stallion, broodmare, 1, 2, 3, 4, 3750);
}

// ---- Factor sums ---------------------------------------------------------------------------------

void WeighRegistryFactors(int32_t* record, uint32_t id, int32_t weight) {
    if (record == nullptr) return;
    // The slots do not follow the factor numbers: slot 2 holds factor 5, slot 4 factor 3, and slot
    // 5 the flag. The signed factor is not part of the sum.
    const uint32_t values[7] = {GetRegistryFactor1(id), GetRegistryFactor2(id), GetRegistryFactor5(id),
                                GetRegistryFactor4(id), GetRegistryFactor3(id), GetRegistryFactorFlag(id),
                                GetRegistryFactor6(id)};
    // The cast comes before the multiplication so that a negative weight gives a negative result
    // instead of wrapping round.
    for (uint32_t i = 0; i < 7; ++i) record[i] = static_cast<int32_t>(values[i]) * weight;
}

int32_t SumWeightedFactors(const int32_t* record) {
    if (record == nullptr) return 0;
    int32_t sum = 0;
    for (uint32_t i = 0; i < 7; ++i) sum += record[i];
    return sum;
}

// Nearer generations weigh more: generation 1 gives 4 and generation 4 gives 1. Generation 5 gives
// 0, and later ones turn negative.
int32_t GetGenerationWeight(int32_t generation) { return 5 - generation; }

int32_t GetWeightedFactorSum(uint32_t id, int32_t generation) {
    int32_t record[7];
    WeighRegistryFactors(record, id, GetGenerationWeight(generation));
    return SumWeightedFactors(record);
}

void SumAncestorFactorsWeighted(const uint16_t* list, int32_t* out) {
    if (list == nullptr || out == nullptr) return;
    // Follows the male line on each side: the sire at 0, his sire at 2, and that horse's parents
    // at 6 and 7. The dam's side runs 1, 4, 10, 11 in the same way, so a short list is enough.
    static const uint32_t kSirePositions[4] = {0, 2, 6, 7};
    static const uint32_t kDamPositions[4] = {1, 4, 10, 11};
    // These equal GetGenerationWeight for generations 1, 2, 3 and 3; a change to one has to be
    // made in the other.
    static const int32_t kWeights[4] = {4, 3, 2, 2};
    int32_t record[7];
    // Both sums are built up in the loop, so they must start from 0; out[0] is the sire's side and
    // out[1] the dam's. With a null argument they are not written at all.
    out[0] = out[1] = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        WeighRegistryFactors(record, list[kSirePositions[i]], kWeights[i]);
        out[0] += SumWeightedFactors(record);
        WeighRegistryFactors(record, list[kDamPositions[i]], kWeights[i]);
        out[1] += SumWeightedFactors(record);
    }
}
