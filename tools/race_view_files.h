// The race view's packed data files of the sample data set: RZQDATAC.RZQ (601 entries: runner
// sprites, course scenery, and the race card's paddock pictures) and RZQQV4.RZQ, and the course
// geometry RZQDATAE.RZQ. The one writer of these files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// The bytes of every entry of RZQDATAC.RZQ and of RZQQV4.RZQ, drawn from the sources.
bool BuildRaceViewEntries(const std::string& sourceFolder, std::vector<std::vector<uint8_t>>& sceneryEntries,
                          std::vector<std::vector<uint8_t>>& extraEntries, std::string& error);

// Writes RZQDATAC.RZQ, RZQQV4.RZQ, RZQDATAV.RZQ and RZQDATAE.RZQ into outFolder.
bool WriteRaceViewFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error);
// Writes RZQDATAV.RZQ alone (the winner picture's parts and the race pictures).
bool WriteWinnerPictureFile(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

// A packed data file of the entries, coded quickly (each entry on its own) with a literal table
// counted over them; `rowBytes` gives each entry's picture row, where copies are looked for first.
std::vector<uint8_t> BuildPackedFileFast(const std::vector<std::vector<uint8_t>>& entries,
                                         const std::vector<size_t>& rowBytes);

}  // namespace tools
