// The race in progress as the race weekend's events read it.
#include "race/race_event_facts.h"

#include <algorithm>

#include "events/event_hooks.h"
#include "events/race_facts.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/runner_source.h"

namespace {

// Works on the main conditions and field only. Horse, popularity rank, finish place and ownership
// are indexed by runner, while the finish order is indexed by place and holds runners, so the two
// kinds of index must not be mixed.
void ReadMainRaceFacts(RaceEventFacts& f) {
    // Resetting first leaves the entries past the runner count, and the player's horse when there
    // is none, at their defaults instead of the previous race's values.
    f = RaceEventFacts{};
    const uint32_t count = std::min<uint32_t>(g_RunnerCount, kRaceFactRunners);
    f.runnerCount = count;
    for (uint32_t i = 0; i < count; ++i) {
        f.horse[i] = static_cast<uint16_t>(g_MainRunnerSource.GetHorseId(i));
        f.popularityRank[i] = g_PopularityRanks[i];
        f.popularityOrder[i] = g_PopularityOrder[i];
        f.finishOrder[i] = g_FinishOrder[i];
        f.finishPlace[i] = g_FinishPlace[i];
        f.playerOwned[i] = static_cast<uint8_t>(g_RaceRunners[i].IsPlayerOwned());
    }
    // A player index outside the copied runners becomes kRaceFactRunners, which fails the bounds
    // test below and so is never used as an index.
    f.playerRunner = g_PlayerRunnerIndex < count ? g_PlayerRunnerIndex : kRaceFactRunners;
    if (f.playerRunner < count && g_MainRunnerSource.HasPlayerRunner()) f.playerHorse = f.horse[f.playerRunner];
    f.raceClass = g_MainRaceConditions.GetClass();
    f.meetingType = g_MainRaceConditions.GetMeetingType();
    f.raceId = g_RaceId;
    f.raceCode = static_cast<uint16_t>(g_MainRaceConditions.GetRaceCode());
    f.racecourse = g_RaceCourse;
    f.raceFlags = g_RaceFlags;
    f.chosenCourse = g_MainRaceConditions.GetChosenCourse();
    f.selectedMarked = g_RaceDaySelection.IsSelectedMarked();
}

}  // namespace

void InstallRaceEventFacts() {
    g_EventHooks.readRaceFacts = ReadMainRaceFacts;
    // Only ever sets the day flag, so calling it twice for one slot changes nothing more.
    g_EventHooks.watchVenueDay = [](uint32_t venueSlot) { g_RaceDaySelection.SetDayFlag(venueSlot, 1); };
}
