// The ranch ambience.
#include "breeding/ranch_ambience.h"

void ResetRanchAmbience() {
    // Least form: the ranch is silent.
}

void PlayRanchAmbience(int) {
    // Least form: the ranch is silent.
}

void StopRanchAmbience() {
    // Least form: the ranch is silent.
}
