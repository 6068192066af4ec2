// The race information window, the candidates' order and the week's races screen over the
// generated world: the keys and caps of the candidate order, the quota notes, the paging and time
// texts, the first page by the race's week, the scroll bar from the fifteenth candidate, the
// browse from a candidate row, the meeting and page steps of the week's races screen, the room of a
// meeting's rows, the popup's place, the pick mode, and golden pictures of the views and pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/layout_check.h"
#include "framework/strings.h"
#include "info/dialogue.h"
#include "info/race_candidates.h"
#include "info/race_info_window.h"
#include "info/race_plates.h"
#include "info/week_races_screen.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

using info_test::InfoWindowTest;

// ---- Values without a window --------------------------------------------------------------------------

TEST(RaceInfoValues, PagingWheelAndTimes) {
    EXPECT_EQ(RaceInfoPageDown(0, 20), 6u);   // the last page shows whole
    EXPECT_EQ(RaceInfoPageDown(6, 20), 6u);
    EXPECT_EQ(RaceInfoPageDown(0, 40), 14u);
    struct Wheel {
        int32_t setting;
        uint32_t lines;
    };
    for (const Wheel& w : {Wheel{0, 0}, Wheel{3, 3}, Wheel{13, 13}, Wheel{14, 14}, Wheel{40, 14}, Wheel{-1, 14}})
        EXPECT_EQ(RaceInfoWheelLines(w.setting), w.lines) << w.setting;
    char text[16];
    FormatRaceTime(1453, text, sizeof text);
    EXPECT_STREQ(text, "2.25.3");
    FormatRaceTime(594, text, sizeof text);
    EXPECT_STREQ(text, "0.59.4");
}

TEST(WeekRacesValues, MeetingStepsWrapInTheirRegionAndSwitchByColumn) {
    EXPECT_EQ(StepMeeting(20, false), 25u);
    EXPECT_EQ(StepMeeting(25, true), 20u);
    EXPECT_EQ(StepMeeting(5, false), 9u);
    EXPECT_EQ(StepMeeting(9, true), 5u);
    EXPECT_EQ(SwitchMeetingRegion(5, true), 10u);
    EXPECT_EQ(SwitchMeetingRegion(5, false), 10u);   // no region-2 meeting in its column
    EXPECT_EQ(SwitchMeetingRegion(0, false), 20u);
    EXPECT_EQ(StepOverseasPeriod(12, true), 0u);
    EXPECT_EQ(StepOverseasPeriod(25, true), 13u);
    EXPECT_EQ(StepOverseasPeriod(0, false), 12u);
    EXPECT_EQ(SwitchOverseasCircuit(4), 17u);
    EXPECT_EQ(SwitchOverseasCircuit(17), 4u);
    for (uint32_t m = 0; m < kMeetingCount; ++m) {
        uint32_t course = 0, ordinal = 0;
        MeetingCourseAndOrdinal(m, &course, &ordinal);
        EXPECT_EQ(MeetingIndexOf(course, ordinal), m) << m;
    }
}

TEST(WeekRacesValues, MeetingRowsShareTheirRoom) {
    const MeetingSpace s = MeasureMeetingSpace(7, 2);
    EXPECT_EQ(s.needed, 252);
    EXPECT_EQ(s.spare, 31);
    EXPECT_EQ(s.extra, 2);
    EXPECT_TRUE(s.fits);
    const MeetingSpace none = MeasureMeetingSpace(7, 0);   // no open rows: no extra, no division
    EXPECT_TRUE(none.fits);
    EXPECT_EQ(none.extra, 0);
    EXPECT_FALSE(MeasureMeetingSpace(0, 0).fits);
    EXPECT_FALSE(MeasureMeetingSpace(16, 6).fits);   // 496 pixels
}

TEST(RacePlates, NameWidthCountsNarrowGlyphsOnceInLongNames) {
    const char* shortName = "有馬記念";   // 8 bytes: its byte length
    EXPECT_EQ(GetRaceNameWidth(shortName, static_cast<int32_t>(StrLen(shortName))), 8);
    const char* katakana = "ジャパンカップダート";   // 20 bytes, ten katakana (one column each)
    EXPECT_EQ(GetRaceNameWidth(katakana, static_cast<int32_t>(StrLen(katakana))), 10);
    const char* mixed = "東京優駿ステークス";   // four kanji (two each) and five katakana
    EXPECT_EQ(GetRaceNameWidth(mixed, static_cast<int32_t>(StrLen(mixed))), 13);
    EXPECT_EQ(GetDistancePicture(0, 0), 4688);
    EXPECT_EQ(GetDistancePicture(27, 5), 4746 + 27);
}

// ---- Over the world ---------------------------------------------------------------------------------------

class RaceInfoTest : public InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        ASSERT_TRUE(g_ListHeap.Init(kListHeapBytes));
        ClearStoredResults();
        g_RaceInfoPage = 0;
    }
    void TearDown() override {
        g_ListHeap.Release();
        InfoWindowTest::TearDown();
    }
    // A slot of meeting type `type` whose race satisfies `want`, `weeksAhead` weeks after today.
    template <typename Want>
    static uint16_t FindSlot(uint32_t type, uint32_t weeksAhead, Want want) {
        const uint32_t w = (GetPeriod() * 4 + GetWeekOfPeriod() + weeksAhead) % 52;
        for (uint32_t day = 0; day < 2; ++day)
            for (uint32_t n = 0; n < 14; ++n) {
                const uint32_t race = GetScheduledRace(type, w / 4, w % 4, day, n);
                if (race < kRaceCount && want(race)) return MakeRaceCode(w / 4, w % 4, day, type, n, 0);
            }
        return kRaceCodeNone;
    }
    // Gives `n` horses of the ids from `first` on the race as their next race (others taken off
    // it); the horses that took it.
    static std::vector<uint32_t> Head(uint16_t code, uint32_t first, uint32_t n, uint32_t end = 2900) {
        for (uint32_t h = 0; h < kRacehorseNone; ++h) {
            const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
            if (IsRaceCodeSet(next) && StripCodeAge(next) == StripCodeAge(code)) ClearHorseNextRace(h);
        }
        std::vector<uint32_t> taken;
        for (uint32_t h = first; h < end && taken.size() < n; ++h) {
            if (IsRacehorseSlotFree(h) || IsHorseRetiring(h) || IsHorseAtPasture(h)) continue;
            SetHorseNextRace(h, code, 0);
            const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
            if (IsRaceCodeSet(next) && StripCodeAge(next) == StripCodeAge(code)) taken.push_back(h);
        }
        return taken;
    }
    // Opens the week's races as the main screen's レース does, on this week's meeting of the
    // player's region (the east); the racecourse it names.
    uint32_t OpenThisWeeksRaces(WeekRacesScreen& s) {
        SetOwnerAffiliation(kPlayerOwner, 0);
        const uint32_t course = GetSlotRacecourse(0, GetPeriod(), GetWeekOfPeriod(), 0, 0);
        s.Build(kRacehorseNone, course, CountEarlierMeetings(0, GetPeriod(), GetWeekOfPeriod()), 0);
        RunFor(1500);
        return course;
    }
};

TEST_F(RaceInfoTest, NamePartsAndTheKeysOfHorsesFromAbroad) {
    const uint32_t visitor = 3000;
    ASSERT_FALSE(IsRacehorseSlotFree(visitor));
    SetHorseNameWord(visitor, 0, 100);
    SetHorseNameWord(visitor, 1, 15000);   // a created name counts nothing
    EXPECT_EQ(EntrantNamePart(visitor), 244105216u);
    const uint16_t code = FindSlot(0, 3, [](uint32_t race) { return IsOpenClassRace(race) != 0; });
    ASSERT_NE(code, kRaceCodeNone);
    EXPECT_EQ(ComputeEntrantKeyMain(visitor, code, 0, 0), 1854717952u);
    EXPECT_EQ(ComputeEntrantKeyOverseas(visitor) >> 29, 1u);
    EXPECT_EQ(ComputeEntrantKeyRegional(visitor) >> 29, 1u);
}

TEST_F(RaceInfoTest, ForeignBredQuotaByRaceAndYear) {
    SetYearCounter(0);
    EXPECT_EQ(GetForeignBredQuota(643), 0u);
    SetYearCounter(1);
    EXPECT_EQ(GetForeignBredQuota(643), 2u);
    EXPECT_EQ(GetForeignBredQuota(1009), 3u);
    EXPECT_EQ(GetForeignBredQuota(654), 2u);
    EXPECT_EQ(GetForeignBredQuota(655), 0u);
}

TEST_F(RaceInfoTest, TheFifthHomeHorseOfARegionalRaceOnSinksBelowEveryOtherGroup) {
    uint16_t code = kRaceCodeNone;
    for (uint32_t ahead = 2; ahead < 52 && code == kRaceCodeNone; ++ahead)
        code = FindSlot(5, ahead, [](uint32_t) { return true; });
    ASSERT_NE(code, kRaceCodeNone);
    std::vector<uint32_t> home = Head(code, 1, 6);
    std::vector<uint32_t> visitors;
    for (uint32_t h = 8100; h < 9400 && visitors.size() < 2; ++h) {
        if (IsRacehorseSlotFree(h)) continue;
        SetHorseNextRace(h, code, 0);
        if (IsRaceCodeSet(static_cast<uint16_t>(GetHorseNextRace(h)))) visitors.push_back(h);
    }
    if (home.size() < 6 || visitors.empty()) GTEST_SKIP() << "the world has too few horses for the race";
    std::vector<uint16_t> ids(kCandidatePlaces), jockeys(kCandidatePlaces);
    std::vector<uint32_t> keys(kCandidatePlaces);
    std::vector<int32_t> numbers(kCandidatePlaces);
    RaceCandidates c;
    c.code = StripCodeAge(code);
    c.race = GetRaceIndexFromCode(code);
    c.candidates = ids.data();
    c.jockeys = jockeys.data();
    c.keys = keys.data();
    c.numbers = numbers.data();
    c.pump = false;
    const uint32_t n = CollectRaceCandidates(c);
    ASSERT_EQ(n, home.size() + visitors.size());
    EXPECT_EQ(ids[n], kRacehorseNone);
    // Four home horses first, the visitors next, the two capped home horses last.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(IsDomesticId(ids[i])) << i;
    for (uint32_t i = 4; i < n - 2; ++i) EXPECT_FALSE(IsDomesticId(ids[i])) << i;
    for (uint32_t i = n - 2; i < n; ++i) {
        EXPECT_TRUE(IsDomesticId(ids[i])) << i;
        EXPECT_EQ(keys[i], 0u) << i;
    }
}

TEST_F(RaceInfoTest, LowerClassKeysPutLevelSevenLastAndShareNumbersByLevel) {
    const uint16_t code = FindSlot(0, 3, [](uint32_t race) { return IsOpenClassRace(race) == 0; });
    ASSERT_NE(code, kRaceCodeNone);
    const std::vector<uint32_t> horses = Head(code, 1, 5);
    ASSERT_EQ(horses.size(), 5u);
    // The class level sits over the name in the top three bits, the sum wrapping past 32 bits.
    const uint32_t name = EntrantNamePart(horses[0]);
    EXPECT_LT((1u << 29) + (7u << 29) + name, (1u << 29) + (2u << 29));
    std::vector<uint16_t> ids(kCandidatePlaces), jockeys(kCandidatePlaces);
    std::vector<uint32_t> keys(kCandidatePlaces);
    std::vector<int32_t> numbers(kCandidatePlaces);
    RaceCandidates c;
    c.code = StripCodeAge(code);
    c.race = GetRaceIndexFromCode(code);
    c.candidates = ids.data();
    c.jockeys = jockeys.data();
    c.keys = keys.data();
    c.numbers = numbers.data();
    c.pump = false;
    const uint32_t n = CollectRaceCandidates(c);
    ASSERT_EQ(n, 5u);
    for (uint32_t i = 1; i < n; ++i) {
        EXPECT_GE(keys[i - 1], keys[i]);
        // Equal top bits share the number; a lower level takes its place in the list.
        EXPECT_EQ(numbers[i] == numbers[i - 1], (keys[i] >> 29) == (keys[i - 1] >> 29)) << i;
        if ((keys[i] >> 29) != (keys[i - 1] >> 29)) { EXPECT_EQ(numbers[i], static_cast<int32_t>(i)); }
    }
    // Without the arrays nothing is collected.
    RaceCandidates empty;
    empty.code = c.code;
    empty.race = c.race;
    EXPECT_EQ(CollectRaceCandidates(empty), 0u);
}

TEST_F(RaceInfoTest, ModeZeroOpensRecentRacesOnTheirResults) {
    SetPeriodCounter(10);
    SetWeekCounter(0);   // week 40 of the year
    struct Case {
        uint32_t weeksBack;
        uint8_t page;
        bool pageButtons;
    };
    for (const Case& k : {Case{2, 1, true}, Case{30, 0, true}, Case{0, 0, false}}) {
        const uint32_t w = 40 - k.weeksBack;
        const RaceInfoOpening o = DecideRaceInfoOpening(MakeRaceCode(w / 4, w % 4, 0, 0, 0, 0), 0, kRacehorseNone);
        EXPECT_EQ(o.page, k.page) << k.weeksBack;
        EXPECT_EQ(o.pageButtons, k.pageButtons) << k.weeksBack;
        EXPECT_FALSE(o.proposal);
    }
    const RaceInfoOpening ahead = DecideRaceInfoOpening(MakeRaceCode(11, 0, 0, 0, 0, 0), 0, kRacehorseNone);
    EXPECT_FALSE(ahead.pageButtons);
}

TEST_F(RaceInfoTest, TheBarComesWithTheFifteenthCandidateAndARowBrowsesFromItsHorse) {
    const uint16_t code = FindSlot(0, 3, [](uint32_t race) { return IsOpenClassRace(race) != 0; });
    ASSERT_NE(code, kRaceCodeNone);
    for (uint32_t n : {14u, 15u}) {
        const std::vector<uint32_t> horses = Head(code, 1, n);
        ASSERT_EQ(horses.size(), n);
        test_support::ScriptedDialogue script;
        ScopedDialogue scoped(script);
        RaceInfoWindow w;
        w.Build(code, 0, kRacehorseNone);
        RunFor(500);
        EXPECT_EQ(w.count, n);
        EXPECT_EQ(IsScrollBarAttached(w, w.scrollBar), n == 15) << n;
        // The pointer over the third row frames it; a click browses from that row's horse.
        MoveTo(100, 248 + 24 * 2 + 10);
        RunFor(200);
        EXPECT_EQ(w.highlighter.currentRow, 2);
        ClickAt(100, 248 + 24 * 2 + 10);
        RunFor(300);
        EXPECT_TRUE(script.Has("info racehorse " + std::to_string(w.candidateIds[2]) + " → 5")) << script.Transcript();
        // With the third row framed, taps before any tick follows the pointer: one beside the list
        // browses nothing, one on the fifth row browses from the fifth row's horse.
        script.Forget();
        TapAt(700, 100);
        RunFor(300);
        EXPECT_EQ(script.Count("info"), 0u) << script.Transcript();
        MoveTo(100, 248 + 24 * 2 + 10);
        RunFor(200);
        TapAt(100, 248 + 24 * 4 + 10);
        RunFor(300);
        EXPECT_EQ(script.Transcript(), "info racehorse " + std::to_string(w.candidateIds[4]) + " → 5\n");
        w.Hide();
    }
}

TEST_F(RaceInfoTest, ResultsShowPlacesTimesAndACancelledRace) {
    SetPeriodCounter(5);
    SetWeekCounter(0);
    const uint16_t code = MakeRaceCode(4, 2, 0, 0, 3, 0);   // two weeks back
    ASSERT_LT(GetRaceIndexFromCode(code), kRaceCount);
    SetResultFieldSize(code, 0, 5);
    for (uint32_t i = 0; i < 5; ++i) {
        SetResultRunner(code, i, 0, 1 + i);
        SetResultHorseNumber(code, i, 0, i);
        SetResultTimeOffset(code, i, 0, i == 2 ? 255 : 10 * i);
    }
    const test_support::BusyGround ground;
    RaceInfoWindow w;
    w.Build(code, 0, kRacehorseNone);
    RunFor(1500);
    EXPECT_FALSE(w.cancelled);
    EXPECT_EQ(w.count, 5u);
    EXPECT_EQ(w.resultHorses[2], 3);
    ExpectGolden("race_info_results");
    w.Hide();

    // A stored result without runners is a cancelled race.
    SetResultFieldSize(code, 0, 0);
    RaceInfoWindow cancelled;
    cancelled.Build(code, 0, kRacehorseNone);
    RunFor(500);
    EXPECT_EQ(g_RaceInfoPage, 1);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.count, 0u);
    cancelled.Hide();
}

// The rows' longest texts stand inside the list: class earnings of 1億 and more up to the most the
// record holds, beside a stable whose trainer's name takes all its ten bytes.
TEST_F(RaceInfoTest, TheCandidatesPageLooksAsDrawn) {
    const uint16_t code = FindSlot(0, 3, [](uint32_t race) { return IsGradedRace(race) != 0; });
    ASSERT_NE(code, kRaceCodeNone);
    const std::vector<uint32_t> field = Head(code, 1, 16);
    ASSERT_EQ(field.size(), 16u);
    SetHorseClassEarnings(field[0], 11218);
    SetHorseClassEarnings(field[1], 999999);
    const uint32_t trainer = GetHorseTrainer(field[1]);
    SetTrainerFamilyName(trainer, "長谷川原");
    SetTrainerShortNameInitial(trainer, 1);
    // Over the week's races it opens from, on the main screen.
    const test_support::BusyGround ground;
    WeekRacesScreen week;
    OpenThisWeeksRaces(week);
    RaceInfoWindow w;
    w.Build(code, 0, kRacehorseNone);
    RunFor(1500);
    for (const uint32_t h : {field[0], field[1]})
        ASSERT_LT(std::find(w.candidateIds, w.candidateIds + kRaceInfoRows, h) - w.candidateIds, kRaceInfoRows) << h;
    ExpectGolden("race_info_candidates");
    layout_check::StopWatching();
    EXPECT_EQ(layout_check::DescribeAll(layout_check::CheckScreen(g_MainWindowId)), "");
    w.Hide();
    week.Hide();
}

// The header's captions stand clear of the figures and the race's name reads on its ground in the
// colour of every class: the layout check finds nothing on the screen.
TEST_F(RaceInfoTest, TheHeaderReadsInEveryClassColour) {
    for (uint32_t grade : {10u, 9u, 8u, 2u}) {
        uint16_t code = kRaceCodeNone;
        for (uint32_t ahead = 1; ahead < 52 && code == kRaceCodeNone; ++ahead)
            code = FindSlot(0, ahead, [&](uint32_t race) { return GetRaceGrade(race) == grade; });
        ASSERT_NE(code, kRaceCodeNone) << grade;
        Head(code, 1, 0);   // no candidates: the header alone
        const test_support::BusyGround ground;
        RaceInfoWindow w;
        w.Build(code, 0, kRacehorseNone);
        RunFor(1500);
        layout_check::StopWatching();
        EXPECT_EQ(layout_check::DescribeAll(layout_check::CheckScreen(g_MainWindowId)), "") << "grade " << grade;
        w.Hide();
    }
}

// ---- The week's races screen ------------------------------------------------------------------------------

TEST_F(RaceInfoTest, ThePopupStaysOnScreen) {
    const uint16_t code = FindSlot(0, 1, [](uint32_t race) { return GetSeriesPosition(race) == 11 && !IsSeriesRace(race); });
    ASSERT_NE(code, kRaceCodeNone);
    const PopupPlace p = PlaceRaceEntrantsPopup(750, 590, code, 2, false);
    EXPECT_EQ(p.rect.x, 674);
    EXPECT_EQ(p.rect.y, 548);
    EXPECT_EQ(p.rect.w, 126);
    EXPECT_EQ(p.rect.h, 52);
    const PopupPlace away = PlaceRaceEntrantsPopup(800, 600, kRaceCodeNone, 0, true);
    EXPECT_EQ(away.rect.x, 800);
}

TEST_F(RaceInfoTest, BrowseOpensOnThisWeeksMeetingOfThePlayersRegion) {
    const test_support::BusyGround ground;
    WeekRacesScreen s;
    const uint32_t course = OpenThisWeeksRaces(s);
    uint32_t shownCourse = 0, ordinal = 0, p = 0, w = 0;
    MeetingCourseAndOrdinal(s.meeting, &shownCourse, &ordinal);
    EXPECT_EQ(shownCourse, course);
    ASSERT_TRUE(WeekFromScheduleTable(shownCourse, ordinal, 0, &p, &w));
    const uint32_t first = p * 4 + w, now = GetPeriod() * 4 + GetWeekOfPeriod();
    EXPECT_LE(first, now);
    EXPECT_LT(now, first + 4);
    EXPECT_GT(s.FindPlateAt(Point{s.plates[0].rect.x + 2, s.plates[0].rect.y + 2}), -1);
    ExpectGolden("week_races_meeting");
    s.view = 1;
    s.RepaintView();
    RunFor(500);
    ExpectGolden("week_races_overseas");
    s.view = 2;
    s.RepaintView();
    RunFor(500);
    EXPECT_LE(s.markerCount, 2);
    ExpectGolden("week_races_regional");
    s.Hide();
}

TEST_F(RaceInfoTest, PickModeChoosesAPlatesCodeAndTheCloseButtonChoosesNone) {
    WeekRacesScreen s;
    s.Build(kRacehorseNone, GetSlotRacecourse(0, 0, 0, 0, 0), CountEarlierMeetings(0, 0, 0), 1);
    RunFor(1500);
    ClickAt(720, 575);   // the close button
    RunFor(300);
    EXPECT_EQ(g_ModalEndFlag, 1);
    EXPECT_EQ(g_ModalResult, -1);   // RunWeekRacesScreen gives 0xFFFF
    g_ModalEndFlag = 0;
    const WeekPlate plate = s.plates[0];
    ASSERT_TRUE(IsRaceCodeSet(plate.code));
    ClickAt(plate.rect.x + 4, plate.rect.y + 4);
    RunFor(300);
    EXPECT_EQ(g_ModalResult, plate.code);
    g_ModalResult = -1;
    // A tab shows its view; a meeting button its meeting.
    ClickAt(630, 488 + 48 + 10);
    RunFor(300);
    EXPECT_EQ(s.view, 2u);
    ClickAt(630, 488 + 10);
    RunFor(300);
    ClickAt(24 + 44 + 10, 500 + 10);   // meeting 0
    RunFor(300);
    EXPECT_EQ(s.view, 0u);
    EXPECT_EQ(s.meeting, 0u);
    s.Hide();
}

}  // namespace
