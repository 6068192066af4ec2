// The record windows of the information menu over the generated world: the course records and
// their caches, the sire-line chart's bars, steps and pages and the viewer's cursor, the hall of
// fame's statue room and the honoured horse's profile, with golden pictures of each screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/entities/hall_of_honour.h"
#include "database/entities/racehorse.h"
#include "database/entities/race_result.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "framework/text_format.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "info/course_records.h"
#include "info/dialogue.h"
#include "info/hall_of_fame_window.h"
#include "info/info_window.h"
#include "info/info_windows.h"
#include "info/sire_line_chart.h"
#include "info/window_dialogue.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

// Pixels are matched by exact 15-bit value, five bits per channel: 0x7C00 is full red and 0x7FFF
// full white. Red marks the rows of records the player holds, and white the text and frames drawn
// by the windows.
constexpr uint16_t kRwRed = 0x7C00, kRwWhite = 0x7FFF;

// Copies r.w * r.h pixels into a buffer sized from the same rectangle, so r must lie in the
// widget's own coordinates and have no negative side: the cast would turn one into a huge size.
std::vector<uint16_t> RwPixels(Widget& w, const Rect& r) {
    std::vector<uint16_t> out(static_cast<size_t>(r.w) * r.h);
    w.ReadPixels(r.x, r.y, r.w, r.h, out.data());
    return out;
}

// One exact match anywhere is enough, so a false result proves the colour absent from the whole
// area; an empty area gives false.
bool RwHolds(const std::vector<uint16_t>& pixels, uint16_t colour) {
    for (uint16_t p : pixels)
        if (p == colour) return true;
    return false;
}

class RecordWindowsTest : public info_test::InfoWindowTest {
public:
    // The base set-up goes first, as the record times and the animation switch build on it. With
    // animation off, a golden picture does not hang on the moment it is taken.
    void SetUp() override {
        InfoWindowTest::SetUp();
        LoadRecordTimes();
        SetAnimationOn(0);
    }
};

// ---- Course records ---------------------------------------------------------------------------------------

TEST(CourseRecordRules, TimesButtonsAndHits) {
    char text[16];
    // Times count tenths of a second: 1453 is 2 * 600 + 253, so two minutes and 25.3 seconds.
    // Seconds are padded to two digits, minutes are not.
    const std::pair<uint32_t, const char*> times[] = {{1453, "2.25.3"}, {600, "1.00.0"}, {59, "0.05.9"}};
    for (auto [t, want] : times) {
        FormatRecordTime(t, text, sizeof text);
        EXPECT_STREQ(text, want) << t;
    }
    // Buttons stand 48 pixels apart from x 428: five in the first row (428 + 4 * 48 = 620) and six
    // in the second, whose last is number 10 at 428 + 5 * 48 = 668. Index 11 therefore has no
    // rectangle.
    EXPECT_EQ(CourseButtonRect(0).x, 428);
    EXPECT_EQ(CourseButtonRect(4).x, 620);
    EXPECT_EQ(CourseButtonRect(5).y, 484);
    EXPECT_EQ(CourseButtonRect(10).x, 668);
    EXPECT_TRUE(CourseButtonRect(11).IsEmpty());
    EXPECT_EQ(FindCourseButton(Point{428, 460}), 0u);
    EXPECT_EQ(FindCourseButton(Point{700, 500}), 10u);
    EXPECT_EQ(FindCourseButton(Point{700, 470}), kNoCourseButton);   // right of the first row's five
    EXPECT_EQ(FindCourseButton(Point{400, 470}), kNoCourseButton);
}

// Each course owns 25 consecutive slots, so course 10 starts at 10 * 25 = 250. The left list takes
// 250 to 265 as its 16 rows and the right list 266 to 274 as its nine; slot 249 belongs to course
// 9 and must not show.
TEST_F(RecordWindowsTest, ACourseFillsItsListsFromItsOwnSlotsAndIsRenderedOnce) {
    ClearRecordTimes();
    // The player's records at the edges of course 10's slots and just outside them.
    for (uint32_t slot : {249u, 250u, 265u, 266u, 274u}) {
        SetRecordHolderName(slot, "テスト");
        SetRecordTimeOffset(slot, 3);
        SetRecordHolderKind(slot, kRecordKindPlayer);
    }
    CourseRecordScreen screen;
    screen.Show();
    RunFor(100);
    ASSERT_NE(screen.left, nullptr);
    ASSERT_NE(screen.right, nullptr);
    const uint32_t afterOpening = screen.left->rowsDrawn;
    EXPECT_EQ(afterOpening, 16u);
    screen.SelectCourse(10);
    RunFor(50);
    // Rows are 24 pixels apart with a 16-pixel text band 3 pixels down, so row 15 is read from y
    // 363. A row counts as the player's as soon as its band holds red.
    auto redRows = [](CourseRecordPanel& list) {
        std::vector<uint32_t> rows;
        for (uint32_t r = 0; r < list.Rows(); ++r)
            if (RwHolds(RwPixels(list, Rect{0, 3 + 24 * static_cast<int32_t>(r), 224, 16}), kRwRed)) rows.push_back(r);
        return rows;
    };
    EXPECT_EQ(redRows(*screen.left), (std::vector<uint32_t>{0, 15}));
    EXPECT_EQ(redRows(*screen.right), (std::vector<uint32_t>{0, 8}));
    const std::vector<uint16_t> course10 = RwPixels(*screen.left, Rect{0, 0, 224, 383});
    // Course 10 was drawn once; going back and forth only copies the caches.
    const uint32_t drawn = screen.left->rowsDrawn;
    // The 16 rows drawn on opening belong to course 0, which is why returning to it below adds
    // nothing to the counter.
    EXPECT_EQ(drawn, afterOpening + 16);
    screen.SelectCourse(0);
    screen.SelectCourse(10);
    RunFor(50);
    EXPECT_EQ(screen.left->rowsDrawn, drawn);
    // The counter alone would not notice a copy from the wrong cache, so the picture is compared
    // as well.
    EXPECT_EQ(RwPixels(*screen.left, Rect{0, 0, 224, 383}), course10);
    screen.Hide();
}

// The slot loop leaves out the table's last entry. The red check then looks at the left list of
// the course shown on opening.
TEST_F(RecordWindowsTest, ANewWorldsRecordScreenHoldsNoRecordOfThePlayer) {
    // A player who has not raced yet holds no record: every slot stands to another's horse.
    for (uint32_t slot = 0; slot + 1 < kRecordTimeEntries; ++slot) EXPECT_EQ(IsRecordHeldByPlayer(slot), 0) << slot;
    // Declared before the screen, so the ground is in place when the screen opens and outlives it.
    const test_support::BusyGround ground;
    CourseRecordScreen screen;
    screen.Show();
    RunFor(300);
    EXPECT_FALSE(RwHolds(RwPixels(*screen.left, Rect{0, 0, 224, 383}), kRwRed));
    ExpectGolden("course_records");
    screen.Hide();
}

// ---- The sire-line chart ----------------------------------------------------------------------------------

TEST(SireLineRules, TheCursorWrapsInItsRowAndColumnAndArrowsSpeedUp) {
    struct Case {
        uint32_t from;
        SireLineStep step;
        uint32_t to;
    };
    // The grid is three rows of five, numbered row * 5 + column. From 4, the end of the first row,
    // Right wraps to 0 rather than going on to 5; from 2, Up wraps to 12 in the same column. Place
    // 6 is inside the grid, so its four steps wrap nowhere.
    const Case cases[] = {
        {4, SireLineStep::Right, 0},  {10, SireLineStep::Left, 14}, {2, SireLineStep::Up, 12},
        {12, SireLineStep::Down, 2},  {6, SireLineStep::Left, 5},   {6, SireLineStep::Right, 7},
        {6, SireLineStep::Up, 1},     {6, SireLineStep::Down, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(StepSireLineCursor(c.from, c.step), c.to) << c.from;
    // The step grows by one row after every two repeats: 1 + repeat / 2 over the five values tried
    // here.
    const uint32_t rows[] = {1, 1, 2, 2, 3};
    for (uint32_t repeat = 0; repeat < 5; ++repeat) EXPECT_EQ(SireLineArrowRows(repeat), rows[repeat]) << repeat;
    EXPECT_EQ(HitTestSireLineGrid(Point{16, 516}), 0u);
    EXPECT_EQ(HitTestSireLineGrid(Point{575, 575}), 14u);
    EXPECT_EQ(HitTestSireLineGrid(Point{10, 520}), kNoSireLine);
    EXPECT_EQ(HitTestSireLineGrid(Point{300, 580}), kNoSireLine);
}

class SireLineChartTest : public RecordWindowsTest {
public:
    // Line 0 holds `rows` rows of names that fit their cells in `columns` columns, each row's
    // names as long as the row is deep (up to 18 bytes), with connectors between the columns.
    static void MakeLine(uint32_t rows, uint32_t columns, uint32_t line = 0) {
        // The whole 64 by 12 area is cleared first, so a smaller table keeps no cells from a
        // larger one made earlier. Callers must stay within that area.
        for (uint32_t r = 0; r < 64; ++r)
            for (uint32_t c = 0; c < 12; ++c) ClearSireTreeCell(line, r, c);
        static const char* const kNames[] = {"アオイ", "ハヤテボシ", "ミナモノカゼ", "ツキカゲノヒカリ", "シロガネノカゼダ"};
        for (uint32_t r = 0; r < rows; ++r) {
            for (uint32_t c = 0; c < columns; ++c) {
                SetSireTreeCellName(line, r, c, kNames[(r + c) % 5]);
                SetSireTreeCellIcon(line, r, c, (r + c) % 4);
                // The last column gets link 0, having nothing to its right. The others cycle
                // through 1 to 5 by row: row 4 gets 5 and row 5 starts again at 1.
                SetSireTreeCellLink(line, r, c, c + 1 < columns ? 1 + (r % 5) : 0);
            }
        }
    }
};

TEST_F(SireLineChartTest, BarsComeFromTwentyEightRowsAndSixColumns) {
    struct Case {
        uint32_t rows, columns;
        bool vertical, horizontal;
    };
    // The first two cases sit on either side of both limits; the third shows that the bars come
    // independently of each other.
    const Case cases[] = {{27, 5, false, false}, {28, 6, true, true}, {40, 3, true, false}};
    for (const Case& c : cases) {
        MakeLine(c.rows, c.columns);
        SireLineViewer viewer;
        viewer.Show();
        SireLineChart& chart = *viewer.chart;
        EXPECT_EQ(chart.verticalBar != nullptr, c.vertical) << c.rows;
        EXPECT_EQ(chart.horizontalBar != nullptr, c.horizontal) << c.columns;
        if (chart.verticalBar) {
            EXPECT_EQ(chart.verticalBar->maximum, c.rows);
            EXPECT_EQ(chart.verticalBar->page, 27u);
        }
        if (chart.horizontalBar) {
            // The column maximum is one more than the columns used, unlike the row maximum. Six
            // columns give 7 against a page of 6, which leaves one step, just as 28 rows against
            // 27 do.
            EXPECT_EQ(chart.horizontalBar->maximum, c.columns + 1);
            EXPECT_EQ(chart.horizontalBar->page, 6u);
        }
        // One row down and one column right at most where there is more to see.
        chart.ScrollDown(1);
        chart.ScrollRight();
        EXPECT_EQ(chart.firstRow, c.rows > 27 ? 1u : 0u) << c.rows;
        EXPECT_EQ(chart.firstColumn, c.columns > 5 ? 1u : 0u) << c.columns;
        chart.ScrollRight();
        EXPECT_EQ(chart.firstColumn, c.columns > 5 ? 1u : 0u) << "past the last column";
        viewer.Hide();
    }
}

TEST_F(SireLineChartTest, HeldArrowsSpeedUpButStopAtTheLastRow) {
    MakeLine(30, 2);
    SireLineViewer viewer;
    viewer.Show();
    SireLineChart& chart = *viewer.chart;
    // With 30 rows and 27 in view the first row can be at most 30 - 27 = 3. The steps asked for
    // are 1, 1, 2, 2, 3, so the third would reach row 4 and is cut to 3.
    const uint32_t firstRows[] = {1, 2, 3, 3, 3};
    for (uint32_t repeat = 0; repeat < 5; ++repeat) {
        chart.ScrollDown(SireLineArrowRows(repeat));
        EXPECT_EQ(chart.firstRow, firstRows[repeat]) << repeat;
        EXPECT_EQ(chart.verticalBar->position, chart.firstRow);
    }
    viewer.Hide();
}

TEST_F(SireLineChartTest, EveryStepLeavesWhatAFullRedrawDraws) {
    MakeLine(34, 9);
    SireLineViewer viewer;
    viewer.Show();
    RunFor(50);
    SireLineChart& chart = *viewer.chart;
    const Rect view{0, 0, kChartViewWidth, kChartViewHeight - 1};
    // Takes the picture the step left, then forces a full redraw and compares. The redraw also
    // gives the next step a fresh start, so a difference is reported at the step that caused it.
    auto expectLikeRedraw = [&](const char* what) {
        const std::vector<uint16_t> stepped = RwPixels(chart, view);
        chart.DrawView();
        EXPECT_EQ(stepped, RwPixels(chart, view)) << what << " at row " << chart.firstRow << ", column "
                                                  << chart.firstColumn;
    };
    chart.ScrollRight();
    expectLikeRedraw("right");
    chart.ScrollRight();
    expectLikeRedraw("right again");
    chart.ScrollLeft();
    expectLikeRedraw("left");
    chart.ScrollDown(3);
    expectLikeRedraw("down");
    chart.ScrollUp(2);
    expectLikeRedraw("up");
    // Without room for the step's pixels the view is drawn whole, to the same picture.
    g_WorkHeap.Release();
    chart.ScrollRight();
    chart.ScrollDown(1);
    expectLikeRedraw("drawn whole");
    // Trace of the position: right, right, left gives column 1, and the last right 2; down 3, up 2
    // gives row 1, and the last down 2. Drawing whole must still move the view.
    EXPECT_EQ(chart.firstColumn, 2u);
    EXPECT_EQ(chart.firstRow, 2u);
    viewer.Hide();
}

TEST_F(SireLineChartTest, ASixthColumnNameShowsFourCharactersAndAShownLineIsCopied) {
    MakeLine(3, 6);
    SetSireTreeCellName(0, 0, 5, "ナガイナガイナマエ");
    SetSireTreeCellName(1, 0, 0, "ベツノケイトウ");
    SireLineViewer viewer;
    viewer.Show();
    RunFor(50);
    SireLineChart& chart = *viewer.chart;
    // Four 12-pixel characters from x 694 (cell 680 + 14): white ends before 742.
    EXPECT_TRUE(RwHolds(RwPixels(chart, Rect{694, 8, 48, 16}), kRwWhite));
    // A fifth character would start at x 742, so the strip from there to the view's right edge at
    // 751 must hold no white.
    EXPECT_FALSE(RwHolds(RwPixels(chart, Rect{742, 8, 9, 16}), kRwWhite));
    const std::vector<uint16_t> first = RwPixels(chart, Rect{0, 0, 751, 452});
    viewer.ChooseLine(1);
    const uint32_t drawn = chart.cellsDrawn;
    viewer.ChooseLine(0);
    EXPECT_EQ(chart.cellsDrawn, drawn) << "line 0's page is copied";
    EXPECT_EQ(RwPixels(chart, Rect{0, 0, 751, 452}), first);
    viewer.Hide();
}

TEST_F(RecordWindowsTest, TheSampleWorldChartsALineWithBothBars) {
    const test_support::BusyGround ground;
    SireLineViewer viewer;
    viewer.Show();
    RunFor(100);
    uint32_t tall = kNoSireLine;
    // The search ends on the first line that fits, which leaves that line chosen in the viewer for
    // the scrolling and the picture below.
    for (uint32_t l = 0; l < kSireLineCharts && tall == kNoSireLine; ++l) {
        viewer.ChooseLine(l);
        if (viewer.chart->RowsUsed(l) >= 28 && viewer.chart->ColumnsUsed(l) >= 6) tall = l;
    }
    ASSERT_NE(tall, kNoSireLine) << "no line of 28 rows and 6 columns";
    ASSERT_NE(viewer.chart->verticalBar, nullptr);
    ASSERT_NE(viewer.chart->horizontalBar, nullptr);
    viewer.chart->ScrollDown(1);
    viewer.chart->ScrollRight();
    RunFor(300);
    ExpectGolden("sire_line_viewer");
    viewer.Hide();
}

// ---- The hall of fame -------------------------------------------------------------------------------------

TEST(HallOfFameRules, StatuePlacesAndTheirFrames) {
    struct Case {
        uint32_t statue;
        int32_t x, y;
    };
    // Places are 64 pixels apart from x 24, in rows of 12, 10 and 8, 30 in all. The lower rows
    // leave a gap in the middle: 16 stands in column 4 (24 + 4 * 64 = 280) and 17 in column 7
    // (472), while 26 stands in column 8 (536).
    const Case cases[] = {{0, 24, 16}, {11, 728, 16}, {12, 24, 80}, {16, 280, 80}, {17, 472, 80},
                          {22, 24, 144}, {26, 536, 144}, {29, 728, 144}};
    for (const Case& c : cases) {
        const Rect p = StatuePlace(c.statue);
        EXPECT_EQ(p.x, c.x) << c.statue;
        EXPECT_EQ(p.y, c.y) << c.statue;
        // An offset of 47 is still inside the place, and its frame reaches at least 7 pixels
        // further out. The two hit tests differ in that margin.
        EXPECT_EQ(FindStatueAt(Point{c.x + 47, c.y + 47}), c.statue);
        EXPECT_EQ(FindStatueFrameAt(Point{c.x - 7, c.y - 7}), c.statue);
    }
    EXPECT_TRUE(StatuePlace(30).IsEmpty());
    EXPECT_EQ(FindStatueAt(Point{20, 16}), kNoStatue);       // in the frame, beside the place
    EXPECT_EQ(FindStatueFrameAt(Point{20, 16}), 0u);
    EXPECT_EQ(FindStatueAt(Point{400, 300}), kNoStatue);
    EXPECT_EQ(SmallStatuePicture(0), 555);
    EXPECT_EQ(LargeStatuePicture(4), 548);
}

class HallOfFameTest : public RecordWindowsTest {
public:
    // The hall is emptied after the world is set up, so the tests see only the records they make
    // with Honour.
    void SetUp() override {
        RecordWindowsTest::SetUp();
        ClearHallOfHonour();
    }
    // Record `index` of a horse of the world, with its totals and `entries` races.
    static void Honour(uint32_t index, uint32_t horse, uint32_t statue, uint32_t entries) {
        ClearHonourRecord(index);
        SnapshotHonouredHorse(index, horse);
        SetHonourSlotUsed(index, 1);
        SetHonourStatue(index, statue);
        SetHonourTitle(index, 3);
        for (uint32_t e = 0; e < entries; ++e) AddHonourRaceEntry(index, e, e % 4, e / 4, 0x4668, 40, e % 3);
        // The totals match how often e % 4 takes each value. Nine entries give 3, 2, 2 and 2,
        // which add up to nine again, so the career count agrees with the races added.
        SetHonourFirsts(index, (entries + 3) / 4);
        SetHonourSeconds(index, (entries + 2) / 4);
        SetHonourThirds(index, (entries + 1) / 4);
        SetHonourUnplaced(index, entries / 4);
    }
};

// Records the profiles the room opens instead of showing them.
class RwProfileSpy : public WindowDialogue {
public:
    // Requests for other windows go on to the real dialogue. A profile request is noted and
    // answered as if the player had left it, so the room carries on without a second window
    // waiting for input.
    int32_t Browse(InfoRequest& r) override {
        if (r.kind != InfoWindow::HallOfFameProfile) return WindowDialogue::Browse(r);
        opened.push_back(r.id);
        EXPECT_EQ(r.flags, kProfileCloseButton);
        return kInfoLeft;
    }
    std::vector<uint32_t> opened;
};

TEST_F(HallOfFameTest, TotalsAreCappedAndAnEmptyJockeyShowsDashes) {
    Honour(0, 5, 0, 4);
    SetHonourFirsts(0, 150);
    SetHonourSeconds(0, 100);
    SetHonourThirds(0, 7);
    SetHonourUnplaced(0, 99);
    char text[64];
    FormatHonourStartsAndWins(0, text, sizeof text);
    // The starts add up to 150 + 100 + 7 + 99 = 356, and both that sum and the 150 wins are shown
    // as 99.
    EXPECT_STREQ(text, "99戦99勝");
    FormatHonourPlacings(0, text, sizeof text);
    EXPECT_STREQ(text, "99 － 99 －  7 － 99");
    // Counts from a save are kept to the entries a record can hold.
    EXPECT_EQ(CountHonourCareerEntries(0), 312u);
    FormatHonourJockey(0, text, sizeof text);
    // Whether record 0 has a jockey depends on the world's horse, so the dashes are checked for
    // certain on the cleared record 1 below.
    if (GetHonourJockeyName(0)[0] == '\0') { EXPECT_STREQ(text, "－－－－－－－－"); }
    ClearHonourRecord(1);
    SetHonourSlotUsed(1, 1);
    FormatHonourJockey(1, text, sizeof text);
    EXPECT_STREQ(text, "－－－－－－－－");
}

TEST_F(HallOfFameTest, TheCareerListScrollsFromEightEntries) {
    Honour(0, 5, 0, 7);
    Honour(1, 6, 1, 8);
    HallOfFameCareerList list;
    list.Create(g_MainWindowId, 244, 0x8080, 72, 316, 632, 240, 0);
    list.SetEntries(0, CountHonourCareerEntries(0));
    EXPECT_FALSE(list.HasBar());
    list.SetEntries(1, CountHonourCareerEntries(1));
    ASSERT_TRUE(list.HasBar());
    EXPECT_EQ(list.bar.maximum, 8u);
    InputEvent page;
    page.type = kEventLeftButton;
    page.code = kScrollPageDown;
    list.OnNotify(page);
    // Seven entries fit, so with eight a whole page down can move the list by one only.
    EXPECT_EQ(list.first, 1u);
    EXPECT_EQ(list.bar.position, 1u);
    // The same list goes back to a short record, and the bar made for the longer one must go.
    list.SetEntries(0, 7);
    EXPECT_FALSE(list.HasBar());
    list.Release();
}

TEST_F(HallOfFameTest, PointingFramesEveryPlaceButOnlyAStatueOpensItsProfile) {
    Honour(0, 5, 0, 9);
    Honour(2, 6, 3, 3);
    // The spy is in force while this object lives. It is declared after the spy and before the
    // room, so the room goes first and the spy last.
    RwProfileSpy spy;
    ScopedDialogue scoped(spy);
    HallOfFameWindow room;
    room.Show();
    RunFor(200);
    ASSERT_NE(room.content, nullptr);
    // The empty place 1 is framed, with no statue, name or epithet.
    MoveTo(100, 40);
    RunFor(100);
    EXPECT_EQ(room.content->hovered, 1u);
    EXPECT_TRUE(RwHolds(RwPixels(*room.content, StatuePlace(1)), kRwWhite));
    EXPECT_FALSE(RwHolds(RwPixels(*room.content, Rect{232, 460, 345, 60}), kRwWhite));
    ClickAt(100, 40);
    RunFor(200);
    EXPECT_TRUE(spy.opened.empty());
    MoveTo(160, 40);
    RunFor(100);
    // The place follows the record's index, not its statue value: record 2 has statue 3 but stands
    // in place 2, which spans x 152 to 199. The same index is what the profile request carries.
    EXPECT_EQ(room.content->hovered, 2u);
    EXPECT_TRUE(RwHolds(RwPixels(*room.content, Rect{232, 460, 345, 60}), kRwWhite));
    ExpectGolden("hall_of_fame_room");
    ClickAt(160, 40);
    RunFor(200);
    EXPECT_EQ(spy.opened, (std::vector<uint32_t>{2}));
    room.Hide();
}

TEST_F(HallOfFameTest, TheProfileEndsByItsButtons) {
    Honour(0, 5, 0, 9);
    struct Case {
        uint32_t flags;
        Point click;
        bool right;
        int32_t result;
    };
    const Case cases[] = {
        {kProfileCloseButton | kProfileChooseButton, {670, 560}, false, kProfileChosen},
        {kProfileCloseButton, {400, 300}, true, kInfoLeft},
        {kProfileCloseButton, {746, 560}, false, -1},
    };
    for (const Case& c : cases) {
        // The click is arranged before the call, because the profile runs until it ends and only
        // then returns its result.
        ClickAt(c.click.x, c.click.y, 600, 60, c.right);
        EXPECT_EQ(RunHallOfFameProfile(0, c.flags), c.result) << c.flags;
    }
}

TEST_F(HallOfFameTest, TheProfileShowsTheHorse) {
    // Takes the first horse from 5 on whose earnings reach kManPerOku. The bound of 2000 ends the
    // search even if none does, and horse 2000 is then used.
    uint32_t earner = 5;
    while (earner < 2000 && GetHorseTotalEarnings(earner) < kManPerOku) ++earner;
    Honour(0, earner, 0, 9);
    // Over the room whose statue opens it.
    HallOfFameWindow room;
    room.Show();
    RunFor(200);
    HallOfFameProfile profile;
    // Built directly rather than through RunHallOfFameProfile, so the test keeps control and can
    // look at the open window. Nine entries are enough to give the career list its bar.
    profile.Build(0, kProfileCloseButton);
    RunFor(300);
    ASSERT_NE(profile.careerList, nullptr);
    EXPECT_TRUE(profile.careerList->HasBar());
    ExpectGolden("hall_of_fame_profile");
    profile.Hide();
    room.Hide();
}

}  // namespace
