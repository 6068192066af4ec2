// The recording fixture: a race of the sample calendar whose kind the test chooses, run over a
// field of sample-world horses that finish in post order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/table_module.h"
#include "race/race_runner.h"
#include "race/race_story_flags.h"
#include "race/result_recording.h"
#include "tests/race/sample_world.h"

namespace race_test {

// A race whose kind the test chooses; the race id still reads the race table.
class TestConditions : public CustomRaceConditions {
public:
    uint32_t cls = 5;
    uint32_t meeting = 0;
    uint16_t code = 0;
    int young = 0;     // a race for two-year-olds
    int classic = 0;
    uint32_t GetClass() override { return cls; }
    uint32_t GetMeetingType() override { return meeting; }
    // Types 0 to 2 and 5 count as central, 3 and 4 as away. Type 5 is thus central without being
    // regular, so a test can tell the two checks apart.
    int IsCentralRace() override { return meeting <= 2 || meeting == 5; }
    int IsRegularRace() override { return meeting <= 2; }
    int IsAwayRace() override { return meeting == 3 || meeting == 4; }
    int IsType5Race() override { return meeting == 5; }
    int IsGradeOne() override { return cls == 8; }
    int IsGradeTwo() override { return cls == 7; }
    // The default class 5 is open but not graded; 6 to 8 are both, and of these 7 is grade two and
    // 8 grade one.
    int IsGraded() override { return cls >= 6 && cls <= 8; }
    int IsOpenClass() override { return cls >= 5 && cls <= 8; }
    int IsForTwoYearOlds() override { return young; }
    int IsClassicRace() override { return classic; }
    uint32_t GetRaceCode() override { return code; }
};

class TestSource : public CustomRunnerSource {
public:
    // Horse ids by runner index, written by SetRunner. The array is not cleared between fields, so
    // a smaller field leaves older ids in the slots past its end.
    uint32_t horses[kMaxRunners] = {};
    uint32_t GetHorseId(uint32_t i) override { return i < kMaxRunners ? horses[i] : kRacehorseNone; }
};

// Shared by every test in the program, so settings outlive a test until SetUp or MakeField writes
// them again.
inline TestConditions g_Conditions;
inline TestSource g_Source;

class Recording : public race_test::SampleWorld {
protected:
    void SetUp() override {
        SampleWorld::SetUp();
        SetDate(3, 20);
        ClearRaceStoryFlags();
        // A race of this season's calendar that pays the first five.
        race_ = kRaceCount;
        // kRaceCount doubles as "not found": the loop ends at the first race that fits, because
        // race_ then differs from it. Prize index 4 is fifth place, counted from zero.
        for (uint32_t r = 0; r < kRaceCount && race_ == kRaceCount; ++r) {
            if (FindCodeOfRace(r) != 0xFFFF && GetRacePrize(r, 4) != 0) race_ = r;
        }
        // A fatal failure leaves SetUp here, before race_ is used to look up the course and
        // distance.
        ASSERT_LT(race_, kRaceCount);
        g_Conditions = TestConditions{};
        g_Conditions.code = FindCodeOfRace(race_);
        // The race globals must be set before MakeField, which reads course, surface and distance
        // index to find the standard time.
        g_RaceId = static_cast<uint16_t>(race_);
        g_RaceCourse = static_cast<uint8_t>(GetRaceRacecourse(race_));
        g_RaceSurface = static_cast<uint8_t>(GetRaceSurface(race_));
        g_RaceDistanceIndex = static_cast<uint8_t>(GetRaceDistanceIndex(race_));
        g_RaceSetup.recordMarks = 0;
        MakeField(8, 0);
    }

    // n sample-world horses of 3 or more from `first` on, finishing in post order 0.5 s apart.
    void MakeField(uint32_t n, uint32_t first) {
        // n must fit kMaxRunners, the length of g_Source.horses, which SetRunner indexes directly.
        g_RunnerCount = n;
        const uint32_t standard = GetStandardTime(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex, nullptr);
        // The search begins one past first, so MakeField(8, 0) starts at horse 1. h only rises, so
        // no horse is entered twice.
        uint32_t h = first + 1;
        for (uint32_t i = 0; i < n; ++i) {
            while (GetHorseAge(h) < 3) ++h;
            SetRunner(i, h++);
            g_RunnerJockeys[i] = static_cast<uint16_t>(100 + i);
            g_CarriedWeights[i] = 55;
            g_PopularityRanks[i] = static_cast<uint8_t>(i);
            // Order and place are both the identity, counted from zero: runner 0 wins and runner 7
            // of eight is last.
            g_FinishOrder[i] = static_cast<uint8_t>(i);
            g_FinishPlace[i] = static_cast<uint8_t>(i);
            // Times are in tenths of a second: the winner runs exactly the standard time and
            // runner 3 gets standard + 15, 1.5 s behind.
            g_RaceSetup.finishTimes[i] = standard + 5 * i;
            g_RaceSetup.margins[i] = i == 0 ? 0 : 3;
        }
    }

    // Sets the id in the source and the runner entry together, so both describe the same horse.
    static void SetRunner(uint32_t i, uint32_t horse) {
        g_Source.horses[i] = horse;
        g_RaceRunners[i].FillFromHorse(horse);
    }

    // Builds a new recorder on each call, so changes a test makes to the globals beforehand are in
    // place when Init runs.
    static void Record() {
        ResultRecorder rec;
        rec.Init(&g_Conditions, &g_Source, &g_RaceSetup);
        RecordRaceResults(rec);
    }

    // For tests that call recorder steps one by one. Init gets addresses of globals, which outlive
    // the returned object.
    static ResultRecorder Recorder() {
        ResultRecorder rec;
        rec.Init(&g_Conditions, &g_Source, &g_RaceSetup);
        return rec;
    }

    // Every table the recording may write, as one byte string.
    static std::vector<uint8_t> Tables() {
        std::vector<uint8_t> all;
        for (TableModule* t : {&g_RacehorseTable, &g_RacehorseTable2, &g_StallionTable, &g_BroodmareTable,
                               &g_SireLineTable, &g_OwnerTable, &g_OwnerTable2, &g_RanchTable, &g_RanchTable2,
                               &g_RanchPersonTable, &g_TrainerTable, &g_TrainerTable2, &g_JockeyTable,
                               &g_JockeyTable2}) {
            // A table without data adds no bytes, so two snapshots line up only if the same tables
            // are loaded for both.
            if (t->Data() != nullptr) all.insert(all.end(), t->Data(), t->Data() + t->BlockBytes());
        }
        all.insert(all.end(), GetGameStateBlock(), GetGameStateBlock() + kGameStateBytes);
        std::vector<uint8_t> chronicle(kChronicleBytes);
        StoreChronicle(chronicle.data());
        all.insert(all.end(), chronicle.begin(), chronicle.end());
        const uint16_t* rights = GetRaceRightList(0);   // all lists, one after the other
        for (uint32_t k = 0; k < kRaceRightSlots; ++k) all.push_back(static_cast<uint8_t>(rights[k]));
        return all;
    }

    uint32_t race_ = 0;
};

}  // namespace race_test
