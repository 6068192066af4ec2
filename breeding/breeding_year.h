// The yearly happenings of breeding: foals, pairings and the distribution of young horses.
#pragma once

// Every pregnant broodmare gets her foal.
void GenerateFoals();
// Computer owners' broodmares are paired with stallions.
void PairComputerBroodmares();
// Breeders keep their foals, owners buy foals privately and the sale pool takes its block. This
// step, the September one and the regrouping live in young_horse_distribution.cpp.
void DistributeYoungHorsesMay();
// Owners buy unowned yearlings privately and the rest are placed with the owners.
void DistributeYoungHorsesSeptember();
// Each computer owner picks broodmares by score.
void ChooseMaresForComputerOwners();
// Per group of overseas yearlings the fastest stay, the next go to the sale pool and the rest
// to foreign owners.
void RegroupYoungHorses();
