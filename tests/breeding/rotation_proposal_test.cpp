// The trainer's checks of a race proposed for the schedule, on the crafted planning world: one
// scripted scenario per refusal and question, with what each leaves of the schedule.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/rules/race_plan.h"
#include "breeding/rotation_planner.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "tests/season/plan_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using namespace plan_test;

constexpr uint32_t kProposalHorse = 1;
constexpr uint32_t kMate = 2;

class RaceProposal : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        SetToday(5, 2);   // week 22: June
        for (uint32_t h : {kMate, kProposalHorse}) {   // the mate's slot comes first
            Racer(h, 3);
            SetHorseOwner(h, kPlayerOwner);
            SetHorseConditionCode(h, 20);
            ASSERT_LT(AllocHorseExtraSlot(h), kExtraSlotCount);
        }
        slot_ = FindHorseExtraSlot(kProposalHorse);
        panel_.emplace(kProposalHorse);
    }
    void TearDown() override {
        panel_.reset();
        PlanWorld::TearDown();
    }

    // A race of this year's calendar, for the horse's age: open (grade 7) unless given.
    uint16_t Home(uint32_t race, uint32_t week, uint32_t number = 5, const Race& r = Open()) {
        return Aged(AddRace(race, Code(week, 0, number), r), 3);
    }
    uint16_t Debut(uint32_t race, uint32_t week) {
        Race r = Open();
        r.grade = 0;
        return Home(race, week, 5, r);
    }
    uint16_t Abroad(uint32_t race, uint32_t week) { return Aged(AddRace(race, Code(week, 3, 0)), 3); }

    // The planner's panel with the horse's stored schedule and then the given entries.
    void Load(const std::vector<uint16_t>& entries) {
        panel_->plan.Clear(true);
        panel_->plan.LoadFromHorse(slot_);
        for (uint16_t e : entries) panel_->plan.entries[panel_->plan.count++] = e;
    }
    // Proposes a race as the week's races screen does (its slot without the age) and answers from
    // the script; a refused proposal must leave the schedule as it was.
    int Propose(uint16_t code, std::vector<bool> answers = {}) {
        script_.Forget();
        script_.answers.assign(answers.begin(), answers.end());
        const std::vector<uint16_t> before = Entries();
        g_RotationPanel = &*panel_;
        const int accepted = RotationPlanner::ProposeRace(StripCodeAge(code));
        g_RotationPanel = nullptr;
        if (accepted == 0) {
            EXPECT_EQ(Entries(), before);
            EXPECT_EQ(std::vector<uint16_t>(panel_->working.entries, panel_->working.entries + panel_->working.count),
                      before);
        }
        EXPECT_TRUE(script_.AllAnswered());
        return accepted;
    }
    std::vector<uint16_t> Entries() const { return {panel_->plan.entries, panel_->plan.entries + panel_->plan.count}; }
    // The trainer's talk with its lines between the opening and the closing.
    static std::string Talk(const std::string& lines) { return "open trainer 0\n" + lines + "close\n"; }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
    std::optional<RotationEditPanel> panel_;
    uint32_t slot_ = 0;
};

TEST_F(RaceProposal, RefusalsOfTheScheduleAndTheCalendar) {
    const uint16_t held = Home(50, 30);
    Load({held});
    EXPECT_EQ(Propose(held), 0);
    EXPECT_EQ(script_.Transcript(), Talk("say 2016\n"));

    // Resting for 3 more weeks: a race 2 weeks away is refused, one 3 weeks away is taken.
    SetHorseRestCounter(kProposalHorse, 3);
    Load({});
    EXPECT_EQ(Propose(Home(51, 24)), 0);
    EXPECT_EQ(script_.Transcript(), Talk("say 2020\n"));
    EXPECT_EQ(Propose(Home(52, 25)), 1);
    EXPECT_EQ(script_.Transcript(), Talk("say 2039\n"));
}

TEST_F(RaceProposal, RacesAbroadNeedTimeAWinAndNoStableMateThere) {
    SetHorseGradeWinLevel2(kProposalHorse, 1);
    Load({});
    // In the home stable: 3 weeks is too soon to travel, 4 weeks is not; a first trip abroad.
    EXPECT_EQ(Propose(Abroad(60, 25)), 0);
    EXPECT_EQ(script_.Transcript(), Talk("say 2021\n"));
    EXPECT_EQ(Propose(Abroad(61, 26)), 1);
    EXPECT_EQ(script_.Transcript(), Talk("say 2043\n"));
    // The week after it, abroad again: the horse stays there; it is close to the race before.
    EXPECT_EQ(Propose(Abroad(62, 27)), 1);
    EXPECT_EQ(script_.Transcript(), Talk("say 2041\nsay 2040\n"));

    // A stable mate plans the race: refused, even when this horse's own stored plan holds it too.
    const uint16_t wanted = Abroad(63, 40);
    SetPlannedRace(FindHorseExtraSlot(kMate), 1, wanted);
    SetPlannedRace(slot_, 1, wanted);
    Load({});
    panel_->plan.Clear(false);   // this horse's plan was taken off in the planner
    EXPECT_EQ(Propose(wanted), 0);
    EXPECT_EQ(script_.Transcript(), Talk("say 2027\n"));

    // Without a graded win no trip abroad.
    SetHorseGradeWinLevel2(kProposalHorse, 0);
    EXPECT_EQ(Propose(Abroad(64, 44)), 0);
    EXPECT_EQ(script_.Transcript(), Talk("say 2026\n"));
}

TEST_F(RaceProposal, TheRaceAbroadOfMarch) {
    SetHorseGradeWinLevel2(kProposalHorse, 1);
    SetHorsePlace(kProposalHorse, 2);   // away: the trip is no matter
    const uint16_t march = Aged(AddRace(70, 0x3238), 3);
    for (uint32_t month : {2u, 3u}) {
        uint32_t period = 0, week = 0;
        CalendarToPeriod(month, 0, &period, &week);
        SetToday(period, week);
        Load({});
        const int accepted = Propose(march);
        EXPECT_EQ(accepted, month == 2 ? 0 : 1) << month;
        EXPECT_EQ(script_.Transcript().find("say 2018") != std::string::npos, month == 2) << script_.Transcript();
    }
}

TEST_F(RaceProposal, QuestionsThatClearTheWay) {
    const uint16_t planned = Home(50, 30), other = Home(51, 30, 6);
    // The same week: yes replaces the planned race, no leaves it.
    Load({planned});
    EXPECT_EQ(Propose(other, {false}), 0);
    EXPECT_EQ(script_.Transcript(), Talk("ask 2015 → no\n"));
    EXPECT_EQ(Propose(other, {true}), 1);
    EXPECT_EQ(script_.Transcript(), Talk("ask 2015 → yes\nsay 2039\n"));
    EXPECT_EQ(Entries(), (std::vector<uint16_t>{other}));

    // Inside a planned rest: yes takes the rest out.
    const uint16_t first = Home(52, 24), inside = Home(53, 27);
    Load({first, MakeRestCode(4)});
    EXPECT_EQ(Propose(inside, {false}), 0);
    EXPECT_EQ(Propose(inside, {true}), 1);
    EXPECT_EQ(script_.Transcript(), Talk("ask 2017 → yes\nsay 2039\n"));
    EXPECT_EQ(Entries(), (std::vector<uint16_t>{first, inside}));
}

TEST_F(RaceProposal, TheFirstRaceWaitsForTheHorsesCondition) {
    struct Case {
        uint32_t condition;
        const char* talk;
    } cases[] = {{10, "ask 2032 → no\n"}, {11, "say 2039\n"}};
    for (const Case& c : cases) {
        SetHorseConditionCode(kProposalHorse, c.condition);
        Load({});
        Propose(Home(50, 25));
        EXPECT_EQ(script_.Transcript(), Talk(c.talk)) << c.condition;
    }
}

TEST_F(RaceProposal, DebutRacesComeFirstAndAtOneMeeting) {
    const uint16_t open = Home(50, 26), debut = Debut(51, 30), later = Debut(52, 34);
    struct Case {
        const char* name;
        std::vector<uint16_t> plan;
        uint16_t proposed;
        const char* said;
    } cases[] = {
        {"a debut after an open race", {open}, debut, "say 2037\n"},
        {"an open race before the debut", {debut}, open, "say 2038\n"},
        {"debuts at two meetings", {debut}, later, "say 2036\n"},
    };
    for (const Case& c : cases) {
        Load(c.plan);
        EXPECT_EQ(Propose(c.proposed), 0) << c.name;
        EXPECT_EQ(script_.Transcript(), Talk(c.said)) << c.name;
    }
}

TEST_F(RaceProposal, ARaceCloseToThePreviousOneIsTakenWithAWarning) {
    const uint16_t before = Home(50, 26);
    struct Case {
        uint32_t week;
        const char* said;
    } cases[] = {{28, "say 2039\nsay 2040\n"}, {29, "say 2039\n"}};
    for (const Case& c : cases) {
        Load({before});
        EXPECT_EQ(Propose(Home(51 + c.week, c.week)), 1);
        EXPECT_EQ(script_.Transcript(), Talk(c.said)) << c.week;
        EXPECT_EQ(panel_->plan.count, 2u);
        EXPECT_TRUE(panel_->accepted);
        EXPECT_TRUE(panel_->changed);
    }
}

TEST_F(RaceProposal, AHeavyHandicapIsAskedOnlyWithFourOthersInTheField) {
    // Four major wins rate this horse far above the others: its handicap is the top weight, 60 kg.
    SetHorseMajorWins(kProposalHorse, 4);
    Race r = Open();
    r.weightRule = 2;
    const uint16_t handicap = Home(50, 30, 5, r);
    struct Case {
        uint32_t others;
        std::vector<bool> answers;
        int accepted;
        const char* talk;
    } cases[] = {{3, {}, 1, "say 2039\n"}, {4, {false}, 0, "ask 2035 → no\n"}};
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < c.others; ++i) {
            Racer(10 + i, 3);
            SetHorseNextRace(10 + i, handicap, 1);
        }
        Load({});
        EXPECT_EQ(Propose(handicap, c.answers), c.accepted) << c.others;
        EXPECT_EQ(script_.Transcript(), Talk(c.talk)) << c.others;
    }
}

}  // namespace
