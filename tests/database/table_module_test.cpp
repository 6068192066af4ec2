// The table-module template: record getter and spare record, accessor rules, split entities,
// the module order with its block sizes, byte-exact load and save, and the fatal exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/storage/fatal.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/strings.h"
#include "tests/support/test_support.h"

namespace {

// Every module of the order takes its block for the test and gives it back afterwards.
class TableModules : public ::testing::Test {
protected:
    void SetUp() override {
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        for (uint32_t i = 0; i < count; ++i) {
            if (list[i].module) list[i].module->Alloc();
        }
    }
    void TearDown() override { ReleaseTableModules(); }
};

// A stallion-like field set for the rule tests: a 7-bit speed that takes at most 100 and reads 1
// for a bad id, with 4-bit neighbours on both sides in the same 32-bit word.
constexpr Field kLow = BitsOf32(8, 0, 4);
constexpr Field kSpeed = BitsOf32(8, 4, 7, 100, 1);
constexpr Field kHigh = BitsOf32(8, 11, 4);

TEST_F(TableModules, ModuleOrderAndBlockSizesAreTheFileLayout) {
    struct Expected {
        const char* name;
        uint32_t records;
        uint32_t recordBytes;
        uint32_t blockBytes;
    };
    const Expected expected[] = {
        {"AbilityTable", 15161, 12, 181932},        {"RacehorseTable", 4501, 56, 252056},
        {"RacehorseTable2", 5501, 44, 242044},      {"StallionTable", 451, 80, 36080},
        {"BroodmareTable", 2311, 20, 46220},        {"YoungHorseTable", 2401, 20, 48020},
        {"RegistryTable", 20001, 16, 320016},       {"PedigreeProfileTable", 1001, 16, 16016},
        {"SireLineTable", 101, 64, 6464},           {"GreyChampionTable", 3, 68, 204},
        {"HallOfHonourTable", 31, 7612, 235972},    {"OwnerHorseTemplateTable", 481, 24, 11544},
        {"HorseExtraSlots", 37, 208, 7696},         {"YoungHorseNotes", 41, 132, 5412},
        {"SireLineTreeGrid", 11521, 20, 230420},    {"NameDictionary", 0, 0, 0},
        {"CreatedNameTable", 25000, 9, 225000},     {"OwnerTable", 59, 116, 6844},
        {"OwnerTable2", 181, 76, 13756},            {"RanchTable", 49, 72, 3528},
        {"RanchTable2", 51, 32, 1632},              {"RanchPersonTable", 6, 44, 264},
        {"RanchPersonTable2", 98, 40, 3920},        {"TrainerTable", 101, 76, 7676},
        {"TrainerTable2", 123, 60, 7380},           {"JockeyTable", 241, 88, 21208},
        {"JockeyTable2", 161, 56, 9016},            {"SpecialPersonTable", 7, 40, 280},
        {"SecretaryTable", 4, 40, 160},             {"OwnerParamTable", 65, 20, 1300},
    };
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    ASSERT_EQ(count, sizeof expected / sizeof expected[0]);
    for (uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(list[i].name, expected[i].name);
        if (!list[i].module) {
            EXPECT_EQ(expected[i].records, 0u);   // the name dictionary sizes its blocks from its file
            continue;
        }
        EXPECT_STREQ(list[i].module->Name(), expected[i].name);
        EXPECT_EQ(list[i].module->RecordsInBlock(), expected[i].records);
        EXPECT_EQ(list[i].module->RecordBytes(), expected[i].recordBytes);
        EXPECT_EQ(list[i].module->BlockBytes(), expected[i].blockBytes);
    }
}

TEST_F(TableModules, SaveAfterLoadReproducesEveryBlockByteForByte) {
    std::mt19937 random(2101);
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        TableModule* m = list[i].module;
        if (!m) continue;
        SCOPED_TRACE(m->Name());
        std::vector<uint8_t> source(m->BlockBytes());
        for (uint8_t& b : source) b = static_cast<uint8_t>(random());
        std::vector<uint8_t> saved(m->BlockBytes() + 1, 0xEE);
        m->Load(source.data());
        EXPECT_EQ(m->Save(saved.data()), saved.data());
        // The spare record travels with the block, and nothing is written past it.
        EXPECT_EQ(0, std::memcmp(source.data(), saved.data(), source.size()));
        EXPECT_EQ(saved.back(), 0xEE);
    }
}

TEST_F(TableModules, NamedBlockOperationsWorkOnTheirModules) {
    std::vector<uint8_t> source(g_StallionTable.BlockBytes(), 0x5A);
    LoadStallionTable(source.data());
    std::vector<uint8_t> saved(source.size());
    SaveStallionTable(saved.data());
    EXPECT_EQ(source, saved);
    EXPECT_EQ(GetStallionRecord(0), g_StallionTable.Data());
    EXPECT_EQ(GetHonourRecord(29), g_HallOfHonourTable.Data() + 29 * 7612);
    EXPECT_EQ(GetOwner2Record(0), g_OwnerTable2.Data());
    FreeStallionTable();
    EXPECT_FALSE(g_StallionTable.IsAllocated());
    uint8_t* first = AllocStallionTable();
    EXPECT_EQ(first, g_StallionTable.Data());
}

TEST_F(TableModules, RecordGetterKeepsEveryIdInsideTheBlock) {
    uint8_t* spare = g_StallionTable.Data() + 450 * 80;
    for (uint32_t id : {450u, 451u, 9999u, 65535u}) EXPECT_EQ(GetStallionRecord(id), spare) << id;
    // Only the low 16 bits of an id count.
    EXPECT_EQ(GetStallionRecord(65536 + 5), g_StallionTable.Data() + 5 * 80);
    // The created names have no spare slot: the last slot takes every larger index.
    EXPECT_EQ(GetCreatedNameSlot(25000), g_CreatedNameTable.Data() + 24999 * 9);
    EXPECT_EQ(GetCreatedNameSlot(65535), g_CreatedNameTable.Data() + 24999 * 9);
}

TEST_F(TableModules, BadIdReadsTheDefaultAndWritesNothing) {
    TableModule& t = g_StallionTable;
    std::vector<uint8_t> before(t.BlockBytes());
    // The spare record may hold anything; a getter with a bad id still gives the default.
    FillBytes(t.Record(450), 80, 0xFF);
    t.Save(before.data());
    for (uint32_t id : {450u, 451u, 65535u}) {
        EXPECT_EQ(t.Get(id, kSpeed), 1u);
        EXPECT_FALSE(t.Set(id, kSpeed, 50));
        EXPECT_EQ(t.Add(id, kSpeed, 5, 100), 1u);
        EXPECT_EQ(t.Reduce(id, kSpeed, 5, 0), 1u);
    }
    std::vector<uint8_t> after(t.BlockBytes());
    t.Save(after.data());
    EXPECT_EQ(before, after);
}

TEST_F(TableModules, SetterTakesItsRangeAndNeverSpillsIntoNeighbours) {
    TableModule& t = g_StallionTable;
    FillBytes(t.Record(7), 80, 0);
    ASSERT_TRUE(t.Set(7, kLow, 15));
    ASSERT_TRUE(t.Set(7, kHigh, 15));
    EXPECT_TRUE(t.Set(7, kSpeed, 100));
    EXPECT_EQ(t.Get(7, kSpeed), 100u);
    // 101 fits the 7 bits but not the field's range; 200 would carry into the high neighbour.
    for (uint32_t v : {101u, 127u, 200u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(t.Set(7, kSpeed, v)) << v;
        EXPECT_EQ(t.Get(7, kSpeed), 100u);
    }
    EXPECT_EQ(t.Get(7, kLow), 15u);
    EXPECT_EQ(t.Get(7, kHigh), 15u);
    EXPECT_EQ(ReadU32(t.Record(7) + 8), (15u << 11) | (100u << 4) | 15u);
    // The bytes around the word are untouched.
    EXPECT_EQ(ReadU32(t.Record(7) + 4), 0u);
    EXPECT_EQ(ReadU32(t.Record(7) + 12), 0u);
}

TEST_F(TableModules, AddersCapAndReducersFloor) {
    TableModule& t = g_StallionTable;
    t.Set(3, kSpeed, 90);
    EXPECT_EQ(t.Add(3, kSpeed, 20, 100), 100u);
    EXPECT_EQ(t.Get(3, kSpeed), 100u);
    EXPECT_EQ(t.Add(3, kSpeed, 0xFFFFFFFFu, 100), 100u);   // no wrap past the cap
    EXPECT_EQ(t.Reduce(3, kSpeed, 95, 10), 10u);
    EXPECT_EQ(t.Get(3, kSpeed), 10u);
    EXPECT_EQ(t.Reduce(3, kSpeed, 0, 10), 10u);              // at the floor, amount 0
    t.Set(3, kSpeed, 5);
    EXPECT_EQ(t.Reduce(3, kSpeed, 0, 10), 10u);              // below the floor, amount 0
    EXPECT_EQ(t.Reduce(3, kSpeed, 3, 0), 7u);
}

TEST_F(TableModules, ArrayFieldsTestTheirIndex) {
    TableModule& t = g_StallionTable;
    constexpr Field kEntry = PlainU16(20, 449, 450);
    EXPECT_TRUE(t.SetAt(2, kEntry, 3, 4, 2, 300));
    EXPECT_EQ(t.GetAt(2, kEntry, 3, 4, 2), 300u);
    EXPECT_EQ(ReadU16(t.Record(2) + 26), 300u);
    EXPECT_FALSE(t.SetAt(2, kEntry, 4, 4, 2, 1));
    EXPECT_EQ(t.GetAt(2, kEntry, 4, 4, 2), 450u);
}

TEST_F(TableModules, SplitEntityDispatchesOnThePlainId) {
    constexpr Field kDetailed = PlainU16(10, 1000, 999);
    constexpr Field kLight = PlainU16(2, 1000, 999);
    constexpr Field kDetailedOnly = PlainU8(30, 50, 0);
    FillBytes(g_RacehorseTable2.Data(), g_RacehorseTable2.BlockBytes(), 0);

    // Id B is light record 0; the detailed table's getter with id B gives its own spare record.
    EXPECT_TRUE(g_Racehorses.Set(4500, kDetailed, &kLight, 77));
    EXPECT_EQ(ReadU16(g_RacehorseTable2.Record(0) + 2), 77u);
    EXPECT_EQ(GetRacehorseRecord(4500), g_RacehorseTable.Data() + 4500 * 56);
    EXPECT_TRUE(g_Racehorses.Set(9999, kDetailed, &kLight, 5));
    EXPECT_EQ(ReadU16(GetRacehorse2Record(5499) + 2), 5u);
    EXPECT_EQ(g_Racehorses.Add(4500, kDetailed, &kLight, 1000, 1000), 1000u);

    EXPECT_TRUE(g_Racehorses.Set(12, kDetailed, &kLight, 12));
    EXPECT_EQ(g_Racehorses.Get(12, kDetailed, &kLight), 12u);
    EXPECT_EQ(ReadU16(GetRacehorseRecord(12) + 10), 12u);

    // A field only the detailed record has: default for light ids, writes ignored.
    EXPECT_FALSE(g_Racehorses.Set(4501, kDetailedOnly, nullptr, 9));
    EXPECT_EQ(g_Racehorses.Get(4501, kDetailedOnly, nullptr), 0u);
    // The none id and above belong to nobody.
    EXPECT_EQ(g_Racehorses.Get(10000, kDetailed, &kLight), 999u);
    EXPECT_FALSE(g_Racehorses.Set(10000, kDetailed, &kLight, 1));
    EXPECT_EQ(g_Racehorses.Reduce(65535, kDetailed, &kLight, 1, 0), 999u);
}

TEST_F(TableModules, TextFieldsKeepTheirLimit) {
    TableModule& t = g_OwnerTable;
    EXPECT_TRUE(t.SetText(3, 0, 8, "ABCDEFGH"));
    EXPECT_STREQ(t.GetText(3, 0), "ABCDEFGH");
    EXPECT_FALSE(t.SetText(3, 0, 8, "ABCDEFGHI"));
    EXPECT_STREQ(t.GetText(3, 0), "ABCDEFGH");
    EXPECT_EQ(t.GetText(58, 0), g_EmptyText);
    EXPECT_EQ(t.GetText(58, 0, false), reinterpret_cast<const char*>(t.Record(58)));
}

TEST_F(TableModules, SlotFinderTakesTheFirstFreeIdOrNone) {
    TableModule& t = g_BroodmareTable;
    auto isFree = [&](uint32_t id) { return ReadU16(t.Record(id)) >= 15160; };
    for (uint32_t id = 0; id < 2310; ++id) WriteU16(t.Record(id), 1);
    EXPECT_EQ(t.FindFree(0, 2309, 2310, isFree), 2310u);
    WriteU16(t.Record(1200), 15160);
    WriteU16(t.Record(2000), 15160);
    EXPECT_EQ(t.FindFree(0, 2309, 2310, isFree), 1200u);
    EXPECT_EQ(t.FindFree(1201, 2309, 2310, isFree), 2000u);
}

// The shift-and-mask field reader and writer against the mask-and-divide reference (the value is
// the masked word divided by the mask's lowest bit, and stored multiplied by it), over every field a
// layout table can describe: each word size, each first bit and each width that fits, on words of
// mixed bits, all ones and none.
TEST(FieldAccess, ShiftAndMaskMatchesTheMaskAndDivideReaderForEveryLayout) {
    const uint32_t words[] = {0x00000000u, 0xFFFFFFFFu, 0xA5C3F00Fu, 0x5A3C0FF0u, 0x80000001u};
    const uint8_t sizes[] = {1, 2, 4};
    uint32_t checked = 0;
    for (uint8_t bytes : sizes) {
        for (uint8_t first = 0; first < bytes * 8; ++first) {
            for (uint8_t width = 1; first + width <= bytes * 8; ++width) {
                const Field f{2, bytes, first, width, 0, 0};
                ASSERT_TRUE(f.IsSound());
                for (uint32_t word : words) {
                    uint8_t record[8] = {0xEE, 0xEE, 0, 0, 0, 0, 0xEE, 0xEE};
                    WriteU32(record + 2, word);
                    const uint32_t stored = ReadWord(record, f);
                    const uint32_t low = f.Mask() & (0u - f.Mask());
                    ASSERT_EQ(ReadField(record, f), (stored & f.Mask()) / low)
                        << int(bytes) << " bytes, bit " << int(first) << ", width " << int(width);
                    for (uint32_t value : {0u, 1u, word, ~word}) {
                        uint8_t written[8];
                        std::memcpy(written, record, sizeof written);
                        WriteField(written, f, value);
                        const uint32_t expected = ((value & f.BitsMax()) * low) | (stored & ~f.Mask());
                        ASSERT_EQ(ReadWord(written, f), expected)
                            << int(bytes) << " bytes, bit " << int(first) << ", width " << int(width);
                        // Bytes outside the field's word stay as they were.
                        ASSERT_EQ(0, std::memcmp(written + 2 + bytes, record + 2 + bytes, 6 - bytes));
                        ASSERT_EQ(0, std::memcmp(written, record, 2));
                    }
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 5u * (36u + 136u + 528u));
}

TEST(TableRing, FirstAndSixthCallShareABuffer) {
    TextRing<5, 20> ring;
    char* first = ring.Next();
    for (int i = 0; i < 4; ++i) EXPECT_NE(ring.Next(), first);
    EXPECT_EQ(ring.Next(), first);
}

TEST(RaceDataBlocks, TakenWithTheirSizesAndFreedTogether) {
    test_support::FreshPlatform();
    EXPECT_EQ(AllocRaceDataBlocks(), 0);
    EXPECT_EQ(g_ResultMem.GetSize(), 5990400u);
    EXPECT_EQ(g_RaceRightMem.GetSize(), 114u);
    EXPECT_EQ(g_RacePlanMem.GetSize(), 1328u);
    EXPECT_TRUE(g_JapanRecordDataMem.IsInUse());
    FreeRaceTables();
    EXPECT_EQ(g_ResultMem.GetData(), nullptr);
    EXPECT_EQ(g_RaceNameOffsMem.GetData(), nullptr);
}

// The fatal exits tell the player (naming the file a file exit is about), give every table back
// and end with the fatal code.
TEST(FatalExits, ReleaseTheTablesShowTheBoxAndQuitWithTheFatalCode) {
    struct Case {
        void (*exit)();
        const char8_t* logLine;   // the log keeps UTF-8
    };
    const Case cases[] = {
        {FatalOutOfMemory, u8"box|Hoskavel 5 QV|必要なメモリを確保できません。ゲームを終了します。"},
        {[] { FatalFileOpen("RZQDATA5.RZQ"); },
         u8"box|Hoskavel 5 QV|ファイル RZQDATA5.RZQ をオープンできません。ゲームを終了します。"},
        {[] { FatalFileDamaged("RZQDATAU.RZQ"); }, u8"box|Hoskavel 5 QV|ファイル RZQDATAU.RZQ は壊れています。ゲームを終了します。"},
    };
    for (const Case& c : cases) {
        plat::null::NullPlatform& p = test_support::FreshPlatform();
        AllocStallionTable();
        AllocChronicle();
        int code = -1;
        try {
            c.exit();
        } catch (const plat::ExitRequested& e) {
            code = e.code;
        }
        EXPECT_EQ(code, kExitFatal);
        EXPECT_FALSE(g_StallionTable.IsAllocated());
        const std::string line = reinterpret_cast<const char*>(c.logLine);
        EXPECT_EQ(std::count(p.shared.log.begin(), p.shared.log.end(), line), 1);
    }
}

}  // namespace
