// Planning the next race of every racing horse of the sample world, beside a plain walk over the
// same calendar slots for each horse; prints the ratio of the two from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "game/game_hooks.h"
#include "tests/season/sample_world.h"

namespace {

const std::vector<uint32_t>& Horses() {
    static const std::vector<uint32_t> horses = [] {
        // A plan that runs out asks the season for the next race through the tables' hook.
        InstallGameHooks();
        const auto folder = ScratchFolder("race-choice");
        std::string error;
        if (!sample_world::Load(folder.string(), error)) {
            std::fprintf(stderr, "sample world: %s\n", error.c_str());
            return std::vector<uint32_t>{};
        }
        return sample_world::PlannableHorses();
    }();
    return horses;
}

void BM_PlanEveryHorse(benchmark::State& state) {
    const std::vector<uint32_t>& horses = Horses();
    if (horses.empty()) state.SkipWithError("no sample world");
    for (auto _ : state) benchmark::DoNotOptimize(sample_world::PlanAll(horses, 2024).data());
    state.counters["horses"] = static_cast<double>(horses.size());
}

// Every slot a search may look at in one year: the home meetings' days and numbers, the regional
// races and both circuits.
uint32_t WalkCalendar() {
    uint32_t sum = 0;
    for (uint32_t w = 0; w < 52; ++w) {
        const uint32_t p = w / 4;
        const uint32_t k = w % 4;
        for (uint32_t type = 0; type <= 2; ++type) {
            for (uint32_t day = 0; day <= 1; ++day) {
                for (uint32_t n = 0; n <= 10; ++n) sum += GetScheduledRace(type, p, k, day, n);
            }
        }
        for (uint32_t n = 0; n <= 1; ++n) sum += GetScheduledRace(5, p, k, 0, n);
        for (uint32_t type = 3; type <= 4; ++type) {
            for (uint32_t n = 0; n <= 13; ++n) sum += GetScheduledRace(type, p, k, 0, n);
        }
    }
    return sum;
}

void BM_PlainWalkPerHorse(benchmark::State& state) {
    const std::vector<uint32_t>& horses = Horses();
    if (horses.empty()) state.SkipWithError("no sample world");
    for (auto _ : state) {
        uint32_t sum = 0;
        for (size_t i = 0; i < horses.size(); ++i) sum += WalkCalendar();
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_PlanEveryHorse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkPerHorse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatio(argc, argv, "BM_PlanEveryHorse", "BM_PlainWalkPerHorse", "planning / plain walk");
}
