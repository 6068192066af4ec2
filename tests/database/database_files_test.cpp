// The database files: their block layouts, byte-exact round trips, damaged and missing files that
// must change nothing and be reported, writes that must never leave a damaged file, and the
// loading of a start data set.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/font.h"
#include "framework/numbers.h"
#include "platform/host_files.h"
#include "tests/support/game_tables.h"
#include "tests/support/table_hook_stand_ins.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

// The modules of each file in file order (the people database ends with the flags byte).
const std::vector<TableModule*>& HorseModules() {
    static const std::vector<TableModule*> m = {
        &g_AbilityTable, &g_RacehorseTable, &g_RacehorseTable2, &g_YoungHorseTable, &g_StallionTable,
        &g_BroodmareTable, &g_RegistryTable, &g_PedigreeProfileTable, &g_SireLineTable, &g_GreyChampionTable,
        &g_SireLineTreeGrid};
    return m;
}
const std::vector<TableModule*>& PeopleModules() {
    static const std::vector<TableModule*> m = {
        &g_OwnerTable, &g_OwnerTable2, &g_RanchTable, &g_RanchTable2, &g_RanchPersonTable, &g_RanchPersonTable2,
        &g_TrainerTable, &g_TrainerTable2, &g_JockeyTable, &g_JockeyTable2, &g_SpecialPersonTable,
        &g_SecretaryTable, &g_OwnerParamTable};
    return m;
}

// Every block of the three files, with the edited-name flags.
struct Snapshot {
    std::vector<std::vector<uint8_t>> blocks;
    uint8_t flags = 0;
    bool operator==(const Snapshot& o) const { return blocks == o.blocks && flags == o.flags; }
};

Snapshot TakeSnapshot() {
    Snapshot s;
    for (const auto* list : {&HorseModules(), &PeopleModules()}) {
        for (TableModule* m : *list) s.blocks.emplace_back(m->Data(), m->Data() + m->BlockBytes());
    }
    s.blocks.emplace_back(g_CreatedNameTable.Data(), g_CreatedNameTable.Data() + g_CreatedNameTable.BlockBytes());
    s.flags = g_EditedNameFlags;
    return s;
}

// Fills every block of the three files with bytes of the seed (any bytes: the files carry whole
// blocks and look at none of them).
void FillTables(uint32_t seed) {
    uint32_t state = seed;
    auto fill = [&](TableModule& m) {
        for (uint32_t i = 0; i < m.BlockBytes(); ++i) {
            state = state * 1103515245u + 12345u;
            m.Data()[i] = static_cast<uint8_t>(state >> 24);
        }
    };
    for (TableModule* m : HorseModules()) fill(*m);
    for (TableModule* m : PeopleModules()) fill(*m);
    fill(g_CreatedNameTable);
    g_EditedNameFlags = static_cast<uint8_t>(seed & 3);
}

class DatabaseFiles : public testing::Test {
protected:
    void SetUp() override {
        root_ = test_support::MakeTempDir("database-files");
        platform_ = &test_support::StartMainWindow(root_);
        test_support::AllocGameTables();
    }
    void TearDown() override { ReleaseTableModules(); }

    std::string Path(const char* name) const { return root_ + "/" + name; }
    // What a failure tells the player goes through the tables' hook; the stand-in remembers it.
    void ForgetTold() { hooks_.ForgetTold(); }
    bool PlayerWasTold() const { return !hooks_.Told().empty(); }

    // Writes the current tables as all three files (a writer replaces only files that exist).
    void WriteAll(uint32_t seed) {
        for (const char* name : {kWorkingHorseDatabase, kWorkingPeopleDatabase, kWorkingCreatedNames}) {
            WriteFileBytes(Path(name), {});
        }
        SetRandomSeed(seed);
        ASSERT_EQ(SaveHorseDatabase(kWorkingHorseDatabase), 1);
        ASSERT_EQ(SavePeopleDatabase(kWorkingPeopleDatabase), 1);
        ASSERT_EQ(SaveCreatedNames(kWorkingCreatedNames), 1);
    }

    std::string root_;
    plat::null::NullPlatform* platform_ = nullptr;
    test_support::TableHookStandIns hooks_;
};

TEST_F(DatabaseFiles, BlocksLieInFileOrderAndFillThePlainData) {
    const struct {
        const DatabaseBlock* (*blocks)(uint32_t*);
        const std::vector<TableModule*>& modules;
        uint32_t plain;
        void (*store)(uint8_t*);
    } files[] = {{GetHorseDatabaseBlocks, HorseModules(), kHorseDatabaseBytes, StoreHorseDatabase},
                 {GetPeopleDatabaseBlocks, PeopleModules(), kPeopleDatabaseBytes, StorePeopleDatabase}};
    for (const auto& f : files) {
        // Module i is filled with the byte i + 1, so every block of the plain data shows whose it is.
        for (size_t i = 0; i < f.modules.size(); ++i) std::fill_n(f.modules[i]->Data(), f.modules[i]->BlockBytes(), i + 1);
        g_EditedNameFlags = 0xEE;
        std::vector<uint8_t> plain(f.plain, 0);
        f.store(plain.data());
        uint32_t count = 0;
        const DatabaseBlock* blocks = f.blocks(&count);
        ASSERT_GE(count, f.modules.size());
        uint32_t at = 0;
        for (size_t i = 0; i < f.modules.size(); ++i) {
            SCOPED_TRACE(blocks[i].what);
            EXPECT_EQ(blocks[i].offset, at);
            EXPECT_EQ(blocks[i].bytes, f.modules[i]->BlockBytes());
            for (uint32_t b = 0; b < blocks[i].bytes; b += 997) ASSERT_EQ(plain[blocks[i].offset + b], i + 1);
            at += blocks[i].bytes;
        }
        if (count > f.modules.size()) {
            EXPECT_EQ(plain[at], 0xEE);   // the edited-name flags
        }
    }
}

TEST_F(DatabaseFiles, LoadingAndSavingReproducesEachFileByteForByte) {
    FillTables(7);
    const Snapshot written = TakeSnapshot();
    WriteAll(4242);
    const std::vector<uint8_t> horse = ReadFileBytes(Path(kWorkingHorseDatabase));
    const std::vector<uint8_t> people = ReadFileBytes(Path(kWorkingPeopleDatabase));
    const std::vector<uint8_t> names = ReadFileBytes(Path(kWorkingCreatedNames));
    EXPECT_EQ(horse.size(), kHorseDatabaseBytes + 4u);
    EXPECT_EQ(people.size(), kPeopleDatabaseBytes + 4u);
    EXPECT_EQ(names.size(), kCreatedNamesFileBytes + 4u);

    FillTables(8);
    EXPECT_EQ(LoadHorseDatabase(kWorkingHorseDatabase), 1);
    EXPECT_EQ(LoadPeopleDatabase(kWorkingPeopleDatabase), 1);
    EXPECT_EQ(LoadCreatedNames(kWorkingCreatedNames), 1);
    EXPECT_TRUE(TakeSnapshot() == written);

    WriteAll(4242);
    EXPECT_EQ(ReadFileBytes(Path(kWorkingHorseDatabase)), horse);
    EXPECT_EQ(ReadFileBytes(Path(kWorkingPeopleDatabase)), people);
    EXPECT_EQ(ReadFileBytes(Path(kWorkingCreatedNames)), names);
    EXPECT_FALSE(fs::exists(Path("RZQQV1.RZQ.TMP")));
}

TEST_F(DatabaseFiles, ADamagedOrMissingFileIsReportedAndChangesNothing) {
    FillTables(11);
    WriteAll(99);
    const struct {
        const char* name;
        int (*load)(const char*);
    } files[] = {{kWorkingHorseDatabase, LoadHorseDatabase},
                 {kWorkingPeopleDatabase, LoadPeopleDatabase},
                 {kWorkingCreatedNames, LoadCreatedNames}};
    for (const auto& f : files) {
        const std::vector<uint8_t> good = ReadFileBytes(Path(f.name));
        std::vector<uint8_t> flipped = good;
        flipped[flipped.size() / 2] ^= 0x10;
        std::vector<uint8_t> flippedHeader = good;
        flippedHeader[0] ^= 0x01;
        std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
        std::vector<uint8_t> longFile = good;
        longFile.push_back(0);
        const struct {
            const char* what;
            const std::vector<uint8_t>* bytes;   // null: no file
        } damages[] = {{"a flipped data byte", &flipped}, {"a flipped checksum", &flippedHeader},
                       {"one byte short", &shortFile},   {"one byte long", &longFile},
                       {"an empty file", nullptr},       {"no file", nullptr}};
        for (const auto& d : damages) {
            SCOPED_TRACE(std::string(f.name) + ": " + d.what);
            fs::remove(Path(f.name));
            if (d.bytes) WriteFileBytes(Path(f.name), *d.bytes);
            if (std::string(d.what) == "an empty file") WriteFileBytes(Path(f.name), {});
            FillTables(12);
            const Snapshot before = TakeSnapshot();
            ForgetTold();
            EXPECT_EQ(f.load(f.name), 0);
            EXPECT_TRUE(PlayerWasTold());
            EXPECT_TRUE(TakeSnapshot() == before);
        }
        WriteFileBytes(Path(f.name), good);
        ForgetTold();
        EXPECT_EQ(f.load(f.name), 1);
        EXPECT_FALSE(PlayerWasTold());
    }
}

TEST_F(DatabaseFiles, AWriteNeverCreatesNorDamagesAFile) {
    FillTables(21);
    // A missing file is not created.
    ForgetTold();
    EXPECT_EQ(SaveHorseDatabase(kWorkingHorseDatabase), 0);
    EXPECT_TRUE(PlayerWasTold());
    EXPECT_FALSE(fs::exists(Path(kWorkingHorseDatabase)));

    // A write that cannot be finished (a full disk) leaves the old file whole, is reported, and
    // leaves no temporary file behind.
    WriteAll(5);
    const std::vector<uint8_t> old = ReadFileBytes(Path(kWorkingPeopleDatabase));
    FillTables(22);
    ForgetTold();
    plat::SetDiskSpaceForTests(1000);
    EXPECT_EQ(SavePeopleDatabase(kWorkingPeopleDatabase), 0);
    plat::SetDiskSpaceForTests(-1);
    EXPECT_TRUE(PlayerWasTold());
    EXPECT_EQ(ReadFileBytes(Path(kWorkingPeopleDatabase)), old);
    // The three database files; the glyph cache the display built when it was attached is no
    // part of the write.
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(root_)) files += e.path().filename() != kGlyphCacheFileName;
    EXPECT_EQ(files, 3u);

    // A read-only file, as on a disc, stays as it is (the superuser may write anything: skipped).
    if (::geteuid() != 0) {
        ::chmod(Path(kWorkingCreatedNames).c_str(), 0444);
        const std::vector<uint8_t> names = ReadFileBytes(Path(kWorkingCreatedNames));
        ForgetTold();
        EXPECT_EQ(SaveCreatedNames(kWorkingCreatedNames), 0);
        EXPECT_TRUE(PlayerWasTold());
        EXPECT_EQ(ReadFileBytes(Path(kWorkingCreatedNames)), names);
    }
}

TEST_F(DatabaseFiles, StartDataLoadsItsSetOrReportsThatItCouldNot) {
    // The base set: the created names start empty and the edited-name flags come from the file.
    FillTables(31);
    g_EditedNameFlags = kEditedTrainerNames;
    WriteAll(1);
    fs::rename(Path(kWorkingHorseDatabase), Path(kBaseHorseDatabase));
    fs::rename(Path(kWorkingPeopleDatabase), Path(kBasePeopleDatabase));
    const Snapshot base = TakeSnapshot();
    FillTables(32);
    EXPECT_EQ(LoadStartData(kBaseDataSet), 1);
    Snapshot loaded = TakeSnapshot();
    EXPECT_EQ(loaded.blocks.front(), base.blocks.front());   // the abilities
    EXPECT_EQ(g_EditedNameFlags, kEditedTrainerNames);
    EXPECT_EQ(std::count(loaded.blocks.back().begin(), loaded.blocks.back().end(), 0),
              static_cast<long>(g_CreatedNameTable.BlockBytes()));
    EXPECT_EQ(GetPlayerFunds(), 200000u);   // the new-game resets ran

    // The working set with a damaged people database: reported, and the new game is told.
    FillTables(33);
    WriteAll(2);
    std::vector<uint8_t> people = ReadFileBytes(Path(kWorkingPeopleDatabase));
    people[100] ^= 0xFF;
    WriteFileBytes(Path(kWorkingPeopleDatabase), people);
    SetPlayerFunds(1234);
    ForgetTold();
    EXPECT_EQ(LoadStartData(kWorkingDataSet), 0);
    EXPECT_TRUE(PlayerWasTold());
    EXPECT_EQ(GetPlayerFunds(), 1234u);   // no resets after a failure

    // The working set whole: the created names come from their file.
    FillTables(34);
    WriteAll(3);
    const Snapshot working = TakeSnapshot();
    FillTables(35);
    EXPECT_EQ(LoadStartData(kWorkingDataSet), 1);
    EXPECT_EQ(TakeSnapshot().blocks.back(), working.blocks.back());
    EXPECT_EQ(LoadWorkingPeopleDatabase(), 1);
}

// A set whose second or third file fails loads nothing: the tables stay exactly as they were.
TEST_F(DatabaseFiles, AStartDataSetThatFailsPartWayLeavesThePreviousTables) {
    FillTables(41);
    WriteAll(4);
    for (const char* broken : {kWorkingPeopleDatabase, kWorkingCreatedNames}) {
        SCOPED_TRACE(broken);
        const std::vector<uint8_t> good = ReadFileBytes(Path(broken));
        std::vector<uint8_t> bad = good;
        bad[bad.size() - 1] ^= 0x01;
        WriteFileBytes(Path(broken), bad);
        FillTables(42);
        const Snapshot before = TakeSnapshot();
        ForgetTold();
        EXPECT_EQ(LoadStartData(kWorkingDataSet), 0);
        EXPECT_TRUE(PlayerWasTold());
        EXPECT_TRUE(TakeSnapshot() == before);
        WriteFileBytes(Path(broken), good);
    }
}

}  // namespace
