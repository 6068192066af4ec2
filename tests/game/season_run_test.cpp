// Whole seasons of the sample world under automatic advance: how much of the calendar runs, how
// full the fields are and which racehorses start. The optimised build that `make test` runs beside
// the sanitized one plays ten game years (RZQQV_SEASON_YEARS=10); the sanitized build plays the
// first month.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdio>
#include <filesystem>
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

// A table the year end fills, with the free slots it has left. The home range of the racehorses is
// left out: its retirement quotas keep it full on purpose.
struct TableRoom {
    const char* name;
    uint32_t slots;
    int (*isFree)(uint32_t);
};
int IsAbilityFree(uint32_t id) { return IsAbilitySlotFree(id); }
const TableRoom kTables[] = {
    {"racehorses 2900-3699", 800, [](uint32_t i) { return IsRacehorseSlotFree(2900 + i); }},
    {"racehorses 3700-4499", 800, [](uint32_t i) { return IsRacehorseSlotFree(3700 + i); }},
    {"young horses", kYoungHorseNone, IsYoungHorseSlotFree},
    {"broodmares", kBroodmareNone, IsBroodmareSlotFree},
    {"stallions", kStallionNone, IsStallionSlotFree},
    {"ability records", kAbilityCount, IsAbilityFree},
    {"pedigree registry", kRegistryNone, IsRegistrySlotFree},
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
    std::array<uint32_t, kTableCount> freeSlots{};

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
        std::printf("\n  free slots:");
        for (size_t t = 0; t < kTableCount; ++t) std::printf(" %s %u;", kTables[t].name, freeSlots[t]);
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

// A new game of the sample world played with automatic advance from its first week: the years it
// saw, and a digest of every week's fields and of the horse tables at the end.
struct SeasonRun {
    std::vector<YearStats> years;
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
        for (size_t t = 0; t < kTableCount; ++t) s.freeSlots[t] = kTables[t].slots - CountUsed(0, kTables[t].slots - 1, kTables[t].isFree);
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

void Watch(const char* step) {
    const std::string s(step);
    if (s == "RunWeeklyTurn") {
        if (GetYear() * 52 + GetWeekOfYear() >= g_WeeksToPlay) {
            // The turn and its command phase run without the player; then the game ends.
            SetEndRequested(1);
            return;
        }
        // The counter holds at most a year: it is wound up again before each turn counts it down.
        SetAutoAdvanceWeeks(52);
        // The talks of the first year open under automatic advance as well; nobody here reads them.
        for (uint32_t slot : kFirstYearTalks) EventManager::SetHappened(kEventWeekly, slot, 1);
        g_Run->NoteYearStart();
    } else if (s == "RunWeeklyHousekeeping") {
        g_Run->NoteWeekFields();
        NoteRunnersOutsideConditions(g_Run->outsideConditions);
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
    constexpr uint32_t kYears = RZQQV_SEASON_YEARS;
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
        for (size_t t = 0; t < kTableCount; ++t) EXPECT_GT(s.freeSlots[t], 0u) << kTables[t].name;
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
    std::printf("digest of %u years: %016llx\n", kYears, static_cast<unsigned long long>(run.digest));
    EXPECT_EQ(PlayWeeks(kYears * 52).digest, run.digest);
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
