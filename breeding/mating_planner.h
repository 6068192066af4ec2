// The player's mating planner, opened from the main screen in May and June: the ranch manager's
// advice, the choice of a broodmare and of her stallion, the checks and comment of a pairing, and the
// mating itself with its fee, its book and the relations it moves.
#pragma once

#include <cstdint>

struct MatingResult;

// The broodmare chosen in the planner (2310: none), whom the stallion window's mate command covers.
extern uint16_t g_MatingMare;
// The candidate stallions of the planner: the shared stallion id list.
extern uint16_t* g_MatingCandidates;

void RunMatingPlanner();

// The first words of a run: false when there is nothing to mate (told why); the first run ever
// explains the planner, every later one suggests a stallion.
bool OpenMatingSeason();
// A stallion at home of a line without share whose book is nearly empty, at random; 450 for none.
uint32_t SuggestRareLineStallion();
// One of the player's own stallions, little in demand, long at the ranch and with room; 450 for none.
uint32_t SuggestOwnStallion();

// Kept at the player's ranch, younger than 16, and empty or not in foal.
bool IsMatableMare(uint32_t mare);

// The broodmare list and her pages (n mares of the list): true after a mating, false when the player
// left the list.
bool RunMarePicker(uint32_t n, uint16_t* mares);
// The page hook of the broodmare pages: the remark of the person of her ranch on her pedigree's
// factors, once. Always 6 (the window lets the player choose).
int32_t MareFactorRemark(uint32_t mare);
// The stallion for a chosen mare and the mating: true after a mating.
bool MateChosenMare(uint32_t mare);
// The stallion list and its mating view beside the mare: the stallion chosen, or 450.
uint32_t AskPlayerForStallion(uint32_t mare);
// The chooser over the first n mating candidates: the list, then the mating view of a picked row
// until a mate is confirmed (that stallion) or the list is closed (450).
uint32_t RunStallionChooser(uint32_t mare, uint32_t n);
// After a mating: false (told) when no matable mare is left.
bool ContinueMatingPlanner();
// A confirmed mating: the covering, the book, the player's taste, the fee and the relations.
void PerformMating(uint32_t mare, uint32_t stallion);

// 1 when the stallion may cover the broodmare, else 0 after the manager told why.
int CheckMatingAllowed(uint32_t stallion, uint32_t broodmare);
// The manager's comment on the pairing; with `ask` the question whether to mate, and its answer.
int ComposeMatingComment(uint32_t broodmare, uint32_t stallion, int ask);
// The message of the comment's second part for a pairing's preview (1041-1058).
uint32_t MatingCommentMessage(const MatingResult& result, uint32_t broodmare, uint32_t stallion);
// The check for the chosen mare and the question whether to mate: nonzero when the player agrees.
int ConfirmMating(uint32_t stallion);
