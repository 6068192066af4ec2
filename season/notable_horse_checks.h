// The weekly checks that mark notable horses at the player's stable for the main screen.
#pragma once

#include <cstdint>

inline constexpr uint32_t kNotableCheckCount = 6;

// Check i sets notable flag i when it holds; each looks only on its own date.
using NotableCheck = bool (*)();
extern const NotableCheck NotableHorseChecks[kNotableCheckCount];

// March, fifth week: one of the fastest horses of every kind is the player's.
bool CheckFastestHorseOwned();
// Every week: one of the best runners of this week's grade-one races with a runner of the player
// is his.
bool CheckBestRunnerInGI();
// July, first week: a large crop of noted foals bred at the player's ranch with a weak one among them.
bool CheckFoalCrop();
// January, first week: one of the fastest two-year-olds is the player's home-bred one.
bool CheckFastestTwoYearOld();
// July, fourth week: a fast young horse nobody has bought.
bool CheckFastUnsoldYoungHorse();
// October, fifth week: a stud of fast stallions and broodmares at the player's ranch.
bool CheckStrongStud();

// The six checks after the weekly events; nothing while automatic advance is on. Flags are only
// set here, never cleared.
void RunNotableHorseChecks();
