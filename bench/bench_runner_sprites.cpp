// Building the side-view sprites of a field of 18 runners of one coat group and race-day form,
// whose sheets are converted once and copied, beside a field whose runners differ in both, where
// 15 of the 18 walk sheets and 5 gallop sheets are converted. The sample data's runner-sprite
// entries are drawn into an archive once.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "framework/archive.h"
#include "platform/null/null_platform.h"
#include "race/course_scenery.h"
#include "race/race_runner.h"
#include "race/race_view.h"
#include "race/runner_source.h"
#include "race/runner_sprites.h"
#include "tools/archive_writer.h"
#include "tools/runner_sprite_pictures.h"

namespace {

struct Stage {
    Stage() : pool(kPoolAreaBytes), scenery(kSceneryBufferBytes) {
        const std::filesystem::path root = ScratchFolder("runner-sprites");
        plat::null::InstallNull(root.string());
        archive_tool::ArchiveWriter writer;
        for (int32_t e = 0; e < static_cast<int32_t>(kSceneryArchiveEntries); ++e)
            writer.AddEntry(tools::PaintRunnerSpriteEntry(e), archive_tool::Storage::Plain);
        writer.WriteFile((root / kSceneryArchive).string());
        g_RaceView.poolArea = pool.data();
        g_RaceView.poolAreaBytes = static_cast<uint32_t>(pool.size());
        g_RaceView.sceneryBuffer = scenery.data();
        g_RaceView.sceneryBufferBytes = static_cast<uint32_t>(scenery.size());
        g_RaceView.flags.Reset(kViewDirection);
        g_RunnerCount = kMaxRunners;
    }
    std::vector<uint8_t> pool, scenery;
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void Field(bool alike) {
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        g_RaceRunners[i] = RaceRunner{};
        g_RaceRunners[i].SetCoatGroup(alike ? 2 : static_cast<int32_t>(i % 5));
        g_RaceDayForms[i] = static_cast<uint8_t>(alike ? 1 : (i / 5) % 5);
    }
}

void Build(benchmark::State& state, bool alike) {
    TheStage();
    Field(alike);
    Archive archive;
    if (!archive.Open(kSceneryArchive)) {
        state.SkipWithError("no archive");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(g_RaceView.BuildSideSprites(archive, false));
}

void BM_SideSpritesOneCoatGroup(benchmark::State& state) { Build(state, true); }
void BM_SideSpritesMixedField(benchmark::State& state) { Build(state, false); }
BENCHMARK(BM_SideSpritesOneCoatGroup)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_SideSpritesMixedField)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatio(argc, argv, "BM_SideSpritesOneCoatGroup", "BM_SideSpritesMixedField",
                        "one coat group / mixed field");
}
