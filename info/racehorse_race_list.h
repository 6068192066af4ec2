// The race list of the racehorse window's race-list view: the races ahead (the player's plan, the
// next race or the rest) and every race run, newest first, seven rows at a time, scrolled by the
// embedded bar, the wheel and pixel copies, a row click opening the race's information.
#pragma once

#include <cstdint>

#include "gamekit/labels.h"
#include "gamekit/scroll_bar.h"
#include "info/info_panels.h"

// The rows the list keeps: 10 upcoming places, then the career. A longer career than 312 races
// (six seasons of 52 weeks) cannot be linked in the stored results, so the list keeps its newest 312.
constexpr uint32_t kUpcomingRowPlaces = 10;
constexpr uint32_t kCareerRowPlaces = 312;
constexpr int32_t kRaceListVisibleRows = 7;

class RacehorseRaceListPanel : public InfoPanel {
public:
    RacehorseRaceListPanel(uint32_t horse, int32_t ancestorMode);
    ~RacehorseRaceListPanel() override;

    // Reloads the rows for the horse, repaints and puts the highlight back on the first row.
    void SetHorse(uint32_t horse);
    // Releases the highlighter, the children and the bar and empties the list.
    void Close();
    // The row codes: upcoming first (the furthest race first), then the career newest first.
    void LoadRows();
    uint32_t TotalRows() const { return upcoming + career; }
    uint16_t RowCode(uint32_t row) const;
    // Where the today marker stands (y -16: out of sight).
    int32_t MarkerY() const;

    // Scroll steps (each inside one update hold, the highlight kept on its visible row).
    void ScrollUp();
    void ScrollDown();
    void ScrollTo(uint32_t row);

    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;
    void Paint() override;
    // Repaints the rows and highlights the row under the pointer again (the view switch's repaint).
    void RedrawRows();

    int32_t ancestorMode = 0;
    uint32_t first = 0;
    uint32_t upcoming = 0;
    uint32_t career = 0;
    uint16_t codes[kUpcomingRowPlaces + kCareerRowPlaces] = {};
    Widget* content = nullptr;   // 198: the rows
    Widget* marker = nullptr;    // 199: today's marker between the races ahead and the races run
    VScrollBar scrollBar;
    RowHighlighter highlighter;

private:
    void DrawRows();
    void DrawRow(uint32_t row, int32_t y);
    void DrawUpcomingRow(uint16_t code, int32_t y);
    void DrawResultRow(uint16_t code, int32_t y);
    void DrawRaceCells(uint16_t code, int32_t y);
    void PlaceTodayMarker();
    void AttachHighlighter();
    void ShowFirst(uint32_t row);
    template <typename Step>
    void KeepHighlight(Step step);
    void ClickRow(InputEvent& event);
};
