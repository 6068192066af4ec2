// The custom race screen's trial ladder and the replay of races from files.
#pragma once

#include <cstdint>

#include "customrace/custom_horse.h"

// The trial ladder and the replay of a race from a replay file.
void RunTrialLadder();
void RunReplayFile();
