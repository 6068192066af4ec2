// The young-horse information window and its commands over the generated world: the value and the
// acquisition line, the remarks, the ranch's willingness, the purchase from a ranch, the sale of one
// of the player's young horses, naming, the offer to an owner with its refusals, the header's and
// the bottom row's buttons, the right click, the window stepping aside for a trainer list, and
// golden pictures of one of the player's yearlings and of another owner's foal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/rules/chronicle_census.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/static_objects.h"
#include "database/entities/young_horse.h"
#include "framework/input_event.h"
#include "gamekit/buttons.h"
#include "gamekit/screen_buttons.h"
#include "info/broodmare_commands.h"
#include "info/broodmare_panels.h"
#include "info/pedigree_panels.h"
#include "info/people_picker_lists.h"
#include "info/window_dialogue.h"
#include "info/window_hooks.h"
#include "info/young_horse_commands.h"
#include "info/young_horse_panels.h"
#include "info/young_horse_window.h"
#include "media/message_text.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

using info_test::InfoWindowTest;

// The player's ranch number. The helpers below also use it as an upper limit: a kept ranch below
// 41 counts as a home ranch of somebody else.
constexpr uint32_t kHomeRanch = 41;

// Puts every test on the same footing (month 0, the player's reputation 0, no notes) and holds the
// helpers that bend the generated world to a case. The tests look up their horses instead of
// naming slots, so they assert that the search found one before using it.
class YoungHorseWindowTest : public InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        // A fatal failure here leaves SetUp at once and the test body is not run, so no test works
        // without the list heap that the selling decisions draw on.
        ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1);
        SetMonth(0);
        SetOwnerReputation(kOwnerPlayer, 0);
        // With no notes at the start, a note found later in a test was made by that test or by the
        // command it ran.
        ClearAllYoungHorseNotes();
    }
    // The hooks are global and one test puts its own function there, so they are reset before the
    // next test can call it.
    void TearDown() override {
        ResetWindowHooks();
        g_ListHeap.Release();
        InfoWindowTest::TearDown();
    }

    // A yearling of a computer owner kept at a home ranch other than the player's.
    static uint32_t OwnedYearling(uint32_t skip = kYoungHorseNone) {
        // Returns the lowest fitting slot, so the same world gives the same horse until its age,
        // owner or ranch is changed. Passing the first result as skip gives a second horse; the
        // default skips nothing, because y never reaches kYoungHorseNone.
        for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
            if (y == skip || IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 1) continue;
            const uint32_t o = GetYoungHorseOwner(y), r = GetYoungHorseKeptRanch(y);
            if (o < kOwnerPlayer && r < kHomeRanch && IsYoungHorseInJapan(y)) return y;
        }
        return kYoungHorseNone;
    }
    // Every young horse of the player given to nobody.
    static void ClearPlayersYoungHorses() {
        // kOwnerCount is one past the last owner number and stands for nobody throughout these
        // tests.
        for (uint32_t y = 0; y < kYoungHorseNone; ++y)
            if (!IsYoungHorseSlotFree(y) && GetYoungHorseOwner(y) == kOwnerPlayer) SetYoungHorseOwner(y, kOwnerCount);
    }
    // Buyers for the player's young horses: owners he knows.
    static void GiveBuyers() {
        for (uint32_t o = 0; o < 20; ++o) SetOwnerRating(o, 50);
    }
    // The young horse made the player's, at his ranch, with its note.
    static void MakePlayers(uint32_t y) {
        // The result of AllocYoungNote is not looked at, so a test that needs every note taken
        // must set the owner itself instead of calling this.
        SetYoungHorseOwner(y, kOwnerPlayer);
        SetYoungHorseKeptRanch(y, kHomeRanch);
        AllocYoungNote(y);
    }
    // The ranch's relation, facility A, and its person's four skills; the other facilities at 0.
    static void SetStanding(uint32_t ranch, uint32_t relation, uint32_t facilityA, uint32_t skill) {
        SetRanchRelation(ranch, relation);
        for (auto set : {SetRanchFacilityA, SetRanchFacilityB, SetRanchFacilityC, SetRanchFacilityD, SetRanchFacilityE,
                         SetRanchFacilityF, SetRanchFacilityG, SetRanchFacilityH, SetRanchFacilityI, SetRanchFacilityJ})
            set(ranch, 0);
        SetRanchFacilityA(ranch, facilityA);
        // The person is looked up from the ranch, so callers pass the ranch number alone and all
        // four skills get the same value.
        const uint32_t person = GetRanchPerson(ranch);
        for (auto set : {SetRanchPersonSkill1, SetRanchPersonSkill2, SetRanchPersonSkill3, SetRanchPersonSkill4})
            set(person, skill);
    }
    // Hands the command straight to the widget as a left-button event. No pointer position or
    // button state is involved, so the test reaches the command's handling and not the button's.
    static void Press(Widget& w, uint32_t command) {
        InputEvent e{};
        e.type = kEventLeftButton;
        e.code = command;
        w.OnNotify(e);
    }
    // The said and asked lines of a transcript, in order.
    static std::vector<std::string> Talk(const test_support::ScriptedDialogue& script) {
        // Other transcript lines, such as the "enter" line of a name entry, are dropped here; a
        // test that wants them asks the script itself.
        std::vector<std::string> said;
        for (const std::string& line : script.lines)
            if (line.rfind("ask", 0) == 0 || line.rfind("say", 0) == 0) said.push_back(line);
        return said;
    }
};

// ---- Values, lines and remarks -----------------------------------------------------------------------------

TEST(YoungHorseValue, TheValueShowsThe0kuAndTheRemainderOnlyWhereTheyAreNotZero) {
    struct Case {
        uint32_t value;
        const char *oku, *man;
    };
    // The value splits at 10000: 12300 gives 1 and 2300, and 999900 gives 99 and 9900. The first
    // part is padded to two places and the second to four. A zero part is left empty, except that
    // a value of 0 still shows its 0 in the second part.
    for (const Case& c : {Case{12300, " 1", "2300"}, Case{10000, " 1", ""}, Case{2300, "", "2300"},
                          Case{999900, "99", "9900"}, Case{0, "", "   0"}}) {
        const ValueInOku v = FormatValueInOku(c.value);
        EXPECT_STREQ(v.oku, c.oku) << c.value;
        EXPECT_STREQ(v.man, c.man) << c.value;
    }
}

TEST_F(YoungHorseWindowTest, TheCommentatorTellsHowItWasAcquiredWithItsPriceOrValue) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    // Price and value differ on purpose: value code 30 stands for 3000, the price is 4500. The
    // amount found in a line thus tells which of the two it was built from; only kind 0 uses the
    // value.
    SetYoungHorsePrice(y, 4500);
    SetYoungHorseValueCode(y, 30);
    struct Case {
        uint32_t kind, message;
        const char* amount;   // the register's amount in the line, or none
    };
    for (const Case& c : {Case{0, 39019, "3000"}, Case{1, 39015, nullptr}, Case{2, 39016, "4500"},
                          Case{3, 39017, "4500"}, Case{4, 39018, "4500"}}) {
        SetYoungHorseAcquisition(y, c.kind);
        // Cleared so that an amount left by the case before cannot satisfy this one.
        // YoungHorseAcquisitionMessage has to run before GetMessageText, because it fills the
        // register that the text is built from.
        SetMsgRegister(0, 0);
        EXPECT_EQ(YoungHorseAcquisitionMessage(y), c.message) << c.kind;
        const std::string line = GetMessageText(c.message);
        if (c.amount) {
            char amount[32];
            // The expected amount goes through the game's own formatter, so the check does not
            // depend on how digits are laid out.
            FormatString(amount, "%k", static_cast<uint32_t>(std::stoul(c.amount)));
            EXPECT_NE(line.find(amount), std::string::npos) << c.kind << ": " << line;
        }
    }
    // The loop ended with kind 4, so a panel built now has to carry message 39018 as its single
    // line.
    YoungHorseCommentatorPanel panel(y);
    EXPECT_STREQ(panel.lines[0], GetMessageText(39018));
    EXPECT_EQ(panel.lineCount, 1);
}

TEST_F(YoungHorseWindowTest, TheAppraisalGoesByTheScoreAndBelow200ByTheYoungHorse) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    SetYoungHorsePopularity(y, 80);
    struct Case {
        uint32_t score, message;
    };
    // The first four scores are each the lowest that earns its message. Below 200 the score still
    // matters, since with the same horse 0 gives 3108 and 100 gives 3109.
    for (const Case& c : {Case{800, 3104}, Case{600, 3105}, Case{400, 3106}, Case{200, 3107}, Case{0, 3108},
                          Case{100, 3109}})
        EXPECT_EQ(YoungHorseAppraisalMessage(c.score, y), c.message) << c.score;
    // The score stays at 100 while the horse's own figures change, and the message moves from 3109
    // to 3110. This shows that below 200 the horse decides as well.
    SetYoungHorsePopularity(y, 10);
    SetYoungHorseHealth2(y, 2);
    SetYoungHorseGrowthReserve(y, 50);
    EXPECT_EQ(YoungHorseAppraisalMessage(100, y), 3110u);
}

TEST_F(YoungHorseWindowTest, TheSeasonsRemarkFollowsAgeMonthAndWeek) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    const uint32_t dam = GetYoungHorseDam(y);
    SetYoungHorseAge(y, 0);
    // Months count from 0, so 3 is April and 9 is October.
    SetMonth(3);
    EXPECT_EQ(ChooseYoungHorseSeasonRemark(y, dam), 21000u);
    SetMonth(9);
    EXPECT_EQ(ChooseYoungHorseSeasonRemark(y, dam), 21011u);
    SetYoungHorseAge(y, 2);
    EXPECT_EQ(ChooseYoungHorseSeasonRemark(y, dam), 21096u);
    SetYoungHorseAge(y, 1);
    const uint32_t autumn = ChooseYoungHorseSeasonRemark(y, dam);
    const std::vector<uint32_t> kAutumn = {21102, 21105, 21111, 21114, 21116, 21119, 21121};
    // The week picks one of seven autumn remarks by its remainder: week 40 leaves 5 and gives
    // 21119. The order of the list therefore matters as much as its contents.
    EXPECT_EQ(autumn, kAutumn[GetWeekOfYear() % 7]);
}

// ---- Purchases from a ranch ---------------------------------------------------------------------------------

TEST_F(YoungHorseWindowTest, TheRanchSellsBelow5000AlwaysAndAboveOnlyPastTheBar) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    const uint32_t r = GetYoungHorseKeptRanch(y), person = GetRanchPerson(r);
    // Relation 13 and one facility stage: a score of exactly 400.
    SetStanding(r, 13, 1, 0);
    // The limits below only mean something at this exact score, so it is asserted first. If the
    // scoring changes, the test stops here instead of failing at the prices.
    ASSERT_EQ(RanchStandingScore(r, person), 400u);
    EXPECT_TRUE(IsRanchWillingToSell(r, person, 4999));
    EXPECT_FALSE(IsRanchWillingToSell(r, person, 5000));
    // A second facility stage lifts the score enough for 9900, yet 10000 is still refused: the bar
    // rises again at that price.
    SetRanchFacilityA(r, 2);
    EXPECT_TRUE(IsRanchWillingToSell(r, person, 9900));
    EXPECT_FALSE(IsRanchWillingToSell(r, person, 10000));
    // The relation a purchase adds.
    EXPECT_EQ(PurchaseRelationGain(10, 2000), 1u);
    EXPECT_EQ(PurchaseRelationGain(35, 20000), 7u);
}

TEST_F(YoungHorseWindowTest, ABoughtYoungHorseOfNobodyBecomesThePlayersAtHisRanch) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    const uint32_t r = GetYoungHorseKeptRanch(y);
    SetYoungHorseOwner(y, kOwnerCount);
    SetYoungHorseValueCode(y, 20);
    SetStanding(r, 10, 0, 0);
    // Leaves the player without young horses, so the limit on how many of one age he may hold
    // cannot end the purchase.
    ClearPlayersYoungHorses();
    // The price is worked out before the purchase, while the horse is still nobody's, and kept for
    // the checks. Being below 5000, it is sold even at the low standing set above.
    const uint32_t price = PriceYoungHorse(y, 1, kOwnerPlayer);
    ASSERT_LT(price, 5000u);
    SetPlayerFunds(price + 3000);
    // The month's expenses are a running sum that may not start at 0, so the test compares the
    // growth and not the total.
    const uint32_t expenses = GetMonthExpense1();
    script.answers = {true};
    ASSERT_EQ(BuyYoungHorseFromRanch(y), 1) << script.Transcript();
    EXPECT_EQ(Talk(script), (std::vector<std::string>{"say 2159", "ask 2162 → yes", "say 2164", "say 2165"}));
    EXPECT_EQ(GetYoungHorseOwner(y), kOwnerPlayer);
    EXPECT_EQ(GetYoungHorseKeptRanch(y), kHomeRanch);
    EXPECT_EQ(GetPlayerFunds(), 3000u);
    EXPECT_EQ(GetMonthExpense1(), expenses + price);
    EXPECT_EQ(GetYoungHorseAcquisition(y), 2u);
    EXPECT_EQ(GetYoungHorsePrice(y), price);
    EXPECT_LT(FindYoungNote(y), kYoungNoteCount);
    // The gain is reckoned from the relation before the purchase, which was 10, and not from the
    // raised one.
    EXPECT_EQ(GetRanchRelation(r), 10 + PurchaseRelationGain(10, price));
}

TEST_F(YoungHorseWindowTest, EveryClosingOfThePurchaseChangesNothingButAFirstRelation) {
    // Each round starts from a purchase that would go through and then spoils one thing or, for
    // the poor foal case, two. The setup functions capture nothing, which lets them be held as
    // plain function pointers.
    struct Case {
        const char* name;
        uint32_t message;
        void (*setUp)(uint32_t y);
    };
    const Case cases[] = {
        {"foal in April, rich", 2154,
         [](uint32_t y) {
             SetYoungHorseAge(y, 0);
             SetMonth(3);
         }},
        {"foal in April, poor", 2154,
         [](uint32_t y) {
             SetYoungHorseAge(y, 0);
             SetMonth(3);
             // With no funds either, the answer is still 2154 and not 2155, which fixes the order:
             // age and month are tested before the money.
             SetPlayerFunds(0);
         }},
        {"funds", 2155, [](uint32_t) { SetPlayerFunds(0); }},
        {"too many", 2156,
         [](uint32_t y) {
             uint32_t n = 0;
             // Twenty other yearlings go to the player. The horse to be bought is left out, or the
             // case would end on its being owned.
             for (uint32_t o = 0; o < kYoungHorseNone && n < 20; ++o)
                 if (o != y && !IsYoungHorseSlotFree(o) && GetYoungHorseAge(o) == 1) {
                     SetYoungHorseOwner(o, kOwnerPlayer);
                     ++n;
                 }
         }},
        {"held for the sale", 2157, [](uint32_t y) { SetYoungHorseOwner(y, kOwnerHolding); }},
        {"owned", 2158, [](uint32_t y) { SetYoungHorseOwner(y, 3); }},
        {"unwilling", 2160, [](uint32_t y) { SetYoungHorseValueCode(y, 999); }},
    };
    for (const Case& c : cases) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        // Searched anew in each round, because a round may leave its horse with no owner or at
        // another age, and such a horse no longer fits the search.
        const uint32_t y = OwnedYearling();
        ASSERT_LT(y, kYoungHorseNone);
        const uint32_t r = GetYoungHorseKeptRanch(y);
        ClearPlayersYoungHorses();
        SetYoungHorseAge(y, 1);
        SetYoungHorseOwner(y, kOwnerCount);
        SetYoungHorseValueCode(y, 20);
        SetStanding(r, 0, 0, 0);
        // Ample money, so that the refusals for other reasons cannot be mistaken for the one about
        // funds.
        SetPlayerFunds(900000);
        SetMonth(0);
        c.setUp(y);
        // Taken after the case's own setup, so that only changes made by the purchase itself would
        // show.
        const uint32_t funds = GetPlayerFunds(), owner = GetYoungHorseOwner(y);
        // A yes lies ready although no question is expected. If a check let the purchase through,
        // it would go on to buy and fail the lines below.
        script.answers = {true};
        EXPECT_EQ(BuyYoungHorseFromRanch(y), 0) << c.name;
        EXPECT_EQ(Talk(script), std::vector<std::string>{"say " + std::to_string(c.message)}) << c.name;
        // The relation was set to 0, and even a refused purchase raises it to 1: the first dealing
        // with a ranch makes the acquaintance.
        EXPECT_EQ(GetRanchRelation(r), 1u) << c.name;
        EXPECT_EQ(GetPlayerFunds(), funds) << c.name;
        EXPECT_EQ(GetYoungHorseOwner(y), owner) << c.name;
    }
}

// ---- The player's young horses -------------------------------------------------------------------------------

TEST_F(YoungHorseWindowTest, SellingTheOnlyYoungHorseOfItsAgeAsksFirstThenNamesThePrice) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    GiveBuyers();
    ClearPlayersYoungHorses();
    MakePlayers(y);
    SetPlayerFunds(1000);
    const uint32_t incomes = GetMonthIncome1();
    // The first yes answers 2145, asked because this is the player's only young horse of its age;
    // the second answers the price question 2148.
    script.answers = {true, true};
    ASSERT_EQ(SellYoungHorseToOwner(y), 1) << script.Transcript();
    EXPECT_EQ(Talk(script), (std::vector<std::string>{"ask 2145 → yes", "ask 2148 → yes", "say 2150"}));
    // The command picks the buyer and the price, so the test reads both back from the horse and
    // checks the buyer only for range and for not being the player.
    const uint32_t buyer = GetYoungHorseOwner(y), price = GetYoungHorsePrice(y);
    EXPECT_LT(buyer, kOwnerCount);
    EXPECT_NE(buyer, kOwnerPlayer);
    EXPECT_LT(GetYoungHorseKeptRanch(y), kRanchCount);
    EXPECT_NE(GetYoungHorseKeptRanch(y), kHomeRanch);
    EXPECT_EQ(GetPlayerFunds(), 1000 + price);
    EXPECT_EQ(GetMonthIncome1(), incomes + price);
    EXPECT_EQ(GetYoungHorseAcquisition(y), 2u);
    // The note goes with the sale, since only the player's young horses carry one.
    EXPECT_EQ(FindYoungNoteRaw(y), kYoungNoteNone);

    // Declined at the price: it stays and nothing is paid.
    script.Forget();
    // Takes the horse back from the buyer and gives it a new note, because the sale released the
    // old one. The funds are not reset, so the last check still expects 1000 plus the first price.
    MakePlayers(y);
    script.answers = {true, false};
    EXPECT_EQ(SellYoungHorseToOwner(y), 0);
    EXPECT_EQ(Talk(script), (std::vector<std::string>{"ask 2145 → yes", "ask 2148 → no", "say 2149"}));
    EXPECT_EQ(GetYoungHorseOwner(y), kOwnerPlayer);
    EXPECT_EQ(GetPlayerFunds(), 1000 + price);
}

TEST_F(YoungHorseWindowTest, ALesserYoungHorseAmongSeveralSellsAfterThePriceQuestionAlone) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t y = OwnedYearling(), other = OwnedYearling(y);
    // Checking the second horse covers the first as well: had the first search found nothing, the
    // second would have skipped nothing and come back empty too.
    ASSERT_LT(other, kYoungHorseNone);
    GiveBuyers();
    ClearPlayersYoungHorses();
    MakePlayers(y);
    MakePlayers(other);
    // A low value makes this the lesser of the two yearlings. With another of its age staying
    // behind, question 2145 is left out and one yes is enough.
    SetYoungHorseValueCode(y, 29);
    script.answers = {true};
    ASSERT_EQ(SellYoungHorseToOwner(y), 1) << script.Transcript();
    EXPECT_EQ(Talk(script), (std::vector<std::string>{"ask 2148 → yes", "say 2150"}));
}

TEST_F(YoungHorseWindowTest, NamingStoresTheConfirmedNameAndACancelKeepsThePresentOne) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    MakePlayers(y);
    // Copied into a string, so that a later change of the name cannot alter what is compared.
    const std::string before = GetYoungHorseDisplayName(y);
    {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        // A name turned down at the question, then a cancel: the present name is kept.
        script.entries = {std::string("ホシノカケラ"), std::nullopt};
        // The no turns down the entered name at 2169. The yes answers 2167, which follows the
        // cancelled second entry and leaves the present name in place.
        script.answers = {false, true};
        EXPECT_EQ(NameYoungHorse(y), 0);
        EXPECT_EQ(Talk(script), (std::vector<std::string>{"say 2166", "ask 2169 → no", "ask 2167 → yes", "say 2168"}));
        // The question and the answer name the present name.
        ASSERT_EQ(script.talks.size(), 4u);
        EXPECT_NE(script.talks[2].text.find(before), std::string::npos);
        EXPECT_NE(script.talks[3].text.find(before), std::string::npos);
        EXPECT_EQ(GetYoungHorseDisplayName(y), before);
    }
    {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.entries = {std::string("ホシノカケラ")};
        script.answers = {true};
        EXPECT_EQ(NameYoungHorse(y), 1);
        EXPECT_TRUE(script.Has("enter horse-name 19 → ホシノカケラ")) << script.Transcript();
        EXPECT_STREQ(GetYoungHorseDisplayName(y), "ホシノカケラ");
    }
}

TEST_F(YoungHorseWindowTest, NamingWithoutANoteToBeHadEndsAtOnceAndStoresNothing) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    // Every note taken by other young horses.
    uint32_t filled = 0;
    for (uint32_t o = 0; o < kYoungHorseNone && filled < kYoungNoteCount; ++o)
        if (o != y && !IsYoungHorseSlotFree(o) && AllocYoungNote(o) < kYoungNoteCount) ++filled;
    // If the world had too few young horses to use up every note, the naming below could still get
    // one and the test would prove nothing.
    ASSERT_EQ(filled, kYoungNoteCount);
    // The owner is set directly because MakePlayers would also ask for a note.
    SetYoungHorseOwner(y, kOwnerPlayer);
    EXPECT_EQ(NameYoungHorse(y), 0);
    EXPECT_EQ(Talk(script), std::vector<std::string>{"say 2168"});
    EXPECT_EQ(FindYoungNoteRaw(y), kYoungNoteNone);
}

// ---- The offer to the owner -----------------------------------------------------------------------------------

TEST(YoungHorseOffer, ThePriceBandsNeedAScoreAboveTheirBar) {
    struct Case {
        uint32_t price, rating, reputation;
        bool accepted;
    };
    // A score has to pass its bar and not just meet it: at 5000 a rating of 40 is refused and 41
    // accepted. Bars rise with the price, as 39900 passes and 40000 fails for the same pair.
    // Reputation counts too: at 4900 an owner with rating 0 accepts at 50 but not at 49.
    const Case cases[] = {
        {39900, 100, 0, true}, {40000, 100, 0, false}, {5000, 40, 0, false}, {5000, 41, 0, true},
        {4900, 0, 50, true},   {4900, 0, 49, false},   {999900, 100, 50, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptsOfferAtPrice(c.price, c.rating, c.reputation), c.accepted)
            << c.price << " " << c.rating << " " << c.reputation;
}

// Gives one computer owner more yearlings than his quota and ranks them by his own evaluation. The
// front of the list is then a horse he keeps and the back one he will part with, which the offer
// tests rely on.
class YoungHorseOfferTest : public YoungHorseWindowTest {
public:
    // The owner's young horses of age 1 kept at home, and enough of them for his quota.
    void SetUp() override {
        YoungHorseWindowTest::SetUp();
        const uint32_t first = OwnedYearling();
        ASSERT_LT(first, kYoungHorseNone);
        owner_ = GetYoungHorseOwner(first);
        // The quota is read between summing the weights and clearing their total. The order must
        // stay, and the clearing leaves no sum behind for the tests.
        SumOwnerQuotaWeights();
        const uint32_t quota = GetOwnerQuota(owner_);
        ClearOwnerQuotaTotal();
        // At least ten horses, or two more than the quota if that is larger: a quota of 5 gives
        // 10, a quota of 12 gives 14.
        const uint32_t wanted = std::max<uint32_t>(10, quota + 2);
        for (uint32_t y = 0; y < kYoungHorseNone && horses_.size() < wanted; ++y) {
            if (IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 1 || !IsYoungHorseInJapan(y)) continue;
            if (GetYoungHorseOwner(y) == kOwnerPlayer || GetYoungHorseKeptRanch(y) >= kHomeRanch) continue;
            // Horses of other computer owners are moved to him as well, since he would seldom have
            // enough of his own.
            SetYoungHorseOwner(y, owner_);
            horses_.push_back(y);
        }
        ASSERT_EQ(horses_.size(), wanted);
        // Nobody else's young horses of age 1 are the owner's.
        for (uint32_t y = 0; y < kYoungHorseNone; ++y)
            if (!IsYoungHorseSlotFree(y) && GetYoungHorseOwner(y) == owner_ &&
                std::find(horses_.begin(), horses_.end(), y) == horses_.end())
                SetYoungHorseOwner(y, kOwnerCount);
        // Sorted only after all of them are his, because the evaluation takes the owner into
        // account. Equal scores keep their slot order, so the ranking is the same in every run.
        std::stable_sort(horses_.begin(), horses_.end(), [this](uint32_t a, uint32_t b) {
            return EvaluateYoungHorse(owner_, a, -1) > EvaluateYoungHorse(owner_, b, -1);
        });
        ClearPlayersYoungHorses();
        SetOwnerRating(owner_, 100);
    }
    uint32_t owner_ = kOwnerCount;
    std::vector<uint32_t> horses_;   // best first
};

TEST_F(YoungHorseOfferTest, TheOwnerKeepsHisBestAndSellsFromTheLowerHalf) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    EXPECT_FALSE(WillOwnerSell(owner_, horses_.front()));
    EXPECT_EQ(Talk(script), std::vector<std::string>{"say 6025"});
    script.Forget();
    EXPECT_TRUE(WillOwnerSell(owner_, horses_.back()));
    // A willing owner says nothing here; the talk goes on in the offer itself.
    EXPECT_TRUE(Talk(script).empty());
    // Below a rating of 20 he sells nothing.
    SetOwnerRating(owner_, 19);
    // The same horse he would have sold a moment ago is now refused, and with another line, so the
    // refusal comes from the rating and not from the horse.
    EXPECT_FALSE(WillOwnerSell(owner_, horses_.back()));
    EXPECT_EQ(Talk(script), std::vector<std::string>{"say 6023"});
}

TEST_F(YoungHorseOfferTest, WithoutRoomForItsKeysTheOwnerDeclines) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    std::vector<void*> taken;
    // Large blocks go first and smaller ones then fill what is left, until not even 16 bytes can
    // be had. The owner then cannot rank his horses and refuses with the line he uses for a horse
    // he keeps.
    for (uint32_t size : {4096u, 256u, 16u})
        while (void* block = g_ListHeap.Alloc(size)) taken.push_back(block);
    EXPECT_FALSE(WillOwnerSell(owner_, horses_.back()));
    // The blocks go back before TearDown releases the heap.
    for (void* block : taken) g_ListHeap.Free(block);
    EXPECT_EQ(Talk(script), std::vector<std::string>{"say 6025"});
}

TEST_F(YoungHorseOfferTest, AnAgreedOfferWithTightFundsStillBuysAndEndsTheWindowWith5) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t y = horses_.back();
    SetYoungHorseValueCode(y, 10);
    SetOwnerReputation(kOwnerPlayer, 100);
    const uint32_t price = PriceYoungHorse(y, 1, kOwnerPlayer);
    ASSERT_LT(price, 5000u);
    // A scarce age group could turn the offer down, so the test makes sure that this is not the
    // case before it expects a purchase.
    ASSERT_FALSE(IsAgeGroupScarce(owner_, y));
    // Leaves 2999 after paying, one below the 3000 left over in the ranch purchase test. The offer
    // still goes through.
    SetPlayerFunds(price + 2999);
    const uint32_t expenses = GetMonthExpense1();
    YoungHorseInfoWindow w;
    w.Build(y, 0x7F, 1, 0, 0, 0, 0);
    script.answers = {true, true};
    // Set to a value that is no result, so that what is read after the press must have been put
    // there by the command.
    g_ModalResult = -1;
    Press(w, kOfferYoungHorseCommand);
    EXPECT_EQ(g_ModalResult, kInfoClosed);
    EXPECT_EQ(Talk(script),
              (std::vector<std::string>{"ask 6032 → yes", "ask 6034 → yes", "say 6037", "say 6038"}));
    EXPECT_EQ(GetYoungHorseOwner(y), kOwnerPlayer);
    EXPECT_EQ(GetYoungHorseKeptRanch(y), kHomeRanch);
    EXPECT_EQ(GetPlayerFunds(), 2999u);
    EXPECT_EQ(GetMonthExpense1(), expenses + price);
    EXPECT_EQ(GetYoungHorsePrice(y), price);
    EXPECT_EQ(GetYoungHorseAcquisition(y), 2u);
    EXPECT_LT(FindYoungNote(y), kYoungNoteCount);
    w.Hide();
}

TEST_F(YoungHorseOfferTest, EachTestOfTheOfferGivesItsLineAndChangesNothing) {
    struct Case {
        const char* name;
        uint32_t message;
        void (*setUp)(uint32_t y, uint32_t owner);
    };
    const Case cases[] = {
        {"funds", 6029, [](uint32_t, uint32_t) { SetPlayerFunds(0); }},
        {"too many", 6030,
         [](uint32_t, uint32_t owner) {
             uint32_t n = 0;
             // The owner's own horses are passed over, because the one being offered for has to
             // stay his for the refusal to be about the number.
             for (uint32_t o = 0; o < kYoungHorseNone && n < 21; ++o)
                 if (!IsYoungHorseSlotFree(o) && GetYoungHorseAge(o) == 1 && GetYoungHorseOwner(o) != owner) {
                     SetYoungHorseOwner(o, kOwnerPlayer);
                     ++n;
                 }
         }},
        {"too dear", 6033,
         [](uint32_t y, uint32_t owner) {
             // A rating of 40 is enough for him to deal at all, which needs 20, so it is the price
             // he turns down.
             SetYoungHorseValueCode(y, 200);
             SetOwnerRating(owner, 40);
         }},
    };
    for (const Case& c : cases) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        const uint32_t y = horses_.back();
        // Takes back the yearlings that the case about too many gave to the player. The horse
        // itself is the same in each round, so its value and the owner's rating are set again too.
        ClearPlayersYoungHorses();
        SetOwnerRating(owner_, 100);
        SetYoungHorseValueCode(y, 10);
        SetPlayerFunds(900000);
        c.setUp(y, owner_);
        const uint32_t funds = GetPlayerFunds();
        script.answers = {true, true};
        EXPECT_EQ(OfferToBuyYoungHorse(y), 0) << c.name;
        // One said line and no question: each of these tests ends the offer before the player is
        // asked anything.
        EXPECT_EQ(Talk(script), std::vector<std::string>{"say " + std::to_string(c.message)})
            << c.name << "\n" << script.Transcript();
        EXPECT_EQ(GetYoungHorseOwner(y), owner_) << c.name;
        EXPECT_EQ(GetPlayerFunds(), funds) << c.name;
    }
}

TEST_F(YoungHorseOfferTest, OnlyAPriceOf20000OrMoreGoesIntoTheChronicle) {
    const uint32_t y = horses_.back();
    AllocChronicle();
    ResetChronicle();
    for (uint32_t price : {19900u, 20000u}) {
        SetPlayerFunds(100000);
        const uint32_t before = CountChronicleEntries();
        // Called directly, past the owner's consent and the pricing, so that the price can be set
        // to either side of the limit. In the second round the horse already belongs to the
        // player, which does not matter to the entry.
        TakeOfferedYoungHorse(y, owner_, price);
        EXPECT_EQ(CountChronicleEntries() - before, price >= 20000 ? 1u : 0u) << price;
        EXPECT_EQ(GetPlayerFunds(), 100000 - price);
    }
    FreeChronicle();
}

// ---- The window ------------------------------------------------------------------------------------------

TEST_F(YoungHorseWindowTest, TheHeaderShowsTheSaleForThePlayersAndBothOffersForOthers) {
    const uint32_t theirs = OwnedYearling();
    const uint32_t mine = OwnedYearling(theirs);
    ASSERT_LT(mine, kYoungHorseNone);
    MakePlayers(mine);
    YoungHorseHeaderPanel header(mine, 0x70);
    EXPECT_TRUE(header.sell->IsShown());
    EXPECT_FALSE(header.buy->IsShown());
    EXPECT_FALSE(header.offer->IsShown());
    // The same panel is switched to another horse, so the buttons must be hidden and shown anew
    // and not only when the panel is built.
    header.SetHorse(theirs, 0);
    EXPECT_FALSE(header.sell->IsShown());
    EXPECT_TRUE(header.buy->IsShown());
    EXPECT_TRUE(header.offer->IsShown());
    EXPECT_EQ(header.buy->GetScreenRect().x, header.offer->GetScreenRect().x);
    EXPECT_EQ(header.buy->GetScreenRect().y, header.offer->GetScreenRect().y);
    // A list of one entry: the browse clears the paging bits.
    YoungHorseHeaderPanel alone(theirs, 0x0B & ~kYoungHorseKind.pagingBits);
    EXPECT_FALSE(alone.previous->IsShown());
    EXPECT_FALSE(alone.next->IsShown());
}

TEST_F(YoungHorseWindowTest, ThePlayersCommandsAreInUseOnlyOnHisYoungHorse) {
    const uint32_t theirs = OwnedYearling();
    const uint32_t mine = OwnedYearling(theirs);
    ASSERT_LT(mine, kYoungHorseNone);
    MakePlayers(mine);
    YoungHorseInfoWindow w;
    w.Build(mine, 0xA8B, 1, 0, 0, 0, 0);
    EXPECT_TRUE(w.close->active);
    EXPECT_TRUE(w.remark->active);
    EXPECT_TRUE(w.naming->active);
    EXPECT_TRUE(w.note->active);
    EXPECT_TRUE(w.stable->active);
    // From the right: close, remark, naming, note, stable reservation, each 76 pixels further left.
    EXPECT_EQ(w.close->shownPos.x - w.stable->shownPos.x, 4 * kBottomButtonStep);
    // Built again without hiding first: the buttons that the player's horse put in use have to be
    // switched off for somebody else's.
    w.Build(theirs, 0xA8B, 1, 0, 0, 0, 0);
    EXPECT_TRUE(w.remark->active);
    EXPECT_FALSE(w.naming->active);
    EXPECT_FALSE(w.note->active);
    EXPECT_FALSE(w.stable->active);
    w.Hide();
}

TEST_F(YoungHorseWindowTest, ARightClickClosesOnlyWithTheCloseButtonInUseWhileTheArrowsPage) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    YoungHorseInfoWindow w;
    w.Build(y, 0x08, 1, 0, 0, 0, 0);
    InputEvent right{};
    right.type = kEventRightButton;
    g_ModalResult = -1;
    // The click counts as handled, as the 1 tells, but without a close button in use it leaves the
    // result alone.
    EXPECT_EQ(w.OnRightButton(right), 1);
    EXPECT_EQ(g_ModalResult, -1);
    InputEvent key{};
    key.code = 0x27;
    w.OnKey(key);
    EXPECT_EQ(g_ModalResult, kInfoNext);
    w.Hide();

    // Shown alone with flags 0x0B, a right click leaves.
    ClickAt(400, 150, 300, 60, true);
    // The click is arranged beforehand because this call runs the window and returns only once
    // there is a result.
    EXPECT_EQ(ShowYoungHorseInfo(y, 0x0B, 1, 0, nullptr, nullptr), kInfoLeft);
}

TEST_F(YoungHorseWindowTest, TheStableReservationRunsAndEndsTheWindowWith5) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    MakePlayers(y);
    // Static, so that the hook can write to it without capturing anything.
    static uint32_t reserved = kYoungHorseNone;
    g_WindowHooks.reserveStableForYoungHorse = [](uint32_t horse) { reserved = horse; };
    YoungHorseInfoWindow w;
    w.Build(y, kEntrustStableWord, 1, 0, 0, 0, 0);
    g_ModalResult = -1;
    Press(w, kActionCommand);
    EXPECT_EQ(reserved, y);
    EXPECT_EQ(g_ModalResult, kInfoClosed);
    w.Hide();
}

// A trainer list opened over the window (the stable reservation picks the trainer so) has the
// window's panels and bottom buttons out of its way while it is up; they come back when it closes.
TEST_F(YoungHorseWindowTest, ATrainerListOverTheWindowHasItsPanelsAsideWhileItIsUp) {
    const uint32_t y = OwnedYearling();
    ASSERT_LT(y, kYoungHorseNone);
    MakePlayers(y);
    YoungHorseInfoWindow w;
    w.Build(y, kEntrustStableWord, 1, 0, 0, 0, 0);
    // Gives the window time to finish sliding in, so that its parts stand in their shown place
    // before the list pushes them aside.
    RunFor(1000);
    // Static because the row callback captures nothing. They outlive a run of the test, which is
    // why both are filled or emptied anew below.
    static std::vector<DialogWindow*> parts;
    static std::vector<int32_t> whileUp;
    parts = {w.header, w.name, w.origin, w.pedigree, w.stable};
    whileUp.clear();
    uint16_t ids[] = {0, 1, 2, static_cast<uint16_t>(kTrainerListEnd)};
    PickRequest pick(ListKind::Trainer, PickMode::Select, ids);
    pick.options.flags = kPickerClose;
    // The rows are drawn while the list is up.
    pick.rowColour = [](uint16_t, uint32_t) -> uint16_t {
        // The first row drawn already notes the state of every part, so a panel still on its way
        // out would be caught.
        for (DialogWindow* p : parts) whileUp.push_back(p->slideState);
        return 0x7FFF;
    };
    // Set to come later, since Pick returns only when the list closes; until then rows are drawn
    // and states collected.
    ClickAt(400, 400, 2000, 60, true);   // a right click closes the list
    WindowDialogue dialogue;
    EXPECT_EQ(dialogue.Pick(pick), -1);
    // Without a drawn row the loop below would have nothing to check and would pass.
    ASSERT_FALSE(whileUp.empty());
    for (int32_t state : whileUp) EXPECT_EQ(state, kSlideAtB);
    for (DialogWindow* p : parts) EXPECT_EQ(p->slideState, kSlideShown);
    w.Hide();
}

// ---- Pictures ------------------------------------------------------------------------------------------------

// Each picture in a test of its own: a window's hide leaves the main window as the test left it.
TEST_F(YoungHorseWindowTest, APlayersYearlingLooksAsDrawn) {
    const uint32_t mine = OwnedYearling(OwnedYearling());
    ASSERT_LT(mine, kYoungHorseNone);
    MakePlayers(mine);
    // How it was acquired and its value appear in the picture, so they are fixed here and not left
    // to the generated world.
    SetYoungHorseAcquisition(mine, 1);
    SetYoungHorseValueCode(mine, 123);
    const test_support::BusyGround ground;
    YoungHorseInfoWindow w;
    w.Build(mine, 0xAFF, 1, 0, 0, 0, 0);
    // Long enough for the sliding parts to come to rest; a picture taken during the slide would
    // depend on timing.
    RunFor(3000);
    ExpectGolden("young_horse_window_player_yearling");
    w.Hide();
}

TEST_F(YoungHorseWindowTest, AnotherOwnersFoalShowsTheBuyAndOfferButtonsAtOnePlace) {
    const uint32_t theirs = OwnedYearling();
    ASSERT_LT(theirs, kYoungHorseNone);
    // The search finds yearlings only, so the horse is made a foal afterwards.
    SetYoungHorseAge(theirs, 0);
    SetYoungHorseAcquisition(theirs, 2);
    SetYoungHorsePrice(theirs, 2300);
    SetYoungHorseValueCode(theirs, 100);
    const test_support::BusyGround ground;
    YoungHorseInfoWindow w;
    w.Build(theirs, 0x7F, 1, 0, 0, 0, 0);
    RunFor(3000);
    ExpectGolden("young_horse_window_other_foal");
    w.Hide();
}

}  // namespace
