// The season's answers to the tables, the race engine and the information windows: the next-race
// choice, the ranch manager's remarks on a stallion or a broodmare, and the stable reservation of
// a young horse.
#include "season/season_hooks.h"

#include "database/table_hooks.h"
#include "info/window_hooks.h"
#include "season/manager_remarks.h"
#include "season/race_choice.h"
#include "season/stable_reservations.h"

void InstallSeasonHooks() {
    g_TableHooks.planNextRace = PlanNextRace;
    g_TableHooks.replanAfterRace = ReplanAfterRace;
    g_WindowHooks.talkStallionRemark = TalkStallionRemark;
    g_WindowHooks.talkStallionProspects = TalkStallionProspects;
    g_WindowHooks.talkStallionStanding = TalkStallionStanding;
    g_WindowHooks.talkBroodmareCondition = TalkBroodmareCondition;
    g_WindowHooks.talkBroodmareValue = TalkBroodmareValue;
    g_WindowHooks.talkBroodmareOutlook = TalkBroodmareOutlook;
    g_WindowHooks.reserveStableForYoungHorse = ReserveStableForYoungHorse;
}
