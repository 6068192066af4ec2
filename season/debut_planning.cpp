// Debut planning of the two-year-olds: quotas per stable location, the newcomer races of the
// planned weeks and the race each horse sent into training is planned into.
#include "season/debut_planning.h"

#include <algorithm>

#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_text.h"
#include "season/main_screen_view.h"
#include "season/race_choice.h"

namespace {

constexpr uint32_t kDebutMonths = 10;
constexpr uint32_t kRaceIndexLimit = 2467;
constexpr uint32_t kReportMessage = 13015;
constexpr uint32_t kBrowsePlanned = 91;

// Start weeks of the planned weeks by month end (February first) and meeting type 0, 1, 2.
constexpr int32_t kDebutStartWeeks[kDebutMonths][3] = {
    {-1, -1, 23}, {28, 28, 27}, {32, 32, 31}, {36, 36, 35}, {40, 40, 39},
    {44, 44, 43}, {48, 48, 47}, {0, 0, -1},   {4, 4, 4},    {8, 8, -1},
};

uint32_t IsEarlyNewcomerRace(uint32_t code32) {
    const uint16_t code = static_cast<uint16_t>(code32);
    const uint32_t race = GetRaceIndexFromCode(code);
    if (race >= kRaceIndexLimit || GetRaceGrade(race) != 0) return 0;
    return GetScheduleWeekIndex(GetCodeType(code), GetCodePeriod(code), GetCodeWeek(code)) < 2 ? 1 : 0;
}

struct Candidate {
    uint32_t key;
    uint16_t horse;
    uint8_t location;   // 0, or 1 for every other stable location
};

// Bit 31 for the first stable location, bit 30 for the others, then the horse's own order.
uint32_t CandidateKey(uint32_t horse, bool light) {
    const uint32_t location = GetHorseStableLocation(horse) == 0 ? 0x80000000u : 0x40000000u;
    return location + (light ? 4 - std::min<uint32_t>(GetHorseGrowthType(horse), 4) : GetHorseStrength(horse));
}

bool IsDebutAge(uint32_t horse) { return !IsRacehorseSlotFree(horse) && GetHorseAge(horse) == 2; }

// The group's two-year-olds still outside a stable, best key first (a stable sort keeps the id
// order among equal keys). Counts the group by location into `counts` when given.
std::vector<Candidate> ListCandidates(uint32_t first, uint32_t end, bool light, uint32_t* counts) {
    std::vector<Candidate> list;
    for (uint32_t horse = first; horse < end; ++horse) {
        if (!IsDebutAge(horse)) continue;
        const uint8_t location = GetHorseStableLocation(horse) == 0 ? 0 : 1;
        if (counts != nullptr) ++counts[location];
        if (!IsHorseBeforeStable(horse)) continue;
        list.push_back({CandidateKey(horse, light), static_cast<uint16_t>(horse), location});
    }
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) { return a.key > b.key; });
    return list;
}

void PlanOne(const Candidate& c, bool light, const DebutRaceList& races, std::vector<uint16_t>& report) {
    if (light) {
        PlanDebutRaceLight(c.horse, c.location, races);
    } else {
        PlanDebutRaceHome(c.horse, c.location, races, report);
    }
}

// Takes candidates in key order while their location's quota lasts, then plans them in a shuffled
// order so that the best horses do not always get the first pick of the races.
void PlanDebutsByQuota(const std::vector<Candidate>& candidates, uint32_t quota0, uint32_t quota1, bool light,
                       const DebutRaceList& races, std::vector<uint16_t>& report) {
    std::vector<uint32_t> taken;
    for (size_t i = 0; i < candidates.size() && (quota0 > 0 || quota1 > 0); ++i) {
        uint32_t& quota = candidates[i].location == 0 ? quota0 : quota1;
        if (quota == 0) continue;
        --quota;
        taken.push_back(static_cast<uint32_t>(i));
    }
    const uint32_t n = static_cast<uint32_t>(taken.size());
    ShuffleUint32(taken.data(), n, n);
    for (uint32_t i : taken) PlanOne(candidates[i], light, races, report);
}

void PlanGroup(uint32_t month, uint32_t first, uint32_t end, bool light, const DebutRaceList& races,
               std::vector<uint16_t>& report) {
    uint32_t counts[2] = {};
    const std::vector<Candidate> candidates = ListCandidates(first, end, light, counts);
    const uint32_t local = races.year[2] / 2;
    const uint32_t quota0 = ComputeDebutQuota(races.planned[0], races.planned[2], counts[0], races.year[0] + local);
    const uint32_t quota1 = ComputeDebutQuota(races.planned[1], races.planned[2], counts[1], races.year[1] + local);
    PlanDebutsByQuota(candidates, quota0, quota1, light, races, report);
    if (month + 1 == kDebutMonths) {
        // The last month end plans every horse still outside a stable.
        for (const Candidate& c : ListCandidates(first, end, light, nullptr)) PlanOne(c, light, races, report);
    }
}

// Picks a listed race for the horse: the best score among the races with room, else the emptiest
// open race; equal values replace the pick at even odds. 0xFFFF when no race is open to it.
uint16_t ChooseDebutRace(uint32_t horse, uint32_t region, const DebutRaceList& list, bool light) {
    uint16_t best = kRaceCodeNone;
    int32_t bestScore = -1;
    for (uint16_t code : list.codes) {
        if (!IsDebutRaceOpen(horse, code, region)) continue;
        const int32_t score = ScoreDebutRace(horse, code, region, light);
        if (score < 0) continue;
        if (score > bestScore || (score == bestScore && ChancePercent(50))) {
            best = code;
            bestScore = score;
        }
    }
    if (best != kRaceCodeNone) return best;
    uint32_t fewest = 0;
    for (uint16_t code : list.codes) {
        if (!IsDebutRaceOpen(horse, code, region)) continue;
        const uint32_t planned = GetPlannedRunnerCount(code);
        if (best == kRaceCodeNone || planned < fewest || (planned == fewest && ChancePercent(50))) {
            best = code;
            fewest = planned;
        }
    }
    return best;
}

}  // namespace

int32_t GetDebutStartWeek(uint32_t month, uint32_t type) {
    if (month >= kDebutMonths || type > 2) return -1;
    return kDebutStartWeeks[month][type];
}

DebutRaceList BuildDebutRaceList(uint32_t month) {
    DebutRaceList list;
    for (uint32_t type = 0; type < 3; ++type) {
        list.year[type] = FindRaceSlots(1u << (30 - type), IsEarlyNewcomerRace, nullptr);
    }
    for (uint32_t type = 0; type < 3; ++type) {
        const int32_t start = GetDebutStartWeek(month, type);
        if (start < 0) continue;
        for (uint32_t w = static_cast<uint32_t>(start); w <= static_cast<uint32_t>(start) + 1; ++w) {
            const uint32_t period = w / 4;
            const uint32_t week = w % 4;
            if (!HasScheduledRaces(type, period, week)) continue;
            for (uint32_t day = 0; day < 2; ++day) {
                for (uint32_t number = 1; number <= 5; ++number) {
                    const uint32_t race = GetScheduledRace(type, period, week, day, number);
                    if (race >= kRaceIndexLimit || GetRaceGrade(race) != 0) continue;
                    list.codes.push_back(MakeRaceCode(period, week, day, type, number, 2));
                    ++list.planned[type];
                }
            }
        }
    }
    return list;
}

uint32_t ComputeDebutQuota(uint32_t n, uint32_t nLocal, uint32_t horses, uint32_t e) {
    // A year without newcomer races of these types gives no share at all; the last month end
    // still plans everyone.
    const uint32_t x = MulDivOrZero(n * 10, horses, e) + MulDivOrZero(nLocal * 10, horses, e) / 2;
    return x / 10 + (x % 10 > 4 ? 1 : 0);
}

bool IsDebutRaceOpen(uint32_t horse, uint16_t code, uint32_t region) {
    const uint32_t type = GetCodeType(code);
    if (type != 2 && type != region) return false;
    const uint32_t race = GetRaceIndexFromCode(code);
    if (!IsRaceSexAllowed(race, GetHorseSex(horse))) return false;
    return !IsForeignBredHorse(horse) || IsRaceMixed(race);
}

int32_t ScoreDebutRace(uint32_t horse, uint16_t code, uint32_t region, bool light) {
    const uint32_t planned = GetPlannedRunnerCount(code);
    if (planned >= (light ? 8u : 5u)) return -1;
    const uint32_t race = GetRaceIndexFromCode(code);
    uint32_t low = 0;
    uint32_t high = 0;
    uint32_t preferred = 0;
    GetHorseDistanceWindow(horse, &low, &high, &preferred);
    int32_t score = IsRaceDistanceWithin(low, high, race) ? 2 : 0;
    const uint32_t surface = GetHorseSurface(horse);
    const bool turf = IsTurfRace(race) != 0;
    if (surface == 1) {
        score += turf ? 3 : 2;
    } else if ((surface == 0) == turf) {
        score += 4;
    }
    if (GetCodeType(code) == region) score += 3;
    if (light) {
        score += planned < 5 ? 15 : planned == 5 ? 10 : 0;
    } else {
        score += 2 * static_cast<int32_t>(4 - std::min<uint32_t>(planned, 4));
    }
    if (GetHorseSex(horse) == 1 && GetRaceSexCondition(race) == 2) score += 3;
    return score;
}

void PlanDebutRaceHome(uint32_t horse, uint32_t region, const DebutRaceList& list, std::vector<uint16_t>& report) {
    const uint16_t code = ChooseDebutRace(horse, region, list, false);
    if (code == kRaceCodeNone) return;
    SetHorsePlace(horse, 0);
    SetHorseInTraining(horse, 1);
    SetHorseRestWeeks(horse, 0);
    SetHorseRestReason(horse, 0);
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot != kExtraSlotNone) {
        InsertPlannedRace(slot, code);
        report.push_back(static_cast<uint16_t>(horse));
    } else {
        SetHorseNextRace(horse, code, 0);
    }
}

void PlanDebutRaceLight(uint32_t horse, uint32_t region, const DebutRaceList& list) {
    const uint16_t code = ChooseDebutRace(horse, region, list, true);
    if (code != kRaceCodeNone) SetHorseNextRace(horse, code, 0);
}

std::vector<uint16_t> PlanDebutRaces(uint32_t month) {
    std::vector<uint16_t> report;
    if (month >= kDebutMonths) return report;
    const DebutRaceList races = BuildDebutRaceList(month);
    PlanGroup(month, 0, kRacehorseOverseasFirst, false, races, report);
    PlanGroup(month, kRacehorseLightFirst, kRacehorseOverseasLightFirst, true, races, report);
    if (!report.empty() && !IsAutoAdvanceOn()) {
        GetDialogue().Say(CurrentSecretarySpeaker(), kReportMessage);
        std::vector<uint16_t> ids = report;
        ids.push_back(static_cast<uint16_t>(kRacehorseNone));
        g_MainScreenView.browseRacehorses(static_cast<uint32_t>(report.size()), ids.data(), kBrowsePlanned);
    }
    return report;
}
