// The year end on the crafted world: retirement classes and quotas, the hall-of-fame rules, the
// yearly owner and breeder records, and the whole driver run headless with scripted choices (the
// run whose pictures show the main screen behind it is tests/game/year_end_flow_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "database/storage/calendar.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/entities/game_records.h"
#include "database/storage/game_state.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/strings.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"
#include "season/hall_of_fame.h"
#include "season/jockeys_year_end.h"
#include "season/owner_breeder_records.h"
#include "season/people_year_end.h"
#include "season/racehorse_retirements.h"
#include "season/sire_line_foundation.h"
#include "season/stable_reservations.h"
#include "season/year_end.h"
#include "season/year_end_lists.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/talk_screen.h"
#include "tests/season/year_end_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/scripted_dialogue.h"
#include "tools/message_compiler.h"
#include "tools/picture_generator.h"

namespace {

using namespace year_end_test;

// Age, sex and id together select the class. At id 100, a three-year-old of sex 0 gives 0 and of
// sex 2 gives 2, while a four-year-old of sex 1 gives 3. Class 30 comes out both for a
// two-year-old and for id 4600, the two kinds of horse that the next test shows staying in the
// table.
TEST_F(YearEnd, RetirementClassesFollowIdRangeAgeAndSex) {
    struct Case {
        uint32_t id, age, sex, expected;
    } cases[] = {
        {100, 3, 0, 0},   {100, 4, 1, 3},   {100, 3, 2, 2},   {1000, 8, 0, 10}, {3000, 3, 0, 10},
        {4000, 8, 1, 31}, {4600, 5, 0, 30}, {100, 2, 1, 30},  {4499, 7, 1, 29},
    };
    // Id 100 appears in four rows, so the loop relies on MakeHorse replacing the age and sex left
    // by the row before.
    for (const Case& c : cases) {
        MakeHorse(c.id, c.age, c.sex);
        EXPECT_EQ(GetRetirementClass(c.id), c.expected) << c.id << " age " << c.age << " sex " << c.sex;
    }
    // Classes 5 and 6 stand on either side of a step in the quotas, from 100 down to 50, so a
    // shifted class number shows up here.
    EXPECT_EQ(GetRetirementQuota(5), 100u);
    EXPECT_EQ(GetRetirementQuota(6), 50u);
    EXPECT_EQ(GetRetirementQuota(29), 20u);
    EXPECT_EQ(GetRetirementQuota(31), 0u);
}

// Class 10 gets 25 horses for a quota of 20, so exactly five must stay. The other three horses
// check that a separate class fills on its own and that the young and the light horses are passed
// over.
TEST_F(YearEnd, AQuotaRetiresTheLowestScoresAndListsTheRetiringByClass) {
    MakeStallion(0, 0);
    SetStallionRacingProgeny(0, 100);
    std::vector<uint32_t> horses;
    for (uint32_t i = 0; i < 25; ++i) {
        const uint32_t id = 2900 + i;
        MakeHorse(id, 3, 0);   // class 10, quota 20
        SetHorseSire(id, 0);
        // 7919 leaves 19 on division by 25, and 19 shares no factor with 25, so the 25 horses get
        // 25 different earnings from 0 to 24000 out of id order: 0, 19000, 13000 and so on. Taking
        // the first 20 ids would therefore not pass for taking the lowest earners.
        SetHorseClassEarnings(id, (i * 7919) % 25 * 1000);
        horses.push_back(id);
    }
    MakeHorse(5, 3, 1);    // class 1
    MakeHorse(6, 2, 0);    // two-year-olds never retire
    MakeHorse(4700, 9, 0); // nor light horses
    std::vector<uint32_t> byScore = horses;
    // The ranking is made before RetireRacehorses runs, from the same state that the retirement
    // sees. The stable sort leaves equal scores in id order.
    std::stable_sort(byScore.begin(), byScore.end(),
                     [](uint32_t a, uint32_t b) { return ScoreHorseForRetirement(a) < ScoreHorseForRetirement(b); });

    std::vector<uint16_t> list(kRetiringListCapacity, 0);
    RetireRacehorses(list.data());
    // Ranks 0 to 19 fill the quota and must be marked 1; ranks 20 to 24 must keep state 0.
    for (size_t i = 0; i < byScore.size(); ++i) {
        EXPECT_EQ(GetHorseRetireState(byScore[i]), i < 20 ? 1u : 0u) << "rank " << i;
    }
    // Each of the 20 retired sons takes one from the sire's count of racing progeny, 100 - 20 =
    // 80. The five that stay are still counted.
    EXPECT_EQ(GetStallionRacingProgeny(0), 80u);
    EXPECT_EQ(GetHorseRetireState(5), 1u);
    EXPECT_EQ(GetHorseRetireState(6), 0u);
    EXPECT_EQ(GetHorseRetireState(4700), 0u);
    // Class 1 first, then the class-10 horses in id order; ended by 10000.
    EXPECT_EQ(list[0], 5);
    // An entry below the overseas range is compared as 0, so the order starts afresh after horse
    // 5, the class-1 entry. From there on each id must be greater than the one before it.
    for (uint32_t i = 1; i < 21; ++i) EXPECT_LT(list[i - 1] < kRacehorseOverseasFirst ? 0 : list[i - 1], list[i]);
    // One horse of class 1 and 20 of class 10 fill indices 0 to 20, which puts the end mark at
    // index 21. Readers of the list need that mark, because RetireRacehorses is given no length
    // and its count is not used here.
    EXPECT_EQ(list[21], kRacehorseNone);
}

// A mark set beforehand by the player outranks the quota, but marked horses still use up its
// places. The test runs the retirement twice, first with the player deciding and then under
// automatic advance, on the same horses.
TEST_F(YearEnd, ThePlayersMarkedHorsesRetireBeyondAFullQuota) {
    MakeStallion(0, 0);
    SetStallionRacingProgeny(0, 50);
    for (uint32_t id = 2900; id < 2921; ++id) {   // 21 marked horses of class 10 (quota 20)
        PlayerHorse(id, 3);
        SetHorseSire(id, 0);
        SetHorseRetireState(id, 1);
    }
    MakeHorse(2990, 3, 0);   // a computer horse finds the class full
    MakeHorse(2991, 3, 1);   // the player's horses stay out of the quotas of other classes
    PlayerHorse(2992, 3, 1);
    std::vector<uint16_t> list(kRetiringListCapacity, 0);
    RetireRacehorses(list.data());
    for (uint32_t id = 2900; id < 2921; ++id) EXPECT_EQ(GetHorseRetireState(id), 1u) << id;
    // Only the 20 horses that fit the quota are taken off the sire's count, 50 - 20 = 30, although
    // all 21 keep their mark.
    EXPECT_EQ(GetStallionRacingProgeny(0), 30u) << "the 21st horse counts in no quota";
    EXPECT_EQ(GetHorseRetireState(2990), 0u);
    EXPECT_EQ(GetHorseRetireState(2991), 1u);
    EXPECT_EQ(GetHorseRetireState(2992), 0u) << "without automatic advance the player decides alone";

    // Under automatic advance the player's horses compete, and his seven-year-olds always retire.
    SetHorseRetireState(2991, 0);
    // At seven this horse falls under the age rule, whereas horse 2992, aged three, has to go
    // through the quotas. The pair separates the two ways in which a player's horse retires under
    // automatic advance.
    PlayerHorse(20, 7);
    // This has to be set before AskPlayerRetirements, since it switches the decision from the
    // player to the rules. The same setting also lets the later RetireRacehorses call consider his
    // horses.
    SetAutoAdvanceWeeks(5);
    AskPlayerRetirements();
    EXPECT_EQ(GetHorseRetireState(20), 1u);
    // Still unmarked at this point: the age rule does not reach a three-year-old. The
    // RetireRacehorses call that follows marks it, its class having room.
    EXPECT_EQ(GetHorseRetireState(2992), 0u);
    RetireRacehorses(list.data());
    EXPECT_EQ(GetHorseRetireState(2992), 1u);
}

// The rate is the percentage of starts finished first or second, turf and dirt together, rounded
// down. With three major wins a retiring horse qualifies at 80 and not at 77; with four it
// qualifies even at 0.
TEST_F(YearEnd, TopTwoRateAndCandidates) {
    struct Case {
        // Index 0 holds wins and index 1 seconds; indices 2 and 3 only add to the number of
        // starts. The second row gives 7 of 9, or 77.7, which is cut to 77. The row without starts
        // must give 0 instead of dividing by zero.
        std::array<uint32_t, 4> turf, dirt;
        uint32_t majorWins, retireState, rate;
        int candidate;
    } cases[] = {
        {{4, 1, 0, 1}, {2, 1, 1, 0}, 3, 1, 80, 1},   // 6 wins and 2 seconds of 10
        {{5, 2, 1, 1}, {0, 0, 0, 0}, 3, 1, 77, 0},   // 7 of 9
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 4, 1, 0, 1},    // four major wins always do
        {{9, 0, 0, 0}, {0, 0, 0, 0}, 9, 0, 100, 0},  // still racing
        {{9, 0, 0, 0}, {0, 0, 0, 0}, 2, 2, 100, 0},
    };
    for (const Case& c : cases) {
        MakeHorse(30, 5, 0);
        for (uint32_t i = 0; i < 4; ++i) {
            SetHorseTurfPlacings(30, i, c.turf[i]);
            SetHorseDirtPlacings(30, i, c.dirt[i]);
        }
        SetHorseMajorWins(30, c.majorWins);
        SetHorseRetireState(30, c.retireState);
        EXPECT_EQ(TopTwoRate(30), c.rate) << c.majorWins;
        EXPECT_EQ(IsHallOfFameCandidate(30), c.candidate) << c.majorWins << " rate " << c.rate;
    }
}

// Lower numbers mean better statues, and 4 means none, at no cost. The material is the poorer of
// what the horse merits and what the funds allow: merit 1 with 60000 falls to 3, while merit 4
// stays 4 even with 900000. Funds of 199999 and 200000 lie on either side of the limit for the
// best one.
TEST_F(YearEnd, StatuesFollowMeritAndFunds) {
    struct Case {
        uint32_t majorWins;
        bool titled;
        uint32_t funds, merited, material, cost;
    } cases[] = {
        {3, true, 150000, 0, 1, 20000}, {5, false, 80000, 2, 2, 10000}, {8, false, 199999, 0, 1, 20000},
        {8, false, 200000, 0, 0, 30000}, {6, false, 60000, 1, 3, 5000},  {4, false, 49999, 3, 4, 0},
        {3, false, 900000, 4, 4, 0},     {7, false, 100000, 1, 1, 20000},
    };
    for (const Case& c : cases) {
        MakeHorse(31, 5, 0);
        SetHorseMajorWins(31, c.majorWins);
        // Record 3 is used again for every row, so it is cleared first. The major wins are set
        // before the snapshot, because MeritedStatue is given the honour record and not the horse.
        ClearHonourRecord(3);
        SnapshotHonouredHorse(3, 31);
        // The title goes in after the snapshot and is written in both cases, so no row depends on
        // what the snapshot left there. In the first row it lifts a horse with three major wins
        // from merit 4 to merit 0.
        SetHonourTitle(3, c.titled ? 5 : kHonourNoTitle);
        const uint32_t merited = MeritedStatue(3);
        EXPECT_EQ(merited, c.merited) << c.majorWins;
        EXPECT_EQ(AffordableStatue(merited, c.funds), c.material) << c.majorWins << " funds " << c.funds;
        EXPECT_EQ(StatueCost(c.material), c.cost);
    }
}

// Three races are won by horses 40, 41 and 42. The first two share owner 3 and ranch 5, one win
// being at grade one and one in an open race; the third win, also at grade one, belongs to owner
// 108 and to ranch 44.
TEST_F(YearEnd, YearRecordsCountTheSeasonsWinsOfMainOwnersAndHomeBreeders) {
    MakeOwner(3);
    MakeRanch(5, 0);
    MakeRanch(44, 0);   // overseas
    Race g1 = Open();
    g1.grade = 10;
    Race g7 = Open();
    races_.SetRace(100, g1);
    races_.SetRace(101, g7);
    races_.SetRace(102, g1);
    const uint16_t codes[3] = {Code(10), Code(11), Code(12)};
    races_.Schedule(codes[0], 100);
    races_.Schedule(codes[1], 101);
    races_.Schedule(codes[2], 102);
    races_.Install();
    const uint32_t winners[3][2] = {{40, 3}, {41, 3}, {42, 108}};
    // Each horse is made before its result is stored, as the tally finds owner and breeder through
    // the winning horse. A field size is given as well, so that the result describes a race that
    // was run.
    for (uint32_t i = 0; i < 3; ++i) {
        MakeHorse(winners[i][0], 4, 0, winners[i][1]);
        SetHorseBirthRanch(winners[i][0], i == 2 ? 44 : 5);
        SetResultFieldSize(codes[i], 0, 10);
        SetResultRunner(codes[i], 0, 0, winners[i][0]);
    }
    // The old values are chosen to test both outcomes. Owner 3 has two wins against a record of 1
    // and takes it, but one graded win against 1 only equals it. Ranch 5 likewise has two wins
    // against 2. The records not set here fall to a single win.
    SetRecordOwnerYearWins(1);
    SetRecordOwnerYearWinsName("old");
    SetRecordOwnerYearGradedWins(1);
    SetRecordOwnerYearGradedWinsName("old");
    SetRecordBreederYearWins(2);
    SetRecordBreederYearWinsName("old");

    TallyYearWinsByOwnerAndBreeder();
    const std::string owner = GetOwnerDisplayName(3);
    EXPECT_EQ(GetRecordOwnerYearWins(), 2u);
    EXPECT_EQ(GetRecordOwnerYearWinsName(), owner);
    EXPECT_EQ(GetRecordOwnerYearGradedWins(), 1u) << "an equal value keeps the old holder";
    EXPECT_STREQ(GetRecordOwnerYearGradedWinsName(), "old");
    EXPECT_EQ(GetRecordOwnerYearGradeOneWins(), 1u);
    EXPECT_EQ(GetRecordOwnerYearGradeOneWinsName(), owner);
    EXPECT_EQ(GetRecordBreederYearWins(), 2u) << "the overseas-bred winner is not counted";
    EXPECT_STREQ(GetRecordBreederYearWinsName(), "old");
    EXPECT_EQ(GetRecordBreederYearGradedWins(), 1u);
    EXPECT_EQ(GetRecordBreederYearGradeOneWins(), 1u);
    EXPECT_EQ(GetRecordBreederYearGradeOneWinsName(), std::string(GetRanchName(5)));
}

// ---- The whole driver (its golden pictures over the main screen are the game's tests) ---------------

TEST_F(YearEndFlow, TheFirstInducteeKeepsRecordZero) {
    // Four major wins qualify the horse without any placings, but only with the retire state set.
    // Funds of 1000 are too low for any statue, so the record gets statue 4 and the funds stay as
    // they were.
    PlayerHorse(11, 6);
    SetHorseMajorWins(11, 4);
    SetHorseRetireState(11, 1);
    SetPlayerFunds(1000);
    SetAutoAdvanceWeeks(4);
    InductHallOfFameHorses();
    EXPECT_EQ(CountHonouredHorses(), 1u);
    EXPECT_TRUE(IsHonourSlotUsed(0));
    EXPECT_STREQ(GetHonourHorseName(0), GetHorseName(11, 0));
    EXPECT_EQ(GetHonourStatue(0), 4u);
    EXPECT_EQ(GetPlayerFunds(), 1000u);
}

// Horse 10 would qualify once retired, with six major wins, so only the lack of a free record
// keeps it out. The funds are large enough for a statue, which makes an unwanted charge visible at
// the end.
TEST_F(YearEndFlow, AutomaticAdvanceAsksNothingAndAFullHallInductsNobody) {
    PlayerHorse(10, 7);
    SetHorseMajorWins(10, 6);
    PlayerHorse(12, 4);
    for (uint32_t i = 0; i < kHonourSlots; ++i) Honour(i, 100 + i);
    std::array<uint8_t, kHonourRecordBytes> record0{};
    // The whole record is copied as bytes before the run, so that a change to any part of it is
    // noticed, not just a new name.
    CopyHonourRecordOut(record0.data(), 0);
    SetPlayerFunds(500000);
    SetAutoAdvanceWeeks(20);
    const int music = GetPlayingMusic();

    RunYearEnd();

    EXPECT_EQ(script_.Transcript(), "");
    EXPECT_EQ(GetPlayingMusic(), music);
    EXPECT_TRUE(IsRacehorseSlotFree(10)) << "the seven-year-old retires";
    EXPECT_EQ(CountHonouredHorses(), kHonourSlots);
    std::array<uint8_t, kHonourRecordBytes> after{};
    CopyHonourRecordOut(after.data(), 0);
    EXPECT_EQ(after, record0);
    EXPECT_EQ(GetPlayerFunds(), 500000u);
    // The driver has to leave the activity mode at 0 and the calendar in the new year, since play
    // goes on from there.
    EXPECT_EQ(GetActivityMode(), 0u);
    EXPECT_EQ(GetYearMod10000(), 8u);
}

// ---- The player's yearlings, chosen by hand -----------------------------------------------------------

// Three yearlings of the player, two trainers (trainer 1 without room for him); the first two
// yearlings are marked on the list, named and entrusted: the first goes to trainer 1 (who has no
// room) and then to trainer 0, the second to trainer 0, asked twice.
class YearlingsByHand : public YearEndFlow {
protected:
    void SetUp() override {
        YearEndFlow::SetUp();
        MakeRanch(1, 0);
        SetTrainerRating(0, 50);
        SetTrainerSpeciality(0, 1);
        SetTrainerJudgement(0, 10);
        MakeTrainer(1, 1);   // rating 0: no room for the player
        for (uint32_t i = 0; i < 3; ++i) {
            yearlings_[i] = MakeYoungHorse(20 + i, 1, 1, 1, kPlayerOwner);
            SetAbilitySpeed(GetYoungHorseAbilityId(yearlings_[i]), 70);
            // AllocYoungNote returns kYoungNoteCount when no note is free, the same value by which
            // FindYoungNote reports that there is none. A failed assertion here keeps the test
            // body from running.
            ASSERT_LT(AllocYoungNote(yearlings_[i]), kYoungNoteCount);
        }
        // No to keeping all three; the first two marked; yes to keeping two.
        script_.answers = {false, true};
        // Marks are rows of the offered list, not ids. Rows 0 and 1 are the yearlings to keep,
        // which leaves yearlings_[2] to be released.
        script_.picks = {{.marks = {0, 1}}};
    }
    // The entrusting: each yearling's window makes the reservation; the names; the trainers (the
    // candidates stand in id order); yes to trainer 0, then no and yes for the second yearling.
    void ScriptEntrusting() {
        script_.infos = {{.runAction = true}, {.runAction = true}};
        script_.entries = {"ハヤテ", "ミカゼ"};
        // The four picks are used up in order across both yearlings. Row 1 is the trainer without
        // room and row 0 the second attempt, both for the first yearling; the last two are the
        // same trainer twice, because the first question about the second yearling is answered no.
        script_.picks = {{.marks = {1}}, {.marks = {0}}, {.marks = {0}}, {.marks = {0}}};
        script_.answers = {true, false, true};
    }

    uint32_t yearlings_[3] = {};
};

TEST_F(YearlingsByHand, ThePlayerKeepsTwoYearlingsNamesThemAndFindsTheirTrainers) {
    // Both values are read before the review, so the later comparisons cover everything the review
    // and the entrusting do to them.
    const uint32_t param40 = GetPlayerParam(40);
    const uint32_t param41 = GetPlayerParam(41);
    ReviewPlayerYoungHorses();
    EXPECT_EQ(script_.Transcript(),
              "ask 3096 → no\nsay 3097\npick young-horse 3 → 2\nask 3101 → yes\nlist young-horse 1\n");
    EXPECT_EQ(GetYoungHorseOwner(yearlings_[0]), kPlayerOwner);
    EXPECT_EQ(GetYoungHorseOwner(yearlings_[1]), kPlayerOwner);
    EXPECT_EQ(GetYoungHorseOwner(yearlings_[2]), kOwnerCount) << "released; nobody in this world buys it";
    EXPECT_EQ(FindYoungNote(yearlings_[2]), kYoungNoteCount);
    EXPECT_LE(GetPlayerParam(41), param41);
    // With the line above, this allows a drop of at most one. Adding 1 on the left avoids
    // subtracting from an unsigned value that may be 0.
    EXPECT_GE(GetPlayerParam(41) + 1, param41);

    // The transcript starts again from nothing, so the entrusting can be compared by itself.
    script_.Forget();
    ScriptEntrusting();
    ClearStableReservations();
    // The first was named at its window: its entry starts from that name.
    SetYoungNoteText(FindYoungNote(yearlings_[0]), "ハヤテ");
    EntrustPlayerYoungHorses();
    EXPECT_EQ(script_.offered, (std::vector<std::string>{"ハヤテ", ""}));
    // A refusal for lack of room (3121) and a no to 3123 both lead back to the trainer list, and
    // the name is not asked again. The info line closes each yearling's part because naming and
    // choosing run inside its window, as that window's command.
    EXPECT_EQ(script_.Transcript(), "say 3119\n"
                                    "open secretary 0\nprompt 3126\nenter katakana-name 19 → ハヤテ\nsay 3127\nclose\n"
                                    "pick trainer 2 → 1\nsay 3121\npick trainer 2 again → 1\nask 3123 → yes\n"
                                    "info young-horse 20 → 5\n"
                                    "open secretary 0\nprompt 3126\nenter katakana-name 19 → ミカゼ\nsay 3127\nclose\n"
                                    "pick trainer 2 → 1\nask 3123 → no\npick trainer 2 again → 1\nask 3123 → yes\n"
                                    "info young-horse 21 → 5\n");
    for (uint32_t i = 0; i < 2; ++i) {
        // Both end with trainer 0, the first yearling only after trainer 1 was tried, so the
        // failed attempt must leave no reservation behind.
        EXPECT_EQ(GetReservationTrainer(yearlings_[i]), 0u) << i;
        char name[20];
        GetWordText(GetReservationName(yearlings_[i]), name, 0, sizeof name);
        EXPECT_STREQ(name, i == 0 ? "ハヤテ" : "ミカゼ");
        EXPECT_STREQ(GetYoungNoteText(FindYoungNote(yearlings_[i])), name) << "its window names it so too";
    }
    EXPECT_LT(GetPlayerParam(40), param40) << "two yearlings with one trainer";
    EXPECT_EQ(GetActivityMode(), 4u);
}

// The same choices on the real talk window, answered by clicks: the trainer's question as it looks.
TEST_F(YearlingsByHand, TheTrainersQuestionLooksAsBefore) {
    const test_support::BusyGround ground;
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue useTalks(talks);
    platform_->input.SetCursor(400, 300);
    // 3096 no, 3097, 3101 yes; then 3119, 3127, 3121, 3123 yes, 3127, 3123 no, 3123 yes.
    ClickAt(400, 330, 1000);
    for (uint64_t at : {3000, 5000}) ClickAt(400, 330, at);
    ReviewPlayerYoungHorses();

    ScriptEntrusting();
    // The real talk window takes its answers from the clicks; names, picks and windows still come
    // from the script.
    script_.answers.clear();
    for (uint64_t at : {1000, 3000, 5000, 7000, 9000}) ClickAt(400, 330, at);
    ClickAt(400, 360, 11000);
    ClickAt(400, 360, 13000);
    // The fourth click, at 7000, answers the first 3123 question. Looking at 6900 catches that
    // question fully shown and still open.
    std::vector<std::pair<uint64_t, std::string>> looks = {{6900, "year_end_trainer_question"}};
    const uint64_t start = platform_->shared.now;
    // The hook runs while EntrustPlayerYoungHorses waits for input, the only time the question is
    // on screen. It holds references to locals of this test, so it must be removed before they go
    // out of scope. Erasing the look makes the comparison happen once.
    platform_->input.beforePoll = [&] {
        if (!looks.empty() && platform_->shared.now >= start + looks.front().first) {
            test_support::ExpectPresentedMatchesGolden(looks.front().second);
            looks.erase(looks.begin());
        }
    };
    ClearStableReservations();
    EntrustPlayerYoungHorses();
    platform_->input.beforePoll = nullptr;
    // Without this check a look that never came due would pass unnoticed, as no picture would have
    // been compared.
    EXPECT_TRUE(looks.empty());
    EXPECT_EQ(GetReservationTrainer(yearlings_[1]), 0u);
}

// ---- The people's words -------------------------------------------------------------------------------

TEST_F(YearEndFlow, ALeavingOwnerIsListedWithHisFarewellAsHisWindowsCommand) {
    MakeOwner(42);
    SetVersusOwnerActive(42, 1);
    // Row 0 is opened first, which brings up the owner's window and its command, and then the list
    // is closed. That is why the pick line stands last in the transcript, after the farewell.
    script_.picks = {{.close = true, .open = {0}}};
    ShowLeavingOwners();
    EXPECT_EQ(script_.Transcript(), "say 47030\nopen owner 42\nsay 47031\nclose\npick owner 1 → closed\n");
}

// The farewell and a retiring jockey's last words on the real talk window.
TEST_F(YearEndFlow, TheFarewellAndTheLastWordsLookAsBefore) {
    const test_support::BusyGround ground;
    MakeOwner(42);
    SetVersusOwnerActive(42, 1);
    MakeJockey(5);
    SetJockeyInactive(5, 1);
    SetJockeyAffinity(5, 95);
    SetJockeyWins(5, 1200);
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue useTalks(talks);
    script_.picks = {{.close = true, .open = {0}}};
    platform_->input.SetCursor(400, 300);
    for (uint64_t at : {1000, 3000}) ClickAt(400, 300, at);
    std::vector<std::pair<uint64_t, std::string>> looks = {{2900, "year_end_leaving_owner"}};
    uint64_t start = platform_->shared.now;
    // One hook serves both scenes. It reads looks and start by reference, so refilling them before
    // the second scene is enough.
    platform_->input.beforePoll = [&] {
        if (!looks.empty() && platform_->shared.now >= start + looks.front().first) {
            test_support::ExpectPresentedMatchesGolden(looks.front().second);
            looks.erase(looks.begin());
        }
    };
    ShowLeavingOwners();
    EXPECT_TRUE(looks.empty());

    ClickAt(400, 300, 1000);
    looks = {{900, "year_end_retiring_jockey"}};
    // The clock has already passed the first scene's clicks. With the old start the look would be
    // due at the first poll instead of at 900, just ahead of the click at 1000.
    start = platform_->shared.now;
    EXPECT_EQ(YearEndJockeyTalk(5), 6);
    platform_->input.beforePoll = nullptr;
    EXPECT_TRUE(looks.empty());
}

TEST_F(YearEndFlow, ANewSireLineIsPresentedOnItsScene) {
    SetSireLineName(0, "ネモト");
    SetSireLineParent(0, 0);
    auto entry = [](uint32_t id, uint32_t sire, const char* name) {
        SetCreatedName(id, name);
        SetRegistryNameWord(id, 0, kCreatedNameFirstId + id);
        SetRegistryNameWord(id, 1, kInvalidWordId);
        SetRegistryLine(id, 0);
        SetRegistrySire(id, sire);
        SetRegistryLineBranch(id, 7);
        return id;
    };
    entry(1, kRegistryNone, "ミナモト");
    SetRegistryLineBranch(1, 0);
    const char* sons[] = {"アオバ", "ワカバ", "モミジ"};
    MakeStallion(0, 3);
    SetStallionRegistryId(0, entry(2, 1, "ハルノヒカリ"));
    SetStallionAge(0, 20);
    // Stallion 0 is entry 2, and its three sons are stallions 1 to 3 with entries 3 to 5, each
    // with earnings of its own. They are the successful offspring on which the founding of a line
    // rests.
    for (uint32_t k = 0; k < 3; ++k) {
        MakeStallion(1 + k, 3);
        SetStallionRegistryId(1 + k, entry(3 + k, 2, sons[k]));
        SetStallionEarningsMain(1 + k, 30000);
    }
    // The scene's picture, written as the data builder writes it, beside the talk pictures.
    const std::string source = test_support::MakeTempDir("founding-scene-source");
    std::filesystem::create_directories(source + "/pictures");
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before WritePictureFiles reads it.
    std::ofstream(source + "/pictures/scene.txt") << "RZQDATA6 3 800x600 scene/field-summer-stallion\n";
    const std::string out = test_support::MakeTempDir("founding-scene");
    std::string error;
    ASSERT_TRUE(tools::WritePictureFiles(source, out, error)) << error;
    // The archive has to be in the picture folder before it is opened by its bare name.
    // Overwriting lets the copy succeed when the folder already holds one.
    std::filesystem::copy_file(out + "/RZQDATA6.RZQ", ui_test::PictureRoot() + "/RZQDATA6.RZQ",
                               std::filesystem::copy_options::overwrite_existing);
    OpenKeyedArchive(g_KeyedArchives[kSceneArchive], "RZQDATA6.RZQ");
    AllocChronicle();
    ResetChronicle();
    // The scene is looked at: the real talk window, answered by clicks.
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue useTalks(talks);
    platform_->input.SetCursor(400, 300);
    const uint64_t start = platform_->shared.now;
    ClickAt(400, 300, 1000);
    ClickAt(400, 300, 3000);
    bool looked = false;
    platform_->input.beforePoll = [&] {
        // The look at 900 comes before the click at 1000 closes the first message, so the scene
        // and its text are both still up.
        if (!looked && platform_->shared.now >= start + 900) {
            test_support::ExpectPresentedMatchesGolden("sire_line_founding");
            looked = true;
        }
    };
    FoundNewSireLine();
    platform_->input.beforePoll = nullptr;
    EXPECT_TRUE(looked);
    EXPECT_STREQ(GetSireLineName(1), GetStallionName(0));
    // Entry 4 is the second son, so the new line must have passed from the founder to his
    // offspring and not stopped at entry 2.
    EXPECT_EQ(GetRegistryLine(4), 1u);
    EXPECT_EQ(CountChronicleEntries(), 1u);
    EXPECT_FALSE(talks.IsTalking());
    FreeChronicle();
    // The archive table is global and would otherwise stay open for the tests that follow.
    g_KeyedArchives[kSceneArchive].Close();
}

}  // namespace
