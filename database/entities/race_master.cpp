// The race master data: loading and checking RZQDATA5.RZQ into the race blocks, the race record
// accessors, prizes, the international series and the graded race list.
#include "database/entities/race_master.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/fatal.h"
#include "database/entities/race_calendar.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/file.h"
#include "framework/strings.h"

namespace {

constexpr const char* kRaceMasterFile = "RZQDATA5.RZQ";

// The record an index outside the table reads: no name, no fixed slot, zero conditions and the
// racecourse "none".
const RaceMasterRecord kDefaultRecord = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x20, 0x02, 0, 0};

// Filled by InstallRaceMasterImage. FindGradedRaceListIndex expects the races grouped by grade:
// grade one in 0-196, grade two in 197-401 and grade three from 402.
GradedRaceList g_GradedRaceList;

const uint16_t kDistances[kDistanceCount] = {1000, 1100, 1200, 1300, 1400, 1450, 1500, 1600, 1700, 1800,
                                             1850, 1900, 1950, 2000, 2100, 2200, 2300, 2400, 2500, 2600,
                                             2700, 2800, 3000, 3100, 3200, 3300, 3600, 4000};

const uint16_t kPrizes[kPrizeCount] = {
    500,  510,  600,  700,  750,  800,  900,  990,  1000, 1050, 1060, 1400, 1450, 1500, 1600, 1800, 1900,
    2000, 2400, 2450, 2500, 3000, 3200, 3500, 3800, 3900, 4000, 4100, 4200, 4300, 4400, 4500, 4600, 4700,
    5000, 5200, 5300, 5400, 5500, 5800, 6000, 6100, 6200, 6400, 6500, 7000, 7100, 7500, 8000, 8500, 8900,
    9000, 9200, 9400, 9700, 10000, 11200, 13000, 13200, 14000, 15000, 18000, 25000, 30000, 43000, 0};

// Percentages of the first prize for places 0-4.
const uint8_t kPlaceShares[5] = {100, 40, 25, 15, 10};

const uint16_t InternationalSeries[kSeriesRaceCount] = {0x3238, 0x7438, 0x8198, 0x8C38, 0x9138, 0xA5D8,
                                                  0xAC38, 0xB058, 0xB018, 0xBE60, 0xC5B8};
const uint8_t kSeriesPoints[6] = {12, 6, 4, 3, 2, 1};

// Fields of the record words.
constexpr Field kAgeCondition = BitsOf32(4, 0, 2);
// The arguments are byte offset, first bit and width. The ten fields from kAgeCondition to
// kPrizeIndex fill the 32 bits at byte 4 without a gap, so changing one width shifts those above
// it. Bytes 0-1 before them hold the name id and bytes 2-3 the slot code.
constexpr Field kSexCondition = BitsOf32(4, 2, 2);
constexpr Field kOpenness = BitsOf32(4, 4, 3);
constexpr Field kMixed = BitsOf32(4, 7, 1);
constexpr Field kSurface = BitsOf32(4, 8, 1);
constexpr Field kDistanceIndex = BitsOf32(4, 9, 5);
constexpr Field kGrade = BitsOf32(4, 14, 4);
constexpr Field kFieldSizeCode = BitsOf32(4, 18, 2);
constexpr Field kWeightRule = BitsOf32(4, 20, 5);
constexpr Field kPrizeIndex = BitsOf32(4, 25, 7);
// The second word starts at byte 8 and is full as well: 3 + 7 + 4 + 1 + 1 = 16 bits.
constexpr Field kRightKind = BitsOf16(8, 0, 3);
constexpr Field kRacecourse = BitsOf16(8, 3, 7);
constexpr Field kBaseWeight = BitsOf16(8, 10, 4);
constexpr Field kFlag14 = BitsOf16(8, 14, 1);
constexpr Field kHideMark = BitsOf16(8, 15, 1);
constexpr Field kVenueKind = BitsOf16(10, 0, 2);

uint32_t RaceField(uint32_t race, const Field& f) { return ReadField(GetRaceMasterRecord(race), f); }

const uint8_t* NameEntry(uint32_t nameId) {
    const uint8_t* entries = g_RaceNameOffsMem.GetData();
    if (entries == nullptr || nameId >= kRaceNameEntries) return nullptr;
    // An entry is two 16-bit offsets into the text block, the short name's first and the long
    // name's second.
    return entries + nameId * 4;
}

const char* NameText(uint32_t nameId, uint32_t which) {
    const uint8_t* entry = NameEntry(nameId);
    const uint8_t* texts = g_RaceNameMem.GetData();
    if (entry == nullptr || texts == nullptr) return g_EmptyText;
    uint32_t offset = ReadU16(entry + which * 2);
    // A text without its terminator inside the block (a block not loaded yet) is not read.
    if (offset >= kRaceNameBytes || std::memchr(texts + offset, 0, kRaceNameBytes - offset) == nullptr) return g_EmptyText;
    return reinterpret_cast<const char*>(texts + offset);
}

// ---- Image checks ---------------------------------------------------------------------------------

bool AreNamesSound(const uint8_t* offsets, const uint8_t* texts) {
    // Every text must end inside the block: the block's last byte is a terminator and every
    // offset lies inside it.
    if (texts[kRaceNameBytes - 1] != 0) return false;
    // Two offsets for each name. With the final terminator in place, a text starting at any offset
    // inside the block is sure to end there.
    for (uint32_t i = 0; i < kRaceNameEntries * 2; ++i) {
        if (ReadU16(offsets + i * 2) >= kRaceNameBytes) return false;
    }
    return true;
}

bool AreRecordsSound(const uint8_t* records) {
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        const uint8_t* r = records + race * kRaceRecordBytes;
        // Many fields are wider than the tables they index: five bits reach 31, while there are 28
        // distances, and four bits reach 15, while the grade tables stop at 10. The age condition
        // is not tested, because its two bits hold four values and IsAgeAllowedByCondition handles
        // them all.
        if (ReadU16(r) >= kRaceNameEntries) return false;
        if (ReadField(r, kSexCondition) > 2 || ReadField(r, kOpenness) > 4) return false;
        if (ReadField(r, kDistanceIndex) >= kDistanceCount || ReadField(r, kGrade) > 10) return false;
        if (ReadField(r, kWeightRule) > 19 || ReadField(r, kPrizeIndex) >= kPrizeCount) return false;
        if (ReadField(r, kRacecourse) >= kRacecourseCount || ReadField(r, kVenueKind) > 2) return false;
    }
    return true;
}

// Only the racecourse bytes are checked. The race indexes in the week records are tested on each
// read by GetScheduledRace, which turns bad ones into kRaceNone.
bool IsCalendarSound(const uint8_t* calendar) {
    for (uint32_t i = 0; i < kWeekCourseBytes; ++i) {
        if (calendar[kWeekCourseOffset + i] >= kRacecourseCount) return false;
    }
    return true;
}

bool AreRacecoursesSound(const uint8_t* courses) {
    for (uint32_t id = 0; id < kRacecourseCount; ++id) {
        const uint8_t* name = courses + id * kRacecourseRecordBytes;
        bool terminated = false;
        // A name opens each racecourse record and must end within its first 24 bytes.
        for (uint32_t i = 0; i < 24 && !terminated; ++i) terminated = name[i] == 0;
        if (!terminated) return false;
    }
    return true;
}

bool IsGradedListSound(const uint8_t* list) {
    for (uint32_t i = 0; i < kGradedRaceCount; ++i) {
        if (ReadU16(list + i * 2) >= kRaceCount) return false;
    }
    return true;
}

// Does not allocate: the target block must already exist and be large enough.
bool CopyPart(HeapBlock& block, const uint8_t* source, uint32_t bytes) {
    if (block.GetData() == nullptr || block.GetSize() < bytes) return false;
    CopyBytes(source, block.GetData(), bytes);
    return true;
}

}  // namespace

// ---- Blocks and file -----------------------------------------------------------------------------

bool IsRaceMasterImageSound(const uint8_t* image, uint32_t bytes) {
    if (image == nullptr || bytes != kRaceMasterFileBytes) return false;
    return AreNamesSound(image, image + kRaceNamesOffset) && AreRecordsSound(image + kRaceRecordsOffset) &&
           IsCalendarSound(image + kRaceCalendarOffset) && AreRacecoursesSound(image + kRacecoursesOffset) &&
           IsGradedListSound(image + kGradedListOffset);
}

bool InstallRaceMasterImage(const uint8_t* image, uint32_t bytes) {
    if (!IsRaceMasterImageSound(image, bytes)) return false;
    // The chain stops at the first block that cannot take its part; earlier parts are then already
    // copied, while the graded list is still the old one.
    bool ok = CopyPart(g_RaceNameOffsMem, image, kRaceNameOffsBytes) &&
              CopyPart(g_RaceNameMem, image + kRaceNamesOffset, kRaceNameBytes) &&
              CopyPart(g_RaceDataMem, image + kRaceRecordsOffset, kRaceDataBytes) &&
              CopyPart(g_RaceOpenMem, image + kRaceCalendarOffset, kRaceOpenBytes) &&
              CopyPart(g_RaceTrackDataMem, image + kRacecoursesOffset, kRaceTrackDataBytes);
    if (!ok) return false;
    for (uint32_t i = 0; i < kGradedRaceCount; ++i) {
        g_GradedRaceList[i] = ReadU16(image + kGradedListOffset + i * 2);
    }
    return true;
}

void LoadRaceMaster() {
    // The file is read whole and checked before anything is installed: a missing, short or
    // damaged race master would leave the game reading garbage, so it ends the program instead.
    File file;
    if (!file.Open(kRaceMasterFile, File::kReadOnly)) FatalFileOpen(kRaceMasterFile);
    uint32_t size = file.GetSize();
    // Tested before the allocation, so the image buffer can have a fixed size and a longer file is
    // refused as well as a shorter one.
    if (size != kRaceMasterFileBytes) {
        file.Close();
        FatalFileDamaged(kRaceMasterFile);
    }
    HeapBlock image;
    if (!image.bAlloc(kRaceMasterFileBytes)) {
        file.Close();
        FatalOutOfMemory();
    }
    uint32_t read = file.Read(image.GetData(), kRaceMasterFileBytes);
    file.Close();
    if (read != kRaceMasterFileBytes || !InstallRaceMasterImage(image.GetData(), kRaceMasterFileBytes)) {
        image.Free();
        FatalFileDamaged(kRaceMasterFile);
    }
    // The parts were copied out, so nothing points into the image any more.
    image.Free();
}

// ---- Race records ----------------------------------------------------------------------------------

const uint8_t* GetRaceMasterRecord(uint32_t race) {
    const uint8_t* records = g_RaceDataMem.GetData();
    // Falls back to the default record and so never returns null, neither before loading nor for
    // kRaceNone. Callers that must tell a real race from the default check the index with
    // IsRaceIndexValid.
    if (records == nullptr || race >= kRaceCount) return kDefaultRecord;
    return records + race * kRaceRecordBytes;
}

int IsRaceIndexValid(uint32_t race) { return race < kRaceCount ? 1 : 0; }
int IsRaceNameIdValid(uint32_t nameId) { return nameId < kRaceNameEntries ? 1 : 0; }
const char* GetRaceNameTextShort(uint32_t nameId) { return NameText(nameId, 0); }
const char* GetRaceNameTextLong(uint32_t nameId) { return NameText(nameId, 1); }
uint32_t GetRaceNameId(uint32_t race) { return ReadU16(GetRaceMasterRecord(race)); }
const char* GetRaceShortName(uint32_t race) { return GetRaceNameTextShort(GetRaceNameId(race)); }
const char* GetRaceName(uint32_t race) { return GetRaceNameTextLong(GetRaceNameId(race)); }
uint16_t GetRaceSlotCodeOf(uint32_t race) { return ReadU16(GetRaceMasterRecord(race) + 2); }
int HasRaceFixedSlot(uint32_t race) { return GetRaceSlotCodeOf(race) != kRaceNone ? 1 : 0; }

// Compares whole codes and returns the lowest matching index. Searching for 0xFFFF would find the
// first race without a fixed slot, so callers pass real codes.
uint16_t FindRaceBySlotCode(uint16_t code) {
    if (g_RaceDataMem.GetData() == nullptr) return kRaceNone;
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        if (GetRaceSlotCodeOf(race) == code) return static_cast<uint16_t>(race);
    }
    return kRaceNone;
}

uint32_t GetRaceAgeCondition(uint32_t race) { return RaceField(race, kAgeCondition); }
uint32_t GetRaceSexCondition(uint32_t race) { return RaceField(race, kSexCondition); }
uint32_t GetRaceOpenness(uint32_t race) { return RaceField(race, kOpenness); }
uint32_t GetRaceMixedBit(uint32_t race) { return RaceField(race, kMixed); }
int IsRaceMixed(uint32_t race) { return GetRaceMixedBit(race) != 0 ? 1 : 0; }
uint32_t GetRaceSurface(uint32_t race) { return RaceField(race, kSurface); }
int IsTurfRace(uint32_t race) { return GetRaceSurface(race) == 0 ? 1 : 0; }
int IsDirtRace(uint32_t race) { return GetRaceSurface(race) == 1 ? 1 : 0; }
uint32_t GetRaceDistanceIndex(uint32_t race) { return RaceField(race, kDistanceIndex); }
uint32_t GetDistanceOfIndex(uint32_t index) { return index < kDistanceCount ? kDistances[index] : 0; }
uint32_t GetRaceDistance(uint32_t race) { return GetDistanceOfIndex(GetRaceDistanceIndex(race)); }
uint32_t GetRaceGrade(uint32_t race) { return RaceField(race, kGrade); }
uint32_t GetRaceFieldSizeCode(uint32_t race) { return RaceField(race, kFieldSizeCode); }
// Codes 0-3 stand for 12, 14, 16 and 18 runners.
uint32_t GetRaceFieldSize(uint32_t race) { return GetRaceFieldSizeCode(race) * 2 + 12; }
uint32_t GetRaceWeightRule(uint32_t race) { return RaceField(race, kWeightRule); }
// Rules 3-19 all count as kind 3.
uint32_t GetRaceWeightKind(uint32_t race) { return MinUint(GetRaceWeightRule(race), 3); }
uint32_t GetRacePrizeIndex(uint32_t race) { return RaceField(race, kPrizeIndex); }

uint32_t GetRaceRightKind(uint32_t race) { return RaceField(race, kRightKind); }
uint32_t GetRaceRacecourse(uint32_t race) { return RaceField(race, kRacecourse); }
// The four stored bits cover 48 to 63.
uint32_t GetRaceBaseWeight(uint32_t race) { return RaceField(race, kBaseWeight) + 48; }
uint32_t GetRaceFlag14(uint32_t race) { return RaceField(race, kFlag14); }
int HidesRaceClassMark(uint32_t race) { return RaceField(race, kHideMark) != 0 ? 1 : 0; }
uint32_t GetRaceVenueKind(uint32_t race) { return RaceField(race, kVenueKind); }
int IsDomesticRace(uint32_t race) { return GetRaceVenueKind(race) == 0 ? 1 : 0; }
int IsAwayRace(uint32_t race) { return GetRaceVenueKind(race) == 1 ? 1 : 0; }
int IsSeriesRace(uint32_t race) { return GetRaceVenueKind(race) == 2 ? 1 : 0; }

// Eleven grades fold into nine classes: 2 and 3 share class 2, 4 and 5 share class 3. Grades 8, 9
// and 10 become 6, 7 and 8, which BuildRacePlanTable turns into its groups 2, 1 and 0.
uint32_t GetRaceClass(uint32_t race) {
    static const uint8_t kClassOfGrade[11] = {0, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8};
    uint32_t grade = GetRaceGrade(race);
    return grade <= 10 ? kClassOfGrade[grade] : 0;
}

// A coarser scale than GetRaceClass: grades 7-10 all become 6, and 1 is never returned.
uint32_t GradeToEntryClass(uint32_t grade) {
    static const uint8_t kEntryClassOfGrade[11] = {0, 2, 3, 3, 4, 4, 5, 6, 6, 6, 6};
    return grade <= 10 ? kEntryClassOfGrade[grade] : 0;
}

uint32_t GetRaceEntryClass(uint32_t race) { return race < kRaceCount ? GradeToEntryClass(GetRaceGrade(race)) : 0; }
int IsGradeOneRace(uint32_t race) { return GetRaceGrade(race) == 10 ? 1 : 0; }
int IsGradeTwoRace(uint32_t race) { return GetRaceGrade(race) == 9 ? 1 : 0; }
int IsGradeThreeRace(uint32_t race) { return GetRaceGrade(race) == 8 ? 1 : 0; }
int IsOpenGradeRace(uint32_t race) { return GetRaceGrade(race) == 7 ? 1 : 0; }
int IsGradedRace(uint32_t race) { return GetRaceGrade(race) > 7 ? 1 : 0; }
int IsOpenClassRace(uint32_t race) { return GetRaceGrade(race) > 6 ? 1 : 0; }
int IsRaceGradeAtLeast(uint32_t race, uint32_t grade) { return GetRaceGrade(race) >= grade ? 1 : 0; }
// Grade 4 is left out although 3 and everything from 5 up count.
int IsFeatureRace(uint32_t race) {
    uint32_t grade = GetRaceGrade(race);
    return grade == 3 || grade >= 5 ? 1 : 0;
}

int IsRaceAgeAllowed(uint32_t race, uint32_t age) { return IsAgeAllowedByCondition(GetRaceAgeCondition(race), age); }

int IsAgeAllowedByCondition(uint32_t condition, uint32_t age) {
    // Ages outside 2-7 fail whatever the condition, so even the open-ended conditions 2 (three and
    // up) and 3 (four and up) stop at 7.
    if (age < 2 || age > 7) return 0;
    switch (condition) {
        case 0: return age == 2 ? 1 : 0;
        case 1: return age == 3 ? 1 : 0;
        case 2: return age >= 3 ? 1 : 0;
        default: return age >= 4 ? 1 : 0;
    }
}

int IsRaceSexAllowed(uint32_t race, uint32_t sex) { return IsSexAllowedByCondition(GetRaceSexCondition(race), sex); }

// Condition 0 accepts any sex value, 1 only sex 0 and 2 only sex 1.
int IsSexAllowedByCondition(uint32_t condition, uint32_t sex) {
    switch (condition) {
        case 0: return 1;
        case 1: return sex == 0 ? 1 : 0;
        case 2: return sex == 1 ? 1 : 0;
        default: return 0;
    }
}

int IsOverseasAwayRace(uint32_t race) {
    uint32_t course = GetRaceRacecourse(race);
    // Racecourses 29-50 count here and 10-28 in IsRegionalAwayRace, so an away race is never both.
    return IsAwayRace(race) && course >= 29 && course <= 50 ? 1 : 0;
}

int IsRegionalAwayRace(uint32_t race) {
    uint32_t course = GetRaceRacecourse(race);
    return IsAwayRace(race) && course >= 10 && course <= 28 ? 1 : 0;
}

// Groups 0, 1 and 2 hold the same races as the rows of kRightTargets with those numbers. Group 4
// is not used, and 5 stands for any other race. The cases are race indexes, so they depend on the
// order of the records in the file.
uint32_t GetSpecialRaceGroup(uint32_t race) {
    switch (race) {
        case 654: case 751: case 1009: return 0;
        case 643: case 742: case 975: return 1;
        case 725: return 2;
        case 828: case 1123: return 3;
        default: return 5;
    }
}

int IsCrownSeriesRace(uint32_t race) { return GetSpecialRaceGroup(race) <= 1 ? 1 : 0; }
int AwardsSeriesRight(uint32_t race) {
    uint32_t kind = GetRaceRightKind(race);
    // The field has three bits, so this leaves out kinds 0 and 7.
    return kind >= 1 && kind <= 6 ? 1 : 0;
}

int IsSpecialPictureRace(uint32_t race) {
    static const uint16_t kRaces[] = {153, 1224, 1228, 1229, 1231, 1233, 1281, 1493, 2203, 2251, 2252};
    for (uint16_t r : kRaces) {
        if (r == race) return 1;
    }
    return 0;
}

int IsRaceIdGroupA(uint32_t race) { return race == 1379 || (race >= 1489 && race <= 1491) ? 1 : 0; }
int IsRaceId1380(uint32_t race) { return race == 1380 ? 1 : 0; }

uint32_t GetForeignBredQuota(uint32_t race) {
    switch (race) {
        case 654: case 690: case 742: case 751: case 990: return 2;
        // The one quota that depends on the date: it opens once GetYear reaches 1.
        case 643: return GetYear() >= 1 ? 2 : 0;
        case 1009: return 3;
        default: return 0;
    }
}

const char* GetRaceAgeConditionName(uint32_t race) {
    return GetAgeConditionName(static_cast<int32_t>(GetRaceAgeCondition(race)));
}
const char* GetRaceAgeConditionShortName(uint32_t race) {
    return GetAgeConditionShortName(static_cast<int32_t>(GetRaceAgeCondition(race)));
}
const char* GetRaceSurfaceName(uint32_t race) { return GetSurfaceName(static_cast<int32_t>(GetRaceSurface(race))); }
const char* GetRaceClassFullName(uint32_t race) { return GetRaceGradeName(static_cast<int32_t>(GetRaceClass(race))); }
const char* GetRaceClassShortName(uint32_t race) {
    return GetRaceGradeShortName(static_cast<int32_t>(GetRaceClass(race)));
}
const char* GetRaceWeightKindName(uint32_t race) {
    return GetWeightRuleName(static_cast<int32_t>(GetRaceWeightKind(race)));
}

uint16_t GetKindColour(uint32_t kind) {
    static const uint16_t kColours[3] = {0x4843, 0x0CF1, 0x1961};
    // Kind 3 and above share this fallback, which GetRaceClassColour uses for bad and ungraded
    // races.
    return kind < 3 ? kColours[kind] : 0x0421;
}

uint16_t GetRaceClassColour(uint32_t race) {
    if (race >= kRaceCount) return GetKindColour(3);
    // Grades 10, 9 and 8 are kinds 0, 1 and 2.
    const uint32_t grade = GetRaceGrade(race);
    return GetKindColour(grade >= 8 && grade <= 10 ? 10 - grade : 3);
}

// ---- Prize money ------------------------------------------------------------------------------------

uint32_t GetPrizeOfIndex(uint32_t prizeIndex) { return prizeIndex < kPrizeCount ? kPrizes[prizeIndex] : 0; }

uint32_t ComputePrize(uint32_t prizeIndex, uint32_t place) {
    if (place > 4) return 0;
    // Adding 50 before dividing rounds to the nearest whole number: prize index 7 is 990, and
    // place 3 gets (990 * 15 + 50) / 100 = 149, where 148.5 is exact. Places count from 0.
    return (GetPrizeOfIndex(prizeIndex) * kPlaceShares[place] + 50) / 100;
}

uint32_t GetRacePrize(uint32_t race, uint32_t place) { return ComputePrize(GetRacePrizeIndex(race), place); }

uint32_t GetClassEarningsGain(uint32_t race, uint32_t place) {
    uint32_t p = GetRacePrize(race, place);
    // Comes before the fixed sums, so a win in a race without prize money does not earn 400.
    if (p == 0) return 0;
    uint32_t grade = GetRaceGrade(race);
    if (place == 0) {
        if (IsDomesticRace(race)) {
            // In the lower domestic grades the gain is a fixed sum and does not follow the prize.
            if (grade <= 3) return 400;
            if (grade <= 5) return 600;
            if (grade == 6) return 900;
            // Half the prize, rounded down to a multiple of 10: 1450 / 20 = 72, so the gain is 720
            // and not 725.
            if (grade <= 10) return p / 20 * 10;
            return p * 10;
        }
        // A win outside the domestic races goes by the prize alone: below 1200 it earns 400, and
        // from there half the prize, starting at 600.
        return p < 1200 ? 400 : p / 20 * 10;
    }
    if (place == 1) {
        if (!IsGradedRace(race)) return 0;
        // Second place earns half its prize from 480 up, its whole prize rounded down to tens up
        // to 160, and a flat 160 in between. So 1640 gives 820, 300 gives 160 and 150 gives 150.
        if (p >= 480) return p / 20 * 10;
        if (p <= 160) return p / 10 * 10;
        return 160;
    }
    return 0;
}

// ---- International series ---------------------------------------------------------------------------

uint16_t GetSeriesRaceCode(uint32_t i) { return i < kSeriesRaceCount ? InternationalSeries[i] : kRaceNone; }

// Matches with IsSameRaceSlot and not by plain equality as FindRaceBySlotCode does.
// kSeriesRaceCount means the code is not in the series.
uint32_t FindSeriesSlot(uint16_t code) {
    for (uint32_t i = 0; i < kSeriesRaceCount; ++i) {
        if (IsSameRaceSlot(InternationalSeries[i], code)) return i;
    }
    return kSeriesRaceCount;
}

// Points reach one place further than prize money: place 5 gets 1 point, while ComputePrize gives
// it nothing.
uint32_t GetSeriesPoints(uint32_t place) { return place < 6 ? kSeriesPoints[place] : 0; }

// ---- Graded race list ---------------------------------------------------------------------------------

uint16_t GetGradedListRace(uint32_t i) { return i < kGradedRaceCount ? g_GradedRaceList[i] : kRaceNone; }

uint32_t FindGradedRaceListIndex(uint32_t race) {
    if (race >= kRaceCount || !IsGradedRace(race)) return kGradedRaceCount;
    // The bounds 0, 197 and 402 are where the grades start in the list and also in kPlanRanges, so
    // a change to one has to be made in both. Searching only the race's own grade keeps the loop
    // short.
    uint32_t first = 0;
    uint32_t end = 197;
    if (IsGradeTwoRace(race)) {
        first = 197;
        end = 402;
    } else if (IsGradeThreeRace(race)) {
        first = 402;
        end = kGradedRaceCount;
    }
    for (uint32_t i = first; i < end; ++i) {
        if (g_GradedRaceList[i] == race) return i;
    }
    // Also returned for bad or ungraded races; it is one past the last entry, and
    // GetGradedListRace answers it with kRaceNone.
    return kGradedRaceCount;
}
