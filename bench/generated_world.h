// The generated world of the benchmarks, written once into a temporary folder of the given name and
// loaded on a headless main window as the tests load it.
#pragma once

#include <filesystem>
#include <string>

#include "bench/scratch_folder.h"
#include "database/rules/database_files.h"
#include "database/entities/horse_names.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "platform/null/null_platform.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

// Writes the race and world files, points the null platform at their folder, then brings up the
// window, the app, the work heap and the tables before the three databases are loaded into them.
// All of it runs in the initialiser of a static, so it happens once per process: a later call
// returns the first result, even a failure, whatever folder it names.
inline bool StartGeneratedWorld(const char* folder) {
    static const bool ready = [folder] {
        const std::filesystem::path root = ScratchFolder(folder);
        std::string error;
        std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
        if (!tools::WriteRaceFiles(sources, root.string(), error) || !tools::WriteWorldFiles(root.string(), sources, error))
            return false;
        plat::null::NullPlatform& p = plat::null::InstallNull(root.string());
        p.window.Create("bench");
        g_App = App{};
        g_App.Init(kMainWindowId, 800, 600, false);
        if (!g_WorkHeap.GetData() && !g_WorkHeap.Init(kWorkHeapBytes)) return false;
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        // The tables are allocated before the loads below, which need somewhere to put their
        // records; a list entry without a module is skipped.
        for (uint32_t i = 0; i < count; ++i)
            if (list[i].module) list[i].module->Alloc();
        LoadNameDictionary();
        return LoadHorseDatabase(kBaseHorseDatabase) && LoadPeopleDatabase(kBasePeopleDatabase) &&
               LoadCreatedNames(kWorkingCreatedNames);
    }();
    return ready;
}
