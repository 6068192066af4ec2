// After a race: the follow-up of the player's runners (the unwatched result, the series standings,
// the plan clean-up, offers of further races, rest notices, re-planning and the payouts) and the
// talks of the jockeys and trainers, over a constructed result of sample-world horses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/race_simulator.h"
#include "race/race_talks.h"
#include "race/result_recording.h"
#include "raceday/bet_slip.h"
#include "raceday/post_race_follow_up.h"
#include "tests/race/recording_fixture.h"
#include "tests/race/sample_week.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"

namespace {

using test_support::ScriptedDialogue;

// The test conditions' runners with the player's runner and the fading runner the test names.
class AfterRaceSource : public race_test::TestSource {
public:
    // kNoRunner matches none of the field, so no runner fades until a test names one.
    uint32_t fading = kNoRunner;
    // The index is compared with the size of the field, so kNoRunner counts as having no runner
    // only because it lies beyond any field used here.
    int HasPlayerRunner() override { return g_PlayerRunnerIndex < GetFieldRunnerCount() ? 1 : 0; }
    // With several runners of the player this is the first one that MakePlayers was given, because
    // later calls leave the index alone.
    uint32_t GetPlayerHorseId() override { return GetHorseId(g_PlayerRunnerIndex); }
    int IsFadingRunner(uint32_t i) override { return i == fading ? 1 : 0; }
};

// Shared by the tests of this suite; SetUp replaces it so that horses and a fading runner do not
// carry over.
AfterRaceSource g_AfterRaceSource;
// A reference and not a copy: assigning to it changes the shared conditions themselves.
race_test::TestConditions& g_AfterRaceConditions = race_test::g_Conditions;

// A slot code of the calendar whose race is `race`, for a horse of `age`; 0xFFFF when none is.
uint16_t AfterRaceCodeOf(uint32_t race, uint32_t age = 3) {
    // Tries the 9984 combinations of period, week, type, day and number in turn and returns the
    // first match. Validity is tested first, so the race index is looked up for valid codes only.
    for (uint32_t period = 0; period < 13; ++period) {
        for (uint32_t week = 0; week < 4; ++week) {
            for (uint32_t type = 0; type < 6; ++type) {
                for (uint32_t day = 0; day < 2; ++day) {
                    for (uint32_t number = 0; number < 16; ++number) {
                        const uint16_t code = MakeRaceCode(period, week, day, type, number, age);
                        if (IsRaceCodeValid(code) && GetRaceIndexFromCode(code) == race) return code;
                    }
                }
            }
        }
    }
    return 0xFFFF;
}

// The message ids said or asked, in order.
std::vector<uint32_t> AfterRaceMessages(const ScriptedDialogue& script) {
    std::vector<uint32_t> ids;
    for (const test_support::TalkRecord& t : script.talks) ids.push_back(t.message);
    return ids;
}

// Starts each test from a watched race 1043 at course 5 with eight runners, none of them the
// player's. Tests then change what they need: SetRace for the race, MakeField for the runners,
// MakePlayers for ownership, and AfterRaceRecorder or FollowUp to build the object under test over
// the shared globals.
class AfterRace : public raceday_test::RaceDayWorld {
protected:
    void SetUp() override {
        RaceDayWorld::SetUp();
        race_test::SetSampleDate(3, 20);
        SetAutoAdvanceWeeks(0);
        g_BetSlip.Clear();
        ClearAllHorseExtraSlots();
        // The conditions and the source are wiped before SetRace and MakeField fill them at the
        // end; the other order would lose the race and the horses.
        g_AfterRaceConditions = race_test::TestConditions{};
        g_AfterRaceSource = AfterRaceSource{};
        g_RaceSetup.recordMarks = 0;
        g_RaceFlags = kRaceFlagShown;
        g_RaceGoing = 0;
        g_RaceSurface = 0;
        g_RaceCourse = 5;
        // The selected racecourse has to equal the race's own, or the talks after the race stay
        // silent.
        g_RaceDaySelection.course = 5;
        // MakePlayers sets the index only while it is out of range, so it must be reset before a
        // new field gets its player.
        g_PlayerRunnerIndex = kNoRunner;
        std::fill(std::begin(g_RaceSim.stepFlags), std::end(g_RaceSim.stepFlags), 0);
        SetRace(1043, 8, 0);
        MakeField(8);
    }

    void TearDown() override {
        // The talks leave the base window up with their backdrop; the next test starts without it.
        HideBaseWindow();
        RaceDayWorld::TearDown();
    }

    static void SetRace(uint32_t race, uint32_t cls, uint32_t meeting) {
        // Changes the race, its class, its meeting type and its code together. Course, surface and
        // going stay as they were, and the code is the first one found for a three-year-old, or
        // 0xFFFF.
        g_RaceId = static_cast<uint16_t>(race);
        g_AfterRaceConditions.cls = cls;
        g_AfterRaceConditions.meeting = meeting;
        g_AfterRaceConditions.code = AfterRaceCodeOf(race);
    }

    // n sample-world horses of 3 or more in post order, finishing in post order a length apart,
    // ridden by jockeys 10, 11, ...
    static void MakeField(uint32_t n) {
        // The search starts from horse 1 on each call, so calling it again picks the same horses
        // and takes them back from the player, which lets a loop begin each case afresh. Slots for
        // extra data are not released.
        g_RunnerCount = n;
        uint32_t h = 1;
        for (uint32_t i = 0; i < n; ++i) {
            while (GetHorseAge(h) < 3) ++h;
            SetHorseOwner(h, 0);
            // Stepping past the chosen horse keeps the runners distinct.
            g_AfterRaceSource.horses[i] = h++;
            g_RaceRunners[i].FillFromHorse(g_AfterRaceSource.horses[i]);
            g_RunnerJockeys[i] = static_cast<uint16_t>(10 + i);
            g_CarriedWeights[i] = 55;
            g_PopularityRanks[i] = static_cast<uint8_t>(i);
            g_RaceDayForms[i] = 2;
            // Order and place are the same sequence, so in these tests a place, a post index and
            // an entry of the source's horses are one number.
            g_FinishOrder[i] = static_cast<uint8_t>(i);
            g_FinishPlace[i] = static_cast<uint8_t>(i);
            g_RaceSetup.margins[i] = i == 0 ? 0 : 3;
        }
    }

    // The runner at the place becomes the player's, with a slot for its plan.
    static uint32_t MakePlayers(uint32_t place) {
        // Takes the horse from the source, so a test that swaps a horse in must do so first. The
        // runner record is filled again because the owner has changed since MakeField.
        const uint32_t h = g_AfterRaceSource.horses[place];
        SetHorseOwner(h, kPlayerOwner);
        g_RaceRunners[place].FillFromHorse(h);
        AllocHorseExtraSlot(h);
        // The first horse made the player's keeps the index; further ones are owned by him without
        // moving it.
        if (g_PlayerRunnerIndex >= kMaxRunners) g_PlayerRunnerIndex = static_cast<uint8_t>(place);
        return h;
    }

    // The recorder gets pointers to the globals, which lets a test build it once and change the
    // race or the record marks between cases.
    static ResultRecorder AfterRaceRecorder() {
        ResultRecorder rec;
        rec.Init(&g_AfterRaceConditions, &g_AfterRaceSource, &g_RaceSetup);
        return rec;
    }

    // Expects Init to succeed, so it suits fields large enough for a follow-up; the four-runner
    // test calls Init itself.
    static PostRaceFollowUp FollowUp() {
        PostRaceFollowUp f;
        EXPECT_TRUE(f.Init(&g_AfterRaceConditions, &g_AfterRaceSource, &g_RaceSetup));
        return f;
    }

    // A valid code `weeks` ahead of this week, of the meeting type and race number.
    static uint16_t CodeAhead(uint32_t weeks, uint32_t type, uint32_t number = 0) {
        // Counts weeks of the year from 0 and wraps at 52: period 12, week 3 is week 51, and two
        // weeks ahead gives week 1, which is period 0, week 1. The result is not checked here, so
        // callers that rely on a valid code assert it.
        const uint32_t w = (GetPeriod() * 4 + GetWeekOfPeriod() + weeks) % 52;
        return MakeRaceCode(w / 4, w % 4, 0, type, number, 3);
    }

    ScriptedDialogue script_;
};

// ---- The follow-up ---------------------------------------------------------------------------------

TEST_F(AfterRace, FourRunnersGetNoFollowUpAndNoPayouts) {
    MakePlayers(0);
    // A bet on the winner and an unwatched race would both have something to say, so silence here
    // comes from the size of the field.
    g_BetSlip.AddWin(0, 10);
    g_RaceFlags = 0;
    // Cut down only after eight runners were set up, so the remaining globals still describe a
    // full race.
    g_RunnerCount = 4;
    ScopedDialogue scope(script_);
    PostRaceFollowUp f;
    EXPECT_FALSE(f.Init(&g_AfterRaceConditions, &g_AfterRaceSource, &g_RaceSetup));
    ProcessMainGameRaceTitles();
    EXPECT_EQ(script_.Transcript(), "");
    g_BetSlip.Clear();
}

TEST_F(AfterRace, TheUnwatchedResultIsReported) {
    struct Case {
        const char* what;
        std::vector<uint32_t> players;
        uint8_t marks;
        std::vector<uint32_t> said;
        const char* place = nullptr;   // the place the report names
    };
    // Players are listed by place from 0, so 2 is the third place the text must name. Mark 1 is a
    // course record and mark 2 a national one; a course record adds a second message after the
    // result.
    const Case cases[] = {
        {"the player won", {0}, 0, {15036}},
        {"one runner third", {2}, 0, {15038}, "３着"},
        {"two runners", {2, 4}, 0, {15037}},
        {"a course record", {1}, 1, {15038, 15040}},
        {"a national record without a runner", {}, 2, {15039}},
    };
    for (const Case& c : cases) {
        // Rebuilding the field takes the previous case's horses away from the player; the index
        // has to be cleared separately.
        MakeField(8);
        g_PlayerRunnerIndex = kNoRunner;
        for (uint32_t p : c.players) MakePlayers(p);
        g_RaceFlags = 0;
        g_RaceSetup.recordMarks = c.marks;
        ScriptedDialogue script;
        ScopedDialogue scope(script);
        PostRaceFollowUp f = FollowUp();
        f.AnnounceUnshownResult();
        EXPECT_EQ(AfterRaceMessages(script), c.said) << c.what;
        if (c.place != nullptr) { EXPECT_NE(script.talks[0].text.find(c.place), std::string::npos) << c.what; }
        // The secretary says it under her name.
        for (const test_support::TalkRecord& t : script.talks) EXPECT_EQ(t.speaker, CurrentSecretarySpeaker()) << c.what;
        // A watched race has had its talk instead.
        g_RaceFlags = kRaceFlagShown;
        script.Forget();
        script.talks.clear();
        // The same object is asked again after the flag changed, so this also expects the flag to
        // be read at the time of the call and not kept from Init.
        f.AnnounceUnshownResult();
        EXPECT_TRUE(script.talks.empty()) << c.what;
    }
}

// The autumn invitation closes its talk when it is done, but a talk that was open before it (the
// results remark of an earlier race) is someone else's and stays up.
TEST_F(AfterRace, TheFollowUpClosesOnlyTheTalkItOpened) {
    for (const bool openBefore : {false, true}) {
        MakeField(8);
        g_PlayerRunnerIndex = kNoRunner;
        MakePlayers(0);
        g_RaceFlags = kRaceFlagShown;
        ScriptedDialogue script;
        // The offer is declined, which leads to the last of the three expected messages.
        script.answers = {false};
        ScopedDialogue scope(script);
        if (openBefore) script.Open(CurrentSecretarySpeaker(), kNoWindow);
        PostRaceFollowUp f = FollowUp();
        f.OfferAutumnInvitation(0);
        EXPECT_EQ(AfterRaceMessages(script), (std::vector<uint32_t>{15091, 15092, 15096})) << openBefore;
        EXPECT_EQ(script.IsTalking(), openBefore) << script.Transcript();
        // Ends the talk of the second pass, which the follow-up is expected to leave open.
        script.Close();
    }
}

TEST_F(AfterRace, SeriesStandingsAddThisRaceToTheSeasonSoFar) {
    // Two series races run before this one: A won the first (12), B was third there (4) and
    // second in the next (6). The third series race is this one.
    const uint32_t a = g_AfterRaceSource.horses[6], b = g_AfterRaceSource.horses[7];
    const uint16_t first = GetSeriesRaceCode(0), second = GetSeriesRaceCode(1), third = GetSeriesRaceCode(2);
    // The date is moved to the week of the third race so that the first two lie behind it.
    race_test::SetSampleDate(3, GetCodeWeekOfYear(third));
    for (uint16_t code : {first, second}) {
        ClearResult(code, 0);
        SetResultFieldSize(code, 0, 8);
        // Empty places keep leftover results from scoring; only A and B are entered afterwards.
        for (uint32_t p = 0; p < 8; ++p) SetResultRunner(code, p, 0, kRacehorseNone);
    }
    // Places count from 0, so the 2 in the next line is B's third place.
    SetResultRunner(first, 0, 0, a);
    SetResultRunner(first, 2, 0, b);
    SetResultRunner(second, 1, 0, b);
    // This race: B wins, the player's C is second, A third.
    g_AfterRaceSource.horses[0] = b;
    // Placing A and B by post decides this race, as the field finishes in post order. The player's
    // horse at place 1 is not affected.
    g_AfterRaceSource.horses[2] = a;
    const uint32_t c = MakePlayers(1);
    // Race, code and meeting are set by hand and not through SetRace, which would look for the
    // first code of the race and not take the one of the series.
    g_RaceId = static_cast<uint16_t>(GetRaceIndexFromCode(third));
    g_AfterRaceConditions.code = third;
    g_AfterRaceConditions.meeting = GetCodeType(third);
    ScopedDialogue scope(script_);
    PostRaceFollowUp f = FollowUp();
    f.ShowSeriesStandings();
    // The message depends on which race the series has third in this calendar: 1379 has its own,
    // others share one.
    ASSERT_EQ(AfterRaceMessages(script_), (std::vector<uint32_t>{g_RaceId == 1379 ? 15105u : 15107u}));
    const std::string& text = script_.talks[0].text;
    EXPECT_NE(text.find(GetHorseName(c, 0)), std::string::npos);
    EXPECT_NE(text.find("３位"), std::string::npos) << text;
    // With 12, 6 and 4 points for the first three, B has 4 + 6 + 12 = 22, A has 12 + 4 = 16 and
    // the player's C has 6, which puts C third behind B and A.
    EXPECT_NE(text.find("６ポイント"), std::string::npos) << text;
    // The total may be written in half-width or full-width digits.
    EXPECT_TRUE(text.find("22ポイント") != std::string::npos || text.find("２２ポイント") != std::string::npos) << text;
    EXPECT_NE(text.find(GetHorseName(b, 0)), std::string::npos) << "the leader is named";
}

// A valid code ahead of this week that the horse may not run, and one it may.
struct AfterRacePlanCodes {
    // 0xFFFF in either field means that none was found.
    uint16_t barred = 0xFFFF;
    uint16_t open = 0xFFFF;
};
AfterRacePlanCodes FindAfterRacePlanCodes(uint32_t horse) {
    AfterRacePlanCodes codes;
    // Starts two weeks ahead because the plans built from these codes use the next week for their
    // first entry.
    for (uint32_t weeks = 2; weeks < 40; ++weeks) {
        const uint32_t w = (GetPeriod() * 4 + GetWeekOfPeriod() + weeks) % 52;
        for (uint32_t number = 0; number < 12; ++number) {
            const uint16_t code = MakeRaceCode(w / 4, w % 4, 0, 0, number, GetHorseAge(horse));
            if (!IsRaceCodeValid(code)) continue;
            const uint32_t allowed = GetRaceEligibility(horse, code, 1);
            if (allowed == 0 && codes.barred == 0xFFFF) codes.barred = code;
            // An open race is accepted only once a barred one is known, so it comes later in the
            // search, and the two can be planned in this order as entries 1 and 2.
            if (allowed != 0 && codes.open == 0xFFFF && codes.barred != 0xFFFF) codes.open = code;
        }
        if (codes.barred != 0xFFFF && codes.open != 0xFFFF) break;
    }
    return codes;
}

TEST_F(AfterRace, PlansAreCleanedUpToTheFirstRunnerNeitherWinnerNorGradedSecond) {
    SetRace(1043, 5, 0);   // an open race, not graded
    const uint32_t winner = MakePlayers(0), second = MakePlayers(1);
    // Codes and slots are looked up per horse, since what one may not run may be open to the
    // other.
    uint32_t slots[2] = {FindHorseExtraSlot(winner), FindHorseExtraSlot(second)};
    AfterRacePlanCodes codes[2] = {FindAfterRacePlanCodes(winner), FindAfterRacePlanCodes(second)};
    for (uint32_t k = 0; k < 2; ++k) {
        ASSERT_NE(codes[k].barred, 0xFFFF);
        ASSERT_NE(codes[k].open, 0xFFFF);
    }
    // Entry 1 is the barred race and entry 2 the open one. If the clean-up removes the first, the
    // second moves up to entry 1, which the checks below look for.
    auto plan = [&](uint32_t k) {
        ClearRacePlan(slots[k]);
        SetPlannedRace(slots[k], 0, CodeAhead(1, 0));
        SetPlannedRace(slots[k], 1, codes[k].barred);
        SetPlannedRace(slots[k], 2, codes[k].open);
    };
    for (int graded = 0; graded < 2; ++graded) {
        g_AfterRaceConditions.cls = graded ? 6 : 5;
        // Both plans are built again for each pass because the follow-up before has changed them.
        plan(0);
        plan(1);
        ScriptedDialogue script;
        ScopedDialogue scope(script);
        PostRaceFollowUp f = FollowUp();
        f.RunRunnerFollowUps();
        EXPECT_TRUE(IsSameRaceSlot(static_cast<uint16_t>(GetPlannedRace(slots[0], 1)), codes[0].open))
            << "the winner's barred race goes";
        // After the ungraded race the barred entry must still be there, after the graded one it
        // must be gone; comparing with `graded == 0` covers both.
        EXPECT_EQ(IsSameRaceSlot(static_cast<uint16_t>(GetPlannedRace(slots[1], 1)), codes[1].barred) != 0,
                  graded == 0)
            << "the runner-up is cleaned only after a graded race";
        // The first two messages are the same in both passes, so they do not depend on the class
        // of the race.
        EXPECT_EQ(AfterRaceMessages(script).front(), 15053u);
        EXPECT_EQ(AfterRaceMessages(script)[1], 15054u);
    }
}

TEST_F(AfterRace, AutomaticAdvanceSaysNothingYetCleansRestsAndReplans) {
    SetRace(396, 8, 3);   // abroad
    g_AfterRaceConditions.code = AfterRaceCodeOf(396);
    const uint32_t horse = MakePlayers(0);
    const uint32_t slot = FindHorseExtraSlot(horse);
    const AfterRacePlanCodes codes = FindAfterRacePlanCodes(horse);
    ASSERT_NE(codes.barred, 0xFFFF);
    ClearRacePlan(slot);
    // The race just run is both the first plan entry and the horse's next race, so the last check
    // can tell whether a new one was chosen.
    SetPlannedRace(slot, 0, g_AfterRaceConditions.code);
    SetPlannedRace(slot, 1, codes.barred);
    SetHorseNextRace(horse, g_AfterRaceConditions.code, 1);
    // A rest reason without the weak flag, and a place other than 0, give the follow-up a rest and
    // a journey home to deal with.
    SetHorseRestReason(horse, 1);
    SetHorsePlace(horse, 3);
    g_RaceRunners[0].SetWeakFlag(0);
    // Automatic advance has to be on while the three steps run. It is switched off again before
    // the checks, so a failing one does not leave it set.
    SetAutoAdvanceWeeks(4);
    // Read before the follow-up, so the check measures the 1000 added by this race whatever the
    // month held already.
    const uint32_t expenses = GetMonthExpense6();
    ScopedDialogue scope(script_);
    PostRaceFollowUp f = FollowUp();
    f.AnnounceUnshownResult();
    f.ShowSeriesStandings();
    f.RunRunnerFollowUps();
    SetAutoAdvanceWeeks(0);
    // The work on the plan, the rest and the costs must still happen although no message appears.
    EXPECT_EQ(script_.Transcript(), "");
    EXPECT_FALSE(IsSameRaceSlot(static_cast<uint16_t>(GetPlannedRace(slot, 1)), codes.barred)) << "cleaned";
    EXPECT_EQ(GetHorsePlace(horse), 0u) << "home from abroad";
    EXPECT_EQ(GetMonthExpense6(), expenses + 1000);
    EXPECT_FALSE(IsSameRaceSlot(static_cast<uint16_t>(GetHorseNextRace(horse)), g_AfterRaceConditions.code))
        << "re-planned";
}

TEST_F(AfterRace, RaceRightTargetsAndPlanConflicts) {
    // Kinds 1, 4 and 7 lead to a race; 0 and 8 have none and must give 0xFFFF.
    const struct {
        uint32_t kind;
        uint16_t code;
    } targets[] = {{1, 0x3E60}, {4, 0x3A68}, {7, 0x4A60}, {0, 0xFFFF}, {8, 0xFFFF}};
    for (const auto& t : targets) EXPECT_EQ(GetRaceRightTargetCode(t.kind), t.code) << t.kind;

    const uint32_t horse = MakePlayers(0);
    const uint32_t slot = FindHorseExtraSlot(horse);
    // The target lies six weeks ahead, and the cases below are placed around that week.
    const uint16_t target = CodeAhead(6, 0);
    ASSERT_TRUE(IsRaceCodeValid(target));
    // The rests show the limit: 3 weeks behind a race 4 weeks ahead reach week 7 and cover the
    // target, while 2 weeks reach only week 6 and do not. A race abroad also blocks from 10 weeks
    // ahead, where a home race does not.
    const struct {
        const char* what;
        std::vector<uint16_t> plan;   // entries from 1 on
        uint32_t entry;               // the clashing entry, 10 none
    } cases[] = {
        {"a race abroad 10 weeks ahead", {CodeAhead(10, 3)}, 1},
        {"a home race 10 weeks ahead", {CodeAhead(10, 0)}, 10},
        {"a home race the same week", {CodeAhead(2, 0), CodeAhead(6, 0, 1)}, 2},
        {"a 3-week rest behind a race 4 weeks ahead", {CodeAhead(4, 0), MakeRestCode(3)}, 2},
        {"a 2-week rest behind a race 4 weeks ahead", {CodeAhead(4, 0), MakeRestCode(2)}, 10},
    };
    PostRaceFollowUp f = FollowUp();
    for (const auto& c : cases) {
        ClearRacePlan(slot);
        // Entry 0 is always next week's race, so the entries of a case start at 1 and the expected
        // numbers count from there.
        SetPlannedRace(slot, 0, CodeAhead(1, 0));
        for (size_t i = 0; i < c.plan.size(); ++i) SetPlannedRace(slot, static_cast<uint32_t>(i + 1), c.plan[i]);
        // A rest is not a valid race code but a special one, so either kind is accepted.
        for (uint16_t code : c.plan) ASSERT_TRUE(IsRaceCodeValid(code) || IsRaceCodeSpecial(code)) << c.what;
        uint32_t entry = 0;
        const uint16_t clash = f.FindPlanConflict(slot, target, &entry);
        EXPECT_EQ(entry, c.entry) << c.what;
        // Without a clash the returned code is 0xFFFF and the entry is 10.
        EXPECT_EQ(clash, c.entry < 10 ? GetPlannedRace(slot, c.entry) : 0xFFFFu) << c.what;
    }
}

TEST_F(AfterRace, TheAmericanCrownOffersItsLastLegOnly) {
    const uint16_t leg2 = 0x4C58, leg3 = 0x5818;
    SetRace(GetRaceIndexFromCode(leg2), 8, 3);
    g_AfterRaceConditions.code = leg2;
    MakeField(8);
    // MakeField takes horses of three or more, but this crown needs one of exactly three, so one
    // is searched for and put in before MakePlayers fills the runner from it.
    uint32_t h = 1;
    while (GetHorseAge(h) != 3) ++h;
    g_AfterRaceSource.horses[0] = h;
    const uint32_t horse = MakePlayers(0);
    const uint32_t slot = FindHorseExtraSlot(horse);
    ASSERT_EQ(g_RaceRunners[0].GetAge(), 3u);
    for (bool yes : {false, true}) {
        ClearRacePlan(slot);
        std::vector<uint32_t> before;
        // The whole plan is kept for comparison, so a no must leave each entry as it was and not
        // merely omit the third leg.
        for (uint32_t i = 0; i < kHorsePlanEntries; ++i) before.push_back(GetPlannedRace(slot, i));
        ScriptedDialogue script;
        script.answers = {yes};
        ScopedDialogue scope(script);
        PostRaceFollowUp f = FollowUp();
        f.OfferNextCrownLeg(0);
        const std::vector<uint32_t> said = AfterRaceMessages(script);
        // Stops here if messages are missing, as the checks below read them by position.
        ASSERT_GE(said.size(), 3u);
        EXPECT_EQ(said[0], 15089u);
        EXPECT_NE(script.talks[0].text.find("米国３冠"), std::string::npos);
        EXPECT_EQ(said[1], 15090u);
        if (yes) {
            EXPECT_EQ(said[2], 15087u);
            EXPECT_EQ(said.back(), 15100u) << "the rider abroad is named";
            EXPECT_TRUE(IsRacePlanned(slot, leg3));
        } else {
            EXPECT_EQ(said[2], 15088u);
            EXPECT_NE(script.talks[2].text.find("米国３冠"), std::string::npos);
            std::vector<uint32_t> after;
            for (uint32_t i = 0; i < kHorsePlanEntries; ++i) after.push_back(GetPlannedRace(slot, i));
            EXPECT_EQ(after, before) << "a no keeps the plan";
            EXPECT_FALSE(IsRacePlanned(slot, leg3));
        }
    }
    // The last leg has no leg after it.
    SetRace(GetRaceIndexFromCode(leg3), 8, 3);
    g_AfterRaceConditions.code = leg3;
    ScopedDialogue scope(script_);
    PostRaceFollowUp f = FollowUp();
    f.OfferNextCrownLeg(0);
    EXPECT_TRUE(script_.talks.empty());
}

// ---- The talks ------------------------------------------------------------------------------------

TEST_F(AfterRace, TopGroupAndCloseFinishChooseTheHeadlineForm) {
    // Eighteen runners leave places well outside the top group.
    MakeField(18);
    // Each margin is the gap to the runner in front, so place 2 is 1 + 0 = 1 behind the winner,
    // place 3 is 1 + 0 + 2 = 3 behind and place 4 already 6.
    g_RaceSetup.margins[1] = 1;
    g_RaceSetup.margins[2] = 0;
    g_RaceSetup.margins[3] = 2;
    ResultRecorder rec = AfterRaceRecorder();
    RaceTalk talk;
    talk.Init(rec);
    const struct {
        uint32_t place;
        uint32_t top, close, t;
    } cases[] = {{0, 1, 1, 16009}, {2, 1, 1, 16009}, {3, 1, 0, 16010}, {4, 0, 0, 16011}, {5, 0, 0, 16011}};
    // T chooses among three neighbouring messages: the base for a close finish in the top group,
    // base + 1 for the top group alone and base + 2 for the rest. P knows two forms, split by the
    // top group.
    for (const auto& c : cases) {
        talk.LoadRunner(c.place);
        EXPECT_EQ(talk.topGroup, c.top) << c.place;
        EXPECT_EQ(talk.closeFinish, c.close) << c.place;
        EXPECT_EQ(talk.T(16009), c.t) << c.place;
        EXPECT_EQ(talk.P(16038), c.top ? 16038u : 16039u) << c.place;
    }
}

TEST_F(AfterRace, BigRaceHeadlinesOfTheWinner) {
    const uint32_t horse = MakePlayers(0);
    const uint32_t jockey = g_RunnerJockeys[0];
    ASSERT_TRUE(IsJockeyRatedId(jockey));
    // The lines below hold for a winner that is not on the way to a crown, so the test stops if
    // the sample horse is.
    ASSERT_FALSE(IsGoingForTripleCrown(horse, 1043) || IsGoingForFillyCrown(horse, 1043));
    const struct {
        // For the same race the jockey's line changes with his number of wins, while the trainer's
        // stays the same.
        uint32_t race, gradeOneWins, jockeyLine, trainerLine;
    } home[] = {{1043, 5, 18022, 18084}, {1043, 1, 18007, 18084}, {751, 1, 18006, 18077}, {751, 3, 18015, 18077}};
    ResultRecorder rec = AfterRaceRecorder();
    for (const auto& c : home) {
        SetRace(c.race, 8, 0);
        SetJockeyGradedWins(jockey, c.gradeOneWins);
        // A new talk is loaded for each case after the race and the wins have been set.
        RaceTalk talk;
        talk.Init(rec);
        talk.LoadRunner(0);
        EXPECT_EQ(talk.WinnerJockeyHeadline().message, c.jockeyLine) << c.race << "/" << c.gradeOneWins;
        EXPECT_EQ(talk.WinnerTrainerHeadline().message, c.trainerLine) << c.race;
    }
    // Race 396 abroad: the fourteenth away big race in a grade one, none in a grade two.
    SetRace(396, 8, 3);
    // The index counts from 0, so 13 is the fourteenth race, and 21 is the value for none.
    EXPECT_EQ(GetAwayBigRaceIndex(396, 1), 13u);
    EXPECT_EQ(GetAwayBigRaceIndex(396, 0), 21u);
    EXPECT_EQ(GetAwayBigRaceIndex(74, 1), 1u);
    RaceTalk away;
    away.Init(rec);
    away.LoadRunner(0);
    EXPECT_EQ(away.AwayWinnerHeadline(0).message, 19015u);
    EXPECT_EQ(away.AwayWinnerHeadline(1).message, 19045u);
    EXPECT_EQ(away.AwayWinnerHeadline(2).message, 19092u);
    // Class 7 takes race 396 out of the big races. The general line is one of four, so the check
    // accepts a range.
    g_AfterRaceConditions.cls = 7;
    const uint32_t graded = away.AwayWinnerHeadline(0).message;
    EXPECT_TRUE(graded >= 19025 && graded <= 19028) << graded;
}

TEST_F(AfterRace, TheFadingRunnerHearsOnlyThatHeFaded) {
    MakePlayers(3);
    g_AfterRaceSource.fading = 3;
    // The flags give this runner other excuses as well, so the test shows that fading comes before
    // them.
    g_RaceSim.stepFlags[3] = kStepSlowStart | 0x3000;   // also held up and slow away
    ResultRecorder rec = AfterRaceRecorder();
    RaceTalk talk;
    talk.Init(rec);
    talk.LoadRunner(3);
    EXPECT_EQ(talk.RunnerReason(), 16036u);
    EXPECT_EQ(talk.AwayRunnerReason(), 16036u);
    g_AfterRaceSource.fading = kNoRunner;
    // The reason can differ from call to call, so several draws are taken and only the range is
    // checked.
    for (int draw = 0; draw < 8; ++draw) {
        const uint32_t reason = talk.RunnerReason();
        EXPECT_TRUE(reason >= 16038 && reason <= 16094 && reason != 16036) << reason;
    }
}

TEST_F(AfterRace, TheRecordLineNamesTheRecord) {
    MakePlayers(0);
    ResultRecorder rec = AfterRaceRecorder();
    // Marks 3 set both records, and the national one is the one named. Mark 1 names the course
    // record, and without a mark another message is said that names none.
    const struct {
        uint8_t marks;
        uint32_t message;
        const char* name;
    } cases[] = {{3, 18109, "日本レコード"}, {1, 18109, "コースレコード"}, {0, 18110, nullptr}};
    for (const auto& c : cases) {
        // Changed after the recorder was built, which works because the recorder was given a
        // pointer to the setup.
        g_RaceSetup.recordMarks = c.marks;
        RaceTalk talk;
        talk.Init(rec);
        talk.LoadRunner(0);
        ScriptedDialogue script;
        ScopedDialogue scope(script);
        talk.SayRecordLine();
        ASSERT_EQ(AfterRaceMessages(script), std::vector<uint32_t>{c.message});
        if (c.name != nullptr) { EXPECT_NE(script.talks[0].text.find(c.name), std::string::npos) << script.talks[0].text; }
    }
}

TEST_F(AfterRace, NoTalkForAnUnwatchedRaceOrAnotherRacecourse) {
    // Both a winner and a beaten runner belong to the player, so each of the two talks would have
    // someone to speak for.
    MakePlayers(0);
    MakePlayers(3);
    for (int variant = 0; variant < 2; ++variant) {
        // Each pass breaks one condition and keeps the other: first an unwatched race at the right
        // course, then a watched one at another course.
        g_RaceFlags = variant == 0 ? 0 : kRaceFlagShown;
        g_RaceDaySelection.course = variant == 0 ? g_RaceCourse : g_RaceCourse + 1;
        ResultRecorder rec = AfterRaceRecorder();
        ScopedDialogue scope(script_);
        ShowWinnerTalk(rec);
        ShowRunnerTalks(rec);
        EXPECT_EQ(script_.Transcript(), "") << variant;
    }
}

// A watched home grade one the player won, with his second runner fourth: the winner's talk, the
// question answered yes, the runner's lines, its condition window and then the payouts.
TEST_F(AfterRace, AWatchedGradeOneWonByThePlayer) {
    const uint16_t code = AfterRaceCodeOf(1043);
    ASSERT_NE(code, 0xFFFF);
    // The date comes before the conditions, so that the race is set up in its own week.
    race_test::SetSampleDate(3, GetCodeWeekOfYear(code));
    SetUpMainRaceConditions(code, 1);
    ASSERT_TRUE(g_MainRaceConditions.IsGradeOne());
    ASSERT_TRUE(g_MainRaceConditions.IsRegularRace());
    // Setting up the conditions may choose another course than SetUp did, so the selection has to
    // follow it.
    g_RaceDaySelection.course = g_RaceCourse;
    // This test goes through the game's own source and conditions, so the horses of the test
    // source are copied over.
    for (uint32_t i = 0; i < 8; ++i) g_MainRunnerSource.SetRunner(i, g_AfterRaceSource.horses[i]);
    // Cleared again, because the set-up above may have changed it and MakePlayers would then keep
    // that value.
    g_PlayerRunnerIndex = kNoRunner;
    const uint32_t winner = MakePlayers(0);
    const uint32_t fourth = MakePlayers(3);
    SetHorseJockey(winner, g_RunnerJockeys[0]);   // the rider is the regular one: no offer
    SetJockeyGradedWins(g_RunnerJockeys[0], 4);
    g_RaceSetup.recordMarks = 0;
    const uint32_t standard = GetStandardTime(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex, nullptr);
    // Finish times grow by 5 per place from the standard time, in step with the order of the
    // field.
    for (uint32_t p = 0; p < 8; ++p) g_RaceSetup.finishTimes[p] = standard + 5 * p;
    // A winning bet, so that the payouts at the end have something to comment on.
    g_BetSlip.AddWin(0, 10);
    script_.answers = {true};
    ScopedDialogue scope(script_);
    {
        test_support::ScriptedPlayer player(*platform_);
        player.Next();   // the winner picture after the winner's talk
        ProcessRaceResults();
        // An unused click would mean that the winner picture never waited for one.
        EXPECT_EQ(player.Remaining(), 0u);
    }
    // The payouts run as a second call after the results, as their comment must come last.
    ProcessMainGameRaceTitles();
    g_BetSlip.Clear();
    const std::vector<uint32_t> said = AfterRaceMessages(script_);
    // The checks below read the first nine messages by position and the last one from the end.
    ASSERT_GE(said.size(), 10u) << script_.Transcript();
    EXPECT_EQ(said[0], 18022u);
    // Where the game picks among several lines, here and further down, only the range is checked.
    EXPECT_TRUE(said[1] >= 18043 && said[1] <= 18064) << said[1];
    EXPECT_EQ(said[2], 18084u);
    EXPECT_EQ(said[3], 18110u);
    EXPECT_EQ(said[4], 16000u);
    for (const test_support::TalkRecord& r : script_.talks)
        if (r.message == 16000) {
            EXPECT_EQ(r.speaker, CurrentSecretarySpeaker()) << "the question is asked under a name";
        }
    EXPECT_EQ(said[5], 16007u);
    EXPECT_EQ(said[6], 16023u) << "a grade one, fourth and well beaten";
    EXPECT_TRUE(said[7] >= 16038 && said[7] <= 16094) << said[7];
    EXPECT_TRUE(said[8] >= 16103 && said[8] <= 16108) << said[8];
    const std::string t = script_.Transcript();
    // The transcript lists messages and traces in the order they happened, so comparing positions
    // checks the order: music, the winner's talk, new music, the question and the runner's lines,
    // then the condition window.
    const size_t music16 = t.find("trace music 16"), music19 = t.find("trace music 19"),
                 asked = t.find("ask 16000 → yes"), window = t.find("trace conditions " + std::to_string(fourth));
    ASSERT_NE(music16, std::string::npos) << t;
    EXPECT_LT(music16, t.find("say 18022"));
    EXPECT_LT(t.find("say 18110"), music19);
    EXPECT_LT(music19, asked);
    EXPECT_LT(t.find("say 16007"), window);
    EXPECT_NE(window, std::string::npos) << t;
    EXPECT_TRUE(said.back() >= 15057 && said.back() <= 15061) << "the payout comment comes last: " << said.back();
    // Searched from the end, because the payout comment is the last thing said.
    EXPECT_LT(window, t.rfind("say " + std::to_string(said.back()))) << t;
    EXPECT_FALSE(script_.IsTalking());
    EXPECT_TRUE(script_.AllAnswered());
}

// ---- Pictures ---------------------------------------------------------------------------------------

TEST_F(AfterRace, TheWinnersTalkAndTheRunnersMenuOnScreen) {
    // The winner goes first so that the player's index stays on him; the other two give the
    // runners' menu a choice.
    const uint32_t winner = MakePlayers(0);
    MakePlayers(3);
    MakePlayers(5);
    // The rider is made the horse's regular one, as in the test above, so that no offer interrupts
    // the expected clicks.
    SetHorseJockey(winner, g_RunnerJockeys[0]);
    SetJockeyGradedWins(g_RunnerJockeys[0], 4);
    ResultRecorder rec = AfterRaceRecorder();
    ScriptedDialogue script;
    // Draws the talks in the real windows while still recording them in the script.
    test_support::TalksOnScreen screen(script);
    ScopedDialogue scope(screen);
    {
        test_support::ScriptedPlayer player(*platform_);
        // One step is used up each time the game waits for input, so their number must match the
        // windows shown. The picture is compared before the click that closes it.
        player
            .Then([](plat::null::NullPlatform& p, uint64_t now) {
                test_support::ExpectPresentedMatchesGolden("winner_talk");
                test_support::PushClick(p, Point{400, 300}, now);
            })
            .Next()
            .Next()
            .Next()
            .Next();   // the winner picture after the talk
        ShowWinnerTalk(rec);
        EXPECT_EQ(player.Remaining(), 0u);
    }
    {
        // The question is answered from the script; the talk and the menu are the real windows.
        class QuestionFromScript : public test_support::TalksOnScreen {
        public:
            // Keeps its own reference to the script, which must outlive this object.
            explicit QuestionFromScript(ScriptedDialogue& s) : TalksOnScreen(s), script_(s) {}
            // The answer comes straight from the script, so the question takes no step from the
            // scripted player.
            bool OnAsk(const TalkLine& line) override { return script_.OnAsk(line); }

        private:
            ScriptedDialogue& script_;
        };
        script.answers = {true};
        QuestionFromScript menuScreen(script);
        // Set up inside the outer scope, so the menu part uses this dialogue and the first one is
        // not needed until the block ends.
        ScopedDialogue menuScope(menuScreen);
        test_support::ScriptedPlayer player(*platform_);
        // One step passes first, then the menu is on screen for the comparison, and a last step
        // follows its click.
        player.Next()
            .Then([](plat::null::NullPlatform& p, uint64_t now) {
                test_support::ExpectPresentedMatchesGolden("runner_talk_menu");
                test_support::PushClick(p, Point{400, 300}, now, true);
            })
            .Next();
        ShowRunnerTalks(rec);
        EXPECT_EQ(player.Remaining(), 0u);
        EXPECT_TRUE(script.AllAnswered());
    }
    // Neither talk may leave the real window open behind it.
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

}  // namespace
