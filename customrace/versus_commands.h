// The custom race screen's trial ladder.
#pragma once

#include <cstdint>

#include "customrace/custom_horse.h"

// The trial ladder.
void RunTrialLadder();
