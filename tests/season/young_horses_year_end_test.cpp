// The young horses' year end: the trainers' room and limits, the yearlings kept and sold, the
// share-out over the trainers, the new racehorses' weights and traits, ageing and renewal, and the
// player's yearlings kept, named (a name given at its window kept) and entrusted under automatic
// advance on the sample world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "season/racehorse_ageing.h"
#include "season/racehorse_retirements.h"
#include "season/stable_reservations.h"
#include "season/young_horse_promotion.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/sample_world.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_support.h"

namespace {

using namespace plan_test;

// These rules are checked as plain functions of their arguments, so no world is built; the tests
// on the fixture further down then meet the same rules through the tables.
TEST(YoungHorseRules, RoomLimitsAndPrices) {
    EXPECT_EQ(TrainerCapacityForPlayer(60, 9, 4500, 3), 7u);
    EXPECT_EQ(TrainerCapacityForPlayer(1, 9, 4500, 0), 0u);
    EXPECT_EQ(TrainerCapacityForPlayer(60, 0, 0, 5), 0u) << "floored at 0";
    EXPECT_EQ(AutoEntrustLimit(23, 55, 2500), 9u);
    EXPECT_EQ(AutoEntrustLimit(255, 100, 50000), 30u);

    const uint32_t s = PartnerClubYearlingScore(50, 20, 60, 30, 10, 40, 12000);
    EXPECT_EQ(s, 330u);
    // The price takes the score just computed along with the same first figure, 50, so a change in
    // the scoring shows up here too. With both at 0 the price is still 100, not 0.
    EXPECT_EQ(PartnerClubYearlingPrice(50, s), 2460u);
    EXPECT_EQ(PartnerClubYearlingPrice(0, 0), 100u);

    struct Keep {
        std::vector<int32_t> evaluations;
        int keepSix;
        uint32_t kept;
    };
    // Each row gives the evaluations, highest first, the keepSix argument and the expected count.
    // Eight evaluations of 90 still keep only 6, a lone 10 is kept although it is low, and the
    // weak list of eight reaches 6 with keepSix at 2.
    const Keep keeps[] = {{{40, 20, 10}, 0, 2},
                          {{80, 60, 50, 25, 20}, 0, 3},
                          {{90, 90, 90, 90, 90, 90, 90, 90}, 0, 6},
                          {{10, 5, 1, 0, 0, 0, 0, 0}, 2, 6},
                          {{10}, 0, 1}};
    for (const Keep& k : keeps) {
        EXPECT_EQ(CountAutoKeptYoungHorses(k.evaluations.data(), static_cast<uint32_t>(k.evaluations.size()), k.keepSix),
                  k.kept)
            << k.evaluations.size() << " yearlings";
    }
}

TEST(YoungHorseRules, WeightTraitAndTemplateBand) {
    const uint32_t base = ComputeBaseWeightCode(1, 5, 80, 60, 1, 1, 2, 0, 1, 0);
    EXPECT_EQ(base, 52u);
    // A weight code counts in steps of two from 370, so 52 stands for 52 * 2 + 370 = 474, and the
    // capped code 120 below would stand for 610.
    EXPECT_EQ(base * 2 + 370, 474u);
    EXPECT_EQ(ComputeBaseWeightCode(5, 10, 100, 0, 2, 3, 3, 1, 1, 1), 120u) << "capped";

    struct Trait {
        uint32_t code, health1, flexibility1, extra, flag3, flag4, trait;
    };
    // Some rows differ in one column to isolate its effect. The first two change only health1,
    // from 2 to 1, and the trait falls from 2 to 0; the fourth and fifth change only extra, from 0
    // to 1, and the trait falls from 1 to 0. In the last row code 50 gives no trait.
    const Trait traits[] = {{65, 2, 1, 0, 0, 0, 2}, {65, 1, 1, 0, 0, 0, 0}, {65, 0, 3, 0, 1, 1, 2},
                            {45, 2, 1, 0, 0, 0, 1}, {45, 2, 1, 1, 0, 0, 0}, {45, 1, 2, 1, 0, 0, 1},
                            {50, 2, 1, 1, 1, 1, 0}};
    for (const Trait& t : traits) {
        EXPECT_EQ(TraitCodeForWeight(t.code, t.health1, t.flexibility1, t.extra, t.flag3, t.flag4), t.trait)
            << "code " << t.code << " health " << t.health1 << " flexibility " << t.flexibility1;
    }

    // The three results agree with taking the greater of the two speeds, but no less than 65: 62
    // and 64 give 65, 70 and 64 give 70, 60 and 68 give 68.
    EXPECT_EQ(TemplateTakeOverSpeed(62, 64), 65u);
    EXPECT_EQ(TemplateTakeOverSpeed(70, 64), 70u);
    EXPECT_EQ(TemplateTakeOverSpeed(60, 68), 68u);
    // The band is checked on both sides of each edge. Around 70 the speeds 65 and 73 pass while 64
    // and 74 fail, so it runs from five below the second argument to three above it; around 60
    // that makes 55 to 63.
    for (uint32_t speed : {64u, 74u}) EXPECT_FALSE(IsTemplateSpeedAdmitted(speed, 70)) << speed;
    for (uint32_t speed : {65u, 73u}) EXPECT_TRUE(IsTemplateSpeedAdmitted(speed, 70)) << speed;
    for (uint32_t speed : {54u, 64u}) EXPECT_FALSE(IsTemplateSpeedAdmitted(speed, 60)) << speed;
    for (uint32_t speed : {55u, 63u}) EXPECT_TRUE(IsTemplateSpeedAdmitted(speed, 60)) << speed;
}

// Adds ranch 1, an empty reservation list and short builders to the plan world. Reservations are
// reached through free functions and belong to no test object, so SetUp clears them to keep one
// test's requests out of the next.
class YoungHorses : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        MakeRanch(1, 0);
        ClearStableReservations();
    }
    // A yearling at ranch 1 (home) of the owner.
    uint32_t Yearling(uint32_t id, uint32_t owner, uint32_t speed, uint32_t sex = 1) {
        // The third argument is the age. It is 1 here because promotion takes yearlings; a foal is
        // made with 0 and has to wait a year.
        MakeYoungHorse(id, 1, 1, sex, owner);
        // Speed is kept in an ability record with its own id, so it has to be looked up from the
        // young horse before it can be set.
        SetAbilitySpeed(GetYoungHorseAbilityId(id), speed);
        SetYoungHorseRanch(id, 1);
        return id;
    }
    void Trainer(uint32_t id, uint32_t location, uint32_t rank) {
        MakeTrainer(id, location);
        // Matches the default sex of Yearling(), so the fillies made without a sex argument suit
        // every trainer made here.
        SetTrainerSpeciality(id, 1);   // takes fillies
        SetTrainerJudgement(id, 10);
        SetTrainerRankHistory(id, 0, rank);
    }
    uint32_t CountRacehorses(uint32_t owner, uint32_t trainerA, uint32_t trainerB) {
        uint32_t n = 0;
        for (uint32_t h = 0; h < kRacehorseLightFirst; ++h) {
            // The age test counts only horses that have just come in: promotion makes them
            // two-year-olds, while the horses a test puts in a stable beforehand are older and
            // stay out of the count.
            if (IsRacehorseSlotFree(h) || GetHorseOwner(h) != owner || GetHorseAge(h) != 2) continue;
            n += GetHorseTrainer(h) == trainerA || GetHorseTrainer(h) == trainerB;
        }
        return n;
    }
};

TEST_F(YoungHorses, ReservationsHoldSixAndAnswerNoneOtherwise) {
    // Seven requests go in for six slots. They are filled in order of arrival, so 100 to 105 get
    // indexes 0 to 5 and 106 gets none.
    for (uint32_t y = 100; y < 107; ++y) AddStableReservation(y);
    EXPECT_EQ(FindStableReservation(105), 5);
    EXPECT_EQ(FindStableReservation(106), -1) << "a seventh request finds no slot";
    SetReservationTrainer(101, 7);
    SetReservationName(101, 15003);
    // Horse 106 holds no slot, so this name must be dropped without touching another horse's
    // entry; the checks below expect the none values for it.
    SetReservationName(106, 15004);
    EXPECT_EQ(GetReservationTrainer(101), 7u);
    EXPECT_EQ(GetReservationName(101), 15003u);
    EXPECT_EQ(GetReservationNameAt(1), 15003u);
    EXPECT_EQ(GetReservationTrainer(106), kReservationNoTrainer);
    EXPECT_EQ(GetReservationName(106), kReservationNoName);
    EXPECT_EQ(GetReservationNameAt(6), kReservationNoName);
    ClearStableReservations();
    EXPECT_EQ(FindStableReservation(101), -1);
    EXPECT_EQ(GetReservationNameAt(1), kReservationNoName);
}

TEST_F(YoungHorses, ThePartnerClubBuysAtItsPriceAndNobodyElseMeansNoSale) {
    MakeStallion(1, 1);
    SetStallionPopularity(1, 60);
    SetStallionFeeField(1, 10);
    MakeBroodmare(1, 1);
    SetBroodmarePopularity(1, 30);
    SetBroodmareValueCode(1, 40);
    // kOwnerCount lies one past the last owner id and marks a yearling that belongs to nobody,
    // which is also what it must still be after a sale without a buyer.
    Yearling(200, kOwnerCount, 60);
    SetYoungHorseSire(200, 1);
    SetYoungHorseDam(200, 1);
    SetYoungHorsePriceCode(200, 50);
    SetYoungHorseValueCode(200, 30);
    SetYoungHorsePopularity(200, 20);
    SetAutoAdvanceWeeks(5);
    const uint32_t funds = GetPlayerFunds();
    // The sale receives no length, so the list has to end with kYoungHorseNone.
    const uint16_t released[] = {200, kYoungHorseNone};

    // Without a partner club and with no owner in the world, nobody buys.
    SellReleasedYoungHorses(released);
    EXPECT_EQ(GetYoungHorseOwner(200), kOwnerCount);
    EXPECT_EQ(GetPlayerFunds(), funds);
    EXPECT_EQ(GetMonthIncome1(), 0u);

    MakeOwner(kPartnerOwner);
    SetOwnerReputation(kPartnerOwner, 12000);
    // The same list is offered again, which works only because the first call left the yearling as
    // it was.
    SellReleasedYoungHorses(released);
    EXPECT_EQ(GetYoungHorseOwner(200), kPartnerOwner);
    EXPECT_EQ(GetYoungHorseKeptRanch(200), kRanchPlayer);
    // The figures set above are those of the score case in the rules test, where the formula gave
    // 2460. The sale books 2400, and the record, the funds and the month's income must all agree
    // on that amount.
    EXPECT_EQ(GetYoungHorsePrice(200), 2400u);
    EXPECT_EQ(GetYoungHorseAcquisition(200), 2u);
    EXPECT_EQ(GetPlayerFunds(), funds + 2400);
    EXPECT_EQ(GetMonthIncome1(), 2400u);
}

// The 20 fast yearlings of owner 5 fill the four top trainers' quotas (8 + 6 + 4 + 2); owner 3's
// fillies then meet his two trainers, A at location 1 (even ids) and B at location 0 (odd ids), in
// speed order 300, 301, 302 ...; those left over go to C or D once A and B hold 10 of his.
class OwnerTrainerPlaces : public YoungHorses, public ::testing::WithParamInterface<std::pair<uint32_t, uint32_t>> {};

// The parameter pairs the owner's kind with the number of his fillies expected at his own two
// trainers, 0 and 1. Trainers 2 and 3 are the C and D that take the rest.
TEST_P(OwnerTrainerPlaces, AnOwnerPlacesAtMostFourTimesHisKindPlusNine) {
    const uint32_t kind = GetParam().first;
    Trainer(0, 1, 0);
    Trainer(1, 0, 1);
    Trainer(2, 0, 2);
    Trainer(3, 1, 3);
    MakeOwner(3, 0, kind);
    SetOwnerTrainer(3, 0, 0);
    SetOwnerTrainer(3, 1, 1);
    SetOwnerParamFlag1(3, 0);
    MakeOwner(5);
    // kTrainerCount is no valid trainer id, so owner 5 has no trainers of his own and his
    // yearlings compete for the top trainers' quotas alone.
    SetOwnerTrainer(5, 0, kTrainerCount);
    SetOwnerTrainer(5, 1, kTrainerCount);
    // Kind 0 leaves room for more than nine: each trainer already holds 6 of owner 3's horses.
    const uint32_t held = kind == 0 ? 6 : 0;
    // For kind 0 this makes twelve four-year-olds, 2000 to 2011, shared alternately between
    // trainers 0 and 1. For kind 3 the loop does nothing.
    for (uint32_t i = 0; i < 2 * held; ++i) {
        MakeHorse(2000 + i, 4, 1, 3);
        SetHorseTrainer(2000 + i, i % 2);
    }
    // Speed 95 beats the best of owner 3's fillies, who run from 90 down to 67, so these twenty
    // are placed first and use up the quotas before his turn comes.
    for (uint32_t i = 0; i < 20; ++i) Yearling(200 + i, 5, 95);
    for (uint32_t i = 0; i < 24; ++i) Yearling(300 + i, 3, 90 - i);

    PromoteYoungHorsesToRacehorses();
    EXPECT_EQ(CountRacehorses(3, 0, 1), GetParam().second);
    EXPECT_EQ(CountRacehorses(5, 0, 1) + CountRacehorses(5, 2, 3), 20u) << "the top trainers took owner 5's";
    // With kind 0 the 24 fillies split into 9 and 15, with kind 3 into 21 and 3. The total shows
    // that the limit moves fillies to other trainers and does not leave them behind.
    EXPECT_EQ(CountRacehorses(3, 0, 1) + CountRacehorses(3, 2, 3), 24u) << "every filly got a trainer";
}

// The expected counts follow 4 * kind + 9: 4 * 0 + 9 = 9 and 4 * 3 + 9 = 21.
INSTANTIATE_TEST_SUITE_P(Kinds, OwnerTrainerPlaces, ::testing::Values(std::make_pair(0u, 9u), std::make_pair(3u, 21u)));

TEST_F(YoungHorses, APromotionWithoutRoomWaitsAndFoalsBecomeYearlings) {
    Yearling(10, 4, 70);
    MakeYoungHorse(11, 1, 0, 0, 4);
    for (uint32_t h = 0; h < kRacehorseOverseasFirst; ++h) MakeHorse(h, 3, 0, 4);   // no free id of the home range
    PromoteYoungHorsesToRacehorses();
    EXPECT_FALSE(IsYoungHorseSlotFree(10)) << "no id: it stays a young horse";
    // The foal ages even in a year when the promotion finds no free id.
    EXPECT_EQ(GetYoungHorseAge(11), 1u);
    // Two ids are freed because the second run has two to place: yearling 10, still waiting, and
    // 11, which became a yearling in the first run.
    ClearRacehorse(5);
    ClearRacehorse(6);
    PromoteYoungHorsesToRacehorses();
    EXPECT_TRUE(IsYoungHorseSlotFree(10));
    EXPECT_EQ(GetHorseOwner(5), 4u);
    EXPECT_EQ(GetHorseClass(5), 0u);
    EXPECT_EQ(GetHorseAge(5), 2u);
    EXPECT_TRUE(IsYoungHorseSlotFree(11)) << "last year's foal is promoted a year later";
}

TEST_F(YoungHorses, ThePlayersYearlingTakesItsReservationAndNote) {
    Trainer(0, 0, 255);
    Yearling(10, kPlayerOwner, 70);
    const uint32_t note = AllocYoungNote(10);
    ASSERT_LT(note, kYoungNoteCount);
    uint8_t condition[88] = {};
    // A single non-zero byte is enough to recognise this condition block later in the horse's
    // extra slot.
    condition[0] = 7;
    SetYoungNoteCondition(note, condition);
    // The reservation has to exist before its trainer and name are set, since both are stored only
    // for a horse that holds a slot.
    AddStableReservation(10);
    SetReservationTrainer(10, 0);
    SetReservationName(10, 15002);

    PromoteYoungHorsesToRacehorses();
    uint32_t horse = kRacehorseNone;
    // The new racehorse's id is not known beforehand, so it is found by its owner; the player has
    // no other racehorse in this test.
    for (uint32_t h = 0; h < kRacehorseOverseasFirst && horse == kRacehorseNone; ++h) {
        if (!IsRacehorseSlotFree(h) && GetHorseOwner(h) == kPlayerOwner) horse = h;
    }
    ASSERT_LT(horse, kRacehorseNone);
    EXPECT_EQ(GetHorseTrainer(horse), 0u);
    EXPECT_EQ(GetHorseNameWord(horse, 0), 15002u);
    EXPECT_EQ(GetHorseNameWord(horse, 1), kInvalidWordId);
    const uint32_t slot = FindHorseExtraSlot(horse);
    ASSERT_LT(slot, kExtraSlotCount);
    // The note's condition must pass to the extra slot, and the note itself must then be free for
    // another young horse.
    EXPECT_EQ(GetExtraSlotCondition(slot)[0], 7u);
    EXPECT_TRUE(IsYoungNoteFree(note));
}

TEST_F(YoungHorses, AgeingWhitensGreysAndRenewsTheLightSevenYearOlds) {
    MakeHorse(1, 4, 0, 3);
    SetHorseStrength(1, 100);
    SetHorseCoatColour(1, 6);
    SetHorsePopularity(1, 67);
    MakeHorse(2, 5, 0, 3);
    SetHorseRetireState(2, 2);
    SetHorsePopularity(2, 67);
    // Two seven-year-olds from different id ranges are given a record to lose. Renewal brings 9350
    // back at 3 in class 6 and 5000 at 2 in class 0, while 5001, aged 5, only grows a year older.
    for (uint32_t h : {9350u, 5000u}) {
        MakeHorse(h, 7, 0, 100);
        SetHorseTotalEarnings(h, 5000);
        SetHorseMajorWins(h, 2);
        SetHorseTurfPlacings(h, 0, 4);
    }
    MakeHorse(5001, 5, 0, 100);

    SetRandomSeed(3);
    AgeRacehorsesYearly();
    EXPECT_EQ(GetHorseCoatColour(1), 7u) << "one step a year";
    EXPECT_EQ(GetHorsePopularity(1), 64u);
    EXPECT_EQ(GetHorseAge(1), 5u);
    EXPECT_EQ(GetHorsePopularity(2), 67u) << "a retired record stays";
    EXPECT_EQ(GetHorseAge(2), 5u);
    EXPECT_EQ(GetHorseAge(9350), 3u);
    EXPECT_EQ(GetHorseClass(9350), 6u);
    EXPECT_EQ(GetHorseAge(5000), 2u);
    EXPECT_EQ(GetHorseClass(5000), 0u);
    EXPECT_EQ(GetHorseAge(5001), 6u);
    for (uint32_t h : {9350u, 5000u}) {
        EXPECT_EQ(GetHorseTotalEarnings(h), 0u) << h;
        EXPECT_EQ(GetHorseMajorWins(h), 0u) << h;
        EXPECT_EQ(GetHorseTurfPlacings(h, 0), 0u) << h;
        EXPECT_EQ(GetHorseSire(h), kStallionNone) << "no stallion of 4 years at its ranch";
    }
}

// The renewed horse's weight code is 50 plus the first draw less the second, in the written order.
TEST(RenewalWeight, AddsTheFirstDrawAndSubtractsTheSecond) {
    test_support::ScriptedRandom draws{3, 15};
    // 50 + 3 - 15 = 38. Drawn the other way round the code would be 50 + 15 - 3 = 62, so the
    // result pins the order.
    EXPECT_EQ(DrawRenewalWeightCode(), 38u);
    EXPECT_EQ(draws.Bounds(), (std::vector<uint16_t>{21, 21}));
}

TEST_F(YoungHorses, ARenewalSireComesFromTheRegion) {
    MakeStallion(3, 1);
    SetStallionYearsAtRanch(3, 4);
    MakeStallion(4, 1);
    SetStallionYearsAtRanch(4, 3);
    MakeStallion(5, 43);
    SetStallionYearsAtRanch(5, 9);
    // The candidates are gathered here, so the stallions and their years must be set before this
    // call and the choices made after it.
    ListRenewalSires();
    // Stallion 4 shares ranch 1 with stallion 3 but has one year too few. Several seeds are tried
    // because a single draw could miss him if he were wrongly listed.
    for (uint32_t seed = 0; seed < 6; ++seed) {
        SetRandomSeed(seed);
        EXPECT_EQ(ChooseRenewalSire(GetStallionRegion(3)), 3u);
        EXPECT_EQ(ChooseRenewalSire(GetStallionRegion(5)), 5u);
    }
    EXPECT_EQ(ChooseRenewalSire(2), kStallionNone);
}

// ---- The player's yearlings on the sample world ------------------------------------------------------

TEST(SampleWorldYearlings, UnderAutomaticAdvanceBothYearlingsAreKeptNamedAndEntrusted) {
    std::string error;
    test_support::FreshPlatform();
    ASSERT_TRUE(sample_world::Load(test_support::MakeTempDir("yearlings"), error)) << error;
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);

    // The player's own yearlings of the world are set aside: these two are his only ones.
    ClearAllYoungHorseNotes();
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (!IsYoungHorseSlotFree(y) && GetYoungHorseOwner(y) == kPlayerOwner) SetYoungHorseOwner(y, kOwnerCount);
    }
    // Room for two more horses of the player.
    for (uint32_t slot = kExtraSlotCount - 2; slot < kExtraSlotCount; ++slot) {
        if (IsExtraSlotFree(slot)) continue;
        // The horse is read from the slot, so it must change hands before the slot is cleared.
        SetHorseOwner(GetExtraSlotHorse(slot), 0);
        ClearHorseExtraSlot(slot);
    }
    uint32_t mine[2];
    uint32_t found = 0;
    for (uint32_t y = 0; y < kYoungHorseNone && found < 2; ++y) {
        if (IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 1) continue;
        const uint32_t ranch = GetYoungHorseKeptRanch(y);
        // The ranch id is checked first so that no area is looked up for an id out of range.
        if (ranch >= kRanchCount || GetRanchArea(ranch) > 6) continue;
        SetYoungHorseOwner(y, kPlayerOwner);
        ASSERT_LT(AllocYoungNote(y), kYoungNoteCount);
        mine[found++] = y;
    }
    ASSERT_EQ(found, 2u);
    // The first was named at its window, and keeps that name; the second gets one made up.
    SetYoungNoteText(FindYoungNote(mine[0]), "ミカヅキノユメ");
    SetAutoAdvanceWeeks(30);
    ClearStableReservations();
    SetRandomSeed(11);

    // The order matters: the review settles which yearlings stay, entrusting writes their trainer
    // and name into the reservations, and the promotion further down reads those.
    ReviewPlayerYoungHorses();
    for (uint32_t y : mine) EXPECT_EQ(GetYoungHorseOwner(y), kPlayerOwner) << "both are kept";
    EntrustPlayerYoungHorses();
    uint32_t words[2];
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_LT(GetReservationTrainer(mine[i]), kTrainerCount) << mine[i];
        words[i] = GetReservationName(mine[i]);
        EXPECT_TRUE(IsWordIdValid(words[i])) << mine[i];
    }
    char given[20];
    GetWordText(words[0], given, 0, sizeof given);
    EXPECT_STREQ(given, "ミカヅキノユメ");
    // The year's retirements leave the racehorse ranges first, as the year end clears them before
    // the young horses come in: the sample world fills the home range.
    std::vector<uint16_t> retiring(kRetiringListCapacity);
    // The first call fills the list and the second clears the horses on it, so both need the same
    // buffer.
    RetireRacehorses(retiring.data());
    ClearRetiredRacehorses(retiring.data());
    PromoteYoungHorsesToRacehorses();
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsYoungHorseSlotFree(mine[i]));
        uint32_t horse = kRacehorseNone;
        for (uint32_t h = 0; h < kRacehorseLightFirst && horse == kRacehorseNone; ++h) {
            // The name word from the reservation is what ties the new racehorse to its yearling,
            // whose own slot is free by now.
            if (!IsRacehorseSlotFree(h) && GetHorseOwner(h) == kPlayerOwner && GetHorseNameWord(h, 0) == words[i]) horse = h;
        }
        ASSERT_LT(horse, kRacehorseNone) << "the racehorse named " << words[i];
        EXPECT_LT(GetHorseTrainer(horse), kTrainerCount);
        EXPECT_NE(GetHorseName(horse, 0)[0], 0);
        EXPECT_LT(FindHorseExtraSlot(horse), kExtraSlotCount);
    }
    // The script was given no answers, so an empty transcript shows that automatic advance decided
    // everything itself.
    EXPECT_EQ(script.Transcript(), "") << "nothing is asked";
    ReleaseTableModules();
}

}  // namespace
