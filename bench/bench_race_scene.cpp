// One computed frame of a shown race with its overlay, in camera mode 1 (the distance inset in, 18
// runners, 600 drops of rain), mode 2 (the last bend) and mode 3 (the straight with the goal post),
// beside a plain memory copy of the 960,000-byte back buffer in the same run. The scenery areas
// and the sprite sheets hold patterned pixels of the right sizes, so every picture is drawn whole.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/surface.h"
#include "platform/null/null_platform.h"
#include "race/course_scenery.h"
#include "race/race_commentary.h"
#include "race/race_conditions.h"
#include "race/race_simulator.h"
#include "race/race_view.h"
#include "race/runner_source.h"

namespace {

// Pixels that are neither transparent nor one colour.
void Pattern(std::vector<uint8_t>& bytes) {
    // Values run from 1 to 250, so 0 never occurs. The i / 640 term shifts the pattern by one for
    // each 640 bytes, so it is not the same on every line: byte 0 gets 1, and byte 640 gets 1 +
    // (4480 + 1) % 250 = 232, where it would get 231 without that term.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(1 + (i * 7 + i / 640) % 250);
}

// Owns the memory that g_RaceView, g_ActorStage and g_CommentaryText only point into. The object
// must outlive every frame drawn, and the vectors must not be resized after the constructor has
// handed out their addresses.
struct Stage {
    Stage() : pool(kPoolAreaBytes), scenery(kSceneryBufferBytes), sheets(4 * 1024 * 1024), text(kCommentaryEntryBytes) {
        const std::filesystem::path root = ScratchFolder("race-scene");
        plat::null::NullPlatform& p = plat::null::InstallNull(root.string());
        p.window.Create("bench");
        g_App = App{};
        g_App.Init(kMainWindowId, 800, 600, false);
        Pattern(pool);
        Pattern(scenery);
        Pattern(sheets);
        RaceView& v = g_RaceView;
        v.poolArea = pool.data();
        v.poolAreaBytes = static_cast<uint32_t>(pool.size());
        v.sceneryBuffer = scenery.data();
        v.sceneryBufferBytes = static_cast<uint32_t>(scenery.size());
        v.conditions = &g_CustomRaceConditions;
        v.source = &g_CustomRunnerSource;
        g_RaceMode = kRaceModeCustom;
        g_RaceDistance = 2000;
        g_RaceWeather = 3;
        g_RunnerCount = kMaxRunners;
        v.boardImage.CreateRegion(kBoardImageWidth, kBoardImageHeight, 1);
        // Every runner draws from the same patterned sheets.
        const uint16_t* p16 = reinterpret_cast<const uint16_t*>(sheets.data());
        // The same 4 MiB serve as 8-bit and as 16-bit pixels, so the 16-bit views count half as
        // many elements: 4,194,304 bytes give 2,097,152 pixels.
        const size_t n16 = sheets.size() / 2;
        for (RunnerSprites& r : g_ActorStage.sprites.runners)
            r = RunnerSprites{{p16, n16}, {p16, n16}, {p16, n16}, {p16, n16}, {sheets.data(), sheets.size()},
                              {sheets.data(), sheets.size()}, {sheets.data(), sheets.size()}, {sheets.data(), sheets.size()}};
        for (Picture8& c : g_ActorStage.sprites.cornerSheets) c = Picture8{sheets.data(), sheets.size()};
        g_ActorStage.sprites.cornerOverlay = g_ActorStage.sprites.cornerExtras = Picture8{sheets.data(), sheets.size()};
        g_ActorStage.directionSet = true;
        g_ActorStage.lateCorner = true;
        g_CommentaryText = text.data();
        commentary.board.image.CreateRegion(kBoardImageWidth, kBoardImageHeight, 1);
        // A board of 288 by 120 pixels with 36 columns and 6 lines leaves 8 by 20 pixels for each
        // character cell.
        commentary.board.x = 206, commentary.board.y = 442, commentary.board.width = 288, commentary.board.height = 120;
        commentary.board.columns = 36, commentary.board.lines = 6;
        v.commentary = &commentary;
    }
    std::vector<uint8_t> pool, scenery, sheets, text;
    RaceCommentary commentary;
};

Stage& TheStage() {
    // Built on the first call and then shared by all modes and repetitions, so the set-up is paid
    // once and the pointers stored in the globals stay valid until the program exits.
    static Stage stage;
    return stage;
}

// The race view in a camera mode with its field spread over the screen.
void Prepare(uint8_t mode) {
    TheStage();
    RaceView& v = g_RaceView;
    v.flags.Reset(kViewDirection | kViewCornerStretch | kViewSideRunning);
    for (uint32_t i = 0; i < kMaxRunners; ++i) v.actors[i].Reset(i);
    v.SetCameraMode(mode);
    const int32_t goal = 20000;
    // The leader's place decides which part of the course is drawn. At 14000 it is 100 past the
    // start of the final stretch and 2000 short of the straight; in the straight it is at 19700,
    // 300 before the goal.
    const int32_t lead = mode == kCameraSide ? 8000 : mode == kCameraCorner ? 14000 : goal - 300;
    g_RaceSim.finalStretchStart = 13900;
    v.straightStart = 16000;
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        v.runningOrder[i] = v.drawOrder[i] = static_cast<uint8_t>(i);
        // Runner 0 leads and each next one is 7 behind, so runner 17 trails by 119. In the side
        // view the field therefore spans 7881 to 8000.
        v.actors[i].position = lead - static_cast<int32_t>(i) * 7;
        // Lanes go from 0 to 80 in steps of 10 and then repeat: runner 9 shares lane 0 with runner
        // 0, but runs 63 behind it.
        v.actors[i].lane = static_cast<int32_t>(i % 9) * 10;
    }
    // In the straight the camera stands 60 beyond the goal whatever the leader's position; in the
    // other modes it is 9 ahead of the leader, at 8009 or 14009.
    v.cameraPosition = mode == kCameraStraight ? goal + 60 : lead + 9;
    v.pathMark = lead + 19;
    v.playbackPosition = lead;
    v.followedRunner = kNoRunner;
    v.insetOffset = 0;
    v.dropCount = 600;
    v.frameCount = 0;
}

void Frame(benchmark::State& state, uint8_t mode) {
    // Runs once, ahead of the timed loop, and must come before the surface is set on the screen
    // because it also builds the stage that starts the app. Nothing is set back between
    // iterations, so anything the draw calls advance carries over to the next frame.
    Prepare(mode);
    Surface16 screen;
    screen.InitOnScreen(0, 0, 800, 600);
    RaceView& v = g_RaceView;
    for (auto _ : state) {
        if (mode == kCameraSide) v.DrawCameraMode1(screen);
        if (mode == kCameraCorner) v.DrawCameraMode2(screen);
        if (mode == kCameraStraight) v.DrawCameraMode3(screen, 0);
        v.DrawOverlay(screen, true);
        benchmark::DoNotOptimize(g_Display.BackPixel(0, 0));
    }
}

void BM_RaceFrameSideView(benchmark::State& state) { Frame(state, kCameraSide); }
void BM_RaceFrameBend(benchmark::State& state) { Frame(state, kCameraCorner); }
void BM_RaceFrameStraight(benchmark::State& state) { Frame(state, kCameraStraight); }

void BM_BackBufferCopy(benchmark::State& state) {
    // 800 x 600 pixels of 2 bytes make the 960,000 bytes. Both vectors are filled here, so their
    // memory has already been touched when the timing starts.
    std::vector<uint8_t> from(960000, 3), to(960000);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the memcpy as
        // a dead store.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RaceFrameSideView)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RaceFrameBend)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RaceFrameStraight)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // The first two strings of each entry must match the function names registered above; a
    // renamed benchmark has to be renamed here too.
    return RunWithRatios(argc, argv,
                         {{"BM_RaceFrameSideView", "BM_BackBufferCopy", "side view with inset / memcpy"},
                          {"BM_RaceFrameBend", "BM_BackBufferCopy", "last bend / memcpy"},
                          {"BM_RaceFrameStraight", "BM_BackBufferCopy", "straight / memcpy"}});
}
