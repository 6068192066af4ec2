// The game's own event tables: each category's list of conditions and actions, from the event
// files. The event manager sits below them and is handed them at start-up.
#include "events/event_tables.h"

#include "events/command_events.h"
#include "events/event_manager.h"
#include "events/owner_visit_events.h"
#include "events/race_day_events.h"
#include "events/visit_events.h"
#include "events/weekly_events.h"

namespace {

EventTableList OwnEventTable(int category) {
    if (category == kEventWeekly) return {kWeeklyEventConditions, kWeeklyEventActions, kWeeklyEventCount};
    if (category == kEventCommand) return {kCommandEventConditions, kCommandEventActions, kCommandEventCount};
    if (category == kEventPreRace) return {kPreRaceEventConditions, kPreRaceEventActions, kPreRaceEventCount};
    if (category == kEventRaceDayStart) return {kRaceDayEventConditions, kRaceDayEventActions, kRaceDayEventCount};
    if (category == kEventAfterRace) return {kAfterRaceEventConditions, kAfterRaceEventActions, kAfterRaceEventCount};
    if (category == kEventTrainerVisit)
        return {kTrainerVisitEventConditions, kTrainerVisitEventActions, kTrainerVisitEventCount};
    if (category == kEventOwnerVisit) return {kOwnerVisitEventConditions, kOwnerVisitEventActions, kOwnerVisitEventCount};
    if (category == kEventRanchVisit) return {kRanchVisitEventConditions, kRanchVisitEventActions, kRanchVisitEventCount};
    return {};
}

}  // namespace

void InstallEventTables() { SetEventTableSource(OwnEventTable); }
