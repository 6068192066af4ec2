// The race-schedule planner on the crafted planning world: who may open it, the rest, removal,
// confirmation and closing commands answered from a script, and its golden picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "database/rules/race_plan.h"
#include "breeding/rotation_planner.h"
#include "breeding/rotation_template_list.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/modal_flags.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/modal.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/screen_ground.h"

namespace {

using namespace plan_test;

constexpr uint32_t kHorse = 1;

class RotationPlannerScreen : public SeasonScreenWorld {
protected:
    void SetUp() override {
        SeasonScreenWorld::SetUp();
        SetToday(5, 2);   // week 22: June
        Racer(kHorse, 3);
        SetHorseOwner(kHorse, kPlayerOwner);
        slot_ = AllocHorseExtraSlot(kHorse);
        ASSERT_LT(slot_, kExtraSlotCount);
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
    }
    void TearDown() override {
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        SeasonScreenWorld::TearDown();
    }

    // A named race of the race master in a week of this year, for the horse's age.
    uint16_t Race(uint32_t race, uint32_t week, uint32_t type = 0, const plan_test::Race& r = Open()) {
        static const char* const kNames[] = {"若葉ステークス", "青葉賞", "白百合ステークス", "ニエル賞"};
        races_.NameRace(race, 1 + race % 4, kNames[race % 4]);
        return Aged(AddRace(race, Code(week, type, type == 0 ? 5 : 0), r), 3);
    }
    // The horse's stored schedule: the next race, then the planned entries.
    void Schedule(const std::vector<uint16_t>& codes) {
        for (size_t i = 0; i < codes.size(); ++i) SetPlannedRace(slot_, static_cast<uint32_t>(i), codes[i]);
    }
    std::vector<uint16_t> Entries(const RotationPlan& p) const { return {p.entries, p.entries + p.count}; }
    std::string Trainer() const { return "open trainer " + std::to_string(GetHorseTrainer(kHorse)) + "\n"; }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
    uint32_t slot_ = 0;
};

TEST_F(RotationPlannerScreen, AHorseAtPastureOrNotInTrainingGetsNoPlanner) {
    // Never raced and nothing planned: not yet in training.
    EXPECT_EQ(RunRotationPlanner(kHorse), 0);
    EXPECT_EQ(script_.Transcript(), "say 2009\n");
    SetHorseNextRace(kHorse, Race(50, 30), 0);
    SetHorsePlace(kHorse, 1);
    script_.Forget();
    EXPECT_EQ(RunRotationPlanner(kHorse), 0);
    EXPECT_EQ(script_.Transcript(), "say 2008\n");
}

TEST_F(RotationPlannerScreen, DecidingAnEmptySchedule) {
    struct Case {
        uint32_t month;
        uint32_t age;
        const char* said;
        int32_t result;
    } cases[] = {{11, 7, "say 2013\n", 1}, {10, 7, "say 2012\n", -1}, {11, 6, "say 2012\n", -1}};
    for (const Case& c : cases) {
        uint32_t period = 0, week = 0;
        CalendarToPeriod(c.month, 0, &period, &week);
        SetToday(period, week);
        Racer(kHorse, c.age);
        SetHorseOwner(kHorse, kPlayerOwner);
        RotationEditPanel panel(kHorse);
        panel.Build();
        script_.Forget();
        g_ModalResult = -1;
        panel.OnDecide();
        EXPECT_EQ(script_.Transcript(), c.said) << c.month << " " << c.age;
        EXPECT_EQ(g_ModalResult, c.result) << c.month << " " << c.age;
    }
}

TEST_F(RotationPlannerScreen, DecidingStoresTheSchedule) {
    const uint16_t a = Race(50, 24), b = Race(51, 30);
    Schedule({a});
    RotationEditPanel panel(kHorse);
    panel.Build();
    panel.plan.Add(b);
    panel.OnDecide();
    EXPECT_EQ(g_ModalResult, 1);
    EXPECT_EQ(GetPlannedRace(slot_, 1), b);
}

TEST_F(RotationPlannerScreen, ClosingWithChangesAsksFirst) {
    const uint16_t a = Race(50, 24);
    Schedule({a});
    RotationEditPanel panel(kHorse);
    panel.Build();
    panel.OnClose();   // nothing changed: closes at once
    EXPECT_EQ(g_ModalEndFlag, 1);
    EXPECT_EQ(script_.Transcript(), "");

    g_ModalEndFlag = 0;
    script_.answers = {true};
    panel.OnRemoveEntry(0);
    EXPECT_EQ(panel.plan.count, 0u);
    script_.Forget();
    panel.OnClose();   // declined: the planner stays with its change
    EXPECT_EQ(script_.Transcript(), Trainer() + "ask 2010 → no\nclose\n");
    EXPECT_EQ(g_ModalEndFlag, 0);
    EXPECT_EQ(panel.plan.count, 0u);

    script_.Forget();
    script_.answers = {true};
    panel.OnClose();
    EXPECT_EQ(script_.Transcript(), Trainer() + "ask 2010 → yes\nsay 2011\nclose\n");
    EXPECT_EQ(g_ModalEndFlag, 1);
    EXPECT_EQ(GetHorseNextRace(kHorse), a);   // the horse keeps its schedule
}

TEST_F(RotationPlannerScreen, RemovingARestOrARace) {
    const uint16_t a = Race(50, 24), b = Race(51, 34);
    Schedule({a, MakeRestCode(4), b});
    RotationEditPanel panel(kHorse);
    panel.Build();
    panel.OnRemoveEntry(1);   // declined
    EXPECT_EQ(script_.Transcript(), Trainer() + "ask 2058 → no\nclose\n");
    EXPECT_EQ(panel.plan.count, 3u);
    EXPECT_FALSE(panel.changed);

    script_.Forget();
    script_.answers = {true};
    panel.OnRemoveEntry(0);
    EXPECT_EQ(script_.Transcript(), Trainer() + "ask 2056 → yes\nsay 2057\nclose\n");
    EXPECT_EQ(Entries(panel.plan), (std::vector<uint16_t>{b}));   // its rest went with it
    EXPECT_TRUE(panel.changed);
    EXPECT_EQ(GetHorseNextRace(kHorse), a);   // not before the schedule is decided
}

TEST_F(RotationPlannerScreen, RestsAreOfferedBehindRacesWithoutOne) {
    const uint16_t a = Race(50, 24), b = Race(51, 30), c = Race(52, 40);
    // a has its rest: b and c are offered. A 3-month rest behind b cuts c.
    Schedule({a, MakeRestCode(4), b, c});
    RotationEditPanel panel(kHorse);
    panel.Build();
    const std::string names = std::string(GetRaceName(51)) + " " + GetRaceName(52);
    const std::string lengths = "menu -1,-1 １カ月 ２カ月 ３カ月 ６カ月";
    script_.choices = {0, 2};
    script_.answers = {true};
    panel.OnRest();
    EXPECT_EQ(script_.Transcript(), "say 2049\nmenu -1,-1 " + names + " → 0\nsay 2050\n" + lengths + " → 2\n" +
                                        Trainer() + "ask 2051 → yes\nsay 2052\nsay 2055\nclose\n");
    EXPECT_EQ(Entries(panel.plan), (std::vector<uint16_t>{a, MakeRestCode(4), b, MakeRestCode(12)}));
    EXPECT_TRUE(panel.changed);

    // Every race has its rest: nothing to offer.
    script_.Forget();
    panel.OnRest();
    EXPECT_EQ(script_.Transcript(), "say 2048\n");

    // Empty and full schedules.
    RotationEditPanel other(kHorse);
    other.Build();
    other.plan.Clear(true);
    script_.Forget();
    other.OnRest();
    EXPECT_EQ(script_.Transcript(), "say 2046\n");
    for (uint32_t w = 24; w < 44; w += 2) other.plan.entries[other.plan.count++] = Aged(Code(w), 3);
    script_.Forget();
    other.OnRest();
    EXPECT_EQ(script_.Transcript(), "say 2047\n");
}

TEST_F(RotationPlannerScreen, AOneMonthRestAsksAboutTheRacesItCuts) {
    struct Case {
        const char* name;
        uint32_t nextWeek;
        uint32_t type;
        const char* question;
    } cases[] = {
        {"a race five weeks after", 29, 0, "ask 2051"},
        {"a race six weeks after", 30, 0, nullptr},
        {"a race abroad seven weeks after", 31, 3, "ask 2053"},
        {"a race abroad eight weeks after", 32, 3, nullptr},
    };
    for (const Case& c : cases) {
        const uint16_t first = Race(50, 24), next = Race(60 + c.nextWeek, c.nextWeek, c.type);
        RotationEditPanel panel(kHorse);
        panel.Build();
        panel.plan.Clear(false);
        panel.plan.Add(first);
        panel.plan.Add(next);
        script_.Forget();
        script_.choices = {0, 0};
        panel.OnRest();   // the question is declined: nothing changes
        const std::string t = script_.Transcript();
        if (c.question != nullptr) {
            EXPECT_NE(t.find(std::string(c.question) + " → no\nclose\n"), std::string::npos) << c.name << "\n" << t;
            EXPECT_EQ(Entries(panel.plan), (std::vector<uint16_t>{first, next})) << c.name;
        } else {
            EXPECT_NE(t.find("say 2055\n"), std::string::npos) << c.name << "\n" << t;
            EXPECT_EQ(Entries(panel.plan), (std::vector<uint16_t>{first, MakeRestCode(4), next})) << c.name;
        }
    }
}

TEST_F(RotationPlannerScreen, AFullScheduleTakesNoRace) {
    RotationEditPanel panel(kHorse);
    panel.Build();
    for (uint32_t w = 24; w < 44; w += 2) panel.plan.entries[panel.plan.count++] = Aged(Code(w), 3);
    panel.OnAddRace();
    EXPECT_EQ(script_.Transcript(), "say 2014\n");
    EXPECT_EQ(g_RotationPanel, nullptr);
}

TEST_F(RotationPlannerScreen, AProposedRaceJoinsTheSchedule) {
    const uint16_t a = Race(50, 24), b = Race(51, 20);   // week 20 has passed: next year's
    Schedule({a});
    RotationEditPanel panel(kHorse);
    panel.Build();
    EXPECT_EQ(RotationPlanner::ProposeRace(b), 0);   // no planner asks
    g_RotationPanel = &panel;
    EXPECT_NE(RotationPlanner::ProposeRace(StripCodeAge(b)), 0);
    g_RotationPanel = nullptr;
    EXPECT_EQ(script_.Transcript(), Trainer() + "say 2039\nclose\n");
    EXPECT_EQ(Entries(panel.plan), (std::vector<uint16_t>{a, Aged(b, 4)}));
    EXPECT_TRUE(panel.accepted);
    EXPECT_TRUE(panel.changed);
}

TEST_F(RotationPlannerScreen, ARowButtonRemovesAndTheDecideButtonStores) {
    const uint16_t a = Race(50, 24), b = Race(51, 30);
    Schedule({a, b});
    script_.answers = {true};
    Click(333 + 413 + 24, 25 + 80 + 24 + 12, 300);   // the second row's button
    Click(333 + 290 + 32, 25 + 314 + 32, 1500);      // decide
    EXPECT_EQ(RunRotationPlanner(kHorse), 1);
    EXPECT_EQ(script_.Transcript(), Trainer() + "ask 2056 → yes\nsay 2057\nclose\nsay 2013\n");
    EXPECT_EQ(GetHorseNextRace(kHorse), a);
    EXPECT_EQ(GetPlannedRace(slot_, 1), kNone);
}

// The rows of the template list as drawn, with the highlight.
std::vector<uint16_t> RowPixels(RotationCandidateList& list) {
    std::vector<uint16_t> pixels(272 * 240);
    list.rows->ReadPixels(0, 51, 272, 240, pixels.data());
    return pixels;
}

TEST_F(RotationPlannerScreen, TheTemplateListScrollsWithinItsThirtyTemplates) {
    RotationPlannerWindow window(kHorse);
    window.Build();
    window.Show();
    RunFor(200);
    RotationCandidateList& list = *window.templateList;
    list.highlighter.SelectRow(3);
    // The block under the highlight holds a whole row of its area.
    EXPECT_GE(list.highlighter.background.GetSize(), 238u * 24u * 2u);

    struct Case {
        int32_t from;
        uint16_t command;
        int32_t to;
    } cases[] = {
        {0, kScrollLineDown, 1}, {0, kScrollLineUp, 0},   {20, kScrollLineDown, 20}, {7, kScrollLineUp, 6},
        {15, kScrollPageDown, 20}, {5, kScrollPageUp, 0}, {20, kScrollPageUp, 10},
    };
    for (const Case& c : cases) {
        list.ScrollTo(c.from);
        InputEvent event{};
        event.type = kEventLeftButton;
        event.code = c.command;
        list.OnNotify(event);
        EXPECT_EQ(list.top, c.to) << c.from << " " << c.command;
        EXPECT_EQ(list.scrollBar->position, static_cast<uint32_t>(c.to));
        EXPECT_EQ(list.HighlightedTemplate(), c.to + 3) << "the highlight stays on its screen row";
    }

    // A step by one row copies the drawn rows along: the same picture as the rows drawn anew.
    for (int32_t step : {1, -1}) {
        list.ScrollTo(10);
        step > 0 ? list.ScrollDown() : list.ScrollUp();
        const std::vector<uint16_t> stepped = RowPixels(list);
        list.ScrollTo(0);
        list.ScrollTo(10 + step);
        EXPECT_EQ(RowPixels(list), stepped) << step;
    }

    // The thumb sets the top; the wheel moves by its lines a notch, 10 for "a page", not at all for 0.
    list.scrollBar->position = 12;
    InputEvent thumb{};
    thumb.type = kEventLeftButton;
    thumb.code = kScrollThumbMovedV;
    list.OnNotify(thumb);
    EXPECT_EQ(list.top, 12);
    struct Wheel {
        int32_t lines;
        int32_t to;
    } wheels[] = {{3, 3}, {0, 0}, {-1, 10}, {10, 10}};
    for (const Wheel& w : wheels) {
        list.ScrollTo(0);
        g_App.WheelScrollLines = w.lines;
        WheelDown(100, 200);
        EXPECT_EQ(list.top, w.to) << w.lines;
    }
    g_App.WheelScrollLines = 3;
    window.Hide();
}

TEST_F(RotationPlannerScreen, AClickOnATemplateOpensItsMenu) {
    RotationPlannerWindow window(kHorse);
    window.Build();
    window.Show();
    RunFor(200);
    WheelDown(100, 200);   // three rows down: the third row shows template 5
    ASSERT_EQ(window.templateList->top, 3);
    const std::string name = GetRotationTemplateName(5);
    script_.choices = {4};   // delete
    script_.answers = {true};
    Click(6 + 48 + 100, 54 + 51 + 2 * 24 + 12, 10);
    RunFor(300);
    EXPECT_EQ(script_.Transcript(), "menu -1,-1 導入 保存 入れ替え 名前変更 削除 → 4\nask 2060 → yes\n");
    EXPECT_STREQ(GetRotationTemplateName(5), "未登録");
    EXPECT_EQ(window.preview->shown, 5);
    window.Hide();
}

TEST_F(RotationPlannerScreen, GoldenPicture) {
    NameHorses({kHorse});
    plan_test::Race dirt = Open(k2400m);
    dirt.surface = 1;
    dirt.grade = 2;
    const uint16_t a = Race(50, 24), b = Race(51, 26, 0, dirt), c = Race(52, 36), d = Race(53, 46, 3);
    // The data set's longest race name, before a rest in the preview's next column, and a name of
    // kanji that narrowing leaves wide, in the preview's last column: both stand whole in theirs.
    races_.NameRace(51, 4, "ギナシェフナスハンデキャップ");
    races_.NameRace(53, 2, "ヴァググネソス優勝杯");
    races_.Install();
    Schedule({a, b, MakeRestCode(8), c, MakeRestCode(4), d});
    // The first template holds the schedule without its last rest, so that the preview shows
    // named races and one in its last column, and a month of two figures.
    const uint16_t entries[] = {a, b, MakeRestCode(8), c, d};
    SetRotationTemplateName(0, "夏から秋へ");
    for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) {
        SetRotationTemplateRace(0, k, k < std::size(entries) ? entries[k] : kNone);
    }
    const test_support::BusyGround ground;
    RotationPlannerWindow window(kHorse);
    window.Build();
    window.Show();
    RunFor(200);
    test_support::ExpectPresentedMatchesGolden("breeding_rotation_planner");
    EXPECT_EQ(test_support::CoveredOrCutTexts(), "");
    // A right click asks to close like the close command; nothing changed, so it closes.
    Click(100, 500, 10, true);
    RunFor(200);
    EXPECT_EQ(g_ModalEndFlag, 1);
    window.Hide();
}

}  // namespace
