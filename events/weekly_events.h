// The weekly events (category 1): the endings, anniversaries and group introductions of slots
// 0-6, the opening scenes of the first weeks of a year (7-14), the sire-line discovery, the first
// year's explanations, the first wins, the rest reports and the story of owner 11 (15-31), slots
// 32-63 (events/weekly_events_32.h), 64-95 (events/weekly_events_64.h) and 96-127
// (events/weekly_events_96.h): 128 rows in slot order.
#pragma once

#include <cstdint>

#include "events/event_manager.h"
#include "events/weekly_events_32.h"
#include "events/weekly_events_64.h"
#include "events/weekly_events_96.h"

inline constexpr uint32_t kWeeklyEventCount = 128;
extern const EventFunction kWeeklyEventConditions[kWeeklyEventCount];
extern const EventFunction kWeeklyEventActions[kWeeklyEventCount];

int WeeklyEventCond000();
int WeeklyEventAction000();
int WeeklyEventCond001();
int WeeklyEventAction001();
int WeeklyEventCond002();
int WeeklyEventAction002();
int WeeklyEventCond003();
int WeeklyEventAction003();
int WeeklyEventCond004();
int RunPartnerReview();
int WeeklyEventCond005();
int RunManagerReview();
int WeeklyEventCond006();
int RunGroupIntroduction();
int WeeklyEventCond007();
int WeeklyEventAction007();
int WeeklyEventCond008();
int WeeklyEventAction008();
int WeeklyEventCond009();
int WeeklyEventAction009();
int WeeklyEventCond010();
int WeeklyEventAction010();
int WeeklyEventCond011();
int WeeklyEventAction011();
int WeeklyEventCond012();
int WeeklyEventAction012();
int WeeklyEventCond013();
int WeeklyEventAction013();
int WeeklyEventCond014();
int WeeklyEventAction014();
int WeeklyEventCond015();
int WeeklyEventAction015();
int WeeklyEventCond016();
int WeeklyEventAction016();
int WeeklyEventCond017();
int WeeklyEventAction017();
int WeeklyEventCond018();
int WeeklyEventAction018();
int WeeklyEventCond019();
int WeeklyEventAction019();
int WeeklyEventCond020();
int WeeklyEventAction020();
int WeeklyEventCond021();
int WeeklyEventAction021();
int WeeklyEventCond022();
int WeeklyEventAction022();
int WeeklyEventCond023();
int WeeklyEventAction023();
int WeeklyEventCond024();
int WeeklyEventAction024();
int WeeklyEventCond025();
int WeeklyEventAction025();
int WeeklyEventCond026();
int WeeklyEventAction026();
int WeeklyEventCond027();
int WeeklyEventAction027();
int WeeklyEventCond028();
int WeeklyEventAction028();
int WeeklyEventCond029();
int WeeklyEventAction029();
int WeeklyEventCond030();
int WeeklyEventAction030();
int WeeklyEventCond031();
int WeeklyEventAction031();

// Part of the group owners' introduction: the owner speaks his four lines in the open talk.
void IntroduceGroupMember(uint32_t owner);
