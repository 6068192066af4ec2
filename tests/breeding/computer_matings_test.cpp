// The computer owners' matings of May on crafted worlds: the domestic pass over 120 owned and 300
// other mares, the overseas quota groups, the booking and the player's fees, a mare nobody can
// serve, and the secretary's word on a rival breeder.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "breeding/breeding_year.h"
#include "breeding/computer_matings.h"
#include "breeding/stallion_book.h"
#include "breeding/stallion_choice.h"
#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "info/dialogue.h"
#include "tests/breeding/mating_fixture.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_random.h"

namespace {

using breeding_test::kLineA;
using breeding_test::kLineB;
using breeding_test::kLineC;

// The pregnancy value a mare carries once a booking has been made for her. A mare without a mating
// has 0, and a mare booked to no stallion still gets 3, so the value alone does not prove that she
// has a mate.
constexpr uint32_t kCovered = 3;

// Puts the player's ranch and owner into the world of the mating fixture and catches the
// secretary's words in a script. A test adds its own ranches, mares and stallions before it starts
// a pass or books a mating.
class ComputerMatings : public breeding_test::Matings {
protected:
    void SetUp() override {
        Matings::SetUp();
        MakeRanch(kRanchPlayer, 1);
        MakeOwner(kOwnerPlayer);
        SetOwnerRanch(kOwnerPlayer, kRanchPlayer);
    }

    // Mares covered by each stallion (450 for none).
    static std::map<uint32_t, uint32_t> Covers(uint32_t firstMare, uint32_t endMare) {
        // The end mare is not included. A stallion without mares has no entry here, so callers ask
        // count() before at(), which throws on a missing key.
        std::map<uint32_t, uint32_t> covers;
        for (uint32_t m = firstMare; m < endMare; ++m)
            if (GetBroodmarePregnancy(m) == kCovered) ++covers[GetBroodmareMate(m)];
        return covers;
    }

    // The order of these two members matters: the scope is built from the script, so the script
    // must be constructed first and destroyed last.
    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

// The cases sit on both sides of the borders, which move with the size of the top group: top, top
// + 100, top + 300 and top + 500. With a top of 20, position 19 is in group 0, 20 in group 1 and
// 120 already in group 2. With a top of 0 nobody is in group 0, and position 0 starts in group 1.
TEST(DomesticMatingGroups, ByPositionFromTheLastMareServedByTaste) {
    struct Case {
        uint32_t position, top, group;
    };
    const Case cases[] = {{0, 100, 0},   {99, 100, 0},  {100, 100, 1}, {199, 100, 1}, {200, 100, 2},
                          {399, 100, 2}, {400, 100, 3}, {599, 100, 3}, {600, 100, 4}, {2000, 100, 4},
                          {19, 20, 0},   {20, 20, 1},   {120, 20, 2},  {0, 0, 1},     {500, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(DomesticMatingGroup(c.position, c.top), c.group) << c.position << " after " << c.top;
}

// 120 owned mares at twelve owners' farms and 300 at farms nobody owns; 48 stallions at home, one of
// them the player's, and two abroad. Mares that must not be served: one at the player's ranch, one
// of 16, one out of breeding.
TEST_F(ComputerMatings, TheDomesticPassServesEveryMareWithinTheBooksAndPaysThePlayer) {
    constexpr uint32_t kOwners = 12, kOwnedMares = 120, kOtherMares = 300;
    for (uint32_t o = 1; o <= kOwners; ++o) {
        MakeRanch(o, o % 3);
        MakeOwner(o);
        SetOwnerRanch(o, o);
    }
    for (uint32_t r = 50; r < 60; ++r) MakeRanch(r, r % 3);
    const uint32_t lines[3] = {kLineA, kLineB, kLineC};
    uint32_t m = 0;
    // The mare number runs on through both loops, so 0-119 are the owned mares, ten to a farm, and
    // 120-419 the others. The checks below tell the two kinds apart by number alone and depend on
    // this order.
    for (; m < kOwnedMares; ++m) Mare(m, 1 + m % kOwners, lines[m % 3]);
    for (; m < kOwnedMares + kOtherMares; ++m) Mare(m, 50 + m % 10, lines[m % 3]);
    // 37 and 500 have no common factor, so the 420 mares get 420 different codes, scattered over
    // the numbers. A list left in the order of the numbers would therefore fail the check by
    // value.
    for (uint32_t i = 0; i < m; ++i) SetBroodmareValueCode(i, (i * 37) % 500);
    // These take the numbers 420-422, just behind the mares to be served. The count of covers
    // further down runs to listed + 3 so that a wrong booking of one of them would show.
    const uint32_t atPlayers = Mare(m, kRanchPlayer), old = Mare(m + 1, 51), resting = Mare(m + 2, 52);
    SetBroodmareAge(old, 16);
    SetBroodmareBreedingState(resting, 1);

    // The stallions stand in areas 0 and 2; in area 1 only the player's stands.
    for (uint32_t r = 20; r < 26; ++r) MakeRanch(r, r % 2 ? 2 : 0);
    constexpr uint32_t kHomeStallions = 47;
    for (uint32_t s = 0; s < kHomeStallions; ++s) {
        Stallion(s, 20 + s % 6, lines[s % 3], s % 4);
        SetStallionStudFee(s, 100 + 50 * s);
    }
    // Number 47, directly after the home stallions, so that one loop over 0-49 reaches him and the
    // two abroad as well. His fee of 800 is the factor in the money checks at the end.
    const uint32_t players = Stallion(kHomeStallions, kRanchPlayer, kLineC, 3);
    SetStallionStudFee(players, 800);
    MakeRanch(42, 7);
    MakeRanch(45, 9);
    Stallion(48, 42, kLineA, 1);
    Stallion(49, 45, kLineB, 1);

    // Taken before the pass, because the checks compare only what the pass adds.
    const uint32_t funds = GetPlayerFunds(), income = GetMonthIncome4();
    RefreshSireLineShares();
    PairOwnedBroodmares();

    // The list: the first 100 owned, then a random sample, then the rest by value.
    for (uint32_t i = 0; i < 100; ++i) EXPECT_LT(g_BroodmareIdList[i], kOwnedMares) << "position " << i;
    // The list holds 420 mares and ends with kBroodmareNone at position 420. A list that had taken
    // in one of the three excluded mares would have its end further back.
    const uint32_t listed = kOwnedMares + kOtherMares;
    EXPECT_EQ(g_BroodmareIdList[listed], kBroodmareNone);
    // Starts at 201 because each step looks back one place: the first pair is 200 and 201.
    // Position 199 still belongs to the random sample, so it has no fixed order towards 200.
    for (uint32_t i = 201; i < listed; ++i)
        EXPECT_GE(GetBroodmareValue(g_BroodmareIdList[i - 1]), GetBroodmareValue(g_BroodmareIdList[i])) << i;

    for (uint32_t i = 0; i < listed; ++i) {
        EXPECT_EQ(GetBroodmarePregnancy(i), kCovered) << "mare " << i;
        EXPECT_LT(GetBroodmareMate(i), kStallionNone) << "mare " << i;
    }
    // A mare left out keeps both marks of an unserved mare, pregnancy 0 and no mate.
    for (uint32_t mare : {atPlayers, old, resting}) {
        EXPECT_EQ(GetBroodmarePregnancy(mare), 0u) << "mare " << mare;
        EXPECT_EQ(GetBroodmareMate(mare), kStallionNone) << "mare " << mare;
    }

    // Every booking is a mare covered, within the limit (no station, no relation, no reputation).
    const std::map<uint32_t, uint32_t> covers = Covers(0, listed + 3);
    EXPECT_EQ(covers.count(kStallionNone), 0u);
    for (uint32_t s = 0; s < 50; ++s) {
        const uint32_t n = covers.count(s) ? covers.at(s) : 0;
        EXPECT_EQ(GetStallionBookings(s), n) << "stallion " << s;
        EXPECT_EQ(GetStallionMatingsThisYear(s), n) << "stallion " << s;
        EXPECT_LE(n, GetStallionBookLimit(s)) << "stallion " << s;
        // The flag must be set exactly when the bookings reach the limit. The player's stallion is
        // the exception: his flag stays clear even at the limit.
        EXPECT_EQ(GetStallionBookFullFlag(s) != 0, s != players && n == GetStallionBookLimit(s)) << "stallion " << s;
    }
    // The player's stallion earned his fee for every mare he covered.
    ASSERT_GT(covers.count(players), 0u) << "the player's stallion covered nobody";
    // Funds and the month's income must grow by the same sum, for example 2400 for three mares at
    // 800. The assertion above ends the test first if he covered none, since at() would throw.
    EXPECT_EQ(GetPlayerFunds() - funds, 800u * covers.at(players));
    EXPECT_EQ(GetMonthIncome4() - income, 800u * covers.at(players));
}

// The quota belongs to a group of areas and not to a single area: area 7 is one group, while areas
// 9 and 10 share the other. Each group has 300 mares for 250 places, so 50 of each must stay
// unserved.
TEST_F(ComputerMatings, OverseasQuotaGroupsTakeAtMost250MaresTheUnfoaledFirst) {
    MakeRanch(42, 7);
    MakeRanch(45, 9);
    MakeRanch(46, 10);
    // Area 7: 200 mares that did not foal and 100 that did; areas 9 and 10: 300 that did not.
    uint32_t m = 0;
    for (; m < 300; ++m) {
        Mare(m, 42);
        SetBroodmareHasFoaled(m, m >= 200);
    }
    for (; m < 600; ++m) Mare(m, m % 2 ? 45 : 46);
    Stallion(0, 42, kLineA, 3);
    Stallion(1, 45, kLineA, 3);
    Stallion(2, 46, kLineC, 3);
    RefreshSireLineShares();
    // The stallions of areas 9 and 10 have 500 places between them, so it is the quota and not a
    // full book that stops their group at 250.
    for (uint32_t s = 0; s < 3; ++s) SetStallionBookLimit(s, 250);

    PairOverseasBroodmares();

    uint32_t served[2] = {}, foaledServed = 0;
    for (uint32_t i = 0; i < 600; ++i) {
        if (GetBroodmarePregnancy(i) != kCovered) continue;
        ++served[i < 300 ? 0 : 1];
        foaledServed += i >= 200 && i < 300;
        EXPECT_LT(GetBroodmareMate(i), 3u) << "mare " << i;
    }
    EXPECT_EQ(served[0], 250u);
    EXPECT_EQ(served[1], 250u);
    // The 200 mares that did not foal go first, which leaves 250 - 200 = 50 places for the 100
    // that did.
    EXPECT_EQ(foaledServed, 50u) << "the foaled mares fill what the others leave of their group";
    for (uint32_t i = 0; i < 200; ++i) EXPECT_EQ(GetBroodmarePregnancy(i), kCovered) << "mare " << i;
}

// Calls the booking step directly with chosen pairs, so neither the choice of a stallion nor the
// order of the mares plays a part. The limit of 1 for each stallion brings the full book within a
// few calls.
TEST_F(ComputerMatings, ABookingEarnsThePlayerOnlyAnotherOwnersMareAndFillsTheBook) {
    MakeRanch(7, 2);
    MakeRanch(8, 2, 0, 3);   // a stallion station
    const uint32_t players = Stallion(0, kRanchPlayer);
    const uint32_t other = Stallion(1, 7);
    const uint32_t station = Stallion(2, 8);
    SetStallionStudFee(players, 600);
    SetStallionStudFee(other, 900);
    Mare(0, 7);
    Mare(1, kRanchPlayer);
    for (uint32_t s = 0; s < 3; ++s) SetStallionBookLimit(s, 1);
    SetRanchRelation(7, 40);   // + 2 before the book is full
    SetPlayerFunds(1000);

    // Mare 0 stands at ranch 7, so the fee is paid to the player: 1000 + 600 = 1600.
    BookComputerMating(0, players);
    EXPECT_EQ(GetPlayerFunds(), 1600u);
    EXPECT_EQ(GetMonthIncome4(), 600u);
    EXPECT_EQ(GetBroodmareMate(0), players);
    EXPECT_EQ(GetBroodmarePregnancy(0), kCovered);
    EXPECT_EQ(GetStallionBookFullFlag(players), 0u) << "the player's own stallion is never full";
    BookComputerMating(1, players);
    EXPECT_EQ(GetPlayerFunds(), 1600u) << "a mare at the player's ranch pays nothing";
    // Two bookings against a limit of 1: the player's stallion goes on taking mares past his
    // limit.
    EXPECT_EQ(GetStallionBookings(players), 2u);

    // Booking the same mare again counts as a new booking. The book has 1 + 40 / 20 = 3 places, so
    // two bookings leave it open and the third fills it. The fee of 900 never reaches the player,
    // whose funds stay at 1600.
    for (uint32_t i = 0; i < 2; ++i) BookComputerMating(0, other);
    EXPECT_EQ(GetStallionBookFullFlag(other), 0u) << "limit 1 + relation 40 / 20";
    BookComputerMating(0, other);
    EXPECT_EQ(GetStallionBookFullFlag(other), 1u);
    EXPECT_EQ(GetPlayerFunds(), 1600u);

    // A station draws 0-2 more places for each booking.
    {
        // The first draw gives 1 + 2 = 3 places for one booking, so the book stays open. The
        // second gives 1 + 0 = 1 place for two bookings, so it is full. The block ends the
        // scripted draws before the last check.
        test_support::ScriptedRandom draws({2, 0});
        BookComputerMating(0, station);
        EXPECT_EQ(GetStallionBookFullFlag(station), 0u);
        BookComputerMating(0, station);
        EXPECT_EQ(GetStallionBookFullFlag(station), 1u);
    }
    EXPECT_EQ(GetStallionMatingsThisYear(station), 2u);
}

TEST_F(ComputerMatings, AMareNobodyCanServeIsCoveredByNoStallionOnTheSpareEntry) {
    MakeRanch(7, 2);
    Mare(0, 7);
    const uint8_t* spare = g_StallionTable.Record(kStallionNone);
    // The size of a record is the distance between the last two entries. The copy holds the spare
    // entry's bytes from before the booking.
    const std::vector<uint8_t> before(spare, spare + (spare - g_StallionTable.Record(kStallionNone - 1)));
    uint16_t side[kSideListEntries];
    PrepareMareForMating(0, side);
    // A list of candidates that starts with its end mark is an empty one, so the choice finds no
    // stallion.
    const uint16_t none[1] = {kStallionNone};
    ChooseAndBookStallion(0, 3, 0, none, side);
    EXPECT_EQ(GetBroodmarePregnancy(0), kCovered);
    EXPECT_EQ(GetBroodmareMate(0), kStallionNone);
    // The booking is counted under kStallionNone itself, so the counters need a place for that
    // number too, apart from the stallion records.
    EXPECT_EQ(GetStallionBookings(kStallionNone), 1u);
    EXPECT_EQ(std::vector<uint8_t>(spare, spare + before.size()), before) << "no stallion record is touched";
}

// Owner 7, the player's acquaintance, covers all five mares of his farm with the one stallion there is.
class RivalBreeder : public ComputerMatings {
protected:
    // Ranch 8 has no owner and holds the only stallion, so the rival's five mares must go to
    // number 0. That is more than the four to one stallion that make the secretary speak.
    void SetUp() override {
        ComputerMatings::SetUp();
        MakeRanch(7, 2);
        MakeOwner(kRival, 1);
        SetOwnerRanch(kRival, 7);
        SetOwnerRating(kRival, 50);
        MakeRanch(8, 2);
        Stallion(0, 8, kLineA, 3);
        for (uint32_t m = 0; m < 5; ++m) Mare(m, 7);
    }
    static constexpr uint32_t kRival = 7;
};

TEST_F(RivalBreeder, TheSecretaryTellsOfTheRivalsStallionButNotUnderAutomaticAdvance) {
    SetOwnerParam26(kRival, 3);
    // The first run must make the matings and keep silent about them. Its transcript stays empty,
    // so the line found after the second run can only come from that run.
    SetAutoAdvanceWeeks(3);
    PairComputerBroodmares();
    EXPECT_EQ(Covers(0, 5), (std::map<uint32_t, uint32_t>{{0, 5}}));
    EXPECT_EQ(script_.Transcript(), "");

    SetAutoAdvanceWeeks(0);
    PairComputerBroodmares();
    EXPECT_EQ(script_.Transcript(), "say 1071\n");
}

// The first row also has high values in the other tastes and a stallion to match, yet gives 1071:
// the taste for rare lines is asked first. The second and third rows differ by one point of
// stamina, 30 against 31, which turns 1072 into silence. The message 0 stands for nothing to tell.
TEST_F(RivalBreeder, WhatTheSecretarySaysFollowsTheRivalsTaste) {
    struct Case {
        const char* what;
        uint32_t p26, p10, p11, p25, speed, stamina, fee;
        uint32_t message;
    };
    const Case cases[] = {
        {"a taste for rare lines", 3, 9, 9, 9, 90, 90, 5000, 1071},
        {"speed: a fast stallion of little stamina", 4, 7, 0, 0, 60, 30, 0, 1072},
        {"speed, but the stallion stays", 4, 7, 0, 0, 60, 31, 0, 0},
        {"stamina: a fast stallion that stays", 4, 0, 7, 0, 60, 70, 0, 1073},
        {"a taste for dear stallions", 4, 0, 0, 7, 0, 0, 1000, 1074},
        {"nothing to tell", 10, 6, 6, 6, 99, 50, 999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOwnerParam26(kRival, c.p26);
        SetOwnerParam10(kRival, c.p10);
        SetOwnerParam11(kRival, c.p11);
        SetOwnerParam25(kRival, c.p25);
        SetStallionSpeed(0, c.speed);
        SetStallionStamina(0, c.stamina);
        SetStallionStudFee(0, c.fee);
        EXPECT_EQ(RivalMatingMessage(0, kRival), c.message);
    }
    // Four mares to one stallion make the talk; three and one do not, nor do four covered by none.
    SetOwnerParam26(kRival, 0);
    Stallion(1, 8);
    const uint32_t mates[3][5] = {{kStallionNone, kStallionNone, kStallionNone, kStallionNone, 0},
                                  {0, 0, 0, 1, kStallionNone},
                                  {0, 0, 0, 1, 0}};
    // The matings are written by hand, so no pairing pass decides who covers whom. Only the last
    // row has four mares with stallion 0. The first also has four alike, but they share no
    // stallion.
    for (const uint32_t* row : mates) {
        for (uint32_t m = 0; m < 5; ++m) {
            SetBroodmarePregnancy(m, kCovered);
            SetBroodmareMate(m, row[m]);
        }
        // Drops what the row before made the secretary say, so that each row is compared with its
        // own words only.
        script_.Forget();
        AnnounceRivalMating();
        EXPECT_EQ(script_.Transcript(), row == mates[2] ? "say 1071\n" : "") << row[3];
    }
}

}  // namespace
