// The season's awards, decided from this season's stored results and the running counters before
// the year-end processing resets them.
#include "season/year_end_awards.h"

#include <utility>

#include "database/rules/big_races.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

// One entry beyond the racehorse count; RankAwardHorses cuts its list to this capacity less one,
// so the last entry stays spare.
constexpr uint32_t kRacehorseListCapacity = kRacehorseCount + 1;
// Sizes the key buffer of RankListed and the owners' position table. That table is indexed by
// owner id, so kPlayerOwner and kPartnerClub must stay below this number.
constexpr uint32_t kYearEndAwardsOwnerSlots = 238;
constexpr uint32_t kRanchSlots = 98;
constexpr uint32_t kPartnerClub = 57;
constexpr uint32_t kPlacedRanking = 10;         // positions 0-9 make the chronicle
constexpr uint32_t kStreakForBonus = 5;
constexpr uint32_t kJockeyRateRides = 140;
constexpr uint32_t kTrainerRateStarts = 100;
constexpr uint32_t kJockeyMilestoneWins = 200;
// The skill level at which the yearly reward fades to nothing: each raise is a share of the
// distance still missing to 300.
constexpr uint32_t kSkillRewardBase = 300;
constexpr uint32_t kTitleTopOwner = 5;
constexpr uint32_t kTitleTopBreeder = 6;
// The largest value, so that an id missing from a ranking fails every "position < kPlacedRanking"
// test without a check of its own.
constexpr uint32_t kNotPlaced = 0xFFFFFFFFu;
constexpr uint32_t kLastRewardedHorse = 4499;

// These are race codes, as the stored results are looked up by; the point tables below hold race
// indices instead, and the two must not be mixed.
constexpr uint16_t kTwoYearOldColtRace = 0xC660;
constexpr uint16_t kTwoYearOldFillyRace = 0xC268;
constexpr uint16_t kSprintRaces[4] = {0x3270, 0x5A60, 0x9E60, 0xBA68};

// Query flag words.
constexpr uint32_t kYearEndAwardsHomeHorsesAnyState = 0x30002000u;
constexpr uint32_t kBreederRanches = 0xA0000000u;
constexpr uint32_t kStandingStallions = 0x80000001u;
constexpr uint32_t kBestPlacedHorse = 0x2001u;

struct NamedPoints {
    uint16_t race;
    uint8_t points;
};
// Keyed by race index. A grade 10 race of venue kind 0 that is missing here earns nothing, so a
// new one must be added to count for the awards.
constexpr NamedPoints kDomesticGradeOnes[] = {
    {1059, 120}, {1123, 110}, {751, 100}, {690, 90}, {990, 90},  {828, 80},  {1009, 80}, {654, 70},
    {735, 60},   {762, 60},   {1043, 60}, {1108, 60}, {1026, 50}, {742, 40}, {975, 40},  {2010, 40},
    {1590, 30},  {643, 20},   {725, 20},
};
// The races of venue kind 1 that earn more than the usual 10 points; one that is not listed still
// gets those 10.
constexpr NamedPoints kAwayGradeOnes[] = {
    {52, 120},  {93, 120},  {117, 120}, {153, 120}, {253, 120}, {395, 120}, {396, 120}, {1316, 120},
    {36, 100},  {43, 100},  {74, 100},  {75, 100},  {89, 100},  {113, 100}, {121, 100}, {251, 100},
    {267, 100}, {284, 100}, {370, 100}, {397, 100}, {398, 100}, {399, 100}, {2009, 100},
};

// Searches from the top, so the first entry of a race counts; `otherwise` is the answer for a race
// the table does not name.
template <size_t N>
uint32_t NamedRacePoints(const NamedPoints (&table)[N], uint32_t race, uint32_t otherwise) {
    for (const NamedPoints& e : table) {
        if (e.race == race) return e.points;
    }
    return otherwise;
}

// ---- Career walks (one at a time, on the main thread) ----

uint32_t g_Streak = 0;
// The win test of the championship horse being examined.
bool (*g_WinTest)(uint16_t code, uint16_t race) = nullptr;
// Hands the point table to HasRawPoints, whose callback signature has room for an id only. It is
// set just for the search in RankAwardHorses and null at other times.
const AwardPoints* g_RankedPoints = nullptr;

// Callback of AnyCareerRace. Place 0 is a win and raises g_Streak; any other place, or a race of
// an earlier season, answers 2 to end the count. The caller must zero g_Streak before each horse.
uint32_t CountSeasonStreak(uint32_t, uint16_t, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1 || place != 0) return 2;
    ++g_Streak;
    return 0;
}

// Callback that looks for one win of this season accepted by g_WinTest: 2 for a race of an earlier
// season, 0 for a race that does not count, 1 for a hit. g_WinTest must be set before the walk
// starts.
uint32_t SeasonWinPassing(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1) return 2;
    if (place != 0) return 0;
    return g_WinTest(code, GetRaceIndexFromCode(code)) ? 1 : 0;
}

bool IsMainOrOverseas(uint16_t code) { return IsMainCircuitCode(code) || IsOverseasRaceCode(code); }
bool WonGradeOne(uint16_t code, uint16_t race) { return IsGradeOneRace(race) && IsMainOrOverseas(code); }
// Grades rise with the number: 10 and 9 pass here, 8 does not.
bool WonGradeOneOrTwo(uint16_t code, uint16_t race) { return GetRaceGrade(race) > 8 && IsMainOrOverseas(code); }
// Leaves the code unused, so unlike the two tests above it accepts a win on any circuit.
bool WonDirtGradeOne(uint16_t, uint16_t race) { return IsGradeOneRace(race) && IsDirtRace(race); }

// The bound is tested before the table is read, since raw is indexed by racehorse id.
uint32_t HasRawPoints(uint32_t id) { return id < kRacehorseCount && g_RankedPoints->raw[id] != 0 ? 1 : 0; }

uint32_t StallionScore(uint32_t id) { return GetStallionEarningsMain(id) + GetStallionEarningsRegional(id); }

// ---- Championship horses ----

struct Championship {
    // One horse award as a rule: the field it fills, the age and sex limits and the win required
    // this season. A null test selects the sprint rule, which goes by four fixed race codes
    // instead of a walk over the career.
    uint32_t field;
    uint32_t minAge, maxAge;   // maxAge 0: no upper bound
    int sex;                   // -1 colt or filly
    bool (*test)(uint16_t, uint16_t);
};

// One win among the four codes is enough; the order of the codes does not matter.
bool WonSprintRace(uint32_t horse) {
    for (uint16_t code : kSprintRaces) {
        if (DidHorseWinRace(horse, code, 0)) return true;
    }
    return false;
}

// Age and sex are tested first, so the career is walked only for horses that could take the award.
// With limits 4 and 0 a three-year-old fails and a horse of nine passes; a sex above 1 never
// passes, even where either sex is allowed.
bool PassesChampionship(const Championship& c, uint32_t h) {
    const uint32_t age = GetHorseAge(h);
    const uint32_t sex = GetHorseSex(h);
    if (age < c.minAge || (c.maxAge != 0 && age > c.maxAge)) return false;
    if (sex > 1 || (c.sex >= 0 && sex != static_cast<uint32_t>(c.sex))) return false;
    if (c.test == nullptr) return WonSprintRace(h);
    // SeasonWinPassing reads the test from this global, so it is set right before the walk and
    // cleared after it; walks must not be nested.
    g_WinTest = c.test;
    const bool won = AnyCareerRace(h, SeasonWinPassing, -1) != 0;
    g_WinTest = nullptr;
    return won;
}

// ---- Leading people ----

// Keeps the best of a walk: a higher value wins, an equal one when the placings prefer it.
struct Leader {
    // Starts as the "none" id, which Consider takes to mean that nobody leads yet.
    uint32_t id;
    uint32_t value = 0;
};

// Breaks a tie by the placing counters from index 0 up; the first that differs decides, the larger
// count winning. With 50 wins each, 40 seconds beat 38. When all compared counters are equal the
// lower id wins, so the result does not depend on the list order.
bool PrefersByPlacings(uint32_t candidate, uint32_t best, uint32_t counters, uint32_t (*placing)(uint32_t, uint32_t)) {
    for (uint32_t i = 0; i < counters; ++i) {
        const uint32_t a = placing(candidate, i);
        const uint32_t b = placing(best, i);
        if (a != b) return a > b;
    }
    return candidate < best;
}

void Consider(Leader& leader, uint32_t none, uint32_t id, uint32_t value, uint32_t counters,
              uint32_t (*placing)(uint32_t, uint32_t)) {
    // The first candidate is taken whatever its value, so someone with 0 wins can still lead when
    // nobody has more.
    if (leader.id == none || value > leader.value ||
        (value == leader.value && PrefersByPlacings(id, leader.id, counters, placing))) {
        leader.id = id;
        leader.value = value;
    }
}

// The three awards of jockeys or trainers: most wins, most prize money and the best win rate
// among those with enough rides or starts.
struct PeopleAwards {
    uint32_t (*find)(uint32_t flags, uint16_t* out);
    // Serves twice: as the id that means nobody and as the upper limit for the length of the list.
    uint32_t none;
    uint32_t (*placing)(uint32_t id, uint32_t index);
    uint32_t counters;   // placing counters compared on equal values
    uint32_t (*earnings)(uint32_t id);
    uint32_t (*rate)(uint32_t id);
    uint32_t (*attempts)(uint32_t id);
    uint32_t minAttempts;
    // The wins, prize and rate awards are written to this field and the two after it, so those
    // three must stay consecutive and in that order.
    uint32_t firstField;
};

void DecideLeadingPeople(const PeopleAwards& rule, YearEndAwards& awards) {
    // Sized by the jockeys but used for the trainers as well, so the trainers must never outnumber
    // them.
    uint16_t ids[kJockeyCount + 1];
    const uint32_t n = MinUint(rule.find(kFindDetailedHome, ids), rule.none);
    Leader wins{rule.none}, prize{rule.none}, rate{rule.none};
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t id = ids[k];
        Consider(wins, rule.none, id, rule.placing(id, 0), rule.counters, rule.placing);
        Consider(prize, rule.none, id, rule.earnings(id), rule.counters, rule.placing);
        // The minimum keeps a lucky few rides from winning the rate award: a jockey with 139 rides
        // is left out however high his rate. If nobody reaches it, the field holds the "none" id.
        if (rule.attempts(id) >= rule.minAttempts) Consider(rate, rule.none, id, rule.rate(id), rule.counters, rule.placing);
    }
    awards.fields[rule.firstField] = static_cast<uint16_t>(wins.id);
    awards.fields[rule.firstField + 1] = static_cast<uint16_t>(prize.id);
    awards.fields[rule.firstField + 2] = static_cast<uint16_t>(rate.id);
}

constexpr PeopleAwards kJockeyAwards = {FindJockeysNoFilter, kNoAwardJockey, GetJockeyPlacings, 4, GetJockeyEarnings,
                                        GetJockeyWinRate, GetJockeyRides, kJockeyRateRides, kAwardJockeyWins};
// Ties between trainers compare three finish counters, those between jockeys four.
constexpr PeopleAwards kTrainerAwards = {FindTrainersNoFilter, kNoAwardTrainer, GetTrainerFinishes, 3,
                                         GetTrainerEarnings, GetTrainerWinRate, GetTrainerStartsThisYear,
                                         kTrainerRateStarts, kAwardTrainerWins};

// ---- Owners and breeders ----

// Lists with `find`, sorts by `key` descending and places; ids holds limit + 1 entries.
uint32_t RankListed(uint32_t (*find)(uint32_t, uint16_t*), uint32_t flags, uint32_t (*key)(uint32_t), uint16_t* ids,
                    uint32_t* positions, uint32_t limit) {
    uint32_t keys[kYearEndAwardsOwnerSlots + 1];
    // Cut to the caller's limit and to the local key buffer, whichever is smaller; entries beyond
    // that take no part in the ranking.
    const uint32_t n = MinUint(MinUint(find(flags, ids), limit), kYearEndAwardsOwnerSlots);
    for (uint32_t k = 0; k < n; ++k) keys[k] = key(ids[k]);
    SortAndPlace(ids, keys, n, positions, limit);
    return n;
}

void DecideBestOwner(YearEndAwards& awards) {
    uint16_t ids[kYearEndAwardsOwnerSlots + 1];
    uint32_t positions[kYearEndAwardsOwnerSlots];
    const uint32_t n = RankOwnersByEarnings(ids, positions);
    // The list is sorted by now, so its first entry is the top earner.
    awards.fields[kAwardBestOwner] = n != 0 ? ids[0] : kNoAwardOwner;

    // Positions are looked up by owner id and count from 0, so this means the first ten, including
    // owners tied into tenth place.
    if (positions[kPlayerOwner] < kPlacedRanking) {
        // Without a horse to name there is no story to tell; the title counts all the same.
        FindPlayerHorses(kBestPlacedHorse, SumHorsePlacePoints, nullptr);
        // g_BestRacehorse is the result the search just above leaves behind; it has to be read
        // before the club's search below replaces it.
        if (g_BestRacehorse < kRacehorseNone) LogChronicle34017(GetHorseName(g_BestRacehorse, 0));
        IncTitleCount(kTitleTopOwner);
    }
    const char* club = GetOwnerName(kPartnerClub);
    // A club without a name is passed over, even if its earnings would place it.
    if (club != nullptr && club[0] != '\0' && positions[kPartnerClub] < kPlacedRanking) {
        FindRacehorsesOfOwner(kBestPlacedHorse, SumHorsePlacePoints, nullptr, kPartnerClub);
        if (g_BestRacehorse < kRacehorseNone) LogChronicle34018(GetOwnerAlias(kPartnerClub), GetHorseName(g_BestRacehorse, 0));
    }
}

// Ranks the ranches by prize in the same way as the owners, but the player's story names the ranch
// itself, so no horse search is needed.
void DecideBestBreeder(YearEndAwards& awards) {
    uint16_t ids[kRanchSlots + 1];
    uint32_t positions[kRanchSlots];
    const uint32_t n = RankListed(FindRanchesNoFilter, kBreederRanches, GetRanchPrize, ids, positions, kRanchSlots);
    awards.fields[kAwardBestBreeder] = n != 0 ? ids[0] : kNoAwardRanch;
    if (positions[kRanchPlayer] < kPlacedRanking) {
        LogChronicle34022(GetRanchFullNameHalfWidth(kRanchPlayer));
        IncTitleCount(kTitleTopBreeder);
    }
}

}  // namespace

// Fills the table in plan order and stops at the first invalid code, so entries 0 to count - 1 are
// complete and those after it are not to be read.
void CollectGradedRacePlacings(GradedRacePlacings& placings) {
    placings.count = 0;
    for (uint32_t i = 0; i < kGradedRaceCount; ++i) {
        const uint16_t code = GetRacePlanCode(i);
        if (!IsRaceCodeValid(code)) break;
        placings.winners[i] = static_cast<uint16_t>(GetResultRunner(code, 0, 0));
        placings.seconds[i] = static_cast<uint16_t>(GetResultRunner(code, 1, 0));
        placings.races[i] = GetRaceIndexFromCode(code);
        placings.count = i + 1;
    }
}

// Points of a win by grade and venue kind. Race 1059, at grade 10 and venue kind 0, gives 120; an
// unlisted grade 10 race gives 10 at kind 1 or 2 and 0 at kind 0. Grades 9 and 8 earn nothing at
// kind 1.
uint32_t GetAwardRacePoints(uint32_t race) {
    const uint32_t grade = GetRaceGrade(race);
    const uint32_t venue = GetRaceVenueKind(race);
    if (grade == 10) {
        if (venue == 0) return NamedRacePoints(kDomesticGradeOnes, race, 0);
        if (venue == 1) return NamedRacePoints(kAwayGradeOnes, race, 10);
        return venue == 2 ? 10 : 0;
    }
    if (grade == 9) return venue == 0 ? 10 : venue == 2 ? 5 : 0;
    if (grade == 8) return venue == 0 || venue == 2 ? 5 : 0;
    return 0;
}

// Sorts both arrays together, largest key first, and gives equal keys the same position: keys 50,
// 40, 40, 30 become positions 0, 1, 1, 3. Positions are stored by id, not by rank.
void SortAndPlace(uint16_t* ids, uint32_t* keys, uint32_t n, uint32_t* positions, uint32_t idLimit) {
    for (uint32_t i = 0; i < idLimit; ++i) positions[i] = kNotPlaced;
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, ids, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 1);
    uint32_t position = 0;
    for (uint32_t k = 0; k < n; ++k) {
        if (k == 0 || keys[k] != keys[k - 1]) position = k;
        // An id outside the position table keeps its place in the sorted list but gets no
        // position.
        if (ids[k] < idLimit) positions[ids[k]] = position;
    }
}

// Points fill the bits from 8 up and popularity the low 8, so popularity only separates equal
// points: 120 points with popularity 80 give 30800, still below the 30976 of 121 points with
// popularity 0.
uint32_t AwardSortKey(uint32_t finalPoints, uint32_t popularity) { return finalPoints << 8 | (popularity & 0xFF); }

uint32_t RankOwnersByEarnings(uint16_t* ids, uint32_t* positions) {
    return RankListed(FindOwnersNoFilter, kFindDetailedHome, GetOwnerEarnings, ids, positions, kYearEndAwardsOwnerSlots);
}

// Turns placings into raw points, adds the bonuses and leaves the horses with points in `sorted`,
// best first. Every bonus is taken from the raw points, so they add up and do not compound: 100
// raw points with a streak and the first crown become 100 + 20 + 50 = 170.
uint32_t RankAwardHorses(const GradedRacePlacings& placings, AwardPoints& points, uint16_t* sorted) {
    for (uint32_t& v : points.raw) v = 0;
    for (uint32_t& v : points.final) v = 0;
    for (uint32_t i = 0; i < placings.count && i < kGradedRaceCount; ++i) {
        const uint32_t p = GetAwardRacePoints(placings.races[i]);
        if (p == 0) continue;
        // Only the detailed home horses earn points.
        if (IsDetailedDomesticId(placings.winners[i])) points.raw[placings.winners[i]] += p;
        // The second gets a quarter, rounded down: 90 points leave 22.
        if (IsDetailedDomesticId(placings.seconds[i])) points.raw[placings.seconds[i]] += p / 4;
    }
    g_RankedPoints = &points;
    const uint32_t n = MinUint(FindRacehorses(kYearEndAwardsHomeHorsesAnyState, HasRawPoints, sorted), kRacehorseListCapacity - 1);
    g_RankedPoints = nullptr;

    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t h = sorted[k];
        points.final[h] = points.raw[h];
        // Without this reset the wins of the horse before would count towards this one's streak.
        g_Streak = 0;
        AnyCareerRace(h, CountSeasonStreak, -1);
        if (g_Streak >= kStreakForBonus) points.final[h] += PercentOf(points.raw[h], 20);
    }
    const struct {
        uint32_t (*winner)();
        uint32_t percent;
    } crowns[] = {{GetTripleCrownWinner, 50}, {GetFillyCrownWinner, 20}, {GetEuropeanCrownWinner, 60},
                  {GetAmericanCrownWinner, 40}};
    // Each crown is looked at separately, so a horse holding two gets both bonuses. A winner
    // without raw points gains nothing.
    for (const auto& crown : crowns) {
        const uint32_t h = crown.winner();
        if (IsDetailedDomesticId(h)) points.final[h] += PercentOf(points.raw[h], crown.percent);
    }

    static uint32_t keys[kRacehorseListCapacity];
    for (uint32_t k = 0; k < n; ++k) keys[k] = AwardSortKey(points.final[sorted[k]], GetHorsePopularity(sorted[k]));
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, sorted, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 1);
    return n;
}

void DecideYearEndAwards(const GradedRacePlacings& placings, YearEndAwards& awards) {
    for (uint16_t& f : awards.fields) f = 0;
    // Runs over a range of field numbers, so the horse awards must stay consecutive. A
    // championship no horse qualifies for keeps this value.
    for (uint32_t f = kAwardHorseOfTheYear; f <= kAwardDirtHorse; ++f) awards.fields[f] = kRacehorseNone;

    // Ordinary buffers: deciding the awards cannot fail half-way for want of memory.
    static AwardPoints points;
    static uint16_t sorted[kRacehorseListCapacity];
    const uint32_t n = RankAwardHorses(placings, points, sorted);
    const Championship championships[] = {
        {kAwardHorseOfTheYear, 3, 0, -1, WonGradeOne}, {kAwardThreeYearOldColt, 3, 3, 0, WonGradeOne},
        {kAwardThreeYearOldFilly, 3, 3, 1, WonGradeOne}, {kAwardOlderColt, 4, 0, 0, WonGradeOne},
        {kAwardOlderFilly, 4, 0, 1, WonGradeOneOrTwo},   {kAwardSprinter, 3, 0, -1, nullptr},
        {kAwardDirtHorse, 3, 0, -1, WonDirtGradeOne},
    };
    // The list is in order of merit, so the first horse that passes takes the award. Horses are
    // not removed from it, and the horse of the year can also win the award of its age and sex.
    for (const Championship& c : championships) {
        for (uint32_t k = 0; k < n; ++k) {
            if (PassesChampionship(c, sorted[k])) {
                awards.fields[c.field] = sorted[k];
                break;
            }
        }
    }
    // The two-year-old awards go straight to the winner of one race each; points and popularity
    // play no part.
    for (const auto& [field, code] : {std::pair{kAwardTwoYearOldColt, kTwoYearOldColtRace},
                                      std::pair{kAwardTwoYearOldFilly, kTwoYearOldFillyRace}}) {
        // The result is tested for being empty first, so that no runner is read from a race that
        // was not run.
        const uint32_t winner = IsResultEmpty(code, 0) ? kRacehorseNone : GetResultRunner(code, 0, 0);
        awards.fields[field] = static_cast<uint16_t>(MinUint(winner, kRacehorseNone));
    }

    DecideLeadingPeople(kJockeyAwards, awards);
    DecideLeadingPeople(kTrainerAwards, awards);
    DecideBestOwner(awards);
    DecideBestBreeder(awards);

    // No list is asked for; the search is run for the best-scoring stallion it leaves in
    // g_BestStallion.
    FindStallions(kStandingStallions, StallionScore, nullptr);
    awards.fields[kAwardLeadingSire] = static_cast<uint16_t>(MinUint(g_BestStallion, kNoAwardStallion));
}

void LogYearEndAwards(const YearEndAwards& awards) {
    const uint32_t sire = awards.fields[kAwardLeadingSire];
    // The "none" id is ruled out before the stallion is looked up; the horse and jockey below are
    // handled the same way.
    if (sire < kNoAwardStallion && IsStallionAtPlayerRanch(sire)) LogChronicle34023(GetStallionName(sire));
    const uint32_t horse = awards.fields[kAwardHorseOfTheYear];
    if (horse < kRacehorseNone && IsPlayerHorse(horse)) LogChronicle34024(GetHorseName(horse, 0));
    const uint32_t jockey = awards.fields[kAwardJockeyWins];
    if (jockey < kNoAwardJockey) {
        const uint32_t wins = GetJockeyPlacings(jockey, 0);
        if (wins >= kJockeyMilestoneWins) LogChronicle34027(GetJockeyFullName(jockey), wins);
    }
}

// Rewards are paid per award, not per horse: a three-year-old colt that is also horse of the year
// gains 35 popularity and brings his owner 70 reputation.
void GrantYearEndRewards(const YearEndAwards& awards) {
    const struct {
        uint32_t field, popularity, reputation;
    } horses[] = {
        {kAwardHorseOfTheYear, 20, 40}, {kAwardThreeYearOldColt, 15, 30}, {kAwardThreeYearOldFilly, 15, 30},
        {kAwardOlderColt, 15, 30},      {kAwardOlderFilly, 15, 30},       {kAwardSprinter, 15, 30},
        {kAwardTwoYearOldColt, 10, 20}, {kAwardTwoYearOldFilly, 10, 20},  {kAwardDirtHorse, 10, 20},
    };
    for (const auto& r : horses) {
        const uint32_t h = awards.fields[r.field];
        if (h > kLastRewardedHorse) continue;
        AddHorsePopularity(h, r.popularity);
        AddOwnerReputation(GetHorseOwner(h), r.reputation);
    }
    // A jockey who leads in all three is raised three times, each time from the skill the last
    // raise left.
    for (uint32_t f : {kAwardJockeyWins, kAwardJockeyPrize, kAwardJockeyRate}) {
        const uint32_t j = awards.fields[f];
        if (j >= kNoAwardJockey) continue;
        // The gain is 4 percent of what is missing to 300, so a skill of 200 gains 4. MinUint
        // keeps the unsigned difference from wrapping for a skill above 300, which gains nothing.
        AddJockeyFrontSkill(j, PercentOf(kSkillRewardBase - MinUint(GetJockeyFrontSkill(j), kSkillRewardBase), 4));
        AddJockeyStalkSkill(j, PercentOf(kSkillRewardBase - MinUint(GetJockeyStalkSkill(j), kSkillRewardBase), 4));
        AddJockeyDeepCloseSkill(j, PercentOf(kSkillRewardBase - MinUint(GetJockeyDeepCloseSkill(j), kSkillRewardBase), 4));
    }
}

// Counts races, not horses, so a horse with three graded wins adds 3. The notes are optional and
// name up to two different horses, each with its first graded win.
uint32_t CountGradedWinsFor(const GradedRacePlacings& placings, GradedWinsOf kind, uint32_t id,
                            GradedWinNotes* notes) {
    uint32_t wins = 0;
    uint16_t horses[kGradedRaceCount];
    uint16_t firstWins[kGradedRaceCount];
    uint32_t keys[kGradedRaceCount];
    for (uint32_t i = 0; i < placings.count && i < kGradedRaceCount; ++i) {
        const uint32_t h = placings.winners[i];
        if (!IsDetailedDomesticId(h)) continue;
        const uint32_t whose = kind == GradedWinsOf::Owner   ? GetHorseOwner(h)
                               : kind == GradedWinsOf::Ranch ? GetHorseKeptRanch(h)
                                                             : GetHorseSire(h);
        if (whose != id) continue;
        // Stays 0xFFFF when no graded win is listed, and for a sire, whose notes are never filled.
        uint16_t first = 0xFFFF;
        if (kind != GradedWinsOf::Sire) ListHorseGradedWins(h, 1, &first, nullptr, nullptr, nullptr, 1);
        horses[wins] = static_cast<uint16_t>(h);
        firstWins[wins] = first;
        // The calendar code of the first win is the sort key; a horse without a valid one gets
        // 0xFFFF and sorts behind the others.
        keys[wins] = first < kRaceCount ? GetRaceSlotCodeOf(first) : 0xFFFFu;
        ++wins;
    }
    if (notes == nullptr) return wins;
    *notes = GradedWinNotes{};
    // The notes have been cleared by now, so the caller gets empty notes rather than old ones.
    if (kind == GradedWinsOf::Sire || wins == 0) return wins;
    // Sorted by the calendar slot of each horse's first graded win; every horse once.
    uint32_t order[kGradedRaceCount];
    // Only these indices are sorted, which lets the horses and their first wins stay in place and
    // be read through order[k].
    for (uint32_t k = 0; k < wins; ++k) order[k] = k;
    MergeSortArrays<uint32_t, uint32_t, uint32_t>(keys, order, nullptr, static_cast<int32_t>(wins), 1, CompareKeys, 0);
    uint32_t shown = 0;
    for (uint32_t k = 0; k < wins && shown < 2; ++k) {
        const uint16_t h = horses[order[k]];
        // A horse appears once for every race it won. Two notes are the limit, so comparing with
        // the first is enough: winners A, A, B give A and B.
        if (shown == 1 && notes->horses[0] == h) continue;
        notes->horses[shown] = h;
        notes->races[shown] = firstWins[order[k]];
        ++shown;
    }
    return wins;
}
