// The race calendar (which race runs in each slot of each week, the home meetings' racecourses and
// week groups), the race-right lists and the race plan table of the year's graded races.
#pragma once

#include <cstdint>

constexpr uint32_t kWeekRecordBytes = 192;
constexpr uint32_t kWeekSlots = 96;
constexpr uint32_t kWeekCourseOffset = 9984;
constexpr uint32_t kWeekCourseBytes = 156;
constexpr uint32_t kRaceRightSlots = 57;
constexpr uint32_t kRacePlanEntries = 664;
// The calendar block (the week records, then the racecourses of each week), the race rights'
// holder lists and the race plan's list of codes.
using RaceOpenCalendar = uint8_t[kWeekCourseOffset + kWeekCourseBytes];
using RaceRightLists = uint16_t[kRaceRightSlots];
using RacePlanTable = uint16_t[kRacePlanEntries];

// ---- Calendar ---------------------------------------------------------------------------------
int IsScheduleSlotValid(uint32_t type, uint32_t period, uint32_t week, uint32_t day, uint32_t number);
int IsWeekOfYearValid(uint32_t weekOfYear);
int IsWeekCourseIndexValid(uint32_t index);
const uint8_t* GetOpenWeekRecord(uint32_t weekOfYear);
// The race index of a slot; 0xFFFF for an invalid slot or a slot without a race.
uint16_t GetScheduledRace(uint32_t type, uint32_t period, uint32_t week, uint32_t day, uint32_t number);
uint16_t MakeScheduledRaceCode(uint32_t type, uint32_t period, uint32_t week, uint32_t day,
                               uint32_t number);
uint32_t GetWeekRacecourse(uint32_t index);
uint32_t GetSlotRacecourse(uint32_t type, uint32_t period, uint32_t week, uint32_t day, uint32_t number);
uint32_t GetRaceCodeRacecourse(uint16_t code);
int HasScheduledRaces(uint32_t type, uint32_t period, uint32_t week);
uint32_t CountEarlierMeetings(uint32_t type, uint32_t period, uint32_t week);
uint32_t GetWeekGroup(uint32_t period, uint32_t week);
uint32_t GetScheduleWeekIndex(uint32_t type, uint32_t period, uint32_t week);
// The week of the racecourse week table (racecourse 0-9, column 0-4) plus offset as period and
// week; false (nothing written) for a bad racecourse or column, or an empty column.
bool WeekFromScheduleTable(uint32_t racecourse, uint32_t column, uint32_t offset, uint32_t* period,
                           uint32_t* week);
uint32_t GetScheduleTableWeek(uint32_t racecourse, uint32_t column);   // 255 for an empty column

// Race slot codes to races.
uint16_t GetRaceIndexFromCode(uint16_t code);
void DecodeRaceCode(uint16_t code, uint16_t* race, uint32_t* period, uint32_t* week);
void DecodeRaceCodeCalendar(uint16_t code, uint16_t* race, uint32_t* month, uint32_t* weekInMonth);

// ---- Race rights (racehorse ids, 10000 empty) ---------------------------------------------------------
uint16_t* GetRaceRightList(uint32_t i);
void ClearRaceRights0();
void ClearRaceRights1();
void ClearRaceRights2();
void ClearRaceRights3();
void ClearRaceRights4();
void ClearRaceRights();
// True when the horse stands in the list afterwards; false for a bad id or a full list.
bool AddRaceRight0(uint32_t horse);
bool AddRaceRight1(uint32_t horse);
bool AddRaceRight2(uint32_t horse);
bool AddRaceRight3(uint32_t horse);
bool AddRaceRight4(uint32_t horse);
int HasRaceRight0(uint32_t horse);
int HasRaceRight1(uint32_t horse);
int HasRaceRight2(uint32_t horse);
int HasRaceRight3(uint32_t horse);
int HasRaceRight4(uint32_t horse);
uint16_t GetRaceRightTargetRace(uint32_t list);

// ---- Race plan table ----------------------------------------------------------------------------------
// The twelve category ranges: grade one, two, three (index 0-2) by main circuit, type 3, type 4,
// type 5 (index 0-3).
uint32_t GetRacePlanRangeFirst(uint32_t gradeGroup, uint32_t circuit);
uint32_t GetRacePlanRangeEnd(uint32_t gradeGroup, uint32_t circuit);
// Rebuilds g_RacePlanMem from the calendar; every category keeps inside its range.
void BuildRacePlanTable();
uint16_t GetRacePlanCode(uint32_t i);   // 0xFFFF beyond the table
