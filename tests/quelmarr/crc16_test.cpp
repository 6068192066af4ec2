// Tests of the two CRC-16 variants.
#include <gtest/gtest.h>

#include <cstdint>

#include "quelmarr/quelmarr.h"

namespace {

// Nine bytes without a closing zero, so the count passed must be 9.
const unsigned char kDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(Crc16, CheckValuesAndEmptyInput) {
    // Func0501 prepares the table for Func0502 and Func0503 the one for Func0504, so both fills
    // come before the first checksum.
    Func0501();
    Func0503();
    EXPECT_EQ(Func0502(kDigits, 9), 0xD64E);
    EXPECT_EQ(Func0504(kDigits, 9), 0x906E);
    for (int32_t n : {0, -1}) {
        EXPECT_EQ(Func0502(kDigits, n), 0);
        EXPECT_EQ(Func0504(kDigits, n), 0);
    }
    EXPECT_EQ(Func0502(nullptr, 9), 0);
    EXPECT_EQ(Func0504(nullptr, 9), 0);
}

TEST(Crc16, TablesAreSeparateAndRefillingChangesNothing) {
    // The fills run in the opposite order here; a shared table would spoil Func0504's result.
    Func0503();
    Func0501();
    Func0501();
    EXPECT_EQ(Func0504(kDigits, 9), 0x906E);
    EXPECT_EQ(Func0502(kDigits, 9), 0xD64E);
}

}  // namespace
