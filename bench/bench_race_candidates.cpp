// Collecting and ordering the candidates of a race three weeks ahead over the sample world (every
// racehorse id scanned, the keys computed, the stable merge sort and the numbers), reported as a
// ratio to std::stable_sort of the same keys in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/generated_world.h"
#include "database/entities/player_params.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/racehorse_ids.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "info/race_candidates.h"

namespace {

bool StartWorld() {
    static const bool ready = [] {
        if (!StartGeneratedWorld("candidates")) return false;
        AllocRaceTables();
        ResetGameState();
        return true;
    }();
    return ready;
}

// An open race three weeks ahead that up to 300 home horses head for.
uint16_t HeadedRace() {
    const uint32_t w = (GetPeriod() * 4 + GetWeekOfPeriod() + 3) % 52;
    uint16_t code = kRaceCodeNone;
    for (uint32_t n = 0; n < 11 && code == kRaceCodeNone; ++n) {
        const uint32_t race = GetScheduledRace(0, w / 4, w % 4, 0, n);
        if (race < kRaceCount && IsOpenClassRace(race)) code = MakeRaceCode(w / 4, w % 4, 0, 0, n, 0);
    }
    if (code == kRaceCodeNone) return code;
    uint32_t headed = 0;
    for (uint32_t h = 0; h < kRacehorseOverseasFirst && headed < 300; ++h) {
        if (IsRacehorseSlotFree(h)) continue;
        SetHorseNextRace(h, code, 0);
        if (IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(h)))) ++headed;
    }
    return code;
}

void BM_CollectCandidates(benchmark::State& state) {
    if (!StartWorld()) {
        state.SkipWithError("the world could not be written");
        return;
    }
    const uint16_t code = HeadedRace();
    if (code == kRaceCodeNone) {
        state.SkipWithError("no open race three weeks ahead");
        return;
    }
    std::vector<uint16_t> ids(kCandidatePlaces), jockeys(kCandidatePlaces);
    std::vector<uint32_t> keys(kCandidatePlaces);
    std::vector<int32_t> numbers(kCandidatePlaces);
    RaceCandidates c;
    c.code = StripCodeAge(code);
    c.race = GetRaceIndexFromCode(code);
    c.candidates = ids.data();
    c.jockeys = jockeys.data();
    c.keys = keys.data();
    c.numbers = numbers.data();
    c.pump = false;
    std::vector<std::pair<uint32_t, uint16_t>> plain;
    // CPU time: <chrono> does not build with the program's Shift-JIS execution character set.
    std::clock_t ours = 0, standard = 0;
    uint32_t count = 0;
    for (auto _ : state) {
        std::clock_t t0 = std::clock();
        count = CollectRaceCandidates(c);
        std::clock_t t1 = std::clock();
        plain.clear();
        for (uint32_t i = count; i-- > 0;) plain.emplace_back(keys[i], ids[i]);
        std::stable_sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::clock_t t2 = std::clock();
        ours += t1 - t0;
        standard += t2 - t1;
        benchmark::DoNotOptimize(plain.data());
    }
    state.counters["candidates"] = count;
    if (standard > 0) state.counters["ratio"] = static_cast<double>(ours) / static_cast<double>(standard);
}

}  // namespace

BENCHMARK(BM_CollectCandidates)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {}); }
