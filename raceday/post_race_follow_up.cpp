// The follow-up of the player's runners after a race.
#include "raceday/post_race_follow_up.h"

#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "info/dialogue.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/payouts.h"
#include "season/race_choice.h"

namespace {

constexpr uint32_t kFewestFollowedUp = 5;

}  // namespace

void ProcessMainGameRaceTitles() {
    // Least form: no news, series standings or offers yet; the player's runners get their next
    // races and the payouts are settled.
    if (GetFieldRunnerCount() < kFewestFollowedUp) return;
    Dialogue& d = GetDialogue();
    const bool talking = d.IsTalking();
    const uint16_t code = static_cast<uint16_t>(g_MainRaceConditions.GetRaceCode());
    for (uint32_t place = 0; place < GetFieldRunnerCount(); ++place) {
        const uint32_t horse = g_MainRunnerSource.GetHorseId(ClampRunnerIndex(g_FinishOrder[place]));
        if (horse >= kRacehorseNone || !IsPlayerHorse(horse)) continue;
        if (IsSameRaceSlot(static_cast<uint16_t>(GetHorseNextRace(horse)), code)) ReplanAfterRace(g_RaceId, horse, place);
    }
    RunPayoutWindow([](int32_t speaker) { GetDialogue().Open(speaker); });
    if (!talking && d.IsTalking()) d.Close();
}
