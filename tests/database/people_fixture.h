// A test fixture for the people, ranch and owner tables: every table module and the chronicle
// allocated and zeroed, a headless platform, and a fresh game-state block.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/storage/versus_state.h"
#include "tests/support/test_support.h"

class PeopleTables : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::FreshPlatform();
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        for (uint32_t i = 0; i < count; ++i) {
            if (list[i].module == nullptr) continue;
            list[i].module->Alloc();
            std::memset(list[i].module->Data(), 0, list[i].module->BlockBytes());
        }
        AllocChronicle();
        ResetChronicle();
        g_OwnerVersusMode = 0;
        g_VersusRanking = {};
        ResetGameState();
    }
    void TearDown() override {
        g_OwnerVersusMode = 0;
        ReleaseTableModules();
    }
};
