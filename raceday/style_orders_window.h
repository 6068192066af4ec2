// The running-style orders window, opened from a race-day page for the player's runners: a row per
// runner with its four style buttons, the jockey and how well he fits the style, and a bar of the
// styles of the whole field. OK gives the chosen styles to the race.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class PictureButton;

inline constexpr uint16_t kStyleOrdersWindowId = 247;
inline constexpr uint16_t kStyleOrdersOverlayId = 248;
inline constexpr uint32_t kStyleOrdersOk = 1043;
inline constexpr uint32_t kStyleOrdersCancel = 1044;
inline constexpr uint32_t kStyleCount = 4;

// The picture of how well a jockey fits a running style (0-3): 1167 best ... 1170 worst.
int32_t JockeyFitPicture(uint32_t jockey, uint32_t style);

// The style bar of a field: segment s starts at x and is width pixels wide; a segment of runners
// has its label at labelX.
struct StyleBarSegment {
    int32_t x = 0, width = 0, labelX = 0;
    bool shown = false;
};
// The segments for the styles' counts in a field of `runners`; with no runners nothing is shown.
void LayOutStyleBar(const uint32_t* counts, uint32_t runners, StyleBarSegment* segments);

// The row of the window a y of it lies in, or -1 (only rows below rowCount).
int32_t StyleOrdersRowAt(int32_t y, uint32_t rowCount);
// The style button an x of a row lies on, or -1.
int32_t StyleButtonAt(int32_t x);

// The transparent layer over the window while the secretary explains it.
class StyleOrdersOverlay : public Widget {
public:
    void Paint() override;
    void DrawHighlight(int32_t x, int32_t y, int32_t w, int32_t h);
};

class StyleOrdersWindow : public Widget {
public:
    ~StyleOrdersWindow() override;

    // Fills the rows and the working styles, adds OK and cancel and places the window.
    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    // Sets the working style of a row's runner and redraws what shows it.
    void SetRowStyle(uint32_t row, uint32_t style);
    // The working styles into g_UsualStyles for the listed runners.
    void StoreStyles() const;
    // The secretary's explanation, step by step, over the window.
    void Explain();

    uint32_t RowCount() const { return rowCount_; }
    uint32_t RowRunner(uint32_t row) const { return row < rowCount_ ? rows_[row] : 0; }
    uint8_t WorkingStyle(uint32_t runner) const { return runner < 18 ? styles_[runner] : 0; }

private:
    void DrawRow(uint32_t row);
    void DrawBar();
    void RemoveButtons();

    uint8_t rows_[18] = {};
    uint32_t rowCount_ = 0;
    uint8_t styles_[18] = {};
    PictureButton* ok_ = nullptr;
    PictureButton* cancel_ = nullptr;
    StyleOrdersOverlay* overlay_ = nullptr;
};

// The window for the player's runners in the race to be run, with the explanation the first time.
void RunStyleOrdersWindow();
