// The fixed name tables of the enumerations, in the game's own wording.
#include "database/storage/display_names.h"

#include <cstddef>

#include "database/storage/table_module.h"

namespace {

// Turns small integer codes into fixed display texts. Each one-line getter hands its own table to
// Lookup, which takes the array by reference, so the element count N comes from the table itself
// and a longer table widens the accepted range with no other edit. The position in a table is the
// code, so inserting or reordering entries changes what existing codes mean. Nothing here is
// modified at run time, and callers receive pointers they must not free. The stallion grades work
// in two steps instead: SpeedGrade or StaminaGrade reduces a value to 0-3, and GradeName turns
// that into a letter.
template <size_t N>
const char* Lookup(const char* const (&table)[N], int32_t value) {
    // The sign is tested before the cast, so the second comparison is between two unsigned values.
    // With the two weekdays, 0 and 1 pass, while -1 and 2 both give g_EmptyText.
    if (value < 0 || static_cast<size_t>(value) >= N) return g_EmptyText;
    return table[value];
}

// The user-defined characters whose glyphs the program installs itself: circled numbers 1-20 and
// three status marks.
const char* const kCircledNumbers[] = {
    "\xEB\x9F", "\xEB\xA0", "\xEB\xA1", "\xEB\xA2", "\xEB\xA3", "\xEB\xA4", "\xEB\xA5",
    "\xEB\xA6", "\xEB\xA7", "\xEB\xA8", "\xEB\xA9", "\xEB\xAA", "\xEB\xAB", "\xEB\xAC",
    "\xEB\xAD", "\xEB\xAE", "\xEB\xAF", "\xEB\xB0", "\xEB\xB1", "\xEB\xB2",
};
// Code 0 is a full-width space, not an empty text, so "no mark" still takes up one character; only
// a code outside 0-3 gives nothing at all.
const char* const kStatusSymbols[] = {"　", "\xEB\xBC", "\xEB\xBD", "\xEB\xBE"};

const char* const kWeekdays[] = {"土", "日"};
// Codes 2 and 3 share one text, so a weather code cannot be recovered from its name. The five
// entries match the range 0-4 that SetRegionWeather accepts.
const char* const kWeatherNames[] = {"晴", "曇", "雨", "雨", "雪"};
const char* const kStableLocations[] = {
    "関東", "関西", "米国", "英国", "愛国", "仏国", "香港", "オセアニア", "旭川", "浦和", "大井",
    "笠松", "金沢", "川崎", "高知", "佐賀", "高崎", "名古屋", "船橋", "水沢", "盛岡", "門別",
};
// Codes 10-18 all show "０", not their last digit: 12 gives "０", not "２". From 19 on the result is
// the empty text.
const char* const kDigits[] = {
    "０", "１", "２", "３", "４", "５", "６", "７", "８", "９",
    "０", "０", "０", "０", "０", "０", "０", "０", "０",
};
// Four states for codes 0-3, the same range that the going setters of the game state accept.
// kGoingShort must keep this order, since both tables are read with the same kind of code.
const char* const kGoing[] = {"良", "稍重", "重", "不良"};
const char* const kGoingShort[] = {"良", "稍", "重", "不"};
const char* const kCountries[] = {
    "日本", "アメリカ", "カナダ", "アイルランド", "イギリス", "イタリア",
    "ドイツ", "フランス", "オーストラリア", "ニュージーランド", "香港", "ドバイ",
};
// Runs parallel to kCountries, entry by entry; a country added to one table has to be added at the
// same position in the other.
const char* const kCountriesShort[] = {
    "日本", "米国", "加国", "愛国", "英国", "伊国", "独国", "仏国", "豪国", "新国", "香港", "ＵＡＥ",
};
// A different numbering from kCountries, although the first two entries agree: code 2 is Britain
// here and Canada there. A code must go to the getter of its own numbering.
const char* const kOriginCountriesShort[] = {
    "日本", "米国", "英国", "愛国", "仏国", "香港", "ｵｾｱﾆｱ", "独国", "伊国",
};
const char* const kOriginCountries[] = {
    "日本", "アメリカ", "イギリス", "アイルランド", "フランス", "ホンコン", "オセアニア", "ドイツ", "イタリア",
};
const char* const kCoatColours[] = {
    "鹿毛", "黒鹿毛", "栗毛", "栃栗毛", "青鹿毛", "青毛", "芦毛黒", "芦毛灰", "芦毛白", "白毛",
};
// Same codes as kCoatColours, but the three grey stages 6, 7 and 8 fall together into one text, so
// this form cannot tell them apart.
const char* const kCoatColoursShort[] = {
    "鹿毛", "黒鹿毛", "栗毛", "栃栗毛", "青鹿毛", "青毛", "芦毛", "芦毛", "芦毛", "白毛",
};
const char* const kGrowthTypes[] = {"早熟", "普通早", "普通遅", "晩成"};
const char* const kGrowthPersistence[] = {"ない", "普通", "ある", "持続"};
// Rises from "Ｃ" at 0 to "Ｓ" at 3, the reverse of GradeName, where 0 is "Ｓ". A result of
// SpeedGrade or StaminaGrade passed to GetGradeLetter would therefore come out upside down.
const char* const kGradeLetters[] = {"Ｃ", "Ｂ", "Ａ", "Ｓ"};
const char* const kTempers[] = {"激", "荒い", "普通", "大人"};
const char* const kSurfaceAptitudes[] = {"芝", "万能", "ダート"};
const char* const kSexes[] = {"牡", "牝", "せ"};
const char* const kSizes[] = {"小さい", "普通", "大きい"};
const char* const kLengths[] = {"短い", "普通", "長い"};
const char* const kDistanceCategories[] = {
    "短距離", "マイラー", "中距離", "クラシック", "長距離", "万能・短", "万能・中", "万能・長", "万能",
};
const char* const kAcquisitions[] = {"なし", "自家生産", "庭先取引", "国内セリ", "海外セリ"};
const char* const kRaceClasses[] = {
    "新馬", "出走新馬", "未勝利", "500万下", "1000万下", "1600万下", "オープン",
};
const char* const kInjuries[] = {"なし", "休養", "疲労", "ソエ", "屈腱炎", "骨折"};
const char* const kPregnancyStates[] = {"空胎", "受胎", "不受胎", "未確認"};
const char* const kTrainingIntensities[] = {"おまかせ", "軽め", "普通", "強め"};
const char* const kRanchSuffixes[] = {"なし", "牧場", "ファーム", "スタリオン", "スタッド"};
const char* const kRanchSuffixesHalfWidth[] = {"なし", "牧場", "ﾌｧｰﾑ", "ｽﾀﾘｵﾝ", "ｽﾀｯﾄﾞ"};
// Code 0 is empty here, whereas the two longer forms spell out "なし". Codes 3 and 4 both shorten to
// "Ｓ".
const char* const kRanchSuffixesShort[] = {g_EmptyText, "牧場", "Ｆ", "Ｓ", "Ｓ"};
const char* const kRanchAreas[] = {
    "早来", "新冠", "静内", "浦河", "門別", "三石", "伊達", "米国", "英国", "愛国", "仏国", "香港", "豪州",
};
const char* const kTrainerSpecialities[] = {
    "なし", "牝馬", "短距離", "クラシック", "長距離", "２歳戦", "スパルタ",
};
const char* const kMarkSymbols[] = {"×", "△", "○", "◎"};
const char* const kStableRegions[] = {
    "関東", "関西", "ﾛｰｶﾙ", "米国", "欧州", "香港", "ｵｾｱﾆｱ", "地方", "未定",
};
const char* const kJockeyStatusWords[] = {"フリー", "引退", "新人"};
const char* const kSpeedWords[] = {"早い", "普通", "遅い"};
const char* const kDoesWordsA[] = {"しない", "普通", "する"};
// Holds the same words as kDoesWordsA but is read through its own getter, so either wording can be
// changed without touching the other.
const char* const kDoesWordsB[] = {"しない", "普通", "する"};
const char* const kAgeConditions[] = {"２歳", "３歳", "３歳以上", "４歳以上"};
const char* const kAgeConditionsShort[] = {"２歳", "３歳", "３上", "４上"};
// Code 0 is a valid entry with no text, so the result does not tell "no restriction" from a code
// outside the table. kRaceOpenness treats its code 0 the same way.
const char* const kSexConditions[] = {g_EmptyText, "牡馬限定", "牝馬限定"};
const char* const kRaceOpenness[] = {g_EmptyText, "国際", "外国・地方招待", "指定", "国際・指定"};
const char* const kSurfaces[] = {"芝", "ダート"};
const char* const kSurfacesShort[] = {"芝", "ダ"};
// Not the numbering of kRaceClasses, which has an extra entry at 1: code 2 is "500万下" here but
// "未勝利" there. kRaceGradesShort follows this order.
const char* const kRaceGrades[] = {
    "新馬", "未勝利", "500万下", "1000万下", "1600万下", "オープン", "ＧⅢ", "ＧⅡ", "ＧⅠ",
};
const char* const kRaceGradesShort[] = {
    "新馬", "未勝", "５下", "10下", "16下", "ＯＰ", "ＧⅢ", "ＧⅡ", "ＧⅠ",
};
const char* const kMargins[] = {
    "ハナ", "アタマ", "クビ", "1/2馬身", "3/4馬身", "１馬身", "１馬身1/4", "１馬身1/2", "１馬身3/4", "２馬身",
    "２馬身1/2", "３馬身", "３馬身1/2", "４馬身", "５馬身", "６馬身", "７馬身", "８馬身", "９馬身", "大差",
};
const char* const kRunningStyles[] = {"逃げ", "先行", "差し", "追込"};
// Entry 3 is deliberately present as an empty text; removing it would shift every later rule down
// by one. Several of the longer rules contain a line break, so whatever shows them needs room for
// two lines.
const char* const kWeightRules[] = {
    "定量",
    "馬齢",
    "ﾊﾝﾃﾞ",
    g_EmptyText,
    "G1１着馬は2kg増、G2１着馬は1kg増",
    "G1１着馬は3kg増、G2１着馬は2kg増、G3１着馬は1kg増",
    "800万毎に1kg増",
    "1200万毎に1kg増",
    "1600万毎に1kg増",
    "４歳1100万,５歳1400万,６歳1700万毎に1kg増",
    "４歳1900万,５歳2100万,６歳2300万毎に1kg増",
    "４歳1100万、５歳2200万、６歳3300万超過馬1kg増、\nさらに1400万毎に1kg増",
    "４歳3000万、５歳4000万、６歳5000万超過馬1kg増、\nさらに3000万毎に1kg増",
    "４歳3000万、５歳4000万、６歳5000万超過馬1kg増、\nさらに5000万毎に1kg増",
    "３歳1900万、４歳2100万、５歳以上2300万毎に1kg増",
    "３歳1100万、４歳2200万、５歳以上3300万超過馬1kg増、\nさらに1400万毎に1kg増",
    "３歳3000万、４歳4000万、５歳以上5000万超過馬1kg増、\nさらに3000万毎に1kg増",
    "３歳3000万、４歳4000万、５歳以上5000万超過馬1kg増、\nさらに5000万毎に1kg増",
    "３歳1100万,４歳1400万,５歳1700万毎に1kg増",
    "４歳1100万,５歳以上2200万超過馬はさらに４歳1100万，\n５歳以上2200万毎に1㎏増",
};

}  // namespace

const char* GetWeekdayName(int32_t v) { return Lookup(kWeekdays, v); }
const char* GetWeatherName(int32_t v) { return Lookup(kWeatherNames, v); }
const char* GetStableLocationName(int32_t v) { return Lookup(kStableLocations, v); }
const char* GetDigitName(int32_t v) { return Lookup(kDigits, v); }
// The argument is a table position from 0 to 19, so the first circled number is asked for with 0
// and 20 is already out of range.
const char* GetCircledNumberText(int32_t v) { return Lookup(kCircledNumbers, v); }
const char* GetGoingName(int32_t v) { return Lookup(kGoing, v); }
const char* GetGoingShortName(int32_t v) { return Lookup(kGoingShort, v); }
const char* GetCountryName(int32_t v) { return Lookup(kCountries, v); }
const char* GetCountryShortName(int32_t v) { return Lookup(kCountriesShort, v); }
const char* GetOriginCountryShortName(int32_t v) { return Lookup(kOriginCountriesShort, v); }
const char* GetOriginCountryName(int32_t v) { return Lookup(kOriginCountries, v); }
const char* GetCoatColourName(int32_t v) { return Lookup(kCoatColours, v); }
const char* GetCoatColourShortName(int32_t v) { return Lookup(kCoatColoursShort, v); }
const char* GetGrowthTypeName(int32_t v) { return Lookup(kGrowthTypes, v); }
const char* GetGrowthPersistenceName(int32_t v) { return Lookup(kGrowthPersistence, v); }
const char* GetGradeLetter(int32_t v) { return Lookup(kGradeLetters, v); }
// Tested from the top down, so each bound only has to state its lower end: 66 gives 0, 65 and 61
// give 1, 60 and 56 give 2, 55 and below give 3.
uint32_t SpeedGrade(int32_t speed) { return speed >= 66 ? 0 : speed >= 61 ? 1 : speed >= 56 ? 2 : 3; }
// Uses wider steps than speed below the shared top bound of 66, so the same number can earn
// different grades: 60 is grade 1 for stamina but grade 2 for speed.
uint32_t StaminaGrade(int32_t stamina) { return stamina >= 66 ? 0 : stamina >= 51 ? 1 : stamina >= 36 ? 2 : 3; }
// Expects the 0-3 made by the two functions above, best grade first; any larger number gives an
// empty text.
const char* GradeName(uint32_t grade) {
    static const char* const kNames[4] = {"Ｓ", "Ａ", "Ｂ", "Ｃ"};
    return grade < 4 ? kNames[grade] : "";
}
const char* GetTemperName(int32_t v) { return Lookup(kTempers, v); }
const char* GetSurfaceAptitudeName(int32_t v) { return Lookup(kSurfaceAptitudes, v); }
const char* GetSexName(int32_t v) { return Lookup(kSexes, v); }
const char* GetSizeName(int32_t v) { return Lookup(kSizes, v); }
const char* GetLengthName(int32_t v) { return Lookup(kLengths, v); }
const char* GetDistanceCategoryName(int32_t v) { return Lookup(kDistanceCategories, v); }
const char* GetAcquisitionName(int32_t v) { return Lookup(kAcquisitions, v); }
const char* GetRaceClassName(int32_t v) { return Lookup(kRaceClasses, v); }
const char* GetInjuryName(int32_t v) { return Lookup(kInjuries, v); }
const char* GetStatusSymbol(int32_t v) { return Lookup(kStatusSymbols, v); }
const char* GetPregnancyStatusName(int32_t v) { return Lookup(kPregnancyStates, v); }
const char* GetTrainingIntensityName(int32_t v) { return Lookup(kTrainingIntensities, v); }
const char* GetRanchSuffixName(int32_t v) { return Lookup(kRanchSuffixes, v); }
const char* GetRanchSuffixHalfWidth(int32_t v) { return Lookup(kRanchSuffixesHalfWidth, v); }
const char* GetRanchSuffixShort(int32_t v) { return Lookup(kRanchSuffixesShort, v); }
const char* GetRanchAreaName(int32_t v) { return Lookup(kRanchAreas, v); }
const char* GetTrainerSpecialityName(int32_t v) { return Lookup(kTrainerSpecialities, v); }
const char* GetMarkSymbol(int32_t v) { return Lookup(kMarkSymbols, v); }
const char* GetStableRegionName(int32_t v) { return Lookup(kStableRegions, v); }
const char* GetJockeyStatusWord(int32_t v) { return Lookup(kJockeyStatusWords, v); }
const char* GetSpeedWord(int32_t v) { return Lookup(kSpeedWords, v); }
const char* GetDoesWordA(int32_t v) { return Lookup(kDoesWordsA, v); }
const char* GetDoesWordB(int32_t v) { return Lookup(kDoesWordsB, v); }
const char* GetAgeConditionName(int32_t v) { return Lookup(kAgeConditions, v); }
const char* GetAgeConditionShortName(int32_t v) { return Lookup(kAgeConditionsShort, v); }
const char* GetSexConditionName(int32_t v) { return Lookup(kSexConditions, v); }
const char* GetRaceOpennessName(int32_t v) { return Lookup(kRaceOpenness, v); }
const char* GetSurfaceName(int32_t v) { return Lookup(kSurfaces, v); }
const char* GetSurfaceShortName(int32_t v) { return Lookup(kSurfacesShort, v); }
const char* GetRaceGradeName(int32_t v) { return Lookup(kRaceGrades, v); }
const char* GetRaceGradeShortName(int32_t v) { return Lookup(kRaceGradesShort, v); }
const char* GetMarginName(int32_t v) { return Lookup(kMargins, v); }
const char* GetRunningStyleName(int32_t v) { return Lookup(kRunningStyles, v); }
const char* GetWeightRuleName(int32_t v) { return Lookup(kWeightRules, v); }
