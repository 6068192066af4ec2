// Writers of the race data files: the race master RZQDATA5.RZQ built from the programme in
// data/races/, the cleared stored results RZQDATA4.RZQ and the open record times RZQDATAU.RZQ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Builds the 104,316-byte race master image from sourceFolder/races/ (racecourses.txt,
// meetings.txt, races.txt). Refuses (false, reason in `error`) a programme that breaks what the
// game's rules fix: the graded counts of the race plan, one calendar slot per graded race of its
// meeting type, the racecourse id groups, distances the racecourse offers with a standard time,
// and the table limits of every field.
bool BuildRaceMasterImage(const std::string& sourceFolder, std::vector<uint8_t>& image, std::string& error);

// The 5,990,400-byte stored-results image of a new game: every result cleared (runners 10000,
// previous races 0xFFFF, jockeys 400, no times).
std::vector<uint8_t> BuildStoredResultsImage();

// The 4,416-byte record-times image of a new game: every record open, without a time or a holder.
std::vector<uint8_t> BuildRecordTimesImage();

// Writes RZQDATA5.RZQ, RZQDATA4.RZQ and RZQDATAU.RZQ into outFolder.
bool WriteRaceFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

}  // namespace tools
