// The week list features of weeks 1-25.
#include "magazine/week_features.h"

#include <algorithm>
#include <cstring>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/owner_params.h"
#include "database/storage/game_state.h"
#include "database/entities/young_horse.h"
#include "database/storage/static_objects.h"
#include "framework/memory.h"
#include "framework/text_format.h"
#include "magazine/article_layout.h"
#include "magazine/big_race_lists.h"
#include "magazine/feature_articles.h"
#include "magazine/magazine_cards.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/ranked_query.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "season/fan_vote.h"

namespace {

constexpr uint32_t kFeatureOpenClass = 6;
constexpr uint32_t kHomeRange = 0xB0000000u;   // detailed racehorses 0-2899
constexpr uint32_t kHomeStock = 0x80000000u;   // stallions and mares at ranches of areas 0-6
constexpr uint32_t kForeignDetailed = 0x8F000000u;
// Marks the absence of a race index in the records and walks below. CountHeavyWin also tests for
// it to know that no winning race has been kept yet.
constexpr uint16_t kNoRace = 0xFFFF;
// Headline slots of the contents list that this code fills: 6 for the week's main article, 7 for
// the young horses to watch and 8 for a milestone. All three point at page kFeaturesPage and
// differ in the scroll position they pass.
constexpr int32_t kFeatureHeadline = 6;
constexpr int32_t kFeaturesPage = 2;
constexpr int32_t kMilestoneHeadline = 8;

// What the keys and filters of the running rule read (one rule at a time, on the main thread).
uint32_t g_FeatureSubject = 0;
uint32_t g_FeatureDistance = 0;
uint16_t g_FeatureRace = 0;
uint16_t* g_FeatureCounts = nullptr;   // fit horses per owner or ranch, then all horses

bool IsFit(uint32_t h) { return GetHorseRestReason(h) <= 1; }
bool IsOpenClassHorse(uint32_t h) { return GetHorseClass(h) == kFeatureOpenClass; }
// Weighs total earnings by the seasons left before the age of nine, so younger horses rank above
// older ones with equal earnings. A three-year-old with 1000 earned scores 6 * 1000 = 6000, an
// eight-year-old 1000. From nine on the factor is 0; the age test keeps the unsigned subtraction
// from wrapping.
uint32_t FeatureCareerValue(uint32_t h) {
    const uint32_t age = GetHorseAge(h);
    return (age < 9 ? 9 - age : 0) * GetHorseTotalEarnings(h);
}
// Takes its distance from g_FeatureDistance, which must be set before a ranking that uses this as
// its key. Changing the distance and ranking again gives a new order of the same horses.
uint32_t Expectation(uint32_t h) { return GetRaceExpectation(h, g_FeatureDistance); }

void SetFeatureHeadline(MagazineData& data, uint32_t message) {
    SetContentsHeadline(data, kFeatureHeadline, kFeaturesPage, GetMessageText(message), 0);
}
// Common end of the week rules. It enters the headline and stores the article's height as
// featureTop, the place from which the entrant and milestone articles are measured later. The
// message arguments (SetMsg calls) have to be set before it, because GetMessageText is called
// here. Its 1 tells the caller that the week has an article.
int32_t Finish(MagazineData& data, uint32_t message, uint32_t layout) {
    SetFeatureHeadline(data, message);
    if (g_Magazine != nullptr) g_Magazine->featureTop = GetArticleHeight(layout);
    return 1;
}

// The first `count` ids of a ranked list; places past the found ones get `none`.
void TakeTop(const RankingScratch& s, uint32_t found, uint16_t* out, uint32_t count, uint32_t none) {
    // Ids at or past `found` are not read from the scratch, as they may be left from an earlier
    // ranking in the same arrays. With found 2 and count 4, places 2 and 3 get `none`.
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(i < found ? s.ids()[i] : none);
}
void Fill(uint16_t* out, uint32_t count, uint32_t none) {
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(none);
}
// A four-horse record in its empty form: no horses, the two-subject layout.
FourHorsesRecord& EmptyFourHorses(FourHorsesRecord& r) {
    // The record is emptied before the heap is asked for, so a rule that gives up for lack of
    // memory leaves a record that holds no horses instead of last week's.
    Fill(r.horses, 4, kRacehorseNone);
    r.layout = 1;
    return r;
}

// The two fit home racehorses of most career value that pass `accepts` with the subject; none for
// a subject that is its table's none.
bool TopTwoRunners(Accepts accepts, uint32_t subject, uint32_t none, uint16_t* out) {
    // `out` is emptied first, and a subject that is none counts as success with no runners. False
    // is left for a heap that could not give the scratch arrays, so callers can tell an empty
    // result from a failure.
    Fill(out, 2, kRacehorseNone);
    if (subject >= none) return true;
    // The filters FitBySubjectSire, FitOfSubjectOwner and FitBredAtSubject compare with this
    // global, so it must be set before Rank runs the query.
    g_FeatureSubject = subject;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return false;
    TakeTop(s, s.Rank(FindRacehorses, kHomeRange, FeatureCareerValue, accepts), out, 2, kRacehorseNone);
    return true;
}
bool FitBySubjectSire(uint32_t h) { return IsFit(h) && GetHorseSire(h) == g_FeatureSubject; }
bool FitOfSubjectOwner(uint32_t h) { return IsFit(h) && GetHorseOwner(h) == g_FeatureSubject; }
bool FitBredAtSubject(uint32_t h) { return IsFit(h) && GetHorseBirthRanch(h) == g_FeatureSubject; }

// ---- Week 1 ----------------------------------------------------------------------------------------

bool IsRookie(uint32_t j) { return IsJockeyDebutWindowId(j) != 0; }

// Ranks the rookies by skill total and lays out the first four: slot 0 is the best, slot 1 a
// rookie who shares the best one's affiliation, slots 2 and 3 those from elsewhere. If the second
// and fourth of the ranking are from elsewhere and the third shares the affiliation, they go to
// slots 2, 3 and 1.
int32_t RookieJockeysRule(MagazineData& data) {
    RookieJockeysRecord& r = data.weekFeature.records.rookieJockeys;
    Fill(r.jockeys, 4, kJockeyCount);
    r.layout = 3;
    RankingScratch s(kJockeyCount);
    if (!s.ok()) return 0;
    const uint32_t n = s.Rank(FindJockeys, kHomeRange, GetJockeySkillTotal, IsRookie);
    // With no rookies slot 0 keeps kJockeyCount, and the loop below does not run because i starts
    // at 1 and must be below n.
    if (n > 0) r.jockeys[0] = s.ids()[0];
    uint32_t others = 0;
    for (uint32_t i = 1; i <= 3 && i < n; ++i) {
        const uint16_t j = s.ids()[i];
        if (GetJockeyAffiliation(j) == GetJockeyAffiliation(r.jockeys[0]))
            r.jockeys[1] = j;
        else if (others < 2)
            r.jockeys[2 + others++] = j;
    }
    SetMsgJockey(r.jockeys[0], 0);
    return Finish(data, 26000, r.layout);
}

// ---- Week 2 ----------------------------------------------------------------------------------------

uint32_t SireRankScore(uint32_t s) { return 450 - std::min<uint32_t>(GetStallionRankHistory(s, 0), 449); }

// Chooses three different stallions: the best by last year's place, then two from the stud fee
// ranking. The second must have been more than four years at his ranch, the third five to ten
// years at stud. The first two also get their two best runners.
int32_t LeadingSiresRule(MagazineData& data) {
    LeadingSiresRecord& r = data.weekFeature.records.leadingSires;
    Fill(r.sires, 3, kStallionNone);
    Fill(r.runners, 4, kRacehorseNone);
    r.fee = 0;
    r.layout = 1;
    RankingScratch s(kStallionNone);
    if (!s.ok()) return 0;
    // The best-pick query leaves its choice in g_BestStallion instead of in a list. It is copied
    // to s1 at once, and an id outside the table becomes kStallionNone.
    const bool any = FindStallions(kHomeStock | kFindBestPick, SireRankScore, nullptr) != 0;
    const uint16_t s1 = static_cast<uint16_t>(any && g_BestStallion < kStallionNone ? g_BestStallion : kStallionNone);
    const uint32_t n = s.Rank(FindStallions, kHomeStock, GetStallionStudFee, nullptr);
    uint16_t s2 = kStallionNone, s3 = kStallionNone;
    // The list is in order of stud fee, so the first match is the dearest stallion that fits. The
    // loop ends as soon as s2 is set; with no match s2 stays none, and its runners and fee come
    // out empty too.
    for (uint32_t i = 0; i < n && s2 == kStallionNone; ++i)
        if (s.ids()[i] != s1 && GetStallionYearsAtRanch(s.ids()[i]) > 4) s2 = s.ids()[i];
    for (uint32_t i = 0; i < n && s3 == kStallionNone; ++i) {
        const uint16_t id = s.ids()[i];
        const uint32_t years = GetStallionStudYears(id);
        if (id != s1 && id != s2 && years >= 5 && years <= 10) s3 = id;
    }
    // Runners are gathered in a local array and the record is written after both lookups have
    // succeeded. A heap failure between them therefore leaves the empty record set up above, not a
    // sire without his runners.
    uint16_t runners[4];
    if (!TopTwoRunners(FitBySubjectSire, s1, kStallionNone, runners) ||
        !TopTwoRunners(FitBySubjectSire, s2, kStallionNone, runners + 2))
        return 0;
    r.sires[0] = s1;
    r.sires[1] = s2;
    r.sires[2] = s3;
    std::copy(runners, runners + 4, r.runners);
    r.fee = s2 < kStallionNone ? GetStallionStudFee(s2) : 0;
    SetMsgStallion(s1, 0);
    return Finish(data, 26009, r.layout);
}

// ---- Weeks 3 and 4 -----------------------------------------------------------------------------------

// Counts per owner or birth ranch (`group`): the fit home racehorses, and all of them.
uint32_t (*g_GroupOf)(uint32_t) = nullptr;
uint32_t g_GroupCount = 0;
// Find callback used for its side effect: it tallies in g_FeatureCounts and returns 0, as no id
// list is wanted. The array holds two tables in a row. With 100 groups, a fit horse of group 7
// raises entries 7 and 107, an unfit one just entry 107.
uint32_t CountInGroup(uint32_t h) {
    const uint32_t g = g_GroupOf(h);
    // A horse whose owner or ranch is none has a group id outside the table; without this test it
    // would be counted past the end of the array or in the other table.
    if (g < g_GroupCount) {
        if (IsFit(h)) ++g_FeatureCounts[g];
        ++g_FeatureCounts[g_GroupCount + g];
    }
    return 0;
}
// A place in last year's ranking, best when smallest. LeadingGroups therefore sorts these keys in
// ascending order, unlike the rankings by value.
uint32_t OwnerRankKey(uint32_t o) { return GetOwnerRankHistory(o, 0); }
uint32_t RanchRankKey(uint32_t r) { return GetRanchRankHistory(r, 0); }

// The first three of the groups by last year's place that have more than four fit horses, with
// their horse totals, and the two best fit horses of the first two.
bool LeadingGroups(FindQuery query, uint32_t flags, KeyOf place, uint32_t (*groupOf)(uint32_t), uint32_t groupCount,
                   Accepts runnerOf, uint16_t* groups, uint32_t* totals, uint16_t* runners) {
    // Room for two tables of 16-bit counts, one entry per group in each. CountInGroup relies on
    // this size and on the memset below, since it only adds to what is there.
    SubHeapBuffer counts(g_WorkHeap, groupCount * 2 * 2);
    RankingScratch s(groupCount);
    if (counts.Data() == nullptr || !s.ok()) return false;
    std::memset(counts.Data(), 0, groupCount * 2 * 2);
    g_FeatureCounts = counts.As<uint16_t>();
    g_GroupOf = groupOf;
    g_GroupCount = groupCount;
    // The counts must be complete before groups are chosen, since the loop below reads them for
    // its limit of more than four fit horses and for the totals.
    FindRacehorses(kHomeRange, CountInGroup, nullptr);
    const uint32_t n = s.Rank(query, flags, place, nullptr, true);
    // `groups` is expected to come in filled with the none id. Places that are not taken keep it,
    // and TopTwoRunners then gives such a place no runners.
    uint32_t taken = 0;
    for (uint32_t i = 0; i < n && taken < 3; ++i) {
        const uint16_t g = s.ids()[i];
        // A group with few fit horses is passed over and the next in last year's order moves up.
        // If places 0 to 3 have 8, 3, 6 and 5 fit horses, the groups taken are those at 0, 2 and
        // 3.
        if (g_FeatureCounts[g] <= 4) continue;
        groups[taken] = g;
        if (totals != nullptr) totals[taken] = g_FeatureCounts[groupCount + g];
        ++taken;
    }
    // The buffer is released when this function returns, so the global must not go on pointing
    // into it. The runner queries below do not need the counts.
    g_FeatureCounts = nullptr;
    for (uint32_t k = 0; k < 2; ++k)
        if (!TopTwoRunners(runnerOf, groups[k], groupCount, runners + 2 * k)) return false;
    return true;
}


int32_t LeadingOwnersRule(MagazineData& data) {
    LeadingOwnersRecord& r = data.weekFeature.records.leadingOwners;
    Fill(r.owners, 3, kOwnerCount);
    Fill(r.runners, 4, kRacehorseNone);
    std::fill(r.horseCounts, r.horseCounts + 3, 0u);
    r.layout = 3;
    // LeadingGroups fills its outputs step by step and can fail halfway. It works on a copy, and
    // the real record is replaced once everything has succeeded; on failure it stays empty.
    LeadingOwnersRecord found = r;
    if (!LeadingGroups(FindOwners, kHomeRange, OwnerRankKey, GetHorseOwner, kOwnerCount, FitOfSubjectOwner, found.owners,
                       found.horseCounts, found.runners))
        return 0;
    r = found;
    SetMsgOwner(r.owners[0], 0);
    return Finish(data, 26014, r.layout);
}

int32_t LeadingBreedersRule(MagazineData& data) {
    LeadingBreedersRecord& r = data.weekFeature.records.leadingBreeders;
    Fill(r.ranches, 3, kRanchCount);
    Fill(r.runners, 4, kRacehorseNone);
    r.layout = 3;
    LeadingBreedersRecord found = r;
    // Ranches pass a null pointer for the totals, since this record has no place for horse counts;
    // LeadingGroups then skips storing them.
    if (!LeadingGroups(FindRanches, 0xA0000000u, RanchRankKey, GetHorseBirthRanch, kRanchCount, FitBredAtSubject,
                       found.ranches, nullptr, found.runners))
        return 0;
    r = found;
    SetMsgRanch(r.ranches[0], 0);
    return Finish(data, 26020, r.layout);
}

// ---- Week 5 ----------------------------------------------------------------------------------------

uint32_t GetFaceMarkPoints(uint32_t mark) {
    if ((mark >= 1 && mark <= 7) || mark == 18) return 1;
    if (mark >= 9 && mark <= 13) return 3;
    if ((mark >= 14 && mark <= 17) || mark == 19 || mark == 20) return 5;
    return 0;
}
// Two points for a value of 0, one for 1 and none for anything higher, so in this scale the lower
// number is the better one.
uint32_t PartPoints(uint32_t part) { return part == 1 ? 1 : part == 0 ? 2 : 0; }

int32_t ColtPollRule(MagazineData& data) {
    ColtPollRecord& r = data.weekFeature.records.coltPoll;
    Fill(r.horses, 10, kRacehorseNone);
    std::fill(r.votes, r.votes + 10, 0u);
    r.layout = 7;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    // Votes are the ranking key itself. The scratch sorts ids and keys together, so keys()[i] is
    // the vote count of ids()[i] and need not be worked out again for the record.
    const uint32_t n = s.Rank(FindRacehorses, 0xB0400000u, GetColtPollVotes, IsOpenClassHorse);
    TakeTop(s, n, r.horses, 10, kRacehorseNone);
    // Stops at n because keys past it do not belong to a candidate. With fewer than ten horses the
    // remaining vote counts stay at the 0 set above.
    for (uint32_t i = 0; i < 10 && i < n; ++i) r.votes[i] = s.keys()[i];
    SetMsgRacehorse(r.horses[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.votes[0]), 0);
    return Finish(data, 26025, r.layout);
}

// ---- Weeks 6 and 7 ---------------------------------------------------------------------------------

int32_t FreshStallionRule(MagazineData& data) {
    FreshStallionRecord& r = data.weekFeature.records.freshStallion;
    r.stallion = static_cast<uint16_t>(FindLeadingFreshStallion());
    // The layout doubles as the switch for the rest: 0 when a stallion was found, 5 for the
    // article without one. The headline follows it, and the stallion's name is set as a message
    // argument just in the first case.
    r.layout = r.stallion < kStallionNone ? 0 : 5;
    if (r.layout == 0) SetMsgStallion(r.stallion, 0);
    return Finish(data, r.layout == 0 ? 26029 : 26030, r.layout);
}

int32_t FreshBroodmareRule(MagazineData& data) {
    FreshBroodmareRecord& r = data.weekFeature.records.freshBroodmare;
    r.broodmare = static_cast<uint16_t>(FindLeadingFreshBroodmare());
    r.layout = r.broodmare < kBroodmareNone ? 0 : 5;
    if (r.layout == 0) SetMsgBroodmare(r.broodmare, 0);
    return Finish(data, r.layout == 0 ? 26037 : 26038, r.layout);
}

// ---- Week 8 ----------------------------------------------------------------------------------------

constexpr uint16_t kSpringRaceCode = 0x3238;

// Both codes have their age part stripped, so entries for the same race that differ only there
// count as equal. A horse with no race planned is turned away first.
bool BoundForFeatureRace(uint32_t h) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
    return IsRaceCodeSet(next) && StripCodeAge(next) == StripCodeAge(g_FeatureRace);
}
// Gives all candidates the same key. As the sort is stable, the list then keeps the order in which
// the query met them, so ids()[0] is the first match and a yearly turn can index the list
// directly.
uint32_t FirstKey(uint32_t) { return 0; }

// Looks for one home entrant of the race and its place among the runners by expectation, plus the
// two best foreign entrants. The three rankings share one scratch, so what is needed from one is
// copied to `found` before the next overwrites the arrays.
int32_t SpringRaceRule(MagazineData& data) {
    SpringRaceRecord& r = data.weekFeature.records.springRace;
    r.entrant = kRacehorseNone;
    Fill(r.foreign, 2, kRacehorseNone);
    r.position = 0;
    r.layout = 0;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    g_FeatureRace = kSpringRaceCode;
    g_FeatureDistance = 2000;
    SpringRaceRecord found = r;
    if (s.Rank(FindRacehorses, kHomeRange, FirstKey, BoundForFeatureRace) > 0) found.entrant = s.ids()[0];
    // Without a home entrant there is nobody to place, so the ranking is skipped. The position is
    // a list index from 0: an entrant at index 4 is fifth, which is why the message gets position
    // + 1.
    if (found.entrant != kRacehorseNone) {
        const uint32_t n = s.Rank(FindRacehorses, kHomeStock, Expectation, BoundForFeatureRace);
        for (uint32_t i = 0; i < n; ++i)
            if (s.ids()[i] == found.entrant) found.position = i;
    }
    TakeTop(s, s.Rank(FindRacehorses, kForeignDetailed, Expectation, BoundForFeatureRace), found.foreign, 2,
            kRacehorseNone);
    r = found;
    // Two versions of the story: one with the home entrant and its place, the other with the first
    // of the foreign entrants.
    if (r.entrant != kRacehorseNone) {
        SetMsgRacehorse(r.entrant, 0);
        SetMsgRegister(static_cast<int32_t>(r.position + 1), 0);
        return Finish(data, 26043, r.layout);
    }
    SetMsgRacehorse(r.foreign[0], 0);
    return Finish(data, 26044, r.layout);
}

// ---- Weeks 9-11 ------------------------------------------------------------------------------------

struct ContenderRule {
    uint32_t flags;
    bool homeBred;
    uint32_t first, second;   // distances
    uint32_t headline;
};
constexpr ContenderRule kContenderRules[3] = {
    {0xB0240000u, true, 1600, 2400, 26051},
    {0xB0440000u, true, 2000, 2400, 26059},
    {0xB0020000u, false, 2400, 1600, 26064},
};
bool g_FeatureHomeBred = false;
bool IsContender(uint32_t h) {
    return IsOpenClassHorse(h) && IsFit(h) && (!g_FeatureHomeBred || GetHorseCountry(h) == 0);
}

// Ranks the same candidates twice, at two distances, and takes two horses from each list. The
// filter is the same both times; only g_FeatureDistance changes the keys.
int32_t ContendersRule(MagazineData& data, uint32_t week) {
    const ContenderRule& rule = kContenderRules[week - 9];
    FourHorsesRecord& r = data.weekFeature.records.contenders[week - 9];
    Fill(r.horses, 4, kRacehorseNone);
    r.layout = 1;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    g_FeatureHomeBred = rule.homeBred;
    g_FeatureDistance = rule.first;
    TakeTop(s, s.Rank(FindRacehorses, rule.flags, Expectation, IsContender), r.horses, 2, kRacehorseNone);
    g_FeatureDistance = rule.second;
    // This ranking reuses the scratch, so the first two horses must already be in r.horses. If
    // they are A and B and the second list runs B, C, A, D, the loop skips B and A and stores C
    // and D.
    const uint32_t n = s.Rank(FindRacehorses, rule.flags, Expectation, IsContender);
    uint32_t k = 2;
    for (uint32_t i = 0; i < n && k < 4; ++i) {
        const uint16_t h = s.ids()[i];
        if (h != r.horses[0] && h != r.horses[1]) r.horses[k++] = h;
    }
    SetMsgRacehorse(r.horses[0], 0);
    return Finish(data, rule.headline, r.layout);
}

// ---- Weeks 12 and 21 -------------------------------------------------------------------------------

int32_t SeasonColumnRule(MagazineData& data, uint32_t season) {
    // Four seasons with three messages each make twelve a year, and the set repeats every three
    // years. In a year with remainder 2, season 1 gives 30000 + 24 + 3 = 30027. Layout 5 needs no
    // record, so nothing is ranked here.
    return Finish(data, 30000 + 12 * (GetYear() % 3) + 3 * season, 5);
}

// ---- Weeks 13-16 -----------------------------------------------------------------------------------

int32_t FoalsRule(MagazineData& data, uint32_t week) {
    // Indexed by week - 13. The same number picks the foals: its lowest bit is the sex and the
    // half is the sire tier, so weeks 13 and 14 cover both sexes of tier 0 and weeks 15 and 16
    // those of tier 1.
    static constexpr uint32_t kHeadlines[4] = {27000, 27010, 27021, 27029};
    FoalsRecord& r = data.weekFeature.records.foals[week - 13];
    const uint32_t k = week - 13;
    r.layout = 1;
    if (!PickFoalsBySireTier(k % 2, k / 2, r.foals)) return 0;
    SetMsgYoungHorse(r.foals[0], 0);
    return Finish(data, kHeadlines[k], r.layout);
}

// ---- Weeks 17-19 -----------------------------------------------------------------------------------

bool IsFirstSeasonSire(uint32_t s) { return GetStallionMatingsThisYear(s) > 1 && GetStallionStudYears(s) == 0; }
// Compares with the stallion that MaresOf puts in g_FeatureSubject, so this filter is of use just
// inside that ranking.
bool CoveredBySubject(uint32_t m) { return GetBroodmareMate(m) == g_FeatureSubject; }

// The `count` most valuable mares covered by the stallion this season.
bool MaresOf(uint32_t stallion, uint16_t* out, uint32_t count) {
    Fill(out, count, kBroodmareNone);
    // No stallion means no mares and is not an error. FirstSeasonSiresRule and MatingSiresRule
    // pass their sires without a check and count on this.
    if (stallion >= kStallionNone) return true;
    RankingScratch s(kBroodmareNone);
    if (!s.ok()) return false;
    g_FeatureSubject = stallion;
    TakeTop(s, s.Rank(FindBroodmares, kHomeStock, GetBroodmareValue, CoveredBySubject), out, count, kBroodmareNone);
    return true;
}

int32_t FirstSeasonSiresRule(MagazineData& data) {
    FirstSeasonSiresRecord& r = data.weekFeature.records.firstSeasonSires;
    Fill(r.sires, 2, kStallionNone);
    Fill(r.mares, 4, kBroodmareNone);
    r.layout = 5;
    FirstSeasonSiresRecord found = r;
    {
        RankingScratch s(kStallionNone);
        if (!s.ok()) return 0;
        const uint32_t n = s.Rank(FindStallions, kHomeStock, GetStallionStudFee, IsFirstSeasonSire);
        TakeTop(s, n, found.sires, 2, kStallionNone);
        // The number of sires found decides the layout: 1 for two or more, 0 for one, 5 for none.
        // Layout 5 also chooses the headline that has no stallion in it.
        found.layout = n >= 2 ? 1 : n == 1 ? 0 : 5;
    }
    if (!MaresOf(found.sires[0], found.mares, 2) || !MaresOf(found.sires[1], found.mares + 2, 2)) return 0;
    r = found;
    if (r.layout == 5) return Finish(data, 27040, r.layout);
    SetMsgStallion(r.sires[0], 0);
    return Finish(data, 27039, r.layout);
}

// Serves two weeks with one ranking by matings this year: most first for the busy sires, fewest
// first for the quiet ones. No filter is passed, so a stallion without a mating can lead the quiet
// list. Only the busy article shows mares.
int32_t MatingSiresRule(MagazineData& data, bool fewest) {
    uint16_t sires[3];
    Fill(sires, 3, kStallionNone);
    // The two records have different types, so the shared code reaches the sires through this
    // pointer. The none ids are written first, and the real ones replace them after nothing can
    // fail any more.
    uint16_t* target = fewest ? data.weekFeature.records.quietSires.sires : data.weekFeature.records.busySires.sires;
    std::copy(sires, sires + 3, target);
    if (fewest) data.weekFeature.records.quietSires.layout = 1;
    if (!fewest) {
        Fill(data.weekFeature.records.busySires.mares, 5, kBroodmareNone);
        data.weekFeature.records.busySires.layout = 1;
    }
    {
        RankingScratch s(kStallionNone);
        if (!s.ok()) return 0;
        TakeTop(s, s.Rank(FindStallions, kHomeStock, GetStallionMatingsThisYear, nullptr, fewest), sires, 3,
                kStallionNone);
    }
    if (!fewest) {
        uint16_t mares[5];
        // Five places are split 2, 2 and 1 over the three sires, at offsets 0, 2 and 4. A sire
        // that is none leaves his places as kBroodmareNone.
        if (!MaresOf(sires[0], mares, 2) || !MaresOf(sires[1], mares + 2, 2) || !MaresOf(sires[2], mares + 4, 1))
            return 0;
        std::copy(mares, mares + 5, data.weekFeature.records.busySires.mares);
    }
    std::copy(sires, sires + 3, target);
    SetMsgStallion(sires[0], 0);
    return Finish(data, fewest ? 27058 : 27052, 1);
}

// ---- Weeks 20 and 23 -------------------------------------------------------------------------------

int32_t FanVoteRule(MagazineData& data, FanVoteRecord& r, uint16_t race, bool final, uint32_t headline) {
    FanVoteTop top{};
    RankFanVoteCandidates(race, top, final);
    std::copy(top.top3Ids, top.top3Ids + 3, r.leaders);
    std::copy(top.top3Votes, top.top3Votes + 3, r.leaderVotes);
    std::copy(top.top3Ranks, top.top3Ranks + 3, r.leaderPositions);
    std::copy(top.top10Ids, top.top10Ids + 10, r.tableHorses);
    std::copy(top.top10Votes, top.top10Votes + 10, r.tableVotes);
    std::copy(top.top10Flags, top.top10Flags + 10, r.tableStatus);
    std::copy(top.top10Wins, top.top10Wins + 10, r.tableWins);
    r.layout = 6;
    SetMsgRacehorse(r.leaders[0], 0);
    return Finish(data, headline, r.layout);
}

// ---- Week 22 ---------------------------------------------------------------------------------------

bool IsHeavyGoingCandidate(uint32_t h) {
    // Only horses whose id is odd or even like the year can be chosen, so a horse comes up every
    // other year at most and the article does not settle on the same one.
    if (!IsOpenClassHorse(h) || h % 2 != GetYear() % 2) return false;
    const uint32_t age = GetHorseAge(h);
    // The age test comes first and must stay there: at three the divisor age - 3 would be 0. At
    // five, earnings are shared over two years before they are compared with the limit.
    return age > 3 && GetHorseTotalEarnings(h) / (age - 3) <= kManPerOku;
}
// Puts the number of wins in the top eight bits, so it decides first and the career value
// separates equals. Two wins with a value of 50000 give 33554432 + 50000 = 33604432. This holds as
// long as the career value stays below 2 to the 24th, 16777216.
uint32_t HeavyGoingKey(uint32_t h) { return FeatureCareerValue(h) + (CountHeavyGoingWins(h).count << 24); }

int32_t HeavyGoingRule(MagazineData& data) {
    HeavyGoingRecord& r = data.weekFeature.records.heavyGoing;
    r.horse = kRacehorseNone;
    r.heavyWins = 0;
    r.winRace = kNoRace;
    r.margin = 0;
    r.layout = 0;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    if (s.Rank(FindRacehorses, 0xB0020000u, HeavyGoingKey, IsHeavyGoingCandidate) > 0) {
        r.horse = s.ids()[0];
        // The ranking key kept just the win count, so the horse's races are walked again to get
        // the race and margin that go with it.
        const HeavyGoingWins w = CountHeavyGoingWins(r.horse);
        r.heavyWins = w.count;
        r.winRace = w.race;
        r.margin = w.margin;
    }
    SetMsgRacehorse(r.horse, 0);
    return Finish(data, 27078, r.layout);
}

// ---- Weeks 24 and 25 -------------------------------------------------------------------------------

int32_t RacePairRule(MagazineData& data, uint32_t week) {
    // Rows are for weeks 24 and 25, each with the codes of its two races. The headline list runs
    // along with it: the listed number is for one horse that won both, the next number for two
    // different winners.
    static constexpr uint16_t kRaces[2][2] = {{0x3A68, 0x5260}, {0x3E60, 0x5660}};
    static constexpr uint32_t kHeadlines[2] = {27092, 27122};
    RacePairRecord& r = data.weekFeature.records.racePairs[week - 24];
    PickClassicPairWinners(kRaces[week - 24][0], kRaces[week - 24][1], r);
    r.layout = 1;
    SetMsgRacehorse(r.horses[0], 0);
    // With a double winner one name is enough. Otherwise the second winner goes in message slot 1,
    // which the other headline needs before Finish is called.
    if (r.doubleWinner != 0) return Finish(data, kHeadlines[week - 24], r.layout);
    SetMsgRacehorse(r.horses[1], 1);
    return Finish(data, kHeadlines[week - 24] + 1, r.layout);
}

// ---- The heavy-going walk ----------------------------------------------------------------------------

HeavyGoingWins g_HeavyWalk{};
uint16_t g_HeavyBestSlot = 0xFFFF;
// Called for each race of a career. It counts wins with going 2 or 3 and remembers the one whose
// slot code is lowest. Its state is in globals, so CountHeavyGoingWins must reset them before a
// walk.
uint32_t CountHeavyWin(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    const uint32_t going = GetResultGoing(code, yearsAgo);
    if (place != 0 || (going != 2 && going != 3)) return 0;
    ++g_HeavyWalk.count;
    const uint16_t race = GetRaceIndexFromCode(code);
    const uint16_t slot = GetRaceSlotCodeOf(race);
    // The first counted win is always kept, since no race is stored yet; later ones replace it
    // only with a strictly lower slot code, so of two equal ones the first met stays.
    if (g_HeavyWalk.race == kNoRace || slot < g_HeavyBestSlot) {
        g_HeavyBestSlot = slot;
        g_HeavyWalk.race = race;
        // Time of the second minus time of the winner: 1235 against 1230 gives a margin of 5.
        const int32_t margin = GetResultTime(code, 1, yearsAgo) - GetResultTime(code, 0, yearsAgo);
        g_HeavyWalk.margin = static_cast<uint32_t>(margin);
    }
    return 1;
}

}  // namespace

// ---- Shared selections -------------------------------------------------------------------------------

uint32_t GetColtPollVotes(uint32_t h) {
    // Adds points for country, looks, temper, health, running style, parents and record, then
    // multiplies them by earnings per racing year. 20 points and 30000 earned at age four give 20
    // * (30000 / 2) / 10 = 30000 votes. ColtPollRule ranks by the result and prints it.
    uint32_t points = 0;
    if (GetHorseCountry(h) == 0) points += 2;
    const uint32_t coat = GetHorseCoatColour(h);
    points += coat == 2 ? 1 : (coat >= 6 && coat <= 8) ? 3 : coat == 9 ? 10 : 0;
    points += GetFaceMarkPoints(GetHorseFaceMark(h));
    uint32_t legs = 0;
    // Counts how many of the four legs have a marking, whichever kind; the points depend on that
    // number alone.
    for (uint32_t leg = 0; leg < 4; ++leg)
        if (GetHorseLegMark(h, leg) != 0) ++legs;
    points += legs == 1 ? 1 : (legs == 2 || legs == 3) ? 3 : legs == 4 ? 5 : 0;
    const uint32_t temper1 = GetHorseTemper1(h), temper2 = GetHorseTemper2(h);
    if (temper1 == 0 || temper1 == 3) points += 2;
    points += PartPoints(GetHorseHealth2(h)) + PartPoints(GetHorseHealth1(h)) + PartPoints(GetHorseGuts1(h));
    if (temper2 == 0 || temper2 == 3) points += 2;
    const uint32_t surface = GetHorseSurface(h);
    points += surface == 2 ? 1 : surface == 0 ? 3 : 0;
    const uint32_t runner = GetHorseRunnerCodeA(h);
    points += runner == 1 ? 1 : runner == 2 ? 3 : 0;
    if (GetBroodmareMajorWins(GetHorseDam(h)) > 0) points += 1;
    if (GetStallionCountry(GetHorseSire(h)) != 0) points += 5;
    uint16_t record[4] = {};
    GetHorseRaceRecord(h, record);
    // Second and third places (entries 1 and 2) are weighed against wins. The stricter test comes
    // first because a horse that meets it also meets the second: with 3 wins, 6 places give 5
    // points, 4 places give 3 and 2 places give none.
    const uint32_t wins = record[0], places = static_cast<uint32_t>(record[1]) + record[2];
    if (places >= 2 * wins)
        points += 5;
    else if (places >= wins)
        points += 3;
    const uint32_t graded = CountGradedWins(h);
    // Graded wins earn points only while the horse has no major win, which favours those still
    // waiting for one. Five or more give 5 points, three or four give 3.
    if (GetHorseMajorWins(h) == 0) points += graded >= 5 ? 5 : graded >= 3 ? 3 : 0;
    // A horse of two (or a bad id's age) has no racing years to count: no votes.
    const uint32_t age = GetHorseAge(h);
    // Has to stand before the division below, where an age of two would divide by 0 and a lower
    // one would wrap the unsigned subtraction.
    if (age <= 2) return 0;
    return points * (GetHorseTotalEarnings(h) / (age - 2)) / 10;
}

HeavyGoingWins CountHeavyGoingWins(uint32_t horse) {
    // Both globals are reset before the walk, as CountHeavyWin only adds to them. A horse without
    // such a win returns count 0 and race kNoRace. The result is a copy, so the next call does not
    // change it.
    g_HeavyWalk = HeavyGoingWins{0, kNoRace, 0};
    g_HeavyBestSlot = 0xFFFF;
    CountCareerRaces(horse, CountHeavyWin, -1);
    return g_HeavyWalk;
}

namespace {
// Filled by PickFoalsBySireTier before it ranks the foals. The sires are copied here because the
// scratch that ranked them has ended by the time FoalOfTier asks for them.
uint16_t g_LeadingTier[10];
uint32_t g_LeadingTierCount = 0;
uint32_t g_FoalTier = 0;
bool IsLeadingTierSire(uint32_t s) {
    return std::find(g_LeadingTier, g_LeadingTier + g_LeadingTierCount, s) != g_LeadingTier + g_LeadingTierCount;
}
// Tier 0 takes foals of the listed sires. The other tier takes foals of sires outside that list,
// provided the sire is in Japan, so no foal can be in both.
bool FoalOfTier(uint32_t y) {
    const uint32_t sire = GetYoungHorseSire(y);
    if (g_FoalTier == 0) return IsLeadingTierSire(sire);
    return !IsLeadingTierSire(sire) && IsStallionInJapan(sire) != 0;
}
}  // namespace

bool PickFoalsBySireTier(uint32_t sex, uint32_t tier, uint16_t out[4]) {
    Fill(out, 4, kYoungHorseNone);
    {
        RankingScratch s(kStallionNone);
        if (!s.ok()) return false;
        // The tier boundary is the ten highest stud fees. With fewer than ten stallions found, the
        // list is shortened to what there is, and IsLeadingTierSire searches just that part.
        const uint32_t n = s.Rank(FindStallions, kHomeStock, GetStallionStudFee, nullptr);
        g_LeadingTierCount = std::min<uint32_t>(n, 10);
        std::copy(s.ids(), s.ids() + g_LeadingTierCount, g_LeadingTier);
    }
    RankingScratch s(kYoungHorseNone);
    if (!s.ok()) return false;
    // Must be set before the query, since FoalOfTier reads it for each candidate. Sex picks the
    // query flags and tier picks the sires, so the four calls of FoalsRule give four separate
    // lists.
    g_FoalTier = tier;
    const uint32_t n = s.Rank(FindYoungHorses, sex == 0 ? 0x85000000u : 0x84800000u, GetYoungHorseValue, FoalOfTier);
    TakeTop(s, n, out, 4, kYoungHorseNone);
    return true;
}

namespace {
bool IsLightHorse(uint32_t h) { return h >= kRacehorseLightFirst; }
// The best-placed runner of this season's race that is not light and not one of `taken`.
uint16_t BestHomeRunner(uint16_t code, const uint16_t* taken, uint32_t count) {
    // The number of places looked at is capped at 18, even if the stored field size is larger. The
    // search runs from the winner down, so the first horse that passes is the best placed.
    const uint32_t field = std::min<uint32_t>(GetResultFieldSize(code, 0), 18);
    for (uint32_t place = 0; place < field; ++place) {
        const uint32_t h = GetResultRunner(code, place, 0);
        if (h >= kRacehorseNone || IsLightHorse(h)) continue;
        // Skips horses that already have a place in the article, so one that ran well in both
        // races is not shown twice.
        if (std::find(taken, taken + count, h) != taken + count) continue;
        return static_cast<uint16_t>(h);
    }
    return kRacehorseNone;
}
uint16_t WinnerOf(uint16_t code) {
    if (IsResultEmpty(code, 0)) return kRacehorseNone;
    const uint32_t h = GetResultRunner(code, 0, 0);
    return static_cast<uint16_t>(h < kRacehorseNone ? h : kRacehorseNone);
}
}  // namespace

// Fills four places. With two winners they come first, followed by the best other home runner of
// each race. With one horse winning both, it stands alone in front, followed by the two others,
// and place 3 stays none.
void PickClassicPairWinners(uint16_t first, uint16_t second, RacePairRecord& out) {
    uint16_t* h = out.horses;
    Fill(h, 4, kRacehorseNone);
    out.doubleWinner = 0;
    const uint16_t w1 = WinnerOf(first), w2 = WinnerOf(second);
    // Equal ids count as a double win just for a horse below kRacehorseLightFirst. Without the
    // second test, two races that have no result would both give kRacehorseNone and pass for a
    // double winner.
    if (w1 != w2 || w1 >= kRacehorseLightFirst) {
        h[0] = w1;
        h[1] = w2;
        h[2] = BestHomeRunner(first, h, 2);
        // The taken list is the output array itself and grows with each pick: here it holds both
        // winners and the runner just chosen for the first race. The order of these lines
        // therefore matters.
        h[3] = BestHomeRunner(second, h, 3);
    } else {
        h[0] = w1;
        out.doubleWinner = 1;
        h[1] = BestHomeRunner(first, h, 1);
        h[2] = BestHomeRunner(second, h, 2);
    }
}

// ---- The week table ------------------------------------------------------------------------------------

int32_t RunWeekListRule(MagazineData& data, uint32_t week) {
    switch (week) {
        case 1: return RookieJockeysRule(data);
        case 2: return LeadingSiresRule(data);
        case 3: return LeadingOwnersRule(data);
        case 4: return LeadingBreedersRule(data);
        case 5: return ColtPollRule(data);
        case 6: return FreshStallionRule(data);
        case 7: return FreshBroodmareRule(data);
        case 8: return SpringRaceRule(data);
        case 9:
        case 10:
        case 11: return ContendersRule(data, week);
        case 12: return SeasonColumnRule(data, 0);
        case 13:
        case 14:
        case 15:
        case 16: return FoalsRule(data, week);
        case 17: return FirstSeasonSiresRule(data);
        case 18: return MatingSiresRule(data, false);
        case 19: return MatingSiresRule(data, true);
        case 20: return FanVoteRule(data, data.weekFeature.records.fanVote, kJuneGrandPrix, false, 27073);
        case 21: return SeasonColumnRule(data, 1);
        case 22: return HeavyGoingRule(data);
        case 23: return FanVoteRule(data, data.weekFeature.records.fanVote, kJuneGrandPrix, true, 27082);
        case 24:
        case 25: return RacePairRule(data, week);
        default: return week <= 51 ? RunLateWeekListRule(data, week) : 0;
    }
}

// The order of the three steps is fixed. The week rule stores featureTop, the entrant article
// starts from it and stores featureHeight, and the milestone article is placed using both. The
// entrants are chosen for next week, hence w + 1.
void BuildWeekListFeature(MagazineData& data) {
    const uint32_t w = GetWeekOfYear();
    if (w >= 1 && w <= 51) RunWeekListRule(data, w);
    BuildWeekEntrantFeature(data, w + 1);
    MagazineWindow* m = g_Magazine;
    const int32_t shown = BuildMilestoneArticle(data);
    if (m == nullptr) return;
    m->featureShown = shown;
    // Runs when there is no milestone below the entrant article. The entrant headline then scrolls
    // just far enough to bring the end of that article, plus 32, into view, and not at all if it
    // already fits.
    if (shown != 0 || m->featureHeight == 0) return;
    const int32_t t = m->featureTop + m->featureHeight + 32;
    SetHeadlineScroll(7, t > kPageViewHeight ? t - kPageViewHeight : 0);
}

namespace {

// ---- Weeks 26 and 27 ------------------------------------------------------------------------------

template <int N>
void FirstThree(const RankedTable<N>& t, uint32_t none, uint16_t* ids, uint16_t* horses) {
    for (uint32_t i = 0; i < 3; ++i) {
        // Tables may hold fewer than three entries. Places past the count get the table's none id
        // and no horse, so old entries of the ranking are not shown.
        const bool listed = i < t.count;
        ids[i] = static_cast<uint16_t>(listed ? t.ids[i] : none);
        horses[i] = static_cast<uint16_t>(listed ? t.horses[i][0] : kRacehorseNone);
    }
}

int32_t HalfYearRule(MagazineData& data, bool riders) {
    HalfYearLeadersRecord& r = riders ? data.weekFeature.records.halfYearRiders : data.weekFeature.records.halfYearOwners;
    // Both sections have to be computed before FirstThree copies from their ranking tables in
    // `data`. `riders` selects jockeys and trainers, otherwise owners and breeders are used.
    ComputeMagazineSection(data, riders ? kSectionJockeys : kSectionOwners);
    ComputeMagazineSection(data, riders ? kSectionTrainers : kSectionBreeders);
    if (riders) {
        FirstThree(data.jockeyRanking, kJockeyCount, r.first, r.firstHorses);
        FirstThree(data.trainerRanking, kTrainerCount, r.second, r.secondHorses);
    } else {
        FirstThree(data.ownerRanking, kOwnerCount, r.first, r.firstHorses);
        FirstThree(data.breederRanking, kRanchCount, r.second, r.secondHorses);
    }
    r.layout = 3;
    return Finish(data, riders ? 28003 : 28000, r.layout);
}

// ---- Weeks 28-31, 48 and 50: ten young horses ------------------------------------------------------

struct FoalListRule {
    uint32_t flags;
    Accepts accepts;
    KeyOf key;
    uint32_t headline;
    bool tellsPrice;
};
bool OnSaleByBreeder(uint32_t y) { return IsOwner2Id(GetYoungHorseOwner(y)) != 0; }
bool BoughtAtAuction(uint32_t y) { return GetYoungHorseAcquisition(y) >= 3; }
bool HeldOverseas(uint32_t y) {
    return IsOwnerId58(GetYoungHorseOwner(y)) != 0 && IsOverseasRanch(GetYoungHorseKeptRanch(y)) != 0;
}
bool BoughtAbroad(uint32_t y) {
    return IsOwnerMainId(GetYoungHorseOwner(y)) != 0 && GetYoungHorseCountry(y) != 0 &&
           GetYoungHorseAcquisition(y) > 2;
}

int32_t TenFoalsRule(MagazineData& data, TenFoalsRecord& r, const FoalListRule& rule) {
    Fill(r.foals, 10, kYoungHorseNone);
    r.layout = 7;
    RankingScratch s(kYoungHorseNone);
    if (!s.ok()) return 0;
    TakeTop(s, s.Rank(FindYoungHorses, rule.flags, rule.key, rule.accepts), r.foals, 10, kYoungHorseNone);
    SetMsgYoungHorse(r.foals[0], 0);
    // The price is put in the register for headlines that quote it. With an empty list it is set
    // to 0, so the price of a none id is not asked for.
    if (rule.tellsPrice)
        SetMsgRegister(static_cast<int32_t>(r.foals[0] < kYoungHorseNone ? GetYoungHorsePrice(r.foals[0]) : 0), 0);
    return Finish(data, rule.headline, r.layout);
}

int32_t SaleFoalsRule(MagazineData& data, uint32_t week) {
    // Weeks 28 to 31 are two pairs. The lowest bit of k picks the flags and k < 2 the first pair's
    // filter. Week 30 has k = 2: first flags, BoughtAtAuction, ranked by price and with the price
    // in the headline.
    const uint32_t k = week - 28;
    const uint32_t flags = k % 2 == 0 ? 0x85000000u : 0x84800000u;
    static constexpr uint32_t kHeadlines[4] = {28006, 28009, 28012, 28014};
    const FoalListRule rule = k < 2 ? FoalListRule{flags, OnSaleByBreeder, GetYoungHorseValue, kHeadlines[k], false}
                                    : FoalListRule{flags, BoughtAtAuction, GetYoungHorsePrice, kHeadlines[k], true};
    return TenFoalsRule(data, data.weekFeature.records.saleFoals[k], rule);
}

// ---- Weeks 32 and 33 -------------------------------------------------------------------------------

bool IsAutumnContender(uint32_t h) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
    return IsRaceCodeValid(next) && IsRaceCodeSet(next) && IsFit(h) && IsHorseGradedWinner(h);
}

int32_t AutumnContendersRule(MagazineData& data, uint32_t week) {
    // The two weeks run the same ranking with different query flags, and each has a record of its
    // own.
    FourHorsesRecord& r = EmptyFourHorses(data.weekFeature.records.autumnContenders[week - 32]);
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    const uint32_t flags = week == 32 ? 0xB0220000u : 0xB0420000u;
    TakeTop(s, s.Rank(FindRacehorses, flags, SumHorsePlacePoints, IsAutumnContender), r.horses, 4, kRacehorseNone);
    SetMsgRacehorse(r.horses[0], 0);
    // Names the race the leading horse is heading for. An empty list passes kNoRace instead of
    // looking up the next race of a none id.
    SetMsgRace(r.horses[0] < kRacehorseNone ? FeatureNextRace(r.horses[0]) : kNoRace, 0);
    return Finish(data, week == 32 ? 28016 : 28020, r.layout);
}

// ---- Weeks 35 and 36 -------------------------------------------------------------------------------

// The up to three fastest of a candidate list: layout 0 with them, 5 with none.
int32_t CountedHorsesFinish(MagazineData& data, CountedHorsesRecord& r, const RankingScratch& s, uint32_t n,
                            uint32_t found, uint32_t none) {
    // Works on the list that the caller has left in the scratch, sorted by speed. Both callers set
    // layout 5 and a count of 0 beforehand, so a rule that fails earlier leaves the same record as
    // an empty list.
    TakeTop(s, n, r.horses, 3, kRacehorseNone);
    r.subjectCount = std::min<uint32_t>(n, 3);
    r.layout = n > 0 ? 0 : 5;
    if (n == 0) return Finish(data, none, r.layout);
    SetMsgRacehorse(r.horses[0], 0);
    return Finish(data, found, r.layout);
}

// Summer graded winners: marked while walking the season's graded races, then ranked.
uint8_t* g_SummerWinners = nullptr;
// Callback of the race plan query that marks the winner of each race run in month 6 or 7. It
// returns 0 because the marks are its whole result. Races without a stored result are passed over.
uint32_t MarkSummerWinner(uint32_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    uint32_t month = 0, weekInMonth = 0;
    WeekToCalendar(GetCodePeriod(c), GetCodeWeek(c), &month, &weekInMonth);
    if ((month != 6 && month != 7) || IsResultEmpty(c, 0)) return 0;
    const uint32_t h = GetResultRunner(c, 0, 0);
    // The mark array has one byte per id below kRacehorseLightFirst. This test keeps light horses
    // and the none id from writing past its end.
    if (h < kRacehorseLightFirst) g_SummerWinners[h] = 1;
    return 0;
}
// The mark says that the horse won one of the summer races, and exactly one graded win in its
// career means that there is no earlier one. It must also be rested and have a next race.
bool IsNewSummerGradedWinner(uint32_t h) {
    return g_SummerWinners[h] != 0 && GetHorseAge(h) > 2 && GetHorseRestReason(h) == 0 &&
           IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(h))) && CountGradedWins(h) == 1;
}

int32_t SummerGradedWinnersRule(MagazineData& data) {
    CountedHorsesRecord& r = data.weekFeature.records.summerGradedWinners;
    Fill(r.horses, 3, kRacehorseNone);
    r.layout = 5;
    r.subjectCount = 0;
    SubHeapBuffer marks(g_WorkHeap, kRacehorseLightFirst);
    RankingScratch s(kRacehorseNone);
    if (marks.Data() == nullptr || !s.ok()) return 0;
    std::memset(marks.Data(), 0, kRacehorseLightFirst);
    g_SummerWinners = marks.As<uint8_t>();
    FindPlanRaces(0x8E000000u, MarkSummerWinner, nullptr);
    uint32_t n = 0;
    // The candidates come from the marks and not from a find query, so ids and keys are written by
    // hand side by side and then sorted with Sort. The loop goes by rising id, so horses of equal
    // speed stay in id order.
    for (uint32_t h = 0; h < kRacehorseLightFirst; ++h) {
        if (!IsNewSummerGradedWinner(h)) continue;
        s.ids()[n] = static_cast<uint16_t>(h);
        s.keys()[n++] = GetHorseSpeed(h);
    }
    s.Sort(n);
    // The marks buffer ends with this function, so the pointer is cleared once the filter no
    // longer needs it.
    g_SummerWinners = nullptr;
    return CountedHorsesFinish(data, r, s, n, 28023, 28024);
}

// A horse that has run in a GI race without winning one, but has at least two graded wins, some
// growth reserve left, a next race and no reason to rest.
bool IsGradeOneContender(uint32_t h) {
    return GetHorseRestReason(h) == 0 && IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(h))) &&
           GetHorseGrowthReserve(h) > 0 && CountGradedWins(h) > 1 && CountGradeOneStarts(h) > 0 &&
           IsHorseGradeOneWinner(h) == 0;
}

int32_t GradeOneContendersRule(MagazineData& data) {
    CountedHorsesRecord& r = data.weekFeature.records.gradeOneContenders;
    Fill(r.horses, 3, kRacehorseNone);
    r.layout = 5;
    r.subjectCount = 0;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    const uint32_t n = s.Rank(FindRacehorses, 0xB0024000u, GetHorseSpeed, IsGradeOneContender);
    return CountedHorsesFinish(data, r, s, n, 28031, 28032);
}

// ---- Weeks 37, 45 and 46: runners bound for one race -----------------------------------------------

constexpr uint32_t kForeignRange = 0x0F000000u;

// Ranks the horses of `flags` entered for the race of `code` by their expectation at its distance.
uint32_t RankEntrants(RankingScratch& s, uint32_t flags, uint16_t code) {
    // The filter reads the race and the key reads the distance, so both globals are set here,
    // before the ranking. Callers give just the code; the distance comes from the race itself.
    g_FeatureRace = code;
    g_FeatureDistance = GetRaceDistance(GetRaceIndexFromCode(code));
    return s.Rank(FindRacehorses, flags, Expectation, BoundForFeatureRace);
}

int32_t OverseasRaceRule(MagazineData& data) {
    constexpr uint16_t kRace = 0x9D38;
    OverseasEntrantsRecord& r = data.weekFeature.records.overseasRace;
    r.subjectCount = 0;
    Fill(r.horses, 4, kRacehorseNone);
    r.layout = 1;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    uint16_t home[2];
    const uint32_t n = RankEntrants(s, kHomeRange, kRace);
    // Copied out at once, because the ranking of the foreign runners below reuses the same scratch
    // arrays.
    TakeTop(s, n, home, 2, kRacehorseNone);
    // With one or two home runners they lead; otherwise the article is about the foreign field.
    const uint32_t shownHome = n <= 2 ? n : 0;
    uint16_t foreign[3];
    TakeTop(s, RankEntrants(s, kForeignRange, kRace), foreign, 3, kRacehorseNone);
    std::copy(home, home + shownHome, r.horses);
    std::copy(foreign, foreign + (shownHome == 0 ? 3 : 2), r.horses + shownHome);
    // Keeps the full number of home runners, even when none of them is shown. With five entered,
    // the count is 5 while the horse list is all foreign.
    r.subjectCount = n;
    if (shownHome == 0) return Finish(data, 28040, r.layout);
    SetMsgRacehorse(r.horses[0], 0);
    return Finish(data, 28039, r.layout);
}

// Two weeks share this rule and its record, each with its own race code; the second week's runners
// replace the first's.
int32_t ForeignChallengersRule(MagazineData& data, uint32_t week) {
    FourHorsesRecord& r = EmptyFourHorses(data.weekFeature.records.foreignChallengers);
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    TakeTop(s, RankEntrants(s, kForeignRange, week == 45 ? 0xBE60 : 0xBE40), r.horses, 4, kRacehorseNone);
    SetMsgRacehorse(r.horses[0], 0);
    return Finish(data, week == 45 ? 29034 : 29042, r.layout);
}

// ---- Week 38 ---------------------------------------------------------------------------------------

int32_t BroodmareSaleRule(MagazineData& data) {
    // Orders the ten sale entries by price times years left up to nineteen. A mare of nine priced
    // 500 gets 10 * 500 = 5000, one of fourteen priced 900 gets 5 * 900 = 4500 and comes after
    // her.
    BroodmareSaleRecord& r = data.weekFeature.records.broodmareSale;
    uint32_t keys[10];
    uint32_t order[10];
    for (uint32_t i = 0; i < 10; ++i) {
        const uint32_t age = GetBroodmareAge(GetMareSaleEntry(i));
        // A mare past nineteen would give a negative key: she goes last.
        keys[i] = age <= 19 ? (19 - age) * GetMareSalePrice(i) : 0;
        order[i] = i;
    }
    // Sorts entry numbers, not mares, so that the mare and her price can both be looked up from
    // the same number below. Equal keys keep the order of the sale list.
    std::stable_sort(order, order + 10, [&keys](uint32_t a, uint32_t b) { return keys[a] > keys[b]; });
    for (uint32_t i = 0; i < 10; ++i) {
        r.mares[i] = static_cast<uint16_t>(GetMareSaleEntry(order[i]));
        r.prices[i] = GetMareSalePrice(order[i]);
    }
    r.layout = 7;
    SetMsgBroodmare(r.mares[0], 0);
    return Finish(data, 28050, r.layout);
}

// ---- Week 39 ---------------------------------------------------------------------------------------

uint32_t WinsToGo(uint32_t wins) { return 100 - wins % 100; }
// Smallest first in the ranking. The kind divides the distance, so owners of a higher kind come
// forward: 9 wins to go count as 9 for kind 0 and as 3 for kind 2. The added 1 prevents a division
// by 0.
uint32_t OwnerHundredKey(uint32_t o) { return WinsToGo(GetOwnerWins(o)) / (GetOwnerKind(o) + 1); }
bool HasFiveRacehorses(uint32_t o) { return g_FeatureCounts[o] >= 5; }
// Same idea as for owners, with the sum of three talents as the divisor: 40 wins to go with
// talents adding up to 7 give 40 / 8 = 5, ahead of a jockey with 12 to go and no talent.
uint32_t JockeyHundredKey(uint32_t j) {
    const uint32_t talents = GetJockeyFrontTalent(j) + GetJockeyStalkTalent(j) + GetJockeyDeepCloseTalent(j);
    return WinsToGo(GetJockeyWins(j)) / (talents + 1);
}
uint32_t CountOwnersHorse(uint32_t h) {
    const uint32_t o = GetHorseOwner(h);
    if (o < kOwnerCount) ++g_FeatureCounts[o];
    return 0;
}
// The jockey is tested in the key and not in a filter: other jockeys' horses score 0, so a mount
// with any career value beats them in the best-pick query.
uint32_t CareerValueOfSubjectsMount(uint32_t h) {
    return GetHorseJockey(h) == g_FeatureSubject ? FeatureCareerValue(h) : 0;
}
uint16_t BestOfOwner(uint16_t owner) {
    if (owner >= kOwnerCount || FindRacehorsesOfOwner(0xB0000001u, FeatureCareerValue, nullptr, owner) == 0)
        return kRacehorseNone;
    // The query leaves its pick in a global that the next best-pick query overwrites, so it is
    // read straight after. The cap turns any id beyond the table into none.
    return static_cast<uint16_t>(std::min<uint32_t>(g_BestRacehorse, kRacehorseNone));
}
uint16_t BestMountOf(uint16_t jockey) {
    if (jockey >= kJockeyCount) return kRacehorseNone;
    // This changes the shared subject. NextHundredRule calls it inside a loop, so code there must
    // not expect g_FeatureSubject to survive.
    g_FeatureSubject = jockey;
    if (FindRacehorses(0xB0000001u, CareerValueOfSubjectsMount, nullptr) == 0) return kRacehorseNone;
    return static_cast<uint16_t>(std::min<uint32_t>(g_BestRacehorse, kRacehorseNone));
}

// Finds the two owners and two jockeys nearest to a round hundred of wins, then the best horse of
// each. Owners need at least five horses, so horses are counted per owner first.
int32_t NextHundredRule(MagazineData& data) {
    NextHundredRecord& r = data.weekFeature.records.nextHundred;
    Fill(r.owners, 2, kOwnerCount);
    Fill(r.ownerHorses, 2, kRacehorseNone);
    Fill(r.jockeys, 2, kJockeyCount);
    Fill(r.jockeyHorses, 2, kRacehorseNone);
    r.layout = 3;
    SubHeapBuffer counts(g_WorkHeap, kOwnerCount * 2);
    if (counts.Data() == nullptr) return 0;
    std::memset(counts.Data(), 0, kOwnerCount * 2);
    g_FeatureCounts = counts.As<uint16_t>();
    FindRacehorses(kHomeRange, CountOwnersHorse, nullptr);
    {
        RankingScratch s(kOwnerCount);
        // The counts buffer is released on return, so the global is cleared on this early way out
        // as well as on the normal one below.
        if (!s.ok()) return (g_FeatureCounts = nullptr, 0);
        TakeTop(s, s.Rank(FindOwners, kHomeRange, OwnerHundredKey, HasFiveRacehorses, true), r.owners, 2, kOwnerCount);
    }
    g_FeatureCounts = nullptr;
    {
        RankingScratch s(kJockeyCount);
        if (!s.ok()) return 0;
        TakeTop(s, s.Rank(FindJockeys, kHomeRange, JockeyHundredKey, nullptr, true), r.jockeys, 2, kJockeyCount);
    }
    for (uint32_t i = 0; i < 2; ++i) {
        r.ownerHorses[i] = BestOfOwner(r.owners[i]);
        r.jockeyHorses[i] = BestMountOf(r.jockeys[i]);
    }
    SetMsgOwner(r.owners[0], 0);
    const uint32_t wins = r.owners[0] < kOwnerCount ? GetOwnerWins(r.owners[0]) : 0;
    // The next round number: 297 / 100 * 100 + 100 = 300. Without an owner the wins are taken as 0
    // and the register gets 100.
    SetMsgRegister(static_cast<int32_t>(wins / 100 * 100 + 100), 0);
    return Finish(data, 29000, r.layout);
}

// ---- Weeks 40 and 41 -------------------------------------------------------------------------------

bool g_LargeRanches = true;
uint32_t CountBirthRanchHorse(uint32_t h) {
    const uint32_t g = GetHorseBirthRanch(h);
    if (g < kRanchCount) ++g_FeatureCounts[g];
    return 0;
}
// Wants a ranch with more than one horse counted, suffix 1 or 2 and the size being asked for:
// facility 2 or 3 when g_LargeRanches is set, 0 or 1 when not. The counts and that flag must be
// set before the query.
bool PassesSpotlightFilter(uint32_t g) {
    const uint32_t facility = GetRanchFacilityA(g);
    const uint32_t suffix = GetRanchSuffix(g);
    const bool big = facility == 2 || facility == 3;
    const bool small = facility == 0 || facility == 1;
    return g_FeatureCounts[g] > 1 && (g_LargeRanches ? big : small) && (suffix == 1 || suffix == 2);
}
bool BredAtSubject(uint32_t h) { return GetHorseBirthRanch(h) == g_FeatureSubject; }

}  // namespace

bool PickRanchSpotlight(bool large, RanchSpotlightRecord& r) {
    // The record is cleared before anything can fail. It is then filled at the very end, so both
    // false and the early true leave it without a ranch.
    r.ranch = static_cast<uint16_t>(kRanchCount);
    Fill(r.horses, 2, kRacehorseNone);
    r.ranchHorseCount = 0;
    r.layout = 4;
    SubHeapBuffer counts(g_WorkHeap, kRanchCount * 2);
    RankingScratch ranches(kRanchCount);
    if (counts.Data() == nullptr || !ranches.ok()) return false;
    std::memset(counts.Data(), 0, kRanchCount * 2);
    g_FeatureCounts = counts.As<uint16_t>();
    g_LargeRanches = large;
    FindRacehorses(0xB0060000u, CountBirthRanchHorse, nullptr);
    const uint32_t n = ranches.Rank(FindRanches, 0xA0000000u, FirstKey, PassesSpotlightFilter);
    // FirstKey leaves the ranches in query order, and the year chooses one of them. With ten
    // ranches, year 5 gives 615 % 10 = 5 and year 6 gives 738 % 10 = 8. The n > 0 test also avoids
    // a remainder by 0.
    const uint16_t ranch = n > 0 ? ranches.ids()[GetYear() * 123 % n] : static_cast<uint16_t>(kRanchCount);
    // Has to be read before the pointer is cleared on the next line; it becomes the horse count of
    // the record.
    const uint32_t count = ranch < kRanchCount ? g_FeatureCounts[ranch] : 0;
    g_FeatureCounts = nullptr;
    // No ranch passing the filter leaves the record empty.
    if (ranch >= kRanchCount) return true;
    uint16_t horses[2];
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return false;
    g_FeatureSubject = ranch;
    TakeTop(s, s.Rank(FindRacehorses, 0xB0060000u, FeatureCareerValue, BredAtSubject), horses, 2, kRacehorseNone);
    r.ranch = ranch;
    r.ranchHorseCount = count;
    std::copy(horses, horses + 2, r.horses);
    return true;
}

namespace {

int32_t RanchSpotlightRule(MagazineData& data, uint32_t week) {
    RanchSpotlightRecord& r = data.weekFeature.records.ranchSpotlights[week - 40];
    // True with no ranch means that nothing passed the filter. The rule then gives up as for a
    // failure, and no headline is set.
    if (!PickRanchSpotlight(week == 40, r) || r.ranch >= kRanchCount) return 0;
    SetMsgRanch(r.ranch, 0);
    return Finish(data, week == 40 ? 29008 : 29015, r.layout);
}

// ---- Week 42 ---------------------------------------------------------------------------------------

bool IsDirtStar(uint32_t h) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
    return IsOpenClassHorse(h) && IsFit(h) && IsRaceCodeSet(next) && IsDirtRace(GetRaceIndexFromCode(next)) != 0;
}
// 1 with a GI dirt win, 2 with only GII or GIII dirt wins, 3 without graded dirt wins.
uint32_t DirtStarTier(uint32_t h) {
    uint16_t races[64];
    // Reads up to 64 graded wins; the count is cut to the array's size in case more are reported
    // than fit.
    const uint32_t n = std::min<uint32_t>(ListHorseGradedWins(h, 64, races, nullptr, nullptr, nullptr, 0), 64);
    uint32_t tier = 3;
    for (uint32_t i = 0; i < n; ++i) {
        if (IsDirtRace(races[i]) == 0) continue;
        // One GI dirt win settles the tier at once. A lower graded win only lowers the tier to 2
        // and the search goes on, as a GI win may still follow.
        if (IsGradeOneRace(races[i]) != 0) return 1;
        if (IsGradeTwoRace(races[i]) != 0 || IsGradeThreeRace(races[i]) != 0) tier = 2;
    }
    return tier;
}

int32_t DirtStarsRule(MagazineData& data) {
    FourHorsesRecord& r = EmptyFourHorses(data.weekFeature.records.dirtStars);
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    const uint32_t n = s.Rank(FindRacehorses, kHomeRange, FeatureCareerValue, IsDirtStar);
    // GI dirt winners first, then GII and GIII dirt winners, then the rest, each in value order.
    uint32_t k = 0;
    // Goes through the value list once per tier. If A and E have no graded dirt win, B and D a GI
    // and C a GII, the order A, B, C, D, E becomes B, D, C, A. Tier 3 accepts any horse, and the
    // list check keeps out those already placed.
    for (uint32_t tier = 1; tier <= 3; ++tier)
        for (uint32_t i = 0; i < n && k < 4; ++i) {
            const uint16_t h = s.ids()[i];
            if ((tier == 3 || DirtStarTier(h) == tier) && !IsIdInList(k, h, r.horses)) r.horses[k++] = h;
        }
    SetMsgRacehorse(r.horses[0], 0);
    return Finish(data, 29019, r.layout);
}

// ---- Week 44 ---------------------------------------------------------------------------------------

uint32_t RetirementScore(uint32_t h) {
    const uint32_t owner = GetHorseOwner(h);
    uint32_t score = GetHorseStrength(h) + 3 * GetHorseGrowthReserve(h);
    if (IsOwnerMainId(owner) != 0) score += 50 * GetOwnerSetting11(owner);
    return score;
}

int32_t RetirementCandidatesRule(MagazineData& data) {
    // Limits for the eight groups of RetirementQuotaGroup. For sexes 0 and 1 the first four cover
    // ages four and five, 100 each, and the last four ages six and seven, 50 each.
    static constexpr uint32_t kQuota[8] = {100, 100, 100, 100, 50, 50, 50, 50};
    FourHorsesRecord& r = EmptyFourHorses(data.weekFeature.records.retirementCandidates);
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    // Ascending, so the lowest scores fill the quotas first. The horses that got a place are then
    // given career value as a new key and sorted again, and the article shows the most valuable of
    // them.
    const uint32_t n = s.Rank(FindRacehorses, 0xB0020000u, RetirementScore, nullptr, true);
    uint32_t counts[8] = {};
    uint32_t t = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = s.ids()[i];
        const int32_t group = RetirementQuotaGroup(GetHorseSex(h), GetHorseAge(h));
        // A group of -1 is outside the scheme; testing it first keeps it from being used as an
        // index into the two arrays.
        if (group < 0 || counts[group] >= kQuota[group]) continue;
        ++counts[group];
        // The taken horses move to the front of the same arrays (t never passes i).
        s.ids()[t] = static_cast<uint16_t>(h);
        s.keys()[t++] = FeatureCareerValue(h);
    }
    s.Sort(t);
    TakeTop(s, t, r.horses, 4, kRacehorseNone);
    SetMsgRacehorse(r.horses[0], 0);
    return Finish(data, 29026, r.layout);
}

// ---- Week 51 ---------------------------------------------------------------------------------------

constexpr uint16_t kSeriesRaces[11] = {0x3238, 0x7438, 0x8198, 0x8C38, 0x9138, 0xA5D8,
                                       0xAC38, 0xB058, 0xB018, 0xBE60, 0xC5B8};

// Adds up the points of the listed races in tables with one entry per racehorse, then keeps the
// three highest totals. The best-points table is needed just while adding; the article takes the
// total and the race.
int32_t SeriesLeadersRule(MagazineData& data) {
    SeriesLeadersRecord& r = data.weekFeature.records.seriesLeaders;
    Fill(r.horses, 3, kRacehorseNone);
    std::fill(r.seriesTotals, r.seriesTotals + 3, 0u);
    Fill(r.bestRaces, 3, kNoRace);
    r.layout = 1;
    SubHeapBuffer totals(g_WorkHeap, kRacehorseNone * 4);
    SubHeapBuffer best(g_WorkHeap, kRacehorseNone * 4);
    SubHeapBuffer bestRace(g_WorkHeap, kRacehorseNone * 2);
    if (totals.Data() == nullptr || best.Data() == nullptr || bestRace.Data() == nullptr) return 0;
    uint32_t* t = totals.As<uint32_t>();
    uint32_t* b = best.As<uint32_t>();
    uint16_t* br = bestRace.As<uint16_t>();
    std::fill(t, t + kRacehorseNone, 0u);
    std::fill(b, b + kRacehorseNone, 0u);
    std::fill(br, br + kRacehorseNone, kNoRace);
    // The order of the race list matters for ties: a race replaces a horse's best one only with
    // more points, so the earlier listed race stays.
    for (uint16_t code : kSeriesRaces) AddSeriesRacePoints(code, t, b, br);
    // The first three by total; a later id takes a place only with more points.
    for (uint32_t h = 0; h < kRacehorseNone; ++h) {
        if (t[h] == 0) continue;
        for (uint32_t k = 0; k < 3; ++k) {
            // An empty place is taken at once, a filled one only by a higher total. With 12, 10
            // and 8 listed, a horse with 10 passes the first two places and takes the third, and
            // the 8 drops out.
            if (r.horses[k] < kRacehorseNone && t[h] <= r.seriesTotals[k]) continue;
            // Moves the lower places down from the end, so that no entry is overwritten before it
            // has been copied.
            for (uint32_t m = 2; m > k; --m) {
                r.horses[m] = r.horses[m - 1];
                r.seriesTotals[m] = r.seriesTotals[m - 1];
                r.bestRaces[m] = r.bestRaces[m - 1];
            }
            r.horses[k] = static_cast<uint16_t>(h);
            r.seriesTotals[k] = t[h];
            r.bestRaces[k] = br[h];
            break;
        }
    }
    SetMsgRacehorse(r.horses[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.seriesTotals[0]), 0);
    return Finish(data, 29065, r.layout);
}

}  // namespace

int32_t RetirementQuotaGroup(uint32_t sex, uint32_t age) {
    // For sexes 0 and 1, ages four to seven give 8 to 15, which become groups 0 to 7. Age four
    // with sex 0 is group 0, age seven with sex 1 is 15 - 8 = 7. A three-year-old reaches 7 at
    // most and gets -1.
    const uint32_t group = sex + 2 * age;
    return group >= 8 && group < 16 ? static_cast<int32_t>(group - 8) : -1;
}

void AddSeriesRacePoints(uint16_t code, uint32_t* totals, uint32_t* bestPoints, uint16_t* bestRace) {
    // Points for the first six places; later ones earn nothing. The caller must hand in tables
    // that hold zeros and cover all ids below kRacehorseNone, since this function only adds to
    // them.
    static constexpr uint32_t kPoints[6] = {12, 6, 4, 3, 2, 1};
    const uint32_t n = std::min<uint32_t>(GetResultFieldSize(code, 0), 18);
    const uint16_t race = GetRaceIndexFromCode(code);
    for (uint32_t place = 0; place < n && place < 6; ++place) {
        const uint32_t h = GetResultRunner(code, place, 0);
        if (h >= kRacehorseNone) continue;
        totals[h] += kPoints[place];
        // Strictly more points are needed. A horse with two wins and a third place totals 12 + 12
        // + 4 = 28 and keeps the first of its two wins as its best race.
        if (kPoints[place] > bestPoints[h]) {
            bestPoints[h] = kPoints[place];
            bestRace[h] = race;
        }
    }
}

// ---- Later selections -----------------------------------------------------------------------------------

int32_t RunLateWeekListRule(MagazineData& data, uint32_t week) {
    FanVoteRecord& december = data.weekFeature.records.decemberFanVote;
    switch (week) {
        case 26: return HalfYearRule(data, false);
        case 27: return HalfYearRule(data, true);
        case 28:
        case 29:
        case 30:
        case 31: return SaleFoalsRule(data, week);
        case 32:
        case 33: return AutumnContendersRule(data, week);
        case 34: return SeasonColumnRule(data, 2);
        case 35: return SummerGradedWinnersRule(data);
        case 36: return GradeOneContendersRule(data);
        case 37: return OverseasRaceRule(data);
        case 38: return BroodmareSaleRule(data);
        case 39: return NextHundredRule(data);
        case 40:
        case 41: return RanchSpotlightRule(data, week);
        case 42: return DirtStarsRule(data);
        case 43: return SeasonColumnRule(data, 3);
        case 44: return RetirementCandidatesRule(data);
        case 45:
        case 46: return ForeignChallengersRule(data, week);
        case 47: return FanVoteRule(data, december, kDecemberGrandPrix, false, 29045);
        case 48:
            return TenFoalsRule(data, data.weekFeature.records.overseasYearlings,
                                FoalListRule{0x02000000u, HeldOverseas, GetYoungHorseValue, 29050, false});
        case 49: return FanVoteRule(data, december, kDecemberGrandPrix, true, 29053);
        case 50:
            return TenFoalsRule(data, data.weekFeature.records.boughtYearlings,
                                FoalListRule{0x02000000u, BoughtAbroad, GetYoungHorsePrice, 29063, true});
        case 51: return SeriesLeadersRule(data);
        default: return 0;
    }
}

namespace {

// ---- The young horses to watch ----------------------------------------------------------------------

constexpr int32_t kEntrantHeadline = 7;
constexpr uint32_t kTwoYearOlds = 0xB0080000u, kThreeYearOlds = 0xB0040000u;
// The top four bits of the query flags choose the range. Replacing them while keeping the rest
// asks the same question of the light horses: 0xB0080000 becomes 0x70080000.
constexpr uint32_t kLightRangeBits = 0x70000000u;
constexpr uint32_t kRangeBits = 0xF0000000u;

// First week of each meeting, by racecourse (row) and meeting (column), counted from 0 as period *
// 4 + week. 255 means that there is no such meeting.
constexpr uint8_t MeetingStartTable[10][5] = {
    {0, 4, 16, 40, 44},   {4, 28, 32, 255, 255}, {31, 35, 255, 255, 255}, {9, 20, 47, 255, 255},
    {4, 16, 20, 40, 44},  {0, 8, 12, 36, 48},    {16, 28, 32, 255, 255},  {23, 27, 255, 255, 255},
    {8, 12, 24, 36, 48},  {24, 39, 43, 255, 255},
};

// The running meeting rule's windows and the sire rules' sire.
uint32_t g_EntrantCourse[2], g_EntrantMeeting[2];

// A horse that has not raced yet and whose next race falls in one of the two windows. The second
// window is ignored when its meeting is above 4, which is how kNoMeeting switches it off.
bool IsMeetingNewcomer(uint32_t h) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
    uint16_t record[4] = {};
    if (!IsRaceCodeSet(next) || GetHorseRaceRecord(h, record) != 0) return false;
    return IsRaceInMeetingWindow(next, g_EntrantCourse[0], g_EntrantMeeting[0]) ||
           (g_EntrantMeeting[1] <= 4 && IsRaceInMeetingWindow(next, g_EntrantCourse[1], g_EntrantMeeting[1]));
}
bool BySubjectSire(uint32_t h) { return GetHorseSire(h) == g_FeatureSubject; }
// A subject of kOwnerCount or more lets every horse through. SelectOwnerYoungsters uses this when
// no owner holds the wanted position: the best two-year-olds of all owners are shown instead.
bool OfSubjectOwner(uint32_t h) { return g_FeatureSubject >= kOwnerCount || GetHorseOwner(h) == g_FeatureSubject; }

// The record's ids and scores from places `from` on, the rest none with score 0.
void StoreEntrants(EntrantRecord& r, const RankingScratch& s, const uint32_t* places, uint32_t found, uint32_t from) {
    for (uint32_t i = from; i < 3; ++i) {
        // Without `places` the list is read from its start, so slot `from` gets entry 0. With
        // `places` each slot names the entry it wants. Entries at or past `found` are stored as
        // none with score 0.
        const uint32_t at = places != nullptr ? places[i] : i - from;
        const bool listed = at < found;
        r.entrants[i] = static_cast<uint16_t>(listed ? s.ids()[at] : kRacehorseNone);
        r.entrantScores[i] = listed ? s.keys()[at] : 0;
    }
}
void ClearEntrants(EntrantRecord& r) {
    for (uint32_t i = 0; i < 3; ++i) {
        r.entrants[i] = static_cast<uint16_t>(kRacehorseNone);
        r.entrantScores[i] = 0;
    }
}

// The counterpart of Finish for the entrant article. Three messages in a row belong to it: title
// and two texts. It is placed 16 below the height that Finish stored, so the week rule must have
// run before it.
int32_t FinishEntrants(MagazineData& data, uint32_t title, uint32_t layout) {
    EntrantRecord& r = data.weekFeature.entrant;
    r.entrantTitleMsg = title;
    r.entrantTextMsgA = title + 1;
    r.entrantTextMsgB = title + 2;
    const int32_t top = g_Magazine != nullptr ? g_Magazine->featureTop : 0;
    SetContentsHeadline(data, kEntrantHeadline, kFeaturesPage, GetMessageText(title), top + 16);
    if (g_Magazine != nullptr) g_Magazine->featureHeight = GetArticleHeight(layout);
    return 1;
}

struct MeetingRule {
    uint32_t course, meeting, course2, meeting2, age, title, layout;
};
constexpr uint32_t kNoCourse = 68, kNoMeeting = 5;

int32_t SelectMeetingNewcomers(MagazineData& data, const MeetingRule& m) {
    if (m.age != 2 && m.age != 3) return 0;
    // Age selects the query flags, and other ages are refused above before the record is touched.
    const uint32_t flags = m.age == 2 ? kTwoYearOlds : kThreeYearOlds;
    EntrantRecord& r = data.weekFeature.entrant;
    ClearEntrants(r);
    g_EntrantCourse[0] = m.course;
    g_EntrantMeeting[0] = m.meeting;
    g_EntrantCourse[1] = m.course2;
    g_EntrantMeeting[1] = m.meeting2;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    const uint32_t n = s.Rank(FindRacehorses, flags, GetProspectScore, IsMeetingNewcomer);
    StoreEntrants(r, s, nullptr, std::min<uint32_t>(n, 3), 0);
    // Fewer than three newcomers of the detailed range: the light range tops the list up.
    if (n <= 2) {
        const uint32_t light = s.Rank(FindRacehorses, (flags & ~kRangeBits) | kLightRangeBits, GetProspectScore,
                                      IsMeetingNewcomer);
        StoreEntrants(r, s, nullptr, light, n);
    }
    SetMsgRacehorse(r.entrants[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.entrantScores[0]), 0);
    return FinishEntrants(data, m.title, m.layout);
}

int32_t SelectCropRanks(MagazineData& data, uint32_t part, uint32_t title) {
    EntrantRecord& r = data.weekFeature.entrant;
    ClearEntrants(r);
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    const uint32_t n = s.Rank(FindRacehorses, kTwoYearOlds, GetProspectScore, nullptr);
    // Takes every third place of the ranking. Parts 0, 1 and 2 show places 0, 3, 6, then 1, 4, 7,
    // then 2, 5, 8, so the three weeks share out the first nine and each gets horses of different
    // rank.
    const uint32_t places[3] = {part, part + 3, part + 6};
    StoreEntrants(r, s, places, n, 0);
    SetMsgRacehorse(r.entrants[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.entrantScores[0]), 0);
    return FinishEntrants(data, title, 8);
}

// The subject's home two-year-olds by prospect score, the first three.
bool StoreYoungstersOf(EntrantRecord& r, uint32_t subject, Accepts accepts) {
    // Clears the record and sets the subject before ranking, for the owner and sire articles
    // alike; `accepts` decides whether the subject is read as an owner or as a sire.
    ClearEntrants(r);
    g_FeatureSubject = subject;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return false;
    StoreEntrants(r, s, nullptr, s.Rank(FindRacehorses, kTwoYearOlds, GetProspectScore, accepts), 0);
    return true;
}

// Home two-year-olds counted by `of` (owner or sire) into `counts` of `size` places.
void CountTwoYearOlds(uint16_t* counts, uint32_t size, uint32_t (*of)(uint32_t)) {
    std::fill(counts, counts + size, 0);
    RankingScratch s(kRacehorseNone);
    // Only the list of ids matters here, so the sort key is of no importance. If the scratch could
    // not be set up, Rank returns 0 and all counts stay 0.
    const uint32_t n = s.Rank(FindRacehorses, kTwoYearOlds, GetHorseSpeed, nullptr);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = of(s.ids()[i]);
        if (at < size) ++counts[at];
    }
}

uint16_t g_OwnerYoungCounts[kOwnerCount];
bool HasThreeTwoYearOlds(uint32_t o) { return o < kOwnerCount && g_OwnerYoungCounts[o] >= 3; }
uint32_t OwnerLastYearPlace(uint32_t o) { return GetOwnerRankHistory(o, 0); }

int32_t SelectOwnerYoungsters(MagazineData& data, uint32_t position, uint32_t title) {
    EntrantRecord& r = data.weekFeature.entrant;
    // Must come before the owner ranking, because HasThreeTwoYearOlds reads these counts. Owners
    // are then taken in order of last year's place, and `position` moves one owner on each week.
    CountTwoYearOlds(g_OwnerYoungCounts, kOwnerCount, GetHorseOwner);
    uint32_t owner = kOwnerCount;
    {
        RankingScratch s(kOwnerCount);
        if (!s.ok()) return 0;
        const uint32_t n = s.Rank(FindOwners, kHomeRange, OwnerLastYearPlace, HasThreeTwoYearOlds, true);
        if (position < n) owner = s.ids()[position];
    }
    r.entrantOwner = static_cast<uint16_t>(owner);
    if (!StoreYoungstersOf(r, owner, OfSubjectOwner)) return 0;
    SetMsgRacehorse(r.entrants[0], 0);
    // Takes the owner from the first horse and not from `owner`, which is kOwnerCount when the
    // list was too short and the horses came from all owners.
    SetMsgOwner(static_cast<uint16_t>(GetHorseOwner(r.entrants[0])), 0);
    SetMsgRegister(static_cast<int32_t>(r.entrantScores[0]), 0);
    return FinishEntrants(data, title, 8);
}

uint16_t g_SireYoungCounts[kStallionNone];
bool g_FirstCrop = false;
// A listed sire has at least three two-year-olds. In the first-crop weeks he must have exactly
// three stud years, otherwise more than four.
bool IsListedSire(uint32_t s) {
    if (s >= kStallionNone || g_SireYoungCounts[s] <= 2) return false;
    const uint32_t years = GetStallionStudYears(s);
    return g_FirstCrop ? years == 3 : years > 4;
}
uint32_t StallionId(uint32_t s) { return s; }

// The two sire rules: older sires (the pick among the player's stallions turns with the date, else
// one by last year's place) and first-crop sires (by stud fee).
int32_t SelectSireEntrants(MagazineData& data, uint32_t part, bool firstCrop, uint32_t title) {
    EntrantRecord& r = data.weekFeature.entrant;
    r.entrantSire = static_cast<uint16_t>(kStallionNone);
    // Fills the counts that IsListedSire checks and that the record later shows as sireYoungCount,
    // so it has to run before the ranking.
    CountTwoYearOlds(g_SireYoungCounts, kStallionNone, GetHorseSire);
    g_FirstCrop = firstCrop;
    uint32_t sire = kStallionNone;
    {
        RankingScratch s(kStallionNone);
        if (!s.ok()) return 0;
        const uint32_t listed = firstCrop ? s.Rank(FindStallions, kHomeStock, GetStallionStudFee, IsListedSire)
                                          : s.Rank(FindStallions, kHomeStock, StallionId, IsListedSire, true);
        if (listed == 0) return 0;
        uint16_t candidates[20];
        uint32_t n = 0;
        for (uint32_t i = 0; i < listed && n < 20; ++i)
            if (IsStallionAtPlayerRanch(s.ids()[i])) candidates[n++] = s.ids()[i];
        if (!firstCrop) {
            if (n > 0) {
                // Changes with the week, the period and the year. In week 2 of period 5 in year 3,
                // with five candidates, (2 + 30 + 36) % 5 = 3 picks the fourth. The candidates are
                // in id order, as the list was sorted by id.
                sire = candidates[(GetWeekOfPeriod() + 6 * GetPeriod() + 12 * GetYear()) % n];
            } else {
                for (uint32_t i = 0; i < listed && sire == kStallionNone; ++i)
                    if ((GetStallionRankHistory(s.ids()[i], 0) + 1) % 5 == part + 1) sire = s.ids()[i];
            }
        } else if (n >= 2 || (n == 1 && part == 0)) {
            sire = candidates[part];
        } else {
            // One candidate leaves the second week to the list's second sire; none, to the list.
            const uint32_t entry = n == 1 ? 1 : part;
            if (entry < listed) sire = s.ids()[entry];
        }
    }
    if (sire >= kStallionNone) return 0;
    r.entrantSire = static_cast<uint16_t>(sire);
    r.sireYoungCount = g_SireYoungCounts[sire];
    if (!StoreYoungstersOf(r, sire, BySubjectSire)) return 0;
    SetMsgStallion(static_cast<uint16_t>(sire), 0);
    SetMsgRacehorse(r.entrants[0], 0);
    return FinishEntrants(data, title, 8);
}

}  // namespace

bool IsRaceInMeetingWindow(uint16_t code, uint32_t racecourse, uint32_t meeting) {
    // The bounds are tested first because both numbers index the start table. The pair kNoCourse
    // and kNoMeeting fails here as well.
    if (racecourse >= 10 || meeting >= 5 || GetRaceCodeRacecourse(code) != racecourse) return false;
    const uint32_t start = MeetingStartTable[racecourse][meeting];
    const uint32_t week = GetCodePeriod(code) * 4 + GetCodeWeek(code);
    // A window is four weeks long. Racecourse 4, meeting 1 starts at 16: a race of period 4, week
    // 2 has number 4 * 4 + 2 = 18 and is inside, one numbered 20 is not.
    return start != 255 && week >= start && week < start + 4;
}

uint32_t GetProspectScore(uint32_t h) {
    const uint32_t a = GetHorseAbilityId(h);
    // Speed counts in full, five ability values sevenfold and the sire's stud fee by a fiftieth.
    // Speed 60, abilities adding up to 10 and a fee of 500 give 60 + 70 + 10 = 140.
    uint32_t score = GetHorseSpeed(h) +
                     7 * (GetAbilityFlexibility1(a) + GetAbilityFlexibility2(a) + GetAbilityGuts1(a) +
                          GetAbilityTemper2(a) + GetAbilityGuts2(a)) +
                     GetStallionStudFee(GetHorseSire(h)) / 50;
    // Popularity and the dam's value are added for detailed horses alone, so scores of light
    // horses lack this part. A popularity of 5 and a dam worth 1000 add 5 + 5 = 10.
    if (h < kRacehorseLightFirst) score += GetHorsePopularity(h) + GetBroodmareValue(GetHorseDam(h)) / 200;
    return score;
}

int32_t BuildWeekEntrantFeature(MagazineData& data, uint32_t t) {
    // Racecourse and meeting pairs of the meeting weeks; the second pair 68/5 is none.
    struct MeetingWeek {
        uint32_t t;
        MeetingRule rule;
    };
    // Each row's t is one more than the start week in MeetingStartTable of the meetings it names:
    // t 24 has racecourse 7, meeting 0, which starts at 23. Changing one table without the other
    // would search a window that has not begun or is partly over.
    static constexpr MeetingWeek kMeetings[] = {
        {5, {4, 0, 0, 1, 3, 23046, 8}},
        {24, {7, 0, kNoCourse, kNoMeeting, 2, 23093, 8}},
        {28, {7, 1, kNoCourse, kNoMeeting, 2, 23098, 8}},
        {29, {6, 1, 1, 1, 2, 23103, 8}},
        {32, {2, 0, kNoCourse, kNoMeeting, 2, 23108, 8}},
        {33, {6, 2, 1, 2, 2, 23113, 8}},
        {36, {2, 1, kNoCourse, kNoMeeting, 2, 23118, 8}},
        {37, {5, 3, 8, 3, 2, 23123, 8}},
        {40, {9, 1, kNoCourse, kNoMeeting, 2, 23128, 9}},
        {41, {4, 3, 0, 3, 2, 23131, 8}},
        {44, {9, 2, kNoCourse, kNoMeeting, 2, 23136, 9}},
        {45, {4, 4, 0, 4, 2, 23139, 8}},
        {48, {3, 2, kNoCourse, kNoMeeting, 2, 23144, 9}},
        {49, {5, 4, 8, 4, 2, 23147, 8}},
    };
    for (const MeetingWeek& m : kMeetings)
        if (m.t == t) return SelectMeetingNewcomers(data, m.rule);
    // Outside the meeting weeks, runs of weeks share a rule: the offset in the run is the part or
    // position, and each week has three messages. Week 14 gives owner position 2 and title 23060 +
    // 6 = 23066. Other weeks have no entrant article.
    if (t >= 9 && t <= 11) return SelectCropRanks(data, t - 9, 23051 + 3 * (t - 9));
    if (t >= 12 && t <= 16) return SelectOwnerYoungsters(data, t - 12, 23060 + 3 * (t - 12));
    if (t >= 17 && t <= 20) return SelectSireEntrants(data, t - 17, false, 23075 + 3 * (t - 17));
    if (t == 21 || t == 22) return SelectSireEntrants(data, t - 21, true, 23087 + 3 * (t - 21));
    return 0;
}

int32_t BuildMilestoneArticle(MagazineData& data) {
    WeekFeatureArea& a = data.weekFeature;
    a.milestoneOwner = static_cast<uint16_t>(kOwnerCount);
    a.milestoneJockey = static_cast<uint16_t>(kJockeyCount);
    a.milestoneLayout = 2;
    uint32_t message = 0;
    // An owner's milestone comes first, and a jockey's is looked for only if there is none. With
    // neither, the function returns 0 and the record keeps the none ids set above.
    const uint32_t owner = FindMilestoneOwner();
    if (owner < kOwnerCount) {
        a.milestoneOwner = static_cast<uint16_t>(owner);
        // Rounds down to the hundred that has been reached: 503 wins are reported as 500.
        // NextHundredRule, in contrast, names the hundred still to come.
        SetMsgRegister(static_cast<int32_t>(GetOwnerWins(owner) / 100 * 100), 0);
        // The player's own milestone has a message that is used without setting an owner's name.
        if (owner == kOwnerPlayer) {
            message = 30048;
        } else {
            SetMsgOwner(static_cast<uint16_t>(owner), 0);
            message = 30049;
        }
    } else {
        const uint32_t jockey = FindMilestoneJockey();
        if (jockey >= kJockeyCount) return 0;
        a.milestoneJockey = static_cast<uint16_t>(jockey);
        SetMsgJockey(static_cast<uint16_t>(jockey), 0);
        SetMsgRegister(static_cast<int32_t>(GetJockeyWins(jockey) / 100 * 100), 0);
        message = 30050;
    }
    const MagazineWindow* m = g_Magazine;
    const int32_t height = m != nullptr ? m->featureHeight : 0;
    // Works out where the milestone article ends, below the main and entrant articles. With
    // featureTop 300 and featureHeight 200 it is 300 + 200 + 272 = 772. Without an entrant article
    // one gap of 16 falls away, giving 300 + 256 = 556. The headline scrolls by what exceeds the
    // page view.
    const int32_t t = height + (m != nullptr ? m->featureTop : 0) + 224 + 48 - (height == 0 ? 16 : 0);
    SetContentsHeadline(data, kMilestoneHeadline, kFeaturesPage, GetMessageText(message),
                        t > kPageViewHeight ? t - kPageViewHeight : 0);
    return 1;
}
