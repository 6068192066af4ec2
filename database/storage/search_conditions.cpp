// The search-condition record: its thirteen switches and its text bytes.
#include "database/storage/search_conditions.h"

#include "database/storage/record_bytes.h"

namespace {

// Conditions 1-11 live in the 32-bit word at 0, 12 and 13 in the 16-bit word at 4.
constexpr Field kConditions[SearchConditions::kConditionCount] = {
    BitsOf32(0, 0, 3, 5),  BitsOf32(0, 3, 3, 5),  BitsOf32(0, 6, 3, 4),  BitsOf32(0, 9, 3, 4),
    BitsOf32(0, 12, 3, 4), BitsOf32(0, 15, 3, 4), BitsOf32(0, 18, 3, 4), BitsOf32(0, 21, 3, 4),
    BitsOf32(0, 24, 3, 4), BitsOf32(0, 27, 3, 4), BitsOf32(0, 30, 2, 3), BitsOf16(4, 0, 3, 4),
    BitsOf16(4, 3, 3, 3),
};

}  // namespace

uint8_t* SearchConditions::Data(uint8_t* record) { return record + kDataOffset; }
const uint8_t* SearchConditions::Data(const uint8_t* record) { return record + kDataOffset; }

void SearchConditions::Clear(uint8_t* record) {
    if (record == nullptr) return;
    // Both condition words whole (bits 6-15 of the second belong to no condition and stay zero),
    // then the text.
    for (uint32_t i = 0; i < kHeadBytes + kDataBytes; ++i) record[i] = 0;
}

uint32_t SearchConditions::GetCondition(const uint8_t* record, uint32_t n) {
    if (record == nullptr || n < 1 || n > kConditionCount) return 0;
    return ReadField(record, kConditions[n - 1]);
}

void SearchConditions::SetCondition(uint8_t* record, uint32_t n, uint32_t value) {
    if (record == nullptr || n < 1 || n > kConditionCount) return;
    StoreField(record, kConditions[n - 1], value);
}

uint32_t SearchConditions::GetConditionMax(uint32_t n) {
    if (n < 1 || n > kConditionCount) return 0;
    return kConditions[n - 1].max;
}
