// The odds page: the sheet's tables by field size, the number formats, the odds cells, the
// viewport, mini-map and wheel, the cell popup, scripted pointer visits that end in the betting
// window or a drag, and golden pictures of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/input_event.h"
#include "framework/layout_check.h"
#include "framework/modal_flags.h"
#include "framework/screen.h"
#include "race/odds_board.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/bet_slip.h"
#include "raceday/betting_window.h"
#include "raceday/odds_page.h"
#include "raceday/odds_sheet.h"
#include "tests/raceday/bet_sheet_boxes.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"

namespace {

std::vector<int32_t> RectValues(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
std::pair<int32_t, int32_t> XY(Point p) { return {p.x, p.y}; }

// ---- Layout and formats --------------------------------------------------------------------------------

TEST(OddsSheetLayout, TablesByFieldSize) {
    struct Case {
        uint32_t runners;
        int32_t bracket, quinella, wide, height;
        bool pairs;
    } const cases[] = {
        {5, 208, 384, 1296, 416, false},
        {8, 256, 432, 1296, 464, false},
        {9, 272, 448, 624, 864, true},
        {18, 272, 448, 1040, 1808, true},
        {30, 272, 448, 1040, 1808, true},   // more than a field holds counts as 18
    };
    for (const Case& c : cases) {
        const OddsSheetLayout l = LayOutOddsSheet(c.runners);
        EXPECT_EQ((std::vector<int32_t>{l.bracketTop, l.quinellaTop, l.wideTop, l.totalHeight}),
                  (std::vector<int32_t>{c.bracket, c.quinella, c.wide, c.height}))
            << c.runners;
        EXPECT_EQ(l.pairTables, c.pairs) << c.runners;
    }

    auto headers = [](const OddsPairColumn* columns, uint32_t count, int32_t top) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (uint32_t i = 0; i < count; ++i) out.emplace_back(columns[i].x, columns[i].headerY - top);
        return out;
    };
    // Nine runners: five first runners left to right, then back from the right, each a row lower.
    const OddsSheetLayout nine = LayOutOddsSheet(9);
    EXPECT_EQ(headers(nine.quinella, 8, 0), (std::vector<std::pair<int32_t, int32_t>>{
                                                {16, 464}, {88, 464}, {160, 464}, {232, 464}, {304, 464},
                                                {304, 544}, {232, 560}, {160, 576}}));
    // Eighteen: the quinella and wide headers relative to their tables' tops.
    const OddsSheetLayout full = LayOutOddsSheet(18);
    EXPECT_EQ(headers(full.quinella, 17, full.quinellaTop),
              (std::vector<std::pair<int32_t, int32_t>>{{16, 16},   {88, 16},   {160, 16},  {232, 16},  {304, 16},
                                                        {304, 240}, {232, 256}, {160, 272}, {88, 288},  {16, 304},
                                                        {16, 448},  {88, 448},  {160, 448}, {232, 448}, {304, 448},
                                                        {304, 512}, {232, 528}}));
    EXPECT_EQ(headers(full.wide, 17, full.wideTop),
              (std::vector<std::pair<int32_t, int32_t>>{{16, 16},   {104, 16},  {192, 16},  {280, 16},  {280, 256},
                                                        {192, 272}, {104, 288}, {16, 304},  {16, 480},  {104, 480},
                                                        {192, 480}, {280, 480}, {280, 592}, {192, 608}, {104, 624},
                                                        {16, 640},  {16, 688}}));
}

TEST(OddsSheetFormats, DashesCapsAndDecimals) {
    using Format = void (*)(uint32_t, char (&)[kOddsTextSize]);
    struct Case {
        Format format;
        uint32_t odds;
        const char* text;
    } const cases[] = {
        {FormatWinOdds, 57, "  5.7"},      {FormatWinOdds, 999, " 99.9"},     {FormatWinOdds, 1234, "  123"},
        {FormatWinOdds, 0, "---.-"},       {FormatPlaceOdds, 23, "2.3"},      {FormatPlaceOdds, 123, " 12"},
        {FormatPlaceOdds, 0, "---.-"},     {FormatBracketOdds, 12345, " 999.9"}, {FormatBracketOdds, 75, "   7.5"},
        {FormatBracketOdds, 0, ""},        {FormatWideOdds, 0, "0.0"},        {FormatWideOdds, 41, "4.1"},
        {FormatWideOdds, 12345, "999"},
    };
    for (const Case& c : cases) {
        char text[kOddsTextSize];
        c.format(c.odds, text);
        EXPECT_EQ(std::string(text), c.text) << c.odds;
    }
    EXPECT_EQ(OddsPage::ContentHeightFor(416), 440);
    EXPECT_EQ(OddsPage::ContentHeightFor(864), 865);
    EXPECT_EQ(OddsPage::ContentHeightFor(1810), 1810);
    EXPECT_EQ(OddsPage::ContentHeightFor(5000), kOddsSheetH);
}

// ---- Over a race day ------------------------------------------------------------------------------------

// The sheet with its texts and boxes written down instead of drawn.
class RecordingOddsSheet : public OddsSheet {
public:
    struct Put {
        int32_t x, y;
        int font;
        std::string text;
    };
    std::vector<Put> texts;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, uint16_t>> filled;

    bool Has(int32_t x, int32_t y, const std::string& text, int font = -1) const {
        for (const Put& p : texts)
            if (p.x == x && p.y == y && p.text == text && p.font == font) return true;
        return false;
    }
    bool HasText(const std::string& text) const {
        for (const Put& p : texts)
            if (p.text == text) return true;
        return false;
    }

protected:
    void PutText(int32_t x, int32_t y, const char* text, uint32_t) override { texts.push_back({x, y, font_, text}); }
    void PutBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, uint16_t colour) override {
        if (kind == 0 && w < kOddsSheetW) filled.emplace_back(x, y, w, h, colour);
    }
    void UseFont(int font) override { font_ = font; }

private:
    int font_ = -1;
};

InputEvent OddsEvent(int32_t type, Point pos, uint32_t code = 0xFFFF) {
    InputEvent e;
    e.type = type;
    e.pos = pos;
    e.code = code;
    return e;
}

class OddsPages : public raceday_test::RaceDayWorld {
protected:
    void SetUp() override {
        RaceDayWorld::SetUp();
        StartBusyRaceDay();
        g_BetSlip.Clear();
        SetPlayerFunds(250000);
    }
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
        RaceDayWorld::TearDown();
    }
    // Race 9 of the main meeting (18 runners) cut to the first n.
    static void Field(uint32_t n) {
        SelectWatchedRace(0, 9);
        ASSERT_GE(g_RunnerCount, n);
        g_RunnerCount = n;
        AssignBrackets();
        g_RaceDaySelection.SetBetLimitTold(1);
    }
    static void ShowPage(OddsPage& page) {
        page.SetPageIndex(3);
        page.SetFirstShow(0);
        page.Show();
    }
    // A press on the page's own ground at p, as the screen hands it on.
    static InputEvent Press(const OddsPage& page, Point p) { return OddsEvent(kEventLeftButton, p, page.id); }
    static void TickAt(OddsPage& page, Point p) {
        InputEvent e = OddsEvent(kEventTick, p);
        page.OnTick(e);
    }
    // The screen point of a sheet point at the page's scroll.
    static Point OnScreen(const OddsPage& page, int32_t x, int32_t y) {
        return Point{x + kOddsViewport.x, y - page.GetScroll() + kOddsViewport.y};
    }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST_F(OddsPages, SheetHeadingsAndNotesByField) {
    struct Case {
        uint32_t runners;
        int32_t placeY;
        const char* places;
        bool pairTables;
    } const cases[] = {{5, 176, "複勝２着払", false}, {7, 208, "複勝２着払", false}, {8, 224, "複勝３着払", false},
                       {18, 240, "複勝３着払", true}};
    for (const Case& c : cases) {
        Field(c.runners);
        RecordingOddsSheet sheet;
        sheet.Paint();
        const OddsSheetLayout& l = sheet.GetLayout();
        EXPECT_TRUE(sheet.Has(16, c.placeY, c.places)) << c.runners;
        EXPECT_EQ(sheet.HasText("馬連オッズ"), c.pairTables) << c.runners;
        // The note in the small font closes the sheet, after the bracket table or the wide one.
        const char* note = "このオッズ値は、あくまで概算率ですのでご承知おきください。";
        EXPECT_TRUE(sheet.Has(8, l.totalHeight - 32, note, 2)) << c.runners;
        // Runner numbers: column by nine, the last runner's row.
        const uint32_t last = c.runners - 1;
        EXPECT_TRUE(sheet.Has(180 * static_cast<int32_t>(last / 9) + 28, OddsSheetLayout::RunnerRowY(last),
                              std::to_string(c.runners)));
    }
    // The quinella headers of 18 runners in their colour, with one-digit numbers set right.
    const std::tuple<int32_t, int32_t, int32_t, int32_t, uint16_t> header{16, 464, 24, 16, 23254};
    RecordingOddsSheet sheet;
    sheet.Paint();
    EXPECT_NE(std::find(sheet.filled.begin(), sheet.filled.end(), header), sheet.filled.end());
    EXPECT_TRUE(sheet.Has(16 + 28, 464, "1"));
    EXPECT_TRUE(sheet.Has(304 + 28, 448 + 240, "6"));
    EXPECT_TRUE(sheet.Has(232 + 24, 448 + 528, "17"));
    // The title's number: the runners' horse ids summed.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 18; ++i) sum += g_MainRunnerSource.GetHorseId(i);
    char number[32];
    snprintf(number, sizeof number, "NO.%6u", sum % 1000000);
    EXPECT_TRUE(sheet.Has(288, 16, number));
}

TEST_F(OddsPages, CellsUnderThePointer) {
    Field(18);
    const OddsSheetLayout l = LayOutOddsSheet(18);
    struct Case {
        Point at;
        uint32_t kind, first, second;
        Rect rect;
    } const cases[] = {
        {{250, 100}, kOddsWin, 9, 9, {246, 96, 34, 16}},
        {{303, 239}, kOddsPlace, 17, 17, {302, 224, 58, 16}},
        {{180, 340}, kOddsBracket, 2, 4, {174, 336, 42, 16}},
        {{250, 416}, kOddsBracket, 6, 7, {246, 416, 42, 16}},
        {{180, 420}, kOddsBracket, 7, 7, {174, 416, 42, 16}},
        {{40, 481}, kOddsQuinella, 0, 1, {36, 480, 36, 16}},
        {{88, 1087}, kOddsWide, 0, 1, {31, 1072, 58, 16}},
    };
    for (const Case& c : cases) {
        OddsCell cell;
        ASSERT_TRUE(FindOddsCell(l, c.at, &cell)) << c.at.x << "," << c.at.y;
        EXPECT_EQ((std::vector<uint32_t>{cell.kind, cell.first, cell.second}),
                  (std::vector<uint32_t>{c.kind, c.first, c.second}));
        EXPECT_EQ(RectValues(cell.rect), RectValues(c.rect)) << c.at.x << "," << c.at.y;
    }
    // Between cells, on a heading and below the sheet: nothing.
    for (Point p : {Point{60, 100}, Point{150, 64}, Point{20, 480}, Point{100, 1900}})
        EXPECT_FALSE(FindOddsCell(l, p, nullptr)) << p.x << "," << p.y;
    // Cells of zero odds are none.
    g_OddsBoard.SetWinPool(9, 0);
    g_OddsBoard.SetQuinellaPool(0, 1, 0);
    EXPECT_FALSE(FindOddsCell(l, Point{250, 100}, nullptr));
    EXPECT_FALSE(FindOddsCell(l, Point{40, 481}, nullptr));
    // Eight runners have no pair tables where the quinella rows would be.
    Field(8);
    const OddsSheetLayout small = LayOutOddsSheet(8);
    for (int32_t y = small.quinellaTop; y < small.quinellaTop + 400; y += 8)
        EXPECT_FALSE(FindOddsCell(small, Point{40, y}, nullptr)) << y;
}

TEST_F(OddsPages, ViewportMiniMapAndWheel) {
    struct Case {
        uint32_t runners;
        int32_t content, miniMapH;
    } const cases[] = {{5, 440, 88}, {9, 865, 173}, {18, 1810, 362}};
    for (const Case& c : cases) {
        Field(c.runners);
        OddsPage page;
        ShowPage(page);
        EXPECT_EQ(page.GetContentHeight(), c.content) << c.runners;
        EXPECT_EQ(RectValues(page.GetMiniMap()), RectValues(Rect{536, 72, 76, c.miniMapH})) << c.runners;
        ASSERT_NE(page.GetFrame(), nullptr);
        EXPECT_EQ(RectValues(page.GetFrame()->GetWindowRect()), RectValues(Rect{536, 72, 76, 88}));
        EXPECT_EQ(page.GetScroll(), 0);
        page.Hide();
        EXPECT_EQ(page.GetFrame(), nullptr);
        EXPECT_FALSE(page.GetSheet().IsOpen());
    }

    OddsPage page;
    ShowPage(page);
    // A click beside the frame centres the frame there and the sheet follows.
    InputEvent jump = Press(page, Point{574, 300});
    page.OnNotify(jump);
    EXPECT_EQ(page.GetFrame()->place.y, 256);
    EXPECT_EQ(page.GetScroll(), 920);
    TickAt(page, Point{574, 300});
    // Dragging the frame down 10 pixels scrolls 50 rows.
    page.OnNotify(jump);
    InputEvent along = Press(page, Point{574, 310});
    page.OnNotify(along);
    EXPECT_EQ(page.GetFrame()->place.y, 266);
    EXPECT_EQ(page.GetScroll(), 970);
    TickAt(page, Point{574, 310});

    // The wheel: 16 rows a notch, stopping at both ends.
    InputEvent down = OddsEvent(kEventWheel, Point{300, 300});
    down.wheel = -1;
    for (int k = 0; k < 40; ++k) {
        InputEvent e = down;
        EXPECT_EQ(page.OnWheel(e), 1);
    }
    EXPECT_EQ(page.GetScroll(), 1370);
    EXPECT_EQ(page.GetFrame()->place.y, 72 + 362 - 88);
    InputEvent up = down;
    up.wheel = 1;
    page.OnWheel(up);
    EXPECT_EQ(page.GetScroll(), 1354);
    for (int k = 0; k < 100; ++k) {
        InputEvent e = up;
        page.OnWheel(e);
    }
    EXPECT_EQ(page.GetScroll(), 0);
    EXPECT_EQ(page.GetFrame()->place.y, 72);
    page.Hide();
}

TEST_F(OddsPages, PopupSizesPlacesAndNames) {
    Field(18);
    // Brackets 6 and 8 of 18 runners hold two and three runners.
    const Point size = OddsCellPopup::SizeFor(kOddsBracket, 5, 7);
    EXPECT_EQ(size.y, 132);
    OddsPopupText texts[kOddsPopupTexts];
    ASSERT_EQ(OddsCellPopup::TextsFor(kOddsBracket, 5, 7, size.y, texts), 7u);
    std::vector<std::pair<int32_t, int32_t>> at;
    for (const OddsPopupText& t : texts) at.emplace_back(t.x, t.y);
    EXPECT_EQ(at, (std::vector<std::pair<int32_t, int32_t>>{
                      {8, 18}, {40, 8}, {40, 28}, {8, 88}, {40, 68}, {40, 88}, {40, 108}, {0, 0}}));
    auto name = [](uint32_t runner) { return std::string(g_RaceRunners[runner].DisplayName()); };
    const uint32_t secondBracket = 18 - 3;   // brackets 7 and 8 of 18 runners hold three each
    EXPECT_EQ(std::string(texts[1].text), name(10));
    EXPECT_EQ(std::string(texts[4].text), name(secondBracket));
    EXPECT_EQ(std::string(texts[6].text), name(secondBracket + 2));
    // A pair names both of its runners.
    ASSERT_EQ(OddsCellPopup::TextsFor(kOddsQuinella, 0, 6, 64, texts), 4u);
    EXPECT_EQ(std::string(texts[2].text), name(0));
    EXPECT_EQ(std::string(texts[3].text), name(6));
    EXPECT_NE(name(0), name(6));
    // One bracket of three, one of two; a single runner; a pair.
    EXPECT_EQ(OddsCellPopup::SizeFor(kOddsBracket, 7, 7).y, 80);
    EXPECT_EQ(OddsCellPopup::SizeFor(kOddsBracket, 0, 0).y, 64);
    EXPECT_EQ(XY(OddsCellPopup::SizeFor(kOddsPlace, 4, 4)),
              std::make_pair(8 * static_cast<int32_t>(strlen(g_RaceRunners[4].DisplayName())) + 48, 32));
    EXPECT_EQ(OddsCellPopup::SizeFor(kOddsWide, 2, 9).y, 64);
    // Beside the cell, turned left at the right edge and lifted at the bottom.
    EXPECT_EQ(XY(OddsCellPopup::PlaceFor(kOddsWin, Point{246 + 136, 96 + 80}, Point{120, 32})), std::make_pair(414, 192));
    EXPECT_EQ(XY(OddsCellPopup::PlaceFor(kOddsWide, Point{600, 500}, Point{200, 64})), std::make_pair(416, 516));
    EXPECT_EQ(XY(OddsCellPopup::PlaceFor(kOddsQuinella, Point{200, 580}, Point{100, 64})), std::make_pair(232, 536));

    // Eight runners in brackets of one: two numbers and two names.
    Field(8);
    EXPECT_EQ(OddsCellPopup::SizeFor(kOddsBracket, 1, 4).y, 64);
    ASSERT_EQ(OddsCellPopup::TextsFor(kOddsBracket, 1, 4, 64, texts), 4u);
    EXPECT_EQ((std::vector<int32_t>{texts[0].y, texts[1].y, texts[2].y, texts[3].y}),
              (std::vector<int32_t>{8, 40, 8, 40}));
}

TEST_F(OddsPages, PointingFollowsTheCellsAndTheirPopup) {
    Field(18);
    OddsPage page;
    ShowPage(page);
    // Runner 10's win cell: outlined, its popup beside it.
    TickAt(page, OnScreen(page, 250, 100));
    ASSERT_TRUE(page.HasHoveredCell());
    EXPECT_EQ(RectValues(page.GetSheet().GetHighlightBox()), RectValues(Rect{246, 96, 34, 16}));
    EXPECT_TRUE(page.GetPopup().IsShown());
    EXPECT_EQ(XY(page.GetPopup().place), std::make_pair(414, 192));
    // Straight down into runner 11's cell (the rows touch): the popup names runner 11.
    TickAt(page, OnScreen(page, 250, 112));
    EXPECT_EQ(page.GetPopup().first, 10u);
    EXPECT_EQ(XY(page.GetPopup().place), std::make_pair(414, 208));
    // Off the cells, then out of the viewport: no outline, no popup.
    TickAt(page, OnScreen(page, 100, 112));
    EXPECT_FALSE(page.HasHoveredCell());
    EXPECT_FALSE(page.GetPopup().IsShown());
    TickAt(page, OnScreen(page, 250, 100));
    TickAt(page, Point{650, 300});
    EXPECT_TRUE(page.GetSheet().GetHighlightBox().IsEmpty());
    EXPECT_FALSE(page.GetPopup().IsShown());
    // A cell of zero odds is never pointed at.
    g_OddsBoard.SetWinPool(9, 0);
    TickAt(page, OnScreen(page, 250, 100));
    EXPECT_FALSE(page.HasHoveredCell());
    EXPECT_FALSE(page.GetPopup().IsShown());
    page.Hide();
}

TEST_F(OddsPages, ClickOpensTheBettingWindowWithTheBetAndADragDoesNot) {
    Field(12);
    OddsPage page;
    ShowPage(page);
    const Point cell = OnScreen(page, 70, 133);   // runner 3's win cell
    test_support::ScriptedPlayer player(*platform_);
    static int32_t markedType;
    static bool numberMarked;
    static std::string coverReports;
    markedType = -2;
    numberMarked = false;
    player.Then([](plat::null::NullPlatform&, uint64_t) {
        Screen* screen = g_App.FindScreen(g_MainWindowId);
        auto* window = screen ? dynamic_cast<BetTicketWindow*>(screen->top) : nullptr;
        if (!window) return;
        markedType = window->ticket.MarkedType();
        numberMarked = window->ticket.IsMarked(raceday_test::Number(kNormalSheet, 3));
        // The window covers the sheet's lines whole or not at all.
        coverReports.clear();
        for (const layout_check::Report& r : layout_check::CheckScreen(g_MainWindowId))
            if (r.kind == layout_check::Kind::kCover) coverReports += layout_check::Describe(r) + "\n";
    });
    player.Click(Point{136 + 456 + 32, 176 + 206 + 16});   // the window's close button
    // Pointed, pressed and released where it was.
    TickAt(page, cell);
    InputEvent press = Press(page, cell);
    page.OnNotify(press);
    TickAt(page, cell);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(markedType, static_cast<int32_t>(kBetWin));
    EXPECT_TRUE(numberMarked);
    EXPECT_EQ(coverReports, "");
    EXPECT_EQ(page.GetScroll(), 0);
    EXPECT_EQ(page.flags & kWidgetNoTicks, 0);
    g_ModalEndFlag = 0;

    // A press that moves even a pixel and comes back is a drag: no window.
    markedType = -2;
    TickAt(page, cell);
    page.OnNotify(press);
    InputEvent aside = Press(page, Point{cell.x + 1, cell.y});
    page.OnNotify(aside);
    page.OnNotify(press);
    TickAt(page, cell);
    EXPECT_EQ(markedType, -2);
    // Dragging the sheet up 30 rows scrolls it and moves the frame by a fifth.
    page.OnNotify(press);
    InputEvent drag = Press(page, Point{cell.x, cell.y - 30});
    page.OnNotify(drag);
    TickAt(page, drag.pos);
    EXPECT_EQ(page.GetScroll(), 30);
    EXPECT_EQ(page.GetFrame()->place.y, 72 + 6);
    // A zero-odds cell opens nothing either.
    g_OddsBoard.SetWinPool(2, 0);
    const Point zero = OnScreen(page, 70, 133);
    TickAt(page, zero);
    InputEvent pressZero = Press(page, zero);
    page.OnNotify(pressZero);
    TickAt(page, zero);
    EXPECT_EQ(markedType, -2);
    EXPECT_FALSE(page.GetPopup().IsShown());
    page.Hide();
}

TEST_F(OddsPages, PageLooksLikeAnOddsBoard) {
    Field(8);
    OddsPage small;
    ShowPage(small);
    test_support::ExpectPresentedMatchesGolden("odds_8_runners");
    small.Hide();

    Field(18);
    OddsPage page;
    ShowPage(page);
    // A click on the mini-map a frame's height down shows the sheet from row 440.
    InputEvent miniMap = Press(page, Point{574, 72 + 88 + 44});
    page.OnNotify(miniMap);
    TickAt(page, Point{574, 72 + 88 + 44});
    ASSERT_EQ(page.GetScroll(), 440);
    TickAt(page, OnScreen(page, 40, 561));   // the quinella of runners 1 and 7
    ASSERT_TRUE(page.HasHoveredCell());
    EXPECT_EQ(page.GetHoveredCell().kind, static_cast<uint32_t>(kOddsQuinella));
    test_support::ExpectPresentedMatchesGolden("odds_18_runners_quinella");
    page.Hide();
}

}  // namespace
