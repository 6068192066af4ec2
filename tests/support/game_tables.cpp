// Every game table a test of the game's rules reads, allocated as the program's start-up takes them.
#include "tests/support/game_tables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "database/storage/chronicle.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"

namespace test_support {

void AllocGameTables() {
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        TableModule* module = list[i].module;
        if (!module || module->Data()) continue;
        module->Alloc();
        // A block fresh from the heap holds whatever was there before: cleared, no test reads
        // what an earlier one happened to leave in memory.
        if (module->Data()) std::memset(module->Data(), 0, module->BlockBytes());
    }
    if (g_WorkHeap.GetData() == nullptr) {
        ASSERT_EQ(g_WorkHeap.Init(kWorkHeapBytes), 1);
    }
    AllocChronicle();
    AllocRaceDataBlocks();
}

void ClearGameTables() {
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module && list[i].module->Data()) std::memset(list[i].module->Data(), 0, list[i].module->BlockBytes());
    }
}

}  // namespace test_support
