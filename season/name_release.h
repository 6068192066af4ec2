// The release of created names nobody uses and of inactive jockeys.
#pragma once

#include <cstdint>

// Least form: no name is released.
// Gives back the created names that no horse carries any more.
void ReleaseUnusedCreatedNames();
// Least form: every jockey stays.
// Drops the jockeys who no longer ride.
void DropInactiveJockeys();
