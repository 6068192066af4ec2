// The jockey, trainer and ranch information windows over the generated world: rank colours and
// labels, the rank history graph's points and lines (also past the rectangle), what jockeys without
// a record of their own leave out, the portrait's face, badge and gauge by kind, the grades of the
// skill panels, the bottom row and the visit, and golden pictures of the windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/owner.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "framework/raster.h"
#include "gamekit/buttons.h"
#include "gamekit/screen_buttons.h"
#include "info/person_panels.h"
#include "info/person_windows.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

using info_test::InfoWindowTest;

// The test of the player's ranch passes this id directly, while RanchWhere asks IsPlayerRanch. The
// two have to agree, or that test would open an ordinary ranch.
constexpr uint32_t kOwnRanch = 41;

// The pixels of a rectangle of a widget's image, row by row.
std::vector<uint16_t> PersonArea(const Widget& w, const Rect& r) {
    std::vector<uint16_t> out;
    const DisplayRegion& g = w.region;
    // A widget that has no image gives an empty vector, so two such widgets compare as equal.
    if (!g.pixels) return out;
    // The image is stored bottom row first, so y = 0 reads row imageH - 1. Nothing is clipped
    // here: the rectangle has to lie inside the image.
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x) out.push_back(g.pixels[(g.imageH - 1 - y) * g.imageW + x]);
    return out;
}

// With no image the vector is empty, and at(0) throws instead of reading a missing element, which
// fails the test.
uint16_t PersonPixel(const Widget& w, int32_t x, int32_t y) { return PersonArea(w, Rect{x, y, 1, 1}).at(0); }

// Shares the helpers that set up ranks and choose ranches and trainers from the generated world.
// The setters change that world, so a test sets what it compares instead of relying on generated
// values.
class PersonWindowTest : public InfoWindowTest {
public:
    // The badge test changes the activity mode, which is global. It goes back to 0 here, before
    // the base fixture takes its own state down.
    void TearDown() override {
        SetActivityMode(0);
        InfoWindowTest::TearDown();
    }
    // The five rank bytes of a jockey, the latest year first.
    static void SetJockeyRanks(uint32_t j, std::vector<uint32_t> latestFirst) {
        // History index 0 is the latest year. The vector must hold at least five values, since the
        // index is not checked.
        for (uint32_t i = 0; i < 5; ++i) SetJockeyRankHistory(j, i, latestFirst[i]);
    }
    // A domestic ranch other than the player's, and a foreign one.
    static uint32_t RanchWhere(bool domestic) {
        for (uint32_t r = 0; r < kRanchCount; ++r)
            if (!IsPlayerRanch(r) && (IsDomesticRanch(r) != 0) == domestic) return r;
        // kRanchCount means that no ranch matched; callers can compare against it before using the
        // id.
        return kRanchCount;
    }
    // A trainer with a record of its own and a nonzero rating.
    static uint32_t RatedTrainer() {
        for (uint32_t t = 0; t < 100; ++t)
            if (GetTrainerRating(t) != 0) return t;
        // When the first hundred trainers are all unrated, trainer 0 is given a rating, so the
        // caller gets a usable id but the world has changed.
        SetTrainerRating(0, 40);
        return 0;
    }
};

// ---- Ranks ------------------------------------------------------------------------------------------------

TEST(PersonRanks, LabelsAndColoursFollowTheZeroBasedRank) {
    struct Case {
        uint32_t rank;
        const char* label;
        uint16_t colour;
    };
    // The cases sit on both sides of the colour limits: 0 to 9, 10 to 29, and 30 upward. The label
    // shows the rank plus one, with a leading space below 10, so rank 9 reads 10 and still has the
    // first colour.
    for (const Case& c : {Case{0, " 1位", 0x6800}, Case{9, "10位", 0x6800}, Case{10, "11位", 0x1979},
                          Case{29, "30位", 0x1979}, Case{30, "31位", 0x0421}, Case{122, "123位", 0x0421}}) {
        char text[16];
        FormatRankLabel(text, c.rank);
        EXPECT_STREQ(text, c.label);
        EXPECT_EQ(GetRankColour(static_cast<int32_t>(c.rank)), c.colour) << c.rank;
    }
    char text[16];
    FormatRankLabel(text, kNoRankByte);
    EXPECT_STREQ(text, "--位");
}

TEST_F(PersonWindowTest, EveryStoredRankIsAPointAndOnlyMissingYearsAreBridged) {
    const uint32_t j = 3;
    JockeyInfoWindow w;
    // Oldest first: ranks at positions 0, 1 and 4 only.
    SetJockeyRanks(j, {100, 255, 255, 60, 0});
    w.Build(j, 0x0F, 1, 0, 0, 0, 0);
    RunFor(1500);
    RankHistoryGraph& g = *w.rank->graph;
    // Graph positions run oldest first, opposite to the history index: history 4 (rank 0) is
    // position 0 and history 0 (rank 100) is position 4. The value 255 marks a missing year, while
    // rank 0 is a real one.
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(g.graph.HasValue(i), i == 0 || i == 1 || i == 4) << i;
    const Point p0 = g.PointAt(0), p1 = g.PointAt(1), p4 = g.PointAt(4);
    // A point stands at 41 plus its rank, so rank 0 gives 41 and rank 100 gives 141.
    EXPECT_EQ(p0.y, 41);
    EXPECT_EQ(p4.y, 141);
    // One line from 0 to 1, one bridging 2 and 3 from 1 to 4.
    EXPECT_EQ(PersonPixel(g, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2), kRankLineColour);
    // Position 1 has rank 60, so y is 101, and the bridge to 141 passes its middle at 121.
    EXPECT_EQ(PersonPixel(g, (p1.x + p4.x) / 2, (p1.y + p4.y) / 2), kRankLineColour);
    // At position 2 the bridge runs far above y = 160, so a coloured pixel here would mean that
    // the missing year had been drawn as a point.
    EXPECT_EQ(PersonPixel(g, g.PointAt(2).x, 160), 0);

    // A rank of max + 2 is a real point one pixel below the rectangle; alone, it is a dot.
    SetJockeyRanks(j, {122, 255, 255, 255, 255});
    // The window already shows this jockey. Setting the same id again is what brings the changed
    // ranks into the graph.
    w.rank->SetId(j);
    EXPECT_TRUE(g.graph.HasValue(4));
    EXPECT_EQ(g.PointAt(4).y, 163);
    EXPECT_EQ(PersonPixel(g, g.PointAt(4).x, 163), kRankLineColour);
    // Ten pixels to the left is still empty, which tells a lone dot from a line.
    EXPECT_EQ(PersonPixel(g, g.PointAt(4).x - 10, 163), 0);
    // Far larger ranks lie outside the widget: drawing stays inside it.
    SetJockeyRanks(j, {122, 255, 254, 255, 255});
    w.rank->SetId(j);
    EXPECT_TRUE(g.graph.HasValue(2));
    // 254 is the largest byte that still counts as a rank: 41 + 254 = 295. Only the computed point
    // is checked, because PersonArea cannot read a pixel outside the image.
    EXPECT_EQ(g.PointAt(2).y, 295);
    w.Hide();
}

TEST_F(PersonWindowTest, AnOwnerFirstLastYearPlots59AtY44) {
    OwnerRankPanel panel(3);
    // Only history index 0 holds a rank, so the single value appears at position 4, the latest
    // year.
    for (uint32_t i = 0; i < 5; ++i) SetOwnerRankHistory(3, i, i == 0 ? 0 : 255);
    panel.SetId(3);
    EXPECT_EQ(panel.graph->graph.GetPoint(4), 59);
    EXPECT_EQ(panel.graph->PointAt(4).y, 44);
    // No window owns this panel, so there is no Hide to call and the test releases the graph
    // itself.
    panel.ReleaseGraph();
}

// ---- Jockeys ----------------------------------------------------------------------------------------------

TEST_F(PersonWindowTest, JockeysWithoutARecordOfTheirOwnShowNoRankMoneyWinsOrGauge) {
    // The accessors of jockeys 240 and on reach a spare record: give it a rank and wins.
    SetJockeyRankHistory(240, 0, 3);
    SetJockeyWins(240, 5);
    const uint32_t ranked = 5, unranked = 6;
    SetJockeyRanks(ranked, {4, 255, 255, 255, 255});
    SetJockeyRanks(unranked, {255, 255, 255, 255, 255});
    SetJockeyWins(ranked, 12);
    JockeyInfoWindow w;
    w.Build(ranked, 0x0F, 1, 0, 0, 0, 0);
    RunFor(1500);
    InfoPanel& name = *w.panels[0];
    InfoPanel& record = *w.panels[1];
    // These rectangles are in each panel's own coordinates and are tied to the layout: if a
    // panel's texts or gauge move, they have to move too.
    const Rect rankArea{292, 38, 48, 28}, moneyRows{144, 60, 176, 70}, gaugeCells{89, 218, 160, 32};
    // Changes the panel's id and copies the pixels, so the checks compare what is painted and not
    // what is stored.
    const auto seen = [&](InfoPanel& p, uint32_t id, const Rect& r) {
        p.SetId(id);
        return PersonArea(p, r);
    };
    // The pair works together: jockey 240 must differ from a ranked jockey and match an unranked
    // one. If the spare record's rank 3 were shown, the second check would fail.
    EXPECT_NE(seen(name, 240, rankArea), seen(name, ranked, rankArea));
    EXPECT_EQ(seen(name, 240, rankArea), seen(name, unranked, rankArea));   // "---"
    EXPECT_NE(seen(record, 240, moneyRows), seen(record, ranked, moneyRows));
    EXPECT_EQ(seen(record, 240, moneyRows), seen(record, 300, moneyRows));
    w.rank->SetId(240);
    for (int32_t i = 0; i < 5; ++i) EXPECT_FALSE(w.rank->graph->graph.HasValue(i)) << i;
    // The affinity gauge only for jockeys with a record of their own.
    const auto gauge = [&](uint32_t id, uint32_t affinity) {
        SetJockeyAffinity(id, affinity);
        w.portrait->SetPerson(id, 4);
        return PersonArea(*w.portrait, gaugeCells);
    };
    // The ranked jockey shows that affinity does change these pixels; without that, the equality
    // for jockey 240 would prove nothing.
    EXPECT_NE(gauge(ranked, 0), gauge(ranked, 100));
    EXPECT_EQ(gauge(240, 0), gauge(240, 100));
    w.Hide();
}

TEST_F(PersonWindowTest, TheJockeyBadgeIsTheStatusInMode7ElseTheMark) {
    const uint32_t j = 7;
    SetJockeyStatus(j, 1);
    g_ListMarks[0] = 1;
    struct Case {
        uint32_t mode, flags, markMax, badge;
    };
    // In mode 7 the badge is the status, 1. In mode 0 the mark gives badge 3, but only with flag
    // 0x08 set and a large enough markMax: flags 0x07 or a markMax of 1 give 4.
    for (const Case& c : {Case{7, 0x0F, 3, 1}, Case{0, 0x0F, 3, 3}, Case{0, 0x07, 3, 4}, Case{0, 0x0F, 1, 4}}) {
        SetActivityMode(c.mode);
        JockeyInfoWindow w;
        w.Build(j, c.flags, 1, 0, 0, c.markMax, 1);
        EXPECT_EQ(w.portrait->second, c.badge) << c.mode << " " << c.flags << " " << c.markMax;
        w.Hide();
    }
}

TEST_F(PersonWindowTest, TheJockeyRowHasTheMarkButtonAt714WithoutTheClose) {
    struct Case {
        uint32_t flags;
        int32_t markX;
        bool closeActive, markActive;
    };
    // Flag 0x01 enables the close button and 0x08 the mark button. The mark moves to 714 only when
    // the close is absent; with 0x01 alone it is inactive but keeps its place at 638.
    for (const Case& c : {Case{0x08, 714, false, true}, Case{0x09, 638, true, true}, Case{0x01, 638, true, false}}) {
        JockeyInfoWindow w;
        w.Build(1, c.flags, 1, 0, 0, 3, 0);
        EXPECT_EQ(w.close->place.x, 714);
        EXPECT_EQ(w.mark->place.x, c.markX) << c.flags;
        EXPECT_EQ(w.close->active != 0, c.closeActive) << c.flags;
        EXPECT_EQ(w.mark->active != 0, c.markActive) << c.flags;
        w.Hide();
    }
}

TEST_F(PersonWindowTest, PortraitArrowsFollowTheFlagWordAndAPickersPanelHasNone) {
    struct Case {
        uint32_t flags;
        bool previous, next;
    };
    // Flag 0x2 shows the previous arrow and 0x4 the next one, so 0x6 shows both.
    for (const Case& c : {Case{0, false, false}, Case{0x2, true, false}, Case{0x6, true, true}}) {
        TrainerPortraitPanel p(2, c.flags, 0);
        EXPECT_EQ((p.previous->flags & kButtonShown) != 0, c.previous) << c.flags;
        EXPECT_EQ((p.next->flags & kButtonShown) != 0, c.next) << c.flags;
    }
}

// ---- Trainers and ranches ---------------------------------------------------------------------------------

TEST_F(PersonWindowTest, SkillGradesOfTrainersAndRanchPeople) {
    struct Conditioning {
        uint32_t conditioning, conditioning2, grade;
    };
    for (const Conditioning& c : {Conditioning{10, 10, 5}, Conditioning{4, 1, 0}}) {
        SetTrainerConditioning(4, c.conditioning);
        SetTrainerConditioning2(4, c.conditioning2);
        EXPECT_EQ(TrainerConditioningGrade(4), c.grade) << c.conditioning << " " << c.conditioning2;
    }
    const uint32_t person = GetRanchPerson(0);
    SetRanchPersonSkill3(person, 7);
    SetRanchPersonSkill2(person, 6);
    EXPECT_EQ(RanchPersonMiddleGrade(person), 3u);
    EXPECT_EQ(TrainerSpecialityPicture(5), 5813);
    // Speciality 0 has no picture number and gives -1.
    EXPECT_EQ(TrainerSpecialityPicture(0), -1);
}

TEST_F(PersonWindowTest, TheVisitNeedsARatedTrainerAndEndsTheBrowseWithTheIndex) {
    // This comes before the search for an unrated trainer, because it may rate trainer 0, which
    // the search could otherwise have picked.
    const uint32_t rated = RatedTrainer();
    uint32_t unrated = 0;
    while (unrated < 100 && GetTrainerRating(unrated) != 0) ++unrated;
    ASSERT_LT(unrated, 100u);
    {
        TrainerInfoWindow w;
        w.Build(unrated, 15, 1, 0, 0, 0, 0);
        EXPECT_EQ(w.visit->active, 0);
        EXPECT_EQ(w.visit->place.x, 638);
        w.Hide();
    }
    // The rated trainer stands between two unrated ones, so the visit can only come from index 1.
    uint16_t ids[] = {static_cast<uint16_t>(unrated), static_cast<uint16_t>(rated), static_cast<uint16_t>(unrated)};
    int32_t index = 1;
    // The click is set up first because the browse runs to its result within one call. It lands
    // inside the visit button, whose left edge is at 638.
    ClickAt(638 + 32, 528 + 36, 1500);
    EXPECT_EQ(BrowseTrainerInfo(3, &index, ids, 15, 1, 0, 0, 0), kInfoVisit);
    EXPECT_EQ(index, 1);
}

TEST_F(PersonWindowTest, ThePlayersRanchShowsItsPersonWithoutGaugeOrVisitAndAForeignOneOnlyItsGauge) {
    const uint32_t domestic = RanchWhere(true), foreign = RanchWhere(false);
    ASSERT_LT(domestic, kRanchCount);
    ASSERT_LT(foreign, kRanchCount);
    RanchInfoWindow w;
    w.Build(kOwnRanch, 15, 1, 0, 0, 0, 0);
    RunFor(1500);
    EXPECT_EQ(w.visit->active, 0);
    const Rect face{20, 16, 240, 190}, gaugeCells{89, 218, 160, 32};
    const auto seen = [&](uint32_t ranch, uint32_t relation, const Rect& r) {
        // kRanchCount is passed in as an id too, and it has no ranch whose relation could be set.
        if (ranch < kRanchCount) SetRanchRelation(ranch, relation);
        w.portrait->SetPerson(ranch, 0);
        return PersonArea(*w.portrait, r);
    };
    // The ranch id past the last paints the frame and the border alone.
    const std::vector<uint16_t> borderOnly = seen(kRanchCount, 0, face);
    EXPECT_NE(seen(kOwnRanch, 0, face), borderOnly);
    // Relations 0 and 100 paint the same pixels, so no gauge is drawn for the player's ranch. The
    // foreign ranch below differs between them.
    EXPECT_EQ(seen(kOwnRanch, 0, gaugeCells), seen(kOwnRanch, 100, gaugeCells));
    EXPECT_EQ(seen(foreign, 0, face), borderOnly);
    EXPECT_NE(seen(foreign, 0, gaugeCells), seen(foreign, 100, gaugeCells));
    w.Hide();
    // Any other ranch is visited.
    uint16_t ids[] = {static_cast<uint16_t>(domestic)};
    int32_t index = 0;
    ClickAt(638 + 32, 528 + 36, 1500);
    EXPECT_EQ(BrowseRanchInfo(1, &index, ids, 15, 1, 0, 0, 0), kInfoVisit);
}

// ---- Pictures ---------------------------------------------------------------------------------------------

// Each picture on a fresh screen: nothing of a window before shows through.
TEST_F(PersonWindowTest, ARankedJockeyWithFiveYearsLooksAsDrawn) {
    const uint32_t j = 2;
    // The ranks cover all three colour bands, and 121 falls at y = 162, the last row inside the
    // graph's rectangle.
    SetJockeyRanks(j, {0, 12, 33, 9, 121});
    SetJockeyWins(j, 48);
    SetJockeyGradedWins(j, 3);
    SetJockeyAffinity(j, 70);
    const test_support::BusyGround ground;
    JockeyInfoWindow w;
    w.Build(j, 0x07, 1, 0, 0, 0, 0);
    RunFor(1500);
    ExpectGolden("jockey_window_ranked");
    w.Hide();
}

TEST_F(PersonWindowTest, AVisitingJockeyLooksAsDrawn) {
    const test_support::BusyGround ground;
    JockeyInfoWindow w;
    // Jockey 310 is past 239, so the picture shows the window of a jockey without a record of his
    // own.
    w.Build(310, 0x07, 1, 0, 0, 0, 0);
    RunFor(1500);
    ExpectGolden("jockey_window_visiting");
    w.Hide();
}

TEST_F(PersonWindowTest, ATrainerLooksAsDrawn) {
    const uint32_t t = RatedTrainer();
    SetTrainerSpeciality(t, 5);
    SetTrainerConditioning(t, 10);
    SetTrainerConditioning2(t, 10);
    // Gives ranks 2, 6, 10, 14 and 18 from the latest year back, a graph without gaps.
    for (uint32_t i = 0; i < 5; ++i) SetTrainerRankHistory(t, i, 4 * i + 2);
    const test_support::BusyGround ground;
    TrainerInfoWindow w;
    w.Build(t, 15, 1, 0, 0, 0, 0);
    RunFor(1500);
    ExpectGolden("trainer_window");
    w.Hide();
}

TEST_F(PersonWindowTest, ADomesticRanchLooksAsDrawn) {
    const uint32_t r = RanchWhere(true);
    SetRanchRelation(r, 45);
    // Gives 0, 3, none, 9 and 12, so the picture includes a bridged year.
    for (uint32_t i = 0; i < 5; ++i) SetRanchRankHistory(r, i, i == 2 ? 255 : 3 * i);
    SetRanchPersonPolicy(GetRanchPerson(r), 2);
    const test_support::BusyGround ground;
    RanchInfoWindow w;
    w.Build(r, 15, 1, 0, 0, 0, 0);
    RunFor(1500);
    ExpectGolden("ranch_window_domestic");
    w.Hide();
}

}  // namespace
