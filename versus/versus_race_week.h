// The owner-versus race week: the week's races run one after another, the chosen ones shown, and
// their results booked for the participants' horses and the participants' totals.
#pragma once

#include <cstdint>
#include <string>

#include "race/race_runner.h"
#include "versus/owner_versus_screen.h"

// The lines of a race card or finishing order from the race in hand: each runner's name, bracket,
// weight carried, jockey and participant mark, its texts copies of their own (the name getters hand
// out a ring of a few buffers, which a whole field would go round).
struct VersusCardNames {
    std::string names[kMaxRunners];
    std::string jockeys[kMaxRunners];
    VersusCardRunner runners[kMaxRunners];
    // Line k shows runner (post position) runnerAt[k] of the race in hand.
    void Fill(const uint32_t* runnerAt, uint32_t count);
};

// The title of the race in hand: its name, class, racecourse, surface, distance and going.
VersusRaceTitle VersusRaceTitleOfRace();

void RunVersusRace(uint16_t code, OwnerVersusScreen& screen);
// 1 when the race in hand is to be shown.
uint32_t IsVersusRaceShown();
void RecordVersusRaceResult(OwnerVersusScreen& screen);

// A participant's horse finished at `place` (0 the winner) and earned `prize`: the owner's
// ranking entry counts it, with its caps.
void CountParticipantPlace(uint32_t owner, uint32_t place, uint32_t prize, bool gradeOneWin);
// After a participant's horse ran: past its peak and weaker than its owner allows it retires,
// otherwise it plans its next race.
void RetireOrReplanVersusHorse(uint32_t horse, uint32_t race, uint32_t place);
