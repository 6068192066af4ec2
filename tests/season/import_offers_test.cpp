// The import offers and the excess sales of the year end on the crafted world: the offer rules,
// the player's picks with their talks, the automatic choices, the money and the stallion brought
// from abroad, run headless with scripted talks and picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/entity_pickers.h"
#include "info/picker_list.h"
#include "info/window_dialogue.h"
#include "media/message_context.h"
#include "season/import_offers.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/screen_ground.h"

namespace {

using namespace plan_test;

constexpr uint32_t kPool = kRanchImportPool;
constexpr uint32_t kMareFarm = 1;    // a computer farm that takes broodmares
constexpr uint32_t kStudFarm = 2;    // a computer ranch with a stud barn

struct Talk {
    uint32_t speaker;
    uint32_t message;
    int32_t reg0;
    bool operator==(const Talk&) const = default;
};

// The position of a horse in the list the offer or sale shows (its table order).
int32_t PositionIn(const std::vector<uint16_t>& list, uint32_t id) {
    return static_cast<int32_t>(std::find(list.begin(), list.end(), id) - list.begin());
}

class ImportOffers : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        // Each line said or asked, with register 0 as it stood then (the prices and counts).
        script_.onTalk = [this](const test_support::TalkRecord& t) {
            talks_.push_back({t.speaker, t.message, g_MessageScript.GetRegister(0)});
        };
        MakeRanch(kMareFarm, 0, 1, 1);
        MakeRanch(kStudFarm, 0, 0, 3);
        SetRanchFacilityF(kStudFarm, 1);
        MakeRanch(kRanchPlayer, 0, 0, 1);
        SetOwnerReputation(kOwnerPlayer, 5000);
        SetMsgRegister(0, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
        PlanWorld::TearDown();
    }
    // A broodmare with a value code (her offer price is (code × 3 / 2 + 5) × 100 at reputation 5000).
    uint32_t Mare(uint32_t id, uint32_t ranch, uint32_t valueCode = 10, uint32_t speed = 50) {
        MakeBroodmare(id, ranch);
        SetBroodmareValueCode(id, valueCode);
        SetAbilitySpeed(GetBroodmareAbilityId(id), speed);
        return id;
    }
    static Talk Manager(uint32_t message, int32_t reg0) { return {RanchManagerSpeaker(), message, reg0}; }
    static Talk Secretary(uint32_t message, int32_t reg0) { return {CurrentSecretarySpeaker(), message, reg0}; }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
    std::vector<Talk> talks_;
};

TEST(ImportOfferRules, ASoldHorseBringsHalfItsPriceCutToHundredsAndAtLeastOneHundred) {
    const uint32_t cases[][2] = {{1234, 600}, {150, 100}, {25000, 12500}, {0, 100}, {999900, 499900}};
    for (const auto& c : cases) EXPECT_EQ(ComputeExcessSalePrice(c[0]), c[1]) << c[0];
}

// ---- Broodmare offers ---------------------------------------------------------------------------------

TEST_F(ImportOffers, BelowTheReputationNothingIsOfferedAndThePoolGoesToComputerFarms) {
    SetOwnerReputation(kOwnerPlayer, 2999);
    SetPlayerFunds(900000);
    Mare(0, kPool);
    Mare(1, kPool, 40);
    const uint32_t taste = GetPlayerParam(45);

    OfferImportedBroodmares();

    EXPECT_EQ(script_.Transcript(), "");
    EXPECT_EQ(GetBroodmareRanch(0), kMareFarm);
    EXPECT_EQ(GetBroodmareRanch(1), kMareFarm);
    EXPECT_EQ(GetPlayerParam(45), taste);
    EXPECT_EQ(GetPlayerFunds(), 900000u);
}

TEST_F(ImportOffers, ThePlayerPicksWithinHisFundsChangesHisMindAndBuys) {
    SetPlayerFunds(6000);
    Mare(0, kPool, 10);    // 2,000
    Mare(1, kPool, 50);    // 8,000
    Mare(2, kPool, 100);   // 15,500: beyond the funds and their allowance of 3,000
    SetPlayerParam(45, 50, 0);
    // The first opening: the dear mare is refused, the second accepted; the purchase is declined.
    // The second: a click on the second mare's row takes her mark away (the list does it alone,
    // telling nobody), the first is taken, and the second once more refused.
    script_.picks = {{.marks = {2, 1}}, {.marks = {0, 1}, .unmarks = {1}}};
    script_.answers = {true, false, true, true};

    OfferImportedBroodmares();

    EXPECT_EQ(script_.Transcript(),
              "say 3128\nsay 3131\nask 3133 → yes\npick broodmare 3 → 1\nask 3129 → no\n"
              "ask 3133 → yes\nsay 3131\npick broodmare 3 again → 1\nask 3129 → yes\nsay 3130\n");
    const std::vector<Talk> expected = {Manager(3128, 0),        Secretary(3131, 15500), Secretary(3133, 8000),
                                        Secretary(3129, 8000),   Secretary(3133, 2000),  Secretary(3131, 8000),
                                        Secretary(3129, 2000),   Secretary(3130, 2000)};
    EXPECT_EQ(talks_, expected);
    EXPECT_EQ(GetActivityMode(), 5u);
    EXPECT_EQ(GetBroodmareRanch(0), kRanchPlayer);
    EXPECT_EQ(GetBroodmareRanch(1), kMareFarm);
    EXPECT_EQ(GetBroodmareRanch(2), kMareFarm);
    EXPECT_EQ(GetPlayerFunds(), 4000u);
    EXPECT_EQ(GetMonthExpense2(), 2000u);
    EXPECT_EQ(GetPlayerParam(45), 55u);
}

TEST_F(ImportOffers, APurchaseWithinTheAllowanceEmptiesTheFundsAndBooksWhatWasTaken) {
    // Five mares fill the five places: the pick is asked with the full-places question.
    for (uint32_t m = 10; m < 15; ++m) Mare(m, kRanchPlayer);
    SetPlayerFunds(6000);
    Mare(0, kPool, 10);   // 2,000, the lowest price
    Mare(1, kPool, 50);   // 8,000
    script_.picks = {{.marks = {1}}};
    script_.answers = {true, true};

    OfferImportedBroodmares();

    ASSERT_GE(talks_.size(), 2u);
    EXPECT_EQ(talks_[1], Secretary(3132, 8000));
    EXPECT_EQ(GetBroodmareRanch(1), kRanchPlayer);
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_EQ(GetMonthExpense2(), 6000u) << "the statement agrees with the funds";
}

TEST_F(ImportOffers, ClosingWithoutAChoiceAndConfirmingBuysNothingAndCostsTaste) {
    SetPlayerFunds(900000);
    Mare(0, kPool);
    SetPlayerParam(45, 50, 0);
    script_.picks = {{.close = true}};
    script_.answers = {true};

    OfferImportedBroodmares();

    EXPECT_EQ(script_.Transcript(), "say 3128\npick broodmare 1 → closed\nask 3141 → yes\n");
    EXPECT_EQ(GetBroodmareRanch(0), kMareFarm);
    EXPECT_EQ(GetPlayerParam(45), 48u);
    EXPECT_EQ(GetPlayerFunds(), 900000u);
}

TEST_F(ImportOffers, AutomaticAdvanceBuysNoMoreThanTheAutomaticCountWithoutAWindow) {
    SetAutoAdvanceWeeks(10);
    SetOwnerSetting(kOwnerPlayer, 14, 2);   // the automatic count is 1 with 90 %, as the seed has it
    SetPlayerFunds(900000);
    Mare(10, kRanchPlayer);
    Mare(11, kRanchPlayer);                  // 3 of 5 places free
    for (uint32_t m = 0; m < 3; ++m) Mare(m, kPool, 10 + m, 60 + m);
    const uint32_t taste = GetPlayerParam(45);

    OfferImportedBroodmares();

    EXPECT_EQ(script_.Transcript(), "");
    uint32_t bought = 0, paid = 0;
    for (uint32_t m = 0; m < 3; ++m) {
        if (GetBroodmareRanch(m) != kRanchPlayer) continue;
        ++bought;
        paid += GetBroodmarePriceEstimate(m);
    }
    EXPECT_EQ(bought, 1u);
    EXPECT_EQ(GetPlayerFunds(), 900000u - paid);
    EXPECT_EQ(GetMonthExpense2(), paid);
    EXPECT_EQ(GetPlayerParam(45), taste);
    EXPECT_EQ(FindBroodmaresOfRanchNoFilter(0, nullptr, kPool), 0u);
}

// ---- Stallion offers ------------------------------------------------------------------------------------

TEST_F(ImportOffers, WithoutAStudBarnTheManagerTellsOfTheOfferAndThePoolGoesToStudRanches) {
    MakeStallion(0, kPool);
    SetStallionStudFee(0, 500);
    SetStallionYearsAtRanch(0, 4);
    SetStallionRankHistory(0, 0, 3);
    SetPlayerFunds(ComputeStallionValue(0) + 3000);
    const uint32_t taste = GetPlayerParam(46);

    OfferImportedStallions();

    EXPECT_EQ(script_.Transcript(), "say 3140\nlist unbought-stallions 1\n");
    EXPECT_EQ(talks_[0].speaker, RanchManagerSpeaker());
    EXPECT_EQ(GetStallionRanch(0), kStudFarm);
    EXPECT_EQ(GetStallionYearsAtRanch(0), 0u);
    EXPECT_EQ(GetStallionRankHistory(0, 0), 255u);
    EXPECT_EQ(GetStallionComment(0), 0xFFFFu);
    EXPECT_EQ(script_.listed, (std::vector<std::vector<uint16_t>>{{0}}));
    EXPECT_EQ(GetPlayerParam(46), taste);
}

TEST_F(ImportOffers, WithAFullStudBarnThePlayerIsAskedAgainBuysAndSeesWhoWentElsewhere) {
    SetRanchFacilityF(kRanchPlayer, 1);   // 10 places, all taken
    for (uint32_t s = 10; s < 20; ++s) MakeStallion(s, kRanchPlayer);
    for (uint32_t s = 0; s < 2; ++s) {
        MakeStallion(s, kPool);
        SetStallionStudFee(s, 500 * (s + 1));
    }
    const uint32_t price = ComputeStallionValue(1);
    SetPlayerFunds(price + 10000);
    SetPlayerParam(46, 50, 0);
    script_.picks = {{.marks = {1}}};
    script_.answers = {true, true};

    OfferImportedStallions();

    EXPECT_EQ(script_.Transcript(), "say 3139\nask 3142 → yes\npick stallion 2 → 1\nask 3129 → yes\nsay 3130\n"
                                    "list unbought-stallions 1\n");
    EXPECT_EQ(talks_[0], Manager(3139, 0));
    EXPECT_EQ(talks_[1], Secretary(3142, static_cast<int32_t>(price)));
    EXPECT_EQ(GetStallionRanch(1), kRanchPlayer);
    EXPECT_EQ(GetStallionRanch(0), kStudFarm);
    EXPECT_EQ(GetPlayerFunds(), 10000u);
    EXPECT_EQ(GetMonthExpense3(), price);
    EXPECT_EQ(GetPlayerParam(46), 60u);
    EXPECT_EQ(script_.listed, (std::vector<std::vector<uint16_t>>{{0}}));

    // Eleven stallions on ten places: the sale is the stallions' own dialogue.
    script_.Forget();
    talks_.clear();
    std::vector<uint16_t> own(kStallionNone + 1);
    own.resize(FindPlayerRanchStallions(own.data()));
    script_.picks = {{.marks = {PositionIn(own, 12)}}};
    script_.answers = {true};
    SellExcessStallions();
    EXPECT_EQ(script_.Transcript(), "say 3186\npick stallion 11 → 1\nask 3188 → yes\nlist sold-stallions 1\n");
    EXPECT_EQ(talks_, (std::vector<Talk>{Secretary(3186, 1), Secretary(3188, 1)}));
    EXPECT_EQ(GetStallionRanch(12), kStudFarm);
    EXPECT_EQ(GetMonthIncome3(), 100u);
    EXPECT_EQ(script_.listed, (std::vector<std::vector<uint16_t>>{{12}}));
}

TEST_F(ImportOffers, AStallionComesFromAbroadOnlyForAnAlmostEmptyPoolAndARareLine) {
    SetRanchArea(42, 7);
    auto stallion = [this](uint32_t id, uint32_t ranch, uint32_t line, uint32_t age, uint32_t fee) {
        MakeStallion(id, ranch);
        SetStallionRegistryId(id, id);
        SetRegistryLine(id, line);
        SetStallionAge(id, age);
        SetStallionStudFee(id, fee);
    };
    for (uint32_t s = 0; s < 40; ++s) stallion(s, 42, 1, 10, 2500);   // too dear to come
    stallion(40, 42, 2, 12, 500);    // has a younger brother of the line abroad: comes
    stallion(41, 42, 2, 6, 2500);
    stallion(42, 42, 3, 8, 500);     // the youngest of his line: stays
    stallion(43, 42, 4, 12, 500);    // his line is common at home: stays
    stallion(44, 42, 4, 5, 2500);
    for (uint32_t s = 50; s < 56; ++s) stallion(s, kStudFarm, 4, 10, 500);
    stallion(60, kPool, 5, 10, 500);
    stallion(61, kPool, 5, 10, 500);

    EXPECT_EQ(ImportStallionFromAbroad(), kStallionNone) << "two in the pool already";
    SetStallionRanch(61, kStudFarm);
    EXPECT_EQ(ImportStallionFromAbroad(), 40u);
    EXPECT_EQ(GetStallionRanch(40), kPool);
    SetStallionRanch(60, kStudFarm);
    SetStallionRanch(40, kStudFarm);
    EXPECT_EQ(ImportStallionFromAbroad(), kStallionNone) << "nobody else qualifies";
}

// ---- Excess sales -------------------------------------------------------------------------------------------

TEST_F(ImportOffers, TwelveMaresOnTenPlacesThePlayerPicksTwoAfterBeingToldOneIsMissing) {
    SetRanchFacilityA(kRanchPlayer, 1);   // 10 places
    for (uint32_t m = 0; m < 12; ++m) Mare(m, kRanchPlayer, 200);
    SetBroodmareBreedingYears(0, 3);
    SetPlayerFunds(1000);
    script_.picks = {{.marks = {0}}, {.marks = {5}}};
    script_.answers = {true};
    const uint32_t price0 = ComputeExcessSalePrice(PriceBroodmare(0, 0, kOwnerPlayer));
    const uint32_t price5 = ComputeExcessSalePrice(PriceBroodmare(5, 0, kOwnerPlayer));
    const uint32_t relation = GetRanchRelation(kMareFarm);

    SellExcessBroodmares();

    EXPECT_EQ(script_.Transcript(), "say 3173\npick broodmare 12 → 1\nsay 3174\npick broodmare 12 again → 2\n"
                                    "ask 3175 → yes\nlist sold-broodmares 2\n");
    EXPECT_EQ(talks_, (std::vector<Talk>{Secretary(3173, 2), Secretary(3174, 1), Secretary(3175, 2)}));
    EXPECT_EQ(GetActivityMode(), 6u);
    EXPECT_EQ(GetBroodmareRanch(0), kMareFarm);
    EXPECT_EQ(GetBroodmareRanch(5), kMareFarm);
    EXPECT_EQ(GetBroodmareYearsAtRanch(0), 0u);
    EXPECT_EQ(FindPlayerRanchBroodmares(nullptr), 10u);
    EXPECT_EQ(GetRanchRelation(kMareFarm), relation + 2);
    EXPECT_EQ(GetPlayerFunds(), 1000u + price0 + price5);
    EXPECT_EQ(GetMonthIncome2(), price0 + price5);
    EXPECT_EQ(script_.listed, (std::vector<std::vector<uint16_t>>{{0, 5}}));
    EXPECT_EQ(script_.listedValues, (std::vector<std::vector<uint32_t>>{{price0, price5}}));
}

TEST_F(ImportOffers, AutomaticAdvanceSellsTheLowestScoresWithoutAWindow) {
    SetAutoAdvanceWeeks(10);
    for (uint32_t m = 0; m < 7; ++m) Mare(m, kRanchPlayer, 100, 100 - 10 * m);   // mares 5 and 6 are the slowest

    SellExcessBroodmares();

    EXPECT_EQ(script_.Transcript(), "");
    EXPECT_EQ(GetBroodmareRanch(5), kMareFarm);
    EXPECT_EQ(GetBroodmareRanch(6), kMareFarm);
    EXPECT_EQ(FindPlayerRanchBroodmares(nullptr), 5u);
}

TEST_F(ImportOffers, WithoutAStudBarnEveryStallionIsSoldUnaskedUnlessNoRanchCanTakeHim) {
    for (const bool barnElsewhere : {true, false}) {
        SCOPED_TRACE(barnElsewhere);
        script_.Forget();
        SetRanchFacilityF(kStudFarm, barnElsewhere ? 1 : 0);
        MakeStallion(0, kRanchPlayer);
        MakeStallion(1, kRanchPlayer);
        SetPlayerFunds(1000);
        SetMonthIncome3(0);

        SellExcessStallions();

        EXPECT_EQ(script_.Transcript(), barnElsewhere ? "list sold-stallions 2\n" : "");
        const uint32_t expectedRanch = barnElsewhere ? kStudFarm : kRanchPlayer;
        EXPECT_EQ(GetStallionRanch(0), expectedRanch);
        EXPECT_EQ(GetStallionRanch(1), expectedRanch);
        const uint32_t income = barnElsewhere ? 2 * 100u : 0u;
        EXPECT_EQ(GetPlayerFunds(), 1000u + income);
        EXPECT_EQ(GetMonthIncome3(), income);
    }
}

// ---- On screen -----------------------------------------------------------------------------------------------

class ImportOfferScreen : public SeasonScreenWorld {};

TEST_F(ImportOfferScreen, TheSecretaryAsksOverThePoolAndTheMareIsBought) {
    MakeRanch(kMareFarm, 0, 1, 1);
    MakeRanch(kRanchPlayer, 0, 0, 1);
    SetOwnerReputation(kOwnerPlayer, 5000);
    SetPlayerFunds(50000);
    LoadNameDictionary();
    for (uint32_t m = 0; m < 4; ++m) {
        MakeBroodmare(m, kPool);
        SetBroodmareValueCode(m, 40 + 20 * m);
        SetBroodmareAge(m, 4 + m);
        SetBroodmareRegistryId(m, 100 + m);
        SetRegistryNameWord(100 + m, 0, 21 + 3 * m);
        SetRegistryNameWord(100 + m, 1, 60 + 3 * m);
    }
    // The pool list on screen; the secretary's question about the first row comes over it.
    struct PoolOnScreen : WindowDialogue {
        int32_t Pick(PickRequest& pick) override {
            PickerOptions o = pick.options;
            o.maxMarks = 4;
            o.style = 1;
            BroodmarePickerPanel screen;
            screen.Build(pick.ids, o, CountListIds(pick.kind, pick.ids), 0, nullptr);
            g_ListMarks[0] = pick.check(pick.ids[0]) ? 1 : 0;
            screen.Hide();
            return static_cast<int32_t>(g_ListMarks[0]);
        }
    } windows;
    const test_support::BusyGround ground;
    ScopedDialogue useWindows(windows);
    platform_->input.SetCursor(400, 300);
    // 3128, yes to 3133 (looked at just before), yes to 3129, 3130.
    const uint64_t start = Now();
    for (uint64_t at : {1000, 3000, 5000, 7000}) Click(400, 300, at);
    bool looked = false;
    platform_->input.beforePoll = [&] {
        if (!looked && Now() >= start + 2900) {
            test_support::ExpectPresentedMatchesGolden("import_offer_pick_question");
            looked = true;
        }
    };
    OfferImportedBroodmares();
    platform_->input.beforePoll = nullptr;
    EXPECT_TRUE(looked);

    uint32_t bought = kBroodmareNone;
    for (uint32_t m = 0; m < 4; ++m)
        if (GetBroodmareRanch(m) == kRanchPlayer) bought = m;
    ASSERT_LT(bought, kBroodmareNone);
    EXPECT_EQ(GetPlayerFunds(), 50000u - GetBroodmarePriceEstimate(bought));
    EXPECT_EQ(GetActivityMode(), 5u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

// The sale through the game's own picker and information windows: a click on a row opens the
// horse's window, whose mark command marks it, the list comes back with the mark, and the confirm
// button ends the choice. A talk of mares still missing is only noted and a second opening of the
// picker gives up, so that a choice that cannot be finished fails the test instead of hanging it.
TEST_F(ImportOfferScreen, ThePlayerMarksTheExcessMaresOnThePickerAndTheSaleIsDone) {
    MakeRanch(kMareFarm, 0, 1, 1);
    MakeRanch(kRanchPlayer, 0, 0, 1);   // 5 places
    LoadNameDictionary();
    for (uint32_t m = 0; m < 7; ++m) {
        MakeBroodmare(m, kRanchPlayer);
        SetBroodmareValueCode(m, 40 + 10 * m);
    }
    SetPlayerFunds(1000);
    struct SaleWindows : WindowDialogue {
        void OnSay(const TalkLine& line) override {
            talks.push_back(line.message);
            if (line.message != 3174) WindowDialogue::OnSay(line);
        }
        bool OnAsk(const TalkLine& line) override {
            talks.push_back(line.message);
            return WindowDialogue::OnAsk(line);
        }
        int32_t Pick(PickRequest& pick) override {
            if (++openings > 1) {
                ADD_FAILURE() << "the picker reopens";
                for (int32_t i = 0; i < 2; ++i) g_ListMarks[i] = 1;
                return 2;
            }
            return WindowDialogue::Pick(pick);
        }
        std::vector<uint32_t> talks;
        int openings = 0;
    } windows;
    ScopedDialogue useWindows(windows);
    constexpr int kRowX = 300, kListY = 248;
    auto row = [](int r) { return Point{kRowX, kListY + 66 + 24 * r + 10}; };
    const Point confirm{648 + 20, kListY + 308 + 10};
    test_support::ScriptedPlayer player(*platform_);
    // The mark button of the broodmare window: the bottom row's second place, the close button in use.
    const Point mark{638 + 32, 528 + 32};
    player.Next()                                 // 3173: two must go
        .Click(row(0))                            // each click opens her window, whose mark
        .Click(mark)                              // button marks her, and a right click leaves it
        .RightClick(Point{400, 300})
        .Click(row(3))
        .Click(mark)
        .RightClick(Point{400, 300})
        .Click(confirm)                           // the confirm button
        .Yes()                                    // 3175: yes (the box stands clear of the button)
        .Next()                                   // the list of the sold mares: its talk
        .Click(Point{604, 438});                  // and its back button

    SellExcessBroodmares();

    EXPECT_EQ(player.Remaining(), 0u);
    // The sold mares' list has its own word (3176) at its opening.
    EXPECT_EQ(windows.talks, (std::vector<uint32_t>{3173, 3175, 3176}));
    EXPECT_EQ(windows.openings, 1);
    EXPECT_EQ(FindPlayerRanchBroodmares(nullptr), 5u);
    EXPECT_EQ(FindBroodmaresOfRanchNoFilter(0, nullptr, kMareFarm), 2u);
    EXPECT_GT(GetPlayerFunds(), 1000u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

}  // namespace
