// The weekly race entry: requests, keys, the player's confirmation, the category rules and the
// filling of the week's races.
#include "season/weekly_race_entry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "season/jockey_assignment.h"
#include "season/race_choice.h"
#include "season/race_entry_screen.h"

namespace {

EntryWork* g_EntryWork = nullptr;

// The date the week's entry requests are made for, with the race each list of race rights leads
// to on that date. The scan over the racehorses reads them once: nothing a request does (planning
// a horse's next race included) moves the calendar, and the races the rights lead to follow from
// the week alone.
struct EntryDate {
    uint32_t period;
    uint32_t week;
    uint32_t weekOfYear;   // modulo 52
    uint16_t rightTargets[4];
};

EntryDate ReadEntryDate() {
    EntryDate date{GetPeriod(), GetWeekOfPeriod(), GetWeekOfYear() % 52, {}};
    for (uint32_t k = 0; k < 4; ++k) date.rightTargets[k] = GetRaceRightTargetRace(k);
    return date;
}

// The date of the scan in progress, null outside one.
const EntryDate* g_ScanDate = nullptr;

class EntryScanDateScope {
public:
    EntryScanDateScope() : date_(ReadEntryDate()), outer_(g_ScanDate) { g_ScanDate = &date_; }
    ~EntryScanDateScope() { g_ScanDate = outer_; }
    EntryScanDateScope(const EntryScanDateScope&) = delete;
    EntryScanDateScope& operator=(const EntryScanDateScope&) = delete;

private:
    EntryDate date_;
    const EntryDate* outer_;
};

constexpr uint16_t kNoJockey = static_cast<uint16_t>(kJockeyCount);

void SetStanding(uint32_t* key, uint32_t standing) { *key = (*key & ~kStandingMask) | (standing & kStandingMask); }

// Largest key first, stable; the horse ids move with their keys.
void ResortRun(uint16_t* horses, uint32_t* keys, uint32_t n) {
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, horses, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
}

// The messages of the week's entries.
constexpr uint32_t kMessageWithdrawnBeforeRest = 9051;
constexpr uint32_t kMessageRegistering = 9052;
constexpr uint32_t kMessageNoPlace = 9053;
constexpr uint32_t kMessageNoPlaceBeforeRest = 9054;

// The trainer of a horse in the talk the week's entries share, which he takes over.
void TrainerTellsOf(uint32_t horse, uint32_t message) {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerSpeaker(GetHorseTrainer(horse));
    d.Open(speaker);
    d.Say(speaker, message);
}

// The standing of a request by the race's venue kind and the horse's group. A list is searched
// for the horse only when it leads to the race.
bool HasTargetRaceRight(uint32_t horse, uint32_t race, const EntryDate& date) {
    int (*const lists[4])(uint32_t) = {HasRaceRight0, HasRaceRight1, HasRaceRight2, HasRaceRight3};
    for (uint32_t k = 0; k < 4; ++k) {
        if (date.rightTargets[k] == race && lists[k](horse)) return true;
    }
    return false;
}

uint32_t RequestStanding(uint32_t horse, uint32_t race, const EntryDate& date) {
    const bool home = IsDomesticId(horse);
    const uint32_t e = GetHorseCurrentClassEarnings(horse);
    switch (GetRaceVenueKind(race)) {
        case 0:
            if (!home) return kStandingFirst;
            return (HasTargetRaceRight(horse, race, date) ? kStandingFlag : 0) |
                   (IsOpenClassRace(race) ? MaxUint(e, 1) : MaxUint(GetHorseClass(horse), 2));
        case 1:
            return home ? kStandingFirst : MaxUint(e, 1);
        case 2:
            return home ? kStandingFlag | MinUint(e, 0x7FFFF) : MaxUint(e, 1);
        default:
            return 0;
    }
}

// Takes request i out of the list.
void RemoveRequest(EntryWork* w, uint32_t i) {
    for (uint32_t k = i; k + 1 < w->count; ++k) {
        w->horses[k] = w->horses[k + 1];
        w->keys[k] = w->keys[k + 1];
        w->ratings[k] = w->ratings[k + 1];
    }
    --w->count;
    w->horses[w->count] = static_cast<uint16_t>(kRacehorseNone);
}

// After a player's horse was withdrawn or refused: its plan moves one race on, and once more when
// that leaves a rest first, the trainer saying `restMessage` unless nobody may be asked.
void MovePlanOn(uint32_t horse, uint32_t restMessage) {
    const uint32_t slot = FindHorseExtraSlot(horse);
    AdvanceRacePlan(slot, 1);
    if (!IsRaceCodeSpecial(static_cast<uint16_t>(GetHorseNextRace(horse)))) return;
    if (!IsAutoAdvanceOn()) TrainerTellsOf(horse, restMessage);
    AdvanceRacePlan(slot, 1);
}

enum class FixedSlot { A, B, C };

bool PassesMerit(FixedSlot kind, uint32_t horse, uint16_t code) {
    switch (kind) {
        case FixedSlot::B: return IsHorseLevel2GradeOne(horse) || IsLastWinWithinYear(horse, code);
        case FixedSlot::C: return IsGradeOneWinner(horse) || IsLastWinWithinYear(horse, code);
        case FixedSlot::A: return IsHorseGradedWinner(horse) || HasGradeOnePlaceWithinYear(horse, code);
    }
    return false;
}

void RankFixedSlot(FixedSlot kind, uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys) {
    const uint32_t n = CountRaceRequests(slot, horses, keys);
    const uint32_t raceWeek = GetCodePeriod(code) * 4 + GetCodeWeek(code);
    const uint32_t yearsAhead = raceWeek < GetWeekOfYear() ? 1 : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t standing = GetEntryKeyStanding(keys[i]);
        const bool skip = kind == FixedSlot::A ? (standing & kStandingFlag) != 0 : standing == kStandingFirst;
        if (skip) continue;
        const uint32_t h = horses[i];
        if (PassesMerit(kind, h, code)) {
            SetStanding(&keys[i], kStandingFlag | MinUint(0x7FFFF, SumHorseGradedPrizeSince(h, code)));
        } else {
            SetStanding(&keys[i], MaxUint(1, GetHorseClassEarningsAt(h, yearsAhead, raceWeek)));
        }
    }
    ResortRun(horses, keys, n);
}

void LimitForeignBred(int (*hasRight)(uint32_t, uint32_t), uint32_t slot, uint16_t code, uint16_t* horses,
                      uint32_t* keys) {
    const uint32_t n = CountRaceRequests(slot, horses, keys);
    const uint32_t limit = StripCodeAge(code) == 0xAA68 ? 3 : 2;
    uint32_t admitted = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!IsForeignBredHorse(horses[i])) continue;
        if (hasRight(code, horses[i]) == 1 && admitted < limit) {
            ++admitted;
        } else {
            SetStanding(&keys[i], 0);
        }
    }
    ResortRun(horses, keys, n);
}

// Fills one race from its run of requests; `entered` gets a flag per request of the run.
void FillRace(EntryWork* w, uint32_t first, uint32_t n, uint32_t slot, uint32_t race, uint8_t* entered) {
    uint32_t m = GetEntryList(slot, nullptr, nullptr);
    const uint32_t size = MinUint(GetRaceFieldSize(race), kEntryPlaces);
    uint16_t* horses = w->horses + first;
    const uint32_t* keys = w->keys + first;
    uint32_t j = 0;
    while (m < size && j < n) {
        const uint32_t standing = GetEntryKeyStanding(keys[j]);
        if (standing == 0) break;
        uint32_t end = j;
        while (end < n && GetEntryKeyStanding(keys[end]) == standing) ++end;
        const uint32_t members = end - j;
        uint32_t take = members;
        if (m + members > size) {
            ShuffleUint16(horses + j, members, members);
            take = size - m;
        }
        for (uint32_t k = j; k < j + take; ++k) {
            AddEntry(slot, horses[k], w->assignedJockey[horses[k]]);
            entered[k] = 1;
        }
        m += take;
        j = end;
    }
}

}  // namespace

// ---- Progress panel -----------------------------------------------------------------------------------

void RaceEntryProgressPanel::Paint() {
    FramedPanel::Paint();
    SetTextColor(4, 0x0421, 0);
    DrawTextAt(20, 16, "出走登録中");
}

void RaceEntryProgressPanel::Prepare() {
    // A plain framed panel: the paper of frame style 0, under the near-black text.
    frameKind = 1;
    frameStyle = 0;
    Create(g_MainWindowId, 0, 0xA080, 340, 276, 120, 48, 0xFFFF);
}

// ---- Work object ---------------------------------------------------------------------------------------

EntryRun::EntryRun() {
    const uint32_t bytes = static_cast<uint32_t>(sizeof(EntryWork) + alignof(EntryWork));
    block_ = g_WorkHeap.Alloc(bytes);
    if (block_ == nullptr) return;
    void* p = block_;
    size_t space = bytes;
    if (std::align(alignof(EntryWork), sizeof(EntryWork), p, space) == nullptr) {
        g_WorkHeap.Free(block_);
        block_ = nullptr;
        return;
    }
    // Only what a run may read before it writes is cleared. The requests' horses, keys and
    // ratings are written up to the count before anything reads them (the horses one further,
    // with the end mark), and a horse's candidates up to its count before that count is set; the
    // rest, most of the object, is left as the heap gives it. Jockeys and candidate counts are
    // read by horse id, for horses that may have made no request, so they start cleared.
    work_ = new (p) EntryWork;
    work_->horses[0] = static_cast<uint16_t>(kRacehorseNone);
    std::fill(std::begin(work_->assignedJockey), std::end(work_->assignedJockey), uint16_t{0});
    std::fill(std::begin(work_->candidateCount), std::end(work_->candidateCount), 0u);
    for (auto& days : work_->regions) {
        for (uint8_t& r : days) r = kRegionUndecided;
    }
    std::memset(work_->marks, 0, sizeof work_->marks);
    std::fill(std::begin(work_->playerRaceFlags), std::end(work_->playerRaceFlags), uint8_t{0});
    for (auto& day : work_->dayCounters) {
        for (uint32_t& c : day) c = 0;
    }
    previous_ = g_EntryWork;
    g_EntryWork = work_;
}

EntryRun::~EntryRun() {
    if (work_ == nullptr) return;
    g_EntryWork = previous_;
    work_->~EntryWork();
    g_WorkHeap.Free(block_);
}

EntryWork* CurrentEntryWork() { return g_EntryWork; }

// ---- Keys ------------------------------------------------------------------------------------------------

uint32_t MakeEntryKey(uint32_t grade, uint32_t slot, uint32_t flag, uint32_t value) {
    return ((grade & 0xF) << 28) | ((slot & 0xFF) << 20) | (flag != 0 ? kStandingFlag : 0) | (value & kStandingMask);
}

uint32_t PlayerRunnerOrder(uint16_t code) {
    const uint32_t type = GetCodeType(code);
    const uint32_t number = GetCodeRaceNumber(code);
    const uint32_t fromLast = number <= 13 ? 13 - number : 0;
    switch (type) {
        case 3: return 0x80000000u + (fromLast << 20);
        case 4: return 0x40000000u + (fromLast << 20);
        case 5: return 0x20000000u;
        default:
            if (type > 2) return 0;
            return 0x10000000u + ((1 - MinUint(GetCodeDay(code), 1)) << 27) + (fromLast << 20) + ((2 - type) << 16);
    }
}

// ---- The weekly step -----------------------------------------------------------------------------------

void RunWeeklyRaceEntry() {
    HomeScheduleScope schedule;
    EntryRun run;
    if (!run.ok()) return;
    FindJockeys(0, BlockAllJockeyRegions, nullptr);
    {
        const EntryScanDateScope date;
        FindRacehorses(0, MakeEntryRequest, nullptr);
    }
    if (run.work()->count == 0) return;
    AssignJockeys(GetPeriod(), GetWeekOfPeriod());
    FindJockeys(0, RestoreJockeyRegions, nullptr);
    RegisterRaceEntries();
}

uint32_t MakeEntryRequest(uint32_t horse) {
    if (horse < kRacehorseLightFirst && IsHorseAtPasture(horse)) return 0;
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (next == kRaceCodeNone) {
        if (!IsRacePlanAcceptable(horse, next)) PlanNextRace(horse, 0, 0);
        return 0;
    }
    if (!IsRaceCodeValid(next)) return 0;
    const EntryDate date = g_ScanDate != nullptr ? *g_ScanDate : ReadEntryDate();
    // A race of this week falls on this week of the year, whatever the horse's age: the age is
    // read only for the codes that do. A race this week is never in the past, so the weeks to it
    // decide both.
    if (GetCodeWeekOfYear(next) % 52 != date.weekOfYear) return 0;
    const uint32_t age = GetHorseAge(horse);
    if (GetWeeksFromHorseDateToCode(date.period, date.week, age, next) != 0) return 0;
    if (GetCodeAge(next) != age) return 0;
    const uint32_t race = GetRaceIndexFromCode(next);
    const uint32_t slot = GetEntrySlotOfCode(next, 1);
    if (race >= kRaceCount || slot >= kEntrySlotCount) return 0;
    const uint32_t key = MakeEntryKey(GetRaceGrade(race), slot, 0, RequestStanding(horse, race, date));
    return AddEntryRequest(horse, race, key, slot) ? 1 : 0;
}

bool AddEntryRequest(uint32_t horse, uint32_t race, uint32_t key, uint32_t slot) {
    EntryWork* w = g_EntryWork;
    // A race without an entry slot this week has no marks or flags to index.
    if (w == nullptr || w->count >= kEntryRequestCapacity || slot >= kEntrySlotCount || horse >= kRacehorseCount) {
        return false;
    }
    const uint32_t i = w->count;
    w->horses[i] = static_cast<uint16_t>(horse);
    w->keys[i] = key;
    LastRun last(horse);
    w->ratings[i] = RateEntryForJockey(horse, race, last);
    w->assignedJockey[horse] = kNoJockey;
    uint32_t& n = w->candidateCount[horse];
    uint16_t* c = w->candidates[horse];
    n = 0;
    auto add = [&](uint32_t jockey) {
        if (jockey < kJockeyCount && n < kJockeyCandidates) c[n++] = static_cast<uint16_t>(jockey);
    };
    if (IsDomesticId(horse)) {
        if (IsPlayerHorse(horse)) {
            // The player's planned jockey is his only candidate, counted even when there is none.
            c[0] = static_cast<uint16_t>(MinUint(GetPlannedJockey(FindHorseExtraSlot(horse)), kJockeyCount));
            n = 1;
            w->playerRaceFlags[slot] = 1;
        } else {
            add(GetHorseJockey(horse));
            add(GetHorsePreviousJockey(horse, last));
            const uint32_t trainer = GetHorseTrainer(horse);
            if (IsTrainerDetailed(trainer)) {
                add(GetTrainerJockeyB(trainer, 0));
                add(GetTrainerJockeyB(trainer, 1));
                add(GetTrainerJockey(trainer));
            }
        }
    }
    ++w->count;
    w->horses[w->count] = static_cast<uint16_t>(kRacehorseNone);
    return true;
}

void RegisterRaceEntries() {
    EntryWork* w = g_EntryWork;
    if (w == nullptr) return;
    RaceEntryProgressPanel panel;
    panel.Prepare();
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(w->keys, w->horses, w->ratings, static_cast<int32_t>(w->count), 0,
                                                  CompareKeys, 0);
    bool shown = false;
    if (ConfirmPlayerRunners() && !IsAutoAdvanceOn()) {
        panel.Show();
        shown = true;
        Dialogue& d = GetDialogue();
        d.Open(CurrentSecretarySpeaker());
        d.Prompt(CurrentSecretarySpeaker(), kMessageRegistering);
    }
    uint8_t entered[kEntryRequestCapacity];
    uint32_t i = 0;
    while (i < w->count) {
        const uint32_t slot = GetEntryKeySlot(w->keys[i]);
        const uint16_t code = GetEntrySlotCode(slot);
        const uint32_t race = GetRaceIndexFromCode(code);
        ApplyRaceEntryRules(slot, code, w->horses + i, w->keys + i);
        const uint32_t n = CountRaceRequests(slot, w->horses + i, w->keys + i);
        for (uint32_t k = 0; k < n; ++k) entered[k] = 0;
        FillRace(w, i, n, slot, race, entered);
        for (uint32_t k = 0; k < n; ++k) {
            if (entered[k]) continue;
            const uint32_t h = w->horses[i + k];
            if (IsPlayerHorse(h)) {
                RefusePlayerRunner(h, race);
            } else {
                PlanNextRace(h, 1, 0);
            }
        }
        i += n;
    }
    GetDialogue().Close();
    if (shown) panel.Hide();
}

bool ConfirmPlayerRunners() {
    EntryWork* w = g_EntryWork;
    if (w == nullptr) return false;
    uint16_t horses[kPlayerRunnerCap];
    uint32_t keys[kPlayerRunnerCap];
    uint32_t starts[kPlayerRunnerCap];
    uint32_t entered[kPlayerRunnerCap];
    uint32_t rows = 0;
    uint32_t groupStart = 0;
    for (uint32_t i = 0; i < w->count && rows < kPlayerRunnerCap; ++i) {
        const uint32_t slot = GetEntryKeySlot(w->keys[i]);
        if (i == 0 || slot != GetEntryKeySlot(w->keys[i - 1])) groupStart = i;
        const uint32_t h = w->horses[i];
        if (!IsPlayerHorse(h)) continue;
        horses[rows] = static_cast<uint16_t>(h);
        keys[rows] = (PlayerRunnerOrder(static_cast<uint16_t>(GetHorseNextRace(h))) & ~0xFFu) | slot;
        starts[rows] = groupStart;
        ++rows;
    }
    if (rows == 0) return false;
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, horses, starts, static_cast<int32_t>(rows), 0, CompareKeys, 0);
    uint32_t result = rows;
    if (IsAutoAdvanceOn()) {
        for (uint32_t r = 0; r < rows; ++r) entered[r] = 1;
    } else {
        result = static_cast<uint32_t>(RaceEntryScreen(static_cast<int32_t>(rows), horses, entered, keys, starts));
    }
    if (result < rows) {
        for (uint32_t r = 0; r < rows; ++r) {
            if (entered[r] != 0) continue;
            for (uint32_t i = 0; i < w->count; ++i) {
                if (w->horses[i] != horses[r]) continue;
                RemoveRequest(w, i);
                break;
            }
            const uint32_t h = horses[r];
            SetMsgRacehorse(static_cast<uint16_t>(h), 0);
            SetMsgRegister(GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseNextRace(h))), 0);
            MovePlanOn(h, kMessageWithdrawnBeforeRest);
        }
    }
    GetDialogue().Close();
    return result != 0;
}

void RefusePlayerRunner(uint32_t horse, uint32_t race) {
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgRegister(static_cast<int32_t>(race), 0);
    if (!IsAutoAdvanceOn()) TrainerTellsOf(horse, kMessageNoPlace);
    MovePlanOn(horse, kMessageNoPlaceBeforeRest);
}

// ---- Category rules ------------------------------------------------------------------------------------

uint32_t CountRaceRequests(uint32_t slot, const uint16_t* horses, const uint32_t* keys) {
    uint32_t n = 0;
    while (horses[n] < kRacehorseNone && GetEntryKeySlot(keys[n]) == slot) ++n;
    return n;
}

void LimitHomeHorsesInRegionalRace(uint32_t slot, uint16_t, uint16_t* horses, uint32_t* keys) {
    const uint32_t n = CountRaceRequests(slot, horses, keys);
    uint32_t home = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (IsDomesticId(horses[i]) && ++home > 4) SetStanding(&keys[i], 0);
    }
    ResortRun(horses, keys, n);
}

void RankFixedSlotB(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys) {
    RankFixedSlot(FixedSlot::B, slot, code, horses, keys);
}
void RankFixedSlotC(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys) {
    RankFixedSlot(FixedSlot::C, slot, code, horses, keys);
}
void RankFixedSlotA(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys) {
    RankFixedSlot(FixedSlot::A, slot, code, horses, keys);
}
void LimitForeignBredTrialA(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys) {
    LimitForeignBred(CheckTrialRightsA, slot, code, horses, keys);
}
void LimitForeignBredTrialB(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys) {
    LimitForeignBred(CheckTrialRightsB, slot, code, horses, keys);
}

void ApplyRaceEntryRules(uint32_t slot, uint16_t code, uint16_t* horses, uint32_t* keys) {
    if (IsRegionalRaceCode(code)) {
        LimitHomeHorsesInRegionalRace(slot, code, horses, keys);
    } else if (IsFixedRaceSlotB(code)) {
        RankFixedSlotB(slot, code, horses, keys);
    } else if (IsFixedRaceSlotC(code)) {
        RankFixedSlotC(slot, code, horses, keys);
    } else if (IsFixedRaceSlotA(code)) {
        RankFixedSlotA(slot, code, horses, keys);
    }
    if (IsTrialGatedSlotA(code)) {
        LimitForeignBredTrialA(slot, code, horses, keys);
    } else if (IsTrialGatedSlotB(code)) {
        LimitForeignBredTrialB(slot, code, horses, keys);
    }
}
