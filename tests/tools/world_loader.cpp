// The generated world of the sample data set, written and loaded for the tests that read it.
#include "tests/support/test_paths.h"
#include "tests/tools/world_loader.h"

#include <gtest/gtest.h>

#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/entities/horse_names.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "media/message_context.h"
#include "tests/support/game_tables.h"
#include "tests/support/project_data.h"
#include "tests/support/test_support.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace world_loader {

// Generates the sample world in a temporary folder and loads a folder's files into the game's
// global tables. WorldFolder hands out the one generated folder, and LoadWorld fills the tables
// from it or from another folder. StartTables must come before the database loaders, because they
// fill the tables it allocates.
std::string Sources() { return std::string(RZQQV_SOURCE_DIR) + "/data"; }

std::string WriteWorld(const char* name) {
    std::string folder = test_support::MakeTempDir(name);
    std::string error;
    // EXPECT is used because ASSERT would need a function that returns void; after a failed step
    // the folder is still returned.
    EXPECT_TRUE(tools::WriteRaceFiles(Sources(), folder, error)) << error;
    EXPECT_TRUE(tools::WriteWorldFiles(folder, Sources(), error)) << error;
    return folder;
}

const std::string& WorldFolder() {
    static const std::string folder = WriteWorld("world");
    return folder;
}

void StartTables(const std::string& root) {
    test_support::StartMainWindow(root);
    test_support::AllocGameTables();
    LoadNameDictionary();
}

void LoadWorld(const std::string& root) {
    StartTables(root);
    // A failed load ends this function only, so the later databases stay unloaded and the caller
    // goes on.
    ASSERT_EQ(LoadHorseDatabase(kBaseHorseDatabase), 1);
    ASSERT_EQ(LoadPeopleDatabase(kBasePeopleDatabase), 1);
    ASSERT_EQ(LoadCreatedNames(kWorkingCreatedNames), 1);
}

bool OpenWorldMedia() {
    static const bool files = test_support::PutProjectMedia(WorldFolder());
    // Closing first lets a second test open the script again in the same run.
    g_MessageScript.CloseMessageScript();
    return files && g_MessageScript.OpenMessageScript(32768) == 1;
}

}  // namespace world_loader
