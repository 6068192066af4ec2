// The history view of the racehorse window (the player's horses only): condition, fatigue and body
// weight over the last 25 weeks, the weeks the horse ran, the months along the time axis and the
// next planned race. Each line is switched on and off by its legend entry, for the whole run.
#pragma once

#include <cstdint>

#include "info/info_panels.h"
#include "info/line_graph.h"

// Whether each line is drawn; 1 at start, kept between windows, not saved.
extern int32_t g_HistoryConditionShown;
extern int32_t g_HistoryFatigueShown;
extern int32_t g_HistoryWeightShown;

// The graph area on the surface and the distance of its 25 weekly points (index 24 this week).
constexpr Rect kHistoryGraphArea{45, 33, 482, 250};
constexpr int32_t kHistoryGraphStep = 19;
constexpr int32_t kHistoryPoints = 25;

class RacehorseHistoryGraph : public InfoPanel {
public:
    explicit RacehorseHistoryGraph(uint32_t horse);
    ~RacehorseHistoryGraph() override;

    // Nothing for a horse that is not the player's (returns false); else loads and redraws.
    bool SetHorse(uint32_t horse);
    // The three lines and the race markers from the horse's weekly history.
    void LoadHistory();
    // The x where marker i (24 this week) stands.
    static int32_t MarkerX(int32_t i) { return 492 - kHistoryGraphStep * (kHistoryPoints - 1 - i); }
    void Close();

    void OnNotify(InputEvent& event) override;
    void Paint() override;

    LineGraph condition;
    LineGraph fatigue;
    LineGraph weight;
    uint16_t markers[kHistoryPoints] = {};
    Widget* surface = nullptr;   // 204: the data drawn over the sheet

private:
    void DrawMonthAxis();
    void DrawData();
};
