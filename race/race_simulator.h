// The race simulator: the snapshots a race leaves behind, the simulator's state that the race view,
// the commentary and the news read after a race, the movement rules and the phases of a race.
#pragma once

#include <cstdint>

#include "database/entities/race_result.h"   // the standard times
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"

inline constexpr uint32_t kMaxRaceSnapshots = 68;   // the longest race needs 65
inline constexpr uint32_t kNoPaceIndex = 9;         // until the pace checkpoint is passed
inline constexpr uint32_t kLaneCount = 18;          // lanes 0 (inside) to 17
inline constexpr int32_t kAlongsideGap = 28;        // runners less than 2.8 m apart are alongside

// Running states.
inline constexpr uint8_t kRunHolding = 0;
inline constexpr uint8_t kRunMovingUp = 1;
inline constexpr uint8_t kRunMovingUpHard = 2;   // early phase only
inline constexpr uint8_t kRunEasing = 3;
inline constexpr uint8_t kRunSurging = 4;
inline constexpr uint8_t kRunHeldBack = 5;

// Step flags (16 bits per runner).
inline constexpr uint16_t kStepSlowStart = 0x0001;
inline constexpr uint16_t kStepGoodStart = 0x0002;
inline constexpr uint16_t kStepSurge = 0x0004;
inline constexpr uint16_t kStepCheck = 0x0008;
inline constexpr uint16_t kStepLaneMask = 0x00F0;      // lane-change code of this step
inline constexpr uint16_t kStepLevelAtGoal = 0x0200;
inline constexpr uint16_t kStepHeldUp = 0x0400;
inline constexpr uint16_t kStepSideBySide = 0x0800;
inline constexpr uint16_t kStepHoldUpCountMask = 0xF000;
inline constexpr uint16_t kStepPerSnapshotMask = kStepLaneMask | kStepHeldUp | kStepSideBySide;

// Lane-change codes: the early and middle phases use 3 and 7, the final phase the others.
inline constexpr uint32_t kLaneMovedInside = 3;
inline constexpr uint32_t kLaneMovedOutside = 7;
inline constexpr uint32_t kLaneSqueezedInside = 9;
inline constexpr uint32_t kLaneIntoRoomOutside = 10;
inline constexpr uint32_t kLaneClosedOnLeader = 11;
inline constexpr uint32_t kLaneLastResort = 12;
inline constexpr uint32_t kLaneDrifted = 14;

// Event flags.
inline constexpr uint8_t kEventSlowStart = 0x01;
inline constexpr uint8_t kEventGoodStart = 0x02;
inline constexpr uint8_t kEventSurgeUsed = 0x04;
inline constexpr uint8_t kEventCheckUsed = 0x08;

// The field at one point of the race. Exactly 300 bytes; it lives in memory only.
struct RaceSnapshot {
    uint32_t position;                  // decimetres from the start
    uint32_t leaderSpeed;               // absolute speed of the reference runner, dm/s
    uint32_t timeStep;                  // hundredths of a second since the previous snapshot
    int32_t relativeSpeed[kMaxRunners]; // speed minus the leader speed
    int32_t gap[kMaxRunners];           // decimetres behind the leader
    uint32_t reserve[kMaxRunners];      // stamina left
    uint8_t state[kMaxRunners];
    uint8_t lane[kMaxRunners];
    uint8_t order[kMaxRunners];         // runner at each place, leader first
    uint8_t place[kMaxRunners];         // place of each runner
};
static_assert(sizeof(RaceSnapshot) == 300);

extern RaceSnapshot g_RaceSnapshots[kMaxRaceSnapshots];

// Everything the one running simulation keeps; valid after the race until the next one starts.
struct RaceSimState {
    RaceConditions* conditions = nullptr;
    RunnerSource* source = nullptr;
    uint32_t snapshotCount = 0;
    uint32_t snapshotIndex = 0;
    RaceSnapshot* current = &g_RaceSnapshots[0];
    RaceSnapshot* previous = nullptr;
    uint8_t groups[kMaxRunners] = {};          // formation group 0 (front) to 6 (back)
    uint32_t reserves[kMaxRunners] = {};
    uint32_t finalSpeedCaps[kMaxRunners] = {};
    uint32_t finalSpeeds[kMaxRunners] = {};
    uint16_t stepFlags[kMaxRunners] = {};
    uint8_t eventFlags = 0;
    uint8_t surgeRunner = kNoRunner;
    uint8_t checkRunner = kNoRunner;
    uint32_t speedBand = 3;
    uint8_t aheadOfPace = 0;
    uint32_t paceCheckpoint = 0;
    uint32_t checkpointTime = 0;
    uint32_t paceIndex = kNoPaceIndex;
    uint32_t totalTime = 0;                    // hundredths of a second
    uint32_t goal = 0;
    uint32_t straightStart = 0;
    uint32_t finalStretchStart = 0;
    int32_t finalBaseSpeed = 0;
    uint8_t fullSimulation = 0;
    uint8_t finishOrder[kMaxRunners] = {};     // runner at each finishing place
    uint32_t finishTimes[kMaxRunners] = {};    // by place: thousandths, tenths after the margins
};

extern RaceSimState g_RaceSim;

namespace RaceSimulator {

// Runs a whole race of 5 or more runners: the full simulation when the race is shown or the
// player has a runner, else the quick one; both end with the margins and the record check.
void Run(RaceConditions& conditions, RunnerSource& source);

// ---- Set-up ----
void Init(RaceConditions& conditions, RunnerSource& source);
void SetRunnerTargets();
void FormGroups();
// Sorts the runners of a list (post order) so that the strongest front-goers come first.
void SortGroupMembers(uint8_t* members, uint32_t count);
uint32_t GroupFromPlace(uint32_t place);

// ---- Snapshots ----
void ResetSnapshots();
void NextSnapshotSlot();
void PushSnapshot();
void CarrySnapshot();

// ---- Movement primitives (on the current snapshot) ----
void ChangeSpeed(uint32_t runner, int32_t amount);
void Rebase(uint32_t runner);   // kNoRunner: the current leader
void SortByGap();
void Advance(int32_t distance);
void AdvanceWithBlocking(int32_t distance, bool clamp, bool count);
int32_t AbsoluteSpeed(uint32_t runner);
// Lane moves by one lane; `outward` false moves inside. 1 when the runner moved.
int TryChangeLane(uint32_t runner, bool outward);
int ShiftLaneIfClear(uint32_t runner, bool outward);
// The nearest runner ahead of `runner` in `lane` (any int, lanes outside 0-17 have nobody).
uint32_t NearestAheadInLane(uint32_t runner, int32_t lane);
uint32_t SidesAlongside(uint32_t runner);
void SetLaneCode(uint32_t runner, uint32_t code);
// Stamina: the reserve loses `amount`, not below 0; WriteReserves copies all into the snapshot.
void SpendReserve(uint32_t runner, uint32_t amount);
void WriteReserves();

// ---- Phases ----
void RunStart();
void RunEarlyPhase();
void RunMiddlePhase();
void CheckSurge();
void CheckSlowdown();

// ---- The final phase, the finish and the results ----
void RunFinalPhase();
void Finish();
void RunQuick();
void FinalStep();
void ComputeMargins();
void CheckRecords();
// The leader's time in hundredths over the last `metres`; leaves the snapshot index at the count.
uint32_t LeaderTimeOverLast(uint32_t metres);
// How many runners from the front of the last snapshot are within half a metre of the winner.
uint32_t CountLevelAtFinish();
// The quick simulation's standard time (tenths) of the race's distance, surface and country
// (StandardRaceTime of the race data); kNoStandardTime for a distance outside the table.
uint32_t GetStandardRaceTime();
// The margin code (0-19) of a time difference in thousandths.
uint32_t MarginCode(uint32_t thousandths);

}  // namespace RaceSimulator
