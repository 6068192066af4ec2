// Decoding and coding of packed data files beside zlib's inflate and deflate and a memory copy of
// the same bytes, with the ratios to them and their goals printed at the end.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "framework/archive.h"
#include "platform/null/null_platform.h"
#include "tools/archive_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text in the manner of the game's messages: words of a Zipf-like vocabulary, some Shift-JIS,
// punctuation and line breaks.
Bytes MakeText(size_t n) {
    // A fixed seed makes the text the same from run to run, so timings of two runs compare the
    // same bytes.
    std::mt19937 rng(1);
    static const char* syllables[] = {"ka", "ri", "mo", "ten", "sha", "ro", "gu", "na", "be", "lo",
                                      "st", "ar", "ing", "er", "th", "qu", "ve", "zo", "pa", "el"};
    static const char* kanji[] = {"\x94\x6E", "\x8F\x9F", "\x83\x8C\x81\x5B\x83\x58", "\x8B\x52",
                                  "\x92\xB2\x8B\xB3", "\x95\x5C", "\x8E\xA6", "\x82\xCC", "\x82\xF0"};
    // The vocabulary holds 600 words of one to four parts. About one part in three comes from the
    // Shift-JIS table, so single-byte and double-byte text mix inside a word.
    std::vector<std::string> words;
    for (int i = 0; i < 600; ++i) {
        std::string w;
        int parts = 1 + static_cast<int>(rng() % 4);
        for (int p = 0; p < parts; ++p) {
            w += rng() % 3 == 0 ? kanji[rng() % 9] : syllables[rng() % 20];
        }
        words.push_back(w);
    }
    std::string s;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    while (s.size() < n) {
        // Zipf-like: small indexes far more often.
        size_t idx = static_cast<size_t>(600.0 * u(rng) * u(rng) * u(rng));
        // The three factors lie below 1, so idx stays within 0 to 599. Factors of 0.5 each give
        // 600 * 0.125 = word 75, not the middle word 300, which is what skews the text towards the
        // front of the list.
        s += words[idx];
        uint32_t r = rng() % 100;
        // Of 100 values of r, 70 give a space, 15 a comma, 10 a line end and 5 an escape sequence.
        // The last literal is split in two because "\x1bC3" would be read as one long hex escape.
        s += r < 70 ? " " : r < 85 ? ", " : r < 95 ? ".\r\n" : "\x1b" "C3";
        // True for r of 0, 37 and 74, so about three words in a hundred are followed by a number.
        if (r % 37 == 0) s += std::to_string(rng() % 10000);
    }
    // The loop stops at or past n, so the overshoot is cut off here; the cut may fall inside a
    // two-byte character.
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

// Pictures in the manner of the game's art: RGB555 shading, flat shapes, dithering and a little
// noise, 800 x 600 each.
Bytes MakePictures(int count) {
    std::mt19937 rng(2);
    Bytes out;
    const int w = 800, h = 600;
    for (int k = 0; k < count; ++k) {
        int cx = static_cast<int>(rng() % w), cy = static_cast<int>(rng() % h);
        int rr = 80 + static_cast<int>(rng() % 150);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Rises from 0 to 23 down the picture. The dither adds 1 at alternate pixels of
                // every seventh row, so the sum is at most 24 and fits the five bits it is shifted
                // into.
                int sky = (y * 24 / h) + ((x + y) & 1 && (y % 7) == 0);
                // At row 300, without dither, the three fields are 12, 16 and 15, giving 0x320F.
                uint16_t px = static_cast<uint16_t>((sky << 10) | ((8 + y * 16 / h) << 5) | (20 - y * 10 / h));
                int dx = x - cx, dy = y - cy;
                if (dx * dx + dy * dy < rr * rr) {
                    // Falls from 31 at the disc's centre to 12 at its rim: the test above keeps
                    // the squared distance below rr * rr, so the quotient is at most 19.
                    int shade = 31 - (dx * dx + dy * dy) * 20 / (rr * rr);
                    px = static_cast<uint16_t>((shade << 10) | ((shade / 2) << 5));
                }
                // Comes after the disc, so the ground below row 400 covers whatever part of the
                // disc reaches down there.
                if (y > h * 2 / 3) px = static_cast<uint16_t>(0x0140 | ((x / 40 + y / 30) % 3) << 5);
                // The mask 0x0421 has the lowest bit of each five-bit field, so the noise moves a
                // field by one step at most.
                if (rng() % 64 == 0) px = static_cast<uint16_t>(px ^ (rng() & 0x0421));
                // Pixels are stored low byte first, two bytes each: three pictures make 2,880,000
                // bytes.
                out.push_back(static_cast<uint8_t>(px));
                out.push_back(static_cast<uint8_t>(px >> 8));
            }
        }
    }
    return out;
}

struct Payload {
    Bytes plain;
    Bytes deflated;
    // The entry's coded size in bytes, which main() reads back from the built file.
    uint32_t stored = 0;
};

// The index is at once the benchmark's argument and the entry's number in g_Archive. main() fills
// both before the benchmarks run.
Payload g_Payloads[2];
Archive g_Archive;

void ReadEntry(benchmark::State& state) {
    const Payload& p = g_Payloads[state.range(0)];
    Bytes out(p.plain.size());
    for (auto _ : state) {
        uint32_t n = g_Archive.ReadEntry(static_cast<int32_t>(state.range(0)), out.data(),
                                         static_cast<uint32_t>(out.size()));
        if (n != out.size()) state.SkipWithError("entry did not decode");
        benchmark::DoNotOptimize(out.data());
    }
    // Compared outside the timed loop, so that the check costs the measurement nothing; it sees
    // the output of the last pass.
    if (out != p.plain) state.SkipWithError("entry decoded wrongly");
    // Throughput is counted in plain bytes here and in the other benchmarks, so their rates can be
    // compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
    state.counters["stored"] = static_cast<double>(p.stored) / static_cast<double>(p.plain.size());
}

void ZlibInflate(benchmark::State& state) {
    const Payload& p = g_Payloads[state.range(0)];
    Bytes out(p.plain.size());
    for (auto _ : state) {
        // uncompress takes the buffer's capacity in n and overwrites it with the decoded length,
        // so n is set anew for every pass.
        uLongf n = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &n, p.deflated.data(), static_cast<uLong>(p.deflated.size())) != Z_OK)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    if (out != p.plain) state.SkipWithError("inflate output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
    state.counters["stored"] = static_cast<double>(p.deflated.size()) / static_cast<double>(p.plain.size());
}

void MemoryCopy(benchmark::State& state) {
    const Payload& p = g_Payloads[state.range(0)];
    Bytes out(p.plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), p.plain.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        // Nothing reads the copied bytes, so without these two calls the compiler could drop the
        // copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

// A whole file of the one entry, coded, as the data builder writes it (literal table, directory).
void WriteEntry(benchmark::State& state) {
    const Payload& p = g_Payloads[state.range(0)];
    size_t bytes = 0;
    for (auto _ : state) {
        // Made inside the loop, so that a pass pays for the whole build and entries do not pile up
        // from pass to pass.
        archive_tool::ArchiveWriter writer;
        writer.AddEntry(p.plain, archive_tool::Storage::Coded);
        const Bytes file = writer.Build();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    if (bytes == 0) state.SkipWithError("the file was not built");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.plain.size()));
}

void ZlibDeflate(benchmark::State& state) {
    const Payload& p = g_Payloads[state.range(0)];
    // The worst-case size for this input, allocated once outside the timing.
    Bytes out(compressBound(static_cast<uLong>(p.plain.size())));
    for (auto _ : state) {
        uLongf n = static_cast<uLongf>(out.size());
        if (compress2(out.data(), &n, p.plain.data(), static_cast<uLong>(p.plain.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
            state.SkipWithError("deflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.plain.size()));
}

// Argument 0 is the text entry, 1 the pictures.
BENCHMARK(ReadEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibDeflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The ratios of both kinds of entry: decoding within 1.5 times zlib's inflate (the game decodes on
// every read); coding beside zlib's deflate at its default level for scale only, as the data
// builder codes once; the memory copy gives the scale.
std::vector<RatioReporter::Ratio> ArchiveRatios() {
    std::vector<RatioReporter::Ratio> ratios;
    // The names must match those the library gives the runs. add("decoding", 1, "ZlibInflate",
    // ...) pairs "ReadEntry/1" with "ZlibInflate/1" under the label "archive decoding of pictures
    // / zlib inflate".
    const auto add = [&ratios](const char* side, int kind, const char* reference, RatioGoal goal) {
        static const char* const kKinds[2] = {"text", "pictures"};
        static const char* const kSides[2] = {"ReadEntry", "WriteEntry"};
        const bool coding = std::strcmp(side, "coding") == 0;
        char top[32], bottom[32], label[96];
        std::snprintf(top, sizeof top, "%s/%d", kSides[coding], kind);
        std::snprintf(bottom, sizeof bottom, "%s/%d", reference, kind);
        std::snprintf(label, sizeof label, "archive %s of %s / %s", side, kKinds[kind],
                      std::strcmp(reference, "MemoryCopy") == 0 ? "memcpy"
                      : coding                                 ? "zlib deflate"
                                                               : "zlib inflate");
        ratios.push_back({top, bottom, label, goal});
    };
    for (int kind = 0; kind < 2; ++kind) {
        add("decoding", kind, "ZlibInflate", RatioGoal{1.5});
        add("decoding", kind, "MemoryCopy", RatioGoal{});
        add("coding", kind, "ZlibDeflate", RatioGoal{});
        add("coding", kind, "MemoryCopy", RatioGoal{});
    }
    return ratios;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path dir = ScratchFolder("archive");
    // Must come before the archive is opened: the file is written under dir but opened by its bare
    // name.
    plat::null::InstallNull(dir.string());

    // 3 << 20 is 3,145,728 bytes. Text goes first and pictures second, the order that the
    // benchmark arguments and kKinds rely on.
    g_Payloads[0].plain = MakeText(3 << 20);
    g_Payloads[1].plain = MakePictures(3);
    archive_tool::ArchiveWriter writer;
    for (Payload& p : g_Payloads) {
        writer.AddEntry(p.plain, archive_tool::Storage::Coded);
        uLongf bound = compressBound(static_cast<uLong>(p.plain.size()));
        // Given the worst-case room first, then cut to the length compress2 puts in bound, since
        // ZlibInflate passes the vector's size as the length of its input.
        p.deflated.resize(bound);
        compress2(p.deflated.data(), &bound, p.plain.data(), static_cast<uLong>(p.plain.size()), Z_DEFAULT_COMPRESSION);
        p.deflated.resize(bound);
    }
    Bytes file = writer.Build();
    // Reads a big-endian 32-bit size from entry i's 12-byte record, at 272 for the text and 284
    // for the pictures. Bytes 00 01 02 03 would give 66,051.
    for (int i = 0; i < 2; ++i) g_Payloads[i].stored = (file[272 + 12 * i] << 24) | (file[273 + 12 * i] << 16) |
                                                       (file[274 + 12 * i] << 8) | file[275 + 12 * i];
    // Opened once and kept open through the runs, so ReadEntry's timing leaves out the opening.
    if (!writer.WriteFile((dir / "BENCH.RZQ").string()) || !g_Archive.Open("BENCH.RZQ")) {
        std::fprintf(stderr, "cannot write or open the benchmark archive\n");
        return 1;
    }
    RatioReporter reporter(ArchiveRatios());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_Archive.Close();
    return 0;
}
