// The stallions' comments chosen from their records.
#pragma once

#include <cstdint>

// Least form: no comment is chosen.
// Chooses every stallion's comment again.
void SelectComments();
