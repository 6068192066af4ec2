// The choice of a stallion for one broodmare: the pedigree caches a mating pass shares, the tests
// a candidate must pass, the policies that pick among the candidates (by the ranch manager's
// policy, by fee, at random, among rare lines, by a computer owner's taste) and the two
// fallbacks. Every chooser returns a stallion id, or 450 when none qualifies.
#pragma once

#include <cstdint>

#include "breeding/mating_services.h"

// The most candidates a list holds (the stallion table); a list also ends at an id of 450 or more.
inline constexpr uint32_t kCandidateCapacity = 450;
// Largest blood shares of a common ancestor (1/100 %) below which a pairing is taken: the strict
// limit of most choices and the loose one of the relaxed ones.
inline constexpr uint32_t kStrictShareLimit = 2500;
inline constexpr uint32_t kLooseShareLimit = 5000;

// ---- The caches of a mating pass ------------------------------------------------------------------
// Each stallion's side list and pedigree summary are built once per pass, the first time a choice
// asks for them (or ahead by CacheStallionPedigree); the current mare's summary is set before her
// candidates are evaluated.
void TakeMatingCaches();  // forgets every cached stallion and the by-fee list (a pass starts and ends so)
void CacheStallionPedigree(uint32_t stallion);
const uint16_t* GetCachedStallionSide(uint32_t stallion);
const PedigreeSummary& GetCachedStallionSummary(uint32_t stallion);
// Builds the mare's side list into `side` (15 entries) and keeps her summary for her evaluations.
void PrepareMareForMating(uint32_t mare, uint16_t* side);
// The stallions by stud fee, dearest first, that the by-fee policies read (at most 450 kept).
void SetByFeeList(const uint16_t* ids, uint32_t count);
// Sorts a list of stallions by stud fee, dearest first; equal fees keep their order.
void SortStallionsByFee(uint16_t* ids, uint32_t count);

// ---- Candidate tests ----------------------------------------------------------------------------------
// The stallion's and the mare's ranches lie in the same area, or both in areas 8-12.
bool IsSameBreedingArea(uint32_t stallion, uint32_t mare);
bool IsDifferentLine(uint32_t stallion, uint32_t mare);
// The largest blood share of a common ancestor of the pair, from the stallion's cached side list
// and the mare's; fills the pair list (30 entries) and the common-ancestor list when given.
uint32_t CheckCommonAncestry(const uint16_t* mareSide, uint32_t stallion, uint16_t* pairList,
                             CommonAncestorList* list);
// The owner's wish for a stallion standing at home or abroad (setting 12, parameter 4); draws a
// chance for settings 1 and 2.
bool IsStallionAcceptableToOwner(uint32_t owner, uint32_t stallion);
// The ranch manager of the mare's ranch judges the preview by his policy and skill 2.
bool ManagerAcceptsMating(uint32_t mare, const MatingResult& result);
bool ManagerAcceptsMatingRelaxed(uint32_t mare, const MatingResult& result);
// The preview of the pair from the caches and the common ancestors found by CheckCommonAncestry.
MatingResult EvaluateCandidate(uint32_t mare, uint32_t stallion, const uint16_t* pairList,
                               const CommonAncestorList& list);

// ---- Policies: (mare, candidate count, candidates, the mare's side list) -> stallion or 450 -----------
using StallionPolicy = uint32_t (*)(uint32_t mare, uint32_t count, const uint16_t* candidates,
                                    const uint16_t* mareSide);
uint32_t PickByManagerPolicy(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);
uint32_t PickByManagerPolicyRelaxed(uint32_t mare, uint32_t count, const uint16_t* candidates,
                                    const uint16_t* mareSide);
// These two read the first `count` entries of the by-fee list instead of the candidates.
uint32_t PickFirstByFeeOtherLine(uint32_t mare, uint32_t count, const uint16_t* candidates,
                                 const uint16_t* mareSide);
uint32_t PickFirstByFee(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);
// From a random start, wrapping, in two passes: stallions without a booking, then with one.
uint32_t PickRandomOtherLine(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);
uint32_t PickRandom(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);
uint32_t PickRareLineOtherLine(uint32_t mare, uint32_t count, const uint16_t* candidates,
                               const uint16_t* mareSide);
uint32_t PickRareLine(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);
// The fallbacks, from a random start in one pass: with room and the strict share, then anyone
// within the loose share. A mare at home takes only a stallion standing at home.
uint32_t PickAnyWithRoom(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);
uint32_t PickAny(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);
// PickAnyWithRoom, then PickAny.
uint32_t PickFallbackStallion(uint32_t mare, uint32_t count, const uint16_t* candidates, const uint16_t* mareSide);

// ---- A computer owner's taste -----------------------------------------------------------------------
// The owner's choice among the candidates (an owner of 238 or more: the owner of the mare's ranch).
uint32_t ChooseStallionByOwnerTaste(uint32_t mare, uint32_t count, const uint16_t* candidates,
                                    const uint16_t* mareSide, uint32_t owner);
// How many of the best-scored candidates the owner weighs by taste: `scored` x (12 - p9)^2 / 2 %.
uint32_t TasteShortlistLength(uint32_t owner, uint32_t scored);
// The taste of the owner for the stallion by distance, fee, line share (-1: computed now) and coat;
// owners without a parameter row of their own (58 and above) have fixed middling preferences.
int32_t ComputeStallionTaste(uint32_t owner, uint32_t stallion, int32_t share);
// The taste with his line's share of his region, + 1000.
uint32_t ScoreStallionForOwner(uint32_t owner, uint32_t stallion);

// ---- One owner's choices (the owner-versus mode) ------------------------------------------------------
// Every booking to 0 and every limit to 10, and the listed stallions' pedigrees cached.
void PrepareMatingCaches(const uint16_t* stallions, uint32_t count);
// The owner's choice for the mare among the candidates, else the fallbacks; books it (450: the
// spare entry) and returns it.
uint32_t ChooseStallionForMare(uint32_t mare, uint32_t owner, const uint16_t* candidates, uint32_t count);
// Bookings and limits to 0; the caches are forgotten.
void FreeMatingCaches();
