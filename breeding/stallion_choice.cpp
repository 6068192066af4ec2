// The choice of a stallion for one broodmare.
#include "breeding/stallion_choice.h"

#include "breeding/foal_inheritance.h"
#include "breeding/stallion_book.h"
#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

// Picks a stallion for one mare and holds the pedigree data that the picks share. The mare is
// prepared first; then a policy walks the candidates, drops those that fail the quick tests, and
// checks common ancestry from the cached side lists. The simple policies take the first stallion
// that passes, while the manager's and the owner's rank previews of the pairings. g_Caches lives
// on between calls, so it has to be reset when a new pass starts. The policies read the stallion
// books but do not write them; ChooseStallionForMare adds the booking itself.
constexpr uint32_t kFirstGroupedArea = 8;     // areas 8-12 serve each other's mares
constexpr uint32_t kRareLineShare = 2;        // a line below 2 % of its region is rare
constexpr uint32_t kVersusBookLimit = 10;
constexpr uint32_t kGreyCollector = 13;      // owner 13 cannot resist a grey
constexpr uint32_t kFirstGreyCoat = 6;       // coats 6 and above: the greys and the white
constexpr uint32_t kFixedPreference = 5;
constexpr uint32_t kTasteShortlistTop = 3;    // the choice is drawn among the best three

// The pedigree caches of the pass and the by-fee list.
struct MatingCaches {
    uint16_t side[kStallionNone][kSideListEntries] = {};
    PedigreeSummary summary[kStallionNone] = {};
    ParentInfo parent[kStallionNone] = {};   // the stallion as a pairing's sire
    // Vouches for the side list, summary and parent record together; clearing it is enough to have
    // all three built again.
    bool cached[kStallionNone] = {};
    PedigreeSummary mare;
    ParentInfo mareParent;                   // the current mare as a pairing's dam
    uint32_t preparedMare = UINT32_MAX;      // whose summary and parent record those are
    uint16_t byFee[kCandidateCapacity] = {};
    uint32_t byFeeCount = 0;
};
MatingCaches g_Caches;

// How many entries of a list a scan may read: at most `count`, the table's stallions, and none from
// an end mark (an id of 450 or more) on.
uint32_t ScanLength(uint32_t count, const uint16_t* list) {
    if (list == nullptr) return 0;
    // The two bounds come before the read, so a list of exactly `count` entries needs no end mark.
    // Lists are indexed only up to this length, which keeps the 450-entry work arrays and the
    // tables by id within bounds.
    uint32_t n = 0;
    while (n < count && n < kCandidateCapacity && list[n] < kStallionNone) ++n;
    return n;
}

bool IsRareLine(uint32_t stallion) {
    return GetSireLineShare(GetStallionRegion(stallion), GetStallionLine(stallion)) < kRareLineShare;
}

// The tests of the by-fee and random policies, besides room and the share.
struct PlainTests {
    // The policies fill these three by position, so their order matters.
    bool sameArea;
    bool otherLine;
    // Read only by PickTwoPassWith; PassesPlainTests does not look at it.
    bool rareLine;
};

uint32_t BreedingAreaOfMare(uint32_t mare) { return GetRanchArea(GetBroodmareRanch(mare)); }
uint32_t BreedingAreaOfStallion(uint32_t stallion) { return GetRanchArea(GetStallionRanch(stallion)); }
bool AreSameBreedingArea(uint32_t a, uint32_t b) {
    // Areas 9 and 12 match, 3 and 4 do not, nor do 7 and 8.
    return a == b || (a >= kFirstGroupedArea && b >= kFirstGroupedArea);
}

// What the plain tests read of the mare, read once for a whole walk over the candidates.
struct MareFacts {
    uint32_t area;
    uint32_t line;
    explicit MareFacts(uint32_t mare) : area(BreedingAreaOfMare(mare)), line(GetBroodmareLine(mare)) {}
};

bool PassesPlainTests(const PlainTests& t, uint32_t stallion, const MareFacts& mare) {
    if (!HasBookRoom(stallion)) return false;
    if (t.sameArea && !AreSameBreedingArea(BreedingAreaOfStallion(stallion), mare.area)) return false;
    return !t.otherLine || GetStallionLine(stallion) != mare.line;
}

uint32_t PickFirstByFeeWith(const PlainTests& t, uint32_t mare, uint32_t count, const uint16_t* mareSide) {
    // `count` is the length of the candidate list but cuts the by-fee list here: with 100
    // candidates, only its first 100 entries are looked at.
    const uint32_t n = ScanLength(MinUint(count, g_Caches.byFeeCount), g_Caches.byFee);
    const MareFacts facts(mare);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = g_Caches.byFee[i];
        // The first hit ends the walk, so the order given to SetByFeeList decides. The ancestry
        // search comes last because it builds a pair list for each stallion it tests.
        if (PassesPlainTests(t, s, facts) && CheckCommonAncestry(mareSide, s, nullptr, nullptr) < kStrictShareLimit) return s;
    }
    return kStallionNone;
}

// Pass 0 takes stallions without a booking, pass 1 those with one; one random start for both.
uint32_t PickTwoPassWith(const PlainTests& t, uint32_t mare, uint32_t count, const uint16_t* candidates,
                         const uint16_t* mareSide) {
    const uint32_t n = ScanLength(count, candidates);
    // An empty list has to leave before the draw, as the modulo below would divide by 0.
    if (n == 0) return kStallionNone;
    const uint32_t start = RandomBelow(static_cast<uint16_t>(n));
    const MareFacts facts(mare);
    for (uint32_t pass = 0; pass < 2; ++pass) {
        for (uint32_t k = 0; k < n; ++k) {
            // With n = 5 and a start of 3, the walk visits 3, 4, 0, 1, 2, so each candidate comes
            // up once in a pass.
            const uint32_t s = candidates[(start + k) % n];
            // The count must equal the pass number, so a stallion with two or more bookings is not
            // taken here even when his limit leaves room. This spreads the mares over the
            // stallions.
            if (GetStallionBookings(s) != pass || !PassesPlainTests(t, s, facts)) continue;
            if (t.rareLine && !IsRareLine(s)) continue;
            if (CheckCommonAncestry(mareSide, s, nullptr, nullptr) < kStrictShareLimit) return s;
        }
    }
    return kStallionNone;
}

// Area, line and the number of earlier bookings play no part here; the first stallion from the
// random start that passes the remaining tests is taken.
uint32_t PickAnyFrom(bool needRoom, uint32_t shareLimit, uint32_t mare, uint32_t count, const uint16_t* candidates,
                     const uint16_t* mareSide) {
    const uint32_t n = ScanLength(count, candidates);
    if (n == 0) return kStallionNone;
    const uint32_t start = RandomBelow(static_cast<uint16_t>(n));
    const bool mareAtHome = IsBroodmareInJapan(mare) != 0;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t s = candidates[(start + k) % n];
        // The test works one way only: a mare abroad may go to a stallion standing anywhere.
        if (mareAtHome && !IsStallionInJapan(s)) continue;
        if (needRoom && !HasBookRoom(s)) continue;
        // A share of 3000 is refused under the strict limit of 2500 and taken under the loose one
        // of 5000.
        if (CheckCommonAncestry(mareSide, s, nullptr, nullptr) < shareLimit) return s;
    }
    return kStallionNone;
}

// Walks the candidates in order: those that `admit` takes and that pass the strict share are
// evaluated, and `keyOf` gives the key of the ones it accepts. The accepted stallions and their
// keys come out sorted by key, highest first; returns how many.
template <typename Admit, typename KeyOf>
uint32_t RankEvaluatedCandidates(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide,
                                 Admit admit, KeyOf keyOf, uint16_t* ids, uint32_t* keys) {
    const uint32_t n = ScanLength(count, candidates);
    uint32_t found = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = candidates[i];
        // `admit` may draw a random number (an owner's wish for home or abroad), so it is called
        // once per candidate and in list order; another order would change the draws that follow.
        if (!admit(s)) continue;
        uint16_t pair[kPairListEntries];
        CommonAncestorList list;
        if (CheckCommonAncestry(mareSide, s, pair, &list) >= kStrictShareLimit) continue;
        // The key is written before the answer is known. A refused candidate's key is overwritten
        // by the next one or stays beyond `found`, where nothing reads it.
        if (!keyOf(EvaluateCandidate(mare, s, pair, list), &keys[found])) continue;
        ids[found++] = static_cast<uint16_t>(s);
    }
    // The ids move along with their keys, so entry 0 of both arrays is the best candidate.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, ids, nullptr, static_cast<int32_t>(found), 0, CompareKeys, 0);
    return found;
}

uint32_t PickByManagerWith(bool relaxed, uint32_t mare, uint32_t count, const uint16_t* candidates,
                           const uint16_t* mareSide) {
    uint16_t accepted[kCandidateCapacity];
    uint32_t keys[kCandidateCapacity];
    // The manager's policy only decides who is accepted; the accepted are then ranked by potential
    // + speed whatever the policy. Potential 12 with speed 60 (72) comes before potential 15 with
    // speed 50 (65).
    const uint32_t found = RankEvaluatedCandidates(
        mare, count, candidates, mareSide,
        [area = BreedingAreaOfMare(mare)](uint32_t s) {
            return HasBookRoom(s) && AreSameBreedingArea(BreedingAreaOfStallion(s), area);
        },
        [mare, relaxed](const MatingResult& r, uint32_t* key) {
            *key = r.potential + r.speed;
            return relaxed ? ManagerAcceptsMatingRelaxed(mare, r) : ManagerAcceptsMating(mare, r);
        },
        accepted, keys);
    return found == 0 ? kStallionNone : accepted[0];
}

bool ManagerJudges(uint32_t mare, const MatingResult& r, bool relaxed) {
    const uint32_t person = GetRanchPerson(GetBroodmareRanch(mare));
    // The skill sets the thresholds, so a higher value makes the manager harder to please.
    const uint32_t k = GetRanchPersonSkill2(person);
    switch (GetRanchPersonPolicy(person)) {
        // With k = 10, a potential of 15 is needed, or 10 when relaxed.
        case 0: return r.potential >= (relaxed ? k : k + 5);
        case 1: return relaxed ? r.inbreeding <= 3 && r.soundness >= k : r.inbreeding <= 2 && r.soundness >= k + 5;
        // Speed with little stamina: for k = 10, speed 60 and stamina up to 30, relaxed to 50 and
        // 40. The next case asks for the same speed but high stamina.
        case 2: return relaxed ? r.speed >= 5 * k && r.stamina <= 40 : r.speed >= 6 * k && r.stamina <= 30;
        case 3: return relaxed ? r.speed >= 5 * k && r.stamina >= 60 : r.speed >= 6 * k && r.stamina >= 70;
        // Any other policy value refuses every pairing, so the pick by manager returns 450 and the
        // caller needs another choice.
        default: return false;
    }
}

// (min(10, value) - 5) x (preference - 5).
int32_t TasteTerm(uint32_t value, uint32_t preference) {
    // Both values are made signed before the subtraction, or anything below 5 would wrap. Value 12
    // counts as 10, so with preference 8 the term is 5 x 3 = 15; value 2 gives -3 x 3 = -9. A
    // preference of 5 makes the term 0 for any value.
    return (static_cast<int32_t>(MinUint(10, value)) - 5) * (static_cast<int32_t>(preference) - 5);
}

}  // namespace

// ---- The caches ----------------------------------------------------------------------------------------

void TakeMatingCaches() {
    for (bool& c : g_Caches.cached) c = false;
    g_Caches.mare = PedigreeSummary{};
    g_Caches.mareParent = ParentInfo{};
    g_Caches.preparedMare = UINT32_MAX;
    // Until SetByFeeList is called again, the by-fee policies find nothing and return 450.
    g_Caches.byFeeCount = 0;
}


void CacheStallionPedigree(uint32_t stallion) {
    if (stallion >= kStallionNone) return;
    // The side list has to be built first, as the summary is made from it. The function does not
    // look at the flag, so calling it again refreshes an entry.
    BuildStallionSideList(stallion, g_Caches.side[stallion]);
    SummarizePairPedigree(&g_Caches.summary[stallion], g_Caches.side[stallion]);
    FillMatingParents(&g_Caches.parent[stallion], nullptr, stallion, 0);
    g_Caches.cached[stallion] = true;
}

const uint16_t* GetCachedStallionSide(uint32_t stallion) {
    // An id outside the table is answered with stallion 0's data, which keeps the index in range;
    // callers that must tell the two apart have to check the id first.
    if (stallion >= kStallionNone) stallion = 0;
    if (!g_Caches.cached[stallion]) CacheStallionPedigree(stallion);
    return g_Caches.side[stallion];
}

const PedigreeSummary& GetCachedStallionSummary(uint32_t stallion) {
    if (stallion >= kStallionNone) stallion = 0;
    if (!g_Caches.cached[stallion]) CacheStallionPedigree(stallion);
    return g_Caches.summary[stallion];
}

// Only one mare is held at a time, and preparing the next replaces her. The side list belongs to
// the caller, who hands it to the policies as `mareSide`.
void PrepareMareForMating(uint32_t mare, uint16_t* side) {
    BuildBroodmareSideList(mare, side);
    SummarizePairPedigree(&g_Caches.mare, side);
    FillMatingParents(nullptr, &g_Caches.mareParent, 0, mare);
    g_Caches.preparedMare = mare;
}

void SetByFeeList(const uint16_t* ids, uint32_t count) {
    g_Caches.byFeeCount = ScanLength(count, ids);
    // The ids are copied, so the caller may reuse his list afterwards.
    for (uint32_t i = 0; i < g_Caches.byFeeCount; ++i) g_Caches.byFee[i] = ids[i];
}

void SortStallionsByFee(uint16_t* ids, uint32_t count) {
    // Entries from an end mark on are not sorted and stay where they are.
    const uint32_t n = ScanLength(count, ids);
    uint32_t fees[kCandidateCapacity];
    for (uint32_t i = 0; i < n; ++i) fees[i] = GetStallionStudFee(ids[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(fees, ids, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
}

// ---- Candidate tests ----------------------------------------------------------------------------------

bool IsSameBreedingArea(uint32_t stallion, uint32_t mare) {
    return AreSameBreedingArea(BreedingAreaOfStallion(stallion), BreedingAreaOfMare(mare));
}

bool IsDifferentLine(uint32_t stallion, uint32_t mare) { return GetStallionLine(stallion) != GetBroodmareLine(mare); }

uint32_t CheckCommonAncestry(const uint16_t* mareSide, uint32_t stallion, uint16_t* pairList,
                             CommonAncestorList* list) {
    const uint16_t* s = GetCachedStallionSide(stallion);
    // The caller's pair list, when it wants one, is built in place rather than copied out after.
    uint16_t own[kPairListEntries];
    uint16_t* pair = pairList != nullptr ? pairList : own;
    // This is the list that EvaluateCandidate later takes as `pairList`, so both have to be called
    // for the same pair.
    BuildFoalList(s, mareSide, pair);
    return SearchPairForCommonAncestors(s, mareSide, pair, nullptr, list);
}

bool IsStallionAcceptableToOwner(uint32_t owner, uint32_t stallion) {
    const bool atHome = IsStallionInJapan(stallion) != 0;
    const uint32_t setting = GetOwnerSetting12(owner);
    // Setting 0 takes home stallions only and draws nothing.
    if (setting == 0) return atHome;
    const uint32_t step = setting == 1 ? 2 : 5;
    // With parameter 4 at 8, the chance is 16 % for setting 1 and 40 % for the higher ones. The
    // draw is made anew for each stallion asked about, and when it says abroad, a stallion at home
    // is refused.
    const bool abroad = ChancePercent(step * GetOwnerParam04(owner)) != 0;
    return abroad ? !atHome : atHome;
}

bool ManagerAcceptsMating(uint32_t mare, const MatingResult& result) { return ManagerJudges(mare, result, false); }
bool ManagerAcceptsMatingRelaxed(uint32_t mare, const MatingResult& result) { return ManagerJudges(mare, result, true); }

MatingResult EvaluateCandidate(uint32_t mare, uint32_t stallion, const uint16_t* pairList,
                               const CommonAncestorList& list) {
    MatingResult r;
    // The mare's summary is taken from the cache without comparing ids, so PrepareMareForMating
    // must have run for this mare.
    InitMatingResult(&r, GetCachedStallionSummary(stallion), g_Caches.mare);
    // The parents' records as the pass read them when it cached the stallion and prepared the mare;
    // nothing a pass writes (bookings, limits) is among them.
    if (stallion < kStallionNone && g_Caches.preparedMare == mare) {
        EvaluateMatingOfParents(&r, g_Caches.parent[stallion], g_Caches.mareParent, pairList, &list);
    } else {
        // With a stallion id out of range or another mare prepared, the parents are passed by id
        // and not from the cached records.
        EvaluateMating(&r, stallion, mare, pairList, &list);
    }
    return r;
}

// ---- Policies --------------------------------------------------------------------------------------------

uint32_t PickByManagerPolicy(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide) {
    return PickByManagerWith(false, mare, count, candidates, mareSide);
}
uint32_t PickByManagerPolicyRelaxed(uint32_t mare, uint32_t count, const uint16_t* candidates,
                                    const uint16_t* mareSide) {
    return PickByManagerWith(true, mare, count, candidates, mareSide);
}
uint32_t PickFirstByFeeOtherLine(uint32_t mare, uint32_t count, const uint16_t*, const uint16_t* mareSide) {
    // The unnamed candidate list is there only so that the function fits StallionPolicy.
    return PickFirstByFeeWith({true, true, false}, mare, count, mareSide);
}
uint32_t PickFirstByFee(uint32_t mare, uint32_t count, const uint16_t*, const uint16_t* mareSide) {
    return PickFirstByFeeWith({true, false, false}, mare, count, mareSide);
}
uint32_t PickRandomOtherLine(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide) {
    return PickTwoPassWith({true, true, false}, mare, count, candidates, mareSide);
}
uint32_t PickRandom(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide) {
    return PickTwoPassWith({true, false, false}, mare, count, candidates, mareSide);
}
uint32_t PickRareLineOtherLine(uint32_t mare, uint32_t count, const uint16_t* candidates,
                               const uint16_t* mareSide) {
    // The area test is off for the rare-line policies, so the mare may be sent to any area where
    // such a line has room.
    return PickTwoPassWith({false, true, true}, mare, count, candidates, mareSide);
}
uint32_t PickRareLine(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide) {
    return PickTwoPassWith({false, false, true}, mare, count, candidates, mareSide);
}
uint32_t PickAnyWithRoom(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide) {
    return PickAnyFrom(true, kStrictShareLimit, mare, count, candidates, mareSide);
}
uint32_t PickAny(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide) {
    // Room is not asked for here, so a stallion can be booked beyond his limit.
    return PickAnyFrom(false, kLooseShareLimit, mare, count, candidates, mareSide);
}

uint32_t PickFallbackStallion(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide) {
    const uint32_t s = PickAnyWithRoom(mare, count, candidates, mareSide);
    // The second try draws a new random start. It can still end in 450, for example when a mare at
    // home has no home stallion among the candidates.
    return s < kStallionNone ? s : PickAny(mare, count, candidates, mareSide);
}

// ---- A computer owner's taste ---------------------------------------------------------------------------

uint32_t TasteShortlistLength(uint32_t owner, uint32_t scored) {
    // Capped at 12 so that the subtraction cannot go below 0; a parameter of 12 or more leaves no
    // shortlist.
    const uint32_t room = 12 - MinUint(GetOwnerParam09(owner), 12);
    // Parameter 9 at 4 gives 8 x 8 / 2 = 32 %, so 16 of 50 scored stallions; at 0 it is 72 %.
    return PercentOf(scored, room * room / 2);
}

uint32_t ChooseStallionByOwnerTaste(uint32_t mare, uint32_t count, const uint16_t* candidates,
                                    const uint16_t* mareSide, uint32_t owner) {
    // Settled before the ranking, because the tests and the scores below both depend on the owner.
    if (owner >= kOwnerCount) owner = FindRanchOwner(GetBroodmareRanch(mare));
    uint16_t scored[kCandidateCapacity];
    uint32_t scores[kCandidateCapacity];
    const uint32_t found = RankEvaluatedCandidates(
        mare, count, candidates, mareSide,
        [owner](uint32_t s) { return HasBookRoom(s) && IsStallionAcceptableToOwner(owner, s); },
        [owner](const MatingResult& r, uint32_t* key) {
            *key = ComputeOwnerWeightedScore(owner, r.speed, r.stamina, r.potential, r.soundness);
            // Nothing is refused at this point; the score only sets the order.
            return true;
        },
        scored, scores);
    if (found == 0) return kStallionNone;
    const uint32_t g = MinUint(TasteShortlistLength(owner, found), found);
    // The first g entries are sorted again by taste, while the rest stay in score order behind
    // them. The score thus decides who is on the shortlist and the taste who leads it; a shortlist
    // of one needs no sorting.
    if (g >= 2) {
        uint32_t taste[kCandidateCapacity];
        for (uint32_t i = 0; i < g; ++i) taste[i] = ScoreStallionForOwner(owner, scored[i]);
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(taste, scored, nullptr, static_cast<int32_t>(g), 0, CompareKeys,
                                                      0);
    }
    // With g = 16 the draw is among entries 0 to 2, with g = 2 between the first two.
    return scored[RandomBelow(static_cast<uint16_t>(MinUint(kTasteShortlistTop, g)))];
}

int32_t ComputeStallionTaste(uint32_t owner, uint32_t stallion, int32_t share) {
    const uint32_t line = GetStallionLine(stallion);
    const uint32_t lineShare =
        share < 0 ? ComputeSireLineShareNow(line, GetStallionRegion(stallion)) : static_cast<uint32_t>(share);
    const uint32_t coat = GetStallionCoatColour(stallion);
    // Only owners 0-57 have parameters of their own; the rows above them are the special persons'
    // and the spare one, and an owner of 238 or more (a ranch without owner) has none at all.
    const bool ownRow = owner < kOwnerHolding;
    // These defaults make all three terms 0 and the coat neutral, so an owner without a row has a
    // taste of 0 for every stallion.
    uint32_t a = kFixedPreference, b = kFixedPreference, c = kFixedPreference, e = 1, z = 0;
    if (ownRow) {
        a = GetOwnerParam24(owner);
        b = GetOwnerParam14(owner);
        c = GetOwnerParam26(owner);
        e = GetOwnerCoatSetting(owner, coat);
        // Counts which of settings 1 to 4 are 0; the result, 0 to 4, raises the bonus for a
        // favoured coat.
        for (uint32_t n = 1; n <= 4; ++n) z += GetOwnerSetting(owner, n) == 0 ? 1 : 0;
    }
    // Fee and share are scaled down to the 0-10 range of TasteTerm: a fee field of 30 or a line
    // share of 20 already reaches the cap.
    const int32_t base = TasteTerm(GetStallionDistanceCode(stallion), a) +
                         TasteTerm(GetStallionFeeField(stallion) / 3, b) + TasteTerm(lineShare / 2, c);
    // Returns before the coat setting is looked at, so the 100 stands in place of that bonus or
    // deduction.
    if (owner == kGreyCollector && coat >= kFirstGreyCoat) return base + 100;
    // With z = 3 the bonus is 40; it runs from 10 to 50.
    if (e == 2) return base + 10 * static_cast<int32_t>(z) + 10;
    if (e == 0) return base - 10;
    return base;
}

uint32_t ScoreStallionForOwner(uint32_t owner, uint32_t stallion) {
    const uint32_t share = GetSireLineShare(GetStallionRegion(stallion), GetStallionLine(stallion));
    // The sort keys are unsigned: a taste of -30 becomes 970 and sorts below a neutral 1000, where
    // a plain cast would make it huge and put it first. The floor of 0 guards the same cast.
    return static_cast<uint32_t>(MaxInt(ComputeStallionTaste(owner, stallion, static_cast<int32_t>(share)) + 1000, 0));
}

// ---- One owner's choices -------------------------------------------------------------------------------

void PrepareMatingCaches(const uint16_t* stallions, uint32_t count) {
    ClearStallionBooks();
    // Has to follow the clear, which sets the limits to 0 as well.
    for (uint32_t id = 0; id < kStallionNone; ++id) SetStallionBookLimit(id, kVersusBookLimit);
    TakeMatingCaches();
    const uint32_t n = ScanLength(count, stallions);
    // Has to follow TakeMatingCaches, which would forget these entries. A stallion not listed is
    // cached when first asked for.
    for (uint32_t i = 0; i < n; ++i) CacheStallionPedigree(stallions[i]);
}

uint32_t ChooseStallionForMare(uint32_t mare, uint32_t owner, const uint16_t* candidates, uint32_t count) {
    uint16_t side[kSideListEntries];
    // Fills both the local side list and the cached summary that the owner's ranking reads, so it
    // comes before any pick.
    PrepareMareForMating(mare, side);
    uint32_t s = ChooseStallionByOwnerTaste(mare, count, candidates, side, owner);
    if (s >= kStallionNone) s = PickFallbackStallion(mare, count, candidates, side);
    // Booked at once, so the next mare's choice already sees one place less; the order in which
    // mares are handled therefore affects the result.
    AddStallionBooking(s);
    return s;
}

void FreeMatingCaches() {
    // The limits are now 0 too, so HasBookRoom is false for every stallion until limits are set
    // again.
    ClearStallionBooks();
    TakeMatingCaches();
}
