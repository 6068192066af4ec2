// The next-race planner in its least form: the rules around the race choosers, with choosers that
// choose nothing until the season cycle brings its own.
#include "season/race_planning_stub.h"

#include "database/race_slot_code.h"
#include "database/racehorse.h"

namespace {

// The domestic race chooser (ids 0-2899 and 4500-8099) and the chooser of the other ranges.
uint16_t ChooseDomesticRace(uint32_t, uint32_t, uint32_t) { return 0xFFFF; }
uint16_t ChooseOtherRace(uint32_t, uint32_t) { return 0xFFFF; }

}  // namespace

uint32_t PlanNextRace(uint32_t racehorse, uint32_t choice, uint32_t flag) {
    if (racehorse >= 4500 && racehorse <= 9999 && GetHorseClass(racehorse) != 1) {
        return SetHorseNextRace(racehorse, 0xFFFF, 0);
    }
    const bool domestic = racehorse < 2900 || (racehorse >= 4500 && racehorse < 8100);
    uint16_t code = domestic ? ChooseDomesticRace(racehorse, choice, flag) : ChooseOtherRace(racehorse, flag);
    // A seven-year-old has no next season: a race before this week is no race for it.
    if (GetHorseAge(racehorse) == 7 && IsRaceCodeValid(code) && IsRaceCodeBeforeToday(code)) code = 0xFFFF;
    return SetHorseNextRace(racehorse, code, 0);
}
