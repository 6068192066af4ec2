// The sample world of the data builder, written into a folder and loaded through the game's own
// loaders, for the planning tests and the planning benchmark.
#pragma once

#include <string>
#include <vector>

#include <cstdint>

namespace sample_world {

// Writes the race files and the generated world from data/ into a new folder, installs a headless
// platform on it, loads the race data and the databases and sets the date to week 0 of year 0.
// False with a reason when a step fails.
bool Load(const std::string& folder, std::string& error);

// The horses a planner plans: racing horses of 0-4499 and light horses of class 1.
std::vector<uint32_t> PlannableHorses();

// Plans every horse of the list afresh (next races and planned counts cleared first) from the
// given random seed; returns their next races in list order.
std::vector<uint16_t> PlanAll(const std::vector<uint32_t>& horses, uint32_t seed);

}  // namespace sample_world
