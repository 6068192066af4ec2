// The yearly happenings of breeding: pairings and the distribution of young horses (the foals are
// in foal_generation.h).
#pragma once

// Computer owners' broodmares are paired with stallions (computer_matings.cpp).
void PairComputerBroodmares();
// Computer owners take unowned young horses by ranking and quota.
void DistributeYoungHorsesMay();
// Computer owners take the remaining unowned young horses.
void DistributeYoungHorsesSeptember();
// Each computer owner picks broodmares by score.
void ChooseMaresForComputerOwners();
// Per group of young horses the best stay and the rest change hands.
void RegroupYoungHorses();
