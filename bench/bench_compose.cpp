// Composing and presenting a full screen of 20 overlapping 200 x 150 windows, beside a plain memory
// copy of the 960,000-byte back buffer in the same run, and composing one full-screen window blended
// with a colour (only that colour mixes, as the race information window's ground) beside the same
// window blended whole. Each bench checks the screen it composed against a plain pixel-by-pixel
// composition of the same windows. The ratios to the copy are printed with their goal: a screen of
// mixed modes composed and presented in at most 10 copies' time; the blend with a colour is held to
// at most 1.2 times the whole blend.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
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

// The headless 800 x 600 screen the windows are shown on.
void StartScreen() {
    const std::filesystem::path root = ScratchFolder("compose");
    plat::null::NullPlatform& p = plat::null::InstallNull(root.string());
    p.window.Create("bench");
    g_App = App{};
    g_App.Init(kMainWindowId, 800, 600, false);
}

// The headless screen and the 20 windows: 5 columns 150 apart by 4 rows 150 apart cover the screen.
struct Scene {
    explicit Scene(bool mixedModes) {
        StartScreen();
        // Mixed: a quarter each opaque, copy-non-zero, blend and blend-non-zero.
        const uint16_t modes[4] = {kRasterCopy, kRasterCopyNonZero, kRasterBlend, kRasterBlendNonZero};
        for (int i = 0; i < 20; ++i) {
            uint16_t mode = mixedModes ? modes[i % 4] : uint16_t{kRasterCopy};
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

// A full-screen window blended over the screen: its ground in one colour, with lines of other
// colours on it (text's stand-in) and a transparent patch, so that the display composes it again
// at every repaint.
class Veil : public Widget {
public:
    static constexpr uint16_t kGround = 0x0C63;
    explicit Veil(uint16_t key) : Widget(kMainWindowId, 1, kWidgetNoRaise | WidgetModeFlags(kRasterBlend), 0, 0, 800,
                                         600, 0) {
        blendColour = key;
        blendLevel = 2;
    }
    void Paint() override {
        DrawBox(0, 0, 800, 600, 0, kRasterCopy, kGround);
        for (int y = 40; y < 560; y += 24) DrawBox(60, y, 400 + (y % 5) * 40, 12, 0, kRasterCopy, 0x7FFF);
        DrawBox(700, 500, 60, 40, 0, kRasterCopy, 0);
    }
};

// The veil over a cleared screen, blended with its ground's colour or whole.
struct VeilScene {
    explicit VeilScene(bool keyed) {
        StartScreen();
        veil = std::make_unique<Veil>(keyed ? Veil::kGround : 0);
        veil->Show();
    }
    ~VeilScene() {
        veil->Hide();
        g_App.RemoveScreen(kMainWindowId);
    }
    std::unique_ptr<Veil> veil;
};

// One pixel of a window over the one under it, by the window's mode and blend colour, one pixel at
// a time.
uint16_t PlainCombine(int mode, uint16_t s, uint16_t d, int level, uint16_t key) {
    const bool blends = mode == kRasterBlend || mode == kRasterBlendNonZero;
    if (blends && key != 0 && s != key) return mode == kRasterBlendNonZero && s == 0 ? d : s;
    if (mode == kRasterBlend || (mode == kRasterBlendNonZero && s)) return BlendPixel(s, d, GetBlendWeights(level));
    if (mode != kRasterBlendNonZero) PlotPixel(&d, mode, s);
    return d;
}

// The screen (top-down rows) that the windows composed over a cleared back buffer must give.
std::vector<uint16_t> PlainScreen() {
    const int32_t w = g_Display.width, h = g_Display.height;
    std::vector<uint16_t> screen(static_cast<size_t>(w) * h, 0);
    for (DisplayRegion* reg = g_Display.firstRegion; reg; reg = reg->next) {
        Widget* widget = reg->owner;
        if (!widget || !(widget->flags & kWidgetShown) || (widget->flags & kWidgetNoPixels) || !reg->pixels) continue;
        Rect abs = widget->GetWindowRect();
        for (int32_t y = 0; y < reg->imageH; ++y)
            for (int32_t x = 0; x < reg->imageW; ++x) {
                int32_t sx = abs.x + x, sy = abs.y + y;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                uint16_t& d = screen[static_cast<size_t>(sy) * w + sx];
                uint16_t s = *ImagePixel(reg->pixels, reg->imageW, reg->imageH, reg->rowDirection, x, y);
                d = PlainCombine(WidgetMode(widget->flags), s, d, widget->blendLevel, widget->blendColour);
            }
    }
    return screen;
}

uint64_t Digest(const std::vector<uint16_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint16_t p : pixels) h = (h ^ p) * 1099511628211ull;
    return h;
}

// Clears the back buffer, composes the whole screen once and compares it (and, unless minimised,
// what reached the headless window) with the plain composition; false after reporting a mismatch.
bool ScreenIsRight(benchmark::State& state) {
    g_Display.ClearBackBuffer();
    g_Display.RepaintArea(Rect{0, 0, g_Display.width, g_Display.height});
    std::vector<uint16_t> back(static_cast<size_t>(g_Display.width) * g_Display.height);
    for (int32_t y = 0; y < g_Display.height; ++y)
        std::memcpy(&back[static_cast<size_t>(y) * g_Display.width], g_Display.BackPixel(0, y), g_Display.width * 2u);
    uint64_t want = Digest(PlainScreen());
    if (Digest(back) != want) {
        state.SkipWithError("the composed screen differs from the plain composition");
        return false;
    }
    const plat::null::NullPlatform* p = plat::null::Current();
    if (!g_Display.minimised && Digest(p->window.presented) != want) {
        state.SkipWithError("the presented screen differs from the plain composition");
        return false;
    }
    return true;
}

// Repaints the whole screen once per iteration, with the screen checked before and after.
void TimeRepaints(benchmark::State& state) {
    if (!ScreenIsRight(state)) return;
    for (auto _ : state) {
        g_Display.RepaintArea(Rect{0, 0, 800, 600});
        benchmark::DoNotOptimize(g_Display.backBuffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 2);
    ScreenIsRight(state);
}

void BM_ComposeAndPresent(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    TimeRepaints(state);
}
BENCHMARK(BM_ComposeAndPresent)->Arg(0)->Arg(1)->ArgName("mixedModes")
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Composition alone: while minimised nothing reaches the window.
void TimeCompositions(benchmark::State& state) {
    g_Display.minimised = 1;
    TimeRepaints(state);
    g_Display.minimised = 0;
}

void BM_ComposeOnly(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    TimeCompositions(state);
}
BENCHMARK(BM_ComposeOnly)->Arg(0)->Arg(1)->ArgName("mixedModes")
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The veil composed alone, blended with its ground's colour or whole.
void BM_ComposeVeil(benchmark::State& state) {
    VeilScene scene(state.range(0) != 0);
    TimeCompositions(state);
}
BENCHMARK(BM_ComposeVeil)->Arg(0)->Arg(1)->ArgName("keyed")
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MemcpyBackBuffer(benchmark::State& state) {
    std::vector<uint16_t> from(800 * 600, 0x1234), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), 960000);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 960000);
}
BENCHMARK(BM_MemcpyBackBuffer)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Every composition is held to the goal of the slowest, mixed modes with presenting.
    const RatioGoal goal{10};
    return RunWithRatios(argc, argv,
                         {{"BM_ComposeOnly/mixedModes:0", "BM_MemcpyBackBuffer", "opaque composition / memcpy", goal},
                          {"BM_ComposeAndPresent/mixedModes:0", "BM_MemcpyBackBuffer",
                           "opaque composition + present / memcpy", goal},
                          {"BM_ComposeOnly/mixedModes:1", "BM_MemcpyBackBuffer", "mixed composition / memcpy", goal},
                          {"BM_ComposeAndPresent/mixedModes:1", "BM_MemcpyBackBuffer",
                           "mixed composition + present / memcpy", goal},
                          {"BM_ComposeVeil/keyed:1", "BM_MemcpyBackBuffer", "window blended with a colour / memcpy",
                           goal},
                          {"BM_ComposeVeil/keyed:1", "BM_ComposeVeil/keyed:0",
                           "window blended with a colour / window blended whole", RatioGoal{1.2}}});
}
