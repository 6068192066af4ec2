// The 68 racecourses (names, kinds, countries, distances, course flags and weather regions) and
// the standard race times by area, surface and distance.
#pragma once

#include <cstdint>

constexpr uint32_t kRacecourseCount = 68;   // ids 0-67; 68 is "none"
constexpr uint32_t kRacecourseNone = 68;
constexpr uint32_t kRacecourseRecordBytes = 36;
// One racecourse's record in the racecourse block.
using RacecourseRecord = uint8_t[kRacecourseRecordBytes];

int IsRacecourseValid(uint32_t id);
int IsRacecourseBelow10(uint32_t id);
int IsRacecourse10To50(uint32_t id);
int IsRacecourse51To67(uint32_t id);
const char* GetTrackName(uint32_t id);                 // the empty text for an invalid id
const uint8_t* GetRacecourseRecord(uint32_t id);       // racecourse 0 for an invalid id
int HasTrackDistance(uint32_t id, uint32_t surface, uint32_t distanceIndex);
uint32_t GetRacecourseKind(uint32_t id);
uint32_t GetRacecourseCountry(uint32_t id);
uint32_t RacecourseToWeatherRegion(uint32_t id);
uint32_t GetRacecourseWeather(uint32_t id, uint32_t day);
uint32_t GetRacecourseGoing(uint32_t id, uint32_t day, uint32_t surface);

// Course flags 0-3 of a surface, the layout flag and the home straight.
uint32_t GetTrackSurfaceBit0(uint32_t id, uint32_t surface);   // 1 for bad input
uint32_t GetTrackSurfaceBit1(uint32_t id, uint32_t surface);
uint32_t GetTrackSurfaceBit2(uint32_t id, uint32_t surface);
uint32_t GetTrackSurfaceBit3(uint32_t id, uint32_t surface);
int HasTrackSurfaceFlag0(uint32_t id, uint32_t surface);
int HasTrackSurfaceFlag1(uint32_t id, uint32_t surface);
int HasTrackSurfaceFlag2(uint32_t id, uint32_t surface);
int HasTrackSurfaceFlag3(uint32_t id, uint32_t surface);
uint32_t GetTrackLayoutBit(uint32_t id);
int HasTrackLayoutFlag(uint32_t id);
uint32_t GetTrackStraightLength(uint32_t id, uint32_t surface);   // metres

// Standard times in tenths of a second.
void SplitRaceTime(uint32_t tenths, uint8_t* out);   // minutes, seconds, tenths
uint32_t GetBaseRaceTime(uint32_t area, uint32_t surface, uint32_t distanceIndex, uint8_t* out);
uint32_t GetStandardTime(uint32_t racecourse, uint32_t surface, uint32_t distanceIndex, uint8_t* out);
// -1 for an invalid code or a slot without a race.
int32_t GetRaceCodeStandardTime(uint16_t code, uint8_t* out);
