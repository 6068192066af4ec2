// The race in progress as the events read it, and the holds that keep one reading over a run of
// conditions.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"

inline constexpr uint32_t kRaceFactRunners = 18;

// The race in progress as the events read it. The race engine fills it through the events' hook
// table (EventHooks::readRaceFacts); without the hook nobody runs and nothing is watched.
struct RaceEventFacts {
    uint32_t runnerCount = 0;                     // at most 18
    uint32_t playerRunner = kRaceFactRunners;     // below the runner count when the player runs
    uint32_t playerHorse = kRacehorseNone;        // the player's runner's horse
    uint16_t horse[kRaceFactRunners] = {};        // the racehorse of each runner
    uint8_t popularityRank[kRaceFactRunners] = {};   // 0 the favourite
    uint8_t popularityOrder[kRaceFactRunners] = {};  // the runner at each popularity position
    uint8_t finishOrder[kRaceFactRunners] = {};      // the runner at each place
    uint8_t finishPlace[kRaceFactRunners] = {};      // the place of each runner, 0 the winner
    uint8_t playerOwned[kRaceFactRunners] = {};      // the runner's player-owned flag
    uint32_t raceClass = 0;                       // 6 GIII, 7 GII, 8 GI
    uint32_t meetingType = 0;                     // 0-2 home, 3-4 overseas circuits, 5 regional
    uint16_t raceId = 0;
    uint16_t raceCode = 0xFFFF;
    uint32_t racecourse = 68;
    uint16_t raceFlags = 0;                       // bit 6: the race is shown
    uint32_t chosenCourse = 68;                   // the racecourse the player attends
    bool selectedMarked = false;                  // the selected home race carries the watch mark
};

// The facts of the race in progress, read through the hook; while a hold lives, read once and kept.
RaceEventFacts ReadRaceEventFacts();

// Keeps the race facts over a run of conditions: the first read goes through the hook and the
// others of the run get the same facts. Conditions only read the race in progress, so only an
// action can change it between them: every action runs under a release, which drops the kept
// facts and reads afresh inside the action. The last hold to end drops them too.
class RaceFactsHold {
public:
    RaceFactsHold();
    ~RaceFactsHold();
    RaceFactsHold(const RaceFactsHold&) = delete;
    RaceFactsHold& operator=(const RaceFactsHold&) = delete;
};
class RaceFactsRelease {
public:
    RaceFactsRelease();
    ~RaceFactsRelease();
    RaceFactsRelease(const RaceFactsRelease&) = delete;
    RaceFactsRelease& operator=(const RaceFactsRelease&) = delete;

private:
    int holds_;
};
