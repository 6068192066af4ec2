// Setting up a race of the main game's race day and running a prepared race.
#include "race/race_drivers.h"

#include "database/storage/calendar.h"
#include "database/storage/race_slot_code.h"
#include "framework/numbers.h"
#include "race/race_day_selection.h"
#include "race/race_result_screen.h"
#include "race/race_story_flags.h"
#include "race/race_view.h"
#include "race/result_recording.h"

namespace {

constexpr uint32_t kMinRaceField = 5;

}  // namespace

void SetUpMainGameRace(uint32_t meetingType, uint32_t raceNumber, int shown) {
    // Week phase 1 is the first race day, phase 2 the second.
    const uint32_t day = SubtractToZero(GetWeekPhase(), 1);
    const uint16_t code = MakeRaceCode(GetPeriod(), GetWeekOfPeriod(), day, meetingType, raceNumber, 0);
    SetUpMainRaceConditions(code, shown);
    g_MainRaceConditions.SetChosenCourse(g_RaceDaySelection.GetCourse());
    g_MainRunnerSource.BuildField(g_MainRaceConditions);
}

void RunRace(RaceConditions& conditions, RunnerSource& source) {
    const bool field = GetFieldRunnerCount() >= kMinRaceField;
    if (field) {
        ApplyRaceDayCondition(source, conditions);
        g_RaceView.Run(conditions, source);
        ShowRaceResult(conditions, source);
    }
    // Only a main-game race run on the main conditions and field is recorded: a custom race or a
    // replay (outside input) that left race mode 0 must never write the main field into the game.
    if (g_RaceMode != kRaceModeMain || &conditions != &g_MainRaceConditions || &source != &g_MainRunnerSource) return;
    ProcessRaceResults();
    if (field && conditions.IsGraded() && source.HasPlayerRunner()) {
        SetRaceStoryFlag(kStoryRanGraded);
        if (conditions.IsGradeOne()) SetRaceStoryFlag(kStoryRanGradeOne);
    }
}
