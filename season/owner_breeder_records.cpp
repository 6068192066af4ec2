// The yearly owner and breeder records: wins of the season counted from the stored results.
#include "season/owner_breeder_records.h"

#include "database/queries/find_queries.h"
#include "database/entities/game_records.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"

namespace {

constexpr uint32_t kCountedOwners = 108;   // the overseas and regional owners are not counted
// Compared strictly, so grades 8 and up count as graded. A win at grade 10 raises all three counts
// of WinCounts, one at grade 8 only the wins and the graded wins.
constexpr uint32_t kGradedAbove = 7;
constexpr uint32_t kGradeOne = 10;
// Every race slot of a year: 13 periods of 4 weeks, three two-day meetings of 11 races, two
// one-day meetings of 14 and one of 2; and the end marker.
constexpr uint32_t kYearSlotCapacity = 13 * 4 * (3 * 2 * 11 + 2 * 14 + 2) + 1;

struct WinCounts {
    uint16_t wins = 0;
    uint16_t graded = 0;
    uint16_t gradeOne = 0;

    void Add(bool isGraded, bool isGradeOne) {
        ++wins;
        if (isGraded) ++graded;
        if (isGradeOne) ++gradeOne;
    }
};

// Alive only while the tally runs.
WinCounts* g_OwnerCounts = nullptr;
// Both pointers lead to arrays on the stack of TallyYearWinsByOwnerAndBreeder. They exist because
// the query callbacks receive nothing but an id.
WinCounts* g_RanchCounts = nullptr;

// Raises a record to `value` when strictly beaten; true when it was.
template <typename Get, typename Set, typename SetName>
bool Raise(uint32_t value, const char* holder, Get get, Set set, SetName setName) {
    // An equal value does not pass, so the earlier holder keeps a tied record: with 30 stored, 30
    // changes nothing and 31 replaces both value and name.
    if (value <= get()) return false;
    set(value);
    setName(holder);
    return true;
}

}  // namespace

uint32_t UpdateOwnerYearRecords(uint32_t owner) {
    if (owner >= kOwnerCount || g_OwnerCounts == nullptr) return 0;
    const WinCounts& c = g_OwnerCounts[owner];
    const char* name = GetOwnerDisplayName(owner);
    // Earnings come from the owner's running yearly figure, not from the results, so this has to
    // run before AdjustOwnerYearly resets it to 0. The breeders depend on AdjustRanchYearly in the
    // same way.
    Raise(GetOwnerEarnings(owner), name, GetRecordOwnerYearEarnings, SetRecordOwnerYearEarnings,
          SetRecordOwnerYearEarningsName);
    Raise(c.wins, name, GetRecordOwnerYearWins, SetRecordOwnerYearWins, SetRecordOwnerYearWinsName);
    Raise(c.graded, name, GetRecordOwnerYearGradedWins, SetRecordOwnerYearGradedWins, SetRecordOwnerYearGradedWinsName);
    Raise(c.gradeOne, name, GetRecordOwnerYearGradeOneWins, SetRecordOwnerYearGradeOneWins,
          SetRecordOwnerYearGradeOneWinsName);
    return 0;
}

uint32_t UpdateBreederYearRecords(uint32_t ranch) {
    if (ranch >= kRanchCount || g_RanchCounts == nullptr) return 0;
    const WinCounts& c = g_RanchCounts[ranch];
    const char* name = GetRanchName(ranch);
    const uint32_t suffix = GetRanchSuffix(ranch);
    // The suffix belongs to the holder's name, so it is written only when this record was raised;
    // otherwise the old holder would stand with another ranch's suffix.
    if (Raise(GetRanchPrize(ranch), name, GetRecordBreederYearEarnings, SetRecordBreederYearEarnings,
              SetRecordBreederYearEarningsName)) {
        SetRecordBreederYearEarningsSuffix(suffix);
    }
    if (Raise(c.wins, name, GetRecordBreederYearWins, SetRecordBreederYearWins, SetRecordBreederYearWinsName)) {
        SetRecordBreederYearWinsSuffix(suffix);
    }
    if (Raise(c.graded, name, GetRecordBreederYearGradedWins, SetRecordBreederYearGradedWins,
              SetRecordBreederYearGradedWinsName)) {
        SetRecordBreederYearGradedWinsSuffix(suffix);
    }
    if (Raise(c.gradeOne, name, GetRecordBreederYearGradeOneWins, SetRecordBreederYearGradeOneWins,
              SetRecordBreederYearGradeOneWinsName)) {
        SetRecordBreederYearGradeOneWinsSuffix(suffix);
    }
    return 0;
}

void TallyYearWinsByOwnerAndBreeder() {
    WinCounts owners[kOwnerCount] = {};
    WinCounts ranches[kRanchCount] = {};
    static uint16_t slots[kYearSlotCapacity];
    const uint32_t n = FindRaceSlotsNoFilter(0, slots);
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t code = slots[i];
        if (IsResultEmpty(code, 0)) continue;
        const uint32_t grade = GetRaceGrade(GetRaceIndexFromCode(code));
        const bool graded = grade > kGradedAbove;
        const bool gradeOne = grade == kGradeOne;
        const uint32_t winner = GetResultRunner(code, 0, 0);
        // Ownership is looked up by horse id alone, so a win goes to the owner the horse has when
        // the tally runs.
        const uint32_t owner = GetHorseOwner(winner);
        // The range test comes before the array is touched. A winner whose owner is not counted
        // can still count for the breeder below, and the other way round.
        if (owner < kOwnerCount && owner < kCountedOwners && IsOwnerIdBelow108(owner)) owners[owner].Add(graded, gradeOne);
        const uint32_t ranch = GetHorseBirthRanch(winner);
        if (ranch < kRanchCount && IsDomesticRanch(ranch)) ranches[ranch].Add(graded, gradeOne);
    }
    g_OwnerCounts = owners;
    g_RanchCounts = ranches;
    // Records are raised one owner at a time, so after the query the highest value stands, and of
    // several equal new bests the first one visited holds it.
    FindOwners(kFindDetailedHome, UpdateOwnerYearRecords, nullptr);
    FindRanches(0xA0000000u, UpdateBreederYearRecords, nullptr);
    // The arrays end with this function, so the pointers are cleared before it returns.
    g_OwnerCounts = nullptr;
    g_RanchCounts = nullptr;
}
