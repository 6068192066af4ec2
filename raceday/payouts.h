// Settling the player's bets after a main-game race: the tally of the winning tickets, the payout
// window with the secretary's comment, the credit and the chronicle entry of a long-odds hit.
#pragma once

#include <cstdint>

#include "framework/widget.h"

// The nine rows of the payout table.
enum PayoutRow : uint32_t {
    kPayoutWin = 0,
    kPayoutPlace1 = 1,
    kPayoutPlace2 = 2,
    kPayoutPlace3 = 3,
    kPayoutBracketQuinella = 4,
    kPayoutQuinella = 5,
    kPayoutWide12 = 6,
    kPayoutWide13 = 7,
    kPayoutWide23 = 8,
};
inline constexpr uint32_t kPayoutRows = 9;
inline constexpr uint32_t kBigHitOdds = 1000;   // 100.0 times

// The payout odds of each row as the odds board of the race just run gives them (tenths).
struct PayoutOdds {
    uint32_t rows[kPayoutRows] = {};
};
PayoutOdds ReadPayoutOdds();

// Amounts in units of 10,000 yen, odds in tenths. A row that is not sold has stake and odds 0.
struct PayoutTally {
    // Matches g_BetSlip against the finishing order and brackets of the race just run, valuing the
    // winning stakes at the board's payout odds.
    void Compute() { Compute(ReadPayoutOdds()); }
    void Compute(const PayoutOdds& rowOdds);
    // What was staked on combinations that did not come in.
    uint32_t LostStake() const;
    // A row with a stake paid at 100 times or more.
    bool HasBigHit() const;
    // The highest odds of such a row; 0 without one.
    uint32_t BigHitOdds() const;
    uint32_t TotalPayout() const;
    // The secretary's comment on the outcome.
    uint32_t CommentMessage() const;

    uint32_t totalStake = 0;
    uint32_t stakes[kPayoutRows] = {};
    uint32_t odds[kPayoutRows] = {};
    uint32_t payouts[kPayoutRows] = {};
    int32_t net = 0;
    uint32_t finishers[3] = {};
    uint32_t finisherBrackets[2] = {};
};

class PayoutWindow : public Widget {
public:
    explicit PayoutWindow(const PayoutTally& tally) : tally_(tally) {}
    ~PayoutWindow() override;

    // Places the window over the base window's screen.
    void Place();
    void Paint() override;

private:
    const PayoutTally& tally_;
};

// Opens the message window with a speaker's face.
using OpenTalkFunction = void (*)(uint32_t speaker);

// Nothing without a bought entry; else shows the payouts, has the secretary comment, writes the
// chronicle entry of a big hit and credits the winnings. The slip is left as it is.
void RunPayoutWindow(OpenTalkFunction openTalk);
// The same with the payout odds given.
void RunPayoutWindow(OpenTalkFunction openTalk, const PayoutOdds& odds);
