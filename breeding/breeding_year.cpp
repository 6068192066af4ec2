// The yearly happenings of breeding: foals, pairings and the distribution of young horses.
#include "breeding/breeding_year.h"

void GenerateFoals() {
    // Least form: no foal is born.
}

void PairComputerBroodmares() {
    // Least form: nobody is paired.
}

void ChooseMaresForComputerOwners() {
    // Least form: nobody picks a broodmare.
}
