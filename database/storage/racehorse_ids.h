// The ids and record sizes of the two racehorse tables, which the table objects are made with, and
// the id ranges the rules tell apart. Other files name a range through these: a bare 2900, 4500 or
// 10000 compared with an id elsewhere is refused by scripts/check_id_ranges.py.
#pragma once

#include <cstdint>

constexpr uint32_t kRacehorseCount = 10000;      // ids 0-9999
constexpr uint32_t kRacehorseNone = 10000;       // no racehorse; also ends a list of ids
constexpr uint32_t kRacehorseLightFirst = 4500;  // first light id
constexpr uint32_t kRacehorseRecordBytes = 56;   // a detailed record
constexpr uint32_t kRacehorse2RecordBytes = 44;  // a light record
// A racehorse id: detailed 0-4499, light 4500-9999, 10000 none. The domestic ids are the detailed
// 0-2899 (raised at a domestic ranch) and the light 4500-8099 (one of them whose ability names
// another country is foreign-bred); the overseas horses the detailed 2900-3699 and 3700-4499 (raised
// at the ranches of the first and the second overseas stud region) and the light 8100-9399, of which
// 9350-9399 never run on the away circuits (meeting types 3-5); 9400-9999 are the regional horses.
constexpr uint32_t kRacehorseOverseasFirst = 2900;
constexpr uint32_t kRacehorseSecondOverseasFirst = 3700;
constexpr uint32_t kRacehorseOverseasLightFirst = 8100;
constexpr uint32_t kRacehorseNeverAwayFirst = 9350;
constexpr uint32_t kRacehorseRegionalFirst = 9400;

// The detailed domestic range, 0-2899: the horses the game follows from the domestic ranches.
inline constexpr bool IsDetailedDomesticId(uint32_t id) { return id < kRacehorseOverseasFirst; }
inline constexpr bool IsDomesticId(uint32_t id) {
    return IsDetailedDomesticId(id) || (id >= kRacehorseLightFirst && id < kRacehorseOverseasLightFirst);
}
inline constexpr bool IsOverseasId(uint32_t id) {
    return (id >= kRacehorseOverseasFirst && id < kRacehorseLightFirst) ||
           (id >= kRacehorseOverseasLightFirst && id < kRacehorseRegionalFirst);
}
inline constexpr bool IsNeverAwayId(uint32_t id) {
    return id >= kRacehorseNeverAwayFirst && id < kRacehorseRegionalFirst;
}
inline constexpr bool IsRegionalId(uint32_t id) { return id >= kRacehorseRegionalFirst && id < kRacehorseNone; }
