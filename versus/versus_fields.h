// The owner-versus fields: only the participants' horses plan races of their own, so every race
// they are planned into is filled up each week with computer racehorses whose ability suits it.
#pragma once

#include <cstdint>

// The filler window the query callbacks read; set per race by SetFillerWindow.
struct FillerWindow {
    uint32_t race = 0;
    uint16_t code = 0;
    uint32_t speedLo = 0;
    uint32_t speedHi = 0;   // 0xFFFFFFFF: no upper bound
    uint32_t fillerClass = 0;
    uint32_t distanceLo = 0;
    uint32_t distanceHi = 0;
    uint32_t surface = 0;   // 0 for turf races, 2 for dirt races
};
const FillerWindow& GetFillerWindow();

// Fills the week's races; 1 when at least one race of the week has a planned horse.
uint32_t MakeVersusRaceEntries();
void FillVersusRaceField(uint32_t race, uint16_t code, uint32_t places);
void FillRegionalRaceField(uint32_t race, uint16_t code, uint32_t places, uint32_t planned);

void SetFillerWindow(uint32_t race, uint16_t code);
uint32_t GetRaceHorseQueryFlags(uint32_t race);
uint32_t IsFillerCandidate(uint32_t horse);
uint32_t IsFillerCandidateLoose(uint32_t horse);
uint32_t IsSpeedInFillerWindow(uint32_t horse);

// Strength 40-100 by growth type, age and month; *pastPeak (when not null) is 1 past the peak.
uint32_t GetGrowthStrength(uint32_t horse, uint32_t* pastPeak);
