// Owners who leave racing and the owners who take their places: the leaving versus owners' stock
// and horses handed to the rest of the world, and the stored owner profiles brought into the game.
#include "season/owner_turnover.h"

#include <algorithm>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/owner_templates.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"

namespace {

constexpr uint32_t kLeavingOwners = 0xb0000000u;     // owners 0-57 of affiliation 0 or 1
constexpr uint32_t kStoredProfiles = 0xb0010000u;    // the same with the stored profiles
constexpr uint32_t kHeirOwners = 0xb0060000u;        // the same without the player and the club
constexpr uint32_t kStudRanches = 0xa0008000u;       // detailed ranches of areas 0-6 but the player's
constexpr uint32_t kRestingRanches = 0x00008000u;    // every ranch without the player's
constexpr uint32_t kAllRacehorses = 0x2000u;         // those out of racing included
constexpr uint32_t kAllStallions = 0x800000u;
constexpr uint32_t kAllBroodmares = 0x200000u;
constexpr uint32_t kRacehorsePool = kRacehorseOverseasFirst;   // the detailed home ids, shared out
// Added to the free places so that a ranch already over its share still scores above 0 and can
// take stock when nobody has space. A full ranch scores 1000, one with six places left 1006.
constexpr uint32_t kRoomBase = 1000;
constexpr uint32_t kLightCoatRanch = 8;      // takes only light coats
constexpr uint32_t kLightCoatOwner = 13;     // owns only light coats
constexpr uint32_t kLightCoat = 6;
constexpr uint32_t kDrawBelow = 100;
constexpr uint32_t kWeights[4] = {1, 3, 5, 7};
constexpr uint32_t kPlaces[4] = {15, 30, 60, 100};

// What the handing over counts and updates as it places each horse; alive only during the step.
struct Handover {
    uint32_t stallionRoom[kRanchCount] = {};
    uint32_t broodmareRoom[kRanchCount] = {};
    // Filled for all leaving owners before the first horse moves, so nothing is sent to a ranch
    // that is cleared later in the same step.
    bool leavingRanch[kRanchCount] = {};
    uint32_t racehorses[kOwnerCount] = {};
    uint32_t youngHorses[kOwnerCount] = {};
    uint32_t totalWeight = 0;
    uint32_t ownedYoungHorses = 0;
    uint32_t coat = 0;   // of the horse being placed
};
// The query callbacks get only an id, so the score functions reach the counts through this
// pointer; they must not run while it is null.
Handover* g_Handover = nullptr;

bool TakesCoat(uint32_t ranchOrOwner, uint32_t special) {
    return ranchOrOwner != special || g_Handover->coat >= kLightCoat;
}

bool IsOpenFor(uint32_t ranch) {
    return ranch < kRanchCount && !IsCreatedRanchSlot(ranch) && !g_Handover->leavingRanch[ranch];
}

// A result of 0 keeps the ranch out of the pick, which is how closed ranches and unsuitable coats
// are refused. The room is read live, so every earlier placement by MoveStockAway already counts.
uint32_t ScoreStallionRanch(uint32_t ranch) {
    if (!IsOpenFor(ranch) || !TakesCoat(ranch, kLightCoatRanch)) return 0;
    return g_Handover->stallionRoom[ranch];
}

uint32_t ScoreBroodmareRanch(uint32_t ranch) {
    if (!IsOpenFor(ranch) || !TakesCoat(ranch, kLightCoatRanch)) return 0;
    return g_Handover->broodmareRoom[ranch];
}

uint32_t DrawRestingRanch(uint32_t ranch) {
    if (!IsOpenFor(ranch) || IsStallionStationRanch(ranch)) return 0;
    // The highest draw wins, which makes the pick random among the eligible ranches. The added 1
    // keeps a draw of 0 from counting as a refusal.
    return RandomBelow(kDrawBelow) + 1u;
}

bool IsHeir(uint32_t owner) { return owner < kOwnerCount && !IsVersusOwnerId(owner); }

uint32_t WeightOf(uint32_t owner) { return OwnerWeightOfKind(GetOwnerKind(owner)); }

// The heir furthest below his weighted share scores highest. HandOverHorses raises the held count
// after each horse it places, so the choice shifts to others as he fills up.
uint32_t ScoreRacehorseHeir(uint32_t owner) {
    if (!IsHeir(owner) || !TakesCoat(owner, kLightCoatOwner)) return 0;
    return ComputeOwnerShareScore(kRacehorsePool, WeightOf(owner), g_Handover->totalWeight,
                                  g_Handover->racehorses[owner]);
}

uint32_t ScoreYoungHorseHeir(uint32_t owner) {
    if (!IsHeir(owner) || !TakesCoat(owner, kLightCoatOwner)) return 0;
    return ComputeOwnerShareScore(g_Handover->ownedYoungHorses, WeightOf(owner), g_Handover->totalWeight,
                                  g_Handover->youngHorses[owner]);
}

// The best pick of a query with a score callback; the query's none id when nothing scored.
template <typename Query>
uint32_t PickBest(Query query, uint32_t flags, FindCallback score, uint32_t coat, const uint32_t& best) {
    // The coat has to be in place before the query starts, because the score callbacks read it
    // from the handover.
    g_Handover->coat = coat;
    query(flags | kFindBestPick, score, nullptr);
    // `best` refers to the global the query writes, so this returns the new pick; passed by value,
    // it would still hold the id from before the query.
    return best;
}

uint32_t PickRestingRanch() { return PickBest(FindRanches, kRestingRanches, DrawRestingRanch, 0, g_BestRanch); }

void CountHoldings(Handover& h, const std::vector<uint32_t>& leaving) {
    for (uint32_t o : leaving) {
        const uint32_t ranch = GetOwnerRanch(o);
        if (ranch < kRanchCount) h.leavingRanch[ranch] = true;
    }
    uint32_t stallions[kRanchCount] = {}, mares[kRanchCount] = {};
    uint32_t allStallions = 0;
    std::vector<uint16_t> ids(kBroodmareNone + 1);
    uint32_t n = FindStallionsNoFilter(kAllStallions, ids.data());
    for (uint32_t i = 0; i < n; ++i) {
        ++allStallions;
        const uint32_t ranch = GetStallionRanch(ids[i]);
        if (ranch < kRanchCount) ++stallions[ranch];
    }
    n = FindBroodmaresNoFilter(kAllBroodmares, ids.data());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t ranch = GetBroodmareRanch(ids[i]);
        if (ranch < kRanchCount) ++mares[ranch];
    }
    // Ranches in use only: the templates of the stored profiles stand nowhere.
    uint16_t ranches[kRanchCount + 1];
    const uint32_t r = FindRanchesNoFilter(0, ranches);
    uint32_t levelSum = 0;
    for (uint32_t i = 0; i < r; ++i) {
        // Created ranches are left out of the level sum as they are out of the room loop below;
        // counting them here would shrink the shares of the ranches that can receive stallions.
        if (!IsCreatedRanchSlot(ranches[i])) levelSum += GetRanchFacilityF(ranches[i]);
    }
    for (uint32_t i = 0; i < r; ++i) {
        const uint32_t id = ranches[i];
        if (IsCreatedRanchSlot(id)) continue;
        h.stallionRoom[id] = ComputeStallionRoom(allStallions, GetRanchFacilityF(id), levelSum, stallions[id]);
        h.broodmareRoom[id] = ComputeBroodmareRoom(GetRanchFacilityA(id), mares[id], IsStallionStationRanch(id) != 0);
    }

    uint16_t owners[kOwnerCount + 1];
    // The weights are summed over the same owners the heir query offers, so the shares divide the
    // pool among those who can receive.
    const uint32_t o = FindOwnersNoFilter(kHeirOwners, owners);
    for (uint32_t i = 0; i < o; ++i) {
        if (IsHeir(owners[i])) h.totalWeight += WeightOf(owners[i]);
    }
    std::vector<uint16_t> horses(kRacehorseNone + 1);
    n = FindRacehorsesNoFilter(kAllRacehorses, horses.data());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t owner = GetHorseOwner(horses[i]);
        if (owner < kOwnerCount) ++h.racehorses[owner];
    }
    n = FindYoungHorsesNoFilter(0, horses.data());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t owner = GetYoungHorseOwner(horses[i]);
        if (owner >= kOwnerCount) continue;
        ++h.youngHorses[owner];
        ++h.ownedYoungHorses;
    }
}

// The accessors of the stock one leaving ranch hands over: its stallions and its broodmares.
struct StockTable {
    uint32_t flags;
    uint32_t (*ofRanch)(uint32_t flags, uint16_t* out, uint32_t ranch);
    uint32_t (*coat)(uint32_t id);
    void (*setRanch)(uint32_t id, uint32_t ranch);
    FindCallback score;
    uint32_t (Handover::*room)[kRanchCount];
};
const StockTable kStallionStock = {kAllStallions, FindStallionsOfRanchNoFilter, GetStallionCoatColour,
                                   SetStallionRanch, ScoreStallionRanch, &Handover::stallionRoom};
const StockTable kBroodmareStock = {kAllBroodmares, FindBroodmaresOfRanchNoFilter, GetBroodmareCoatColour,
                                    SetBroodmareRanch, ScoreBroodmareRanch, &Handover::broodmareRoom};

void MoveStockAway(Handover& h, const StockTable& t, uint32_t ranch) {
    std::vector<uint16_t> ids(kBroodmareNone + 1);
    const uint32_t n = t.ofRanch(t.flags, ids.data(), ranch);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t to = PickBest(FindRanches, kStudRanches, t.score, t.coat(ids[i]), g_BestRanch);
        if (to >= kRanchCount) continue;
        t.setRanch(ids[i], to);
        // The chosen ranch had a score above 0, so this cannot wrap. With rooms of 1006 and 1004,
        // the first ranch takes two animals before the two are level, so the stock spreads out.
        --(h.*t.room)[to];
    }
}

// The ranch a horse kept at a leaving ranch goes to: its owner's, else a random one. An owner
// who leaves later this year has no ranch to offer.
uint32_t NewRestingRanch(uint32_t owner) {
    const uint32_t ranch = owner < kOwnerCount ? GetOwnerRanch(owner) : kRanchCount;
    if (ranch < kRanchCount && !g_Handover->leavingRanch[ranch]) return ranch;
    return PickRestingRanch();
}

// The accessors of the horses a leaving owner hands over: his racehorses and his young horses.
// "Born" is the racehorse's birth ranch and the young horse's own ranch.
struct HorseTable {
    uint32_t none;
    uint32_t flags;
    uint32_t (*ofOwner)(uint32_t flags, uint16_t* out, uint32_t owner);
    uint32_t (*ofRanch)(uint32_t flags, uint16_t* out, uint32_t ranch);
    uint32_t (*all)(uint32_t flags, uint16_t* out);
    uint32_t (*owner)(uint32_t id);
    void (*setOwner)(uint32_t id, uint32_t owner);
    uint32_t (*coat)(uint32_t id);
    uint32_t (*kept)(uint32_t id);
    void (*setKept)(uint32_t id, uint32_t ranch);
    uint32_t (*born)(uint32_t id);
    void (*setBorn)(uint32_t id, uint32_t ranch);
    FindCallback score;
    uint32_t (Handover::*held)[kOwnerCount];
};
const HorseTable kRacehorses = {kRacehorseNone, kAllRacehorses, FindRacehorsesOfOwnerNoFilter,
                                FindRacehorsesOfRanchNoFilter, FindRacehorsesNoFilter, GetHorseOwner,
                                SetHorseOwner, GetHorseCoatColour, GetHorseKeptRanch, SetHorseKeptRanch,
                                GetHorseBirthRanch, SetHorseBirthRanch, ScoreRacehorseHeir, &Handover::racehorses};
const HorseTable kYoungHorses = {kYoungHorseNone, 0, FindYoungHorsesOfOwnerNoFilter,
                                 FindYoungHorsesOfRanchNoFilter, FindYoungHorsesNoFilter, GetYoungHorseOwner,
                                 SetYoungHorseOwner, GetYoungHorseCoatColour, GetYoungHorseKeptRanch,
                                 SetYoungHorseKeptRanch, GetYoungHorseRanch, SetYoungHorseRanch,
                                 ScoreYoungHorseHeir, &Handover::youngHorses};

// Works in three passes whose order matters: first the owner's horses get an heir, then whatever
// is still kept at the leaving ranch gets a new home, and last the birth references are rewritten
// from the kept ranch, which must be final by then. Other owners' horses boarding at the ranch are
// moved by the second pass.
void HandOverHorses(Handover& h, const HorseTable& t, uint32_t o, uint32_t ranch) {
    std::vector<uint16_t> ids(t.none + 1);
    uint32_t n = t.ofOwner(t.flags, ids.data(), o);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t heir = PickBest(FindOwners, kHeirOwners, t.score, t.coat(ids[i]), g_BestOwner);
        if (heir >= kOwnerCount) continue;
        t.setOwner(ids[i], heir);
        ++(h.*t.held)[heir];
        // An heir without a ranch leaves the horse where it is; if that is the leaving ranch, the
        // second pass finds it a place.
        if (HasOwnerRanch(heir)) t.setKept(ids[i], GetOwnerRanch(heir));
    }
    if (ranch >= kRanchCount) return;
    n = t.ofRanch(t.flags, ids.data(), ranch);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t to = NewRestingRanch(t.owner(ids[i]));
        if (to < kRanchCount) t.setKept(ids[i], to);
    }
    n = t.all(t.flags, ids.data());
    for (uint32_t i = 0; i < n; ++i) {
        // Clearing the ranch frees its slot for a profile brought in later, so a horse still
        // naming it would seem to come from the new ranch.
        if (t.born(ids[i]) == ranch) t.setBorn(ids[i], t.kept(ids[i]));
    }
}

void MarkTemplatesUnavailable(uint32_t owner) {
    for (uint32_t k = 0; k < kTemplatesPerOwner; ++k) SetTemplateAvailable(GetTemplateIndex(owner, k), 0);
}

void HandOverLeavingOwners(const std::vector<uint32_t>& leaving) {
    Handover h;
    g_Handover = &h;
    CountHoldings(h, leaving);
    for (uint32_t o : leaving) {
        const uint32_t ranch = GetOwnerRanch(o);
        const bool hasRanch = ranch < kRanchCount;
        const uint32_t person = hasRanch ? GetRanchPerson(ranch) : kRanchPersonCount;
        if (hasRanch) {
            MoveStockAway(h, kStallionStock, ranch);
            MoveStockAway(h, kBroodmareStock, ranch);
        }
        HandOverHorses(h, kRacehorses, o, hasRanch ? ranch : kRanchCount);
        HandOverHorses(h, kYoungHorses, o, hasRanch ? ranch : kRanchCount);
        // Clearing comes last, because the steps above still look up this owner's horses and the
        // stock of his ranch. `person` was read beforehand, while the ranch record still named
        // them.
        if (person < kRanchPersonCount) ClearRanchPerson(person);
        if (hasRanch) ClearRanch(ranch);
        ClearOwner(o);
        MarkTemplatesUnavailable(o);
    }
    g_Handover = nullptr;
}

// A stored profile comes in only when it finds a versus owner slot, a created ranch and a created
// ranch person free, and has a template ranch with a template person to build them from;
// otherwise it stays stored for a later year.
bool BringInProfile(uint32_t profile) {
    const uint32_t owner = FindFreeVersusOwnerSlot();
    const uint32_t ranch = FindFreeCreatedRanch();
    const uint32_t person = FindFreeCreatedRanchPerson();
    const uint32_t fromRanch = GetOwnerRanch(profile);
    const uint32_t fromPerson = fromRanch < kRanchCount ? GetRanchPerson(fromRanch) : kRanchPersonCount;
    // Slots and templates are all checked before the first write, so a refused profile leaves the
    // game data untouched.
    if (!IsVersusOwnerId(owner) || !IsCreatedRanchSlot(ranch) || !IsRanchPersonCreatedSlot(person)) return false;
    if (!IsRanchTemplate(fromRanch) || !IsRanchPersonTemplate(fromPerson)) return false;

    CopyRegisteredOwnerToVersus(owner, profile);
    CopyOwnerParamsToVersus(owner, profile);
    CreateRanchFromTemplate(ranch, fromRanch);
    CreateRanchPersonFromTemplate(person, fromPerson);
    for (uint32_t k = 0; k < kTemplatesPerOwner; ++k) {
        // The horse templates move by position, entry k of the profile to entry k of the new
        // owner, and the profile's own entry is then marked unavailable.
        const uint32_t from = GetTemplateIndex(profile, k);
        SetOwnerHorseTemplate(GetTemplateIndex(owner, k), GetOwnerHorseTemplate(from));
        SetTemplateAvailable(from, 0);
    }
    SetRanchPerson(ranch, person);
    SetOwnerRanch(owner, ranch);
    // The copies are complete, so the profile and its template ranch and person are emptied. This
    // is reached only on success, and it uses the profile up.
    ClearOwner(profile);
    ClearOwnerParams(profile);
    ClearRanch(fromRanch);
    ClearRanchPerson(fromPerson);
    return true;
}

}  // namespace

// Kinds above 3 weigh like kind 3, so kind 5 gives 7 and the table is never read past its end.
uint32_t OwnerWeightOfKind(uint32_t kind) { return kWeights[std::min<uint32_t>(kind, 3)]; }

// Example: a pool of 1000, weight 5 and a total of 200 give a share of 25. With 20 held the score
// is 6, with 30 held it is 1, so an owner over his share can still be picked when nobody is below
// theirs.
uint32_t ComputeOwnerShareScore(uint32_t pool, uint32_t weight, uint32_t totalWeight, uint32_t held) {
    // The product comes first because dividing first would lose the fraction: 100 * 7 / 150 is 4,
    // while 100 / 150 * 7 is 0.
    const uint32_t share = totalWeight != 0 ? pool * weight / totalWeight : 0;
    return (share > held ? share - held : 0) + 1;
}

// With 300 stallions, level 2 and a level sum of 60 the share is 10: four standing there give
// 1006, twelve give 1000. Level 0 returns before the base is added, so such a ranch is not picked
// at all.
uint32_t ComputeStallionRoom(uint32_t allStallions, uint32_t level, uint32_t levelSum, uint32_t standing) {
    if (level == 0) return 0;
    const uint32_t share = levelSum != 0 ? allStallions * level / levelSum : 0;
    return (share > standing ? share - standing : 0) + kRoomBase;
}

// Level 2 has 60 places, so 45 mares give 1015 and 70 give 1000; levels above 3 count as 3.
uint32_t ComputeBroodmareRoom(uint32_t facilityLevel, uint32_t mares, bool stallionStation) {
    if (stallionStation) return 0;
    const uint32_t places = kPlaces[std::min<uint32_t>(facilityLevel, 3)];
    return (places > mares ? places - mares : 0) + kRoomBase;
}

// Leaving owners go first because they free the versus owner slots, created ranches and ranch
// persons that BringInProfile looks for. In the reverse order a full set of slots would keep the
// profiles out for another year.
void ReplaceRetiringOwners() {
    uint16_t owners[kOwnerCount + 1];
    uint32_t n = FindOwnersNoFilter(kLeavingOwners, owners);
    std::vector<uint32_t> leaving;
    for (uint32_t i = 0; i < n; ++i) {
        if (IsVersusOwnerActive(owners[i])) leaving.push_back(owners[i]);
    }
    if (!leaving.empty()) HandOverLeavingOwners(leaving);

    n = FindOwnersNoFilter(kStoredProfiles, owners);
    for (uint32_t i = 0; i < n; ++i) {
        if (IsRegisteredOwnerId(owners[i])) BringInProfile(owners[i]);
    }
}
