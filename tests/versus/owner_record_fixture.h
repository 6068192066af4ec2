// Filling owner records by field in the fixtures of the versus, lobby and game tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "versus/owner_record_layout.h"

namespace owner_rec_test {

// A text into a record's field as it comes: no terminator when it fills the field, cut at its end.
inline void PutFieldText(uint8_t* record, const OwnerField& field, const char* text) {
    std::memcpy(OwnerFieldBytes(record, field), text, std::min<size_t>(std::strlen(text), field.size));
}
inline void PutNames(uint8_t* record, const char* family, const char* given) {
    PutFieldText(record, owner_rec::kFamilyName, family);
    PutFieldText(record, owner_rec::kGivenName, given);
}
inline const char* FieldString(const uint8_t* record, const OwnerField& field) {
    return reinterpret_cast<const char*>(OwnerFieldBytes(record, field));
}

}  // namespace owner_rec_test
