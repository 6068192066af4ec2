// The player's mating planner on a crafted ranch: the reasons it has nothing to do, the first-use
// explanation and the suggestions, the refusals of a pairing in their order, the comment's rules, the
// factor remark and a whole mating with its fee and relations, answered from a script.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "breeding/auto_mating.h"
#include "breeding/mating_planner.h"
#include "breeding/mating_services.h"
#include "breeding/stallion_book.h"
#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "events/event_manager.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_windows.h"
#include "tests/breeding/mating_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using breeding_test::kLineA;
using breeding_test::kLineB;
using breeding_test::kLineC;
using test_support::InfoAnswer;
using test_support::PickAnswer;

constexpr uint32_t kPlannerManager = 2;
constexpr uint32_t kNearStud = 7;   // in the player's area
constexpr uint32_t kFarStud = 8;    // in another area of home
constexpr uint32_t kPlayerArea = 1;
constexpr uint32_t kEmpty = 0, kInFoal = 1, kNotInFoal = 2, kPlannerCovered = 3;

// Mares 0-2 at the player's ranch, empty, aged 8. Stallions 0 (fee 1000) at a stud ranch of the
// player's area, 1 (fee 1200) at one of another area, 2 (fee 500) at the player's ranch; each line
// has a share, no own stallion is quiet enough to suggest, and the planner was explained before.
class MatingPlanner : public breeding_test::Matings {
protected:
    void SetUp() override {
        Matings::SetUp();
        RanchWithManager(kRanchPlayer, kPlayerArea, kPlannerManager, 0, 0);
        MakeOwner(kOwnerPlayer);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
        MakeRanch(kNearStud, kPlayerArea);
        MakeRanch(kFarStud, 3);
        for (uint32_t m = 0; m < 3; ++m) Mare(m, kRanchPlayer, kLineB);
        const uint32_t ranches[3] = {kNearStud, kFarStud, kRanchPlayer};
        const uint32_t fees[3] = {1000, 1200, 500};
        const uint32_t lines[3] = {kLineA, kLineB, kLineC};
        for (uint32_t s = 0; s < 3; ++s) {
            Stallion(s, ranches[s], lines[s]);
            SetStallionStudFee(s, fees[s]);
        }
        SetPlayerFunds(100000);
        SetMonth(4);
        EventManager::SetHappened(10, 3, 1);
        g_MatingMare = kBroodmareNone;
    }

    // The first week of the calendar month (0 January).
    static void SetMonth(uint32_t month, uint32_t year = 3) {
        for (uint32_t period = 0; period < 13; ++period)
            for (uint32_t week = 0; week < 4; ++week) {
                SetToday(period, week, year);
                if (GetCalendarMonth() == month) return;
            }
        FAIL() << "no week of month " << month;
    }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

TEST_F(MatingPlanner, EndsAtOnceWhenNoMareCanBeCovered) {
    struct Case {
        const char* what;
        uint32_t month;
        uint32_t mares;      // how many of mares 0-2 stay at the ranch
        uint32_t age, state;
        const char* transcript;
    };
    const Case cases[] = {
        {"no broodmare", 4, 0, 8, kEmpty, "say 1000\n"},
        {"only mares of 16", 4, 3, 16, kEmpty, "say 1001\n"},
        {"every mare covered or in foal, May", 4, 3, 8, kPlannerCovered, "say 1002\n"},
        {"every mare covered or in foal, June", 5, 3, 8, kInFoal, "say 1003\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMonth(c.month);
        for (uint32_t m = 0; m < 3; ++m) {
            SetBroodmareRanch(m, m < c.mares ? kRanchPlayer : kNearStud);
            SetBroodmareAge(m, c.age);
            SetBroodmarePregnancy(m, c.state);
        }
        script_.Forget();
        RunMatingPlanner();
        EXPECT_EQ(script_.Transcript(), c.transcript);
    }
}

TEST_F(MatingPlanner, TheFirstRunExplainsUntilThePlayerUnderstandsThenEveryRunSuggests) {
    EventManager::SetHappened(10, 3, 0);
    script_.answers = {true, false, false, true};
    RunMatingPlanner();
    EXPECT_EQ(script_.Transcript(),
              "open ranch-person 2\nask 36050 → yes\n"
              "say 36052\nsay 36053\nask 36054 → no\n"
              "say 36052\nsay 36053\nask 36054 → no\n"
              "say 36052\nsay 36053\nask 36054 → yes\n"
              "say 36055\nsay 36056\nsay 36057\nclose\n"
              "pick broodmare 3 → closed\n");
    EXPECT_TRUE(EventManager::IsHappened(10, 3));

    // Declined, the explanation is over too.
    EventManager::SetHappened(10, 3, 0);
    script_.Forget();
    RunMatingPlanner();
    EXPECT_EQ(script_.Transcript(), "open ranch-person 2\nask 36050 → no\nsay 36051\nclose\npick broodmare 3 → closed\n");
    EXPECT_TRUE(EventManager::IsHappened(10, 3));

    // Later runs: nothing to suggest, then a quiet stallion of the player's own, then a stallion
    // of a line without share (a fee of 0 gives his line none), which comes first.
    script_.Forget();
    RunMatingPlanner();
    EXPECT_EQ(script_.lines.front(), "say 1006");
    SetStallionYearsAtRanch(2, 6);
    script_.Forget();
    RunMatingPlanner();
    EXPECT_EQ(script_.lines.front(), "say 1005");
    Stallion(3, kFarStud, kLineC + 1);
    MakeLine(kLineC + 1, kLineC + 1, 0);
    SetStallionStudFee(3, 0);
    script_.Forget();
    RunMatingPlanner();
    EXPECT_EQ(script_.lines.front(), "say 1004");
    RefreshSireLineShares();
    EXPECT_EQ(SuggestRareLineStallion(), 3u);
}

TEST_F(MatingPlanner, RefusalsComeInTheirOrder) {
    // Stallion 3 is a half-brother of mare 0 (one sire: 50 % of blood); the sire of stallion 4 is
    // the sire of mare 1's sire (37.5 %).
    MakeEntry(500);
    MakeEntry(501);
    Stallion(3, kNearStud, kLineA, 2, 500);
    Mare(0, kRanchPlayer, kLineB, 500);
    Stallion(4, kNearStud, kLineA, 2, 501);
    MakeEntry(502, 501);
    Mare(1, kRanchPlayer, kLineB, 502);
    ASSERT_EQ(FindCommonAncestors(0, 3, nullptr, nullptr), 5000u);
    ASSERT_EQ(FindCommonAncestors(1, 4, nullptr, nullptr), 3750u);
    SetStallionStudFee(3, 1000);
    SetStallionStudFee(4, 1000);

    struct Case {
        const char* what;
        uint32_t stallion, mare, funds;
        bool full;
        int allowed;
        const char* transcript;
    };
    const Case cases[] = {
        {"a full book before the funds", 0, 2, 0, true, 0, "say 1008\n"},
        {"funds of fee + 1000", 0, 2, 2000, false, 1, ""},
        {"funds of fee + 999", 0, 2, 1999, false, 0, "say 1009\n"},
        {"the player's own stallion with no funds", 2, 2, 0, false, 1, ""},
        {"a common ancestor of 50 %", 3, 0, 100000, false, 0, "say 1010\n"},
        {"a common ancestor of 37.5 %", 4, 1, 100000, false, 1, ""},
        {"the funds before the blood", 3, 0, 1999, false, 0, "say 1009\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPlayerFunds(c.funds);
        SetStallionBookFullFlag(c.stallion, c.full ? 1 : 0);
        script_.Forget();
        EXPECT_EQ(CheckMatingAllowed(c.stallion, c.mare), c.allowed);
        EXPECT_EQ(script_.Transcript(), c.transcript);
    }
}

TEST_F(MatingPlanner, TheStallionListOffersHomeStationsAndOverseasFriends) {
    MakeRanch(50, 2);   // a stud station at home, with a light record
    MakeRanch(42, 7);
    Stallion(3, 50);
    Stallion(4, 42);
    SetRanchRelation(42, 49);
    EXPECT_TRUE(IsMatingCandidate(0));
    EXPECT_TRUE(IsMatingCandidate(2));
    EXPECT_TRUE(IsMatingCandidate(3));
    EXPECT_FALSE(IsMatingCandidate(4));
    SetRanchRelation(42, 50);
    EXPECT_TRUE(IsMatingCandidate(4));
}

TEST_F(MatingPlanner, ConfirmingAsksOnlyForAChosenMareThePairingAllows) {
    script_.answers = {true};
    EXPECT_EQ(ConfirmMating(0), 0) << "no mare chosen";
    EXPECT_EQ(script_.Transcript(), "");
    g_MatingMare = 1;
    SetPlayerFunds(0);
    EXPECT_EQ(ConfirmMating(0), 0);
    EXPECT_EQ(script_.Transcript(), "say 1009\n");
    SetPlayerFunds(100000);
    script_.Forget();
    EXPECT_EQ(ConfirmMating(0), 1);
    EXPECT_EQ(script_.Transcript(), "ask 1011 → yes\n");
}

TEST_F(MatingPlanner, TheCommentNamesTheFirstRuleThatHolds) {
    struct Case {
        const char* what;
        uint32_t inbreeding, special, lineCross, damSire;
        uint32_t message;
    };
    const Case cases[] = {
        {"inbreeding 7 before all", 7, 2, 2, 1, 1041},
        {"inbreeding 5", 5, 2, 0, 0, 1042},
        {"special combination 1", 4, 1, 2, 0, 1043},
        {"special combination 2", 0, 2, 2, 1, 1044},
        {"special combination 5", 0, 5, 0, 0, 1047},
        {"a strong line cross", 0, 0, 2, 1, 1048},
        {"a line cross", 0, 0, 1, 0, 1049},
        {"the dam's sire", 0, 0, 0, 1, 1056},
        {"nothing special", 0, 0, 0, 0, 1058},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatingResult r;
        r.inbreeding = c.inbreeding;
        r.specialCombination = c.special;
        r.lineCross = c.lineCross;
        r.damSireEffect = c.damSire;
        EXPECT_EQ(MatingCommentMessage(r, 0, 0), c.message);
    }
    // A 2 x 3 cross (37.5 %) and a 3 x 4 one (18.75 %) come before the dam's sire.
    MakeEntry(501);
    Stallion(4, kNearStud, kLineA, 2, 501);
    MakeEntry(502, 501);
    Mare(1, kRanchPlayer, kLineB, 502);
    MatingResult r;
    r.damSireEffect = 1;
    EXPECT_EQ(MatingCommentMessage(r, 1, 4), 1050u);
}

TEST_F(MatingPlanner, TheFactorRemarkGoesByTheDamSideAndComesOncePerMare) {
    // Mare 0 by entry 510 out of entry 8000, whose sire is entry 511 by entry 512.
    MakeEntry(512);
    MakeEntry(511, 512);
    MakeEntry(510);
    Mare(0, kRanchPlayer, kLineB, 510);
    MakeEntry(breeding_test::kMareDamEntries, 511);
    SetBroodmareProduceGrade(0, 2);
    SetRanchPersonSkill3(kPlannerManager, 10);
    // The factor sums of her dam, her dam's sire and his sire, each spread over the six factors
    // (0-2 each): v = 4 F(dam) + 3 F(dam's sire) + 2 F(his sire) + 1.
    auto spread = [](uint32_t id, uint32_t sum) {
        uint32_t f[6] = {};
        for (uint32_t& x : f) sum -= (x = sum < 2 ? sum : 2);
        SetFactors(id, f[0], f[1], f[2], f[3], f[4], f[5]);
    };
    struct Case {
        uint32_t dam, damSire, damSireSire;
        int32_t v;
        uint32_t message;
    };
    const Case cases[] = {
        {0, 3, 0, 10, 36001}, {1, 2, 0, 11, 36002},  {5, 3, 0, 30, 36002},
        {6, 2, 0, 31, 36003}, {11, 5, 0, 60, 36003}, {12, 4, 0, 61, 36004},
    };
    const uint32_t entries[5] = {510, 511, 512, breeding_test::kMareDamEntries, breeding_test::kMareEntries};
    const uint32_t exp2 = GetRanchPersonExp2(kPlannerManager);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v);
        for (uint32_t id : entries) SetRegistryFactorsShown(id, 0);
        spread(breeding_test::kMareDamEntries, c.dam);
        spread(511, c.damSire);
        spread(512, c.damSireSire);
        script_.Forget();
        EXPECT_EQ(MareFactorRemark(0), 6);
        ASSERT_EQ(script_.talks.size(), 1u);
        EXPECT_EQ(script_.talks[0].message, c.message);
        EXPECT_EQ(script_.talks[0].speaker, RanchPersonSpeaker(kPlannerManager));
    }
    EXPECT_EQ(GetRanchPersonExp2(kPlannerManager), exp2 + 5 * std::size(cases));
    for (uint32_t id : entries) EXPECT_TRUE(GetRegistryFactorsShown(id)) << "entry " << id;
    // Her factors are shown now: never again for her.
    script_.Forget();
    EXPECT_EQ(MareFactorRemark(0), 6);
    EXPECT_TRUE(script_.talks.empty());
}

TEST_F(MatingPlanner, ACoveringTakesTheFeeRaisesTheStudsRelationAndEndsWithTheLastMare) {
    SetBroodmarePregnancy(1, kInFoal);
    SetBroodmareAge(2, 16);
    SetBroodmareValueCode(0, 40);   // 4000
    SetRanchRelation(kNearStud, 10);
    const uint32_t expense = GetMonthExpense4();
    script_.picks = {PickAnswer{{0}, {}, false, {}}, PickAnswer{{0}, {}, false, {}}};
    script_.infos = {InfoAnswer{kInfoTaken}, InfoAnswer{kInfoTaken}};
    RunMatingPlanner();
    EXPECT_EQ(script_.Transcript(),
              "say 1006\npick broodmare 2 → 1\ninfo broodmare 0 → 8\n"
              "pick stallion 3 → 1\ninfo stallion 0 → 8\nsay 1012\n");
    EXPECT_TRUE(script_.AllAnswered());
    EXPECT_EQ(g_MatingMare, 0u);
    EXPECT_EQ(GetBroodmarePregnancy(0), kPlannerCovered);
    EXPECT_EQ(GetBroodmareMate(0), 0u);
    EXPECT_EQ(GetStallionBookings(0), 1u);
    EXPECT_EQ(GetStallionMatingsThisYear(0), 1u);
    EXPECT_EQ(GetPlayerFunds(), 99000u);
    EXPECT_EQ(GetMonthExpense4() - expense, 1000u);
    const uint32_t relation = GetRanchRelation(kNearStud);
    EXPECT_TRUE(relation == 12 || relation == 13) << relation;
}

TEST_F(MatingPlanner, ACoveringElsewhereCostsTheNeighboursButNeverThePlayersOwnRanch) {
    // The near stud has a stallion barn; so does the player's ranch.
    SetRanchFacilityF(kNearStud, 1);
    SetRanchFacilityF(kRanchPlayer, 1);
    SetRanchRelation(kNearStud, 10);
    SetRanchRelation(kRanchPlayer, 10);
    SetRanchRelation(kFarStud, 10);
    SetBroodmareValueCode(0, 40);
    PerformMating(0, 1);
    const uint32_t near = GetRanchRelation(kNearStud), far = GetRanchRelation(kFarStud);
    EXPECT_TRUE(near == 9 || near == 8) << near;
    EXPECT_TRUE(far == 11 || far == 12) << far;
    EXPECT_EQ(GetRanchRelation(kRanchPlayer), 10u);

    // The player's own stallion: no fee, no relation moves.
    const uint32_t funds = GetPlayerFunds();
    PerformMating(1, 2);
    EXPECT_EQ(GetPlayerFunds(), funds);
    EXPECT_EQ(GetRanchRelation(kNearStud), near);
    EXPECT_EQ(GetBroodmareMate(1), 2u);
}

TEST_F(MatingPlanner, AMareNoLongerMatableIsRefusedAndTheListComesBack) {
    SetBroodmarePregnancy(0, kPlannerCovered);
    script_.picks = {PickAnswer{{0}, {}, false, {}}};
    script_.infos = {InfoAnswer{kInfoTaken}};
    RunMatingPlanner();
    EXPECT_EQ(script_.Transcript(), "say 1006\npick broodmare 3 → 1\ninfo broodmare 0 → 8\nsay 1007\n"
                                    "pick broodmare 3 again → closed\n");
}

}  // namespace
