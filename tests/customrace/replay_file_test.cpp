// Replay files: the same race again from a saved record, the jockeys' tables whole after it, and
// records from outside refused unless they describe a race the engine can run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "customrace/custom_race_setup.h"
#include "customrace/replay_file.h"
#include "database/entities/jockey.h"
#include "framework/numbers.h"
#include "info/dialogue.h"
#include "info/file_chooser.h"
#include "media/message_context.h"
#include "race/race_conditions.h"
#include "race/race_simulator.h"
#include "race/runner_source.h"
#include "tests/customrace/code_tables.h"
#include "tests/race/sample_world.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Every skill value of every jockey, progress included.
std::vector<uint32_t> JockeyTables() {
    std::vector<uint32_t> v;
    for (uint32_t id = 0; id < kJockeyCount; ++id) {
        for (uint32_t n = 1; n <= 12; ++n) {
            v.push_back(IsJockey2Id(id) ? static_cast<uint32_t>(HasJockey2SpecialSkill(ToJockey2Index(id), n))
                                        : GetJockeySpecialSkill(id, n));
        }
        v.push_back(GetJockeyFrontSkill(id));
        v.push_back(GetJockeyStalkSkill(id));
        v.push_back(GetJockeyDeepCloseSkill(id));
    }
    return v;
}

// The race run without its view, folded into one number: every snapshot and the finish.
uint64_t RunAndDigest() {
    ApplyRaceDayCondition(g_CustomRunnerSource, g_CustomRaceConditions);
    RaceSimulator::Run(g_CustomRaceConditions, g_CustomRunnerSource);
    uint64_t h = 1469598103934665603ull;
    auto fold = [&h](const void* p, size_t bytes) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t k = 0; k < bytes; ++k) h = (h ^ b[k]) * 1099511628211ull;
    };
    fold(g_RaceSnapshots, sizeof(RaceSnapshot) * g_RaceSim.snapshotCount);
    fold(g_RaceSim.finishOrder, sizeof g_RaceSim.finishOrder);
    fold(g_RaceSim.finishTimes, sizeof g_RaceSim.finishTimes);
    return h;
}

// The record under another key, its sum kept.
void Rekey(uint8_t* record, uint8_t key) {
    const uint8_t old = record[kReplayKey];
    for (uint32_t i = 0; i < kReplaySummedBytes; ++i) record[i] = static_cast<uint8_t>(record[i] ^ old ^ key);
    record[kReplayKey] = key;
}

// A plain record (key 0) sealed again after a change: its sum recomputed.
void Reseal(uint8_t* record) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kReplaySummedBytes; ++i) sum += record[i];
    for (int i = 0; i < 4; ++i) record[kReplaySum + i] = static_cast<uint8_t>(sum >> (8 * i));
}

class ReplayFiles : public race_test::SampleWorld {
protected:
    void SetUp() override {
        race_test::SampleWorld::SetUp();
        InstallBuiltTables();
        ClearEntrantTable(table_);
        for (uint32_t i = 0; i < 8; ++i) ASSERT_TRUE(AddEntrantFromGame(table_, 30 + i));
        // Jockeys of both tables, one of them twice, with skills half learnt.
        table_.horses[0].SetJockey(5);
        table_.horses[1].SetJockey(250);
        table_.horses[2].SetJockey(5);
        SetJockeySpecialSkill(5, 3, 150);
        SetJockeySpecialSkill(5, 9, 200);
        table_.horses[3].flags |= kEntrantPlayerMark;
        table_.horses[4].weight = 60;
        choice_.ResetCourse();
        choice_.ResetRace();
        choice_.FixDistance();
        SetRandomSeed(4242);
        SetUpCustomRace(table_, choice_);
    }
    // The record of the race set up, built as the screen does: the generator left where it was.
    void Build() {
        const uint32_t state = GetRandomSeed();
        BuildReplayRecord(table_, record_);
        SetRandomSeed(state);
    }
    EntrantTable table_{};
    CustomRaceChoice choice_;
    uint8_t record_[kReplayBytes] = {};
};

TEST_F(ReplayFiles, AReplayRunsTheSameRaceAndLeavesTheJockeysAsTheyWere) {
    Build();
    const std::vector<uint32_t> jockeys = JockeyTables();
    const uint64_t original = RunAndDigest();
    const std::vector<uint8_t> order(g_RaceSim.finishOrder, g_RaceSim.finishOrder + 8);

    // The world moves on before the replay is watched.
    NextRandom();
    g_RaceGoing = 3;
    EntrantTable replay{};
    ASSERT_EQ(LoadReplayRecord(record_, replay), 1);
    ASSERT_EQ(replay.count, 8u);
    ReplayJockeyBackup backup;
    SetUpReplayRace(record_, replay, backup);
    EXPECT_EQ(RunAndDigest(), original);
    EXPECT_EQ(std::vector<uint8_t>(g_RaceSim.finishOrder, g_RaceSim.finishOrder + 8), order);
    RestoreReplayJockeys(backup);
    EXPECT_EQ(JockeyTables(), jockeys);
    EXPECT_EQ(GetJockeySpecialSkill(5, 3), 150u);
}

TEST_F(ReplayFiles, KeyZeroLeavesTheRecordPlainAndItsFieldsInPlace) {
    g_RaceNumber = 7;
    Build();
    Rekey(record_, 0);
    EXPECT_EQ(record_[kReplayCount], 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(record_ + kReplayName), "カスタムレース");
    EXPECT_EQ(record_[kReplayRaceNumber], 7);
    EXPECT_EQ(record_[kReplayRaceId] | record_[kReplayRaceId + 1] << 8, 0xFFFF);
    EXPECT_EQ(record_[kReplayMarkerAt], kReplayMarker);
    EXPECT_EQ(record_[kReplayJockeys] | record_[kReplayJockeys + 1] << 8, 5);
    EXPECT_EQ(record_[kReplayMarks + 3], 1);
    EXPECT_EQ(record_[kReplayWeights + 4], 60);
    // Skills 3 and 9 of jockey 5: 3 is half learnt, 9 learnt.
    EXPECT_EQ(record_[kReplaySkills + 0] & 0x04, 0);
    EXPECT_EQ(record_[kReplaySkills + 1] & 0x01, 1);
    EXPECT_EQ(record_[8 * kHorseCodeTextBytes + kReplayCodes], 0);   // runner 8 and on: zero
    EntrantTable replay{};
    EXPECT_EQ(LoadReplayRecord(record_, replay), 1);
}

TEST_F(ReplayFiles, RecordsThatDescribeNoRunnableRaceAreRefusedWithNothingChanged) {
    Build();
    Rekey(record_, 0);
    struct Case {
        const char* what;
        uint32_t at;
        uint8_t value;
        bool reseal;
    } cases[] = {
        {"marker 122", kReplayMarkerAt, 122, true},
        {"sum one off", kReplaySum, 0, false},
        {"four runners", kReplayCount, 4, true},
        {"nineteen runners", kReplayCount, 19, true},
        {"a post beyond the field", kReplayPosts + 2, 8, true},
        {"a post of eighteen", kReplayPosts + 2, 18, true},
        {"two runners on one post", kReplayPosts + 1, 0, true},
        {"jockey 400", kReplayJockeys + 1, 0x01, true},
        {"racecourse 68", kReplayCourse, 68, true},
        {"surface 2", kReplaySurface, 2, true},
        {"weather 5", kReplayWeather, 5, true},
        {"going 4", kReplayGoing, 4, true},
        {"distance index 28", kReplayDistance, 28, true},
        {"a name without its end", kReplayName + 14, 'A', true},
        {"a runner's code", kReplayCodes + 81, 'Z', true},
    };
    for (const Case& c : cases) {
        uint8_t bad[kReplayBytes];
        std::memcpy(bad, record_, sizeof bad);
        if (c.at == kReplayPosts + 1) bad[c.at] = bad[kReplayPosts];
        else if (c.at == kReplaySum) bad[c.at] = static_cast<uint8_t>(bad[c.at] + 1);
        else if (c.at == kReplayJockeys + 1) bad[kReplayJockeys] = 0x90, bad[c.at] = c.value;   // 400
        else if (c.at == kReplayName + 14) std::memset(bad + kReplayName, 'A', kReplayNameField);
        else bad[c.at] = c.value;
        if (c.reseal) Reseal(bad);
        EntrantTable replay{};
        ClearEntrantTable(replay);
        const RaceSetup before = g_RaceSetup;
        EXPECT_EQ(LoadReplayRecord(bad, replay), 0) << c.what;
        EXPECT_EQ(replay.count, 0u) << c.what;
        EXPECT_EQ(std::memcmp(&before, &g_RaceSetup, sizeof before), 0) << c.what;
    }
}

TEST_F(ReplayFiles, SeededMutationsNeverCrashNorLoadAnImpossibleField) {
    Build();
    std::mt19937 random(106);
    for (int round = 0; round < 400; ++round) {
        uint8_t bad[kReplayBytes];
        std::memcpy(bad, record_, sizeof bad);
        Rekey(bad, 0);
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < changes; ++k) bad[random() % kReplaySummedBytes] = static_cast<uint8_t>(random());
        if (round % 2 == 0) Reseal(bad);   // past the sum: the field checks must hold alone
        Rekey(bad, static_cast<uint8_t>(random()));
        EntrantTable replay{};
        ClearEntrantTable(replay);
        if (LoadReplayRecord(bad, replay) == 1) {
            EXPECT_GE(replay.count, 5u);
            EXPECT_LE(replay.count, kMaxEntrants);
            for (uint32_t i = 0; i < replay.count; ++i) EXPECT_LT(replay.horses[i].post, replay.count);
        }
    }
}

TEST_F(ReplayFiles, FilesAreProposedByRaceAndCheckedBeforeTheyAreRead) {
    EXPECT_EQ(ProposedReplayFileName(), "カスタムレース.HXR");
    g_RaceId = 117;
    EXPECT_EQ(ProposedReplayFileName(), "ＫＧ＆ＱＥＳ.HXR");
    g_RaceId = 0xFFFF;

    const fs::path folder = fs::path(platform_->files.HostPath("HXR\\A.HXR")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // An empty folder opens no chooser: the player is told there is no replay.
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        EntrantTable replay{};
        uint8_t buffer[kReplayBytes];
        EXPECT_EQ(OpenReplayFile(buffer, replay), 2);
        EXPECT_EQ(script.Count("menu"), 0u) << script.Transcript();
        ASSERT_EQ(script.talks.size(), 1u) << script.Transcript();
        EXPECT_EQ(script.talks[0].message, 35009u);
    }
    {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        // Typed without its extension, the name gets the replays' own, so the list finds it.
        script.entries.push_back(std::string("RACE"));
        EXPECT_EQ(SaveReplayFile(table_), 0);
    }
    std::vector<uint8_t> bytes = test_support::ReadFileBytes((folder / "RACE.HXR").string());
    ASSERT_EQ(bytes.size(), kReplayBytes);
    bytes.push_back(0);
    test_support::WriteFileBytes((folder / "LONG.HXR").string(), bytes);

    // With the message database the lines are worded: a file is named as the list showed it,
    // without the folder it lies in.
    const fs::path messages = fs::path(RZQQV_INSTALL_DIR) / "RZQDATAA.RZQ";
    const bool worded = fs::exists(messages) &&
                        fs::copy_file(messages, fs::path(platform_->files.Root()) / "RZQDATAA.RZQ",
                                      fs::copy_options::overwrite_existing) &&
                        OpenMessageScript(32768) == 1;
    struct Case {
        int row;          // LONG.HXR, RACE.HXR
        bool watch;
        int result;
        uint32_t message;
    } cases[] = {{0, true, 1, 35013}, {1, false, 2, 35015}, {1, true, 0, 35015}};
    for (const Case& c : cases) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.choices.push_back(c.row);
        script.answers.push_back(c.watch);
        EntrantTable replay{};
        uint8_t buffer[kReplayBytes];
        EXPECT_EQ(OpenReplayFile(buffer, replay), c.result) << c.row;
        ASSERT_FALSE(script.talks.empty());
        EXPECT_EQ(script.talks.back().message, c.message);
        if (worded && c.message == 35013) EXPECT_EQ(script.talks.back().text.rfind("LONG.HXRは", 0), 0u) << script.talks.back().text;
        EXPECT_EQ(replay.count, c.result == 0 ? 8u : 0u);
    }
    if (worded) CloseMessageScript();
    // A typed extension stays; a full-width dot is no extension; a long name keeps room for it.
    struct Named {
        const char* typed;
        const char* saved;
    } names[] = {{"RACE.DAT", "RACE.DAT"},
                       {"レース．１", "レース．１.HXR"},
                       {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOP.HXR"},
                       {"AＢＣＤＥＦＧＨＩ", "AＢＣＤＥＦＧＨ.HXR"}};
    for (const Named& n : names) EXPECT_EQ(WithDefaultExtension(n.typed, "HXR", 20), n.saved) << n.typed;
    // A cancelled save is given up only when the player says so.
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.entries = {std::nullopt, std::nullopt};
    script.answers = {false, true};
    EXPECT_EQ(SaveReplayFile(table_), 2);
    EXPECT_EQ(script.talks.back().message, 35012u);
    EXPECT_TRUE(script.answers.empty());
}

}  // namespace
