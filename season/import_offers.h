// The import offers of breeding stock and the sale of the player's excess stock.
#pragma once

#include <cstdint>

// Least form: nothing is offered.
// Offers imported broodmares to the player.
void OfferImportedBroodmares();
// Least form: nothing is offered.
// Offers imported stallions to the player.
void OfferImportedStallions();
// Least form: nothing is sold.
// Sells the broodmares beyond the ranch's room.
void SellExcessBroodmares();
// Least form: nothing is sold.
// Sells the stallions beyond the ranch's room.
void SellExcessStallions();
