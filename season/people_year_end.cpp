// The people's year end: the leaving owners' farewells, the jockeys, the trainers' ranking and
// further jockeys, the owners' and ranches' ranking and decay, the ranch manager's lesson from the
// new two-year-olds and the grey champion.
#include "season/people_year_end.h"

#include <algorithm>
#include <iterator>

#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "season/jockeys_year_end.h"
#include "season/year_end_sorting.h"

namespace {

constexpr uint32_t kPeopleYearEndNoJockey = kJockeyCount;
constexpr uint32_t kStableJockeyUse = 0xFFFFFFFFu;
constexpr uint32_t kMainTrainers = 0x80000000u;
constexpr uint32_t kRankedRanches = 0xA00C0000u;
constexpr uint32_t kLeavingOwnersWord = 0x30000000u;
constexpr uint32_t kAllRacehorsesBest = 0x2001u;
constexpr uint32_t kMostUses = 3;
constexpr uint32_t kDetailedRanches = 48;
constexpr uint32_t kMessageLeavingOwners = 47030;
constexpr uint32_t kMessageFarewell = 47031;

uint32_t IsLeavingOwner(uint32_t o) { return o >= 40 && o <= 47 && IsVersusOwnerActive(o) ? 1 : 0; }

int32_t LeavingOwnerTalk(uint32_t o) {
    SetMsgOwner(static_cast<uint16_t>(o), 0);
    Dialogue& d = GetDialogue();
    const uint32_t owner = OwnerSpeaker(o);
    d.Open(owner);
    d.Say(owner, kMessageFarewell);
    d.Close();
    return 6;
}

// Ranks the ids by their keys, highest first; the rank of each goes to `push`.
void RankAndPush(uint16_t* ids, uint32_t* keys, uint32_t n, void (*push)(uint32_t id, uint32_t rank)) {
    SortIdsByKey(keys, ids, n, true, true);
    static uint32_t ranks[kTrainerCount + kRanchCount + kOwnerCount];
    AssignTiedRanks(n, keys, ranks);
    for (uint32_t i = 0; i < n; ++i) push(ids[i], std::min(ranks[i], 254u));
}


// The year's figure kept as last year's, which is the ranking key.
uint32_t KeepOwnerEarnings(uint32_t o) {
    SetOwnerEarningsSnapshot(o, GetOwnerEarnings(o));
    return GetOwnerEarningsSnapshot(o);
}
uint32_t KeepRanchPrize(uint32_t r) {
    SetRanchLastYearPrize(r, GetRanchPrize(r));
    return GetRanchLastYearPrize(r);
}

// Keeps each figure and ranks by it in one go, so it has to run before AdjustOwnerYearly and
// AdjustRanchYearly set the year's figures to 0.
void RankYearFigures(uint16_t* ids, uint32_t n, uint32_t (*keep)(uint32_t id), void (*push)(uint32_t, uint32_t)) {
    static uint32_t keys[kOwnerCount];
    n = std::min(n, kOwnerCount);
    for (uint32_t i = 0; i < n; ++i) keys[i] = keep(ids[i]);
    RankAndPush(ids, keys, n, push);
}

void RankRanchesByPrize(uint16_t* ids, uint32_t n) { RankYearFigures(ids, n, KeepRanchPrize, PushRanchRankHistory); }

// Ranks a copy of the ids, because RankAndPush reorders the array it gets and the caller goes on
// using its own. KeepTrainerFinishes comes first: the keys are read from last year's finishes, so
// the season just ended must already be stored there.
void RankTrainersByFinishes(uint16_t* ids, uint32_t n) {
    uint16_t order[kTrainerCount + 1];
    uint32_t keys[kTrainerCount];
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t t = ids[i];
        KeepTrainerFinishes(t);
        order[i] = static_cast<uint16_t>(t);
        keys[i] = PlacingsRankKey(GetTrainerFinishesLastYear(t, 0), GetTrainerFinishesLastYear(t, 1),
                                  GetTrainerFinishesLastYear(t, 2));
    }
    RankAndPush(order, keys, n, ShiftTrainerRankHistory);
}

uint32_t RateNewRacehorseForManager(uint32_t h) {
    if (TeachesRanchManager(GetHorseAge(h), GetHorseStrength(h), GetHorseGrowthType(h), GetHorseFormCap(h))) {
        const uint32_t manager = GetPlayerRanchManager();
        AddRanchPersonExp4(manager, static_cast<uint32_t>(GetRanchPersonFlagD(manager)) + RandomBelow(2));
    }
    return 0;
}

// The query keeps the highest score, so among the retiring home horses with a graded win and coat
// 6 or above the greatest earner is chosen. A result of 0 rules a horse out.
uint32_t ScoreGreyChampion(uint32_t h) {
    if (!IsHorseRetiring(h) || !IsDetailedDomesticId(h) || !IsHorseGradedWinner(h) || GetHorseCoatColour(h) <= 5) return 0;
    return GetHorseTotalEarnings(h);
}

}  // namespace

// Has to run while the leaving owners still exist, since ReplaceRetiringOwners clears their
// records.
void ShowLeavingOwners() {
    if (IsAutoAdvanceOn()) return;
    uint16_t ids[kOwnerCount + 1];
    if (FindOwners(kLeavingOwnersWord, IsLeavingOwner, ids) == 0) return;
    GetDialogue().Say(CurrentSecretarySpeaker(), kMessageLeavingOwners);
    // Each owner's information window has his farewell as its command.
    BrowseOwnerList(ids, LeavingOwnerTalk);
}

// `use` is shared by all trainers and carries over from call to call, so whoever is served first
// has the widest choice. The order of `jockeys` is the order of preference. Slots already filled
// are kept.
void FillTrainerJockeySlots(uint32_t t, const uint16_t* jockeys, uint32_t n, uint32_t* use) {
    const uint32_t location = GetTrainerStableLocation(t);
    for (uint32_t slot = 0; slot < 2; ++slot) {
        if (GetTrainerJockeyB(t, slot) < kJockeyCount) continue;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = jockeys[i];
            if (j >= kJockeyCount || GetTrainerJockeyB(t, 0) == j || GetTrainerJockeyB(t, 1) == j) continue;
            // A jockey with two uses can still be taken and then stands at 3, which closes him to
            // later trainers in this loop.
            if (GetJockeyAffiliation(j) != location || use[j] >= kMostUses) continue;
            SetTrainerJockeyB(t, slot, j);
            ++use[j];
            break;
        }
    }
    if (GetTrainerJockeyB(t, 0) < kJockeyCount || GetTrainerJockeyB(t, 1) < kJockeyCount) return;
    // Every jockey of the location is taken three times over: the least used still rides here.
    uint32_t best = kPeopleYearEndNoJockey;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = jockeys[i];
        // Without the last test a location with only stable jockeys would give one of them out,
        // and the increment below would wrap his mark to 0.
        if (j >= kJockeyCount || GetJockeyAffiliation(j) != location || use[j] == kStableJockeyUse) continue;
        // Strictly less, so of equally used jockeys the earlier in the list wins. The pick may
        // pass the limit: from 3 he goes to 4, and the next trainer in need gets one still at 3.
        if (best == kPeopleYearEndNoJockey || use[j] < use[best]) best = j;
    }
    if (best == kPeopleYearEndNoJockey) return;
    SetTrainerJockeyB(t, 0, best);
    ++use[best];
}

void AdjustTrainerYearly(uint32_t t, const uint16_t* jockeys, uint32_t n, uint32_t* use) {
    if (IsTrainerLight(t)) return;
    if (GetTrainerRating(t) > 9) SubTrainerRating(t, 2 + RandomBelow(2));
    FillTrainerJockeySlots(t, jockeys, n, use);
}

void UpdateTrainersYearly() {
    static uint32_t use[kJockeyCount];
    std::fill(std::begin(use), std::end(use), 0u);
    uint16_t mains[kTrainerCount + 1];
    const uint32_t m = FindTrainersNoFilter(kMainTrainers, mains);
    for (uint32_t i = 0; i < m; ++i) {
        const uint32_t j = GetTrainerJockey(mains[i]);
        if (j < kJockeyCount) use[j] = kStableJockeyUse;
    }
    for (uint32_t i = 0; i < m; ++i) {
        for (uint32_t k = 0; k < 2; ++k) {
            const uint32_t j = GetTrainerJockeyB(mains[i], k);
            // The loop above has marked all stable jockeys before this counting starts; adding to
            // a mark would wrap it to 0 and make the jockey look unused.
            if (j < kJockeyCount && use[j] != kStableJockeyUse) ++use[j];
        }
    }
    // This has to come before the trainers are sorted below, which goes by the newest rank in
    // their history.
    RankTrainersByFinishes(mains, m);

    uint16_t jockeys[kJockeyCount + 1];
    uint32_t jockeyKeys[kJockeyCount];
    const uint32_t nj = FindJockeysNoFilter(kMainTrainers, jockeys);
    for (uint32_t i = 0; i < nj; ++i) jockeyKeys[i] = GetJockeyRankHistory(jockeys[i], 0);
    SortIdsByKey(jockeyKeys, jockeys, nj, false, true);

    uint16_t all[kTrainerCount + 1];
    uint32_t keys[kTrainerCount];
    const uint32_t n = FindTrainersNoFilter(0, all);
    for (uint32_t i = 0; i < n; ++i) {
        // Pushed ranks stop at 254, so keys from 0x10000 put the light trainers last, in id order.
        keys[i] = IsTrainerLight(all[i]) ? 0x10000u + all[i] : GetTrainerRankHistory(all[i], 0);
    }
    SortIdsByKey(keys, all, n, false, true);
    for (uint32_t i = 0; i < n; ++i) AdjustTrainerYearly(all[i], jockeys, nj, use);
}

// Rank 0 gives 400, rank 1 gives 324, rank 9 gives 4 and rank 10 nothing.
uint32_t OwnerRankBonus(uint32_t rank) { return rank <= 9 ? 4 * (10 - rank) * (10 - rank) : 0; }

uint32_t AdjustOwnerYearly(uint32_t o) {
    SetOwnerEarnings(o, 0);
    if (o >= kOwnerHolding) return 0;
    const uint32_t rating = GetOwnerRating(o);
    if (rating >= 10) SetOwnerRating(o, std::max(1u, SubtractToZero(rating, RandomBelow(2))));
    // The loss of one hundredth is taken before the bonus, so the new bonus is not reduced. A
    // reputation below 100 loses nothing through the integer division.
    ReduceOwnerReputation(o, GetOwnerReputation(o) / 100);
    const uint32_t bonus = OwnerRankBonus(GetOwnerRankHistory(o, 0));
    if (bonus > 0) AddOwnerReputation(o, bonus);
    return 0;
}

void UpdateOwnersYearly() {
    uint16_t ids[kOwnerCount + 1];
    // The inner query fills `ids` before the ranking starts. The reset pass over the owners
    // follows, and it needs the rank just pushed for its bonus.
    RankYearFigures(ids, FindOwnersNoFilter(kFindDetailedHome, ids), KeepOwnerEarnings, PushOwnerRankHistory);
    FindOwners(0, AdjustOwnerYearly, nullptr);
}

uint32_t AdjustRanchYearly(uint32_t r) {
    SetRanchPrize(r, 0);
    if (r >= kDetailedRanches) return 0;
    const uint32_t relation = GetRanchRelation(r);
    // 0 stays 0 and any other relation stops at 1, so the yearly loss cannot turn an existing
    // relation into none: 3 becomes 1 whether 2 or 3 is drawn.
    if (relation != 0) SetRanchRelation(r, std::max(1u, SubtractToZero(relation, 2 + RandomBelow(2))));
    return 0;
}

void UpdateRanchesYearly() {
    uint16_t ids[kRanchCount + 1];
    RankRanchesByPrize(ids, FindRanchesNoFilter(kRankedRanches, ids));
    FindRanches(0, AdjustRanchYearly, nullptr);
}

void UpdatePeopleYearly() {
    ShowLeavingOwners();
    UpdateJockeysYearly();
    UpdateTrainersYearly();
    UpdateOwnersYearly();
    UpdateRanchesYearly();
}

// The strength needed falls with the growth type: 60, 55, 50 and 45 for types 0, 1, 2 and 3 or
// more. A form cap of 18 passes at any strength, but age 2 is required either way.
bool TeachesRanchManager(uint32_t age, uint32_t strength, uint32_t growthType, uint32_t formCap) {
    return age == 2 && (strength >= SubtractToZero(60, 5 * std::min(growthType, 3u)) || formCap >= 18);
}

void TrainRanchManagerFromYearlings() { FindPlayerHorses(0, RateNewRacehorseForManager, nullptr); }

void RecordGreyChampion() {
    FindRacehorses(kAllRacehorsesBest, ScoreGreyChampion, nullptr);
    const uint32_t h = g_BestRacehorse;
    // Without a candidate the stored champion stays as it is.
    if (h >= kRacehorseNone) return;
    const uint32_t location = GetHorseStableLocation(h);
    // Location 0 has its own entry and all other locations share entry 1.
    const uint32_t entry = location == 0 ? 0 : 1;
    SetGreyChampionName(entry, GetHorseName(h, 0));
    SetGreyChampionOwnerName(entry, GetOwnerDisplayName(GetHorseOwner(h)));
    if (location <= 1) SetGreyChampionFlag(entry, location);   // the flag is one bit: a larger location leaves it
    uint16_t wins[kGreyChampionRaces + 1];
    // Places beyond the horse's wins keep 0xFFFF, and the loop below writes all of them, so no
    // race of the former champion in this entry remains.
    std::fill(std::begin(wins), std::end(wins), static_cast<uint16_t>(0xFFFF));
    ListHorseGradedWins(h, kGreyChampionRaces, wins, nullptr, nullptr, nullptr, 0);
    for (uint32_t k = 0; k < kGreyChampionRaces; ++k) SetGreyChampionRaceId(entry, k, wins[k]);
}
