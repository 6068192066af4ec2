// The young-horse and broodmare sales of the year.
#pragma once

#include <cstdint>

// The summer young-horse sale.
void RunSummerSale();
// The broodmare sale.
void RunBroodmareSale();
// The sale's remark on one broodmare, asked from her information window while the sale runs.
void RunSingleBroodmareSale(uint32_t mare);
// The December young-horse sale.
void RunDecemberSale();
