// Writing a player's horse's race plan: the plan's spacing rules (a race too close to its
// neighbours pushes them out) and the jockey picked for the next race whenever it changes. The
// picking reads the jockey list, so these sit above the slots' own accessors.
#include "database/rules/race_plan.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slot_fields.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/table_hooks.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

using extra_slot_fields::IsSlot;
using extra_slot_fields::kPlannedJockeyNone;
using extra_slot_fields::PlanField;


// A race code in a horse's plan carries the age the horse will have on the day: one more when the
// week lies before today, since the race then falls in the next season.
uint16_t AgeCodeForHorse(uint32_t horse, uint16_t code) {
    if (IsRaceCodeSet(code)) {
        const bool nextSeason =
            IsBeforeToday(static_cast<int32_t>(GetCodePeriod(code)), static_cast<int32_t>(GetCodeWeek(code))) != 0;
        SetCodeAge(&code, GetHorseAge(horse) + (nextSeason ? 1 : 0));
    }
    return code;
}

// The region group of the racecourse where a code is run.
uint32_t CodeGroup(uint16_t code) { return RacecourseKindGroup(GetRacecourseKind(GetRaceCodeRacecourse(code))); }

// The plan's entries 0-8 as a work list ending with 0xFFFF (entry 9 is not kept).
void CopyPlanToWorkList(uint32_t slot, uint16_t* list) {
    for (uint32_t i = 0; i + 1 < kHorsePlanEntries; ++i) list[i] = static_cast<uint16_t>(GetPlannedRace(slot, i));
    list[kHorsePlanEntries - 1] = kRaceCodeNone;
}

// Entries 1 … take the work list from `from` up to its first empty entry; the rest become empty.
void FillPlanFromWorkList(uint32_t slot, const uint16_t* list, uint32_t from) {
    uint32_t entry = 1;
    for (uint32_t i = from; i < kHorsePlanEntries && list[i] != kRaceCodeNone && entry < kHorsePlanEntries; ++i) {
        SetPlannedRace(slot, entry++, list[i]);
    }
    for (; entry < kHorsePlanEntries; ++entry) SetPlannedRace(slot, entry, kRaceCodeNone);
}

void SetNextRace(uint32_t slot, uint16_t code) {
    SetHorseNextRace(GetExtraSlotHorse(slot), code, 0);
    UpdatePlannedJockey(slot);
}

// ---- Jockey choice ----

// The jockey who rode the horse's last race and whether the horse ran at least to its betting:
// 400 when the last race has no stored result.
uint32_t LastRaceJockey(uint32_t horse, bool* ranToForm) {
    *ranToForm = false;
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (!IsRaceCodeRacingAge(last)) return kPlannedJockeyNone;
    const uint32_t age = GetHorseAge(horse);
    const uint32_t codeAge = GetCodeAge(last);
    if (codeAge > age || age - codeAge >= kResultSeasons) return kPlannedJockeyNone;
    const uint32_t yearsAgo = age - codeAge;
    const uint32_t place = FindResultRunner(last, horse, yearsAgo);
    if (place >= kResultPlaces) return kPlannedJockeyNone;
    *ranToForm = place <= GetResultPopularity(last, place, yearsAgo);
    return GetResultJockey(last, place, yearsAgo);
}

// Whether the last rider stays on: always after a run to form, else four times in five.
bool KeepsLastRider(bool ranToForm) { return ranToForm || ChancePercent(80) != 0; }

// Context of the jockey scoring callback (one query at a time, on the main thread).
uint32_t g_ScoreTrainer = 222;
uint32_t g_ScorePeriod = 0;
uint32_t g_ScoreWeek = 0;

uint32_t ScoreJockeyForRace(uint32_t jockey) {
    const bool visitor = IsJockeyVisiting(jockey) && IsJockeyVisitWeek(jockey, g_ScorePeriod, g_ScoreWeek);
    const bool trainers = GetTrainerJockeyB(g_ScoreTrainer, 0) == jockey || GetTrainerJockeyB(g_ScoreTrainer, 1) == jockey;
    if (!visitor && !trainers) return 0;
    return GetJockeyFrontSkillGrade(jockey) + GetJockeyStalkSkillGrade(jockey) + GetJockeyDeepCloseSkillGrade(jockey);
}

uint32_t ChooseHomeJockey(uint32_t horse, uint16_t code) {
    const uint32_t regular = GetHorseJockey(horse);
    if (regular < kPlannedJockeyNone) return regular;
    bool ranToForm = false;
    const uint32_t last = LastRaceJockey(horse, &ranToForm);
    if (last < kPlannedJockeyNone && !IsJockeyInactive(last) &&
        (IsJockeyRatedId(last) || (IsJockeyVisiting(last) && IsJockeyVisitWeekOfRace(last, code))) &&
        KeepsLastRider(ranToForm)) {
        return last;
    }
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t first = RandomBelow(2);
    for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t jockey = GetTrainerJockeyB(trainer, first ^ k);
        if (jockey < kPlannedJockeyNone && GetJockeyAffinity(jockey) > 0) return jockey;
    }
    g_ScoreTrainer = trainer;
    g_ScorePeriod = GetCodePeriod(code);
    g_ScoreWeek = GetCodeWeek(code);
    FindJockeys(0xC0100001u, ScoreJockeyForRace, nullptr);
    return g_BestJockey;
}

bool IsTaken(const std::vector<uint16_t>& taken, uint32_t jockey) {
    for (uint16_t j : taken) {
        if (j == jockey) return true;
    }
    return false;
}

uint32_t ChooseOverseasJockey(uint32_t slot, uint32_t horse, uint16_t code) {
    // The jockeys already booked for the player's other horses at the same overseas meeting.
    std::vector<uint16_t> taken;
    uint16_t horses[kExtraSlotCount + 1];
    const uint32_t n = FindPlayerHorsesNoFilter(0, horses);
    for (uint32_t i = 0; i < n; ++i) {
        if (horses[i] == horse) continue;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horses[i]));
        if (!IsRaceCodeValid(next) || !IsOverseasRaceCode(next)) continue;
        if (GetCodePeriod(next) != GetCodePeriod(code) || GetCodeWeek(next) != GetCodeWeek(code) ||
            GetCodeRegion(next) != GetCodeRegion(code) || GetCodeRaceNumber(next) == GetCodeRaceNumber(code)) {
            continue;
        }
        const uint32_t other = FindExtraSlotOfHorse(horses[i]);
        if (other != slot) taken.push_back(static_cast<uint16_t>(GetPlannedJockey(other)));
    }
    const uint32_t regular = GetHorseJockey(horse);
    if (regular < kPlannedJockeyNone && !IsTaken(taken, regular)) return regular;
    bool ranToForm = false;
    const uint32_t last = LastRaceJockey(horse, &ranToForm);
    if (last < kPlannedJockeyNone && !IsJockeyInactive(last) && IsJockeyRatedId(last) && !IsTaken(taken, last) &&
        KeepsLastRider(ranToForm)) {
        return last;
    }
    // The home jockeys by their latest ranking, the best placed first.
    std::vector<uint16_t> ids(kPlannedJockeyNone + 1);
    const uint32_t count = FindJockeysNoFilter(kFindDetailedHome, ids.data());
    std::vector<uint32_t> ranks(count);
    for (uint32_t i = 0; i < count; ++i) ranks[i] = GetJockeyRankHistory(ids[i], 0);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(ranks.data(), ids.data(), nullptr, static_cast<int32_t>(count), 1,
                                                  CompareKeys, 0);
    for (uint32_t i = 0; i < count; ++i) {
        if (!IsJockeyInactive(ids[i]) && !IsTaken(taken, ids[i])) return ids[i];
    }
    // Nobody free: no jockey rather than one who is booked or no longer riding.
    return kPlannedJockeyNone;
}
}  // namespace

uint32_t AllocHorseExtraSlot(uint32_t id) {
    const uint32_t had = FindExtraSlotOfHorse(id);
    const uint32_t slot = ClaimHorseExtraSlot(id);
    // Only a slot given to the horse just now needs its jockey; a slot it had keeps its own.
    if (slot != kExtraSlotNone && slot != had) UpdatePlannedJockey(slot);
    return slot;
}

void SetPlannedRace(uint32_t slot, uint32_t entry, uint32_t code) {
    if (!IsSlot(slot) || entry >= kHorsePlanEntries) return;
    const uint16_t c = static_cast<uint16_t>(code);
    if (entry == 0) {
        SetNextRace(slot, c);
        return;
    }
    g_HorseExtraSlots.Set(slot, PlanField(entry), AgeCodeForHorse(GetExtraSlotHorse(slot), c));
}
uint32_t RemovePlannedRace(uint32_t slot, uint32_t entry) {
    if (!IsSlot(slot) || entry >= kHorsePlanEntries) return 0;
    if (GetPlannedRace(slot, entry) == kRaceCodeNone) return 0;
    for (uint32_t k = entry; k + 1 < kHorsePlanEntries; ++k) SetPlannedRace(slot, k, GetPlannedRace(slot, k + 1));
    SetPlannedRace(slot, kHorsePlanEntries - 1, kRaceCodeNone);
    return 1;
}

uint32_t RemovePlannedRest(uint32_t slot, uint32_t entry) {
    const uint16_t removed = static_cast<uint16_t>(GetPlannedRace(slot, entry));
    if (!RemovePlannedRace(slot, entry)) return 0;
    // The rest that followed a race belonged to it.
    if (IsRaceCodeSet(removed) && IsRaceCodeSpecial(static_cast<uint16_t>(GetPlannedRace(slot, entry)))) {
        RemovePlannedRace(slot, entry);
        return 1;
    }
    return 0;
}

void InsertPlannedRace(uint32_t slot, uint32_t code) {
    uint16_t c = static_cast<uint16_t>(code);
    if (!IsSlot(slot) || !IsRaceCodeValid(c)) return;
    const uint32_t g = CodeGroup(c);
    c = AgeCodeForHorse(GetExtraSlotHorse(slot), c);
    const int32_t t = static_cast<int32_t>(GetCodeTimeIndex(c));
    int32_t prev = 0;
    bool inserted = false;
    bool removing = false;
    uint32_t i = 0;
    // An entry too close to its neighbour goes, and so does every entry after it up to the next race.
    auto dropOrKeep = [&](bool tooClose) {
        if (tooClose) removing = true;
        if (removing) {
            RemovePlannedRace(slot, i);
        } else {
            ++i;
        }
    };
    // Every pass either moves on or removes an entry, so the walk ends within twenty steps.
    for (uint32_t guard = 0; i < kHorsePlanEntries && guard < 4 * kHorsePlanEntries; ++guard) {
        const uint16_t e = static_cast<uint16_t>(GetPlannedRace(slot, i));
        if (e == kRaceCodeNone) {
            if (!inserted) SetPlannedRace(slot, i, c);
            return;
        }
        int32_t span = 0;
        int32_t gap = 0;
        if (IsRaceCodeSpecial(e)) {
            if (i == 0) {
                // A rest before the next race is moot once a new race comes in front of it.
                RemovePlannedRace(slot, 0);
                continue;
            }
            span = static_cast<int32_t>(GetRestWeeks(e));
            gap = g != 0 ? 5 : 1;
        } else {
            prev = static_cast<int32_t>(GetCodeTimeIndex(e));
            removing = false;
            const uint32_t eg = CodeGroup(e);
            gap = eg == g ? 1 : (eg != 0 ? 2 : 4);
        }
        if (prev <= t) {
            dropOrKeep(prev + span > t - gap);
        } else if (span != 0) {
            dropOrKeep(false);
        } else if (!inserted) {
            for (uint32_t k = kHorsePlanEntries - 1; k > i; --k) SetPlannedRace(slot, k, GetPlannedRace(slot, k - 1));
            SetPlannedRace(slot, i, c);
            inserted = true;
            ++i;
        } else {
            dropOrKeep(prev < t + gap);
        }
    }
}

void DropPlannedRacesBefore(uint32_t slot, uint32_t weeks) {
    if (!IsSlot(slot)) return;
    uint16_t list[kHorsePlanEntries];
    CopyPlanToWorkList(slot, list);
    uint32_t d = 0;
    uint32_t found = kHorsePlanEntries;
    for (uint32_t i = 0; i < kHorsePlanEntries && list[i] != kRaceCodeNone; ++i) {
        if (IsRaceCodeSet(list[i])) d = GetWeeksUntilCode(list[i]);
        if (d >= weeks) {
            found = i;
            break;
        }
    }
    if (found == kHorsePlanEntries) {
        ClearRacePlan(slot);
        SetNextRace(slot, kRaceCodeNone);
        return;
    }
    SetNextRace(slot, list[found]);
    FillPlanFromWorkList(slot, list, found + 1);
}

void KeepPlannedRacesAfter(uint32_t slot, uint32_t weeks) {
    if (!IsSlot(slot)) return;
    uint16_t list[kHorsePlanEntries];
    CopyPlanToWorkList(slot, list);
    int32_t d = 0;
    uint32_t stop = 0;
    while (stop < kHorsePlanEntries && list[stop] != kRaceCodeNone) {
        if (IsRaceCodeSet(list[stop])) {
            // A trip abroad needs three weeks of it.
            d = static_cast<int32_t>(GetWeeksUntilCode(list[stop])) - (IsOverseasRaceCode(list[stop]) ? 3 : 0);
        }
        if (d > static_cast<int32_t>(weeks)) break;
        ++stop;
    }
    SetNextRace(slot, MakeRestCode(weeks));
    FillPlanFromWorkList(slot, list, stop);
}

void AdvanceRacePlan(uint32_t slot, uint32_t choice) {
    if (!IsSlot(slot)) return;
    const uint16_t following = static_cast<uint16_t>(GetPlannedRace(slot, 1));
    if (following != kRaceCodeNone) {
        SetNextRace(slot, following);
        for (uint32_t k = 1; k + 1 < kHorsePlanEntries; ++k) SetPlannedRace(slot, k, GetPlannedRace(slot, k + 1));
        SetPlannedRace(slot, kHorsePlanEntries - 1, kRaceCodeNone);
        return;
    }
    const uint32_t horse = GetExtraSlotHorse(slot);
    if (!IsHorseBeforeStable(horse)) {
        g_TableHooks.planNextRace(horse, choice, 0);
        UpdatePlannedJockey(slot);
    }
}

void UpdatePlannedJockey(uint32_t slot) {
    if (!IsSlot(slot)) return;
    SetPlannedJockey(slot, ChooseRaceJockey(slot, GetHorseNextRace(GetExtraSlotHorse(slot))));
}

uint32_t ChooseRaceJockey(uint32_t slot, uint32_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    if (!IsSlot(slot) || !IsRaceCodeValid(c)) return kPlannedJockeyNone;
    const uint32_t horse = GetExtraSlotHorse(slot);
    if (IsOverseasRaceCode(c)) return ChooseOverseasJockey(slot, horse, c);
    return ChooseHomeJockey(horse, c);
}
