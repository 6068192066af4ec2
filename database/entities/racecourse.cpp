// Racecourse records from the race master file, their kinds, countries and weather regions, and the
// table of standard race times.
#include "database/entities/racecourse.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"

// Turns packed 36-byte records and a fixed time table into answers about racecourses. Nearly every
// lookup passes through Record, which gives null for an id out of range or a block that is not
// loaded, and each caller then falls back on a neutral value. A record's kind leads two ways: to a
// country, an area and so a standard time, and to a weather region that picks the weather and the
// going. The block is only read here; the one state that changes is the small ring of name copies
// in GetTrackName.
static_assert(sizeof(RacecourseRecord) * kRacecourseCount == kRaceTrackDataBytes);

namespace {

// Marks a distance without a standard time. GetBaseRaceTime hands it on like any other time, so
// callers must compare with 65535 first; SplitRaceTime would make it 109 minutes, 13 seconds and 5
// tenths.
constexpr uint16_t kNoCourseTime = 0xFFFF;
// The name field at the start of a racecourse record, its terminator included.
constexpr uint32_t kTrackNameBytes = 24;

// Areas 0 Japan, 1 North America, 2 every other; each a turf row then a dirt row.
const uint16_t kStandardTimes[3][2][kDistanceCount] = {
    {{535, kNoCourseTime, 648, kNoCourseTime, 763, kNoCourseTime, 824, 884, 939, 999, kNoCourseTime, kNoCourseTime, kNoCourseTime, 1120,
      kNoCourseTime, 1243, 1305, 1368, 1431, 1495, kNoCourseTime, kNoCourseTime, 1755, kNoCourseTime, 1888, kNoCourseTime, 2160, kNoCourseTime},
     {560, kNoCourseTime, 678, kNoCourseTime, 798, kNoCourseTime, 859, 920, 982, 1044, kNoCourseTime, 1107, kNoCourseTime, 1170,
      1234, kNoCourseTime, 1363, 1428, 1514, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime}},
    {{kNoCourseTime, 618, kNoCourseTime, 744, 805, kNoCourseTime, kNoCourseTime, 928, 990, 1053, kNoCourseTime, 1116, kNoCourseTime, 1180,
      kNoCourseTime, 1309, kNoCourseTime, 1440, kNoCourseTime, 1573, kNoCourseTime, 1708, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime},
     {kNoCourseTime, 618, 678, 737, 798, kNoCourseTime, 858, 920, 981, 1044, kNoCourseTime, 1106, kNoCourseTime, 1170,
      kNoCourseTime, 1298, kNoCourseTime, 1428, kNoCourseTime, 1560, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime}},
    {{575, kNoCourseTime, 696, 757, 819, 850, kNoCourseTime, 944, 1007, 1071, 1103, 1135, 1167, 1208,
      1265, 1331, 1397, 1464, 1531, 1599, 1667, 1736, 1875, 1945, 2016, 2087, 2304, 2600},
     {kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, 1170,
      kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime, kNoCourseTime}},
};

// The record of a valid id, or null (the block may not be loaded yet).
const uint8_t* Record(uint32_t id) {
    // The block is fetched anew on each call, so lookups made before loading give null and later
    // ones find the data without any setup here.
    const uint8_t* block = g_RaceTrackDataMem.GetData();
    if (block == nullptr || id >= kRacecourseCount) return nullptr;
    return block + id * kRacecourseRecordBytes;
}

// The last four bytes of a record hold one 16-bit word per surface: turf at offset 32, dirt at 34.
// Bits 0-3 are the course flags and bits 4-9 the straight length. Bad input reads as 0, that is,
// no flags and no length.
uint32_t CourseWord(uint32_t id, uint32_t surface) {
    const uint8_t* r = Record(id);
    if (r == nullptr || surface > 1) return 0;
    return ReadU16(r + 32 + surface * 2);
}

// Settles the region for the kinds that RacecourseToWeatherRegion does not map itself, which are 2
// and anything above 7. An id that is not listed falls into region 2.
uint32_t WeatherRegionById(uint32_t id) {
    switch (id) {
        case 1: case 57: case 58: return 5;
        case 2: case 7: case 51: case 64: return 0;
        case 3: case 54: case 60: return 3;
        case 6: case 9: case 62: case 63: case 66: return 1;
        case 55: case 65: return 4;
        default: return 2;
    }
}

}  // namespace

// Only the low 16 bits of the id count. The "none" id 68 is the first that fails.
int IsRacecourseValid(uint32_t id) { return (id & 0xFFFF) < kRacecourseCount ? 1 : 0; }
int IsRacecourseBelow10(uint32_t id) { return (id & 0xFFFF) < 10 ? 1 : 0; }
// Together with the checks for below 10 and for 51-67 this splits the valid ids 0-67 without gap
// or overlap.
int IsRacecourse10To50(uint32_t id) {
    uint32_t plain = id & 0xFFFF;
    return plain >= 10 && plain <= 50 ? 1 : 0;
}
int IsRacecourse51To67(uint32_t id) {
    uint32_t plain = id & 0xFFFF;
    return plain >= 51 && plain <= 67 ? 1 : 0;
}

const char* GetTrackName(uint32_t id) {
    const uint8_t* r = Record(id);
    if (r == nullptr) return g_EmptyText;
    // The name ends inside its field; a record without the terminator (a block not loaded yet)
    // is read no further than the field's end, through a copy.
    if (std::memchr(r, 0, kTrackNameBytes) != nullptr) return reinterpret_cast<const char*>(r);
    // Four buffers take turns, so a copied name stays intact through the next three copies and is
    // overwritten by the fourth. Names with a terminator point straight into the block instead.
    static char copies[4][kTrackNameBytes + 1];
    static uint32_t next = 0;
    char* copy = copies[next++ % 4];
    std::memcpy(copy, r, kTrackNameBytes);
    copy[kTrackNameBytes] = 0;
    return copy;
}

// The result is still null while the block is not loaded, because record 0 is then missing too.
const uint8_t* GetRacecourseRecord(uint32_t id) {
    const uint8_t* r = Record(id);
    return r != nullptr ? r : Record(0);
}

int HasTrackDistance(uint32_t id, uint32_t surface, uint32_t distanceIndex) {
    const uint8_t* r = Record(id);
    if (r == nullptr || surface > 1 || distanceIndex >= kDistanceCount) return 0;
    // Each surface has a 32-bit word, turf at 24 and dirt at 28. The low four bits serve other
    // purposes (the turf word keeps the kind there), so distance index 0 is bit 4 and index 27 is
    // bit 31.
    return (ReadU32(r + 24 + surface * 4) >> (4 + distanceIndex)) & 1;
}

uint32_t GetRacecourseKind(uint32_t id) {
    const uint8_t* r = Record(id);
    return r != nullptr ? (ReadU32(r + 24) & 0xF) : 0;
}

// Most kinds give the country directly; kind 4 covers several countries and is split by id. For
// example, id 45 of kind 4 gives 7, while id 48 gives 6.
uint32_t GetRacecourseCountry(uint32_t id) {
    if (!IsRacecourseValid(id)) return 0;
    switch (GetRacecourseKind(id)) {
        case 3: return 1;
        case 4:
            if (id >= 30 && id <= 31) return 3;
            if (id >= 32 && id <= 42) return 4;
            if (id >= 43 && id <= 47) return 7;
            if (id == 48) return 6;
            return 0;
        case 5: return id == 49 ? 8 : 0;
        case 6: return 10;
        case 7: return 11;
        default: return 0;
    }
}

// The kind decides first, and only kinds without a region of their own go by id. An invalid id
// reads as kind 0 and so gives region 2.
uint32_t RacecourseToWeatherRegion(uint32_t id) {
    switch (GetRacecourseKind(id)) {
        case 0: return 2;
        case 1: return 4;
        case 3: return 6;
        case 4: case 5: case 6: return 7;
        case 7: return 8;
        default: return WeatherRegionById(id);
    }
}

// The day is passed on unchanged for every racecourse, unlike in GetRacecourseGoing, where it is
// replaced for ids from 10 up.
uint32_t GetRacecourseWeather(uint32_t id, uint32_t day) {
    if (!IsRacecourseValid(id)) return 0;
    return GetRegionWeather(RacecourseToWeatherRegion(id), day);
}

uint32_t GetRacecourseGoing(uint32_t id, uint32_t day, uint32_t surface) {
    if (!IsRacecourseValid(id)) return 0;
    // Only the ten main racecourses keep a going per race day; the others have one for the week.
    return GetRegionGoing(RacecourseToWeatherRegion(id), id >= 10 ? 1 : day, surface);
}

// Bad input is caught here because CourseWord would give 0 for it, and this bit has to read 1 in
// that case. HasTrackSurfaceFlag0 is therefore true for an invalid racecourse, while flags 1-3 are
// false.
uint32_t GetTrackSurfaceBit0(uint32_t id, uint32_t surface) {
    if (Record(id) == nullptr || surface > 1) return 1;
    return CourseWord(id, surface) & 1;
}
uint32_t GetTrackSurfaceBit1(uint32_t id, uint32_t surface) { return (CourseWord(id, surface) >> 1) & 1; }
uint32_t GetTrackSurfaceBit2(uint32_t id, uint32_t surface) { return (CourseWord(id, surface) >> 2) & 1; }
uint32_t GetTrackSurfaceBit3(uint32_t id, uint32_t surface) { return (CourseWord(id, surface) >> 3) & 1; }
int HasTrackSurfaceFlag0(uint32_t id, uint32_t surface) { return GetTrackSurfaceBit0(id, surface) == 1 ? 1 : 0; }
int HasTrackSurfaceFlag1(uint32_t id, uint32_t surface) { return GetTrackSurfaceBit1(id, surface) == 1 ? 1 : 0; }
int HasTrackSurfaceFlag2(uint32_t id, uint32_t surface) { return GetTrackSurfaceBit2(id, surface) == 1 ? 1 : 0; }
int HasTrackSurfaceFlag3(uint32_t id, uint32_t surface) { return GetTrackSurfaceBit3(id, surface) == 1 ? 1 : 0; }

// Bit 0 of the word at offset 28, the same word whose bits from 4 up list the dirt distances.
uint32_t GetTrackLayoutBit(uint32_t id) {
    const uint8_t* r = Record(id);
    return r != nullptr ? (ReadU32(r + 28) & 1) : 0;
}
int HasTrackLayoutFlag(uint32_t id) { return GetTrackLayoutBit(id) == 1 ? 1 : 0; }
// Six bits in steps of ten metres, so 0 to 630. A word of 0x0215 shifted by four gives 0x21, or
// 33, hence 330 metres.
uint32_t GetTrackStraightLength(uint32_t id, uint32_t surface) {
    return ((CourseWord(id, surface) >> 4) & 0x3F) * 10;
}

// 1431 tenths become 2, 23 and 1. A null target is allowed, so callers that want only the number
// can pass none through the functions below.
void SplitRaceTime(uint32_t tenths, uint8_t* out) {
    if (out == nullptr) return;
    out[0] = static_cast<uint8_t>(tenths / 600);
    out[1] = static_cast<uint8_t>((tenths % 600) / 10);
    out[2] = static_cast<uint8_t>(tenths % 10);
}

uint32_t GetBaseRaceTime(uint32_t area, uint32_t surface, uint32_t distanceIndex, uint8_t* out) {
    // Indices outside the table give the first entry, 535, and leave the split time in out
    // untouched, so a caller should not read out after passing unchecked indices.
    if (area > 2 || surface > 1 || distanceIndex >= kDistanceCount) return kStandardTimes[0][0][0];
    uint32_t time = kStandardTimes[area][surface][distanceIndex];
    SplitRaceTime(time, out);
    return time;
}

uint32_t GetStandardTime(uint32_t racecourse, uint32_t surface, uint32_t distanceIndex, uint8_t* out) {
    uint32_t area = CountryToArea(GetRacecourseCountry(racecourse));
    // An area above 2 uses the third group of rows, the one for every other country.
    return GetBaseRaceTime(area > 2 ? 2 : area, surface, distanceIndex, out);
}

int32_t GetRaceCodeStandardTime(uint16_t code, uint8_t* out) {
    if (!IsRaceCodeValid(code)) return -1;
    uint16_t race = GetRaceIndexFromCode(code);
    // A slot without a race has no distance to time.
    if (race >= kRaceCount) return -1;
    // The cast cannot turn a time negative, since table entries have 16 bits. A distance without a
    // standard time therefore comes back as 65535, not as the -1 that marks a bad code.
    return static_cast<int32_t>(GetStandardTime(GetRaceCodeRacecourse(code), GetRaceSurface(race),
                                                GetRaceDistanceIndex(race), out));
}
