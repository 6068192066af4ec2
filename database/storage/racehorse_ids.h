// The ids and record sizes of the two racehorse tables, which the table objects are made with.
#pragma once

#include <cstdint>

constexpr uint32_t kRacehorseCount = 10000;      // "none" id
constexpr uint32_t kRacehorseNone = 10000;
constexpr uint32_t kRacehorseLightFirst = 4500;  // first light id
constexpr uint32_t kRacehorseRecordBytes = 56;   // a detailed record
constexpr uint32_t kRacehorse2RecordBytes = 44;  // a light record
// A racehorse id: detailed 0-4499, light 4500-9999, 10000 none.
