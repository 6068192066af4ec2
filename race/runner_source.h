// Where the runners of a race come from: the per-runner race arrays, the runner-source interface
// with its main-game and custom implementations, field building, brackets, the fading runner and
// the race-day factors that prepare the runners for the race.
#pragma once

#include <cstdint>

#include "race/race_conditions.h"
#include "race/race_runner.h"

inline constexpr uint32_t kNoRunner = 18;
inline constexpr uint32_t kMaxRaceAbility = 334;

// ---- Per-runner arrays (runner number = post position; every index through ClampRunnerIndex) ----
extern uint16_t g_RunnerJockeys[kMaxRunners];   // 400 none
extern uint8_t g_RunnerMarkers[kMaxRunners];    // 0 and 1 markers, 2 none
extern uint8_t g_CarriedWeights[kMaxRunners];   // kg
extern uint8_t g_TravelFlags[kMaxRunners];      // 0 home, 1 within the home circuit, 2 from afar
extern uint8_t g_Brackets[kMaxRunners];         // 0-7
extern uint8_t g_UsualStyles[kMaxRunners];
extern uint8_t g_RecordStyles[kMaxRunners];
extern uint8_t g_RaceDaySpeeds[kMaxRunners];    // 1-100
extern uint8_t g_RaceTempers[kMaxRunners];      // 0-3
extern uint8_t g_RaceDayForms[kMaxRunners];     // 0-4
extern uint16_t g_RaceRatings[kMaxRunners];
extern uint16_t g_RaceAbilities[kMaxRunners];
extern uint8_t g_PopularityOrder[kMaxRunners];  // runner number at each popularity rank
extern uint8_t g_PopularityRanks[kMaxRunners];  // popularity rank of each runner
extern uint8_t g_PlayerRunnerIndex;             // 18 when the player has no runner
// The race talks' name of one runner's rank: the same array.
inline uint8_t (&g_PopularityRank)[kMaxRunners] = g_PopularityRanks;

// Brackets from the runner count: one each up to 8 runners, else dealt from the last post back.
void AssignBrackets();

class RunnerSource {
public:
    virtual ~RunnerSource() = default;

    virtual uint32_t AdjustTemperForJockey(uint32_t i, uint32_t temper);   // slot 0
    virtual void AssignWeights(RaceConditions& c) = 0;
    virtual void MarkTravellers(RaceConditions& c) = 0;
    virtual uint32_t GetRunningStyle(uint32_t i) = 0;
    virtual uint32_t SetRunnerCount(uint32_t n);
    virtual uint32_t GetHorseId(uint32_t i) = 0;                            // slot 5
    virtual uint32_t GetPlayerHorseId() = 0;
    virtual int HasPlayerRunner() = 0;
    virtual uint32_t GetLastRaceIndex(uint32_t i) = 0;
    virtual uint32_t GetLastFinish(uint32_t i) = 0;
    virtual uint32_t GetLastPopularity(uint32_t i) = 0;                     // slot 10
    virtual uint32_t GetLastRunningStyle(uint32_t i) = 0;
    virtual uint32_t GetLastJockey(uint32_t i) = 0;
    virtual int IsAfterLongRest(RaceConditions& c, uint32_t i) = 0;
    virtual int IsFadingRunner(uint32_t i) = 0;
    virtual const char* GetRunnerName(uint32_t i) = 0;                      // slot 15

    // ---- Race-day preparation ----
    // Every race-day value of a field of 5 or more, the popularity order and the odds; smaller
    // fields are left alone. Returns the runner count.
    uint32_t PrepareRunners(RaceConditions& c);
    uint32_t GetRaceDaySpeed(uint32_t i);
    uint32_t DecideRaceTemper(uint32_t i);
    uint32_t RollRaceDayForm(uint32_t i);
    uint32_t GetRaceDayRating(uint32_t i);
    void RankRunners();
    uint32_t AddTrainerBonus(uint32_t i, uint32_t value, RaceConditions& c);
    uint32_t ApplyStaminaDistanceCut(uint32_t i, uint32_t value, RaceConditions& c);
    void ComputeRaceDayAbilities(RaceConditions& c);
};

// Main-game and owner-versus races: the runners come from the race entries and the game's tables.
class MainRunnerSource : public RunnerSource {
public:
    uint32_t AdjustTemperForJockey(uint32_t i, uint32_t temper) override;
    void AssignWeights(RaceConditions& c) override;
    void MarkTravellers(RaceConditions& c) override;
    uint32_t GetRunningStyle(uint32_t i) override;
    uint32_t GetHorseId(uint32_t i) override;
    uint32_t GetPlayerHorseId() override;
    int HasPlayerRunner() override;
    uint32_t GetLastRaceIndex(uint32_t i) override;
    uint32_t GetLastFinish(uint32_t i) override;
    uint32_t GetLastPopularity(uint32_t i) override;
    uint32_t GetLastRunningStyle(uint32_t i) override;
    uint32_t GetLastJockey(uint32_t i) override;
    int IsAfterLongRest(RaceConditions& c, uint32_t i) override;
    int IsFadingRunner(uint32_t i) override;
    const char* GetRunnerName(uint32_t i) override;

    // Builds the field of the race's entry slot this week and prepares it. An entry slot that is
    // not valid empties the field, so that no earlier field is run again.
    void BuildField(RaceConditions& c);
    void SetRunner(uint32_t i, uint32_t horse);
    // The injury candidates (fastest first) and the runner that may fade in the race.
    void PickFadingRunner(RaceConditions& c);

    uint32_t GetInjuryCandidateCount() const { return candidateCount_; }
    uint32_t GetInjuryCandidate(uint32_t k) const { return k < kMaxRunners ? candidates_[k] : kNoRunner; }
    uint32_t GetFadingRunner() const { return fadingRunner_; }

private:
    // The slot code of the horse's last race, 0xFFFF when it has none that is valid.
    uint16_t LastRaceCode(uint32_t i);
    // The horse's place in its last race (18 none) and how many years back its result is kept.
    uint32_t LastPlace(uint32_t i, uint32_t* yearsAgo);
    // The same for a runner index already clamped and its last race's code already read.
    uint32_t LastPlaceIn(uint32_t i, uint16_t code, uint32_t* yearsAgo);
    // A field of the horse's line in its last race's result; `none` without a valid last race.
    using ResultReader = uint32_t (*)(uint16_t code, uint32_t place, uint32_t yearsAgo);
    uint32_t LastResult(uint32_t i, ResultReader read, uint32_t none);
    void FillRunner(uint32_t i, uint32_t horse, const RunnerFillDate& date, LastRaceLine* line);

    uint16_t horseIds_[kMaxRunners] = {};
    // The last race's lines that filling the runners looked up, reused by the field's preparation.
    // They hold only inside BuildField: afterwards a result may be recorded or the seasons move on
    // under the same code, so BuildField empties them again before it returns.
    LastRaceLine lastLines_[kMaxRunners] = {};
    uint8_t candidates_[kMaxRunners] = {};
    uint8_t candidateCount_ = 0;
    uint8_t fadingRunner_ = kNoRunner;
};

// Custom races, replays and trial races: the custom race mode has filled the runners itself.
class CustomRunnerSource : public RunnerSource {
public:
    void AssignWeights(RaceConditions& c) override;
    void MarkTravellers(RaceConditions& c) override;
    uint32_t GetRunningStyle(uint32_t i) override;
    uint32_t GetHorseId(uint32_t i) override;
    uint32_t GetPlayerHorseId() override;
    int HasPlayerRunner() override;
    uint32_t GetLastRaceIndex(uint32_t i) override;
    uint32_t GetLastFinish(uint32_t i) override;
    uint32_t GetLastPopularity(uint32_t i) override;
    uint32_t GetLastRunningStyle(uint32_t i) override;
    uint32_t GetLastJockey(uint32_t i) override;
    int IsAfterLongRest(RaceConditions& c, uint32_t i) override;
    int IsFadingRunner(uint32_t i) override;
    const char* GetRunnerName(uint32_t i) override;
};

extern MainRunnerSource g_MainRunnerSource;
extern CustomRunnerSource g_CustomRunnerSource;

// The jockeys' influence on the abilities, once per race after the betting and before the
// simulation.
void ApplyRaceDayCondition(RunnerSource& source, RaceConditions& c);
