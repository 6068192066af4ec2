// The jockey assignment of the week's entry requests and the availability marks of the
// jockey-change dialog.
#include "season/jockey_assignment.h"

#include <vector>

#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "season/weekly_race_entry.h"

namespace {

constexpr uint32_t kJockeyAssignmentNoJockey = kJockeyCount;
constexpr uint32_t kPriorityBits = 0xF0000000u;
constexpr uint32_t kRatingCap = 0x0FFFFFFF;

bool JockeyAssignmentInRange(uint32_t v, uint32_t first, uint32_t last) { return v >= first && v <= last; }

// The overseas horses of circuit A: the detailed 2900-3699 and the light 8100-8699.
bool IsCircuitAHorse(uint32_t horse) {
    return JockeyAssignmentInRange(horse, kRacehorseOverseasFirst, kRacehorseSecondOverseasFirst - 1) ||
           JockeyAssignmentInRange(horse, kRacehorseOverseasLightFirst, 8699);
}
// Those of circuit B: the detailed 3700-4499 and the light 8700 to lightLast.
bool IsCircuitBHorse(uint32_t horse, uint32_t lightLast) {
    return JockeyAssignmentInRange(horse, kRacehorseSecondOverseasFirst, kRacehorseLightFirst - 1) ||
           JockeyAssignmentInRange(horse, 8700, lightLast);
}
bool IsLightHomeHorse(uint32_t horse) {
    return JockeyAssignmentInRange(horse, kRacehorseLightFirst, kRacehorseOverseasLightFirst - 1);
}

// The race a request's horse asks for: its region, day index and entry slot.
struct RequestRace {
    uint32_t region;
    uint32_t day;
    uint32_t slot;
};

// The slot comes from the race itself: the next week's trial stores its requests with key 0.
RequestRace ReadRaceOf(const EntryWork* w, uint32_t request) {
    const uint16_t code = StripCodeAge(static_cast<uint16_t>(GetHorseNextRace(w->horses[request])));
    return {GetCodeRegion(code), GetCodeDayIndex(code), GetEntrySlotOfCode(code, 0)};
}

// The races of an assignment's requests, read once when its requests are sorted: the assignment
// moves no request and changes no plan, so they hold until it ends.
struct RequestRaces {
    const EntryWork* work;
    std::vector<RequestRace> races;
};
const RequestRaces* g_RequestRaces = nullptr;

class RequestRacesScope {
public:
    explicit RequestRacesScope(const EntryWork* w) : outer_(g_RequestRaces) {
        races_.work = w;
        races_.races.reserve(w->count);
        for (uint32_t i = 0; i < w->count; ++i) races_.races.push_back(ReadRaceOf(w, i));
        g_RequestRaces = &races_;
    }
    ~RequestRacesScope() { g_RequestRaces = outer_; }
    RequestRacesScope(const RequestRacesScope&) = delete;
    RequestRacesScope& operator=(const RequestRacesScope&) = delete;

private:
    RequestRaces races_;
    const RequestRaces* outer_;
};

RequestRace RaceOf(const EntryWork* w, uint32_t request) {
    const RequestRaces* known = g_RequestRaces;
    if (known != nullptr && known->work == w && request < known->races.size()) return known->races[request];
    return ReadRaceOf(w, request);
}

bool PlayerAsksForRace(const EntryWork* w, uint32_t request) {
    const uint32_t slot = RaceOf(w, request).slot;
    return slot < kEntrySlotCount && w->playerRaceFlags[slot] != 0;
}

bool HasJockey(const EntryWork* w, uint32_t request) { return w->assignedJockey[w->horses[request]] < kJockeyAssignmentNoJockey; }

bool IsVisitingNow(uint32_t jockey, uint32_t period, uint32_t week) {
    return IsJockeyVisiting(jockey) && IsJockeyVisitWeek(jockey, period, week);
}

// Tries the jockeys in order until one takes the request.
bool TryInOrder(const std::vector<uint16_t>& jockeys, uint32_t request) {
    for (uint16_t j : jockeys) {
        if (TryAssignJockey(j, request)) return true;
    }
    return false;
}

// Jockeys ordered by a score, largest first (ascending with ascending set), ties in id order.
void SortJockeys(std::vector<uint16_t>& jockeys, std::vector<uint32_t>& scores, bool ascending) {
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(scores.data(), jockeys.data(), nullptr,
                                                  static_cast<int32_t>(jockeys.size()), ascending ? 1 : 0,
                                                  CompareKeys, 0);
}

// The active main jockeys of the two home regions, in id order.
std::vector<uint16_t> HomeMainJockeys() {
    std::vector<uint16_t> ids(kJockeyCount + 1);
    ids.resize(FindJockeysNoFilter(kFindDetailedHome, ids.data()));
    return ids;
}

bool IsFreeFor(const EntryWork* w, uint32_t jockey, const RequestRace& race) {
    const uint32_t r = w->regions[jockey][race.day];
    return r == kRegionUndecided || r == race.region;
}

// The visitors by the affiliations whose jockeys ride them.
constexpr uint32_t kVisitorGroups = 4;
uint32_t VisitorGroupOf(uint32_t horse) {
    if (horse >= kRacehorseRegionalFirst) return 0;
    if (IsCircuitAHorse(horse)) return 1;
    if (IsNeverAwayId(horse)) return 2;
    return 3;
}

// The affiliations whose jockeys ride a visitor of the group.
bool RidesForVisitorGroup(uint32_t group, uint32_t affiliation) {
    switch (group) {
        case 0: return JockeyAssignmentInRange(affiliation, 8, 21);
        case 1: return affiliation == 2;
        case 2: return affiliation == 7;
        default: return JockeyAssignmentInRange(affiliation, 3, 5);
    }
}

// The jockey lists the flagged requests read, made once per assignment: the assignment writes
// only its work arrays, never a jockey's record, so the lists hold until it ends.
struct FlaggedJockeyLists {
    // The home main jockeys ordered by last year's rank, best first, ties in id order.
    std::vector<uint16_t> mainsByRank;
    // The home main jockeys by their skill for each running style, best first, ties in id order.
    std::vector<uint16_t> mainsBySkill[4];
    // For each visitor group, the jockeys of used slots who ride and may ride its horses, in id
    // order, with their affiliations.
    std::vector<uint16_t> riding[kVisitorGroups];
    std::vector<uint32_t> ridingAffiliation[kVisitorGroups];

    FlaggedJockeyLists() {
        const std::vector<uint16_t> mains = HomeMainJockeys();
        mainsByRank = mains;
        std::vector<uint32_t> keys(mains.size());
        for (size_t k = 0; k < mains.size(); ++k) keys[k] = GetJockeyRankHistory(mains[k], 0);
        SortJockeys(mainsByRank, keys, true);
        for (uint32_t style = 0; style < 4; ++style) {
            mainsBySkill[style] = mains;
            for (size_t k = 0; k < mains.size(); ++k) keys[k] = GetJockeySkillForStyle(mains[k], style) + 1;
            SortJockeys(mainsBySkill[style], keys, false);
        }
        for (uint32_t j = 0; j < kJockeyCount; ++j) {
            if (IsJockeySlotEmpty(j) || IsJockeyInactive(j)) continue;
            const uint32_t affiliation = GetJockeyAffiliation(j);
            for (uint32_t group = 0; group < kVisitorGroups; ++group) {
                if (!RidesForVisitorGroup(group, affiliation)) continue;
                riding[group].push_back(static_cast<uint16_t>(j));
                ridingAffiliation[group].push_back(affiliation);
            }
        }
    }
};

void AssignFlaggedRequest(EntryWork* w, uint32_t request, uint32_t period, uint32_t week,
                          const FlaggedJockeyLists& lists) {
    const uint32_t h = w->horses[request];
    if (IsLightHomeHorse(h)) return;
    const RequestRace race = RaceOf(w, request);
    if (IsDetailedDomesticId(h) && IsPlayerHorse(h)) {
        TryAssignJockey(GetPlannedJockey(FindHorseExtraSlot(h)), request);
        return;
    }
    if (IsDetailedDomesticId(h) && race.region == 7) {
        const uint32_t trainer = GetHorseTrainer(h);
        if (!TryAssignJockey(GetHorseJockey(h), request)) {
            const uint32_t previous = GetHorsePreviousJockey(h);
            if (previous >= kJockeyAssignmentNoJockey || !TryAssignJockey(previous, request)) {
                const bool b0 = TryAssignJockey(GetTrainerJockeyB(trainer, 0), request) != 0;
                const bool b1 = TryAssignJockey(GetTrainerJockeyB(trainer, 1), request) != 0;
                if (!b0 && !b1) {
                    for (uint32_t j = 0; j < kJockeyCount; ++j) {
                        if (!IsJockeySlotEmpty(j) && IsVisitingNow(j, period, week) && TryAssignJockey(j, request)) break;
                    }
                }
                TryAssignJockey(GetTrainerJockey(trainer), request);
            }
        }
        // Whatever happened before, the best-ranked free main jockey takes the ride.
        TryInOrder(lists.mainsByRank, request);
        return;
    }
    if (TryAssignJockey(GetHorseJockey(h), request)) return;
    std::vector<uint16_t> jockeys;
    const uint32_t group = VisitorGroupOf(h);
    jockeys.reserve(IsDetailedDomesticId(h) ? lists.mainsByRank.size() : lists.riding[group].size());
    if (IsDetailedDomesticId(h)) {
        // The free ones in skill order: leaving out entries of a stably sorted list gives the
        // stable order of what is left.
        for (uint16_t j : lists.mainsBySkill[RunningStyleOf(h)]) {
            if (IsFreeFor(w, j, race)) jockeys.push_back(j);
        }
    } else {
        // The jockeys who may ride it, in id order: the draws go to the same jockeys in the same
        // order as over every jockey.
        const std::vector<uint16_t>& riding = lists.riding[group];
        const std::vector<uint32_t>& affiliations = lists.ridingAffiliation[group];
        std::vector<uint32_t> scores;
        scores.reserve(riding.size());
        const uint32_t location = GetHorseStableLocation(h);
        for (size_t k = 0; k < riding.size(); ++k) {
            const uint16_t j = riding[k];
            const uint32_t affiliation = affiliations[k];
            if (!IsFreeFor(w, j, race)) continue;
            jockeys.push_back(j);
            scores.push_back(affiliation == location ? 100 : RandomBelow(100));
        }
        SortJockeys(jockeys, scores, false);
    }
    TryInOrder(jockeys, request);
}

// Main jockeys without a ride on a home race day go to their own region while it has room, else to
// the other home region, else to the local meeting.
void SpreadHomeJockeys(EntryWork* w, const std::vector<uint16_t>& ranked) {
    for (uint16_t j : ranked) {
        if (IsJockeyVisiting(j)) continue;
        uint32_t p = GetJockeyAffiliation(j);
        if (p > 1) continue;
        for (uint32_t day = 1; day <= 2; ++day) {
            if (w->regions[j][day] != kRegionUndecided) continue;
            uint32_t* counters = w->dayCounters[day - 1];
            if (counters[p] >= w->capacity) p = 1 - p;
            const uint32_t region = counters[p] < w->capacity ? p : 2;
            w->regions[j][day] = static_cast<uint8_t>(region);
            ++counters[region];
        }
    }
}

}  // namespace

// ---- Ratings and eligibility ----------------------------------------------------------------------------

LastRun::LastRun(uint32_t horse) : horse_(horse), code_(static_cast<uint16_t>(GetHorseLastRace(horse))) {
    const uint32_t age = GetHorseAge(horse);
    if (!IsRaceCodeValid(code_) || GetCodeAge(code_) > age) return;
    known_ = true;
    yearsAgo_ = age - GetCodeAge(code_);
}

uint32_t LastRun::Place() {
    if (!placeRead_) {
        place_ = FindResultRunner(code_, horse_, yearsAgo_);
        placeRead_ = true;
    }
    return place_;
}

uint32_t RateEntryForJockey(uint32_t horse, uint32_t race) {
    LastRun last(horse);
    return RateEntryForJockey(horse, race, last);
}

uint32_t RateEntryForJockey(uint32_t horse, uint32_t race, LastRun& lastRun) {
    uint64_t rating = 0;
    if (IsDetailedDomesticId(horse)) {
        rating = 1 + MinUint(GetHorseCurrentClassEarnings(horse), 20000) / 100;
        const uint16_t last = lastRun.Code();
        if (lastRun.Known()) {
            const uint32_t place = lastRun.Place();
            if (place < 5) {
                const uint32_t lastRace = GetRaceIndexFromCode(last);
                rating += MinUint(GetRacePrize(lastRace, 0), 10000) * (5 - place) / (IsAwayRace(lastRace) ? 250 : 500);
            }
        }
        rating += GetHorsePopularity(horse);
        rating += 5 * GetHorseSpeed(horse);
        rating += 3 * static_cast<uint32_t>(MaxInt(2 * static_cast<int32_t>(GetHorseStrength(horse)) - 80, 0));
        const int32_t distance = static_cast<int32_t>(GetRaceDistance(race));
        const int32_t preferred = static_cast<int32_t>(GetHorseDistance(horse));
        const int32_t range = static_cast<int32_t>(GetHorseRange(horse));
        if (distance == preferred) {
            rating += 100;
        } else if (distance >= preferred - range && distance <= preferred + range) {
            rating += 80;
        } else {
            const int32_t outside = distance < preferred - range ? preferred - range - distance : distance - preferred - range;
            rating += static_cast<uint32_t>(MaxInt(80 - outside / 5, 0));
        }
        const uint32_t surface = GetHorseSurface(horse);   // 0 turf, 1 all-round, 2 dirt
        const uint32_t suited = IsTurfRace(race) ? 0 : 2;
        rating += surface == suited ? 30 : surface == 1 ? 18 : 0;
    } else if (horse < kRacehorseLightFirst || horse >= kRacehorseOverseasLightFirst) {
        rating = GetHorseTotalEarnings(horse);
    }
    rating += GetRacePrize(race, 0) / 20;
    uint32_t r = static_cast<uint32_t>(rating > kRatingCap ? kRatingCap : rating);
    const uint32_t venue = GetRaceVenueKind(race);
    const bool home = IsDomesticId(horse);
    if (venue == 1) {
        if (home) {
            r |= IsPlayerHorse(horse) ? 0x80000000u : 0x40000000u;
        } else {
            const bool circuitA = IsCircuitAHorse(horse);
            const bool circuitB = IsCircuitBHorse(horse, 9299);
            const bool atHome = (circuitA && IsOverseasAwayRace(race)) || (circuitB && IsRegionalAwayRace(race));
            r |= atHome ? 0x40000000u : 0x20000000u;
        }
    } else if (!home) {
        r |= venue == 2 ? 0x20000000u : venue == 0 ? 0x40000000u : 0;
    }
    return r;
}

bool IsJockeyEligibleForHorse(uint32_t horse, uint32_t jockey) {
    if (jockey >= kJockeyAssignmentNoJockey) return false;
    bool ok = false;
    if (IsDetailedDomesticId(horse)) {
        ok = jockey < 240 || IsJockeyVisiting(jockey);
    } else if (IsLightHomeHorse(horse)) {
        ok = jockey < 300;
    } else if (IsRegionalId(horse)) {
        ok = JockeyAssignmentInRange(jockey, 370, 399);
    } else if (IsCircuitAHorse(horse)) {
        ok = JockeyAssignmentInRange(jockey, 300, 329);
    } else if (IsCircuitBHorse(horse, 9349)) {
        ok = JockeyAssignmentInRange(jockey, 330, 359);
    } else if (IsNeverAwayId(horse)) {
        ok = JockeyAssignmentInRange(jockey, 360, 369);
    }
    return ok;
}

uint32_t GetHorsePreviousJockey(uint32_t horse) {
    if (IsPlayerHorse(horse)) return GetPlannedJockey(FindHorseExtraSlot(horse));
    LastRun last(horse);
    return GetHorsePreviousJockey(horse, last);
}

uint32_t GetHorsePreviousJockey(uint32_t horse, LastRun& last) {
    if (IsPlayerHorse(horse)) return GetPlannedJockey(FindHorseExtraSlot(horse));
    if (!last.Known()) return kJockeyAssignmentNoJockey;
    const uint32_t place = last.Place();
    if (place >= kEntryPlaces) return kJockeyAssignmentNoJockey;
    return MinUint(GetResultJockey(last.Code(), place, last.YearsAgo()), kJockeyAssignmentNoJockey);
}

uint32_t RunningStyleOf(uint32_t horse) {
    const bool tempered = GetHorseTemper1(horse) != 0;
    const uint32_t flexibility = GetHorseFlexibility2(horse);
    if (GetHorseTraitCode(horse) != 2 && (flexibility <= 1 || flexibility <= GetHorseGuts1(horse))) {
        return tempered ? 1 : 0;
    }
    return tempered ? 2 : 3;
}

uint32_t GetJockeySkillForStyle(uint32_t jockey, uint32_t style) {
    if (style == 0) return GetJockeyFrontSkill(jockey);
    if (style == 3) return GetJockeyDeepCloseSkill(jockey);
    return GetJockeyStalkSkill(jockey);
}

uint32_t RankedJockeyKey(uint32_t jockey) {
    uint32_t place = GetJockeyRankHistory(jockey, 0);
    if (IsJockeyVisiting(jockey)) {
        place = 9;
    } else if (place == 255) {
        place = 79;
    }
    return place * 65536 + jockey;
}

// ---- Assignment --------------------------------------------------------------------------------------------

uint32_t TryAssignJockey(uint32_t jockey, uint32_t request) {
    EntryWork* w = CurrentEntryWork();
    if (w == nullptr || request >= w->count) return 0;
    const uint32_t h = w->horses[request];
    if (jockey >= kJockeyAssignmentNoJockey || IsJockeyInactive(jockey) || !IsJockeyEligibleForHorse(h, jockey)) return 0;
    const RequestRace race = RaceOf(w, request);
    uint8_t* regions = w->regions[jockey];
    if (race.region >= 3 && race.region <= 6) {
        if (IsJockeyVisiting(jockey)) return 0;
        for (uint32_t d = 0; d < 3; ++d) {
            if (regions[d] != kRegionUndecided && regions[d] != race.region) return 0;
        }
    }
    if (race.day > 2 || race.slot >= kEntrySlotCount) return 0;
    const uint32_t current = regions[race.day];
    if (current == kRegionUndecided) {
        if (race.region < 3) {
            if (jockey < kJockeyDetailedCount && race.day >= 1) {
                uint32_t& counter = w->dayCounters[race.day - 1][race.region];
                if (counter >= w->capacity) return 0;
                ++counter;
            }
            regions[race.day] = static_cast<uint8_t>(race.region);
        } else if (race.region == 7) {
            regions[race.day] = 7;
        } else if (race.region == 3 || race.region == 4) {
            for (uint32_t d = 0; d < 3; ++d) regions[d] = static_cast<uint8_t>(race.region);
        }
    } else if (current != race.region || w->marks[jockey][race.slot] != 0) {
        return 0;
    }
    // A later success replaces the horse's jockey; the earlier one keeps his mark and region.
    w->marks[jockey][race.slot] = 1;
    w->assignedJockey[h] = static_cast<uint16_t>(jockey);
    return 1;
}

int WantsJockey(uint32_t horse, uint32_t jockey) {
    const EntryWork* w = CurrentEntryWork();
    if (w == nullptr || horse >= kRacehorseCount) return 0;
    for (uint32_t k = 0; k < w->candidateCount[horse] && k < kJockeyCandidates; ++k) {
        if (w->candidates[horse][k] == jockey) return 1;
    }
    if (!IsPlayerHorse(horse) && IsJockeyVisiting(jockey)) return ChancePercent(25) ? 1 : 0;
    return 0;
}

int GiveJockeyToPlayerFirst(uint32_t request, uint32_t bonus, uint32_t jockey) {
    const EntryWork* w = CurrentEntryWork();
    if (w == nullptr || request >= w->count) return 0;
    const uint64_t own = w->ratings[request];
    for (uint32_t k = request + 1; k < w->count && static_cast<uint64_t>(w->ratings[k]) + bonus >= own; ++k) {
        const uint32_t h = w->horses[k];
        if (!IsPlayerHorse(h) || w->candidateCount[h] == 0 || w->candidates[h][0] != jockey) continue;
        if (w->assignedJockey[h] < kJockeyAssignmentNoJockey) continue;
        if (TryAssignJockey(jockey, k)) return 1;
    }
    return 0;
}

void AssignJockeys(uint32_t period, uint32_t week) {
    EntryWork* w = CurrentEntryWork();
    if (w == nullptr || w->count == 0) return;
    const uint32_t n = w->count;
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(w->ratings, w->horses, w->keys, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 0);
    const RequestRacesScope races(w);
    for (auto& day : w->dayCounters) {
        for (uint32_t& c : day) c = 0;
    }
    w->capacity = HasScheduledRaces(2, period, week) ? 40 : 60;

    // 1. The flagged requests stand first after the sort.
    if ((w->ratings[0] & kPriorityBits) != 0) {
        const FlaggedJockeyLists lists;
        for (uint32_t i = 0; i < n && (w->ratings[i] & kPriorityBits) != 0; ++i) {
            AssignFlaggedRequest(w, i, period, week, lists);
        }
    }

    // 2. Visiting jockeys keep the horses they rode last. A horse's last jockey is read once: the
    //    assignment changes neither results nor plans.
    constexpr uint32_t kNotRead = 0xFFFFFFFFu;
    std::vector<uint32_t> previous(n, kNotRead);
    for (uint32_t j = 0; j < kJockeyCount; ++j) {
        if (IsJockeySlotEmpty(j) || !IsVisitingNow(j, period, week)) continue;
        for (uint32_t i = 0; i < n; ++i) {
            if (HasJockey(w, i)) continue;
            if (previous[i] == kNotRead) previous[i] = GetHorsePreviousJockey(w->horses[i]);
            if (previous[i] == j) TryAssignJockey(j, i);
        }
        for (uint32_t day = 1; day <= 2; ++day) {
            if (w->regions[j][day] == kRegionUndecided) w->regions[j][day] = static_cast<uint8_t>(j % 2);
        }
    }

    // 3. The ranked jockeys, best placed first.
    std::vector<uint16_t> ranked;
    std::vector<uint32_t> keys;
    for (uint32_t j = 0; j < kJockeyCount; ++j) {
        if (IsJockeySlotEmpty(j) || IsJockeyInactive(j) || GetJockeyAffiliation(j) > 5) continue;
        if (j >= kJockeyDetailedCount && !IsVisitingNow(j, period, week)) continue;
        ranked.push_back(static_cast<uint16_t>(j));
        keys.push_back(RankedJockeyKey(j));
    }
    SortJockeys(ranked, keys, true);

    // 4. Each ranked jockey rides the horses that want him; one who likes the player keeps himself
    //    for the player's horse of the same race when it stands close enough.
    //    A jockey who is not visiting is wanted only by the requests that list him, so he looks
    //    at those alone, in the same order; a visiting one may be wanted by chance and looks at all.
    //    The requests that list each jockey, once each, in request order: the jockey's run of
    //    `listing` from first[j] to first[j + 1].
    const auto eachListing = [&](const auto& take) {
        std::vector<uint32_t> lastListed(kJockeyCount, n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t h = w->horses[i];
            if (h >= kRacehorseCount) continue;
            for (uint32_t k = 0; k < w->candidateCount[h] && k < kJockeyCandidates; ++k) {
                const uint32_t j = w->candidates[h][k];
                if (j >= kJockeyCount || lastListed[j] == i) continue;
                lastListed[j] = i;
                take(j, i);
            }
        }
    };
    std::vector<uint32_t> first(kJockeyCount + 1, 0);
    eachListing([&](uint32_t j, uint32_t) { ++first[j + 1]; });
    for (uint32_t j = 0; j < kJockeyCount; ++j) first[j + 1] += first[j];
    std::vector<uint32_t> listing(first[kJockeyCount]);
    std::vector<uint32_t> next(first.begin(), first.end() - 1);
    eachListing([&](uint32_t j, uint32_t i) { listing[next[j]++] = i; });
    for (uint16_t j : ranked) {
        const bool visiting = IsJockeyVisiting(j) != 0;
        const uint32_t bonus = visiting ? 0 : 50 * static_cast<uint32_t>(MaxInt(static_cast<int32_t>(GetJockeyAffinity(j)) - 30, 0));
        const auto offer = [&](uint32_t i) {
            const uint32_t h = w->horses[i];
            if (HasJockey(w, i) || !WantsJockey(h, j)) return;
            if (bonus == 0 || IsPlayerHorse(h)) {
                TryAssignJockey(j, i);
            } else if (!(PlayerAsksForRace(w, i) && GiveJockeyToPlayerFirst(i, bonus, j))) {
                TryAssignJockey(j, i);
            }
        };
        if (visiting) {
            for (uint32_t i = 0; i < n; ++i) offer(i);
        } else {
            for (uint32_t p = first[j]; p < first[j + 1]; ++p) offer(listing[p]);
        }
    }

    // 5. Home regions of the main jockeys still without one.
    SpreadHomeJockeys(w, ranked);

    // 6. The best three quarters of the requests take the first ranked jockey who can ride.
    const uint32_t best = PercentOf(n, 75);
    for (uint32_t i = 0; i < best; ++i) {
        if (!HasJockey(w, i)) TryInOrder(ranked, i);
    }

    // 7. Everyone else from a random place in the shuffled list; nobody to try, nothing to do.
    if (ranked.empty()) return;
    const uint32_t size = static_cast<uint32_t>(ranked.size());
    ShuffleUint16(ranked.data(), size, size);
    for (uint32_t i = 0; i < n; ++i) {
        if (HasJockey(w, i)) continue;
        const uint32_t start = RandomBelow(static_cast<uint16_t>(size));
        for (uint32_t k = 0; k < size; ++k) {
            if (TryAssignJockey(ranked[(start + k) % size], i)) break;
        }
    }
}

uint32_t BlockAllJockeyRegions(uint32_t jockey) {
    if (jockey >= kJockeyAssignmentNoJockey) return 0;
    EntryWork* w = CurrentEntryWork();
    for (uint32_t d = 0; d < 3; ++d) {
        SetJockeyRidingRegion(jockey, d, kRegionUndecided);
        if (w != nullptr) w->regions[jockey][d] = kRegionUndecided;
    }
    return 0;
}

uint32_t RestoreJockeyRegions(uint32_t jockey) {
    const EntryWork* w = CurrentEntryWork();
    if (jockey >= kJockeyAssignmentNoJockey || w == nullptr) return 0;
    for (uint32_t d = 0; d < 3; ++d) SetJockeyRidingRegion(jockey, d, w->regions[jockey][d]);
    return 0;
}

// ---- Availability marks -----------------------------------------------------------------------------------

namespace {
RequestRace g_MarkRace{0, 1, kEntrySlotCount};
}

void SetJockeyMarkRace(uint16_t code) {
    const uint16_t plain = StripCodeAge(code);
    g_MarkRace = {GetCodeRegion(plain), MinUint(GetCodeDayIndex(plain), 2), GetEntrySlotOfCode(plain, 0)};
}

void MarkJockeyAvailability(const uint16_t* jockeys, uint32_t* flags) {
    if (jockeys == nullptr || flags == nullptr) return;
    const EntryWork* w = CurrentEntryWork();
    for (uint32_t k = 0; jockeys[k] < kJockeyAssignmentNoJockey; ++k) {
        const uint32_t j = jockeys[k];
        const uint32_t r = w != nullptr ? w->regions[j][g_MarkRace.day] : GetJockeyRidingRegion(j, g_MarkRace.day);
        SetJockeyRegion(j, r);
        const bool booked = w != nullptr && g_MarkRace.slot < kEntrySlotCount && w->marks[j][g_MarkRace.slot] != 0;
        const bool away = r >= 3 && r <= 6;
        const bool elsewhere = r != kRegionUndecided && r != g_MarkRace.region;
        if (away || elsewhere || (r == g_MarkRace.region && booked)) flags[j] = 1;
    }
}
