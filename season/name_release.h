// The release of created names nobody uses and of inactive jockeys.
#pragma once

#include <cstdint>

// Gives back the created names that no horse and no owner holds any more.
void ReleaseUnusedCreatedNames();
// Marks the created-name slot of a word id while the release runs; other ids are ignored. Returns
// the id.
uint32_t MarkCreatedNameUsed(uint32_t word);
// Takes retired jockeys off the racehorses and the player's planned rides.
void DropInactiveJockeys();
