// The fan votes of the grand prix and the March and November invitations on the crafted world,
// with the game running by itself so that no talk waits for the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/season_services.h"
#include "framework/numbers.h"
#include "season/fan_vote.h"
#include "season/invitations.h"
#include "tests/season/talk_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using namespace plan_test;

// An open race raised to grade 10. Race surfaces count 0 for turf and 1 for dirt, whereas the
// horses made by Racer below carry 2 for dirt, so the two codes must not be swapped.
Race GradeOne(uint32_t surface = 0) {
    Race r = Open();
    r.grade = 10;
    r.surface = surface;
    return r;
}

class FanVote : public PlanWorld {
protected:
    // The base class builds the world first and the automatic weeks are set on top of it; TearDown
    // undoes the two in reverse order, so the setting does not leak into the next test.
    void SetUp() override {
        PlanWorld::SetUp();
        SetAutoAdvanceWeeks(5);
    }
    void TearDown() override {
        SetAutoAdvanceWeeks(0);
        PlanWorld::TearDown();
    }

    // A player's horse keeps its planned races in an extra slot, so one is allocated here. Without
    // it Planned and InsertPlannedRace would have no list to work on; an index of kExtraSlotCount
    // or more means that none was given.
    uint32_t PlayerRacer(uint32_t id, uint32_t age) {
        Racer(id, age);
        SetHorseOwner(id, kPlayerOwner);
        EXPECT_LT(AllocHorseExtraSlot(id), kExtraSlotCount);
        return id;
    }
    // An index below 10 means that the race stands in the horse's plan. Planned reads the list of
    // a player's horse, while BoundFor reads the next race, which any horse has.
    bool Planned(uint32_t horse, uint16_t code) { return FindPlannedRace(FindHorseExtraSlot(horse), code) < 10; }
    // The age part is taken off both codes before they are compared, so a booking made under an
    // age still matches the bare slot of the race.
    bool BoundFor(uint32_t horse, uint16_t code) { return Slot(GetHorseNextRace(horse)) == StripCodeAge(code); }
};

// Each handicap takes a fifth off the votes, and they multiply. Dirt turns 8000 into 6400, and
// being three in June turns that into 5120. A horse suited only to short distances also drops from
// 8000 to 6400.
TEST_F(FanVote, VoteCountScalings) {
    AddRace(828, kJuneGrandPrix, GradeOne());
    AddRace(900, kDecemberGrandPrix, GradeOne());
    struct Case {
        uint32_t age, surface, distanceCode;
        uint16_t race;
        uint32_t votes;
    } cases[] = {
        {4, 1, 5, kJuneGrandPrix, 8000},      // (4000 / 2 + 0) × 80 / 20
        {4, 2, 5, kJuneGrandPrix, 6400},      // dirt
        {3, 2, 5, kJuneGrandPrix, 5120},      // and three years old in June
        {3, 2, 5, kDecemberGrandPrix, 6400},  // but not in December
        {4, 1, 2, kDecemberGrandPrix, 6400},  // short of 1800 m
    };
    for (const Case& c : cases) {
        Racer(1, c.age, 6, 4000, 0, c.surface, c.distanceCode);
        SetHorsePopularity(1, 80);
        // CountFanVotes receives just the horse and takes the race from this global, so it has to
        // be set before the call.
        g_CurrentRaceSlot = c.race;
        EXPECT_EQ(CountFanVotes(1), c.votes) << "age " << c.age << " surface " << c.surface << " race " << c.race;
    }
}

// State and policy act together, so they are tested in pairs. In state 1 at condition 90, policies
// 2, 1 and 0 give 80, 60 and 40; in state 0 at condition 70, policy 0 leads with 80, ahead of 70
// for policy 2 and 50 for policy 1. Policy 3 gives 0 in both states, and the table also reaches
// the two ends, 0 and 100.
TEST_F(FanVote, AutomaticEntryChance) {
    struct Case {
        uint32_t condition, state, policy, chance;
    } cases[] = {
        {90, 1, 2, 80}, {90, 1, 0, 40}, {90, 1, 1, 60}, {90, 1, 3, 0},
        {70, 0, 2, 70}, {70, 0, 0, 80}, {70, 0, 1, 50}, {70, 0, 3, 0},
        {55, 2, 0, 95}, {105, 1, 2, 100}, {60, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FanVoteEntryChance(c.condition, c.state, c.policy), c.chance)
            << c.condition << "/" << c.state << "/" << c.policy;
    }
}

// Ranks are passed counting from zero, so 0 is the winner of the vote. kRacehorseNone in place of
// a rank selects the message for a player without a ranked horse.
TEST_F(FanVote, AnnouncementOfThePlayersBestRank) {
    EXPECT_EQ(FanVoteRankMessage(0), 14011u);
    EXPECT_EQ(FanVoteRankMessage(4), 14012u);
    EXPECT_EQ(FanVoteRankMessage(29), 14013u);
    EXPECT_EQ(FanVoteRankMessage(kRacehorseNone), 14014u);
}

// Horse 1 is of class 3 and shows which rule applied: with 49 open-class horses it is listed, with
// 50 it is left out.
TEST_F(FanVote, FewOpenClassHorsesLetEveryClassCompete) {
    AddRace(900, kDecemberGrandPrix, GradeOne());
    Racer(1, 4, 3);
    for (uint32_t open : {49u, 50u}) {
        for (uint32_t i = 0; i < open; ++i) Racer(100 + i, 4);
        // On the first pass this empties id 149, leaving exactly 49 open-class horses; on the
        // second pass the loop has nothing to clear.
        for (uint32_t i = open; i < 50; ++i) ClearRacehorse(100 + i);
        FanVoteRanking r;
        RankFanVote(kDecemberGrandPrix, 0, r);
        const bool listed = std::find(r.ids.begin(), r.ids.end(), 1) != r.ids.end();
        EXPECT_EQ(listed, open < 50) << open << " open-class horses";
        // The id list closes with kRacehorseNone, so code that walks it must stop there and not
        // take the last entry for a horse.
        EXPECT_EQ(r.ids.back(), kRacehorseNone);
    }
}

TEST_F(FanVote, MostVotesRankFirst) {
    AddRace(900, kDecemberGrandPrix, GradeOne());
    for (uint32_t i = 0; i < 60; ++i) {
        Racer(100 + i, 4);
        // 37 and 60 share no factor, so the remainders 0 to 59 each occur once and the
        // popularities are 10 to 69 without a tie. Horse 101 gets 47 and horse 102 gets 24.
        SetHorsePopularity(100 + i, 10 + (i * 37) % 60);   // popularity in no particular order
    }
    FanVoteRanking r;
    RankFanVote(kDecemberGrandPrix, 0, r);
    ASSERT_EQ(r.votes.size(), 60u);
    // A list of equal votes would also count as sorted, so this first makes sure that the votes
    // differ at all.
    EXPECT_LT(r.votes.back(), r.votes.front());
    EXPECT_TRUE(std::is_sorted(r.votes.begin(), r.votes.end(), std::greater<uint32_t>()));
}

TEST_F(FanVote, ElectionKeepsAtMostFourOfThePlayersHorses) {
    const uint16_t gp = AddRace(900, kDecemberGrandPrix, GradeOne());   // a field of 12
    const uint16_t earlier = AddRace(901, Code(46, 0, 9, 1), GradeOne());
    SetToday(11, 3);
    // Too few open-class horses: every horse ranks by id with no votes.
    Racer(1, 4);                          // elected
    Racer(2, 4);                          // at pasture: declines
    SetHorsePlace(2, 1);
    for (uint32_t id = 3; id <= 8; ++id) {
        PlayerRacer(id, 4);
        // The grand prix is in the plan before the vote, so that its disappearance from the plans
        // of horses 7 and 8 can be observed.
        InsertPlannedRace(FindHorseExtraSlot(id), gp);
    }
    Racer(9, 4);                          // bound for an earlier grade one: keeps it
    SetHorseNextRace(9, earlier, 0);
    Racer(10, 4);                         // beyond the places
    SetHorseNextRace(10, gp, 0);
    SetHorseNextRace(2, gp, 0);
    // Horse 10 must be bound for the race beforehand; otherwise the later check that it is not
    // would prove nothing.
    ASSERT_TRUE(BoundFor(10, gp));

    // Going down the ids, horse 1 takes a place, 2 declines, 3 to 6 fill the player's four, 7 and
    // 8 are passed over, and 9 takes the sixth place. Horses that are passed over use up no place,
    // which is why 9 still gets in and 10 does not.
    RunFanVote(gp, 6);   // six places

    for (uint32_t id : {1u, 3u, 4u, 5u, 6u, 9u}) EXPECT_TRUE(HasRaceRight3(id)) << id;
    for (uint32_t id : {2u, 7u, 8u, 10u}) EXPECT_FALSE(HasRaceRight3(id)) << id;
    EXPECT_TRUE(BoundFor(1, gp));
    // Holding the right and being bound for the race are separate things: horse 9 is elected but
    // its earlier booking is left alone.
    EXPECT_TRUE(BoundFor(9, earlier));
    for (uint32_t id : {2u, 10u}) EXPECT_FALSE(BoundFor(id, gp)) << id;
    for (uint32_t id = 3; id <= 8; ++id) EXPECT_EQ(Planned(id, gp), id <= 6) << id;
}

TEST_F(FanVote, ForeignRunnersAlreadyPlannedHoldTheirRight) {
    const uint16_t gp = AddRace(900, kDecemberGrandPrix, GradeOne());
    SetToday(11, 3);
    // These ten are booked before the vote, and RunFanVoteDecember must give them the right first
    // and offer the home horses what remains.
    for (uint32_t id = 2900; id < 2910; ++id) {
        Racer(id, 4);
        SetHorseNextRace(id, gp, 0);
    }
    Racer(1, 4);
    Racer(2, 4);
    Racer(3, 4);
    RunFanVoteDecember();
    for (uint32_t id = 2900; id < 2910; ++id) EXPECT_TRUE(HasRaceRight3(id)) << id;
    // Twelve places less ten foreign runners leave two.
    EXPECT_TRUE(HasRaceRight3(1));
    EXPECT_TRUE(HasRaceRight3(2));
    EXPECT_FALSE(HasRaceRight3(3));
    EXPECT_FALSE(BoundFor(3, gp));
}

TEST_F(FanVote, RankingWithoutVoteFillsEmptyPlaces) {
    AddRace(900, kDecemberGrandPrix, GradeOne());
    Racer(1, 4);
    Racer(2, 5);
    FanVoteTop top;
    // Filling the ids with 7 beforehand makes a place that the ranking leaves untouched show up as
    // horse 7 instead of kRacehorseNone.
    std::fill(std::begin(top.top10Ids), std::end(top.top10Ids), 7);
    RankFanVoteCandidates(kDecemberGrandPrix, top, false);
    EXPECT_EQ(top.top10Ids[0], 1);
    EXPECT_EQ(top.top10Ids[1], 2);
    for (uint32_t i = 2; i < 10; ++i) {
        EXPECT_EQ(top.top10Ids[i], kRacehorseNone) << i;
        EXPECT_EQ(top.top10Votes[i], 0u) << i;
    }
    EXPECT_EQ(top.top3Ids[2], kRacehorseNone);
    // The final form lists only the horses that hold the right.
    AddRaceRight3(2);
    RankFanVoteCandidates(kDecemberGrandPrix, top, true);
    EXPECT_EQ(top.top3Ids[0], 2);
    // Ranks in the result count from 1 and are given after filtering: horse 1 lacks the right and
    // drops out, so horse 2 moves up from second to first.
    EXPECT_EQ(top.top3Ranks[0], 1u);
    EXPECT_EQ(top.top3Ids[1], kRacehorseNone);
}

class FanVoteTalk : public TalkWorld {
protected:
    // The script is declared before the object that refers to it, because members are built in
    // this order and destroyed in reverse; the script thus outlives its use.
    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST_F(FanVoteTalk, PlayerAnswersTheTrainer) {
    const uint16_t gp = AddRace(900, kDecemberGrandPrix, GradeOne());
    SetToday(11, 3);
    Racer(1, 5);
    SetHorseOwner(1, kPlayerOwner);
    const uint32_t slot = AllocHorseExtraSlot(1);
    ASSERT_LT(slot, kExtraSlotCount);
    g_CurrentRaceSlot = gp;
    // The horse's window opens on the trainer's talk.
    const std::string trainer = "open trainer " + std::to_string(GetHorseTrainer(1)) + "\n";
    // Three answers serve the first three offers, each of which opens the horse's window once. The
    // fourth offer returns before any window opens.
    script_.infos.assign(3, test_support::InfoAnswer{.runAction = true});

    // No race planned: the question, yes, the trainer's reply; the grand prix joins the plan.
    script_.answers = {true};
    EXPECT_TRUE(OfferFanVoteEntry(1, gp, kFanVoteUndecided, 0));
    EXPECT_LT(FindPlannedRace(slot, gp), 10u);
    // The number after the window's arrow tells the outcome apart: 3 when the horse is entered, 4
    // when it is not.
    EXPECT_EQ(script_.Transcript(), trainer + "ask 14032 → yes\nsay 14031\nclose\ninfo racehorse 1 → 3\n");

    // Already planned: the question, no, the reply.
    script_.Forget();
    script_.answers = {false};
    EXPECT_FALSE(OfferFanVoteEntry(1, gp, kFanVoteUndecided, 1));
    EXPECT_EQ(script_.Transcript(), trainer + "ask 14020 → no\nsay 14033\nclose\ninfo racehorse 1 → 4\n");

    // At pasture the trainer only tells why; with four elected nobody is asked.
    script_.Forget();
    SetHorsePlace(1, 1);
    EXPECT_FALSE(OfferFanVoteEntry(1, gp, kFanVoteUndecided, 0));
    EXPECT_FALSE(OfferFanVoteEntry(1, gp, kFanVoteUndecided, kFanVotePlayerMax));
    // Both offers are covered by this one transcript. It holds a single trainer's talk, which
    // shows that the offer with kFanVotePlayerMax horses elected added nothing.
    EXPECT_EQ(script_.Transcript(), trainer + "say 14016\nclose\ninfo racehorse 1 → 4\n");
}

// ---- March ---------------------------------------------------------------------------------------------

TEST_F(FanVote, MarchScoreWalksBackToLastSeasonsWeekEight) {
    Race dirt = GradeOne(1);
    dirt.grade = 9;
    SetToday(1, 3);   // week 7 of the fifth season
    const uint16_t now = AddRace(1590, Aged(Code(5, 0, 9), 5), dirt);
    const uint16_t before = Aged(Code(40, 0, 9), 4);
    AddRace(2010, before, dirt);
    const uint16_t second = AddRace(395, Aged(Code(20, 0, 9), 4), GradeOne());
    const uint16_t early = Aged(Code(7, 0, 9), 4);   // the 1590 race of last season, week 7
    // Race 1590 already has its slot of this season, so its running of last season is scheduled
    // separately under the code with age 4.
    races_.Schedule(early, 1590);
    races_.Install();
    Racer(1, 5);
    SetHorseLastRace(1, now);
    const struct {
        uint16_t code;
        uint32_t place;
        uint16_t previous;
    } career[] = {{now, 0, before}, {before, 0, second}, {second, 1, early}, {early, 0, kNone}};
    for (const auto& c : career) {
        // The third argument counts the seasons back. For a horse now five, a code with age 5
        // gives 0, this season, and one with age 4 gives 1, last season.
        SetResultRunner(c.code, c.place, 5 - GetCodeAge(c.code), 1);
        SetResultPrevRace(c.code, c.place, 5 - GetCodeAge(c.code), c.previous);
    }
    // The three terms belong to the three races from week 8 of last season onwards, 25 + 35 + 20 =
    // 80. The win in week 7 adds nothing, although it is in the chain.
    EXPECT_EQ(ScoreMarchInvitation(1), 80u);   // 20 + 5, 30 + 5, 20
}

// Setting 0 refuses and setting 2 accepts whatever the rest says; setting 1 leaves it to the other
// values. There, at speed 60, judgement 12 is accepted while 13 and 0 are not, and policy 0
// refuses.
TEST_F(FanVote, MarchStandingAnswer) {
    struct Case {
        uint32_t setting, policy, speed, judgement;
        bool accepts;
    } cases[] = {
        {1, 1, 60, 12, true}, {1, 1, 60, 13, false}, {1, 1, 60, 0, false},
        {1, 0, 60, 12, false}, {0, 1, 60, 12, false}, {2, 0, 10, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AcceptsMarchInvitation(c.setting, c.policy, c.speed, c.judgement), c.accepts)
            << c.setting << "/" << c.policy << "/" << c.speed << "/" << c.judgement;
    }
}

TEST_F(FanVote, DeclinedMarchInvitationGoesToTheBestComputerHorse) {
    Race away = GradeOne(1);
    away.venue = 1;
    const uint16_t march = AddRace(300, kMarchInvitationRace, away);
    SetToday(2, 0);   // week 8
    for (uint32_t owner13 : {1u, 0u}) {
        PlayerRacer(1, 5);
        Racer(2, 5);
        Racer(3, 5);
        for (uint32_t id : {1u, 2u, 3u}) SetHorseGradeWinLevel1(id, 1);
        // Horse 3 is already booked for the race without an invitation, so the last check shows
        // that the booking is withdrawn in both passes.
        SetHorseNextRace(3, march, 0);
        SetOwnerSetting13(kPlayerOwner, 0);   // the player's standing answer: no
        SetOwnerSetting13(0, owner13);

        InviteTopDirtHorse();

        EXPECT_FALSE(Planned(1, march));
        EXPECT_EQ(BoundFor(2, march), owner13 != 0) << owner13;
        EXPECT_FALSE(BoundFor(3, march)) << owner13;
        // The next pass allocates an extra slot for horse 1 again, so the slots of this pass are
        // released.
        ClearAllHorseExtraSlots();
    }
}

// ---- November ------------------------------------------------------------------------------------------

TEST_F(FanVote, NovemberFieldsOfTheFirstSeasonComeFromTheFillLists) {
    AddRace(920, kNovemberTurfRace, GradeOne());
    AddRace(921, kNovemberDirtRace, GradeOne(1));
    SetToday(11, 1, 0);   // week 45 of the first season
    for (uint32_t id = 3700; id < 3710; ++id) Racer(id, 4, 6, 1000, 0, 0);   // group B turf
    for (uint32_t id = 2900; id < 2905; ++id) Racer(id, 4, 6, 1000, 0, 0);   // group A turf
    for (uint32_t id = 2905; id < 2915; ++id) Racer(id, 4, 6, 1000, 0, 2);   // group A dirt
    Racer(2915, 4, 3, 1000, 0, 2);                                           // not open class
    // The drawing is random, so the counts are checked under several seeds. The rights are not
    // cleared in between, so the counts must also hold when InviteNovemberRaces runs again over
    // earlier invitations.
    for (uint32_t seed : {1u, 2u, 3u}) {
        SetRandomSeed(seed);
        InviteNovemberRaces();
        const std::vector<uint16_t> turf = ListInvitedHorses(3);
        const std::vector<uint16_t> dirt = ListInvitedHorses(4);
        ASSERT_EQ(turf.size(), 7u) << seed;
        // Four of the seven turf places go to group B, ids from 3700, which leaves three for group
        // A.
        EXPECT_EQ(std::count_if(turf.begin(), turf.end(), [](uint16_t h) { return h >= 3700; }), 4) << seed;
        for (uint16_t h : turf) EXPECT_TRUE(BoundFor(h, kNovemberTurfRace)) << h;
        EXPECT_GE(dirt.size(), 4u) << seed;
        EXPECT_LE(dirt.size(), 5u) << seed;
        for (uint16_t h : dirt) {
            // The range also shuts out horse 2915, which likes dirt but is not of the open class.
            EXPECT_TRUE(h >= 2905 && h < 2915) << h;
            EXPECT_TRUE(BoundFor(h, kNovemberDirtRace)) << h;
        }
    }
}

TEST_F(FanVote, TheFastestForeignHorsesAreInvited) {
    AddRace(920, kNovemberTurfRace, GradeOne());
    SetToday(11, 1, 2);
    for (uint32_t id = 9350; id < 9380; ++id) {
        Racer(id, 4);
        // Multiplication and remainder are done before the addition. As 7 and 30 share no factor,
        // the 30 horses get 30 different speeds: id 9351 has 47 and id 9355 has 45. Speeds of 60
        // and more belong to exactly ten of them.
        SetHorseSpeed(id, 40 + (id - 9350) * 7 % 30);   // 40-69 once each, in no order of ids
    }
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SetRandomSeed(seed);
        // Invitations of the previous seed would otherwise remain in the list and be judged as if
        // this seed had drawn them.
        ClearRaceRights3();
        InviteSpeedHorses();
        for (uint16_t h : ListInvitedHorses(3)) EXPECT_GE(GetHorseSpeed(h), 60u) << "seed " << seed << " horse " << h;
    }
}

TEST_F(FanVote, DirtCircuitFillSkipsHorsesAlreadyInvited) {
    AddRace(921, kNovemberDirtRace, GradeOne(1));
    const uint16_t trial = AddRace(922, 0xB018, GradeOne(1));
    SetToday(11, 1, 2);
    for (uint32_t id = 2905; id < 2910; ++id) Racer(id, 4, 6, 1000, 0, 2);
    SetResultRunner(trial, 0, 0, 2905);
    // Places count from zero, so this is the sixth and last runner of a field of six. Both it and
    // the winner must be invited under every seed.
    SetResultRunner(trial, 5, 0, 2906);
    SetResultFieldSize(trial, 0, 6);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SetRandomSeed(seed);
        ClearRaceRights4();
        InviteDirtCircuitHorses();
        const std::vector<uint16_t> dirt = ListInvitedHorses(4);
        // Just five dirt horses exist and two are invited through the trial, so the fill can
        // easily draw one of those again. A set drops duplicates; equal sizes therefore mean that
        // no horse was listed twice.
        EXPECT_EQ(std::set<uint16_t>(dirt.begin(), dirt.end()).size(), dirt.size()) << seed;
        EXPECT_TRUE(HasRaceRight4(2905)) << seed;
        EXPECT_TRUE(HasRaceRight4(2906)) << seed;
        EXPECT_GE(dirt.size(), 4u) << seed;
    }
}

}  // namespace
