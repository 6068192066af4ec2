// The end of the mating season: the settling of the covered mares and the manager's report.
#include "breeding/player_mating.h"

#include <algorithm>
#include <vector>

#include "breeding/foal_inheritance.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"

namespace {

// Settles which covered mares are in foal at the ends of May and June. RunPlayerMatingMonth drives
// it: the player's mares each get a percent draw against ConceptionScore, while in June the other
// ranches' mares are ranked by that score and share fixed quotas. The queries here write into one
// shared list, g_BroodmareIdList, so a later query overwrites an earlier result. The June order
// matters: the home quota needs the player's count, and the mates are cleared only once no score
// needs them.
constexpr uint32_t kMonthMay = 4;
constexpr uint32_t kMonthJune = 5;

constexpr uint32_t kInFoal = 1;
constexpr uint32_t kNotInFoal = 2;
constexpr uint32_t kCovered = 3;

constexpr uint32_t kHomeQuota = 700;
constexpr uint32_t kOverseasQuota = 250;
constexpr uint32_t kMostChance = 99;

// The query words: the area groups (0-6, 7, 8-10) and the pregnancy states.
constexpr uint32_t kHomeAreas = 0x80000000u;
constexpr uint32_t kArea7 = 0x40000000u;
constexpr uint32_t kAreas8To10 = 0x20000000u;
constexpr uint32_t kStateInFoal = 0x01000000u;
constexpr uint32_t kStateNotInFoal = 0x00800000u;
constexpr uint32_t kStateCovered = 0x00400000u;

constexpr uint32_t kMessageMayReport = 1061;
constexpr uint32_t kMessageJuneReport = 1062;
constexpr uint32_t kMessageFirstYearAdvice = 1063;

bool HasMate(uint32_t mare) { return GetBroodmareMate(mare) < kStallionNone; }

// Areas 8 and above count as one for the score.
bool SameArea(uint32_t a, uint32_t b) { return a == b || (a >= 8 && b >= 8); }

// The listed covered mares ranked by score plus a draw (one draw per mare, in list order), highest
// first; the first `quota` with a mate are in foal, all others not. A mare covered by none (450)
// cannot conceive and takes no place of the quota.
void RankAndSettle(uint32_t flags, uint32_t quota) {
    const uint32_t n = FindBroodmares(flags, nullptr, g_BroodmareIdList);
    std::vector<uint32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t key = ConceptionScore(g_BroodmareIdList[i]) + RandomBelow(10);
        // A negative key would turn into a huge unsigned number and rank as the best, so it is
        // raised to 0 before the cast.
        keys[i] = static_cast<uint32_t>(std::max(key, 0));
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), g_BroodmareIdList, nullptr, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 0);
    uint32_t given = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t mare = g_BroodmareIdList[i];
        const bool inFoal = HasMate(mare) && given < quota;
        if (inFoal) ++given;
        SetBroodmarePregnancy(mare, inFoal ? kInFoal : kNotInFoal);
    }
}

}  // namespace

// Facility and person come from the mare's ranch; the stallion's ranch gives only its area. For
// example, a mare of 10 and a stallion of 14 give 2 + 3, healths 1 and 2 give 3, facility stage 1
// gives 5, skill 10 gives 5 and a shared area 75: 93 for a mare that has foaled, 98 for one that
// has not.
int32_t ConceptionScore(uint32_t mare) {
    const uint32_t stallion = GetBroodmareMate(mare);
    const uint32_t ranch = GetBroodmareRanch(mare);
    const uint32_t person = GetRanchPerson(ranch);
    const int32_t mareAge = static_cast<int32_t>(GetBroodmareAge(mare));
    const int32_t stallionAge = static_cast<int32_t>(GetStallionAge(stallion));
    int32_t score = (16 - mareAge) / 3 + (23 - stallionAge) / 3;
    if (!GetBroodmareHasFoaled(mare)) score += 5;
    score += static_cast<int32_t>(GetBroodmareHealth2(mare) + GetStallionHealth2(stallion));
    score += 5 * static_cast<int32_t>(GetFacilityStageOfRanch(GetRanchFacilityI, ranch));
    score += static_cast<int32_t>(GetRanchPersonSkill2(person) / 2);
    score += SameArea(GetRanchArea(GetStallionRanch(stallion)), GetRanchArea(ranch)) ? 75 : 70;
    return score;
}

void ResolvePlayerPregnancies(uint32_t month) {
    const uint32_t n = QueryBroodmares(0, nullptr, g_BroodmareIdList, kRanchPlayer);
    // Kept apart because the loop changes the state of each covered mare, so a later query could
    // not tell which ones were settled now.
    std::vector<uint16_t> settled;
    uint32_t failures = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t mare = g_BroodmareIdList[i];
        if (GetBroodmarePregnancy(mare) != kCovered) continue;
        settled.push_back(static_cast<uint16_t>(mare));
        // A mare covered by none (450) is not in foal, and no draw is made for her.
        const int32_t score = HasMate(mare) ? ConceptionScore(mare) : 0;
        // The clamp keeps a negative score from wrapping and holds a score such as 106 at 99.
        if (HasMate(mare) && ChancePercent(static_cast<uint32_t>(std::clamp<int32_t>(score, 0, kMostChance)))) {
            SetBroodmarePregnancy(mare, kInFoal);
            AddRanchPersonExp3(GetRanchPerson(kRanchPlayer), 1 + RandomBelow(2));
        } else {
            SetBroodmarePregnancy(mare, kNotInFoal);
            ++failures;
        }
    }
    // The pregnancies are already stored here, so auto-advance skips only the report.
    if (settled.empty() || IsAutoAdvanceOn()) return;
    Dialogue& d = GetDialogue();
    const uint32_t manager = RanchManagerSpeaker();
    d.Say(manager, month == kMonthMay ? kMessageMayReport : kMessageJuneReport);
    // The request carries a bare pointer without a count, so the none id closes the list. It is
    // added after the empty test, which it would defeat, and before data() is taken, since growing
    // the vector can move it.
    settled.push_back(static_cast<uint16_t>(kBroodmareNone));
    ListRequest results;
    results.kind = ListKind::MatingResults;
    results.ids = settled.data();
    d.ShowList(results);
    if (month == kMonthMay && GetYear() == 0 && failures > 0) d.Say(manager, kMessageFirstYearAdvice);
}

uint32_t CountPlayerPregnantMares() {
    return QueryBroodmares(kStateInFoal, nullptr, g_BroodmareIdList, kRanchPlayer);
}

void AssignComputerPregnancies(uint32_t quota) { RankAndSettle(kHomeAreas | kStateCovered, quota); }

void ResolveOverseasPregnancies(uint32_t group) {
    // A group other than 1 is treated as group 2.
    RankAndSettle((group == 1 ? kArea7 : kAreas8To10) | kStateCovered, kOverseasQuota);
}

void ClearFailedMates() {
    // The query names no area or ranch, only the state, so it has to run after the settlings that
    // set it.
    const uint32_t n = FindBroodmares(kStateNotInFoal, nullptr, g_BroodmareIdList);
    for (uint32_t i = 0; i < n; ++i) SetBroodmareMate(g_BroodmareIdList[i], kStallionNone);
}

void ClearBookFullFlags() {
    for (uint32_t s = 0; s < kStallionNone; ++s)
        if (!IsStallionSlotFree(s)) SetStallionBookFullFlag(s, 0);
}

void RunPlayerMatingMonth(uint32_t month) {
    ResolvePlayerPregnancies(month);
    // May stops here, so the player's failed mares keep their mates until June.
    if (month != kMonthJune) return;
    const uint32_t inFoal = CountPlayerPregnantMares();
    // With 12 player mares in foal, 688 places remain. The min keeps the unsigned subtraction from
    // wrapping above 700.
    AssignComputerPregnancies(kHomeQuota - std::min(inFoal, kHomeQuota));
    ResolveOverseasPregnancies(1);
    ResolveOverseasPregnancies(2);
    ClearFailedMates();
    ClearBookFullFlags();
}
