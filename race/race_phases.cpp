// The start of a race and its early and middle phases: running states, speeds, stamina, lane
// changes and the surge and check events.
#include "database/entities/jockey.h"
#include "framework/numbers.h"
#include "race/race_simulator.h"

namespace RaceSimulator {

namespace {

// Carries the field from the start to 600 metres before the finish by rewriting the current
// snapshot step by step. RunStart, RunEarlyPhase and RunMiddlePhase must run in that order, as
// each goes on from the places, gaps and reserves the last one left. A step in the early and
// middle phases picks running states, turns them into speed changes, advances the field, charges
// stamina, changes lanes and pushes the snapshot. Gaps and relative speeds are measured against
// the leader, and positions are in tenths of a metre. Groups run from 0 at the front to 6 at the
// back and steer how far behind a runner is content to be.
constexpr uint32_t kMaxSpecialStarts = 4;   // slow starts, and good starts, per race
constexpr int32_t kStepEarly = 200;
constexpr uint32_t kEarlyEnd = 4000;
// Where the first full middle step ends: the early end of 4000 plus one step of 2000.
constexpr uint32_t kMiddleStart = 6000;
constexpr int32_t kStepMiddle = 2000;
constexpr int32_t kCloseBehind = 56;
constexpr int32_t kEasingSpeed = 7;        // this much faster than the leader always eases off

RaceSnapshot& Cur() { return *g_RaceSim.current; }
int32_t Pace() { return g_RaceSetup.paceStandard; }
bool LeaderSpeedBelowPace() { return static_cast<int32_t>(Cur().leaderSpeed) < Pace(); }

uint32_t FrontSkill(uint32_t i) { return GetJockeyFrontSkill(g_RunnerJockeys[i]); }

// The limit is applied before the cast, since 65536 would otherwise turn into 0.
uint16_t Below(uint32_t n) { return RandomBelow(static_cast<uint16_t>(MinUint(n, 0xFFFF))); }

// Above the pace a runner's own speed allows, it spends a little more.
bool BeyondOwnPace(uint32_t i) {
    // A day speed of 90 gives a limit of 90 / 3 + 150 = 180, so the extra cost begins at 181.
    return AbsoluteSpeed(i) > static_cast<int32_t>(g_RaceDaySpeeds[i] / 3 + 150);
}

// The inside lane is worth taking when nobody is ahead there, or the one ahead is not slower and
// not easing off.
bool InsideOpen(uint32_t i) {
    const RaceSnapshot& s = Cur();
    const uint32_t in = NearestAheadInLane(i, s.lane[i] - 1);
    return in == kNoRunner || (s.relativeSpeed[in] >= s.relativeSpeed[i] && s.state[in] != kRunEasing);
}

// The inside is tried first; the outside is tried when the inside is not open or the change is
// refused. TryChangeLane has the last word, and the lane code is written only after it succeeds.
void MoveInsideOrOutside(uint32_t i) {
    if (InsideOpen(i) && TryChangeLane(i, false)) {
        SetLaneCode(i, kLaneMovedInside);
    } else if (TryChangeLane(i, true)) {
        SetLaneCode(i, kLaneMovedOutside);
    }
}

void MoveInsideIfOpen(uint32_t i) {
    if (InsideOpen(i) && TryChangeLane(i, false)) SetLaneCode(i, kLaneMovedInside);
}

// ---- The start ----

void SlowStart(uint32_t i) {
    // Replaces the gap and speed that RunStart drew. With an aptitude of 0, k is 2: the gap is 25
    // or 20 and the speed -15 to -18. With 3, k is 5: the gap runs from 25 down to 5 and the speed
    // from -15 to -24. The runner also drops back one group, to 6 at most.
    RaceSnapshot& s = Cur();
    const uint32_t k = g_RaceRunners[i].GetAptitude4() + 2;
    s.gap[i] = 25 - 5 * static_cast<int32_t>(Below(k));
    s.relativeSpeed[i] = -15 - static_cast<int32_t>(Below(2 * k));
    g_RaceSim.groups[i] = static_cast<uint8_t>(MinUint(g_RaceSim.groups[i] + 1u, 6));
    g_RaceSim.stepFlags[i] |= kStepSlowStart;
    g_RaceSim.eventFlags |= kEventSlowStart;
}

void GoodStart(uint32_t i) {
    RaceSnapshot& s = Cur();
    // With an aptitude of 0 the gap is 5 or 4 and the speed 5 or 6; with 3 the gap is 5 to 1 and
    // the speed 5 to 9. The runner moves two groups forward, stopping at 0.
    const uint32_t k = g_RaceRunners[i].GetAptitude4() + 2;
    s.gap[i] = 5 - static_cast<int32_t>(Below(k));
    s.relativeSpeed[i] = static_cast<int32_t>(Below(k)) + 5;
    g_RaceSim.groups[i] = static_cast<uint8_t>(SubtractToZero(g_RaceSim.groups[i], 2));
    g_RaceSim.stepFlags[i] |= kStepGoodStart;
    g_RaceSim.eventFlags |= kEventGoodStart;
}

// Draws the slow starts (forms 0, 1, 2) and then the good starts (forms 4, 3, 2), at most four of
// each; once the fourth is taken nothing more is drawn.
void SpecialStarts() {
    const uint32_t n = GetFieldRunnerCount();
    // Form 2 takes part in both rounds, so this keeps a runner that has just started slowly from
    // getting a good start on top.
    bool slow[kMaxRunners] = {};
    uint32_t taken = 0;
    for (uint32_t form = 0; form <= 2 && taken < kMaxSpecialStarts; ++form) {
        for (uint32_t i = 0; i < n && taken < kMaxSpecialStarts; ++i) {
            if (g_RaceDayForms[i] != form) continue;
            const RaceRunner& r = g_RaceRunners[i];
            const uint32_t odds = 15 - 3 * form - (r.GetTrait1() == 0 ? 3 : 0);
            // Form 1 with a nonzero trait gives odds of 12; condition 80 takes off 4 and front
            // skill 150 takes off 3, leaving 5 in 100. The floor of 1 means even the best runner
            // can start slowly.
            const uint32_t chance = SubtractWithFloor(odds, r.GetCondition() / 20 + FrontSkill(i) / 50, 1);
            if (RandomBelow(100) < chance) {
                SlowStart(i);
                slow[i] = true;
                ++taken;
            }
        }
    }
    taken = 0;
    for (int32_t form = 4; form >= 2 && taken < kMaxSpecialStarts; --form) {
        for (uint32_t i = 0; i < n && taken < kMaxSpecialStarts; ++i) {
            const RaceRunner& r = g_RaceRunners[i];
            if (g_RaceDayForms[i] != static_cast<uint32_t>(form) || slow[i] || r.GetTrait1() == 2) continue;
            const uint32_t group = g_RaceSim.groups[i];
            const uint32_t handicap = group == 4 ? 3 : (group < 4 ? 0 : 6);
            // Front skill 150 and condition 80 give 3 + 4 + 2 = 9 in 100 for groups 0 to 3, 6 for
            // group 4 and 3 for the groups behind. Here the floor is 0, so a good start can be out
            // of reach.
            const uint32_t chance = SubtractWithFloor(FrontSkill(i) / 50 + r.GetCondition() / 20 + 2, handicap, 0);
            if (RandomBelow(100) < chance) {
                GoodStart(i);
                ++taken;
            }
        }
    }
}

// ---- Early phase ----

uint8_t EarlyState(uint32_t i, int32_t p) {
    // p is the place counted from 0. Easing is tested before the groups, so a runner 7 or more
    // faster than the leader eases whatever its group.
    const RaceSnapshot& s = Cur();
    const int32_t v = s.relativeSpeed[i];
    const int32_t n = static_cast<int32_t>(GetFieldRunnerCount());
    if (v >= kEasingSpeed) return kRunEasing;
    switch (g_RaceSim.groups[i]) {
        case 0:
            if (v < 0) return LeaderSpeedBelowPace() ? kRunMovingUpHard : kRunMovingUp;
            // Group 0 wants the first four places. At the leader's speed, places 0 and 1 hold,
            // places 2 and 3 move up, and from place 4 on the runner moves up hard.
            if (p < 4 || v > 2) return (v == 0 && p > 1) ? kRunMovingUp : kRunHolding;
            return v == 0 ? kRunMovingUpHard : kRunMovingUp;
        case 1:
        case 2: {
            const int32_t slack = g_RaceSim.groups[i] == 1 ? -1 : -2;
            // These groups also move up from the rear half at any speed that is not easing: with
            // 16 runners, from place 8 on.
            return (v < slack || p >= n / 2) ? kRunMovingUp : kRunHolding;
        }
        case 3:
        case 4: {
            // Group 3 moves up at -4 or less or when last, holds from -3 to 0 and eases from 1 on.
            // Group 4 bears one more.
            const int32_t slack = g_RaceSim.groups[i] == 3 ? -3 : -4;
            if (v < slack || p == n - 1) return kRunMovingUp;
            return v <= 0 ? kRunHolding : kRunEasing;
        }
        case 5:
        case 6: {
            const int32_t slack = g_RaceSim.groups[i] == 5 ? -5 : -6;
            if (v < slack) return kRunMovingUp;
            return v <= 0 ? kRunHolding : kRunEasing;
        }
        default:
            return kRunHolding;
    }
}

void EarlySpeeds(uint32_t position) {
    RaceSnapshot& s = Cur();
    const uint32_t leader = s.order[0];
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        const RaceRunner& r = g_RaceRunners[i];
        const uint8_t state = s.state[i];
        if (state == kRunMovingUp || state == kRunMovingUpHard) {
            if (r.GetTrait1() == 2) {
                ChangeSpeed(i, i == leader && state == kRunMovingUpHard ? 2 : 1);
            } else {
                ChangeSpeed(i, r.GetAptitude4() == 3 ? 3 : 2);
            }
        } else if (state == kRunEasing || s.lane[i] >= 8 || (position % 400 == 0 && s.lane[i] >= 4)) {
            ChangeSpeed(i, -1);
        }
    }
}

void EarlyStamina(uint32_t position) {
    RaceSnapshot& s = Cur();
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        uint32_t c = 20;
        if (s.state[i] == kRunEasing) c = 18;
        if (s.state[i] == kRunMovingUp) c = 22;
        if (s.state[i] == kRunMovingUpHard) c = 26;
        if (BeyondOwnPace(i)) c += 1;
        // In the early phase this covers the steps to 1800, 2000, 3800 and 4000. The leader pays
        // 250 / 12 = 20 more, which doubles the usual cost; a gap of 130 costs 10 and one of 250
        // nothing.
        if ((position >= 1800 && position <= 2000) || position >= 3800) {
            c += static_cast<uint32_t>(MaxInt(250 - s.gap[i], 0) / 12);
        }
        SpendReserve(i, c);
    }
    WriteReserves();
}

// Lane changes for each runner in place order: towards the inside when nobody is ahead in its
// lane; behind a slower runner, or one easing off, inside when that lane is open, else outside. In
// the early phase only a slower runner close ahead (within 56) makes it move.
void LaneChanges(bool early) {
    RaceSnapshot& s = Cur();
    for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        const uint32_t ahead = NearestAheadInLane(i, s.lane[i]);
        if (ahead == kNoRunner) {
            MoveInsideIfOpen(i);
            continue;
        }
        // Comes after the empty lane case, so an easing runner may still drift inside but never
        // pulls out to pass.
        if (s.state[i] == kRunEasing) continue;
        const bool close = !early || s.gap[i] - s.gap[ahead] < kCloseBehind;
        // Distance limits just the speed test; a runner ahead that is easing off is avoided from
        // any distance.
        if ((close && s.relativeSpeed[i] > s.relativeSpeed[ahead]) || s.state[ahead] == kRunEasing) MoveInsideOrOutside(i);
    }
}

// ---- Middle phase ----

uint8_t MiddleState(uint32_t i, int32_t p, uint8_t leaderState) {
    // Called for places behind the leader. The large speed differences are settled first, so the
    // gap rules below see -6 to 6.
    const RaceSnapshot& s = Cur();
    const int32_t n = static_cast<int32_t>(GetFieldRunnerCount());
    const int32_t f = s.gap[i];
    const int32_t v = s.relativeSpeed[i];
    const uint32_t g = g_RaceSim.groups[i];
    if (v >= kEasingSpeed) return kRunEasing;
    if (v < -6) return kRunMovingUp;
    const bool settling = v > -3 && v < 0;
    if (g >= 6) {
        // With 16 runners the rear group moves up beyond a gap of 336 and eases within 69.
        if (f > 16 * n + 80) return kRunMovingUp;
        if (f < 4 * n + 5) return kRunEasing;
        if (p <= n / 2 - 1 && settling) return kRunHolding;
    } else {
        // The gap a group accepts before it moves up. With 16 runners it is 69 for groups 0 and 1,
        // 210 for 2 and 3, and 273 for 4 and 5.
        const int32_t reach = g <= 1 ? 4 * n + 5 : (g <= 3 ? 10 * n + 50 : 13 * n + 65);
        if (f > reach) return kRunMovingUp;
        if (f <= kCloseBehind && settling) return kRunHolding;
    }
    // Within reach the leader sets the tone: equal speed copies its state, and while it eases a
    // runner up to 4 slower may hold. Otherwise a faster runner eases and a slower one moves up.
    if (v == 0) return leaderState;
    if (leaderState == kRunEasing && v > -5 && v < 0) return kRunHolding;
    return v > 0 ? kRunEasing : kRunMovingUp;
}

void MiddleStates() {
    RaceSnapshot& s = Cur();
    const uint32_t n = GetFieldRunnerCount();
    const uint32_t leader = ClampRunnerIndex(s.order[0]);
    uint8_t leaderState = kRunHolding;
    // The leader's state is settled before the loop because the others may copy it. A leader from
    // group 3 or further back eases, since the front is not its place.
    if (g_RaceSim.groups[leader] > 2 || g_RaceSim.aheadOfPace) {
        leaderState = kRunEasing;
    } else if (LeaderSpeedBelowPace()) {
        leaderState = kRunMovingUp;
    }
    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        s.state[i] = p == 0 ? leaderState : MiddleState(i, static_cast<int32_t>(p), leaderState);
        // A runner that settles takes the group of its present place, so later steps judge it by
        // where it runs and not by where it began.
        if (s.state[i] == kRunHolding) g_RaceSim.groups[i] = static_cast<uint8_t>(GroupFromPlace(p));
    }
}

// A surge or check in progress goes on while the runner keeps near the leader's speed and its
// temper allows; when it ends the runner takes `after`.
void ContinueEvent(uint8_t& runner, uint8_t keep, uint8_t after, uint8_t usedFlag) {
    RaceSnapshot& s = Cur();
    const uint32_t i = ClampRunnerIndex(runner);
    const int32_t draw = RandomBelow(10);
    // Temper 0 goes on for draws 0 to 2, temper 1 for 0 and 1, and temper 2 or more for 0 alone:
    // 3, 2 or 1 chances in 10 a step. A speed more than 5 from the leader's ends the event
    // whatever the draw.
    const int32_t calm = 2 - static_cast<int32_t>(MinUint(g_RaceTempers[i], 2));
    if (draw <= calm && AbsInt(s.relativeSpeed[i]) <= 5) {
        s.state[i] = keep;
        return;
    }
    s.state[i] = after;
    runner = kNoRunner;
    g_RaceSim.eventFlags |= usedFlag;
}

void StartEvent(uint8_t& runner, uint32_t i, uint16_t stepFlag, uint8_t usedFlag, uint8_t state) {
    runner = static_cast<uint8_t>(i);
    g_RaceSim.stepFlags[i] |= stepFlag;
    // Marked as used at the start already. The check functions look for a running event before
    // they look at this flag, so the event can go on but no second one begins.
    g_RaceSim.eventFlags |= usedFlag;
    Cur().state[i] = state;
}

void MiddleSpeeds() {
    RaceSnapshot& s = Cur();
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        const uint8_t state = s.state[i];
        if (state == kRunMovingUp || state == kRunSurging) ChangeSpeed(i, 3);
        if (state == kRunEasing || state == kRunHeldBack) ChangeSpeed(i, -2);
        // Comes on top of the state's change: with an empty reserve a runner moving up gains 1
        // instead of 3, and an easing one loses 4.
        if (g_RaceSim.reserves[i] == 0) ChangeSpeed(i, -2);
    }
}

void MiddleStamina(int32_t step) {
    RaceSnapshot& s = Cur();
    const RaceSimState& sim = g_RaceSim;
    // Costs are set per 200 of position, so a full step of 2000 charges ten times and a remainder
    // of 1000 five times.
    const uint32_t d = static_cast<uint32_t>(step / 200);
    const bool lateStretch = (g_RaceFlags & kRaceFlagLateStretch) != 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        uint32_t c = 20 * d;
        if (s.state[i] == kRunMovingUp || s.state[i] == kRunMovingUpHard) c = 22 * d;
        if (s.state[i] == kRunSurging || s.state[i] == kRunHeldBack) c = 28 * d;
        if (s.state[i] == kRunEasing) c = 18 * d;
        SpendReserve(i, c);
        if (BeyondOwnPace(i)) SpendReserve(i, d);
        // The runner's own position, kept signed because a gap can be larger than the leader's
        // position.
        const int32_t at = static_cast<int32_t>(s.position) - s.gap[i];
        if (lateStretch && at >= static_cast<int32_t>(sim.finalStretchStart) && at < static_cast<int32_t>(sim.straightStart)) {
            // Wide running costs by lane: in a full step lane 6 pays 10 * 6 / 6 = 10 and lane 0
            // nothing.
            SpendReserve(i, d * s.lane[i] / 6);
        }
        // Being near the front costs extra. In a full step the leader pays 2000 * 250 / 24000 =
        // 20, and from a gap of 250 on it is free.
        SpendReserve(i, static_cast<uint32_t>(step * MaxInt(250 - s.gap[i], 0) / 24000));
    }
    WriteReserves();
}

// The order matters: CheckSurge looks for easing runners and CheckSlowdown for ones moving up, so
// both need fresh states, and MiddleSpeeds must see the states they put in their place. The
// snapshot is pushed last, when reserves and lanes are settled.
void MiddleStep(uint32_t position, int32_t step) {
    Cur().position = position;
    MiddleStates();
    CheckSurge();
    CheckSlowdown();
    MiddleSpeeds();
    AdvanceWithBlocking(step, true, false);
    MiddleStamina(step);
    LaneChanges(false);
    PushSnapshot();
}

}  // namespace

void RunStart() {
    RaceSnapshot& s = Cur();
    const uint32_t n = GetFieldRunnerCount();
    s.position = kStepEarly;
    s.leaderSpeed = 0;
    s.timeStep = 0;
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        s.state[i] = kRunHolding;
        s.relativeSpeed[i] = 0;
        s.gap[i] = 0;
        s.lane[i] = static_cast<uint8_t>(i);
        s.order[i] = static_cast<uint8_t>(i);
        s.place[i] = static_cast<uint8_t>(i);
        s.reserve[i] = g_RaceSim.reserves[i];
    }

    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t k = 2 * g_RaceRunners[i].GetAptitude4() + 4;
        const int32_t r1 = Below(FrontSkill(i) / 50);
        const int32_t r2 = Below(k);
        // Front skill 200 and an aptitude of 0 give draws of 0 to 3 each, so a gap of 10 to 16.
        // The speed for that aptitude is -10 to -7.
        s.gap[i] = MaxInt(16 - r2 - r1, 0);
        s.relativeSpeed[i] = static_cast<int32_t>(Below(k)) - 10;
        // Old start marks are cleared here, before SpecialStarts sets new ones.
        g_RaceSim.stepFlags[i] &= static_cast<uint16_t>(~(kStepSlowStart | kStepGoodStart));
    }
    SpecialStarts();

    SortByGap();
    // The order must be settled before the leader is read from it below.
    Rebase(kNoRunner);

    const uint32_t leader = ClampRunnerIndex(s.order[0]);
    int32_t held = (g_RaceSim.eventFlags & kEventGoodStart) == 0 ? RandomBelow(5) : 0;
    if (g_UsualStyles[leader] == kStyleCloser || g_UsualStyles[leader] == kStyleDeepCloser) held += RandomBelow(5);
    uint32_t frontRunners = 0;
    for (uint32_t i = 0; i < n; ++i) frontRunners += g_UsualStyles[i] == kStyleFront ? 1 : 0;
    frontRunners = MinUint(frontRunners, 5);
    const int32_t slowLeader = MaxInt(5 - g_RaceDaySpeeds[leader] / 20, 0);
    // Front runners push the opening speed up, while a slow leader or a held pace brings it down.
    // With three front runners drawing 3, a leader of day speed 60 and 4 held, it is the pace + 3
    // - 2 - 4. The limit at 0 stops a negative sum from becoming a huge unsigned speed.
    s.leaderSpeed = static_cast<uint32_t>(MaxInt(Pace() + Below(frontRunners + 1) - slowLeader - held, 0));

    Advance(kStepEarly);
    LaneChanges(true);
    PushSnapshot();
}

void RunEarlyPhase() {
    for (uint32_t position = 2 * kStepEarly; position <= kEarlyEnd; position += kStepEarly) {
        // Fetched again in every step, so that it follows g_RaceSim.current.
        RaceSnapshot& s = Cur();
        s.position = position;
        for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) {
            const uint32_t i = ClampRunnerIndex(s.order[p]);
            s.state[i] = EarlyState(i, static_cast<int32_t>(p));
        }
        EarlySpeeds(position);
        AdvanceWithBlocking(kStepEarly, false, false);
        EarlyStamina(position);
        LaneChanges(true);
        PushSnapshot();
    }
}

void RunMiddlePhase() {
    for (uint32_t i = 0; i < kMaxRunners; ++i) Cur().state[i] = kRunHolding;
    // For 2500 metres this is 1500: seven steps end at 6000 to 18000, and the remaining 100 metres
    // make a step of 1000 to 19000, which is 600 metres from the finish. At 1000 metres or less
    // there is no middle step.
    const uint32_t metres = SubtractToZero(g_RaceDistance, 1000);
    uint32_t position = kEarlyEnd;
    for (uint32_t j = 0; j < metres / 200; ++j) {
        position = kMiddleStart + kStepMiddle * j;
        MiddleStep(position, kStepMiddle);
    }
    const uint32_t rest = 10 * (metres % 200);
    if (rest != 0) MiddleStep(position + rest, static_cast<int32_t>(rest));
}

void CheckSurge() {
    RaceSnapshot& s = Cur();
    RaceSimState& sim = g_RaceSim;
    if (sim.surgeRunner != kNoRunner) {
        ContinueEvent(sim.surgeRunner, kRunSurging, kRunEasing, kEventSurgeUsed);
        return;
    }
    if ((sim.eventFlags & kEventSurgeUsed) != 0) return;
    // Goes from the front back, so runners near the lead get the first chance. Forms 1 and 3 never
    // surge.
    for (uint32_t p = 0; p < GetFieldRunnerCount(); ++p) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        if (s.state[i] != kRunEasing) continue;
        int32_t d = 0;
        switch (g_RaceDayForms[i]) {
            case 0: d = 8; break;
            case 2: d = 3; break;
            case 4: d = 4; break;
            default: continue;
        }
        const RaceRunner& r = g_RaceRunners[i];
        // Form 0 with a fifth aptitude of 2, one side taken and a sixth aptitude of 3 gives 8 + 2
        // - 3 = 7 in 100. The sum is signed, so a negative chance simply never comes up.
        const int32_t chance = d + static_cast<int32_t>(r.GetAptitude5() * SidesAlongside(i)) - static_cast<int32_t>(r.GetAptitude6());
        if (static_cast<int32_t>(RandomBelow(100)) < chance) {
            StartEvent(sim.surgeRunner, i, kStepSurge, kEventSurgeUsed, kRunSurging);
            return;
        }
    }
}

void CheckSlowdown() {
    RaceSnapshot& s = Cur();
    RaceSimState& sim = g_RaceSim;
    if (sim.checkRunner != kNoRunner) {
        ContinueEvent(sim.checkRunner, kRunHeldBack, kRunMovingUp, kEventCheckUsed);
        return;
    }
    if ((sim.eventFlags & kEventCheckUsed) != 0) return;
    // Goes from the back forward, the reverse of CheckSurge; the test lowers p before use, so the
    // unsigned count stops cleanly at 0.
    for (uint32_t p = GetFieldRunnerCount(); p-- > 0;) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        const uint32_t form = g_RaceDayForms[i];
        if (s.state[i] != kRunMovingUp || form == 3 || form == 4) continue;
        const RaceRunner& r = g_RaceRunners[i];
        // Here a higher fifth aptitude lowers the chance, where in CheckSurge it raises it. Form 1
        // with one side taken, a fifth aptitude of 1 and a sixth of 2 gives 8 + 2 - 2 = 8 in 100.
        const int32_t chance = (form == 1 ? 8 : 3) + static_cast<int32_t>(SidesAlongside(i)) * (3 - static_cast<int32_t>(r.GetAptitude5())) -
                               static_cast<int32_t>(r.GetAptitude6());
        if (static_cast<int32_t>(RandomBelow(100)) < chance) {
            StartEvent(sim.checkRunner, i, kStepCheck, kEventCheckUsed, kRunHeldBack);
            return;
        }
    }
}

}  // namespace RaceSimulator
