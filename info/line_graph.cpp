// The line graph: points, thick lines, the brush and the dot.
#include "info/line_graph.h"

#include <algorithm>
#include <cstdlib>

#include "framework/display.h"
#include "framework/raster.h"
#include "framework/widget.h"

// Every one of the 25 slots is rewritten, those past the count as having no value, so a graph can
// be initialised again without keeping old points. `values` must hold at least the clamped count
// of entries.
void LineGraph::Init(int32_t n, int32_t newScale, uint16_t newColour, const int32_t* values) {
    count = std::clamp(n, 0, kLineGraphPoints);
    scale = newScale;
    colour = newColour;
    for (int32_t i = 0; i < kLineGraphPoints; ++i) {
        points[i] = values && i < count ? values[i] : kNoGraphValue;
        valued[i] = points[i] != kNoGraphValue;
    }
}

void LineGraph::SetPoint(int32_t i, int32_t value) {
    if (i < 0 || i >= count) return;
    // The stored -1 is still what GetPoint returns, so callers must ask HasValue to tell a gap
    // from a real -1.
    points[i] = value;
    valued[i] = value != kNoGraphValue;
}

void LineGraph::SetValuedPoint(int32_t i, int32_t value) {
    if (i < 0 || i >= count) return;
    points[i] = value;
    valued[i] = true;
}

int32_t LineGraph::GetPoint(int32_t i) const { return i >= 0 && i < count ? points[i] : 0; }

Point LineGraphPoint(const Rect& area, int32_t step, const LineGraph& graph, int32_t i) {
    // The y axis is flipped: with y 100, h 50 and scale 2, value 0 stands on the area's last row,
    // 149, and value 10 on 129. Nothing clips here, so a value of -1 falls below the area.
    return Point{area.x + i * step, area.y + area.h - graph.scale * graph.GetPoint(i) - 1};
}

void DrawGraphBrush(Panel& panel, int32_t x, int32_t y, uint16_t colour) {
    // A plus of five pixels: the rows 0x40, 0xE0, 0x40 of an 8 x 3 glyph, one pixel up and left.
    static const uint8_t kPlus[3] = {0x40, 0xE0, 0x40};
    panel.SetTextColor(kRasterCopyNonZero, colour, 0);
    panel.DrawGlyph(x - 1, y - 1, 8, 3, kRasterCopyNonZero, kPlus);
}

void DrawGraphDot(Panel& panel, int32_t x, int32_t y, uint16_t colour) {
    // Three overlapping boxes centred on (x, y) make a seven-pixel dot with its corners cut off.
    panel.DrawBox(x - 2, y - 2, 5, 5, 0, kRasterCopy, colour);
    panel.DrawBox(x - 3, y - 1, 7, 3, 0, kRasterCopy, colour);
    panel.DrawBox(x - 1, y - 3, 3, 7, 0, kRasterCopy, colour);
}

void DrawThickLine(Panel& panel, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    panel.SetLineStyle(kRasterCopy, colour, colour);
    if (x0 == x1 || y0 == y1) {
        // Straight lines are boxes three pixels across, with the two ends set on their own.
        if (x0 == x1)
            panel.DrawBox(x0 - 1, std::min(y0, y1), 3, std::abs(y1 - y0) + 1, 0, kRasterCopy, colour);
        else
            panel.DrawBox(std::min(x0, x1), y0 - 1, std::abs(x1 - x0) + 1, 3, 0, kRasterCopy, colour);
        panel.SetPixel(x0, y0, colour);
        panel.SetPixel(x1, y1, colour);
        return;
    }
    // Any other line steps along its longer axis and draws the brush at every step.
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int32_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int32_t longer = alongX ? dx : dy, shorter = alongX ? dy : dx;
    // The error starts at half the longer side to spread the side steps evenly. For dx 10 and dy 4
    // it runs 5, 1, then -3, which steps y and becomes 7; y moves after i = 1, 3, 6 and 8, four
    // times in all.
    int32_t error = longer / 2;
    int32_t x = x0, y = y0;
    // The bound is inclusive so that the brush lands on both end points.
    for (int32_t i = 0; i <= longer; ++i) {
        DrawGraphBrush(panel, x, y, colour);
        error -= shorter;
        if (error < 0) {
            error += longer;
            if (alongX)
                y += sy;
            else
                x += sx;
        }
        if (alongX)
            x += sx;
        else
            y += sy;
    }
}

void DrawLineGraph(Panel& panel, const Rect& area, int32_t step, const LineGraph& graph) {
    ScopedUpdateHold hold;
    int32_t first = -1, last = -1;
    bool joined = false;
    for (int32_t i = 0; i < graph.count; ++i) {
        // The flag is tested, not the value, so a -1 set through SetValuedPoint is drawn.
        if (!graph.valued[i]) continue;
        if (first < 0) first = i;
        if (last >= 0) {
            const Point a = LineGraphPoint(area, step, graph, last), b = LineGraphPoint(area, step, graph, i);
            DrawThickLine(panel, a.x, a.y, b.x, b.y, graph.colour);
            joined = true;
        }
        // Only valued points get here, so with values at 0 and 3 alone one line spans the gap.
        last = i;
    }
    if (!joined && first >= 0) {
        const Point p = LineGraphPoint(area, step, graph, first);
        DrawGraphDot(panel, p.x, p.y, graph.colour);
    }
}
