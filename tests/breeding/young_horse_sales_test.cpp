// The young-horse sales as scenarios on the crafted world of the database tests: taking part under
// automatic advance, the put-up horses of the summer and the December sale, the player's places,
// the automatic bidding and the computer owners' purchases, the December entry fee; the put-up
// talks, the trainer's advice and the consultation from a scripted dialogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/auction_window.h"
#include "breeding/sale_core.h"
#include "breeding/sale_floor.h"
#include "breeding/sales.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "gamekit/talk_speakers.h"
#include "media/message_context.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using test_support::InfoAnswer;
using test_support::PickAnswer;
using test_support::ScriptedDialogue;

constexpr uint32_t kSalePool = kSalePoolOwner;
constexpr uint32_t kNobody = kOwnerCount;
constexpr uint32_t kSaleHomeRanch = 1;
constexpr uint32_t kOverseasRanch = 2;   // area 8: 英国

class YoungHorseSales : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeRanch(kSaleHomeRanch, 0);
        MakeRanch(kOverseasRanch, 8);
        MakeRanch(kRanchPlayer, 0);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        SetPlayerFunds(500000);
    }
    void TearDown() override {
        SetAutoAdvanceWeeks(0);
        World::TearDown();
    }

    // A young horse of the sale pool kept and bred at the ranch.
    uint32_t OnSale(uint32_t id, uint32_t value, uint32_t age = 0, uint32_t ranch = kSaleHomeRanch) {
        MakeYoungHorse(id, ranch, age, 0, kSalePool);
        SetYoungHorseRanch(id, ranch);
        SetYoungHorseValueCode(id, value / 100);
        return id;
    }
    // One of the player's noted young horses, bred at the ranch.
    uint32_t Own(uint32_t id, uint32_t age, uint32_t bredAt) {
        MakeYoungHorse(id, kRanchPlayer, age, 0, kOwnerPlayer);
        SetYoungHorseRanch(id, bredAt);
        SetYoungHorseValueCode(id, 20);
        AllocYoungNote(id);
        return id;
    }
    // A main owner who buys at the sales and privately.
    void Buyer(uint32_t id, uint32_t kind = 1) {
        MakeOwner(id, 0, kind);
        SetOwnerRanch(id, kRanchCount);
        SetOwnerRating(id, 50);
        SetOwnerReputation(id, 1000 + id);
    }
    static std::vector<uint32_t> OwnedBy(uint32_t owner, uint32_t first, uint32_t last) {
        std::vector<uint32_t> ids;
        for (uint32_t h = first; h <= last; ++h)
            if (GetYoungHorseOwner(h) == owner) ids.push_back(h);
        return ids;
    }

    // The messages said and asked so far, in order.
    std::vector<uint32_t> Said() const {
        std::vector<uint32_t> ids;
        for (const auto& t : script_.talks) ids.push_back(t.message);
        return ids;
    }
    // Every young horse and note gone, for the next case of a table.
    static void ClearYoungHorses() {
        for (uint32_t h = 0; h < kYoungHorseNone; ++h) ClearYoungHorse(h);
        for (uint32_t slot = 0; slot < kYoungNoteCount; ++slot) ClearYoungNote(slot);
    }

    ScriptedDialogue script_;
    ScopedDialogue use_{script_};
};

TEST_F(YoungHorseSales, AutomaticBiddingBuysAtTheValueAndLeavesTheRestToTheOwners) {
    SetAutoAdvanceWeeks(4);
    // Without computer owners nobody else bids: the player buys his part (2) at the value, the rest
    // stays unowned, as no owner with a quota part may buy it.
    for (uint32_t h = 0; h < 5; ++h) OnSale(h, 2000 + 100 * h);
    const uint32_t funds = GetPlayerFunds();
    RunSummerSale();
    const std::vector<uint32_t> bought = OwnedBy(kOwnerPlayer, 0, 4);
    ASSERT_EQ(bought.size(), GetPlayerShare(2));
    uint32_t paid = 0;
    for (uint32_t h : bought) {
        EXPECT_EQ(GetYoungHorsePrice(h), GetYoungHorseValue(h));
        EXPECT_EQ(GetYoungHorseAcquisition(h), 3u);
        EXPECT_LT(FindYoungNote(h), kYoungNoteCount);
        paid += GetYoungHorsePrice(h);
    }
    EXPECT_EQ(GetPlayerFunds(), funds - paid);
    EXPECT_EQ(OwnedBy(kNobody, 0, 4).size(), 5 - bought.size());
    EXPECT_TRUE(script_.lines.empty());   // no talk under automatic advance

    // Too little money for the yearly cost and the value: the horses go to the owners, every one.
    Buyer(5);
    Buyer(6, 2);
    for (uint32_t h = 10; h < 15; ++h) OnSale(h, 2000);
    SetPlayerFunds(10001);   // enough to take part, not for a year's costs and a horse
    RunSummerSale();
    EXPECT_TRUE(OwnedBy(kOwnerPlayer, 10, 14).empty());
    EXPECT_TRUE(OwnedBy(kNobody, 10, 14).empty());
    for (uint32_t h = 10; h < 15; ++h) {
        EXPECT_GE(GetYoungHorsePrice(h), GetYoungHorseValue(h)) << h;
        EXPECT_EQ(GetYoungHorseAcquisition(h), 3u);
    }
}

TEST_F(YoungHorseSales, SummerPutUpHorsesAreAuctionedWhenHomeBredAndSoldPrivatelyOtherwise) {
    SetAutoAdvanceWeeks(4);
    Buyer(5);
    Buyer(6, 2);
    // 19 foals of equal worth: beyond the one place 20 leave him, his part goes up (the first
    // noted), and he has 20 + k - 19 places.
    const uint32_t k = GetPlayerShare(2) - 1;
    ASSERT_GE(k, 1u);
    const struct {
        uint32_t bredAt, acquisition;
    } cases[] = {{kRanchPlayer, 3}, {kSaleHomeRanch, 2}};
    for (const auto& c : cases) {
        ClearYoungHorses();
        for (uint32_t h = 100; h < 119; ++h) Own(h, 0, h < 100 + k ? c.bredAt : kRanchPlayer);
        OnSale(0, 2000);
        const uint32_t funds = GetPlayerFunds();
        RunSummerSale();
        EXPECT_EQ(OwnedBy(kOwnerPlayer, 100, 118).size(), 19 - k);
        uint32_t income = 0;
        for (uint32_t h = 100; h < 100 + k; ++h) {
            EXPECT_EQ(FindYoungNoteRaw(h), kYoungNoteNone);
            // Bred at his ranch: in the auction (a computer buys it, he is paid); bought in:
            // privately, after the floor.
            EXPECT_NE(GetYoungHorseOwner(h), kNobody);
            EXPECT_NE(GetYoungHorseOwner(h), kOwnerPlayer);
            EXPECT_EQ(GetYoungHorseAcquisition(h), c.acquisition);
            income += GetYoungHorsePrice(h);
        }
        EXPECT_EQ(g_SaleState.horseCount, c.bredAt == kRanchPlayer ? 1 + k : 1u);
        // He buys the other horse with one of his places.
        EXPECT_EQ(GetYoungHorseOwner(0), kOwnerPlayer);
        EXPECT_EQ(g_SaleState.playerPlaces, k);
        EXPECT_EQ(GetPlayerFunds(), funds + income - GetYoungHorsePrice(0));
    }
}

TEST_F(YoungHorseSales, NoPlacesBeyondTwentyOwnHorses) {
    SetAutoAdvanceWeeks(4);
    // 19 foals: his part goes up beyond one place, leaving 20 + (part - 1) - 19 = part places.
    const struct {
        uint32_t foals, places;
    } cases[] = {{19, GetPlayerShare(2)}, {20, 0}, {25, 0}};
    for (const auto& c : cases) {
        ClearYoungHorses();
        for (uint32_t h = 100; h < 100 + c.foals; ++h) Own(h, 0, kRanchPlayer);
        RunSummerSale();
        EXPECT_EQ(g_SaleState.playerPlaces, c.places) << c.foals;
    }
}

TEST_F(YoungHorseSales, DecemberPutUpsGoAtOnceAndTheFeeIsBookedWhenTakingPart) {
    SetAutoAdvanceWeeks(4);
    SetOwnerParam(kOwnerPlayer, 4, 10);   // he always goes
    Buyer(5);
    // 17 yearlings: the two lowest-scored go privately before the floor; places at most 5.
    for (uint32_t h = 100; h < 117; ++h) Own(h, 1, kSaleHomeRanch);
    const uint32_t fee = GetMonthExpense6();
    RunDecemberSale();
    EXPECT_EQ(OwnedBy(kOwnerPlayer, 100, 116).size(), 15u);
    EXPECT_EQ(OwnedBy(5, 100, 116).size(), 2u);
    EXPECT_EQ(g_SaleState.playerPlaces, 5u);
    // Nothing on sale, nothing bought: the fee is booked all the same.
    EXPECT_EQ(GetMonthExpense6(), fee + 1000);

    // The overseas yearlings of the pool are listed; too little money keeps him at home.
    OnSale(0, 2000, 1, kOverseasRanch);
    OnSale(1, 2000, 1, kSaleHomeRanch);
    SetPlayerFunds(20000);
    RunDecemberSale();
    EXPECT_EQ(GetMonthExpense6(), fee + 1000);
    EXPECT_EQ(g_SaleState.horseCount, 1u);
    EXPECT_EQ(GetYoungHorseOwner(0), 5u);
    EXPECT_EQ(GetYoungHorseAcquisition(0), 4u);
    EXPECT_EQ(GetYoungHorseOwner(1), kSalePool);
}

TEST_F(YoungHorseSales, TheSecretarysQuestionsBeforeTheSales) {
    // He declines both sales: nothing is listed as his, the December fee is not booked.
    script_.answers = {false, false};
    OnSale(0, 2000);
    const uint32_t fee = GetMonthExpense6();
    RunSummerSale();
    RunDecemberSale();
    EXPECT_EQ(Said(), (std::vector<uint32_t>{12000, 12001, 12189, 12190}));
    EXPECT_FALSE(script_.IsTalking());
    EXPECT_EQ(GetMonthExpense6(), fee);
    EXPECT_EQ(GetYoungHorseOwner(0), kNobody);
}

TEST_F(YoungHorseSales, PutUpChoices) {
    std::vector<uint16_t> own;
    for (uint16_t h = 100; h < 121; ++h) own.push_back(Own(h, 0, kRanchPlayer));
    std::vector<uint16_t> putUp;
    // Summer, 21 foals: one marked still keeps 20, the secretary warns; two marked are enough.
    script_.answers = {true, true, false, true};
    script_.picks = {PickAnswer{{3}}, PickAnswer{{4}}};
    EXPECT_TRUE(ChoosePutUpSummer(own, putUp));
    EXPECT_EQ(putUp, (std::vector<uint16_t>{103, 104}));
    EXPECT_EQ(script_.Transcript(), "ask 12002 → yes\nsay 12003\npick young-horse 21 → 1\nask 12005 → yes\n"
                                    "ask 12006 → no\nsay 12003\npick young-horse 21 again → 2\nask 12005 → yes\n");
    // Nothing put up and the warning taken: he stays away.
    script_.Forget();
    script_.answers = {false, true};
    EXPECT_FALSE(ChoosePutUpSummer(own, putUp));
    EXPECT_TRUE(putUp.empty());

    // December, exactly 20 yearlings: declining to part with any keeps him at home.
    own.resize(20);
    script_.Forget();
    script_.answers = {false};
    EXPECT_FALSE(ChoosePutUpDecember(own, putUp));
    EXPECT_EQ(script_.Transcript(), "ask 12191 → no\nsay 12193\n");
    // 16 yearlings: he may keep them all.
    own.resize(16);
    script_.Forget();
    script_.answers = {false};
    EXPECT_TRUE(ChoosePutUpDecember(own, putUp));
    EXPECT_TRUE(putUp.empty());
    EXPECT_EQ(script_.Transcript(), "ask 12194 → no\n");
    EXPECT_TRUE(script_.AllAnswered());
}

class SaleFloorAdvice : public YoungHorseSales {
protected:
    void SetUp() override {
        YoungHorseSales::SetUp();
        StartSale(kSaleSummer);
        g_SaleState.playerTest = IsSummerSaleBuyable;
        for (uint32_t h = 0; h < 6; ++h) {
            ListHorseOnSale(OnSale(h, 2000 + 100 * h));
            SetYoungHorseOwner(h, kNobody);
            SetYoungHorseSpeed(h, 50 + 4 * h);
        }
        MakeTrainer(3);
        SetTrainerJudgement2(3, 10);
    }
};

TEST_F(SaleFloorAdvice, TheTrainersAdvice) {
    // Nobody came along: the secretary says the trainer's none message, and nothing is chosen.
    EXPECT_EQ(RecommendByTrainer(), kYoungHorseNone);
    EXPECT_EQ(script_.Transcript(), "say 12075\n");
    EXPECT_EQ(script_.talks[0].speaker, CurrentSecretarySpeaker());

    // In form before the first auction: one of the fast horses (speed 66 and 70) at the head of the
    // re-ordered list, taken in its window.
    g_SaleState.trainer = 3;
    g_SaleState.trainerInForm = 1;
    script_.Forget();
    script_.infos = {InfoAnswer{kInfoMarked}};
    const uint32_t pick = RecommendByTrainer();
    EXPECT_TRUE(pick == 4 || pick == 5) << pick;
    EXPECT_EQ(g_SaleState.horses[0], 5u);
    EXPECT_EQ(g_SaleState.adviceMessage, 12072u);
    // After an auction the form counts no more: the most valuable horse appraised at 58 or more.
    g_SaleState.auctionHeld = 1;
    script_.Forget();
    EXPECT_EQ(RecommendByTrainer(), kYoungHorseNone);   // the window closed without taking it
    EXPECT_EQ(g_SaleState.adviceMessage, 12074u);
    EXPECT_EQ(script_.Transcript(), "info young-horse 5 → 5\n");
    // Every such horse owned: the trainer's none message.
    SetYoungHorseOwner(5, 7);
    SetYoungHorseOwner(4, 7);
    SetYoungHorseOwner(3, 7);
    SetYoungHorseOwner(2, 7);
    script_.Forget();
    EXPECT_EQ(RecommendByTrainer(), kYoungHorseNone);
    EXPECT_EQ(script_.Transcript(), "say 12075\n");
    EXPECT_EQ(script_.talks[0].speaker, TrainerSpeaker(3));
}

TEST_F(SaleFloorAdvice, AConsultedSpecialBidderRemembersTheHorse) {
    Buyer(13);
    SumOwnerQuotaWeights();
    SetYoungHorseCoatColour(2, 6);   // grey: owner 13's
    // Without a trainer the consultation leaves out his lines.
    RunSingleYoungHorseSale(2);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{12018, 12025, 12037, 12039, 12043}));
    EXPECT_EQ(script_.talks.back().speaker, OwnerSpeaker(13));
    EXPECT_EQ(g_SaleState.consultedBidder[2], 13u);
    // The auction's opening remark knows it (register 0 = 1), and for another horse it does not.
    std::vector<int32_t> flags;
    script_.onTalk = [&](const test_support::TalkRecord& r) {
        if (r.message == 12076) flags.push_back(g_MessageScript.GetRegister(0));
    };
    for (uint32_t h : {2u, 3u}) {
        SetYoungHorseCoatColour(h, 6);
        ComputeBidders(h);
        YoungHorseAuction window(false);
        window.horse = static_cast<uint16_t>(h);
        window.BidderRemarks();
        script_.Close();
    }
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 0}));
    // A horse he may not bid for is only explained.
    SetYoungHorseOwner(4, 7);
    script_.Forget();
    RunSingleYoungHorseSale(4);
    EXPECT_EQ(Said(), (std::vector<uint32_t>{12060}));
}

}  // namespace
