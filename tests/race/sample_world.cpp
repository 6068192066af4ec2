// The sample world loaded for the race tests.
#include "tests/race/sample_world.h"

#include <string>

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "framework/numbers.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "tests/race/sample_week.h"
#include "tests/support/test_support.h"

namespace race_test {

namespace {

// Gives race tests a database that is written to a temporary folder once, on first use, and loaded
// into the global tables before each test. The setup starts the main window on that folder and
// only then runs the loaders. The static helpers change global state directly, so their effects
// belong after the setup.
const std::string& WorldFolder() {
    static const std::string folder = [] {
        std::string out = test_support::MakeTempDir("race-world");
        std::string error;
        EXPECT_TRUE(WriteSampleWorld(out, error)) << error;
        return out;
    }();
    return folder;
}

}  // namespace

void SampleWorld::SetUp() {
    const std::string& folder = WorldFolder();
    platform_ = &test_support::StartMainWindow(folder);
    ASSERT_TRUE(LoadSampleWorld());
}

void SampleWorld::SetDate(uint32_t year, uint32_t weekOfYear) { SetSampleDate(year, weekOfYear); }

void SampleWorld::SetCourseWord(uint32_t racecourse, uint32_t surface, uint32_t flags, uint32_t straight) {
    uint8_t* word = g_RaceTrackDataMem.GetData() + racecourse * kRacecourseRecordBytes + 32 + surface * 2;
    // The straight is kept in tens of metres above four flag bits: 357 with flags 3 gives 35, then
    // 0x233, and the last 7 metres are dropped.
    WriteU16(word, static_cast<uint16_t>((flags & 0xF) | ((straight / 10) << 4)));
}

uint16_t SampleWorld::FindCodeOfRace(uint32_t race) {
    for (uint32_t period = 0; period < 13; ++period) {
        for (uint32_t week = 0; week < 4; ++week) {
            for (uint32_t type = 0; type < 6; ++type) {
                for (uint32_t day = 0; day < 2; ++day) {
                    for (uint32_t number = 0; number < 16; ++number) {
                        const uint16_t code = MakeRaceCode(period, week, day, type, number, 3);
                        // Validity is tested before the lookup, and the first match in loop order
                        // wins.
                        if (IsRaceCodeValid(code) && GetRaceIndexFromCode(code) == race) return code;
                    }
                }
            }
        }
    }
    return 0xFFFF;
}

void SampleWorld::PrepareWorldField(uint32_t firstHorse, uint32_t n, uint32_t course, uint32_t distanceIndex,
                                    uint32_t distance, uint32_t seed) {
    RaceConditions& c = g_CustomRaceConditions;
    c.SetCourse(course);
    c.SetSurface(0);
    c.SetDistanceIndex(distanceIndex);
    c.SetGoing(1);
    c.SetWeather(1);
    g_RaceMode = kRaceModeCustom;
    c.Prepare(1);
    // Written after Prepare so that the distance index's metres do not replace the override.
    if (distance != 0) g_RaceDistance = static_cast<uint16_t>(distance);
    g_RunnerCount = n;
    uint32_t horse = firstHorse;
    for (uint32_t i = 0; i < n; ++i) {
        while (GetHorseAge(horse) < 3) ++horse;
        // The index moves on after each pick, so no horse runs twice; the caller must leave n
        // horses aged 3 or more from the first one on.
        g_RaceRunners[i].FillFromHorse(horse++);
        g_RunnerJockeys[i] = static_cast<uint16_t>(100 + 7 * i);
        g_RunnerMarkers[i] = 2;
        g_CarriedWeights[i] = 55;
    }
    // Seeded right before the runners are prepared, so that earlier draws cannot change the field
    // and a repeated call gives the same race.
    SetRandomSeed(seed);
    g_CustomRunnerSource.PrepareRunners(c);
    g_RaceSeed = seed;
}

}  // namespace race_test
