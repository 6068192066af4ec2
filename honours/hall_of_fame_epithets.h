// The epithets of horses entering the hall of fame.
#pragma once

#include <cstdint>

// Least form: no epithet fits: 130.
// The first epithet category (0-129) that fits the horse and no other record holds; 130 when none.
uint32_t ChooseHallOfFameEpithet(uint32_t horse, uint32_t slot, uint32_t displacedCategory, int hallWasEmpty);
