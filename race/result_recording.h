// Recording a race's result into the game: results, earnings, all-time records and titles.
#pragma once

#include <cstdint>

#include "race/race_conditions.h"
#include "race/runner_source.h"

// Racehorses up to this id have detailed records (and alone hold the all-time horse records);
// up to the second one they count for sire lines, dams and overseas graded levels.
inline constexpr uint32_t kLastDetailedHorse = 2899;
inline constexpr uint32_t kLastRecordedLineHorse = 4499;

// The recording of one race, built on the caller's stack. Every step works on the race that
// g_RaceSetup describes and the field of g_RaceRunners.
struct ResultRecorder {
    RaceConditions* conditions = nullptr;
    RunnerSource* source = nullptr;
    RaceSetup* result = nullptr;
    // Per runner index, the horse's growth reserve before this race (kept for the talks).
    uint32_t growthReserveBefore[kMaxRunners] = {};

    void Init(RaceConditions* c, RunnerSource* s, RaceSetup* r);

    // Result recording.
    void StoreFinisher(uint32_t place, uint32_t standardTime);
    uint32_t PayPrize(uint32_t place);
    void UpdateNewcomerClass(uint32_t place);
    void RecordWinnerHonours();
    void UpdateTrainerAfterRace(uint32_t place, uint32_t group, uint32_t prize);
    void UpdateBreederAfterRace(uint32_t place, uint32_t prize);
    void UpdateOwnerAfterRace(uint32_t place, uint32_t group, uint32_t prize);
    // The trainer's rating or the jockey's affinity gained with the player's runner at place p.
    uint32_t DrawRapportGain(uint32_t place);

    // Horse and jockey development.
    uint32_t GetRunStyle(uint32_t runner) const;
    uint32_t ShouldDropJockey(uint32_t horse);
    void UpdateRegularJockey(uint32_t place);
    void UpdateHorseAfterRace(uint32_t place, uint32_t group);
    void UpdateJockeyAfterRace(uint32_t place, uint32_t group, uint32_t prize);
    void ApplyInjuriesAndPopularity();
    // Whether jockey j also rode the horse at place p in its previous race.
    bool PreviousRideWasHis(uint32_t place, uint32_t horse, uint32_t j) const;

    // All-time records and titles.
    void UpdateGameRecords();
    void RecordPlayerAchievements();

    // The runner index and horse id at finishing place p (places above 17 read place 17).
    uint32_t RunnerAt(uint32_t place) const;
    uint32_t HorseAt(uint32_t place) const;
};

// The race right that finishing `place` of the race earns the horse, unless it holds it already.
void AwardEarnedRaceRight(uint32_t race, uint32_t place, uint32_t horse);

// The whole recording of the race, in its fixed order.
void RecordRaceResults(ResultRecorder& recorder);

// Records the race in g_RaceSetup run on the main conditions and source, then the talks.
void ProcessRaceResults();

// 1 when the horse's dam is the dam under test and the horse has a grade-one win.
uint32_t IsGradeOneWinnerOfDam(uint32_t racehorse);
void SetDamUnderTest(uint32_t broodmare);
