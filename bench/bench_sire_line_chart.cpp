// One-row steps of the sire-line chart (the rows kept are moved, one new row of cells is drawn)
// beside full redraws of its view, on a line of 64 rows by 8 columns; prints the ratio of the two
// from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/widget.h"
#include "info/sire_line_chart.h"
#include "platform/null/null_platform.h"

namespace {

// A parent for the chart to open in. Its Paint is empty, so the owner adds no drawing of its own
// to the measured times.
class ChartOwner : public Widget {
public:
    void Paint() override {}
};

struct ChartScene {
    ChartScene() {
        const auto root = ScratchFolder("sire-line");
        plat::null::NullPlatform& p = plat::null::InstallNull(root.string());
        p.window.Create("bench");
        g_App = App{};
        g_App.Init(kMainWindowId, 800, 600, false);
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        // Entries without a module are skipped. The tables are allocated before the loop below
        // writes names, icons and links into the sire tree.
        for (uint32_t i = 0; i < count; ++i)
            if (list[i].module) list[i].module->Alloc();
        g_WorkHeap.Init(kWorkHeapBytes);
        static const char* const kNames[] = {"アオイ", "ハヤテボシ", "ミナモノカゼ", "ツキカゲノヒカリ"};
        for (uint32_t r = 0; r < 64; ++r) {
            for (uint32_t c = 0; c < 8; ++c) {
                // Names and icons run diagonally, so neighbouring cells differ: row 1, column 2
                // takes index 3 and the cell to its right takes index 0. Links run from 1 to 5 and
                // are the same across a row.
                SetSireTreeCellName(0, r, c, kNames[(r + c) % 4]);
                SetSireTreeCellIcon(0, r, c, (r + c) % 4);
                SetSireTreeCellLink(0, r, c, 1 + r % 5);
            }
        }
        owner.Create(kMainWindowId, 240, 0x8080, 0, 0, 800, 600, 0);
        chart.Open(owner, 0);
        chart.ScrollDown(1);
    }
    // Declared before the chart, so it is destroyed after the chart that was opened in it.
    ChartOwner owner;
    SireLineChart chart;
};

ChartScene& Scene() {
    static ChartScene scene;
    return scene;
}

void BM_ChartRowStep(benchmark::State& state) {
    SireLineChart& chart = Scene().chart;
    // Steps alternate between down and up, which keeps the view within one row of where the run
    // began; a long run does not drift towards an end of the 64 rows.
    bool down = true;
    for (auto _ : state) {
        if (down)
            chart.ScrollDown(1);
        else
            chart.ScrollUp(1);
        down = !down;
    }
}

void BM_ChartFullRedraw(benchmark::State& state) {
    SireLineChart& chart = Scene().chart;
    for (auto _ : state) chart.DrawView();
}

BENCHMARK(BM_ChartRowStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartFullRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The step comes first and the redraw second, in the order of the label; both names must match
    // the functions registered above.
    return RunWithRatio(argc, argv, "BM_ChartRowStep", "BM_ChartFullRedraw",
                        "a one-row chart step / a full redraw of the chart's view");
}
