// The jockeys' year end: ranking, retirements and newcomers by id blocks, the freelance moves,
// the year-end jockey list with each jockey's words, and the jockeys' ageing.
#include "season/jockeys_year_end.h"

#include <algorithm>
#include <iterator>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "season/year_end_sorting.h"

namespace {

constexpr uint32_t kJockeysYearEndNoJockey = kJockeyCount;
constexpr uint32_t kJockeysYearEndNoTrainer = kTrainerCount;
constexpr uint32_t kMainJockeysAll = 0x80080000u;
constexpr uint32_t kBlockSize = 4;
constexpr uint32_t kLeadingRankLimit = 49;
// With at most two blocks of four ids beside these, the list in UpdateJockeysYearly needs 4 + 8
// entries and one for the end mark.
constexpr uint32_t kFreelanceMost = 4;
constexpr uint32_t kStatusFreelance = 0;
constexpr uint32_t kStatusRetired = 1;
constexpr uint32_t kStatusRookie = 2;

// The messages of the year-end jockey list and of each jockey on it.
constexpr uint32_t kMessageJockeyList = 3151;
constexpr uint32_t kMessageRetiringRidesNextRace = 3152;
constexpr uint32_t kMessageRetiringCloseAndGreat = 3153;
constexpr uint32_t kMessageRetiringClose = 3154;
constexpr uint32_t kMessageRetiringGreat = 3155;
constexpr uint32_t kMessageRetiring = 3156;
constexpr uint32_t kMessageRetiringAcquainted = 3157;
constexpr uint32_t kMessageNewStableJockeyOfTalent = 3158;
constexpr uint32_t kMessageNewStableJockey = 3159;
constexpr uint32_t kMessageFirstFreelanceSkill = 3160;   // special skills 1-12 in turn
constexpr uint32_t kMessageFreelance = 3172;

// The tables of one run: this year's rank and the stable marks, by jockey id.
uint32_t g_Rank[kJockeyCount];
uint8_t g_StableMark[kJockeyCount];
// The central trainers without a stable jockey, by latest rank, and the size of the leading group.
uint16_t g_YearEndTrainers[kTrainerCount + 1];
uint32_t g_TrainerCount = 0;
uint32_t g_LeadingGroup = 0;
// The blocks of this run and the jockey RetireJockey removes.
uint32_t g_RetireFirst = 0;
uint32_t g_NewcomerFirst = 0;
uint32_t g_Retiring = kJockeysYearEndNoJockey;

bool InBlock(uint32_t j, uint32_t first) { return j >= first && j < first + kBlockSize; }
// Whether the id lies in this run's retire block, or in its newcomer block.
bool IsJockeyRetireId(uint32_t j) { return InBlock(j, g_RetireFirst); }
bool IsJockeyNewcomerId(uint32_t j) { return InBlock(j, g_NewcomerFirst); }

// Ranks the jockeys found by this year's placings into g_Rank. An id the search does not return
// keeps the 0 set by UpdateJockeysYearly, so the clearing has to come first.
void RankJockeysByPlacings() {
    uint16_t ids[kJockeyCount + 1];
    uint32_t keys[kJockeyCount];
    uint32_t ranks[kJockeyCount];
    const uint32_t n = FindJockeysNoFilter(kFindDetailedHome, ids);
    for (uint32_t i = 0; i < n; ++i) {
        keys[i] = PlacingsRankKey(GetJockeyPlacings(ids[i], 0), GetJockeyPlacings(ids[i], 1), GetJockeyPlacings(ids[i], 2));
    }
    SortIdsByKey(keys, ids, n, true, true);
    AssignTiedRanks(n, keys, ranks);
    for (uint32_t i = 0; i < n; ++i) {
        if (ids[i] < kJockeyCount) g_Rank[ids[i]] = ranks[i];
    }
}

// Does two jobs as a search callback: a trainer with a stable jockey marks that jockey and is left
// out of the result, while one without is kept, which builds the list of open stables.
uint32_t MarkTrainerStableJockey(uint32_t t) {
    const uint32_t j = GetTrainerJockey(t);
    if (j < kJockeyCount) {
        g_StableMark[j] = 1;
        return 0;
    }
    return 1;
}

// Search callback that clears the jockey in g_Retiring from a trainer's stable place and both B
// places. The jockey comes through the global because the callback receives only the trainer id.
uint32_t RemoveJockeyFromTrainer(uint32_t t) {
    const uint32_t j = g_Retiring;
    if (GetTrainerJockey(t) == j) SetTrainerJockey(t, kJockeysYearEndNoJockey);
    for (uint32_t k = 0; k < 2; ++k) {
        if (GetTrainerJockeyB(t, k) == j) SetTrainerJockeyB(t, k, kJockeysYearEndNoJockey);
    }
    // Keeps the B places packed: when only the second is filled, its jockey moves to the first.
    if (GetTrainerJockeyB(t, 0) == kJockeysYearEndNoJockey && GetTrainerJockeyB(t, 1) != kJockeysYearEndNoJockey) {
        SetTrainerJockeyB(t, 0, GetTrainerJockeyB(t, 1));
        SetTrainerJockeyB(t, 1, kJockeysYearEndNoJockey);
    }
    return 0;
}

// Retires or renews the ids of this run's blocks and keeps none of them. It returns 1 only for
// active jockeys marked as stable jockeys, so the search result is the candidate list for the
// freelance moves. The marks must be set before this runs.
uint32_t HandleYearEndJockey(uint32_t j) {
    if (IsJockeyRetireId(j)) {
        RetireJockey(j);
        SetJockeyStatus(j, kStatusRetired);
        return 0;
    }
    if (IsJockeyNewcomerId(j)) {
        InitNewcomerJockey(j);
        SetJockeyStatus(j, kStatusRookie);
        return 0;
    }
    return !IsJockeyInactive(j) && g_StableMark[j] ? 1 : 0;
}

uint32_t IsYearEndJockeyBlockId(uint32_t j) { return IsJockeyRetireId(j) || IsJockeyNewcomerId(j); }

// From 40 a riding skill falls by up to 10 points a year at talent 0, up to 4 at talent 3.
uint32_t DeclineSkill(uint32_t skill, uint32_t talent) {
    // Talents above 3 count as 3, so the bound stays between 5 and 11; uncapped, a talent of 6
    // would give 11 - 12 and wrap round.
    return SubtractToZero(skill, RandomBelow(static_cast<uint16_t>(11 - 2 * std::min(talent, 3u))));
}

uint32_t AgeJockeyYearly(uint32_t j) {
    // A newcomer was reset earlier in the same run and has no year behind him, so only his age
    // moves on.
    if (IsJockeyNewcomerId(j)) {
        IncJockeyAge(j);
        return 0;
    }
    if (j < kJockeyDetailedCount) {
        IncJockeyAge(j);
        // The year's placings must be saved here, before the loop at the end sets them to 0.
        SaveJockeyPlacings(j);
        PushJockeyRankHistory(j, g_Rank[j]);
        if (GetJockeyAge(j) > 39) {
            SetJockeyFrontSkill(j, DeclineSkill(GetJockeyFrontSkill(j), GetJockeyFrontTalent(j)));
            SetJockeyStalkSkill(j, DeclineSkill(GetJockeyStalkSkill(j), GetJockeyStalkTalent(j)));
            SetJockeyDeepCloseSkill(j, DeclineSkill(GetJockeyDeepCloseSkill(j), GetJockeyDeepCloseTalent(j)));
        }
        const uint32_t affinity = GetJockeyAffinity(j);
        // An affinity of 10 or more loses 2 or 3, so 10 becomes 8 or 7; 9 and below stay as they
        // are.
        if (affinity > 9) SetJockeyAffinity(j, std::max(1u, SubtractToZero(affinity, 2 + RandomBelow(2))));
    }
    SetJockeyEarnings(j, 0);
    for (uint32_t i = 0; i < 4; ++i) SetJockeyPlacings(j, i, 0);
    return 0;
}

// The first trainer of the list from a random place in its first `size` entries, walked
// cyclically once, at the location and still without a stable jockey.
uint32_t FindStableFor(uint32_t location, uint32_t size) {
    // An empty list leaves before a random start is drawn from zero entries.
    if (size == 0) return kJockeysYearEndNoTrainer;
    const uint32_t start = RandomBelow(static_cast<uint16_t>(size));
    for (uint32_t k = 0; k < size; ++k) {
        const uint32_t t = g_YearEndTrainers[(start + k) % size];
        // The list was built before the newcomers were placed, so the stable jockey is read again:
        // an earlier newcomer of this run may have taken the place.
        if (GetTrainerStableLocation(t) == location && GetTrainerJockey(t) >= kJockeyCount) return t;
    }
    return kJockeysYearEndNoTrainer;
}

// Talent sets the band and chance the place in it: talent 0 gives 0 to 30, talent 1 gives 30 to
// 60, talent 3 or more gives 90 to 120.
uint32_t DrawStartingJockeySkill(uint32_t talent) { return 30 * std::min(talent, 3u) + RandomBelow(31); }
// With the aptitude the value starts at 100 to 199, without it at 0 to 50, so the two ranges never
// meet.
uint32_t DrawStartingSpecialSkill(bool aptitude) { return aptitude ? 100 + RandomBelow(100) : RandomBelow(51); }

}  // namespace

// Blocks of four ids go round 240 ids in 60 years. Year 2000 gives 8000 % 240 = 80, so ids 80 to
// 83 retire.
uint32_t JockeyRetireBlock(uint32_t year) { return (4 * year) % 240; }
// Half a cycle away from the retire block, so the two never overlap in one year: year 2000 gives
// 200 to 203. The same ids come up for retirement 30 years later.
uint32_t JockeyNewcomerBlock(uint32_t year) { return (4 * year + 120) % 240; }

// Packs the placings into ten bits each, so wins decide first, then seconds, then thirds. The cap
// of 1023 stops a count from spilling into the field above: one win gives 1048576, still more than
// 1023 seconds and 1023 thirds, which give 1048575.
uint32_t PlacingsRankKey(uint32_t wins, uint32_t seconds, uint32_t thirds) {
    return (std::min<uint32_t>(wins, 1023u) << 20) | (std::min<uint32_t>(seconds, 1023u) << 10) | std::min<uint32_t>(thirds, 1023u);
}

void RetireJockey(uint32_t j) {
    SetJockeyInactive(j, 1);
    // Must be set before the search, whose callback reads it, and is put back to no jockey
    // afterwards.
    g_Retiring = j;
    FindTrainers(kFindDetailedHome, RemoveJockeyFromTrainer, nullptr);
    g_Retiring = kJockeysYearEndNoJockey;
}

// Makes the id an active jockey with an empty record and newly drawn skills, then looks for a
// stable at his affiliation. The talents and aptitudes are not reset here; the draws depend on
// them.
void InitNewcomerJockey(uint32_t j) {
    SetJockeyInactive(j, 0);
    for (uint32_t day = 0; day < 3; ++day) SetJockeyRidingRegion(j, day, 8);
    SetJockeyGradedWins(j, 0);
    SetJockeyWins(j, 0);
    SetJockeyEarnings(j, 0);
    for (uint32_t i = 0; i < 4; ++i) {
        SetJockeyPlacings(j, i, 0);
        SetJockeyLastYearPlacings(j, i, 0);
    }
    SetJockeyAffinity(j, 0);
    SetJockeyAgeCode(j, 0);
    ClearJockeyRankHistory(j);
    SetJockeyFrontSkill(j, DrawStartingJockeySkill(GetJockeyFrontTalent(j)));
    SetJockeyStalkSkill(j, DrawStartingJockeySkill(GetJockeyStalkTalent(j)));
    SetJockeyDeepCloseSkill(j, DrawStartingJockeySkill(GetJockeyDeepCloseTalent(j)));
    for (uint32_t n = 1; n <= 12; ++n) {
        SetJockeySpecialSkill(j, n, DrawStartingSpecialSkill(GetJockeySkillAptitude(j, n) != 0));
    }
    const uint32_t a = GetJockeyAffiliation(j);
    // The leading stables are tried first, then the whole list. If neither has an open place at
    // his location, the newcomer starts without a stable.
    uint32_t t = FindStableFor(a, g_LeadingGroup);
    if (t >= kJockeysYearEndNoTrainer) t = FindStableFor(a, g_TrainerCount);
    if (t < kJockeysYearEndNoTrainer) SetTrainerJockey(t, j);
}

// Weighs both ranks, wins and skills; a rank of 120 or worse adds nothing. With r 10, p 20, 2
// graded wins, 150 wins and skills 80, 90 and 100 it is 330 + 600 + 270 + 1 = 1201. The final 1
// keeps every score above 0, which is left to mean "not eligible".
uint32_t FreelanceScore(uint32_t r, uint32_t p, uint32_t gradedWins, uint32_t wins, uint32_t deepClosing,
                        uint32_t stalking, uint32_t frontRunning) {
    return 3 * SubtractToZero(120, r) + 2 * (SubtractToZero(120, p) + 25 * gradedWins + wins) + deepClosing + stalking +
           frontRunning + 1;
}

// Returns 0 unless the jockey has at least 100 wins, p is 60 or better and at least one riding
// skill reaches 100.
uint32_t FreelanceScoreStrict(uint32_t r, uint32_t p, uint32_t gradedWins, uint32_t wins, uint32_t deepClosing,
                              uint32_t stalking, uint32_t frontRunning) {
    if (wins < 100 || p > 60) return 0;
    if (deepClosing < 100 && stalking < 100 && frontRunning < 100) return 0;
    return FreelanceScore(r, p, gradedWins, wins, deepClosing, stalking, frontRunning);
}

uint32_t ScoreJockeyForFreelance(uint32_t j) {
    if (j >= kJockeyCount) return 0;
    // The rank history still ends with an earlier year here, because this year's rank is pushed
    // only in AgeJockeyYearly; g_Rank supplies the current one.
    return FreelanceScore(g_Rank[j], GetJockeyRankHistory(j, 0), GetJockeyGradedWins(j), GetJockeyWins(j),
                          GetJockeyDeepCloseSkill(j), GetJockeyStalkSkill(j), GetJockeyFrontSkill(j));
}

uint32_t ScoreJockeyForFreelanceStrict(uint32_t j) {
    if (j >= kJockeyCount) return 0;
    return FreelanceScoreStrict(g_Rank[j], GetJockeyRankHistory(j, 0), GetJockeyGradedWins(j), GetJockeyWins(j),
                                GetJockeyDeepCloseSkill(j), GetJockeyStalkSkill(j), GetJockeyFrontSkill(j));
}

// The number of stable jockeys decides how freely they leave: below 30 nobody moves, from 30 to 49
// the strict score applies, from 50 the plain one. Up to four of the best move, and out receives
// their ids without an end mark.
uint32_t ChooseFreelanceJockeys(uint32_t n, const uint16_t* candidates, uint16_t* out) {
    if (n < 30) return 0;
    uint16_t ids[kJockeyCount];
    uint32_t keys[kJockeyCount];
    n = std::min(n, kJockeyCount);
    for (uint32_t i = 0; i < n; ++i) {
        ids[i] = candidates[i];
        keys[i] = n < 50 ? ScoreJockeyForFreelanceStrict(ids[i]) : ScoreJockeyForFreelance(ids[i]);
    }
    SortIdsByKey(keys, ids, n, true, true);
    uint32_t f = 0;
    // The keys run from high to low, so the first 0 ends the choice; with 35 candidates and two
    // who pass the strict test, only two move.
    for (uint32_t i = 0; i < n && f < kFreelanceMost && keys[i] != 0; ++i) {
        MakeJockeyFreelance(ids[i]);
        out[f++] = ids[i];
    }
    return f;
}

// Moves a stable jockey to one of his trainer's B places. A jockey without a stable is left
// unchanged, status included.
void MakeJockeyFreelance(uint32_t j) {
    const uint32_t t = FindJockeyStable(j);
    if (t >= kJockeysYearEndNoTrainer) return;
    SetTrainerJockey(t, kJockeysYearEndNoJockey);
    // The first place is used if empty, then the second. When both are filled the lower score
    // gives way, and on a tie the second does.
    uint32_t slot = 1;
    if (GetTrainerJockeyB(t, 0) >= kJockeyCount) {
        slot = 0;
    } else if (GetTrainerJockeyB(t, 1) < kJockeyCount &&
               ScoreJockeyForFreelance(GetTrainerJockeyB(t, 0)) < ScoreJockeyForFreelance(GetTrainerJockeyB(t, 1))) {
        slot = 0;
    }
    SetTrainerJockeyB(t, slot, j);
    SetJockeyStatus(j, kStatusFreelance);
}

// Only horses with a valid next race count; a planned jockey on any other horse is ignored.
bool IsPlannedJockeyOfPlayer(uint32_t j) {
    uint16_t ids[kExtraSlotCount + 1];
    const uint32_t n = FindPlayerHorsesNoFilter(0, ids);
    for (uint32_t i = 0; i < n; ++i) {
        if (!IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(ids[i])))) continue;
        if (GetPlannedJockey(FindHorseExtraSlot(ids[i])) == j) return true;
    }
    return false;
}

uint32_t ChooseYearEndJockeyText(uint32_t j) {
    // RetireJockey has already run when the list is shown, so an inactive jockey here is one who
    // is retiring.
    if (IsJockeyInactive(j)) {
        if (IsPlannedJockeyOfPlayer(j)) return kMessageRetiringRidesNextRace;
        const uint32_t affinity = GetJockeyAffinity(j);
        const bool great = GetJockeyWins(j) >= 1000;
        if (affinity >= 90) return great ? kMessageRetiringCloseAndGreat : kMessageRetiringClose;
        if (affinity >= 1) return kMessageRetiringAcquainted;
        return great ? kMessageRetiringGreat : kMessageRetiring;
    }
    // Covers the new freelancers and also a newcomer who found no stable.
    if (FindJockeyStable(j) >= kJockeysYearEndNoTrainer) {
        // Room for twelve skill messages and the general one, which is always added, so the random
        // choice never faces an empty list. Skill 12 gives 3160 + 11 = 3171, just below the
        // general 3172.
        uint32_t texts[13];
        uint32_t n = 0;
        for (uint32_t skill = 1; skill <= 12; ++skill) {
            if (!HasJockeySpecialSkill(j, skill)) continue;
            // Skill 4 is spoken of only from three graded wins on.
            if (skill == 4 && GetJockeyGradedWins(j) <= 2) continue;
            texts[n++] = kMessageFirstFreelanceSkill + skill - 1;
        }
        texts[n++] = kMessageFreelance;
        return texts[RandomBelow(static_cast<uint16_t>(n))];
    }
    const uint32_t talents = GetJockeyFrontTalent(j) + GetJockeyStalkTalent(j) + GetJockeyDeepCloseTalent(j);
    return talents < 4 ? kMessageNewStableJockey : kMessageNewStableJockeyOfTalent;
}

int32_t YearEndJockeyTalk(uint32_t j) {
    SetMsgJockey(static_cast<uint16_t>(j), 0);
    GetDialogue().Say(JockeySpeaker(j), ChooseYearEndJockeyText(j));
    return 6;
}

// Runs the whole year end in a fixed order: ranks, open stables, retirements and newcomers,
// freelance moves, the list, then ageing. Later steps read what earlier ones leave in the file's
// tables.
void UpdateJockeysYearly() {
    const uint32_t year = GetYearMod10000();
    g_RetireFirst = JockeyRetireBlock(year);
    g_NewcomerFirst = JockeyNewcomerBlock(year);
    std::fill(std::begin(g_Rank), std::end(g_Rank), 0u);
    RankJockeysByPlacings();

    std::fill(std::begin(g_StableMark), std::end(g_StableMark), uint8_t{0});
    // Taken before anyone retires or turns freelance, so a stable freed in this run is not offered
    // to this year's newcomers.
    g_TrainerCount = FindTrainers(kFindDetailedHome, MarkTrainerStableJockey, g_YearEndTrainers);
    uint32_t keys[kTrainerCount];
    for (uint32_t i = 0; i < g_TrainerCount; ++i) keys[i] = GetTrainerRankHistory(g_YearEndTrainers[i], 0);
    SortIdsByKey(keys, g_YearEndTrainers, g_TrainerCount, false, true);
    // Counts the trainers ranked 49 or better at the front of the sorted list. If no one ranks
    // worse the group stays 0, and newcomers go straight to the search of the whole list.
    g_LeadingGroup = 0;
    for (uint32_t i = 0; i < g_TrainerCount; ++i) {
        if (keys[i] > kLeadingRankLimit) {
            g_LeadingGroup = i;
            break;
        }
    }

    static uint16_t candidates[kJockeyCount + 1];
    const uint32_t n = FindJockeys(kMainJockeysAll, HandleYearEndJockey, candidates);
    uint16_t list[kFreelanceMost + 2 * kBlockSize + 1];
    const uint32_t f = ChooseFreelanceJockeys(n, candidates, list);
    // Ends the list after the freelancers; when the list is shown, the block ids are written from
    // this same entry on.
    list[f] = static_cast<uint16_t>(kJockeysYearEndNoJockey);

    if (!IsAutoAdvanceOn()) {
        FindJockeys(kMainJockeysAll, IsYearEndJockeyBlockId, list + f);
        SetActivityMode(7);
        GetDialogue().Say(CurrentSecretarySpeaker(), kMessageJockeyList);
        // Each jockey's information window has his word as its command.
        BrowseJockeyList(list, YearEndJockeyTalk);
    }
    // Comes last because it clears the year's placings and changes history, skills and affinity,
    // which the ranking, the scores and the jockeys' words still need.
    FindJockeys(0, AgeJockeyYearly, nullptr);
}
