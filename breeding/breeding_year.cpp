// The yearly happenings of breeding: pairings and the distribution of young horses.
#include "breeding/breeding_year.h"

void DistributeYoungHorsesMay() {
    // Least form: nobody takes a young horse.
}

void DistributeYoungHorsesSeptember() {
    // Least form: nobody takes a young horse.
}

void ChooseMaresForComputerOwners() {
    // Least form: nobody picks a broodmare.
}

void RegroupYoungHorses() {
    // Least form: the groups stay as they are.
}
