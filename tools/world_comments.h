// The stallions' comments of the generated world, chosen by the game's own selector before the
// database files are written, as a year end of the stored world would have left them.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

// Runs the stallion comment selector over the tables with the message database of `folder`
// (RZQDATAA.RZQ, written before the world) and the game's random generator seeded with `seed`.
// A WorldFinishStep of WriteWorldFiles; false with the reason when the messages cannot be opened.
bool ChooseWorldComments(const std::string& folder, uint32_t seed, std::string& error);

}  // namespace tools
