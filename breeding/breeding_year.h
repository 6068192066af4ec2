// The yearly happenings of breeding: pairings and the distribution of young horses (the foals are
// in foal_generation.h).
#pragma once

// Computer owners' broodmares are paired with stallions (computer_matings.cpp).
void PairComputerBroodmares();
// Breeders keep their foals, owners buy foals privately and the sale pool takes its block. This
// step, the September one and the regrouping live in young_horse_distribution.cpp.
void DistributeYoungHorsesMay();
// Owners buy unowned yearlings privately and the rest are placed with the owners.
void DistributeYoungHorsesSeptember();
// The computer breeding owners put up broodmares for the October sale, and the ten best of the
// catalogue are featured (broodmare_sale.cpp).
void ChooseMaresForComputerOwners();
// Per group of overseas yearlings the fastest stay, the next go to the sale pool and the rest
// to foreign owners.
void RegroupYoungHorses();
