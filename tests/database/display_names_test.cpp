// The display names of the enumerations: every table's length, its texts where they matter, and
// the shared empty text outside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "database/storage/display_names.h"
#include "database/storage/table_module.h"

namespace {

using NameFn = const char* (*)(int32_t);

// Each table answers for exactly its values: the last one has a text, one past it and -1 give the
// shared empty text.
TEST(DisplayNames, EveryTableCoversExactlyItsValues) {
    // One row per naming function. A function whose enumeration gains a value needs its count
    // raised here, or the check one past the end fails.
    struct Table {
        const char* name;
        NameFn fn;
        // Number of values, so the valid arguments run from 0 to count - 1; weekday with 2 has
        // texts for 0 and 1 only.
        int32_t count;
    };
    const Table tables[] = {
        {"weekday", GetWeekdayName, 2},          {"weather", GetWeatherName, 5},
        {"stable location", GetStableLocationName, 22}, {"digit", GetDigitName, 19},
        {"circled", GetCircledNumberText, 20},    {"going", GetGoingName, 4},
        {"going short", GetGoingShortName, 4},    {"country", GetCountryName, 12},
        {"country short", GetCountryShortName, 12}, {"origin short", GetOriginCountryShortName, 9},
        {"origin", GetOriginCountryName, 9},      {"coat", GetCoatColourName, 10},
        {"coat short", GetCoatColourShortName, 10}, {"growth", GetGrowthTypeName, 4},
        {"persistence", GetGrowthPersistenceName, 4}, {"grade letter", GetGradeLetter, 4},
        {"temper", GetTemperName, 4},             {"surface aptitude", GetSurfaceAptitudeName, 3},
        {"sex", GetSexName, 3},                   {"size", GetSizeName, 3},
        {"length", GetLengthName, 3},             {"distance", GetDistanceCategoryName, 9},
        {"acquisition", GetAcquisitionName, 5},   {"race class", GetRaceClassName, 7},
        {"injury", GetInjuryName, 6},             {"status", GetStatusSymbol, 4},
        {"pregnancy", GetPregnancyStatusName, 4}, {"training", GetTrainingIntensityName, 4},
        {"suffix", GetRanchSuffixName, 5},        {"suffix half", GetRanchSuffixHalfWidth, 5},
        {"suffix short", GetRanchSuffixShort, 5}, {"ranch area", GetRanchAreaName, 13},
        {"speciality", GetTrainerSpecialityName, 7}, {"mark", GetMarkSymbol, 4},
        {"stable region", GetStableRegionName, 9}, {"jockey status", GetJockeyStatusWord, 3},
        {"speed", GetSpeedWord, 3},               {"does A", GetDoesWordA, 3},
        {"does B", GetDoesWordB, 3},              {"age condition", GetAgeConditionName, 4},
        {"age short", GetAgeConditionShortName, 4}, {"sex condition", GetSexConditionName, 3},
        {"openness", GetRaceOpennessName, 5},     {"surface", GetSurfaceName, 2},
        {"surface short", GetSurfaceShortName, 2}, {"grade", GetRaceGradeName, 9},
        {"grade short", GetRaceGradeShortName, 9}, {"margin", GetMarginName, 20},
        {"running style", GetRunningStyleName, 4}, {"weight rule", GetWeightRuleName, 20},
    };
    // Only the last entry and the arguments outside the range are probed. Empty entries in the
    // middle of a table are legal and have their own test below.
    for (const Table& t : tables) {
        // The loop shares its assertions between all tables, so the trace is what tells which
        // table a failure belongs to.
        SCOPED_TRACE(t.name);
        // Fatal on purpose: strlen on the next line would read through a null pointer.
        ASSERT_NE(t.fn(t.count - 1), nullptr);
        EXPECT_GT(std::strlen(t.fn(t.count - 1)), 0u);
        // EXPECT_EQ on two char pointers compares addresses, so this asks for the shared object
        // itself and an empty literal elsewhere would not do.
        EXPECT_EQ(t.fn(t.count), g_EmptyText);
        EXPECT_EQ(t.fn(-1), g_EmptyText);
        // The far end of the negative range catches an index check that handles -1 as a special
        // case, or that overflows when it computes with the value.
        EXPECT_EQ(t.fn(INT32_MIN), g_EmptyText);
    }
}

// Samples chosen where a table is easy to get wrong: different values with one text (weather 2 and
// 3), last entries, half-width against full-width forms, and long texts with a line break.
TEST(DisplayNames, TextsAreTheGameVocabulary) {
    struct Case {
        NameFn fn;
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {GetWeatherName, 2, "雨"},         {GetWeatherName, 3, "雨"},
        {GetDigitName, 12, "０"},          {GetDigitName, 9, "９"},
        {GetGoingName, 1, "稍重"},         {GetCountryShortName, 11, "ＵＡＥ"},
        {GetOriginCountryShortName, 6, "ｵｾｱﾆｱ"}, {GetCoatColourShortName, 8, "芦毛"},
        {GetRanchSuffixHalfWidth, 4, "ｽﾀｯﾄﾞ"}, {GetRanchSuffixShort, 4, "Ｓ"},
        {GetStableRegionName, 7, "地方"},  {GetStableLocationName, 21, "門別"},
        {GetRaceGradeName, 8, "ＧⅠ"},      {GetRaceGradeShortName, 3, "10下"},
        {GetMarginName, 19, "大差"},       {GetMarginName, 6, "１馬身1/4"},
        {GetStatusSymbol, 0, "　"},        {GetRaceOpennessName, 2, "外国・地方招待"},
        {GetWeightRuleName, 11, "４歳1100万、５歳2200万、６歳3300万超過馬1kg増、\nさらに1400万毎に1kg増"},
        {GetWeightRuleName, 19, "４歳1100万,５歳以上2200万超過馬はさらに４歳1100万，\n５歳以上2200万毎に1㎏増"},
    };
    // Compares the characters, unlike the address checks above, because these literals are objects
    // of their own. The text is streamed so that a failure names its case.
    for (const Case& c : cases) EXPECT_STREQ(c.fn(c.value), c.text) << c.text;
}

// These arguments lie inside their tables, such as 3 among the 20 weight rules, so the range check
// does not answer for them. The entry itself must point to the shared text for callers that
// compare addresses.
TEST(DisplayNames, EmptyEntriesInsideTablesAreTheSharedEmptyText) {
    EXPECT_EQ(GetRanchSuffixShort(0), g_EmptyText);
    EXPECT_EQ(GetSexConditionName(0), g_EmptyText);
    EXPECT_EQ(GetRaceOpennessName(0), g_EmptyText);
    EXPECT_EQ(GetWeightRuleName(3), g_EmptyText);
}

// The circled numbers and status marks are user-defined codes whose glyphs the program supplies:
// two bytes each and the terminator.
TEST(DisplayNames, UserDefinedCharactersAreTheirTwoCodeBytes) {
    // The twenty codes are consecutive: index 0 ends in 0x9F and index 19 in 0x9F + 19 = 0xB2.
    for (int32_t i = 0; i < 20; ++i) {
        // Read as unsigned bytes, since a plain char may be signed and 0xEB would then compare as
        // a negative number.
        const uint8_t* t = reinterpret_cast<const uint8_t*>(GetCircledNumberText(i));
        EXPECT_EQ(t[0], 0xEB) << i;
        EXPECT_EQ(t[1], 0x9F + i) << i;
        EXPECT_EQ(t[2], 0) << i;
    }
    // Starts at 1 because status 0 is an ordinary full-width space. Marks 1 to 3 end in 0xBC, 0xBD
    // and 0xBE.
    for (int32_t i = 1; i < 4; ++i) {
        const uint8_t* t = reinterpret_cast<const uint8_t*>(GetStatusSymbol(i));
        EXPECT_EQ(t[0], 0xEB);
        EXPECT_EQ(t[1], 0xBB + i);
        EXPECT_EQ(t[2], 0);
    }
}

// The sources are UTF-8 and the program's texts Shift-JIS; the signs that only the extended
// Shift-JIS has must come out as its codes.
TEST(DisplayNames, ExtendedSignsAreShiftJisCodes) {
    // Written as byte escapes, so the expected value does not depend on how the compiler converts
    // literals; a Japanese literal here would be converted the same way as the table and hide an
    // error.
    EXPECT_EQ(std::string(GetRaceGradeName(8)), std::string("\x82\x66\x87\x54"));   // ＧⅠ
    std::string rule = GetWeightRuleName(19);
    // The digit before the sign ties the match to the weight at the end of the rule.
    EXPECT_NE(rule.find("1\x87\x73"), std::string::npos);                           // 1㎏
}

}  // namespace
