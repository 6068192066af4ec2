// The race-day values of the runners (speed, temper, form, rating, ability), the popularity order
// and the jockeys' influence just before the race.
#include "database/rules/carried_weight.h"
#include "database/entities/jockey.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "race/odds_board.h"
#include "race/runner_source.h"

namespace {

constexpr uint32_t kPreparedFieldMin = 5;

int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }
// Used on signed sums before they go back to unsigned, where a small negative would turn into a
// huge value.
int32_t AtLeastZero(int32_t v) { return v < 0 ? 0 : v; }

uint32_t WeightGap(const RaceRunner& r) {
    return static_cast<uint32_t>(AbsInt(Signed(r.GetBodyWeight()) - Signed(r.GetBestBodyWeight())));
}

// Player's orders that move the race temper up, or down, or towards the middle.
uint32_t RaiseTemper(uint32_t v) {
    if (v < 2) return MinUint(RandomBelow(3) == 2 ? v + 2 : v + 1, 3);
    if (v == 2) return 3;
    // 3 is the ceiling, so this order either keeps it or lets it fall back to 2.
    return 3 - RandomBelow(2);
}
uint32_t LowerTemper(uint32_t v) {
    // Only a 3 is lowered; 0 to 2 pass through without using a draw.
    if (v != 3) return v;
    return RandomBelow(4) == 3 ? 1 : 2;
}
uint32_t MixTemper(uint32_t v) {
    if (v < 2) return v + 1;
    if (v == 3) return 2 - RandomBelow(2);
    return v;
}

}  // namespace

uint32_t RunnerSource::PrepareRunners(RaceConditions& c) {
    const uint32_t n = GetFieldRunnerCount();
    // A field of up to four runners returns before anything is computed, so speeds, tempers,
    // ratings, order and abilities keep their earlier contents.
    if (n < kPreparedFieldMin) return n;
    AssignBrackets();
    AssignWeights(c);
    MarkTravellers(c);
    g_PlayerRunnerIndex = kNoRunner;
    uint32_t playerRunners = 0;
    // The order inside the loop matters: the form reads this runner's temper, and the rating reads
    // its speed.
    for (uint32_t j = 0; j < n; ++j) {
        g_RaceDaySpeeds[j] = static_cast<uint8_t>(GetRaceDaySpeed(j));
        g_RecordStyles[j] = static_cast<uint8_t>(g_RaceRunners[j].GetRunningStyle());
        g_UsualStyles[j] = static_cast<uint8_t>(GetRunningStyle(j));
        g_RaceTempers[j] = static_cast<uint8_t>(DecideRaceTemper(j));
        g_RaceDayForms[j] = static_cast<uint8_t>(RollRaceDayForm(j));
        g_RaceRatings[j] = static_cast<uint16_t>(GetRaceDayRating(j));
        if (g_RaceRunners[j].IsPlayerOwned()) {
            g_PlayerRunnerIndex = static_cast<uint8_t>(j);
            ++playerRunners;
        }
    }
    RankRunners();
    // With one player's runner the loop above already stored the right index; with several it
    // holds the last of them, which is replaced here.
    if (playerRunners > 1) {
        // The player's most popular runner is the one the race days follow.
        for (uint32_t rank = 0; rank < n; ++rank) {
            const uint32_t j = g_PopularityOrder[rank];
            if (g_RaceRunners[ClampRunnerIndex(j)].IsPlayerOwned()) {
                g_PlayerRunnerIndex = static_cast<uint8_t>(j);
                break;
            }
        }
    }
    g_OddsBoard.Reset(c, this);
    g_OddsBoard.Build();
    ComputeRaceDayAbilities(c);
    return n;
}

uint32_t RunnerSource::GetRaceDaySpeed(uint32_t i) {
    const RaceRunner& r = g_RaceRunners[ClampRunnerIndex(i)];
    uint32_t s = r.GetSpeed();
    // Sex 1 loses one point for each full 300 m beyond 1000 m: at 2400 m, 1400 / 300 gives 4. The
    // percentage cuts below then work on the reduced speed, one after another.
    if (r.GetSex() == 1) s = static_cast<uint32_t>(AtLeastZero(Signed(s) - (Signed(g_RaceDistance) - 1000) / 300));
    if (r.GetWeakFlag()) s = PercentOf(s, 90);
    if ((g_RaceFlags & kRaceFlagLayout) != 0 && r.GetAbilityFlag()) s = PercentOf(s, 96);
    const bool course0 = (g_RaceFlags & kRaceFlagCourse0) != 0;
    // The course flag picks which of the two runner flags counts, so this cut applies at most
    // once.
    if ((course0 && r.GetFlagB()) || (!course0 && r.GetFlagC())) s = PercentOf(s, 96);
    // Condition 100 keeps 100 percent, and 0 to 19 leaves 95.
    s = PercentOf(s, r.GetCondition() / 20 + 95);
    return s < 1 ? 1 : s;
}

uint32_t RunnerSource::DecideRaceTemper(uint32_t i) {
    i = ClampRunnerIndex(i);
    const RaceRunner& r = g_RaceRunners[i];
    uint32_t v = r.GetAptitude1();
    // Experience raises the temper, up to 3: aptitude 6 of 2 with experience 15 adds 2.
    if (r.GetAptitude6() > 0) v = MinUint(v + r.GetAptitude6() * r.GetExperience() / 15, 3);
    if (r.IsPlayerOwned()) {
        const bool o1 = r.GetOrder1() != 0;
        const bool o3 = r.GetOrder3() != 0;
        const bool f = r.GetOrderFlag() != 0;
        const bool high = r.GetAptitude9() >= 2;
        // The first matching combination wins, so a runner with all three orders set is mixed too.
        // The order flag alone changes nothing.
        if (o3 && f) {
            v = MixTemper(v);
        } else if (o1 && o3) {
            // The same pair of orders works in opposite directions, depending on whether aptitude
            // 9 reaches 2.
            v = high ? LowerTemper(v) : RaiseTemper(v);
        } else if (o1 && f) {
            v = high ? RaiseTemper(v) : LowerTemper(v);
        } else if (o1) {
            if (v < 2) v += RandomBelow(2);
        } else if (o3) {
            // Order 3 alone: below aptitude 9 of 2 it lifts 0 and 1 for certain and 2 by chance;
            // otherwise it can only bring a 3 down to 2.
            if (!high) {
                if (v < 2) {
                    v += 1;
                } else if (v == 2) {
                    v = 2 + RandomBelow(2);
                }
            } else if (v == 3) {
                v = 3 - RandomBelow(2);
            }
        }
    }
    return AdjustTemperForJockey(i, v);
}

uint32_t RunnerSource::RollRaceDayForm(uint32_t i) {
    i = ClampRunnerIndex(i);
    const RaceRunner& r = g_RaceRunners[i];
    // A low score leads to forms 3 and 4, a high one to 0 to 2. Condition 100, no weight gap,
    // value A 0 and rating 95 give 0 + 0 + 0 - 95 + 105 = 10, in the lowest band.
    int32_t h = (20 - Signed(r.GetCondition()) / 5) / 2 + 2 * Signed(WeightGap(r)) + Signed(r.GetValueA()) / 3 -
                Signed(r.GetRating55()) + 105;
    const uint32_t travel = g_TravelFlags[i];
    if (travel == 1 || travel == 2) {
        // Each point of aptitude 9 below 4 costs m. Aptitude 9 of 1 with travel 2 and no flag A
        // adds 3 * 12 = 36.
        const int32_t m = travel == 1 ? 4 : (r.GetFlagA() ? 7 : 12);
        h += (4 - Signed(r.GetAptitude9())) * m;
    }
    // Temper reversed: 0 gives 3 and 3 gives 0. With t at 0 no draw can fall below it, so the
    // score band alone sets the form to 3, 2 or 1 before the last draw.
    const uint32_t t = 3 - MinUint(g_RaceTempers[i], 3);
    // Six or more above the best body weight rules out form 0 in both upper score bands.
    const bool heavy = r.GetBodyWeight() >= r.GetBestBodyWeight() + 6;
    uint32_t form = 0;
    // A draw behind a test that already failed is never made: the order of draws is the replay.
    if (h < 17) {
        // With h 12 and temper 1, t is 2, so draws below 6 out of 12 give form 4.
        form = RandomBelow(static_cast<uint16_t>(AtLeastZero(h))) < 3 * t ? 4 : 3;
    } else if (h <= 33) {
        form = !heavy && RandomBelow(6) < t ? 0 : 2;
    } else {
        form = !heavy && RandomBelow(3) < t ? 0 : 1;
    }
    // A second chance for runners with aptitude 6: experience 10 and aptitude 2 succeed on draws
    // below 60. Forms 2 and 3 become 4, forms 0 and 1 become 2.
    if (r.GetAptitude6() > 0 && form != 4 && RandomBelow(100) < 3 * r.GetExperience() * r.GetAptitude6()) {
        form = form > 1 ? 4 : 2;
    }
    return form;
}

uint32_t RunnerSource::GetRaceDayRating(uint32_t i) {
    i = ClampRunnerIndex(i);
    const RaceRunner& r = g_RaceRunners[i];
    const int32_t distance = g_RaceDistance;
    const int32_t best = r.GetBestDistance();
    const int32_t off = AbsInt(distance - best);
    int32_t fit = 100;
    // Inside the margin any difference costs a flat 20; beyond it each further 5 m costs one more.
    // With a margin of 200 m, 300 m off gives 80 - 100 / 5 = 60.
    if (off > r.GetDistanceMargin()) {
        fit = AtLeastZero(80 - (off - r.GetDistanceMargin()) / 5);
    } else if (off != 0) {
        fit = 80;
    }
    // Rows are turf and dirt, columns aptitude 7: 0 suits turf, 2 suits dirt, and 1 earns 18 on
    // either.
    static const int32_t kSurfaceFit[2][3] = {{30, 18, 0}, {0, 18, 30}};
    const int32_t surface = kSurfaceFit[g_RaceSurface & 1][MinUint(r.GetAptitude7(), 2)];
    const uint32_t jockey = g_RunnerJockeys[i];
    const int32_t skill = Signed((GetJockeyFrontSkill(jockey) + GetJockeyStalkSkill(jockey) + GetJockeyDeepCloseSkill(jockey)) / 3);
    // Maturity counts only above 40: 50 gives 3 * (100 - 80) = 60. The going factor adds nothing
    // on going 0.
    const int32_t sum = fit + surface + skill + 2 * Signed(r.GetRating55()) - 110 +
                        3 * AtLeastZero(2 * Signed(r.GetMaturity()) - 80) +
                        Signed(g_RaceGoing * r.GetGoingFactor() * 4) + 5 * Signed(g_RaceDaySpeeds[i]) +
                        Signed(r.GetValueB()) + Signed(r.GetLastPrizeLevel()) + Signed(r.GetEarningsLevel());
    int32_t penalty = 2 * Signed(WeightGap(r));
    // Aptitude 9 of 4 cancels the travel penalty; each point below costs 3 or 8.
    const int32_t away = 4 - Signed(r.GetAptitude9());
    if (g_TravelFlags[i] == 1) penalty += away * 3;
    if (g_TravelFlags[i] == 2) penalty += away * 8;
    return static_cast<uint32_t>(AtLeastZero(sum > penalty ? sum - penalty : sum));
}

void RunnerSource::RankRunners() {
    const uint32_t n = GetFieldRunnerCount();
    uint8_t order[kMaxRunners];
    for (uint32_t i = 0; i < n; ++i) order[i] = static_cast<uint8_t>(i);
    // Exactly this exchange order: equal ratings can change places through a third runner.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        for (uint32_t j = i + 1; j < n; ++j) {
            // The strict comparison leaves neighbours with equal ratings alone. Ratings 50, 50, 60
            // swap runners 0 and 2 first, giving the order 2, 1, 0, so runner 1 ends ahead of
            // runner 0.
            if (g_RaceRatings[order[i]] < g_RaceRatings[order[j]]) Swap8(&order[i], &order[j]);
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The two arrays are inverses and must be written together: place to runner, and runner to
        // place, both counted from 0.
        g_PopularityOrder[i] = order[i];
        g_PopularityRanks[order[i]] = static_cast<uint8_t>(i);
    }
}

uint32_t RunnerSource::AddTrainerBonus(uint32_t i, uint32_t value, RaceConditions&) {
    const RaceRunner& r = g_RaceRunners[ClampRunnerIndex(i)];
    const uint32_t trainer = r.GetTrainer();
    // The range test comes first so that only numbers below 222 reach the trainer look-ups.
    if (trainer >= 222 || IsTrainerLight(trainer)) return value;
    bool match = false;
    switch (GetTrainerSpeciality(trainer)) {
        case 1: match = r.GetSex() == 1; break;
        // Specialities 2 and 4 leave 1601 to 2299 m without a bonus.
        case 2: match = g_RaceDistance <= 1600; break;
        case 3: match = r.GetAge() == 3; break;
        case 4: match = g_RaceDistance >= 2300; break;
        default: break;
    }
    return match ? value + 10 : value;
}

uint32_t RunnerSource::ApplyStaminaDistanceCut(uint32_t i, uint32_t value, RaceConditions& c) {
    const RaceRunner& r = g_RaceRunners[ClampRunnerIndex(i)];
    // Each stamina point asks for up to 20 m, less with aptitude 4. Aptitude 2 and stamina 100
    // need 1000 + (20 - 6) * 100 = 2400 m. The floor of 0 keeps aptitude 0 at 20 m, not 22.
    const int32_t need = 1000 + (20 - MaxInt(4 * Signed(r.GetAptitude4()) - 2, 0)) * Signed(r.GetStamina());
    const int32_t distance = g_RaceDistance;
    if (distance >= need) return value;
    const int32_t q = c.IsOpenClass() ? 40 : 80;
    // Each full q metres short of the need costs one percent. A need of 2400 m at 1600 m outside
    // open class is 800 / 80 = 10 percent, so 200 becomes 180.
    const int32_t cut = Signed(value) * ((need - distance) / q) / 100;
    return static_cast<uint32_t>(AtLeastZero(Signed(value) - cut));
}

void RunnerSource::ComputeRaceDayAbilities(RaceConditions& c) {
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        const RaceRunner& r = g_RaceRunners[i];
        // Rating 80, maturity 50 and speed 70 give (5600 + 14000) / 130 = 150; a weight gap of 10
        // then takes 8, leaving 142.
        int32_t a = (70 * Signed(r.GetRating55()) + 4 * Signed(r.GetMaturity()) * g_RaceDaySpeeds[i]) / 130 -
                    4 * Signed(WeightGap(r)) / 5;
        a = AtLeastZero(a);

        const int32_t w = g_CarriedWeights[i];
        const int32_t standard = Signed(GetStandardWeightCarried(r.GetAge(), r.GetSex()));
        // Aptitude 2 of 4 makes h zero, so neither excess weight nor the going costs anything. The
        // gain for a light weight does not depend on it.
        const int32_t h = 4 - Signed(r.GetAptitude2());
        if (w > standard) a = AtLeastZero(a - (w - standard) * h);
        if (w < standard) a = MinInt(a + (standard - w), Signed(kMaxRaceAbility));

        // Good going cuts nothing, whatever the jockey.
        if (g_RaceGoing != 0) {
            const int32_t k = HasJockeySpecialSkill07(g_RunnerJockeys[i]) ? 3 : 4;
            const int32_t t = r.GetTrait1() == 2 ? 4 : r.GetTrait1() == 0 ? 2 : 1;
            // With h 3, t 2 and going 2 the cut is 4 * 2 * 3 * 2 / 3 = 16, or 12 with the jockey's
            // skill.
            a = AtLeastZero(a - k * t * h * g_RaceGoing / 3);
        }

        // Unlike the rating's table this one holds cuts: aptitude 7 of 0 loses 50 on dirt, and 2
        // loses 30 on turf.
        static const int32_t kSurfaceCut[2][3] = {{0, 10, 30}, {50, 15, 0}};
        a = AtLeastZero(a - kSurfaceCut[g_RaceSurface & 1][MinUint(r.GetAptitude7(), 2)]);

        const int32_t away = 4 - Signed(r.GetAptitude9());
        if (g_TravelFlags[i] == 1) a = AtLeastZero(a - away * 3);
        if (g_TravelFlags[i] == 2) a = AtLeastZero(a - away * (r.GetFlagA() ? 6 : 10));

        uint32_t value = AddTrainerBonus(i, static_cast<uint32_t>(a), c);
        // The cut follows the trainer's bonus, so it takes its share of those points too.
        value = ApplyStaminaDistanceCut(i, value, c);
        g_RaceAbilities[i] = static_cast<uint16_t>(MinUint(value, kMaxRaceAbility));
    }
}

// Needs the abilities, usual styles and odds that PrepareRunners left. It rewrites the abilities
// in place, so a second call would cut them again.
void ApplyRaceDayCondition(RunnerSource&, RaceConditions& c) {
    // The race's own facts are read once, and before the jockey's skill: a skill that cannot
    // count in this race is not looked up.
    const bool mainRace = g_RaceMode == kRaceModeMain;
    const bool gradeOne = mainRace && c.IsGradeOne();
    const bool classic = mainRace && c.IsClassicRace();
    const bool staying = g_RaceDistance >= 2300;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        const RaceRunner& r = g_RaceRunners[i];
        const uint32_t j = g_RunnerJockeys[i];
        int32_t b = 0;
        if (r.GetSex() == 1 && HasJockeySpecialSkill01(j)) ++b;
        const bool surfaceSkill = g_RaceSurface == 0 ? HasJockeySpecialSkill02(j) != 0
                                                     : g_RaceSurface == 1 && HasJockeySpecialSkill03(j) != 0;
        if (surfaceSkill) ++b;
        if (gradeOne && HasJockeySpecialSkill04(j)) ++b;
        if (classic && HasJockeySpecialSkill05(j)) ++b;
        // The odds are asked for last, only for a jockey who holds the skill in a main-game race.
        if (mainRace && HasJockeySpecialSkill06(j) && g_OddsBoard.WinOdds(i) >= 500) ++b;
        if (staying && HasJockeySpecialSkill12(j)) ++b;

        // The style's own skill three times and its neighbour's once.
        const int32_t stalk = Signed(GetJockeyStalkSkill(j));
        int32_t x = 0;
        switch (g_UsualStyles[i]) {
            case kStyleFront: x = stalk + 3 * Signed(GetJockeyFrontSkill(j)); break;
            case kStyleStalker: x = Signed(GetJockeyFrontSkill(j)) + 3 * stalk; break;
            case kStyleCloser: x = Signed(GetJockeyDeepCloseSkill(j)) + 3 * stalk; break;
            // Any style other than the three above is weighted as a deep closer.
            default: x = stalk + 3 * Signed(GetJockeyDeepCloseSkill(j)); break;
        }
        // The better the jockey suits the style, the more the day's ability is cut: the race
        // simulation is balanced on this.
        const int32_t p = MinInt(MinInt(x / 50 + 16, x / 100 + 10), 100);
        // Matching skills add 10 each before the cut. With x 300, p is the smaller of 22 and 13;
        // ability 200 with two skills becomes 220, loses 28 and ends at 192.
        int32_t l = Signed(g_RaceAbilities[i]) + 10 * b;
        l = AtLeastZero(l - l * p / 100);
        g_RaceAbilities[i] = static_cast<uint16_t>(l);
    }
}
