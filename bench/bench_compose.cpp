// Composing and presenting a full screen of 20 overlapping 200 x 150 windows, beside a plain memory
// copy of the 960,000-byte back buffer in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "platform/null/null_platform.h"

namespace {

class Tile : public Widget {
public:
    Tile(uint16_t number, uint16_t flags, int x, int y, uint16_t colour)
        : Widget(kMainWindowId, number, flags, x, y, 200, 150, 0), colour_(colour) {}
    void Paint() override {
        DrawBox(0, 0, 200, 150, 0, kRasterCopy, colour_);
        DrawBox(20, 20, 60, 40, 0, kRasterCopy, 0);   // a transparent patch for the keyed modes
        DrawBox(0, 0, 200, 150, 1, kRasterCopy, 0x7FFF);
    }

private:
    uint16_t colour_;
};

// The headless screen and the 20 windows: 5 columns 150 apart by 4 rows 150 apart cover the screen.
struct Scene {
    explicit Scene(bool mixedModes) {
        std::filesystem::path root = std::filesystem::temp_directory_path() / "rzqqv-bench-compose";
        std::filesystem::create_directories(root);
        plat::null::NullPlatform& p = plat::null::InstallNull(root.string());
        p.window.Create("bench");
        g_App = App{};
        g_App.Init(kMainWindowId, 800, 600, false);
        const uint16_t modes[4] = {kRasterCopy, kRasterCopyNonZero, kRasterBlend, kRasterCopy};
        for (int i = 0; i < 20; ++i) {
            uint16_t mode = mixedModes ? modes[i % 4] : kRasterCopy;
            auto t = std::make_unique<Tile>(static_cast<uint16_t>(i + 1), kWidgetNoRaise | WidgetModeFlags(mode),
                                            (i % 5) * 150, (i / 5) * 150, static_cast<uint16_t>(0x1000 + i * 0x0421));
            t->Show();
            tiles.push_back(std::move(t));
        }
    }
    ~Scene() {
        for (auto& t : tiles) t->Hide();
        tiles.clear();
        g_App.RemoveScreen(kMainWindowId);
    }
    std::vector<std::unique_ptr<Tile>> tiles;
};

void BM_ComposeAndPresent(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) {
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        benchmark::DoNotOptimize(g_Display.backBuffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 2);
}
BENCHMARK(BM_ComposeAndPresent)->Arg(0)->Arg(1)->ArgName("mixedModes")->Unit(benchmark::kMicrosecond);

// Composition alone: while minimised nothing reaches the window.
void BM_ComposeOnly(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    g_Display.minimised = 1;
    for (auto _ : state) {
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        benchmark::DoNotOptimize(g_Display.backBuffer.data());
    }
    g_Display.minimised = 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 2);
}
BENCHMARK(BM_ComposeOnly)->Arg(0)->Arg(1)->ArgName("mixedModes")->Unit(benchmark::kMicrosecond);

void BM_MemcpyBackBuffer(benchmark::State& state) {
    std::vector<uint16_t> from(800 * 600, 0x1234), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), 960000);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 960000);
}
BENCHMARK(BM_MemcpyBackBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
