// The writer of the horse-name dictionary RZQDATA3.RZQ from the word list in data/names/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One word: its two forms as Shift-JIS text and its attribute word.
struct NameWord {
    std::string form0;
    std::string form1;
    uint16_t attributes = 0;
};

struct NameDictionarySource {
    std::vector<NameWord> words;
    // 300 pairs of word ids (0xFFFF for no word): 75 domestic males, 75 domestic females,
    // 75 foreign males, 75 foreign females.
    std::vector<uint16_t> presets;
};

// Attribute bits of a word (the generator's meaning of each).
inline constexpr uint16_t kAttrNotMale = 1u << 2;
inline constexpr uint16_t kAttrNotFemale = 1u << 3;
inline constexpr uint16_t kAttrNotBayCoats = 1u << 4;    // coats 0, 2, 3
inline constexpr uint16_t kAttrNotGreyCoats = 1u << 5;   // coats 6-9
inline constexpr uint16_t kAttrNotDarkCoats = 1u << 6;   // coats 1, 4, 5
inline constexpr uint16_t kAttrStrongOnly = 1u << 7;
inline constexpr uint16_t kAttrNever = 1u << 8;
inline constexpr uint16_t kAttrNotFirst = 1u << 9;
inline constexpr uint16_t kAttrNotSecond = 1u << 10;

// The Latin form of a word from its katakana (Shift-JIS), read sound by sound so that the katakana reads
// it: カ ka, シ shi, フ fu, ティ ti, ファ fa, ヴェ ve, ン n, a long mark adds nothing, and a last ト ド
// ス ル ク フ ブ グ ム of a longer word is its consonant alone (ラパド Rapad, ガノル Ganol), the first
// letter a capital. Empty when a character has no reading here.
std::string LatinFormOf(const std::string& katakana);

// Reads words.txt and presets.txt of a folder (UTF-8, the notation their headers describe); each
// word's Latin form is LatinFormOf its katakana.
bool ReadNameSources(const std::string& folder, NameDictionarySource& out, std::string& error);
// Lays out the dictionary file. Refuses a word without a character of the kana code, a form of
// more than 18 code bytes, two words of one Latin form, more than 14,999 words and a preset count
// other than 300.
bool BuildNameDictionary(const NameDictionarySource& source, std::vector<uint8_t>& file, std::string& error);
// The checks the game's name generator relies on: for both sexes, the three coat groups and
// owners of Japan, France and elsewhere there are words that may stand first and second.
bool CheckNameCoverage(const NameDictionarySource& source, std::string& error);
// Reads the sources of `sourceFolder`, checks them and writes the dictionary to `outFile`.
bool WriteNameDictionary(const std::string& sourceFolder, const std::string& outFile, std::string& error);

}  // namespace tools
