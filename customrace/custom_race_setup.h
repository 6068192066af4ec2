// The conditions of a custom race: the racecourse groups and their pictures, the rule that keeps
// racecourse, surface and distance consistent, the entrants' gates and weights, the going and
// weather rolls, and the set-up of the race on the race engine.
#pragma once

#include <cstdint>

#include "customrace/custom_horse.h"

inline constexpr uint32_t kCourseGroupCount = 5;
inline constexpr uint32_t kMaxGroupCourses = 19;
inline constexpr uint32_t kNoCourse = 68;
inline constexpr uint32_t kDistanceIndexCount = 28;
inline constexpr uint32_t kRandomGoing = 4;
inline constexpr uint32_t kCustomRaceNameBytes = 16;   // 15 bytes of text and the zero
inline constexpr uint8_t kLightestWeight = 48;
inline constexpr uint8_t kHeaviestWeight = 79;

// What the player chose in the two condition modes.
struct CustomRaceChoice {
    uint32_t group = 0;
    uint32_t index = 4;
    uint32_t surface = 0;
    uint32_t distanceIndex = 17;
    uint32_t going = kRandomGoing;
    char name[kCustomRaceNameBytes] = {};

    // Group 0, index 4, turf, distance index 17.
    void ResetCourse();
    // Going random and the name "カスタムレース".
    void ResetRace();
    // The racecourse of the chosen index, kNoCourse for none.
    uint32_t CourseId() const;
    // The group and index of a racecourse; other ids change nothing.
    void SelectCourseById(uint32_t id);
    // After a change of group, course or surface: an index beyond the group falls back to 0, a
    // distance the course does not offer on the surface to the first one it does, and a surface
    // without distances to the other surface's first distance (distance index 0 when that fails).
    void FixDistance();
    // Replaces the name when the text is not empty, cut at 15 bytes without splitting a character.
    void SetName(const char* text);
};

uint32_t CourseGroupSize(uint32_t group);
// The racecourse at an index of a group, kNoCourse for a group above 4 or an index beyond it.
uint32_t GetCourseId(uint32_t group, uint32_t index);
// A racecourse button's picture (its pressed form is 96 further on, but 6115 for racecourse 67);
// an empty slot's picture for kNoCourse.
int32_t CourseButtonPicture(uint32_t id);
int32_t CourseButtonPressedPicture(uint32_t id);
// Whether the racecourse offers any distance on the surface.
bool HasAnyDistance(uint32_t id, uint32_t surface);

// The gate choice of entrant i one step down or up (posts taken by another entrant skipped).
uint8_t GateDown(const EntrantTable& table, uint32_t i);
uint8_t GateUp(const EntrantTable& table, uint32_t i);
// 48 kg or less wraps to 79 going down, more than 78 to 48 going up.
uint8_t WeightDown(uint8_t kg);
uint8_t WeightUp(uint8_t kg);

// Random going: one draw of ten, going 0 four times, 1 three, 2 twice, 3 once.
uint32_t RollCustomGoing();
// The weather that goes with the going.
uint32_t RollCustomCondition(uint32_t going);

// The entrant as runner `post` of the race: its record, jockey, carried weight and player mark.
void PlaceEntrantAtPost(const CustomHorse& horse, uint32_t post);
// Sets up the race of the entrants under the choice on the custom conditions and runner source:
// free posts shuffled, going rolled when random, race mode 1 and a new seed, the conditions,
// the runners at their posts with their jockeys, weights and marks, and the field prepared.
void SetUpCustomRace(EntrantTable& table, const CustomRaceChoice& choice);
