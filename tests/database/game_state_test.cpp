// The game-state block: its byte layout after a new game, the accessors' ranges, the milestones
// written into the chronicle, and the bit-field setters that must stay inside their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/storage/record_bytes.h"
#include "database/storage/table_module.h"
#include "tests/support/table_hook_stand_ins.h"
#include "tests/support/test_support.h"

namespace {

class GameState : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::FreshPlatform();
        AllocChronicle();
        ResetChronicle();
        ResetGameState();
    }
    void TearDown() override { FreeChronicle(); }

    const uint8_t* Block() { return GetGameStateBlock(); }

    // The sound system is the media layer's: the switches it is told are remembered here.
    test_support::TableHookStandIns hooks_;
};

// Compares raw bytes, not getters: a field moved by mistake would still round-trip through its own
// setter and getter, but saved blocks would no longer match.
TEST_F(GameState, ResetLaysOutTheBlockAtItsOffsets) {
    struct Expect {
        uint32_t offset;
        uint32_t width;
        uint32_t value;
    };
    // The rows also fix table shapes. Race codes start at 296 with ten 16-bit codes to a template,
    // so template 8, code 3 lies at 296 + 83 * 2 = 462. The last code, template 29, code 9, lies
    // at 894 and ends where the names begin, at 896.
    const Expect fields[] = {
        {0, 4, 200000},      // funds
        {36, 4, (1u << 22) | (1u << 23) | (1u << 27) | (1u << 28) | (1u << 29)},   // music, sound, ...
        {48, 2, 0},          // year
        {152, 4, 3u << 2},   // race viewing B
        {216, 2, 10000},     {224, 2, 10000},   // event racehorses
        {226, 2, 2400},      {236, 2, 450},     {246, 2, 2310},   {256, 2, 238},
        {266, 2, 400},       {276, 2, 222},     {286, 2, 98},     {294, 2, 98},
        {296, 2, 0x2E68},    // template 0, code 0
        {296 + (8 * 10 + 3) * 2, 2, 0x5818},
        {296 + (29 * 10 + 9) * 2, 2, 0xFFFF},
        {1706, 1, 110},      {1711, 1, 0},      {1740, 1, 50},    {1752, 1, 0},   // player params
        {1794, 2, 120},      // the lightest winner starts at 610 kg
        {3044, 1, 238},      // visited owner
        {3222, 2, 239},      // event owner kept between events
        {3224, 2, 7},        // chosen special person
        {3244, 4, 0},        {3248, 4, 0},
    };
    // The width selects the reader; a width other than 1 or 2 is read as four bytes.
    for (const Expect& f : fields) {
        const uint8_t* p = Block() + f.offset;
        uint32_t v = f.width == 1 ? p[0] : f.width == 2 ? ReadU16(p) : ReadU32(p);
        EXPECT_EQ(v, f.value) << "offset " << f.offset;
    }
    // Names are 27 bytes apart, so template 8 is at 896 + 216 = 1112. Thirty of them end at 1706,
    // the first player parameter checked above.
    EXPECT_STREQ(reinterpret_cast<const char*>(Block() + 896), "古馬長距離ＧⅠ路線");
    EXPECT_STREQ(reinterpret_cast<const char*>(Block() + 896 + 8 * 27), "米国３冠路線");
    EXPECT_STREQ(reinterpret_cast<const char*>(Block() + 896 + 9 * 27), "未登録");
    EXPECT_STREQ(GetRotationTemplateName(29), "未登録");
    EXPECT_EQ(GetRaceWatchOptionB(), 3u);
    EXPECT_TRUE(IsMusicOn());
    EXPECT_EQ(hooks_.MusicOn(), 1);   // the sound system was told too
    EXPECT_EQ(hooks_.WavesOn(), 1);
}

TEST_F(GameState, SaveAndLoadCarryTheWholeBlock) {
    std::vector<uint8_t> image(kGameStateBytes);
    // Since 7 is odd, the 256 byte values come in turn before the pattern repeats, so a skipped or
    // shifted stretch shows up in the comparison. Byte 36 is 253 and byte 37 wraps to 4.
    for (uint32_t i = 0; i < kGameStateBytes; ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
    // The pattern ignores field ranges, so loading has to take bytes as they are; clamping any
    // field here would break the comparison below.
    LoadGameState(image.data());
    // The extra 0xEE byte is a guard: it changes if saving writes past kGameStateBytes.
    std::vector<uint8_t> saved(kGameStateBytes + 1, 0xEE);
    EXPECT_EQ(SaveGameState(saved.data()), saved.data());
    EXPECT_EQ(0, std::memcmp(image.data(), saved.data(), kGameStateBytes));
    EXPECT_EQ(saved.back(), 0xEE);
}

TEST_F(GameState, FundsCapFloorAndTheMillionMilestoneOnce) {
    // Setting the funds directly writes no chronicle entry, even at 9,000,000; the entry comes
    // with the addition below.
    SetPlayerFunds(9000000);
    EXPECT_EQ(CountChronicleEntries(), 0u);
    // 9,000,000 + 5,000,000 would be 14,000,000, so the sum stops at the cap of 9,999,999.
    EXPECT_EQ(AddPlayerFunds(5000000), 9999999u);
    EXPECT_EQ(CountChronicleEntries(), 1u);
    EXPECT_TRUE(IsChronicleFlagSet(7));
    SubPlayerFunds(9999999);
    EXPECT_EQ(GetPlayerFunds(), 0u);
    AddPlayerFunds(2000000);
    EXPECT_EQ(CountChronicleEntries(), 1u);   // once over the whole game
    // Only 2,000,000 is left, so taking 3,000,000 gives 0 where plain unsigned subtraction would
    // wrap to a huge sum.
    EXPECT_EQ(SubPlayerFunds(3000000), 0u);
    // Adding clamps at the cap, but setting refuses: 10,000,000 is one too many, and the funds
    // stay at 0.
    SetPlayerFunds(10000000);
    EXPECT_EQ(GetPlayerFunds(), 0u);
}

TEST_F(GameState, WinMilestonesAtOneHundredAndEveryThousand) {
    struct Step {
        uint32_t from;
        uint32_t newEntries;
    };
    // Each row holds the count before the increment: 99 reaches 100 and writes an entry, 1499
    // reaches 1500 and does not, 1999 reaches 2000 and does. The last row reaches 100 a second
    // time and writes again, unlike the funds milestone.
    const Step steps[] = {{98, 0}, {99, 1}, {1498, 0}, {1499, 0}, {1999, 1}, {2999, 1}, {99, 0}};
    for (const Step& s : steps) {
        SetPlayerFinishCount(0, s.from);
        // Read after the count is set, so the difference measures the increment alone.
        uint32_t before = CountChronicleEntries();
        EXPECT_EQ(IncPlayerFinishCount(0), s.from + 1);
        EXPECT_EQ(CountChronicleEntries() - before, s.newEntries) << "reaching " << s.from + 1;
    }
    // Only the wins count for milestones; other places just count.
    SetPlayerFinishCount(1, 99);
    uint32_t before = CountChronicleEntries();
    IncPlayerFinishCount(1);
    EXPECT_EQ(CountChronicleEntries(), before);
    // 99,999 is the ceiling of a finish count; one more leaves it there. Index 4 on the next line
    // has no counter and returns 0.
    SetPlayerFinishCount(3, 99999);
    EXPECT_EQ(IncPlayerFinishCount(3), 99999u);
    EXPECT_EQ(IncPlayerFinishCount(4), 0u);
    // Index 0 ended the loop at 100, index 1 went from 99 to 100, index 2 was never touched and
    // index 3 sits at its ceiling: 100,199 in all.
    EXPECT_EQ(GetPlayerTotalStarts(), 100u + 100u + 99999u);
}

TEST_F(GameState, GoingIsKeptForTheOverseasRegionsOnlyOnTheMainDay) {
    // Region 7 drops a going set for index 0 but keeps one for index 1, while region 3 below takes
    // index 2.
    SetRegionTurfGoing(7, 0, 2);
    EXPECT_EQ(GetRegionTurfGoing(7, 0), 0u);
    SetRegionTurfGoing(7, 1, 2);
    EXPECT_EQ(GetRegionTurfGoing(7, 1), 2u);
    SetRegionDirtGoing(3, 2, 3);
    SetRegionWeather(3, 2, 4);
    EXPECT_EQ(GetRegionGoing(3, 2, 1), 3u);
    EXPECT_EQ(GetRegionWeather(3, 2), 4u);
    EXPECT_EQ(GetRegionTurfGoing(3, 2), 0u);
    // Three bytes belong to each region, so this is byte 52 + 9 + 2 = 63. Dirt 3 in the top two
    // bits gives 0xC0 and weather 4 in the low bits gives 0x04.
    EXPECT_EQ(Block()[52 + 3 * 3 + 2], 0xC4);   // dirt 3, turf 0, weather 4
    // Weather 5, going 4 and surface 2 are each one past their range. They must be refused, not
    // masked, or the byte would change.
    SetRegionWeather(3, 2, 5);
    SetRegionGoing(3, 2, 0, 4);
    SetRegionGoing(3, 2, 2, 1);
    SetRegionWeather(9, 0, 1);
    EXPECT_EQ(Block()[52 + 3 * 3 + 2], 0xC4);
    EXPECT_EQ(GetRegionGoing(3, 2, 2), 0u);
}

TEST_F(GameState, OutOfRangeIndexesReadTheirDefaults) {
    // Past the end these two flags read as set, while the happened flags further down read as
    // clear.
    EXPECT_TRUE(IsEndingSeen(3));
    EXPECT_TRUE(IsExplanationShown(200));
    EXPECT_FALSE(IsExplanationShown(127));
    SetExplanationShown(127);
    EXPECT_TRUE(IsExplanationShown(127));
    // Flag 127 is bit 31 of the fourth word, so the flags start at 3228. A flag 128 would fall on
    // the facility-work word at 3244.
    EXPECT_EQ(ReadU32(Block() + 3240), 0x80000000u);
    SetHappenedFlag(479, 1);
    EXPECT_TRUE(IsHappened(479));
    EXPECT_EQ(ReadU32(Block() + 212), 0x80000000u);
    // Flag 479 is the top bit of the word at 212. Flag 480 would be bit 0 at offset 216, inside
    // the first event racehorse, so the setter has to drop it.
    SetHappenedFlag(480, 1);
    EXPECT_FALSE(IsHappened(480));
    // Indexes one past the end give the value of an empty entry, such as 10000 for an event horse.
    // The owner text is compared by pointer: it has to be the shared empty text itself.
    EXPECT_EQ(GetRotationTemplateRace(30, 0), 0xFFFFu);
    EXPECT_EQ(GetMareSaleEntry(10), 2310u);
    EXPECT_EQ(GetEventHorse(5), 10000u);
    EXPECT_EQ(GetNotableHorseFlag(6), 0);
    EXPECT_EQ(GetRegisteredOwnerText(47, 0), g_EmptyText);
}

TEST_F(GameState, SaleListTemplatesAndCrownNames) {
    // Prices are stored in hundreds: 12345 becomes 123 and reads back as 12300. 999901 is refused,
    // so entry 1 keeps 0.
    SetMareSalePrice(0, 12345);
    EXPECT_EQ(ReadU16(Block() + 2888), 123u);
    EXPECT_EQ(GetMareSalePrice(0), 12300u);
    SetMareSalePrice(1, 999901);
    EXPECT_EQ(GetMareSalePrice(1), 0u);

    const char* old = GetRotationTemplateName(0);
    // A name field holds 27 bytes with its terminator. 27 characters leave no room for it and the
    // name is refused whole; 26 fit.
    SetRotationTemplateName(0, "123456789012345678901234567");   // 27 bytes
    EXPECT_STREQ(old, "古馬長距離ＧⅠ路線");
    SetRotationTemplateName(0, "12345678901234567890123456");
    EXPECT_STREQ(GetRotationTemplateName(0), "12345678901234567890123456");
    ClearRotationTemplate(0);
    EXPECT_STREQ(GetRotationTemplateName(0), "未登録");
    EXPECT_EQ(GetRotationTemplateRace(0, 0), 0xFFFFu);

    // Crown names are cut at 10 bytes, never inside a two-byte character.
    SetRegisteredOwnerText(55, 1, "ＡＢＣＤＥＦ");
    EXPECT_STREQ(GetRegisteredOwnerText(55, 1), "ＡＢＣＤＥ");
    EXPECT_STREQ(reinterpret_cast<const char*>(Block() + 3046 + 7 * 22 + 11), "ＡＢＣＤＥ");
    ClearRegisteredOwnerText(55, 1);
    EXPECT_STREQ(GetRegisteredOwnerText(55, 1), "");
}

TEST_F(GameState, EventSubjectsKeepTheirIdRanges) {
    SetEventJockey(2, 399);
    EXPECT_FALSE(IsEventJockeyEmpty(2));
    // 400 is the empty mark and 399 the last real id. 401 is neither, so it is dropped and 399
    // stays.
    SetEventJockey(2, 401);
    EXPECT_EQ(GetEventJockey(2), 399u);
    SetEventJockey(2, 400);
    EXPECT_TRUE(IsEventJockeyEmpty(2));
    SetEventRanch(0, 97);
    EXPECT_FALSE(IsEventRanchEmpty(0));
    SetEventHorse(4, 9999);
    EXPECT_FALSE(IsEventHorseEmpty(4));
    ClearEventSubjects();
    EXPECT_TRUE(IsEventRanchEmpty(0));
    EXPECT_TRUE(IsEventHorseEmpty(4));
}

TEST_F(GameState, BirthdayFollowsTheStoredMonth) {
    // Months count from 0, so 12 is out of range below and February remains. The day is checked
    // against the stored month, which is why the month is set first.
    SetPlayerBirthMonth(1);   // February
    SetPlayerBirthDay(29);
    EXPECT_EQ(GetPlayerBirthDay(), 0u);
    SetPlayerBirthDay(28);
    EXPECT_EQ(GetPlayerBirthDay(), 28u);
    SetPlayerBirthMonth(12);
    EXPECT_EQ(GetPlayerBirthMonth(), 1u);
}

// Flag setters look at the low 16 bits of their argument only.
TEST_F(GameState, FlagSettersStoreWhetherTheLowHalfIsSet) {
    SetAnimationOn(0x10000);
    EXPECT_FALSE(IsAnimationOn());
    // 2 has its lowest bit clear, so this passes only if the setter tests for non-zero before
    // storing a single bit.
    SetAnimationOn(2);
    EXPECT_TRUE(IsAnimationOn());
    SetSoundOn(0);
    EXPECT_EQ(hooks_.WavesOn(), 0);
    SetMusicOn(0);
    EXPECT_EQ(hooks_.MusicOn(), 0);
}

// No setter of a packed word may write outside its own bits, whatever it is given: set every
// field to its largest value, then offer each one values it cannot hold.
TEST_F(GameState, PackedSettersNeverSpillIntoNeighbours) {
    struct Setter {
        const char* name;
        void (*set)(uint32_t);
        uint32_t (*get)();
        uint32_t max;
        uint16_t word;
    };
    // The maximum is the largest legal value, not always the largest the bits could hold: 12 needs
    // four bits and 52 needs six, yet 13 and 53 have to be refused too.
    const Setter setters[] = {
        {"kind", SetFacilityWorkKind, GetFacilityWorkKind, 15, 3244},
        {"field 2", SetFacilityWorkField2, GetFacilityWorkField2, 7, 3244},
        {"field 3", SetFacilityWorkField3, GetFacilityWorkField3, 7, 3244},
        {"field 4", SetFacilityWorkField4, GetFacilityWorkField4, 3, 3244},
        {"field 5", SetFacilityWorkField5, GetFacilityWorkField5, 3, 3244},
        {"field 6", SetFacilityWorkField6, GetFacilityWorkField6, 15, 3244},
        {"level", SetFacilityWorkLevel, GetFacilityWorkLevel, 15, 3244},
        {"flag", SetFacilityWorkFlag, GetFacilityWorkFlag, 1, 3244},
        {"slot", SetFacilityWorkSlot, GetFacilityWorkSlot, 15, 3244},
        {"slot 2", SetFacilityWorkSlot2, GetFacilityWorkSlot2, 15, 3244},
        {"comment", SetRaceCommentOption, GetRaceCommentOption, 3, 36},
        {"watch A", SetRaceWatchOptionA, GetRaceWatchOptionA, 3, 152},
        {"work weeks", SetFacilityWorkWeeks, GetFacilityWorkWeeks, 15, 152},
        {"under work", SetFacilityUnderWork, GetFacilityUnderWork, 12, 152},
        {"auto weeks", SetAutoAdvanceWeeks, GetAutoAdvanceWeeks, 52, 152},
        {"visit stage", SetOwnerVisitStage, GetOwnerVisitStage, 3, 152},
        {"secretary", SetPlayerSecretary, GetPlayerSecretary, 2, 36},
        {"partner", SetPartnerPersonId, GetPartnerPersonId, 5, 36},
    };
    SetFacilityWorkOneSlot(1);
    // Filling the fields first lets the loop below see a setter that clears or overwrites a
    // neighbour, since a field it damaged no longer reads its maximum.
    for (const Setter& s : setters) s.set(s.max);
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.get(), s.max);
        uint32_t before36 = ReadU32(Block() + 36), before152 = ReadU32(Block() + 152);
        uint32_t before3244 = ReadU32(Block() + 3244);
        for (uint32_t v : {s.max + 1, 16u, 0x10000u | s.max, 0xFFFFFFFFu}) {
            // Skips offers that are legal for the field, such as 16 for the auto-advance weeks
            // with their maximum of 52.
            if (v <= s.max) continue;
            s.set(v);
            EXPECT_EQ(ReadU32(Block() + 36), before36) << v;
            EXPECT_EQ(ReadU32(Block() + 152), before152) << v;
            EXPECT_EQ(ReadU32(Block() + 3244), before3244) << v;
        }
    }
    EXPECT_TRUE(IsFacilityWorkOneSlot());
    ClearFacilityWork();
    EXPECT_EQ(ReadU32(Block() + 3244), 0u);
}

TEST_F(GameState, CountdownsFloorAtZero) {
    SetAutoAdvanceWeeks(1);
    EXPECT_TRUE(IsAutoAdvanceOn());
    EXPECT_EQ(CountDownAutoAdvance(), 0u);
    EXPECT_EQ(CountDownAutoAdvance(), 0u);
    EXPECT_FALSE(IsAutoAdvanceOn());
    SetFacilityWorkWeeks(0);
    EXPECT_EQ(DecFacilityWorkWeeks(), 0u);
    SetOwnerVisitStage(3);
    // Stage 3 is the ceiling, so the increment keeps it there.
    EXPECT_EQ(IncOwnerVisitStage(), 3u);
    SetAutoAdvanceWeeks(20);
    StopAutoAdvance();
    EXPECT_EQ(GetAutoAdvanceWeeks(), 0u);
}

TEST_F(GameState, StartingFacilitiesCountAsUnderWorkInTheFirstWeeks) {
    SetFacilityUnderWork(0);
    SetPeriodCounter(0);
    SetWeekCounter(2);
    EXPECT_TRUE(IsFacilityUnderWork(2));
    SetWeekCounter(3);
    EXPECT_FALSE(IsFacilityUnderWork(2));
    // By week 3 the first-weeks rule has ended, so the stored 1 alone decides: it marks facilities
    // 1 and 2 but not 3. Flagging the work as new then takes facility 1 out again.
    SetFacilityUnderWork(1);
    EXPECT_TRUE(IsFacilityUnderWork(2));
    EXPECT_TRUE(IsFacilityUnderWork(1));
    EXPECT_FALSE(IsFacilityUnderWork(3));
    SetFacilityWorkNew(1);
    EXPECT_FALSE(IsFacilityUnderWork(1));
}

TEST_F(GameState, ParamCheckWordKeepsValueAndBrokenBitApart) {
    StoreParamCheckValue(0xBEEF);
    EXPECT_EQ(GetParamCheckValue(), 0xBEEFu);
    EXPECT_FALSE(IsParamCheckBroken());
    MarkParamCheckBroken();
    SetNotableHorseFlag(5, 1);
    EXPECT_TRUE(IsParamCheckBroken());
    // One word holds three things: the value in the upper half, the broken mark in bit 15 and the
    // notable-horse flags at the bottom, flag 5 being 0x20. Together they make 0xBEEF8020, and
    // clearing the flags must leave the rest.
    EXPECT_EQ(ReadU32(Block() + 3248), 0xBEEF0000u | 0x8000u | 0x20u);
    ClearNotableHorseFlags();
    EXPECT_EQ(ReadU32(Block() + 3248), 0xBEEF8000u);
    // The setter returns its argument even when it refuses it; the stored mode stays 0.
    EXPECT_EQ(SetActivityMode(12), 12u);
    EXPECT_EQ(GetActivityMode(), 0u);
}

}  // namespace
