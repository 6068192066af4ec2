// Small figures the event conditions share: how striking a horse's white
// markings are, how far a ranch has built, and the series bonus by standing.
#pragma once
#include <cstdint>

// 0-10: a base from the face marking, plus the white legs (two or three add
// 3, all four add 5).
uint32_t MarkingScore(uint32_t faceMark, uint32_t whiteLegs);
uint32_t GetHorseMarkingScore(uint32_t racehorse);
uint32_t GetYoungHorseMarkingScore(uint32_t youngHorse);

// The sum of the ranch's ten facility stages.
uint32_t GetRanchFacilityTotal(uint32_t ranch);

// The series bonus in units of 10,000 yen for a standing (0 = first).
uint32_t SeriesBonus(uint32_t standing);
