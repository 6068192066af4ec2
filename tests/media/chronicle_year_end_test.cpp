// The chronicle's year-end checks on a small world of stallions, racehorses, young horses and
// sire lines: the census, extinct lines reported once and never at the start, sires of five
// sons at stud, the noted-horse lists and the earnings-record holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "tests/media/message_fixture.h"

namespace {

constexpr uint32_t kPlayerRanch = 41;
constexpr uint32_t kOtherRanch = 3;

void Zero(TableModule& table) {
    table.Alloc();
    table.Load(std::vector<uint8_t>(table.BlockBytes(), 0).data());
}

class ChronicleYearEnd : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        LoadGameState(std::vector<uint8_t>(kGameStateBytes, 0).data());
        for (TableModule* t : {&g_AbilityTable, &g_StallionTable, &g_RacehorseTable, &g_RacehorseTable2, &g_YoungHorseTable,
                               &g_RegistryTable, &g_SireLineTable, &g_CreatedNameTable, &g_RanchTable, &g_RanchTable2}) {
            Zero(*t);
        }
        for (uint32_t id = 0; id < kStallionNone; ++id) ClearStallion(id);
        for (uint32_t id = 0; id < kRacehorseLightFirst; ++id) ClearRacehorse(id);
        for (uint32_t id = 0; id < kYoungHorseNone; ++id) ClearYoungHorse(id);
        AllocChronicle();
        OpenSources({{34026, "34026:%s"}, {34029, "34029:%s"}});
    }
    void TearDown() override {
        FreeChronicle();
        for (TableModule* t : {&g_AbilityTable, &g_StallionTable, &g_RacehorseTable, &g_RacehorseTable2, &g_YoungHorseTable,
                               &g_RegistryTable, &g_SireLineTable, &g_CreatedNameTable, &g_RanchTable, &g_RanchTable2}) {
            t->Free();
        }
        MessageFixture::TearDown();
    }

    // A stallion with its own registry entry (registry id 1000 + stallion) and created name.
    static void AddStallion(uint32_t stallion, uint32_t line, uint32_t ranch, uint32_t sireRegistry,
                            const char* name) {
        const uint32_t registry = 1000 + stallion;
        SetStallionAbilityId(stallion, 100 + stallion);
        SetStallionRanch(stallion, ranch);
        SetStallionRegistryId(stallion, registry);
        SetRegistryLine(registry, line);
        SetRegistrySire(registry, sireRegistry);
        SetCreatedName(stallion, name);
        SetRegistryNameWord(registry, 0, kCreatedNameFirstId + stallion);
        SetRegistryNameWord(registry, 1, kInvalidWordId);
    }
    static void AddRacehorse(uint32_t horse, uint32_t sireStallion, uint32_t sex) {
        SetHorseAbilityId(horse, 3000 + horse);
        SetHorseSire(horse, sireStallion);
        SetHorseSex(horse, sex);
    }
    static void AddYoungHorse(uint32_t young, uint32_t sireStallion, uint32_t sex) {
        SetYoungHorseAbilityId(young, 6000 + young);
        SetYoungHorseSire(young, sireStallion);
        SetYoungHorseSex(young, sex);
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < CountChronicleEntries(); ++i) texts.emplace_back(ChronicleEntry::GetText(GetChronicleEntry(i)));
        return texts;
    }
};

TEST_F(ChronicleYearEnd, ALineIsReportedOnceWhenItDiesAndNeverWhenEmptyAtTheStart) {
    for (uint32_t line : {1u, 2u, 3u, 4u}) ASSERT_TRUE(SetSireLineName(line, "アラブ"));
    ASSERT_TRUE(SetSireLineName(5, "エクリプス"));
    AddStallion(0, 1, kPlayerRanch, kRegistryNone, "イチ");   // line 1: a stallion at stud
    AddStallion(1, 3, kOtherRanch, kRegistryNone, "サン");    // line 3: retired, but a racing colt
    SetStallionState(1, 1);
    AddRacehorse(10, 1, 0);
    AddRacehorse(4600, 1, 0);                                   // light ids never count
    AddStallion(2, 4, kOtherRanch, kRegistryNone, "ヨン");    // line 4: retired, but a young colt
    SetStallionState(2, 1);
    AddYoungHorse(5, 2, 0);
    AddStallion(3, 5, kOtherRanch, kRegistryNone, "ゴ");      // line 5: alive for now
    AddRacehorse(11, 3, 1);                                     // fillies keep no line alive
    AddYoungHorse(6, 3, 1);
    // Line 2 is in use without a single male: it was empty before the game began.

    ASSERT_STRNE(GetSireLineName(5), "");
    uint32_t counts[kChronicleSireLines];
    CountSireLineCensus(counts);
    EXPECT_EQ(counts[1], 1u);
    EXPECT_EQ(counts[2], 0u);
    EXPECT_EQ(counts[3], 1u);
    EXPECT_EQ(counts[4], 1u);
    EXPECT_EQ(counts[5], 1u);

    ResetChronicle();
    EXPECT_EQ(CountChronicleEntries(), 0u);
    EXPECT_TRUE(IsSireLineExtinctNoted(2));
    EXPECT_FALSE(IsSireLineExtinctNoted(6));   // not in use: never extinct

    UpdateChronicleAtYearEnd();
    EXPECT_EQ(CountChronicleEntries(), 0u);

    SetStallionState(3, 1);   // line 5 loses its last male
    UpdateChronicleAtYearEnd();
    UpdateChronicleAtYearEnd();
    SetStallionState(3, 0);   // comes back to life and dies again: already reported
    UpdateChronicleAtYearEnd();
    SetStallionState(3, 2);
    UpdateChronicleAtYearEnd();
    EXPECT_EQ(Texts(), (std::vector<std::string>{std::string("34029:") + GetSireLineName(5)}));
    EXPECT_EQ(ChronicleEntry::GetCategory(GetChronicleEntry(0)), 3u);
}

TEST_F(ChronicleYearEnd, ASireOfFiveSonsAtStudIsReportedOnce) {
    AddStallion(0, 1, kPlayerRanch, kRegistryNone, "オヤ");
    AddStallion(1, 1, kPlayerRanch, kRegistryNone, "ヨンバ");
    AddStallion(2, 1, kOtherRanch, kRegistryNone, "ヨソ");
    // Six sons of stallion 0, one of them retired (no longer at stud), four at stud and one
    // retired of stallion 1, five of stallion 2, which does not stand at the player's ranch.
    const char* names[] = {"コア", "コイ", "コウ", "コエ", "コオ", "コカ", "コキ", "コク",
                           "コケ", "ココ", "コサ", "コシ", "コス", "コセ", "コソ", "コタ"};
    uint32_t next = 10;
    auto sons = [&](uint32_t count, uint32_t sireStallion) {
        for (uint32_t i = 0; i < count; ++i, ++next) {
            AddStallion(next, 1, kOtherRanch, 1000 + sireStallion, names[next - 10]);
        }
    };
    sons(6, 0);
    SetStallionState(next - 1, 2);
    sons(5, 1);
    SetStallionState(next - 1, 1);
    sons(5, 2);
    ResetChronicle();
    ASSERT_STRNE(GetStallionName(0), "");
    ASSERT_STRNE(GetStallionName(0), GetStallionName(1));

    NoteSiresOfSires();
    NoteSiresOfSires();
    EXPECT_EQ(Texts(), (std::vector<std::string>{std::string("34026:") + GetStallionName(0)}));
    EXPECT_EQ(ChronicleEntry::GetCategory(GetChronicleEntry(0)), 1u);
    EXPECT_TRUE(IsSireOfSiresNoted(0));
    EXPECT_FALSE(IsSireOfSiresNoted(1));
    EXPECT_FALSE(IsSireOfSiresNoted(2));

    // A fifth son for stallion 1 makes it the next one.
    AddStallion(40, 1, kOtherRanch, 1000 + 1, "コチ");
    UpdateChronicleAtYearEnd();
    ASSERT_EQ(CountChronicleEntries(), 2u);
    EXPECT_EQ(std::string(ChronicleEntry::GetText(GetChronicleEntry(1))), std::string("34026:") + GetStallionName(1));
}

TEST_F(ChronicleYearEnd, TheTwentyFirstSireIsNeverReported) {
    // Twenty stallions already noted fill the list.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 20; ++i) names.push_back(std::string("ア") + std::string(1, 'A' + i));
    for (uint32_t i = 0; i < 20; ++i) AddStallion(100 + i, 1, kOtherRanch, kRegistryNone, names[i].c_str());
    ResetChronicle();
    ASSERT_STRNE(GetStallionNameForm(100, 0), GetStallionNameForm(101, 0));
    NoteSireLineExtinct(0);   // marks share the flag bytes of the same records
    NoteSireLineExtinct(99);
    for (uint32_t i = 0; i < 19; ++i) NoteSireOfSires(100 + i);
    EXPECT_FALSE(AreSireOfSiresRecordsFull());
    NoteSireOfSires(119);
    EXPECT_TRUE(AreSireOfSiresRecordsFull());
    for (uint32_t i = 0; i < 20; ++i) EXPECT_TRUE(IsSireOfSiresNoted(100 + i)) << i;
    EXPECT_TRUE(IsSireLineExtinctNoted(0));
    EXPECT_TRUE(IsSireLineExtinctNoted(99));
    EXPECT_FALSE(IsSireLineExtinctNoted(20));

    std::vector<uint8_t> block(kChronicleBytes);
    StoreChronicle(block.data());
    EXPECT_EQ(block[kChronicleSireRecordsOffset + 15], 0x03 | 0x04);        // record 0: line 0
    EXPECT_EQ(block[kChronicleSireRecordsOffset + 19 * 16 + 15], 0x03 | 0x40);   // record 19: line 99

    AddStallion(0, 1, kPlayerRanch, kRegistryNone, "オヤ");
    for (uint32_t i = 0; i < 5; ++i) AddStallion(10 + i, 1, kOtherRanch, 1000, names[i].c_str());
    NoteSiresOfSires();
    EXPECT_EQ(CountChronicleEntries(), 0u);
    EXPECT_FALSE(IsSireOfSiresNoted(0));
}

TEST_F(ChronicleYearEnd, NotedBroodmaresAndTheRecordHolderKeepTheirNames) {
    Zero(g_BroodmareTable);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 21; ++i) {
        names.push_back(std::string("メ") + std::string(1, 'A' + i));
        const uint32_t registry = 3000 + i;
        SetBroodmareAbilityId(i, 200 + i);
        SetBroodmareRegistryId(i, registry);
        SetCreatedName(200 + i, names[i].c_str());
        SetRegistryNameWord(registry, 0, kCreatedNameFirstId + 200 + i);
        SetRegistryNameWord(registry, 1, kInvalidWordId);
    }
    ResetChronicle();
    for (uint32_t i = 0; i < 20; ++i) NoteNotableBroodmare(i);
    NoteNotableBroodmare(20);   // the list is full
    NoteNotableBroodmare(2310);
    EXPECT_TRUE(AreNotableBroodmareRecordsFull());
    for (uint32_t i = 0; i < 20; ++i) EXPECT_TRUE(IsNotableBroodmareNoted(i)) << i;
    EXPECT_FALSE(IsNotableBroodmareNoted(20));
    EXPECT_FALSE(IsNotableBroodmareNoted(2310));
    EXPECT_FALSE(AreSireOfSiresRecordsFull());   // the two lists are apart
    g_BroodmareTable.Free();

    // The holder's name is kept in the kana code and read back as text.
    SetCreatedName(300, "ウイニング");
    SetHorseAbilityId(7, 3007);
    SetHorseNameWord(7, 0, kCreatedNameFirstId + 300);
    SetHorseNameWord(7, 1, kInvalidWordId);
    SetEarningsRecordHolder(7);
    EXPECT_STREQ(GetEarningsRecordHolderName(), GetHorseName(7, 0));
    EXPECT_STRNE(GetEarningsRecordHolderName(), "");
    SetEarningsRecordHolder(2900);   // only horses 0-2899 hold the record
    EXPECT_STREQ(GetEarningsRecordHolderName(), GetHorseName(7, 0));
    std::vector<uint8_t> block(kChronicleBytes);
    StoreChronicle(block.data());
    EXPECT_NE(block[kChronicleHolderNameOffset], 0);
    for (uint32_t b = 5; b < 20; ++b) EXPECT_EQ(block[kChronicleHolderNameOffset + b], 0) << b;
}

}  // namespace
