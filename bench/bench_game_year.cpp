// A whole game year of the sample world under automatic advance, through the program's real main
// loop, beside a pass that reads eight fields of every racehorse; both in one run, so the ratios
// hold on any machine. Prints the median week, the first week (with and without the start-up and the
// new game's setup before it), the whole year and the digest of the
// horse tables at its end (the same from run to run while the game's rules stay the same).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/racehorse.h"
#include "events/event_manager.h"
#include "framework/numbers.h"
#include "game/game_hooks.h"
#include "game/main_loop.h"
#include "info/dialogue.h"
#include "tests/game/program_reset.h"
#include "tests/game/quick_setup.h"
#include "tests/support/scripted_dialogue.h"

namespace {

constexpr uint32_t kWeeks = 52;
constexpr uint32_t kRacehorseIds = 10000;
// The weekly talks that open their window whether or not the game advances by itself.
constexpr uint32_t kFirstYearTalks[] = {16, 17, 35, 40, 41, 49};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Eight fields of every racehorse id, detailed and light, summed.
uint64_t EightFieldPass() {
    uint64_t sum = 0;
    for (uint32_t id = 0; id < kRacehorseIds; ++id) {
        sum += GetHorseAge(id) + GetHorseSex(id) + GetHorseRetireState(id) + GetHorseOwner(id) +
               GetHorseTrainer(id) + GetHorseSire(id) + GetHorseWeightCode(id) + GetHorseJockey(id);
    }
    return sum;
}

// The median CPU time of the pass over many repetitions.
double PassSeconds() {
    std::vector<double> times;
    volatile uint64_t sink = 0;
    for (int i = 0; i < 201; ++i) {
        const double start = CpuSeconds();
        sink = sink + EightFieldPass();
        times.push_back(CpuSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

struct Year {
    std::vector<double> turnStarts;   // CPU time at each weekly turn
    double start = 0, end = 0, passSeconds = 0;
    double gameStarted = 0;   // the start-up and the new game's setup done
    uint64_t digest = 0;
};
Year* g_Year = nullptr;

void Watch(const char* step) {
    if (std::string(step) != "RunWeeklyTurn") return;
    g_Year->turnStarts.push_back(CpuSeconds());
    if (GetYear() * 52 + GetWeekOfYear() >= kWeeks) {
        SetEndRequested(1);
        return;
    }
    SetAutoAdvanceWeeks(52);
    for (uint32_t slot : kFirstYearTalks) EventManager::SetHappened(kEventWeekly, slot, 1);
}

bool PlayYear(const std::string& installed, Year& year) {
    ForgetEarlierRun();
    g_Year = &year;
    year.start = CpuSeconds();
    StartedNewGame(installed);
    year.gameStarted = CpuSeconds();
    SetTurnDate(0, 0, 0);
    SetAutoAdvanceWeeks(52);
    SetRandomSeed(12345);
    {
        test_support::TracedWindowDialogue windows;
        windows.onStep = Watch;
        ScopedDialogue use(windows);
        RunMainLoop();
        StopAutoAdvance();
    }
    year.end = CpuSeconds();
    // The pass reads the world the year left, with the tables still in memory.
    year.passSeconds = PassSeconds();
    g_Year = nullptr;
    std::vector<uint8_t> horses(kHorseDatabaseBytes);
    StoreHorseDatabase(horses.data());
    year.digest = Fnv(0xCBF29CE484222325ull, horses.data(), horses.size());
    ForgetEarlierRun();
    return year.turnStarts.size() == kWeeks + 1;
}

}  // namespace

int main() {
    const std::filesystem::path installed(RZQQV_INSTALL_DIR);
    if (!std::filesystem::exists(installed / "RZQDATA1.RZQ")) {
        std::fprintf(stderr, "bench_game_year: the sample data set is not built in %s\n", installed.c_str());
        return 1;
    }
    InstallGameHooks();
    g_NewGameSetup = quick_setup::QuickNewGameSetup;
    Year year;
    if (!PlayYear(installed.string(), year)) {
        std::fprintf(stderr, "bench_game_year: the year played %zu weekly turns, not %u\n", year.turnStarts.size(),
                     kWeeks + 1);
        return 1;
    }
    // Week 0 runs from the start of the new game (its first main screen included) to the second
    // turn; week k from turn k to turn k + 1.
    std::vector<double> weeks;
    weeks.push_back(year.turnStarts[1] - year.start);
    for (uint32_t k = 1; k < kWeeks; ++k) weeks.push_back(year.turnStarts[k + 1] - year.turnStarts[k]);
    std::vector<double> later(weeks.begin() + 1, weeks.end());
    std::sort(later.begin(), later.end());
    const double median = later[later.size() / 2];
    std::printf("year of %u weeks: %.3f s of CPU, digest %016llx\n", kWeeks, year.end - year.start,
                static_cast<unsigned long long>(year.digest));
    std::printf("median week: %.2f ms, first week: %.2f ms, eight-field pass over %u racehorses: %.1f us\n",
                median * 1e3, weeks[0] * 1e3, kRacehorseIds, year.passSeconds * 1e6);
    std::printf("median week / eight-field pass: %.1f\n", median / year.passSeconds);
    std::printf("first week / median week: %.1f\n", weeks[0] / median);
    const double firstOwn = year.turnStarts[1] - year.gameStarted;
    std::printf("start-up and new game: %.2f ms, first week from there: %.2f ms (/ median week: %.1f)\n",
                (year.gameStarted - year.start) * 1e3, firstOwn * 1e3, firstOwn / median);
    return 0;
}
