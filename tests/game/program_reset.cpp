// Giving back what one run of the program left in the test process.
#include "tests/game/program_reset.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "database/storage/static_objects.h"
#include "game/game_flow.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/program_entry.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/support/test_support.h"

namespace {

// The generator's state when the process started (it is set before any code runs), which every
// run of the program begins from.
const uint32_t kProcessStartRandomState = GetRandomSeed();

}  // namespace

// Run before a start and again after a test, as the owner-versus fixture does, so neither an
// earlier run nor this one leaks into the next.
void ForgetEarlierRun() {
    g_StripPictureCache.Term();
    g_PackPictureCache.Term();
    CloseKeyedArchives();
    CloseMessageScript();
    HideBaseWindow();
    ResetGameTables();
    g_SavedGlyphBlock.Free();
    // The close handler does nothing once this is set, so a value left over would make the next
    // run ignore its close request.
    g_ShuttingDown = 0;
    SetRandomSeed(kProcessStartRandomState);
}

plat::null::NullPlatform& StartedNewGame(const std::string& installed, const std::string& user) {
    plat::null::NullPlatform& p = test_support::FreshPlatform(installed, user);
    // This records a failure without stopping, since gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    if (!InitApplication()) ADD_FAILURE() << "the application did not start";
    StartUp();
    ShowBaseWindow();
    EXPECT_EQ(StartNewGame(), 1);
    StartGameSession();
    return p;
}

void SetTurnDate(uint32_t year, uint32_t period, uint32_t week) {
    SetYearCounter(year);
    SetPeriodCounter(period);
    SetWeekCounter(week);
    SetWeekPhase(0);
}

namespace {

// Each byte is xored in before the multiply, so byte order counts, and the product wraps at 64
// bits. Passing the result back as h chains blocks into one digest; an n of 0 returns h unchanged.
uint64_t DigestBytes(uint64_t h, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

uint64_t GameDigest() {
    uint64_t h = 0xCBF29CE484222325ull;
    uint32_t count = 0;
    const TableModuleInfo* modules = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        // A skipped table leaves no mark in the digest.
        if (!modules[i].module || !modules[i].module->IsAllocated()) continue;
        std::vector<uint8_t> bytes(modules[i].module->BlockBytes());
        modules[i].module->Save(bytes.data());
        h = DigestBytes(h, bytes.data(), bytes.size());
    }
    h = DigestBytes(h, GetGameStateBlock(), kGameStateBytes);
    // The blocks are hashed in this fixed order, and those without data are passed over.
    for (HeapBlock* b : {&g_RaceDataMem, &g_RaceOpenMem, &g_ResultMem, &g_RacePlanMem, &g_RaceEntryMem, &g_RaceRightMem})
        if (b->GetData()) h = DigestBytes(h, b->GetData(), b->GetSize());
    std::vector<uint8_t> chronicle(kChronicleBytes);
    StoreChronicle(chronicle.data());
    h = DigestBytes(h, chronicle.data(), chronicle.size());
    const uint32_t seed = GetRandomSeed();
    // The seed goes in last, so two games with equal data but different random states still get
    // different input.
    return DigestBytes(h, &seed, sizeof seed);
}
