// The epithet of a horse entering the hall of fame: the first of 130 tests, in their fixed order,
// that holds for its career summary and whose category no other honoured horse holds.
#include "honours/hall_of_fame_epithets.h"

#include <initializer_list>
#include <memory>

#include "database/rules/chronicle_sources.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/rules/sire_line_shares.h"
#include "framework/strings.h"

namespace {

using Summary = CareerSummary;

// Chooses a title number for a horse by trying a fixed table of yes-or-no tests on its career
// summary. ChooseHallOfFameEpithet builds the summary in the order clear, load, scan;
// ChooseEpithetFromSummary then flags the taken numbers, adds the course-record marks and returns
// the first free number whose test holds. A test's position in the table is both its priority and
// the number it yields, so moving an entry changes both. Many tests are looser forms of earlier
// ones and serve as fallbacks once the stricter number is taken.
constexpr uint32_t kNoEpithet = kHonourNoTitle;
// Ids from this value on mean no trainer; kJockeyNone does the same for jockeys. Compare an id
// with them before using it for a lookup.
constexpr uint32_t kTrainerNone = 222;
constexpr uint32_t kJockeyNone = 400;

// Takes race indices, not bit positions, and stops at the first race not won. An empty list would
// give true, while WonAny gives false for one.
bool WonAll(const Summary& s, std::initializer_list<uint32_t> races) {
    for (uint32_t r : races)
        if (!HasWonBigRace(s, r)) return false;
    return true;
}
bool WonAny(const Summary& s, std::initializer_list<uint32_t> races) {
    for (uint32_t r : races)
        if (HasWonBigRace(s, r)) return true;
    return false;
}
// This and the two helpers below read a win set by bit position, whereas HasWonBigRace is asked by
// race index. The two kinds of number must not be mixed.
bool Bit27(const Summary& s) { return (s.bigRaceWins >> 27) & 1; }
bool AwayBit24(const Summary& s) { return (s.awayRaceWins >> 24) & 1; }
bool AwayBit25(const Summary& s) { return (s.awayRaceWins >> 25) & 1; }
// Both ends are included.
bool Between(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }
// Coat codes 6, 7 and 8 only. Code 9 is left out here and has tests of its own, 027 to 031.
bool IsGrey(const Summary& s) { return Between(s.coatColour, 6, 8); }

uint32_t Sire(const Summary& s) { return GetHorseSire(s.horseId); }
// Must be checked before the sire's number is passed to the stallion getters, since a horse may
// have no sire there.
bool HasSire(const Summary& s) { return Sire(s) < kStallionNone; }

bool SireHolds(const Summary& s, uint32_t category) {
    uint32_t record = 0;
    // The record number is meaningful only when the search succeeds, so the title is read second.
    // A sire outside the hall gives false.
    return FindSireHonourRecord(s, &record) && GetHonourTitle(record) == category;
}

// The colt to a female rider, or the filly to a male one.
bool RiderOfTheOtherSex(const Summary& s, uint32_t jockey) {
    const bool female = IsJockeyFemale(jockey) != 0;
    return (s.sex == 1 && !female) || (s.sex == 0 && female);
}

// A stored record (first..29, not the horse's own) with this dam and sex.
bool HonouredSibling(const Summary& s, int32_t sex) {
    // Starts at 1, so slot 0 is not searched, and the horse's own slot is skipped or it would
    // count as its own sibling.
    for (uint32_t i = 1; i < kHonourSlots; ++i) {
        if (!IsHonourSlotUsed(i) || i == s.honourSlot) continue;
        // The dam is matched by the text of her name, because that is what both the hall record
        // and the summary hold. Two dams with the same name count as one.
        if (StrCompare(GetHonourDamName(i), s.damName) == 0 && GetHonourHorseSex(i) == static_cast<uint32_t>(sex))
            return true;
    }
    return false;
}

bool SireLineHasNoStallions(const Summary& s) {
    // Looks up the sire's line without checking that there is a sire; both callers, tests 042 and
    // 084, check HasSire first.
    return GetSireLineStallionCount(0, GetStallionLine(Sire(s))) == 0;
}

// Months "February to June" and "August to December" of the seasonal rows.
bool SpringOnly(const Summary& s) {
    // All of at least 10 starts inside the window are won and none of at least 10 outside it. The
    // ratio then limits how far the winning part may outweigh the other: 20 wins in 30 starts is
    // about 667 and passes, 25 in 35 is about 714 and fails.
    return s.startsFebToJun >= 10 && s.startsFebToJun == s.winsFebToJun && s.startsOutsideFebToJun >= 10 &&
           s.winsOutsideFebToJun == 0 && GetWinRatio(s) <= 700;
}
bool AutumnOnly(const Summary& s) {
    return s.startsAugToDec >= 10 && s.startsAugToDec == s.winsAugToDec && s.startsOutsideAugToDec >= 10 &&
           s.winsOutsideAugToDec == 0 && GetWinRatio(s) <= 700;
}

bool PlacedEveryTime(const Summary& s, uint32_t minStarts) {
    // A ratio of 1000 allows second places as well as wins, so the seconds are capped separately.
    // With a minimum of 20, a career of 19 wins and 1 second passes, while 18 wins and 2 seconds
    // fails.
    return GetWinPlaceRatio(s) == 1000 && s.seconds <= 1 && s.starts >= minStarts;
}

// The two sets of three below and this one are shared by several tests, so changing a race index
// here shifts all of those titles together.
bool Classic3(const Summary& s) { return WonAll(s, {654, 751, 1009}); }
bool FillyTriple(const Summary& s) { return WonAll(s, {643, 742, 975}); }
bool AwayTriple(const Summary& s) { return WonAll(s, {253, 267, 284}); }

// Test 003 asks for the same races and record but for coat codes 6-8 instead of 2, so a horse can
// meet only one of the two.
bool EpithetTest000(const Summary& s) { return WonAll(s, {284, 267}) && s.coatColour == 2 && PlacedEveryTime(s, 20); }
bool EpithetTest001(const Summary& s) {
    return AwayBit24(s) && s.starts >= 15 && GetWinRatio(s) == 1000 && s.baseWeight <= 440;
}
// Needs the horse's sire to stand in the hall under category 1, the number just before this one.
// Tests 007 and 010 follow the same pattern with categories 6 and 9.
bool EpithetTest002(const Summary& s) { return AwayBit24(s) && PlacedEveryTime(s, 10) && SireHolds(s, 1); }
bool EpithetTest003(const Summary& s) { return WonAll(s, {284, 267}) && IsGrey(s) && PlacedEveryTime(s, 20); }
bool EpithetTest004(const Summary& s) {
    return s.regionalG1Wins >= 7 && WonAll(s, {153, 395}) && s.longestWinRun >= 14;
}
bool EpithetTest005(const Summary& s) {
    // The same near-perfect record as PlacedEveryTime, spelled out because the number of starts
    // here has an upper limit too.
    return WonAll(s, {52, 93, 109}) && GetWinPlaceRatio(s) == 1000 && s.seconds <= 1 && Between(s.starts, 8, 10);
}
bool EpithetTest006(const Summary& s) { return s.starts >= 17 && GetWinRatio(s) >= 800 && IsUnbeatenBeforeRace253(s); }
bool EpithetTest007(const Summary& s) {
    return WonAll(s, {284, 395}) && s.starts >= 10 && GetWinRatio(s) >= 700 && SireHolds(s, 6);
}
bool EpithetTest008(const Summary& s) {
    return AwayTriple(s) && s.starts >= 25 && GetWinRatio(s) >= 700 && s.regionalG1Wins >= 9 &&
           s.longestWinRunAge4Up >= 6;
}
bool EpithetTest009(const Summary& s) {
    return WonAll(s, {52, 117, 74, 113}) && s.starts >= 10 && GetWinRatio(s) >= 800 && s.flexibility2 == 3 &&
           s.guts1 <= 1;
}
bool EpithetTest010(const Summary& s) {
    return WonAll(s, {93, 109, 117}) && s.starts <= 8 && GetWinRatio(s) >= 800 && SireHolds(s, 9);
}
bool EpithetTest011(const Summary& s) {
    return WonAll(s, {1347, 396, 1059, 113, 144, 137}) && s.starts >= 20 && s.flexibility2 >= 2;
}
// At least four grade-one wins at age two and none from age three on.
bool EpithetTest012(const Summary& s) { return HasWonBigRace(s, 1304) && s.g1WinsAge2 >= 4 && s.g1WinsAge3Up == 0; }
bool EpithetTest013(const Summary& s) {
    // The minimum of 6 matters to the equality after it: without it, a horse with no such starts
    // would match as 0 equals 0.
    return Bit27(s) && s.turfSprintStarts >= 6 && s.turfSprintStarts == s.turfSprintWins &&
           s.shortCourseRecordHolder != 0;
}
bool EpithetTest014(const Summary& s) { return AwayBit25(s) && s.starts <= 6 && GetWinRatio(s) == 1000; }
bool EpithetTest015(const Summary& s) { return Classic3(s) && s.starts <= 6 && GetWinRatio(s) == 1000; }
bool EpithetTest016(const Summary& s) {
    return AwayTriple(s) && s.starts >= 20 && GetWinPlaceRatio(s) >= 800 && s.wideMarginWin != 0;
}
bool EpithetTest017(const Summary& s) {
    return WonAll(s, {690, 1123, 828, 1009}) && s.courseRecordHolder != 0 && GetHorseRunnerCodeC(s.horseId) == 1;
}
bool EpithetTest018(const Summary& s) {
    // The count must come out exactly: one grade-one win is allowed beyond those of races 1123 and
    // 828, and race 2273 is required. Two wins of each give 2 + 2 + 1 = 5, and a sixth grade-one
    // win fails the test.
    return CountAlternatingBigRaceStreak(s) >= 2 && HasWonBigRace(s, 2273) && s.g1Wins == s.winsRace1123 + s.winsRace828 + 1;
}
bool EpithetTest019(const Summary& s) {
    const uint32_t sireWin = GetSireFirstMainWin(s);
    return (Classic3(s) || FillyTriple(s)) && (sireWin == 1307 || sireWin == 1309 || sireWin == 1310) &&
           GetDamBestRace(s) == 1308;
}
// Holds for a horse of sex 1 that won the three races Classic3 asks for; test 015 is tried earlier
// and takes any sex, but only with at most 6 starts, all won.
bool EpithetTest020(const Summary& s) { return Classic3(s) && s.sex == 1; }
bool EpithetTest021(const Summary& s) {
    // The last three conditions ask for one race from each of the pairs 643/654, 742/751 and
    // 975/1009, and the first two ask that both sets of three be touched. Wins of 643, 751 and
    // 1009 pass; 654, 751 and 1009 alone fail, as none of them is in the first set.
    return WonAny(s, {643, 742, 975}) && WonAny(s, {654, 751, 1009}) && WonAny(s, {643, 654}) &&
           WonAny(s, {742, 751}) && WonAny(s, {975, 1009});
}
bool EpithetTest022(const Summary& s) { return s.starts >= 50 && GetWinPlaceRatio(s) >= 700; }
bool EpithetTest023(const Summary& s) { return WonAll(s, {654, 751, 1059, 1123}) && s.g1WinAfterBreak != 0; }
bool EpithetTest025(const Summary& s) {
    return HasWonBigRace(s, 1043) && s.flexibility2 == 3 && s.courseRecordHolder != 0 && s.coatColour == 3;
}
bool EpithetTest026(const Summary& s) {
    return WonAll(s, {1043, 762, 1108, 36}) && s.g1Wins >= 5 && s.longestGradedWinRun >= 7 &&
           s.courseRecordHolder != 0;
}
// Tests 027 to 031 grade coat code 9 by sex and grade-one wins. A horse of sex 0 with 7 wins meets
// 027, 030 and 031, so it falls to the next of these when one is taken; sex 1 has only 028, from 5
// wins, and then 029.
bool EpithetTest027(const Summary& s) { return s.coatColour == 9 && s.sex == 0 && s.g1Wins >= 7; }
bool EpithetTest028(const Summary& s) { return s.coatColour == 9 && s.sex == 1 && s.g1Wins >= 5; }
bool EpithetTest029(const Summary& s) { return s.coatColour == 9 && s.sex == 1; }
bool EpithetTest030(const Summary& s) { return s.coatColour == 9 && s.sex == 0 && s.g1Wins >= 5; }
bool EpithetTest031(const Summary& s) { return s.coatColour == 9 && s.sex == 0; }
bool EpithetTest032(const Summary& s) {
    // The jockey of the last race speaks for the whole career only because sameJockeyThroughout
    // has been checked first.
    if (!WonAll(s, {1009, 990, 690}) || s.sameJockeyThroughout == 0) return false;
    const uint32_t j = GetLastRaceJockey(s);
    return RiderOfTheOtherSex(s, j) && GetJockeyAge(j) <= 25 && GetJockeyGradedWins(j) <= 5 &&
           CountJockeySkills(j) >= 4;
}
bool EpithetTest033(const Summary& s) {
    // Drops the race and graded-win conditions of test 032 and raises the age limit from 25 to 28,
    // but asks for 6 skills instead of 4.
    if (s.sameJockeyThroughout == 0) return false;
    const uint32_t j = GetLastRaceJockey(s);
    return RiderOfTheOtherSex(s, j) && GetJockeyAge(j) <= 28 && CountJockeySkills(j) >= 6;
}
bool EpithetTest034(const Summary& s) {
    // Unbeaten on firm going over at least 10 starts and without a graded win on soft. Test 035 is
    // the reverse, with 8 soft starts, trait factor 3 and either sex.
    return s.sex == 0 && s.traitFactor == 0 && s.turfStarts >= 20 && s.firmStarts >= 10 &&
           s.firmStarts == s.firmWins && s.softGradedWins == 0;
}
bool EpithetTest035(const Summary& s) {
    return s.turfStarts >= 20 && s.traitFactor == 3 && s.softStarts >= 8 && s.softStarts == s.softWins &&
           s.firmGradedWins == 0;
}
// Tests 036 to 039 cross the two seasons with the two sexes, so one seasonal record leads to a
// different title for each sex.
bool EpithetTest036(const Summary& s) { return SpringOnly(s) && s.sex == 0; }
bool EpithetTest037(const Summary& s) { return AutumnOnly(s) && s.sex == 0; }
bool EpithetTest038(const Summary& s) { return SpringOnly(s) && s.sex == 1; }
bool EpithetTest039(const Summary& s) { return AutumnOnly(s) && s.sex == 1; }
bool EpithetTest041(const Summary& s) {
    // The minimum of 3 graded starts as favourite gives the zero wins after it a meaning;
    // otherwise a horse that was never favourite would pass that part.
    return WonAny(s, {690, 990}) && HasWonBigRace(s, 1123) && s.g1WinAmongFavourites == 0 && s.gradedStartsFavourite >= 3 &&
           s.gradedWinsFavourite == 0;
}
bool EpithetTest042(const Summary& s) {
    // Leaves before the stallion lookups below when there is no sire.
    if (!WonAll(s, {654, 751}) || !HasSire(s)) return false;
    const uint32_t sire = Sire(s);
    // The sire must have been at the ranch for exactly as many years as the horse is old, and his
    // line must have no stallions counted.
    return IsStallionRetired(sire) && GetStallionYearsAtRanch(sire) == static_cast<uint32_t>(s.age) &&
           SireLineHasNoStallions(s);
}
bool EpithetTest043(const Summary& s) {
    // Describes a career with a gap: all of at least 4 starts won at two, none of at least 4 at
    // three, then at least 4 wins at four.
    return s.sex == 1 && s.startsAge2 >= 4 && s.startsAge2 == s.winsAge2 && s.startsAge3 >= 4 && s.winsAge3 == 0 &&
           s.winsAge4 >= 4 && s.baseWeight <= 440;
}
bool EpithetTest044(const Summary& s) {
    return WonAll(s, {2273, 654, 751, 1009, 1123}) && s.coatColour == 1 && GetHorseRaceOptionC(s.horseId) != 0 &&
           s.flexibility2 == 3;
}
// The second argument is the horse's own sex, so tests 045 and 046 look for a sibling of the same
// sex.
bool EpithetTest045(const Summary& s) { return s.sex == 1 && HonouredSibling(s, 1); }
bool EpithetTest046(const Summary& s) { return s.sex == 0 && HonouredSibling(s, 0); }
bool EpithetTest048(const Summary& s) {
    return s.country != 0 && HasWonBigRace(s, 2273) && Between(static_cast<int32_t>(s.starts), 8, 12) && s.starts == s.wins &&
           s.courseRecordHolder != 0 && !HasWonBigRace(s, 751) && s.awayWins == 0;
}
bool EpithetTest049(const Summary& s) {
    // The equality means no grade-one win besides those of races 1123 and 828: one of 1123 and two
    // of 828 need a total of exactly 3.
    return WonAll(s, {828, 1123}) && IsGrey(s) && s.starts >= 20 && s.g1Wins == s.winsRace1123 + s.winsRace828;
}
bool EpithetTest050(const Summary& s) {
    if (!WonAll(s, {690, 1009})) return false;
    // Unlike HonouredSibling, this search includes slot 0.
    for (uint32_t i = 0; i < kHonourSlots; ++i) {
        if (!IsHonourSlotUsed(i) || i == s.honourSlot) continue;
        // The sire is matched by name, and his record must also carry the extra flag. A namesake
        // without the flag does not stop the search.
        if (StrCompare(GetHonourHorseName(i), s.sireName) == 0 && GetHonourExtraFlag(i) != 0) return true;
    }
    return false;
}
bool EpithetTest051(const Summary& s) {
    return WonAll(s, {654, 751, 1009, 1059, 1123, 690}) && s.g1Wins >= 7 && s.sex == 0 && s.coatColour == 0;
}
bool EpithetTest052(const Summary& s) {
    return s.age == 3 && WonAll(s, {2273, 751}) && !HasWonBigRace(s, 654) && s.coatColour == 1 && s.fastDerbyWin != 0 &&
           s.temper1 == 0 && s.guts1 == 3 && s.flexibility2 <= 1;
}
bool EpithetTest053(const Summary& s) {
    // Unbeaten at a mile but with an overall ratio of at most 800, so the defeats must have come
    // at other distances.
    return WonAll(s, {762, 1043}) && s.mileStarts == s.mileWins && s.mileGradedStarts >= 5 && s.guts1 <= 1 &&
           s.flexibility2 == 3 && GetWinRatio(s) <= 800 && s.growthType >= 2;
}
bool EpithetTest054(const Summary& s) {
    return HasWonBigRace(s, 751) && s.health2 == 0 && s.guts1 <= 1 && s.flexibility2 == 3 && s.starts <= 9 &&
           WonRace751Early(s);
}
bool EpithetTest055(const Summary& s) {
    return WonAll(s, {654, 751, 1009, 1123}) && WonAny(s, {690, 990}) && s.coatColour == 0 &&
           GetWinPlaceRatio(s) == 1000 && GetWinRatio(s) >= 800 && s.starts <= 20 && s.sex == 0;
}
bool EpithetTest056(const Summary& s) {
    // Exactly one grade-one win at two and three together, so two or more at those ages rule the
    // horse out as surely as none.
    return WonAll(s, {1009, 690, 828}) && s.g1WinsAge3 + s.g1WinsAge2 == 1 && s.growthType == 3 &&
           s.growthPersistence == 3 && s.distanceCode >= 8 && GetWinPlaceRatio(s) >= 800 && s.sex == 0 && IsGrey(s);
}
bool EpithetTest057(const Summary& s) {
    return s.flexibility2 >= 2 && s.guts1 >= 2 && s.temper2 >= 2 && s.speed >= 70 && s.turfStarts >= 15 &&
           GetWinPlaceRatio(s) >= 800 && s.unplaced == 0;
}
bool EpithetTest058(const Summary& s) {
    // Both the horse and its sire need coat codes 6-8; HasSire stands before the lookup because
    // the conditions are evaluated from left to right.
    return IsGrey(s) && s.turfG1Wins >= 3 && s.flexibility2 >= 2 && s.guts1 <= 1 && HasSire(s) &&
           Between(static_cast<int32_t>(GetStallionCoatColour(Sire(s))), 6, 8);
}
bool EpithetTest059(const Summary& s) {
    return s.guts1 == 3 && s.temper2 >= 2 && s.baseWeight <= 440 && s.temper1 == 0;
}
bool EpithetTest060(const Summary& s) {
    // Race 153 must have been run at least once and not won, which the bit set alone could not
    // tell from never having run it.
    return s.sex == 1 && HasWonBigRace(s, 1590) && HasThreeSeriesWins(s) && s.startsRace153 >= 1 && !HasWonBigRace(s, 153) &&
           GetDirtWinRatio(s) >= GetTurfWinRatio(s);
}
bool EpithetTest061(const Summary& s) {
    return AwayBit25(s) && s.coatColour == 0 && GetWinPlaceRatio(s) == 1000 && s.starts >= 15;
}
bool EpithetTest062(const Summary& s) {
    if (!WonAll(s, {2273, 654, 751})) return false;
    const uint32_t trainer = GetHorseTrainer(s.horseId);
    // The trainer id is compared with kTrainerNone before the speciality is read, so a horse
    // without a trainer fails here.
    return s.flexibility2 <= 2 && s.guts1 == 3 && GetWinPlaceRatio(s) == 1000 && s.seconds <= 1 && s.starts <= 10 &&
           s.coatColour == 2 && s.health2 == 3 && trainer < kTrainerNone && GetTrainerSpeciality(trainer) == 6;
}
bool EpithetTest063(const Summary& s) {
    return WonAll(s, {762, 990}) && s.distanceCode <= 4 && HasSire(s) && GetStallionDistanceCode(Sire(s)) <= 3;
}
bool EpithetTest064(const Summary& s) {
    return HasWonBigRace(s, 1059) && s.sex == 1 && s.guts1 == 3 && s.flexibility2 <= 1 && s.temper1 == 0;
}
bool EpithetTest065(const Summary& s) {
    return HasWonBigRace(s, 1123) && WonAny(s, {690, 990}) && s.sex == 1 && s.coatColour == 1 && s.baseWeight <= 430;
}
bool EpithetTest066(const Summary& s) {
    return WonAll(s, {654, 751, 1009, 990}) && s.flexibility2 == 3 && s.guts1 <= 1 && s.coatColour == 1 &&
           s.sex == 0;
}
bool EpithetTest067(const Summary& s) { return FillyTriple(s) && s.coatColour == 4 && GetWinRatio(s) >= 800; }
bool EpithetTest068(const Summary& s) {
    // Exactly two wins of race 1123; a third win fails the test.
    return IsGrey(s) && s.winsRace1123 == 2 && WonAll(s, {762, 1043}) && GetWinPlaceRatio(s) >= 900 && s.starts >= 30 &&
           s.sex == 0;
}
bool EpithetTest069(const Summary& s) {
    return WonAll(s, {654, 1123, 828}) && s.coatColour == 0 && s.guts1 >= 2 && s.flexibility2 >= 1 && s.sex == 0;
}
bool EpithetTest070(const Summary& s) {
    return HasWonBigRace(s, 1123) && WonAny(s, {690, 990}) && s.guts1 >= 1 && s.flexibility2 >= 2 && s.coatColour == 2 &&
           s.sex == 0;
}
bool EpithetTest071(const Summary& s) { return s.starts == 10 && s.wins == 10 && HasWonBigRace(s, 751) && s.sex == 0; }
bool EpithetTest072(const Summary& s) {
    return WonAll(s, {643, 742}) && !HasWonBigRace(s, 975) && s.guts1 == 3 && s.flexibility2 <= 2 && s.coatColour == 5 &&
           s.baseWeight >= 490;
}
bool EpithetTest073(const Summary& s) {
    return WonAny(s, {690, 1009}) && WonAny(s, {735, 1108}) && s.health2 == 3 &&
           GetHorseRunnerCodeA(s.horseId) == 0 && s.sex == 0;
}
bool EpithetTest074(const Summary& s) {
    // Depends on the player's reputation as well as on the horse, so the same career can pass at
    // one time and fail at another.
    if (GetOwnerReputation(kOwnerPlayer) < 1000 || GetWinRatio(s) != 1000) return false;
    const uint32_t jockey = GetHorseJockey(s.horseId);
    // Uses the jockey assigned to the horse, not the one of its last race as tests 032 and 033 do.
    // Having none fails the test.
    if (jockey >= kJockeyNone || CountJockeySkills(jockey) < 6) return false;
    const uint32_t trainer = GetHorseTrainer(s.horseId);
    // A real trainer must have 0 in all five history entries. For a horse without a trainer the
    // loop finds nothing to reject.
    for (uint32_t k = 0; k < 5; ++k)
        if (trainer < kTrainerNone && GetTrainerRankHistory(trainer, k) != 0) return false;
    return true;
}
bool EpithetTest075(const Summary& s) {
    return (AwayBit25(s) || AwayTriple(s)) && s.g1Wins >= 15 && GetWinRatio(s) == 1000;
}
bool EpithetTest076(const Summary& s) { return Classic3(s) && s.g1Wins >= 10 && GetWinRatio(s) == 1000; }
bool EpithetTest077(const Summary& s) { return s.g1Wins >= 20 && GetWinPlaceRatio(s) >= 900; }
bool EpithetTest078(const Summary& s) {
    // Exactly two wins are asked for here and in test 079; three or more are met by test 081
    // instead. Test 079 is the milder form, which accepts a win-place ratio of 1000 and drops the
    // Classic3 route.
    return (Classic3(s) || AwayTriple(s) || AwayBit25(s)) && CountBcRaceWins(s) == 2 && GetWinRatio(s) == 1000;
}
bool EpithetTest079(const Summary& s) {
    return (AwayTriple(s) || AwayBit25(s)) && CountBcRaceWins(s) == 2 && GetWinPlaceRatio(s) == 1000;
}
bool EpithetTest080(const Summary& s) { return s.winsRace52 >= 3; }
bool EpithetTest081(const Summary& s) { return CountBcRaceWins(s) >= 3; }
bool EpithetTest082(const Summary& s) {
    return WonAll(s, {1224, 1493, 153}) && s.g1Wins <= 6 && s.sex == 0 &&
           (s.coatColour == 1 || s.coatColour == 4 || s.coatColour == 5);
}
bool EpithetTest083(const Summary& s) {
    // Codes from 6 upwards include 9, unlike IsGrey. The sire is checked here because the lookups
    // below need him.
    if (!(s.coatColour >= 6 && s.sex == 0 && s.flexibility2 == 3 && s.guts1 == 0 && HasSire(s))) return false;
    const uint32_t sire = Sire(s);
    return GetStallionCoatColour(sire) >= 6 && GetStallionFlexibility2(sire) == 3 && GetStallionGuts1(sire) <= 1;
}
bool EpithetTest084(const Summary& s) {
    return HasSire(s) && GetStallionCountry(Sire(s)) != 0 && GetWinPlaceRatio(s) >= 900 && SireLineHasNoStallions(s);
}
bool EpithetTest086(const Summary& s) {
    // Test 094 is the same spread of wins with a minimum of one in each region, so it catches
    // horses that fall short of two or find this number taken.
    return s.regionalG1Wins >= 2 && s.overseasG1Wins >= 2 && s.domesticG1Wins >= 1;
}
bool EpithetTest087(const Summary& s) { return s.flexibility2 == 3 && s.guts1 == 0 && s.speed >= 80; }
bool EpithetTest088(const Summary& s) { return WonAll(s, {990, 742}) && s.secondsRace1059 == 2; }
bool EpithetTest089(const Summary& s) { return WonAll(s, {643, 1108, 2272}) && s.baseWeight <= 440; }
bool EpithetTest090(const Summary& s) { return s.startsRace52 >= 4 && s.winsRace52 == 0; }
// Fills entries 91, 92 and 93 of the table, so up to three unbeaten horses can hold this title
// under separate numbers.
bool EpithetTest091(const Summary& s) { return GetWinRatio(s) == 1000; }
bool EpithetTest094(const Summary& s) {
    return s.regionalG1Wins >= 1 && s.overseasG1Wins >= 1 && s.domesticG1Wins >= 1;
}
bool EpithetTest095(const Summary& s) { return s.faceMark == 18 && s.coatColour < 6; }
// Reached through test 095: a sire holding category 95 has that number flagged as taken, so his
// look-alike offspring passes on to 96 or 97 according to sex.
bool EpithetTest096(const Summary& s) { return EpithetTest095(s) && SireHolds(s, 95) && s.sex == 0; }
bool EpithetTest097(const Summary& s) { return EpithetTest095(s) && SireHolds(s, 95) && s.sex == 1; }
bool EpithetTest098(const Summary& s) { return s.outsiderWinRace153 != 0; }
bool EpithetTest099(const Summary& s) { return s.outsiderWinRace52 != 0; }
bool EpithetTest100(const Summary& s) { return WonAll(s, {395, 153}) && s.dirtG1Wins >= 5; }
// Tests 101 to 105 ask for 7 wins at a distance and tests 123 to 129 for 5. A horse with 7 still
// meets the lower tier when the higher number is taken; there the mile and sprint titles are also
// split by sex.
bool EpithetTest101(const Summary& s) { return s.turfG1WinsLong >= 7; }
bool EpithetTest102(const Summary& s) { return s.turfG1Wins2400 >= 7; }
bool EpithetTest103(const Summary& s) { return s.turfG1Wins2000 >= 7; }
bool EpithetTest104(const Summary& s) { return s.turfG1WinsMile >= 7; }
bool EpithetTest105(const Summary& s) { return s.g1WinsSprint >= 7; }
// All grade-one wins must lie on one course. The equality also holds at 0 and 0, where the other
// two conditions decide alone.
bool EpithetTest106(const Summary& s) { return s.g1Wins == s.g1WinsCourse4 && s.flexibility2 == 3 && s.guts1 <= 1; }
bool EpithetTest107(const Summary& s) { return s.g1Wins == s.g1WinsCourse0 && s.flexibility2 <= 1 && s.guts1 == 3; }
bool EpithetTest108(const Summary& s) {
    return HasWonBigRace(s, 1380) && s.turfG1Wins >= 5 && s.flexibility2 <= 2 && s.guts1 <= 2;
}
bool EpithetTest109(const Summary& s) {
    return HasWonBigRace(s, 1379) && s.turfG1Wins >= 5 && s.flexibility2 <= 1 && s.guts1 == 3;
}
bool EpithetTest110(const Summary& s) { return (s.bigRaceWins >> 28) & 1; }
// All grade-one wins must be on dirt. Test 112 repeats this with a minimum of 5 instead of 7.
bool EpithetTest111(const Summary& s) { return s.sex == 0 && s.dirtG1Wins >= 7 && s.dirtG1Wins == s.g1Wins; }
bool EpithetTest112(const Summary& s) { return s.sex == 0 && s.dirtG1Wins >= 5 && s.dirtG1Wins == s.g1Wins; }
bool EpithetTest113(const Summary& s) { return s.baseWeight >= 520; }
bool EpithetTest114(const Summary& s) { return s.starts >= 15 && GetWinPlaceRatio(s) == 1000; }
bool EpithetTest115(const Summary& s) { return s.starts >= 20 && s.unplaced == 0; }
// At 60 starts either sex qualifies; from 50 on, tests 117 and 118 give each sex its own title.
bool EpithetTest116(const Summary& s) { return s.starts >= 60; }
bool EpithetTest117(const Summary& s) { return s.starts >= 50 && s.sex == 0; }
bool EpithetTest118(const Summary& s) { return s.starts >= 50 && s.sex == 1; }
// Test 120 relaxes guts1 from exactly 0 to at most 1, so it also catches a horse that finds this
// number taken.
bool EpithetTest119(const Summary& s) { return s.turfG1Wins >= 5 && s.flexibility2 == 3 && s.guts1 == 0; }
bool EpithetTest120(const Summary& s) { return s.turfG1Wins >= 5 && s.flexibility2 == 3 && s.guts1 <= 1; }
bool EpithetTest121(const Summary& s) {
    return s.g1WinsUpTo2000 >= 5 && (s.coatColour == 8 || s.coatColour == 9);
}
bool EpithetTest122(const Summary& s) {
    return s.g1WinsUpTo2000 >= 5 && (s.coatColour == 4 || s.coatColour == 5);
}
bool EpithetTest123(const Summary& s) { return s.turfG1WinsLong >= 5; }
bool EpithetTest124(const Summary& s) { return s.turfG1Wins2400 >= 5; }
bool EpithetTest125(const Summary& s) { return s.turfG1Wins2000 >= 5; }
bool EpithetTest126(const Summary& s) { return s.turfG1WinsMile >= 5 && s.sex == 0; }
bool EpithetTest127(const Summary& s) { return s.turfG1WinsMile >= 5 && s.sex == 1; }
bool EpithetTest128(const Summary& s) { return s.g1WinsSprint >= 5 && s.sex == 0; }
bool EpithetTest129(const Summary& s) { return s.g1WinsSprint >= 5 && s.sex == 1; }

using EpithetTest = bool (*)(const Summary&);

// In category order; the order is the choice: the first free category whose test holds wins.
constexpr EpithetTest kEpithetTests[kEpithetCategories] = {
    EpithetTest000, EpithetTest001, EpithetTest002, EpithetTest003, EpithetTest004, EpithetTest005,
    EpithetTest006, EpithetTest007, EpithetTest008, EpithetTest009, EpithetTest010, EpithetTest011,
    EpithetTest012, EpithetTest013, EpithetTest014, EpithetTest015, EpithetTest016, EpithetTest017,
    EpithetTest018, EpithetTest019, EpithetTest020, EpithetTest021, EpithetTest022, EpithetTest023,
    HasSeasonGradedStreak, EpithetTest025, EpithetTest026, EpithetTest027, EpithetTest028, EpithetTest029,
    EpithetTest030, EpithetTest031, EpithetTest032, EpithetTest033, EpithetTest034, EpithetTest035,
    EpithetTest036, EpithetTest037, EpithetTest038, EpithetTest039, HasDirtDebutTurfCareer, EpithetTest041,
    EpithetTest042, EpithetTest043, EpithetTest044, EpithetTest045, EpithetTest046, WonRace1009AgainstDoubleWinner,
    EpithetTest048, EpithetTest049, EpithetTest050, EpithetTest051, EpithetTest052, EpithetTest053,
    EpithetTest054, EpithetTest055, EpithetTest056, EpithetTest057, EpithetTest058, EpithetTest059,
    EpithetTest060, EpithetTest061, EpithetTest062, EpithetTest063, EpithetTest064, EpithetTest065,
    EpithetTest066, EpithetTest067, EpithetTest068, EpithetTest069, EpithetTest070, EpithetTest071,
    EpithetTest072, EpithetTest073, EpithetTest074, EpithetTest075, EpithetTest076, EpithetTest077,
    EpithetTest078, EpithetTest079, EpithetTest080, EpithetTest081, EpithetTest082, EpithetTest083,
    EpithetTest084, HasStrongSireFamily, EpithetTest086, EpithetTest087, EpithetTest088, EpithetTest089,
    EpithetTest090, EpithetTest091, EpithetTest091, EpithetTest091, EpithetTest094, EpithetTest095,
    EpithetTest096, EpithetTest097, EpithetTest098, EpithetTest099, EpithetTest100, EpithetTest101,
    EpithetTest102, EpithetTest103, EpithetTest104, EpithetTest105, EpithetTest106, EpithetTest107,
    EpithetTest108, EpithetTest109, EpithetTest110, EpithetTest111, EpithetTest112, EpithetTest113,
    EpithetTest114, EpithetTest115, EpithetTest116, EpithetTest117, EpithetTest118, EpithetTest119,
    EpithetTest120, EpithetTest121, EpithetTest122, EpithetTest123, EpithetTest124, EpithetTest125,
    EpithetTest126, EpithetTest127, EpithetTest128, EpithetTest129,
};

}  // namespace

bool EpithetTestHolds(uint32_t category, const CareerSummary& s) {
    // The range check guards the table index. The result ignores whether the category is taken,
    // and the summary must already be loaded, scanned and marked for course records to give the
    // answer the real choice would use.
    return category < kEpithetCategories && kEpithetTests[category](s);
}

void MarkUsedEpithets(CareerSummary& s) {
    // Covers the used slots from 1 on without skipping the horse's own, so a title already stored
    // there also counts as taken.
    for (uint32_t i = 1; i < kHonourSlots; ++i) {
        if (!IsHonourSlotUsed(i)) continue;
        const uint32_t c = GetHonourTitle(i);
        // A record without a proper category is passed over, which keeps the index inside the 130
        // flags.
        if (c < kEpithetCategories) s.used[c] = 1;
    }
}

uint32_t ChooseEpithetFromSummary(CareerSummary& s, uint32_t displacedCategory, int hallWasEmpty) {
    MarkUsedEpithets(s);
    // The displaced category is barred too, even if no record holds it any longer. With an empty
    // hall, or a value outside the table, there is nothing to bar.
    if (hallWasEmpty == 0 && displacedCategory < kEpithetCategories) s.used[displacedCategory] = 1;
    // Must come before the loop, as tests 013, 017, 025, 026 and 048 read the course-record marks
    // it sets.
    MarkCourseRecordHolder(s);
    // The lowest free number wins, not the hardest test. If an unbeaten horse meets nothing
    // earlier and 91 is taken, it gets 92, then 93, and after that the search goes on from 94.
    for (uint32_t i = 0; i < kEpithetCategories; ++i)
        if (s.used[i] == 0 && kEpithetTests[i](s)) return i;
    // Reached when each test that holds belongs to a taken category, or none holds.
    return kNoEpithet;
}

// More than a query: the scan also writes into the hall record the horse is entering, so call it
// only for a real entry with the right slot.
uint32_t ChooseHallOfFameEpithet(uint32_t horse, uint32_t slot, uint32_t displacedCategory, int hallWasEmpty) {
    auto summary = std::make_unique<CareerSummary>();
    ClearCareerSummary(*summary);
    // Has to run before the scan, because loading resets the counters that the scan fills.
    LoadCareerSummary(*summary, horse, slot);
    ScanCareerRuns(*summary);
    return ChooseEpithetFromSummary(*summary, displacedCategory, hallWasEmpty);
}
