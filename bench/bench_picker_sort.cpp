// Sorting a full young-horse picker list of 2400 entries by name and by value, each reported as a
// ratio to std::stable_sort of the same keys (written the same way) in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/generated_world.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "info/young_horse_picker_list.h"

namespace {

constexpr int32_t kCount = 2400;

bool StartWorld() { return StartGeneratedWorld("picker"); }

// Every young horse in a fixed shuffled order, ended by the list end.
std::vector<uint16_t> ShuffledIds() {
    std::vector<uint16_t> ids(kCount);
    std::iota(ids.begin(), ids.end(), 0);
    for (int32_t i = kCount - 1; i > 0; --i) std::swap(ids[i], ids[(i * 7919 + 13) % (i + 1)]);
    ids.push_back(kYoungHorseListEnd);
    return ids;
}

// One iteration sorts a fresh copy with the list and another with std::stable_sort; the ratio
// counter is the list's time over the standard sort's.
void SortColumn(benchmark::State& state, int32_t column) {
    if (!StartWorld()) {
        state.SkipWithError("the world could not be written");
        return;
    }
    const std::vector<uint16_t> shuffled = ShuffledIds();
    std::vector<uint16_t> ids = shuffled;
    YoungHorsePickerList list(0, ids.data(), kCount, 1, column, 0, nullptr);
    PickerTextKey key = list.TextKey(column);
    std::vector<uint8_t> table(static_cast<size_t>(kYoungHorseListEnd) * 21);
    std::vector<uint16_t> plain;
    std::vector<uint32_t> values(kYoungHorseListEnd);
    // CPU time: <chrono> does not build with the program's Shift-JIS execution character set.
    std::clock_t ours = 0, standard = 0;
    for (auto _ : state) {
        ids = shuffled;
        list.descending = 0;
        std::clock_t t0 = std::clock();
        list.SortByColumn(column);
        std::clock_t t1 = std::clock();
        plain = shuffled;
        if (key.keySize) {
            for (size_t i = 0; i + 1 < plain.size(); ++i)
                key.write(plain[i], table.data() + static_cast<size_t>(plain[i]) * 21, 21);
            std::stable_sort(plain.begin(), plain.end() - 1, [&](uint16_t a, uint16_t b) {
                return std::strcmp(reinterpret_cast<const char*>(&table[a * 21u]),
                                   reinterpret_cast<const char*>(&table[b * 21u])) < 0;
            });
        } else {
            for (size_t i = 0; i + 1 < plain.size(); ++i) values[plain[i]] = GetYoungHorseValue(plain[i]);
            std::stable_sort(plain.begin(), plain.end() - 1, [&](uint16_t a, uint16_t b) { return values[a] > values[b]; });
        }
        std::clock_t t2 = std::clock();
        ours += t1 - t0;
        standard += t2 - t1;
        benchmark::DoNotOptimize(ids.data());
        benchmark::DoNotOptimize(plain.data());
    }
    list.ClosePanel();
    if (standard > 0) state.counters["ratio"] = static_cast<double>(ours) / static_cast<double>(standard);
}

void BM_SortByName(benchmark::State& state) { SortColumn(state, 0); }
void BM_SortByValue(benchmark::State& state) { SortColumn(state, 2); }

}  // namespace

BENCHMARK(BM_SortByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortByValue)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {}); }
