// The newspaper's race abbreviations, class labels, owners' short names and rating places.
#include "raceday/newspaper_texts.h"

#include <iterator>

#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "race/race_runner.h"
#include "race/runner_source.h"

namespace {

// Turns race, owner and runner numbers into short texts and a rating order for narrow columns. A
// race's abbreviation is looked up in three stages, the table of named races, the class table and
// then the race's own name, so a later source is reached only when the earlier ones have nothing.
// The functions do not call one another; what they share are the constant tables and byte widths
// below, which must change together with the texts they measure.
struct Abbreviation {
    uint16_t race;
    const char* text;
};
// The big races the paper calls by its own six-byte names.
constexpr Abbreviation kAbbreviations[] = {
    {11, "仏２ギ"},   {12, "仏１ギ"},   {18, "仏ダー"},   {22, "仏オー"},   {74, "英２ギ"},
    {75, "英１ギ"},   {85, "愛１ギ"},   {86, "愛２ギ"},   {89, "英オー"},   {93, "英ダー"},
    {109, "愛ダー"},  {118, "愛オー"},  {133, "英セン"},  {134, "ＱＥⅡ"},  {137, "愛チＳ"},
    {139, "愛セン"},  {251, "Ｋオー"},  {253, "Ｋダー"},  {362, "ＫＣス"},  {363, "ＫＣク"},
    {373, "ＱⅡＣ"},  {457, "フロー"},  {490, "クイＣ"},  {632, "クリＣ"},  {637, "ダ卿Ｃ"},
    {690, "天(春)"},  {714, "京ＳＣ"},  {747, "ＴＶ愛"},  {806, "ラジ賞"},  {844, "北記念"},
    {857, "北短Ｓ"},  {893, "京成Ｈ"},  {898, "札日経"},  {915, "セン記"},  {928, "クイＳ"},
    {930, "センＳ"},  {990, "天(秋)"},  {1108, "スプＳ"}, {1223, "北スＣ"}, {1234, "クイ賞"},
    {1237, "Ｄグラ"}, {1240, "全日Ｃ"}, {2256, "フィリ"}, {2270, "京王２"}, {2274, "ラジ２"},
    {2281, "北２優"}, {2283, "全２優"},
};
constexpr const char* kClassAbbreviations[] = {"新馬", "未勝利", " 500下", "1000下"};
constexpr uint32_t kAbbreviationBytes = 6;

// Class labels by race grade 0-10.
constexpr const char* kClassLabels[] = {
    "", "", "", "（５００万下）", "", "（１０００万下）", "（１６００万下）", "（オープン）", "（ＧⅢ）", "（ＧⅡ）", "（ＧⅠ）",
};
// The longest label, "（１６００万下）", has eight full-width characters: 16 bytes and the terminator.
constexpr uint32_t kClassLabelBuffer = 17;

constexpr uint32_t kShortNameBytes = 6;

// Our paper's four columnists.
constexpr const char* kColumnists[] = {"黒岩", "山辺", "桐原", "大沢"};

}  // namespace

const char* GetRaceAbbreviation(uint32_t race) {
    static char buffer[16];
    // One byte more than is ever copied, zeroed, so a name cut at six bytes still ends.
    char name[kAbbreviationBytes + 1] = {};
    const char* text = nullptr;
    for (const Abbreviation& a : kAbbreviations)
        if (a.race == race) text = a.text;
    if (!text) {
        const uint32_t raceClass = GetRaceClass(race);
        if (raceClass < std::size(kClassAbbreviations)) {
            text = kClassAbbreviations[raceClass];
        } else {
            StrCopyN(name, GetRaceName(race), kAbbreviationBytes);
            text = name;
        }
    }
    // Pads a shorter text on both sides: the four bytes of "新馬" leave two to fill, while " 500下"
    // already takes all six.
    FormatString(buffer, "%=*s", kAbbreviationBytes, text);
    return buffer;
}

const char* GetRaceClassLabel(uint32_t race) {
    static char buffer[kClassLabelBuffer];
    // The buffer outlives the call, so the previous label must go first; a grade beyond the table
    // then yields an empty text.
    FillBytes(buffer, sizeof buffer, 0);
    const uint32_t grade = GetRaceGrade(race);
    if (grade < std::size(kClassLabels)) StrCopyN(buffer, kClassLabels[grade], kClassLabelBuffer - 1);
    return buffer;
}

const char* GetOwnerShortName(uint32_t owner) {
    static char buffer[kShortNameBytes + 1];
    FillBytes(buffer, sizeof buffer, 0);
    const bool alias = owner != kOwnerPlayer && HasOwnerAlias(owner);
    // Cut before a lead byte that would lose its trail byte.
    StrCopyN(buffer, alias ? GetOwnerAlias(owner) : GetOwnerFamilyName(owner), kShortNameBytes);
    return buffer;
}

uint32_t GetRatingPlace(uint32_t runner) {
    const uint32_t n = GetFieldRunnerCount();
    // The field count must not exceed kMaxRunners, the size of both arrays.
    uint16_t ratings[kMaxRunners] = {};
    uint8_t numbers[kMaxRunners] = {};
    for (uint32_t i = 0; i < n; ++i) {
        ratings[i] = g_RaceRatings[i];
        numbers[i] = static_cast<uint8_t>(i);
    }
    // Runner numbers travel with their ratings: ratings 50, 70, 60 leave the numbers as 1, 2, 0,
    // so runner 0 has place 2.
    MergeSortArrays<uint16_t, uint8_t, uint8_t>(ratings, numbers, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 1);
    for (uint32_t place = 0; place < n; ++place)
        if (numbers[place] == runner) return place;
    // The top-rated runner also has place 0, so the result alone does not show that a runner is
    // outside the field.
    return 0;
}

const char* GetColumnistName(uint32_t row) { return row < std::size(kColumnists) ? kColumnists[row] : ""; }
