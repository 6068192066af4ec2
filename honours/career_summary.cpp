/*
 * Builds the figures of one horse's racing career from stored race results and answers questions
 * about them. A result is found by race code and years back, and it links a runner to its race
 * before, so a career is read from the latest race to the first. The load must come before the
 * scan, which needs the horse's number, age and honour slot and adds to counters the load has
 * zeroed. The scan fills the totals and win bits and hands the races to the honour slot. The
 * questions read those figures, and some walk the races again to judge their order.
 */
#include "honours/career_summary.h"

#include "database/entities/broodmare.h"
#include "database/rules/chronicle_sources.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/strings.h"
#include "framework/text_format.h"

namespace {

// Also stands for "no later race yet" in the scan, where it works because it differs from 0, the
// winner's place.
constexpr uint32_t kNotFound = 18;
constexpr uint16_t kNoCode = 0xFFFF;
constexpr uint32_t kNoRaceIndex = 0xFFFF;
// Six seasons of racing hold at most this many races: a longer chain in a loaded save is cyclic.
constexpr uint32_t kMostCareerRaces = kHonourCareerEntries;
constexpr uint32_t kSireLines = 100;
constexpr uint32_t kStrongFamilyLine = 10;
constexpr uint32_t kStrongFamilyShare = 10;

// Distance indexes of the race master.
constexpr uint32_t kIndex1200 = 2;
constexpr uint32_t kIndex1400 = 4;
constexpr uint32_t kIndex1600 = 7;
constexpr uint32_t kIndex2000 = 13;
constexpr uint32_t kIndex2200 = 15;
constexpr uint32_t kIndex2400 = 17;
constexpr uint32_t kIndex2500 = 18;

// Stored results the extra steps of a few big-race wins look at.
constexpr uint16_t kAutumnFinalCode = 0x9E60;
constexpr uint16_t kSpringFinalCode = 0xAE60;
constexpr uint16_t kAutumnAwayCode = 0x9D38;
constexpr uint16_t kSummerAwayCode = 0x7438;
constexpr uint16_t kYearEndCode = 0xCE60;
constexpr uint16_t kEarlySummerCode = 0x6668;
constexpr uint16_t kSpringFirstCode = 0x3E60;
constexpr uint16_t kSpringSecondCode = 0x5660;

// Ties a race index to its bit in a win word. The domestic and series tables share bigRaceWins,
// with bits 0 to 20 and 21 to 26, and bits 27 and 28 mark combined wins there; the away table has
// awayRaceWins to itself, so its numbers may start from 0 again.
struct BigRaceBit {
    uint16_t raceIndex;
    uint8_t bit;
};

constexpr BigRaceBit kDomesticBits[] = {
    {1590, 0}, {735, 1},  {643, 2},   {654, 3},   {690, 4},   {725, 5},   {742, 6},
    {751, 7},  {762, 8},  {828, 9},   {1108, 10}, {975, 11},  {1009, 12}, {990, 13},
    {1026, 14}, {1043, 15}, {2010, 16}, {1059, 17}, {2272, 18}, {2273, 19}, {1123, 20},
};
constexpr BigRaceBit kSeriesBits[] = {
    {1214, 21}, {1224, 22}, {1493, 23}, {1235, 24}, {1237, 25}, {1243, 26},
};
// Some questions below test these bits by number: 10 to 12 for races 253, 267 and 284, and 13 to
// 18 for CountBcRaceWins. Moving a race to another bit means changing them too.
constexpr BigRaceBit kAwayBits[] = {
    {153, 0},   {93, 1},    {109, 2},   {36, 3},    {117, 4},   {74, 5},    {113, 6},   {1347, 7},
    {144, 8},   {137, 9},   {253, 10},  {267, 11},  {284, 12},  {395, 13},  {396, 14},  {398, 15},
    {397, 16},  {2009, 17}, {399, 18},  {1304, 19}, {1303, 20}, {1379, 21}, {52, 22},   {1380, 23},
};
constexpr uint32_t kBit27 = 1u << 27;
constexpr uint32_t kBit28 = 1u << 28;
constexpr uint32_t kAwayBit24 = 1u << 24;
constexpr uint32_t kAwayBit25 = 1u << 25;

uint32_t Bit(uint32_t n) { return 1u << n; }

template <size_t N>
int FindBit(const BigRaceBit (&table)[N], uint32_t raceIndex) {
    for (const BigRaceBit& b : table)
        if (b.raceIndex == raceIndex) return b.bit;
    return -1;
}

// A race code carries the horse's age at the race, so the age now less that age gives the seasons
// gone by: a horse aged 5 with a code of age 3 gives 2. A code age above the horse's gives 5,
// where the unsigned subtraction would wrap to a huge number.
uint32_t YearsAgoOf(const CareerSummary& s, uint16_t code) {
    const uint32_t codeAge = GetCodeAge(code);
    const uint32_t age = static_cast<uint32_t>(s.age);
    return age >= codeAge ? age - codeAge : 5;
}


uint32_t MonthOf(uint16_t code) {
    uint32_t month = 0;
    DecodeRaceCodeCalendar(code, nullptr, &month, nullptr);
    return month;
}

// Places in a stored result count from 0, so runner 0 is the winner.
bool WonBy(uint16_t code, uint32_t yearsAgo, uint32_t horse) {
    return GetResultRunner(code, 0, yearsAgo) == horse;
}

// One race of the career walk: the race code, the season it was run in (years before this one)
// and the horse's place in its stored result (18 when not found).
class CareerWalk {
public:
    explicit CareerWalk(const CareerSummary& s) : s_(s) { Locate(static_cast<uint16_t>(GetHorseLastRace(s.horseId))); }

    uint16_t code() const { return code_; }
    uint32_t yearsAgo() const { return yearsAgo_; }
    uint32_t slot() const { return slot_; }
    bool won() const { return slot_ == 0; }

    // Moves to the race before; false at the first race (or at a broken chain).
    bool Back() {
        // The count is raised before it is tested, so the walk visits at most kMostCareerRaces
        // races with the starting one included: a limit of 3 would allow two moves. When false is
        // returned the walk stays on the race it had reached.
        if (++steps_ >= kMostCareerRaces) return false;
        const uint16_t previous = static_cast<uint16_t>(GetResultPrevRace(code_, slot_, yearsAgo_));
        if (!IsRaceCodeRacingAge(previous)) return false;
        Locate(previous);
        return true;
    }

private:
    void Locate(uint16_t code) {
        code_ = code;
        // The years must be worked out before the place is looked up, because the lookup needs
        // both the code and the season.
        yearsAgo_ = YearsAgoOf(s_, code);
        slot_ = FindResultRunner(code, s_.horseId, yearsAgo_);
    }

    const CareerSummary& s_;
    uint16_t code_ = kNoCode;
    uint32_t yearsAgo_ = 0;
    uint32_t slot_ = kNotFound;
    uint32_t steps_ = 0;
};

// A run of consecutive wins: closing it keeps the longest.
struct WinRun {
    uint32_t current = 0;
    uint32_t longest = 0;
    void Grow() { ++current; }
    void Close() {
        if (current > longest) longest = current;
        current = 0;
    }
};

void CountMonth(uint16_t code, uint32_t* febToJun, uint32_t* outsideFebToJun, uint32_t* augToDec,
                uint32_t* outsideAugToDec) {
    const uint32_t month = MonthOf(code);
    // Months count from 0, so 0 and 6 are January and July, which lie outside both spans. A race
    // in month 3 adds to febToJun and outsideAugToDec; either span and its outside counter
    // together make up the races counted.
    if (month == 0 || month == 6) {
        ++*outsideFebToJun;
        ++*outsideAugToDec;
    } else if (month <= 5) {
        ++*febToJun;
        ++*outsideAugToDec;
    } else {
        ++*augToDec;
        ++*outsideFebToJun;
    }
}

void CountStart(CareerSummary& s, uint16_t code, uint32_t yearsAgo) {
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t age = GetCodeAge(code);
    // This is an index of the race master and not metres: 1600 metres is 7, and the comparisons
    // rely on longer distances having higher indexes.
    const uint32_t distance = GetRaceDistanceIndex(race);
    ++s.starts;
    if (age == 2) ++s.startsAge2;
    else if (age == 3) ++s.startsAge3;
    else if (age == 4) ++s.startsAge4;
    if (IsTurfRace(race)) {
        ++s.turfStarts;
        if (distance <= kIndex1400) ++s.turfSprintStarts;
    } else {
        ++s.dirtStarts;
    }
    if (distance == kIndex1600) {
        ++s.mileStarts;
        if (IsGradedRace(race)) ++s.mileGradedStarts;
    }
    // Going 0 counts as firm, and any other value as soft.
    if (GetResultGoing(code, yearsAgo) != 0) ++s.softStarts;
    else ++s.firmStarts;
    CountMonth(code, &s.startsFebToJun, &s.startsOutsideFebToJun, &s.startsAugToDec, &s.startsOutsideAugToDec);
    if (IsGradedRace(race)) ++s.gradedStarts;
    if (IsGradeOneRace(race)) {
        ++s.g1Starts;
        if (race == 153) ++s.startsRace153;
        else if (race == 52) ++s.startsRace52;
    }
}

void MarkDomesticBigRaceWin(CareerSummary& s, uint16_t code, uint32_t race, uint32_t yearsAgo) {
    const int bit = FindBit(kDomesticBits, race);
    if (bit < 0) return;
    // The walk goes back in time, so these bits stand for wins already met, which came later in
    // the career. Races 690 and 1009 each look for the other's bit here, so the extra flag is set
    // whichever of the two is met first.
    const uint32_t before = s.bigRaceWins;
    s.bigRaceWins |= Bit(static_cast<uint32_t>(bit));
    switch (race) {
    case 690:
        ++s.winsRace690;
        // The other result is read directly for the same season, so it doesn't matter whether the
        // walk has reached that race.
        if (WonBy(kSpringFinalCode, yearsAgo, s.horseId)) s.bigRaceWins |= kBit28;
        if ((before & Bit(12)) != 0) SetHonourExtraFlag(s.honourSlot, 1);
        break;
    case 1009:
        if ((before & Bit(4)) != 0) SetHonourExtraFlag(s.honourSlot, 1);
        break;
    case 751:
        if (GetResultTime(code, 0, yearsAgo) <= 1453) s.fastDerbyWin = 1;
        break;
    case 828: ++s.winsRace828; break;
    case 1123: ++s.winsRace1123; break;
    case 1108:
        // One more year back means the season before: a 1108 win two years ago looks at the result
        // of three years ago.
        if (WonBy(kAutumnFinalCode, yearsAgo + 1, s.horseId)) s.bigRaceWins |= kBit27;
        break;
    default: break;
    }
}

void MarkSeriesRaceWin(CareerSummary& s, uint32_t race) {
    const int bit = FindBit(kSeriesBits, race);
    if (bit < 0) return;
    s.bigRaceWins |= Bit(static_cast<uint32_t>(bit));
    if (race == 1224) ++s.winsRace1224;
}

void MarkAwayBigRaceWin(CareerSummary& s, uint16_t code, uint32_t race, uint32_t yearsAgo) {
    const int bit = FindBit(kAwayBits, race);
    if (bit < 0) return;
    s.awayRaceWins |= Bit(static_cast<uint32_t>(bit));
    // Popularity counts from 0 for the favourite, so the tests for 11 or more below mean twelfth
    // choice or lower.
    const uint32_t popularity = GetResultPopularity(code, 0, yearsAgo);
    switch (race) {
    case 153:
        ++s.winsRace153;
        if (popularity >= 11) s.outsiderWinRace153 = 1;
        break;
    case 52:
        ++s.winsRace52;
        if (popularity >= 11) s.outsiderWinRace52 = 1;
        if (WonBy(kAutumnAwayCode, yearsAgo + 1, s.horseId)) s.awayRaceWins |= kAwayBit24;
        break;
    case 93:
        // Both other wins must come from the same season as this one, unlike the race 52 case,
        // which looks at the season before.
        if (WonBy(kSummerAwayCode, yearsAgo, s.horseId) && WonBy(kAutumnAwayCode, yearsAgo, s.horseId))
            s.awayRaceWins |= kAwayBit25;
        break;
    case 253:
    case 267:
    case 284: {
        // The runner-up's time less the winner's: stored times of 1460 and 1447 give 13, which is
        // just enough.
        const int32_t margin = GetResultTime(code, 1, yearsAgo) - GetResultTime(code, 0, yearsAgo);
        if (margin >= 13) s.wideMarginWin = 1;
        break;
    }
    default: break;
    }
}

void CountGradeOneWin(CareerSummary& s, uint16_t code, uint32_t race, uint32_t yearsAgo, uint32_t popularity) {
    const uint32_t age = GetCodeAge(code);
    const uint32_t distance = GetRaceDistanceIndex(race);
    const bool turf = IsTurfRace(race) != 0;
    ++s.g1Wins;
    if (age == 2) {
        ++s.g1WinsAge2;
    } else {
        // A win at three goes into both counters, since Age3Up takes in each age but two.
        if (age == 3) ++s.g1WinsAge3;
        ++s.g1WinsAge3Up;
    }
    if (turf) ++s.turfG1Wins;
    else ++s.dirtG1Wins;
    // The distance bands overlap on purpose of counting, so one win can raise several: on turf,
    // index 18 adds to both the long and the 2400 counter, and index 13 to both the 2000 and the
    // up-to-2000 counter. The last two bands take dirt wins as well.
    if (turf && distance >= kIndex2500) ++s.turfG1WinsLong;
    if (turf && distance >= kIndex2400 && distance <= kIndex2500) ++s.turfG1Wins2400;
    if (turf && distance >= kIndex2000 && distance <= kIndex2200) ++s.turfG1Wins2000;
    if (turf && distance >= kIndex1400 && distance <= kIndex1600) ++s.turfG1WinsMile;
    if (distance <= kIndex1200) ++s.g1WinsSprint;
    if (distance <= kIndex2000) ++s.g1WinsUpTo2000;
    // The first group that matches decides which bit table is used, and a race in none of the
    // groups still keeps the counts made above.
    if (IsDomesticRace(race)) {
        ++s.domesticG1Wins;
        const uint32_t course = GetRaceRacecourse(race);
        if (course == 4) ++s.g1WinsCourse4;
        else if (course == 0) ++s.g1WinsCourse0;
        MarkDomesticBigRaceWin(s, code, race, yearsAgo);
    } else if (IsSeriesRace(race)) {
        MarkSeriesRaceWin(s, race);
    } else if (IsAwayRace(race)) {
        if (IsRegionalAwayRace(race)) ++s.regionalG1Wins;
        else if (IsOverseasAwayRace(race)) ++s.overseasG1Wins;
        MarkAwayBigRaceWin(s, code, race, yearsAgo);
    }
    // Counting from 0, this covers the first three choices.
    if (popularity <= 2) s.g1WinAmongFavourites = 1;
}

void CountWin(CareerSummary& s, uint16_t code, uint32_t yearsAgo, uint32_t popularity) {
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t age = GetCodeAge(code);
    const uint32_t distance = GetRaceDistanceIndex(race);
    ++s.wins;
    if (age == 2) ++s.winsAge2;
    else if (age == 3) ++s.winsAge3;
    else if (age == 4) ++s.winsAge4;
    if (IsTurfRace(race)) {
        ++s.turfWins;
        if (distance <= kIndex1400) ++s.turfSprintWins;
    } else {
        ++s.dirtWins;
    }
    if (IsAwayRace(race)) ++s.awayWins;
    if (distance == kIndex1600) ++s.mileWins;
    if (GetResultGoing(code, yearsAgo) != 0) {
        ++s.softWins;
        if (IsGradedRace(race)) ++s.softGradedWins;
    } else {
        ++s.firmWins;
        if (IsGradedRace(race)) ++s.firmGradedWins;
    }
    CountMonth(code, &s.winsFebToJun, &s.winsOutsideFebToJun, &s.winsAugToDec, &s.winsOutsideAugToDec);
    if (IsGradeOneRace(race)) CountGradeOneWin(s, code, race, yearsAgo, popularity);
}

// Sorts one race by finishing place and returns the popularity so that the scan can store it
// without a second lookup. A place of 18, for a horse not found in the result, falls to unplaced,
// so wins, seconds, thirds and unplaced add up to the starts.
uint32_t CountFinish(CareerSummary& s, uint16_t code, uint32_t slot, uint32_t yearsAgo) {
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t popularity = GetResultPopularity(code, slot, yearsAgo);
    if (IsGradedRace(race) && popularity == 0) {
        ++s.gradedStartsFavourite;
        if (slot == 0) ++s.gradedWinsFavourite;
    }
    if (slot == 0) {
        CountWin(s, code, yearsAgo, popularity);
    } else if (slot == 1) {
        ++s.seconds;
        if (race == 1059) ++s.secondsRace1059;
    } else if (slot == 2) {
        ++s.thirds;
    } else {
        ++s.unplaced;
    }
    return popularity;
}

bool BothGraded(uint16_t a, uint16_t b) { return IsGradedRace(GetRaceIndexFromCode(a)) && IsGradedRace(GetRaceIndexFromCode(b)); }

// Walks back to the latest race of this index that the horse won; false when there is none.
bool WalkToWin(CareerWalk& walk, uint32_t race) {
    for (;;) {
        if (walk.won() && GetRaceIndexFromCode(walk.code()) == race) return true;
        if (!walk.Back()) return false;
    }
}

}  // namespace

// Frees just the taken-epithet flags, the one part that LoadCareerSummary carries over; the names
// and counters are reset by the load.
void ClearCareerSummary(CareerSummary& s) {
    for (int32_t& u : s.used) u = 0;
}

void LoadCareerSummary(CareerSummary& s, uint32_t horse, uint32_t honourSlot) {
    // The taken-epithet flags stay; every name and counter starts again from nothing.
    int32_t used[kEpithetCategories];
    // The flags are copied out because the assignment below wipes the whole summary.
    for (uint32_t i = 0; i < kEpithetCategories; ++i) used[i] = s.used[i];
    s = CareerSummary{};
    for (uint32_t i = 0; i < kEpithetCategories; ++i) s.used[i] = used[i];
    s.horseId = static_cast<uint16_t>(horse);
    s.honourSlot = static_cast<uint16_t>(honourSlot);
    s.sex = static_cast<int32_t>(GetHorseSex(horse));
    s.coatColour = static_cast<int32_t>(GetHorseCoatColour(horse));
    s.guts1 = static_cast<int32_t>(GetHorseGuts1(horse));
    s.flexibility2 = static_cast<int32_t>(GetHorseFlexibility2(horse));
    s.age = static_cast<int32_t>(GetHorseAge(horse));
    s.faceMark = static_cast<int32_t>(GetHorseFaceMark(horse));
    s.speed = static_cast<int32_t>(GetHorseSpeed(horse));
    s.stamina = static_cast<int32_t>(GetHorseStamina(horse));
    s.baseWeight = static_cast<int32_t>(GetHorseBaseWeight(horse));
    s.temper1 = static_cast<int32_t>(GetHorseTemper1(horse));
    s.distanceCode = static_cast<int32_t>(GetHorseDistanceCode(horse));
    s.traitFactor = static_cast<int32_t>(GetHorseTraitFactor(horse));
    s.growthType = static_cast<int32_t>(GetHorseGrowthType(horse));
    s.growthPersistence = static_cast<int32_t>(GetHorseGrowthPersistence(horse));
    s.health2 = static_cast<int32_t>(GetHorseHealth2(horse));
    s.temper2 = static_cast<int32_t>(GetHorseTemper2(horse));
    s.country = static_cast<int32_t>(GetHorseCountry(horse));
    // A stored name longer than the field is cut on a whole character.
    FormatString(s.horseName, "%s", GetHorseName(horse, 0));
    FormatString(s.sireName, "%s", GetHorseSireNameForm(horse, 0));
    FormatString(s.damName, "%s", GetHorseDamNameForm(horse, 0));
}

// Walks the career once, comparing each race with the one run after it, which the "later"
// variables hold. It adds to the counters, so a second call without a fresh load would double
// them.
void ScanCareerRuns(CareerSummary& s) {
    CareerWalk walk(s);
    uint16_t laterCode = kNoCode;
    uint32_t laterSlot = kNotFound;
    // Starting from the last race's own jockey makes the first comparison equal, so the flag falls
    // only on a real change of rider.
    uint32_t laterJockey = GetResultJockey(walk.code(), walk.slot(), walk.yearsAgo());
    bool sameJockey = true;
    uint32_t entry = 0;
    WinRun winRun, gradedRun, age4Run;
    do {
        const uint16_t code = walk.code();
        const uint32_t slot = walk.slot();
        const uint32_t yearsAgo = walk.yearsAgo();
        const uint32_t jockey = GetResultJockey(code, slot, yearsAgo);
        CountStart(s, code, yearsAgo);
        const uint32_t popularity = CountFinish(s, code, slot, yearsAgo);
        // A step counts a pair of neighbouring wins, so a single win gives 0 and three in a row
        // give 2. On the first pass laterSlot is 18, which keeps the empty laterCode from being
        // looked up.
        if (slot == 0 && laterSlot == 0) {
            winRun.Grow();
            // A pair with an ungraded race ends the graded run while the plain win run goes on.
            // The age test below works the same way, with both races needed at four or older.
            if (BothGraded(code, laterCode)) gradedRun.Grow();
            else gradedRun.Close();
            if (GetCodeAge(code) >= 4 && GetCodeAge(laterCode) >= 4) age4Run.Grow();
            else age4Run.Close();
        } else {
            winRun.Close();
            gradedRun.Close();
            age4Run.Close();
        }
        if (jockey != laterJockey) sameJockey = false;
        // The break is the gap before the later race, so it is judged one step on, when the race
        // before that win is known. Exactly 40 weeks is enough.
        if (laterSlot == 0 && IsGradeOneRace(GetRaceIndexFromCode(laterCode)) && GetWeeksBetweenCodes(code, laterCode) >= 40)
            s.g1WinAfterBreak = 1;
        // Entry 0 is the latest race, and higher numbers go back in time.
        if (entry < kHonourCareerEntries) AddHonourRaceEntry(s.honourSlot, entry, slot, yearsAgo, code, jockey, popularity);
        ++entry;
        laterCode = code;
        laterSlot = slot;
        laterJockey = jockey;
    } while (walk.Back());
    // A run that reaches back to the first race of the career is still open when the walk ends;
    // without these calls it wouldn't count towards the longest.
    winRun.Close();
    gradedRun.Close();
    age4Run.Close();
    s.longestWinRun = winRun.longest;
    s.longestGradedWinRun = gradedRun.longest;
    s.longestWinRunAge4Up = age4Run.longest;
    s.sameJockeyThroughout = sameJockey ? 1 : 0;
    SetHonourFirsts(s.honourSlot, s.wins);
    SetHonourSeconds(s.honourSlot, s.seconds);
    SetHonourThirds(s.honourSlot, s.thirds);
    SetHonourUnplaced(s.honourSlot, s.unplaced);
}

void MarkCourseRecordHolder(CareerSummary& s) {
    // Holders are matched by name, so the horse's name must be loaded. The loop goes on after a
    // match because a later slot may be a short-distance record, which sets the second flag.
    for (uint32_t i = 0; i < kRecordTimeEntries; ++i) {
        if (StrCompare(GetRecordHolderName(i), s.horseName) != 0) continue;
        s.courseRecordHolder = 1;
        if (IsShortRecordSlot(i)) s.shortCourseRecordHolder = 1;
    }
}

bool HasWonBigRace(const CareerSummary& s, uint32_t raceIndex) {
    // Which word to read depends on the table that holds the race: 1224 is bit 22 of bigRaceWins,
    // while 52 is bit 22 of awayRaceWins. A race in none of the tables gives false.
    int bit = FindBit(kDomesticBits, raceIndex);
    if (bit < 0) bit = FindBit(kSeriesBits, raceIndex);
    if (bit >= 0) return (s.bigRaceWins & Bit(static_cast<uint32_t>(bit))) != 0;
    bit = FindBit(kAwayBits, raceIndex);
    return bit >= 0 && (s.awayRaceWins & Bit(static_cast<uint32_t>(bit))) != 0;
}

namespace {
// Whole-number division rounds down: 3 of 8 gives 375 and 2 of 3 gives 666. A horse without starts
// gets 0 instead of a division by zero.
uint32_t PerMille(uint32_t part, uint32_t whole) { return part == 0 || whole == 0 ? 0 : part * 1000 / whole; }
}  // namespace

uint32_t GetWinRatio(const CareerSummary& s) { return PerMille(s.wins, s.starts); }
uint32_t GetWinPlaceRatio(const CareerSummary& s) { return PerMille(s.wins + s.seconds, s.starts); }
uint32_t GetTurfWinRatio(const CareerSummary& s) { return PerMille(s.turfWins, s.turfStarts); }
uint32_t GetDirtWinRatio(const CareerSummary& s) { return PerMille(s.dirtWins, s.dirtStarts); }

uint32_t GetLastRaceJockey(const CareerSummary& s) {
    const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(s.horseId));
    const uint32_t yearsAgo = YearsAgoOf(s, code);
    return GetResultJockey(code, FindResultRunner(code, s.horseId, yearsAgo), yearsAgo);
}

// Counts different races and not wins, since winning the same race twice sets the same bit.
bool HasThreeSeriesWins(const CareerSummary& s) {
    uint32_t n = 0;
    for (uint32_t bit = 21; bit <= 26; ++bit) n += (s.bigRaceWins >> bit) & 1;
    return n >= 3;
}

uint32_t CountBcRaceWins(const CareerSummary& s) {
    uint32_t n = 0;
    for (uint32_t bit = 13; bit <= 18; ++bit) n += (s.awayRaceWins >> bit) & 1;
    return n;
}

bool FindSireHonourRecord(const CareerSummary& s, uint32_t* record) {
    // Slot 0 is left out of the search, and so is the horse's own slot. The lowest matching slot
    // is taken, and *record is written only when true is returned.
    for (uint32_t i = 1; i < kHonourSlots; ++i) {
        if (!IsHonourSlotUsed(i) || i == s.honourSlot) continue;
        if (StrCompare(GetHonourHorseName(i), s.sireName) != 0) continue;
        *record = i;
        return true;
    }
    return false;
}

uint32_t GetSireFirstMainWin(const CareerSummary& s) {
    const uint32_t sire = GetHorseSire(s.horseId);
    // Numbers from kStallionNone up name no stallion, so they are answered with kNoRaceIndex and
    // not looked up.
    return sire < kStallionNone ? GetStallionMainWin(sire, 0) : kNoRaceIndex;
}

uint32_t GetDamBestRace(const CareerSummary& s) {
    const uint32_t dam = GetHorseDam(s.horseId);
    return dam < kBroodmareNone ? GetBroodmareBestRace(dam) : kNoRaceIndex;
}

bool IsUnbeatenBeforeRace253(const CareerSummary& s) {
    // Races 253, 267 and 284 must all be won; testing the bits first spares the walk for the other
    // horses.
    if ((s.awayRaceWins & (Bit(10) | Bit(11) | Bit(12))) != (Bit(10) | Bit(11) | Bit(12))) return false;
    CareerWalk walk(s);
    if (!IsRaceCodeRacingAge(walk.code())) return false;
    // The walk stops at the latest 253 win, so defeats after it don't matter. Two wins followed by
    // that win pass; a career that began with it fails at the next step.
    if (!WalkToWin(walk, 253)) return false;
    // The race before the win must exist, and every race before it must be a win too.
    if (!walk.Back()) return false;
    do {
        if (!walk.won()) return false;
    } while (walk.Back());
    return true;
}

bool HasSeasonGradedStreak(const CareerSummary& s) {
    if ((s.bigRaceWins & Bit(9)) == 0 || (s.bigRaceWins & Bit(13)) == 0) return false;
    // The longest graded run is counted in pairs like the run below, so a value under 5 already
    // rules out a streak and the walk is skipped. ScanCareerRuns must therefore have run.
    if (s.temper1 != 0 || s.distanceCode > 6 || s.guts1 != 3 || s.flexibility2 > 1 || s.speed < 75 ||
        s.longestGradedWinRun < 5)
        return false;
    CareerWalk walk(s);
    uint16_t laterCode = walk.code();
    uint32_t laterYears = walk.yearsAgo();
    bool laterWon = walk.won();
    uint32_t run = 0;
    bool mark828 = false;
    bool mark990 = false;
    // Counting starts at 1 because the latest race was read before the loop.
    for (uint32_t seen = 1; seen < s.starts && walk.Back(); ++seen) {
        const uint16_t code = walk.code();
        // Both races of a pair must be graded wins of one season, so five pairs mean six such wins
        // in a row. Anything else drops the run together with its two marks.
        if (walk.yearsAgo() == laterYears && walk.won() && laterWon && BothGraded(code, laterCode)) {
            ++run;
            const uint32_t race = GetRaceIndexFromCode(code);
            if (race == 828) mark828 = true;
            if (race == 990) mark990 = true;
        } else {
            run = 0;
            mark828 = false;
            mark990 = false;
        }
        if (run >= 5 && mark828 && mark990) return true;
        laterCode = code;
        laterYears = walk.yearsAgo();
        laterWon = walk.won();
    }
    return false;
}

bool HasDirtDebutTurfCareer(const CareerSummary& s) {
    if (s.country == 0 || (s.bigRaceWins & Bit(5)) == 0 || (s.bigRaceWins & Bit(17)) == 0) return false;
    // The ratio is per mille, so 900 means nine wins in ten starts.
    if (s.regionalG1Wins + s.overseasG1Wins == 0 || GetWinRatio(s) < 900) return false;
    CareerWalk walk(s);
    for (uint32_t n = 0; n < s.starts; ++n) {
        if (n > 0 && !walk.Back()) return true;
        const uint32_t race = GetRaceIndexFromCode(walk.code());
        // The walk runs backwards, so the first three races of the career come last: with 10
        // starts they are n = 7, 8 and 9. Turf is refused there, and dirt in the races after them.
        const bool firstThree = n + 3 >= s.starts;
        if (firstThree ? IsTurfRace(race) != 0 : IsDirtRace(race) != 0) return false;
    }
    return true;
}

bool WonRace751Early(const CareerSummary& s) {
    if ((s.bigRaceWins & Bit(7)) == 0) return false;
    CareerWalk walk(s);
    if (!WalkToWin(walk, 751)) return false;
    // Counts the races before the win: as the third start it has two and passes, as the fourth it
    // has three and fails.
    for (uint32_t before = 0; walk.Back();)
        if (++before > 2) return false;
    return true;
}

uint32_t CountAlternatingBigRaceStreak(const CareerSummary& s) {
    if ((s.bigRaceWins & Bit(9)) == 0 || (s.bigRaceWins & Bit(20)) == 0) return 0;
    CareerWalk walk(s);
    for (;;) {
        const uint32_t race = GetRaceIndexFromCode(walk.code());
        if (walk.won() && (race == 828 || race == 1123)) break;
        if (!walk.Back()) return 0;
    }
    // Going back in time from that win: the year-end race one season on, the early-summer race of
    // that season, and so on by turns (after a 1123 win the early-summer race of its own season
    // comes first).
    uint32_t season = walk.yearsAgo();
    // From an 828 win one year ago the checks go to the year-end race two years ago, the
    // early-summer race two years ago, then the year-end race three years ago. From a 1123 win
    // this season they begin with this season's early-summer race. The starting win itself isn't
    // counted.
    bool yearEndNext = GetRaceIndexFromCode(walk.code()) == 828;
    if (yearEndNext) ++season;
    uint32_t count = 0;
    for (uint32_t guard = 0; guard < kMostCareerRaces && season <= 5; ++guard) {
        const uint16_t code = yearEndNext ? kYearEndCode : kEarlySummerCode;
        // The stored results are asked directly, so other races run in between don't break the
        // streak; the first of these two races not won by the horse does.
        if (!WonBy(code, season, s.horseId)) break;
        ++count;
        if (yearEndNext) {
            yearEndNext = false;
        } else {
            yearEndNext = true;
            ++season;
        }
    }
    return count;
}

bool WonRace1009AgainstDoubleWinner(const CareerSummary& s) {
    if ((s.bigRaceWins & Bit(12)) == 0 || s.winsRace690 != 2 || s.coatColour != 1 || s.flexibility2 != 3)
        return false;
    CareerWalk walk(s);
    if (!WalkToWin(walk, 1009)) return false;
    // Both winners are taken from the season of the 1009 win, and they must be one and the same
    // horse, other than this one.
    const uint32_t first = GetResultRunner(kSpringFirstCode, 0, walk.yearsAgo());
    const uint32_t second = GetResultRunner(kSpringSecondCode, 0, walk.yearsAgo());
    return first == second && first != s.horseId;
}

bool HasStrongSireFamily(const CareerSummary& s) {
    if (GetSireLineParent(GetHorseSireLine(s.horseId)) != kStrongFamilyLine) return false;
    // The family's share is summed over its lines for each region separately, and a single region
    // below 10 is enough to refuse. Free line slots are skipped.
    for (uint32_t region = 0; region < 3; ++region) {
        uint32_t share = 0;
        for (uint32_t line = 0; line < kSireLines; ++line)
            if (!IsSireLineFree(line) && GetSireLineParent(line) == kStrongFamilyLine)
                share += GetSireLineShare(region, line);
        if (share < kStrongFamilyShare) return false;
    }
    return true;
}

uint32_t CountJockeySkills(uint32_t jockey) {
    uint32_t n = 0;
    // Skills are numbered from 1, so the loop includes 12.
    for (uint32_t skill = 1; skill <= 12; ++skill) n += HasJockeySpecialSkill(jockey, skill) != 0 ? 1 : 0;
    return n;
}
