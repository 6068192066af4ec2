// The trial data file (defaults, damage, ranges), its records, unlocks and awards, and the
// ladder's rules for surfaces, points, going on and awarded substitutes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "customrace/trial_data.h"
#include "customrace/trial_rules.h"
#include "database/storage/save_block.h"
#include "framework/numbers.h"
#include "database/entities/racecourse.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "tests/customrace/code_tables.h"
#include "tests/race/sample_world.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Assembles four bytes lowest first, so 3F 00 00 00 reads as 0x3F whatever the host's byte order.
// The cast comes after the top byte is shifted in, so a set high bit still compares as unsigned.
uint32_t Word(const TrialData& d, uint32_t at) {
    return static_cast<uint32_t>(d.bytes[at] | d.bytes[at + 1] << 8 | d.bytes[at + 2] << 16 | d.bytes[at + 3] << 24);
}

// Tries each racecourse on surfaces 0 and 1 and stops at the first that has the distance index.
// The race test needs it because a category's fixed distance can only be demanded when some course
// in the installed tables offers it.
bool HasAnyDistanceOf(uint32_t distance) {
    for (uint32_t id = 0; id < kRacecourseCount; ++id) {
        if (HasTrackDistance(id, 0, distance) || HasTrackDistance(id, 1, distance)) return true;
    }
    return false;
}

// Fixture for tests that go through the trial file on disk or need the sample world's horses and
// courses. The record, award and rule tests further down use plain TEST where the data in memory
// is enough.
class TrialFile : public race_test::SampleWorld {
protected:
    void SetUp() override {
        // The base set-up comes first, since the path below is asked of platform_.
        race_test::SampleWorld::SetUp();
        InstallBuiltTables();
        path_ = platform_->files.HostPath(kTrialDataFile);
        // A file left by an earlier test would be loaded in place of the defaults, so each test
        // starts without one. Removing a file that is not there is no error.
        fs::remove(path_);
    }
    // Writes the bytes as a properly encoded block without passing them through the setters.
    // Values out of range thus reach LoadTrialData behind a sound block, and only its range checks
    // can correct them.
    void PutBlock(const TrialData& data) {
        std::vector<uint8_t> block(kTrialDataBytes + kSaveBlockHeaderBytes);
        EncodeSaveBlock(data.bytes, block.data(), kTrialDataBytes);
        test_support::WriteFileBytes(path_, block);
    }
    std::string path_;
};

TEST(TrialRecords, KeysOrderByScoreThenLevelThenFewerSubstitutes) {
    // The key packs score, level and unused substitutes: 100 * 65536 + 10 * 64 + (50 - 0) =
    // 6554290. Each use takes one off the lowest part, so fifty uses leave 6554240, and a higher
    // level outweighs any number of uses up to fifty.
    EXPECT_EQ(TrialRecordKey(100, 10, 0), 6554290u);
    EXPECT_EQ(TrialRecordKey(100, 10, 1), 6554289u);
    EXPECT_EQ(TrialRecordKey(100, 10, 50), 6554240u);

    TrialData d;
    ResetTrialData(d);
    AddTrialRecord(d, 100, "アルファ", 10, 3);
    AddTrialRecord(d, 100, "ベータ", 10, 1);     // fewer uses: above
    AddTrialRecord(d, 100, "ガンマ", 10, 3);     // an equal key goes below the one there
    AddTrialRecord(d, 400, "デルタ", 20, 9);
    AddTrialRecord(d, 999, "マイナス", -1, 0);   // never recorded
    const char* expected[] = {"デルタ", "ベータ", "アルファ", "ガンマ"};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_STREQ(d.RecordName(i), expected[i]) << i;
    EXPECT_FALSE(d.HasRecord(4));

    uint8_t places[kTrialRecords];
    ASSERT_EQ(TrialRecordPlaces(d, places), 4u);
    // Places count from 0, and equal keys share one: the two runs with score 100, level 10 and
    // three uses both stand at 2.
    EXPECT_EQ(std::vector<int>(places, places + 4), (std::vector<int>{0, 1, 2, 2}));

    // A full table keeps only runs above its last; the last falls off.
    for (uint32_t i = 0; i < 16; ++i) AddTrialRecord(d, 50, "フィラー", 5, 0);
    // The four runs above and sixteen fillers make twenty, a full table. This key equals the last
    // one's, and an equal key goes below, so the new run is the one dropped.
    AddTrialRecord(d, 50, "オチル", 5, 0);
    EXPECT_STREQ(d.RecordName(19), "フィラー");
    // 60 beats the fillers' 50 but not the four runs from 100 up, so it enters at index 4 and
    // pushes one filler off the end.
    AddTrialRecord(d, 60, "ハイル", 5, 0);
    EXPECT_STREQ(d.RecordName(4), "ハイル");
    EXPECT_STREQ(d.RecordName(19), "フィラー");
}

TEST(TrialRecords, LongNamesAreCutBetweenCharactersInsideTheirSlot) {
    TrialData d;
    ResetTrialData(d);
    // This record is moved down by the longer name that follows, so its name and score also show
    // that the cut name did not spill into the next slot.
    AddTrialRecord(d, 10, "ツギノレコード", 1, 0);
    AddTrialRecord(d, 20, "アイウエオカキクケコサシスセ", 1, 0);   // 28 bytes
    // A slot is 19 bytes with its terminator. Nine two-byte characters fill 18 of them, and the
    // tenth would need bytes 19 and 20.
    EXPECT_STREQ(d.RecordName(0), "アイウエオカキクケ");
    EXPECT_STREQ(d.RecordName(1), "ツギノレコード");
    EXPECT_EQ(d.RecordScore(0), 20u);
    EXPECT_EQ(d.RecordScore(1), 10u);
}

TEST_F(TrialFile, AFreshFileHoldsTheDefaultsAndADamagedOneIsReadAsThem) {
    TrialData d;
    // With no file there, loading both fills in the defaults and writes them out, which is why the
    // file exists on the next line.
    LoadTrialData(d);
    ASSERT_TRUE(fs::exists(path_));
    EXPECT_EQ(fs::file_size(path_), 608u);
    for (uint32_t id = 0; id < kPresetCount; ++id) EXPECT_EQ(d.PresetLevel(id), id < 6 ? 1u : 0u) << id;
    // 0x3F has its six lowest bits set, one for each of presets 0 to 5, the same six that start at
    // level 1.
    EXPECT_EQ(Word(d, 580), 0x3Fu);
    for (uint32_t s = 0; s < kStockSlots; ++s) EXPECT_EQ(d.Stock(s), kEmptyStockSlot);
    EXPECT_FALSE(d.HasRecord(0));
    EXPECT_FALSE(d.InProgress());

    // A damaged block gives the defaults and leaves the file as it is.
    d.SetPresetLevel(9, 7);
    // Preset 9 is given level 7 first because its default is 0: reading 0 afterwards proves the
    // defaults were taken and not the stored block.
    PutBlock(d);
    std::vector<uint8_t> bytes = test_support::ReadFileBytes(path_);
    bytes[100] ^= 0x10;
    test_support::WriteFileBytes(path_, bytes);
    TrialData loaded;
    LoadTrialData(loaded);
    EXPECT_EQ(loaded.PresetLevel(9), 0u);
    EXPECT_EQ(test_support::ReadFileBytes(path_), bytes);
    // A block one byte short must be turned down as well, here by its length and not by a changed
    // byte.
    bytes.pop_back();
    test_support::WriteFileBytes(path_, bytes);
    LoadTrialData(loaded);
    EXPECT_EQ(Word(loaded, 580), 0x3Fu);
}

TEST_F(TrialFile, ValuesOutsideTheirRangesAreBroughtInside) {
    TrialData d;
    ResetTrialData(d);
    d.bytes[80] = 40;                    // a stock id no preset has
    d.bytes[81] = 27;
    d.bytes[92 + 3] = 200;               // a preset level above 50
    // Read lowest byte first this is 0xFFF0: twelve set bits, two six-bit fields at their maximum
    // of 63. They come back as 49, the last level counted from 0, and 50, the most uses counted.
    d.bytes[88] = 0xF0, d.bytes[89] = 0xFF;   // level 63, uses 63
    std::memset(d.bytes + 120, 'A', 19);      // a record name without its end
    std::memset(d.bytes + 139, 'A', 19);      // and one whose last character crosses the field's end
    // The pair forms one two-byte character on the name's last two bytes. The final byte is needed
    // for the terminator, and keeping the first alone would leave half a character, so the name
    // ends at 17 bytes and not 18.
    d.bytes[139 + 17] = static_cast<uint8_t>(0x83), d.bytes[139 + 18] = static_cast<uint8_t>(0x41);
    d.bytes[540] = 99;
    PutBlock(d);
    TrialData loaded;
    LoadTrialData(loaded);
    EXPECT_EQ(loaded.Stock(0), kEmptyStockSlot);
    EXPECT_EQ(loaded.Stock(1), 27);
    EXPECT_EQ(loaded.PresetLevel(3), 50u);
    EXPECT_EQ(loaded.Level(), 49u);
    EXPECT_EQ(loaded.SubstituteUses(), 50u);
    EXPECT_EQ(std::strlen(loaded.RecordName(0)), 18u);
    EXPECT_EQ(std::strlen(loaded.RecordName(1)), 17u);
    EXPECT_EQ(loaded.RecordLevel(0), 49u);
}

// The fixed generator seed makes a failing round repeatable. Most changed blocks should simply
// fall back to the defaults; what matters is that whatever is loaded obeys the ranges the rest of
// the code indexes by.
TEST_F(TrialFile, SeededMutationsAlwaysLoadInsideTheRanges) {
    TrialData d;
    ResetTrialData(d);
    AddTrialRecord(d, 120, "ミュータント", 12, 2);
    PutBlock(d);
    const std::vector<uint8_t> good = test_support::ReadFileBytes(path_);
    std::mt19937 random(108);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bad = good;
        bad[random() % bad.size()] = static_cast<uint8_t>(random());
        // Every tenth round also cuts the file to a random shorter length, down to nothing at all.
        if (round % 10 == 0) bad.resize(random() % bad.size());
        test_support::WriteFileBytes(path_, bad);
        TrialData loaded;
        LoadTrialData(loaded);
        for (uint32_t s = 0; s < kStockSlots; ++s) EXPECT_TRUE(loaded.Stock(s) < kPresetCount || loaded.Stock(s) == kEmptyStockSlot);
        for (uint32_t id = 0; id < kPresetCount; ++id) EXPECT_LE(loaded.PresetLevel(id), 50u);
        for (uint32_t i = 0; i < kTrialRecords; ++i) EXPECT_LT(std::strlen(loaded.RecordName(i)), kTrialRecordNameBytes);
    }
}

TEST_F(TrialFile, EndingARunGivesTheStockBackAndRecordsIt) {
    TrialData d;
    ResetTrialData(d);
    TrialRun run;
    ResetTrialRun(run);
    FillVersusHorseFromGame(run.horse, 30);
    run.level = 12;
    run.score = 700;
    run.substituteUses = 4;
    run.category = 6;
    // Preset 2 is held twice on purpose, so that giving the stock back has to count copies and not
    // just presets.
    run.stock[0] = 2, run.stock[1] = 15, run.stock[2] = 2;
    run.stockCount = 3;
    run.presetLevels[15] = 50;
    // The run is saved while still going on: level 12 is the one just raced, and loading it back
    // yields 13, the next to race.
    UpdateTrialData(d, run, false, false);
    d.SetInProgress(true);
    TrialRun back;
    ResetTrialRun(back);
    EXPECT_TRUE(LoadTrialRun(d, back));
    EXPECT_EQ(back.level, 13u);
    EXPECT_EQ(back.category, 6u);
    EXPECT_EQ(back.stockCount, 3u);
    EXPECT_STREQ(back.horse.runner.GetName(), run.horse.runner.GetName());

    // A damaged code gives no horse to race.
    TrialData damaged = d;
    // The horse's code lies at the start of the data, so changing byte 3 spoils the code alone.
    // The change is made on a copy because d is still needed for the ending below.
    damaged.bytes[3] ^= 0x5A;
    EXPECT_FALSE(LoadTrialRun(damaged, back));
    // The horse loaded into back a moment ago must be cleared too, or a caller could race on with
    // a stale one.
    EXPECT_STREQ(back.horse.runner.GetName(), "");

    run.lastPlace = 5;   // a fourth place or worse counts one level and, by a substitute, one use less
    UpdateTrialData(d, run, true, true);
    // Preset 2 started at level 1 and gains one for each copy in the stock: 1 + 2 = 3.
    EXPECT_EQ(d.PresetLevel(2), 3u);    // twice in the stock
    EXPECT_EQ(d.PresetLevel(15), 50u);  // capped
    EXPECT_TRUE(d.Unlocked(15));
    for (uint32_t s = 0; s < kStockSlots; ++s) EXPECT_EQ(d.Stock(s), kEmptyStockSlot);
    EXPECT_EQ(d.Score(), 0u);
    EXPECT_FALSE(d.InProgress());
    EXPECT_EQ(d.RecordScore(0), 700u);
    // The run stood at level 12 with 4 uses; the poor last place takes one off each, leaving 11
    // and 3. The score of 700 is recorded whole.
    EXPECT_EQ(d.RecordLevel(0), 11u);
    EXPECT_EQ(d.RecordUses(0), 3u);
}

TEST(TrialAwards, LevelsCategoriesAndRivalsSetTheirAwards) {
    TrialData d;
    ResetTrialData(d);
    // Places count from 0, so 3 is fourth, and 2 in the loop below is a third place, which is
    // enough.
    UpdateTrialAwards(d, 4, 3, 3, kNoRival, false, 0);   // fourth: nothing
    EXPECT_FALSE(d.Award(0));
    for (uint32_t c = 0; c < 8; ++c) {
        // Checked before the update, so the second award must still be missing after seven
        // categories and come only with the eighth.
        EXPECT_FALSE(d.Award(1)) << c;
        UpdateTrialAwards(d, 4, c, 2, kNoRival, false, 0);
    }
    EXPECT_TRUE(d.Award(0));
    EXPECT_TRUE(d.Award(1));
    UpdateTrialAwards(d, 29, 0, 0, kNoRival, true, 0);
    EXPECT_TRUE(d.Award(10) && d.Award(11));
    // Rivals: beaten only by a win; all eight of a grade bring the grade's second award.
    UpdateTrialAwards(d, 10, 0, 1, 24, false, 0);
    EXPECT_FALSE(d.RivalBeaten(24));
    UpdateTrialAwards(d, 10, 0, 0, 24, true, 0);
    EXPECT_TRUE(d.RivalBeaten(24) && d.Award(22));
    // Rival numbers run by threes, the remainder giving the grade: 1, 4, 7 up to 22 are the eight
    // of grade 1. Award 19 must wait for the last of them, while 18 is already there.
    for (uint32_t r = 1; r < 24; r += 3) {
        EXPECT_FALSE(d.Award(19));
        UpdateTrialAwards(d, 10, 0, 0, r, true, 0);
    }
    EXPECT_TRUE(d.Award(18) && d.Award(19));
    // Beating grade 1 must not bring an award belonging to another grade.
    EXPECT_FALSE(d.Award(16));
}

TEST(TrialRules, SurfacesPointsGoingOnAndAwards) {
    std::vector<uint32_t> other;
    for (uint32_t level = 0; level < kTrialLevels; ++level) {
        // Categories 2 and 6 race on opposite surfaces at every level: the exclusive or is 1 only
        // when one is 0 and the other 1.
        EXPECT_EQ(TrialSurface(level, 2) ^ TrialSurface(level, 6), 1u) << level;
        if (TrialSurface(level, 2) == 1) other.push_back(level);
    }
    EXPECT_EQ(other.front(), 15u);
    EXPECT_EQ(std::vector<uint32_t>(other.begin(), other.begin() + 5), (std::vector<uint32_t>{15, 16, 17, 18, 20}));
    // Category 2 changes surface at levels 15 to 18, which is four, and at the thirty from 20 to
    // 49. Level 19 keeps the usual one.
    EXPECT_EQ(other.size(), 4u + 30u);

    // Level index 9 is the tenth level, worth 300 for a win. The flag halves that to 150, third
    // place gets a third of it, and fourth gets nothing.
    EXPECT_EQ(TrialPoints(9, 0, false), 300u);
    EXPECT_EQ(TrialPoints(9, 0, true), 150u);
    EXPECT_EQ(TrialPoints(9, 2, false), 100u);
    EXPECT_EQ(TrialPoints(9, 3, false), 0u);

    EXPECT_TRUE(TrialOffersGoingOn(48, 2));
    // Level 49 is the last, so even a win there has no next level to offer.
    EXPECT_FALSE(TrialOffersGoingOn(49, 0));
    EXPECT_FALSE(TrialOffersGoingOn(20, 3));

    TrialData d;
    ResetTrialData(d);
    // The preset awarded is drawn at random, so the seed is fixed to keep the run repeatable. The
    // checks below still test ranges and not exact presets.
    SetRandomSeed(77);
    EXPECT_EQ(TrialAwardFor(d, 10, 0, true, kNoRival), kNoPreset);
    EXPECT_EQ(TrialAwardFor(d, 10, 1, false, kNoRival), kNoPreset);
    EXPECT_EQ(TrialAwardFor(d, 49, 0, false, kNoRival), kNoPreset);
    for (uint32_t level = 0; level <= 48; ++level) {
        const uint32_t withRival = TrialAwardFor(d, level, 0, false, 3);
        // Beating a rival brings a preset from 14 up, the grade-1 ones, at every level.
        EXPECT_GE(withRival, 14u) << level;
        EXPECT_LT(withRival, kPresetCount) << level;
        // Without a rival and with no grade-1 preset unlocked, a grade-0 one of the level's band.
        const uint32_t plain = TrialAwardFor(d, level, 0, false, kNoRival);
        EXPECT_LT(plain, level <= 4 ? 6u : level <= 9 ? 10u : 14u) << level;
    }
    EXPECT_STREQ(GetPresetName(0), "ヒダリマワリノオニ");
    EXPECT_STREQ(GetPresetName(27), "オイコミノカミ");
}

TEST_F(TrialFile, EveryLevelsRaceIsOneTheRacecourseRuns) {
    TrialRun run;
    ResetTrialRun(run);
    FillVersusHorseFromGame(run.horse, 30);
    // One distance index per category; the loop steps by three, so 0, 3 and 6 are tried, with 2,
    // 17 and 7.
    const uint32_t fixed[8] = {2, 7, 13, 17, 24, 2, 7, 13};
    SetRandomSeed(128);
    for (uint32_t category = 0; category < 8; category += 3) {
        run.category = category;
        for (uint32_t level = 0; level < kTrialLevels; ++level) {
            SCOPED_TRACE(testing::Message() << "category " << category << " level " << level);
            run.level = level;
            BuildTrialRace(run);
            EXPECT_EQ(g_RaceMode, kRaceModeTrial);
            EXPECT_EQ(g_RaceSeed >> 16, 0u);
            EXPECT_EQ(std::string(g_RaceName), "トライアルLV" + std::to_string(level + 1));
            EXPECT_TRUE(HasTrackDistance(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex));
            // Levels 0 to 9, 14 and 19 race at the category's own distance. Levels 5 to 8 are
            // among them but may have any going, which is why the going is tested apart.
            const bool fixedLevel = level <= 9 || level == 14 || level == 19;
            if (fixedLevel && HasAnyDistanceOf(fixed[category])) { EXPECT_EQ(g_RaceDistanceIndex, fixed[category]); }
            if (fixedLevel && (level < 5 || level > 8)) { EXPECT_EQ(g_RaceGoing, 0); }
            if (level >= 5 && level <= 8) { EXPECT_LE(g_RaceGoing, 3); }
        }
    }
}

TEST_F(TrialFile, ASubstituteChangesTheHorseByItsSpeciality) {
    TrialRun run;
    ResetTrialRun(run);
    FillVersusHorseFromGame(run.horse, 30);
    run.horse.runner.SetSpeed(60);
    run.horse.runner.SetAptitude3(0);
    run.level = 0;
    run.category = 0;   // turf
    BuildTrialRace(run);
    ASSERT_EQ(g_RaceSurface, 0);
    struct Case {
        uint32_t substitute;
        uint32_t speed;
        uint32_t stamina;   // 0: unchanged
    } cases[] = {
        {6, 63, 10},     // sprint, grade 0: always suited
        {20, 70, 10},    // sprint, grade 1: at least 70
        {10, 63, 0},     // turf on turf
        {11, 57, 0},     // dirt on turf: slower
        {25, 57, 0},     // dirt, grade 1, still slower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.substitute);
        EntrantTable out{};
        run.runnerChoice = 2;
        run.substitute = c.substitute;
        // Starting at fifty shows that the count stops there: the substitute runs, yet the uses
        // stay at 50.
        run.substituteUses = 50;
        // Each case expects a speed worked out from 60, so this also relies on the substitute's
        // changes going to the table and leaving run.horse alone.
        BuildPresetHorseTable(run, out);
        ASSERT_EQ(out.count, 1u);
        const RaceRunner& r = out.horses[0].runner;
        EXPECT_EQ(r.GetSpeed(), c.speed);
        if (c.stamina != 0) { EXPECT_EQ(r.GetStamina(), c.stamina); }
        if (c.stamina != 0) { EXPECT_EQ(r.GetAptitude3(), 2u); }
        EXPECT_STREQ(r.GetName(), GetPresetName(c.substitute));
        EXPECT_EQ(run.substituteUses, 50u);
    }
    // The horse itself runs unchanged and uses no substitute.
    EntrantTable out{};
    run.runnerChoice = 1;
    run.substituteUses = 3;
    BuildPresetHorseTable(run, out);
    EXPECT_EQ(std::memcmp(&out.horses[0], &run.horse, sizeof run.horse), 0);
    EXPECT_EQ(run.substituteUses, 3u);
    run.runnerChoice = 2;
    run.substitute = 0;
    BuildPresetHorseTable(run, out);
    // With room below the limit, running the substitute counts one use, 3 to 4.
    EXPECT_EQ(run.substituteUses, 4u);
}

TEST_F(TrialFile, TheFieldHasTheTrialHorseSeventeenOpponentsAndPerhapsARival) {
    TrialRun run;
    ResetTrialRun(run);
    FillVersusHorseFromGame(run.horse, 30);
    run.horse.runner.SetPlayerOwned(1);
    run.runningStyle = 3;
    run.runnerChoice = 1;
    SetRandomSeed(44);
    for (uint32_t level : {0u, 4u, 44u}) {
        SCOPED_TRACE(level);
        run.level = level;
        // The order matters: the race is built for the level first, then the trial horse's table,
        // and the field is set up from both.
        BuildTrialRace(run);
        EntrantTable table{};
        BuildPresetHorseTable(run, table);
        SetUpTrialField(run, table);
        ASSERT_EQ(g_RunnerCount, 18u);
        // 18 is one past the last post and stands for not found, so the assertion after the loop
        // stops the test before it would index with it.
        uint32_t trialPost = 18, marked = 0;
        for (uint32_t post = 0; post < 18; ++post) {
            if (std::string(g_RaceRunners[post].GetName()) == run.horse.runner.GetName()) trialPost = post;
            marked += g_RunnerMarkers[post] == 0 ? 1 : 0;
        }
        ASSERT_LT(trialPost, 18u);
        EXPECT_EQ(marked, 1u);
        EXPECT_EQ(g_RunnerMarkers[trialPost], 0);
        EXPECT_EQ(g_UsualStyles[trialPost], 3);
        if (level == 0) { EXPECT_EQ(run.rival, kNoRival); }
        // A remainder of 0 means grade 0, the only grade a rival may have this early.
        if (level == 4) { EXPECT_TRUE(run.rival == kNoRival || run.rival % 3 == 0); }
        if (level == 44) {
            // Grade 2 or the phoenix, always.
            ASSERT_TRUE(run.rival == 24 || run.rival % 3 == 2) << run.rival;
            // A rival's number is its category times three plus its grade, so dividing by three
            // must give the race's category. Number 24 stands outside that scheme and is compared
            // with itself.
            EXPECT_EQ(run.rival == 24 ? 24u : run.rival / 3, run.rival == 24 ? 24u : TrialRaceCategory());
            EXPECT_STREQ(g_RaceRunners[run.rivalPost].GetName(), GetTrialRivalName(run.rival));
        }
    }
    EXPECT_STREQ(GetTrialRivalName(0), "スプリンスパロー");
    EXPECT_STREQ(GetTrialRivalName(23), "ミドラダイーグル");
}

}  // namespace
