// Owner evaluations, quotas and prices: how owners judge young horses, broodmares and stallions,
// how the young horses of a season are shared out, market prices, buyer and ranch choices, the
// scores of trainers and ranch people, retirement scores, the automatic decisions for the player
// and his yearly cost estimate.
#pragma once

#include <cstdint>

// ---- Terms ------------------------------------------------------------------------------------------
uint32_t FloorDiff(uint32_t a, uint32_t b);       // a - b, or 0 when a is not above b
uint32_t Near10(uint32_t x);                       // x / 10, rounded half up
uint32_t ValueTerm(uint32_t valueCode);            // Near10(code / 2)
// The owner's coat setting (0 dislike, 1 neutral, 2 like) for a coat colour.
uint32_t GetOwnerCoatSetting(uint32_t owner, uint32_t coat);
uint32_t OwnerKindWeight(uint32_t kind);           // 1, 3, 5, 7
uint32_t FacilityWeight(uint32_t level);           // 1, 3, 5, 7
// Every price ends as a multiple of 100 within 100-999,900.
uint32_t FinishPrice(int64_t price);

// ---- Evaluations (share: sire-line share 0-10, or -1 to compute it now) -----------------------------
int32_t EvaluateYoungHorse(uint32_t owner, uint32_t youngHorse, int32_t share);
// What that evaluation reads of the owner and the player, read once to judge many young horses
// (valid while neither's parameters and settings are written).
struct YoungHorseTaste {
    uint32_t owner = 0;
    bool light = false;            // a light owner judges by fixed values
    uint32_t params[7] = {};       // the owner's parameters 17-23
    uint32_t settings[5] = {};     // the owner's coat settings 1-4 by number
    uint32_t playerHomeBred = 0;   // the player's parameters 6 and 7
    uint32_t playerForeignBred = 0;
};
YoungHorseTaste ReadYoungHorseTaste(uint32_t owner);
int32_t EvaluateYoungHorseByTaste(const YoungHorseTaste& taste, uint32_t youngHorse, int32_t share);
int32_t EvaluateBroodmare(uint32_t owner, uint32_t mare, int32_t share);
int32_t EvaluateStallion(uint32_t owner, uint32_t stallion, int32_t share);
int IsBroodmareToOwnerTaste(uint32_t owner, uint32_t mare, int32_t share);
int IsStallionToOwnerTaste(uint32_t owner, uint32_t stallion, int32_t share);
int IsGreyOrWhiteMare(uint32_t mare);
int IsGreyOrWhiteStallion(uint32_t stallion);
int IsGreyOrWhiteYoungHorse(uint32_t youngHorse);
uint32_t ComputeOwnerWeightedScore(uint32_t owner, uint32_t b, uint32_t c, uint32_t d, uint32_t e);

// ---- Quotas ----------------------------------------------------------------------------------------
// An owner's ten places over the four ways of buying (0 home-bred, 1 private purchase, 2 domestic
// auction, 3 overseas purchase), the same every time for the owner.
uint32_t SplitStatSeeded(uint32_t owner, uint32_t part);
uint32_t GetPlayerShare(uint32_t part);
uint32_t SumOwnerQuotaWeights();
void ClearOwnerQuotaTotal();
uint32_t GetOwnerQuotaTotal();
// Places out of 800; 0 before the weights are summed.
uint32_t GetOwnerQuota(uint32_t owner);
uint32_t GetOwnerQuotaShare(uint32_t owner, uint32_t part);
// 0 when no ranch of the home areas can take any.
uint32_t GetRanchBroodmareQuota(uint32_t ranch);
uint32_t GetRanchStallionQuota(uint32_t ranch);

// ---- Prices (10,000 yen) ----------------------------------------------------------------------------
uint32_t PriceYoungHorse(uint32_t youngHorse, uint32_t flag, uint32_t buyer);
uint32_t PriceBroodmare(uint32_t mare, uint32_t flag, uint32_t buyer);
uint32_t PriceStallion(uint32_t stallion, uint32_t buyer);

// ---- Choices ----------------------------------------------------------------------------------------
// The buying owner (239 when nobody wants it) and the ranch where it goes (98 none); returns the owner.
uint32_t ChooseYoungHorseBuyer(uint32_t youngHorse, uint32_t* ownerOut, uint32_t* ranchOut);
// The ranch that takes the mare (98 none); returns it.
uint32_t ChooseRanchForBroodmare(uint32_t mare, uint32_t* ranchOut);
// The ranch that takes a stallion (99 when none has room); returns it.
uint32_t ChooseRanchForStallion(uint32_t* ranchOut);

// ---- Scores and tests -------------------------------------------------------------------------------
uint32_t ScoreHorseForRetirement(uint32_t racehorse);
uint32_t ScoreYoungHorseForRanchPerson(uint32_t person, uint32_t youngHorse);
// A trainer's score for a young horse, from what it reads of the horse and its owner: read once to
// score many trainers (valid while neither is written).
struct YoungHorseTrainerFacts {
    uint32_t owner = 0;
    bool scored = false;              // an owner with parameters of his own (the others score 0)
    int32_t bySpeciality[7] = {};     // the horse's value for specialities 1-6, [0] for every other
    int32_t weight = 0;               // the owner's setting 9
    uint32_t ownTrainers[2] = {};
};
YoungHorseTrainerFacts ReadYoungHorseTrainerFacts(uint32_t youngHorse);
int32_t ScoreTrainerByFacts(uint32_t trainer, const YoungHorseTrainerFacts& facts);
int IsTrainerWillingForYoungHorse(uint32_t trainer, uint32_t youngHorse);
uint32_t GetYoungHorseSireLine(uint32_t youngHorse);
uint32_t GetYoungHorseSaleFactor(uint32_t youngHorse);

// ---- Decisions for the player while the game advances by itself -------------------------------------
int AutoDecideSummerSale();
int AutoDecideBroodmareSale();
int AutoDecideDecemberSale();
uint32_t GetPlayerAutoBuyCount(uint32_t flag);
uint32_t EstimatePlayerAnnualCost();
uint32_t IsMareUnder16(uint32_t mare);
