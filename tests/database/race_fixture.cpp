// The sample race data loaded through the program's loaders, shared by the race tests.
#include "tests/database/race_fixture.h"

#include <filesystem>
#include <fstream>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/strings.h"
#include "platform/platform.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/race_writer.h"

namespace race_test {

// The image is built at the first call and shared by later ones. A failed build is recorded
// without stopping the test, and an image still empty is built again at the next call.
const std::vector<uint8_t>& SampleRaceMaster() {
    static std::vector<uint8_t> image;
    if (image.empty()) {
        std::string error;
        bool ok = tools::BuildRaceMasterImage(std::string(RZQQV_SOURCE_DIR) + "/data", image, error);
        EXPECT_TRUE(ok) << error;
    }
    return image;
}

void RaceWorld::WriteDataFile(const char* name, const std::vector<uint8_t>& bytes) {
    // Truncation lets a test replace a file that SetUp wrote, with nothing of the longer old one
    // left behind.
    std::ofstream out(std::filesystem::path(root_) / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void RaceWorld::RemoveDataFile(const char* name) { std::filesystem::remove(std::filesystem::path(root_) / name); }

void RaceWorld::SetDate(uint32_t year, uint32_t weekOfYear) {
    SetYearCounter(year);
    // A period is four weeks, so week 10 becomes period 2, week 2.
    SetPeriodCounter(weekOfYear / 4);
    SetWeekCounter(weekOfYear % 4);
    SetWeekPhase(0);
}

// The order matters: the platform gets its folder first, the files are written before the loaders
// run, and the tables are allocated before their records are filled and cleared.
void RaceWorld::SetUp() {
    root_ = test_support::MakeTempDir("races");
    test_support::FreshPlatform(root_);
    WriteDataFile("RZQDATA5.RZQ", SampleRaceMaster());
    WriteDataFile("RZQDATA4.RZQ", tools::BuildStoredResultsImage());
    WriteDataFile("RZQDATAU.RZQ", tools::BuildRecordTimesImage());
    SetDate(0, 0);
    AllocRaceTables();
    LoadStoredResults();
    LoadRecordTimes();
    g_AbilityTable.Alloc();
    g_RacehorseTable.Alloc();
    g_RacehorseTable2.Alloc();
    // Free slots without planned races, so that clearing touches no counter.
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        // Light ids index their own table from 0, so id 5000 is record 500 there.
        uint8_t* record = id < kRacehorseLightFirst ? GetRacehorseRecord(id) : GetRacehorse2Record(id - 4500);
        // Bits that ClearRacehorse leaves alone stay set from this fill, which the clearing test
        // relies on.
        FillBytes(record, id < kRacehorseLightFirst ? 56 : 44, 0xFF);
        ClearRacehorse(id);
    }
    for (uint32_t id = 0; id < kAbilityCount; ++id) ClearAbilityEntry(id);
    ClearPlannedRunnerCounts();
}

bool RunEndsProgram(void (*load)()) {
    try {
        load();
    } catch (const plat::ExitRequested& e) {
        // An exit with another code gives false, just like a normal return; other exceptions pass
        // through to the test.
        return e.code == kExitFatal;
    }
    return false;
}

}  // namespace race_test
