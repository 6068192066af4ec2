// The racehorse information window over the generated world: the shared value functions, the
// button row by the flag word, the race list's rows, marker and scroll bar, the history graph's
// points and markers (a circular chain of stored races included), the finishing-place colours, the
// commentator's race-right line, page turns between owners, the right click with the ring open, and
// golden pictures of the three views and of a horse bred abroad.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/horse_extra_slots.h"
#include "database/race_calendar.h"
#include "database/race_result.h"
#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "database/trainer.h"
#include "framework/input_event.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/screen_buttons.h"
#include "info/horse_display.h"
#include "info/pedigree_panels.h"
#include "info/racehorse_history_graph.h"
#include "info/racehorse_panels.h"
#include "info/racehorse_race_list.h"
#include "info/racehorse_window.h"
#include "media/message_text.h"
#include "tests/info/info_world_fixture.h"

namespace {

using info_test::InfoWindowTest;

// ---- The shared value functions -----------------------------------------------------------------------

TEST(HorseDisplay, AmountsWeightChangesYearsAndRests) {
    EarningsPart parts[3];
    ASSERT_EQ(LayOutEarningsAmount(12345, parts), 3);
    EXPECT_STREQ(parts[0].text, " 1");
    EXPECT_EQ(parts[1].dx, 16);
    EXPECT_STREQ(parts[1].text, "億");
    EXPECT_EQ(parts[2].dx, 32);
    EXPECT_STREQ(parts[2].text, "2345万円");
    ASSERT_EQ(LayOutEarningsAmount(9999, parts), 1);
    EXPECT_EQ(parts[0].dx, 32);
    EXPECT_STREQ(parts[0].text, "9999万円");

    struct Change {
        int32_t change;
        const char* text;
    };
    for (const Change& c : {Change{0, "(±0)"}, Change{-6, "(－6)"}, Change{4, "(＋4)"}, Change{kNoWeightChange, ""}}) {
        char out[16];
        FormatWeightChange(c.change, out);
        EXPECT_STREQ(out, c.text) << c.change;
    }

    char year[8];
    FormatString(year, "%02d", static_cast<int32_t>(RaceListYear(5, 2, 4)));
    EXPECT_STREQ(year, "04");
    EXPECT_EQ(RaceListYear(2024, 3, 5) + 2, RaceListYear(2024, 5, 5));   // a race two seasons back

    char rest[32];
    FormatRestWeeks(6, rest);
    EXPECT_STREQ(rest, "放牧  １カ月");
    FormatRestWeeks(3, rest);
    EXPECT_STREQ(rest, "放牧  ３週間");
}

// ---- Fixture: the player's horses --------------------------------------------------------------------

class RacehorseWindowTest : public InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        // The stored results and the player-horse slots are no part of the loaded tables: each test
        // starts without any.
        ClearStoredResults();
        ClearAllHorseExtraSlots();
    }
    // The first home-bred horse of another owner, with its starts and history as given.
    static uint32_t OtherHorse(uint32_t after = 1) {
        for (uint32_t id = after; id < 2900; ++id)
            if (!IsRacehorseSlotFree(id) && !IsPlayerHorse(id)) return id;
        return kRacehorseNone;
    }
    // A three-year-old made the player's, in training, with a player-horse slot, an empty plan and
    // no history before this week.
    static uint32_t PlayersHorse(uint32_t after = 0) {
        const uint32_t id = OtherHorse(after);
        if (id >= kRacehorseNone) return id;
        SetHorseOwner(id, kPlayerOwner);
        SetHorseAgeCode(id, 1);
        SetHorseInTraining(id, 1);
        SetHorsePlace(id, 0);
        const uint32_t slot = AllocHorseExtraSlot(id);
        if (slot >= kExtraSlotNone) return kRacehorseNone;
        ClearRacePlan(slot);
        ClearHorseHistory(slot);
        return id;
    }
    // A race code of week w (0-51) of the horse's season `age`.
    static uint16_t Race(uint32_t w, uint32_t age, uint32_t number = 0) {
        return MakeRaceCode(w / 4, w % 4, 0, 0, number, age);
    }
    // Stores a career of `codes` (oldest first), the horse winning each race.
    static void GiveCareer(uint32_t horse, const std::vector<uint16_t>& codes) {
        const uint32_t age = GetHorseAge(horse);
        uint16_t previous = kRaceCodeNone;
        for (uint16_t code : codes) {
            const uint32_t back = age - GetCodeAge(code);
            SetResultRunner(code, 0, back, horse);
            SetResultPrevRace(code, 0, back, previous);
            previous = code;
        }
        SetHorseLastRace(horse, previous);
    }
};

TEST_F(RacehorseWindowTest, AptitudesShowFromTheStartsTheTrainersJudgementAllows) {
    const uint32_t horse = OtherHorse();
    ASSERT_LT(horse, kRacehorseNone);
    // A trainer whose judgement is graded 4.
    uint32_t trainer = 222;
    for (uint32_t t = 0; t < 222 && trainer == 222; ++t)
        if (GetTrainerJudgement2Grade(t) == 4) trainer = t;
    ASSERT_LT(trainer, 222u);
    struct Case {
        uint32_t trainer, growth, starts;
        bool shown;
    };
    const Case cases[] = {
        {222, 0, 9, false}, {222, 0, 10, true},       // no trainer: 5 + 5
        {trainer, 3, 8, false}, {trainer, 3, 9, true}, // grade 4: 1 + 8
    };
    for (const Case& c : cases) {
        SetHorseTrainer(horse, c.trainer);
        SetHorseGrowthType(horse, c.growth);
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
        EXPECT_EQ(w.ring->shownPos.x, c.ringPlace - 66) << c.flags;
        EXPECT_EQ(w.notes->shownPos.x, c.notes) << c.flags;
        EXPECT_EQ(w.mark->shownPos.x, c.mark) << c.flags;
        EXPECT_EQ(w.remark->active != 0, c.remarkOn) << c.flags;
        EXPECT_EQ(w.ring->enabled, c.ringOn) << c.flags;
        EXPECT_EQ(w.notes->active != 0, c.notesOn) << c.flags;
        EXPECT_EQ(w.mark->active, 0) << c.flags;   // no marking bit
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
    const uint16_t p0 = Race(40, age), p3 = Race(44, age), p7 = Race(48, age);
    SetPlannedRace(slot, 0, p0);
    SetPlannedRace(slot, 3, p3);
    SetPlannedRace(slot, 7, p7);
    const uint16_t old = Race(10, age - 1), last = Race(20, age - 1);
    GiveCareer(horse, {old, last});
    RacehorseRaceListPanel list(horse, 0);
    ASSERT_EQ(list.TotalRows(), 5u);
    const std::vector<uint16_t> rows{list.RowCode(0), list.RowCode(1), list.RowCode(2), list.RowCode(3), list.RowCode(4)};
    EXPECT_EQ(rows, (std::vector<uint16_t>{p7, p3, p0, last, old}));
    // Between the third row (plan entry 0) and the fourth (the last race run).
    EXPECT_EQ(list.MarkerY(), (3 + 2) * 24);
    EXPECT_FALSE(IsScrollBarAttached(list, list.scrollBar));
}

TEST_F(RacehorseWindowTest, TheBarComesWithTheEighthRowAndPagingStopsAtTheLastPage) {
    const uint32_t horse = PlayersHorse();
    ASSERT_LT(horse, kRacehorseNone);
    const uint32_t age = GetHorseAge(horse);
    // One upcoming row (no plan) and six races run: seven rows.
    std::vector<uint16_t> career;
    for (uint32_t w = 0; w < 6; ++w) career.push_back(Race(4 + 4 * w, age - 1));
    GiveCareer(horse, career);
    RacehorseRaceListPanel list(horse, 0);
    EXPECT_EQ(list.TotalRows(), 7u);
    EXPECT_FALSE(IsScrollBarAttached(list, list.scrollBar));
    career.push_back(Race(40, age - 1));
    GiveCareer(horse, career);
    list.SetHorse(horse);
    ASSERT_EQ(list.TotalRows(), 8u);
    ASSERT_TRUE(IsScrollBarAttached(list, list.scrollBar));
    EXPECT_EQ(list.scrollBar.page, 7u);
    EXPECT_EQ(list.scrollBar.maximum, 8u);
    InputEvent page{};
    page.type = kEventLeftButton;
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
    SetHorseHistoryValue(slot, 0, 100);
    SetHorseHistoryWeight(slot, 0, GetHorseBaseWeightCode(horse) - 20);
    SetHorseHistoryFlag(slot, 1, 1);
    SetHorseHistoryCondition(slot, 1, 50);
    SetHorseHistoryValue(slot, 1, 0);
    SetHorseHistoryWeight(slot, 1, GetHorseBaseWeightCode(horse) + 20);
    // A race this week whose stored result names itself as the race before: a circle.
    const uint32_t age = GetHorseAge(horse);
    const uint16_t now = Race(GetPeriod() * 4 + GetWeekOfPeriod(), age);
    SetResultRunner(now, 0, 0, horse);
    SetResultPrevRace(now, 0, 0, now);
    SetHorseLastRace(horse, now);
    RacehorseHistoryGraph graph(horse);
    auto y = [&](const LineGraph& g, int32_t i) { return LineGraphPoint(kHistoryGraphArea, kHistoryGraphStep, g, i).y; };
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
    const uint16_t far = Race(w, w > GetPeriod() * 4 + GetWeekOfPeriod() ? age - 1 : age);
    SetResultRunner(far, 0, age - GetCodeAge(far), horse);
    SetResultPrevRace(far, 0, age - GetCodeAge(far), kRaceCodeNone);
    SetResultPrevRace(now, 0, 0, far);
    graph.LoadHistory();
    for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(graph.markers[i], kRaceCodeNone) << i;
}

// ---- Small drawings and lines --------------------------------------------------------------------------

TEST_F(RacehorseWindowTest, FinishingPlacesAreTintedByPlace) {
    RacehorseHistoryGraph canvas(OtherHorse());
    canvas.Show();
    struct Case {
        uint32_t place;
        uint16_t colour;
    };
    for (const Case& c : {Case{0, 18499}, Case{1, 22912}, Case{2, 17952}, Case{10, 1057}}) {
        canvas.DrawBox(0, 0, 16, 16, 0, 0, 0);
        DrawTintedIcon(canvas, 0, 0, 0, c.place);
        uint16_t pixels[16 * 16];
        canvas.ReadPixels(0, 0, 16, 16, pixels);
        std::vector<uint16_t> colours;
        for (uint16_t p : pixels)
            if (p) colours.push_back(p);
        ASSERT_FALSE(colours.empty()) << c.place;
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
    std::strcpy(names[0], GetRaceName(GetRaceRightTargetRace(1)));
    std::strcpy(names[1], GetRaceName(GetRaceRightTargetRace(3)));
    char want[128], got[128];
    FormatString(want, GetMessageText(39004), names[0], names[1]);
    EXPECT_STREQ(RacehorseRaceRightLine(horse, got, sizeof got), want);
    ASSERT_TRUE(AddRaceRight0(horse));
    EXPECT_STREQ(RacehorseRaceRightLine(horse, got, sizeof got), GetMessageText(39003));
    EXPECT_STREQ(RacehorseRaceRightLine(OtherHorse(horse + 1), got, sizeof got), "");
}

// ---- Page turns and the right click ----------------------------------------------------------------------

TEST_F(RacehorseWindowTest, PagingToAnotherOwnerFromTheHistoryViewBringsTheRaceListAndTheTwoButtonSwitch) {
    const uint32_t mine = PlayersHorse();
    const uint32_t theirs = OtherHorse(mine + 1);
    ASSERT_LT(theirs, kRacehorseNone);
    RacehorseInfoWindow w;
    w.Build(mine, 0xBFFF, 1, 0, 0, 0, 0);
    w.ShowHistoryView();
    ASSERT_EQ(w.view, kHistoryView);
    w.Build(theirs, 0xBFFF, 1, 0, 1, 0, 0);
    EXPECT_EQ(w.view, kRaceListView);
    EXPECT_EQ(w.threeSwitch, 0);
    EXPECT_EQ(w.twoSwitch->owner, &w);
    EXPECT_EQ(w.threeSwitchPanel->owner, nullptr);
    EXPECT_EQ(w.history->owner, nullptr);
    EXPECT_EQ(w.raceList->owner, &w);
    EXPECT_EQ(w.connections->owner, &w);
    EXPECT_NE(w.twoSwitch->buttons[1]->IsPressed(), 0);
    EXPECT_FALSE(w.ring->enabled);
    // The other way the pedigree view stays, and the three-button switch is latched on it.
    w.ShowPedigreeView();
    w.Build(mine, 0xBFFF, 1, 0, 0, 0, 0);
    EXPECT_EQ(w.view, kPedigreeView);
    EXPECT_EQ(w.threeSwitch, 1);
    EXPECT_EQ(w.threeSwitchPanel->owner, &w);
    EXPECT_NE(w.threeSwitchPanel->buttons[0]->IsPressed(), 0);
    EXPECT_EQ(w.pedigree->owner, &w);
    EXPECT_TRUE(w.ring->enabled);
    EXPECT_TRUE(w.ring->IsAtRest());
    w.Hide();
}

TEST_F(RacehorseWindowTest, ARightClickWithTheRingOpenClosesOnlyTheRing) {
    const uint32_t mine = PlayersHorse();
    ASSERT_LT(mine, kRacehorseNone);
    RacehorseInfoWindow w;
    w.Build(mine, 0xBFFF, 1, 0, 0, 0, 0);
    ASSERT_TRUE(w.ring->IsAtRest());
    InputEvent toggle{};
    toggle.type = kEventLeftButton;
    toggle.code = kRingToggleCommand;
    w.OnNotify(toggle);
    RunFor(1000);
    ASSERT_TRUE(w.IsRingOpen());
    InputEvent right{};
    right.type = kEventRightButton;
    right.pos = Point{400, 100};
    g_ModalResult = -1;
    EXPECT_EQ(w.OnRightButton(right), 1);
    EXPECT_TRUE(w.ring->IsAtRest());
    EXPECT_EQ(g_ModalResult, -1);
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
    for (uint32_t w = 0; w < 8; ++w) career.push_back(Race(4 + 5 * w, age - 1, w % 3));
    GiveCareer(horse, career);
    SetResultBodyWeight(career.back(), 0, 1, GetHorseWeight(horse) - 6);
    SetPlannedRace(slot, 0, Race(GetPeriod() * 4 + GetWeekOfPeriod() + 3, age));
    for (uint32_t week = 1; week < 12; ++week) {
        SetHorseHistoryFlag(slot, week, 1);
        SetHorseHistoryCondition(slot, week, 10 + 3 * week);
        SetHorseHistoryValue(slot, week, 60 - 4 * week);
        SetHorseHistoryWeight(slot, week, GetHorseBaseWeightCode(horse) - week);
    }
    RacehorseInfoWindow w;
    w.Build(horse, 0xBFFF, 1, 0, 0, 0, 0);
    RunFor(2000);
    ExpectGolden("racehorse_window_race_list");
    w.ShowPedigreeView();
    RunFor(1000);
    ExpectGolden("racehorse_window_pedigree");
    w.ShowHistoryView();
    RunFor(1000);
    ExpectGolden("racehorse_window_history");
    w.Hide();
}

TEST_F(RacehorseWindowTest, AHorseBredAbroadShowsItsHomeNameAndDashes) {
    ASSERT_FALSE(IsRacehorseSlotFree(3000));
    RacehorseInfoWindow w;
    w.Build(3000, 91, 1, 0, 0, 0, 0);
    RunFor(2000);
    ExpectGolden("racehorse_window_3000");
    w.Hide();
}

}  // namespace
