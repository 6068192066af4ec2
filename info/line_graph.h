// The line graph of the information windows: a row of points, some without a value, joined by
// thick lines (the stallion's sire rank, and the graphs of the racehorse, jockey and horse
// information windows).
#pragma once

#include <cstdint>

#include "framework/geometry.h"

class Panel;

// A point without a value.
constexpr int32_t kNoGraphValue = -1;
constexpr int32_t kLineGraphPoints = 25;

class LineGraph {
public:
    // Up to 25 points (a larger count is cut to 25), all without a value unless `points` is given.
    void Init(int32_t count, int32_t scale, uint16_t colour, const int32_t* points = nullptr);
    // Nothing for an index at or beyond the count. A value of kNoGraphValue leaves the point without
    // a value; SetValuedPoint makes every value a point, -1 included (a rank one below the scale).
    void SetPoint(int32_t i, int32_t value);
    void SetValuedPoint(int32_t i, int32_t value);
    bool HasValue(int32_t i) const { return i >= 0 && i < count && valued[i]; }
    // 0 at or beyond the count.
    int32_t GetPoint(int32_t i) const;

    int32_t points[kLineGraphPoints] = {};
    bool valued[kLineGraphPoints] = {};
    int32_t scale = 1;
    uint16_t colour = 0;
    int32_t count = 0;
};

// Draws the graph into the area of the panel, the points `step` pixels apart from the area's left
// edge: point i with a value v stands at (x + i * step, y + h - scale * v - 1). Valued points are
// joined in turn (points without a value are skipped); a graph with a single valued point shows a
// dot there, one without any shows nothing.
void DrawLineGraph(Panel& panel, const Rect& area, int32_t step, const LineGraph& graph);
// Where point i stands (its x whatever its value).
Point LineGraphPoint(const Rect& area, int32_t step, const LineGraph& graph, int32_t i);

// The strokes the graph is made of, in the graph's colour.
void DrawThickLine(Panel& panel, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
void DrawGraphDot(Panel& panel, int32_t x, int32_t y, uint16_t colour);
void DrawGraphBrush(Panel& panel, int32_t x, int32_t y, uint16_t colour);
