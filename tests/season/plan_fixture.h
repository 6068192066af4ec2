// The crafted world of the race-planning tests: racing horses of trainer 0, races put into slots
// of the race master, and the small code helpers the tests share.
#pragma once

#include <cstdint>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "tests/database/world11_fixture.h"

namespace plan_test {

using Race = world11::RaceMasterBuilder::Race;

constexpr uint16_t kNone = 0xFFFF;
// Distance indexes of the race master's table.
constexpr uint32_t k2000m = 13;
constexpr uint32_t k2400m = 17;
constexpr uint32_t k2600m = 19;
constexpr uint32_t k3600m = 26;

inline uint16_t Code(uint32_t weekOfYear, uint32_t type = 0, uint32_t number = 5, uint32_t day = 0, uint32_t age = 2) {
    return MakeRaceCode(weekOfYear / 4, weekOfYear % 4, day, type, number, age);
}
// The slot of a code without its age; none stays none.
inline uint16_t Slot(uint32_t code) { return code == kNone ? kNone : StripCodeAge(static_cast<uint16_t>(code)); }
inline uint16_t Aged(uint16_t code, uint32_t age) {
    SetCodeAge(&code, age);
    return code;
}

// An open race over 2000 m (or the given distance) on turf.
inline Race Open(uint32_t distanceIndex = k2000m) {
    Race r;
    r.grade = 7;
    r.distanceIndex = distanceIndex;
    return r;
}

class PlanWorld : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeTrainer(0, 0);
        SetWeekPhase(0);
    }

    // A racing horse of trainer 0 in good condition: distance code 5 is 2000 m (window
    // 1500-2800), surface 1 all-round.
    uint32_t Racer(uint32_t id, uint32_t age, uint32_t cls = 6, uint32_t classEarnings = 1000, uint32_t sex = 0,
                   uint32_t surface = 1, uint32_t distanceCode = 5) {
        MakeHorse(id, age, sex);
        SetHorseClass(id, cls);
        SetHorseClassEarnings(id, classEarnings);
        SetHorseConditionState(id, 1);
        const uint32_t ability = GetHorseAbilityId(id);
        SetAbilitySurface(ability, surface);
        SetAbilityDistanceCode(ability, distanceCode);
        SetHorseTrainer(id, 0);
        return id;
    }

    // A race put into the slot of a code (its age is ignored); the race master is installed again.
    uint16_t AddRace(uint32_t race, uint16_t code, const Race& r = Open()) {
        races_.SetRace(race, r);
        races_.Schedule(code, race);
        races_.Install();
        return code;
    }
};

}  // namespace plan_test
