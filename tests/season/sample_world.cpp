// The sample world written by the data builder's own writers and loaded like a new game's tables.
#include "tests/season/sample_world.h"
#include "database/entities/player_params.h"
#include "tests/support/test_paths.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "platform/null/null_platform.h"
#include "season/race_choice.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace sample_world {

bool Load(const std::string& folder, std::string& error) {
    // The world is written again for every load, so that nothing a test writes reaches the next.
    const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
    if (!tools::WriteRaceFiles(sources, folder, error)) return false;
    if (!tools::WriteWorldFiles(folder, sources, error)) return false;
    g_App = App{};
    plat::null::InstallNull(folder);
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    // Every table cleared as a fresh process finds it: a block the files do not fill (the horses'
    // extra slots, ...) would otherwise keep what an earlier load or test left in that memory.
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module && list[i].module->Alloc()) std::memset(list[i].module->Data(), 0, list[i].module->BlockBytes());
    }
    if (g_WorkHeap.GetData() == nullptr && g_WorkHeap.Init(kWorkHeapBytes) != 1) {
        error = "work heap";
        return false;
    }
    AllocRaceTables();
    ResetGameState();
    // Every table the world writer fills is read back from its files, not kept from the writer's
    // run, which a test before may have changed since.
    LoadNameDictionary();
    if (LoadHorseDatabase(kBaseHorseDatabase) != 1 || LoadPeopleDatabase(kBasePeopleDatabase) != 1 ||
        LoadCreatedNames(kWorkingCreatedNames) != 1) {
        error = "database files";
        return false;
    }
    SetYearCounter(0);
    SetPeriodCounter(0);
    SetWeekCounter(0);
    SetWeekPhase(0);
    return true;
}

std::vector<uint32_t> PlannableHorses() {
    std::vector<uint32_t> horses;
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        if (IsRacehorseSlotFree(id) || !IsHorseRacing(id)) continue;
        if (id >= kRacehorseLightFirst && GetHorseClass(id) != 1) continue;
        horses.push_back(id);
    }
    return horses;
}

std::vector<uint16_t> PlanAll(const std::vector<uint32_t>& horses, uint32_t seed) {
    for (uint32_t id : horses) SetHorseNextRace(id, kRaceCodeNone, 0);
    ClearPlannedRunnerCounts();
    SetRandomSeed(seed);
    std::vector<uint16_t> next;
    next.reserve(horses.size());
    for (uint32_t id : horses) next.push_back(static_cast<uint16_t>(PlanNextRace(id, 0, 0)));
    return next;
}

}  // namespace sample_world
