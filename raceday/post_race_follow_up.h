// What follows a main-game race of a race day for the player: news of the player's runners, the
// series standings, offers of further races, rest notices, their next races and the payouts.
#pragma once

#include <cstdint>

#include "race/race_conditions.h"
#include "race/runner_source.h"

void ProcessMainGameRaceTitles();

// The follow-up of one race, built on the caller's stack.
struct PostRaceFollowUp {
    RaceConditions* conditions = nullptr;
    RunnerSource* source = nullptr;
    RaceSetup* result = nullptr;
    uint32_t count = 0;                    // the player's runners in the race
    uint32_t firstRunner = kNoRunner;      // his best-placed runner
    uint32_t firstPlace = 17;
    uint32_t places[kMaxRunners] = {};     // places of his runners, best first

    // False for a race of fewer than 5 runners, which gets no follow-up.
    bool Init(RaceConditions* c, RunnerSource* s, RaceSetup* r);
    void AnnounceUnshownResult();
    void ShowSeriesStandings();
    void RunRunnerFollowUps();
    void DropIneligiblePlannedRaces(uint32_t place);
    void OfferRaceRightTarget(uint32_t place);
    void OfferNextCrownLeg(uint32_t place);
    void OfferAutumnInvitation(uint32_t place);
    // False when the player would not take the race from another of his horses.
    bool TakeRaceFromOtherHorse(uint32_t horse, uint16_t code);
    void AnnounceInvitationJockey(uint32_t runner, uint16_t code);
    // A free jockey the player gets on with, else any free one; 400 when nobody is free.
    uint32_t PickFreeJockey();
    // The plan entry that clashes with the race (0xFFFF none) and its index (10 none).
    uint16_t FindPlanConflict(uint32_t slot, uint16_t code, uint32_t* entry);
    void ClearPlanAroundRace(uint32_t slot, uint16_t code);

    uint32_t HorseAt(uint32_t place) const;
};

// Weeks from now to plan entry i (a rest counts from the race before it); 0 for an empty entry.
uint32_t GetPlanEntryWeeks(uint32_t slot, uint32_t entry);
// Removes the plan's entries from entry 1 on that come no later than the race.
void RemovePlanEntriesBefore(uint32_t slot, uint16_t code);
// The extra slot of another horse of the player that has the race planned (36 none).
uint32_t FindPlayerHorseWithPlannedRace(uint16_t code, uint32_t exceptSlot = 36);
// Lists the player's other horses planned for an overseas race of the same week and another
// meeting type; true when there are none.
bool ListOtherHorsesInSameSlot(uint32_t slot, uint16_t code);
// False when the jockey is planned to ride one of the horses the list above holds.
bool IsJockeyFreeForRace(uint32_t jockey);
