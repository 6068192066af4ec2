// The young-horse and broodmare sales of the year.
#pragma once

// The summer young-horse sale.
void RunSummerSale();
// The broodmare sale.
void RunBroodmareSale();
// The December young-horse sale.
void RunDecemberSale();
