// The payouts after a main-game race.
#include "raceday/payouts.h"

#include <algorithm>

#include "database/storage/chronicle.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "gamekit/frames.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/odds_board.h"
#include "race/pair_index.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/bet_slip.h"
#include "raceday/race_day_drawing.h"

namespace {

// Settles the player's bets once the finishing order stands. The board's payout odds become a
// nine-row table, the tally matches that table with the bet slip to get stakes, payouts and net,
// and the window paints the tally without changing it. The tally reads the shared finishing order,
// brackets, runner count and slip, so all of these must still belong to the race just run. The
// closing step shows the window, has the secretary comment, records a big hit and credits the
// winnings, in that order.
constexpr uint16_t kPayoutWindowId = 252;
constexpr uint16_t kPayoutWindowFlags = 0x80;   // composed without its zero pixels
constexpr int32_t kWindowX = 128, kWindowY = 32, kWindowW = 544, kWindowH = 328;
constexpr int32_t kTableKey = 43;

constexpr uint32_t kFewestForThirdPlace = 8;
constexpr uint32_t kFewestForPairs = 9;
// Compared with the net in units of 10,000 yen: without any payout, a net of -100 is a heavy loss
// and -99 a small one.
constexpr uint32_t kHeavyLoss = 100;
// More than the funds can ever hold; keeps the sums of a tampered slip inside 32 bits.
constexpr uint32_t kMostPaid = 100000000;

constexpr uint32_t kMessageMixed = 15057;
constexpr uint32_t kMessageBigHit = 15058;
constexpr uint32_t kMessageProfit = 15059;
constexpr uint32_t kMessageHeavyLoss = 15060;
constexpr uint32_t kMessageSmallLoss = 15061;

constexpr int32_t kPictureMinus = 4838;
constexpr int32_t kPictureMinusSign = 4839;
constexpr int32_t kPicturePlus = 4840;

// Arguments follow the order runner text, whole odds, tenths, stake, payout. The bracket row
// differs in taking its two brackets as integers, so the formats are not interchangeable.
const char* const kRunnerRow = "%s   %7d.%d　　%9d　　　　%12d";
const char* const kBracketRow = "%y　%y %7d.%d　  %9d　　　　%12d";
const char* const kPairRow = "%s　%s %7d.%d　　%9d　　　　%12d";
const char* const kNotSold = "発売なし";

}  // namespace

// Win, bracket and quinella odds are looked up by runner or bracket, place and wide odds by
// finishing position. The loop relies on the place rows and the wide rows each being consecutive
// in PayoutRow.
PayoutOdds ReadPayoutOdds() {
    PayoutOdds o;
    const uint32_t a = ClampRunnerIndex(g_FinishOrder[0]), b = ClampRunnerIndex(g_FinishOrder[1]);
    const OddsBoard& board = g_OddsBoard;
    o.rows[kPayoutWin] = board.WinOdds(a);
    for (uint32_t k = 0; k < 3; ++k) {
        o.rows[kPayoutPlace1 + k] = board.PlacePayoutOdds(k);
        o.rows[kPayoutWide12 + k] = board.WidePayoutOdds(k);
    }
    o.rows[kPayoutBracketQuinella] = board.BracketOdds(g_Brackets[a], g_Brackets[b]);
    o.rows[kPayoutQuinella] = board.QuinellaOdds(a, b);
    return o;
}

// The reset matters: rows that are not sold are simply skipped below and must read 0 in stake and
// odds, which also makes their payout 0.
void PayoutTally::Compute(const PayoutOdds& rowOdds) {
    *this = PayoutTally{};
    for (uint32_t k = 0; k < 3; ++k) finishers[k] = ClampRunnerIndex(g_FinishOrder[k]);
    for (uint32_t k = 0; k < 2; ++k) finisherBrackets[k] = g_Brackets[finishers[k]];
    totalStake = g_BetSlip.TotalStake();

    const uint32_t a = finishers[0], b = finishers[1], c = finishers[2];
    const BetSlip& slip = g_BetSlip;
    // Copies stake and odds together. The odds are filled even when the player staked nothing,
    // because the window shows them for every sold row.
    auto sell = [&](uint32_t row, uint32_t type, uint32_t entry) {
        stakes[row] = slip.Stake(type, entry);
        odds[row] = rowOdds.rows[row];
    };
    sell(kPayoutWin, kBetWin, a);
    sell(kPayoutPlace1, kBetPlace, a);
    sell(kPayoutPlace2, kBetPlace, b);
    // Fewer than 8 runners pay no third place, fewer than 9 no quinella and no wide.
    if (g_RunnerCount >= kFewestForThirdPlace) sell(kPayoutPlace3, kBetPlace, c);
    // Looked up by the brackets of the first two rather than by the runners, and sold whatever the
    // size of the field.
    sell(kPayoutBracketQuinella, kBetBracketQuinella, BracketPairIndex(finisherBrackets[0], finisherBrackets[1]));
    if (g_RunnerCount >= kFewestForPairs) {
        sell(kPayoutQuinella, kBetQuinella, RunnerPairIndex(a, b));
        sell(kPayoutWide12, kBetWide, RunnerPairIndex(a, b));
        sell(kPayoutWide13, kBetWide, RunnerPairIndex(a, c));
        sell(kPayoutWide23, kBetWide, RunnerPairIndex(b, c));
    }
    for (uint32_t row = 0; row < kPayoutRows; ++row) {
        // Odds are tenths, so 35 on a stake of 20 pays 35 * 20 / 10 = 70; a fraction is cut off,
        // so a stake of 1 pays 3. The product is taken in 64 bits so that it can't wrap before the
        // cap.
        const uint64_t paid = uint64_t{odds[row]} * stakes[row] / 10;
        payouts[row] = static_cast<uint32_t>(std::min<uint64_t>(paid, kMostPaid));
    }
    // Both sides become signed before the subtraction, so 70 paid on 100 staked gives -30. Nine
    // capped rows add up to 900,000,000 at most, which fits an int32_t.
    net = static_cast<int32_t>(TotalPayout()) - static_cast<int32_t>(totalStake);
}

uint32_t PayoutTally::TotalPayout() const {
    uint32_t sum = 0;
    for (uint32_t p : payouts) sum += p;
    return sum;
}

// The rows hold only stakes on combinations that came in: 100 staked with 30 on those leaves 70
// lost. The min keeps the unsigned subtraction from wrapping.
uint32_t PayoutTally::LostStake() const {
    uint32_t won = 0;
    for (uint32_t s : stakes) won += s;
    return totalStake - std::min(won, totalStake);
}

uint32_t PayoutTally::BigHitOdds() const {
    uint32_t best = 0;
    for (uint32_t row = 0; row < kPayoutRows; ++row) {
        // The stake test is needed because sold rows carry odds even without a bet.
        if (stakes[row] != 0 && odds[row] >= kBigHitOdds) best = std::max(best, odds[row]);
    }
    return best;
}

bool PayoutTally::HasBigHit() const { return BigHitOdds() != 0; }

uint32_t PayoutTally::CommentMessage() const {
    if (TotalPayout() == 0) {
        return net <= -static_cast<int32_t>(kHeavyLoss) ? kMessageHeavyLoss : kMessageSmallLoss;
    }
    // Tested before the big hit, so a long-odds ticket that doesn't cover the total stake still
    // gets the mixed comment. A net of exactly 0 counts as profit.
    if (net < 0) return kMessageMixed;
    return HasBigHit() ? kMessageBigHit : kMessageProfit;
}

// ---- The window ------------------------------------------------------------------------------------

PayoutWindow::~PayoutWindow() { Hide(); }

void PayoutWindow::Place() {
    Create(g_MainWindowId, kPayoutWindowId, kPayoutWindowFlags, kWindowX, kWindowY, kWindowW, kWindowH, 0);
}

void PayoutWindow::Paint() {
    // Paired with the call at the end of the method; a return added in between would skip that
    // second call.
    g_Display.HoldUpdates(0);
    DrawBox(0, 0, kWindowW, kWindowH, 0, 0, 0);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kTableKey, 0, 0, 0, *this);
    SelectDefaultFont();
    SetTextColor(4, kTextInk, kTextInk);
    const PayoutTally& t = tally_;
    // Splits tenths for the row formats: 1234 prints as 123.4.
    auto whole = [&t](uint32_t row) { return static_cast<int32_t>(t.odds[row] / 10); };
    auto tenths = [&t](uint32_t row) { return static_cast<int32_t>(t.odds[row] % 10); };
    auto stake = [&t](uint32_t row) { return static_cast<int32_t>(t.stakes[row]); };
    auto payout = [&t](uint32_t row) { return static_cast<int32_t>(t.payouts[row]); };
    auto circled = [](uint32_t runner) { return GetCircledNumberText(static_cast<int32_t>(runner)); };

    PrintAt(128, 10, kRunnerRow, circled(t.finishers[0]), whole(kPayoutWin), tenths(kPayoutWin), stake(kPayoutWin),
            payout(kPayoutWin));
    const int32_t placeY[3] = {41, 65, 89};
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t row = kPayoutPlace1 + k;
        // Odds of 0 mark an unsold row, as for third place in a field of 7.
        if (t.odds[row] == 0) {
            PrintAt(120, placeY[k], kNotSold);
        } else {
            PrintAt(128, placeY[k], kRunnerRow, circled(t.finishers[k]), whole(row), tenths(row), stake(row), payout(row));
        }
    }
    // Brackets are stored from 0 and printed from 1, the lower first: stored 6 and 2 appear as 3
    // and 7.
    const uint32_t lowBracket = std::min(t.finisherBrackets[0], t.finisherBrackets[1]);
    const uint32_t highBracket = std::max(t.finisherBrackets[0], t.finisherBrackets[1]);
    PrintAt(112, 121, kBracketRow, static_cast<int32_t>(lowBracket + 1), static_cast<int32_t>(highBracket + 1),
            whole(kPayoutBracketQuinella), tenths(kPayoutBracketQuinella), stake(kPayoutBracketQuinella),
            payout(kPayoutBracketQuinella));
    auto pairRow = [&](int32_t y, uint32_t row, uint32_t a, uint32_t b) {
        PrintAt(112, y, kPairRow, circled(std::min(a, b)), circled(std::max(a, b)), whole(row), tenths(row), stake(row),
                payout(row));
    };
    const uint32_t f0 = t.finishers[0], f1 = t.finishers[1], f2 = t.finishers[2];
    if (t.odds[kPayoutQuinella] != 0) pairRow(153, kPayoutQuinella, f0, f1);
    // The three wide rows are sold together, so the first one's odds decide for all of them.
    if (t.odds[kPayoutWide12] != 0) {
        pairRow(185, kPayoutWide12, f0, f1);
        pairRow(209, kPayoutWide13, f0, f2);
        pairRow(233, kPayoutWide23, f1, f2);
    }

    PrintAt(272, 266, "%9d", static_cast<int32_t>(t.LostStake()));
    SetTextColor(4, kRaceDayRed, kRaceDayRed);
    PrintAt(272, 305, " %8d", static_cast<int32_t>(t.totalStake));
    SetTextColor(4, kTextInk, kTextInk);
    PrintAt(406, 305, "%12d", static_cast<int32_t>(t.TotalPayout()));
    if (t.net < 0) {
        SetTextColor(4, kRaceDayRed, kRaceDayRed);
        // The amount is printed without its sign, which is drawn as a picture instead.
        PrintAt(132, 305, "%12d", -t.net);
        DrawPicture(g_PackPictureCache, kPictureMinus, 229, 304, 4, *this, 1);
        DrawPicture(g_PackPictureCache, kPictureMinusSign, 140, 305, 4, *this, 1);
    } else {
        PrintAt(132, 305, "%12d", t.net);
        DrawPicture(g_PackPictureCache, kPicturePlus, 229, 304, 4, *this, 1);
    }
    g_Display.HoldUpdates(1);
}

// ---- The step -------------------------------------------------------------------------------------------

void RunPayoutWindow(OpenTalkFunction openTalk) {
    if (CountPlayerBets() == 0) return;
    RunPayoutWindow(openTalk, ReadPayoutOdds());
}

void RunPayoutWindow(OpenTalkFunction openTalk, const PayoutOdds& odds) {
    if (CountPlayerBets() == 0) return;
    PayoutTally tally;
    tally.Compute(odds);
    PayoutWindow window(tally);
    window.Place();
    window.Show();
    const uint32_t secretary = CurrentSecretarySpeaker();
    if (openTalk != nullptr) openTalk(secretary);
    const uint32_t message = tally.CommentMessage();
    // The comment goes into the talk the caller opened; without one there is nothing to say it in.
    Dialogue& d = GetDialogue();
    if (d.IsTalking()) d.Say(secretary, message);
    // Follows the comment, so a big hit within a net loss writes no chronicle entry. Odds go in as
    // whole times: 1234 becomes 123.
    if (message == kMessageBigHit) {
        LogChronicle34005(GetTrackName(g_RaceCourse), GetRaceName(g_RaceId), tally.BigHitOdds() / 10);
    }
    // Credits the full payout, not the net; no stake is deducted here.
    if (tally.TotalPayout() > 0) AddPlayerFunds(tally.TotalPayout());
    window.Hide();
}
