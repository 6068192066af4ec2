// The records page: the horses' all-time records, the best single-year figures of sires, owners and
// breeders, and the highest payouts, in boxes of two columns.
#include <cstring>
#include <utility>

#include "database/entities/game_records.h"
#include "database/entities/race_master.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "magazine/magazine_sections.h"
#include "magazine/page_drawing.h"

namespace md = magazine_draw;

namespace {

// Draws the five blocks of the records page into the panel that md::Surface() gives. Each Draw
// function places its heading picture, fetches names and values from the Get functions and hands
// them to box helpers, which lay out two columns below the `top` it is given. A box starts with
// BoxFrame, which selects the small font and content colour that the rows rely on, and finishes
// with EndBox, which puts the text ink and default font back. Each Draw function returns a fixed
// height, the same with or without a surface.
constexpr uint16_t kStrip = 20023;
constexpr uint16_t kOutline = 13681;
constexpr uint16_t kContent = 9488;
// A left box covers x 32 to 207 and a right one 256 to 431, which leaves 48 pixels between the
// columns.
constexpr int32_t kBoxWidth = 176;
constexpr int32_t kLeft = 32;
constexpr int32_t kRight = 256;

// A record's name may be null; it is then drawn as an empty string, so the box keeps its frame and
// its value.
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The common frame of a box; leaves font 2 and the content colour selected.
void BoxFrame(Panel& p, int32_t x, int32_t y, const char* title, int32_t height) {
    md::Band(p, x, y, kBoxWidth, 24, kStrip);
    // The frame goes over the band, not under it, so the band cannot cover the outline at the top
    // and sides.
    md::Frame(p, x, y, kBoxWidth, height, kOutline);
    SelectDefaultFont();
    md::Ink(p, md::kWhite);
    // Centres the title in the 160 pixels inside the 8-pixel margins, counting 8 pixels per byte:
    // 12 bytes are 96 pixels, so the text starts at x + 40. The cast keeps the subtraction signed;
    // a title above 20 bytes would otherwise wrap to a huge offset.
    p.DrawTextAt(x + 8 + (160 - 8 * static_cast<int32_t>(std::strlen(title))) / 2, y + 4, title);
    SelectFont(md::kSmallFont);
    md::Ink(p, kContent);
    md::Rule(p, x, y + 24, x + kBoxWidth - 1, y + 24, kOutline);
}

// Has to close each box, or the small font and content colour would carry over into whatever is
// drawn next.
void EndBox(Panel& p) {
    md::Ink(p, kTextInk);
    SelectDefaultFont();
}

void Heading(Panel& p, int32_t picture, int32_t top) { DrawPictureAt(picture, 8, top, kRasterCopyNonZero, p); }

// A record box of a horse or sire (name narrowed to 18 bytes) or of an owner or breeder (whole),
// up to its value.
void RecordBoxName(Panel& p, int32_t x, int32_t y, const char* title, const char* name, bool fit) {
    // 44 is the 24-pixel title band plus one 20-pixel row; the row's text sits 4 pixels below the
    // rule.
    BoxFrame(p, x, y, title, 44);
    if (fit)
        DrawPlainText(p, x + 4, y + 28, OrEmpty(name), 18);
    else
        p.DrawTextAt(x + 4, y + 28, OrEmpty(name));
}

// Draws the value after RecordBoxName without selecting a font, because BoxFrame's selection is
// still in force until EndBox.
void DrawRecordBox(Panel& p, int32_t x, int32_t y, const char* title, const char* name, const char* value, bool fit) {
    RecordBoxName(p, x, y, title, name, fit);
    p.DrawTextAt(x + 124, y + 28, value);
    EndBox(p);
}

// A record box of an amount: the value column (x + 124 to the box's rule) holds eight bytes of the
// box font, so an amount is written as the tables' money columns write it ("7億3198万" narrower).
void DrawMoneyRecordBox(Panel& p, int32_t x, int32_t y, const char* title, const char* name, int64_t amount,
                        bool fit) {
    RecordBoxName(p, x, y, title, name, fit);
    // A column of a single amount: it takes the amount through Add before Draw, in the same order
    // as the three-row boxes.
    md::MoneyColumn value;
    value.Add(amount);
    value.Draw(p, x + 124, y + 28, amount);
    EndBox(p);
}

// Formats the value into a local buffer that lives until DrawRecordBox has drawn it. The arguments
// after `format` have to match its placeholders in order.
template <typename... Args>
void Record(Panel& p, int32_t x, int32_t y, const char* title, const char* name, bool fit, const char* format,
            const Args&... args) {
    char value[32];
    FormatString(value, sizeof value, format, args...);
    DrawRecordBox(p, x, y, title, name, value, fit);
}

using NameOf = const char* (*)(uint32_t);
using ValueOf = uint32_t (*)(uint32_t);

void DrawTopThreeBox(Panel& p, int32_t x, int32_t y, const char* title, NameOf name, ValueOf value) {
    // 84 is the 24-pixel title band plus three rows of 20.
    BoxFrame(p, x, y, title, 84);
    md::MoneyColumn values;
    // A separate pass, so that the column has been given all three amounts before the first of
    // them is drawn.
    for (uint32_t n = 0; n < 3; ++n) values.Add(value(n));
    for (uint32_t n = 0; n < 3; ++n) {
        const int32_t row = static_cast<int32_t>(n);
        md::Rule(p, x, y + 24 + 20 * row, x + kBoxWidth - 1, y + 24 + 20 * row, kOutline);
        DrawPlainText(p, x + 4, y + 28 + 20 * row, OrEmpty(name(n)), 18);
        values.Draw(p, x + 124, y + 28 + 20 * row, value(n));
    }
    EndBox(p);
}

// One line of a payout box. `place` is the finishing place as printed, counted from 1; `name` is
// only borrowed and may be null.
struct PayoutHorse {
    const char* name;
    uint32_t place;
};

void PayoutBox(Panel& p, int32_t x, int32_t y, const char* title, uint32_t race, const PayoutHorse* horses,
               int32_t count, uint32_t payout) {
    // The title band and race row take 44 pixels and each horse 16 more, so one horse needs 60 and
    // two need 76. A third horse would need a height of its own here.
    BoxFrame(p, x, y, title, count == 1 ? 60 : 76);
    // A race number outside the table is not looked up; its row shows the payout with no race
    // name.
    DrawPlainText(p, x + 4, y + 28, race < kRaceCount ? OrEmpty(GetRaceName(race)) : "", 14);
    md::Text(p, x + 124, y + 28, "%d円", payout);
    for (int32_t k = 0; k < count; ++k) {
        md::Text(p, x + 12, y + 44 + 16 * k, "%y着", horses[k].place);
        DrawPlainText(p, x + 44, y + 44 + 16 * k, OrEmpty(horses[k].name), 18);
    }
    EndBox(p);
}

void DrawSinglePayoutBox(Panel& p, int32_t x, int32_t y, const char* title, uint32_t race, const char* name,
                         uint32_t place, uint32_t payout) {
    const PayoutHorse horse[1] = {{name, place}};
    PayoutBox(p, x, y, title, race, horse, 1, payout);
}

// Taking the array by reference to exactly two entries lets the compiler reject any other count,
// which the fixed 2 below depends on.
void DrawPairPayoutBox(Panel& p, int32_t x, int32_t y, const char* title, uint32_t race, const PayoutHorse (&horses)[2],
                       uint32_t payout) {
    PayoutBox(p, x, y, title, race, horses, 2, payout);
}

// The four year records of owners or breeders, names written whole.
void YearBoxes(Panel& p, int32_t top, const uint32_t values[4], const char* const names[4]) {
    // The order of the titles fixes the order of both arrays: earnings, wins, graded wins, Grade
    // One wins. Callers have to fill them the same way.
    static const char* const kTitles[4] = {"年間獲得賞金", "年間勝利", "年間重賞勝利", "年間ＧⅠ勝利"};
    for (int32_t i = 0; i < 4; ++i) {
        // Fills row by row: entry 0 left and 1 right at top + 40, entry 2 left and 3 right at top
        // + 100.
        const int32_t x = i % 2 == 0 ? kLeft : kRight, y = top + 40 + 60 * (i / 2);
        // Only the first entry is an amount and needs the money column; the other three are counts
        // of wins.
        if (i == 0) {
            DrawMoneyRecordBox(p, x, y, kTitles[i], names[i], values[i], false);
            continue;
        }
        char value[32];
        FormatString(value, sizeof value, "%y勝", values[i]);
        DrawRecordBox(p, x, y, kTitles[i], names[i], value, false);
    }
}

}  // namespace

int32_t DrawAllTimeRecords(int32_t top) {
    Panel* page = md::Surface();
    // Returns the same height as a full drawing, so a layout that adds up the heights does not
    // shift when there is no surface.
    if (page == nullptr) return 440;
    Heading(*page, 278, top);
    // The getters are passed as functions, and the box calls them with the ranks 0 to 2.
    DrawTopThreeBox(*page, kLeft, top + 40, "総賞金ＢＥＳＴ３", GetTotalEarningsBest3Name, GetTotalEarningsBest3Value);
    DrawTopThreeBox(*page, kRight, top + 40, "本賞金ＢＥＳＴ３", GetClassEarningsBest3Name, GetClassEarningsBest3Value);
    // One box of the table below. Name and value are kept as functions and called only when the
    // box is drawn.
    struct Row {
        const char* title;
        const char* unit;
        uint32_t (*value)();
        const char* (*name)();
    };
    const Row rows[10] = {
        {"最多出走", "回", GetRecordMostStarts, GetRecordMostStartsName},
        {"最多勝利", "勝", GetRecordMostWins, GetRecordMostWinsName},
        {"重賞最多出走", "回", GetRecordGradedStarts, GetRecordGradedStartsName},
        {"重賞最多勝利", "勝", GetRecordGradedWins, GetRecordGradedWinsName},
        {"ＧⅠ最多出走", "回", GetRecordGradeOneStarts, GetRecordGradeOneStartsName},
        {"ＧⅠ最多勝利", "勝", GetRecordGradeOneWins, GetRecordGradeOneWinsName},
        {"最高体重勝利", "Kg", GetRecordHeaviestWinner, GetRecordHeaviestWinnerName},
        {"最低体重勝利", "Kg", GetRecordLightestWinner, GetRecordLightestWinnerName},
        {"最高斤量勝利", "Kg", GetRecordTopWeightWinner, GetRecordTopWeightWinnerName},
        {"最長休み明け勝利", "週", GetRecordLongestLayoff, GetRecordLongestLayoffName},
    };
    // Even entries go left and odd ones right, a row every 60 pixels. The first row starts 16
    // pixels below the top-three boxes, which end at top + 124; entry 9 lands right at top + 380
    // and ends at top + 424.
    for (int32_t i = 0; i < 10; ++i)
        Record(*page, i % 2 == 0 ? kLeft : kRight, top + 140 + 60 * (i / 2), rows[i].title, rows[i].name(), true,
               "%y%s", rows[i].value(), rows[i].unit);
    return 440;
}

int32_t DrawSireYearRecords(int32_t top) {
    Panel* page = md::Surface();
    if (page == nullptr) return 220;
    // Amounts (the fee and the yearly earnings) use the money box and the four counts use Record.
    // The last row ends at top + 204, 16 pixels above the returned height.
    Heading(*page, 279, top);
    DrawMoneyRecordBox(*page, kLeft, top + 40, "最高種付料", GetRecordTopFeeName(), GetRecordTopFee(), true);
    Record(*page, kRight, top + 40, "ＧⅠ最多勝利", GetRecordSireGradeOneWinsName(), true, "%y勝",
           GetRecordSireGradeOneWins());
    DrawMoneyRecordBox(*page, kLeft, top + 100, "年間獲得賞金", GetRecordSireYearEarningsName(),
                       GetRecordSireYearEarnings(), true);
    Record(*page, kRight, top + 100, "年間勝利", GetRecordSireYearWinsName(), true, "%y勝", GetRecordSireYearWins());
    Record(*page, kLeft, top + 160, "年間重賞勝利", GetRecordSireYearGradedWinsName(), true, "%y勝",
           GetRecordSireYearGradedWins());
    Record(*page, kRight, top + 160, "年間ＧⅠ勝利", GetRecordSireYearGradeOneWinsName(), true, "%y勝",
           GetRecordSireYearGradeOneWins());
    return 220;
}

int32_t DrawOwnerYearRecords(int32_t top) {
    Panel* page = md::Surface();
    if (page == nullptr) return 160;
    Heading(*page, 280, top);
    // Values and names are parallel arrays in the order of the titles in YearBoxes; a swapped
    // entry would appear under the wrong title.
    const uint32_t values[4] = {GetRecordOwnerYearEarnings(), GetRecordOwnerYearWins(), GetRecordOwnerYearGradedWins(),
                                GetRecordOwnerYearGradeOneWins()};
    const char* const names[4] = {GetRecordOwnerYearEarningsName(), GetRecordOwnerYearWinsName(),
                                  GetRecordOwnerYearGradedWinsName(), GetRecordOwnerYearGradeOneWinsName()};
    YearBoxes(*page, top, values, names);
    return 160;
}

int32_t DrawBreederYearRecords(int32_t top) {
    Panel* page = md::Surface();
    if (page == nullptr) return 160;
    Heading(*page, 281, top);
    const uint32_t values[4] = {GetRecordBreederYearEarnings(), GetRecordBreederYearWins(),
                                GetRecordBreederYearGradedWins(), GetRecordBreederYearGradeOneWins()};
    const char* const names[4] = {GetRecordBreederYearEarningsName(), GetRecordBreederYearWinsName(),
                                  GetRecordBreederYearGradedWinsName(), GetRecordBreederYearGradeOneWinsName()};
    YearBoxes(*page, top, values, names);
    return 160;
}

int32_t DrawPayoutRecords(int32_t top) {
    Panel* page = md::Surface();
    if (page == nullptr) return 208;
    Heading(*page, 282, top);
    DrawSinglePayoutBox(*page, kLeft, top + 40, "単勝最高配当", GetRecordWinPayoutRace(), GetRecordWinPayoutName(), 1,
                        GetRecordWinPayout());
    // The stored place counts from 0, so a stored 2 is printed as 3. The win box beside it needs
    // no lookup, since its place is 1 by definition.
    DrawSinglePayoutBox(*page, kRight, top + 40, "複勝最高配当", GetRecordPlacePayoutRace(), GetRecordPlacePayoutName(),
                        GetRecordPlacePayoutPlace() + 1, GetRecordPlacePayout());
    const PayoutHorse quinella[2] = {{GetRecordQuinellaPayoutName(0), 1}, {GetRecordQuinellaPayoutName(1), 2}};
    DrawPairPayoutBox(*page, kLeft, top + 156, "馬連最高配当", GetRecordQuinellaPayoutRace(), quinella,
                      GetRecordQuinellaPayout());
    // Both stored places count from 0 and may come in either order: stored 2 and 0 become 3 and 1,
    // and the swap then lists 1 before 3. Equal places keep their stored order.
    PayoutHorse wide[2] = {{GetRecordWidePayoutName(0), GetRecordWidePayoutPlace(0) + 1},
                           {GetRecordWidePayoutName(1), GetRecordWidePayoutPlace(1) + 1}};
    // The horse that finished ahead comes first.
    if (wide[1].place < wide[0].place) std::swap(wide[0], wide[1]);
    DrawPairPayoutBox(*page, kRight, top + 156, "ワイド最高配当", GetRecordWidePayoutRace(), wide, GetRecordWidePayout());
    return 208;
}
