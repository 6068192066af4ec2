// The magazine's big-race lists and milestone searches.
#include "magazine/big_race_lists.h"

#include <algorithm>
#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "framework/merge_sort.h"
#include "magazine/magazine_window.h"

namespace {

constexpr uint32_t kHomeGraded = 0x8E000000u;
constexpr uint32_t kOverseasGraded = 0x6E000000u;
constexpr uint32_t kRegionalGraded = 0x1E000000u;

// The week the list callbacks accept (the find callbacks take no context of their own).
uint32_t g_ListPeriod = 0;
// Period and week are set together before ListWeekRaces runs and keep their values afterwards. The
// lists share them, so one list must be finished before another begins.
uint32_t g_ListWeek = 0;

bool IsListWeek(uint16_t code) { return GetCodePeriod(code) == g_ListPeriod && GetCodeWeek(code) == g_ListWeek; }

// Keeps a race of the list week only when a result is stored for it.
uint32_t HasResultInListWeek(uint32_t id) {
    const uint16_t code = static_cast<uint16_t>(id);
    return IsListWeek(code) && !IsResultEmpty(code, 0) ? 1 : 0;
}

uint32_t HasFieldInListWeek(uint32_t id) {
    const uint16_t code = static_cast<uint16_t>(id);
    if (!IsListWeek(code)) return 0;
    // The slot is checked before its entry list is read. A list value of 2 is refused and 3
    // passes.
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    if (!IsEntrySlotValid(slot)) return 0;
    return GetEntryList(slot, nullptr, nullptr) > 2 ? 1 : 0;
}

// The codes of the categories that pass the callback in the list week, by master slot code.
uint32_t ListWeekRaces(uint32_t flags, FindCallback accept, uint16_t* codes, uint32_t room) {
    // The find is given no limit for this buffer, so it is sized for the whole plan and one more,
    // and the count is capped before it is used below.
    std::vector<uint16_t> found(kRacePlanEntries + 1);
    const uint32_t n = std::min<uint32_t>(FindPlanRaces(flags, accept, found.data()), kRacePlanEntries);
    std::vector<uint32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = GetRaceSlotCodeOf(GetRaceIndexFromCode(found[i]));
    // The sort moves `found` along with `keys`, so each code stays with its slot code.
    if (n > 1)
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), found.data(), nullptr, static_cast<int32_t>(n), 1,
                                                      CompareKeys, 0);
    // Cut only after sorting, so a short `room` keeps the first races in order, not the first
    // found: with 5 found and room for 2, the leading two are copied and 2 is returned. The caller
    // does not learn that others were left out.
    const uint32_t kept = std::min(n, room);
    std::copy(found.begin(), found.begin() + kept, codes);
    return kept;
}

uint32_t MilestoneOwnerScore(uint32_t owner) {
    if (!GetOwnerWinMilestone(owner)) return 0;
    // The largest 32-bit value, which no other owner's win count can exceed.
    if (IsPlayerOwner(owner)) return 0xFFFFFFFFu;
    return GetOwnerWins(owner);
}

uint32_t MilestoneJockeyScore(uint32_t jockey) {
    return GetJockeyWinMilestone(jockey) ? GetJockeyWins(jockey) : 0;
}

}  // namespace

uint32_t ListLastWeekRaceCodes(uint32_t flags, uint16_t* codes, uint32_t room) {
    // Sets the list week through the pointers, and must come before the find, whose callback reads
    // it.
    AddWeeksToToday(-1, &g_ListPeriod, &g_ListWeek);
    return ListWeekRaces(flags, HasResultInListWeek, codes, room);
}

LastWeek GetLastWeek() {
    LastWeek w;
    const int32_t carry = AddWeeksToToday(-1, &w.period, &w.week);
    // A negative carry means the step back left the current year: -1 becomes 1, while 0 stays 0.
    w.yearsAgo = carry < 0 ? static_cast<uint32_t>(-carry) : 0;
    return w;
}

uint32_t LastWeekYearsAgo() { return GetLastWeek().yearsAgo; }

uint32_t ListLastWeekBigRaces(uint16_t codes[2]) { return ListLastWeekRaceCodes(kHomeGraded, codes, 2); }

// Unlike last week's list, this one picks races by their entries and not by a stored result.
// `codes` must have room for two; the return value says how many were filled.
uint32_t ListThisWeekBigRaces(uint16_t codes[2]) {
    g_ListPeriod = GetPeriod();
    g_ListWeek = GetWeekOfPeriod();
    return ListWeekRaces(kHomeGraded, HasFieldInListWeek, codes, 2);
}

uint32_t ListLastWeekOverseasRaces(uint16_t* codes, uint32_t room) { return ListLastWeekRaceCodes(kOverseasGraded, codes, room); }
uint32_t ListLastWeekRegionalRaces(uint16_t* codes, uint32_t room) { return ListLastWeekRaceCodes(kRegionalGraded, codes, room); }

uint32_t FindMilestoneOwner() {
    // kOwnerCount stands for "none", so callers must compare with it before using the answer as an
    // owner. g_BestOwner is read only after a find that matched.
    if (FindOwners(kFindDetailedHome | kFindBestPick, MilestoneOwnerScore, nullptr) == 0) return kOwnerCount;
    return g_BestOwner;
}

uint32_t FindMilestoneJockey() {
    // Works as for owners, with kJockeyCount for "none", but the score gives no one a special
    // rank.
    if (FindJockeys(kFindDetailedHome | kFindBestPick, MilestoneJockeyScore, nullptr) == 0) return kJockeyCount;
    return g_BestJockey;
}

uint32_t GetTrialTargetRace(uint32_t rightKind) {
    // Indexed by right kind: 2 gives race 751. Kind 0 and kinds from 8 up give 0xFFFF, meaning no
    // target.
    static constexpr uint32_t kTargets[8] = {0xFFFF, 654, 751, 1009, 643, 742, 975, 725};
    return rightKind < 8 ? kTargets[rightKind] : 0xFFFF;
}

// Every kind but 0 counts, even one from 8 up, so a trial race can still have 0xFFFF as its
// target.
bool IsTrialRace(uint32_t race) { return GetRaceRightKind(race) != 0; }

uint32_t GetRaceTrialTarget(uint32_t race) {
    return IsTrialRace(race) ? GetTrialTargetRace(GetRaceRightKind(race)) : 0xFFFF;
}

// A null list or a count of 0 holds nothing. `list` must have at least `count` entries.
bool IsIdInList(uint32_t count, uint16_t id, const uint16_t* list) {
    if (list == nullptr) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (list[i] == id) return true;
    return false;
}

bool IsIdInFour(uint16_t id, const uint16_t list[4]) { return IsIdInList(4, id, list); }

bool HasResultsTabContent(int32_t tab) {
    // The range is tested before `tab` indexes tabValues.
    if (g_Magazine == nullptr || tab < 0 || tab > 7 || tab >= kMagazineTabCount) return false;
    // Only a tab whose value is 3 depends on the results; another value counts as content without
    // looking at the data.
    if (g_Magazine->tabValues[tab] != 3) return true;
    const MagazineData* data = g_Magazine->data;
    // Either count is enough; with no data or both at 0 the tab is empty.
    return data != nullptr && (data->results.resultCount != 0 || data->results.seriesRaceCount != 0);
}
