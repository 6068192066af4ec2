// Race conditions: the setters' ranges, the pace values and race flags that Prepare derives, both
// implementations' answers, the main-game set-up from the sample race table (an invalid code
// included) and the injured-horse counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "race/race_conditions.h"
#include "tests/race/sample_world.h"

namespace {

// Drives the global race state through its two routes and reads back what they leave there. Custom
// races go through PrepareCustom, which fills the setters' globals and then lets Prepare derive
// g_RaceSetup and g_RaceFlags from them. Main races start from a slot code, found by FindCode or
// FindCodeOfRace, which SetUpMainRaceConditions turns into the same kind of globals. As both
// routes write to shared globals, a case has to set what it depends on before preparing, and a
// setter called after Prepare needs another Prepare for the derived values to follow.
class Conditions : public race_test::SampleWorld {
protected:
    // A racecourse whose country lies in area 0 (home) or outside it.
    static uint32_t CourseInArea(bool home) {
        // Comparing the area test with `home` lets one loop serve both searches. When no
        // racecourse matches, the result is kRacecourseCount, which is not a usable course, so a
        // caller that cannot rely on a match has to check for it.
        for (uint32_t c = 0; c < kRacecourseCount; ++c) {
            if ((CountryToArea(GetRacecourseCountry(c)) == 0) == home) return c;
        }
        return kRacecourseCount;
    }

    // A custom race on a course at a distance index, prepared.
    static void PrepareCustom(uint32_t course, uint32_t surface, uint32_t distanceIndex, uint32_t going = 0) {
        // The going and weather are written on each call, so nothing set by an earlier case
        // carries over. The mode is switched to custom before Prepare runs, and the argument 0
        // prepares a race that is not shown.
        RaceConditions& c = g_CustomRaceConditions;
        c.SetCourse(course);
        c.SetSurface(surface);
        c.SetDistanceIndex(distanceIndex);
        c.SetGoing(going);
        c.SetWeather(0);
        g_RaceMode = kRaceModeCustom;
        c.Prepare(0);
    }

    // The first code of the year whose race passes the test.
    static uint16_t FindCode(const std::function<bool(uint32_t)>& test) {
        // A race that passes the test may have no slot in the year; the search then moves on to
        // the next race instead of giving up. kNoRaceCode comes back only after the whole table
        // has been tried.
        for (uint32_t race = 0; race < kRaceCount; ++race) {
            if (!test(race)) continue;
            const uint16_t code = FindCodeOfRace(race);
            if (code != kNoRaceCode) return code;
        }
        return kNoRaceCode;
    }
};

TEST_F(Conditions, SettersStoreZeroOutsideTheirRanges) {
    RaceConditions& c = g_CustomRaceConditions;
    // The setter returns the metres of the index it stored, not the index: 28 falls back to index
    // 0 and answers 1000, while 13 is kept and answers 2000. Index 27 is still in range, as the
    // 4000 m case of the pace test shows.
    EXPECT_EQ(c.SetDistanceIndex(28), 1000u);
    EXPECT_EQ(g_RaceDistanceIndex, 0);
    EXPECT_EQ(g_RaceDistance, 1000);
    EXPECT_EQ(c.SetDistanceIndex(13), 2000u);
    EXPECT_EQ(c.SetCourse(68), 0u);
    EXPECT_EQ(c.SetWeather(5), 0u);
    c.SetRaceNumber(16);
    EXPECT_EQ(g_RaceNumber, 0);

    // At most 48 bytes, and the text is read no further than that.
    std::string longName(60, 'N');
    EXPECT_EQ(std::string(c.SetName(longName.c_str())), std::string(48, 'N'));
    // The two-byte character would take bytes 48 and 49, so the 48-byte limit falls in its middle.
    // Its first byte is dropped as well, leaving 47 letters and no half character at the end.
    std::string cut = std::string(47, 'N') + "\x82\xA0";
    EXPECT_EQ(std::string(c.SetName(cut.c_str())), std::string(47, 'N'));
}

TEST_F(Conditions, DistanceTermOfThePaceStandard) {
    const uint32_t home = CourseInArea(true);
    struct Case {
        uint32_t distanceIndex, metres;
        int term;
    };
    // The term shrinks as the distance grows, from 22 at 1000 m to 15 at 2000 m, but 3600 m and
    // 4000 m share the value 9.
    const Case cases[] = {{0, 1000, 22}, {13, 2000, 15}, {26, 3600, 9}, {27, 4000, 9}};
    for (const Case& k : cases) {
        PrepareCustom(home, 0, k.distanceIndex);
        ASSERT_EQ(g_RaceDistance, k.metres);
        // Subtracting the base pace isolates the distance term, so these numbers do not depend on
        // the surface, going or area.
        EXPECT_EQ(g_RaceSetup.paceStandard - g_RaceSetup.basePace, k.term) << k.metres;
    }
}

TEST_F(Conditions, BasePaceOfBothImplementations) {
    const uint32_t home = CourseInArea(true);
    const uint32_t away = CourseInArea(false);
    // CourseInArea answers kRacecourseCount when no racecourse lies abroad, and that must not
    // reach SetCourse as if it were a course.
    ASSERT_LT(away, kRacecourseCount);
    struct Case {
        uint32_t course, surface, going, pace;
    };
    // Each row differs from the others in its mix of area, surface and going, while the distance
    // stays at index 7. Turf at home on going 0 gives 153, and turf abroad on going 3 gives 144.
    const Case cases[] = {{home, 1, 1, 147}, {home, 0, 0, 153}, {away, 0, 3, 144}, {away, 1, 2, 150}};
    for (const Case& k : cases) {
        PrepareCustom(k.course, k.surface, 7, k.going);
        EXPECT_EQ(g_RaceSetup.basePace, k.pace) << k.course << "/" << k.surface << "/" << k.going;
    }

    // The main race table's pace: the custom value less the class and age-condition cut.
    struct MainCase {
        const char* what;
        std::function<bool(uint32_t)> race;
        uint32_t pace;
    };
    // The lambdas pick races by table properties rather than by fixed ids, so any race with the
    // right class and age condition will do.
    const MainCase mains[] = {
        {"grade one for three and up", [](uint32_t r) { return GetRaceClass(r) == 8 && GetRaceAgeCondition(r) == 2; }, 151},
        {"class 0", [](uint32_t r) { return GetRaceClass(r) == 0; }, 148},
        {"open for two-year-olds", [](uint32_t r) { return GetRaceClass(r) == 5 && GetRaceAgeCondition(r) == 0; }, 149},
    };
    for (const MainCase& m : mains) {
        const uint16_t code = FindCode(m.race);
        ASSERT_NE(code, kNoRaceCode) << m.what;
        SetUpMainRaceConditions(code, 0);
        // The course, surface and going of the race found are overwritten after the set-up, which
        // puts all three races on the same ground. GetBasePace is then called directly, so the
        // expected numbers differ only through class and age condition.
        g_RaceCourse = static_cast<uint8_t>(home);
        g_RaceSurface = 0;
        g_RaceGoing = 1;
        EXPECT_EQ(g_MainRaceConditions.GetBasePace(), m.pace) << m.what;
    }
}

TEST_F(Conditions, RaceFlagsAndStraightFromTheCourse) {
    // Every course bit on for racecourses 6 and 29, on both surfaces.
    for (uint32_t course : {6u, 29u}) {
        // Turf gets a straight of 400 and dirt one of 300, so the lengths checked further down
        // tell which surface's word was read.
        SetCourseWord(course, 0, 0xF, 400);
        SetCourseWord(course, 1, 0xF, 300);
    }
    PrepareCustom(6, 0, 0);
    // The late-stretch bit is on in the course word, yet 1000 m turf races on racecourses 6 and 29
    // lose the flag. It stays for 1200 m turf on 29 and for 1000 m dirt on 6, so the exception
    // depends on course, surface and distance together.
    EXPECT_EQ(g_RaceFlags & kRaceFlagLateStretch, 0);
    EXPECT_EQ(g_RaceFlags & (kRaceFlagCourse0 | kRaceFlagCourse2 | kRaceFlagCourse3),
              kRaceFlagCourse0 | kRaceFlagCourse2 | kRaceFlagCourse3);
    PrepareCustom(29, 0, 0);
    EXPECT_EQ(g_RaceFlags & kRaceFlagLateStretch, 0);
    PrepareCustom(29, 0, 2);   // 1200 m
    EXPECT_NE(g_RaceFlags & kRaceFlagLateStretch, 0);
    PrepareCustom(6, 1, 0);    // dirt
    EXPECT_NE(g_RaceFlags & kRaceFlagLateStretch, 0);

    PrepareCustom(6, 0, 7);    // 1600 m turf
    // The stored 400 is replaced by 658 for 1600 m on turf here; the same course uses its stored
    // length at 1200 m, and 300 for 1600 m on dirt.
    EXPECT_EQ(g_RaceSetup.straightLength, 658);
    PrepareCustom(6, 0, 2);    // 1200 m turf
    EXPECT_EQ(g_RaceSetup.straightLength, 400);
    PrepareCustom(6, 1, 7);
    EXPECT_EQ(g_RaceSetup.straightLength, 300);

    // Prepares the race left by the last PrepareCustom call again, this time with the argument 1,
    // which is what sets the shown flag.
    g_CustomRaceConditions.Prepare(1);
    EXPECT_NE(g_RaceFlags & kRaceFlagShown, 0);
    PrepareCustom(50, 0, 7);
    EXPECT_NE(g_RaceFlags & kRaceFlagOwnPicture, 0);
}

TEST_F(Conditions, SnowAbroadRacesAsRain) {
    for (bool home : {true, false}) {
        PrepareCustom(CourseInArea(home), 0, 7);
        // PrepareCustom has just set weather 0, so snow (4) has to be set afterwards and the race
        // prepared again. At home the 4 survives; abroad it ends up as 2.
        g_CustomRaceConditions.SetWeather(4);
        g_CustomRaceConditions.Prepare(0);
        EXPECT_EQ(g_RaceWeather, home ? 4 : 2);
    }
}

TEST_F(Conditions, CustomRacesAnswerWithoutTheRaceTable) {
    PrepareCustom(CourseInArea(true), 0, 7);
    RaceConditions& c = g_CustomRaceConditions;
    c.SetName("CUP");
    EXPECT_STREQ(c.GetName(), "CUP");
    EXPECT_EQ(c.GetClass(), 9u);
    EXPECT_EQ(c.GetGrade(), 11u);
    EXPECT_EQ(c.GetMeetingType(), 6u);
    EXPECT_EQ(c.GetRaceCode(), 0xFFFFu);
    // A custom race has no records and answers all 32 bits set. This differs from a main race,
    // where an open course record reads 0xFFFF and a race that is not shown reads 0.
    EXPECT_EQ(c.GetJapanRecordTime(), 0xFFFFFFFFu);
    EXPECT_EQ(c.GetCourseRecordTime(), 0xFFFFFFFFu);
    EXPECT_STREQ(c.GetJapanRecordHolder(), "");
    EXPECT_STREQ(c.GetCourseRecordHolder(), "");
    EXPECT_EQ(c.IsCentralRace(), 1);
    EXPECT_EQ(c.IsAwayRace(), 0);
    EXPECT_EQ(c.IsOpenClass(), 1);
}

TEST_F(Conditions, MainRaceFromItsSlotCode) {
    SetDate(12, 0);
    const uint16_t code = FindCodeOfRace(1009);
    ASSERT_NE(code, kNoRaceCode);
    SetUpMainRaceConditions(code, 1);
    MainRaceConditions& c = g_MainRaceConditions;
    // The code alone identifies the race: its id leads to the table's distance, surface, name and
    // class, whereas the racecourse is taken from the code itself.
    EXPECT_EQ(g_RaceSeed, 149149u);
    EXPECT_EQ(g_RaceId, 1009);
    EXPECT_EQ(c.GetRaceCode(), code);
    EXPECT_EQ(g_RaceMode, kRaceModeMain);
    EXPECT_EQ(g_RaceDistance, GetRaceDistance(1009));
    EXPECT_EQ(g_RaceSurface, GetRaceSurface(1009));
    EXPECT_EQ(g_RaceCourse, GetRaceCodeRacecourse(code));
    EXPECT_STREQ(g_RaceName, GetRaceName(1009));
    EXPECT_EQ(c.GetClass(), GetRaceClass(1009));
    EXPECT_EQ(c.IsClassicRace(), 1);
    EXPECT_NE(g_RaceFlags & kRaceFlagShown, 0);

    // Records come with a shown race of the regular meetings only.
    const uint32_t dirt = g_RaceSurface == 1 ? 1 : 0;
    ASSERT_EQ(c.IsRegularRace(), 1);
    EXPECT_EQ(c.ShowsRecords(), 1);
    const uint32_t national = GetRecordTimeIndex(0, g_RaceDistance, dirt);
    // The main race answers only the low 16 bits of the stored time, so the expected value is
    // masked the same way.
    EXPECT_EQ(c.GetJapanRecordTime(), GetRecordTime(national) & 0xFFFF);
    EXPECT_STREQ(c.GetJapanRecordHolder(), GetRecordHolderName(national));
    const uint32_t local = GetCourseRecordIndex(g_RaceCourse, g_RaceDistance, dirt);
    EXPECT_EQ(c.GetCourseRecordTime(), IsRecordOpen(local) ? 0xFFFFu : GetRecordTime(local) & 0xFFFF);
    // Setting up the same code again without showing it isolates the effect of the argument: the
    // times become 0 and the holder names empty.
    SetUpMainRaceConditions(code, 0);
    EXPECT_EQ(c.ShowsRecords(), 0);
    EXPECT_EQ(c.GetJapanRecordTime(), 0u);
    EXPECT_STREQ(c.GetCourseRecordHolder(), "");
}

TEST_F(Conditions, InvalidCodeLeavesNothingToRun) {
    const uint16_t code = FindCodeOfRace(1009);
    ASSERT_NE(code, kNoRaceCode);
    SetUpMainRaceConditions(code, 0);
    // A valid race and a non-zero runner count come first, so the 0 checked below can only come
    // from the set-up with the invalid code.
    g_RunnerCount = 12;
    SetUpMainRaceConditions(kNoRaceCode, 0);
    EXPECT_EQ(g_MainRaceConditions.GetRaceCode(), 0xFFFFu);
    EXPECT_EQ(g_RunnerCount, 0u);
}

TEST_F(Conditions, InjuredHorsesAreCountedUpToTheirLimits) {
    auto injure = [](uint32_t horse, bool on) {
        SetHorseRestReason(horse, on ? 2 : 0);
        SetHorseRestWeeks(horse, on ? 4 : 0);
    };
    // The sample world may hold resting horses and filled slots of its own; both are cleared so
    // that the totals come from the horses injured below.
    for (uint32_t id = 0; id < kRacehorseLightFirst; ++id) injure(id, false);
    for (uint32_t slot = 0; slot < kExtraSlotCount; ++slot) ClearHorseExtraSlot(slot);

    // Five computer horses, one player's horse among the first 2900 ids (counted through its
    // slot only), two more slots with injured horses and one with a sound horse.
    for (uint32_t id : {10u, 11u, 12u, 13u, 14u}) injure(id, true);
    SetHorseOwner(20, kPlayerOwner);
    injure(20, true);
    for (uint32_t id : {3000u, 3001u}) injure(id, true);
    // Slots 0 to 2 hold the injured horses 20, 3000 and 3001, which makes 3; horse 3002 in slot 3
    // is sound. The computer total is 5, from ids 10 to 14, since horse 20 is left out there
    // because of its owner.
    SetExtraSlotHorse(0, 20);
    SetExtraSlotHorse(1, 3000);
    SetExtraSlotHorse(2, 3001);
    SetExtraSlotHorse(3, 3002);
    CountInjuredHorses();
    EXPECT_EQ(g_RaceSetup.injuredComputerHorses, 5);
    EXPECT_EQ(g_RaceSetup.injuredPlayerHorses, 3);

    // With ids 10 to 14 still injured, this makes 105 computer horses, yet the count stops at 70.
    // The slots are all refilled with injured horses, and the player count reads 20.
    for (uint32_t id = 100; id < 200; ++id) injure(id, true);
    for (uint32_t slot = 0; slot < kExtraSlotCount; ++slot) {
        SetExtraSlotHorse(slot, 3000 + slot);
        injure(3000 + slot, true);
    }
    CountInjuredHorses();
    EXPECT_EQ(g_RaceSetup.injuredComputerHorses, 70);
    EXPECT_EQ(g_RaceSetup.injuredPlayerHorses, 20);
}

}  // namespace
