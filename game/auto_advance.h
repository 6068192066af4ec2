// The automatic-advance progress screen as the rest of the program reaches it.
#pragma once

// Redraws the progress screen when it is open; nothing otherwise.
void RefreshAutoAdvanceScreen();
// Closes the progress screen when the automatic advance has run its weeks.
void CloseAutoAdvanceScreen();
// Shows this week's changes on the progress screen's gauges during the weekly turn.
void AnimateAutoAdvanceGauges();
// Shows the week's gauge changes after the Sunday races.
void ShowAutoAdvanceChanges();
// The week-advance dialog of the main screen; non-zero when an automatic advance was started.
int RunAutoAdvanceDialog();
// Opens the progress screen over the main screen while automatic advance runs.
void OpenAutoAdvanceScreen();
// Brings the progress screen to the front when it is open.
void RaiseAutoAdvanceScreen();
