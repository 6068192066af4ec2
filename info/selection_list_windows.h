// The selection list windows: short framed lists of horses shown while the secretary announces
// something about them; a row opens its horse's information window, the close button or a right
// click ends the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/widget.h"

class PictureButton;
class VScrollBar;

constexpr uint16_t kSelectionCloseCommand = 242;
constexpr uint16_t kNoSelectionRow = 0xFFFF;

// A column's heading and where it stands: over the column's cells, above the first row.
struct SelectionHeading {
    int32_t x;
    const char* text;
};

class SelectionListWindow : public Widget {
public:
    SelectionListWindow(uint16_t* ids, uint32_t end, int32_t background);
    ~SelectionListWindow() override;

    void Build(int32_t x, int32_t y, int32_t w, int32_t h);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;

    // The kind's message, the information window of a row and the cells of a row.
    virtual void ShowHelp() = 0;
    virtual void OpenRow() = 0;
    virtual void DrawRow(int32_t y, int32_t index) = 0;

    // The headings, then the visible rows.
    void DrawRows();
    // The row under a point of the window, or kNoSelectionRow outside the rows.
    uint16_t RowAtPoint(Point point) const;
    // Outlines a row, restoring the pixels under the previous outline first.
    void Highlight(uint16_t row);
    void ScrollUp();
    void ScrollDown();
    void PageUp();
    void PageDown();
    void ScrollTo(int32_t row);

    uint16_t* ids;
    int32_t count = 0;
    int32_t first = 0;
    int32_t background;
    Rect frame{0, 0, 0, 0};
    Rect rowArea{0, 0, 0, 0};
    Widget* rowPanel = nullptr;
    PictureButton* closeButton = nullptr;
    VScrollBar* scrollBar = nullptr;
    bool scrollBarAdded = false;
    uint16_t highlighted = kNoSelectionRow;
    Rect highlightRect{0, 0, 0, 0};
    std::unique_ptr<uint16_t[]> savedPixels;

protected:
    // The kind's column headings, written over its columns at y 20.
    template <size_t N>
    void SetHeadings(const SelectionHeading (&list)[N]) {
        headings_ = list;
        headingCount_ = N;
    }
    // The row panel's text colour and the writing of one cell at (x, y + 4), narrowed past fit bytes.
    void Cell(int32_t x, int32_t y, const char* text, uint32_t fit = 0);
    // A cell through a format.
    template <typename... Args>
    void FormatCell(int32_t x, int32_t y, const char* format, const Args&... args) {
        char text[64];
        FormatString(text, sizeof text, format, args...);
        Cell(x, y, text);
    }
    // Clears a row's strip to the see-through colour before its cells are written.
    void ClearRow(int32_t y);
    // The row of a horse sold or kept with a value: name, age, ranch and the amount.
    void SaleRow(int32_t y, const char* name, uint32_t age, uint32_t ranch, uint32_t value);
    // The entry at the highlighted row, for the information window.
    int32_t HighlightedEntry() const { return first + highlighted; }

private:
    void DrawHeadings();
    void RemoveHighlight(bool restore);
    void UpdateBar();
    void Release();

    const SelectionHeading* headings_ = nullptr;
    size_t headingCount_ = 0;
};

// Entry functions: each builds its window, runs it until it is closed, and destroys it.
void ShowStallionFeeListWindow(uint16_t* ids);
void ShowStallionFeeListWindow2(uint16_t* ids, int32_t flag);
void ShowBroodmareValueListWindow(uint16_t* ids);
void ShowRacehorseAgeListWindow(uint16_t* ids);
void ShowYoungHorseListWindow(uint16_t* ids, int32_t flag);
void ShowStallionOwnerListWindow(uint16_t* ids, const uint32_t* values);
void ShowBroodmareAgeListWindow(uint16_t* ids, const uint32_t* values, int32_t flag);

// The text of what a retiring racehorse becomes.
const char* GetRetirementText(uint32_t horse);
// The message of the retiring racehorses (3053 one stud, 3054 several, 3055 none); the first
// horse that goes to stud is put into racehorse slot 0.
uint32_t ChooseRetirementMessage(const uint16_t* ids, int32_t count);
