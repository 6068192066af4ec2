// The list base: opening from and closing into its ListState, drawing the header, pages and rows,
// scrolling by rows, pages, the bar and the wheel, clicks on pages, headers and rows, and the
// sort keys shared by the lists of every kind.
#include "gamekit/list_base.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/merge_sort.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/panel_ops.h"
#include "gamekit/scroll_bar.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// A dark red: the lists' olive stripes are mid-tones, and a bright red read at 1.1:1 on them.
constexpr uint16_t kMarkedRed = 0x2800;
constexpr uint16_t kRowInk = 0x0421;

}  // namespace

ListBase::~ListBase() { DestroyListBase(this); }

// Runs from Delete and from the destructor, and possibly after ClosePanel. Each pointer is nulled
// once its part is gone, so another pass finds nothing to delete.
void DestroyListBase(ListBase* list) {
    if (!list) return;
    list->highlighter.background.Free();
    list->highlighter.pixels = nullptr;
    // A list destroyed without being closed still lets go of its parts.
    list->DeleteChild(list->scrollBar);
    list->scrollBar = nullptr;
    list->DeleteChild(list->hostPanel);
    list->hostPanel = nullptr;
    list->DeleteChild(list->button2560);
    list->DeleteChild(list->button2561);
    list->DeleteChild(list->button2562);
    list->button2560 = list->button2561 = list->button2562 = nullptr;
}

void ListBase::Delete(int deleteFlags) {
    DestroyListBase(this);
    DialogWindow::Delete(deleteFlags);
}

// Takes the pointer by value, so the caller nulls its own copy. It also gets buttons and scroll
// bars that were created but never added to the window.
void ListBase::DeleteChild(HitRegion* child) {
    if (!child) return;
    RemoveChild(child);
    // Widgets are destroyed through their own Delete, while plain hit regions are simply deleted.
    if (Widget* w = child->AsWidget())
        w->Delete(1);
    else
        delete child;
}

uint16_t ListBase::RowColour(uint16_t mark, int32_t) { return mark ? kMarkedRed : kRowInk; }

// ---- Opening and closing ---------------------------------------------------------------------------

void ListBase::AddButton(PictureButton*& button, uint32_t id, int32_t x, int32_t normal, int32_t pressed,
                         int32_t bit) {
    // The button object is made in any case, but becomes a child only when its flag is set. Paint
    // therefore checks the owner and not just the pointer.
    button = new PictureButton(static_cast<uint16_t>(id), Rect{x, 308, 56, 24}, normal, pressed, 0xFFFF, normal, 1);
    if (ListState::flags & bit) AddChild(button);
}

void ListBase::CreatePanel(ListState* listState) {
    // Kept so that ClosePanel can write the list's state back; the caller's object must live until
    // then.
    state = listState;
    DialogPositions positions;
    positions.hiddenA = Point{0, 248};
    positions.shown = Point{0, 248};
    positions.hiddenB = Point{0, 600};
    positions.stepA = 100;
    positions.stepB = 88;
    positions.raise = 1;
    Create(160, 0xA080, 0, 600, 800, 344, positions, 0xFFFF);

    hostPanel = new Widget(screenId, 161, 0xA080, 0, 0, 800, 344, 0);
    AddChild(hostPanel);

    // The flags are needed before the full copy below, because AddButton decides by them which
    // buttons are attached.
    ListState::flags = listState ? listState->flags : 0;
    AddButton(button2560, kListCloseCommand, 712, 1069, 1073, kListButton2560);
    AddButton(button2561, kListBackCommand, 712, 1070, 1074, kListButton2561);
    AddButton(button2562, kListConfirmCommand, 648, 1068, 1072, kListButton2562);

    if (listState) {
        // Copies the whole ListState part into the list, which then works on its own copy until
        // ClosePanel.
        static_cast<ListState&>(*this) = *listState;
        count = std::max(0, count);
    }
    // A kept first row that no longer fits the count is brought back inside it.
    first = std::clamp(first, 0, std::max(0, count - 10));
    // A kept state does not sort again. A list that allows one mark starts with none, while others
    // keep their marks and have them recounted, so markCount agrees with the array.
    if (ListState::flags & kListKeepState) {
        markCount = 0;
        for (int32_t i = 0; marks && i < count; ++i) {
            if (markLimit == 1)
                marks[i] = 0;
            else if (marks[i])
                ++markCount;
        }
    } else {
        if (marks) std::fill(marks, marks + count, static_cast<uint16_t>(0));
        markCount = 0;
        // Takes the same path as a click on the header: if sortColumn already equals this column
        // the direction flips, otherwise the sort starts ascending.
        ClickHeader(initialSortColumn);
    }

    scrollBar = new VScrollBar();
    // Ten rows fit on the panel. With ten or fewer the bar exists but has no owner, which
    // UpdateScrollBar and OnWheel test before redrawing it.
    if (count > 10) {
        AddChild(scrollBar);
        scrollBar->Place(Rect{768, 36, 16, 268});
        scrollBar->SetRange(0, static_cast<uint32_t>(count), 10, static_cast<uint32_t>(first));
        scrollBar->SetStyles(3, 3, 3);
    }

    highlighter.Attach(hostPanel, Point{751, 24}, RowArea(), 24);
    hoverColumn = -1;
}

// hostPanel doubles as the sign that the list is open, so a second call returns at once.
void ListBase::ClosePanel() {
    if (!hostPanel) return;
    // The highlighter draws its saved pixels back onto hostPanel, so it must let go before the
    // panel is deleted.
    highlighter.Detach();
    g_Display.ReleaseRegion(&region);
    // Only the ListState part is written back, which is how scroll position, sorting and marks can
    // survive to the next opening.
    if (state) *state = static_cast<const ListState&>(*this);
    DeleteChild(scrollBar);
    scrollBar = nullptr;
    g_Display.ReleaseRegion(&hostPanel->region);
    DeleteChild(hostPanel);
    hostPanel = nullptr;
    DeleteChild(button2560);
    DeleteChild(button2561);
    DeleteChild(button2562);
    button2560 = button2561 = button2562 = nullptr;
}

void ListBase::Hide() {
    ClosePanel();
    Widget::Hide();
}

// Turns a visible row into a list index: with first at 20, row 3 reads marks[23]. Rows outside the
// list, or a list without marks, count as unmarked.
uint16_t ListBase::MarkAtRow(int32_t visibleRow) const {
    int32_t i = first + visibleRow;
    if (!marks || i < 0 || i >= count) return 0;
    return marks[i];
}

// A second click on the same column turns the direction round; a new column starts ascending.
void ListBase::ClickHeader(int32_t column) {
    if (column == sortColumn)
        descending = descending ? 0 : 1;
    else
        descending = 0;
    // The direction is already set here, as the sorting helpers read it, while sortColumn still
    // names the previous column.
    SortByColumn(column);
    sortColumn = column;
}

// ---- Drawing ----------------------------------------------------------------------------------------

void ListBase::Paint() {
    // Cleared whole first: the background comes in strips, and the drawing record forgets what the
    // page before drew (its header pictures) only under a draw that covers it whole.
    ScopedUpdateHold hold;
    Clear();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], style == 1 ? 78 : 70, 0, 0, 0, *this);
    DrawPageButtons();
    DrawHeader();
    DrawSeparators();
    DrawRows();
    for (PictureButton* b : {button2560, button2561, button2562})
        if (b && b->owner == this)
            DrawPicture(g_PackPictureCache, 88, b->Panel::geom->x - 2, b->Panel::geom->y - 2, 4, *this, 1);
    // Comes last, when what lies beneath the buttons has been drawn.
    SaveButtonBackgrounds(*this);
}

void ListBase::DrawPageButtons() {
    if (pageCount != 2 && pageCount != 3) return;
    DrawPicture(g_PackPictureCache, pageCount == 2 ? 1742 : 1743, 684, 8, 4, *this, 1);
    // The marker moves 28 pixels a page, to x 678, 706 or 734, in step with the click areas in
    // ClickPageButton.
    DrawPicture(g_PackPictureCache, 741, 678 + 28 * page, 6, 4, *this, 1);
}

void ListBase::DrawHeader() {
    int32_t n = ColumnCount(page);
    for (int32_t i = 0; i < n; ++i) DrawHeaderButton(ColumnAt(page, i), 0);
}

void ListBase::DrawHeaderButton(int32_t column, int hovered) {
    Rect r;
    // HeaderPicture gives both the picture and its rectangle; a negative picture means that
    // nothing is drawn.
    int32_t picture = HeaderPicture(page, column, &r, hovered);
    if (picture >= 0) DrawPicture(g_PackPictureCache, picture, r.x, r.y, 4, *this, 1);
}

void ListBase::DrawSeparators() {
    ScopedUpdateHold hold;
    int32_t n = ColumnCount(page);
    // Two fewer separators than columns: six columns get four, and two or fewer get none.
    for (int32_t i = 0; i < n - 2; ++i) {
        Point p;
        SeparatorPos(&p, page, i);
        DrawPicture(g_PackPictureCache, 183, p.x, p.y, 4, *this, 1);
    }
}

void ListBase::DrawRows() {
    if (!hostPanel) return;
    ScopedUpdateHold hold;
    hostPanel->DrawBox(0, 64, 800, 240, 0, 0, 0);
    for (int32_t r = 0; r < VisibleRows(); ++r) DrawRow(r);
}

void ListBase::DrawRow(int32_t row) {
    // A row past the end of the list is skipped, so callers may ask for a row without checking the
    // count.
    if (!hostPanel || row < 0 || first + row >= count) return;
    ScopedUpdateHold hold;
    // The row's strip is blanked first, so that a redraw after a change of mark or order does not
    // write over the old text.
    hostPanel->DrawBox(0, 66 + 24 * row, 800, 24, 0, 0, 0);
    int32_t n = ColumnCount(page);
    for (int32_t i = 0; i < n; ++i) {
        int32_t column = ColumnAt(page, i);
        // Each cell starts unnarrowed: a width one column asked for does not carry to the next.
        int32_t width = 0;
        const char* text = CellText(column, first + row, &width);
        Point pos;
        CellPos(&pos, page, column, row);
        hostPanel->SetTextColor(4, RowColour(MarkAtRow(row), first + row), 0);
        if (!text) continue;
        if (width)
            hostPanel->DrawTextFitAt(pos.x, pos.y, text, static_cast<uint32_t>(width));
        else
            hostPanel->DrawTextAt(pos.x, pos.y, text);
    }
}

// ---- Scrolling --------------------------------------------------------------------------------------

void ListBase::UpdateScrollBar() {
    if (!scrollBar || scrollBar->owner != this) return;
    scrollBar->position = static_cast<uint32_t>(first);
    scrollBar->Redraw();
}

void ListBase::ScrollUp() {
    if (first == 0 || !hostPanel) return;
    {
        ScopedUpdateHold hold;
        // Read before RestoreBackground, which resets it to -1.
        int32_t row = highlighter.currentRow;
        // The frame must be gone before the pixels are shifted, or it would be copied along with
        // the rows.
        highlighter.RestoreBackground();
        --first;
        // Nine rows of 24 pixels, 216 in all, move down by one row, from y 68 to 92. Only the new
        // top row then has to be drawn.
        BlitPictureRect(*hostPanel, Rect{0, 68, 800, 216}, 0, 92);
        DrawRow(0);
        // The highlight returns to the same place on the panel, now over another entry, and saves
        // that entry's pixels.
        if (row != -1) highlighter.SelectRow(row);
    }
    UpdateScrollBar();
}

void ListBase::ScrollDown() {
    // The last allowed first row is count - 10: with 25 entries scrolling stops at 15.
    if (first + 10 >= count || !hostPanel) return;
    {
        ScopedUpdateHold hold;
        int32_t row = highlighter.currentRow;
        highlighter.RestoreBackground();
        ++first;
        // The mirror of ScrollUp: nine rows move up by one, and row 9 is drawn with the entry that
        // came into view.
        BlitPictureRect(*hostPanel, Rect{0, 92, 800, 216}, 0, 68);
        DrawRow(9);
        if (row != -1) highlighter.SelectRow(row);
    }
    UpdateScrollBar();
}

void ListBase::PageUp() {
    int32_t to = std::max(first - 10, 0);
    if (to == first) return;
    ScrollTo(to);
    UpdateScrollBar();
}

void ListBase::PageDown() {
    // The last page is kept full: with 25 entries, a page down from 10 goes to 15, not 20. The
    // outer max covers lists shorter than a page.
    int32_t to = std::max(0, std::min(first + 10, count - 10));
    if (to == first) return;
    ScrollTo(to);
    UpdateScrollBar();
}

// Does not touch the scroll bar. PageUp and PageDown update it themselves, and a dragged thumb
// already stands at the new position.
void ListBase::ScrollTo(int32_t row) {
    row = std::clamp(row, 0, std::max(0, count - 10));
    if (row == first) return;
    ScopedUpdateHold hold;
    int32_t current = highlighter.currentRow;
    highlighter.RestoreBackground();
    first = row;
    DrawRows();
    if (current != -1) highlighter.SelectRow(current);
}

int ListBase::OnWheel(InputEvent& event) {
    if (count < 10) return 0;
    if (!Widget::OnWheel(event)) return 0;
    int32_t lines = g_App.WheelScrollLines;
    if (lines == 0) return 0;
    // A setting of 1 to 9 lines is used as it is; other nonzero values, such as the system's
    // whole-page setting, scroll ten rows a step.
    int32_t n = (lines >= 1 && lines <= 9) ? lines : 10;
    int32_t steps = std::abs(static_cast<int32_t>(event.wheel)) * n;
    // A negative wheel value scrolls down. With first 12, 25 entries, a wheel value of -2 and 3
    // lines a step, 12 + 6 = 18 is cut to 15.
    int32_t to = event.wheel < 0 ? std::min(first + steps, count - 10) : std::max(first - steps, 0);
    if (to == first) return 0;
    {
        ScopedUpdateHold hold;
        int32_t current = highlighter.currentRow;
        highlighter.RestoreBackground();
        first = to;
        if (scrollBar) scrollBar->position = static_cast<uint32_t>(first);
        DrawRows();
        if (current != -1) highlighter.SelectRow(current);
        if (scrollBar && scrollBar->owner == this) scrollBar->Redraw();
    }
    return 0;
}

// ---- Commands and clicks ----------------------------------------------------------------------------

void ListBase::OnCommand(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
    case kListCloseCommand:
    case kListBackCommand: g_ModalEndFlag = 1; break;
    // Confirming sets the result to kListCancelled and not to a row index; the chosen rows are to
    // be read from the marks.
    case kListConfirmCommand: g_ModalResult = kListCancelled; break;
    case kScrollLineUp: ScrollUp(); break;
    case kScrollLineDown: ScrollDown(); break;
    case kScrollThumbMovedV:
        // The bar has already stored the dragged position, so the list follows the bar here.
        if (scrollBar) ScrollTo(static_cast<int32_t>(scrollBar->position));
        break;
    case kScrollPageUp: PageUp(); break;
    case kScrollPageDown: PageDown(); break;
    default: OnClick(event); break;
    }
}

// The first handler that takes the click ends the search; the row test comes last.
void ListBase::OnClick(InputEvent& event) {
    if (ClickPageButton(event.pos)) return;
    if (ClickHeaderAt(event.pos)) return;
    ClickRow(event.pos);
}

int ListBase::ClickPageButton(const Point& pos) {
    if (pageCount != 2 && pageCount != 3) return 0;
    for (int32_t i = 0; i < pageCount; ++i) {
        if (!PointInRect(pos, Rect{689 + 28 * i, 13, 23, 19})) continue;
        // A click on the page already shown is taken without sound or redraw, so it does not go on
        // to the header or the rows.
        if (i == page) return 1;
        PlaySoundEffect(kClickSound, 0);
        WaitForRelease(screenId);
        ScopedUpdateHold hold;
        int32_t current = highlighter.currentRow;
        highlighter.RestoreBackground();
        page = i;
        // The whole window is redrawn, because the columns, and with them header, separators and
        // cells, depend on the page.
        Widget::Redraw();
        if (current != -1) highlighter.SelectRow(current);
        return 1;
    }
    return 0;
}

int32_t ListBase::ColumnAtPoint(const Point& pos) {
    int32_t n = ColumnCount(page);
    for (int32_t i = 0; i < n; ++i) {
        int32_t column = ColumnAt(page, i);
        Rect r;
        // Called only for the rectangle, so that the area that reacts is the one HeaderPicture
        // gives for drawing.
        HeaderPicture(page, column, &r, 0);
        if (PointInRect(pos, r)) return column;
    }
    return -1;
}

int ListBase::ClickHeaderAt(const Point& pos) {
    int32_t column = ColumnAtPoint(pos);
    if (column < 0) return 0;
    // A held button repeats its event at every poll: one press sorts once.
    WaitForRelease(screenId);
    ScopedUpdateHold hold;
    int32_t current = highlighter.currentRow;
    highlighter.RestoreBackground();
    ClickHeader(column);
    // Sorting leaves first alone, so the same stretch of the list is drawn in its new order.
    DrawRows();
    if (current != -1) highlighter.SelectRow(current);
    return 1;
}

int ListBase::ClickRow(const Point& pos) {
    if (!PointInRect(pos, RowArea())) return 0;
    const int32_t row = highlighter.ClickedRow(pos);
    // One press must count once: if a held button repeated here, it would switch the mark on and
    // off again.
    WaitForRelease(screenId);
    int32_t index = first + row;
    // A click in the row area is reported as taken even when it falls below the last entry or the
    // list has no marks.
    if (row < 0 || row >= VisibleRows() || index >= count || !marks) return 1;
    if (marks[index]) {
        marks[index] = 0;
        --markCount;
        ScopedUpdateHold hold;
        int32_t current = highlighter.currentRow;
        // The frame is lifted before the row is redrawn in its unmarked colour; SelectRow then
        // saves the new pixels.
        highlighter.RestoreBackground();
        DrawRow(row);
        if (current != -1) highlighter.SelectRow(current);
    } else if (markCount + 1 <= markLimit) {
        // Reached only below the limit: with markLimit 3 and three rows marked, a fourth click
        // changes nothing until a mark is removed.
        marks[index] = 1;
        ++markCount;
        // The result is the index in the whole list, not the visible row: first 20 and row 3 give
        // 23.
        g_ModalResult = index;
    }
    return 1;
}

int ListBase::OnRightButton(InputEvent&) {
    // The right button closes only a list that has a close or back button, but the event is
    // reported as taken either way.
    if (ListState::flags & (kListButton2560 | kListButton2561)) g_ModalEndFlag = 1;
    return 1;
}

void ListBase::OnTick(InputEvent& event) {
    SlideStep(event);
    if (!hostPanel) return;
    Point p = SubtractPoints(event.pos, hostPanel->place);
    highlighter.TrackPoint(p);
    int32_t column = ColumnAtPoint(p);
    // Headers are redrawn only when the pointer enters another column or leaves them, not on each
    // tick.
    if (column == hoverColumn) return;
    ScopedUpdateHold hold;
    if (hoverColumn != -1) DrawHeaderButton(hoverColumn, 0);
    if (column != -1) DrawHeaderButton(column, 1);
    hoverColumn = column;
}

// ---- Sorting helpers --------------------------------------------------------------------------------

void ListBase::SortRowsByValue(int32_t column, uint16_t* ids) {
    if (!ids || count < 2) return;
    std::unique_ptr<int32_t[]> keys(new (std::nothrow) int32_t[static_cast<size_t>(count)]);
    if (!keys) return;
    // All keys are read before anything moves, since SortKey goes by an entry's present index.
    // Without memory for them the order stays as it was.
    for (int32_t i = 0; i < count; ++i) keys[i] = SortKey(column, i);
    // The marks travel with the ids, so a marked entry stays marked at its new place.
    MergeSortArrays<int32_t, uint16_t, uint16_t>(keys.get(), ids, marks, count, descending, CompareKeys, 1);
}

int ListBase::SortRowsByText(uint16_t* ids, uint32_t keySize, uint32_t idCount,
                             void (*writeKey)(uint16_t id, uint8_t* slot, uint32_t keySize)) {
    if (!ids || count < 2) return 1;
    // Only these two slot sizes have a comparator. Returning 0 means not sorted, while a list of
    // fewer than two entries counts as sorted.
    if ((keySize != 21 && keySize != 33) || !writeKey || idCount == 0) return 0;
    // Slots are indexed by id and not by row: with 21-byte keys, id 5 starts at byte 105. idCount
    // must therefore cover the ids, not the rows.
    uint8_t* table = static_cast<uint8_t*>(g_WorkHeap.Alloc(keySize * idCount));
    if (!table) return 0;
    std::memset(table, 0, static_cast<size_t>(keySize) * idCount);
    // An id beyond the table has no slot: the comparators give it the key of an id outside its table.
    SetSortKeyTable(table, idCount);
    for (int32_t i = 0; i < count; ++i)
        if (ids[i] < idCount) writeKey(ids[i], table + static_cast<size_t>(keySize) * ids[i], keySize);
    SortCompare compare = keySize == 21 ? CompareSortKey21 : CompareSortKey33;
    // Room for half the entries, rounded up, and one more: 7 entries get 5.
    size_t half = static_cast<size_t>(count + 1) / 2 + 1;
    std::unique_ptr<uint16_t[]> workIds(new (std::nothrow) uint16_t[half]);
    std::unique_ptr<uint16_t[]> workMarks(new (std::nothrow) uint16_t[half]);
    if (workIds && workMarks) {
        SorterU16 s;
        s.workKeys = workIds.get();
        s.workSatellite1 = marks ? workMarks.get() : nullptr;
        s.keys = ids;
        s.satellite1 = marks;
        // The comparators take an ascending flag, the opposite of the list's descending.
        s.direction = descending ? 0 : 1;
        s.compare = compare;
        SortByKeyU16(s, 0, count - 1, 1);
    }
    g_WorkHeap.Free(table);
    // The comparators must not keep pointing at the freed table; with a null table they treat all
    // keys as equal.
    ClearSortKeyTable();
    return workIds && workMarks ? 1 : 0;
}

// ---- Text sort keys ---------------------------------------------------------------------------------

namespace {

// The comparators receive only two ids, so the table reaches them through these variables. They
// hold one table at a time, so two text sorts must not overlap.
const uint8_t* g_SortKeyTable = nullptr;
uint32_t g_SortKeyIdLimit = 0xFFFFFFFFu;
// Ends in a zero although it is shorter than a slot, so the comparison stops inside it. Its
// leading bytes have the highest value, which puts ids without a slot last in ascending order.
const uint8_t kOutsideKey[15] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};

// Gives 1 only when a belongs after b in the asked direction, and 0 for equal keys. Ascending,
// "AC" against "AB" stops at the second byte and gives 1; swapped, it gives 0.
int CompareSortKeys(int ascending, uint32_t a, uint32_t b, uint32_t size) {
    if (!g_SortKeyTable) return 0;
    const uint8_t* ka = a < g_SortKeyIdLimit ? g_SortKeyTable + static_cast<size_t>(size) * a : kOutsideKey;
    const uint8_t* kb = b < g_SortKeyIdLimit ? g_SortKeyTable + static_cast<size_t>(size) * b : kOutsideKey;
    uint32_t i = 0;
    // The scan stays inside the slot even for a key that fills it without a terminating zero.
    while (i + 1 < size && ka[i] == kb[i] && ka[i] != 0) ++i;
    return ascending ? (kb[i] < ka[i] ? 1 : 0) : (ka[i] < kb[i] ? 1 : 0);
}

}  // namespace

// Only borrows the table: the caller keeps ownership and calls ClearSortKeyTable when the sort is
// over.
void SetSortKeyTable(const uint8_t* table, uint32_t idCount) {
    g_SortKeyTable = table;
    g_SortKeyIdLimit = idCount;
}
void ClearSortKeyTable() {
    g_SortKeyTable = nullptr;
    g_SortKeyIdLimit = 0xFFFFFFFFu;
}

int CompareSortKey21(int ascending, uint32_t a, uint32_t b) { return CompareSortKeys(ascending, a, b, 21); }
int CompareSortKey33(int ascending, uint32_t a, uint32_t b) { return CompareSortKeys(ascending, a, b, 33); }

void WriteSortKey(uint8_t* slot, uint32_t keySize, const char* key) {
    if (!slot || keySize == 0) return;
    // Clearing the whole slot supplies the terminator and removes what an earlier key left behind.
    std::memset(slot, 0, keySize);
    // A null key is written as the key of an id outside the table, so it sorts among those.
    const uint8_t* from = key ? reinterpret_cast<const uint8_t*>(key) : kOutsideKey;
    // Whole characters only: a two-byte character that does not fit before the terminator is left
    // out rather than cut in half.
    for (uint32_t i = 0; i + 1 < keySize && from[i];) {
        // A lead byte with nothing after it counts as one byte, so the copy does not step over the
        // end of the key.
        const uint32_t width = IsSjisLeadByte(from[i]) && from[i + 1] ? 2 : 1;
        // In a 21-byte slot with 19 bytes written, a two-byte character would need 22 and is
        // dropped, while a single byte still fits before the terminator.
        if (i + width + 1 > keySize) break;
        for (uint32_t k = 0; k < width; ++k) slot[i + k] = from[i + k];
        i += width;
    }
}
