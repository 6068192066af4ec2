// The visit profile screens.
#include "honours/visit_profiles.h"

void RunBreederProfile(uint32_t) {
    // Least form: the visit has no screen and no events yet.
}

void RunTrainerProfile(uint32_t) {
    // Least form: the visit has no screen and no events yet.
}

void RunOwnerProfile(uint32_t) {
    // Least form: the visit has no screen and no events yet.
}
