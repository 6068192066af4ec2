// The stallions' books and the choice of a stallion for one mare: limits and room, the candidate
// tests, the manager's judgement, an owner's taste and the policies' picks, on a few crafted horses.
#include <gtest/gtest.h>

#include <vector>

#include "breeding/computer_matings.h"
#include "breeding/mating_services.h"
#include "breeding/stallion_book.h"
#include "breeding/stallion_choice.h"
#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "framework/numbers.h"
#include "tests/breeding/mating_fixture.h"
#include "tests/support/scripted_random.h"

namespace {

using breeding_test::kLineA;
using breeding_test::kLineB;
using breeding_test::kLineC;
using breeding_test::kMareEntries;
using breeding_test::kStallionEntries;

// Checks the stallions' booking limits, the tests a candidate must pass and the policies that pick
// one for a mare. A test places a few stallions and mares, sets limits directly or through a pass,
// and calls PrepareMareForMating, which fills the side list that the policies and the ancestry
// check read. Scripted draws fix where a search starts, so the expected stallion can be worked out
// by hand. Bookings and limits are shared state that ClearStallionBooks resets, so limits have to
// be set again after it. The last tests cover the fallbacks, the taste chooser and the choice that
// also books.
constexpr uint32_t kHomeRanch = 3;       // area 2
constexpr uint32_t kOtherHomeRanch = 4;  // area 5
constexpr uint32_t kAmericanRanch = 42;  // area 7
constexpr uint32_t kChoiceIrishRanch = 45;     // area 9

// Ranches in areas 2 and 5 count as home, those in areas 7 and 9 as abroad. The player also owns a
// ranch, because some booking rules treat his own stallion differently.
class Books : public breeding_test::Matings {
protected:
    void SetUp() override {
        Matings::SetUp();
        MakeRanch(kHomeRanch, 2);
        MakeRanch(kOtherHomeRanch, 5);
        MakeRanch(kAmericanRanch, 7);
        MakeRanch(kChoiceIrishRanch, 9);
        MakeRanch(kRanchPlayer, 1);
        MakeOwner(kOwnerPlayer);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
    }
    // Appends kStallionNone as the end mark; the count handed to a policy leaves it out.
    std::vector<uint16_t> List(std::initializer_list<uint16_t> ids) {
        std::vector<uint16_t> v(ids);
        v.push_back(kStallionNone);
        return v;
    }
    // Belongs to the mare prepared last. Prepare again before asking about another mare, or the
    // answer rests on the wrong ancestry.
    uint16_t side_[kSideListEntries] = {};
};

TEST_F(Books, TheLimitsOfEachPass) {
    // Stallion 0 and 1 share line A at home; 2 is the only one of line C at home; 3 and 4 share
    // line B abroad; 5 is the only one of line A abroad.
    Stallion(0, kHomeRanch, kLineA, 2);
    Stallion(1, kOtherHomeRanch, kLineA, 0);
    Stallion(2, kHomeRanch, kLineC, 1);
    Stallion(3, kAmericanRanch, kLineB, 3);
    Stallion(4, kAmericanRanch, kLineB, 0);
    Stallion(5, kChoiceIrishRanch, kLineA, 3);
    // Taken once the stallions stand at their ranches, because being alone in a line is judged by
    // region. Stallions 0 and 1 are in different areas but share the home region, so neither is
    // alone.
    RefreshSireLineShares();

    SetStallionBookLimits();
    EXPECT_EQ(GetStallionBookLimit(0), 20u) << "5 x (health 2 + 2)";
    EXPECT_EQ(GetStallionBookLimit(1), 10u);
    // By health alone he would get 5 x (1 + 2) = 15; being alone in his line lifts him to 25.
    EXPECT_EQ(GetStallionBookLimit(2), 25u) << "the only stallion of his line in his region";
    EXPECT_EQ(GetStallionBookLimit(3), 25u) << "the season's rule abroad too";

    // The computer owners' pass, without any mare to serve: overseas limits are 2 x health 2 + 5.
    ClearStallionBooks();
    PairOwnedBroodmares();
    // Home limits stay as they were. Abroad, stallion 3 gets 2 x 3 + 5 = 11 and stallion 4 gets 5,
    // while stallion 5, with the same health as 3 but alone in his line, keeps 25.
    const uint32_t want[6] = {20, 10, 25, 11, 5, 25};
    for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(GetStallionBookLimit(s), want[s]) << "stallion " << s;
}

TEST_F(Books, RoomFullBooksAndTheCountThatStopsAt255) {
    Stallion(0, kHomeRanch);
    Stallion(1, kRanchPlayer);
    Stallion(2, kAmericanRanch);
    SetStallionBookLimit(0, 5);
    SetStallionBookLimit(2, 5);
    SetRanchRelation(kAmericanRanch, 60);
    // This reputation is worth 2 extra bookings in the rows below.
    SetOwnerReputation(kOwnerPlayer, 20000);
    struct Case {
        uint32_t stallion, bookings;
        bool room, roomForPlayer, full;
    };
    // Room means fewer bookings than the limit. For stallion 2 the player's room ends at 5 + 60 /
    // 30 + 2 = 9 and the book is full from 5 + 60 / 20 + 2 = 10, so at 9 bookings he has neither
    // room nor a full book.
    const Case cases[] = {
        {0, 4, true, true, false},
        {0, 5, false, true, false},
        {0, 6, false, true, false},
        {0, 7, false, false, true},     // limit 5 + reputation 2 (its ranch has relation 0)
        {2, 8, false, true, false},     // limit 5 + relation 60 / 30 + 2 for the player's room
        {2, 9, false, false, false},    // ... but 60 / 20 + 2 before the book is full
        {2, 10, false, false, true},
        {1, 255, false, false, false},  // limit 0; the player's own stallion is never full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stallion " << c.stallion << ", " << c.bookings << " bookings");
        ClearStallionBooks();
        // Set again in each round, because clearing the books drops the limits together with the
        // bookings.
        SetStallionBookLimit(0, 5);
        SetStallionBookLimit(2, 5);
        for (uint32_t i = 0; i < c.bookings; ++i) AddStallionBooking(c.stallion);
        EXPECT_EQ(HasBookRoom(c.stallion), c.room);
        EXPECT_EQ(HasBookRoomForPlayer(c.stallion), c.roomForPlayer);
        EXPECT_EQ(IsStallionBookFull(c.stallion), c.full);
    }
    EXPECT_FALSE(HasBookRoomForPlayer(kStallionNone));

    // Bookings past the 8-bit count stop at 255 instead of starting again at 0.
    ClearStallionBooks();
    // An 8-bit count that wrapped would show 300 - 256 = 44 here.
    for (uint32_t i = 0; i < 300; ++i) AddStallionBooking(0);
    EXPECT_EQ(GetStallionBookings(0), 255u);
    for (uint32_t i = 0; i < 3; ++i) AddStallionBooking(kStallionNone + 7);
    EXPECT_EQ(GetStallionBookings(kStallionNone), 3u) << "ids beyond the table count on the spare entry";
}

TEST_F(Books, OnlyPickAnyTakesAStallionWithoutLimit) {
    Stallion(0, kHomeRanch);
    Mare(0, kHomeRanch);
    PrepareMareForMating(0, side_);
    const std::vector<uint16_t> list = List({0});
    // The by-fee policy reads this stored list and not the one passed to it, so it has to be set
    // even for a single stallion.
    SetByFeeList(list.data(), 1);
    // Guards the premise: no limit was set, and with a limit of 0 even an empty book has no room.
    ASSERT_EQ(GetStallionBookLimit(0), 0u);
    for (StallionPolicy policy : {PickFirstByFee, PickRandom, PickRareLine, PickAnyWithRoom}) {
        EXPECT_EQ(policy(0, 1, list.data(), side_), kStallionNone);
    }
    test_support::ScriptedRandom draws({0});
    EXPECT_EQ(PickAny(0, 1, list.data(), side_), 0u);
}

TEST_F(Books, TheTwoPassPoliciesTakeTheUnbookedFirstAndNeverOneWithTwoBookings) {
    for (uint32_t s = 0; s < 3; ++s) {
        Stallion(s, kHomeRanch, kLineA);
        SetStallionBookLimit(s, 10);
    }
    // Line C differs from the stallions' line A, so only the bookings decide in the first three
    // picks.
    Mare(0, kHomeRanch, kLineC);
    PrepareMareForMating(0, side_);
    const std::vector<uint16_t> list = List({0, 1, 2});
    // Stallion 0 has one booking, 1 two and 2 none: from start 0 the first pass finds 2, the second 0.
    AddStallionBooking(0);
    AddStallionBooking(1);
    AddStallionBooking(1);
    {
        test_support::ScriptedRandom draws({0});
        EXPECT_EQ(PickRandom(0, 3, list.data(), side_), 2u);
    }
    AddStallionBooking(2);
    AddStallionBooking(2);
    {
        // The draw is the start index and the search wraps round. No stallion is unbooked any
        // more, so the second pass skips 1 and 2 and comes back to 0, who has one booking.
        test_support::ScriptedRandom draws({1});
        EXPECT_EQ(PickRandom(0, 3, list.data(), side_), 0u) << "from start 1, past the twice-booked 1 and 2";
    }
    // Now each of the three has two bookings and both passes come back empty, although the limit
    // of 10 leaves room.
    AddStallionBooking(0);
    {
        test_support::ScriptedRandom draws({2});
        EXPECT_EQ(PickRandom(0, 3, list.data(), side_), kStallionNone);
    }
    // Another line only, and the same area for the random pick but not for the rare lines.
    ClearStallionBooks();
    for (uint32_t s = 0; s < 3; ++s) SetStallionBookLimit(s, 10);
    // The mare moves to the line of stallions 0 and 1, which leaves only stallion 2 as another
    // line, and he now stands in area 5 while she is in area 2.
    SetRegistryLine(breeding_test::kMareEntries + 0, kLineA);
    SetStallionRanch(2, kOtherHomeRanch);
    SetRegistryLine(breeding_test::kStallionEntries + 2, kLineB);
    RefreshSireLineShares();
    {
        test_support::ScriptedRandom draws({0, 0});
        EXPECT_EQ(PickRandomOtherLine(0, 3, list.data(), side_), kStallionNone) << "line B stands in another area";
        EXPECT_EQ(PickRareLineOtherLine(0, 3, list.data(), side_), 2u);
    }
}

TEST_F(Books, TheByFeeListGivesTheDearestThatPasses) {
    Stallion(0, kHomeRanch, kLineA);
    Stallion(1, kHomeRanch, kLineB);
    Stallion(2, kOtherHomeRanch, kLineA);
    Stallion(3, kHomeRanch, kLineA);
    const uint32_t fees[4] = {500, 300, 900, 700};
    uint16_t ids[5] = {0, 1, 2, 3, kStallionNone};
    for (uint32_t s = 0; s < 4; ++s) {
        SetStallionStudFee(s, fees[s]);
        SetStallionBookLimit(s, 5);
    }
    // Sorts only the four ids and leaves the end mark in place. Fees 500, 300, 900 and 700 give
    // the order 2, 3, 0, 1.
    SortStallionsByFee(ids, 4);
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 4), (std::vector<uint16_t>{2, 3, 0, 1}));
    SetByFeeList(ids, 4);
    Mare(0, kHomeRanch, kLineA);
    PrepareMareForMating(0, side_);
    // The list argument may be null here because the stored by-fee list is read. Stallion 2 is
    // dearest but in area 5, so the next one, 3 at 700, is taken.
    EXPECT_EQ(PickFirstByFee(0, 4, nullptr, side_), 3u) << "2 stands in another area";
    // The mare is of line A, as are 2, 3 and 0, so the search reaches the cheapest, 1 of line B.
    // He is fourth in the list, which is why a count of 3 finds nobody.
    EXPECT_EQ(PickFirstByFeeOtherLine(0, 4, nullptr, side_), 1u);
    EXPECT_EQ(PickFirstByFeeOtherLine(0, 3, nullptr, side_), kStallionNone) << "only the first three are read";
}

TEST_F(Books, SameBreedingArea) {
    Stallion(0, kAmericanRanch);
    Mare(0, kChoiceIrishRanch);
    struct Case {
        uint32_t stallionArea, mareArea;
        bool same;
    };
    // Areas up to 7 must match exactly, while 8 and above form one area: 8 goes with 12 and 10
    // with 9, but 7 does not go with 8.
    const Case cases[] = {{7, 7, true}, {7, 8, false}, {8, 7, false}, {8, 12, true}, {10, 9, true},
                          {3, 3, true}, {3, 4, false}, {0, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stallionArea << " and " << c.mareArea);
        SetRanchArea(kAmericanRanch, c.stallionArea);
        SetRanchArea(kChoiceIrishRanch, c.mareArea);
        EXPECT_EQ(IsSameBreedingArea(0, 0), c.same);
    }
}

TEST_F(Books, TheManagerJudgesByHisPolicyAndSkill) {
    RanchWithManager(kHomeRanch, 2, 3, 2, 8);
    Mare(0, kHomeRanch);
    struct Case {
        uint32_t policy, skill;
        MatingResult r;
        bool strict, relaxed;
    };
    auto result = [](uint32_t inbreeding, uint32_t speed, uint32_t stamina, uint32_t soundness, uint32_t potential) {
        MatingResult r;
        r.inbreeding = inbreeding, r.speed = speed, r.stamina = stamina, r.soundness = soundness,
        r.potential = potential;
        return r;
    };
    // Under policy 2 the first rows move one value at a time: speed 47 or stamina 31 alone loses
    // the strict verdict, and speed 39 loses the relaxed one too. Under policy 1 inbreeding 2
    // passes both, 3 only the relaxed test and 4 neither. A mating accepted strictly is also
    // accepted relaxed in each row.
    const Case cases[] = {
        {2, 8, result(0, 48, 30, 0, 0), true, true},
        {2, 8, result(0, 47, 30, 0, 0), false, true},
        {2, 8, result(0, 48, 31, 0, 0), false, true},
        {2, 8, result(0, 40, 40, 0, 0), false, true},
        {2, 8, result(0, 39, 40, 0, 0), false, false},
        {3, 8, result(0, 48, 70, 0, 0), true, true},
        {3, 8, result(0, 40, 60, 0, 0), false, true},
        {0, 4, result(0, 0, 0, 0, 9), true, true},
        {0, 4, result(0, 0, 0, 0, 4), false, true},
        {1, 4, result(2, 0, 0, 9, 0), true, true},
        {1, 4, result(3, 0, 0, 9, 0), false, true},
        {1, 4, result(4, 0, 0, 9, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << c.policy << ", speed " << c.r.speed << ", stamina "
                                        << c.r.stamina << ", potential " << c.r.potential);
        // Policy and skill are changed on person 3, who manages the mare's ranch; the mare leads
        // to him, so the ranch needs no change.
        SetRanchPersonPolicy(3, c.policy);
        SetRanchPersonSkill2(3, c.skill);
        EXPECT_EQ(ManagerAcceptsMating(0, c.r), c.strict);
        EXPECT_EQ(ManagerAcceptsMatingRelaxed(0, c.r), c.relaxed);
    }
}

TEST_F(Books, AnOwnersTasteForAStallion) {
    Stallion(0, kHomeRanch);
    SetStallionDistanceCode(0, 7);
    SetStallionFeeField(0, 20);
    const uint32_t owner = 5;
    MakeOwner(owner);
    // These parameters less 5 match the weights in the base below: 8 - 5 = 3 for the distance, 3 -
    // 5 = -2 for the fee and 5 - 5 = 0 for the last term.
    SetOwnerParam24(owner, 8);
    SetOwnerParam14(owner, 3);
    SetOwnerParam26(owner, 5);
    for (uint32_t n = 1; n <= 4; ++n) SetOwnerSetting(owner, n, 1);
    SetOwnerSetting(owner, 3, 0);   // the one setting of 0
    struct Case {
        const char* what;
        uint32_t owner, coat, setting2;
        int32_t taste;
    };
    // base = (7 - 5) x 3 + (20 / 3 - 5) x (-2) + (4 / 2 - 5) x 0 = 4
    const Case cases[] = {
        {"a liked bay: base + 10 x 1 + 10", owner, 0, 2, 24},
        {"a disliked bay", owner, 0, 0, -6},
        {"a neutral bay", owner, 0, 1, 4},
        {"a grey to owner 13", 13, 6, 2, 104},
        {"a light owner's fixed preferences", 100, 0, 2, 0},
        {"no owner at all: the same fixed preferences", kOwnerCount, 0, 2, 0},
        {"beyond every owner", 0xFFFF, 6, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner == 13) {
            MakeOwner(13);
            // Owner 13 gets the same parameters and settings, so his base is again 4 and the grey
            // coat brings it to 104. The copy comes before the row's setting 2 is written, so he
            // carries the 1 left by the row before.
            for (uint32_t n : {24u, 14u, 26u}) SetOwnerParam(13, n, GetOwnerParam(owner, n));
            for (uint32_t n = 1; n <= 4; ++n) SetOwnerSetting(13, n, GetOwnerSetting(owner, n));
        }
        SetOwnerSetting(owner, 2, c.setting2);
        SetStallionCoatColour(0, c.coat);
        EXPECT_EQ(ComputeStallionTaste(c.owner, 0, 4), c.taste);
    }
    SetOwnerParam09(owner, 2);
    // (12 - 2)^2 / 2 is 50, and 50 % of 10 candidates is 5.
    EXPECT_EQ(TasteShortlistLength(owner, 10), 5u) << "10 x (12 - 2)^2 / 2 %";
}

TEST_F(Books, AnOwnersWishForAStallionAtHomeOrAbroad) {
    Stallion(0, kHomeRanch);
    Stallion(1, kChoiceIrishRanch);
    const uint32_t owner = 5;
    MakeOwner(owner);
    SetOwnerParam04(owner, 5);
    // With setting 0 the owner wants home stallions only.
    SetOwnerSetting12(owner, 0);
    EXPECT_TRUE(IsStallionAcceptableToOwner(owner, 0));
    EXPECT_FALSE(IsStallionAcceptableToOwner(owner, 1));
    struct Case {
        uint32_t setting;
        uint16_t draw;
        bool abroad;
    };
    // Setting 1 looks abroad with 2 x 5 = 10 %, setting 2 with 5 x 5 = 25 %.
    for (const Case& c : {Case{1, 9, true}, Case{1, 10, false}, Case{2, 24, true}, Case{2, 25, false}}) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", draw " << c.draw);
        SetOwnerSetting12(owner, c.setting);
        // One draw for each of the two calls. A draw below the percentage means abroad, so 9
        // passes 10 % and 10 does not. The wish excludes the other side: an owner looking abroad
        // refuses the stallion at home.
        test_support::ScriptedRandom draws({c.draw, c.draw});
        EXPECT_EQ(IsStallionAcceptableToOwner(owner, 0), !c.abroad);
        EXPECT_EQ(IsStallionAcceptableToOwner(owner, 1), c.abroad);
    }
}

TEST_F(Books, TheCachedAncestryIsTheSearchOfThePreview) {
    // A grandsire on both sides: generations 3 and 3 give 2500.
    MakeEntry(900);
    MakeEntry(901, 900);
    MakeEntry(902, 900);
    // Entry 900 sires both 901 and 902, who sire the stallion and the mare, so he stands in the
    // third generation on either side of a foal.
    Stallion(0, kHomeRanch, kLineA, 2, 901);
    Mare(0, kHomeRanch, kLineB, 902);
    PrepareMareForMating(0, side_);
    uint16_t pair[kPairListEntries], expectedPair[kPairListEntries];
    CommonAncestorList list, expected;
    // One search uses the prepared side list, the other starts from the two ids. Value, pair list
    // and ancestors must agree, or choices made in a pass would differ from the preview.
    EXPECT_EQ(CheckCommonAncestry(side_, 0, pair, &list), 2500u);
    EXPECT_EQ(FindCommonAncestors(0, 0, expectedPair, &expected), 2500u);
    EXPECT_EQ(std::vector<uint16_t>(pair, pair + kPairListEntries),
              std::vector<uint16_t>(expectedPair, expectedPair + kPairListEntries));
    // Stops the test on a mismatch, so that the loop does not read past the shorter list.
    ASSERT_EQ(list.count, expected.count);
    for (uint32_t k = 0; k < list.count; ++k) {
        EXPECT_EQ(list.ancestor[k], expected.ancestor[k]);
        EXPECT_EQ(list.share[k], expected.share[k]);
    }

    // 2500 is too close for every choice but the last fallback.
    SetStallionBookLimit(0, 5);
    const std::vector<uint16_t> one = List({0});
    {
        test_support::ScriptedRandom draws({0, 0});
        // His limit of 5 leaves room, so it is the ancestry that rules him out; PickAny skips that
        // test and takes him.
        EXPECT_EQ(PickAnyWithRoom(0, 1, one.data(), side_), kStallionNone);
        EXPECT_EQ(PickAny(0, 1, one.data(), side_), 0u);
    }
}

// The pass keeps each stallion's and the current mare's parent records; an evaluation from them
// must draw and give what a fresh preview does, also after a record changed and the caches were
// taken again, and for the next mare prepared.
TEST_F(Books, AnEvaluationFromThePassCachesIsTheFreshPreview) {
    Stallion(0, kHomeRanch, kLineA);
    Stallion(1, kOtherHomeRanch, kLineC);
    Mare(0, kHomeRanch, kLineB);
    Mare(1, kHomeRanch, kLineA);
    SetRegistryFactor1(kStallionEntries + 0, 2);
    SetRegistryFactor2(kStallionEntries + 1, 3);
    SetRegistryFactor5(kMareEntries + 1, 2);
    RefreshSireLineShares();
    // The mare given here must be the one prepared last, since side_ holds only her ancestry.
    auto expectSame = [this](uint32_t stallion, uint32_t mare) {
        SCOPED_TRACE(testing::Message() << "stallion " << stallion << ", mare " << mare);
        uint16_t pair[kPairListEntries];
        CommonAncestorList list;
        CheckCommonAncestry(side_, stallion, pair, &list);
        MatingResult cached, fresh;
        {
            // Both evaluations start from the same seed, so they agree only if they also draw the
            // same numbers in the same order.
            ScopedRandomSeed seed(7);
            cached = EvaluateCandidate(mare, stallion, pair, list);
        }
        {
            ScopedRandomSeed seed(7);
            fresh = PreviewMating(stallion, mare);
        }
        // Keep the two arrays in the same field order; a new result field is compared only once it
        // is in both.
        const uint32_t a[] = {cached.speed, cached.stamina, cached.soundness, cached.potential, cached.inbreeding,
                              cached.lineCross, cached.damSireEffect, cached.specialCombination};
        const uint32_t b[] = {fresh.speed, fresh.stamina, fresh.soundness, fresh.potential, fresh.inbreeding,
                              fresh.lineCross, fresh.damSireEffect, fresh.specialCombination};
        EXPECT_EQ(std::vector<uint32_t>(std::begin(a), std::end(a)), std::vector<uint32_t>(std::begin(b), std::end(b)));
    };
    PrepareMareForMating(0, side_);
    expectSame(0, 0);
    expectSame(1, 0);

    SetRegistryFactor1(kStallionEntries + 0, 0);
    SetRegistryFactor2(kStallionEntries + 0, 3);
    // The records changed after the caches were taken. Without this the cached evaluation would
    // still use the stallion's old factors while the fresh preview reads the new ones.
    TakeMatingCaches();
    PrepareMareForMating(1, side_);
    expectSame(0, 1);
    expectSame(1, 1);
}

TEST_F(Books, TheFallbacksServeAMareAtHomeOnlyWithAStallionAtHome) {
    Stallion(0, kChoiceIrishRanch);
    Stallion(1, kHomeRanch);
    Mare(0, kHomeRanch);
    Mare(1, kAmericanRanch);
    const std::vector<uint16_t> list = List({0, 1});
    test_support::ScriptedRandom draws({0, 0});
    PrepareMareForMating(0, side_);
    // From start 0 the stallion abroad comes first and is passed over for a mare at home. The mare
    // in area 7 below takes him although he stands in area 9: the fallback does not ask for the
    // same area.
    EXPECT_EQ(PickAny(0, 2, list.data(), side_), 1u);
    PrepareMareForMating(1, side_);
    EXPECT_EQ(PickAny(1, 2, list.data(), side_), 0u);
}

TEST_F(Books, AnOwnerWhoseRanchNobodyOwnsStillChooses) {
    // Mare 0 stands at a light ranch without owner: the taste chooser takes owner 238, whose
    // parameters and settings are the accessors' defaults, and the fixed preferences of taste.
    Stallion(0, kHomeRanch);
    Stallion(1, kOtherHomeRanch);
    SetStallionBookLimit(0, 5);
    SetStallionBookLimit(1, 5);
    MakeRanch(60, 3);
    Mare(0, 60);
    // The premise of the test: kOwnerCount is the answer for a ranch that nobody owns, and it is
    // passed on below as the owner.
    ASSERT_EQ(FindRanchOwner(60), kOwnerCount);
    RefreshSireLineShares();
    const std::vector<uint16_t> list = List({0, 1});
    PrepareMareForMating(0, side_);
    const uint32_t chosen = ChooseStallionByOwnerTaste(0, 2, list.data(), side_, kOwnerCount);
    // Either stallion is right; the test asks only that a valid one comes back.
    EXPECT_TRUE(chosen == 0 || chosen == 1) << chosen;

    // With no room anywhere nobody is scored.
    ClearStallionBooks();
    EXPECT_EQ(ChooseStallionByOwnerTaste(0, 2, list.data(), side_, kOwnerCount), kStallionNone);
}

TEST_F(Books, TheOwnerVersusChoiceBooksEvenWhenNobodyFits) {
    Stallion(0, kHomeRanch);
    Mare(0, kHomeRanch);
    Mare(1, kChoiceIrishRanch);
    const std::vector<uint16_t> list = List({0});
    RefreshSireLineShares();
    PrepareMatingCaches(list.data(), 1);
    // Preparing the caches also sets the limits, here 10, even for id 449, which this test never
    // creates.
    EXPECT_EQ(GetStallionBookLimit(0), 10u);
    EXPECT_EQ(GetStallionBookLimit(449), 10u);
    EXPECT_EQ(ChooseStallionForMare(0, 3, list.data(), 1), 0u);
    // The choice makes the booking itself, so a caller must not add another.
    EXPECT_EQ(GetStallionBookings(0), 1u);
    EXPECT_EQ(ChooseStallionForMare(1, 3, list.data(), 1), 0u) << "a mare abroad may take a stallion at home";
    // With the only stallion abroad, the mare at home finds nobody, and her booking goes to the
    // spare entry instead of a real stallion's count.
    SetStallionRanch(0, kChoiceIrishRanch);
    EXPECT_EQ(ChooseStallionForMare(0, 3, list.data(), 1), kStallionNone);
    EXPECT_EQ(GetStallionBookings(kStallionNone), 1u) << "the spare entry counts the mare nobody serves";
    // Freeing the caches ends the pass and clears bookings and limits, so read the counts before
    // this call.
    FreeMatingCaches();
    EXPECT_EQ(GetStallionBookings(0), 0u);
    EXPECT_EQ(GetStallionBookLimit(0), 0u);
}

}  // namespace
