// The stallion comments: the table of 573 rules that judge a stallion, and the selector that gives
// every active stallion at a home ranch the comment that fits it best.
#pragma once

#include <array>
#include <cstdint>

#include "database/entities/stallion.h"

// Comment numbers, as the stallion record keeps them (GetStallionComment):
// 0-572 chosen by the selector, 573-730 fixed comments that come only with stored records and are
// never given or replaced, 0xFFFF (and everything from 731 up) no comment.
inline constexpr uint32_t kCommentRuleCount = 573;
inline constexpr uint32_t kFirstFixedComment = 573;
inline constexpr uint32_t kLastFixedComment = 730;
inline constexpr uint32_t kNoComment = 0xFFFF;
// The catch-alls 562-572 may go to any number of stallions in one run; every other comment to one.
inline constexpr uint32_t kFirstReusableComment = 562;
// The priority of a stallion without a chosen comment: worse than every rule's.
inline constexpr int32_t kNoCommentPriority = 573;
// What the per-stallion arrays hold where no sire or no dam was found.
inline constexpr uint16_t kCommentSireNone = 451;
inline constexpr uint16_t kCommentDamNone = 2311;
// The comment panel takes two lines of this many bytes.
inline constexpr uint32_t kCommentLineBytes = 45;

// The message that holds the text of comment c: 40000 + c below 575, 40425 + c from 575 (the
// fixed comments 575-730 are messages 41000-41155); 0xFFFFFFFF for no comment.
uint32_t GetStallionCommentMessage(uint32_t comment);

// ---- The rule table ---------------------------------------------------------------------------------
// A rule reads the current stallion (g_CommentStallion) and, through g_CommentListPos, its found
// sire, dam and pedigree value. When it holds it writes its priority into g_CommentPriority and
// returns 1; otherwise it returns 0 and writes nothing.
using CommentRule = int (*)();
extern const std::array<CommentRule, kCommentRuleCount> g_CommentRuleTable;
// The priority each rule writes: the number of the first comment of its group (lower is better).
extern const std::array<int32_t, kCommentRuleCount> g_CommentRulePriority;
// The rule of the 74 numbers that keep their place and priority but are never chosen.
int CommentRuleNever();

// Shared tests of the rules, on a stallion id.
bool IsStallionGreyCoat(uint32_t id);    // coat 6, 7 or 8
bool IsStallionWhiteCoat(uint32_t id);   // coat 9
bool IsStallionDarkCoat(uint32_t id);    // coat 4 or 5
// How many of temper 1, flexibility 2, guts 1, guts 2 and temper 2 are 0.
uint32_t CountStallionZeroTraits(uint32_t id);

// ---- The state of one run -----------------------------------------------------------------------------
// Meaningful only during a run; the rules talk to the selector through these alone, so a run must
// not be entered again from inside itself.
extern uint16_t g_CommentStallions[kStallionNone + 1];   // the listed stallions in id order, ended by 450
extern uint32_t g_CommentListPos;          // position of the current stallion in the list
extern uint16_t g_CommentStallion;         // the stallion whose rules are tested
extern int32_t g_CommentPriority;          // written by a rule that holds
extern uint32_t g_CommentUsed[kCommentRuleCount];   // 1 once given or kept in this run

// The found sire (an active stallion; 451 for none), dam (a broodmare in breeding; 2311 for none)
// and pedigree value of the stallion at a list position; the none values and 0 for a position the
// arrays were not built for.
uint16_t GetCommentSireIndex(uint32_t pos);
uint16_t GetCommentDamIndex(uint32_t pos);
int32_t GetCommentPedigreeValue(uint32_t pos);

// ---- The selector ----------------------------------------------------------------------------------------
// Gives every listed stallion whose comment is not fixed its comment; draws a random number only
// where a choice has two candidates or more.
void SelectComments();

// The steps of a run, for SelectComments and for the tests of single rules. BeginCommentRun
// refreshes the sire-line shares, lists the stallions, clears the used flags and builds the three
// arrays; it returns the number listed. EndCommentRun frees the arrays and clears the shares.
uint32_t BeginCommentRun();
void ChooseStallionComment(uint32_t pos);
void EndCommentRun();

// Rule i on the current stallion (nonzero when it holds; then g_CommentPriority holds its
// priority); 0 for a number outside the table.
int TestCommentRule(uint32_t i);
int IsReusableCommentRule(uint32_t i);
// Whether the text of comment i, written for the current stallion, fits the comment panel: its
// first and second lines take at most 45 bytes each (a Shift-JIS character is never split; later
// lines are not measured).
int CommentTextFits(uint32_t i);
// The listing filters: a stallion not retired, a broodmare in breeding.
uint32_t IsCommentCandidateStallion(uint32_t id);
uint32_t IsCommentCandidateBroodmare(uint32_t id);
// Build and free the three arrays for the first n listed stallions.
void BuildCommentDamIndex(uint32_t n);
void BuildCommentSireIndex(uint32_t n);
void BuildCommentPedigreeValues(uint32_t n);
void FreeCommentDamIndex();
void FreeCommentSireIndex();
void FreeCommentPedigreeValues();
