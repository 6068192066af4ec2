// What a recorded race does to horses and jockeys: condition, weight and fatigue, popularity, the
// one injury of a race, the jockeys' skills and counters, and the computer horses' regular jockeys.
#include <gtest/gtest.h>

#include <set>

#include "database/entities/ability.h"
#include "database/entities/jockey.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "race/race_development.h"
#include "race/race_simulator.h"
#include "race/runner_source.h"
#include "tests/race/recording_fixture.h"

namespace {

using race_test::g_Conditions;
using race_test::g_Source;

class Development : public race_test::Recording {
protected:
    // The zeros are written after the base has set up its race, so nothing it leaves in these
    // fields reaches the tests. The two injury counters are part of the race setup that the
    // recorder is given.
    void SetUp() override {
        Recording::SetUp();
        for (uint8_t& g : g_RaceSim.groups) g = 0;
        for (uint8_t& s : g_RecordStyles) s = 0;
        g_RaceSetup.injuredPlayerHorses = 0;
        g_RaceSetup.injuredComputerHorses = 0;
    }

    // A horse that is neither resting nor tired, with the given popularity.
    static void MakeSound(uint32_t h, uint32_t popularity) {
        // Reason and weeks are cleared together, so no half of an earlier injury remains on the
        // horse.
        SetHorseRestReason(h, 0);
        SetHorseRestWeeks(h, 0);
        SetHorseFatigue(h, 0);
        SetHorsePopularity(h, popularity);
    }
};

// Tests ranges, not exact draws: the result of every seed must lie within the limits of its case.
// Low and high are equal where the outcome is fixed, as for state 0, where 56 has to end at 55.
TEST_F(Development, HorseConditionWeightAndFatigue) {
    const uint32_t h = g_Source.horses[3];
    struct Case {
        const char* what;
        uint32_t state, condition, cls, guts2;
        int young;
        uint32_t conditionLow, conditionHigh, fatigueLow, fatigueHigh;
    };
    // The fatigue limits depend on class, age and `guts2`. The two open race rows differ only in
    // `young`, which lowers the range from 21-32 to 15-22.
    const Case cases[] = {
        {"state 3 keeps the condition", 3, 80, 2, 3, 0, 80, 80, 12, 13},
        {"state 0 stops at 55", 0, 56, 2, 3, 0, 55, 55, 12, 13},
        {"open race for older horses", 3, 90, 5, 0, 0, 90, 90, 21, 32},
        {"open race for two-year-olds", 3, 90, 5, 0, 1, 90, 90, 15, 22},
        {"graded race for two-year-olds", 3, 90, 6, 1, 1, 90, 90, 18, 25},
        {"state 1 stays within 100", 1, 100, 3, 2, 0, 100, 100, 17, 22},
        {"state 2 below 75 always rises", 2, 60, 3, 2, 0, 61, 64, 17, 22},
    };
    for (const Case& c : cases) {
        g_Conditions.cls = c.cls;
        g_Conditions.young = c.young;
        SetHorseGuts2(h, c.guts2);
        // Held at 2 for all cases, so that differences in fatigue come from the columns of the
        // table.
        SetHorseTemper2(h, 2);
        for (uint32_t seed = 0; seed < 40; ++seed) {
            SetRandomSeed(seed);
            // State, condition and fatigue are put back for each seed, because the update changes
            // the horse itself. Without this, fatigue would add up over the 40 rounds and leave
            // its range.
            SetHorseConditionState(h, c.state);
            SetHorseCondition(h, c.condition);
            SetHorseFatigue(h, 0);
            Recorder().UpdateHorseAfterRace(3, 3);
            EXPECT_GE(GetHorseCondition(h), c.conditionLow) << c.what;
            EXPECT_LE(GetHorseCondition(h), c.conditionHigh) << c.what;
            EXPECT_GE(GetHorseFatigue(h), c.fatigueLow) << c.what;
            EXPECT_LE(GetHorseFatigue(h), c.fatigueHigh) << c.what;
        }
    }

    // A horse 40 weight codes below its base loses nothing; 10 below it, an open race costs 4-8 kg.
    g_Conditions.cls = 5;
    for (uint32_t seed = 0; seed < 20; ++seed) {
        SetRandomSeed(seed);
        SetHorseBaseWeightCode(h, 40);
        SetHorseWeightCode(h, 40);
        // Raising the base to 80 afterwards opens the gap of 40 while the weight stays at 40.
        // Lowering it to 50 below leaves a gap of 10.
        SetHorseBaseWeightCode(h, 80);
        Recorder().UpdateHorseAfterRace(3, 3);
        EXPECT_EQ(GetHorseWeightCode(h), 40u);
        SetHorseBaseWeightCode(h, 50);
        // Starts from the 40 that the check above has just confirmed. The loss is 2 to 4 codes,
        // which at 2 kg a code is the 4-8 kg named above.
        Recorder().UpdateHorseAfterRace(3, 3);
        EXPECT_GE(40 - GetHorseWeightCode(h), 2u);
        EXPECT_LE(40 - GetHorseWeightCode(h), 4u);
    }

    // The growth reserve before the race is kept for the talks, by runner.
    SetHorseGrowthReserve(h, 17);
    // Kept in a variable because the saved reserve is read from the recorder after the update; the
    // other checks read the horse and can use a temporary recorder.
    ResultRecorder rec = Recorder();
    rec.UpdateHorseAfterRace(3, 3);
    EXPECT_EQ(rec.growthReserveBefore[3], 17u);
}

TEST_F(Development, PopularityByPlaceAndField) {
    struct Case {
        uint32_t runners, cls;
        // Indexed by finishing place, so it must hold at least `runners` values.
        std::vector<uint32_t> expected;   // by place, from popularity 50
    };
    // Only the gains grow with the class: a winner goes from 50 to 53 in class 4, 58 in class 6
    // and 62 in class 8. The losses are 5 in the middle and 15 at the back in every row, and the
    // field size decides how many places fall into each group.
    const Case cases[] = {
        {18, 4, {53, 51, 51, 51, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 35, 35, 35, 35}},
        {5, 4, {53, 51, 45, 35, 35}},
        {5, 8, {62, 56, 45, 35, 35}},
        {7, 6, {58, 54, 54, 45, 35, 35, 35}},
    };
    for (const Case& c : cases) {
        // Builds the field before the horses are touched, as `g_Source.horses` is read afterwards.
        // Runner p is expected in place p, so one index serves for both horse and place.
        MakeField(c.runners, 0);
        g_Conditions.cls = c.cls;
        for (uint32_t p = 0; p < c.runners; ++p) MakeSound(g_Source.horses[p], 50);
        Recorder().ApplyInjuriesAndPopularity();
        for (uint32_t p = 0; p < c.runners; ++p) {
            EXPECT_EQ(GetHorsePopularity(g_Source.horses[p]), c.expected[p]) << c.runners << " place " << p;
        }
    }

    // Sound at the start and injured now: 80 % of the new popularity; already weak: no cut.
    MakeField(8, 0);
    g_Conditions.cls = 8;
    const uint32_t winner = g_Source.horses[0];
    // A class 8 winner rises from 50 to 62. The cut gives 62 * 80 / 100 = 49.6, which is rounded
    // down to 49; with the weak flag set the 62 stands.
    for (const auto& [weak, expected] : {std::pair{0, 49u}, std::pair{1, 62u}}) {
        MakeSound(winner, 50);
        g_RaceRunners[0].SetWeakFlag(weak);
        // Has to follow `MakeSound`, which clears reason and weeks. The injury thus looks as if it
        // had come during the race.
        SetHorseRestReason(winner, 5);
        SetHorseRestWeeks(winner, 20);
        Recorder().ApplyInjuriesAndPopularity();
        EXPECT_EQ(GetHorsePopularity(winner), expected) << weak;
    }
}

// Works on the main runner source instead of the recording fixture's own, because the injury
// candidates are taken from there.
class DevelopmentInjuries : public Development {
protected:
    void SetUp() override {
        Development::SetUp();
        for (uint32_t i = 0; i < g_RunnerCount; ++i) {
            // Gives the main source the same horses at the same indices, so that a candidate's
            // horse can be compared with `g_Source.horses`.
            g_MainRunnerSource.SetRunner(i, g_Source.horses[i]);
            MakeSound(g_Source.horses[i], 50);
        }
        // Fills the list of injury candidates, so it has to come after the runners are set. The
        // tests use candidates 0 and 1, hence the demand for at least two.
        g_MainRunnerSource.PickFadingRunner(g_Conditions);
        ASSERT_GE(g_MainRunnerSource.GetInjuryCandidateCount(), 2u);
    }

    // Builds a new recorder for every call, so only the global horse and race data carry over from
    // one call to the next.
    static void Apply() {
        ResultRecorder rec;
        rec.Init(&g_Conditions, &g_MainRunnerSource, &g_RaceSetup);
        rec.ApplyInjuriesAndPopularity();
    }

    // A candidate is a runner index, not a horse, so it takes a second lookup to get the horse's
    // id.
    static uint32_t Candidate(uint32_t k) {
        return g_MainRunnerSource.GetHorseId(g_MainRunnerSource.GetInjuryCandidate(k));
    }

    static uint32_t CountResting() {
        uint32_t n = 0;
        for (uint32_t i = 0; i < g_RunnerCount; ++i) n += GetHorseRestWeeks(g_Source.horses[i]) != 0 ? 1 : 0;
        return n;
    }
};

TEST_F(DevelopmentInjuries, AtMostOneHorseAndNoneInAMaidenRace) {
    // With every runner at fatigue 100, whoever is a candidate is tired enough. The zero in class
    // 1 is therefore due to the class and not to rested horses.
    for (uint32_t i = 0; i < g_RunnerCount; ++i) SetHorseFatigue(g_Source.horses[i], 100);
    g_Conditions.cls = 1;
    Apply();
    EXPECT_EQ(CountResting(), 0u) << "a maiden race injures nobody";

    g_Conditions.cls = 3;
    // The same tired field in class 3 injures one horse only, and it is the first candidate: the
    // others are just as tired but are left alone.
    Apply();
    EXPECT_EQ(CountResting(), 1u) << "the first tired candidate ends the walk";
    EXPECT_EQ(GetHorseRestReason(Candidate(0)), 2u);
    EXPECT_EQ(GetHorseRestWeeks(Candidate(0)), 4u);
}

TEST_F(DevelopmentInjuries, FractureLastsTwelveToFortyEightWeeks) {
    // Below the fatigue line of health 0 (80) but far enough into the fracture band (60).
    const uint32_t h = Candidate(1);
    SetHorseHealth2(h, 0);
    g_Conditions.cls = 5;
    std::set<uint32_t> weeks;
    // The injury is drawn by chance and many seeds may bring none, so a large number is tried and
    // the rounds without rest are skipped.
    for (uint32_t seed = 0; seed < 600; ++seed) {
        SetRandomSeed(seed);
        // One below the line of 80, so tiredness alone does not lay the horse off, and 19 above
        // the 60 where fractures become possible.
        SetHorseFatigue(h, 79);
        // Undoes the injury of the previous seed; otherwise its weeks would be counted again in a
        // round that injured nobody.
        SetHorseRestReason(h, 0);
        SetHorseRestWeeks(h, 0);
        Apply();
        if (GetHorseRestWeeks(h) == 0) continue;
        EXPECT_EQ(GetHorseRestReason(h), 5u);
        weeks.insert(GetHorseRestWeeks(h));
    }
    // The loop below would pass on an empty set without checking anything.
    ASSERT_FALSE(weeks.empty());
    for (uint32_t w : weeks) {
        EXPECT_EQ(w % 4, 0u) << w;
        EXPECT_GE(w, 12u);
        EXPECT_LE(w, 48u);
    }
    // Multiples of 4 from 12 to 48 allow ten lengths, and at least six of them have to turn up.
    EXPECT_GT(weeks.size(), 5u) << "the length varies";
}

// Unlike the horse test, low and high are exact here: the smallest and largest of 300 draws must
// equal them, so both ends of a range have to be reached.
TEST_F(Development, RidingSkillIncrements) {
    struct Case {
        RideOutcome outcome;
        uint32_t skill, talent, low, high;
    };
    // Several rows sit on either side of a skill limit: a Grade One win is worth 0 to 4 at skill
    // 170 and 2 to 5 at 169. A beaten rider gains nothing from 60 on.
    const Case cases[] = {
        {RideOutcome::Beaten, 59, 1, 0, 2},      {RideOutcome::Beaten, 60, 3, 0, 0},
        {RideOutcome::WonGradeOne, 170, 2, 0, 4}, {RideOutcome::WonGradeOne, 169, 2, 2, 5},
        {RideOutcome::WonGradeOne, 99, 2, 5, 8},  {RideOutcome::WonGraded, 190, 2, 0, 1},
        {RideOutcome::WonGraded, 189, 2, 0, 2},   {RideOutcome::WonGraded, 169, 2, 0, 3},
        {RideOutcome::WonGraded, 129, 2, 2, 3},   {RideOutcome::WonGraded, 99, 2, 3, 5},
        {RideOutcome::WonOther, 150, 3, 0, 1},    {RideOutcome::WonOther, 149, 3, 0, 2},
        {RideOutcome::WonOther, 129, 3, 0, 4},    {RideOutcome::WonOther, 59, 0, 1, 2},
    };
    for (const Case& c : cases) {
        // A fixed seed per row keeps the draws repeatable, for example 59 * 7 + 1 = 414 for the
        // first one.
        SetRandomSeed(c.skill * 7 + c.talent);
        // Starts above any expected increment, so the first draw replaces it.
        uint32_t low = 99;
        uint32_t high = 0;
        for (int k = 0; k < 300; ++k) {
            const uint32_t v = DrawRidingSkillIncrement(c.outcome, c.skill, c.talent);
            low = MinUint(low, v);
            high = MaxUint(high, v);
        }
        EXPECT_EQ(low, c.low) << static_cast<int>(c.outcome) << " at " << c.skill;
        EXPECT_EQ(high, c.high) << static_cast<int>(c.outcome) << " at " << c.skill;
    }

    SetJockeyFrontSkill(5, 100);
    SetJockeyStalkSkill(5, 80);
    SetJockeyDeepCloseSkill(5, 60);
    // With skills of 100, 80 and 60, styles 0 to 3 step down by 40 from 380 to 260. Style 4 has no
    // skill behind it and gives 0.
    for (const auto& [style, expected] : {std::pair{0u, 380u}, {1u, 340u}, {2u, 300u}, {3u, 260u}, {4u, 0u}}) {
        EXPECT_EQ(GetJockeyStyleSkill(5, style), expected) << style;
    }
}

TEST_F(Development, JockeyAfterRace) {
    const uint32_t j = 20;
    g_RunnerJockeys[0] = j;
    g_Conditions.cls = 5;
    // Returns the random seed as it stands after the update. Two runs from the same seed that end
    // on the same value have drawn alike, which shows the number of draws without counting them.
    auto run = [&](uint32_t front, uint32_t seed) {
        SetJockeyFrontSkill(j, front);
        SetRandomSeed(seed);
        Recorder().UpdateJockeyAfterRace(0, 0, 300);
        return GetRandomSeed();
    };
    // A winner at the cap draws as one just below it in the same row, and stays at the cap.
    const uint32_t wins = GetJockeyWins(j);
    const uint32_t earnings = GetJockeyEarnings(j);
    const uint32_t capped = run(200, 11);
    EXPECT_EQ(GetJockeyFrontSkill(j), 200u);
    // Skills 200 and 160 must use up the same random numbers even though the capped skill cannot
    // grow. Skipping the draw at the cap would shift the random numbers that follow.
    EXPECT_EQ(run(160, 11), capped);
    // `run` was called twice by now, each time as a win worth 300, hence 2 wins and 600.
    EXPECT_EQ(GetJockeyWins(j), wins + 2);
    EXPECT_EQ(GetJockeyEarnings(j), earnings + 600);

    // A light jockey: placings and earnings, nothing drawn, no win.
    const uint32_t light = 250;
    g_RunnerJockeys[0] = static_cast<uint16_t>(light);
    const uint32_t placings = GetJockeyPlacings(light, 0);
    const uint32_t lightEarnings = GetJockeyEarnings(light);
    SetRandomSeed(5);
    Recorder().UpdateJockeyAfterRace(0, 0, 300);
    // An unchanged seed proves that nothing was drawn for this jockey.
    EXPECT_EQ(GetRandomSeed(), 5u);
    EXPECT_EQ(GetJockeyPlacings(light, 0), placings + 1);
    EXPECT_EQ(GetJockeyEarnings(light), lightEarnings + 300);

    // Skill 8 grows by the step of its flag after a horse's first race, never after a race the
    // same jockey rode.
    g_RunnerJockeys[3] = j;
    SetJockeySkillAptitude(j, 8, 1);
    const uint16_t code = g_Conditions.code;
    const uint32_t h = g_Source.horses[3];
    // Borrows a neighbouring race slot as the earlier race: the next one, or slot 0 when the
    // current race is the last.
    uint16_t previous = FindCodeOfRace(race_ + 1 < kRaceCount ? race_ + 1 : 0);
    ASSERT_NE(previous, 0xFFFF);
    // Changes the code in place, so it must come before `previous` is used to store results. The
    // horse's age becomes part of the code.
    SetCodeAge(&previous, GetHorseAge(h));
    SetResultRunner(previous, 0, 0, h);
    SetResultJockey(previous, 0, 0, j);
    // The first pass has no earlier race and lets the skill grow. In the second the horse's last
    // race was ridden by the same jockey, which prevents it.
    for (const auto& [prev, grows] : {std::pair{kRaceCodeNone, true}, std::pair{previous, false}}) {
        SetResultPrevRace(code, 3, 0, prev);
        uint32_t gained = 0;
        for (uint32_t seed = 0; seed < 60; ++seed) {
            // Put back to 100 for every seed, so a round adds 0 or 1 to `gained`. Growth counts as
            // shown when more than 10 of the 60 rounds gained.
            SetJockeySpecialSkill(j, 8, 100);
            SetRandomSeed(seed);
            Recorder().UpdateJockeyAfterRace(3, 3, 0);
            EXPECT_LE(GetJockeySpecialSkill(j, 8), 101u);
            gained += GetJockeySpecialSkill(j, 8) - 100;
        }
        EXPECT_EQ(gained > 10, grows) << gained;
    }
}

class RegularJockey : public Development {
protected:
    void SetUp() override {
        Development::SetUp();
        horse_ = g_Source.horses[0];
        SetHorseOwner(horse_, 3);
        rider_ = g_RunnerJockeys[0];
        // The rider belongs to the horse's stable and the horse has no graded win, so neither
        // condition stands in the way unless a test changes it.
        SetJockeyAffiliation(rider_, GetHorseStableLocation(horse_));
        SetHorseGradeWinLevel1(horse_, 0);
        SetHorseGradeWinLevel2(horse_, 0);
        SetHorseGradeWinLevel3(horse_, 0);
        // The horse's previous race, ridden by `previousRider_`.
        previous_ = FindCodeOfRace(race_ + 1 < kRaceCount ? race_ + 1 : 0);
        ASSERT_NE(previous_, 0xFFFF);
        SetCodeAge(&previous_, GetHorseAge(horse_));
        SetResultRunner(previous_, 0, 0, horse_);
        SetResultFieldSize(previous_, 0, 8);
        // Links the horse to the earlier race, from which the recorder learns who rode last time.
        SetHorseLastRace(horse_, previous_);
    }

    // Sets the regular jockey, the earlier rider and the last race again on every call, as
    // recording a race may change them. The calls of a test thus do not depend on each other.
    void RunWith(uint32_t regular, uint32_t previousRider) {
        SetHorseJockey(horse_, regular);
        SetResultJockey(previous_, 0, 0, previousRider);
        SetHorseLastRace(horse_, previous_);
        Record();
    }

    // All three skills get the same value, so that the comparison of two jockeys does not hinge on
    // the running style.
    static void SetSkills(uint32_t j, uint32_t v) {
        SetJockeyFrontSkill(j, v);
        SetJockeyStalkSkill(j, v);
        SetJockeyDeepCloseSkill(j, v);
    }

    uint32_t horse_ = 0;
    uint32_t rider_ = 0;
    uint16_t previous_ = 0;
};

TEST_F(RegularJockey, DroppedAfterTwoRidesByOthers) {
    const uint32_t regular = 30;
    const uint32_t other = 31;
    // Second place keeps the rule for winning riders out of this test, which is about losing the
    // regular jockey only.
    g_FinishOrder[0] = 1;   // the horse finishes second
    g_FinishOrder[1] = 0;
    RunWith(regular, other);
    // `kJockeyCount`, one past the last jockey, stands for having no regular jockey.
    EXPECT_EQ(GetHorseJockey(horse_), kJockeyCount) << "rode neither of the last two";
    RunWith(regular, regular);
    EXPECT_EQ(GetHorseJockey(horse_), regular) << "rode the one before";
    // A win at one of the three levels is enough to keep him, though the rides are the same as in
    // the first call.
    SetHorseGradeWinLevel2(horse_, 1);
    RunWith(regular, other);
    EXPECT_EQ(GetHorseJockey(horse_), regular) << "a graded winner keeps him";
}

TEST_F(RegularJockey, WinnersRiderTakesOverInAGradedRaceWithMoreSkill) {
    const uint32_t regular = 30;
    SetSkills(regular, 100);
    struct Case {
        const char* what;
        uint32_t cls, riderSkill;
        bool sameStable, takesOver;
    };
    // The first row meets every condition; each of the others breaks exactly one: skill, class or
    // stable. Equal skill is not enough.
    const Case cases[] = {
        {"graded, better", 6, 120, true, true},
        {"graded, equal", 6, 100, true, false},
        {"open race", 5, 120, true, false},
        {"another stable's jockey", 6, 120, false, false},
    };
    for (const Case& c : cases) {
        g_Conditions.cls = c.cls;
        SetSkills(rider_, c.riderSkill);
        const uint32_t location = GetHorseStableLocation(horse_);
        SetJockeyAffiliation(rider_, c.sameStable ? location : location + 1);
        // The regular jockey also rode the race before, so he cannot be dropped for absence, and a
        // change can only come from the winning rider taking over.
        RunWith(regular, regular);
        EXPECT_EQ(GetHorseJockey(horse_), c.takesOver ? rider_ : regular) << c.what;
    }
    // Without a regular jockey any race's winning rider of the stable becomes it.
    g_Conditions.cls = 3;
    SetJockeyAffiliation(rider_, GetHorseStableLocation(horse_));
    RunWith(kJockeyCount, rider_);
    EXPECT_EQ(GetHorseJockey(horse_), rider_);
}

}  // namespace
