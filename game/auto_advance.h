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
