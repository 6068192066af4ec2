// The small world of the name, pedigree and breeding-table tests.
#include "tests/database/breeding_fixture.h"

#include <fstream>

#include "database/entities/broodmare.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/storage/stable_reservation_slots.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "framework/strings.h"
#include "tests/support/test_support.h"

namespace breeding_test {

namespace {

// Sets up an empty database for a test and gives it a name dictionary. SetUp installs a platform
// on a temporary folder, takes the memory of the tables, zeroes it and then clears the slots; the
// memory must come first, since the later steps write into it. For names, MakePlainDictionary
// makes the source, and LoadDictionary turns it into bytes, writes them under root_ and has the
// game's own loader read them.
void ZeroAll() {
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module == nullptr) continue;
        list[i].module->Alloc();
        FillBytes(list[i].module->Data(), list[i].module->BlockBytes(), 0);
    }
    // Every slot as its table's clearing leaves it, so that nothing counts as in use.
    for (uint32_t id = 0; id < kRegistryNone; ++id) ClearRegistryEntry(id);
    for (uint32_t id = 0; id < kPedigreeProfileNone; ++id) ClearPedigreeProfile(id);
    for (uint32_t id = 0; id < kStallionNone; ++id) ClearStallion(id);
    for (uint32_t id = 0; id < kBroodmareNone; ++id) ClearBroodmare(id);
    for (uint32_t id = 0; id < kYoungHorseNone; ++id) ClearYoungHorse(id);
    for (uint32_t id = 0; id < 238; ++id) ClearOwner(id);
    for (uint32_t id = 0; id < kRacehorseCount; ++id) ClearRacehorse(id);
}

}  // namespace

void BreedingWorld::SetUp() {
    root_ = test_support::MakeTempDir("breeding");
    test_support::FreshPlatform(root_);
    // The work heap is global and outlives a test, so it is set up only when no earlier test in
    // the process has done it.
    if (g_WorkHeap.GetData() == nullptr) {
        ASSERT_EQ(g_WorkHeap.Init(kWorkHeapBytes), 1);
    }
    AllocRaceDataBlocks();
    // Zeroed for each test, so that no race data from the one before remains.
    for (HeapBlock* b : {&g_RaceNameOffsMem, &g_RaceNameMem, &g_RaceDataMem, &g_RaceOpenMem, &g_RaceTrackDataMem,
                         &g_ResultMem, &g_RacePlanMem, &g_RaceEntryMem, &g_RaceRightMem, &g_JapanRecordDataMem}) {
        FillBytes(b->GetData(), b->GetSize(), 0);
    }
    ZeroAll();
    ClearStableReservations();
    SetRandomSeed(12345);
}

void BreedingWorld::TearDown() {
    FreeNameUsage();
    FreeNameDictionary();
}

void BreedingWorld::WriteDictionaryFile(const std::vector<uint8_t>& bytes) {
    std::ofstream out(root_ + "/RZQDATA3.RZQ", std::ios::binary | std::ios::trunc);
    // The stream closes when the function returns, so the bytes are in the file before
    // LoadDictionary loads it.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void BreedingWorld::LoadDictionary(const tools::NameDictionarySource& source) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed ASSERT leaves only this function; the calling test runs on without a dictionary.
    ASSERT_TRUE(tools::BuildNameDictionary(source, bytes, error)) << error;
    WriteDictionaryFile(bytes);
    LoadNameDictionary();
}

tools::NameDictionarySource MakePlainDictionary(uint32_t count) {
    static const char* const kKana[] = {"カ", "リ", "ナ", "ト", "ス", "モ", "ル", "ヴェ", "ノ", "サ", "ミ", "ロ"};
    static const char* const kLatin[] = {"ka", "ri", "na", "to", "su", "mo", "ru", "ve", "no", "sa", "mi", "ro"};
    tools::NameDictionarySource s;
    for (uint32_t i = 0; i < count; ++i) {
        tools::NameWord w;
        w.attributes = 1;   // every owner, every sex, every coat
        // The three base-12 digits of i, lowest first: 30 gives 6, 2, 0 and so ルナカ, "Runaka".
        // Words repeat from 1728 on.
        uint32_t a = i % 12, b = (i / 12) % 12, c = (i / 144) % 12;
        w.form0 = std::string(kKana[a]) + kKana[b] + kKana[c];
        std::string latin = std::string(kLatin[a]) + kLatin[b] + kLatin[c];
        latin[0] = static_cast<char>(latin[0] - 'a' + 'A');
        w.form1 = latin;
        s.words.push_back(w);
    }
    for (uint32_t p = 0; p < 300; ++p) {
        // count is a divisor here and must not be 0. With 10 words, preset 0 is the pair 0, 1 and
        // preset 10 the pair 0, 2, so a first word meets different partners.
        s.presets.push_back(static_cast<uint16_t>(p % count));
        s.presets.push_back(static_cast<uint16_t>((p / count + p + 1) % count));
    }
    return s;
}

}  // namespace breeding_test
