// The talks of the player's jockeys and trainers after a recorded race.
#include "race/race_talks.h"

void ShowWinnerTalk(ResultRecorder&) {
    // Least form: nobody talks yet; the recorded race is all that happens.
}

void ShowRunnerTalks(ResultRecorder&) {
    // Least form: nobody talks yet; the recorded race is all that happens.
}
