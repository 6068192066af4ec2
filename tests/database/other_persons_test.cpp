// Special persons, the secretaries' seasonal pictures and the grey champions.
#include <cstring>

#include "database/storage/calendar.h"
#include "database/entities/ranch.h"
#include "database/entities/other_persons.h"
#include "tests/database/people_fixture.h"

namespace {

using SpecialPersons = PeopleTables;

TEST_F(SpecialPersons, AffinityAndParameterRows) {
    EXPECT_FALSE(HasMetSpecialPerson(0));
    // Having met the person follows from the affinity: it is false at 0 and true once the add,
    // capped at 100, has raised it.
    EXPECT_EQ(AddSpecialPersonAffinity(0, 200), 100u);
    EXPECT_TRUE(HasMetSpecialPerson(0));
    // The row is 58 plus the person's id, so 0 to 5 use rows 58 to 63. Person 6 gets 64, which the
    // owner parameter getters treat as a bad row.
    EXPECT_EQ(GetSpecialPersonParamRow(0), 58u);
    EXPECT_EQ(GetSpecialPersonParamRow(5), 63u);
    EXPECT_EQ(GetSpecialPersonParamRow(6), 64u);
    EXPECT_EQ(GetSpecialPersonFace(6), 1023u);
    EXPECT_EQ(AddSpecialPersonAffinity(6, 5), 0u);
    SetSpecialPersonFamilyName(1, "桐生");
    SetSpecialPersonGivenName(1, "玲");
    EXPECT_STREQ(GetSpecialPersonFullName(1), "桐生玲");
}

TEST_F(SpecialPersons, SecretaryPictureFollowsTheCalendarAndTheRanch) {
    SetSecretaryPictureValue(1, 200);
    uint32_t period = 0;
    uint32_t week = 0;
    // This only fills the two locals; both counters must be set from them before the picture
    // follows the new date.
    CalendarToPeriod(0, 0, &period, &week);   // first week of January
    SetPeriodCounter(period);
    SetWeekCounter(week);
    SetRanchFacilityA(41, 1);
    // 215 is the base 200 plus 15. The seasonal formula below adds 4 * season plus 0 or 1, which
    // can never make 15, so this week has a picture of its own.
    EXPECT_EQ(GetSecretaryPicture(1), 215u);
    CalendarToPeriod(0, 1, &period, &week);   // second week of January
    SetPeriodCounter(period);
    SetWeekCounter(week);
    EXPECT_EQ(GetSecretaryPicture(1), 200u + 4 * GetCurrentSeason() + GetWeekOfYear() % 2);
    EXPECT_EQ(GetCurrentSeason(), 3u);
    CalendarToPeriod(6, 0, &period, &week);
    SetPeriodCounter(period);
    SetWeekCounter(week);
    // An offset of 11 is also out of the formula's reach, so the first week of July is another
    // special case.
    EXPECT_EQ(GetSecretaryPicture(1), 211u);
    SetSecretaryPictureOverride(1);
    // With the override on, the date no longer matters and the base value comes back.
    EXPECT_EQ(GetSecretaryPicture(1), 200u);
    EXPECT_EQ(GetSecretaryFixedPicture(3), 0u);
    SetSecretaryPictureOverride(0);
}

TEST_F(SpecialPersons, GreyChampionNamesStayInsideTheirField) {
    SetGreyChampionName(0, "シロイイナズマ");
    EXPECT_STREQ(GetGreyChampionName(0), "シロイイナズマ");
    // Eighteen bytes of Latin letters code to 18 bytes: the name keeps its first nine.
    SetGreyChampionName(1, "ABCDEFGHIJKLMNOPQR");
    EXPECT_STREQ(GetGreyChampionName(1), "ABCDEFGHI");
    // The name field takes bytes 8 to 17 of the record: nine coded characters and the terminator
    // at 17.
    EXPECT_EQ(GetGreyChampionRecord(1)[17], 0);
    EXPECT_EQ(GetGreyChampionRecord(1)[18], 0);   // the owner's name behind it is untouched
    SetGreyChampionName(1, "ABCDEFGHIJKLMNOPQRS");   // 19 bytes: refused
    EXPECT_STREQ(GetGreyChampionName(1), "ABCDEFGHI");
    // A loaded record without its terminator still decodes inside the field.
    std::memset(GetGreyChampionRecord(0) + 8, 0x01, 10);
    EXPECT_STREQ(GetGreyChampionName(0), "ァァァァァァァァァ");

    // Compares buffers, not text. The sixth call returns the same address as the first, so a
    // caller must not count on a decoded name surviving further calls.
    const char* first = GetGreyChampionName(0);
    for (int i = 0; i < 4; ++i) GetGreyChampionName(0);
    EXPECT_EQ(GetGreyChampionName(0), first);
    EXPECT_EQ(GetGreyChampionName(2), g_EmptyText);
}

TEST_F(SpecialPersons, GreyChampionRacesOwnerAndFlag) {
    SetGreyChampionRaceId(0, 3, 1234);
    // Race slots run from 0 to 3. A write to slot 4 is lost, and a bad slot or champion reads
    // 0xFFFF.
    SetGreyChampionRaceId(0, 4, 99);
    EXPECT_EQ(GetGreyChampionRaceId(0, 3), 1234u);
    EXPECT_EQ(GetGreyChampionRaceId(0, 4), 0xFFFFu);
    EXPECT_EQ(GetGreyChampionRaceId(2, 0), 0xFFFFu);
    SetGreyChampionOwnerName(0, "１２３４５６７８");
    EXPECT_STREQ(GetGreyChampionOwnerName(0), "１２３４５６７８");
    // Eight full-width characters are the most the owner's name holds; after an attempt with nine,
    // the same eight are read.
    SetGreyChampionOwnerName(0, "１２３４５６７８９");
    EXPECT_STREQ(GetGreyChampionOwnerName(0), "１２３４５６７８");
    // The flag takes 0 or 1, so the 2 is dropped and it stays 0.
    SetGreyChampionFlag(1, 2);
    EXPECT_EQ(GetGreyChampionFlag(1), 0u);
    SetGreyChampionFlag(1, 1);
    EXPECT_EQ(GetGreyChampionFlag(1), 1u);
    EXPECT_EQ(GetGreyChampionFlag(2), 0u);
}

}  // namespace
