// The broodmare sale of October: the computer breeding ranches' quotas and what they put up, the
// bidders for a mare with their limits, the transfer of a sold mare, the leftovers, the player's
// automatic part and the stored list of the dearest mares. The week-38 choice of the mares the
// computer owners put up (breeding_year.h) is here too. The player's screens of the sale are in
// broodmare_sale_floor.h.
#pragma once

#include <cstdint>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/entities/ranch.h"

// The ranch with no owner in the sale's table of owners.
constexpr uint16_t kSaleRanchWithoutOwner = 0xFFFF;
// The most mares the computer ranches put up over their quotas.
constexpr uint32_t kMostSurplusOffers = 40;
// The highest price the stored list of the sale keeps.
constexpr uint32_t kMareSalePriceCap = 999900;

// The sale's own tables, from the start of the sale to its end.
struct BroodmareSaleTables {
    uint16_t ownerOfRanch[kRanchCount];
    uint8_t excluded[kRanchCount];
    uint32_t mareCount[kRanchCount];
    uint32_t quota[kRanchCount];
    uint32_t purchases[kRanchCount];
    uint32_t pricePaid[kBroodmareNone];
    uint32_t mareScore[kBroodmareNone];
};

// The tables of the running sale; null outside it.
extern BroodmareSaleTables* g_MareSale;

// Takes cleared tables (every ranch without owner) for a sale, and gives them back.
BroodmareSaleTables& TakeBroodmareSaleTables();
void FreeBroodmareSaleTables();

// ---- Prices ---------------------------------------------------------------------------------------
// A mare's price: her value, and a mare in foal the covering stallion's fee on top.
uint32_t GetBroodmarePrice(uint32_t mare);
// The catalogue's order: younger and dearer first.
uint32_t MareCatalogueKey(uint32_t mare);
// How much a ranch values a mare: its owner's evaluation, a ranch without owner her catalogue key.
uint32_t RanchMareScore(uint32_t ranch, uint32_t mare);
// A mare that may be put up: at most 14 years old and not already on offer.
bool IsOfferableMare(uint32_t mare);

// ---- The sale -----------------------------------------------------------------------------------------
void RunBroodmareSale();
// The computer breeding ranches with quotas put up their surplus (at most 40 in all).
void OfferComputerMares(const std::vector<uint16_t>& quotaRanches);
// The bidders for a mare on offer, with their limits, into the sale state.
void CollectMareBidders(uint32_t mare);
// Whether the ranch (of owner `owner`) wants the mare: ranks the catalogue in place by its owner's
// scores of the mares it has room for.
bool IsRanchBidding(uint32_t ranch, uint32_t owner, uint32_t mare, uint16_t* catalogue, uint32_t count);
// How many ranches without owner join the bidding for the mare at that catalogue position.
int32_t ExtraMareBidders(uint32_t position);
uint32_t ComputeBidPrice(uint32_t ranch, uint32_t mare);
// The mare goes to the ranch at the price (a multiple of 100, at least 100); money, places, counts.
void SellSaleMare(uint32_t mare, uint32_t ranch, uint32_t price);
bool CanBuySaleMare(uint32_t mare);
bool HasRoomForMare(uint32_t ranch, uint32_t mare);
bool IsBarredFromMare(uint32_t mare, uint32_t ranch);
// After the auctions the ranches with room buy what they like; then every mare still on offer goes
// to the ranch with the most room at her price.
void SellRemainingMares();
// Under automatic advance: the player's mares put up, and his purchases.
std::vector<uint16_t> AutoChooseMaresToSell(const std::vector<uint16_t>& offerable, uint32_t cap, uint32_t owned);
void AutoBuySaleMares();
// The computer breeding ranches in id order.
std::vector<uint16_t> ComputerBreedingRanches();
