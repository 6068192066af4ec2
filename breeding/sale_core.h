// What every horse sale shares: the state of the running sale, the asking prices, the computer
// bidders for one young horse with their limits, the transfer of a sold young horse with its ranch
// and money, the direct sale of a horse the player put up, the player's eligibility and the
// accompanying trainer's appraisal. The talks of a sale (the trainer choice, the refusals) are in
// sale_talks.h.
#pragma once

#include <cstdint>

#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/ranch.h"
#include "database/entities/young_horse.h"

// The sale kinds.
constexpr uint32_t kSaleSummer = 0;      // the summer young-horse sale
constexpr uint32_t kSaleDecember = 1;    // the December young-horse sale (overseas yearlings)
constexpr uint32_t kSaleBroodmare = 2;   // the broodmare sale

constexpr uint32_t kMaxBidders = 5;
constexpr uint16_t kNoConsultedBidder = 0xFFFF;
// The owner whose young horses are consigned to the next young-horse sale.
constexpr uint32_t kSalePoolOwner = kOwnerHolding;

// Whether the player may bid for a young horse on sale.
using SalePlayerTest = bool (*)(uint32_t horse);
// A filter of FindPosition: whether an entry counts.
using SaleListFilter = bool (*)(uint32_t horse);

// The record of the running sale. A sale's run operation sets it up with StartSale and lists its
// horses; everything in it lives until the next StartSale and nothing of it is saved.
struct SaleState {
    // The bidders of the last ComputeBidders, in bidding order: their limits and owners (the
    // first bidderCount entries are valid; the owner list holds every candidate before the cut).
    uint32_t bidLimits[kMaxBidders];
    uint32_t bidderCount;
    uint16_t bidders[kOwnerCount + 1];
    // Young horses kept at each ranch (filled when the sale starts, raised by each placement).
    uint32_t ranchCounts[kRanchCount];
    // Per young horse, the special bidder who spoke about it in a consultation.
    uint16_t consultedBidder[kYoungHorseNone];
    // Per owner, the 1-based place of the horse under auction in the owner's own ranking.
    uint32_t preferencePosition[kOwnerCount];
    // Per owner, the horses bought in this sale (one spare entry).
    uint32_t purchases[kOwnerCount + 1];
    // The message of the last recommendation on the sale screen.
    uint32_t adviceMessage;
    // 1 once an auction window has opened in this sale.
    uint32_t auctionHeld;
    // Whether the accompanying trainer is in form (SetSaleTrainerForm).
    uint32_t trainerInForm;
    // The accompanying trainer, 222 when none.
    uint16_t trainer;
    // How many more young horses the player may buy in this sale.
    uint32_t playerPlaces;
    // The horses on sale, ended by 2400.
    uint32_t horseCount;
    uint16_t horses[kYoungHorseNone + 1];
    uint32_t saleKind;
    SalePlayerTest playerTest;
    // The week of the year from which the accompanying trainer's form counts.
    uint32_t formWeek;
};

extern SaleState g_SaleState;

// A new sale of the kind: ranch counts, purchases and preference positions 0, no consulted
// bidder, no bidder, no horse on sale, no trainer, no places, no auction held yet.
void StartSale(uint32_t kind);
// Puts a young horse on the list of horses on sale (ignored when the list is full).
void ListHorseOnSale(uint32_t horse);
// The quota part an owner buys with in this sale: part 2 in the summer sale, part 3 otherwise
// (the player's parts are his shares).
uint32_t SaleQuotaPart(uint32_t owner);
// Any owner's quota part (the player's are his shares of his ten places).
uint32_t QuotaPartOf(uint32_t owner, uint32_t part);
// How much an owner likes a young horse, as a sort key: its evaluation with the sire line's home
// share, a score below 0 counting as 0, from the owner's taste read once (ReadYoungHorseTaste) for
// a list of horses.
uint32_t YoungHorseScoreKeyByTaste(const YoungHorseTaste& taste, uint32_t horse);

// ---- Prices -------------------------------------------------------------------------------------------
// The talk-window speaker of the auctioneer: 972 in the December sale, 971 otherwise.
uint32_t AuctioneerSpeaker();
// The next asking price above a bid (10,000 yen).
uint32_t NextAskingPrice(uint32_t price);
// A sale price as it is stored: a multiple of 100, at least 100.
uint32_t RoundSalePrice(uint32_t price);

// ---- Bidders ------------------------------------------------------------------------------------------
// Fills the bidders, their limits and the owners' preference positions for one young horse on sale.
void ComputeBidders(uint32_t horse);
// The bidder with the highest limit among the last bidders (an equal limit replaces the best with
// a 50 % chance): its index; call only with a bidder.
uint32_t HighestBidIndex();
// Whether the owner may bid for the horse in this sale.
bool IsBidderEligible(uint32_t owner, uint32_t horse);
// Whether the owner wants the horse: ranks the list in place by the owner's own scores and sets
// the owner's preference position when it does.
bool WantsSaleHorse(uint32_t owner, uint32_t horse, uint16_t* list, uint32_t count);
// The most an owner bids for the horse at the given place of its ranking.
uint32_t BidLimit(uint32_t owner, uint32_t horse, uint32_t position);
// The number of entries (passing the filter, when one is given) before the horse among the first
// count of the list; all such entries when the horse is not there.
uint32_t FindPosition(uint32_t horse, const uint16_t* list, uint32_t count, SaleListFilter filter);
// The owner's place 0-7 among the special bidders of this sale kind, -1 when it is none of them.
int32_t SpecialBidderIndex(uint32_t owner);

// ---- Transfers ----------------------------------------------------------------------------------------
// A young horse sold at a sale goes to the buyer (never the none owner) with its price (rounded as
// stored) and acquisition kind; it moves to a ranch, and the player pays or is paid.
void SellYoungHorseTo(uint32_t horse, uint32_t buyer, uint32_t price, uint32_t acquisition);
// A young horse the player put up goes straight to a computer owner for two thirds of its price.
void SellToPrivateBuyer(uint32_t horse);

// ---- The player ---------------------------------------------------------------------------------------
bool IsSummerSaleBuyable(uint32_t horse);
bool IsDecemberSaleBuyable(uint32_t horse);

// ---- Appraisal ----------------------------------------------------------------------------------------
// An amount as the trainer judges it, by his judgement and the horse's value.
uint32_t ScaleSalePrice(uint32_t trainer, uint32_t amount, uint32_t value);
// The accompanying trainer's view of a horse's speed.
uint32_t AppraiseSaleHorse(uint32_t horse);
// Whether the player's ranch manager, of skill-1 grade `grade` (0-5), misjudges the horse `id`.
bool IsMisjudgedByManager(uint32_t id, uint32_t grade);
