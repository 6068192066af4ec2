// The season's answers to the tables, the race engine, the events and the information windows:
// the next-race choice, the ranch manager's remarks on a stallion or a broodmare, the stable
// reservation of a young horse and the fan-vote ranking the owners talk about.
#include "season/season_hooks.h"

#include <algorithm>

#include "database/storage/table_hooks.h"
#include "events/event_hooks.h"
#include "info/window_hooks.h"
#include "season/fan_vote.h"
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
    g_EventHooks.rankFanVote = [](uint16_t code, uint16_t* topTen) {
        FanVoteTop top{};
        RankFanVoteCandidates(code, top, false);
        std::copy(top.top10Ids, top.top10Ids + 10, topTen);
    };
}
