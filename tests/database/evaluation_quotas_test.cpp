// Owner evaluations, quotas and prices with values worked out by hand from the formulas, including
// the empty markets where nobody qualifies.
#include <gtest/gtest.h>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "tests/database/world11_fixture.h"

namespace {

using world11::World;

// Parameters 1 to 4 are the owner's weights for the four parts, and only their proportion to one
// another matters to the splits.
void SetQuotaParams(uint32_t owner, uint32_t q1, uint32_t q2, uint32_t q3, uint32_t q4) {
    SetOwnerParam(owner, 1, q1);
    SetOwnerParam(owner, 2, q2);
    SetOwnerParam(owner, 3, q3);
    SetOwnerParam(owner, 4, q4);
}

class Evaluation : public World {};

// The split hands out ten places by the four weights. The parts must add up to 10 whatever the
// rounding does, and part 4 lies outside and gets 0.
TEST_F(Evaluation, SplitOfTheTenPlaces) {
    // All zero counts as equal weights: 2.5 places each, which comes out as 3, 3, 2, 2.
    SetQuotaParams(3, 0, 0, 0, 0);
    EXPECT_EQ(SplitStatSeeded(3, 0), 3u);
    EXPECT_EQ(SplitStatSeeded(3, 1), 3u);
    EXPECT_EQ(SplitStatSeeded(3, 2), 2u);
    EXPECT_EQ(SplitStatSeeded(3, 3), 2u);
    EXPECT_EQ(SplitStatSeeded(3, 4), 0u);

    SetQuotaParams(3, 2, 3, 3, 2);   // sum 10, u = 10: no correction draw
    SetRandomSeed(777);
    // The split works with a seed of its own, so the game's seed is noted here and compared after
    // the calls.
    const uint32_t before = GetRandomSeed();
    EXPECT_EQ(SplitStatSeeded(3, 0), 2u);
    EXPECT_EQ(SplitStatSeeded(3, 1), 3u);
    EXPECT_EQ(SplitStatSeeded(3, 2), 3u);
    EXPECT_EQ(SplitStatSeeded(3, 3), 2u);
    EXPECT_EQ(GetRandomSeed(), before) << "the owner's draws leave the game's sequence alone";

    SetQuotaParams(4, 1, 1, 1, 0);   // shares 3, 3, 3, 0: one place drawn
    uint32_t sum = 0;
    // Ten places over three equal weights leave 3 + 3 + 3 = 9. Who gets the tenth is drawn, so the
    // test checks the sum and not the parts.
    for (uint32_t part = 0; part < 4; ++part) sum += SplitStatSeeded(4, part);
    EXPECT_EQ(sum, 10u);
    EXPECT_EQ(SplitStatSeeded(4, 0), SplitStatSeeded(4, 0)) << "the same every time";
    EXPECT_EQ(GetRandomSeed(), before);
}

// SumOwnerQuotaWeights has to run before the quotas mean anything. Until then, and again after the
// total is cleared, other owners get 0.
TEST_F(Evaluation, OwnerQuotas) {
    EXPECT_EQ(GetOwnerQuota(kOwnerPlayer), 10u) << "whatever the total";
    EXPECT_EQ(GetOwnerQuota(3), 0u) << "before the weights are summed";
    EXPECT_EQ(GetOwnerQuotaShare(3, 0), 0u);

    MakeOwner(3, 0, 1);
    MakeOwner(4, 1, 3);
    MakeOwner(5, 2, 3);     // affiliation 2: not counted
    MakeOwner(50, 0, 3);    // a registered profile: not counted
    MakeOwner(kOwnerPlayer, 0, 3);
    MakeOwner(kOwnerPartner, 0, 3);
    EXPECT_EQ(SumOwnerQuotaWeights(), 20u) << "10 + 3 + 7";
    // 800 places shared by weight: 800 x 3 / 20 = 120, and for owner 4 800 x 7 / 20 = 280.
    EXPECT_EQ(GetOwnerQuota(3), 120u);
    EXPECT_EQ(GetOwnerQuota(4), 280u);
    EXPECT_EQ(GetOwnerQuota(kOwnerPartner), 0u);
    // Parameters 1-4 all 0 count as 5 each: g = 600, h = 60, each part 300 -> 30.
    for (uint32_t part = 0; part < 4; ++part) EXPECT_EQ(GetOwnerQuotaShare(3, part), 30u) << part;
    SetQuotaParams(4, 4, 2, 0, 4);   // g = 2800, h = 280
    // The parts follow the parameters, whose sum is 10: 4/10 of 280 is 112 and 2/10 is 56. With
    // the 0 in third place they add up to 280 again.
    EXPECT_EQ(GetOwnerQuotaShare(4, 0), 112u);
    EXPECT_EQ(GetOwnerQuotaShare(4, 1), 56u);
    EXPECT_EQ(GetOwnerQuotaShare(4, 2), 0u) << "2800 - 10 x 280 = 0";
    EXPECT_EQ(GetOwnerQuotaShare(4, 3), 112u);
    ClearOwnerQuotaTotal();
    EXPECT_EQ(GetOwnerQuota(4), 0u);
}

// The quotas divide by totals over the ranches, so a market without ranches must give 0 before any
// division takes place.
TEST_F(Evaluation, RanchQuotasWithAndWithoutRanches) {
    MakeStallion(1, 1);
    EXPECT_EQ(GetRanchBroodmareQuota(1), 0u) << "no ranch of the home areas";
    EXPECT_EQ(GetRanchStallionQuota(1), 0u) << "no ranch keeps stallions";
    uint32_t ranch = 0;
    // 99 stands for no ranch and comes back both as the result and through the pointer.
    EXPECT_EQ(ChooseRanchForStallion(&ranch), 99u);
    EXPECT_EQ(ranch, 99u);

    MakeRanch(1, 0, 0);
    MakeRanch(2, 3, 2);
    MakeRanch(3, 0, 3);
    MakeRanch(9, 8, 3);    // abroad
    MakeRanch(60, 0, 3);   // second table
    EXPECT_EQ(GetRanchStallionQuota(1), 0u) << "ranches, but none with stallion housing";
    // Weights 1 + 5 + 7 = 13: 800 / 13 = 61 places per weight.
    EXPECT_EQ(GetRanchBroodmareQuota(1), 61u);
    // The division is cut before the multiplication: 61 x 5 = 305, where 800 x 5 / 13 would give
    // 307. The order is part of the rule.
    EXPECT_EQ(GetRanchBroodmareQuota(2), 305u);
    EXPECT_EQ(GetRanchBroodmareQuota(3), 427u);

    SetRanchFacilityF(1, 1);
    SetRanchFacilityF(3, 2);
    // With stallion 1 from the start of the test these make five that count.
    for (uint32_t s = 2; s <= 5; ++s) MakeStallion(s, 3);
    MakeStallion(6, 9);    // abroad: not counted
    MakeStallion(7, 3);
    SetStallionState(7, 1);   // pensioned: not counted
    // Five stallions at stud at home, divided by the level of the last ranch with housing (2).
    EXPECT_EQ(GetRanchStallionQuota(3), 4u);
    // 5 / 2 is cut to 2 and multiplied by the ranch's own level: 2 x 1 here and 2 x 2 = 4 for
    // ranch 3.
    EXPECT_EQ(GetRanchStallionQuota(1), 2u);
}

TEST_F(Evaluation, PricesEndOnTheHundredsGrid) {
    // Prices are cut down to whole hundreds, then held between 100 and 999900. The argument is
    // signed, so a negative sum ends at the minimum.
    EXPECT_EQ(FinishPrice(12345), 12300u);
    EXPECT_EQ(FinishPrice(40), 100u);
    EXPECT_EQ(FinishPrice(0), 100u);
    EXPECT_EQ(FinishPrice(-5), 100u);
    EXPECT_EQ(FinishPrice(1500000), 999900u);

    MakeOwner(3, 0, 1);
    MakeYoungHorse(1, 1, 1, 0, 3);
    SetYoungHorseValueCode(1, 50);
    SetYoungHorsePopularity(1, 40);
    // The value code 50 stands for 5000, and 100 / 200 halves it.
    EXPECT_EQ(PriceYoungHorse(1, 0, 3), 2500u) << "5000 x (40 + 20 + 40) / 200";

    MakeBroodmare(1, 1);
    SetBroodmareValueCode(1, 100);   // 10000
    SetBroodmarePopularity(1, 60);
    SetBroodmareAge(1, 5);
    // 10000 / 900 is cut to 11, so the product is 8360 and the grid makes it 8300.
    EXPECT_EQ(PriceBroodmare(1, 0, 3), 8300u) << "2 x 380 x (10000 / 900)";
    MakeStallion(2, 1);
    SetStallionFeeField(2, 10);
    SetBroodmareMate(1, 2);
    SetBroodmarePregnancy(1, 1);
    // 8360 + 160 x 10 = 9960, cut to 9900. The fee is added before the price is rounded.
    EXPECT_EQ(PriceBroodmare(1, 0, 3), 9900u) << "in foal: + 160 x the mate's fee field";
    // An old, unpopular mare: the terms go below zero and count as nothing; wrapping arithmetic
    // would have priced her at the maximum.
    SetBroodmarePregnancy(1, 0);
    SetBroodmarePopularity(1, 0);
    SetBroodmareAge(1, 25);
    EXPECT_EQ(PriceBroodmare(1, 0, 3), 100u);
    EXPECT_EQ(PriceBroodmare(1, 1, 3), 10000u) << "h = 0 - 25 + 17 below zero: no premium";

    SetOwnerRating(3, 50);
    SetStallionAge(2, 10);
    // 500 x 41 = 20500, already on the grid.
    EXPECT_EQ(PriceStallion(2, 3), 20500u) << "500 x (3 + 48 + 10 - 20)";
    SetStallionAge(2, 34);
    EXPECT_EQ(PriceStallion(2, 3), 100u);
}

// Only the distance term varies between the calls, so comparing with the first result isolates it
// from the rest of the evaluation.
TEST_F(Evaluation, TasteTermsAndTrainers) {
    MakeOwner(3, 0, 1);
    MakeYoungHorse(1, 1, 0, 0, 3);
    const uint32_t a = GetYoungHorseAbilityId(1);
    SetOwnerParam(3, 18, 5);
    SetAbilityDistanceCode(a, 0);
    const int32_t shortHorse = EvaluateYoungHorse(3, 1, 5);
    SetAbilityDistanceCode(a, 5);
    EXPECT_EQ(EvaluateYoungHorse(3, 1, 5), shortHorse) << "at or below the parameter: the full term";
    SetOwnerParam(3, 18, 0);
    SetAbilityDistanceCode(a, 9);
    EXPECT_EQ(EvaluateYoungHorse(3, 1, 5), shortHorse - 8) << "2 x (10 - 9) = 2 in place of 10";
}

// Each step changes one input and leaves the others, so every change of the answer has a single
// cause.
TEST_F(Evaluation, TrainerWillingness) {
    MakeTrainer(5);
    SetTrainerSpeciality(5, 0);
    MakeYoungHorse(1, 1, 0, 0, 3);
    const uint32_t a = GetYoungHorseAbilityId(1);
    SetAbilitySpeed(a, 60);
    SetAbilityFlexibility2(a, 2);
    SetAbilityGuts1(a, 2);
    // The value code selects a band that scales the speed; a higher code gives a lower band number
    // and a larger factor.
    SetYoungHorseValueCode(1, 10);   // band 4
    SetTrainerJudgement(5, 10);
    EXPECT_EQ(IsTrainerWillingForYoungHorse(5, 1), 1) << "judgement 10 and more takes the speed unchanged";
    SetTrainerJudgement(5, 5);
    EXPECT_EQ(IsTrainerWillingForYoungHorse(5, 1), 0) << "60 x 90 / 100 = 54";
    // Judgement stays at 5, so it is the better band that makes up for the speed lost to it.
    SetYoungHorseValueCode(1, 100);   // band 0: 110 %
    EXPECT_EQ(IsTrainerWillingForYoungHorse(5, 1), 1);
    SetAbilityGuts1(a, 1);
    EXPECT_EQ(IsTrainerWillingForYoungHorse(5, 1), 0) << "the speciality does not fit";
}

}  // namespace
