// The broodmare sale's auction window and floor on the virtual clock, talks answered from a script:
// a mare nobody else wants goes to the player at her price, a drop-out while holding the bid does
// nothing and otherwise the best computer ranch buys, the chronicle entry of a dear mare; the
// trainer's in-form pick reorders the offer list; golden pictures of the floor and of a lot with a
// bid on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "breeding/broodmare_sale.h"
#include "breeding/broodmare_sale_floor.h"
#include "breeding/sale_core.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "framework/app.h"
#include "framework/modal_flags.h"
#include "gamekit/modal.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using test_support::ScriptedDialogue;
using test_support::TalkRecord;

constexpr uint32_t kMareLot = 0;
constexpr uint32_t kMarePrice = 2000;   // asking prices 2500, 3000, ...
constexpr uint32_t kSellerRanch = 1;
constexpr uint32_t kNothingPicked = 2400;

struct RanchBid {
    uint32_t ranch, limit;
};

class MareAuction : public plan_test::SeasonScreenWorld {
protected:
    void SetUp() override {
        SeasonScreenWorld::SetUp();
        AllocChronicle();
        // A fresh block holds whatever the heap held before: start from an empty chronicle.
        ResetChronicle();
        entries_ = CountChronicleEntries();
        for (uint32_t r : {kSellerRanch, 2u, 3u, kRanchPlayer}) MakeRanch(r, 0);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        SetPlayerFunds(500000);
        BroodmareSaleTables& t = TakeBroodmareSaleTables();
        for (uint32_t r = 0; r < kRanchCount; ++r) t.quota[r] = 10;
        StartSale(kSaleBroodmare);
        g_SaleState.playerPlaces = 3;
        PutUp(kMareLot, kMarePrice);
        script_.onTalk = [this](const TalkRecord& r) {
            said_.push_back(r.message);
            if (onTalk_) onTalk_(r);
        };
    }
    void TearDown() override {
        FreeBroodmareSaleTables();
        FreeChronicle();
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        SeasonScreenWorld::TearDown();
    }

    void PutUp(uint32_t mare, uint32_t price, uint32_t speed = 50) {
        MakeBroodmare(mare, kSellerRanch);
        SetBroodmareValueCode(mare, price / 100);
        SetBroodmareAge(mare, 6);
        SetAbilitySpeed(GetBroodmareAbilityId(mare), speed);
        SetBroodmareSaleFlag(mare, 1);
        SaleState& s = g_SaleState;
        s.horses[s.horseCount++] = static_cast<uint16_t>(mare);
        s.horses[s.horseCount] = static_cast<uint16_t>(kBroodmareNone);
    }
    void Run(const std::vector<RanchBid>& bidders) {
        g_SaleState.bidderCount = static_cast<uint32_t>(bidders.size());
        for (size_t i = 0; i < bidders.size(); ++i) {
            g_SaleState.bidders[i] = static_cast<uint16_t>(bidders[i].ranch);
            g_SaleState.bidLimits[i] = bidders[i].limit;
        }
        BroodmareSaleListWindow window;
        window.StartMare(kMareLot);
        RunModal(g_MainWindowId);
        window.Hide();
    }
    size_t CountSaid(uint32_t message) const { return static_cast<size_t>(std::count(said_.begin(), said_.end(), message)); }
    // A right click (a drop-out) a little after one of the lines is said, once.
    void DropOutAfter(std::vector<uint32_t> messages) {
        onTalk_ = [this, messages](const TalkRecord& r) {
            if (std::find(messages.begin(), messages.end(), r.message) == messages.end()) return;
            Click(400, 300, 300, true);
            onTalk_ = nullptr;
        };
    }

    ScriptedDialogue script_;
    ScopedDialogue use_{script_};
    std::vector<uint32_t> said_;
    std::function<void(const TalkRecord&)> onTalk_;
    uint32_t entries_ = 0;
};

TEST_F(MareAuction, AMareNobodyElseWantsGoesToThePlayerAtHerPrice) {
    Run({});
    EXPECT_EQ(GetBroodmareRanch(kMareLot), kRanchPlayer);
    EXPECT_EQ(g_MareSale->pricePaid[kMareLot], kMarePrice);
    EXPECT_EQ(GetPlayerFunds(), 500000u - kMarePrice);
    EXPECT_EQ(g_SaleState.playerPlaces, 2u);
    EXPECT_EQ(g_MareSale->purchases[kRanchPlayer], 1u);
    const std::vector<uint32_t> order = {12176, 12177, 12178, 12179, 12097, 12182, 12183};
    EXPECT_EQ(said_, order);
    EXPECT_EQ(CountChronicleEntries(), entries_);
}

TEST_F(MareAuction, DroppingOutWhileHoldingTheBidDoesNothing) {
    // Right after his opening bid he still holds it: nothing is asked and he buys her.
    DropOutAfter({12179});
    Run({});
    EXPECT_EQ(CountSaid(12101), 0u);
    EXPECT_EQ(GetBroodmareRanch(kMareLot), kRanchPlayer);
}

TEST_F(MareAuction, DroppingOutLetsTheBestRanchBuyAtThePriceOrItsLimit) {
    const struct {
        std::vector<RanchBid> bidders;
        uint32_t price;
    } cases[] = {{{{3, 3100}, {2, 4200}}, 4200}, {{{2, 4200}}, 2500}};
    for (const auto& c : cases) {
        MakeBroodmare(kMareLot, kSellerRanch);
        SetBroodmareValueCode(kMareLot, kMarePrice / 100);
        SetBroodmareSaleFlag(kMareLot, 1);
        said_.clear();
        script_.answers = {true};
        DropOutAfter({12180, 12181});
        Run(c.bidders);
        EXPECT_EQ(CountSaid(12101), 1u);
        EXPECT_EQ(GetBroodmareRanch(kMareLot), 2u);
        EXPECT_EQ(g_MareSale->pricePaid[kMareLot], c.price);
        EXPECT_EQ(CountSaid(12182), 0u);
    }
}

TEST_F(MareAuction, OnlyThePlayersDearPurchaseGoesIntoTheChronicle) {
    const struct {
        uint32_t price, limit, ranch, entries;
    } cases[] = {{29900, 0, kRanchPlayer, 0}, {30000, 0, kRanchPlayer, 1}, {30000, 90000, 2, 1}};
    for (const auto& c : cases) {
        MakeBroodmare(kMareLot, kSellerRanch);
        SetBroodmareValueCode(kMareLot, c.price / 100);
        SetBroodmareSaleFlag(kMareLot, 1);
        Run(c.limit ? std::vector<RanchBid>{{2, c.limit}} : std::vector<RanchBid>{});
        EXPECT_EQ(GetBroodmareRanch(kMareLot), c.ranch) << c.price;
        EXPECT_EQ(CountChronicleEntries(), entries_ + c.entries) << c.price;
    }
}

TEST_F(MareAuction, TheFloorEndsWithAConfirmedPickOrWhenThePlayerLeaves) {
    // After the report a right click asks whether he leaves: no keeps the floor, yes ends it.
    script_.answers = {false, true};
    int asked = 0;
    onTalk_ = [this, &asked](const TalkRecord& r) {
        if (r.message == 12135 || (r.message == 12156 && asked++ == 0)) Click(400, 300, 300, true);
    };
    EXPECT_EQ(ChooseSaleMare(), kBroodmareNone);
    EXPECT_EQ(said_, (std::vector<uint32_t>{12134, 12135, 12156, 12156}));
    DropInput();

    // The list button: the mare marked, the bid confirmed.
    said_.clear();
    script_.answers = {true};
    script_.picks = {test_support::PickAnswer{{0}}};
    onTalk_ = [this](const TalkRecord& r) {
        if (r.message == 12135) Click(742, 341, 300);
    };
    EXPECT_EQ(ChooseSaleMare(), kMareLot);
    EXPECT_EQ(said_, (std::vector<uint32_t>{12134, 12135, 12154}));
}

TEST_F(MareAuction, TakingPartMovesParameterFourByThePlayersPurchases) {
    // The sale takes its own tables; only ranch 1 breeds at home, so nobody else bids.
    FreeBroodmareSaleTables();
    for (uint32_t r : {2u, 3u}) SetRanchArea(r, 8);
    const struct {
        bool buys;
        std::deque<bool> answers;   // take part, (confirm the pick,) leave
        int32_t change;
    } cases[] = {{false, {true, true}, -1}, {true, {true, true, true}, 2}};
    for (const auto& c : cases) {
        PutUp(kMareLot, kMarePrice);
        SetPlayerParam(4, 50, 0);
        said_.clear();
        script_.answers = c.answers;
        script_.picks.clear();
        if (c.buys) script_.picks = {test_support::PickAnswer{{0}}};
        int reports = 0;
        onTalk_ = [this, &reports, &c](const TalkRecord& r) {
            if (r.message != 12135) return;
            if (c.buys && reports++ == 0) {
                Click(742, 341, 300);
            } else {
                Click(400, 300, 300, true);
            }
        };
        RunBroodmareSale();
        onTalk_ = nullptr;
        DropInput();
        EXPECT_EQ(GetBroodmareRanch(kMareLot), c.buys ? kRanchPlayer : kSellerRanch);
        EXPECT_EQ(static_cast<int32_t>(GetPlayerParam(4)), 50 + c.change) << c.buys;
        EXPECT_TRUE(script_.AllAnswered()) << c.buys;
    }
}

TEST_F(MareAuction, TheTrainerInFormReordersTheOfferList) {
    PutUp(1, 3000, 70);
    PutUp(2, 3000, 80);
    g_SaleState.trainer = 0;
    g_SaleState.trainerInForm = 1;
    script_.infos = {test_support::InfoAnswer{kInfoClosed}};
    EXPECT_EQ(RecommendMareByTrainer(), kBroodmareNone);
    EXPECT_EQ(script_.Count("info broodmare 2"), 1u);
    EXPECT_EQ(g_SaleState.adviceMessage, 12170u);
    // The order stays for the rest of the sale: the list pick shows it.
    const std::vector<uint16_t> order(g_SaleState.horses, g_SaleState.horses + 3);
    EXPECT_EQ(order, (std::vector<uint16_t>{2, 1, 0}));
}

TEST_F(MareAuction, GoldenPicturesOfTheFloorAndOfALotWithABid) {
    // The mare, her sire, her dam and the dam's sire named from the dictionary.
    LoadNameDictionary();
    SetBroodmareRegistryId(kMareLot, 1);
    SetRegistrySire(1, 2);
    SetRegistryDam(1, 3);
    SetRegistrySire(3, 4);
    for (uint32_t id = 1; id <= 4; ++id) {
        SetRegistryNameWord(id, 0, 11 + 3 * id);
        SetRegistryNameWord(id, 1, 51 + 3 * id);
    }
    BroodmareSaleScreen floor;
    floor.Show();
    RunFor(800);
    test_support::ExpectPresentedMatchesGolden("broodmare_sale_floor");
    floor.Close(kNothingPicked);

    g_SaleState.bidderCount = 0;
    BroodmareSaleListWindow window;
    window.StartMare(kMareLot);
    RunFor(kCallShowMs + 600);
    ASSERT_EQ(window.highBidder, kRanchPlayer);
    test_support::ExpectPresentedMatchesGolden("broodmare_auction");
    window.Hide();
}

}  // namespace
