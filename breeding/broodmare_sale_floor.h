// The player's side of the broodmare sale: which of his mares to put up, the sale floor with its
// advice, the auction of one mare against the computer ranches, and the consultation about a mare
// asked from her information window.
#pragma once

#include <cstdint>
#include <vector>

#include "breeding/auction_window.h"
#include "breeding/sale_floor.h"

// The player marks the mares to put up (from the offerable ones, `cap` places, `owned` mares):
// false when he gives up taking part.
bool ChooseMaresToSell(const std::vector<uint16_t>& offerable, uint32_t cap, uint32_t owned, std::vector<uint16_t>& chosen);
// The mares the player put up with the price each brought.
void ShowMaresPutUp(const std::vector<uint16_t>& putUp);
// The floor and an auction for each mare picked, until the player leaves or has no place left.
void RunBroodmareAuctions();
// The floor once: the mare picked, or 2310.
uint32_t ChooseSaleMare();
void AuctionSaleMare(uint32_t mare);

// The consultation about one mare on offer, asked from her information window on the floor.
void RunSingleBroodmareSale(uint32_t mare);
bool ConfirmBidForMare(uint32_t mare);
void ExplainCannotBuy(uint32_t mare);
// The buyable mare passing the test that is youngest (ties drawn), or 2310.
uint32_t PickSaleMare(bool (*test)(uint32_t mare));
// The advice: a mare proposed in her information window; the mare when the player takes her, else
// 2310.
uint32_t RecommendMareBySecretary();
uint32_t RecommendMareByManager();
uint32_t RecommendMareByTrainer();
// The list of mares on offer: the mare picked (confirmed), else 2310.
uint32_t PickFromOfferList();

class BroodmareSaleScreen : public SaleScreen {
public:
    void OnNotify(InputEvent& event) override;
    void Report() override;
    void AskLeave() override;
    uint32_t PickFromList() override;
    uint32_t SecretaryAdvice() override;
    uint32_t ManagerAdvice() override;
    uint32_t TrainerAdvice() override;
};

// The auction of one broodmare: the high bidder is a ranch (41 the player's, 98 none).
class BroodmareSaleListWindow : public AuctionWindow {
public:
    void StartMare(uint32_t mare);
    void SetRanchBid(uint32_t ranch, uint32_t price);

    void PaintBackground() override;
    void DrawLot() override;
    void Open() override;
    void Knockdown() override;
    void DropOut() override;
    void Raise() override;
    void ComputerBid() override;
    void BidderRemarks() override;
    void AfterPurchase() override;
};
