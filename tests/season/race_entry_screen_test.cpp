// The player's race-entry screen on one crafted week: admission states, the talks, the jockey
// change, closing and scrolling, and its golden picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "gamekit/modal.h"
#include "season/race_entry_screen.h"
#include "season/weekly_race_entry.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/screen_ground.h"

namespace {

using namespace plan_test;

// The week: an open race with a field of 16 and 12 runners registered; its requests stand
// 900 (the player's horse 1) | 500 × 3 (the player's horse 2 and two others) | 300 × 2 (the
// player's horse 3 and one other) | 100. The player's rows are horses 1, 2 and 3.
class EntryScreen : public SeasonScreenWorld {
protected:
    void SetUp() override {
        SeasonScreenWorld::SetUp();
        Race r = Open();
        r.fieldSizeCode = 2;
        r.baseWeight = 60;
        code_ = AddRace(50, MakeRaceCode(4, 1, 0, 0, 5, 2), r);
        slot_ = GetEntrySlotOfCode(code_, 1);
        ASSERT_LT(slot_, kEntrySlotCount);
        for (uint32_t j = 0; j < 6; ++j) MakeJockey(j);
        run_.emplace();
        ASSERT_TRUE(run_->ok());
        const uint32_t standings[] = {900, 500, 500, 500, 300, 300, 100};
        const uint16_t ids[] = {1, 2, 4, 5, 3, 6, 7};
        EntryWork* w = run_->work();
        for (uint32_t i = 0; i < 7; ++i) {
            Racer(ids[i], 4);
            SetHorseNextRace(ids[i], Aged(code_, 4), 1);
            w->horses[i] = ids[i];
            w->keys[i] = MakeEntryKey(7, slot_, 0, standings[i]);
            w->assignedJockey[ids[i]] = static_cast<uint16_t>(kJockeyCount);
        }
        w->count = 7;
        w->horses[7] = static_cast<uint16_t>(kRacehorseNone);
        for (uint16_t h : rows_) {
            SetHorseOwner(h, kPlayerOwner);
            ASSERT_LT(AllocHorseExtraSlot(h), kExtraSlotCount);
        }
        // Each of the player's horses has his planned jockey.
        for (uint32_t r = 0; r < 3; ++r) {
            w->assignedJockey[rows_[r]] = static_cast<uint16_t>(r);
            SetPlannedJockey(FindHorseExtraSlot(rows_[r]), r);
        }
        Register(12);
        std::fill(std::begin(keys_), std::end(keys_), slot_);
    }
    void Register(uint32_t n) {
        for (uint32_t h = 9400; h < 9400 + n; ++h) AddEntry(slot_, h, kJockeyCount);
    }
    void SetStanding(uint32_t i, uint32_t standing) {
        run_->work()->keys[i] = MakeEntryKey(7, slot_, 0, standing);
    }

    void TearDown() override {
        run_.reset();
        SeasonScreenWorld::TearDown();
    }

    // The talks are the script's; the screen itself is the real one.
    std::string Trainer(uint32_t horse) const { return "open trainer " + std::to_string(GetHorseTrainer(horse)) + "\n"; }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
    std::optional<EntryRun> run_;
    uint16_t code_ = 0;
    uint32_t slot_ = 0;
    const uint16_t rows_[3] = {1, 2, 3};
    uint32_t entered_[kEntryRowsMax] = {};
    uint32_t keys_[3] = {};
    const uint32_t starts_[3] = {0, 0, 0};
};

// ---- Helpers --------------------------------------------------------------------------------------------

TEST(EntryRowHelpers, JockeyRowColours) {
    uint32_t unavailable[kJockeyCount] = {};
    unavailable[7] = 1;
    SetEntryJockeyMarks(unavailable, 9);
    struct Case {
        uint16_t mark;
        uint32_t jockey;
        uint16_t colour;
    } cases[] = {{1, 7, 18499}, {1, 9, 18499}, {0, 7, 23254}, {0, 9, 27366}, {0, 3, 1057}};
    for (const Case& c : cases) EXPECT_EQ(GetEntryRowColour(c.mark, c.jockey), c.colour) << c.jockey;
    SetEntryJockeyMarks(nullptr, kJockeyCount);
    EXPECT_EQ(GetEntryRowColour(0, 7), 1057);
}

TEST(EntryRowHelpers, HeavyWeights) {
    EXPECT_TRUE(IsCarriedWeightHeavy(1, 58));
    EXPECT_FALSE(IsCarriedWeightHeavy(1, 57));
    EXPECT_FALSE(IsCarriedWeightHeavy(0, 59));
    EXPECT_TRUE(IsCarriedWeightHeavy(0, 60));
}

TEST_F(EntryScreen, HeadlineKeysAndTheCellUnderAPoint) {
    Race one = Open();
    one.grade = 10;
    AddRace(60, MakeRaceCode(5, 0, 1, 0, 10, 2), one);
    races_.SetGradedListEntry(5, 60);
    races_.Install();
    Race feature = Open();
    feature.grade = 3;
    AddRace(61, MakeRaceCode(5, 0, 1, 0, 9, 2), feature);
    EXPECT_EQ(EntryHeadlineKey(60), 656018u);
    EXPECT_EQ(EntryHeadlineKey(61), 196608u);

    RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
    EXPECT_EQ(s.CellAt(Point{291, 97}), 7);
    EXPECT_EQ(s.CellAt(Point{291, 44 + 72}), kNoEntryCell);   // below the last row
    EXPECT_EQ(s.CellAt(Point{16 + 440, 50}), kNoEntryCell);        // the weight has no cell
    entered_[2] = 0;
    EXPECT_EQ(s.CellAt(Point{291, 97}), kNoEntryCell);        // a withdrawn row has none
}

// ---- Admission --------------------------------------------------------------------------------------------

TEST_F(EntryScreen, AdmissionFollowsTheBlocksOfEqualStanding) {
    RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
    EXPECT_EQ(GetEntryAdmissionState(0), kEntryStarts);
    EXPECT_EQ(GetEntryAdmissionState(1), kEntryStarts);   // 12 + 1 + 3 fill the field
    EXPECT_EQ(GetEntryAdmissionState(2), kEntryOut);
    // Without the player's 900 the 300s stand at the edge of the field: a draw.
    s.entered[0] = 0;
    EXPECT_EQ(GetEntryAdmissionState(1), kEntryStarts);
    EXPECT_EQ(GetEntryAdmissionState(2), kEntryDrawn);
}

TEST_F(EntryScreen, AStandingOfZeroBeforeTheHorseKeepsItOut) {
    // 12 registered, and the 300s with the 100 lowered to nothing: room for 4, the 500s take 3.
    for (uint32_t i : {4u, 5u, 6u}) SetStanding(i, 0);
    RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
    s.entered[0] = 0;
    EXPECT_EQ(GetEntryAdmissionState(2), kEntryOut);
}

// ---- Talks ------------------------------------------------------------------------------------------------

TEST_F(EntryScreen, OpeningTalk) {
    // The messages of the opening talk over the first rows.
    auto talk = [&](int32_t rows) {
        RaceEntryWindow s(rows, rows_, entered_, keys_, starts_);
        s.Build();
        s.Show();
        script_.Forget();
        s.OpeningTalk();
        s.Hide();
        return script_.Transcript();
    };
    // Horse 2's planned jockey was not to be had: only that is said, though horse 3 may not run.
    // Every row is a debut: the most popular debutant makes the headline.
    SetPlannedJockey(FindHorseExtraSlot(2), 5);
    EXPECT_EQ(talk(3), "open secretary 0\nsay 9020\nsay 9021\nsay 9027\nclose\n");
    EXPECT_EQ(GetPlannedJockey(FindHorseExtraSlot(2)), 1u);
    // The first row not sure of a start.
    EXPECT_EQ(talk(3), "open secretary 0\nsay 9020\nsay 9022\nsay 9027\nclose\n");
    // All will run: the first heavy runner is named.
    run_->work()->count = 4;
    run_->work()->horses[4] = static_cast<uint16_t>(kRacehorseNone);
    EXPECT_EQ(talk(2), "open secretary 0\nsay 9020\nsay 9023\nsay 9027\nclose\n");
}

TEST_F(EntryScreen, TrainerTalk) {
    RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
    s.Build();
    s.Show();
    s.TrainerTalk(2);   // a debutant that will not start
    EXPECT_EQ(script_.Transcript(), Trainer(3) + "say 9041\nsay 9044\nsay 9047\nclose\n");
    script_.Forget();
    s.entered[2] = 0;
    s.TrainerTalk(2);   // a withdrawn runner: a word of its own
    EXPECT_EQ(script_.Transcript(), "say 9050\n");
    s.Hide();
}

// ---- Jockey change ----------------------------------------------------------------------------------------

TEST_F(EntryScreen, JockeyChange) {
    const uint32_t day = GetCodeDayIndex(code_);
    SetJockeyRidingRegion(3, day, 4);   // abroad
    SetJockeyRidingRegion(4, day, kRegionUndecided);
    RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
    s.Build();
    s.Show();
    // The jockeys of the list are 0-5, in id order.
    const std::string list = "pick jockey 6";

    // Abroad: refused, back to the list with its state kept; undecided: booked.
    script_.answers = {true};
    script_.picks = {{.marks = {3}}, {.marks = {4}}};
    s.ChangeJockey(1);
    EXPECT_EQ(script_.Transcript(), Trainer(2) + "ask 9029 → yes\nsay 9031\nclose\n" + list + " → 1\nsay 9033\n" +
                                        list + " again → 1\nsay 9039\n");
    EXPECT_EQ(s.rowJockeys[1], 4);
    EXPECT_EQ(run_->work()->assignedJockey[2], 4);
    EXPECT_EQ(GetPlannedJockey(FindHorseExtraSlot(2)), 4u);

    // The row's own jockey ends the change without a word.
    script_.Forget();
    script_.answers = {true};
    script_.picks = {{.marks = {4}}};
    s.ChangeJockey(1);
    EXPECT_EQ(script_.Transcript(), Trainer(2) + "ask 9029 → yes\nsay 9031\nclose\n" + list + " → 1\n");

    // A race abroad: refused before any question.
    const uint16_t abroad = AddRace(70, MakeRaceCode(4, 1, 0, 3, 5, 2));
    SetHorseNextRace(3, Aged(abroad, 4), 1);
    script_.Forget();
    s.ChangeJockey(2);
    EXPECT_EQ(script_.Transcript(), "say 9040\n");
    EXPECT_EQ(s.rowJockeys[2], 2);
    s.Hide();
}

// ---- The running screen -----------------------------------------------------------------------------------

TEST_F(EntryScreen, RightButtonAndCloseButtonCountTheSame) {
    std::vector<int32_t> counts;
    for (bool right : {true, false}) {
        RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
        s.Build();
        s.Show();
        s.entered[1] = 0;
        s.DrawRows();
        if (right) {
            Click(300, 400, 100, true);
        } else {
            Click(712 + 20, 116 + 288 + 10, 100);
        }
        counts.push_back(RunModal(g_MainWindowId));
        counts.push_back(s.CountEntered());
        s.Hide();
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 2, 2, 2}));
}

TEST_F(EntryScreen, WithdrawingRedrawsTheOtherRowsOfTheRace) {
    RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
    s.Build();
    s.Show();
    RunFor(100);
    // The status picture of horse 3's row, then the withdraw column of horse 1's row.
    auto status = [&] {
        std::vector<uint16_t> px;
        const std::vector<uint16_t>& shown = platform_->window.presented;
        for (int y = 116 + 44 + 48 + 4; y < 116 + 44 + 48 + 28; ++y) {
            for (int x = 16 + 548; x < 16 + 580; ++x) px.push_back(shown[static_cast<size_t>(y) * 800 + x]);
        }
        return px;
    };
    const std::vector<uint16_t> before = status();
    Click(720, 116 + 44 + 8, 10);
    RunFor(300);
    EXPECT_EQ(s.entered[0], 0u);
    EXPECT_NE(status(), before);
    // The enter column of an entered row changes nothing.
    Click(660, 116 + 44 + 24 + 8, 10);
    RunFor(300);
    EXPECT_EQ(s.entered[1], 1u);
    s.Hide();
}

TEST_F(EntryScreen, WheelScrollsByTheLinesPerNotch) {
    g_App.WheelScrollLines = 3;
    std::vector<uint16_t> horses(15);
    std::vector<uint32_t> keys(15, slot_), starts(15, 0);
    for (uint32_t r = 0; r < 15; ++r) horses[r] = rows_[r % 3];
    RaceEntryWindow s(15, horses.data(), entered_, keys.data(), starts.data());
    s.Build();
    s.Show();
    std::vector<int32_t> tops;
    for (int notch = 0; notch < 2; ++notch) {
        WheelDown(300, 300);
        tops.push_back(s.topRow);
    }
    EXPECT_EQ(tops, (std::vector<int32_t>{3, 5}));
    s.Hide();
}

TEST_F(EntryScreen, GoldenPicture) {
    NameHorses({1, 2, 3});
    // The meeting and the race name side by side, as long as the sample data's are.
    races_.NameCourse(GetRaceCodeRacecourse(code_), "青葉");
    races_.NameRace(50, 1, "ナシェザステークス");
    races_.Install();
    const test_support::BusyGround ground;
    RaceEntryWindow s(3, rows_, entered_, keys_, starts_);
    s.Build();
    s.entered[0] = 0;   // withdrawn: horse 3 is drawn; every colt carries 60 kg
    s.Show();
    platform_->input.SetCursor(300, 116 + 44 + 24 + 10);   // the horse cell of the second row
    RunFor(200);
    EXPECT_EQ(s.hoverCell, 4);
    test_support::ExpectPresentedMatchesGolden("season_race_entry_screen");
    s.Hide();
}

}  // namespace
