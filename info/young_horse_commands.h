// The commands of the young-horse information window: the remark of the person of the ranch where
// the young horse is kept (a sale consultation while a young-horse sale runs, an appraisal during
// the year-end review), naming one of the player's young horses and editing its note, selling one
// to a computer owner, buying one from the ranch where it is kept and offering to buy one from its
// owner. All talk goes through the dialogue in use; the trades return 1 when the young horse
// changed hands.
#pragma once

#include <cstdint>

// ---- Messages ----------------------------------------------------------------------------------------
constexpr uint32_t kOnlyYoungHorseOfAge = 2145;
constexpr uint32_t kValuableYoungHorse = 2147;
constexpr uint32_t kYoungHorseSalePrice = 2148;
constexpr uint32_t kYoungHorseSaleRefused = 2149;
constexpr uint32_t kYoungHorseSold = 2150;
constexpr uint32_t kFoalNotForSaleYet = 2154;
constexpr uint32_t kYoungPurchaseNoFunds = 2155;
constexpr uint32_t kYoungPurchaseTooMany = 2156;
constexpr uint32_t kYoungPurchaseHeld = 2157;
constexpr uint32_t kYoungPurchaseOwned = 2158;
constexpr uint32_t kYoungPurchasePrice = 2159;
constexpr uint32_t kYoungPurchaseUnwilling = 2160;
constexpr uint32_t kYoungPurchaseTightFunds = 2161;
constexpr uint32_t kYoungPurchaseQuestion = 2162;
constexpr uint32_t kYoungPurchaseDeclined = 2163;
constexpr uint32_t kYoungPurchaseAgreed = 2164;
constexpr uint32_t kYoungPurchaseDone = 2165;
constexpr uint32_t kNamingOpening = 2166;
constexpr uint32_t kKeepNameQuestion = 2167;   // formatted with the name kept
constexpr uint32_t kNameKept = 2168;           // formatted with the name kept
constexpr uint32_t kNameQuestion = 2169;       // formatted with the new name
constexpr uint32_t kNameGiven = 2170;          // formatted with the new name
constexpr uint32_t kFirstAppraisal = 3104;     // 3104-3117
constexpr uint32_t kOfferNoSale = 6023;        // the owner's refusals 6023-6031 and 6033
constexpr uint32_t kOfferTooFew = 6024;
constexpr uint32_t kOfferNotThisOne = 6025;
constexpr uint32_t kOfferNoFunds = 6029;
constexpr uint32_t kOfferTooMany = 6030;
constexpr uint32_t kOfferScarce = 6031;
constexpr uint32_t kOfferPrice = 6032;
constexpr uint32_t kOfferTooDear = 6033;
constexpr uint32_t kOfferTightFunds = 6034;
constexpr uint32_t kOfferQuestion = 6035;
constexpr uint32_t kOfferDeclined = 6036;
constexpr uint32_t kOfferAgreed = 6037;
constexpr uint32_t kOfferDone = 6038;

// The price from which a purchase from an owner goes into the chronicle.
constexpr uint32_t kChronicledYoungHorsePrice = 20000;

// ---- The remark ------------------------------------------------------------------------------------
// Command 162: the sale consultation during the summer (activity mode 8) and December (9) sales,
// the appraisal during the year-end review (4), else the season's remark; the person of the ranch
// where the young horse is kept speaks.
void ShowYoungHorseRemark(uint32_t youngHorse);
// The appraisal by the ranch person's score of the young horse (3104-3117).
uint32_t YoungHorseAppraisalMessage(uint32_t score, uint32_t youngHorse);
// The season's remark by age, month and week; sets the message context the remark reads.
uint32_t ChooseYoungHorseSeasonRemark(uint32_t youngHorse, uint32_t dam);
// The dam's best racehorse by class earnings, or 10000 when she has none.
uint32_t FindDamsBestRacehorse(uint32_t dam);

// ---- The player's young horses ----------------------------------------------------------------------
// Command 173: 1 when a name was stored in the young horse's note.
int32_t NameYoungHorse(uint32_t youngHorse);
// Command 166: the search conditions of the young horse's note.
void EditYoungHorseNote(uint32_t youngHorse);
// Command 273: 1 when a computer owner bought it.
int32_t SellYoungHorseToOwner(uint32_t youngHorse);

// ---- Young horses of others ------------------------------------------------------------------------
// Command 274: 1 when the player bought it from the ranch where it is kept.
int32_t BuyYoungHorseFromRanch(uint32_t youngHorse);
// Below 5,000 always; else when the player's standing with the ranch clears the bar of the price.
bool IsRanchWillingToSell(uint32_t ranch, uint32_t person, uint32_t price);
// Command 275: 1 when the owner sold it to the player.
int32_t OfferToBuyYoungHorse(uint32_t youngHorse);
// The end of an agreed offer: the young horse becomes the player's at his ranch, the money is
// booked, it gets a note, and a dear one goes into the chronicle with the seller.
void TakeOfferedYoungHorse(uint32_t youngHorse, uint32_t owner, uint32_t price);
// Whether the owner would part with it at all (by his rating and its place among his young horses
// of its age by his own evaluation); a refusal has been said.
bool WillOwnerSell(uint32_t owner, uint32_t youngHorse);
// Whether the young horses of its age at home are too few for the owner to part with one.
bool IsAgeGroupScarce(uint32_t owner, uint32_t youngHorse);
// Whether the owner takes the price, by the player's reputation and the owner's rating.
bool AcceptsOfferAtPrice(uint32_t price, uint32_t rating, uint32_t reputation);
