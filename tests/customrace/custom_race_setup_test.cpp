// The custom race's conditions: racecourse groups, the surface and distance rule, gates, weights,
// the going roll and the set-up of the race on the engine.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "customrace/custom_race_setup.h"
#include "database/entities/racecourse.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "tests/race/sample_world.h"
#include "tests/support/scripted_random.h"

namespace {

using test_support::ScriptedRandom;

// Gives each test the sample world and an empty entrant table; the tests add horses themselves
// because the valid posts depend on the count.
class CustomRaceSetup : public race_test::SampleWorld {
protected:
    void SetUp() override {
        race_test::SampleWorld::SetUp();
        ClearEntrantTable(table_);
    }
    void AddHorses(uint32_t n) {
        // A failed assertion leaves only this helper, not the test that called it. The ids run
        // upwards from 30, so the entrants are different horses.
        for (uint32_t i = 0; i < n; ++i) ASSERT_TRUE(AddEntrantFromGame(table_, 30 + i));
    }
    EntrantTable table_{};
};

// Ten draws give going 0 four times, going 1 three times, going 2 twice and going 3 once. The
// weights form a ring from 48 to 79, so a step past either end comes out at the other.
TEST(CustomRaceRolls, GoingForEachDrawAndWeightsWrap) {
    std::vector<uint32_t> goings;
    for (uint16_t draw = 0; draw < 10; ++draw) {
        ScriptedRandom random{draw};
        goings.push_back(RollCustomGoing());
    }
    EXPECT_EQ(goings, (std::vector<uint32_t>{0, 2, 0, 3, 1, 0, 1, 2, 0, 1}));
    EXPECT_EQ(WeightDown(48), 79);
    EXPECT_EQ(WeightUp(79), 48);
    EXPECT_EQ(WeightDown(55), 54);
    EXPECT_EQ(WeightUp(55), 56);
}

TEST(CustomRaceCourses, GroupsMapBothWaysWithTheirPictures) {
    EXPECT_EQ(GetCourseId(4, 1), 29u);
    EXPECT_EQ(CourseButtonPicture(29), 925);
    // The pressed picture is found in two ways: 96 above the normal one for racecourse 29, but
    // directly after it for racecourse 67.
    EXPECT_EQ(CourseButtonPressedPicture(29), 925 + 96);
    EXPECT_EQ(CourseButtonPicture(67), 6114);
    EXPECT_EQ(CourseButtonPressedPicture(67), 6115);
    // An index past the end of its group and a group past the last one both give kNoCourse.
    EXPECT_EQ(GetCourseId(4, 3), kNoCourse);
    EXPECT_EQ(GetCourseId(5, 0), kNoCourse);
    EXPECT_EQ(GetCourseId(0, 19), kNoCourse);
    // Every racecourse of every group selects back to its own button.
    for (uint32_t g = 0; g < kCourseGroupCount; ++g) {
        for (uint32_t i = 0; i < CourseGroupSize(g); ++i) {
            CustomRaceChoice choice;
            // Selecting by id has to find the group and index again, the reverse of GetCourseId. A
            // racecourse listed in two groups would fail here for one of them.
            choice.SelectCourseById(GetCourseId(g, i));
            EXPECT_EQ(choice.group, g);
            EXPECT_EQ(choice.index, i);
        }
    }
    // The 68 racecourses each have a picture of their own.
    std::vector<int32_t> pictures;
    for (uint32_t id = 0; id < 68; ++id) pictures.push_back(CourseButtonPicture(id));
    // Sorting brings equal numbers next to each other, so adjacent_find reaches the end only if no
    // picture occurs twice.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::adjacent_find(pictures.begin(), pictures.end()), pictures.end());
}

TEST_F(CustomRaceSetup, SurfaceAndDistanceStayConsistent) {
    CustomRaceChoice choice;
    choice.ResetCourse();
    choice.FixDistance();
    // The three values are checked as one combination, since a distance index means nothing
    // without its racecourse and surface.
    EXPECT_TRUE(HasTrackDistance(choice.CourseId(), choice.surface, choice.distanceIndex));

    // An index beyond the group falls back to 0.
    choice.group = 4, choice.index = 7;
    choice.FixDistance();
    EXPECT_EQ(choice.index, 0u);

    // A surface the racecourse runs no race on gives the other surface's first distance.
    for (uint32_t id = 0; id < kRacecourseCount; ++id) {
        for (uint32_t surface = 0; surface < 2; ++surface) {
            // Keeps only racecourses that have no distance on the wanted surface but at least one
            // on the other. The second condition also guarantees that the search for the first
            // distance below comes to an end.
            if (HasAnyDistance(id, surface) || !HasAnyDistance(id, surface ^ 1)) continue;
            CustomRaceChoice c;
            c.SelectCourseById(id);
            c.surface = surface;
            // Starts from a high index, so that the first distance has to be chosen anew and is
            // not simply the starting value.
            c.distanceIndex = 17;
            c.FixDistance();
            EXPECT_EQ(c.surface, surface ^ 1) << id;
            uint32_t first = 0;
            while (!HasTrackDistance(id, surface ^ 1, first)) ++first;
            EXPECT_EQ(c.distanceIndex, first) << id;
        }
    }
    // A distance the course lacks on the surface gives its first one there.
    for (uint32_t d = 0; d < kDistanceIndexCount; ++d) {
        CustomRaceChoice c;
        c.distanceIndex = d;
        c.FixDistance();
        EXPECT_TRUE(HasTrackDistance(c.CourseId(), c.surface, c.distanceIndex)) << d;
        // A distance that exists on surface 0 must be kept; only a missing one may be replaced.
        if (HasTrackDistance(c.CourseId(), 0, d)) { EXPECT_EQ(c.distanceIndex, d); }
    }
}

TEST_F(CustomRaceSetup, RaceNamesAreCutWholeAndNeverEmpty) {
    CustomRaceChoice choice;
    choice.ResetRace();
    EXPECT_STREQ(choice.name, "カスタムレース");
    // An empty text brings back the default name instead of clearing it.
    choice.SetName("");
    EXPECT_STREQ(choice.name, "カスタムレース");
    choice.SetName("アイウエオカキクケ");   // 18 bytes: seven characters fit
    EXPECT_STREQ(choice.name, "アイウエオカキ");
    // The name holds 15 bytes: one for A and 14 for the seven wide characters, so B is dropped. In
    // the case above the eighth wide character would need bytes 15 and 16 and is left out whole.
    choice.SetName("AアイウエオカキB");
    EXPECT_STREQ(choice.name, "Aアイウエオカキ");
}

TEST_F(CustomRaceSetup, GatesStepOverTakenPostsAndWrapToRandom) {
    AddHorses(4);
    // Four entrants make posts 0 to 3. With 3 and 1 taken, record 0 can only move between 0, 2 and
    // the random choice.
    table_.horses[1].gateChoice = 3;
    table_.horses[2].gateChoice = 1;
    EXPECT_EQ(GateDown(table_, 0), 2);   // from random: the highest free post
    EXPECT_EQ(GateUp(table_, 0), 0);     // from random: post 0 upwards
    table_.horses[0].gateChoice = 2;
    EXPECT_EQ(GateDown(table_, 0), 0);   // post 1 is taken
    EXPECT_EQ(GateUp(table_, 0), kRandomGate);   // post 3 is taken and the last
    // Post 0 is the lower end, so one step down gives random. One step up skips the taken post 1
    // and stops at 2.
    table_.horses[0].gateChoice = 0;
    EXPECT_EQ(GateDown(table_, 0), kRandomGate);
    EXPECT_EQ(GateUp(table_, 0), 2);
}

TEST_F(CustomRaceSetup, TheRaceIsSetUpWithTheEntrantsAtTheirPosts) {
    AddHorses(3);
    table_.horses[0].gateChoice = 5;   // not below the count: dealt like a random choice
    table_.horses[1].gateChoice = 1;
    // Only this entrant carries the player mark, so the markers checked below must differ for it
    // alone.
    table_.horses[1].flags |= kEntrantPlayerMark;
    table_.horses[1].SetJockey(12);
    table_.horses[2].weight = 61;
    CustomRaceChoice choice;
    choice.ResetCourse();
    choice.ResetRace();
    choice.going = 2;
    // The distance is fixed before the set-up, which passes the course and distance index on to
    // the race as they stand.
    choice.FixDistance();
    SetUpCustomRace(table_, choice);

    EXPECT_EQ(g_RaceMode, kRaceModeCustom);
    EXPECT_EQ(g_RaceGoing, 2);
    EXPECT_EQ(g_RaceCourse, choice.CourseId());
    EXPECT_EQ(g_RaceDistanceIndex, choice.distanceIndex);
    EXPECT_STREQ(g_RaceName, "カスタムレース");
    EXPECT_EQ(g_RunnerCount, 3u);
    EXPECT_EQ(table_.horses[1].post, 1);
    std::vector<int> posts = {table_.horses[0].post, table_.horses[1].post, table_.horses[2].post};
    // The dealt posts may come in any order, so they are sorted. The result must be 0, 1, 2
    // without gap or repeat.
    std::sort(posts.begin(), posts.end());
    EXPECT_EQ(posts, (std::vector<int>{0, 1, 2}));
    for (uint32_t i = 0; i < 3; ++i) {
        const CustomHorse& h = table_.horses[i];
        // The race arrays are indexed by post and not by table position, so each entrant is looked
        // up through the post it was given.
        EXPECT_STREQ(g_RaceRunners[h.post].GetName(), h.runner.GetName());
        EXPECT_EQ(g_RunnerJockeys[h.post], h.Jockey());
        EXPECT_EQ(g_CarriedWeights[h.post], h.weight);
        EXPECT_EQ(g_RunnerMarkers[h.post], i == 1 ? 0 : 2);
    }
}

TEST_F(CustomRaceSetup, TwoEntrantsOnOnePostLoseNoRunner) {
    AddHorses(4);
    table_.horses[0].gateChoice = 2;
    // Both entrants ask for post 2, but a post holds one runner. If the second simply overwrote
    // the first, the sorted posts would show 2 twice and one post would stay empty.
    table_.horses[3].gateChoice = 2;
    CustomRaceChoice choice;
    choice.ResetRace();
    choice.FixDistance();
    SetUpCustomRace(table_, choice);
    std::vector<int> posts;
    for (uint32_t i = 0; i < 4; ++i) posts.push_back(table_.horses[i].post);
    std::sort(posts.begin(), posts.end());
    EXPECT_EQ(posts, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
