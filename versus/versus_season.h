// The owner-versus season between the options and the final screens: the start selections, the
// stables and debuts, and the race weeks.
#pragma once

#include <cstdint>

class OwnerVersusScreen;

// Broodmares, matings and foals handed out at the start, then the three young-horse selections.
void StartVersusBreeding();
// Yearlings of marked dams leave the home areas, and the rest are thinned at random so that foals
// and yearlings come to at most 700; returns how many were thinned.
uint32_t CullVersusYearlings();
void RunVersusYoungHorseSelections();
// The participants' yearlings become racehorses; the stables are shown.
void PromoteVersusYearlings();
// Trims the racehorse stock and turns the participants' yearlings into racehorses.
void ConvertVersusYearlings();
void ShowVersusStables();
// The week's races are filled; true when the participants run this week.
bool AdvanceVersusWeek();
// Races left with fewer than 5 runners are not run: their runners plan anew and the slot is emptied.
void CancelThinVersusRaces();
void RunVersusRaceWeek(OwnerVersusScreen& screen);
