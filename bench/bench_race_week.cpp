// One busy week of the sample programme through the race drivers: the field building of every race
// alone as the reference, the week as the game runs it (the quick simulation unless the player
// has a runner, and the recording of every result) and the week with every race fully simulated.
// A run records its results into the world, so every iteration starts from the same world again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "framework/app.h"
#include "framework/entry.h"
#include "framework/numbers.h"
#include "game/game_hooks.h"
#include "platform/null/null_platform.h"
#include "race/race_drivers.h"
#include "race/race_view.h"
#include "tests/game/saved_game.h"
#include "tests/race/sample_week.h"

namespace {

std::vector<race_test::SampleRace> g_Week;

// The world as the week found it: every block a save carries, the chronicle and the random state.
std::vector<std::vector<uint8_t>> g_World;
uint32_t g_WorldRandom = 0;

void KeepWorld() {
    g_World.clear();
    for (const auto& [data, bytes] : saved_game::SavedBlocks())
        g_World.emplace_back(data != nullptr ? std::vector<uint8_t>(data, data + bytes) : std::vector<uint8_t>());
    g_World.push_back(saved_game::ChronicleBytes());
    g_WorldRandom = GetRandomSeed();
}

void RestoreWorld() {
    size_t i = 0;
    for (const auto& [data, bytes] : saved_game::SavedBlocks()) {
        if (data != nullptr && g_World[i].size() == bytes) std::memcpy(data, g_World[i].data(), bytes);
        ++i;
    }
    LoadChronicle(g_World.back().data());
    SetRandomSeed(g_WorldRandom);
}

// Writes the sample world into a scratch folder, loads it and fills the entries of its busiest
// week once for all benchmarks.
void PrepareWeek() {
    if (!g_Week.empty()) return;
    const std::string root = ScratchFolder("race-week").string();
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
    KeepWorld();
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
        state.PauseTiming();
        RestoreWorld();
        state.ResumeTiming();
        for (const race_test::SampleRace& r : g_Week) {
            SetUp(r, shown);
            RunRace(g_MainRaceConditions, g_MainRunnerSource);
        }
    }
    state.counters["races"] = static_cast<double>(g_Week.size());
}

void BM_WeekAsPlayed(benchmark::State& state) { RunWeek(state, 0); }
// A shown race ends on its result board, which waits for the player: a click comes every 64th poll
// that finds no input (not at every one, or a pump of the queue would never find it empty).
void BM_WeekFullySimulated(benchmark::State& state) {
    PrepareWeek();
    plat::null::NullInput& input = plat::null::Current()->input;
    input.beforePoll = [&input, polls = 0]() mutable {
        if (input.Pending() == 0 && ++polls % 64 == 0) input.PushClick(400, 300);
    };
    RunWeek(state, 1);
    input.beforePoll = nullptr;
    input.Clear();
}

}  // namespace

BENCHMARK(BM_WeekFieldsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekAsPlayed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekFullySimulated)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"BM_WeekAsPlayed", "BM_WeekFieldsOnly", "race week as played / its field building"},
                          {"BM_WeekFullySimulated", "BM_WeekFieldsOnly", "race week fully simulated / its field building"}});
}
