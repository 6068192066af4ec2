// The weekly events of slots 64-95: the remaining group owners' graded wins, the sale-pool work
// lists, the six special persons' visits and their yearly young-horse offer, the series bonus, the
// facility report, the uncle's two visits and the chance events at the player's ranch.
#pragma once

#include <cstdint>

// The fastest noted yearling of speed 70 or more (the first among equals); 2401 for none.
uint32_t PickBestNotedYearling();

// The first of the player's horses in the stored results of this season's series races (races in
// series order, runners in finishing order): 1 and the horse, else 0.
int FindSeriesRunner(uint32_t* racehorse);

// The offer scene of variant 0-8 for the young horse; 1 (0 for a variant outside the table).
int RunWeeklyEvent084Variant(uint32_t variant, uint32_t youngHorse);
int WeeklyEvent084Variant0(uint32_t youngHorse);
int WeeklyEvent084Variant1(uint32_t youngHorse);
int WeeklyEvent084Variant2(uint32_t youngHorse);
int WeeklyEvent084Variant3(uint32_t youngHorse);
int WeeklyEvent084Variant4(uint32_t youngHorse);
int WeeklyEvent084Variant5(uint32_t youngHorse);
int WeeklyEvent084Variant6(uint32_t youngHorse);
int WeeklyEvent084Variant7(uint32_t youngHorse);
int WeeklyEvent084Variant8(uint32_t youngHorse);

int WeeklyEventCond064();
int WeeklyEventAction064();
int WeeklyEventCond065();
int WeeklyEventAction065();
int WeeklyEventCond066();
int WeeklyEventAction066();
int WeeklyEventCond067();
int WeeklyEventAction067();
int WeeklyEventCond068();
int WeeklyEventAction068();
int WeeklyEventCond069();
int WeeklyEventAction069();
int WeeklyEventCond070();
int WeeklyEventAction070();
int WeeklyEventCond071();
int WeeklyEventAction071();
int WeeklyEventCond072();
int WeeklyEventAction072();
int WeeklyEventCond073();
int WeeklyEventAction073();
int WeeklyEventCond074();
int WeeklyEventAction074();
int WeeklyEventCond075();
int WeeklyEventAction075();
int WeeklyEventCond076();
int WeeklyEventAction076();
int WeeklyEventCond077();
int WeeklyEventAction077();
int WeeklyEventCond078();
int WeeklyEventAction078();
int WeeklyEventCond079();
int WeeklyEventAction079();
int WeeklyEventCond080();
int WeeklyEventAction080();
int WeeklyEventCond081();
int WeeklyEventAction081();
int WeeklyEventCond082();
int WeeklyEventAction082();
int WeeklyEventCond083();
int WeeklyEventAction083();
int WeeklyEventCond084();
int WeeklyEventAction084();
int WeeklyEventCond085();
int WeeklyEventAction085();
int WeeklyEventCond086();
int WeeklyEventAction086();
int WeeklyEventCond087();
int WeeklyEventAction087();
int WeeklyEventCond088();
int WeeklyEventAction088();
int WeeklyEventCond089();
int WeeklyEventAction089();
int WeeklyEventCond090();
int WeeklyEventAction090();
int WeeklyEventCond091();
int WeeklyEventAction091();
int WeeklyEventCond092();
int WeeklyEventAction092();
int WeeklyEventCond093();
int WeeklyEventAction093();
int WeeklyEventCond094();
int WeeklyEventAction094();
int WeeklyEventCond095();
int WeeklyEventAction095();
