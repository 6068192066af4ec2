// The young-horse and broodmare sales of the year.
#include "breeding/sales.h"

void RunSummerSale() {
    // Least form: no sale is held.
}

void RunBroodmareSale() {
    // Least form: no sale is held.
}

void RunDecemberSale() {
    // Least form: no sale is held.
}
