// Choosing the comments of every stallion of the sample world, beside formatting the 573 comment
// texts once for one stallion; prints the ratio of the two from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "database/entities/stallion.h"
#include "game/game_hooks.h"
#include "honours/stallion_comments.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "tests/season/sample_world.h"
#include "tools/message_compiler.h"

namespace {

// The outcome of the one-time loading. While loaded is false, comments is empty and must not be
// indexed by stallion.
struct Start {
    bool loaded = false;
    std::vector<uint32_t> comments;   // every stallion's comment as the world has it
};

const Start& World() {
    // The lambda runs once, on the first call, and both benchmarks share its result. A failed load
    // is kept as well and is not tried again.
    static const Start start = [] {
        Start s;
        InstallGameHooks();
        const auto folder = ScratchFolder("stallion-comments");
        std::string error;
        const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
        // The order matters, as each step runs only if the one before succeeded: the world is
        // loaded, the message database is written into the same folder, and then the script is
        // opened.
        if (!sample_world::Load(folder.string(), error) ||
            !tools::WriteMessageDatabase(sources + "/messages", (folder / MessageScript::kFileName).string(), error) ||
            OpenMessageScript(32768) != 1) {
            std::fprintf(stderr, "sample world: %s\n", error.c_str());
            return s;
        }
        for (uint32_t id = 0; id < kStallionNone; ++id) s.comments.push_back(GetStallionComment(id));
        s.loaded = true;
        return s;
    }();
    return start;
}

void BM_SelectComments(benchmark::State& state) {
    const Start& s = World();
    // Once an error is set, the loop below runs no iterations, so the empty comments are never
    // read.
    if (!s.loaded) state.SkipWithError("no sample world");
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the world's own comments back with the clock stopped, so each selection starts from
        // the same state and not from the previous iteration's choices.
        for (uint32_t id = 0; id < kStallionNone; ++id) SetStallionComment(id, s.comments[id]);
        state.ResumeTiming();
        SelectComments();
    }
}

void BM_FormatAllCommentTexts(benchmark::State& state) {
    const Start& s = World();
    if (!s.loaded) state.SkipWithError("no sample world");
    SetMsgStallion(0, 0);
    for (auto _ : state) {
        // The rules' texts have consecutive numbers from 40000, so 573 rules reach 40572.
        // DoNotOptimize keeps each otherwise unused result alive.
        for (uint32_t i = 0; i < kCommentRuleCount; ++i) benchmark::DoNotOptimize(GetMessageText(40000 + i));
    }
}

BENCHMARK(BM_SelectComments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatAllCommentTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatio(argc, argv, "BM_SelectComments", "BM_FormatAllCommentTexts",
                        "selecting every stallion's comment / formatting the 573 texts");
}
