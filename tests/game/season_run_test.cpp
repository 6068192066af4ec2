// Whole seasons of the sample world under automatic advance: how much of the calendar runs, how
// full the fields are and which racehorses start. The optimised build that `make test` runs beside
// the sanitized one plays ten game years (RZQQV_SEASON_YEARS=10); the sanitized build plays the
// first month.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/rules/race_eligibility.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "events/event_manager.h"
#include "framework/numbers.h"
#include "game/main_loop.h"
#include "info/dialogue.h"
#include "tests/game/program_reset.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"

#ifndef RZQQV_SEASON_YEARS
#define RZQQV_SEASON_YEARS 0
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kInstalled(RZQQV_INSTALL_DIR);

constexpr uint32_t kRaceIndexLimit = 2467;
constexpr uint32_t kSmallestField = 5;
constexpr uint32_t kLastDetailedHorse = 4499;
// A record is news: a few national records a year at most, a few dozen of the racecourses'.
constexpr uint32_t kMostNationalRecordsAYear = 5;
constexpr uint32_t kMostCourseRecordsAYear = 30;

// The meeting a race is run at: the two main home meetings, the local one, the two overseas
// circuits, the regional races.
const char* const kMeetings[6] = {"main meeting 0", "main meeting 1", "local meeting", "circuit 3", "circuit 4",
                                  "regional"};

// The races whose runners come from the same horses.
struct RaceGroup {
    uint32_t meeting = 0, age = 0, grade = 0;
    auto operator<=>(const RaceGroup&) const = default;
};
std::ostream& operator<<(std::ostream& os, const RaceGroup& g) {
    return os << kMeetings[g.meeting] << ", age condition " << g.age << ", grade " << g.grade;
}

struct Tally {
    uint32_t scheduled = 0, run = 0;
    void Count(bool ran) {
        ++scheduled;
        run += ran ? 1 : 0;
    }
};

// The world's populations at a year's first week, after the year end before it.
enum Population : uint32_t {
    kHomeRacehorses, kAmericanRacehorses, kEuropeanRacehorses, kLightRacehorses, kYoungHorses, kBroodmares,
    kStallions, kMainJockeys, kTrainers, kOwners, kPopulationCount
};
const char* const kPopulationNames[kPopulationCount] = {
    "racehorses 0-2899", "racehorses 2900-3699", "racehorses 3700-4499", "light racehorses", "young horses",
    "broodmares", "stallions", "active main jockeys", "trainers", "owners"};

// A table the world fills: the racehorses' three ranges, the young horses, the breeding stock, the
// ability records and the studbook. The light racehorses are left out: their renewal at seven
// takes each one's place again, and the range is full by design.
struct TableRoom {
    const char* name;
    uint32_t first, slots;
    int (*isFree)(uint32_t);
};
int IsAbilityFree(uint32_t id) { return IsAbilitySlotFree(id); }
const TableRoom kTables[] = {
    {"racehorses 0-2899", 0, 2900, IsRacehorseSlotFree},
    {"racehorses 2900-3699", 2900, 800, IsRacehorseSlotFree},
    {"racehorses 3700-4499", 3700, 800, IsRacehorseSlotFree},
    {"young horses", 0, kYoungHorseNone, IsYoungHorseSlotFree},
    {"broodmares", 0, kBroodmareNone, IsBroodmareSlotFree},
    {"stallions", 0, kStallionNone, IsStallionSlotFree},
    {"ability records", 0, kAbilityCount, IsAbilityFree},
    {"pedigree registry", 0, kRegistryNone, IsRegistrySlotFree},
};
constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];

uint32_t CountUsed(uint32_t first, uint32_t last, int (*isFree)(uint32_t)) {
    uint32_t n = 0;
    for (uint32_t id = first; id <= last; ++id) n += isFree(id) ? 0 : 1;
    return n;
}

// One game year, counted at each week's housekeeping before it cancels the races of fewer than
// five runners.
struct YearStats {
    Tally races, newcomerRaces;
    uint32_t empty = 0, cancelled = 0;
    std::map<RaceGroup, Tally> groups;
    std::array<uint32_t, kEntryPlaces + 1> fields{};   // races run, by field size
    std::array<uint32_t, 10> startsByAge{};
    std::set<uint32_t> starters;
    std::vector<uint32_t> racingAtStart;               // detailed racehorses of 3-6 in the first week
    std::vector<std::string> shortGradeOnes;           // home grade ones run without a full field
    uint32_t gradeOneRunners = 0;                      // runners of the home grade ones
    std::array<uint32_t, kPopulationCount> populations{};

    double StartedPercent() const {
        size_t started = 0;
        for (uint32_t id : racingAtStart) started += starters.count(id);
        return racingAtStart.empty() ? 0.0 : 100.0 * static_cast<double>(started) / static_cast<double>(racingAtStart.size());
    }

    void Print(uint32_t year) const {
        std::printf("year %u: %u races scheduled, %u run (%.1f %%), %u empty, %u cancelled\n", year, races.scheduled,
                    races.run, 100.0 * races.run / std::max(races.scheduled, 1u), empty, cancelled);
        std::printf("  field sizes:");
        for (uint32_t n = kSmallestField; n <= kEntryPlaces; ++n) std::printf(" %u:%u", n, fields[n]);
        std::printf("\n  starts by age:");
        for (uint32_t age = 2; age <= 7; ++age) std::printf(" %u:%u", age, startsByAge[age]);
        std::printf("\n  detailed racehorses of 3-6 that started: %.1f %% of %zu\n", StartedPercent(), racingAtStart.size());
        std::printf("  newcomer races run: %u of %u\n", newcomerRaces.run, newcomerRaces.scheduled);
        for (const auto& [g, tally] : groups) {
            if (tally.run < tally.scheduled)
                std::printf("  %s, age condition %u, grade %u: %u of %u run\n", kMeetings[g.meeting], g.age, g.grade,
                            tally.run, tally.scheduled);
        }
        for (const std::string& race : shortGradeOnes) std::printf("  home grade one without a full field: %s\n", race.c_str());
        std::printf("  home grade-one runners: %u\n  at the start:", gradeOneRunners);
        for (uint32_t p = 0; p < kPopulationCount; ++p) std::printf(" %s %u;", kPopulationNames[p], populations[p]);
        std::printf("\n");
    }
};

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Calls f(code, race, horses, count) for each race of the week's entry slots.
template <typename F>
void ForEachWeekField(F f) {
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        const uint16_t code = GetEntrySlotCode(slot);
        if (!IsRaceCodeValid(code)) continue;
        const uint32_t race = GetRaceIndexFromCode(code);
        if (race >= kRaceIndexLimit) continue;
        uint16_t horses[kEntryPlaces];
        const uint32_t n = GetEntryList(slot, horses, nullptr);
        f(code, race, horses, n);
    }
}

// ---- The world against its tables: free room, crops, promotions and records, every week ----------------

// What a year of the world did to its tables.
struct WorldYear {
    std::array<uint32_t, kTableCount> leastFree{};   // the fewest free slots of any week
    uint32_t yearlings = 0;                          // young horses of one in the first week
    uint32_t unpromoted = 0;                         // young horses of racing age the year end kept young
    uint32_t expecting = 0, foals = 0, lostFoals = 0;
    uint32_t nationalRecords = 0, courseRecords = 0;

    WorldYear() { leastFree.fill(UINT32_MAX); }

    void Print(uint32_t year) const {
        std::printf("  least free in any week:");
        for (size_t t = 0; t < kTableCount; ++t) std::printf(" %s %u;", kTables[t].name, leastFree[t]);
        std::printf("\n  yearlings %u, young horses left unpromoted %u; mares in foal %u, foals %u, lost %u; "
                    "records set: national %u, course %u (year %u)\n",
                    yearlings, unpromoted, expecting, foals, lostFoals, nationalRecords, courseRecords, year);
    }
};

// Looks at the world at every turn and housekeeping: the free room of every table, the young
// horses at each year's start, the births, and the record times that fell since the last look.
class WorldWatch {
public:
    std::vector<WorldYear> years;

    void NoteWeek() {
        WorldYear& y = ThisYear();
        for (size_t t = 0; t < kTableCount; ++t) {
            const TableRoom& table = kTables[t];
            const uint32_t used = CountUsed(table.first, table.first + table.slots - 1, table.isFree);
            y.leastFree[t] = std::min(y.leastFree[t], table.slots - used);
        }
        if (!startNoted_) {
            startNoted_ = true;
            for (uint32_t id = 0; id < kYoungHorseNone; ++id) y.yearlings += !IsYoungHorseSlotFree(id) && GetYoungHorseAge(id) == 1;
            NoteAfterYearEnd();
        }
        NoteRecords(y);
    }

    // After the year end: the young horses of racing age before it are racehorses now, or still
    // young for want of an id in their range.
    void NoteAfterYearEnd() {
        if (!years.empty() && GetYear() > 0) {
            for (uint32_t id : toPromote_) years[GetYear() - 1].unpromoted += !IsYoungHorseSlotFree(id) && GetYoungHorseAge(id) >= 1;
        }
        toPromote_.clear();
    }

    // At a year's first week: the winning time of every home race of the year before, as an offset
    // over its record entry's base time, the best of each entry kept from year `fromYear` on.
    void NoteWinningTimes(uint32_t fromYear) {
        if (GetYear() <= fromYear || GetWeekOfYear() != 0 || timesNoted_ == GetYear()) return;
        timesNoted_ = GetYear();
        std::set<const uint8_t*> seen;
        for (uint32_t c = 0; c < 0x10000; ++c) {
            const uint16_t code = static_cast<uint16_t>(c);
            if (!IsRaceCodeValid(code) || GetCodeType(code) > 2) continue;
            const uint8_t* result = GetResultRecord(code, 1);
            if (result == nullptr || !seen.insert(result).second || GetResultRunner(code, 0, 1) >= kRacehorseCount) continue;
            const uint32_t race = GetRaceIndexFromCode(code);
            if (race >= kRaceCount) continue;
            const uint32_t entry = GetCourseRecordIndex(GetRaceCodeRacecourse(code), GetRaceDistance(race), GetRaceSurface(race));
            if (entry >= kRecordTimeEntries) continue;
            const uint32_t offset = static_cast<uint32_t>(GetResultTimeOffset(code, 0, 1));
            bestTimes[entry] = bestTimes.count(entry) ? std::min(bestTimes[entry], offset) : offset;
        }
    }
    std::map<uint32_t, uint32_t> bestTimes;   // record entry -> best winning offset (tenths)

    // Before the year end: the young horses it turns into racehorses.
    void NoteYearEnd() {
        toPromote_.clear();
        for (uint32_t id = 0; id < kYoungHorseNone; ++id) {
            if (!IsYoungHorseSlotFree(id) && GetYoungHorseAge(id) >= 1) toPromote_.push_back(id);
        }
    }

    // Before the births: the mares in foal to a stallion the table knows.
    void NoteMaresInFoal() {
        expecting_.clear();
        for (uint32_t m = 0; m < kBroodmareNone; ++m) {
            if (IsBroodmareSlotFree(m) || IsBroodmareOutOfBreeding(m)) continue;
            if (GetBroodmarePregnancy(m) == 1 && GetBroodmareMate(m) < kStallionNone) expecting_.push_back(m);
        }
        ThisYear().expecting = static_cast<uint32_t>(expecting_.size());
        birthsPending_ = true;
    }

    // After the births: every mare in foal has foaled.
    void NoteBirths() {
        if (!birthsPending_) return;
        birthsPending_ = false;
        WorldYear& y = ThisYear();
        for (uint32_t m : expecting_) y.lostFoals += GetBroodmareHasFoaled(m) ? 0 : 1;
        for (uint32_t id = 0; id < kYoungHorseNone; ++id) y.foals += !IsYoungHorseSlotFree(id) && GetYoungHorseAge(id) == 0;
    }

private:
    WorldYear& ThisYear() {
        if (years.size() <= GetYear()) {
            years.resize(GetYear() + 1);
            startNoted_ = false;
        }
        return years[GetYear()];
    }

    void NoteRecords(WorldYear& y) {
        std::vector<uint8_t> now(kRecordTimeEntries * kRecordTimeEntryBytes);
        for (uint32_t i = 0; i < kRecordTimeEntries; ++i) {
            std::memcpy(&now[i * kRecordTimeEntryBytes], GetRecordTimeEntry(i), kRecordTimeEntryBytes);
        }
        if (!records_.empty()) {
            // Entries 0-24 are the national records, the rest the racecourses'.
            for (uint32_t i = 0; i < kRecordTimeEntries; ++i) {
                if (std::memcmp(&now[i * kRecordTimeEntryBytes], &records_[i * kRecordTimeEntryBytes], kRecordTimeEntryBytes) == 0) continue;
                ++(i < 25 ? y.nationalRecords : y.courseRecords);
            }
        }
        records_ = std::move(now);
    }

    std::vector<uint8_t> records_;
    std::vector<uint32_t> expecting_, toPromote_;
    uint32_t timesNoted_ = 0;
    bool startNoted_ = false, birthsPending_ = false;
};

// A new game of the sample world played with automatic advance from its first week: the years it
// saw, and a digest of every week's fields and of the horse tables at the end.
struct SeasonRun {
    std::vector<YearStats> years;
    WorldWatch world;
    uint64_t digest = 0xCBF29CE484222325ull;
    std::vector<std::string> outsideConditions;   // runners their race does not admit

    YearStats& ThisYear() {
        if (years.size() <= GetYear()) years.resize(GetYear() + 1);
        return years[GetYear()];
    }

    void NoteYearStart() {
        YearStats& s = ThisYear();
        if (!s.racingAtStart.empty()) return;
        for (uint32_t id = 0; id <= kLastDetailedHorse; ++id) {
            if (IsRacehorseSlotFree(id) || GetHorseRetireState(id) != 0) continue;
            if (GetHorseAge(id) >= 3 && GetHorseAge(id) <= 6) s.racingAtStart.push_back(id);
        }
        auto& p = s.populations;
        p[kHomeRacehorses] = CountUsed(0, 2899, IsRacehorseSlotFree);
        p[kAmericanRacehorses] = CountUsed(2900, 3699, IsRacehorseSlotFree);
        p[kEuropeanRacehorses] = CountUsed(3700, 4499, IsRacehorseSlotFree);
        p[kLightRacehorses] = CountUsed(kRacehorseLightFirst, kRacehorseCount - 1, IsRacehorseSlotFree);
        p[kYoungHorses] = CountUsed(0, kYoungHorseNone - 1, IsYoungHorseSlotFree);
        p[kBroodmares] = CountUsed(0, kBroodmareNone - 1, IsBroodmareSlotFree);
        p[kStallions] = CountUsed(0, kStallionNone - 1, IsStallionSlotFree);
        p[kMainJockeys] = CountUsed(0, kJockeyDetailedCount - 1, [](uint32_t id) { return IsJockeySlotEmpty(id) || IsJockeyInactive(id) ? 1 : 0; });
        p[kTrainers] = CountUsed(0, kTrainerCount - 1, IsTrainerSlotEmpty);
        p[kOwners] = CountUsed(0, kOwnerCount - 1, IsOwnerSlotEmpty);
    }

    void NoteWeekFields() {
        YearStats& s = ThisYear();
        ForEachWeekField([&](uint16_t code, uint32_t race, const uint16_t* horses, uint32_t n) {
            digest = Fnv(Fnv(digest, &code, sizeof code), horses, n * sizeof horses[0]);
            const uint32_t type = GetCodeType(code);
            const uint32_t grade = GetRaceGrade(race);
            const bool runs = n >= kSmallestField;
            s.races.Count(runs);
            s.groups[{type, GetRaceAgeCondition(race), grade}].Count(runs);
            if (grade == 0) s.newcomerRaces.Count(runs);   // grade 0: a newcomer race
            s.empty += n == 0 ? 1 : 0;
            s.cancelled += n > 0 && !runs ? 1 : 0;
            if (!runs) return;
            ++s.fields[n];
            for (uint32_t i = 0; i < n; ++i) {
                ++s.startsByAge[std::min<uint32_t>(GetHorseAge(horses[i]), 9)];
                s.starters.insert(horses[i]);
            }
            if (type <= 2 && IsGradeOneRace(race)) s.gradeOneRunners += n;
            if (type <= 2 && IsGradeOneRace(race) && n < GetRaceFieldSize(race))
                s.shortGradeOnes.push_back(std::to_string(race) + " (" + std::to_string(n) + " of " +
                                           std::to_string(GetRaceFieldSize(race)) + ")");
        });
    }
};

// The runners of the week's races that their race's age, sex or class conditions do not admit, one
// line each naming the race and the horse.
void NoteRunnersOutsideConditions(std::vector<std::string>& out) {
    ForEachWeekField([&](uint16_t code, uint32_t race, const uint16_t* horses, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t h = horses[i];
            const bool age = IsRaceAgeAllowed(race, GetHorseAge(h)) != 0;
            const bool sex = IsRaceSexAllowed(race, GetHorseSex(h)) != 0;
            const bool cls = GetRaceEligibility(h, code, 1) != 0;
            if (age && sex && cls) continue;
            char line[160];
            std::snprintf(line, sizeof line, "year %u week %u race %u: horse %u of age %u, sex %u, class %u%s%s%s",
                          GetYear(), GetWeekOfYear(), race, h, GetHorseAge(h), GetHorseSex(h), GetHorseClass(h),
                          age ? "" : ", age refused", sex ? "" : ", sex refused", cls ? "" : ", class refused");
            out.push_back(line);
        }
    });
}

// The weekly talks that open their window whether or not the game advances by itself.
constexpr uint32_t kFirstYearTalks[] = {16, 17, 35, 40, 41, 49};

SeasonRun* g_Run = nullptr;
uint32_t g_WeeksToPlay = 0;
uint32_t g_WinningTimesFrom = UINT32_MAX;   // the first year whose winning times the run keeps

void Watch(const char* step) {
    const std::string s(step);
    if (s == "RunWeeklyTurn") {
        if (g_WinningTimesFrom != UINT32_MAX) g_Run->world.NoteWinningTimes(g_WinningTimesFrom);
        if (GetYear() * 52 + GetWeekOfYear() >= g_WeeksToPlay) {
            // The turn and its command phase run without the player; then the game ends.
            SetEndRequested(1);
            g_Run->world.NoteAfterYearEnd();
            return;
        }
        // The counter holds at most a year: it is wound up again before each turn counts it down.
        SetAutoAdvanceWeeks(52);
        // The talks of the first year open under automatic advance as well; nobody here reads them.
        for (uint32_t slot : kFirstYearTalks) EventManager::SetHappened(kEventWeekly, slot, 1);
        g_Run->NoteYearStart();
        g_Run->world.NoteWeek();
    } else if (s == "RunWeeklyHousekeeping") {
        g_Run->NoteWeekFields();
        NoteRunnersOutsideConditions(g_Run->outsideConditions);
        g_Run->world.NoteBirths();
        g_Run->world.NoteWeek();
    } else if (s == "GenerateFoals") {
        g_Run->world.NoteMaresInFoal();
    } else if (s == "RunYearEnd") {
        g_Run->world.NoteYearEnd();
    }
}

SeasonRun PlayWeeks(uint32_t weeks) {
    SeasonRun run;
    ForgetEarlierRun();
    StartedNewGame(kInstalled.string());
    SetTurnDate(0, 0, 0);
    SetAutoAdvanceWeeks(52);
    SetRandomSeed(12345);
    g_Run = &run;
    g_WeeksToPlay = weeks;
    {
        // The program's own windows, whose trace of the flow the run watches.
        test_support::TracedWindowDialogue windows;
        windows.onStep = Watch;
        ScopedDialogue use(windows);
        RunMainLoop();
        // As the game's own end does: the progress screen closes with the automatic advance.
        StopAutoAdvance();
    }
    g_Run = nullptr;
    std::vector<uint8_t> horses(kHorseDatabaseBytes);
    StoreHorseDatabase(horses.data());
    run.digest = Fnv(run.digest, horses.data(), horses.size());
    ForgetEarlierRun();
    return run;
}

// Every week of every year leaves room in every table; every mare in foal foals, every young horse
// of racing age becomes a racehorse, and the yearling crop changes by at most 3 % a year.
void ExpectTheWorldFitsItsTables(const WorldWatch& world) {
    for (uint32_t year = 0; year < world.years.size(); ++year) {
        SCOPED_TRACE("year " + std::to_string(year));
        const WorldYear& y = world.years[year];
        y.Print(year);
        for (size_t t = 0; t < kTableCount; ++t) EXPECT_GT(y.leastFree[t], 0u) << kTables[t].name;
        EXPECT_EQ(y.lostFoals, 0u);
        EXPECT_EQ(y.unpromoted, 0u);
        if (year > 0) {
            const uint32_t before = world.years[year - 1].yearlings;
            EXPECT_LE(std::max(y.yearlings, before) - std::min(y.yearlings, before), before * 3 / 100)
                << y.yearlings << " yearlings after " << before;
        }
    }
}

// A record is news: a national record falls about once a year and never weekly, a racecourse's a
// few times a season.
void ExpectRecordsAreNews(const WorldWatch& world) {
    uint32_t national = 0, course = 0;
    for (const WorldYear& y : world.years) {
        national += y.nationalRecords;
        course += y.courseRecords;
        EXPECT_LE(y.nationalRecords, kMostNationalRecordsAYear);
        EXPECT_LE(y.courseRecords, kMostCourseRecordsAYear);
    }
    const uint32_t years = static_cast<uint32_t>(world.years.size());
    std::printf("records set in %u years: national %u, course %u\n", years, national, course);
    EXPECT_GE(national * 4, years) << "national records stand for ever";
}

// The game years the whole-season run plays: the build's, or RZQQV_SEASON_YEARS of the environment
// (the twenty-year run of `make seasons20`).
uint32_t SeasonYears() {
    const char* years = std::getenv("RZQQV_SEASON_YEARS");
    return years != nullptr && *years != 0 ? static_cast<uint32_t>(std::strtoul(years, nullptr, 10)) : RZQQV_SEASON_YEARS;
}

class SeasonRunTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kInstalled / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    }
};

// Whole game years from the start data: the calendar runs, no kind of race stays empty, the home
// grade ones draw about as many runners every year and the last year no fewer than the first, the
// newcomer races of the first year run, the racehorses of racing age all start, the world's
// populations hold steady with room left in every table, and the same game is played twice.
TEST_F(SeasonRunTest, TheSampleWorldHoldsSteadyOverWholeYears) {
    const uint32_t kYears = SeasonYears();
    if (kYears < 2) GTEST_SKIP() << "whole game years are played in the optimised build (make test)";
    const SeasonRun run = PlayWeeks(kYears * 52);
    ASSERT_EQ(run.years.size(), kYears);
    const YearStats& first = run.years[0];
    for (uint32_t year = 0; year < kYears; ++year) {
        SCOPED_TRACE("year " + std::to_string(year));
        const YearStats& s = run.years[year];
        s.Print(year);
        EXPECT_GE(s.races.run * 100, s.races.scheduled * 97);
        for (const auto& [group, tally] : s.groups) EXPECT_GT(tally.run, 0u) << group;
        EXPECT_GE(s.StartedPercent(), 95.0);
        for (uint32_t p = 0; p < kPopulationCount; ++p) {
            EXPECT_LE(s.populations[p] * 10, first.populations[p] * 11) << kPopulationNames[p];
            EXPECT_GE(s.populations[p] * 10, first.populations[p] * 9) << kPopulationNames[p];
        }
        // The grade ones' fields stay about as full as the start data's: every top horse the
        // world holds is the rules' own, the first years' no more than the later ones'.
        EXPECT_GE(s.gradeOneRunners * 100, first.gradeOneRunners * 95);
    }
    // The start holds the rules' own share of top horses, so the last year's grade ones are as
    // full as the first's, within the spread of one year to the next (about 2 %).
    EXPECT_GE(run.years.back().gradeOneRunners * 100, first.gradeOneRunners * 97);
    EXPECT_EQ(first.newcomerRaces.run, first.newcomerRaces.scheduled);
    {
        // Every runner of every race was one its age, sex and class conditions admit.
        std::string outside;
        for (const std::string& line : run.outsideConditions) outside += line + "\n";
        EXPECT_EQ(outside, "");
    }
    ExpectTheWorldFitsItsTables(run.world);
    ExpectRecordsAreNews(run.world);
    std::printf("digest of %u years: %016llx\n", kYears, static_cast<unsigned long long>(run.digest));
    EXPECT_EQ(PlayWeeks(kYears * 52).digest, run.digest);
}

// The sample world's record times are the best its own races run (data/races/record_times.txt):
// with RZQQV_RECORD_TIMES naming that file, twenty game years are played and the best winning time
// of every home racecourse at every record distance over the last five is written there.
TEST_F(SeasonRunTest, WritesTheRecordTimesOfTheWorldsOwnRaces) {
    const char* path = std::getenv("RZQQV_RECORD_TIMES");
    if (path == nullptr || *path == 0) GTEST_SKIP() << "writes data/races/record_times.txt when RZQQV_RECORD_TIMES names it";
    std::vector<std::string> header;
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line) && line.rfind('#', 0) == 0;) header.push_back(line);
    }
    g_WinningTimesFrom = 15;
    const SeasonRun run = PlayWeeks(20 * 52);
    g_WinningTimesFrom = UINT32_MAX;
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : header) out << line << "\n";
    std::set<uint32_t> slots;
    for (uint32_t index = 0; index < kDistanceCount; ++index) {
        for (uint32_t dirt = 0; dirt < 2; ++dirt) {
            const uint32_t metres = GetDistanceOfIndex(index);
            const uint32_t national = GetRecordTimeIndex(0, metres, dirt);
            if (national >= kRecordTimeEntries || !slots.insert(national).second) continue;
            std::string times;
            bool any = false;
            for (uint32_t course = 0; course < 10; ++course) {
                const auto it = run.world.bestTimes.find(GetCourseRecordIndex(course, metres, dirt));
                any |= it != run.world.bestTimes.end();
                times += (course ? " " : "") + (it != run.world.bestTimes.end() ? std::to_string(it->second) : std::string("-"));
            }
            if (any) out << metres << "|" << dirt << "|" << times << "\n";
        }
    }
    EXPECT_GT(slots.size(), 10u);
}

// The first month, as the sanitized build plays it: the start data's plans fill every home race of
// the first weeks, the three-year-olds' newcomer races included, and the seven-year-olds start.
TEST_F(SeasonRunTest, TheFirstMonthRunsEveryHomeRace) {
    const SeasonRun run = PlayWeeks(4);
    ASSERT_EQ(run.years.size(), 1u);
    const YearStats& s = run.years[0];
    s.Print(0);
    std::printf("digest of the first month: %016llx\n", static_cast<unsigned long long>(run.digest));
    for (const auto& [group, tally] : s.groups) {
        if (group.meeting <= 2) {
            EXPECT_EQ(tally.run, tally.scheduled) << group;
        }
    }
    EXPECT_GT(s.newcomerRaces.run, 0u);
    EXPECT_GT(s.startsByAge[7], 0u);
}

}  // namespace
