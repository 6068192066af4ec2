// The weekly events of slots 0-31.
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

int WeeklyEventCond015() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction015() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond016() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction016() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond017() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction017() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond018() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction018() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond019() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction019() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond020() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction020() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond021() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction021() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond022() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction022() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond023() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction023() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond024() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction024() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond025() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction025() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond026() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction026() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond027() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction027() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond028() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction028() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond029() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction029() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond030() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction030() {
    // Least form: never reached while the condition is never true.
    return 0;
}

int WeeklyEventCond031() {
    // Least form: the event is not written yet, so it never becomes due.
    return 0;
}

int WeeklyEventAction031() {
    // Least form: never reached while the condition is never true.
    return 0;
}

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
    WeeklyEventCond015,
    WeeklyEventCond016,
    WeeklyEventCond017,
    WeeklyEventCond018,
    WeeklyEventCond019,
    WeeklyEventCond020,
    WeeklyEventCond021,
    WeeklyEventCond022,
    WeeklyEventCond023,
    WeeklyEventCond024,
    WeeklyEventCond025,
    WeeklyEventCond026,
    WeeklyEventCond027,
    WeeklyEventCond028,
    WeeklyEventCond029,
    WeeklyEventCond030,
    WeeklyEventCond031,
    WeeklyEventCond032,
    WeeklyEventCond033,
    WeeklyEventCond034,
    WeeklyEventCond035,
    WeeklyEventCond036,
    WeeklyEventCond037,
    WeeklyEventCond038,
    WeeklyEventCond039,
    WeeklyEventCond040,
    WeeklyEventCond041,
    WeeklyEventCond042,
    WeeklyEventCond043,
    WeeklyEventCond044,
    WeeklyEventCond045,
    WeeklyEventCond046,
    WeeklyEventCond047,
    WeeklyEventCond048,
    WeeklyEventCond049,
    WeeklyEventCond050,
    WeeklyEventCond051,
    WeeklyEventCond052,
    WeeklyEventCond053,
    WeeklyEventCond054,
    WeeklyEventCond055,
    WeeklyEventCond056,
    WeeklyEventCond057,
    WeeklyEventCond058,
    WeeklyEventCond059,
    WeeklyEventCond060,
    WeeklyEventCond061,
    WeeklyEventCond062,
    WeeklyEventCond063,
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
    WeeklyEventAction015,
    WeeklyEventAction016,
    WeeklyEventAction017,
    WeeklyEventAction018,
    WeeklyEventAction019,
    WeeklyEventAction020,
    WeeklyEventAction021,
    WeeklyEventAction022,
    WeeklyEventAction023,
    WeeklyEventAction024,
    WeeklyEventAction025,
    WeeklyEventAction026,
    WeeklyEventAction027,
    WeeklyEventAction028,
    WeeklyEventAction029,
    WeeklyEventAction030,
    WeeklyEventAction031,
    WeeklyEventAction032,
    WeeklyEventAction033,
    WeeklyEventAction034,
    WeeklyEventAction035,
    WeeklyEventAction036,
    WeeklyEventAction037,
    WeeklyEventAction038,
    WeeklyEventAction039,
    WeeklyEventAction040,
    WeeklyEventAction041,
    WeeklyEventAction042,
    WeeklyEventAction043,
    WeeklyEventAction044,
    WeeklyEventAction045,
    WeeklyEventAction046,
    WeeklyEventAction047,
    WeeklyEventAction048,
    WeeklyEventAction049,
    WeeklyEventAction050,
    WeeklyEventAction051,
    WeeklyEventAction052,
    WeeklyEventAction053,
    WeeklyEventAction054,
    WeeklyEventAction055,
    WeeklyEventAction056,
    WeeklyEventAction057,
    WeeklyEventAction058,
    WeeklyEventAction059,
    WeeklyEventAction060,
    WeeklyEventAction061,
    WeeklyEventAction062,
    WeeklyEventAction063,
};
