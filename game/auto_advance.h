// The automatic advance: the week-advance dialog's rules and entry, and the progress screen as the
// rest of the program reaches it.
#pragma once

#include <cstdint>

// The five stop switches in the order of their numbers (switch 1 first).
struct AutoStopSwitches {
    bool on[5] = {};
};

// The weeks a run of `weeks` takes when it is cut short at the stop weeks of the switches that are
// on, counted from `weekOfYear` (0-51); never below 1 for a run of at least one week.
uint32_t ApplyAutoStops(uint32_t weeks, uint32_t weekOfYear, const AutoStopSwitches& switches);
// The count after the down or up button, held for `repeatCount` repeats: the step grows with the
// hold and the count stays within 1-52.
uint32_t StepAutoAdvanceDown(uint32_t weeks, uint32_t repeatCount);
uint32_t StepAutoAdvanceUp(uint32_t weeks, uint32_t repeatCount);
// The count the slider gives for a held button at (x, y) of the dialog, 0 outside its areas.
uint32_t AutoAdvanceSliderValue(int32_t x, int32_t y);

// The week-advance dialog of the main screen: 1 when the player confirmed a run.
int RunAutoAdvanceDialog();

// Shows the progress screen in place of the main screen unless it is shown.
void OpenAutoAdvanceScreen();
// Puts the progress screen back on top when it is shown.
void RaiseAutoAdvanceScreen();
// Redraws the progress screen when it is open; nothing otherwise.
void RefreshAutoAdvanceScreen();
// Repaints the progress screen's date and funds when it is open (the funds moved).
void RefreshAutoAdvanceFunds();
// Closes the progress screen when the automatic advance has run its weeks or is stopped.
void CloseAutoAdvanceScreen();
// Shows this week's changes on the progress screen's gauges during the weekly turn.
void AnimateAutoAdvanceGauges();
// Shows the week's gauge changes after the Sunday races.
void ShowAutoAdvanceChanges();
