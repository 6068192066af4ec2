// The weekly checks that mark notable horses at the player's stable for the main screen.
#include "season/notable_horse_checks.h"

#include <vector>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"

// Decides which notable-horse flags to raise, through a table of parameterless checks that each
// answer yes or no. RunNotableHorseChecks calls them in table order and uses the position as the
// flag number, so reordering the entries changes which flag a check raises. Five checks answer
// only in one calendar week and for a reputed player; CheckBestRunnerInGI depends on the week's
// races instead. Three of them feed their candidates to a GreatestValue to learn whether the
// player has one of the best. The checks only read the game's records, and flags are set here but
// not cleared.
const NotableCheck NotableHorseChecks[kNotableCheckCount] = {
    CheckFastestHorseOwned,      CheckBestRunnerInGI,        CheckFoalCrop,
    CheckFastestTwoYearOld, CheckFastUnsoldYoungHorse, CheckStrongStud,
};

namespace {

constexpr uint32_t kBit(uint32_t n) { return 1u << n; }
// Racehorse ids 0-4499 of the find queries; the age group's bit of two-year-olds.
constexpr uint32_t kDetailedRacehorses = 0xBC000000u;
constexpr uint32_t kNotableHorseChecksAgeTwo = kBit(21);
// The young horses' age group: foals.
constexpr uint32_t kFoals = kBit(26);
constexpr uint32_t kEntryListCapacity = 32;

constexpr uint32_t kReputedFrom = 10000;   // the player's reputation from which he counts as reputed
bool IsReputed() { return GetOwnerReputation(kPlayerOwner) >= kReputedFrom; }

// The running maximum of the checks that ask whether one of the best is the player's: a higher
// value decides alone, an equal one can only make the answer yes.
class GreatestValue {
public:
    // The order of visits does not matter. A rival's 70 and then the player's 70 gives yes; a
    // rival's 71 after that turns it to no. With nothing visited the answer stays no.
    void Visit(uint32_t value, bool players) {
        if (value > max_) {
            max_ = value;
            result_ = players;
        } else if (value == max_ && !result_) {
            result_ = players;
        }
    }
    bool result() const { return result_; }

private:
    uint32_t max_ = 0;
    bool result_ = false;
};

// Runs a find query into a buffer and trims it to the count returned. The capacity must cover all
// the query can find: find writes through a bare pointer, and a count above the buffer's size
// would pad the list with id 0.
template <typename Find>
std::vector<uint16_t> List(uint32_t capacity, Find find) {
    std::vector<uint16_t> ids(capacity + 1);
    ids.resize(find(ids.data()));
    return ids;
}

uint32_t RunnerStrength(uint32_t horse) {
    return GetHorseCondition(horse) + GetHorseForm(horse) + GetHorseStrength(horse) + GetHorseGuts1(horse) +
           GetHorseFlexibility2(horse) + GetHorseSpeed(horse);
}

// One weak point is enough. The speed band includes both ends, so 63 is a flaw and 64 is not.
bool HasFlaw(uint32_t young) {
    const uint32_t speed = GetYoungHorseSpeed(young);
    return (speed >= 46 && speed <= 63) || GetYoungHorseFlexibility2(young) <= 1 || GetYoungHorseGuts1(young) <= 1 ||
           GetYoungHorseHealth2(young) <= 1;
}

}  // namespace

bool CheckFastestHorseOwned() {
    if (!IsCalendarWeek(2, 4) || !IsReputed()) return false;
    // One maximum runs through all four lists, so a racehorse's speed competes directly with that
    // of a foal, a stallion or a mare. Racehorses and young horses count as the player's by
    // ownership, breeding stock by standing at his ranch.
    GreatestValue best;
    for (uint16_t h : List(kRacehorseCount, [](uint16_t* out) { return FindRacehorses(0, nullptr, out); })) {
        best.Visit(GetHorseSpeed(h), IsPlayerHorse(h) != 0);
    }
    for (uint16_t y : List(kYoungHorseNone, [](uint16_t* out) { return FindYoungHorses(0, nullptr, out); })) {
        best.Visit(GetYoungHorseSpeed(y), IsPlayerYoungHorse(y) != 0);
    }
    for (uint16_t s : List(kStallionNone, [](uint16_t* out) { return FindStallions(0, nullptr, out); })) {
        best.Visit(GetStallionSpeed(s), IsStallionAtPlayerRanch(s) != 0);
    }
    for (uint16_t b : List(kBroodmareNone, [](uint16_t* out) { return FindBroodmares(0, nullptr, out); })) {
        best.Visit(GetBroodmareSpeed(b), IsBroodmareAtPlayerRanch(b) != 0);
    }
    return best.result();
}

bool CheckBestRunnerInGI() {
    // Shared by all the grade-one fields visited: with two such races, a rival's 420 in one beats
    // the player's 400 in the other. If the player has no runner in any, the answer is no.
    GreatestValue best;
    std::vector<uint32_t> seen;
    for (uint16_t h : List(kRacehorseCount, [](uint16_t* out) { return FindPlayerHorses(0, nullptr, out); })) {
        if (!IsDetailedDomesticId(h)) continue;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
        if (!IsRaceCodeSet(next) || !IsRaceCodeThisWeek(next) || !IsGradeOneRace(GetRaceIndexFromCode(next))) continue;
        const uint32_t slot = GetEntrySlotOfCode(next, 1);
        if (!IsEntrySlotValid(slot)) continue;
        // Two of the player's horses may be entered in the same race. Visiting its field again
        // would not change the result, only repeat the work.
        bool visited = false;
        for (uint32_t s : seen) visited = visited || s == slot;
        if (visited) continue;
        seen.push_back(slot);
        uint16_t runners[kEntryListCapacity + 1];
        uint16_t jockeys[kEntryListCapacity + 1];
        const uint32_t n = GetEntryList(slot, runners, jockeys);
        // The count is held to the capacity as well, so a larger returned number cannot lead the
        // loop past the arrays.
        for (uint32_t i = 0; i < n && i < kEntryListCapacity; ++i) {
            if (runners[i] >= kRacehorseLightFirst) continue;
            best.Visit(RunnerStrength(runners[i]), IsPlayerHorse(runners[i]) != 0);
        }
    }
    return best.result();
}

bool CheckFoalCrop() {
    if (!IsCalendarWeek(6, 0) || !IsReputed()) return false;
    uint32_t bred = 0;
    bool flawed = false;
    for (uint16_t y : List(kYoungHorseNone,
                           [](uint16_t* out) { return QueryNotedYoungHorses(kFoals, nullptr, out, kRanchPlayer); })) {
        // The query picks noted young horses, so the ranch is tested again before one counts
        // towards the crop.
        if (GetYoungHorseRanch(y) != kRanchPlayer) continue;
        ++bred;
        flawed = flawed || HasFlaw(y);
    }
    // It takes at least 15 foals, one of them flawed; 14 are too few whatever their flaws.
    return bred > 14 && flawed;
}

bool CheckFastestTwoYearOld() {
    if (!IsCalendarWeek(0, 0) || !IsReputed()) return false;
    const std::vector<uint16_t> twos =
        List(kRacehorseCount, [](uint16_t* out) { return FindRacehorses(kDetailedRacehorses | kNotableHorseChecksAgeTwo, nullptr, out); });
    bool homeBred = false;
    GreatestValue best;
    for (uint16_t h : twos) {
        const bool players = IsPlayerHorse(h) != 0;
        // Any two-year-old of the player's born at his ranch satisfies this; it need not be the
        // one that is fastest.
        homeBred = homeBred || (players && GetHorseBirthRanch(h) == kRanchPlayer);
        best.Visit(GetHorseSpeed(h), players);
    }
    return homeBred && best.result();
}

bool CheckFastUnsoldYoungHorse() {
    if (!IsCalendarWeek(6, 3) || !IsReputed()) return false;
    for (uint16_t y : List(kYoungHorseNone, [](uint16_t* out) { return FindYoungHorses(0, nullptr, out); })) {
        const uint32_t owner = GetYoungHorseOwner(y);
        // An owner id outside the owner table and the holding owner both count as unsold. One such
        // horse at 70 or more settles the answer.
        if (GetYoungHorseSpeed(y) >= 70 && (owner >= kOwnerCount || owner == kOwnerHolding)) return true;
    }
    return false;
}

bool CheckStrongStud() {
    if (!IsCalendarWeek(9, 4) || !IsReputed()) return false;
    const std::vector<uint16_t> stallions =
        List(kStallionNone, [](uint16_t* out) { return QueryStallions(0, nullptr, out, kRanchPlayer); });
    const std::vector<uint16_t> mares =
        List(kBroodmareNone, [](uint16_t* out) { return QueryBroodmares(0, nullptr, out, kRanchPlayer); });
    // Tested before the speeds, since the loops below would let an empty stud pass.
    if (stallions.size() < 2 || mares.size() < 10) return false;
    for (uint16_t s : stallions) {
        // Every stallion and every mare must reach 65; a single one at 64 fails the whole stud.
        if (GetStallionSpeed(s) <= 64) return false;
    }
    for (uint16_t b : mares) {
        if (GetBroodmareSpeed(b) <= 64) return false;
    }
    return true;
}

void RunNotableHorseChecks() {
    // Nothing is caught up later: a check whose one week passes under auto-advance raises no flag
    // for it.
    if (IsAutoAdvanceOn()) return;
    for (uint32_t i = 0; i < kNotableCheckCount; ++i) {
        if (NotableHorseChecks[i]()) SetNotableHorseFlag(i, 1);
    }
}
