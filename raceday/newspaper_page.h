// The racing newspaper's sheet of the current race: one column per runner from the right, the
// forecast marks, the names and pedigree, the runner details, two past-performance cells and a
// short verdict per runner. Drawn off-screen; the newspaper window shows part of it.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "race/race_runner.h"
#include "raceday/newspaper_forecasts.h"

inline constexpr uint16_t kNewspaperPageId = 242;
inline constexpr int32_t kNewspaperWidth = 952;
inline constexpr int32_t kNewspaperHeight = 816;

// Sheet geometry: column c of n runners starts at x = 8 + 40 c and shows runner n - 1 - c; the
// two cell rows hold the race before the last (upper) and the last race (lower).
inline constexpr int32_t kSheetLeft = 8;
inline constexpr int32_t kColumnWidth = 40;
inline constexpr int32_t kUpperCellTop = 488;
inline constexpr int32_t kLowerCellTop = 584;
inline constexpr int32_t kCellsBottom = 680;
inline constexpr int32_t kCellHeight = 96;
inline constexpr uint32_t kCellRows = 2;
inline constexpr uint32_t kLowerLayoutValues = 10;

// The past race a cell shows.
struct NewspaperCell {
    uint16_t code = 0xFFFF;
    uint16_t yearsAgo = 0;
};

// Whether the current race is graded (grade above 7): the sheet is wider and taller then.
bool IsNewspaperRaceGraded();
// The part of the sheet that can be scrolled to, by the current field.
int32_t GetNewspaperExtentWidth();
int32_t GetNewspaperExtentHeight();

class NewspaperPage : public Widget {
public:
    NewspaperPage();

    // The sheet's image at (x, y) of the window; it is drawn into, never shown on its own.
    void CreateSheet(WindowId screen, int32_t x, int32_t y);

    void ClearCells();
    void ClearCellRows() { upperCells_ = lowerCells_ = 0; }
    // Column c (0 at the left) and cell row (0 upper, 1 lower) shows a past race.
    bool HasCell(uint32_t column, uint32_t row) const;
    // The past race of runner i: past index 0 the last race, 1 the one before.
    NewspaperCell GetCell(uint32_t runner, uint32_t past) const;

    void Paint() override;
    void DrawHeader();
    void DrawRaceTitle();
    void DrawRunnerNames();
    void DrawForecastMarks();
    void DrawRunnerDetails();
    void DrawShortComments();
    // The paper's column: its headline, the paper's own picks and its article.
    void DrawPaperColumn();
    void DrawHeadline();
    void DrawPaperArticle();
    void DrawPaperCaption();
    // The lower area of a graded race and its layout: the bracket and quinella odds tables, two
    // column articles, the guest's box, the row article and an advertisement.
    void DrawLowerArea();
    void ShuffleLowerLayout();
    void DrawBracketOddsTable(int32_t x, int32_t y);
    void DrawQuinellaOddsTable(int32_t c);
    void DrawColumnArticle(int32_t x, int32_t y, uint32_t kind);
    void DrawGuestForecast(int32_t x, int32_t y);
    void DrawRowArticle(int32_t x, int32_t y, uint32_t kind);
    // The picks of article kind 0-2 as digit pictures, laid down a column or along a line.
    void DrawArticlePicks(int32_t x, int32_t y, bool vertical, uint32_t kind);
    // Article text in the rectangle: columns from the right, or lines wrapped in the box.
    void DrawVerticalText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawHorizontalText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h);

    ForecastRecord forecast;
    int32_t headline = 0;
    int32_t lowerLayout[kLowerLayoutValues] = {};

protected:
    // Where the sheet's texts, lines and boxes go: the sheet's image, or a record in tests.
    virtual void PutText(int32_t x, int32_t y, const char* text);
    virtual void PutLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
    // kind 0 filled, 1 outlined.
    virtual void PutBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, uint16_t colour);
    // A font of the font table; -1 the default font.
    virtual void UseFont(int font);
    // A picture of the pack, drawn where it is not transparent.
    virtual void PutPicture(int32_t picture, int32_t x, int32_t y);
    void UseColour(uint16_t colour);
    uint16_t colour_ = 0;

private:
    void DrawPastCells(uint32_t runner, uint32_t horse);
    void DrawPedigreeNotes(uint32_t runner, uint32_t horse);
    void SetCellBit(uint32_t runner, uint32_t past);
    template <typename... Args>
    void Printf(int32_t x, int32_t y, const char* format, const Args&... args);

    uint32_t upperCells_ = 0, lowerCells_ = 0;
    NewspaperCell cells_[kMaxRunners][kCellRows];
};
