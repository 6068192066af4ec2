// The odds sheet of the race to be run: win and place per runner, bracket quinella per bracket
// pair and, in fields of more than 8 runners, quinella and wide per runner pair, one table below
// the other on a tall panel drawn off-screen. Its layout also fixes the rectangles of the odds
// cells that the odds page finds under the pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "race/race_runner.h"

inline constexpr uint16_t kOddsSheetId = 243;
inline constexpr int32_t kOddsSheetX = 136, kOddsSheetY = 80;
inline constexpr int32_t kOddsSheetW = 380, kOddsSheetH = 2104;

// The kinds of odds cell, in the order of the bet types.
enum OddsCellKind : uint32_t {
    kOddsWin = 0,
    kOddsPlace = 1,
    kOddsBracket = 2,
    kOddsQuinella = 3,
    kOddsWide = 4,
};

// One column of the quinella or wide table: a first runner, its header and its partners' rows.
struct OddsPairColumn {
    int32_t x = 0;
    int32_t headerY = 0;
};

// Where the tables stand for a field of n runners (sheet coordinates).
struct OddsSheetLayout {
    uint32_t runners = 0;
    int32_t winTop = 64;
    int32_t bracketTop = 272;
    int32_t quinellaTop = 448;
    int32_t wideTop = 1296;
    int32_t totalHeight = 0;
    bool pairTables = false;   // more than 8 runners
    OddsPairColumn quinella[kMaxRunners - 1] = {};
    OddsPairColumn wide[kMaxRunners - 1] = {};

    // Runner i's win and place row: column i / 9, row i % 9.
    static int32_t RunnerColumn(uint32_t i) { return static_cast<int32_t>(i / 9); }
    static int32_t RunnerRowY(uint32_t i) { return 96 + 16 * static_cast<int32_t>(i % 9); }
    // Bracket k's column origin in the bracket table.
    static Point BracketOrigin(uint32_t k);
    // The row of partner j in the column of first runner i.
    int32_t QuinellaRowY(uint32_t i, uint32_t j) const;
    int32_t WideRowY(uint32_t i, uint32_t j) const;
};

// The layout for a field of n runners (more than 18 count as 18); the total height never passes
// the sheet's own height.
OddsSheetLayout LayOutOddsSheet(uint32_t runners);

// An odds cell: the bet it stands for (0-based runners or brackets) and its rectangle on the sheet.
struct OddsCell {
    uint32_t kind = kOddsWin;
    uint32_t first = 0;
    uint32_t second = 0;
    Rect rect{0, 0, 0, 0};
};

// The cell of the sheet under the sheet point, trying the win and place area, then the bracket,
// quinella and wide areas; cells of zero odds are none. False when no cell holds the point.
bool FindOddsCell(const OddsSheetLayout& layout, Point p, OddsCell* cell);

// The texts of the odds as the tables show them (odds in tenths).
inline constexpr size_t kOddsTextSize = 16;
void FormatWinOdds(uint32_t odds, char (&out)[kOddsTextSize]);   // quinella too
void FormatPlaceOdds(uint32_t odds, char (&out)[kOddsTextSize]);
void FormatBracketOdds(uint32_t odds, char (&out)[kOddsTextSize]);   // empty for 0
void FormatWideOdds(uint32_t odds, char (&out)[kOddsTextSize]);

class OddsSheet : public Widget {
public:
    // Creates the sheet's image at (136, 80) with the first table tops, no highlight, and paints
    // it.
    void Show() override;
    // Gives the image back.
    void Hide() override;
    bool IsOpen() const { return HasImage(); }
    // The background, the title and the four tables of the current field.
    void Paint() override;

    const OddsSheetLayout& GetLayout() const { return layout_; }
    int32_t GetTotalHeight() const { return layout_.totalHeight; }
    // The outlined cell, or an empty rectangle.
    const Rect& GetHighlightBox() const { return highlight_; }
    // Outlines the cell in the highlight colour; the box outlined before is erased first.
    void Highlight(const Rect& cell);
    // Erases the outline and empties the highlight box.
    void ClearHighlight();

    void DrawTitle();
    void DrawWinPlaceTable();
    void DrawBracketTable();
    void DrawQuinellaTable();
    void DrawWideTable();

protected:
    // Where the sheet's texts and boxes go: the sheet's image, or a record in tests. A text of
    // more than narrowTo bytes (when not 0) is drawn in narrow letters.
    virtual void PutText(int32_t x, int32_t y, const char* text, uint32_t narrowTo = 0);
    // kind 0 filled, 1 outlined.
    virtual void PutBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, uint16_t colour);
    // A font of the font table; -1 the default font.
    virtual void UseFont(int font);

    template <typename... Args>
    void Printf(int32_t x, int32_t y, const char* format, const Args&... args);

    OddsSheetLayout layout_;
    Rect highlight_{0, 0, 0, 0};

private:
    void DrawNote(int32_t y);
};
