// Small sprite sets for the race view's tests: horses, riders in silks and the corner's frames,
// painted through the race view's palettes by the index layout the data builder follows.
#pragma once

#include <cstdint>
#include <vector>

#include "race/horse_actor.h"

namespace race_fixture {

// One runner's sheets and strips, and the shared corner and small-sprite pictures, owned here and
// lent to g_ActorStage.sprites by Lend().
struct SpriteSet {
    struct Runner {
        std::vector<uint16_t> walk, gallop, straight, inset;
        std::vector<uint8_t> walkJockey, gallopJockey, insetJockey, straightJockey;
    };
    Runner runners[kMaxRunners];
    std::vector<uint8_t> cornerSheets[5];
    std::vector<uint8_t> cornerOverlay, cornerExtras, smallSprites;

    // Paints the sheets of `count` runners from g_RaceRunners and g_Brackets (silks recoloured),
    // facing the way the direction flag runs, and the corner's frames and cells.
    void Paint(uint32_t count, bool directionSet);
    void Lend() const;
};

// A 16-bit tile of the scenery: a sky with hills (far), grass with a rail (rail), ground (side).
std::vector<uint16_t> PaintFarTile(int32_t w, int32_t h);
std::vector<uint16_t> PaintRailTile(int32_t w, int32_t h);
std::vector<uint16_t> PaintGroundTile(int32_t w, int32_t h);
// An 8-bit tile of the stands through the scenery palette (0 where the sky shows through).
std::vector<uint8_t> PaintStandTile(int32_t w, int32_t h);
// The six 16-bit path strip pictures, one after the other.
std::vector<uint16_t> PaintPathPictures(int32_t w, int32_t h);

}  // namespace race_fixture
