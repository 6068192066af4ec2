// The search-condition record the player keeps for each of his horses: thirteen graded switches in
// a six-byte head and two lines of free text, stored inside the extra slots and young-horse notes.
#pragma once

#include <cstdint>

// The record is plain bytes inside its owner's slot; these operations take its address.
//   0  u32  conditions 1-11     4  u16  conditions 12-13 (bits 0-5)     6  81 bytes of text
//   87 one byte nobody uses
struct SearchConditions {
    static constexpr uint32_t kBytes = 88;
    static constexpr uint32_t kHeadBytes = 6;
    static constexpr uint32_t kDataOffset = 6;
    static constexpr uint32_t kDataBytes = 81;
    static constexpr uint32_t kConditionCount = 13;

    // The address of the 81 text bytes (the record's address + 6).
    static uint8_t* Data(uint8_t* record);
    static const uint8_t* Data(const uint8_t* record);
    // Every condition off and the text bytes zero-filled.
    static void Clear(uint8_t* record);
    // Condition n (1-13); 0 for another n.
    static uint32_t GetCondition(const uint8_t* record, uint32_t n);
    // Ignores another n and a value above the condition's range.
    static void SetCondition(uint8_t* record, uint32_t n, uint32_t value);
    // The largest value of condition n; 0 for another n.
    static uint32_t GetConditionMax(uint32_t n);
};
