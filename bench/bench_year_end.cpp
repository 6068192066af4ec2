// A whole year end of the sample world under automatic advance, beside one save and load of the
// three database files; prints the ratio of the two from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/race_result.h"
#include "game/game_hooks.h"
#include "season/year_end.h"
#include "tests/season/sample_world.h"

namespace {

struct Start {
    bool loaded = false;
    std::vector<uint8_t> horses = std::vector<uint8_t>(kHorseDatabaseBytes);
    std::vector<uint8_t> people = std::vector<uint8_t>(kPeopleDatabaseBytes);
};

const Start& World() {
    static const Start start = [] {
        Start s;
        // The year end asks the layers above the season (texts, the main screen) through hooks.
        InstallGameHooks();
        const auto folder = ScratchFolder("year-end");
        std::string error;
        if (!sample_world::Load(folder.string(), error)) {
            std::fprintf(stderr, "sample world: %s\n", error.c_str());
            return s;
        }
        AllocChronicle();
        LoadStoredResults();
        StoreHorseDatabase(s.horses.data());
        StorePeopleDatabase(s.people.data());
        s.loaded = true;
        return s;
    }();
    return start;
}

// The world of the last week of year 0, as every run starts from it.
void Reset(const Start& s) {
    InstallHorseDatabase(s.horses.data());
    InstallPeopleDatabase(s.people.data());
    ResetChronicle();
    SetYearCounter(0);
    SetPeriodCounter(12);
    SetWeekCounter(3);
    SetAutoAdvanceWeeks(30);
    SetRandomSeed(2024);
}

void BM_WholeYearEnd(benchmark::State& state) {
    const Start& s = World();
    if (!s.loaded) state.SkipWithError("no sample world");
    for (auto _ : state) {
        state.PauseTiming();
        Reset(s);
        state.ResumeTiming();
        RunYearEnd();
    }
}

void BM_SaveAndLoadDatabases(benchmark::State& state) {
    const Start& s = World();
    if (!s.loaded) state.SkipWithError("no sample world");
    for (auto _ : state) {
        int ok = SaveHorseDatabase(kWorkingHorseDatabase) & SavePeopleDatabase(kWorkingPeopleDatabase) &
                 SaveCreatedNames(kWorkingCreatedNames);
        ok &= LoadHorseDatabase(kWorkingHorseDatabase) & LoadPeopleDatabase(kWorkingPeopleDatabase) &
              LoadCreatedNames(kWorkingCreatedNames);
        if (!ok) state.SkipWithError("the database files could not be saved and loaded");
    }
}

BENCHMARK(BM_WholeYearEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndLoadDatabases)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatio(argc, argv, "BM_WholeYearEnd", "BM_SaveAndLoadDatabases", "year end / save and load");
}
