// The broodmare sale's market on the crafted world of the database tests: who bids for a mare and
// who may not, the extra ranches without owner by catalogue position, the surplus offers and their
// cut to 40, the transfer's money and places, the leftovers, a whole sale under automatic advance;
// and the player's talks of taking part, putting up and the refusals from a scripted dialogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "breeding/breeding_year.h"
#include "breeding/broodmare_sale.h"
#include "breeding/broodmare_sale_floor.h"
#include "breeding/sale_core.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using test_support::PickAnswer;
using test_support::ScriptedDialogue;

constexpr uint32_t kGreyRanch = 8;
constexpr uint32_t kOwnerlessA = 4, kOwnerlessB = 5;
constexpr uint32_t kShyRanch = 3;   // its owner's parameter 5 is below 4

class BroodmareSale : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        // Ranches 1, 2, 3 and 8 have owners (3's stays away), 4 and 5 none; the player's is 41.
        for (uint32_t r : {1u, 2u, kShyRanch, kOwnerlessA, kOwnerlessB, kGreyRanch, kRanchPlayer}) MakeRanch(r, 0);
        for (uint32_t r : {1u, 2u, kShyRanch, kGreyRanch}) {
            MakeOwner(r, 0, 1);
            SetOwnerRanch(r, r);
            SetOwnerParam05(r, r == kShyRanch ? 2 : 6);
            SetOwnerReputation(r, 1000 * r);
        }
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        SetPlayerFunds(0);
    }
    void TearDown() override {
        FreeBroodmareSaleTables();
        SetAutoAdvanceWeeks(0);
        World::TearDown();
    }

    uint32_t Mare(uint32_t id, uint32_t ranch, uint32_t value = 1000, uint32_t coat = 0, uint32_t age = 8) {
        MakeBroodmare(id, ranch);
        SetBroodmareValueCode(id, value / 100);
        SetBroodmareAge(id, age);
        SetAbilityCoatColour(GetBroodmareAbilityId(id), coat);
        return id;
    }
    // Tables as the sale has them, every ranch with room for `quota` and none kept.
    static BroodmareSaleTables& Tables(uint32_t quota) {
        BroodmareSaleTables& t = TakeBroodmareSaleTables();
        for (uint32_t r : {1u, 2u, kShyRanch, kGreyRanch}) t.ownerOfRanch[r] = static_cast<uint16_t>(r);
        t.excluded[kShyRanch] = 1;
        for (uint32_t r = 0; r < kRanchCount; ++r) t.quota[r] = quota;
        return t;
    }
    static void Offer(const std::vector<uint32_t>& mares) {
        StartSale(kSaleBroodmare);
        SaleState& s = g_SaleState;
        for (uint32_t m : mares) {
            SetBroodmareSaleFlag(m, 1);
            s.horses[s.horseCount++] = static_cast<uint16_t>(m);
        }
        s.horses[s.horseCount] = static_cast<uint16_t>(kBroodmareNone);
    }
    static std::vector<uint32_t> Bidders() {
        std::vector<uint32_t> b(g_SaleState.bidders, g_SaleState.bidders + g_SaleState.bidderCount);
        std::sort(b.begin(), b.end());
        return b;
    }
    static uint32_t CountMares() {
        uint32_t n = 0;
        for (uint32_t m = 0; m < kBroodmareNone; ++m) n += IsBroodmareSlotFree(m) ? 0 : 1;
        return n;
    }
};

TEST_F(BroodmareSale, ARanchNeverBidsForItsOwnMareNorRanchEightForADarkOne) {
    const uint32_t dark = Mare(0, 1, 1000, 2);
    const uint32_t grey = Mare(1, 1, 1000, 7);
    const uint32_t fromTwo = Mare(2, 2, 1000, 6);
    Tables(10);
    Offer({dark, grey, fromTwo});
    const struct {
        uint32_t mare;
        std::vector<uint32_t> bidders;
    } cases[] = {
        {dark, {2, kOwnerlessA, kOwnerlessB}},
        {grey, {2, kOwnerlessA, kOwnerlessB, kGreyRanch}},
        {fromTwo, {1, kOwnerlessA, kOwnerlessB, kGreyRanch}},
    };
    for (const auto& c : cases) {
        CollectMareBidders(c.mare);
        EXPECT_EQ(Bidders(), c.bidders) << c.mare;
        for (uint32_t i = 0; i < g_SaleState.bidderCount; ++i) {
            const uint32_t limit = g_SaleState.bidLimits[i];
            EXPECT_EQ(limit % 100, 0u);
            // Ranches with an owner bid 150-250 % of her price, the others 120-170 %.
            const bool owned = g_SaleState.bidders[i] != kOwnerlessA && g_SaleState.bidders[i] != kOwnerlessB;
            EXPECT_GE(limit, owned ? 1500u : 1200u);
            EXPECT_LE(limit, owned ? 2500u : 1700u);
        }
    }
    // A ranch whose quota is filled bids for nothing.
    g_MareSale->mareCount[2] = 10;
    CollectMareBidders(dark);
    EXPECT_EQ(Bidders(), (std::vector<uint32_t>{kOwnerlessA, kOwnerlessB}));
}

TEST_F(BroodmareSale, RanchesWithoutOwnerJoinByCataloguePosition) {
    const struct {
        uint32_t position;
        int32_t extra;
    } table[] = {{0, 5}, {9, 5}, {10, 4}, {57, 1}, {58, 0}, {70, 0}, {200, -10}};
    for (const auto& c : table) EXPECT_EQ(ExtraMareBidders(c.position), c.extra) << c.position;

    // Sixty mares of ranch 1, the dearest first in the catalogue: the last gets no ranch without
    // owner, the first both of them.
    std::vector<uint32_t> mares;
    for (uint32_t m = 0; m < 60; ++m) mares.push_back(Mare(m, 1, 6000 - 100 * m));
    BroodmareSaleTables& t = Tables(10);
    for (uint32_t r : {2u, kGreyRanch}) t.mareCount[r] = 10;   // the owners' ranches are full
    Offer(mares);
    CollectMareBidders(0);
    EXPECT_EQ(Bidders(), (std::vector<uint32_t>{kOwnerlessA, kOwnerlessB}));
    CollectMareBidders(59);
    EXPECT_TRUE(Bidders().empty());
}

TEST_F(BroodmareSale, SurplusOffersAreCutToFortyOrTopUpToEightyPercentOfTheQuota) {
    const struct {
        uint32_t mares, quota, offered;
    } cases[] = {
        {90, 0, 40},    // 45 from the lower half, cut to a random 40
        {60, 30, 36},   // 30 from the lower half, then 30 - 80 % of 30 = 6 more
    };
    for (const auto& c : cases) {
        for (uint32_t m = 0; m < kBroodmareNone; ++m) {
            ClearBroodmare(m);
            SetBroodmareSaleFlag(m, 0);
        }
        for (uint32_t m = 0; m < c.mares; ++m) Mare(m, 1, 1000 + 100 * m);
        BroodmareSaleTables& t = Tables(0);
        t.quota[1] = c.quota;
        t.mareCount[1] = c.mares;
        for (uint32_t m = 0; m < c.mares; ++m) t.mareScore[m] = m;
        OfferComputerMares({1});
        uint32_t offered = 0, best = 0;
        for (uint32_t m = 0; m < c.mares; ++m) {
            offered += GetBroodmareSaleFlag(m);
            best += m >= c.mares / 2 && GetBroodmareSaleFlag(m) != 0 ? 1 : 0;
        }
        EXPECT_EQ(offered, c.offered) << c.mares;
        EXPECT_EQ(t.mareCount[1], c.mares - c.offered) << c.mares;
        // The first pass takes only the lower half by the ranch's scores.
        if (c.quota == 0) {
            EXPECT_EQ(best, 0u);
        }
    }
}

TEST_F(BroodmareSale, ASoldMareMovesWithItsMoneyPlacesAndPrice) {
    SetPlayerFunds(50000);
    const uint32_t bought = Mare(0, 2);
    const uint32_t sold = Mare(1, kRanchPlayer);
    SetBroodmareYearsAtRanch(bought, 5);
    BroodmareSaleTables& t = Tables(10);
    Offer({bought, sold});
    g_SaleState.playerPlaces = 2;
    const uint32_t expense = GetMonthExpense2(), income = GetMonthIncome2();
    SellSaleMare(bought, kRanchPlayer, 12345);
    EXPECT_EQ(GetBroodmareRanch(bought), kRanchPlayer);
    EXPECT_EQ(GetBroodmareSaleFlag(bought), 0u);
    EXPECT_EQ(GetBroodmareYearsAtRanch(bought), 0u);
    EXPECT_EQ(t.pricePaid[bought], 12300u);
    EXPECT_EQ(GetPlayerFunds(), 50000u - 12300u);
    EXPECT_EQ(GetMonthExpense2(), expense + 12300);
    EXPECT_EQ(g_SaleState.playerPlaces, 1u);
    EXPECT_EQ(t.purchases[kRanchPlayer], 1u);

    SellSaleMare(sold, 2, 50);
    EXPECT_EQ(t.pricePaid[sold], 100u);
    EXPECT_EQ(GetMonthIncome2(), income + 100);
    EXPECT_EQ(GetPlayerFunds(), 50000u - 12300u + 100u);
    EXPECT_EQ(t.mareCount[2], 1u);
}

TEST_F(BroodmareSale, LeftoversSellAtLeastAtTheirPriceAndStayHomeWithoutABuyer) {
    std::vector<uint32_t> mares;
    for (uint32_t m = 0; m < 6; ++m) mares.push_back(Mare(m, 1, 2000 + 100 * m));
    BroodmareSaleTables& t = Tables(2);
    Offer(mares);
    SellRemainingMares();
    for (uint32_t m : mares) {
        EXPECT_EQ(GetBroodmareSaleFlag(m), 0u);
        EXPECT_NE(GetBroodmareRanch(m), 1u) << m;
        EXPECT_NE(GetBroodmareRanch(m), kShyRanch) << m;
        EXPECT_GE(t.pricePaid[m], GetBroodmarePrice(m)) << m;
        EXPECT_LE(t.pricePaid[m], GetBroodmarePrice(m) * 5 / 2) << m;
        EXPECT_EQ(t.pricePaid[m] % 100, 0u);
    }

    // No ranch may take her: she keeps her ranch and is no longer on offer.
    const uint32_t lone = Mare(10, 1, 3000);
    BroodmareSaleTables& none = Tables(2);
    for (uint32_t r = 0; r < kRanchCount; ++r) none.excluded[r] = 1;
    Offer({lone});
    SellRemainingMares();
    EXPECT_EQ(GetBroodmareRanch(lone), 1u);
    EXPECT_EQ(GetBroodmareSaleFlag(lone), 0u);
    EXPECT_EQ(none.pricePaid[lone], 0u);
}

TEST_F(BroodmareSale, AWholeSaleUnderAutomaticAdvanceKeepsTheMaresAndStoresTheDearest) {
    SetAutoAdvanceWeeks(4);
    SetToday(8, 2);
    // Ranch 3's owner stays away: his mares are neither featured nor sold, and he buys none.
    for (uint32_t m = 0; m < 12; ++m) Mare(m, 1 + m % 2, 1000 + 500 * m, m % 10, 4 + m % 6);
    for (uint32_t m = 20; m < 24; ++m) Mare(m, kShyRanch, 5000);
    const uint32_t before = CountMares();
    for (uint32_t i = 0; i < 10; ++i) SetMareSaleEntry(i, kBroodmareNone);
    ChooseMaresForComputerOwners();
    for (uint32_t m = 20; m < 24; ++m) EXPECT_EQ(GetBroodmareSaleFlag(m), 0u);
    uint32_t featured = 0;
    for (uint32_t i = 0; i < 10; ++i) featured += GetMareSaleEntry(i) < kBroodmareNone ? 1 : 0;
    EXPECT_GT(featured, 0u);

    SetToday(9, 0);
    RunBroodmareSale();
    EXPECT_EQ(CountMares(), before);
    for (uint32_t m = 0; m < kBroodmareNone; ++m) EXPECT_EQ(GetBroodmareSaleFlag(m), 0u) << m;
    for (uint32_t m = 20; m < 24; ++m) EXPECT_EQ(GetBroodmareRanch(m), kShyRanch);
    EXPECT_EQ(g_MareSale, nullptr);
    // The featured mares were sold to other ranches with room.
    for (uint32_t i = 0; i < featured; ++i) EXPECT_GT(GetMareSalePrice(i), 0u) << i;
    uint32_t previous = kMareSalePriceCap;
    for (uint32_t i = 0; i < 10; ++i) {
        const uint32_t m = GetMareSaleEntry(i);
        if (m >= kBroodmareNone) break;
        EXPECT_LE(GetMareSalePrice(i), previous);
        EXPECT_EQ(GetMareSalePrice(i) % 100, 0u);
        previous = GetMareSalePrice(i);
    }
}

TEST_F(BroodmareSale, ThePlayerIsAskedOrToldHeCannotTakePart) {
    ScriptedDialogue script;
    ScopedDialogue use(script);
    SetToday(9, 0);
    const struct {
        uint32_t mares;   // the player's, at his ranch of five places
        std::vector<bool> answers;
        std::vector<uint32_t> said;
        int32_t paramChange;
    } cases[] = {
        {5, {}, {12127}, 0},                    // full and none to put up (all over 14): no room
        {2, {false}, {12126, 12128}, -2},       // he stays away
    };
    for (const auto& c : cases) {
        for (uint32_t m = 0; m < kBroodmareNone; ++m) ClearBroodmare(m);
        for (uint32_t m = 0; m < c.mares; ++m) Mare(m, kRanchPlayer, 1000, 0, 15);
        SetPlayerParam(4, 50, 0);
        script.answers.assign(c.answers.begin(), c.answers.end());
        script.talks.clear();
        RunBroodmareSale();
        std::vector<uint32_t> said;
        for (const auto& t : script.talks) said.push_back(t.message);
        EXPECT_EQ(said, c.said) << c.mares;
        EXPECT_EQ(static_cast<int32_t>(GetPlayerParam(4)), 50 + c.paramChange) << c.mares;
    }
}

TEST_F(BroodmareSale, PuttingUpWithoutRoomLetsThePlayerGiveUp) {
    ScriptedDialogue script;
    ScopedDialogue use(script);
    const std::vector<uint16_t> offerable = {0, 1, 2};
    for (uint32_t m : offerable) Mare(m, kRanchPlayer);
    std::vector<uint16_t> chosen;
    // Five places and five mares: marking none leaves no room; he marks two the second time.
    script.answers = {true, true, false, true};
    script.picks = {PickAnswer{{}}, PickAnswer{{2, 0}}};
    EXPECT_TRUE(ChooseMaresToSell(offerable, 5, 5, chosen));
    EXPECT_EQ(chosen, (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(script.Count("ask 12133"), 1u);
    EXPECT_EQ(script.Count("ask 12132"), 1u);

    // The same with the answer yes: he does not take part.
    script.answers = {true, true, true};
    script.picks = {PickAnswer{{}}};
    EXPECT_FALSE(ChooseMaresToSell(offerable, 5, 5, chosen));
    EXPECT_TRUE(script.AllAnswered());
}

TEST_F(BroodmareSale, TheSecretaryExplainsWhyThePlayerMayNotBid) {
    ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t own = Mare(0, kRanchPlayer, 2000);
    const uint32_t other = Mare(1, 2, 2000);
    const uint32_t gone = Mare(2, 2, 2000);
    Tables(10);
    Offer({own, other});
    const struct {
        uint32_t mare, funds, message;
    } cases[] = {{own, 5000, 12160}, {own, 1000, 12158}, {other, 1000, 12158}, {gone, 5000, 12157}};
    for (const auto& c : cases) {
        SetPlayerFunds(c.funds);
        script.talks.clear();
        EXPECT_FALSE(ConfirmBidForMare(c.mare));
        ASSERT_EQ(script.talks.size(), 1u);
        EXPECT_EQ(script.talks[0].message, c.message) << c.mare;
    }
    // The consultation about her own mare gives only the refusal.
    SetPlayerFunds(5000);
    script.talks.clear();
    RunSingleBroodmareSale(own);
    ASSERT_EQ(script.talks.size(), 1u);
    EXPECT_EQ(script.talks[0].message, 12160u);
}

}  // namespace
