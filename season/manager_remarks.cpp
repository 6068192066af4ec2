// The ranch manager's remarks on breeding stock: the decision lists, the facts they read from the
// records and the talks that say them.
#include "season/manager_remarks.h"

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/race_master.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace {

// The races whose win tells the most of a stallion's class.
constexpr uint32_t kBigClassicRace = 1309;
constexpr uint32_t kBigClassicRace2 = 1310;
// Highest skill a ranch person can have; the rating divides by one more than the rest of it.
constexpr uint32_t kTopSkill = 10;

// Flag words of the stallion queries: the domestic areas with pensioned stallions (and the best
// pick), the areas abroad likewise, and the active stallions of the domestic areas.
constexpr uint32_t kSonsAtHome = 0x80800001u;
constexpr uint32_t kSonsAbroad = 0x60800001u;
constexpr uint32_t kActiveAtHome = 0x80000000u;

// What the query callbacks compare with (the callbacks are plain functions).
uint32_t g_WantedLine = 0;
uint32_t g_WantedSire = 0;

// Every match scores the same 1, so the query serves only to count here. g_WantedLine has to be
// set before the query runs.
uint32_t ScoreSameLine(uint32_t id) { return GetStallionLine(id) == g_WantedLine ? 1 : 0; }
// The + 1 keeps a son with a stud fee of 0 apart from a stallion that is no son: the son scores 1,
// the other 0. A fee of 500 scores 501, so the order by fee is unchanged.
uint32_t ScoreSonByFee(uint32_t id) {
    return GetStallionSireRegistryId(id) == g_WantedSire ? GetStallionStudFee(id) + 1 : 0;
}

}  // namespace

// ---- Decision lists -----------------------------------------------------------------------------------

uint32_t ChooseBroodmareConditionMessage(uint32_t foalCount, uint32_t rank) {
    // Tested before the rank, so a mare without foals gets 3072 whatever her grade says.
    if (foalCount == 0) return 3072;
    if (rank == 3) return 3073;
    if (rank == 2) return 3074;
    if (rank == 1) return 3075;
    // Reached with rank 0, and also with a rank above 3, which matches none of the lines above.
    // Nine foals give 3077, ten give 3076.
    return foalCount < 10 ? 3077 : 3076;
}

uint32_t RateBroodmareValue(uint32_t valueCode, uint32_t popularity, uint32_t traitPartsSum, uint32_t speed,
                            uint32_t skill) {
    // A skill field beyond its range must not leave the abilities' divisor at 0.
    const uint32_t k = MinUint(skill, kTopSkill);
    // Each division rounds down, and only the value code is capped at 100. With value code 80,
    // popularity 60, trait sum 15 and speed 65, the two halves are 70 and 85 before the skill
    // divides them. Skill 0 gives 70 / 1 + 85 / 11 = 77, skill 10 gives 70 / 11 + 85 / 1 = 91.
    const uint32_t a = ((MinUint(valueCode, 100) + popularity) / 2) / (k + 1);
    const uint32_t b = (traitPartsSum * 7 + speed) / 2 / (kTopSkill + 1 - k);
    return a + b;
}

// The limits are tested from the top down, so each line needs only its lower bound: 79 gives 3135,
// and a rating under 50 gives 3138.
uint32_t ChooseBroodmareValueMessage(uint32_t rating) {
    if (rating >= 80) return 3134;
    if (rating >= 70) return 3135;
    if (rating >= 60) return 3136;
    if (rating >= 50) return 3137;
    return 3138;
}

// With three years at the ranch only the progeny's grade counts. Before that, any breeding year
// gives 3185 whatever her wins. A mare with neither is judged by her own wins and then by her
// value, where 2999 gives 3184 and 3000 gives 3183.
uint32_t ChooseBroodmareOutlookMessage(const BroodmareOutlookFacts& f) {
    if (f.yearsAtRanch >= 3) {
        // Indexed by rank, so the ids run backwards: rank 0 gives 3180, rank 3 gives 3177. The
        // clamp on the index keeps a larger rank inside the four entries.
        static const uint32_t kByRank[4] = {3180, 3179, 3178, 3177};
        return kByRank[MinUint(f.rank, 3)];
    }
    if (f.breedingYears != 0) return 3185;
    if (f.majorWins >= 3) return 3181;
    if (f.majorWins >= 1) return 3182;
    return f.value < 3000 ? 3184 : 3183;
}

// The first two tests must stay ahead of the last two. GatherStallionRemarkFacts leaves
// hasSonAtStud and lineCount at their defaults for a stallion that founded his line or stands at
// the player's ranch, so they mean nothing until both cases are ruled out.
uint32_t ChooseStallionRemarkMessage(const StallionRemarkFacts& f) {
    if (f.foundedLine) return 3079;
    if (f.atPlayerRanch) {
        // A high fee outranks the sons: a fee of 1000 with five sons at stud still gives 3080.
        // Below it, with two sons or fewer, the years decide, 14 giving 3083 and 15 giving 3082.
        if (f.fee >= 1000) return 3080;
        if (f.sonsAtStud >= 3) return 3081;
        return f.yearsAtRanch < 15 ? 3083 : 3082;
    }
    if (f.hasSonAtStud) return 3084;
    return f.lineCount == 0 ? 3085 : 3086;
}

uint32_t ChooseStallionProspectsMessage(const StallionProspectsFacts& f) {
    if (f.wonBigClassic || f.bigWins >= 7) return 3144;
    // Both halves are needed: a stallion with progeny wins but speed 59 goes on to the tests of
    // his line.
    if (f.progenyWins >= 1 && f.speed >= 60) return 3145;
    // An empty line is caught before its share is looked at, so 3147 is kept for a line that still
    // has an active stallion at home but holds only 0 or 1 percent.
    if (f.lineCount == 0) return 3146;
    if (f.lineShare <= 1) return 3147;
    if (f.lineShare >= 10) return 3148;
    // Reached with a share of 2 to 9 percent. Surface 2 gives 3150 even when the notable races are
    // all of one kind.
    return f.notableRacesOfOneKind && f.surface != 2 ? 3149 : 3150;
}

uint32_t ChooseStallionStandingMessage(const StallionStandingFacts& f) {
    if (f.yearsAtRanch >= 3) {
        const uint32_t latest = f.rankHistory[0];
        if (latest == 0) return 3190;
        if (latest <= 9) return 3191;
        // This year's entry is 10 or more here, or 255, so a match can come only from the four
        // earlier ones. {255, 3, 255, 255, 255} gives 3192, {12, 7, 5, 255, 255} gives 3193.
        for (uint32_t rank : f.rankHistory) {
            if (rank < 5) return 3192;
        }
        return 3193;
    }
    // Under three years at the ranch, any stud year gives 3198 before his wins or fee are looked
    // at.
    if (f.studYears != 0) return 3198;
    if (f.bigWins >= 3) return 3194;
    if (f.bigWins >= 1) return 3195;
    return f.fee < 500 ? 3197 : 3196;
}

// ---- Facts of the records -------------------------------------------------------------------------------

bool AreNotableRacesOfOneKind(const uint32_t races[4]) {
    bool good = false;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t race = races[i];
        if (race >= kRaceCount) continue;
        bool counts = false;
        bool isGood = false;
        if (HidesRaceClassMark(race)) {
            counts = true;
            isGood = race == kBigClassicRace;
        } else if (IsGradeOneRace(race)) {
            counts = true;
            isGood = IsDirtRace(race) != 0;
        }
        if (!counts) continue;
        // One counted race of the wrong kind settles the answer at once. `good` only records that
        // some race counted, so four slots without a race return false.
        if (!isGood) return false;
        good = true;
    }
    return good;
}

uint32_t CountDomesticLineStallions(uint32_t line) {
    g_WantedLine = line;
    return FindStallions(kActiveAtHome, ScoreSameLine, nullptr);
}

uint32_t FindBestSonAtStud(uint32_t stallion) {
    const uint32_t registry = GetStallionRegistryId(stallion);
    // Without an entry of his own, every stallion of unknown sire would pass for his son.
    if (stallion >= kStallionNone || registry >= kRegistryNone) return kStallionNone;
    g_WantedSire = registry;
    // A son at home is preferred whatever the fees: one at 200 here is returned over one at 2000
    // abroad, because the second search runs only when the first finds nobody. g_BestStallion is
    // read straight after its query, before another query can replace it.
    if (FindStallions(kSonsAtHome, ScoreSonByFee, nullptr) != 0) return g_BestStallion;
    if (FindStallions(kSonsAbroad, ScoreSonByFee, nullptr) != 0) return g_BestStallion;
    return kStallionNone;
}

BroodmareOutlookFacts GatherBroodmareOutlookFacts(uint32_t mare) {
    BroodmareOutlookFacts f;
    f.breedingYears = GetBroodmareBreedingYears(mare);
    f.yearsAtRanch = GetBroodmareYearsAtRanch(mare);
    f.rank = GetBroodmareProduceGrade(mare);
    f.majorWins = GetBroodmareMajorWins(mare);
    f.value = GetBroodmareValue(mare);
    return f;
}

StallionRemarkFacts GatherStallionRemarkFacts(uint32_t stallion, uint32_t* bestSon) {
    StallionRemarkFacts f;
    uint32_t son = kStallionNone;
    // An unnamed stallion founds nothing, even against a line without a name.
    const char* name = GetStallionName(stallion);
    f.foundedLine = name[0] != 0 && StrCompare(name, GetSireLineName(GetStallionLine(stallion))) == 0;
    f.atPlayerRanch = GetStallionRanch(stallion) == kRanchPlayer;
    f.fee = GetStallionStudFee(stallion);
    f.sonsAtStud = GetStallionSonsAtStud(stallion);
    f.yearsAtRanch = GetStallionYearsAtRanch(stallion);
    // The searches run only where the list reaches them: the son's search draws on ties.
    if (!f.foundedLine && !f.atPlayerRanch) {
        son = FindBestSonAtStud(stallion);
        f.hasSonAtStud = son < kStallionNone;
        // Counted only when no son was found, the one case in which the decision list reads it.
        // Otherwise lineCount stays 0 and says nothing about the line.
        if (!f.hasSonAtStud) f.lineCount = CountDomesticLineStallions(GetStallionLine(stallion));
    }
    // Written on each path, so the caller gets 450 also when no search was run.
    if (bestSon != nullptr) *bestSon = son;
    return f;
}

StallionProspectsFacts GatherStallionProspectsFacts(uint32_t stallion) {
    StallionProspectsFacts f;
    uint32_t races[4];
    for (uint32_t i = 0; i < 4; ++i) {
        races[i] = GetStallionMainWin(stallion, i);
        if (races[i] == kBigClassicRace || races[i] == kBigClassicRace2) f.wonBigClassic = true;
    }
    const uint32_t line = GetStallionLine(stallion);
    f.bigWins = GetStallionBigWins(stallion);
    f.progenyWins = GetStallionProgenyGradeOneWins(stallion);
    f.speed = GetStallionSpeed(stallion);
    f.lineCount = CountDomesticLineStallions(line);
    f.lineShare = GetSireLineShare(0, line);
    f.notableRacesOfOneKind = AreNotableRacesOfOneKind(races);
    f.surface = GetStallionSurface(stallion);
    return f;
}

StallionStandingFacts GatherStallionStandingFacts(uint32_t stallion) {
    StallionStandingFacts f;
    f.yearsAtRanch = GetStallionYearsAtRanch(stallion);
    for (uint32_t i = 0; i < 5; ++i) f.rankHistory[i] = GetStallionRankHistory(stallion, i);
    f.studYears = GetStallionStudYears(stallion);
    f.bigWins = GetStallionBigWins(stallion);
    f.fee = GetStallionStudFee(stallion);
    return f;
}

// ---- The talks -------------------------------------------------------------------------------------------
// An id beyond the tables names no animal, and nothing is said of it.

void TalkBroodmareCondition(uint32_t mare) {
    if (mare >= kBroodmareNone) return;
    SetMsgRanchPerson(static_cast<uint16_t>(GetPlayerRanchManager()), 0);
    GetDialogue().Say(RanchManagerSpeaker(),
        ChooseBroodmareConditionMessage(GetBroodmareFoalCount(mare), GetBroodmareProduceGrade(mare)));
}

void TalkStallionRemark(uint32_t stallion) {
    if (stallion >= kStallionNone) return;
    uint32_t son = kStallionNone;
    const uint32_t message = ChooseStallionRemarkMessage(GatherStallionRemarkFacts(stallion, &son));
    // 3084 is chosen only when hasSonAtStud is set, so `son` is a real id here. With the other
    // messages it may be 450 and is not passed on.
    if (message == 3084) SetMsgStallion(static_cast<uint16_t>(son), 0);
    GetDialogue().Say(CurrentSecretarySpeaker(), message);
}

void TalkBroodmareValue(uint32_t mare) {
    if (mare >= kBroodmareNone) return;
    // The five parts are added unweighted; RateBroodmareValue applies the factor of 7 to their
    // sum.
    const uint32_t parts = GetBroodmareGuts1(mare) + GetBroodmareGuts2(mare) + GetBroodmareTemper2(mare) +
                           GetBroodmareFlexibility1(mare) + GetBroodmareFlexibility2(mare);
    // The manager's own skill enters the rating, so the same mare can draw another message under
    // another manager.
    const uint32_t rating = RateBroodmareValue(GetBroodmareValueCode(mare), GetBroodmarePopularity(mare), parts,
                                               GetBroodmareSpeed(mare), GetRanchPersonSkill3(GetPlayerRanchManager()));
    GetDialogue().Say(RanchManagerSpeaker(), ChooseBroodmareValueMessage(rating));
}

void TalkStallionProspects(uint32_t stallion) {
    if (stallion >= kStallionNone) return;
    // The choice reads nothing but the facts handed to it, so a new condition needs its field in
    // the struct and its line in the gathering function as well.
    GetDialogue().Say(RanchManagerSpeaker(), ChooseStallionProspectsMessage(GatherStallionProspectsFacts(stallion)));
}

void TalkBroodmareOutlook(uint32_t mare) {
    if (mare >= kBroodmareNone) return;
    GetDialogue().Say(RanchManagerSpeaker(), ChooseBroodmareOutlookMessage(GatherBroodmareOutlookFacts(mare)));
}

void TalkStallionStanding(uint32_t stallion) {
    if (stallion >= kStallionNone) return;
    GetDialogue().Say(RanchManagerSpeaker(), ChooseStallionStandingMessage(GatherStallionStandingFacts(stallion)));
}
