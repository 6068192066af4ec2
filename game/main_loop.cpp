// The main loop of a game and the calendar steps.
#include "game/main_loop.h"

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "framework/app.h"
#include "game/auto_advance.h"
#include "game/main_screen.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/sound.h"
#include "raceday/race_weekend.h"
#include "season/month_end.h"
#include "season/weekly_housekeeping.h"
#include "season/year_end.h"
#include "season/year_end_review.h"


namespace {

constexpr uint32_t kLastYearCounter = 10000;
constexpr uint32_t kLastPlayableYear = 9999;
constexpr uint32_t kGameEndMessage = 7005;

}  // namespace

void RunMainLoop() {
    // An end request still set from an earlier game would otherwise break the loop at its first
    // check.
    SetEndRequested(0);
    for (;;) {
        const uint32_t phase = GetWeekPhase();
        if (phase != 0) {
            GetDialogue().Trace(phase == 1 ? "RaceWeekendScreen 1" : "RaceWeekendScreen 2");
            RaceWeekendScreen();
            if (phase == 2) {
                if (IsAutoAdvanceOn()) ShowAutoAdvanceChanges();
                // Month end runs before AdvancePhase, so it still sees the closing week's date; an
                // end requested there leaves the calendar unstepped.
                if (IsLastWeekOfMonth()) {
                    GetDialogue().Trace("RunMonthEnd");
                    RunMonthEnd();
                    if (IsEndRequested()) break;
                }
            }
        } else {
            // RunCommandPhase clears the skip flag once its screen is up, so a flag found set
            // afterwards was raised during that phase.
            RunCommandPhase();
            // A game loaded from the main screen opens its own week's command phase again.
            if (GetSkipWeeklyTurn()) continue;
            if (IsEndRequested()) break;
            RunWeeklyHousekeeping();
        }
        AdvancePhase();
        if (CheckGameEnd() && IsEndRequested()) break;
    }
    StopMusic();
}

void AdvancePhase() {
    // The larger unit moves first, while the smaller still holds its last value: phase 2 of week 3
    // in period 12 runs the year close, then steps period, week and phase.
    if (GetWeekPhase() == 2) AdvanceWeek();
    StepWeekPhase();
}

void AdvanceWeek() {
    if (GetWeekOfPeriod() == 3) AdvancePeriod();
    StepWeekCounter();
}

void AdvancePeriod() {
    if (GetPeriod() == 12) {
        GetDialogue().Trace("RunYearEndReview");
        RunYearEndReview();
        // Year 9999 skips RunYearEnd and only steps the counter to 10000, which CheckGameEnd looks
        // for after this phase step.
        if (GetYearMod10000() >= kLastPlayableYear) {
            StepYearCounter();
        } else {
            GetDialogue().Trace("RunYearEnd");
            RunYearEnd();
        }
    }
    StepPeriodCounter();
}

int CheckGameEnd() {
    if (GetYear() != kLastYearCounter) return 0;
    // Stopped before the refresh, because RefreshMainScreen reopens the progress screen while
    // automatic advance is on.
    if (IsAutoAdvanceOn()) StopAutoAdvance();
    RefreshMainScreen(1, 0);
    StopMusic();
    GetDialogue().Say(CurrentSecretarySpeaker(), kGameEndMessage);
    SetEndRequested(1);
    return 1;
}
