// The tables the stallion editor's tests start from: a fresh platform over a folder of the test's
// own with the sample race programme, and empty stallion, registry, ability and created-name tables.
#pragma once

#include <string>

#include "database/entities/ability.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/stallion.h"
#include "tests/database/race_fixture.h"
#include "tests/support/game_tables.h"
#include "tests/support/test_support.h"

namespace editor_test {

inline void StartWithEmptyTables(const char* folder) {
    const std::string root = test_support::MakeTempDir(folder);
    test_support::FreshPlatform(root);
    test_support::WriteFileBytes(root + "/RZQDATA5.RZQ", race_test::SampleRaceMaster());
    test_support::AllocGameTables();
    test_support::ClearGameTables();
    LoadRaceMaster();
    for (uint32_t id = 0; id < kStallionNone; ++id) ClearStallion(id);
    for (uint32_t id = 0; id < kRegistryNone; ++id) ClearRegistryEntry(id);
    for (uint32_t id = 0; id < kAbilityCount; ++id) ClearAbilityEntry(id);
    ClearCreatedNames();
}

}  // namespace editor_test
