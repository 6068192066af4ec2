// The week list features on the crafted world: which subjects each week's rule stores, the
// headline it sets, the article height it gives, and the empty form when the heap is spent.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/ranch.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/week_features.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "tests/season/season_screen.h"

namespace {

using namespace plan_test;

// The shared fixture puts one zeroed magazine record and one window over the crafted season world.
// Tests fill the world, set the date, run a rule and read back what it left in the record, the
// window and the message script. The fixture owns both objects, while g_Magazine and the window's
// data member only borrow them.
class WeekFeatureWorld : public PlanWorld {
protected:
    // The base world must be ready before the window starts on its data root. The message script
    // is closed and reopened so that slots and registers set by an earlier test do not carry into
    // this one.
    void SetUp() override {
        PlanWorld::SetUp();
        test_support::StartMainWindow(SeasonDataRoot());
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        // The list heap is a global that TearDown does not release, so it is initialised only when
        // no earlier test has done so.
        if (g_ListHeap.GetData() == nullptr) { ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1); }
        data_ = std::make_unique<MagazineData>();
        // Zero is a real id here, not an empty marker: jockeys, for instance, are counted from 0.
        // A rule that finds nothing therefore has to write its "none" value itself, and a zero
        // left in a record shows that no rule wrote there.
        std::memset(data_.get(), 0, sizeof(MagazineData));
        window_ = std::make_unique<MagazineWindow>();
        window_->data = data_.get();
        g_Magazine = window_.get();
    }
    // The window lets go of the record, which data_ owns, and the global pointer is cleared before
    // the window is destroyed, so neither is left pointing at freed memory. The base world is
    // taken down last, as it was set up first.
    void TearDown() override {
        window_->data = nullptr;
        g_Magazine = nullptr;
        window_.reset();
        g_MessageScript.CloseMessageScript();
        PlanWorld::TearDown();
    }

    // Weeks count from 0 with four to a month, so week 22 becomes month 5, week 2. The year
    // defaults to 3; tests whose result depends on the year pass their own.
    void AtWeek(uint32_t week, uint32_t year = 3) { SetToday(week / 4, week % 4, year); }
    FeatureRecord& Records() { return data_->weekFeature.records; }
    // Contents headline 6 is the message's text as the rule's context gives it.
    std::string Headline() const { return data_->headlineValid[6] ? data_->headlineText[6] : std::string("(none)"); }
    // Call this after the rule has run, since the message is formed from the slots and registers
    // the rule leaves. The text is cut at 54 bytes, not characters, so a longer message matches a
    // headline cut at the same byte.
    static std::string Text(uint32_t message) { return std::string(GetMessageText(message)).substr(0, 54); }

    std::unique_ptr<MagazineData> data_;
    std::unique_ptr<MagazineWindow> window_;
};

// ---- Poll votes ------------------------------------------------------------------------------------

TEST_F(WeekFeatureWorld, PollVotesCountPointsOverTheRacingYears) {
    // Points only for a home birth (2) and coat colour 2 (1): tempers, health and guts parts that
    // give nothing, a turf-and-dirt runner, and one win without places.
    auto colt = [this](uint32_t id, uint32_t age, uint32_t earnings) {
        // Each call rebuilds the horse under the given id, so the cases below can reuse id 10 with
        // another age. The ability record is looked up after Racer has made the horse.
        Racer(id, age);
        const uint32_t a = GetHorseAbilityId(id);
        SetAbilityCountry(a, 0);
        SetAbilityCoatColour(a, 2);
        SetAbilityFaceMark(a, 0);
        SetAbilityTemper1(a, 1);
        SetAbilityTemper2(a, 1);
        SetAbilityHealth1(a, 2);
        SetAbilityHealth2(a, 2);
        SetAbilityGuts1(a, 2);
        SetAbilitySurface(a, 1);
        SetHorseRunnerCodeA(id, 0);
        SetHorseTurfPlacings(id, 0, 1);
        SetHorseTotalEarnings(id, earnings);
        return id;
    };
    // With 3 points the votes are 3 x (earnings / (age - 2)) / 10. Age 4 gives 3 x 2000 / 10 =
    // 600, age 3 gives 3 x 4000 / 10 = 1200 and age 6 gives 3 x 1000 / 10 = 300. A two-year-old
    // has no racing year to divide by and gets 0.
    struct Case {
        uint32_t age, earnings, votes;
    } cases[] = {{4, 4000, 600}, {3, 4000, 1200}, {6, 4000, 300}, {2, 4000, 0}};
    for (const Case& c : cases) EXPECT_EQ(GetColtPollVotes(colt(10, c.age, c.earnings)), c.votes) << c.age;
    // A coat of colour 9 and a foreign sire: 2 + 10 + 5 points.
    colt(11, 4, 4000);
    SetAbilityCoatColour(GetHorseAbilityId(11), 9);
    MakeStallion(3, 0);
    SetStallionCountry(3, 2);
    SetHorseSire(11, 3);
    // Age 4 again halves the 4000 earnings to 2000, so 17 points give 3400 votes.
    EXPECT_EQ(GetColtPollVotes(11), 17u * 2000 / 10);
}

// ---- Week 1 ----------------------------------------------------------------------------------------

TEST_F(WeekFeatureWorld, RookieJockeysKeepTheLeadersAffiliationApart) {
    AtWeek(1);
    std::vector<uint32_t> rookies;
    // The ids that count as debut jockeys come from the code under test, not from a fixed list.
    // The cases need four of them, hence the fatal check that follows.
    for (uint32_t j = 0; j < 240; ++j)
        if (IsJockeyDebutWindowId(j)) rookies.push_back(j);
    ASSERT_EQ(rookies.size(), 4u);
    // In the expected indexes 9 stands for an empty place. In the first case nobody shares the
    // leader's affiliation, so the second place stays empty and rookies 1 and 2 fill the others.
    // In the second, rookies 1 and 3 both share it and the place holds 3, while 2 is the one
    // outsider.
    struct Case {
        uint32_t affiliations[4];   // in skill order
        uint16_t expected[4];       // leader, same affiliation, two others (indexes into the skill order)
    } cases[] = {
        {{0, 1, 1, 1}, {0, 9, 1, 2}},
        {{0, 0, 1, 0}, {0, 3, 2, 9}},
    };
    for (const Case& c : cases) {
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t j = rookies[k];
            MakeJockey(j, c.affiliations[k]);
            SetJockeyFrontSkill(j, 0);
            SetJockeyStalkSkill(j, 0);
            // With the other two skills at 0 this one alone decides the order: 40, 35, 30, 25.
            SetJockeyDeepCloseSkill(j, 40 - 5 * k);   // rookies[0] leads
        }
        ASSERT_EQ(RunWeekListRule(*data_, 1), 1);
        const RookieJockeysRecord& r = Records().rookieJockeys;
        for (uint32_t k = 0; k < 4; ++k) {
            // An empty jockey place holds kJockeyCount, one past the last valid id.
            const uint32_t want = c.expected[k] == 9 ? kJockeyCount : rookies[c.expected[k]];
            EXPECT_EQ(r.jockeys[k], want) << k;
        }
        EXPECT_EQ(r.layout, 3u);
        EXPECT_EQ(Headline(), Text(26000));
        EXPECT_EQ(window_->featureTop, 392);
    }
}

// ---- Week 8 ----------------------------------------------------------------------------------------

TEST_F(WeekFeatureWorld, SpringRaceAbroadWithAndWithoutAHomeEntrant) {
    AtWeek(8);
    const uint16_t code = AddRace(900, 0x3238);
    // Two foreign runners, the second the stronger at 2000 m.
    for (uint32_t h : {2900u, 2901u}) {
        Racer(h, 4);
        // SetHorseNextRace answers kRaceCodeNone when the booking is refused. Checking it here
        // keeps a refused booking from looking like a fault in the rule.
        ASSERT_NE(SetHorseNextRace(h, code, 1), kRaceCodeNone);
    }
    SetHorseClassEarnings(2901, 9000);
    Racer(3, 4);   // a home horse bound elsewhere
    ASSERT_EQ(RunWeekListRule(*data_, 8), 1);
    // This is a reference into the fixture's record, so the checks after the second run see the
    // new values without fetching it again.
    SpringRaceRecord& r = Records().springRace;
    EXPECT_EQ(r.entrant, kRacehorseNone);
    // Position counts from 0 and is also 0 when there is no entrant, so it has a meaning only once
    // entrant is known to be a horse.
    EXPECT_EQ(r.position, 0u);
    EXPECT_EQ(r.foreign[0], 2901);
    EXPECT_EQ(r.foreign[1], 2900);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 0), 2901);
    EXPECT_EQ(Headline(), Text(26044));
    // A home entrant placed between the two: second by expectation.
    SetHorseClassEarnings(3, 5000);
    ASSERT_NE(SetHorseNextRace(3, code, 1), kRaceCodeNone);
    ASSERT_EQ(RunWeekListRule(*data_, 8), 1);
    EXPECT_EQ(r.entrant, 3);
    // With class earnings of 5000 the home horse ranks behind 2901 at 9000 and ahead of 2900,
    // which gives the zero-based position 1.
    EXPECT_EQ(r.position, 1u);
    EXPECT_EQ(Headline(), Text(26043));
}

// ---- Weeks 9-11 ------------------------------------------------------------------------------------

TEST_F(WeekFeatureWorld, ContendersFillTheSecondPairWithTheFirstUnchosen) {
    struct Case {
        uint32_t week, age, sex;
    } cases[] = {{9, 3, 1}, {10, 3, 0}, {11, 5, 0}};
    // The same six ids serve all three weeks, with the age and sex that the week's rule looks for.
    for (const Case& c : cases) {
        AtWeek(c.week);
        std::memset(data_.get(), 0, sizeof(MagazineData));
        // Three qualifiers by class earnings, and three that do not qualify.
        Racer(20, c.age, 6, 3000, c.sex);
        Racer(21, c.age, 6, 2000, c.sex);
        Racer(22, c.age, 6, 1000, c.sex);
        // The three horses that must be left out have the highest earnings, 9000 each. If one of
        // the filters let its horse through, that horse would displace 20 from the first place and
        // the test would show it.
        Racer(23, c.age, 6, 9000, c.sex);
        SetHorseRestReason(23, 2);   // injured
        Racer(24, c.age, 5, 9000, c.sex);   // not in the open class
        Racer(25, 2, 6, 9000, c.sex);   // too young
        ASSERT_EQ(RunWeekListRule(*data_, c.week), 1);
        // Weeks 9, 10 and 11 use entries 0, 1 and 2 of the contenders array.
        const FourHorsesRecord& r = Records().contenders[c.week - 9];
        const uint16_t want[4] = {20, 21, 22, static_cast<uint16_t>(kRacehorseNone)};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.horses[k], want[k]) << "week " << c.week << " place " << k;
        EXPECT_EQ(r.layout, 1u);
        EXPECT_EQ(window_->featureTop, 392);
        // Clearing the ids keeps one case's horses, such as the injured 23, from carrying state
        // into the next week's field.
        for (uint32_t h = 20; h <= 25; ++h) ClearRacehorse(h);
    }
}

// ---- Weeks 12 and 22 -------------------------------------------------------------------------------

TEST_F(WeekFeatureWorld, SeasonColumnHeadlineFollowsTheYear) {
    struct Case {
        uint32_t week, year, message;
    } cases[] = {{12, 4, 30012}, {12, 3, 30000}, {21, 5, 30027}};
    for (const Case& c : cases) {
        AtWeek(c.week, c.year);
        ASSERT_EQ(RunWeekListRule(*data_, c.week), 1);
        EXPECT_EQ(Headline(), Text(c.message)) << c.message;
        // The column's article is shorter than the horse articles: the top is 224 here against 392
        // for the contenders.
        EXPECT_EQ(window_->featureTop, 224);
    }
}

// The year's parity picks the half of the ids that is looked at: year 4 takes the even ids and
// finds 30, year 5 the odd ones and finds 31.
TEST_F(WeekFeatureWorld, HeavyGoingHorseTakesTheYearsParityAndStaysPut) {
    for (uint32_t h = 30; h < 34; ++h) {
        Racer(h, 5);
        SetHorseTotalEarnings(h, 3000);
    }
    // At age 5 the limit is 2 x 10000 = 20000, and 30000 is above it.
    SetHorseTotalEarnings(32, 30000);   // more than 10000 a year past three: left out
    for (uint32_t year : {4u, 5u}) {
        AtWeek(22, year);
        // The rule runs twice in the same week because the chosen horse must not change when the
        // magazine is opened again.
        for (int opening = 0; opening < 2; ++opening) {
            ASSERT_EQ(RunWeekListRule(*data_, 22), 1);
            const HeavyGoingRecord& r = Records().heavyGoing;
            // Equal keys: the lowest id of the year's parity that qualifies.
            EXPECT_EQ(r.horse, year == 4 ? 30 : 31) << year;
            EXPECT_EQ(r.heavyWins, 0u);
            // 0xFFFF marks that there is no race to name, which goes with the zero count of heavy
            // wins.
            EXPECT_EQ(r.winRace, 0xFFFF);
            EXPECT_EQ(Headline(), Text(27078));
        }
    }
}

// ---- Week 24 ---------------------------------------------------------------------------------------

TEST_F(WeekFeatureWorld, ClassicPairWithOneDoubleWinner) {
    AtWeek(24);
    // A field of at least five: light horses fill the places behind.
    auto result = [](uint16_t code, std::vector<uint32_t> order) {
        while (order.size() < 5) order.push_back(4700 + static_cast<uint32_t>(order.size()));
        // Places are written from 0, so order[0] is the winner. The order is passed by value, and
        // padding it does not change the caller's list.
        for (uint32_t p = 0; p < order.size(); ++p) SetResultRunner(code, p, 0, order[p]);
        SetResultFieldSize(code, 0, static_cast<uint32_t>(order.size()));
    };
    for (uint32_t h : {40u, 41u, 42u, 43u}) Racer(h, 3, 6, 1000, 1);
    result(0x3A68, {40, 4600, 41, 42});
    result(0x5260, {40, 41, 4601, 43, 42});
    ASSERT_EQ(RunWeekListRule(*data_, 24), 1);
    const RacePairRecord& r = Records().racePairs[0];
    // Horse 40 won both races and is named once. Next comes the best other home runner of the
    // first race, 41, passing over 4600. In the second race 41 is already chosen and 4601 is
    // passed over, so 43 follows. The fourth place stays empty although 42 ran in both races.
    const uint16_t want[4] = {40, 41, 43, static_cast<uint16_t>(kRacehorseNone)};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.horses[k], want[k]) << k;
    EXPECT_EQ(r.doubleWinner, 1u);
    EXPECT_EQ(Headline(), Text(27092));
    // Two winners: each race's winner, then the best home runners not chosen.
    result(0x5260, {41, 40, 4601, 43, 42});
    ASSERT_EQ(RunWeekListRule(*data_, 24), 1);
    // The winners 40 and 41 come first. In the first race 4600 is passed over and 41 is taken,
    // which leaves 42; in the second 40 is taken and 4601 passed over, which leaves 43.
    const uint16_t split[4] = {40, 41, 42, 43};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.horses[k], split[k]) << k;
    EXPECT_EQ(r.doubleWinner, 0u);
    EXPECT_EQ(Headline(), Text(27093));
}

// ---- Weeks 26-51 -----------------------------------------------------------------------------------

TEST_F(WeekFeatureWorld, NextHundredTakesOwnersOfFiveHorsesAndNamesTheirNextHundred) {
    MakeOwner(3);
    MakeOwner(4);
    for (uint32_t h = 60; h < 69; ++h) {
        Racer(h, 4);
        // Horses 60 to 64 go to owner 3, five in all, and 65 to 68 to owner 4, one too few to
        // qualify.
        SetHorseOwner(h, h < 65 ? 3 : 4);
        SetHorseTotalEarnings(h, 100 * h);
    }
    SetOwnerWins(3, 1200);
    SetOwnerWins(4, 1299);   // one win short, but only four horses
    AtWeek(39);
    ASSERT_EQ(RunWeekListRule(*data_, 39), 1);
    const NextHundredRecord& r = Records().nextHundred;
    EXPECT_EQ(r.owners[0], 3);
    // Owner 4 is the nearer to a round number, so it would be a strong candidate if the horse
    // count were not checked.
    EXPECT_NE(r.owners[1], 4);
    EXPECT_EQ(r.ownerHorses[0], 64);   // the owner's horse of most career value
    // An owner standing exactly on a hundred is aiming for the following one: 1200 wins give 1300,
    // not 1200.
    EXPECT_EQ(g_MessageScript.GetRegister(0), 1300);
    EXPECT_EQ(Headline(), Text(29000));
}

TEST_F(WeekFeatureWorld, RanchSpotlightTakesTheYearsEntryAndNothingWithoutACandidate) {
    // Five large ranches of two racehorses each, and one with a single horse (left out).
    for (uint32_t g = 0; g < 6; ++g) {
        MakeRanch(g, 0, 2, 1);
        // Ranch g owns ids 100 + 2g and 101 + 2g, and the second earns 10 more. For ranch 5 these
        // are 110 and 111, which is why 111 is expected first.
        for (uint32_t k = 0; k < (g == 2 ? 1u : 2u); ++k) {
            const uint32_t h = Racer(100 + 2 * g + k, 4);
            SetHorseBirthRanch(h, g);
            SetHorseTotalEarnings(h, 1000 + 10 * k);
        }
    }
    AtWeek(40, 3);
    ASSERT_EQ(RunWeekListRule(*data_, 40), 1);
    const RanchSpotlightRecord& r = Records().ranchSpotlights[0];
    EXPECT_EQ(r.ranch, 5);   // 369 mod 5 = 4: the fifth of 0, 1, 3, 4, 5
    EXPECT_EQ(r.ranchHorseCount, 2u);
    EXPECT_EQ(r.horses[0], 111);
    EXPECT_EQ(r.horses[1], 110);
    EXPECT_EQ(Headline(), Text(29008));
    // No small ranch qualifies: ranch 98, no horses, no headline.
    std::memset(data_.get(), 0, sizeof(MagazineData));
    AtWeek(41, 3);
    // The rule answers 0 but still writes its record, with the ranch count as the "no ranch"
    // value. Readers must test for that value before using it as an index.
    EXPECT_EQ(RunWeekListRule(*data_, 41), 0);
    const RanchSpotlightRecord& small = Records().ranchSpotlights[1];
    EXPECT_EQ(small.ranch, kRanchCount);
    EXPECT_EQ(small.horses[0], kRacehorseNone);
    EXPECT_EQ(small.ranchHorseCount, 0u);
    EXPECT_EQ(data_->headlineValid[6], 0);
}

TEST_F(WeekFeatureWorld, RetirementQuotaGroupsByAgeAndSex) {
    struct Case {
        uint32_t sex, age;
        int32_t group;
    } cases[] = {{0, 4, 0}, {1, 4, 1}, {2, 4, 2}, {0, 5, 2}, {1, 7, 7}, {2, 7, -1}, {0, 8, -1}, {1, 3, -1}};
    // Groups are not unique to one age and sex: sex 2 at four and sex 0 at five share group 2. A
    // pair without a group gives -1, which must not be used as an index.
    for (const Case& c : cases) EXPECT_EQ(RetirementQuotaGroup(c.sex, c.age), c.group) << c.sex << "/" << c.age;
    // Of an eight-year-old and two younger horses, the younger are taken, by career value.
    for (uint32_t h : {70u, 71u, 72u}) Racer(h, h == 70 ? 8 : 5);
    SetHorseTotalEarnings(71, 100);
    SetHorseTotalEarnings(72, 900);
    AtWeek(44);
    ASSERT_EQ(RunWeekListRule(*data_, 44), 1);
    const FourHorsesRecord& r = Records().retirementCandidates;
    EXPECT_EQ(r.horses[0], 72);
    EXPECT_EQ(r.horses[1], 71);
    // The whole record is searched, since the eight-year-old must not turn up in a later place
    // either.
    for (uint16_t h : r.horses) EXPECT_NE(h, 70);
}

TEST_F(WeekFeatureWorld, SeriesPointsAddUpWithTheFirstBestRace) {
    // Three series races: horse 80 wins two and is third in one.
    const uint16_t codes[3] = {0x3238, 0x7438, 0x8198};
    // Each row is one race's first three. Horse 80's two wins and a third add up to 28, horse 81's
    // win, second and third to 22, and horse 82's two seconds and a third to 16.
    const uint32_t orders[3][3] = {{80, 81, 82}, {81, 82, 80}, {80, 82, 81}};
    for (uint32_t i = 0; i < 3; ++i) {
        AddRace(400 + i, codes[i]);
        // Light horses fill the field of five behind; their few points keep them behind.
        for (uint32_t p = 0; p < 5; ++p) SetResultRunner(codes[i], p, 0, p < 3 ? orders[i][p] : 4700 + p);
        SetResultFieldSize(codes[i], 0, 5);
    }
    AtWeek(51);
    ASSERT_EQ(RunWeekListRule(*data_, 51), 1);
    const SeriesLeadersRecord& r = Records().seriesLeaders;
    const uint16_t horses[3] = {80, 81, 82};
    const uint32_t totals[3] = {28, 22, 16};
    // These are race ids, not race codes, and a tie goes to the earlier race. Horse 80 won 400 and
    // 402 and keeps 400; 82 was second in 401 and 402 and keeps 401.
    const uint16_t best[3] = {400, 401, 401};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r.horses[k], horses[k]) << k;
        EXPECT_EQ(r.seriesTotals[k], totals[k]) << k;
        EXPECT_EQ(r.bestRaces[k], best[k]) << k;
    }
    EXPECT_EQ(g_MessageScript.GetRegister(0), 28);
    // No series race run yet: the places hold none and no points.
    for (uint16_t c : codes) SetResultFieldSize(c, 0, 0);
    ASSERT_EQ(RunWeekListRule(*data_, 51), 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r.horses[k], kRacehorseNone) << k;
        EXPECT_EQ(r.seriesTotals[k], 0u) << k;
    }
}

TEST_F(WeekFeatureWorld, DirtStarsLeaveTheEmptyPlacesNone) {
    Race dirt = Open();
    dirt.surface = 1;
    const uint16_t code = AddRace(410, Code(45), dirt);
    for (uint32_t h : {90u, 91u, 92u, 93u}) {
        Racer(h, 5);
        SetHorseNextRace(h, Aged(code, 5), 1);
        SetHorseTotalEarnings(h, 100 * h);
    }
    // Horse 93 has the highest earnings of the four, 9300, so it would lead the list if the
    // missing booking were ignored.
    SetHorseNextRace(93, kRaceCodeNone, 1);   // no race planned: left out
    AtWeek(42);
    ASSERT_EQ(RunWeekListRule(*data_, 42), 1);
    const uint16_t want[4] = {92, 91, 90, static_cast<uint16_t>(kRacehorseNone)};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Records().dirtStars.horses[k], want[k]) << k;
}

TEST_F(WeekFeatureWorld, OverseasRaceLeadsWithOneOrTwoHomeRunnersOnly) {
    AtWeek(37);
    const uint16_t code = AddRace(910, 0x9D38);
    for (uint32_t h : {2900u, 2901u, 2902u, 5u, 6u, 7u}) {
        Racer(h, 4);
        // The formula repeats 1000, 5000, 9000 for 2900 to 2902 and again for 5 to 7, so each home
        // horse has a foreign one of equal earnings.
        SetHorseClassEarnings(h, 1000 + 4000 * (h % 10 % 5));
    }
    const uint16_t none = static_cast<uint16_t>(kRacehorseNone);
    struct Case {
        std::vector<uint32_t> home;
        uint32_t n;
        uint16_t horses[4];
        uint32_t headline;
    } cases[] = {
        {{}, 0, {2902, 2901, 2900, none}, 28040},
        {{5}, 1, {5, 2902, 2901, none}, 28039},
        {{5, 6}, 2, {6, 5, 2902, 2901}, 28039},
        // Three home runners: the article is about the foreign field, as with none.
        {{5, 6, 7}, 3, {2902, 2901, 2900, none}, 28040},
    };
    for (uint32_t h : {2900u, 2901u, 2902u}) ASSERT_NE(SetHorseNextRace(h, code, 1), kRaceCodeNone);
    for (const Case& c : cases) {
        // Bookings from earlier cases stay in force, so the cases must be listed with a growing
        // set of home runners. Only the magazine record is cleared between them.
        for (uint32_t h : c.home) ASSERT_NE(SetHorseNextRace(h, code, 1), kRaceCodeNone);
        std::memset(data_.get(), 0, sizeof(MagazineData));
        ASSERT_EQ(RunWeekListRule(*data_, 37), 1);
        const OverseasEntrantsRecord& r = Records().overseasRace;
        // The count is the true number of home runners, 3 in the last case, even though none of
        // them is then among the horses listed.
        EXPECT_EQ(r.subjectCount, c.n);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.horses[k], c.horses[k]) << c.n << "/" << k;
        EXPECT_EQ(Headline(), Text(c.headline)) << c.n;
    }
}

TEST_F(WeekFeatureWorld, BroodmareSaleKeysOldMaresLast) {
    const uint32_t ages[3] = {22, 10, 15};
    const uint32_t prices[3] = {5000, 1000, 900};
    for (uint32_t i = 0; i < 10; ++i) {
        MakeBroodmare(20 + i, 0);
        SetBroodmareAge(20 + i, i < 3 ? ages[i] : 18);
        SetMareSaleEntry(i, 20 + i);
        SetMareSalePrice(i, i < 3 ? prices[i] : 100);
    }
    AtWeek(38);
    ASSERT_EQ(RunWeekListRule(*data_, 38), 1);
    const BroodmareSaleRecord& r = Records().broodmareSale;
    // 9000, 3600, then the mares of eighteen (100 each) in list order; past nineteen the key is 0.
    EXPECT_EQ(r.mares[0], 21);
    EXPECT_EQ(r.prices[0], 1000u);
    EXPECT_EQ(r.mares[1], 22);
    EXPECT_EQ(r.mares[2], 23);
    EXPECT_EQ(r.mares[9], 20);
    EXPECT_EQ(r.prices[9], 5000u);
}

// Week 30's headline is the colts' table's: it says so, and writes the top price in 億 and 万.
TEST_F(WeekFeatureWorld, ColtSalePricesHeadlineNamesTheColtsAndWritesTheFigureInOku) {
    MakeRanch(0, 0);
    for (uint32_t y : {10u, 11u}) {
        MakeYoungHorse(y, 0, 0, 0, 60);
        SetYoungHorseAcquisition(y, 3);
        SetYoungHorsePrice(y, y == 10 ? 14500 : 9000);
    }
    AtWeek(30);
    ASSERT_EQ(RunWeekListRule(*data_, 30), 1);
    ASSERT_EQ(Records().saleFoals[2].foals[0], 10);
    // Prices are held in units of 万, and 10000 of them make one 億: 14500 is written as 1億4500万.
    EXPECT_EQ(Headline(), std::string("幼駒セール牡馬最高値は") + GetYoungHorseDisplayName(10) + "の1億4500万円");
}

TEST_F(WeekFeatureWorld, MilestonePutsThePlayerFirstAndScrollsHeadlineEight) {
    MakeOwner(5);
    MakeOwner(kOwnerPlayer);
    SetOwnerWins(5, 800);
    // The flag, not the win total, makes an owner eligible. Both owners have it here, so the
    // player's place at the front is due to precedence: 300 wins go ahead of 800.
    SetOwnerWinMilestone(5, 1);
    SetOwnerWins(kOwnerPlayer, 300);
    SetOwnerWinMilestone(kOwnerPlayer, 1);
    AtWeek(2);
    // The height of the entrant article is an input to the list feature, because the milestone
    // article's scroll position depends on what stands above it. Here it is set by hand in place
    // of running the entrant feature.
    window_->featureHeight = 368;
    BuildWeekListFeature(*data_);
    ASSERT_EQ(window_->featureTop, 392);
    EXPECT_EQ(window_->featureShown, 1);
    EXPECT_EQ(data_->weekFeature.milestoneOwner, kOwnerPlayer);
    EXPECT_EQ(data_->weekFeature.milestoneLayout, 2u);
    ASSERT_EQ(data_->headlineValid[8], 1);
    EXPECT_EQ(data_->headlineLink[8], 2);
    EXPECT_EQ(data_->headlineScroll[8], 540);
    EXPECT_EQ(g_MessageScript.GetRegister(0), 300);
    // Nobody with the flag: no article, no headline.
    SetOwnerWinMilestone(5, 0);
    SetOwnerWinMilestone(kOwnerPlayer, 0);
    std::memset(data_.get(), 0, sizeof(MagazineData));
    // The record was just cleared, so the owner and jockey values checked below, which are the
    // counts and not 0, must have been written by this call.
    BuildWeekListFeature(*data_);
    EXPECT_EQ(window_->featureShown, 0);
    EXPECT_EQ(data_->headlineValid[8], 0);
    EXPECT_EQ(data_->weekFeature.milestoneOwner, kOwnerCount);
    EXPECT_EQ(data_->weekFeature.milestoneJockey, kJockeyCount);
}

// ---- The list feature as a whole ---------------------------------------------------------------------

TEST_F(WeekFeatureWorld, HeadlineSevenScrollsToTheEntrantArticle) {
    struct Case {
        uint32_t week;
        int32_t entrantHeight, top, scroll;
    } cases[] = {{2, 368, 392, 300}, {6, 224, 224, 0}, {2, 0, 392, 0}};
    for (const Case& c : cases) {
        AtWeek(c.week);
        std::memset(data_.get(), 0, sizeof(MagazineData));
        window_->featureHeight = c.entrantHeight;
        BuildWeekListFeature(*data_);
        EXPECT_EQ(window_->featureTop, c.top) << c.week;
        EXPECT_EQ(data_->headlineScroll[7], c.scroll) << c.week;
        EXPECT_EQ(window_->featureShown, 0);
    }
    // Week 0 chooses nothing.
    AtWeek(0);
    std::memset(data_.get(), 0, sizeof(MagazineData));
    BuildWeekListFeature(*data_);
    EXPECT_EQ(data_->headlineValid[6], 0);
    // Jockey 0 here is the cleared memory showing through. Had the week 1 rule run and found
    // nobody, the place would hold kJockeyCount.
    EXPECT_EQ(Records().rookieJockeys.jockeys[0], 0);
}

// ---- The young horses to watch -----------------------------------------------------------------------

// A young racehorse of the prospect score's parts: speed 60, trait parts 1, 2, 1, 3, 0, sire 7.
class EntrantWorld : public WeekFeatureWorld {
protected:
    void SetUp() override {
        WeekFeatureWorld::SetUp();
        MakeStallion(7, 0);
        SetStallionStudFee(7, 300);
    }
    // The traits, sire and popularity are fixed, so among horses made here the speed decides the
    // order by score. Tests that need another sire or a dam set it after this call, which would
    // otherwise overwrite the sire.
    uint32_t Youngster(uint32_t id, uint32_t age = 2, uint32_t speed = 60) {
        Racer(id, age);
        SetHorseSpeed(id, speed);
        const uint32_t a = GetHorseAbilityId(id);
        SetAbilityFlexibility1(a, 1);
        SetAbilityFlexibility2(a, 2);
        SetAbilityGuts1(a, 1);
        SetAbilityTemper2(a, 3);
        SetAbilityGuts2(a, 0);
        SetHorseSire(id, 7);
        SetHorsePopularity(id, 0);
        return id;
    }
    EntrantRecord& Entrant() { return data_->weekFeature.entrant; }
};

TEST_F(EntrantWorld, ProspectScoreAndMeetingWindows) {
    Youngster(4600);
    EXPECT_EQ(GetProspectScore(4600), 115u);
    Youngster(20);
    SetHorsePopularity(20, 40);
    MakeBroodmare(9, 0);
    SetBroodmareValueCode(9, 10);
    SetHorseDam(20, 9);
    // Horse 20 has the same speed, traits and sire as 4600; popularity 40 and a dam of value code
    // 10 are what the test adds, and the expected score is 160 instead of 115.
    EXPECT_EQ(GetProspectScore(20), 160u);
    // Racecourse 0's third meeting starts in week 16 and lasts four weeks.
    for (uint32_t week = 15; week <= 20; ++week) races_.SetWeekCourse(0, week, 0);
    races_.SetWeekCourse(0, 21, 4);
    races_.Install();
    // Meetings are numbered from 0, so 2 is the third. Racecourse 0 also races in weeks 15 and 20,
    // but these lie just outside the window of 16 to 19. The last three cases miss by racecourse,
    // by meeting number and by a racecourse that is not racing.
    struct Case {
        uint32_t week, course, meeting;
        bool in;
    } cases[] = {{15, 0, 2, false}, {16, 0, 2, true}, {19, 0, 2, true}, {20, 0, 2, false},
                 {21, 4, 2, true},  {21, 0, 2, false}, {16, 0, 5, false}, {16, 68, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsRaceInMeetingWindow(Code(c.week), c.course, c.meeting), c.in) << c.week << "/" << c.course;
}

TEST_F(EntrantWorld, MeetingNewcomersTopUpFromTheLightRange) {
    // Week 23: racecourse 7's first meeting (weeks 23-26), two-year-olds, no second pair.
    for (uint32_t week = 23; week <= 26; ++week) races_.SetWeekCourse(0, week, 7);
    races_.SetWeekCourse(0, 27, 6);
    races_.Install();
    AtWeek(23);
    const uint16_t in = Code(24), out = Code(27);
    struct Horse {
        uint32_t id, age, speed;
        uint16_t race;
    } horses[] = {{10, 2, 70, in}, {11, 2, 80, in}, {12, 3, 99, in}, {13, 2, 99, out},
                  {4600, 2, 50, in}, {4601, 2, 65, in}, {4602, 3, 99, in}};
    for (const Horse& h : horses) {
        Youngster(h.id, h.age, h.speed);
        ASSERT_NE(SetHorseNextRace(h.id, h.race, 1), kRaceCodeNone) << h.id;
    }
    // The second argument is one more than the calendar week: 24 stands for week 23 here, and 5
    // for week 4 below.
    ASSERT_EQ(BuildWeekEntrantFeature(*data_, 24), 1);
    // Horses 12 and 4602 are too old and 13 runs in week 27, after the meeting, although all three
    // are the fastest. That leaves 11 and 10, and the better of the two light horses takes the
    // last place.
    const uint16_t want[3] = {11, 10, 4601};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Entrant().entrants[i], want[i]) << i;
    EXPECT_EQ(Entrant().entrantScores[0], GetProspectScore(11));
    EXPECT_EQ(Entrant().entrantTitleMsg, 23093u);
    EXPECT_EQ(Entrant().entrantTextMsgB, 23095u);
    EXPECT_EQ(window_->featureHeight, 368);
    EXPECT_EQ(data_->headlineValid[7], 1);
    // Week 4 looks at three-year-olds: the third-year horse 12 of racecourse 4's first meeting.
    races_.SetWeekCourse(0, 4, 4);
    races_.Install();
    for (uint32_t h : {10u, 12u, 4602u}) ASSERT_NE(SetHorseNextRace(h, Code(4), 1), kRaceCodeNone);
    // The date is still week 23, so it is the argument that selects the rule and the age. Horse
    // 10, now booked in the same race, is left out as a two-year-old.
    ASSERT_EQ(BuildWeekEntrantFeature(*data_, 5), 1);
    EXPECT_EQ(Entrant().entrants[0], 12);
    EXPECT_EQ(Entrant().entrants[1], 4602);
    EXPECT_EQ(Entrant().entrants[2], kRacehorseNone);
}

TEST_F(EntrantWorld, CropRanksTakeEveryThirdPlace) {
    for (uint32_t h = 0; h < 5; ++h) Youngster(30 + h, 2, 50 + 10 * h);
    ASSERT_EQ(BuildWeekEntrantFeature(*data_, 11), 1);
    // By score the crop runs 34, 33, 32, 31, 30. This call starts at the third place and steps by
    // three, so it finds 32 and then runs past the end of five horses.
    EXPECT_EQ(Entrant().entrants[0], 32);
    EXPECT_EQ(Entrant().entrantScores[0], GetProspectScore(32));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(Entrant().entrants[i], kRacehorseNone) << i;
        EXPECT_EQ(Entrant().entrantScores[i], 0u) << i;
    }
    ASSERT_EQ(BuildWeekEntrantFeature(*data_, 9), 1);
    // This call starts at the first place: 34, then 31 three places down.
    EXPECT_EQ(Entrant().entrants[0], 34);
    EXPECT_EQ(Entrant().entrants[1], 31);
}

TEST_F(EntrantWorld, SirePickTurnsWithTheDateAndNeedsAListedSire) {
    // Weeks 16-19 without a listed sire set nothing.
    AtWeek(16);
    for (uint32_t h = 0; h < 3; ++h) Youngster(40 + h);
    window_->featureHeight = 0;
    // The youngsters' sire stands at ranch 0, so it is not listed. The rule answers 0 and leaves
    // the window's height as it was.
    EXPECT_EQ(BuildWeekEntrantFeature(*data_, 17), 0);
    EXPECT_EQ(Entrant().entrantSire, kStallionNone);
    EXPECT_EQ(window_->featureHeight, 0);
    // Three stallions at the player's ranch, each with three two-year-olds and long at stud.
    const uint32_t playerRanch = 41;   // the player's ranch
    for (uint32_t s = 0; s < 3; ++s) {
        const uint32_t sire = 20 + s;
        MakeStallion(sire, playerRanch);
        // The ranch number above is written by hand. This check stops the test if it does not
        // match what the code takes as the player's ranch.
        ASSERT_TRUE(IsStallionAtPlayerRanch(sire));
        SetStallionStudYears(sire, 6);
        for (uint32_t h = 0; h < 3; ++h) SetHorseSire(Youngster(50 + 3 * s + h), sire);
    }
    SetToday(5, 2, 1);
    ASSERT_EQ(BuildWeekEntrantFeature(*data_, 17), 1);
    EXPECT_EQ(Entrant().entrantSire, 22);   // (2 + 6 x 5 + 12 x 1) mod 3
    EXPECT_EQ(Entrant().sireYoungCount, 3u);
    EXPECT_EQ(window_->featureHeight, 368);
    // One week later the sum is 45 instead of 44, and 45 mod 3 = 0 brings the turn back to the
    // first stallion.
    SetToday(5, 3, 1);
    ASSERT_EQ(BuildWeekEntrantFeature(*data_, 17), 1);
    EXPECT_EQ(Entrant().entrantSire, 20);
}

TEST_F(WeekFeatureWorld, ASpentWorkHeapLeavesTheEmptyRecordAndNoHeadline) {
    Racer(20, 4);
    Racer(21, 3, 6, 1000, 1);
    std::vector<void*> taken;
    // Blocks are taken from 1 MB downwards, each size until it fails and then half of it, so that
    // in the end not even a 16-byte request succeeds.
    for (uint32_t bytes = 1u << 20; bytes >= 16; bytes /= 2)
        while (void* p = g_WorkHeap.Alloc(bytes)) taken.push_back(p);
    // The checks from here to the release are non-fatal on purpose of order: a fatal one would
    // leave the test early and the global heap would stay full for the tests that follow.
    for (uint32_t week : {28u, 35u, 39u, 40u, 51u, 1u, 5u, 9u, 13u, 17u}) {
        AtWeek(week);
        std::memset(data_.get(), 0, sizeof(MagazineData));
        EXPECT_EQ(RunWeekListRule(*data_, week), 0) << week;
        EXPECT_EQ(data_->headlineValid[6], 0) << week;
    }
    // The record is cleared for each week, so this reference shows what the last one, week 17,
    // left: an empty sire and the layout, which is set even when the rule fails.
    const FeatureRecord& r = Records();
    EXPECT_EQ(r.firstSeasonSires.sires[0], kStallionNone);
    EXPECT_EQ(r.firstSeasonSires.layout, 5u);
    AtWeek(5);
    std::memset(data_.get(), 0, sizeof(MagazineData));
    RunWeekListRule(*data_, 5);
    EXPECT_EQ(r.coltPoll.horses[0], kRacehorseNone);
    EXPECT_EQ(r.coltPoll.horses[9], kRacehorseNone);
    EXPECT_EQ(r.coltPoll.layout, 7u);
    // The work heap is shared by the whole program and outlives this test, so each block taken is
    // given back.
    for (void* p : taken) g_WorkHeap.Free(p);
}

}  // namespace
