// The weekly events of slots 32-63: the end of owner 11's story, the first-year talks of owners 13,
// 7 and 35, owner 23's rivalry, the jockey partnership, the partner club's founding, the yearly
// owner-group lists and the group owners' remarks on their horses.
#pragma once

#include <cstdint>

// The list builders and checks the conditions use.
// Condition 42's jockeys: close ones (affinity above 49) and this year's promising newcomers.
uint32_t IsCloseJockey(uint32_t jockey);
uint32_t IsPromisingNewJockey(uint32_t jockey);
// A race slot code of last week.
uint32_t IsLastWeekSlot(uint32_t code);
// A farm of the player's area (suffix 1 or 2) that is not owner 13's.
uint32_t IsNeighbourFarm(uint32_t ranch);
// A horse whose planned race is valid and 2-9 weeks ahead.
uint32_t HasRaceInTwoToNineWeeks(uint32_t horse);
// A young horse of speed 60-65 that is not the player's.
uint32_t IsGiftYoungHorse(uint32_t youngHorse);

// The horse's last race was a valid code run last week, a graded race, and the horse won it.
bool WonGradedRaceLastWeek(uint32_t racehorse);
// The first horse of group 0-7's list (owners 40-47) that won a graded race last week becomes the
// subject; the action is the owner's remark, used up quietly after a grade-one win.
int GroupGradedWinCondition(uint32_t group);
int GroupGradedWinAction(uint32_t group);

// The special person becomes the club's partner: owner 57 takes the person's names, face, sex and
// parameter row.
void MakeClubPartner(uint32_t person);

int WeeklyEventCond032();
int WeeklyEventAction032();
int WeeklyEventCond033();
int WeeklyEventAction033();
int WeeklyEventCond034();
int WeeklyEventAction034();
int WeeklyEventCond035();
int WeeklyEventAction035();
int WeeklyEventCond036();
int WeeklyEventAction036();
int WeeklyEventCond037();
int WeeklyEventAction037();
int WeeklyEventCond038();
int WeeklyEventAction038();
int WeeklyEventCond039();
int WeeklyEventAction039();
int WeeklyEventCond040();
int WeeklyEventAction040();
int WeeklyEventCond041();
int WeeklyEventAction041();
int WeeklyEventCond042();
int WeeklyEventAction042();
int WeeklyEventCond043();
int WeeklyEventAction043();
int WeeklyEventCond045();
int WeeklyEventAction045();
int WeeklyEventCond046();
int WeeklyEventAction046();
int WeeklyEventCond047();
int WeeklyEventAction047();
int WeeklyEventCond048();
int WeeklyEventAction048();
int WeeklyEventCond049();
int WeeklyEventAction049();
int WeeklyEventCond050();
int WeeklyEventAction050();
int WeeklyEventCond051();
int WeeklyEventAction051();
int WeeklyEventAction052();
int WeeklyEventCond053();
int WeeklyEventAction053();
int WeeklyEventCond054();
int WeeklyEventAction054();
int WeeklyEventCond055();
int WeeklyEventAction055();
int WeeklyEventCond056();
int WeeklyEventAction056();
int WeeklyEventCond057();
int WeeklyEventAction057();
int WeeklyEventCond058();
int WeeklyEventAction058();
int WeeklyEventCond059();
int WeeklyEventAction059();
int WeeklyEventCond060();
int WeeklyEventAction060();
int WeeklyEventCond061();
int WeeklyEventAction061();
int WeeklyEventCond062();
int WeeklyEventAction062();
int WeeklyEventCond063();
int WeeklyEventAction063();
