// The sire-line viewer: the family tree of one of the fifteen charted sire lines, scrolled in rows
// and columns, above a grid of the lines, an arrow pad and the close button. Each line's first view
// is rendered once per opening into a page and afterwards copied; single row and column steps move
// the pixels already shown and draw only the cells that come into view.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class HScrollBar;
class PictureButton;
class ScreenButton;
class VScrollBar;

inline constexpr uint32_t kSireLineCharts = 15;
inline constexpr uint32_t kNoSireLine = 0xFFFF;
// The chart's visible area: 27 rows of 16 pixels from y 8, five whole columns of 136 pixels and
// part of a sixth.
inline constexpr int32_t kChartViewWidth = 751, kChartViewHeight = 453;
inline constexpr uint32_t kChartVisibleRows = 27, kChartVisibleColumns = 6;
inline constexpr int32_t kChartRowHeight = 16, kChartColumnWidth = 136, kChartTop = 8;
// The viewer's own commands: the close button and the arrow pad.
inline constexpr uint32_t kSireLineCloseCommand = 163;
inline constexpr uint32_t kSireLineLeft = 1795, kSireLineRight = 1796, kSireLineDown = 1797, kSireLineUp = 1798;

enum class SireLineStep { Left, Right, Down, Up };

// The line the cursor moves to, wrapping inside its row or column of the 5 x 3 grid.
uint32_t StepSireLineCursor(uint32_t line, SireLineStep step);
// The grid cell of line i, and the first cell holding the point (kNoSireLine when none).
Rect SireLineCellRect(uint32_t line);
uint32_t HitTestSireLineGrid(Point at);
// Rows an arrow report moves: one more every two repeats.
inline uint32_t SireLineArrowRows(uint32_t repeat) { return repeat / 2 + 1; }

class SireLineChart : public Widget {
public:
    ~SireLineChart() override;

    // Creates the chart over `parent`, renders the line's page, sets up its bars and shows it.
    void Open(Widget& parent, uint32_t line);
    // Shows another line from its first row and column.
    void SetLine(uint32_t line);
    // Removes the bars and lets every page go.
    void Close();

    void Paint() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }
    int OnWheel(InputEvent& event) override;

    // Steps by pixel copy; each does nothing at its end.
    void ScrollUp(uint32_t n);
    void ScrollDown(uint32_t n);
    void ScrollLeft();
    void ScrollRight();
    // Jumps: the view is drawn whole at the new place.
    void MoveTo(uint32_t row, uint32_t column);
    // The visible cells at the present place, on a cleared view.
    void DrawView();
    void RenderSireLinePage(uint32_t line);

    uint32_t RowsUsed(uint32_t l) const { return l < kSireLineCharts ? rowsUsed_[l] : 0; }
    uint32_t ColumnsUsed(uint32_t l) const { return l < kSireLineCharts ? columnsUsed_[l] : 0; }
    bool IsRendered(uint32_t l) const { return l < kSireLineCharts && rendered_[l]; }
    // The last first row and first column that still fill the view.
    uint32_t LastFirstRow() const;
    uint32_t LastFirstColumn() const;

    uint32_t line = 0;
    uint32_t firstRow = 0;
    uint32_t firstColumn = 0;
    VScrollBar* verticalBar = nullptr;
    HScrollBar* horizontalBar = nullptr;
    // Cells drawn as pictures and text since the chart was made (copies of a page draw none).
    uint32_t cellsDrawn = 0;

private:
    // Grid cell (row, column) onto `panel` at (x, y); the sixth visible column cuts its name.
    void DrawCell(Panel& panel, uint32_t row, uint32_t column, int32_t x, int32_t y, bool cut);
    // Grid rows [first, first + count) at visible rows from `at`, with up to six columns each.
    void DrawRows(uint32_t first, uint32_t count, uint32_t at);
    // Visible column `at` (0-5) with grid column `column`, at most 27 rows.
    void DrawColumn(uint32_t column, uint32_t at);
    void MeasureLine(uint32_t line);
    void SetUpBars();
    void SyncBars();

    uint32_t rowsUsed_[kSireLineCharts] = {};
    uint32_t columnsUsed_[kSireLineCharts] = {};
    bool measured_[kSireLineCharts] = {};
    bool rendered_[kSireLineCharts] = {};
    std::unique_ptr<uint16_t[]> page_[kSireLineCharts];
};

class SireLineViewer : public ChildTickingPanel {
public:
    ~SireLineViewer() override;
    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }
    int OnWheel(InputEvent& event) override;

    // The line becomes the shown one, its chart drawn and the grid's cursor moved.
    void ChooseLine(uint32_t line);
    void DrawSireLineSelection();
    // A click on the viewer itself: the line of the grid under it, if any, becomes the shown one.
    void SelectClickedSireLine(const InputEvent& event);

    uint32_t selected = 0;
    SireLineChart* chart = nullptr;
    ScreenButton* closeButton = nullptr;
    PictureButton* arrows[4] = {};

private:
    std::unique_ptr<uint16_t[]> savedStrip_;
    // Set while the slide shows or hides the window itself.
    bool sliding_ = false;
};
