// The month end: the month's fixed steps, the monthly statement and its settlement, the player
// running out of money, and the visiting jockeys.
#pragma once

#include <cstdint>

inline constexpr uint32_t kStatementValues = 24;
inline constexpr uint32_t kStatementCap = 999999;

// Affiliation flags of the jockey finders: the American and the European jockeys.
inline constexpr uint32_t kAmericanJockeys = 1u << 27;
inline constexpr uint32_t kEuropeanJockeys = 1u << 26;

// The month's statement in units of 10,000 yen (counts in the first six values), before it is
// settled.
struct MonthStatement {
    uint32_t values[kStatementValues] = {};
    uint32_t pastureGradeOneWinners = 0;   // W1
    uint32_t pastureGradeTwoWinners = 0;   // Wg
    uint32_t famousBloodstock = 0;         // G: broodmares and stallions of the ranch with big wins

    // Income total minus expense total, as the statement shows it.
    int64_t Balance() const { return static_cast<int64_t>(values[12]) - static_cast<int64_t>(values[23]); }
};

// The fee of one start in a race, by its grade and age condition.
uint32_t GetRaceEntryFee(uint32_t race);
// The tourism income of the player's ranch from the level of its facility H.
uint32_t ComputeTourismIncome(uint32_t level, uint32_t famous, uint32_t gradeOne, uint32_t gradeTwo);

// Draws up the statement of the current month from the player's horses and the game state's items.
MonthStatement BuildMonthStatement();
// Moves the funds by tourism income against the running costs; the other items were booked when
// they happened.
void SettleMonthStatement(const MonthStatement& statement);
// Builds, settles and (with the option on and automatic advance off) shows the statement; the
// month's items are cleared.
void ShowMonthAccounts();
// The statement screen slides in, the secretary comments, and it runs until the player closes it.
void ShowMonthAccountsWindow(const MonthStatement& statement);

// The player's funds at 0: the one rescue of the first five years, else the end of the game.
void RunBankruptcyCheck();
// The play-data pages shown before the game ends, one every two seconds.
void RunPlayDataWindow();

void InviteVisitingJockeys(uint32_t flags);
void EndJockeyVisits(uint32_t flags);

// The month's steps after the second race day of the month's last week.
void RunMonthEnd();
