// The yearly happenings of breeding that are still to come.
#include "breeding/breeding_year.h"

void ChooseMaresForComputerOwners() {
    // Least form: nobody picks a broodmare.
}
