// The big-race report on the crafted world: what last week's big races and this week's previews
// tell, the headlines' scroll positions and the heights of the articles and results pages.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "magazine/big_race_lists.h"
#include "magazine/big_race_report.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/race_articles.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

class ReportWorld : public PlanWorld {
protected:
    static constexpr uint32_t kWeek = 26;   // today; last week is week 25
    void SetUp() override {
        PlanWorld::SetUp();
        SetToday(kWeek / 4, kWeek % 4);
        data_ = std::make_unique<MagazineData>();
        std::memset(data_.get(), 0, sizeof(MagazineData));
        window_ = std::make_unique<MagazineWindow>();
        window_->data = data_.get();
        g_Magazine = window_.get();
    }
    void TearDown() override {
        window_->data = nullptr;
        g_Magazine = nullptr;
        window_.reset();
        PlanWorld::TearDown();
    }

    static Race Graded(uint32_t grade, uint32_t surface = 0) {
        Race r = Open();
        r.grade = grade;
        r.surface = surface;
        return r;
    }
    // A race of last week (meeting type `type`) with the winner and a second.
    uint16_t Ran(uint32_t race, uint32_t number, uint32_t winner, Race r, uint32_t type = 0) {
        const uint16_t code = AddRace(race, Code(kWeek - 1, type, number), r);
        SetResultRunner(code, 0, 0, winner);
        SetResultRunner(code, 1, 0, winner + 1);
        SetResultFieldSize(code, 0, 8);
        BuildRacePlanTable();
        return code;
    }
    // A race of this week with the given horses entered.
    uint16_t Runs(uint32_t race, uint32_t number, const std::vector<uint32_t>& horses, Race r) {
        const uint16_t code = AddRace(race, Code(kWeek, 0, number), r);
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        for (uint32_t h : horses) AddEntry(slot, h, 0);
        BuildRacePlanTable();
        return code;
    }
    void Prepare() {
        window_->computedSections = 0;
        BuildRacePreview(*data_);
        BuildResultsLists(*data_);
    }

    std::unique_ptr<MagazineData> data_;
    std::unique_ptr<MagazineWindow> window_;
};

TEST_F(ReportWorld, HeadlinesScrollToWhereTheArticlesStand) {
    MakeOwner(12);
    Racer(1, 4);
    SetHorseOwner(1, 12);
    Racer(20, 4);
    Racer(30, 4);
    Ran(654, 1, 1, Graded(10));
    Ran(300, 2, 20, Graded(9));
    Ran(301, 3, 30, Graded(8, 1));
    const std::vector<uint32_t> field = {Racer(40, 4), Racer(41, 4), Racer(42, 5)};
    Runs(302, 4, field, Graded(9));
    Prepare();
    const BigRaceBlock& b = data_->bigRaces;
    ASSERT_EQ(b.majorCount, 1);
    ASSERT_EQ(b.gradedCount, 2);
    EXPECT_EQ(b.majorTitleMsg[0], 24008);
    // Older GII, then a dirt race at the home meetings.
    EXPECT_EQ(b.gradedTitleMsg[0], 42047);
    EXPECT_EQ(b.gradedTextMsg[1], 42134);
    EXPECT_EQ(b.gradedTitleMsg[2], -1);
    ASSERT_EQ(b.previewCount, 1);
    EXPECT_EQ(b.previewEntrantCount[0], 3);
    EXPECT_EQ(b.previewTitleMsg[0], 44003);
    struct Case {
        int32_t headline, valid, scroll;
    } cases[] = {{0, 1, 0}, {2, 0, 0}, {3, 1, 872}, {5, 1, 1244}};
    for (const Case& c : cases) {
        EXPECT_EQ(data_->headlineValid[c.headline], c.valid) << c.headline;
        EXPECT_EQ(data_->headlineLink[c.headline], c.valid ? 3 : 0) << c.headline;
        EXPECT_EQ(data_->headlineScroll[c.headline], c.scroll) << c.headline;
    }
    // The page: profile 520, owner 352, graded article at 876, one result box, preview at 1388.
    EXPECT_EQ(BuildProfileArticles(4), 1388 + 352);
    // An owner without a full record has no profile: everything moves up by 352.
    MakeOwner(80);
    SetHorseOwner(1, 80);
    std::memset(data_.get(), 0, sizeof(MagazineData));
    Prepare();
    EXPECT_EQ(data_->headlineScroll[3], 520);
    EXPECT_EQ(data_->bigRaces.ownerTopHorses[0], kRacehorseNone);
    EXPECT_EQ(BuildProfileArticles(4), 1388);
}

TEST_F(ReportWorld, GradeOneStoriesFollowTheWinner) {
    Racer(1, 4);
    Ran(1059, 1, 3000, Graded(10));   // a horse from abroad
    Prepare();
    const BigRaceBlock& b = data_->bigRaces;
    ASSERT_EQ(b.majorCount, 1);
    EXPECT_EQ(b.majorTitleMsg[0], 24031);
    EXPECT_EQ(b.majorTextMsgA[0], 24154);
    EXPECT_EQ(b.majorTextMsgB[0], 24155);
    SetResultRunner(Code(kWeek - 1, 0, 1), 0, 0, 1);
    SelectGradeOneResultStory(data_->bigRaces, 0);
    EXPECT_EQ(b.majorTitleMsg[0], 24030);
    // A GI race no story is written for keeps message 0 and sets no headline.
    std::memset(data_.get(), 0, sizeof(MagazineData));
    races_.Schedule(Code(kWeek - 1, 0, 1), 500);
    races_.SetRace(500, Graded(10));
    races_.Install();
    BuildRacePlanTable();
    Prepare();
    ASSERT_EQ(b.majorCount, 1);
    EXPECT_EQ(b.majorTitleMsg[0], 0);
    EXPECT_EQ(data_->headlineValid[0], 0);
}

TEST_F(ReportWorld, CrownPreviewsFeatureTheLegWinners) {
    for (uint32_t h = 1; h <= 6; ++h) Racer(h, 3, 6, 1000 * h, 1);
    // Filly 9 won both earlier legs but is not entered.
    Racer(9, 3, 6, 9000, 1);
    SetResultRunner(0x3A68, 0, 0, 9);
    SetResultRunner(0x5260, 0, 0, 9);
    Runs(975, 1, {1, 2, 3, 4}, Graded(10));
    Prepare();
    const BigRaceBlock& b = data_->bigRaces;
    ASSERT_EQ(b.previewCount, 1);
    EXPECT_EQ(b.previewTitleMsg[0], 43006);
    EXPECT_EQ(b.previewTextMsgB[0], 43043);
    EXPECT_EQ(data_->headlineValid[2], 1);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(b.featuredHorses[i], b.previewEntrants[0][i]) << i;
    // The second leg with the first leg's winner entered but not ranked first.
    std::memset(data_.get(), 0, sizeof(MagazineData));
    races_.Schedule(Code(kWeek, 0, 1), 742);
    races_.SetRace(742, Graded(10));
    races_.Install();
    BuildRacePlanTable();
    Prepare();
    const uint16_t* e = b.previewEntrants[0];
    const uint16_t w = e[2];
    SetResultRunner(0x3A68, 0, 0, w);
    SelectGradeOnePreviewStory(data_->bigRaces, 0);
    EXPECT_EQ(b.previewTitleMsg[0], 43001);
    EXPECT_EQ(b.featuredHorses[0], e[0]);
    EXPECT_EQ(b.featuredHorses[1], w);
    EXPECT_EQ(b.featuredHorses[2], e[1]);
    SetResultRunner(0x3A68, 0, 0, e[0]);
    SelectGradeOnePreviewStory(data_->bigRaces, 0);
    EXPECT_EQ(b.previewTitleMsg[0], 43000);
}

TEST_F(ReportWorld, ExpectedRunnersStopAtTheFieldSize) {
    std::vector<uint32_t> horses;
    for (uint32_t h = 1; h <= 16; ++h) horses.push_back(Racer(h, 4));
    Race wide = Graded(9);
    wide.fieldSizeCode = 2;   // 16 runners
    Runs(303, 1, horses, wide);
    Race narrow = Graded(9);
    races_.SetRace(303, narrow);   // 12 runners now
    races_.Install();
    uint16_t runners[18];
    EXPECT_EQ(RankRaceEntrants(Code(kWeek, 0, 1), runners), 12u);
    EXPECT_EQ(runners[12], kRacehorseNone);
}

TEST_F(ReportWorld, TheResultsPageListsRegionalAndOverseasRacesAndTheStandings) {
    Racer(1, 4);
    Ran(310, 0, 1, Graded(10), 5);   // a regional GI
    Ran(311, 1, 1, Graded(8), 5);
    for (uint32_t k = 0; k < 5; ++k) Ran(320 + k, 1 + k, 1, Graded(9), 3);   // overseas
    Prepare();
    ResultsBlock& r = data_->results;
    ASSERT_EQ(r.resultCount, 2);
    ASSERT_EQ(r.seriesRaceCount, 5);
    EXPECT_EQ(GetRaceIndexFromCode(r.resultRaces[0]), 310);
    r.standingsCount = 2;
    r.standingsHorses[0] = 1;
    r.standingsPoints[0] = 30;
    struct Case {
        uint32_t month;
        int32_t series;
    } cases[] = {{3, 3 * 160 + 160}, {2, 3 * 160}};
    for (const Case& c : cases) {
        const uint32_t w = CalendarToWeekOfYear(c.month, 1);
        SetToday(w / 4, w % 4);
        const int32_t first = BuildResultArticles(4);
        EXPECT_EQ(first, 176 + 160);
        EXPECT_EQ(BuildSeriesResultArticles(first + 4), c.series) << "month " << c.month;
    }
    r.seriesRaceCount = 0;
    EXPECT_EQ(BuildSeriesResultArticles(340), 0);
    // The results tab (the third of the articles category) opens while a list holds a race.
    CategoryTabValues(3, window_->tabValues);
    EXPECT_TRUE(HasResultsTabContent(2));
    r.resultCount = 0;
    EXPECT_FALSE(HasResultsTabContent(2));
    EXPECT_TRUE(HasResultsTabContent(0));
    EXPECT_FALSE(HasResultsTabContent(8));
}

}  // namespace
