// The career summary over small crafted careers on the database tests' world, and the epithet
// choice over summaries made by hand: the order of the table, the categories taken by other
// honoured horses, and the career the walk writes into the honour record whatever the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/hall_of_honour.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "honours/career_summary.h"
#include "honours/hall_of_fame_epithets.h"
#include "tests/database/world11_fixture.h"

namespace {

// Honour record 0 belongs to this horse throughout the walks, while the rival only fills first
// place in races the career horse loses.
constexpr uint32_t kCareerHorse = 20;
constexpr uint32_t kRivalHorse = 21;

// One race of a crafted career: where it was run, what race it was and where the horse finished.
struct Start {
    // Months counted from 0 for January, with four weeks to each: period 6, week 2 is week 6 * 4 +
    // 2 = 26, in July.
    uint32_t period;
    uint32_t week;
    uint32_t race;
    // Counted from 0, while the honour record counts finishes from 1, so place 3 is read back as
    // finish 4.
    uint32_t place;   // 0 won
};

// Gives each test a world without record times or honoured horses, and two new horses. A test
// defines its races, lets RunCareer store the results and then has Scan walk them; what the walk
// found is read from the returned summary and from honour record 0.
class CareerWorld : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        ClearRecordTimes();
        ClearHallOfHonour();
        MakeHorse(kCareerHorse, 4, 0);
        MakeHorse(kRivalHorse, 4, 0);
    }

    // A race of the master: grade 10 is grade one.
    void DefineRace(uint32_t race, uint32_t grade, uint32_t surface, uint32_t distanceIndex, uint32_t venue = 0,
                    uint32_t racecourse = 1) {
        world11::RaceMasterBuilder::Race r;
        r.grade = grade;
        r.surface = surface;
        r.distanceIndex = distanceIndex;
        r.venue = venue;
        r.racecourse = racecourse;
        races_.SetRace(race, r);
    }

    // Stores the career, first race first, all at the horse's age (this season), chained through
    // the results' previous-race codes, and makes the last one the horse's last race.
    void RunCareer(const std::vector<Start>& career) {
        // The whole schedule is entered before the single Install, and results are written only
        // after it.
        for (const Start& s : career) races_.Schedule(Code(s), s.race);
        races_.Install();
        uint16_t previous = kRaceCodeNone;
        for (const Start& s : career) {
            const uint16_t code = Code(s);
            SetResultFieldSize(code, 0, 10);
            // A lost race needs a winner, so the rival takes place 0. In a won race the career
            // horse stands there itself.
            if (s.place != 0) SetResultRunner(code, 0, 0, kRivalHorse);
            SetResultRunner(code, s.place, 0, kCareerHorse);
            // The walk goes backwards along these links from the horse's last race. The first
            // start gets kRaceCodeNone, which is where an ordinary career ends.
            SetResultPrevRace(code, s.place, 0, previous);
            previous = code;
        }
        SetHorseLastRace(kCareerHorse, previous);
    }

    // Only period and week vary, so the starts of one career must lie in different weeks. Two in
    // the same week would share a code, and the second would name itself as the race before it.
    static uint16_t Code(const Start& s) { return MakeRaceCode(s.period, s.week, 1, 0, 9, 4); }

    // For tests that run several careers: without it the results, links and honour record of one
    // case would still be there in the next. Races are defined after this call, not before it.
    void Fresh() {
        TearDown();
        SetUp();
    }

    CareerSummary Scan() {
        CareerSummary s;
        ClearCareerSummary(s);
        // Ties the summary to the horse and to honour record 0, so it has to come between the
        // clearing and the walk.
        LoadCareerSummary(s, kCareerHorse, 0);
        ScanCareerRuns(s);
        return s;
    }

    // Plain turf races 500-549 at 1600 m, not graded.
    std::vector<Start> Plain(const std::string& finishes, uint32_t firstPeriod = 1) {
        std::vector<Start> career;
        for (uint32_t i = 0; i < finishes.size(); ++i) {
            DefineRace(500 + i, 0, 0, 7);
            // Four starts fill a period, which keeps the weeks distinct: with firstPeriod 1 the
            // tenth start (i = 9) is race 509 in period 3, week 1. Any letter but W means fourth
            // place.
            career.push_back({firstPeriod + i / 4, i % 4, 500 + i, finishes[i] == 'W' ? 0u : 3u});
        }
        return career;
    }
};

TEST_F(CareerWorld, WinRunsCountTheWinsAfterTheFirstAndTheWalkWritesTheCareer) {
    struct Case {
        const char* finishes;   // first race first
        uint32_t longest;
    };
    // A run scores its length less one. The two wins of LWWL give 1, single wins between losses
    // give 0, and WWLWWW takes its longer run of three, giving 2.
    const Case cases[] = {{"LWWL", 1}, {"WWWWWWWWWW", 9}, {"WLWLW", 0}, {"WWLWWW", 2}};
    for (const Case& c : cases) {
        Fresh();
        RunCareer(Plain(c.finishes));
        const CareerSummary s = Scan();
        const uint32_t n = static_cast<uint32_t>(std::string(c.finishes).size());
        EXPECT_EQ(s.longestWinRun, c.longest) << c.finishes;
        EXPECT_EQ(s.starts, n) << c.finishes;
        // Plain careers hold only wins and fourth places, so these two counts must add up to every
        // start.
        EXPECT_EQ(GetHonourFirsts(0) + GetHonourUnplaced(0), n) << c.finishes;
        EXPECT_TRUE(IsHonourRaceEntryUsed(0, n - 1)) << c.finishes;
        // The walk fills entries 0 to n - 1 without gaps, and the next one must stay unused.
        EXPECT_FALSE(IsHonourRaceEntryUsed(0, n)) << c.finishes;
        EXPECT_EQ(GetHonourRaceFinish(0, 0), c.finishes[n - 1] == 'W' ? 1u : 4u) << "entry 0 is the last race";
    }
}

TEST_F(CareerWorld, TheTwoAutumnCrownsInEitherOrderMarkTheHonourRecord) {
    for (int order = 0; order < 2; ++order) {
        Fresh();
        DefineRace(690, 10, 0, 13);
        DefineRace(1009, 10, 0, 15);
        // The two dates stay the same in both passes and only the race numbers change places, so
        // the flag cannot depend on which race was won first.
        const Start a{3, 1, order == 0 ? 690u : 1009u, 0};
        const Start b{8, 2, order == 0 ? 1009u : 690u, 0};
        RunCareer({a, b});
        const CareerSummary s = Scan();
        EXPECT_EQ(GetHonourExtraFlag(0), 1u) << order;
        EXPECT_EQ(s.winsRace690, 1u);
        EXPECT_TRUE(HasWonBigRace(s, 690) && HasWonBigRace(s, 1009));
    }
}

TEST_F(CareerWorld, MonthsDistancesAndTheSecondsOfOneRace) {
    // January (week 0) and July (week 26) starts, four from August on; a turf grade one at 2500 m and one at 1400 m; a
    // second place and a win in race 1059.
    DefineRace(600, 0, 1, 0);
    DefineRace(601, 0, 1, 0);
    DefineRace(602, 10, 0, 18);
    DefineRace(603, 10, 0, 4);
    DefineRace(1059, 10, 0, 15);
    RunCareer({{0, 0, 600, 3}, {6, 2, 601, 3}, {7, 3, 602, 0}, {8, 0, 603, 0}, {9, 1, 1059, 1}, {10, 1, 1059, 0}});
    const CareerSummary s = Scan();
    // January and July lie outside both spans and are counted in both totals, which is why 6 and 2
    // add up to more than the six starts.
    EXPECT_EQ(s.startsOutsideFebToJun, 6u) << "January, July and the four autumn races";
    EXPECT_EQ(s.startsOutsideAugToDec, 2u) << "January and July";
    EXPECT_EQ(s.startsFebToJun, 0u);
    EXPECT_EQ(s.startsAugToDec, 4u);
    EXPECT_EQ(s.turfG1WinsLong, 1u);
    EXPECT_EQ(s.turfG1Wins2400, 1u);
    EXPECT_EQ(s.turfG1WinsMile, 1u);
    // The win at 1400 m is too long for a sprint.
    EXPECT_EQ(s.g1WinsSprint, 0u);
    EXPECT_EQ(s.dirtStarts, 2u);
    // Race 1059 is run twice under different codes, once for second place and once for a win; only
    // the former may count here.
    EXPECT_EQ(s.secondsRace1059, 1u);
    EXPECT_NE(s.bigRaceWins & (1u << 17), 0u);
    EXPECT_EQ(s.seconds, 1u);
    EXPECT_EQ(GetHonourSeconds(0), 1u);
}

TEST_F(CareerWorld, RecordHoldersByName) {
    struct Case {
        uint32_t group;
        uint32_t metres;
        uint32_t dirt;
        uint32_t holder, shortHolder;
    };
    const Case cases[] = {{0, 1200, 1, 1, 1}, {1, 1200, 1, 1, 0}, {1, 1200, 0, 1, 1}, {0, 2400, 0, 1, 0}};
    for (const Case& c : cases) {
        // A name left from the case before would still match: the first case sets the short flag,
        // and the second expects it to be 0.
        ClearRecordTimes();
        CareerSummary s;
        StrCopy(s.horseName, "テストホース");
        SetRecordHolderName(GetRecordTimeIndex(c.group, c.metres, c.dirt), s.horseName);
        MarkCourseRecordHolder(s);
        EXPECT_EQ(s.courseRecordHolder, c.holder) << c.group << " " << c.metres;
        // Distance alone does not decide the short flag. At 1200 m, group 1 sets it on turf but
        // not on dirt, while group 0 sets it on dirt.
        EXPECT_EQ(s.shortCourseRecordHolder, c.shortHolder) << c.group << " " << c.metres << " dirt " << c.dirt;
    }
}

TEST_F(CareerWorld, UnbeatenBeforeTheAwayRaceNeedsARaceBeforeIt) {
    DefineRace(253, 10, 0, 17, 1, 30);
    DefineRace(267, 10, 0, 17, 1, 30);
    DefineRace(284, 10, 0, 17, 1, 30);
    DefineRace(520, 0, 0, 7);
    RunCareer({{1, 0, 253, 0}, {3, 0, 267, 0}, {5, 0, 284, 0}, {7, 0, 520, 0}});
    EXPECT_FALSE(IsUnbeatenBeforeRace253(Scan())) << "the win of 253 was the first race";

    Fresh();
    DefineRace(253, 10, 0, 17, 1, 30);
    DefineRace(267, 10, 0, 17, 1, 30);
    DefineRace(284, 10, 0, 17, 1, 30);
    DefineRace(520, 0, 0, 7);
    DefineRace(521, 0, 0, 7);
    // The plain win in period 0 now gives the horse an unbeaten record to bring to race 253.
    RunCareer({{0, 0, 520, 0}, {1, 0, 253, 0}, {3, 0, 267, 0}, {5, 0, 284, 0}, {7, 0, 521, 3}});
    EXPECT_TRUE(IsUnbeatenBeforeRace253(Scan())) << "a loss after the win does not count";
}

TEST_F(CareerWorld, ACyclicChainInALoadedSaveEndsTheWalk) {
    DefineRace(530, 0, 0, 7);
    RunCareer({{2, 1, 530, 0}});
    const uint16_t code = MakeRaceCode(2, 1, 1, 0, 9, 4);
    SetResultPrevRace(code, 0, 0, code);   // the race names itself as the one before
    // The chain never reaches kRaceCodeNone, so the walk stops when the career entries of the
    // record are used up, having counted the same win each time.
    EXPECT_EQ(Scan().starts, kHonourCareerEntries);
    EXPECT_EQ(ChooseHallOfFameEpithet(kCareerHorse, 0, 0, 1), 22u) << "many starts, every one a win";
    EXPECT_TRUE(IsHonourRaceEntryUsed(0, kHonourCareerEntries - 1));
}

// ---- The choice over hand-made summaries ---------------------------------------------------------------

class EpithetChoice : public CareerWorld {
protected:
    // Sex 2 is a gelding, which keeps the rows meant for one sex out of the choice.
    static CareerSummary Unbeaten(uint32_t starts) {
        CareerSummary s;
        s.starts = starts;
        s.wins = starts;
        s.sex = 2;
        return s;
    }
    // Makes another honoured horse the holder of a category, so that the choice has to pass over
    // it.
    static void Hold(uint32_t record, uint32_t category) {
        SetHonourSlotUsed(record, 1);
        SetHonourTitle(record, category);
    }
    // The summary is taken by value. By default no category was displaced and the hall counts as
    // empty.
    static uint32_t Choose(CareerSummary s, uint32_t displaced = kHonourNoTitle, int empty = 1) {
        return ChooseEpithetFromSummary(s, displaced, empty);
    }
};

TEST_F(EpithetChoice, TheUnbeatenShareThreeCategoriesAndThenGoOn) {
    const CareerSummary plain = Unbeaten(3);
    EXPECT_EQ(Choose(plain), 91u);
    Hold(1, 91);
    EXPECT_EQ(Choose(plain), 92u);
    Hold(2, 92);
    EXPECT_EQ(Choose(plain), 93u);
    Hold(3, 93);
    CareerSummary everywhere = plain;
    // Category 94 asks for grade-one wins of all three kinds. The plain summary has none, so it
    // falls through to no title once 91 to 93 are held.
    everywhere.regionalG1Wins = everywhere.overseasG1Wins = everywhere.domesticG1Wins = 1;
    EXPECT_EQ(Choose(everywhere), 94u);
    EXPECT_EQ(Choose(plain), kHonourNoTitle) << "nothing later fits three plain wins";
}

TEST_F(EpithetChoice, WhiteCoatsBySexAndWhatIsTaken) {
    CareerSummary s;
    s.coatColour = 9;
    s.sex = 0;
    s.g1Wins = 7;
    s.starts = 20;
    s.wins = 9;
    EXPECT_EQ(Choose(s), 27u);
    Hold(1, 27);
    EXPECT_EQ(Choose(s), 30u);
    Hold(2, 30);
    EXPECT_EQ(Choose(s), 31u);
    s.sex = 1;
    // Categories 27 and 30 are still held here, but sex 1 has rows of its own and starts with 28.
    EXPECT_EQ(Choose(s), 28u);
    s.sex = 2;
    // Asks each row directly, without the order of the table deciding which one is reached.
    for (uint32_t c : {20u, 27u, 28u, 29u, 30u, 31u, 36u, 38u, 117u, 118u})
        EXPECT_FALSE(EpithetTestHolds(c, s)) << "a gelding fits no row of one sex: " << c;
}

TEST_F(EpithetChoice, AWhiteFacedHorseFollowsItsHonouredSire) {
    SetHonourSlotUsed(4, 1);
    CareerSummary s;
    s.faceMark = 18;
    s.coatColour = 2;
    s.sex = 0;
    s.starts = 10;
    s.wins = 2;
    StrCopy(s.damName, "ハハウマ");
    // The sire is recognised by name, so the summary takes its sire's name from record 4 itself.
    FormatString(s.sireName, "%s", GetHonourHorseName(4));
    SetHonourTitle(4, 95);
    EXPECT_EQ(Choose(s), 96u);
    s.sex = 1;
    EXPECT_EQ(Choose(s), 97u);
    // The new title also frees category 95, which the sire held until now and the horse can then
    // take.
    SetHonourTitle(4, 40);
    EXPECT_EQ(Choose(s), 95u) << "a sire of another category";
    s.coatColour = 6;
    EXPECT_EQ(Choose(s), kHonourNoTitle) << "a grey's white face is no mark";
}

TEST_F(EpithetChoice, TheDisplacedCategoryCountsOnlyWhenTheHallWasNotEmpty) {
    const CareerSummary s = Unbeaten(3);
    // With the hall not empty (0), the displaced 91 is passed over although no record holds it,
    // and 92 follows. With 1 it is ignored, and a displaced 200 does not stand in the way of 91.
    EXPECT_EQ(Choose(s, 91, 0), 92u);
    EXPECT_EQ(Choose(s, 91, 1), 91u);
    EXPECT_EQ(Choose(s, 200, 0), 91u);
}

TEST_F(EpithetChoice, AHorseFittingNothingStillHasItsCareerWritten) {
    DefineRace(540, 0, 0, 7);
    RunCareer({{1, 0, 540, 3}, {2, 0, 540 + 0, 3}});
    SetHonourSlotUsed(0, 1);
    // No Scan is needed before this: the choice walks the career itself and writes it to record 0,
    // even when it returns no title.
    SetHonourTitle(0, ChooseHallOfFameEpithet(kCareerHorse, 0, kHonourNoTitle, 1));
    EXPECT_EQ(GetHonourTitle(0), kHonourNoTitle);
    EXPECT_STREQ(GetHonourTitleName(0), "失われし者");
    EXPECT_EQ(GetHonourUnplaced(0), 2u);
    EXPECT_TRUE(IsHonourRaceEntryUsed(0, 1));
}

}  // namespace
