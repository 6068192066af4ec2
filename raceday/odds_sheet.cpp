// The odds sheet: its layout by field size, the number formats of the tables, the odds cells and
// the drawing of the title and the four tables.
#include "raceday/odds_sheet.h"

#include <algorithm>

#include "database/storage/display_names.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/gamekit_vocabulary.h"
#include "race/odds_board.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/runner_source.h"
#include "raceday/race_day_drawing.h"

namespace {

// Lays out, draws and hit-tests one tall odds sheet. LayOutOddsSheet turns a field size into table
// tops and column positions, and both the drawing methods and FindOddsCell work from that layout,
// so a change of spacing has to be made in both. Paint computes the layout first and then draws
// downwards from the title; the tables take their odds from g_OddsBoard, in tenths, and turn them
// into text with the Format functions. Drawing goes through PutText, PutBox and UseFont, which a
// derived class can override. Highlight and ClearHighlight draw on the finished sheet and remember
// a single outlined box between calls.
constexpr uint16_t kOddsSheetSheetFlags = WidgetModeFlags(7);   // drawn into by the page, never composed itself
// Also the colour ClearHighlight erases with, so it must stay the colour Paint fills the sheet
// with.
constexpr uint16_t kSheetGround = 32767;
constexpr uint16_t kQuinellaHeader = 23254;
constexpr uint16_t kHighlightColour = 26624;
constexpr int kNoteFont = 2;
constexpr int kOddsSheetDefaultFont = -1;

constexpr uint32_t kPairTablesAbove = 8;   // runners
constexpr uint32_t kLargeFieldPlaces = 7;  // more runners than this pay three places
constexpr int32_t kWinRunnerW = 34, kPlaceW = 58, kBracketCellW = 42, kQuinellaCellW = 36, kWideCellW = 58;
constexpr int32_t kRow = 16;
// In tenths like the odds themselves, so the highest value shown is 999.9, or 999 where the tenth
// is dropped.
constexpr uint32_t kCapped = 9999;

// Brackets 1 to 5 stand side by side; 6 to 8 run back from the right, under columns that are short
// enough. Bracket 5 has four rows, which end 96 below the table top, and bracket 6 has its header
// there (80 + 16). The columns above brackets 7 and 8 are one and two rows longer, hence 96 and
// 112.
constexpr Point kBracketOrigins[kBracketCount] = {{16, 0},   {88, 0},   {160, 0}, {232, 0},
                                                  {304, 0}, {304, 80}, {232, 96}, {160, 112}};
constexpr int32_t kQuinellaXs[5] = {16, 88, 160, 232, 304};
constexpr int32_t kWideXs[4] = {16, 104, 192, 280};

constexpr const char* kNote = "このオッズ値は、あくまで概算率ですのでご承知おきください。";

// The right and bottom edges are outside, so of two rows that touch only one holds a point: a row
// at y 96 holds 96 to 111.
bool Holds(const Rect& r, Point p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// Odds are whole numbers of tenths: 35 gives 3 here and 5 from Tenth, shown as 3.5.
int32_t Whole(uint32_t odds) { return static_cast<int32_t>(odds / 10); }
int32_t Tenth(uint32_t odds) { return static_cast<int32_t>(odds % 10); }

// The columns of a pair table: first runners in groups of `group`, even groups left to right over
// xs, odd groups back; each later group starts under the last row of the column before it.
// Returns the y of the lowest row.
int32_t LayPairColumns(uint32_t runners, int32_t top, const int32_t* xs, uint32_t group, OddsPairColumn* columns) {
    // Column i has runners - 1 - i partner rows, so each column is one row shorter than the one
    // before it. With 18 runners, top 448 and groups of 5, the first five headers stand at 464 and
    // their last rows rise from 736 to 672. The sixth column then starts at 688, under the fifth.
    int32_t lowest = top;
    int32_t groupHeader = top + kRow, header = top + kRow, lastRow = top;
    for (uint32_t i = 0; i + 1 < runners; ++i) {
        const uint32_t g = i / group, p = i % group;
        const bool forward = g % 2 == 0;
        // Reversing the odd groups puts the first column of a group at the same x as the last
        // column of the group before, which is why lastRow alone is enough to place it.
        const int32_t x = xs[forward ? p : group - 1 - p];
        if (i == 0) {
            header = top + kRow;
        } else if (p == 0) {
            header = lastRow + kRow;
        } else if (forward) {
            header = groupHeader;
        } else {
            // Going back, each header drops one row as its column gets one row shorter, so the
            // group ends on one level: for 18 runners columns 6 to 10 have headers at 688 to 752
            // and a last row at 880. The drop also clears the longer columns above.
            header += kRow;
        }
        // Kept for the forward groups, whose later columns share the header line of the first.
        if (p == 0) groupHeader = header;
        columns[i] = OddsPairColumn{x, header};
        lastRow = header + kRow * static_cast<int32_t>(runners - 1 - i);
        // The last column placed need not reach lowest. With 18 runners the third group reaches
        // 1008 while the fourth, begun beneath its shortest column, ends at 992.
        lowest = std::max(lowest, lastRow);
    }
    return lowest;
}

}  // namespace

// ---- Layout -----------------------------------------------------------------------------------------

Point OddsSheetLayout::BracketOrigin(uint32_t k) { return kBracketOrigins[k < kBracketCount ? k : 0]; }

// Partner i + 1 stands directly under the header, so j has to be greater than i for a real row. An
// i without a column falls back to column 0 instead of reading past the array.
int32_t OddsSheetLayout::QuinellaRowY(uint32_t i, uint32_t j) const {
    return quinella[i < kMaxRunners - 1 ? i : 0].headerY + kRow * (static_cast<int32_t>(j) - static_cast<int32_t>(i));
}

int32_t OddsSheetLayout::WideRowY(uint32_t i, uint32_t j) const {
    return wide[i < kMaxRunners - 1 ? i : 0].headerY + kRow * (static_cast<int32_t>(j) - static_cast<int32_t>(i));
}

// For 18 runners the quinella top is 448, the wide top 1008 + 32 = 1040 and the height 1744 + 64 =
// 1808. For 8 runners the bracket top is 256, the note stands at 432 and the height is 464.
OddsSheetLayout LayOutOddsSheet(uint32_t runners) {
    OddsSheetLayout l;
    l.runners = std::min<uint32_t>(runners, kMaxRunners);
    const uint32_t n = l.runners;
    l.pairTables = n > kPairTablesAbove;
    // Win and place rows start at 96, and the line of paying places needs the row 32 above the
    // bracket table. Up to 8 runners the table moves up with the field; from 9 on the first column
    // is full with nine rows, and 272 is what the formula gives for 9.
    l.bracketTop = l.pairTables ? 272 : static_cast<int32_t>(n + 8) * kRow;
    // The bracket rows end 160 below their top, so this leaves one empty row before the next title
    // or the note.
    l.quinellaTop = l.bracketTop + 176;
    if (!l.pairTables) {
        l.totalHeight = l.quinellaTop + 32;
    } else {
        l.wideTop = LayPairColumns(n, l.quinellaTop, kQuinellaXs, 5, l.quinella) + 32;
        l.totalHeight = LayPairColumns(n, l.wideTop, kWideXs, 4, l.wide) + 64;
    }
    // Whatever the tables come to, nothing below the sheet's own rows is ever read.
    l.totalHeight = std::min(l.totalHeight, kOddsSheetH);
    return l;
}

// The sheet is split into bands that do not overlap, so a point inside one band is settled there
// and the later tables are not tried. The layout must be the one the sheet was drawn with, while
// the odds are read from the board at the time of the call.
bool FindOddsCell(const OddsSheetLayout& l, Point p, OddsCell* cell) {
    const OddsBoard& board = g_OddsBoard;
    const uint32_t n = l.runners;
    // The output is written on a hit and left alone otherwise; a null cell asks just whether there
    // is one.
    auto found = [&](uint32_t kind, uint32_t a, uint32_t b, const Rect& r) {
        if (!Holds(r, p)) return false;
        if (cell) *cell = OddsCell{kind, a, b, r};
        return true;
    };
    const int32_t B = l.bracketTop, Q = l.quinellaTop, W = l.wideTop;
    // The band runs from the first runner row to the line of paying places: 96 to 240 when the
    // bracket top is 272.
    if (Holds(Rect{0, 96, kOddsSheetW, B - 128}, p)) {
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t x = 184 * OddsSheetLayout::RunnerColumn(i), y = OddsSheetLayout::RunnerRowY(i);
            // The odds test comes first, so a dash cell cannot be pointed at. Win and place have
            // no second runner and carry i twice.
            if (board.WinOdds(i) != 0 && found(kOddsWin, i, i, Rect{x + 62, y, kWinRunnerW, kRow})) return true;
            if (board.MaxPlaceOdds(i) != 0 && found(kOddsPlace, i, i, Rect{x + 118, y, kPlaceW, kRow})) return true;
        }
        return false;
    }
    if (Holds(Rect{0, B + 32, kOddsSheetW, 128}, p)) {
        for (uint32_t k = 0; k < kBracketCount; ++k) {
            const Point o = OddsSheetLayout::BracketOrigin(k);
            // Starting at m = k includes the pair of a bracket with itself, as the drawn table
            // does.
            for (uint32_t m = k; m < kBracketCount; ++m) {
                const Rect r{o.x + 14, B + o.y + 32 + kRow * static_cast<int32_t>(m - k), kBracketCellW, kRow};
                if (board.BracketOdds(k, m) != 0 && found(kOddsBracket, k, m, r)) return true;
            }
        }
        return false;
    }
    // Without pair tables wideTop still has its default value, so the bands below would mean
    // nothing.
    if (!l.pairTables) return false;
    if (Holds(Rect{0, Q + 32, kOddsSheetW, W - Q - 16}, p)) {
        for (uint32_t i = 0; i + 1 < n; ++i)
            for (uint32_t j = i + 1; j < n; ++j) {
                const Rect r{l.quinella[i].x + 20, l.QuinellaRowY(i, j), kQuinellaCellW, kRow};
                if (board.QuinellaOdds(i, j) != 0 && found(kOddsQuinella, i, j, r)) return true;
            }
        return false;
    }
    if (Holds(Rect{0, W + 32, kOddsSheetW, l.totalHeight - W - 16}, p)) {
        for (uint32_t i = 0; i + 1 < n; ++i)
            for (uint32_t j = i + 1; j < n; ++j) {
                const Rect r{l.wide[i].x + 15, l.WideRowY(i, j), kWideCellW, kRow};
                // The maximum decides whether a wide or place cell exists, since the pair of odds
                // is shown as one cell.
                if (board.MaxWideOdds(i, j) != 0 && found(kOddsWide, i, j, r)) return true;
            }
    }
    return false;
}

// ---- Number formats ---------------------------------------------------------------------------------

void FormatWinOdds(uint32_t odds, char (&out)[kOddsTextSize]) {
    // Both number forms are five letters wide, so the column stays aligned: 999 gives " 99.9" and
    // 1000 gives "  100". From 100.0 on the tenth is cut off, not rounded.
    if (odds == 0)
        FormatString(out, "---.-");
    else if (odds < 1000)
        FormatString(out, "%3d.%d", Whole(odds), Tenth(odds));
    else
        FormatString(out, "%5d", Whole(odds));
}

// Three letters for any value below 1000.0, because DrawWinPlaceTable puts the dash 24 pixels
// after the lower odds: 95 gives "9.5" and 125 gives " 12".
void FormatPlaceOdds(uint32_t odds, char (&out)[kOddsTextSize]) {
    if (odds == 0)
        FormatString(out, "---.-");
    else if (odds < 100)
        FormatString(out, "%d.%d", Whole(odds), Tenth(odds));
    else
        FormatString(out, "%3d", Whole(odds));
}

// The text is emptied before the zero test, so the caller can draw it without looking at the odds.
void FormatBracketOdds(uint32_t odds, char (&out)[kOddsTextSize]) {
    out[0] = '\0';
    if (odds == 0) return;
    odds = std::min(odds, kCapped);
    FormatString(out, "%4d.%d", Whole(odds), Tenth(odds));
}

// Capping keeps the text at three letters, which the wide table's fixed dash and bar positions
// need. Zero has no dashes here and comes out as "0.0".
void FormatWideOdds(uint32_t odds, char (&out)[kOddsTextSize]) {
    odds = std::min(odds, kCapped);
    if (odds < 100)
        FormatString(out, "%d.%d", Whole(odds), Tenth(odds));
    else
        FormatString(out, "%3d", Whole(odds));
}

// ---- The sheet ----------------------------------------------------------------------------------------

void OddsSheet::Show() {
    // An image that is already there is reused. The highlight is dropped without being erased
    // because the repaint fills the whole sheet.
    ScopedUpdateHold hold;
    if (!HasImage()) Create(g_MainWindowId, kOddsSheetId, kOddsSheetSheetFlags, kOddsSheetX, kOddsSheetY, kOddsSheetW, kOddsSheetH, 0);
    layout_ = OddsSheetLayout{};
    highlight_ = Rect{0, 0, 0, 0};
    SetTextColor(4, kTextInk, kTextInk);
    Redraw();
}

void OddsSheet::Hide() {
    ScopedUpdateHold hold;
    g_Display.ReleaseRegion(&region);
    // The box is forgotten, not erased: the image it was drawn on has just been given back.
    highlight_ = Rect{0, 0, 0, 0};
}

void OddsSheet::PutText(int32_t x, int32_t y, const char* text, uint32_t narrowTo) {
    if (narrowTo != 0)
        DrawTextFitAt(x, y, text, narrowTo);
    else
        DrawTextAt(x, y, text);
}

void OddsSheet::PutBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, uint16_t colour) {
    DrawBox(x, y, w, h, kind, kRasterCopy, colour);
}

void OddsSheet::UseFont(int font) {
    if (font < 0)
        SelectDefaultFont();
    else
        SelectFont(font);
}

// Formats into a local buffer and passes the result to PutText, so an override of PutText receives
// formatted texts too. The template is defined in this file, so its calls have to be here as well.
template <typename... Args>
void OddsSheet::Printf(int32_t x, int32_t y, const char* format, const Args&... args) {
    char text[160];
    FormatString(text, format, args...);
    PutText(x, y, text);
}

void OddsSheet::Highlight(const Rect& cell) {
    // One box is remembered at a time, so the old outline must go before highlight_ is
    // overwritten, or nothing could erase it later.
    ClearHighlight();
    PutBox(cell.x, cell.y, cell.w, cell.h, 1, kHighlightColour);
    highlight_ = cell;
}

void OddsSheet::ClearHighlight() {
    // An empty box draws nothing, so repeated calls have no effect. Erasing means drawing the same
    // outline in the ground colour; no saved pixels are put back.
    if (highlight_.w > 0 && highlight_.h > 0)
        PutBox(highlight_.x, highlight_.y, highlight_.w, highlight_.h, 1, kSheetGround);
    highlight_ = Rect{0, 0, 0, 0};
}

void OddsSheet::Paint() {
    // Comes first because the table methods read layout_, and Show has reset it to defaults with
    // no runners.
    layout_ = LayOutOddsSheet(GetFieldRunnerCount());
    PutBox(0, 0, kOddsSheetW, kOddsSheetH, 0, kSheetGround);
    UseFont(kOddsSheetDefaultFont);
    SetTextColor(4, kTextInk, kTextInk);
    DrawTitle();
    DrawWinPlaceTable();
    DrawBracketTable();
    if (layout_.pairTables) {
        DrawQuinellaTable();
        DrawWideTable();
    }
}

void OddsSheet::DrawTitle() {
    const RaceDaySelection& s = g_RaceDaySelection;
    Printf(8, 32, "%s（%s）%yＲ", GetTrackName(s.GetVenueCourse()), GetWeekdayName(static_cast<int32_t>(s.day)),
           s.GetRaceNumber() + 1);
    PutText(128, 32, GetRaceShortName(g_RaceId), 28);
    uint32_t number = 0;
    // The number is the sum of the field's horse ids, cut to six digits at each step: 999999
    // followed by 5 gives 4.
    for (uint32_t i = 0; i < layout_.runners; ++i) number = (number + g_MainRunnerSource.GetHorseId(i)) % 1000000;
    Printf(288, 16, "NO.%6d", number);
}

void OddsSheet::DrawWinPlaceTable() {
    const OddsBoard& board = g_OddsBoard;
    const int32_t T = layout_.winTop;
    PutText(144, T, "単複オッズ");
    PutText(16, T + 16, "馬番　単勝　　複　勝");
    PutText(200, T + 16, "馬番　単勝　　複　勝");
    char text[kOddsTextSize];
    for (uint32_t i = 0; i < layout_.runners; ++i) {
        const int32_t c = OddsSheetLayout::RunnerColumn(i), y = OddsSheetLayout::RunnerRowY(i);
        Printf(180 * c + 28, y, "%d", i + 1);
        FormatWinOdds(board.WinOdds(i), text);
        PutText(184 * c + 56, y, text);
        const int32_t x = 184 * c + 120;
        const uint32_t max = board.MaxPlaceOdds(i);
        // No place odds: one row of dashes in the place column, which a second one would overrun.
        FormatPlaceOdds(max == 0 ? 0 : board.MinPlaceOdds(i), text);
        PutText(x, y, text);
        if (max == 0) continue;
        PutText(x + 24, y, "-");
        FormatPlaceOdds(max, text);
        PutText(x + 32, y, text);
    }
    // Eight or more runners show 3 paying places, seven or fewer show 2.
    Printf(16, layout_.bracketTop - 32, "複勝%y着払", layout_.runners > kLargeFieldPlaces ? 3 : 2);
}

void OddsSheet::DrawBracketTable() {
    const OddsBoard& board = g_OddsBoard;
    const int32_t B = layout_.bracketTop;
    PutText(144, B, "枠連オッズ");
    char text[kOddsTextSize];
    for (uint32_t k = 0; k < kBracketCount; ++k) {
        const Point o = OddsSheetLayout::BracketOrigin(k);
        PutBox(o.x, B + o.y + 16, 24, kRow, 0, kTextInk);
        Printf(o.x + 28, B + o.y + 16, "%d", k + 1);
        PutBox(o.x + 40, B + o.y + 16, 20, kRow, 0, kTextInk);
        for (uint32_t m = k; m < kBracketCount; ++m) {
            const int32_t y = B + o.y + 32 + kRow * static_cast<int32_t>(m - k);
            Printf(o.x, y, "%d", m + 1);
            FormatBracketOdds(board.BracketOdds(k, m), text);
            PutText(o.x + 8, y, text);
        }
    }
    // The bars stand 56 to the right of each of the five column origins and run through nine rows,
    // from the header row to the last partner row.
    for (int32_t x = 72; x <= 360; x += 72)
        for (int32_t y = B + 16; y <= B + 144; y += kRow) PutText(x, y, "|");
    // The note belongs under the last table. In a larger field the quinella title takes this
    // place, and DrawWideTable draws the note instead.
    if (!layout_.pairTables) DrawNote(layout_.quinellaTop);
}

void OddsSheet::DrawQuinellaTable() {
    const OddsBoard& board = g_OddsBoard;
    const uint32_t n = layout_.runners;
    PutText(144, layout_.quinellaTop, "馬連オッズ");
    char text[kOddsTextSize];
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const OddsPairColumn& c = layout_.quinella[i];
        PutBox(c.x, c.headerY, 24, kRow, 0, kQuinellaHeader);
        // A two-digit number starts one 8-pixel letter further left, so that both lengths end at x
        // + 40, where the second box begins.
        Printf(c.x + (i + 1 < 10 ? 28 : 24), c.headerY, "%d", i + 1);
        PutBox(c.x + 40, c.headerY, 21, kRow, 0, kQuinellaHeader);
        for (uint32_t j = i + 1; j < n; ++j) {
            const int32_t y = layout_.QuinellaRowY(i, j);
            Printf(c.x, y, "%2d", j + 1);
            FormatWinOdds(board.QuinellaOdds(i, j), text);
            PutText(c.x + 16, y, text);
            PutText(c.x + 56, y, "|");
        }
    }
}

void OddsSheet::DrawWideTable() {
    const OddsBoard& board = g_OddsBoard;
    const uint32_t n = layout_.runners;
    PutText(128, layout_.wideTop, "ワイドオッズ");
    char text[kOddsTextSize];
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const OddsPairColumn& c = layout_.wide[i];
        PutBox(c.x, c.headerY, 32, kRow, 0, kTextInk);
        Printf(c.x + (i + 1 < 10 ? 36 : 32), c.headerY, "%d", i + 1);
        PutBox(c.x + 48, c.headerY, 29, kRow, 0, kTextInk);
        for (uint32_t j = i + 1; j < n; ++j) {
            const int32_t y = layout_.WideRowY(i, j);
            Printf(c.x - 8, y, "%2d", j + 1);
            // The parts fit without gaps: three letters from 16 to 40, the dash to 48, three
            // letters to 72, then the bar.
            FormatWideOdds(board.MinWideOdds(i, j), text);
            PutText(c.x + 16, y, text);
            PutText(c.x + 40, y, "-");
            FormatWideOdds(board.MaxWideOdds(i, j), text);
            PutText(c.x + 48, y, text);
            PutText(c.x + 72, y, "|");
        }
    }
    // The height is 64 past the lowest row, so the note starts 32 under that row's top, with one
    // empty row between.
    DrawNote(layout_.totalHeight - 32);
}

void OddsSheet::DrawNote(int32_t y) {
    UseFont(kNoteFont);
    PutText(8, y, kNote);
    // The other texts rely on the default font that Paint selected, so it is put back here.
    UseFont(kOddsSheetDefaultFont);
}
