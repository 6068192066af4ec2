// The weekly events of slots 0-14.
#include "events/weekly_events.h"

#include "database/calendar.h"
#include "database/game_state.h"
#include "events/opening_scenes.h"

namespace {

bool IsCalendarWeek(uint32_t month, uint32_t week) { return GetCalendarMonth() == month && GetCalendarWeek() == week; }

// An opening scene plays once per game; under automatic advance nobody watches, so it is used up
// without playing.
int PlayOpeningScene(void (*scene)()) {
    if (!IsAutoAdvanceOn()) scene();
    return 1;
}

}  // namespace

int WeeklyEventCond000() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction000() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond001() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction001() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond002() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction002() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond003() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction003() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond004() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction004() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond005() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction005() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond006() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction006() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond007() { return IsCalendarWeek(0, 0) ? 1 : 0; }

int WeeklyEventAction007() { return PlayOpeningScene(WeeklyEventScene007); }

int WeeklyEventCond008() { return IsCalendarWeek(0, 1) ? 1 : 0; }

int WeeklyEventAction008() { return PlayOpeningScene(WeeklyEventScene008); }

int WeeklyEventCond009() { return IsCalendarWeek(0, 2) ? 1 : 0; }

int WeeklyEventAction009() { return PlayOpeningScene(WeeklyEventScene009); }

int WeeklyEventCond010() { return IsCalendarWeek(0, 3) ? 1 : 0; }

int WeeklyEventAction010() { return PlayOpeningScene(WeeklyEventScene010); }

int WeeklyEventCond011() { return IsCalendarWeek(1, 0) ? 1 : 0; }

int WeeklyEventAction011() { return PlayOpeningScene(WeeklyEventScene011); }

int WeeklyEventCond012() { return IsCalendarWeek(1, 1) ? 1 : 0; }

int WeeklyEventAction012() { return PlayOpeningScene(WeeklyEventScene012); }

int WeeklyEventCond013() { return IsCalendarWeek(1, 2) ? 1 : 0; }

int WeeklyEventAction013() { return PlayOpeningScene(WeeklyEventScene013); }

int WeeklyEventCond014() { return IsCalendarWeek(6, 0) ? 1 : 0; }

int WeeklyEventAction014() { return PlayOpeningScene(WeeklyEventScene014); }

const EventFunction kWeeklyEventConditions[kWeeklyEventCount] = {
    WeeklyEventCond000,
    WeeklyEventCond001,
    WeeklyEventCond002,
    WeeklyEventCond003,
    WeeklyEventCond004,
    WeeklyEventCond005,
    WeeklyEventCond006,
    WeeklyEventCond007,
    WeeklyEventCond008,
    WeeklyEventCond009,
    WeeklyEventCond010,
    WeeklyEventCond011,
    WeeklyEventCond012,
    WeeklyEventCond013,
    WeeklyEventCond014,
};

const EventFunction kWeeklyEventActions[kWeeklyEventCount] = {
    WeeklyEventAction000,
    WeeklyEventAction001,
    WeeklyEventAction002,
    WeeklyEventAction003,
    WeeklyEventAction004,
    WeeklyEventAction005,
    WeeklyEventAction006,
    WeeklyEventAction007,
    WeeklyEventAction008,
    WeeklyEventAction009,
    WeeklyEventAction010,
    WeeklyEventAction011,
    WeeklyEventAction012,
    WeeklyEventAction013,
    WeeklyEventAction014,
};
