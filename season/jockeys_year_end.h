// The jockeys' year end: the year's ranking, the retire and newcomer blocks of ids, the stable
// jockeys who go freelance, the year-end list with each jockey's words, and ageing.
#pragma once

#include <cstdint>

// Runs the jockeys' year end (inside UpdatePeopleYearly).
void UpdateJockeysYearly();
// The first id of the year's retire block and of its newcomer block (four ids each).
uint32_t JockeyRetireBlock(uint32_t year);
uint32_t JockeyNewcomerBlock(uint32_t year);
// The ranking key of the year's placings: wins x 2^20 + seconds x 2^10 + thirds (10 bits each).
uint32_t PlacingsRankKey(uint32_t wins, uint32_t seconds, uint32_t thirds);

void RetireJockey(uint32_t jockey);
void InitNewcomerJockey(uint32_t jockey);
// How many candidates went freelance (0-4); their ids go to `out`.
uint32_t ChooseFreelanceJockeys(uint32_t n, const uint16_t* candidates, uint16_t* out);
// The freelance scores from this year's rank r (rank table), last year's rank p (255 none), the
// career graded wins and wins and the three riding skills.
uint32_t FreelanceScore(uint32_t r, uint32_t p, uint32_t gradedWins, uint32_t wins, uint32_t deepClosing,
                        uint32_t stalking, uint32_t frontRunning);
uint32_t FreelanceScoreStrict(uint32_t r, uint32_t p, uint32_t gradedWins, uint32_t wins, uint32_t deepClosing,
                              uint32_t stalking, uint32_t frontRunning);
uint32_t ScoreJockeyForFreelance(uint32_t jockey);
uint32_t ScoreJockeyForFreelanceStrict(uint32_t jockey);
// A stable jockey leaves his stable for one of its further slots; a jockey without a stable stays.
void MakeJockeyFreelance(uint32_t jockey);
// The text a jockey of the year-end list says, and the row callback that says it.
uint32_t ChooseYearEndJockeyText(uint32_t jockey);
int32_t YearEndJockeyTalk(uint32_t jockey);
// Whether the jockey rides the next race of one of the player's horses.
bool IsPlannedJockeyOfPlayer(uint32_t jockey);
