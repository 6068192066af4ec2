// The sample world with the data builder's pictures and messages and a headless main window: the
// race days' screens and talks run over it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"

namespace raceday_test {

class RaceDayWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The second race day of the sample programme's busiest week of year 3, its entries filled and
    // the race-day selection reset.
    static void UseBusyWeek();
    // The same with no automatic advance and the results board shown after each race.
    static void StartBusyRaceDay();
    // The race weekend's events (pre-race, race-day and after-race) spent, as every test starts, so
    // that the flow around the races is the subject; false opens them all again.
    static void QuietRaceDayEvents(bool quiet);
    // Selects a race of the day and sets it up as a watched race.
    static void SelectWatchedRace(uint32_t venue, uint32_t number);

    // Left clicks at (x, y) every `every` ms from `first` ms from now, `count` of them.
    void ClickEvery(int x, int y, uint64_t first, uint64_t every, uint32_t count);

    plat::null::NullPlatform* platform_ = nullptr;
    std::vector<uint8_t> pool_;
};

// The folder the world, pictures and messages are written to (once per run).
const std::string& RaceDayDataRoot();

}  // namespace raceday_test
