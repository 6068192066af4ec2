// The sire-line chart and the viewer around it.
#include "info/sire_line_chart.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "database/storage/game_state.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/memory.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/scroll_bar.h"
#include "info/record_windows.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

constexpr uint16_t kChartId = 241, kViewerId = 240;
constexpr uint16_t kViewerBlend = 0x0842;
constexpr uint16_t kChartNameInk = 0x7FFF;
constexpr int32_t kChartNameFont = 2;   // the 12-pixel gothic: an 18-byte name fits its cell
constexpr uint32_t kChartGridRows = 64, kChartGridColumns = 12;
// The last visible column has room for part of a name: eight bytes, or four two-byte characters.
constexpr uint32_t kCutNameBytes = 8;
constexpr int32_t kViewerBackgroundKey = 69;
constexpr int32_t kLineTitleFirst = 5371, kLineCursor = 741;
// The part of the viewer that the line cursor can touch. The cursor is drawn 38 pixels into its
// cell, so in the first column it starts at x 54, inside a strip that begins at 48.
constexpr int32_t kStripX = 48, kStripY = 512, kStripW = 528, kStripH = 80;
constexpr uint32_t kThumbReleasedV = 57353, kThumbReleasedH = 57354;

// Icon pictures and name edges by cell value.
constexpr int32_t kCellIcons[4] = {81, 82, 79, 80};
constexpr uint16_t kCellEdges[4] = {0x4843, 0x2052, 0x1961, 0x0CF1};
constexpr uint16_t kOtherCellEdge = 0x4520;
// The edge colour of a cell's name by its icon value.
uint16_t GetSireTreeNameColour(uint32_t icon) { return icon < 4 ? kCellEdges[icon] : kOtherCellEdge; }
// Link values 1 to 5 give pictures 83 to 87. Value 0 draws no connector.
constexpr int32_t kConnectorBase = 82;

struct ArrowLook {
    uint32_t command;
    Rect rect;
    int32_t normal, pressed;
};
// The four 28-pixel buttons form a diamond that meets without overlapping: left ends at x 624,
// where up and down begin, and they end at 652, where right begins.
constexpr ArrowLook kArrowPad[4] = {
    {kSireLineLeft, {596, 536, 28, 28}, 73, 77},
    {kSireLineRight, {652, 536, 28, 28}, 74, 78},
    {kSireLineDown, {624, 550, 28, 28}, 72, 76},
    {kSireLineUp, {624, 522, 28, 28}, 71, 75},
};

// Takes a row of the view, not of the chart: callers subtract firstRow or pass the view row
// separately.
int32_t ChartRowY(uint32_t visibleRow) { return kChartTop + kChartRowHeight * static_cast<int32_t>(visibleRow); }
int32_t ColumnX(uint32_t visibleColumn) { return kChartColumnWidth * static_cast<int32_t>(visibleColumn); }

// The chart's text: the small gothic while it draws, the default font after.
class ChartFont {
public:
    ChartFont() { SelectFont(kChartNameFont); }
    // Goes back to the default font, not to whichever was selected before, so nested uses would
    // lose the small font when the inner one ends.
    ~ChartFont() { SelectDefaultFont(); }
    // A copy would switch the font back when it died, while the original was still drawing.
    ChartFont(const ChartFont&) = delete;
    ChartFont& operator=(const ChartFont&) = delete;
};

}  // namespace

// The lines form three rows of five, and each step wraps within its own row or column, so the
// cursor never leaves the grid. Left from 5 gives 9; down from 3 gives 8, 13 and then 3 again.
uint32_t StepSireLineCursor(uint32_t l, SireLineStep step) {
    if (l >= kSireLineCharts) return 0;
    switch (step) {
        case SireLineStep::Left: return l % 5 == 0 ? l + 4 : l - 1;
        case SireLineStep::Right: return l % 5 == 4 ? l - 4 : l + 1;
        case SireLineStep::Down: return l < 10 ? l + 5 : l - 10;
        case SireLineStep::Up: return l > 4 ? l - 5 : l + 10;
    }
    return l;
}

Rect SireLineCellRect(uint32_t l) {
    if (l >= kSireLineCharts) return Rect{0, 0, 0, 0};
    return Rect{16 + static_cast<int32_t>(l % 5) * 112, 516 + static_cast<int32_t>(l / 5) * 20, 112, 20};
}

// Tests the same rectangles that place the cursor, so clicks and drawing agree when the layout
// changes.
uint32_t HitTestSireLineGrid(Point at) {
    for (uint32_t l = 0; l < kSireLineCharts; ++l)
        if (PointInRect(at, SireLineCellRect(l))) return l;
    return kNoSireLine;
}

// ---- The chart --------------------------------------------------------------------------------------------

SireLineChart::~SireLineChart() { Close(); }

void SireLineChart::Open(Widget& parent, uint32_t l) {
    Create(g_MainWindowId, kChartId, 0xC080, 16, 40, 768, 468, 0);
    parent.AddChild(this);
    // An unknown line falls back to the first, whereas SetLine ignores one and keeps the current
    // chart.
    line = l < kSireLineCharts ? l : 0;
    firstRow = firstColumn = 0;
    // Measuring must precede the bars, whose presence and ranges depend on the used rows and
    // columns. The page is rendered now so that the first paint can copy it.
    MeasureLine(line);
    RenderSireLinePage(line);
    SetUpBars();
}

// Changes the state, page and bars but does not repaint the chart; the caller has to clear and
// redraw it. Scrolling starts again at the top left.
void SireLineChart::SetLine(uint32_t l) {
    if (l >= kSireLineCharts) return;
    line = l;
    firstRow = firstColumn = 0;
    MeasureLine(line);
    RenderSireLinePage(line);
    SetUpBars();
}

// Can be called repeatedly, as the pointers are cleared. The measured sizes are kept.
void SireLineChart::Close() {
    if (verticalBar) {
        RemoveChild(verticalBar);
        delete verticalBar;
        verticalBar = nullptr;
    }
    if (horizontalBar) {
        RemoveChild(horizontalBar);
        delete horizontalBar;
        horizontalBar = nullptr;
    }
    for (auto& page : page_) page.reset();
    // The flags go with the pages: Paint copies a page on the strength of its flag alone.
    for (bool& r : rendered_) r = false;
}

uint32_t SireLineChart::LastFirstRow() const {
    const uint32_t used = RowsUsed(line);
    // The test keeps the unsigned subtraction from wrapping when the chart is shorter than the
    // view.
    return used > kChartVisibleRows ? used - kChartVisibleRows : 0;
}

// The sixth visible column shows cut names, so just five count as whole. With 8 columns used the
// last start is 3, which shows columns 3 to 7 in full.
uint32_t SireLineChart::LastFirstColumn() const {
    const uint32_t used = ColumnsUsed(line);
    return used > kChartVisibleColumns - 1 ? used - (kChartVisibleColumns - 1) : 0;
}

void SireLineChart::MeasureLine(uint32_t l) {
    if (l >= kSireLineCharts || measured_[l]) return;
    // Each line is scanned once; later calls use the stored extents.
    measured_[l] = true;
    for (uint32_t r = 0; r < kChartGridRows; ++r) {
        for (uint32_t c = 0; c < kChartGridColumns; ++c) {
            if (GetSireTreeCellName(l, r, c)[0] == '\0') continue;
            // The extent reaches to the furthest name, gaps included: a name at row 20, column 3
            // makes at least 21 rows and 4 columns. The scan can't stop at an empty cell, since a
            // later one may lie further out.
            rowsUsed_[l] = std::max(rowsUsed_[l], r + 1);
            columnsUsed_[l] = std::max(columnsUsed_[l], c + 1);
        }
    }
}

void SireLineChart::DrawCell(Panel& panel, uint32_t row, uint32_t column, int32_t x, int32_t y, bool cut) {
    // Callers may ask for cells past the grid, such as the sixth column at the right end; these
    // are skipped here.
    if (row >= kChartGridRows || column >= kChartGridColumns) return;
    const char* name = GetSireTreeCellName(line, row, column);
    // Read for nameless cells too, because a connector can pass through a cell that has no name.
    const uint32_t link = GetSireTreeCellLink(line, row, column);
    if (name[0] != '\0') {
        const uint32_t icon = GetSireTreeCellIcon(line, row, column);
        if (icon < 4) DrawPicture(g_PackPictureCache, kCellIcons[icon], x + 8, y, kRasterCopyNonZero, panel, 1);
        char shown[32];
        // A whole name is limited to 31 bytes, which leaves room for the closing zero in the
        // buffer.
        const size_t bytes = cut ? kCutNameBytes : sizeof shown - 1;
        size_t n = 0;
        // A cut never splits a two-byte character.
        while (name[n] != '\0' && n < bytes) {
            const auto lead = static_cast<unsigned char>(name[n]);
            // These are the lead byte ranges of Shift_JIS; such a byte takes the next one with it.
            const size_t width = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
            // With a limit of 8, one single-byte character and three two-byte ones fill 7 bytes.
            // The next would need 9, so the copy stops at 7.
            if (n + width > bytes) break;
            n += width;
        }
        std::memcpy(shown, name, n);
        shown[n] = '\0';
        DrawEdgedText(panel, x + 14, y + 1, shown, kChartNameInk, GetSireTreeNameColour(icon));
    }
    // The connector of the sixth column would lie past the view.
    if (link >= 1 && link <= 5 && x + 128 < kChartViewWidth)
        DrawPicture(g_PackPictureCache, kConnectorBase + static_cast<int32_t>(link), x + 128, y, kRasterCopyNonZero,
                    panel, 1);
    ++cellsDrawn;
}

// Draws the line's first view into an off-screen panel and keeps the pixels, so that Paint can
// copy them instead of drawing the cells again. On failure the rendered flag stays false and a
// later paint can try again.
void SireLineChart::RenderSireLinePage(uint32_t l) {
    if (l >= kSireLineCharts || rendered_[l]) return;
    MeasureLine(l);
    const size_t pixels = static_cast<size_t>(kChartViewWidth) * kChartViewHeight;
    if (!page_[l]) page_[l].reset(new (std::nothrow) uint16_t[pixels]);
    // Without a page the line is drawn whole at each paint.
    if (!page_[l]) return;
    FramedPanel stamp;
    // Placed at y 600, below the 600-pixel screen, where it isn't seen.
    stamp.CreatePanelWindow(0, 600, kChartViewWidth, kChartViewHeight, 0, 0, 0, g_MainWindowId);
    if (!stamp.HasImage()) return;
    std::memset(page_[l].get(), 0, pixels * sizeof(uint16_t));
    stamp.DrawBox(0, 0, kChartViewWidth, kChartViewHeight, 0, kRasterCopy, 0);
    {
        ChartFont font;
        const uint32_t shown = line;
        // DrawCell reads its cells from the member line, so that is switched to the requested line
        // while drawing and put back afterwards.
        line = l;
        for (uint32_t r = 0; r < kChartVisibleRows; ++r)
            for (uint32_t c = 0; c < kChartVisibleColumns; ++c)
                DrawCell(stamp, r, c, ColumnX(c), ChartRowY(r), c + 1 == kChartVisibleColumns);
        line = shown;
    }
    // The pixels are taken before the panel is hidden, and the flag is set last, when the page is
    // complete.
    stamp.ReadPixels(0, 0, kChartViewWidth, kChartViewHeight, page_[l].get());
    stamp.Hide();
    rendered_[l] = true;
}

// Here first is a row of the chart and at is the row of the view where it lands. Cells are drawn
// over what is there, so the caller clears the area beforehand.
void SireLineChart::DrawRows(uint32_t first, uint32_t count, uint32_t at) {
    ChartFont font;
    for (uint32_t k = 0; k < count && at + k < kChartVisibleRows; ++k)
        for (uint32_t c = 0; c < kChartVisibleColumns && firstColumn + c < kChartGridColumns; ++c)
            DrawCell(*this, first + k, firstColumn + c, ColumnX(c), ChartRowY(at + k), c + 1 == kChartVisibleColumns);
}

void SireLineChart::DrawColumn(uint32_t column, uint32_t at) {
    ChartFont font;
    // Covers the visible rows and stops at the grid's end. As in DrawRows, the name is cut if the
    // column lands in the view's last place.
    for (uint32_t r = 0; r < kChartVisibleRows && firstRow + r < kChartGridRows; ++r)
        DrawCell(*this, firstRow + r, column, ColumnX(at), ChartRowY(r), at + 1 == kChartVisibleColumns);
}

void SireLineChart::DrawView() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, kChartViewWidth, kChartViewHeight - 1, 0, kRasterCopy, 0);
    DrawRows(firstRow, kChartVisibleRows, 0);
}

void SireLineChart::Paint() {
    ScopedUpdateHold hold;
    // The page holds the line's first view only.
    if (IsRendered(line) && firstRow == 0 && firstColumn == 0) {
        DrawBox(0, 0, kChartViewWidth, kChartViewHeight - 1, 0, kRasterCopy, 0);
        BlitImage(0, 0, kChartViewWidth, kChartViewHeight - 1, kRasterCopy, page_[line].get(), 1);
        return;
    }
    DrawView();
    // Reached when the line has no page yet: the view has just been drawn directly, and the page
    // is prepared for the next paint.
    if (firstRow == 0 && firstColumn == 0) RenderSireLinePage(line);
}

void SireLineChart::SetUpBars() {
    const uint32_t rows = RowsUsed(line), columns = ColumnsUsed(line);
    // The bars stay when the next line needs them too. They are created or deleted only when the
    // need changes, while range and position are set anew each time.
    if (rows <= kChartVisibleRows) {
        if (verticalBar) {
            RemoveChild(verticalBar);
            delete verticalBar;
            verticalBar = nullptr;
        }
    } else {
        if (!verticalBar) {
            verticalBar = new VScrollBar;
            AddChild(verticalBar);
        }
        verticalBar->Place(Rect{752, 0, 16, 452});
        verticalBar->SetRange(0, rows, kChartVisibleRows, 0);
        verticalBar->SetStyles(0, 0, 0);
        verticalBar->Redraw();
    }
    // Six used columns already need a bar, since the sixth place shows a cut name.
    if (columns < kChartVisibleColumns) {
        if (horizontalBar) {
            RemoveChild(horizontalBar);
            delete horizontalBar;
            horizontalBar = nullptr;
        }
    } else {
        if (!horizontalBar) {
            horizontalBar = new HScrollBar;
            AddChild(horizontalBar);
        }
        horizontalBar->Place(Rect{0, 452, 752, 16});
        // One is added to the range for the cut column. With 8 columns, 9 - 6 = 3 is the last
        // position, the same as LastFirstColumn gives.
        horizontalBar->SetRange(0, columns + 1, kChartVisibleColumns, 0);
        horizontalBar->SetStyles(4, 4, 4);
        horizontalBar->Redraw();
    }
}

void SireLineChart::SyncBars() {
    ScopedUpdateHold hold;
    // A bar that already stands at the right position, as after a drag of its thumb, is not
    // redrawn.
    if (verticalBar && verticalBar->position != firstRow) {
        verticalBar->position = firstRow;
        verticalBar->Redraw();
    }
    if (horizontalBar && horizontalBar->position != firstColumn) {
        horizontalBar->position = firstColumn;
        horizontalBar->Redraw();
    }
}

void SireLineChart::MoveTo(uint32_t row, uint32_t column) {
    // Both targets are limited here, so callers may overshoot the end. They must guard against
    // going below 0 themselves, because the values are unsigned.
    row = std::min(row, LastFirstRow());
    column = std::min(column, LastFirstColumn());
    if (row == firstRow && column == firstColumn) return;
    ScopedUpdateHold hold;
    firstRow = row;
    firstColumn = column;
    DrawView();
    SyncBars();
}

// Moves the rows that stay as pixels and draws just the k that come in. With k at 2, the view's
// rows from 0 on are put back from row 2 down, and the top two are drawn.
void SireLineChart::ScrollUp(uint32_t n) {
    if (firstRow == 0) return;
    const uint32_t k = std::min({n, firstRow, kChartVisibleRows});
    const int32_t keptLines = static_cast<int32_t>(kChartVisibleRows - k) * kChartRowHeight;
    // At least one line is requested, so the size isn't 0 when the whole view is replaced. If the
    // work heap has no room, MoveTo redraws everything and gives the same view.
    SubHeapBuffer kept(g_WorkHeap, static_cast<uint32_t>(kChartViewWidth * std::max(keptLines, 1) * 2));
    if (!kept.Data()) {
        MoveTo(firstRow - k, firstColumn);
        return;
    }
    ScopedUpdateHold hold;
    firstRow -= k;
    // Read before the box below clears the view.
    ReadPixels(0, kChartTop, kChartViewWidth, keptLines, kept.As<uint16_t>());
    DrawBox(0, 0, kChartViewWidth, kChartViewHeight - 1, 0, kRasterCopy, 0);
    BlitImage(0, ChartRowY(k), kChartViewWidth, keptLines, kRasterCopy, kept.As<uint16_t>(), 1);
    DrawRows(firstRow, k, 0);
    SyncBars();
}

void SireLineChart::ScrollDown(uint32_t n) {
    const uint32_t used = RowsUsed(line);
    // Stops at the last full view, and also keeps the unsigned subtraction in the next step from
    // wrapping.
    if (firstRow + kChartVisibleRows >= used) return;
    const uint32_t k = std::min({n, used - firstRow - kChartVisibleRows, kChartVisibleRows});
    const int32_t keptLines = static_cast<int32_t>(kChartVisibleRows - k) * kChartRowHeight;
    SubHeapBuffer kept(g_WorkHeap, static_cast<uint32_t>(kChartViewWidth * std::max(keptLines, 1) * 2));
    if (!kept.Data()) {
        MoveTo(firstRow + k, firstColumn);
        return;
    }
    ScopedUpdateHold hold;
    firstRow += k;
    ReadPixels(0, ChartRowY(k), kChartViewWidth, keptLines, kept.As<uint16_t>());
    DrawBox(0, 0, kChartViewWidth, kChartViewHeight - 1, 0, kRasterCopy, 0);
    BlitImage(0, kChartTop, kChartViewWidth, keptLines, kRasterCopy, kept.As<uint16_t>(), 1);
    // The new rows are the last k of the view: chart rows from firstRow + kChartVisibleRows - k,
    // placed from the same offset.
    DrawRows(firstRow + kChartVisibleRows - k, k, kChartVisibleRows - k);
    SyncBars();
}

// The four whole columns that stay are moved by one column; the column coming in and the sixth
// column (whose name is cut) are drawn on cleared strips, so a step leaves what a full redraw draws.
void SireLineChart::ScrollLeft() {
    if (firstColumn == 0) return;
    const int32_t keptWidth = ColumnX(kChartVisibleColumns - 2);
    const int32_t height = kChartViewHeight - 1;
    SubHeapBuffer kept(g_WorkHeap, static_cast<uint32_t>(keptWidth * height * 2));
    if (!kept.Data()) {
        MoveTo(firstRow, firstColumn - 1);
        return;
    }
    ScopedUpdateHold hold;
    firstColumn -= 1;
    ReadPixels(0, 0, keptWidth, height, kept.As<uint16_t>());
    // The first four columns land on places 1 to 4. The column that was fifth falls into the cut
    // place, so it is drawn again there with its name shortened.
    BlitImage(kChartColumnWidth, 0, keptWidth, height, kRasterCopy, kept.As<uint16_t>(), 1);
    DrawBox(0, 0, kChartColumnWidth, height, 0, kRasterCopy, 0);
    const int32_t sixth = ColumnX(kChartVisibleColumns - 1);
    DrawBox(sixth, 0, kChartViewWidth - sixth, height, 0, kRasterCopy, 0);
    DrawColumn(firstColumn, 0);
    DrawColumn(firstColumn + kChartVisibleColumns - 1, kChartVisibleColumns - 1);
    SyncBars();
}

void SireLineChart::ScrollRight() {
    // The same limit as LastFirstColumn: with 8 columns used, a start of 3 gives 9 >= 9 and the
    // chart stays.
    if (firstColumn + kChartVisibleColumns >= ColumnsUsed(line) + 1) return;
    const int32_t keptWidth = ColumnX(kChartVisibleColumns - 2);
    const int32_t height = kChartViewHeight - 1;
    SubHeapBuffer kept(g_WorkHeap, static_cast<uint32_t>(keptWidth * height * 2));
    if (!kept.Data()) {
        MoveTo(firstRow, firstColumn + 1);
        return;
    }
    ScopedUpdateHold hold;
    firstColumn += 1;
    ReadPixels(kChartColumnWidth, 0, keptWidth, height, kept.As<uint16_t>());
    BlitImage(0, 0, keptWidth, height, kRasterCopy, kept.As<uint16_t>(), 1);
    // Two places are cleared, not one. The column that stood cut in the sixth place moves to the
    // fifth, where its name must be whole, so it is redrawn and not copied.
    DrawBox(keptWidth, 0, kChartViewWidth - keptWidth, height, 0, kRasterCopy, 0);
    DrawColumn(firstColumn + kChartVisibleColumns - 2, kChartVisibleColumns - 2);
    DrawColumn(firstColumn + kChartVisibleColumns - 1, kChartVisibleColumns - 1);
    SyncBars();
}

void SireLineChart::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kScrollLineUp:
        case kScrollLineDown: {
            // The step depends on how long the arrow has been held, as counted by the bar.
            const uint32_t n = SireLineArrowRows(verticalBar ? verticalBar->heldRepeatCount : 0);
            if (event.code == kScrollLineUp)
                ScrollUp(n);
            else
                ScrollDown(n);
            // The code is overwritten once used, so the event no longer carries a line step.
            event.code = 0xFFFF;
            return;
        }
        case kScrollLineLeft:
            ScrollLeft();
            event.code = 0xFFFF;
            return;
        case kScrollLineRight:
            ScrollRight();
            event.code = 0xFFFF;
            return;
        case kScrollThumbMovedV:
        case kThumbReleasedV:
            if (verticalBar) MoveTo(verticalBar->position, firstColumn);
            return;
        case kScrollThumbMovedH:
        case kThumbReleasedH:
            if (horizontalBar) MoveTo(firstRow, horizontalBar->position);
            return;
        // Compared before subtracting because the row is unsigned; a page down may overshoot, as
        // MoveTo limits it.
        case kScrollPageUp: MoveTo(firstRow > kChartVisibleRows ? firstRow - kChartVisibleRows : 0, firstColumn); return;
        case kScrollPageDown: MoveTo(firstRow + kChartVisibleRows, firstColumn); return;
        case kScrollPageLeft:
            MoveTo(firstRow, firstColumn > kChartVisibleColumns ? firstColumn - kChartVisibleColumns : 0);
            return;
        case kScrollPageRight: MoveTo(firstRow, firstColumn + kChartVisibleColumns); return;
        default: return;
    }
}

int SireLineChart::OnWheel(InputEvent& event) {
    if (RowsUsed(line) <= kChartVisibleRows || !Widget::OnWheel(event)) return 0;
    const int32_t lines = g_App.WheelScrollLines;
    if (lines == 0) return 1;
    // Two notches at 3 lines make 6 rows. Downwards MoveTo limits the result, upwards the
    // comparison stops it at 0.
    const uint32_t steps = static_cast<uint32_t>(std::abs(static_cast<int32_t>(event.wheel)) * std::abs(lines));
    if (event.wheel < 0)
        MoveTo(firstRow + steps, firstColumn);
    else
        MoveTo(firstRow > steps ? firstRow - steps : 0, firstColumn);
    return 1;
}

// ---- The viewer -------------------------------------------------------------------------------------------

SireLineViewer::~SireLineViewer() { Hide(); }

void SireLineViewer::Show() {
    // Nothing more is done when the sliding step takes this call or the window is already up, so
    // the children are not created twice.
    if (ShowSlidingOnce(*this, sliding_) || (flags & kWidgetShown)) return;
    selected = 0;
    Create(g_MainWindowId, kViewerId, 0x80A8, 0, 0, 800, 600, 0xFFFF);
    blendColour = kViewerBlend;
    closeButton = new ScreenButton(3, 714, 1);
    AddChild(closeButton);
    for (size_t i = 0; i < 4; ++i) {
        const ArrowLook& a = kArrowPad[i];
        arrows[i] = new PictureButton(static_cast<uint16_t>(a.command), a.rect, a.normal, a.pressed, 0xFFFF, a.normal, 1);
        AddChild(arrows[i]);
    }
    // Requested before the window is first painted, since Paint fills it. Without the memory the
    // viewer still works, but the strip is neither saved nor put back.
    savedStrip_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(kStripW) * kStripH]);
    ScopedUpdateHold hold;
    // The window slides in without the chart, which is added afterwards. Open does not draw the
    // view, hence the Redraw.
    SlideInOnce(*this, sliding_);
    chart = new SireLineChart;
    chart->Open(*this, selected);
    chart->Redraw();
}

void SireLineViewer::Hide() {
    // A call that arrives during the slide does the plain hide alone; the outer call below takes
    // the children down.
    if (sliding_) {
        Widget::Hide();
        return;
    }
    {
        ScopedUpdateHold hold;
        if (chart) {
            chart->Close();
            RemoveChild(chart);
            delete chart;
            chart = nullptr;
        }
        // The slide runs only for a window that is up, so the destructor's call after an explicit
        // Hide passes over it and finds the children already gone.
        if (flags & kWidgetShown) {
            sliding_ = true;
            HideWindowSliding(*this, 0);
            sliding_ = false;
        }
        DeleteChildRegion(*this, closeButton);
        for (PictureButton*& b : arrows) {
            if (!b) continue;
            RemoveChild(b);
            delete b;
            b = nullptr;
        }
    }
    savedStrip_.reset();
}

void SireLineViewer::DrawSireLineSelection() {
    // Putting back the strip without a cursor erases the old one before the new one is drawn.
    if (savedStrip_) BlitImage(kStripX, kStripY, kStripW, kStripH, kRasterCopy, savedStrip_.get(), 1);
    DrawPicture(g_PackPictureCache, kLineTitleFirst + static_cast<int32_t>(selected), 291, 17, kRasterCopyNonZero, *this,
                1);
    const Rect cell = SireLineCellRect(selected);
    DrawPicture(g_PackPictureCache, kLineCursor, cell.x + 38, cell.y, kRasterCopyNonZero, *this, 1);
}

void SireLineViewer::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 800, 600, 0, kRasterCopy, kViewerBlend);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kViewerBackgroundKey, 0, 0, kRasterCopyNonZero, *this);
    // Saved after the background and before the cursor; the other way round, the old cursor would
    // come back with each restore.
    if (savedStrip_) ReadPixels(kStripX, kStripY, kStripW, kStripH, savedStrip_.get());
    DrawSireLineSelection();
    if (closeButton) closeButton->Redraw();
}

void SireLineViewer::ChooseLine(uint32_t l) {
    if (l >= kSireLineCharts) return;
    selected = l;
    ScopedUpdateHold hold;
    if (chart) {
        chart->SetLine(l);
        // Clears the chart's full area, bars included, so a bar that the new line doesn't need
        // leaves no trace.
        chart->DrawBox(0, 0, 768, 468, 0, kRasterCopy, 0);
        chart->Redraw();
    }
    DrawSireLineSelection();
}

void SireLineViewer::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kSireLineCloseCommand: g_ModalEndFlag = 1; return;
        case kSireLineLeft: ChooseLine(StepSireLineCursor(selected, SireLineStep::Left)); return;
        case kSireLineRight: ChooseLine(StepSireLineCursor(selected, SireLineStep::Right)); return;
        case kSireLineDown: ChooseLine(StepSireLineCursor(selected, SireLineStep::Down)); return;
        case kSireLineUp: ChooseLine(StepSireLineCursor(selected, SireLineStep::Up)); return;
        default: break;
    }
    // A click that is no button command is tried against the line grid.
    SelectClickedSireLine(event);
}

void SireLineViewer::SelectClickedSireLine(const InputEvent& event) {
    const uint32_t l = HitTestSireLineGrid(event.pos);
    // Waits for the button to come up even when no cell was hit. The cell was taken from the
    // event's position beforehand, so moving the pointer meanwhile changes nothing.
    WaitForRelease(g_MainWindowId);
    if (l == kNoSireLine) return;
    if (IsSoundOn()) PlaySoundEffect(kClickSound, 0);
    // Choosing the line already shown is not skipped: it takes the chart back to its top left.
    ChooseLine(l);
}

int SireLineViewer::OnLeftButton(InputEvent& event) {
    const int taken = Widget::OnLeftButton(event);
    // A left click that the window and its children leave untaken closes the viewer.
    if (!taken) g_ModalEndFlag = 1;
    return taken;
}

// The wheel scrolls the chart wherever the pointer is in the viewer; without a chart the event is
// not taken.
int SireLineViewer::OnWheel(InputEvent& event) { return chart ? chart->OnWheel(event) : 0; }

void RunSireLineViewer() {
    SireLineViewer viewer;
    viewer.Show();
    RunModal(g_MainWindowId);
    // Hidden explicitly, so the slide out happens before the function's local viewer is destroyed.
    viewer.Hide();
}
