// The display names of the game's small enumerations (weather, going, countries, coats, grades,
// race conditions, margins, ...), each a lookup in a fixed table of Shift-JIS texts.
#pragma once

#include <cstdint>

// Every operation gives the shared empty text for a value outside its table (negative included).
const char* GetWeekdayName(int32_t value);
const char* GetWeatherName(int32_t value);
const char* GetStableLocationName(int32_t value);
const char* GetDigitName(int32_t value);
const char* GetCircledNumberText(int32_t value);
const char* GetGoingName(int32_t value);
const char* GetGoingShortName(int32_t value);
const char* GetCountryName(int32_t value);
const char* GetCountryShortName(int32_t value);
const char* GetOriginCountryShortName(int32_t value);
const char* GetOriginCountryName(int32_t value);
const char* GetCoatColourName(int32_t value);
const char* GetCoatColourShortName(int32_t value);
const char* GetGrowthTypeName(int32_t value);
const char* GetGrowthPersistenceName(int32_t value);
const char* GetGradeLetter(int32_t value);
// The letter grades of a stallion's speed and stamina: 0 "Ｓ", 1 "Ａ", 2 "Ｂ", 3 "Ｃ".
uint32_t SpeedGrade(int32_t speed);
uint32_t StaminaGrade(int32_t stamina);
const char* GradeName(uint32_t grade);
const char* GetTemperName(int32_t value);
const char* GetSurfaceAptitudeName(int32_t value);
const char* GetSexName(int32_t value);
const char* GetSizeName(int32_t value);
const char* GetLengthName(int32_t value);
const char* GetDistanceCategoryName(int32_t value);
const char* GetAcquisitionName(int32_t value);
const char* GetRaceClassName(int32_t value);
const char* GetInjuryName(int32_t value);
const char* GetStatusSymbol(int32_t value);
const char* GetPregnancyStatusName(int32_t value);
const char* GetTrainingIntensityName(int32_t value);
const char* GetRanchSuffixName(int32_t value);
const char* GetRanchSuffixHalfWidth(int32_t value);
const char* GetRanchSuffixShort(int32_t value);
const char* GetRanchAreaName(int32_t value);
const char* GetTrainerSpecialityName(int32_t value);
const char* GetMarkSymbol(int32_t value);
const char* GetStableRegionName(int32_t value);
const char* GetJockeyStatusWord(int32_t value);
const char* GetSpeedWord(int32_t value);
const char* GetDoesWordA(int32_t value);
const char* GetDoesWordB(int32_t value);
const char* GetAgeConditionName(int32_t value);
const char* GetAgeConditionShortName(int32_t value);
const char* GetSexConditionName(int32_t value);
const char* GetRaceOpennessName(int32_t value);
const char* GetSurfaceName(int32_t value);
const char* GetSurfaceShortName(int32_t value);
const char* GetRaceGradeName(int32_t value);
const char* GetRaceGradeShortName(int32_t value);
const char* GetMarginName(int32_t value);
const char* GetRunningStyleName(int32_t value);
const char* GetWeightRuleName(int32_t value);
