// The race card page.
#include "raceday/race_card_page.h"

#include "media/sound.h"

namespace {

constexpr int kPaddockChannel = 3;
constexpr int kPaddockCrowdChannel = 4;

}  // namespace

void FadeOutPaddockSounds() {
    // Least form: the two channels are stopped at once; the fade comes with the race card page.
    StopWave(kPaddockCrowdChannel);
    StopWave(kPaddockChannel);
}
