// One busy week of the sample programme through the race drivers: the field building of every race
// alone as the reference, the week as the game runs it (the quick simulation unless the player
// has a runner, and the recording of every result) and the week with every race fully simulated.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "database/calendar.h"
#include "framework/app.h"
#include "framework/entry.h"
#include "game/game_hooks.h"
#include "platform/null/null_platform.h"
#include "race/race_drivers.h"
#include "race/race_view.h"
#include "tests/race/sample_week.h"

namespace {

std::vector<race_test::SampleRace> g_Week;

// Writes the sample world into a scratch folder, loads it and fills the entries of its busiest
// week once for all benchmarks.
void PrepareWeek() {
    if (!g_Week.empty()) return;
    const std::string root =
        (std::filesystem::temp_directory_path() / ("rzqqv-bench-race-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root);
    plat::null::NullPlatform& p = plat::null::InstallNull(root);
    // The recording asks the season for the runners' next races through the tables' hook.
    InstallGameHooks();
    p.window.Create(kProgramTitle);
    g_App.Init(kMainWindowId, 800, 600, true);
    std::string error;
    if (!race_test::WriteSampleWorld(root, error) || !race_test::LoadSampleWorld()) std::abort();
    const uint32_t week = race_test::FindBusyWeek(3);
    race_test::SetSampleDate(3, week);
    g_Week = race_test::FillSampleWeek(4);
    // The week is timed without the race view: a shown race is simulated whole and not played.
    KeepRacesUnseen(true);
}

void SetUp(const race_test::SampleRace& r, int shown) {
    SetWeekPhase(r.meetingType <= 2 ? r.day + 1 : 1);
    SetUpMainGameRace(r.meetingType, r.number, shown);
    g_RaceMode = kRaceModeMain;
}

void BM_WeekFieldsOnly(benchmark::State& state) {
    PrepareWeek();
    for (auto _ : state) {
        for (const race_test::SampleRace& r : g_Week) SetUp(r, 0);
    }
    state.counters["races"] = static_cast<double>(g_Week.size());
}

void RunWeek(benchmark::State& state, int shown) {
    PrepareWeek();
    for (auto _ : state) {
        for (const race_test::SampleRace& r : g_Week) {
            SetUp(r, shown);
            RunRace(g_MainRaceConditions, g_MainRunnerSource);
        }
    }
    state.counters["races"] = static_cast<double>(g_Week.size());
}

void BM_WeekAsPlayed(benchmark::State& state) { RunWeek(state, 0); }
void BM_WeekFullySimulated(benchmark::State& state) { RunWeek(state, 1); }

}  // namespace

BENCHMARK(BM_WeekFieldsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekAsPlayed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekFullySimulated)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
