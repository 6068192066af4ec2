// A small crafted world for the query, eligibility, weight, honour, evaluation and taste tests:
// every table taken and cleared, a race master built in memory with only the races a test names,
// and helpers that put horses, people and ranches into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace world11 {

// The race master image of a test: every slot empty, every race a plain newcomer race until set.
class RaceMasterBuilder {
public:
    RaceMasterBuilder();
    struct Race {
        uint32_t grade = 0;
        uint32_t ageCondition = 2;     // 0 two-year-olds, 1 three, 2 three and up, 3 four and up
        uint32_t sexCondition = 0;
        uint32_t openness = 0;
        uint32_t surface = 0;          // 0 turf, 1 dirt
        uint32_t weightRule = 0;
        uint32_t baseWeight = 57;      // kg
        uint32_t racecourse = 0;
        uint32_t venue = 0;            // 0 domestic, 1 away, 2 series
        uint32_t mixed = 0;
        uint32_t distanceIndex = 0;    // 0 is 1000 m
        uint32_t fieldSizeCode = 0;    // field of 12 + 2 × code
        uint32_t rightKind = 0;
        uint32_t flag14 = 0;
        uint32_t prizeIndex = 0;       // first prize of the prize table
    };
    void SetRace(uint32_t race, const Race& r);
    // Puts a race in the slot named by a code (the code's age is ignored).
    void Schedule(uint16_t code, uint32_t race);
    void SetWeekCourse(uint32_t type, uint32_t weekOfYear, uint32_t racecourse);
    void SetCourseKind(uint32_t racecourse, uint32_t kind);
    void SetGradedListEntry(uint32_t index, uint32_t race);
    // Gives a race its own name entry (1-1776), its short and long name both the text.
    void NameRace(uint32_t race, uint32_t nameId, const char* name);
    // Gives a racecourse its name.
    void NameCourse(uint32_t racecourse, const char* name);
    // The race's own slot code in its record (none until set).
    void SetSlotCode(uint32_t race, uint16_t code);
    void Install();

private:
    std::vector<uint8_t> image_;
    uint32_t nameBytes_ = 1;   // offset 0 holds the empty name
};

class World : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Date of the running game.
    static void SetToday(uint32_t period, uint32_t week, uint32_t year = 3);

    // A racing racehorse with its own ability record; returns the id.
    uint32_t MakeHorse(uint32_t id, uint32_t age, uint32_t sex, uint32_t owner = 0);
    uint32_t MakeStallion(uint32_t id, uint32_t ranch);
    uint32_t MakeBroodmare(uint32_t id, uint32_t ranch);
    uint32_t MakeYoungHorse(uint32_t id, uint32_t ranch, uint32_t age, uint32_t sex, uint32_t owner = 0);
    // A ranch in use: a name and a person.
    void MakeRanch(uint32_t id, uint32_t area, uint32_t facilityA = 0, uint32_t suffix = 1);
    void MakeOwner(uint32_t id, uint32_t affiliation = 0, uint32_t kind = 0);
    void MakeJockey(uint32_t id, uint32_t affiliation = 0);
    void MakeTrainer(uint32_t id, uint32_t location = 0);

    RaceMasterBuilder races_;

private:
    uint32_t nextAbility_ = 0;
    uint32_t NextAbility() { return nextAbility_++; }
};

}  // namespace world11
