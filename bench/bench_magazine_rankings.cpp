// Every ranking section of one magazine opening over the generated world, beside a plain
// std::stable_sort of 10,000 keys with their ids (largest first) in the same run; the ratio of the
// two is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/generated_world.h"
#include "bench/ratio_reporter.h"
#include "database/storage/static_objects.h"
#include "magazine/magazine_data.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"

namespace {

bool StartWorld() {
    if (!StartGeneratedWorld("magazine")) return false;
    return g_ListHeap.GetData() != nullptr || g_ListHeap.Init(kListHeapBytes) == 1;
}

// One opening: a fresh record and fresh computed bits, then sections 3-20 in order.
void BM_RankingSections(benchmark::State& state) {
    if (!StartWorld()) {
        state.SkipWithError("the world could not be written");
        return;
    }
    auto data = std::make_unique<MagazineData>();
    MagazineWindow window;
    window.data = data.get();
    g_Magazine = &window;
    for (auto _ : state) {
        std::memset(data.get(), 0, sizeof(MagazineData));
        window.computedSections = 0;
        for (uint32_t section = kSectionOpenHorses; section <= kSectionLineRoots; ++section)
            ComputeMagazineSection(*data, section);
        benchmark::DoNotOptimize(data.get());
    }
    g_Magazine = nullptr;
    window.data = nullptr;
}

void BM_PlainStableSort(benchmark::State& state) {
    std::vector<uint32_t> source(10000);
    for (uint32_t i = 0; i < source.size(); ++i) source[i] = (i * 7919u + 13u) % 4096u;
    std::vector<uint16_t> order(source.size());
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](uint16_t a, uint16_t b) { return source[a] > source[b]; });
        benchmark::DoNotOptimize(order.data());
    }
}

}  // namespace

// One unit for both: the ratio divides the reported times as they are.
BENCHMARK(BM_RankingSections)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainStableSort)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_RankingSections", "BM_PlainStableSort", "ranking sections of one opening / stable sort of 10,000 keys");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
