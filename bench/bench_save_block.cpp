// Encoding and decoding speed of a save block as large as the horse database, beside a plain
// memory copy of the same bytes. The encoder's last block is checked against the keystream stepped
// one word at a time, and decoding must give the plain bytes back.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "database/storage/save_block.h"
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

// The block of `plain` under `seed`, stepped one keystream word (then one tail byte) at a time.
std::vector<uint8_t> PlainBlock(const std::vector<uint8_t>& plain, uint16_t seed) {
    const uint32_t n = static_cast<uint32_t>(plain.size());
    std::vector<uint8_t> block(n + 4);
    uint32_t sum = SumWords16(plain.data(), n);
    block[0] = static_cast<uint8_t>(sum);
    block[1] = static_cast<uint8_t>(sum >> 8);
    block[2] = static_cast<uint8_t>(seed);
    block[3] = static_cast<uint8_t>(seed >> 8);
    uint32_t k = seed, i = 0;
    for (; i + 4 <= n; i += 4) {
        k = StepRandomState(k);
        for (uint32_t j = 0; j < 4; ++j) block[4 + i + j] = static_cast<uint8_t>(plain[i + j] ^ (k >> (8 * j)));
    }
    uint8_t b = static_cast<uint8_t>(seed);
    for (; i < n; ++i) {
        b = NextKeystreamByte(b);
        block[4 + i] = static_cast<uint8_t>(plain[i] ^ b);
    }
    return block;
}

// True when `block` is the block of `plain` under its own seed and decodes back to it.
bool BlockIsRight(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& block) {
    uint16_t seed = static_cast<uint16_t>(block[2] | (block[3] << 8));
    if (block != PlainBlock(plain, seed)) return false;
    std::vector<uint8_t> decoded(plain.size());
    return DecodeSaveBlock(block.data(), static_cast<uint32_t>(block.size()), decoded.data(),
                           static_cast<uint32_t>(plain.size())) &&
           decoded == plain;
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
    if (!BlockIsRight(plain, block)) state.SkipWithError("the encoded block is wrong");
}

void Decode(benchmark::State& state) {
    std::vector<uint8_t> plain = MakePlain();
    std::vector<uint8_t> block(kPlainBytes + 4);
    std::vector<uint8_t> decoded(kPlainBytes);
    SetRandomSeed(1);
    EncodeSaveBlock(plain.data(), block.data(), kPlainBytes);
    if (!BlockIsRight(plain, block)) {
        state.SkipWithError("the encoded block is wrong");
        return;
    }
    for (auto _ : state) {
        bool ok = DecodeSaveBlock(block.data(), kPlainBytes + 4, decoded.data(), kPlainBytes);
        if (!ok) state.SkipWithError("checksum failed");
        benchmark::DoNotOptimize(decoded.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlainBytes);
    if (decoded != plain) state.SkipWithError("decoding did not give the plain bytes back");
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

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"Encode", "MemoryCopy", "save block encoding / memcpy"},
                          {"Decode", "MemoryCopy", "save block decoding / memcpy"}});
}
