/*
 * Copies the three byte vectors of the tools namespace into one HorseCodeTables and hands it to
 * the installer, so that tests can encode and decode horse codes.
 */
#include "tests/customrace/code_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/horse_code_tables.h"

HorseCodeTables BuiltTables() {
    HorseCodeTables t;
    const std::vector<uint8_t> names = tools::HorseCodeNameAlphabet();
    const std::vector<uint8_t> codes = tools::HorseCodeAlphabet();
    const std::vector<uint8_t> perms = tools::HorseCodePermutations();
    EXPECT_EQ(names.size(), sizeof t.nameAlphabet);
    EXPECT_EQ(codes.size(), sizeof t.codeAlphabet);
    EXPECT_EQ(perms.size(), sizeof t.permutations);
    std::memcpy(t.nameAlphabet, names.data(), sizeof t.nameAlphabet);
    std::memcpy(t.codeAlphabet, codes.data(), sizeof t.codeAlphabet);
    std::memcpy(t.permutations, perms.data(), sizeof t.permutations);
    return t;
}

// ASSERT_TRUE returns from the function without a value, so this one must be void.
void InstallBuiltTables() { ASSERT_TRUE(InstallHorseCodeTables(BuiltTables())); }
