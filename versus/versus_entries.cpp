// The owner-versus weekly entries: requests, jockey regions and bookings, and the registration.
#include "versus/versus_entries.h"

#include <memory>
#include <new>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "season/race_choice.h"
#include "versus/versus_common.h"
#include "versus/versus_fields.h"

namespace {

// Turns the horses' planned races into this week's entry lists. MakeVersusEntries takes the work
// tables, sends the jockeys to regions, and has FindRacehorses call CollectVersusEntryRequest for
// the horses. The requests are sorted by key while jockeys are booked, then by word, which brings
// each slot's requests together for ranking and entry. These steps share g_Work, which is set only
// while a VersusEntryRun lives, and each relies on the order the one before left behind.
constexpr uint32_t kUndecided = 8;
constexpr uint32_t kSkillListSize = 240;

// The week's tables, taken from the work heap for one run of MakeVersusEntries.
struct VersusEntryWork {
    uint32_t count = 0;
    // One place more than the requests, for the kRacehorseNone that follows the last horse.
    uint16_t horses[kVersusRequestCapacity + 1];
    // Slot in the top byte, standing below it: slot 3 with standing 5 is 0x03000005. Sorting the
    // words thus groups them by slot and puts the highest standing of each slot first.
    uint32_t words[kVersusRequestCapacity];
    uint32_t keys[kVersusRequestCapacity];
    // Indexed by racehorse id; kJockeyCount means no jockey, since 0 is a valid one.
    uint16_t jockeyOf[kRacehorseCount];
    uint8_t booked[kJockeyCount][kEntrySlotCount];
    uint16_t skillOrder[kSkillListSize];
    uint32_t skillCount = 0;
};

VersusEntryWork* g_Work = nullptr;

bool IsJockeyRiding(uint32_t jockey) { return !IsJockeySlotEmpty(jockey) && !IsJockeyInactive(jockey); }


uint32_t SlotOfWord(uint32_t word) { return word >> 24; }
uint32_t StandingOf(uint32_t word) { return word & kVersusStandingMask; }
// The new standing is masked too, so a value that is too large cannot spill into the slot byte.
void SetStandingOf(uint32_t* word, uint32_t standing) {
    *word = (*word & ~kVersusStandingMask) | (standing & kVersusStandingMask);
}

// Largest first, stable, the horses moving with their words.
void SortRun(uint16_t* horses, uint32_t* words, uint32_t n) {
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(words, horses, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
}

// A draw below a bound that may have gone below 1 (a trainer past the table's range): no draw.
uint32_t DrawBelow(int32_t bound) { return bound > 1 ? RandomBelow(static_cast<uint16_t>(bound)) : 0; }

bool HoldsTargetRight(uint32_t horse, uint32_t race) {
    int (*const rights[3])(uint32_t) = {HasRaceRight0, HasRaceRight1, HasRaceRight2};
    for (uint32_t k = 0; k < 3; ++k) {
        if (rights[k](horse) && GetRaceRightTargetRace(k) == race) return true;
    }
    return false;
}

uint32_t RequestStanding(uint32_t horse, uint32_t race) {
    const bool participant = IsVersusOwnedHorse(horse) != 0;
    switch (GetRaceVenueKind(race)) {
        case 0: {
            if (!IsDomesticId(horse)) return kVersusValueFirst;
            if (!participant) return 1;
            const uint32_t flag = HoldsTargetRight(horse, race) ? kVersusRequestFlag : 0;
            const uint32_t value = GetRaceGrade(race) > 6 ? MaxUint(GetHorseCurrentClassEarnings(horse), 1)
                                                           : MaxUint(2, GetHorseClass(horse));
            // The cap keeps the value inside the bits of kVersusValueFirst, apart from the request
            // flag.
            return flag | MinUint(value, kVersusValueFirst);
        }
        case 2:
            // min, not max: 1 for every participant's horse with class earnings, 0 without.
            if (participant && IsDomesticId(horse)) {
                return kVersusRequestFlag | MinUint(GetHorseCurrentClassEarnings(horse), 1);
            }
            return 1;
        default:
            return 1;
    }
}

void ReadyHorse(uint32_t horse) {
    // Has to be set before the request's key is worked out, because the key reads this strength.
    SetHorseStrength(horse, GetGrowthStrength(horse, nullptr));
    const uint32_t trainer = GetHorseTrainer(horse);
    uint32_t condition = 0;
    uint32_t form = 0;
    int32_t weight = static_cast<int32_t>(GetHorseBaseWeight(horse));
    if (trainer < 100) {
        // With conditioning 5 the bound is 45 - 15 = 30: the draw is 0 to 29 and the condition 21
        // to 50. The form below works alike from another skill, 50 higher.
        condition = SubtractToZero(50, DrawBelow(45 - 3 * static_cast<int32_t>(GetTrainerConditioning(trainer))));
        form = 50 + SubtractToZero(50, DrawBelow(45 - 3 * static_cast<int32_t>(GetTrainerSkillE(trainer))));
        const int32_t bound = 24 - 2 * static_cast<int32_t>(GetTrainerConditioning2(trainer));
        weight += static_cast<int32_t>(DrawBelow(bound));
        weight -= static_cast<int32_t>(DrawBelow(bound));
    } else {
        condition = 30 + RandomBelow(21);
        form = 80 + RandomBelow(21);
        weight += RandomBelow(10);
        weight -= RandomBelow(10);
    }
    SetHorseConditionCode(horse, condition);
    SetHorseForm(horse, form);
    // Kept from going negative and rounded down to an even number: 471 becomes 470.
    SetHorseWeight(horse, static_cast<uint32_t>(MaxInt(weight, 0)) & ~1u);
    SetHorseFatigue(horse, 0);
    SetHorseFormCap(horse, 100);
}

// The jockeys of a horse's circuit, in the order they are tried.
uint32_t CandidateJockeys(uint32_t horse, uint16_t* out) {
    // out needs room for two more than the jockeys in skill order. A trainer's own jockey can
    // appear twice, which does no harm: the second try fails for the same reason as the first.
    uint32_t n = 0;
    if (IsDomesticId(horse)) {
        const uint32_t trainer = GetHorseTrainer(horse);
        if (IsTrainerDetailed(trainer)) {
            for (uint32_t k = 0; k < 2; ++k) {
                const uint32_t j = GetTrainerJockeyB(trainer, k);
                if (j < kJockeyCount) out[n++] = static_cast<uint16_t>(j);
            }
        }
        for (uint32_t i = 0; i < g_Work->skillCount; ++i) out[n++] = g_Work->skillOrder[i];
        return n;
    }
    // The horse's id decides the affiliations searched: overseas horses get 2 or 3 to 5, regional
    // ones 8 to 21. An id in none of these ranges gets no candidates.
    uint32_t lo = 0, hi = 0;
    if ((horse >= kRacehorseOverseasFirst && horse < kRacehorseSecondOverseasFirst) ||
        (horse >= kRacehorseOverseasLightFirst && horse <= 8699)) {
        lo = hi = 2;
    } else if ((horse >= kRacehorseSecondOverseasFirst && horse < kRacehorseLightFirst) ||
               (horse >= 8700 && horse <= 9299)) {
        lo = 3, hi = 5;
    } else if (IsRegionalId(horse)) {
        lo = 8, hi = 21;
    } else {
        return 0;
    }
    for (uint32_t j = 0; j < kJockeyCount; ++j) {
        if (!IsJockeyRiding(j)) continue;
        const uint32_t a = GetJockeyAffiliation(j);
        if (a >= lo && a <= hi) out[n++] = static_cast<uint16_t>(j);
    }
    ShuffleUint16(out, n, n);
    return n;
}

void ChooseVersusJockeys() {
    uint16_t candidates[kJockeyCount + 2];
    // The horses are still in key order here, so those with the highest keys choose first. A horse
    // whose candidates all refuse keeps kJockeyCount in jockeyOf, and FillSlot passes that on.
    for (uint32_t i = 0; i < g_Work->count; ++i) {
        const uint32_t horse = g_Work->horses[i];
        const uint32_t n = CandidateJockeys(horse, candidates);
        for (uint32_t k = 0; k < n; ++k) {
            if (TryBookJockey(candidates[k], horse)) break;
        }
    }
}

// Enters the run's requests by standing up to the field; marks the entered ones.
void FillSlot(uint32_t slot, uint32_t race, uint16_t* horses, const uint32_t* words, uint32_t n, uint8_t* entered) {
    const uint32_t size = MinUint(GetRaceFieldSize(race), kEntryPlaces);
    uint32_t m = GetEntryList(slot, nullptr, nullptr);
    for (uint32_t j = 0; j < n && m < size;) {
        const uint32_t standing = StandingOf(words[j]);
        // The words are sorted, so from the first standing of 0 on all are 0, and none of them is
        // entered.
        if (standing == 0) break;
        uint32_t end = j + 1;
        while (end < n && StandingOf(words[end]) == standing) ++end;
        // Equals are drawn by lot only when they do not all fit: with size 16, 14 entered and 4
        // equals, 18 is too many and two of the four get in. Their words are equal, so only the
        // horses need to move.
        if (m + (end - j) > size) ShuffleUint16(horses + j, end - j, end - j);
        for (; j < end && m < size; ++j, ++m) {
            AddEntry(slot, horses[j], g_Work->jockeyOf[horses[j]]);
            entered[j] = 1;
        }
        j = end;
    }
}

void RegisterVersusEntries() {
    static uint8_t entered[kVersusRequestCapacity];
    for (uint32_t i = 0; i < g_Work->count;) {
        const uint32_t slot = SlotOfWord(g_Work->words[i]);
        uint32_t n = 1;
        while (i + n < g_Work->count && SlotOfWord(g_Work->words[i + n]) == slot) ++n;
        uint16_t* horses = g_Work->horses + i;
        uint32_t* words = g_Work->words + i;
        const uint16_t code = GetEntrySlotCode(slot);
        const uint16_t bare = StripCodeAge(code);
        const uint32_t race = GetRaceIndexFromCode(code);
        // Each ranking rewrites the standings of this run alone and sorts it again. The slot byte
        // stays as it is, so the runs behind it are untouched.
        if (GetCodeType(code) == 5) {
            RankRegionalRequests(horses, words, n);
        } else if (IsFixedRaceSlotA(bare) || IsFixedRaceSlotB(bare)) {
            RankGradedRequestsA(code, horses, words, n);
        } else if (IsFixedRaceSlotC(bare)) {
            RankGradedRequestsB(code, horses, words, n);
        }
        // Comes second because it limits the standings that the ranking above has set; a request
        // run may pass through both.
        if (IsTrialGatedSlotA(bare)) {
            RankTrialRequestsA(code, horses, words, n);
        } else if (IsTrialGatedSlotB(bare)) {
            RankTrialRequestsB(code, horses, words, n);
        }
        for (uint32_t k = 0; k < n; ++k) entered[k] = 0;
        if (race < kRaceCount) FillSlot(slot, race, horses, words, n, entered);
        for (uint32_t k = 0; k < n; ++k) {
            // Also reached with nobody entered, when the code has no valid race: then each horse
            // is turned away. Participants' horses are sent to plan again, the others lose their
            // plan.
            if (entered[k]) continue;
            if (IsVersusOwnedHorse(horses[k])) {
                PlanNextRace(horses[k], 1, 0);
            } else {
                ClearHorseNextRace(horses[k]);
            }
        }
        i += n;
    }
}

// The work tables of one run, taken from the work heap and given back at the end.
class VersusEntryRun {
public:
    VersusEntryRun() {
        // The extra bytes let std::align move the start forward; block_ keeps the address the heap
        // must get back.
        const uint32_t bytes = static_cast<uint32_t>(sizeof(VersusEntryWork) + alignof(VersusEntryWork));
        block_ = g_WorkHeap.Alloc(bytes);
        if (block_ == nullptr) return;
        void* p = block_;
        size_t space = bytes;
        if (std::align(alignof(VersusEntryWork), sizeof(VersusEntryWork), p, space) == nullptr) return;
        // The empty parentheses zero the tables first; without them booked would start with
        // whatever the block held. On either failure above g_Work stays null and ok() is false.
        g_Work = new (p) VersusEntryWork();
        for (uint16_t& j : g_Work->jockeyOf) j = static_cast<uint16_t>(kJockeyCount);
        g_Work->horses[0] = static_cast<uint16_t>(kRacehorseNone);
    }
    ~VersusEntryRun() {
        // Cleared along with the block, so that a later request or booking finds no tables and
        // returns 0. The tables hold plain numbers and need no destructor call.
        g_Work = nullptr;
        if (block_ != nullptr) g_WorkHeap.Free(block_);
    }
    VersusEntryRun(const VersusEntryRun&) = delete;
    VersusEntryRun& operator=(const VersusEntryRun&) = delete;
    bool ok() const { return g_Work != nullptr; }

private:
    void* block_ = nullptr;
};

}  // namespace

void AssignVersusJockeyRegions() {
    for (uint32_t j = 0; j < kJockeyCount; ++j) {
        // Undecided on all three days; the loop below settles only days 1 and 2, so day 0 is left
        // to the first booking in TryBookJockey.
        for (uint32_t d = 0; d < 3; ++d) SetJockeyRidingRegion(j, d, kUndecided);
    }
    uint16_t list[kSkillListSize];
    int32_t skill[kSkillListSize];
    uint32_t n = 0;
    for (uint32_t j = 0; j < kSkillListSize; ++j) {
        if (!IsJockeyRiding(j) || GetJockeyAffiliation(j) > 1) continue;
        list[n] = static_cast<uint16_t>(j);
        skill[n] = static_cast<int32_t>(GetJockeySkillTotal(j));
        ++n;
    }
    MergeSortArrays<int32_t, uint16_t, uint32_t>(skill, list, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
    if (g_Work != nullptr) {
        for (uint32_t i = 0; i < n; ++i) g_Work->skillOrder[i] = list[i];
        g_Work->skillCount = n;
    }
    const uint32_t period = GetPeriod();
    const uint32_t week = GetWeekOfPeriod();
    for (uint32_t d = 0; d < 2; ++d) {
        int32_t grade[3];
        int32_t type[3] = {0, 1, 2};
        for (uint32_t t = 0; t < 3; ++t) {
            const uint16_t race = HasScheduledRaces(t, period, week) ? GetScheduledRace(t, period, week, d, 9) : kRaceNone;
            grade[t] = race < kRaceCount ? static_cast<int32_t>(GetRaceGrade(race)) : 0;
        }
        // Highest grade first, equal grades keeping the type order.
        MergeSortArrays<int32_t, int32_t, uint32_t>(grade, type, nullptr, 3, 0, CompareKeys, 0);
        uint32_t place[3];
        // Turns the ranking round: with grades 3, 7 and 5, type is 1, 2, 0 and place is 2, 0, 1,
        // so place[a] is the rank of region a.
        for (uint32_t r = 0; r < 3; ++r) place[type[r]] = r;
        uint32_t capacity[3] = {40, 40, 40};
        if (grade[2] == 0) capacity[0] = 60, capacity[1] = 60, capacity[2] = 0;
        uint32_t count[3] = {0, 0, 0};
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t a = GetJockeyAffiliation(list[i]);
            uint32_t region = kUndecided;
            // The 20 most skilled go to the region with the highest grade, or stay at home when
            // theirs is level with it. They pass no capacity test but still use up places in
            // count.
            if (i < 20) {
                const uint32_t top = static_cast<uint32_t>(type[0]);
                switch (place[a]) {
                    case 0: region = a; break;
                    case 1: region = grade[0] == grade[1] ? a : top; break;
                    default:
                        if (grade[0] == grade[2]) {
                            region = a;
                        } else if (grade[0] == grade[1]) {
                            region = static_cast<uint32_t>(type[RandomBelow(2)]);
                        } else {
                            region = top;
                        }
                        break;
                }
            } else if (count[a] < capacity[a]) {
                region = a;
            } else {
                // Home is full: the search starts at a random region and goes round, so from 2 it
                // tries 2, 0, 1.
                const uint32_t from = RandomBelow(3);
                for (uint32_t k = 0; k < 3 && region == kUndecided; ++k) {
                    const uint32_t r = (from + k) % 3;
                    if (count[r] < capacity[r]) region = r;
                }
            }
            // No room anywhere: the jockey stays undecided for the day, and the first booking sets
            // the region.
            if (region == kUndecided) continue;
            ++count[region];
            SetJockeyRidingRegion(list[i], d + 1, region);
        }
    }
}

uint32_t CollectVersusEntryRequest(uint32_t horse) {
    if (g_Work == nullptr || g_Work->count >= kVersusRequestCapacity) return 0;
    if (horse < kRacehorseLightFirst && IsHorseAtPasture(horse)) return 0;
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (next == kRaceCodeNone) {
        if (IsVersusOwnedHorse(horse) && !IsRacePlanAcceptable(horse, next)) PlanNextRace(horse, 0, 0);
        return 0;
    }
    if (!IsRaceCodeValid(next) || !IsHorseRaceThisWeek(next, horse)) return 0;
    const uint32_t age = GetHorseAge(horse);
    if (GetCodeAge(next) != age || GetWeeksFromHorseDateToCode(GetPeriod(), GetWeekOfPeriod(), age, next) < 0) return 0;
    const uint32_t slot = GetEntrySlotOfCode(next, 1);
    const uint32_t race = GetRaceIndexFromCode(next);
    if (slot >= kEntrySlotCount || race >= kRaceCount) return 0;
    if (horse < kRacehorseLightFirst) ReadyHorse(horse);
    const uint32_t owner = GetHorseOwner(horse);
    const uint32_t relation = owner < 58 ? GetOwnerJockeyRelation(owner) : 0;
    const uint32_t i = g_Work->count++;
    g_Work->horses[i] = static_cast<uint16_t>(horse);
    g_Work->horses[i + 1] = static_cast<uint16_t>(kRacehorseNone);
    g_Work->words[i] = (slot << 24) | RequestStanding(horse, race);
    // Relation 10, strength 60 and speed 70 give 20 + 30 + 70 = 120.
    g_Work->keys[i] = 2 * relation + GetHorseStrength(horse) / 2 + GetHorseSpeed(horse);
    return 1;
}

uint32_t TryBookJockey(uint32_t jockey, uint32_t horse) {
    if (g_Work == nullptr || jockey >= kJockeyCount || horse >= kRacehorseCount) return 0;
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    if (slot >= kEntrySlotCount) return 0;
    const uint32_t day = GetCodeDayIndex(code);
    const uint32_t region = GetCodeRegion(code);
    const uint32_t riding = GetJockeyRidingRegion(jockey, day);
    // The first booking fixes the jockey's region for the day; afterwards only races there are
    // accepted, and one horse in each slot.
    if (riding == kUndecided) {
        SetJockeyRidingRegion(jockey, day, region);
    } else if (riding != region || g_Work->booked[jockey][slot] != 0) {
        return 0;
    }
    g_Work->jockeyOf[horse] = static_cast<uint16_t>(jockey);
    g_Work->booked[jockey][slot] = 1;
    return 1;
}

void RankRegionalRequests(uint16_t* horses, uint32_t* words, uint32_t n) {
    uint32_t central = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The requests arrive with the highest standing first, so the fifth domestic horse and
        // those after it drop to 0 and FillSlot passes them over.
        if (IsDomesticId(horses[i]) && ++central > 4) SetStandingOf(&words[i], 0);
    }
    SortRun(horses, words, n);
}

void RankGradedRequests(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n, int (*firstTest)(uint32_t)) {
    const uint32_t raceWeek = GetCodeWeekOfYear(code);
    // A race week behind the present one lies in next year: week 2 seen from week 50 gives 1.
    const uint32_t yearsAhead = raceWeek < GetWeekOfYear() ? 1 : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = horses[i];
        if ((words[i] & kVersusValueFirst) == kVersusValueFirst || !IsVersusOwnedHorse(h)) continue;
        // Both branches replace the whole standing, so a flag from RequestStanding lasts only if
        // it is set again here.
        if (firstTest(h) || IsLastWinWithinYear(h, code)) {
            SetStandingOf(&words[i], kVersusRequestFlag | MinUint(kVersusValueFirst, SumHorseGradedPrizeSince(h, code)));
        } else {
            SetStandingOf(&words[i], MaxUint(1, GetHorseClassEarningsAt(h, yearsAhead, raceWeek)));
        }
    }
    SortRun(horses, words, n);
}

void RankGradedRequestsA(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n) {
    RankGradedRequests(code, horses, words, n, IsHorseLevel2GradeOne);
}

void RankGradedRequestsB(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n) {
    RankGradedRequests(code, horses, words, n, IsGradeOneWinner);
}

void RankTrialRequestsA(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n) {
    uint32_t withRight = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!IsForeignBredHorse(horses[i])) continue;
        // Only a horse with the right is counted: the first two keep their standing, the third
        // gets 0.
        if (!CheckTrialRightsA(code, horses[i]) || ++withRight > 2) SetStandingOf(&words[i], 0);
    }
    SortRun(horses, words, n);
}

void RankTrialRequestsB(uint16_t code, uint16_t* horses, uint32_t* words, uint32_t n) {
    const uint32_t limit = StripCodeAge(code) == 0xAA68 ? 3 : 2;
    uint32_t withRight = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!IsForeignBredHorse(horses[i])) continue;
        if (!CheckTrialRightsB(code, horses[i])) {
            SetStandingOf(&words[i], 0);
        } else if (++withRight > limit) {
            // Past the limit a flagged horse keeps a standing above 0 and may still take a place
            // left over; without the flag it falls to 0.
            words[i] &= ~kVersusValueFirst;   // keeps its flag, loses its value
        }
    }
    SortRun(horses, words, n);
}

bool MakeVersusEntries() {
    VersusEntryRun run;
    if (!run.ok()) return false;
    AssignVersusJockeyRegions();
    FindRacehorses(0, CollectVersusEntryRequest, nullptr);
    const uint32_t n = g_Work->count;
    if (n == 0) return true;
    // The order of the two sorts matters: jockeys are booked by key, and only then does SortRun
    // gather the slots. As that sort is stable, equal words stay in key order.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_Work->keys, g_Work->horses, g_Work->words, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 0);
    ChooseVersusJockeys();
    SortRun(g_Work->horses, g_Work->words, n);
    RegisterVersusEntries();
    return true;
}
