// The hall of honour (snapshot and summary bytes, career entries, bounded names), the owner horse
// templates made from its summaries, the big races and titles, and the game records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/rules/big_races.h"
#include "database/entities/game_records.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/owner_templates.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "tests/database/world11_fixture.h"

namespace {

// Follows horse data as it is condensed and passed on: a racehorse with known abilities is packed
// into a hall-of-honour record, and that record's summary bytes become a rival owner's horse
// template. Further tests cover the limits of record fields, names without terminators, refused
// templates, won-race bits and title counts, and the game records. The fixture's world supplies
// the tables, and tests create the horses, ranches and jockeys they need before linking or naming
// them. Expected words are written out bit by bit, so a change of packing fails here even if
// setter and getter still agree.
class Honours : public world11::World {
protected:
    // A racehorse with every summary field set to a known value.
    uint32_t MakeHonouredHorse() {
        // Horse 5, aged 5, of sex 1. Its abilities lie in a separate record, so the ability id has
        // to be fetched before the setters below can reach them.
        const uint32_t h = MakeHorse(5, 5, 1);
        const uint32_t a = GetHorseAbilityId(h);
        SetAbilityGrowthType(a, 2);
        SetAbilityGrowthPersistence(a, 1);
        SetAbilityTemper1(a, 3);
        SetAbilityHealth2(a, 1);
        SetAbilityHealth1(a, 2);
        SetAbilityFlexibility1(a, 0);
        SetAbilityFlexibility2(a, 3);
        SetAbilityGuts1(a, 1);
        SetAbilityGuts2(a, 2);
        SetAbilityTemper2(a, 0);
        SetAbilitySurface(a, 2);
        SetAbilityRangeCode(a, 1);
        SetAbilityDistanceCode(a, 7);
        SetAbilityCountry(a, 3);
        SetAbilitySpeed(a, 87);
        SetAbilityStamina(a, 64);
        SetAbilityFaceMark(a, 9);
        // Marks 1 and 3 are set and 0 and 2 left alone, so an order shifted by one place would
        // show in the packed bits.
        SetAbilityLegMark(a, 1, 1);
        SetAbilityLegMark(a, 3, 1);
        SetAbilityExtraFlag(a, 1);
        SetAbilityCoatColour(a, 6);
        SetHorseRunnerCodeC(h, 1);
        SetHorseRunnerCodeA(h, 2);
        SetHorseRunnerCodeB(h, 2);
        SetHorseTraitCode(h, 1);
        SetHorsePictureVariant2(h, 2);
        SetHorsePictureVariant1(h, 1);
        SetHorseFlag3(h, 0);
        SetHorseFlag4(h, 1);
        SetHorsePictureIndex(h, 13);
        SetHorseTrainer(h, 17);
        SetHorseMajorWins(h, 4);
        SetHorseTotalEarnings(h, 123456);
        // The ranch and the jockey are made and named before the horse points to them, because the
        // snapshot takes the breeder's and jockey's names through these links. The last argument
        // is the name suffix, read back later as 2.
        MakeRanch(7, 0, 1, 2);
        SetRanchName(7, "北の牧場");
        SetHorseBirthRanch(h, 7);
        MakeJockey(12);
        SetJockeyGivenName(12, "太郎");
        SetHorseJockey(h, 12);
        return h;
    }
};

TEST_F(Honours, SnapshotWritesTheSummaryBytes) {
    const uint32_t h = MakeHonouredHorse();
    SetToday(0, 0, 10205);
    // Clears the slot first, so the words compared below hold nothing but what the snapshot wrote.
    ClearHonourRecord(3);
    SnapshotHonouredHorse(3, h);
    const uint8_t* r = GetHonourRecord(3);
    // Sixteen two-bit fields, lowest first, in the order the helper sets them from growth type to
    // trait code. Temper 1, for example, is 3 at bits 4 and 5.
    const uint32_t word0 = 2u | 1u << 2 | 3u << 4 | 1u << 6 | 2u << 8 | 0u << 10 | 3u << 12 | 1u << 14 | 2u << 16 |
                           0u << 18 | 2u << 20 | 1u << 22 | 1u << 24 | 2u << 26 | 2u << 28 | 1u << 30;
    // Distance code, country and sex sit at the bottom, bit 17 marks the summary as available, and
    // speed and stamina take seven bits each at the top: 87 from bit 18 and 64 from bit 25.
    const uint32_t word1 = 7u | 3u << 4 | 1u << 8 | 2u << 10 | 1u << 12 | 1u << 14 | 0u << 15 | 1u << 16 | 1u << 17 |
                           87u << 18 | 64u << 25;
    EXPECT_EQ(ReadU32(r + 96), word0);
    EXPECT_EQ(ReadU32(r + 100), word1);
    // Picture index 13 fills the low bits, face mark 9 starts at bit 7, and the four leg marks
    // take bits 12 to 15, so marks 1 and 3 give bits 13 and 15.
    EXPECT_EQ(ReadU16(r + 104), 13u | 9u << 7 | 1u << 13 | 1u << 15);
    EXPECT_EQ(ReadU16(r + 106), 17u);
    EXPECT_EQ(GetHonourMajorWins(3), 4u);
    EXPECT_EQ(GetHonourCoatColour(3), 6u);
    EXPECT_EQ(GetHonourRanchSuffix(3), 2u);
    EXPECT_EQ(GetHonourPrizeTotal(3), 123456u);
    EXPECT_EQ(GetHonourJockey(3), 12u);
    EXPECT_EQ(GetHonourYear(3), 205u) << "the game year modulo 10000";
    EXPECT_EQ(GetHonourAge(3), 5u);
    EXPECT_EQ(IsHonourSlotUsed(3), 1);
    EXPECT_STREQ(GetHonourBreederName(3), "北の牧場");
    EXPECT_STREQ(GetHonourJockeyName(3), GetJockeyFullName(12));
    EXPECT_EQ(CountHonouredHorses(), 1u);

    // The summary travels to a rival owner's template and reads as available there.
    uint8_t record[kHonourRecordBytes];
    CopyHonourRecordOut(record, 3);
    const uint32_t t = GetTemplateIndex(48, 0);
    // The template has the layout of the record's summary, so the bytes are handed over
    // unconverted. The trainer shows it: offset 106 in the record is offset 10 in a template.
    SetOwnerHorseTemplate(t, record + kHonourSummaryOffset);
    EXPECT_EQ(IsTemplateAvailable(t), 1);
    EXPECT_EQ(GetTemplateSpeed(t), 87u);
    EXPECT_EQ(GetTemplateStamina(t), 64u);
    EXPECT_EQ(GetTemplateSex(t), 1u);
    EXPECT_EQ(GetTemplateTrainer(t), 17u);
    EXPECT_EQ(GetTemplateLegMark1(t), 1u);
    EXPECT_EQ(GetTemplateLegMark2(t), 0u);
    EXPECT_EQ(GetTemplateRunnerCodeB(t), 2u);
    EXPECT_EQ(GetTemplatePictureIndex(t), 13u);
}

TEST_F(Honours, RecordFieldsAndCareerEntries) {
    // Without a title the record still has a name to show, a fixed placeholder, so callers test
    // HasHonourTitle and not the text.
    SetHonourTitle(0, kHonourNoTitle);
    EXPECT_EQ(HasHonourTitle(0), 0);
    EXPECT_STREQ(GetHonourTitleName(0), "失われし者");
    EXPECT_STREQ(GetStatueMaterialName(3), "青銅");
    EXPECT_STREQ(GetStatueMaterialName(7), "");
    // 9 is 1001 in binary; only the low bits fit, leaving 1. The slot still reads as unused, so
    // the extra bit did not reach that flag.
    SetHonourStatue(0, 9);   // stored without a range test, and never past its bits
    EXPECT_EQ(GetHonourStatue(0), 1u);
    EXPECT_EQ(IsHonourSlotUsed(0), 0);

    // Age and year, unlike the statue, are range-checked: 8 and 10000 are refused and the earlier
    // 6 and 9999 stay.
    SetHonourAge(0, 6);
    SetHonourAge(0, 8);
    SetHonourYear(0, 9999);
    SetHonourYear(0, 10000);
    EXPECT_EQ(GetHonourAge(0), 6u);
    EXPECT_EQ(GetHonourYear(0), 9999u);

    SetToday(0, 0, 205);
    MakeJockey(40);
    // The year goes in as an age, 2, and is worked out from today: 205 - 2 = 203, kept as 3.
    // Finish and popularity are passed counting from 0 and read back counting from 1.
    AddHonourRaceEntry(0, 0, 0, 2, 0x4668, 40, 0);
    EXPECT_EQ(GetHonourRaceYear(0, 0), 3u) << "two years ago from year 205";
    EXPECT_EQ(GetHonourRaceFinish(0, 0), 1u);
    EXPECT_EQ(GetHonourRacePopularity(0, 0), 1u);
    EXPECT_EQ(GetHonourRaceCode(0, 0), 0x4668u);
    EXPECT_STREQ(GetHonourRaceJockeyName(0, 0), GetJockeyFullName(40));
    EXPECT_EQ(IsHonourRaceEntryUsed(0, 1), 0);

    // Slots 0 to 29 are the real ones. A larger index turns into 30, the spare record that takes
    // lookups out of range.
    EXPECT_EQ(ToHonourIndex(0xFFFFFFFFu), 30u);
    EXPECT_EQ(ToHonourIndex(30), 30u);
    EXPECT_EQ(ToHonourIndex(29), 29u);
    std::vector<uint8_t> spareBefore(GetHonourRecord(30), GetHonourRecord(30) + kHonourRecordBytes);
    std::vector<uint8_t> full(kHonourRecordBytes, 0x5A);
    StoreHonourRecord(full.data(), 30);
    // Storing to the spare record has to do nothing, or one bad index would change what later bad
    // lookups read.
    EXPECT_EQ(std::memcmp(spareBefore.data(), GetHonourRecord(30), kHonourRecordBytes), 0);
    StoreHonourRecord(full.data(), 29);
    EXPECT_EQ(GetHonourRecord(29)[0], 0x5A);
}

TEST_F(Honours, StoredNamesAreReadInsideTheirFields) {
    // Fields from a loaded file need not hold a terminator: 12 name codes and everything after
    // them set.
    uint8_t* r = GetHonourRecord(1);
    std::memset(r, 0x01, kHonourRecordBytes);   // 0x01 is the kana "ァ"
    const std::string name = GetHonourHorseName(1);
    EXPECT_EQ(name.size(), 24u) << "twelve two-byte characters";
    // Fifteen codes decode to 30 bytes, but a 30-byte buffer also needs a terminator. The 29 bytes
    // left would split the last character, so 28 remain.
    EXPECT_EQ(std::string(GetHonourSireName(1)).size(), 30u - 1u - 1u) << "fifteen codes cut to the buffer";
    // Breeder and jockey names stop after 16 bytes when no terminator is found, even for race
    // entry 311.
    EXPECT_EQ(std::string(GetHonourBreederName(1)).size(), 16u);
    EXPECT_EQ(std::string(GetHonourJockeyName(1)).size(), 16u);
    EXPECT_EQ(std::string(GetHonourRaceJockeyName(1, 311)).size(), 16u);

    uint8_t summary[kTemplateBytes] = {};
    summary[5] = 0x02;          // available, sex 0
    std::memset(summary + 12, 0x01, 12);
    SetOwnerHorseTemplate(5, summary);
    EXPECT_EQ(std::string(GetTemplateName(5)).size(), 20u) << "ten codes; the field's last two bytes end it";
}

TEST_F(Honours, TemplatesFromOwnerFilesAreRangeChecked) {
    // Each owner has 30 templates. Owner 48 starts at 240, so owner 55's last is 240 + 7 * 30 + 29
    // = 479.
    EXPECT_EQ(GetTemplateIndex(48, 0), 240u);
    EXPECT_EQ(GetTemplateIndex(55, 29), 479u);
    // Indexes past 479 share one record, so both calls return the same pointer.
    EXPECT_EQ(GetOwnerHorseTemplate(480), GetOwnerHorseTemplate(600));
    ClearOwnerHorseTemplateTable();
    for (uint32_t i = 0; i < kTemplateCount; ++i) {
        ASSERT_EQ(IsTemplateAvailable(i), 0);
        ASSERT_STREQ(GetTemplateName(i), "");
    }
    uint8_t good[kTemplateBytes] = {};
    // A template that passes the checks: available, sex 1, speed 80 and stamina 70, with trainer
    // 20 written below. It fills slot 7 before the bad ones arrive.
    WriteU32(good + 4, 1u << 17 | 1u << 8 | 80u << 18 | 70u << 25);
    WriteU16(good + 10, 20);
    SetOwnerHorseTemplate(7, good);
    EXPECT_EQ(IsTemplateAvailable(7), 1);
    EXPECT_EQ(GetTemplateSpeed(7), 80u);

    struct Bad {
        const char* what;
        uint32_t word1;
        uint16_t trainer;
    };
    // Each row breaks one field with a value that still fits its bits, such as 120 in the seven
    // bits of speed, so only a range check can catch it.
    const Bad bad[] = {
        {"sex 3", 1u << 17 | 3u << 8, 20},
        {"speed 120", 1u << 17 | 120u << 18, 20},
        {"country 15", 1u << 17 | 15u << 4, 20},
        {"trainer 500", 1u << 17, 500},
    };
    for (const Bad& b : bad) {
        uint8_t buffer[kTemplateBytes] = {};
        WriteU32(buffer + 4, b.word1);
        WriteU16(buffer + 10, b.trainer);
        SetOwnerHorseTemplate(7, buffer);
        // A refused template leaves the slot empty: it neither keeps the good one stored before
        // nor takes over the trainer of the bad one.
        EXPECT_EQ(IsTemplateAvailable(7), 0) << b.what;
        EXPECT_EQ(GetTemplateTrainer(7), 0u) << b.what;
    }
}

TEST_F(Honours, BigRacesWonRacesAndTitles) {
    EXPECT_EQ(FindBigRaceSlot(52), 25u);
    EXPECT_EQ(FindBigRaceSlot(0), 42u);
    EXPECT_EQ(FindBigRaceSlot(0x10000 + 52), 25u) << "the low 16 bits count";
    // Race 5 is not a big race. The answer 43 is one past the last slot, and GetBigRace gives
    // 0xFFFF for it.
    EXPECT_EQ(FindBigRaceSlot(5), 43u);
    EXPECT_EQ(GetBigRace(43), 0xFFFFu);
    EXPECT_STREQ(GetTitleName(9), "全重賞制覇");
    EXPECT_STREQ(GetTitleName(10), "");

    // A win outside the graded list goes to bit 663, which lies past the 663 counted races, 0 to
    // 662, so the total stays 0.
    SetPlayerWonRace(100, 1);   // not in the graded list
    EXPECT_EQ(IsRaceBitWon(663), 1);
    EXPECT_EQ(CountAllRacesWon(), 0u);
    for (uint32_t b = 0; b < 663; ++b) SetRaceBitWon(b, 1);
    EXPECT_EQ(CountAllRacesWon(), 663u);
    EXPECT_EQ(kAllWonTests[6](), 1);
    // One missing race is enough to undo a completed set.
    SetRaceBitWon(190, 0);
    EXPECT_EQ(AreRegionalGradeOnesAllWon(), 0);
    EXPECT_EQ(CountRaceBitsWonGroup6(), 7u);
    SetRaceBitWon(700, 1);
    EXPECT_EQ(IsRaceBitWon(700), 0);

    // Title 7 keeps no count and returns 0. Title 0 does, and after 300 wins it rests at 255
    // instead of wrapping to 44.
    EXPECT_EQ(IncTitleCount(7), 0u);
    for (int i = 0; i < 300; ++i) IncTitleCount(0);
    EXPECT_EQ(GetTitleCount(0), 255u);
    EXPECT_EQ(IncPlayerBigRaceWins(25), 1u);
    EXPECT_EQ(IncPlayerBigRaceWins(3), 1u);
    EXPECT_EQ(GetOwnerBigRaceWins(kOwnerPlayer, 3), 1u);
    EXPECT_EQ(IncPlayerBigRaceWins(43), 0u);
    // The two honours are kept apart: granting all graded races does not grant all domestic grade
    // ones.
    SetAllGradedRaces(1);
    EXPECT_EQ(HasAllGradedRaces(), 1);
    EXPECT_EQ(HasAllDomesticGradeOnes(), 0);
}

TEST_F(Honours, GameRecords) {
    SetCreatedName(0, "ハヤテ");
    SetCreatedName(1, "アラシ");
    SetCreatedName(2, "イナズマ");
    const uint32_t names[3] = {kCreatedNameFirstId, kCreatedNameFirstId + 1, kCreatedNameFirstId + 2};
    for (uint32_t i = 0; i < 3; ++i) {
        MakeHorse(10 + i, 4, 0);
        SetHorseNameWord(10 + i, 0, names[i]);
        SetHorseNameWord(10 + i, 1, 0xFFFF);
    }
    // Makes sure the names are real; otherwise the name checks below could pass by comparing one
    // empty text with another.
    ASSERT_STRNE(GetHorseName(10, 0), "");
    SetHorseTotalEarnings(10, 5000);
    UpdateTotalEarningsBest3(10);
    EXPECT_STREQ(GetTotalEarningsBest3Name(0), GetHorseName(10, 0));
    SetHorseTotalEarnings(11, 3000);
    UpdateTotalEarningsBest3(11);
    EXPECT_EQ(GetTotalEarningsBest3Value(1), 3000u);
    // Horse 11 already stands second with 3000. With 9000 it goes first, horse 10 drops to second,
    // and the old 3000 entry disappears, so third place stays 0.
    SetHorseTotalEarnings(11, 9000);
    UpdateTotalEarningsBest3(11);
    EXPECT_EQ(GetTotalEarningsBest3Value(0), 9000u) << "a listed horse moves up and keeps one entry";
    EXPECT_EQ(GetTotalEarningsBest3Value(1), 5000u);
    EXPECT_EQ(GetTotalEarningsBest3Value(2), 0u);
    SetHorseTotalEarnings(12, 0);
    UpdateTotalEarningsBest3(12);
    EXPECT_STREQ(GetTotalEarningsBest3Name(2), "") << "equal to entry 2's value: not entered";
    SetHorseTotalEarnings(3000, 99999);
    UpdateTotalEarningsBest3(3000);
    EXPECT_EQ(GetTotalEarningsBest3Value(0), 9000u) << "ids from 2900 take no part";

    SetRecordHeaviestWinner(600);
    // The field counts steps of 2 kg above 370: (600 - 370) / 2 = 115. 360 lies below that base
    // and cannot be stored, so it is refused.
    EXPECT_EQ(GetRecordHeaviestWinnerField(), 115u);
    EXPECT_EQ(GetRecordHeaviestWinner(), 600u);
    SetRecordHeaviestWinner(360);
    EXPECT_EQ(GetRecordHeaviestWinner(), 600u);
    // Fees are kept in steps of 50, rounded down: 5049 / 50 gives 100, which reads back as 5000.
    // 5100 is over the limit and changes nothing.
    SetRecordTopFee(5049);
    EXPECT_EQ(GetRecordTopFeeField(), 100u);
    SetRecordTopFee(5100);
    EXPECT_EQ(GetRecordTopFee(), 5000u);
    // 0x12345 needs 17 bits; reading the fee field again afterwards shows that the wide value did
    // not run into it.
    SetRecordSireYearEarnings(0x12345);
    EXPECT_EQ(GetRecordSireYearEarnings(), 0x12345u);
    EXPECT_EQ(GetRecordTopFeeField(), 100u);
    SetRecordOwnerYearEarnings(0xABCDEF);
    // Written after the earnings on purpose: 0x1FF does not fit in eight bits, and a spill would
    // alter the 24-bit earnings beside it.
    SetRecordOwnerYearGradeOneWins(0x1FF);
    EXPECT_EQ(GetRecordOwnerYearEarnings(), 0xABCDEFu) << "the grade-one count keeps to its byte";
    EXPECT_EQ(GetRecordOwnerYearGradeOneWins(), 0xFFu);
    SetRecordWinPayout(1234);
    // Payouts are stored in tens, so the last digit is lost.
    EXPECT_EQ(GetRecordWinPayout(), 1230u);
    // 312 is too many for the starts but allowed for the layoff below, so the two limits must not
    // be merged.
    SetRecordMostStarts(312);
    EXPECT_EQ(GetRecordMostStarts(), 0u);
    SetRecordLongestLayoff(312);
    EXPECT_EQ(GetRecordLongestLayoff(), 312u);
    SetRecordMostWinsName("ナガイナマエノウマデスヨネエエエエ");   // 19 bytes and more: ignored
    EXPECT_STREQ(GetRecordMostWinsName(), "");
    EXPECT_EQ(GetRecordWidePayoutPlace(2), 18u);
    EXPECT_STREQ(GetRecordQuinellaPayoutName(2), "");
    SetRecordBreederYearWinsSuffix(4);
    SetRecordBreederYearEarningsSuffix(4);
    SetRecordBreederYearGradeOneWinsSuffix(5);
    // The whole word is compared, 4 + 24 = 28, so the bits above the low five have to stay clear
    // after the three calls.
    EXPECT_EQ(GetRecordBreederSuffixWord(), 4u | 3u << 3);
}

}  // namespace
