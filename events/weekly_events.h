// The weekly events (category 1) as far as they are built: the endings, anniversaries and group
// introductions of slots 0-6 and the opening scenes of the first weeks of a year, slots 7-14.
#pragma once

#include <cstdint>

#include "events/event_manager.h"

inline constexpr uint32_t kWeeklyEventCount = 15;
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
int WeeklyEventAction004();
int WeeklyEventCond005();
int WeeklyEventAction005();
int WeeklyEventCond006();
int WeeklyEventAction006();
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
