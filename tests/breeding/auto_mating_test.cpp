// The automatic mating of the player's mares on a crafted ranch: who is served, the question and the
// choice of the delegate, the fees and the books, the funds that run out and the overseas ranches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/auto_mating.h"
#include "breeding/stallion_book.h"
#include "breeding/stallion_choice.h"
#include "database/entities/broodmare.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "info/dialogue.h"
#include "tests/breeding/mating_fixture.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_random.h"

namespace {

using breeding_test::kLineA;
using breeding_test::kLineB;
using breeding_test::kLineC;

// Runs the automatic mating on a crafted ranch and checks which mares are covered, what the player
// pays and what he is asked. SetUp fills the game state with mares, stallions, fees and funds. A
// test then changes a few of those values, queues its answers and menu choices in script_, and
// calls RunAutoMating with 4 for May or 5 for June. Results are read back from the same game
// state, often against a Mares snapshot taken before the run, while the talk is checked through
// the script's transcript. A few tests call the affordability, candidate and booking functions
// directly.
constexpr uint32_t kAutoCovered = 3;
constexpr uint32_t kAutoManager = 2;
constexpr uint32_t kStudRanch = 7;
constexpr uint32_t kAutoAmericanRanch = 42;
// The choices queued in script_ are positions in this menu, counted from 0: 0 is the ranch
// manager, 1 the secretary, 2 no mating at all.
const std::string kDelegateMenu = "menu -1,-1 牧場長 秘書 種付けしない";

// Four mares at the player's ranch: 0 and 1 empty, 2 not in foal to stallion 0 last time, 3 in foal;
// mare 4 is empty but 16. Stallions 0-3 at a stud ranch at home, 4 at the player's ranch.
class AutoMating : public breeding_test::Matings {
protected:
    void SetUp() override {
        Matings::SetUp();
        RanchWithManager(kRanchPlayer, 1, kAutoManager, 0, 0);
        MakeOwner(kOwnerPlayer);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        MakeRanch(kStudRanch, 2);
        MakeRanch(kAutoAmericanRanch, 7);
        for (uint32_t m = 0; m < 5; ++m) Mare(m, kRanchPlayer, kLineC);
        SetBroodmarePregnancy(2, 2);
        SetBroodmareMate(2, 0);
        SetBroodmarePregnancy(3, 1);
        SetBroodmareMate(3, 1);
        // One year past the limit: mares must be below 16 to be served, so mare 4 stays empty even
        // when the other empty mares are covered.
        SetBroodmareAge(4, 16);
        const uint32_t fees[5] = {1000, 1200, 1400, 1600, 500};
        const uint32_t lines[5] = {kLineA, kLineA, kLineB, kLineB, kLineA};
        for (uint32_t s = 0; s < 5; ++s) {
            Stallion(s, s < 4 ? kStudRanch : kRanchPlayer, lines[s], 1);
            SetStallionStudFee(s, fees[s]);
        }
        SetPlayerFunds(100000);
    }

    // The part of the mares' state that a mating changes. Comparing two of these shows that a run
    // left all five mares alone, in pregnancy and in named mate.
    struct Mares {
        uint32_t pregnancy[5], mate[5];
        bool operator==(const Mares& o) const {
            for (uint32_t m = 0; m < 5; ++m)
                if (pregnancy[m] != o.pregnancy[m] || mate[m] != o.mate[m]) return false;
            return true;
        }
    };
    static Mares Snapshot() {
        Mares s;
        for (uint32_t m = 0; m < 5; ++m) s.pregnancy[m] = GetBroodmarePregnancy(m), s.mate[m] = GetBroodmareMate(m);
        return s;
    }
    // The fees the player owes for the mares covered now that were not covered before.
    static uint32_t FeesOfNewCovers(const Mares& before) {
        // Works the expected sum out from the outcome, because the tests do not fix which stallion
        // the delegate picks. If mares 0, 1 and 2 went to stallions 0, 2 and 4, the sum would be
        // 1000 + 1400 + 0 = 2400, as stallion 4 stands at the player's own ranch.
        uint32_t total = 0;
        for (uint32_t m = 0; m < 5; ++m) {
            if (before.pregnancy[m] == kAutoCovered || GetBroodmarePregnancy(m) != kAutoCovered) continue;
            const uint32_t s = GetBroodmareMate(m);
            if (!IsStallionAtPlayerRanch(s)) total += GetStallionStudFee(s);
        }
        return total;
    }

    // Must stay declared before useScript_, which is built from it: members are constructed in
    // this order and destroyed in reverse, so the script outlives the scope that refers to it.
    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST_F(AutoMating, FundsMustExceedTheFeeByMoreThan3000) {
    struct Case {
        uint32_t funds, fee;
        bool affordable;
    };
    // Fees are multiples of 50; a fee above the funds is never affordable (no wrap of funds - fee).
    const Case cases[] = {{5000, 1950, true}, {5000, 2000, false}, {3050, 0, true}, {3000, 0, false},
                          {1000, 5000, false}, {0, 6350, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.funds << " for " << c.fee);
        SetPlayerFunds(c.funds);
        SetStallionStudFee(0, c.fee);
        EXPECT_EQ(IsStallionAffordable(0), c.affordable);
    }
}

TEST_F(AutoMating, OverseasRanchesOpenTheirStallionsFromRelation50) {
    Stallion(5, kAutoAmericanRanch);
    MakeRanch(96, 8);
    Stallion(6, 96);
    struct Case {
        uint32_t stallion, relation;
        bool open;
    };
    for (const Case& c : {Case{5, 49, false}, Case{5, 50, true}, Case{0, 0, true}, Case{6, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "stallion " << c.stallion << ", relation " << c.relation);
        // The relation is set on ranch 42 in all four cases. For stallions 0 and 6 the 0 is
        // therefore not their own ranch's relation; they show that a bad relation with ranch 42
        // closes nobody else's stallions.
        SetRanchRelation(kAutoAmericanRanch, c.relation);
        EXPECT_EQ(IsMatingCandidate(c.stallion), c.open);
    }
}

TEST_F(AutoMating, NothingHappensWhenAStopRuleHolds) {
    struct Case {
        const char* what;
        int type;
        uint32_t autoWeeks, funds;
        bool noEmptyMare;
    };
    // Each row breaks one rule and keeps clear of the other two. The row that covers the mares has
    // to stay last, because the pregnancies it sets are not undone, whereas weeks and funds are
    // set anew for each row.
    const Case cases[] = {
        {"May under automatic advance", 4, 2, 100000, false},
        {"funds below 5000", 5, 0, 4999, false},
        {"no empty mare below 16", 4, 0, 100000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAutoAdvanceWeeks(c.autoWeeks);
        SetPlayerFunds(c.funds);
        if (c.noEmptyMare) {
            for (uint32_t m : {0u, 1u, 2u}) SetBroodmarePregnancy(m, kAutoCovered);
        }
        const Mares before = Snapshot();
        // A yes and the secretary stand ready, so a run that wrongly went ahead could get as far
        // as mating and would show in the transcript, the mares or the funds.
        script_.answers = {true};
        script_.choices = {1};
        script_.Forget();
        RunAutoMating(c.type);
        EXPECT_EQ(script_.Transcript(), "");
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_EQ(GetPlayerFunds(), c.funds);
    }
}

TEST_F(AutoMating, NoMatingWhenThePlayerSaysNoOrChoosesNone) {
    struct Case {
        int type;
        std::vector<bool> answers;
        std::vector<int32_t> choices;
        std::string transcript;
    };
    // Three ways out: no to the question, the menu's last line, and a menu left without a choice.
    // Message 1068 follows only the explicit choice of no mating, not the cancel. The question is
    // 1064 in May and 1065 in June.
    const Case cases[] = {
        {4, {false}, {}, "ask 1064 → no\n"},
        {5, {true}, {2}, "ask 1065 → yes\n" + kDelegateMenu + " → 2\nsay 1068\n"},
        {4, {true}, {}, "ask 1064 → yes\n" + kDelegateMenu + " → cancel\n"},
    };
    const Mares before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transcript);
        script_.Forget();
        script_.answers.assign(c.answers.begin(), c.answers.end());
        script_.choices.assign(c.choices.begin(), c.choices.end());
        RunAutoMating(c.type);
        EXPECT_EQ(script_.Transcript(), c.transcript);
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_EQ(GetPlayerFunds(), 100000u);
        for (uint32_t s = 0; s < 5; ++s) EXPECT_EQ(GetStallionMatingsThisYear(s), 0u) << "stallion " << s;
    }
}

TEST_F(AutoMating, TheManagerBooksOneStallionForEachEmptyMareAndThePlayerPaysEachFeeOnce) {
    const uint32_t expense = GetMonthExpense4();
    const Mares before = Snapshot();
    script_.answers = {true};
    script_.choices = {0};
    RunAutoMating(4);
    EXPECT_EQ(script_.Transcript(), "ask 1064 → yes\n" + kDelegateMenu + " → 0\nsay 1066\n");

    uint32_t matings = 0;
    for (uint32_t s = 0; s < 5; ++s) matings += GetStallionMatingsThisYear(s);
    EXPECT_EQ(matings, 3u) << "one stallion for each of mares 0, 1 and 2";
    for (uint32_t m : {0u, 1u, 2u}) {
        EXPECT_EQ(GetBroodmarePregnancy(m), kAutoCovered) << "mare " << m;
        EXPECT_LT(GetBroodmareMate(m), 5u) << "mare " << m;
    }
    EXPECT_EQ(GetBroodmarePregnancy(3), 1u);
    EXPECT_EQ(GetBroodmareMate(3), 1u);
    EXPECT_EQ(GetBroodmarePregnancy(4), 0u) << "a mare of 16 is not served";
    // The funds and the month's expense must move by the same sum; a fee charged twice, or left
    // out of the books, makes one of the two checks fail.
    const uint32_t fees = FeesOfNewCovers(before);
    EXPECT_EQ(GetPlayerFunds(), 100000u - fees);
    EXPECT_EQ(GetMonthExpense4() - expense, fees);

    // The books: the recount of the mates named before (mare 2's of May, mare 3's), then one booking
    // for each new cover; the limits of the player's pass are 5 x health 2 + 10.
    for (uint32_t s = 0; s < 5; ++s) {
        // Mare 2 can count twice, once for her mate of before and once for the new cover. If she
        // goes back to stallion 0 and mares 0 and 1 go elsewhere, his bookings are 1 + 1 = 2.
        uint32_t bookings = 0;
        for (uint32_t m : {2u, 3u}) bookings += before.mate[m] == s;
        for (uint32_t m : {0u, 1u, 2u}) bookings += GetBroodmareMate(m) == s;
        EXPECT_EQ(GetStallionBookings(s), bookings) << "stallion " << s;
        EXPECT_EQ(GetStallionBookLimit(s), 15u) << "stallion " << s;
    }
}

TEST_F(AutoMating, AManagerWhoRefusesEveryPairingLeavesTheChoiceToChance) {
    // Policy 2 with skill 10 wants speed 50 or more and stamina 40 or less: these pairings promise
    // speed 37 and stamina 45. Mare 2 still names her stallion of May; she is served all the same.
    SetRanchPersonPolicy(kAutoManager, 2);
    SetRanchPersonSkill2(kAutoManager, 10);
    // Taken before the run because a booking made for a ranch person can raise experience 2 and 3;
    // here both must come out unchanged although three mares are served.
    const uint32_t exp2 = GetRanchPersonExp2(kAutoManager), exp3 = GetRanchPersonExp3(kAutoManager);
    script_.answers = {true};
    script_.choices = {0};
    RunAutoMating(5);
    uint32_t matings = 0;
    for (uint32_t s = 0; s < 5; ++s) matings += GetStallionMatingsThisYear(s);
    EXPECT_EQ(matings, 3u);
    for (uint32_t m : {0u, 1u, 2u}) EXPECT_EQ(GetBroodmarePregnancy(m), kAutoCovered) << "mare " << m;
    EXPECT_EQ(GetRanchPersonExp2(kAutoManager), exp2) << "a choice by chance teaches the manager nothing";
    EXPECT_EQ(GetRanchPersonExp3(kAutoManager), exp3);
}

TEST_F(AutoMating, UnderAutomaticAdvanceJunesMatingIsTheSecretarysWithoutAQuestion) {
    // Automatic advance stops the mating in May (type 4) but not in June (type 5), where it goes
    // ahead without the question or the menu.
    SetAutoAdvanceWeeks(4);
    RunAutoMating(5);
    EXPECT_EQ(script_.Transcript(), "");
    for (uint32_t m : {0u, 1u, 2u}) EXPECT_EQ(GetBroodmarePregnancy(m), kAutoCovered) << "mare " << m;
}

TEST_F(AutoMating, TheFundsRunOutForTheLaterMares) {
    // 5500 affords only the fee of 1500 and leaves 4000, which is not more than 3000 above it.
    SetPlayerFunds(5500);
    for (uint32_t s = 0; s < 5; ++s) SetStallionStudFee(s, s == 0 ? 1500 : 2500);
    // Moved away from the player's ranch, where he would cost nothing and could still serve the
    // later mares after the funds have run low.
    SetStallionRanch(4, kStudRanch);
    script_.answers = {true};
    script_.choices = {1};
    // For mare 0 the other stallions fail too: 5500 - 2500 is exactly 3000. After her fee 4000 is
    // left, and 4000 - 1500 = 2500 rules out even stallion 0, so mares 1 and 2 keep their old
    // state.
    RunAutoMating(4);
    EXPECT_EQ(GetBroodmareMate(0), 0u);
    EXPECT_EQ(GetBroodmarePregnancy(0), kAutoCovered);
    EXPECT_EQ(GetBroodmarePregnancy(1), 0u);
    EXPECT_EQ(GetBroodmarePregnancy(2), 2u);
    EXPECT_EQ(GetPlayerFunds(), 4000u);
}

TEST_F(AutoMating, ABookingCanTeachTheRanchPersonAndFillsTheBook) {
    SetRanchPersonFlagB(kAutoManager, 1);
    // With a limit of 1 the first booking already fills the book and sets the full flag. Stallion
    // 4 keeps his own limit, so his flag stays 0 after one booking.
    SetStallionBookLimit(0, 1);
    const uint32_t exp2 = GetRanchPersonExp2(kAutoManager), exp3 = GetRanchPersonExp3(kAutoManager);
    {
        // Experience 3 with 20 %, experience 2 with 50 %: 19 hits, 50 misses.
        test_support::ScriptedRandom draws({19, 50});
        BookPlayerMating(0, 0, kAutoManager);
    }
    EXPECT_EQ(GetRanchPersonExp3(kAutoManager), exp3 + 1);
    EXPECT_EQ(GetRanchPersonExp2(kAutoManager), exp2);
    EXPECT_EQ(GetStallionBookFullFlag(0), 1u);
    EXPECT_EQ(GetPlayerFunds(), 99000u);
    // kRanchPersonCount stands for nobody, so this booking has no person to teach. It comes after
    // the block above, when the scripted draws are gone.
    BookPlayerMating(4, 1, kRanchPersonCount);
    EXPECT_EQ(GetPlayerFunds(), 99000u) << "the player's own stallion costs nothing";
    EXPECT_EQ(GetStallionBookFullFlag(4), 0u);
    EXPECT_EQ(GetBroodmareMate(1), 4u);
    EXPECT_EQ(GetBroodmarePregnancy(1), kAutoCovered);
}

}  // namespace
