// The racing newspaper: its race texts, the sheet's columns and verdicts written down by a
// recording sheet, the window's viewport, thumbnail, marker and past-race cells, a scripted visit
// and golden pictures of the sheet and the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ability.h"
#include "framework/app.h"
#include "framework/input_event.h"
#include "framework/modal_flags.h"
#include "gamekit/text_box.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "race/odds_board.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/runner_source.h"
#include "raceday/newspaper_articles.h"
#include "raceday/newspaper_forecasts.h"
#include "raceday/newspaper_page.h"
#include "raceday/newspaper_texts.h"
#include "raceday/race_newspaper_window.h"
#include "raceday/race_weekend.h"
#include "tests/race/sample_week.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"

namespace {

// ---- Race texts ----------------------------------------------------------------------------------------

using NewspaperTexts = raceday_test::RaceDayWorld;

TEST_F(NewspaperTexts, RacesOwnersAndRatingPlaces) {
    const std::pair<uint32_t, std::string> abbreviations[] = {
        {134, "ＱＥⅡ"}, {2283, "全２優"}, {690, "天(春)"}, {1695, "1000下"}, {1720, " 500下"}, {1691, " 新馬 "},
    };
    for (const auto& [race, text] : abbreviations) EXPECT_EQ(GetRaceAbbreviation(race), text) << race;
    EXPECT_EQ(GetRaceClass(1695), 3u);
    const std::pair<uint32_t, std::string> labels[] = {{1732, "（オープン）"}, {1108, "（ＧⅠ）"}, {1720, ""}, {1695, ""}};
    for (const auto& [race, text] : labels) EXPECT_EQ(GetRaceClassLabel(race), text) << race;

    // Six bytes of the alias, cut before a double-byte character that would lose its second byte.
    SetOwnerAlias(1, "ABCDEFGH");
    EXPECT_STREQ(GetOwnerShortName(1), "ABCDEF");
    SetOwnerAlias(2, "AＢＣＤ");
    EXPECT_STREQ(GetOwnerShortName(2), "AＢＣ");
    SetOwnerAlias(3, "");
    EXPECT_EQ(std::string(GetOwnerShortName(3)), std::string(GetOwnerFamilyName(3)).substr(0, 6));
    SetOwnerAlias(kOwnerPlayer, "XYZ");
    EXPECT_EQ(std::string(GetOwnerShortName(kOwnerPlayer)), std::string(GetOwnerFamilyName(kOwnerPlayer)).substr(0, 6));

    // Equal ratings keep runner order.
    g_RunnerCount = 4;
    const uint16_t ratings[] = {500, 600, 600, 400};
    for (uint32_t i = 0; i < 4; ++i) g_RaceRatings[i] = ratings[i];
    const uint32_t places[] = {2, 0, 1, 3};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(GetRatingPlace(i), places[i]) << i;

    EXPECT_STREQ(GetPastRaceCoursePrefix(12), "米国  ");
    EXPECT_STREQ(GetPastRaceCoursePrefix(30), "欧州  ");
    EXPECT_STREQ(GetPastRaceCoursePrefix(3), "");
}

// ---- The sheet -----------------------------------------------------------------------------------------

struct SheetText {
    int32_t x, y;
    int font;
    std::string text;
};
struct SheetLine {
    int32_t x1, y1, x2, y2;
    bool operator==(const SheetLine&) const = default;
};

// The sheet with its texts, lines and boxes written down instead of drawn.
class RecordingSheet : public NewspaperPage {
public:
    std::vector<SheetText> texts;
    std::vector<SheetLine> lines;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int>> boxes;

    std::vector<SheetText> TextsAt(int32_t y) const {
        std::vector<SheetText> out;
        for (const SheetText& t : texts)
            if (t.y == y) out.push_back(t);
        return out;
    }
    bool HasLine(const SheetLine& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }

protected:
    void PutText(int32_t x, int32_t y, const char* text) override { texts.push_back({x, y, font_, text}); }
    void PutLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t) override { lines.push_back({x1, y1, x2, y2}); }
    void PutBox(int32_t x, int32_t y, int32_t w, int32_t h, int kind, uint16_t) override { boxes.emplace_back(x, y, w, h, kind); }
    void UseFont(int font) override { font_ = font; }
    void PutPicture(int32_t picture, int32_t x, int32_t y) override { pictures.push_back({x, y, picture}); }

public:
    std::vector<SheetLine> pictures;   // x, y, picture

private:
    int font_ = -1;
};

std::string TrimSpaces(const std::string& s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

class Newspaper : public raceday_test::RaceDayWorld {
protected:
    static constexpr uint32_t kGradedRace = 1108;   // race 9 of slot 0 in the busy week, 18 runners
    static constexpr uint32_t kPlainRace = 1707;

    void SetUp() override {
        RaceDayWorld::SetUp();
        SetAutoAdvanceWeeks(0);
        UseBusyWeek();
        ClearStoredResults();
    }
    // Race 9 of the main meeting (a grade one of 18 runners), cut to the first n runners and taken
    // for the race given.
    void SelectField(uint32_t n, uint32_t race, uint32_t number = 9) {
        RaceDaySelection& s = g_RaceDaySelection;
        s.SetVenueSlot(0);
        s.SetRaceNumber(number);
        s.SetMark(0, number, 1);
        s.SetMainSlot(0);
        s.SetCourse(GetSlotRacecourse(0, s.period, s.week, s.day, number));
        SetUpRaceDayRace(1);
        ASSERT_GE(g_RunnerCount, n);
        g_RunnerCount = n;
        g_RaceId = static_cast<uint16_t>(race);
        AssignBrackets();
        for (uint32_t i = 0; i < n; ++i) SetHorseLastRace(Horse(i), kRaceCodeNone);
    }
    // The page of a race whose newspaper is not made yet, shown as the newspaper tab shows it.
    static void ShowNewspaper(RaceNewspaperWindow& win) {
        g_RaceDaySelection.SetNewspaperMade(0);
        win.SetPageIndex(2);
        win.SetFirstShow(0);
        win.Show();
    }
    static uint32_t Horse(uint32_t runner) { return g_MainRunnerSource.GetHorseId(runner); }
    // A past race of this season: the runners given finish in that order, the first at `time`.
    static uint16_t PastRace(uint32_t period, uint32_t number, const std::vector<uint32_t>& horses, uint16_t previous,
                             uint32_t age) {
        const uint16_t code = MakeRaceCode(period, 1, 0, 0, number, age);
        SetResultFieldSize(code, 0, 16);
        for (uint32_t p = 0; p < horses.size(); ++p) {
            SetResultRunner(code, p, 0, horses[p]);
            SetResultPrevRace(code, p, 0, previous);
            SetResultPopularity(code, p, 0, p);
            SetResultBodyWeight(code, p, 0, 470 + 2 * p);
            SetResultWeightCarried(code, p, 0, 55);
            SetResultTimeOffset(code, p, 0, 5 * p);
        }
        return code;
    }
};

TEST_F(Newspaper, SheetNumbersCellsAndVerdicts) {
    SelectField(12, kGradedRace);
    // Runner 0 ran once: the lower cell shows it, the upper one is crossed out.
    const uint32_t h = Horse(0);
    const uint16_t code = PastRace(1, 3, {Horse(5), h}, kRaceCodeNone, GetHorseAge(h));
    SetHorseLastRace(h, code);
    ASSERT_EQ(GetHorseLastRace(h), code);

    RecordingSheet sheet;
    sheet.DrawHeader();
    std::vector<int32_t> xs;
    std::string brackets;
    for (const SheetText& t : sheet.TextsAt(104)) {
        xs.push_back(t.x);
        brackets += t.text;
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{40, 120, 200, 280, 340, 380, 420, 460}));
    EXPECT_EQ(brackets, "８７６５４３２１");
    std::vector<SheetText> numbers;
    for (const SheetText& t : sheet.TextsAt(120))
        if (t.x < 488) numbers.push_back(t);
    ASSERT_EQ(numbers.size(), 12u);
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(numbers[i].x, 460 - 40 * static_cast<int32_t>(i)) << i;
    // No forecasts yet: every mark reads "－".
    for (const SheetText& t : sheet.TextsAt(10))
        if (t.x < 488) { EXPECT_EQ(t.text, "－"); }

    sheet.DrawRunnerDetails();
    const int32_t left = 448;   // runner 0's column
    EXPECT_TRUE(sheet.HasLine({left, 488, left + 40, 584}));
    EXPECT_FALSE(sheet.HasLine({left, 584, left + 40, 680}));
    EXPECT_TRUE(sheet.HasCell(11, 1));
    EXPECT_FALSE(sheet.HasCell(11, 0));
    EXPECT_EQ(sheet.GetCell(0, 0).code, code);
    bool placed = false;
    for (const SheetText& t : sheet.TextsAt(584 + 34)) placed |= t.x == left + 2 && t.text == " 2着";
    EXPECT_TRUE(placed);
    // A second place in a graded race colours the cell.
    EXPECT_NE(std::find(sheet.boxes.begin(), sheet.boxes.end(), std::make_tuple(left, 584, 40, 96, 0)), sheet.boxes.end());
}

TEST_F(Newspaper, ShortVerdictsFollowRatingsAndMarks) {
    SelectField(12, kGradedRace);
    for (uint32_t i = 0; i < 12; ++i) g_RaceRatings[i] = static_cast<uint16_t>(1000 - 10 * i);
    RecordingSheet sheet;
    // Runner 0 first in rows 0-3 and second in row 4; runner 1 second and runner 2 third in rows
    // 0-2; runners 3-10 each once at the fourth or fifth place of rows 0-3.
    for (uint32_t row = 0; row < 4; ++row) sheet.forecast.bytes[row * 6] = 0;
    sheet.forecast.bytes[4 * 6 + 1] = 0;
    for (uint32_t row = 0; row < 3; ++row) {
        sheet.forecast.bytes[row * 6 + 1] = 1;
        sheet.forecast.bytes[row * 6 + 2] = 2;
    }
    for (uint32_t k = 0; k < 8; ++k) sheet.forecast.bytes[(k / 2) * 6 + 3 + k % 2] = static_cast<uint8_t>(3 + k);
    auto verdicts = [&] {
        sheet.texts.clear();
        sheet.DrawShortComments();
        std::vector<std::string> out(12);
        for (const SheetText& t : sheet.TextsAt(682)) out[(480 - 30 - t.x) / 40] = TrimSpaces(t.text);
        return out;
    };
    const std::vector<std::string> v = verdicts();
    EXPECT_EQ(v[0], "独壇場");
    EXPECT_EQ(v[1], "一矢報");
    EXPECT_EQ(v[2], "来るか");
    EXPECT_EQ(v[3], "連下");
    EXPECT_EQ(v[10], "ここは");
    EXPECT_EQ(v[11], "無理だ");
    sheet.forecast.bytes[4 * 6 + 1] = kNoPick;
    EXPECT_EQ(verdicts()[0], "中心");
}

// ---- The window ------------------------------------------------------------------------------------------

TEST_F(Newspaper, ViewportThumbnailAndMarkerByField) {
    struct Case {
        uint32_t n;
        bool graded;
        Rect viewport, thumbnail;
        Point markerSize, marker;
    } const cases[] = {
        {7, false, {100, 80, 400, 435}, {600, 72, 80, 141}, {80, 87}, {600, 72}},
        {11, false, {20, 80, 560, 435}, {600, 72, 112, 141}, {112, 87}, {600, 72}},
        {12, true, {20, 80, 560, 435}, {600, 72, 138, 159}, {112, 87}, {608, 72}},
        {18, false, {20, 80, 560, 435}, {600, 72, 168, 141}, {112, 87}, {656, 72}},
    };
    for (const Case& c : cases) {
        SelectField(c.n, c.graded ? kGradedRace : kPlainRace);
        g_RaceDaySelection.SetNewspaperMade(0);
        RaceNewspaperWindow win;
        win.Prepare();
        const Rect& v = win.GetViewport();
        const Rect& t = win.GetThumbnail();
        EXPECT_EQ((std::vector<int32_t>{v.x, v.y, v.w, v.h}),
                  (std::vector<int32_t>{c.viewport.x, c.viewport.y, c.viewport.w, c.viewport.h})) << c.n;
        EXPECT_EQ((std::vector<int32_t>{t.x, t.y, t.w, t.h}),
                  (std::vector<int32_t>{c.thumbnail.x, c.thumbnail.y, c.thumbnail.w, c.thumbnail.h})) << c.n;
        EXPECT_EQ(win.GetMarkerSize().x, c.markerSize.x) << c.n;
        EXPECT_EQ(win.GetMarkerSize().y, c.markerSize.y) << c.n;
        EXPECT_EQ(win.GetMarker()->place.x, c.marker.x) << c.n;
        EXPECT_EQ(win.GetMarker()->place.y, c.marker.y) << c.n;
        if (c.n == 7) {
            // Too narrow to scroll sideways: every horizontal step would cross an edge.
            const Point before = win.GetScroll();
            win.DragPage(Point{200, 200});
            win.DragPage(Point{190, 200});
            EXPECT_EQ(win.GetScroll().x, before.x);
            EXPECT_EQ(win.GetScroll().x + v.x, 0);
        }
        if (c.n == 18) {
            // A click on the thumbnail beside the marker centres it there, clamped to the corner.
            win.DragViewMarker(Point{620, 100});
            EXPECT_EQ(win.GetMarker()->place.x, 600);
            EXPECT_EQ(win.GetMarker()->place.y, 72);
            EXPECT_EQ(win.GetScroll().x + v.x, 0);
            EXPECT_EQ(win.GetScroll().y + v.y, 0);
        }
    }
}

TEST_F(Newspaper, PastCellsFrameAndOpenTheirRace) {
    SelectField(18, kGradedRace);
    const uint32_t h = Horse(15);
    // Runner 15's last race: with runners 3 and 7 of today and a horse not running today.
    uint32_t stranger = 0;
    for (uint32_t id = 0; id < kRacehorseOverseasFirst && stranger == 0; ++id) {
        bool today = false;
        for (uint32_t i = 0; i < 18; ++i) today |= Horse(i) == id;
        if (!today && GetHorseAge(id) >= 3) stranger = id;
    }
    const uint16_t last = PastRace(2, 4, {Horse(3), stranger, h, Horse(7)}, kRaceCodeNone, GetHorseAge(h));
    SetHorseLastRace(h, last);
    g_RaceDaySelection.SetNewspaperMade(0);
    RaceNewspaperWindow win;
    win.Prepare();
    // Sheet x = window x - 20, sheet y = window y + 300.
    win.ScrollTo(20, -300);
    EXPECT_EQ(win.HitTestCell(Point{120, 300}), 1);   // sheet (100, 600): column 2, lower row
    win.UpdateHighlight(1);
    EXPECT_TRUE(win.GetHighlighted().Is(2, 1));
    EXPECT_EQ(win.HitTestCell(Point{120, 300}), 2);
    EXPECT_EQ(win.HitTestCell(Point{27, 300}), 0);    // sheet x 7
    EXPECT_EQ(win.HitTestCell(Point{120, 187}), 0);   // sheet y 487
    EXPECT_EQ(win.HitTestCell(Point{160, 300}), 0);   // column 3: runner 14 has no past race

    static uint32_t shownHorse, shownRows;
    static int32_t shownHeight;
    win.popupRunner = [](PastRaceResultPopup& popup) {
        shownRows = popup.rows;
        shownHeight = popup.sharedGeom.h;
    };
    win.OpenPastRaceResult(Point{120, 300});
    EXPECT_EQ(shownRows, 3u);   // the stranger is left out
    EXPECT_EQ(shownHeight, 152);
    EXPECT_TRUE(win.GetHighlighted().IsNone());
    (void)shownHorse;

    // Heights: one row or none 120, else 16 a row and 104.
    EXPECT_EQ(PastRaceResultPopup::HeightFor(1), 120);
    EXPECT_EQ(PastRaceResultPopup::HeightFor(0), 120);
    EXPECT_EQ(PastRaceResultPopup::HeightFor(5), 184);
    EXPECT_EQ(PastRaceResultPopup::CountRows(stranger, NewspaperCell{last, 0}, nullptr), 4u);   // now the clicked one
}

// ---- A visit ------------------------------------------------------------------------------------------

InputEvent EventAt(int32_t type, Point pos) {
    InputEvent e;
    e.type = type;
    e.pos = pos;
    return e;
}

TEST_F(Newspaper, ScriptedVisit) {
    SelectField(8, kPlainRace, 8);
    const uint32_t h = Horse(2);
    const uint16_t before = PastRace(0, 2, {h, Horse(4)}, kRaceCodeNone, GetHorseAge(h));
    const uint16_t last = PastRace(2, 5, {Horse(6), Horse(1), h}, before, GetHorseAge(h));
    SetHorseLastRace(h, last);
    RaceNewspaperWindow win;
    ShowNewspaper(win);
    EXPECT_EQ(win.GetCompositions(), 1u);
    const Rect v = win.GetViewport();
    EXPECT_EQ((std::vector<int32_t>{v.x, v.w}), (std::vector<int32_t>{80, 440}));
    EXPECT_EQ(win.GetScroll().y + v.y, 0);   // the sheet from its top
    test_support::ExpectPresentedMatchesGolden("newspaper_8_runners_paper_column");

    // Dragging the sheet up by 50 pixels; the release after a drag opens nothing.
    InputEvent press = EventAt(kEventLeftButton, Point{300, 300});
    win.OnNotify(press);
    InputEvent drag = EventAt(kEventLeftButton, Point{300, 250});
    win.OnNotify(drag);
    EXPECT_EQ(win.GetScroll().y + v.y, 50);
    EXPECT_EQ(win.IsDragged(), 1);
    InputEvent release = EventAt(kEventTick, Point{300, 250});
    win.OnTick(release);
    EXPECT_EQ(win.IsDragged(), 0);

    // A click low on the thumbnail: the marker goes as far down as it can, the sheet follows.
    InputEvent jump = EventAt(kEventLeftButton, Point{640, 200});
    win.OnNotify(jump);
    EXPECT_EQ(win.GetMarker()->place.y, 72 + 141 - 87);
    EXPECT_EQ(win.GetScroll().y + v.y, (win.GetMarker()->place.y - 72) * 5);

    // Runner 2's cells in view (sheet = window - (80, -260)); the pointer over its last race frames it.
    win.ScrollTo(80, -260);
    test_support::ExpectPresentedMatchesGolden("newspaper_8_runners_cells");
    const Point cell{308, 370};
    InputEvent hover = EventAt(kEventTick, cell);
    win.OnTick(hover);
    EXPECT_TRUE(win.GetHighlighted().Is(5, 1));

    // A click on it opens the race's result; the player looks and closes it.
    const uint32_t rows = PastRaceResultPopup::CountRows(h, NewspaperCell{last, 0}, nullptr);
    EXPECT_EQ(rows, 3u);
    const int32_t ph = PastRaceResultPopup::HeightFor(rows);
    const Point close{cell.x - 196 + 334 + 24, cell.y - ph / 2 + ph - 23 + 8};
    test_support::ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("newspaper_past_race");
    });
    player.Click(close);
    InputEvent click = EventAt(kEventLeftButton, cell);
    win.OnNotify(click);
    InputEvent up = EventAt(kEventTick, cell);
    win.OnTick(up);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_TRUE(win.GetHighlighted().IsNone());
    g_ModalEndFlag = 0;

    // Shown again for the same race: the sheet is not composed anew.
    win.Hide();
    win.Show();
    EXPECT_EQ(win.GetCompositions(), 1u);
    EXPECT_NE(win.GetMarker(), nullptr);
    win.Hide();
    EXPECT_EQ(win.GetMarker(), nullptr);
}

TEST_F(Newspaper, GradedSheetLooksLikeARacingPaper) {
    SelectField(12, kGradedRace);
    // A few runners with a past race or two.
    for (uint32_t i : {0u, 2u, 3u, 7u}) {
        const uint32_t h = Horse(i);
        const uint16_t before = PastRace(0, 2 + i, {Horse((i + 1) % 12), h}, kRaceCodeNone, GetHorseAge(h));
        const uint16_t last = PastRace(2, 3 + i, {h, Horse((i + 5) % 12)}, i == 3 ? kRaceCodeNone : before, GetHorseAge(h));
        SetHorseLastRace(h, last);
    }
    RaceNewspaperWindow win;
    ShowNewspaper(win);
    test_support::ExpectPresentedMatchesGolden("newspaper_graded_12_runners");
    // The lower area: the quinella table from the left edge, the guest's box, the row article and
    // the advertisement along the bottom; the odds and column articles down the right.
    const std::vector<int32_t> layout(win.GetPage().lowerLayout, win.GetPage().lowerLayout + kLowerLayoutValues);
    const int32_t rightEdge = 20 - (12 * 40 + 210 - 560);
    win.ScrollTo(rightEdge, 80);
    test_support::ExpectPresentedMatchesGolden("newspaper_graded_12_runners_upper_right");
    win.ScrollTo(20, 80 - (792 - 435));
    test_support::ExpectPresentedMatchesGolden("newspaper_graded_12_runners_lower_left");
    win.ScrollTo(rightEdge, 80 - (792 - 435));
    test_support::ExpectPresentedMatchesGolden("newspaper_graded_12_runners_lower_right");
    // Shown again within the race day: the layout stays.
    win.Hide();
    win.Show();
    EXPECT_EQ(std::vector<int32_t>(win.GetPage().lowerLayout, win.GetPage().lowerLayout + kLowerLayoutValues), layout);
    win.Hide();
}

// ---- Forecasts and headline --------------------------------------------------------------------------

TEST(NewspaperForecastCounts, ByFieldSize) {
    const uint32_t cases[][3] = {{5, 3, 2}, {6, 3, 2}, {7, 4, 2}, {8, 4, 3}, {11, 5, 3}, {12, 6, 4}, {18, 6, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetForecastPickCount(c[0]), c[1]) << c[0];
        EXPECT_EQ(GetPairPickCount(c[0]), c[2]) << c[0];
    }
}

std::vector<uint32_t> ForecastRow(const ForecastRecord& r, uint32_t row) {
    std::vector<uint32_t> out;
    for (uint32_t p = 0; p < kForecastPositions && r.RunnerAt(row, p) != kNoPick; ++p) out.push_back(r.RunnerAt(row, p));
    return out;
}

TEST_F(Newspaper, ForecastRowsFromRaceDayFigures) {
    SelectField(8, kGradedRace);
    const uint16_t ratings[] = {500, 620, 580, 450, 580, 300, 610, 400};
    const uint8_t speeds[] = {70, 60, 65, 80, 66, 50, 72, 55};
    const int32_t rating55[] = {80, 90, 70, 100, 85, 60, 95, 75};
    const int32_t conditions[] = {90, 95, 100, 85, 80, 70, 90, 88};
    const int32_t maturities[] = {80, 90, 100, 70, 95, 60, 85, 75};
    for (uint32_t i = 0; i < 8; ++i) {
        g_RaceRatings[i] = ratings[i];
        g_RaceDaySpeeds[i] = speeds[i];
        g_RaceRunners[i].SetRating55(rating55[i]);
        g_RaceRunners[i].SetCondition(conditions[i]);
        g_RaceRunners[i].SetMaturity(maturities[i]);
    }
    // Row-4 keys (range and distance codes of the horse, and aptitudes 4 and 5 of 0-3 each): runners
    // 2, 4 and 6 take runner 1's codes, so the aptitudes alone order them: runners 1 and 2 equal, 6
    // above them and 4 below.
    const uint32_t ability1 = GetHorseAbilityId(Horse(1));
    for (uint32_t i : {2u, 4u, 6u}) {
        const uint32_t ability = GetHorseAbilityId(Horse(i));
        SetAbilityRangeCode(ability, GetAbilityRangeCode(ability1));
        SetAbilityDistanceCode(ability, GetAbilityDistanceCode(ability1));
    }
    auto give = [](uint32_t i, int32_t sum) {
        g_RaceRunners[i].SetAptitude4(sum / 2);
        g_RaceRunners[i].SetAptitude5(sum - sum / 2);
    };
    give(1, 3);
    give(2, 3);
    give(6, 6);
    give(4, 0);
    ForecastRecord r;
    r.Clear();
    ComputeForecasts(r);
    EXPECT_EQ(ForecastRow(r, 0), (std::vector<uint32_t>{1, 6, 2, 4}));
    EXPECT_EQ(ForecastRow(r, 1), (std::vector<uint32_t>{3, 6, 1, 0}));
    EXPECT_EQ(ForecastRow(r, 2), (std::vector<uint32_t>{2, 6, 4}));
    EXPECT_EQ(ForecastRow(r, 3).size(), 4u);
    EXPECT_EQ(ForecastRow(r, 4), (std::vector<uint32_t>{6, 1, 2, 4}));
    // A graded race: six different pairs of the field, the smaller runner first.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t i = 0; i < kPairPicks; ++i) {
        uint32_t a = 0, b = 0;
        r.GetPairPick(i, &a, &b);
        EXPECT_LT(a, b);
        EXPECT_LT(b, 8u);
        EXPECT_EQ(std::count(pairs.begin(), pairs.end(), std::make_pair(a, b)), 0);
        pairs.emplace_back(a, b);
    }

    // A graded field short of five runners pairs only the runners there are; a plain race none.
    g_RunnerCount = 3;
    r.Clear();
    ComputeForecasts(r);
    EXPECT_EQ(ForecastRow(r, 0).size(), 3u);
    EXPECT_EQ(ForecastRow(r, 2).size(), 2u);
    uint32_t a = 0, b = 0;
    r.GetPairPick(2, &a, &b);
    EXPECT_LT(b, 3u);
    r.GetPairPick(3, &a, &b);
    EXPECT_EQ(a, kNoPick);
    g_RunnerCount = 8;
    g_RaceId = kPlainRace;
    r.Clear();
    ComputeForecasts(r);
    r.GetPairPick(0, &a, &b);
    EXPECT_EQ(a, kNoPick);
}

TEST_F(Newspaper, HeadlinesFromTheRows) {
    SelectField(8, kPlainRace);
    // Handicap race of the programme for the weighty lone pick.
    uint32_t handicap = 0;
    for (uint32_t race = 0; race < 2467 && handicap == 0; ++race)
        if (GetRaceWeightRule(race) == 2) handicap = race;
    ASSERT_NE(handicap, 0u);
    auto rows = [](std::initializer_list<std::vector<uint8_t>> list) {
        ForecastRecord r;
        r.Clear();
        uint32_t row = 0;
        for (const auto& picks : list) {
            for (uint32_t p = 0; p < picks.size(); ++p) r.bytes[row * kForecastPositions + p] = picks[p];
            ++row;
        }
        return r;
    };
    auto places = [](std::vector<uint16_t> order) {
        for (uint32_t i = 0; i < 8; ++i) {
            g_PopularityOrder[i] = static_cast<uint8_t>(i);
            g_RaceRatings[i] = static_cast<uint16_t>(1000 - 10 * (i < order.size() ? order[i] : i));
        }
    };
    auto styles = [](std::vector<uint8_t> list) {
        for (uint32_t i = 0; i < 8; ++i) g_UsualStyles[i] = list[i];
    };
    places({});
    styles({0, 1, 2, 3, 0, 1, 2, 3});
    EXPECT_EQ(ComputeHeadline(rows({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {1, 0, 2, 3}})), 1);

    places({1, 0, 2});
    styles({1, 2, 1, 3, 2, 3, 0, 2});
    EXPECT_EQ(ComputeHeadline(rows({{0, 2, 1, 3}, {0, 2, 4, 1}, {0, 1, 2, 5}, {2, 0, 3, 1}, {1, 2, 0, 4}})), 10);

    styles({1, 1, 2, 3, 0, 2, 3, 2});
    g_RaceId = static_cast<uint16_t>(handicap);
    g_RaceRunners[5].SetSex(0);
    g_CarriedWeights[5] = 53;
    const ForecastRecord lone = rows({{0, 1, 2, 3}, {0, 2, 1, 4}, {0, 1, 3, 2}, {5, 1, 2, 6}, {1, 2, 0, 5}});
    EXPECT_EQ(ComputeHeadline(lone), 6);
    g_CarriedWeights[5] = 51;   // light for a colt: the field's marks decide
    EXPECT_EQ(ComputeHeadline(lone), 8);   // seven runners marked
    EXPECT_STREQ(GetHeadlineText(1), "順当");
    EXPECT_STREQ(GetHeadlineText(0), "中心不動");
    EXPECT_STREQ(GetHeadlineText(31), "");
}

TEST_F(Newspaper, PaperColumnPicksAndHeadline) {
    SelectField(8, kPlainRace, 8);   // brackets 1-8 are the runner numbers
    RecordingSheet sheet;
    const uint8_t row4[] = {6, 1, 2, 4};
    for (uint32_t p = 0; p < 4; ++p) sheet.forecast.bytes[4 * kForecastPositions + p] = row4[p];
    sheet.headline = 1;
    sheet.DrawPaperColumn();
    const int32_t d = 8 * 40 + 8 + 40;
    std::vector<std::tuple<int32_t, int32_t, std::string>> picks;
    for (const SheetText& t : sheet.texts)
        if (t.x >= d && t.y < 232) picks.emplace_back(t.x, t.y, t.text);
    EXPECT_EQ(picks, (std::vector<std::tuple<int32_t, int32_t, std::string>>{
                         {368, 10, "本紙予想"}, {384, 32, "枠連"}, {376, 48, "２－７"}, {376, 64, "３－７"},
                         {376, 80, "５－７"}, {376, 96, "２－３"}}));
    // The headline centred on its plate, three strokes wide.
    EXPECT_EQ(sheet.pictures, (std::vector<SheetLine>{{d + 10, 232, 1796, 0}}));
    std::vector<SheetText> headline = sheet.TextsAt(264);
    ASSERT_EQ(headline.size(), 3u);
    EXPECT_EQ(headline[0].text, "順当");
    EXPECT_EQ(headline[0].x, d + 24);
    sheet.texts.clear();
    sheet.headline = 0;
    sheet.DrawHeadline();
    EXPECT_EQ(sheet.TextsAt(248).size(), 3u);

    // Nine runners or more: the runners' pairs first, the brackets below them.
    SelectField(12, kPlainRace, 8);
    RecordingSheet wide;
    const uint8_t picks12[] = {6, 1, 2, 4, 9, 0};
    for (uint32_t p = 0; p < 6; ++p) wide.forecast.bytes[4 * kForecastPositions + p] = picks12[p];
    wide.DrawPaperColumn();
    const int32_t d12 = 12 * 40 + 8 + 40;
    std::vector<std::string> runners, brackets;
    for (const SheetText& t : wide.texts) {
        if (t.x != d12 + 8) continue;
        (t.y < 136 ? runners : brackets).push_back(t.text);
    }
    EXPECT_EQ(runners, (std::vector<std::string>{"２－７", "３－７", "５－７", "２－３", "２－５"}));
    // Of 12 runners, runners 7 and 8 share bracket 6 and runner 5 is in bracket 5.
    EXPECT_EQ(brackets, (std::vector<std::string>{"２－６", "３－６", "５－６", "２－３"}));
}

// ---- Articles and the lower area -------------------------------------------------------------------

std::string RepeatedText(const char* piece, uint32_t times) {
    std::string out;
    for (uint32_t i = 0; i < times; ++i) out += piece;
    return out;
}

std::vector<int32_t> VerticalGlyphColumns(const std::vector<VerticalGlyph>& glyphs) {
    std::vector<int32_t> xs;
    for (const VerticalGlyph& g : glyphs)
        if (xs.empty() || xs.back() != g.x) xs.push_back(g.x);
    return xs;
}

TEST(NewspaperVerticalText, ColumnsFromTheRightUntilTheLeftEdge) {
    // 30 double-byte characters a column; the fourth column would start left of the rectangle.
    const std::vector<VerticalGlyph> full = LayVerticalText(RepeatedText("あ", 100).c_str(), 528, 328, 46, 380);
    EXPECT_EQ(VerticalGlyphColumns(full), (std::vector<int32_t>{562, 550, 538}));
    ASSERT_EQ(full.size(), 90u);
    EXPECT_EQ(full[29].y, 328 + 6 * 58);
    EXPECT_EQ(full[30].x, 550);
    EXPECT_EQ(full[30].y, 328);

    // A full stop due at a full column stays at its foot; the next character opens a column.
    const std::vector<VerticalGlyph> stop = LayVerticalText((RepeatedText("あ", 30) + "。い").c_str(), 528, 328, 46, 380);
    ASSERT_EQ(stop.size(), 32u);
    EXPECT_EQ(stop[30].x, 562);
    EXPECT_STREQ(stop[30].text, "。");
    EXPECT_EQ(stop[31].x, 550);
    // Hanging characters stay inside the rectangle: the paper's column (368 high, to its border at
    // 696) takes 29 characters and one hanging stop; a second one opens the next column.
    for (const char* tail : {"。", "。」"}) {
        const std::vector<VerticalGlyph> hung =
            LayVerticalText((RepeatedText("あ", 29) + tail + "い").c_str(), 528, 328, 46, 368);
        for (const VerticalGlyph& g : hung) EXPECT_LE(g.y + 12, 696) << g.text;
        EXPECT_EQ(hung[29].x, 562);
        EXPECT_EQ(hung.back().x, 550);
    }

    // Single-byte characters pair up in one cell; a number that does not fit the column's rest moves
    // whole to the next; a line feed closes a column and is dropped at a column's top.
    const std::vector<VerticalGlyph> mixed =
        LayVerticalText((RepeatedText("あ", 28) + "12345\n\nう").c_str(), 528, 328, 46, 380);
    ASSERT_EQ(mixed.size(), 32u);
    EXPECT_TRUE(mixed[28].horizontal);
    EXPECT_STREQ(mixed[28].text, "12");
    EXPECT_EQ(mixed[28].x, 550);
    EXPECT_EQ(mixed[28].y, 328);
    EXPECT_STREQ(mixed[30].text, "5");
    EXPECT_EQ(mixed[31].x, 538);
    EXPECT_EQ(mixed[31].y, 328);
}

TEST(NewspaperArticleBuffer, StopsAtItsEndWithoutSplittingACharacter) {
    char buffer[8] = "ab";
    AppendArticleText(buffer, sizeof buffer, "cdあい");
    EXPECT_STREQ(buffer, "abcdあ");   // "い" would need the terminator's byte
    char odd[8] = "abcdef";
    AppendArticleText(odd, sizeof odd, "あ");
    EXPECT_STREQ(odd, "abcdef");   // one byte left: the double-byte character is not split
    char big[kArticleBufferBytes] = "";
    for (int i = 0; i < 5; ++i) AppendArticleText(big, sizeof big, RepeatedText("あ", 250).c_str());
    EXPECT_EQ(std::string(big).size(), kArticleBufferBytes - 2);   // 513 characters, whole
}

TEST_F(Newspaper, ArticlePartsFollowHeadlineAndRecords) {
    SelectField(8, 990);
    ForecastRecord r;
    r.Clear();
    for (uint32_t row = 0; row < kForecastRows; ++row) {
        r.bytes[row * kForecastPositions] = 0;
        r.bytes[row * kForecastPositions + 1] = 1;
    }
    const uint32_t first = Horse(0), second = Horse(1);
    for (uint32_t h : {first, second}) {
        ClearHorseTurfPlacings(h);
        ClearHorseDirtPlacings(h);
        SetHorseGradeWinLevel2(h, 0);
        SetHorseGradeWinLevel3(h, 0);
    }
    // The first pick: a second place, then three wins. The second pick has won a grade one.
    const uint32_t age = GetHorseAge(first);
    const uint16_t beaten = PastRace(0, 2, {Horse(5), first}, kRaceCodeNone, age);
    const uint16_t a = PastRace(0, 6, {first}, beaten, age);
    const uint16_t b = PastRace(1, 3, {first}, a, age);
    const uint16_t c = PastRace(1, 9, {first}, b, age);
    SetHorseLastRace(first, c);
    SetHorseTurfPlacings(first, 0, 3);
    SetHorseTurfPlacings(first, 1, 1);
    SetHorseGradeWinLevel2(second, 3);
    SetHorseTurfPlacings(second, 0, 2);
    ASSERT_TRUE(IsHorseGradeOneWinner(second));

    for (uint32_t kind = 0; kind < kArticleKinds; ++kind) {
        const ArticleParts parts = ChooseArticleParts(r, 10, kind);
        EXPECT_EQ(parts.message[0], 52012 + kind);
        EXPECT_EQ(parts.message[1], 52032 + kind);   // the streak
        EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 0), second);   // the last part's pick
        EXPECT_EQ(parts.message[3], 52184 + kind);
        // The second pick won a grade one and bids for nothing: its story is the grade-one win.
        EXPECT_EQ(parts.message[4], 52244 + kind);
    }
    // The streak reaches the text through register 1.
    const std::string article = ComposeArticle(r, 10, 0);
    EXPECT_TRUE(article.find("3連勝") != std::string::npos || article.find("３連勝") != std::string::npos) << article;
    // Race 990 for a grade-one winner without a bid: the race's own line.
    for (uint32_t row = 0; row < kForecastRows; ++row) std::swap(r.bytes[row * 6], r.bytes[row * 6 + 1]);
    for (uint32_t kind = 0; kind < kArticleKinds; ++kind)
        EXPECT_EQ(ChooseArticleParts(r, 10, kind).message[2], 52128 + kind);
    // The openers by the headline's group; a first pick without a grade-one win in a grade one
    // hears of that before the race's own line.
    EXPECT_EQ(ChooseArticleParts(r, 0, 3).message[0], 52003u);
    EXPECT_EQ(ChooseArticleParts(r, 24, 1).message[0], 52025u);
    std::swap(r.bytes[4 * 6], r.bytes[4 * 6 + 1]);
    EXPECT_EQ(ChooseArticleParts(r, 10, 3).message[2], 52076u + 3);

    // The paper's caption: 52256 + the headline's group, about row 4's first pick.
    const std::string caption = ComposePaperCaption(r, 10);
    EXPECT_EQ(caption, std::string(GetMessageText(52259)));
    EXPECT_NE(caption.find(GetHorseName(first, 0)), std::string::npos);

    // A row without a second pick tells only of its first; a row without picks says nothing.
    r.bytes[1] = kNoPick;
    EXPECT_EQ(ChooseArticleParts(r, 10, 0).message[3], 0u);
    r.bytes[0] = kNoPick;
    EXPECT_STREQ(ComposeArticle(r, 10, 0), "");
}

TEST_F(Newspaper, LowerLayoutDrawsInItsOrder) {
    SetOwnerFamilyName(kPartnerOwner, "");
    SetSpecialPersonAffinity(2, 0);
    struct Case {
        uint32_t n;
        std::vector<uint16_t> answers;
        std::vector<int32_t> layout;
    } const cases[] = {
        // Boxes [2, 1, 0]; no chance drawn with 8 runners: the row article right, the guest left.
        {8, {1, 0, 2, 1, 0, 1, 7, 3}, {512, 256, 0, 424 - 256, 424 - 464, 1, 0, 2, 7, 3}},
        // 12 runners, the chance fails: the guest right, the row article left.
        {12, {0, 60, 0, 10, 8}, {0, 176, 432, 584 - 464, 584 - 208, 0, 1, 2, 10, 8}},
        {12, {0, 49, 0, 0, 0}, {0, 176, 432, 584 - 256, 584 - 464, 0, 1, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SelectField(c.n, kGradedRace);
        RecordingSheet sheet;
        {
            test_support::ScriptedRandom script(c.answers);
            sheet.ShuffleLowerLayout();
        }
        EXPECT_EQ(std::vector<int32_t>(sheet.lowerLayout, sheet.lowerLayout + kLowerLayoutValues), c.layout) << c.n;
    }
    // The partner club exists with partner person 1: the guest is drawn again below 10; a met
    // advertiser leaves out the last advertisement.
    SetOwnerFamilyName(kPartnerOwner, "北斗");
    SetPartnerPersonId(1);
    SetSpecialPersonAffinity(2, 5);
    SelectField(8, kGradedRace);
    RecordingSheet sheet;
    test_support::ScriptedRandom script({0, 0, 3, 9, 7});
    sheet.ShuffleLowerLayout();
    EXPECT_EQ(script.Bounds(), (std::vector<uint16_t>{15, 15, 11, 10, 8}));
    EXPECT_EQ(sheet.lowerLayout[8], 9);
}

TEST_F(Newspaper, LowerAreaOfNineRunners) {
    SelectField(9, kGradedRace);
    // The nine kept runners are ranked among themselves, in the order the full field ranked them,
    // so every one of them draws bets.
    uint8_t nine[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::stable_sort(nine, nine + 9, [](uint8_t a, uint8_t b) { return g_PopularityRanks[a] < g_PopularityRanks[b]; });
    for (uint8_t rank = 0; rank < 9; ++rank) {
        g_PopularityOrder[rank] = nine[rank];
        g_PopularityRanks[nine[rank]] = rank;
    }
    g_OddsBoard.Build();
    RecordingSheet sheet;
    const uint8_t row0[] = {0, 1, 2, 3, 4}, row1[] = {8, 0, 1, 2}, row2[] = {1, 2, 3, 4};
    for (uint32_t p = 0; p < 5; ++p) sheet.forecast.bytes[p] = row0[p];
    for (uint32_t p = 0; p < 4; ++p) sheet.forecast.bytes[6 + p] = row1[p];
    for (uint32_t p = 0; p < 4; ++p) sheet.forecast.bytes[12 + p] = row2[p];
    const uint8_t pairs[] = {0, 1, 0, 8, 2, 3};
    for (uint32_t p = 0; p < 6; ++p) sheet.forecast.bytes[30 + p] = pairs[p];
    const int32_t layout[kLowerLayoutValues] = {0, 176, 432, 136, -72, 0, 1, 2, 8, 4};
    std::copy(layout, layout + kLowerLayoutValues, sheet.lowerLayout);
    sheet.DrawLowerArea();
    const int32_t c = 9 * 40 + 112;

    // The quinella table: 36 pairs in two columns 64 wide starting at c - 128 - 464 = -120, rows 0-6
    // of each drawn; title 1792 for nine runners.
    std::vector<SheetLine> quinella;
    for (const SheetLine& p : sheet.pictures)
        if (p.x1 < 0 && p.y1 >= 720 && p.x2 >= 4574 && p.x2 <= 4592) quinella.push_back(p);
    ASSERT_EQ(quinella.size(), 28u);
    EXPECT_EQ(quinella[0], (SheetLine{-118, 720, 4575, 0}));
    EXPECT_EQ(quinella[1], (SheetLine{-106, 720, 4576, 0}));
    EXPECT_EQ(quinella[14], (SheetLine{-54, 720, 4577, 0}));   // pair 20: runners 3 and 9
    EXPECT_EQ(quinella[15], (SheetLine{-42, 720, 4583, 0}));
    EXPECT_EQ(quinella[27].y1, 720 + 12 * 6);
    EXPECT_NE(std::find(sheet.pictures.begin(), sheet.pictures.end(), SheetLine{-120 + 64 - 40, 698, 1792, 0}),
              sheet.pictures.end());

    // The bracket table: at most 24 entries in columns of 12, each with odds.
    std::vector<SheetText> odds;
    for (const SheetText& t : sheet.texts)
        if (t.x == c + 34 || t.x == c + 116) odds.push_back(t);
    EXPECT_GT(odds.size(), 12u);
    EXPECT_LE(odds.size(), 24u);

    // The column articles with their picks laid down, the row article along its line.
    EXPECT_NE(std::find(sheet.pictures.begin(), sheet.pictures.end(), SheetLine{c + 1, 184, 1643, 0}), sheet.pictures.end());
    EXPECT_NE(std::find(sheet.pictures.begin(), sheet.pictures.end(), SheetLine{c + 1, 440, 1642, 0}), sheet.pictures.end());
    EXPECT_NE(std::find(sheet.pictures.begin(), sheet.pictures.end(), SheetLine{144, 697, 1644, 0}), sheet.pictures.end());
    // Row 0's picks of nine runners: runner pairs 1-2, 1-3, 1-4, 1-5 down the column at (c, 280).
    std::vector<SheetLine> down;
    for (const SheetLine& p : sheet.pictures)
        if (p.x1 == c + 2 && p.y1 >= 280 + 28 && p.y1 < 432) down.push_back(p);
    EXPECT_EQ(down, (std::vector<SheetLine>{{c + 2, 308, 4575, 0}, {c + 2, 320, 4576, 0}, {c + 2, 336, 4575, 0},
                                            {c + 2, 348, 4577, 0}, {c + 2, 364, 4575, 0}, {c + 2, 376, 4578, 0},
                                            {c + 2, 392, 4575, 0}, {c + 2, 404, 4579, 0}}));
    // Row 2's along the row article's line: 2-3, 2-5, 3-4, 4-5.
    std::vector<SheetLine> along;
    for (const SheetLine& p : sheet.pictures)
        if (p.y1 == 696 + 64 + 18) along.push_back(p);
    ASSERT_EQ(along.size(), 8u);
    EXPECT_EQ(along[0], (SheetLine{144 + 96 + 28, 778, 4576, 0}));
    EXPECT_EQ(along[7], (SheetLine{144 + 96 + 28 + 84 + 12, 778, 4579, 0}));

    // The guest's box starts left of the sheet (drawn clipped there): his name centred, his picks
    // as runner numbers.
    const int32_t g = -72 + 8;
    EXPECT_NE(std::find(sheet.pictures.begin(), sheet.pictures.end(), SheetLine{g, 697, 1653, 0}), sheet.pictures.end());
    std::vector<std::string> guest;
    for (const SheetText& t : sheet.texts)
        if (t.x >= g + 96 && t.x < g + 208 && t.y >= 696 && t.y < 760) guest.push_back(t.text);
    auto circled = [](int32_t a, int32_t b) {
        return std::string(GetCircledNumberText(a)) + "－" + GetCircledNumberText(b);
    };
    EXPECT_EQ(guest, (std::vector<std::string>{"馬連", circled(0, 1), circled(0, 8), circled(2, 3)}));
    bool labelled = false;
    for (const SheetText& t : sheet.texts) labelled |= t.y == 776 && t.text == std::string("(") + GetGuestProfession(8) + ")";
    EXPECT_TRUE(labelled);
    EXPECT_NE(std::find(sheet.pictures.begin(), sheet.pictures.end(), SheetLine{c, 696, 1661, 0}), sheet.pictures.end());
}

TEST_F(Newspaper, PaperArticleInItsColumn) {
    SelectField(8, kPlainRace, 8);
    RecordingSheet sheet;
    const uint8_t row4[] = {6, 1, 2, 4};
    for (uint32_t p = 0; p < 4; ++p) sheet.forecast.bytes[4 * kForecastPositions + p] = row4[p];
    sheet.headline = 1;
    sheet.DrawPaperColumn();
    const int32_t d = 8 * 40 + 8 + 40;
    // The caption twice, a pixel apart, in the large vertical font; the article below in columns
    // from the column's right edge, none left of the box.
    std::vector<SheetText> caption;
    for (const SheetText& t : sheet.texts)
        if (t.y == 328 && t.font == 0) caption.push_back(t);
    ASSERT_EQ(caption.size(), 2u);
    EXPECT_EQ(caption[0].x, d + 47);
    EXPECT_EQ(caption[0].text, std::string(ComposePaperCaption(sheet.forecast, 1)));
    EXPECT_NE(caption[0].text.find(GetHorseName(Horse(6), 0)), std::string::npos);
    std::string article;
    int32_t right = 0, left = 1000, bottom = 0;
    for (const SheetText& t : sheet.texts) {
        if (t.y < 328 || t.font == 0 || t.x >= d + 46) continue;
        article += t.text;
        right = std::max(right, t.x);
        left = std::min(left, t.x);
        bottom = std::max(bottom, t.y + 12);
    }
    EXPECT_EQ(right, d + 34);
    EXPECT_LE(bottom, 696);   // above the column's bottom border
    EXPECT_GT(left, (d / 12) * 12);
    ASSERT_FALSE(article.empty());
    EXPECT_EQ(std::string(ComposeArticle(sheet.forecast, 1, kPaperArticle)).rfind(article.substr(0, 8), 0), 0u);
}

// The paper's caption and article are laid whole in their column, and one place of the sheet the
// player can scroll to shows them both from their top to their foot above the view's bottom frame
// (the first view cuts them at the frame; the viewport is 435 high, its frame 3 rows over it).
TEST_F(Newspaper, TheWholeCommentStandsInOneView) {
    struct Case {
        uint32_t runners, race;
    } const cases[] = {{5, kPlainRace}, {8, kPlainRace}, {18, kPlainRace}, {9, kGradedRace}, {12, kGradedRace},
                       {18, kGradedRace}};
    // A headline of each group: the caption's and the openers' texts differ by group.
    const int32_t headlines[] = {0, 1, 2, 6, 22, 23, 24};
    for (const Case& c : cases) {
        SelectField(c.runners, c.race, 9);
        const bool graded = c.race == kGradedRace;
        const int32_t extent = graded ? 792 : 702;
        for (int32_t headline : headlines) {
            RecordingSheet sheet;
            std::memset(&sheet.forecast, 0xFF, sizeof sheet.forecast);
            ComputeForecasts(sheet.forecast);
            sheet.headline = headline;
            sheet.DrawPaperColumn();
            const int32_t d = static_cast<int32_t>(c.runners) * 40 + 8 + 40;
            int32_t foot = 0;
            std::string article;
            for (const SheetText& t : sheet.texts) {
                if (t.y < 328 || t.x < d - 12) continue;
                // The caption in the 16-pixel vertical font, 8 pixels a byte; the article's cells 12.
                foot = std::max(foot, t.font == 0 ? t.y + 8 * static_cast<int32_t>(t.text.size()) : t.y + 12);
                if (t.font != 0) article += t.text;
            }
            std::string whole;
            const char* p = ComposeArticle(sheet.forecast, headline, kPaperArticle);
            for (TextUnit u; NextTextUnit(p, u);)
                if (u.kind == TextUnit::kChar) whole.append(u.bytes, static_cast<size_t>(u.length));
            const std::string where = std::to_string(c.runners) + (graded ? " graded, " : " plain, ") + std::to_string(headline);
            EXPECT_EQ(article, whole) << where;
            // The lowest view top that shows the foot above the frame, within the scroll range.
            const int32_t top = std::max(0, foot - 432);
            EXPECT_LE(top, 328) << where;
            EXPECT_LE(top, extent - 435) << where;
        }
    }
}

}  // namespace
