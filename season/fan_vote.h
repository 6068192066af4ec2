// The fan votes that fill the June and December grand prix: the vote count, the ranking, the
// answers of the candidates, the election with the player's talk and the withdrawals.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint16_t kJuneGrandPrix = 0x6668;
inline constexpr uint16_t kDecemberGrandPrix = 0xCE60;
// The race master index of the June grand prix (its window title differs).
inline constexpr uint32_t kJuneGrandPrixRace = 828;
// Ranks that the announcement, the window and the magazine look at.
inline constexpr uint32_t kFanVoteShownRanks = 50;
// The most of the player's horses one vote elects.
inline constexpr uint32_t kFanVotePlayerMax = 4;

// Answer bytes of the candidates.
inline constexpr uint8_t kFanVoteDeclined = 0;
inline constexpr uint8_t kFanVoteAccepts = 1;
inline constexpr uint8_t kFanVoteUndecided = 2;

// One vote's ranking: the candidates by votes (highest first), their votes and answers, and the
// free places of the field. ids ends with 10000 after the last candidate.
struct FanVoteRanking {
    uint16_t code = 0xFFFF;
    uint32_t places = 0;
    std::vector<uint16_t> ids;
    std::vector<uint32_t> votes;
    std::vector<uint8_t> answers;
    uint32_t Count() const { return static_cast<uint32_t>(votes.size()); }
};

// The week-23 and week-49 steps of the weekly turn.
void RunFanVoteJune();
void RunFanVoteDecember();
// The vote for the grand prix of the code when alreadyIn foreign horses are planned into it.
void RunFanVote(uint16_t code, uint32_t alreadyIn);

// The vote count of a horse for the race in hand (g_CurrentRaceSlot).
uint32_t CountFanVotes(uint32_t horse);
// A computer horse that cannot go: away from its stable, bound overseas or to a regional race,
// tired of racing, or suited only to short races.
bool IsUnavailableForFanVote(uint32_t horse);
// The first steps of a vote: free places, candidates with their votes, the ranking and the answers.
// The code becomes the race in hand.
void RankFanVote(uint16_t code, uint32_t alreadyIn, FanVoteRanking& ranking);
void MarkFanVoteAnswers(FanVoteRanking& ranking);

// Offers the race to one candidate; true when it is elected. playerElected counts the player's
// horses elected so far.
bool OfferFanVoteEntry(uint32_t horse, uint16_t code, uint32_t answer, uint32_t playerElected);
// The trainer's percent chance of entering a player's horse when the game runs by itself: the
// horse's condition (55-105), its condition state and the trainer's entry policy (0-3).
uint32_t FanVoteEntryChance(uint32_t condition, uint32_t conditionState, uint32_t policy);
// The trainer's talk about a player's elected horse (the race in hand): 3 accepted, 4 declined.
int32_t FanVoteEntryTalk(uint32_t horse);
// The secretary's message about the player's best-ranked horse: rank counted from 0, or 10000 for
// none among the shown ranks.
uint32_t FanVoteRankMessage(uint32_t rank);
// The race of a horse's latest graded win, 0xFFFF for none.
uint16_t LatestGradedWin(uint32_t horse);
// The secretary's announcement of a vote over its window.
void AnnounceFanVote(const FanVoteRanking& ranking);

// Takes a horse out of the race of the code: the player's plan loses it, a computer horse bound for
// it is planned anew.
void WithdrawFromRace(uint32_t horse, uint16_t code);

// The ranking without a vote for the magazine and events. top3 and top10 arrays are filled
// completely: places without a candidate get id 10000 and zeros.
struct FanVoteTop {
    uint16_t top3Ids[3];
    uint32_t top3Votes[3];
    uint32_t top3Ranks[3];
    uint16_t top10Ids[10];
    uint32_t top10Votes[10];
    uint8_t top10Flags[10];
    uint16_t top10Wins[10];
};
void RankFanVoteCandidates(uint16_t code, FanVoteTop& out, bool final);
