// The race days over a week of the sample programme: the selection record, the running order, the
// watched races, the racecourse map, the tactics talk, and whole race days run headless with and
// without automatic advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "events/event_manager.h"
#include "events/race_day_events.h"
#include "framework/app.h"
#include "framework/screen.h"
#include "framework/text_format.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_window.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/odds_page.h"
#include "raceday/race_weekend.h"
#include "raceday/racecourse_map.h"
#include "raceday/racecourse_map_points.h"
#include "raceday/watch_marks.h"
#include "raceday/results_board.h"
#include "tests/race/sample_week.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"

namespace {

// Nobody in this week's entries is the player's.
void ClearPlayerRunners() {
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        for (uint32_t i = 0; i < kEntryPlaces; ++i) {
            const uint32_t horse = GetEntryHorse(slot, i);
            if (horse < kRacehorseNone && IsPlayerHorse(horse)) SetHorseOwner(horse, 0);
        }
    }
}

// Nothing was said but the secretary's reports of unwatched results (a record, a winner bred at the
// player's ranch).
bool OnlyUnwatchedResultReports(const test_support::ScriptedDialogue& script) {
    return std::all_of(script.talks.begin(), script.talks.end(),
                       [](const test_support::TalkRecord& t) { return t.message >= 15036 && t.message <= 15041; });
}

// The busy week of year 3; without a third home meeting its slots are emptied.
void SetWeekWithMeetings(uint32_t meetings) {
    const uint32_t week = race_test::FindBusyWeek(3);
    race_test::SetSampleDate(3, week);
    ASSERT_TRUE(HasScheduledRaces(2, GetPeriod(), GetWeekOfPeriod()));
    if (meetings == 3) return;
    uint8_t* record = g_RaceOpenMem.GetData() + week * kWeekRecordBytes;
    for (uint32_t k = 88; k < 132; ++k) record[k] = 0xFF;   // both days of meeting type 2
    ASSERT_FALSE(HasScheduledRaces(2, GetPeriod(), GetWeekOfPeriod()));
}

TEST(RaceDaySelection, BettingLimitAndClamps) {
    const std::pair<uint32_t, uint32_t> limits[] = {{99, 0}, {100, 10}, {150000, 10}, {200000, 10}, {1000000, 50}};
    RaceDaySelection s;
    for (const auto& [funds, limit] : limits) {
        SetPlayerFunds(funds);
        s.SetBetLimit();
        EXPECT_EQ(s.GetBetLimit(), limit) << funds;
    }
    s.SetMainSlot(9);
    s.SetVenueSlot(7);
    s.SetRaceNumber(15);
    s.SetCourse(70);
    EXPECT_EQ(s.GetMainSlot(), 6u);
    EXPECT_EQ(s.GetVenueSlot(), 0u);
    EXPECT_EQ(s.GetRaceNumber(), 0u);
    EXPECT_EQ(s.GetCourse(), 68u);
    // Stored bits out of range read as their clamps too.
    s.flags = 0x0007 | (7u << 3) | (15u << 6);
    s.course = 70;
    EXPECT_EQ(s.GetMainSlot(), 6u);
    EXPECT_EQ(s.GetVenueSlot(), 0u);
    EXPECT_EQ(s.GetRaceNumber(), 0u);
    EXPECT_EQ(s.GetCourse(), 68u);
    // Day flags only for slots 3-5; marks only for slots 0-2 and races 0-13.
    s.SetDayFlag(2, 1);
    s.SetDayFlag(4, 1);
    EXPECT_EQ(s.GetDayFlag(4), 1);
    EXPECT_EQ(s.GetDayFlag(2), 0);
    s.SetMark(3, 0, 1);
    s.SetMark(0, 14, 1);
    EXPECT_FALSE(s.IsMarked(3, 0));
    EXPECT_FALSE(s.IsMarked(0, 14));
    s.SetNothingMarked(0);
    EXPECT_EQ(s.GetDayFlag(4), 0) << "clearing the marks clears the day flags";
}

class RaceDays : public raceday_test::RaceDayWorld {
protected:
    void SetUp() override {
        RaceDayWorld::SetUp();
        SetAutoAdvanceWeeks(0);
        SetRaceWatchOptionA(3);
        SetRaceWatchOptionB(3);
        SetRaceCommentOption(3);
        SetOwnerAffiliation(kPlayerOwner, 0);
        SetPlayerFunds(5000);
    }
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
        SetEventTables(kEventRaceDayStart, nullptr, nullptr);
        platform_->input.Clear();
        RaceDayWorld::TearDown();
    }

    // The values the trace gave a step, in order.
    std::vector<uint32_t> Traced(const std::string& step) const {
        const std::string head = "trace " + step + " ";
        std::vector<uint32_t> out;
        for (const std::string& line : script_.lines) {
            if (line == "trace " + step) out.push_back(0);
            if (line.rfind(head, 0) == 0) out.push_back(static_cast<uint32_t>(std::stoul(line.substr(head.size()))));
        }
        return out;
    }
    // The first line at or after `from` that is `line`, or the number of lines.
    size_t Find(const std::string& line, size_t from = 0) const {
        for (size_t i = from; i < script_.lines.size(); ++i)
            if (script_.lines[i] == line) return i;
        return script_.lines.size();
    }
    // The text of the first talk of a message.
    std::string TextOf(uint32_t message) const {
        for (const auto& t : script_.talks)
            if (t.message == message) return t.text;
        return "";
    }
    // The home races of the day in running order, as venue * 100 + number.
    static std::vector<uint32_t> HomeOrder() {
        const uint32_t last = HasScheduledRaces(2, GetPeriod(), GetWeekOfPeriod()) ? 2 : 1;
        std::vector<uint32_t> order;
        for (uint32_t number = 0; number <= 10; ++number) {
            for (uint32_t venue = 0; venue <= last; ++venue) order.push_back(venue * 100 + number);
        }
        return order;
    }
    static std::vector<uint32_t> AwayOrder() {
        std::vector<uint32_t> order;
        for (uint32_t slot = 3; slot <= 5; ++slot) {
            for (uint32_t number = 0; number < (slot == 5 ? 2u : 14u); ++number) {
                if (GetScheduledRace(slot, GetPeriod(), GetWeekOfPeriod(), 0, number) < 2467) {
                    order.push_back(slot * 100 + number);
                }
            }
        }
        return order;
    }

    // Where the player clicks on a race-day page: the commands along the bottom edge and the tabs.
    static constexpr int kCommandY = 564;
    static int CommandX(uint32_t command) { return 486 + 76 * static_cast<int>(command - 176) + 32; }
    static int TabY(uint32_t page) { return 229 + 55 + 56 * static_cast<int>(page) + 28; }
    static constexpr int kTabX = 696 + 21 + 32;
    // Clicks once at (x, y) after `after` ms.
    void ClickIn(int x, int y, uint64_t after) { ClickEvery(x, y, after, 1, 1); }
    // A click somewhere on the screen every second for a while, for the screens that wait for one
    // (the result screens); on a race-day page it hits nothing.
    void KeepClicking() { ClickEvery(300, 300, 500, 1000, 900); }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST_F(RaceDays, RunningOrderOfTwoAndThreeHomeMeetings) {
    for (bool third : {false, true}) {
        SetWeekWithMeetings(third ? 3 : 2);
        SetWeekPhase(1);
        RaceDaySelection& s = g_RaceDaySelection;
        s.Reset(1);
        std::vector<uint32_t> order, answers;
        uint32_t answer = 0;
        do {
            order.push_back(s.GetVenueSlot() * 100 + s.GetRaceNumber());
            answer = s.Advance();
            answers.push_back(answer);
        } while (answer != kDayOver);
        EXPECT_EQ(order, HomeOrder()) << third;
        EXPECT_EQ(order.size(), third ? 33u : 22u);
        EXPECT_EQ(answers[0], kNextVenue);
        EXPECT_EQ(answers[third ? 2 : 1], kNextRaceNumber);
        EXPECT_TRUE(s.IsNextMarked()) << "after the day's last race";
        // Before the last race the next one's mark decides.
        s.SetVenueSlot(0);
        s.SetRaceNumber(4);
        EXPECT_FALSE(s.IsNextMarked());
        s.SetMark(1, 4, 1);
        EXPECT_TRUE(s.IsNextMarked());
        s.SetVenueSlot(s.GetLastVenue());
        EXPECT_FALSE(s.IsNextMarked());
        s.SetMark(0, 5, 1);
        EXPECT_TRUE(s.IsNextMarked());
    }
}

TEST_F(RaceDays, WatchMarksFollowTheOptions) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    SetWeekPhase(2);
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    const uint32_t period = GetPeriod(), week = GetWeekOfPeriod(), day = 1;
    // One race of 4 entries, which is never watched.
    const uint32_t small = ComputeEntrySlot(0, day, 2);
    while (GetEntryList(small, nullptr, nullptr) > 4) RemoveEntry(small, GetEntryHorse(small, 0));
    // The player runs in two races; the earlier by slot code names the main meeting.
    const uint32_t mineA = ComputeEntrySlot(1, day, 8), mineB = ComputeEntrySlot(0, day, 10);
    ASSERT_GE(GetEntryList(mineA, nullptr, nullptr), 5u);
    ASSERT_GE(GetEntryList(mineB, nullptr, nullptr), 5u);
    SetHorseOwner(GetEntryHorse(mineA, 0), kPlayerOwner);
    SetHorseOwner(GetEntryHorse(mineB, 0), kPlayerOwner);
    const uint32_t mainSlot = 1;   // race 8 of meeting 1 runs before race 10 of meeting 0

    auto marked = [] {
        std::set<uint32_t> out;
        for (uint32_t v = 0; v < 3; ++v) {
            for (uint32_t n = 0; n <= 10; ++n) {
                if (g_RaceDaySelection.IsMarked(v, n)) out.insert(v * 100 + n);
            }
        }
        return out;
    };
    // Every race of the day with 5 or more entries that the rule picks.
    auto expected = [&](uint32_t withPlayer, uint32_t others) {
        std::set<uint32_t> out;
        for (uint32_t v = 0; v < 3; ++v) {
            if (!HasScheduledRaces(v, period, week)) continue;
            for (uint32_t n = 0; n <= 10; ++n) {
                const uint32_t slot = ComputeEntrySlot(v, day, n);
                if (GetEntryList(slot, nullptr, nullptr) < 5) continue;
                const uint32_t option = slot == mineA || slot == mineB ? withPlayer : others;
                const uint32_t cls = GetRaceClass(GetScheduledRace(v, period, week, day, n));
                if (option == 0 || (option == 1 && cls == 8) || (option == 2 && cls >= 6)) out.insert(v * 100 + n);
            }
        }
        return out;
    };
    struct Case {
        uint32_t a, b;
        bool automatic;
        uint32_t affiliation;
    };
    const Case cases[] = {{3, 3, false, 0}, {3, 3, false, 1}, {0, 0, true, 1}, {0, 3, false, 0}, {3, 0, false, 0},
                          {1, 1, false, 0}, {2, 2, false, 1}, {0, 2, false, 0}};
    uint32_t gradedSeen = 0;
    for (const Case& c : cases) {
        SetRaceWatchOptionA(c.a);
        SetRaceWatchOptionB(c.b);
        SetAutoAdvanceWeeks(c.automatic ? 4 : 0);
        SetOwnerAffiliation(kPlayerOwner, c.affiliation);
        g_RaceDaySelection.Reset(1);
        ApplyRaceWatchMarks();
        const std::string what = std::to_string(c.a) + "/" + std::to_string(c.b) + (c.automatic ? " auto" : "");
        const std::set<uint32_t> want = c.automatic ? std::set<uint32_t>{} : expected(c.a, c.b);
        EXPECT_EQ(marked(), want) << what;
        EXPECT_EQ(marked().count(2), 0u) << what << ": 4 entries";
        if (want.empty()) {
            EXPECT_TRUE(g_RaceDaySelection.IsNothingMarked()) << what;
            EXPECT_EQ(g_RaceDaySelection.GetMainSlot(), c.affiliation != 0 ? 1u : 0u) << what;
            EXPECT_EQ(g_RaceDaySelection.GetCourse(), 10u) << what;
        } else {
            EXPECT_FALSE(g_RaceDaySelection.IsNothingMarked()) << what;
            EXPECT_EQ(g_RaceDaySelection.GetMainSlot(), mainSlot) << what;
            EXPECT_EQ(g_RaceDaySelection.GetCourse(), GetSlotRacecourse(mainSlot, period, week, day, 0)) << what;
        }
        if (c.a == 2) gradedSeen = static_cast<uint32_t>(want.size());
    }
    EXPECT_GT(gradedSeen, 0u) << "the busy week has graded races on its Sunday";
    SetAutoAdvanceWeeks(0);
}

TEST_F(RaceDays, RacecourseMapTablesAndTiming) {
    struct Case {
        uint32_t racecourse, map, entry;
        int32_t key;
        MapPoint point, legend;
    };
    const Case cases[] = {{10, 0, 0, 29, {406, 162}, {48, 428}}, {50, 2, 0, 30, {182, 178}, {78, 264}},
                          {48, 1, 18, 28, {348, 356}, {410, 518}}, {29, 2, 1, 30, {236, 364}, {154, 480}}};
    for (const Case& c : cases) {
        RacecourseMapWindow w;
        ASSERT_TRUE(w.SetCourse(c.racecourse)) << c.racecourse;
        EXPECT_EQ(w.map, c.map);
        EXPECT_EQ(w.entry, c.entry);
        EXPECT_EQ(kRacecourseMaps[w.map].pictureKey, c.key);
        const MapEntryPoints& p = kRacecourseMaps[w.map].points[w.entry];
        EXPECT_EQ(std::make_pair(p.map.x, p.map.y), std::make_pair(c.point.x, c.point.y));
        EXPECT_EQ(std::make_pair(p.legend.x, p.legend.y), std::make_pair(c.legend.x, c.legend.y));
    }
    for (uint32_t racecourse : {0u, 5u, 9u, 51u, 67u, 68u, 1000u}) {
        RacecourseMapWindow w;
        EXPECT_FALSE(w.SetCourse(racecourse)) << racecourse;
    }
    uint64_t start = platform_->shared.now;
    ShowRacecourseMap(5);
    EXPECT_LT(platform_->shared.now - start, 100u) << "no window";
    start = platform_->shared.now;
    ShowRacecourseMap(10);
    EXPECT_GE(platform_->shared.now - start, 4500u);
    EXPECT_LT(platform_->shared.now - start, 4700u);
    ClickEvery(300, 300, 1000, 1000, 1);
    start = platform_->shared.now;
    ShowRacecourseMap(30);
    EXPECT_GE(platform_->shared.now - start, 1000u);
    EXPECT_LT(platform_->shared.now - start, 1300u);
}

TEST_F(RaceDays, MapOneLooksLikeAMap) {
    RacecourseMapWindow w;
    ASSERT_TRUE(w.SetCourse(33));
    w.blinkCounter = 1;   // the lit marker
    w.Open();
    test_support::ExpectPresentedMatchesGolden("racecourse_map_1");
}

TEST_F(RaceDays, AutomaticAdvanceRunsEveryRaceUnseen) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    const std::vector<race_test::SampleRace> week = race_test::FillSampleWeek(3);
    SetAutoAdvanceWeeks(4);
    SetRaceWatchOptionA(0);
    SetRaceWatchOptionB(0);
    SetRaceCommentOption(1);
    std::vector<uint32_t> want = AwayOrder();
    SetWeekPhase(1);
    const std::vector<uint32_t> home = HomeOrder();
    want.insert(want.end(), home.begin(), home.end());
    want.insert(want.end(), home.begin(), home.end());
    RaceWeekendScreen();
    SetWeekPhase(2);
    RaceWeekendScreen();
    EXPECT_EQ(Traced("race"), want);
    EXPECT_TRUE(script_.talks.empty());
    EXPECT_TRUE(Traced("map").empty());
    EXPECT_TRUE(Traced("music").empty());
    EXPECT_FALSE(script_.IsTalking());
    EXPECT_EQ(g_App.FindScreen(g_MainWindowId)->top, nullptr) << "no window left";
    for (const race_test::SampleRace& r : week) {
        const uint32_t entries = GetEntryList(GetEntrySlotOfCode(r.code, 1), nullptr, nullptr);
        EXPECT_EQ(IsResultEmpty(r.code, 0) == 0, entries >= 5) << r.meetingType << "/" << r.day << "/" << r.number;
    }
    SetAutoAdvanceWeeks(0);
}

TEST_F(RaceDays, AWatchedRaceHasItsTalkAndTheSecretaryRemarks) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    SetWeekPhase(2);
    SetRaceWatchOptionA(0);
    SetRaceCommentOption(1);
    const uint32_t slot = ComputeEntrySlot(1, 1, 5);
    ASSERT_GE(GetEntryList(slot, nullptr, nullptr), 5u);
    SetHorseOwner(GetEntryHorse(slot, 0), kPlayerOwner);
    // On the page the player lets the race run unseen.
    script_.onTalk = [this](const test_support::TalkRecord& t) {
        if (t.message == 15001) ClickIn(CommandX(179), kCommandY, 1500);
    };
    script_.answers = {true};
    RaceWeekendScreen();
    script_.onTalk = nullptr;
    EXPECT_EQ(script_.Count("say 15001"), 1u);
    const std::vector<uint32_t> music = Traced("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0] == 12 || music[0] == 13);
    // A remark after the first race, which stays up until the watched race takes it down; the
    // pre-race talk right before the watched race; the remark again after it; nothing after the
    // day's last race.
    EXPECT_EQ(script_.Count("prompt 15000"), 2u);
    const size_t firstRace = Find("trace race"), firstRemark = Find("prompt 15000");
    EXPECT_LT(firstRace, firstRemark);
    EXPECT_LT(firstRemark, Find("trace race 100"));
    const size_t preRace = Find("say 15001"), watched = Find("trace race 105");
    EXPECT_EQ(script_.lines[preRace - 1], "open secretary 0");
    EXPECT_EQ(script_.lines[preRace + 1], "close");
    EXPECT_EQ(script_.lines[preRace + 3], "ask 15035 → yes");
    EXPECT_EQ(preRace + 5, watched);
    EXPECT_LT(Find("prompt 15000", watched), Find("trace race 6", watched));
    const uint16_t code = MakeRaceCode(GetPeriod(), GetWeekOfPeriod(), 1, 1, 5, 0);
    char number[16];
    FormatString(number, "%yＲ", 6);
    EXPECT_NE(TextOf(15001).find(GetTrackName(GetRaceCodeRacecourse(code))), std::string::npos);
    EXPECT_NE(TextOf(15001).find(number), std::string::npos);
    EXPECT_NE(TextOf(15000).find(GetWeekdayName(1)), std::string::npos);
    // The day's end takes the last remark down; nothing is said after the last race.
    ASSERT_GE(script_.lines.size(), 2u);
    EXPECT_EQ(script_.lines[script_.lines.size() - 2], "trace race 210");
    EXPECT_EQ(script_.lines.back(), "close");
}

TEST_F(RaceDays, AnOwnerGreetsBeforeTheWatchedRaceAndHoldsTheRaceAfterIt) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    SetWeekPhase(2);
    SetRaceWatchOptionA(0);
    SetRaceCommentOption(1);
    const uint32_t slot = ComputeEntrySlot(1, 1, 5);
    ASSERT_GE(GetEntryList(slot, nullptr, nullptr), 5u);
    // Every runner is the player's, so the player wins.
    for (uint32_t i = 0; i < GetEntryList(slot, nullptr, nullptr); ++i) SetHorseOwner(GetEntryHorse(slot, i), kPlayerOwner);
    // The owners' greeting before the race and those after a win are open; owner 3 alone is unmet.
    EventManager::SetHappened(kEventPreRace, 4, 0);
    for (uint32_t s = 10; s <= 15; ++s) EventManager::SetHappened(kEventAfterRace, s, 0);
    for (uint32_t o = 0; o < 238; ++o) SetOwnerRating(o, 50);
    SetOwnerRating(3, 0);
    // Owner 3's trainers train none of the runners, so only the greeting moves their ratings.
    std::vector<uint32_t> trainers;
    for (uint32_t t = 1; trainers.size() < 2; ++t) {
        bool trainsRunner = false;
        for (uint32_t i = 0; i < GetEntryList(slot, nullptr, nullptr); ++i)
            trainsRunner = trainsRunner || GetHorseTrainer(GetEntryHorse(slot, i)) == t;
        if (!trainsRunner) trainers.push_back(t);
    }
    const uint32_t first = trainers[0], second = trainers[1];
    SetOwnerTrainer(3, 0, first);
    SetOwnerTrainer(3, 1, second);
    SetTrainerRating(first, 0);
    SetTrainerRating(second, 40);
    script_.onTalk = [this](const test_support::TalkRecord& t) {
        if (t.message == 15001) ClickIn(CommandX(179), kCommandY, 1500);
    };
    script_.answers = {true};
    RaceWeekendScreen();
    script_.onTalk = nullptr;
    const uint16_t code = MakeRaceCode(GetPeriod(), GetWeekOfPeriod(), 1, 1, 5, 0);
    ASSERT_TRUE(IsPlayerHorse(GetResultRunner(code, 0, 0))) << "the player won";
    // The greeting follows the pre-race talk in the same window; the player has never started a
    // horse, so owner 3 greets though no runner of his is in the race.
    const std::string scene = script_.Scene();
    const std::string greeting = "secretary 0: 15001\nowner 3: 10001\nsecretary 0: 10002\nowner 3: 10049\n"
                                 "owner 3: 10050\nowner 3: 10046\nsecretary 0: 10003\n";
    EXPECT_NE(scene.find(greeting), std::string::npos) << scene;
    EXPECT_EQ(GetOwnerRating(3), 5u);
    EXPECT_EQ(GetTrainerRating(first), 1u);
    EXPECT_EQ(GetTrainerRating(second), 40u);
    // The race was claimed by the greeting: no owner congratulates the player on the win.
    for (const test_support::TalkRecord& t : script_.talks) {
        EXPECT_FALSE(t.message >= 10084 && t.message <= 10087) << t.message;
        EXPECT_FALSE(t.message >= 10004 && t.message <= 10007) << t.message;
    }
    for (uint32_t s = 10; s <= 15; ++s) EXPECT_FALSE(EventManager::IsHappened(kEventAfterRace, s)) << s;
}

TEST_F(RaceDays, AnOwnersGreetingOnScreen) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    SetWeekPhase(2);
    SetHorseOwner(GetEntryHorse(ComputeEntrySlot(1, 1, 5), 0), kPlayerOwner);
    g_RaceDaySelection.Reset(1);
    SelectWatchedRace(1, 5);
    EventManager::SetHappened(kEventPreRace, 4, 0);
    for (uint32_t o = 0; o < 238; ++o) SetOwnerRating(o, 50);
    SetOwnerRating(3, 0);
    test_support::TalksOnScreen screen(script_);
    ScopedDialogue scope(screen);
    test_support::ScriptedPlayer player(*platform_);
    player.Next()   // the pre-race talk
        .Then([](plat::null::NullPlatform& p, uint64_t now) {
            test_support::ExpectPresentedMatchesGolden("pre_race_owner_greeting");
            test_support::PushClick(p, Point{400, 300}, now);
        })
        .Next()
        .Next()
        .Next()
        .Next()
        .Next();
    ShowPreRaceTalk();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetOwnerRating(3), 5u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

TEST_F(RaceDays, TheResultsBoardIsDownWhenTheDayEnds) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    SetWeekPhase(2);
    for (uint32_t option : {0u, 3u}) {
        SetRaceCommentOption(option);
        script_.Forget();
        RaceWeekendScreen();
        EXPECT_EQ(Traced("race"), HomeOrder()) << option;
        EXPECT_EQ(g_App.FindScreen(g_MainWindowId)->top, nullptr) << option;
        EXPECT_TRUE(OnlyUnwatchedResultReports(script_)) << option;
    }
}

// An after-race event of the test: after the day's first race, race 5 of meeting 1 loses all but
// four of its entries.
int ShrinkCondition() { return 1; }
int ShrinkAction() {
    const uint32_t slot = ComputeEntrySlot(1, 1, 5);
    while (GetEntryList(slot, nullptr, nullptr) > 4) RemoveEntry(slot, GetEntryHorse(slot, 0));
    return 1;
}

TEST_F(RaceDays, AMarkedRaceLeftWithFourEntriesOpensNothing) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    SetWeekPhase(2);
    SetRaceWatchOptionA(0);
    const uint32_t slot = ComputeEntrySlot(1, 1, 5);
    SetHorseOwner(GetEntryHorse(slot, GetEntryList(slot, nullptr, nullptr) - 1), kPlayerOwner);
    std::vector<EventFunction> conditions(GetEventCategoryCapacity(kEventAfterRace), nullptr);
    std::vector<EventFunction> actions(conditions.size(), nullptr);
    conditions[0] = ShrinkCondition;
    actions[0] = ShrinkAction;
    SetEventTables(kEventAfterRace, conditions.data(), actions.data());
    EventManager::SetHappened(kEventAfterRace, 0, 0);
    RaceWeekendScreen();
    SetEventTables(kEventAfterRace, nullptr, nullptr);
    EXPECT_EQ(GetEntryList(slot, nullptr, nullptr), 4u);
    EXPECT_EQ(Traced("race"), HomeOrder()) << "every race still runs";
    EXPECT_TRUE(OnlyUnwatchedResultReports(script_)) << "no pre-race talk";
    EXPECT_NE(Traced("music"), std::vector<uint32_t>{}) << "the race was marked when the day began";
}

// The race-day start event of the test: the player travels to the first away meeting.
int TravelCondition() { return 1; }
int TravelAction() {
    g_RaceDaySelection.SetDayFlag(3, 1);
    return 1;
}

TEST_F(RaceDays, AwayRacesOfThePlayerShowTheMapAndTheTacticsTalk) {
    // A week whose first away meeting races at two racecourses at least.
    uint32_t week = 0;
    for (; week < 52; ++week) {
        race_test::SetSampleDate(3, week);
        std::set<uint32_t> courses;
        for (uint32_t n = 0; n < 14; ++n) {
            if (GetScheduledRace(3, GetPeriod(), GetWeekOfPeriod(), 0, n) < 2467) {
                courses.insert(GetSlotRacecourse(3, GetPeriod(), GetWeekOfPeriod(), 0, n));
            }
        }
        if (courses.size() >= 2) break;
    }
    ASSERT_LT(week, 52u);
    race_test::FillSampleWeek(1);   // the player's horse in every race
    SetWeekPhase(1);
    std::vector<EventFunction> conditions(GetEventCategoryCapacity(kEventRaceDayStart), nullptr);
    std::vector<EventFunction> actions(conditions.size(), nullptr);
    conditions[0] = TravelCondition;
    actions[0] = TravelAction;
    SetEventTables(kEventRaceDayStart, conditions.data(), actions.data());
    EventManager::SetHappened(kEventRaceDayStart, 0, 0);
    // The third item of the tactics menu every time; a click on each result.
    script_.choices.assign(40, 2);
    KeepClicking();
    EXPECT_EQ(RunRaceDayRaces(), 1);
    const size_t menus = script_.Count("menu");
    ASSERT_GT(menus, 0u);
    script_.choices.clear();

    std::vector<uint32_t> courses;   // the racecourses of the player's away races, in order
    for (uint32_t n = 0; n < 14; ++n) {
        if (GetScheduledRace(3, GetPeriod(), GetWeekOfPeriod(), 0, n) >= 2467) continue;
        const uint32_t slot = ComputeEntrySlot(3, 0, n);
        if (GetEntryList(slot, nullptr, nullptr) < 5) continue;
        courses.push_back(GetSlotRacecourse(3, GetPeriod(), GetWeekOfPeriod(), 0, n));
    }
    courses.erase(std::unique(courses.begin(), courses.end()), courses.end());
    EXPECT_EQ(Traced("map"), courses) << "a map for each change of racecourse";
    ASSERT_GE(script_.talks.size(), 2u);
    EXPECT_EQ(script_.talks[0].message, 15077u);
    EXPECT_EQ(script_.talks[1].message, 15078u);
    const std::vector<uint32_t> choices = Traced("tactics");
    EXPECT_EQ(choices, std::vector<uint32_t>(menus, 2u));
    EXPECT_FALSE(script_.IsTalking());
}

TEST_F(RaceDays, TheRaceDayQuestionListsThePlayersAwayEntriesAndAsksTwice) {
    // A busy away day: the player's horse in every race of meeting types 3-5.
    uint32_t week = 0, races = 0;
    for (; week < 52; ++week) {
        race_test::SetSampleDate(3, week);
        races = 0;
        for (uint32_t type = 3; type <= 5; ++type)
            for (uint32_t n = 0; n < (type == 5 ? 2u : 14u); ++n)
                races += GetScheduledRace(type, GetPeriod(), GetWeekOfPeriod(), 0, n) < 2467 ? 1 : 0;
        if (races >= 16) break;
    }
    ASSERT_LT(week, 52u);
    race_test::FillSampleWeek(1);
    SetWeekPhase(1);
    // Every entry of the three meetings is listed and the best two by class, then first prize, kept.
    std::vector<uint32_t> listed;
    for (uint32_t type = 3; type <= 5; ++type)
        for (uint32_t n = 0; n < (type == 5 ? 2u : 14u); ++n) {
            const uint16_t race = GetScheduledRace(type, GetPeriod(), GetWeekOfPeriod(), 0, n);
            if (race < 2467 && FindPlayerEntryHorse(ComputeEntrySlot(type, 0, n)) < kRacehorseNone) listed.push_back(race);
        }
    ASSERT_GE(listed.size(), 2u);
    std::stable_sort(listed.begin(), listed.end(), [](uint32_t a, uint32_t b) { return CompareRaceClassPrize(1, a, b); });
    ASSERT_TRUE(CollectPlayerEntries(3));
    EXPECT_EQ(EventManager::slot[14], listed[0]);
    EXPECT_EQ(EventManager::slot[15], listed[1]);
    EXPECT_TRUE(IsPlayerHorse(EventManager::slot[0]) && IsPlayerHorse(EventManager::slot[1]));

    struct Case {
        std::deque<bool> answers;
        bool watched;
        std::string tail;
    };
    const std::vector<Case> cases = {
        {{false, false}, true, "secretary 0: 15073? → no\nsecretary 0: 15075? → no\nsecretary 0: 15074\n"},
        {{false, true}, false, "secretary 0: 15073? → no\nsecretary 0: 15075? → yes\nsecretary 0: 15076\n"},
        {{true}, true, "secretary 0: 15073? → yes\nsecretary 0: 15074\n"},
    };
    for (const Case& c : cases) {
        g_RaceDaySelection.Reset(1);
        script_.Forget();
        script_.answers = c.answers;
        AskWatchMeetingType(0);
        EXPECT_EQ(g_RaceDaySelection.GetDayFlag(3) != 0, c.watched);
        const std::string scene = script_.Scene();
        ASSERT_GE(scene.size(), c.tail.size());
        EXPECT_EQ(scene.substr(scene.size() - c.tail.size()), c.tail) << scene;
        EXPECT_TRUE(script_.talks[0].message == 15069 || script_.talks[0].message == 15070) << scene;
        EXPECT_EQ(Traced("music"), std::vector<uint32_t>{15});
    }
}

TEST_F(RaceDays, AnUnbeatenHorseGoingForTheEuropeanSeriesOpensTheQuestionOnScreen) {
    // The series' last leg this week, the player's horse the winner of the first two and unbeaten.
    const uint16_t legs[3] = {0x58F8, 0x7438, 0x9D38};
    const uint32_t type = GetCodeType(legs[2]);
    ASSERT_TRUE(type == 3 || type == 4);
    race_test::SetSampleDate(3, GetCodeWeekOfYear(legs[2]));
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    SetWeekPhase(1);
    const uint32_t slot = ComputeEntrySlot(type, 0, GetCodeRaceNumber(legs[2]));
    ASSERT_GE(GetEntryList(slot, nullptr, nullptr), 1u);
    // A three-year-old takes the first entry's place.
    uint32_t horse = 0;
    while (horse < kRacehorseOverseasFirst && (IsRacehorseSlotFree(horse) || GetHorseAge(horse) != 3 || FindEntryPlace(slot, horse) < GetEntrySlotFieldSize(slot))) ++horse;
    ASSERT_LT(horse, 2900u);
    RemoveEntry(slot, GetEntryHorse(slot, 0));
    AddEntry(slot, horse, 0);
    SetHorseOwner(horse, kPlayerOwner);
    ASSERT_EQ(FindPlayerEntryHorse(slot), horse);
    for (uint32_t i = 0; i < 2; ++i) SetResultRunner(legs[i], 0, 0, horse);
    ClearHorseTurfPlacings(horse);
    ClearHorseDirtPlacings(horse);
    SetHorseTurfPlacings(horse, 0, 2);
    ASSERT_TRUE(IsGoingForEuropeanCrown(horse, GetRaceIndexFromCode(legs[2])));
    // The question is answered from the script; the talk is the real window.
    class QuestionFromScript : public test_support::TalksOnScreen {
    public:
        explicit QuestionFromScript(test_support::ScriptedDialogue& s) : TalksOnScreen(s), script_(s) {}
        bool OnAsk(const TalkLine& line) override { return script_.OnAsk(line); }

    private:
        test_support::ScriptedDialogue& script_;
    };
    script_.answers = {true};
    HideBaseWindow();   // an earlier test may have left the race-day backdrop up
    const test_support::BusyGround ground;
    QuestionFromScript screen(script_);
    ScopedDialogue scope(screen);
    test_support::ScriptedPlayer player(*platform_);
    player
        .Then([](plat::null::NullPlatform& p, uint64_t now) {
            test_support::ExpectPresentedMatchesGolden("race_day_question_european_series");
            test_support::PushClick(p, Point{400, 300}, now);
        })
        .Next();
    EventManager::RunAction(kEventRaceDayStart, 0);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(script_.Scene(), "secretary 0: 15073? → yes\n");
    EXPECT_NE(g_RaceDaySelection.GetDayFlag(type), 0);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

TEST_F(RaceDays, TheTacticsChoiceSetsTheUsualStyle) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(1);
    SetWeekPhase(1);
    RaceDaySelection& s = g_RaceDaySelection;
    s.Reset(1);
    s.SetVenueSlot(0);
    uint32_t number = 0;
    for (; number <= 10; ++number) {
        s.SetRaceNumber(number);
        SetUpRaceDayRace(1);
        if (g_PlayerRunnerIndex < g_RunnerCount) break;
    }
    ASSERT_LE(number, 10u);
    const uint32_t runner = g_PlayerRunnerIndex;
    for (const auto& [row, style] : {std::pair<int, uint32_t>{2, 2}, {4, 2}, {0, 0}, {4, 0}}) {
        const uint32_t before = g_UsualStyles[runner];
        script_.Forget();
        script_.choices = {row};
        EXPECT_EQ(AskRaceTactics(), 1);
        EXPECT_EQ(g_UsualStyles[runner], style) << row;
        EXPECT_EQ(script_.Transcript(), "trace music 15\nopen secretary 0\nsay 15077\nsay 15078\nmenu -1,-1 逃げ 先行 差し 追い込み いつも通り → " +
                                            std::to_string(row) + "\ntrace tactics" +
                                            (row != 0 ? " " + std::to_string(row) : "") + "\nsay 15084\nclose\n")
            << row;
        EXPECT_NE(TextOf(15078).find(GetRunningStyleName(static_cast<int32_t>(before))), std::string::npos) << row;
    }
    // Without the player's runner nobody asks.
    g_PlayerRunnerIndex = 18;
    script_.Forget();
    EXPECT_EQ(AskRaceTactics(), 0);
    EXPECT_EQ(script_.Transcript(), "");
}

TEST_F(RaceDays, TwoWatchedRacesThroughThePagesWithTheBoardBetween) {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(0);
    ClearPlayerRunners();
    SetWeekPhase(2);
    SetRaceWatchOptionA(0);
    SetRaceCommentOption(3);
    // The player runs in race 3 of meeting 0 and race 6 of meeting 1: the two marked races.
    for (const auto& [venue, number] : {std::pair<uint32_t, uint32_t>{0, 3}, {1, 6}}) {
        const uint32_t slot = ComputeEntrySlot(venue, 1, number);
        ASSERT_GE(GetEntryList(slot, nullptr, nullptr), 5u);
        SetHorseOwner(GetEntryHorse(slot, 0), kPlayerOwner);
    }
    // The first: the race card's tab, then "watch" and a click on the result; the second: the odds
    // tab, then "let it run".
    int preRaceTalks = 0;
    script_.onTalk = [&](const test_support::TalkRecord& t) {
        // The talks after the watched race are declined.
        if (t.message == 16000 || t.message == 16001 || t.message == 18103 || t.message == 18104) {
            script_.answers.push_front(false);
        }
        if (t.message != 15001) return;
        if (++preRaceTalks == 1) {
            ClickIn(kTabX, TabY(1), 1500);
            ClickIn(CommandX(178), kCommandY, 4000);
            ClickEvery(300, 300, 6000, 1000, 30);
        } else {
            // The clicks meant for the first race's result are not needed any more.
            platform_->input.Clear();
            ClickIn(kTabX, TabY(3), 1500);
            ClickIn(CommandX(179), kCommandY, 4000);
        }
    };
    script_.answers = {true, true};
    struct Seen {
        uint32_t race;
        bool shown, board;
        int32_t page;
    };
    std::vector<Seen> seen;
    script_.onStep = [&](const char* step) {
        if (std::string(step) != "race") return;
        const RaceDaySelection& s = g_RaceDaySelection;
        const RaceDayPage* page = g_CurrentRaceDayPage;
        const int32_t shownPage = page == nullptr ? -1
                                  : dynamic_cast<const OddsPage*>(page) != nullptr ? 3
                                                                                   : static_cast<int32_t>(page->GetPageIndex());
        seen.push_back({s.GetVenueSlot() * 100 + s.GetRaceNumber(), (g_RaceFlags & kRaceFlagShown) != 0,
                        IsResultsBoardShown(), shownPage});
    };
    RaceWeekendScreen();
    script_.onTalk = nullptr;
    script_.onStep = nullptr;
    EXPECT_EQ(preRaceTalks, 2);
    EXPECT_LT(Find("ask 15033 → yes"), Find("trace race 3"));
    EXPECT_LT(Find("trace race 3"), Find("ask 15035 → yes"));
    EXPECT_LT(Find("ask 15035 → yes"), Find("trace race 106"));
    EXPECT_EQ(script_.Count("ask 1503"), 2u);
    ASSERT_EQ(seen.size(), HomeOrder().size());
    for (const Seen& r : seen) {
        EXPECT_EQ(r.shown, r.race == 3) << r.race;
        // The board comes up after the day's first race and goes down before each watched race.
        EXPECT_EQ(r.board, r.race != 0 && r.race != 3 && r.race != 106) << r.race;
        if (r.race == 3 || r.race == 106) {
            EXPECT_EQ(r.page, r.race == 3 ? 1 : 3) << r.race;
        }
    }
    EXPECT_FALSE(IsResultsBoardShown()) << "down when the day ends";
}

}  // namespace
