// The epithets of horses entering the hall of fame.
#pragma once

#include <cstdint>

#include "honours/career_summary.h"

// The first epithet category (0-129) that fits the horse and no other record holds; 130 when none.
// Walking the career writes the horse's race entries and placing counts into the honour record
// (slot), whatever the result. The displaced category is the one of the record the year end set
// aside for the choice; it counts as taken unless the hall was empty.
uint32_t ChooseHallOfFameEpithet(uint32_t horse, uint32_t slot, uint32_t displacedCategory, int hallWasEmpty);

// The same choice over a summary made, loaded and walked already (the steps after the walk).
uint32_t ChooseEpithetFromSummary(CareerSummary& s, uint32_t displacedCategory, int hallWasEmpty);

// Marks the categories of the stored records 1-29 as taken.
void MarkUsedEpithets(CareerSummary& s);

// Whether category c's test holds for the summary (91-93 share one test); false beyond 129.
bool EpithetTestHolds(uint32_t category, const CareerSummary& s);
