// The simulator's state and snapshots, its set-up (stamina targets, formation groups) and the
// movement rules every phase of a race shares.
#include "race/race_simulator.h"

#include <cstring>

#include "framework/numbers.h"

// Plays a race as a chain of snapshots, each storing one reference runner's absolute speed and the
// field's speeds and gaps relative to it. Run drives it: Init clears the shared g_RaceSim and
// prepares stamina targets and groups, the phases or the quick path follow, and ComputeMargins
// closes both. Within a step, speeds and lanes are changed on the current snapshot, then Advance
// turns them into gaps, places and time. PushSnapshot adds that time to the total and carries the
// field into the next slot. All of it works on global state, so only one race can run at a time.
RaceSnapshot g_RaceSnapshots[kMaxRaceSnapshots];
RaceSimState g_RaceSim;

namespace {

constexpr uint32_t kMinPreparedField = 5;
constexpr uint32_t kStartPosition = 200;
constexpr uint32_t kGroupCount = 7;
constexpr uint32_t kCrowdedGroup = 4;    // a group this large hands a member on
constexpr uint32_t kThinGroup = 3;       // a group smaller than this takes one from behind
constexpr uint32_t kTargetSprintMargin = 600;   // metres before the goal where the sprint begins
constexpr int32_t kTargetSpread = 480;
constexpr uint32_t kFullSimulationTrim = 20;

// Slots made the working one since the set-up last cleared them (all of them before the first
// race); it does not rest on the state's counts, which a caller may reset wholesale.
uint32_t g_SnapshotSlotsReached = kMaxRaceSnapshots;

RaceSnapshot& Cur() { return *g_RaceSim.current; }

// A divisor taken from a speed: no real race reaches a speed below 1, and a stale or hand-made
// state must not divide by zero or let a runner standing still "arrive" first.
int32_t SpeedDivisor(int32_t speed) { return speed < 1 ? 1 : speed; }

int32_t LeaderSpeed() { return static_cast<int32_t>(Cur().leaderSpeed); }

uint32_t PaceStandard() { return g_RaceSetup.paceStandard < 1 ? 1u : g_RaceSetup.paceStandard; }

// Takes metres but returns decimetres, the unit of RaceSnapshot::position: a 1600 m race is timed
// at 8000, which is 800 m.
uint32_t PaceCheckpoint(uint32_t distance) {
    if (distance < 1200) return 4000;
    if (distance < 1600) return 6000;
    if (distance < 2000) return 8000;
    return 10000;
}

// Takes the time as a percentage of the standard, so a low index means a fast pace. 96, 97 and 98
// give 1, 2 and 3, the band 99 to 101 gives the middle value 4, and 102 to 104 give 5 to 7.
uint32_t PaceIndexFrom(uint32_t e) {
    if (e < 96) return 0;
    if (e <= 98) return e - 95;
    if (e <= 101) return 4;
    if (e <= 104) return e - 97;
    return 8;
}

uint32_t GroupSize(uint32_t group) {
    uint32_t size = 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) size += g_RaceSim.groups[i] == group ? 1 : 0;
    return size;
}

}  // namespace

namespace RaceSimulator {

void Run(RaceConditions& conditions, RunnerSource& source) {
    // A smaller field leaves before Init, so g_RaceSim and the snapshots still hold the race
    // before.
    if (GetFieldRunnerCount() < kMinPreparedField) return;
    Init(conditions, source);
    if (g_RaceSim.fullSimulation) {
        RunStart();
        RunEarlyPhase();
        RunMiddlePhase();
        RunFinalPhase();
        Finish();
    } else {
        RunQuick();
    }
    ComputeMargins();
}

// ---- Set-up ------------------------------------------------------------------------------------

void Init(RaceConditions& conditions, RunnerSource& source) {
    RaceSimState& s = g_RaceSim;
    s.conditions = &conditions;
    s.source = &source;
    SetRandomSeed(g_RaceSeed);
    // Must be settled before SetRunnerTargets below, which writes different reserves for the full
    // and the quick simulation.
    s.fullSimulation = ((g_RaceFlags & kRaceFlagShown) != 0 || source.HasPlayerRunner()) ? 1 : 0;
    // Only the slots reached since the last clear can hold anything but zeros. A full race also
    // writes every field of a slot (the start, then the carry to each next slot) before it reads it,
    // and a quick race reads none, so clearing those leaves every read as a whole clear would.
    const uint32_t reached = MaxUint(g_SnapshotSlotsReached, MaxUint(s.snapshotCount, s.snapshotIndex) + 1);
    std::memset(g_RaceSnapshots, 0, MinUint(reached, kMaxRaceSnapshots) * sizeof(RaceSnapshot));
    g_SnapshotSlotsReached = 1;
    for (uint32_t i = 0; i < kMaxRunners; ++i) {
        s.reserves[i] = 0;
        s.groups[i] = 0;
        s.finalSpeedCaps[i] = 0;
        s.finalSpeeds[i] = 0;
    }
    SetRunnerTargets();
    FormGroups();

    for (uint16_t& f : s.stepFlags) f = 0;
    s.surgeRunner = kNoRunner;
    s.checkRunner = kNoRunner;
    s.eventFlags = 0;
    s.paceIndex = kNoPaceIndex;
    s.checkpointTime = 0;
    s.totalTime = 0;
    s.aheadOfPace = 0;
    s.finalBaseSpeed = 0;
    const int32_t distance = g_RaceDistance;
    // Half-width of the speed range AdvanceWithBlocking allows around the pace standard. Short
    // races get a wider one: 1000 m gives 3000 / 600 = 5, while 2200 m and more stay at 3.
    s.speedBand = static_cast<uint32_t>(MaxInt((4000 - distance) / 600, 3));

    ResetSnapshots();
    s.snapshotCount = 0;
    s.goal = 10u * g_RaceDistance;
    s.straightStart = 10u * SubtractToZero(g_RaceDistance, g_RaceSetup.straightLength);
    // Positions are in decimetres, so the flag brings the final stretch forward by 80 m.
    s.finalStretchStart = (g_RaceFlags & kRaceFlagLateStretch) != 0 ? SubtractToZero(s.straightStart, 800) : s.straightStart;
    s.paceCheckpoint = PaceCheckpoint(g_RaceDistance);
}

// Turns stamina into a distance each runner can last, in three passes: raw targets, then scaling
// and capping, then the value stored. The passes can't be merged, because scaling needs the
// largest raw target and spreading needs the smallest capped one.
void SetRunnerTargets() {
    static constexpr int32_t kStaminaScale[4] = {10, 11, 13, 15};
    const uint32_t n = GetFieldRunnerCount();
    const int32_t distance = g_RaceDistance;
    const int32_t base = (distance - 1000) / 400 + 20;
    int32_t targets[kMaxRunners] = {};
    bool anyBeyondGoal = false;
    int32_t largest = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const RaceRunner& r = g_RaceRunners[i];
        // Integer steps compound and round down: a value of 100 cut twice by 95 percent becomes
        // 95, then 90. Changing the order of the cuts can shift results by a point.
        int32_t e = static_cast<int32_t>(r.GetStamina()) * kStaminaScale[MinUint(r.GetAptitude3(), 3)] / 10;
        if (g_RaceWeather < 2) {
            if (r.GetGoingTrait() == 1) e = e * 95 / 100;
            if (r.GetGoingTrait() == 2) e = e * 90 / 100;
        }
        if (g_RaceDayForms[i] == 0) e = e * 95 / 100;
        targets[i] = base * e + 1000;
        anyBeyondGoal = anyBeyondGoal || targets[i] > distance;
        largest = MaxInt(largest, targets[i]);
    }

    // The cap lies 6 percent beyond the race distance: 1696 for 1600 m.
    const int32_t c = 53 * distance / 50;
    int32_t smallest = c;
    bool anyShort = false;
    for (uint32_t i = 0; i < n; ++i) {
        int32_t& t = targets[i];
        // When no raw target exceeds the distance, the whole field is scaled up so that the best
        // runner lands on the cap and the proportions between runners are kept. The check on
        // largest avoids a division by zero.
        if (!anyBeyondGoal && largest > 0) {
            t = static_cast<int32_t>(MulDiv(static_cast<uint32_t>(t), static_cast<uint32_t>(c), static_cast<uint32_t>(largest)));
        }
        t = MinInt(t, c);
        smallest = MinInt(smallest, t);
        anyShort = anyShort || t < distance - static_cast<int32_t>(kTargetSprintMargin);
    }

    for (uint32_t i = 0; i < n; ++i) {
        int32_t t = targets[i];
        if (!g_RaceSim.fullSimulation) {
            // The quick simulation ranks by the scaled target as it stands.
            g_RaceSim.reserves[i] = static_cast<uint32_t>(MaxInt(t, 0));
            continue;
        }
        // If someone would run dry well before the goal, the field is squeezed towards the cap. At
        // 2000 m the cap is 2120; with a smallest target of 1300, a runner at 1710 gets 2120 - 600
        // * 410 / 820 = 1820, and the smallest gets 1520, lifted to 2120 - 480 = 1640. Testing c
        // against smallest keeps the divisor above zero.
        if (anyShort && c > smallest) {
            t = MaxInt(c - static_cast<int32_t>(kTargetSprintMargin) * (c - t) / (c - smallest), c - kTargetSpread);
        }
        g_RaceSim.reserves[i] = static_cast<uint32_t>(MaxInt(t - static_cast<int32_t>(kFullSimulationTrim), 0));
    }
}

void SortGroupMembers(uint8_t* members, uint32_t count) {
    for (uint32_t a = 0; a < count; ++a) {
        for (uint32_t b = a + 1; b < count; ++b) {
            const uint32_t x = ClampRunnerIndex(members[a]);
            const uint32_t y = ClampRunnerIndex(members[b]);
            const RaceRunner& rx = g_RaceRunners[x];
            const RaceRunner& ry = g_RaceRunners[y];
            // Any one of the three tests swaps the pair, so a later member can win on day speed
            // alone. The result therefore depends on the incoming order, which FormGroups builds
            // by ascending runner index; changing that order changes the groups.
            if (rx.GetTrait1() == 2 || rx.GetAptitude4() < ry.GetAptitude4() || g_RaceDaySpeeds[x] < g_RaceDaySpeeds[y]) {
                Swap8(&members[a], &members[b]);
            }
        }
    }
}

// Styles start on the even groups 0, 2, 4 and 6, and the odd ones fill only by overflow. Ten
// runners of style 0 end as 3, 3, 3 and 1 in groups 0 to 3. Groups are handled front to back, and
// a member handed forward can't crowd a group already done, since it goes only where fewer than
// three stand.
void FormGroups() {
    const uint32_t n = GetFieldRunnerCount();
    for (uint32_t i = 0; i < n; ++i) g_RaceSim.groups[i] = static_cast<uint8_t>(2 * MinUint(g_UsualStyles[i], 3));
    for (uint32_t g = 0; g < kGroupCount; ++g) {
        while (GroupSize(g) >= kCrowdedGroup) {
            uint8_t members[kMaxRunners];
            uint32_t m = 0;
            for (uint32_t i = 0; i < n; ++i) {
                if (g_RaceSim.groups[i] == g) members[m++] = static_cast<uint8_t>(i);
            }
            SortGroupMembers(members, m);
            if (g > 0 && GroupSize(g - 1) < kThinGroup) {
                g_RaceSim.groups[members[0]] = static_cast<uint8_t>(g - 1);
            } else if (g == kGroupCount - 1) {
                // The last group has nobody behind it to take a member, so it may stay crowded
                // once the group before it holds three.
                break;
            } else {
                g_RaceSim.groups[members[m - 1]] = static_cast<uint8_t>(g + 1);
            }
        }
    }
}

// Place counts from 0. With 16 runners, places 0 to 2 give group 0, 3 to 6 give 2, 7 to 12 give 4
// and 13 to 15 give 6. The front test comes first, so it wins where ranges meet in small fields.
uint32_t GroupFromPlace(uint32_t place) {
    const int32_t n = static_cast<int32_t>(GetFieldRunnerCount());
    const int32_t p = static_cast<int32_t>(place) + 1;
    if (p < n / 8 + 2) return 0;
    if (n - n / 8 - 1 < p) return 6;
    if (n / 2 - 1 < p) return 4;
    return 2;
}

// ---- Snapshots ---------------------------------------------------------------------------------

void ResetSnapshots() {
    g_RaceSim.snapshotIndex = 0;
    g_RaceSim.previous = nullptr;
    g_RaceSim.current = &g_RaceSnapshots[0];
}

void NextSnapshotSlot() {
    const uint32_t slot = MinUint(g_RaceSim.snapshotIndex, kMaxRaceSnapshots - 1);
    g_SnapshotSlotsReached = MaxUint(g_SnapshotSlotsReached, slot + 1);
    g_RaceSim.previous = g_RaceSim.current;
    g_RaceSim.current = &g_RaceSnapshots[slot];
}

void PushSnapshot() {
    RaceSimState& s = g_RaceSim;
    s.snapshotIndex = MinUint(s.snapshotIndex + 1, kMaxRaceSnapshots);
    s.snapshotCount = s.snapshotIndex;
    // The last slot stays the working one; no race comes near it.
    if (s.snapshotIndex >= kMaxRaceSnapshots) return;
    NextSnapshotSlot();
    // The step's time is booked here and not in Advance, so totalTime excludes the current step
    // until the snapshot is pushed.
    s.totalTime += s.previous->timeStep;
    // Only an exact match counts, so a snapshot has to stand precisely on the checkpoint or
    // paceIndex stays at kNoPaceIndex. For checkpoint 6000 and pace standard 160 the standard time
    // is 3750 hundredths; a total of 3700 gives 98 percent, hence index 3.
    if (s.previous->position == s.paceCheckpoint) {
        s.checkpointTime = s.totalTime;
        const uint32_t standard = MaxUint(s.paceCheckpoint * 100 / PaceStandard(), 1);
        s.paceIndex = PaceIndexFrom(s.totalTime * 100 / standard);
    }
    CarrySnapshot();
}

void CarrySnapshot() {
    RaceSimState& s = g_RaceSim;
    if (s.previous == nullptr || s.previous == s.current) return;
    RaceSnapshot& to = *s.current;
    const RaceSnapshot& from = *s.previous;
    to.position = from.position;
    to.leaderSpeed = from.leaderSpeed;
    // The new snapshot has covered no ground yet; a copied time would be added twice at the next
    // push.
    to.timeStep = 0;
    std::memcpy(to.relativeSpeed, from.relativeSpeed, sizeof(to.relativeSpeed));
    std::memcpy(to.gap, from.gap, sizeof(to.gap));
    std::memcpy(to.reserve, from.reserve, sizeof(to.reserve));
    std::memcpy(to.state, from.state, sizeof(to.state));
    std::memcpy(to.lane, from.lane, sizeof(to.lane));
    std::memcpy(to.order, from.order, sizeof(to.order));
    std::memcpy(to.place, from.place, sizeof(to.place));
    // Lane code, held-up and side-by-side marks belong to one snapshot. The start, surge and check
    // flags and the hold-up count survive the carry.
    for (uint16_t& f : s.stepFlags) f = static_cast<uint16_t>(f & ~kStepPerSnapshotMask);
}

// ---- Movement primitives -----------------------------------------------------------------------

int32_t AbsoluteSpeed(uint32_t runner) {
    return LeaderSpeed() + Cur().relativeSpeed[ClampRunnerIndex(runner)];
}

void ChangeSpeed(uint32_t runner, int32_t amount) {
    if (amount == 0) return;
    RaceSnapshot& s = Cur();
    const uint32_t n = GetFieldRunnerCount();
    runner = ClampRunnerIndex(runner);
    const bool leads = s.order[0] == runner;
    if (!leads) {
        s.relativeSpeed[runner] += amount;
        return;
    }
    // The first runner in the order is the reference, so its change goes into leaderSpeed and the
    // others are shifted the opposite way to keep their absolute speeds. With the leader at 170
    // and another at -3, adding 2 gives 172 and -5: still 167.
    if (amount > 0) {
        s.leaderSpeed += static_cast<uint32_t>(amount);
    } else {
        const uint32_t down = static_cast<uint32_t>(-amount);
        s.leaderSpeed = SubtractToZero(s.leaderSpeed, down);
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (i != runner) s.relativeSpeed[i] -= amount;
    }
}

void Rebase(uint32_t runner) {
    RaceSnapshot& s = Cur();
    const uint32_t j = runner == kNoRunner ? s.order[0] : ClampRunnerIndex(runner);
    // Copied before the loop because the loop sets this runner's own entry to 0. Rebase leaves
    // leaderSpeed alone, so a caller changing the reference must store its absolute speed first,
    // as Advance does.
    const int32_t v = s.relativeSpeed[ClampRunnerIndex(j)];
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) s.relativeSpeed[i] -= v;
}

void SortByGap() {
    RaceSnapshot& s = Cur();
    const uint32_t n = GetFieldRunnerCount();
    if (n == 0) return;
    int32_t least = s.gap[0];
    for (uint32_t i = 1; i < n; ++i) least = MinInt(least, s.gap[i]);
    for (uint32_t i = 0; i < n; ++i) s.gap[i] -= least;
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = i + 1; j < n; ++j) {
            const uint32_t a = ClampRunnerIndex(s.order[i]);
            const uint32_t b = ClampRunnerIndex(s.order[j]);
            // On equal gaps the runner with relative speed 0 goes first. That keeps the reference
            // runner at order[0], where ChangeSpeed and Rebase look for it.
            if (s.gap[b] < s.gap[a] || (s.gap[b] == s.gap[a] && s.relativeSpeed[b] == 0)) Swap8(&s.order[i], &s.order[j]);
        }
    }
    for (uint32_t p = 0; p < n; ++p) s.place[ClampRunnerIndex(s.order[p])] = static_cast<uint8_t>(p);
}

// Moves the field until the first runner has covered the distance. Say 500 dm, a leader at 160 and
// a runner 10 behind at 165: they need 3125 and 3090 ms, so the second becomes the reference. The
// step takes 510 * 100 / 165 = 309 hundredths, and the old leader ends 500 - 510 * 160 / 165 = 6
// behind.
void Advance(int32_t distance) {
    RaceSnapshot& s = Cur();
    RaceSimState& sim = g_RaceSim;
    const uint32_t n = GetFieldRunnerCount();
    if (n == 0) return;

    // The runner that reaches the next position first becomes the reference; the better place
    // wins a tie.
    uint32_t first = ClampRunnerIndex(s.order[0]);
    uint32_t best = 0xFFFFFFFFu;
    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t i = ClampRunnerIndex(s.order[p]);
        const uint32_t way = static_cast<uint32_t>(distance + s.gap[i]);
        const uint32_t t = way * 1000u / static_cast<uint32_t>(SpeedDivisor(AbsoluteSpeed(i)));
        if (t < best) {
            best = t;
            first = i;
        }
    }
    if (first != s.order[0]) {
        // AbsoluteSpeed must be read before Rebase, which zeroes the relative speed it adds.
        s.leaderSpeed = static_cast<uint32_t>(AbsoluteSpeed(first));
        Rebase(first);
    }

    const int32_t leader = SpeedDivisor(LeaderSpeed());
    const int32_t f = distance + s.gap[first];
    s.timeStep = static_cast<uint32_t>(f) * 100u / static_cast<uint32_t>(leader);
    sim.aheadOfPace = s.timeStep + sim.totalTime < s.position * 100 / PaceStandard() ? 1 : 0;
    for (uint32_t i = 0; i < n; ++i) {
        s.gap[i] = s.gap[i] + distance - f * (LeaderSpeed() + s.relativeSpeed[i]) / leader;
    }
    if (s.gap[first] != 0) Rebase(first);
    SortByGap();
}

void AdvanceWithBlocking(int32_t distance, bool clamp, bool count) {
    RaceSnapshot& s = Cur();
    const uint32_t n = GetFieldRunnerCount();
    if (clamp) {
        const int32_t pace = static_cast<int32_t>(g_RaceSetup.paceStandard);
        const int32_t band = static_cast<int32_t>(g_RaceSim.speedBand);
        // Relative speeds stay untouched, so the clamp shifts the whole field together. A pace of
        // 160 with a band of 3 allows 157 to 162.
        const int32_t held = MinInt(MaxInt(LeaderSpeed(), pace - band), pace + band - 1);
        s.leaderSpeed = static_cast<uint32_t>(MaxInt(held, 0));
    }
    const int32_t leader = SpeedDivisor(LeaderSpeed());
    auto predicted = [&](uint32_t i) {
        return s.gap[i] + distance - distance * (LeaderSpeed() + s.relativeSpeed[i]) / leader;
    };
    // Going from front to back means a runner's speed is already held by those ahead of it when it
    // is used to hold those behind.
    for (uint32_t pi = 0; pi < n; ++pi) {
        const uint32_t ahead = ClampRunnerIndex(s.order[pi]);
        for (uint32_t pj = pi + 1; pj < n; ++pj) {
            const uint32_t behind = ClampRunnerIndex(s.order[pj]);
            if (s.lane[behind] != s.lane[ahead]) continue;
            if (predicted(behind) >= predicted(ahead) + kAlongsideGap) continue;
            // The follower would run into the one ahead: it is held to a speed that keeps it behind.
            while (predicted(behind) < predicted(ahead) + kAlongsideGap) {
                if (s.relativeSpeed[behind] <= s.relativeSpeed[ahead]) {
                    s.relativeSpeed[behind] = s.relativeSpeed[ahead];
                    break;
                }
                --s.relativeSpeed[behind];
            }
            uint16_t& flags = g_RaceSim.stepFlags[behind];
            flags |= kStepHeldUp;
            // The count sits in the top four bits and stops at 15; another 0x1000 would overflow
            // the 16-bit field.
            if (count && (flags & kStepHoldUpCountMask) != kStepHoldUpCountMask) flags = static_cast<uint16_t>(flags + 0x1000);
        }
    }
    Advance(distance);
}

namespace {

bool Alongside(const RaceSnapshot& s, uint32_t a, uint32_t b) {
    return AbsInt(s.gap[a] - s.gap[b]) < kAlongsideGap;
}

// Whether any runner other than `runner` is in `lane` alongside it.
bool AlongsideInLane(uint32_t runner, int32_t lane) {
    const RaceSnapshot& s = Cur();
    for (uint32_t k = 0; k < GetFieldRunnerCount(); ++k) {
        if (k != runner && s.lane[k] == lane && Alongside(s, k, runner)) return true;
    }
    return false;
}

bool LaneExists(int32_t lane) { return lane >= 0 && lane < static_cast<int32_t>(kLaneCount); }

}  // namespace

int TryChangeLane(uint32_t runner, bool outward) {
    RaceSnapshot& s = Cur();
    runner = ClampRunnerIndex(runner);
    const int32_t target = s.lane[runner] + (outward ? 1 : -1);
    // The target is kept signed so that moving inside from lane 0 gives -1 and is refused before
    // the cast to uint8_t.
    if (!LaneExists(target) || AlongsideInLane(runner, target)) return 0;
    s.lane[runner] = static_cast<uint8_t>(target);
    return 1;
}

int ShiftLaneIfClear(uint32_t runner, bool outward) {
    RaceSnapshot& s = Cur();
    runner = ClampRunnerIndex(runner);
    const int32_t lane = s.lane[runner];
    const int32_t step = outward ? 1 : -1;
    // Stricter than TryChangeLane: two lanes on that side must exist and be clear, though the
    // runner moves only one. From lane 1 it can't shift inside.
    if (!LaneExists(lane + 2 * step)) return 0;
    if (AlongsideInLane(runner, lane + step) || AlongsideInLane(runner, lane + 2 * step)) return 0;
    s.lane[runner] = static_cast<uint8_t>(lane + step);
    return 1;
}

uint32_t NearestAheadInLane(uint32_t runner, int32_t lane) {
    if (!LaneExists(lane)) return kNoRunner;
    const RaceSnapshot& s = Cur();
    runner = ClampRunnerIndex(runner);
    uint32_t nearest = kNoRunner;
    int32_t distance = 0;
    for (uint32_t k = 0; k < GetFieldRunnerCount(); ++k) {
        // The strict comparison leaves out the runner itself and anyone level with it. Between
        // equally near runners the lower index wins.
        if (s.lane[k] != lane || s.gap[k] >= s.gap[runner]) continue;
        const int32_t d = s.gap[runner] - s.gap[k];
        if (nearest == kNoRunner || d < distance) {
            nearest = k;
            distance = d;
        }
    }
    return nearest;
}

uint32_t SidesAlongside(uint32_t runner) {
    runner = ClampRunnerIndex(runner);
    const int32_t lane = Cur().lane[runner];
    uint32_t sides = 0;
    for (int32_t side : {lane - 1, lane + 1}) {
        if (LaneExists(side) && AlongsideInLane(runner, side)) ++sides;
    }
    return sides;
}

void SetLaneCode(uint32_t runner, uint32_t code) {
    uint16_t& flags = g_RaceSim.stepFlags[ClampRunnerIndex(runner)];
    // Replaces the code already set in this step and leaves the other flags alone: code 12 is
    // stored as 0x00C0.
    flags = static_cast<uint16_t>((flags & ~kStepLaneMask) | ((code & 0xF) << 4));
}

}  // namespace RaceSimulator
