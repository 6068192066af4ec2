// The commentary of the last bend, the straight and the finish: the calls at 400, 200 and 120 m, the
// step-by-step talk of the leader and its challengers, and the lines of the finish and the winner.
#include <algorithm>

#include "database/entities/jockey.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "race/race_commentary.h"
#include "race/race_simulator.h"
#include "race/race_view.h"

namespace {

// Picks the caller's lines from the last bend to the finish, one short step per call, from the
// running order, gaps, speeds and finish results. Each step returns at once while the caption
// board is busy, and its done bit is set once the board accepts the line or the step has nothing
// to say, so a refused line is tried again. The done bits chain the stages: 36 opens the 400 m
// talk, 38 ends it, 39 turns the 200 m talk into the straight's. The stages share cursor,
// lastLeader and the board's runner and margin fields, which must be filled before Say.
constexpr int32_t kOneLength = 28;   // position units to one length

// Lengths of a gap, to the nearest whole length.
int32_t GapLengths(int32_t gap) { return gap / kOneLength + (gap % kOneLength > 13 ? 1 : 0); }

}  // namespace

// ---- The last bend ---------------------------------------------------------------------------------------

void RaceCommentary::LastBend() {
    if (board.IsBusy()) return;
    const bool bendStretch = (g_RaceFlags & kRaceFlagLateStretch) != 0;
    if (!IsDone(87)) {
        EndRunningTalk();
        if (Say(bendStretch ? 160 : 161)) SetDone(87);
        return;
    }
    const uint32_t n = Count();
    if (!IsDone(35)) {
        const uint8_t f = FeaturedRunner();
        // With no featured runner to talk about, the step is closed without a line; otherwise it
        // would hold back bits 34 and 33 for the rest of the bend.
        if (InCustomMode() || !IsRunner(f)) {
            SetDone(35);
            return;
        }
        board.mainRunner = f;
        uint32_t message = 170;
        if (AtPlace(0) == f) {
            message = 167;
        } else if (Gap(f) >= 141) {
            // Just over five lengths behind (5 x 28 = 140) the runner's speed is no longer looked
            // at.
            message = 168;
        } else {
            uint8_t fastest = kNoRunner;
            for (uint32_t k = 0; k < n; ++k) {
                const uint8_t r = AtPlace(k);
                // Walks from the front with >=, so of two equally fast runners the one further
                // back is taken. The IsRunner test on fastest also keeps kNoRunner from being used
                // as an index.
                if (IsRunner(r) && (!IsRunner(fastest) || Snapshot().relativeSpeed[r] >= Snapshot().relativeSpeed[fastest]))
                    fastest = r;
            }
            if (fastest == f) message = 169;
        }
        if (Say(message)) SetDone(35);
        return;
    }
    if (!IsDone(34)) {
        uint8_t fastest = kNoRunner;
        uint32_t at = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const uint8_t r = AtPlace(k);
            // Stops at the first runner more than three lengths (84) back, so the fastest is
            // sought in the leading group alone. Its place then chooses the line: 164 for the
            // leader, 165 for the second, 166 for one further back or for an empty group.
            if (!IsRunner(r) || Gap(r) > 84) break;
            if (!IsRunner(fastest) || Snapshot().relativeSpeed[r] >= Snapshot().relativeSpeed[fastest]) {
                fastest = r;
                at = k;
            }
        }
        board.mainRunner = fastest;
        const uint32_t message = !IsRunner(fastest) ? 166 : (at == 0 ? 164 : (at == 1 ? 165 : 166));
        if (Say(message)) SetDone(34);
        return;
    }
    if (!IsDone(33)) {
        board.secondRunner = AtPlace(0);
        if (Say(bendStretch ? 162 : 163)) SetDone(33);
    }
}

// ---- 400 m ---------------------------------------------------------------------------------------------------

RaceCommentary::PhaseField RaceCommentary::ReadPhaseField() {
    PhaseField field;
    field.leader = AtPlace(0);
    field.second = AtPlace(1);
    field.featured = FeaturedRunner();
    field.gap = Gap(field.second);
    field.fresh = Fresh(field.second);
    // Runs from -1 to 2 and is added to a base message. A gap of 20 with a tired second runner
    // gives 2 - 1 = 1; a gap of 50 with a fresh one gives 0.
    field.shift = (field.gap < kOneLength ? 2 : 0) - (field.fresh ? 0 : 1);
    board.mainRunner = field.leader;
    // A gap of 70 is two lengths and 14 over, so margin1 is 3 and margin2 is 4.
    board.margin1 = GapLengths(field.gap);
    board.margin2 = board.margin1 + 1;
    board.value0 = kNoRunner;
    return field;
}

// Commits a step of the phase talk. When the board refuses the line, cursor and lastLeader stay as
// they were, so the next call works the same step out again from the field as it then stands.
void RaceCommentary::EndPhaseStep(uint32_t message, uint8_t next, uint8_t leader, bool mention) {
    // A step without a line moves on at once; one the board refuses is tried again.
    if (message != 0 && !Say(message)) return;
    cursor = next;
    lastLeader = leader;
    if (mention) Mention(leader);
}

void RaceCommentary::Call400() {
    if (IsDone(36) || board.IsBusy()) return;
    // Distances are in tenths of a metre here, so 4000 is 400 m before the goal. On a late stretch
    // with a straight under 400 the call comes later: a straight of 300 gives 3200, which in a
    // 1600 m race is position 12800.
    int32_t call = 4000;
    uint32_t message = 171;
    if ((g_RaceFlags & kRaceFlagLateStretch) && g_RaceSetup.straightLength < 400) {
        call = g_RaceSetup.straightLength >= 280 ? 3200 : 2800;
        message = g_RaceSetup.straightLength >= 280 ? 173 : 172;
    }
    const int32_t goal = static_cast<int32_t>(g_RaceDistance) * 10;
    if (goal - view->playbackPosition > call) return;
    if (!Say(message)) return;
    // Bend lines still unsaid are dropped together with this call, so they can't turn up late; bit
    // 36 opens Featured400.
    for (uint32_t bit : {33u, 34u, 35u, 36u, 87u}) SetDone(bit);
}

void RaceCommentary::Featured400() {
    if (!IsDone(36) || IsDone(37) || board.IsBusy()) return;
    const uint8_t f = FeaturedRunner();
    const uint32_t n = Count();
    // The featured runner gets a line when it leads, or when it is in the front half and within
    // 99. With 15 runners n / 2 is 7, so places 1 to 6 count. Otherwise the step passes in
    // silence.
    if (!InCustomMode() && IsRunner(f)) {
        const uint32_t pl = PlaceOf(f);
        board.mainRunner = f;
        uint32_t message = 0;
        if (pl == 0)
            message = 174;
        else if (pl < n / 2 && Gap(f) <= 99)
            message = 175;
        if (message != 0 && !Say(message)) return;
    }
    SetDone(37);
    // Step 8 is the general line that leads into step 2, so steps 0 and 1 are left for a change of
    // leader. Clearing the mentioned marks makes them count from here on.
    cursor = 8;
    lastLeader = AtPlace(0);
    ClearMentioned();
    Mention(lastLeader);
}

// A cycle of steps that runs until Phases200 sets bit 38. A new leader breaks in with 176 and
// restarts at step 0; with the same leader the talk goes on to step 8 and from there back to step
// 2.
void RaceCommentary::Phases400() {
    if (!IsDone(37) || IsDone(38) || board.IsBusy()) return;
    const PhaseField field = ReadPhaseField();
    const uint8_t leader = field.leader, second = field.second, f = field.featured;
    const int32_t e = field.gap, k = field.shift;
    const bool fresh = field.fresh;
    uint32_t message = 0;
    uint8_t next = 0;
    if (leader != lastLeader) {
        message = 176;
        next = 0;
    } else {
        switch (cursor) {
        case 0:
            // Within three lengths the shift picks one of 179 to 182: a gap of 20 with a tired
            // second runner gives 181. From 84 on, freshness alone decides between 178 and 177.
            message = e < 84 ? 180 + k : (fresh ? 178 : 177);
            next = 1;
            break;
        case 1:
            message = 183;
            next = 2;
            break;
        case 2:
            message = e >= 140 ? 185 : (e < 84 ? 189 + k : (fresh ? 187 : 186));
            next = 3;
            break;
        case 3:
            board.mainRunner = second;
            message = 192;
            next = 4;
            break;
        case 4:
            board.mainRunner = second;
            // A gap of three lengths or more leaves message at 0, and EndPhaseStep then moves on
            // without a line. Leaders are marked as mentioned at every finished step, so 194 can
            // fall to a runner that led earlier in this talk.
            if (e > 27)
                message = e < 84 ? 197 : 0;
            else
                message = IsMentioned(second) ? 194 : 193;
            next = 5;
            break;
        case 5:
            if (e >= 84 && RandomBelow(2) == 0) {
                board.mainRunner = second;
                message = 199;
            }
            next = 6;
            break;
        case 6:
            next = 7;
            if (InCustomMode() || !IsRunner(f)) break;
            board.mainRunner = f;
            if (leader == f) {
                message = e >= 84 ? 200 : 201;
            } else {
                const uint32_t pl = PlaceOf(f);
                board.value0 = static_cast<int32_t>(pl);
                const int32_t gap = Gap(f);
                // Places count from 0, so this takes the third runner and those behind it. A
                // featured runner in second place gets no line here, as steps 3 and 4 already deal
                // with the second.
                if (pl > 1 && gap < 84)
                    message = fresh ? 203 : 202;
                else if (pl > 1 && gap < 140)
                    message = fresh ? 205 : 204;
            }
            break;
        case 7:
            next = 8;
            for (uint32_t q = 0; q < Count(); ++q) {
                const uint8_t r = AtPlace(q);
                // Names the frontmost runner whose reserve is used up; the break leaves the search
                // loop, not the switch.
                if (IsRunner(r) && Snapshot().reserve[r] == 0) {
                    board.mainRunner = r;
                    message = 206;
                    break;
                }
            }
            break;
        default:   // 8: the talk goes round again
            message = 184;
            next = 2;
            break;
        }
    }
    EndPhaseStep(message, next, leader, true);
}

// ---- 200 m and 120 m -------------------------------------------------------------------------------------------

void RaceCommentary::Phases200() {
    if (IsDone(39) || board.IsBusy()) return;
    // Ends the 400 m talk, even when the board then refuses this call's own line.
    SetDone(38);
    // This talk numbers its steps 9 to 14. A cursor left by the 400 m talk (0 to 8) lies outside
    // them and becomes 14, the general line, which leads on to step 11.
    if (cursor < 9 || cursor > 14) cursor = 14;
    const PhaseField field = ReadPhaseField();
    const uint8_t leader = field.leader, second = field.second, f = field.featured;
    const int32_t e = field.gap, k = field.shift;
    const bool fresh = field.fresh;
    uint32_t message = 0;
    uint8_t next = 9;
    if (leader != lastLeader) {
        message = 207;
    } else {
        switch (cursor) {
        case 9:
            message = e < 84 ? 211 + k : (fresh ? 209 : 208);
            next = 10;
            break;
        case 10:
            message = 214;
            next = 11;
            break;
        case 11:
            // Four bands: from five lengths 216, from three lengths 217 or 218 by freshness, and
            // below that 219 to 222 by the shift. A gap of 50 with a tired second runner gives 220
            // - 1 = 219.
            message = e >= 140 ? 216 : (e >= 84 ? (fresh ? 218 : 217) : 220 + k);
            next = 12;
            break;
        case 12:
            board.mainRunner = second;
            message = e <= 27 ? 223 : (e < 84 ? 225 : 0);
            next = 13;
            break;
        case 13:
            next = 14;
            if (InCustomMode() || !IsRunner(f)) break;
            board.mainRunner = f;
            if (leader == f) {
                message = e >= 84 ? 227 : 228;
            } else {
                const uint32_t pl = PlaceOf(f);
                board.value0 = static_cast<int32_t>(pl);
                const int32_t x = Gap(f);
                if (pl > 1 && x < 56)
                    message = 229 + (fresh ? 1 : 0);
                else if (pl > 1 && x < 112)
                    message = 231 + (fresh ? 1 : 0);
            }
            break;
        default:   // 14
            message = 215;
            next = 11;
            break;
        }
    }
    EndPhaseStep(message, next, leader, true);
}

// Tests no distance itself, so the caller must choose the moment. Once the line is accepted, bit
// 39 closes Phases200 and opens StraightPhases.
void RaceCommentary::Line120() {
    if (IsDone(39) || board.IsBusy()) return;
    board.mainRunner = AtPlace(0);
    if (Say(233)) SetDone(39);
}

void RaceCommentary::StraightPhases() {
    if (!IsDone(39) || board.IsBusy()) return;
    // The same handover as at 200 m: a cursor from the earlier talk falls outside 15 to 20 and
    // starts at 20, which leads on to step 17.
    if (cursor < 15 || cursor > 20) cursor = 20;
    const uint8_t leader = AtPlace(0), second = AtPlace(1), f = FeaturedRunner();
    const int32_t g = Gap(second);
    const uint32_t fresh = Fresh(second) ? 1 : 0;
    board.mainRunner = leader;
    uint32_t message = 0;
    uint8_t next = 15;
    if (leader != lastLeader) {
        message = 234;
    } else {
        switch (cursor) {
        case 15:
            // The bands are narrower than before: two lengths and one length. A gap of 30 with a
            // fresh second runner gives 237 + 1 = 238.
            message = (g >= 56 ? 235 : (g >= kOneLength ? 237 : 239)) + fresh;
            next = 16;
            break;
        case 16:
            message = 241;
            next = 17;
            break;
        case 17:
            message = g >= 112 ? 243 : (g >= 56 ? 244 + fresh : (g >= kOneLength ? 246 + fresh : 249));
            next = 18;
            break;
        case 18:
            board.mainRunner = second;
            message = g < kOneLength ? 250 : 252;
            next = 19;
            break;
        case 19:
            next = 20;
            if (InCustomMode() || !IsRunner(f)) break;
            board.mainRunner = f;
            // A featured leader more than two lengths clear gets no line; nor does a tired
            // featured runner less than three lengths behind.
            if (leader == f)
                message = g <= 56 ? 254 + (Fresh(f) ? 1 : 0) : 0;
            else if (Gap(f) >= 84)
                message = 256;
            else if (Fresh(f))
                message = 257;
            break;
        default:   // 20
            message = 242;
            next = 17;
            break;
        }
    }
    // Leaders are not marked here, since no step of this talk reads the mentioned marks.
    EndPhaseStep(message, next, leader, false);
}

// ---- The finish -------------------------------------------------------------------------------------------------

void RaceCommentary::FinishLine() {
    if (IsDone(40) || board.IsBusy()) return;
    const uint32_t n = Count();
    const uint32_t snapshots = std::min<uint32_t>(g_RaceSim.snapshotCount, kMaxRaceSnapshots);
    const RaceSnapshot& last = g_RaceSnapshots[snapshots > 0 ? snapshots - 1 : 0];
    // Looks three snapshots back from the last: with 10 snapshots, last is index 9 and before is
    // index 6. With four or fewer it falls back to the first.
    const RaceSnapshot& before = g_RaceSnapshots[snapshots > 4 ? snapshots - 4 : 0];
    auto gapAt = [&](const RaceSnapshot& s, uint32_t place) {
        const uint8_t r = place < n ? s.order[place] : kNoRunner;
        // A missing place counts as infinitely far behind, so a small field can't pass the
        // close-finish tests below.
        return IsRunner(r) ? s.gap[r] : INT32_MAX;
    };
    const uint8_t winner = g_FinishOrder[0];
    board.secondRunner = winner;
    board.thirdRunner = g_FinishOrder[1];
    uint32_t message = 0;
    // The widest bunch must be tested first: when the fourth runner is within 5 of the front, the
    // third and second are too, and would otherwise take the line.
    if (gapAt(last, 3) < 5) {
        message = 258;
    } else if (gapAt(last, 2) < 5) {
        message = 259;
    } else if (gapAt(last, 1) < 5) {
        message = 260;
        // Either of the two may be named first, so the order in the caption doesn't give away the
        // winner. The runners are set afresh on each call, so a refused line draws again.
        if (RandomBelow(2) != 0) std::swap(board.secondRunner, board.thirdRunner);
    } else if (IsRunner(winner) && before.gap[winner] >= 21) {
        const int32_t l = before.lane[winner];
        const uint8_t front = before.order[0];
        const int32_t m = IsRunner(front) ? before.lane[front] : 0;
        if (l == 0)
            message = 261;
        else if (l >= m + 7)
            message = 262;
        else if (l >= m + 4)
            message = 263;
        else if (m >= 4 && l <= m - 4)
            message = 264;
        else
            message = 265;
    } else {
        const int32_t d = std::max(gapAt(last, 1), 1);
        // One message per started length, capped at the sixth: a gap of 28 gives 266, 29 gives
        // 267, and 141 or more gives 271. The cap also takes in the INT32_MAX of a race without a
        // second runner.
        message = 266 + static_cast<uint32_t>(std::min((d - 1) / kOneLength, 5));
    }
    if (Say(message)) SetDone(40);
}

void RaceCommentary::MarginLine() {
    if (IsDone(41) || board.IsBusy()) return;
    const uint32_t m1 = g_RaceSetup.margins[1], m2 = g_RaceSetup.margins[2], m3 = g_RaceSetup.margins[3];
    uint32_t message = 0;
    if (m1 == 0)
        message = 272;
    else if (m1 == 1)
        message = 273;
    else if (m2 <= 1)
        message = m3 == 0 ? 275 : 274;
    else if (m1 <= 10)
        message = m2 > 4 ? 277 : 276;
    // A margin code above 10 with m2 above 1 has no line, but the bit is still set because
    // WinnerLine waits for it.
    if (message == 0 || Say(message)) SetDone(41);
}

// Either ends the finish talk or leaves bit 44 open for FeaturedFinish. It stays open when there
// is no winner's line, or when WinnerMessage clears endsFinish.
void RaceCommentary::WinnerLine() {
    if (!IsDone(41) || IsDone(42) || board.IsBusy()) return;
    bool endsFinish = true;
    const int message = WinnerMessage(endsFinish);
    if (message < 0) {
        SetDone(42);
        board.wait = 16;
        return;
    }
    if (!Say(static_cast<uint32_t>(message), 0, true, 15)) return;
    SetDone(42);
    if (endsFinish) SetDone(kTalkFinishSaid);
}

// Returns the first rule that fits, from the special cases down to the plain line, so the order of
// the tests is their priority. It returns -1 for no line, and sets the board's runners and value1
// for the message chosen.
int RaceCommentary::WinnerMessage(bool& endsFinish) {
    RaceConditions& c = *view->conditions;
    RunnerSource& source = *view->source;
    const uint8_t w = g_FinishOrder[0];
    if (!IsRunner(w)) return -1;
    const uint8_t f = FeaturedRunner();
    const uint32_t h = source.GetHorseId(w);
    const uint32_t m1 = g_RaceSetup.margins[1];
    const uint32_t race = g_RaceId;
    board.mainRunner = board.secondRunner = w;
    if (m1 <= 1) return 278;
    if (InCustomMode()) return 279;
    if (IsGoingForEuropeanCrown(h, race)) return 280;
    if (IsGoingForEuropeanCrownLeg2(h, race)) return 281;
    if (IsGoingForAmericanCrown(h, race)) return 282;
    if (IsGoingForAmericanCrownLeg2(h, race)) return 283;
    if (c.IsAwayRace()) {
        if (!IsRunner(f)) return -1;
        board.mainRunner = f;
        if (w == f) return c.IsGradeOne() ? 284 : 285;
        return 286;
    }
    if (c.GetMeetingType() == 5) {
        if (IsDomesticId(h)) return 287;
        if (IsRegionalId(h)) return 288;
        return -1;
    }
    const uint16_t jockey = g_RunnerJockeys[w];
    if (c.IsGradeOne()) {
        // Overseas horses and ids beyond the racehorse table leave here, before the crown,
        // past-win and major-win lookups.
        if (IsOverseasId(h) || h >= kRacehorseCount) {
            if (w == f) return m1 < 11 ? 290 : 289;
            return 291;
        }
        if (IsRegionalId(h)) return 292;
        if (IsGoingForTripleCrown(h, race)) return 293;
        if (IsGoingForClassicDouble(h, race)) return 294;
        if (IsGoingForFillyQuadruple(h, race)) return 295;
        if (IsGoingForFillyCrown(h, race)) return 296;
        if (IsGoingForFillyDouble(h, race)) return 297;
        if (IsGoingForDoubleA(h, race)) return 298;
        if (IsGoingForDoubleB(h, race)) return 299;
        if (IsGoingForDoubleC(h, race)) return 300;
        const uint32_t code = c.GetRaceCode();
        const uint32_t wins = CountRaceWins(h, code, true);
        if (wins == 3) return 301;
        if (wins == 2) return 302;
        if (wins > 0) return 303;
        // Reached when the unbroken count is 0, so the latest year brought no win; exactly one win
        // in the earlier years gives 304.
        if (CountRaceWins(h, code, false) == 1) return 304;
        if (h < kRacehorseLightFirst) {
            const uint32_t major = GetHorseMajorWins(h);
            if (major != 0) {
                // One is added for the race just won: a count of 1 shows 2 with message 306.
                board.value1 = static_cast<int32_t>(major + 1);
                return major == 1 ? 306 : 305;
            }
        }
        if (w == f) return m1 < 11 ? 309 : (m1 <= 13 ? 308 : 307);
        if (HasJockeySpecialSkill04(jockey)) return 310;
        if (g_PopularityRanks[w] > 4) return HasJockeySpecialSkill06(jockey) ? 313 : 314;
        if (!IsRunner(f)) return -1;
        board.mainRunner = f;
        return m1 < 11 ? 312 : 311;
    }
    uint32_t streak = 0;
    // After a long rest streak stays 0, which skips the streak lines. Otherwise a streak of 2
    // shows 3 with message 316.
    if (!source.IsAfterLongRest(c, w)) GetWinningStreak(h, &streak);
    if (streak != 0) {
        board.value1 = static_cast<int32_t>(streak + 1);
        return streak >= 3 ? 315 : (streak == 2 ? 316 : 317);
    }
    if (w == f) return c.IsGradeTwo() ? 318 : 319;
    // The plain winner's line leaves room for the featured runner's.
    endsFinish = false;
    return g_PopularityRanks[w] > 4 ? 321 : 320;
}

// Closes the finish talk with the featured runner's result when WinnerLine left it open. Without
// such a runner bit 44 must still be set, because IsFinishSaid reports it as leave for the race to
// end.
void RaceCommentary::FeaturedFinish() {
    if (!IsDone(42) || IsDone(kTalkFinishSaid) || board.IsBusy()) return;
    const uint8_t f = FeaturedRunner();
    if (!IsRunner(f)) {
        SetDone(kTalkFinishSaid);
        return;
    }
    board.mainRunner = f;
    const uint32_t place = g_FinishPlace[f];
    // The range test comes first because place is used as an index. A runner with the winner's
    // time takes its line from 322 to 325, others from 326 to 329; second place gives 322 or 326.
    const bool sameTime = place < kMaxRunners && g_RaceSetup.finishTimes[place] == g_RaceSetup.finishTimes[0];
    const uint32_t base = sameTime ? 322 : 326;
    uint32_t message = base + 2;   // places 0, 3 and 4
    if (place == 1)
        message = base;
    else if (place == 2)
        message = base + 1;
    else if (place >= 5)
        message = sameTime ? 325 : 329;
    if (!sameTime && message == base + 2) message = 328;
    if (!Say(message)) return;
    SetDone(kTalkFinishSaid);
    board.wait = 16;
}
