// The season's answers to the tables and the race engine: the next-race choice.
#include "season/season_hooks.h"

#include "database/table_hooks.h"
#include "season/race_choice.h"

void InstallSeasonHooks() {
    g_TableHooks.planNextRace = PlanNextRace;
    g_TableHooks.replanAfterRace = ReplanAfterRace;
}
