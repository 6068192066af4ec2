// The preview of the week's featured race: the scores, the choice of the featured race, one table
// of comment rules over crafted weeks, and the screen on the virtual clock with its golden picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/stallion.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "season/big_race_preview.h"
#include "tests/season/talk_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/project_data.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"
#include "tools/picture_generator.h"
#include "tools/race_writer.h"

namespace {

using namespace plan_test;

// The project's pictures, messages and race files, written once per run.
const std::string& PreviewDataRoot() {
    static const std::string root = [] {
        const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
        const std::string out = test_support::MakeTempDir("preview-data");
        test_support::PutProjectMedia(out);
        std::string error;
        if (!tools::WriteRaceFiles(sources, out, error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

class Preview : public TalkWorld {
protected:
    const std::string& PictureFolder() override { return PreviewDataRoot(); }

    void SetUp() override {
        TalkWorld::SetUp();
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        SetAutoAdvanceWeeks(0);
        SetBigRacePreviewOn(1);
        SetIdleRandomChurn(0);
    }
    void TearDown() override {
        SetIdleRandomChurn(1);
        g_MessageScript.CloseMessageScript();
        TalkWorld::TearDown();
    }

    // A racing horse of the given speed planned for a code.
    uint32_t Planned(uint32_t id, uint16_t code, uint32_t speed, uint32_t age = 4, uint32_t sex = 0) {
        Racer(id, age, 6, 1000, sex);
        SetHorseSpeed(id, speed);
        SetHorseNextRace(id, Aged(code, age), 1);
        EXPECT_EQ(Slot(GetHorseNextRace(id)), Slot(code)) << "horse " << id;
        return id;
    }
    // A horse that has lost a race, so that it is not unbeaten.
    static void Beaten(uint32_t id) { SetHorseTurfPlacings(id, 1, 1); }

    int32_t Comment(uint16_t code, uint32_t horse) {
        BigRacePreviewWindow w;
        w.raceCode = code;
        w.raceIndex = GetRaceIndexFromCode(code);
        w.horse = static_cast<uint16_t>(horse);
        return PickPreviewComment(w);
    }
};

// ---- Scores ----------------------------------------------------------------------------------------------

TEST_F(Preview, PreviewScoreSumsItsTerms) {
    SetToday(2, 0);   // week 8: four-year-old earnings are not halved yet
    Race home = Open(k2000m);
    home.prizeIndex = 57;   // first prize 13000, capped at 10000
    const uint16_t last = AddRace(100, Code(4), home);
    const uint32_t race = 101;
    AddRace(race, Code(9), Open(k2000m));
    const uint32_t h = Racer(1, 4, 6, 25000, 0, 0, 5);   // 2000 m, turf horse
    SetAbilityRangeCode(GetHorseAbilityId(h), 1);        // range 200 m
    SetHorsePopularity(h, 50);
    SetHorseSpeed(h, 70);
    SetHorseStrength(h, 60);
    SetHorseLastRace(h, Aged(last, 4));
    SetResultRunner(Aged(last, 4), 0, 0, h);
    EXPECT_EQ(GetPreviewScore(h, race), 950u);

    // 2500 m for 2000 +- 200: 80 - 300 / 5 leaves 20 where an exact distance gives 100.
    Race longer = Open(18);
    AddRace(102, Code(10), longer);
    EXPECT_EQ(GetPreviewScore(h, 102), 950u - 100 + 20);

    // Visitors from abroad count only for race 1059, the regional horses never.
    for (uint32_t id : {3000u, 8200u, 9500u}) {
        Racer(id, 4, 6, 1000);
        SetHorseSpeed(id, 70);
        AddRace(1059, Code(11), Open(k2000m));
        EXPECT_EQ(GetPreviewScore(id, race), 0u) << id;
        EXPECT_EQ(GetPreviewScore(id, 1059) > 0, id < 9400) << id;
    }
}

TEST_F(Preview, PlannedRunnersAndTheRaceListAreSorted) {
    SetToday(5, 2);
    Race g1 = Open();
    g1.grade = 10;
    Race g2 = Open();
    g2.grade = 9;
    AddRace(200, MakeRaceCode(5, 2, 0, 1, 9, 2), g2);   // Saturday, meeting type 1
    AddRace(201, MakeRaceCode(5, 2, 1, 0, 9, 2), g1);   // Sunday, meeting type 0
    AddRace(202, MakeRaceCode(5, 2, 0, 0, 9, 2), Open());
    uint16_t list[kPreviewListMax];
    ASSERT_EQ(ListWeekGradedRaces(list), 2u);
    EXPECT_EQ(list[0], MakeRaceCode(5, 2, 1, 0, 9, 2));
    EXPECT_EQ(list[1], MakeRaceCode(5, 2, 0, 1, 9, 2));
    // A race the calendar also holds on the other day of its meeting is listed once.
    races_.Schedule(MakeRaceCode(5, 2, 1, 1, 9, 2), 200);
    races_.Install();
    ASSERT_EQ(ListWeekGradedRaces(list), 2u);
    EXPECT_EQ(list[1], MakeRaceCode(5, 2, 0, 1, 9, 2));

    const uint16_t code = MakeRaceCode(5, 2, 1, 0, 9, 2);
    Planned(3, code, 60);
    Planned(1, code, 70);
    Planned(2, code, 60);
    std::vector<uint16_t> runners(kPlannedRunnerCapacity);
    ASSERT_EQ(ListPlannedRunners(code, runners.data()), 3u);
    EXPECT_EQ(runners[0], 1);
    EXPECT_EQ(runners[1], 2);   // equal scores keep id order
    EXPECT_EQ(runners[2], 3);
    EXPECT_EQ(runners[3], 10000);
}

// ---- The featured race ------------------------------------------------------------------------------------

TEST_F(Preview, ADesignatedRaceWithAHomeHorseIsFeaturedWithItsFastest) {
    SetToday(11, 0);   // week 44 holds 0xB018 and 0xB058
    Race away = Open();
    away.venue = 1;
    away.grade = 10;
    AddRace(300, 0xB018, away);
    AddRace(301, 0xB058, away);
    Race g1 = Open();
    g1.grade = 10;
    AddRace(302, MakeRaceCode(11, 0, 1, 0, 9, 2), g1);
    Planned(5, MakeRaceCode(11, 0, 1, 0, 9, 2), 90);   // the home feature race has a faster horse
    Planned(6, 0xB058, 66);
    Planned(7, 0xB058, 71);
    uint16_t code = 0, horse = 0;
    ASSERT_TRUE(FindDesignatedRaceFavourite(&code, &horse));
    EXPECT_EQ(code, 0xB058);
    EXPECT_EQ(horse, 7);
    EXPECT_EQ(Comment(code, horse), 5002);

    Planned(8, 0xB018, 60);   // the first of the table with a horse wins
    ASSERT_TRUE(FindDesignatedRaceFavourite(&code, &horse));
    EXPECT_EQ(code, 0xB018);
    EXPECT_EQ(horse, 8);
    EXPECT_TRUE(IsDesignatedRace(Aged(0xB018, 5)));
    EXPECT_FALSE(IsDesignatedRace(0xB010));
}

TEST_F(Preview, TheWeekFeatureRaceIsTheHighestGradeWithTheBestHorse) {
    SetToday(6, 0);   // week 24: newcomer races join when nothing above grade three runs
    Race g3 = Open();
    g3.grade = 8;
    const uint16_t sat = AddRace(400, MakeRaceCode(6, 0, 0, 0, 9, 2), g3);
    const uint16_t sun = AddRace(401, MakeRaceCode(6, 0, 1, 1, 9, 2), g3);
    Race newcomer = Open();
    newcomer.ageCondition = 0;
    newcomer.grade = 0;
    const uint16_t debut = AddRace(402, MakeRaceCode(6, 0, 0, 0, 3, 2), newcomer);
    uint16_t code = 0, horse = 0;
    ASSERT_TRUE(FindWeekFeatureRace(&code, &horse));
    EXPECT_EQ(code, sat);
    EXPECT_EQ(horse, 10000);
    EXPECT_EQ(Comment(code, horse), 5101 + 24);

    Planned(1, sat, 60);
    Planned(2, sun, 75);
    Planned(3, debut, 80, 2);
    ASSERT_TRUE(FindWeekFeatureRace(&code, &horse));
    EXPECT_EQ(code, debut);
    EXPECT_EQ(horse, 3);
    EXPECT_EQ(Comment(code, horse), 5100);   // a fast newcomer without a start

    // Week 51 without any race: the default comment of the week.
    SetToday(12, 3);
    EXPECT_FALSE(FindWeekFeatureRace(&code, &horse));
    EXPECT_EQ(Comment(0xFFFF, 10000), 5152);
}

// The default comment of each week speaks of that week: a month it names is the week's month, and a
// week it calls the last is the last of its month (of the year for the year's last).
TEST_F(Preview, TheWeekCommentsFollowTheCalendar) {
    static const char* const kMonths[12] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                            "七月", "八月", "九月", "十月", "十一月", "十二月"};
    for (uint32_t w = 0; w < kWeeksPerYear; ++w) {
        uint32_t month = 0, week = 0;
        WeekToCalendar(w / 4, w % 4, &month, &week);
        const std::string text = GetMessageText(5101 + w);
        ASSERT_FALSE(text.empty()) << "week " << w;
        // 十一月 and 十二月 hold 一月 and 二月: the longer names are looked for first.
        for (int32_t m = 11; m >= 0; --m) {
            if (text.find(kMonths[m]) == std::string::npos) continue;
            EXPECT_EQ(static_cast<uint32_t>(m), month) << "week " << w << ": " << text;
            break;
        }
        const bool lastOfMonth = week + 1 == GetWeeksInMonth(month);
        if (text.find("最後の週") != std::string::npos || text.find("も終わり") != std::string::npos) {
            EXPECT_TRUE(text.find("今年") != std::string::npos ? w + 1 == kWeeksPerYear : lastOfMonth)
                << "week " << w << ": " << text;
        }
    }
}

// ---- Comment rules ----------------------------------------------------------------------------------------

TEST_F(Preview, CommentRules) {
    SetToday(3, 2);   // week 14
    Race g1 = Open(7);   // 1600 m
    g1.grade = 10;
    const uint16_t strong = AddRace(690, MakeRaceCode(3, 2, 1, 0, 9, 2), g1);
    const uint16_t colt1 = AddRace(654, MakeRaceCode(3, 2, 0, 0, 9, 2), g1);
    Race away = Open();
    away.venue = 1;
    const uint16_t dubai = AddRace(500, 0x3238, away);
    const uint16_t autumn = AddRace(501, 0x9D38, away);
    const uint16_t juvenile = AddRace(502, 0xC660, Open());
    EXPECT_EQ(Comment(dubai, 1), 5001);
    EXPECT_EQ(Comment(autumn, 1), 5000);

    // Close in speed within 4 over the first three planned: 70/68/66 holds, 70/66/65 does not, 64 fails.
    struct Close {
        uint32_t speeds[3];
        int32_t expected;
    };
    // Past the three-horse rule come the two-horse rule (within 3) and the race's own rule (5061: not a
    // grade-one winner).
    const Close cases[] = {{{70, 68, 66}, 5006}, {{70, 66, 65}, 5061}, {{70, 68, 64}, 5009}};
    for (const Close& k : cases) {
        for (uint32_t i = 0; i < 3; ++i) {
            Planned(10 + i, strong, k.speeds[i]);
            SetHorsePopularity(10 + i, 30 - i);   // keeps the list in id order
        }
        EXPECT_EQ(Comment(strong, 10), k.expected) << k.speeds[0] << "/" << k.speeds[1] << "/" << k.speeds[2];
    }

    // The colt series' first leg: three unbeaten planned runners, then a beaten last year's winner.
    for (uint32_t i = 0; i < 3; ++i) Planned(20 + i, colt1, 60, 3);
    EXPECT_EQ(Comment(colt1, 20), 5019);
    for (uint32_t i = 0; i < 3; ++i) SetHorseNextRace(20 + i, kRaceCodeNone, 0);
    Planned(30, colt1, 60, 3);
    Beaten(30);
    SetResultRunner(juvenile, 0, 1, 30);
    EXPECT_EQ(Comment(colt1, 30), 5024);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 0), 30);
}

// ---- The screen --------------------------------------------------------------------------------------------

TEST_F(Preview, CommentLinesAreCutOnACharacterBoundary) {
    std::string longLine;
    for (int i = 0; i < 60; ++i) longLine += "馬";   // 120 bytes
    const std::string text = "a\n" + longLine + "\nc";
    PreviewCommentPanel panel(text.c_str());
    EXPECT_EQ(panel.lineCount, 3);
    EXPECT_STREQ(panel.lines[0], "a");
    EXPECT_EQ(std::strlen(panel.lines[1]), 98u);
    EXPECT_EQ(std::string(panel.lines[1]), longLine.substr(0, 98));
}

TEST_F(Preview, SkippedUnderAutomaticAdvanceOrWithTheOptionOff) {
    for (int autoOn : {0, 1}) {
        SetAutoAdvanceWeeks(autoOn ? 5 : 0);
        SetBigRacePreviewOn(autoOn ? 1 : 0);
        const int32_t holds = g_Display.holdCount;
        HoldMainScreenUpdates();
        const uint64_t start = platform_->shared.now;
        RunBigRacePreview();
        EXPECT_EQ(g_Display.holdCount, holds) << autoOn;
        EXPECT_EQ(platform_->shared.now, start) << autoOn;
    }
}

TEST_F(Preview, EndsFourSecondsAfterTheListOrAtOnceOnAClick) {
    SetToday(12, 3);
    const uint32_t seed = 1234;
    SetRandomSeed(seed);
    uint64_t start = platform_->shared.now;
    RunBigRacePreview();
    // Ten slide steps of 50 ms, the list, its time, then four seconds.
    const uint64_t quiet = platform_->shared.now - start;
    EXPECT_GE(quiet, 4500u);
    EXPECT_LT(quiet, 4800u);
    EXPECT_EQ(GetRandomSeed(), seed);

    ClickAt(400, 300, 200);
    start = platform_->shared.now;
    RunBigRacePreview();
    EXPECT_LT(platform_->shared.now - start, 500u);
}

TEST_F(Preview, TheScreenMatchesItsGoldenPicture) {
    // The races of the sample data, so that the list carries real names and class colours.
    const std::vector<uint8_t> image = test_support::ReadFileBytes(PreviewDataRoot() + "/RZQDATA5.RZQ");
    ASSERT_TRUE(InstallRaceMasterImage(image.data(), static_cast<uint32_t>(image.size())));
    // The week with the most graded race-9 races.
    uint32_t bestWeek = 0, bestCount = 0;
    uint16_t list[kPreviewListMax];
    for (uint32_t w = 0; w < 52; ++w) {
        SetToday(w / 4, w % 4);
        const uint32_t n = ListWeekGradedRaces(list);
        if (n > bestCount) bestCount = n, bestWeek = w;
    }
    ASSERT_GT(bestCount, 1u);
    SetToday(bestWeek / 4, bestWeek % 4);
    const uint32_t n = ListWeekGradedRaces(list);
    const std::string text = "実力伯仲の三頭がぶつかる！\nスピード自慢の争いは大混戦か\n三行目は出ない";
    // The preview is translucent: the main screen lies beneath it in the game, the busy ground here,
    // whose light plates under the race list the names must read on too.
    const test_support::BusyGround ground;
    BigRacePreviewWindow window;
    OpenBigRacePreview(window, list[0], 10000, list, static_cast<int32_t>(n));
    // The comment of the golden picture is fixed here, whatever the week's default says.
    window.commentPanel = std::make_unique<PreviewCommentPanel>(text.c_str());
    PreviewCommentPanel& panel = *window.commentPanel;
    panel.Create(g_MainWindowId, 512, 0x8080, 800, 200, 800, 80, 0xFFFF);
    window.AddChild(&panel);
    window.Redraw();
    RunModal(g_MainWindowId);
    EXPECT_EQ(panel.place.y, 200);
    EXPECT_TRUE(window.listDrawn);
    test_support::ExpectPresentedMatchesGolden("season_big_race_preview");
    EXPECT_EQ(test_support::FaintTexts(), "");
    window.Hide();
}

}  // namespace
