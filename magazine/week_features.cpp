// The week list features of weeks 1-25.
#include "magazine/week_features.h"

#include <algorithm>
#include <cstring>

#include "database/broodmare.h"
#include "database/calendar.h"
#include "database/find_queries.h"
#include "database/jockey.h"
#include "database/owner.h"
#include "database/race_calendar.h"
#include "database/race_master.h"
#include "database/race_result.h"
#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "database/racehorse_rules.h"
#include "database/ranch.h"
#include "database/stallion.h"
#include "database/young_horse.h"
#include "database/static_objects.h"
#include "framework/memory.h"
#include "magazine/article_layout.h"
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
constexpr uint16_t kNoRace = 0xFFFF;
constexpr int32_t kFeatureHeadline = 6;
constexpr int32_t kFeaturesPage = 2;

// What the keys and filters of the running rule read (one rule at a time, on the main thread).
uint32_t g_FeatureSubject = 0;
uint32_t g_FeatureDistance = 0;
uint16_t g_FeatureRace = 0;
uint16_t* g_FeatureCounts = nullptr;   // fit horses per owner or ranch, then all horses

bool IsFit(uint32_t h) { return GetHorseRestReason(h) <= 1; }
bool IsOpenClassHorse(uint32_t h) { return GetHorseClass(h) == kFeatureOpenClass; }
uint32_t FeatureCareerValue(uint32_t h) {
    const uint32_t age = GetHorseAge(h);
    return (age < 9 ? 9 - age : 0) * GetHorseTotalEarnings(h);
}
uint32_t Expectation(uint32_t h) { return GetRaceExpectation(h, g_FeatureDistance); }

void SetFeatureHeadline(MagazineData& data, uint32_t message) {
    SetContentsHeadline(data, kFeatureHeadline, kFeaturesPage, GetMessageText(message), 0);
}
int32_t Finish(MagazineData& data, uint32_t message, uint32_t layout) {
    SetFeatureHeadline(data, message);
    if (g_Magazine != nullptr) g_Magazine->featureTop = GetArticleHeight(layout);
    return 1;
}

// The first `count` ids of a ranked list; places past the found ones get `none`.
void TakeTop(const RankingScratch& s, uint32_t found, uint16_t* out, uint32_t count, uint32_t none) {
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(i < found ? s.ids()[i] : none);
}
void Fill(uint16_t* out, uint32_t count, uint32_t none) {
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(none);
}

// The two fit home racehorses of most career value that pass `accepts` with the subject; none for
// a subject that is its table's none.
bool TopTwoRunners(Accepts accepts, uint32_t subject, uint32_t none, uint16_t* out) {
    Fill(out, 2, kRacehorseNone);
    if (subject >= none) return true;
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

int32_t RookieJockeysRule(MagazineData& data) {
    RookieJockeysRecord& r = data.weekFeature.records.rookieJockeys;
    Fill(r.jockeys, 4, kJockeyCount);
    r.layout = 3;
    RankingScratch s(kJockeyCount);
    if (!s.ok()) return 0;
    const uint32_t n = s.Rank(FindJockeys, kHomeRange, GetJockeySkillTotal, IsRookie);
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

int32_t LeadingSiresRule(MagazineData& data) {
    LeadingSiresRecord& r = data.weekFeature.records.leadingSires;
    Fill(r.sires, 3, kStallionNone);
    Fill(r.runners, 4, kRacehorseNone);
    r.fee = 0;
    r.layout = 1;
    RankingScratch s(kStallionNone);
    if (!s.ok()) return 0;
    const bool any = FindStallions(kHomeStock | kFindBestPick, SireRankScore, nullptr) != 0;
    const uint16_t s1 = static_cast<uint16_t>(any && g_BestStallion < kStallionNone ? g_BestStallion : kStallionNone);
    const uint32_t n = s.Rank(FindStallions, kHomeStock, GetStallionStudFee, nullptr);
    uint16_t s2 = kStallionNone, s3 = kStallionNone;
    for (uint32_t i = 0; i < n && s2 == kStallionNone; ++i)
        if (s.ids()[i] != s1 && GetStallionYearsAtRanch(s.ids()[i]) > 4) s2 = s.ids()[i];
    for (uint32_t i = 0; i < n && s3 == kStallionNone; ++i) {
        const uint16_t id = s.ids()[i];
        const uint32_t years = GetStallionStudYears(id);
        if (id != s1 && id != s2 && years >= 5 && years <= 10) s3 = id;
    }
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
uint32_t CountInGroup(uint32_t h) {
    const uint32_t g = g_GroupOf(h);
    if (g < g_GroupCount) {
        if (IsFit(h)) ++g_FeatureCounts[g];
        ++g_FeatureCounts[g_GroupCount + g];
    }
    return 0;
}
uint32_t OwnerRankKey(uint32_t o) { return GetOwnerRankHistory(o, 0); }
uint32_t RanchRankKey(uint32_t r) { return GetRanchRankHistory(r, 0); }

// The first three of the groups by last year's place that have more than four fit horses, with
// their horse totals, and the two best fit horses of the first two.
bool LeadingGroups(FindQuery query, uint32_t flags, KeyOf place, uint32_t (*groupOf)(uint32_t), uint32_t groupCount,
                   Accepts runnerOf, uint16_t* groups, uint32_t* totals, uint16_t* runners) {
    SubHeapBuffer counts(g_WorkHeap, groupCount * 2 * 2);
    RankingScratch s(groupCount);
    if (counts.Data() == nullptr || !s.ok()) return false;
    std::memset(counts.Data(), 0, groupCount * 2 * 2);
    g_FeatureCounts = counts.As<uint16_t>();
    g_GroupOf = groupOf;
    g_GroupCount = groupCount;
    FindRacehorses(kHomeRange, CountInGroup, nullptr);
    const uint32_t n = s.Rank(query, flags, place, nullptr, true);
    uint32_t taken = 0;
    for (uint32_t i = 0; i < n && taken < 3; ++i) {
        const uint16_t g = s.ids()[i];
        if (g_FeatureCounts[g] <= 4) continue;
        groups[taken] = g;
        if (totals != nullptr) totals[taken] = g_FeatureCounts[groupCount + g];
        ++taken;
    }
    g_FeatureCounts = nullptr;
    for (uint32_t k = 0; k < 2; ++k)
        if (!TopTwoRunners(runnerOf, groups[k], groupCount, runners + 2 * k)) return false;
    return true;
}

uint32_t OwnerOf(uint32_t h) { return GetHorseOwner(h); }
uint32_t BirthRanchOf(uint32_t h) { return GetHorseBirthRanch(h); }

int32_t LeadingOwnersRule(MagazineData& data) {
    LeadingOwnersRecord& r = data.weekFeature.records.leadingOwners;
    Fill(r.owners, 3, kOwnerCount);
    Fill(r.runners, 4, kRacehorseNone);
    std::fill(r.horseCounts, r.horseCounts + 3, 0u);
    r.layout = 3;
    LeadingOwnersRecord found = r;
    if (!LeadingGroups(FindOwners, kHomeRange, OwnerRankKey, OwnerOf, kOwnerCount, FitOfSubjectOwner, found.owners,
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
    if (!LeadingGroups(FindRanches, 0xA0000000u, RanchRankKey, BirthRanchOf, kRanchCount, FitBredAtSubject,
                       found.ranches, nullptr, found.runners))
        return 0;
    r = found;
    SetMsgRanch(r.ranches[0], 0);
    return Finish(data, 26020, r.layout);
}

// ---- Week 5 ----------------------------------------------------------------------------------------

uint32_t FacePoints(uint32_t mark) {
    if ((mark >= 1 && mark <= 7) || mark == 18) return 1;
    if (mark >= 9 && mark <= 13) return 3;
    if ((mark >= 14 && mark <= 17) || mark == 19 || mark == 20) return 5;
    return 0;
}
uint32_t PartPoints(uint32_t part) { return part == 1 ? 1 : part == 0 ? 2 : 0; }

int32_t ColtPollRule(MagazineData& data) {
    ColtPollRecord& r = data.weekFeature.records.coltPoll;
    Fill(r.horses, 10, kRacehorseNone);
    std::fill(r.votes, r.votes + 10, 0u);
    r.layout = 7;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    const uint32_t n = s.Rank(FindRacehorses, 0xB0400000u, GetColtPollVotes, IsOpenClassHorse);
    TakeTop(s, n, r.horses, 10, kRacehorseNone);
    for (uint32_t i = 0; i < 10 && i < n; ++i) r.votes[i] = s.keys()[i];
    SetMsgRacehorse(r.horses[0], 0);
    SetMsgRegister(static_cast<int32_t>(r.votes[0]), 0);
    return Finish(data, 26025, r.layout);
}

// ---- Weeks 6 and 7 ---------------------------------------------------------------------------------

int32_t FreshStallionRule(MagazineData& data) {
    FreshStallionRecord& r = data.weekFeature.records.freshStallion;
    r.stallion = static_cast<uint16_t>(FindLeadingFreshStallion());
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

bool BoundForFeatureRace(uint32_t h) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
    return IsRaceCodeSet(next) && StripCodeAge(next) == StripCodeAge(g_FeatureRace);
}
uint32_t FirstKey(uint32_t) { return 0; }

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
    if (found.entrant != kRacehorseNone) {
        const uint32_t n = s.Rank(FindRacehorses, kHomeStock, Expectation, BoundForFeatureRace);
        for (uint32_t i = 0; i < n; ++i)
            if (s.ids()[i] == found.entrant) found.position = i;
    }
    TakeTop(s, s.Rank(FindRacehorses, kForeignDetailed, Expectation, BoundForFeatureRace), found.foreign, 2,
            kRacehorseNone);
    r = found;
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
    return Finish(data, 30000 + 12 * (GetCurrentYear() % 3) + 3 * season, 5);
}

// ---- Weeks 13-16 -----------------------------------------------------------------------------------

int32_t FoalsRule(MagazineData& data, uint32_t week) {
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
bool CoveredBySubject(uint32_t m) { return GetBroodmareMate(m) == g_FeatureSubject; }

// The `count` most valuable mares covered by the stallion this season.
bool MaresOf(uint32_t stallion, uint16_t* out, uint32_t count) {
    Fill(out, count, kBroodmareNone);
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
        found.layout = n >= 2 ? 1 : n == 1 ? 0 : 5;
    }
    if (!MaresOf(found.sires[0], found.mares, 2) || !MaresOf(found.sires[1], found.mares + 2, 2)) return 0;
    r = found;
    if (r.layout == 5) return Finish(data, 27040, r.layout);
    SetMsgStallion(r.sires[0], 0);
    return Finish(data, 27039, r.layout);
}

int32_t MatingSiresRule(MagazineData& data, bool fewest) {
    uint16_t sires[3];
    Fill(sires, 3, kStallionNone);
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
        if (!MaresOf(sires[0], mares, 2) || !MaresOf(sires[1], mares + 2, 2) || !MaresOf(sires[2], mares + 4, 1))
            return 0;
        std::copy(mares, mares + 5, data.weekFeature.records.busySires.mares);
    }
    std::copy(sires, sires + 3, target);
    SetMsgStallion(sires[0], 0);
    return Finish(data, fewest ? 27058 : 27052, 1);
}

// ---- Weeks 20 and 23 -------------------------------------------------------------------------------

int32_t FanVoteRule(MagazineData& data, bool final) {
    FanVoteRecord& r = data.weekFeature.records.fanVote;
    FanVoteTop top{};
    RankFanVoteCandidates(0x6668, top, final);
    std::copy(top.top3Ids, top.top3Ids + 3, r.leaders);
    std::copy(top.top3Votes, top.top3Votes + 3, r.leaderVotes);
    std::copy(top.top3Ranks, top.top3Ranks + 3, r.leaderPositions);
    std::copy(top.top10Ids, top.top10Ids + 10, r.tableHorses);
    std::copy(top.top10Votes, top.top10Votes + 10, r.tableVotes);
    std::copy(top.top10Flags, top.top10Flags + 10, r.tableStatus);
    std::copy(top.top10Wins, top.top10Wins + 10, r.tableWins);
    r.layout = 6;
    SetMsgRacehorse(r.leaders[0], 0);
    return Finish(data, final ? 27082 : 27073, r.layout);
}

// ---- Week 22 ---------------------------------------------------------------------------------------

bool IsHeavyGoingCandidate(uint32_t h) {
    if (!IsOpenClassHorse(h) || h % 2 != GetCurrentYear() % 2) return false;
    const uint32_t age = GetHorseAge(h);
    return age > 3 && GetHorseTotalEarnings(h) / (age - 3) <= 10000;
}
uint32_t HeavyGoingKey(uint32_t h) { return FeatureCareerValue(h) + (CountHeavyGoingWins(h).count << 24); }

int32_t HeavyGoingRule(MagazineData& data) {
    HeavyGoingRecord& r = data.weekFeature.records.heavyGoing;
    r.horse = kRacehorseNone;
    r.wins = 0;
    r.race = kNoRace;
    r.margin = 0;
    r.layout = 0;
    RankingScratch s(kRacehorseNone);
    if (!s.ok()) return 0;
    if (s.Rank(FindRacehorses, 0xB0020000u, HeavyGoingKey, IsHeavyGoingCandidate) > 0) {
        r.horse = s.ids()[0];
        const HeavyGoingWins w = CountHeavyGoingWins(r.horse);
        r.wins = w.count;
        r.race = w.race;
        r.margin = w.margin;
    }
    SetMsgRacehorse(r.horse, 0);
    return Finish(data, 27078, r.layout);
}

// ---- Weeks 24 and 25 -------------------------------------------------------------------------------

int32_t RacePairRule(MagazineData& data, uint32_t week) {
    static constexpr uint16_t kRaces[2][2] = {{0x3A68, 0x5260}, {0x3E60, 0x5660}};
    static constexpr uint32_t kHeadlines[2] = {27092, 27122};
    RacePairRecord& r = data.weekFeature.records.racePairs[week - 24];
    PickClassicPairWinners(kRaces[week - 24][0], kRaces[week - 24][1], r);
    r.layout = 1;
    SetMsgRacehorse(r.horses[0], 0);
    if (r.doubleWinner != 0) return Finish(data, kHeadlines[week - 24], r.layout);
    SetMsgRacehorse(r.horses[1], 1);
    return Finish(data, kHeadlines[week - 24] + 1, r.layout);
}

// ---- The heavy-going walk ----------------------------------------------------------------------------

HeavyGoingWins g_HeavyWalk{};
uint16_t g_HeavyBestSlot = 0xFFFF;
uint32_t CountHeavyWin(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    const uint32_t going = GetResultGoing(code, yearsAgo);
    if (place != 0 || (going != 2 && going != 3)) return 0;
    ++g_HeavyWalk.count;
    const uint16_t race = GetRaceIndexFromCode(code);
    const uint16_t slot = GetRaceSlotCodeOf(race);
    if (g_HeavyWalk.race == kNoRace || slot < g_HeavyBestSlot) {
        g_HeavyBestSlot = slot;
        g_HeavyWalk.race = race;
        const int32_t margin = GetResultTime(code, 1, yearsAgo) - GetResultTime(code, 0, yearsAgo);
        g_HeavyWalk.margin = static_cast<uint32_t>(margin);
    }
    return 1;
}

}  // namespace

// ---- Shared selections -------------------------------------------------------------------------------

uint32_t GetColtPollVotes(uint32_t h) {
    uint32_t points = 0;
    if (GetHorseCountry(h) == 0) points += 2;
    const uint32_t coat = GetHorseCoatColour(h);
    points += coat == 2 ? 1 : (coat >= 6 && coat <= 8) ? 3 : coat == 9 ? 10 : 0;
    points += FacePoints(GetHorseFaceMark(h));
    uint32_t legs = 0;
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
    const uint32_t wins = record[0], places = static_cast<uint32_t>(record[1]) + record[2];
    if (places >= 2 * wins)
        points += 5;
    else if (places >= wins)
        points += 3;
    const uint32_t graded = CountGradedWins(h);
    if (GetHorseMajorWins(h) == 0) points += graded >= 5 ? 5 : graded >= 3 ? 3 : 0;
    // A horse of two (or a bad id's age) has no racing years to count: no votes.
    const uint32_t age = GetHorseAge(h);
    if (age <= 2) return 0;
    return points * (GetHorseTotalEarnings(h) / (age - 2)) / 10;
}

HeavyGoingWins CountHeavyGoingWins(uint32_t horse) {
    g_HeavyWalk = HeavyGoingWins{0, kNoRace, 0};
    g_HeavyBestSlot = 0xFFFF;
    CountCareerRaces(horse, CountHeavyWin, -1);
    return g_HeavyWalk;
}

namespace {
uint16_t g_LeadingTier[10];
uint32_t g_LeadingTierCount = 0;
uint32_t g_FoalTier = 0;
bool IsLeadingTierSire(uint32_t s) {
    return std::find(g_LeadingTier, g_LeadingTier + g_LeadingTierCount, s) != g_LeadingTier + g_LeadingTierCount;
}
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
        const uint32_t n = s.Rank(FindStallions, kHomeStock, GetStallionStudFee, nullptr);
        g_LeadingTierCount = std::min<uint32_t>(n, 10);
        std::copy(s.ids(), s.ids() + g_LeadingTierCount, g_LeadingTier);
    }
    RankingScratch s(kYoungHorseNone);
    if (!s.ok()) return false;
    g_FoalTier = tier;
    const uint32_t n = s.Rank(FindYoungHorses, sex == 0 ? 0x85000000u : 0x84800000u, GetYoungHorseValue, FoalOfTier);
    TakeTop(s, n, out, 4, kYoungHorseNone);
    return true;
}

namespace {
bool IsLightHorse(uint32_t h) { return h >= 4500; }
// The best-placed runner of this season's race that is not light and not one of `taken`.
uint16_t BestHomeRunner(uint16_t code, const uint16_t* taken, uint32_t count) {
    const uint32_t field = std::min<uint32_t>(GetResultFieldSize(code, 0), 18);
    for (uint32_t place = 0; place < field; ++place) {
        const uint32_t h = GetResultRunner(code, place, 0);
        if (h >= kRacehorseNone || IsLightHorse(h)) continue;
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

void PickClassicPairWinners(uint16_t first, uint16_t second, RacePairRecord& out) {
    uint16_t* h = out.horses;
    Fill(h, 4, kRacehorseNone);
    out.doubleWinner = 0;
    const uint16_t w1 = WinnerOf(first), w2 = WinnerOf(second);
    if (w1 != w2 || w1 >= 4500) {
        h[0] = w1;
        h[1] = w2;
        h[2] = BestHomeRunner(first, h, 2);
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
        case 20: return FanVoteRule(data, false);
        case 21: return SeasonColumnRule(data, 1);
        case 22: return HeavyGoingRule(data);
        case 23: return FanVoteRule(data, true);
        case 24:
        case 25: return RacePairRule(data, week);
        default: return week <= 51 ? RunLateWeekListRule(data, week) : 0;
    }
}

void BuildWeekListFeature(MagazineData& data) {
    const uint32_t w = GetWeekOfYear();
    if (w >= 1 && w <= 51) RunWeekListRule(data, w);
    BuildWeekEntrantFeature(data, w + 1);
    MagazineWindow* m = g_Magazine;
    const int32_t shown = SelectMilestoneArticle(data);
    if (m == nullptr) return;
    m->featureShown = shown;
    if (shown != 0 || m->featureHeight == 0) return;
    const int32_t t = m->featureTop + m->featureHeight + 32;
    SetHeadlineScroll(7, t > kPageViewHeight ? t - kPageViewHeight : 0);
}

// ---- Later selections -----------------------------------------------------------------------------------

int32_t RunLateWeekListRule(MagazineData&, uint32_t) {
    // Least form: weeks 26-51 choose no list feature yet.
    return 0;
}

int32_t BuildWeekEntrantFeature(MagazineData&, uint32_t) {
    // Least form: no entrant feature is chosen; featureHeight stays as it is.
    return 0;
}

int32_t SelectMilestoneArticle(MagazineData&) {
    // Least form: the milestone article is never chosen.
    return 0;
}
