// The final 600 m of a race, the finish with its dead heats, the quick simulation of races nobody
// watches, the margins between finishers and the record check.
#include "database/entities/jockey.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/racehorse_ids.h"
#include "database/entities/racecourse.h"
#include "framework/numbers.h"
#include "race/race_simulator.h"

namespace RaceSimulator {

namespace {

// Thirty steps of 200 decimetres make up the final 600 m. Gaps and distances here are in
// decimetres too, so 56 is 5.6 m.
constexpr uint32_t kFinalSteps = 30;
constexpr int32_t kFinalStep = 200;
constexpr int32_t kSideBySide = 21;
constexpr int32_t kFinishCloseBehind = 56;
constexpr int32_t kChasedWithin = 140;
constexpr uint32_t kTrimAbove = 255;      // tenths past the standard time a last finisher may show

// Lower bounds, in thousandths of a second between two finishers, of the margin codes that
// MarginCode counts.
constexpr uint32_t kMarginSteps[14] = {14, 28, 42, 90, 135, 180, 225, 270, 315, 360, 450, 540, 630, 720};

// The helpers below read whatever snapshot g_RaceSim.current points to, so they answer for the
// step being worked on; Finish points it at the last stored one.
RaceSnapshot& FinishCur() { return *g_RaceSim.current; }
int32_t Rel(uint32_t i) { return FinishCur().relativeSpeed[i]; }
int32_t Gap(uint32_t i) { return FinishCur().gap[i]; }
int32_t Cap(uint32_t i) { return static_cast<int32_t>(g_RaceSim.finalSpeedCaps[i]); }
bool Exists(uint32_t runner) { return runner != kNoRunner; }

// Where a runner is on the course, in decimetres from the start.
int32_t At(uint32_t i) { return static_cast<int32_t>(FinishCur().position) - Gap(i); }

// Holding the skill adds one point but the sum stops at 3, so aptitude 2 becomes 3 and aptitude 3
// gains nothing. FinalSpeeds relies on this bound to keep its losses and gains small.
uint32_t Boosted(uint32_t aptitude, uint32_t jockey, uint32_t skill) {
    return MinUint(aptitude + (HasJockeySpecialSkill(jockey, skill) ? 1 : 0), 3);
}
// L: the jockey's kick (special skill 9) on aptitude 4; N: his fight (skill 11) on aptitude 5.
uint32_t Kick(uint32_t i) { return Boosted(g_RaceRunners[i].GetAptitude4(), g_RunnerJockeys[i], 9); }
uint32_t Fight(uint32_t i) { return Boosted(g_RaceRunners[i].GetAptitude5(), g_RunnerJockeys[i], 11); }

// A lane off the course answers false, the same as a free one, so callers have to check the lane's
// range themselves, as FindRoom does.
bool AnyAlongsideIn(uint32_t g, int32_t lane) {
    const RaceSnapshot& s = FinishCur();
    if (lane < 0 || lane >= static_cast<int32_t>(kLaneCount)) return false;
    for (uint32_t k = 0; k < GetFieldRunnerCount(); ++k) {
        if (k != g && s.lane[k] == lane && AbsInt(s.gap[k] - s.gap[g]) < kAlongsideGap) return true;
    }
    return false;
}

// A faster runner behind `g` within `reach` in `lane` (any lane for -1).
bool ChasedIn(uint32_t g, int32_t lane, int32_t reach) {
    const RaceSnapshot& s = FinishCur();
    for (uint32_t k = 0; k < GetFieldRunnerCount(); ++k) {
        if (k == g || (lane >= 0 && s.lane[k] != lane)) continue;
        // Gaps are measured back from the leader, so a larger gap is further behind. A level
        // runner does not count as chasing.
        const int32_t behind = s.gap[k] - s.gap[g];
        if (behind > 0 && behind < reach && s.relativeSpeed[k] > s.relativeSpeed[g]) return true;
    }
    return false;
}

// A runner level or ahead within 21, or a faster one behind within 21, in `lane`.
bool RacingAlongsideIn(uint32_t g, int32_t lane) {
    const RaceSnapshot& s = FinishCur();
    if (lane < 0 || lane >= static_cast<int32_t>(kLaneCount)) return false;
    for (uint32_t k = 0; k < GetFieldRunnerCount(); ++k) {
        if (k == g || s.lane[k] != lane) continue;
        // Positive when k is in front of g. From level to 20 in front k counts whatever its speed;
        // behind g it must also be the faster.
        const int32_t ahead = s.gap[g] - s.gap[k];
        if (ahead >= 0 && ahead < kSideBySide) return true;
        if (ahead < 0 && -ahead < kSideBySide && s.relativeSpeed[k] > s.relativeSpeed[g]) return true;
    }
    return false;
}

// Room opens between X ahead and Y behind it when X is well clear and Y is slower.
bool Opens(uint32_t x, uint32_t y) {
    // With X at gap 10, Y must be at 67 or more, since 10 + 56 has to be less than Y's gap. A
    // missing runner on either side means no opening.
    return Exists(x) && Exists(y) && Gap(x) + kFinishCloseBehind < Gap(y) && Rel(y) < Rel(x);
}

// Whether a clear double move would succeed, without moving.
bool CanShift(uint32_t g, bool outward) {
    // ShiftLaneIfClear really moves the runner when it succeeds, so the lane is saved and put back
    // to make this a trial.
    const uint8_t lane = FinishCur().lane[g];
    const int ok = ShiftLaneIfClear(g, outward);
    FinishCur().lane[g] = lane;
    return ok != 0;
}

// Scores a lane by how much faster than g the next runner ahead in it is. A lead of 3 speed points
// gives 24 - 28, floored to 0; 4 gives 4 and 6 gives 20. A lane where a faster runner is close
// behind scores 0, so g does not cut across it.
uint32_t RoomIn(uint32_t g, int32_t lane) {
    if (lane < 0 || lane >= static_cast<int32_t>(kLaneCount) || ChasedIn(g, lane, kChasedWithin)) return 0;
    const uint32_t ahead = NearestAheadInLane(g, lane);
    if (!Exists(ahead)) return 0;
    return static_cast<uint32_t>(MaxInt(8 * (Rel(ahead) - Rel(g)) - 28, 0));
}

// Chooses between holding and moving up for one step. A leader who is well clear and near his cap
// holds. With 200 m or more left, a runner gaining on the leader compares arrival times; otherwise
// the choice is a chance that grows as the goal nears.
uint8_t FinalState(uint32_t i) {
    const RaceSnapshot& s = FinishCur();
    const int32_t leaderSpeed = static_cast<int32_t>(s.leaderSpeed);
    const int32_t r = static_cast<int32_t>(g_RaceDistance) - static_cast<int32_t>(s.position / 10);
    // The field must have two runners here because order[1] is read next.
    if (i == s.order[0] && GetFieldRunnerCount() > 1) {
        const uint32_t second = ClampRunnerIndex(s.order[1]);
        if (s.gap[second] >= kFinishCloseBehind && leaderSpeed > MaxInt(Cap(i) - 5, 0)) return kRunHolding;
    }
    if (r >= 200 && s.relativeSpeed[i] > 0) {
        // Both times are cut to whole seconds. With 300 m left, leader speed 170 and a runner 2
        // faster, a gap of 50 gives 17 against 17, so he holds; a gap of 150 gives 17 against 18,
        // so he must move up.
        const int32_t leaderTime = 10 * r / MaxInt(leaderSpeed, 1);
        const int32_t ownTime = (10 * r + s.gap[i]) / MaxInt(leaderSpeed + s.relativeSpeed[i], 1);
        return leaderTime < ownTime ? kRunMovingUp : kRunHolding;
    }
    static constexpr int32_t kReach[4] = {650, 675, 700, 725};
    const RaceRunner& runner = g_RaceRunners[i];
    // The table has four entries, so the group has to be below 8. Groups further back get a longer
    // reach and start their run earlier.
    const int32_t d = kReach[GroupFromPlace(s.place[i]) / 2];
    // With reach 650, 500 m left, condition 100 and aptitude 1 the chance is 50 + 20 + 20 = 90
    // percent. Beyond its reach the first term is negative, hence the floor of 0 below.
    const int32_t chance = MinInt((d - r) / 3 + static_cast<int32_t>(runner.GetCondition() / 5 + 20 * runner.GetAptitude6()), 100);
    return ChancePercent(static_cast<uint32_t>(MaxInt(chance, 0))) ? kRunMovingUp : kRunHolding;
}

// Goes through the runners from the front, so a runner further back already compares himself with
// the new speeds of those ahead. Each speed is changed by reserve and state, then by a duel, and
// is last brought within its limits.
void FinalSpeeds() {
    RaceSnapshot& s = FinishCur();
    const RaceSimState& sim = g_RaceSim;
    for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        const int32_t kick = static_cast<int32_t>(Kick(i));
        const int32_t fight = static_cast<int32_t>(Fight(i));
        // An empty reserve overrides the state: a spent runner loses speed even if FinalState told
        // him to move up.
        if (sim.reserves[i] == 0) {
            if (At(i) < static_cast<int32_t>(sim.straightStart)) {
                ChangeSpeed(i, -1);
            } else {
                // The loss runs from 6 with no kick or fight down to 2 with both at 3 and the best
                // draw.
                ChangeSpeed(i, -(6 - fight - static_cast<int32_t>(RandomBelow(static_cast<uint16_t>(kick + 1))) / 2));
            }
        } else if (s.state[i] == kRunHolding) {
            ChangeSpeed(i, -1);
        } else if (s.state[i] == kRunMovingUp) {
            // The gain runs from 1 with no kick or fight to 5 with both at 3.
            ChangeSpeed(i, static_cast<int32_t>(RandomBelow(static_cast<uint16_t>(fight + 1))) / 2 + kick + 1);
        }
        // A rival in a neighbouring lane adds 0 to fight + 1 points, also for a runner with no
        // reserve left. The step flag records the duel.
        if (RacingAlongsideIn(i, s.lane[i] + 1) || RacingAlongsideIn(i, s.lane[i] - 1)) {
            ChangeSpeed(i, RandomBelow(static_cast<uint16_t>(fight + 2)));
            g_RaceSim.stepFlags[i] |= kStepSideBySide;
        }
        const int32_t speed = AbsoluteSpeed(i);
        // The lower limit lies a quarter of the way from the base speed to the cap: base 170 and
        // cap 190 give 175. It stops repeated losses from dropping a runner out of the race
        // altogether.
        const int32_t floor = sim.finalBaseSpeed + (Cap(i) - sim.finalBaseSpeed) / 4;
        if (speed > Cap(i)) {
            ChangeSpeed(i, Cap(i) - speed);
        } else if (speed < floor) {
            ChangeSpeed(i, floor - speed);
        }
    }
}

void FinalStamina() {
    RaceSnapshot& s = FinishCur();
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        // Holding costs 20 for a 20 m step, one point a metre; moving up costs 23, and running at
        // the cap adds 3. The speed must already be settled, so FinalSpeeds has to run before.
        uint32_t c = s.state[i] == kRunMovingUp ? 23 : (s.state[i] == kRunHolding ? 20 : 0);
        if (AbsoluteSpeed(i) >= Cap(i)) c += 3;
        SpendReserve(i, c);
    }
    WriteReserves();
}

// The drift of a tiring or green runner away from the rail in the final stretch.
bool Drifts(uint32_t g) {
    const RaceSimState& sim = g_RaceSim;
    if ((g_RaceFlags & kRaceFlagLateStretch) == 0) return false;
    // The drift is possible only between the start of the final stretch and the start of the
    // straight.
    if (At(g) < static_cast<int32_t>(sim.finalStretchStart) || At(g) >= static_cast<int32_t>(sim.straightStart)) return false;
    const RaceRunner& r = g_RaceRunners[g];
    uint32_t k = r.GetAptitude2();
    if ((g_RaceFlags & kRaceFlagLayout) != 0 && r.GetAbilityFlag()) k = SubtractToZero(k, 1);
    const bool course0 = (g_RaceFlags & kRaceFlagCourse0) != 0;
    if ((course0 && r.GetFlagB()) || (!course0 && r.GetFlagC())) k = SubtractToZero(k, 1);
    // With k at 0 two draws in three drift, at 1 one in three, at 2 or more none. TryChangeLane
    // stands last because it moves the runner, which may happen only once the other tests have
    // passed.
    return RandomBelow(3) > k && ChasedIn(g, -1, kChasedWithin) && TryChangeLane(g, true);
}

// One runner's search for room; answers the lane-change code, 0 for none.
uint32_t FindRoom(uint32_t g) {
    const RaceSnapshot& s = FinishCur();
    const int32_t lane = s.lane[g];
    // The lane bounds are tested first because AnyAlongsideIn would call a lane off the course
    // free.
    const bool inOpen = lane > 0 && !AnyAlongsideIn(g, lane - 1);
    const bool outOpen = lane < static_cast<int32_t>(kLaneCount) - 1 && !AnyAlongsideIn(g, lane + 1);
    // Both trials are made before any real move, while the runner is still in the lane that the
    // rest of the search reasons about.
    const bool in2 = CanShift(g, false);
    const bool out2 = CanShift(g, true);

    // Drifts has already moved the runner, so the search must end here or he could change lanes
    // twice in one step.
    if (Drifts(g)) return kLaneDrifted;

    const uint32_t leader = ClampRunnerIndex(s.order[0]);
    // Positive when the leader is further out: leader in lane 5 and runner in lane 3 give 2, a
    // move outward. A difference of 1 is left alone, as one more step would put him into the
    // leader's own lane.
    const int32_t apart = s.lane[leader] - lane;
    const uint32_t fight = Fight(g);
    if (s.place[g] == 1 && (AbsInt(apart) == 2 || AbsInt(apart) == 3) && (fight == 2 || fight == 3) && (apart < 0 ? inOpen : outOpen)) {
        TryChangeLane(g, apart > 0);
        return kLaneClosedOnLeader;
    }

    const uint32_t f = NearestAheadInLane(g, lane);
    // With nobody ahead in his lane he has no reason to move, and with both sides taken he cannot.
    if (!Exists(f) || (!inOpen && !outOpen)) return 0;

    const uint32_t d = NearestAheadInLane(g, lane + 1);
    // A lane with nobody ahead is not enough by itself; when TryChangeLane refuses, the search
    // goes on to the next idea.
    if (!Exists(d) && TryChangeLane(g, true)) return kLaneIntoRoomOutside;
    const uint32_t m = NearestAheadInLane(g, lane - 1);
    if (!Exists(m) && TryChangeLane(g, false)) return kLaneMovedInside;

    // A spent runner behind one who is no slower would gain nothing by going round. The test
    // follows the free lanes, which he may still take.
    if (Rel(f) >= Rel(g) && g_RaceSim.reserves[g] == 0) return 0;

    if (Opens(d, f) && TryChangeLane(g, true)) return kLaneIntoRoomOutside;
    if (Opens(m, f) && TryChangeLane(g, false)) return kLaneSqueezedInside;
    // Here his own lane is the one opening up compared with a neighbouring one, so he stays in it.
    if (Opens(f, d) || Opens(f, m)) return 0;

    // A neighbour's front runner who is at least as fast as this one will not hold him up.
    if (Exists(d) && Rel(d) >= Rel(g) && TryChangeLane(g, true)) return kLaneIntoRoomOutside;
    if (Exists(m) && Rel(m) >= Rel(g) && TryChangeLane(g, false)) return kLaneSqueezedInside;

    // Two, then three lanes away: a lane with nobody ahead, or room opening between the runners
    // ahead there, is worth a clear double move.
    uint32_t nearOut = d;
    uint32_t nearIn = m;
    for (int32_t away = 2; away <= 3; ++away) {
        // Compares each lane with the one next to it: the near runner starts as the one in the
        // adjacent lane and moves out with the loop, so the second round sets three lanes away
        // against two.
        const uint32_t farOut = NearestAheadInLane(g, lane + away);
        const uint32_t farIn = NearestAheadInLane(g, lane - away);
        if (!Exists(farOut) && ShiftLaneIfClear(g, true)) return kLaneIntoRoomOutside;
        if (!Exists(farIn) && ShiftLaneIfClear(g, false)) return kLaneSqueezedInside;
        if ((Opens(farOut, nearOut) || Opens(nearOut, farOut)) && out2 && ShiftLaneIfClear(g, true)) return kLaneIntoRoomOutside;
        if ((Opens(farIn, nearIn) || Opens(nearIn, farIn)) && in2 && ShiftLaneIfClear(g, false)) return kLaneSqueezedInside;
        nearOut = farOut;
        nearIn = farIn;
    }

    if (TryChangeLane(g, true)) return kLaneLastResort;

    // A side that is taken counts as no room. If the runner ahead is 5 points faster in his own
    // lane and 6 inside, the scores are 12 and 20 and inside is preferred; a tie with his own lane
    // keeps him where he is.
    const uint32_t q = inOpen ? RoomIn(g, lane - 1) : 0;
    const uint32_t p = outOpen ? RoomIn(g, lane + 1) : 0;
    const uint32_t own = RoomIn(g, lane);
    if (p < q) {
        if (own >= q) return 0;
        TryChangeLane(g, false);
        return kLaneSqueezedInside;
    }
    if (own >= p) return 0;
    TryChangeLane(g, true);
    return kLaneIntoRoomOutside;
}

// Fixes the speeds with which Finish turns gaps into times. Working from front to back, a runner
// gets at least the speed of the one before him in the same lane: 3 ahead and 1 behind count as 3
// and 3.
void FinalSpeedsAtGoal() {
    const RaceSnapshot& s = g_RaceSnapshots[MinUint(SubtractToZero(g_RaceSim.snapshotCount, 1), kMaxRaceSnapshots - 1)];
    bool walked[kLaneCount] = {};
    int32_t laneSpeed[kLaneCount] = {};
    for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        const uint32_t lane = MinUint(s.lane[i], kLaneCount - 1);
        int32_t v = s.relativeSpeed[i];
        // The walked mark is needed because relative speeds can be negative: without it the
        // starting 0 would lift the first runner of a lane from -2 to 0.
        if (walked[lane] && laneSpeed[lane] > v) v = laneSpeed[lane];
        g_RaceSim.finalSpeeds[i] = static_cast<uint32_t>(MaxInt(static_cast<int32_t>(s.leaderSpeed) + v, 0));
        laneSpeed[lane] = v;
        walked[lane] = true;
    }
}

// Every time (simulator's and set-up's) moved by the same amount.
void ShiftTimes(int32_t by) {
    // ComputeMargins has copied the times to g_RaceSetup before CheckRecords calls this, so both
    // sets have to move together.
    for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) {
        g_RaceSim.finishTimes[p] = static_cast<uint32_t>(static_cast<int32_t>(g_RaceSim.finishTimes[p]) + by);
        g_RaceSetup.finishTimes[p] = static_cast<uint32_t>(static_cast<int32_t>(g_RaceSetup.finishTimes[p]) + by);
    }
}

}  // namespace

void SpendReserve(uint32_t runner, uint32_t amount) {
    uint32_t& reserve = g_RaceSim.reserves[ClampRunnerIndex(runner)];
    // The reserve stops at 0, the value that FinalSpeeds and FindRoom take as spent; a plain
    // unsigned subtraction would wrap to a huge reserve.
    reserve = SubtractToZero(reserve, amount);
}

void WriteReserves() {
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) FinishCur().reserve[i] = g_RaceSim.reserves[i];
}

// Derives the base speed from how fast the race was run so far, gives each runner a speed cap,
// then repeats one fixed cycle for thirty steps: states, speeds, advance, stamina, lanes,
// snapshot.
void RunFinalPhase() {
    RaceSimState& sim = g_RaceSim;
    const int32_t distance = g_RaceDistance;
    const int32_t pace = MaxInt(g_RaceSetup.paceStandard, 1);
    // Decimetres run before the final 600 m, kept at 1 or more because it is a divisor below.
    const int32_t a = MaxInt(10 * distance - 6000, 1);
    const int32_t standard = a * 100 / pace;
    // A slow early pace leaves more for the finish. At 1600 m and pace 160 the standard is 10000 *
    // 100 / 160 = 6250 hundredths; a time of 6400 gives 150 * 4000 / 10000 / 20 = 3 points of
    // lift. The gain stops at 6, while a fast pace lowers the base.
    const int32_t lift = MinInt((static_cast<int32_t>(sim.totalTime) - standard) * 4000 / a / 20, 6);
    sim.finalBaseSpeed = static_cast<int32_t>(g_RaceSetup.basePace) + lift;

    const RaceSnapshot& s = FinishCur();
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        // The groups are fixed from the places held on entering the final phase;
        // GetRunnerStyleCode later reads the style shown from them.
        sim.groups[i] = static_cast<uint8_t>(GroupFromPlace(s.place[i]));
        // Runners further back get a higher cap. At 1600 m the gap is divided by 28, so ability
        // 80, gap 140 and base 170 give 10 + 5 + 170 = 185.
        int32_t cap = g_RaceAbilities[i] / 8 + s.gap[i] / (distance / 200 + 20) + sim.finalBaseSpeed;
        // Aptitude 4 is neutral on such a course; aptitude 1 takes 6 off the cap.
        if ((g_RaceFlags & kRaceFlagCourse2) != 0) cap += 2 * static_cast<int32_t>(g_RaceRunners[i].GetAptitude2()) - 8;
        if (sim.source != nullptr && sim.source->IsFadingRunner(i)) cap = cap * 9 / 10;
        sim.finalSpeedCaps[i] = static_cast<uint32_t>(MaxInt(cap, 0));
    }

    const uint32_t goal = 10u * g_RaceDistance;
    for (uint32_t k = 0; k < kFinalSteps; ++k) {
        // The first step ends 580 m from the goal and the last exactly on it.
        FinishCur().position = goal - kFinalStep * (kFinalSteps - 1 - k);
        // All states are decided before any speed changes, so the runners are judged on the same
        // standings.
        for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) FinishCur().state[i] = FinalState(i);
        FinalSpeeds();
        AdvanceWithBlocking(kFinalStep, false, true);
        FinalStamina();
        // Lanes change after the advance, so a move made here first counts in the next step's
        // blocking. The snapshot is pushed last to hold the finished step.
        FinalStep();
        PushSnapshot();
    }
    FinalSpeedsAtGoal();
}

void FinalStep() {
    const RaceSnapshot& s = FinishCur();
    // The visiting order is fixed before anyone moves: lanes from the outside in, each from the front.
    uint8_t visit[kMaxRunners];
    // Each runner stands in one lane and so enters the list at most once. Without a fixed list, a
    // runner moving inward would be met again in his new lane.
    uint32_t count = 0;
    for (int32_t lane = kLaneCount - 1; lane >= 0; --lane) {
        for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) {
            const uint32_t i = ClampRunnerIndex(s.order[p]);
            if (s.lane[i] == lane) visit[count++] = static_cast<uint8_t>(i);
        }
    }
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t code = FindRoom(visit[k]);
        if (code != 0) SetLaneCode(visit[k], code);
    }
}

// Turns the gaps of the last snapshot into an order and times in thousandths of a second: a draw
// among level runners, conversion, sorting, separation of equal times, and last the leader's own
// race time. Needs the speeds from FinalSpeedsAtGoal.
void Finish() {
    RaceSimState& sim = g_RaceSim;
    const uint32_t n = GetFieldRunnerCount();
    // The finish is decided on the last snapshot itself, so the race view shows the same order.
    sim.current = &g_RaceSnapshots[MinUint(SubtractToZero(sim.snapshotCount, 1), kMaxRaceSnapshots - 1)];
    RaceSnapshot& s = FinishCur();
    uint32_t level = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (s.gap[i] != 0) continue;
        sim.stepFlags[i] |= kStepLevelAtGoal;
        ++level;
    }
    if (level >= 2) {
        // The draw counts down over level runners only: with three level and a draw of 1, the
        // second of them by index wins.
        uint32_t pick = RandomBelow(static_cast<uint16_t>(level));
        uint32_t winner = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (s.gap[i] == 0 && pick-- == 0) {
                winner = i;
                break;
            }
        }
        Rebase(winner);
        for (uint32_t i = 0; i < n; ++i) {
            // The beaten level runners go one decimetre back so that the sort cannot put them
            // before the winner.
            if (i != winner && s.gap[i] == 0) s.gap[i] = 1;
        }
        SortByGap();
    }

    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        sim.finishOrder[p] = static_cast<uint8_t>(i);
        // A gap of 56 at speed 180 is 311 thousandths. The winner is fixed at 0 and a speed of 0
        // divides as 1.
        sim.finishTimes[p] = p == 0 ? 0 : static_cast<uint32_t>(MaxInt(s.gap[i], 0)) * 1000u / MaxUint(sim.finalSpeeds[i], 1);
    }
    for (uint32_t a = 0; a < n; ++a) {
        for (uint32_t b = a + 1; b < n; ++b) {
            // A faster finisher can pass on time: gap 30 at speed 150 takes 200, gap 32 at 165
            // only 193. The strict comparison keeps the winner at 0 in front.
            if (sim.finishTimes[b] < sim.finishTimes[a]) {
                Swap32(&sim.finishTimes[a], &sim.finishTimes[b]);
                Swap8(&sim.finishOrder[a], &sim.finishOrder[b]);
            }
        }
    }
    for (uint32_t p = 1; p < n; ++p) {
        // Makes the times strictly rising: 0, 0, 0 becomes 0, 1, 2. Testing for smaller as well
        // catches a time overtaken by the previous correction.
        if (sim.finishTimes[p] <= sim.finishTimes[p - 1]) sim.finishTimes[p] = sim.finishTimes[p - 1] + 1;
    }
    // Snapshot time steps are in hundredths, hence the factor of 10.
    const uint32_t race = 10 * LeaderTimeOverLast(g_RaceDistance);
    for (uint32_t p = 0; p < n; ++p) sim.finishTimes[p] += race;
}

// Produces the order and times without simulating steps, in the units ComputeMargins expects. The
// order comes from ability times reserve over distance; the times are then built to fit that
// order.
void RunQuick() {
    RaceSimState& sim = g_RaceSim;
    RaceConditions& c = *sim.conditions;
    const uint32_t n = GetFieldRunnerCount();
    uint32_t keys[kMaxRunners] = {};
    for (uint32_t i = 0; i < n; ++i) {
        sim.finishOrder[i] = static_cast<uint8_t>(i);
        keys[i] = MulDivOrZero(g_RaceAbilities[i], sim.reserves[i], g_RaceDistance);
    }
    for (uint32_t a = 0; a < n; ++a) {
        for (uint32_t b = a + 1; b < n; ++b) {
            const uint32_t x = sim.finishOrder[a];
            const uint32_t y = sim.finishOrder[b];
            // The keys stay indexed by runner while only the order is swapped. Equal keys are
            // settled by a coin toss.
            if (keys[y] > keys[x] || (keys[y] == keys[x] && RandomBelow(2) == 0)) Swap8(&sim.finishOrder[a], &sim.finishOrder[b]);
        }
    }

    // Counted in tenths until the winner's time is stored: standard 950 plus 4, turf going 2 for
    // 6, three-year-olds 10 and a draw of 7 below open class give 977, stored as 97700.
    uint32_t t = GetStandardRaceTime() + RandomBelow(10);
    const uint32_t going = MinUint(g_RaceGoing, 3);
    if (g_RaceSurface == 0) {
        t += 3 * going;
    } else {
        static constexpr uint32_t kCentralDirt[4] = {6, 3, 0, 3};
        static constexpr uint32_t kOtherDirt[4] = {0, 3, 3, 9};
        t += c.IsCentralRace() ? kCentralDirt[going] : kOtherDirt[going];
    }
    if (c.IsForTwoYearOlds()) {
        t += 15;
    } else if (c.IsForThreeYearOlds()) {
        t += 10;
    }
    if (!c.IsOpenClass()) t += RandomBelow(5) + 5u;
    sim.finishTimes[0] = t * 100;
    for (uint32_t p = 1; p < n; ++p) {
        // A runner rated faster than the one before him counts as no slower, and at least 10 is
        // added, so the times always rise with the places.
        const int32_t slower = MaxInt(g_RaceDaySpeeds[sim.finishOrder[p - 1]] - g_RaceDaySpeeds[sim.finishOrder[p]], 0);
        sim.finishTimes[p] = sim.finishTimes[p - 1] + RandomBelow(200) + 30u * static_cast<uint32_t>(slower) + 10;
    }
}

// Below 720 the code is the number of steps reached: 100 passes 14, 28, 42 and 90 and gives 4.
// From 720 it rises by one per 180, so 720 gives 13 and 900 gives 14, up to 19 from 1800.
uint32_t MarginCode(uint32_t x) {
    if (x >= 1800) return 19;
    if (x >= 720) return x / 180 + 9;
    uint32_t code = 0;
    for (uint32_t step : kMarginSteps) code += step <= x ? 1 : 0;
    return code;
}

// Expects times in thousandths from Finish or RunQuick. Publishes the order, the places and the
// margins, then reduces the times to tenths.
void ComputeMargins() {
    RaceSimState& sim = g_RaceSim;
    const uint32_t n = GetFieldRunnerCount();
    g_RaceSetup.paceIndex = sim.paceIndex;
    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t margin = p == 0 ? 0 : MarginCode(sim.finishTimes[p] - sim.finishTimes[p - 1]);
        const uint32_t runner = ClampRunnerIndex(sim.finishOrder[p]);
        g_RaceSetup.margins[p] = margin;
        g_FinishOrder[p] = static_cast<uint8_t>(runner);
        g_FinishPlace[runner] = static_cast<uint8_t>(p);
    }
    for (uint32_t p = 0; p < n; ++p) {
        // Must follow the margins: 97700 and 97790 are code 4 apart but both become 977.
        // CheckRecords comes afterwards because it works in tenths.
        sim.finishTimes[p] /= 100;
        g_RaceSetup.finishTimes[p] = sim.finishTimes[p];
    }
    CheckRecords();
}

void CheckRecords() {
    RaceSimState& sim = g_RaceSim;
    const uint32_t n = GetFieldRunnerCount();
    // Cleared first, so that each early return leaves the race without a record mark.
    g_RaceSetup.recordMarks = 0;
    if (n == 0) return;
    // A distance the standard table lacks (a custom race may pick any) gets no lift, trim or record.
    const uint32_t standard = GetStandardTime(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex, nullptr);
    if (standard == kNoStandardTime) return;

    // Nobody wins faster than the standard time.
    if (sim.finishTimes[0] < standard) ShiftTimes(static_cast<int32_t>(standard - sim.finishTimes[0]));

    // A straggler is shown no further behind than the standard time allows.
    if (sim.finishTimes[n - 1] > standard + kTrimAbove) {
        const uint32_t excess = sim.finishTimes[n - 1] - (standard + kTrimAbove);
        for (uint32_t p = n; p-- > 0;) {
            // Works forward from last place and stops once a shortened time no longer undercuts
            // the one ahead. With a limit of 1205, times 1208 and 1215 have an excess of 10 and
            // become 1198 and 1205.
            sim.finishTimes[p] = SubtractToZero(sim.finishTimes[p], excess);
            if (p == 0 || sim.finishTimes[p] >= sim.finishTimes[p - 1]) break;
        }
    }

    if (g_RaceMode != kRaceModeMain || sim.conditions == nullptr || sim.source == nullptr) return;
    if (!sim.conditions->IsRegularRace()) return;
    const uint32_t horse = sim.source->GetHorseId(sim.finishOrder[0]);
    if (horse >= kRacehorseCount) return;   // custom horses never hold records
    // Records are kept as tenths past the standard time.
    const uint32_t offset = sim.finishTimes[0] - standard;
    const uint32_t dirt = g_RaceSurface == 1 ? 1 : 0;
    if (UpdateCourseRecord(g_RaceCourse, g_RaceDistance, dirt, horse, offset)) {
        g_RaceSetup.recordMarks |= 1;
        // The national record is tried only after the course record has fallen, so the marks are
        // 0, 1 or 3.
        if (UpdateNationalRecord(g_RaceDistance, dirt, horse, offset)) g_RaceSetup.recordMarks |= 2;
    }
}

// Sums the steps that end beyond the starting point, in hundredths; a length over the race
// distance gives the whole race. It also moves the snapshot index and asks for the next slot,
// which is why Finish calls it after its last read of the snapshot.
uint32_t LeaderTimeOverLast(uint32_t metres) {
    RaceSimState& sim = g_RaceSim;
    const uint32_t from = 10 * (g_RaceDistance - MinUint(g_RaceDistance, metres));
    uint32_t sum = 0;
    for (uint32_t k = 0; k < MinUint(sim.snapshotCount, kMaxRaceSnapshots); ++k) {
        if (g_RaceSnapshots[k].position > from) sum += g_RaceSnapshots[k].timeStep;
    }
    sim.snapshotIndex = sim.snapshotCount;
    NextSnapshotSlot();
    return sum;
}

// Counts from the front and stops at the first gap of 5 or more: 0, 1, 4, 7 gives 3. Runners whom
// Finish set one decimetre back still count as level.
uint32_t CountLevelAtFinish() {
    if (g_RaceSim.snapshotCount == 0) return 0;
    const RaceSnapshot& s = g_RaceSnapshots[MinUint(g_RaceSim.snapshotCount, kMaxRaceSnapshots) - 1];
    uint32_t level = 0;
    while (level < GetFieldRunnerCount() && s.gap[ClampRunnerIndex(s.order[level])] < 5) ++level;
    return level;
}

uint32_t GetStandardRaceTime() {
    // The answer is in tenths of a second; RunQuick multiplies it by 100 to get thousandths.
    return StandardRaceTime(g_RaceDistanceIndex, g_RaceSurface == 1, GetRacecourseCountry(g_RaceCourse) != 0);
}

}  // namespace RaceSimulator
