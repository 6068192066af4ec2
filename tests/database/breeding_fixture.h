// A small world for the name, pedigree and breeding-table tests: the tables they touch, taken and
// cleared, a work sub-heap for the name list, and a name dictionary written by the tools' writer.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/name_dictionary_writer.h"

namespace breeding_test {

// Takes and clears the tables and the work sub-heap; installs a fresh headless platform.
class BreedingWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the dictionary of `source` as RZQDATA3.RZQ into the platform's folder and loads it.
    void LoadDictionary(const tools::NameDictionarySource& source);
    // Writes raw bytes as RZQDATA3.RZQ.
    void WriteDictionaryFile(const std::vector<uint8_t>& bytes);

    std::string root_;
};

// A dictionary of `count` plain words (every sex, coat and owner may use them) named from a
// syllable table, with 300 presets of pairs of them.
tools::NameDictionarySource MakePlainDictionary(uint32_t count);

// Pair of word ids as the tables store them.
inline std::vector<uint16_t> Pair(uint32_t a, uint32_t b) {
    return {static_cast<uint16_t>(a), static_cast<uint16_t>(b)};
}

}  // namespace breeding_test
