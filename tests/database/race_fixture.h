// The sample race data of data/races/ built by the race writer and loaded through the program's
// own loaders, for the racehorse and race data tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace race_test {

// The built race master image (built once per test binary).
const std::vector<uint8_t>& SampleRaceMaster();

// A fresh headless platform whose installation folder holds the three race data files, the race
// blocks allocated and loaded with AllocRaceTables, the racehorse and ability tables cleared, and
// the date set to week 0 of year 0.
class RaceWorld : public ::testing::Test {
protected:
    void SetUp() override;
    // Writes a file into the installation folder.
    void WriteDataFile(const char* name, const std::vector<uint8_t>& bytes);
    void RemoveDataFile(const char* name);
    // Runs `load` and reports whether it ended the program through a fatal exit (code 0).
    template <typename Load>
    bool EndsProgram(Load&& load);
    // Sets the current period and week of period.
    static void SetDate(uint32_t year, uint32_t weekOfYear);

    std::string root_;
};

bool RunEndsProgram(void (*load)());

template <typename Load>
bool RaceWorld::EndsProgram(Load&& load) {
    static Load* current = nullptr;
    current = &load;
    return RunEndsProgram([] { (*current)(); });
}

}  // namespace race_test
