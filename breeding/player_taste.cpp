// Player taste learning: each rule adds to one learnt parameter and takes from others.
#include "breeding/player_taste.h"

#include <vector>

#include "breeding/mating_services.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

// Adjusts the player's stored taste parameters according to the horses, mares, stallions, trainers
// and races that the callers pass in. Each rule turns one fact into a step and hands it to
// AddPlayerParam or SubPlayerParam. Where the step depends on a band or on a count of animals, low
// bands and small counts give the larger steps. ApplyGradedTaste is the shared path for measured
// values, with sizes from GetTasteSteps or the caller. The mating rule goes furthest: it previews
// each usable candidate, ranks them and learns from the place of the chosen stallion. Several
// steps are random, so adding or reordering calls changes the later draws.
constexpr uint32_t kPlayerRow = 56;

uint32_t Rand2() { return RandomBelow(2); }

uint32_t CountPlayerMaresUnder16() { return QueryBroodmares(0, IsMareUnder16, nullptr, kRanchPlayer); }

// The band the broodmare rules act as: fewer than 5 mares as 1-2, 5-9 as 3-4, more as 5-6.
uint32_t BroodmareBand() {
    const uint32_t n = CountPlayerMaresUnder16();
    // Only the lower band of each pair is returned; GetTasteSteps and LearnCoat treat both bands
    // of a pair alike.
    return n < 5 ? 1 : n < 10 ? 3 : 5;
}

// The add and subtract amounts by how many racehorses the player has.
uint32_t CountPlayerHorses() { return FindPlayerHorsesNoFilter(0, nullptr); }

// Coat colour to its taste parameter 34-37; 0 for a colour outside the table.
uint32_t CoatParam(uint32_t coat) {
    if (coat == 0) return 35;
    if (coat == 2 || coat == 3) return 34;
    if (coat == 1 || coat == 4 || coat == 5) return 36;
    // Colours 0 to 5 have already returned, so this catches 6 to 9.
    if (coat <= 9) return 37;
    return 0;
}

// The matching parameter rises and the other three fall. Coat 3 in band 1 adds 4 to parameter 34
// and takes 2 from each of 35, 36 and 37.
void LearnCoat(uint32_t coat, uint32_t band) {
    const uint32_t k = CoatParam(coat);
    if (k == 0 || band < 1 || band > 6) return;
    const uint32_t add = band <= 2 ? 4 : band <= 4 ? 3 : 2;
    AddPlayerParam(k, add);
    for (uint32_t other = 34; other <= 37; ++other) {
        if (other == k) continue;
        if (band <= 2) {
            SubPlayerParam(other, 2);
        } else if (band <= 4) {
            // Drawn anew for each parameter, so the three can fall by different amounts.
            SubPlayerParam(other, 1 + Rand2());
        } else {
            SubPlayerParam(other, 1);
        }
    }
}

// The trainer rules' steps: add 3/2/1, take 1 + rand / 1 / rand.
bool TrainerSteps(uint32_t band, uint32_t* add, uint32_t* sub) {
    // On false the outputs stay unset and nothing is drawn, so callers must test the result before
    // using them.
    if (band < 1 || band > 6) return false;
    if (band <= 2) {
        *add = 3;
        *sub = 1 + Rand2();
    } else if (band <= 4) {
        *add = 2;
        *sub = 1;
    } else {
        *add = 1;
        *sub = Rand2();
    }
    return true;
}

// One pair of step sizes for a rule: what to add on a liking and what to take on a dislike.
struct RaceSteps {
    uint32_t add;
    uint32_t sub;
};
// Ten or more racehorses give the smallest steps, fewer than five the largest. The draw is made
// here, even if the caller then uses only the addition or neither amount.
RaceSteps StepsByHorseCount() {
    const uint32_t m = CountPlayerHorses();
    if (m >= 10) return {1, Rand2()};
    if (m >= 5) return {2, 1};
    return {3, 1 + Rand2()};
}

}  // namespace

// A band outside 1 to 6 gives 0 for both steps, which LearnPlayerYoungHorseTaste uses as its
// signal to stop. Either pointer may be null.
void GetTasteSteps(uint32_t band, uint32_t* strong, uint32_t* weak) {
    uint32_t s = 0, w = 0;
    if (band >= 1 && band <= 2) s = 4, w = 3;
    else if (band >= 3 && band <= 4) s = 3, w = 2;
    else if (band >= 5 && band <= 6) s = 2, w = 1;
    if (strong) *strong = s;
    if (weak) *weak = w;
}

void GetBroodmareTasteSteps(uint32_t* strong, uint32_t* weak) { GetTasteSteps(BroodmareBand(), strong, weak); }

// The tests run from the top, so the thresholds must ascend from t1 to t4. With 1400, 1800, 2200
// and 2600, a distance of 2600 adds strong, 2300 adds weak, 1900 changes nothing, 1500 takes weak
// and 1300 takes strong.
void ApplyGradedTaste(uint32_t param, uint32_t x, uint32_t t1, uint32_t t2, uint32_t t3, uint32_t t4, uint32_t strong,
                      uint32_t weak) {
    if (x >= t4) {
        AddPlayerParam(param, strong);
    } else if (x >= t3) {
        AddPlayerParam(param, weak);
    } else if (x >= t2) {
        // The middle band changes nothing.
    } else if (x >= t1) {
        SubPlayerParam(param, weak);
    } else {
        SubPlayerParam(param, strong);
    }
}

void LearnPlayerAcquisitionTaste(uint32_t y, uint32_t band) {
    const uint32_t kind = GetYoungHorseAcquisition(y);
    if (kind > 4 || band < 1 || band > 6) return;
    // Kinds 0 and 1 share parameter 0; kinds 2, 3 and 4 go to parameters 1, 2 and 3.
    const uint32_t k = kind <= 1 ? 0 : kind - 1;
    const uint32_t r = Rand2();
    static constexpr uint32_t kAdd[6] = {6, 5, 5, 4, 4, 3};
    static constexpr uint32_t kSub[6] = {3, 3, 2, 2, 1, 1};
    // Even bands draw their extra point on the addition, odd ones on the subtraction.
    const uint32_t add = kAdd[band - 1] + (band % 2 == 0 ? r : 0);
    // One draw serves the whole call, so the three other parameters fall by the same amount. Kind
    // 3 in band 1 adds 6 to parameter 2 and takes 3 or 4 from each of 0, 1 and 3.
    const uint32_t sub = kSub[band - 1] + (band % 2 == 1 ? r : 0);
    for (uint32_t p = 0; p <= 3; ++p) {
        if (p == k) {
            AddPlayerParam(p, add);
        } else {
            SubPlayerParam(p, sub);
        }
    }
}

// The speed is judged against a line that moves with an entry of owner row 56, with a gap in which
// nothing is learnt. If entry 6 is 5, a home-bred with speed 60 or more adds 4 to parameter 5, one
// with 50 or less takes 2, and 51 to 59 changes nothing. Foreign-bred horses use entry 7, a
// flatter line and parameter 6.
void LearnPlayerSpeedTaste(uint32_t y) {
    const uint32_t speed = GetYoungHorseSpeed(y);
    if (IsYoungHorseForeignBred(y)) {
        const uint32_t k = GetOwnerParam(kPlayerRow, 7);
        if (speed >= 2 * k + 50) {
            AddPlayerParam(6, 4);
        } else if (speed <= 2 * k + 40) {
            SubPlayerParam(6, 2);
        }
    } else {
        const uint32_t k = GetOwnerParam(kPlayerRow, 6);
        if (speed >= 3 * k + 45) {
            AddPlayerParam(5, 4);
        } else if (speed <= 3 * k + 35) {
            SubPlayerParam(5, 2);
        }
    }
}

void LearnPlayerYoungHorseTaste(uint32_t y, int32_t share, uint32_t band) {
    uint32_t s = 0, w = 0;
    GetTasteSteps(band, &s, &w);
    if (s == 0) return;
    const uint32_t surface = GetYoungHorseSurface(y);
    // Surface 1 matches neither test and leaves the parameter alone.
    if (surface == 0) AddPlayerParam(22, s);
    if (surface == 2) SubPlayerParam(22, s);
    ApplyGradedTaste(23, GetYoungHorseDistance(y), 1400, 1800, 2200, 2600, s, w);
    const uint32_t sex = GetYoungHorseSex(y);
    if (sex == 0) AddPlayerParam(24, s);
    if (sex == 1) SubPlayerParam(24, s);
    ApplyGradedTaste(25, GetYoungHorseValue(y), 2000, 4000, 8000, 10000, s, w);
    // A negative share asks for the current one to be computed here; a caller that already has it
    // passes it in.
    const uint32_t lineShare = share < 0 ? ComputeSireLineShareNow(GetYoungHorseSireLine(y), GetYoungHorseStudRegion(y))
                                         : static_cast<uint32_t>(share);
    ApplyGradedTaste(26, lineShare, 2, 4, 8, 10, s, w);
    ApplyGradedTaste(27, GetYoungHorseTemper2(y) + GetYoungHorseGuts1(y) + GetYoungHorseTemper1(y), 2, 4, 6, 8, s, w);
    ApplyGradedTaste(28, GetYoungHorseHealth2(y) + GetYoungHorseFlexibility2(y) + GetYoungHorseFlexibility1(y), 2, 4, 6,
                     8, s, w);
}

void LearnPlayerCoatTaste(uint32_t y, uint32_t band) { LearnCoat(GetYoungHorseCoatColour(y), band); }

// Takes no band from the caller, unlike the young horse version, but derives it from the player's
// mare count.
void LearnPlayerMareCoatTaste(uint32_t mare) { LearnCoat(GetBroodmareCoatColour(mare), BroodmareBand()); }

// A taken mare is judged by her speed alone, on the same kind of line as the home-bred young
// horses. One not taken is judged by her place when the player's mares under 16 are sorted by
// speed.
void LearnPlayerMareSpeedTaste(uint32_t mare, uint32_t taken) {
    std::vector<uint16_t> ids(kBroodmareNone + 1);
    const uint32_t count = QueryBroodmares(0, IsMareUnder16, ids.data(), kRanchPlayer);
    std::vector<uint32_t> speeds(count);
    for (uint32_t i = 0; i < count; ++i) speeds[i] = GetBroodmareSpeed(ids[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(speeds.data(), ids.data(), nullptr, static_cast<int32_t>(count), 0,
                                                  CompareKeys, 1);
    // Stays one past the end when the mare is not in the list.
    uint32_t place = count + 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (ids[i] == mare) {
            place = i + 1;
            break;
        }
    }
    const uint32_t k = GetOwnerParam(kPlayerRow, 8);
    const uint32_t speed = GetBroodmareSpeed(mare);
    if (taken) {
        if (speed >= 3 * k + 45) {
            AddPlayerParam(7, 4);
        } else if (speed <= 3 * k + 35) {
            SubPlayerParam(7, 2);
        }
        return;
    }
    // Unlike the taken branch, this one learns nothing from a mare of 15 or more.
    if (GetBroodmareAge(mare) >= 15) return;
    // Signed, because the place can exceed half the count. With 10 mares, place 1 gives 2 and
    // takes 2, places 4 to 6 truncate to 0 and change nothing, place 7 gives -1 and adds 1, and
    // place 10 gives -2 and adds 2.
    const int32_t d = (static_cast<int32_t>(count / 2) - static_cast<int32_t>(place)) / 2;
    if (d > 0) SubPlayerParam(7, static_cast<uint32_t>(MinInt(d, 2)));
    if (d < 0) AddPlayerParam(7, static_cast<uint32_t>(MinInt(-d, 2)));
}

// Uses the same thresholds as the young horse rule, on parameters 29 to 33, but has no surface or
// sex rule. BroodmareBand gives only 1, 3 or 5, so the steps are never 0.
void LearnPlayerMareTaste(uint32_t mare, int32_t share) {
    uint32_t s = 0, w = 0;
    GetBroodmareTasteSteps(&s, &w);
    ApplyGradedTaste(29, GetBroodmareDistance(mare), 1400, 1800, 2200, 2600, s, w);
    ApplyGradedTaste(30, GetBroodmareValue(mare), 2000, 4000, 8000, 10000, s, w);
    const uint32_t lineShare = share < 0 ? ComputeSireLineShareNow(GetBroodmareLine(mare), GetBroodmareStudRegion(mare))
                                         : static_cast<uint32_t>(share);
    ApplyGradedTaste(31, lineShare, 2, 4, 8, 10, s, w);
    ApplyGradedTaste(32, GetBroodmareTemper2(mare) + GetBroodmareGuts1(mare) + GetBroodmareTemper1(mare), 2, 4, 6, 8, s,
                     w);
    ApplyGradedTaste(33, GetBroodmareHealth2(mare) + GetBroodmareFlexibility2(mare) + GetBroodmareFlexibility1(mare), 2,
                     4, 6, 8, s, w);
}

// Ranks the candidates by previewed speed less twice the inbreeding and learns from where the
// chosen stallion stands. If he was filtered out or is not a candidate, nothing is learnt, though
// the previews have already drawn random numbers.
void LearnPlayerMatingChoice(uint32_t mare, uint32_t chosen, const uint16_t* candidates) {
    if (candidates == nullptr) return;
    std::vector<uint32_t> scores;
    std::vector<uint16_t> ids;
    std::vector<MatingResult> results;
    uint16_t mareSide[kSideListEntries];
    // The mare's side is the same for each pairing, so it is summarized once, before the loop.
    BuildBroodmareSideList(mare, mareSide);
    PedigreeSummary mareSummary;
    SummarizePairPedigree(&mareSummary, mareSide);
    // The list ends at its first id that is not a stallion's; the bound on i stops a list without
    // such an end mark.
    for (uint32_t i = 0; i < kStallionNone && candidates[i] < kStallionNone; ++i) {
        const uint32_t stallion = candidates[i];
        uint16_t pair[kPairListEntries];
        CommonAncestorList common;
        // Shares are in 1/100 %, so pairs whose closest common ancestor has 50 % or more are left
        // out. They do not count towards the ranking either.
        if (FindCommonAncestors(mare, stallion, pair, &common) >= 5000) continue;
        if (GetStallionBookFullFlag(stallion)) continue;
        uint16_t side[kSideListEntries];
        BuildStallionSideList(stallion, side);
        PedigreeSummary stallionSummary;
        SummarizePairPedigree(&stallionSummary, side);
        MatingResult result;
        InitMatingResult(&result, stallionSummary, mareSummary);
        EvaluateMating(&result, stallion, mare, pair, &common);
        // Worked out in signed 64 bits, since speed 30 with inbreeding 20 gives -10, which would
        // wrap when unsigned. Such scores are stored as 0 and tie.
        const int64_t score = static_cast<int64_t>(result.speed) - 2 * static_cast<int64_t>(result.inbreeding);
        scores.push_back(score > 0 ? static_cast<uint32_t>(score) : 0);
        ids.push_back(static_cast<uint16_t>(stallion));
        results.push_back(result);
    }
    const uint32_t count = static_cast<uint32_t>(ids.size());
    if (count == 0) return;
    // The results follow their stallions through the sort by their position in the list.
    std::vector<uint32_t> position(count);
    for (uint32_t i = 0; i < count; ++i) position[i] = i;
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(scores.data(), ids.data(), position.data(), static_cast<int32_t>(count),
                                                  0, CompareKeys, 1);
    for (uint32_t i = 0; i < count; ++i) {
        if (ids[i] != chosen) continue;
        // The sort moved the ids and scores but not the results, so the original position leads
        // back to the right preview.
        const MatingResult& r = results[position[i]];
        // The place becomes a percentage of the list: index 3 of 20 gives 15. A single candidate
        // gives 0 and so falls in the first band.
        LearnPlayerMatingTaste(chosen, MulDiv(i, 100, count), r.stamina, r.soundness, r.potential);
        return;
    }
}

// Moves weight to one of parameters 8 to 14 at the cost of the other six. Key 10 with g = 1 adds 4
// to it and takes 2 from each of the others; a key or g out of range changes nothing.
void ShiftPlayerParamsTowards(uint32_t key, uint32_t g) {
    if (key < 8 || key > 14 || g > 2) return;
    AddPlayerParam(key, 3 + g);
    for (uint32_t p = 8; p <= 14; ++p) {
        if (p != key) SubPlayerParam(p, 1 + g);
    }
}

// Each five points of p select one of parameters 8 to 14, the last taking 30 and above. Parameter
// 15 rises for p below 15, falls from 20 and rests between. With 7 young horses g is 1, so p = 12
// shifts towards 10 and adds 2 to parameter 15.
void LearnPlayerMatingTaste(uint32_t stallion, uint32_t p, uint32_t e2, uint32_t e3, uint32_t e4) {
    const uint32_t young = FindYoungHorsesOfRanchNoFilter(0, nullptr, kRanchPlayer);
    const uint32_t g = young >= 10 ? 0 : young >= 5 ? 1 : 2;
    const uint32_t t1 = 3 + g, t2 = 2 + g, t3 = 1 + g, t4 = 2 + g, t5 = 1 + g;
    if (p < 5) {
        ShiftPlayerParamsTowards(8, g);
        AddPlayerParam(15, t1);
    } else if (p < 10) {
        ShiftPlayerParamsTowards(9, g);
        AddPlayerParam(15, t2);
    } else if (p < 15) {
        ShiftPlayerParamsTowards(10, g);
        AddPlayerParam(15, t3);
    } else if (p < 20) {
        ShiftPlayerParamsTowards(11, g);
    } else if (p < 25) {
        ShiftPlayerParamsTowards(12, g);
        SubPlayerParam(15, t3);
    } else if (p < 30) {
        ShiftPlayerParamsTowards(13, g);
        SubPlayerParam(15, t2);
    } else {
        ShiftPlayerParamsTowards(14, g);
        SubPlayerParam(15, t1);
    }
    ApplyGradedTaste(16, e2, 15, 30, 60, 75, t4, t5);
    // The order is crossed here: e4, the potential, teaches parameter 17, and e3, the soundness,
    // teaches 18.
    ApplyGradedTaste(17, e4, 5, 10, 15, 20, t4, t5);
    ApplyGradedTaste(18, e3, 3, 6, 9, 12, t4, t5);
    ApplyGradedTaste(19, GetStallionStudFee(stallion), 250, 500, 1500, 2000, t4, t5);
}

void LearnPlayerRaceChoiceTaste(uint32_t horse, uint32_t code, uint32_t entered) {
    const RaceSteps steps = StepsByHorseCount();
    const uint16_t c = static_cast<uint16_t>(code);
    const uint32_t race = GetRaceIndexFromCode(c);
    const bool special = IsCrownSeriesRace(race) || AwardsSeriesRight(race);
    // A race passed over teaches only about the special races; parameter 20 needs an entry.
    if (!entered) {
        if (special) SubPlayerParam(21, steps.sub);
        return;
    }
    const bool gradedWinner = IsHorseGradedWinner(horse) != 0;
    // Entering above the horse's class, or in a grade-one race without a graded win, counts as
    // ambition and is tested first, so the cautious case below cannot also apply.
    if (IsRaceAboveHorseClass(horse, race) || (IsGradeOneRace(race) && !gradedWinner)) {
        AddPlayerParam(20, steps.add);
    } else if ((GetCodeType(c) == 2 && race != 735) || (IsOpenGradeRace(race) && gradedWinner)) {
        SubPlayerParam(20, steps.sub);
    }
    if (special) AddPlayerParam(21, steps.add);
}

void LearnPlayerTrainerSpecialityTaste(uint32_t y, uint32_t trainer, uint32_t band) {
    uint32_t add = 0, sub = 0;
    if (!TrainerSteps(band, &add, &sub)) return;
    const uint32_t distance = GetYoungHorseDistance(y);
    bool fits = false;
    // Each speciality has its own test of fit. The distance ones leave gaps: 1700 fits none of
    // cases 2, 3 and 4. Case 0 and unknown values learn nothing, though the steps may already have
    // used a draw.
    switch (GetTrainerSpeciality(trainer)) {
        case 0: return;
        case 1: fits = GetYoungHorseSex(y) == 1; break;
        case 2: fits = distance <= 1600; break;
        case 3: fits = distance >= 1800 && distance <= 2400; break;
        case 4: fits = distance > 2400; break;
        case 5: fits = GetYoungHorseGrowthType(y) == 0; break;
        case 6: fits = GetYoungHorseHealth2(y) >= 2 && GetYoungHorseGuts2(y) >= 2; break;
        default: return;
    }
    // Fit alone is not enough: a fitting horse with speed 49 still takes from the parameter.
    if (fits && GetYoungHorseSpeed(y) > 49) {
        AddPlayerParam(38, add);
    } else {
        SubPlayerParam(38, sub);
    }
}

void LearnPlayerTrainerQualityTaste(uint32_t trainer, uint32_t band) {
    uint32_t add = 0, sub = 0;
    if (!TrainerSteps(band, &add, &sub)) return;
    const uint32_t rank = GetTrainerRankHistory(trainer, 0);
    const uint32_t q = GetTrainerSkillE(trainer) + FloorDiff(101, rank) / 10 + GetTrainerConditioning2(trainer) +
                       GetTrainerConditioning(trainer) + GetTrainerJudgement2(trainer);
    // Integer division sets the limits: a sum of 40 or more adds, one below 30 takes, and 30 to 39
    // changes nothing.
    if (q / 5 > 7) {
        AddPlayerParam(39, add);
    } else if (q / 5 < 6) {
        SubPlayerParam(39, sub);
    }
}

// The step shrinks as the count grows. With a count of 7, a stallion abroad adds 3 and one at home
// takes 2.
void LearnPlayerOverseasStallionTaste(uint32_t stallion, uint32_t count) {
    const uint32_t step = count < 5 ? 0 : count < 10 ? 1 : 2;
    if (IsStallionAbroad(stallion)) {
        AddPlayerParam(43, 4 - step);
    } else {
        SubPlayerParam(43, 3 - step);
    }
}

void LearnPlayerParam44(uint32_t flag) {
    const RaceSteps steps = StepsByHorseCount();
    if (flag) {
        AddPlayerParam(44, steps.add);
    } else {
        SubPlayerParam(44, steps.sub);
    }
}

// A large remaining reserve lowers parameter 42, while an empty one raises it if the strength is
// 90 or less. A reserve of 1 to 9, or an empty one with strength above 90, changes nothing. The
// milder cases draw 0 or 1, so they may also leave it as it was.
void LearnPlayerRetirementTaste(uint32_t racehorse) {
    const uint32_t r = GetHorseGrowthReserve(racehorse);
    if (r >= 20) {
        SubPlayerParam(42, 1 + Rand2());
    } else if (r >= 10) {
        SubPlayerParam(42, Rand2());
    } else if (r == 0) {
        const uint32_t strength = GetHorseStrength(racehorse);
        if (strength <= 70) {
            AddPlayerParam(42, 1 + Rand2());
        } else if (strength <= 90) {
            AddPlayerParam(42, Rand2());
        }
    }
}
