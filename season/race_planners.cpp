// The weekly race planners of computer-run horses, the race travel and the check of the player's
// runners of next week.
#include "season/race_planners.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/season_services.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "season/race_choice.h"
#include "info/entity_pickers.h"
#include "info/picker_list.h"
#include "info/racehorse_list_window.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "season/big_race_preview.h"
#include "season/invitation_races_abroad.h"
#include "season/jockey_assignment.h"
#include "season/race_entry_screen.h"
#include "season/race_field_handlers.h"
#include "season/turn_date.h"
#include "season/weekly_race_entry.h"

namespace {

constexpr uint32_t kListCapacity = kRacehorseCount + 1;
constexpr uint32_t kRacePlannersNoPlace = 18;
// A horse's class is a three-bit field: a key of location * 8 + class orders as the pair does, and
// its sort has fewer key bytes to pass over.
constexpr uint32_t kClassSpan = 8;
// Racehorse id ranges of the find queries.
constexpr uint32_t kLightHomeRange = 0x70000000u;   // 4500-8099
constexpr uint32_t kVisitorRange = 0x4F000000u;     // 8100-9399
constexpr uint32_t kRegionalRange = 0x40800000u;    // 9400-9999
constexpr uint32_t kAwayRange = 0xCF000000u;        // 2900-4499 and 8100-9399
constexpr uint32_t kVisitingJockeys = 0x3C100000u;
constexpr uint16_t kFollowUpSource = 0x9D38;
constexpr uint16_t kFollowUpTarget = 0xB058;
constexpr uint32_t kFollowUpDialog = 2;   // the entry of kFollowUpTarget in the big-race table
constexpr int32_t kTravelPicture = 10;
constexpr uint32_t kAvailabilityBytes = 1600;
// The most of the player's horses that run in one race.
constexpr uint32_t kMostRunnersPerRace = 4;

// The messages of the planners' talks.
constexpr uint32_t kMessageOfferJockeyChange = 9030;
constexpr uint32_t kMessageChooseJockey = 9032;
constexpr uint32_t kMessageJockeyRidesAway = 9034;
constexpr uint32_t kMessageJockeyRidesElsewhere = 9036;
constexpr uint32_t kMessageJockeyRidesInRace = 9038;
constexpr uint32_t kMessageJockeyAccepted = 9039;
constexpr uint32_t kMessageRivalAnnounced = 9069;
constexpr uint32_t kMessageRivalRemark = 9070;
constexpr uint32_t kMessageTooManyRunners = 9071;
constexpr uint32_t kMessageNoRunnerChosen = 9072;
constexpr uint32_t kMessageRunnersChosen = 9073;
constexpr uint32_t kMessageRidersDiffer = 9074;
constexpr uint32_t kMessageRestDropped = 9076;
constexpr uint32_t kMessageLeavesForDesignated = 9077;
constexpr uint32_t kMessageLeavesForGradeOne = 9078;
constexpr uint32_t kMessageLeavesAbroad = 9079;
constexpr uint32_t kMessageBackAsWinner = 9080;
constexpr uint32_t kMessageBackAfterGoodRace = 9081;
constexpr uint32_t kMessageBack = 9082;

// A candidate list of the find queries, sized for every racehorse and the end mark.
struct CandidateList {
    std::vector<uint16_t> ids = std::vector<uint16_t>(kListCapacity);
    // The home meetings' sort keys, beside the ids; each holds the horse's class (key % 8).
    std::vector<uint32_t> keys;
    uint32_t count = 0;
    bool listed = false;
    void Find(uint32_t flags, FindCallback test = nullptr) {
        count = FindRacehorses(flags, test, ids.data());
        listed = true;
    }
    // The list's order by a bound, made the first time a race asks for it; the list stays as it
    // is while its races are planned from it.
    PlanBoundOrder* OrderedBy(PlanScoreBound bound) {
        for (auto& [b, order] : orders) {
            if (b == bound) return &order;
        }
        orders.emplace_back(bound, PlanBoundOrder(count, ids.data(), bound));
        return &orders.back().second;
    }
    std::vector<std::pair<PlanScoreBound, PlanBoundOrder>> orders;
    // The places whose classes (key % 8) are within a limit, in list order, made the first time
    // a race of that limit asks: the classes stay while the list serves its races.
    const std::vector<uint16_t>& PlacesUpToClass(uint32_t limit) {
        limit = std::min(limit, kClassSpan);
        std::vector<uint16_t>& places = byClassLimit[limit];
        if (!classLimitListed[limit]) {
            for (uint32_t i = 0; i < count; ++i) {
                if (keys[i] % kClassSpan <= limit) places.push_back(static_cast<uint16_t>(i));
            }
            classLimitListed[limit] = true;
        }
        return places;
    }
    std::vector<uint16_t> byClassLimit[kClassSpan + 1];
    bool classLimitListed[kClassSpan + 1] = {};
};

bool RacePlannersHasNextRace(uint32_t horse) { return IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(horse))) != 0; }

// The visitors' and regional horses' lists leave out the horses with a next race: every scorer of
// those lists gives such a horse 0, and a planning pass sets next races but never clears one, so
// the list serves every race of the pass, and a list made again would hold the same runners.
uint32_t IsWithoutNextRace(uint32_t horse) { return RacePlannersHasNextRace(horse) ? 0 : 1; }

// The race in hand falls before the turn's week: it is next year's, when seven-year-olds are gone.
bool IsRaceInNextYear() {
    return IsDateBefore(static_cast<int32_t>(GetCodePeriod(g_CurrentRaceSlot)),
                        static_cast<int32_t>(GetCodeWeek(g_CurrentRaceSlot)), g_TurnPeriod, g_TurnWeek) != 0;
}

void PlanIntoCurrentRace(uint32_t horse) { SetHorseNextRace(horse, g_CurrentRaceSlot, 0); }

// A block of the work or list heap, given back when the scope ends.
class HeapArray {
public:
    HeapArray(SubHeap& heap, uint32_t bytes) : heap_(heap), block_(heap.Alloc(bytes)) {}
    ~HeapArray() {
        if (block_ != nullptr) heap_.Free(block_);
    }
    HeapArray(const HeapArray&) = delete;
    HeapArray& operator=(const HeapArray&) = delete;
    template <typename T>
    T* As() const {
        return static_cast<T*>(block_);
    }
    bool ok() const { return block_ != nullptr; }

private:
    SubHeap& heap_;
    void* block_;
};

// The regional group a racecourse of 0-9 takes its horses from; 5 for the others (none).
uint32_t RequiredRegionalGroup(uint32_t racecourse) {
    static const uint8_t kGroups[10] = {2, 3, 0, 2, 1, 1, 1, 0, 2, 1};
    return racecourse < 10 ? kGroups[racecourse] : 5;
}

bool IsNeverFilled(uint32_t race, uint32_t type) {
    if (type == 3 || type == 4) return race == 153;
    return race == 828 || race == 1123;
}

}  // namespace

// ---- The race in hand, the scorers and the tests ----------------------------------------------------------

void SetPlanningRace(uint16_t code, uint32_t race) {
    g_CurrentRaceSlot = StripCodeAge(code);
    g_CurrentRaceIndex = static_cast<uint16_t>(race);
}

uint32_t ScoreForHomeMainRace(uint32_t horse) {
    if (RacePlannersHasNextRace(horse) || !IsEntryAllowedInRaceInHand(horse)) return 0;
    const uint32_t surface = CheckHorseRaceSurface(horse, g_CurrentRaceIndex) != 0 ? 3 : 2;
    const uint32_t distance = IsDistanceInAptitude(horse, g_CurrentRaceIndex) ? 4 : 2;
    return std::max(1u, GetHorseCurrentClassEarnings(horse) * surface * distance);
}

// Surface and distance multiply the earnings by 12 at the most. The current class earnings are
// the class earnings or their half, so the class earnings, read with less, bound them.
uint32_t BoundForHomeMainRace(uint32_t horse) { return ScoreOf(GetHorseClassEarnings(horse), 12); }

uint32_t ScoreRegionalHorseForRace(uint32_t horse) {
    if (RacePlannersHasNextRace(horse)) return 0;
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (IsRaceCodeSet(last) && GetWeeksUntilHorseRace(last, horse) >= -2) return 0;
    if (!IsEntryAllowedInRaceInHand(horse)) return 0;
    const uint32_t racecourse = GetRaceRacecourse(g_CurrentRaceIndex);
    if (RequiredRegionalGroup(racecourse) != GetRacecourseRegionGroup(GetHorseStableLocation(horse) + 43)) return 0;
    const uint32_t factor = IsDistanceInAptitude(horse, g_CurrentRaceIndex) ? 2 : 1;
    return std::max(1u, GetHorseClassEarnings(horse) * factor);
}

uint32_t BoundRegionalHorseForRace(uint32_t horse) { return ScoreOf(GetHorseClassEarnings(horse), 2); }

bool IsPlannedForCurrentRace(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) && StripCodeAge(next) == StripCodeAge(g_CurrentRaceSlot);
}

bool IsUnplannedRunner(uint32_t horse) { return GetHorseClass(horse) >= 2 && !RacePlannersHasNextRace(horse); }

bool IsPlannedForSameSlot(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) && IsSameRaceSlot(next, g_CurrentRaceSlot);
}

bool IsRaceInPlayerPlans(uint16_t code) {
    for (uint32_t slot = 0; slot < kExtraSlotCount; ++slot) {
        if (GetExtraSlotHorse(slot) >= kRacehorseNone) continue;
        if (FindPlannedRace(slot, code) < 10) return true;
    }
    return false;
}

// ---- Planning helpers ----------------------------------------------------------------------------------------

PlanBoundOrder::PlanBoundOrder(uint32_t count, const uint16_t* candidates, PlanScoreBound bound) : listSize_(count) {
    // A place must fit its 16 bits; a longer list gets no order and is weighed whole.
    if (count > 0x10000) {
        listSize_ = 0;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t h = candidates[i];
        if (h < kRacehorseNone) ranked_.push_back((static_cast<uint64_t>(bound(h)) << 16) | (0xFFFF - i));
    }
}

void PlanBoundOrder::OrderTo(uint32_t k) {
    // The next ranks in chunks that double: a race seldom weighs more than the first few hundred.
    constexpr uint32_t kFirstChunk = 256;
    const uint32_t end = std::min(Live(), std::max({k + 1, 2 * ordered_, kFirstChunk}));
    const auto from = ranked_.begin() + ordered_;
    const auto to = ranked_.begin() + end;
    std::nth_element(from, to - 1, ranked_.end(), std::greater<uint64_t>());
    std::sort(from, to, std::greater<uint64_t>());
    ordered_ = end;
}

namespace {

// The best `wanted` candidates weighed in the bound order, into `places` and `scores` (work arrays
// of the list's size), the highest score first, equal scores in list order; returns how many. A
// candidate whose bound lies below the last chosen score cannot displace it, nor can any after
// it; a bound equal to it still can (by an earlier list place), so it is weighed. Scorers only
// read, so weighing fewer horses, in another order, changes nothing else.
template <typename Score>
uint32_t ChooseByBound(PlanBoundOrder& order, const uint16_t* candidates, uint32_t wanted, uint16_t* places,
                       uint32_t* scores, const Score& score) {
    uint32_t n = 0;
    for (uint32_t k = 0; k < order.Live(); ++k) {
        const uint16_t place = order.Place(k);
        if (n == wanted && order.Bound(k) < scores[n - 1]) break;
        const uint32_t h = candidates[place];
        const uint32_t s = h < kRacehorseNone ? score(h) : 0;
        if (s == 0) continue;
        const auto before = [&](uint32_t r) { return s > scores[r] || (s == scores[r] && place < places[r]); };
        if (n == wanted) {
            if (!before(n - 1)) continue;
            --n;
        }
        uint32_t at = n;
        for (; at > 0 && before(at - 1); --at) {
            scores[at] = scores[at - 1];
            places[at] = places[at - 1];
        }
        scores[at] = s;
        places[at] = place;
        ++n;
    }
    return n;
}

}  // namespace

uint32_t PlanBestScoredHorses(uint32_t count, const uint16_t* candidates, PlanScorer scorer, uint32_t wanted,
                              PlanBoundOrder* order) {
    if (count == 0 || wanted == 0 || candidates == nullptr) return 0;
    HeapArray idBlock(g_WorkHeap, count * 2);
    HeapArray scoreBlock(g_ListHeap, count * 4);
    // Without its arrays the race gets nobody this week; the blocks taken are given back.
    if (!idBlock.ok() || !scoreBlock.ok()) return 0;
    uint16_t* ids = idBlock.As<uint16_t>();
    uint32_t* scores = scoreBlock.As<uint32_t>();
    const bool nextYear = IsRaceInNextYear();
    const auto score = [&](uint32_t h) -> uint32_t { return nextYear && GetHorseAge(h) >= 7 ? 0 : scorer(h); };
    if (order != nullptr && order->ListSize() == count && count > 0) {
        uint32_t n = 0;
        {
            // The scorers test entries from the race's context, read once for all its candidates.
            const RaceInHandEntryScope entry;
            n = ChooseByBound(*order, candidates, wanted, ids, scores, score);
        }
        g_App.PumpMessages();
        for (uint32_t i = 0; i < n; ++i) PlanIntoCurrentRace(candidates[ids[i]]);
        return n;
    }
    uint32_t kept = 0;
    {
        const RaceInHandEntryScope entry;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t h = candidates[i];
            if (h >= kRacehorseNone) continue;
            const uint32_t s = score(h);
            if (s == 0) continue;
            ids[kept] = static_cast<uint16_t>(h);
            scores[kept] = s;
            ++kept;
        }
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(scores, ids, nullptr, static_cast<int32_t>(kept), 0, CompareKeys, 0);
    g_App.PumpMessages();
    const uint32_t n = std::min(wanted, kept);
    for (uint32_t i = 0; i < n; ++i) PlanIntoCurrentRace(ids[i]);
    return n;
}

namespace {

// The class above which a small field's race takes nobody.
uint32_t SmallFieldClassLimit() { return GetRaceClass(g_CurrentRaceIndex) + 1; }

// FillSmallFieldFromList over the list places whose horses' classes are within the race's limit,
// in list order.
uint32_t FillSmallFieldAt(const std::vector<uint16_t>& places, uint16_t* candidates, uint32_t wanted) {
    const bool nextYear = IsRaceInNextYear();
    // Planning a horse sets only its own next race: the race's entry context holds for the loop.
    const RaceEntryContext entry = ReadRaceEntryContext(g_CurrentRaceSlot);
    uint32_t planned = 0;
    for (auto i = places.begin(); i != places.end() && planned < wanted; ++i) {
        const uint32_t h = candidates[*i];
        if (h >= kRacehorseNone) continue;
        if (nextYear && GetHorseAge(h) >= 7) continue;
        if (!IsRaceEntryAllowedIn(entry, h, 1)) continue;
        PlanIntoCurrentRace(h);
        candidates[*i] = static_cast<uint16_t>(kRacehorseNone);
        ++planned;
    }
    return planned;
}

}  // namespace

uint32_t FillSmallFieldFromList(uint32_t count, uint16_t* candidates, uint32_t wanted, const uint32_t* keys) {
    const uint32_t limit = SmallFieldClassLimit();
    std::vector<uint16_t> places;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t h = candidates[i];
        if (h >= kRacehorseNone) continue;
        const uint32_t horseClass = keys != nullptr ? keys[i] % kClassSpan : GetHorseClass(h);
        if (horseClass <= limit) places.push_back(static_cast<uint16_t>(i));
    }
    return FillSmallFieldAt(places, candidates, wanted);
}

namespace {

// The light home racehorses in use, in id order, with their classes and their stables'
// locations, each read once for a planning pass: planning sets next races only, and never fills
// or frees a racehorse slot, changes a class nor moves a horse to another trainer.
class LightHomeHorses {
public:
    // The horses of class 2 and above, in id order; Class() has each one's class.
    const std::vector<uint16_t>& Runners() {
        if (!read_) {
            std::vector<uint16_t> ids(kListCapacity);
            ids.resize(FindRacehorses(kLightHomeRange, nullptr, ids.data()));
            classes_.assign(kRacehorseOverseasLightFirst - kRacehorseLightFirst, 0);
            for (const uint16_t h : ids) {
                if (h < kRacehorseLightFirst || h >= kRacehorseOverseasLightFirst) continue;
                const uint32_t horseClass = GetHorseClass(h);
                if (horseClass < 2) continue;
                classes_[h - kRacehorseLightFirst] = static_cast<uint8_t>(horseClass);
                runners_.push_back(h);
            }
            read_ = true;
        }
        return runners_;
    }
    // A horse of Runners().
    uint32_t Class(uint32_t horse) const { return classes_[horse - kRacehorseLightFirst]; }
    // A horse of Runners(): its stable's location * 8 + its class, the sort key of the lists of
    // meeting types 0 and 1, its location read the first time a list asks.
    uint32_t LocationKey(uint32_t horse) {
        if (locationKeys_.empty()) locationKeys_.assign(kRacehorseOverseasLightFirst - kRacehorseLightFirst, kNotRead);
        uint32_t& key = locationKeys_[horse - kRacehorseLightFirst];
        if (key == kNotRead) key = GetHorseStableLocation(horse) * kClassSpan + Class(horse);
        return key;
    }

private:
    static constexpr uint32_t kNotRead = 0xFFFFFFFFu;
    std::vector<uint16_t> runners_;
    std::vector<uint8_t> classes_;
    std::vector<uint32_t> locationKeys_;
    bool read_ = false;
};

// MergeSortArrays' order of ids by keys, the largest key first and equal keys in their order,
// reached by counting: the keys of a meeting's candidates are small (location * 8 + class).
void SortByKeyDescending(uint32_t* keys, uint16_t* ids, uint32_t n) {
    constexpr uint32_t kMostCounted = 0xFFFF;
    if (n < 2) return;
    const uint32_t top = *std::max_element(keys, keys + n);
    if (top > kMostCounted) {
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, ids, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
        return;
    }
    // first[k]: where the first entry of key k goes, after every larger key.
    std::vector<uint32_t> first(top + 2, 0);
    for (uint32_t i = 0; i < n; ++i) ++first[keys[i]];
    uint32_t at = 0;
    for (uint32_t k = top + 1; k-- > 0;) {
        const uint32_t c = first[k];
        first[k] = at;
        at += c;
    }
    const std::vector<uint16_t> oldIds(ids, ids + n);
    for (uint32_t i = 0; i < n; ++i) ids[first[keys[i]]++] = oldIds[i];
    // The sorted keys are the runs of each key, largest first: first[k] now ends the run of k.
    uint32_t from = 0;
    for (uint32_t k = top + 1; k-- > 0;) {
        std::fill(keys + from, keys + first[k], k);
        from = first[k];
    }
}

// ListHomeMeetingCandidates over the horses in use: the unplanned runners among them, as the
// query with IsUnplannedRunner lists them.
uint32_t ListCandidatesOf(LightHomeHorses& horses, uint16_t* candidates, uint32_t type,
                          std::vector<uint32_t>* sortKeys) {
    uint32_t n = 0;
    for (const uint16_t h : horses.Runners()) {
        if (!RacePlannersHasNextRace(h)) candidates[n++] = h;
    }
    candidates[n] = static_cast<uint16_t>(kRacehorseNone);
    // The query leaves no best pick behind.
    g_BestRacehorse = kRacehorseNone;
    ShuffleUint16(candidates, n, n);
    std::vector<uint32_t> own;
    std::vector<uint32_t>& keys = sortKeys != nullptr ? *sortKeys : own;
    keys.resize(n);
    if (type <= 1) {
        for (uint32_t i = 0; i < n; ++i) keys[i] = horses.LocationKey(candidates[i]);
    } else {
        for (uint32_t i = 0; i < n; ++i) keys[i] = horses.Class(candidates[i]);
    }
    SortByKeyDescending(keys.data(), candidates, n);
    g_App.PumpMessages();
    candidates[n] = static_cast<uint16_t>(kRacehorseNone);
    return n;
}

}  // namespace

uint32_t ListHomeMeetingCandidates(uint16_t* candidates, uint32_t type, std::vector<uint32_t>* sortKeys) {
    LightHomeHorses horses;
    return ListCandidatesOf(horses, candidates, type, sortKeys);
}

// ---- The planners of one week ----------------------------------------------------------------------------------

void PlanRaceTypes34Fields(uint32_t period, uint32_t week) {
    CandidateList visitors;
    for (uint32_t type = 3; type <= 4; ++type) {
        for (uint32_t number = 0; number <= 13; ++number) {
            const uint16_t race = GetScheduledRace(type, period, week, 2, number);
            if (race == 0xFFFF || IsNeverFilled(race, type)) continue;
            SetPlanningRace(MakeRaceCode(period, week, 2, type, number, 2), race);
            const uint32_t n = GetPlannedRunnerCount(g_CurrentRaceSlot);
            if (n == 0 && GetRaceGrade(race) <= 7) continue;
            const uint32_t size = GetRaceFieldSize(race);
            uint32_t wanted = 0;
            PlanScorer scorer = nullptr;
            if (IsGradeOneRace(race)) {
                wanted = SubtractToZero(size, n + RandomBelow(3));
                scorer = ScoreCircuitGI;
            } else if (GetRaceGrade(race) > 7) {
                wanted = SubtractToZero(size, n + RandomBelow(5));
                scorer = ScoreCircuitGraded;
            } else {
                wanted = SubtractToZero(7 + RandomBelow(3), n);
                scorer = ScoreCircuitRace;
            }
            if (wanted == 0) continue;
            if (!visitors.listed) visitors.Find(kVisitorRange, IsWithoutNextRace);
            PlanBestScoredHorses(visitors.count, visitors.ids.data(), scorer, wanted,
                                 visitors.OrderedBy(BoundCircuitScore));
        }
    }
}

namespace {

uint32_t g_PlayerPlannedCount = 0;

uint32_t CountPlayerPlanned(uint32_t horse) {
    if (IsPlannedForCurrentRace(horse)) ++g_PlayerPlannedCount;
    return 0;
}

void PlanSmallFields(uint32_t period, uint32_t week, LightHomeHorses& horses) {
    for (uint32_t type = 0; type <= 2; ++type) {
        if (!HasScheduledRaces(type, period, week)) continue;
        CandidateList list;
        for (uint32_t day = 0; day <= 1; ++day) {
            for (uint32_t number = 0; number <= 10; ++number) {
                const uint16_t race = GetScheduledRace(type, period, week, day, number);
                if (race == 0xFFFF || GetRaceGrade(race) == 0 || IsNeverFilled(race, type)) continue;
                SetPlanningRace(MakeRaceCode(period, week, day, type, number, 2), race);
                const uint32_t n = GetPlannedRunnerCount(g_CurrentRaceSlot);
                g_PlayerPlannedCount = 0;
                FindPlayerHorses(0, CountPlayerPlanned, nullptr);
                const uint32_t m = SubtractToZero(n, std::min(4u, g_PlayerPlannedCount));
                if (m >= 5) continue;
                const uint32_t wanted = 5 - m + RandomBelow(3);
                // The list's keys keep each horse's class: planning a race does not change it.
                if (!list.listed) {
                    list.count = ListCandidatesOf(horses, list.ids.data(), type, &list.keys);
                    list.listed = true;
                }
                FillSmallFieldAt(list.PlacesUpToClass(SmallFieldClassLimit()), list.ids.data(), wanted);
            }
        }
    }
}

void PlanMainRaces(uint32_t period, uint32_t week, LightHomeHorses& horses) {
    for (uint32_t type = 0; type <= 2; ++type) {
        if (!HasScheduledRaces(type, period, week)) continue;
        CandidateList list;
        for (uint32_t day = 0; day <= 1; ++day) {
            const uint16_t race = GetScheduledRace(type, period, week, day, 9);
            if (race == 0xFFFF || GetRaceGrade(race) < 6 || IsNeverFilled(race, type)) continue;
            SetPlanningRace(MakeRaceCode(period, week, day, type, 9, 2), race);
            const uint32_t n = GetPlannedRunnerCount(g_CurrentRaceSlot);
            const uint32_t grade = GetRaceGrade(race);
            const uint32_t age = GetRaceAgeCondition(race);
            uint32_t target = 0;
            if (grade == 10 && age == 1 && race != 725) {
                if (n >= GetRaceFieldSize(race)) continue;
                target = 18 + RandomBelow(3);
            } else if (grade == 10) {
                if (n >= 12) continue;
                target = 12 + RandomBelow(3);
            } else if (age == 0) {
                if (n >= 8) continue;
                target = 8 + RandomBelow(3);
            } else {
                if (n >= 10) continue;
                target = 10 + RandomBelow(3);
            }
            const uint32_t wanted = SubtractToZero(target, n);
            if (!list.listed) {
                list.count = ListCandidatesOf(horses, list.ids.data(), type, nullptr);
                list.listed = true;
            }
            PlanBestScoredHorses(list.count, list.ids.data(), ScoreForHomeMainRace, wanted,
                                 list.OrderedBy(BoundForHomeMainRace));
        }
    }
}

}  // namespace

void PlanHomeMeetingFields(uint32_t period, uint32_t week) {
    LightHomeHorses horses;
    PlanSmallFields(period, week, horses);
    PlanMainRaces(period, week, horses);
}

void PlanRaceType5Fields(uint32_t period, uint32_t week) {
    CandidateList regional;
    if (HasScheduledRaces(5, period, week)) {
        for (uint32_t slot = 0; slot <= 1; ++slot) {
            const uint16_t race = GetScheduledRace(5, period, week, 2, slot);
            if (race == 0xFFFF) continue;
            SetPlanningRace(MakeRaceCode(period, week, 2, 5, slot, 2), race);
            const uint32_t n = GetPlannedRunnerCount(g_CurrentRaceSlot);
            const uint32_t size = GetRaceFieldSize(race);
            const bool gradeOne = IsGradeOneRace(race) != 0;
            const uint32_t wanted = SubtractToZero(size, n + RandomBelow(gradeOne ? 3 : 5));
            if (wanted == 0) continue;
            if (!regional.listed) regional.Find(kRegionalRange, IsWithoutNextRace);
            PlanBestScoredHorses(regional.count, regional.ids.data(), gradeOne ? ScoreRegionalGI : ScoreRegionalRace,
                                 wanted, regional.OrderedBy(BoundRegionalScore));
        }
    }
    for (uint32_t type = 0; type <= 2; ++type) {
        if (!HasScheduledRaces(type, period, week)) continue;
        for (uint32_t day = 0; day <= 1; ++day) {
            for (uint32_t number = 0; number <= 10; ++number) {
                const uint16_t race = GetScheduledRace(type, period, week, day, number);
                if (race == 0xFFFF || race == 1059 || race == 2010 || IsNeverFilled(race, type)) continue;
                const uint32_t openness = GetRaceOpenness(race);
                if (openness != 3 && openness != 4) continue;
                const uint32_t k = RandomBelow(5);
                if (k == 0) continue;
                SetPlanningRace(MakeRaceCode(period, week, day, type, number, 2), race);
                if (!regional.listed) regional.Find(kRegionalRange, IsWithoutNextRace);
                PlanBestScoredHorses(regional.count, regional.ids.data(), ScoreRegionalHorseForRace, k,
                                     regional.OrderedBy(BoundRegionalHorseForRace));
            }
        }
    }
}

// ---- Big races ------------------------------------------------------------------------------------------------

namespace {

uint32_t LeaderKey(uint32_t horse) {
    return GetHorseStrength(horse) * GetHorseSpeed(horse) + (IsPlayerHorse(horse) ? 0x80000000u : 0u);
}

void OfferToPlayer(uint32_t entry, uint32_t horse, uint16_t code) {
    if (!IsAutoAdvanceOn()) {
        SpecialRaceTalks[entry](horse);
        return;
    }
    if (!ChancePercent(45 * GetOwnerSetting13(kPlayerOwner) + 10)) return;
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return;
    InsertPlannedRace(slot, code);
    SetPlannedJockey(slot, ChooseRaceJockey(slot, code));
}

void AnnounceComputerHorse(uint32_t horse, uint32_t race) {
    if (IsAutoAdvanceOn()) return;
    SetMsgOwner(static_cast<uint16_t>(GetHorseOwner(horse)), 0);
    SetMsgRegister(static_cast<int32_t>(race), 0);
    SetMsgRace(static_cast<uint16_t>(race), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMessageRivalAnnounced);
    d.Say(secretary, kMessageRivalRemark);
    d.Close();
}

}  // namespace

void PlanBigRaceLeaderOf(uint32_t entry, uint16_t* ids, uint32_t n) {
    if (entry >= kSpecialRaceCount || n == 0) return;
    const uint16_t code = SpecialRaceCodes[entry];
    if (n >= 2) {
        // Highest key first, the player's horses above every other; equal keys keep list order.
        std::vector<uint32_t> keys(n);
        for (uint32_t k = 0; k < n; ++k) keys[k] = LeaderKey(ids[k]);
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), ids, nullptr, static_cast<int32_t>(n), 0,
                                                      CompareKeys, 0);
        g_App.PumpMessages();
    }
    const bool playerHasIt = IsRaceInPlayerPlans(code);
    uint32_t i = 0;
    while (i < n && playerHasIt && IsPlayerHorse(ids[i])) ++i;
    if (i >= n || ids[i] >= kRacehorseNone) return;
    const uint32_t horse = ids[i];
    const uint32_t race = GetRaceIndexFromCode(code);
    SetPlanningRace(code, race);
    if (IsPlayerHorse(horse)) {
        OfferToPlayer(entry, horse, code);
    } else {
        AnnounceComputerHorse(horse, race);
        PlanIntoCurrentRace(horse);
    }
}

void PlanBigRaceLeader() {
    uint32_t period = 0, week = 0;
    AddWeeksToDate(static_cast<uint32_t>(g_TurnPeriod), static_cast<uint32_t>(g_TurnWeek), 4, &period, &week);
    CandidateList list;
    for (uint32_t entry = 0; entry < kSpecialRaceCount; ++entry) {
        const uint16_t code = SpecialRaceCodes[entry];
        if (GetCodePeriod(code) != period || GetCodeWeek(code) != week) continue;
        SetPlanningRace(code, GetRaceIndexFromCode(code));
        const uint32_t n = std::min(SpecialRaceCandidates[entry](code, list.ids.data(), kListCapacity - 1),
                                    kListCapacity - 1);
        PlanBigRaceLeaderOf(entry, list.ids.data(), n);
    }
}

void PlanBigRaceRivals() {
    uint32_t period = 0, week = 0;
    AddWeeksToDate(static_cast<uint32_t>(g_TurnPeriod), static_cast<uint32_t>(g_TurnWeek), 2, &period, &week);
    for (uint32_t entry = 0; entry < kBigRaceCount; ++entry) {
        const uint16_t code = BigRaceCodes[entry];
        if (GetCodePeriod(code) != period || GetCodeWeek(code) != week) continue;
        const uint32_t k = RandomBelow(ForeignRunnerCounts[entry]);
        if (k == 0) return;
        SetPlanningRace(code, GetRaceIndexFromCode(code));
        CandidateList list;
        const uint32_t already =
            FindRacehorses(kAwayRange, [](uint32_t h) { return IsPlannedForSameSlot(h) ? 1u : 0u; }, nullptr);
        const uint32_t wanted = SubtractToZero(k, already);
        if (wanted == 0) return;
        const uint32_t n =
            std::min(ForeignRunnerFinders[entry](code, list.ids.data(), kListCapacity - 1), kListCapacity - 1);
        if (n == 0) return;
        ShuffleUint16(list.ids.data(), n, n);
        uint32_t planned = 0;
        for (uint32_t i = 0; i < n && planned < std::min(wanted, n); ++i) {
            const uint32_t h = list.ids[i];
            if (h >= kRacehorseNone || IsPlannedForSameSlot(h)) continue;
            PlanIntoCurrentRace(h);
            ++planned;
        }
        return;
    }
}

void PlanFollowUpRunners() {
    uint32_t period = 0, week = 0;
    AddWeeksToDate(static_cast<uint32_t>(g_TurnPeriod), static_cast<uint32_t>(g_TurnWeek), 2, &period, &week);
    const uint16_t target = SpecialRaceCodes[kFollowUpDialog];
    if (GetCodePeriod(target) != period || GetCodeWeek(target) != week) return;
    const uint32_t k = RandomBelow(4);
    if (k == 0) return;
    uint16_t runners[kResultPlaces];
    uint32_t n = 0;
    for (uint32_t place = 0; place < kResultPlaces; ++place) {
        const uint32_t h = GetResultRunner(kFollowUpSource, place, 0);
        const bool away = IsOverseasId(h);
        if (away && IsHorsePlannable(h, kFollowUpTarget)) runners[n++] = static_cast<uint16_t>(h);
    }
    if (n == 0) return;
    ShuffleUint16(runners, n, n);
    SetPlanningRace(kFollowUpTarget, GetRaceIndexFromCode(kFollowUpTarget));
    for (uint32_t i = 0; i < std::min(k, n); ++i) PlanIntoCurrentRace(runners[i]);
}

// ---- The weekly steps -------------------------------------------------------------------------------------------

void PlanBigRaceFields() {
    PlanBigRaceLeader();
    PlanBigRaceRivals();
    PlanFollowUpRunners();
}

void PlanOpeningWeekRaces() {
    if (g_TurnPeriod != 0 || g_TurnWeek != 0) return;
    HomeScheduleScope schedule;
    PlanHomeMeetingFields(0, 0);
    PlanRaceTypes34Fields(0, 0);
}

void PlanNextWeekRaces() {
    uint32_t period = 0, week = 0;
    AddWeeksToDate(static_cast<uint32_t>(g_TurnPeriod), static_cast<uint32_t>(g_TurnWeek), 1, &period, &week);
    HomeScheduleScope schedule;
    PlanRaceType5Fields(period, week);
    PlanRaceTypes34Fields(period, week);
    PlanHomeMeetingFields(period, week);
}

// ---- Travel -----------------------------------------------------------------------------------------------------

uint32_t DepartForRace(uint32_t horse) {
    const uint32_t place = GetHorsePlace(horse);
    if (place == 2 && GetHorseStateCode4(horse) == 1) {
        if (DecHorseRestCounter(horse) == 0) SetHorseStateCode4(horse, 0);
    }
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (place != 0 || !IsOverseasRaceCode(next) || GetWeeksUntilHorseRace(next, horse) != 3) return 0;
    if (IsPlayerHorse(horse)) {
        if (!IsAutoAdvanceOn()) {
            const bool shown = (g_MainWindow.flags & kWidgetShown) != 0;
            if (!shown) ShowBaseWindow();
            DrawPictureByKey(g_KeyedArchives[kSceneArchive], kTravelPicture, 0, 0, 0, g_MainWindow);
            Dialogue& d = GetDialogue();
            const uint32_t secretary = CurrentSecretarySpeaker();
            if (!d.IsTalking()) d.Open(secretary);
            const uint32_t race = GetRaceIndexFromCode(next);
            SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
            SetMsgRegister(static_cast<int32_t>(race), 0);
            SetMsgRace(static_cast<uint16_t>(race), 0);
            const uint32_t message = IsDesignatedRace(next)  ? kMessageLeavesForDesignated
                                     : IsGradeOneRace(race) ? kMessageLeavesForGradeOne
                                                            : kMessageLeavesAbroad;
            d.Say(secretary, message);
            d.Close();
            if (!shown) HideBaseWindow();
        }
        AddMonthExpense6(kTravelCost);
    }
    SetHorsePlace(horse, 2);
    SetHorseStateCode4(horse, 1);
    SetHorseRestCounter(horse, 3);
    return 0;
}

uint32_t ReturnFromRace(uint32_t horse) {
    const uint32_t place = GetHorsePlace(horse);
    if (place == 0 && GetHorseStateCode4(horse) == 2) {
        if (DecHorseRestCounter(horse) == 0) SetHorseStateCode4(horse, 0);
    }
    if (place != 2 || IsOverseasRaceCode(static_cast<uint16_t>(GetHorseNextRace(horse)))) return 0;
    if (IsPlayerHorse(horse)) {
        if (!IsAutoAdvanceOn()) {
            Dialogue& d = GetDialogue();
            const uint32_t secretary = CurrentSecretarySpeaker();
            if (!d.IsTalking()) d.Open(secretary);
            SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
            const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
            uint32_t message = kMessageBack;
            if (IsRaceCodeSet(last) && IsHorseRaceLastWeek(last, horse)) {
                const uint32_t race = GetRaceIndexFromCode(last);
                SetMsgRegister(static_cast<int32_t>(race), 0);
                SetMsgRace(static_cast<uint16_t>(race), 0);
                const uint32_t age = GetHorseAge(horse);
                const uint32_t codeAge = GetCodeAge(last);
                const uint32_t finish =
                    codeAge <= age && age - codeAge < kResultSeasons ? FindResultRunner(last, horse, age - codeAge) : kRacePlannersNoPlace;
                if (IsDesignatedRace(last)) {
                    message = finish == 0   ? kMessageBackAsWinner
                              : finish <= 4 ? kMessageBackAfterGoodRace
                                            : kMessageBack;
                } else {
                    message = finish == 0 ? kMessageBackAfterGoodRace : kMessageBack;
                }
            }
            d.Say(secretary, message);
        }
        AddMonthExpense6(kTravelCost);
    }
    SetHorsePlace(horse, 0);
    SetHorseStateCode4(horse, 2);
    SetHorseRestCounter(horse, 3);
    return 0;
}

void UpdateRaceTravel() {
    FindRacehorses(kFindDetailedHome | 0x2000u, DepartForRace, nullptr);
    FindRacehorses(kFindDetailedHome | 0x2000u, ReturnFromRace, nullptr);
    // The departures hide the base window they showed after each talk; a base window that was
    // shown before the step stays.
    GetDialogue().Close();
}

// ---- The player's runners next week -------------------------------------------------------------------------------

namespace {

uint32_t IsPlayerRunnerNextWeek(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) && IsHorseRaceNextWeek(next, horse) ? 1 : 0;
}

// The player's runners of next week sorted so that the horses of one race stand together.
uint32_t ListPlayerRunnersNextWeek(uint16_t* horses, uint32_t* keys) {
    uint16_t found[kExtraSlotCount + 1];
    const uint32_t n = std::min(FindPlayerHorses(0, IsPlayerRunnerNextWeek, found), kExtraSlotCount);
    for (uint32_t i = 0; i < n; ++i) {
        horses[i] = found[i];
        keys[i] = StripCodeAge(static_cast<uint16_t>(GetHorseNextRace(found[i])));
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, horses, nullptr, static_cast<int32_t>(n), 1, CompareKeys, 0);
    horses[n] = static_cast<uint16_t>(kRacehorseNone);
    return n;
}

// Moves a horse's plan one race on, once more when that lands on a rest.
void GiveUpRace(uint32_t horse, uint32_t race, bool tell) {
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return;
    AdvanceRacePlan(slot, 1);
    if (GetCodePeriod(static_cast<uint16_t>(GetHorseNextRace(horse))) != 13) return;
    if (tell) {
        const uint32_t trainer = GetHorseTrainer(horse);
        SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
        SetMsgRegister(static_cast<int32_t>(race), 0);
        SetMsgRace(static_cast<uint16_t>(race), 0);
        SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
        GetDialogue().Say(TrainerSpeaker(trainer), kMessageRestDropped);
    }
    AdvanceRacePlan(slot, 1);
}

uint32_t RequestTrialEntry(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRaceCodeSet(next) || !IsHorseRaceNextWeek(next, horse)) return 0;
    AddEntryRequest(horse, GetRaceIndexFromCode(next), 0, GetEntrySlotOfCode(next, 0));
    return 0;
}

// The list in choice mode, with its close button: every chosen horse goes to the callback. A horse
// the callback has dealt with leaves the list, which opens again on the horses left; the list ends
// when it is closed or empty.
void BrowseRacehorseListWithCallback(uint16_t* ids, int32_t (*callback)(uint32_t)) {
    Dialogue& d = GetDialogue();
    PickRequest pick(ListKind::Racehorse, PickMode::Show, ids);
    pick.options.flags = kPickerClose;
    for (;;) {
        const int32_t count = CountPickerIds(ids, kRacehorseListEnd);
        if (count == 0 || d.Pick(pick) <= 0) return;
        const int32_t position = d.FirstMarked(count);
        if (position < 0) return;
        if (callback(ids[position]) == kRunnerChoiceStays) {
            pick.options.flags |= kPickerReopen;
            continue;
        }
        // The list shrinks by the horse: it opens afresh, as its kept count no longer holds.
        std::copy(ids + position + 1, ids + count + 1, ids + position);
        pick.options.flags &= ~kPickerReopen;
    }
}

}  // namespace

void ChoosePlayerRunners(const uint16_t* horses, uint32_t n, uint32_t race) {
    std::vector<uint16_t> list(kListCapacity);
    n = std::min(n, kExtraSlotCount);
    std::vector<uint32_t> starts(n);
    for (uint32_t i = 0; i < n; ++i) {
        list[i] = horses[i];
        starts[i] = GetHorseTotalStarts(horses[i]);
    }
    list[n] = static_cast<uint16_t>(kRacehorseNone);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(starts.data(), list.data(), nullptr, static_cast<int32_t>(n), 1,
                                                  CompareKeys, 0);
    if (IsAutoAdvanceOn()) {
        for (uint32_t i = kMostRunnersPerRace; i < n; ++i) GiveUpRace(list[i], race, false);
        return;
    }
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    SetMsgRegister(static_cast<int32_t>(n), 0);
    SetMsgRace(static_cast<uint16_t>(race), 0);
    d.Say(secretary, kMessageTooManyRunners);
    PickRequest pick(ListKind::Racehorse, PickMode::Select, list.data());
    pick.options.flags = kPickerClose;
    pick.options.maxMarks = kMostRunnersPerRace;
    int32_t marked = -1;
    for (;;) {
        std::fill(std::begin(g_ListMarks), std::end(g_ListMarks), 0);
        marked = d.Pick(pick);
        uint32_t message = kMessageNoRunnerChosen;
        if (marked > 0) {
            SetMsgRegister(marked, 0);
            message = kMessageRunnersChosen;
        }
        if (d.Ask(secretary, message)) break;
        pick.options.flags |= kPickerReopen;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const bool keeps = marked > 0 && d.IsMarked(static_cast<int32_t>(i));
        if (!keeps) GiveUpRace(list[i], race, true);
    }
}

uint32_t ClearJockeyWorkRegions(uint32_t jockey) {
    EntryWork* w = CurrentEntryWork();
    if (jockey >= kJockeyCount || w == nullptr) return 0;
    for (uint8_t& r : w->regions[jockey]) r = kRegionUndecided;
    return 0;
}

namespace {

// The race whose jockey is being changed, for the jockey list's filter (which gets only the id).
uint16_t g_JockeyChangeRace = 0;

// A jockey who is not visiting, or is visiting in the week of the race being changed: a visitor
// outside his weeks is not here to ride it.
uint32_t IsJockeyFreeForRaceWeek(uint32_t jockey) {
    return !IsJockeyVisiting(jockey) || IsJockeyVisitWeekOfRace(jockey, g_JockeyChangeRace) ? 1 : 0;
}

}  // namespace

int32_t ChangeRunnerJockey(uint32_t horse) {
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return kRunnerChoiceStays;
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t speaker = TrainerSpeaker(trainer);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    SetMsgJockey(static_cast<uint16_t>(GetPlannedJockey(slot)), 0);
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    if (!d.Ask(speaker, kMessageOfferJockeyChange)) {
        d.Close();
        return kRunnerChoiceDone;
    }
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    const uint32_t entrySlot = GetEntrySlotOfCode(next, 0);
    const uint32_t region = GetCodeRegion(next);
    const uint32_t day = std::min(GetCodeDayIndex(next), 2u);
    std::vector<uint16_t> jockeys(kJockeyCount + 1);
    g_JockeyChangeRace = next;
    FindJockeys(kVisitingJockeys, IsJockeyFreeForRaceWeek, jockeys.data());
    HeapArray marks(g_WorkHeap, kAvailabilityBytes);
    if (marks.ok()) {
        uint32_t* flags = marks.As<uint32_t>();
        std::fill(flags, flags + kJockeyCount, 0u);
        SetJockeyMarkRace(next);
        MarkJockeyAvailability(jockeys.data(), flags);
    }
    d.Say(speaker, kMessageChooseJockey);
    d.Close();
    PickRequest pick = EntryJockeyPick(jockeys.data());
    // The picker colours jockeys who cannot ride that day and the one planned now.
    SetEntryJockeyMarks(marks.ok() ? marks.As<uint32_t>() : nullptr, GetPlannedJockey(slot));
    const uint32_t jockey = d.PickOne(pick);
    SetEntryJockeyMarks(nullptr, kJockeyCount);
    // A jockey list closed without a choice leaves the horse in the list for another try.
    if (jockey >= kJockeyCount) return kRunnerChoiceStays;
    SetMsgJockey(static_cast<uint16_t>(jockey), 0);
    const EntryWork* w = CurrentEntryWork();
    const uint32_t r = w != nullptr ? w->regions[jockey][day] : GetJockeyRidingRegion(jockey, day);
    const bool rides = w != nullptr && entrySlot < kEntrySlotCount && w->marks[jockey][entrySlot] != 0;
    uint32_t message = kMessageJockeyRidesElsewhere;
    if (r >= 3 && r <= 6) {
        message = kMessageJockeyRidesAway;
    } else if (r == region || (r == kRegionUndecided && region == kRegionUndecided)) {
        message = rides ? kMessageJockeyRidesInRace : kMessageJockeyAccepted;
    } else if (r == kRegionUndecided) {
        message = kMessageJockeyAccepted;
    }
    d.Say(speaker, message);
    SetPlannedJockey(slot, jockey);
    return kRunnerChoiceDone;
}

void CheckPlayerRunnersNextWeek() {
    uint16_t horses[kExtraSlotCount + 1];
    uint32_t keys[kExtraSlotCount];
    uint32_t n = ListPlayerRunnersNextWeek(horses, keys);
    for (uint32_t first = 0; first < n;) {
        uint32_t end = first;
        while (end < n && keys[end] == keys[first]) ++end;
        const uint16_t code = static_cast<uint16_t>(keys[first]);
        if (IsRaceCodeValid(code) && end - first >= 5) {
            ChoosePlayerRunners(horses + first, end - first, GetRaceIndexFromCode(code));
        }
        first = end;
    }
    if (IsAutoAdvanceOn()) return;
    n = ListPlayerRunnersNextWeek(horses, keys);
    if (n == 0) return;
    // The trial runs on its own work arrays, kept until the list below is closed so that the
    // jockey change reads the trial's regions; without them the check is skipped.
    EntryRun trial;
    if (!trial.ok()) return;
    FindJockeys(0, ClearJockeyWorkRegions, nullptr);
    FindRacehorses(0, RequestTrialEntry, nullptr);
    uint32_t period = 0, week = 0;
    AddWeeksToDate(static_cast<uint32_t>(g_TurnPeriod), static_cast<uint32_t>(g_TurnWeek), 1, &period, &week);
    if (trial.work()->count > 0) AssignJockeys(period, week);
    uint16_t changed[kExtraSlotCount + 1];
    uint32_t m = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t slot = FindHorseExtraSlot(horses[i]);
        if (slot >= kExtraSlotCount) continue;
        if (GetPlannedJockey(slot) != trial.work()->assignedJockey[horses[i]]) changed[m++] = horses[i];
    }
    changed[m] = static_cast<uint16_t>(kRacehorseNone);
    if (m == 0) return;
    GetDialogue().Say(CurrentSecretarySpeaker(), kMessageRidersDiffer);
    BrowseRacehorseListWithCallback(changed, ChangeRunnerJockey);
}
