// The newspaper sheet: header, forecast marks, odds, runner details, past-performance cells and
// the short verdicts.
#include "raceday/newspaper_page.h"

#include <iterator>

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/frames.h"
#include "media/picture_cache.h"
#include "race/odds_board.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/runner_source.h"
#include "raceday/newspaper_texts.h"
#include "raceday/race_day_drawing.h"
#include "raceday/runner_checks.h"

namespace {

// Paints the whole sheet from the race-day figures, the forecast and the headline, which must be
// filled first. Paint lays the background, then the header with the paper's column, then the
// runners' details and, for a graded race, the lower area. Runner 0 has the rightmost column, and
// x positions come from Right, TextX and ColumnLeft, so they shift with the field size. Painting
// also records which past races were shown, and HasCell and GetCell answer from those records
// afterwards. Font and colour are shared drawing state, so a part that changes them sets them back
// or the next one chooses its own.
constexpr uint16_t kSheetFlags = WidgetModeFlags(7);   // composed by the window, never by itself
constexpr int32_t kSheetTile = 1791;
constexpr int kPictureMode = kRasterCopyNonZero;

constexpr uint16_t kFirstColour = 31278;
constexpr uint16_t kSecondColour = 31468;
constexpr uint16_t kThirdColour = 31692;
// Indexed by a zero-based place: popularity rank for the odds and finishing place for the past
// cells.
constexpr uint16_t kPlaceColours[3] = {kFirstColour, kSecondColour, kThirdColour};

constexpr int kFontVertical16 = 0;
constexpr int kFontVertical12 = 1;
constexpr int kFontHorizontal12 = 2;
constexpr int kFontVertical8 = 5;
constexpr int kFontHorizontal10 = 10;
constexpr int kDefaultFont = -1;

// Race numbers count from 0, so this is the tenth race of the day.
constexpr uint32_t kBracketBandRace = 9;
constexpr uint32_t kSheetGradedAbove = 7;
// The value itself still counts as a race; tests against it use <=.
constexpr uint32_t kNoRace = 2466;   // race indexes above this name none

constexpr const char* kForecastMarks[kForecastPositions] = {"◎", "○", "▲", "△", "△", "△"};
constexpr const char* kNoMark = "－";
constexpr const char* kStyleMarks[] = {"逃", "先", "差", "追"};
constexpr const char* kEvaluationMarks[] = {"×", "△", "○", "◎"};
constexpr const char* kGradeNumerals[] = {"Ⅲ", "Ⅱ", "Ⅰ"};   // classes 6, 7, 8

// Verdicts of the three best-rated runners.
constexpr const char* kTopVerdicts[3][7] = {
    {"敵なし", "独壇場", "不動", "安定", "中心", "上位", "有力"},
    {"互角", "差なし", "逆転も", "一発有", "二番手", "一矢報", "叶うか"},
    {"脅威", "手強い", "要注意", "悔れず", "単穴", "来るか", "連下か"},
};
// The others take the texts of a list in turn, the last one repeating.
constexpr const char* kPickedVerdicts[] = {"買い", "惑星", "駆けろ", "実力有", "妙味有", "食込む", "バグだ"};
constexpr const char* kThirdPickVerdicts[] = {"怖い", "不気味", "眈々", "狙う", "秘める", "大駆も", "バグだ"};
constexpr const char* kLatePickVerdicts[] = {"連下", "ヒモで", "注意",   "あるぞ", "今一息", "よろし",
                                             "見せろ", "ここは", "ワイド", "様子見", "バグだ"};
// ShortVerdict hands these out in turn and stays on the last, so entries may be added but a list
// must not become empty: count - 1 would wrap.
constexpr const char* kUnpickedVerdicts[] = {"無理だ", "敵強し", "見送り", "厳しい", "うーん", "今二つ", "ダメだ",
                                             "お疲れ", "わろし", "果して", "来ない", "・・・", "分悪い", "足らず"};

// Right edge of the runners' columns, where the label column begins. It depends on the field size,
// so nothing may keep it from one race to another.
int32_t Right() { return static_cast<int32_t>(GetFieldRunnerCount()) * kColumnWidth + kSheetLeft; }
// Text x of runner i.
int32_t TextX(uint32_t i) { return static_cast<int32_t>(GetFieldRunnerCount() - i) * kColumnWidth; }
int32_t ColumnLeft(uint32_t i) { return TextX(i) - 32; }
// The index is clamped before the lookup, so a value past the field cannot read outside the
// runners.
uint32_t RunnerHorse(uint32_t i) { return g_MainRunnerSource.GetHorseId(ClampRunnerIndex(i)); }

// For these horses the details show dashes for the class earnings and no trainer.
bool IsLightClassHorse(uint32_t h) { return IsOverseasId(h) || IsRegionalId(h); }

// The verdict of a runner from its rating place and the rows' marks; `counters` are the turns of
// the four lists of the runners rated below the first three.
const char* ShortVerdict(uint32_t place, const uint32_t q[4], uint32_t counters[4]) {
    // The favourite's text depends on its first marks, then on its seconds: five firsts give 敵なし,
    // four firsts with one second 独壇場, four firsts alone 中心. One first or none keeps the last
    // text.
    if (place == 0) {
        uint32_t v = 6;
        if (q[0] == 5) v = 0;
        else if (q[0] == 4) v = q[1] == 1 ? 1 : 4;
        else if (q[0] == 3) v = q[1] == 2 ? 2 : 5;
        else if (q[0] == 2) v = q[1] == 2 ? 3 : 6;
        return kTopVerdicts[0][v];
    }
    // Second-rated: three firsts or more give 互角. With one first, two seconds lift it to 逆転も; with
    // no first, four seconds give 二番手.
    if (place == 1) {
        uint32_t v = 6;
        if (q[0] >= 3) v = 0;
        else if (q[0] == 2) v = q[1] >= 2 ? 1 : 3;
        else if (q[0] == 1) v = q[1] >= 2 ? 2 : 6;
        else v = q[1] >= 4 ? 4 : q[1] == 3 ? 5 : 6;
        return kTopVerdicts[1][v];
    }
    // Third-rated, where lower marks count as well: no first, no second and three thirds give 来るか.
    if (place == 2) {
        uint32_t v = 6;
        if (q[0] >= 2) v = 0;
        else if (q[0] == 1) v = q[1] >= 1 ? 1 : 2;
        else if (q[1] >= 1) v = 3;
        else v = q[2] >= 4 ? 4 : q[2] == 3 ? 5 : 6;
        return kTopVerdicts[2][v];
    }
    // Takes the next text of a list and stays on the last one when the list runs out.
    // kPickedVerdicts has seven, so an eighth such runner gets the seventh again.
    auto next = [&](uint32_t list, const char* const* texts, uint32_t count) {
        const uint32_t at = counters[list] < count - 1 ? counters[list] : count - 1;
        ++counters[list];
        return texts[at];
    };
    // The best mark decides the list: a runner with one second and four thirds takes its text from
    // the first list.
    if (q[0] != 0 || q[1] != 0) return next(0, kPickedVerdicts, std::size(kPickedVerdicts));
    if (q[2] != 0) return next(1, kThirdPickVerdicts, std::size(kThirdPickVerdicts));
    if (q[3] != 0) return next(2, kLatePickVerdicts, std::size(kLatePickVerdicts));
    return next(3, kUnpickedVerdicts, std::size(kUnpickedVerdicts));
}

}  // namespace

// Decides both the sheet's extent and whether the lower area is painted, so the two always agree.
bool IsNewspaperRaceGraded() { return GetRaceGrade(g_RaceId) > kSheetGradedAbove; }

// The extra width is for what stands right of the runners: the label and paper columns, and in a
// graded race the wider boxes of the lower area.
int32_t GetNewspaperExtentWidth() {
    return static_cast<int32_t>(GetFieldRunnerCount()) * kColumnWidth + (IsNewspaperRaceGraded() ? 210 : 120);
}

// The runners' columns end at 696, which is also where the lower area's strip begins.
int32_t GetNewspaperExtentHeight() { return IsNewspaperRaceGraded() ? 792 : 702; }

NewspaperPage::NewspaperPage() {
    // Every position must start as unpicked, since a zero would name runner 0.
    forecast.Clear();
    ClearCells();
}

void NewspaperPage::CreateSheet(WindowId screen, int32_t x, int32_t y) {
    Create(screen, kNewspaperPageId, kSheetFlags, x, y, kNewspaperWidth, kNewspaperHeight, 0);
}

void NewspaperPage::ClearCells() {
    for (auto& runner : cells_)
        for (NewspaperCell& c : runner) c = NewspaperCell{};
}

// Counts as the sheet is seen: column 0 is the leftmost and row 0 the upper cell. GetCell counts
// by runner and by past race, where 0 is the last race and lies in the lower row. In a field of
// 12, column 11 and row 1 are runner 0's last race.
bool NewspaperPage::HasCell(uint32_t column, uint32_t row) const {
    if (column >= kMaxRunners || row >= kCellRows) return false;
    return (((row == 0 ? upperCells_ : lowerCells_) >> column) & 1) != 0;
}

NewspaperCell NewspaperPage::GetCell(uint32_t runner, uint32_t past) const {
    // Out of range gives the same blank cell as one that was never drawn.
    if (runner >= kMaxRunners || past >= kCellRows) return NewspaperCell{};
    return cells_[runner][past];
}

void NewspaperPage::SetCellBit(uint32_t runner, uint32_t past) {
    const uint32_t n = GetFieldRunnerCount();
    // Without this test n - 1 - runner would wrap and the shift would be out of range.
    if (runner >= n) return;
    // Mirrors the runner into its screen column: in a field of 12, runner 0 sets bit 11.
    const uint32_t bit = 1u << (n - 1 - runner);
    // The last race is in the lower row, the race before it in the upper.
    (past == 0 ? lowerCells_ : upperCells_) |= bit;
}

// ---- Drawing hooks --------------------------------------------------------------------------------

void NewspaperPage::PutText(int32_t x, int32_t y, const char* text) { DrawTextAt(x, y, text); }

void NewspaperPage::PutLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    DrawLine(x1, y1, x2, y2, 0xFFFF, kRasterCopy, colour);
}

void NewspaperPage::PutBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, uint16_t colour) {
    DrawBox(x, y, w, h, kind, kRasterCopy, colour);
}

void NewspaperPage::UseFont(int font) {
    // Any negative number selects the default font, so callers can pass -1 to put it back.
    if (font < 0)
        SelectDefaultFont();
    else
        SelectFont(font);
}

void NewspaperPage::PutPicture(int32_t picture, int32_t x, int32_t y) {
    DrawPicture(g_PackPictureCache, picture, x, y, kPictureMode, *this, 1);
}

void NewspaperPage::UseColour(uint16_t colour) {
    colour_ = colour;
    SetTextColor(4, colour, colour);
}

template <typename... Args>
void NewspaperPage::Printf(int32_t x, int32_t y, const char* format, const Args&... args) {
    char text[160];
    FormatString(text, format, args...);
    PutText(x, y, text);
}

// ---- The sheet ----------------------------------------------------------------------------------------

void NewspaperPage::Paint() {
    // The background must come first, as it covers the whole sheet.
    TilePicture(*this, 0, 0, kNewspaperWidth, kNewspaperHeight, kSheetTile, kPictureMode);
    DrawHeader();
    DrawRunnerDetails();
    // Comes after the runners' details, and reads the layout that ShuffleLowerLayout has drawn.
    if (IsNewspaperRaceGraded()) DrawLowerArea();
    UseFont(kDefaultFont);
}

void NewspaperPage::DrawHeader() {
    const uint32_t n = GetFieldRunnerCount();
    const int32_t R = Right();
    UseColour(kRaceDayTextColour);
    // Bracket band.
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t left = ColumnLeft(i);
        if (g_RaceNumber == kBracketBandRace)
            PutBox(left, 104, kColumnWidth, 32, 0, GetBracketColour(g_Brackets[i]));
        // Runner i - 1 stands to the right of runner i. Where both share a bracket, the divider
        // starts at 120, below the bracket number, so the upper half forms one wide cell.
        const bool sameBracket = i > 0 && g_Brackets[i] == g_Brackets[i - 1];
        PutLine(left + kColumnWidth, sameBracket ? 120 : 104, left + kColumnWidth, 136, kRaceDayTextColour);
    }
    // The loop draws only right-hand borders, so the leftmost edge needs its own line.
    PutLine(kSheetLeft, 104, kSheetLeft, 136, kRaceDayTextColour);
    // Numbers, and over them the brackets of a field of 9 or more.
    if (n < 9) {
        // Small fields show no bracket number, so the runner's number stands midway in the band.
        for (uint32_t i = 0; i < n; ++i) Printf(TextX(i) - 22, 112, "%y", i + 1);
    } else {
        // Walks the runners from the last, one bracket at a time, and writes each bracket number
        // once. Runners of a bracket must be neighbours in the order, or the bracket would appear
        // twice.
        for (uint32_t i = n; i > 0;) {
            const uint32_t last = i - 1;
            uint32_t first = last;
            while (first > 0 && g_Brackets[first - 1] == g_Brackets[last]) --first;
            const int32_t length = static_cast<int32_t>(last - first + 1);
            // The last runner of the group has its leftmost column, so centring starts there. A
            // bracket of one runner gets an offset of 24 / 2 = 12, and each further runner adds
            // half a column.
            Printf(ColumnLeft(last) + (kColumnWidth * (length - 1) + 24) / 2, 104, "%y", g_Brackets[last] + 1);
            i = first;
        }
        for (uint32_t i = 0; i < n; ++i) Printf(TextX(i) - 20, 120, "%y", i + 1);
    }
    // Grid.
    PutLine(R + 40, 88, R + 40, 104, kRaceDayTextColour);
    for (int32_t y : {8, 88, 104, 120, 136}) {
        // The line at 120 parts brackets from numbers, which only fields of nine or more have.
        if (y == 120 && n < 9) continue;
        PutLine(kSheetLeft, y, R, y, kRaceDayTextColour);
    }
    PutLine(R, 8, R, 344, kRaceDayTextColour);
    for (uint32_t e = 0; e <= n; ++e) {
        const int32_t x = kSheetLeft + kColumnWidth * static_cast<int32_t>(e);
        PutLine(x, 8, x, 104, kRaceDayTextColour);
        PutLine(x, 136, x, 392, kRaceDayTextColour);
    }
    PutBox(R, 104, 41, 57, 1, kRaceDayTextColour);
    // Label column.
    Printf(R + 12, 120, "%y", g_RaceNumber + 1);
    UseFont(kFontHorizontal12);
    PutText(R + 8, 106, GetTrackName(g_RaceDaySelection.GetVenueCourse()));
    // The calls that follow leave the default font selected, which is why the odds choose theirs
    // again.
    Printf(R + 2, 142, "%s%d", GetSurfaceShortName(g_RaceSurface), g_RaceDistance);
    DrawRaceTitle();
    DrawRunnerNames();
    DrawForecastMarks();
    // Odds.
    UseFont(kFontHorizontal12);
    PutText(R + 2, 90, "オッズ");
    const bool graded = IsNewspaperRaceGraded();
    for (uint32_t i = 0; i < n; ++i) {
        // Odds are in tenths: 985 reads 98.5, and from 100.0 up the tenth is dropped, so 1234
        // reads 123.
        const uint32_t w = g_OddsBoard.WinOdds(i);
        char odds[16];
        if (w / 10 < 100)
            FormatString(odds, "%d.%d", w / 10, w % 10);
        else
            FormatString(odds, "%d", w / 10);
        const uint32_t rank = g_PopularityRanks[i];
        // The coloured box goes in before the text, or it would cover the odds. Ranks count from
        // 0, so the three most popular runners get one.
        if (graded && rank < 3) PutBox(TextX(i) - 31, 89, 39, 15, 0, kPlaceColours[rank]);
        Printf(TextX(i) - 26, 90, "%=*s", 6, odds);
    }
    UseFont(kDefaultFont);
    // Last in the header, and it sets its own colour and fonts.
    DrawPaperColumn();
}

void NewspaperPage::DrawRaceTitle() {
    const int32_t R = Right();
    const uint32_t race = g_RaceId;
    PutLine(R + 40, 160, R + 40, 656, kRaceDayTextColour);
    UseFont(kFontVertical16);
    char title[160];
    int32_t length = 0;
    const bool graded = IsNewspaperRaceGraded();
    if (graded) {
        // The length covers the name and the opening bracket, in bytes, and later places the
        // grade.
        length = FormatString(title, "%s（", GetRaceShortName(race));
        // The two wide blanks keep room between the brackets for the Ｇ and its numeral, which are
        // drawn separately.
        StrCopyN(title + length, "　　）", sizeof title - 1 - static_cast<uint32_t>(length));
    } else {
        FormatString(title, "%s%s", GetRaceShortName(race), GetRaceClassLabel(race));
        // A name and class label of more than 63 bytes give way to the race's own name.
        if (StrLen(title) > 63) StrCopyN(title, g_RaceName, sizeof title - 1);
    }
    // Two strokes one pixel apart make the title bold.
    for (int32_t x : {R + 12, R + 11}) PutText(x, 168, title);
    if (graded) {
        const uint32_t raceClass = GetRaceClass(race);
        // A two-byte character is 16 pixels high, hence 8 a byte. With 10 bytes up to the opening
        // bracket, the Ｇ stands at 248 and the numeral at 264, on the two blanks.
        PutText(R + 10, 168 + 8 * length, "Ｇ");
        // The range test protects the three-entry table; another class shows the Ｇ alone.
        if (raceClass >= 6 && raceClass <= 8) PutText(R + 11, 184 + 8 * length, kGradeNumerals[raceClass - 6]);
    }
    UseFont(kDefaultFont);
}

void NewspaperPage::DrawRunnerNames() {
    const uint32_t n = GetFieldRunnerCount();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = RunnerHorse(i);
        UseColour(kRaceDayTextColour);
        UseFont(kFontVertical8);
        // The dam's name runs down the left of the column and the sire's down the right, with the
        // horse's own between them.
        PutText(TextX(i) - 30, 144, GetHorseDamNameForm(h, 0));
        PutText(TextX(i) - 2, 144, GetHorseSireNameForm(h, 0));
        // The id is tested first, so IsPlayerHorse is asked only about ids up to 9999.
        const bool player = h <= 9999 && IsPlayerHorse(h);
        UseColour(player ? kRaceDayRed : kRaceDayTextColour);
        UseFont(kDefaultFont);
        const char* mark = GetStatusSymbol(static_cast<int32_t>(GetHorseNameMark(h)));
        int32_t y = 144;
        // A status symbol takes the first 16 pixels of the name's line and pushes the name down to
        // 160.
        if (mark[0] != 0) {
            PutText(TextX(i) - 20, 144, mark);
            y = 160;
        }
        UseFont(kFontVertical16);
        char name[kRunnerNameBytes];
        StrCopyN(name, g_RaceRunners[i].GetName(), kRunnerNameBytes - 1);
        PutText(TextX(i) - 20, y, name);
        PutText(TextX(i) - 21, y, name);
    }
    // The last runner may have left the red of a player's horse selected.
    UseColour(kRaceDayTextColour);
    if (GetRaceClass(g_RaceId) > 1) {
        UseFont(kFontHorizontal12);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t h = RunnerHorse(i);
            // A horse without a previous race gets neither mark, unless it is a never-away or
            // regional one.
            if (!(IsNeverAwayId(h) || IsRegionalId(h) || !HasNoPreviousRace(h))) continue;
            // The mask keeps the index inside the four marks whatever the stored value.
            PutText(TextX(i) - 30, 376, kStyleMarks[g_RecordStyles[i] & 3]);
            PutText(TextX(i) - 4, 376, kEvaluationMarks[GetHorseTraitFactor(h) & 3]);
        }
    }
    UseFont(kDefaultFont);
}

void NewspaperPage::DrawForecastMarks() {
    const uint32_t n = GetFieldRunnerCount();
    const int32_t R = Right();
    UseFont(kFontHorizontal12);
    PutBox(R, 8, 41, 81, 1, kRaceDayTextColour);
    for (uint32_t row = 0; row < kForecastRows; ++row) {
        const int32_t y = 10 + 16 * static_cast<int32_t>(row);
        // Rows 0-3 belong to the columnists and row 4 to the paper, which is also the row
        // DrawPaperColumn takes its pairs from.
        Printf(R + 2, y, "%=*s", 6, row < 4 ? GetColumnistName(row) : "本紙");
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t p = forecast.PositionOf(row, i);
            // PositionOf returns 255 for a runner the row leaves out, which shows as a dash; the
            // test must come before the table is indexed.
            PutText(TextX(i) - 18, y, p < kForecastPositions ? kForecastMarks[p] : kNoMark);
        }
    }
    UseFont(kDefaultFont);
}

// ---- Runner details ------------------------------------------------------------------------------------

void NewspaperPage::DrawRunnerDetails() {
    const uint32_t n = GetFieldRunnerCount();
    const int32_t R = Right();
    UseColour(kRaceDayTextColour);
    // The grid goes first, because the pedigree notes and the coloured past cells paint over parts
    // of it.
    for (int32_t y : {392, 408, 424, 456, 472, 488, 584, 680, 696}) PutLine(kSheetLeft, y, R, y, kRaceDayTextColour);
    for (uint32_t e = 0; e <= n; ++e) {
        const int32_t x = kSheetLeft + kColumnWidth * static_cast<int32_t>(e);
        PutLine(x, 392, x, 696, kRaceDayTextColour);
    }
    PutBox(R, 680, 41, 17, 1, kRaceDayTextColour);
    UseFont(kFontHorizontal12);
    PutText(R + 2, 682, "短  評");
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = RunnerHorse(i);
        const bool newcomer = HasNoPreviousRace(h);
        // Only a domestic newcomer gets notes on its parents. One from elsewhere goes to
        // DrawPastCells, which strikes out cells it has no result for.
        if (newcomer && IsDomesticId(h))
            DrawPedigreeNotes(i, h);
        else
            DrawPastCells(i, h);
        // Either branch above may leave another font selected, so it is chosen again for each
        // runner.
        UseFont(kFontHorizontal12);
        const int32_t x = TextX(i) - 30;
        Printf(x, 394, "%d %s%d", g_CarriedWeights[i], GetHorseSexName(h), GetHorseAge(h));
        char jockey[8];
        // Six bytes, the width that the following format pads to.
        StrCopyN(jockey, GetJockeyShortName(g_RunnerJockeys[i]), 6);
        Printf(x, 410, "%=*s", 6, jockey);
        if (IsLightClassHorse(h))
            PutText(x, 426, "- - - ");
        else
            Printf(x, 426, "%6d", GetHorseClassEarnings(h));
        Printf(x, 442, "%6d", GetHorseTotalEarnings(h));
        const char* trainer = IsLightClassHorse(h) ? "" : GetTrainerDisplayName(GetHorseTrainer(h));
        // Eight bytes would take 48 pixels at 6 a byte, so such a name is set in the smaller font
        // from the column's edge, and the usual font is put back for the owner.
        if (StrLen(trainer) == 8) {
            UseFont(kFontHorizontal10);
            Printf(ColumnLeft(i), 458, "%=*s", 8, trainer);
            UseFont(kFontHorizontal12);
        } else {
            Printf(x, 458, "%=*s", 6, trainer);
        }
        Printf(x, 474, "%=*s", 6, GetOwnerShortName(GetHorseOwner(h)));
    }
    // Runs over the whole field in one pass, since the verdict lists are shared between the
    // runners.
    DrawShortComments();
    UseFont(kDefaultFont);
}

void NewspaperPage::DrawPedigreeNotes(uint32_t runner, uint32_t horse) {
    const int32_t T = TextX(runner) - 10;
    // Paints over the rule at the lower cell's top, as the notes use the height of both cells.
    PutLine(T - 21, kLowerCellTop, T + 17, kLowerCellTop, kRaceDayWhite);
    UseFont(kFontVertical12);
    // The first fact found is used: the dam's best race, then the sire's notable progeny, then the
    // sire's main win. With none of them the cells stay empty.
    if (IsDetailedDomesticId(horse)) {
        const uint32_t best = GetBroodmareBestRace(GetHorseDam(horse));
        if (best <= kNoRace) {
            // The heading is the right-hand line and the name stands 18 pixels to its left, as
            // vertical text is read.
            PutText(T, 490, "母の主な勝ち鞍");
            PutText(T - 18, 490, GetRaceName(best));
            return;
        }
    }
    const uint32_t sire = GetHorseSire(horse);
    if (IsWordIdValid(GetStallionNotableProgenyWord(sire, 0, 0))) {
        PutText(T, 490, "父の代表産駒");
        PutText(T - 18, 490, GetStallionNotableProgenyName(sire, 0, 0));
        return;
    }
    const uint32_t win = GetStallionMainWin(sire, 0);
    if (win <= kNoRace) {
        PutText(T, 490, "父の主な勝ち鞍");
        PutText(T - 18, 490, GetRaceName(win));
    }
}

void NewspaperPage::DrawPastCells(uint32_t runner, uint32_t horse) {
    const bool graded = IsNewspaperRaceGraded();
    const int32_t left = ColumnLeft(runner);
    // The cells follow a chain: the horse gives its last race, and each result found gives the one
    // before.
    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    const uint32_t age = GetHorseAge(horse);
    for (uint32_t k = 0; k < kCellRows; ++k) {
        const int32_t top = k == 0 ? kLowerCellTop : kUpperCellTop;
        // A code newer than the horse names none of its results.
        const bool shown = IsRaceCodeRacingAge(code) && GetCodeAge(code) <= age;
        // Tells the result lookups how far back the race lies: a horse now 5 whose code is from
        // age 3 gives 2.
        const uint32_t yearsAgo = shown ? age - GetCodeAge(code) : 0;
        // kResultPlaces stands for no place found, both here and as the lookup's answer.
        const uint32_t slot = shown ? FindResultRunner(code, horse, yearsAgo) : kResultPlaces;
        if (!shown || slot >= kResultPlaces) {
            // A diagonal stroke marks a cell without a race.
            PutLine(left, top, left + 40, top + 96, kRaceDayTextColour);
            // Ends the chain, as there is no result from which to read an earlier race.
            code = kRaceCodeNone;
            continue;
        }
        // The bit and the record written below belong together: HasCell reads the one and GetCell
        // the other.
        SetCellBit(runner, k);
        // In a graded race the first three places are coloured. The fill covers the cell's edges,
        // so the frame is drawn again over it, and the text comes after both.
        if (graded && slot < 3) {
            PutBox(left, top, 40, 96, 0, kPlaceColours[slot]);
            PutBox(left, top, 41, 97, 1, kRaceDayTextColour);
        }
        const uint16_t race = GetRaceIndexFromCode(code);
        uint16_t decodedRace = 0;
        uint32_t month = 0, week = 0;
        DecodeRaceCodeCalendar(code, &decodedRace, &month, &week);
        UseFont(kFontHorizontal12);
        const int32_t x = left + 2;
        // Months, weeks, places and popularity all count from 0 and are printed with one added.
        Printf(x, top + 2, "%2d/%d週", month + 1, week + 1);
        PutText(x, top + 18, GetRaceAbbreviation(race));
        UseFont(kDefaultFont);
        Printf(x, top + 34, "%2d着", slot + 1);
        UseFont(kFontHorizontal12);
        Printf(x, top + 50, "%s%d", GetSurfaceShortName(static_cast<int32_t>(GetRaceSurface(race))),
               GetRaceDistance(race));
        Printf(x, top + 66, "%2dﾄ %2d", GetResultFieldSize(code, yearsAgo), GetResultPopularity(code, slot, yearsAgo) + 1);
        Printf(x, top + 82, "%d %s", GetResultBodyWeight(code, slot, yearsAgo),
               GetGoingShortName(static_cast<int32_t>(GetResultGoing(code, yearsAgo))));
        // Keeps the code with its yearsAgo, as the result lookups here take both.
        cells_[ClampRunnerIndex(runner)][k] = NewspaperCell{code, static_cast<uint16_t>(yearsAgo)};
        // Must come last: the slot and yearsAgo belong to the current code and are worked out
        // afresh for the next one.
        code = static_cast<uint16_t>(GetResultPrevRace(code, slot, yearsAgo));
    }
}

void NewspaperPage::DrawShortComments() {
    const uint32_t n = GetFieldRunnerCount();
    // Kept across the loop, so runners drawing on the same list get different texts until it runs
    // out. The runners' order therefore decides who gets which.
    uint32_t counters[4] = {};
    UseFont(kFontHorizontal12);
    for (uint32_t i = 0; i < n; ++i) {
        // Fourth and fifth positions are counted together; the verdicts do not tell them apart.
        const uint32_t q[4] = {forecast.CountMarks(i, 0), forecast.CountMarks(i, 1), forecast.CountMarks(i, 2),
                               forecast.CountMarks(i, 3) + forecast.CountMarks(i, 4)};
        Printf(TextX(i) - 30, 682, "%=*s", 6, ShortVerdict(GetRatingPlace(i), q, counters));
    }
}

// ---- Paper column and lower area ------------------------------------------------------------------------

void NewspaperPage::DrawPaperColumn() {
    const uint32_t n = GetFieldRunnerCount();
    const int32_t d = Right() + 40;
    UseColour(kRaceDayTextColour);
    PutBox(d, 8, 65, 689, 1, kRaceDayTextColour);
    UseFont(kDefaultFont);
    PutText(d, 10, "本紙予想");
    DrawHeadline();
    // The paper's picks: pairs of row 4's positions, the first ones also as brackets.
    constexpr uint32_t kPairs[5][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}};
    const uint32_t count = GetForecastPickCount(n);
    // Five pairs are listed at most: a count of 3 tries the first three, and 5 or 6 all five.
    const uint32_t pairs = count < 5 ? count : 5;
    // Fewer pairs are tried as brackets: two when the row has three picks, otherwise four.
    const uint32_t bracketPairs = count < 4 ? 2 : 4;
    uint32_t runnerA[5], runnerB[5], bracketA[5], bracketB[5];
    uint32_t runners = 0, brackets = 0;
    for (uint32_t j = 0; j < pairs; ++j) {
        const uint32_t a = forecast.RunnerAt(4, kPairs[j][0]), b = forecast.RunnerAt(4, kPairs[j][1]);
        // An empty position reads 0xFF and fails here, so the arrays fill without gaps and their
        // own counters must be used below.
        if (a >= n || b >= n) continue;
        if (j < bracketPairs) {
            bracketA[brackets] = g_Brackets[a] + 1u;
            bracketB[brackets] = g_Brackets[b] + 1u;
            ++brackets;
        }
        runnerA[runners] = a + 1;
        runnerB[runners] = b + 1;
        ++runners;
    }
    UseFont(kFontHorizontal12);
    int32_t bracketTop = 32;
    // Runner pairs are listed only from nine runners up. They take 48 to 128 at five lines of 16,
    // so the brackets then start at 136 instead of 32.
    if (n >= 9) {
        PutText(d + 16, 32, "馬連");
        for (uint32_t j = 0; j < runners; ++j) {
            const uint32_t lo = runnerA[j] < runnerB[j] ? runnerA[j] : runnerB[j];
            const uint32_t hi = runnerA[j] < runnerB[j] ? runnerB[j] : runnerA[j];
            Printf(d + 8, 48 + 16 * static_cast<int32_t>(j), "%y－%y", lo, hi);
        }
        bracketTop = 136;
    }
    PutText(d + 16, bracketTop, "枠連");
    // Counts the printed lines apart from j, so that a dropped repeat leaves no blank line.
    uint32_t shown = 0;
    for (uint32_t j = 0; j < brackets; ++j) {
        const uint32_t a = bracketA[j], b = bracketB[j];
        if (a > 8 || b > 8) continue;
        bool repeated = false;
        // Compares in both orders, since the numbers are sorted only when printed: 5 and 3 after 3
        // and 5 is a repeat.
        for (uint32_t e = 0; e < j; ++e)
            repeated |= (bracketA[e] == a && bracketB[e] == b) || (bracketA[e] == b && bracketB[e] == a);
        if (repeated) continue;
        Printf(d + 8, bracketTop + 16 + 16 * static_cast<int32_t>(shown), "%y－%y", a < b ? a : b, a < b ? b : a);
        ++shown;
    }
    UseFont(kDefaultFont);
    // Begins at 328, right where the headline's 96 pixels from 232 end.
    DrawPaperArticle();
}

void NewspaperPage::DrawHeadline() {
    const int32_t d = Right() + 40;
    // The tenth race has a picture of its own behind the headline.
    PutPicture(g_RaceNumber == kBracketBandRace ? 1795 : 1796, d + 10, 232);
    const char* text = GetHeadlineText(headline);
    // Centres the text in 96 pixels at 8 a byte: four two-byte characters take 64 and start at 232
    // + 16 = 248.
    const int32_t y = 232 + (96 - 8 * static_cast<int32_t>(StrLen(text))) / 2;
    UseFont(kFontVertical16);
    UseColour(kRaceDayWhite);
    // Three strokes side by side make the white letters heavier.
    for (int32_t x : {d + 24, d + 25, d + 26}) PutText(x, y, text);
    // Without this the pairs that DrawPaperColumn writes next would come out white.
    UseColour(kRaceDayTextColour);
    UseFont(kDefaultFont);
}
