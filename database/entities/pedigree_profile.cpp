// Pedigree profiles: the looks and career summary of registry horses.
#include "database/entities/pedigree_profile.h"

#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"

namespace {

// Keeps small packed records, one per profile id, and reads or writes each value through the table
// module with a Field that describes its place. A free bit in the record itself tells whether the
// id is in use: FindFreePedigreeProfile searches for a set bit, and ClearPedigreeProfile resets
// the values and sets it again. Taking an id therefore means finding it, clearing its free bit and
// filling in the values.
TableModule& ProfileTable = g_PedigreeProfileTable;

// The last two numbers are the highest value and the value ClearPedigreeProfile writes back; keep
// the two places in step.
constexpr Field kCoatColour = BitsOf32(0, 0, 4, 9, 0);
constexpr Field kFaceMark = BitsOf32(0, 4, 5, 20, 0);
constexpr Field kCountry = BitsOf32(0, 10, 4, 8, 0);
constexpr Field kFree = BitsOf32(0, 14, 1, 1, 0);
constexpr Field kLegMark = BitsOf32(0, 15, 1, 1, 0);   // leg n is bit 15 + n
constexpr Field kPictureVariant1 = BitsOf32(0, 19, 2, 2, 1);
constexpr Field kPictureVariant2 = BitsOf32(0, 21, 2, 2, 1);
constexpr Field kMainWin = PlainU16(4, 0xFFFF, 0xFFFF);
constexpr Field kStarts = PlainU8(12, 255, 0);
constexpr Field kWins = PlainU8(13, 255, 0);
constexpr Field kMajorWins = PlainU8(14, 255, 0);

// Works on a copy of kLegMark and moves its bit. Callers check leg < 4 first, because leg 4 would
// land on bit 19, where picture variant 1 begins.
Field LegField(uint32_t leg) {
    Field f = kLegMark;
    f.firstBit = static_cast<uint8_t>(15 + leg);
    return f;
}

}  // namespace

int IsPedigreeProfileFree(uint32_t id) { return ProfileTable.Get(id, kFree) != 0 ? 1 : 0; }
void SetPedigreeProfileFree(uint32_t id, uint32_t flag) { ProfileTable.Set(id, kFree, flag != 0 ? 1 : 0); }

uint32_t FindFreePedigreeProfile() {
    // Searches ids 0-999 and gives 1000 when none is free. The test only reads the bit, so the
    // same id can be found again until SetPedigreeProfileFree stores 0.
    return ProfileTable.FindFree(0, kPedigreeProfileNone - 1, kPedigreeProfileNone,
                      [](uint32_t id) { return IsPedigreeProfileFree(id) != 0; });
}

uint32_t GetProfileCoatColour(uint32_t id) { return ProfileTable.Get(id, kCoatColour); }
void SetProfileCoatColour(uint32_t id, uint32_t value) { ProfileTable.Set(id, kCoatColour, value); }
uint32_t GetProfileFaceMark(uint32_t id) { return ProfileTable.Get(id, kFaceMark); }
void SetProfileFaceMark(uint32_t id, uint32_t value) { ProfileTable.Set(id, kFaceMark, value); }
uint32_t GetProfileCountry(uint32_t id) { return ProfileTable.Get(id, kCountry); }
void SetProfileCountry(uint32_t id, uint32_t value) { ProfileTable.Set(id, kCountry, value); }

uint32_t GetProfileLegMark(uint32_t id, uint32_t leg) { return leg < 4 ? ProfileTable.Get(id, LegField(leg)) : 0; }
void SetProfileLegMark(uint32_t id, uint32_t leg, uint32_t on) {
    if (leg < 4) ProfileTable.Set(id, LegField(leg), on != 0 ? 1 : 0);
}

uint32_t GetProfilePictureVariant1(uint32_t id) { return ProfileTable.Get(id, kPictureVariant1); }
void SetProfilePictureVariant1(uint32_t id, uint32_t value) { ProfileTable.Set(id, kPictureVariant1, value); }
uint32_t GetProfilePictureVariant2(uint32_t id) { return ProfileTable.Get(id, kPictureVariant2); }
void SetProfilePictureVariant2(uint32_t id, uint32_t value) { ProfileTable.Set(id, kPictureVariant2, value); }
// The four wins are 2 bytes apart from byte 4, so index 3 lies at byte 10, just before the starts
// at byte 12.
uint32_t GetProfileMainWin(uint32_t id, uint32_t index) { return ProfileTable.GetAt(id, kMainWin, index, 4, 2); }
void SetProfileMainWin(uint32_t id, uint32_t index, uint32_t race) { ProfileTable.SetAt(id, kMainWin, index, 4, 2, race & 0xFFFF); }
uint32_t GetProfileStarts(uint32_t id) { return ProfileTable.Get(id, kStarts); }
void SetProfileStarts(uint32_t id, uint32_t value) { ProfileTable.Set(id, kStarts, value); }
uint32_t GetProfileWins(uint32_t id) { return ProfileTable.Get(id, kWins); }
void SetProfileWins(uint32_t id, uint32_t value) { ProfileTable.Set(id, kWins, value); }
uint32_t GetProfileMajorWins(uint32_t id) { return ProfileTable.Get(id, kMajorWins); }
void SetProfileMajorWins(uint32_t id, uint32_t value) { ProfileTable.Set(id, kMajorWins, value); }

// An id outside the table is ignored. The picture variants go back to 1, not 0, and 0xFFFF marks
// an empty win place.
void ClearPedigreeProfile(uint32_t id) {
    if (!ProfileTable.IsValidId(id)) return;
    SetProfileCoatColour(id, 0);
    SetProfileFaceMark(id, 0);
    SetProfileCountry(id, 0);
    for (uint32_t leg = 0; leg < 4; ++leg) SetProfileLegMark(id, leg, 0);
    SetProfilePictureVariant1(id, 1);
    SetProfilePictureVariant2(id, 1);
    for (uint32_t i = 0; i < 4; ++i) SetProfileMainWin(id, i, 0xFFFF);
    SetProfileStarts(id, 0);
    SetProfileWins(id, 0);
    SetProfileMajorWins(id, 0);
    // The free bit comes last, once the old horse's values are gone.
    SetPedigreeProfileFree(id, 1);
}
