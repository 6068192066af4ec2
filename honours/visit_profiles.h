// The visits of the main screen: the profile screens of a ranch, a trainer and an owner with the
// visit's events.
#pragma once

#include <cstdint>

void RunBreederProfile(uint32_t ranch);
void RunTrainerProfile(uint32_t trainer);
void RunOwnerProfile(uint32_t owner);
