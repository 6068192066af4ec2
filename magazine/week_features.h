// The week list features: once per opening of the magazine the week's rule picks the subjects of
// the features page's first article into the week's record, titles contents headline 6 and gives
// the article's height.
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

// Runs the rule of a week (1-25 here; the later weeks and week 0 have none yet): 1 when it ran.
int32_t RunWeekListRule(MagazineData& data, uint32_t week);

// Poll votes of an open-class colt: points for looks, temper, breeding and record, times its
// earnings per racing year past two, over ten (0 for a horse of two or younger).
uint32_t GetColtPollVotes(uint32_t horse);

// The horse's wins on heavy going (going 2 or 3) over its stored results, with the race index
// of the one earliest in the calendar (0xFFFF none) and its winning margin in tenths.
struct HeavyGoingWins {
    uint32_t count;
    uint16_t race;
    uint32_t margin;
};
HeavyGoingWins CountHeavyGoingWins(uint32_t horse);

// Up to four foals (2400 none) by value: sex 0 colts, 1 fillies; tier 0 by the ten highest-fee
// sires, tier 1 by the other sires standing at home. False when the work heaps could not give the
// scratch arrays (the list is then all none).
bool PickFoalsBySireTier(uint32_t sex, uint32_t tier, uint16_t out[4]);

// The winners and best home runners of this season's two races of the given slot codes.
void PickClassicPairWinners(uint16_t first, uint16_t second, RacePairRecord& out);

// Least-form hooks of the later selections the list feature runs after the week's rule.
int32_t RunLateWeekListRule(MagazineData& data, uint32_t week);
int32_t BuildWeekEntrantFeature(MagazineData& data, uint32_t week);
int32_t SelectMilestoneArticle(MagazineData& data);
