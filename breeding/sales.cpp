// The young-horse and broodmare sales of the year.
#include "breeding/sales.h"

void RunSummerSale() {
    // Least form: no sale is held.
}

void RunBroodmareSale() {
    // Least form: no sale is held.
}

void RunSingleBroodmareSale(uint32_t) {
    // Least form: nothing is said.
}

void RunDecemberSale() {
    // Least form: no sale is held.
}
