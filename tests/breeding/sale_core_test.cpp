// The sale core: asking prices, bid limits, the trainer's appraisal and the manager's misjudgement,
// the bidders for one horse, the transfer of a sold horse with its ranch and money, the direct sale,
// and the secretary's refusals, on the crafted world of the database tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/sale_core.h"
#include "breeding/sale_talks.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "gamekit/talk_speakers.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

TEST(SaleRules, NextAskingPrice) {
    const struct {
        uint32_t bid, next;
    } cases[] = {{900, 1000},   {1000, 1500},   {1499, 2000},   {1500, 2000},
                 {4999, 5500},  {9999, 11000},  {20000, 25000}, {50000, 60000}};
    for (const auto& c : cases) EXPECT_EQ(NextAskingPrice(c.bid), c.next) << c.bid;
}

TEST(SaleRules, ManagerMisjudgesByGrade) {
    const struct {
        uint32_t id, grade;
        bool misjudged;
    } cases[] = {{4, 0, true}, {4, 2, true},  {5, 2, false}, {9, 3, true},  {10, 3, false},
                 {8, 4, true}, {6, 4, false}, {0, 5, false}, {8, 5, false}};
    for (const auto& c : cases) EXPECT_EQ(IsMisjudgedByManager(c.id, c.grade), c.misjudged) << c.id << " " << c.grade;
}

class Sale : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeRanch(1, 0);
        MakeRanch(kRanchPlayer, 0);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        StartSale(kSaleSummer);
    }

    // A young horse of the home areas, unowned, bred and kept at ranch 1.
    uint32_t Horse(uint32_t id, uint32_t value, uint32_t age = 1, uint32_t coat = 0) {
        MakeYoungHorse(id, 1, age, 0, kOwnerCount);
        SetYoungHorseRanch(id, 1);
        SetYoungHorseValueCode(id, value / 100);
        SetYoungHorseCoatColour(id, coat);
        return id;
    }
    // A main owner of the home affiliations without a ranch.
    void Owner(uint32_t id, uint32_t kind, uint32_t ranch = kRanchCount) {
        MakeOwner(id, 0, kind);
        SetOwnerRanch(id, ranch);
    }
    std::vector<uint32_t> Bidders() const {
        return {g_SaleState.bidders, g_SaleState.bidders + g_SaleState.bidderCount};
    }
};

TEST_F(Sale, BidLimitsByKindPositionAndAge) {
    const struct {
        uint32_t age, kind, position, limit;
    } cases[] = {
        {1, 0, 1, 11900},    // 119/75 of the value
        {1, 3, 1, 18125},    // 29/12 of it
        {0, 0, 1, 9520},     // a foal's limit is 80 %
        {1, 0, 120, 7500},   // never below the value
    };
    for (const auto& c : cases) {
        Owner(3, c.kind);
        Horse(10, 7500, c.age);
        EXPECT_EQ(BidLimit(3, 10, c.position), c.limit) << c.age << " " << c.kind << " " << c.position;
    }
}

TEST_F(Sale, AppraisalByTheTrainersJudgement) {
    const struct {
        uint32_t judgement, value, appraisal;
    } cases[] = {
        {6, 8000, 62},    // grade 3: 104 % at 7500-9999
        {10, 8000, 60},   // grade 5 judges right
        {2, 1000, 54},    // a poor judge: 90 % below 2500
        {2, 20000, 66},   // and 110 % from 10000
    };
    MakeTrainer(4);
    Horse(10, 0);
    SetYoungHorseSpeed(10, 60);
    g_SaleState.trainer = 4;
    for (const auto& c : cases) {
        SetTrainerJudgement2(4, c.judgement);
        SetYoungHorseValueCode(10, c.value / 100);
        EXPECT_EQ(AppraiseSaleHorse(10), c.appraisal) << c.judgement << " " << c.value;
    }
    // Going alone, the player's view is the poorest.
    g_SaleState.trainer = kTrainerCount;
    SetYoungHorseValueCode(10, 80);
    EXPECT_EQ(AppraiseSaleHorse(10), 63u);
}

TEST_F(Sale, OneSpecialBidderLeadsAtHundredAndTwentyPercent) {
    Owner(13, 1);
    Owner(28, 2);
    Owner(5, 1);
    SumOwnerQuotaWeights();
    // A grey yearling among the five most valuable: owners 13 and 28 both qualify as special
    // bidders; 13 comes first in the table.
    for (uint32_t h = 0; h < 8; ++h) ListHorseOnSale(Horse(h, 2000 + 100 * h));
    SetYoungHorseCoatColour(7, 6);
    ComputeBidders(7);
    ASSERT_EQ(Bidders(), (std::vector<uint32_t>{13, 5}));
    EXPECT_EQ(g_SaleState.preferencePosition[13], 1u);
    EXPECT_EQ(g_SaleState.bidLimits[0], BidLimit(13, 7, 1) * 120 / 100);
    EXPECT_EQ(g_SaleState.bidLimits[1], BidLimit(5, 7, g_SaleState.preferencePosition[5]));
    // A special bidder whose condition fails does not bid as an ordinary owner: 28 wants the
    // five most valuable only.
    ComputeBidders(0);
    EXPECT_EQ(Bidders(), (std::vector<uint32_t>{5}));
}

TEST_F(Sale, OwnersBidWithinTheirRankingByKind) {
    Owner(3, 3);
    Owner(4, 0);
    SumOwnerQuotaWeights();
    // Alike horses: every owner ranks them in sale-list order.
    for (uint32_t h = 0; h < 90; ++h) ListHorseOnSale(Horse(h, 2000));
    const struct {
        uint32_t horse;
        std::vector<uint32_t> bidders;
    } cases[] = {{19, {3, 4}}, {20, {4}}, {79, {4}}, {80, {}}};
    for (const auto& c : cases) {
        ComputeBidders(c.horse);
        EXPECT_EQ(Bidders(), c.bidders) << c.horse;
    }
    EXPECT_EQ(g_SaleState.preferencePosition[4], 80u);
}

TEST_F(Sale, SummerRulesOnGreysAndOwnBreedingAreOffInDecember) {
    Owner(13, 1);
    Owner(6, 1, 1);   // bred the horses at its ranch
    Owner(5, 1);
    SumOwnerQuotaWeights();
    ListHorseOnSale(Horse(0, 2000));
    ListHorseOnSale(Horse(1, 2000));
    ComputeBidders(0);
    EXPECT_EQ(Bidders(), (std::vector<uint32_t>{5}));
    EXPECT_FALSE(IsBidderEligible(13, 0));
    g_SaleState.saleKind = kSaleDecember;
    EXPECT_TRUE(IsBidderEligible(13, 0));
    EXPECT_TRUE(IsBidderEligible(6, 0));
    ComputeBidders(0);
    EXPECT_EQ(Bidders().size(), 3u);
    // An owner that has bought its part of the sale bids no more.
    g_SaleState.purchases[5] = SaleQuotaPart(5);
    EXPECT_FALSE(IsBidderEligible(5, 0));
}

TEST_F(Sale, PricesAreStoredInHundredsAndTheBuyersRanchTakesTheHorse) {
    Owner(5, 1, 1);
    const struct {
        uint32_t price, stored;
    } cases[] = {{99, 100}, {1299, 1200}, {0, 100}};
    for (const auto& c : cases) {
        Horse(10, 2000);
        SellYoungHorseTo(10, 5, c.price, 3);
        EXPECT_EQ(GetYoungHorsePrice(10), c.stored) << c.price;
    }
    EXPECT_EQ(GetYoungHorseOwner(10), 5u);
    EXPECT_EQ(GetYoungHorseAcquisition(10), 3u);
    EXPECT_EQ(g_SaleState.purchases[5], 3u);
    EXPECT_EQ(g_SaleState.ranchCounts[1], 3u);
    // The none owner is no buyer.
    Horse(11, 2000);
    SellYoungHorseTo(11, kOwnerCount, 1000, 3);
    EXPECT_EQ(GetYoungHorseOwner(11), kOwnerCount);
}

TEST_F(Sale, ABuyerWithoutRanchPlacesAtTheEmptiestFittingRanch) {
    Owner(5, 0);
    MakeRanch(2, 0, 0);   // level 0: 2 horses count 2
    MakeRanch(3, 0, 1);   // level 1: 3 horses count 1
    MakeRanch(4, 0, 2);   // level 2 takes no horse of a kind-0 owner
    MakeRanch(7, 0, 1, 3);   // a stallion station
    g_SaleState.ranchCounts[1] = 10;
    g_SaleState.ranchCounts[2] = 2;
    g_SaleState.ranchCounts[3] = 3;
    Horse(10, 2000);
    SetYoungHorseKeptRanch(10, kRanchPlayer);
    SellYoungHorseTo(10, 5, 1000, 3);
    EXPECT_EQ(GetYoungHorseKeptRanch(10), 3u);
    EXPECT_EQ(g_SaleState.ranchCounts[3], 4u);
    // A horse kept at another ranch of the home areas stays there.
    Horse(11, 2000);
    SellYoungHorseTo(11, 5, 1000, 3);
    EXPECT_EQ(GetYoungHorseKeptRanch(11), 1u);
}

TEST_F(Sale, ThePlayerPaysForHisPurchaseAndIsPaidForHisBreeding) {
    SetPlayerFunds(10000);
    g_SaleState.playerPlaces = 3;
    Horse(10, 2000);
    SellYoungHorseTo(10, kOwnerPlayer, 1000, 3);
    EXPECT_EQ(GetPlayerFunds(), 9000u);
    EXPECT_EQ(GetMonthExpense1(), 1000u);
    EXPECT_NE(FindYoungNote(10), kYoungNoteNone);
    EXPECT_EQ(g_SaleState.playerPlaces, 2u);
    // A purchase beyond his places (a caller's slip) leaves none, not four thousand million.
    g_SaleState.playerPlaces = 0;
    Horse(12, 2000);
    SellYoungHorseTo(12, kOwnerPlayer, 1000, 3);
    EXPECT_EQ(g_SaleState.playerPlaces, 0u);

    Owner(5, 1, 1);
    Horse(11, 2000);
    SetYoungHorseRanch(11, kRanchPlayer);
    SellYoungHorseTo(11, 5, 1500, 3);
    EXPECT_EQ(GetPlayerFunds(), 9500u);
    EXPECT_EQ(GetMonthIncome1(), 1500u);
}

TEST_F(Sale, APrivateSalePaysTwoThirdsCutToHundreds) {
    Owner(5, 1, 1);
    SetOwnerRating(5, 50);
    SumOwnerQuotaWeights();
    SetPlayerFunds(0);
    Horse(10, 4500);
    SetYoungHorseKeptRanch(10, kRanchPlayer);
    // The direct price of 4500 is 1300; two thirds of it, 866, is paid as 800.
    ASSERT_EQ(PriceYoungHorse(10, 0, kOwnerPlayer), 1300u);
    SellToPrivateBuyer(10);
    EXPECT_EQ(GetYoungHorseOwner(10), 5u);
    EXPECT_EQ(GetYoungHorsePrice(10), 800u);
    EXPECT_EQ(GetYoungHorseAcquisition(10), 2u);
    EXPECT_EQ(GetYoungHorseKeptRanch(10), 1u);
    EXPECT_EQ(GetMonthIncome1(), 800u);
    EXPECT_EQ(GetPlayerFunds(), 800u);
    // Nobody the player knows wants it: it stays unowned and brings nothing.
    SetOwnerRating(5, 0);
    Horse(11, 4500);
    SellToPrivateBuyer(11);
    EXPECT_EQ(GetYoungHorseOwner(11), kOwnerCount);
    EXPECT_EQ(GetPlayerFunds(), 800u);
}

TEST_F(Sale, ThePlayersRefusalsAreExplained) {
    SetPlayerFunds(3000);
    Horse(10, 2000);
    Horse(11, 4000);
    Horse(12, 2000, 1);
    SetYoungHorseRanch(12, kRanchPlayer);
    Horse(13, 2000, 1);
    SetYoungHorseOwner(13, 5);
    EXPECT_TRUE(IsSummerSaleBuyable(10));
    EXPECT_TRUE(IsDecemberSaleBuyable(12));
    const struct {
        uint32_t horse;
        bool summer;
        uint32_t said;
    } cases[] = {{13, true, 12060}, {11, true, 12061}, {12, true, 12062}, {13, false, 12227}, {11, false, 12228}};
    const std::string secretary = "secretary " + std::to_string(CurrentSecretarySpeaker() - kFirstSecretarySpeaker);
    for (const auto& c : cases) {
        EXPECT_FALSE(c.summer ? IsSummerSaleBuyable(c.horse) : IsDecemberSaleBuyable(c.horse)) << c.horse;
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        if (c.summer)
            ExplainSummerSaleRefusal(c.horse);
        else
            ExplainDecemberSaleRefusal(c.horse);
        EXPECT_EQ(script.Transcript(), "open " + secretary + "\nsay " + std::to_string(c.said) + "\nclose\n");
    }
}

}  // namespace
