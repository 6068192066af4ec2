// The first-use explanations: the first time the player opens certain screens or uses certain
// commands, the secretary offers to explain them. Each offer is made once per game, whatever the
// answer; the flags are kept in the game state and saved with it.
#pragma once

#include <cstdint>

// Every offer made is also noted in the player's settings: a game he loads takes those flags on,
// so that a save written before an offer does not bring it back (a new game still starts with none).
void TakeOnPlayersExplanations();

void ExplainMagazine();
void ExplainFeature01();
void ExplainFeature02();
void ExplainFeature03();
void ExplainFeature04();
void ExplainFeature05();
void ExplainFeature06();
void ExplainFeature07();
void ExplainRecords();
void ExplainHallOfFame();
void ExplainTrophyRoom();
void ExplainCompletionRates();
void ExplainChronology();
void ExplainSireLines();
void ExplainFeature14();
// The race-schedule planner: after the introduction, a menu of four topics that may be read in any
// order and as often as wished, until it is cancelled.
void ExplainFeature15();
void ExplainFeature17();
void ExplainFeature18();
void ExplainFeature23();
void ExplainFeature24();
void ExplainFeature25();
void ExplainFeature26();
void ExplainFeature27();
void ExplainFeature28();
void ExplainFeature29();
// The explanation of a feature by its number, for the layers that reach it through a hook (the
// race-schedule planner's 15, 17 and 18, the stable orders' 14 and 23-28, the owner data menu's 6, 7
// and 29); another number offers nothing.
void ExplainFeature(uint32_t feature);
