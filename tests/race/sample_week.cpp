// Filling one week's entry table from the sample world.
#include "tests/race/sample_week.h"
#include "tests/support/test_paths.h"

#include <cstring>
#include <string>

#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/entities/horse_names.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/storage/game_state.h"
#include "race/race_programme.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace race_test {

std::vector<SampleRace> FillSampleWeek(uint32_t playerEvery) {
    std::vector<SampleRace> races;
    for (const ProgrammeRace& r : FillWeekEntries(playerEvery)) races.push_back({r.meetingType, r.day, r.number, r.code});
    return races;
}

uint32_t FindBusyWeek(uint32_t year) {
    uint32_t best = 0;
    size_t most = 0;
    for (uint32_t week = 0; week < 52; ++week) {
        SetSampleDate(year, week);
        const size_t n = GetWeekRaces().size();
        if (n > most) {
            most = n;
            best = week;
        }
    }
    return best;
}

void SetSampleDate(uint32_t year, uint32_t weekOfYear) { SetProgrammeDate(year, weekOfYear); }

bool WriteSampleWorld(const std::string& folder, std::string& error) {
    const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
    return tools::WriteRaceFiles(sources, folder, error) && tools::WriteWorldFiles(folder, sources, error);
}

bool LoadSampleWorld() {
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        // Cleared as a fresh process finds it, so that no table the files leave alone keeps what
        // an earlier test left in that memory.
        if (list[i].module && list[i].module->Alloc()) std::memset(list[i].module->Data(), 0, list[i].module->BlockBytes());
    }
    // The game-state block (the date, the weather, the story flags, the saved random state) is no
    // table, but an earlier test's date or flags would change this one's races all the same.
    std::memset(GetGameStateBlock(), 0, kGameStateBytes);
    if (g_WorkHeap.GetData() == nullptr && g_WorkHeap.Init(kWorkHeapBytes) != 1) return false;
    AllocChronicle();
    AllocRaceTables();
    LoadStoredResults();
    LoadRecordTimes();
    LoadNameDictionary();
    return LoadHorseDatabase(kBaseHorseDatabase) == 1 && LoadPeopleDatabase(kBasePeopleDatabase) == 1 &&
           LoadCreatedNames(kWorkingCreatedNames) == 1;
}

}  // namespace race_test
