// The week list features: once per opening of the magazine the week's rule picks the subjects of
// the features page's first article into the week's record, titles contents headline 6 and gives
// the article's height.
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

// Runs the rule of a week (1-51; week 0 has no list feature): 1 when it ran.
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

// The rules of weeks 26-51.
int32_t RunLateWeekListRule(MagazineData& data, uint32_t week);
// The young horses to watch, chosen for the features page's second article: t is the week of the
// year + 1; 1 when the week has the article (contents headline 7, featureHeight set).
int32_t BuildWeekEntrantFeature(MagazineData& data, uint32_t t);
// True when the race of `code` runs at the racecourse within the four weeks of its meeting (0-4).
bool IsRaceInMeetingWindow(uint16_t code, uint32_t racecourse, uint32_t meeting);
// The promise of a young racehorse: speed, five trait parts, the sire's fee and, for the detailed
// range, popularity and the dam's value.
uint32_t GetProspectScore(uint32_t horse);
// The milestone article of page 2: the owner (the player first) or else the jockey who just
// reached a hundredth win, with contents headline 8; 1 when there is one.
int32_t BuildMilestoneArticle(MagazineData& data);

// The ranch of the weeks-40 and 41 spotlight (large: facility A 2-3, else 0-1) with its two best
// racehorses of three and older; ranch 98 when none passes. False when the heaps gave no room.
bool PickRanchSpotlight(bool large, RanchSpotlightRecord& out);
// The retirement quota group of a racehorse (sex + 2 x age - 8; a gelding falls in the male
// group of the next age); -1 outside groups 0-7.
int32_t RetirementQuotaGroup(uint32_t sex, uint32_t age);
// Adds this season's result of one series race: 12, 6, 4, 3, 2, 1 points to the first six, each
// horse's best race the one of most points (the first on a tie). Arrays over all racehorse ids.
void AddSeriesRacePoints(uint16_t code, uint32_t* totals, uint32_t* bestPoints, uint16_t* bestRace);
