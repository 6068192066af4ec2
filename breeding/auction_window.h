// The auction of one horse at a sale: the auctioneer calls the asking prices, computer bidders raise
// at random moments, the player raises or drops out, and the hammer comes down after three seconds
// without a new bid. The window base serves every horse sale; the young-horse sales' windows (summer
// and December) are built here.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class ScreenButton;

constexpr uint16_t kAuctionWindowId = 3584;
constexpr uint32_t kRaiseCommand = 170;
constexpr uint32_t kDropOutCommand = 171;
// The high bidder before the opening bid.
constexpr uint16_t kNoBidder = 238;
// The hammer's strokes, and how long each waits for a new bid.
constexpr int32_t kHammerSteps = 6;
constexpr uint32_t kHammerStepMs = 500;
// How long the auctioneer's call stands at least, when no call wave plays as long.
constexpr uint32_t kCallShowMs = 1000;

// The high bidder's name, the bid and the next asking price.
class BidBoard : public Widget {
public:
    // A price of -1 shows dashes; a null name shows dashes for the bidder.
    void Draw(const char* name, int64_t price, int64_t next);
};

// The player's funds in 億 and 万.
class FundsPanel : public Widget {
public:
    void Draw();
};

// The hammer's six strokes.
class HammerPanel : public Widget {
public:
    void Clear();
    void Step();
    int32_t counter = 0;
};

class AuctionWindow : public Widget {
public:
    ~AuctionWindow() override;

    // The horse goes under the hammer in a sale of that acquisition kind (3 summer, 4 December).
    void Start(uint32_t horse, uint32_t acquisition);
    // A new high bid; the board shows it.
    void SetBid(uint32_t bidder, uint32_t price);
    // The hammer starts again from now; unless `keep`, its strokes are cleared and the computers'
    // turn is drawn anew.
    void ResetHammer(int keep);

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    virtual void PaintBackground() = 0;
    virtual void DrawLot() = 0;
    virtual void Open() = 0;
    virtual void Knockdown() = 0;
    virtual void DropOut() = 0;
    virtual void Raise() = 0;
    virtual void ComputerBid() {}
    virtual void BidderRemarks() = 0;
    virtual void AfterPurchase() = 0;

    ScreenButton* raiseButton = nullptr;
    ScreenButton* dropOutButton = nullptr;
    BidBoard* board = nullptr;
    FundsPanel* funds = nullptr;
    HammerPanel* hammer = nullptr;
    uint32_t price = 0;
    uint32_t asking = 0;
    uint32_t lastStep = 0;
    uint32_t computerTurn = 1;
    uint16_t horse = 0;
    uint16_t highBidder = kNoBidder;
    uint32_t acquisition = 0;

protected:
    // The auction is over (knocked down or settled): the modal run ends.
    void End();
    // One of the computer bidders other than the high bidder whose limit is above the asking
    // price, drawn, with its limit; false when there is none.
    bool DrawComputerBidder(uint32_t& bidder, uint32_t& limit) const;
    // The player drops out: the bidders are ordered by limit and the first buys, at the price when
    // it alone reaches it (or bids alone), else at its own limit; false without a bidder.
    bool SettleWithoutPlayer(uint32_t& buyer, uint32_t& paid) const;
    bool ended = false;
    // Set while the window talks or waits for a sound: the ticks that the wait lets through leave
    // the auction alone.
    int busy = 0;
    struct Busy {
        explicit Busy(AuctionWindow& w) : window(w) { ++window.busy; }
        ~Busy() { --window.busy; }
        AuctionWindow& window;
    };

private:
    void DeleteParts();
    // The auctioneer calls the next asking price, with no click asked of the player.
    void CallAskingPrice();
    bool sliding_ = false;
};

// The auction window of the two young-horse sales.
class YoungHorseAuction : public AuctionWindow {
public:
    explicit YoungHorseAuction(bool december) : december_(december) {}

    void PaintBackground() override;
    void DrawLot() override;
    void Open() override;
    void Knockdown() override;
    void DropOut() override;
    void Raise() override;
    void ComputerBid() override;
    void BidderRemarks() override;
    void AfterPurchase() override;

private:
    bool december_;
};

// The auction of one young horse on sale in the summer and in the December sale.
void YoungHorseSaleListWindow(uint32_t horse);
void DecemberSaleListWindow(uint32_t horse);
