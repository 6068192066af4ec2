// The mark sheets and the ticket marked on one.
#include "raceday/bet_ticket.h"

#include "database/storage/game_state.h"
#include "race/pair_index.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/bet_slip.h"

namespace {

constexpr uint32_t kTicketNumbers = kBetSheetNumbers;
constexpr uint32_t kTicketStakeBoxes = kBetStakeBoxes;
// Five numbers make 10 pairs, which fit the 18-place arrays of Cost and Buy. Seven would make 21
// and overrun them.
constexpr uint32_t kTicketMostBoxNumbers = 5;
constexpr uint32_t kTicketFewestForPairs = 9;
constexpr uint32_t kTicketNone = kNoBetBox;

// Indexed by BetNotice. The first four ids repeat at 4 to 7, so a refused click and the matching
// failed purchase show the same message.
constexpr uint32_t kTicketMessages[14] = {15023, 15024, 15025, 15026, 15023, 15024, 15025,
                                          15026, 15027, 15028, 15029, 15030, 15031, 15032};

}  // namespace

// The negative results of Click and the -1 of CheckTicket are not notices and would come out here
// as message 15023, so callers have to sort them out first.
uint32_t BetNoticeMessage(int32_t notice) {
    return notice >= 0 && notice < 14 ? kTicketMessages[notice] : kTicketMessages[0];
}

// The hit area starts 4 to the right of where the box is drawn. Box 5 of the normal sheet (number
// 1) lies at x 148, y 79 with offset 48, giving {164, 127, 8, 24}.
Rect BetBoxHitRect(uint32_t sheet, uint32_t box) {
    const BetBox b = GetBetBox(sheet, box);
    return Rect{b.x + 16, b.y + BetSheetOffset(sheet), 8, 24};
}

int32_t HitBetBox(uint32_t sheet, Point p) {
    for (uint32_t box = 0; box < BetBoxCount(sheet); ++box) {
        const Rect r = BetBoxHitRect(sheet, box);
        if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h) return static_cast<int32_t>(box);
    }
    return -1;
}

// Reads the highest bracket from the last runner, so g_Brackets must be 0-based and must not fall
// from one runner to the next. The zero test keeps n - 1 from wrapping.
uint32_t BracketsInUse() {
    const uint32_t n = GetFieldRunnerCount();
    return n == 0 ? 0 : g_Brackets[n - 1] + 1u;
}

uint32_t BracketRunners(uint32_t bracket) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) count += g_Brackets[i] == bracket ? 1 : 0;
    return count;
}

// ---- Marks ---------------------------------------------------------------------------------------------

void BetTicket::Reset(uint32_t sheet) {
    // The sheet is set before the marks are cleared, because ClearMarks finds the x1 box through
    // G(), and its number differs by sheet: 33, 30 or 49.
    sheet_ = sheet < kBetSheetCount ? sheet : kNormalSheet;
    ClearMarks();
}

void BetTicket::ClearMarks() {
    for (uint8_t& m : marks_) m = 0;
    marks_[G().unitOne] = 1;
}

// Adds the marks up instead of testing them, so a mark must be exactly 0 or 1.
uint32_t BetTicket::CountMarked(uint32_t first, uint32_t count) const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) n += marks_[first + i];
    return n;
}

// The result counts from `first`; it is not a box number. For the number boxes it is therefore the
// 0-based runner or bracket.
int32_t BetTicket::FirstMarked(uint32_t first, uint32_t count) const {
    for (uint32_t i = 0; i < count; ++i)
        if (marks_[first + i] != 0) return static_cast<int32_t>(i);
    return -1;
}

// Type boxes begin at box 0 on each sheet, but the box and wheel sheets start at the bracket
// quinella: their box 1 is 2 + 1 = 3, the quinella.
int32_t BetTicket::MarkedType() const {
    const int32_t box = FirstMarked(0, G().types);
    return box < 0 ? -1 : box + static_cast<int32_t>(G().firstType);
}

bool BetTicket::InField(uint32_t number) const {
    return MarkedType() == kBetBracketQuinella ? number < BracketsInUse() : number < GetFieldRunnerCount();
}

// The same-number box stands in for the second number, so a bracket paired with itself is complete
// with one number box marked.
bool BetTicket::NumbersComplete() const {
    const int32_t type = MarkedType();
    uint32_t marked = CountMarked(G().numbers, kTicketNumbers);
    if (G().sameNumber != kTicketNone) marked += marks_[G().sameNumber];
    return marked >= (type == kBetWin || type == kBetPlace ? 1u : 2u);
}

void BetTicket::ClearAfterTypes() {
    for (uint32_t box = G().types; box < kMostBetBoxes; ++box) marks_[box] = 0;
    marks_[G().unitOne] = 1;
}

// Valid on the wheel sheet only: elsewhere `partners` is kNoBetBox and would index far outside
// marks_. The all-partners box lies outside this run and keeps its mark.
void BetTicket::ClearPartners() {
    for (uint32_t i = 0; i < kTicketNumbers; ++i) marks_[G().partners + i] = 0;
}

// kBoxMarked when the unmarked box may be marked, else its notice or kBoxRefused.
int32_t BetTicket::Allow(uint32_t box) const {
    const BetSheetGroups& g = G();
    if (box < g.types) {
        const uint32_t type = g.firstType + box;
        if ((type == kBetQuinella || type == kBetWide) && GetFieldRunnerCount() < kTicketFewestForPairs)
            return kBoxRefused;
        return kBoxMarked;
    }
    const int32_t type = MarkedType();
    if (type < 0) return kNoticeNoType;
    const bool isNumber = box >= g.numbers && box < g.numbers + kTicketNumbers;
    const bool isPartner = g.partners != kTicketNone && box >= g.partners && box < g.partners + kTicketNumbers;
    // The stake boxes and the two units are the last boxes of each sheet, so one lower bound
    // covers them.
    const bool isStakeOrUnit = box >= g.stakes;
    const uint32_t numbers = CountMarked(g.numbers, kTicketNumbers);

    switch (sheet_) {
    case kNormalSheet: {
        if (isStakeOrUnit) return NumbersComplete() ? kBoxMarked : kNoticeNumbersIncomplete;
        // With the numbers complete, a further one is refused rather than swapped in; the player
        // has to unmark one first.
        if (NumbersComplete()) return kBoxRefused;
        const bool bracket = type == kBetBracketQuinella;
        if (box == g.sameNumber) {
            if (!bracket || GetFieldRunnerCount() < kTicketFewestForPairs) return kBoxRefused;
            const int32_t first = FirstMarked(g.numbers, kTicketNumbers);
            // A bracket can pair with itself only if it holds two runners. With no number marked
            // yet this cannot be judged, so the same test is made below when the number follows
            // the same-number box.
            if (first >= 0 && BracketRunners(static_cast<uint32_t>(first)) < 2) return kBoxRefused;
            return kBoxMarked;
        }
        const uint32_t n = box - g.numbers;
        if (!InField(n)) return kBoxRefused;
        if (bracket && marks_[g.sameNumber] != 0 && BracketRunners(n) < 2) return kBoxRefused;
        return kBoxMarked;
    }
    case kBoxSheet:
        if (isStakeOrUnit) return numbers >= 2 ? kBoxMarked : kNoticeNumbersIncomplete;
        if (numbers >= kTicketMostBoxNumbers) return kNoticeSixthNumber;
        return InField(box - g.numbers) ? kBoxMarked : kBoxRefused;
    default: {
        const int32_t axis = FirstMarked(g.numbers, kTicketNumbers);
        if (isNumber) return axis < 0 && InField(box - g.numbers) ? kBoxMarked : kBoxRefused;
        // All partners may be marked before the axis, since the choice does not depend on which
        // number is the axis. Single partners have to wait for it.
        if (box == g.allPartners) return kBoxMarked;
        if (axis < 0) return kNoticeNoAxis;
        if (isPartner) {
            const uint32_t n = box - g.partners;
            if (!InField(n)) return kBoxRefused;
            if (n == static_cast<uint32_t>(axis) &&
                !(type == kBetBracketQuinella && BracketRunners(n) == 2))
                return kBoxRefused;
            return kBoxMarked;
        }
        const bool partner = CountMarked(g.partners, kTicketNumbers) != 0 || marks_[g.allPartners] != 0;
        return partner ? kBoxMarked : kNoticeNoPartner;
    }
    }
}

int32_t BetTicket::Click(uint32_t box) {
    const BetSheetGroups& g = G();
    if (box >= g.boxes) return kBoxRefused;
    const bool isType = box < g.types;
    const bool isAxis = sheet_ == kWheelSheet && box >= g.numbers && box < g.numbers + kTicketNumbers;
    // Unmarking skips Allow, so it can leave stakes without numbers, or no unit at all.
    // CheckTicket therefore tests everything again before a purchase.
    if (marks_[box] != 0) {
        if (isType) ClearAfterTypes();
        if (isAxis) ClearPartners();
        marks_[box] = 0;
        return kBoxUnmarked;
    }
    // Asked before anything is cleared, so a refused click leaves the sheet as it was.
    const int32_t allowed = Allow(box);
    if (allowed != kBoxMarked) return allowed;
    if (isType) {
        // Numbers are brackets under one type and runners under another, so a new type starts with
        // empty numbers, stakes and the x1 unit. The loop then drops the old type, as one ticket
        // holds one type.
        ClearAfterTypes();
        for (uint32_t t = 0; t < g.types; ++t) marks_[t] = 0;
    }
    if (isAxis) ClearPartners();
    if (box == g.unitTen) marks_[g.unitOne] = 0;
    if (box == g.unitOne) marks_[g.unitTen] = 0;
    marks_[box] = 1;
    return kBoxMarked;
}

void BetTicket::Preset(uint32_t type, uint32_t first, uint32_t second) {
    Reset(kNormalSheet);
    if (type >= kBetTypeCount) return;
    // On the normal sheet the type box number equals the bet type. If the type is refused, the
    // number clicks below only return kNoticeNoType and mark nothing.
    Click(type);
    // Numbers the rules refuse (outside the field, a pair type in a small field) stay unmarked.
    if (first < kTicketNumbers) Click(G().numbers + first);
    if (type == kBetWin || type == kBetPlace || second >= kTicketNumbers) return;
    // A bracket paired with itself needs the same-number box: a second click on its number box
    // would unmark it.
    Click(type == kBetBracketQuinella && second == first ? G().sameNumber : G().numbers + second);
}

// ---- The ticket -----------------------------------------------------------------------------------------

uint32_t BetTicket::StakePerCombination() const {
    // The stake boxes add up: 20 and 5 with x10 marked give 250. All eight give 75, or 750 with
    // x10, the most one combination can take from a ticket.
    const BetSheetGroups& g = G();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kTicketStakeBoxes; ++i) sum += marks_[g.stakes + i] != 0 ? kBetStakeValues[i] : 0;
    return marks_[g.unitTen] != 0 ? sum * 10 : sum;
}

// `out` needs room for 18 entries, as nothing here checks its size. An incomplete normal ticket
// gives 0 and writes nothing.
uint32_t BetTicket::Combinations(BetCombination* out) const {
    const BetSheetGroups& g = G();
    const int32_t markedType = MarkedType();
    if (markedType < 0) return 0;
    const uint32_t type = static_cast<uint32_t>(markedType);
    auto pair = [type](uint32_t a, uint32_t b) {
        return BetCombination{type, type == kBetBracketQuinella ? BracketPairIndex(a, b) : RunnerPairIndex(a, b)};
    };
    // Filled in ascending order, so the normal and box sheets pass the smaller number of a pair
    // first. The wheel passes the axis first, whichever is larger.
    uint32_t numbers[kTicketNumbers];
    uint32_t count = 0;
    for (uint32_t i = 0; i < kTicketNumbers; ++i)
        if (marks_[g.numbers + i] != 0) numbers[count++] = i;

    uint32_t n = 0;
    switch (sheet_) {
    case kNormalSheet:
        if (count == 0) return 0;
        if (type == kBetWin || type == kBetPlace) {
            out[n++] = BetCombination{type, numbers[0]};
        } else if (marks_[g.sameNumber] != 0) {
            out[n++] = pair(numbers[0], numbers[0]);
        } else if (count >= 2) {
            out[n++] = pair(numbers[0], numbers[1]);
        }
        return n;
    case kBoxSheet:
        // Starting j after i takes each pair once and no number with itself: four numbers give 3 +
        // 2 + 1 = 6 pairs.
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t j = i + 1; j < count; ++j) out[n++] = pair(numbers[i], numbers[j]);
        return n;
    default: {
        if (count == 0) return 0;
        const uint32_t axis = numbers[0];
        const bool all = marks_[g.allPartners] != 0;
        const uint32_t field = type == kBetBracketQuinella ? BracketsInUse() : GetFieldRunnerCount();
        // The field bounds the loop because the all-partners box marks no single numbers. In a
        // quinella with 12 runners it yields 11 pairs, the axis being skipped.
        for (uint32_t p = 0; p < kTicketNumbers && p < field; ++p) {
            if (!all && marks_[g.partners + p] == 0) continue;
            if (p == axis && !(type == kBetBracketQuinella && BracketRunners(p) == 2)) continue;
            out[n++] = pair(axis, p);
        }
        return n;
    }
    }
}

// Four numbers on the box sheet at a stake of 25 cost 6 x 25 = 150. Without a type, numbers or a
// stake the result is 0.
uint32_t BetTicket::Cost() const {
    BetCombination combinations[kTicketNumbers];
    return StakePerCombination() * Combinations(combinations);
}

// The checks run in the order the sheet is filled in, so the player hears of the earliest gap
// first.
int32_t BetTicket::CheckTicket() const {
    const BetSheetGroups& g = G();
    if (MarkedType() < 0) return kNoticeBuyNoType;
    const uint32_t numbers = CountMarked(g.numbers, kTicketNumbers);
    if (sheet_ == kNormalSheet && !NumbersComplete()) return kNoticeBuyNumbersIncomplete;
    if (sheet_ == kBoxSheet && numbers < 2) return kNoticeBuyNumbersIncomplete;
    if (sheet_ == kWheelSheet) {
        if (numbers == 0) return kNoticeBuyNoAxis;
        if (CountMarked(g.partners, kTicketNumbers) == 0 && marks_[g.allPartners] == 0) return kNoticeBuyNoPartner;
    }
    if (CountMarked(g.stakes, kTicketStakeBoxes) == 0) return kNoticeNoStake;
    if (marks_[g.unitTen] == 0 && marks_[g.unitOne] == 0) return kNoticeNoUnit;
    return -1;
}

int32_t BetTicket::Buy() {
    const int32_t failed = CheckTicket();
    if (failed >= 0) return failed;
    BetCombination combinations[kTicketNumbers];
    const uint32_t count = Combinations(combinations);
    const uint32_t stake = StakePerCombination();
    const uint32_t cost = stake * count;
    // The limit covers the whole slip, not this ticket alone: with 100 already staked, a cost of
    // 150 needs a limit of at least 250. Both this test and the funds test come before the first
    // stake is added, so a failure changes nothing.
    if (g_RaceDaySelection.GetBetLimit() < cost + g_BetSlip.TotalStake()) return kNoticeOverLimit;
    if (GetPlayerFunds() < cost) return kNoticeFundsShort;
    // Each combination gets the full stake, added to what the slip already holds for it, so buying
    // the same ticket twice doubles the entry.
    for (uint32_t i = 0; i < count; ++i) {
        const BetCombination& c = combinations[i];
        switch (c.type) {
        case kBetWin: g_BetSlip.AddWin(c.index, stake); break;
        case kBetPlace: g_BetSlip.AddPlace(c.index, stake); break;
        case kBetBracketQuinella: g_BetSlip.AddBracketQuinella(c.index, stake); break;
        case kBetQuinella: g_BetSlip.AddQuinella(c.index, stake); break;
        default: g_BetSlip.AddWide(c.index, stake); break;
        }
    }
    // Paid once for all combinations. The marks stay on the sheet, so clearing it is left to the
    // caller.
    SubPlayerFunds(cost);
    return kNoticeBought;
}
