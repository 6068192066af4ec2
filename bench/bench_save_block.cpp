// Encoding and decoding speed of a save block as large as the horse database, beside a plain
// memory copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "database/save_block.h"
#include "framework/numbers.h"

namespace {

// The plain length of the horse database, the largest block the game reads and writes.
constexpr uint32_t kPlainBytes = 1379472;

std::vector<uint8_t> MakePlain() {
    std::mt19937 random(2104);
    std::vector<uint8_t> plain(kPlainBytes);
    // Table data: mostly small numbers and zero runs, with some noise.
    for (uint32_t i = 0; i < kPlainBytes; ++i) {
        plain[i] = (i % 7 == 0) ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(i % 16 < 10 ? 0 : i & 3);
    }
    return plain;
}

void Encode(benchmark::State& state) {
    std::vector<uint8_t> plain = MakePlain();
    std::vector<uint8_t> block(kPlainBytes + 4);
    SetRandomSeed(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeSaveBlock(plain.data(), block.data(), kPlainBytes));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlainBytes);
}

void Decode(benchmark::State& state) {
    std::vector<uint8_t> plain = MakePlain();
    std::vector<uint8_t> block(kPlainBytes + 4);
    std::vector<uint8_t> decoded(kPlainBytes);
    SetRandomSeed(1);
    EncodeSaveBlock(plain.data(), block.data(), kPlainBytes);
    for (auto _ : state) {
        bool ok = DecodeSaveBlock(block.data(), kPlainBytes + 4, decoded.data(), kPlainBytes);
        if (!ok) state.SkipWithError("checksum failed");
        benchmark::DoNotOptimize(decoded.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlainBytes);
}

void MemoryCopy(benchmark::State& state) {
    std::vector<uint8_t> plain = MakePlain();
    std::vector<uint8_t> copy(kPlainBytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), plain.data(), kPlainBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlainBytes);
}

}  // namespace

BENCHMARK(Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decode)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemoryCopy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
