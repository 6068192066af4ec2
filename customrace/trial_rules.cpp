// The trial ladder's rules that need no screen.
#include "customrace/trial_rules.h"

#include "framework/numbers.h"

namespace {

constexpr uint32_t kLastLevel = kTrialLevels - 1;
constexpr uint32_t kLastAwardLevel = 48;

// A preset of the band: ids 0-5 the course specialists, 6-9 the distances, 10-13 the rest.
uint32_t RandomPresetOf(uint32_t first, uint32_t count) { return first + RandomBelow(static_cast<uint16_t>(count)); }

}  // namespace

uint32_t TrialSurface(uint32_t level, uint32_t category) {
    const uint32_t own = category >= 5 ? 1 : 0;
    return level <= 14 || level == 19 ? own : 1 - own;
}

uint32_t TrialPoints(uint32_t level, uint32_t place, bool bySubstitute) {
    if (place > 2) return 0;
    const uint32_t points = (3 - place) * (level + 1) * 10;
    return bySubstitute ? points / 2 : points;
}

bool TrialOffersGoingOn(uint32_t level, uint32_t place) { return place <= 2 && level < kLastLevel; }

uint32_t PickTrialAward(const TrialData& data, uint32_t level, uint32_t rival) {
    uint32_t id = 0;
    if (level <= 4 || level > kLastAwardLevel) {
        id = RandomPresetOf(0, 6);
    } else if (level <= 9) {
        id = ChancePercent(25) ? RandomPresetOf(0, 6) : RandomPresetOf(6, 4);
    } else {
        const uint32_t d = level <= 14 ? 14 : level <= 19 ? 25 : 33;
        const uint32_t c = level <= 19 ? 33 : 50;
        if (ChancePercent(d)) id = RandomPresetOf(0, 6);
        else if (ChancePercent(c)) id = RandomPresetOf(6, 4);
        else id = RandomPresetOf(10, 4);
    }
    if (rival < kTrialRivals) return id + 14;
    if (data.Unlocked(id + 14) && ChancePercent(5)) return id + 14;
    return id;
}

uint32_t TrialAwardFor(const TrialData& data, uint32_t level, uint32_t place, bool bySubstitute, uint32_t rival) {
    if (place != 0 || bySubstitute || level > kLastAwardLevel) return kNoPreset;
    return PickTrialAward(data, level, rival);
}
