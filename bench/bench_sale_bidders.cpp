// The bidders of one young horse in a sale with every young horse of the generated world on sale
// (2400), reported as a ratio to std::stable_sort of the same horses by value in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/generated_world.h"
#include "breeding/sale_core.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/sire_line.h"
#include "database/entities/young_horse.h"
#include "database/rules/sire_line_shares.h"
#include "framework/app.h"

namespace {

bool StartWorld() { return StartGeneratedWorld("sale"); }

// One iteration finds the bidders of the next horse and sorts the sale list by value once; the
// ratio counter is the bidders' time over the sort's.
void BM_ComputeBidders(benchmark::State& state) {
    if (!StartWorld()) {
        state.SkipWithError("the world could not be written");
        return;
    }
    RefreshSireLineShares();
    SumOwnerQuotaWeights();
    StartSale(kSaleSummer);
    for (uint32_t h = 0; h < kYoungHorseNone; ++h)
        if (!IsYoungHorseSlotFree(h)) ListHorseOnSale(h);
    const std::vector<uint16_t> listed(g_SaleState.horses, g_SaleState.horses + g_SaleState.horseCount);
    std::vector<uint16_t> plain;
    std::vector<uint32_t> values(kYoungHorseNone);
    // CPU time: <chrono> does not build with the program's Shift-JIS execution character set.
    std::clock_t ours = 0, standard = 0;
    uint32_t next = 0;
    for (auto _ : state) {
        std::clock_t t0 = std::clock();
        ComputeBidders(listed[next]);
        std::clock_t t1 = std::clock();
        plain = listed;
        for (uint16_t h : plain) values[h] = GetYoungHorseValue(h);
        std::stable_sort(plain.begin(), plain.end(), [&](uint16_t a, uint16_t b) { return values[a] > values[b]; });
        std::clock_t t2 = std::clock();
        ours += t1 - t0;
        standard += t2 - t1;
        next = (next + 97) % static_cast<uint32_t>(listed.size());
        benchmark::DoNotOptimize(g_SaleState.bidLimits);
        benchmark::DoNotOptimize(plain.data());
    }
    ClearOwnerQuotaTotal();
    ClearSireLineShares();
    if (standard > 0) state.counters["ratio"] = static_cast<double>(ours) / static_cast<double>(standard);
}

}  // namespace

BENCHMARK(BM_ComputeBidders)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {}); }
