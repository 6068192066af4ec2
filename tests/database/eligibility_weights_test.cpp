// Race entry eligibility and carried weights on races built for each case: class levels at the
// race date, the id-range rules, trial rights, the race-right window, set weights, weight for age,
// the increment rules and handicaps.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "database/entities/ability.h"
#include "database/rules/carried_weight.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_result.h"
#include "database/storage/calendar.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "tests/database/world11_fixture.h"

namespace {

using Race = world11::RaceMasterBuilder::Race;

// A Sunday main-circuit code of meeting type `type`, race 9, in week `w` of the year.
uint16_t CodeInWeek(uint32_t w, uint32_t type = 0, uint32_t number = 9) {
    // Weeks count through the year with four to a period, so week 25 becomes period 6, week 1. Two
    // races in one week need a different type or number, or they get the same code.
    return MakeRaceCode(w / 4, w % 4, 1, type, number, 2);
}

// Each test builds only the races and horses its rule looks at, so an answer can be traced to the
// few fields that the test sets.
class Eligibility : public world11::World {
protected:
    // Schedules race `race` with `r` at week `w` and returns its code.
    uint16_t AddRace(uint32_t race, const Race& r, uint32_t w, uint32_t type = 0, uint32_t number = 9) {
        // The race record goes in before the code that refers to it, and Install comes last so
        // that the rules see both. It runs again for every race added.
        races_.SetRace(race, r);
        const uint16_t code = CodeInWeek(w, type, number);
        races_.Schedule(code, race);
        races_.Install();
        return code;
    }
};

// Both races use the same record r, so the two kilograms between the results come from the race id
// alone.
TEST_F(Eligibility, SetWeightOfAThreeYearOldFillyInARaceForThreeAndUp) {
    Race r;
    r.weightRule = 0;
    r.baseWeight = 57;
    r.ageCondition = 2;
    // Week 25 lies past week 20, from which the age allowance is 2.
    const uint16_t code = AddRace(500, r, 25);
    MakeHorse(5, 3, 1);
    EXPECT_EQ(ComputeCarriedWeight(0, code, 5, nullptr, 0), 53u) << "57 - 2 from week 20 - 2 for a filly";
    // The same filly in a race of an allowance list takes the list's allowance instead.
    const uint16_t listed = AddRace(762, r, 25, 0, 8);
    EXPECT_EQ(ComputeCarriedWeight(0, listed, 5, nullptr, 0), 51u) << "57 - 4 - 2";
}

// Same age and same race record in two adjacent weeks, which pins the step to the boundary between
// week 23 and week 24. The filly then shows the sex allowance of 2 on top: 57 - 2 = 55.
TEST_F(Eligibility, WeightForAgeChangesOnItsWeeks) {
    Race r;
    r.weightRule = 1;
    const uint16_t week23 = AddRace(501, r, 23, 1);
    const uint16_t week24 = AddRace(502, r, 24, 1);
    MakeHorse(5, 4, 0);
    EXPECT_EQ(ComputeCarriedWeight(0, week23, 5, nullptr, 0), 56u);
    EXPECT_EQ(ComputeCarriedWeight(0, week24, 5, nullptr, 0), 57u);
    MakeHorse(6, 4, 1);
    EXPECT_EQ(ComputeCarriedWeight(0, week24, 6, nullptr, 0), 55u);
}

// The increment is an integer division of what exceeds the threshold, so part of a step adds
// nothing.
TEST_F(Eligibility, IncrementRulesAddWholeStepsOnly) {
    Race r;
    r.grade = 8;
    r.baseWeight = 57;
    r.weightRule = 11;
    const uint16_t code = AddRace(503, r, 30);
    MakeHorse(5, 4, 0);
    // 2500 is exactly one step above the threshold, the smallest amount that earns the extra
    // kilogram: 57 + 1 = 58.
    SetHorseClassEarnings(5, 2500);
    EXPECT_EQ(ComputeCarriedWeight(0, code, 5, nullptr, 0), 58u) << "(2500 - 1100) / 1400 = 1";
    SetHorseClassEarnings(5, 1100);
    EXPECT_EQ(ComputeCarriedWeight(0, code, 5, nullptr, 0), 57u) << "at the threshold nothing is added";

    r.weightRule = 4;
    // Number 8 keeps this code apart from the rule 11 race of the same week.
    const uint16_t rule4 = AddRace(504, r, 30, 0, 8);
    SetHorseGradeWinLevel2(5, 3);
    EXPECT_EQ(ComputeCarriedWeight(0, rule4, 5, nullptr, 0), 59u);
    // Same age, sex and win level as horse 5, so only the id can explain the missing 2 kg.
    MakeHorse(3000, 4, 0);
    SetHorseGradeWinLevel2(3000, 3);
    EXPECT_EQ(ComputeCarriedWeight(0, rule4, 3000, nullptr, 0), 57u) << "rule 4 counts domestic ids only";
}

// The handicap is asked for by race id and not by code, so these races are installed without being
// scheduled.
TEST_F(Eligibility, HandicapsAroundTheFieldsAverage) {
    Race graded;
    graded.grade = 8;
    graded.weightRule = 2;
    races_.SetRace(505, graded);
    Race lower = graded;
    lower.grade = 6;   // 1600万下
    races_.SetRace(506, lower);
    races_.Install();
    MakeHorse(5, 4, 0);
    // A total of 1000 over 10 horses averages 100, the same as this horse's rating of 100.
    EXPECT_EQ(HandicapWeight(5, 505, 1000, 100, 10), 55u) << "at the average rating";
    // Rating 0 against an average of 300 lands on the lower limit. The limit depends on the grade:
    // 48 here, and 50 for the lower race in the next check.
    EXPECT_EQ(HandicapWeight(5, 505, 3000, 0, 10), 48u);
    EXPECT_EQ(HandicapWeight(5, 506, 3000, 0, 10), 50u);
    EXPECT_EQ(HandicapWeight(5, 505, 1000, 300, 10), 60u) << "the top of a graded race";
}

// The class is projected to the race date, so the answer depends on today, the horse's age by then
// and the week of the race.
TEST_F(Eligibility, ClassLevelsAtTheRaceDate) {
    SetToday(4, 0);   // week 16
    MakeHorse(5, 7, 0);
    SetHorseClass(5, 4);
    // Period 8 is week 32, after today's week 16, so the race belongs to this season and the horse
    // is still 7.
    EXPECT_EQ(GetHorseClassAt(5, 0, 8, 0), 4u) << "aged 7 at the race: the stored class";
    // Period 1 is week 4, already past in week 16. The date therefore means next year, and the
    // horse is a year older.
    EXPECT_EQ(GetHorseClassAt(5, 0, 1, 0), 7u) << "aged 8 at a race of the next season";

    MakeHorse(6, 3, 0);   // unraced
    // Back to week 0, so that every date asked for below falls in the current season and no
    // birthday interferes.
    SetToday(0, 0);
    EXPECT_EQ(GetHorseClassAt(6, 0, 3, 0), 0u) << "week 12: newcomer";
    EXPECT_EQ(GetHorseClassAt(6, 0, 3, 1), 2u) << "week 13: maiden";

    MakeHorse(7, 4, 0);
    SetHorseClass(7, 6);
    // The stored class 6 stays in force through week 27. From week 28 the earnings decide, and
    // 1500 gives level 4.
    SetHorseClassEarnings(7, 1500);
    EXPECT_EQ(GetHorseClassAt(7, 0, 6, 3), 6u) << "week 27";
    EXPECT_EQ(GetHorseClassAt(7, 0, 7, 0), 4u) << "week 28: 1000万下 by its earnings";
}

// The answer is a number with more than one kind of yes: 0 refuses, while 1 and 2 both admit. That
// is why most checks compare the exact value.
TEST_F(Eligibility, ClassPartOfTheRules) {
    Race r500;
    r500.grade = 2;   // 500万下
    const uint16_t late = AddRace(510, r500, 47);
    const uint16_t early = AddRace(511, r500, 40);
    MakeHorse(5, 3, 0);
    SetHorseClass(5, 2);   // maiden
    // Zero earnings matter for the graded race below, which refuses such a horse although the
    // ungraded race of grade 6 admits it.
    SetHorseClassEarnings(5, 0);
    EXPECT_EQ(GetRaceEligibility(5, late, 1), 1u) << "a maiden at its own level from week 47";
    EXPECT_EQ(GetRaceEligibility(5, early, 1), 2u);

    Race r1600;
    r1600.grade = 6;
    Race g3;
    g3.grade = 8;
    const uint16_t c1600 = AddRace(512, r1600, 30);
    const uint16_t cg3 = AddRace(513, g3, 30, 0, 8);
    EXPECT_EQ(GetRaceEligibility(5, c1600, 1), 2u);
    EXPECT_EQ(GetRaceEligibility(5, cg3, 1), 0u) << "no class earnings, no graded race";
    EXPECT_EQ(IsRaceEntryAllowed(c1600, 5, 0), 2u);
    // The empty horse id is a legal argument and is simply refused, so callers need not test for
    // it first.
    EXPECT_EQ(IsRaceEntryAllowed(c1600, kRacehorseNone, 0), 0u);
}

// All races stand in week 30, and the ones that refuse differ from those that admit in openness,
// surface or meeting type. The date plays no part in the differences.
TEST_F(Eligibility, IdRangeRules) {
    Race plain;
    plain.grade = 6;
    const uint16_t home = AddRace(520, plain, 30);
    Race mixed = plain;
    // The only field in which this race differs from the plain one, so it alone opens the race to
    // the foreign-bred horse.
    mixed.mixed = 1;
    const uint16_t mixedCode = AddRace(521, mixed, 30, 0, 8);
    MakeHorse(5, 4, 0);
    SetHorseClass(5, 5);
    // Week 30 is past the change in week 28, so 1800 in earnings and not the stored class 5 sets
    // the level.
    SetHorseClassEarnings(5, 1800);
    SetAbilityCountry(GetHorseAbilityId(5), 2);   // foreign-bred
    EXPECT_EQ(IsRaceEntryAllowed(home, 5, 0), 0u) << "a foreign-bred horse outside the gated slots";
    EXPECT_EQ(IsRaceEntryAllowed(mixedCode, 5, 0), 2u) << "1000万下 by its earnings from week 28";

    Race dirtGraded;
    dirtGraded.grade = 8;
    dirtGraded.surface = 1;
    dirtGraded.openness = 0;
    const uint16_t dirt = AddRace(522, dirtGraded, 30, 0, 7);
    Race regional;
    regional.grade = 8;
    const uint16_t type5 = AddRace(523, regional, 30, 5, 0);
    const uint16_t type3 = AddRace(524, regional, 30, 3, 2);
    // An id from the regional range; the rules tell these horses by id and not by a field of the
    // record.
    MakeHorse(9400, 4, 0);
    SetHorseClass(9400, 6);
    // Only admission is of interest here, not which kind of yes is given, hence greater than 0.
    EXPECT_GT(IsRaceEntryAllowed(dirt, 9400, 0), 0u) << "a graded dirt race with any openness";
    EXPECT_GT(IsRaceEntryAllowed(type5, 9400, 0), 0u);
    EXPECT_EQ(IsRaceEntryAllowed(type3, 9400, 0), 0u);
    EXPECT_EQ(IsRaceEntryAllowed(home, 9400, 0), 0u) << "openness 0 is not for regional horses";
}

// The right needs three things together: a win in a trial of the season, an id in range, and a
// race still to come. Each is taken away in turn.
TEST_F(Eligibility, TrialRightsOfTheGatedSlots) {
    Race classic;
    classic.grade = 10;
    classic.ageCondition = 1;
    races_.SetRace(530, classic);
    // The codes are written out because the rights belong to particular slots of the calendar;
    // codes from CodeInWeek would stand for other slots.
    races_.Schedule(0x4668, 530);
    races_.Schedule(0x2E68, 531);
    races_.Install();
    // Week 12 lies after the trial and before the race.
    SetToday(3, 0);
    MakeHorse(10, 3, 0);
    SetAbilityCountry(GetHorseAbilityId(10), 2);
    EXPECT_EQ(CheckTrialRightsA(0x4668, 10), 0);
    SetResultRunner(0x2E68, 0, 0, 10);   // won a trial already run this season
    EXPECT_EQ(CheckTrialRightsA(0x4668, 10), 1);
    EXPECT_EQ(CheckTrialRightsA(0x4668, 3000), 0) << "only ids up to 2899";
    // Week 18. The win is still on record, so only the date has changed the answer.
    SetToday(4, 2);   // the race has been run
    EXPECT_EQ(CheckTrialRightsA(0x4668, 10), 0);
}

// The horse's class and earnings satisfy the graded race throughout, so a refusal can come only
// from the window.
TEST_F(Eligibility, RaceRightWindowOfItsTwoRaces) {
    Race g1;
    g1.grade = 10;
    const uint16_t code = AddRace(828, g1, 24);
    MakeHorse(5, 4, 0);
    SetHorseClass(5, 6);
    SetHorseClassEarnings(5, 5000);
    // The race is in week 24 and 24 - 21 = 3, the last distance at which the horse enters without
    // a right; one week later it needs one.
    SetToday(5, 1);   // week 21: three weeks before
    EXPECT_EQ(IsRaceEntryAllowed(code, 5, 0), 1u);
    SetToday(5, 2);   // two weeks before
    EXPECT_EQ(IsRaceEntryAllowed(code, 5, 0), 0u);
    // Fatal if the right is not stored, since the next check would then fail for the wrong reason.
    ASSERT_TRUE(AddRaceRight3(5));
    EXPECT_EQ(IsRaceEntryAllowed(code, 5, 0), 1u);
}

// A search shares its walk between horses of one class key: facts alike in the key must get the same
// level at every race date and meeting type and the same answer for every kind of race.
TEST(EntryClassKey, FactsAlikeInTheKeyAreAlikeToTheClassRules) {
    // Maps each key to the complete list of answers of the first facts that produced it; later
    // facts with the same key must give the same list.
    std::map<std::vector<uint32_t>, std::vector<uint32_t>> answersOfKey;
    uint32_t facts = 0;
    // 2899 and 2900 stand on either side of an id limit; the other ids sample the ranges around
    // them.
    for (uint32_t horse : {100u, 2899u, 2900u, 4600u, 9500u}) {
        for (uint32_t age = 1; age <= 8; ++age) {
            for (uint32_t horseClass = 0; horseClass <= 7; ++horseClass) {
                // The earnings come in pairs around each limit, such as 500 and 501, so a band
                // drawn one off would put horses with different answers under one key.
                for (uint32_t earnings :
                     {0u, 1u, 500u, 501u, 1000u, 1001u, 1600u, 1601u, 2000u, 2001u, 3200u, 3201u, 9999u}) {
                    for (uint32_t lastRaceType : {0u, 2u, 3u, 6u}) {
                        HorseEntryFacts f;
                        f.horse = horse;
                        f.age = age;
                        f.horseClass = horseClass;
                        f.classEarnings = earnings;
                        f.lastRaceType = lastRaceType;
                        f.domestic = IsDomesticId(horse);
                        // Today is week 22, so the loop over the year meets both dates of this
                        // season and earlier weeks that count as next season.
                        f.todayPeriod = 5;
                        f.todayWeek = 2;
                        const HorseEntryClassKey k = GetHorseEntryClassKey(f);
                        // Every field of the key has to be listed. If one is added to the key but
                        // not here, facts with different keys fall together and the comparison
                        // fails.
                        const std::vector<uint32_t> key = {k.age, k.horseClass, k.earningsBand, k.lastRaceType,
                                                           k.domestic, k.detailedHomeId, k.todayPeriod, k.todayWeek};
                        std::vector<uint32_t> answers;
                        // The level is asked for each meeting type and week, because a search asks
                        // for it at whatever date it reaches.
                        for (uint32_t type = 0; type < 6; ++type) {
                            for (uint32_t w = 0; w < kWeeksPerYear; ++w)
                                answers.push_back(GetHorseEntryLevelOf(f, type, w / 4, w % 4));
                        }
                        for (uint32_t level = 0; level <= kClassNoRun; ++level) {
                            // One counter covers two facts: the upper bits are the entry class 0
                            // to 7 and the lowest bit is graded. Kind 13 is class 6, graded.
                            for (uint32_t kind = 0; kind < 16; ++kind) {
                                RaceEntryFacts race;
                                race.entryClass = kind / 2;
                                race.graded = (kind & 1) != 0;
                                answers.push_back(GetRaceEligibilityAtLevel(f, race, level, 1));
                            }
                        }
                        ++facts;
                        // emplace leaves an existing entry alone and returns it, so at->second
                        // holds the earlier answers whenever added is false.
                        const auto [at, added] = answersOfKey.emplace(key, answers);
                        if (!added) {
                            // Stops at the first mismatch, as one wrong band would otherwise print
                            // thousands of failures.
                            ASSERT_EQ(at->second, answers) << "horse " << horse << " earnings " << earnings;
                        }
                    }
                }
            }
        }
    }
    // Guards the other direction: a key that told all 5 x 8 x 8 x 13 x 4 = 16640 facts apart would
    // pass the comparison and share nothing.
    EXPECT_LT(answersOfKey.size(), facts) << "the key leaves out what the rules do not ask";
}

}  // namespace
