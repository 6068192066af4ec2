// The sample world of the data builder (race data, horses and people) written once per test
// binary and loaded through the game's own loaders for every test that reads the tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/null/null_platform.h"

namespace race_test {

class SampleWorld : public ::testing::Test {
protected:
    void SetUp() override;

    // The headless backend of the test's main window (scripted input goes here).
    plat::null::NullPlatform* platform_ = nullptr;

public:
    // Sets the current year and week of the year.
    static void SetDate(uint32_t year, uint32_t weekOfYear);

protected:
    // Sets bits 0-3 and the straight (metres) of a racecourse's surface word.
    static void SetCourseWord(uint32_t racecourse, uint32_t surface, uint32_t flags, uint32_t straight);
    // A race slot code of the current calendar whose slot holds `race`; 0xFFFF when none does.
    static uint16_t FindCodeOfRace(uint32_t race);
    // A shown custom turf race (going 1, cloudy) of n sample-world horses old enough to race, from
    // `firstHorse` on, each carrying 55 kg, prepared with `seed`; `distance` overrides the metres
    // of the distance index when not 0. g_RaceSeed is `seed`.
    static void PrepareWorldField(uint32_t firstHorse, uint32_t n, uint32_t course, uint32_t distanceIndex,
                                  uint32_t distance, uint32_t seed);
};

}  // namespace race_test
