// The broodmare information window and its commands over the generated world: the fixed price, the
// remark score and remarks, the age rule of trades, the ranch's agreement, the purchase at the fixed
// price and by negotiation with every refusal, the sale, the header's buttons, the commentator's
// offspring lines, and golden pictures of a mare of the player's and of another ranch's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "framework/input_event.h"
#include "gamekit/buttons.h"
#include "info/broodmare_commands.h"
#include "info/broodmare_panels.h"
#include "info/broodmare_window.h"
#include "info/window_hooks.h"
#include "media/message_text.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

using info_test::InfoWindowTest;

// Index that marks a mare as the player's. OtherRanchMare accepts only ranches below it, so a mare
// it returns is never already the player's.
constexpr uint32_t kPlayerRanch = 41;

// Fixture for tests that write straight into the shared database tables. The helpers change mares,
// ranches, races and results in place, so a change lasts through the rest of a test and the order
// of helper calls matters.
class BroodmareWindowTest : public InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        ClearStoredResults();
        SetMonth(0);
        // Reputation counts toward a ranch's agreement to sell, so it starts at zero and a test
        // that needs it raises it itself.
        SetOwnerReputation(kOwnerPlayer, 0);
    }
    void TearDown() override {
        // The July remark test puts its own function into the global hooks. Without this reset it
        // would still answer in the tests that run afterwards.
        ResetWindowHooks();
        InfoWindowTest::TearDown();
    }

    // A breeding mare of a home ranch other than the player's that has at least one other mare.
    static uint32_t OtherRanchMare() {
        // Scans upward and returns the first match, so repeated calls give the same mare until she
        // changes ranch. Tests that need two mares move the first to the player's ranch and call
        // again. With no match the result is kBroodmareNone, which callers must rule out before
        // using it as an id.
        for (uint32_t m = 0; m < kBroodmareNone; ++m) {
            if (IsBroodmareSlotFree(m) || IsBroodmareOutOfBreeding(m)) continue;
            const uint32_t r = GetBroodmareRanch(m);
            // At least two mares are required because MakeTradeable needs a stablemate to outvalue
            // this one; a ranch's top mare is refused in a negotiation.
            if (r >= 41 || !IsBroodmareInJapan(m) || FindBroodmaresOfRanchNoFilter(0, nullptr, r) < 2) continue;
            return m;
        }
        return kBroodmareNone;
    }
    // Every mare of the player's ranch sent elsewhere.
    static void ClearPlayersMares() {
        // Ranch 0 takes in the displaced mares, so its own count grows. The mares stay valid and
        // still turn up in later searches.
        for (uint32_t m = 0; m < kBroodmareNone; ++m)
            if (!IsBroodmareSlotFree(m) && GetBroodmareRanch(m) == kPlayerRanch) SetBroodmareRanch(m, 0);
    }
    // Then `mare` made the player's only one.
    static void MakeOnlyPlayersMare(uint32_t mare) {
        // Clearing has to come first: in the other order this mare would be sent to ranch 0 with
        // the rest.
        ClearPlayersMares();
        SetBroodmareRanch(mare, kPlayerRanch);
    }
    // Puts the calendar in week `week` of month index `month`.
    static void SetMonthWeek(uint32_t month, uint32_t week) {
        // The calendar month and week are derived from two counters, so the 13 x 4 combinations
        // are tried until the calendar shows the wanted pair. The counters then stay at the match.
        // If none fits, the test is marked as failed but runs on with the counters at 12 and 3.
        for (uint32_t p = 0; p < 13; ++p)
            for (uint32_t w = 0; w < 4; ++w) {
                SetPeriodCounter(p);
                SetWeekCounter(w);
                uint32_t m = 0, wm = 0;
                GetTodayCalendar(&m, &wm);
                if (m == month && wm == week) return;
            }
        ADD_FAILURE() << "no week " << week << " in month " << month;
    }
    // The mare made a 15-year-old, empty, of no popularity, worth `valueCode` x 100; another mare
    // of her ranch is worth more.
    static void MakeTradeable(uint32_t mare, uint32_t valueCode) {
        // An empty mare of 15 may change hands up to month index 5 and no longer from 6 on, so
        // this setup only works early in the year. The fixture starts in month 0.
        SetBroodmareAge(mare, 15);
        SetBroodmarePregnancy(mare, 0);
        SetBroodmarePopularity(mare, 0);
        SetBroodmareValueCode(mare, valueCode);
        uint16_t ids[kBroodmareNone + 1];
        const uint32_t n = FindBroodmaresOfRanchNoFilter(0, ids, GetBroodmareRanch(mare));
        // 999 lies far above the codes the tests pass in, such as 41 and 91, so this mare is not
        // the ranch's most valuable one.
        for (uint32_t i = 0; i < n; ++i)
            if (ids[i] != mare) SetBroodmareValueCode(ids[i], 999);
    }
    // The ranch's relation, every facility at `each` but A, and its person's four skills.
    static void SetStanding(uint32_t ranch, uint32_t relation, uint32_t facilityA, uint32_t skill, uint32_t each = 0) {
        SetRanchRelation(ranch, relation);
        for (auto set : {SetRanchFacilityA, SetRanchFacilityB, SetRanchFacilityC, SetRanchFacilityD, SetRanchFacilityE,
                         SetRanchFacilityF, SetRanchFacilityG, SetRanchFacilityH, SetRanchFacilityI, SetRanchFacilityJ})
            set(ranch, each);
        // Facility A is also in the loop above, so its own level must be written after it or
        // `each` would replace it.
        SetRanchFacilityA(ranch, facilityA);
        // The skills belong to the person's record, not the ranch's, so they are reached through
        // the ranch.
        const uint32_t person = GetRanchPerson(ranch);
        for (auto set : {SetRanchPersonSkill1, SetRanchPersonSkill2, SetRanchPersonSkill3, SetRanchPersonSkill4})
            set(person, skill);
    }
    static uint32_t StallionWhere(bool abroad) {
        // Returns the first stallion in use on the wanted side, or kStallionNone. The flag is
        // compared with zero first so that any nonzero value counts as true against the bool.
        for (uint32_t s = 0; s < kStallionNone; ++s)
            if (!IsStallionSlotFree(s) && (IsStallionAbroad(s) != 0) == abroad) return s;
        return kStallionNone;
    }
    // Ten graded races of distinct calendar slots, in the order of their slot codes.
    static std::vector<uint32_t> GradedRaces(size_t n) {
        std::vector<uint32_t> races;
        std::vector<uint16_t> slots;
        // May return fewer than `n` races when the range runs out, so callers check the size
        // before indexing.
        for (uint32_t race = 0; race <= 2466 && races.size() < n; ++race) {
            if (!IsGradedRace(race)) continue;
            const uint16_t code = GetRaceSlotCodeOf(race);
            // Results are stored under the slot code, and GiveOffspring always writes to the same
            // place within it. Two races sharing a code would overwrite each other's winner, so
            // only the first race of a slot is kept.
            if (!IsRaceCodeValid(code) || std::find(slots.begin(), slots.end(), code) != slots.end()) continue;
            races.push_back(race);
            slots.push_back(code);
        }
        // Races were collected by index, which need not follow the calendar. After sorting, a
        // higher position means a later slot, and the commentator test relies on that to know
        // which race comes last.
        std::sort(races.begin(), races.end(),
                  [](uint32_t a, uint32_t b) { return GetRaceSlotCodeOf(a) < GetRaceSlotCodeOf(b); });
        return races;
    }
    // A racing horse of the open class made the mare's graded-winning offspring with one win of the
    // race this season.
    static void GiveOffspring(uint32_t horse, uint32_t mare, uint32_t race) {
        SetHorseDam(horse, mare);
        SetHorseClass(horse, 6);
        SetHorseGradeWinLevel2(horse, 1);
        // The horse's age is written into the code before anything is stored. The result, its link
        // to an earlier race and the horse's last race must all use this same finished code, or
        // the horse would point to a result that is not there.
        uint16_t code = GetRaceSlotCodeOf(race);
        SetCodeAge(&code, GetHorseAge(horse));
        SetResultRunner(code, 0, 0, horse);
        // No earlier race is linked behind this one, so the horse's record consists of this single
        // win.
        SetResultPrevRace(code, 0, 0, kRaceCodeNone);
        SetHorseLastRace(horse, code);
    }
    // Returns up to `n` distinct horses in id order, all racing and at least three years old. The
    // list can be shorter, so callers check it before indexing.
    static std::vector<uint32_t> RacingHorses(size_t n) {
        std::vector<uint32_t> horses;
        for (uint32_t id = 1; id < kRacehorseOverseasFirst && horses.size() < n; ++id)
            if (!IsRacehorseSlotFree(id) && IsHorseRacing(id) && GetHorseAge(id) >= 3) horses.push_back(id);
        return horses;
    }
    // Hands the window the notification directly, without moving a pointer or hitting a button's
    // rectangle, so it tests the command's handling and not the button's place or visibility.
    static void Press(Widget& w, uint32_t command) {
        InputEvent e{};
        e.type = kEventLeftButton;
        e.code = command;
        w.OnNotify(e);
    }
};

// ---- Values and rules -----------------------------------------------------------------------------------

TEST_F(BroodmareWindowTest, ThePriceAddsTheCoveringStallionsFeeOnlyWhileSheIsInFoal) {
    const uint32_t m = OtherRanchMare(), s = StallionWhere(false);
    ASSERT_LT(m, kBroodmareNone);
    ASSERT_LT(s, kStallionNone);
    SetBroodmareValueCode(m, 30);
    SetBroodmarePopularity(m, 50);
    SetBroodmareMate(m, s);
    SetStallionStudFee(s, 500);
    struct Case {
        uint32_t pregnancy, price;
    };
    // Only state 1 brings in the stallion. The fee of 500 lifts the price from 2700 to 3100, which
    // is 400 and not the full fee, so the price is not a plain sum. States 0, 2 and 3 ignore the
    // mate even though one is set.
    for (const Case& c : {Case{1, 3100}, Case{3, 2700}, Case{0, 2700}, Case{2, 2700}}) {
        SetBroodmarePregnancy(m, c.pregnancy);
        EXPECT_EQ(BroodmarePrice(m), c.price) << "pregnancy " << c.pregnancy;
    }
}

TEST_F(BroodmareWindowTest, TheRemarkScoreCountsGutsFlexibilityAndSpeedAboveForty) {
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    const uint32_t a = GetBroodmareAbilityId(m);
    SetAbilityGuts1(a, 2);
    SetAbilityFlexibility2(a, 1);
    SetAbilitySpeed(a, 55);
    // Speed 55 gives 55 - 40 = 15, and guts and flexibility give the other 9.
    EXPECT_EQ(BroodmareRemarkScore(m), 24u);
    SetAbilitySpeed(a, 30);
    // Speed 30 is below forty and adds nothing instead of taking 10 away, so the same 9 remain.
    EXPECT_EQ(BroodmareRemarkScore(m), 9u);
}

TEST_F(BroodmareWindowTest, AgeAndMonthDecideWhetherAMareMayChangeHands) {
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    struct Case {
        uint32_t age, pregnancy, month;
        bool tooOld;
    };
    // The pairs pin the months where the answer turns: an empty mare of 15 passes in month 5 and
    // fails in 6, a mare of 16 in foal passes in 2 and fails in 3. Pregnancy 3 does not count as
    // in foal here. A mare of 17 in foal passes in both months tried, so age is not a plain upper
    // limit.
    const Case cases[] = {
        {16, 1, 0, false}, {16, 1, 2, false}, {16, 1, 3, true},  {17, 1, 0, false}, {17, 1, 11, false},
        {15, 0, 5, false}, {15, 0, 6, true},  {15, 1, 11, false}, {16, 0, 0, true}, {16, 3, 0, true},
    };
    for (const Case& c : cases) {
        SetBroodmareAge(m, c.age);
        SetBroodmarePregnancy(m, c.pregnancy);
        SetMonth(c.month);
        EXPECT_EQ(IsMareTooOldToTrade(m), c.tooOld) << c.age << " " << c.pregnancy << " " << c.month;
    }
}

TEST_F(BroodmareWindowTest, TheRanchAgreesBelow5000AndAboveTheBarOfThePrice) {
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    const uint32_t r = GetBroodmareRanch(m), person = GetRanchPerson(r);
    // Relation 16 and facility level 2: a score of 500 without the reputation.
    SetStanding(r, 16, 2, 0);
    struct Case {
        uint32_t reputation, price;
        bool agrees;
    };
    // With the same score, 4900 is accepted and 5000 refused, so the limit lies between them. A
    // reputation of 50 is enough to carry 5000 but not 10000.
    for (const Case& c : {Case{0, 4900, true}, Case{0, 5000, false}, Case{50, 5000, true}, Case{50, 10000, false}}) {
        SetOwnerReputation(kOwnerPlayer, c.reputation);
        EXPECT_EQ(RanchAgreesToSellMare(r, person, c.price), c.agrees) << c.reputation << " " << c.price;
    }
}

TEST_F(BroodmareWindowTest, MarchAndJulyRemarksFollowTheOwnersTastes) {
    const uint32_t m = OtherRanchMare(), abroad = StallionWhere(true);
    ASSERT_LT(m, kBroodmareNone);
    ASSERT_LT(abroad, kStallionNone);
    const uint32_t owner = FindRanchOwner(GetBroodmareRanch(m));
    // Owner ids lie below 238. The test stops here if the ranch has no owner, before settings are
    // written under an invalid id.
    ASSERT_LT(owner, 238u);
    SetBroodmareMate(m, abroad);
    SetBroodmarePregnancy(m, 1);
    SetOwnerSetting(owner, 12, 2);
    EXPECT_EQ(MarchBroodmareRemark(owner, m), 57058u);
    // Not in foal: the score remark.
    SetBroodmarePregnancy(m, 2);
    EXPECT_EQ(MarchBroodmareRemark(owner, m), kMareRemarkScoreMessage);
    // July reads the mating preview: a promise of potential for an owner who looks for it.
    SetBroodmarePregnancy(m, 1);
    SetOwnerParam(owner, 12, 8);
    // The fixed answer makes the July remark independent of how the generated pair would really
    // match. TearDown removes it again.
    g_WindowHooks.previewMating = [](uint32_t, uint32_t, uint32_t* fourth, uint32_t* fifth) {
        *fourth = 0;
        *fifth = 15;
    };
    EXPECT_EQ(JulyBroodmareRemark(owner, m), 57064u);
}

// ---- Purchases and the sale --------------------------------------------------------------------------------

TEST_F(BroodmareWindowTest, TheFixedPriceNeedsFundsAboveIt) {
    // The script is declared before the scope that installs it, so it is destroyed after it and no
    // dialogue call can reach a dead object.
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    const uint32_t r = GetBroodmareRanch(m);
    const uint32_t price = BroodmarePrice(m);
    // Funds equal to the price are still refused here: the fixed price needs at least one more. A
    // negotiated purchase differs and may spend the last of the funds.
    SetPlayerFunds(price);
    EXPECT_EQ(BuyBroodmareAction(m), 0);
    EXPECT_TRUE(script.Has("say 7246")) << script.Transcript();
    EXPECT_EQ(GetBroodmareRanch(m), r);
    EXPECT_EQ(GetPlayerFunds(), price);

    script.Forget();
    SetPlayerFunds(price + 1);
    // Read before the purchase, which itself raises the relation by one up to a ceiling of 100.
    const uint32_t relation = GetRanchRelation(r);
    script.answers = {true};
    EXPECT_EQ(BuyBroodmareAction(m), 1);
    EXPECT_TRUE(script.Has("ask 7247 → yes")) << script.Transcript();
    EXPECT_TRUE(script.Has("say 7248")) << script.Transcript();
    EXPECT_EQ(GetBroodmareRanch(m), kPlayerRanch);
    EXPECT_EQ(GetPlayerFunds(), 1u);
    EXPECT_EQ(GetBroodmareYearsAtRanch(m), 0u);
    EXPECT_EQ(GetRanchRelation(r), std::min(relation + 1, 100u));
}

TEST_F(BroodmareWindowTest, ANegotiatedPurchaseOf10000FromARanchOfRelation0LeavesRelation6) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    const uint32_t r = GetBroodmareRanch(m);
    // 9,100 with two twentieths added: 10,010, priced 10,000.
    MakeTradeable(m, 91);
    // The person's skill of 10 is part of how the price comes to 10,000. The asserts below check
    // that price and the ranch's consent first, so a changed formula fails there and not somewhere
    // in the talk.
    SetStanding(r, 0, 0, 10);
    SetOwnerReputation(kOwnerPlayer, 19999);
    SetRanchFacilityA(kPlayerRanch, 2);
    ClearPlayersMares();
    SetPlayerFunds(10000);
    ASSERT_EQ(PriceBroodmare(m, 1, kOwnerPlayer), 10000u);
    ASSERT_FALSE(IsTopValueMareOfRanch(m));
    // Opening the negotiation lifts the relation from 0 to 1 before the ranch is asked, so consent
    // is checked at 1. It then goes back to 0 so that the talk makes that step itself.
    SetRanchRelation(r, 1);
    ASSERT_TRUE(RanchAgreesToSellMare(r, GetRanchPerson(r), 10000));
    SetRanchRelation(r, 0);
    script.answers = {true};
    EXPECT_EQ(NegotiateBroodmareAction(m), 1) << script.Transcript();
    // Funds equal to the price let the talk go on; below price + 3000 the manager warns.
    EXPECT_TRUE(script.Has("say 2194")) << script.Transcript();
    EXPECT_TRUE(script.Has("ask 2195 → yes")) << script.Transcript();
    // One point comes from opening the talk, as the refusals below also show, and the other five
    // from the completed purchase: 0 + 1 + 5 = 6.
    EXPECT_EQ(GetRanchRelation(r), 6u);
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_EQ(GetBroodmareRanch(m), kPlayerRanch);
}

// Each case starts from a setup meant to let the purchase through and spoils a single condition.
// The expected message therefore shows which check stopped the talk.
TEST_F(BroodmareWindowTest, EveryRefusalOfTheNegotiationChangesNothingButTheFirstRelation) {
    struct Case {
        const char* name;
        uint32_t message;
        void (*setUp)(uint32_t mare);
    };
    const Case cases[] = {
        {"sale week", 2188,
         [](uint32_t mare) {
             SetMareSaleEntry(3, mare);
             SetMonthWeek(8, 3);
         }},
        {"too old", 2189, [](uint32_t mare) { SetBroodmareAge(mare, 16); }},
        {"funds", 2191, [](uint32_t) { SetPlayerFunds(100); }},
        {"room", 2192,
         [](uint32_t mare) {
             // Five breeding mares from other ranches fill the smallest ranch.
             SetRanchFacilityA(kPlayerRanch, 0);
             // The count is taken again on each pass, so the loop stops as soon as five mares have
             // arrived. Mares of the seller's ranch are passed over, which keeps the mare in
             // question and her more valuable stablemates where they are.
             for (uint32_t o = 0; o < kBroodmareNone && FindPlayerRanchBroodmares(nullptr) < 5; ++o)
                 if (!IsBroodmareSlotFree(o) && !IsBroodmareOutOfBreeding(o) &&
                     GetBroodmareRanch(o) != GetBroodmareRanch(mare))
                     SetBroodmareRanch(o, kPlayerRanch);
         }},
        {"top mare", 2193, [](uint32_t mare) { SetBroodmareValueCode(mare, 999); }},
    };
    for (const Case& c : cases) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        const uint32_t m = OtherRanchMare();
        ASSERT_LT(m, kBroodmareNone);
        const uint32_t r = GetBroodmareRanch(m);
        // The world is not rebuilt between cases, so funds, month, relation, the player's mares
        // and the sale entries are set again. Otherwise the sale entry or the full ranch of an
        // earlier case would cause a later refusal.
        MakeTradeable(m, 41);
        SetStanding(r, 0, 0, 10);
        SetOwnerReputation(kOwnerPlayer, 19999);
        SetRanchFacilityA(kPlayerRanch, 2);
        SetPlayerFunds(500000);
        SetMonth(0);
        ClearPlayersMares();
        for (uint32_t i = 0; i < 10; ++i) SetMareSaleEntry(i, kBroodmareNone);
        // Has to follow the common setup, which would otherwise undo the spoiled condition, for
        // example by giving back the funds. The funds to compare with are read only afterwards,
        // since one case changes them.
        c.setUp(m);
        const uint32_t funds = GetPlayerFunds();
        script.answers = {true};
        EXPECT_EQ(NegotiateBroodmareAction(m), 0) << c.name;
        EXPECT_TRUE(script.Has("say " + std::to_string(c.message))) << c.name << "\n" << script.Transcript();
        // A single line means the talk ended at the first failed check and did not go on to
        // further remarks.
        EXPECT_EQ(script.Count("say"), 1u) << c.name;
        // Even a refused talk leaves its one point of relation, while funds and ranch stay as they
        // were.
        EXPECT_EQ(GetRanchRelation(r), 1u) << c.name;
        EXPECT_EQ(GetPlayerFunds(), funds) << c.name;
        EXPECT_EQ(GetBroodmareRanch(m), r) << c.name;
    }
}

TEST_F(BroodmareWindowTest, OnlyAPriceOf30000OrMoreGoesIntoTheChronicle) {
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    const uint32_t r = GetBroodmareRanch(m);
    AllocChronicle();
    ResetChronicle();
    for (uint32_t price : {29999u, 30000u}) {
        SetPlayerFunds(100000);
        // Puts her back with the seller so that the second price starts from the same state as the
        // first.
        SetBroodmareRanch(m, r);
        const uint32_t before = CountChronicleEntries();
        TakeNegotiatedMare(m, r, price);
        // The entry is counted as a difference around the call, so earlier entries do not matter.
        // 30000 itself is included and 29999 is not.
        EXPECT_EQ(CountChronicleEntries() - before, price >= 30000 ? 1u : 0u) << price;
        EXPECT_EQ(GetPlayerFunds(), 100000 - price);
    }
    FreeChronicle();
}

TEST_F(BroodmareWindowTest, SellingThePlayersOnlyMareAsksFirstThenNamesThePrice) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    MakeOnlyPlayersMare(m);
    SetBroodmareAge(m, 10);
    SetBroodmarePregnancy(m, 0);
    SetBroodmareValueCode(m, 20);
    SetPlayerFunds(1000);
    script.answers = {true, true};
    // Taken before the sale, because her ranch changes with it and the amount paid must be
    // compared with the price she had while still the player's.
    const uint32_t price = PriceBroodmare(m, 0, kOwnerPlayer);
    ASSERT_EQ(SellBroodmareAction(m), 1) << script.Transcript();
    const std::vector<std::string> asked = {"ask 2179 → yes", "ask 2182 → yes", "say 2184"};
    std::vector<std::string> said;
    // Keeps only the questions and spoken lines, in order. Comparing the whole list shows that the
    // question about the last mare comes before the price and that nothing else is said.
    for (const std::string& line : script.lines)
        if (line.rfind("ask", 0) == 0 || line.rfind("say", 0) == 0) said.push_back(line);
    EXPECT_EQ(said, asked) << script.Transcript();
    EXPECT_NE(GetBroodmareRanch(m), kPlayerRanch);
    EXPECT_EQ(GetPlayerFunds(), 1000 + price);

    // Declined at the price: she stays and nothing is paid.
    script.Forget();
    // The first sale took her away, so she is made the only mare again, which brings the same
    // first question back. The second answer now declines the price.
    MakeOnlyPlayersMare(m);
    script.answers = {true, false};
    EXPECT_EQ(SellBroodmareAction(m), 0);
    EXPECT_TRUE(script.Has("say 2183")) << script.Transcript();
    EXPECT_EQ(GetBroodmareRanch(m), kPlayerRanch);
    // The sum still holds the proceeds of the first sale; the declined one adds nothing.
    EXPECT_EQ(GetPlayerFunds(), 1000 + price);
}

// ---- The window ------------------------------------------------------------------------------------------

TEST_F(BroodmareWindowTest, TheTradeButtonsFollowHerRanchAndTheArrowsTheFlags) {
    const uint32_t mine = OtherRanchMare();
    ASSERT_LT(mine, kBroodmareNone);
    // Moving this mare before the next search makes OtherRanchMare return a different one.
    SetBroodmareRanch(mine, kPlayerRanch);
    const uint32_t theirs = OtherRanchMare();
    ASSERT_LT(theirs, kBroodmareNone);
    BroodmareHeaderPanel header(mine, 0x36);
    EXPECT_TRUE(header.previous->IsShown());
    EXPECT_TRUE(header.next->IsShown());
    EXPECT_TRUE(header.sell->IsShown());
    EXPECT_FALSE(header.buy->IsShown());
    // The same panel is given another mare, so the trade buttons must be chosen anew for her and
    // not only when the panel is built.
    header.SetMare(theirs, 0);
    EXPECT_FALSE(header.sell->IsShown());
    EXPECT_TRUE(header.buy->IsShown());
    // A list of one entry: the browse clears the paging bits.
    BroodmareHeaderPanel alone(theirs, 0x36 & ~kBroodmareKind.pagingBits);
    EXPECT_FALSE(alone.previous->IsShown());
    EXPECT_FALSE(alone.next->IsShown());
    // 0x06 lacks the two bits 0x30 that the first header had, and without them the buy button
    // stays hidden even for another ranch's mare.
    BroodmareHeaderPanel noTrade(theirs, 0x06);
    EXPECT_FALSE(noTrade.buy->IsShown());
}

TEST_F(BroodmareWindowTest, ACompletedPurchaseEndsTheWindowWithResult5AndARefusalKeepsItOpen) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    BroodmareInfoWindow w;
    w.Build(m, 0x3F, 1, 0, 0, 0, 0);
    SetPlayerFunds(0);
    // -1 stands for a window that is still open, so the refusal can be told from an end by the
    // value staying unchanged.
    g_ModalResult = -1;
    Press(w, kBuyMareCommand);
    EXPECT_EQ(g_ModalResult, -1);
    EXPECT_TRUE(script.Has("say 7246")) << script.Transcript();
    // One above the price is the smallest sum the fixed price accepts.
    SetPlayerFunds(BroodmarePrice(m) + 1);
    script.answers = {true};
    Press(w, kBuyMareCommand);
    EXPECT_EQ(g_ModalResult, kInfoClosed);
    w.Hide();
}

TEST_F(BroodmareWindowTest, TheCommentatorNamesAtMostNineOffspringLatestSlotFirst) {
    const uint32_t m = OtherRanchMare();
    ASSERT_LT(m, kBroodmareNone);
    char lines[kCommentatorLines][kCommentatorLineBytes + 1];
    for (uint32_t h = 0; h < kRacehorseCount; ++h)
        if (!IsRacehorseSlotFree(h) && GetHorseDam(h) == m) SetHorseDam(h, m + 1);
    EXPECT_EQ(MakeBroodmareOffspringLines(m, lines), 1);
    EXPECT_STREQ(lines[0], GetMessageText(39010));

    const std::vector<uint32_t> races = GradedRaces(10);
    const std::vector<uint32_t> horses = RacingHorses(10);
    ASSERT_EQ(races.size(), 10u);
    ASSERT_EQ(horses.size(), 10u);
    // Horse i gets race i. As the races are sorted by slot, horses[9] holds the latest win and
    // horses[0] the earliest.
    for (size_t i = 0; i < 10; ++i) GiveOffspring(horses[i], m, races[i]);
    ASSERT_EQ(MakeBroodmareOffspringLines(m, lines), 9);
    // The latest slot (the last race) first; the earliest one is left out.
    EXPECT_NE(std::string(lines[0]).find(GetHorseName(horses[9], 0)), std::string::npos) << lines[0];
    EXPECT_NE(std::string(lines[0]).find(GetRaceName(races[9])), std::string::npos) << lines[0];
    EXPECT_NE(std::string(lines[8]).find(GetHorseName(horses[1], 0)), std::string::npos) << lines[8];
}

// ---- Pictures ------------------------------------------------------------------------------------------------

TEST_F(BroodmareWindowTest, APlayersMareInFoalAndAnotherRanchsMareLookAsDrawn) {
    const test_support::BusyGround ground;
    const uint32_t mine = OtherRanchMare();
    ASSERT_LT(mine, kBroodmareNone);
    SetBroodmareRanch(mine, kPlayerRanch);
    SetBroodmarePregnancy(mine, 1);
    SetBroodmareMate(mine, StallionWhere(false));
    SetBroodmareValueCode(mine, 100);
    SetBroodmareBestRace(mine, 2467);
    {
        BroodmareInfoWindow w;
        w.Build(mine, 0x13F, 1, 0, 0, 0, 0);
        RunFor(3000);
        ExpectGolden("broodmare_window_player_in_foal");
        w.Hide();
    }
    // The first mare now belongs to the player, so this search finds another one. The first window
    // was closed and destroyed at the end of its block and cannot show up in the second picture.
    const uint32_t theirs = OtherRanchMare();
    ASSERT_LT(theirs, kBroodmareNone);
    const std::vector<uint32_t> races = GradedRaces(1);
    const std::vector<uint32_t> horses = RacingHorses(1);
    ASSERT_FALSE(races.empty());
    ASSERT_FALSE(horses.empty());
    // Gives her a graded-winning offspring, so this picture is taken of a mare with a result to
    // tell of.
    GiveOffspring(horses[0], theirs, races[0]);
    SetBroodmareBestRace(theirs, races[0]);
    SetBroodmareValueCode(theirs, 125);
    {
        BroodmareInfoWindow w;
        w.Build(theirs, 0x13F, 1, 0, 0, 0, 0);
        RunFor(3000);
        ExpectGolden("broodmare_window_other_ranch");
        w.Hide();
    }
}

}  // namespace
