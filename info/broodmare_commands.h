// The commands of the broodmare information window: the remark of the person of her ranch, the sale
// of one of the player's mares to another ranch, and the purchase of a mare from her ranch at a fixed
// price or, later in the game, through a negotiation. All talk goes through the dialogue in use;
// the trades return 1 when the mare changed hands.
#pragma once

#include <cstdint>

// The messages of the commands.
constexpr uint32_t kMareTooOldToSell = 2178;
constexpr uint32_t kOnlyMareWarning = 2179;
constexpr uint32_t kValuableMareWarning = 2180;
constexpr uint32_t kYoungMareWarning = 2181;
constexpr uint32_t kMareSalePriceQuestion = 2182;
constexpr uint32_t kMareSaleRefused = 2183;
constexpr uint32_t kMareSaleDone = 2184;
constexpr uint32_t kNegotiationUndermanned = 2187;
constexpr uint32_t kNegotiationSaleWeek = 2188;
constexpr uint32_t kNegotiationTooOld = 2189;
constexpr uint32_t kNegotiationNoFunds = 2191;
constexpr uint32_t kNegotiationNoRoom = 2192;
constexpr uint32_t kNegotiationRefused = 2193;
constexpr uint32_t kNegotiationPrice = 2194;
constexpr uint32_t kNegotiationTightFunds = 2195;
constexpr uint32_t kNegotiationQuestion = 2196;
constexpr uint32_t kNegotiationDeclined = 2197;
constexpr uint32_t kNegotiationAgreed = 2198;
constexpr uint32_t kNegotiationDone = 2199;
constexpr uint32_t kPurchaseNoFunds = 7246;
constexpr uint32_t kPurchaseQuestion = 7247;
constexpr uint32_t kPurchaseDone = 7248;
constexpr uint32_t kPurchaseDeclined = 7249;
constexpr uint32_t kMareRemarkScoreMessage = 57069;

// The fixed price of a mare of another ranch, in units of 10,000 yen: her value weighed by her
// popularity, the covering stallion's fee added while she is in foal, nine tenths of it in whole
// millions.
uint32_t BroodmarePrice(uint32_t mare);
// 3 x (first guts part + second flexibility part) + her speed above 40.
uint32_t BroodmareRemarkScore(uint32_t mare);
// Too old to change hands: 16 or older (15 from month index 6) and not in foal, or 16 from month
// index 3.
bool IsMareTooOldToTrade(uint32_t mare);

// The remarks of March and July on a mare in foal, by the owner's tastes: the message to say (the
// score remark sets message register 0).
uint32_t MarchBroodmareRemark(uint32_t owner, uint32_t mare);
uint32_t JulyBroodmareRemark(uint32_t owner, uint32_t mare);
// The remark command.
void BroodmareRemark(uint32_t mare);

bool IsTopValueMareOfRanch(uint32_t mare);
bool IsOnMareSaleList(uint32_t mare);
// Below 5,000 always; else when the player's standing with the ranch (reputation, relation, the
// ranch's facilities and its person's skills) clears the bar of the price.
bool RanchAgreesToSellMare(uint32_t ranch, uint32_t person, uint32_t price);
// The player's standing with a ranch that a sale to him is weighed by: his reputation / 50, the
// relation x 30, and ten times the ranch's ten facility stages and twice its person's four skills.
uint32_t RanchStandingScore(uint32_t ranch, uint32_t person);
// The relation a purchase from a ranch adds: price x k / 10000 + 1, k falling from 4 (relation
// below 30) to 1 (70 and more).
uint32_t PurchaseRelationGain(uint32_t relation, uint32_t price);

int32_t SellBroodmareAction(uint32_t mare);
int32_t BuyBroodmareAction(uint32_t mare);
int32_t NegotiateBroodmareAction(uint32_t mare);
// The end of an agreed negotiation: the mare moves to the player's ranch, the money and the tastes
// are booked, the ranch's relation grows by the price, and a dear one goes into the chronicle.
void TakeNegotiatedMare(uint32_t mare, uint32_t ranch, uint32_t price);
