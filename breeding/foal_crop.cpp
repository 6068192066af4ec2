// The year's crop after the births.
#include "breeding/foal_crop.h"

#include "database/ability.h"
#include "database/young_horse.h"

void BalanceCropStaminaAndTraits(const uint16_t*) {
    // Least form: the crop keeps the stamina and traits it was born with.
}

void BalanceCropSpeed(const uint16_t*) {
    // Least form: the crop keeps the speed it was born with.
}

void BalanceCropGrowthTypes(const uint16_t*) {
    // Least form: the crop keeps the growth types it was born with.
}

void RecomputeCropDistances(const uint16_t* crop) {
    for (uint32_t i = 0; i < kYoungHorseNone && crop[i] < kYoungHorseNone; ++i) {
        RecomputeAbilityDistance(GetYoungHorseAbilityId(crop[i]));
    }
}

void DealCropStrengthAndSex(const uint16_t*) {
    // Least form: every foal keeps strength 0 and sex 0.
}

void ReportPlayerRanchBirth(const FoalSheet&) {
    // Least form: the chronicle does not note the births yet.
}

void TrainManagerOnPlayerFoals() {
    // Least form: the ranch manager learns nothing from the foals yet.
}

void ReportPlayerFoals() {
    // Least form: the player is not shown his foals yet.
}
