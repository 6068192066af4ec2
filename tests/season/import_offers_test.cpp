// The import offers and the excess sales of the year end on the crafted world: the offer rules,
// the player's picks with their talks, the automatic choices, the money and the stallion brought
// from abroad, run headless with scripted talks and picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "database/ability.h"
#include "database/broodmare.h"
#include "database/find_queries.h"
#include "database/game_state.h"
#include "database/horse_names.h"
#include "database/owner.h"
#include "database/owner_evaluation.h"
#include "database/owner_params.h"
#include "database/pedigree_registry.h"
#include "database/player_params.h"
#include "database/ranch.h"
#include "database/stallion.h"
#include "gamekit/talk_speakers.h"
#include "info/entity_pickers.h"
#include "info/picker_list.h"
#include "media/message_context.h"
#include "season/import_offers.h"
#include "season/year_end_windows.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"

namespace {

using namespace plan_test;

constexpr uint32_t kPool = kRanchImportPool;
constexpr uint32_t kMareFarm = 1;    // a computer farm that takes broodmares
constexpr uint32_t kStudFarm = 2;    // a computer ranch with a stud barn

struct Talk {
    int32_t speaker;
    uint32_t message;
    int32_t reg0;
    bool operator==(const Talk&) const = default;
};

// What the scripted talks and windows saw.
struct Seen {
    std::vector<Talk> talks;
    std::deque<int> answers;   // for the questions in turn; yes when none is left
    int picks = 0;
    std::vector<int32_t> pickOptions;
    uint32_t modeWhilePicking = 99;
    std::vector<uint16_t> listed;
    std::vector<uint32_t> listedPrices;
    int lists = 0;
};
Seen g_Seen;

// One opening of a picker: it marks through the caller's check and unmark as the information
// window would, and returns what the picker returns.
using PickStep = std::function<int32_t(uint16_t* ids, InfoCheckFn check, InfoUnmarkFn unmark)>;
std::deque<PickStep> g_Steps;
std::vector<uint8_t> g_Marks(kBroodmareNone + 1);

int32_t Position(const uint16_t* ids, uint32_t id) {
    int32_t p = 0;
    while (ids[p] != id) ++p;
    return p;
}
// Marks the horse when the check lets it; returns whether it is marked.
bool Mark(uint16_t* ids, uint32_t id, InfoCheckFn check) {
    const int32_t p = Position(ids, id);
    if (!check || check(id)) g_Marks[p] = 1;
    return g_Marks[p] != 0;
}
int32_t MarkCount() { return static_cast<int32_t>(std::count(g_Marks.begin(), g_Marks.end(), 1)); }

template <uint32_t End>
int32_t ScriptedPick(uint16_t* ids, int32_t options, InfoCheckFn check, InfoUnmarkFn unmark) {
    ++g_Seen.picks;
    g_Seen.pickOptions.push_back(options);
    g_Seen.modeWhilePicking = GetActivityMode();
    if (!(options & kYearEndListReopen)) std::fill(g_Marks.begin(), g_Marks.end(), 0);
    if (g_Steps.empty()) {
        // Nothing scripted is left: every horse is marked, which ends any loop.
        ADD_FAILURE() << "an unscripted pick";
        for (uint32_t i = 0; ids[i] < End; ++i) g_Marks[i] = 1;
        return MarkCount();
    }
    PickStep step = g_Steps.front();
    g_Steps.pop_front();
    return step(ids, check, unmark);
}

void Listed(uint16_t* ids, const uint32_t* prices, uint32_t end) {
    ++g_Seen.lists;
    for (uint32_t i = 0; ids[i] < end; ++i) {
        g_Seen.listed.push_back(ids[i]);
        if (prices) g_Seen.listedPrices.push_back(prices[i]);
    }
}

class ImportOffers : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        g_Seen = Seen{};
        g_Steps.clear();
        std::fill(g_Marks.begin(), g_Marks.end(), 0);
        g_ImportOfferWindows = {
            [](int32_t speaker, uint32_t message) {
                g_Seen.talks.push_back({speaker, message, g_MessageScript.GetRegister(0)});
            },
            [](int32_t speaker, uint32_t message) -> int {
                g_Seen.talks.push_back({speaker, message, g_MessageScript.GetRegister(0)});
                if (g_Seen.answers.empty()) return 1;
                const int answer = g_Seen.answers.front();
                g_Seen.answers.pop_front();
                return answer;
            },
            ScriptedPick<kBroodmareNone>,
            ScriptedPick<kStallionNone>,
            [](int32_t position) { return static_cast<int>(g_Marks[position]); },
            [](uint16_t* ids) { Listed(ids, nullptr, kStallionNone); },
            [](uint16_t* ids, const uint32_t* prices) { Listed(ids, prices, kBroodmareNone); },
            [](uint16_t* ids, const uint32_t* prices) { Listed(ids, prices, kStallionNone); },
        };
        MakeRanch(kMareFarm, 0, 1, 1);
        MakeRanch(kStudFarm, 0, 0, 3);
        SetRanchFacilityF(kStudFarm, 1);
        MakeRanch(kRanchPlayer, 0, 0, 1);
        SetOwnerReputation(kOwnerPlayer, 5000);
        SetMsgRegister(0, 0);
    }
    void TearDown() override {
        g_ImportOfferWindows = DefaultImportOfferWindows();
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

    EXPECT_TRUE(g_Seen.talks.empty());
    EXPECT_EQ(g_Seen.picks, 0);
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
    g_Steps.push_back([](uint16_t* ids, InfoCheckFn check, InfoUnmarkFn) {
        EXPECT_FALSE(Mark(ids, 2, check));
        EXPECT_TRUE(Mark(ids, 1, check));
        return MarkCount();
    });
    g_Steps.push_back([](uint16_t* ids, InfoCheckFn check, InfoUnmarkFn) {
        g_Marks[Position(ids, 1)] = 0;
        EXPECT_TRUE(Mark(ids, 0, check));
        EXPECT_FALSE(Mark(ids, 1, check));
        return MarkCount();
    });
    g_Seen.answers = {1, 0, 1, 1};

    OfferImportedBroodmares();

    const std::vector<Talk> expected = {Manager(3128, 0),        Secretary(3131, 15500), Secretary(3133, 8000),
                                        Secretary(3129, 8000),   Secretary(3133, 2000),  Secretary(3131, 8000),
                                        Secretary(3129, 2000),   Secretary(3130, 2000)};
    EXPECT_EQ(g_Seen.talks, expected);
    EXPECT_EQ(g_Seen.pickOptions, (std::vector<int32_t>{kYearEndListClose, kYearEndListClose | kYearEndListReopen}));
    EXPECT_EQ(g_Seen.modeWhilePicking, 5u);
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
    g_Steps.push_back([](uint16_t* ids, InfoCheckFn check, InfoUnmarkFn) {
        EXPECT_TRUE(Mark(ids, 1, check));
        return MarkCount();
    });

    OfferImportedBroodmares();

    ASSERT_GE(g_Seen.talks.size(), 2u);
    EXPECT_EQ(g_Seen.talks[1], Secretary(3132, 8000));
    EXPECT_EQ(GetBroodmareRanch(1), kRanchPlayer);
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_EQ(GetMonthExpense2(), 6000u) << "the statement agrees with the funds";
}

TEST_F(ImportOffers, ClosingWithoutAChoiceAndConfirmingBuysNothingAndCostsTaste) {
    SetPlayerFunds(900000);
    Mare(0, kPool);
    SetPlayerParam(45, 50, 0);
    g_Steps.push_back([](uint16_t*, InfoCheckFn, InfoUnmarkFn) { return -1; });

    OfferImportedBroodmares();

    ASSERT_EQ(g_Seen.talks.size(), 2u);
    EXPECT_EQ(g_Seen.talks[1].message, 3141u);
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

    EXPECT_TRUE(g_Seen.talks.empty());
    EXPECT_EQ(g_Seen.picks + g_Seen.lists, 0);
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

    ASSERT_EQ(g_Seen.talks.size(), 1u);
    EXPECT_EQ(g_Seen.talks[0].speaker, RanchManagerSpeaker());
    EXPECT_EQ(g_Seen.talks[0].message, 3140u);
    EXPECT_EQ(g_Seen.picks, 0);
    EXPECT_EQ(GetStallionRanch(0), kStudFarm);
    EXPECT_EQ(GetStallionYearsAtRanch(0), 0u);
    EXPECT_EQ(GetStallionRankHistory(0, 0), 255u);
    EXPECT_EQ(GetStallionComment(0), 0xFFFFu);
    EXPECT_EQ(g_Seen.listed, (std::vector<uint16_t>{0}));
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
    g_Steps.push_back([](uint16_t* ids, InfoCheckFn check, InfoUnmarkFn) {
        EXPECT_TRUE(Mark(ids, 1, check));
        return MarkCount();
    });

    OfferImportedStallions();

    ASSERT_EQ(g_Seen.talks.size(), 4u);
    EXPECT_EQ(g_Seen.talks[0], Manager(3139, 0));
    EXPECT_EQ(g_Seen.talks[1], Secretary(3142, static_cast<int32_t>(price)));
    EXPECT_EQ(GetStallionRanch(1), kRanchPlayer);
    EXPECT_EQ(GetStallionRanch(0), kStudFarm);
    EXPECT_EQ(GetPlayerFunds(), 10000u);
    EXPECT_EQ(GetMonthExpense3(), price);
    EXPECT_EQ(GetPlayerParam(46), 60u);
    EXPECT_EQ(g_Seen.listed, (std::vector<uint16_t>{0}));

    // Eleven stallions on ten places: the sale is the stallions' own dialogue.
    g_Seen = Seen{};
    g_Steps.push_back([](uint16_t* ids, InfoCheckFn, InfoUnmarkFn) {
        Mark(ids, 12, nullptr);
        return MarkCount();
    });
    SellExcessStallions();
    EXPECT_EQ(g_Seen.talks, (std::vector<Talk>{Secretary(3186, 1), Secretary(3188, 1)}));
    EXPECT_EQ(GetStallionRanch(12), kStudFarm);
    EXPECT_EQ(GetMonthIncome3(), 100u);
    EXPECT_EQ(g_Seen.listed, (std::vector<uint16_t>{12}));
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
    g_Steps.push_back([](uint16_t* ids, InfoCheckFn, InfoUnmarkFn) {
        Mark(ids, 0, nullptr);
        return MarkCount();
    });
    g_Steps.push_back([](uint16_t* ids, InfoCheckFn, InfoUnmarkFn) {
        Mark(ids, 5, nullptr);
        return MarkCount();
    });
    const uint32_t price0 = ComputeExcessSalePrice(PriceBroodmare(0, 0, kOwnerPlayer));
    const uint32_t price5 = ComputeExcessSalePrice(PriceBroodmare(5, 0, kOwnerPlayer));
    const uint32_t relation = GetRanchRelation(kMareFarm);

    SellExcessBroodmares();

    EXPECT_EQ(g_Seen.talks, (std::vector<Talk>{Secretary(3173, 2), Secretary(3174, 1), Secretary(3175, 2)}));
    EXPECT_EQ(g_Seen.modeWhilePicking, 6u);
    EXPECT_EQ(GetBroodmareRanch(0), kMareFarm);
    EXPECT_EQ(GetBroodmareRanch(5), kMareFarm);
    EXPECT_EQ(GetBroodmareYearsAtRanch(0), 0u);
    EXPECT_EQ(FindPlayerRanchBroodmares(nullptr), 10u);
    EXPECT_EQ(GetRanchRelation(kMareFarm), relation + 2);
    EXPECT_EQ(GetPlayerFunds(), 1000u + price0 + price5);
    EXPECT_EQ(GetMonthIncome2(), price0 + price5);
    EXPECT_EQ(g_Seen.listed, (std::vector<uint16_t>{0, 5}));
    EXPECT_EQ(g_Seen.listedPrices, (std::vector<uint32_t>{price0, price5}));
}

TEST_F(ImportOffers, AutomaticAdvanceSellsTheLowestScoresWithoutAWindow) {
    SetAutoAdvanceWeeks(10);
    for (uint32_t m = 0; m < 7; ++m) Mare(m, kRanchPlayer, 100, 100 - 10 * m);   // mares 5 and 6 are the slowest

    SellExcessBroodmares();

    EXPECT_TRUE(g_Seen.talks.empty());
    EXPECT_EQ(g_Seen.picks + g_Seen.lists, 0);
    EXPECT_EQ(GetBroodmareRanch(5), kMareFarm);
    EXPECT_EQ(GetBroodmareRanch(6), kMareFarm);
    EXPECT_EQ(FindPlayerRanchBroodmares(nullptr), 5u);
}

TEST_F(ImportOffers, WithoutAStudBarnEveryStallionIsSoldUnaskedUnlessNoRanchCanTakeHim) {
    for (const bool barnElsewhere : {true, false}) {
        SCOPED_TRACE(barnElsewhere);
        g_Seen = Seen{};
        SetRanchFacilityF(kStudFarm, barnElsewhere ? 1 : 0);
        MakeStallion(0, kRanchPlayer);
        MakeStallion(1, kRanchPlayer);
        SetPlayerFunds(1000);
        SetMonthIncome3(0);

        SellExcessStallions();

        EXPECT_EQ(g_Seen.picks, 0);
        EXPECT_TRUE(g_Seen.talks.empty());
        const uint32_t expectedRanch = barnElsewhere ? kStudFarm : kRanchPlayer;
        EXPECT_EQ(GetStallionRanch(0), expectedRanch);
        EXPECT_EQ(GetStallionRanch(1), expectedRanch);
        const uint32_t income = barnElsewhere ? 2 * 100u : 0u;
        EXPECT_EQ(GetPlayerFunds(), 1000u + income);
        EXPECT_EQ(GetMonthIncome3(), income);
        EXPECT_EQ(g_Seen.lists, barnElsewhere ? 1 : 0);
    }
}

// ---- On screen -----------------------------------------------------------------------------------------------

class ImportOfferScreen : public SeasonScreenWorld {
protected:
    void TearDown() override {
        g_ImportOfferWindows = DefaultImportOfferWindows();
        SeasonScreenWorld::TearDown();
    }
};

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
    g_ImportOfferWindows.pickBroodmares = [](uint16_t* ids, int32_t options, InfoCheckFn check, InfoUnmarkFn) {
        PickerOptions o;
        o.flags = options;
        o.maxMarks = 4;
        o.style = 1;
        BroodmarePickerPanel screen;
        screen.Build(ids, o, CountPickerIds(ids, kBroodmareNone), 0, nullptr);
        g_ListMarks[0] = check(ids[0]) ? 1 : 0;
        screen.Hide();
        return static_cast<int32_t>(g_ListMarks[0]);
    };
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
std::vector<uint32_t> g_SaleTalks;
int g_SalePickerOpenings = 0;

TEST_F(ImportOfferScreen, ThePlayerMarksTheExcessMaresOnThePickerAndTheSaleIsDone) {
    MakeRanch(kMareFarm, 0, 1, 1);
    MakeRanch(kRanchPlayer, 0, 0, 1);   // 5 places
    LoadNameDictionary();
    for (uint32_t m = 0; m < 7; ++m) {
        MakeBroodmare(m, kRanchPlayer);
        SetBroodmareValueCode(m, 40 + 10 * m);
    }
    SetPlayerFunds(1000);
    g_SaleTalks.clear();
    g_SalePickerOpenings = 0;
    g_ImportOfferWindows.say = [](int32_t speaker, uint32_t message) {
        g_SaleTalks.push_back(message);
        if (message != 3174) DefaultImportOfferWindows().say(speaker, message);
    };
    g_ImportOfferWindows.ask = [](int32_t speaker, uint32_t message) {
        g_SaleTalks.push_back(message);
        return DefaultImportOfferWindows().ask(speaker, message);
    };
    g_ImportOfferWindows.pickBroodmares = [](uint16_t* ids, int32_t options, InfoCheckFn check, InfoUnmarkFn unmark) {
        if (++g_SalePickerOpenings > 1) {
            ADD_FAILURE() << "the picker reopens";
            for (int32_t i = 0; i < 2; ++i) g_ListMarks[i] = 1;
            return 2;
        }
        return DefaultImportOfferWindows().pickBroodmares(ids, options, check, unmark);
    };
    constexpr int kRowX = 300, kListY = 248;
    auto row = [](int r) { return Point{kRowX, kListY + 66 + 24 * r + 10}; };
    const Point confirm{648 + 20, kListY + 308 + 10};
    test_support::ScriptedPlayer player(*platform_);
    player.Next()                                 // 3173: two must go
        .Click(row(0))                            // each click marks its mare through her window
        .Click(row(3))
        .Click(confirm)                           // the confirm button
        .Click(confirm)                           // 3175: yes (the box opens under the pointer)
        .Next()                                   // the list of the sold mares: its talk
        .Click(Point{604, 438});                  // and its back button

    SellExcessBroodmares();

    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(g_SaleTalks, (std::vector<uint32_t>{3173, 3175}));
    EXPECT_EQ(g_SalePickerOpenings, 1);
    EXPECT_EQ(FindPlayerRanchBroodmares(nullptr), 5u);
    EXPECT_EQ(FindBroodmaresOfRanchNoFilter(0, nullptr, kMareFarm), 2u);
    EXPECT_GT(GetPlayerFunds(), 1000u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

}  // namespace
