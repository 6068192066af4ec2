// The owner-versus mode of the title menu: the kind menu, the participant setup, the options, the
// weeks of the game and the final screens.
#pragma once

#include <cstdint>

// Runs the mode until the player goes back to the title screen.
void RunOwnerVersusMode();
void OwnerVersusMain();

// 0 local play, 1 internet play, 3 leave.
int32_t ChooseVersusKind();
void ExplainVersusMode();
// The local participant setup: nonzero when the participants were registered and installed.
int RunLocalVersusSetup();
// The game from the start selections to its last week, and the end screens.
void OwnerVersusLoop();
void ShowFinalVersusRanking();
// One calendar week; at the year's end the participants' racehorses 0-2899 grow a year older.
void AdvanceVersusCalendar();
