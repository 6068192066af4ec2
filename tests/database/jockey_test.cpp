// Jockeys: career wins saturating in their 16-bit field, affinity floor, age, inactive and
// visiting by id range, style grades, special skills, visit weeks, debut window, clearing and
// the ranking counts.
#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/trainer.h"
#include "tests/database/people_fixture.h"

namespace {

using Jockeys = PeopleTables;

TEST_F(Jockeys, CareerWinsSaturateAt65535InsteadOfWrapping) {
    // 70000 is too big for 16 bits but still accepted, so it is stored as the ceiling 65535. The
    // 100000 further down is dropped altogether, which leaves the old value standing.
    SetJockeyWins(4, 70000);
    EXPECT_EQ(GetJockeyWins(4), 65535u);
    EXPECT_EQ(AddJockeyWin(4), 65535u);
    SetJockeyWins(4, 100000);   // above the accepted range: ignored
    EXPECT_EQ(GetJockeyWins(4), 65535u);
    // Starts one below the ceiling so that the add has to land exactly on it; the earlier add
    // began at the ceiling.
    SetJockeyWins(4, 65534);
    EXPECT_EQ(AddJockeyWin(4), 65535u);
    // The neighbouring placings are untouched.
    EXPECT_EQ(GetJockeyPlacings(4, 0), 0u);
    // Id 250 keeps no win count, so the add reports 0.
    EXPECT_EQ(AddJockeyWin(250), 0u);
}

TEST_F(Jockeys, AffinityFloorsAtOneAndCapsAtHundred) {
    struct Case {
        uint32_t affinity;
        uint32_t amount;
        uint32_t expected;
    };
    // The floor is 1, not 0. 4 - 3 = 1 is the last plain subtraction; 3 - 3 is raised to 1, and 0
    // - 3 must not wrap round as an unsigned value.
    for (const Case& c : {Case{0, 3, 1}, Case{10, 3, 7}, Case{3, 3, 1}, Case{4, 3, 1}, Case{5, 3, 2}}) {
        SetJockeyAffinity(12, c.affinity);
        EXPECT_EQ(SubJockeyAffinity(12, c.amount), c.expected) << c.affinity;
    }
    // The last case left the affinity at 2, so 2 + 500 = 502 is cut to 100.
    EXPECT_EQ(AddJockeyAffinity(12, 500), 100u);
    // An id without an affinity returns 0, which is below the floor that real entries keep.
    EXPECT_EQ(SubJockeyAffinity(250, 1), 0u);
}

TEST_F(Jockeys, DetailedOnlyFieldsAndLightOnlyFlags) {
    EXPECT_EQ(GetJockeyAge(250), 18u);
    // The age is 18 plus the stored code. 63 is the highest code, so the increment stays there and
    // the age reads 18 + 63 = 81; id 250 has no code and reads 18.
    SetJockeyAgeCode(10, 63);
    EXPECT_EQ(IncJockeyAge(10), 63u);
    EXPECT_EQ(GetJockeyAge(10), 81u);
    EXPECT_EQ(IsJockeyInactive(400), 1);
    EXPECT_EQ(IsJockeyInactive(250), 0);
    SetJockeyInactive(10, 1);
    EXPECT_EQ(IsJockeyInactive(10), 1);
    // Writing the inactive flag has no effect on id 250, just as the visiting flag below is
    // ignored for id 10 and kept for id 310.
    SetJockeyInactive(250, 1);
    EXPECT_EQ(IsJockeyInactive(250), 0);
    SetJockeyVisiting(10, 1);
    EXPECT_EQ(IsJockeyVisiting(10), 0);
    SetJockeyVisiting(310, 1);
    EXPECT_EQ(IsJockeyVisiting(310), 1);
    // Compares addresses, not text: the none jockey must hand back the shared empty string itself.
    EXPECT_EQ(GetJockeyFamilyName(400), g_EmptyText);
}

TEST_F(Jockeys, StyleGradesAndSpecialSkills) {
    // The values sit on both sides of each grade step: 50/51, 100/101 and 190/191, with 200 as the
    // top.
    const uint32_t skills[] = {50, 51, 100, 101, 190, 191, 200};
    const uint32_t grades[] = {0, 1, 1, 2, 2, 3, 3};
    for (uint32_t i = 0; i < 7; ++i) {
        SetJockeyFrontSkill(20, skills[i]);
        EXPECT_EQ(GetJockeyFrontSkillGrade(20), grades[i]) << skills[i];
    }
    // The loop leaves the skill at 200, so this is the mark for grade 3.
    EXPECT_STREQ(GetJockeyFrontSkillMark(20), "◎");
    EXPECT_EQ(AddJockeyStalkSkill(20, 500), 200u);
    EXPECT_EQ(ReduceJockeyStalkSkill(20, 500), 0u);

    // The skill counts as owned only at the full 200: 199 is not enough, and 199 + 10 is cut to
    // 200.
    SetJockeySpecialSkill05(20, 199);
    EXPECT_EQ(HasJockeySpecialSkill05(20), 0);
    EXPECT_EQ(AddJockeySpecialSkill05(20, 10), 200u);
    EXPECT_EQ(HasJockeySpecialSkill05(20), 1);
    // Light jockeys carry the skill as a flag of their own.
    SetJockey2SpecialSkill(60, 12, 1);
    // Light record 60 is read back as jockey id 300, an offset of 240. Skill 2 must stay clear
    // although 1 and 12 are set.
    SetJockey2SpecialSkill(60, 1, 1);
    EXPECT_EQ(HasJockeySpecialSkill12(300), 1);
    EXPECT_EQ(HasJockeySpecialSkill01(300), 1);
    EXPECT_EQ(HasJockeySpecialSkill02(300), 0);
    EXPECT_EQ(HasJockeySpecialSkill12(400), 0);
    // Aptitudes 8 and 9 live in different words.
    SetJockeySkillAptitude08(20, 5);
    SetJockeySkillAptitude09(20, 1);
    EXPECT_EQ(GetJockeySkillAptitude08(20), 1u);
    EXPECT_EQ(GetJockeySkillAptitude09(20), 1u);
    EXPECT_EQ(GetJockeyWinMilestone(20), 0);
    EXPECT_EQ(GetJockeyAffinity(20), 0u);
}

TEST_F(Jockeys, VisitWeeksAndDebutWindow) {
    struct Case {
        uint32_t id;
        uint32_t weekOfYear;
        int visits;
    };
    // Both windows run across the new year. Jockey 310 starts at week 48 and ends with week 7,
    // jockey 340 starts at 44 and ends with 3; each edge is tested from both sides.
    const Case cases[] = {{310, 47, 0}, {310, 48, 1}, {310, 7, 1}, {310, 8, 0},
                          {340, 43, 0}, {340, 44, 1}, {340, 3, 1}, {340, 4, 0}};
    for (const Case& c : cases) {
        // Weeks count from 0 with four to a month, so week 47 becomes month 11, week 3.
        EXPECT_EQ(IsJockeyVisitWeek(c.id, c.weekOfYear / 4, c.weekOfYear % 4), c.visits)
            << c.id << " week " << c.weekOfYear;
    }
    SetYearCounter(1);
    EXPECT_FALSE(IsJockeyDebutWindowId(119));
    EXPECT_TRUE(IsJockeyDebutWindowId(120));
    EXPECT_TRUE(IsJockeyDebutWindowId(123));
    EXPECT_FALSE(IsJockeyDebutWindowId(124));
    // At four ids a year, thirty years move the window from 120 to 120 + 30 * 4 = 240, which fits
    // the wrap to id 0 expected here.
    SetYearCounter(31);
    EXPECT_TRUE(IsJockeyDebutWindowId(0));
    EXPECT_TRUE(IsJockeyDebutWindowId(3));
}

TEST_F(Jockeys, ClearingALightJockeyKeepsItsHomeRegion) {
    SetJockeyFamilyName(300, "田中");
    SetJockeyRegion(300, 5);
    SetJockeyVisiting(300, 1);
    SetJockeyFace(300, 77);
    ClearJockey(300);
    EXPECT_EQ(GetJockeyRegion(300), 5u);
    EXPECT_EQ(IsJockeyVisiting(300), 0);
    // Cleared fields do not all go to 0: the face becomes 1023 and the riding region 8.
    EXPECT_EQ(GetJockeyFace(300), 1023u);
    EXPECT_EQ(GetJockeyRidingRegion(300, 2), 8u);
    EXPECT_STREQ(GetJockeyFamilyName(300), "");

    // A detailed jockey keeps its status and win milestone through the clear, while wins return to
    // 0 and the rank history to 255.
    SetJockeyStatus(30, 2);
    SetJockeyWinMilestone(30, 1);
    SetJockeyWins(30, 5);
    ClearJockey(30);
    EXPECT_EQ(GetJockeyStatus(30), 2u);
    EXPECT_EQ(GetJockeyWinMilestone(30), 1);
    EXPECT_EQ(GetJockeyWins(30), 0u);
    EXPECT_EQ(GetJockeyRankHistory(30, 4), 255u);
}

TEST_F(Jockeys, RankingCountsAndStable) {
    // Three listed jockeys; one more is inactive and one rides abroad.
    const uint32_t wins[] = {10, 30, 30, 99, 99};
    for (uint32_t id = 0; id < 5; ++id) {
        SetJockeyFamilyName(id, "騎手");
        SetJockeyWins(id, wins[id]);
    }
    // Jockeys 3 and 4 have the most wins, so counting them by mistake would give 4 and 2 below
    // instead of 2 and 0.
    SetJockeyInactive(3, 1);
    SetJockeyAffiliation(4, 5);
    EXPECT_EQ(CountJockeysWithMoreWins(0), 2u);
    // Jockey 2 has the same 30 wins, and a tie is not more.
    EXPECT_EQ(CountJockeysWithMoreWins(1), 0u);
    EXPECT_EQ(CountJockeysWithMoreWins(250), 0u);

    SetTrainerJockeyB(7, 0, 2);
    // A link through the B slot does not make a stable; 222 means that none was found.
    EXPECT_EQ(FindJockeyStable(2), 222u);
    SetTrainerJockey(9, 2);
    EXPECT_EQ(FindJockeyStable(2), 9u);
    // The none jockey has no stable, although untouched trainers hold no stable jockey either.
    for (uint32_t t = 0; t < 100; ++t) SetTrainerJockey(t, 400);
    EXPECT_EQ(FindJockeyStable(400), 222u);
}

}  // namespace
