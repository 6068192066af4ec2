// The conditions and the set-up of a custom race.
#include "customrace/custom_race_setup.h"

#include <algorithm>
#include <cstring>

#include "database/entities/racecourse.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"

namespace {

// Maps racecourse ids to the picker's groups and back, keeps a race choice consistent, steps gates
// and weights, and finally writes the field into the race engine's globals. The choice stores a
// group and an index, so a racecourse id is derived from them whenever it is needed.
// SetUpCustomRace does its work in a fixed order: posts and going are settled first, the
// conditions are filled in, the runners are placed, and the field is prepared last from a newly
// drawn seed.
constexpr const char kDefaultRaceName[] = "カスタムレース";
// Marker of a runner without the player's mark; a marked one gets 0.
constexpr uint8_t kNoMarker = 2;

// The racecourse ids of each group, in button order.
struct CourseGroup {
    uint32_t first;
    uint32_t count;
};
// Groups 0 to 3 are runs of consecutive ids. Group 4 uses only its count from here, because its
// three ids are not consecutive and come from kGroup4. Together the groups cover ids 0 to 67 once
// each, which is why 68 can stand for no racecourse.
constexpr CourseGroup kGroups[kCourseGroupCount] = {{0, 10}, {51, 17}, {10, 19}, {30, 19}, {0, 3}};
constexpr uint32_t kGroup4[3] = {50, 29, 49};

constexpr int32_t kEmptyCoursePicture = 960;
constexpr int32_t kPressedOffset = 96;

// Entrant i is left out of the comparison, so its own present post does not block it.
bool IsPostTaken(const EntrantTable& table, uint32_t i, uint32_t post) {
    const uint32_t count = std::min(table.count, kMaxEntrants);
    for (uint32_t k = 0; k < count; ++k) {
        if (k != i && table.horses[k].gateChoice == post) return true;
    }
    return false;
}

}  // namespace

// ---- Racecourses ----------------------------------------------------------------------------------------

uint32_t CourseGroupSize(uint32_t group) { return group < kCourseGroupCount ? kGroups[group].count : 0; }

uint32_t GetCourseId(uint32_t group, uint32_t index) {
    // The index is checked against the group's own size, so group 4 can't read past the three
    // entries of kGroup4.
    if (group >= kCourseGroupCount || index >= kMaxGroupCourses || index >= kGroups[group].count) return kNoCourse;
    return group == 4 ? kGroup4[index] : kGroups[group].first + index;
}

int32_t CourseButtonPicture(uint32_t id) {
    // The tests run in ascending order and each relies on the ones before it: id 20 passes 9, 10
    // and 11 and gives 890 + 8 = 898. The single ids between the ranges have pictures outside the
    // consecutive runs.
    if (id <= 9) return 865 + static_cast<int32_t>(id);
    if (id == 10) return 889;
    if (id == 11) return 957;
    if (id <= 28) return 890 + static_cast<int32_t>(id - 12);
    if (id == 29) return 925;
    if (id <= 43) return 907 + static_cast<int32_t>(id - 30);
    if (id == 44) return 959;
    if (id <= 47) return 921 + static_cast<int32_t>(id - 45);
    if (id == 48) return 958;
    if (id == 49) return 926;
    if (id == 50) return 924;
    if (id <= 64) return 875 + static_cast<int32_t>(id - 51);
    if (id == 65) return 955;
    if (id == 66) return 956;
    if (id == 67) return 6114;
    return kEmptyCoursePicture;
}

int32_t CourseButtonPressedPicture(uint32_t id) {
    // Racecourse 67 has its two pictures side by side, so the usual offset of 96 doesn't apply to
    // it.
    return id == 67 ? 6115 : CourseButtonPicture(id) + kPressedOffset;
}

bool HasAnyDistance(uint32_t id, uint32_t surface) {
    for (uint32_t d = 0; d < kDistanceIndexCount; ++d) {
        if (HasTrackDistance(id, surface, d)) return true;
    }
    return false;
}

// ---- The choice -----------------------------------------------------------------------------------------

void CustomRaceChoice::ResetCourse() {
    group = 0;
    index = 4;
    surface = 0;
    distanceIndex = 17;
}

void CustomRaceChoice::ResetRace() {
    going = kRandomGoing;
    // Clearing the whole buffer first keeps a zero behind a copy of up to 15 bytes.
    std::memset(name, 0, sizeof name);
    StrCopyN(name, kDefaultRaceName, sizeof name - 1);
}

uint32_t CustomRaceChoice::CourseId() const { return GetCourseId(group, index); }

void CustomRaceChoice::SelectCourseById(uint32_t id) {
    // The inverse of GetCourseId, to be kept in step with kGroups and kGroup4: id 35 gives group
    // 3, index 5, and 30 + 5 leads back to 35. Surface and distance stay as they were, so
    // FixDistance has to follow.
    if (id <= 9) {
        group = 0, index = id;
    } else if (id <= 28) {
        group = 2, index = id - 10;
    } else if (id == 29) {
        group = 4, index = 1;
    } else if (id <= 48) {
        group = 3, index = id - 30;
    } else if (id == 49) {
        group = 4, index = 2;
    } else if (id == 50) {
        group = 4, index = 0;
    } else if (id <= 67) {
        group = 1, index = id - 51;
    }
}

void CustomRaceChoice::FixDistance() {
    // The group is repaired before the index, because the index limit depends on the group. After
    // these four lines the values are in range and CourseId returns a real racecourse.
    if (group >= kCourseGroupCount) group = 0;
    if (index >= CourseGroupSize(group)) index = 0;
    surface &= 1;
    if (distanceIndex >= kDistanceIndexCount) distanceIndex = 0;
    const uint32_t id = CourseId();
    if (HasTrackDistance(id, surface, distanceIndex)) return;
    // The first pass searches the chosen surface and the second the other one. Two flips bring the
    // surface back to where it began.
    for (uint32_t pass = 0; pass < 2; ++pass) {
        for (uint32_t d = 0; d < kDistanceIndexCount; ++d) {
            if (HasTrackDistance(id, surface, d)) {
                distanceIndex = d;
                return;
            }
        }
        surface ^= 1;
    }
    // Neither surface offers a distance: the surface as it was and the first distance.
    distanceIndex = 0;
}

void CustomRaceChoice::SetName(const char* text) {
    if (text == nullptr || text[0] == 0) return;
    uint32_t length = 0;
    while (length < kCustomRaceNameBytes - 1 && text[length] != 0) {
        const uint32_t step = IsSjisLeadByte(static_cast<uint8_t>(text[length])) ? 2 : 1;
        // A double-byte character is taken whole or not at all: of eight such characters, seven
        // fit in 14 bytes and the eighth would need byte 16. A lead byte with nothing after it
        // ends the name too.
        if (length + step > kCustomRaceNameBytes - 1 || (step == 2 && text[length + 1] == 0)) break;
        length += step;
    }
    // Reached with 0 when the text is just a lone lead byte; the old name then stays.
    if (length == 0) return;
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text, length);
}

// ---- Gates and weights ----------------------------------------------------------------------------------

uint8_t GateDown(const EntrantTable& table, uint32_t i) {
    const uint32_t count = std::min(table.count, kMaxEntrants);
    const uint32_t choice = table.horses[i].gateChoice;
    // From random the search starts above the last post; from post 0 it finds nothing.
    for (uint32_t p = std::min(choice, count); p-- > 0;) {
        // With five entrants, choice 3 and post 2 taken by another, the search passes 2 and
        // returns 1.
        if (!IsPostTaken(table, i, p)) return static_cast<uint8_t>(p);
    }
    return kRandomGate;
}

uint8_t GateUp(const EntrantTable& table, uint32_t i) {
    const uint32_t count = std::min(table.count, kMaxEntrants);
    const uint32_t choice = table.horses[i].gateChoice;
    // With five entrants, choice 4 starts the search at 5, which is past the last post, so the
    // result is random; one more step up starts again at post 0.
    for (uint32_t p = choice >= kRandomGate ? 0 : choice + 1; p < count; ++p) {
        if (!IsPostTaken(table, i, p)) return static_cast<uint8_t>(p);
    }
    return kRandomGate;
}

// Within 48 to 79 the two functions undo each other and form a ring of 32 weights.
uint8_t WeightDown(uint8_t kg) { return kg <= kLightestWeight ? kHeaviestWeight : static_cast<uint8_t>(kg - 1); }
uint8_t WeightUp(uint8_t kg) { return kg > kHeaviestWeight - 1 ? kLightestWeight : static_cast<uint8_t>(kg + 1); }

// ---- Going, weather and the set-up ----------------------------------------------------------------------

uint32_t RollCustomGoing() {
    // The odds lie in how often a value is repeated, so the number of entries and the argument of
    // RandomBelow must change together.
    static constexpr uint8_t kGoings[10] = {0, 2, 0, 3, 1, 0, 1, 2, 0, 1};
    return kGoings[RandomBelow(10)];
}

uint32_t RollCustomCondition(uint32_t going) {
    // With a rolled going the results come out as 0 in 38 percent of races, 1 in 44, 3 in 17 and 4
    // in 1; for example 0 is 40 x 0.8 + 30 x 0.2. Result 4 needs going 3.
    switch (going) {
        case 0: return ChancePercent(80) ? 0 : 1;
        case 1: return ChancePercent(80) ? 1 : 0;
        case 2: return ChancePercent(40) ? 3 : 1;
        case 3: return ChancePercent(90) ? 3 : 4;
        default: return 0;
    }
}

void PlaceEntrantAtPost(const CustomHorse& horse, uint32_t post) {
    // The four arrays run in parallel and are indexed by post, so they must be written together.
    // The post is not checked here.
    RaceRunner::Copy(&g_RaceRunners[post], &horse.runner);
    g_RunnerJockeys[post] = horse.Jockey();
    g_CarriedWeights[post] = horse.weight;
    g_RunnerMarkers[post] = (horse.flags & kEntrantPlayerMark) ? 0 : kNoMarker;
}

void SetUpCustomRace(EntrantTable& table, const CustomRaceChoice& choice) {
    const uint32_t count = std::min(table.count, kMaxEntrants);

    // Collects the posts that no entrant asked for. They are exactly as many as the entrants that
    // will need one: choices 2, random, 2 and 0 among four entrants leave posts 1 and 3, for the
    // random one and the second 2.
    uint8_t free[kMaxEntrants];
    uint32_t freeCount = 0;
    for (uint32_t p = 0; p < count; ++p) {
        bool chosen = false;
        for (uint32_t k = 0; k < count; ++k) chosen = chosen || table.horses[k].gateChoice == p;
        if (!chosen) free[freeCount++] = static_cast<uint8_t>(p);
    }
    if (freeCount >= 2) {
        for (uint32_t pass = 0; pass < freeCount; ++pass) {
            const uint32_t a = RandomBelow(static_cast<uint16_t>(freeCount));
            const uint32_t b = RandomBelow(static_cast<uint16_t>(freeCount));
            if (a != b) std::swap(free[a], free[b]);
        }
    }

    // Resolved before the conditions are filled, since the weather roll below needs the actual
    // going and not the random marker.
    const uint32_t going = choice.going >= kRandomGoing ? RollCustomGoing() : choice.going;
    g_RaceMode = kRaceModeCustom;
    g_RaceSeed = static_cast<uint16_t>(NextRandom());

    CustomRaceConditions& c = g_CustomRaceConditions;
    c.SetRaceId(kNoRaceCode);
    c.SetName(choice.name);
    c.SetCourse(choice.CourseId());
    c.SetSurface(choice.surface);
    c.SetDistanceIndex(choice.distanceIndex);
    c.SetWeather(RollCustomCondition(going));
    c.SetGoing(going);
    c.SetRaceNumber(0);
    c.Prepare(1);

    g_RunnerCount = count;
    uint32_t nextFree = 0;
    bool used[kMaxEntrants] = {};
    for (uint32_t i = 0; i < count; ++i) {
        CustomHorse& horse = table.horses[i];
        uint32_t post = horse.gateChoice;
        if (post >= count || used[post]) {
            // Two entrants on one post (never made by the gate buttons) would lose a runner: the
            // second takes a free post like a random choice.
            while (nextFree < freeCount && used[free[nextFree]]) ++nextFree;
            if (nextFree < freeCount) {
                post = free[nextFree++];
            } else {
                post = 0;
                while (used[post]) ++post;
            }
        }
        used[post] = true;
        // Written back to the caller's table, so each entrant can later be matched with its
        // runner.
        horse.post = static_cast<uint8_t>(post);
        PlaceEntrantAtPost(horse, post);
    }

    // Restarting the generator here makes the draws of the preparation depend on the seed alone,
    // and not on how many the shuffle and the rolls above used up.
    SetRandomSeed(g_RaceSeed);
    g_CustomRunnerSource.PrepareRunners(g_CustomRaceConditions);
}
