// Stored results of six seasons in their ring, and the record times with their loader.
#include "database/entities/race_result.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/fatal.h"
#include "database/storage/kana_code.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/racehorse_ids.h"
#include "database/entities/racecourse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "framework/file.h"
#include "framework/strings.h"


// Keeps race results and record times in two shared heap blocks, g_ResultMem and
// g_JapanRecordDataMem, and packs and unpacks their fields. A race code and a number of years back
// select one 200-byte result, from which a field is read by place or from the header word. Place
// setters that take a code pass through WritableResult, which refuses an invalid code, and then
// share the setters ending in In, which take the record itself. Both blocks must be allocated and
// then loaded or cleared before their values mean anything. Times are one-byte offsets in tenths
// of a second above a table time, with 255 for no time.
static_assert(sizeof(StoredResult) * kResultSlots * kResultSeasons == kResultBytes &&
              sizeof(RecordTimeEntry) * kRecordTimeEntries == kJapanRecordDataBytes);

namespace {

// Standard times in tenths: country 0 turf, country 0 dirt, other countries turf, dirt; by
// distance index.
constexpr uint16_t kResultStandardTimes[28][4] = {
    {590, 605, 610, 600},     {620, 645, 650, 640},     {670, 695, 700, 680},     {740, 770, 765, 750},
    {800, 835, 820, 820},     {830, 855, 855, 855},     {880, 880, 885, 885},     {930, 955, 960, 960},
    {1010, 1055, 1050, 1050}, {1060, 1115, 1100, 1100}, {1090, 1145, 1130, 1130}, {1125, 1175, 1160, 1160},
    {1155, 1210, 1185, 1185}, {1185, 1240, 1215, 1215}, {1260, 1315, 1280, 1280}, {1310, 1375, 1350, 1350},
    {1385, 1435, 1420, 1420}, {1435, 1500, 1490, 1490}, {1505, 1555, 1555, 1555}, {1585, 1620, 1620, 1620},
    {1660, 1715, 1715, 1715}, {1750, 1805, 1805, 1805}, {1840, 1900, 1900, 1900}, {1900, 1955, 1955, 1955},
    {1965, 2010, 2020, 2010}, {2035, 2085, 2095, 2085}, {2245, 2300, 2310, 2300}, {2650, 2650, 2650, 2650},
};

constexpr const char* kResultsFile = "RZQDATA4.RZQ";
constexpr const char* kRecordsFile = "RZQDATAU.RZQ";

// Byte offsets within one result, each array holding 18 places: three 16-bit arrays of 36 bytes,
// the 32-bit runner words (72 bytes), the time bytes (18) and the 16-bit header, 200 bytes
// together. The sizes are those of the file too, so moving a field makes stored files unreadable.
constexpr uint32_t kRunnersOffset = 0;
constexpr uint32_t kPrevRaceOffset = 36;
constexpr uint32_t kJockeyOffset = 72;
constexpr uint32_t kRunnerWordOffset = 108;
constexpr uint32_t kTimeOffset = 180;
constexpr uint32_t kHeaderOffset = 198;
// One past the last place, since places count from 0 to 17; FindResultRunner returns it for a
// horse that did not run.
constexpr uint32_t kNoPlace = 18;

// Runner word fields.
constexpr uint32_t kBodyWeightMask = 0x7Fu;
constexpr uint32_t kCarriedMask = 0x1Fu << 7;
constexpr uint32_t kStyleMask = 0x3u << 12;
constexpr uint32_t kHorseNumberMask = 0x1Fu << 15;
constexpr uint32_t kPopularityMask = 0x1Fu << 20;
// Header word fields.
constexpr uint16_t kGoingMask = 0x3;
constexpr uint16_t kFieldSizeMask = 0xF << 2;
constexpr uint16_t kExtraMask = 0x1F << 6;
constexpr uint16_t kWeatherMask = 0x7 << 11;

// Turf slots 0-15, dirt slots 16-24, by metres and base time in tenths of a second.
const uint16_t kRecordMetres[25] = {1000, 1200, 1400, 1500, 1600, 1700, 1800, 2000, 2200, 2300, 2400, 2500, 2600,
                                    3000, 3200, 3600, 1000, 1200, 1400, 1600, 1700, 1800, 2100, 2300, 2400};
// Shares its index with kRecordMetres, so both tables must keep the same order: slot 3 is 1500
// metres on turf with a base of 824, or 82.4 seconds.
const uint16_t kRecordBaseTimes[25] = {535,  648,  763,  824,  884,  939,  999,  1120, 1243,
                                       1305, 1368, 1431, 1495, 1755, 1888, 2160, 560,  678,
                                       798,  920,  982,  1044, 1234, 1363, 1428};

// Records lie season after season, kResultSlots to each, so the same race one ring position later
// is kResultSlots records further on. Neither argument is checked here; callers bring both into
// range first. Null means the block is not allocated.
uint8_t* ResultAt(uint32_t slot, uint32_t ring) {
    uint8_t* block = g_ResultMem.GetData();
    if (block == nullptr) return nullptr;
    return block + (slot + ring * kResultSlots) * kResultBytes200;
}

// Reads one bit field of a place's runner word, shifted down to start at 0. The caller chooses
// through `beyond` what a missing block or a place past the end reads as, because 0 is a real
// value for some fields.
uint32_t RunnerWord(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t mask, uint32_t beyond) {
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    if (r == nullptr || place >= kResultPlaces) return beyond;
    return GetBits(ReadU32(r + kRunnerWordOffset + place * 4), mask);
}

// Reads, changes and writes back the whole word so that the other fields packed in it survive.
// Callers must bring the value into the field's range first. A null record is ignored, which is
// how a refused race code ends up writing nothing.
void SetRunnerWordIn(uint8_t* r, uint32_t place, uint32_t mask, uint32_t value) {
    if (r == nullptr || place >= kResultPlaces) return;
    uint32_t word = ReadU32(r + kRunnerWordOffset + place * 4);
    SetBits(&word, value, mask);
    WriteU32(r + kRunnerWordOffset + place * 4, word);
}

// A missing block reads as 0, which for the field size means an empty result.
uint16_t Header(uint16_t code, uint32_t yearsAgo, uint16_t mask) {
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    return r != nullptr ? GetBits16(ReadU16(r + kHeaderOffset), mask) : 0;
}

// Rewrites only the masked bits, so going, field size, extra value and weather can be set in any
// order.
void SetHeader(uint16_t code, uint32_t yearsAgo, uint16_t mask, uint32_t value) {
    uint8_t* r = WritableResult(code, yearsAgo);
    if (r == nullptr) return;
    uint16_t word = ReadU16(r + kHeaderOffset);
    SetBits16(&word, static_cast<uint16_t>(value), mask);
    WriteU16(r + kHeaderOffset, word);
}

// Shared reader of the three 16-bit arrays; `offset` picks the array and `beyond` is the value
// that array uses for nobody.
uint32_t U16At(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t offset, uint32_t beyond) {
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    if (r == nullptr || place >= kResultPlaces) return beyond;
    return ReadU16(r + offset + place * 2);
}

// The value is cut to 16 bits without a range check, so callers must pass an id that the array's
// readers understand.
void SetU16In(uint8_t* r, uint32_t place, uint32_t offset, uint32_t value) {
    if (r == nullptr || place >= kResultPlaces) return;
    WriteU16(r + offset + place * 2, static_cast<uint16_t>(value));
}

// Gives each field its own empty value rather than plain zeros, because 0 is a possible horse,
// race or jockey id. The zero header is what makes IsResultEmpty true, and 255 marks a place
// without a time.
void ClearResultBytes(uint8_t* r) {
    for (uint32_t i = 0; i < kResultPlaces; ++i) {
        WriteU16(r + kRunnersOffset + i * 2, kRacehorseNone);
        WriteU16(r + kPrevRaceOffset + i * 2, 0xFFFF);
        WriteU16(r + kJockeyOffset + i * 2, 400);
        WriteU32(r + kRunnerWordOffset + i * 4, 0);
        r[kTimeOffset + i] = 255;
    }
    WriteU16(r + kHeaderOffset, 0);
}

// Reads a whole data file of `bytes` into `block`. False when the file is missing (nothing read);
// a file that opens but is not exactly that size, cannot be read whole or fails `sound` ends the
// program, because a half-read block would be taken for real results.
bool LoadWholeFile(const char* name, HeapBlock& block, uint32_t bytes,
                   bool (*sound)(const uint8_t*, uint32_t)) {
    // The block must be allocated beforehand and be at least `bytes` long. When it is null the
    // file is not even opened, and the clearing that follows in the caller does nothing either.
    if (block.GetData() == nullptr) return false;
    File file;
    if (!file.Open(name, File::kReadOnly)) return false;
    if (file.GetSize() != bytes) {
        file.Close();
        FatalFileDamaged(name);
    }
    // The file goes into a scratch image first, so the shared block changes only after the length
    // and contents have passed.
    HeapBlock image;
    if (!image.bAlloc(bytes)) {
        file.Close();
        FatalOutOfMemory();
    }
    uint32_t read = file.Read(image.GetData(), bytes);
    file.Close();
    if (read != bytes || !sound(image.GetData(), bytes)) {
        image.Free();
        FatalFileDamaged(name);
    }
    CopyBytes(image.GetData(), block.GetData(), bytes);
    image.Free();
    return true;
}

}  // namespace

// ---- Results ----------------------------------------------------------------------------------

bool IsStoredResultsImageSound(const uint8_t* image, uint32_t bytes) {
    // The exact size is tested first because the loops below index the image without further
    // bounds checks.
    if (image == nullptr || bytes != kResultFileBytes) return false;
    for (uint32_t n = 0; n < kResultSlots * kResultSeasons; ++n) {
        const uint8_t* r = image + n * kResultBytes200;
        for (uint32_t i = 0; i < kResultPlaces; ++i) {
            // The empty markers themselves are accepted here, kRacehorseNone for a runner and 400
            // for a jockey; only larger values are refused.
            if (ReadU16(r + kRunnersOffset + i * 2) > kRacehorseNone) return false;
            if (ReadU16(r + kJockeyOffset + i * 2) > 400) return false;
        }
        uint16_t header = ReadU16(r + kHeaderOffset);
        // These fields have more bits than valid values: four bits can hold 15 but the largest
        // field, 18 runners, is stored as 14. Going needs no test, as all four values of its two
        // bits are valid.
        if (GetBits16(header, kFieldSizeMask) > 14 || GetBits16(header, kExtraMask) > 19 ||
            GetBits16(header, kWeatherMask) > 4) {
            return false;
        }
    }
    return true;
}

void ClearStoredResults() {
    // Every record of the block clears to the same 200 bytes: the first is cleared field by field
    // and the cleared part then copied onto the rest, doubling each time.
    uint8_t* block = ResultAt(0, 0);
    if (block == nullptr) return;
    ClearResultBytes(block);
    static_assert(static_cast<size_t>(kResultSeasons) * kResultSlots * kResultBytes200 == kResultBytes);
    const size_t total = kResultBytes;
    // The cleared part grows 200, 400, 800 bytes and so on, and the last step is cut to what
    // remains. A step is never longer than the part already done, so source and target do not
    // overlap, as memcpy requires.
    for (size_t done = kResultBytes200; done < total;) {
        const size_t step = done < total - done ? done : total - done;
        std::memcpy(block + done, block, step);
        done += step;
    }
}

// Call it once g_ResultMem is allocated. A missing file is a normal start, while a damaged one
// ends the program inside LoadWholeFile.
void LoadStoredResults() {
    // Without the file a new game starts with no past results rather than whatever the block held.
    if (!LoadWholeFile(kResultsFile, g_ResultMem, kResultFileBytes, IsStoredResultsImageSound)) {
        ClearStoredResults();
    }
}

// Maps years back to a ring position so that a result stays put as the years pass. In year 7, one
// year ago is (1 - 1) % 6 = 0; in year 8 the same season is two years ago, (2 - 2) % 6 = 0. The
// new current season takes over the position that was five years ago, so old results stay there
// until cleared or overwritten. More than five years back reads as five.
uint32_t ResultSeasonIndex(uint32_t yearsAgo) {
    int32_t y = static_cast<int32_t>(MinUint(yearsAgo, 5));
    int32_t ring = (y - static_cast<int32_t>(GetYear() % 6)) % 6;
    // The C++ remainder keeps the sign of the dividend: in year 7 the current season gives -1,
    // which becomes position 5.
    return static_cast<uint32_t>(ring < 0 ? ring + 6 : ring);
}

int IsResultSlotValid(uint32_t slot) { return slot < kResultSlots ? 1 : 0; }

uint8_t* GetResultRecord(uint16_t code, uint32_t yearsAgo) {
    uint32_t slot = GetCodeSlotIndex(code);
    // A slot outside the table is read from the last slot, which keeps the getters inside the
    // block. Code that writes should start from WritableResult instead, so that an invalid code
    // does not change that slot.
    if (!IsResultSlotValid(slot)) slot = kResultSlots - 1;
    return ResultAt(slot, ResultSeasonIndex(yearsAgo));
}

// Null for an invalid code or an unallocated block; the setters accept null and do nothing, so
// callers need not test it.
uint8_t* WritableResult(uint16_t code, uint32_t yearsAgo) {
    if (!IsRaceCodeValid(code)) return nullptr;
    return GetResultRecord(code, yearsAgo);
}

void ClearResult(uint16_t code, uint32_t yearsAgo) {
    uint8_t* r = WritableResult(code, yearsAgo);
    if (r != nullptr) ClearResultBytes(r);
}

uint32_t GetResultRunner(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return U16At(code, place, yearsAgo, kRunnersOffset, kRacehorseNone);
}
void SetResultRunner(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t horse) {
    SetResultRunnerIn(WritableResult(code, yearsAgo), place, horse);
}
// The setters ending in In let a caller find the record once and then fill many places and fields
// without repeating the lookup.
void SetResultRunnerIn(uint8_t* r, uint32_t place, uint32_t horse) { SetU16In(r, place, kRunnersOffset, horse); }
uint32_t GetResultPrevRace(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return U16At(code, place, yearsAgo, kPrevRaceOffset, 0xFFFF);
}
void SetResultPrevRace(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t previous) {
    SetResultPrevRaceIn(WritableResult(code, yearsAgo), place, previous);
}
void SetResultPrevRaceIn(uint8_t* r, uint32_t place, uint32_t previous) {
    SetU16In(r, place, kPrevRaceOffset, previous);
}
uint32_t GetResultJockey(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return U16At(code, place, yearsAgo, kJockeyOffset, 400);
}
void SetResultJockey(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t jockey) {
    SetResultJockeyIn(WritableResult(code, yearsAgo), place, jockey);
}
void SetResultJockeyIn(uint8_t* r, uint32_t place, uint32_t jockey) { SetU16In(r, place, kJockeyOffset, jockey); }

// Two different answers mean no time: -1 for a missing block or a place out of range, and 255 for
// a place that was never given one. GetResultTime turns both into -1.
int32_t GetResultTimeOffset(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    if (r == nullptr || place >= kResultPlaces) return -1;
    return r[kTimeOffset + place];
}

void SetResultTimeOffset(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t offset) {
    SetResultTimeOffsetIn(WritableResult(code, yearsAgo), place, offset);
}
void SetResultTimeOffsetIn(uint8_t* r, uint32_t place, uint32_t offset) {
    if (r == nullptr || place >= kResultPlaces) return;
    // 255 is kept for "no time", so a slower horse is held at 254: an offset of 300 is stored as
    // 254, 25.4 seconds above the standard.
    r[kTimeOffset + place] = static_cast<uint8_t>(offset >= 255 ? 254 : offset);
}

// A place that was never filled reads as 370, the same as a real weight of 370, so this value
// cannot tell whether a horse ran.
uint32_t GetResultBodyWeight(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return RunnerWord(code, place, yearsAgo, kBodyWeightMask, 0) * 2 + 370;
}
void SetResultBodyWeight(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t kg) {
    SetResultBodyWeightIn(WritableResult(code, yearsAgo), place, kg);
}
void SetResultBodyWeightIn(uint8_t* r, uint32_t place, uint32_t kg) {
    // Weights are kept in steps of 2 kg from 370: 480 is stored as 55 and 610 as 120, within the
    // seven bits. An odd or out-of-range weight is stored as 0 and reads back as 370.
    uint32_t field = (kg % 2 != 0 || kg < 370 || kg > 610) ? 0 : (kg - 370) / 2;
    SetRunnerWordIn(r, place, kBodyWeightMask, field);
}
uint32_t GetResultWeightCarried(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return RunnerWord(code, place, yearsAgo, kCarriedMask, 0) + 48;
}
void SetResultWeightCarried(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t kg) {
    SetResultWeightCarriedIn(WritableResult(code, yearsAgo), place, kg);
}
void SetResultWeightCarriedIn(uint8_t* r, uint32_t place, uint32_t kg) {
    // Five bits cover 48 to 79 kg, so 57 is stored as 9. Anything else is stored as 0 and reads
    // back as 48.
    SetRunnerWordIn(r, place, kCarriedMask, kg < 48 || kg > 79 ? 0 : kg - 48);
}
uint32_t GetResultRunningStyle(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return RunnerWord(code, place, yearsAgo, kStyleMask, 0);
}
void SetResultRunningStyle(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t style) {
    SetResultRunningStyleIn(WritableResult(code, yearsAgo), place, style);
}
void SetResultRunningStyleIn(uint8_t* r, uint32_t place, uint32_t style) {
    SetRunnerWordIn(r, place, kStyleMask, style >= 4 ? 0 : style);
}
uint32_t GetResultHorseNumber(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    // Horse numbers count from 0, so 17 is the eighteenth horse; it is also the answer for a place
    // out of range. A cleared place reads as 0.
    return RunnerWord(code, place, yearsAgo, kHorseNumberMask, 17);
}
void SetResultHorseNumber(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t number) {
    SetResultHorseNumberIn(WritableResult(code, yearsAgo), place, number);
}
void SetResultHorseNumberIn(uint8_t* r, uint32_t place, uint32_t number) {
    SetRunnerWordIn(r, place, kHorseNumberMask, MinUint(number, 17));
}
uint32_t GetResultPopularity(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return RunnerWord(code, place, yearsAgo, kPopularityMask, 17);
}
void SetResultPopularity(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t order) {
    SetResultPopularityIn(WritableResult(code, yearsAgo), place, order);
}
void SetResultPopularityIn(uint8_t* r, uint32_t place, uint32_t order) {
    // Held at 17 because a larger order could overflow the five-bit field; SetResultHorseNumberIn
    // limits its number in the same way.
    SetRunnerWordIn(r, place, kPopularityMask, MinUint(order, 17));
}

uint32_t GetResultGoing(uint16_t code, uint32_t yearsAgo) { return Header(code, yearsAgo, kGoingMask); }
void SetResultGoing(uint16_t code, uint32_t yearsAgo, uint32_t going) {
    SetHeader(code, yearsAgo, kGoingMask, going >= 4 ? 0 : going);
}
// The stored value is the number of runners less 4, with 0 kept for an empty result: 14 reads as
// 18 runners.
uint32_t GetResultFieldSize(uint16_t code, uint32_t yearsAgo) {
    uint32_t stored = Header(code, yearsAgo, kFieldSizeMask);
    return stored == 0 ? 0 : stored + 4;
}
void SetResultFieldSize(uint16_t code, uint32_t yearsAgo, uint32_t runners) {
    // A size outside 5 to 18 is stored as 0, which makes the whole result count as empty, whatever
    // its places hold.
    SetHeader(code, yearsAgo, kFieldSizeMask, runners >= 5 && runners <= 18 ? runners - 4 : 0);
}
uint32_t GetResultExtraValue(uint16_t code, uint32_t yearsAgo) { return Header(code, yearsAgo, kExtraMask); }
void SetResultExtraValue(uint16_t code, uint32_t yearsAgo, uint32_t value) {
    // Held at 19, the largest value the file check accepts, though the field has room for 31.
    SetHeader(code, yearsAgo, kExtraMask, MinUint(value, 19));
}
uint32_t GetResultWeather(uint16_t code, uint32_t yearsAgo) { return Header(code, yearsAgo, kWeatherMask); }
void SetResultWeather(uint16_t code, uint32_t yearsAgo, uint32_t weather) {
    SetHeader(code, yearsAgo, kWeatherMask, weather >= 5 ? 0 : weather);
}
// The field size alone decides this, so a writer that fills the places must also call
// SetResultFieldSize or the result still counts as empty.
int IsResultEmpty(uint16_t code, uint32_t yearsAgo) { return GetResultFieldSize(code, yearsAgo) == 0 ? 1 : 0; }

// Adds the stored offset to the race's standard time, both in tenths: a standard of 1060 and an
// offset of 12 give 1072, or 107.2 seconds. The result is -1 when either part is missing.
int32_t GetResultTime(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    int32_t offset = GetResultTimeOffset(code, place, yearsAgo);
    if (offset < 0 || offset == 255) return -1;
    int32_t standard = GetRaceCodeStandardTime(code, nullptr);
    return standard < 0 ? -1 : standard + offset;
}

int HasNoResultTime(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return GetResultTime(code, place, yearsAgo) == -1 ? 1 : 0;
}

// Spreads the runners over eight frames, numbering both horses and frames from 0. Up to eight
// runners each have a frame of their own. A number above the field size gives frame 1.
uint32_t FrameOfHorseNumber(uint32_t runners, uint32_t n) {
    if (runners < n) return 1;
    if (runners <= 8) return n;
    uint32_t c = (runners + 7) / 8;
    // d is how many frames are one horse short of c. With 18 runners c is 3 and d is 6: numbers
    // 0-11 go in pairs to frames 0-5, then 12-14 to frame 6 and 15-17 to frame 7. With 16 runners
    // d is 0 and every frame holds two.
    uint32_t d = (8 - runners % 8) % 8;
    // d frames of c - 1 horses on the inside, the rest of c horses outside.
    if (n < (c - 1) * d) return n / (c - 1);
    return d + (n - (c - 1) * d) / c;
}

uint32_t GetResultFrameNumber(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (place >= kResultPlaces) return 1;
    return FrameOfHorseNumber(GetResultFieldSize(code, yearsAgo), GetResultHorseNumber(code, place, yearsAgo));
}

// Returns the first matching place, so searching for kRacehorseNone finds the first free one, or
// place 0 when there is no block.
uint32_t FindResultRunner(uint16_t code, uint32_t horse, uint32_t yearsAgo) {
    // The record is found once for all places; without one every place reads as GetResultRunner's kRacehorseNone.
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    for (uint32_t place = 0; place < kResultPlaces; ++place) {
        const uint32_t runner = r != nullptr ? ReadU16(r + kRunnersOffset + place * 2) : kRacehorseNone;
        if (runner == horse) return place;
    }
    return kNoPlace;
}

// ---- Record times --------------------------------------------------------------------------------------

bool IsRecordTimesImageSound(const uint8_t* image, uint32_t bytes) {
    // Only the entries in use are checked, and only their kind byte, since any offset byte is
    // meaningful and the name is read with a fixed length limit.
    if (image == nullptr || bytes != kRecordFileBytes) return false;
    for (uint32_t i = 0; i < kUsedRecordEntries; ++i) {
        uint8_t kind = image[i * kRecordTimeEntryBytes + 15];
        if (kind != kRecordKindOther && kind != kRecordKindPlayer && kind != kRecordKindOpen) return false;
    }
    return true;
}

void ClearRecordTimes() {
    uint8_t* block = g_JapanRecordDataMem.GetData();
    if (block == nullptr) return;
    for (uint32_t i = 0; i < kRecordTimeEntries; ++i) {
        uint8_t* e = block + i * kRecordTimeEntryBytes;
        // An entry is the coded name, then the offset from the base time in byte 14 and the holder
        // kind in byte 15. Offset 255 and the open kind together mean that no record has been set.
        FillBytes(e, kRecordHolderBytes, 0);
        e[14] = 255;
        e[15] = kRecordKindOpen;
    }
}

void LoadRecordTimes() {
    if (!LoadWholeFile(kRecordsFile, g_JapanRecordDataMem, kRecordFileBytes, IsRecordTimesImageSound)) {
        ClearRecordTimes();
    }
}

// An index out of range returns entry 0, which keeps readers inside the block. Setters must
// therefore test the index themselves, or they would overwrite the first national record.
uint8_t* GetRecordTimeEntry(uint32_t i) {
    uint8_t* block = g_JapanRecordDataMem.GetData();
    if (block == nullptr) return nullptr;
    return block + (i < kUsedRecordEntries ? i : 0) * kRecordTimeEntryBytes;
}

const char* GetRecordHolderName(uint32_t i) {
    // The buffer is shared by all calls, so the text must be used or copied before the next name
    // is asked for.
    static char buffer[64];
    buffer[0] = '\0';
    const uint8_t* e = GetRecordTimeEntry(i);
    if (e == nullptr) return buffer;
    // The field holds up to 14 code bytes without a terminator of its own.
    uint8_t code[kRecordHolderBytes + 1] = {};
    for (uint32_t k = 0; k < kRecordHolderBytes && e[k] != 0; ++k) code[k] = e[k];
    DecodeKanaName(code, buffer, sizeof buffer);
    return buffer;
}

uint32_t GetRecordTimeOffset(uint32_t i) {
    const uint8_t* e = GetRecordTimeEntry(i);
    return e != nullptr ? e[14] : 255;
}

uint32_t GetRecordHolderKind(uint32_t i) {
    const uint8_t* e = GetRecordTimeEntry(i);
    return e != nullptr ? e[15] : kRecordKindOpen;
}

// Picks the column by surface and country: distance index 4 on dirt abroad is column 3, 820, or
// 82.0 seconds. These standards are for results; record times count from kRecordBaseTimes instead.
uint32_t StandardRaceTime(uint32_t distanceIndex, uint32_t dirt, uint32_t abroad) {
    if (distanceIndex >= 28) return kNoStandardTime;
    return kResultStandardTimes[distanceIndex][(abroad != 0 ? 2 : 0) + (dirt != 0 ? 1 : 0)];
}

uint32_t GetRecordBaseTime(uint32_t i, uint32_t offset) {
    // Every group of 25 uses the same base times: entry 28 is slot 3, 824, and an offset of 10
    // makes 834. An index past 274 is read as the last entry.
    uint32_t entry = i > 274 ? 274 : i;
    return kRecordBaseTimes[entry % 25] + offset;
}

// An unset record gives 0xFFFF, which is larger than any real time, so it loses a plain "faster
// than" comparison.
uint32_t GetRecordTime(uint32_t i) {
    uint32_t offset = GetRecordTimeOffset(i);
    return offset == 255 ? 0xFFFF : GetRecordBaseTime(i, offset);
}

int IsRecordHeldByPlayer(uint32_t i) { return GetRecordHolderKind(i) == kRecordKindPlayer ? 1 : 0; }
int IsRecordOpen(uint32_t i) { return GetRecordHolderKind(i) == kRecordKindOpen ? 1 : 0; }

// Searches only the surface's own part of the table and compares whole hundreds of metres, so 2450
// on turf matches 2400 in slot 10. A distance without a slot, such as 1100, gives 0xFFFF.
uint32_t DistanceToRecordSlot(uint32_t metres, uint32_t dirt) {
    if (metres < 1000) return 0xFFFF;
    uint32_t first = dirt != 0 ? 16 : 0;
    uint32_t end = dirt != 0 ? 25 : 16;
    for (uint32_t slot = first; slot < end; ++slot) {
        if (kRecordMetres[slot] / 100 == metres / 100) return slot;
    }
    return 0xFFFF;
}

// Each group has 25 entries: group 3 with 1800 metres on dirt, slot 21, is entry 96, and group 10
// with slot 24 is the last, 274. Test for 0xFFFF before using the result, because the entry
// readers would take it as entry 0.
uint32_t GetRecordTimeIndex(uint32_t group, uint32_t metres, uint32_t dirt) {
    uint32_t slot = DistanceToRecordSlot(metres, dirt);
    if (group > 10 || slot == 0xFFFF) return 0xFFFF;
    return group * 25 + slot;
}

// Gives kUsedRecordEntries instead of 0xFFFF when there is no such record; the setters ignore that
// index.
uint32_t RecordGroupIndex(uint32_t group, uint32_t metres, uint32_t dirt) {
    uint32_t index = GetRecordTimeIndex(group, metres, dirt);
    return index == 0xFFFF ? kUsedRecordEntries : index;
}

uint32_t RacecourseToRecordGroup(uint32_t racecourse) {
    // Racecourses 0-9 each have their own group from 1 to 10, leaving group 0 for the national
    // records. Others get 11, which GetRecordTimeIndex turns into 0xFFFF.
    static const uint8_t kGroups[10] = {3, 10, 5, 9, 1, 2, 7, 6, 4, 8};
    return racecourse < 10 ? kGroups[racecourse] : 11;
}

uint32_t GetCourseRecordIndex(uint32_t racecourse, uint32_t metres, uint32_t dirt) {
    return GetRecordTimeIndex(RacecourseToRecordGroup(racecourse), metres, dirt);
}

// The offset must count from the same kRecordBaseTimes entry as the stored one. An equal time
// counts as beaten, and an open record, stored as 255, is beaten by any offset up to 255.
int IsNationalRecordBeaten(uint32_t metres, uint32_t dirt, uint32_t offset) {
    uint32_t index = GetRecordTimeIndex(0, metres, dirt);
    if (index == 0xFFFF) return 0;
    return GetRecordTimeOffset(index) >= offset ? 1 : 0;
}

void SetRecordHolderName(uint32_t i, const char* text) {
    if (i >= kUsedRecordEntries) return;
    uint8_t* e = GetRecordTimeEntry(i);
    if (e == nullptr) return;
    // The field keeps the first 14 code bytes; a name that fills it has no terminator there.
    uint8_t code[kRecordHolderBytes + 1] = {};
    // With a null text the zeroed code is written as it is, which blanks the name. Offset and kind
    // are not touched, so a new record needs their two setters as well.
    if (text != nullptr) EncodeKanaName(text, code, sizeof code);
    for (uint32_t k = 0; k < kRecordHolderBytes; ++k) e[k] = code[k];
}

void SetRecordTimeOffset(uint32_t i, uint32_t offset) {
    uint8_t* e = i < kUsedRecordEntries ? GetRecordTimeEntry(i) : nullptr;
    // An offset above 255 leaves the old value in place rather than being cut to a byte; 255
    // itself removes the time.
    if (e != nullptr && offset <= 255) e[14] = static_cast<uint8_t>(offset);
}

void SetRecordHolderKind(uint32_t i, uint32_t kind) {
    uint8_t* e = i < kUsedRecordEntries ? GetRecordTimeEntry(i) : nullptr;
    // Refuses the kinds that the file check would reject, so a block written out later can be
    // loaded again.
    if (e != nullptr && (kind == kRecordKindOther || kind == kRecordKindPlayer || kind == kRecordKindOpen)) {
        e[15] = static_cast<uint8_t>(kind);
    }
}

int IsShortRecordSlot(uint32_t i) {
    // In the first 25 entries the mask folds dirt slots 16-18 onto 0-2, so slot 17, 1200 metres on
    // dirt, counts as short just like slot 1.
    if (i < 25) return (i & 15) < 3 ? 1 : 0;
    return i % 25 < 3 ? 1 : 0;
}
