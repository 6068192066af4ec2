// Owners who leave racing and the owners who take their places.
#pragma once

#include <cstdint>

// Least form: every owner stays.
// Replaces the owners who leave with new ones.
void ReplaceRetiringOwners();
