// Least forms of the unit that import_offers.h declares, until it is built.
#include "season/import_offers.h"

void OfferImportedBroodmares() {}
void OfferImportedStallions() {}
void SellExcessBroodmares() {}
void SellExcessStallions() {}
