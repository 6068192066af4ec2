// The owner-versus season between the options and the final screens.
#include "versus/versus_season.h"

#include <vector>

#include "breeding/foal_generation.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "season/race_choice.h"
#include "season/weekly_going.h"
#include "season/weekly_housekeeping.h"
#include "versus/versus_common.h"
#include "versus/versus_entries.h"
#include "versus/versus_fields.h"
#include "versus/selection_panel.h"
#include "versus/versus_race_week.h"
#include "versus/versus_selections.h"
#include "versus/versus_stables.h"

namespace {

// Drives the versus year through the shared game tables, from mating to the running of races.
// StartVersusBreeding lets participants choose mares and matings, generates foals and advances the
// participants' own foals to age 1; PromoteVersusYearlings later turns such yearlings into
// racehorses and plans their debuts. Each week AdvanceVersusWeek prepares the entries and cancels
// races with too few runners, and RunVersusRaceWeek then runs the scheduled races that still have
// an entry list. The steps hand over through ages, owners, race plans and entry slots, so their
// order matters.
constexpr uint32_t kHomeAreas = 0x80000000u;   // the broodmare query's group of areas 0-6
constexpr uint32_t kCandidateMares = 200;
constexpr uint32_t kYoungHorseStock = 700;
constexpr uint32_t kMessageStablesShown = 60089;
constexpr uint32_t kMessageStablesLook = 60090;

uint32_t IsVersusCandidateMare(uint32_t mare) {
    return GetBroodmareAge(mare) <= 15 && GetBroodmareValue(mare) > 2999 ? 1 : 0;
}

// Largest first, stable.
void SortLargestFirst(std::vector<int32_t>& keys, std::vector<uint16_t>& ids) {
    // Keys and ids are rearranged together, so both must have the same length; only the length of
    // ids is passed.
    MergeSortArrays<int32_t, uint16_t, uint32_t>(keys.data(), ids.data(), nullptr, static_cast<int32_t>(ids.size()), 0,
                                                 CompareKeys, 0);
}

// The range test comes first because a horse without a ranch may carry a number outside the ranch
// table.
bool IsKeptAtHome(uint32_t ranch) { return ranch < kRanchCount && GetRanchArea(ranch) <= 6; }

void DeleteYoungHorse(uint32_t y) {
    // The ability id is read from the young horse's row, so its entry must be released before that
    // row is cleared.
    ClearAbilityEntry(GetYoungHorseAbilityId(y));
    ClearYoungHorse(y);
}

// A horse whose race of this week will not be run: a participant's horse plans anew, any other
// horse is simply freed of its plan.
void DropWeekPlan(uint32_t horse) {
    if (IsVersusOwnedHorse(horse)) {
        PlanNextRace(horse, 0, 0);
    } else {
        ClearHorseNextRace(horse);
    }
}

// Without the week's work tables nothing is entered: every plan of this week is dropped, as for a
// cancelled race.
void DropAllWeekPlans() {
    for (uint32_t horse = 0; horse < kRacehorseCount; ++horse) {
        if (IsRacehorseSlotFree(horse)) continue;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
        // The code is tested for validity before it is asked about its week; horses without a plan
        // for this week are left alone.
        if (IsRaceCodeValid(next) && IsRaceCodeThisWeek(next)) DropWeekPlan(horse);
    }
}

}  // namespace

// A race needs at least five runners: with four, each loses its plan for the week, and the race's
// runner count, entry slot and result are reset. The runners are copied into a local list first,
// so clearing the slot cannot lose them.
void CancelThinVersusRaces() {
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        const uint16_t code = GetEntrySlotCode(slot);
        if (!IsRaceCodeValid(code) || GetRaceIndexFromCode(code) >= kRaceCount) continue;
        uint16_t horses[kEntryPlaces + 1];
        const uint32_t runners = GetEntryList(slot, horses, nullptr);
        if (runners >= 5) continue;
        for (uint32_t i = 0; i < runners; ++i) DropWeekPlan(horses[i]);
        SetPlannedRunnerCount(code, 0);
        ClearEntrySlot(slot);
        ClearResult(code, 0);
    }
}

void StartVersusBreeding() {
    uint16_t participants[kVersusParticipants];
    const uint32_t count = VersusParticipantsOfShare(0, participants);
    // The buffer is made large enough for the whole broodmare table, then cut to the number found.
    std::vector<uint16_t> mares(kBroodmareNone + 1);
    mares.resize(FindBroodmares(kHomeAreas, IsVersusCandidateMare, mares.data()));
    // Shuffling before the cut makes the 200 candidates a random choice; sorting first would
    // always keep the most valuable. Because the sort is stable, mares of equal value stay in
    // random order.
    ShuffleUint16(mares.data(), static_cast<uint32_t>(mares.size()), static_cast<uint32_t>(mares.size()));
    if (mares.size() > kCandidateMares) mares.resize(kCandidateMares);
    std::vector<int32_t> keys;
    for (uint16_t m : mares) keys.push_back(static_cast<int32_t>(GetBroodmareValue(m)));
    SortLargestFirst(keys, mares);
    // If no mare was selected, the rest is skipped too: no matings, no foals and no culling this
    // year.
    if (versus_selection::SelectBroodmares(participants, count, mares.data(), static_cast<uint32_t>(mares.size())) == 0) return;

    ShuffleUint16(participants, count, count);
    std::vector<uint16_t> stallions;
    keys.clear();
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s) || IsStallionRetired(s)) continue;
        stallions.push_back(static_cast<uint16_t>(s));
        keys.push_back(static_cast<int32_t>(GetStallionStudFee(s)));
    }
    SortLargestFirst(keys, stallions);
    SelectMatings(participants, count, stallions.data(), static_cast<uint32_t>(stallions.size()));

    ClearSireLineShares();
    GenerateFoals();
    RefreshSireLineShares();
    // Culling must come before the ageing below. While the new foals are still age 0 they are only
    // counted; at age 1 they would be taken for last year's yearlings and could be deleted.
    CullVersusYearlings();
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 0 || !IsVersusOwnerId(GetYoungHorseOwner(y))) continue;
        if (IsKeptAtHome(GetYoungHorseKeptRanch(y))) SetYoungHorseAge(y, 1);
    }
}

// Yearlings from marked dams are always removed. If the foals and remaining yearlings at home
// still exceed 700, random yearlings go: 650 foals and 120 yearlings remove 70. The result counts
// only these random removals.
uint32_t CullVersusYearlings() {
    uint32_t foals = 0;
    std::vector<uint16_t> kept;
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (IsYoungHorseSlotFree(y) || !IsKeptAtHome(GetYoungHorseKeptRanch(y))) continue;
        const uint32_t age = GetYoungHorseAge(y);
        if (age == 0) ++foals;
        if (age != 1) continue;
        if (IsVersusDamMarked(GetYoungHorseDam(y)))
            DeleteYoungHorse(y);
        else
            kept.push_back(static_cast<uint16_t>(y));
    }
    const uint32_t n = static_cast<uint32_t>(kept.size());
    if (foals + n <= kYoungHorseStock) return 0;
    ShuffleUint16(kept.data(), n, n);
    // Foals are never deleted, so the number is limited to the yearlings present: 720 foals and 30
    // yearlings remove 30, not 50.
    const uint32_t remove = MinUint(foals + n - kYoungHorseStock, n);
    for (uint32_t i = 0; i < remove; ++i) DeleteYoungHorse(kept[i]);
    return remove;
}

void RunVersusYoungHorseSelections() {
    // Share 0 is not run here; StartVersusBreeding uses it for the choice of mares.
    for (uint32_t share = 1; share <= 3; ++share) RunYoungHorseSelection(share);
}

// The yearlings are collected before anything is deleted, because TrimVersusRacehorses needs their
// number. Two-year-olds from marked dams are cleared outright, and only the others are handed over
// for trimming. This has to happen before the conversion adds new racehorses.
void ConvertVersusYearlings() {
    std::vector<uint16_t> yearlings;
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 1 || !IsVersusOwnerId(GetYoungHorseOwner(y))) continue;
        const uint32_t ranch = GetYoungHorseKeptRanch(y);
        if (ranch < kRanchCount && GetRanchArea(ranch) <= 6) yearlings.push_back(static_cast<uint16_t>(y));
    }
    std::vector<uint16_t> kept;
    for (uint32_t horse = 0; horse < kRacehorseOverseasFirst; ++horse) {
        if (IsRacehorseSlotFree(horse) || GetHorseAge(horse) != 2) continue;
        if (IsVersusDamMarked(GetHorseDam(horse))) {
            ClearAbilityEntry(GetHorseAbilityId(horse));
            ClearRacehorse(horse);
        } else {
            kept.push_back(static_cast<uint16_t>(horse));
        }
    }
    TrimVersusRacehorses(kept.data(), static_cast<uint32_t>(kept.size()), static_cast<uint32_t>(yearlings.size()));
    // The name usage data is built once for the whole batch and must stay available until the last
    // yearling is converted.
    BuildNameUsage(0);
    for (uint16_t y : yearlings) ConvertYearlingToRacehorse(y);
    FreeNameUsage();
}

void PromoteVersusYearlings() {
    // Conversion comes first so that the new racehorses exist when trainers are assigned and when
    // the two-year-olds are gathered for their debuts.
    ConvertVersusYearlings();
    for (uint32_t owner = 0; owner < 58; ++owner) {
        if (IsVersusOwnerId(owner) && GetOwnerAffiliation(owner) <= 1) AssignVersusTrainers(owner);
    }
    std::vector<uint16_t> debutants;
    for (uint32_t horse = 0; horse < kRacehorseOverseasFirst; ++horse) {
        if (!IsRacehorseSlotFree(horse) && GetHorseAge(horse) == 2 && IsVersusOwnedHorse(horse)) {
            debutants.push_back(static_cast<uint16_t>(horse));
        }
    }
    PlanVersusDebuts(debutants.data(), static_cast<uint32_t>(debutants.size()));
}

// Lists each participant's two-year-olds, highest price code first. The panel index follows the
// order of participants, so list and quota must use the same i.
void ShowVersusStables() {
    SelectionPanel panel(SelectionKind::Stables);
    uint16_t participants[kVersusParticipants];
    uint32_t count = 0;
    for (uint32_t owner = 0; owner < 58 && count < kVersusParticipants; ++owner) {
        if (IsVersusOwnerId(owner) && GetOwnerAffiliation(owner) <= 1) participants[count++] = static_cast<uint16_t>(owner);
    }
    panel.Open(participants, count);
    for (uint32_t i = 0; i < count; ++i) {
        std::vector<uint16_t> horses;
        std::vector<int32_t> keys;
        for (uint32_t h = 0; h < kRacehorseOverseasFirst; ++h) {
            if (IsRacehorseSlotFree(h) || GetHorseOwner(h) != participants[i] || GetHorseAge(h) != 2) continue;
            horses.push_back(static_cast<uint16_t>(h));
            keys.push_back(static_cast<int32_t>(GetHorsePriceCode(h)));
        }
        SortLargestFirst(keys, horses);
        panel.SetList(i, horses.data(), static_cast<uint32_t>(horses.size()));
        // The quota equals the list length, as the panel only shows horses already owned.
        panel.SetQuota(i, static_cast<uint32_t>(horses.size()));
    }
    panel.SelectParticipant(0);
    GetDialogue().Say(SpecialSpeaker(0), kMessageStablesShown);
    GetDialogue().Say(SpecialSpeaker(0), kMessageStablesLook);
    panel.WaitForOk();
    panel.Hide();
}

// Old entries are cleared before new ones are made, and thin races are cancelled last, once the
// entries are complete. The result is true whenever race entries were made, even if every race was
// then cancelled.
bool AdvanceVersusWeek() {
    RollWeeklyGoing();
    SetWeeklyRaceConditions();
    ClearAllEntries();
    bool races = false;
    if (MakeVersusRaceEntries() != 0) {
        if (!MakeVersusEntries()) DropAllWeekPlans();
        races = true;
    }
    RunThisWeekRaceHandlers();
    CancelThinVersusRaces();
    return races;
}

void RunVersusRaceWeek(OwnerVersusScreen& screen) {
    // The handlers run a second time in a versus week, as the race days begin.
    RunThisWeekRaceHandlers();
    SetWeekPhase(0);
    const uint32_t period = GetPeriod();
    const uint32_t week = GetWeekOfPeriod();
    auto run = [&](uint32_t type, uint32_t day, uint32_t number) {
        const uint16_t code = MakeScheduledRaceCode(type, period, week, day, number);
        if (code == kRaceCodeNone) return;
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        // Races without a valid slot or without runners are passed over, which includes those
        // cancelled by CancelThinVersusRaces.
        if (slot < kEntrySlotCount && GetEntryList(slot, nullptr, nullptr) > 0) RunVersusRace(code, screen);
    };
    // The regional races come first.
    if (HasScheduledRaces(5, period, week)) {
        for (uint32_t number = 0; number <= 1; ++number) run(5, 2, number);
    }
    for (uint32_t day = 0; day <= 1; ++day) {
        SetWeekPhase(day + 1);
        // The race number is the outer loop, so race 0 of all three types is run before race 1 of
        // any, and the day's meetings advance side by side.
        for (uint32_t number = 0; number <= 10; ++number) {
            for (uint32_t type = 0; type <= 2; ++type) {
                if (HasScheduledRaces(type, period, week)) run(type, day, number);
            }
        }
    }
}
