// The runner record: the setters' clamps and results that other modes rely on, the byte layout
// that custom horses and replays store, names from outside, the derived values, and filling from
// the sample world (a light horse's draws included).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "race/race_runner.h"
#include "tests/race/sample_world.h"

namespace {

// ---- Setters ---------------------------------------------------------------------------------------------

struct SetterCase {
    const char* what;
    std::function<int(RaceRunner&, int32_t)> set;
    // Reads the value back after the call. It returns uint32_t, so flag words and single fields
    // fit one table; a getter with another return type or an extra argument is wrapped in a
    // lambda.
    std::function<uint32_t(const RaceRunner&)> get;
    int32_t argument;
    // What the record holds afterwards, which need not be the argument even on success: body
    // weight 471 is stored as 470 and still reports 1.
    uint32_t stored;
    // The setter's return value: 1 for an accepted argument, 0 for one outside the range. A 0 says
    // nothing about what was stored, which may be a limit, zero, the low byte (300 becomes 44) or
    // the argument itself (going factor 5).
    int result;
};

// Three families of setter are pinned here. Some pull a bad value to the nearest limit, some store
// 0, and the flag setters turn an argument into one bit. In the clamping rows a negative argument
// lands on the upper limit, not the lower: speed -5 gives 100, while speed 0 gives 1.
TEST(RaceRunnerSetters, ClampOrZeroAndReportTheRange) {
    using R = RaceRunner;
    // Returns the whole flag word, so a row checks both the bit's position (4 is bit 2, 8 is bit
    // 3) and that no other bit came on.
    auto flags = [](const R& r) { return r.GetFlags(); };
    const std::vector<SetterCase> cases = {
        {"age above", &R::SetAge, &R::GetAge, 9, 7, 0},
        {"age below", &R::SetAge, &R::GetAge, 1, 2, 0},
        {"body weight odd", &R::SetBodyWeight, &R::GetBodyWeight, 471, 470, 1},
        {"body weight above", &R::SetBodyWeight, &R::GetBodyWeight, 700, 610, 0},
        {"best body weight below", &R::SetBestBodyWeight, &R::GetBestBodyWeight, 300, 370, 0},
        {"speed negative", &R::SetSpeed, &R::GetSpeed, -5, 100, 0},
        {"speed 0", &R::SetSpeed, &R::GetSpeed, 0, 1, 0},
        {"rating below", &R::SetRating55, &R::GetRating55, 20, 55, 0},
        {"best distance negative", &R::SetBestDistance, [](const R& r) { return static_cast<uint32_t>(r.GetBestDistance()); }, -1, 3000, 0},
        {"sex outside", &R::SetSex, &R::GetSex, 3, 0, 0},
        {"aptitude 7 outside", &R::SetAptitude7, &R::GetAptitude7, 3, 0, 0},
        {"aptitude 9 in range", &R::SetAptitude9, &R::GetAptitude9, 3, 3, 1},
        {"experience above", &R::SetExperience, &R::GetExperience, 300, 255, 0},
        {"order outside", &R::SetOrder2, &R::GetOrder2, 9, 0, 0},
        {"face mark outside", &R::SetFaceMarkGroup, &R::GetFaceMarkGroup, 5, 0, 0},
        {"silks colour outside", &R::SetSilksColour3, [](const R& r) { return r.GetSilksColour(3); }, 13, 0, 0},
        {"silks pattern in range", &R::SetSilksPattern2, &R::GetSilksPattern2, 10, 10, 1},
        {"trainer low byte", &R::SetTrainer, &R::GetTrainer, 300, 44, 0},
        {"going factor kept", &R::SetGoingFactor, &R::GetGoingFactor, 5, 5, 0},
        {"ability flag any", &R::SetAbilityFlag, &R::GetAbilityFlag, 7, 1, 1},
        {"flag A set", &R::SetFlagA, flags, 1, 4, 1},
        {"flag B any sets", &R::SetFlagB, flags, 2, 1, 1},
        {"player owned", &R::SetPlayerOwned, flags, -1, 8, 1},
        {"weak flag", &R::SetWeakFlag, [](const R& r) { return r.GetOrderWord(); }, 3, 0x80000000u, 1},
    };
    for (const SetterCase& c : cases) {
        // A new runner for each row, since the flag rows compare a whole word and a bit left by an
        // earlier row would change it.
        RaceRunner r;
        EXPECT_EQ(c.set(r, c.argument), c.result) << c.what;
        EXPECT_EQ(c.get(r), c.stored) << c.what;
    }
    // Only 1 sets flag bit 2: 2 clears a bit that was set.
    RaceRunner r;
    // The bit has to be on first: on a fresh runner, clearing it and leaving it alone would look
    // the same.
    r.SetFlagA(1);
    EXPECT_EQ(r.SetFlagA(2), 0);
    EXPECT_EQ(r.GetFlagA(), 0u);
}

// Shift-JIS "あ" is two bytes, 0x82 0xA0.
std::string Kana(size_t characters) {
    // The result is 2 * characters bytes long, so the tests can aim at byte limits with two-byte
    // text.
    std::string s;
    for (size_t i = 0; i < characters; ++i) s += "\x82\xA0";
    return s;
}

TEST(RaceRunnerSetters, NamesAreMeasuredWithinTheField) {
    RaceRunner r;
    // With its terminator this fills the 29-byte field exactly, the longest name that is accepted.
    const std::string full = Kana(14);   // 28 bytes
    EXPECT_EQ(r.SetName(full.c_str()), 1);
    EXPECT_EQ(std::string(r.GetName()), full);

    // One byte more is refused outright: the name stored just before is emptied, neither kept nor
    // cut to fit.
    EXPECT_EQ(r.SetName((full + "A").c_str()), 0);
    EXPECT_STREQ(r.GetName(), "");
    EXPECT_EQ(r.SetName(""), 0);
    EXPECT_EQ(r.SetName(nullptr), 0);

    // A name from a horse code without its terminator: nothing beyond the 29 bytes is read
    // (the sanitizer watches the end of this buffer).
    std::unique_ptr<char[]> raw(new char[kRunnerNameBytes]);
    std::memset(raw.get(), 'A', kRunnerNameBytes);
    EXPECT_EQ(r.SetName(raw.get()), 0);
    EXPECT_STREQ(r.GetName(), "");

    // A lead byte without its second half is not stored.
    const std::string cut = Kana(13) + "B\x82";
    // The input is 26 + 1 + 1 = 28 bytes, so it passes the length check. Only the lone lead byte
    // is dropped, and the call still reports 1.
    EXPECT_EQ(r.SetName(cut.c_str()), 1);
    EXPECT_EQ(std::string(r.GetName()), Kana(13) + "B");
}

TEST(RaceRunnerRecord, DisplayNamePutsTheMarkSymbolFirstAndStaysInsideTheField) {
    RaceRunner r;
    r.SetName("ABC");
    r.SetOriginMark(2);
    // The literal is split because A, B and C are hex digits and would otherwise be read as part
    // of the \xBD escape.
    EXPECT_STREQ(r.DisplayName(), "\xEB\xBD" "ABC");
    r.SetOriginMark(0);
    // Mark 0 still takes two bytes, a full-width space in Shift-JIS, so the name starts at the
    // same place with or without a mark.
    EXPECT_STREQ(r.DisplayName(), "\x81\x40" "ABC");
    // Record bytes read from a file may fill the name field without a terminator.
    std::memset(r.bytes, 'Z', kRunnerNameBytes);
    // The last byte of the field is never shown: 29 bytes of Z give the two-byte symbol and 28 Z.
    EXPECT_EQ(std::string(r.DisplayName()), "\x81\x40" + std::string(kRunnerNameBytes - 1, 'Z'));
}

TEST(RaceRunnerRecord, FieldsSitAtTheirOffsetsAndCopyWhole) {
    RaceRunner r;
    r.SetName("RUNNER");
    r.SetAge(4);
    r.SetSpeed(88);
    r.SetLastPrizeLevel(77);
    r.SetBestDistance(2000);
    r.SetDistanceMargin(400);
    r.SetBodyWeight(480);
    r.SetBestBodyWeight(476);
    r.SetOrder1(3);
    r.SetLegMark2(1);
    r.SetExperience(12);
    r.SetSilksColour1(5);
    r.SetSilksPattern2(9);
    const std::vector<uint8_t> expectAt = {
        'R', 'U', 'N', 'N', 'E', 'R', 0};
    EXPECT_EQ(std::vector<uint8_t>(r.bytes, r.bytes + 7), expectAt);
    EXPECT_EQ(r.bytes[29], 4);
    EXPECT_EQ(r.bytes[31], 88);
    EXPECT_EQ(r.bytes[57], 77);
    // Five 16-bit values, low byte first: 2000 is 0x07D0, 400 is 0x0190, 480 is 0x01E0 and 476 is
    // 0x01DC. The fifth was not set and must read 0.
    EXPECT_EQ(std::vector<uint8_t>(r.bytes + 58, r.bytes + 68),
              (std::vector<uint8_t>{0xD0, 0x07, 0x90, 0x01, 0xE0, 0x01, 0xDC, 0x01, 0, 0}));
    // Order 1 = 3, leg 2 (bit 14), experience 12 (bits 22-29).
    EXPECT_EQ(std::vector<uint8_t>(r.bytes + 68, r.bytes + 72), (std::vector<uint8_t>{0x03, 0x40, 0x00, 0x03}));
    // Colour 1 = 5, pattern 2 = 9 (bits 20-23).
    EXPECT_EQ(std::vector<uint8_t>(r.bytes + 72, r.bytes + 76), (std::vector<uint8_t>{0x05, 0x00, 0x90, 0x00}));

    RaceRunner copy;
    // Filled with a pattern first, so that a byte the copy skipped would show up in the
    // comparison.
    std::memset(copy.bytes, 0xAA, sizeof copy.bytes);
    RaceRunner::Copy(&copy, &r);
    EXPECT_EQ(std::memcmp(copy.bytes, r.bytes, kRunnerRecordBytes), 0);
}

// ---- Derived values --------------------------------------------------------------------------------------

TEST(RaceRunnerRecord, UsualRunningStyle) {
    struct Case {
        int trait1, aptitude1, aptitude4, aptitude5;
        uint32_t style;
    };
    // Trait 1 = 2, or aptitude 4 above both 5 and 1, selects the pair 2 and 3; otherwise the pair
    // is 0 and 1. Aptitude 1 then picks within the pair: 0 gives the outer style (0 or 3), 1 gives
    // the inner one (1 or 2).
    const Case cases[] = {
        {2, 0, 0, 3, 3}, {2, 0, 3, 0, 3}, {2, 1, 0, 0, 2},   // closing trait whatever 4 and 5 are
        {0, 0, 2, 2, 0}, {0, 1, 2, 2, 1},                    // equal aptitudes: no late runner
        {0, 1, 3, 1, 2}, {0, 0, 3, 2, 3},                    // 4 over 5
        {0, 0, 1, 0, 0},                                     // 4 must be above 1
    };
    for (const Case& c : cases) {
        RaceRunner r;
        r.SetTrait1(c.trait1);
        r.SetAptitude1(c.aptitude1);
        r.SetAptitude4(c.aptitude4);
        r.SetAptitude5(c.aptitude5);
        EXPECT_EQ(r.GetRunningStyle(), c.style) << c.trait1 << c.aptitude1 << c.aptitude4 << c.aptitude5;
    }
}

TEST(RaceRunnerRecord, SilksPatternClassesAndShapes) {
    struct Case {
        uint32_t owner1, class1, shape1, owner2, class2, shape2;
    };
    // The two maps differ for the same owner pattern: 8 is class 9 in the first and class 2 in the
    // second, and 20 is class 1 in the first but 0 in the second.
    const Case cases[] = {
        {11, 6, 5, 5, 9, 2},  {10, 2, 2, 8, 2, 2},  {8, 9, 4, 6, 10, 2}, {20, 1, 1, 19, 1, 1},
        {13, 4, 4, 14, 4, 4}, {21, 0, 0, 20, 0, 0}, {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RaceRunner r;
        EXPECT_EQ(MapSilksPattern1(c.owner1), c.class1) << c.owner1;
        EXPECT_EQ(MapSilksPattern2(c.owner2), c.class2) << c.owner2;
        // The record holds the class, not the owner's pattern number, and the shape is worked out
        // from that class.
        r.SetSilksPattern1(static_cast<int32_t>(c.class1));
        r.SetSilksPattern2(static_cast<int32_t>(c.class2));
        EXPECT_EQ(r.GetPattern1Shape(), c.shape1) << c.owner1;
        EXPECT_EQ(r.GetPattern2Shape(), c.shape2) << c.owner2;
    }
}

TEST(RaceRunnerRecord, MaturityGrowsWithAgeAndMonth) {
    // The value is scaled down for a young horse: 90 counts as 60 at age 2, month 3. Age 3 reaches
    // the full value by month 11, and age 4 has it from month 0.
    EXPECT_EQ(ScaleMaturity(90, 2, 3), 60u);
    EXPECT_EQ(ScaleMaturity(90, 3, 11), 90u);
    EXPECT_EQ(ScaleMaturity(60, 3, 0), 49u);
    EXPECT_EQ(ScaleMaturity(90, 4, 0), 90u);
}

TEST(RaceRunnerRecord, BadRunnerIndexesReachTheLastSlot) {
    // The count is a global that other tests share, so it is put back at the end.
    const uint32_t saved = g_RunnerCount;
    g_RunnerCount = 5;
    EXPECT_EQ(ClampRunnerIndex(4), 4u);
    // A bad index goes to the fixed slot 17, not to the last runner in use, which would be 4 here.
    EXPECT_EQ(ClampRunnerIndex(5), 17u);
    EXPECT_EQ(ClampRunnerIndex(0xFFFFFFFF), 17u);
    g_RunnerCount = 25;   // more than a field holds
    EXPECT_EQ(ClampRunnerIndex(20), 17u);
    g_RunnerCount = saved;
}

// ---- Filled from the sample world ------------------------------------------------------------------------

class RunnerFromWorld : public race_test::SampleWorld {};

TEST_F(RunnerFromWorld, EarningsLevelByIdRange) {
    SetDate(3, 0);
    for (uint32_t horse : {3000u, 100u}) {
        SetHorseClassEarnings(horse, 12345);
        ASSERT_EQ(GetHorseCurrentClassEarnings(horse), 12345u);
    }
    RaceRunner r;
    r.FillEarnings(3000);
    // The same earnings give different levels by id: horse 100 gets 12345 / 100 rounded down, 123,
    // while horse 3000 gets 200.
    EXPECT_EQ(r.GetEarningsLevel(), 200u);
    r.FillEarnings(100);
    EXPECT_EQ(r.GetEarningsLevel(), 123u);
}

TEST_F(RunnerFromWorld, DetailedHorseComesFromTheTables) {
    uint32_t horse = 0;
    while (horse < kRacehorseOverseasFirst && (GetHorseAge(horse) < 4 || GetHorseOwner(horse) >= 238)) ++horse;
    ASSERT_LT(horse, 2900u);
    // These values are set before the fill, so the checks on aptitude 2 and the weak flag do not
    // hang on what the generated horse happens to carry.
    SetHorseRunnerCodeC(horse, 2);
    SetAbilityHealth1(GetHorseAbilityId(horse), 2);
    SetHorseRestReason(horse, 2);
    SetHorseRestWeeks(horse, 3);

    RaceRunner r;
    SetRandomSeed(77);
    r.FillFromHorse(horse);
    EXPECT_EQ(GetRandomSeed(), 77u) << "a detailed horse draws nothing";
    EXPECT_STREQ(r.GetName(), GetHorseName(horse, 0));
    EXPECT_EQ(r.GetAge(), GetHorseAge(horse));
    EXPECT_EQ(r.GetSpeed(), GetHorseSpeed(horse));
    EXPECT_EQ(r.GetBestDistance(), static_cast<int32_t>(GetHorseDistance(horse)));
    EXPECT_EQ(r.GetBodyWeight(), GetHorseWeight(horse));
    EXPECT_EQ(r.GetBestBodyWeight(), GetHorseBaseWeight(horse));
    EXPECT_EQ(r.GetMaturity(), GetHorseStrength(horse));
    // The names do not pair up between horse and runner: the horse's condition goes to rating 55,
    // and its strength to maturity.
    EXPECT_EQ(r.GetRating55(), GetHorseCondition(horse));
    EXPECT_EQ(r.GetAptitude2(), 1u) << "one lower for trait 2 = 2";
    EXPECT_EQ(r.GetWeakFlag(), 1u);
    EXPECT_EQ(r.GetGoingFactor(), GetHorseTraitFactor(horse));
    EXPECT_EQ(r.GetTrainer(), GetHorseTrainer(horse));
    const uint32_t owner = GetHorseOwner(horse);
    // The colours cross over: the runner's colour 1 is the owner's colour 3, and its colour 3 is
    // the owner's colour 1.
    EXPECT_EQ(r.GetSilksColour(1), GetOwnerSilksColour3(owner));
    EXPECT_EQ(r.GetSilksColour(3), GetOwnerSilksColour1(owner));
    EXPECT_EQ(r.GetSilksPattern1(), MapSilksPattern1(GetOwnerSilksPattern(owner)));
}

TEST_F(RunnerFromWorld, LightHorseDrawsItsSixValuesAndNothingElse) {
    const uint32_t horse = 5000;
    RaceRunner r;
    SetRandomSeed(4242);
    r.FillFromHorse(horse);
    // Kept before reseeding. Matching it after the draws by hand proves that the fill drew exactly
    // as often.
    const uint32_t after = GetRandomSeed();

    // The same six draws by hand.
    SetRandomSeed(4242);
    // The order of these draws is part of the check, because each one moves the random state on:
    // swapping two would change the values that follow.
    const uint32_t w = RandomBelow(9);
    const uint32_t strength = RandomBelow(20) + 80u;
    const uint32_t condition = RandomBelow(50) + 50u;
    const uint32_t rating = RandomBelow(20) + 80u;
    const uint32_t valueA = RandomBelow(30) + 5u;
    const uint32_t t = RandomBelow(4);
    EXPECT_EQ(after, GetRandomSeed());

    const uint32_t stored = GetHorseWeight(horse);
    // The draw shifts the stored weight in steps of 2: w = 0 adds 8, w = 4 changes nothing and w =
    // 8 takes 8 off.
    EXPECT_EQ(r.GetBodyWeight(), stored + 8 - 2 * w);
    EXPECT_EQ(r.GetBestBodyWeight(), r.GetBodyWeight());
    EXPECT_LE(r.GetBodyWeight(), stored + 8);
    // The 8 is added on the left, as subtracting it from an unsigned weight could wrap round.
    EXPECT_GE(r.GetBodyWeight() + 8, stored);
    EXPECT_EQ(r.GetMaturity(), ScaleMaturity(strength, GetHorseAge(horse), GetCalendarMonth()));
    EXPECT_EQ(r.GetCondition(), condition);
    EXPECT_EQ(r.GetRating55(), rating);
    EXPECT_EQ(r.GetValueA(), valueA);
    // Draws 0 and 1 both give trait 0, while 2 gives 1 and 3 gives 2.
    EXPECT_EQ(r.GetTrait1(), t > 1 ? t - 1 : 0);
    EXPECT_EQ(r.GetFlagA() + r.GetTrait2() + r.GetTrait3() + r.GetGoingTrait() + r.GetValueB() + r.GetWeakFlag(), 0u);
    EXPECT_STREQ(r.GetName(), GetHorseName(horse, 0));
}

TEST_F(RunnerFromWorld, IdsBeyondTheTablesLeaveTheRecordAlone) {
    RaceRunner r;
    // A name is stored first, so that a record cleared by the call could not pass for one left
    // untouched.
    r.SetName("KEEP");
    r.FillFromHorse(10000);
    EXPECT_STREQ(r.GetName(), "KEEP");
}

}  // namespace
