// Small scenery files for the race view's loader tests: archives whose entries hold patterns of
// exactly the sizes the fixture's races read, the race set-up of those races, and the two areas
// the view is lent.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "race/course_scenery.h"

namespace race_test {

// The races the fixture files are made for.
SceneryRace FixtureRace();        // racecourse 0, turf, going 1, direction clear, announcer 1
SceneryRace FixtureRaceSet0();    // racecourse 4, turf, going 0, direction set, no announcer

// Puts a race into the race set-up and the view (direction, caller, announcer); the view's flag
// word keeps only the direction.
void SetUpSceneryRace(const SceneryRace& race);

// Writes RZQDATAC.RZQ and RZQQV4.RZQ into `folder`: every entry a fixture race reads holds a
// pattern of its own of exactly the size its part takes (1024 bytes for the runner sprites'
// extras); `sizes` sets other sizes (0 leaves an entry empty).
void WriteSceneryFiles(const std::string& folder, const std::map<int32_t, uint32_t>& sizes = {});

// The pool area and the scenery buffer lent to g_RaceView while a test runs.
struct LentAreas {
    std::vector<uint8_t> pool, scenery;
    LentAreas();
    ~LentAreas();
    uint64_t Digest() const;
};

}  // namespace race_test
