// The weekly race planners of computer-run horses, the race travel and the check of the player's
// runners of next week.
#pragma once

#include <cstdint>
#include <vector>

// ---- The weekly steps ---------------------------------------------------------------------------------
// Plans computer-run horses into the designated big races ahead: the leader four weeks ahead, the
// rivals two weeks ahead and the follow-up runners of the autumn race abroad.
void PlanBigRaceFields();
// Plans the races of the first week of a year, in that week only.
void PlanOpeningWeekRaces();
// Plans computer-run horses into next week's races.
void PlanNextWeekRaces();
// Lets the player choose when too many of his horses are planned for one race next week, and
// offers a change where next week's riders will not be those he planned.
void CheckPlayerRunnersNextWeek();
// Sends horses away to their overseas-circuit races and brings them home.
void UpdateRaceTravel();

// ---- The planners of one week ----------------------------------------------------------------------------
void PlanBigRaceLeader();
// The leader step for one entry of the big-race table over its listed candidates (reordered).
void PlanBigRaceLeaderOf(uint32_t entry, uint16_t* candidates, uint32_t n);
void PlanBigRaceRivals();
void PlanFollowUpRunners();
void PlanRaceTypes34Fields(uint32_t period, uint32_t week);
void PlanHomeMeetingFields(uint32_t period, uint32_t week);
void PlanRaceType5Fields(uint32_t period, uint32_t week);

// Makes a race the one in hand of the planners and their scorers (bare slot and race index).
void SetPlanningRace(uint16_t code, uint32_t race);

using PlanScorer = uint32_t (*)(uint32_t horse);
// A bound of a scorer: no score of the horse is above it, whatever the race.
using PlanScoreBound = uint32_t (*)(uint32_t horse);
// The places of a candidate list by a bound of its scorers, the highest bound first and equal
// bounds in list order. It serves every race of a pass that weighs the list: it holds while the
// list does and the bound's facts (earnings), which planning never changes. The places are put
// in order only as far as a race asks for them.
class PlanBoundOrder {
public:
    PlanBoundOrder(uint32_t count, const uint16_t* candidates, PlanScoreBound bound);
    // The size of the list it was made for, and how many of its places hold a horse.
    uint32_t ListSize() const { return listSize_; }
    uint32_t Live() const { return static_cast<uint32_t>(ranked_.size()); }
    // The place and the bound of rank k (below Live()).
    uint16_t Place(uint32_t k) {
        if (k >= ordered_) OrderTo(k);
        return static_cast<uint16_t>(0xFFFF - (ranked_[k] & 0xFFFF));
    }
    uint32_t Bound(uint32_t k) const { return static_cast<uint32_t>(ranked_[k] >> 16); }

private:
    void OrderTo(uint32_t k);
    uint32_t listSize_;
    // Bound * 65536 + (65535 - place): the highest value ranks first, equal bounds by place.
    std::vector<uint64_t> ranked_;
    uint32_t ordered_ = 0;   // the ranks below it are in order
};
// Plans up to `wanted` of the best-scoring candidates into the race in hand, the highest score
// first and equal scores in list order; returns how many. With the list's bound order the
// candidates are weighed from the highest bound down and the weighing stops at the first bound
// below the scores already chosen: the same horses in the same order as weighing every one.
// Nothing is planned when the work arrays cannot be had.
uint32_t PlanBestScoredHorses(uint32_t count, const uint16_t* candidates, PlanScorer scorer, uint32_t wanted,
                              PlanBoundOrder* order = nullptr);
// Plans up to `wanted` suitable candidates in list order; each planned one leaves the list (10000).
// With `keys` (the list's sort keys) a horse's class is taken from its key instead of its record.
uint32_t FillSmallFieldFromList(uint32_t count, uint16_t* candidates, uint32_t wanted,
                                const uint32_t* keys = nullptr);
// The light racehorses of class 2 and above without a next race, best first for the meeting type;
// `candidates` holds 10,001 ids. `sortKeys`, when given, gets the sorted keys beside the ids
// (stable location * 8 + class for types 0 and 1, the class for the others).
uint32_t ListHomeMeetingCandidates(uint16_t* candidates, uint32_t type, std::vector<uint32_t>* sortKeys = nullptr);

// ---- Scorers and tests on the race in hand --------------------------------------------------------------
uint32_t ScoreForHomeMainRace(uint32_t horse);
uint32_t ScoreRegionalHorseForRace(uint32_t horse);
// Their bounds (PlanScoreBound); the circuit and regional scorers' are BoundCircuitScore and
// BoundRegionalScore.
uint32_t BoundForHomeMainRace(uint32_t horse);
uint32_t BoundRegionalHorseForRace(uint32_t horse);
bool IsPlannedForCurrentRace(uint32_t horse);
bool IsUnplannedRunner(uint32_t horse);
bool IsPlannedForSameSlot(uint32_t horse);
// Some horse of the player's extra slots has the race in its plan.
bool IsRaceInPlayerPlans(uint16_t code);

// ---- Travel ----------------------------------------------------------------------------------------------
inline constexpr uint32_t kTravelCost = 1000;
// Per-horse steps of the travel (find callbacks; they return 0).
uint32_t DepartForRace(uint32_t horse);
uint32_t ReturnFromRace(uint32_t horse);

// ---- The player's runners ----------------------------------------------------------------------------------
// The player chooses which of the n horses planned for one race keep it.
void ChoosePlayerRunners(const uint16_t* horses, uint32_t n, uint32_t race);
// What a choice of the jockey-change list leads to: the horse is dealt with and leaves the list, or
// it stays in the list for another try.
inline constexpr int32_t kRunnerChoiceDone = 0;
inline constexpr int32_t kRunnerChoiceStays = 10;
// Changes the planned jockey of one of the player's runners: done once the player declines the
// change or a jockey is chosen; the horse stays when the jockey list was closed without a choice
// (or it is not the player's runner).
int32_t ChangeRunnerJockey(uint32_t horse);
// Jockey callback: the jockey's working riding regions to undecided, the jockey table untouched.
uint32_t ClearJockeyWorkRegions(uint32_t jockey);

