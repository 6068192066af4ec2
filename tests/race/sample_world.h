// The sample world of the data builder (race data, horses and people) written once per test
// binary and loaded through the game's own loaders for every test that reads the tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

namespace race_test {

class SampleWorld : public ::testing::Test {
protected:
    void SetUp() override;

    // Sets the current year and week of the year.
    static void SetDate(uint32_t year, uint32_t weekOfYear);
    // Sets bits 0-3 and the straight (metres) of a racecourse's surface word.
    static void SetCourseWord(uint32_t racecourse, uint32_t surface, uint32_t flags, uint32_t straight);
    // A race slot code of the current calendar whose slot holds `race`; 0xFFFF when none does.
    static uint16_t FindCodeOfRace(uint32_t race);
};

}  // namespace race_test
