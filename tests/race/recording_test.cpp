// Recording a constructed race result over the sample world, checked as changes to the tables:
// the stored result, prizes and the player's share, classes, honours, records and titles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/entities/game_records.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "race/odds_board.h"
#include "race/race_runner.h"
#include "race/race_story_flags.h"
#include "race/result_recording.h"
#include "tests/race/recording_fixture.h"

namespace {

using race_test::g_Conditions;
using race_test::g_Source;
using race_test::Recording;

TEST_F(Recording, FourRunnersOnlyClearTheStoredResult) {
    Record();
    ASSERT_FALSE(IsResultEmpty(g_Conditions.code, 0));
    MakeField(4, 0);
    const std::vector<uint8_t> before = Tables();
    Record();
    EXPECT_TRUE(IsResultEmpty(g_Conditions.code, 0));
    EXPECT_EQ(GetResultRunner(g_Conditions.code, 0, 0), 10000u);
    EXPECT_TRUE(Tables() == before) << "a field of 4 records nothing but the cleared result";
}

TEST_F(Recording, StoredResultAndLastRace) {
    const uint16_t code = g_Conditions.code;
    const uint32_t h = g_Source.horses[2];
    const uint32_t previous = GetHorseLastRace(h);
    g_RaceSetup.margins[1] = 7;
    Record();
    EXPECT_EQ(GetResultFieldSize(code, 0), 8u);
    EXPECT_EQ(GetResultExtraValue(code, 0), 7u);
    EXPECT_EQ(GetResultRunner(code, 2, 0), h);
    EXPECT_EQ(GetResultPrevRace(code, 2, 0), previous);
    EXPECT_EQ(GetResultJockey(code, 2, 0), 102u);
    EXPECT_EQ(GetResultTimeOffset(code, 2, 0), 10);
    EXPECT_EQ(GetResultHorseNumber(code, 2, 0), 2u);
    EXPECT_EQ(GetResultPopularity(code, 2, 0), 2u);
    EXPECT_NE(GetHorseLastRace(h), previous);
    EXPECT_EQ(GetHorseLastRace(h) & 0x0FFF, code & 0x0FFFu);

    // A distance without a standard time keeps every place's "no time".
    bool found = false;
    for (uint32_t index = 0; index < 28 && !found; ++index) {
        found = GetStandardTime(g_RaceCourse, g_RaceSurface, index, nullptr) == 0xFFFF;
        if (found) g_RaceDistanceIndex = static_cast<uint8_t>(index);
    }
    ASSERT_TRUE(found);
    Record();
    for (uint32_t p = 0; p < 8; ++p) EXPECT_TRUE(HasNoResultTime(code, p, 0)) << p;
}

TEST_F(Recording, PrizesOfTheFirstFiveOnly) {
    const uint32_t sixth = g_Source.horses[5];
    const uint32_t first = g_Source.horses[0];
    const uint32_t sixthTotal = GetHorseTotalEarnings(sixth);
    const uint32_t firstTotal = GetHorseTotalEarnings(first);
    ResultRecorder rec = Recorder();
    EXPECT_EQ(rec.PayPrize(5), 0u);
    EXPECT_EQ(GetHorseTotalEarnings(sixth), sixthTotal);
    EXPECT_EQ(rec.PayPrize(0), GetRacePrize(race_, 0));
    EXPECT_EQ(GetHorseTotalEarnings(first), firstTotal + GetRacePrize(race_, 0));

    // A prize of 0 adds nothing to anyone's earnings.
    const uint32_t t = GetHorseTrainer(sixth);
    const uint32_t trainerEarnings = GetTrainerEarnings(t);
    rec.UpdateTrainerAfterRace(5, 3, 0);
    EXPECT_EQ(GetTrainerEarnings(t), trainerEarnings);

    // The player's prize of 9 gives 80 % with the fraction dropped.
    SetHorseOwner(sixth, kPlayerOwner);
    const uint32_t funds = GetPlayerFunds();
    rec.UpdateOwnerAfterRace(5, 3, 9);
    EXPECT_EQ(GetPlayerFunds(), funds + 7);
    rec.UpdateOwnerAfterRace(5, 3, 0);
    EXPECT_EQ(GetPlayerFunds(), funds + 7);
}

TEST_F(Recording, PrizeMoneyRecord) {
    const uint32_t h = g_Source.horses[0];
    ResultRecorder rec = Recorder();
    // The holder beats its own record: the amount only, no chronicle entry.
    SetEarningsRecordHolder(h);
    SetEarningsRecord(GetHorseTotalEarnings(h));
    const uint32_t entries = CountChronicleEntries();
    rec.PayPrize(0);
    EXPECT_EQ(GetEarningsRecord(), GetHorseTotalEarnings(h));
    EXPECT_EQ(CountChronicleEntries(), entries);

    // A new holder is logged once.
    const uint32_t second = g_Source.horses[1];
    SetEarningsRecord(GetHorseTotalEarnings(second));
    rec.PayPrize(1);
    EXPECT_STREQ(GetEarningsRecordHolderName(), GetHorseName(second, 0));
    EXPECT_EQ(CountChronicleEntries(), entries + 1);

    // An overseas horse with detailed records never holds it.
    const uint32_t overseas = kRacehorseOverseasFirst;
    SetRunner(2, overseas);
    SetEarningsRecord(GetHorseTotalEarnings(overseas));
    rec.PayPrize(2);
    EXPECT_STREQ(GetEarningsRecordHolderName(), GetHorseName(second, 0));
    EXPECT_EQ(GetEarningsRecord(), GetHorseTotalEarnings(overseas) - GetRacePrize(race_, 2));
}

TEST_F(Recording, WinnerHonours) {
    struct Case {
        uint32_t meeting, cls, age, level;   // the level field: 1 overseas, 2 home, 3 home at two
        uint32_t before, after;
        uint32_t topWins;
    };
    const Case cases[] = {
        {0, 7, 2, 3, 1, 2, 0},   // a two-year-old's home G2 lifts the age-two level
        {3, 8, 4, 1, 2, 3, 1},   // a four-year-old's overseas G1 lifts the overseas level
        {0, 6, 4, 2, 2, 2, 0},   // a G3 never lowers a G2 level
    };
    for (const Case& c : cases) {
        const uint32_t h = g_Source.horses[0];
        g_Conditions.meeting = c.meeting;
        g_Conditions.cls = c.cls;
        g_RaceRunners[0].bytes[29] = static_cast<uint8_t>(c.age);
        auto get = [&] {
            return c.level == 1 ? GetHorseGradeWinLevel1(h) : c.level == 2 ? GetHorseGradeWinLevel2(h)
                                                                             : GetHorseGradeWinLevel3(h);
        };
        if (c.level == 1) SetHorseGradeWinLevel1(h, c.before);
        else if (c.level == 2) SetHorseGradeWinLevel2(h, c.before);
        else SetHorseGradeWinLevel3(h, c.before);
        const uint32_t top = GetHorseTopWins(h);
        Recorder().RecordWinnerHonours();
        EXPECT_EQ(get(), c.after) << c.meeting << " " << c.cls;
        EXPECT_EQ(GetHorseTopWins(h), top + c.topWins) << c.meeting << " " << c.cls;
    }

    // The dam's rank: 3 stays, an open-class win lifts 0 to 1.
    const uint32_t dam = GetHorseDam(g_Source.horses[0]);
    g_Conditions.meeting = 0;
    g_Conditions.cls = 5;
    SetBroodmareProduceGrade(dam, 3);
    Recorder().RecordWinnerHonours();
    EXPECT_EQ(GetBroodmareProduceGrade(dam), 3u);
    SetBroodmareProduceGrade(dam, 0);
    Recorder().RecordWinnerHonours();
    EXPECT_EQ(GetBroodmareProduceGrade(dam), 1u);
}

TEST_F(Recording, NewcomerClass) {
    for (const auto& [raceClass, expected] : {std::pair{0u, 1u}, std::pair{1u, 2u}}) {
        const uint32_t h = g_Source.horses[6];
        SetHorseClass(h, 0);
        SetHorseClassEarnings(h, 0);
        g_Conditions.cls = raceClass;
        Recorder().UpdateNewcomerClass(6);
        EXPECT_EQ(GetHorseClass(h), expected) << raceClass;
    }
}

TEST_F(Recording, PlayersAwayGradeOneWinnerRaisesTrainerAndRanch) {
    // The winner is a horse of a trainer and a breeding ranch with detailed records.
    uint32_t h = 0;
    while (IsRacehorseSlotFree(h) || GetHorseAge(h) < 3 || !IsTrainerDetailed(GetHorseTrainer(h)) ||
           GetHorseBirthRanch(h) >= kRanchDetailedCount) {
        ++h;
    }
    SetRunner(0, h);
    SetHorseOwner(h, kPlayerOwner);
    g_Conditions.meeting = 3;
    g_Conditions.cls = 8;
    const uint32_t t = GetHorseTrainer(h);
    const uint32_t b = GetHorseBirthRanch(h);
    for (int draw = 0; draw < 8; ++draw) {
        SetTrainerRating(t, 50);
        SetRanchRelation(b, 50);
        ResultRecorder rec = Recorder();
        rec.UpdateTrainerAfterRace(0, 0, 0);
        rec.UpdateBreederAfterRace(0, 0);
        EXPECT_GE(GetTrainerRating(t), 60u);
        EXPECT_LE(GetTrainerRating(t), 66u);
        EXPECT_EQ(GetRanchRelation(b), 60u);
    }
}

TEST_F(Recording, EarnedRaceRightIsAddedOnce) {
    // A race of the calendar that gives its winner a right of list 0.
    uint32_t race = kRaceCount;
    for (uint32_t r = 0; r < kRaceCount && race == kRaceCount; ++r) {
        if (FindCodeOfRace(r) == 0xFFFF || GetRaceRightKind(r) == 0) continue;
        const uint32_t e = GetEarnedRaceRight(r, 0, g_Source.horses[0]);
        if (e >= 1 && e <= 3) race = r;
    }
    if (race == kRaceCount) GTEST_SKIP() << "the sample calendar has no race giving a right of list 0";
    g_RaceId = static_cast<uint16_t>(race);
    g_Conditions.code = FindCodeOfRace(race);
    ClearRaceRights0();
    Record();
    Record();
    const uint16_t* list = GetRaceRightList(0);
    uint32_t found = 0;
    for (uint32_t k = 0; k < kRaceRightSlots; ++k) found += list[k] == g_Source.horses[0] ? 1 : 0;
    EXPECT_EQ(found, 1u);
}

}  // namespace

namespace {

class RecordingRecords : public Recording {
protected:
    // Votes that make the third finisher a long shot, so its place pays the most.
    static void BuildOdds() {
        g_OddsBoard.Reset(g_Conditions, &g_Source);
        for (uint32_t i = 0; i < g_RunnerCount; ++i) g_OddsBoard.SetVotes(i, i == 2 ? 10 : i == 0 ? 1000 : 500);
        g_OddsBoard.BuildWinPool();
        g_OddsBoard.BuildQuinellaPool();
    }
    static void ClearPayoutRecords() {
        SetRecordWinPayout(0);
        SetRecordPlacePayout(0);
        SetRecordQuinellaPayout(0);
        SetRecordWidePayout(0);
    }
};

TEST_F(RecordingRecords, PayoutRecordsByFieldSizeAndMeeting) {
    struct Case {
        uint32_t runners, meeting;
        bool win, thirdPlace, quinella;
    };
    const Case cases[] = {
        {8, 0, true, true, false},    // three places, no quinella or wide
        {7, 0, true, false, false},   // two places examined
        {9, 1, true, true, true},
        {9, 3, false, false, false},  // overseas: no payout record
    };
    for (const Case& c : cases) {
        MakeField(c.runners, 0);
        g_Conditions.meeting = c.meeting;
        BuildOdds();
        if (c.runners >= 8) {
            ASSERT_GT(g_OddsBoard.PlacePayoutOdds(2), g_OddsBoard.PlacePayoutOdds(0));
        }
        ClearPayoutRecords();
        Recorder().UpdateGameRecords();
        EXPECT_EQ(GetRecordWinPayout() != 0, c.win) << c.runners << " " << c.meeting;
        EXPECT_EQ(GetRecordPlacePayout() != 0, c.win) << c.runners << " " << c.meeting;
        EXPECT_EQ(GetRecordPlacePayout() != 0 && GetRecordPlacePayoutPlace() == 2, c.thirdPlace)
            << c.runners << " " << c.meeting;
        EXPECT_EQ(GetRecordQuinellaPayout() != 0, c.quinella) << c.runners << " " << c.meeting;
        EXPECT_EQ(GetRecordWidePayout() != 0, c.quinella) << c.runners << " " << c.meeting;
    }

    // An equal payout replaces nothing.
    MakeField(9, 0);
    g_Conditions.meeting = 0;
    BuildOdds();
    ClearPayoutRecords();
    SetRecordWinPayout(10 * g_OddsBoard.WinOdds(0));
    SetRecordWinPayoutRace(7);
    Recorder().UpdateGameRecords();
    EXPECT_EQ(GetRecordWinPayoutRace(), 7u);
}

TEST_F(RecordingRecords, HorseRecordsOnlyForDetailedHorses) {
    g_Conditions.cls = 8;
    // The winner alone, a horse of several starts (the field's first may not have run yet).
    uint32_t h = 1;
    while (h < kRacehorseOverseasFirst && GetHorseRaceRecord(h, nullptr) < 2) ++h;
    SetRunner(0, h);
    g_RunnerCount = 1;
    const uint32_t starts = GetHorseRaceRecord(h, nullptr);
    ASSERT_GT(starts, 1u);
    // An equal record stays with its holder; one start fewer is beaten.
    SetRecordMostStarts(starts);
    SetRecordMostStartsName("X");
    Recorder().UpdateGameRecords();
    EXPECT_STREQ(GetRecordMostStartsName(), "X");
    SetRecordMostStarts(starts - 1);
    Recorder().UpdateGameRecords();
    EXPECT_STREQ(GetRecordMostStartsName(), GetHorseName(h, 0));
    EXPECT_EQ(GetRecordMostStarts(), starts);

    // A winner of id 2900 and above holds nothing, however heavy.
    SetRecordMostStarts(0);
    SetRecordMostStartsName("X");
    SetRecordHeaviestWinner(372);
    SetRecordHeaviestWinnerName("X");
    SetRunner(0, 2900);
    Recorder().UpdateGameRecords();
    EXPECT_STREQ(GetRecordMostStartsName(), "X");
    EXPECT_STREQ(GetRecordHeaviestWinnerName(), "X");
}

class RecordingAchievements : public Recording {
protected:
    void SetUp() override {
        Recording::SetUp();
        ResetChronicle();
        winner_ = g_Source.horses[0];
        SetHorseOwner(winner_, kPlayerOwner);
    }

    // The texts of the chronicle entries from `first` on.
    static std::vector<std::string> EntriesFrom(uint32_t first) {
        std::vector<std::string> texts;
        for (uint32_t i = first; i < CountChronicleEntries(); ++i)
            texts.emplace_back(ChronicleEntry::GetText(GetChronicleEntry(i)));
        return texts;
    }

    // A graded race of the table whose graded-list index lies in [first, first + count).
    static uint32_t FindGradedRace(uint32_t first, uint32_t count) {
        for (uint32_t r = 0; r < kRaceCount; ++r) {
            const uint32_t bit = FindGradedRaceListIndex(r);
            if (IsGradedRace(r) && bit >= first && bit < first + count) return r;
        }
        return kRaceCount;
    }

    uint32_t winner_ = 0;
};

TEST_F(RecordingAchievements, FirstWinAbroadInAGradeOneRace) {
    const uint32_t race = FindGradedRace(21, 168);   // an overseas grade-one race
    ASSERT_LT(race, kRaceCount);
    ASSERT_TRUE(IsAwayRace(race));
    g_RaceId = static_cast<uint16_t>(race);
    g_Conditions.meeting = 3;
    g_Conditions.cls = 8;
    const std::string name = GetHorseName(winner_, 0);
    Recorder().RecordPlayerAchievements();
    const std::vector<std::string> logged = EntriesFrom(0);
    // A later win logs none of them again.
    Recorder().RecordPlayerAchievements();
    EXPECT_EQ(CountChronicleEntries(), logged.size());

    // The same messages logged by hand, in the order expected.
    ResetChronicle();
    LogChronicle34007(name.c_str());
    LogChronicle34006(name.c_str());
    LogChronicle34008(name.c_str());
    EXPECT_EQ(logged, EntriesFrom(0));
}

TEST_F(RecordingAchievements, LastHomeGradeOneCompletesTheGroup) {
    const uint32_t race = FindGradedRace(0, 21);
    ASSERT_LT(race, kRaceCount);
    g_RaceId = static_cast<uint16_t>(race);
    g_Conditions.meeting = 0;
    g_Conditions.cls = 8;
    for (uint32_t bit = 0; bit < 21; ++bit) SetRaceBitWon(bit, bit != FindGradedRaceListIndex(race));
    SetAllDomesticGradeOnes(0);
    Recorder().RecordPlayerAchievements();
    EXPECT_EQ(IsRaceStoryFlagSet(5), 1);
    EXPECT_TRUE(IsChronicleFlagSet(0)) << "34000 in the same call";
    EXPECT_EQ(HasAllDomesticGradeOnes(), 0) << "title 7 waits for story flag 14";

    SetRaceStoryFlag(14);
    Recorder().RecordPlayerAchievements();
    EXPECT_NE(HasAllDomesticGradeOnes(), 0);
}

TEST_F(RecordingAchievements, AnotherOwnersWinnerNotesThePlayersDam) {
    SetHorseOwner(winner_, 0);
    g_Conditions.cls = 8;
    const uint32_t dam = GetHorseDam(winner_);
    SetBroodmareRanch(dam, 41);   // the player's ranch
    ASSERT_TRUE(IsBroodmareAtPlayerRanch(dam));
    SetBroodmareProduceGrade(dam, 3);
    // Three of the player's horses out of the same dam, each with a grade-one win.
    for (uint32_t slot = 0; slot < 3; ++slot) {
        const uint32_t x = g_Source.horses[1 + slot];
        SetExtraSlotHorse(slot, x);
        SetHorseOwner(x, kPlayerOwner);
        SetHorseDam(x, dam);
        SetHorseMajorWins(x, 1);
    }
    const uint32_t before = CountChronicleEntries();
    Recorder().RecordPlayerAchievements();
    ASSERT_EQ(CountChronicleEntries(), before + 1);
    EXPECT_TRUE(IsNotableBroodmareNoted(dam));
    Recorder().RecordPlayerAchievements();
    EXPECT_EQ(CountChronicleEntries(), before + 1) << "a dam is noted once";
}

}  // namespace
