// Stored results of six seasons in their ring, career walks over the previous-race codes, crown
// and series progress, and the record times with their loader.
#include "database/entities/race_result.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/fatal.h"
#include "database/storage/kana_code.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "framework/file.h"
#include "framework/strings.h"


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

constexpr uint32_t kRunnersOffset = 0;
constexpr uint32_t kPrevRaceOffset = 36;
constexpr uint32_t kJockeyOffset = 72;
constexpr uint32_t kRunnerWordOffset = 108;
constexpr uint32_t kTimeOffset = 180;
constexpr uint32_t kHeaderOffset = 198;
constexpr uint32_t kNoPlace = 18;
constexpr uint32_t kUsedRecordEntries = 275;
// A horse runs at most once a week, so no career within the six kept seasons is longer than this;
// a walk that goes on (a damaged chain of previous races) is cut here.
constexpr uint32_t kLongestCareer = kResultSeasons * 52;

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
const uint16_t kRecordBaseTimes[25] = {535,  648,  763,  824,  884,  939,  999,  1120, 1243,
                                       1305, 1368, 1431, 1495, 1755, 1888, 2160, 560,  678,
                                       798,  920,  982,  1044, 1234, 1363, 1428};

const uint16_t kTripleCrown[3] = {0x3E60, 0x5660, 0xAA68};
const uint16_t kFillyCrown[4] = {0x3A68, 0x5260, 0xA668, 0xB668};
const uint16_t kEuropeanCrown[3] = {0x58F8, 0x7438, 0x9D38};
const uint16_t kAmericanCrown[3] = {0x4498, 0x4C58, 0x5818};
const uint16_t kDoubleA[2] = {0x4668, 0xAE60};
const uint16_t kDoubleB[2] = {0x5A60, 0xBA68};
const uint16_t kDoubleC[2] = {0x3270, 0x9E60};

uint8_t* ResultAt(uint32_t slot, uint32_t ring) {
    uint8_t* block = g_ResultMem.GetData();
    if (block == nullptr) return nullptr;
    return block + (slot + ring * kResultSlots) * kResultBytes200;
}

uint32_t RunnerWord(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t mask, uint32_t beyond) {
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    if (r == nullptr || place >= kResultPlaces) return beyond;
    return GetBits(ReadU32(r + kRunnerWordOffset + place * 4), mask);
}

void SetRunnerWordIn(uint8_t* r, uint32_t place, uint32_t mask, uint32_t value) {
    if (r == nullptr || place >= kResultPlaces) return;
    uint32_t word = ReadU32(r + kRunnerWordOffset + place * 4);
    SetBits(&word, value, mask);
    WriteU32(r + kRunnerWordOffset + place * 4, word);
}

uint16_t Header(uint16_t code, uint32_t yearsAgo, uint16_t mask) {
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    return r != nullptr ? GetBits16(ReadU16(r + kHeaderOffset), mask) : 0;
}

void SetHeader(uint16_t code, uint32_t yearsAgo, uint16_t mask, uint32_t value) {
    uint8_t* r = WritableResult(code, yearsAgo);
    if (r == nullptr) return;
    uint16_t word = ReadU16(r + kHeaderOffset);
    SetBits16(&word, static_cast<uint16_t>(value), mask);
    WriteU16(r + kHeaderOffset, word);
}

uint32_t U16At(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t offset, uint32_t beyond) {
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    if (r == nullptr || place >= kResultPlaces) return beyond;
    return ReadU16(r + offset + place * 2);
}

void SetU16In(uint8_t* r, uint32_t place, uint32_t offset, uint32_t value) {
    if (r == nullptr || place >= kResultPlaces) return;
    WriteU16(r + offset + place * 2, static_cast<uint16_t>(value));
}

void ClearResultBytes(uint8_t* r) {
    for (uint32_t i = 0; i < kResultPlaces; ++i) {
        WriteU16(r + kRunnersOffset + i * 2, 10000);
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
    if (block.GetData() == nullptr) return false;
    File file;
    if (!file.Open(name, File::kReadOnly)) return false;
    if (file.GetSize() != bytes) {
        file.Close();
        FatalFileDamaged(name);
    }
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

// ---- Walks ----

struct WalkResult {
    uint32_t count = 0;     // races answered 1
    uint32_t visited = 0;   // races visited
    uint32_t first = 0;     // the first non-zero answer
};

WalkResult WalkCareer(uint32_t horse, CareerCallback callback, int32_t max, bool stopAtFirst) {
    WalkResult result;
    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    uint32_t age = GetHorseAge(horse);
    while (IsRaceCodeRacingAge(code) && result.visited < kLongestCareer) {
        if (max >= 0 && result.visited >= static_cast<uint32_t>(max)) break;
        uint32_t codeAge = GetCodeAge(code);
        // A race later than the horse's age, or older than the kept seasons, has no result left.
        if (codeAge > age || age - codeAge >= kResultSeasons) break;
        uint32_t yearsAgo = age - codeAge;
        uint32_t place = FindResultRunner(code, horse, yearsAgo);
        uint32_t answer = callback != nullptr ? callback(horse, code, place, yearsAgo) : 1;
        ++result.visited;
        if (answer != 0 && result.first == 0) result.first = answer;
        if (answer == 1) ++result.count;
        if (answer == 2 || (stopAtFirst && answer != 0)) break;
        code = place < kNoPlace ? static_cast<uint16_t>(GetResultPrevRace(code, place, yearsAgo)) : kRaceCodeNone;
    }
    return result;
}

// Context of the walkers built on the callbacks below (one walk at a time, on the main thread).
uint16_t g_WantedCode = kRaceCodeNone;

// Counts a win and goes on; the first defeat ends the walk.
uint32_t WinInRow(uint32_t, uint16_t, uint32_t place, uint32_t) { return place == 0 ? 1 : 2; }

uint32_t LossThisSeason(uint32_t, uint16_t, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1) return 2;
    return place != 0 ? 1 : 0;
}
uint32_t GradeOneWinThisSeason(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1) return 2;
    return place == 0 && IsGradeOneRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t GradedWinThisSeason(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1) return 2;
    return place == 0 && IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t GradedWin(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    return place == 0 && IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t DirtGradedWin(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    uint16_t race = GetRaceIndexFromCode(code);
    return place == 0 && IsGradedRace(race) && IsDirtRace(race) ? 1 : 0;
}
uint32_t GradedStart(uint32_t, uint16_t code, uint32_t, uint32_t) {
    return IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t GradeOneStart(uint32_t, uint16_t code, uint32_t, uint32_t) {
    return IsGradeOneRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t AwayStart(uint32_t, uint16_t code, uint32_t, uint32_t) {
    return IsAwayRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t WonWantedCode(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    return code == g_WantedCode && place == 0 ? 1 : 0;
}

bool HasLegPassed(uint16_t code) { return IsRaceCodeBeforeWeek(code, -1) != 0; }

// The season in which the horse was three, for the crown series; 6 when it is too young or the
// season's results are no longer kept.
uint32_t ClassicSeasonOf(uint32_t horse) {
    uint32_t age = GetHorseAge(horse);
    if (age < 3 || age - 3 >= kResultSeasons) return kResultSeasons;
    return age - 3;
}

uint32_t CrownProgress(uint32_t horse, uint32_t count, const uint16_t* codes, bool fillies) {
    if (fillies && GetHorseSex(horse) != 1) return 0;
    uint32_t season = ClassicSeasonOf(horse);
    if (season >= kResultSeasons) return 0;
    return GetSeriesProgress(horse, count, codes, season);
}

int GoingFor(uint32_t race, uint32_t named, uint32_t progress) {
    return (race == named || race >= kRaceCount) && progress == 2 ? 1 : 0;
}

}  // namespace

// ---- Results ----------------------------------------------------------------------------------

bool IsStoredResultsImageSound(const uint8_t* image, uint32_t bytes) {
    if (image == nullptr || bytes != kResultFileBytes) return false;
    for (uint32_t n = 0; n < kResultSlots * kResultSeasons; ++n) {
        const uint8_t* r = image + n * kResultBytes200;
        for (uint32_t i = 0; i < kResultPlaces; ++i) {
            if (ReadU16(r + kRunnersOffset + i * 2) > 10000) return false;
            if (ReadU16(r + kJockeyOffset + i * 2) > 400) return false;
        }
        uint16_t header = ReadU16(r + kHeaderOffset);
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
    for (size_t done = kResultBytes200; done < total;) {
        const size_t step = done < total - done ? done : total - done;
        std::memcpy(block + done, block, step);
        done += step;
    }
}

void LoadStoredResults() {
    // Without the file a new game starts with no past results rather than whatever the block held.
    if (!LoadWholeFile(kResultsFile, g_ResultMem, kResultFileBytes, IsStoredResultsImageSound)) {
        ClearStoredResults();
    }
}

uint32_t ResultSeasonIndex(uint32_t yearsAgo) {
    int32_t y = static_cast<int32_t>(MinUint(yearsAgo, 5));
    int32_t ring = (y - static_cast<int32_t>(GetCurrentYear() % 6)) % 6;
    return static_cast<uint32_t>(ring < 0 ? ring + 6 : ring);
}

int IsResultSlotValid(uint32_t slot) { return slot < kResultSlots ? 1 : 0; }

uint8_t* GetResultRecord(uint16_t code, uint32_t yearsAgo) {
    uint32_t slot = GetCodeSlotIndex(code);
    if (!IsResultSlotValid(slot)) slot = kResultSlots - 1;
    return ResultAt(slot, ResultSeasonIndex(yearsAgo));
}

uint8_t* WritableResult(uint16_t code, uint32_t yearsAgo) {
    if (!IsRaceCodeValid(code)) return nullptr;
    return GetResultRecord(code, yearsAgo);
}

void ClearResult(uint16_t code, uint32_t yearsAgo) {
    uint8_t* r = WritableResult(code, yearsAgo);
    if (r != nullptr) ClearResultBytes(r);
}

uint32_t GetResultRunner(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return U16At(code, place, yearsAgo, kRunnersOffset, 10000);
}
void SetResultRunner(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t horse) {
    SetResultRunnerIn(WritableResult(code, yearsAgo), place, horse);
}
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
    r[kTimeOffset + place] = static_cast<uint8_t>(offset >= 255 ? 254 : offset);
}

uint32_t GetResultBodyWeight(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return RunnerWord(code, place, yearsAgo, kBodyWeightMask, 0) * 2 + 370;
}
void SetResultBodyWeight(uint16_t code, uint32_t place, uint32_t yearsAgo, uint32_t kg) {
    SetResultBodyWeightIn(WritableResult(code, yearsAgo), place, kg);
}
void SetResultBodyWeightIn(uint8_t* r, uint32_t place, uint32_t kg) {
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
    SetRunnerWordIn(r, place, kPopularityMask, MinUint(order, 17));
}

uint32_t GetResultGoing(uint16_t code, uint32_t yearsAgo) { return Header(code, yearsAgo, kGoingMask); }
void SetResultGoing(uint16_t code, uint32_t yearsAgo, uint32_t going) {
    SetHeader(code, yearsAgo, kGoingMask, going >= 4 ? 0 : going);
}
uint32_t GetResultFieldSize(uint16_t code, uint32_t yearsAgo) {
    uint32_t stored = Header(code, yearsAgo, kFieldSizeMask);
    return stored == 0 ? 0 : stored + 4;
}
void SetResultFieldSize(uint16_t code, uint32_t yearsAgo, uint32_t runners) {
    SetHeader(code, yearsAgo, kFieldSizeMask, runners >= 5 && runners <= 18 ? runners - 4 : 0);
}
uint32_t GetResultExtraValue(uint16_t code, uint32_t yearsAgo) { return Header(code, yearsAgo, kExtraMask); }
void SetResultExtraValue(uint16_t code, uint32_t yearsAgo, uint32_t value) {
    SetHeader(code, yearsAgo, kExtraMask, MinUint(value, 19));
}
uint32_t GetResultWeather(uint16_t code, uint32_t yearsAgo) { return Header(code, yearsAgo, kWeatherMask); }
void SetResultWeather(uint16_t code, uint32_t yearsAgo, uint32_t weather) {
    SetHeader(code, yearsAgo, kWeatherMask, weather >= 5 ? 0 : weather);
}
int IsResultEmpty(uint16_t code, uint32_t yearsAgo) { return GetResultFieldSize(code, yearsAgo) == 0 ? 1 : 0; }

int32_t GetResultTime(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    int32_t offset = GetResultTimeOffset(code, place, yearsAgo);
    if (offset < 0 || offset == 255) return -1;
    int32_t standard = GetRaceCodeStandardTime(code, nullptr);
    return standard < 0 ? -1 : standard + offset;
}

int HasNoResultTime(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    return GetResultTime(code, place, yearsAgo) == -1 ? 1 : 0;
}

uint32_t FrameOfHorseNumber(uint32_t runners, uint32_t n) {
    if (runners < n) return 1;
    if (runners <= 8) return n;
    uint32_t c = (runners + 7) / 8;
    uint32_t d = (8 - runners % 8) % 8;
    // d frames of c - 1 horses on the inside, the rest of c horses outside.
    if (n < (c - 1) * d) return n / (c - 1);
    return d + (n - (c - 1) * d) / c;
}

uint32_t GetResultFrameNumber(uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (place >= kResultPlaces) return 1;
    return FrameOfHorseNumber(GetResultFieldSize(code, yearsAgo), GetResultHorseNumber(code, place, yearsAgo));
}

uint32_t FindResultRunner(uint16_t code, uint32_t horse, uint32_t yearsAgo) {
    // The record is found once for all places; without one every place reads as GetResultRunner's 10000.
    const uint8_t* r = GetResultRecord(code, yearsAgo);
    for (uint32_t place = 0; place < kResultPlaces; ++place) {
        const uint32_t runner = r != nullptr ? ReadU16(r + kRunnersOffset + place * 2) : 10000;
        if (runner == horse) return place;
    }
    return kNoPlace;
}

// ---- Career walks ---------------------------------------------------------------------------------

uint32_t CountCareerRaces(uint32_t horse, CareerCallback callback, int32_t max) {
    return WalkCareer(horse, callback, max, false).count;
}

int AnyCareerRace(uint32_t horse, CareerCallback callback, int32_t max) {
    return WalkCareer(horse, callback, max, true).first == 1 ? 1 : 0;
}

int AnyCareerRaceOrNone(uint32_t horse, CareerCallback callback, int32_t max) {
    WalkResult walk = WalkCareer(horse, callback, max, true);
    if (walk.visited == 0) return 1;
    return walk.first == 1 ? 1 : 0;
}

bool GetWinningStreak(uint32_t horse, uint32_t* streak) {
    // The bounded career walk: a stored result chain that loops back on itself still ends.
    *streak = CountCareerRaces(horse, WinInRow, -1);
    return *streak >= 2 && GetHorseTotalStarts(horse) > GetHorseTotalWins(horse);
}

int IsUnbeatenThisYear(uint32_t horse) { return CountCareerRaces(horse, LossThisSeason, -1) == 0 ? 1 : 0; }

int HasWonGradeOneThisYear(uint32_t horse) {
    if (!IsHorseGradeOneWinner(horse)) return 0;
    return AnyCareerRace(horse, GradeOneWinThisSeason, -1);
}

int HasWonGradedThisYear(uint32_t horse) {
    if (!IsHorseGradedWinner(horse)) return 0;
    return AnyCareerRace(horse, GradedWinThisSeason, -1);
}

uint32_t CountGradedWins(uint32_t horse) {
    return IsHorseGradedWinner(horse) ? CountCareerRaces(horse, GradedWin, -1) : 0;
}
uint32_t CountDirtGradedWins(uint32_t horse) {
    return IsHorseGradedWinner(horse) ? CountCareerRaces(horse, DirtGradedWin, -1) : 0;
}
uint32_t CountGradedStarts(uint32_t horse) { return CountCareerRaces(horse, GradedStart, -1); }
uint32_t CountGradeOneStarts(uint32_t horse) { return CountCareerRaces(horse, GradeOneStart, -1); }
uint32_t CountAwayRaceStarts(uint32_t horse) { return CountCareerRaces(horse, AwayStart, -1); }

uint32_t GetHorseTotalStarts(uint32_t horse) {
    return SumHorseTurfPlacings(horse, nullptr) + SumHorseDirtPlacings(horse, nullptr);
}
uint32_t GetHorseTotalWins(uint32_t horse) { return GetHorseTurfPlacings(horse, 0) + GetHorseDirtPlacings(horse, 0); }
int IsHorseUnbeaten(uint32_t horse) {
    for (uint32_t i = 1; i < 4; ++i) {
        if (GetHorseTurfPlacings(horse, i) != 0 || GetHorseDirtPlacings(horse, i) != 0) return 0;
    }
    return 1;
}

// ---- Single results ----------------------------------------------------------------------------------

int DidHorseFinishInTop(uint32_t horse, uint16_t code, uint32_t n, uint32_t yearsAgo) {
    if (yearsAgo >= kResultSeasons) return 0;
    if (yearsAgo > 0) {
        uint32_t age = GetHorseAge(horse);
        uint32_t then = age > yearsAgo ? age - yearsAgo : 0;
        // Too young to have run then: the id belonged to another horse.
        if (then < 2) return 0;
    }
    return FindResultRunner(code, horse, yearsAgo) <= n ? 1 : 0;
}

int DidHorseWinRace(uint32_t horse, uint16_t code, uint32_t yearsAgo) {
    return DidHorseFinishInTop(horse, code, 0, yearsAgo);
}
int DidHorseFinishTopTwo(uint32_t horse, uint16_t code, uint32_t yearsAgo) {
    return DidHorseFinishInTop(horse, code, 1, yearsAgo);
}

int HasWonRaceInCareer(uint32_t horse, uint16_t code, int32_t max) {
    g_WantedCode = code;
    int won = AnyCareerRace(horse, WonWantedCode, max);
    g_WantedCode = kRaceCodeNone;
    return won;
}

// ---- Series ----------------------------------------------------------------------------------------

uint32_t GetSeriesWinner(uint32_t count, const uint16_t* codes) {
    if (codes == nullptr || count == 0) return kRacehorseNone;
    for (uint32_t i = 0; i < count; ++i) {
        if (!HasLegPassed(codes[i])) return kRacehorseNone;
    }
    uint32_t winner = GetResultRunner(codes[0], 0, 0);
    if (winner >= kRacehorseNone) return kRacehorseNone;
    for (uint32_t i = 1; i < count; ++i) {
        if (GetResultRunner(codes[i], 0, 0) != winner) return kRacehorseNone;
    }
    return winner;
}

uint32_t GetTripleCrownWinner() { return GetSeriesWinner(3, kTripleCrown); }
uint32_t GetFillyCrownWinner() { return GetSeriesWinner(3, kFillyCrown); }
uint32_t GetEuropeanCrownWinner() { return GetSeriesWinner(3, kEuropeanCrown); }
uint32_t GetAmericanCrownWinner() { return GetSeriesWinner(3, kAmericanCrown); }

uint32_t GetSeriesProgress(uint32_t horse, uint32_t count, const uint16_t* codes, uint32_t yearsAgo) {
    if (codes == nullptr || count == 0) return 0;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        if (yearsAgo == 0 && !HasLegPassed(codes[i])) return 1;
        if (!DidHorseWinRace(horse, codes[i], yearsAgo)) return 0;
    }
    uint16_t last = codes[count - 1];
    if (yearsAgo < 1 && !HasLegPassed(last)) return 2;
    return DidHorseWinRace(horse, last, yearsAgo) ? 4 : 3;
}

uint32_t GetTripleCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kTripleCrown, false); }
uint32_t GetClassicDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kTripleCrown, false); }
uint32_t GetFillyQuadrupleProgress(uint32_t horse) { return CrownProgress(horse, 4, kFillyCrown, true); }
uint32_t GetFillyCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kFillyCrown, true); }
uint32_t GetFillyDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kFillyCrown, true); }
uint32_t GetEuropeanCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kEuropeanCrown, false); }
uint32_t GetEuropeanDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kEuropeanCrown, false); }
uint32_t GetAmericanCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kAmericanCrown, false); }
uint32_t GetAmericanDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kAmericanCrown, false); }

int IsGoingForTripleCrown(uint32_t horse, uint32_t race) {
    return GoingFor(race, 1009, GetTripleCrownProgress(horse));
}
int IsGoingForClassicDouble(uint32_t horse, uint32_t race) {
    return GoingFor(race, 751, GetClassicDoubleProgress(horse));
}
int IsGoingForFillyQuadruple(uint32_t horse, uint32_t race) {
    return GoingFor(race, 1026, GetFillyQuadrupleProgress(horse));
}
int IsGoingForFillyCrown(uint32_t horse, uint32_t race) { return GoingFor(race, 975, GetFillyCrownProgress(horse)); }
int IsGoingForFillyDouble(uint32_t horse, uint32_t race) { return GoingFor(race, 742, GetFillyDoubleProgress(horse)); }
int IsGoingForEuropeanCrown(uint32_t horse, uint32_t race) {
    return GoingFor(race, 52, GetEuropeanCrownProgress(horse));
}
int IsGoingForEuropeanCrownLeg2(uint32_t horse, uint32_t race) {
    return GoingFor(race, 117, GetEuropeanDoubleProgress(horse));
}
int IsGoingForAmericanCrown(uint32_t horse, uint32_t race) {
    return GoingFor(race, 284, GetAmericanCrownProgress(horse));
}
int IsGoingForAmericanCrownLeg2(uint32_t horse, uint32_t race) {
    return GoingFor(race, 267, GetAmericanDoubleProgress(horse));
}
int IsGoingForDoubleA(uint32_t horse, uint32_t race) { return GoingFor(race, 990, GetSeriesProgress(horse, 2, kDoubleA, 0)); }
int IsGoingForDoubleB(uint32_t horse, uint32_t race) { return GoingFor(race, 1043, GetSeriesProgress(horse, 2, kDoubleB, 0)); }
int IsGoingForDoubleC(uint32_t horse, uint32_t race) { return GoingFor(race, 1108, GetSeriesProgress(horse, 2, kDoubleC, 0)); }

// ---- Record times --------------------------------------------------------------------------------------

bool IsRecordTimesImageSound(const uint8_t* image, uint32_t bytes) {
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

uint8_t* GetRecordTimeEntry(uint32_t i) {
    uint8_t* block = g_JapanRecordDataMem.GetData();
    if (block == nullptr) return nullptr;
    return block + (i < kUsedRecordEntries ? i : 0) * kRecordTimeEntryBytes;
}

const char* GetRecordHolderName(uint32_t i) {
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

uint32_t StandardRaceTime(uint32_t distanceIndex, uint32_t dirt, uint32_t abroad) {
    if (distanceIndex >= 28) return kNoStandardTime;
    return kResultStandardTimes[distanceIndex][(abroad != 0 ? 2 : 0) + (dirt != 0 ? 1 : 0)];
}

uint32_t GetRecordBaseTime(uint32_t i, uint32_t offset) {
    uint32_t entry = i > 274 ? 274 : i;
    return kRecordBaseTimes[entry % 25] + offset;
}

uint32_t GetRecordTime(uint32_t i) {
    uint32_t offset = GetRecordTimeOffset(i);
    return offset == 255 ? 0xFFFF : GetRecordBaseTime(i, offset);
}

int IsRecordHeldByPlayer(uint32_t i) { return GetRecordHolderKind(i) == kRecordKindPlayer ? 1 : 0; }
int IsRecordOpen(uint32_t i) { return GetRecordHolderKind(i) == kRecordKindOpen ? 1 : 0; }

uint32_t DistanceToRecordSlot(uint32_t metres, uint32_t dirt) {
    if (metres < 1000) return 0xFFFF;
    uint32_t first = dirt != 0 ? 16 : 0;
    uint32_t end = dirt != 0 ? 25 : 16;
    for (uint32_t slot = first; slot < end; ++slot) {
        if (kRecordMetres[slot] / 100 == metres / 100) return slot;
    }
    return 0xFFFF;
}

uint32_t GetRecordTimeIndex(uint32_t group, uint32_t metres, uint32_t dirt) {
    uint32_t slot = DistanceToRecordSlot(metres, dirt);
    if (group > 10 || slot == 0xFFFF) return 0xFFFF;
    return group * 25 + slot;
}

uint32_t RecordGroupIndex(uint32_t group, uint32_t metres, uint32_t dirt) {
    uint32_t index = GetRecordTimeIndex(group, metres, dirt);
    return index == 0xFFFF ? kUsedRecordEntries : index;
}

uint32_t RacecourseToRecordGroup(uint32_t racecourse) {
    static const uint8_t kGroups[10] = {3, 10, 5, 9, 1, 2, 7, 6, 4, 8};
    return racecourse < 10 ? kGroups[racecourse] : 11;
}

uint32_t GetCourseRecordIndex(uint32_t racecourse, uint32_t metres, uint32_t dirt) {
    return GetRecordTimeIndex(RacecourseToRecordGroup(racecourse), metres, dirt);
}

int IsNationalRecordBeaten(uint32_t metres, uint32_t dirt, uint32_t offset) {
    uint32_t index = GetRecordTimeIndex(0, metres, dirt);
    if (index == 0xFFFF) return 0;
    return GetRecordTimeOffset(index) >= offset ? 1 : 0;
}

bool UpdateRecordTime(uint32_t i, uint32_t horse, uint32_t offset) {
    if (i >= kUsedRecordEntries || horse >= kRacehorseNone || offset >= 255) return false;
    uint8_t* e = GetRecordTimeEntry(i);
    if (e == nullptr) return false;
    if (e[15] != kRecordKindOpen && (e[14] == 255 || offset >= e[14])) return false;
    SetRecordHolderName(i, GetHorseName(horse, 0));
    e[15] = IsPlayerHorse(horse) ? kRecordKindPlayer : kRecordKindOther;
    e[14] = static_cast<uint8_t>(offset);
    return true;
}

bool UpdateNationalRecord(uint32_t metres, uint32_t dirt, uint32_t horse, uint32_t offset) {
    return UpdateRecordTime(GetRecordTimeIndex(0, metres, dirt), horse, offset);
}

bool UpdateCourseRecord(uint32_t racecourse, uint32_t metres, uint32_t dirt, uint32_t horse, uint32_t offset) {
    return UpdateRecordTime(GetCourseRecordIndex(racecourse, metres, dirt), horse, offset);
}

void SetRecordHolderName(uint32_t i, const char* text) {
    if (i >= kUsedRecordEntries) return;
    uint8_t* e = GetRecordTimeEntry(i);
    if (e == nullptr) return;
    // The field keeps the first 14 code bytes; a name that fills it has no terminator there.
    uint8_t code[kRecordHolderBytes + 1] = {};
    if (text != nullptr) EncodeKanaName(text, code, sizeof code);
    for (uint32_t k = 0; k < kRecordHolderBytes; ++k) e[k] = code[k];
}

void SetRecordTimeOffset(uint32_t i, uint32_t offset) {
    uint8_t* e = i < kUsedRecordEntries ? GetRecordTimeEntry(i) : nullptr;
    if (e != nullptr && offset <= 255) e[14] = static_cast<uint8_t>(offset);
}

void SetRecordHolderKind(uint32_t i, uint32_t kind) {
    uint8_t* e = i < kUsedRecordEntries ? GetRecordTimeEntry(i) : nullptr;
    if (e != nullptr && (kind == kRecordKindOther || kind == kRecordKindPlayer || kind == kRecordKindOpen)) {
        e[15] = static_cast<uint8_t>(kind);
    }
}

int IsShortRecordSlot(uint32_t i) {
    if (i < 25) return (i & 15) < 3 ? 1 : 0;
    return i % 25 < 3 ? 1 : 0;
}
