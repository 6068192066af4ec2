// What running a race does to the horses and jockeys: the style shown, the regular jockey, each
// finisher's condition, weight, growth, form and fatigue, the jockeys' skills and statistics, the
// one fatigue or injury of the race and the finishers' popularity.
#include "race/race_development.h"

#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "race/odds_board.h"
#include "race/race_runner.h"
#include "race/race_simulator.h"
#include "race/result_recording.h"

namespace {

constexpr uint32_t kConditionFloor = 55;
constexpr uint32_t kConditionCap = 100;
constexpr uint32_t kHighConditionCap = 105;
constexpr uint32_t kWeightLossLimit = 40;     // weight codes below the base: the horse loses no more
constexpr uint32_t kWeightSmallLoss = 30;
constexpr uint32_t kMaidenClass = 1;
constexpr uint32_t kOpenClass = 5;
constexpr uint32_t kSurfaceDirt = 1;
constexpr uint32_t kMaxRestWeeks = 52;
constexpr uint32_t kMaxInjuredPlayer = 20;
constexpr uint32_t kMaxInjuredComputer = 70;
constexpr uint32_t kLongOddsTenths = 500;
constexpr uint32_t kStayingMetres = 2300;
constexpr uint32_t kWinMilestone = 100;

// Rest reasons.
constexpr uint32_t kRestFatigue = 2;
constexpr uint32_t kRestSoreShins = 3;
constexpr uint32_t kRestTendinitis = 4;
constexpr uint32_t kRestFracture = 5;

// A graded winner whose whole career walk meets none of the stops: its connections keep the
// jockey who has been part of its graded success (docs/decisions/race.md).
constexpr uint32_t kDropAfterCompleteWalk = 0;

// Form cap and form gains by temper 2 and by winner, places 2-3, the rest.
constexpr uint8_t kFormGains[4][3][2] = {
    {{6, 10}, {5, 9}, {5, 8}},
    {{7, 9}, {6, 8}, {5, 7}},
    {{8, 8}, {7, 7}, {6, 6}},
    {{8, 7}, {8, 6}, {7, 5}},
};

// Popularity gains of the winner and of the places up to t - 1, by class band.
constexpr uint8_t kWinnerPopularity[4] = {3, 6, 8, 12};
constexpr uint8_t kPlacedPopularity[4] = {1, 3, 4, 6};

// Context of the career walks below (one walk at a time, on the main thread).
uint32_t g_WalkJockey = kJockeyCount;
uint32_t g_WalkVisited = 0;
uint32_t g_WalkMinorWins = 0;

uint32_t JockeyAt(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return place < kResultPlaces ? GetResultJockey(code, place, yearsAgo) : kJockeyCount;
}

// Counts a race that someone other than the regular jockey rode.
uint32_t RiddenByAnother(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return JockeyAt(code, place, yearsAgo) != g_WalkJockey ? 1 : 0;
}

// Answers 1 (keep the jockey) when the regular jockey rode one of the first two races walked, won
// a grade one on the horse, or won a second grade two or three on it.
uint32_t KeepsGradedWinnersJockey(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    const uint32_t walked = g_WalkVisited++;
    if (JockeyAt(code, place, yearsAgo) != g_WalkJockey) return 0;
    if (walked < 2) return 1;
    if (place != 0) return 0;
    const uint16_t race = GetRaceIndexFromCode(code);
    if (IsGradeOneRace(race)) return 1;
    if (IsGradeTwoRace(race) || IsGradeThreeRace(race)) return ++g_WalkMinorWins >= 2 ? 1 : 0;
    return 0;
}

uint32_t ClassBand(uint32_t c) {
    if (c < kOpenClass) return 0;
    if (c == kOpenClass) return 1;
    return c <= 7 ? 2 : 3;
}

uint32_t SlowStep() { return RandomBelow(6) / 5u; }
uint32_t FastStep() { return RandomBelow(3) / 2u; }
uint32_t Step(bool fast) { return fast ? FastStep() : SlowStep(); }

// The aptitude flag of skills 1-9; skills 10-12 have none, and holding the skill stands for it.
bool SkillFlag(uint32_t jockey, uint32_t n) {
    return n <= 9 ? GetJockeySkillAptitude(jockey, n) != 0 : HasJockeySpecialSkill(jockey, n) != 0;
}

// A fatigue or injury for one candidate: true when the horse was stopped and the walk ends.
bool TryInjure(uint32_t h, bool turf) {
    const uint32_t h2 = GetHorseHealth2(h);
    const uint32_t f = GetHorseFatigue(h);
    const bool tired = RandomBelow(100) < f;
    if (tired && f >= 80 + 5 * h2) {
        SetHorseRestReason(h, kRestFatigue);
        SetHorseRestWeeks(h, 4);
        return true;
    }
    const int32_t divisor = static_cast<int32_t>(h2) - static_cast<int32_t>(GetHorseRunnerCodeA(h)) + 8;
    const uint32_t limit = divisor > 0 ? f / static_cast<uint32_t>(divisor) : f;
    if (RandomBelow(100) >= limit) return false;
    const uint32_t v = 10 * h2;
    uint32_t reason;
    uint32_t weeks;
    if (f >= v + 60) {
        reason = kRestFracture;
        weeks = 4 * (RandomBelow(10) + 3u);
    } else if (f >= v + 50) {
        reason = kRestTendinitis;
        weeks = 4 * (RandomBelow(9) + 4u);
    } else if (f >= v + 40 && turf && GetHorseAge(h) <= 3 && GetCalendarMonth() <= 2) {
        reason = kRestSoreShins;
        weeks = 4 * (RandomBelow(3) + 1u);
    } else {
        return false;
    }
    SetHorseRestReason(h, reason);
    SetHorseRestWeeks(h, MinUint(weeks, kMaxRestWeeks));
    return true;
}

}  // namespace

uint32_t GetJockeyStyleSkill(uint32_t j, uint32_t s) {
    const uint32_t f = GetJockeyFrontSkill(j);
    const uint32_t st = GetJockeyStalkSkill(j);
    const uint32_t d = GetJockeyDeepCloseSkill(j);
    switch (s) {
    case kStyleFront: return 3 * f + st;
    case kStyleStalker: return 3 * st + f;
    case kStyleCloser: return 3 * st + d;
    case kStyleDeepCloser: return 3 * d + st;
    default: return 0;
    }
}

uint32_t DrawRidingSkillIncrement(RideOutcome outcome, uint32_t k, uint32_t t) {
    const auto below = [](uint32_t n) { return static_cast<uint32_t>(RandomBelow(static_cast<uint16_t>(n))); };
    switch (outcome) {
    case RideOutcome::Beaten:
        return k < 60 ? below(t + 2) : 0;
    case RideOutcome::WonGradeOne:
        if (k >= 170) return below(t + 3);
        if (k >= 100) return below(4) + t;
        return below(4) + 2 * t + 1;
    case RideOutcome::WonGraded:
        if (k >= 190) return below(t + 2) / 2;
        if (k >= 170) return below(t + 3) / 2;
        if (k >= 130) return below(t + 2);
        if (k >= 100) return below(2) + t;
        return below(3) + t + 1;
    case RideOutcome::WonOther:
        if (k >= 150) return below(t + 3) / 3;
        if (k >= 130) return below(t + 4) / 3;
        if (k >= 60) return below(t + 2);
        return below(t + 2) + 1;
    }
    return 0;
}

uint32_t ResultRecorder::GetRunStyle(uint32_t runner) const { return GetRunnerStyleCode(runner); }

uint32_t GetRunnerStyleCode(uint32_t runner) {
    if (runner >= kMaxRunners) return 0;
    switch (g_RaceSim.groups[runner]) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: return 3;
    default: return 0;
    }
}

uint32_t ResultRecorder::ShouldDropJockey(uint32_t h) {
    const uint32_t regular = GetHorseJockey(h);
    if (regular >= kJockeyCount) return 0;
    g_WalkJockey = regular;
    g_WalkVisited = 0;
    g_WalkMinorWins = 0;
    uint32_t drop;
    if (IsHorseGradedWinner(h)) {
        drop = AnyCareerRaceOrNone(h, KeepsGradedWinnersJockey, -1) ? 0 : kDropAfterCompleteWalk;
    } else {
        // This race and the one before it, both ridden by someone else.
        drop = CountCareerRaces(h, RiddenByAnother, 2) == 2 ? 1 : 0;
    }
    g_WalkJockey = kJockeyCount;
    return drop;
}

void ResultRecorder::UpdateRegularJockey(uint32_t p) {
    const uint32_t r = ClampRunnerIndex(RunnerAt(p));
    const uint32_t h = HorseAt(p);
    const uint32_t rider = g_RunnerJockeys[r];
    const uint32_t regular = GetHorseJockey(h);
    if (rider == regular) return;
    if (ShouldDropJockey(h)) {
        ClearHorseJockey(h);
        return;
    }
    if (p != 0 || rider >= kJockeyCount || GetJockeyAffiliation(rider) != GetHorseStableLocation(h)) return;
    if (regular >= kJockeyCount) {
        SetHorseJockey(h, rider);
        return;
    }
    if (!conditions->IsGraded()) return;
    const uint32_t style = g_RecordStyles[r];
    if (GetJockeyStyleSkill(rider, style) > GetJockeyStyleSkill(regular, style)) SetHorseJockey(h, rider);
}

void ResultRecorder::UpdateHorseAfterRace(uint32_t p, uint32_t g) {
    const uint32_t r = ClampRunnerIndex(RunnerAt(p));
    const uint32_t h = HorseAt(p);
    if (g_RaceSurface == kSurfaceDirt) IncHorseDirtPlacings(h, g);
    else IncHorseTurfPlacings(h, g);
    if (h > kLastRecordedLineHorse) return;

    // Condition by the trainer's condition state.
    const uint32_t t2 = MinUint(GetHorseTemper2(h), 3);
    uint32_t cond = GetHorseCondition(h);
    const uint32_t cap = cond > kConditionCap ? kHighConditionCap : kConditionCap;
    switch (GetHorseConditionState(h)) {
    case 0: {
        const uint32_t fall = RandomBelow(4) + (cond < 75 ? 2u : 1u);
        cond = SubtractWithFloor(cond, fall, kConditionFloor);
        break;
    }
    case 1: {
        uint32_t rise = RandomBelow(3);
        rise += RandomBelow(3);
        if (rise > 0) cond = AddWithCap(cond, rise, cap);
        break;
    }
    case 2: {
        const uint32_t rise = cond >= 75 ? RandomBelow(4) : RandomBelow(static_cast<uint16_t>(t2 + 2)) + 3 - t2;
        cond = AddWithCap(cond, rise, cap);
        break;
    }
    default:
        break;
    }
    SetHorseCondition(h, cond);

    if (conditions->IsAwayRace()) SetHorseHasRacedAbroad(h, 1);

    // Body weight: a horse already far below its base weight loses no more.
    const int32_t diff = static_cast<int32_t>(GetHorseBaseWeightCode(h)) - static_cast<int32_t>(GetHorseWeightCode(h));
    if (diff < static_cast<int32_t>(kWeightLossLimit)) {
        uint32_t kg;
        if (diff >= static_cast<int32_t>(kWeightSmallLoss)) kg = RandomBelow(2);
        else if (conditions->GetClass() == kMaidenClass) kg = RandomBelow(2) + 2u;
        else kg = RandomBelow(4) + 4u;
        kg += kg & 1u;
        ReduceHorseWeight(h, kg);
    }

    // Growth: the race uses up growth reserve; once it is spent, racing wears the horse down.
    growthReserveBefore[r] = GetHorseGrowthReserve(h);
    const uint32_t type = GetHorseGrowthType(h);
    uint32_t l;
    if (type == 0) l = RandomBelow(2) + 3u;
    else if (type == 1) l = 2;
    else l = RandomBelow(2) + 1u;
    const uint32_t rest = ReduceHorseGrowthReserve(h, l);
    if (type == 1) l += RandomBelow(2);
    if (rest == 0) ReduceHorseStrength(h, l);
    else AddHorseStrength(h, l);

    // Form and its cap; a runner that carried orders gains one less of each.
    const uint8_t* gain = kFormGains[t2][p == 0 ? 0 : p <= 2 ? 1 : 2];
    const RaceRunner& runner = g_RaceRunners[r];
    const uint32_t less = runner.GetOrder1() != 0 || runner.GetOrder3() != 0 || runner.GetOrderFlag() != 0 ? 1 : 0;
    const uint32_t newCap = AddHorseFormCap(h, gain[0] - less);
    SetHorseForm(h, MinUint(GetHorseForm(h) + gain[1] - less, newCap));

    // Fatigue by the race's demands.
    const uint32_t g2 = MinUint(GetHorseGuts2(h), 3);
    const uint32_t c = conditions->GetClass();
    const bool young = conditions->IsForTwoYearOlds() != 0;
    uint32_t fatigue;
    if (c <= 2 || (c == kOpenClass && young)) {
        fatigue = 15 - g2 + RandomBelow(static_cast<uint16_t>(8 - 2 * g2));
    } else if (c <= 4 || (conditions->IsGraded() && young)) {
        fatigue = 19 - g2 + RandomBelow(static_cast<uint16_t>(10 - 2 * g2));
    } else {
        fatigue = 21 - g2 + RandomBelow(static_cast<uint16_t>(12 - 2 * g2));
    }
    AddHorseFatigue(h, fatigue);
}

void ResultRecorder::UpdateJockeyAfterRace(uint32_t p, uint32_t g, uint32_t prize) {
    const uint32_t r = ClampRunnerIndex(RunnerAt(p));
    const uint32_t h = HorseAt(p);
    const uint32_t j = g_RunnerJockeys[r];
    if (IsJockeyMainId(j) && IsJockeyRatedId(j)) {
        // Riding skill of the style shown.
        const uint32_t s = GetRunStyle(r);
        uint32_t skill;
        if (s == kStyleFront) skill = kStyleFront;
        else if (s == kStyleStalker) skill = ChancePercent(50) ? kStyleFront : kStyleStalker;
        else if (s == kStyleCloser) skill = ChancePercent(40) ? kStyleStalker : kStyleDeepCloser;
        else skill = kStyleDeepCloser;
        const uint32_t k = skill == kStyleFront     ? GetJockeyFrontSkill(j)
                           : skill == kStyleStalker ? GetJockeyStalkSkill(j)
                                                    : GetJockeyDeepCloseSkill(j);
        RideOutcome outcome = RideOutcome::Beaten;
        if (p == 0) {
            outcome = conditions->IsGradeOne() ? RideOutcome::WonGradeOne
                      : conditions->IsGraded() ? RideOutcome::WonGraded
                                               : RideOutcome::WonOther;
        }
        const uint32_t inc = DrawRidingSkillIncrement(outcome, k, MinUint(GetJockeyGrowthTalent(j), 3));
        if (inc != 0) {
            if (skill == kStyleFront) AddJockeyFrontSkill(j, inc);
            else if (skill == kStyleStalker) AddJockeyStalkSkill(j, inc);
            else AddJockeyDeepCloseSkill(j, inc);
        }

        // The twelve particular skills, in their fixed order.
        const bool turf = g_RaceSurface != kSurfaceDirt;
        if (GetHorseSex(h) == 1) AddJockeySpecialSkill(j, 1, Step(SkillFlag(j, 1)));
        if (turf) AddJockeySpecialSkill(j, 2, Step(SkillFlag(j, 2)));
        else AddJockeySpecialSkill(j, 3, Step(SkillFlag(j, 3)));
        if (conditions->IsGradeOne()) AddJockeySpecialSkill(j, 4, RandomBelow(3) + (SkillFlag(j, 4) ? 3u : 1u));
        if (conditions->IsClassicRace()) AddJockeySpecialSkill(j, 5, RandomBelow(3) + (SkillFlag(j, 5) ? 5u : 2u));
        if (g_OddsBoard.WinOdds(r) >= kLongOddsTenths) AddJockeySpecialSkill(j, 6, Step(SkillFlag(j, 6)));
        if (g_RaceGoing == 2 || g_RaceGoing == 3) AddJockeySpecialSkill(j, 7, Step(SkillFlag(j, 7)));
        if (!PreviousRideWasHis(p, h, j)) AddJockeySpecialSkill(j, 8, Step(SkillFlag(j, 8)));
        if (s == kStyleCloser || s == kStyleDeepCloser) AddJockeySpecialSkill(j, 9, Step(SkillFlag(j, 9)));
        else AddJockeySpecialSkill(j, 11, Step(SkillFlag(j, 11)));
        if (GetHorseTemper1(h) <= 1) AddJockeySpecialSkill(j, 10, Step(SkillFlag(j, 10)));
        if (g_RaceDistance >= kStayingMetres) {
            AddJockeySpecialSkill(j, 12, SkillFlag(j, 12) ? RandomBelow(2) : RandomBelow(4) / 3u);
        }

        if (p == 0) {
            const uint32_t wins = AddJockeyWin(j);
            if (wins % kWinMilestone == 0) SetJockeyWinMilestone(j, 1);
            if (conditions->IsGradeOne()) AddJockeyGradedWin(j);
        }
        if (IsPlayerHorse(h)) {
            const uint32_t v = DrawRapportGain(p);
            if (v != 0) AddJockeyAffinity(j, v * (conditions->IsAwayRace() ? 2 : 1));
        }
    }
    if (j >= kJockeyCount) return;
    AddJockeyPlacing(j, g);
    if (prize != 0) AddJockeyEarnings(j, prize);
}

bool ResultRecorder::PreviousRideWasHis(uint32_t p, uint32_t h, uint32_t j) const {
    const uint16_t previous = static_cast<uint16_t>(GetResultPrevRace(static_cast<uint16_t>(conditions->GetRaceCode()), p, 0));
    if (!IsRaceCodeRacingAge(previous)) return false;
    const uint32_t age = GetHorseAge(h);
    const uint32_t then = GetCodeAge(previous);
    // A season no longer kept tells nothing about the rider: as if there were no previous race.
    if (then > age || age - then >= kResultSeasons) return false;
    const uint32_t yearsAgo = age - then;
    return JockeyAt(previous, FindResultRunner(previous, h, yearsAgo), yearsAgo) == j;
}

void ResultRecorder::ApplyInjuriesAndPopularity() {
    const uint32_t c = conditions->GetClass();
    const bool room = result->injuredPlayerHorses < kMaxInjuredPlayer || result->injuredComputerHorses < kMaxInjuredComputer;
    // The candidates were picked from the main source's field; another source's field has none.
    if (room && c > kMaidenClass && source == &g_MainRunnerSource) {
        const bool turf = g_RaceSurface != kSurfaceDirt;
        for (uint32_t k = 0; k < g_MainRunnerSource.GetInjuryCandidateCount(); ++k) {
            const uint32_t h = source->GetHorseId(g_MainRunnerSource.GetInjuryCandidate(k));
            if (h < kRacehorseNone && TryInjure(h, turf)) break;
        }
    }

    const uint32_t n = GetFieldRunnerCount();
    const uint32_t t = n / 7 + 2;
    const uint32_t band = ClassBand(c);
    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t h = HorseAt(p);
        if (h > kLastRecordedLineHorse) continue;
        if (p == 0) AddHorsePopularity(h, kWinnerPopularity[band]);
        else if (p < t) AddHorsePopularity(h, kPlacedPopularity[band]);
        else if (p + t < n) SetHorsePopularity(h, GetHorsePopularity(h) * 9 / 10);
        else SetHorsePopularity(h, GetHorsePopularity(h) * 7 / 10);
        // Sound at the start and hurt in this race: the public cools on it.
        const RaceRunner& runner = g_RaceRunners[ClampRunnerIndex(RunnerAt(p))];
        if (h <= kLastDetailedHorse && runner.GetWeakFlag() == 0 && IsHorseInjuredResting(h)) {
            SetHorsePopularity(h, GetHorsePopularity(h) * 8 / 10);
        }
    }
}
