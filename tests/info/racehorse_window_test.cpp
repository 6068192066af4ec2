// The racehorse information window over the generated world: the shared value functions, the
// button row by the flag word, the race list's rows, marker and scroll bar, the history graph's
// points and markers (a circular chain of stored races included), the finishing-place colours, the
// commentator's race-right line, page turns between owners, the right click with the ring open, and
// golden pictures of the three views and of a horse bred abroad.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/input_event.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/panel_ops.h"
#include "gamekit/screen_buttons.h"
#include "info/horse_display.h"
#include "info/pedigree_panels.h"
#include "info/racehorse_history_graph.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/player_params.h"
#include "database/queries/find_queries.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "info/horse_info_screen.h"
#include "info/horse_list_view.h"
#include "info/race_info_window.h"
#include "info/race_option_dialog.h"
#include "info/racehorse_orders.h"
#include "info/racehorse_panels.h"
#include "info/racehorse_race_list.h"
#include "info/racehorse_window.h"
#include "media/message_text.h"
#include "info/window_hooks.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

using info_test::InfoWindowTest;

// ---- The shared value functions -----------------------------------------------------------------------

TEST(HorseDisplay, WeightChangesYearsAndRests) {
    // The last row covers the sentinel: kNoWeightChange comes out as an empty string, not as a
    // number in brackets. A change of zero carries its own sign, so it can't be mistaken for a
    // missing weight.
    struct Change {
        int32_t change;
        const char* text;
    };
    for (const Change& c : {Change{0, "(±0)"}, Change{-6, "(－6)"}, Change{4, "(＋4)"}, Change{kNoWeightChange, ""}}) {
        // Sixteen bytes hold these strings, whose signs and digits take more than one byte in the
        // source encoding. A longer change would need a look at this size.
        char out[16];
        FormatWeightChange(c.change, out);
        EXPECT_STREQ(out, c.text) << c.change;
    }

    char year[8];
    // The year is formatted with two digits and a leading zero, so the result 4 reads 04.
    FormatString(year, "%02d", static_cast<int32_t>(RaceListYear(5, 2, 4)));
    EXPECT_STREQ(year, "04");
    // Raising the second argument from 3 to 5 with the other two fixed moves the year on by two,
    // so that argument is the season the race was run in.
    EXPECT_EQ(RaceListYear(2024, 3, 5) + 2, RaceListYear(2024, 5, 5));   // a race two seasons back

    // Six weeks are written as one month, the two weeks over a four-week month being dropped,
    // while three weeks stay in weeks.
    char rest[32];
    FormatRestWeeks(6, rest);
    EXPECT_STREQ(rest, "放牧  １カ月");
    FormatRestWeeks(3, rest);
    EXPECT_STREQ(rest, "放牧  ３週間");
}

// ---- Fixture: the player's horses --------------------------------------------------------------------

class RacehorseWindowTest : public InfoWindowTest {
public:
    // The base set-up runs first, so that the clearing below works on the world it has loaded.
    // With no results and no slots left over, a career or plan found in a test is one the test
    // itself stored.
    void SetUp() override {
        InfoWindowTest::SetUp();
        // The stored results and the player-horse slots are no part of the loaded tables: each test
        // starts without any.
        ClearStoredResults();
        ClearAllHorseExtraSlots();
    }
    // The first home-bred horse of another owner, with its starts and history as given.
    static uint32_t OtherHorse(uint32_t after = 1) {
        // Scans upward from `after`, passing over free slots and the player's own horses, and
        // stops before the horses bred abroad. Callers get kRacehorseNone when nothing is left, so
        // they assert on the id before using it.
        for (uint32_t id = after; id < kRacehorseOverseasFirst; ++id)
            if (!IsRacehorseSlotFree(id) && !IsPlayerHorse(id)) return id;
        return kRacehorseNone;
    }
    // A three-year-old made the player's, in training, with a player-horse slot, an empty plan and
    // no history before this week.
    static uint32_t PlayersHorse(uint32_t after = 0) {
        // Takes over the first horse OtherHorse finds and gives it to the player, so a second call
        // finds a different one. Unlike OtherHorse, the default start is id 0. The failure value
        // kRacehorseNone covers both a lack of horses and a lack of player-horse slots.
        const uint32_t id = OtherHorse(after);
        if (id >= kRacehorseNone) return id;
        SetHorseOwner(id, kPlayerOwner);
        // Age code 1 is a three-year-old and 0 a two-year-old; the tests below switch between them
        // to reach the branches that depend on age.
        SetHorseAgeCode(id, 1);
        SetHorseInTraining(id, 1);
        // Place 0 is the one away from the pasture; a horse ordered to rest moves to place 1.
        SetHorsePlace(id, 0);
        // The plan, the weekly history and the race options are kept in this slot rather than in
        // the horse record, so without one the horse would be of no use to the tests.
        const uint32_t slot = AllocHorseExtraSlot(id);
        if (slot >= kExtraSlotNone) return kRacehorseNone;
        ClearRacePlan(slot);
        ClearHorseHistory(slot);
        return id;
    }
    // A race code of week w (0-51) of the horse's season `age`.
    static uint16_t Race(uint32_t w, uint32_t age, uint32_t number = 0) {
        // Splits the week into a period of four weeks and the week within it: week 42 becomes
        // period 10, week 2. The two zeros between them and the number leave day and region at
        // their first value, a race at home.
        return MakeRaceCode(w / 4, w % 4, 0, 0, number, age);
    }
    // Stores a career of `codes` (oldest first), the horse winning each race.
    static void GiveCareer(uint32_t horse, const std::vector<uint16_t>& codes) {
        // Builds the chain backwards from the way it is read: each result names the race before
        // it, and the horse record names the newest. The codes must therefore come oldest first.
        // The oldest race points to kRaceCodeNone, which ends the walk, and an empty list leaves
        // the horse with no last race.
        const uint32_t age = GetHorseAge(horse);
        uint16_t previous = kRaceCodeNone;
        for (uint16_t code : codes) {
            // Seasons between the horse's present age and the age in the code: a race run at age -
            // 1 gives 1. The results are addressed with this number, so it must be the same in
            // both calls. The subtraction is unsigned, so a code must not carry an age above the
            // horse's present one.
            const uint32_t back = age - GetCodeAge(code);
            SetResultRunner(code, 0, back, horse);
            SetResultPrevRace(code, 0, back, previous);
            previous = code;
        }
        // Set after the loop, when `previous` holds the newest code. Calling GiveCareer again with
        // a shorter list simply leaves the later results out of the chain.
        SetHorseLastRace(horse, previous);
    }
};

TEST_F(RacehorseWindowTest, AptitudesShowFromTheStartsTheTrainersJudgementAllows) {
    const uint32_t horse = OtherHorse();
    ASSERT_LT(horse, kRacehorseNone);
    // A trainer whose judgement is graded 4.
    uint32_t trainer = 222;
    // Stops at the first match, since the second condition fails once `trainer` has changed. The
    // value 222 is one past the last trainer and doubles as "no trainer", both here and in the
    // cases below.
    for (uint32_t t = 0; t < 222 && trainer == 222; ++t)
        if (GetTrainerJudgement2Grade(t) == 4) trainer = t;
    ASSERT_LT(trainer, 222u);
    struct Case {
        uint32_t trainer, growth, starts;
        bool shown;
    };
    // The starts needed are a trainer part plus a growth part: 5 + 5 = 10 without a trainer, 1 + 8
    // = 9 with the grade 4 trainer and growth type 3. Each pair of rows stands one start below the
    // threshold and exactly on it.
    const Case cases[] = {
        {222, 0, 9, false}, {222, 0, 10, true},       // no trainer: 5 + 5
        {trainer, 3, 8, false}, {trainer, 3, 9, true}, // grade 4: 1 + 8
    };
    for (const Case& c : cases) {
        SetHorseTrainer(horse, c.trainer);
        SetHorseGrowthType(horse, c.growth);
        // Turf and dirt starts are both cleared, so the single count written next is the horse's
        // whole number of starts, whatever the world had loaded.
        ClearHorseTurfPlacings(horse);
        ClearHorseDirtPlacings(horse);
        SetHorseTurfPlacings(horse, 3, c.starts);
        EXPECT_EQ(CanShowHorseAptitudes(horse), c.shown) << c.trainer << " " << c.growth << " " << c.starts;
    }
}

TEST_F(RacehorseWindowTest, TheButtonRowStandsFromTheRightByTheFlags) {
    const uint32_t mine = PlayersHorse();
    ASSERT_LT(mine, kRacehorseNone);
    struct Case {
        uint32_t flags;
        int32_t remark, ringPlace, notes, mark;
        bool remarkOn, ringOn, notesOn;
    };
    // The row is laid out from the close button at 714 in steps of 76: 638, 562, 486, 410. A
    // button the flags leave out takes up no step, so with 91 the next free place stays at 638
    // throughout.
    const Case cases[] = {
        {0xBFFF, 638, 562, 486, 410, true, true, true},
        {91, 638, 638, 638, 638, false, false, false},
    };
    for (const Case& c : cases) {
        RacehorseInfoWindow w;
        w.Build(mine, c.flags, 1, 0, 0, 0, 0);
        EXPECT_EQ(w.close->place.x, 714);
        EXPECT_EQ(w.close->active, 1);
        EXPECT_EQ(w.remark->shownPos.x, c.remark) << c.flags;
        // The ring stands 66 pixels left of its place in the row, so in the full row it is found
        // at 562 - 66 = 496.
        EXPECT_EQ(w.ring->shownPos.x, c.ringPlace - 66) << c.flags;
        EXPECT_EQ(w.notes->shownPos.x, c.notes) << c.flags;
        EXPECT_EQ(w.mark->shownPos.x, c.mark) << c.flags;
        EXPECT_EQ(w.remark->active != 0, c.remarkOn) << c.flags;
        EXPECT_EQ(w.ring->enabled, c.ringOn) << c.flags;
        EXPECT_EQ(w.notes->active != 0, c.notesOn) << c.flags;
        EXPECT_EQ(w.mark->active, 0) << c.flags;   // no marking bit
        // The same for both flag words: the three-button switch comes with the player's own horse,
        // not with a flag.
        EXPECT_EQ(w.threeSwitch, 1);
        w.Hide();
    }
}

// ---- The race list ---------------------------------------------------------------------------------------

TEST_F(RacehorseWindowTest, PlansComeFurthestFirstThenTheCareerNewestFirstWithTheMarkerBetween) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t slot = FindHorseExtraSlot(horse);
    const uint32_t age = GetHorseAge(horse);
    // The entries 0, 3 and 7 leave gaps in the plan on purpose. The gaps must not turn into rows,
    // and the order must come out furthest race first: weeks 48, 44, 40.
    const uint16_t p0 = Race(40, age), p3 = Race(44, age), p7 = Race(48, age);
    SetPlannedRace(slot, 0, p0);
    SetPlannedRace(slot, 3, p3);
    SetPlannedRace(slot, 7, p7);
    const uint16_t old = Race(10, age - 1), last = Race(20, age - 1);
    GiveCareer(horse, {old, last});
    // Built after the plan and career are stored, because the panel gathers its rows when it is
    // given a horse. Later changes need another SetHorse.
    RacehorseRaceListPanel list(horse, 0);
    ASSERT_EQ(list.TotalRows(), 5u);
    const std::vector<uint16_t> rows{list.RowCode(0), list.RowCode(1), list.RowCode(2), list.RowCode(3), list.RowCode(4)};
    EXPECT_EQ(rows, (std::vector<uint16_t>{p7, p3, p0, last, old}));
    // Between the third row (plan entry 0) and the fourth (the last race run).
    EXPECT_EQ(list.MarkerY(), (3 + 2) * 24);
    // Five rows fit on the page of seven, so there is nothing to scroll.
    EXPECT_FALSE(IsScrollBarAttached(list, list.scrollBar));
    // Showing the horse frames the first row; a click below the last row browses nothing, one on
    // the fourth row the last race run, whatever row was framed.
    test_support::ScriptedDialogue script;
    // Declared after the script it uses, so it is destroyed before it. The order of these two
    // lines matters wherever the pair appears.
    ScopedDialogue use(script);
    list.SetHorse(horse);
    // The framed row is 0, while the clicks below fall elsewhere. A handler that went by the frame
    // instead of the click's position would browse the wrong race, and this is what makes the
    // difference visible.
    ASSERT_EQ(list.highlighter.currentRow, 0);
    InputEvent click{};
    click.type = kEventLeftButton;
    click.code = 0xFFFF;
    // The rows start at y 56 and are 24 high. This y is 210, and (210 - 56) / 24 gives row 6, past
    // the last row, 4.
    click.pos = Point{100, 56 + 24 * 6 + 10};
    list.OnNotify(click);
    EXPECT_EQ(script.Count("info"), 0u) << script.Transcript();
    // Here y is 138, and (138 - 56) / 24 gives row 3, the newest race run.
    click.pos = Point{100, 56 + 24 * 3 + 10};
    list.OnNotify(click);
    // The whole transcript is compared, so a second dialogue from the same click would fail as
    // well.
    EXPECT_EQ(script.Transcript(), "info race " + std::to_string(last) + " → 5\n");
}

TEST_F(RacehorseWindowTest, TheBarComesWithTheEighthRowAndPagingStopsAtTheLastPage) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t age = GetHorseAge(horse);
    // One upcoming row (no plan) and six races run: seven rows.
    std::vector<uint16_t> career;
    // Weeks 4, 8 ... 24 of the season before, already oldest first as GiveCareer needs.
    for (uint32_t w = 0; w < 6; ++w) career.push_back(Race(4 + 4 * w, age - 1));
    GiveCareer(horse, career);
    RacehorseRaceListPanel list(horse, 0);
    EXPECT_EQ(list.TotalRows(), 7u);
    EXPECT_FALSE(IsScrollBarAttached(list, list.scrollBar));
    // Week 40 is later than week 24, so adding it at the end keeps the order oldest first.
    career.push_back(Race(40, age - 1));
    GiveCareer(horse, career);
    // The panel doesn't follow changes to the stored career by itself; setting the same horse
    // again makes it count the rows anew and attach or detach the bar.
    list.SetHorse(horse);
    ASSERT_EQ(list.TotalRows(), 8u);
    ASSERT_TRUE(IsScrollBarAttached(list, list.scrollBar));
    EXPECT_EQ(list.scrollBar.page, 7u);
    EXPECT_EQ(list.scrollBar.maximum, 8u);
    InputEvent page{};
    page.type = kEventLeftButton;
    // From row 0 a page down of seven would lead to row 7. It is held at 8 - 7 = 1, the last
    // position with a full page, and the second page down must leave it there.
    page.code = kScrollPageDown;
    list.OnNotify(page);
    EXPECT_EQ(list.first, 1u);
    list.OnNotify(page);
    EXPECT_EQ(list.first, 1u);
    // Back to seven rows: the bar goes.
    career.pop_back();
    GiveCareer(horse, career);
    list.SetHorse(horse);
    EXPECT_FALSE(IsScrollBarAttached(list, list.scrollBar));
    // The list stood at row 1 before. With the bar gone nothing could scroll it back, so the first
    // row has to return to 0.
    EXPECT_EQ(list.first, 0u);
}

// ---- The history graph ------------------------------------------------------------------------------------

TEST_F(RacehorseWindowTest, TheHistoryPlotsItsExtremesAndMarksOnlyTheWeeksShown) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t slot = FindHorseExtraSlot(horse);
    // This week: condition 0, fatigue 100, body weight 40 kg under the base; week 1 the reverse
    // extremes; nothing before.
    SetHorseHistoryCondition(slot, 0, 0);
    // Index 0 of the stored history is this week and higher indexes go further back. The graph
    // runs the other way: this week is point 24, one week ago point 23.
    SetHorseHistoryValue(slot, 0, 100);
    SetHorseHistoryWeight(slot, 0, GetHorseBaseWeightCode(horse) - 20);
    // A past week is plotted when its flag is set. Week 2 has none, which is why point 22 below is
    // expected to be empty. This week needs no flag here to be drawn.
    SetHorseHistoryFlag(slot, 1, 1);
    SetHorseHistoryCondition(slot, 1, 50);
    SetHorseHistoryValue(slot, 1, 0);
    // The weight code moves in steps of 2 kg, so 20 codes are the 40 kg between the base and
    // either end of the scale.
    SetHorseHistoryWeight(slot, 1, GetHorseBaseWeightCode(horse) + 20);
    // A race this week whose stored result names itself as the race before: a circle.
    const uint32_t age = GetHorseAge(horse);
    // The current period and week make this a race of the present week, which belongs at the right
    // end, marker 24.
    const uint16_t now = Race(GetPeriod() * 4 + GetWeekOfPeriod(), age);
    SetResultRunner(now, 0, 0, horse);
    // A walk along the previous races would never leave this result. The graph has to stop by
    // itself, or the test would hang in the constructor below.
    SetResultPrevRace(now, 0, 0, now);
    SetHorseLastRace(horse, now);
    RacehorseHistoryGraph graph(horse);
    auto y = [&](const LineGraph& g, int32_t i) { return LineGraphPoint(kHistoryGraphArea, kHistoryGraphStep, g, i).y; };
    // Condition 0 is at 272 and 50 at 32, so 240 pixels cover the range, 4.8 to a point. Weight
    // spans the same 240 pixels, 282 to 42, over 40 codes, 6 pixels each.
    EXPECT_EQ(y(graph.condition, 24), 272);
    EXPECT_EQ(y(graph.fatigue, 24), 76);
    EXPECT_EQ(y(graph.weight, 24), 282);
    EXPECT_EQ(y(graph.condition, 23), 32);
    EXPECT_EQ(y(graph.weight, 23), 42);
    EXPECT_EQ(graph.weight.points[22], kNoGraphValue);
    EXPECT_EQ(graph.markers[24], now);
    EXPECT_EQ(RacehorseHistoryGraph::MarkerX(24), 492);
    for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(graph.markers[i], kRaceCodeNone) << i;
    // A race 25 weeks back gets no marker.
    const uint32_t w = (GetPeriod() * 4 + GetWeekOfPeriod() + 52 - 25) % 52;
    // A week number above the present one can only lie in the season before, as 37 does seen from
    // week 10, so the code takes the lower age. Week 5 seen from week 30 is still this season.
    const uint16_t far = Race(w, w > GetPeriod() * 4 + GetWeekOfPeriod() ? age - 1 : age);
    SetResultRunner(far, 0, age - GetCodeAge(far), horse);
    SetResultPrevRace(far, 0, age - GetCodeAge(far), kRaceCodeNone);
    // Replaces the circle with a plain chain: this week's race, then the far one, then the end.
    SetResultPrevRace(now, 0, 0, far);
    // The same graph is loaded a second time. The far race would fall on marker 24 - 25 = -1, just
    // outside the array, so it must be skipped and not written or moved to marker 0.
    graph.LoadHistory();
    for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(graph.markers[i], kRaceCodeNone) << i;
}

// ---- Small drawings and lines --------------------------------------------------------------------------

TEST_F(RacehorseWindowTest, FinishingPlacesAreTintedByPlace) {
    // The graph panel serves merely as a surface to draw on and read back from; its history plays
    // no part.
    RacehorseHistoryGraph canvas(OtherHorse());
    canvas.Show();
    struct Case {
        uint32_t place;
        uint16_t colour;
    };
    for (const Case& c : {Case{0, 18499}, Case{1, 22912}, Case{2, 17952}, Case{10, 1057}}) {
        // Blacks out the square before each icon, so a pixel that is not zero afterwards belongs
        // to the icon just drawn and not to the one before.
        canvas.DrawBox(0, 0, 16, 16, 0, 0, 0);
        DrawTintedIcon(canvas, 0, 0, 0, c.place);
        uint16_t pixels[16 * 16];
        canvas.ReadPixels(0, 0, 16, 16, pixels);
        std::vector<uint16_t> colours;
        for (uint16_t p : pixels)
            if (p) colours.push_back(p);
        // Without this an icon that drew nothing would pass, as the loop below would have no pixel
        // to compare.
        ASSERT_FALSE(colours.empty()) << c.place;
        // The tint is one flat colour: every lit pixel must have exactly the expected value, with
        // no shading at the edges.
        for (uint16_t p : colours) EXPECT_EQ(p, c.colour) << c.place;
    }
    canvas.Hide();
}

TEST_F(RacehorseWindowTest, RaceRightsNameTheirRacesInListOrderUpToTwo) {
    const uint32_t horse = OtherHorse();
    ASSERT_LT(horse, kRacehorseNone);
    ASSERT_TRUE(AddRaceRight1(horse));
    ASSERT_TRUE(AddRaceRight3(horse));
    char names[2][64];
    // Each name is copied into its own buffer before the next lookup, so both are at hand for the
    // message whatever GetRaceName does with its result.
    std::strcpy(names[0], GetRaceName(GetRaceRightTargetRace(1)));
    std::strcpy(names[1], GetRaceName(GetRaceRightTargetRace(3)));
    char want[128], got[128];
    // The expected line is built from the same message with the names in the order of the rights,
    // 1 before 3.
    FormatString(want, GetMessageText(39004), names[0], names[1]);
    EXPECT_STREQ(RacehorseRaceRightLine(horse, got, sizeof got), want);
    // With a third right the names are dropped and a fixed line, message 39003, takes their place.
    // The right added last is the first in the list, so this also shows that no name of the first
    // two is picked.
    ASSERT_TRUE(AddRaceRight0(horse));
    EXPECT_STREQ(RacehorseRaceRightLine(horse, got, sizeof got), GetMessageText(39003));
    // A horse without rights gives an empty string, so the caller has nothing to say.
    EXPECT_STREQ(RacehorseRaceRightLine(OtherHorse(horse + 1), got, sizeof got), "");
}

TEST_F(RacehorseWindowTest, TheRecordLineWritesACountOfOneDigitFullWidth) {
    const uint32_t horse = OtherHorse();
    uint16_t counts[4] = {};
    GetHorseRaceRecord(horse, counts);
    // The full-width form is for a single digit, so the sample horse must have fewer than ten wins
    // for the text searched below to be the right one.
    ASSERT_LT(counts[0], 10);
    char got[128], wins[16];
    FormatString(wins, "%y勝", static_cast<int32_t>(counts[0]));
    EXPECT_NE(std::string(FormatRaceRecordLine(horse, got, sizeof got)).find(wins), std::string::npos) << got;
}

// ---- Page turns and the right click ----------------------------------------------------------------------

TEST_F(RacehorseWindowTest, PagingToAnotherOwnerFromTheHistoryViewBringsTheRaceListAndTheTwoButtonSwitch) {
    const uint32_t mine = PlayersHorse();
    // The search starts after the player's horse, so the two ids are different horses even before
    // ownership is looked at.
    const uint32_t theirs = OtherHorse(mine + 1);
    ASSERT_LT(theirs, kRacehorseNone);
    RacehorseInfoWindow w;
    w.Build(mine, 0xBFFF, 1, 0, 0, 0, 0);
    // The history is kept for the player's horses, so this is the view that can't survive a page
    // turn to another owner's horse.
    w.ShowHistoryView();
    ASSERT_EQ(w.view, kHistoryView);
    // The same window is built again with the same flag word. What changes from here on comes from
    // the horse's owner alone.
    w.Build(theirs, 0xBFFF, 1, 0, 1, 0, 0);
    EXPECT_EQ(w.view, kRaceListView);
    EXPECT_EQ(w.threeSwitch, 0);
    // A panel is attached when its owner is the window and detached when its owner is null. Both
    // sides are checked, since a panel left attached would still be drawn and take clicks over the
    // new one.
    EXPECT_EQ(w.twoSwitch->owner, &w);
    EXPECT_EQ(w.threeSwitchPanel->owner, nullptr);
    EXPECT_EQ(w.history->owner, nullptr);
    EXPECT_EQ(w.raceList->owner, &w);
    EXPECT_EQ(w.connections->owner, &w);
    // Button 1 of the switch stands for the race list; the switch must show the view that was
    // chosen for it, not the one last pressed.
    EXPECT_NE(w.twoSwitch->buttons[1]->IsPressed(), 0);
    // The flags still ask for the ring, but its orders are for the player's own horses.
    EXPECT_FALSE(w.ring->enabled);
    // The other way the pedigree view stays, and the three-button switch is latched on it.
    w.ShowPedigreeView();
    w.Build(mine, 0xBFFF, 1, 0, 0, 0, 0);
    EXPECT_EQ(w.view, kPedigreeView);
    EXPECT_EQ(w.threeSwitch, 1);
    EXPECT_EQ(w.threeSwitchPanel->owner, &w);
    // Button 0 is the pedigree on the three-button switch. A freshly attached switch has to take
    // over the view already shown.
    EXPECT_NE(w.threeSwitchPanel->buttons[0]->IsPressed(), 0);
    EXPECT_EQ(w.pedigree->owner, &w);
    EXPECT_TRUE(w.ring->enabled);
    EXPECT_TRUE(w.ring->IsAtRest());
    w.Hide();
}

TEST_F(RacehorseWindowTest, ARightClickWithTheRingOpenClosesOnlyTheRing) {
    const uint32_t mine = PlayersHorse();
    ASSERT_LT(mine, kRacehorseNone);
    // Created before the window, so it outlives it and the window always has its ground beneath
    // it.
    const test_support::BusyGround ground;
    RacehorseInfoWindow w;
    w.Build(mine, 0xBFFF, 1, 0, 0, 0, 0);
    ASSERT_TRUE(w.ring->IsAtRest());
    // The buttons beside the ring were clicked before, which brought them to the front: the open
    // ring still stands whole before them.
    RunFor(1000);
    BringPanelToFront(*w.remark);
    BringPanelToFront(*w.notes);
    InputEvent toggle{};
    toggle.type = kEventLeftButton;
    toggle.code = kRingToggleCommand;
    w.OnNotify(toggle);
    // Gives the ring time to finish opening; both the check for an open ring and the picture need
    // it fully out.
    RunFor(1000);
    ASSERT_TRUE(w.IsRingOpen());
    ExpectGolden("racehorse_window_ring_open");
    InputEvent right{};
    right.type = kEventRightButton;
    right.pos = Point{400, 100};
    // A value that is no result of the window, so an untouched result can be told from one that
    // was written.
    g_ModalResult = -1;
    // The click is taken (1) but spent on the ring, which is back at rest at once. The modal
    // result stays -1, so the window itself remains open.
    EXPECT_EQ(w.OnRightButton(right), 1);
    EXPECT_TRUE(w.ring->IsAtRest());
    EXPECT_EQ(g_ModalResult, -1);
    // Set again so the second click lands on the same spot whatever the first call did with the
    // event. With the ring closed, the very same click now leaves the window.
    right.pos = Point{400, 100};
    EXPECT_EQ(w.OnRightButton(right), 1);
    EXPECT_EQ(g_ModalResult, kInfoLeft);
    w.Hide();
}

// ---- Pictures ------------------------------------------------------------------------------------------------

TEST_F(RacehorseWindowTest, ThePlayersHorseLooksAsDrawnInEachView) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t slot = FindHorseExtraSlot(horse);
    const uint32_t age = GetHorseAge(horse);
    std::vector<uint16_t> career;
    // Eight races in weeks 4, 9 ... 39, with numbers going 0, 1, 2 round so that different races
    // appear. With the planned row that makes nine rows, enough for the scroll bar to be in the
    // picture.
    for (uint32_t w = 0; w < 8; ++w) career.push_back(Race(4 + 5 * w, age - 1, w % 3));
    GiveCareer(horse, career);
    // The 1 is the number of seasons back, matching the career at age - 1. The newest race gets a
    // weight 6 below the present one, so its row has a definite figure to show.
    SetResultBodyWeight(career.back(), 0, 1, GetHorseWeight(horse) - 6);
    // Three weeks ahead in the same season. Race takes weeks 0 to 51, so this holds while the
    // present week is 48 or earlier.
    SetPlannedRace(slot, 0, Race(GetPeriod() * 4 + GetWeekOfPeriod() + 3, age));
    // Gives the three curves a steady slope: going back from week 1 to 11, condition rises from 13
    // to 43, fatigue falls from 56 to 16 and the weight drops one code a week.
    for (uint32_t week = 1; week < 12; ++week) {
        SetHorseHistoryFlag(slot, week, 1);
        SetHorseHistoryCondition(slot, week, 10 + 3 * week);
        SetHorseHistoryValue(slot, week, 60 - 4 * week);
        SetHorseHistoryWeight(slot, week, GetHorseBaseWeightCode(horse) - week);
    }
    const test_support::BusyGround ground;
    RacehorseInfoWindow w;
    w.Build(horse, 0xBFFF, 1, 0, 0, 0, 0);
    // The picture is taken after the window has had time to come to rest; the waits after each
    // change of view do the same.
    RunFor(2000);
    ExpectGolden("racehorse_window_race_list");
    w.ShowPedigreeView();
    RunFor(1000);
    ExpectGolden("racehorse_window_pedigree");
    w.ShowHistoryView();
    RunFor(1000);
    ExpectGolden("racehorse_window_history");
    // The planned race's window over the race list, as a click on its row opens it, the horse
    // heading for it.
    w.ShowRaceListView();
    RunFor(1000);
    const uint16_t planned = static_cast<uint16_t>(GetPlannedRace(slot, 0));
    // Makes this horse a runner heading for the race. It is the one candidate the race window is
    // expected to count below.
    SetHorseNextRace(horse, planned, 0);
    // The heap must be ready before Build, which sorts the candidates with it, and is released
    // after the race window has been hidden.
    ASSERT_TRUE(g_ListHeap.Init(kListHeapBytes));   // the candidates' keys
    RaceInfoWindow race;
    race.Build(planned, 4, horse);
    RunFor(1500);
    EXPECT_EQ(race.count, 1u);
    ExpectGolden("race_info_over_racehorse_window");
    // Taken down in reverse order, the upper window before the one it covers.
    race.Hide();
    g_ListHeap.Release();
    w.Hide();
}

TEST_F(RacehorseWindowTest, AHorseBredAbroadShowsItsHomeNameAndDashes) {
    // The picture is tied to this very id, so an empty slot would make the comparison meaningless.
    ASSERT_FALSE(IsRacehorseSlotFree(3000));
    const test_support::BusyGround ground;
    RacehorseInfoWindow w;
    // With flag word 91 the row has neither remark, ring nor notes, as the button row test shows.
    w.Build(3000, 91, 1, 0, 0, 0, 0);
    RunFor(2000);
    ExpectGolden("racehorse_window_3000");
    w.Hide();
}

// ---- The remark ------------------------------------------------------------------------------------------

class RacehorseOrdersTest : public RacehorseWindowTest {
public:
    // The hooks and both modes are global and would carry over into later tests. They are reset
    // before the base class takes down the world.
    void TearDown() override {
        ResetWindowHooks();
        g_OwnerVersusMode = 0;
        SetActivityMode(0);
        RacehorseWindowTest::TearDown();
    }
    // Takes a week from 0 to 51 and splits it just as Race does, so a week set here and a race
    // code made from the same number mean the same week: 10 is period 2, week 2.
    static void SetWeekOfYear(uint32_t w) {
        SetPeriodCounter(w / 4);
        SetWeekCounter(w % 4);
    }
    // Reads a number the code under test has put into the message script for a text to show. A
    // later message may overwrite it, so some tests read it while the message is being said.
    static int32_t Register(uint32_t i) { return g_MessageScript.GetRegister(i); }
};

TEST_F(RacehorseOrdersTest, EverydayRemarksByPlaceRestAndWeekWithTheTrainersValue) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    // A trainer with a detailed record: only such a one has a judgement to speak of.
    if (!IsTrainerDetailed(GetHorseTrainer(horse))) SetHorseTrainer(horse, 0);
    const uint32_t trainer = GetHorseTrainer(horse);
    ASSERT_TRUE(IsTrainerDetailed(trainer));
    SetTrainerJudgement2(trainer, 5);
    SetTrainerRankHistory(trainer, 0, 30);
    // Neither a coming nor a past race is left, so the choice of remark falls to age, place and
    // week.
    ClearHorseNextRace(horse);
    ClearHorseLastRace(horse);
    // A two-year-old at pasture before its stable: by the week of the year.
    SetHorseAgeCode(horse, 0);
    SetHorseInTraining(horse, 0);
    SetHorsePlace(horse, 1);
    // Weeks 8 and 9 are the two sides of a change of message: 59000 up to here, 59004 from the
    // next week.
    SetWeekOfYear(8);
    EXPECT_EQ(ChooseTrainerRemark(horse, trainer, 1, kRaceCodeNone), 59000u);
    EXPECT_EQ(Register(0), 12);
    SetWeekOfYear(9);
    EXPECT_EQ(ChooseTrainerRemark(horse, trainer, 1, kRaceCodeNone), 59004u);
    // With a rank of 30 the number in the register was 12. With 255 it is 5, just the judgement
    // set above, so that value adds nothing.
    SetTrainerRankHistory(trainer, 0, 255);
    // The returned message is not of interest here; the call is made for the register it fills.
    ChooseTrainerRemark(horse, trainer, 1, kRaceCodeNone);
    EXPECT_EQ(Register(0), 5);
    // A three-year-old in training resting at pasture: the weeks left only for a rest.
    SetHorseAgeCode(horse, 1);
    SetHorseInTraining(horse, 1);
    // Reason 1 puts the remaining rest weeks, 6, into the register. With reason 3 the weeks are
    // still 6, but the register goes back to the trainer's value, 5.
    SetHorseRestReason(horse, 1);
    SetHorseRestWeeks(horse, 6);
    EXPECT_EQ(ChooseTrainerRemark(horse, trainer, 1, kRaceCodeNone), 59098u);
    EXPECT_EQ(Register(0), 6);
    SetHorseRestReason(horse, 3);
    EXPECT_EQ(ChooseTrainerRemark(horse, trainer, 1, kRaceCodeNone), 59102u);
    EXPECT_EQ(Register(0), 5);
}

TEST_F(RacehorseOrdersTest, TheOwnerVersusRemarkSpeaksOfTheDamThenThePriceWhateverTheMode) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    g_OwnerVersusMode = 1;
    SetActivityMode(1);
    // The hook is a lambda without captures, so it can reach a local counter only if that is
    // static. A static keeps its value between runs, hence the separate reset.
    static uint32_t asked;
    asked = 0;
    g_WindowHooks.scaleSalePrice = [](uint32_t, uint32_t, uint32_t price) {
        ++asked;
        // The added 7 marks a price that has gone through the hook, so the number spoken shows
        // whether the scaled or the plain price was used.
        return price + 7;
    };
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    int32_t priceSaid = -1;
    // The price is read at the moment message 60091 is said, while the register still belongs to
    // it.
    script.onTalk = [&](const test_support::TalkRecord& t) {
        if (t.message == 60091) priceSaid = Register(0);
    };
    TellTrainerRemark(horse);
    const std::string trainer = "trainer " + std::to_string(GetHorseTrainer(horse)) + ": ";
    // The full scene fixes the order, 12032 before 60091, the speaker, and that nothing else is
    // said.
    EXPECT_EQ(script.Scene(), trainer + "12032\n" + trainer + "60091\n");
    // The price must be scaled once; a second pass would add 7 again and also spoil the check
    // below.
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(priceSaid, static_cast<int32_t>(GetHorsePrice(horse) + 7));
}

// ---- The stable orders -----------------------------------------------------------------------------------

TEST_F(RacehorseOrdersTest, SixMonthsRestInWeek40AsksTwiceAndChangesNothingUntilBothYes) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    SetWeekOfYear(40);
    // Static for the same reason as the counter above: the hook that writes it can't capture.
    static uint32_t removed;
    removed = 0;
    // Reports a planned race for spans of 12 weeks or more. The 24 weeks chosen here meet it,
    // which brings up the second question.
    g_WindowHooks.hasPlannedRaceWithin = [](uint32_t, uint32_t weeks) { return weeks >= 12 ? 1 : 0; };
    g_WindowHooks.removePlannedRacesWithin = [](uint32_t, uint32_t weeks) { removed = weeks; };
    struct Case {
        std::vector<bool> answers;
        int32_t result;
    };
    // The order of the cases matters, as they share one horse. The two refusals must leave it
    // untouched for the next, and only the last case sends it to pasture.
    for (const Case& c : {Case{{false}, 0}, Case{{true, false}, 0}, Case{{true, true}, 1}}) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        // Choice 3 is the six months' rest, 24 weeks, as the removed span and the stored rest
        // weeks confirm.
        script.choices = {3};
        script.answers = {c.answers.begin(), c.answers.end()};
        std::vector<int32_t> returnDate;
        script.onTalk = [&](const test_support::TalkRecord& t) {
            if (t.message == 2080) returnDate = {Register(0), Register(1)};
        };
        EXPECT_EQ(OrderRest(horse), c.result) << script.Transcript();
        // Week 40 + 24 = 64, which is week 12 of the next year of 52 weeks, counted from 0. The
        // message gives it as month 3, week 5.
        EXPECT_EQ(returnDate, (std::vector<int32_t>{3, 5}));
        EXPECT_EQ(script.Has("say 2082"), c.result == 0) << script.Transcript();
        // The planned races go only after the second yes; on a refusal the hook is never called
        // and `removed` keeps its 0.
        EXPECT_EQ(removed, c.result ? 24u : 0u);
        EXPECT_EQ(GetHorsePlace(horse), c.result ? 1u : 0u);
    }
    EXPECT_EQ(GetHorseRestWeeks(horse), 24u);
    EXPECT_EQ(GetHorseRestReason(horse), 1u);
}

TEST_F(RacehorseOrdersTest, ThisWeeksJockeyChangedToTheBookedOneStillReportsAChange) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    SetWeekOfYear(10);
    // Period 2, week 2 is week 2 * 4 + 2 = 10, the week just set. The age is left at 0 here.
    const uint16_t race = MakeRaceCode(2, 2, 1, 0, 9, 0);
    // SetHorseNextRace returns the code it stored, with the horse's own age filled in. That is why
    // the code is read back below instead of using `race`.
    ASSERT_EQ(SetHorseNextRace(horse, race, 1), MakeRaceCode(2, 2, 1, 0, 9, GetHorseAge(horse)));
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    // The booked jockey is the first the race's riding day lets ride, so he heads the candidates.
    uint16_t all[kJockeyCount + 1];
    const uint32_t n = FindJockeys(0x3C100000u, nullptr, all);
    // kJockeyCount stands for "no jockey", so the loop runs until the first suitable one is found.
    uint32_t booked = kJockeyCount;
    for (uint32_t i = 0; i < n && booked == kJockeyCount; ++i) {
        // A jockey may ride if his region that day is the race's own, or 8, which is accepted
        // whatever the race's region.
        const uint32_t region = GetJockeyRidingRegion(all[i], GetCodeDayIndex(code));
        if (region == 8 || region == GetCodeRegion(code)) booked = all[i];
    }
    ASSERT_LT(booked, kJockeyCount);
    // Enters the horse with this jockey beforehand, so the order below finds a booking to change.
    AddEntry(GetEntrySlotOfCode(code, 1), horse, booked);
    ASSERT_EQ(GetHorseEntryJockey(horse), booked);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.answers = {true};
    // Picks the first row of the list, which is the jockey already booked.
    script.picks = {test_support::PickAnswer{{0}}};
    // The return value and message 2097 report a change although the jockey is the same before and
    // after. Callers can't take the 1 as proof of a different jockey.
    EXPECT_EQ(ChangeJockey(horse), 1);
    EXPECT_TRUE(script.Has("ask 2088 → yes")) << script.Transcript();
    EXPECT_TRUE(script.Has("say 2097")) << script.Transcript();
    EXPECT_FALSE(script.Has("say 2092")) << script.Transcript();
    EXPECT_EQ(GetHorseEntryJockey(horse), booked);
}

TEST_F(RacehorseOrdersTest, AnOverseasRaceWithEveryCloseJockeyBusyThatWeekShowsNoList) {
    const uint32_t horse = PlayersHorse();
    // The search begins after the first horse. The second horse is needed to keep a jockey
    // occupied in the same week.
    const uint32_t other = PlayersHorse(horse + 1);
    ASSERT_LT(other, kRacehorseNone);
    SetWeekOfYear(8);
    const uint32_t age = GetHorseAge(horse);
    // Period 3, week 1 is week 13, five weeks after week 8. The fourth argument, 3, makes it a
    // race abroad; the other horse's race in the same week has 0 there.
    const uint16_t abroad = MakeRaceCode(3, 1, 0, 3, 0, age);
    ASSERT_NE(SetHorseNextRace(horse, abroad, 0), kRaceCodeNone);
    ASSERT_EQ(GetWeeksUntilCode(abroad), 5u);
    // One jockey close to the player, planned for the other horse's home race of that week.
    uint16_t home[kJockeyCount + 1];
    const uint32_t n = FindJockeys(0xB0000000u, nullptr, home);
    ASSERT_GT(n, 0u);
    // Leaves exactly one of these jockeys with any affinity, so whether he is free decides the
    // outcome.
    for (uint32_t i = 0; i < n; ++i) SetJockeyAffinity(home[i], i == 0 ? 10 : 0);
    ASSERT_NE(SetHorseNextRace(other, MakeRaceCode(3, 1, 0, 0, 0, GetHorseAge(other)), 0), kRaceCodeNone);
    // When he is busy, nobody is left and message 2094 ends the order. When he is free the order
    // gets as far as question 2095, which the script answers with no, having no answer prepared.
    // Both ways return 0 without a list.
    for (const bool busy : {true, false}) {
        // kJockeyCount as the planned jockey means that none is planned, which sets him free
        // again.
        SetPlannedJockey(FindHorseExtraSlot(other), busy ? home[0] : kJockeyCount);
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        EXPECT_EQ(ChangeJockey(horse), 0);
        EXPECT_EQ(script.Has("say 2094"), busy) << script.Transcript();
        EXPECT_EQ(script.Has("ask 2095 → no"), !busy) << script.Transcript();
        EXPECT_EQ(script.Count("pick"), 0u);
    }
}

TEST_F(RacehorseOrdersTest, TheRegularJockeyComesOnlyFromRatedJockeysOfTheCareer) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t age = GetHorseAge(horse);
    const uint16_t a = Race(10, age - 1), b = Race(20, age - 1);
    GiveCareer(horse, {a, b});
    // The two numbers lie outside the rated jockeys, so the career offers no candidate and the
    // order ends with message 2127.
    SetResultJockey(a, 0, 1, 300);
    SetResultJockey(b, 0, 1, 350);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    EXPECT_EQ(ChooseRegularJockey(horse), 0);
    EXPECT_TRUE(script.Has("say 2127")) << script.Transcript();

    // A rated jockey of the career is offered and, confirmed, becomes the regular one.
    script.Forget();
    // Only the newer race gets a rated jockey. The older one keeps 300, so the list has one row
    // and pick 0 is sure to be jockey 12.
    SetResultJockey(b, 0, 1, 12);
    // Starts with no regular jockey, so finding 12 afterwards proves that it was stored.
    SetHorseJockey(horse, kJockeyCount);
    script.picks = {test_support::PickAnswer{{0}}};
    script.answers = {true};
    EXPECT_EQ(ChooseRegularJockey(horse), 1) << script.Transcript();
    EXPECT_TRUE(script.Has("say 2128")) << script.Transcript();
    EXPECT_EQ(GetHorseJockey(horse), 12u);
}

TEST_F(RacehorseOrdersTest, RetiringRemovesThisWeeksEntryButNeverATwoYearOld) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    SetWeekOfYear(10);
    // Week 10 again, so this is a race of the present week, for which an entry exists that
    // retiring has to take out.
    ASSERT_NE(SetHorseNextRace(horse, MakeRaceCode(2, 2, 1, 0, 9, 0), 1), kRaceCodeNone);
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    const uint32_t entry = GetEntrySlotOfCode(code, 1);
    AddEntry(entry, horse, 12);
    {
        // The braces end the first script and its scope before the second pair is set up, so the
        // transcripts stay apart.
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        // As a two-year-old the horse is refused before any question is asked. The age code is put
        // back afterwards for the real retirement.
        SetHorseAgeCode(horse, 0);
        EXPECT_EQ(RetireRacehorse(horse), 0);
        EXPECT_TRUE(script.Has("say 2136")) << script.Transcript();
        EXPECT_EQ(script.Count("ask"), 0u);
        SetHorseAgeCode(horse, 1);
    }
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.answers = {true};
    g_ModalResult = -1;
    EXPECT_EQ(RetireRacehorse(horse), 1);
    EXPECT_TRUE(script.Has("ask 2142 → yes")) << script.Transcript();
    EXPECT_EQ(g_ModalResult, kInfoClosed);
    // FindEntryPlace returns the size of the field when the horse is not among the runners, one
    // past the last valid place.
    EXPECT_EQ(FindEntryPlace(entry, horse), GetEntrySlotFieldSize(entry));
    EXPECT_TRUE(IsHorseRetiring(horse));
    // The coming race has to go along with the entry, or the horse would still be heading for a
    // race it is no longer entered in.
    EXPECT_EQ(GetHorseNextRace(horse), kRaceCodeNone);
}

// ---- The race options ------------------------------------------------------------------------------------

TEST_F(RacehorseOrdersTest, TheAdviceFollowsTheTemperGradeAndTheOptions) {
    // 15 starts with temper parts 2 and 1: min(15 x 2 / 15 + 1, 3) = 3 whatever the trainer.
    uint32_t horse = kRacehorseNone;
    // Temper part 1 is searched for, while part 2 and the starts are set below. The trainer must
    // have a detailed record, since his judgement is set as well.
    for (uint32_t id = 0; id < kRacehorseOverseasFirst && horse == kRacehorseNone; ++id)
        if (!IsRacehorseSlotFree(id) && GetHorseTemper1(id) == 1 && IsTrainerDetailed(GetHorseTrainer(id))) horse = id;
    ASSERT_LT(horse, kRacehorseNone);
    ClearHorseTurfPlacings(horse);
    ClearHorseDirtPlacings(horse);
    SetHorseTurfPlacings(horse, 3, 15);
    // Here the formula gives 2 + 1 = 3, already the upper limit, so an addition by the trainer
    // couldn't show.
    SetHorseTemper2(horse, 2);
    SetTrainerJudgement2(GetHorseTrainer(horse), 10);
    EXPECT_EQ(RaceOptionTemperGrade(horse, GetHorseTrainer(horse)), 3u);
    // With part 2 at 0 the sum is 0 + 1 = 1. There is room above it now, so a result of 1 proves
    // that nothing was added.
    SetHorseTemper2(horse, 0);
    EXPECT_EQ(RaceOptionTemperGrade(horse, GetHorseTrainer(horse)), 1u);   // judgement 10 never adds

    struct Case {
        uint32_t g, a, c;
        int d;
        bool lowGuts;
        uint32_t message;
    };
    // Several rows differ in a single value. With 2, 0, 0, 0 the guts flag alone turns 2103 into
    // 2102, and with the flag set a first value of 1 instead of 2 gives 2101.
    const Case cases[] = {
        {3, 0, 0, 0, false, 2100}, {1, 0, 0, 0, true, 2101},  {2, 0, 0, 0, true, 2102},
        {2, 0, 0, 0, false, 2103}, {2, 0, 4, 0, true, 2108},  {0, 5, 0, 0, false, 2106},
        {3, 5, 7, 0, false, 2110}, {1, 5, 0, 1, true, 2115},  {2, 5, 0, 1, false, 2114},
        {3, 0, 0, 1, false, 2116}, {2, 5, 7, 1, true, 2119},  {0, 0, 0, 1, true, 2117},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRaceOptionAdvice(c.g, c.a, c.c, c.d, c.lowGuts), c.message) << c.g << " " << c.a << c.c << c.d;
}

TEST_F(RacehorseOrdersTest, TheOptionDialogKeepsGroups0And3ExclusiveAndStoresOnlyOnDecide) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t slot = FindHorseExtraSlot(horse);
    // In mode 0 setting 1 holds the value of group 0, and setting 2 that of group 1. In mode 1
    // setting 1 holds group 3 instead, so one field serves the two groups that exclude each other.
    SetExtraSlotMode(slot, 0);
    SetExtraSlotSetting1(slot, 2);
    SetExtraSlotSetting2(slot, 0);
    SetExtraSlotSetting3(slot, 0);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    // Over the racehorse window whose orders open it, on the main screen.
    const test_support::BusyGround ground;
    RacehorseInfoWindow window;
    window.Build(horse, 0xBFFF, 1, 0, 0, 0, 0);
    RunFor(1000);
    RaceOptionDialog dialog;
    dialog.Build(horse);
    // Build copies the stored settings into the working values. The palette changes these alone,
    // and the slot stays as it was until Store.
    EXPECT_EQ(g_RaceOptionWork[0], 2u);
    // Back before any change ends at once; a second click on group 1's value is no change.
    EXPECT_FALSE(dialog.palette->Choose(1, 0));
    // True means that the dialog is done; with nothing changed there is no question about dropping
    // the choices.
    EXPECT_TRUE(dialog.Cancel());
    EXPECT_TRUE(script.lines.empty()) << script.Transcript();
    // Cancel has asked the modal loop to end. The flag is cleared because the test goes on using
    // the same dialog.
    g_ModalEndFlag = 0;

    // The hits: the none cell and the colour cells from the top (1, 8, 3 ...), widened over the names.
    int32_t group = -1;
    // Neither start value belongs to a cell, so a hit test that wrote nothing would be noticed.
    uint32_t value = 99;
    ASSERT_TRUE(RaceOptionPalette::HitTest(Point{88 + 40, 378 + 8}, group, value));
    EXPECT_EQ(group, 3);
    EXPECT_EQ(value, 0u);
    // The cells begin at y 38, 20 pixels apart. An offset of 43 falls into the third cell, which
    // by the order 1, 8, 3 has the value 3, not 2. The x lies over the name beside it.
    ASSERT_TRUE(RaceOptionPalette::HitTest(Point{336 + 30, 38 + 40 + 3}, group, value));
    EXPECT_EQ(group, 1);
    EXPECT_EQ(value, 3u);
    // An offset of 17 is still in the first step of 20 but below its cell: the gap between two
    // cells is no hit.
    EXPECT_FALSE(RaceOptionPalette::HitTest(Point{336 + 30, 38 + 17}, group, value));

    // Choosing in group 3 sets group 0 back from 2 to 0, as the next line shows.
    EXPECT_TRUE(dialog.palette->Choose(3, 5));
    EXPECT_EQ(g_RaceOptionWork[0], 0u);
    EXPECT_TRUE(dialog.palette->Choose(1, 3));
    dialog.ShowHelp(RaceOptionDialog::QuarterAt(Point{300, 100}));
    EXPECT_EQ(dialog.preview->helpQuarter, 1u);
    // Quarters are numbered 0 to 3; 4 means that the point lies in none of them.
    EXPECT_EQ(RaceOptionDialog::QuarterAt(Point{196, 100}), 4u);   // the border between two quarters
    RunFor(500);
    ExpectGolden("race_option_dialog");
    // Now that values have changed, going back asks first. The script says no, so the dialog stays
    // open and the slot keeps mode 0.
    EXPECT_FALSE(dialog.Cancel());
    EXPECT_TRUE(script.Has("ask 2122 → no")) << script.Transcript();
    EXPECT_EQ(GetExtraSlotMode(slot), 0u);
    dialog.Store();
    // A value in group 3 makes it mode 1, with that value, 5, in setting 1, where group 0's 2
    // stood before.
    EXPECT_EQ(GetExtraSlotMode(slot), 1u);
    EXPECT_EQ(GetExtraSlotSetting1(slot), 5u);
    EXPECT_EQ(GetExtraSlotSetting2(slot), 3u);
    dialog.Hide();
    window.Hide();
}

// ---- The horse information screen ---------------------------------------------------------------------

TEST_F(RacehorseOrdersTest, TheRanchManagersRemarkOnAHorseBeforeItsStable) {
    // A horse of neither surface nor distance remark: 1601-2399 m, not a dirt horse.
    uint32_t horse = kRacehorseNone;
    // Surface and distance are loaded values, so the test looks for a horse that fits. Such a
    // horse gets past the remarks on both and reaches those on reserve and speed.
    for (uint32_t id = 0; id < kRacehorseOverseasFirst && horse == kRacehorseNone; ++id)
        if (!IsRacehorseSlotFree(id) && GetHorseSurface(id) != 2 && GetHorseDistance(id) > 1600 &&
            GetHorseDistance(id) < 2400)
            horse = id;
    ASSERT_LT(horse, kRacehorseNone);
    struct Case {
        uint32_t reserve, health, ageCode, speed, message;
    };
    // The first two rows differ only in the growth reserve, 30 against 40. The middle rows put the
    // speed limit for age code 1 between 37 and 38; at age code 0 a speed of 44 still counts as
    // below it.
    for (const Case& c : {Case{30, 1, 0, 45, 7182}, Case{40, 1, 0, 45, 7191}, Case{40, 3, 1, 37, 7192},
                          Case{40, 3, 1, 38, 7191}, Case{40, 3, 0, 44, 7191 + 1}}) {
        SetHorseGrowthReserve(horse, c.reserve);
        SetHorseHealth2(horse, c.health);
        SetHorseAgeCode(horse, c.ageCode);
        SetHorseSpeed(horse, c.speed);
        EXPECT_EQ(ChooseHorseRemark(horse), c.message) << c.reserve << " " << c.speed;
    }
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    // The horse still has the values of the last case, so the remark spoken must be 7192.
    ShowHorseRemark(horse);
    EXPECT_EQ(script.Scene(), "ranch-person " + std::to_string(GetPlayerRanchManager()) + ": 7192\n");
}

TEST_F(RacehorseOrdersTest, TheProvisionalNameCountsDownToZeroAndNoFurther) {
    const uint32_t horse = OtherHorse();
    ASSERT_LT(horse, kRacehorseNone);
    // This is the whole provisional name with its number at the end, in spite of the variable's
    // name. The comparison below cuts the number off.
    const std::string dam = HorseProvisionalName(horse);
    // The number is 1 minus the age code, stopped at zero: codes 0 and 1 give 01 and 00, while 2
    // and 5 stay at 00 instead of going below.
    for (const auto& [ageCode, ending] : std::vector<std::pair<uint32_t, std::string>>{
             {0, "０１"}, {1, "００"}, {2, "００"}, {5, "００"}}) {
        SetHorseAgeCode(horse, ageCode);
        const std::string name = HorseProvisionalName(horse);
        // Guards the subtraction in the next line, which would wrap round for a name shorter than
        // its ending.
        ASSERT_GE(name.size(), ending.size());
        EXPECT_EQ(name.substr(name.size() - ending.size()), ending) << ageCode;
        // The endings are equal in bytes, two full-width digits, so cutting that length from both
        // names leaves the part that must not change with age.
        EXPECT_EQ(name.substr(0, name.size() - ending.size()), dam.substr(0, dam.size() - ending.size()));
    }
}

TEST_F(RacehorseOrdersTest, TheScreenAsksTheSecretaryOnTheMarkAndARightClickCloses) {
    const uint32_t horse = OtherHorse();
    ASSERT_LT(horse, kRacehorseNone);
    // A two-year-old not yet in training, with no race before or behind it, in place 0 so that a
    // change of place by the screen would be seen.
    SetHorseAgeCode(horse, 0);
    SetHorseInTraining(horse, 0);
    ClearHorseNextRace(horse);
    ClearHorseLastRace(horse);
    SetHorsePlace(horse, 0);
    const test_support::BusyGround ground;
    HorseInfoScreen w;
    w.Build(horse, 0x1000F, 1, 0, 0, 1, 0);
    RunFor(2000);
    EXPECT_EQ(GetHorsePlace(horse), 0u);   // drawn at pasture, kept in its place
    EXPECT_FALSE(w.ring->enabled);
    ExpectGolden("horse_info_screen");
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    InputEvent click{};
    click.type = kEventLeftButton;
    click.code = kMarkCommand;
    // First the question is refused: the modal result stays -1 and message 7181 is said. The same
    // click with a yes then ends the screen with kInfoMarked.
    script.answers = {false};
    g_ModalResult = -1;
    w.OnNotify(click);
    EXPECT_EQ(g_ModalResult, -1);
    EXPECT_TRUE(script.Has("say 7181")) << script.Transcript();
    script.answers = {true};
    w.OnNotify(click);
    EXPECT_EQ(g_ModalResult, kInfoMarked);

    g_ModalResult = -1;
    InputEvent right{};
    right.type = kEventRightButton;
    right.pos = Point{740, 570};   // over the close button
    // The position makes no difference: a right click leaves the screen even over a button that
    // would react to the left one.
    EXPECT_EQ(w.OnRightButton(right), 1);
    EXPECT_EQ(g_ModalResult, kInfoLeft);
    w.Hide();
}

TEST_F(RacehorseOrdersTest, TheHorseListShowsTheHoveredHorseAtPastureAboveTheList) {
    std::vector<uint16_t> ids;
    // Runs on until twelve used slots are found. There is no upper limit, so the world must hold
    // at least that many horses from id 100 on.
    for (uint32_t id = 100; ids.size() < 12; ++id) {
        if (IsRacehorseSlotFree(id)) continue;
        // Nine two-year-olds followed by three three-year-olds, so the list shows both ages.
        SetHorseAgeCode(id, ids.size() < 9 ? 0 : 1);
        SetHorseInTraining(id, 0);
        ClearHorseNextRace(id);
        ClearHorseLastRace(id);
        ids.push_back(static_cast<uint16_t>(id));
    }
    // Closes the list with an end mark. The count given to Build is 12 and leaves it out.
    ids.push_back(kRacehorseNone);
    PickerOptions o;
    o.flags = kPickerClose;
    const test_support::BusyGround ground;
    HorseListPanel screen;
    screen.Build(ids.data(), o, 12, 0, nullptr);
    RunFor(2000);
    ExpectGolden("horse_list");
    screen.Hide();
}

TEST_F(RacehorseOrdersTest, TheOptionOrderTakesItsClicksFromThePaletteToTheDecideButton) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t slot = FindHorseExtraSlot(horse);
    // Starts in mode 0 with group 0 chosen, so the change to mode 1 at the end must come from the
    // click on group 3.
    SetExtraSlotMode(slot, 0);
    SetExtraSlotSetting1(slot, 2);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.answers = {true};
    // Group 3's fifth colour cell (value 5), then the decide button.
    ClickAt(404 + 148 + 4, 120 + 238 + 4 * 20 + 4, 200);
    // Both clicks are queued beforehand, because the dialog runs its own loop and returns only
    // when it ends. This one comes later than the first, so the value is chosen before it is
    // decided on.
    ClickAt(404 + 232 + 32, 120 + 399 + 32, 800);
    EXPECT_EQ(RunRaceOptionDialog(horse), 1);
    EXPECT_TRUE(script.Has("ask 2121 → yes")) << script.Transcript();
    // The slot is written once question 2121 has been answered with yes; group 3's value then
    // stands in setting 1.
    EXPECT_EQ(GetExtraSlotMode(slot), 1u);
    EXPECT_EQ(GetExtraSlotSetting1(slot), 5u);
}

}  // namespace
