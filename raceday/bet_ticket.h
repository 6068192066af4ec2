// The three mark sheets of the betting window and the ticket marked on one: the boxes and where
// they lie, the rules that allow a mark, the combinations and the cost of a ticket, and buying it
// into the bet slip. No drawing here; the window (raceday/betting_window.*) shows the sheet.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "raceday/bet_sheet_boxes.h"

// The notices of the window (message ids in BetNoticeMessage).
enum BetNotice : int32_t {
    kNoticeNoType = 0,
    kNoticeNumbersIncomplete = 1,
    kNoticeNoAxis = 2,
    kNoticeNoPartner = 3,
    kNoticeBuyNoType = 4,
    kNoticeBuyNumbersIncomplete = 5,
    kNoticeBuyNoAxis = 6,
    kNoticeBuyNoPartner = 7,
    kNoticeNoStake = 8,
    kNoticeNoUnit = 9,
    kNoticeSixthNumber = 10,
    kNoticeOverLimit = 11,
    kNoticeFundsShort = 12,
    kNoticeBought = 13,
};
// The outcome of a click on a box that shows no notice.
inline constexpr int32_t kBoxMarked = -1;
inline constexpr int32_t kBoxUnmarked = -2;
inline constexpr int32_t kBoxRefused = -3;

uint32_t BetNoticeMessage(int32_t notice);

// Where a click takes the box: (x + 16, y + v, 8, 24).
Rect BetBoxHitRect(uint32_t sheet, uint32_t box);
// The first box of the sheet whose hit rectangle holds the point, or -1.
int32_t HitBetBox(uint32_t sheet, Point p);
// The picture of a marked box.
inline constexpr int32_t kMarkedBoxPicture = 424;

// One combination of a ticket: a bet type (BetType) and its index in that section of the slip.
struct BetCombination {
    uint32_t type = 0;
    uint32_t index = 0;
};

// The brackets of the race in use (the last runner's bracket + 1; 0 without runners) and the
// runners of one bracket.
uint32_t BracketsInUse();
uint32_t BracketRunners(uint32_t bracket);

class BetTicket {
public:
    // An empty sheet of the kind: no marks but the x1 unit.
    void Reset(uint32_t sheet);
    void ClearMarks();
    uint32_t Sheet() const { return sheet_; }
    bool IsMarked(uint32_t box) const { return box < kMostBetBoxes && marks_[box] != 0; }

    // A left click on a box: marks or unmarks it under the sheet's rules. A notice (BetNotice),
    // or kBoxMarked, kBoxUnmarked or kBoxRefused.
    int32_t Click(uint32_t box);
    // The normal sheet marked for one bet (the odds page's cell): the type, then its numbers.
    void Preset(uint32_t type, uint32_t first, uint32_t second);

    // The marked bet type (BetType), or -1.
    int32_t MarkedType() const;
    // The stake per combination in units of 10,000 yen (the stake boxes' sum, x10 when marked).
    uint32_t StakePerCombination() const;
    // The combinations of the marked ticket, at most 18, and their number.
    uint32_t Combinations(BetCombination* out) const;
    uint32_t Cost() const;
    // The first failing check of a purchase, or -1 when the ticket is complete.
    int32_t CheckTicket() const;
    // Buys the ticket against the race's betting limit and the player's funds: kNoticeBought with
    // the stakes on g_BetSlip and the cost paid, else the notice of the failure and nothing moved.
    int32_t Buy();

private:
    const BetSheetGroups& G() const { return GetBetSheet(sheet_); }
    uint32_t CountMarked(uint32_t first, uint32_t count) const;
    int32_t FirstMarked(uint32_t first, uint32_t count) const;
    bool NumbersComplete() const;
    bool InField(uint32_t number) const;
    int32_t Allow(uint32_t box) const;
    void ClearAfterTypes();
    void ClearPartners();

    uint32_t sheet_ = kNormalSheet;
    uint8_t marks_[kMostBetBoxes] = {};
};
