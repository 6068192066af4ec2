// The import offers of breeding stock and the sale of the player's excess stock at the year end.
#pragma once

#include <cstdint>


// Offers the pool broodmares to the player; what he does not buy goes to computer ranches.
void OfferImportedBroodmares();
// Brings at most one stallion from abroad into the pool, offers the pool stallions to the player
// and sends the rest to computer ranches.
void OfferImportedStallions();
// Sells the broodmares beyond the player's broodmare places.
void SellExcessBroodmares();
// Sells the stallions beyond the player's stallion places (all of them without a stud barn).
void SellExcessStallions();

// What a sold horse of the player brings from its market price: half of it, cut down to a
// multiple of 100, and at least 100.
uint32_t ComputeExcessSalePrice(uint32_t marketPrice);

// The stallion brought from abroad into the pool this year (moved to the pool ranch), or 450 when
// none: only while the pool is nearly empty and the domestic stud is small, and only a young,
// modest stallion whose line is strong abroad and rare at home.
uint32_t ImportStallionFromAbroad();
