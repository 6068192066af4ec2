// The window in which the player edits a horse's search conditions: nine grade bars, four option
// rows and two lines of free text under a header naming the horse, with accept and cancel.
#pragma once

#include <cstdint>

#include "database/storage/search_conditions.h"
#include "framework/memory.h"
#include "gamekit/text_input_dialog.h"

// A bar of 4 or 5 cells showing a value 0 to the cell count.
class ConditionGradeBar : public Widget {
public:
    ConditionGradeBar(uint16_t id, int32_t x, int32_t y, uint32_t cells, uint32_t value);

    void Paint() override;
    int OnLeftButton(InputEvent& event) override;
    // The first cell switches between 0 and 1; cell c above it gives c + 1.
    void ClickCell(uint32_t cell);

    uint32_t cells = 5;
    uint32_t value = 0;
};

class SearchConditionWindow : public TextInputDialog {
public:
    static constexpr uint32_t kPixelStoreBytes = 64456;
    static constexpr int32_t kOptionRowCount = 4;

    // `record` is the caller's copy (88 bytes); the working copy starts from it.
    SearchConditionWindow(const uint8_t* record, uint32_t horse);
    ~SearchConditionWindow() override;

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    void DrawEntry() override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    // Option k of option row `row` (0-3, top to bottom); nothing when it is chosen already.
    void ChooseOption(int32_t row, uint32_t k);
    void Accept();
    void Cancel();

    uint8_t working[SearchConditions::kBytes] = {};
    ConditionGradeBar* bars[9] = {};
    HeapBlock pixelStore;
    bool hasPixelStore = false;
    uint32_t horse = 0;

protected:
    // The header naming the horse, drawn by each kind of window.
    virtual void DrawHeader() = 0;

private:
    bool building_ = false;
    void KeepBackground();
    void RestoreArea(uint32_t offset, int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawOptionMarks();
    void DeleteBars();
};

class RacehorseConditionWindow : public SearchConditionWindow {
public:
    using SearchConditionWindow::SearchConditionWindow;

protected:
    void DrawHeader() override;
};

class YoungHorseConditionWindow : public SearchConditionWindow {
public:
    using SearchConditionWindow::SearchConditionWindow;

protected:
    void DrawHeader() override;
};

// The condition number of option row 0-3 and where the row stands.
uint32_t OptionRowCondition(int32_t row);
int32_t OptionRowY(int32_t row);
