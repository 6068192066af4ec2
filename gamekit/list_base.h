// The common body of every full-width sortable list: ten rows of an entity array under column
// header buttons, column pages, a scroll bar, the hover highlight, marks and up to three buttons,
// with the kept list state and the shared sort keys of the subclasses.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"
#include "gamekit/labels.h"

class PictureButton;
class VScrollBar;

// Commands of the list's buttons.
constexpr uint32_t kListCloseCommand = 2560;
constexpr uint32_t kListBackCommand = 2561;
constexpr uint32_t kListConfirmCommand = 2562;
// Modal result of the confirm button.
constexpr int32_t kListCancelled = -2;

// List state flag bits.
constexpr int32_t kListButton2560 = 0x1;
constexpr int32_t kListButton2561 = 0x2;
constexpr int32_t kListButton2562 = 0x4;
constexpr int32_t kListKeepState = 0x8;

// The record a list opens with and writes its page, scroll position, sort and marks back into.
struct ListState {
    int32_t pageCount = 0;
    int32_t page = 0;
    int32_t count = 0;
    int32_t first = 0;
    int32_t markLimit = 0;
    int32_t markCount = 0;
    int32_t flags = 0;
    int32_t initialSortColumn = 0;
    int32_t sortColumn = -1;
    int32_t descending = 0;
    uint16_t* marks = nullptr;   // count marks, moved with their rows by the sorts
    int32_t style = 0;           // 1 selects background 78, else 70
};

// The list works on its own copy of the state (the ListState base; its flags are listFlags()),
// taken from the state it opens with and written back when it closes.
class ListBase : public DialogWindow, public ListState {
public:
    ListBase() = default;
    ~ListBase() override;
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;

    // ---- The subclass's slots ------------------------------------------------------------------
    virtual int32_t ColumnCount(int32_t page) = 0;
    virtual int32_t ColumnAt(int32_t page, int32_t position) = 0;
    // The text position of a cell (visible row) in the host panel.
    virtual void CellPos(Point* out, int32_t page, int32_t column, int32_t row) = 0;
    // The header button's picture; fills its rectangle.
    virtual int32_t HeaderPicture(int32_t page, int32_t column, Rect* out, int hovered) = 0;
    // The cell's text; a fit width set non-zero narrows it to that many bytes.
    virtual const char* CellText(int32_t column, int32_t row, int32_t* fitWidth) = 0;
    virtual int32_t SortKey(int32_t column, int32_t row) = 0;
    virtual void SeparatorPos(Point* out, int32_t page, int32_t i) = 0;
    // Sorts the rows by the column, ascending unless the descending field is set.
    virtual void SortByColumn(int32_t column) = 0;
    // Marked rows are red, the others near-black.
    virtual uint16_t RowColour(uint16_t mark, int32_t row);

    // ---- Opening and closing -------------------------------------------------------------------
    // Called by the subclass's set-up once its ListState is filled.
    void CreatePanel(ListState* listState);
    // Writes the state back and takes the host panel, the scroll bar and the buttons away (the
    // subclass's Hide calls it before Widget::Hide). Does nothing the second time.
    void ClosePanel();

    uint16_t MarkAtRow(int32_t visibleRow) const;
    void ClickHeader(int32_t column);
    // The list's own redraw of its rows (the widget's Redraw slot stays the full repaint).
    void RedrawRows() { DrawRows(); }

    // ---- Drawing -------------------------------------------------------------------------------
    void Paint() override;
    void DrawPageButtons();
    void DrawHeader();
    void DrawHeaderButton(int32_t column, int hovered);
    void DrawSeparators();
    void DrawRows();
    void DrawRow(int32_t row);

    // ---- Scrolling -----------------------------------------------------------------------------
    void ScrollUp();
    void ScrollDown();
    void PageUp();
    void PageDown();
    void ScrollTo(int32_t row);

    // ---- Input ---------------------------------------------------------------------------------
    void OnNotify(InputEvent& event) override { OnCommand(event); }
    void OnCommand(InputEvent& event);
    void OnTick(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;
    void Hide() override;
    void Delete(int deleteFlags) override;

    void OnClick(InputEvent& event);
    int ClickPageButton(const Point& pos);
    int ClickHeaderAt(const Point& pos);
    int ClickRow(const Point& pos);
    // The column whose header rectangle holds the point, or -1.
    int32_t ColumnAtPoint(const Point& pos);

    // ---- Sorting helpers for the subclasses ----------------------------------------------------
    // Sorts ids (the subclass's id array, count entries) with the marks by each row's SortKey of
    // the column: largest first unless descending.
    void SortRowsByValue(int32_t column, uint16_t* ids);
    // Sorts ids with the marks by text keys of keySize (21 or 33) bytes an id, written by writeKey
    // into a table for ids 0 .. idCount - 1 taken from the work sub-heap; ascending unless
    // descending. Returns 0 when the table could not be had (nothing is sorted).
    int SortRowsByText(uint16_t* ids, uint32_t keySize, uint32_t idCount,
                       void (*writeKey)(uint16_t id, uint8_t* slot, uint32_t keySize));

    VScrollBar* scrollBar = nullptr;
    Widget* hostPanel = nullptr;
    PictureButton* button2560 = nullptr;
    PictureButton* button2561 = nullptr;
    PictureButton* button2562 = nullptr;
    RowHighlighter highlighter;
    int32_t hoverColumn = -1;
    ListState* state = nullptr;

private:
    int32_t VisibleRows() const { return count < 10 ? count : 10; }
    Rect RowArea() const { return Rect{16, 64, 751, VisibleRows() * 24}; }
    // The scroll bar shows first again after a scroll.
    void UpdateScrollBar();
    void AddButton(PictureButton*& button, uint32_t id, int32_t x, int32_t normal, int32_t pressed, int32_t bit);
    void DeleteChild(HitRegion* child);
    friend void DestroyListBase(ListBase* list);
};

// The list's destructor work: the highlighter's block and whatever the list still holds.
void DestroyListBase(ListBase* list);

// ---- Text sort keys ---------------------------------------------------------------------------------
// The key table the two text comparators read (keys of 21 or 33 bytes an id). Ids from idCount on
// have no slot and compare as ids outside their table.
void SetSortKeyTable(const uint8_t* table, uint32_t idCount = 0xFFFFFFFFu);
void ClearSortKeyTable();
// Comparators of the id arrays: 1 when the right-hand id must come first. ascending = 1 sorts the
// keys in ascending byte order; equal keys keep their order.
int CompareSortKey21(int ascending, uint32_t a, uint32_t b);
int CompareSortKey33(int ascending, uint32_t a, uint32_t b);
// Writes a name's kana-code key into a slot (cut to the slot), or, for null, the key of an id
// outside its table: fourteen 0xFF bytes, which sorts after every name.
void WriteSortKey(uint8_t* slot, uint32_t keySize, const char* key);
